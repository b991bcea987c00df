// The session's menu update: each entry's state for the session as a whole,
// the Open Recent submenu rebuilt from the recent Frettle Sets, and the
// current assignment's share.

#include "app/application/QMOpenRecentFrettleSetMenuItem.h"
#include "app/installations/QMInDesignExecutables.h"
#include "app/SessionTestSupport.h"
#include "common/RunningTask.h"
#include "library/files/VizuGlintUpdater.h"
#include "library/files/VizuModule_Update.h"
#include "library/tasks/VizuTask.h"
#include "library/ui/VizuModule_WindowManager.h"

#include <map>
#include <QUrl>

using namespace sessiontest;

namespace {

namespace Update = VizuModule_Update;

using qmtest::RunningTask;

// Visible and enabled are compared as one value, so two whole maps of entries can be checked with
// a single EXPECT_EQ.
struct EntryState
{
    bool visible;
    bool enabled;
    bool operator==(const EntryState&) const = default;
};

// GoogleTest finds this operator by argument-dependent lookup when it prints a failed map
// comparison. It has to stay in the namespace of EntryState, or the report falls back to raw
// bytes.
std::ostream& operator<<(std::ostream& os, const EntryState& state)
{
    return os << (state.visible ? "shown" : "hidden") << '/' << (state.enabled ? "enabled" : "disabled");
}

// The table of situations fills these fields by position, so a new field belongs at the end. For
// example {"an installation and one selected", false, true, 1} gives task = false, installation =
// true, selected = 1 and leaves the rest at false.
struct Situation
{
    const char* name;
    bool task = false;
    bool installation = false;
    // How many of the two members that Arrange adds are selected, so 0 to 2. A larger number would
    // pad the list of IDs with empty Variants.
    int selected = 0;
    bool open = false;
    bool about = false;
    bool preferences = false;
    bool information = false;
    bool updater = false;
};

// Every named entry of the five menus (separators included) as the session
// sets it for the situation.
std::map<QString, EntryState> Expected(const Situation& s, const MenuItemPtr& bar)
{
    const bool t = s.task;
    std::map<QString, EntryState> states;
    // A hidden entry is expected to be disabled whatever the third argument says, since visible &&
    // enabled is stored. A later call for the same name replaces the earlier state, which the Edit
    // entries below rely on.
    const auto set = [&](std::initializer_list<const char*> names, bool visible, bool enabled) {
        for (const char* name : names)
            states[QString::fromLatin1(name)] = {visible, visible && enabled};
    };
    set({"FileOpenFrettleSet", "FileImportFrettleSet", "FileOpenRecentFrettleSets"}, true, !t);
    set({"FileCloseFrettleSet"}, true, !t && s.open);
    set({"FileSepCreateFrettleSet"}, true, true);
    set({"FileCreateFrettleSet"}, true, !t && s.installation);
    set({"FileGenerateDocument"}, true, !t && s.installation && s.selected == 1);
    set({"FileSepSaveAssignment", "FileSaveAssignment", "FileRevertAssignment", "FileSepProperties",
         "FileProperties"},
        false, false);
    set({"FileSepQuit", "FileCloseWindow", "FileQuit"}, true, true);
    set({"AssignmentsAdd", "AssignmentsRemove", "AssignmentsEdit", "AssignmentsExport", "AssignmentsImport"},
        true, false);
    set({"AssignmentsSepRemove", "AssignmentsSepExport"}, true, true);
    // The focused edit field shows the Edit entries it answers; the session
    // hides every one of them, Preferences aside.
    const MenuItemPtr edit = bar->Child(QStringLiteral("EditMenu"));
    // The names come from the menu itself, so an entry added to Edit is expected hidden without a
    // change here. Entries without a name cannot be looked up and are skipped. EditPreferences
    // must be set after this loop, which would otherwise overwrite it with hidden.
    for (int32_t i = 0; i < edit->Count(); ++i)
        if (!edit->Item(i)->Name().isEmpty()) states[edit->Item(i)->Name()] = {false, false};
    set({"EditPreferences"}, true, !t && !s.preferences);
    set({"ViewZoomIn", "ViewZoomOut", "ViewZoomToFit", "ViewSep_Windows"}, false, false);
    set({"ViewPreviewWindow"}, true, false);
    // A single selection makes a current assignment, which shows its list items.
    set({"ViewStoryListWindow", "ViewStyleListWindow", "ViewSpreadListWindow"}, s.selected == 1, false);
    set({"HelpAbout"}, true, !s.about);
    set({"HelpInfo"}, true, !s.information);
    set({"HelpSep_Updates"}, true, true);
    set({"HelpCheckForUpdates"}, true, s.updater);
    return states;
}

// Collects the states of the entries directly inside each menu and does not go down into submenus.
// An expected name that the bar lacks is missing from the result, so the two maps differ and the
// comparison fails.
std::map<QString, EntryState> Actual(const MenuItemPtr& bar, const std::map<QString, EntryState>& names)
{
    std::map<QString, EntryState> states;
    for (int32_t m = 0; m < bar->Count(); ++m) {
        const MenuItemPtr& menu = bar->Item(m);
        for (int32_t i = 0; i < menu->Count(); ++i) {
            const MenuItemPtr& entry = menu->Item(i);
            // An entry that Expected does not name is passed over here, so a new entry outside the
            // Edit menu stays unchecked until it is added there.
            if (names.count(entry->Name())) states[entry->Name()] = {entry->Visible(), entry->Enabled()};
        }
    }
    return states;
}

class SessionMenus : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        session = NewSession();
        // This is the bar as it stands now. A test that calls MenuBarAsSetUp has to fetch the
        // instance again afterwards.
        bar = QMMenuBar::Instance();
    }
    void TearDown() override
    {
        // The current task and the updater's state belong to modules and not to the fixture, so
        // they would last into the next test. The empty factory replaces the one that captured
        // this test's folder.
        VizuModule_Tasks::SetCurrentTask(nullptr);
        SessionFixture::TearDown();
        Update::Testing::Reset();
        Update::Testing::SetUpdaterFactory({});
    }

    // Lays out a small application bundle on disk, with a Plug-Ins folder beside it and an
    // Info.plist giving the name and version 7.0.4, and then registers it by path with the
    // instance asked for version 7.
    void KnowAnInstallation()
    {
        const QString bundle = Path(QStringLiteral("apps/Adobe InDesign CS5/Adobe InDesign CS5.app"));
        QDir().mkpath(Path(QStringLiteral("apps/Adobe InDesign CS5/Plug-Ins")));
        QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"));
        WriteText(
            bundle + QStringLiteral("/Contents/Info.plist"),
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                           "<key>CFBundleName</key><string>Adobe InDesign CS5</string>\n"
                           "<key>CFBundleShortVersionString</key><string>7.0.4</string>\n"
                           "</dict>\n</plist>\n"));
        // An ASSERT in a helper leaves just the helper. Arrange would still go on to its next
        // step, with the test already marked as failed.
        ASSERT_TRUE(
            QMInDesignExecutables::GetNewInstance(7, false)->AddInDesignExecutableAsPath(bundle, false));
    }
    void SetUpTheUpdater()
    {
        const QString folder = Path(QStringLiteral("update"));
        QDir().mkpath(folder);
        // The folder is captured by value because the factory is kept after this method returns.
        // It is put in place before Setup and SetupGlint, so that an updater made by either keeps
        // its settings in the test's own folder.
        Update::Testing::SetUpdaterFactory([folder] {
            return std::make_shared<VizuGlintUpdater>(QStringLiteral("1.9.7"),
                                                      folder + QStringLiteral("/updater.ini"));
        });
        Update::Setup();
        // The feed is a file URL inside the test's folder, so no network address is involved. The
        // feed itself is not written here.
        const QString feed = QUrl::fromLocalFile(folder + QStringLiteral("/feed.xml")).toString();
        Update::SetupGlint(false, false, QDateTime(), feed, feed);
        ASSERT_TRUE(Update::IsGlintModeSetup());
    }
    void Arrange(const Situation& s)
    {
        if (s.installation) KnowAnInstallation();
        const auto set = session->GetCurrentFrettleSet();
        if (s.open) {
            ASSERT_TRUE(set->OpenFolder(MakeFrettleSet(QStringLiteral("Letters")), false));
        }
        std::vector<Variant> ids;
        for (int i = 0; i < 2; ++i)
            ids.push_back(AddMember(session)->GetID());
        // Both members are added in every situation, and the selection keeps the first s.selected
        // of them: 0 gives an empty selection, 1 the first member, 2 both.
        ids.resize(s.selected);
        set->SetSelected(ids);
        // Each of the three windows is given its state explicitly, false included, so a window
        // shown in an earlier situation does not carry over.
        for (const auto& [id, showing] :
             {std::pair{2000, s.about}, {2001, s.preferences}, {2004, s.information}})
            VizuModule_WindowManager::ShowWindow(session.get(), id, showing);
        if (s.updater) SetUpTheUpdater();
        // The task comes last, so that opening the set, adding members and selecting them all
        // happen while this task is not yet the current one.
        if (s.task) VizuModule_Tasks::SetCurrentTask(std::make_shared<RunningTask>());
    }
    MenuItemPtr Recent() const
    {
        return bar->Child(QStringLiteral("FileMenu"))->Child(QStringLiteral("FileOpenRecentFrettleSets"));
    }
    // A separator appears as "-", so a comparison with this list checks its place as well as the
    // order of the sets.
    QStringList RecentCaptions() const
    {
        QStringList captions;
        const MenuItemPtr recent = Recent();
        for (int32_t i = 0; i < recent->Count(); ++i)
            captions << recent->Item(i)->Text();
        return captions;
    }

    std::shared_ptr<QMSession> session;
    MenuItemPtr bar;
};

TEST_F(SessionMenus, EachEntryIsSetForTheSituation)
{
    // "a task runs" also has an installation, one selected member and an open set. Without the
    // task, FileCreateFrettleSet, FileGenerateDocument and FileCloseFrettleSet would all be
    // enabled, so it must be the task that disables them.
    const std::vector<Situation> situations = {
        {"nothing known"},
        {"an installation and one selected", false, true, 1},
        {"an installation and two selected", false, true, 2},
        {"an open set", false, false, 0, true},
        {"a task runs", true, true, 1, true},
        {"About, Preferences and Information showing", false, false, 0, false, true, true, true},
        {"the updater set up", false, false, 0, false, false, false, false, true},
    };
    // The fixture's session is ended first, so that it takes no part in the rounds, each of which
    // makes a session of its own.
    session->Destructor();
    sessions.clear();
    for (const Situation& situation : situations) {
        SCOPED_TRACE(situation.name);
        // Each round starts from a newly laid out bar, so that a state left by the round before
        // cannot pass for one set by this update.
        MenuBarAsSetUp();
        bar = QMMenuBar::Instance();
        session = NewSession();
        Arrange(situation);
        session->UpdateMenuBar(bar);
        // Expected reads the names of the Edit entries from the bar, so it needs the same bar that
        // was updated.
        const auto expected = Expected(situation, bar);
        EXPECT_EQ(Actual(bar, expected), expected);
        // Every entry the update touches is auto-enabled.
        EXPECT_TRUE(bar->Child(QStringLiteral("EditMenu"))->AutoEnable());
        EXPECT_TRUE(bar->Child(QStringLiteral("FileMenu"))->Child(QStringLiteral("FileQuit"))->AutoEnable());
        VizuModule_Tasks::SetCurrentTask(nullptr);
        session->Destructor();
        // Without this the updater would stay set up for any situation placed after the one that
        // uses it.
        Update::Testing::Reset();
    }
}

TEST_F(SessionMenus, TheRecentSubmenuListsTheNewestSetFirstAboveClearMenu)
{
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        session->AddRecentFrettleSet(QString::fromLatin1(name),
                                     MakeFolder(QString::fromLatin1(name) + ".qmts"));
    session->UpdateMenuBar(bar);
    // The sets were added as Alpha, Beta, Gamma, so the last one added leads.
    const QStringList newestFirst = {"Gamma", "Beta", "Alpha", "-", "Clear Menu"};
    EXPECT_EQ(RecentCaptions(), newestFirst);
    // Every update rebuilds it without doubling it.
    session->UpdateMenuBar(bar);
    // A rebuild that appended without clearing first would give ten captions here in place of
    // five.
    EXPECT_EQ(RecentCaptions(), newestFirst);
    const auto item = std::dynamic_pointer_cast<QMOpenRecentFrettleSetMenuItem>(Recent()->Item(0));
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->GetFolder()->NativePath().endsWith(QStringLiteral("Gamma.qmts")));
    // Recent items have no name, so a lookup by name does not find them and they are told apart by
    // position and folder.
    EXPECT_TRUE(item->Name().isEmpty());
    // Opening an older set again brings it to the top.
    session->AddRecentFrettleSet(QStringLiteral("Alpha"), MakeFolder(QStringLiteral("Alpha.qmts")));
    session->UpdateMenuBar(bar);
    // Alpha moves and is not added a second time: there are still three sets, and Gamma and Beta
    // keep their order.
    EXPECT_EQ(RecentCaptions(), (QStringList{"Alpha", "Gamma", "Beta", "-", "Clear Menu"}));
}

TEST_F(SessionMenus, ASetWhoseFolderWasDeletedIsDroppedFromTheMenuAndTheList)
{
    const FolderItemPtr gone = MakeFolder(QStringLiteral("Gone.qmts"));
    session->AddRecentFrettleSet(QStringLiteral("Gone"), gone);
    session->AddRecentFrettleSet(QStringLiteral("Kept"), MakeFolder(QStringLiteral("Kept.qmts")));
    // Taken after both sets were added and before the folder is deleted, so a write made by the
    // update would show as a difference at the end.
    const QString fileBefore = qmtest::ReadText(RecentFile());
    QDir(gone->NativePath()).removeRecursively();
    session->UpdateMenuBar(bar);
    EXPECT_EQ(RecentCaptions(), (QStringList{"Kept", "-", "Clear Menu"}));
    // This has to stop the test when it fails, because the next line reads element 0.
    ASSERT_EQ(session->GetRecentFrettleSets().size(), 1U);
    EXPECT_EQ(session->GetRecentFrettleSets()[0].first, QStringLiteral("Kept"));
    EXPECT_TRUE(
        LinesContaining(Level::Warning, QStringLiteral("QMSession.UpdateMenuBar : \"Recent Frettle Set\""))
            .size() == 1);
    // The file is written at the next change of the list, not here.
    EXPECT_EQ(qmtest::ReadText(RecentFile()), fileBefore);
}

TEST_F(SessionMenus, WhileATaskRunsTheRecentSubmenuIsOnlyDisabled)
{
    session->AddRecentFrettleSet(QStringLiteral("Alpha"), MakeFolder(QStringLiteral("Alpha.qmts")));
    session->UpdateMenuBar(bar);
    // Keeping the pointer lets the test tell an untouched submenu from one rebuilt with equal
    // captions. It also keeps the item alive, so a new item cannot turn up at the same address.
    const MenuItemPtr first = Recent()->Item(0);
    session->AddRecentFrettleSet(QStringLiteral("Beta"), MakeFolder(QStringLiteral("Beta.qmts")));
    VizuModule_Tasks::SetCurrentTask(std::make_shared<RunningTask>());
    session->UpdateMenuBar(bar);
    EXPECT_FALSE(Recent()->Enabled());
    // Beta is already in the session's list but not in the submenu, which waits for the first
    // update after the task has ended.
    EXPECT_EQ(RecentCaptions(), (QStringList{"Alpha", "-", "Clear Menu"}));
    EXPECT_EQ(Recent()->Item(0), first);
    VizuModule_Tasks::SetCurrentTask(nullptr);
    session->UpdateMenuBar(bar);
    EXPECT_TRUE(Recent()->Enabled());
    EXPECT_EQ(RecentCaptions(), (QStringList{"Beta", "Alpha", "-", "Clear Menu"}));
}

TEST_F(SessionMenus, ABackgroundSessionOrOneNotSetUpLeavesTheModelAsItIs)
{
    session->Destructor();
    sessions.clear();
    MenuBarAsSetUp();
    bar = QMMenuBar::Instance();
    const auto background = NewSession(false);
    // The recent set gives the update something to do: if it went through, the submenu and with it
    // the revision would change.
    background->AddRecentFrettleSet(QStringLiteral("Alpha"), MakeFolder(QStringLiteral("Alpha.qmts")));
    // Read after the set was added, so that just the two updates below could still move it.
    const uint64_t revision = bar->TreeRevision();
    background->UpdateMenuBar(bar);
    std::make_shared<QMSession>()->UpdateMenuBar(bar);
    EXPECT_EQ(bar->TreeRevision(), revision);
}

TEST_F(SessionMenus, TheCurrentAssignmentSetsItsWindowItemsLast)
{
    // Adding a member also makes it the current assignment, which is why its list item is visible
    // after the update and ClearCurrent is needed for the second half.
    const auto member = AddMember(session);
    session->UpdateMenuBar(bar);
    const MenuItemPtr view = bar->Child(QStringLiteral("ViewMenu"));
    EXPECT_TRUE(view->Child(QStringLiteral("ViewStoryListWindow"))->Visible());
    // Nothing to undo.
    EXPECT_FALSE(bar->Child(QStringLiteral("EditMenu"))->Child(QStringLiteral("EditUndo"))->Enabled());
    // Without a current assignment nothing is handed on.
    session->GetCurrentFrettleSet()->ClearCurrent();
    session->UpdateMenuBar(bar);
    EXPECT_FALSE(view->Child(QStringLiteral("ViewStoryListWindow"))->Visible());
}

TEST_F(SessionMenus, ChoosingARecentSetOpensIt)
{
    const FolderItemPtr folder = MakeFrettleSet(QStringLiteral("Letters"));
    session->AddRecentFrettleSet(QStringLiteral("Letters"), folder);
    session->UpdateMenuBar(bar);
    const MenuItemPtr entry = Recent()->Item(0);
    // Choosing the entry returns false and the set opens later, so the test has to wait for IsOpen
    // before it looks at the folder.
    EXPECT_FALSE(entry->Action());
    ASSERT_TRUE(WaitFor([&] { return session->GetCurrentFrettleSet()->IsOpen(); }));
    EXPECT_EQ(session->GetCurrentFrettleSet()->GetFolder()->NativePath(), folder->NativePath());
    // The test waits for the task to finish, so that it is not still running when TearDown takes
    // the session apart.
    EXPECT_TRUE(WaitFor([] { return !VizuModule_Tasks::IsTaskRunning(); }));
}

} // namespace
