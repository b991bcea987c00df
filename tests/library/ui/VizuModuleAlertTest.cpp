// Alerts: logged first, split into message and explanation at two line ends,
// as wide as the alert width (at least 300), modal or returning at once.

#include "framework/Exceptions.h"
#include "framework/NestedLoop.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/ui/VizuLink.h"
#include "library/ui/VizuModule_Alert.h"
#include "MessageDialogTestSupport.h"

#include <future>
#include <mutex>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <utility>

namespace {

using namespace qmtest;
using VizuModule_Log::e_Level;
namespace UI = VizuGUIConstUtil_UI;

// Adds a known alert width and a standing answer of OK to the shared dialog fixture. The width is
// a global of the program, so the old value is kept in m_width and put back after each test.
class Alerts : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // Has to be read before the next line overwrites it, or TearDown would restore 500.
        m_width = UI::g_AlertWidth;
        UI::g_AlertWidth = 500;
        Script({e_DialogResult::OK, false, true});
    }
    void TearDown() override
    {
        UI::g_AlertWidth = m_width;
        DialogFixture::TearDown();
    }

private:
    int32_t m_width = 0;
};

TEST_F(Alerts, TextSplitsAtTwoLineEnds)
{
    struct Case
    {
        const char* name;
        QString text;
        QString message;
        QString explanation;
    };
    // The text is cut at each pair of line ends, empty parts are dropped, and all parts after the
    // first are joined again with a pair. In the first row the parts are P1, P2, an empty one and
    // P3, which gives "P2\n\nP3"; in the second they are P1, P2 and "\nP3", so the third line end
    // survives.
    const Case cases[] = {
        {"an empty part is dropped", "P1\n\nP2\n\n\n\nP3", "P1", "P2\n\nP3"},
        {"a third line end stays with the next part", "P1\n\nP2\n\n\nP3", "P1", "P2\n\n\nP3"},
        {"single line ends are all message", "P1\nP2\nP3", "P1\nP2\nP3", ""},
        {"a trailing pair leaves no explanation", "P1\n\n", "P1", ""},
        {"an empty text", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        VizuModule_Alert::AlertError(c.text, true, QString(), QString());
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(Shown()[0].message, c.message);
        EXPECT_EQ(Shown()[0].explanation, c.explanation);
    }
}

TEST_F(Alerts, EachKindHasItsTitleIconAndLogLine)
{
    // The icons must be set before the table below is built, since its rows copy these pointers.
    // The last check on the icon then tells whether each kind used its own.
    UI::g_Icon_Error = std::make_shared<Picture>(QImage(4, 4, QImage::Format_ARGB32));
    UI::g_Icon_Warning = std::make_shared<Picture>(QImage(5, 5, QImage::Format_ARGB32));
    UI::g_Icon_Info = std::make_shared<Picture>(QImage(6, 6, QImage::Format_ARGB32));
    struct Case
    {
        std::function<void()> alert;
        QString title;
        PicturePtr icon;
        e_Level level;
        QString text;
    };
    // The three rows with a key share this one text, so they differ only in title, icon and log
    // level.
    const QString restart =
        QStringLiteral("You will need to restart Quillmate for some changes to take effect.");
    const Case cases[] = {
        {[] { VizuModule_Alert::AlertError("E", true, {}, {}); }, "Error", UI::g_Icon_Error,
         e_Level::AlertError, "E"},
        {[] { VizuModule_Alert::AlertWarning("W", true, {}, {}); }, "Warning", UI::g_Icon_Warning,
         e_Level::AlertWarning, "W"},
        {[] { VizuModule_Alert::AlertSuccess("S", true, {}, {}); }, "Success", UI::g_Icon_Info,
         e_Level::AlertSuccess, "S"},
        {[] { VizuModule_Alert::AlertSuccessKey("Preferences_RestartRequired", true, {}, {}); }, "Success",
         UI::g_Icon_Info, e_Level::AlertSuccess, restart},
        {[] { VizuModule_Alert::AlertErrorKey("Preferences_RestartRequired", true, {}, {}); }, "Error",
         UI::g_Icon_Error, e_Level::AlertError, restart},
        {[] { VizuModule_Alert::AlertWarningKey("Preferences_RestartRequired", true, {}, {}); }, "Warning",
         UI::g_Icon_Warning, e_Level::AlertWarning, restart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString() + " " + c.text.toStdString());
        shown.clear();
        log.Clear();
        c.alert();
        ASSERT_EQ(Shown().size(), 1u);
        const DialogRequest request = Shown()[0];
        EXPECT_EQ(request.kind, DialogRequest::e_Kind::Alert);
        EXPECT_EQ(request.title, c.title);
        EXPECT_EQ(request.icon, c.icon);
        EXPECT_EQ(request.message, c.text);
        EXPECT_EQ(request.width, 500);
        EXPECT_TRUE(request.showOK && !request.showAlternate && !request.showCancel && !request.showCheckBox);
        EXPECT_EQ(request.okCaption, QStringLiteral("OK"));
        // Compared with the whole list at that level, so the alert has to be logged there exactly
        // once, with the text looked up and not with its key.
        EXPECT_EQ(log.Messages(c.level), QStringList{c.text});
    }
    EXPECT_EQ(session->hidden, 0) << "an alert leaves the start-up screen";
    // The icons are globals and would otherwise still be set for tests that run later.
    UI::g_Icon_Error.reset();
    UI::g_Icon_Warning.reset();
    UI::g_Icon_Info.reset();
}

// The title a kind of alert shows is in the program's language; before a
// language is chosen it is the English one, even for the alert that tells so.
TEST_F(Alerts, TitlesSpeakTheProgramsLanguageAndEnglishBeforeOneIsChosen)
{
    struct Case
    {
        std::function<void()> alert;
        const char* english;
        const char* german;
    };
    const Case cases[] = {
        {[] { VizuModule_Alert::AlertError("E", true, {}, {}); }, "Error", "Fehler"},
        {[] { VizuModule_Alert::AlertWarningKey("Preferences_RestartRequired", true, {}, {}); }, "Warning",
         "Warnung"},
        {[] { VizuModule_Alert::AlertSuccess("S", true, {}, {}); }, "Success", "Erfolg"},
    };
    for (const char* language : {"en_US", "de_DE"}) {
        UseBothTextSystems(QString::fromLatin1(language));
        const bool german = QLatin1String(language) == QLatin1String("de_DE");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(language) + " " + c.english);
            shown.clear();
            c.alert();
            ASSERT_EQ(Shown().size(), 1u);
            EXPECT_EQ(Shown()[0].title.toStdString(), german ? c.german : c.english);
        }
    }
    // From here on there is no language at all to look a title up in.
    VizuLanguages::Clear();
    shown.clear();
    // The text is passed in directly, so the title is the only thing that must be found without a
    // language.
    VizuModule_Alert::AlertWarning("W", true, {}, {});
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].title, QStringLiteral("Warning"));
}

TEST_F(Alerts, AtLeastThreeHundredWide)
{
    // 0 and 250 are raised to 300, while 500 and 600 are kept. The width is read anew for each
    // alert, so setting the global is enough.
    for (const int32_t width : {0, 250, 500, 600}) {
        SCOPED_TRACE(width);
        shown.clear();
        UI::g_AlertWidth = width;
        VizuModule_Alert::AlertWarning("W", true, {}, {});
        EXPECT_EQ(Shown().at(0).width, std::max(width, 300));
    }
}

TEST_F(Alerts, LoggedEvenWhenNoWindowCanShow)
{
    // The return type has to be written out: a lambda that only throws would otherwise be taken to
    // return nothing and would not fit as a script.
    UI::Testing::SetDialogScript(
        [](const DialogRequest&) -> DialogAnswer { throw IOException(QStringLiteral("no display")); });
    // The exception passes through to the caller. That the line is in the log nevertheless shows
    // that it was written before the dialog was tried.
    EXPECT_THROW(VizuModule_Alert::AlertError("The disk is full.", true, {}, {}), IOException);
    EXPECT_EQ(log.Messages(e_Level::AlertError), QStringList{"The disk is full."});
}

TEST_F(Alerts, SwitchedOffAlertsAreLoggedAndRemembered)
{
    VizuModule_Alert::SetAlertsEnabled(false);
    VizuModule_Alert::AlertWarning("Quietly", true, {}, {});
    // The switch holds for the whole program, so it is turned on again before anything is checked.
    VizuModule_Alert::SetAlertsEnabled(true);
    EXPECT_TRUE(Shown().empty());
    // The message is remembered even though no window showed it, so it can still be asked for
    // afterwards.
    EXPECT_EQ(VizuModule_Alert::GetLastAlertMessage(), QStringLiteral("Quietly"));
    EXPECT_EQ(log.Messages(e_Level::AlertWarning), QStringList{"Quietly"});
}

TEST_F(Alerts, LanguageAlertIsAnErrorAlert)
{
    VizuLocalizationAlert::AlertError(QStringLiteral("No language has been set"));
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0].title, QStringLiteral("Error"));
    EXPECT_EQ(Shown()[0].message, QStringLiteral("No language has been set"));
    // Modal when told on the main thread; the next test expects the same alert from a worker to be
    // modeless.
    EXPECT_TRUE(Shown()[0].modal);
    EXPECT_EQ(log.Messages(e_Level::AlertError), QStringList{"No language has been set"}) << "logged once";
}

TEST_F(Alerts, ModelessAlertOfAWorkerReturnsAtOnce)
{
    for (const bool language : {false, true}) {
        SCOPED_TRACE(language ? "language alert" : "warning");
        shown.clear();
        // The worker must not wait for the main thread, which does not run events meanwhile.
        auto worker = std::async(std::launch::async, [language] {
            if (language)
                VizuLocalizationAlert::AlertError(QStringLiteral("No language has been set"));
            else
                VizuModule_Alert::AlertWarning("Imported with warnings.", false, {}, {});
        });
        // The main thread is blocked here and handles no events. A worker that waited for its
        // window would still be waiting after five seconds.
        ASSERT_EQ(worker.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        // Nothing can have been shown yet, because the main thread has not got round to its
        // events.
        EXPECT_TRUE(Shown().empty());
        // WaitFor lets the main thread handle events, and only now does the window that the worker
        // asked for appear.
        ASSERT_TRUE(WaitFor([&] { return !Shown().empty(); }));
        EXPECT_FALSE(Shown()[0].modal);
    }
}

// An error told for later (a read that found no ordinary file) is read
// first: a dialog asked after it on the main thread, or from a task while it
// is on screen, comes once it is closed, never over it. Only a task that a
// handler under it waits for in a loop of its own is answered at once, or the
// two would wait for each other.
TEST_F(Alerts, AnErrorToldForLaterIsReadBeforeWhatIsAskedAfterItAndHoldsNoTaskThatIsWaitedFor)
{
    // Who asks the second question, and whether anything under the error waits for the answer.
    // Only the last of the three may be answered while the error is still open.
    enum class e_Asked { OnTheMainThread, ByATask, ByATaskAHandlerWaitsFor };
    struct Case
    {
        const char* what;
        e_Asked asked;
        bool answeredWhileTheErrorIsOnScreen;
    };
    const Case cases[] = {
        {"asked on the main thread", e_Asked::OnTheMainThread, false},
        {"asked by a task", e_Asked::ByATask, false},
        {"asked by a task that a handler under the error waits for", e_Asked::ByATaskAHandlerWaitsFor, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Guards told, so that the script may be called from more than one thread.
        std::mutex lock;
        QStringList told;
        std::future<void> task;
        // Set once the error's window has been played, so that the part of the script that starts
        // the task runs only once per row.
        bool onScreen = false;
        bool answeredMeanwhile = false;
        const auto asked = [] {
            UI::ShowDialog(450, nullptr, QStringLiteral("ResetDialogs"), false, QStringLiteral("Yes"),
                           QStringLiteral("No"), QString());
        };
        // Looks without waiting. It may be called only once the task has been started, as a future
        // without one has no state to ask; that is why the callers outside the script check
        // valid() first.
        const auto ready = [&task] {
            return task.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        };
        // Plays the error's window. Every request is noted on arrival, before it is answered, so
        // told gives the order in which the dialogs came up, even when one is answered inside
        // another.
        UI::Testing::SetDialogScript([&](const DialogRequest& request) {
            {
                const std::lock_guard held(lock);
                told << request.message;
            }
            // Everything but the error itself is answered with OK at once, and so is the error on
            // the main-thread row. What remains is the error in the two rows with a task, where
            // the code below stands for the time it is on screen.
            if (request.message != QLatin1String("the cause") || c.asked == e_Asked::OnTheMainThread ||
                std::exchange(onScreen, true))
                return DialogAnswer{e_DialogResult::OK, false, true};
            // On screen: its window runs a loop of its own.
            const NestedLoopGuard window;
            // Started from inside the error's window, so the task's question is certain to come
            // while the error is open.
            task = std::async(std::launch::async, asked);
            // Waits until the question is really pending. Without this the next steps could look
            // too early, and "not answered" would prove nothing.
            EXPECT_TRUE(WaitFor([] { return UI::IsWaitingToBeRead(); })) << "the task asked";
            if (c.asked == e_Asked::ByATaskAHandlerWaitsFor) {
                // Plays the handler that waits for the task in its own loop. The loop handles
                // events so that the question can be answered, and the limit of ten seconds makes
                // a failure end instead of hanging.
                QElapsedTimer waited;
                waited.start();
                while (!ready() && waited.elapsed() < 10000)
                    NestedLoop::ProcessEvents(QEventLoop::AllEvents, 10);
            } else {
                // Delivers the queued calls once, without a loop that waits for the task. The
                // question must stay unanswered through this, so ready() is false just below.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            }
            answeredMeanwhile = ready();
            return DialogAnswer{e_DialogResult::OK, false, true};
        });
        // Returns before the error has been read. On the main-thread row it is the question asked
        // next that has to let the error go first.
        VizuModule_Alert::AlertErrorLater(QStringLiteral("the cause"));
        if (c.asked == e_Asked::OnTheMainThread)
            asked();
        else
            EXPECT_TRUE(WaitFor([&] { return task.valid() && ready(); }));
        // Taken while the error was still open, so it shows whether the task got its answer before
        // the error was closed.
        EXPECT_EQ(answeredMeanwhile, c.answeredWhileTheErrorIsOnScreen);
        const QString reset = VizuConstUtil_Language::GetTextMessage(QStringLiteral("ResetDialogs"), false);
        // The error comes first in all three rows, also where the question is answered before the
        // error is closed, and each message is told once.
        EXPECT_EQ(told, (QStringList{QStringLiteral("the cause"), reset}));
        EXPECT_FALSE(UI::IsWaitingToBeRead());
        // Whatever still waits is answered before the next row.
        Script({e_DialogResult::OK, false, true});
        // The main-thread row starts no task, so its future is not valid and ready() must not be
        // called. In the other rows the task has to be finished before the variables it is watched
        // through go away.
        EXPECT_TRUE(WaitFor([&] { return !task.valid() || ready(); }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
}

// The real window: the link, the width and a modeless window that deletes itself.
TEST_F(Alerts, WindowShowsTheLinkAndDeletesItselfWhenModeless)
{
    // Without a script the real window opens, so from here on it has to be clicked to be closed.
    UI::Testing::SetDialogScript({});
    QString linkText;
    int width = 0;
    // Must be arranged before the alert: a modal alert does not return until its window is closed,
    // and it is the click in here that closes it.
    WhenOpen<VizuDialog_Message>([&](VizuDialog_Message& window) {
        // Read while the window is open. A hidden link gives an empty text, so the check below
        // also fails when the link is not shown.
        linkText = window.linkURL()->isHidden() ? QString() : window.linkURL()->Text();
        width = window.width();
        QTest::mouseClick(window.bbnOK(), Qt::LeftButton);
    });
    VizuModule_Alert::AlertSuccess("An update is available.", true, "https://example.org/download",
                                   QString());
    EXPECT_EQ(linkText, QStringLiteral("https://example.org/download"));
    EXPECT_EQ(width, 500);

    VizuModule_Alert::AlertWarning("Imported with warnings.\n\nTwo notes were left out.", false, {}, {});
    // The modeless alert has already returned, and its window is still open to be looked at and
    // clicked.
    const auto windows = OpenMessageWindows();
    ASSERT_EQ(windows.size(), 1u);
    // Becomes null by itself once the window is deleted, which is what the last line tests.
    QPointer<VizuDialog_Message> window = windows[0];
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(ShownTitle(*window), QStringLiteral("Warning"));
    EXPECT_EQ(window->labExplanation()->text(), QStringLiteral("Two notes were left out."));
    QTest::mouseClick(window->bbnOK(), Qt::LeftButton);
    // Closing only posts the deletion. Outside a running event loop Qt carries out such a deletion
    // only when this event type is asked for by name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

} // namespace
