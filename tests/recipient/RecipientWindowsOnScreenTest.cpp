// The recipient program on a real display: the send-back started from the
// preview window's button, and the windows a recipient sees, in English and
// German, each grabbed to a screenshot and checked for text that does not fit.
#include "common/AccessRights.h"
#include "common/AltKeys.h"
#include "common/DamagedZip.h"
#include "common/FileContents.h"
#include "common/ForeignLock.h"
#include "common/MenuClicks.h"
#include "common/MenuShot.h"
#include "common/Samples.h"
#include "common/TextFit.h"
#include "framework/FileWrite.h"
#include "framework/OpenDialog.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/files/VizuFolderLock.h"
#include "library/ui/VizuDialogLabel.h"
#include "model/stories/QMStory.h"
#include "RecipientProgram.h"
#include "tests/common/TestPaths.h"
#include "textkit/document/FTDocument.h"
#include "ui/preferences/QMPreferencesWindow.h"
#include "ui/QMEditField.h"
#include "ui/QMFrettlingWindow.h"
#include "ui/QMMacStartupScreen.h"
#include "ui/QMStartupScreenContainer.h"

#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

using recipienttest::RecipientProgram;
namespace WM = VizuModule_WindowManager;

// Fixture that drives the recipient program through its real windows on an X display. The base
// class starts the program, plays the answers scripted in `answers` to its dialogs and records
// their names in `dialogs`, while this class replaces the save dialog and adds helpers for sending
// back, running outside tools and checking text. Tests that loop over languages or cases call
// TearDown and SetUp themselves, so that each round starts from a fresh program. The framework's
// own pair covers the start of the first round and the end of the last.
class RecipientOnScreen : public RecipientProgram
{
protected:
    void SetUp() override
    {
        // The base is set up before the platform check, so TearDown finds the same state whether
        // or not the test is skipped. A skip raised during the framework's own SetUp keeps the
        // test body from running at all.
        RecipientProgram::SetUp();
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X server";
        ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("out"))));
        // The script stands in for the save dialog: it notes the proposed name and returns
        // `destination`, or null when that is empty, as if no file had been chosen. It reads
        // `destination` at the moment of the request, so a test may set or clear it after SetUp.
        SaveDialog::SetTestScript([this](const SaveDialog::Request& request) -> FolderItemPtr {
            asked << request.fileName;
            return destination.isEmpty() ? nullptr : FolderItem::FromPath(destination);
        });
    }

    // Clicks the preview's Send Back button; when a package is to be
    // written, lets its task run to the end.
    void ClickSendBack(bool writes)
    {
        const QString finished = QStringLiteral("VizuTask.Run : Finished task: SendingBackAssignment");
        // The count is taken before the click because the log may already hold the end of an
        // earlier send-back. With one finished task logged, the wait ends only at the second.
        const int before = Count(finished);
        QTest::mouseClick(Preview()->bbnSendBackAssignment(), Qt::LeftButton);
        windowtest::FlushEvents();
        if (writes) {
            EXPECT_TRUE(windowtest::WaitFor([&] { return Count(finished) > before; }, 30000));
        }
        windowtest::FlushEvents();
    }

    // Runs a tool to its end, waiting at most 30 seconds, and returns its standard output followed
    // by its error output, so that a failed check can print both. The exit code is handed out only
    // when the caller passes a place for it.
    static QString Run(const QString& program, const QStringList& arguments, int* code = nullptr)
    {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(30000);
        if (code) *code = process.exitCode();
        return QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
    }

    // The library's dialog labels wrap their text themselves: such a label
    // fits when its wrapped lines do.
    static void ExpectTextFits(const QWidget& window, const char* what)
    {
        // Starts from the general list of misfits and strikes out lines that contain the text of a
        // self-wrapping label whose drawn height is within its own. A label 60 pixels high drawing
        // 48 is struck from the list; one drawing 64 keeps its line and makes the check fail.
        QStringList problems = qmtest::TextFitProblems(window);
        for (const QLabel* label : window.findChildren<QLabel*>())
            if (dynamic_cast<const VizuDialogLabel*>(label) &&
                windowtest::DrawnHeight(label) <= label->height())
                problems.removeIf([label](const QString& line) { return line.contains(label->text()); });
        // Comparing the joined list with an empty string, and not just testing for emptiness,
        // makes a failure print every remaining problem, one to a line.
        EXPECT_EQ(problems.join(QLatin1Char('\n')).toStdString(), "") << what;
    }

    // Path the scripted save dialog answers with; empty means that no file is chosen.
    QString destination;
    // File names the program proposed to the save dialog, one entry per request in the order they
    // came.
    QStringList asked;
};

// Sends the same assignment back three times in one run of the program, answering the question
// about unsaved changes differently each time. The order matters: the assignment is marked changed
// once, Cancel and Don't Save both leave it so, and only the final Save clears the mark. The
// package written in the second step is then taken apart with unzip and zipinfo.
TEST_F(RecipientOnScreen, SendBackFromThePreviewWindowsButton)
{
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Preview()));
    // Set before the Cancel step too, so that a program that wrongly went on to ask for a file
    // would get a usable path and be caught by the check that nothing exists there.
    destination = Path(QStringLiteral("out/Back.qmas"));

    // Unsaved changes: Cancel writes nothing and asks for no file.
    assignment->SetDirty();
    dialogs.clear();
    answers = {Answer::Cancel};
    ClickSendBack(false);
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("SaveAssignment")});
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(QFile::exists(destination));

    // Don't Save: the folder as last saved is packed, the edits stay unsaved
    // in the window that stays.
    dialogs.clear();
    answers = {Answer::Alternate};
    ClickSendBack(true);
    // The notice about a first send-back follows the question here because this is the first time
    // a package is really written; the Save step further down expects it to stay away.
    EXPECT_EQ(dialogs, (QStringList{QStringLiteral("SaveAssignment"),
                                    QStringLiteral("SendBackAssignmentForFirstTime")}));
    EXPECT_EQ(asked, QStringList{assignment->GetName() + QStringLiteral(".qmas")});
    ASSERT_TRUE(QFile::exists(destination));
    EXPECT_TRUE(assignment->IsDirty());
    EXPECT_TRUE(Preview()->isVisible());
    EXPECT_FALSE(QuitRequested());
    // What is shown to the user afterwards is the folder that holds the package, listed once, and
    // not the package file itself.
    EXPECT_EQ(shown, QStringList{Path(QStringLiteral("out"))});

    // Starts at -1 so that success can only come from a code Run has stored. The tool's own
    // closing words are checked as well.
    int code = -1;
    const QString tested = Run(QStringLiteral("unzip"), {QStringLiteral("-t"), destination}, &code);
    EXPECT_EQ(code, 0) << tested.toStdString();
    EXPECT_TRUE(tested.contains(QStringLiteral("No errors detected"))) << tested.toStdString();
    // With -1 zipinfo prints one entry name per line. Dropping empty parts removes the one after
    // the last line break, which matters because the number of names is compared with the entry
    // counts below.
    const QStringList names = Run(QStringLiteral("zipinfo"), {QStringLiteral("-1"), destination})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_TRUE(names.contains(QStringLiteral("Preferences.qmp")))
        << names.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Original.idml")));
    EXPECT_TRUE(names.contains(QStringLiteral("Frettled.idml")));
    // Entries must lie at the top level or under Previews/, with no entry for a folder itself.
    // "Original.idml" and "Previews/1.png" would pass; "Previews/" and "Assignment/Original.idml"
    // would not.
    for (const QString& name : names) {
        EXPECT_FALSE(name.endsWith(QLatin1Char('/'))) << "no folder entries: " << name.toStdString();
        EXPECT_FALSE(name.startsWith(QStringLiteral("Assignment/"))) << "no enclosing folder";
        EXPECT_TRUE(!name.contains(QLatin1Char('/')) || name.startsWith(QStringLiteral("Previews/")))
            << name.toStdString();
    }
    // Every entry deflated, none with an extra field.
    const QString verbose = Run(QStringLiteral("zipinfo"), {QStringLiteral("-v"), destination});
    // Counts matches of a pattern in the verbose listing, which describes each entry in turn. A
    // package of five names must therefore give five deflated methods and five empty extra fields;
    // a single stored entry would make it four.
    const auto count = [&](const char* pattern) {
        return verbose.count(QRegularExpression(QString::fromLatin1(pattern)));
    };
    EXPECT_EQ(count("compression method:\\s+deflated"), names.size()) << verbose.toStdString();
    EXPECT_EQ(count("length of extra field:\\s+0 bytes"), names.size());

    // Save: saved first, told "saved" after, then sent back.
    dialogs.clear();
    answers = {Answer::OK};
    // The package from the previous step is removed first, so that the file found at the end can
    // only have been written by this send-back.
    QFile::remove(destination);
    ClickSendBack(true);
    // The second dialog is now the notice of a first save, since the earlier steps stored nothing.
    EXPECT_EQ(dialogs,
              (QStringList{QStringLiteral("SaveAssignment"), QStringLiteral("SaveAssignmentForFirstTime")}));
    EXPECT_FALSE(assignment->IsDirty());
    EXPECT_TRUE(QFile::exists(destination));
}

// Walks through the windows a recipient meets, once per language: start-up screen, preview,
// Frettling window with its Edit menu, both preferences pages and the send-back notice. Each is
// grabbed to a picture, and all but the start-up screen and the menu are checked for text that
// does not fit. The steps share one running program, so each must leave the assignment unchanged
// for the next.
TEST_F(RecipientOnScreen, TheRecipientsWindowsInBothLanguages)
{
    SKIP_WITHOUT_SAMPLE("four-pages-layers.idml");
    for (const char* code : {"en_US", "de_DE"}) {
        SCOPED_TRACE(code);
        // Ends the previous round, or on the first pass the set-up the framework has just made,
        // and begins again. The language is set before Start so that the windows are built in it.
        TearDown();
        SetUp();
        UseLanguage(QString::fromLatin1(code));
        Start(recipienttest::WriteSixPages);

        // The start-up screen as the start shows it.
        const auto session = Session();
        session->ShowStartupScreen(true);
        session->SetStartupScreenText(
            VizuConstUtil_Language::GetTextMessage(QStringLiteral("LoadingUI"), false), false);
        // The session hands out no pointer to the start-up screen here, so it is looked for among
        // the application's top-level widgets. Hidden ones are passed over, and the test stops if
        // no visible one is found.
        QMMacStartupScreen* startup = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* screen = qobject_cast<QMMacStartupScreen*>(widget); screen && screen->isVisible())
                startup = screen;
        ASSERT_TRUE(startup);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(startup));
        // isVisibleTo asks whether the decoration would show along with its window, so the check
        // concerns the decoration's own hidden state and not what happens to cover it.
        EXPECT_FALSE(startup->GetScreenContainer()->cnvExtraDecoration()->isVisibleTo(startup));
        // Drawn by itself: at start it stands alone, here the preview already lies over it.
        const QString shot =
            qmtest::paths::Screenshots(u"/%1.png").arg(ShotName(QStringLiteral("recipient_startup_screen")));
        EXPECT_TRUE(startup->grab().save(shot));
        session->ShowStartupScreen(false);

        QMPreviewWindow* preview = Preview();
        preview->raise();
        preview->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
        // Placed at 535 it runs past the edge of the screen, which the grab cuts.
        preview->move(20, 40);
        // An X window manager carries out a move in its own time, after the call has returned. The
        // pause lets the window reach its new place before the screenshot is taken.
        QTest::qWait(200);
        windowtest::FlushEvents();
        windowtest::SaveWindowScreenshot(*preview, ShotName(QStringLiteral("recipient_preview_main_window")));
        ExpectTextFits(*preview, "preview window");

        ASSERT_TRUE(ShowFrettling());
        auto* frettling = AssignmentWindow<QMFrettlingWindow>(QMFrettlingWindow::kWindowID);
        ASSERT_TRUE(frettling);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frettling));
        windowtest::FlushEvents();
        windowtest::SaveWindowScreenshot(*frettling, ShotName(QStringLiteral("recipient_frettling_window")));
        ExpectTextFits(*frettling, "Frettling window");
        // Its Edit menu names Undo and Redo in the window's language (nothing typed:
        // the assignment stays unchanged for the send-back below).
        frettling->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frettling));
        frettling->steFrettledContents()->setFocus();
        QMenu* edit = windowtest::OpenMenuAndShoot(*frettling, QStringLiteral("EditMenu"),
                                                   ShotName(QStringLiteral("recipient_edit_menu")));
        ASSERT_TRUE(edit);
        const bool german = QString::fromLatin1(code) == QLatin1String("de_DE");
        // Undo and Redo must be the first two entries, in that order. An action's text keeps the
        // ampersand that marks its access key, so the expected words carry it as well.
        EXPECT_EQ(edit->actions().value(0)->text(),
                  german ? QStringLiteral("&Rückgängig") : QStringLiteral("&Undo"));
        EXPECT_EQ(edit->actions().value(1)->text(),
                  german ? QStringLiteral("&Wiederholen") : QStringLiteral("&Redo"));
        // Escape closes the menu without choosing anything. An open popup menu takes mouse and
        // keyboard input, so the later clicks would not reach their windows.
        QTest::keyClick(edit, Qt::Key_Escape);
        windowtest::FlushEvents();

        WM::ShowWindowAndNotify(session.get(), QMPreferencesWindow::kWindowID, true, true);
        auto* preferences = SessionWindow<QMPreferencesWindow>(QMPreferencesWindow::kWindowID);
        ASSERT_TRUE(preferences);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(preferences));
        EXPECT_EQ(preferences->tbpPreferences()->count(), 2);
        windowtest::SaveWindowScreenshot(*preferences,
                                         ShotName(QStringLiteral("recipient_preferences_appearance")));
        ExpectTextFits(*preferences, "preferences, Appearance");
        // The first page was grabbed as the window opened; index 1 is the second and last. Events
        // are flushed so that it is laid out before it is grabbed and measured.
        preferences->tbpPreferences()->setCurrentIndex(1);
        windowtest::FlushEvents();
        windowtest::SaveWindowScreenshot(*preferences,
                                         ShotName(QStringLiteral("recipient_preferences_advanced")));
        ExpectTextFits(*preferences, "preferences, Advanced");
        QTest::mouseClick(preferences->psbOk(), Qt::LeftButton);

        // The first-time notice as a real dialog; no file is chosen after it.
        VizuGUIConstUtil_UI::Testing::SetDialogScript({});
        destination.clear();
        bool grabbed = false;
        // Has to be in place before the click, as the dialog it waits for comes up because of that
        // click. Pressing Return inside the callback closes the notice and lets the send-back go
        // on to ask for a file.
        recipienttest::WhenShown([&](QDialog* dialog) {
            windowtest::SaveWindowScreenshot(*dialog, ShotName(QStringLiteral("recipient_sendback_notice")));
            ExpectTextFits(*dialog, "send-back notice");
            grabbed = true;
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        preview->raise();
        QTest::mouseClick(preview->bbnSendBackAssignment(), Qt::LeftButton);
        // Both conditions are needed: before the notice appears there is no modal window either,
        // so the absence of one would prove nothing without `grabbed`.
        EXPECT_TRUE(windowtest::WaitFor([&] { return grabbed && !QApplication::activeModalWidget(); }));
        EXPECT_FALSE(asked.isEmpty()) << "the file was asked for after the notice";
        ScriptDialogs();
    }
}

// The recipient edits in the Frettling window: with the caret in the story,
// Alt and a menu's letter opens that menu, no Alt and a letter types, and
// AltGr's characters do.
TEST_F(RecipientOnScreen, AltAndALetterInTheFrettlingWindowInBothLanguages)
{
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german ? "de_DE" : "en_US");
        TearDown();
        SetUp();
        UseLanguage(german ? QStringLiteral("de_DE") : QStringLiteral("en_US"));
        Start();
        ASSERT_TRUE(ShowFrettling());
        auto* frettling = AssignmentWindow<QMFrettlingWindow>(QMFrettlingWindow::kWindowID);
        ASSERT_TRUE(frettling);
        frettling->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frettling));
        QMEditField* field = frettling->steFrettledContents();
        field->setFocus();
        // On X the keyboard focus arrives only after the window has become active, so the test
        // waits until the field really has it; keys sent earlier could go elsewhere.
        ASSERT_TRUE(windowtest::WaitFor([&] { return QApplication::focusWidget() == field; }));
        // Reads the document's text afresh at each call, which lets the helpers compare what stood
        // there before and after a key.
        const altkeys::TextOf text = [field] { return field->getDoc()->getText(); };
        altkeys::ExpectMenuLettersOpenTheirMenus(*frettling, field, text, altkeys::BarLetters(german),
                                                 ShotName(QStringLiteral("recipient_frettling_alt")));
        altkeys::ExpectUnmarkedLettersTypeNothing(field, text, altkeys::OtherLetters(german));
        altkeys::ExpectAltGrCharactersTyped(field, text);
    }
}

// File > Revert Assignment chosen through either window's own menu while the
// open story holds an edit not yet stored: the question about that edit
// answered Don't Save drops it, Save keeps it; the windows come back, and the
// program goes on.
TEST_F(RecipientOnScreen, RevertWithAnUnstoredEditFromEitherWindowInEitherAnswer)
{
    struct Case
    {
        const char* what;
        bool fromPreview;
        // Answer to the second question, the one about the unstored edit; the first, about
        // reverting at all, is answered OK in every case.
        Answer storyAnswer;
    };
    const Case cases[] = {
        {"Frettling window, Don't Save", false, Answer::Alternate},
        {"Frettling window, Save", false, Answer::OK},
        {"preview window, Don't Save", true, Answer::Alternate},
        {"preview window, Save", true, Answer::OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Start();
        ASSERT_TRUE(ShowFrettling());
        auto* frettling = AssignmentWindow<QMFrettlingWindow>(QMFrettlingWindow::kWindowID);
        ASSERT_TRUE(frettling && QTest::qWaitForWindowExposed(frettling));
        const QMStoryPtr story = assignment->cp_Stories()->GetCurrentStory();
        ASSERT_TRUE(story);
        // The ID and the text are noted before anything is typed. Reverting loads the assignment
        // again, so the story is looked up by this ID afterwards and not through the earlier
        // pointer.
        const QString storyID = story->cp_ID();
        const QString saved = story->GetContents(false);
        frettling->activateWindow();
        frettling->steFrettledContents()->setFocus();
        // The letters are typed into the edit field and nothing stores them in the story, which is
        // the state the question about the edit depends on.
        QTest::keyClicks(frettling->steFrettledContents(), QStringLiteral("Zq"));
        windowtest::FlushEvents();

        // The command goes through the menu of this window. The Frettling window is already
        // active; the preview has to be brought to the front first.
        VizuWindow* target = frettling;
        if (c.fromPreview) {
            target = Preview();
            target->raise();
            target->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(target));
        }
        dialogs.clear();
        // Answers are used in the order the questions come: first whether to revert, then what to
        // do with the edit.
        answers = {Answer::OK, c.storyAnswer};
        const windowtest::MenuChoice choice =
            windowtest::ChooseFromMenuBar(target, QMMenuBar::Instance(), QStringLiteral("FileMenu"),
                                          QStringLiteral("FileRevertAssignment"));
        ASSERT_TRUE(choice.chosen);
        EXPECT_TRUE(choice.menuOutlivedTheCommand) << "no window is freed under its open menu";
        windowtest::FlushEvents();
        // The revert goes on after the menu command has returned. Waiting for a loaded assignment
        // with no task running keeps the checks below from reading a half-loaded state.
        ASSERT_TRUE(windowtest::WaitFor(
            [&] { return assignment->IsLoaded() && !VizuModule_Tasks::IsTaskRunning(); }, 30000));
        windowtest::FlushEvents();
        QStringList expected{QStringLiteral("RevertAssignment"), QStringLiteral("SaveAssignment")};
        // The first save tells where the changes go.
        if (c.storyAnswer == Answer::OK) expected << QStringLiteral("SaveAssignmentForFirstTime");
        EXPECT_EQ(dialogs, expected);
        // Holds for both answers: Don't Save drops the edit, and Save stores it before the
        // assignment is loaded again, so either way the window matches the disk.
        EXPECT_FALSE(assignment->IsDirty());
        EXPECT_FALSE(QuitRequested());
        ASSERT_TRUE(Preview());
        EXPECT_TRUE(Preview()->isVisible());
        const QMStoryPtr reverted = assignment->cp_Stories()->GetStoryByID(Variant(storyID));
        ASSERT_TRUE(reverted);
        const QString contents = reverted->GetContents(false);
        // After Save only the presence of the typed letters is checked, because the test does not
        // fix where the caret stood. After Don't Save the text must equal the noted one exactly.
        if (c.storyAnswer == Answer::OK) {
            EXPECT_TRUE(contents.contains(QStringLiteral("Zq"))) << contents.toStdString();
        } else {
            EXPECT_EQ(contents, saved);
        }
        // The program goes on: the Frettling window opens the story again.
        ASSERT_TRUE(ShowFrettling());
    }
}

// A second program on an assignment another session holds, one whose lock
// cannot be written for want of room, or one with another user's lock it may
// not remove: the message says which, in English and German, and the
// program quits without touching the folder.
TEST_F(RecipientOnScreen, AnAssignmentHeldElsewhereOrTakingNoLockIsToldInBothLanguages)
{
    // Declared outside the cases because one of them fills it through a captured reference, and
    // the lock has to stay in place until the program has met it.
    std::unique_ptr<qmtest::ForeignUsersLock> left;
    struct Case
    {
        const char* name;
        // Brings about the obstacle. It runs after the assignment folder and its package exist,
        // since two of the cases put a lock into that folder.
        std::function<void(RecipientOnScreen&)> spoil;
        QStringList told; // in English, then German
        // Pieces the message must contain in either language, such as names and paths, which are
        // not translated.
        std::vector<const char*> parts;
    };
    const std::vector<Case> cases{
        {"in_use",
         [](RecipientOnScreen& t) {
             // The comparison below respects case: the user given here in lower case is expected
             // in the message as "Parcelmate", next to the name of the computer.
             ASSERT_TRUE(qmtest::WriteLockFromAnotherComputer(t.AssignmentPath(), "parcelmate"));
         },
         {QStringLiteral("already open"), QStringLiteral("bereits geöffnet")},
         {"Parcelmate", "drafting-mac"}},
        {"not_locked",
         [](RecipientOnScreen&) {
             // The hook is asked before each step of a file write and returns the error that step
             // should meet, 0 for none. Here creating a file fails as on a full disk while the
             // other steps go through.
             FileWrite::Testing::SetStepHook(
                 [](const char* what) { return QByteArray(what) == "create" ? ENOSPC : 0; });
         },
         {QStringLiteral("could not be locked"), QStringLiteral("konnte nicht gesperrt werden")},
         {"pkg/Assignment"}},
        {"lock_in_the_way",
         [&left](RecipientOnScreen& t) {
             left = std::make_unique<qmtest::ForeignUsersLock>(t.AssignmentPath());
             ASSERT_TRUE(left->Left());
         },
         {QStringLiteral("another user's lock is in the way"),
          QStringLiteral("Die Sperre eines anderen Benutzers steht im Weg")},
         {"pkg/Assignment/.lock"}},
    };
    for (const char* code : {"en_US", "de_DE"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(code) + " " + c.name);
            TearDown();
            SetUp();
            UseLanguage(QString::fromLatin1(code));
            // The program's folder and the assignment's lie side by side under pkg. The program is
            // later told that it runs from pkg/bin and has to find the assignment from there.
            ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("pkg/bin"))));
            ASSERT_TRUE(QDir().mkpath(AssignmentPath(QStringLiteral("Previews"))));
            ASSERT_TRUE(qmtest::WriteSmallPackage(AssignmentPath(QStringLiteral("Original.idml"))));
            c.spoil(*this);
            app->programFolder = FolderItem::FromPath(Path(QStringLiteral("pkg/bin")));

            VizuGUIConstUtil_UI::Testing::SetDialogScript({});
            QString shownText;
            // Collects the window title and the text of each label into one string, a line apiece.
            // A string that is no longer empty also tells the wait below that the dialog has been
            // seen.
            recipienttest::WhenShown([&](QDialog* dialog) {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
                windowtest::FlushEvents();
                windowtest::SaveWindowScreenshot(
                    *dialog, ShotName(QStringLiteral("recipient_assignment_") + QString::fromLatin1(c.name)));
                ExpectTextFits(*dialog, c.name);
                shownText = dialog->windowTitle() + QLatin1Char('\n');
                for (const QLabel* label : dialog->findChildren<QLabel*>())
                    shownText += label->text() + QLatin1Char('\n');
                QTest::keyClick(dialog, Qt::Key_Return);
            });
            app->Event_NewDocument();
            EXPECT_TRUE(windowtest::WaitFor(
                [&] { return !shownText.isEmpty() && !QApplication::activeModalWidget(); }));
            // The hook outlives the program object, so it is cleared in every case; left in place
            // it would make the next round's file writes fail too.
            FileWrite::Testing::SetStepHook({});
            for (const char* part : c.parts)
                EXPECT_TRUE(shownText.contains(QString::fromLatin1(part))) << shownText.toStdString();
            // The language picks the expected wording: "de_DE" starts with "de" and takes entry 1,
            // "en_US" takes entry 0.
            EXPECT_TRUE(shownText.contains(c.told.at(QString::fromLatin1(code).startsWith("de") ? 1 : 0)))
                << shownText.toStdString();
            EXPECT_TRUE(QuitRequested());
            // The absent edited document shows that the program gave up before it began to work in
            // the folder.
            EXPECT_FALSE(QFile::exists(AssignmentPath(QStringLiteral("Frettled.idml"))));
            // Gives up the other user's lock before the next round clears the folder. In the other
            // two cases the pointer is null and nothing happens.
            left.reset();
            ScriptDialogs();
        }
    }
}

// The edited document of the assignment beside the program damaged as a
// package gets damaged on its way and unzipped all the same: the recipient is
// told, before any work, which file and which part of it are damaged and to
// ask for the package again, the program ends, and the folder is left as it was.
TEST_F(RecipientOnScreen, ADamagedDocumentIsToldBeforeAnyWorkInBothLanguagesAndLeftAsItWas)
{
    SKIP_WITHOUT_SAMPLE("four-pages-layers.idml");
    using e_Damage = qmtest::e_EntryDamage;
    const struct
    {
        const char* name;
        const char* entry; // the first of the package's entries that begins so
        e_Damage damage;
        // Amount that goes with SizeOffBy, here one less than the true size; the other two kinds
        // are given 0.
        int by;
    } cases[] = {
        {"design_map_short", "designmap.xml", e_Damage::SizeOffBy, -1},
        {"spread_checksum", "Spreads/", e_Damage::OtherChecksum, 0},
        {"styles_cut", "Resources/Styles.xml", e_Damage::DataCutToHalf, 0},
    };
    const QString told[] = {
        QStringLiteral("Ask the sender for the package again."),
        QStringLiteral("Bitten Sie den Absender, Ihnen das Paket noch einmal zu senden.")};
    for (const char* code : {"en_US", "de_DE"}) {
        const bool german = QString::fromLatin1(code).startsWith(QLatin1String("de"));
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(code) + " " + c.name);
            TearDown();
            SetUp();
            UseLanguage(QString::fromLatin1(code));
            // The folder as a first start left it, quit without a change; its edited document then damaged.
            Start(recipienttest::WriteSixPages);
            // The first start exists only to produce an edited document the program itself has
            // written. It is quit, and a second program then opens the folder after the damage is
            // done.
            Session()->Quit();
            ASSERT_TRUE(QuitRequested());
            if (app->IsReady()) app->Stop();
            // The quitting mark is not part of the program object, so replacing that object would
            // not clear it, and the second program would begin as one already on its way out.
            VizuModule_App::SetAppQuitting(false);
            windowtest::FlushEvents();
            assignment.reset();
            app = std::make_unique<recipienttest::TestApplication>();
            // Set once more because the program object is new.
            UseLanguage(QString::fromLatin1(code));
            log.Clear();
            const QString edited = AssignmentPath(QStringLiteral("Frettled.idml"));
            // Turns the beginning given in the case into the full name of the first entry that
            // matches, since the message is expected to name the entry in full. "Spreads/" thus
            // becomes the first spread listed in the package.
            QString entry;
            for (const qmtest::PackageEntry& held : qmtest::ReadPackage(edited))
                if (entry.isEmpty() && held.name.startsWith(QString::fromLatin1(c.entry))) entry = held.name;
            const QByteArray damaged = qmtest::DamagedEntry(qmtest::ReadBytes(edited), entry, c.damage, c.by);
            ASSERT_FALSE(damaged.isEmpty()) << c.entry;
            ASSERT_TRUE(qmtest::WriteBytes(edited, damaged));
            // Taken after the damage and before the second start, so the damaged document itself
            // counts as the state that must be left alone.
            const auto before = qmtest::FolderBytes(AssignmentPath());
            app->programFolder = FolderItem::FromPath(Path(QStringLiteral("pkg/bin")));

            // Every message shown is read and closed; the one that names the damage is grabbed.
            VizuGUIConstUtil_UI::Testing::SetDialogScript({});
            // Hides the fixture's member of the same name; here it holds the text of each message,
            // not the folders shown to the user.
            QStringList shown;
            // A modal dialog runs an event loop of its own in which timers still fire. Looking
            // every 20 milliseconds therefore catches however many messages come up, one after the
            // other, while Event_NewDocument has yet to return.
            QTimer watch;
            watch.setInterval(20);
            QObject::connect(&watch, &QTimer::timeout, [&] {
                QDialog* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!dialog || !dialog->isVisible()) return;
                QString text = dialog->windowTitle() + QLatin1Char('\n');
                for (const QLabel* label : dialog->findChildren<QLabel*>())
                    text += label->text() + QLatin1Char('\n');
                if (text.contains(entry)) {
                    windowtest::FlushEvents();
                    windowtest::SaveWindowScreenshot(*dialog, ShotName(QStringLiteral("recipient_damaged_") +
                                                                       QString::fromLatin1(c.name)));
                    ExpectTextFits(*dialog, c.name);
                }
                shown << text;
                QTest::keyClick(dialog, Qt::Key_Return);
            });
            watch.start();
            app->Event_NewDocument();
            EXPECT_TRUE(windowtest::WaitFor(
                [&] { return QuitRequested() && !QApplication::activeModalWidget(); }, 30000));
            watch.stop();
            // The quotation marks belong to the expected wording. Exactly one message may name the
            // entry: none would leave the user uninformed, two would tell the same thing twice.
            const QStringList naming = shown.filter(QLatin1Char('"') + entry + QLatin1Char('"'));
            ASSERT_EQ(naming.size(), 1) << shown.join(QStringLiteral("----\n")).toStdString();
            EXPECT_TRUE(naming.front().contains(QStringLiteral("\"Frettled.idml\"")))
                << naming.front().toStdString();
            EXPECT_TRUE(naming.front().contains(told[german ? 1 : 0])) << naming.front().toStdString();
            EXPECT_TRUE(
                naming.front().contains(german ? QStringLiteral("beschädigt") : QStringLiteral("damaged")))
                << naming.front().toStdString();
            const auto current = Session() ? Session()->GetCurrentAssignment() : nullptr;
            EXPECT_FALSE(current && current->IsLoaded());
            auto after = qmtest::FolderBytes(AssignmentPath());
            // Entries of the folder lock are left out of the second reading, so that the program's
            // own locking does not count as a change to the assignment.
            after.removeIf([](const auto& file) { return VizuFolderLock::IsLockEntry(file.key()); });
            EXPECT_EQ(after, before) << "a refused assignment is left byte for byte as it was";
            ScriptDialogs();
        }
    }
}

// Save into a folder moved away, made read-only or on a full disk: the user
// is told why, with the offer to save the work elsewhere, and Quit still
// ends the program (here by saving elsewhere).
TEST_F(RecipientOnScreen, ASaveTheFolderOrTheDiskRefusesIsToldAndQuitStillWorks)
{
    struct Case
    {
        const char* name;
        std::function<void(RecipientOnScreen&)> spoil;
        // Undoes the obstacle at the end of the round, so that the folder can be cleared and the
        // next case starts without it.
        std::function<void(RecipientOnScreen&)> mend;
        // Name of the dialog expected when the same save fails again on the way out.
        const char* dialog;
        // Set for cases that rest on file permissions. They are passed over where permissions do
        // not bind the user running the test, as with root.
        bool needsAccessRights = false;
    };
    const std::vector<Case> cases{
        {"vanished",
         [](RecipientOnScreen& t) {
             QDir().rename(t.AssignmentPath(), t.AssignmentPath() + QStringLiteral("-moved"));
         },
         [](RecipientOnScreen& t) {
             QDir().rename(t.AssignmentPath() + QStringLiteral("-moved"), t.AssignmentPath());
         },
         "SaveAssignmentFolderGone"},
        {"read_only",
         [](RecipientOnScreen& t) {
             // Read and execute without write: the folder can still be entered and its files read,
             // but no entry can be created, renamed or removed in it.
             QFile::setPermissions(t.AssignmentPath(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
         },
         [](RecipientOnScreen& t) {
             QFile::setPermissions(t.AssignmentPath(),
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
         },
         "SaveAssignmentFolderReadOnly", true},
        {"read_only_file",
         [](RecipientOnScreen& t) {
             // Only the document is write-protected; the folder stays writable. POSIX would allow
             // replacing the file by a rename, yet the program is expected to respect the mark and
             // tell the user.
             QFile::setPermissions(t.AssignmentPath(QStringLiteral("Frettled.idml")), QFileDevice::ReadOwner);
         },
         [](RecipientOnScreen& t) {
             QFile::setPermissions(t.AssignmentPath(QStringLiteral("Frettled.idml")),
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner);
         },
         "SaveAssignmentFileReadOnly", true},
        {"full",
         [](RecipientOnScreen&) {
             // Files can still be created here and the failure comes at the write step, unlike the
             // lock case above, where creating already fails.
             FileWrite::Testing::SetStepHook(
                 [](const char* what) { return QByteArray(what) == "write" ? ENOSPC : 0; });
         },
         [](RecipientOnScreen&) { FileWrite::Testing::SetStepHook({}); }, "SaveAssignmentNoRoom"},
        // Damaged on disk after it was loaded: the copy elsewhere is made from the document as loaded.
        {"damaged",
         [](RecipientOnScreen& t) {
             const QString edited = t.AssignmentPath(QStringLiteral("Frettled.idml"));
             ASSERT_TRUE(
                 qmtest::WriteBytes(edited, qmtest::DamagedEntry(qmtest::ReadBytes(edited),
                                                                 QStringLiteral("Resources/Styles.xml"),
                                                                 qmtest::e_EntryDamage::DataCutToHalf)));
         },
         [](RecipientOnScreen&) {}, "SaveAssignmentPackageUnreadableReceived"},
    };
    for (const char* code : {"en_US", "de_DE"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(code) + " " + c.name);
            if (c.needsAccessRights && !qmtest::AccessRightsEnforced()) continue;
            TearDown();
            SetUp();
            UseLanguage(QString::fromLatin1(code));
            Start();
            log.Clear();
            // The assignment has been loaded while everything was in order, and it is marked as
            // changed so that there is something to save. Only then is the obstacle put in place,
            // so that saving is what fails and not the start.
            assignment->SetDirty();
            c.spoil(*this);

            // The real message, grabbed; Cancel keeps the work open.
            VizuGUIConstUtil_UI::Testing::SetDialogScript({});
            bool grabbed = false;
            recipienttest::WhenShown([&](QDialog* dialog) {
                windowtest::SaveWindowScreenshot(*dialog, ShotName(QStringLiteral("recipient_save_failed_") +
                                                                   QString::fromLatin1(c.name)));
                ExpectTextFits(*dialog, c.name);
                grabbed = true;
                QTest::keyClick(dialog, Qt::Key_Escape);
            });
            Session()->SaveAssignment();
            EXPECT_TRUE(windowtest::WaitFor([&] { return grabbed && !QApplication::activeModalWidget(); }));
            EXPECT_TRUE(assignment->IsDirty());
            EXPECT_FALSE(QuitRequested());

            // Quit: Save, told again, Save Elsewhere into a folder of the user's: the program ends.
            ScriptDialogs();
            dialogs.clear();
            // OK chooses Save at the question on quitting, Alternate picks saving elsewhere when
            // the failure is told, and the last OK closes the notice that the copy is done.
            answers = {Answer::OK, Answer::Alternate, Answer::OK};
            const QString elsewhere = Path(QStringLiteral("elsewhere"));
            ASSERT_TRUE(QDir().mkpath(elsewhere));
            // Another disk, with room.
            OpenDialog::SetTestScript([&](const OpenDialog::Request&) {
                FileWrite::Testing::SetStepHook({});
                return FolderItem::FromPath(elsewhere);
            });
            Session()->Quit();
            // The script refers to `elsewhere`, which ends with this round, so it is removed as
            // soon as Quit has returned.
            OpenDialog::SetTestScript({});
            EXPECT_EQ(dialogs, (QStringList{QStringLiteral("SaveAssignment"), QString::fromLatin1(c.dialog),
                                            QStringLiteral("SaveAssignmentElsewhereDone")}));
            EXPECT_TRUE(QuitRequested());
            EXPECT_TRUE(QFileInfo::exists(elsewhere + QStringLiteral("/Assignment/Frettled.idml")));
            // Matters most for the read-only document: its missing write permission must not be
            // carried over to the copy.
            EXPECT_TRUE(QFileInfo(elsewhere + QStringLiteral("/Assignment/Frettled.idml")).isWritable())
                << "the copy is the user's to save into";
            // An empty answer means the archive test found nothing to report. In the damaged case
            // this also shows that the copy was not taken from the bytes on disk.
            EXPECT_EQ(qmtest::UnzipTestProblem(elsewhere + QStringLiteral("/Assignment/Frettled.idml")),
                      QString());
            c.mend(*this);
        }
    }
}

} // namespace
