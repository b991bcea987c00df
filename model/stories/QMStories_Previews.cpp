// The side of the collection that serves a spread's preview: the stories'
// outlines, drawing and hit-testing them, the hover story and the choice to
// show every story's outline.
#include "library/data/VizuDataSetMap.h"
#include "library/tasks/VizuTask.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMPrefs.h"
#include "model/base/QMSessionObj.h"
#include "model/spreads/QMSpreads.h"
#include "model/spreads/QMStoryPreview.h"
#include "model/stories/QMStories.h"

namespace {

// Compares the keys the data set map derives from the IDs rather than the variants themselves, so
// two IDs count as the same story when their keys are equal.
bool SameID(const Variant& a, const Variant& b)
{
    return VizuDataSetMap::KeyOf(a) == VizuDataSetMap::KeyOf(b);
}

// The story's outline on the spread, or nil.
QMStoryPreviewPtr PreviewOn(const QMStoryPtr& story, int32_t spreadIdx)
{
    // The outlines are held by spread index, so a story has at most one per spread, and many
    // stories have none on a given spread.
    const QMStory::StoryPreviews& previews = story->cp_Previews();
    const auto found = previews.find(spreadIdx);
    return found == previews.end() ? nullptr : found->second;
}

} // namespace

void QMStories::GenPreviews(const std::shared_ptr<QMSpreads>& spreads)
{
    for (const VizuDataObjPtr& data : GetDataValues()) {
        if (const auto story = std::dynamic_pointer_cast<QMStory>(data)) story->GenPreviews(spreads);
        VizuTask::CheckThreadStop();
    }
}

void QMStories::DrawPreviews(Graphics* g, int32_t spreadIdx, double width, double height, double x, double y)
{
    // Read once before the loop, so that all outlines of one drawing follow the same choice.
    const bool showOverlays = ShowStoryOverlays();
    const Variant current = GetCurrentID();
    for (const VizuDataObjPtr& data : GetDataValues()) {
        const auto story = std::dynamic_pointer_cast<QMStory>(data);
        if (!story) continue;
        const QMStoryPreviewPtr preview = PreviewOn(story, spreadIdx);
        if (!preview) continue;
        // Only master and pasteboard stories are left out by preference here. Locked and empty
        // stories keep their outline even where Next and Previous skip them.
        if (story->IsMasterStory() && !QMPrefs::kIncludeMasterSpreadStories.Get()) continue;
        if (story->IsPasteboardStory() && !QMPrefs::kIncludePasteBoardStories.Get()) continue;
        const Variant id = story->GetID();
        // Selected, hover and locked are state of the outline object, not arguments of Draw, so
        // they are set afresh before each drawing. Values from an earlier drawing would otherwise
        // show.
        preview->cp_Selected(SameID(id, current));
        preview->cp_Hover(SameID(id, p_HoverID));
        preview->cp_Locked(story->IsLocked());
        preview->cp_StoryID(id.ToText());
        // The size outlives the drawing: GetPreviewObject passes bare pixel positions, and
        // Contains measures them against the picture as it was last drawn.
        preview->SetGraphicsWidth(width);
        preview->SetGraphicsHeight(height);
        preview->Draw(g, x, y, showOverlays);
    }
}

std::shared_ptr<QMPreviewObject> QMStories::GetPreviewObject(int32_t spreadIdx, double x, double y)
{
    for (const VizuDataObjPtr& data : GetDataValues()) {
        const auto story = std::dynamic_pointer_cast<QMStory>(data);
        if (!story) continue;
        const QMStoryPreviewPtr preview = PreviewOn(story, spreadIdx);
        // Preferences are not asked here. SelectHoverByID and SelectStoryByID turn away the
        // pasteboard and master stories themselves.
        if (preview && preview->Contains(x, y)) return preview;
    }
    return nullptr;
}

// ---- Hover ---------------------------------------------------------------------------------

void QMStories::ClearHover()
{
    // Resets quietly, without a mark or message. The selection events that call this mark the
    // preview themselves.
    p_HoverID = -1;
    p_HoverIdx = -1;
    p_HasHover = false;
}

bool QMStories::SelectHoverByID(const Variant& id, bool notifyListeners)
{
    const QMStoryPtr story = GetStoryByID(id);
    if (story) {
        // A story the preferences leave out changes nothing: the earlier hover stays, it is not
        // cleared.
        if (!QMPrefs::kIncludePasteBoardStories.Get() && story->IsPasteboardStory()) return false;
        if (!QMPrefs::kIncludeMasterSpreadStories.Get() && story->IsMasterStory()) return false;
    }
    // Any ID the collection does not hold means none.
    const Variant target = story ? id : Variant(-1);
    // Two different unknown IDs both become -1, so going from one to the other is no change and
    // causes no redraw.
    if (SameID(target, p_HoverID)) return false;
    p_HoverID = target;
    p_HoverIdx = story ? GetIdxFromID(id) : -1;
    // Forgets the cached answer for the previous hover; GetHover works it out anew.
    p_HasHover = false;
    MarkChanged({QMAssignment::kChangedPreview});
    if (notifyListeners) NotifyAssignment(QStringLiteral("Selected Hover Story: ") + p_HoverID.ToText());
    return true;
}

bool QMStories::SelectHoverByIdx(int32_t idx, bool notifyListeners)
{
    // An index outside the collection becomes -1 and so clears the hover, for example index 5 in a
    // collection of five.
    const Variant id = idx >= 0 && idx <= GetDataBound() ? GetIDFromIdx(idx) : Variant(-1);
    return SelectHoverByID(id, notifyListeners);
}

QMStoryPtr QMStories::GetHover()
{
    const QMStoryPtr story = p_HoverIdx >= 0 && p_HoverIdx <= GetDataBound()
                                 ? std::dynamic_pointer_cast<QMStory>(GetDataByIdx(p_HoverIdx))
                                 : nullptr;
    // Asking for the story also refreshes the flag that HasHover answers from.
    p_HasHover = story != nullptr;
    return story;
}

bool QMStories::HasHover()
{
    // Only a yes is taken from the cache; after a no the story is looked up again on each call.
    if (p_HasHover) return true;
    GetHover();
    return p_HasHover;
}

Variant QMStories::GetHoverID()
{
    return p_HoverID;
}

int32_t QMStories::GetHoverIdx()
{
    return p_HoverIdx;
}

// ---- Overlays ------------------------------------------------------------------------------

bool QMStories::ShowStoryOverlays()
{
    return QMPrefs::kShowStoryOverlays.Get();
}

void QMStories::SetShowStoryOverlays(bool show)
{
    // The mark and the preference are both in place before the session's listeners hear of it, so
    // a redraw they start already uses the new choice.
    MarkChanged({QMAssignment::kChangedPreview});
    QMPrefs::kShowStoryOverlays.Set(show, true);
    if (const auto assignment = p_Assignment.lock())
        if (const auto session = assignment->cp_Session())
            session->NotifyAllListeners(QStringLiteral("Toggle showing story overlays"));
}
