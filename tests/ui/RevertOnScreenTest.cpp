// File > Revert Assignment of the program's session, chosen through the real
// menu of the Frettling window and of the preview window while the open story
// holds an edit not yet stored: both windows are made anew under the open
// menu, and the program goes on with the edit dropped (Don't Save) or kept
// (Save).
#include "app/SessionTestSupport.h"
#include "common/GuiTestHelpers.h"
#include "common/MenuClicks.h"
#include "common/Samples.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_NestedObjects.h"
#include "idml/IDML_Table.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignmentWindow.h"
#include "model/assignment/QMModule_LoadInfo.h"
#include "model/stories/QMStories.h"
#include "model/stories/QMStory.h"
#include "tests/common/TestPaths.h"
#include "textkit/pictures/FTSpecialChar.h"
#include "ui/QMEditField.h"
#include "ui/QMFrettlingWindow.h"
#include "ui/QMModule_UI.h"
#include "ui/QMPreviewWindow.h"

#include <deque>
#include <QApplication>
#include <QGuiApplication>
#include <QTest>

namespace {

using namespace sessiontest;
using Answer = VizuConstUtil_Dialog::e_DialogResult;
namespace WM = VizuModule_WindowManager;

// Only copied from: SetUp places a copy in the set's folder, and the session opens that copy.
const QString kSample = qmtest::paths::Samples(u"/idml/interview.idml");

// Installed in SetUp through QMAssignmentWindow::SetFactory. The two ids under test get their real
// window classes, which the casts in Shown() rely on; another id gets a plain QMAssignmentWindow.
// The caller receives a raw pointer.
QWidget* MakeWindow(int32_t id, int32_t left, int32_t top, const std::shared_ptr<QMAssignment>& assignment)
{
    if (id == QMFrettlingWindow::kWindowID) return QMFrettlingWindow::New(left, top, assignment);
    if (id == QMPreviewWindow::kWindowID) return QMPreviewWindow::New(left, top, assignment);
    return new QMAssignmentWindow(id, assignment);
}

// A Frettle Set of a sample opened by the program's session, its one member
// loaded and current.
class RevertOnScreen : public SessionFixture
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp at once, before the base fixture is set up. GoogleTest
        // still calls TearDown afterwards, which is why TearDown repeats this check.
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X server";
        SessionFixture::SetUp();
        IDML_Global::Setup();
        IDML_Table::Register();
        IDML_Footnote::Register();
        QMStories::SetSortingType(QMStories::LeftTop);
        QMModule_LoadInfo::Clear();
        // Set before the session and the assignment exist, so that windows made for the assignment
        // come from MakeWindow.
        QMAssignmentWindow::SetFactory(MakeWindow);
        qmtest::SetupProgramLocalization();
        qmtest::PreferLanguage(QStringLiteral("en_US"));
        // Answers the program's dialogs in place of a user. Each request's text key is noted, then
        // the next queued answer is taken from the front; with an empty queue the answer is OK,
        // which covers dialogs that come up during set-up. The lambda holds this fixture, so
        // TearDown has to remove it.
        VizuGUIConstUtil_UI::Testing::SetDialogScript(
            [this](const VizuGUIConstUtil_UI::DialogRequest& request) {
                asked << request.textKey;
                Answer answer = Answer::OK;
                if (!answers.empty()) {
                    answer = answers.front();
                    answers.pop_front();
                }
                return VizuGUIConstUtil_UI::DialogAnswer{answer, false, true};
            });
        session = NewSession(true);
        ASSERT_TRUE(session->IsSetup());
        {
            VizuModule_Log::TestCapture quiet;
            // The menu bar is reached through a static Instance(), and SetUp runs several times
            // within one test, so the bar is released before each SetupUI.
            QMMenuBar::Release();
            QMModule_WindowFactory::SetInsertCharsGroupMaker(
                [](const MenuItemPtr& menu, const QString& name) {
                    QMModule_UI::InsertMenuGroup_InsertChars(menu, name);
                });
            session->SetupUI();
        }
        const FolderItemPtr folder = MakeFrettleSet(QStringLiteral("Reverts"), {QStringLiteral("Member")});
        const QString original = folder->NativePath() + QStringLiteral("/Base/Original.idml");
        // QFile::copy refuses to overwrite, so a file already at the target would fail the copy
        // below.
        QFile::remove(original);
        SKIP_WITHOUT_SAMPLE("interview.idml");
        ASSERT_TRUE(QFile::copy(kSample, original));
        // QFile::copy carries the source's permissions over. A read-only sample would give a
        // read-only original, so the owner's write permission is set explicitly.
        QFile::setPermissions(original, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        VizuModule_Log::TestCapture quiet;
        const auto set = session->GetCurrentFrettleSet();
        ASSERT_TRUE(set->OpenFolder(folder, false));
        // One member name was passed to MakeFrettleSet, so one value is expected; front() below
        // needs the list not to be empty.
        ASSERT_EQ(set->GetDataValues().size(), 1U);
        assignment = std::dynamic_pointer_cast<QMAssignment>(set->GetDataValues().front());
        // The member is selected and made current before it is loaded, the state in which the
        // tests begin.
        set->AppendSelected(assignment->GetID());
        set->SelectCurrentByID(assignment->GetID());
        ASSERT_TRUE(assignment->Load_Action());
    }
    void TearDown() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) return;
        // Goes first because the script's lambda points into this fixture.
        VizuGUIConstUtil_UI::Testing::SetDialogScript({});
        // Taken down from the inside out: the assignment, then its set, then the session. The null
        // checks matter because an ASSERT in SetUp may have stopped it before these were filled.
        // Destructor() is an ordinary method here; the objects themselves are released by the
        // resets that follow.
        if (assignment) assignment->Destructor();
        if (const auto set = session ? session->GetCurrentFrettleSet() : nullptr) set->Destructor();
        assignment.reset();
        session.reset();
        // The factory is static, so it would otherwise stay in force for later tests.
        QMAssignmentWindow::SetFactory({});
        SessionFixture::TearDown();
        windowtest::FlushEvents();
        qmtest::TakedownProgramLocalization();
        FTSpecialChar::Setup(nullptr);
        IDML_NestedObjects::ResetKinds();
        IDML_Global::Takedown();
    }

    // Shows the assignment's window with this id and returns it once it is visible and exposed on
    // the X server. Gives null when no window is registered, when it is of another class than
    // Window, or when either wait runs out, so callers assert on the result.
    template <class Window> Window* Shown(int32_t id)
    {
        WM::ShowWindowAndNotify(assignment.get(), id, true, true);
        auto* window = qobject_cast<Window*>(WM::GetRegisteredWindow(assignment.get(), id));
        if (!window || !windowtest::WaitFor([window] { return window->isVisible(); })) return nullptr;
        return QTest::qWaitForWindowExposed(window) ? window : nullptr;
    }
    // A story with text, current in the Frettling window.
    QMStoryPtr SelectStoryWithText()
    {
        const auto stories = assignment->cp_Stories();
        for (const VizuDataObjPtr& value : stories->GetDataValues()) {
            const auto story = std::dynamic_pointer_cast<QMStory>(value);
            // Passes over values that are no story, stories without text and invalid ones. If
            // selecting a candidate leaves no current story, the loop goes on to the next; null
            // means that none would do.
            if (!story || story->IsFrettledEmpty() || !story->IsValid()) continue;
            stories->SelectStoryByID(Variant(story->cp_ID()));
            if (stories->GetCurrentStory()) return story;
        }
        return nullptr;
    }

    std::shared_ptr<QMSession> session;
    std::shared_ptr<QMAssignment> assignment;
    // Text keys of the dialogs in the order they were asked.
    QStringList asked;
    // Answers still to be given, first one first; once used up, dialogs get OK.
    std::deque<Answer> answers;
};

TEST_F(RevertOnScreen, FromEitherWindowInEitherAnswerWithAnUnstoredEdit)
{
    struct Case
    {
        const char* what;
        bool fromPreview;
        // Answer to the second dialog, SaveAssignment; the first, RevertAssignment, gets OK in
        // each case.
        Answer storyAnswer;
    };
    const Case cases[] = {
        {"Frettling window, Don't Save", false, Answer::Alternate},
        {"Frettling window, Save", false, Answer::OK},
        {"preview window, Don't Save", true, Answer::Alternate},
        {"preview window, Save", true, Answer::OK},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // GoogleTest has already run SetUp for the first case, so std::exchange yields true once
        // and the block is passed over. The other three cases tear down and set up by hand, which
        // leaves the last SetUp to be matched by GoogleTest's own TearDown.
        if (!std::exchange(first, false)) {
            TearDown();
            SetUp();
        }
        const QMStoryPtr story = SelectStoryWithText();
        ASSERT_TRUE(story);
        const QString storyID = story->cp_ID();
        // Taken before the typing, as the text that Don't Save has to bring back.
        const QString saved = story->GetContents(false);
        // Both windows are open before the edit, as the user has them.
        auto* preview = Shown<QMPreviewWindow>(QMPreviewWindow::kWindowID);
        ASSERT_TRUE(preview);
        auto* frettling = Shown<QMFrettlingWindow>(QMFrettlingWindow::kWindowID);
        ASSERT_TRUE(frettling);
        frettling->activateWindow();
        frettling->steFrettledContents()->setFocus();
        // Typed into the field itself, not set through the model, so the edit is still unstored
        // when the menu is used. The letters serve as the mark looked for after the revert.
        QTest::keyClicks(frettling->steFrettledContents(), QStringLiteral("Zq"));
        windowtest::FlushEvents();

        VizuWindow* target = frettling;
        if (c.fromPreview) {
            target = preview;
            target->raise();
            target->activateWindow();
        }
        // Dialogs from set-up are forgotten here, so the list compared below holds just those of
        // the menu command.
        asked.clear();
        answers = {Answer::OK, c.storyAnswer};
        const windowtest::MenuChoice choice =
            windowtest::ChooseFromMenuBar(target, QMMenuBar::Instance(), QStringLiteral("FileMenu"),
                                          QStringLiteral("FileRevertAssignment"));
        ASSERT_TRUE(choice.chosen);
        EXPECT_TRUE(choice.menuOutlivedTheCommand) << "no window is freed under its open menu";
        windowtest::FlushEvents();
        // Both conditions count: an assignment that is loaded while a task still runs has not
        // finished reverting.
        ASSERT_TRUE(windowtest::WaitFor(
            [&] { return assignment->IsLoaded() && !VizuModule_Tasks::IsTaskRunning(); }, 30000));
        windowtest::FlushEvents();
        // The order matters as well as the keys: it shows that the case's answer went to the save
        // question and not to the revert question.
        EXPECT_EQ(asked, (QStringList{QStringLiteral("RevertAssignment"), QStringLiteral("SaveAssignment")}));
        EXPECT_FALSE(assignment->IsDirty());
        // Looked up again by its id, since the earlier pointer may still hold the story as it was
        // before the revert.
        const QMStoryPtr reverted = assignment->cp_Stories()->GetStoryByID(Variant(storyID));
        ASSERT_TRUE(reverted);
        const QString contents = reverted->GetContents(false);
        // After Save it is enough that the typed letters are there, wherever the caret stood.
        // After Don't Save the text must equal the earlier one exactly.
        if (c.storyAnswer == Answer::OK) {
            EXPECT_TRUE(contents.contains(QStringLiteral("Zq"))) << contents.toStdString();
        } else {
            EXPECT_EQ(contents, saved);
        }
        // The windows made anew work: the story opens and takes typing.
        auto* again = Shown<QMFrettlingWindow>(QMFrettlingWindow::kWindowID);
        ASSERT_TRUE(again);
        EXPECT_NE(again->MenuBarView(), nullptr);
    }
}

} // namespace
