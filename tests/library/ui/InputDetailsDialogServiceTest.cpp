// The dialog service's input and details dialogs: texts from text keys,
// placeholders, remembered answers of the optional details dialog, the
// request record's three forms, dialogs asked for from other threads, and the
// real windows driven as a user would.

#include "common/ShownText.h"
#include "library/core/VizuInterfaces.h"
#include "library/ui/VizuDialog_Details.h"
#include "library/ui/VizuDialog_Input.h"
#include "library/ui/VizuGUIConstUtil_UI_Input.h"
#include "library/ui/VizuMessageDialogProperties.h"
#include "MessageDialogTestSupport.h"

#include <future>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

namespace {

using namespace qmtest;
namespace UI = VizuGUIConstUtil_UI;
using UI::InputDialogAnswer;
using UI::InputDialogRequest;

// Makes a dictionary with a single placeholder and its replacement. The initializer_list type is
// spelled out because make_shared forwards its arguments and cannot deduce a type from a bare
// braced list.
DictionaryPtr Values(const QString& key, const QString& value)
{
    return std::make_shared<Dictionary>(std::initializer_list<std::pair<Variant, Variant>>{{key, value}});
}

// Input dialogs are scripted and recorded here through ScriptInput and inputs; the details dialogs
// use the base fixture's Script and Shown. A test that drives a real window sets no script at all.
class InputDetailsService : public DialogFixture
{
protected:
    // The script is kept outside the fixture and may refer to its members or to a test's locals,
    // so it is taken away before they are gone. A script left in place would also answer in the
    // next test, where a real window may be wanted.
    void TearDown() override
    {
        UI::Testing::SetInputDialogScript({});
        DialogFixture::TearDown();
    }

    // Records every input dialog and answers with the result and the text in the area.
    void ScriptInput(e_DialogResult result, const QString& inArea)
    {
        // The result and text are captured by value because the script runs long after this
        // function has returned.
        UI::Testing::SetInputDialogScript(
            RecordingScript(inputs, m_mutex, [result, inArea](const InputDialogRequest&) {
                // The last field is the check box's value. It is false for every answer given
                // here, which is what turns neverShow from true to false in the placeholder test.
                return InputDialogAnswer{result, inArea, false};
            }));
    }

    // Requests in the order in which the dialogs were asked for, so inputs[1] is the second dialog
    // of a test.
    std::vector<InputDialogRequest> inputs;
};

// ---- Input dialogs ---------------------------------------------------------------

TEST_F(InputDetailsService, InputDialogTextsComeFromTheTextKey)
{
    // The text differs from both the caller's old string and the prepared text, so the comparison
    // below tells which of the three came back.
    ScriptInput(e_DialogResult::OK, QStringLiteral("I was exporting."));
    QString input = QStringLiteral("left over");
    // Button arguments are text keys too: "SendLog" becomes the caption "Send...", and the empty
    // key in the middle leaves the alternate button out.
    EXPECT_EQ(UI::ShowInputDialog(600, 300, nullptr, QStringLiteral("CrashDetected"), true,
                                  QStringLiteral("SendLog"), QString(), QStringLiteral("Cancel"), input,
                                  QStringLiteral("Please give us some information..."), nullptr),
              e_DialogResult::OK);
    EXPECT_EQ(input, QStringLiteral("I was exporting."));
    // An assertion that stops the test, since the next line would otherwise read past the end of
    // an empty vector.
    ASSERT_EQ(inputs.size(), 1u);
    // A reference into the vector: the second dialog below appends to it and may move its
    // elements, so this must not be used after that call.
    const InputDialogRequest& asked = inputs[0];
    EXPECT_EQ(asked.textKey, QStringLiteral("CrashDetected"));
    EXPECT_EQ(QSize(asked.width, asked.height), QSize(600, 300));
    EXPECT_EQ(asked.title, QStringLiteral("Crash Detected"));
    // Message and explanation are compared by their first words only, so the rest of either text
    // can be reworded without touching this test.
    EXPECT_TRUE(asked.message.startsWith(QStringLiteral("It seems "))) << asked.message.toStdString();
    EXPECT_TRUE(asked.explanation.startsWith(QStringLiteral("Do you want to send your usage logs")));
    EXPECT_TRUE(asked.showOK && asked.showCancel && !asked.showAlternate);
    EXPECT_EQ(asked.okCaption, QStringLiteral("Send..."));
    EXPECT_EQ(asked.cancelCaption, QStringLiteral("Cancel"));
    EXPECT_FALSE(asked.showCheckBox) << "the input dialog of a text key offers no box";
    EXPECT_EQ(session->hidden, 1) << "the start-up screen goes first";

    // Without the explanation asked for there is none.
    UI::ShowInputDialog(480, 0, nullptr, QStringLiteral("CrashDetected"), false, QStringLiteral("OK"),
                        QString(), QString(), input, QString(), nullptr);
    // The first call showed that this text key does have an explanation, so its absence here comes
    // from the false flag alone.
    EXPECT_TRUE(inputs[1].explanation.isEmpty());
}

// Callers must not count on their string surviving a refusal: with any result but OK it is
// emptied, neither kept as it was nor filled with what was typed.
TEST_F(InputDetailsService, InputTextComesBackAfterOKOnly)
{
    for (const e_DialogResult result : {e_DialogResult::Cancel, e_DialogResult::Alternate}) {
        // The script hands back text even with a refusing result, so a service that copied it
        // regardless would be caught.
        ScriptInput(result, QStringLiteral("typed all the same"));
        QString input = QStringLiteral("before");
        EXPECT_EQ(UI::ShowInputDialog(480, 0, nullptr, QStringLiteral("CrashDetected"), false,
                                      QStringLiteral("OK"), QStringLiteral("Close"), QStringLiteral("Cancel"),
                                      input, QStringLiteral("prepared"), nullptr),
                  result);
        // None of the three candidates may remain: not "before", not "prepared", not the typed
        // text. The number printed on failure is the result being tried.
        EXPECT_TRUE(input.isEmpty()) << static_cast<int>(result);
    }
}

// GetInputDialogResult takes finished texts where ShowInputDialog takes keys, so placeholders can
// be put into each argument directly. The message uses "%n%" while the dictionary holds "%N%": it
// still becomes "M 7", so case does not matter.
TEST_F(InputDetailsService, PlaceholdersInTheTextsAndTheInitialTextNeverInTheCaptions)
{
    ScriptInput(e_DialogResult::OK, QString());
    QString input;
    // Starts as true because the scripted answer carries false; starting from false, an untouched
    // variable would look the same as a written one.
    bool neverShow = true;
    UI::GetInputDialogResult(500, 0, nullptr, QStringLiteral("T %N%"), QStringLiteral("M %n%"),
                             QStringLiteral("E %N%"), true, QStringLiteral("OK %N%"), false,
                             QStringLiteral("hidden"), true, QStringLiteral("Cancel"), input,
                             QStringLiteral("I %N%"), true, QStringLiteral("Box"), neverShow,
                             Values(QStringLiteral("%N%"), QStringLiteral("7")));
    ASSERT_EQ(inputs.size(), 1u);
    const InputDialogRequest& asked = inputs[0];
    // Compared as one list so that a failure shows all four texts together.
    EXPECT_EQ(QStringList({asked.title, asked.message, asked.explanation, asked.initialText}),
              QStringList({"T 7", "M 7", "E 7", "I 7"}));
    // A caption passes through as given, so a caller who wants a value in a button must put it
    // there before the call.
    EXPECT_EQ(asked.okCaption, QStringLiteral("OK %N%"));
    // The caller did pass the caption "hidden", but with the button's flag off it is dropped from
    // the request.
    EXPECT_TRUE(asked.alternateCaption.isEmpty()) << "a hidden button has no caption";
    EXPECT_TRUE(asked.showCheckBox);
    EXPECT_EQ(asked.checkBoxCaption, QStringLiteral("Box"));
    EXPECT_FALSE(neverShow) << "written whatever the answer";
}

// No script is set, so the call opens the window itself and waits for it. What the window shows is
// copied into locals while it is open and checked after the call has returned.
TEST_F(InputDetailsService, RealInputWindowTypedIntoAsAUserWould)
{
    FixedMeasure measure;
    QString shownInitial;
    QSize size;
    QStringList buttons;
    // Has to be arranged before the dialog is asked for: ShowInputDialog returns only once the
    // dialog is answered, and this action is what answers it.
    WhenOpen<VizuDialog_Input>([&](VizuDialog_Input& window) {
        shownInitial = window.teaInput()->toPlainText();
        size = window.size();
        for (QPushButton* button : {window.bbnOK(), window.bbnAlternate(), window.bbnCancel()})
            if (!button->isHidden()) buttons << qmtest::ShownCaption(button->text());
        window.teaInput()->setFocus();
        // With everything selected the first key typed replaces the prepared text; without this
        // the result would still contain it.
        window.teaInput()->selectAll();
        QTest::keyClicks(window.teaInput(), QStringLiteral("Exporting "));
        // Return must start a new line in the text area and not press the OK button. If it closed
        // the dialog, "again" would be missing from the result.
        QTest::keyClick(window.teaInput(), Qt::Key_Return);
        QTest::keyClicks(window.teaInput(), QStringLiteral("again"));
        // Comes last because it ends the dialog; anything to be read from the window has to be
        // read before it.
        QTest::mouseClick(window.bbnOK(), Qt::LeftButton);
    });
    QString input;
    EXPECT_EQ(UI::ShowInputDialog(
                  600, 300, UI::g_Icon_Warning, QStringLiteral("CrashDetected"), true,
                  QStringLiteral("SendLog"), QString(), QStringLiteral("Cancel"), input,
                  QStringLiteral("Please give us some information about what you were doing..."), nullptr),
              e_DialogResult::OK);
    EXPECT_EQ(input, QStringLiteral("Exporting \nagain"));
    EXPECT_EQ(shownInitial, QStringLiteral("Please give us some information about what you were doing..."));
    // Two captions for three buttons: the alternate button, given an empty key, is hidden and so
    // was skipped in the loop above.
    EXPECT_EQ(buttons, QStringList({"Send...", "Cancel"}));
    EXPECT_EQ(size.width(), 600);
    // The window writes this line when it opens, which shows that the real dialog was used and not
    // a scripted answer.
    EXPECT_TRUE(log.Contains(VizuModule_Log::e_Level::Info,
                             QStringLiteral("VizuDialog_Input.HandleEvent_Open : Showing Input Dialog")));
}

TEST_F(InputDetailsService, InputDialogOfAWorkerThreadOpensOnTheMainThread)
{
    // Written by the script on the main thread and read there after the worker has finished, so it
    // needs no lock.
    QThread* shownOn = nullptr;
    UI::Testing::SetInputDialogScript([&](const InputDialogRequest&) {
        shownOn = QThread::currentThread();
        return InputDialogAnswer{e_DialogResult::OK, QStringLiteral("from the worker"), false};
    });
    // The async policy forces a thread of its own. A deferred call would run inside get() on the
    // main thread, and the test would pass without crossing threads.
    auto worker = std::async(std::launch::async, [] {
        QString input;
        UI::ShowInputDialog(480, 0, nullptr, QStringLiteral("CrashDetected"), false, QStringLiteral("OK"),
                            QString(), QString(), input, QString(), nullptr);
        return input;
    });
    // The main thread has to keep running events while the worker waits for its dialog. Calling
    // get() straight away would block both: the worker waiting for the main thread, the main
    // thread for the worker. Hence the polling with a zero timeout.
    ASSERT_TRUE(
        WaitFor([&] { return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(worker.get(), QStringLiteral("from the worker"));
    EXPECT_EQ(shownOn, QCoreApplication::instance()->thread());
}

// ---- Details dialogs ---------------------------------------------------------------

TEST_F(InputDetailsService, DetailsDialogShowsTheLinesUnderTheTextKeysMessage)
{
    // The answer also carries a ticked box, though this first dialog offers none; the second
    // dialog below uses the same script and does return it.
    Script({e_DialogResult::OK, true, true});
    // One line with a placeholder and one empty line: both must arrive as they are, neither filled
    // in nor dropped.
    const QStringList lines{QStringLiteral("Error 1 in %1%"), QString()};
    EXPECT_EQ(UI::ShowDetailsDialog(650, UI::g_Icon_Error, QStringLiteral("ScriptErrors"), lines,
                                    QStringLiteral("OK"), QString(), QStringLiteral("Cancel"),
                                    Values(QStringLiteral("%1%"), QStringLiteral("x"))),
              e_DialogResult::OK);
    ASSERT_EQ(Shown().size(), 1u);
    // A copy, so it stays valid when the second dialog below is recorded.
    const DialogRequest request = Shown()[0];
    EXPECT_EQ(request.kind, DialogRequest::e_Kind::Details);
    EXPECT_EQ(request.width, 650);
    // ShowDetailsDialog has no height argument and passes zero on; the width is the caller's own.
    EXPECT_EQ(request.height, 0);
    EXPECT_EQ(request.title, QStringLiteral("The script had one or more errors"));
    EXPECT_EQ(request.message, QStringLiteral("The script encountered the following errors: "));
    EXPECT_TRUE(request.explanation.isEmpty());
    EXPECT_EQ(request.details, lines) << "a line keeps its placeholder";
    EXPECT_FALSE(request.showCheckBox);
    EXPECT_EQ(request.okCaption, QStringLiteral("OK"));
    EXPECT_EQ(request.cancelCaption, QStringLiteral("Cancel"));
    EXPECT_FALSE(request.showAlternate);
    EXPECT_EQ(session->hidden, 1);

    // False at first, so that the true found at the end can only come from the scripted answer.
    bool neverShow = false;
    UI::GetDetailsDialogResult(500, 0, nullptr, QStringLiteral("%1% errors"), QStringLiteral("Found %1%:"),
                               {QStringLiteral("at %1%")}, true, QStringLiteral("OK"), false, QString(),
                               false, QString(), true, QStringLiteral("Box"), neverShow,
                               Values(QStringLiteral("%1%"), QStringLiteral("3")));
    // The same placeholder is in the title, the message and the line. With "3" as its value the
    // first two become "3 errors" and "Found 3:", while the line stays "at %1%".
    EXPECT_EQ(Shown()[1].title, QStringLiteral("3 errors"));
    EXPECT_EQ(Shown()[1].message, QStringLiteral("Found 3:"));
    EXPECT_EQ(Shown()[1].details, QStringList{QStringLiteral("at %1%")});
    EXPECT_TRUE(neverShow) << "the box's value comes back";
}

// One row of the table below: what is stored and asked for, what the user would answer, and what
// must come of it.
struct OptionalDetailsCase
{
    const char* name;
    // Without a session the call answers Cancel by itself and shows nothing, whatever is stored.
    bool withSession;
    // Shows the dialog even over a remembered answer, but then without the box.
    bool force;
    // The preference before the call: 0 for nothing remembered, 1 for OK, 2 for Cancel. Only 1
    // spares the user the dialog.
    int stored;
    // What the script would answer if asked. Where no dialog may appear it differs from the
    // expected result, so a dialog shown by mistake changes the outcome.
    DialogAnswer user;
    e_DialogResult expected;
    bool dialogShown;
    // Checked only in rows where the dialog is shown.
    bool boxOffered;
    int storedAfter;
};

// Only OK is remembered. Ticking the box and cancelling leaves 0 stored, so the next call asks
// again; a stored 1 returns OK unasked although the scripted user would cancel. Forcing the dialog
// over that 1 returns the user's Cancel and leaves the 1 in place.
TEST_F(InputDetailsService, OptionalDetailsDialogRemembersAsTheOptionalDialogsDo)
{
    const DialogAnswer okTicked{e_DialogResult::OK, true, true};
    const DialogAnswer cancelTicked{e_DialogResult::Cancel, true, true};
    const OptionalDetailsCase cases[] = {
        {"OK, box ticked", true, false, 0, okTicked, e_DialogResult::OK, true, true, 1},
        {"Cancel, box ticked", true, false, 0, cancelTicked, e_DialogResult::Cancel, true, true, 0},
        {"remembered OK", true, false, 1, cancelTicked, e_DialogResult::OK, false, false, 1},
        {"forced over a remembered answer", true, true, 1, cancelTicked, e_DialogResult::Cancel, true, false,
         1},
        {"stored Cancel is no answer", true, false, 2, okTicked, e_DialogResult::OK, true, true, 1},
        {"no session answers Cancel", false, false, 1, okTicked, e_DialogResult::Cancel, false, false, 1},
    };
    for (const OptionalDetailsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs its own start: the checks below expect this row's dialog alone, and the
        // preference as the row gives it.
        StartCase(c.stored, c.withSession, c.user);
        EXPECT_EQ(UI::ShowOptionalDetailsDialog(650, 200, UI::g_Icon_Error, QStringLiteral("ScriptErrors"),
                                                {QStringLiteral("line 1")}, QStringLiteral("OK"), QString(),
                                                QString(), NeverShowKey(), c.force),
                  c.expected);
        // Stops the test on a wrong count, because the block below reads the first request.
        ASSERT_EQ(Shown().size(), c.dialogShown ? 1u : 0u);
        if (c.dialogShown) {
            EXPECT_EQ(Shown()[0].kind, DialogRequest::e_Kind::Details);
            EXPECT_EQ(QSize(Shown()[0].width, Shown()[0].height), QSize(650, 200));
            EXPECT_EQ(Shown()[0].showCheckBox, c.boxOffered);
        }
        EXPECT_EQ(Stored(), c.storedAfter);
        if (!c.withSession) {
            // The whole list of errors is compared, so the missing session must be reported
            // exactly once and with nothing beside it.
            EXPECT_EQ(log.Messages(VizuModule_Log::e_Level::Error),
                      QStringList{
                          QStringLiteral("VizuGUIConstUtil_UI.ShowOptionalDetailsDialog : Session Is nil.")});
        }
    }
}

// A task's script report is shown from the task's thread: on the main thread, the task waiting.
TEST_F(InputDetailsService, OptionalDetailsDialogOfAWorkerThreadOpensOnTheMainThread)
{
    QThread* shownOn = nullptr;
    UI::Testing::SetDialogScript([&](const DialogRequest&) {
        shownOn = QThread::currentThread();
        return DialogAnswer{e_DialogResult::OK, true, true};
    });
    auto worker = std::async(std::launch::async, [] {
        return UI::ShowOptionalDetailsDialog(650, 200, nullptr, QStringLiteral("ScriptWarnings"),
                                             {QStringLiteral("warning")}, QStringLiteral("OK"), QString(),
                                             QString(), NeverShowKey(), false);
    });
    // Polled for the same reason as with the input dialog: the main thread must be free to open
    // the window the worker is waiting for.
    ASSERT_TRUE(
        WaitFor([&] { return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(worker.get(), e_DialogResult::OK);
    EXPECT_EQ(shownOn, QCoreApplication::instance()->thread());
    // The ticked box is remembered for a worker's dialog as well, not only for one asked for on
    // the main thread.
    EXPECT_EQ(Stored(), 1);
}

TEST_F(InputDetailsService, RealDetailsWindowListsTheLinesAndAnswers)
{
    QStringList rows;
    QString title;
    bool boxShown = false;
    // Rows, title and the box's state are gathered before any click, since the last click closes
    // the window.
    WhenOpen<VizuDialog_Details>([&](VizuDialog_Details& window) {
        for (int row = 0; row < window.lsbDetails()->topLevelItemCount(); ++row)
            rows << window.lsbDetails()->topLevelItem(row)->text(0);
        title = ShownTitle(window);
        boxShown = !window.cbxNeverShowAgain()->isHidden();
        // Clicked near its left edge, on the box itself. The default is the widget's centre, which
        // can miss both box and caption when the widget is wider than they are.
        QTest::mouseClick(window.cbxNeverShowAgain(), Qt::LeftButton, {}, QPoint(8, 10));
        QTest::mouseClick(window.bbnOK(), Qt::LeftButton);
    });
    EXPECT_EQ(UI::ShowOptionalDetailsDialog(650, 200, UI::g_Icon_Error, QStringLiteral("ScriptErrors"),
                                            {QStringLiteral("first"), QStringLiteral("second")},
                                            QStringLiteral("OK"), QString(), QString(), NeverShowKey(),
                                            false),
              e_DialogResult::OK);
    EXPECT_EQ(rows, QStringList({"first", "second"}));
    EXPECT_EQ(title, QStringLiteral("The script had one or more errors"));
    EXPECT_TRUE(boxShown);
    // The path from a real click to the preference: the box ticked in the window, the OK that
    // closes it, and 1 stored by the service.
    EXPECT_EQ(Stored(), 1);
    EXPECT_TRUE(log.Contains(VizuModule_Log::e_Level::Info,
                             QStringLiteral("VizuDialog_Details.HandleEvent_Open : Showing Details Dialog")));
}

// ---- The request record ---------------------------------------------------------------

TEST_F(InputDetailsService, RecordPicksOptionalThenDetailsThenPlain)
{
    // The two flags set on the record, then what the resulting request must look like.
    struct Case
    {
        const char* name;
        bool optional;
        bool details;
        DialogRequest::e_Kind kind;
        bool box;
        bool explanation;
    };
    // With both flags set the optional dialog wins: the request is a plain one with a box and an
    // explanation, and the record's lines do not reach it.
    const Case cases[] = {
        {"plain", false, false, DialogRequest::e_Kind::Dialog, false, true},
        {"details, never an explanation", false, true, DialogRequest::e_Kind::Details, false, false},
        {"optional", true, false, DialogRequest::e_Kind::Dialog, true, true},
        {"optional and details: the optional dialog", true, true, DialogRequest::e_Kind::Dialog, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one fixture, so without this Shown()[0] would still be the first row's
        // request.
        shown.clear();
        // Alternate, because a record starts with OK as its result and an OK returned here could
        // be mistaken for that default.
        Script({e_DialogResult::Alternate, false, true});
        VizuMessageDialogProperties record;
        record.SetWidth(550);
        record.SetTextKey(QStringLiteral("RevertAssignment"));
        // Asked for in every row, so the details row proves that the explanation is left out even
        // when wanted.
        record.SetShowExplanation(true);
        record.SetOKKey(QStringLiteral("Revert"));
        record.SetAltKey(QStringLiteral("Don'tRevert"));
        record.SetIsOptional(c.optional);
        record.SetPreferenceKey(NeverShowKey());
        record.SetShowDetails(c.details);
        record.SetDetails({QStringLiteral("a line")});
        record.SetShow(true);
        // Taken after the last setter, so any difference found later is the dialog's doing.
        const VizuMessageDialogProperties::Fields before = record.Snapshot();
        EXPECT_EQ(UI::ShowDialog(record), e_DialogResult::Alternate);
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0].kind, c.kind);
        EXPECT_EQ(Shown()[0].width, 550);
        EXPECT_EQ(Shown()[0].showCheckBox, c.box);
        EXPECT_EQ(Shown()[0].explanation.isEmpty(), !c.explanation);
        // The record holds a line in every row; only a request of the details kind may carry it.
        EXPECT_EQ(Shown()[0].details.isEmpty(), c.kind != DialogRequest::e_Kind::Details);
        EXPECT_EQ(Shown()[0].alternateCaption, QStringLiteral("Don't Revert"));
        const VizuMessageDialogProperties::Fields after = record.Snapshot();
        EXPECT_FALSE(after.ResultSet || after.Visible) << "the record is only read";
        // The answer is the function's return value alone. A caller who wants it in the record has
        // to store it there.
        EXPECT_EQ(after.Result, before.Result);
    }
}

TEST(MessageDialogRecord, FreshAndResetRecordsHoldTheDefaults)
{
    VizuMessageDialogProperties record;
    // Shared by the fresh and the reset record, so both are held to the same defaults.
    const auto expectDefaults = [](const VizuMessageDialogProperties::Fields& f) {
        EXPECT_EQ(f.Width, 500);
        // OK is the default even though nobody has answered; ResultSet, checked next, is what
        // tells an answer from the default.
        EXPECT_EQ(f.Result, e_DialogResult::OK);
        EXPECT_FALSE(f.ResultSet || f.Show || f.ShowDetails || f.ShowExplanation || f.IsOptional ||
                     f.ForceShow || f.Visible);
        EXPECT_TRUE(f.TextKey.isEmpty() && f.OKKey.isEmpty() && f.AltKey.isEmpty() && f.CancelKey.isEmpty() &&
                    f.PreferenceKey.isEmpty());
        EXPECT_EQ(f.Icon, nullptr);
        EXPECT_TRUE(f.Details.isEmpty());
    };
    expectDefaults(record.Snapshot());
    // From here every field checked above is given a value other than its default, so one that
    // Reset forgot would show. A new field belongs both here and in the checks.
    record.SetWidth(650);
    record.SetIcon(std::make_shared<Picture>(QImage(4, 4, QImage::Format_ARGB32)));
    for (const auto setter :
         {&VizuMessageDialogProperties::SetTextKey, &VizuMessageDialogProperties::SetOKKey,
          &VizuMessageDialogProperties::SetAltKey, &VizuMessageDialogProperties::SetCancelKey,
          &VizuMessageDialogProperties::SetPreferenceKey})
        (record.*setter)(QStringLiteral("key"));
    for (const auto setter :
         {&VizuMessageDialogProperties::SetShow, &VizuMessageDialogProperties::SetShowDetails,
          &VizuMessageDialogProperties::SetShowExplanation, &VizuMessageDialogProperties::SetIsOptional,
          &VizuMessageDialogProperties::SetForceShow, &VizuMessageDialogProperties::SetVisible,
          &VizuMessageDialogProperties::SetResultSet})
        (record.*setter)(true);
    // Cancel, since setting OK would equal the default and prove nothing.
    record.SetResult(e_DialogResult::Cancel);
    record.SetDetails({QStringLiteral("a"), QStringLiteral("b")});
    record.Reset();
    expectDefaults(record.Snapshot());
}

} // namespace
