// Controls anchored to a window's edges, as the window changes size by code
// (hidden) or by the user (shown), with the controls' own changes between.

#include "library/ui/VizuEdgeAnchors.h"

#include <gtest/gtest.h>
#include <QTest>
#include <QWidget>

namespace {

using Edge = VizuEdgeAnchors::e_Edge;

struct AnchorCase
{
    const char* name;
    int edges;
    QRect after;
};

// A 300 × 200 window grows by 50 × 30: a control at 20, 40, 100 × 60.
TEST(VizuEdgeAnchors, EachCombinationOfEdgesMovesOrStretches)
{
    const AnchorCase cases[] = {
        {"none", 0, {20, 40, 100, 60}},
        {"left and top", Edge::Left | Edge::Top, {20, 40, 100, 60}},
        {"right", Edge::Right, {70, 40, 100, 60}},
        {"left and right", Edge::Left | Edge::Right, {20, 40, 150, 60}},
        {"bottom", Edge::Bottom, {20, 70, 100, 60}},
        {"top and bottom", Edge::Top | Edge::Bottom, {20, 40, 100, 90}},
        {"right and bottom", Edge::Right | Edge::Bottom, {70, 70, 100, 60}},
        {"all four", VizuEdgeAnchors::All, {20, 40, 150, 90}},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(300, 200);
        auto* control = new QWidget(&window);
        control->setGeometry(20, 40, 100, 60);
        auto* anchors = new VizuEdgeAnchors(&window);
        anchors->Anchor(control, c.edges);
        window.resize(350, 230);
        anchors->Sync();
        EXPECT_EQ(control->geometry(), c.after);
        // Back to the old size gives the old place.
        window.resize(300, 200);
        anchors->Sync();
        EXPECT_EQ(control->geometry(), QRect(20, 40, 100, 60));
    }
}

TEST(VizuEdgeAnchors, ChangesAddUpAndNoneCountsTwice)
{
    QWidget window;
    window.resize(300, 200);
    auto* list = new QWidget(&window);
    list->setGeometry(10, 10, 280, 150);
    auto* button = new QWidget(&window);
    button->setGeometry(200, 170, 90, 20);
    auto* anchors = new VizuEdgeAnchors(&window);
    anchors->Anchor(list, VizuEdgeAnchors::All);
    anchors->Anchor(button, Edge::Right | Edge::Bottom);
    anchors->Anchor(button, Edge::Right);

    // A hidden window gets its resize event only when it shows: Sync applies
    // the change at once, and the event later finds nothing left to do.
    window.resize(400, 260);
    anchors->Sync();
    anchors->Sync();
    EXPECT_EQ(list->geometry(), QRect(10, 10, 380, 210));
    EXPECT_EQ(button->geometry(), QRect(300, 170, 90, 20)) << "anchored again: right only";
    // The code's own change of a control stays when the window changes again.
    list->resize(list->width(), list->height() - 20);
    window.resize(380, 260);
    anchors->Sync();
    EXPECT_EQ(list->geometry(), QRect(10, 10, 360, 190));

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(list->geometry(), QRect(10, 10, 360, 190));
    // The user's resize comes as an event.
    window.resize(500, 300);
    QTest::qWait(20);
    EXPECT_EQ(list->geometry(), QRect(10, 10, 480, 230));
    EXPECT_EQ(button->geometry(), QRect(400, 170, 90, 20));
}

TEST(VizuEdgeAnchors, AControlDeletedBeforeTheWindowIsLeftOut)
{
    QWidget window;
    window.resize(300, 200);
    auto* control = new QWidget(&window);
    auto* kept = new QWidget(&window);
    kept->setGeometry(0, 0, 100, 100);
    auto* anchors = new VizuEdgeAnchors(&window);
    anchors->Anchor(control, VizuEdgeAnchors::All);
    anchors->Anchor(kept, VizuEdgeAnchors::All);
    anchors->Anchor(nullptr, VizuEdgeAnchors::All);
    delete control;
    window.resize(310, 210);
    anchors->Sync();
    EXPECT_EQ(kept->geometry(), QRect(0, 0, 110, 110));
}

} // namespace
