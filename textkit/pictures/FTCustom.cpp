/*
 * Forwards pointer, key, focus, resize, drop and save calls to the overridable events of an inline
 * picture, and keeps its image painted. Opening raises the open event and then, where wanted,
 * paints the original through callPaint, which whitens the surface before the subclass draws.
 * Pointer calls first turn control points into item points, using the position where the item was
 * last drawn. The idle timer exists from a gained focus that asks for a period until the focus is
 * lost, and its ticks come back through callIdle.
 */
#include "FTCustom.h"

#include "framework/Variant.h"
#include "textkit/base/FormattedText.h"
#include "textkit/base/FTException.h"
#include "textkit/graphics/FTGraphics.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

constexpr FTColor kWhite = 0xFFFFFF;

} // namespace

// ---- FTCustomTimer ---------------------------------------------------------------------

FTCustomTimer::FTCustomTimer(FTCustom& custom) : obj(custom), timer(new QTimer)
{
    timer->setSingleShot(false);
    QObject::connect(timer, &QTimer::timeout, [this] { Event_Action(); });
}

FTCustomTimer::~FTCustomTimer()
{
    // A tick can lead to callLostFocus and so to this destructor while the timer is still
    // emitting, so the QTimer is stopped and disconnected at once but freed later by the event
    // loop. With no application there is no loop to do that, and it is deleted directly.
    timer->stop();
    timer->disconnect();
    if (QCoreApplication::instance() != nullptr)
        timer->deleteLater();
    else
        delete timer;
}

void FTCustomTimer::setMode(int32_t mode)
{
    if (mode == kModeOff)
        timer->stop();
    else
        timer->start();
}

int32_t FTCustomTimer::getMode() const
{
    return timer->isActive() ? kModeMultiple : kModeOff;
}

void FTCustomTimer::setPeriod(int32_t period)
{
    timer->setInterval(period);
}

int32_t FTCustomTimer::getPeriod() const
{
    return timer->interval();
}

void FTCustomTimer::Event_Action()
{
    obj.callIdle();
}

// ---- FTCustom --------------------------------------------------------------------------

FTCustom::FTCustom(FormattedText* control, int32_t width, int32_t height, bool newID, bool paintNow)
    : FTPicture(control, createNewPicture(width, height), newID, false), paintOnOpen(paintNow)
{
}

FTCustom::FTCustom(FormattedText* control, const XmlNode& element, bool newID)
    : FTPicture(control, element, newID)
{
}

FTCustom::~FTCustom() = default;

void FTCustom::open()
{
    Event_Open();
    if (paintOnOpen) paintOriginal();
}

bool FTCustom::openXML(const XmlNode& element)
{
    // The subclass sees the element before the picture is read; when the read is refused, neither
    // Event_Open nor a paint follows.
    Event_OpenXML(element);
    if (!readPictureXML(element)) return false;
    Event_Open();
    paintOriginal();
    return true;
}

void FTCustom::paintOriginal()
{
    FTGraphics g(paintedOriginal());
    callPaint(g, false, 1.0);
}

void FTCustom::callPaint(FTGraphics& g, bool printing, double scale)
{
    g.SetForeColor(kWhite);
    g.FillRect(0, 0, g.Width(), g.Height());
    Event_Paint(g, printing, scale);
}

bool FTCustom::Event_PicturePaintForeground(FTGraphics& g, int32_t, int32_t, int32_t, int32_t, double, double,
                                            bool printing, double scale)
{
    callPaint(g, printing, scale);
    return true;
}

void FTCustom::resetSize()
{
    FTPicture::resetSize();
    paintOriginal();
}

void FTCustom::updateContents()
{
    paintOriginal();
    requireControl().update(true, true, 0);
}

void FTCustom::callResize()
{
    FTGraphics g(paintedPicture());
    Event_Resize(g);
}

void FTCustom::callResized()
{
    FTGraphics g(paintedPicture());
    Event_Resized(g);
}

bool FTCustom::callSaveRTF(RTFWriter& writer)
{
    return Event_SaveRTF(writer);
}

XmlNode FTCustom::callSaveXML(XmlDocument& document)
{
    return Event_SaveXML(document);
}

// ---- Pointer, keys and focus -------------------------------------------------------------

void FTCustom::relativeToLastDrawn(int32_t& x, int32_t& y) const
{
    int32_t page = 0;
    int32_t drawnX = 0;
    int32_t drawnY = 0;
    getLastDrawnCoordinates(page, drawnX, drawnY);
    x -= drawnX;
    // The last drawn y counts as the item's bottom edge: drawn at 200 with height 50, a point at
    // 160 becomes 10 from the top.
    y = getPictureHeight() + (y - drawnY);
}

void FTCustom::convertToLocalCoordinates(int32_t& x, int32_t& y) const
{
    const FormattedText& control = requireControl();
    const double scale = control.getScale();
    int32_t page = 0;
    int32_t drawnX = 0;
    int32_t drawnY = 0;
    getLastDrawnCoordinates(page, drawnX, drawnY);
    control.convertControlToPageCoordinates(x, y, page, x, y);
    // Outside page view the drawn position is converted to page coordinates too, so both points
    // share one system; below scale 1.0 it is multiplied by the scale first, so at 0.5 a drawn x
    // of 200 goes in as 100.
    if (!control.isPageViewMode()) {
        if (scale < 1.0)
            control.convertDisplayToPageCoordinates(Variant::DoubleToInt32(drawnX * scale),
                                                    Variant::DoubleToInt32(drawnY * scale), page, drawnX,
                                                    drawnY);
        else
            control.convertDisplayToPageCoordinates(drawnX, drawnY, page, drawnX, drawnY);
    }
    x -= drawnX;
    y = (y - drawnY) + getPictureHeight();
}

bool FTCustom::isPointOnSamePage(int32_t x, int32_t y) const
{
    const FormattedText& control = requireControl();
    if (!control.isPageViewMode()) return true;
    int32_t page = 0;
    int32_t pageX = 0;
    int32_t pageY = 0;
    control.convertControlToPageCoordinates(x, y, page, pageX, pageY);
    int32_t drawnPage = 0;
    int32_t drawnX = 0;
    int32_t drawnY = 0;
    getLastDrawnCoordinates(drawnPage, drawnX, drawnY);
    return page == drawnPage;
}

void FTCustom::callMouseDown(int32_t x, int32_t y)
{
    relativeToLastDrawn(x, y);
    Event_MouseDown(x, y);
}

void FTCustom::callMouseUp(int32_t x, int32_t y)
{
    relativeToLastDrawn(x, y);
    Event_MouseUp(x, y);
}

void FTCustom::callMouseMovement(int32_t x, int32_t y)
{
    // A point on another page also leaves mouseInside as it was, so no exit is raised for it.
    if (!isPointOnSamePage(x, y)) return;
    convertToLocalCoordinates(x, y);
    const bool inside = isPointWithin(x, y);
    if (inside && !mouseInside) {
        mouseInside = true;
        Event_MouseEnter();
    } else if (!inside && mouseInside) {
        mouseInside = false;
        Event_MouseExit();
    }
    Event_MouseMove(x, y);
}

bool FTCustom::callMouseDrag(int32_t x, int32_t y)
{
    // The coordinates go in by value, so they are still the control's when relativeToLastDrawn
    // converts them.
    callMouseMovement(x, y);
    relativeToLastDrawn(x, y);
    return Event_MouseDrag(x, y);
}

bool FTCustom::callMouseWheel(int32_t x, int32_t y, int32_t deltaX, int32_t deltaY)
{
    relativeToLastDrawn(x, y);
    return Event_MouseWheel(x, y, deltaX, deltaY);
}

bool FTCustom::callKeyDown(const QString& key)
{
    return Event_KeyDown(key);
}

void FTCustom::callGotFocus()
{
    // Zero or less starts no timer. Otherwise the period is set before the mode, so the first tick
    // already waits for it.
    const int32_t period = Event_GotFocus();
    if (period <= 0) return;
    idleTimer = std::make_unique<FTCustomTimer>(*this);
    idleTimer->setPeriod(period);
    idleTimer->setMode(FTCustomTimer::kModeMultiple);
}

void FTCustom::callIdle()
{
    // Zero or less leaves the timer ticking at its present period; it does not stop it.
    const int32_t period = Event_Idle();
    if (period > 0) FTRequire(idleTimer, QStringLiteral("The idle timer")).setPeriod(period);
}

void FTCustom::callLostFocus()
{
    // The timer is gone and mouseInside cleared before Event_LostFocus runs, and no
    // Event_MouseExit is raised.
    if (idleTimer) {
        idleTimer->setMode(FTCustomTimer::kModeOff);
        idleTimer.reset();
    }
    mouseInside = false;
    Event_LostFocus();
}

void FTCustom::callDropObject(const QMimeData* object, int32_t action)
{
    Event_DropObject(object, action);
}
