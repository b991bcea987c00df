// The details window on its own: its size, controls that follow the window's
// edges (set by code and by the user), the list's one column, and the box.

#include "library/ui/VizuDialog_Details.h"
#include "MessageDialogTestSupport.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

namespace {

using namespace qmtest;

using windowtest::Box;

// The window passes in its list by name; the labels, buttons, box and logo that expected may
// mention are left for the shared helper to find. A caller may list just some controls.
void ExpectRects(const VizuDialog_Details& window, const std::vector<Box>& expected)
{
    ExpectDialogRects(window, {{"lsbDetails", window.lsbDetails()}}, expected);
}

// Positions of a window W × H, box shown or not.
std::vector<Box> Layout(int W, int H, bool box)
{
    // Texts, list and box keep 135 on the left and 25 on the right, so their width is W - 160. The
    // list ends 50 above the bottom, or 70 with the box, which starts 5 below it. At 650 × 200
    // with the box: list height 200 - 130 = 70, box at 135, buttons at 165, OK at 530. Cancel
    // keeps its distance from the left, Alternate and OK theirs from the right.
    return {{"labMessage", {135, 25, W - 160, 30}},
            {"lsbDetails", {135, 60, W - 160, H - (box ? 130 : 110)}},
            {"cbxNeverShowAgain", {135, H - 65, W - 160, 20}},
            {"bbnAlternate", {W - 235, H - 35, 100, 20}},
            {"bbnCancel", {130, H - 35, 100, 20}},
            {"bbnOK", {W - 120, H - 35, 100, 20}},
            {"cnvLogo", {15, 15, 100, 100}}};
}

int RowWidth(const VizuDialog_Details& window, const QString& row)
{
    // The text is measured in the list's own font, given 10 pixels of room and rounded up, so a
    // fraction of a pixel can't cut the row short.
    return static_cast<int>(
        std::ceil(QFontMetricsF(window.lsbDetails()->font()).horizontalAdvance(row) + 10));
}

TEST(DetailsWindow, SizesBelowTheMinimumAreRaised)
{
    struct Case
    {
        int width;
        int height;
        QSize size;
    };
    // Width and height are raised separately: the first case lifts both, the second the height
    // alone, the third the width alone.
    for (const Case& c : {Case{0, 0, {480, 165}}, Case{650, 0, {650, 165}}, Case{300, 400, {480, 400}}}) {
        VizuDialog_Details window;
        window.SetDimensions(c.width, c.height);
        EXPECT_EQ(window.size(), c.size) << c.width << " x " << c.height;
        ExpectRects(window, Layout(c.size.width(), c.size.height(), false));
    }
}

TEST(DetailsWindow, NewWindowHasOnlyOKAndAnEmptyList)
{
    VizuDialog_Details window;
    EXPECT_EQ(window.minimumSize(), QSize(480, 165));
    EXPECT_TRUE(window.labMessage()->text().isEmpty());
    // The window isn't shown here, so isVisible would be false for each control; isHidden tells
    // whether the control itself was hidden.
    EXPECT_TRUE(window.cbxNeverShowAgain()->isHidden());
    EXPECT_FALSE(window.bbnOK()->isHidden());
    EXPECT_TRUE(window.bbnCancel()->isHidden());
    EXPECT_TRUE(window.bbnAlternate()->isHidden());
    EXPECT_EQ(window.lsbDetails()->topLevelItemCount(), 0);
    EXPECT_TRUE(window.lsbDetails()->isHeaderHidden());
    EXPECT_EQ(window.lsbDetails()->columnCount(), 1);
    ExpectRects(window, Layout(480, 165, false));
    EXPECT_EQ(window.GetButton(), e_DialogResult::Cancel);
}

// The script report: 650 × 200 with the box.
TEST(DetailsWindow, ScriptReportSizeWithTheBox)
{
    VizuDialog_Details window;
    window.SetDimensions(650, 200);
    window.ShowCheckBox(true);
    // The repeated call must not take the box's 20 pixels from the list again: its height goes
    // from 90 to 70, not to 50.
    window.ShowCheckBox(true);
    ExpectRects(window, {{"lsbDetails", {135, 60, 490, 70}},
                         {"labMessage", {135, 25, 490, 30}},
                         {"cbxNeverShowAgain", {135, 135, 490, 20}},
                         {"bbnOK", {530, 165, 100, 20}},
                         {"bbnAlternate", {415, 165, 100, 20}},
                         {"bbnCancel", {130, 165, 100, 20}}});
    EXPECT_EQ(window.size(), QSize(650, 200)) << "the box never grows the window";
    window.ShowCheckBox(false);
    // Hiding twice must likewise give the 20 pixels back once, to a height of 90.
    window.ShowCheckBox(false);
    ExpectRects(window, Layout(650, 200, false));
}

TEST(DetailsWindow, TheColumnHoldsTheWidestRowAndTheWindowKeepsItsSize)
{
    VizuDialog_Details window;
    window.SetDimensions(650, 200);
    const QString wide = QStringLiteral("Error 48: Cannot find the folder \"") +
                         QString(120, QLatin1Char('x')) + QStringLiteral("\" at line 1234 of the script.");
    // The widest row stands in the middle, so neither the first nor the last can settle the
    // column's width. The empty row still counts as a row, and blanks and the tab must survive.
    const QStringList details{QStringLiteral("short"), wide, QString(), QStringLiteral("  indented\ttab")};
    window.SetDetails(details);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(20);
    EXPECT_EQ(window.size(), QSize(650, 200));
    QTreeWidget* list = window.lsbDetails();
    ASSERT_EQ(list->topLevelItemCount(), 4);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(list->topLevelItem(row)->text(0), details[row]) << "rows are shown as they are";
    EXPECT_GE(list->columnWidth(0), RowWidth(window, wide));
    // One pixel of slack allows for rounding, while still catching a column much wider than its
    // text.
    EXPECT_LE(list->columnWidth(0), RowWidth(window, wide) + 1);
    EXPECT_GT(list->horizontalScrollBar()->maximum(), 0) << "the list scrolls sideways";

    // Rows narrower than the list: the column fills it and nothing scrolls.
    window.SetDetails({QStringLiteral("one"), QStringLiteral("two")});
    QTest::qWait(20);
    EXPECT_EQ(list->topLevelItemCount(), 2);
    // The column is compared with the viewport, which leaves out the frame that the list's own
    // width includes.
    EXPECT_EQ(list->columnWidth(0), list->viewport()->width());
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);

    window.SetDetails({});
    QTest::qWait(20);
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_EQ(list->columnWidth(0), list->viewport()->width());
}

TEST(DetailsWindow, TheUsersResizeKeepsTheControlsAtTheirEdges)
{
    VizuDialog_Details window;
    window.SetDimensions(650, 200);
    window.ShowCheckBox(true);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The sizes grow, fall to the minimum and grow again, so controls must come back as well as
    // move out. With the box the list's height is 370, then 35, then 130.
    for (const QSize size : {QSize(900, 500), QSize(480, 165), QSize(700, 260)}) {
        window.resize(size);
        QTest::qWait(20);
        ASSERT_EQ(window.size(), size);
        ExpectRects(window, Layout(size.width(), size.height(), true));
    }
    window.resize(200, 100);
    QTest::qWait(20);
    EXPECT_EQ(window.size(), QSize(480, 165)) << "never below the minimum";
}

TEST(DetailsWindow, MessageKeepsItsHeightAndShowsTheTitleWhenEmpty)
{
    VizuDialog_Details window;
    window.SetMessage(QStringLiteral("The script had one or more errors"), QString());
    EXPECT_EQ(ShownTitle(window), QStringLiteral("The script had one or more errors"));
    EXPECT_EQ(window.labMessage()->text(), QStringLiteral("The script had one or more errors"));
    // The text is far too long for a label 320 wide, yet neither the label nor the window may grow
    // for it.
    window.SetMessage(QStringLiteral("Title"), QString(400, QLatin1Char('m')));
    EXPECT_EQ(window.labMessage()->height(), 30);
    EXPECT_EQ(window.size(), QSize(480, 165));
}

} // namespace
