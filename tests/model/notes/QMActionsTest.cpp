// The assignment's undo stacks with the note actions as the preview window
// records them: a table of sequences (what is held, what is current, what
// the stacks hold, what was asked), the remove question, selections brought
// back, blocked and failing steps, the Edit menu, and seeded random
// sequences of adds, removals, moves, undos and redos against a history.
#include "framework/Exceptions.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"
#include "model/base/QMPrefs.h"
#include "model/notes/QMAction_Note_Add.h"
#include "model/notes/QMAction_Note_Remove.h"
#include "model/notes/QMAction_Note_SetPreview.h"
#include "model/NotesTestSupport.h"

#include <functional>
#include <map>
#include <QRandomGenerator>
#include <tuple>
#include <vector>

using namespace notestest;
using VizuModule_Log::e_Level;

namespace {

// The commands are public because the test tables hold lambdas that take a QMActionsTest
// reference. A test body belongs to a derived class, and C++ does not let it reach protected
// members through a reference to the base.
class QMActionsTest : public NotesFixture
{
protected:
    void SetUp() override
    {
        NotesFixture::SetUp();
        Spreads()->SelectCurrentByID(QStringLiteral("ub0"));
        // Cleared last, so that the messages of selecting the first spread are not taken for those
        // of a test.
        session->messages.clear();
    }

public:
    // What the preview window does for each command.
    void Add(int32_t spread = 1) const
    {
        // Adding an action carries it out and, if it succeeds, records its reverse on the undo
        // stack. The note is therefore held as soon as this returns.
        Actions()->Add(std::make_shared<QMAction_Note_Add>(QMNote::New(spread, Spreads()), nullptr));
    }
    void Remove(int32_t id) const
    {
        // The remove action is given no note; it works on the current one, so the selection has to
        // come first.
        Notes()->SelectNoteByID(id, QMNotes::SelectedDelete);
        Actions()->Add(std::make_shared<QMAction_Note_Remove>(nullptr));
    }
    void Move(int32_t id, double x, double y) const
    {
        // The change is made here and only its reverse is recorded, hence AddUndo and not Add,
        // which would carry the action out. The box is cloned before it is moved: moving the
        // original would also move the one kept for the undo, and there would be nothing to go
        // back to.
        Notes()->SelectNoteByID(id, QMNotes::SelectedNote);
        const QMNotePreviewPtr before = Notes()->GetCurrentPreview();
        const auto moved = std::dynamic_pointer_cast<QMNotePreview>(before->Clone());
        moved->MoveTo(x, y);
        Notes()->SetCurrentPreview(moved);
        Actions()->AddUndo(std::make_shared<QMAction_Note_SetPreview>(before, nullptr));
    }
    void Undo() const { Actions()->Undo(); }
    void Redo() const { Actions()->Redo(); }

    std::vector<int32_t> IDs() const
    {
        // IDs come in the order the collection holds them, which the sequence table relies on: a
        // note brought back by an undo stands at the end.
        std::vector<int32_t> ids;
        for (const Variant& id : Notes()->GetDataKeys())
            ids.push_back(id.ToInt32());
        return ids;
    }
    QMNotePtr NoteOf(int32_t id) const { return std::dynamic_pointer_cast<QMNote>(Notes()->GetDataByID(id)); }
};

// An action of the test's own: refuses or raises as told.
class ScriptedAction : public QMActionObject
{
public:
    bool refuse = false;
    bool raise = false;
    int performed = 0;
    bool DoAction(const std::shared_ptr<QMAssignment>&, bool) override
    {
        // The attempt is counted before anything else, and raise wins over refuse when both are
        // set.
        ++performed;
        if (raise) throw OutOfBoundsException(QStringLiteral("scripted"));
        return !refuse;
    }
    QMActionObjectPtr GetUndoAction() override { return reverse; }
    void Setup(const std::shared_ptr<QMAssignment>&) override {}
    // Null unless a test sets it, which makes the action one that cannot be reversed.
    QMActionObjectPtr reverse;
};

// The menu bar's Edit menu as the program's menu model holds it.
MenuItemPtr MenuBarWithEditMenu()
{
    const MenuItemPtr bar = MenuItem::New(QStringLiteral("MenuBar"));
    const MenuItemPtr edit = MenuItem::New(QStringLiteral("EditMenu"));
    bar->Append(MenuItem::New(QStringLiteral("FileMenu")));
    bar->Append(edit);
    for (const char* name : {"EditUndo", "EditRedo", "EditCut"}) {
        const MenuItemPtr item = MenuItem::New(QString::fromLatin1(name));
        // Starts as false so that a later true can only come from UpdateMenuBar. EditCut is there
        // to show that other items keep their value.
        item->SetAutoEnable(false);
        edit->Append(item);
    }
    return bar;
}

} // namespace

TEST_F(QMActionsTest, SequencesOfNoteActions)
{
    using Steps = std::function<void(QMActionsTest&)>;
    struct Case
    {
        const char* label;
        Steps steps;
        // In held order, so {1, 0} and {0, 1} are different results.
        std::vector<int32_t> ids;
        // -1 stands for no current note.
        int32_t current;
        size_t undos, redos;
        // How many times the remove question was put during the steps.
        size_t asked;
    };
    const auto dialogAnswers = [](QMActionsTest& t, e_DialogResult result, bool tick) {
        // The answer stays in force for later questions until it is set again.
        t.answer = DialogAnswer{result, tick, true};
    };
    const std::vector<Case> cases{
        {"add, add, undo, add: the new add empties the redo stack",
         [](QMActionsTest& t) {
             // The first two notes get IDs 0 and 1, and the undo takes 1 away. The next add gets
             // 2, not the freed 1, so {0, 2} is held with two undos, and the redo of note 1 is
             // dropped.
             t.Add();
             t.Add();
             t.Undo();
             t.Add();
         },
         {0, 2},
         2,
         2,
         0,
         0},
        {"add, undo, redo: the note comes back with its ID and is current",
         [](QMActionsTest& t) {
             // Unlike a new add, a redo does not use up a fresh ID: the same note 0 returns.
             t.Add();
             t.Undo();
             t.Redo();
         },
         {0},
         0,
         1,
         0,
         0},
        {"undo and redo on empty stacks do nothing",
         [](QMActionsTest& t) {
             t.Undo();
             t.Redo();
         },
         {},
         -1,
         0,
         0,
         0},
        {"remove answered Remove, then undone and redone without asking again",
         [](QMActionsTest& t) {
             // Three undos are the two adds and the removal. The note is removed twice but asked
             // about once, as the redo repeats the step without the question.
             t.Add();
             t.Add();
             t.Remove(0);
             t.Undo();
             t.Redo();
         },
         {1},
         -1,
         3,
         0,
         1},
        {"a removal undone leaves the note current again",
         [](QMActionsTest& t) {
             // Note 0 is put back behind note 1, giving {1, 0}. The two adds remain to be undone
             // and the removal waits as the one redo.
             t.Add();
             t.Add();
             t.Remove(0);
             t.Undo();
         },
         {1, 0},
         0,
         2,
         1,
         1},
        {"remove answered Cancel: nothing recorded, the redo stack kept",
         [&](QMActionsTest& t) {
             // After two adds and an undo there is one step on each stack. The cancelled removal
             // must leave both, and also the selection Remove made, so note 0 is current.
             t.Add();
             t.Add();
             t.Undo();
             dialogAnswers(t, e_DialogResult::Cancel, false);
             t.Remove(0);
         },
         {0},
         0,
         1,
         1,
         1},
        {"remove answered Remove with never-show ticked: the next removal asks no more",
         [&](QMActionsTest& t) {
             t.Add();
             t.Add();
             dialogAnswers(t, e_DialogResult::OK, true);
             t.Remove(0);
             // The answer is switched to Cancel on purpose: if the second removal did ask, note 1
             // would stay and the count would be 2.
             dialogAnswers(t, e_DialogResult::Cancel, false);
             t.Remove(1);
         },
         {},
         -1,
         4,
         0,
         1},
        {"a cancelled question with never-show ticked is asked again",
         [&](QMActionsTest& t) {
             // The tick counts only together with Remove. The first question changes nothing, the
             // second is asked and accepted, leaving the add and one removal to undo.
             t.Add();
             dialogAnswers(t, e_DialogResult::Cancel, true);
             t.Remove(0);
             dialogAnswers(t, e_DialogResult::OK, false);
             t.Remove(0);
         },
         {},
         -1,
         2,
         0,
         2},
        {"removing with no note current records nothing",
         [](QMActionsTest& t) {
             t.Add();
             t.Notes()->SelectNothing();
             t.Actions()->Add(std::make_shared<QMAction_Note_Remove>(nullptr));
         },
         {0},
         -1,
         1,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // All cases share one assignment, so whatever a case can change is put back first.
        // Clearing the notes has to restart their IDs at 0, since the expected lists count from
        // there, and the preference must be reset because one case turns the question off.
        Notes()->Clear();
        Actions()->Clear();
        asked.clear();
        answer = DialogAnswer{e_DialogResult::OK, false, true};
        NotePreferences::Set(QMPrefs::kNeverShowRemoveNote.Key(), Variant(0));
        c.steps(*this);
        EXPECT_EQ(IDs(), c.ids);
        EXPECT_EQ(Notes()->GetCurrentID().ToInt32(), c.current);
        EXPECT_EQ(Actions()->cp_UndoActions().size(), c.undos);
        EXPECT_EQ(Actions()->cp_RedoActions().size(), c.redos);
        // The two queries must agree with the stack sizes, as the menu and the undo loop of the
        // random test depend on them.
        EXPECT_EQ(Actions()->CanUndo(), c.undos > 0);
        EXPECT_EQ(Actions()->CanRedo(), c.redos > 0);
        EXPECT_EQ(asked.size(), c.asked);
    }
}

TEST_F(QMActionsTest, TheRemoveQuestionNamesTheNote)
{
    Add();
    NoteOf(0)->cp_Preview()->cp_Text(QStringLiteral("Check the spelling of the headline"));
    Remove(0);
    ASSERT_EQ(asked.size(), 1u);
    const DialogRequest& request = asked.front();
    EXPECT_EQ(request.title, QStringLiteral("Are you sure you want to remove?"));
    // The note's text is cut after 20 characters, "Check the spelling o", and three dots follow.
    EXPECT_EQ(request.message,
              QStringLiteral(
                  "Are you sure you want to remove the following note: \n\"Check the spelling o...\" ?"));
    EXPECT_TRUE(request.explanation.isEmpty());
    EXPECT_TRUE(request.showOK);
    EXPECT_EQ(request.okCaption, QStringLiteral("Remove"));
    EXPECT_FALSE(request.showAlternate);
    EXPECT_TRUE(request.showCancel);
    EXPECT_EQ(request.cancelCaption, QStringLiteral("Cancel"));
    EXPECT_EQ(request.width, 500);
    EXPECT_TRUE(request.showCheckBox);

    // An answer remembered under the key is taken without asking.
    Add();
    NotePreferences::Set(QMPrefs::kNeverShowRemoveNote.Key(), Variant(1));
    // The second note has ID 1 although the collection was empty when it was added. The count of
    // questions stays at 1 and the note still goes.
    Remove(1);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(IDs().empty());
}

TEST_F(QMActionsTest, UndoShowsTheNotesSpreadFirst)
{
    Add(1);
    Spreads()->SelectCurrentByID(QStringLiteral("uc0"));
    // Emptied after the switch to another spread, so that what follows holds only the messages of
    // the undo.
    session->messages.clear();
    Undo();
    EXPECT_EQ(Spreads()->GetCurrentID().ToText(), QStringLiteral("ub0"));
    EXPECT_TRUE(IDs().empty());
    EXPECT_EQ(session->messages.filter(QStringLiteral("Set Spread")), QStringList{"Set Spread ub0"});
    // The spread must be shown before the note goes. indexOf gives -1 for an absent entry, so this
    // also fails when no "Removed Note" was sent.
    EXPECT_LT(session->messages.indexOf(QStringLiteral("Set Spread ub0")),
              session->messages.indexOf(QStringLiteral("Removed Note")));
    // The redo goes back to the spread the undo found.
    Spreads()->SelectCurrentByID(QStringLiteral("ud0"));
    Redo();
    EXPECT_EQ(Spreads()->GetCurrentID().ToText(), QStringLiteral("ub0"));
    EXPECT_EQ(IDs(), std::vector<int32_t>{0});
}

TEST_F(QMActionsTest, ABoxChangeIsUndoneOnItsNoteAndRedone)
{
    Add(2);
    Add(2);
    const double startLeft = NoteOf(0)->cp_Preview()->cp_ALeft();
    Move(0, 500, 300);
    // The other note is made current so that the undo has to find its own note again instead of
    // changing whichever is selected.
    Notes()->SelectNoteByID(1, QMNotes::SelectedNote);
    Undo();
    EXPECT_EQ(Notes()->GetCurrentID().ToInt32(), 0) << "the moved note is selected again";
    EXPECT_DOUBLE_EQ(NoteOf(0)->cp_Preview()->cp_ALeft(), startLeft);
    Redo();
    EXPECT_DOUBLE_EQ(NoteOf(0)->cp_Preview()->cp_ALeft(), 500);
    EXPECT_DOUBLE_EQ(NoteOf(0)->cp_Preview()->cp_ATop(), 300);
    EXPECT_TRUE(assignment->IsDirty());
}

TEST_F(QMActionsTest, AStepThatCannotBeDoneStaysOnItsStack)
{
    // The note the undo would remove is gone by another way: its selection
    // cannot be brought back, so the undo is blocked, each time.
    Add();
    Notes()->SelectNoteByID(0, QMNotes::SelectedNote);
    // Removes the note directly, past the action list, so the recorded undo now points to a note
    // that is no longer held.
    Notes()->RemoveCurrent();
    VizuModule_Log::TestCapture log;
    Undo();
    // The second call shows that a blocked step is neither dropped nor moved to the redo stack:
    // the same warning comes again.
    Undo();
    EXPECT_EQ(Actions()->cp_UndoActions().size(), 1u);
    EXPECT_FALSE(Actions()->CanRedo());
    EXPECT_EQ(log.Messages(e_Level::Warning), (QStringList{"QMActions.Undo : Blocked undo action.",
                                                           "QMActions.Undo : Blocked undo action."}));

    // An action that fails with an error stays in the history as well.
    Actions()->Clear();
    const auto failing = std::make_shared<ScriptedAction>();
    failing->raise = true;
    const auto refusing = std::make_shared<ScriptedAction>();
    refusing->refuse = true;
    // The action added last is undone first, so failing lies on top and refusing below it.
    Actions()->AddUndo(refusing);
    Actions()->AddUndo(failing);
    log.Clear();
    // The exception does not leave Undo; it is logged and the action stays on top.
    Undo();
    EXPECT_EQ(Actions()->cp_UndoActions().back(), failing);
    EXPECT_EQ(log.Messages(e_Level::Error).filter(QStringLiteral("QMActions.Undo ~ RunTimeException")).size(),
              1);
    // The same action now succeeds, so it leaves the undo stack and its reverse, which raises in
    // turn, becomes the one redo.
    failing->raise = false;
    const auto reverse = std::make_shared<ScriptedAction>();
    reverse->raise = true;
    failing->reverse = reverse;
    Undo();
    ASSERT_EQ(Actions()->cp_RedoActions().size(), 1u);
    Redo();
    EXPECT_EQ(Actions()->cp_RedoActions().back(), reverse) << "the failed redo is kept too";
    // With failing gone, refusing is on top. It returns false instead of raising, so the log gets
    // a warning and not an error.
    Undo();
    EXPECT_EQ(Actions()->cp_UndoActions().back(), refusing);
    EXPECT_TRUE(log.Contains(e_Level::Warning, QStringLiteral("QMActions.Undo : Blocked undo action.")));

    // An action refused when added leaves both stacks as they were; one
    // without a reverse is logged and not recorded.
    const size_t undos = Actions()->cp_UndoActions().size();
    const size_t redos = Actions()->cp_RedoActions().size();
    Actions()->Add(refusing);
    const auto noReverse = std::make_shared<ScriptedAction>();
    log.Clear();
    // The action itself succeeds, but its null reverse is turned away by AddUndo inside Add, as
    // the first logged message shows. The plain nullptr is stopped earlier, by Add's own check.
    Actions()->Add(noReverse);
    Actions()->Add(nullptr);
    EXPECT_EQ(Actions()->cp_UndoActions().size(), undos);
    EXPECT_EQ(Actions()->cp_RedoActions().size(), redos);
    EXPECT_EQ(log.Messages(e_Level::Error).filter(QStringLiteral("QMActions.Add ~ NilObjectException")),
              (QStringList{"QMActions.Add ~ NilObjectException [#0, QMActions.AddUndo : Action Is nil.].",
                           "QMActions.Add ~ NilObjectException [#0, QMActions.Add : Action Is nil.]."}));
    // Add catches and logs this error, whereas a direct AddUndo passes it on to the caller.
    EXPECT_THROW(Actions()->AddUndo(nullptr), NilObjectException);
}

TEST_F(QMActionsTest, TheEditMenuIsEnabledAsTheStacksSay)
{
    const MenuItemPtr bar = MenuBarWithEditMenu();
    const MenuItemPtr edit = bar->Child(QStringLiteral("EditMenu"));
    struct Step
    {
        const char* label;
        std::function<void(QMActionsTest&)> call;
        // Whether each item should be enabled after the step. The steps run on the same stacks one
        // after another, so each builds on those before it.
        bool undo, redo;
    };
    const std::vector<Step> steps{
        {"nothing done", [](QMActionsTest&) {}, false, false},
        {"an add", [](QMActionsTest& t) { t.Add(); }, true, false},
        {"undone", [](QMActionsTest& t) { t.Undo(); }, false, true},
        {"redone", [](QMActionsTest& t) { t.Redo(); }, true, false},
        {"another add, undone",
         [](QMActionsTest& t) {
             // The earlier add is still there to undo while this one waits to be redone, the one
             // step where both items are enabled.
             t.Add();
             t.Undo();
         },
         true, true},
        {"cleared", [](QMActionsTest& t) { t.Actions()->Clear(); }, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        step.call(*this);
        Actions()->UpdateMenuBar(bar);
        EXPECT_EQ(VizuGUIConstUtil_Menu::IsEnabled(edit, QStringLiteral("EditUndo")), step.undo);
        EXPECT_EQ(VizuGUIConstUtil_Menu::IsEnabled(edit, QStringLiteral("EditRedo")), step.redo);
        EXPECT_TRUE(edit->Child(QStringLiteral("EditUndo"))->AutoEnable());
        EXPECT_TRUE(edit->Child(QStringLiteral("EditRedo"))->AutoEnable());
        EXPECT_FALSE(edit->Child(QStringLiteral("EditCut"))->AutoEnable()) << "other items are left alone";
    }
    // A bar without an Edit menu is an error, just like no bar at all, and is not silently passed
    // over.
    EXPECT_THROW(Actions()->UpdateMenuBar(MenuItem::New(QStringLiteral("MenuBar"))), NilObjectException);
    EXPECT_THROW(Actions()->UpdateMenuBar(nullptr), NilObjectException);
}

// Random adds, removals, moves, undos and redos: after each step the notes
// are what the history says, an undo goes back one recorded state and a redo
// forward one; nothing falls off the bottom.
TEST_F(QMActionsTest, RandomSequencesFollowTheHistory)
{
    using State = std::map<int32_t, std::tuple<int32_t, double, double>>;
    // A map by ID leaves the held order out of the comparison, which is needed because an undone
    // removal puts its note at the end. Positions are compared exactly, so an undo must restore
    // the very same values.
    const auto state = [this] {
        State s;
        for (const int32_t id : IDs()) {
            const QMNotePtr note = NoteOf(id);
            s[id] = {note->cp_SpreadIdx(), note->cp_Preview()->cp_Left()->GetRel(),
                     note->cp_Preview()->cp_Top()->GetRel()};
        }
        return s;
    };
    // Fixed seeds let a failing sequence be run again, and the trace names the seed.
    for (const quint32 seed : {3u, 17u, 99u, 12345u}) {
        SCOPED_TRACE(seed);
        QRandomGenerator random(seed);
        Notes()->Clear();
        Actions()->Clear();
        // history holds the states along the current line of steps and at is the index of the
        // present one. Entry 0 is the empty start.
        std::vector<State> history{state()};
        size_t at = 0;
        int recorded = 0;
        for (int step = 0; step < 120; ++step) {
            const std::vector<int32_t> ids = IDs();
            const int kind = static_cast<int>(random.bounded(5));
            const auto record = [&] {
                // Called after the action. A new step discards what could have been redone: with
                // four states and at = 1, two are kept, the new one is added and at becomes 2.
                history.resize(at + 1);
                history.push_back(state());
                ++at;
                ++recorded;
            };
            // With no notes held the step is an add whatever kind was drawn, since a removal or
            // move needs a note to work on.
            if (kind == 0 || ids.empty()) {
                Add(static_cast<int32_t>(random.bounded(3)));
                record();
            } else if (kind == 1) {
                Remove(ids[random.bounded(static_cast<quint32>(ids.size()))]);
                record();
            } else if (kind == 2) {
                Move(ids[random.bounded(static_cast<quint32>(ids.size()))], random.bounded(600),
                     random.bounded(700));
                record();
            } else if (kind == 3) {
                Undo();
                if (at > 0) --at;
            } else {
                Redo();
                // At the newest state a redo must change nothing, so at stays.
                if (at + 1 < history.size()) ++at;
            }
            // Stops at the first difference, because every later step would be compared with the
            // wrong state.
            ASSERT_EQ(state(), history[at]) << "step " << step << " kind " << kind;
            ASSERT_EQ(Actions()->cp_UndoActions().size(), at);
            // The stacks split the history at the present state: five states with at = 2 mean two
            // undos and two redos.
            ASSERT_EQ(Actions()->cp_RedoActions().size(), history.size() - 1 - at);
        }
        // Everything undone gives the empty start.
        while (Actions()->CanUndo())
            Undo();
        EXPECT_TRUE(IDs().empty());
        // Three of the five kinds record a step, about 72 of 120, so more than 40 shows that the
        // run was not mostly undos and redos.
        EXPECT_GT(recorded, 40);
    }
}
