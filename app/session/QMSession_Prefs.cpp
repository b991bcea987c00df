// The session's preferences: the defaults of the program's preference table
// (model/base/QMPrefs.h) and the never-show keys of its optional dialogs.
#include "app/session/QMSession.h"
#include "app/tasks/QMTask.h"
#include "framework/SpecialFolder.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "model/base/QMPrefs.h"

#include <QStringList>

namespace {

// The Desktop's path (the home folder's without one), taken once per table.
QString DesktopPath()
{
    return VizuModule_FolderItem::GetFolderItemPath(SpecialFolder::DesktopOrHome());
}

} // namespace

bool QMSession::SetupPreferences()
{
    QStringList dialogKeys;
    const auto userDefaults = std::make_shared<Dictionary>();
    const auto machineDefaults = std::make_shared<Dictionary>();
    const QString desktop = DesktopPath();
    for (const VizuPrefEntry* entry : QMPrefs::Entries()) {
        switch (entry->DefaultKind()) {
        case e_PrefDefault::Constant:
            userDefaults->SetValue(entry->Key(), entry->DefaultValue());
            break;
        case e_PrefDefault::Desktop:
            userDefaults->SetValue(entry->Key(), desktop);
            break;
        case e_PrefDefault::Dialog:
            dialogKeys << entry->Key();
            break;
        case e_PrefDefault::None:
            break;
        }
    }
    QMTask::GenDialogKeys(dialogKeys);

    VizuModule_Preferences::Setup(dialogKeys, userDefaults, machineDefaults);
    VizuModule_Log::LogInfo(QStringLiteral("QMSession.SetupPreferences : Set up preferences."));
    return true;
}

void QMSession::ResetAllPrefs()
{
    if (!IsSetup()) return;
    VizuModule_Preferences::ResetAllPrefs();
}
