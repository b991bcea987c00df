/*
 * Keeps an assignment's notes: their display preferences, their loading and saving as XML, the
 * hover and selection state, and their drawing on a page preview. Changes mark the preview as
 * changed and tell listeners; adding, removing or modifying a note also marks the assignment
 * dirty. Loading remembers the file's attributes, its foreign nodes and their order. Saving runs
 * through Event_GetXMLObject, Event_GetXMLChildObject for the notes and then Event_Saved, which
 * share the state needed to put those nodes back. The assignment is held weakly, and notices are
 * dropped once it is gone.
 */
#include "model/notes/QMNotes.h"

#include "framework/EndOfLine.h"
#include "framework/ObjectCast.h"
#include "framework/XmlDocument.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/data/VizuXMLExportOptions.h"
#include "library/files/VizuModule_Log.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMPrefs.h"
#include "model/base/QMSessionObj.h"
#include "model/notes/QMNote.h"
#include "model/notes/QMNotePreview.h"
#include "model/spreads/QMSpreads.h"
#include "model/stories/QMStories.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace {

// Null for null data and for data of another class; callers treat both as no note.
QMNotePtr AsNote(const VizuDataObjPtr& data)
{
    return std::dynamic_pointer_cast<QMNote>(data);
}

bool IsLayoutText(const XmlNode& node)
{
    // Text of blanks and line ends only. Saving makes its own line ends, so keeping these as
    // foreign nodes would double them.
    return node.Type() == XmlNodeType::Text && node.Value().trimmed().isEmpty();
}

// Sets p_IgnoreEvents for a scope and gives back what it was.
class EventsSuppressed
{
public:
    // The old value is read before the flag is raised, so a nested scope gives back true and
    // events stay off until the outermost scope ends.
    explicit EventsSuppressed(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    ~EventsSuppressed() { m_flag = m_was; }
    EventsSuppressed(const EventsSuppressed&) = delete;
    EventsSuppressed& operator=(const EventsSuppressed&) = delete;

private:
    bool& m_flag;
    const bool m_was;
};

} // namespace

void QMNotes::AddUserPrefDefaults(Dictionary& defaults)
{
    const VizuPrefEntry* const display[] = {&QMPrefs::kShowNotes, &QMPrefs::kNoteOpacity,
                                            &QMPrefs::kNoteOpacityPercent, &QMPrefs::kNoteShadows};
    for (const VizuPrefEntry* entry : display)
        defaults.SetValue(entry->Key(), entry->DefaultValue());
}

void QMNotes::Clear()
{
    QMDataSet::Clear();
    p_HoverID = -1;
    p_HoverIdx = -1;
    p_HasHover = false;
    // The remembered layout goes with the notes; otherwise the next save would write the
    // attributes and foreign nodes of the former file.
    p_FileRoot = XmlNode();
    p_FileChildren.clear();
}

// ---- Assignment, preferences and notices ------------------------------------------------

std::shared_ptr<QMSpreads> QMNotes::Spreads()
{
    // Null once the assignment is gone; the loading and saving code passes the result on as it is.
    const auto assignment = p_Assignment.lock();
    return assignment ? assignment->cp_Spreads() : nullptr;
}

void QMNotes::SetPreviewChanged()
{
    if (const auto assignment = p_Assignment.lock())
        assignment->SetChanged(QMAssignment::kChangedPreview, true);
}

void QMNotes::SetAssignmentDirty()
{
    if (const auto assignment = p_Assignment.lock()) assignment->SetDirty();
}

void QMNotes::TurnShowNotesOn()
{
    QMPrefs::kShowNotes.Set(true, true);
}

void QMNotes::NotifyAssignment(const QString& message)
{
    if (const auto assignment = p_Assignment.lock()) assignment->NotifyAllListeners(message);
}

void QMNotes::NotifySession(const QString& message)
{
    const auto assignment = p_Assignment.lock();
    if (!assignment) return;
    if (const auto session = assignment->cp_Session()) session->NotifyAllListeners(message);
}

bool QMNotes::ShowNotes()
{
    return QMPrefs::kShowNotes.Get();
}

void QMNotes::SetShowNotes(bool show)
{
    // Hiding the notes drops the current one first, so that no unseen note stays selected.
    if (!show) ClearCurrent();
    SetPreviewChanged();
    QMPrefs::kShowNotes.Set(show, true);
    NotifySession(QStringLiteral("Toggle showing notes"));
}

int32_t QMNotes::GetNoteOpacity()
{
    // The stored percentage counts only while the opacity preference is on; without it notes are
    // fully opaque.
    if (!QMPrefs::kNoteOpacity.Get()) return 100;
    return QMPrefs::kNoteOpacityPercent.Get();
}

void QMNotes::SetNoteOpacity(int32_t percent)
{
    SetPreviewChanged();
    // Choosing a percentage also turns the preference on, since GetNoteOpacity would go on
    // answering 100 without it.
    QMPrefs::kNoteOpacity.Set(true, false);
    QMPrefs::kNoteOpacityPercent.Set(percent, true);
    NotifySession(QStringLiteral("Set note opacity."));
}

bool QMNotes::GetNoteShadows()
{
    return QMPrefs::kNoteShadows.Get();
}

void QMNotes::SetNoteShadows(bool shadows)
{
    SetPreviewChanged();
    QMPrefs::kNoteShadows.Set(shadows, true);
    NotifySession(QStringLiteral("Toggle showing note shadows"));
}

// ---- Data-set events ----------------------------------------------------------------------

bool QMNotes::Event_CancelAddData()
{
    // The current story's pending edits are stored first, so that the note and
    // the text the user sees go into the same saved state; a note is never refused.
    if (const auto assignment = p_Assignment.lock())
        if (const auto stories = assignment->cp_Stories()) stories->SaveChanges();
    return false;
}

void QMNotes::Event_SelectedData()
{
    SetPreviewChanged();
    NotifySession(QStringLiteral("Selected Note: ") + QString::number(GetCurrentID().ToInt32()));
}

void QMNotes::Event_SelectedValidData()
{
    // Selecting a note while notes are hidden brings them back into view.
    TurnShowNotesOn();
}

void QMNotes::Event_AddedData()
{
    SetPreviewChanged();
    SetAssignmentDirty();
    TurnShowNotesOn();
    NotifySession(QStringLiteral("Added note"));
}

void QMNotes::Event_RemovedData()
{
    // The selection is dropped whichever note was removed, so the current ID can't go on naming a
    // note that is gone.
    ClearCurrent();
    SetAssignmentDirty();
    SetPreviewChanged();
    NotifyAssignment(QStringLiteral("Removed Note"));
}

void QMNotes::Event_SetData()
{
    SetPreviewChanged();
    TurnShowNotesOn();
    NotifySession(QStringLiteral("Set note"));
}

void QMNotes::Event_Loaded()
{
    ClearCurrent();
}

// ---- Loading ----------------------------------------------------------------------------------

bool QMNotes::Event_AddXMLData(const XmlNode& node)
{
    // Reading a note is not an edit: Event_AddedData would mark the assignment dirty and turn the
    // notes on.
    const EventsSuppressed suppressed(p_IgnoreEvents);
    const QMNotePtr note = QMNote::New(node, Spreads());
    // Keyed by the node and not by the ID, so KeepFileLayout still finds the note after it has
    // been given another ID.
    if (p_LoadingFile) p_ReadNotes[node.Identity()] = note;
    const int32_t id = note->cp_ID();
    // In a file with the IDs 3, 3 and 4 the first 3 is kept and the second waits. Given an ID at
    // once, it could take the 4 that the last note has yet to claim. A note that AddData didn't
    // take goes the same way.
    if (id >= 0 && !HasID(id)) {
        AddData(note, false);
        if (Was_Added()) return false;
    }
    VizuModule_Log::LogWarning(
        QStringLiteral(
            "QMNotes.AddXMLData : The note's ID is taken or invalid, it is kept under a fresh ID: ") +
        QString::number(id));
    // Inside a whole file it waits for the file's last ID; alone it takes the next one now.
    if (p_LoadingFile)
        p_FreshIDNotes.push_back(note);
    else
        AddData(note, true);
    return false;
}

bool QMNotes::LoadNode(const XmlNode& node)
{
    // Both collections serve a single load. They are emptied before and after it, so that nodes of
    // one file are not matched with notes of another and no note is kept alive by them.
    p_ReadNotes.clear();
    p_FreshIDNotes.clear();
    // While this is set, Event_AddXMLData records each note with its node and puts off the fresh
    // IDs.
    p_LoadingFile = true;
    const bool loaded = QMDataSet::LoadNode(node);
    p_LoadingFile = false;
    if (loaded) {
        if (!p_FreshIDNotes.empty()) {
            const EventsSuppressed suppressed(p_IgnoreEvents);
            for (const QMNotePtr& note : p_FreshIDNotes)
                AddData(note, true);
            // Leaves no current note after these late additions, the same state as Event_Loaded
            // leaves.
            ClearCurrent();
        }
        // Comes after the fresh IDs are given, because the new order is built from the notes'
        // final IDs, and before the two collections are emptied, because it reads both.
        KeepFileLayout(node);
    }
    p_ReadNotes.clear();
    p_FreshIDNotes.clear();
    return loaded;
}

void QMNotes::KeepFileLayout(const XmlNode& root)
{
    const XmlDocumentPtr own = XmlDocument::Create();
    // The shallow import takes the root with its attributes but without its children; the foreign
    // ones among these are imported singly below. They go into a separate document, apart from the
    // one being read.
    p_FileRoot = own->ImportNode(root, false);
    p_FileChildren.clear();
    std::vector<QMNotePtr> fileNotes;
    for (const XmlNode& child : root.Children()) {
        if (child.IsElement() && child.NameIs(QLatin1String("Note"))) {
            const auto found = p_ReadNotes.find(child.Identity());
            // A Note element that gave no note is left out of the layout, so it is not written
            // back as a foreign node either.
            if (found == p_ReadNotes.end()) continue;
            // The layout holds the note weakly: once removed, it merely stops serving as an anchor
            // when the file is saved.
            p_FileChildren.push_back({found->second, {}});
            fileNotes.push_back(found->second);
        } else if (!IsLayoutText(child)) {
            p_FileChildren.push_back({{}, own->ImportNode(child, true)});
        }
    }
    // Without fresh IDs the notes were added in file order, and there is nothing to move.
    if (p_FreshIDNotes.empty()) return;
    // The notes given a fresh ID went last; each goes back to its place.
    std::set<int32_t> read;
    for (const QMNotePtr& note : fileNotes)
        read.insert(note->cp_ID());
    // Keys that don't belong to this file keep their order and come first, then the file's notes
    // in file order. If a file has 3, 3, 5 and the second 3 became 6, the keys 3, 5, 6 end as 3,
    // 6, 5.
    std::vector<Variant> order;
    for (const Variant& id : GetDataKeys())
        if (!read.contains(id.ToInt32())) order.push_back(id);
    for (const QMNotePtr& note : fileNotes)
        if (HasID(note->cp_ID())) order.push_back(Variant(note->cp_ID()));
    SetKeysOrder(order);
}

// ---- Writing ----------------------------------------------------------------------------------

XmlNode QMNotes::Event_GetXMLObject(XmlDocument& doc, VizuXMLExportOptions& options)
{
    XmlNode element = doc.CreateElement(QStringLiteral("Notes"));
    // Attributes from the loaded file are written again, also those that nothing here reads.
    if (p_FileRoot) {
        for (int i = 0; i < p_FileRoot.AttributeCount(); ++i) {
            const XmlNode attribute = p_FileRoot.GetAttributeNode(i);
            element.SetAttribute(attribute.Name(), attribute.Value());
        }
    }
    p_SavingElement = element;
    // A line end and one level of indentation below the Notes element, so that foreign nodes line
    // up with the notes.
    p_SavingChildPrefix = EndOfLine() + options.GetLinePrefix() + options.p_Indent;
    p_SavedNotes.clear();
    return element;
}

XmlNode QMNotes::Event_GetXMLChildObject(const VizuDataObjPtr& data, XmlDocument& doc,
                                         VizuXMLExportOptions& options)
{
    const QMNotePtr note = AsNote(data);
    if (!note) return {};
    // The preview is stored before the element is built from the note. A note kept as read skips
    // this step.
    if (!note->IsKeptAsRead()) note->StorePreview(Spreads());
    const XmlNode element = note->GetXMLObject(doc, options);
    // Keyed by address; Event_Saved looks it up only through a note it has locked, so a note that
    // is gone is not matched.
    p_SavedNotes[note.get()] = element;
    return element;
}

void QMNotes::Event_Saved()
{
    // The shared state is taken over and reset before anything else, so that an early return
    // leaves nothing behind for the next save.
    XmlNode element = p_SavingElement;
    p_SavingElement = XmlNode();
    const auto written = std::move(p_SavedNotes);
    p_SavedNotes.clear();
    if (!element) return;
    const XmlDocumentPtr doc = element.OwnerDocument();
    // Each node the notes do not read goes after the last note written that
    // stood before it in the file.
    XmlNode after;
    for (const FileChild& child : p_FileChildren) {
        if (!child.other) {
            const QMNotePtr note = child.note.lock();
            const auto found = note ? written.find(note.get()) : written.end();
            // An element that did not end up under this one can't be an anchor, because its next
            // sibling would not be a child of this element.
            if (found != written.end() && found->second.Parent() == element) after = found->second;
            continue;
        }
        // Without an anchor the node goes to the front. Take a file with A, X, B, Y, where X and Y
        // are foreign and B has been removed since: X goes after A, and Y after X, as X became the
        // anchor.
        const XmlNode reference = after ? after.NextSibling() : element.FirstChild();
        // The reference is fixed before both insertions, so the line end lands first and the node
        // right behind it.
        element.InsertBefore(doc->CreateTextNode(p_SavingChildPrefix), reference);
        after = element.InsertBefore(doc->ImportNode(child.other, true), reference);
    }
}

// ---- Hover and selection ----------------------------------------------------------------------

bool QMNotes::SelectHoverByID(int32_t noteID, e_HoverType hoverType, bool notify)
{
    // The same note and the same part change nothing, so repeated calls cause neither a redraw nor
    // a notice; false tells the caller so.
    if (noteID == p_HoverID && hoverType == p_HoverType) return false;
    p_HasHover = false;
    if (HasID(noteID)) {
        p_HoverID = noteID;
        p_HoverIdx = GetIdxFromID(noteID);
        p_HoverType = hoverType;
    } else {
        // An unknown ID clears the hover, whatever type was passed in.
        p_HoverID = -1;
        p_HoverIdx = -1;
        p_HoverType = HoverNone;
    }
    SetPreviewChanged();
    if (notify) NotifyAssignment(QStringLiteral("Selected Hover Note: ") + QString::number(p_HoverID));
    return true;
}

bool QMNotes::SelectHoverByIdx(int32_t index, e_HoverType hoverType, bool notify)
{
    // An index out of range becomes -1, which clears the hover.
    const int32_t id = index >= 0 && index <= GetDataBound() ? GetIDFromIdx(index).ToInt32() : -1;
    return SelectHoverByID(id, hoverType, notify);
}

std::shared_ptr<QMNote> QMNotes::GetHover()
{
    const QMNotePtr note = HasID(p_HoverID) ? AsNote(GetDataByID(p_HoverID)) : nullptr;
    // The lookup also refreshes the flag that HasHover relies on.
    p_HasHover = note != nullptr;
    return note;
}

int32_t QMNotes::GetHoverID()
{
    return p_HoverID;
}

bool QMNotes::HasHover()
{
    // A false flag may only mean that nobody has looked since the hover changed, so GetHover
    // settles it; a true one is used as it is.
    if (!p_HasHover) GetHover();
    return p_HasHover;
}

void QMNotes::SelectNoteByID(int32_t noteID, e_SelectedType selectedType)
{
    if (noteID == GetCurrentID().ToInt32() && selectedType == p_SelectedType) return;
    if (HasID(noteID)) {
        // The type is set before the selection, so that whatever the selection sets off already
        // sees it; DrawPreviews leaves out a current note whose type is SelectedNone.
        p_SelectedType = selectedType;
        SelectCurrentByID(noteID);
    } else {
        p_SelectedType = SelectedNone;
        SelectCurrentByID(-1);
    }
    SetPreviewChanged();
    NotifyAssignment(QStringLiteral("Selected Note: ") + QString::number(GetCurrentID().ToInt32()));
}

void QMNotes::SelectNothing()
{
    SelectCurrentByID(-1);
}

std::shared_ptr<QMNotePreview> QMNotes::GetPreviewObject(int32_t spreadIdx, double x, double y)
{
    // Runs from last to first: DrawPreviews paints later notes over earlier ones, so where boxes
    // overlap the point finds the one on top.
    for (int32_t i = GetDataBound(); i >= 0; --i) {
        const QMNotePtr note = AsNote(GetDataByIdx(i));
        if (!note || note->cp_SpreadIdx() != spreadIdx) continue;
        const QMNotePreviewPtr box = note->cp_Preview();
        if (box && box->Contains(x, y)) return box;
    }
    return nullptr;
}

QPointF QMNotes::FreePlace(int32_t spreadIdx, const QRectF& wanted, double width, double height)
{
    // The gap between a new box and its neighbours.
    constexpr double kGap = 10;
    std::vector<QRectF> taken;
    for (const VizuDataObjPtr& data : GetDataValues()) {
        const QMNotePtr note = AsNote(data);
        if (!note || note->cp_SpreadIdx() != spreadIdx || !note->cp_Preview()) continue;
        // Measured on the new box's surface, without touching the note's own box.
        const auto box = std::dynamic_pointer_cast<QMNotePreview>(note->cp_Preview()->Clone());
        if (!box) continue;
        box->SetGraphicsWidth(width);
        box->SetGraphicsHeight(height);
        taken.emplace_back(box->cp_ALeft(), box->cp_ATop(), box->cp_AWidth(), box->cp_AHeight());
    }
    const auto isFree = [&taken](const QRectF& place) {
        // Boxes that merely touch along an edge do not intersect, so such a place counts as free.
        return std::none_of(taken.begin(), taken.end(),
                            [&place](const QRectF& box) { return box.intersects(place); });
    };
    if (isFree(wanted)) return wanted.topLeft();
    // A 70 × 70 box moves in steps of 80. From x = 10 on a surface 400 wide it tries 10, 90, 170,
    // 250 and 330, where it just fits (330 + 70 = 400).
    const double stepX = wanted.width() + kGap;
    const double stepY = wanted.height() + kGap;
    // A box without area is not searched for; at a width or height of -10 the step would be 0 and
    // the loop would not end.
    if (wanted.width() <= 0 || wanted.height() <= 0) return wanted.topLeft();
    const auto search = [&](QPointF from) -> std::optional<QPointF> {
        for (double y = from.y(); y + wanted.height() <= height; y += stepY)
            for (double x = from.x(); x + wanted.width() <= width; x += stepX)
                if (isFree(QRectF(QPointF(x, y), wanted.size()))) return QPointF(x, y);
        return std::nullopt;
    };
    // The first search covers only places right of and below the wanted one. The second starts at
    // the upper left corner, and when the surface is full the box overlaps others at the wanted
    // place.
    if (const auto place = search(wanted.topLeft())) return *place;
    if (const auto place = search(QPointF(kGap, kGap))) return *place;
    return wanted.topLeft();
}

std::shared_ptr<QMNotePreview> QMNotes::GetCurrentPreview()
{
    const QMNotePtr note = AsNote(GetCurrent());
    if (!note) return nullptr;
    const QMNotePreviewPtr box = note->cp_Preview();
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("QMNotes.GetCurrentPreview"), Variant(box),
                                              QStringLiteral("Note Preview"), false))
        return nullptr;
    const auto copy = std::dynamic_pointer_cast<QMNotePreview>(box->Clone());
    // SetCurrentPreview compares this ID. The stored box may still hold -1, as DrawPreviews writes
    // the ID only when it draws.
    copy->cp_NoteID(note->cp_ID());
    return copy;
}

void QMNotes::SetCurrentPreview(const std::shared_ptr<QMNotePreview>& preview)
{
    const QMNotePtr note = AsNote(GetCurrent());
    if (!note) return;
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("QMNotes.SetCurrentPreview"), Variant(preview),
                                              QStringLiteral("Note Preview"), false))
        return;
    // Another note may have become current since the copy was taken; without this test the box
    // would go to the wrong note.
    if (note->cp_ID() != preview->cp_NoteID()) {
        VizuModule_Log::LogError(QStringLiteral("QMNotes.SetCurrentPreview : IDs don't match."));
        return;
    }
    note->cp_Preview(preview);
    SetPreviewChanged();
    SetAssignmentDirty();
    TurnShowNotesOn();
    NotifySession(QStringLiteral("Modified note"));
}

// ---- Drawing ----------------------------------------------------------------------------------

void QMNotes::DrawPreviews(Graphics* g, int32_t spreadIndex, double width, double height, double left,
                           double top)
{
    if (!ShowNotes()) return;
    const bool shadows = GetNoteShadows();
    const int32_t opacity = GetNoteOpacity();
    const int32_t currentID = GetCurrentID().ToInt32();
    for (const VizuDataObjPtr& data : GetDataValues()) {
        const QMNotePtr note = AsNote(data);
        if (!note || note->cp_SpreadIdx() != spreadIndex) continue;
        const int32_t id = note->cp_ID();
        const QMNotePreviewPtr box = note->cp_Preview();
        if (!box) continue;
        const bool selected = id == currentID;
        // A current note with no selected part is logged and not drawn, and so is a hovered note
        // with no hover type below.
        if (selected && p_SelectedType == SelectedNone) {
            VizuModule_Log::LogError(
                QStringLiteral("QMNotes.DrawPreviews : Selected type is none, when note is selected!"));
            continue;
        }
        const bool hovered = id == p_HoverID;
        if (hovered && p_HoverType == HoverNone) {
            VizuModule_Log::LogError(QStringLiteral(
                "QMNotes.DrawPreviews : Hover type is none, when note is being hovered over!"));
            continue;
        }
        // Written for notes that are neither selected nor hovered too, which wipes the state left
        // from the previous drawing.
        box->cp_Selected(selected);
        box->cp_SelectedType(selected ? p_SelectedType : SelectedNone);
        box->cp_Hover(hovered);
        box->cp_HoverType(hovered ? p_HoverType : HoverNone);
        box->cp_NoteID(id);
        // The surface size goes in before Draw, which works from the box's absolute position and
        // size.
        box->SetGraphicsWidth(width);
        box->SetGraphicsHeight(height);
        box->Draw(g, left, top, opacity, shadows);
    }
}
