#pragma once

#include "framework/MenuItem.h"
#include "ui/QMAssignmentWindowBase.h"

// Base of an assignment's windows with a menu bar of their own, the Frettling
// window and the preview: the File, Edit and View commands they answer alike,
// and the File menu's assignment items. The palettes have none of these, so
// the shortcuts of their hidden menu bar leave the assignment alone.
class QMAssignmentDocumentWindowBase : public QMAssignmentWindowBase
{
    Q_OBJECT

public:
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
