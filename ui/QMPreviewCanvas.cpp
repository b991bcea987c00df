/*
 * Answers the drawing, pointer and notes code with the parts of the assignment, and holds the
 * plain setters of the canvas's state. The assignment is asked of the host on each call and may be
 * nil, so each accessor passes nil on. The setters only store: a change shows once DrawPreview has
 * rendered again, and painting just copies that result.
 */
#include "ui/QMPreviewCanvas.h"

#include "model/assignment/QMAssignment.h"
#include "model/spreads/QMSpreads.h"

QMPreviewCanvas::QMPreviewCanvas(QMPreviewCanvasHost& host, QWidget* parent)
    : VizuCanvas(parent), m_host(host)
{
    setFocusPolicy(Qt::NoFocus);
    // Painting copies the whole buffer: nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QMPreviewCanvas::~QMPreviewCanvas() = default;

std::shared_ptr<QMActions> QMPreviewCanvas::Actions() const
{
    const auto assignment = Assignment();
    return assignment ? assignment->cp_Actions() : nullptr;
}

std::shared_ptr<QMNotes> QMPreviewCanvas::Notes() const
{
    const auto assignment = Assignment();
    return assignment ? assignment->cp_Notes() : nullptr;
}

std::shared_ptr<QMSpreads> QMPreviewCanvas::Spreads() const
{
    const auto assignment = Assignment();
    return assignment ? assignment->cp_Spreads() : nullptr;
}

std::shared_ptr<QMStories> QMPreviewCanvas::Stories() const
{
    const auto assignment = Assignment();
    return assignment ? assignment->cp_Stories() : nullptr;
}

void QMPreviewCanvas::TakeCurrentSpread(QMSpreads& spreads)
{
    p_SpreadIdx = spreads.GetCurrentIdx();
    p_SpreadTitle = spreads.GetCurrentSpreadTitle();
    p_IsMasterSpread = spreads.IsCurrentMaster();
    const QImage picture = spreads.GetCurrentSpreadPicture();
    // An equal key means the same pixels, and the scaled part is kept under this key.
    if (picture.cacheKey() != p_PreviewPicture.cacheKey()) p_PreviewPicture = picture;
}

void QMPreviewCanvas::ResetZoom()
{
    p_Zoom = 1.0;
    p_ZoomNumber = 0;
}

void QMPreviewCanvas::SetPan(double x, double y)
{
    // Pan is held in unzoomed pixels: 200 at zoom 1.5 moves the spread by 300. DrawSpread limits
    // it.
    p_DragX = x;
    p_DragY = y;
}

void QMPreviewCanvas::SetCommentHideButtonState(bool hover, bool selected)
{
    p_CommentHideButtonHover = hover;
    p_CommentHideButtonSelected = selected;
}

void QMPreviewCanvas::SetCommentHidden(bool hidden)
{
    p_CommentHidden = hidden;
}

void QMPreviewCanvas::ShowPicture(const QImage& picture)
{
    p_PreviewPicture = picture;
    m_host.RefreshPreview();
}

void QMPreviewCanvas::ClearPreviewBuffer()
{
    // Until the next DrawPreview, painting then draws nothing.
    p_PreviewBuffer = QImage();
}

void QMPreviewCanvas::paintEvent(QPaintEvent*)
{
    HandleEvent_Paint();
}
