// The preview window of the program's session: the current assignment of
// the session's Frettle Set, a sample loaded, notified through the session.
// Its title carries the session's spread title, and its menu update runs the
// session's first, so undo and redo follow the assignment's history.

#include "app/SessionTestSupport.h"
#include "common/PointerSweeps.h"
#include "common/RunningTask.h"
#include "common/Samples.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_NestedObjects.h"
#include "idml/IDML_Table.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuMenuBarView.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignmentWindow.h"
#include "model/assignment/QMModule_LoadInfo.h"
#include "model/notes/QMAction_Note_Add.h"
#include "model/notes/QMActions.h"
#include "model/notes/QMNote.h"
#include "model/spreads/QMSpreads.h"
#include "model/stories/QMStories.h"
#include "PreviewSamplePackage.h"
#include "tests/common/GuiTestHelpers.h"
#include "ui/QMFrettlingWindow.h"
#include "ui/QMPreviewWindow.h"

#include <QProgressBar>
#include <QTest>

namespace {

class PreviewInSession : public sessiontest::SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        IDML_Global::Setup();
        IDML_Table::Register();
        IDML_Footnote::Register();
        QMModule_LoadInfo::Clear();
        QMStories::SetSortingType(QMStories::LeftTop);
        VizuModule_WindowManager::Setup();
        QMAssignmentWindow::SetFactory([](int32_t id, int32_t left, int32_t top,
                                          const std::shared_ptr<QMAssignment>& assignment) -> QWidget* {
            if (id == QMPreviewWindow::kWindowID) return QMPreviewWindow::New(left, top, assignment);
            if (id == QMFrettlingWindow::kWindowID) return QMFrettlingWindow::New(left, top, assignment);
            return new QMAssignmentWindow(id, assignment);
        });
        session = NewSession();
        member = AddMember(session);
        const FolderItemPtr folder = MakeFolder(QStringLiteral("Member"));
        SKIP_WITHOUT_SAMPLE("interview.idml");
        ASSERT_TRUE(previewtest::WriteSampleFolder(folder->NativePath()));
        {
            VizuModule_Log::TestCapture quiet;
            ASSERT_TRUE(member->OpenAssignmentFolder(folder, nullptr, true));
            ASSERT_TRUE(member->Load_Action());
        }
        window = qobject_cast<QMPreviewWindow*>(
            VizuModule_WindowManager::GetRegisteredWindow(member.get(), QMPreviewWindow::kWindowID));
        ASSERT_NE(window, nullptr);
        VizuModule_WindowManager::ShowWindowAndNotify(member.get(), QMPreviewWindow::kWindowID, true, false);
        session->NotifyAllListeners(QStringLiteral("Show"));
    }
    void TearDown() override
    {
        if (member) member->Destructor();
        QMAssignmentWindow::SetFactory({});
        VizuModule_WindowManager::Takedown();
        IDML_NestedObjects::ResetKinds();
        IDML_Global::Takedown();
        QMModule_LoadInfo::Clear();
        SessionFixture::TearDown();
    }
    bool Enabled(const char* name) const
    {
        return window->MenuBar()
            ->Child(QStringLiteral("EditMenu"))
            ->Child(QString::fromLatin1(name))
            ->Enabled();
    }

    QMFrettlingWindow* Frettling() const
    {
        return qobject_cast<QMFrettlingWindow*>(
            VizuModule_WindowManager::GetRegisteredWindow(member.get(), QMFrettlingWindow::kWindowID));
    }
    // The preview on the screen with its story outlines drawn, and the
    // Frettling window beside it; nil when either is missing.
    QMFrettlingWindow* FrettlingBesideOutlines()
    {
        VizuModule_Preferences::SetUserPref(QStringLiteral("QM1.9.0_ShowStoryOverlays"), false, false,
                                            Variant(true));
        window->move(0, 0);
        return QTest::qWaitForWindowExposed(window) ? Frettling() : nullptr;
    }
    std::shared_ptr<QMSession> session;
    std::shared_ptr<QMAssignment> member;
    QMPreviewWindow* window = nullptr;
};

// A press selects before the Frettling window shows or hides: shown while no
// story is current yet, its update would hide it again, and the selection
// would show it once more.
TEST_F(PreviewInSession, APressChangesTheFrettlingWindowsVisibilityAtMostOnce)
{
    QMFrettlingWindow* frettling = FrettlingBesideOutlines();
    ASSERT_NE(frettling, nullptr);
    int64_t now = 0;
    window->cnvPreview()->SetClock([&now] { return now += 10000; });
    const QPoint story = pointersweeps::PointOver(window->cnvPreview(), true);
    const QPoint empty = pointersweeps::PointOver(window->cnvPreview(), false);
    ASSERT_NE(story, QPoint(-1, -1)) << "the sample shows no story outline";
    ASSERT_NE(empty, QPoint(-1, -1));
    ASSERT_FALSE(member->cp_Stories()->HasCurrent());

    struct Step
    {
        const char* name;
        // The user closed the window before the press.
        bool closed;
        bool onStory;
        QStringList events;
    };
    const Step steps[] = {
        {"a story, none current, the window closed", true, true, {"show"}},
        {"empty page", false, false, {"hide"}},
        {"a story after empty page", false, true, {"show"}},
        {"empty page, the window closed", true, false, {}},
        {"a story after that", false, true, {"show"}},
    };
    for (const Step& step : steps) {
        if (step.closed)
            VizuModule_WindowManager::ShowWindowAndNotify(member.get(), QMFrettlingWindow::kWindowID, false,
                                                          true);
        pointersweeps::VisibilityEvents seen(frettling);
        const QPoint at = step.onStory ? story : empty;
        QTest::mouseClick(window->cnvPreview(), Qt::LeftButton, {}, at);
        windowtest::FlushEvents();
        EXPECT_EQ(seen.events, step.events) << step.name;
        EXPECT_EQ(member->cp_Stories()->HasCurrent(), step.onStory) << step.name;
        EXPECT_EQ(frettling->isVisible(), step.onStory) << step.name;
        EXPECT_TRUE(VizuModule_WindowManager::IsWindowShowing(member.get(), QMFrettlingWindow::kWindowID))
            << step.name;
    }
}

// After a press on empty page the window manager layer still has the window
// as showing: a pointer move over an outline then notified the assignment,
// and each notification showed the window and hid it again at once.
TEST_F(PreviewInSession, PointerSweepsNeverFlashTheFrettlingWindow)
{
    QMFrettlingWindow* frettling = FrettlingBesideOutlines();
    ASSERT_NE(frettling, nullptr);
    pointersweeps::ExpectEachStepChangesTheWindowAtMostOnce(window->cnvPreview(), frettling, member.get(),
                                                            *member->cp_Stories());
}

// A task's notifications find the window as the last press left it: busy
// while a story is current, and never up for a moment without one.
TEST_F(PreviewInSession, ATasksNotificationsLeaveTheFrettlingWindowAsThePressLeftIt)
{
    QMFrettlingWindow* frettling = FrettlingBesideOutlines();
    ASSERT_NE(frettling, nullptr);
    QMPreviewCanvas* canvas = window->cnvPreview();
    int64_t now = 0;
    canvas->SetClock([&now] { return now += 10000; });
    for (const bool onStory : {true, false}) {
        SCOPED_TRACE(onStory ? "a story pressed" : "empty page pressed");
        QTest::mouseClick(canvas, Qt::LeftButton, {}, pointersweeps::PointOver(canvas, onStory));
        windowtest::FlushEvents();
        ASSERT_EQ(frettling->isVisible(), onStory);
        pointersweeps::VisibilityEvents seen(frettling);
        VizuModule_Tasks::SetCurrentTask(std::make_shared<qmtest::RunningTask>());
        member->NotifyAllListeners(QStringLiteral("Running Task"));
        windowtest::FlushEvents();
        EXPECT_EQ(frettling->isVisible(), onStory);
        EXPECT_EQ(frettling->prbBusy()->isVisible(), onStory);
        VizuModule_Tasks::SetCurrentTask(nullptr);
        member->NotifyAllListeners(QStringLiteral("Finished Task"));
        windowtest::FlushEvents();
        EXPECT_EQ(frettling->isVisible(), onStory);
        EXPECT_TRUE(seen.events.isEmpty()) << seen.events.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(PreviewInSession, TheTitleCarriesTheSessionsSpreadTitle)
{
    ASSERT_TRUE(window->isVisible());
    const QString spread = member->cp_Spreads()->GetCurrentSpreadTitle();
    ASSERT_FALSE(spread.isEmpty());
    EXPECT_EQ(window->windowTitle().remove(QStringLiteral("[*]")),
              QStringLiteral("Preview Window - ") + session->GetCurrentAssignmentSpreadTitle());
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("(") + spread + QStringLiteral(")")));
}

TEST_F(PreviewInSession, UndoAndRedoFollowTheAssignmentsHistory)
{
    window->MenuBarView()->Update();
    EXPECT_FALSE(Enabled("EditUndo"));
    EXPECT_FALSE(Enabled("EditRedo"));
    const QMNotePtr note = QMNote::New(member->cp_Spreads()->GetCurrentIdx(), member->cp_Spreads());
    member->cp_Actions()->Add(std::make_shared<QMAction_Note_Add>(note, nullptr));
    window->MenuBarView()->Update();
    EXPECT_TRUE(Enabled("EditUndo"));
    EXPECT_FALSE(Enabled("EditRedo"));
    window->_EditUndo_Action();
    window->MenuBarView()->Update();
    EXPECT_FALSE(Enabled("EditUndo"));
    EXPECT_TRUE(Enabled("EditRedo"));
    EXPECT_FALSE(window->MenuBar()
                     ->Child(QStringLiteral("EditMenu"))
                     ->Child(QStringLiteral("EditSep_Prefs"))
                     ->Visible());
}

} // namespace
