#include "framework/Variant.h"
#include "FTParagraphProxy.h"
#include "textkit/base/FormattedText.h"
#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/graphics/FTGraphics.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/lines/FTLine.h"
#include "textkit/paragraph/FTParagraph.h"

namespace {

constexpr FTColor kNoBackground = 0xFFFFFF;

int32_t Whole(double value)
{
    return Variant::DoubleToInt32(value);
}

} // namespace

int32_t FTParagraphProxy::drawNormalView(FTGraphics& g, bool withBeforeSpace, double y,
                                         FTInsertionPoint* caret)
{
    drawBeforeSpace = withBeforeSpace;
    return drawLines(g, y, false, 1.0, caret);
}

int32_t FTParagraphProxy::drawPageView(FTGraphics& g, bool withBeforeSpace, double y, FTInsertionPoint* caret,
                                       bool printing, double scale)
{
    drawBeforeSpace = withBeforeSpace;
    return drawLines(g, y, printing, scale, caret);
}

int32_t FTParagraphProxy::drawLines(FTGraphics& g, double y, bool printing, double scale,
                                    FTInsertionPoint* caret)
{
    FTParagraph& paragraph = FTRequire(getParent(), QStringLiteral("FTParagraphProxy: the paragraph"));
    if (paragraph.getLineCount() == 0) return 0;
    FormattedText& control = requireControl();
    FTDocument& document = requireDoc();
    const bool endOfDocument = document.getParagraphCount() - 1 == paragraph.getAbsoluteIndex();
    const double s = printing ? scale : control.getDisplayScale();
    double x = (document.getLeftMarginWidth() + paragraph.getLeftMarginWidth()) * s;
    if (control.isNormalViewMode() || control.isSingleViewMode()) x += control.getXDisplayPosition();
    const double indent = paragraph.getFirstIndentWidth(s);
    const double right = (document.getPageWidthLength() - document.getRightMarginWidth()) * s;
    const double column = paragraph.getWrapWidth() * s;
    setXPosition(x);
    if (control.isPageViewMode()) setYPosition(y);
    if (lineStart <= lineEnd) drawBackground(g, Whole(xPos), Whole(y), printing, scale);
    const std::shared_ptr<FTLine> first = paragraph.getLine(lineStart);
    const double caretY = y + (first ? first->getAscent(s) : 0.0);

    double lineY = y;
    int32_t total = 0;
    const int32_t alignment = paragraph.getAlignment();
    for (int32_t index = lineStart; index <= lastLineHeld(paragraph); ++index) {
        const std::shared_ptr<FTLine> line = paragraph.getLine(index);
        if (!line) continue;
        const double width = line->getWidth(s);
        double lineX = x;
        if (alignment == 2) {
            lineX = index == 0 ? x + indent + ((column - indent) - width) / 2.0 : x + (column - width) / 2.0;
            lineX = std::max(lineX, x);
        } else if (alignment == 3) {
            lineX = x + (column - width);
        } else if (alignment != 1) {
            continue;
        }
        const int32_t drawn =
            line->draw(g, drawBeforeSpace, Whole(indent), page, lineX, lineY, Whole(x), Whole(right),
                       alignment, printing, scale, endOfDocument, paragraph.selectPilcrow);
        total += drawn;
        lineY += drawn;
    }
    drawInsertionPoint(g, x, caretY, right, caret);
    return total;
}

int32_t FTParagraphProxy::drawnHeight(bool withBeforeSpace, double scale) const
{
    const FTParagraphPtr paragraph = getParent();
    if (!paragraph || paragraph->getLineCount() == 0) return 0;
    // Lines of an alignment drawLines does not know are not drawn.
    const int32_t alignment = paragraph->getAlignment();
    if (alignment < 1 || alignment > 3) return 0;
    int32_t total = 0;
    for (int32_t index = lineStart; index <= lastLineHeld(*paragraph); ++index)
        if (const std::shared_ptr<FTLine> line = paragraph->getLine(index))
            total += Whole(line->getLineHeight(withBeforeSpace, scale));
    return total;
}

void FTParagraphProxy::drawBackground(FTGraphics& g, int32_t x, int32_t y, bool printing, double scale)
{
    FTParagraph& paragraph = FTRequire(getParent(), QStringLiteral("FTParagraphProxy: the paragraph"));
    const FTColor colour = paragraph.getBackgroundColor();
    if (colour == kNoBackground) return;
    const FormattedText& control = requireControl();
    g.SetForeColor(colour);
    const double s = printing ? scale : control.getDisplayScale();
    double width = Whole(paragraph.getWrapWidth());
    if (control.isSingleViewMode()) {
        width = control.getDisplayWidth();
        x = 0;
    }
    g.FillRect(x, y, Whole(width * s), Whole(getHeight(drawBeforeSpace, s)));
}

void FTParagraphProxy::drawInsertionPoint(FTGraphics& g, double x, double y, double right,
                                          FTInsertionPoint* caret)
{
    const FormattedText& control = requireControl();
    if (control.ReadOnly || !caret) return;
    const FTDocument& document = requireDoc();
    if (document.isInResizeMode() || !control.getFocusState() || !caret->getCaretState()) return;
    const std::shared_ptr<FTParagraphProxy> standing = caret->getCurrentProxyParagraph();
    if (!standing || standing->getProxyId() != id) return;
    const FTDocumentPtr shown = control.getDoc();
    if (shown && shown->isSelected(false)) return;

    FTParagraph& paragraph = FTRequire(getParent(), QStringLiteral("FTParagraphProxy: the paragraph"));
    double dx = 0.0;
    double dy = 0.0;
    double height = 0.0;
    paragraph.getInsertionPoint(lineStart, *caret, dx, dy, height);
    double caretX = x + dx - 1.0;
    const double caretY = y + dy;
    caretX = std::min(caretX, right - 1.0);
    g.SetForeColor(control.CaretColor);
    g.SetPenWidth(1);
    g.SetPenHeight(1);
    g.DrawLine(Whole(caretX), Whole(caretY), Whole(caretX), Whole(caretY - height));
}
