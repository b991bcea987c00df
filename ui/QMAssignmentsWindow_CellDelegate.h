#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

class QKeyEvent;
class QLineEdit;
class QMAssignmentsWindow;

// The assignment list's cell editing as its window sees it: an editor that
// opens is the cell receiving the editor, one that goes is the cell losing
// it (told once the event that closed it is over, so the window may rebuild
// the list), and Tab and Shift+Tab in an open editor go to the window first,
// since the list's own move to the next cell knows nothing of exported rows.
// A menu shortcut that the editor would take for a move of the caret (Ctrl+E)
// ends the edit and then runs the menu command, once the name is written back.
class QMAssignmentsWindow_CellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    QMAssignmentsWindow_CellDelegate(QMAssignmentsWindow* window, QObject* parent);

    // The open editor and its cell; nil and invalid while none is open.
    QLineEdit* OpenEditor() const;
    QPersistentModelIndex OpenCell() const { return m_OpenCell; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // True when the key is a shortcut of the window's menus that the editor
    // would otherwise keep; the edit then ends and the command follows.
    bool PassToMenus(QWidget* editor, const QKeyEvent& key) const;

    QMAssignmentsWindow* m_Window;
    mutable QPointer<QWidget> m_Editor;
    mutable QPersistentModelIndex m_OpenCell;
};
