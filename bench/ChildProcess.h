#pragma once

// Benchmarks of a whole process: the benchmark program starts itself again
// with "--child", a registered child's name and its arguments, and times it
// from its start to its end with the most memory it held, beside another
// program started the same way.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace childprocess {

// A child's body: its arguments; its result becomes the exit code.
using Body = std::function<int(const std::vector<std::string>& arguments)>;

// Registers a child under the name; true, for a static initialiser.
bool Register(const std::string& name, Body body);

// When the arguments ask for a child, runs it and answers its exit code;
// otherwise -1.
int RunIfAsked(int argc, char** argv);

struct Run
{
    bool ok = false;       // started and ended with exit code 0
    double seconds = 0.0;  // from the start to the end
    int64_t startedNs = 0; // the start, on the steady clock
    int64_t peakBytes = 0; // the most resident memory it held; 0 without time(1)
};

// Runs the program with the arguments (the first is the program) with the
// environment added to this one's, and waits for its end.
Run Start(std::vector<std::string> command, const std::vector<std::string>& environment = {});

// The command that runs a registered child of this program.
std::vector<std::string> ChildCommand(const std::string& name,
                                      const std::vector<std::string>& arguments = {});

} // namespace childprocess
