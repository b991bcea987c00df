/*
 * Gathers the separately declared preferences into one fixed table, so that code can walk through
 * all of them without knowing their names or value types. Entries() hands out a view of that
 * table.
 */
#include "model/base/QMPrefs.h"

#include "textkit/pictures/QMModule_FTC.h"

namespace QMPrefs {

namespace {

// Each element is a pointer to the common base VizuPrefEntry, which lets text, number, folder and
// dialog entries share one array. A preference added to the header does not show up in Entries()
// until it has a line here, and moving a line changes the order callers see. The text kit's key
// stands among the dialog answers, second in their group.
constexpr const VizuPrefEntry* kEntries[] = {
    &kInitDirCreateFrettleSetDoc,
    &kInitDirCreateFrettleSetFolder,
    &kInitDirExportAssignment,
    &kInitDirGenerateDocument,
    &kInitDirImportAssignment,
    &kInitDirOpenFrettleSet,
    &kInitDirSendBackAssignment,

    &kSortStories,
    &kDisplayLightColoredFontsDarker,
    &kShowNotes,
    &kNoteOpacity,
    &kNoteShadows,
    &kNoteOpacityPercent,
    &kShowStoryOverlays,
    &kShowOriginalText,
    &kShowStyleRunTags,
    &kShowStyleDetails,
    &kShowInvisibles,
    &kUseMinFontSize,
    &kMinFontSize,
    &kWrapText,
    &kIncludeMasterSpreadStories,
    &kIncludePasteBoardStories,
    &kShowEmptyStories,
    &kShowLockedStories,
    &kAssignmentExportOS,
    &kAssignmentIncludeIDDoc,
    &kAssignmentIncludePDFDoc,
    &kAssignmentIncludeParcelmateHowToMac,
    &kAssignmentIncludeParcelmateHowToWin,
    &kWindowPositionPreview,
    &kWindowPositionProperties,
    &kWindowPositionStoryList,
    &kWindowPositionSpreadList,
    &kWindowPositionStyleList,
    &kWindowPositionFrettling,
    &kWindowPositionAssignments,
    &kWindowShowSpreadList,
    &kWindowShowStoryList,
    &kWindowShowStyleList,
    &kCheckForBetaUpdates,
    &kLastUpdated,
    &kHasUpdated,
    &kAutoUpdated,

    &kNeverShowApplyStoryChangesForFirstTime,
    &QMModule_FTC::kNeverShowCannotDeleteCharacter,
    &kNeverShowDisplayLightColoredFontsDarker,
    &kNeverShowDisplaySmallFontSizesLarger,
    &kNeverShowGenerateDocumentForFirstTime,
    &kNeverShowReadOnlyEditField,
    &kNeverShowEditFieldNotStyled,
    &kNeverShowRemoveAssignmentAfterImport,
    &kNeverShowRemoveAssignment,
    &kNeverShowRemoveNote,
    &kNeverShowRecreateAssignment,
    &kNeverShowReinstallMenus,
    &kNeverShowSaveAssignment,
    &kNeverShowSaveAssignmentForFirstTime,
    &kNeverShowSaveFrettleSet,
    &kNeverShowSaveStory,
    &kNeverShowNoInDesign,
    &kNeverShowMenusNeedAdmin,
    &kNeverShowExportAssignmentForOS,
    &kNeverShowAssignmentHasNewerInDesignVersion,
    &kNeverShowAssignmentHasOlderInDesignVersion,
    &kNeverShowOverwriteAssignmentPackage,
    &kNeverShowUsingInDesignVersionInstead,
    &kNeverShowSendBackAssignmentForFirstTime,
};

} // namespace

// The span refers to the static table and copies nothing, so it stays valid for as long as the
// program runs.
std::span<const VizuPrefEntry* const> Entries()
{
    return kEntries;
}

} // namespace QMPrefs
