// Window kMain on a real display, driven as a person would, over a Frettle Set
// made from a sample package by the create script in the running layout
// host: the empty states, a task's busy row and its cancel, adding and
// editing an assignment in place until the set is saved, a double-click,
// an export through the button and the export dialog, the set's folder lost
// while the program is in the background; screenshots in English and German.
#include "app/application/QMMenuBar.h"
#include "app/application/QMModule_WindowFactory.h"
#include "app/session/QMSession.h"
#include "common/AltKeys.h"
#include "common/GuiTestHelpers.h"
#include "common/ProgramLanguages.h"
#include "common/RunningTask.h"
#include "common/TextFit.h"
#include "framework/AppBundle.h"
#include "framework/OpenDialog.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem_Zip.h"
#include "library/files/VizuModule_Log.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/tasks/VizuTask.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuGUIConstUtil_List.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMSessionObj.h"
#include "model/base/QMWindowIDs.h"
#include "model/frettleset/QMFrettleSet.h"
#include "scripting/ExportRunSupport.h"
#include "tests/common/TestPaths.h"
#include "ui/QMAssignmentsWindow.h"
#include "ui/QMModule_Windows.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

namespace WM = VizuModule_WindowManager;
using e_DialogResult = VizuConstUtil_Dialog::e_DialogResult;

// The menu bar as the program's user-interface set-up leaves it.
void MenuBarAsSetUp()
{
    namespace Menu = VizuGUIConstUtil_Menu;
    QMMenuBar::Release();
    auto bar = QMMenuBar::Instance();
    const MenuItemPtr edit = bar->Child(QStringLiteral("EditMenu"));
    int32_t at = Menu::IndexOf(edit, QStringLiteral("EditSep_HiddenChars"));
    Menu::InsertMenuSeparator(edit, at++, QStringLiteral("EditSep_Insert"), true);
    for (const char* name : {"InsertSpecialCharMenu", "InsertWhitespaceMenu", "InsertBreakCharMenu"})
        Menu::InsertMenu(edit, at++, QString::fromLatin1(name), true, false, false);
}

// Runs the action on the modal dialog once it shows, from its own event loop.
void WhenShown(const std::function<void(QDialog*)>& action)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        action(dialog);
    });
    timer->start();
}

class AssignmentsWindowOnScreen : public qmtest::ExportRunTest
{
protected:
    void SetUp() override
    {
        ExportRunTest::SetUp();
        home = qmtest::MakeTempFolder(QStringLiteral("program"));
        for (const char* sub : {"prefs", "machine", "temp", "apps", "export"})
            QDir().mkpath(home + QLatin1Char('/') + QString::fromLatin1(sub));
        qputenv("QM_APPLICATIONS_DIR", (home + QStringLiteral("/apps")).toLocal8Bit());
        VizuModule_FolderItem::g_PrefsFolder = FolderItem::FromPath(home + QStringLiteral("/prefs"));
        VizuModule_FolderItem::g_GlobalPrefsFolder = FolderItem::FromPath(home + QStringLiteral("/machine"));
        VizuModule_FolderItem::g_TempFolder = FolderItem::FromPath(home + QStringLiteral("/temp"));
        VizuModule_FolderItem::g_AppResourcesFolder = AppBundle::Resources();
        VizuConstUtil_Busy::Setup();
        VizuGUIConstUtil_UI::Testing::SetDialogScript(
            [this](const VizuGUIConstUtil_UI::DialogRequest& request) {
                asked << request.textKey;
                return VizuGUIConstUtil_UI::DialogAnswer{e_DialogResult::OK, false, true};
            });
        OpenDialog::SetTestScript(
            [this](const OpenDialog::Request&) { return FolderItem::FromPath(chosen); });
        MenuBarAsSetUp();
        qmtest::SetupProgramLocalization();
        QMModule_Windows::Setup();
        QDir().mkpath(qmtest::paths::Screenshots());
    }
    void TearDown() override
    {
        if (HasFailure())
            for (const QString& line : captured.Messages())
                std::fprintf(stderr, "log: %s\n", qPrintable(line));
        if (session) {
            session->Destructor();
            QCoreApplication::processEvents();
            session.reset();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QMModule_Windows::Takedown();
        qmtest::TakedownProgramLocalization();
        QMMenuBar::Release();
        OpenDialog::SetTestScript({});
        VizuGUIConstUtil_UI::Testing::SetDialogScript({});
        VizuModule_FolderItem::g_PrefsFolder.reset();
        VizuModule_FolderItem::g_GlobalPrefsFolder.reset();
        VizuModule_FolderItem::g_TempFolder.reset();
        VizuModule_FolderItem::g_AppResourcesFolder.reset();
        qunsetenv("QM_APPLICATIONS_DIR");
        ExportRunTest::TearDown();
    }

    // The first sample as a Frettle Set folder, its Base written by the create script in the host.
    QString MakeSetFromSample()
    {
        const QDir samples(qmtest::paths::Samples(u"/idml"));
        const QStringList packages = samples.entryList({QStringLiteral("*.idml")}, QDir::Files, QDir::Name);
        if (packages.isEmpty()) return {};
        const QString title = QFileInfo(packages.front()).completeBaseName();
        EXPECT_TRUE(QFile::copy(samples.filePath(packages.front()), Path(title + QStringLiteral(".indd"))));
        RunScript(
            CreateScript(title + QStringLiteral(".indd"), title + QStringLiteral(".qmts"), Prefs(title)));
        const QString base = Path(title + QStringLiteral(".qmts/Base"));
        {
            VizuModule_Log::TestCapture quiet;
            const auto prefs = QMAssignment::New(nullptr);
            EXPECT_TRUE(prefs->OpenAssignmentFolder(FolderItem::FromPath(base), nullptr, false));
            const DictionaryPtr values = Prefs(title);
            for (const Variant& key : values->Keys())
                prefs->SetPref(key.ToText(), values->Value(key.ToText()));
            EXPECT_TRUE(prefs->SavePrefs());
            prefs->Destructor();
        }
        return Path(title + QStringLiteral(".qmts"));
    }

    void StartSession(const QString& language)
    {
        qmtest::UseBothTextSystems(language);
        session = QMSession::New(true);
        VizuModule_Preferences::LoadAllPrefs();
        session->SetupUI();
        WM::ShowWindowAndNotify(session.get(), QMWindowID::kMain, true, true);
        window =
            qobject_cast<QMAssignmentsWindow*>(WM::GetRegisteredWindow(session.get(), QMWindowID::kMain));
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
    }
    // A fresh copy of the set opened by a drop in a session of the language,
    // with three rows at least; shot on its way when asked.
    void OpenCopyWithThreeRows(const QString& folder, const QString& language, bool shoot)
    {
        const QString copy =
            folder.left(folder.size() - 5) + QLatin1Char('-') + language.left(2) + QStringLiteral(".qmts");
        ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-R"), folder, copy}), 0);
        StartSession(language);
        session->SetChanged(Variant(QMSessionObj::kChangedFrettleSet), true);
        session->NotifyAllListeners(QStringLiteral("Test"));
        if (shoot) Shot(QStringLiteral("empty_state"), language);

        Drop(copy);
        ASSERT_TRUE(windowtest::WaitFor(
            [&] { return Idle() && set()->IsOpen() && window->windowTitle().contains(set()->GetName()); },
            60000));
        if (set()->HasData()) return;
        if (shoot) Shot(QStringLiteral("empty_set"), language);
        for (int i = 0; i < 3; ++i) {
            set()->NewAssignment();
            ASSERT_TRUE(windowtest::WaitFor(
                [&] { return Idle() && set()->GetDataKeys().size() == static_cast<size_t>(i + 1); }, 60000));
        }
    }
    void CloseSession()
    {
        set()->Close(true);
        session->Destructor();
        session.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::shared_ptr<QMFrettleSet> set() { return session->GetCurrentFrettleSet(); }
    bool Idle() { return !VizuModule_Tasks::IsTaskRunning(); }

    // Drops the folder on the window, as the file manager would.
    void Drop(const QString& path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(100, 120), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(window, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(100, 120), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(window, &dropped);
    }
    void Shot(const QString& name, const QString& language)
    {
        windowtest::FlushEvents();
        QTest::qWait(50);
        windowtest::SaveWindowScreenshot(*window, QStringLiteral("assignments_") + name + QLatin1Char('_') +
                                                      language.left(2));
        EXPECT_EQ(qmtest::TextFitProblems(*window), QStringList()) << name.toStdString();
    }
    QLineEdit* EditorAt(int row, int column)
    {
        QTreeWidget* list = window->lsbAssignments();
        return qobject_cast<QLineEdit*>(list->indexWidget(list->model()->index(row, column)));
    }
    void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 5)); }

    VizuModule_Log::TestCapture captured;
    QString home;
    QString chosen;
    QStringList asked;
    std::shared_ptr<QMSession> session;
    QMAssignmentsWindow* window = nullptr;
};

TEST_F(AssignmentsWindowOnScreen, AddEditSaveExportAndLoseTheSetInEnglish)
{
    SKIP_WITHOUT_X_SERVER();
    const QString folder = MakeSetFromSample();
    if (folder.isEmpty()) GTEST_SKIP() << "no samples here";
    const QString name = QFileInfo(folder).completeBaseName();
    StartSession(QStringLiteral("en_US"));

    // Opening through a drop: the dispatcher starts the open task.
    bool exportBusySeen = false;
    Drop(folder);
    ASSERT_TRUE(windowtest::WaitFor([&] { return Idle() && set()->IsOpen(); }, 60000));
    // The window follows the set with the notification that ends the task.
    EXPECT_TRUE(windowtest::WaitFor([&] {
        return QString(window->windowTitle()).remove(QStringLiteral("[*]")) ==
               QStringLiteral("Frettle Set - ") + name;
    })) << window->windowTitle().toStdString();
    EXPECT_TRUE(window->labNoAssignments()->text().contains(QLatin1Char('"') + name + QLatin1Char('"')));

    // Add: the new row's Name cell opens with its text selected.
    Click(window->bbnAddAssignment());
    ASSERT_TRUE(windowtest::WaitFor([&] { return Idle() && EditorAt(0, 0) != nullptr; }, 60000));
    QLineEdit* editor = EditorAt(0, 0);
    EXPECT_EQ(editor->selectedText(), editor->text());
    QTest::keyClicks(editor, QStringLiteral("Chapter One"));
    QTest::keyClick(editor, Qt::Key_Tab);
    ASSERT_TRUE(windowtest::WaitFor([&] { return EditorAt(0, 1) != nullptr; }));
    QTest::keyClicks(EditorAt(0, 1), QStringLiteral("de"));
    QTest::keyClick(EditorAt(0, 1), Qt::Key_Tab);
    ASSERT_TRUE(windowtest::WaitFor([&] { return EditorAt(0, 2) != nullptr; }));
    QTest::keyClicks(EditorAt(0, 2), QStringLiteral("First draft"));
    EXPECT_FALSE(window->timDeselectionTimer()->isActive()) << "nothing is saved while editing goes on";
    QTest::keyClick(EditorAt(0, 2), Qt::Key_Return);
    const auto member = set()->GetAssignmentByID(Variant(0));
    ASSERT_TRUE(member);
    const QString prefs = member->GetFolder()->NativePath() + QStringLiteral("/Preferences.qmp");
    EXPECT_TRUE(windowtest::WaitFor(
        [&] {
            const QString text = qmtest::ReadText(prefs);
            return Idle() && !set()->IsDirty() && text.contains(QStringLiteral("Name=Chapter One\n")) &&
                   text.contains(QStringLiteral("Comments=First draft\n")) &&
                   text.contains(QStringLiteral("Language=de\n"));
        },
        20000))
        << qmtest::ReadText(prefs).toStdString();
    EXPECT_EQ(window->lsbAssignments()->topLevelItem(0)->text(0), QStringLiteral("Chapter One"));

    // A double-click opens the preview window.
    QTreeWidget* list = window->lsbAssignments();
    const QRect cell = list->visualItemRect(list->topLevelItem(0));
    // A click first: the test's double click alone brings no press to the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(windowtest::WaitFor(
        [&] { return Idle() && WM::IsWindowShowing(member.get(), QMWindowID::kPreview); }, 60000))
        << "current " << set()->HasCurrent() << " loaded " << member->IsLoaded() << " frettlable "
        << member->IsFrettlable() << " editors " << (EditorAt(0, 0) != nullptr);

    // Export: the button, the export dialog answered, a sound package.
    {
        VizuModule_Log::TestCapture quiet;
        ASSERT_TRUE(member->Unload(true));
    }
    set()->SetSelected({member->GetID()});
    session->SetChanged(Variant(QMSessionObj::kChangedAssignment), true);
    session->NotifyAllListeners(QStringLiteral("Test"));
    const auto answerExportDialog = [] {
        WhenShown([](QDialog* dialog) {
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->isDefault()) button->click();
        });
    };
    // First an export cancelled from the busy row, into a folder of its own.
    chosen = qmtest::MakeTempFolder(QStringLiteral("cancelled"));
    answerExportDialog();
    ASSERT_TRUE(window->bbnExportAssignment()->isEnabled());
    Click(window->bbnExportAssignment());
    // The task's thread makes itself current a moment after the click; on a
    // busy machine the checks below would otherwise find no task yet and let
    // this export run on into the next one.
    ASSERT_TRUE(windowtest::WaitFor(
        [&] { return VizuModule_Tasks::GetCurrentTask() != nullptr || member->IsExported(); }, 60000));
    session->NotifyAllListeners(QStringLiteral("Test"));
    if (!window->prbBusy()->isHidden()) {
        exportBusySeen = true;
        EXPECT_FALSE(window->bbnCancel()->isHidden());
        EXPECT_FALSE(window->labStatus()->text().isEmpty());
        EXPECT_EQ(window->labStatus()->text(), VizuTask::GetLastTaskMessage());
        EXPECT_FALSE(window->lsbAssignments()->isEnabled());
        EXPECT_FALSE(window->bbnAddAssignment()->isEnabled());
        Click(window->bbnCancel());
        ASSERT_TRUE(windowtest::WaitFor([&] { return Idle(); }, 120000));
        EXPECT_TRUE(windowtest::WaitFor([&] { return window->prbBusy()->isHidden(); }));
        EXPECT_TRUE(window->labStatus()->text().isEmpty());
        EXPECT_TRUE(window->lsbAssignments()->isEnabled());
        EXPECT_TRUE(window->bbnAddAssignment()->isEnabled());
    }
    RecordProperty("export_busy_row_seen", exportBusySeen ? "yes" : "no");
    // A stopped task ends at its next check; its record goes when it has.
    ASSERT_TRUE(windowtest::WaitFor([&] { return !VizuModule_Tasks::GetCurrentTask(); }, 120000));
    // An export that ended before the busy row was looked at marks the member
    // once it has been told; only then is the mark taken back.
    if (!exportBusySeen) {
        ASSERT_TRUE(windowtest::WaitFor([&] { return Idle() && member->IsExported(); }, 60000));
    }
    if (member->IsExported()) {
        member->SetPref(QStringLiteral("Exported"), Variant(false));
        ASSERT_TRUE(member->SavePrefs());
    }
    session->SetChanged(Variant(QMSessionObj::kChangedFrettleSet), true);
    session->NotifyAllListeners(QStringLiteral("Test"));
    set()->SetSelected({member->GetID()});
    session->SetChanged(Variant(QMSessionObj::kChangedAssignment), true);
    session->NotifyAllListeners(QStringLiteral("Test"));

    chosen = home + QStringLiteral("/export");
    // The window turns the button back on when it hears the stopped task end.
    ASSERT_TRUE(
        windowtest::WaitFor([&] { return Idle() && window->bbnExportAssignment()->isEnabled(); }, 60000));
    answerExportDialog();
    Click(window->bbnExportAssignment());
    ASSERT_TRUE(windowtest::WaitFor([&] { return Idle() && member->IsExported(); }, 120000));
    const QStringList made = QDir(chosen).entryList(QDir::Files);
    ASSERT_EQ(made.size(), 1)
        << captured.Messages().filter(QStringLiteral("xport")).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(qmtest::UnzipTestProblem(chosen + QLatin1Char('/') + made.front()), QString());
    QStringList entries;
    for (const qmtest::PackageEntry& entry : qmtest::ReadPackage(chosen + QLatin1Char('/') + made.front()))
        entries << entry.name;
    for (const char* wanted :
         {"Assignment/Frettled.idml", "Assignment/Original.idml", "Assignment/Preferences.qmp"})
        EXPECT_TRUE(entries.contains(QString::fromLatin1(wanted))) << wanted;

    // The exported row: bold italic, not editable, and a double-click opens nothing.
    session->SetChanged(Variant(QMSessionObj::kChangedFrettleSet), true);
    session->NotifyAllListeners(QStringLiteral("Test"));
    EXPECT_TRUE(list->topLevelItem(0)->font(0).italic());
    EXPECT_FALSE(window->bbnEditAssignment()->isEnabled());
    WM::ShowWindowAndNotify(member.get(), QMWindowID::kPreview, false, true);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::qWait(100);
    EXPECT_FALSE(WM::IsWindowShowing(member.get(), QMWindowID::kPreview));
    EXPECT_TRUE(Idle());

    // Import: the recipient's return, a ".qmas" made here from the package.
    const QString recipient = qmtest::MakeTempFolder(QStringLiteral("recipient"));
    ASSERT_TRUE(VizuModule_FolderItem::Unzip(FolderItem::FromPath(chosen + QLatin1Char('/') + made.front()),
                                             FolderItem::FromPath(recipient)));
    const QString returned =
        qmtest::MakeTempFolder(QStringLiteral("returned")) + QStringLiteral("/Return.qmas");
    ASSERT_TRUE(VizuModule_FolderItem::Zip(FolderItem::FromPath(returned), FolderItem::FromPath(recipient)));
    chosen = returned;
    ASSERT_TRUE(window->bbnImportAssignment()->isEnabled());
    Click(window->bbnImportAssignment());
    const auto imported = [&] {
        const auto now = set()->GetAssignmentByID(member->GetID());
        return now && !now->IsExported();
    };
    EXPECT_TRUE(windowtest::WaitFor([&] { return Idle() && imported(); }, 120000))
        << captured.Messages().filter(QStringLiteral("mport")).join(QLatin1Char('\n')).toStdString();
    // The row is editable again once the list follows.
    EXPECT_TRUE(windowtest::WaitFor([&] { return !list->topLevelItem(0)->font(0).italic(); }));

    // Delete with the row selected asks the removal question once.
    set()->SetSelected({member->GetID()});
    session->SetChanged(Variant(QMSessionObj::kChangedAssignment), true);
    session->NotifyAllListeners(QStringLiteral("Test"));
    VizuGUIConstUtil_UI::Testing::SetDialogScript([this](const VizuGUIConstUtil_UI::DialogRequest& request) {
        asked << request.textKey;
        return VizuGUIConstUtil_UI::DialogAnswer{e_DialogResult::Cancel, false, true};
    });
    asked.clear();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(asked.size(), 1) << asked.join(QLatin1Char(',')).toStdString();

    // The set's folder goes while the program is in the background.
    // With unsaved changes, so the session keeps the set that lost its folder.
    set()->SetDirty();
    captured.Clear();
    asked.clear();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // Away and back: the other windows' turn first, then this one's.
    window->raise();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, 3000));
    QEvent activation(QEvent::ActivationChange);
    QApplication::sendEvent(window, &activation);
    EXPECT_TRUE(windowtest::WaitFor([&] { return !set()->IsOpen(); }));
    EXPECT_EQ(captured.Messages(VizuModule_Log::e_Level::Warning)
                  .filter(QStringLiteral("Frettle Set is suddenly invalid, closing it down!"))
                  .size(),
              1);
    RecordProperty("asked_on_close", asked.join(QLatin1Char(',')).toStdString());
}

TEST_F(AssignmentsWindowOnScreen, ScreenshotsInEnglishAndGerman)
{
    SKIP_WITHOUT_X_SERVER();
    const QString folder = MakeSetFromSample();
    if (folder.isEmpty()) GTEST_SKIP() << "no samples here";
    for (const char* code : {"en_US", "de_DE"}) {
        SCOPED_TRACE(code);
        const QString language = QString::fromLatin1(code);
        OpenCopyWithThreeRows(folder, language, true);
        if (HasFatalFailure()) return;
        // Names, and one exported row.
        const std::vector<Variant> ids = set()->GetDataKeys();
        ASSERT_GE(ids.size(), 3u);
        const QStringList names = {QStringLiteral("Chapter One"), QStringLiteral("Chapter Two"),
                                   QStringLiteral("Sidebar")};
        for (size_t i = 0; i < 3; ++i) {
            const auto member = set()->GetAssignmentByID(ids[i]);
            member->SetPref(QStringLiteral("Name"), Variant(names[static_cast<int>(i)]));
            member->SetPref(QStringLiteral("Language"),
                            Variant(i == 2 ? QStringLiteral("fr") : QStringLiteral("de")));
            member->SetPref(QStringLiteral("Exported"), Variant(i == 1));
            ASSERT_TRUE(member->SavePrefs());
        }
        set()->SetSelected({ids[0]});
        session->SetChanged(Variant(QMSessionObj::kChangedFrettleSet), true);
        session->NotifyAllListeners(QStringLiteral("Test"));
        Shot(QStringLiteral("exported_row"), language);

        // A cell being edited.
        ASSERT_TRUE(VizuGUIConstUtil_List::Edit_Cell(window->lsbAssignments(), 0, 2));
        EditorAt(0, 2)->setText(QStringLiteral("Proofread twice"));
        Shot(QStringLiteral("cell_edited"), language);
        QTest::keyClick(EditorAt(0, 2), Qt::Key_Escape);

        // A task running: the busy row with its text.
        VizuModule_Tasks::SetCurrentTask(std::make_shared<qmtest::RunningTask>());
        session->NotifyAllListeners(QStringLiteral("Test"));
        EXPECT_FALSE(window->labStatus()->text().isEmpty());
        Shot(QStringLiteral("busy_row"), language);
        VizuModule_Tasks::SetCurrentTask(nullptr);
        session->NotifyAllListeners(QStringLiteral("Test"));

        CloseSession();
    }
}

// The bar's letters open their menus (Alt+F File) from the list; in a cell
// being edited no other Alt and a letter types, and AltGr's characters do.
// A menu that opens ends the cell's editing, as a click on the bar does.
TEST_F(AssignmentsWindowOnScreen, AltAndALetterInTheListAndInACellInEnglishAndGerman)
{
    SKIP_WITHOUT_X_SERVER();
    const QString folder = MakeSetFromSample();
    if (folder.isEmpty()) GTEST_SKIP() << "no samples here";
    for (const bool german : {false, true}) {
        const QString language = german ? QStringLiteral("de_DE") : QStringLiteral("en_US");
        SCOPED_TRACE(language.toStdString());
        OpenCopyWithThreeRows(folder, language, false);
        if (HasFatalFailure()) return;
        set()->SetSelected({set()->GetDataKeys().front()});
        session->SetChanged(Variant(QMSessionObj::kChangedFrettleSet), true);
        session->NotifyAllListeners(QStringLiteral("Test"));
        QTreeWidget* list = window->lsbAssignments();
        list->setFocus();
        ASSERT_TRUE(windowtest::WaitFor([&] { return QApplication::focusWidget() == list; }));
        const auto row = [list] { return list->topLevelItem(0)->text(2); };
        altkeys::ExpectMenuLettersOpenTheirMenus(*window, list, row, altkeys::BarLetters(german),
                                                 QStringLiteral("assignments_alt_") + language.left(2));

        ASSERT_TRUE(VizuGUIConstUtil_List::Edit_Cell(list, 0, 2));
        QLineEdit* cell = EditorAt(0, 2);
        ASSERT_TRUE(cell);
        cell->setFocus();
        ASSERT_TRUE(windowtest::WaitFor([&] { return QApplication::focusWidget() == cell; }));
        const altkeys::TextOf text = [cell] { return cell->text(); };
        altkeys::ExpectUnmarkedLettersTypeNothing(cell, text, altkeys::OtherLetters(german));
        altkeys::ExpectAltGrCharactersTyped(cell, text);
        QTest::keyClick(cell, Qt::Key_Escape);
        CloseSession();
    }
}

} // namespace
