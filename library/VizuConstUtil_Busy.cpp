#include "library/VizuConstUtil_Busy.h"

#include "framework/Dictionary.h"
#include "framework/Exceptions.h"
#include "library/VizuModule_Log.h"

#include <mutex>

namespace VizuConstUtil_Busy {

namespace {

// Tasks run on real threads, so every use of the registry holds this lock.
std::mutex g_Lock;
DictionaryPtr p_Busy;

Dictionary& Registry()
{
    if (!p_Busy) throw NilObjectException(QStringLiteral("The busy registry has not been set up."));
    return *p_Busy;
}

} // namespace

void Setup()
{
    const std::lock_guard lock(g_Lock);
    p_Busy = std::make_shared<Dictionary>();
}

bool IsBusy(const QString& key)
{
    const std::lock_guard lock(g_Lock);
    return Registry().HasKey(key);
}

bool SetBusy(const QString& key)
{
    {
        const std::lock_guard lock(g_Lock);
        Dictionary& busy = Registry();
        if (!busy.HasKey(key)) {
            busy.SetValue(key, true);
            return true;
        }
    }
    VizuModule_Log::LogError(QStringLiteral("VizuConstUtil_Busy.SetBusy : ") + key +
                             QStringLiteral(" has already been marked as busy."));
    return false;
}

void SetFree(const QString& key)
{
    {
        const std::lock_guard lock(g_Lock);
        if (Registry().Remove(key)) return;
    }
    VizuModule_Log::LogError(QStringLiteral("VizuConstUtil_Busy.SetFree : ") + key +
                             QStringLiteral(" has never been marked as busy."));
}

void ClearBusyStates()
{
    const std::lock_guard lock(g_Lock);
    p_Busy = std::make_shared<Dictionary>();
}

} // namespace VizuConstUtil_Busy
