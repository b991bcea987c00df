#pragma once

#include "library/data/VizuPref.h"

#include <QString>
#include <span>

// The program's user preferences, each with its stored key, its type and its
// default: the one place that declares them. The session declares these
// defaults when it sets up (QMSession::SetupPreferences); code reads and
// writes an entry by its type, e.g. QMPrefs::kWrapText.Get().
//
// The text kit's one key, whose layer cannot include this one, is its own
// (QMModule_FTC::kNeverShowCannotDeleteCharacter) and listed in Entries().
namespace QMPrefs {

// ---- The folders the file dialogs start in ----

inline constexpr VizuFolderPref kInitDirCreateFrettleSetDoc{u"QM1.2.2_InitDir_CreateFrettleSet_Doc"};
inline constexpr VizuFolderPref kInitDirCreateFrettleSetFolder{u"QM1.2.2_InitDir_CreateFrettleSet_Folder"};
inline constexpr VizuFolderPref kInitDirExportAssignment{u"QM1.2.2_InitDir_ExportAssignment"};
inline constexpr VizuFolderPref kInitDirGenerateDocument{u"QM1.2.2_InitDir_GenerateDocument"};
inline constexpr VizuFolderPref kInitDirImportAssignment{u"QM1.2.2_InitDir_ImportAssignment"};
inline constexpr VizuFolderPref kInitDirOpenFrettleSet{u"QM1.2.2_InitDir_OpenFrettleSet"};
inline constexpr VizuFolderPref kInitDirSendBackAssignment{u"QM1.9.6_InitDir_SendBackAssignment",
                                                           e_PrefDefault::None};

// ---- The story list and the text panes ----

// A sorting's stored name (QMStories::GetSortingPrefName).
inline constexpr VizuPref<QString> kSortStories{u"QM1.9.0_SortStories", u"LEFT_TOP"};
inline constexpr VizuPref<bool> kDisplayLightColoredFontsDarker{u"QM1.9.0_DisplayLightColoredFontsDarker",
                                                                false};

// ---- Notes ----

inline constexpr VizuPref<bool> kShowNotes{u"QM1.2.2_ShowNotes", true};
inline constexpr VizuPref<bool> kNoteOpacity{u"QM1.9.0_NoteOpacity", false};
inline constexpr VizuPref<bool> kNoteShadows{u"QM1.9.0_NoteShadows", true};
// In percent, in force while kNoteOpacity is on.
inline constexpr VizuPref<int32_t> kNoteOpacityPercent{u"QM1.9.0_NoteOpacityPercent", 100};

inline constexpr VizuPref<bool> kShowStoryOverlays{u"QM1.9.0_ShowStoryOverlays", false};
inline constexpr VizuPref<bool> kShowOriginalText{u"QM1.2.2_ShowOriginalText", true};
inline constexpr VizuPref<bool> kShowStyleRunTags{u"QM1.2.2_ShowStyleRunTags", false};
inline constexpr VizuPref<bool> kShowStyleDetails{u"QM1.2.2_ShowStyleDetails", true};
inline constexpr VizuPref<bool> kShowInvisibles{u"QM1.2.2_ShowInvisibles", false};
// Text is shown at least kMinFontSize points while kUseMinFontSize is on.
inline constexpr VizuPref<bool> kUseMinFontSize{u"QM1.2.2_UseMinFontSize", false};
inline constexpr VizuPref<int32_t> kMinFontSize{u"QM1.2.2_MinFontSize", 10};
inline constexpr VizuPref<bool> kWrapText{u"QM1.9.0_WrapText", true};
inline constexpr VizuPref<bool> kIncludeMasterSpreadStories{u"QM1.2.2_IncludeMasterSpreadStories", false};
inline constexpr VizuPref<bool> kIncludePasteBoardStories{u"QM1.2.2_IncludePasteBoardStories", false};
inline constexpr VizuPref<bool> kShowEmptyStories{u"QM1.9.0_ShowEmptyStories", true};
inline constexpr VizuPref<bool> kShowLockedStories{u"QM1.9.0_ShowLockedStories", true};

// ---- Exporting an assignment ----

// The systems its package is made for (QMPackageSystems: 0, 1 or 2 for both). By
// default the one system this installation carries Parcelmate for.
inline constexpr VizuPref<int32_t> kAssignmentExportOS{u"QM1.3.0_Assignment_ExportOS", 0};
inline constexpr VizuPref<bool> kAssignmentIncludeIDDoc{u"QM1.2.2_Assignment_Include_IDDoc", false};
inline constexpr VizuPref<bool> kAssignmentIncludePDFDoc{u"QM1.2.2_Assignment_Include_PDFDoc", false};
inline constexpr VizuPref<bool> kAssignmentIncludeParcelmateHowToMac{
    u"QM1.3.0_Assignment_Include_ParcelmateHowToMac", false};
inline constexpr VizuPref<bool> kAssignmentIncludeParcelmateHowToWin{
    u"QM1.3.0_Assignment_Include_ParcelmateHowToWin", false};

// ---- Windows ----

// Frames ("x;y;width;height"), empty until one is saved.
inline constexpr VizuPref<QString> kWindowPositionPreview{u"QM1.2.2_WindowPosition_Preview", u""};
inline constexpr VizuPref<QString> kWindowPositionProperties{u"QM1.2.2_WindowPosition_Properties", u""};
inline constexpr VizuPref<QString> kWindowPositionStoryList{u"QM1.2.2_WindowPosition_StoryList", u""};
inline constexpr VizuPref<QString> kWindowPositionSpreadList{u"QM1.2.2_WindowPosition_SpreadList", u""};
inline constexpr VizuPref<QString> kWindowPositionStyleList{u"QM1.2.2_WindowPosition_StyleList", u""};
inline constexpr VizuPref<QString> kWindowPositionFrettling{u"QM1.2.2_WindowPosition_Frettling", u""};
inline constexpr VizuPref<QString> kWindowPositionAssignments{u"QM1.2.2_WindowPosition_Assignments", u""};
// Whether the list windows show with the preview.
inline constexpr VizuPref<bool> kWindowShowSpreadList{u"QM1.2.7_WindowShow_SpreadList", false};
inline constexpr VizuPref<bool> kWindowShowStoryList{u"QM1.2.7_WindowShow_StoryList", false};
inline constexpr VizuPref<bool> kWindowShowStyleList{u"QM1.2.7_WindowShow_StyleList", false};

// ---- Updates (the program's record beside the library's VizuPrefs) ----

inline constexpr VizuPref<bool> kCheckForBetaUpdates{u"QM1.9.0_CheckForBetaUpdates", false};
// The last check's date as text, empty when there was none.
inline constexpr VizuPref<QString> kLastUpdated{u"QM1.9.0_LastUpdated", u""};
inline constexpr VizuPref<bool> kHasUpdated{u"QM1.9.0_HasUpdated", false};
inline constexpr VizuPref<bool> kAutoUpdated{u"QM1.9.0_AutoUpdated", false};

// ---- The optional dialogs' remembered answers ----

inline constexpr VizuDialogPref kNeverShowApplyStoryChangesForFirstTime{
    u"QM1.9.0_NeverShowWarning_ApplyStoryChangesForFirstTime"};
inline constexpr VizuDialogPref kNeverShowDisplayLightColoredFontsDarker{
    u"QM1.9.0_NeverShowWarning_DisplayLightColoredFontsDarker"};
inline constexpr VizuDialogPref kNeverShowDisplaySmallFontSizesLarger{
    u"QM1.9.0_NeverShowWarning_DisplaySmallFontSizesLarger"};
inline constexpr VizuDialogPref kNeverShowGenerateDocumentForFirstTime{
    u"QM1.9.0_NeverShowWarning_GenerateDocumentForFirstTime"};
inline constexpr VizuDialogPref kNeverShowReadOnlyEditField{u"QM1.9.0_NeverShowWarning_ReadOnlyEditField"};
inline constexpr VizuDialogPref kNeverShowEditFieldNotStyled{u"QM1.9.0_NeverShowWarning_EditFieldNotStyled"};
inline constexpr VizuDialogPref kNeverShowRemoveAssignmentAfterImport{
    u"QM1.2.2_NeverShowWarning_RemoveAssignmentAfterImport"};
inline constexpr VizuDialogPref kNeverShowRemoveAssignment{u"QM1.2.2_NeverShowWarning_RemoveAssignment"};
inline constexpr VizuDialogPref kNeverShowRemoveNote{u"QM1.2.2_NeverShowWarning_RemoveNote"};
inline constexpr VizuDialogPref kNeverShowRecreateAssignment{u"QM1.2.2_NeverShowWarning_RecreateAssignment"};
inline constexpr VizuDialogPref kNeverShowReinstallMenus{u"QM1.2.2_NeverShowWarning_ReinstallMenus"};
inline constexpr VizuDialogPref kNeverShowSaveAssignment{u"QM1.2.2_NeverShowWarning_SaveAssignment"};
inline constexpr VizuDialogPref kNeverShowSaveAssignmentForFirstTime{
    u"QM1.9.0_NeverShowWarning_SaveAssignmentForFirstTime"};
inline constexpr VizuDialogPref kNeverShowSaveFrettleSet{u"QM1.9.0_NeverShowWarning_SaveFrettleSet"};
inline constexpr VizuDialogPref kNeverShowSaveStory{u"QM1.2.2_NeverShowWarning_SaveStory"};
inline constexpr VizuDialogPref kNeverShowNoInDesign{u"QM1.2.5_NeverShowWarning_NoInDesign"};
inline constexpr VizuDialogPref kNeverShowMenusNeedAdmin{u"QM1.9.0_NeverShowWarning_MenusNeedAdmin"};
inline constexpr VizuDialogPref kNeverShowExportAssignmentForOS{
    u"QM1.3.0_NeverShowWarning_ExportAssignmentForOS"};
inline constexpr VizuDialogPref kNeverShowAssignmentHasNewerInDesignVersion{
    u"QM1.3.0_NeverShowWarning_AssignmentHasNewerInDesignVersion"};
inline constexpr VizuDialogPref kNeverShowAssignmentHasOlderInDesignVersion{
    u"QM1.3.0_NeverShowWarning_AssignmentHasOlderInDesignVersion"};
inline constexpr VizuDialogPref kNeverShowOverwriteAssignmentPackage{
    u"QM1.9.0_NeverShowWarning_OverwriteAssignmentPackage"};
inline constexpr VizuDialogPref kNeverShowUsingInDesignVersionInstead{
    u"QM1.9.6_NeverShowWarning_UsingInDesignVersionInstead"};
// Not among the dialogs the session resets.
inline constexpr VizuDialogPref kNeverShowSendBackAssignmentForFirstTime{
    u"QM1.9.7_NeverShowWarning_SendBackAssignmentForFirstTime", e_PrefDefault::None};

// Every entry, the text kit's included, in the order the session declares
// them: the order of the saved preferences file.
std::span<const VizuPrefEntry* const> Entries();

} // namespace QMPrefs
