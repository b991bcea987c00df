#pragma once

// A power cut at a file call: in a child process, the work runs and the
// process is killed at the file write layer's step of that number; a work
// that ends before it exits with status 0.

#include "framework/FileWrite.h"
#include "library/files/VizuModule_Log.h"

#include <csignal>
#include <functional>
#include <unistd.h>

namespace qmtest {

[[noreturn]] inline void KilledAtStep(int kill, const std::function<void()>& work)
{
    int step = 0;
    FileWrite::Testing::SetStepHook([&step, kill](const char*) {
        if (++step == kill) std::raise(SIGKILL);
        return 0;
    });
    VizuModule_Log::TestCapture quiet;
    work();
    _exit(0);
}

} // namespace qmtest
