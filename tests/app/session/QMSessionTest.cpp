// The session's life: construction, take-down (twice), its listeners and
// whether it lets the program close.

#include "app/application/QMConstUtil_UI.h"
#include "app/SessionTestSupport.h"
#include "library/core/VizuModule_App.h"
#include "library/tasks/VizuTask.h"

using namespace sessiontest;

namespace {

using SessionLife = SessionFixture;

// Each turn makes a session, reads its state straight after New and takes it down again, once for
// the foreground mode and once for the windowless one; both must start out the same.
TEST_F(SessionLife, AFreshSessionIsSetUpWithNothingMarkedListedOrOpen)
{
    for (const bool foreground : {true, false}) {
        SCOPED_TRACE(foreground);
        const auto session = QMSession::New(foreground);
        // The session is made directly here, so it is put into the fixture's list by hand. The
        // ASSERT on the current set can leave the test before the take-down below, and the list
        // then still holds the session.
        sessions.push_back(session);
        EXPECT_TRUE(session->IsSetup());
        EXPECT_FALSE(session->Started());
        EXPECT_EQ(session->ToString(), QStringLiteral("Quillmate"));
        // A code answers true only once something has changed: 1000 is false here, and turns true
        // in the closing test after a member is marked dirty.
        for (const int code : {0, 1, 2, 1000})
            EXPECT_FALSE(session->HasChangedFor(code)) << code;
        EXPECT_TRUE(session->GetRecentFrettleSets().empty());
        // A set exists from the start, though it is closed and has no folder, so callers get an
        // object and not null until the session is taken down.
        const auto set = session->GetCurrentFrettleSet();
        ASSERT_TRUE(set);
        EXPECT_FALSE(set->IsOpen());
        EXPECT_EQ(set->GetFolder(), nullptr);
        EXPECT_EQ(set->cp_Session(), session);
        // The modules serve this session.
        EXPECT_EQ(VizuGUIConstUtil_UI::GetSession(), session);
        EXPECT_EQ(QMConstUtil_UI::GetSession(), session);
        EXPECT_TRUE(Lines(Level::Info).contains(QStringLiteral("QMSession.Constructor : Set up session.")));
        // The file of recent sets is neither read nor made.
        EXPECT_FALSE(QFile::exists(RecentFile()));
        // Take-down comes while the local pointer still holds the session. Clearing the list then
        // drops the fixture's reference, so that nothing of this turn is kept there when the next
        // mode is tried.
        session->Destructor();
        sessions.clear();
    }
}

// The same pointer is attached twice but must be held once. If it were held twice, one
// notification would arrive as two messages, and a single detach would leave an entry behind that
// still gets "Gone".
TEST_F(SessionLife, AnEmptyListenerListGrowsOnceAndShrinksOnce)
{
    const auto session = NewSession();
    RecordingListener window(QStringLiteral("window"));
    session->AttachListener(&window);
    session->AttachListener(&window);
    session->NotifyAllListeners(QStringLiteral("Hello"));
    EXPECT_EQ(window.messages, QStringList{"Hello"});
    session->DetachListener(&window);
    session->DetachListener(&window);
    session->NotifyAllListeners(QStringLiteral("Gone"));
    EXPECT_EQ(window.messages, QStringList{"Hello"});
    // The whole list is compared, so two attach calls give exactly one warning: the first is
    // silent and the repeat is logged. Detaching works the same way.
    EXPECT_EQ(LinesContaining(Level::Warning, QStringLiteral("QMSession.AttachListener")),
              QStringList{"QMSession.AttachListener : Attaching an already attached listener."});
    EXPECT_EQ(LinesContaining(Level::Warning, QStringLiteral("QMSession.DetachListener")),
              QStringList{"QMSession.DetachListener : Detaching a non attached listener."});
}

// The class destructor runs Destructor again after the program's own call;
// by then another session may have set the modules up for itself.
TEST_F(SessionLife, ASecondTakeDownTakesDownNothingOfTheSessionThatFollowed)
{
    // Not const, because the pointer is reset below to bring on the class destructor.
    auto first = QMSession::New(true);
    first->Destructor();
    EXPECT_FALSE(first->IsSetup());
    // After take-down the current set is null, unlike the closed set of a fresh session, so code
    // that runs late has to check for it.
    EXPECT_EQ(first->GetCurrentFrettleSet(), nullptr);

    // This stands between the two sessions because taking down the first one empties the Open
    // Recent submenu, whose two entries are counted at the end.
    MenuBarAsSetUp();
    const auto second = NewSession();
    RecordingListener window(QStringLiteral("window"));
    second->AttachListener(&window);
    // The take-down is repeated in two ways: by a direct call, and by dropping the pointer, which
    // runs the class destructor. Both happen while the second session owns the modules, so a
    // take-down that cleared them without looking would break the checks below.
    first->Destructor();
    first.reset();

    // The default is still found, so the repeated take-down has left the preferences loaded.
    EXPECT_FALSE(
        VizuModule_Preferences::GetUserPref(QStringLiteral("QM1.2.2_ShowNotes"), false).ToText().isEmpty());
    EXPECT_EQ(VizuGUIConstUtil_UI::GetSession(), second);
    EXPECT_EQ(QMConstUtil_UI::GetSession(), second);
    // The task module still makes the second session's tasks.
    VizuModule_Tasks::StartTask(17, QStringLiteral("Nothing"), nullptr, QString(), false);
    // The failure is the wanted outcome: nothing runs under key 17, but the logged line shows that
    // the request got as far as a task and was not dropped for want of a session.
    EXPECT_EQ(VizuTask::GetLastTaskResult(), VizuModule_Tasks::e_TaskResult::Failed);
    EXPECT_TRUE(LinesContaining(Level::Warning, QStringLiteral("Failed to run task: 17")).size() == 1);
    second->NotifyAllListeners(QStringLiteral("Still here"));
    // Only the last message is compared, so whatever the steps before may have sent to the window
    // does not matter.
    EXPECT_EQ(window.messages.last(), QStringLiteral("Still here"));
    // The Open Recent submenu keeps its foot.
    const MenuItemPtr recent = QMMenuBar::Instance()
                                   ->Child(QStringLiteral("FileMenu"))
                                   ->Child(QStringLiteral("FileOpenRecentFrettleSets"));
    EXPECT_EQ(recent->Count(), 2);
}

// Shows what the first take-down clears, as the counterpart to the repeated one above, which must
// leave the same submenu and listeners alone.
TEST_F(SessionLife, TakeDownEmptiesTheOpenRecentSubmenuAndLetsGoOfTheListeners)
{
    const auto session = NewSession();
    RecordingListener window(QStringLiteral("window"));
    session->AttachListener(&window);
    session->Destructor();
    const MenuItemPtr recent = QMMenuBar::Instance()
                                   ->Child(QStringLiteral("FileMenu"))
                                   ->Child(QStringLiteral("FileOpenRecentFrettleSets"));
    EXPECT_EQ(recent->Count(), 0);
    EXPECT_FALSE(session->IsSetup());
    // The window was never detached, so the silence comes from the take-down having emptied the
    // listener list. A listener may therefore go away after it without being called again.
    session->NotifyAllListeners(QStringLiteral("After"));
    EXPECT_TRUE(window.messages.isEmpty());
}

// CancelClose answers true when the close must not go on. The cases run from no changes, through a
// dirty member when quitting and when not, to a session that was never set up.
TEST_F(SessionLife, ClosingIsRefusedOnlyForUnsavedChangesWhenNotQuitting)
{
    const auto session = NewSession();
    RecordingListener window(QStringLiteral("window"));
    session->AttachListener(&window);
    EXPECT_FALSE(session->CancelClose(true));
    EXPECT_FALSE(session->CancelClose(false));

    const auto member = AddMember(session);
    member->SetDirty();
    // When quitting, the dirty member holds nothing back and the listener hears nothing.
    EXPECT_FALSE(session->CancelClose(true));
    EXPECT_TRUE(window.messages.isEmpty());
    // The save the script chooses fails: the member was never loaded.
    EXPECT_TRUE(session->CancelClose(false));
    // The order matters: the failed save is announced first, and the cancelled close follows from
    // it.
    EXPECT_EQ(window.messages, (QStringList{"Didn't Save Assignment", "Cancel FrettleSet Close"}));
    EXPECT_TRUE(session->HasChangedFor(1000));
    // The changes stay.
    EXPECT_TRUE(member->IsDirty());
    EXPECT_EQ(session->GetCurrentFrettleSet()->GetCurrentAssignment(), member);

    // Built without New, so it has not been set up; it has nothing to keep open and lets the close
    // go on.
    const auto notSetUp = std::make_shared<QMSession>();
    EXPECT_FALSE(notSetUp->CancelClose(false));
}

TEST_F(SessionLife, StartRunsOnceOnASetUpSession)
{
    const auto notSetUp = std::make_shared<QMSession>();
    notSetUp->Start();
    EXPECT_FALSE(notSetUp->Started());
    EXPECT_TRUE(Lines(Level::Error).contains(QStringLiteral("QMSession.Start : Session hasn't been setup!")));

    // A foreground start looks for a layout application; there is none here, and the search is given up.
    VizuGUIConstUtil_UI::Testing::SetDialogScript([](const VizuGUIConstUtil_UI::DialogRequest& request) {
        // The search dialog gets the alternate answer, which ends the search. Other dialogs are
        // answered OK, so that no dialog waits for a user.
        const bool giveUp = request.textKey == QLatin1String("NoInDesignFound");
        return VizuGUIConstUtil_UI::DialogAnswer{giveUp ? VizuConstUtil_Dialog::e_DialogResult::Alternate
                                                        : VizuConstUtil_Dialog::e_DialogResult::OK,
                                                 false, true};
    });
    for (const bool foreground : {true, false}) {
        const auto session = NewSession(foreground);
        session->Start();
        EXPECT_TRUE(session->Started());
        // The repeat changes nothing and only logs a warning.
        session->Start();
        EXPECT_TRUE(session->Started());
    }
    // Two sessions with one repeated Start each give two warnings.
    EXPECT_EQ(LinesContaining(Level::Warning, QStringLiteral("Session has already started!")).size(), 2);
    // Starting saved the preferences.
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("prefs/Quillmate.Prefs"))));
}

TEST_F(SessionLife, OpeningRefusesWhatItCannotOpen)
{
    const auto session = NewSession();
    const FolderItemPtr missing = FolderItem::FromPath(Path(QStringLiteral("sets/None.qmts")));
    // False means that the item was not dispatched at all, here because no such file exists.
    EXPECT_FALSE(session->OpenFolderItem(missing));
    const FolderItemPtr returned = FolderItem::FromPath(Path(QStringLiteral("sets/Back.qmas")));
    // The file has the right extension but three letters for content, so it passes the choice of
    // handler and fails only inside the import.
    WriteText(returned->NativePath(), QStringLiteral("zip"));
    // Dispatched; the import refuses what is no package.
    EXPECT_TRUE(session->OpenFolderItem(returned));
    EXPECT_EQ(LinesContaining(Level::Error, QStringLiteral("Didn't import Assignment.")).size(), 1);
    // This one error belongs to the missing file. The refused package logs its own message and
    // does not add a second line here.
    EXPECT_EQ(
        LinesContaining(Level::Error, QStringLiteral("QMSession.OpenFolderItem : Didn't open folderitem."))
            .size(),
        1);
    // A windowless session opens no Frettle Set.
    const auto background = NewSession(false);
    // The answer is true although no set opens: the result tells that a handler was found, and the
    // refusal shows only in the log.
    EXPECT_TRUE(background->OpenFolderItem(MakeFrettleSet(QStringLiteral("Letters"))));
    EXPECT_EQ(LinesContaining(Level::Error, QStringLiteral("Session isn't running in foreground")).size(), 1);
}

} // namespace
