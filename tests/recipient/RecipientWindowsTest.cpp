// The recipient's windows and menus: the preview as main window, the reduced
// menu bar, the refused Frettle Set commands, closing the main window, the
// two-tab preferences window and a load that fails.
#include "app/tasks/QMTask.h"
#include "common/MenuHandlers.h"
#include "common/PointerSweeps.h"
#include "common/Samples.h"
#include "library/core/VizuInterfaces.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuMenuBarView.h"
#include "library/ui/VizuProgressDialogProperties.h"
#include "library/ui/VizuWindowIDs.h"
#include "model/base/QMPrefs.h"
#include "model/base/QMSessionObj.h"
#include "model/base/QMWindowIDs.h"
#include "model/spreads/QMSpreads.h"
#include "RecipientProgram.h"
#include "ui/preferences/QMPreferencesWindow.h"
#include "ui/QMAssignmentsWindow.h"
#include "ui/QMExportOptionsContainer.h"
#include "ui/QMFrettlingWindow.h"
#include "ui/QMMacStartupScreen.h"
#include "ui/QMStartupScreenContainer.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <sys/stat.h>

namespace {

using recipienttest::RecipientProgram;
namespace WM = VizuModule_WindowManager;
using RecipientWindows = RecipientProgram;

// The names of the menu's entries that show.
QStringList Showing(const MenuItemPtr& menu)
{
    QStringList names;
    // A null menu yields an empty list, so a comparison with the expected names fails with a
    // readable difference instead of a crash.
    if (!menu) return names;
    for (int32_t i = 0; i < menu->Count(); ++i)
        if (menu->Item(i)->Visible()) names << menu->Item(i)->Name();
    return names;
}

// Takes every top-level entry, whether it shows or not, unlike Showing. The bar is dereferenced
// unchecked, so callers must assert it first.
QStringList MenuNames(const MenuItemPtr& bar)
{
    QStringList names;
    for (int32_t i = 0; i < bar->Count(); ++i)
        names << bar->Item(i)->Name();
    return names;
}

// Compares two windows of a running program: the preview, which must be the main window and carry
// the send-back controls, and window 1, which must exist in the session without being main or
// visible.
TEST_F(RecipientWindows, ThePreviewIsTheMainWindowWithSendBackAndWindowOneIsNeverShown)
{
    SKIP_WITHOUT_SAMPLE("four-pages-layers.idml");
    Start(recipienttest::WriteSixPages);
    QMPreviewWindow* preview = Preview();
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->IsMainWindow());
    // Qt's windowTitle keeps the "[*]" placeholder that marks where the sign for unsaved changes
    // goes, so it is taken out before the comparison.
    EXPECT_EQ(QString(preview->windowTitle()).remove(QStringLiteral("[*]")).toStdString(),
              (QStringLiteral("Preview Window - ") + assignment->GetName() + QStringLiteral(" (Page #1)"))
                  .toStdString());
    // isVisibleTo asks whether the control would show if the preview did, so these checks do not
    // depend on the preview being on screen.
    EXPECT_TRUE(preview->bbnSendBackAssignment()->isVisibleTo(preview));
    EXPECT_TRUE(preview->labSendBackAssignment()->isVisibleTo(preview));
    EXPECT_EQ(preview->labSendBackAssignment()->text(), QStringLiteral("Package\nDocument"));
    EXPECT_EQ(preview->bbnSendBackAssignment()->toolTip(),
              QStringLiteral("Package this Document as a package."));
    EXPECT_TRUE(preview->bbnSaveAssignment()->isVisibleTo(preview));
    EXPECT_EQ(preview->minimumWidth(), 810);

    auto* one = SessionWindow<QMAssignmentsWindow>(1);
    ASSERT_TRUE(one) << "window 1 is made and registered";
    EXPECT_FALSE(one->IsMainWindow());
    EXPECT_FALSE(one->isVisible());
    EXPECT_TRUE(SessionWindow<QMPreferencesWindow>(QMPreferencesWindow::kWindowID));
    // One line means the menu bar and windows were set up once. The log must not be cleared
    // between Start and this check, or the count would be zero.
    EXPECT_EQ(Count(QStringLiteral("QMSession.SetupUI : Set up menubar and windows.")), 1);

    // The About window never shows its decoration, though made with it.
    auto* about = SessionWindow<QMMacStartupScreen>(2000);
    ASSERT_TRUE(about);
    // The window is really shown before the decoration is checked, so a handler that brought the
    // decoration out on showing would be caught. It is hidden again afterwards.
    WM::ShowWindowAndNotify(Session().get(), VizuWindowID::kAbout, true, true);
    EXPECT_FALSE(about->GetScreenContainer()->cnvExtraDecoration()->isVisibleTo(about));
    WM::ShowWindowAndNotify(Session().get(), VizuWindowID::kAbout, false, true);
}

// Brings each window to the front in turn, updates the menu bar through it and compares the
// entries that show with an exact, ordered list, so an extra item fails just as an absent one
// does. The items are fetched once from the preview's bar and read for both windows, which works
// because the windows share one bar.
TEST_F(RecipientWindows, TheMenusOfferOnlyTheAssignmentsItems)
{
    Start();
    QMPreviewWindow* preview = Preview();
    const MenuItemPtr bar = preview->MenuBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(MenuNames(bar), (QStringList{QStringLiteral("FileMenu"), QStringLiteral("EditMenu"),
                                           QStringLiteral("ViewMenu"), QStringLiteral("HelpMenu")}));
    const MenuItemPtr file = bar->Child(QStringLiteral("FileMenu"));
    // The entry must not be in the menu at all; being hidden would not be enough.
    EXPECT_FALSE(file->Child(QStringLiteral("FileOpenRecentFrettleSets")));
    EXPECT_EQ(file->Child(QStringLiteral("FileSaveAssignment"))->Text(), QStringLiteral("&Save Document"));

    struct Case
    {
        const char* front;
        // A function rather than a window pointer, so that the Frettling window is shown only when
        // its turn comes and the preview's menus are read before that.
        std::function<VizuWindow*()> show;
        QStringList file, edit, view, help;
    };
    const QStringList help = {QStringLiteral("HelpAbout"), QStringLiteral("HelpInfo")};
    // These three names end both view lists below, and the enabled check further down relies on
    // their standing last.
    const QStringList lists = {QStringLiteral("ViewStoryListWindow"), QStringLiteral("ViewStyleListWindow"),
                               QStringLiteral("ViewSpreadListWindow")};
    const std::vector<Case> cases = {
        {"preview",
         [&]() -> VizuWindow* { return preview; },
         {"FileSaveAssignment", "FileRevertAssignment", "FileSepProperties", "FileProperties", "FileQuit"},
         {"EditUndo", "EditRedo", "EditPreferences"},
         QStringList{"ViewZoomIn", "ViewZoomOut", "ViewZoomToFit", "ViewSep_Windows"} + lists,
         help},
        {"Frettling window",
         [&]() -> VizuWindow* {
             WM::ShowWindowAndNotify(assignment.get(), QMFrettlingWindow::kWindowID, true, true);
             return AssignmentWindow<QMFrettlingWindow>(QMFrettlingWindow::kWindowID);
         },
         {"FileSaveAssignment", "FileRevertAssignment", "FileSepProperties", "FileProperties", "FileSepQuit",
          "FileCloseWindow", "FileQuit"},
         {},
         lists,
         help},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.front);
        VizuWindow* window = c.show();
        ASSERT_TRUE(window);
        // Must come before the entries are read: the shared items still hold the states of the
        // window that was updated before.
        window->MenuBarView()->Update();
        EXPECT_EQ(Showing(file), c.file);
        const QStringList edit = Showing(bar->Child(QStringLiteral("EditMenu")));
        // An empty edit list in the table means "not compared", not "nothing shows". The Frettling
        // window's Edit menu is held only to the EditPreferences check below.
        if (!c.edit.isEmpty()) {
            EXPECT_EQ(edit, c.edit);
        }
        EXPECT_TRUE(edit.contains(QStringLiteral("EditPreferences")));
        EXPECT_EQ(Showing(bar->Child(QStringLiteral("ViewMenu"))), c.view);
        EXPECT_EQ(Showing(bar->Child(QStringLiteral("HelpMenu"))), c.help);
        // Picks the three list windows from the end of the view list. The preview has seven names,
        // so mid(4) starts at ViewStoryListWindow; the Frettling window has three, so mid(0) takes
        // them all.
        for (const QString& name : c.view.mid(c.view.size() - 3))
            EXPECT_TRUE(bar->Child(QStringLiteral("ViewMenu"))->Child(name)->Enabled()) << name.toStdString();
    }

    // The list items are checked while their window shows and off without the preview.
    WM::ShowWindowAndNotify(assignment.get(), QMWindowID::kStoryList, true, true);
    // The check marks are read only after another update, since they depend on which list windows
    // show at that moment. The style list was not opened here, so it serves as the counter-check.
    preview->MenuBarView()->Update();
    EXPECT_TRUE(
        bar->Child(QStringLiteral("ViewMenu"))->Child(QStringLiteral("ViewStoryListWindow"))->Checked());
    EXPECT_FALSE(
        bar->Child(QStringLiteral("ViewMenu"))->Child(QStringLiteral("ViewStyleListWindow"))->Checked());
}

// Each command a window lets a person choose, from its menus or by their
// shortcuts, reaches a handler of its name on the window or on the field that
// has its focus: a name that matches none would do nothing.
TEST_F(RecipientWindows, EveryCommandAWindowOffersReachesAHandler)
{
    Start();
    ASSERT_TRUE(ShowFrettling());
    // The Frettling window was shown just above, so it can be judged with the preview. The loop
    // adds four more windows and leaves them open, which makes six in all.
    std::vector<VizuWindow*> shown = {Preview(), AssignmentWindow<VizuWindow>(QMFrettlingWindow::kWindowID)};
    for (const int32_t id :
         {QMWindowID::kProperties, QMWindowID::kStoryList, QMWindowID::kStyleList, QMWindowID::kSpreadList}) {
        WM::ShowWindowAndNotify(assignment.get(), id, true, true);
        shown.push_back(AssignmentWindow<VizuWindow>(id));
    }
    // Known, and left as they are: window kMain (never shown here), the
    // information and the preferences window give the shared bar no states of
    // their own, so what they offer is what the window before them left; they
    // are not judged here.
    const QStringList windows = qmtest::WindowsAndUnhandledCommands(shown);
    // Two bare window names and nothing more: a command without a handler would add to the list
    // and break the comparison.
    const QStringList expected = {QStringLiteral("QMFrettlingWindow"), QStringLiteral("QMPreviewWindow")};
    // Joined into one string with a name on each line, so that a failure prints a readable
    // difference line by line.
    EXPECT_EQ(windows.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

// The recipient's preview notifies its assignment at each pointer move over
// an outline's edge; after a press on empty page none may show the Frettling
// window, and a press on a story shows it once.
TEST_F(RecipientWindows, PointerSweepsNeverFlashTheFrettlingWindow)
{
    SKIP_WITHOUT_SAMPLE("four-pages-layers.idml");
    Start(recipienttest::WriteSixPages);
    // Fetched but not shown, because whether it appears is what the sweeps watch for.
    auto* frettling = AssignmentWindow<QMFrettlingWindow>(QMFrettlingWindow::kWindowID);
    ASSERT_TRUE(frettling);
    // Set explicitly, so the result does not depend on the preference's default.
    VizuModule_Preferences::SetUserPref(QStringLiteral("QM1.9.0_ShowStoryOverlays"), false, false,
                                        Variant(true));
    // Simulated pointer moves need a window that is on screen and laid out. Qt waits five seconds
    // by default, after which the assertion stops the test.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Preview()));
    pointersweeps::ExpectEachStepChangesTheWindowAtMostOnce(Preview()->cnvPreview(), frettling,
                                                            assignment.get(), *assignment->cp_Stories());
}

TEST_F(RecipientWindows, TheSaveItemReadsInGermanToo)
{
    // The language is chosen before Start, so the menus and labels are made with the German texts.
    // Switching it for windows that already exist is not covered here.
    UseLanguage(QStringLiteral("de_DE"));
    Start();
    const MenuItemPtr file = Preview()->MenuBar()->Child(QStringLiteral("FileMenu"));
    EXPECT_EQ(file->Child(QStringLiteral("FileSaveAssignment"))->Text(),
              QStringLiteral("Zuordnung &speichern"));
    EXPECT_EQ(Preview()->labSendBackAssignment()->text(), QStringLiteral("Zuordnung\nVerpacken"));
}

TEST_F(RecipientWindows, TheHiddenItemsShortcutsDoNothing)
{
    Start();
    QMPreviewWindow* preview = Preview();
    // Qt delivers a window's shortcuts only while that window is active.
    preview->activateWindow();
    // Cleared after the start-up, so the counts below concern the key presses alone.
    log.Clear();
    for (const QKeyCombination key : {Qt::CTRL | Qt::SHIFT | Qt::Key_O, Qt::CTRL | Qt::Key_O,
                                      Qt::CTRL | Qt::SHIFT | Qt::Key_W, Qt::CTRL | Qt::SHIFT | Qt::Key_G}) {
        QTest::keyClick(preview, key.key(), key.keyboardModifiers());
        // Pending events are run after each key, so that an action put off to the event loop still
        // leaves its log line or its quit request before the checks.
        windowtest::FlushEvents();
    }
    EXPECT_EQ(Count(QStringLiteral("Parcelmate should never call")), 0);
    EXPECT_EQ(Count(QStringLiteral("CloseFrettleSet is not a valid operation")), 0);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(QuitRequested());

    // A shown item's shortcut goes through: Ctrl+S saves.
    assignment->SetDirty();
    // The save may finish after the key press returns, hence the wait of up to ten seconds for the
    // unsaved mark to go. It also proves that the window takes key presses at all; without that,
    // the checks above would pass for nothing.
    QTest::keyClick(preview, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(windowtest::WaitFor([&] { return !assignment->IsDirty(); }, 10000));
}

TEST_F(RecipientWindows, SpreadTitlesCountPagesAndMasterPages)
{
    SKIP_WITHOUT_SAMPLE("four-pages-layers.idml");
    Start(recipienttest::WriteSixPages);
    const auto spreads = assignment->cp_Spreads();
    // Master spreads come first in the index: 0 to masters - 1 are masters, and the document's own
    // spreads follow from index masters.
    const int32_t masters = spreads->GetMasterSpreadCount();
    ASSERT_GE(masters, 1);
    // GetDataBound is the last index, so one is added to get the count. With one master there must
    // be at least four spreads, so that index masters + 2, here 3, exists.
    ASSERT_GE(spreads->GetDataBound() + 1, masters + 3);
    struct Case
    {
        const char* code;
        int32_t index;
        const char* title;
    };
    // Each kind is numbered from one on its own. With two masters, index 4 is the third spread
    // after them and reads "Page #3", while index 0 reads "Master Page #1".
    const Case cases[] = {
        {"en_US", 0, "Master Page #1"},    {"en_US", masters, "Page #1"},
        {"en_US", masters + 2, "Page #3"}, {"de_DE", masters + 2, "Seite #3"},
        {"de_DE", 0, "Vorlagen Seite #1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Switched before the title is read. The same index gives "Page #3" in English and "Seite
        // #3" in German.
        UseLanguage(QString::fromLatin1(c.code));
        spreads->SelectCurrentByIdx(c.index);
        EXPECT_EQ(spreads->GetCurrentSpreadTitle(), QString::fromUtf8(c.title));
    }
    spreads->ClearCurrent();
    EXPECT_EQ(spreads->GetCurrentSpreadTitle(), QString()) << "no current spread";
    // The last case left German on, and the window title awaited below is the English one.
    UseLanguage(QStringLiteral("en_US"));
    spreads->SelectCurrentByIdx(masters + 2);
    // The session is marked as changed first and its listeners are told second. The preview's
    // title is then waited for, as it need not change within the call.
    Session()->SetChanged(VizuSubjectObj::kChangedAll, true);
    Session()->NotifyAllListeners(QStringLiteral("Selected Spread"));
    EXPECT_TRUE(windowtest::WaitFor([&] {
        return Preview()->windowTitle().contains(QStringLiteral("(Page #3)"));
    })) << Preview()->windowTitle().toStdString();
}

TEST_F(RecipientWindows, CloseFrettleSetIsRefusedByBothWindows)
{
    SKIP_WITHOUT_SAMPLE("four-pages-layers.idml");
    Start(recipienttest::WriteSixPages);
    ASSERT_TRUE(ShowFrettling());
    auto* frettling = AssignmentWindow<QMFrettlingWindow>(QMFrettlingWindow::kWindowID);
    ASSERT_TRUE(frettling);
    log.Clear();
    // Called directly, since neither window's menu shows this command. True means only that the
    // command was dealt with: the checks below find both windows still visible and the assignment
    // still open.
    EXPECT_TRUE(Preview()->_FileCloseFrettleSet_Action());
    EXPECT_TRUE(frettling->_FileCloseFrettleSet_Action());
    EXPECT_EQ(
        Count(QStringLiteral(
            "QMPreviewWindow.FileCloseFrettleSet : CloseFrettleSet is not a valid operation in Parcelmate.")),
        1);
    EXPECT_EQ(Count(QStringLiteral("QMFrettlingWindow.FileCloseFrettleSet : CloseFrettleSet is not a valid "
                                   "operation in Parcelmate.")),
              1);
    EXPECT_TRUE(Preview()->isVisible());
    EXPECT_TRUE(frettling->isVisible());
    EXPECT_TRUE(assignment->IsOpen());
    EXPECT_EQ(Count(QStringLiteral("Parcelmate should never call")), 0);
}

// The session's notifications, in order.
struct Heard : VizuListenerObj
{
    void Notify(const QString& message) override { messages << message; }
    // The listener keeps no link to what it listens to, so whoever attaches it must also detach
    // it.
    void SetSubject(VizuSubjectObj*) override {}
    VizuSubjectObj* GetSubject() override { return nullptr; }
    QStringList messages;
};

// Closing the main window asks about unsaved changes and then quits; Cancel
// keeps it; an assignment whose folder turned unwritable still quits.
TEST_F(RecipientWindows, ClosingTheMainWindowAsksThenQuits)
{
    struct Case
    {
        const char* what;
        bool dirty;
        bool lockFolder;
        // Replies for the dialogs of this case, in order. The list is empty where no dialog is
        // expected.
        std::deque<Answer> answers;
        QStringList dialogs;
        // Whether the program is asked to quit; for the cases that close the window, this is also
        // the expected result of close().
        bool quits;
        // Left at false, the case closes the window itself. The last two cases set it and go
        // through the Quit command instead.
        bool byQuitCommand = false;
    };
    const std::vector<Case> cases = {
        {"nothing unsaved", false, false, {}, {}, true},
        {"unsaved, Cancel", true, false, {Answer::Cancel}, {QStringLiteral("SaveAssignment")}, false},
        {"unsaved, Don't Save", true, false, {Answer::Alternate}, {QStringLiteral("SaveAssignment")}, true},
        {"an invalid assignment", false, true, {}, {}, true},
        {"Quit, unsaved, Cancel",
         true,
         false,
         {Answer::Cancel},
         {QStringLiteral("SaveAssignment")},
         false,
         true},
        {"Quit, nothing unsaved", false, false, {}, {}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh program, since the one before may have quit. The first round
        // undoes the SetUp that the test framework ran, and the framework's own TearDown ends the
        // last round.
        TearDown();
        SetUp();
        Start();
        if (c.dirty) assignment->SetDirty();
        if (c.lockFolder) {
            // Root may write whatever the folder's mode says, so the assignment would stay valid
            // and the case would prove nothing.
            if (::geteuid() == 0) continue;
            ::chmod(AssignmentPath().toLocal8Bit().constData(), 0555);
            // Mode 0555 still lets the folder be listed and entered but not written to, and that
            // is enough to make the assignment invalid.
            ASSERT_FALSE(assignment->IsValid());
        }
        // Start may have left dialogs and log lines of its own; from here on only what the closing
        // causes is recorded.
        dialogs.clear();
        log.Clear();
        answers = c.answers;
        Heard heard;
        Session()->AttachListener(&heard);
        bool closed = true;
        if (c.byQuitCommand)
            Preview()->_FileQuit_Action();
        else
            closed = Preview()->close();
        // Whatever the closing has put off runs while the folder is still locked. Only then does
        // the folder become writable again.
        windowtest::FlushEvents();
        ::chmod(AssignmentPath().toLocal8Bit().constData(), 0755);
        EXPECT_EQ(dialogs, c.dialogs);
        // The Quit command leaves closed at its initial true, so only the cases that call close()
        // can be compared.
        if (!c.byQuitCommand) {
            EXPECT_EQ(closed, c.quits);
        }
        EXPECT_EQ(QuitRequested(), c.quits);
        // After Cancel the window stays, the session is told exactly once, and the changes are
        // still marked unsaved.
        if (!c.quits) {
            EXPECT_TRUE(Preview()->isVisible());
            EXPECT_EQ(heard.messages.filter(QStringLiteral("Cancel Assignment Close")).size(), 1);
            EXPECT_TRUE(assignment->IsDirty());
        }
        // Quitting may have ended the session, hence the test for it. If it lives on, the listener
        // must be detached here, because it stands on the stack and dies with this round.
        if (Session()) Session()->DetachListener(&heard);
    }
}

TEST_F(RecipientWindows, ThePreferencesWindowHasTwoTabsAndOKStoresNothing)
{
    Start();
    auto* window = SessionWindow<QMPreferencesWindow>(QMPreferencesWindow::kWindowID);
    ASSERT_TRUE(window);
    WM::ShowWindowAndNotify(Session().get(), QMPreferencesWindow::kWindowID, true, true);
    QTabWidget* tabs = window->tbpPreferences();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Appearance"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Advanced"));
    for (QWidget* control : std::initializer_list<QWidget*>{
             window->labAdvanced_Updates(), window->cbxAdvanced_UpdateAutomatically(),
             window->cbxAdvanced_IncludeBetaUpdates(), window->bbnAdvanced_CheckUpdates()})
        EXPECT_FALSE(control->isVisibleTo(window)) << control->objectName().toStdString();
    // Controls on a tab that is not in front do not count as visible to the window, so Advanced is
    // selected before its buttons are checked.
    tabs->setCurrentIndex(1);
    EXPECT_TRUE(window->bbnAdvanced_ResetDialogWarnings()->isVisibleTo(window));
    EXPECT_TRUE(window->bbnAdvanced_SendLog()->isVisibleTo(window));

    // OK only hides: nothing of exports, imports or updates is written,
    // whatever the hidden controls hold.
    const QStringList untouched = {QStringLiteral("QM1.9.0_CheckForBetaUpdates"),
                                   QStringLiteral("QM1.9.0_AutoUpdated"),
                                   QStringLiteral("QM1.2.2_NeverShowWarning_RemoveAssignmentAfterImport"),
                                   QMPrefs::kAssignmentExportOS.Key(),
                                   QMPrefs::kAssignmentIncludeIDDoc.Key(),
                                   QMPrefs::kAssignmentIncludePDFDoc.Key()};
    // A key that is not stored is noted as "(none)", so writing even a default value would show up
    // as a change.
    QStringList before;
    for (const QString& key : untouched)
        before << (VizuModule_Preferences::HasUserPref(key, false)
                       ? VizuModule_Preferences::GetUserPref(key, false).ToText()
                       : QStringLiteral("(none)"));
    // click() works on hidden boxes too and flips each one whatever its state, so an OK that
    // stored them would have something new to write.
    for (QCheckBox* box :
         {window->cbxAdvanced_IncludeBetaUpdates(), window->cbxAdvanced_UpdateAutomatically(),
          window->cbxAssignment_ImportRemoveExported()})
        box->click();
    QTest::mouseClick(window->psbOk(), Qt::LeftButton);
    // The stored values are read again only once the window has gone, so that anything written
    // while it closes is included.
    EXPECT_TRUE(windowtest::WaitFor([&] { return !window->isVisible(); }));
    QStringList after;
    for (const QString& key : untouched)
        after << (VizuModule_Preferences::HasUserPref(key, false)
                      ? VizuModule_Preferences::GetUserPref(key, false).ToText()
                      : QStringLiteral("(none)"));
    EXPECT_EQ(after, before);

    // Shown again, it still has the two tabs.
    WM::ShowWindowAndNotify(Session().get(), QMPreferencesWindow::kWindowID, true, true);
    // The tab widget fetched earlier is still good here, since OK hid the window without
    // destroying it.
    EXPECT_EQ(tabs->count(), 2);
}

// A load that ends without the assignment loaded is told and quits; no
// window is left behind.
TEST_F(RecipientWindows, ALoadThatFailsIsToldAndQuits)
{
    // The folders are laid out by hand instead of through Start, so that the load meets a damaged
    // Original.idml.
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("pkg/bin"))));
    ASSERT_TRUE(QDir().mkpath(AssignmentPath(QStringLiteral("Previews"))));
    QFile broken(AssignmentPath(QStringLiteral("Original.idml")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The first four bytes are the signature of a zip entry, so the file begins like an archive
    // but holds no readable one.
    broken.write("PK\x03\x04 not a package");
    // Closed before the load starts, so that the bytes have left Qt's buffer and are in the file.
    broken.close();
    app->programFolder = FolderItem::FromPath(Path(QStringLiteral("pkg/bin")));
    app->Event_NewDocument();
    // Both must happen, the dialog and the quit request, within thirty seconds. Waiting for the
    // dialog alone could end before the program asks to quit.
    EXPECT_TRUE(windowtest::WaitFor([&] { return !dialogs.isEmpty() && QuitRequested(); }, 30000));
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("AssignmentFileNotValid")});
    const auto session = Session();
    ASSERT_TRUE(session);
    // Either outcome is accepted, no assignment attached or one that is not loaded, which is why
    // both checks test the pointer first.
    const auto attached = session->GetCurrentAssignment();
    EXPECT_FALSE(attached && attached->IsLoaded());
    EXPECT_FALSE(attached && WM::IsWindowShowing(attached.get(), QMPreviewWindow::kWindowID));
}

} // namespace

namespace {

// The task body's keys this edition starts: the load shows no progress
// window (it runs under the start-up screen), save and send-back show theirs
// in the recipient's words, the rescan of installations fails.
TEST_F(RecipientWindows, TheTaskKeysShowTheirProgressRecords)
{
    Start();
    // The destination's folder must exist before the task that packages the document runs.
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("out"))));
    struct Case
    {
        int key;
        QString title; // empty: no progress record
        int width;
        bool succeeds;
    };
    const std::vector<Case> cases = {
        {12, QStringLiteral("Saving Document..."), 250, true},
        {13, QStringLiteral("Packaging Document..."), 250, true},
        {16, QStringLiteral("Detecting InDesign® Versions..."), 350, false},
        {9, {}, 0, false}, // already loaded: the load refuses
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        log.Clear();
        // Every key is given the same destination, whether its task uses it or not, so the loop
        // needs no special cases.
        const auto data = std::make_shared<Dictionary>();
        data->SetValue(QStringLiteral("AssignmentFile"),
                       Variant(FolderItem::FromPath(Path(QStringLiteral("out/Back.qmas")))));
        // NewTask's result is narrowed to QMTask. A task of another kind would give null and stop
        // the test here.
        const auto task = std::dynamic_pointer_cast<QMTask>(
            Session()->NewTask(c.key, QStringLiteral("Task%1").arg(c.key), data, QString()));
        ASSERT_TRUE(task);
        EXPECT_EQ(task->RunTask(c.key), c.succeeds);
        // A failed run logs exactly one line with its key, and a successful one logs none. The log
        // is cleared for each case, so counts do not add up across keys.
        EXPECT_EQ(Count(QStringLiteral("QMTask.RunTask : Failed to run task: %1").arg(c.key)),
                  c.succeeds ? 0 : 1);
        // Read after the run has ended: the record stays available even for key 16, whose task
        // fails.
        const auto record = task->GetProgressDialogProperties();
        if (c.title.isEmpty()) {
            EXPECT_EQ(record, nullptr);
            continue;
        }
        ASSERT_TRUE(record);
        const auto fields = record->Snapshot();
        // Title and message carry the same text, and the height is 50 in each case; only the text
        // and the width differ.
        EXPECT_EQ(fields.Title, c.title);
        EXPECT_EQ(fields.Message, c.title);
        EXPECT_EQ(fields.Width, c.width);
        EXPECT_EQ(fields.Height, 50);
    }
    // Checked after the loop: success reported by a task is not enough, the package must really be
    // there.
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("out/Back.qmas"))));
}

} // namespace
