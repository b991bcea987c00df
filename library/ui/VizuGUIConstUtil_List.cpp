/*
 * Ties the rows of a list to ids kept as cell tags, and moves selections between lists and data
 * sets. SetCellTag stores an id under the user role of a cell, and the reading and selecting
 * functions get it back through CellTag, so they must be given the column that was tagged. Only
 * top-level rows are searched. A separate overload selects a menu entry by its text.
 */
#include "library/ui/VizuGUIConstUtil_List.h"

#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_Strings.h"
#include "library/data/VizuDataSet.h"
#include "library/data/VizuMultiSelectDataSet.h"

#include <functional>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

namespace VizuGUIConstUtil_List {

namespace {

Variant FromQVariant(const QVariant& value)
{
    if (!value.isValid()) return {};
    // A tag written by SetCellTag comes back as it was, with its type. The conversions below serve
    // data that was stored as plain Qt values.
    if (value.metaType() == QMetaType::fromType<Variant>()) return value.value<Variant>();
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return Variant(value.toBool());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
        return Variant(value.toInt());
    // Unsigned and long values take the 64-bit path because they may not fit an int: 3,000,000,000
    // is a valid UInt but exceeds the int range, while a UShort ends at 65,535.
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return Variant(static_cast<int64_t>(value.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return Variant(value.toDouble());
    default:
        return Variant(value.toString());
    }
}

bool AllowsSeveralRows(const QTreeWidget& list)
{
    const auto mode = list.selectionMode();
    return mode == QAbstractItemView::MultiSelection || mode == QAbstractItemView::ExtendedSelection ||
           mode == QAbstractItemView::ContiguousSelection;
}

QTreeWidgetItem* FirstRow(const QTreeWidget& list, const std::function<bool(const Variant&)>& matches,
                          int32_t column)
{
    // The topmost match wins, so of several rows with the same tag only the first is found.
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = list.topLevelItem(row);
        if (matches(CellTag(item, column))) return item;
    }
    return nullptr;
}

void SelectMulti(QTreeWidget& list, VizuMultiSelectDataSet& set, int32_t column)
{
    if (!set.HasSelected()) return;
    for (const Variant& id : set.GetSelected()) {
        const QString text = id.ToText();
        QTreeWidgetItem* row = FirstRow(
            list,
            [&text](const Variant& tag) { return VizuModule_Strings::String_Match(tag.ToText(), text); },
            column);
        if (row) row->setSelected(true);
    }
}

void SelectCurrent(QTreeWidget& list, VizuDataSet& set, int32_t column)
{
    if (!set.HasCurrent()) return;
    const Variant current = set.GetCurrentID();
    QTreeWidgetItem* row = FirstRow(
        list, [&current](const Variant& tag) { return tag == current; }, column);
    // The old selection is replaced and the whole row selected. Column 0 only receives the current
    // cell; the tag may be in another column.
    if (row) list.setCurrentItem(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace

Variant CellTag(const QTreeWidgetItem* row, int32_t column)
{
    if (!row) return {};
    return FromQVariant(row->data(column, Qt::UserRole));
}

void SetCellTag(QTreeWidgetItem* row, int32_t column, const Variant& tag)
{
    if (row) row->setData(column, Qt::UserRole, QVariant::fromValue(tag));
}

bool Edit_Cell(QTreeWidget* list, int32_t row, int32_t column)
{
    // Past this check topLevelItem cannot return null. In a list of 3 rows, row 3 is already
    // refused.
    if (!list || row < 0 || row >= list->topLevelItemCount() || column < 0 || column >= list->columnCount())
        return false;
    QTreeWidgetItem* item = list->topLevelItem(row);
    // editItem opens no editor on a cell that is not editable. The flag applies to the whole row
    // and stays set afterwards.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    list->editItem(item, column);
    // The open editor is a line edit only if the list's delegate supplies one for this cell;
    // otherwise the cast gives null and the call reports false.
    auto* field = qobject_cast<QLineEdit*>(list->indexWidget(list->model()->index(row, column)));
    if (!field) {
        VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("VizuGUIConstUtil_List.Edit_Cell"), Variant(),
                                             QStringLiteral("Cell"), true);
        return false;
    }
    // The whole text is selected, so typing replaces it.
    field->setSelection(0, static_cast<int>(field->text().size()));
    return true;
}

Variant GetCurrentID(QTreeWidget* list, int32_t column)
{
    if (!list) return NoID();
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = list->topLevelItem(row);
        // With several rows selected the topmost decides, not the one clicked last. A selected row
        // without a tag gives an empty Variant instead of NoID.
        if (item->isSelected()) return CellTag(item, column);
    }
    return NoID();
}

std::vector<Variant> GetSelectedIDs(QTreeWidget* list, int32_t column)
{
    std::vector<Variant> ids;
    if (!list) return ids;
    // Walking the rows returns the ids in list order, whatever order they were selected in.
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = list->topLevelItem(row);
        if (item->isSelected()) ids.push_back(CellTag(item, column));
    }
    return ids;
}

void SetSelected(QTreeWidget* list, const std::shared_ptr<VizuDataSet>& set, int32_t column)
{
    if (!list) return;
    // The selection is cleared before the set is checked, so a nil set throws and leaves nothing
    // selected. A null list returns earlier and does not throw.
    list->clearSelection();
    if (!set)
        throw NilObjectException(QStringLiteral("VizuGUIConstUtil_List.SetSelected : Data Set Is nil."));
    const auto multi = std::dynamic_pointer_cast<VizuMultiSelectDataSet>(set);
    // A multi-select set on a single-selection list falls back to its current id.
    if (multi && AllowsSeveralRows(*list))
        SelectMulti(*list, *multi, column);
    else
        SelectCurrent(*list, *set, column);
}

void SetSelected(QComboBox* menu, const QString& text)
{
    if (!menu) throw NilObjectException(QStringLiteral("VizuGUIConstUtil_List.SetSelected : Menu Is nil."));
    // The first entry is the answer when no text matches; an empty menu stays without a selection.
    // Slots on the index may see two changes: choosing entry 2 while it is current goes to 0 and
    // back to 2.
    menu->setCurrentIndex(0);
    for (int row = 0; row < menu->count(); ++row) {
        if (menu->itemText(row).compare(text, Qt::CaseInsensitive) == 0) {
            menu->setCurrentIndex(row);
            return;
        }
    }
}

} // namespace VizuGUIConstUtil_List
