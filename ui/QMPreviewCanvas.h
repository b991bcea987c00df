#pragma once

#include "framework/MenuItem.h"
#include "library/ui/VizuCanvas.h"

#include <cstdint>
#include <memory>
#include <QImage>
#include <QRect>
#include <QString>

class Graphics;
class QMActions;
class QMAssignment;
class QMNotePreview;
class QMNotes;
class QMPreviewObject;
class QMSpreads;
class QMStories;
class VizuBounds;

// What the preview's canvas asks of the window it stands in.
class QMPreviewCanvasHost
{
public:
    // Nil before the window's set-up.
    virtual std::shared_ptr<QMAssignment> PreviewAssignment() const = 0;
    // While the window changes itself, input on the canvas does nothing.
    virtual bool PreviewIgnoresEvents() const = 0;
    // The window places its scroll bars for the spread at the zoom, then has
    // the canvas drawn again.
    virtual void RefreshPreview() = 0;
    // The zoom step changed: the toolbar follows.
    virtual void PreviewZoomChanged() = 0;

protected:
    ~QMPreviewCanvasHost() = default;
};

// The preview's canvas: the current spread fitted under a title bar, with
// the stories' outlines, the notes and the assignment's comments over it; six
// zoom steps and the pan; the pointer's hover, presses, note drags and
// resizes, double-clicks and removal keys; where notes are placed and the
// commands on them and on the outlines.
//
// It is drawn ahead into an off-screen picture, which painting only copies.
// Only the visible part of the spread picture is scaled, and that part is
// kept until the picture, the zoom, the canvas size or the pan changes, so a
// redraw for a hover or a notification scales nothing again.
class QMPreviewCanvas : public VizuCanvas
{
    Q_OBJECT

public:
    static constexpr int32_t kMaxZoomNumber = 5;
    static constexpr double kTitleBarHeight = 20;

    QMPreviewCanvas(QMPreviewCanvasHost& host, QWidget* parent);
    ~QMPreviewCanvas() override;

    // ---- What it shows --------------------------------------------------------------------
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
    // How far the drawn spread reached past the canvas at the last drawing, in canvas pixels.
    double panRangeX() const { return m_panRangeX; }
    double panRangeY() const { return m_panRangeY; }
    std::shared_ptr<VizuBounds> commentHideButtonBounds() const { return p_CommentHideButtonBounds; }
    // How many times the visible part of a spread picture was scaled.
    int64_t scaleCount() const { return m_scaleCount; }
    int32_t previewClickX() const { return p_PreviewClickX; }
    int32_t previewClickY() const { return p_PreviewClickY; }
    std::shared_ptr<QMPreviewObject> previewObject() const { return p_PreviewObject; }
    bool isPanning() const { return p_Drag; }
    bool commentHidden() const { return p_CommentHidden; }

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

    // The note or story under the spread point; notes count only while shown.
    std::shared_ptr<QMPreviewObject> GetPreviewObject(double x, double y);
    // At least 70 × 70 and inside the drawn spread; True when the box changed.
    bool SetPreviewObjectBounds(const std::shared_ptr<QMPreviewObject>& obj);

    // ---- Set by the window, the pointer handling, tests and benchmarks ---------------------
    // The current spread of the spreads: its index, title, kind and picture.
    void TakeCurrentSpread(QMSpreads& spreads);
    // The first zoom step, as a new window has it.
    void ResetZoom();
    void SetPan(double x, double y);
    void SetCommentHideButtonState(bool hover, bool selected);
    void SetCommentHidden(bool hidden);
    // Another picture for the current spread, as the spreads would give it.
    void ShowPicture(const QImage& picture);
    // Renders the off-screen picture at the canvas's size.
    void DrawPreview();
    void ClearPreviewBuffer();

    // ---- Zoom and wheel (QMPreviewCanvas_Zoom.cpp) ----
    void HandleEvent_ZoomIn();
    void HandleEvent_ZoomOut();
    void HandleEvent_ZoomToFit();
    // The movements in the window's units (a notch is 1, positive towards the
    // spread's right and bottom).
    void HandleEvent_MouseWheel(double deltaX, double deltaY, Qt::KeyboardModifiers modifiers);

    // ---- Pointer and keys (QMPreviewCanvas_Pointer.cpp) ----
    bool HandleEvent_MouseDown(int32_t x, int32_t y);
    void HandleEvent_MouseDrag(int32_t x, int32_t y);
    void HandleEvent_MouseMove(int32_t x, int32_t y);
    void HandleEvent_MouseUp(int32_t x, int32_t y);
    void HandleEvent_MouseDoubleClick(int32_t x, int32_t y);
    // True when the key was handled.
    bool HandleEvent_KeyDown(const QString& key);

    // ---- Notes and outlines (QMPreviewCanvas_Notes.cpp) ----
    // At the canvas point, or at the default place with (-1, -1).
    void HandleEvent_AddNote(int32_t x, int32_t y);
    bool HandleEvent_GenerateContextualMenu(const MenuItemPtr& base, int32_t x, int32_t y);
    bool HandleEvent_ContextualMenu(const MenuItemPtr& item);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<QMAssignment> Assignment() const { return m_host.PreviewAssignment(); }
    std::shared_ptr<QMActions> Actions() const;
    std::shared_ptr<QMNotes> Notes() const;
    std::shared_ptr<QMSpreads> Spreads() const;
    std::shared_ptr<QMStories> Stories() const;
    bool IgnoresEvents() const { return m_host.PreviewIgnoresEvents(); }

    // ---- Drawing (QMPreviewCanvas_Drawing.cpp) ----
    void DrawEmptyState(Graphics& g, bool noSpread);
    void DrawSpread(Graphics& g);
    void DrawSpreadPicture(Graphics& g);
    void DrawComments(Graphics& g);
    // The title bar's ground in the colour and the frame around the canvas.
    static void DrawTitleFrame(Graphics& g, uint32_t colour);
    void DrawTitleBar(Graphics& g);
    static void DrawCommentHideButton(Graphics& g, int x, int y, bool selected, bool hover);
    void HandleEvent_Paint();

    // ---- Zoom ----
    void ZoomTo(double zoom, int32_t zoomNumber);

    // ---- Pointer ----
    bool RefuseWhileTaskRuns(const QString& method, bool warn);
    void DragPicture(int32_t x, int32_t y);
    void DragNote(const std::shared_ptr<QMNotePreview>& box, int32_t x, int32_t y);
    void UpdatePointerCursor();
    int32_t NoteIDOf(const std::shared_ptr<QMNotePreview>& box) const;
    int32_t SelectedTypeOf(const std::shared_ptr<QMNotePreview>& box) const;

    // ---- Notes ----
    // A note's box is never smaller than this, in drawn pixels.
    static constexpr double kMinimumBox = 70;
    // The delete button's square about the top-left corner of a note's box.
    static bool DeleteButtonContains(const QMPreviewObject& box, double x, double y);
    void HandleEvent_SelectPreviewObject();
    void RemoveCurrentNote();
    void HandleEvent_OpenPreviewObject();
    void EditNote(const std::shared_ptr<QMNotePreview>& notePreview, bool isNew);
    bool SelectMenuObject();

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

    QMPreviewCanvasHost& m_host;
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
    double m_panRangeX = 0;
    double m_panRangeY = 0;
};
