#pragma once

#include "framework/MenuItem.h"
#include "model/base/QMWindowIDs.h"
#include "ui/QMAssignmentDocumentWindowBase.h"
#include "ui/QMPreviewCanvas.h"

#include <cstdint>
#include <map>
#include <memory>
#include <QString>

class QLabel;
class QMAssignment;
class QContextMenuEvent;
class QKeyEvent;
class QProgressBar;
class QScrollBar;
class QWheelEvent;
class VizuButton;

// Window kPreview of an assignment: its canvas (the current spread with outlines,
// notes and comments, zoom, pan and pointer), scroll bars while the zoomed
// spread is larger than the canvas, a toolbar of spread, story, note, zoom
// and save commands, menus, and a busy row while a task runs.
class QMPreviewWindow : public QMAssignmentDocumentWindowBase, private QMPreviewCanvasHost
{
    Q_OBJECT

public:
    static constexpr int32_t kWindowID = QMWindowID::kPreview;
    // The width the window opens with; its toolbar ends in the send-back button.
    static constexpr int32_t kDesignWidth = 810;

    // The window of the assignment at the default place, set up and still hidden.
    static QMPreviewWindow* New(int32_t left, int32_t top, const std::shared_ptr<QMAssignment>& assignment);

    QMPreviewWindow();
    ~QMPreviewWindow() override;

    // ---- Controls -----------------------------------------------------------------------
    QMPreviewCanvas* cnvPreview() const { return m_cnvPreview; }
    // Shown while the zoomed spread is wider (taller) than the canvas; their
    // values are the pan in canvas pixels.
    QScrollBar* sbrHorizontal() const { return m_sbrHorizontal; }
    QScrollBar* sbrVertical() const { return m_sbrVertical; }
    VizuButton* bbnNextStory() const { return m_bbnNextStory; }
    VizuButton* bbnPreviousStory() const { return m_bbnPreviousStory; }
    VizuButton* bbnToggleNotes() const { return m_bbnToggleNotes; }
    VizuButton* bbnAddNote() const { return m_bbnAddNote; }
    VizuButton* bbnPreviousSpread() const { return m_bbnPreviousSpread; }
    VizuButton* bbnNextSpread() const { return m_bbnNextSpread; }
    VizuButton* bbnZoomIn() const { return m_bbnZoomIn; }
    VizuButton* bbnFrettleStory() const { return m_bbnFrettleStory; }
    VizuButton* bbnZoomOut() const { return m_bbnZoomOut; }
    VizuButton* bbnZoomToFit() const { return m_bbnZoomToFit; }
    QLabel* labNextStory() const { return m_labNextStory; }
    QLabel* labPreviousStory() const { return m_labPreviousStory; }
    QLabel* labNextSpread() const { return m_labNextSpread; }
    QLabel* labPreviousSpread() const { return m_labPreviousSpread; }
    QLabel* labAddNote() const { return m_labAddNote; }
    QLabel* labToggleNotes() const { return m_labToggleNotes; }
    QLabel* labFrettleStory() const { return m_labFrettleStory; }
    QLabel* labZoomOut() const { return m_labZoomOut; }
    QLabel* labZoomToFit() const { return m_labZoomToFit; }
    QLabel* labZoomIn() const { return m_labZoomIn; }
    QLabel* labStatus() const { return m_labStatus; }
    VizuButton* bbnCancel() const { return m_bbnCancel; }
    QProgressBar* prbBusy() const { return m_prbBusy; }
    VizuButton* bbnToggleStoryOverlays() const { return m_bbnToggleStoryOverlays; }
    QLabel* labToggleStoryOverlays() const { return m_labToggleStoryOverlays; }
    VizuButton* bbnSaveAssignment() const { return m_bbnSaveAssignment; }
    QLabel* labSaveAssignment() const { return m_labSaveAssignment; }
    VizuButton* bbnSendBackAssignment() const { return m_bbnSendBackAssignment; }
    QLabel* labSendBackAssignment() const { return m_labSendBackAssignment; }

    // Lays the window out for the spread at the zoom, renders the canvas again
    // and asks it to repaint.
    void RefreshPreview() override;

    // The wheel, with the movements in the window's units (a notch is 1,
    // positive towards the spread's right and bottom).
    bool Event_MouseWheel(double deltaX, double deltaY, Qt::KeyboardModifiers modifiers);

    // ---- The canvas's events, bound to its operations (QMPreviewWindow_Canvas.cpp) ----
    bool cnvPreview_MouseDown(int x, int y);
    void cnvPreview_MouseDrag(int x, int y);
    void cnvPreview_MouseMove(int x, int y);
    void cnvPreview_MouseUp(int x, int y);
    void cnvPreview_DoubleClick(int x, int y);
    bool cnvPreview_ConstructContextualMenu(const MenuItemPtr& base, int32_t x, int32_t y);
    bool cnvPreview_ContextualMenuAction(const MenuItemPtr& hitItem);
    // True when the key was handled.
    bool Event_KeyDown(const QString& key);

    // ---- Menu handlers beyond the base's ----
    Q_INVOKABLE bool _ViewZoomIn_Action();
    Q_INVOKABLE bool _ViewZoomOut_Action();
    Q_INVOKABLE bool _ViewZoomToFit_Action();

protected:
    bool CancelClose() override;
    bool CancelQuit() override;
    void ClearWindow() override;
    void Close() override;
    void Quit() override;
    void Resize() override;
    void Setup(VizuSubjectObj* subject) override;
    void UpdateMenuBar(const MenuItemPtr& menuBar) override;
    void UpdateUI(const QString& message) override;
    void UpdateUIAsBusy(const QString& message) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // ---- What the canvas asks (QMPreviewWindow.cpp) ----
    std::shared_ptr<QMAssignment> PreviewAssignment() const override { return p_Assignment; }
    bool PreviewIgnoresEvents() const override { return p_IgnoreEvents; }
    void PreviewZoomChanged() override { UpdateZoomButtons(); }

    // ---- Layout (QMPreviewWindow_Layout.cpp) ----
    void CreateControls();
    VizuButton* NewToolbarButton(int left, int top, int width, int height);
    QLabel* NewToolbarLabel(int left, int top, int width);
    static void FitToolbarLabel(QLabel* label);
    void LayoutControls();
    // Shows the bars the spread needs at the zoom, each narrowing the room the
    // other measures; true when one came or went (the canvas changes size).
    bool PlaceScrollBars();
    // The bars follow the pan and the range of the last drawing.
    void SyncScrollBars();
    void ScrollBarMoved();

    // ---- Class, set-up and update cycle (QMPreviewWindow.cpp) ----
    void HandleEvent_Setup(VizuSubjectObj* subject);
    void HandleEvent_UpdateUI();
    void HandleEvent_UpdateUIAsBusy();
    void UpdatePreview();
    void SetupBusyIndicator();
    void UpdateBusyIndicator(bool busy);
    void HandleEvent_CancelTask();
    void HandleEvent_Activate();
    bool HandleEvent_CancelClose();
    bool HandleEvent_CancelQuit();
    void HandleEvent_Quit();
    void HandleEvent_Resize();
    void HandleEvent_Clear();

    // ---- The canvas's events (QMPreviewWindow_Canvas.cpp) ----
    void BindPointerEvents();
    bool HandleKeyPressEvent(QKeyEvent* event);
    bool HandleWheelEvent(QWheelEvent* event);
    bool HandleContextMenuEvent(QContextMenuEvent* event);
    void HandleEvent_ZoomIn();
    void HandleEvent_ZoomOut();
    void HandleEvent_ZoomToFit();
    void HandleEvent_AddNoteFromToolbar();

    // ---- Navigation, toggles, save and send back (QMPreviewWindow_Commands.cpp) ----
    void HandleEvent_PreviousSpread();
    void HandleEvent_NextSpread();
    void HandleEvent_PreviousStory();
    void HandleEvent_NextStory();
    void HandleEvent_Frettle();
    void HandleEvent_ToggleNotes();
    void HandleEvent_ToggleStoryOverlays();
    void HandleEvent_SaveAssignment();
    void HandleEvent_SendBackAssignment();

    // ---- Toolbar (QMPreviewWindow_Toolbar.cpp) ----
    void SetupToolbar();
    void BindControlEvents();
    bool HandleLabelMouseDown(QObject* watched);
    void UpdateButtons();
    void UpdateZoomButtons();
    void ClearButtons();

    // ---- Menus (QMPreviewWindow_Menus.cpp) ----
    void HandleEvent_UpdateMenuBar(const MenuItemPtr& menuBar);

    std::map<QLabel*, void (QMPreviewWindow::*)()> m_labelCommands;

    QMPreviewCanvas* m_cnvPreview = nullptr;
    QScrollBar* m_sbrHorizontal = nullptr;
    QScrollBar* m_sbrVertical = nullptr;
    VizuButton* m_bbnNextStory = nullptr;
    VizuButton* m_bbnPreviousStory = nullptr;
    VizuButton* m_bbnToggleNotes = nullptr;
    VizuButton* m_bbnAddNote = nullptr;
    VizuButton* m_bbnPreviousSpread = nullptr;
    VizuButton* m_bbnNextSpread = nullptr;
    VizuButton* m_bbnZoomIn = nullptr;
    VizuButton* m_bbnFrettleStory = nullptr;
    VizuButton* m_bbnZoomOut = nullptr;
    VizuButton* m_bbnZoomToFit = nullptr;
    QLabel* m_labNextStory = nullptr;
    QLabel* m_labPreviousStory = nullptr;
    QLabel* m_labNextSpread = nullptr;
    QLabel* m_labPreviousSpread = nullptr;
    QLabel* m_labAddNote = nullptr;
    QLabel* m_labToggleNotes = nullptr;
    QLabel* m_labFrettleStory = nullptr;
    QLabel* m_labZoomOut = nullptr;
    QLabel* m_labZoomToFit = nullptr;
    QLabel* m_labZoomIn = nullptr;
    QLabel* m_labStatus = nullptr;
    VizuButton* m_bbnCancel = nullptr;
    QProgressBar* m_prbBusy = nullptr;
    VizuButton* m_bbnToggleStoryOverlays = nullptr;
    QLabel* m_labToggleStoryOverlays = nullptr;
    VizuButton* m_bbnSaveAssignment = nullptr;
    QLabel* m_labSaveAssignment = nullptr;
    VizuButton* m_bbnSendBackAssignment = nullptr;
    QLabel* m_labSendBackAssignment = nullptr;
};
