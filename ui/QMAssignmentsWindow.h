#pragma once

#include "framework/MenuItem.h"
#include "framework/Picture.h"
#include "ui/QMSessionWindowBase.h"

#include <cstdint>
#include <memory>
#include <QPersistentModelIndex>
#include <QString>

class QLabel;
class QProgressBar;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QMAssignment;
class QMAssignmentsWindow_CellDelegate;
class QMFrettleSet;
class QMSession;
class VizuButton;
class VizuEdgeAnchors;

// Window kMain, the program's main window over the session: the open Frettle
// Set's assignments in a three-column list edited in place, a row of command
// buttons with caption labels, a busy row while a task runs and an empty
// state when there is nothing to list. It holds no model data; every command
// goes to the session, the Frettle Set, the current assignment or the window
// manager, and each notification of the session rebuilds what changed.
//
// The files split by topic: QMAssignmentsWindow.cpp (frame, controls, set-up,
// update cycle, window events), _List.cpp (rows, selection, write-back),
// _Editing.cpp (cell focus, Tab, the delayed save), _Buttons.cpp (command
// buttons, busy row, empty state), _Menus.cpp (menus, commands, keys, drops).
class QMAssignmentsWindow : public QMSessionWindowBase
{
    Q_OBJECT

public:
    QMAssignmentsWindow();
    ~QMAssignmentsWindow() override;

    // ---- Controls ----
    QTreeWidget* lsbAssignments() const { return m_lsbAssignments; }
    QWidget* cnvNoFrettleSet() const { return m_cnvNoFrettleSet; }
    QLabel* labNoAssignments() const { return m_labNoAssignments; }
    VizuButton* bbnRemoveAssignment() const { return m_bbnRemoveAssignment; }
    VizuButton* bbnImportAssignment() const { return m_bbnImportAssignment; }
    VizuButton* bbnExportAssignment() const { return m_bbnExportAssignment; }
    VizuButton* bbnEditAssignment() const { return m_bbnEditAssignment; }
    VizuButton* bbnGenerateDocument() const { return m_bbnGenerateDocument; }
    VizuButton* bbnAddAssignment() const { return m_bbnAddAssignment; }
    VizuButton* bbnOpenFrettleSet() const { return m_bbnOpenFrettleSet; }
    VizuButton* bbnCancel() const { return m_bbnCancel; }
    QLabel* labOpenFrettleSet() const { return m_labOpenFrettleSet; }
    QLabel* labImportAssignment() const { return m_labImportAssignment; }
    QLabel* labExportAssignment() const { return m_labExportAssignment; }
    QLabel* labGenerateDocument() const { return m_labGenerateDocument; }
    QLabel* labAddAssignment() const { return m_labAddAssignment; }
    QLabel* labRemoveAssignment() const { return m_labRemoveAssignment; }
    QLabel* labEditAssignment() const { return m_labEditAssignment; }
    QLabel* labCreateFrettleSet() const { return m_labCreateFrettleSet; }
    VizuButton* bbnCreateFrettleSet() const { return m_bbnCreateFrettleSet; }
    QTimer* timDeselectionTimer() const { return m_timDeselectionTimer; }
    QLabel* labStatus() const { return m_labStatus; }
    QProgressBar* prbBusy() const { return m_prbBusy; }

    // ---- Menu items, found by name in the window's menu bar (nil when absent) ----
#define QM_MENU_ITEM(name)                                                                                   \
    MenuItemPtr name() const                                                                                 \
    {                                                                                                        \
        return MenuItemNamed(QStringLiteral(#name));                                                         \
    }
    QM_MENU_ITEM(HelpMenu)
    QM_MENU_ITEM(HelpCheckForUpdates)
    QM_MENU_ITEM(HelpInfo)
    QM_MENU_ITEM(HelpAbout)
    QM_MENU_ITEM(ViewMenu)
    QM_MENU_ITEM(ViewSpreadListWindow)
    QM_MENU_ITEM(ViewStyleListWindow)
    QM_MENU_ITEM(ViewStoryListWindow)
    QM_MENU_ITEM(ViewPreviewWindow)
    QM_MENU_ITEM(ViewSep_Windows)
    QM_MENU_ITEM(ViewZoomToFit)
    QM_MENU_ITEM(ViewZoomOut)
    QM_MENU_ITEM(ViewZoomIn)
    QM_MENU_ITEM(EditMenu)
    QM_MENU_ITEM(EditPreferences)
    QM_MENU_ITEM(EditSep_Prefs)
    QM_MENU_ITEM(EditShowHiddenChars)
    QM_MENU_ITEM(EditSep_HiddenChars)
    QM_MENU_ITEM(EditLock)
    QM_MENU_ITEM(EditSep_Lock)
    QM_MENU_ITEM(EditSelectAll)
    QM_MENU_ITEM(EditSep_Select)
    QM_MENU_ITEM(EditPasteStyle)
    QM_MENU_ITEM(EditCopyStyle)
    QM_MENU_ITEM(EditSep_CopyStyle)
    QM_MENU_ITEM(EditClear)
    QM_MENU_ITEM(EditPaste)
    QM_MENU_ITEM(EditCopy)
    QM_MENU_ITEM(EditCut)
    QM_MENU_ITEM(EditSep_Copy)
    QM_MENU_ITEM(EditRedo)
    QM_MENU_ITEM(EditUndo)
    QM_MENU_ITEM(AssignmentsMenu)
    QM_MENU_ITEM(AssignmentsImport)
    QM_MENU_ITEM(AssignmentsExport)
    QM_MENU_ITEM(AssignmentsSepExport)
    QM_MENU_ITEM(AssignmentsEdit)
    QM_MENU_ITEM(AssignmentsRemove)
    QM_MENU_ITEM(AssignmentsSepRemove)
    QM_MENU_ITEM(AssignmentsAdd)
    QM_MENU_ITEM(FileMenu)
    QM_MENU_ITEM(FileQuit)
    QM_MENU_ITEM(FileCloseWindow)
    QM_MENU_ITEM(FileSepQuit)
    QM_MENU_ITEM(FileProperties)
    QM_MENU_ITEM(FileSepProperties)
    QM_MENU_ITEM(FileRevertAssignment)
    QM_MENU_ITEM(FileSaveAssignment)
    QM_MENU_ITEM(FileSepSaveAssignment)
    QM_MENU_ITEM(FileGenerateDocument)
    QM_MENU_ITEM(FileCreateFrettleSet)
    QM_MENU_ITEM(FileSepCreateFrettleSet)
    QM_MENU_ITEM(FileCloseFrettleSet)
    QM_MENU_ITEM(FileOpenRecentFrettleSets)
    QM_MENU_ITEM(FileClearRecentFrettleSets)
    QM_MENU_ITEM(FileSepClearRecentFrettleSets)
    QM_MENU_ITEM(FileImportFrettleSet)
    QM_MENU_ITEM(FileOpenFrettleSet)
#undef QM_MENU_ITEM

    // ---- Menu handlers beyond the base's: each answers True (handled) ----
    Q_INVOKABLE bool _AssignmentsAdd_Action();
    Q_INVOKABLE bool _AssignmentsEdit_Action();
    Q_INVOKABLE bool _AssignmentsExport_Action();
    Q_INVOKABLE bool _AssignmentsImport_Action();
    Q_INVOKABLE bool _AssignmentsRemove_Action();
    Q_INVOKABLE bool _EditPreferences_Action();
    Q_INVOKABLE bool _EditSelectAll_Action();
    Q_INVOKABLE bool _FileCloseFrettleSet_Action();
    Q_INVOKABLE bool _FileProperties_Action();
    Q_INVOKABLE bool _ViewPreviewWindow_Action();
    Q_INVOKABLE bool _ViewSpreadListWindow_Action();
    Q_INVOKABLE bool _ViewStoryListWindow_Action();
    Q_INVOKABLE bool _ViewStyleListWindow_Action();

    // The kinds a drop may carry, by extension: files, then folders.
    static bool AcceptsDroppedPath(const QString& path, bool isFolder);

protected:
    // ---- The base window's events ----
    void Setup(VizuSubjectObj* subject) override;
    void UpdateUI(const QString& message) override;
    void UpdateUIAsBusy(const QString& message) override;
    void ClearWindow() override;
    bool CancelQuit() override;
    void Quit() override;
    void Resize() override;
    void Takedown() override;
    void UpdateMenuBar(const MenuItemPtr& menuBar) override;
    // The session, unless the window is changing itself.
    std::shared_ptr<QMSession> FileCommandSession() const override;

    // ---- The window system's events ----
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class QMAssignmentsWindow_CellDelegate;

    // ---- Frame (QMAssignmentsWindow.cpp) ----
    void Layout();
    void CreateControls();
    void _CreateControls0();
    VizuButton* NewCommandButton(int32_t left, int32_t top, int32_t width, int32_t height, const char* name);
    QLabel* NewCaptionLabel(int32_t left, const char* name);
    std::shared_ptr<QMFrettleSet> FrettleSet() const;
    void HandleEvent_Setup(VizuSubjectObj* subject);
    void HandleEvent_UpdateUI();
    void HandleEvent_UpdateUIAsBusy();
    void HandleEvent_Activate();
    bool HandleEvent_CancelQuit();
    void HandleEvent_Quit();
    void HandleEvent_CancelTask();
    void HandleEvent_Clear();
    void HandleEvent_Resize();
    void HandleEvent_Takedown();

    // ---- List (QMAssignmentsWindow_List.cpp) ----
    void SetupList();
    void UpdateAssignments();
    void UpdateAssignment();
    void ClearAssignments();
    void SortList();
    // The first selected row, -1 for none.
    int32_t FirstSelectedRow() const;
    void FillRow(QTreeWidgetItem* row, const std::shared_ptr<QMAssignment>& assignment);
    void HandleEvent_SelectData();
    void HandleEvent_SetCurrentAssignmentInfo(int32_t row, int32_t column);
    void lsbAssignments_Change();
    bool lsbAssignments_HeaderPressed(int32_t column);
    void lsbAssignments_HeaderSorted();
    void lsbAssignments_DoubleClick();

    // ---- Cell editing (QMAssignmentsWindow_Editing.cpp) ----
    void lsbAssignments_CellGotFocus(int32_t row, int32_t column);
    void lsbAssignments_CellLostFocus(const QPersistentModelIndex& cell);
    bool lsbAssignments_CellKeyDown(int32_t row, int32_t column, int key);
    void timDeselectionTimer_Action();
    void HandleEvent_CellSelect(int32_t row, int32_t column);
    void HandleEvent_CellDeselect(int32_t row, int32_t column);
    bool HandleEvent_CellKeyDown(int key);
    void HandleEvent_DelayedCellDeselect();
    bool IsEditableRow(int32_t row);
    // The cell's text: the open editor's while one edits the cell.
    QString CellText(int32_t row, int32_t column) const;

    // ---- Buttons, busy row, empty state (QMAssignmentsWindow_Buttons.cpp) ----
    void SetupButtons();
    void UpdateButtons();
    void ClearAllButtons();
    void ClearFrettleSetButtons();
    void ClearAssignmentButtons();
    void SetupBusyIndicator();
    void UpdateBusyIndicator(bool busy);
    void UpdateBackgroundCanvasBuffer();
    void RefreshBackgroundCanvasBuffer();
    void HandleEvent_PaintBackgroundCanvas(QPainter& g);
    void ConnectCommandControls();
    // The command of a caption label at mouse-down; False always.
    bool CaptionLabel_MouseDown(QLabel* label);
    bool labStatus_MouseDown();

    // ---- Menus and commands (QMAssignmentsWindow_Menus.cpp) ----
    // Whether the set allows an assignment command, a running task aside: the
    // buttons show the answer (a task empties them), the menu items show it
    // while no task runs.
    static bool CanAddAssignment(QMFrettleSet& set);
    static bool CanRemoveAssignments(QMFrettleSet& set);
    static bool CanEditAssignment(QMFrettleSet& set);
    static bool CanExportAssignments(QMFrettleSet& set);
    static bool CanImportAssignment(QMFrettleSet& set);
    void AddMenuHandlers();
    void HandleEvent_UpdateMenuBar(const MenuItemPtr& menuBar);
    MenuItemPtr MenuItemNamed(const QString& name) const;
    void HandleEvent_NewAssignment();
    void HandleEvent_EditAssignment();
    void HandleEvent_DoubleClick();
    void HandleEvent_ExportAssignment();
    void HandleEvent_ImportAssignment();
    void HandleEvent_RemoveData();
    void HandleEvent_CloseFrettleSet();
    void ToggleAssignmentWindow(int32_t windowID);
    bool HandleEvent_KeyDown(int key);
    void HandleEvent_DropObject(const FolderItemPtr& item);

    // ---- State ----
    PicturePtr p_BackgroundCanvasBuffer;
    int32_t p_CurrentColumn = -1;
    int32_t p_CurrentRow = 0;
    int32_t p_EditColumn = -1;
    int32_t p_EditRow = -1;
    bool p_IgnoreHeaderClick = false;
    std::shared_ptr<QMSession> p_Session;
    // Row updates so far, to see whether a hand-over of the selection was told.
    int32_t m_UpdateCount = 0;

    // ---- Controls, in the order they are made ----
    QWidget* m_Content = nullptr;
    VizuEdgeAnchors* m_Anchors = nullptr;
    QTreeWidget* m_lsbAssignments = nullptr;
    QMAssignmentsWindow_CellDelegate* m_CellDelegate = nullptr;
    QWidget* m_cnvNoFrettleSet = nullptr;
    QLabel* m_labNoAssignments = nullptr;
    VizuButton* m_bbnRemoveAssignment = nullptr;
    VizuButton* m_bbnImportAssignment = nullptr;
    VizuButton* m_bbnExportAssignment = nullptr;
    VizuButton* m_bbnEditAssignment = nullptr;
    VizuButton* m_bbnGenerateDocument = nullptr;
    VizuButton* m_bbnAddAssignment = nullptr;
    VizuButton* m_bbnOpenFrettleSet = nullptr;
    VizuButton* m_bbnCancel = nullptr;
    QLabel* m_labOpenFrettleSet = nullptr;
    QLabel* m_labImportAssignment = nullptr;
    QLabel* m_labExportAssignment = nullptr;
    QLabel* m_labGenerateDocument = nullptr;
    QLabel* m_labAddAssignment = nullptr;
    QLabel* m_labRemoveAssignment = nullptr;
    QLabel* m_labEditAssignment = nullptr;
    QLabel* m_labCreateFrettleSet = nullptr;
    VizuButton* m_bbnCreateFrettleSet = nullptr;
    QTimer* m_timDeselectionTimer = nullptr;
    QLabel* m_labStatus = nullptr;
    QProgressBar* m_prbBusy = nullptr;
};
