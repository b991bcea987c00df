// The canvas's own double clicks, timed by a clock the test sets.

#include "library/ui/VizuCanvas.h"

#include <gtest/gtest.h>
#include <ostream>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStringList>
#include <QStyleHints>
#include <QTest>

static inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '[' << texts.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace {

class VizuCanvasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        canvas.resize(100, 100);
        canvas.SetClock([this] { return now; });
        QObject::connect(&canvas, &VizuCanvas::MouseDown,
                         [this](int x, int y) { events << QStringLiteral("down %1,%2").arg(x).arg(y); });
        QObject::connect(&canvas, &VizuCanvas::DoubleClick,
                         [this](int x, int y) { events << QStringLiteral("double %1,%2").arg(x).arg(y); });
        QObject::connect(&canvas, &VizuCanvas::MouseUp,
                         [this](int x, int y) { events << QStringLiteral("up %1,%2").arg(x).arg(y); });
        QObject::connect(&canvas, &VizuCanvas::MouseDrag,
                         [this](int x, int y) { events << QStringLiteral("drag %1,%2").arg(x).arg(y); });
        QObject::connect(&canvas, &VizuCanvas::MouseMove,
                         [this](int x, int y) { events << QStringLiteral("move %1,%2").arg(x).arg(y); });
    }

    void MoveTo(QPoint point, Qt::MouseButtons buttons)
    {
        QMouseEvent event(QEvent::MouseMove, point, canvas.mapToGlobal(point), Qt::NoButton, buttons, {});
        QCoreApplication::sendEvent(&canvas, &event);
    }

    void ClickAt(int64_t time, QPoint point)
    {
        now = time;
        QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, point);
    }

    int DoubleClicks() const { return static_cast<int>(events.filter(QStringLiteral("double")).size()); }

    const int64_t interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    VizuCanvas canvas;
    int64_t now = 0;
    QStringList events;
};

TEST_F(VizuCanvasTest, TwoClicksCloseInTimeAndPlaceAreADoubleClick)
{
    const struct
    {
        const char* label;
        QPoint second;
        int64_t later;
        bool isDouble;
    } cases[] = {
        {"5 pixels on both axes", {25, 35}, 10, true},
        {"5 pixels back on both axes", {15, 25}, 10, true},
        {"6 pixels across", {26, 30}, 10, false},
        {"6 pixels down", {20, 24}, 10, false},
        {"exactly the interval", {20, 30}, interval, true},
        {"one millisecond more", {20, 30}, interval + 1, false},
    };
    for (const auto& c : cases) {
        events.clear();
        ClickAt(10'000, {20, 30});
        ClickAt(10'000 + c.later, c.second);
        EXPECT_EQ(DoubleClicks(), c.isDouble ? 1 : 0) << c.label;
        ClickAt(1'000'000, {90, 90}); // the next case starts afresh
    }
}

TEST_F(VizuCanvasTest, EachClickIsComparedWithTheOneBeforeIt)
{
    ClickAt(10'000, {20, 30});
    ClickAt(10'100, {20, 30});
    ClickAt(10'200, {20, 30});
    EXPECT_EQ(DoubleClicks(), 2) << "a third quick click completes a second double click";
    EXPECT_EQ(events.mid(2, 3), (QStringList{"down 20,30", "double 20,30", "up 20,30"}))
        << "the host hears the press, then the double click, then the release";
}

TEST_F(VizuCanvasTest, TheFirstClickIsComparedWithTimeZeroAtTheOrigin)
{
    ClickAt(interval, {5, 5});
    EXPECT_EQ(DoubleClicks(), 1);
}

TEST_F(VizuCanvasTest, QtsOwnDoubleClickIsOnlyAPress)
{
    ClickAt(10'000, {20, 30});
    events.clear();
    now = 20'000;
    QTest::mouseDClick(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
    QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
    EXPECT_EQ(events, (QStringList{"down 20,30", "up 20,30"}))
        << "Qt's double-click event raises nothing of its own; the time decides";
}

TEST_F(VizuCanvasTest, AContextualClickRaisesOnlyMouseDown)
{
    ClickAt(10'000, {20, 30});
    events.clear();
    now = 10'050;
    QTest::mousePress(&canvas, Qt::RightButton, Qt::NoModifier, QPoint(20, 30));
    QTest::mouseRelease(&canvas, Qt::RightButton, Qt::NoModifier, QPoint(20, 30));
    QTest::mousePress(&canvas, Qt::LeftButton, Qt::ControlModifier, QPoint(20, 30));
    QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::ControlModifier, QPoint(20, 30));
    EXPECT_EQ(events, (QStringList{"down 20,30", "down 20,30"}));
    ClickAt(10'100, {20, 30});
    EXPECT_EQ(DoubleClicks(), 1) << "the contextual clicks took no part in the detection";
}

// Records the context menu events the canvas receives.
class MenuCanvas : public VizuCanvas
{
public:
    int menus = 0;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        ++menus;
        event->accept();
    }
};

TEST_F(VizuCanvasTest, MovesAreDragsWhileTheButtonIsHeldAndMovesOtherwise)
{
    canvas.setMouseTracking(true);
    MoveTo({5, 6}, Qt::NoButton);
    QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    MoveTo({12, 13}, Qt::LeftButton);
    QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(12, 13));
    MoveTo({14, 15}, Qt::NoButton);
    EXPECT_EQ(events, (QStringList{"move 5,6", "down 10,10", "drag 12,13", "up 12,13", "move 14,15"}));
}

TEST_F(VizuCanvasTest, APressLetGoOfRaisesNoDragAndNoRelease)
{
    canvas.setMouseTracking(true);
    QObject::connect(&canvas, &VizuCanvas::MouseDown, [this](int, int) { canvas.ReleaseGrab(); });
    QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    MoveTo({12, 13}, Qt::LeftButton);
    QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(12, 13));
    // A release the canvas never saw: the next plain move is a move again.
    MoveTo({14, 15}, Qt::NoButton);
    EXPECT_EQ(events, (QStringList{"down 10,10", "move 14,15"}));
}

TEST(VizuCanvasMenuTest, CtrlWithTheLeftButtonRaisesTheMenuEventAndMarksThePressContextual)
{
    MenuCanvas canvas;
    canvas.resize(100, 100);
    QTest::mousePress(&canvas, Qt::LeftButton, Qt::ControlModifier, QPoint(20, 30));
    EXPECT_TRUE(canvas.IsContextualPress());
    EXPECT_EQ(canvas.menus, 1);
    QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::ControlModifier, QPoint(20, 30));
    QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
    EXPECT_FALSE(canvas.IsContextualPress());
    EXPECT_EQ(canvas.menus, 1);
    QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(20, 30));
}

} // namespace
