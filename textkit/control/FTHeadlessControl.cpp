/*
 * Stands in for a windowed control by keeping its display in an image and logging updates and
 * events in call order. The graphics object draws on that image, is made on first request and is
 * dropped whenever the image is replaced or handed out.
 */
#include "FTHeadlessControl.h"

#include "textkit/graphics/FTGraphics.h"

namespace {

constexpr int32_t kInitialDisplayWidth = 400;
constexpr int32_t kInitialDisplayHeight = 300;

} // namespace

FTHeadlessControl::FTHeadlessControl()
{
    setDisplaySize(kInitialDisplayWidth, kInitialDisplayHeight);
}

FTHeadlessControl::~FTHeadlessControl() = default;

void FTHeadlessControl::setDisplayPosition(int32_t x, int32_t y)
{
    m_x = x;
    m_y = y;
}

void FTHeadlessControl::setDisplaySize(int32_t width, int32_t height)
{
    // The graphics refers to the image, so it must go before the image is replaced. Sizes below 1
    // become 1, which keeps the image valid.
    m_displayGraphics.reset();
    m_display = QImage(qMax(1, width), qMax(1, height), QImage::Format_ARGB32);
    m_display.fill(Qt::white);
}

QImage FTHeadlessControl::displayImage()
{
    m_displayGraphics.reset();
    return m_display;
}

FTGraphics* FTHeadlessControl::getDisplay()
{
    if (!m_displayGraphics) m_displayGraphics = std::make_unique<FTGraphics>(m_display);
    return m_displayGraphics.get();
}

void FTHeadlessControl::update(bool compose, bool draw, int32_t hint)
{
    // A refused call is not logged and leaves updateFlag as it was.
    if (isUpdateInhibited() || !isInitialized()) return;
    updateFlag = false;
    m_updates.push_back({compose, draw, hint});
}

void FTHeadlessControl::ScrollBar::setValue(int32_t value)
{
    m_value = value;
    // Scrolling down is a negative position: value 40 gives y -40, with x unchanged.
    m_owner.setDisplayPosition(m_owner.getXDisplayPosition(), -value);
}

QStringList FTHeadlessControl::raisedEventNames() const
{
    QStringList names;
    for (const RaisedEvent& event : m_events)
        names << event.name;
    return names;
}

void FTHeadlessControl::eventRaised(const QString& name, const QStringList& arguments)
{
    if (m_recordingEvents) m_events.push_back({name, arguments});
}
