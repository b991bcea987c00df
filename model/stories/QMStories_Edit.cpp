// The edit cycle of the current story (dirty, stored, edited), its lock, and
// the offer to adapt the display of light colours and small fonts.
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMPrefs.h"
#include "model/base/QMSessionObj.h"
#include "model/stories/QMStories.h"
#include "model/styles/QMCombStyles.h"
#include "model/styles/QMStyles.h"

namespace {

} // namespace

// Returns true only after the story's Update succeeds. This method only marks codes on the
// assignment and leaves telling the listeners to its callers, although a Sort in here sends its
// own message.
bool QMStories::StoreCurrent()
{
    static const QString method = QStringLiteral("QMStories.StoreCurrent");
    if (!HasCurrent()) return false;
    // The assignment may be gone by now. Both style sets are then null and go to Update like that.
    const auto assignment = p_Assignment.lock();
    const std::shared_ptr<QMCombStyles> combStyles = assignment ? assignment->cp_CombStyles() : nullptr;
    const std::shared_ptr<QMStyles> styles = assignment ? assignment->cp_Styles() : nullptr;
    const QMStoryPtr story = GetCurrentStory();
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(story), QStringLiteral("Story"), true))
        return false;
    // The list codes are marked before Update runs, so they are set even when the story does not
    // store.
    MarkChanged({QMAssignment::kChangedStoryList, QMAssignment::kChangedStoryListToo});
    // What did not store stays dirty: the edits are still only in the document.
    if (!story->Update(combStyles, styles)) return false;
    p_Edited = true;
    SetCurrentDirty(false);
    // Alphabetical order compares the edited text, which Update has just changed, so the story may
    // belong elsewhere now. The two other orders skip this sort.
    if (GetSortingType() == Alphabetical) Sort();
    // Needed even though Sort rebuilds the maps too: it is skipped for the other orders and
    // returns early when it fails. A text that became empty or got its first words can change
    // which stories are reachable.
    CalculateIndexes();
    return true;
}

// A story that is not dirty is not stored at all. Callers get no result back;
// Event_CancelSelectData asks IsCurrentDirty afterwards to learn whether storing worked.
void QMStories::ApplyCurrent()
{
    if (IsCurrentDirty() && !StoreCurrent())
        VizuModule_Log::LogError(QStringLiteral("QMStories.ApplyCurrent : Current story didn't store."));
}

void QMStories::SaveChanges()
{
    if (IsCurrentDirty() && !StoreCurrent())
        VizuModule_Log::LogError(QStringLiteral("QMStories.SaveChanges : Story didn't save."));
}

bool QMStories::RevertCurrent()
{
    if (!HasCurrent()) return false;
    // With the mark gone, ApplyCurrent and SaveChanges pass this story over until it becomes dirty
    // again.
    SetCurrentDirty(false);
    return true;
}

void QMStories::Notify_ApplyCurrentChanges()
{
    ApplyCurrent();
    NotifyAssignment(QStringLiteral("Applied current story"));
}

void QMStories::Notify_RevertCurrentChanges()
{
    if (!IsCurrentDirty()) return;
    if (!RevertCurrent()) {
        VizuModule_Log::LogError(
            QStringLiteral("QMStories.Notify_RevertCurrentChanges : Story didn't revert."));
        return;
    }
    // Marked before the notification, so that the code is already set when listeners react to the
    // message.
    MarkChanged({QMAssignment::kChangedEditedText});
    NotifyAssignment(QStringLiteral("Reverted current story"));
}

bool QMStories::HaveBeenEdited()
{
    return p_Edited;
}

bool QMStories::IsCurrentStoryDirty()
{
    return IsCurrentDirty();
}

bool QMStories::IsCurrentStoryLocked()
{
    const QMStoryPtr story = GetCurrentStory();
    return story && story->IsLocked();
}

// Acts only while the current story is dirty. When the mark is cleared, by a store or a revert,
// nothing is undone here: the assignment stays dirty and the story stays frettled.
void QMStories::Event_SetCurrentDirty()
{
    if (!IsCurrentDirty()) return;
    if (const auto assignment = p_Assignment.lock()) assignment->SetDirty();
    if (const QMStoryPtr story = GetCurrentStory()) story->SetFrettled(true);
}

// ---- Locking -------------------------------------------------------------------------------

void QMStories::SetCurrentLocked(bool locked)
{
    const QMStoryPtr story = GetCurrentStory();
    // Setting the state the story already has must not make the assignment dirty.
    if (!story || story->IsLocked() == locked) return;
    story->SetLocked(locked);
    // Locking affects the index maps only while locked stories are hidden: a story locked then
    // drops out of Next and Previous, and one unlocked comes back. With locked stories shown, the
    // maps stay right as they are.
    if (!QMPrefs::kShowLockedStories.Get()) CalculateIndexes();
    if (const auto assignment = p_Assignment.lock()) assignment->SetDirty();
}

void QMStories::Notify_SetCurrentLocked(bool locked)
{
    // Stores whether or not the story is dirty, and before the lock changes, so a story whose text
    // did not store keeps its old lock state.
    if (!HasCurrent() || !StoreCurrent()) return;
    SetCurrentLocked(locked);
    MarkChanged({QMAssignment::kChangedPreview, QMAssignment::kChangedStoryList,
                 QMAssignment::kChangedStoryListToo, QMAssignment::kChangedEditedText});
    NotifyAssignment(QStringLiteral("Set current story locked status to: ") +
                     (locked ? QStringLiteral("True") : QStringLiteral("False")));
}

// ---- Display preferences -------------------------------------------------------------------

bool QMStories::ShowDisplayDialog(const QString& textKey, const QString& neverShowKey)
{
    const auto answer = VizuGUIConstUtil_UI::ShowOptionalDialog(
        550, VizuGUIConstUtil_UI::g_Icon_Warning, textKey, true, QStringLiteral("Yes"), QStringLiteral("No"),
        QString(), neverShowKey, false);
    // Only OK counts as a yes; with every other result the caller leaves the preference alone.
    return answer == VizuConstUtil_Dialog::e_DialogResult::OK;
}

void QMStories::UpdateDisplayPreferences(bool notify)
{
    const QMStoryPtr story = GetCurrentStory();
    const auto assignment = p_Assignment.lock();
    if (!story || !assignment) return;
    const std::shared_ptr<QMCombStyles> combStyles = assignment->cp_CombStyles();
    if (!QMPrefs::kShowStyleDetails.Get() ||
        !VizuModule_WindowManager::IsWindowShowing(assignment.get(), kFrettlingWindowID))
        return;
    bool changed = false;
    // The order of the tests matters: the preference is read first, the story is examined next,
    // and the dialog comes last, so the user is asked only when the answer would change something
    // for this story.
    if (!QMPrefs::kDisplayLightColoredFontsDarker.Get() && story->HasLightColoredFonts(combStyles) &&
        ShowDisplayDialog(QStringLiteral("DisplayLightColoredFontsDarker"),
                          QMPrefs::kNeverShowDisplayLightColoredFontsDarker.Key())) {
        QMPrefs::kDisplayLightColoredFontsDarker.Set(true, true);
        changed = true;
    }
    if (!QMPrefs::kUseMinFontSize.Get() && story->HasSmallFontSize(combStyles) &&
        ShowDisplayDialog(QStringLiteral("DisplaySmallFontSizesLarger"),
                          QMPrefs::kNeverShowDisplaySmallFontSizesLarger.Key())) {
        // The switch and the size belong together: the minimum of 12 has an effect only with the
        // switch on. Only the second call passes true, once both values are set.
        QMPrefs::kUseMinFontSize.Set(true, false);
        QMPrefs::kMinFontSize.Set(12, true);
        changed = true;
    }
    // With notify false the new preferences stay set, but nothing is marked here.
    // Event_SelectedValidData calls it that way, because it marks the same three codes itself
    // right afterwards.
    if (!changed || !notify) return;
    MarkChanged({QMAssignment::kChangedEditedText, QMAssignment::kChangedOriginalText,
                 QMAssignment::kChangedAppearance});
    if (const auto session = assignment->cp_Session())
        session->NotifyAllListeners(QStringLiteral("Updated Display Preferences"));
}
