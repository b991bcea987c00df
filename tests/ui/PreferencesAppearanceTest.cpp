// The Appearance page on an open assignment: each control's change codes in
// their order and its message, the stories it offers and their order, master
// spreads among the spreads, the notes' opacity, and what a running task
// leaves alone.

#include "common/RunningTask.h"
#include "framework/Graphics.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_Table.h"
#include "model/notes/QMNotes.h"
#include "model/spreads/QMSpreads.h"
#include "PreferencesTestSupport.h"
// The model tests' package of stories and spreads; their printers of texts
// repeat those of the session's support, so they come in under another name.
#define PrintTo PrintTo_ModelTests
#include "tests/model/AssignmentTestSupport.h"
#undef PrintTo

using namespace prefstest;

namespace {

// An assignment that records the change codes set on it and the messages it sends.
class RecordingAssignment : public QMAssignment
{
public:
    void SetChanged(const Variant& code, bool changed) override
    {
        // Only codes being set are kept. A call that clears a code goes on to the base class
        // unrecorded, so the lists the tests compare hold the changes raised, not those taken
        // back.
        if (changed) codes.push_back(code.ToInt32());
        QMAssignment::SetChanged(code, changed);
    }
    void NotifyAllListeners(const QString& message) override
    {
        // Recorded before it is passed on, so a message that a listener sends in answer comes
        // after this one in the list.
        messages << message;
        QMAssignment::NotifyAllListeners(message);
    }
    std::vector<int32_t> codes;
    QStringList messages;
};

// The window is shown first and the assignment is opened behind it, from a folder written to disk
// here, so the page meets the assignment through the session's notification. The assignment is a
// recorder, and it is emptied at the end of SetUp so that a test sees only what its own clicks
// cause.
class PreferencesAppearance : public PreferencesFixture
{
protected:
    void SetUp() override
    {
        PreferencesFixture::SetUp();
        IDML_Global::Setup();
        IDML_Table::Register();
        IDML_Footnote::Register();
        // The sort type is static and outlives a test. It is put to LeftTop here and again in
        // TearDown, because the sorting test changes it and the expected orders start from
        // LeftTop.
        QMStories::SetSortingType(QMStories::LeftTop);
        ASSERT_TRUE(Shown());
        ASSERT_TRUE(
            session->GetCurrentFrettleSet()->OpenFolder(MakeFrettleSet(QStringLiteral("Letters")), false));
        const QString folder = Path(QStringLiteral("sets/Letters.qmts/Assignments/One"));
        // Makes the assignment folder and its Previews subfolder in one call, before the notes and
        // the package are written into it.
        QDir().mkpath(folder + QStringLiteral("/Previews"));
        // One red note on the first spread of pages.
        sessiontest::WriteText(
            folder + QStringLiteral("/Notes.xml"),
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Notes>\n"
                           "\t<Note id=\"0\" SpreadIdx=\"1\" left=\"20\" top=\"30\" right=\"220\" "
                           "bottom=\"130\" Red=\"255\" Green=\"0\" Blue=\"0\">Check</Note>\n</Notes>\n"));
        ASSERT_TRUE(qmtest::WritePackage(folder + QStringLiteral("/Original.idml"),
                                         assignmenttest::PackageEntries()));
        // Made in two steps: the object first, then Constructor with the session. The fixture
        // keeps the derived type so that the tests can read the recordings.
        assignment = std::make_shared<RecordingAssignment>();
        assignment->Constructor(session);
        {
            // The block limits the log capture to opening and loading; what is logged after it is
            // no longer captured.
            VizuModule_Log::TestCapture quiet;
            ASSERT_TRUE(assignment->OpenAssignmentFolder(FolderItem::FromPath(folder), nullptr, true));
            ASSERT_TRUE(assignment->Load_Action());
        }
        // The asserts that follow check that the session's current assignment is this very object.
        // With any other one the clicks would go past the recorder, and the tests that expect no
        // codes would pass for the wrong reason.
        session->GetCurrentFrettleSet()->AddData(assignment, true);
        ASSERT_TRUE(session->HasCurrentAssignment());
        ASSERT_EQ(session->GetCurrentAssignment(), assignment);
        ASSERT_TRUE(assignment->IsOpen());
        session->NotifyAllListeners(QStringLiteral("Loaded"));
        // Comes last, so that codes and messages from loading do not count as the first click's.
        Forget();
    }
    void TearDown() override
    {
        QMStories::SetSortingType(QMStories::LeftTop);
        // The base fixture is taken down before the registrations that SetUp made on top of it are
        // undone.
        PreferencesFixture::TearDown();
        IDML_NestedObjects::ResetKinds();
        IDML_Global::Takedown();
    }
    void Forget()
    {
        assignment->codes.clear();
        assignment->messages.clear();
    }
    // The stories the navigation offers.
    size_t Offered() const { return assignment->cp_Stories()->GetNextIndexMap().size(); }
    QStringList Order() const
    {
        // The filter keeps the relative order and drops other ids. Its anchors demand a full
        // match: of u1, u10, u3 only u1 and u3 remain. The sort tests thus do not depend on which
        // further stories are offered.
        QStringList ids = storiestest::StoryIDs(*assignment->cp_Stories());
        return ids.filter(QRegularExpression(QStringLiteral("^u[123]$")));
    }

    std::shared_ptr<RecordingAssignment> assignment;
};

// One click and all it may cause: the codes are compared as a list, so an extra code, a missing
// one or another order fails.
struct ControlCase
{
    const char* control;
    std::function<void(QMPreferencesWindow&)> act;
    std::vector<int32_t> codes;
    const char* message;
};

TEST_F(PreferencesAppearance, EachControlSetsItsCodesInOrderAndSendsItsMessage)
{
    using W = QMPreferencesWindow;
    // The master and pasteboard boxes set 3, 8 and 9 on top of the 0, 6 and 7 that the two Ignore
    // boxes set. The style box is the one whose codes do not rise: 2, 1, 0.
    const std::vector<ControlCase> cases = {
        {"master",
         [](W& w) { Click(w.cbxAppearance_ShowMasterStories()); },
         {0, 3, 6, 7, 8, 9},
         "Set Show Master Stories"},
        {"pasteboard",
         [](W& w) { Click(w.cbxAppearance_ShowPasteboardStories()); },
         {0, 3, 6, 7, 8, 9},
         "Set Show Pasteboard Stories"},
        {"empty",
         [](W& w) { Click(w.cbxAppearance_IgnoreEmptyStories()); },
         {0, 6, 7},
         "Set Show Empty Stories"},
        {"locked",
         [](W& w) { Click(w.cbxAppearance_IgnoreLockedStories()); },
         {0, 6, 7},
         "Set Show Locked Stories"},
        {"overlays",
         [](W& w) { Click(w.cbxAppearance_ShowStoryOverlays()); },
         {3},
         "Set Show Story Overlays"},
        {"invisibles",
         [](W& w) { Click(w.cbxAppearance_ShowInvisibles()); },
         {0},
         "Set Show Invisibles Preferences"},
        {"tags", [](W& w) { Click(w.cbxAppearance_ShowTags()); }, {0}, "Set Show Style Tag Preferences"},
        {"wrap", [](W& w) { Click(w.cbxAppearance_WrapText()); }, {0}, "Set Text Wrap Preferences"},
        {"style", [](W& w) { Click(w.cbxAppearance_ShowStyle()); }, {2, 1, 0}, "Set Show Style Preferences"},
        {"shadows", [](W& w) { Click(w.cbxAppearance_NoteShadows()); }, {3}, "Set Show Notes Preferences"},
        {"notes", [](W& w) { Click(w.cbxAppearance_ShowNotes()); }, {3}, "Set Show Notes Preferences"},
    };
    // The window is shared by the cases and the boxes are not put back, so each case runs with the
    // earlier boxes already switched. Only the recordings are cleared in between.
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.control);
        Forget();
        c.act(*window);
        EXPECT_EQ(assignment->codes, c.codes);
        // Comparing with a list of one also proves that the click sent no second message.
        EXPECT_EQ(assignment->messages, QStringList{QString::fromLatin1(c.message)});
    }
    // The original text goes through the session only.
    Forget();
    sessiontest::RecordingListener listener(QStringLiteral("listener"));
    // Attached to the session, not to the assignment, and only now, so it hears nothing of the
    // clicks above.
    session->AttachListener(&listener);
    Click(window->cbxAppearance_ShowOriginalText());
    EXPECT_TRUE(assignment->codes.empty());
    EXPECT_EQ(listener.messages, QStringList{QStringLiteral("Set Show Original Text to: False")});
    // The listener is a local object, so it has to be detached before the test returns. The checks
    // before it are EXPECTs, which do not leave early and skip this line.
    session->DetachListener(&listener);
}

TEST_F(PreferencesAppearance, TheStoryFiltersChangeWhatTheNavigationOffersAndTheMasterSpreads)
{
    // Counts are compared with this start value, so the test does not depend on how many stories
    // the package offers by default.
    const size_t before = Offered();
    const auto spreads = assignment->cp_Spreads();
    // With the first spread selected there is nothing before it, so a previous spread that appears
    // after the click can only come from the master spreads.
    spreads->SelectFirstSpread();
    EXPECT_FALSE(spreads->CanSelectPreviousSpread());

    Click(window->cbxAppearance_ShowMasterStories());
    EXPECT_EQ(Offered(), before + 1) << "the master story";
    EXPECT_TRUE(spreads->CanSelectPreviousSpread()) << "the master spread before the first";
    Click(window->cbxAppearance_ShowPasteboardStories());
    EXPECT_EQ(Offered(), before + 2) << "and the pasteboard story";

    // Hiding stories forgets the history; showing more keeps it.
    const auto stories = assignment->cp_Stories();
    // Two selections are needed: the history has somewhere to go back to only once u2 has replaced
    // u1.
    stories->SelectStoryByID(Variant(QStringLiteral("u1")));
    stories->SelectStoryByID(Variant(QStringLiteral("u2")));
    ASSERT_TRUE(stories->CanGoBack());
    Click(window->cbxAppearance_ShowPasteboardStories());
    EXPECT_FALSE(stories->CanGoBack());
    // The second click on the pasteboard box took its story away again, while the master story
    // stays: from before + 2 to before + 1.
    EXPECT_EQ(Offered(), before + 1);
    // The history was just emptied, so it is built anew before the opposite direction is tried.
    stories->SelectStoryByID(Variant(QStringLiteral("u1")));
    stories->SelectStoryByID(Variant(QStringLiteral("u3")));
    Click(window->cbxAppearance_ShowPasteboardStories());
    EXPECT_TRUE(stories->CanGoBack());
}

TEST_F(PreferencesAppearance, ChoosingASortItemSortsTheStoriesAndTheItemInForceDoesNothing)
{
    // Under LeftTop u3 comes before u2; sorting by top first swaps just these two, which is how
    // the later check sees that the new order took effect.
    EXPECT_EQ(Order(), (QStringList{"u1", "u3", "u2"}));
    Choose(window->pomAppearance_SortStories(), QStringLiteral("Left, right, then top, bottom"));
    EXPECT_TRUE(assignment->messages.isEmpty());
    EXPECT_TRUE(assignment->codes.empty());

    Choose(window->pomAppearance_SortStories(), QStringLiteral("Top, bottom, then left, right"));
    EXPECT_EQ(Order(), (QStringList{"u1", "u2", "u3"}));
    EXPECT_EQ(assignment->messages, QStringList{QStringLiteral("Set Story Sort Type")});
    EXPECT_EQ(Pref(QStringLiteral("QM1.9.0_SortStories")).ToText(), QStringLiteral("TOP_LEFT"));
    EXPECT_EQ(window->pomAppearance_SortStories()->currentText(),
              QStringLiteral("Top, bottom, then left, right"));
    // The stored copy is read only after one more session notification, so the test does not claim
    // that the file is written at the click itself.
    session->NotifyAllListeners(QStringLiteral("Later"));
    EXPECT_EQ(StoredInFile(QStringLiteral("QM1.9.0_SortStories")), QStringLiteral("TOP_LEFT"));
}

// The notes of spread 1 drawn on white, as the preview draws them.
QImage DrawNotes(QMAssignment& assignment)
{
    QImage surface(700, 500, QImage::Format_ARGB32);
    // A new QImage has undefined pixels; without the fill, MiddleOfDrawing would take leftovers
    // for drawing.
    surface.fill(Qt::white);
    Graphics g(surface);
    assignment.cp_Notes()->DrawPreviews(&g, 1, 612, 792, 0, 0);
    return surface;
}

// The middle of what is not white.
QPoint MiddleOfDrawing(const QImage& image)
{
    // Starts as a null rectangle and grows by each pixel that is not white. Columns 20 to 219 give
    // a middle of 119. If nothing was drawn, the centre of the null rectangle is (0, 0), a null
    // point, which the caller asserts against.
    QRect drawn;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white)) drawn |= QRect(x, y, 1, 1);
    return drawn.center();
}

TEST_F(PreferencesAppearance, TheSliderSetsTheNotesOpacityOnlyWhileOpacityIsOn)
{
    Click(window->cbxAppearance_NoteShadows());
    const QImage opaque = DrawNotes(*assignment);
    const QPoint middle = MiddleOfDrawing(opaque);
    ASSERT_FALSE(middle.isNull());
    EXPECT_EQ(opaque.pixelColor(middle), QColor(255, 0, 0));

    Click(window->cbxAppearance_NoteOpacity());
    // Clears what the opacity box itself caused, so the single code 3 below belongs to the slider.
    Forget();
    window->sldAppearance_NoteOpacityPercent()->setValue(20);
    EXPECT_EQ(assignment->codes, std::vector<int32_t>{3});
    EXPECT_EQ(assignment->cp_Notes()->GetNoteOpacity(), 20);
    // Faint red: the white shows through most of it.
    const QColor faint = DrawNotes(*assignment).pixelColor(middle);
    EXPECT_EQ(faint.red(), 255);
    EXPECT_GT(faint.green(), 150);
    EXPECT_LT(faint.green(), 255);
    EXPECT_EQ(faint.blue(), faint.green());
    Click(window->cbxAppearance_NoteOpacity());
    EXPECT_EQ(DrawNotes(*assignment).pixelColor(middle), QColor(255, 0, 0));
    // With the box off the notes count as fully opaque, yet the slider's 20 stays in the
    // preference.
    EXPECT_EQ(assignment->cp_Notes()->GetNoteOpacity(), 100);
    EXPECT_EQ(Pref(QStringLiteral("QM1.9.0_NoteOpacityPercent")).ToInt32(), 20);
}

TEST_F(PreferencesAppearance, WhileATaskRunsNothingReachesTheAssignment)
{
    VizuModule_Tasks::SetCurrentTask(std::make_shared<qmtest::RunningTask>());
    // The boxes are checked after this notification, which gives the window the occasion to see
    // the task and disable them.
    session->NotifyAllListeners(QStringLiteral("Running Task"));
    const QStringList order = Order();
    for (QAbstractButton* box : std::initializer_list<QAbstractButton*>{
             window->cbxAppearance_ShowMasterStories(), window->cbxAppearance_IgnoreEmptyStories(),
             window->cbxAppearance_ShowStyle(), window->cbxAppearance_ShowNotes()}) {
        EXPECT_FALSE(box->isEnabled());
        // The click is sent although the box is disabled; the empty codes and the unchanged order
        // below show that it had no effect on the assignment.
        QTest::mouseClick(box, Qt::LeftButton);
    }
    EXPECT_TRUE(assignment->codes.empty());
    EXPECT_EQ(Order(), order);
    // The current task is static, so it must be cleared or later tests would find one still
    // running. It goes before the notification, so that the refresh already finds no task.
    VizuModule_Tasks::SetCurrentTask(nullptr);
    session->NotifyAllListeners(QStringLiteral("Finished Task"));
    EXPECT_TRUE(window->cbxAppearance_ShowMasterStories()->isEnabled());
}

} // namespace
