#pragma once

#include "framework/MenuItem.h"
#include "ui/QMAssignmentWindowBase.h"

#include <QSize>
#include <QString>

// Base of an assignment's windows with a menu bar of their own, the Frettling
// window and the preview: their frame (the program's menu bar above a pane
// whose measures the layout is of), the File, Edit and View commands they
// answer alike, and the File menu's assignment items. The palettes have none of these, so
// the shortcuts of their hidden menu bar leave the assignment alone.
class QMAssignmentDocumentWindowBase : public QMAssignmentWindowBase
{
    Q_OBJECT

public:
    // The window's size below its menu bar, which the layout's measures are of.
    QSize ContentSize() const;

    // ---- Menu handlers: each answers True, whatever its outcome ----
    Q_INVOKABLE bool _EditPreferences_Action();
    Q_INVOKABLE bool _EditRedo_Action();
    Q_INVOKABLE bool _EditUndo_Action();
    Q_INVOKABLE bool _FileCloseFrettleSet_Action();
    Q_INVOKABLE bool _FileProperties_Action();
    Q_INVOKABLE bool _FileRevertAssignment_Action();
    Q_INVOKABLE bool _FileSaveAssignment_Action();
    Q_INVOKABLE bool _ViewPreviewWindow_Action();
    Q_INVOKABLE bool _ViewSpreadListWindow_Action();
    Q_INVOKABLE bool _ViewStoryListWindow_Action();
    Q_INVOKABLE bool _ViewStyleListWindow_Action();

protected:
    // The frame's measures are the pane's, below the menu bar.
    struct Frame
    {
        // Until the first update names the window.
        QString title;
        QString paneName;
        QSize design;
        QSize minimum;
    };
    // The program's menu bar over an empty pane of the design's size, the
    // window sized for it; the subclass places its controls on the pane.
    explicit QMAssignmentDocumentWindowBase(const Frame& frame);

    int MenuBarHeight() const;
    std::shared_ptr<QMSession> FileCommandSession() const override { return cp_Session(); }
    // Edits the window holds back (typing not yet delivered) go into the
    // assignment before it is saved or reverted.
    virtual void FlushPendingEdits() {}
    // Save, Revert and Properties with their separators, after the session's
    // share of the menu update.
    void UpdateAssignmentFileItems(const MenuItemPtr& menuBar);

private:
    // "<class>." for the window's log lines.
    QString LogPrefix() const;
};
