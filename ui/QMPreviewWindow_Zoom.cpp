#include "library/ui/VizuButton.h"
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"
#include "ui/QMPreviewWindow.h"

#include <cmath>
#include <QLabel>
#include <QWheelEvent>

namespace {

constexpr double kZoomStep = 1.5;
// One unit of wheel movement pans this many fit units.
constexpr double kWheelPan = 10;
// Qt's wheel reports an eighth of a degree, 120 to the notch.
constexpr double kAnglePerNotch = 120;
// A touchpad reports pixels; ten of them count as a notch.
constexpr double kPixelsPerNotch = 10;

} // namespace

void QMPreviewWindow::HandleEvent_ZoomIn()
{
    if (p_IgnoreEvents || !CanZoomIn()) return;
    p_Zoom *= kZoomStep;
    ++p_ZoomNumber;
    UpdateZoomButtons();
    RefreshPreview();
}

void QMPreviewWindow::HandleEvent_ZoomOut()
{
    if (p_IgnoreEvents || !CanZoomOut()) return;
    p_Zoom /= kZoomStep;
    --p_ZoomNumber;
    UpdateZoomButtons();
    RefreshPreview();
}

void QMPreviewWindow::HandleEvent_ZoomToFit()
{
    if (p_IgnoreEvents || !CanZoomToFit()) return;
    p_Zoom = 1.0;
    p_ZoomNumber = 0;
    UpdateZoomButtons();
    RefreshPreview();
}

void QMPreviewWindow::UpdateZoomButtons()
{
    using VizuGUIConstUtil_UI::SetControlEnabled;
    SetControlEnabled(m_bbnZoomIn, CanZoomIn());
    SetControlEnabled(m_labZoomIn, CanZoomIn());
    SetControlEnabled(m_bbnZoomOut, CanZoomOut());
    SetControlEnabled(m_labZoomOut, CanZoomOut());
    SetControlEnabled(m_bbnZoomToFit, CanZoomToFit());
    SetControlEnabled(m_labZoomToFit, CanZoomToFit());
}

bool QMPreviewWindow::Event_MouseWheel(double deltaX, double deltaY, Qt::KeyboardModifiers modifiers)
{
    HandleEvent_MouseWheel(deltaX, deltaY, modifiers);
    return false;
}

void QMPreviewWindow::HandleEvent_MouseWheel(double deltaX, double deltaY, Qt::KeyboardModifiers modifiers)
{
    if (p_IgnoreEvents || p_PreviewPicture.isNull()) return;
    // Fractions of a notch are kept: a movement below one is no movement.
    if (std::abs(deltaX) < 1 && std::abs(deltaY) < 1) return;
    if (modifiers.testFlag(Qt::AltModifier)) {
        if (deltaX + deltaY < 0)
            HandleEvent_ZoomIn();
        else
            HandleEvent_ZoomOut();
        return;
    }
    if (p_ZoomNumber <= 0) return;
    double h = deltaX;
    double v = deltaY;
    if (modifiers.testFlag(Qt::ControlModifier)) std::swap(h, v);
    p_DragX += h * kWheelPan;
    p_DragY += v * kWheelPan;
    RefreshPreview();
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
