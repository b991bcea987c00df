#include "library/VizuConstUtil_System.h"

#include "library/VizuModule_App.h"

#include <chrono>
#include <thread>

namespace VizuConstUtil_System {

bool g_UserIsSystem = false;

void EndException()
{
    VizuModule_App::HardQuit(-1);
}

void SleepApp(int32_t milliseconds)
{
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace VizuConstUtil_System
