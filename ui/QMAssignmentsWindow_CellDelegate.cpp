/*
 * Tracks the one open cell editor of the assignment list and reports its opening and closing to
 * the window. createEditor records editor and cell, and destroyEditor forgets them and queues the
 * loss of the cell, which leads to the write-back. The event filter hands menu shortcuts and Tab
 * to the window before the editor uses them. The order of queued calls matters: the write-back has
 * to run before a menu command that ended the edit.
 */
#include "ui/QMAssignmentsWindow_CellDelegate.h"

#include "library/ui/VizuMenuBarView.h"
#include "ui/QMAssignmentsWindow.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaObject>

// The window is held as a plain pointer and not owned, so it has to outlive the delegate's use.
QMAssignmentsWindow_CellDelegate::QMAssignmentsWindow_CellDelegate(QMAssignmentsWindow* window,
                                                                   QObject* parent)
    : QStyledItemDelegate(parent), m_Window(window)
{
}

// Null as well when the open editor is not a line edit.
QLineEdit* QMAssignmentsWindow_CellDelegate::OpenEditor() const
{
    return qobject_cast<QLineEdit*>(m_Editor.data());
}

QWidget* QMAssignmentsWindow_CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                        const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    m_Editor = editor;
    // Editor and cell are recorded before the window is told, so it can already ask for both.
    m_OpenCell = index;
    m_Window->lsbAssignments_CellGotFocus(index.row(), index.column());
    return editor;
}

void QMAssignmentsWindow_CellDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // Closing an older editor must not wipe the record of a newer one.
    if (editor == m_Editor) {
        m_Editor = nullptr;
        m_OpenCell = QPersistentModelIndex();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
    // An editor closed by the window's own update is no user's edit.
    if (m_Window->p_IgnoreEvents) return;
    // The list is still closing the editor: the window may rebuild it only
    // once that is over. The cell is followed through sorting meanwhile.
    const QPersistentModelIndex cell(index);
    // The window may be gone when the queued call runs; the pointer is then null.
    const QPointer<QMAssignmentsWindow> window(m_Window);
    QMetaObject::invokeMethod(
        m_Window,
        [window, cell] {
            if (window) window->lsbAssignments_CellLostFocus(cell);
        },
        Qt::QueuedConnection);
}

bool QMAssignmentsWindow_CellDelegate::PassToMenus(QWidget* editor, const QKeyEvent& key) const
{
    if (!(key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) return false;
    // The editor keeps its own clipboard, undo and selection keys.
    for (const auto standard : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
                                QKeySequence::Undo, QKeySequence::Redo, QKeySequence::SelectAll})
        if (key.matches(standard)) return false;
    VizuMenuBarView* menus = m_Window->MenuBarView();
    // The keypad flag is dropped so that a keypad key can match a shortcut defined without it.
    const QKeySequence keys(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    if (!menus || !menus->HasShortcut(keys)) return false;
    // Commit comes before close, so the typed text reaches the list's cell first.
    emit const_cast<QMAssignmentsWindow_CellDelegate*>(this)->commitData(editor);
    emit const_cast<QMAssignmentsWindow_CellDelegate*>(this)->closeEditor(editor);
    // Queued after the name's write-back, which closing the editor queued.
    const QPointer<VizuMenuBarView> view(menus);
    QMetaObject::invokeMethod(
        m_Window,
        [view, keys] {
            if (view) view->TriggerShortcut(keys);
        },
        Qt::QueuedConnection);
    return true;
}

bool QMAssignmentsWindow_CellDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && object == m_Editor) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (PassToMenus(m_Editor, *key)) {
            // Taken here, so the shortcut does not also run now.
            key->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // If the window declines the key, the standard delegate handles Tab.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && m_OpenCell.isValid() &&
            m_Window->lsbAssignments_CellKeyDown(m_OpenCell.row(), m_OpenCell.column(), key->key()))
            return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
