/*
 * Changes the preview's zoom and pan on commands and wheel movement. The commands meet in ZoomTo,
 * which sets factor and step count together, then tells the host before redrawing. Step 0 is the
 * fitted spread; panning needs a step above it.
 */
#include "ui/QMPreviewCanvas.h"

#include <cmath>

namespace {

constexpr double kZoomStep = 1.5;
// One unit of wheel movement pans this many fit units.
constexpr double kWheelPan = 10;

} // namespace

void QMPreviewCanvas::HandleEvent_ZoomIn()
{
    if (IgnoresEvents() || !CanZoomIn()) return;
    // Two steps in from fit give 1.5 * 1.5 = 2.25 with step count 2.
    ZoomTo(p_Zoom * kZoomStep, p_ZoomNumber + 1);
}

void QMPreviewCanvas::HandleEvent_ZoomOut()
{
    if (IgnoresEvents() || !CanZoomOut()) return;
    ZoomTo(p_Zoom / kZoomStep, p_ZoomNumber - 1);
}

void QMPreviewCanvas::HandleEvent_ZoomToFit()
{
    if (IgnoresEvents() || !CanZoomToFit()) return;
    ZoomTo(1.0, 0);
}

void QMPreviewCanvas::ZoomTo(double zoom, int32_t zoomNumber)
{
    p_Zoom = zoom;
    p_ZoomNumber = zoomNumber;
    m_host.PreviewZoomChanged();
    m_host.RefreshPreview();
}

void QMPreviewCanvas::HandleEvent_MouseWheel(double deltaX, double deltaY, Qt::KeyboardModifiers modifiers)
{
    if (IgnoresEvents() || p_PreviewPicture.isNull()) return;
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
    // Control turns vertical movement into horizontal: a vertical 3 pans 30 units across.
    if (modifiers.testFlag(Qt::ControlModifier)) std::swap(h, v);
    p_DragX += h * kWheelPan;
    p_DragY += v * kWheelPan;
    m_host.RefreshPreview();
}
