#include "app/session/VizuTestSession.h"

#include "library/data/VizuModule_Preferences.h"
#include "library/data/VizuPrefs.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/files/VizuModule_Update.h"
#include "library/tasks/VizuTask.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuModule_WindowManager.h"

#include <algorithm>

namespace {

using VizuModule_Log::e_Guard;

} // namespace

VizuTestSession::VizuTestSession()
{
    Constructor();
}

void VizuTestSession::Constructor()
{
    p_SessionTitle = QStringLiteral("Quillmate");
    VizuModule_WindowManager::Setup();
    if (SetupPreferences()) Start();
}

bool VizuTestSession::SetupPreferences()
{
    const auto user = std::make_shared<Dictionary>();
    const VizuPrefEntry* const library[] = {&VizuPrefs::kCheckForBetaUpdates, &VizuPrefs::kLastUpdated,
                                            &VizuPrefs::kHasUpdated, &VizuPrefs::kAutoUpdated,
                                            &VizuPrefs::kCheckSum};
    for (const VizuPrefEntry* entry : library)
        user->SetValue(entry->Key(), entry->DefaultValue());
    user->SetValue(QStringLiteral("TestWindow"), QString());
    VizuModule_Preferences::Setup(QStringList(), user, std::make_shared<Dictionary>());
    return true;
}

void VizuTestSession::Start()
{
    VizuModule_Preferences::LoadAllPrefs();
    const int32_t version = VizuModule_Preferences::GetPrefsVersion();
    if (version > 142 && version < 160) VizuPrefs::kCheckForBetaUpdates.Set(true, false);
    VizuModule_Preferences::SaveAllPrefs();
}

bool VizuTestSession::Started()
{
    return true;
}

void VizuTestSession::Quit() {}

bool VizuTestSession::CancelClose(bool)
{
    return false;
}

bool VizuTestSession::OpenFolderItem(const FolderItemPtr&)
{
    return false;
}

bool VizuTestSession::OpenIPCFiles()
{
    return false;
}

std::shared_ptr<VizuTask> VizuTestSession::NewTask(const Variant& key, const QString& name,
                                                   const DictionaryPtr& data, const QString& progressText)
{
    return std::make_shared<VizuTask>(key, name, data, progressText, false);
}

QString VizuTestSession::ToString()
{
    return p_SessionTitle;
}

bool VizuTestSession::IsValid()
{
    return true;
}

bool VizuTestSession::HasChangedFor(const Variant&)
{
    return false;
}

void VizuTestSession::SetChanged(const Variant&, bool) {}

void VizuTestSession::AttachListener(VizuListenerObj* listener)
{
    if (std::find(p_Listeners.begin(), p_Listeners.end(), listener) != p_Listeners.end()) {
        VizuModule_Log::LogWarning(
            QStringLiteral("VizuTestSession.AttachListener : Attaching an already attached listener."));
        return;
    }
    p_Listeners.push_back(listener);
}

void VizuTestSession::DetachListener(VizuListenerObj* listener)
{
    const auto found = std::find(p_Listeners.begin(), p_Listeners.end(), listener);
    if (found == p_Listeners.end()) {
        VizuModule_Log::LogWarning(
            QStringLiteral("VizuTestSession.DetachListener : Detaching a non attached listener."));
        return;
    }
    p_Listeners.erase(found);
}

void VizuTestSession::NotifyAllListeners(const QString& message)
{
    VizuModule_Log::Guard(QStringLiteral("VizuTestSession.NotifyAllListeners"), e_Guard::EventHandler, [&] {
        // A listener may detach itself while it is told.
        const std::vector<VizuListenerObj*> listeners = p_Listeners;
        for (VizuListenerObj* listener : listeners)
            listener->Notify(message);
        SetChanged(kChangedAll, false);
    });
}

void VizuTestSession::Destructor()
{
    VizuModule_Log::Guard(QStringLiteral("VizuTestSession.Destructor"), e_Guard::EventHandler, [&] {
        p_Listeners.clear();
        VizuModule_Preferences::Takedown();
        VizuModule_WindowManager::Takedown();
        VizuModule_Update::Takedown();
        VizuGUIConstUtil_UI::Takedown();
    });
}
