// The window registry: names and keys, showing flags, registering,
// replacing and unregistering windows, titles and marks.

#include "framework/Exceptions.h"
#include "WindowTestSupport.h"

#include <atomic>
#include <functional>
#include <QPointer>
#include <QWidget>
#include <thread>

namespace {

using namespace windowtest;
namespace WM = VizuModule_WindowManager;
using Level = VizuModule_Log::e_Level;

// Adds nothing to its base except the suite name, so each test here starts from the base's SetUp,
// with a new subject that names windows 1, 10 and 11, and ends with its TearDown.
class WindowRegistry : public WindowManagerFixture
{
};

// Expects a fixed name and key for the IDs from 2000 up, the subject's own for 10, and generated
// ones for 7, whose entries are empty.
TEST_F(WindowRegistry, NamesAndKeys)
{
    // With both entries empty, neither lookup has anything to return for 7, so the fallbacks
    // "Window_7" and "Window_7_Dimensions" are built from the ID.
    subject->names[7] = QString();
    subject->keys[7] = QString();
    struct Case
    {
        int32_t id;
        const char* name;
        const char* key;
        int warnings;
    } cases[] = {
        {2000, "About", "VizuGUI1.12.0_WindowPosition_About", 0},
        {2001, "Preferences", "VizuGUI1.12.0_WindowPosition_Preferences", 0},
        {2004, "Information", "VIZU_WindowPosition_Info", 0},
        {4000, "ProgressDialog", "VizuGUI1.2.10_WindowPosition_Dialog_Progress", 0},
        {5000, "Debugging", "VIZU_WindowPosition_Debugging", 0},
        {10, "Document", "Test_WindowPosition_Document", 0},
        {7, "Window_7", "Window_7_Dimensions", 2},
    };
    for (const Case& c : cases) {
        // Clearing per case ties the count to this case's two lookups: 7 gives 2 warnings, one
        // from the name and one from the key, and the others give 0.
        log.Clear();
        EXPECT_EQ(WM::GetWindowName(c.id, subject.get()), QString::fromUtf8(c.name));
        EXPECT_EQ(WM::GetWindowUserPrefKey(c.id, subject.get()), QString::fromUtf8(c.key));
        EXPECT_EQ(log.Messages(Level::Warning).size(), c.warnings) << c.id;
    }
    log.Clear();
    WM::GetWindowName(7, subject.get());
    WM::GetWindowUserPrefKey(7, subject.get());
    EXPECT_EQ(
        log.Messages(Level::Warning),
        (QStringList{"VizuModule_WindowManager.GetWindowName : Using generated window name for window ID: 7",
                     "VizuModule_WindowManager.GetWindowUserPrefKey : Using generated window key for window "
                     "ID: 7"}));
    // Fixed identifiers need no subject; any other does.
    EXPECT_EQ(WM::GetWindowName(2001, nullptr), QStringLiteral("Preferences"));
    EXPECT_THROW(WM::GetWindowName(10, nullptr), NilObjectException);
}

// The log line belongs to a change of the flag, while the subject's showing call belongs to each
// ShowWindowAndNotify. ShowWindow alone tells the subject nothing.
TEST_F(WindowRegistry, ShowingFlagsLogOnceButNotifyEveryTime)
{
    // A flag nobody has set reads as hidden, so the first ShowWindow below is a real change and
    // logs.
    EXPECT_FALSE(WM::IsWindowShowing(subject.get(), 10));
    WM::ShowWindow(subject.get(), 10, true);
    WM::ShowWindow(subject.get(), 10, true);
    EXPECT_EQ(
        Logged(QStringLiteral("VizuModule_WindowManager.ShowWindow : Set Document window to be showing.")),
        1);
    EXPECT_TRUE(subject->showingCalls.empty());
    EXPECT_TRUE(subject->notifications.isEmpty());

    WM::ShowWindowAndNotify(subject.get(), 10, true, true);
    WM::ShowWindowAndNotify(subject.get(), 10, true, true);
    WM::ShowWindowAndNotify(subject.get(), 10, true, false);
    // Still the one line from ShowWindow above, because the flag was already true when these three
    // calls came.
    EXPECT_EQ(Logged(QStringLiteral("window to be showing.")), 1);
    // Three calls reach the subject, but only the two whose last argument is true add a
    // notification.
    EXPECT_EQ(subject->showingCalls,
              (std::vector<std::pair<int32_t, bool>>{{10, true}, {10, true}, {10, true}}));
    EXPECT_EQ(subject->notifications,
              (QStringList{"Set Document window to be showing.", "Set Document window to be showing."}));

    // The flag is true here, so the toggle hides the window. It notifies as well, and being a
    // change it logs once.
    WM::ToggleShowWindow(subject.get(), 10);
    EXPECT_FALSE(WM::IsWindowShowing(subject.get(), 10));
    EXPECT_EQ(subject->notifications.last(), QStringLiteral("Set Document window to be hidden."));
    EXPECT_EQ(Logged(QStringLiteral("ShowWindow : Set Document window to be hidden.")), 1);
}

TEST_F(WindowRegistry, NamesIgnoreLetterCase)
{
    // ID 12 gets the name of ID 10 in capitals. Window and flag are stored through 10 and found
    // through 12, so the registry goes by the name without its case, not by the number.
    subject->names[12] = QStringLiteral("DOCUMENT");
    QWidget window;
    WM::RegisterWindow(subject.get(), 10, &window);
    WM::ShowWindow(subject.get(), 10, true);
    EXPECT_EQ(WM::GetRegisteredWindow(subject.get(), 12), &window);
    EXPECT_TRUE(WM::IsWindowShowing(subject.get(), 12));
}

// Registering under a taken name swaps the entry and leaves the old window alone, whereas
// unregistering closes the window but leaves its showing flag as it was.
TEST_F(WindowRegistry, ReplacingKeepsTheFirstWindowOpenAndUnregisteringKeepsTheFlag)
{
    auto* first = new QWidget;
    // With this attribute a close would also delete the window, so the guarded pointer turns null
    // if replacing it ever closed it.
    first->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> firstAlive(first);
    first->show();
    QWidget second;
    WM::RegisterWindow(subject.get(), 10, first);
    WM::RegisterWindow(subject.get(), 10, &second);
    EXPECT_EQ(WM::GetRegisteredWindow(subject.get(), 10), &second);
    EXPECT_TRUE(first->isVisible());

    second.show();
    WM::ShowWindow(subject.get(), 10, true);
    WM::UnregisterWindow(subject.get(), 10);
    EXPECT_FALSE(second.isVisible());
    EXPECT_TRUE(WM::IsWindowShowing(subject.get(), 10));
    EXPECT_EQ(WM::GetRegisteredWindow(subject.get(), 10), nullptr);
    // Exactly one line: the lookup after the replacement found its window and logged nothing, and
    // only the lookup after unregistering missed.
    EXPECT_EQ(Logged(QStringLiteral(
                  "VizuModule_WindowManager.GetRegisteredWindow : Dictionary does not have key: Document")),
              1);
    // Deletion on close is deferred, so pending events must run before the pointer proves
    // anything. Without this a wrongly closed window would still look alive.
    FlushEvents();
    ASSERT_TRUE(firstAlive);
    // The window has no parent and the registry no longer holds it, so the test has to delete it.
    delete first;
}

TEST_F(WindowRegistry, UnknownNamesAreLoggedAndChangeNothing)
{
    // The subject names ID 11 "Tool", but no window was registered for it. Unregistering logs the
    // missing key and focusing logs a nil window, and neither throws.
    WM::UnregisterWindow(subject.get(), 11);
    WM::FocusRegisteredWindow(subject.get(), 11);
    EXPECT_EQ(Logged(QStringLiteral(
                  "VizuModule_WindowManager.UnregisterWindow : Dictionary does not have key: Tool")),
              1);
    EXPECT_EQ(Logged(QStringLiteral("VizuModule_WindowManager.FocusRegisteredWindow : Window Is nil.")), 1);
}

// An owner that unregisters its windows after the take-down destroyed them
// (a quit that takes everything down at once) meets no error, once; any other
// window not registered is an unknown name: one its owner unregistered
// before, whether or not a take-down came since, one an earlier take-down
// destroyed, and one a new set-up never registered.
TEST_F(WindowRegistry, OnlyAWindowTheTakedownDestroyedIsUnregisteredWithoutAnError)
{
    const QString missing =
        QStringLiteral("VizuModule_WindowManager.UnregisterWindow : Dictionary does not have key: Document");
    const auto unregister = [&] { WM::UnregisterWindow(subject.get(), 10); };
    // Each case's function runs between registering the window and the unregistering that is
    // measured; the number is how many missing-key errors that last call may log.
    const struct
    {
        const char* what;
        std::function<void()> before;
        int errors;
    } cases[] = {
        {"destroyed by the take-down", [] { WM::Takedown(); }, 0},
        {"destroyed by the take-down and unregistered since",
         [&] {
             WM::Takedown();
             unregister();
         },
         1},
        {"unregistered before", unregister, 1},
        {"unregistered before a take-down",
         [&] {
             unregister();
             WM::Takedown();
         },
         1},
        {"destroyed by an earlier take-down",
         [] {
             // The second take-down replaces what the first one remembered. The window was already
             // gone by then, so unregistering it counts as an error again.
             WM::Takedown();
             WM::Takedown();
         },
         1},
        {"forgotten by a new set-up",
         [] {
             WM::Takedown();
             WM::Setup();
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.show();
        WM::RegisterWindow(subject.get(), 10, &window);
        c.before();
        // Drops whatever the preparation logged, such as the error of an earlier unregistering, so
        // that only the next call is counted.
        log.Clear();
        unregister();
        EXPECT_EQ(Logged(missing), c.errors);
        // Holds in every case, since either a take-down or an unregistering has closed the window
        // by now.
        EXPECT_FALSE(window.isVisible());
        // Several cases leave the manager taken down. Setting it up again also forgets destroyed
        // windows, so no case excuses an error of the next.
        WM::Setup();
    }
}

// Both windows live on the stack, so the take-down may close them but must not delete them.
// Lookups still work afterwards and answer hidden and null.
TEST_F(WindowRegistry, TakedownClosesEveryWindowAndForgetsEveryFlag)
{
    QWidget a;
    QWidget b;
    a.show();
    b.show();
    WM::RegisterWindow(subject.get(), 10, &a);
    WM::RegisterWindow(subject.get(), 11, &b);
    WM::ShowWindow(subject.get(), 10, true);
    WM::Takedown();
    EXPECT_FALSE(a.isVisible());
    EXPECT_FALSE(b.isVisible());
    EXPECT_FALSE(WM::IsWindowShowing(subject.get(), 10));
    EXPECT_EQ(WM::GetRegisteredWindow(subject.get(), 11), nullptr);
}

// The calls come from a second thread while the main thread, which owns the widget, waits for
// them.
TEST_F(WindowRegistry, TasksRegisterAndShowWhileWidgetWorkRunsOnTheMainThread)
{
    QWidget window;
    // On a screen 1280 wide, a left edge at 1275 leaves 5 pixels visible. The saved left is 1250,
    // which leaves 30, while top, width and height are stored unchanged.
    window.setGeometry(1275, 100, 400, 300);
    WM::Testing::SetScreenAreas(WM::ScreenAreas{QRect(0, 0, 1280, 1024)});
    std::atomic<bool> done{false};
    std::thread task([&] {
        WM::RegisterWindow(subject.get(), 10, &window);
        WM::ShowWindow(subject.get(), 10, true);
        WM::SaveWindowDimensions(subject.get(), &window, 10);
        done = true;
    });
    // Waits for the flag before joining. Joining at once would block the main thread, and any
    // widget work the task hands over to it could never finish.
    EXPECT_TRUE(WaitFor([&] { return done.load(); }));
    task.join();
    EXPECT_EQ(WM::GetRegisteredWindow(subject.get(), 10), &window);
    EXPECT_TRUE(WM::IsWindowShowing(subject.get(), 10));
    EXPECT_EQ(Pref(QStringLiteral("Test_WindowPosition_Document")), QStringLiteral("1250;100;400;300"));
}

// Qt shows its modified mark where a title holds "[*]", and windowTitle returns the text with that
// placeholder still in it.
TEST_F(WindowRegistry, TitlesCompareExactlyAndCarryTheModifiedMark)
{
    QWidget window;
    WM::SetTitle(&window, QStringLiteral("Stories"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Stories[*]"));
    // A change of letter case alone is shown.
    WM::SetTitle(&window, QStringLiteral("STORIES"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("STORIES[*]"));
    WM::SetModified(&window, true);
    EXPECT_TRUE(window.isWindowModified());
    // The placeholder is already there, so marking the window modified does not add a second one.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("STORIES[*]"));

    QWidget untitled;
    untitled.setWindowTitle(QStringLiteral("Plain"));
    // This title was set without SetTitle and lacks the placeholder, so SetModified has to append
    // it: "Plain" becomes "Plain[*]".
    WM::SetModified(&untitled, true);
    EXPECT_TRUE(untitled.isWindowModified());
    EXPECT_EQ(untitled.windowTitle(), QStringLiteral("Plain[*]"));
}

} // namespace
