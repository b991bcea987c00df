#pragma once

#include "framework/MenuItem.h"
#include "model/base/QMWindowIDs.h"
#include "ui/QMAssignmentDocumentWindowBase.h"

#include <cstdint>
#include <map>
#include <memory>
#include <QImage>
#include <QRect>
#include <QString>

class Graphics;
class QLabel;
class QMAssignment;
class QContextMenuEvent;
class QKeyEvent;
class QMNotePreview;
class QMPreviewObject;
class QProgressBar;
class QScrollBar;
class QWheelEvent;
class VizuBounds;
class VizuButton;
class VizuCanvas;

// Window kPreview of an assignment: its current spread fitted under a title bar,
// with the stories' outlines, the notes and the assignment's comments over
// it; six zoom steps, wheel scrolling, a toolbar of spread, story, note,
// zoom and save commands, and a busy row while a task runs.
//
// The canvas is drawn ahead into an off-screen picture, which painting only
// copies. Only the visible part of the spread picture is scaled, and that
// part is kept until the picture, the zoom, the canvas size or the pan
// changes, so a redraw for a hover or a notification scales nothing again.
class QMPreviewWindow : public QMAssignmentDocumentWindowBase
{
    Q_OBJECT

public:
    static constexpr int32_t kWindowID = QMWindowID::kPreview;
    static constexpr int32_t kMaxZoomNumber = 5;
    static constexpr double kTitleBarHeight = 20;

    // The window of the assignment at the default place, set up and still hidden.
    static QMPreviewWindow* New(int32_t left, int32_t top, const std::shared_ptr<QMAssignment>& assignment);

    QMPreviewWindow();
    ~QMPreviewWindow() override;

    // ---- Controls -----------------------------------------------------------------------
    VizuCanvas* cnvPreview() const { return m_cnvPreview; }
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

    // The window's size below its menu bar, which the layout's measures are of.
    QSize ContentSize() const;

    // ---- What the canvas shows ------------------------------------------------------------
    const QImage& previewBuffer() const { return p_PreviewBuffer; }
    const QImage& previewPicture() const { return p_PreviewPicture; }
    double zoom() const { return p_Zoom; }
    int32_t zoomNumber() const { return p_ZoomNumber; }
    // The zoom commands' rules: the toolbar, the View menu and the commands
    // themselves follow them.
    bool CanZoomIn() const { return p_ZoomNumber < kMaxZoomNumber; }
    bool CanZoomOut() const { return p_ZoomNumber > 0; }
    bool CanZoomToFit() const { return p_ZoomNumber > 0; }
    int32_t spreadIdx() const { return p_SpreadIdx; }
    QString spreadTitle() const { return p_SpreadTitle; }
    bool isMasterSpread() const { return p_IsMasterSpread; }
    double drawWidth() const { return p_DrawWidth; }
    double drawHeight() const { return p_DrawHeight; }
    double previewOffsetX() const { return p_PreviewOffsetX; }
    double previewOffsetY() const { return p_PreviewOffsetY; }
    double dragX() const { return p_DragX; }
    double dragY() const { return p_DragY; }
    std::shared_ptr<VizuBounds> commentHideButtonBounds() const { return p_CommentHideButtonBounds; }
    // How many times the visible part of a spread picture was scaled.
    int64_t scaleCount() const { return m_scaleCount; }

    // The note or story under the spread point; notes count only while shown.
    std::shared_ptr<QMPreviewObject> GetPreviewObject(double x, double y);
    // At least 70 × 70 and inside the drawn spread; True when the box changed.
    bool SetPreviewObjectBounds(const std::shared_ptr<QMPreviewObject>& obj);

    // ---- Set by the pointer handling; open to tests and benchmarks ------------------------
    void SetPan(double x, double y);
    void SetCommentHideButtonState(bool hover, bool selected);
    void SetCommentHidden(bool hidden);
    // Another picture for the current spread, as the spreads would give it.
    void ShowPicture(const QImage& picture);
    // Renders the canvas again and asks it to repaint.
    void RefreshPreview();

    // The wheel, with the movements in the window's units (a notch is 1,
    // positive towards the spread's right and bottom).
    bool Event_MouseWheel(double deltaX, double deltaY, Qt::KeyboardModifiers modifiers);

    // ---- Pointer, keys and the context menu (QMPreviewWindow_Pointer.cpp, _Notes.cpp) ----
    bool cnvPreview_MouseDown(int x, int y);
    void cnvPreview_MouseDrag(int x, int y);
    void cnvPreview_MouseMove(int x, int y);
    void cnvPreview_MouseUp(int x, int y);
    void cnvPreview_DoubleClick(int x, int y);
    bool cnvPreview_ConstructContextualMenu(const MenuItemPtr& base, int32_t x, int32_t y);
    bool cnvPreview_ContextualMenuAction(const MenuItemPtr& hitItem);
    // True when the key was handled.
    bool Event_KeyDown(const QString& key);
    int32_t previewClickX() const { return p_PreviewClickX; }
    int32_t previewClickY() const { return p_PreviewClickY; }
    std::shared_ptr<QMPreviewObject> previewObject() const { return p_PreviewObject; }
    bool isPanning() const { return p_Drag; }
    bool commentHidden() const { return p_CommentHidden; }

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
    // ---- Layout (QMPreviewWindow_Layout.cpp) ----
    void CreateControls();
    int MenuBarHeight() const;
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
    void ClearPreviewBuffer();
    void SetupBusyIndicator();
    void UpdateBusyIndicator(bool busy);
    void HandleEvent_CancelTask();
    void HandleEvent_Activate();
    bool HandleEvent_CancelClose();
    bool HandleEvent_CancelQuit();
    void HandleEvent_Quit();
    void HandleEvent_Resize();
    void HandleEvent_Clear();

    // ---- Drawing (QMPreviewWindow_Drawing.cpp) ----
    void DrawPreview();
    void DrawEmptyState(Graphics& g, bool noSpread);
    // The spread's drawn size at the zoom on a canvas of w × h, its margins
    // and how far it reaches past the canvas (the pan's range).
    struct SpreadFit
    {
        double drawWidth = 0;
        double drawHeight = 0;
        double marginX = 0;
        double marginY = 0;
        double rangeX = 0;
        double rangeY = 0;
    };
    SpreadFit FitSpread(double w, double h) const;
    void DrawSpread(Graphics& g);
    void DrawSpreadPicture(Graphics& g);
    void DrawComments(Graphics& g);
    void DrawTitleBar(Graphics& g);
    static void DrawCommentHideButton(Graphics& g, int x, int y, bool selected, bool hover);
    void HandleEvent_Paint();

    // ---- Zoom and wheel (QMPreviewWindow_Zoom.cpp) ----
    void HandleEvent_ZoomIn();
    void HandleEvent_ZoomOut();
    void HandleEvent_ZoomToFit();
    void UpdateZoomButtons();
    void HandleEvent_MouseWheel(double deltaX, double deltaY, Qt::KeyboardModifiers modifiers);
    bool HandleWheelEvent(QWheelEvent* event);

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

    // ---- Pointer and keys (QMPreviewWindow_Pointer.cpp) ----
    void BindPointerEvents();
    bool HandleKeyPressEvent(QKeyEvent* event);
    bool RefuseWhileTaskRuns(const QString& method, bool warn);
    bool HandleEvent_MouseDown(int32_t x, int32_t y);
    void HandleEvent_MouseDrag(int32_t x, int32_t y);
    void DragPicture(int32_t x, int32_t y);
    void DragNote(const std::shared_ptr<QMNotePreview>& box, int32_t x, int32_t y);
    void HandleEvent_MouseMove(int32_t x, int32_t y);
    void UpdatePointerCursor();
    void HandleEvent_MouseUp(int32_t x, int32_t y);
    void HandleEvent_MouseDoubleClick(int32_t x, int32_t y);
    bool HandleEvent_KeyDown(const QString& key);
    int32_t NoteIDOf(const std::shared_ptr<QMNotePreview>& box) const;
    int32_t SelectedTypeOf(const std::shared_ptr<QMNotePreview>& box) const;

    // ---- Notes and preview objects (QMPreviewWindow_Notes.cpp) ----
    void HandleEvent_SelectPreviewObject();
    void RemoveCurrentNote();
    void HandleEvent_OpenPreviewObject();
    void EditNote(const std::shared_ptr<QMNotePreview>& notePreview, bool isNew);
    void HandleEvent_AddNote(int32_t x, int32_t y);
    void HandleEvent_AddNoteFromToolbar();
    bool HandleContextMenuEvent(QContextMenuEvent* event);
    bool HandleEvent_GenerateContextualMenu(const MenuItemPtr& base, int32_t x, int32_t y);
    bool HandleEvent_ContextualMenu(const MenuItemPtr& item);
    bool SelectMenuObject();

    // ---- Toolbar (QMPreviewWindow_Toolbar.cpp) ----
    void SetupToolbar();
    void BindControlEvents();
    bool HandleLabelMouseDown(QObject* watched);
    void UpdateButtons();
    void ClearButtons();

    // ---- Menus (QMPreviewWindow_Menus.cpp) ----
    void HandleEvent_UpdateMenuBar(const MenuItemPtr& menuBar);

    // The visible part of the spread picture, scaled, with its key.
    struct ScaledPart
    {
        qint64 picture = 0;
        int32_t zoomNumber = -1;
        QSize canvas;
        QRect target;
        QRect visible;
        QImage image;
    };

    double p_Zoom = 0;
    int32_t p_ZoomNumber = 0;
    int32_t p_SpreadIdx = 0;
    QString p_SpreadTitle;
    bool p_IsMasterSpread = false;
    QImage p_PreviewPicture;
    QImage p_PreviewBuffer;
    double p_DrawWidth = 0;
    double p_DrawHeight = 0;
    double p_PreviewOffsetX = 0;
    double p_PreviewOffsetY = 0;
    double p_DragX = 0;
    double p_DragY = 0;
    bool p_CommentHidden = false;
    std::shared_ptr<VizuBounds> p_CommentHideButtonBounds;
    bool p_CommentHideButtonHover = false;
    bool p_CommentHideButtonSelected = false;
    int32_t p_PreviewClickX = 0;
    int32_t p_PreviewClickY = 0;
    std::shared_ptr<QMPreviewObject> p_PreviewObject;
    std::shared_ptr<QMNotePreview> p_OriginalNote;
    double p_OriginalClickX = 0;
    double p_OriginalClickY = 0;
    double p_OriginalDragX = 0;
    double p_OriginalDragY = 0;
    bool p_Drag = false;
    bool p_ModifiedNote = false;
    bool p_Hover = false;
    // A press refused while a task ran: its drag and release do nothing.
    bool m_gestureRefused = false;
    // Pointer moves during a task have warned once.
    bool m_hoverRefused = false;
    ScaledPart m_scaled;
    int64_t m_scaleCount = 0;

    std::map<QLabel*, void (QMPreviewWindow::*)()> m_labelCommands;

    VizuCanvas* m_cnvPreview = nullptr;
    QScrollBar* m_sbrHorizontal = nullptr;
    QScrollBar* m_sbrVertical = nullptr;
    // How far the drawn spread reaches past the canvas, in canvas pixels.
    double m_panRangeX = 0;
    double m_panRangeY = 0;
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
