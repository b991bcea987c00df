// Bringing a window to the foreground: each kind of window is found in front
// of its own kind at once, a window behind a modal dialog is told after the
// wait, and the call itself never runs the caller's events.
#include "WindowTestSupport.h"

#include <memory>
#include <QDialog>
#include <QTest>
#include <QWidget>

namespace {

using namespace windowtest;
namespace WM = VizuModule_WindowManager;

const QString kFailed = QStringLiteral("Window failed to come forward");

class Foreground : public WindowManagerFixture
{
protected:
    void TearDown() override
    {
        windows.clear();
        WindowManagerFixture::TearDown();
    }
    QWidget* Shown(Qt::WindowType type)
    {
        auto window = std::make_unique<QWidget>(nullptr, type);
        window->resize(200, 120);
        window->show();
        windows.push_back(std::move(window));
        return windows.back().get();
    }
    std::vector<std::unique_ptr<QWidget>> windows;
};

TEST_F(Foreground, EachKindOfWindowComesInFrontOfItsOwnKindAtOnce)
{
    const struct
    {
        const char* what;
        Qt::WindowType type;
    } kinds[] = {{"document window", Qt::Window}, {"dialog", Qt::Dialog}, {"floating window", Qt::Tool}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.what);
        QWidget* behind = Shown(kind.type);
        QWidget* window = Shown(kind.type);
        // A window of another kind in front does not hide it.
        QWidget* other = Shown(kind.type == Qt::Tool ? Qt::Window : Qt::Tool);
        WM::BringToForeground(behind);
        WM::BringToForeground(other);
        log.Clear();
        WM::BringToForeground(window);
        EXPECT_TRUE(WM::IsInForeground(window));
        EXPECT_FALSE(WM::IsInForeground(behind));
        QTest::qWait(150);
        EXPECT_EQ(Logged(kFailed), 0);
        EXPECT_TRUE(WM::IsInForeground(window));
    }
}

TEST_F(Foreground, AWindowBehindAModalDialogIsToldOnceAfterTheWaitWithoutRunningTheCallersEvents)
{
    QWidget* window = Shown(Qt::Window);
    WM::BringToForeground(window);
    WM::BringToForeground(Shown(Qt::Window));
    QDialog modal;
    modal.setModal(true);
    modal.show();
    WM::BringToForeground(&modal);
    log.Clear();

    bool delivered = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { delivered = true; }, Qt::QueuedConnection);
    WM::BringToForeground(window);
    EXPECT_FALSE(delivered) << "no events run under the caller";
    EXPECT_FALSE(WM::IsInForeground(window));
    EXPECT_EQ(Logged(kFailed), 0) << "told after the wait, not before";
    EXPECT_TRUE(WaitFor([&] { return Logged(kFailed) == 1; }));
    EXPECT_TRUE(delivered);

    // Gone before the wait ends: nothing is told about it.
    QWidget* closing = Shown(Qt::Window);
    WM::BringToForeground(closing);
    windows.pop_back();
    QTest::qWait(150);
    EXPECT_EQ(Logged(kFailed), 1);
}

} // namespace
