// The list helpers for single cells' font style and for column widths given
// as width expressions.

#include "library/ui/VizuGUIConstUtil_List_Cells.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QHeaderView>
#include <QTreeWidget>

namespace List = VizuGUIConstUtil_List;

namespace {

// Stars share what the fixed and percentage columns leave: for "25%,*,2*" at 400 the first column
// takes 100 and the remaining 300 is split 1:2 into 100 and 200. An empty expression divides the
// width evenly, a star with nothing left gets 0 instead of a negative width ("300, *" at 200), and
// the unreadable "x" is treated like a star, taking the 40 beside 60.
TEST(ListColumnWidths, FollowTheirExpressions)
{
    struct Case
    {
        const char* expressions;
        int32_t columns;
        int32_t width;
        std::vector<int32_t> widths;
    };
    const Case cases[] = {
        {"100%", 1, 240, {240}}, {"40, *", 2, 240, {40, 200}}, {"25%,*,2*", 3, 400, {100, 100, 200}},
        {"", 2, 100, {50, 50}},  {"300, *", 2, 200, {300, 0}}, {"x, 60", 2, 100, {40, 60}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(List::ColumnWidthsFor(QString::fromLatin1(c.expressions), c.columns, c.width), c.widths)
            << c.expressions;
}

TEST(ListColumnWidths, AreRecomputedWhenTheListChangesSize)
{
    QTreeWidget list;
    list.setColumnCount(2);
    list.resize(300, 200);
    List::SetColumnWidths(&list, QStringLiteral("50, *"));
    list.show();
    list.resize(500, 200);
    // Delivers the events still pending after the resize, so that the widths are read once the
    // list has settled at its new size.
    QApplication::processEvents();
    // The star column fills the viewport, which can be narrower than the 500 pixels of the widget
    // because of its frame.
    const int viewport = list.viewport()->width();
    EXPECT_EQ(list.columnWidth(0), 50);
    EXPECT_EQ(list.columnWidth(1), viewport - 50);
}

TEST(ListCells, BoldAndItalicPerCell)
{
    QTreeWidgetItem row(QStringList{"a", "b"});
    List::SetCellBold(&row, 0, true);
    List::SetCellItalic(&row, 1, true);
    EXPECT_TRUE(List::CellBold(&row, 0));
    EXPECT_FALSE(List::CellItalic(&row, 0));
    EXPECT_FALSE(List::CellBold(&row, 1));
    EXPECT_TRUE(List::CellItalic(&row, 1));
    List::SetCellBold(&row, 0, false);
    EXPECT_FALSE(List::CellBold(&row, 0));
    // A missing row is passed over.
    List::SetCellBold(nullptr, 0, true);
    EXPECT_FALSE(List::CellBold(nullptr, 0));
}

} // namespace
