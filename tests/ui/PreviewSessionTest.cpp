// The preview window of the program's session: the current assignment of
// the session's Frettle Set, a sample loaded, notified through the session.
// Its title carries the session's spread title, and its menu update runs the
// session's first, so undo and redo follow the assignment's history.

#include "app/SessionTestSupport.h"
#include "common/Samples.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_NestedObjects.h"
#include "idml/IDML_Table.h"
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
#include "ui/QMPreviewWindow.h"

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

    std::shared_ptr<QMSession> session;
    std::shared_ptr<QMAssignment> member;
    QMPreviewWindow* window = nullptr;
};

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
