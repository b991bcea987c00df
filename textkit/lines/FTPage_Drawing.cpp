// How a page draws itself: as a sheet in page view (on the screen through the
// document's clipping page, or straight onto the printer), and as the one
// endless page of the other views, of which only the slices in view are drawn.

#include "framework/Picture.h"
#include "framework/Variant.h"
#include "FTPage.h"
#include "idml/IDML_Global.h"
#include "library/files/VizuModule_Log.h"
#include "textkit/base/FormattedText.h"
#include "textkit/document/FTDocument.h"
#include "textkit/graphics/FTGraphics.h"
#include "textkit/lines/FTParagraphProxy.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/QMModule_FTC.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <QRect>
#include <utility>
#include <vector>

namespace {

// Margins are multiplied by this and by a scale to give pixels: a margin of 1 at scale 1.5 becomes
// 108.
constexpr double kPixelsPerInch = 72.0;
constexpr int32_t kParagraphBreak =
    IDML_Global::LineEndingCode(IDML_Global::e_IDML_LineEndingType::ParagraphBreak);
constexpr int kBorderRings = 7;

int32_t Whole(double value)
{
    return Variant::DoubleToInt32(value);
}

// How far past its row a slice's drawing may reach (the tails of letters,
// spelling marks), in pixels at scale 1.
constexpr double kReach = 3.0;

// One slice as a whole drawing stacks it: its top and the height it draws.
struct SliceRow
{
    // Stays fractional because the page view starts from a scaled margin that need not be whole.
    // The heights added to it are whole, so all rows of one stack share the same fraction.
    double top = 0.0;
    int32_t height = 0;
    bool changed = false;
};

// The rows to draw again: those of the changed slices widened by the reach
// and cut to the picture, joined where they meet; top and height each.
std::vector<std::pair<int32_t, int32_t>> ChangedBands(const std::vector<SliceRow>& rows, int32_t reach,
                                                      int32_t limit)
{
    // Rows must come in ascending order of top, since a new row is compared with the last band
    // only. With reach 3, a changed row at 100.4 of height 20 gives rows 97 to 124. A changed row
    // at 120.4 of height 15 gives 117 to 139 and joins it, leaving one band at 97 of height 42.
    std::vector<std::pair<int32_t, int32_t>> bands;
    for (const SliceRow& row : rows) {
        if (!row.changed) continue;
        // Floor for the upper edge and ceil for the lower one, so that a slice at a fraction of a
        // pixel has its partly covered rows inside the band.
        const int32_t top = std::max(static_cast<int32_t>(std::floor(row.top)) - reach, 0);
        const int32_t bottom = std::min(static_cast<int32_t>(std::ceil(row.top)) + row.height + reach, limit);
        if (bottom <= top) continue;
        if (!bands.empty() && top <= bands.back().first + bands.back().second) {
            bands.back().second = std::max(bands.back().second, bottom - bands.back().first);
            continue;
        }
        bands.emplace_back(top, bottom - top);
    }
    return bands;
}

// The rows from top to bottom (cut to the limit) join the bands, which stay
// ordered and apart.
void AddExposedBand(std::vector<std::pair<int32_t, int32_t>>& bands, int32_t top, int32_t bottom,
                    int32_t limit)
{
    // The callers' default of INT32_MAX for both ends stops here: the bottom is cut to the limit,
    // the top is not, and the range counts as empty.
    top = std::max(top, 0);
    bottom = std::min(bottom, limit);
    if (top >= bottom) return;
    bands.emplace_back(top, bottom - top);
    // Sorting puts the new band in its place, so one pass comparing neighbours can join
    // everything. Bands 10 to 30 and 60 to 70 with rows 25 to 65 added become the single band 10
    // to 70.
    std::sort(bands.begin(), bands.end());
    std::vector<std::pair<int32_t, int32_t>> joined;
    for (const auto& band : bands) {
        if (!joined.empty() && band.first <= joined.back().first + joined.back().second) {
            joined.back().second =
                std::max(joined.back().second, band.first + band.second - joined.back().first);
            continue;
        }
        joined.push_back(band);
    }
    bands = std::move(joined);
}

// Whether a slice's drawing may reach into the band.
bool Reaches(const SliceRow& row, const std::pair<int32_t, int32_t>& band, int32_t reach)
{
    // Both comparisons are strict, so a slice whose widened rows merely touch the band is left
    // out. With reach 3 and a band ending at 139, a slice at 142 is skipped and one at 141.5 is
    // drawn.
    return row.top - reach < band.first + band.second && row.top + row.height + reach > band.first;
}

// The indexes must be ascending for the binary search. Every slice of a listed paragraph counts as
// changed, while an empty entry or a slice whose paragraph is gone does not.
bool Listed(const std::vector<int32_t>& indexes, const FTParagraphProxy* slice)
{
    if (!slice) return false;
    const FTParagraphPtr paragraph = slice->getParent();
    return paragraph && std::binary_search(indexes.begin(), indexes.end(), paragraph->getAbsoluteIndex());
}

void DrawPageViewGuides(FTGraphics& target, FTDocument& document, const FormattedText& control)
{
    if (!document.showMarginGuides()) return;
    const double d = control.getDisplayScale();
    target.SetForeColor(control.MarginGuideColor);
    target.SetPenWidth(1);
    target.SetPenHeight(1);
    // The frame stands 2 pixels outside the margins on each side, hence 4 more in width and
    // height.
    target.DrawRect(Whole(document.getLeftMargin() * kPixelsPerInch * d - 2),
                    Whole(document.getTopMargin() * kPixelsPerInch * d - 2),
                    Whole(document.getMarginWidth() * kPixelsPerInch * d + 4),
                    Whole(document.getMarginHeight() * kPixelsPerInch * d + 4));
}

void DrawNormalViewGuides(FTGraphics& target, FTDocument& document, const FormattedText& control, int32_t y)
{
    if (!document.showMarginGuides()) return;
    const double d = control.getDisplayScale();
    target.SetForeColor(control.MarginGuideColor);
    target.SetPenWidth(1);
    target.SetPenHeight(1);
    int32_t left = Whole(document.getLeftMargin() * kPixelsPerInch * d);
    int32_t guideTop = Whole(y + document.getTopMargin() * kPixelsPerInch * d);
    const int32_t width = Whole(document.getMarginWidth() * kPixelsPerInch * d);
    int32_t length = document.getPageHeightLength();
    // Only the normal view shifts the frame sideways by the display position; the vertical offset
    // comes in through y for every caller.
    if (control.isNormalViewMode()) left += control.getXDisplayPosition();
    // Far ends are brought near the view; the edges in view stay put.
    if (target.Height() < length) {
        // With a target 600 high, a guide from -500 of length 2000 becomes top -1 and length 1501,
        // then length 602. Both far edges still fall outside the picture, so no false edge shows.
        const int32_t bottom = guideTop + length;
        if (guideTop < 0) {
            guideTop = -1;
            length = bottom + 1;
        }
        if (target.Height() < bottom) length = guideTop + target.Height() + 3;
    }
    target.DrawRect(left - 2, guideTop - 2, width + 4, length + 4);
}

// The normal view's line ending for the pilcrow of the slice at the index,
// as the whole drawing sets it.
void SetLineEndingFor(const FTParagraphProxy* slice, int32_t index, int32_t end)
{
    // The value is global and has to be set before each slice is drawn. The slice at end always
    // gets the plain paragraph break, which is also what a finished drawing leaves behind.
    QMModule_FTC::g_CurrentLineEnding = kParagraphBreak;
    if (slice && index < end)
        if (const FTParagraphPtr paragraph = slice->getParent())
            QMModule_FTC::g_CurrentLineEnding = QMModule_FTC::GetLineEnding(*paragraph);
}

} // namespace

void FTPage::drawPageViewMode(FTGraphics& g, FTDocument& document, int32_t x, int32_t y,
                              FTInsertionPoint* caret, bool printing, double scale)
{
    FormattedText& control = requireControl();
    // Two scales on the screen: the content is drawn into the clipping page at the display scale,
    // while the sheet's border and the final copy use the control's own scale. Printing uses the
    // one given for both.
    const double pageScale = printing ? scale : control.getScale();
    const double contentScale = printing ? scale : control.getDisplayScale();

    if (control.displayMoved() && !printing) {
        g.SetPenWidth(2);
        g.SetPenHeight(2);
        // Each ring keeps the corner at x, y and is one pixel wider and higher than the one
        // before, so the border grows to the right and downwards.
        for (int ring = 0; ring < kBorderRings; ++ring) {
            g.SetForeColor(document.getPageBorderColor(ring));
            g.DrawRect(x, y, Whole(document.getPageWidthLength() * pageScale + ring),
                       Whole(pageScale * document.getPageHeightLength() + ring));
        }
        g.SetPenWidth(1);
        g.SetPenHeight(1);
    }

    {
        // The block ends the graphics on the clipping page before drawPage reads that picture
        // below. When printing, no such graphics is made and the target is the printer's own.
        std::optional<FTGraphics> clipping;
        if (!printing) clipping.emplace(document.getClippingPageForDrawing());
        FTGraphics& target = printing ? g : *clipping;
        target.SetForeColor(document.getPageBackgroundColor());
        target.FillRect(0, 0, target.Width(), target.Height());
        // Locking the weak pointer gives an empty one when no shared pointer owns the page, where
        // shared_from_this would throw.
        const FTPagePtr self = weak_from_this().lock();
        control.callPrePageDraw(target, self, printing, scale);
        double top = document.getTopMargin() * kPixelsPerInch * contentScale;
        // Each slice answers the height it drew, which places the next one. The flag is false for
        // the first slice only, whose before space does not count.
        for (int32_t index = 0; index < getParagraphCount(); ++index)
            top += paragraphs.at(static_cast<size_t>(index))
                       ->drawPageView(target, index != 0, top, caret, printing, contentScale);
        // Guides go over the slices but under whatever PostPageDraw draws, and never onto the
        // printer.
        if (!printing) DrawPageViewGuides(target, document, control);
        control.callPostPageDraw(target, self, printing, scale);
    }
    if (!printing) drawPage(g, document.getClippingPage(), x, y, pageScale);
}

void FTPage::drawNormalViewMode(FTGraphics& g, FTDocument& document, int32_t x, int32_t y,
                                FTInsertionPoint* caret)
{
    {
        FTGraphics target(document.getClippingPageForDrawing());
        target.SetForeColor(document.getPageBackgroundColor());
        target.FillRect(0, 0, target.Width(), target.Height());
        drawNormalViewSlices(target, document, y, caret);
    }
    // The scroll offset y is already worked into the clipping page, so the copy starts at row 0.
    drawPage(g, document.getClippingPage(), x, 0, requireControl().getScale());
}

void FTPage::drawColumnsNormalViewMode(FTGraphics& g, FTDocument& document, int32_t y,
                                       FTInsertionPoint* caret, int32_t left, int32_t right)
{
    QImage& picture = document.getClippingPageForDrawing();
    // Columns are cut to the picture first; an empty range returns before anything is drawn or the
    // range shown is changed.
    left = std::max(left, 0);
    right = std::min(right, picture.width());
    if (left >= right) return;
    const int32_t height = picture.height();
    {
        FTGraphics target(picture);
        // Slices are drawn whole, so the clip is what keeps them and the guides from painting a
        // second time over columns that were not cleared.
        target.SetClip(left, 0, right - left, height);
        target.SetForeColor(document.getPageBackgroundColor());
        target.FillRect(left, 0, right - left, height);
        drawNormalViewSlices(target, document, y, caret);
    }
    g.DrawPicture(Picture(picture), left, 0, right - left, height, left, 0, right - left, height);
}

bool FTPage::normalViewStartsAtAFractionWithin(const FTDocument& document, int32_t y, int32_t height,
                                               double from, double to, FTInsertionPoint* caret) const
{
    // Works out the range without storing it, so asking leaves the range of the last drawing
    // untouched.
    const NormalViewRange range = normalViewRange(document, y, height);
    for (int32_t index = range.start; index <= range.end; ++index) {
        const std::shared_ptr<FTParagraphProxy>& slice = paragraphs.at(static_cast<size_t>(index));
        if (slice && slice->startsAtAFractionWithin(from, to, caret)) return true;
    }
    return false;
}

void FTPage::drawNormalViewSlices(FTGraphics& target, FTDocument& document, int32_t y,
                                  FTInsertionPoint* caret)
{
    const auto [start, end, first] = normalViewRange(document, y, target.Height());
    // Kept for the hit tests and for marking visible paragraphs, which work on the range last
    // shown.
    setNormalModeRange(start, end);
    double top = first;
    for (int32_t index = start; index <= end; ++index) {
        const std::shared_ptr<FTParagraphProxy>& slice = paragraphs.at(static_cast<size_t>(index));
        SetLineEndingFor(slice.get(), index, end);
        // An empty entry is logged and takes no height, so the next slice stands at the same top.
        if (!slice) {
            VizuModule_Log::LogError(QStringLiteral("FTPage.drawNormalViewMode : Paragraph Is nil."));
            continue;
        }
        top += slice->drawNormalView(target, index != 0, top, caret);
    }
    // The guides take y rather than the first slice's top, because they add the top margin
    // themselves.
    DrawNormalViewGuides(target, document, requireControl(), y);
}

void FTPage::drawParagraphsPageViewMode(FTGraphics& g, FTDocument& document, int32_t x, int32_t y,
                                        FTInsertionPoint* caret, const std::vector<int32_t>& indexes,
                                        std::vector<QRect>& drawn)
{
    FormattedText& control = requireControl();
    const double scale = control.getDisplayScale();
    std::vector<SliceRow> rows;
    rows.reserve(paragraphs.size());
    double top = document.getTopMargin() * kPixelsPerInch * scale;
    // Stacks every slice by drawnHeight without drawing it. These heights have to equal what
    // drawPageView answers, or the redrawn slices would stand at other rows than in the whole
    // drawing.
    for (int32_t index = 0; index < getParagraphCount(); ++index) {
        const FTParagraphProxy& slice = *paragraphs.at(static_cast<size_t>(index));
        const int32_t height = slice.drawnHeight(index != 0, scale);
        rows.push_back({top, height, Listed(indexes, &slice)});
        top += height;
    }
    QImage& picture = document.getClippingPageForDrawing();
    // Rounded up to whole rows: at scale 1.5 the reach of 4.5 becomes 5.
    const int32_t reach = static_cast<int32_t>(std::ceil(kReach * scale));
    const auto bands = ChangedBands(rows, reach, picture.height());
    if (bands.empty()) return;
    {
        FTGraphics target(picture);
        for (const auto& band : bands) {
            // The band is cleared over the full width, so unchanged neighbours that reach into it
            // must be drawn again along with the changed slices.
            target.SetForeColor(document.getPageBackgroundColor());
            target.FillRect(0, band.first, target.Width(), band.second);
            for (int32_t index = 0; index < getParagraphCount(); ++index)
                if (Reaches(rows.at(static_cast<size_t>(index)), band, reach))
                    paragraphs.at(static_cast<size_t>(index))
                        ->drawPageView(target, index != 0, rows.at(static_cast<size_t>(index)).top, caret,
                                       false, scale);
        }
        // Clearing the bands wiped out the parts of the frame that cross them, so it is drawn
        // again once after the last band.
        DrawPageViewGuides(target, document, control);
    }
    const Picture copy(picture);
    for (const auto& [bandTop, bandHeight] : bands) {
        // Copied pixel for pixel without shrinking, which is why the scale must be at least 1. The
        // picture row bandTop lands at y + bandTop on the graphics.
        g.DrawPicture(copy, x, y + bandTop, picture.width(), bandHeight, 0, bandTop, picture.width(),
                      bandHeight);
        drawn.emplace_back(x, y + bandTop, picture.width(), bandHeight);
    }
}

FTPage::NormalViewRange FTPage::normalViewRange(const FTDocument& document, int32_t y, int32_t height) const
{
    const double d = requireControl().getDisplayScale();
    const int32_t margin = Whole(document.getTopMargin() * kPixelsPerInch * d);
    // The display row of the first slice's top, negative once scrolled past the margin. With y
    // -1000 and a margin of 72 it is -928 and the offset looked up is 856; if the slice there
    // starts at 850, its row is -78, above the display.
    const int32_t origin = y + margin;
    NormalViewRange range;
    range.start = findParagraphIndex(std::abs(origin) - margin);
    // Capped at the last slice; on a page without slices the end is below 0.
    range.end = std::min(findParagraphIndex(std::abs(origin) - margin + height) + 2, getParagraphCount() - 1);
    range.top = origin + findParagraphPosition(range.start);
    return range;
}

std::optional<int32_t> FTPage::normalViewRowTop(const FTDocument& document, int32_t y, int32_t index,
                                                int32_t limit) const
{
    const double d = requireControl().getDisplayScale();
    // Only the start and the top of the range are used here, so a height of 0 is enough.
    const NormalViewRange range = normalViewRange(document, y, 0);
    if (index < range.start || index >= getParagraphCount()) return std::nullopt;
    double top = range.top;
    // A slice far below the display is not measured down to.
    for (int32_t at = range.start; at < index && top < limit; ++at) {
        const FTParagraphProxy* slice = paragraphs.at(static_cast<size_t>(at)).get();
        top += slice ? slice->drawnHeight(at != 0, d) : 0;
    }
    if (top < 0.0) return std::nullopt;
    return Whole(top);
}

std::optional<int32_t> FTPage::normalViewShift(const FTDocument& document, int32_t from, int32_t to) const
{
    const double d = requireControl().getDisplayScale();
    const NormalViewRange before = normalViewRange(document, from, 0);
    const NormalViewRange after = normalViewRange(document, to, 0);
    // Each drawing stacks the drawn heights from its own first slice, which
    // stands where the rounded positions put it: a slice both draw tells the
    // distance.
    const int32_t common = std::max(before.start, after.start);
    if (common >= getParagraphCount()) return std::nullopt;
    const auto rowOf = [&](const NormalViewRange& range) {
        double top = range.top;
        for (int32_t at = range.start; at < common; ++at) {
            const FTParagraphProxy* slice = paragraphs.at(static_cast<size_t>(at)).get();
            top += slice ? slice->drawnHeight(at != 0, d) : 0;
        }
        return top;
    };
    return Whole(rowOf(after) - rowOf(before));
}

void FTPage::drawParagraphsNormalViewMode(FTGraphics& g, FTDocument& document, int32_t y,
                                          FTInsertionPoint* caret, const std::vector<int32_t>& indexes,
                                          std::vector<QRect>& drawn, int32_t exposedTop,
                                          int32_t exposedBottom)
{
    const FormattedText& control = requireControl();
    const double d = control.getDisplayScale();
    QImage& picture = document.getClippingPageForDrawing();
    const auto [start, end, first] = normalViewRange(document, y, picture.height());
    // Stored before the early return below, so the range follows y even when no row needs drawing.
    setNormalModeRange(start, end);

    std::vector<SliceRow> rows;
    double top = first;
    for (int32_t index = start; index <= end; ++index) {
        const FTParagraphProxy* slice = paragraphs.at(static_cast<size_t>(index)).get();
        // An empty entry gets a row of height 0, which keeps the rows in step with the slices: the
        // row of a slice is found at index - start.
        const int32_t height = slice ? slice->drawnHeight(index != 0, d) : 0;
        rows.push_back({top, height, Listed(indexes, slice)});
        top += height;
    }
    const int32_t reach = static_cast<int32_t>(std::ceil(kReach * d));
    auto bands = ChangedBands(rows, reach, picture.height());
    AddExposedBand(bands, exposedTop, exposedBottom, picture.height());
    if (bands.empty()) return;
    {
        FTGraphics target(picture);
        for (const auto& band : bands) {
            target.SetForeColor(document.getPageBackgroundColor());
            target.FillRect(0, band.first, target.Width(), band.second);
            for (int32_t index = start; index <= end; ++index) {
                const std::shared_ptr<FTParagraphProxy>& slice = paragraphs.at(static_cast<size_t>(index));
                const SliceRow& row = rows.at(static_cast<size_t>(index - start));
                if (!slice || !Reaches(row, band, reach)) continue;
                // Needed before every slice, since skipped neighbours do not set it and the value
                // of the slice drawn before would remain.
                SetLineEndingFor(slice.get(), index, end);
                slice->drawNormalView(target, index != 0, row.top, caret);
            }
        }
        // As the whole drawing leaves it after its last slice.
        QMModule_FTC::g_CurrentLineEnding = kParagraphBreak;
        DrawNormalViewGuides(target, document, control, y);
    }
    const Picture copy(picture);
    for (const auto& [bandTop, bandHeight] : bands) {
        g.DrawPicture(copy, 0, bandTop, picture.width(), bandHeight, 0, bandTop, picture.width(), bandHeight);
        drawn.emplace_back(0, bandTop, picture.width(), bandHeight);
    }
}

void FTPage::drawPage(FTGraphics& g, const QImage& picture, int32_t x, int32_t y, double scale) const
{
    const Picture copy(picture);
    if (requireControl().isPageViewMode()) {
        // A picture 800 wide at scale 0.5 is drawn 400 wide; from scale 1 up it is copied at its
        // own size.
        if (scale < 1.0)
            g.DrawPicture(copy, x, y, Whole(scale * picture.width()), Whole(scale * picture.height()));
        else
            g.DrawPicture(copy, x, y);
        return;
    }
    g.SetForeColor(requireDoc().getPageBackgroundColor());
    g.FillRect(0, 0, g.Width(), g.Height());
    // Below scale 1 the picture is fitted to the whole graphics rather than multiplied by the
    // scale; x and y play no part outside page view.
    if (scale < 1.0)
        g.DrawPicture(copy, 0, 0, g.Width(), g.Height());
    else
        g.DrawPicture(copy, 0, 0);
}
