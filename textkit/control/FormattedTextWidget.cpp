// The control's life: construction, the set-up before the first show, the
// tear-down, and painting the display picture onto the screen.

#include "FormattedTextWidget.h"

#include "framework/Picture.h"
#include "textkit/base/FTException.h"
#include "textkit/control/FTInsertionPointTimer.h"
#include "textkit/control/FTScrollbar.h"
#include "textkit/control/FTUpdateTimer.h"
#include "textkit/document/FTDocument.h"
#include "textkit/graphics/FTGraphics.h"
#include "textkit/undo/FTCUndoManager.h"

#include <QPalette>

FormattedTextWidget::FormattedTextWidget(QWidget* parent) : QWidget(parent)
{
    // The display picture covers what the control paints; nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Moves without a button set the pointer and the hovered marker.
    setMouseTracking(true);
    // Accented, composed and non-Latin text arrives through input methods.
    setAttribute(Qt::WA_InputMethodEnabled);
}

FormattedTextWidget::~FormattedTextWidget()
{
    // Before the kit's links to the control are cut (the base's destructor).
    closeControl();
}

FTGraphics* FormattedTextWidget::getDisplay()
{
    if (m_display.isNull()) return nullptr;
    if (!m_displayGraphics) m_displayGraphics = std::make_unique<FTGraphics>(m_display);
    return m_displayGraphics.get();
}

void FormattedTextWidget::releaseDisplayGraphics()
{
    m_displayGraphics.reset();
}

// ---- Opening -----------------------------------------------------------------------------

void FormattedTextWidget::open()
{
    if (m_opened) return;
    m_opened = true;
    Event_Open();
}

void FormattedTextWidget::showEvent(QShowEvent* event)
{
    open();
    QWidget::showEvent(event);
}

void FormattedTextWidget::Event_Open()
{
    FTUtilities::initialize();
    UpdatesHeld held(*this);
    tripleClickTime = 2 * FTUtilities::getDoubleClickTime();
    // Scroll-bar changes of the set-up move nothing, whatever happens in it.
    m_inhibitScroll = true;
    struct ScrollRelease
    {
        bool& flag;
        ~ScrollRelease() { flag = false; }
    } scrollRelease{m_inhibitScroll};
    adjustDisplayPicture();

    eventRaised(QStringLiteral("NewDocument"), {});
    FTDocumentPtr document = hostEvents().NewDocument ? hostEvents().NewDocument() : nullptr;
    if (!document) document = FTDocument::create(this, BackgroundColor);
    setDoc(document);
    m_gesture.anchorLeft = document->newInsertionOffset(0, 0);
    m_gesture.anchorRight = document->newInsertionOffset(0, 0);
    m_gesture.anchorOffset = document->newInsertionOffset(0, 0);
    m_gesture.lastEndPosition = document->newInsertionOffset(0, 0);
    makeUndoManager();
    openScrollbars();
    checkDisplayMode();
    adjustScrollbars();
    adjustScrollbarParameters();
    setUpAcceptDrops();
    document->deleteAll();
    m_inhibitScroll = false;
    document->addDefaultTabStops(1, DefaultTabStop());
    held.restore();

    m_insertionPointTimer = std::make_shared<FTInsertionPointTimer>(*this);
    m_updateTimer = std::make_shared<FTUpdateTimer>(*this);
    blinkCaret(false);
    getUndoManager()->clear();
    getUndoManager()->startNewInsertion();
    setInitialized(true);
    document->markAllParagraphsDirty();
    document->compose(0);
    document->resetInsertionCaret();
    raiseOpen();
    resize();
}

void FormattedTextWidget::raiseOpen()
{
    eventRaised(QStringLiteral("Open"), {});
    if (hostEvents().Open) hostEvents().Open();
}

// ---- Closing -----------------------------------------------------------------------------

void FormattedTextWidget::closeControl()
{
    Event_Close();
}

void FormattedTextWidget::Event_Close()
{
    const FTDocumentPtr document = getDoc();
    if (!document) return;
    // No tick may reach the control once its document is gone.
    if (m_insertionPointTimer) m_insertionPointTimer->kill();
    if (m_updateTimer) m_updateTimer->kill();
    document->releaseThreads();
    eventRaised(QStringLiteral("Close"), {});
    if (hostEvents().Close) hostEvents().Close();
    document->dispose();
    releaseUndoManager();

    releaseDisplayGraphics();
    m_display = QImage();
    setDoc(nullptr);
    m_insertionPointTimer.reset();
    setStyleBinding(nullptr);
    m_updateTimer.reset();
    // No position or picture of the closed document stays behind.
    m_gesture = {};
    // The bars close with their control.
    for (FTScrollbar* bar : {m_hScrollbar.data(), m_vScrollbar.data()})
        if (bar) bar->Event_Close();
    setVisibleCursorState(true);
}

// ---- Painting ----------------------------------------------------------------------------

void FormattedTextWidget::paintEvent(QPaintEvent*)
{
    // The display picture is complete before it is copied.
    releaseDisplayGraphics();
    FTGraphics g(*this);
    Event_Paint(g);
}

void FormattedTextWidget::Event_Paint(FTGraphics& g)
{
    // What the display does not cover (the border row and column, the strip
    // of a hidden bar, the control before it opens) shows the window's ground.
    const int32_t right = m_display.isNull() ? 0 : 1 + m_display.width();
    const int32_t bottom = m_display.isNull() ? 0 : 1 + m_display.height();
    g.SetForeColor(palette().color(QPalette::Window).rgb() & 0xFFFFFF);
    g.FillRect(0, 0, width(), 1);
    g.FillRect(0, 0, 1, height());
    g.FillRect(right, 0, width() - right, height());
    g.FillRect(0, bottom, width(), height() - bottom);
    if (!m_display.isNull()) g.DrawPicture(Picture(m_display), kDisplayOrigin.x(), kDisplayOrigin.y());
    drawCorner(g);
    drawBorder(g);
    eventRaised(QStringLiteral("Paint"), {});
    if (hostEvents().Paint) hostEvents().Paint(g);
}

void FormattedTextWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    resize();
}
