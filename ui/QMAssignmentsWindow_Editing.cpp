// In-place cell editing: a cell receiving or losing the editor, Tab and
// Shift+Tab from cell to cell past exported rows, and the save of the Frettle
// Set 200 ms after editing ends.
#include "app/session/QMSession.h"
#include "library/ui/VizuGUIConstUtil_List.h"
#include "model/assignment/QMAssignment.h"
#include "model/frettleset/QMFrettleSet.h"
#include "ui/QMAssignmentsWindow.h"
#include "ui/QMAssignmentsWindow_CellDelegate.h"

#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

namespace {

constexpr int kDeselectionDelay = 200;

} // namespace

void QMAssignmentsWindow::lsbAssignments_CellGotFocus(int32_t row, int32_t column)
{
    HandleEvent_CellSelect(row, column);
}

void QMAssignmentsWindow::lsbAssignments_CellLostFocus(const QPersistentModelIndex& cell)
{
    if (!cell.isValid()) return;
    HandleEvent_CellDeselect(cell.row(), cell.column());
}

bool QMAssignmentsWindow::lsbAssignments_CellKeyDown(int32_t, int32_t, int key)
{
    return HandleEvent_CellKeyDown(key);
}

void QMAssignmentsWindow::timDeselectionTimer_Action()
{
    HandleEvent_DelayedCellDeselect();
}

void QMAssignmentsWindow::HandleEvent_CellSelect(int32_t row, int32_t column)
{
    if (p_IgnoreEvents) return;
    p_CurrentRow = row;
    p_CurrentColumn = column;
    m_timDeselectionTimer->stop();
}

void QMAssignmentsWindow::HandleEvent_CellDeselect(int32_t row, int32_t column)
{
    if (p_IgnoreEvents || !p_Session) return;
    HandleEvent_SetCurrentAssignmentInfo(row, column);
    m_timDeselectionTimer->setInterval(kDeselectionDelay);
    m_timDeselectionTimer->setSingleShot(true);
    m_timDeselectionTimer->start();
    p_Session->SetChanged(Variant(QMSession::kChangedAssignment), true);
    p_Session->NotifyAllListeners(QStringLiteral("Selected Assignment"));
}

void QMAssignmentsWindow::HandleEvent_DelayedCellDeselect()
{
    if (p_IgnoreEvents || !p_Session) return;
    const auto set = FrettleSet();
    if (set->IsOpen() && set->IsDirty()) set->Save(true);
}

bool QMAssignmentsWindow::IsEditableRow(int32_t row)
{
    const auto set = FrettleSet();
    const Variant id = VizuGUIConstUtil_List::CellTag(m_lsbAssignments->topLevelItem(row), 0);
    if (!set->HasID(id)) return false;
    const auto assignment = set->GetAssignmentByID(id);
    return assignment && !assignment->IsExported();
}

bool QMAssignmentsWindow::HandleEvent_CellKeyDown(int key)
{
    if (p_IgnoreEvents || !p_Session) return false;
    if (key != Qt::Key_Tab && key != Qt::Key_Backtab) return false;
    const int32_t rows = m_lsbAssignments->topLevelItemCount();
    if (rows == 0) return false;
    const int32_t columns = m_lsbAssignments->columnCount();
    const int32_t step = key == Qt::Key_Backtab ? -1 : 1;
    const int32_t position = columns * p_CurrentRow + p_CurrentColumn + step;
    int32_t targetRow = position / columns;
    const int32_t targetColumn = position % columns;
    while (targetRow >= 0 && targetRow < rows && !IsEditableRow(targetRow))
        targetRow += step;

    HandleEvent_SetCurrentAssignmentInfo(p_CurrentRow, p_CurrentColumn);

    if (targetRow < 0 || targetRow >= rows || targetColumn < 0 || targetColumn >= columns) return true;
    p_EditRow = targetRow;
    p_EditColumn = targetColumn;
    const int32_t selectedRow = FirstSelectedRow();
    // The editor goes first, as part of the move (the list opens no second
    // one beside it): its closing is no end of editing, so it arms no save.
    if (QLineEdit* editor = m_CellDelegate->OpenEditor()) {
        const bool ignoring = p_IgnoreEvents;
        p_IgnoreEvents = true;
        emit m_CellDelegate->commitData(editor);
        emit m_CellDelegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
        p_IgnoreEvents = ignoring;
    }
    if (targetRow == selectedRow) {
        p_Session->SetChanged(Variant(QMSession::kChangedAssignment), true);
        p_Session->NotifyAllListeners(QStringLiteral("Selected Assignment"));
    } else {
        // The list reports the change, which hands the row to the set; the
        // set's own notification then opens the cell.
        m_lsbAssignments->setCurrentItem(m_lsbAssignments->topLevelItem(targetRow), targetColumn,
                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    return true;
}
