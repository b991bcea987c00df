#pragma once

#include <cstdint>

namespace layouthost {

class ScriptHost;

// The script engine's side of the host, in the child process the server
// starts: reads request frames (ScriptProtocol) from one file descriptor, runs
// each script in the host under the request's time limit and writes its reply
// frame to the other, until the input ends. After a script stopped at the
// memory limit the loop ends when the memory is not given back, so the server
// starts a fresh engine for the next script.
namespace EngineLoop {

// The exit code of the process.
int Run(ScriptHost& host, int input, int output, uint64_t memoryLimit);

// Makes the calling process an engine: it ends with its parent, its address
// space is bounded (a runaway allocation fails there rather than taking the
// machine's memory), and it keeps its standard output for the replies (other
// output goes to standard error). Returns the descriptor for the replies, -1
// when the set-up failed.
int PrepareProcess(uint64_t memoryLimit);

} // namespace EngineLoop

} // namespace layouthost
