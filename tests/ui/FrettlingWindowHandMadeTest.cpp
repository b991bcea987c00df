// The Frettling window on a hand-made package: a story of two paragraph
// styles with a footnote, and a locked story. Its first update, the style
// copied from the original pane and pasted into the edited one, the lock and
// the locked story's place in the navigation, and the locked story on screen.

#include "EditFieldTestSupport.h"
#include "library/core/VizuInterfaces.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuButton.h"
#include "model/assignment/QMAssignment.h"
#include "model/assignment/QMAssignmentWindow.h"
#include "model/styles/QMCombStyles.h"
#include "tests/common/GuiTestHelpers.h"
#include "tests/common/RunningTask.h"
#include "tests/common/TextFit.h"
#include "textkit/pictures/FTSpecialChar.h"
#include "ui/QMFrettlingWindow.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTest>

namespace {

using editfieldtest::EditFieldFixture;
using editfieldtest::FieldPreferences;
using e_DialogResult = VizuConstUtil_Dialog::e_DialogResult;

// Factory for the assignment's windows. The Frettling id gets the real window at the asked place;
// any other id gets a plain QMAssignmentWindow, for which left and top are not used.
QWidget* MakeWindow(int32_t id, int32_t left, int32_t top, const std::shared_ptr<QMAssignment>& assignment)
{
    if (id == QMFrettlingWindow::kWindowID) return QMFrettlingWindow::New(left, top, assignment);
    return new QMAssignmentWindow(id, assignment);
}

// The small package with "u1" made of a heading and a body paragraph with a
// footnote, and "u2" locked.
std::vector<qmtest::PackageEntry> HandMadeEntries()
{
    using namespace storiestest;
    // The shared small package is the base. Entries are matched by their path in the package, and
    // those that match neither name below pass through as they are.
    std::vector<qmtest::PackageEntry> entries = assignmenttest::PackageEntries();
    for (qmtest::PackageEntry& entry : entries) {
        // The Br element ends the first paragraph, so the story reads "A heading", a paragraph
        // break, then the body. The body is built of three pieces, with the footnote between two
        // runs of text, and is given no style name of its own, unlike the heading.
        if (entry.name == QLatin1String("Stories/Story_u1.xml"))
            entry.bytes = storytest::StoryFile(Paragraph(Content(QStringLiteral("A heading")) +
                                                             QStringLiteral("\t\t\t\t<Br/>\n"),
                                                         QStringLiteral("Heading")) +
                                                   Paragraph(Content(QStringLiteral("Body text")) +
                                                             FootnoteXml(QStringLiteral("The note")) +
                                                             Content(QStringLiteral(" and more."))),
                                               QStringLiteral("u1"))
                              .toUtf8();
        // The lock is spliced into the story's opening tag by a byte replace. That relies on the
        // tag being spelled exactly so: with no match the entry would stay unchanged and u2 would
        // load unlocked.
        if (entry.name == QLatin1String("Stories/Story_u2.xml"))
            entry.bytes.replace("<Story Self=\"u2\"", "<Story Self=\"u2\" QuillmateLocked=\"true\"");
    }
    return entries;
}

// Puts the hand-made package into the base fixture's assignment. After set-up the window is
// visible, u1 is current and the session's recorded messages are empty, which the tests below
// count on.
class HandMadeFrettlingWindow : public EditFieldFixture
{
protected:
    void SetUp() override
    {
        // Has to be in place before Load_Action below: the window fetched from the window manager
        // afterwards is a QMFrettlingWindow only if MakeWindow made it.
        QMAssignmentWindow::SetFactory(MakeWindow);
        EditFieldFixture::SetUp();
        // A fatal failure or a skip in the base's set-up ends only that function, so it is asked
        // for here before its members are used.
        if (HasFatalFailure() || IsSkipped()) return;
        host.reset();
        VizuModule_Log::TestCapture quiet;
        // The same assignment object is closed and then opened again on the new folder, so
        // pointers to it stay valid for the base fixture.
        ASSERT_TRUE(assignment->Close(true));
        const QString made = qmtest::MakeTempFolder(QStringLiteral("handmade"));
        QDir(made).mkpath(QStringLiteral("Previews"));
        ASSERT_TRUE(qmtest::WritePackage(made + QStringLiteral("/Original.idml"), HandMadeEntries()));
        ASSERT_TRUE(assignment->OpenAssignmentFolder(FolderItem::FromPath(made), nullptr, true));
        ASSERT_TRUE(assignment->Load_Action());
        window = qobject_cast<QMFrettlingWindow*>(
            VizuModule_WindowManager::GetRegisteredWindow(assignment.get(), QMFrettlingWindow::kWindowID));
        ASSERT_NE(window, nullptr);
        Select(QStringLiteral("u1"));
        VizuModule_WindowManager::ShowWindowAndNotify(assignment.get(), QMFrettlingWindow::kWindowID, true,
                                                      false);
        Notify(QStringLiteral("Set Frettling window to be showing."));
        ASSERT_TRUE(window->isVisible());
        // Showing the window and selecting the story may have left messages. They are dropped so
        // that a test sees those of its own command, and can expect none at all after a refused
        // one.
        session->messages.clear();
    }
    void TearDown() override
    {
        // The test of a refused toggle leaves its running task set. It is cleared before the base
        // fixture takes down the assignment.
        VizuModule_Tasks::SetCurrentTask(nullptr);
        EditFieldFixture::TearDown();
        // The factory is static and would otherwise go on making this fixture's windows for tests
        // that run later.
        QMAssignmentWindow::SetFactory({});
    }

    // Delivers a message to the assignment's listeners at once, then clears the change flags, so
    // that the next message reports new changes only. The flags are cleared after the loop because
    // each listener may still read them.
    void Notify(const QString& message)
    {
        // A copy of the list, so that a listener attached or detached during a call does not
        // disturb the loop.
        const std::vector<VizuListenerObj*> listeners = assignment->GetListeners();
        for (VizuListenerObj* listener : listeners)
            listener->Notify(message);
        assignment->SetChanged(VizuSubjectObj::kChangedAll, false);
        QApplication::processEvents();
    }
    // Changes the selection in the model and then tells the listeners, so the panes have been told
    // of the story with this id when the call returns.
    void Select(const QString& id)
    {
        Stories()->SelectStoryByID(Variant(id));
        Notify(QStringLiteral("Selected Story"));
    }
    QMEditField* Frettled() const { return window->steFrettledContents(); }
    QMEditField* Original() const { return window->steOriginalContents(); }
    // The combined style of the character after the caret at the place.
    static int32_t StyleAt(QMEditField* field, int32_t paragraph, int32_t offset)
    {
        // Reading the style moves the field's caret and so gives up its selection. A test has to
        // call this before it selects text, not between selecting and pasting.
        field->setInsertionPoint(paragraph, offset, true);
        return field->GetSelectedStyleID();
    }

    QMFrettlingWindow* window = nullptr;
};

TEST_F(HandMadeFrettlingWindow, BothPanesShowTheTwoStylesAndTheFootnoteInEditView)
{
    for (QMEditField* field : {Original(), Frettled()}) {
        SCOPED_TRACE(field->objectName().toStdString());
        EXPECT_EQ(field->getDoc()->getParagraphCount(), 2);
        // Offset 1 lies inside the first word of either paragraph. The test checks that the two
        // ids differ, not what they are.
        EXPECT_NE(StyleAt(field, 0, 1), StyleAt(field, 1, 1));
        // The footnote's marker stands for one character after "Body text".
        EXPECT_EQ(field->getDoc()->getText(), QStringLiteral("A heading\rBody text  and more."));
    }
    EXPECT_TRUE(Original()->ReadOnly);
    EXPECT_FALSE(Frettled()->isLocked());
    EXPECT_FALSE(window->bbnToggleLockStory()->Value());
}

// One display setting and the dialogs that pasting a style brings up under it.
struct PasteCase
{
    const char* name;
    bool styled;
    // Keys of the dialogs in the order they are asked; empty when the paste goes through without a
    // question.
    QStringList dialogs;
};

class HandMadeStylePaste : public HandMadeFrettlingWindow, public ::testing::WithParamInterface<PasteCase>
{
};

TEST_P(HandMadeStylePaste, TheHeadingsStyleCopiedFromTheOriginalIsPastedOntoTheBody)
{
    const PasteCase& c = GetParam();
    FieldPreferences::Set(QStringLiteral("QM1.2.2_ShowStyleDetails"), c.styled);
    // The preference alone tells the window nothing. The change is marked and announced so that
    // the panes have heard of the setting before styles are read from them.
    assignment->SetChanged(QMAssignment::kChangedAppearance, true);
    Notify(QStringLiteral("Toggle Style"));
    const int32_t heading = StyleAt(Original(), 0, 1);
    const int32_t body = StyleAt(Frettled(), 1, 1);
    // With equal styles the checks after the paste would hold even if nothing had been pasted.
    ASSERT_NE(heading, body);

    // Emitting the button's signal does not move the focus, so the pane is focused first and its
    // caret put into the heading. The copied style is the one at that caret.
    Original()->setFocus();
    Original()->setInsertionPoint(0, 1, true);
    emit window->bbnCopyStyle()->Action();
    EXPECT_EQ(assignment->cp_CombStyles()->GetCopiedStyleID(), heading);
    EXPECT_TRUE(session->messages.contains(QStringLiteral("Copied Style")));

    Frettled()->setFocus();
    // Selects offsets 0 to 4 of the second paragraph, the word "Body". Offset 1 checked below lies
    // inside it, while offset 6 lies in "text" and has to keep the body's style.
    Frettled()->selectSegment(1, 0, 1, 4);
    // Drops earlier questions, so that AskedKeys lists those of the paste alone. The answer is set
    // beforehand because the dialog is asked during the emit.
    asked.clear();
    answer = {e_DialogResult::OK, false, true};
    emit window->bbnPasteStyle()->Action();
    EXPECT_EQ(AskedKeys(), c.dialogs);
    EXPECT_TRUE(session->messages.contains(QStringLiteral("Pasted Style")));
    EXPECT_TRUE(Stories()->IsCurrentStoryDirty());
    // The paste's message has reached the session; here it is passed on to the assignment's
    // listeners before the styles are read again.
    Notify(QStringLiteral("Pasted Style"));
    EXPECT_EQ(StyleAt(Frettled(), 1, 1), heading);
    EXPECT_EQ(StyleAt(Frettled(), 1, 6), body) << "only the selection takes the style";
    EXPECT_EQ(StyleAt(Original(), 1, 1), body) << "the original keeps its styles";
}

// The case's name becomes part of the test's name, so it may hold letters, digits and underscores
// only.
INSTANTIATE_TEST_SUITE_P(
    Display, HandMadeStylePaste,
    ::testing::Values(PasteCase{"Styled", true, {}},
                      PasteCase{"NotStyled", false, {QStringLiteral("EditFieldNotStyled")}}),
    [](const ::testing::TestParamInfo<PasteCase>& info) { return std::string(info.param.name); });

TEST_F(HandMadeFrettlingWindow, ALockedStoryShowsGreyAndReadOnlyAndLeavesNavigationWhenHidden)
{
    Select(QStringLiteral("u2"));
    EXPECT_TRUE(Frettled()->isLocked());
    EXPECT_TRUE(window->bbnToggleLockStory()->Value());
    EXPECT_EQ(window->frettledTitlePicture().pixelColor(2, 2), QColor::fromRgb(0xA0A0A0));

    // With locked stories not shown, locking the story takes it out of the
    // walk through the stories.
    FieldPreferences::Set(QStringLiteral("QM1.9.0_ShowLockedStories"), false);
    // Goes eight steps forward and eight back from the current story, noting the id after each
    // step. The start is not noted, ids may repeat, and the current story is usually another one
    // afterwards.
    const auto walk = [this] {
        QStringList visited;
        for (const bool forward : {true, false})
            for (int step = 0; step < 8; ++step) {
                if (forward)
                    Stories()->SelectNextStory();
                else
                    Stories()->SelectPreviousStory();
                visited << Stories()->GetCurrentID().ToText();
            }
        return visited;
    };
    Select(QStringLiteral("u1"));
    const QStringList before = walk();
    ASSERT_TRUE(before.contains(QStringLiteral("u1")));
    // The lookahead rejects exactly "u1" and keeps any other id, so "u10" would stay in the list.
    const QStringList others = QStringList(before).filter(QRegularExpression(QStringLiteral("^(?!u1$)")));
    ASSERT_FALSE(others.isEmpty());
    // The walk has moved the current story, and the lock button acts on the current one.
    Select(QStringLiteral("u1"));
    emit window->bbnToggleLockStory()->Action();
    Notify(QStringLiteral("Set current story locked status to: True"));
    ASSERT_TRUE(Stories()->GetStoryByID(Variant(QStringLiteral("u1")))->IsLocked());
    // The second walk starts on another story. Started on u1, a step that did not move would put
    // u1 into the list and blur the result.
    Select(others.front());
    ASSERT_EQ(Stories()->GetCurrentID().ToText(), others.front());
    EXPECT_FALSE(walk().contains(QStringLiteral("u1")));
    // The preference outlives the window, so it is turned back on for the tests that follow.
    FieldPreferences::Set(QStringLiteral("QM1.9.0_ShowLockedStories"), true);
}

TEST_F(HandMadeFrettlingWindow, ToggleStyleIsRefusedWhileATaskRuns)
{
    // The refused command has to leave three things alone or behind: the preference as it was, no
    // message to the session, and one warning in the log.
    const bool before = FieldPreferences::Get(QStringLiteral("QM1.2.2_ShowStyleDetails"));
    VizuModule_Tasks::SetCurrentTask(std::make_shared<qmtest::RunningTask>());
    VizuModule_Log::TestCapture log;
    emit window->bbnToggleStyle()->Action();
    EXPECT_EQ(FieldPreferences::Get(QStringLiteral("QM1.2.2_ShowStyleDetails")), before);
    EXPECT_TRUE(session->messages.isEmpty());
    EXPECT_TRUE(log.Contains(
        VizuModule_Log::e_Level::Warning,
        QStringLiteral(
            "QMFrettlingWindow.HandleEvent_ToggleStyle : Task is running, ignore toggling style.")));
}

class HandMadeLockedOnScreen : public HandMadeFrettlingWindow, public ::testing::WithParamInterface<bool>
{
};

TEST_P(HandMadeLockedOnScreen, TheLockedStoryFitsItsTexts)
{
    SKIP_WITHOUT_X_SERVER();
    UseLanguage(GetParam());
    // The window from set-up was made before the language was chosen. A new one is made with the
    // texts of the chosen language and registered under the same id, and the fixture's helpers
    // reach it through the window member.
    VizuModule_WindowManager::UnregisterWindow(assignment.get(), QMFrettlingWindow::kWindowID);
    window = QMFrettlingWindow::New(15, 300, assignment);
    VizuModule_WindowManager::RegisterWindow(assignment.get(), QMFrettlingWindow::kWindowID, window);
    Select(QStringLiteral("u2"));
    ASSERT_TRUE(window->isVisible());
    ASSERT_TRUE(Frettled()->isLocked());
    // Comparing with an empty list, instead of checking for emptiness, makes a failure print the
    // texts that do not fit.
    EXPECT_EQ(qmtest::TextFitProblems(*window), QStringList());
    windowtest::SaveWindowScreenshot(*window, QStringLiteral("frettling_window_locked_") +
                                                  (GetParam() ? QStringLiteral("de") : QStringLiteral("en")));
}

INSTANTIATE_TEST_SUITE_P(Languages, HandMadeLockedOnScreen, ::testing::Bool(),
                         [](const auto& info) { return info.param ? std::string("de") : std::string("en"); });

} // namespace
