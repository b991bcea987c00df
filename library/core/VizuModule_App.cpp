#include "library/core/VizuModule_App.h"

#include "library/files/VizuModule_Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace VizuModule_App {

namespace {

// Written by the main thread, read by task threads.
std::atomic<bool> p_AppIsInitialised{false};
std::atomic<bool> p_Quitting{false};

} // namespace

void SetAppInitialised(bool flag)
{
    p_AppIsInitialised.store(flag);
}

bool CheckAppIsInitialised(bool quitIfNot)
{
    if (p_AppIsInitialised.load()) return true;
    VizuModule_Log::LogError(QStringLiteral("VizuModule_App.CheckAppIsInitialised : App isn't initialised!"));
    if (quitIfNot) HardQuit(0);
    return false;
}

void SetAppQuitting(bool flag)
{
    p_Quitting.store(flag);
}

bool IsAppQuitting()
{
    return p_Quitting.load();
}

void HardQuit(int32_t code)
{
    p_Quitting.store(true);
    // Other threads may still be running, so no exit handlers or static
    // destructors may run; only what has been logged must reach its file.
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace VizuModule_App
