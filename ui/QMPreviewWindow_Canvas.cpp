// The canvas's events, the window's keys, wheel and context menu, and the
// toolbar's and menus' canvas commands: each runs one operation of the canvas.
#include "library/ui/VizuContextualMenu.h"
#include "ui/QMPreviewWindow.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWheelEvent>

namespace {

// Qt's wheel reports an eighth of a degree, 120 to the notch.
constexpr double kAnglePerNotch = 120;
// A touchpad reports pixels; ten of them count as a notch.
constexpr double kPixelsPerNotch = 10;

} // namespace

void QMPreviewWindow::BindPointerEvents()
{
    m_cnvPreview->setMouseTracking(true);
    connect(m_cnvPreview, &VizuCanvas::MouseDown, this, [this](int x, int y) { cnvPreview_MouseDown(x, y); });
    connect(m_cnvPreview, &VizuCanvas::MouseDrag, this, &QMPreviewWindow::cnvPreview_MouseDrag);
    connect(m_cnvPreview, &VizuCanvas::MouseMove, this, &QMPreviewWindow::cnvPreview_MouseMove);
    connect(m_cnvPreview, &VizuCanvas::MouseUp, this, &QMPreviewWindow::cnvPreview_MouseUp);
    connect(m_cnvPreview, &VizuCanvas::DoubleClick, this, &QMPreviewWindow::cnvPreview_DoubleClick);
}

bool QMPreviewWindow::cnvPreview_MouseDown(int x, int y)
{
    return m_cnvPreview->HandleEvent_MouseDown(x, y);
}

void QMPreviewWindow::cnvPreview_MouseDrag(int x, int y)
{
    m_cnvPreview->HandleEvent_MouseDrag(x, y);
}

void QMPreviewWindow::cnvPreview_MouseMove(int x, int y)
{
    m_cnvPreview->HandleEvent_MouseMove(x, y);
}

void QMPreviewWindow::cnvPreview_MouseUp(int x, int y)
{
    m_cnvPreview->HandleEvent_MouseUp(x, y);
}

void QMPreviewWindow::cnvPreview_DoubleClick(int x, int y)
{
    m_cnvPreview->HandleEvent_MouseDoubleClick(x, y);
}

bool QMPreviewWindow::cnvPreview_ConstructContextualMenu(const MenuItemPtr& base, int32_t x, int32_t y)
{
    return m_cnvPreview->HandleEvent_GenerateContextualMenu(base, x, y);
}

bool QMPreviewWindow::cnvPreview_ContextualMenuAction(const MenuItemPtr& hitItem)
{
    return m_cnvPreview->HandleEvent_ContextualMenu(hitItem);
}

bool QMPreviewWindow::Event_KeyDown(const QString& key)
{
    return m_cnvPreview->HandleEvent_KeyDown(key);
}

bool QMPreviewWindow::Event_MouseWheel(double deltaX, double deltaY, Qt::KeyboardModifiers modifiers)
{
    m_cnvPreview->HandleEvent_MouseWheel(deltaX, deltaY, modifiers);
    return false;
}

bool QMPreviewWindow::HandleKeyPressEvent(QKeyEvent* event)
{
    QString key = event->text();
    // Keys that give no text still name the two removal keys.
    if (key.isEmpty() && event->key() == Qt::Key_Backspace) key = QString(QChar(8));
    if (key.isEmpty() && event->key() == Qt::Key_Delete) key = QString(QChar(127));
    return Event_KeyDown(key);
}

bool QMPreviewWindow::HandleWheelEvent(QWheelEvent* event)
{
    // Qt's deltas point the other way: a positive angle scrolls towards the top.
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    double deltaX = 0;
    double deltaY = 0;
    if (!pixels.isNull()) {
        deltaX = -pixels.x() / kPixelsPerNotch;
        deltaY = -pixels.y() / kPixelsPerNotch;
    } else {
        deltaX = -angle.x() / kAnglePerNotch;
        deltaY = -angle.y() / kAnglePerNotch;
    }
    // Not reported as handled, as the window's wheel event never is.
    return Event_MouseWheel(deltaX, deltaY, event->modifiers());
}

bool QMPreviewWindow::HandleContextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    const QPoint at = event->pos();
    const MenuItemPtr base = MenuItem::New(QString());
    if (!cnvPreview_ConstructContextualMenu(base, at.x(), at.y())) return true;
    VizuContextualMenu menu(base, this);
    if (const MenuItemPtr chosen = menu.Exec(m_cnvPreview->mapToGlobal(at)))
        cnvPreview_ContextualMenuAction(chosen);
    return true;
}

void QMPreviewWindow::HandleEvent_ZoomIn()
{
    m_cnvPreview->HandleEvent_ZoomIn();
}

void QMPreviewWindow::HandleEvent_ZoomOut()
{
    m_cnvPreview->HandleEvent_ZoomOut();
}

void QMPreviewWindow::HandleEvent_ZoomToFit()
{
    m_cnvPreview->HandleEvent_ZoomToFit();
}

void QMPreviewWindow::HandleEvent_AddNoteFromToolbar()
{
    // No click position.
    m_cnvPreview->HandleEvent_AddNote(-1, -1);
}
