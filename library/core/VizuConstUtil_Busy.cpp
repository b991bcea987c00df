#include "library/core/VizuConstUtil_Busy.h"

#include "framework/Dictionary.h"
#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_Strings.h"
#include "library/files/VizuModule_Log.h"

#include <mutex>

namespace VizuConstUtil_Busy {

namespace {

// Tasks run on real threads, so every use of the registry holds this lock.
std::mutex g_Lock;
DictionaryPtr p_Busy;

// The debug-build checks of the registry and the key; any text is a valid key.
bool DebugCheckKey(const QString& method, const QString& key)
{
    return VizuConstUtil_ValidObj::DebugCheckIsValid(method, p_Busy, QStringLiteral("Busy Dictionary"),
                                                     true) &&
           VizuModule_Strings::DebugCheckString(method, key, QStringLiteral("Busy Key"));
}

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
    if (!DebugCheckKey(QStringLiteral("VizuConstUtil_Busy.IsBusy"), key)) return false;
    return Registry().HasKey(key);
}

bool SetBusy(const QString& key)
{
    {
        const std::lock_guard lock(g_Lock);
        if (!DebugCheckKey(QStringLiteral("VizuConstUtil_Busy.SetBusy"), key)) return false;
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
        if (!DebugCheckKey(QStringLiteral("VizuConstUtil_Busy.SetFree"), key)) return;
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
