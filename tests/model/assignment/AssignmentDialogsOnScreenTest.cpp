// The assignment's save question and revert question as the program shows
// them, in English and German: the real message window on a display server,
// answered by a click, with a screenshot of each.
#include "common/AccessRights.h"
#include "common/ForeignLock.h"
#include "framework/FileWrite.h"
#include "framework/FolderJournal.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_FolderItem_Zip.h"
#include "library/localization/QMLocalization_English.h"
#include "library/localization/QMLocalization_German.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/ui/VizuDialog_Message.h"
#include "model/AssignmentTestSupport.h"
#include "model/frettleset/QMFrettleSet.h"
#include "tests/common/TestPaths.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QTest>
#include <QTimer>

using namespace assignmenttest;

namespace {

// Runs the action on the modal message window once it is open.
void WhenOpen(std::function<void(VizuDialog_Message&)> action)
{
    // The timer runs inside the event loop of the window that the next call opens, so WhenOpen has
    // to be called before that call and returns at once. An action stays armed until a message
    // window comes, and then takes the first one it sees.
    auto* poll = new QTimer();
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, action = std::move(action)] {
        auto* window = qobject_cast<VizuDialog_Message*>(QApplication::activeModalWidget());
        // A modal widget of another class casts to null, and a message window may be active before
        // it is visible; both cases wait for the next tick, 10 ms later.
        if (!window || !window->isVisible()) return;
        // Stopped before the action runs, because the action may process events itself, as
        // SaveShot does while waiting, and another tick would run it a second time on the same
        // window. deleteLater is used because the timer is still emitting the signal that led
        // here.
        poll->stop();
        poll->deleteLater();
        action(*window);
    });
    poll->start();
}

// Adds to LoneAssignment what a real message window needs: both languages, the icons and a folder
// for the pictures. A test arms WhenOpen or WhenShown first, then makes the call that blocks in
// the window until the armed click answers it.
class AssignmentDialogsOnScreen : public LoneAssignment
{
public:
    void SetUp() override
    {
        // Checked before anything is set up. GoogleTest calls TearDown after a skip in SetUp too,
        // so TearDown makes the same check and leaves alone what was never made.
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs a display server; the _on_screen test runs it under xvfb-run";
        LoneAssignment::SetUp();
        // With an empty script the questions reach the real window, where the armed clicks answer
        // them.
        VizuGUIConstUtil_UI::Testing::SetDialogScript({});
        // The button captions come from the localization stores.
        VizuModule_Localization::Setup();
        // Both languages are registered for the whole test; the tests switch between them by
        // setting the preferred language.
        VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_English>());
        VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_German>());
        const auto icon = [](QStyle::StandardPixmap which) {
            return std::make_shared<Picture>(QApplication::style()->standardIcon(which).pixmap(64).toImage());
        };
        // The icons are globals of the UI code, so they are filled here from the style's standard
        // pictures and released again in TearDown.
        VizuGUIConstUtil_UI::g_Icon_Warning = icon(QStyle::SP_MessageBoxWarning);
        VizuGUIConstUtil_UI::g_Icon_Info = icon(QStyle::SP_MessageBoxInformation);
        VizuGUIConstUtil_UI::g_Icon_Error = icon(QStyle::SP_MessageBoxCritical);
        // QImage::save makes no folders, so the target has to exist before the first picture.
        QDir().mkpath(qmtest::paths::Screenshots());
    }
    void TearDown() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) return;
        VizuGUIConstUtil_UI::g_Icon_Warning.reset();
        VizuGUIConstUtil_UI::g_Icon_Info.reset();
        VizuGUIConstUtil_UI::g_Icon_Error.reset();
        // A test that ends early at a failed ASSERT may leave its step hook set; clearing it here
        // keeps the writes of later tests from failing.
        FileWrite::Testing::SetStepHook({});
        VizuModule_Localization::Takedown();
        VizuModule_Localization::ResetPreferredLanguageForTests();
        // The base is taken down last, as it was set up first.
        LoneAssignment::TearDown();
    }

    // Saves the shown message window's picture as "<name>_<en or de>.png".
    static void SaveShot(VizuDialog_Message& window, const QString& name, bool german)
    {
        // The picture is read from the screen, so the window must be exposed and have had a moment
        // to paint, or the image could be blank. A failure is recorded without ending the test, so
        // the caller still clicks and the blocked call returns.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(50);
        const QImage image =
            window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        // The name and the language make the file name: "assignment_save" in German gives
        // "assignment_save_de.png".
        EXPECT_TRUE(image.save(qmtest::paths::Screenshots(u"/%1_%2.png")
                                   .arg(name, german ? QStringLiteral("de") : QStringLiteral("en"))));
    }

    // A Frettle Set "Summer" of the fixture's package, without members; its folder.
    QString MakeSet()
    {
        const QString root = qmtest::MakeTempFolder(QStringLiteral("sets")) + QStringLiteral("/Summer.qmts");
        const QString base = root + QStringLiteral("/Base");
        EXPECT_TRUE(QDir().mkpath(base + QStringLiteral("/Previews")));
        EXPECT_TRUE(
            QFile::copy(Path(QStringLiteral("Original.idml")), base + QStringLiteral("/Original.idml")));
        EXPECT_TRUE(WriteFile(base + QStringLiteral("/Assignment.indd"), "the document copy"));
        VizuModule_Log::TestCapture quiet;
        // Base gets its preferences by being opened as an assignment, given one value and saved,
        // so they are written by the program's own code and not by hand.
        const auto prefs = QMAssignment::New(session);
        EXPECT_TRUE(prefs->OpenAssignmentFolder(FolderItem::FromPath(base), nullptr, false));
        prefs->SetPref(QStringLiteral("QuillmateVersion"), Variant(QStringLiteral("1.9.0")));
        EXPECT_TRUE(prefs->SavePrefs());
        prefs->Destructor();
        return root;
    }

    // Saves the window's picture and its texts, then clicks the button.
    void WhenShown(const QString& name, bool german, QString& texts,
                   std::function<QAbstractButton*(VizuDialog_Message&)> button)
    {
        // The action runs after WhenShown has returned, so name, german and button are captured by
        // value. texts is captured by reference and must live until the window has been answered.
        WhenOpen([=, &texts](VizuDialog_Message& window) {
            SaveShot(window, QStringLiteral("assignment_") + name, german);
            // Callers pass the same string for one question after another, so what the last window
            // left is dropped first.
            texts.clear();
            // Despite the name label, the cast lets through buttons alone: texts receives the
            // captions of the visible buttons, each followed by a bar, so captions A and B give
            // "A|B|". Tests that need the message itself read the QLabel children instead.
            for (const QWidget* child : window.findChildren<QWidget*>())
                if (child->isVisible())
                    if (const auto* label = qobject_cast<const QAbstractButton*>(child))
                        texts += label->text() + QLatin1Char('|');
            // The button is asked for after the picture and the texts are taken, and before the
            // click. A caller can therefore use its button function to arm the wait for the window
            // that follows.
            QTest::mouseClick(button(window), Qt::LeftButton);
        });
    }
};

} // namespace

// Each language round opens the assignment afresh, makes an unsaved edit, cancels a close,
// reverts, and closes, so the second round starts from the same state as the first.
TEST_F(AssignmentDialogsOnScreen, TheSaveAndRevertQuestionsInBothLanguages)
{
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german);
        // The language has to be set before a window is built, since its captions are looked up
        // for the preferred language. The reset drops the choice of the previous round.
        UseLanguage(german);
        VizuModule_Localization::ResetPreferredLanguageForTests();
        VizuModule_Localization::SetPreferredLanguage(german ? QStringLiteral("de_DE")
                                                             : QStringLiteral("en_US"));
        OpenAndLoad();
        assignment->SetPref(QStringLiteral("Name"), Variant(QStringLiteral("Chapter 3")));
        // The typed text is the unsaved edit without which neither Close nor Revert would have a
        // reason to ask about saving.
        Type(QStringLiteral("u1"), QStringLiteral("V"));

        // Cancel on the save question stops the close.
        QString buttons;
        // Armed before Close, which does not return until the window is answered.
        WhenShown(QStringLiteral("save"), german, buttons,
                  [](VizuDialog_Message& w) { return w.bbnCancel(); });
        // Close(false) asks about unsaved work, and a cancelled question makes it return false
        // with the assignment still loaded. Close(true), used at the end of the round, asks
        // nothing.
        EXPECT_FALSE(assignment->Close(false));
        EXPECT_TRUE(assignment->IsLoaded());
        // The caption of the button for not saving shows both that it was the save question and
        // that it came in the right language.
        EXPECT_TRUE(
            buttons.contains(german ? QStringLiteral("Nicht speichern") : QStringLiteral("Don't Save")))
            << buttons.toStdString();

        // Revert, then Don't Save for the pending edit: the story is as saved.
        QString saveButtons;
        // Revert brings up two windows in turn, so the wait for the second is armed from the
        // button function of the first. Arming both beforehand would not do, as both would take
        // the first window.
        WhenShown(QStringLiteral("revert"), german, buttons, [&](VizuDialog_Message& w) {
            WhenShown(QStringLiteral("revert_save"), german, saveButtons,
                      [](VizuDialog_Message& next) { return next.bbnAlternate(); });
            return w.bbnOK();
        });
        {
            VizuModule_Log::TestCapture quiet;
            EXPECT_TRUE(assignment->Revert());
        }
        // The typed "V" is gone: the revert went back to the saved text and did not save the edit
        // on the way.
        EXPECT_EQ(Story(QStringLiteral("u1"))->GetContents(false), "Text of u1");
        VizuModule_Log::TestCapture quiet;
        ASSERT_TRUE(assignment->Close(true));
    }
}

// Quillmate's save of a member into a folder moved away, made read-only or
// on a full disk: the user is told why; the work stays open and unsaved.
TEST_F(AssignmentDialogsOnScreen, ASaveTheFolderOrTheDiskRefusesIsToldInBothLanguages)
{
    // One way to make a save fail. spoil puts the obstacle in place, mend takes it away so that
    // the next case can use the same folder, and name goes into the trace and the picture's file
    // name. reason is looked for unchanged in both language rounds, so it is the same English text
    // in each.
    struct Case
    {
        const char* name;
        std::function<void(AssignmentDialogsOnScreen&)> spoil;
        std::function<void(AssignmentDialogsOnScreen&)> mend;
        const char* reason;
        // Set for the cases built on permission bits, which do not stop a user such as root.
        bool needsAccessRights = false;
    };
    const std::vector<Case> cases{
        {"vanished",
         [](AssignmentDialogsOnScreen& t) { QDir().rename(t.folder, t.folder + QStringLiteral("-moved")); },
         [](AssignmentDialogsOnScreen& t) { QDir().rename(t.folder + QStringLiteral("-moved"), t.folder); },
         "is no longer there"},
        {"read_only",
         [](AssignmentDialogsOnScreen& t) {
             // Without the write bit nothing can be created, renamed or removed in the folder. The
             // execute bit stays, so the files in it can still be reached.
             QFile::setPermissions(t.folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
         },
         [](AssignmentDialogsOnScreen& t) {
             QFile::setPermissions(t.folder,
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
         },
         "cannot be written", true},
        {"read_only_file",
         [](AssignmentDialogsOnScreen& t) {
             // Here the folder stays writable and one file is not, so the expected reason names
             // that file.
             QFile::setPermissions(t.Path(QStringLiteral("Frettled.idml")), QFileDevice::ReadOwner);
         },
         [](AssignmentDialogsOnScreen& t) {
             QFile::setPermissions(t.Path(QStringLiteral("Frettled.idml")),
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner);
         },
         "Frettled.idml\" cannot be written", true},
        {"full",
         [](AssignmentDialogsOnScreen&) {
             // The hook is asked at each named step of a write and returns an errno value to fail
             // it or 0 to let it pass. Failing "write" with ENOSPC acts like a full disk without
             // filling one.
             FileWrite::Testing::SetStepHook(
                 [](const char* what) { return QByteArray(what) == "write" ? ENOSPC : 0; });
         },
         [](AssignmentDialogsOnScreen&) { FileWrite::Testing::SetStepHook({}); }, "No space left on device"},
    };
    for (const bool german : {false, true}) {
        UseLanguage(german);
        VizuModule_Localization::ResetPreferredLanguageForTests();
        VizuModule_Localization::SetPreferredLanguage(german ? QStringLiteral("de_DE")
                                                             : QStringLiteral("en_US"));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (german ? " de" : " en"));
            // Passes over this case alone; GTEST_SKIP would end the test and lose the cases that
            // need no access rights.
            if (c.needsAccessRights && !qmtest::AccessRightsEnforced()) continue;
            OpenAndLoad();
            Type(QStringLiteral("u1"), QStringLiteral("V"));
            // Spoiled after the load and the edit, so that the save is the step that meets the
            // obstacle.
            c.spoil(*this);
            QString buttons;
            WhenShown(QStringLiteral("save_failed_") + QString::fromLatin1(c.name), german, buttons,
                      [](VizuDialog_Message& w) { return w.bbnOK(); });
            {
                VizuModule_Log::TestCapture quiet;
                // Returns once the message has been answered with OK, and reports the failure to
                // its caller as well as to the user.
                EXPECT_FALSE(assignment->Save_TaskCallback());
            }
            EXPECT_TRUE(assignment->LastWriteError().contains(QString::fromLatin1(c.reason)))
                << assignment->LastWriteError().toStdString();
            // A failed save must not mark the work as saved, or a later close would drop the edit
            // without asking.
            EXPECT_TRUE(assignment->IsDirty());
            // The string starts empty and is filled by the window's action alone, so any text in
            // it proves that the window came up.
            EXPECT_FALSE(buttons.isEmpty()) << "the message was shown";
            // Mended before the close, because the close and the next OpenAndLoad need the folder
            // in its place and writable.
            c.mend(*this);
            VizuModule_Log::TestCapture quiet;
            ASSERT_TRUE(assignment->Close(true));
        }
    }
}

// A Frettle Set another session holds: the user is told who has it, and the
// set is left alone.
TEST_F(AssignmentDialogsOnScreen, ASetHeldByAnotherSessionIsToldInBothLanguages)
{
    // The set's folder holds nothing but the other session's lock, so anything else found in it at
    // the end was put there by the attempts to open it.
    const QString root = qmtest::MakeTempFolder(QStringLiteral("held")) + QStringLiteral("/Summer.qmts");
    ASSERT_TRUE(QDir().mkpath(root));
    ASSERT_TRUE(qmtest::WriteLockFromAnotherComputer(root));
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german);
        UseLanguage(german);
        VizuModule_Localization::ResetPreferredLanguageForTests();
        VizuModule_Localization::SetPreferredLanguage(german ? QStringLiteral("de_DE")
                                                             : QStringLiteral("en_US"));
        QString texts;
        // WhenOpen is used directly because the check is on the message's labels, while WhenShown
        // collects button captions.
        WhenOpen([&](VizuDialog_Message& window) {
            SaveShot(window, QStringLiteral("frettle_set_in_use"), german);
            for (const QLabel* label : window.findChildren<QLabel*>())
                if (label->isVisible()) texts += label->text() + QLatin1Char('|');
            QTest::mouseClick(window.bbnOK(), Qt::LeftButton);
        });
        const auto set = QMFrettleSet::New(session, nullptr);
        {
            VizuModule_Log::TestCapture quiet;
            // The second argument true lets the open show its alerts; the opens in this file that
            // pass false are made with no window awaited.
            EXPECT_FALSE(set->OpenFolder(FolderItem::FromPath(root), true));
        }
        EXPECT_FALSE(set->IsOpen());
        // These are names, so the same three are expected in both languages.
        for (const char* part : {"Summer", "Quillmate", "drafting-mac"})
            EXPECT_TRUE(texts.contains(QString::fromLatin1(part))) << texts.toStdString();
        set->Destructor();
    }
    // Checked after both rounds. Hidden entries are listed too, so a leftover whose name begins
    // with a dot would also be found.
    EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{VizuFolderLock::FileName()})
        << "nothing of the set was made or written";
}

// A set folder that cannot be written, and a member folder that cannot be
// opened: what is true is told, in English and German.
TEST_F(AssignmentDialogsOnScreen, AReadOnlySetOrAMemberLeftOutIsToldInBothLanguages)
{
    QMTEST_SKIP_UNLESS_ACCESS_RIGHTS_ARE_ENFORCED();
    const QString root = MakeSet();
    // A member folder made by hand and empty; the second case takes its write right away, so the
    // member cannot be opened.
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/Assignments/Kept out")));
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    const auto writable = readOnly | QFileDevice::WriteOwner;
    // In the first case the set itself cannot be written and does not open; in the second one
    // member is left out and the set opens all the same. told is the folder name the message must
    // contain.
    const struct
    {
        const char* name;
        QString folder; // made read-only
        bool opens;
        const char* told;
    } cases[] = {
        {"frettle_set_read_only", root, false, "Summer.qmts"},
        {"frettle_set_member_left_out", root + QStringLiteral("/Assignments/Kept out"), true, "Kept out"},
    };
    for (const bool german : {false, true}) {
        UseLanguage(german);
        VizuModule_Localization::ResetPreferredLanguageForTests();
        VizuModule_Localization::SetPreferredLanguage(german ? QStringLiteral("de_DE")
                                                             : QStringLiteral("en_US"));
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (german ? " de" : " en"));
            // Written before the rights are taken away: in the first case the folder made
            // read-only is root itself, where no lock file could then be created.
            ASSERT_TRUE(qmtest::WriteLockOfAGoneProcess(root));
            ASSERT_TRUE(QFile::setPermissions(c.folder, readOnly));
            QString texts;
            WhenOpen([&](VizuDialog_Message& window) {
                SaveShot(window, QString::fromLatin1(c.name), german);
                for (const QLabel* label : window.findChildren<QLabel*>())
                    if (label->isVisible()) texts += label->text() + QLatin1Char('|');
                QTest::mouseClick(window.bbnOK(), Qt::LeftButton);
            });
            const auto set = QMFrettleSet::New(session, nullptr);
            {
                VizuModule_Log::TestCapture quiet;
                EXPECT_EQ(set->OpenFolder(FolderItem::FromPath(root), true), c.opens);
            }
            // The rights come back before the set ends and before the next case, which has to
            // write its lock into root again.
            QFile::setPermissions(c.folder, writable);
            EXPECT_TRUE(texts.contains(QString::fromLatin1(c.told))) << texts.toStdString();
            set->Destructor();
        }
    }
}

// The alerts of a set that took no lock or found another user's in the way,
// of members left out by name, of a save the next open cannot finish or
// drops, and of a returned file no trash takes or that changed while it was
// imported, as the program shows them in English and German.
TEST_F(AssignmentDialogsOnScreen, LocksSavesLeftOutMembersAndNoTrashAreToldInBothLanguages)
{
    // One set object serves both rounds here, opened and closed several times, so every successful
    // open needs its Close before the next.
    const QString root = MakeSet();
    const auto set = QMFrettleSet::New(session, nullptr);
    // Where an import unpacks the returned file.
    VizuModule_FolderItem::g_TempFolder =
        FolderItem::FromPath(qmtest::MakeTempFolder(QStringLiteral("apptemp")));
    // Each alert the step brings up: its picture and its texts, then OK.
    const auto shown = [this](const QString& name, bool german, const std::function<void()>& step,
                              QAbstractButton* (*button)(VizuDialog_Message&) = nullptr) {
        // One entry for each alert answered, which lets the tests check by the size that the alert
        // was shown.
        QStringList texts;
        std::function<void(VizuDialog_Message&)> take;
        take = [&](VizuDialog_Message& window) {
            // The first picture has the plain name; with one text already taken, the next would
            // get the ending "_1".
            SaveShot(window, name + (texts.isEmpty() ? QString() : QStringLiteral("_%1").arg(texts.size())),
                     german);
            QString text;
            for (const QLabel* label : window.findChildren<QLabel*>())
                if (label->isVisible()) text += label->text() + QLatin1Char('|');
            // The captions are added after the labels, so a check can look for a path in the
            // message or for a word on a button in the same string.
            for (const QAbstractButton* b : window.findChildren<QAbstractButton*>())
                if (b->isVisible()) text += b->text() + QLatin1Char('|');
            texts << text;
            QTest::mouseClick(button ? button(window) : window.bbnOK(), Qt::LeftButton);
        };
        // Armed first, then the step runs and blocks in its alert. The action's references to the
        // locals of this function stay valid, since the step returns only after the alert is
        // answered.
        WhenOpen(take);
        VizuModule_Log::TestCapture quiet;
        step();
        return texts;
    };
    const auto noRoomFor = [](const char* step) {
        // The hook stays set after this returns, so every step clears it itself. It keeps the
        // pointer it was given, which is why callers pass string literals.
        FileWrite::Testing::SetStepHook(
            [step](const char* what) { return QByteArray(what) == step ? ENOSPC : 0; });
    };
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german ? "de" : "en");
        UseLanguage(german);
        VizuModule_Localization::ResetPreferredLanguageForTests();
        VizuModule_Localization::SetPreferredLanguage(german ? QStringLiteral("de_DE")
                                                             : QStringLiteral("en_US"));
        // No room for the lock's file.
        QStringList texts = shown(QStringLiteral("frettle_set_not_locked"), german, [&] {
            noRoomFor("create");
            EXPECT_FALSE(set->OpenFolder(FolderItem::FromPath(root), true));
            FileWrite::Testing::SetStepHook({});
        });
        ASSERT_EQ(texts.size(), 1);
        EXPECT_TRUE(texts.front().contains(root)) << texts.front().toStdString();

        // Another user's lock, which this user may not remove.
        {
            // The foreign lock stays for this block alone; the opens further down succeed because
            // it is gone by then.
            const qmtest::ForeignUsersLock left(root);
            ASSERT_TRUE(left.Left());
            texts = shown(QStringLiteral("frettle_set_lock_in_the_way"), german,
                          [&] { EXPECT_FALSE(set->OpenFolder(FolderItem::FromPath(root), true)); });
        }
        ASSERT_EQ(texts.size(), 1);
        EXPECT_TRUE(texts.front().contains(qmtest::ForeignUsersLock::LockFile(root)))
            << texts.front().toStdString();

        // A member whose edited package cannot be made, named by its name.
        {
            VizuModule_Log::TestCapture quiet;
            ASSERT_TRUE(set->OpenFolder(FolderItem::FromPath(root), false));
            ASSERT_TRUE(set->NewAssignment_TaskCallback(std::make_shared<Dictionary>()));
        }
        // The new member has the number before the next free one: if GetNextID gives 4, the member
        // is 3.
        const auto member = set->GetAssignmentByID(Variant(set->GetNextID() - 1));
        ASSERT_TRUE(member);
        // The path is taken while the set is open, as the folder is worked on after the close.
        const QString memberFolder = member->GetFolder()->NativePath();
        member->SetPref(QStringLiteral("Name"), Variant(QStringLiteral("Chapter 3")));
        ASSERT_TRUE(member->SavePrefs());
        ASSERT_TRUE(set->Close(true));
        // With the edited package missing, the next open has to make it again, and the failing
        // "mkdir" step prevents that.
        ASSERT_TRUE(QFile::remove(memberFolder + QStringLiteral("/Frettled.idml")));
        texts = shown(QStringLiteral("frettle_set_member_named"), german, [&] {
            noRoomFor("mkdir");
            // The open succeeds without the member, and the alert gives its Name preference and
            // not its folder's name.
            EXPECT_TRUE(set->OpenFolder(FolderItem::FromPath(root), true));
            FileWrite::Testing::SetStepHook({});
        });
        ASSERT_EQ(texts.size(), 1);
        EXPECT_TRUE(texts.front().contains(QStringLiteral("\"Chapter 3\""))) << texts.front().toStdString();
        ASSERT_TRUE(set->Close(true));
        // The damaged member is removed, so that it is not reported again when the set is opened
        // further down and in the next round.
        ASSERT_TRUE(QDir(memberFolder).removeRecursively());

        // A save recorded and cut short before its files took their places,
        // its work then found by the next open: left waiting for room, then
        // dropped once a staged file is lost.
        OpenAndLoad();
        // Saved to disk before the close, because the alert about the dropped save names the
        // assignment.
        assignment->SetPref(QStringLiteral("Name"), Variant(QStringLiteral("Chapter 3")));
        ASSERT_TRUE(assignment->SavePrefs());
        {
            VizuModule_Log::TestCapture quiet;
            ASSERT_TRUE(assignment->Close(true));
            // Put stages the two files and Record notes the save, but nothing here moves them into
            // place. That leaves the folder as a save cut short between the two would.
            FolderJournal save(folder);
            ASSERT_TRUE(save.Put(QStringLiteral("Preferences.qmp"), "Name=Chapter 3\n"));
            ASSERT_TRUE(save.Put(QStringLiteral("Frettled.idml"), "the edited package"));
            ASSERT_TRUE(save.Record());
        }
        const auto reopen = [this] {
            // A second assignment object plays the next open. Its result is not checked, since the
            // alert is what the callers look at.
            const auto other = QMAssignment::New(session);
            other->OpenAssignmentFolder(FolderItem::FromPath(folder), nullptr, true);
            other->Destructor();
        };
        texts = shown(QStringLiteral("save_unfinished"), german, [&] {
            // Staged files take their places by a rename, so failing that step leaves the save
            // waiting, with its work folder kept for the next open.
            noRoomFor("rename");
            reopen();
            FileWrite::Testing::SetStepHook({});
        });
        ASSERT_EQ(texts.size(), 1);
        EXPECT_TRUE(texts.front().contains(QStringLiteral("\"Frettled.idml\"")))
            << texts.front().toStdString();
        const QString work = folder + QLatin1Char('/') + FolderJournal::WorkFolderName();
        // With one of the staged files gone the save can no longer be finished, so the next open
        // drops it and says so.
        ASSERT_TRUE(QFile::remove(work + QStringLiteral("/2")));
        texts = shown(QStringLiteral("save_dropped"), german, reopen);
        ASSERT_EQ(texts.size(), 1);
        EXPECT_TRUE(texts.front().contains(QStringLiteral("\"Chapter 3\""))) << texts.front().toStdString();

        // A returned file to be removed after its import, where no trash can be made: kept.
        {
            VizuModule_Log::TestCapture quiet;
            ASSERT_TRUE(set->OpenFolder(FolderItem::FromPath(root), false));
            ASSERT_TRUE(set->NewAssignment_TaskCallback(std::make_shared<Dictionary>()));
        }
        const auto out = set->GetAssignmentByID(Variant(set->GetNextID() - 1));
        ASSERT_TRUE(out);
        const QString exportFolder = qmtest::MakeTempFolder(QStringLiteral("export"));
        {
            VizuModule_Log::TestCapture quiet;
            ASSERT_TRUE(
                set->ExportAssignmentPackage_TaskCallback(ExportTaskData(exportFolder, {out->GetID()})));
        }
        const QString unpacked = qmtest::MakeTempFolder(QStringLiteral("recipient"));
        // The export leaves one file in its folder, so the first entry is the package. Unpacking
        // it and zipping it again under a new name makes the returned file.
        ASSERT_TRUE(VizuModule_FolderItem::Unzip(
            FolderItem::FromPath(exportFolder + QLatin1Char('/') +
                                 QDir(exportFolder).entryList(QDir::Files).front()),
            FolderItem::FromPath(unpacked)));
        const QString returned =
            qmtest::MakeTempFolder(QStringLiteral("returned")) + QStringLiteral("/Back.qmas");
        ASSERT_TRUE(
            VizuModule_FolderItem::Zip(FolderItem::FromPath(returned), FolderItem::FromPath(unpacked)));
        const QString trash =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
        QDir(trash).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(trash).path()));
        // A plain file where the trash folder belongs keeps that folder from being made.
        ASSERT_TRUE(WriteFile(trash, "not a trash"));
        const auto importData = std::make_shared<Dictionary>();
        importData->SetValue(QStringLiteral("AssignmentPackage"), Variant(FolderItem::FromPath(returned)));
        // With RemoveAfter set the import does not ask whether to remove the file, so the one
        // alert is about the missing trash.
        importData->SetValue(QStringLiteral("RemoveAfter"), Variant(true));
        // The cast in the last argument is needed because a lambda converts to a function pointer
        // only if its return type is exactly the same.
        texts = shown(
            QStringLiteral("returned_file_no_trash"), german,
            [&] { EXPECT_TRUE(set->ImportAssignmentPackage_TaskCallback(importData)); },
            [](VizuDialog_Message& w) { return static_cast<QAbstractButton*>(w.bbnOK()); });
        // Taken away before the checks that may end the test, so the blocked trash does not stay
        // behind.
        QFile::remove(trash);
        ASSERT_EQ(texts.size(), 1);
        EXPECT_TRUE(texts.front().contains(german ? QStringLiteral("Behalten") : QStringLiteral("Keep")))
            << texts.front().toStdString();
        EXPECT_TRUE(QFileInfo::exists(returned));

        // A returned file that a newer one replaced while it was imported: kept.
        const QString again = qmtest::MakeTempFolder(QStringLiteral("export"));
        {
            VizuModule_Log::TestCapture quiet;
            ASSERT_TRUE(set->ExportAssignmentPackage_TaskCallback(ExportTaskData(again, {out->GetID()})));
        }
        const QString unpackedAgain = qmtest::MakeTempFolder(QStringLiteral("recipient"));
        ASSERT_TRUE(VizuModule_FolderItem::Unzip(
            FolderItem::FromPath(again + QLatin1Char('/') + QDir(again).entryList(QDir::Files).front()),
            FolderItem::FromPath(unpackedAgain)));
        ASSERT_TRUE(QFile::remove(returned));
        ASSERT_TRUE(
            VizuModule_FolderItem::Zip(FolderItem::FromPath(returned), FolderItem::FromPath(unpackedAgain)));
        QString told;
        // Yes to the question whether to remove it, while the newer file arrives.
        WhenOpen([&](VizuDialog_Message& ask) {
            // The file is replaced while the question is open, which is after the import has read
            // it and before it would be removed.
            EXPECT_TRUE(WriteFile(returned, "a newer return"));
            QTest::mouseClick(ask.bbnOK(), Qt::LeftButton);
            // Arming after the click is in time: the call that opened the question goes on only
            // when this action returns, so the second window cannot come earlier.
            WhenOpen([&](VizuDialog_Message& window) {
                SaveShot(window, QStringLiteral("returned_file_changed"), german);
                for (const QLabel* label : window.findChildren<QLabel*>())
                    if (label->isVisible()) told += label->text() + QLatin1Char('|');
                QTest::mouseClick(window.bbnOK(), Qt::LeftButton);
            });
        });
        // Without the preset answer the import asks, which gives the window in which the newer
        // file arrives.
        importData->Remove(Variant(QStringLiteral("RemoveAfter")));
        {
            VizuModule_Log::TestCapture quiet;
            EXPECT_TRUE(set->ImportAssignmentPackage_TaskCallback(importData));
        }
        EXPECT_TRUE(told.contains(QStringLiteral("\"Back.qmas\""))) << told.toStdString();
        // The import itself succeeded, yet the file at that path is the newer one and must be left
        // as it is.
        EXPECT_EQ(qmtest::ReadBytes(returned), QByteArray("a newer return"));
        ASSERT_TRUE(set->Close(true));
    }
    set->Destructor();
    // The temp folder is a global that would outlive this test, so it is released here.
    VizuModule_FolderItem::g_TempFolder.reset();
}
