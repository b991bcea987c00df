// The dialog service: message dialogs from text keys, optional dialogs with
// remembered answers, the remove and save confirmations, and dialogs asked
// for from other threads.

#include "common/ShownText.h"
#include "library/core/VizuInterfaces.h"
#include "library/ui/VizuLink.h"
#include "MessageDialogTestSupport.h"

#include <future>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThread>

namespace {

using namespace qmtest;
namespace UI = VizuGUIConstUtil_UI;

// Adds nothing to DialogFixture; it only gives the tests below their suite name.
class DialogService : public DialogFixture
{
};

// Both calls get the same scripted answer, and Shown() keeps the requests in the order of the
// calls, so index 0 is the full dialog and index 1 the reduced one.
TEST_F(DialogService, TextsAndCaptionsComeFromTheTextKey)
{
    // The scripted result is what ShowDialog returns. Alternate is used so that a service which
    // answered OK by default would fail here.
    Script({e_DialogResult::Alternate, false, true});
    EXPECT_EQ(UI::ShowDialog(500, UI::g_Icon_Warning, QStringLiteral("RevertAssignment"), true,
                             QStringLiteral("Revert"), QStringLiteral("Don'tRevert"),
                             QStringLiteral("Cancel")),
              e_DialogResult::Alternate);
    // ASSERT rather than EXPECT: with no request recorded the test ends here instead of reading
    // past the end of the list.
    ASSERT_EQ(Shown().size(), 1u);
    const DialogRequest request = Shown()[0];
    EXPECT_EQ(request.kind, DialogRequest::e_Kind::Dialog);
    EXPECT_EQ(request.width, 500);
    EXPECT_EQ(request.title, QStringLiteral("Revert Assignment?"));
    EXPECT_EQ(request.message, QStringLiteral("Revert to the last saved version of this Assignment?"));
    EXPECT_EQ(request.explanation, QStringLiteral("All your changes will be lost."));
    EXPECT_TRUE(request.showOK && request.showAlternate && request.showCancel);
    EXPECT_EQ(request.okCaption, QStringLiteral("Revert"));
    // The caption was passed as Don'tRevert and arrives with a space, which shows that captions
    // are looked up as keys and not used as they are given.
    EXPECT_EQ(request.alternateCaption, QStringLiteral("Don't Revert"));
    EXPECT_EQ(request.cancelCaption, QStringLiteral("Cancel"));
    EXPECT_FALSE(request.showCheckBox) << "a plain dialog offers no box";
    EXPECT_TRUE(request.url.isEmpty());
    // A plain dialog leaves nothing behind in the preferences: 0 stands for no remembered answer.
    EXPECT_EQ(Stored(), 0);

    // Without the explanation asked for there is none, though the row exists.
    UI::ShowDialog(450, nullptr, QStringLiteral("RevertAssignment"), false, QStringLiteral("OK"), QString(),
                   QString());
    EXPECT_TRUE(Shown()[1].explanation.isEmpty());
    // An empty caption is how a caller leaves a button out; both were passed as QString() in the
    // second call.
    EXPECT_FALSE(Shown()[1].showAlternate || Shown()[1].showCancel);
}

TEST_F(DialogService, PlaceholdersInTheTextsNeverInTheCaptions)
{
    Script({e_DialogResult::OK, false, true});
    // The keys are the placeholders as they stand in the texts, percent signs included, so %1% is
    // replaced by 7.0 wherever it occurs in title, message and explanation.
    const auto values = std::make_shared<Dictionary>(
        std::initializer_list<std::pair<Variant, Variant>>{{QStringLiteral("%1%"), QStringLiteral("7.0")}});
    UI::ShowDialog(560, nullptr, QStringLiteral("NoInDesignVersionFound"), true, QStringLiteral("OK"),
                   QString(), QString(), values);
    const DialogRequest request = Shown().at(0);
    EXPECT_EQ(request.title, QStringLiteral("No InDesign® 7.0 or higher found."));
    EXPECT_TRUE(request.message.contains(QStringLiteral("InDesign 7.0 or higher installed")));
    EXPECT_TRUE(request.explanation.startsWith(QStringLiteral("If you do have InDesign 7.0 installed")));

    // Starts as true so that the false expected at the end can only come from the call writing to
    // it.
    bool neverShow = true;
    // This call takes finished texts instead of a text key. The same dictionary turns "Version
    // %1%" into "Version 7.0", while the caption "Use %1%" must reach the button unchanged.
    UI::GetDialogResult(500, 0, nullptr, QStringLiteral("Version %1%"), QStringLiteral("%1%"), QString(),
                        true, QStringLiteral("Use %1%"), false, QString(), false, QString(), false, QString(),
                        neverShow, values, QString());
    EXPECT_EQ(Shown().at(1).title, QStringLiteral("Version 7.0"));
    EXPECT_EQ(Shown().at(1).message, QStringLiteral("7.0"));
    EXPECT_EQ(Shown().at(1).okCaption, QStringLiteral("Use %1%"));
    EXPECT_FALSE(neverShow);
}

TEST_F(DialogService, EveryDialogHidesTheStartupScreen)
{
    Script({e_DialogResult::OK, false, true});
    UI::ShowDialog(450, nullptr, QStringLiteral("ResetDialogs"), false, QStringLiteral("Yes"),
                   QStringLiteral("No"), QString());
    // The counter goes up once for each dialog that reaches the session.
    EXPECT_EQ(session->hidden, 1);
    // From here the service has no session, but the test still holds the object and can go on
    // reading its counter.
    UI::Takedown();
    EXPECT_EQ(UI::ShowDialog(450, nullptr, QStringLiteral("ResetDialogs"), false, QStringLiteral("Yes"),
                             QStringLiteral("No"), QString()),
              e_DialogResult::OK)
        << "without a session the dialog is shown all the same";
    // Still 1: the second dialog was shown and answered without touching the session that was
    // taken down.
    EXPECT_EQ(session->hidden, 1);
}

// The real window, driven as a user would.
TEST_F(DialogService, OnlyButtonAnswersAndAnEmptyURLHidesTheLink)
{
    // One row for each button that can stand alone; an empty caption means that the button is not
    // asked for.
    struct Case
    {
        const char* name;
        QString ok;
        QString alternate;
        e_DialogResult answer;
    };
    const Case cases[] = {{"OK only", QStringLiteral("OK"), QString(), e_DialogResult::OK},
                          {"Alternate only", QString(), QStringLiteral("Close"), e_DialogResult::Alternate}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as true, so the check after the dialog also fails if the action never ran.
        bool linkShown = true;
        QStringList visible;
        // Registered before ShowDialog, because that call returns only when the window has closed.
        // The action runs from a timer inside the dialog's event loop, so the locals it captures
        // by reference are still alive.
        WhenOpen<VizuDialog_Message>([&](VizuDialog_Message& window) {
            linkShown = !window.linkURL()->isHidden();
            for (QPushButton* button : {window.bbnOK(), window.bbnAlternate(), window.bbnCancel()})
                if (!button->isHidden()) visible << qmtest::ShownCaption(button->text());
            // Clicks the one button the row asked for; this also closes the window and lets
            // ShowDialog return.
            QTest::mouseClick(c.ok.isEmpty() ? window.bbnAlternate() : window.bbnOK(), Qt::LeftButton);
        });
        EXPECT_EQ(UI::ShowDialog(500, UI::g_Icon_Info, QStringLiteral("ThankYouForSendingLog"), false, c.ok,
                                 c.alternate, QString()),
                  c.answer);
        // Comparing the whole list checks two things at once: the wanted button shows its caption,
        // and neither of the other two is visible.
        EXPECT_EQ(visible, QStringList{c.ok.isEmpty() ? QStringLiteral("Close") : QStringLiteral("OK")});
        EXPECT_FALSE(linkShown);
    }

    QString linkText;
    WhenOpen<VizuDialog_Message>([&](VizuDialog_Message& window) {
        // A hidden link is recorded as an empty text, so the comparison below fails for it as well
        // as for a wrong text.
        linkText = window.linkURL()->isHidden() ? QString() : window.linkURL()->Text();
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    // With an address given as the last argument the link appears. Escape answers Cancel, although
    // no button was clicked.
    EXPECT_EQ(UI::ShowDialog(500, nullptr, QStringLiteral("UpdateAuto"), true, QStringLiteral("UpdateAuto"),
                             QString(), QStringLiteral("UpdateManual"), nullptr,
                             QStringLiteral("https://example.org/updates")),
              e_DialogResult::Cancel);
    EXPECT_EQ(linkText, QStringLiteral("https://example.org/updates")) << "the address is its own link text";
    EXPECT_TRUE(log.Contains(VizuModule_Log::e_Level::Info,
                             QStringLiteral("VizuDialog_Message.HandleEvent_Open : Showing Message Dialog")));
}

TEST_F(DialogService, DialogOfAWorkerThreadOpensOnTheMainThread)
{
    QThread* shownOn = nullptr;
    // A function takes the place of a fixed answer here, because the test needs to know on which
    // thread the dialog is handled.
    VizuGUIConstUtil_UI::Testing::SetDialogScript([&](const DialogRequest&) {
        shownOn = QThread::currentThread();
        return DialogAnswer{e_DialogResult::Alternate, false, true};
    });
    // launch::async forces a thread of its own; with the default policy the call could be put off
    // and run on the main thread, and the test would prove nothing.
    auto worker = std::async(std::launch::async, [] {
        return UI::ShowDialog(450, nullptr, QStringLiteral("ResetDialogs"), false, QStringLiteral("Yes"),
                              QStringLiteral("No"), QString());
    });
    // The future is only polled, with a wait of zero. A blocking get() at this point would hold up
    // the main thread, which is the one that has to show the worker's dialog.
    ASSERT_TRUE(
        WaitFor([&] { return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(worker.get(), e_DialogResult::Alternate);
    EXPECT_EQ(shownOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(session->hidden, 1);
}

// One row of the table below: the state before the call, what the user would answer, and what must
// come back, be shown, be stored and be logged.
struct OptionalCase
{
    const char* name;
    bool withKey;
    bool withSession;
    bool force;
    // The remembered answer before the call: 0 is none, 1 is OK and 3 is Alternate. The rows with
    // 2 and 7 hold values that are not accepted as an answer.
    int stored;
    // What the script answers if a dialog opens. In the remembered rows it differs from the
    // expected result, so a dialog opened by mistake would show.
    DialogAnswer user;
    e_DialogResult expected;
    bool dialogShown;
    // Compared only when dialogShown is true, since without a dialog there is no request to look
    // at.
    bool boxOffered;
    int storedAfter;
    // Left empty, the log is not compared at all for that row.
    std::string logged;
};

TEST_F(DialogService, OptionalDialogsRememberTheAnswerTheUserChose)
{
    // The second value says whether the box is ticked, the third is true throughout.
    const DialogAnswer ok{e_DialogResult::OK, false, true};
    const DialogAnswer okTicked{e_DialogResult::OK, true, true};
    const DialogAnswer altTicked{e_DialogResult::Alternate, true, true};
    const DialogAnswer cancelTicked{e_DialogResult::Cancel, true, true};
    const std::string none;
    // An answer is stored only if the box was offered and ticked and the answer is not Cancel.
    // Ticking with Alternate turns 0 into 3, ticking with Cancel leaves 0. The forced row returns
    // the new Alternate but offers no box, so the stored 1 stays. The unusable 7 is replaced by 3
    // because its user ticks the box, while the unusable 2 stays because its user does not.
    const OptionalCase cases[] = {
        {"no key: a plain dialog", false, false, false, 0, okTicked, e_DialogResult::OK, true, false, 0,
         none},
        {"OK, box ticked", true, true, false, 0, okTicked, e_DialogResult::OK, true, true, 1, none},
        {"Alternate, box ticked", true, true, false, 0, altTicked, e_DialogResult::Alternate, true, true, 3,
         none},
        {"Cancel, box ticked", true, true, false, 0, cancelTicked, e_DialogResult::Cancel, true, true, 0,
         none},
        {"OK, box not ticked", true, true, false, 0, ok, e_DialogResult::OK, true, true, 0, none},
        {"remembered OK", true, true, false, 1, cancelTicked, e_DialogResult::OK, false, false, 1, none},
        {"remembered Alternate", true, true, false, 3, cancelTicked, e_DialogResult::Alternate, false, false,
         3, none},
        {"forced over a remembered answer", true, true, true, 1, altTicked, e_DialogResult::Alternate, true,
         false, 1, none},
        {"no session answers Cancel", true, false, false, 0, okTicked, e_DialogResult::Cancel, false, false,
         0, "VizuGUIConstUtil_UI.ShowOptionalDialog : Session Is nil."},
        {"stored Cancel is no answer", true, true, false, 2, ok, e_DialogResult::OK, true, true, 2,
         "VizuGUIConstUtil_UI.ShowOptionalDialog : The stored answer 2 of " + NeverShowKey().toStdString() +
             " is none the dialog gives, showing the dialog."},
        {"stored 7 is no answer", true, true, false, 7, altTicked, e_DialogResult::Alternate, true, true, 3,
         "VizuGUIConstUtil_UI.ShowOptionalDialog : The stored answer 7 of " + NeverShowKey().toStdString() +
             " is none the dialog gives, showing the dialog."},
    };
    for (const OptionalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets up each row anew, so that Shown() holds at most this row's dialog and index 0
        // belongs to it.
        StartCase(c.stored, c.withSession, c.user);
        EXPECT_EQ(UI::ShowOptionalDialog(550, nullptr, QStringLiteral("OverwriteAssignmentPackage"), true,
                                         QStringLiteral("Yes"), QStringLiteral("No"),
                                         QStringLiteral("Cancel"), c.withKey ? NeverShowKey() : QString(),
                                         c.force),
                  c.expected);
        ASSERT_EQ(Shown().size(), c.dialogShown ? 1u : 0u);
        if (c.dialogShown) {
            EXPECT_EQ(Shown()[0].showCheckBox, c.boxOffered);
            EXPECT_EQ(Shown()[0].checkBoxCaption,
                      c.boxOffered ? QStringLiteral("Don't show again.") : QString());
            EXPECT_EQ(Shown()[0].title, QStringLiteral("Overwrite Assignment Package?"));
        }
        EXPECT_EQ(Stored(), c.storedAfter);
        if (!c.logged.empty()) {
            // Errors and warnings are joined and compared as one list, so the expected message
            // must be the only one of either level; which of the two levels it has is left open.
            EXPECT_EQ(log.Messages(VizuModule_Log::e_Level::Error) +
                          log.Messages(VizuModule_Log::e_Level::Warning),
                      QStringList{QString::fromStdString(c.logged)});
        }
    }
}

TEST_F(DialogService, RememberedAnswerComesBackUntilDialogsAreReset)
{
    // The box is ticked, so the first answer is stored and the second call finds it.
    Script({e_DialogResult::OK, true, true});
    const auto ask = [] {
        return UI::ShowOptionalDialog(500, nullptr, QStringLiteral("ApplyStoryChangesForFirstTime"), false,
                                      QStringLiteral("OK"), QString(), QString(), NeverShowKey(), false);
    };
    EXPECT_EQ(ask(), e_DialogResult::OK);
    EXPECT_EQ(ask(), e_DialogResult::OK);
    EXPECT_EQ(Shown().size(), 1u) << "the second answer needs no window";

    // Sets the stored answer back to 0, so the third call opens a window again, making two in all,
    // and stores OK once more.
    VizuModule_Preferences::ResetDialogs();
    EXPECT_EQ(Stored(), 0);
    ask();
    EXPECT_EQ(Shown().size(), 2u);
    // Saved at once: the preference file holds the answer.
    VizuModule_Preferences::LoadUserPrefs();
    // This 1 comes from the third call, after the reset.
    EXPECT_EQ(Stored(), 1);
}

TEST_F(DialogService, RemoveAndSaveConfirmationsNameTheirObject)
{
    Script({e_DialogResult::OK, false, true});
    // The name holds quotes and a backslash on purpose: in the message each of them gets a
    // backslash in front, and the whole name is put in quotes.
    const auto chapter = std::make_shared<Named>(QStringLiteral(R"(Chapter "1" \ draft)"));
    const QString quoted = QStringLiteral(R"("Chapter \"1\" \\ draft")");

    UI::ShowOptionalRemoveDialog(550, nullptr, QStringLiteral("RemoveAssignment"), true, chapter, QString(),
                                 false);
    // Removing without an object is allowed and asks about the selection in the plural; the save
    // confirmation answers Cancel instead.
    UI::ShowOptionalRemoveDialog(500, nullptr, QStringLiteral("RemoveAssignment"), false, nullptr, QString(),
                                 false);
    UI::ShowOptionalSaveDialog(550, nullptr, QStringLiteral("SaveAssignment"), false, chapter, QString(),
                               false);
    UI::ShowOptionalSaveDialog(550, nullptr, QStringLiteral("RevertAssignment"), false, chapter, QString(),
                               false);
    ASSERT_EQ(Shown().size(), 4u);

    const DialogRequest remove = Shown()[0];
    EXPECT_EQ(remove.title, QStringLiteral("Are you sure you want to remove?"));
    EXPECT_EQ(remove.message,
              QStringLiteral("Are you sure you want to remove the following Assignment: \n") + quoted + " ?");
    EXPECT_EQ(remove.explanation, QStringLiteral("This action cannot be undone."));
    EXPECT_EQ(remove.okCaption, QStringLiteral("Remove"));
    EXPECT_FALSE(remove.showAlternate);
    EXPECT_EQ(remove.cancelCaption, QStringLiteral("Cancel"));
    // No key was passed for remembering the answer, so no box is offered.
    EXPECT_FALSE(remove.showCheckBox);

    EXPECT_EQ(Shown()[1].message,
              QStringLiteral("Are you sure you want to remove the selected Assignments?"));
    EXPECT_TRUE(Shown()[1].explanation.isEmpty());

    const DialogRequest save = Shown()[2];
    EXPECT_EQ(save.title, QStringLiteral("Save Changes?"));
    EXPECT_EQ(save.message,
              QStringLiteral("Do you want to save your changes to the Assignment:\n") + quoted + " ?");
    EXPECT_EQ(QStringList({save.okCaption, save.alternateCaption, save.cancelCaption}),
              QStringList({"Save", "Don't Save", "Cancel"}));
    // The text behind this key ends in a question mark. It is replaced by a colon, and the closing
    // " ?" follows the name.
    EXPECT_EQ(Shown()[3].message,
              QStringLiteral("Revert to the last saved version of this Assignment:\n") + quoted + " ?")
        << "one question mark gives way to the colon";
}

TEST_F(DialogService, ConfirmationsRefuseWithoutSessionOrObject)
{
    // The script would answer OK, so each Cancel below must come from the service itself and not
    // from a dialog.
    Script({e_DialogResult::OK, true, true});
    const auto chapter = std::make_shared<Named>(QStringLiteral("Chapter 1"));
    log.Clear();
    EXPECT_EQ(UI::ShowOptionalSaveDialog(550, nullptr, QStringLiteral("SaveAssignment"), false, nullptr,
                                         NeverShowKey(), false),
              e_DialogResult::Cancel);
    // A missing object is refused silently, unlike a missing session.
    EXPECT_TRUE(log.Messages().isEmpty());

    UI::Takedown();
    for (const bool save : {false, true}) {
        // Cleared in each round, so the list compared below holds only the message of this call.
        log.Clear();
        const auto answer =
            save ? UI::ShowOptionalSaveDialog(550, nullptr, QStringLiteral("SaveAssignment"), false, chapter,
                                              QString(), false)
                 : UI::ShowOptionalRemoveDialog(550, nullptr, QStringLiteral("RemoveAssignment"), false,
                                                chapter, QString(), false);
        EXPECT_EQ(answer, e_DialogResult::Cancel);
        EXPECT_EQ(
            log.Messages(VizuModule_Log::e_Level::Error),
            QStringList{
                save ? QStringLiteral("VizuGUIConstUtil_UI.ShowOptionalSaveDialog : Session Is nil.")
                     : QStringLiteral("VizuGUIConstUtil_UI.ShowOptionalRemoveDialog : Session Is nil.")});
    }
    // A session that is present but not valid is refused too, with a message of its own: "invalid"
    // instead of "nil".
    session->valid = false;
    UI::Setup(session);
    log.Clear();
    EXPECT_EQ(UI::ShowOptionalRemoveDialog(550, nullptr, QStringLiteral("RemoveAssignment"), false, chapter,
                                           QString(), false),
              e_DialogResult::Cancel);
    EXPECT_EQ(
        log.Messages(VizuModule_Log::e_Level::Error),
        QStringList{QStringLiteral("VizuGUIConstUtil_UI.ShowOptionalRemoveDialog : Session Is invalid.")});
    // Checked once at the end for all the calls above: none of them opened a dialog.
    EXPECT_TRUE(Shown().empty());
}

TEST_F(DialogService, GermanCaptionsOfTheConfirmations)
{
    // The language has to be set before the call, since the request is recorded with its texts
    // already looked up.
    UseBothTextSystems(QStringLiteral("de_DE"));
    Script({e_DialogResult::Cancel, false, true});
    // The key is passed so that the box is offered and its German caption can be compared with the
    // others.
    UI::ShowOptionalSaveDialog(550, nullptr, QStringLiteral("SaveAssignment"), false,
                               std::make_shared<Named>(QStringLiteral("Kapitel 1")), NeverShowKey(), false);
    const DialogRequest save = Shown().at(0);
    EXPECT_EQ(QStringList({save.okCaption, save.alternateCaption, save.cancelCaption, save.checkBoxCaption}),
              QStringList({"Speichern", "Nicht speichern", "Abbrechen", "Nie wieder anzeigen."}));
    EXPECT_EQ(save.title, QStringLiteral("Änderungen speichern?"));
}

} // namespace
