// The view modes, the zoom, the page and its margins, the editing state and
// the content as a whole.

#include "FormattedTextWidget.h"
#include "FormattedTextWidget_Require.h"
#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/undo/FTCUndoManager.h"

using FTControlRequire::Document;
using FTControlRequire::Undo;

// ---- View modes ----------------------------------------------------------------------------

void FormattedTextWidget::setPageViewMode()
{
    // Set before the calls below, since code such as setScale, vScroll and scrollToCaret chooses
    // its behaviour by the current mode.
    Mode = static_cast<int32_t>(ViewMode::Page);
    Document(getDoc(), "setPageViewMode").checkPictureSizes();
    updateFull();
    resize();
    // A scroll position from the old view does not fit the new layout, so the view starts at the
    // top.
    vScrollTo(0);
    showHorizontalScrollbar(true);
    showVerticalScrollbar(true);
    callTextChanged();
}

void FormattedTextWidget::setNormalViewMode()
{
    Mode = static_cast<int32_t>(ViewMode::Normal);
    Document(getDoc(), "setNormalViewMode").checkPictureSizes();
    updateFull();
    resize();
    vScrollTo(0);
    showHorizontalScrollbar(true);
    showVerticalScrollbar(true);
}

void FormattedTextWidget::setEditViewMode(double margin)
{
    setEditViewMode(margin, margin, margin, margin);
}

// Changes everything under one hold on updates. The inner block ends that hold before updateFull,
// so the full redraw happens once, with mode, margins and bars all in place.
void FormattedTextWidget::setEditViewMode(double left, double right, double top, double bottom)
{
    {
        UpdatesHeld held(*this);
        // Still in the old view: leaving page or normal view resets the zoom.
        setScale(1.0, true);
        Mode = static_cast<int32_t>(ViewMode::Edit);
        // Goes to the document directly, so no undo step is recorded as the control's own
        // setMargins would do.
        Document(getDoc(), "setEditViewMode").setMargins(left, right, top, bottom);
        // The text wraps at the display's width: nothing lies to the left.
        hScrollTo(0);
        showHorizontalScrollbar(false);
        showVerticalScrollbar(true);
    }
    updateFull();
}

void FormattedTextWidget::setSingleViewMode(double margin)
{
    setSingleViewMode(margin, margin, margin, margin);
}

// Follows the same steps as edit view but shows the horizontal bar, so hScrollTo can still move
// the display sideways.
void FormattedTextWidget::setSingleViewMode(double left, double right, double top, double bottom)
{
    {
        UpdatesHeld held(*this);
        // Must come before the mode changes: setScale returns at once in single view and the old
        // zoom would remain.
        setScale(1.0, true);
        Mode = static_cast<int32_t>(ViewMode::Single);
        Document(getDoc(), "setSingleViewMode").setMargins(left, right, top, bottom);
        showHorizontalScrollbar(true);
        showVerticalScrollbar(true);
    }
    updateFull();
}

// Ignores zero and negative scales, and any scale in edit or single view. With update false the
// scale is stored and nothing else happens, so no document is needed.
void FormattedTextWidget::setScale(double scale, bool update)
{
    if (scale <= 0.0 || isEditViewMode() || isSingleViewMode()) return;
    FormattedText::setScale(scale, false);
    if (!update) return;
    FTDocument& document = Document(getDoc(), "setScale");
    document.adjustClippingPage();
    document.scale();
    callTextChanged();
    updateFull();
}

// ---- Page ---------------------------------------------------------------------------------

void FormattedTextWidget::setMargins(double left, double right, double top, double bottom)
{
    // Margins equal to the present ones return early, which keeps an empty step out of the undo
    // history.
    FTDocument& document = Document(getDoc(), "setMargins");
    if (left == document.getLeftMargin() && right == document.getRightMargin() &&
        top == document.getTopMargin() && bottom == document.getBottomMargin())
        return;
    FTCUndoManager& undo = Undo(getUndoManager(), "setMargins");
    // The original margins must be saved before the first setter and the new ones after the last;
    // together they form the undo step.
    undo.saveOriginalMargins(QStringLiteral("Margins"));
    document.setLeftMargin(left);
    document.setRightMargin(right);
    document.setTopMargin(top);
    document.setBottomMargin(bottom);
    undo.saveNewMargins();
    // Margins change the width available to the text, so every paragraph has to be laid out again.
    document.markAllParagraphsDirty();
    callTextChanged();
    update(true, true, 0);
}

// The size is changed without an undo step here, unlike the margins; an unchanged size does
// nothing.
void FormattedTextWidget::setPageSize(double width, double height)
{
    FTDocument& document = Document(getDoc(), "setPageSize");
    if (width == document.getPageWidth() && height == document.getPageHeight()) return;
    document.setPageSize(width, height);
    callTextChanged();
    updateFull();
}

// Checks that both the first line and the others start left of the right limit, and that the first
// line does not start off the page. With page width 8.5, document margins of 1 and right 0.5 the
// limit is 7, so left 6 is refused because 1 + 6 is not below 7.
bool FormattedTextWidget::isValidParagraphMargins(double left, double right, double firstIndent) const
{
    const FTDocument& document = Document(getDoc(), "isValidParagraphMargins");
    const double documentLeft = document.getLeftMargin();
    const double limit = document.getPageWidth() - document.getRightMargin() - right;
    // A negative first indent may reach into the document margin up to the page edge: 1 + 0.5 -
    // 1.5 = 0 still passes.
    return documentLeft + left < limit && documentLeft + left + firstIndent < limit &&
           documentLeft + left + firstIndent >= 0.0;
}

void FormattedTextWidget::setPrintMarginOffsets(double, double, double, double) {}

// ---- Editing state --------------------------------------------------------------------------

void FormattedTextWidget::setReadOnly(bool value)
{
    if (value == ReadOnly) return;
    if (value) {
        setVisibleCursorState(true);
        // A missing document is accepted here, so the state can be set before there is one.
        if (const FTDocumentPtr document = getDoc()) document->deselectResizePictures();
        // Drops the picture a resize gesture was aimed at, so the gesture cannot go on changing
        // it.
        m_gesture.targetResizePicture.reset();
    }
    ReadOnly = value;
    updateFull();
}

// Lock and read-only move together: unlocking also clears a ReadOnly that was set separately
// before.
void FormattedTextWidget::setLocked(bool value)
{
    if (value == m_locked) return;
    m_locked = value;
    setReadOnly(value);
}

void FormattedTextWidget::setParagraphStyle(int32_t styleId)
{
    // Read-only returns quietly, before an undo step is begun.
    if (ReadOnly) return;
    FTCUndoManager& undo = Undo(getUndoManager(), "setParagraphStyle");
    undo.saveOriginalParagraph(QStringLiteral("Paragraph Style"));
    Document(getDoc(), "setParagraphStyle").setParagraphStyle(styleId);
    undo.saveNewParagraph();
    callTextChanged();
    updateFull();
}

// ---- Content --------------------------------------------------------------------------------

void FormattedTextWidget::replaceContent(const std::function<void(FTDocument&)>& replace)
{
    FTDocument& document = Document(getDoc(), "setContent");
    {
        UpdatesHeld held(*this);
        // The recorded steps refer to positions in the old content and could not be applied to the
        // new.
        Undo(getUndoManager(), "setContent").clear();
        // A selection of the old content would name text that is gone.
        document.deselectAll();
        replace(document);
        document.setAnchor();
        resize();
        callTextChanged();
    }
    updateFull();
}

void FormattedTextWidget::setText(const QString& text)
{
    replaceContent([&](FTDocument& document) { document.setText(text); });
}

void FormattedTextWidget::setRTF(const QString& text)
{
    replaceContent([&](FTDocument& document) {
        // Empties the document first, so the RTF is read into a blank one.
        document.deleteAll();
        document.setRTF(text);
    });
}

void FormattedTextWidget::setXML(const QString& text)
{
    replaceContent([&](FTDocument& document) { document.setXML(text); });
}
