// The notes collection: hover and selection as the preview window drives
// them, what each change tells the assignment and the session, the hit test,
// the boxes handed out and taken back, the display preferences and the
// drawing pass.
#include "library/files/VizuModule_Log.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMPrefs.h"
#include "model/NotesTestSupport.h"

#include <functional>
#include <QFile>
#include <vector>

using namespace notestest;
using VizuModule_Log::e_Level;

namespace {

// Notes 0 and 1 on spread 1 (overlapping), note 2 on spread 2, as loaded.
const QString kThreeNotes = QStringLiteral(
    "<Notes>\n"
    "\t<Note id=\"0\" SpreadIdx=\"1\" left=\"100\" top=\"100\" right=\"200\" bottom=\"200\" Red=\"255\" "
    "Green=\"0\" Blue=\"0\">A</Note>\n"
    "\t<Note id=\"1\" SpreadIdx=\"1\" left=\"150\" top=\"150\" right=\"250\" bottom=\"250\" Red=\"0\" "
    "Green=\"0\" Blue=\"255\">B</Note>\n"
    "\t<Note id=\"2\" SpreadIdx=\"2\" left=\"100\" top=\"100\" right=\"200\" bottom=\"200\" Red=\"0\" "
    "Green=\"255\" Blue=\"0\">C</Note>\n"
    "</Notes>");

// Each test starts from the same three notes, loaded afresh by SetUp(), and drives them through
// Notes(). What a call did is then read back from three places: the collection itself, the preview
// flag on the assignment and the messages kept by the session. Flag and messages pile up, so a
// test calls Forget() before the step it wants to look at alone.
class QMNotesTest : public NotesFixture
{
protected:
    // A failed ASSERT in SetUp() keeps the test body from running, so the tests may take notes 0,
    // 1 and 2 as present without checking for them.
    void SetUp() override
    {
        NotesFixture::SetUp();
        ASSERT_TRUE(Notes()->Load(kThreeNotes));
        // Whatever the loading itself sent is dropped here, which is why the first test loads a
        // second collection when it wants to show that loading is silent.
        Forget();
    }

    // Clears what the checks read: kChangedPreview, the dirty flag's log, the messages.
    void Forget()
    {
        assignment->SetChanged(QMAssignment::kChangedPreview, false);
        session->messages.clear();
    }
    // The number asked for has to name the same change that Forget() clears. If the two part ways,
    // the checks that expect no change would read a flag nobody resets.
    bool PreviewChanged() const { return assignment->HasChangedFor(3); }
    // The cast gives null for an entry that is no QMNote, and callers mostly dereference the
    // result at once, so ask only for IDs the collection holds.
    QMNotePtr NoteOf(int32_t id) const { return std::dynamic_pointer_cast<QMNote>(Notes()->GetDataByID(id)); }
};

} // namespace

TEST_F(QMNotesTest, AfterLoadingNothingIsCurrentChangedOrTold)
{
    // The types start at 0, which is neither of the "none" values seen later: a refused hover
    // leaves 100 and a refused selection 200. For the hover's ID and index, -1 stands for no note.
    EXPECT_FALSE(Notes()->HasCurrent());
    EXPECT_FALSE(assignment->IsDirty());
    EXPECT_EQ(Notes()->GetHoverID(), -1);
    EXPECT_EQ(Notes()->cp_HoverIdx(), -1);
    EXPECT_EQ(static_cast<int>(Notes()->cp_HoverType()), 0);
    EXPECT_EQ(static_cast<int>(Notes()->cp_SelectedType()), 0);
    // Loading told no one, and the next new note follows the highest ID read.
    const auto notes = QMDataSet::New<QMNotes>(assignment);
    // The IDs come as 3, 7, 0 so that the highest is neither the first nor the last. The next new
    // note gets 7 + 1 = 8; counting on from the last one read would give 1, which shows up as a
    // different number.
    ASSERT_TRUE(
        notes->Load(QStringLiteral("<Notes><Note id=\"3\" SpreadIdx=\"1\"/><Note id=\"7\" SpreadIdx=\"1\"/>"
                                   "<Note id=\"0\" SpreadIdx=\"1\"/></Notes>")));
    EXPECT_TRUE(session->messages.isEmpty());
    EXPECT_FALSE(PreviewChanged());
    notes->AddData(QMNote::New(1, Spreads()), true);
    EXPECT_EQ(notes->GetCurrentID().ToInt32(), 8);
    // A note read alone under a taken ID takes the next one at once.
    ASSERT_TRUE(notes->LoadEntry(QStringLiteral("<Note id=\"3\" SpreadIdx=\"1\">Alone</Note>")));
    // The entry asks for 3, which is held, and 8 has just gone to the new note, so it ends up
    // under 9. The note already at 3 isn't replaced.
    ASSERT_TRUE(notes->HasID(9));
    EXPECT_EQ(std::dynamic_pointer_cast<QMNote>(notes->GetDataByID(9))->cp_Text(), QStringLiteral("Alone"));
}

// The steps run on one collection and build on each other: "the same again" answers false only
// because the step before it left note 0 hovered. Moving or removing a step changes what the
// following ones should expect.
TEST_F(QMNotesTest, HoverFollowsTheMouseAndAnswersWhetherItChanged)
{
    struct Step
    {
        const char* label;
        std::function<bool(QMNotes&)> call;
        // Doubles as the expected state of the preview flag: a call that answers true must also
        // have asked for a redraw, and one that answers false must not.
        bool answer;
        int32_t id, index;
        int type;
        QStringList messages;
    };
    using H = QMNotes;
    // The last argument of each call decides whether the session is told, so only the two steps
    // passing true expect a message. An ID or index that isn't held is stored as -1 and its type
    // is forced to 100, whatever type was passed. The final step answers true although it ends at
    // -1, -1 and 100, just where the step before it stopped: index -1 together with a type counts
    // as a change.
    const std::vector<Step> steps{
        {"over note 0",
         [](QMNotes& n) { return n.SelectHoverByID(0, H::HoverNote, false); },
         true,
         0,
         0,
         101,
         {}},
        {"the same again",
         [](QMNotes& n) { return n.SelectHoverByID(0, H::HoverNote, false); },
         false,
         0,
         0,
         101,
         {}},
        {"its delete button, told",
         [](QMNotes& n) { return n.SelectHoverByID(0, H::HoverDelete, true); },
         true,
         0,
         0,
         102,
         {"Selected Hover Note: 0"}},
        {"note 1 by index",
         [](QMNotes& n) { return n.SelectHoverByIdx(1, H::HoverNote, false); },
         true,
         1,
         1,
         101,
         {}},
        {"a note not held",
         [](QMNotes& n) { return n.SelectHoverByID(9, H::HoverNote, true); },
         true,
         -1,
         -1,
         100,
         {"Selected Hover Note: -1"}},
        {"nothing, as it is",
         [](QMNotes& n) { return n.SelectHoverByID(-1, H::HoverNone, false); },
         false,
         -1,
         -1,
         100,
         {}},
        {"note 2",
         [](QMNotes& n) { return n.SelectHoverByIdx(2, H::HoverNote, false); },
         true,
         2,
         2,
         101,
         {}},
        {"an index past the end",
         [](QMNotes& n) { return n.SelectHoverByIdx(3, H::HoverNote, false); },
         true,
         -1,
         -1,
         100,
         {}},
        {"index -1 with a type",
         [](QMNotes& n) { return n.SelectHoverByIdx(-1, H::HoverNote, false); },
         true,
         -1,
         -1,
         100,
         {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        Forget();
        EXPECT_EQ(step.call(*Notes()), step.answer);
        // ID and index agree in each row because the notes were loaded as 0, 1, 2 in that order; a
        // collection with gaps in its IDs would need different numbers in the two columns.
        EXPECT_EQ(Notes()->GetHoverID(), step.id);
        EXPECT_EQ(Notes()->cp_HoverIdx(), step.index);
        EXPECT_EQ(static_cast<int>(Notes()->cp_HoverType()), step.type);
        EXPECT_EQ(PreviewChanged(), step.answer) << "only a change redraws";
        EXPECT_EQ(session->messages, step.messages);
        EXPECT_EQ(Notes()->HasHover(), step.id >= 0);
        // The condition keeps NoteOf() from being asked for -1 and pins the other half of the
        // rule: without a hover, GetHover() gives null.
        EXPECT_EQ(Notes()->GetHover(), step.id >= 0 ? NoteOf(step.id) : nullptr);
    }
    // Clear empties the notes and the hover; the types stay.
    Notes()->SelectHoverByID(1, QMNotes::HoverDelete, false);
    // Both types are set to values other than their starting 0 and their "none" values, so that
    // their survival of Clear() can be told from a reset.
    Notes()->SelectNoteByID(1, QMNotes::SelectedResize);
    Notes()->Clear();
    // The bound is the highest index rather than a count, so an empty collection answers -1.
    EXPECT_EQ(Notes()->GetDataBound(), -1);
    EXPECT_EQ(Notes()->GetHoverID(), -1);
    EXPECT_EQ(Notes()->cp_HoverIdx(), -1);
    EXPECT_FALSE(Notes()->HasHover());
    EXPECT_EQ(Notes()->cp_HoverType(), QMNotes::HoverDelete);
    EXPECT_EQ(Notes()->cp_SelectedType(), QMNotes::SelectedResize);
}

// As in the hover test, the steps share one collection and depend on their order. The two "again"
// rows prove that repeating a selection neither redraws nor sends anything.
TEST_F(QMNotesTest, SelectionChangesTellTheSessionAndTheAssignment)
{
    struct Step
    {
        const char* label;
        std::function<void(QMNotes&)> call;
        int32_t current;
        int type;
        bool changed;
        QStringList messages;
    };
    using S = QMNotes;
    const QString zero = QStringLiteral("Selected Note: 0");
    const QString one = QStringLiteral("Selected Note: 1");
    const QString none = QStringLiteral("Selected Note: -1");
    // A refused ID and SelectNothing() both end without a current note but differ in the type:
    // selecting the unknown note 9 sets it to 200, while SelectNothing() leaves the 203 of the
    // delete button chosen before.
    const std::vector<Step> steps{
        // The data set's selection tells the session, the collection the assignment.
        {"note 0", [](QMNotes& n) { n.SelectNoteByID(0, S::SelectedNote); }, 0, 201, true, {zero, zero}},
        {"its resize square: the type alone",
         [](QMNotes& n) { n.SelectNoteByID(0, S::SelectedResize); },
         0,
         202,
         true,
         {zero}},
        {"the same again", [](QMNotes& n) { n.SelectNoteByID(0, S::SelectedResize); }, 0, 202, false, {}},
        {"note 1", [](QMNotes& n) { n.SelectNoteByID(1, S::SelectedNote); }, 1, 201, true, {one, one}},
        {"a note not held",
         [](QMNotes& n) { n.SelectNoteByID(9, S::SelectedNote); },
         -1,
         200,
         true,
         {none, none}},
        {"note 1's delete button",
         [](QMNotes& n) { n.SelectNoteByID(1, S::SelectedDelete); },
         1,
         203,
         true,
         {one, one}},
        {"nothing: the type stays", [](QMNotes& n) { n.SelectNothing(); }, -1, 203, true, {none}},
        {"nothing again", [](QMNotes& n) { n.SelectNothing(); }, -1, 203, false, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        Forget();
        // Switched off anew for each step, since a step that selects a note switches it on and
        // would hide what the next one does. Writing the preference directly sends the session
        // nothing, so it can stand after Forget() without upsetting the exact message lists.
        NotePreferences::Set(QMPrefs::kShowNotes.Key(), Variant(false));
        step.call(*Notes());
        EXPECT_EQ(Notes()->GetCurrentID().ToInt32(), step.current);
        EXPECT_EQ(static_cast<int>(Notes()->cp_SelectedType()), step.type);
        EXPECT_EQ(PreviewChanged(), step.changed);
        // The number of messages tells the kinds of change apart: two when SelectNoteByID() moves
        // to another note or to none, one when only the type changes or SelectNothing() deselects,
        // none when nothing changes. The check of ShowNotes() below leans on that count.
        EXPECT_EQ(session->messages, step.messages);
        // Only a note becoming current switches the notes on.
        EXPECT_EQ(Notes()->ShowNotes(), step.messages.size() == 2 && step.current >= 0);
    }
    EXPECT_FALSE(assignment->IsDirty()) << "selecting changes nothing to save";
}

TEST_F(QMNotesTest, AddingRemovingAndReboxingMarkTheAssignmentAndTell)
{
    // Off beforehand, so that finding the notes shown after adding one proves that the adding did
    // it.
    NotePreferences::Set(QMPrefs::kShowNotes.Key(), Variant(false));
    // Captures from here to the end of the test, so the lists compared at the bottom cover all the
    // steps between; any further error on the way would fail them.
    VizuModule_Log::TestCapture log;
    const QMNotePtr added = AddNew(1);
    EXPECT_EQ(added->cp_ID(), 3);
    EXPECT_EQ(Notes()->GetCurrentID().ToInt32(), 3);
    EXPECT_TRUE(PreviewChanged());
    EXPECT_TRUE(assignment->IsDirty());
    EXPECT_TRUE(Notes()->ShowNotes());
    // Adding a note as the current one sends a single "Selected Note" message, where
    // SelectNoteByID() sends two, and it comes ahead of "Added note".
    EXPECT_EQ(session->messages, (QStringList{"Selected Note: 3", "Added note"}));

    Forget();
    Notes()->SelectNoteByID(1, QMNotes::SelectedDelete);
    // Drops what selecting note 1 has just sent, leaving the removal alone to be looked at. Its
    // list has one entry: losing the current note this way sends no "Selected Note: -1".
    Forget();
    Notes()->RemoveCurrent();
    EXPECT_FALSE(Notes()->HasCurrent());
    EXPECT_FALSE(Notes()->HasID(1));
    EXPECT_TRUE(PreviewChanged());
    EXPECT_EQ(session->messages, QStringList{"Removed Note"});
    EXPECT_EQ(Notes()->cp_SelectedType(), QMNotes::SelectedDelete) << "the removal keeps the type";

    // A box carrying another note's ID is refused; the current note's is taken itself.
    Notes()->SelectNoteByID(0, QMNotes::SelectedNote);
    Forget();
    // What is handed out is a copy that carries the note's ID. The window can move it about
    // freely, as nothing reaches the note until SetCurrentPreview() accepts it.
    const QMNotePreviewPtr copy = Notes()->GetCurrentPreview();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->cp_NoteID(), 0);
    EXPECT_NE(copy, NoteOf(0)->cp_Preview());
    copy->MoveTo(300, 300);
    EXPECT_DOUBLE_EQ(NoteOf(0)->cp_Preview()->cp_ALeft(), 100) << "the copy is the window's until set";
    // With the ID of note 2 the box no longer fits the current note 0, so the call below logs an
    // error and leaves both the note's box and the preview flag alone.
    copy->cp_NoteID(2);
    Notes()->SetCurrentPreview(copy);
    EXPECT_DOUBLE_EQ(NoteOf(0)->cp_Preview()->cp_ALeft(), 100);
    EXPECT_FALSE(PreviewChanged());
    copy->cp_NoteID(0);
    Notes()->SetCurrentPreview(copy);
    // The pointers are compared, not the edges: the note now holds this very object. From here on,
    // moving the copy would move the note's box directly, without telling the assignment or the
    // session.
    EXPECT_EQ(NoteOf(0)->cp_Preview(), copy);
    EXPECT_TRUE(PreviewChanged());
    EXPECT_EQ(session->messages, QStringList{"Modified note"});
    Notes()->SetCurrentPreview(nullptr);
    Notes()->SelectNothing();
    EXPECT_FALSE(Notes()->GetCurrentPreview());
    // With no note current, even a valid box is passed over quietly: the error list below has no
    // entry for this call.
    Notes()->SetCurrentPreview(copy);

    // In the order of the calls: the mismatch comes from the box with ID 2, the nil from passing
    // null while note 0 was current.
    EXPECT_EQ(log.Messages(e_Level::Error),
              (QStringList{"QMNotes.SetCurrentPreview : IDs don't match.",
                           "QMNotes.SetCurrentPreview : Note Preview Is nil."}));
    // Adding the note marks the assignment first. The changes after it find it dirty already and
    // log no second line.
    EXPECT_EQ(log.Messages(e_Level::Info).filter(QStringLiteral("QMAssignment.SetDirty")),
              QStringList{"QMAssignment.SetDirty : Marked Assignment as dirty."})
        << "marked once";
}

TEST_F(QMNotesTest, TheHitTestFindsTheBoxDrawnOnTopOfItsSpread)
{
    struct Case
    {
        int32_t spread;
        double x, y;
        int32_t note; // -1: none
    };
    // Notes 0 and 1 share the square from 150 to 200, and there the later note 1 wins. Towards the
    // left and top a box answers 7.5 points beyond its edge: 92.5 still finds note 0, whose left
    // is 100, and 92 doesn't. On the right the edge itself is the limit, so 250 finds note 1 and
    // 251 nothing.
    const std::vector<Case> cases{
        {1, 120, 120, 0},     {1, 175, 175, 1},  {1, 200, 200, 1},  {1, 92.5, 92.5, 0},
        {1, 142.5, 142.5, 1}, {1, 250, 250, 1},  {1, 251, 250, -1}, {1, 92, 100, -1},
        {2, 175, 175, 2},     {0, 120, 120, -1}, {2, 225, 225, -1},
    };
    for (const Case& c : cases) {
        // The note's own box comes back, unlike the copy from GetCurrentPreview(), so whoever gets
        // it holds the live object.
        const QMNotePreviewPtr found = Notes()->GetPreviewObject(c.spread, c.x, c.y);
        EXPECT_EQ(found, c.note >= 0 ? NoteOf(c.note)->cp_Preview() : nullptr)
            << c.spread << ": " << c.x << ", " << c.y;
    }
    // A note added later is drawn and found on top.
    const QMNotePtr top =
        Read(QStringLiteral("<Note id=\"5\" SpreadIdx=\"1\" left=\"90\" top=\"90\" right=\"300\" "
                            "bottom=\"300\"/>"));
    // Added without becoming current, so its place on top comes from the order of adding alone.
    // Its box from 90 to 300 covers (120, 120), which found note 0 before.
    Notes()->AddData(top, false);
    EXPECT_EQ(Notes()->GetPreviewObject(1, 120, 120), top->cp_Preview());
}

// A new box never lands on a note of its spread: it goes beside the boxes in
// its way, on the next row when the row is full, from the surface's top left
// when nothing is free below; a full surface keeps the place asked for.
TEST_F(QMNotesTest, ANewBoxIsPlacedWhereItCoversNoNote)
{
    struct Case
    {
        const char* what;
        int32_t spread;
        QRectF wanted;
        QSizeF surface;
        QPointF expected;
    };
    // On surfaces of the spreads' own sizes, where the boxes stand at their points.
    const QSizeF page(612, 792);
    const QSizeF pair(1224, 792);
    // A box in the lower right corner of spread 2.
    Notes()->AddData(Read(QStringLiteral("<Note id=\"7\" SpreadIdx=\"2\" left=\"1140\" top=\"710\" "
                                         "right=\"1224\" bottom=\"792\"/>")),
                     false);
    // The places fit steps of the box's own size plus 10. A width of 70 at x 100 goes to 180,
    // still on both notes, and then to 260. A width of 390 at x 200 would go to 600 and leave the
    // 612 wide page, so the row moves from 240 by 80 to 320 and x returns to 200. Touching is
    // allowed: 120 + 80 = 200 is exactly the right edge of note 2.
    const std::vector<Case> cases{
        {"a free place", 1, {300, 100, 70, 70}, page, {300, 100}},
        {"a spread without notes", 0, {100, 100, 70, 70}, page, {100, 100}},
        {"beside two boxes in its way", 1, {100, 100, 70, 70}, page, {260, 100}},
        {"the other spread's box", 2, {120, 120, 70, 70}, pair, {200, 120}},
        {"the next row when the row is full", 1, {200, 240, 390, 70}, page, {200, 320}},
        {"from the top left when nothing below is free", 2, {1150, 720, 70, 70}, pair, {10, 10}},
        {"a full surface", 1, {100, 100, 600, 780}, page, {100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only a place is worked out, and no note is added, so the cases don't get in each other's
        // way.
        const QPointF place = Notes()->FreePlace(c.spread, c.wanted, c.surface.width(), c.surface.height());
        EXPECT_EQ(place, c.expected);
    }
    // The notes' own boxes keep the surface they were drawn on.
    EXPECT_EQ(NoteOf(0)->cp_Preview()->cp_ALeft(), 100);
}

TEST_F(QMNotesTest, DisplayPreferencesAreTheUsersAndAreSavedAtOnce)
{
    EXPECT_TRUE(Notes()->ShowNotes());
    EXPECT_TRUE(Notes()->GetNoteShadows());
    EXPECT_EQ(Notes()->GetNoteOpacity(), 100);
    // The percent counts only while the option is on.
    NotePreferences::Set(QMPrefs::kNoteOpacityPercent.Key(), Variant(30));
    EXPECT_EQ(Notes()->GetNoteOpacity(), 100);

    // A current note is needed for the hiding to have something to deselect.
    Notes()->SelectNoteByID(0, QMNotes::SelectedNote);
    Forget();
    Notes()->SetShowNotes(false);
    EXPECT_FALSE(Notes()->HasCurrent()) << "hiding the notes deselects";
    Notes()->SetNoteOpacity(40);
    Notes()->SetNoteShadows(false);
    EXPECT_TRUE(PreviewChanged());
    EXPECT_FALSE(Notes()->ShowNotes());
    // SetNoteOpacity() stores the percent and also switches the option on; otherwise the answer
    // would still be 100, as it was with the 30 written directly above.
    EXPECT_EQ(Notes()->GetNoteOpacity(), 40);
    EXPECT_FALSE(Notes()->GetNoteShadows());
    // The list is exact: the deselection that comes with hiding the notes sends no message of its
    // own.
    EXPECT_EQ(session->messages,
              (QStringList{"Toggle showing notes", "Set note opacity.", "Toggle showing note shadows"}));

    // They are in the user preference file already.
    QFile file(VizuModule_Preferences::GetUserPrefsFile()->NativePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString saved = QString::fromUtf8(file.readAll());
    for (const char* line : {"QM1.2.2_ShowNotes=False", "QM1.9.0_NoteOpacity=True",
                             "QM1.9.0_NoteOpacityPercent=40", "QM1.9.0_NoteShadows=False"})
        EXPECT_TRUE(saved.contains(QString::fromLatin1(line))) << line;
}

TEST_F(QMNotesTest, TheDrawingPassDrawsTheSpreadsBoxesInTheirStates)
{
    const auto draw = [this](int32_t spread, double zoom) {
        QImage surface(700, 500, QImage::Format_ARGB32);
        // A new QImage has undefined pixels, so without this fill the checks for white would read
        // chance values.
        surface.fill(Qt::white);
        Graphics g(surface);
        Notes()->DrawPreviews(&g, spread, 612 * zoom, 792 * zoom, 20, 10);
        return surface;
    };
    // Shadows are off so that the pixels checked below hold plain box, border and disc colours.
    NotePreferences::Set(QMPrefs::kNoteShadows.Key(), Variant(false));
    Notes()->SelectNoteByID(0, QMNotes::SelectedNote);
    Notes()->SelectHoverByID(1, QMNotes::HoverDelete, false);
    QImage drawn = draw(1, 0.5);
    // Positions follow the zoom from (20, 10), sizes stay: A at (70, 60), B over it at (95, 85).
    EXPECT_EQ(drawn.pixelColor(150, 70), QColor(255, 0, 0));
    // This point lies in both boxes, as A spans 70 to 170 by 60 to 160 and B 95 to 195 by 85 to
    // 185; blue shows that B was drawn later. The red point at y 70 is above B's top edge.
    EXPECT_EQ(drawn.pixelColor(150, 150), QColor(0, 0, 255));
    EXPECT_EQ(drawn.pixelColor(120, 60), QColor(115, 0, 0)) << "A's selected border";
    EXPECT_EQ(drawn.pixelColor(93, 81), QColor(102, 102, 102)) << "B's delete disc";
    EXPECT_EQ(drawn.pixelColor(30, 30), QColor(Qt::white)) << "spread 2's note is not drawn";
    // After the pass each box carries the collection's state for its own note: A is selected and
    // not hovered, B the other way round, and the type that doesn't apply reads as none.
    const QMNotePreviewPtr a = NoteOf(0)->cp_Preview();
    EXPECT_TRUE(a->cp_Selected());
    EXPECT_EQ(a->cp_SelectedType(), QMNotes::SelectedNote);
    EXPECT_FALSE(a->cp_Hover());
    EXPECT_EQ(a->cp_HoverType(), QMNotes::HoverNone);
    EXPECT_EQ(a->cp_NoteID(), 0);
    EXPECT_EQ(NoteOf(1)->cp_Preview()->cp_HoverType(), QMNotes::HoverDelete);
    EXPECT_EQ(NoteOf(1)->cp_Preview()->cp_SelectedType(), QMNotes::SelectedNone);

    // A selected note of no selected type, and a hovered note of no hover
    // type, are logged and left out at each drawing; the others are drawn.
    Notes()->SelectNoteByID(0, QMNotes::SelectedNone);
    Notes()->SelectHoverByID(1, QMNotes::HoverNone, false);
    // Started after the two selecting calls, so that the list below holds only what the drawing
    // logs.
    VizuModule_Log::TestCapture log;
    for (int pass = 0; pass < 2; ++pass) {
        drawn = draw(1, 0.5);
        EXPECT_EQ(drawn.pixelColor(150, 70), QColor(Qt::white));
        EXPECT_EQ(drawn.pixelColor(150, 150), QColor(Qt::white));
    }
    // Within a pass the errors follow the drawing order, note 0 before note 1, and the second pass
    // repeats both.
    EXPECT_EQ(log.Messages(e_Level::Error),
              (QStringList{"QMNotes.DrawPreviews : Selected type is none, when note is selected!",
                           "QMNotes.DrawPreviews : Hover type is none, when note is being hovered over!",
                           "QMNotes.DrawPreviews : Selected type is none, when note is selected!",
                           "QMNotes.DrawPreviews : Hover type is none, when note is being hovered over!"}));
    drawn = draw(2, 1);
    EXPECT_EQ(drawn.pixelColor(150, 150), QColor(0, 255, 0));

    // While notes are not shown nothing is drawn.
    Notes()->SetShowNotes(false);
    drawn = draw(2, 1);
    EXPECT_EQ(drawn.pixelColor(150, 150), QColor(Qt::white));
}
