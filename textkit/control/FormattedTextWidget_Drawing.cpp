// Updates and drawing: the display picture refreshed from the document, the
// lock's veil and padlock, the border and the corner between the bars.

#include "FormattedTextWidget.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuModule_Graphics.h"
#include "library/ui/VizuResourcePictures.h"
#include "textkit/control/FTScrollbar.h"
#include "textkit/document/FTDocument.h"
#include "textkit/graphics/FTGraphics.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/paragraph/FTParagraph.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>
#include <functional>
#include <QGuiApplication>
#include <QInputMethod>

namespace {

// Ground of the views without pages and fill of the corner between the bars; page view paints its
// ground in BackgroundColor instead.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kVeilColour = 0xF7F7F7;
constexpr int32_t kVeilOpacity = 80;
constexpr uint32_t kPadlockColour = 0xC0C0C0;
constexpr int32_t kPadlockOpacity = 60;

} // namespace

// ---- Updates -----------------------------------------------------------------------------

void FormattedTextWidget::update()
{
    // Nothing is drawn here: the flags wait for updateDraw(), and m_fullDrawWanted makes that draw
    // the whole display. While updates are inhibited the request is dropped, not queued.
    if (isUpdateInhibited()) return;
    updateFlag = true;
    m_fullDrawWanted = true;
}

// Unlike update(), this leaves m_fullDrawWanted as it is, so updateDraw() may get by with
// drawChanged() and repaint only the paragraphs that differ.
void FormattedTextWidget::requestRedraw()
{
    if (!isUpdateInhibited()) updateFlag = true;
}

// Works at once instead of waiting for updateDraw(), and a redraw asked for here is a full one,
// since changedOnly is false.
void FormattedTextWidget::update(bool compose, bool redraw, int32_t hint)
{
    refresh(compose, redraw, hint, false);
}

// Every update that composes or draws at once comes through here. Errors from layout or drawing
// are logged and go no further, so callers get no sign of a failure.
void FormattedTextWidget::refresh(bool compose, bool redraw, int32_t hint, bool changedOnly)
{
    const FTDocumentPtr document = getDoc();
    if (isUpdateInhibited() || !isInitialized() || !document) return;
    try {
        // Cleared before the work, so that a request raised while composing or drawing stays set
        // for the next updateDraw().
        updateFlag = false;
        if (compose)
            composeLayout(*document, hint);
        else
            noteParagraphCount(*document);
        // drawChanged() tells Qt which rectangles to repaint, or the whole widget if it falls back
        // to draw(); the general QWidget::update() below would undo that saving.
        if (redraw && changedOnly) {
            drawChanged();
            return;
        }
        if (redraw) draw();
        QWidget::update();
    } catch (const std::exception& e) {
        VizuModule_Log::Print(e, QStringLiteral("FormattedText.update"));
    }
}

// m_lastParagraphCount holds the count less one: with 5 paragraphs it is 4, and adding a sixth
// gives 6 != 4 + 1, so layout is pending even if no paragraph is marked dirty.
bool FormattedTextWidget::layoutPending(const FTDocument& document) const
{
    return document.hasDirtyParagraphs() || document.areAllPagesDirty() ||
           document.getParagraphCount() != m_lastParagraphCount + 1;
}

// A changed paragraph count marks every page dirty, then the new count less one is stored, so a
// second call without an edit does nothing.
void FormattedTextWidget::noteParagraphCount(FTDocument& document)
{
    if (document.getParagraphCount() == m_lastParagraphCount + 1) return;
    document.markAllPagesDirty();
    m_lastParagraphCount = document.getParagraphCount() - 1;
}

// The paragraph count is checked first, so that pages it marks dirty are seen by the compose()
// that follows. The scrollbars come last because they depend on the finished layout.
void FormattedTextWidget::composeLayout(FTDocument& document, int32_t hint)
{
    noteParagraphCount(document);
    document.compose(hint);
    // An edit placed the caret before its lines were broken again; the
    // moving end of a selection keeps the column it was given.
    if (!document.isSelected(false)) document.getInsertionPoint()->calculateCaretOffset();
    adjustScrollbarParameters();
}

// Carries out what update() and requestRedraw() only flagged. The pending refresh runs before
// scrollToCaret(), so the scroll works from the new layout; a wanted scroll is done even when no
// redraw was flagged.
void FormattedTextWidget::updateDraw()
{
    const FTDocumentPtr document = getDoc();
    if (isUpdateInhibited() || !document) return;
    if (updateFlag) refresh(document->hasDirtyParagraphs(), true, 0, !m_fullDrawWanted);
    if (m_scrollToCaretFlag) {
        scrollToCaret();
        m_scrollToCaretFlag = false;
        // The input method's candidate window follows the caret.
        if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
    }
}

void FormattedTextWidget::updateFull()
{
    const FTDocumentPtr document = getDoc();
    if (isUpdateInhibited() || !document) return;
    // Counts as a move so that page view repaints the ground around the pages too, which
    // drawBackground() otherwise skips.
    m_hasMoved = true;
    document->markAllParagraphsDirty();
    update(true, true, 0);
}

void FormattedTextWidget::updatePages(bool compose, bool redraw, int32_t hint)
{
    if (const FTDocumentPtr document = getDoc()) document->markAllPagesDirty();
    update(compose, redraw, hint);
}

// As updateFull(), but only the paragraphs in view, widened by the given pages before and after,
// are marked for composing again.
void FormattedTextWidget::updatePartial(int32_t pagesBefore, int32_t pagesAfter)
{
    m_hasMoved = true;
    if (const FTDocumentPtr document = getDoc())
        document->markAllVisibleParagraphsDirty(pagesBefore, pagesAfter);
    update(true, true, 0);
}

void FormattedTextWidget::Refresh(bool)
{
    update(true, true, 0);
}

// ---- Drawing -----------------------------------------------------------------------------

void FormattedTextWidget::draw()
{
    // Draws the whole display in layers: ground, document, the host's drawing, then the lock on
    // top. It changes only the display picture; callers follow it with QWidget::update() to bring
    // it to the screen.
    const FTDocumentPtr document = getDoc();
    if (isUpdateInhibited() || !document || m_display.isNull()) return;
    // What the last edit left dirty is laid out before anything is drawn.
    if (layoutPending(*document)) composeLayout(*document, 0);
    // Must be settled before drawBackground(), which in page view paints the ground only when
    // m_hasMoved is set. The flag is cleared again once all layers are drawn.
    if (m_lastYDisplayPosition != m_yDisplayPosition || m_lastXDisplayPosition != m_xDisplayPosition ||
        m_groundChanged)
        m_hasMoved = true;
    drawBackground();
    document->draw(m_xDisplayPosition, m_yDisplayPosition, getDisplayHeight());
    if (hostEvents().PostDisplayDraw) {
        eventRaised(QStringLiteral("PostDisplayDraw"), {});
        hostEvents().PostDisplayDraw(*getDisplay());
    }
    m_lastYDisplayPosition = m_yDisplayPosition;
    m_lastXDisplayPosition = m_xDisplayPosition;
    drawLock();
    m_hasMoved = false;
    releaseDisplayGraphics();
    keepDrawnState(*document);
}

// Repaints only the paragraphs that differ from the last drawing, and falls back to draw() when
// the kept picture can't be built upon. The scroll position needs no storing here, because
// changedParagraphs() has already required it to be unchanged.
void FormattedTextWidget::drawChanged()
{
    const FTDocumentPtr document = getDoc();
    if (isUpdateInhibited() || !document || m_display.isNull()) return;
    // Layout comes before changedParagraphs(), which must see the damage that composing records.
    if (layoutPending(*document)) composeLayout(*document, 0);
    const std::optional<std::vector<int32_t>> changed = changedParagraphs(*document);
    if (!changed) {
        draw();
        QWidget::update();
        return;
    }
    // Should the drawing fail half way, the next one draws everything.
    m_fullDrawWanted = true;
    // INT32_MAX stands for no rows uncovered at the bottom.
    int32_t exposedTop = INT32_MAX;
    // When one paragraph changed height, the rows below it are moved instead of drawn again. With
    // its top at row 100 and its height going from 40 to 20, the rows from 140 move up by 20; in a
    // display 500 high, rows 480 to 499 are then uncovered and drawn.
    if (const auto& moved = document->getRedrawDamage().moved) {
        const std::optional<int32_t> top =
            document->drawnRowTop(m_yDisplayPosition, moved->paragraph, m_display.height());
        if (!top) {
            draw();
            QWidget::update();
            return;
        }
        releaseDisplayGraphics();
        exposedTop = shiftDisplayRows(*top + moved->heightBefore, moved->heightAfter - moved->heightBefore);
    }
    const std::vector<QRect> drawn = document->drawParagraphs(m_xDisplayPosition, m_yDisplayPosition,
                                                              getDisplayHeight(), *changed, exposedTop);
    releaseDisplayGraphics();
    keepDrawnState(*document);
    // The display lies inside the one-pixel border.
    for (const QRect& rect : drawn)
        QWidget::update(rect.translated(kDisplayOrigin));
}

// Tells whether the pixels on display can be shifted by this much and reused. The scroll position
// must already be the new one: the last drawn position has to equal the current one less byX and
// byY. A shift as large as the display leaves nothing to reuse.
bool FormattedTextWidget::displayMovesAsDrawn(const FTDocument& document, int32_t byX, int32_t byY) const
{
    // Pages marked for building again wait for page view (which never moves
    // the display as drawn); the one page of the other views follows the
    // paragraphs as they are composed.
    const bool pending =
        document.hasDirtyParagraphs() || document.getParagraphCount() != m_lastParagraphCount + 1;
    if (isUpdateInhibited() || !isInitialized() || m_display.isNull()) return false;
    // Page view draws the ground and the pages' shade with every move.
    if (isPageViewMode() || updateFlag || std::abs(byX) >= m_display.width() ||
        std::abs(byY) >= m_display.height())
        return false;
    if (!drawingKept(document) || m_lastXDisplayPosition != m_xDisplayPosition - byX ||
        m_lastYDisplayPosition != m_yDisplayPosition - byY)
        return false;
    // Only a display that shows the document as it stands moves as it is.
    const FTDocument::RedrawDamage& damage = document.getRedrawDamage();
    // The caret must still be in the paragraph it was drawn in, as drawing only the uncovered
    // strip would repaint neither the old nor the new caret paragraph.
    const FTParagraphPtr paragraph = document.getInsertionPoint()->getCurrentParagraph();
    return damage.paragraphs.empty() && !damage.moved && damage.pagesFrom == INT32_MAX && !pending &&
           paragraph && paragraph->getAbsoluteIndex() == m_drawnCaretParagraph;
}

// Call after the horizontal position has changed by this amount. False means nothing was touched
// and the caller still has to draw; true is also returned when drawing failed, since
// moveDrawnDisplay() then asks for a full redraw itself.
bool FormattedTextWidget::scrollDrawnColumns(int32_t by)
{
    const FTDocumentPtr document = getDoc();
    if (by == 0 || !document || !displayMovesAsDrawn(*document, by, 0)) return false;
    const int32_t width = m_display.width();
    if (!document->drawnColumnsMoveWhole(m_yDisplayPosition, m_display.height(), by)) return false;
    moveDrawnDisplay(*document, [&] {
        shiftDisplayColumns(by);
        // The strip uncovered by the shift: in a display 800 wide, a shift of -30 leaves columns
        // 770 to 800 to draw, a shift of 30 columns 0 to 30.
        document->drawColumns(m_yDisplayPosition, by > 0 ? 0 : width + by, by > 0 ? by : width);
    });
    return true;
}

// Frame shared by the column and row scrolls. The last drawn position and state are taken over
// only after the callback has succeeded; on an error the whole display is drawn again without
// composing.
void FormattedTextWidget::moveDrawnDisplay(FTDocument& document, const std::function<void()>& moveAndDraw)
{
    try {
        // Should the drawing fail half way, the next one draws everything.
        m_fullDrawWanted = true;
        // The display's graphics is let go first, because the callback moves pixels directly in
        // the image's memory.
        releaseDisplayGraphics();
        moveAndDraw();
        m_lastXDisplayPosition = m_xDisplayPosition;
        m_lastYDisplayPosition = m_yDisplayPosition;
        releaseDisplayGraphics();
        keepDrawnState(document);
    } catch (const std::exception& e) {
        VizuModule_Log::Print(e, QStringLiteral("FormattedText.scroll"));
        update(false, true, 0);
    }
}

// The shift must be smaller than the width, or count would wrap round to a huge size;
// displayMovesAsDrawn() sees to that. With a width of 800 and a shift of -30, each row copies 770
// pixels from column 30 to column 0. The ranges overlap, hence memmove.
void FormattedTextWidget::shiftDisplayColumns(int32_t by)
{
    const int32_t width = m_display.width();
    const int32_t bytes = m_display.depth() / 8;
    const int32_t from = by > 0 ? 0 : -by;
    const int32_t to = by > 0 ? by : 0;
    const auto count = static_cast<size_t>(width - std::abs(by)) * static_cast<size_t>(bytes);
    for (int32_t row = 0; row < m_display.height(); ++row) {
        uchar* line = m_display.scanLine(row);
        std::memmove(line + to * bytes, line + from * bytes, count);
    }
    // The display lies inside the one-pixel border.
    QWidget::update(QRect(QPoint(0, 0), m_display.size()).translated(kDisplayOrigin));
}

// The row counterpart of scrollDrawnColumns(), with the same meaning of the result. The pixels
// move by the shift the document works out between the old and new positions, which may differ
// from the distance scrolled.
bool FormattedTextWidget::scrollDrawnRows(int32_t by)
{
    const FTDocumentPtr document = getDoc();
    if (by == 0 || !document || !displayMovesAsDrawn(*document, 0, by)) return false;
    // The rows move by whole slices' rounding as well; the margin guides,
    // placed by the scroll position alone, only by the rows scrolled.
    const int32_t height = m_display.height();
    const std::optional<int32_t> shift = document->drawnRowShift(m_yDisplayPosition - by, m_yDisplayPosition);
    if (!shift || *shift == 0 || std::abs(*shift) >= height || (*shift != by && document->showMarginGuides()))
        return false;
    moveDrawnDisplay(*document, [&] {
        // A shift of -20 moves the rows from 20 up to the top and uncovers the last 20; a shift of
        // 15 moves everything down and uncovers rows 0 to 15. The empty paragraph list below
        // leaves only that band to draw.
        shiftDisplayRows(*shift < 0 ? -*shift : 0, *shift);
        const int32_t exposedTop = *shift < 0 ? height + *shift : 0;
        const int32_t exposedBottom = *shift < 0 ? height : *shift;
        document->drawParagraphs(m_xDisplayPosition, m_yDisplayPosition, getDisplayHeight(), {}, exposedTop,
                                 exposedBottom);
    });
    return true;
}

// Moves the rows from the given one to the bottom and returns the first row uncovered there, or
// INT32_MAX if none is. Moving down lets the lowest rows drop off, and the gap left above keeps
// its old pixels until the caller draws over it.
int32_t FormattedTextWidget::shiftDisplayRows(int32_t from, int32_t by)
{
    const int32_t height = m_display.height();
    if (by == 0 || from < 0 || from >= height) return INT32_MAX;
    const qsizetype line = m_display.bytesPerLine();
    uchar* bits = m_display.bits();
    // Rows that would land above the display are clamped to the top: from row 10 by -20, the block
    // lands at 0, height - 10 rows are copied, and the last 10 count as uncovered.
    const int32_t to = std::max(from + by, 0);
    const int32_t count = by > 0 ? height - to : height - from;
    if (count > 0)
        std::memmove(bits + static_cast<qsizetype>(to) * line, bits + static_cast<qsizetype>(from) * line,
                     static_cast<size_t>(count) * static_cast<size_t>(line));
    // The display lies inside the one-pixel border.
    QWidget::update(QRect(0, std::min(from, to), m_display.width(), height - std::min(from, to))
                        .translated(kDisplayOrigin));
    return by < 0 ? to + count : INT32_MAX;
}

// The common condition for reusing the display, both for drawing changed paragraphs and for
// scrolling. The scroll position is left to the callers, as each compares it differently.
bool FormattedTextWidget::drawingKept(const FTDocument& document) const
{
    // What else than composing, the caret and the place changes the picture:
    // the view and its size, the zoom below 1 (the pages are copied shrunk),
    // the lock's veil, the host's drawing and the selection.
    const HostEvents& events = hostEvents();
    if (m_fullDrawWanted || m_hasMoved || m_locked || events.PostDisplayDraw || events.PrePageDraw ||
        events.PostPageDraw)
        return false;
    if (m_groundChanged && !groundOutOfView(document)) return false;
    if (m_drawnDisplaySize != m_display.size() || m_drawnMode != Mode || getScale() < 1.0) return false;
    if (document.getRedrawDamage().all || m_drawnParagraphCount != document.getParagraphCount()) return false;
    // A selection now or at the last drawing rules reuse out, since removing one changes
    // paragraphs that no damage names.
    return !m_drawnSelected && !document.isSelected(false);
}

// No value means that everything must be drawn. Otherwise the result is sorted, free of duplicates
// and within the document: damage 7 and 3, moved paragraph 7, caret gone from 3 to 4 gives 3, 4,
// 7.
std::optional<std::vector<int32_t>> FormattedTextWidget::changedParagraphs(const FTDocument& document) const
{
    if (!drawingKept(document) || m_lastXDisplayPosition != m_xDisplayPosition ||
        m_lastYDisplayPosition != m_yDisplayPosition)
        return std::nullopt;
    const FTDocument::RedrawDamage& damage = document.getRedrawDamage();
    std::vector<int32_t> indexes = damage.paragraphs;
    if (damage.moved) indexes.push_back(damage.moved->paragraph);
    // Both the paragraph the caret was drawn in and the one it is in now are needed, to wipe the
    // old caret and show the new one. An index of -1, for no caret paragraph, is filtered out
    // below.
    indexes.push_back(m_drawnCaretParagraph);
    if (const FTParagraphPtr paragraph = document.getInsertionPoint()->getCurrentParagraph())
        indexes.push_back(paragraph->getAbsoluteIndex());
    std::erase_if(indexes, [&](int32_t index) { return index < 0 || index >= document.getParagraphCount(); });
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    return indexes;
}

bool FormattedTextWidget::groundOutOfView(const FTDocument& document) const
{
    // Pages that came or went below the last page in view change no ground in view.
    if (!isPageViewMode() || document.getRedrawDamage().pagesFrom == INT32_MAX) return false;
    // The last page both drawings have in common. With 5 pages drawn and 4 now it is 3, and the
    // last page in view must come before it.
    const int32_t lastKept = std::min(m_drawnPageCount, document.getNumberOfPages()) - 1;
    return document.lastDrawnPage(m_yDisplayPosition, getDisplayHeight()) < lastKept;
}

// Records what the display now shows, as the baseline for drawingKept() and changedParagraphs().
// Call it only after drawing has succeeded: it clears the damage, and anything not yet drawn would
// be forgotten.
void FormattedTextWidget::keepDrawnState(FTDocument& document)
{
    m_fullDrawWanted = false;
    m_groundChanged = false;
    m_drawnPageCount = document.getNumberOfPages();
    m_drawnSelected = document.isSelected(false);
    const FTParagraphPtr paragraph = document.getInsertionPoint()->getCurrentParagraph();
    m_drawnCaretParagraph = paragraph ? paragraph->getAbsoluteIndex() : -1;
    m_drawnParagraphCount = document.getParagraphCount();
    m_drawnMode = Mode;
    m_drawnDisplaySize = m_display.size();
    document.clearRedrawDamage();
}

void FormattedTextWidget::drawBackground()
{
    const bool pageView = isPageViewMode();
    // In page view the pages repaint themselves; the ground around them only
    // changes when the display moved.
    if (!m_hasMoved && pageView) return;
    FTGraphics* g = getDisplay();
    if (!g) return;
    g->SetForeColor(pageView ? BackgroundColor : kWhite);
    g->FillRect(0, 0, getDisplayWidth(), getDisplayHeight());
}

// Runs after the document and the host's drawing so that the veil covers both. The padlock is
// built on first use and kept for later draws.
void FormattedTextWidget::drawLock()
{
    if (isUpdateInhibited() || !m_locked) return;
    FTGraphics* g = getDisplay();
    if (!g) return;
    VizuModule_Graphics::ApplyOverlay(g, kVeilColour, kVeilOpacity, 0, 0, getDisplayWidth(),
                                      getDisplayHeight());
    if (!m_lockedOverlay) m_lockedOverlay = buildLockedOverlay(VizuResourcePictures::img_locked());
    if (m_lockedOverlay)
        VizuModule_Graphics::DrawCenteredPicture(g, m_lockedOverlay, 1.0, 0, 0, getDisplayWidth(),
                                                 getDisplayHeight());
}

PicturePtr FormattedTextWidget::buildLockedOverlay(const QImage& padlock)
{
    if (padlock.isNull()) return nullptr;
    const Picture source(padlock);
    const int32_t width = source.Width() / 3;
    // Whole-number division: a padlock of 256 by 256 is drawn at 85 by 85, in an overlay of 185 by
    // 285.
    const int32_t height = source.Height() / 3;
    // The padlock a third of its size, with 50 pixels of room at the sides
    // and 100 above and below; only its own shape is opaque.
    const PicturePtr overlay = Picture::New(width + 100, height + 200);
    const PicturePtr mask = Picture::New(width + 100, height + 200);
    if (!overlay || !mask) return nullptr;
    {
        // The block ends this Graphics before the picture is used further. The mask below gets the
        // same drawing at the same place, so that it lines up with the padlock's shape.
        Graphics g(*overlay);
        g.DrawPicture(source, 50, 100, width, height);
    }
    {
        Graphics g(*mask);
        g.DrawPicture(source, 50, 100, width, height);
    }
    overlay->SetMask(mask);
    VizuModule_Graphics::ApplyOverlay(overlay, kPadlockColour, 100, 0, 0, -1, -1);
    VizuModule_Graphics::ApplyOpacity(overlay, kPadlockOpacity, 0, 0, -1, -1);
    return overlay;
}

// The pen is one pixel wide to match the border that kDisplayOrigin leaves around the display; a
// wider one would run into the text area.
void FormattedTextWidget::drawBorder(FTGraphics& g)
{
    if (!DrawControlBorder) return;
    g.SetPenWidth(1);
    g.SetPenHeight(1);
    g.SetForeColor(BorderColor);
    g.DrawRect(0, 0, g.Width(), g.Height());
}

void FormattedTextWidget::drawCorner(FTGraphics& g)
{
    if (!isShown(m_hScrollbar) || !isShown(m_vScrollbar)) return;
    // The corner starts where the horizontal bar ends and the vertical bar ends: in a control 400
    // wide whose horizontal bar ends at 384, it is 16 pixels wide.
    const int32_t left = m_hScrollbar->x() + m_hScrollbar->width();
    const int32_t top = m_vScrollbar->y() + m_vScrollbar->height();
    g.SetForeColor(kWhite);
    g.FillRect(left, top, width() - left, height() - top);
}

void FormattedTextWidget::resize()
{
    const FTDocumentPtr document = getDoc();
    if (!isInitialized() || !document) return;
    // The bars are placed before the display picture is fitted, and the page width below is read
    // from the display only after that.
    adjustScrollbars();
    adjustDisplayPicture();
    document->addDefaultTabStops(1, DefaultTabStop());
    if (isEditViewMode()) {
        // The page follows the control: the text breaks at its width.
        document->setPageWidth(getDisplayWidth() / document->getResolution());
        update(true, true, 0);
        return;
    }
    // In the other views the page doesn't follow the control, so no composing is asked for: the
    // scrollbars' ranges are brought up to date and everything, ground included, is drawn again.
    adjustScrollbarParameters();
    m_hasMoved = true;
    draw();
    QWidget::update();
}
