// Which stories the user may reach, how the current story changes and the
// back and forward history of the changes.
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/data/VizuDataSetMap.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMPrefs.h"
#include "model/spreads/QMSpreads.h"
#include "model/stories/QMStories.h"

#include <utility>

namespace {

// Lets the selection and the history recognise a step to the story that is already current.
bool SameID(const Variant& a, const Variant& b)
{
    return VizuDataSetMap::KeyOf(a) == VizuDataSetMap::KeyOf(b);
}

} // namespace

// Decides what CalculateIndexes puts into the maps. The tests add up: a locked master story needs
// both preferences on. Locked and empty stories drop out of stepping only, as SelectStoryByID
// still accepts them. The story must not be null.
bool QMStories::CanSelectStory(const QMStoryPtr& story)
{
    if (story->IsLocked() && !QMPrefs::kShowLockedStories.Get()) return false;
    if (story->IsMasterStory() && !QMPrefs::kIncludeMasterSpreadStories.Get()) return false;
    if (story->IsPasteboardStory() && !QMPrefs::kIncludePasteBoardStories.Get()) return false;
    if (story->IsFrettledEmpty() && !QMPrefs::kShowEmptyStories.Get()) return false;
    return true;
}

QMStoryPtr QMStories::GetCurrentStory()
{
    // Null when nothing is current or the current object is not a story, so callers test the
    // result.
    return std::dynamic_pointer_cast<QMStory>(GetCurrent());
}

bool QMStories::IsCurrentStoryACell()
{
    const QMStoryPtr story = GetCurrentStory();
    return story && story->IsCell();
}

bool QMStories::IsCurrentStoryAFootnote()
{
    const QMStoryPtr story = GetCurrentStory();
    return story && story->IsFootnote();
}

// ---- Stepping and selecting ----------------------------------------------------------------

bool QMStories::CanSelectNextStory()
{
    // False for the last selectable story, and also for a current story that is itself left out of
    // the maps, such as a locked one while locked stories are hidden.
    return p_NextIndexMap.contains(GetCurrentIdx());
}

bool QMStories::CanSelectPreviousStory()
{
    return p_PreviousIndexMap.contains(GetCurrentIdx());
}

// The change edits the history before it is known whether the selection goes through.
// Event_CancelSelectData, reached from within the change, sets the flag when the edits do not
// store, and the copies are then put back. For example, with A and B behind C, GoBack takes B off
// and puts C on the forward list; a refusal restores A, B and the old forward list.
template <typename Change> void QMStories::SelectKeepingHistory(Change change)
{
    const std::vector<Variant> previous = p_PreviousIDs;
    const std::vector<Variant> next = p_NextIDs;
    // Cleared first, because a refusal outside this guard could have left it set and would wrongly
    // undo this change.
    p_SelectionRefused = false;
    change();
    if (!p_SelectionRefused) return;
    // The story stayed current with its edits: the history stays as well.
    p_PreviousIDs = previous;
    p_NextIDs = next;
    p_SelectionRefused = false;
}

void QMStories::SelectAlong(const std::map<int32_t, int32_t>& map)
{
    const int32_t current = GetCurrentIdx();
    const auto found = map.find(current);
    if (found == map.end()) return;
    // Copied out because the selection may store the current story first, and StoreCurrent then
    // rebuilds the maps; the iterator into them would no longer be valid.
    const int32_t target = found->second;
    SelectKeepingHistory([this, current, target] {
        // Has to come before the selection, while the story being left is still the current one.
        if (target != current) UpdateSelectionHistory();
        SelectCurrentByIdx(target);
    });
}

void QMStories::SelectNextStory()
{
    SelectAlong(p_NextIndexMap);
}

void QMStories::SelectPreviousStory()
{
    SelectAlong(p_PreviousIndexMap);
}

void QMStories::SelectStoryByID(const Variant& id)
{
    // The preferences apply only to stories the collection holds. An unknown ID passes on to the
    // selection, which then leaves nothing current.
    if (const QMStoryPtr story = GetStoryByID(id)) {
        if (!QMPrefs::kIncludePasteBoardStories.Get() && story->IsPasteboardStory()) return;
        if (!QMPrefs::kIncludeMasterSpreadStories.Get() && story->IsMasterStory()) return;
    }
    SelectKeepingHistory([this, &id] {
        // Selecting the current story again adds no history entry and keeps the forward list.
        if (!SameID(GetCurrentID(), id)) UpdateSelectionHistory();
        SelectCurrentByID(id);
    });
}

void QMStories::SelectNothing()
{
    SelectKeepingHistory([this] {
        // The story being left is recorded here too, so GoBack can return to it from the empty
        // selection.
        UpdateSelectionHistory();
        SelectCurrentByID(-1);
    });
}

bool QMStories::HasID(const QString& storyID) const
{
    return p_Data.Has(Variant(storyID));
}

void QMStories::SelectStoryByID(const QString& storyID)
{
    // The explicit Variant picks the other overload; passing the text on as it is would call this
    // method again without end.
    SelectStoryByID(Variant(storyID));
}

// ---- History -------------------------------------------------------------------------------

void QMStories::UpdateSelectionHistory()
{
    // Without a current story there is nothing to return to, and the forward list stays as it is.
    if (!HasCurrent()) return;
    const Variant current = GetCurrentID();
    // The same story twice in a row would give a Back step that leads nowhere.
    if (!p_PreviousIDs.empty() && SameID(p_PreviousIDs.back(), current)) {
        VizuModule_Log::LogWarning(
            QStringLiteral("QMStories.UpdateSelectionHistory : Previous ID = Current ID."));
        return;
    }
    p_PreviousIDs.push_back(current);
    // A fresh selection starts a new path, so the stories ahead on the old one no longer follow
    // from here. GoBack and GoForward edit the lists directly, since this line would wipe what
    // they need.
    p_NextIDs.clear();
}

bool QMStories::CanGoBack()
{
    return !p_PreviousIDs.empty();
}

bool QMStories::CanGoFoward()
{
    return !p_NextIDs.empty();
}

void QMStories::GoBack()
{
    if (p_PreviousIDs.empty()) {
        VizuModule_Log::LogWarning(QStringLiteral("QMStories.GoBack : There are no more previous IDs."));
        return;
    }
    SelectKeepingHistory([this] {
        // Copied before the entry is removed, as the reference from back() ends with it.
        const Variant target = p_PreviousIDs.back();
        p_PreviousIDs.pop_back();
        const Variant current = GetCurrentID();
        // The useless entry stays removed, so the next Back step gets past it. This is no refusal,
        // and the guard restores nothing.
        if (SameID(target, current)) {
            VizuModule_Log::LogWarning(QStringLiteral("QMStories.GoBack : Previous ID = Current ID."));
            return;
        }
        p_NextIDs.push_back(current);
        SelectCurrentByID(target);
    });
}

void QMStories::GoForward()
{
    if (p_NextIDs.empty()) {
        VizuModule_Log::LogWarning(QStringLiteral("QMStories.GoForward : There are no more next IDs."));
        return;
    }
    // Mirrors GoBack: with B ahead and A current, B leaves the forward list, A joins the previous
    // one, and B is selected.
    SelectKeepingHistory([this] {
        const Variant target = p_NextIDs.back();
        p_NextIDs.pop_back();
        const Variant current = GetCurrentID();
        if (SameID(target, current)) {
            VizuModule_Log::LogWarning(QStringLiteral("QMStories.GoForward : Next ID = Current ID."));
            return;
        }
        p_PreviousIDs.push_back(current);
        SelectCurrentByID(target);
    });
}

void QMStories::ClearSelectionHistory()
{
    p_PreviousIDs.clear();
    p_NextIDs.clear();
}

// ---- The data set's selection events -------------------------------------------------------

bool QMStories::Event_CancelSelectData()
{
    static const QString method = QStringLiteral("QMStories.CancelSelectData");
    // Runs before the new story becomes current, the last moment at which the old story's edits
    // can still be stored through the current selection.
    SaveChanges();
    // SaveChanges returns nothing, but a store clears the dirty mark only when it succeeds, so a
    // mark still set means the edits exist only in the document.
    const bool refused = IsCurrentDirty();
    if (refused) {
        VizuModule_Log::LogError(method + QStringLiteral(" : The edits of story #") +
                                 GetCurrentID().ToText() +
                                 QStringLiteral(" could not be stored; it stays the current story."));
        p_SelectionRefused = true;
    }
    // The Frettling window comes forward once the selection is over: brought
    // now, before the new story is current, its update would hide it again
    // at once, and a window manager can lose a window mapped, unmapped and
    // mapped again within a few milliseconds.
    p_FocusAfterSelection = true;
    // True cancels the selection, and the old story stays current.
    return refused;
}

void QMStories::Event_SelectedData()
{
    FocusFrettlingWindow(true);
}

void QMStories::Event_SelectedDataCanceled()
{
    FocusFrettlingWindow(false);
}

void QMStories::FocusFrettlingWindow(bool selected)
{
    static const QString method = QStringLiteral("QMStories.CancelSelectData");
    // Takes the request and clears it in one step, so a selection brings the window forward once,
    // and an event without a begun selection does nothing.
    if (!std::exchange(p_FocusAfterSelection, false)) return;
    const auto assignment = Assignment(method);
    if (!assignment) return;
    // Asked before the window is focused, because focusing it can change the answer.
    const bool wasShowing = VizuModule_WindowManager::IsWindowShowing(assignment.get(), kFrettlingWindowID);
    if (HasCurrent()) {
        VizuModule_WindowManager::FocusRegisteredWindow(assignment.get(), kFrettlingWindowID);
        // The story's display questions, which wait for the window to be
        // showing, were passed over while it was not.
        if (selected && !wasShowing) UpdateDisplayPreferences(true);
        return;
    }
    // Without a current story the window hides itself: it is left as
    // bringing it forward would leave it, and never shown for a moment.
    if (!wasShowing && VizuModule_WindowManager::GetRegisteredWindow(assignment.get(), kFrettlingWindowID))
        VizuModule_WindowManager::ShowWindowAndNotify(assignment.get(), kFrettlingWindowID, true, false);
}

// Chooses the spread to show with the story. With outlines on spreads 2 and 5, a current spread 5
// is kept, while a current spread 3 gives way to the first entry of the outlines. A story without
// outlines leaves the spread alone.
void QMStories::Event_SelectedValidData()
{
    const QMStoryPtr story = GetCurrentStory();
    const auto assignment = p_Assignment.lock();
    if (!story || !assignment) return;
    const std::shared_ptr<QMSpreads> spreads = assignment->cp_Spreads();
    const int32_t currentSpread = spreads ? spreads->GetCurrentIdx() : -1;
    int32_t spreadIdx = -1;
    const QMStory::StoryPreviews& previews = story->cp_Previews();
    if (!previews.empty()) {
        spreadIdx = previews.begin()->first;
        if (previews.contains(currentSpread)) spreadIdx = currentSpread;
    }
    // The marks below cover what the preferences change, so no separate message is needed.
    UpdateDisplayPreferences(false);
    ClearHover();
    MarkChanged({QMAssignment::kChangedEditedText, QMAssignment::kChangedOriginalText,
                 QMAssignment::kChangedAppearance, QMAssignment::kChangedPreview});
    // The spread changes only after the marks are set. On this path the method sends no story
    // message of its own.
    if (spreads && spreadIdx >= 0 && spreadIdx != currentSpread) {
        spreads->SelectCurrentByIdx(spreadIdx);
        return;
    }
    // Indexes start at 0 and the message counts from 1, so index 0 reads "Set Story #1".
    NotifyAssignment(QStringLiteral("Set Story #") + QString::number(GetCurrentIdx() + 1));
}

// Marks the same four codes as a valid selection, so that the views drop the former story, but
// leaves the current spread as it is.
void QMStories::Event_SelectedInvalidData()
{
    ClearHover();
    MarkChanged({QMAssignment::kChangedEditedText, QMAssignment::kChangedOriginalText,
                 QMAssignment::kChangedAppearance, QMAssignment::kChangedPreview});
    NotifyAssignment(QStringLiteral("Selected Invalid Story"));
}
