// The session's preference table: every user preference of the program with
// its default, and the never-show keys of its optional dialogs.
#include "app/session/QMSession.h"
#include "app/tasks/QMTask.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"

#include <QStandardPaths>
#include <QStringList>

namespace {

// The never-show keys of the session's own optional dialogs, in order.
const char* const kDialogKeys[] = {
    "QM1.9.0_NeverShowWarning_ApplyStoryChangesForFirstTime",
    "QM1.9.0_NeverShowWarning_CannotDeleteCharacter",
    "QM1.9.0_NeverShowWarning_DisplayLightColoredFontsDarker",
    "QM1.9.0_NeverShowWarning_DisplaySmallFontSizesLarger",
    "QM1.9.0_NeverShowWarning_GenerateDocumentForFirstTime",
    "QM1.9.0_NeverShowWarning_ReadOnlyEditField",
    "QM1.9.0_NeverShowWarning_EditFieldNotStyled",
    "QM1.2.2_NeverShowWarning_RemoveAssignmentAfterImport",
    "QM1.2.2_NeverShowWarning_RemoveAssignment",
    "QM1.2.2_NeverShowWarning_RemoveNote",
    "QM1.2.2_NeverShowWarning_RecreateAssignment",
    "QM1.2.2_NeverShowWarning_ReinstallMenus",
    "QM1.2.2_NeverShowWarning_SaveAssignment",
    "QM1.9.0_NeverShowWarning_SaveAssignmentForFirstTime",
    "QM1.9.0_NeverShowWarning_SaveFrettleSet",
    "QM1.2.2_NeverShowWarning_SaveStory",
    "QM1.2.5_NeverShowWarning_NoInDesign",
    "QM1.9.0_NeverShowWarning_MenusNeedAdmin",
    "QM1.3.0_NeverShowWarning_ExportAssignmentForOS",
    "QM1.3.0_NeverShowWarning_AssignmentHasNewerInDesignVersion",
    "QM1.3.0_NeverShowWarning_AssignmentHasOlderInDesignVersion",
    "QM1.9.0_NeverShowWarning_OverwriteAssignmentPackage",
    "QM1.9.6_NeverShowWarning_UsingInDesignVersionInstead",
};

// The folders the file dialogs start in, before the user has chosen any.
const char* const kDialogFolderKeys[] = {
    "QM1.2.2_InitDir_CreateFrettleSet_Doc", "QM1.2.2_InitDir_CreateFrettleSet_Folder",
    "QM1.2.2_InitDir_ExportAssignment",     "QM1.2.2_InitDir_GenerateDocument",
    "QM1.2.2_InitDir_ImportAssignment",     "QM1.2.2_InitDir_OpenFrettleSet",
};

struct Default
{
    const char* key;
    Variant value;
};

// Every other default, in the order of the table.
std::vector<Default> ConstantDefaults()
{
    const QString empty;
    return {
        {"QM1.9.0_SortStories", QStringLiteral("LEFT_TOP")},
        {"QM1.9.0_DisplayLightColoredFontsDarker", false},
        {"QM1.2.2_ShowNotes", true},
        {"QM1.9.0_NoteOpacity", false},
        {"QM1.9.0_NoteShadows", true},
        {"QM1.9.0_NoteOpacityPercent", 100.0},
        {"QM1.9.0_ShowStoryOverlays", false},
        {"QM1.2.2_ShowOriginalText", true},
        {"QM1.2.2_ShowStyleRunTags", false},
        {"QM1.2.2_ShowStyleDetails", true},
        {"QM1.2.2_ShowInvisibles", false},
        {"QM1.2.2_UseMinFontSize", false},
        {"QM1.2.2_MinFontSize", 10},
        {"QM1.9.0_WrapText", true},
        {"QM1.2.2_IncludeMasterSpreadStories", false},
        {"QM1.2.2_IncludePasteBoardStories", false},
        {"QM1.9.0_ShowEmptyStories", true},
        {"QM1.9.0_ShowLockedStories", true},
        {"QM1.3.0_Assignment_ExportOS", 2},
        {"QM1.2.2_Assignment_Include_IDDoc", false},
        {"QM1.2.2_Assignment_Include_PDFDoc", false},
        {"QM1.3.0_Assignment_Include_ParcelmateHowToMac", false},
        {"QM1.3.0_Assignment_Include_ParcelmateHowToWin", false},
        {"QM1.2.2_WindowPosition_Preview", empty},
        {"QM1.2.2_WindowPosition_Properties", empty},
        {"QM1.2.2_WindowPosition_StoryList", empty},
        {"QM1.2.2_WindowPosition_SpreadList", empty},
        {"QM1.2.2_WindowPosition_StyleList", empty},
        {"QM1.2.2_WindowPosition_Frettling", empty},
        {"QM1.2.2_WindowPosition_Assignments", empty},
        {"QM1.2.7_WindowShow_SpreadList", false},
        {"QM1.2.7_WindowShow_StoryList", false},
        {"QM1.2.7_WindowShow_StyleList", false},
        {"QM1.9.0_CheckForBetaUpdates", false},
        {"QM1.9.0_LastUpdated", empty},
        {"QM1.9.0_HasUpdated", false},
        {"QM1.9.0_AutoUpdated", false},
    };
}

// The Desktop's path, taken once per table; empty (logged) when there is none.
QString DesktopPath()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return VizuModule_FolderItem::GetFolderItemPath(path.isEmpty() ? nullptr : FolderItem::FromPath(path));
}

} // namespace

bool QMSession::SetupPreferences()
{
    QStringList dialogKeys;
    for (const char* key : kDialogKeys)
        dialogKeys << QString::fromLatin1(key);
    QMTask::GenDialogKeys(dialogKeys);

    const auto userDefaults = std::make_shared<Dictionary>();
    const auto machineDefaults = std::make_shared<Dictionary>();
    const QString desktop = DesktopPath();
    for (const char* key : kDialogFolderKeys)
        userDefaults->SetValue(QString::fromLatin1(key), desktop);
    for (const Default& entry : ConstantDefaults())
        userDefaults->SetValue(QString::fromLatin1(entry.key), entry.value);

    VizuModule_Preferences::Setup(dialogKeys, userDefaults, machineDefaults);
    VizuModule_Log::LogInfo(QStringLiteral("QMSession.SetupPreferences : Set up preferences."));
    return true;
}

void QMSession::ResetAllPrefs()
{
    if (!IsSetup()) return;
    VizuModule_Preferences::ResetAllPrefs();
}
