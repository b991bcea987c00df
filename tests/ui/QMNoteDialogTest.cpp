// The note dialog on a note's box: what each way through it leaves in the
// box, its two answers and the notifications; the Edit menu as it opens;
// Escape and a close request; the preview's edit turning the answers into
// one step of the assignment's history, the declined removal among them;
// and seeded random edits, undos and redos against a history of states.

#include "common/ShownText.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"
#include "library/ui/VizuMenuBarView.h"
#include "NoteDialogTestSupport.h"

#include <map>
#include <optional>
#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <tuple>

using namespace notedialogtest;
using VizuModule_Log::e_Level;

namespace {

using Act = std::function<void(QMNoteDialog*)>;

// Has the shape of Act, so it can stand in a case row or be handed to WhenShown as it is.
// ShowModal and EditNote block while the dialog is open, so a script has to end in this click or
// in Remove for them to return.
void ClickOK(QMNoteDialog* dialog)
{
    QTest::mouseClick(dialog->psbOK(), Qt::LeftButton);
}

// A press without a release is enough to bring up the picker. What the picker answers is whatever
// the test put in picked beforehand, so set that before the dialog opens.
void PressSwatch(QMNoteDialog* dialog)
{
    QTest::mousePress(dialog->cnvColor(), Qt::LeftButton, {}, QPoint(10, 10));
}

// Types at the end of the text, which opens all selected.
void TypeAtEnd(QMNoteDialog* dialog, const QString& text)
{
    // Ctrl+End drops the opening selection. Without it the first key typed would replace the whole
    // text instead of adding to it.
    QTest::keyClick(dialog->teaInput(), Qt::Key_End, Qt::ControlModifier);
    // One key event goes out per character, so a text of n characters makes n changes, and the
    // dialog sends a notification for each.
    QTest::keyClicks(dialog->teaInput(), text);
}

// Expected entries for session->sent. They are compared whole and in order, so a case lists one
// for each change, not one for each kind of change.
const Sent kText{QStringLiteral("Change Note Text"), true};
const Sent kColor{QStringLiteral("Change Note Color"), true};

using NoteDialogTest = NoteDialogFixture;

// Every row runs the same steps on note 0 with a new dialog, and the three outcomes are checked
// apart: what the box holds, what IsDeleted and IsModified answer, and which notifications went
// out.
TEST_F(NoteDialogTest, EachWayThroughTheDialogLeavesTheBoxAndItsAnswers)
{
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    // An empty picker is for rows that never press the swatch. The start text comes last and has a
    // default, so only a row that needs something other than "A" has to name it.
    struct Case
    {
        const char* name;
        std::function<QColor(const QColor&)> picker;
        Act act;
        bool deleted, modified;
        std::vector<Sent> sent;
        QString text;
        QColor background;
        QString start = QStringLiteral("A");
    };
    const std::vector<Case> cases{
        {"OK at once: filling the text area is no edit", {}, ClickOK, false, false, {}, "A", red},
        {"a character typed and deleted",
         {},
         [](QMNoteDialog* d) {
             // The text goes "A", "Ax", "A". It ends where it began, yet both changes are notified
             // and the dialog counts as modified: modified means that an edit took place, not that
             // the result differs.
             TypeAtEnd(d, "x");
             QTest::keyClick(d->teaInput(), Qt::Key_Backspace);
             ClickOK(d);
         },
         false,
         true,
         {kText, kText},
         "A",
         red},
        {"the picker accepted with the colour unchanged",
         [](const QColor& initial) { return initial; },
         [](QMNoteDialog* d) {
             // The same rule holds for the colour: accepting the picker is an edit even when it
             // hands back the colour it was given.
             PressSwatch(d);
             ClickOK(d);
         },
         false,
         true,
         {kColor},
         "A",
         red},
        {"the picker accepted with another colour",
         [blue](const QColor&) { return blue; },
         [](QMNoteDialog* d) {
             PressSwatch(d);
             ClickOK(d);
         },
         false,
         true,
         {kColor},
         "A",
         blue},
        {"the picker cancelled",
         [](const QColor&) { return QColor(); },
         [](QMNoteDialog* d) {
             // The picker returned an invalid QColor, which is how Qt's colour dialog reports a
             // cancel. The box keeps its red, nothing is sent and the dialog stays unmodified.
             PressSwatch(d);
             ClickOK(d);
         },
         false,
         false,
         {},
         "A",
         red},
        {"the text deleted: kept empty",
         {},
         [](QMNoteDialog* d) {
             // The whole text is selected on opening, so a single Delete empties it in one change.
             // The empty text is stored as it is, with no default put in its place.
             QTest::keyClick(d->teaInput(), Qt::Key_Delete);
             ClickOK(d);
         },
         false,
         true,
         {kText},
         "",
         red},
        {"line breaks typed are kept",
         {},
         [](QMNoteDialog* d) {
             // Three keys make three notifications, as the box passes through "A1", "A1\n" and
             // "A1\n2".
             TypeAtEnd(d, "1");
             QTest::keyClick(d->teaInput(), Qt::Key_Return);
             QTest::keyClicks(d->teaInput(), "2");
             ClickOK(d);
         },
         false,
         true,
         {kText, kText, kText},
         "A1\n2",
         red},
        {"CR line breaks and a non-breaking space stay as they came",
         {},
         [](QMNoteDialog* d) {
             // Qt's plain text area turns CR into its own line breaks and gives a non-breaking
             // space back as a plain one, so storing its toPlainText would alter characters nobody
             // touched. The break typed here is expected as "\r", like the one already in the
             // text, where the row above expects "\n".
             TypeAtEnd(d, "!");
             QTest::keyClick(d->teaInput(), Qt::Key_Return, Qt::ShiftModifier);
             ClickOK(d);
         },
         false,
         true,
         {kText, kText},
         QString::fromUtf8("x\u00A0y\rz!\r"),
         red,
         QString::fromUtf8("x\u00A0y\rz")},
        {"Remove without an edit",
         {},
         [](QMNoteDialog* d) { d->psbRemove()->click(); },
         true,
         false,
         {},
         "A",
         red},
        {"Escape and a close request do nothing; OK still closes",
         {},
         [](QMNoteDialog* d) {
             // Escape and close() would each end an ordinary QDialog. Here the dialog must survive
             // both, and the events are flushed first so that a close carried out late would also
             // be noticed by the visibility check.
             QTest::keyClick(d->teaInput(), Qt::Key_Escape);
             d->close();
             windowtest::FlushEvents();
             EXPECT_TRUE(d->isVisible());
             ClickOK(d);
         },
         false,
         false,
         {},
         "A",
         red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QMNotePreviewPtr box = Box(0);
        box->cp_Text(c.start);
        box->cp_Background(Color::FromRGB(255, 0, 0));
        // Cleared only after the box has been given its text and colour, so that nothing sent by
        // this preparation is counted for the case.
        session->sent.clear();
        picked = c.picker;
        QMNoteDialog dialog;
        // Must exist before ShowModal, which does not return until the script has closed the
        // dialog. Its shown count then proves that the dialog opened exactly once.
        const WhenShown script([&](QMNoteDialog* d) { c.act(d); });
        dialog.ShowModal(assignment, box, false);
        EXPECT_EQ(script.shown, 1);
        EXPECT_EQ(dialog.IsDeleted(), c.deleted);
        EXPECT_EQ(dialog.IsModified(), c.modified);
        EXPECT_EQ(session->sent, c.sent);
        EXPECT_EQ(box->cp_Text(), c.text);
        EXPECT_EQ(box->cp_Background().ToQColor(), c.background);
        EXPECT_FALSE(dialog.isVisible());
    }
    // The picker started from the box's colour and asked in the program's words.
    EXPECT_EQ(pickerPrompts, QStringList(3, QStringLiteral("Please choose a color:")));
}

TEST_F(NoteDialogTest, ALongTextWithLineBreaksIsStoredAsPasted)
{
    // Each repeat has 27 characters, three of them line breaks, which makes 13,500 characters and
    // 1,500 breaks. The blank line, the leading spaces and the tab would reveal any trimming.
    const QString text = QStringLiteral("first line\n\n  indented\ttab\n").repeated(500);
    QMNoteDialog dialog;
    const WhenShown script([&](QMNoteDialog* d) {
        // insertPlainText replaces the selection, so the old "A" is gone, and the whole block
        // arrives as one change: one notification, however long the text.
        d->teaInput()->insertPlainText(text);
        ClickOK(d);
    });
    dialog.ShowModal(assignment, Box(0), false);
    EXPECT_EQ(Box(0)->cp_Text(), text);
    EXPECT_EQ(session->sent, std::vector<Sent>{kText});
}

TEST_F(NoteDialogTest, AMissingBoxShowsNothingAndLogsOneError)
{
    VizuModule_Log::TestCapture log;
    QMNoteDialog dialog;
    // Expected never to run. If a dialog did appear, the script would close it and the count below
    // would fail, rather than leave the test waiting.
    const WhenShown script(ClickOK);
    dialog.ShowModal(assignment, nullptr, true);
    // Gives a dialog shown late the chance to appear before the count is checked.
    windowtest::FlushEvents();
    EXPECT_EQ(script.shown, 0);
    EXPECT_FALSE(dialog.IsDeleted());
    EXPECT_FALSE(dialog.IsModified());
    EXPECT_EQ(log.Messages(e_Level::Error), QStringList{"QMNoteDialog.ShowModal : Note Preview Is nil."});
    EXPECT_TRUE(session->sent.empty());
}

TEST_F(NoteDialogTest, OpensWithTheWholeTextSelectedAndTheEditMenuSetOnce)
{
    // History on both stacks: the dialog still offers neither Undo nor Redo.
    AddNote();
    // Two additions and one undo leave one step on each stack, so Undo and Redo would both be
    // available if the dialog looked at the assignment's history.
    AddNote();
    Actions()->Undo();
    Notes()->SelectNoteByID(0, QMNotes::SelectedNote);
    // isNew decides the caption of the Remove button. selection says whether Copy, Cut and Clear
    // are expected to be enabled, which follows from the text being empty or not.
    struct Case
    {
        const char* name;
        QString text;
        QString clipboard;
        bool isNew;
        bool selection;
    };
    const Case cases[] = {
        {"a text, the clipboard empty", QStringLiteral("Hello"), QString(), false, true},
        {"an empty text, text on the clipboard", QString(), QStringLiteral("clip"), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box(0)->cp_Text(c.text);
        if (c.clipboard.isEmpty())
            QApplication::clipboard()->clear();
        else
            QApplication::clipboard()->setText(c.clipboard);
        QMNoteDialog dialog;
        const WhenShown script([&](QMNoteDialog* d) {
            EXPECT_EQ(d->teaInput()->textCursor().selectedText(), c.text);
            EXPECT_EQ(d->focusWidget(), d->teaInput());
            EXPECT_EQ(qmtest::ShownCaption(d->psbRemove()->text()),
                      c.isNew ? QStringLiteral("Cancel") : QStringLiteral("Remove"));
            EXPECT_EQ(qmtest::ShownCaption(d->psbOK()->text()), QStringLiteral("OK"));
            EXPECT_EQ(d->labText()->text(), QStringLiteral("Note Text:"));
            EXPECT_EQ(d->labColor()->text(), QStringLiteral("Note Color:"));
            const MenuItemPtr edit = d->MenuBar()->Child(QStringLiteral("EditMenu"));
            ASSERT_TRUE(edit);
            // Each pair is visible, then enabled. Undo and Redo are shown but disabled, Paste
            // depends on the clipboard alone, and the preferences item is hidden together with its
            // separator.
            const std::map<QString, std::pair<bool, bool>> shownEnabled{
                {"EditUndo", {true, false}},         {"EditRedo", {true, false}},
                {"EditSep_Copy", {true, true}},      {"EditCopy", {true, c.selection}},
                {"EditCut", {true, c.selection}},    {"EditPaste", {true, !c.clipboard.isEmpty()}},
                {"EditClear", {true, c.selection}},  {"EditSep_Select", {true, true}},
                {"EditSelectAll", {true, true}},     {"EditSep_Prefs", {false, false}},
                {"EditPreferences", {false, false}},
            };
            for (const auto& [name, state] : shownEnabled) {
                SCOPED_TRACE(name.toStdString());
                const MenuItemPtr item = edit->Child(name);
                ASSERT_TRUE(item);
                EXPECT_EQ(item->Visible(), state.first);
                EXPECT_EQ(item->Enabled(), state.second);
                EXPECT_TRUE(item->AutoEnable());
            }
            // Not recomputed while open: typing leaves the menu as it was.
            QTest::keyClick(d->teaInput(), Qt::Key_End, Qt::ControlModifier);
            // In the "Hello" row Ctrl+End has just dropped the selection, so a menu worked out
            // afresh would disable Copy. It is still expected to be enabled, as it was on opening.
            EXPECT_EQ(edit->Child(QStringLiteral("EditCopy"))->Enabled(), c.selection);
            ClickOK(d);
        });
        dialog.ShowModal(assignment, Box(0), c.isNew);
        EXPECT_EQ(script.shown, 1);
        // Moving the cursor and dropping the selection change no text, so neither row counts as an
        // edit.
        EXPECT_FALSE(dialog.IsModified());
    }
    // The clipboard outlives the dialog and the test, so it is emptied for whatever runs next.
    QApplication::clipboard()->clear();
}

TEST_F(NoteDialogTest, TheMenuItemAccessorsFindTheProgramsItemsInTheirMenus)
{
    const QMNoteDialog dialog;
    // Name, item and the parent it should hang from. The parent need not be a top-level menu: the
    // clear item sits under the recent sets item, and the File menu's own parent is the menu bar.
    const std::tuple<const char*, MenuItemPtr, MenuItemPtr> found[] = {
        {"HelpAbout", dialog.HelpAbout(), dialog.HelpMenu()},
        {"ViewSep_Windows", dialog.ViewSep_Windows(), dialog.ViewMenu()},
        {"EditPreferences", dialog.EditPreferences(), dialog.EditMenu()},
        {"AssignmentsSepRemove", dialog.AssignmentsSepRemove(), dialog.AssignmentsMenu()},
        {"FileClearRecentFrettleSets", dialog.FileClearRecentFrettleSets(),
         dialog.FileOpenRecentFrettleSets()},
        {"FileMenu", dialog.FileMenu(), dialog.MenuBar()},
    };
    for (const auto& [name, item, menu] : found) {
        // Both pointers are checked before the lines below dereference them, and the name tells
        // which row failed.
        ASSERT_TRUE(item && menu) << name;
        EXPECT_EQ(item->Name(), QString::fromLatin1(name));
        EXPECT_EQ(item->Parent(), menu.get()) << name;
    }
}

TEST_F(NoteDialogTest, ChosenEditItemsWorkOnTheTextArea)
{
    Box(0)->cp_Text(QStringLiteral("Proof"));
    QApplication::clipboard()->clear();
    QMNoteDialog dialog;
    const WhenShown script([](QMNoteDialog* d) {
        auto* view = d->findChild<VizuMenuBarView*>();
        ASSERT_TRUE(view);
        // Goes through the QAction that the view made for the item, so the test covers the way
        // from a chosen menu entry to the text area, not just the editing itself.
        const auto choose = [&](const MenuItemPtr& item) {
            QAction* action = view->ActionFor(item.get());
            ASSERT_TRUE(action);
            // The dialog sets the menu once; the choices here stand for the user's.
            item->SetEnabled(true);
            // Brings the view's action up to date before it is triggered. The clipboard was empty
            // when the dialog opened, so Paste, for one, starts out disabled.
            view->Sync();
            action->trigger();
        };
        // Cut works on the opening selection and empties the text. Two pastes give "ProofProof",
        // Select All and Clear empty it again, and the last paste leaves "Proof". That this paste
        // still works shows that Clear does not touch the clipboard.
        choose(d->EditCut());
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Proof"));
        EXPECT_TRUE(d->teaInput()->toPlainText().isEmpty());
        choose(d->EditPaste());
        choose(d->EditPaste());
        choose(d->EditSelectAll());
        EXPECT_EQ(d->teaInput()->textCursor().selectedText(), QStringLiteral("ProofProof"));
        choose(d->EditClear());
        choose(d->EditPaste());
        ClickOK(d);
    });
    dialog.ShowModal(assignment, Box(0), false);
    EXPECT_EQ(Box(0)->cp_Text(), QStringLiteral("Proof"));
    // The final text equals the first one, but the changes on the way still count as edits.
    EXPECT_TRUE(dialog.IsModified());
    QApplication::clipboard()->clear();
}

// ---- The preview's edit -------------------------------------------------------------------

TEST_F(NoteDialogTest, ThePreviewsEditMakesOneStepOfEachOpening)
{
    // removeAnswer is the reply to the question that Remove asks, and asked is how often that
    // question came up. A new note is taken away without asking, so its rows expect 0.
    struct Case
    {
        const char* name;
        bool isNew;
        Act act;
        e_DialogResult removeAnswer;
        bool exists;
        QString text;
        size_t undos, redos;
        bool dirty;
        int code3; // -1: not looked at (the notes' own add and removal set it)
        size_t asked;
    };
    const auto typeOK = [](QMNoteDialog* d) {
        TypeAtEnd(d, "!");
        ClickOK(d);
    };
    const auto typeRemove = [](QMNoteDialog* d) {
        TypeAtEnd(d, "!");
        d->psbRemove()->click();
    };
    const Act remove = [](QMNoteDialog* d) { d->psbRemove()->click(); };
    using R = e_DialogResult;
    // A new note's adding is already one step. Cancel moves it to the redo side (0 undos, 1 redo),
    // OK at once leaves it alone (1, 0), and an edit kept with OK goes on top of it (2, 0). Typing
    // before a confirmed removal or a Cancel adds no step of its own.
    const std::vector<Case> cases{
        {"existing, OK at once", false, ClickOK, R::OK, true, "A", 0, 0, false, false, 0},
        {"existing, typed and OK", false, typeOK, R::OK, true, "A!", 1, 0, true, true, 0},
        {"existing, Remove confirmed", false, remove, R::OK, false, "", 1, 0, true, -1, 1},
        {"existing, Remove declined", false, remove, R::Cancel, true, "A", 0, 0, false, false, 1},
        {"existing, typed, Remove declined: the edits are one step", false, typeRemove, R::Cancel, true, "A!",
         1, 0, true, true, 1},
        {"new, Cancel: taken away again", true, remove, R::OK, false, "", 0, 1, true, -1, 0},
        {"new, typed, Cancel: taken away again", true, typeRemove, R::OK, false, "", 0, 1, true, -1, 0},
        {"new, OK at once", true, ClickOK, R::OK, true, "New Note", 1, 0, true, false, 0},
        {"new, typed and OK: two steps", true, typeOK, R::OK, true, "New Note!", 2, 0, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one test, so the fixture is rebuilt by hand. Otherwise the history, the
        // notes and the recorded questions of one row would add to the counts of the next.
        TearDown();
        SetUp();
        answer = DialogAnswer{c.removeAnswer, false, true};
        const int32_t id = c.isNew ? AddNote() : 0;
        Box(id)->cp_Text(c.isNew ? QStringLiteral("New Note") : QStringLiteral("A"));
        // Forgets the changes made by the preparation, so that an existing note opened and closed
        // with OK can be expected to leave the assignment clean.
        assignment->ClearChanges();
        const WhenShown script(c.act);
        QMNoteDialog::EditNote(assignment, Box(id), c.isNew);
        EXPECT_EQ(script.shown, 1);
        // An assertion rather than an expectation, because the text check that follows needs the
        // box to be there.
        ASSERT_EQ(Notes()->HasID(id), c.exists);
        if (c.exists) {
            EXPECT_EQ(Box(id)->cp_Text(), c.text);
        }
        EXPECT_EQ(Actions()->cp_UndoActions().size(), c.undos);
        EXPECT_EQ(Actions()->cp_RedoActions().size(), c.redos);
        EXPECT_EQ(assignment->IsDirty(), c.dirty);
        if (c.code3 >= 0) {
            EXPECT_EQ(assignment->HasChangedFor(3), c.code3 == 1);
        }
        EXPECT_EQ(asked.size(), c.asked);
        if (c.asked) {
            EXPECT_EQ(asked.front().textKey, QStringLiteral("RemoveNote"));
        }
    }
}

TEST_F(NoteDialogTest, UndoAndRedoWalkTheStepsOfTheEdit)
{
    // A new note typed in and kept: the first undo brings its default text back, the second removes it.
    const int32_t id = AddNote();
    // Read from the note rather than written out, so the test does not depend on the wording of
    // the default text.
    const QString initial = Box(id)->cp_Text();
    {
        const WhenShown script([](QMNoteDialog* d) {
            TypeAtEnd(d, "+");
            ClickOK(d);
        });
        QMNoteDialog::EditNote(assignment, Box(id), true);
    }
    EXPECT_EQ(Box(id)->cp_Text(), initial + "+");
    Actions()->Undo();
    EXPECT_EQ(Box(id)->cp_Text(), initial);
    Actions()->Undo();
    EXPECT_FALSE(Notes()->HasID(id));
    // Two redos mirror the two undos: the first adds the note again with its default text, the
    // second brings back the typed "+".
    Actions()->Redo();
    Actions()->Redo();
    ASSERT_TRUE(Notes()->HasID(id));
    EXPECT_EQ(Box(id)->cp_Text(), initial + "+");

    // A new note cancelled: Redo adds it again.
    const int32_t cancelled = AddNote();
    {
        // On a note opened as new this button acts as Cancel and undoes the adding, which is why a
        // redo can bring the note back.
        const WhenShown script([](QMNoteDialog* d) { d->psbRemove()->click(); });
        QMNoteDialog::EditNote(assignment, Box(cancelled), true);
    }
    EXPECT_FALSE(Notes()->HasID(cancelled));
    Actions()->Redo();
    EXPECT_TRUE(Notes()->HasID(cancelled));

    // An existing note's declined removal after an edit: Undo takes the edit back.
    Notes()->SelectNoteByID(0, QMNotes::SelectedNote);
    answer = DialogAnswer{e_DialogResult::Cancel, false, true};
    picked = [](const QColor&) { return QColor(0, 128, 0); };
    {
        // Colour and text are both changed before the removal is declined. They must end up in a
        // single step, so the one Undo below has to restore the old text and the old red together.
        const WhenShown script([](QMNoteDialog* d) {
            PressSwatch(d);
            TypeAtEnd(d, "?");
            d->psbRemove()->click();
        });
        QMNoteDialog::EditNote(assignment, Box(0), false);
    }
    EXPECT_EQ(Box(0)->cp_Text(), QStringLiteral("A?"));
    Actions()->Undo();
    EXPECT_EQ(Box(0)->cp_Text(), QStringLiteral("A"));
    EXPECT_EQ(Box(0)->cp_Background(), Color::FromRGB(255, 0, 0));
    Actions()->Redo();
    EXPECT_EQ(Box(0)->cp_Text(), QStringLiteral("A?"));
    EXPECT_EQ(Box(0)->cp_Background(), Color::FromRGB(0, 128, 0));
}

// Random openings of the dialog on random notes (typing, colours, OK,
// Remove confirmed or declined), undos and redos, against a history in which
// each step holds one note before and after it (nothing: not there): an undo
// puts the note back as it was before, a redo as after, each taking the note
// as it finds it for the way back. A note removed goes with the edits made in
// the dialog that removed it.
TEST_F(NoteDialogTest, RandomEditsUndosAndRedosFollowAHistory)
{
    using Value = std::optional<std::pair<QString, uint32_t>>;
    using State = std::map<int32_t, std::pair<QString, uint32_t>>;
    struct Step
    {
        int32_t id;
        Value before, after;
    };
    // Reads the real state of every note in the same form as the model, text and packed colour by
    // id, so the two can be compared with one equality.
    const auto current = [this] {
        State state;
        for (const Variant& key : Notes()->GetDataKeys()) {
            const QMNotePreviewPtr box = Box(key.ToInt32());
            state[key.ToInt32()] = {box->cp_Text(), box->cp_Background().Packed()};
        }
        return state;
    };
    // Turns a note that is not in the state into an empty Value, and put does the reverse by
    // erasing it. Additions and removals thus need no special case in the undo and redo branches.
    const auto valueOf = [](const State& state, int32_t id) {
        const auto found = state.find(id);
        return found == state.end() ? Value() : Value(found->second);
    };
    const auto put = [](State& state, int32_t id, const Value& value) {
        if (value)
            state[id] = *value;
        else
            state.erase(id);
    };
    // The seeds are fixed, so a failure repeats exactly, and the two traces name the seed and the
    // step where it happened.
    for (quint32 seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        TearDown();
        SetUp();
        // Three notes, none of them in the history.
        for (int i = 0; i < 2; ++i)
            Notes()->AddData(QMNote::New(1, Spreads()), true);
        QRandomGenerator random(seed);
        std::vector<Step> undo;
        std::vector<Step> redo;
        for (int step = 0; step < 30; ++step) {
            SCOPED_TRACE(step);
            State expected = current();
            // 0 is an undo, 1 a redo, 2 to 4 an opening of the dialog. A 0 or 1 that finds its
            // stack empty falls through to an opening as well.
            const int kind = random.bounded(5);
            // Each way takes the note as it finds it for the way back.
            if (kind == 0 && !undo.empty()) {
                // The note may no longer be as this step left it. Say "A" became "A5", then 7 was
                // typed and the note removed in one opening. Undoing the removal brings back
                // "A57", undoing the edit gives "A", and its redo must now lead to "A57", not to
                // "A5".
                undo.back().after = valueOf(expected, undo.back().id);
                Actions()->Undo();
                put(expected, undo.back().id, undo.back().before);
                ASSERT_EQ(current(), expected);
                redo.push_back(undo.back());
                undo.pop_back();
                continue;
            }
            if (kind == 1 && !redo.empty()) {
                // The mirror of the undo branch: the step's before value is taken from the note as
                // it stands now, ahead of the redo that changes it.
                redo.back().before = valueOf(expected, redo.back().id);
                Actions()->Redo();
                put(expected, redo.back().id, redo.back().after);
                ASSERT_EQ(current(), expected);
                undo.push_back(redo.back());
                redo.pop_back();
                continue;
            }
            // Confirmed removals can use up all the notes. There is then nothing to choose from,
            // and only an undo can bring a note back.
            if (expected.empty()) continue;
            auto chosen = expected.begin();
            std::advance(chosen, random.bounded(static_cast<int>(expected.size())));
            const int32_t id = chosen->first;
            Notes()->SelectNoteByID(id, QMNotes::SelectedNote);
            // Everything random is drawn before the dialog opens, since the script and the model
            // must both work from the same choices.
            const bool type = random.bounded(2) == 1;
            const bool recolour = random.bounded(3) == 0;
            const int ending = random.bounded(4); // 0-1 OK, 2 Remove confirmed, 3 Remove declined
            const QString typed = QString::number(random.bounded(100));
            const QColor colour(random.bounded(256), random.bounded(256), random.bounded(256));
            picked = [colour](const QColor&) { return colour; };
            // The answer matters only if Remove is pressed, so for the two OK endings it is set
            // but not used.
            answer = DialogAnswer{ending == 2 ? e_DialogResult::OK : e_DialogResult::Cancel, false, true};
            const WhenShown script([&](QMNoteDialog* d) {
                if (recolour) PressSwatch(d);
                if (type) TypeAtEnd(d, typed);
                if (ending >= 2)
                    d->psbRemove()->click();
                else
                    ClickOK(d);
            });
            QMNoteDialog::EditNote(assignment, Box(id), false);
            ASSERT_EQ(script.shown, 1);
            // The value ahead of this opening, copied before expected is changed below. The id was
            // picked from expected, so the entry exists.
            const Value before = expected[id];
            std::pair<QString, uint32_t> edited = *before;
            if (type) edited.first += typed;
            if (recolour) edited.second = Color::FromQRgb(colour.rgba()).Packed();
            if (ending == 2) {
                expected.erase(id);
                // The edits made in the removing dialog get no step of their own: before is the
                // edited value, so undoing the removal returns the note with them in it.
                undo.push_back({id, edited, std::nullopt});
            } else {
                expected[id] = edited;
                // An opening without typing or recolouring leaves no step. A recolouring counts
                // even if the random colour happens to equal the old one.
                if (type || recolour) undo.push_back({id, before, edited});
            }
            // A new step cuts off what could be redone. An opening that made no step must leave
            // the redo side as it was.
            if (ending == 2 || type || recolour) redo.clear();
            ASSERT_EQ(current(), expected);
            // Equal states alone would not reveal a superfluous step that changes nothing, so the
            // depth of the undo stack is compared too.
            ASSERT_EQ(Actions()->cp_UndoActions().size(), undo.size());
        }
    }
}

} // namespace
