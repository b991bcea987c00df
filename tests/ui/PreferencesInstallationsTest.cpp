// The installations page on copies of the built layout-host bundle in the
// test's Applications folder: the rows and the Preferred mark, the menus
// installed and removed by the real tasks, the error line, adding (refused
// applications, one already listed) and Remove on the row the user sees.

#include "app/application/QMModule_WindowFactory.h"
#include "common/GuiTestHelpers.h"
#include "common/TextFit.h"
#include "framework/OpenDialog.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/tasks/VizuTask.h"
#include "library/ui/VizuButton.h"
#include "tests/app/LayoutInstallationsSupport.h"
#include "ui/preferences/QMPreferencesWindow.h"
#include "ui/QMModule_Windows.h"

#include <QLabel>
#include <QTest>
#include <QTreeWidget>

namespace {

// Each test puts bundles on disk, calls Start to open a session and its window over them, and then
// works the list as a user would. The list's rows are replaced when something changes, so a row is
// identified by the bundle path in its column 3 and looked up afresh for each step. Column 1 holds
// the Preferred mark and column 2 the menus mark. Menu changes run as real tasks, so FinishTasks
// has to come between such a click and the checks on its result.
class PreferencesInstallations : public sessiontest::InstallationsFixture
{
protected:
    void SetUp() override
    {
        InstallationsFixture::SetUp();
        qmtest::SetupProgramLocalization();
        qmtest::UseBothTextSystems(QStringLiteral("en_US"));
        QMModule_Windows::Setup();
        // No first-start offer of the menus: the tests install them themselves.
        QMModule_WindowFactory::SetMenusDialogRunner([] { return 2; });
    }
    void TearDown() override
    {
        // The script is static and would otherwise answer dialogs in a later test.
        OpenDialog::SetTestScript({});
        InstallationsFixture::TearDown();
        // The window module goes down after the base fixture, the reverse of SetUp, and the
        // localization after both.
        QMModule_Windows::Takedown();
        qmtest::TakedownProgramLocalization();
        windowtest::FlushEvents();
    }

    // The session started over the installed bundles, and its window shown.
    void Start()
    {
        // The bundles have to be installed before this call for the session to start with them.
        session = NewSession();
        session->Start();
        window = qobject_cast<QMPreferencesWindow*>(VizuModule_WindowManager::GetRegisteredWindow(
            session.get(), Variant(QMPreferencesWindow::kWindowID)));
        // A failed assert leaves only Start, not the test that called it. The cast gives null both
        // when no window is registered and when it is of another class.
        ASSERT_TRUE(window);
        VizuModule_WindowManager::ShowWindowAndNotify(session.get(), Variant(QMPreferencesWindow::kWindowID),
                                                      true, true);
        // Page 1 is the installations page; the real mouse clicks in the tests need it in front.
        window->tbpPreferences()->setCurrentIndex(1);
        windowtest::FlushEvents();
    }
    QTreeWidget* List() const { return window->lsbInDesign_InDesignExecutables(); }
    QTreeWidgetItem* RowOf(const QString& bundle) const
    {
        for (int row = 0; row < List()->topLevelItemCount(); ++row)
            if (List()->topLevelItem(row)->text(3) == bundle) return List()->topLevelItem(row);
        // Null when no row carries the path; Toggle turns that into a failure that names the
        // bundle.
        return nullptr;
    }
    QStringList Marked(int column) const
    {
        // Gives the bundle paths in the order of the rows, and an empty list when no row is
        // checked in that column.
        QStringList paths;
        for (int row = 0; row < List()->topLevelItemCount(); ++row)
            if (List()->topLevelItem(row)->checkState(column) == Qt::Checked)
                paths << List()->topLevelItem(row)->text(3);
        return paths;
    }
    // The user's click on a check cell.
    void Toggle(const QString& bundle, int column)
    {
        // Looked up on each call, because a pointer from an earlier step may belong to a row that
        // a rebuild has deleted.
        QTreeWidgetItem* row = RowOf(bundle);
        ASSERT_TRUE(row) << bundle.toStdString();
        // Setting the state makes the tree widget emit itemChanged just as a click on the cell
        // does, without the test having to find the check box on the screen.
        row->setCheckState(column, row->checkState(column) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        windowtest::FlushEvents();
    }
    // A bundle whose startup scripts folder cannot be made: a file stands in the way.
    QString InstallUnwritable(const QString& folder, const QString& version)
    {
        const QString bundle = Install(folder, version, false);
        // The file takes the name Scripts in the folder that holds the bundle. A folder of that
        // name cannot be made while it is there, so the install task fails on any machine,
        // whatever the user's rights.
        sessiontest::WriteText(QFileInfo(bundle).path() + QStringLiteral("/Scripts"),
                               QStringLiteral("in the way"));
        return bundle;
    }
    // Lets the running task end and the task timer's last notification arrive.
    void FinishTasks()
    {
        // The 60000 ms are an upper limit. If no task has begun yet the condition already holds,
        // so the click that starts one must come first.
        ASSERT_TRUE(sessiontest::WaitFor([] { return !VizuModule_Tasks::IsTaskRunning(); }, 60000));
        session->NotifyAllListeners(QStringLiteral("Finished Task"));
        windowtest::FlushEvents();
    }
    // The open dialog's answer to the add button.
    void Add(const QString& path)
    {
        // The path is captured by value, because the script stays set after Add has returned,
        // until the next Add or TearDown.
        OpenDialog::SetTestScript([path](const OpenDialog::Request& request) {
            EXPECT_EQ(request.pick, OpenDialog::e_Pick::Bundle);
            return FolderItem::FromPath(path);
        });
        QTest::mouseClick(window->bbnInDesign_AddInDesignExecutable(), Qt::LeftButton);
        windowtest::FlushEvents();
    }
    std::shared_ptr<QMInDesignExecutables> Installations() const
    {
        // Reads the installations apart from the window's rows, so a test can check that the list
        // and the data behind it agree.
        return QMInDesignExecutables::GetNewInstance(7, false);
    }

    std::shared_ptr<QMSession> session;
    // Null until Start looks it up. It belongs to one session's window, so a test that ends its
    // session has to call Start again before using it.
    QMPreferencesWindow* window = nullptr;
};

TEST_F(PreferencesInstallations, TheRowsShowEachBundleAndThePreferredMarkMovesToTheCheckedRow)
{
    const QString cs5 = Install(QStringLiteral("CS5"), QStringLiteral("7.0.4.553"));
    const QString cs6 = Install(QStringLiteral("CS6"), QStringLiteral("8.0.1.100"));
    Start();
    ASSERT_EQ(List()->topLevelItemCount(), 2);
    EXPECT_EQ(RowOf(cs5)->text(0), QStringLiteral("InDesign CS5 7.0.4"));
    EXPECT_EQ(Marked(1).size(), 1);
    EXPECT_TRUE(Marked(2).isEmpty());

    // Which bundle is preferred at the start is not fixed by the test, so it reads the mark and
    // picks the other one.
    const QString other = Marked(1).first() == cs5 ? cs6 : cs5;
    Toggle(other, 1);
    EXPECT_EQ(Marked(1), QStringList{other});
    EXPECT_EQ(Installations()->GetPreferredInDesignExecutable()->GetPath(), other);

    // Clearing the checked mark changes nothing; the next rebuild checks it again.
    Toggle(other, 1);
    EXPECT_EQ(Installations()->GetPreferredInDesignExecutable()->GetPath(), other);
    // Showing the window again is what rebuilds the rows here and brings back the mark that was
    // cleared.
    VizuModule_WindowManager::ShowWindowAndNotify(session.get(), Variant(QMPreferencesWindow::kWindowID),
                                                  true, true);
    EXPECT_EQ(Marked(1), QStringList{other});
}

TEST_F(PreferencesInstallations, TheMenusCellInstallsAndRemovesTheMenusWithTheRealTasks)
{
    const QString bundle = Install(QStringLiteral("CS5"), QStringLiteral("7.0.4.553"));
    Start();
    Toggle(bundle, 2);
    FinishTasks();
    EXPECT_TRUE(QFile::exists(InstalledScript(bundle)));
    EXPECT_EQ(Marked(2), QStringList{bundle});
    // isVisibleTo asks whether the line itself is hidden within the window, so the answer holds
    // even if the window is not on a display.
    EXPECT_FALSE(window->labInDesign_Error()->isVisibleTo(window));

    Toggle(bundle, 2);
    FinishTasks();
    EXPECT_TRUE(Marked(2).isEmpty());
    // After the removal the entry still carries the attribute, with the value False.
    EXPECT_EQ(Attribute(EntryOf(Installations(), bundle), QStringLiteral("MenusInstalled")),
              QStringLiteral("False"));
}

TEST_F(PreferencesInstallations, AFailedInstallShowsTheRedLineUntilALaterRescanSucceeds)
{
    const QString bundle = InstallUnwritable(QStringLiteral("CS5"), QStringLiteral("7.0.4.553"));
    Start();
    Toggle(bundle, 2);
    FinishTasks();
    QLabel* line = window->labInDesign_Error();
    EXPECT_TRUE(line->isVisibleTo(window));
    EXPECT_TRUE(line->text().startsWith(QStringLiteral("Menu install failed, try closing InDesign")));
    EXPECT_EQ(line->palette().color(QPalette::WindowText), QColor(0xFF, 0x1A, 0x00));
    // The user's click checked the cell, but the refresh after the task puts back what is really
    // installed.
    EXPECT_TRUE(Marked(2).isEmpty()) << "the actual state after the failure";
    session->NotifyAllListeners(QStringLiteral("Again"));
    EXPECT_TRUE(line->isVisibleTo(window)) << "it stays until another task ran";

    QTest::mouseClick(window->bbnInDesign_RescanInDesignExecutables(), Qt::LeftButton);
    // Waiting only until no task runs could end before the rescan has begun, with the failed
    // install still the last task. Key and result together show that the rescan itself has
    // finished.
    ASSERT_TRUE(sessiontest::WaitFor([] {
        return VizuTask::GetLastTaskKey().ToInt32() == 16 &&
               VizuTask::GetLastTaskResult() == VizuModule_Tasks::e_TaskResult::Succeeded;
    }));
    // Sends the notification on which the window refreshes; the line is cleared by then.
    FinishTasks();
    EXPECT_FALSE(line->isVisibleTo(window));
    EXPECT_TRUE(line->text().isEmpty());
}

TEST_F(PreferencesInstallations, AnApplicationTheListRefusesIsNamedInAnAlertAndAddsNoRow)
{
    const QString cs5 = Install(QStringLiteral("CS5"), QStringLiteral("7.0.4.553"));
    const QString old = hosts->Install(QStringLiteral("CS4"), QStringLiteral("6.0.6.622"));
    const QString plain = Path(QStringLiteral("apps/Notes.app"));
    // An empty folder with an application's name is enough to be refused as not being InDesign.
    QDir().mkpath(plain);
    Start();
    // Taken after Start, so the checks below compare with the rows the session found by itself.
    const int rows = List()->topLevelItemCount();
    struct Case
    {
        QString path;
        QString name;
        QString reason;
    };
    for (const Case& c :
         {Case{plain, QStringLiteral("Notes.app"), QStringLiteral("it is not an InDesign® application.")},
          Case{old, QStringLiteral("InDesign Layouthost.app"),
               QStringLiteral("it is older than InDesign® CS5 (version 7).")}}) {
        SCOPED_TRACE(c.name.toStdString());
        // The dialogs add up over the test, so they are emptied before each case; otherwise the
        // second would see two keys.
        dialogs.clear();
        Add(c.path);
        EXPECT_EQ(List()->topLevelItemCount(), rows);
        // An ASSERT, because the lines after it read dialogs[0], which must exist.
        ASSERT_EQ(DialogKeys(), QStringList{QStringLiteral("InDesignExecutableRefused")});
        EXPECT_EQ(dialogs[0].title, QStringLiteral("Application not added"));
        // For the first case this reads "Notes.app was not added: it is not an InDesign®
        // application."
        EXPECT_EQ(dialogs[0].message, c.name + QStringLiteral(" was not added: ") + c.reason);
    }
    // One already listed: found, no second row, no alert.
    dialogs.clear();
    Add(cs5);
    EXPECT_EQ(List()->topLevelItemCount(), rows);
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(PreferencesInstallations, RemoveTakesTheRowTheUserSeesSelectedAfterARebuild)
{
    const QString cs5 = Install(QStringLiteral("CS5"), QStringLiteral("7.0.4.553"));
    const QString cs6 = Install(QStringLiteral("CS6"), QStringLiteral("8.0.1.100"));
    Start();
    QTreeWidgetItem* picked = RowOf(cs6);
    ASSERT_TRUE(picked);
    // An item view takes its mouse events on the viewport, and visualItemRect gives the row in the
    // viewport's coordinates, so the two fit together without conversion.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, List()->visualItemRect(picked).center());
    windowtest::FlushEvents();
    EXPECT_TRUE(window->bbnInDesign_RemoveInDesignExecutable()->isEnabled());
    // A change elsewhere rebuilds the rows; the picked one is selected again.
    Toggle(Marked(1).first() == cs5 ? cs6 : cs5, 1);
    // The toggle moved the Preferred mark and rebuilt the rows, so picked may no longer be used;
    // the selection is compared by path instead.
    ASSERT_EQ(List()->selectedItems().size(), 1);
    EXPECT_EQ(List()->selectedItems().first()->text(3), cs6);

    QTest::mouseClick(window->bbnInDesign_RemoveInDesignExecutable(), Qt::LeftButton);
    windowtest::FlushEvents();
    ASSERT_EQ(List()->topLevelItemCount(), 1);
    EXPECT_EQ(List()->topLevelItem(0)->text(3), cs5);
    // The selected row is gone and no other takes its place, so there is nothing left to remove.
    EXPECT_FALSE(window->bbnInDesign_RemoveInDesignExecutable()->isEnabled());
}

TEST_F(PreferencesInstallations, OnScreenTheRowsAndTheErrorLineFitInEnglishAndGerman)
{
    SKIP_WITHOUT_X_SERVER();
    Install(QStringLiteral("CS5"), QStringLiteral("7.0.4.553"));
    // This bundle makes the error line appear, so the text check covers the long failure message
    // as well as the rows.
    const QString broken = InstallUnwritable(QStringLiteral("CS6"), QStringLiteral("8.0.1.100"));
    for (const char* code : {"en_US", "de_DE"}) {
        SCOPED_TRACE(code);
        // Set before Start, so that the window is built with the texts of this language.
        qmtest::UseBothTextSystems(QString::fromLatin1(code));
        Start();
        Toggle(broken, 2);
        FinishTasks();
        ASSERT_TRUE(windowtest::WaitFor([this] { return window->isVisible(); }));
        // Gives layout and painting a moment to settle before the texts are measured and the
        // screenshot is taken.
        QTest::qWait(50);
        EXPECT_EQ(qmtest::TextFitProblems(*window), QStringList());
        // Only the first two letters of the code go into the name: en_US gives
        // preferences_installations_rows_en.
        windowtest::SaveWindowScreenshot(*window, QStringLiteral("preferences_installations_rows_") +
                                                      QString::fromLatin1(code).left(2));
        // Ends this language's session and drops the shared installations, so that the next round
        // starts anew. The bundles on disk stay, and the broken one fails again in the second
        // language.
        session->Destructor();
        sessions.clear();
        QMInDesignExecutables::ClearInstance();
        windowtest::FlushEvents();
    }
}

} // namespace
