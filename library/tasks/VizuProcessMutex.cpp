#include "library/tasks/VizuProcessMutex.h"

#include "framework/Dictionary.h"

#include <mutex>

namespace VizuProcessMutex {
namespace {

std::mutex g_Lock;
DictionaryPtr p_Mutexes;

} // namespace

void Setup()
{
    const std::lock_guard lock(g_Lock);
    p_Mutexes = std::make_shared<Dictionary>();
}

void Takedown()
{
    const std::lock_guard lock(g_Lock);
    // Nothing in this system adds a mutex, so there is nothing to close.
    if (p_Mutexes) p_Mutexes->Clear();
    p_Mutexes.reset();
}

bool IsSetup()
{
    const std::lock_guard lock(g_Lock);
    return p_Mutexes != nullptr;
}

} // namespace VizuProcessMutex
