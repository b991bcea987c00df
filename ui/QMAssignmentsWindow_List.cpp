// The assignment list: rebuilt on the session's kChangedFrettleSet, the
// selected rows refreshed on kChangedAssignment, the empty states, the selection handed to the
// Frettle Set, header sorting, and the write-back of an edited cell.
#include "app/session/QMSession.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuModule_Strings.h"
#include "library/core/VizuModule_Strings_Escapes.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuGUIConstUtil_List.h"
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"
#include "model/assignment/QMAssignment.h"
#include "model/frettleset/QMFrettleSet.h"
#include "ui/QMAssignmentsWindow.h"
#include "ui/QMAssignmentsWindow_CellDelegate.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace List = VizuGUIConstUtil_List;

namespace {

// The assignment's ID is kept as a tag on this column. Rows are matched to assignments by the tag,
// not by position, so sorting cannot mix them up.
constexpr int32_t kIDColumn = 0;
// Indexed by list column, so the order has to match the header labels in SetupList. The loop in
// FillRow and the column check in the write-back count on exactly three entries.
const char* const kPrefKeys[] = {"Name", "Language", "Comments"};

QString PrefText(const std::shared_ptr<QMAssignment>& assignment, int column)
{
    // The column is not checked here; callers have to pass 0 to 2.
    return assignment->GetPref(QString::fromLatin1(kPrefKeys[column])).ToText();
}

} // namespace

void QMAssignmentsWindow::SetupList()
{
    QTreeWidget* list = m_lsbAssignments;
    list->setHeaderLabels({VizuConstUtil_Language::GetTextTitle(QStringLiteral("Name"), false),
                           VizuConstUtil_Language::GetTextTitle(QStringLiteral("Language"), false),
                           VizuConstUtil_Language::GetTextTitle(QStringLiteral("Comments"), false)});
    QHeaderView* header = list->header();
    header->setMinimumSectionSize(50);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setStretchLastSection(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // "40%,30%,30%" of the list's inner width.
    const int inner = list->viewport()->width() > 100 ? list->viewport()->width() : list->width() - 2;
    // With an inner width of 500 the first two columns get 200 and 150, and the stretching last
    // section takes the remaining 150. A viewport of 100 or less is taken as not laid out yet, and
    // the list's own width less 2 is used instead.
    header->resizeSection(0, inner * 40 / 100);
    header->resizeSection(1, inner * 30 / 100);
    // Set before the signals are connected, so this first indicator does not call the handlers;
    // the list is sorted directly at the end of the set-up.
    header->setSortIndicator(0, Qt::AscendingOrder);
    // The press comes before the sort indicator changes, so lsbAssignments_HeaderPressed can set
    // its flag before lsbAssignments_HeaderSorted clears it.
    connect(header, &QHeaderView::sectionPressed, this,
            [this](int column) { lsbAssignments_HeaderPressed(column); });
    connect(header, &QHeaderView::sortIndicatorChanged, this, [this] { lsbAssignments_HeaderSorted(); });
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { lsbAssignments_Change(); });
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { lsbAssignments_DoubleClick(); });
    SortList();
}

int32_t QMAssignmentsWindow::FirstSelectedRow() const
{
    // In the list's order, not in the order of selecting.
    for (int row = 0; row < m_lsbAssignments->topLevelItemCount(); ++row)
        if (m_lsbAssignments->topLevelItem(row)->isSelected()) return row;
    // No selection gives -1, which callers have to test before they use it as a row.
    return -1;
}

// Sorts by whatever column and direction the header shows. Row numbers taken before this call may
// point to other assignments afterwards.
void QMAssignmentsWindow::SortList()
{
    const QHeaderView* header = m_lsbAssignments->header();
    m_lsbAssignments->sortItems(header->sortIndicatorSection(), header->sortIndicatorOrder());
}

// ---- Rebuild ------------------------------------------------------------------------------------

void QMAssignmentsWindow::FillRow(QTreeWidgetItem* row, const std::shared_ptr<QMAssignment>& assignment)
{
    for (int column = 0; column < 3; ++column) {
        const QString text = PrefText(assignment, column);
        // Only a text that differs is set, which spares the list needless item changes when a row
        // is refreshed.
        if (row->text(column) != text) row->setText(column, text);
    }
}

// Enabling the list follows the set on each call, but the rows are rebuilt only while
// kChangedFrettleSet is flagged. There are three outcomes: no open set, an open set with rows, and
// an open set without assignments.
void QMAssignmentsWindow::UpdateAssignments()
{
    const auto set = FrettleSet();
    VizuGUIConstUtil_UI::SetControlEnabled(m_lsbAssignments, set->HasData());
    if (p_Session->HasChangedFor(Variant(QMSession::kChangedFrettleSet))) {
        if (!set->IsOpen()) {
            ClearAssignments();
        } else {
            VizuGUIConstUtil_UI::SetControlVisible(m_cnvNoFrettleSet, false);
            // This drops the selection along with the rows. Nothing here selects a row again;
            // UpdateAssignment does so from the set's own selection.
            m_lsbAssignments->clear();
            if (set->HasData()) {
                VizuGUIConstUtil_UI::SetControlVisible(m_labNoAssignments, false);
                for (const Variant& id : set->GetDataKeys()) {
                    const auto assignment = set->GetAssignmentByID(id);
                    if (!assignment) continue;
                    auto* row = new QTreeWidgetItem(m_lsbAssignments);
                    FillRow(row, assignment);
                    // The row needs its tag before anything looks it up, as selection, refresh and
                    // write-back all find the assignment through it.
                    List::SetCellTag(row, kIDColumn, id);
                    if (assignment->IsExported()) {
                        // Just the name cell shows the bold italic of an exported assignment,
                        // while the flag below bars editing in the whole row, since a tree item's
                        // flags cover all its columns.
                        QFont font = row->font(0);
                        font.setBold(true);
                        font.setItalic(true);
                        row->setFont(0, font);
                        row->setFlags(row->flags() & ~Qt::ItemIsEditable);
                    } else {
                        row->setFlags(row->flags() | Qt::ItemIsEditable);
                    }
                }
                // Sorted once after all rows are in, not for each row.
                SortList();
                m_lsbAssignments->setFocus();
            } else {
                m_labNoAssignments->setText(
                    QStringLiteral("\n") +
                    VizuConstUtil_Language::GetTextMessage(QStringLiteral("NoAssignmentsForFrettleSet"),
                                                           false) +
                    VizuModule_Strings::Enquote(set->GetName()) + QStringLiteral(" \n") +
                    VizuConstUtil_Language::GetTextMessage(QStringLiteral("ClickButtonToAddAssignment"),
                                                           false));
                // In an open but empty set the text stands without the grey canvas, which was
                // hidden above. ClearAssignments shows both.
                VizuGUIConstUtil_UI::SetControlVisible(m_labNoAssignments, true);
            }
        }
    }
    // The flag is cleared whether or not it was set, so a rebuild runs once for each time it is
    // raised.
    p_Session->SetChanged(Variant(QMSession::kChangedFrettleSet), false);
}

// Leaves the list empty and disabled. The canvas and the text stay up until UpdateAssignments
// finds an open set.
void QMAssignmentsWindow::ClearAssignments()
{
    m_lsbAssignments->clear();
    VizuGUIConstUtil_UI::SetControlEnabled(m_lsbAssignments, false);
    m_labNoAssignments->setText(QStringLiteral("\n") + VizuConstUtil_Language::GetTextMessage(
                                                           QStringLiteral("NoFrettleSetLoaded"), false));
    VizuGUIConstUtil_UI::SetControlVisible(m_cnvNoFrettleSet, true);
    VizuGUIConstUtil_UI::SetControlVisible(m_labNoAssignments, true);
}

// ---- Row update ---------------------------------------------------------------------------------

void QMAssignmentsWindow::UpdateAssignment()
{
    const auto set = FrettleSet();
    if (p_Session->HasChangedFor(Variant(QMSession::kChangedAssignment)) && set->IsOpen()) {
        // HandleEvent_SelectData compares this count before and after a hand-over to learn whether
        // a row update already took place.
        ++m_UpdateCount;
        // The mode has to allow several selected rows, because the loop below selects one row
        // after another.
        m_lsbAssignments->setSelectionMode(QAbstractItemView::ExtendedSelection);
        if (set->HasSelected()) {
            const std::vector<Variant> selected = set->GetSelected();
            for (int row = 0; row < m_lsbAssignments->topLevelItemCount(); ++row) {
                QTreeWidgetItem* item = m_lsbAssignments->topLevelItem(row);
                const QString tag = List::CellTag(item, kIDColumn).ToText();
                for (const Variant& id : selected) {
                    if (!VizuModule_Strings::String_Match(tag, id.ToText())) continue;
                    item->setSelected(true);
                    // The row is refreshed in place from its assignment, so a changed preference
                    // shows without rebuilding the list.
                    if (const auto assignment = set->GetAssignmentByID(id)) FillRow(item, assignment);
                    break;
                }
            }
            // New texts can change the order, so sorting comes before the row to edit is looked
            // up. A renamed row that moves from 4 to 1 is then edited at 1.
            SortList();
            p_EditRow = FirstSelectedRow();
            // A new assignment opens in its name column. The mark is cleared at once, so later
            // updates do not open the editor again.
            if (set->HasNewAssignment()) {
                set->ClearNewAssignment();
                p_EditColumn = 0;
            }
            // An edit column of -1 means that no edit is pending, so an ordinary selection opens
            // no editor. The tests also cover a row of -1 when nothing is selected.
            if (p_EditRow >= 0 && p_EditRow < m_lsbAssignments->topLevelItemCount() && p_EditColumn >= 0 &&
                p_EditColumn < m_lsbAssignments->columnCount()) {
                // The current cell moves only if the editor really opens; otherwise editing goes
                // back to the cell that was current before.
                if (List::Edit_Cell(m_lsbAssignments, p_EditRow, p_EditColumn)) {
                    p_CurrentRow = p_EditRow;
                    p_CurrentColumn = p_EditColumn;
                } else {
                    List::Edit_Cell(m_lsbAssignments, p_CurrentRow, p_CurrentColumn);
                }
                // The request is used up either way, so the next row update does not reopen the
                // cell.
                p_EditRow = -1;
                p_EditColumn = -1;
            }
        }
    }
    p_Session->SetChanged(Variant(QMSession::kChangedAssignment), false);
}

// ---- Selection and header -----------------------------------------------------------------------

void QMAssignmentsWindow::lsbAssignments_Change()
{
    // Swallows one selection change after a header press, then clears itself so that the next
    // change counts again.
    if (p_IgnoreHeaderClick) {
        p_IgnoreHeaderClick = false;
        return;
    }
    HandleEvent_SelectData();
}

void QMAssignmentsWindow::HandleEvent_SelectData()
{
    if (p_IgnoreEvents || !p_Session) return;
    const auto set = FrettleSet();
    // A selection names a row but no cell, hence the column of -1. HandleEvent_CellSelect fills it
    // in when an editor opens.
    p_CurrentRow = FirstSelectedRow();
    p_CurrentColumn = -1;
    // A right-click asks for a full list update and returns before the selection is handed to the
    // set.
    if (QApplication::mouseButtons() & Qt::RightButton) {
        p_Session->SetChanged(Variant(QMSession::kChangedFrettleSet), true);
        p_Session->NotifyAllListeners(QStringLiteral("Contextual Click"));
        return;
    }
    if (!set->IsOpen()) return;
    // If the count is 7 before and still 7 after the hand-over, no row update ran and one is
    // requested below. At 8 the set's own notification has already done it, and a second would be
    // redundant.
    const int32_t updatesBefore = m_UpdateCount;
    if (m_lsbAssignments->selectionMode() != QAbstractItemView::SingleSelection)
        set->SetSelected(List::GetSelectedIDs(m_lsbAssignments, kIDColumn));
    else
        set->SelectCurrentByID(List::GetCurrentID(m_lsbAssignments, kIDColumn));
    // The set tells of a new selection of one member by no row update of
    // its own; without one the rows, buttons and pending edit cell would
    // wait for an unrelated update.
    if (m_UpdateCount == updatesBefore && set->HasSelected()) {
        p_Session->SetChanged(Variant(QMSession::kChangedAssignment), true);
        p_Session->NotifyAllListeners(QStringLiteral("Selected Assignments"));
    }
    // The list shows what the set accepted; re-selecting raises no second hand-over.
    const bool ignoring = p_IgnoreEvents;
    // The earlier value is put back afterwards, not plain false, so an outer call that is ignoring
    // events keeps doing so.
    p_IgnoreEvents = true;
    List::SetSelected(m_lsbAssignments, set, kIDColumn);
    p_IgnoreEvents = ignoring;
}

bool QMAssignmentsWindow::lsbAssignments_HeaderPressed(int32_t)
{
    if (p_IgnoreEvents) return false;
    // With nothing selected, the flag stays down.
    p_IgnoreHeaderClick = !m_lsbAssignments->selectedItems().isEmpty();
    return false;
}

void QMAssignmentsWindow::lsbAssignments_HeaderSorted()
{
    SortList();
    // The flag stands only for a selection change the sort itself raises;
    // left set, it would swallow the user's next click.
    p_IgnoreHeaderClick = false;
}

void QMAssignmentsWindow::lsbAssignments_DoubleClick()
{
    HandleEvent_DoubleClick();
}

// ---- Write-back ---------------------------------------------------------------------------------

void QMAssignmentsWindow::HandleEvent_SetCurrentAssignmentInfo(int32_t row, int32_t column)
{
    const QString method = QStringLiteral("QMAssignmentsWindow.HandleEvent_SetCurrentAssignmentInfo");
    const auto set = FrettleSet();
    if (!set || !set->IsOpen()) return;
    // Column 2 is the last entry of kPrefKeys. A row or column of -1 for no cell also ends here,
    // without a log entry.
    if (row < 0 || row >= m_lsbAssignments->topLevelItemCount() || column < 0 || column > 2) return;
    // The row's own assignment: with several rows selected, or with the
    // selection already moved by the click that ended the edit, the set's
    // current assignment is another one or none.
    const Variant id = List::CellTag(m_lsbAssignments->topLevelItem(row), kIDColumn);
    // The ID is checked first, because the assignment may have left the set between the end of the
    // edit and this queued write-back.
    const auto assignment = set->HasID(id) ? set->GetAssignmentByID(id) : nullptr;
    if (!assignment || assignment->IsExported()) {
        VizuModule_Log::LogWarning(method + QStringLiteral(" : The edited row's assignment ") + id.ToText() +
                                   QStringLiteral(" is gone or exported; nothing was written."));
        return;
    }
    const QString key = QString::fromLatin1(kPrefKeys[column]);
    // Read through CellText, since Tab calls this method while the editor is still open and its
    // text is not yet in the list.
    const QString text = CellText(row, column);
    // A change of letter case is a change too.
    if (assignment->GetPref(key).ToText() == text) return;
    assignment->SetPref(key, Variant(text));
    // An unchanged text returns above and leaves the set as it was. The delayed save in
    // HandleEvent_DelayedCellDeselect writes only a dirty set, so without this call the edit would
    // not be saved by it.
    set->SetDirty();
}

// Prefers the text being typed over the list's text, but only for the very cell being edited. With
// the editor open at row 2, column 0, a request for row 2, column 1 still reads the list. The
// caller has to pass an existing row.
QString QMAssignmentsWindow::CellText(int32_t row, int32_t column) const
{
    const QPersistentModelIndex open = m_CellDelegate->OpenCell();
    if (QLineEdit* editor = m_CellDelegate->OpenEditor();
        editor && open.isValid() && open.row() == row && open.column() == column)
        return editor->text();
    return m_lsbAssignments->topLevelItem(row)->text(column);
}
