#pragma once

#include "framework/Variant.h"

#include <cstdint>
#include <memory>
#include <QMetaType>
#include <QString>
#include <vector>

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;
class VizuDataSet;

Q_DECLARE_METATYPE(Variant)

// List helpers: a list box (a QTreeWidget whose rows are its top-level items)
// shows a data set, each row carrying its object's identifier as the cell tag
// of one column (that column's Qt::UserRole data). The helpers read the
// selection back as identifiers and make the selection follow the data set;
// a pop-up menu (a QComboBox) is selected by its text.
namespace VizuGUIConstUtil_List {

// The identifier standing for "no row selected".
inline Variant NoID()
{
    return Variant(-1);
}

// The row's cell tag in the column; nil when the cell has none.
Variant CellTag(const QTreeWidgetItem* row, int32_t column);
void SetCellTag(QTreeWidgetItem* row, int32_t column, const Variant& tag);

// Starts editing the cell with its whole text selected; False for a row or
// column outside the list, or (logged) when no edit field opened.
bool Edit_Cell(QTreeWidget* list, int32_t row, int32_t column);
// The first selected row's tag (nil when it has none); NoID without a list or a selection.
Variant GetCurrentID(QTreeWidget* list, int32_t column);
// The tags of the selected rows, first to last.
std::vector<Variant> GetSelectedIDs(QTreeWidget* list, int32_t column);
// Clears the selection and selects what the data set holds: in a list that
// allows several rows, the rows of a multi-select data set's selected
// identifiers (tags compared as text, ignoring case); otherwise the row of
// its current identifier. Identifiers without a row are passed over. A nil
// data set raises NilObjectException after the selection was cleared.
void SetSelected(QTreeWidget* list, const std::shared_ptr<VizuDataSet>& set, int32_t column);
// Selects the first row, then the first whose text matches, ignoring case.
// A nil menu raises NilObjectException.
void SetSelected(QComboBox* menu, const QString& text);

} // namespace VizuGUIConstUtil_List
