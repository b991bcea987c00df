// How a page draws itself: as a sheet in page view (on the screen through the
// document's clipping page, or straight onto the printer), and as the one
// endless page of the other views, of which only the slices in view are drawn.

#include "framework/Picture.h"
#include "framework/Variant.h"
#include "FTPage.h"
#include "library/files/VizuModule_Log.h"
#include "textkit/control/FormattedText.h"
#include "textkit/document/FTDocument.h"
#include "textkit/graphics/FTGraphics.h"
#include "textkit/lines/FTParagraphProxy.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/QMModule_FTC.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

constexpr double kPixelsPerInch = 72.0;
constexpr int32_t kParagraphBreak = 101;
constexpr int kBorderRings = 7;

int32_t Whole(double value)
{
    return Variant::DoubleToInt32(value);
}

} // namespace

void FTPage::drawPageViewMode(FTGraphics& g, FTDocument& document, int32_t x, int32_t y,
                              FTInsertionPoint* caret, bool printing, double scale)
{
    FormattedText& control = requireControl();
    const double pageScale = printing ? scale : control.getScale();
    const double contentScale = printing ? scale : control.getDisplayScale();

    if (control.displayMoved() && !printing) {
        g.SetPenWidth(2);
        g.SetPenHeight(2);
        for (int ring = 0; ring < kBorderRings; ++ring) {
            g.SetForeColor(document.getPageBorderColor(ring));
            g.DrawRect(x, y, Whole(document.getPageWidthLength() * pageScale + ring),
                       Whole(pageScale * document.getPageHeightLength() + ring));
        }
        g.SetPenWidth(1);
        g.SetPenHeight(1);
    }

    {
        std::optional<FTGraphics> clipping;
        if (!printing) clipping.emplace(document.getClippingPageForDrawing());
        FTGraphics& target = printing ? g : *clipping;
        target.SetForeColor(document.getPageBackgroundColor());
        target.FillRect(0, 0, target.Width(), target.Height());
        const FTPagePtr self = weak_from_this().lock();
        control.callPrePageDraw(target, self, printing, scale);
        double top = document.getTopMargin() * kPixelsPerInch * contentScale;
        for (int32_t index = 0; index < getParagraphCount(); ++index)
            top += paragraphs.at(static_cast<size_t>(index))
                       ->drawPageView(target, index != 0, top, caret, printing, contentScale);
        if (document.showMarginGuides() && !printing) {
            const double d = control.getDisplayScale();
            target.SetForeColor(control.MarginGuideColor);
            target.SetPenWidth(1);
            target.SetPenHeight(1);
            target.DrawRect(Whole(document.getLeftMargin() * kPixelsPerInch * d - 2),
                            Whole(document.getTopMargin() * kPixelsPerInch * d - 2),
                            Whole(document.getMarginWidth() * kPixelsPerInch * d + 4),
                            Whole(document.getMarginHeight() * kPixelsPerInch * d + 4));
        }
        control.callPostPageDraw(target, self, printing, scale);
    }
    if (!printing) drawPage(g, document.getClippingPage(), x, y, pageScale);
}

void FTPage::drawNormalViewMode(FTGraphics& g, FTDocument& document, int32_t x, int32_t y,
                                FTInsertionPoint* caret)
{
    const FormattedText& control = requireControl();
    const double s = control.getScale();
    const double d = control.getDisplayScale();
    {
        FTGraphics target(document.getClippingPageForDrawing());
        target.SetForeColor(document.getPageBackgroundColor());
        target.FillRect(0, 0, target.Width(), target.Height());

        const int32_t margin = Whole(document.getTopMargin() * kPixelsPerInch * d);
        const int32_t origin = y + margin;
        const int32_t start = findParagraphIndex(std::abs(origin) - margin);
        const int32_t end = std::min(findParagraphIndex(std::abs(origin) - margin + target.Height()) + 2,
                                     getParagraphCount() - 1);
        setNormalModeRange(start, end);

        double top = origin + findParagraphPosition(start);
        for (int32_t index = start; index <= end; ++index) {
            const std::shared_ptr<FTParagraphProxy>& slice = paragraphs.at(static_cast<size_t>(index));
            QMModule_FTC::g_CurrentLineEnding = kParagraphBreak;
            if (!slice) {
                VizuModule_Log::LogError(QStringLiteral("FTPage.drawNormalViewMode : Paragraph Is nil."));
                continue;
            }
            if (index < end)
                if (const FTParagraphPtr paragraph = slice->getParent())
                    QMModule_FTC::g_CurrentLineEnding = QMModule_FTC::GetLineEnding(*paragraph);
            top += slice->drawNormalView(target, index != 0, top, caret);
        }

        if (document.showMarginGuides()) {
            target.SetForeColor(control.MarginGuideColor);
            target.SetPenWidth(1);
            target.SetPenHeight(1);
            int32_t left = Whole(document.getLeftMargin() * kPixelsPerInch * d);
            int32_t guideTop = Whole(y + document.getTopMargin() * kPixelsPerInch * d);
            const int32_t width = Whole(document.getMarginWidth() * kPixelsPerInch * d);
            int32_t length = document.getPageHeightLength();
            if (control.isNormalViewMode()) left += control.getXDisplayPosition();
            // Far ends are brought near the view; the edges in view stay put.
            if (target.Height() < length) {
                const int32_t bottom = guideTop + length;
                if (guideTop < 0) {
                    guideTop = -1;
                    length = bottom + 1;
                }
                if (target.Height() < bottom) length = guideTop + target.Height() + 3;
            }
            target.DrawRect(left - 2, guideTop - 2, width + 4, length + 4);
        }
    }
    drawPage(g, document.getClippingPage(), x, 0, s);
}

void FTPage::drawPage(FTGraphics& g, const QImage& picture, int32_t x, int32_t y, double scale) const
{
    const Picture copy(picture);
    if (requireControl().isPageViewMode()) {
        if (scale < 1.0)
            g.DrawPicture(copy, x, y, Whole(scale * picture.width()), Whole(scale * picture.height()));
        else
            g.DrawPicture(copy, x, y);
        return;
    }
    g.SetForeColor(requireDoc().getPageBackgroundColor());
    g.FillRect(0, 0, g.Width(), g.Height());
    if (scale < 1.0)
        g.DrawPicture(copy, 0, 0, g.Width(), g.Height());
    else
        g.DrawPicture(copy, 0, 0);
}
