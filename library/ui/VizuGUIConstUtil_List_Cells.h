#pragma once

#include <cstdint>
#include <QString>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

// More list helpers: the font style of single cells, and column widths given
// as width expressions that the list recomputes whenever its viewport
// changes size.
namespace VizuGUIConstUtil_List {

// A missing row is passed over.
void SetCellBold(QTreeWidgetItem* row, int32_t column, bool bold);
void SetCellItalic(QTreeWidgetItem* row, int32_t column, bool italic);
bool CellBold(const QTreeWidgetItem* row, int32_t column);
bool CellItalic(const QTreeWidgetItem* row, int32_t column);

// The widths of the expressions, separated by "," or blanks, for an area
// of the width: "40" pixels, "25%" of the area, "*" or "2*" shares of what
// the others leave (never below 0). A missing or unreadable expression is a
// share of 1.
std::vector<int32_t> ColumnWidthsFor(const QString& expressions, int32_t columns, int32_t width);
// Sets the columns from the expressions now and after every resize of the
// list's viewport; the list keeps the expressions. A nil list is passed over.
void SetColumnWidths(QTreeWidget* list, const QString& expressions);

} // namespace VizuGUIConstUtil_List
