// How markers look (labelled boxes and table miniatures) and how they answer
// the pointer.
#include "framework/Picture.h"
#include "framework/Variant.h"
#include "FTSpecialChar.h"
#include "library/core/VizuConstUtil_Dictionary.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_Log.h"
#include "library/geometry/VizuBounds.h"
#include "library/ui/VizuModule_Graphics.h"
#include "textkit/base/FormattedText.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/graphics/FTGraphics.h"

#include <algorithm>

namespace {

using e_SpecialCharType = QMTypes::e_SpecialCharType;
using ContentType = IDML_Global::e_IDML_ContentType;

constexpr int kLabelSize = 9;
constexpr FTColor kDeletableColour = 0x6593F7;
constexpr FTColor kUndeletableColour = 0xC20516;
constexpr FTColor kHoverTint = 0x7FB9FF;
constexpr int32_t kHoverOpacity = 50;
constexpr FTColor kCellOutlineColour = 0x00CC9B;
constexpr FTColor kCellTextColour = 0x000000;
// The inset moves cell text right of the outline. The gap below counts twice: as part of the line
// spacing and in the test whether one line fits the cell's height.
constexpr int32_t kCellTextInset = 2;
constexpr int32_t kCellLineGap = 2;
// Bounds the shrinking loop in buildTablePicture.
constexpr int kMostFontReductions = 100;

const QString kTableKey = QStringLiteral("TABLE");

int32_t Truncated(double value)
{
    return Variant::DoubleToInt32(value);
}

QImage NewPicture(int32_t width, int32_t height)
{
    // Each side is at least one pixel because a QImage with a zero side is null and cannot be
    // painted on. The fill is needed since a new QImage starts with undefined pixels.
    QImage picture(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    return picture;
}

// The kit's fonts are whole pixels; sizes of 1 or less draw at 1.
int WholeTextSize(float size)
{
    // A size of 14.3 gives 14, and 0.4 gives 1.
    return std::max(1, static_cast<int>(size));
}

} // namespace

QString FTSpecialChar::label() const
{
    switch (p_Type) {
    case e_SpecialCharType::FOOTNOTE:
        return QStringLiteral("Footnote");
    case e_SpecialCharType::PAGEITEM:
        return QStringLiteral("PageItem");
    default:
        break;
    }
    // Reached by IDML characters, whose text depends on the content type. Table markers would get
    // here too, but GetPreview sends them to tablePreview, which uses no label.
    switch (p_ContentType) {
    case ContentType::AutoPageNumber:
        return QStringLiteral("CurrentPage#");
    case ContentType::NextPageNumber:
        return QStringLiteral("NextPage#");
    case ContentType::PrevPageNumber:
        return QStringLiteral("PrevPage#");
    case ContentType::TextVariableNumber:
        return QStringLiteral("TextVariable#");
    case ContentType::SectionMarker:
        return QStringLiteral("SectionMarker");
    case ContentType::RightIndentTab:
        return QStringLiteral("RightIndent");
    case ContentType::IndentHereTab:
        return QStringLiteral("IndentToHere");
    case ContentType::EndNestedStyle:
        return QStringLiteral("EndNestedStyle");
    case ContentType::TextVariable:
        return QStringLiteral("TextVariable");
    default:
        return QStringLiteral("SpecialChar");
    }
}

QImage FTSpecialChar::GetPreview()
{
    switch (p_Type) {
    case e_SpecialCharType::FOOTNOTE:
    case e_SpecialCharType::PAGEITEM:
    case e_SpecialCharType::IDMLCHAR:
        return boxPreview();
    case e_SpecialCharType::TABLE:
        return tablePreview();
    }
    // Reached only when p_Type holds a value outside the four kinds above; the caller still gets a
    // blank picture it can draw.
    VizuModule_Log::LogWarning(QStringLiteral("FTSpecialChar.GetPreview : Unknown special char type: %1")
                                   .arg(static_cast<int32_t>(p_Type)));
    return NewPicture(p_Width, p_Height);
}

QImage FTSpecialChar::boxPreview()
{
    QImage picture = NewPicture(p_Width, p_Height);
    {
        // The inner block ends the FTGraphics before the picture is returned, so nothing is still
        // drawing on it by then.
        FTGraphics g(picture);
        g.SetTextFont(FTUtilities::getDefaultFontName());
        g.SetTextSize(kLabelSize);
        const int textHeight = g.TextHeight();
        // Compares object identity, not Equals, so two markers with the same content are not
        // tinted together.
        const bool hovered = requireControl().getHoverSpecialChar().get() == this;
        g.SetForeColor(p_CanDelete ? kDeletableColour : kUndeletableColour);
        g.DrawRect(0, 0, p_Width, p_Height);
        const QString text = label();
        const double width = g.StringWidth(text);
        // A page item's label has no limit; the others are limited to their
        // own width, which keeps them whole.
        const QString drawn =
            p_Type == e_SpecialCharType::PAGEITEM ? text : g.CondensedText(text, Truncated(width));
        // Centred on the full label width: in a box of 75, a label 60 wide starts at 7, the
        // fraction of 7.5 being dropped.
        g.DrawString(drawn, Truncated((p_Width - width) / 2), textHeight);
        // Applied last so that the tint lies over outline and label alike.
        if (hovered)
            VizuModule_Graphics::ApplyOverlay(&g, kHoverTint, kHoverOpacity, 0, 0, p_Width, p_Height);
    }
    return picture;
}

QImage FTSpecialChar::tablePreview()
{
    // Drawn on first use and then kept. If building fails the cache stays null, so the next
    // preview tries again and this one falls back to a blank picture.
    if (p_CachedPicture.isNull()) buildTablePicture();
    if (p_CachedPicture.isNull()) return NewPicture(p_Width, p_Height);
    // The hover tint goes on a deep copy; drawn on the cached picture it would stay there after
    // the pointer had left the cell.
    QImage copy = p_CachedPicture.copy();
    if (p_CellHoverBounds) {
        FTGraphics g(copy);
        VizuModule_Graphics::ApplyOverlay(&g, kHoverTint, kHoverOpacity, p_CellHoverBounds);
    }
    return copy;
}

void FTSpecialChar::buildTablePicture()
{
    static const QString method = QStringLiteral("FTSpecialChar.GetPreview");
    // Each early return leaves p_CachedPicture null, which tablePreview takes as a failed build.
    if (!p_CellsBounds || !VizuConstUtil_Dictionary::CheckDictKey(method, p_CellsBounds, kTableKey)) return;
    const auto table = p_CellsBounds->Value(kTableKey).ToObjectAs<VizuBounds>();
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(table), QStringLiteral("Table Container"),
                                              true))
        return;

    QImage picture = NewPicture(Truncated(table->cp_Width()), Truncated(table->cp_Height()));
    {
        FTGraphics g(picture);
        g.SetPenWidth(1);
        g.SetPenHeight(1);
        g.SetTextFont(FTUtilities::getDefaultFontName());
        // Zoom 0 gives size 11 and zoom 10 gives 22; zoom -5 gives 5.5, which is drawn at 5.
        float size = static_cast<float>((p_CellsZoom / 10 + 1) * 11);
        g.SetTextSize(WholeTextSize(size));
        g.SetTransparency(0);
        for (const auto& [key, value] : *p_CellsBounds) {
            const QString id = key.ToText();
            // This entry is the whole table's bounds, not a cell, and is skipped in any letter
            // case.
            if (id.compare(kTableKey, Qt::CaseInsensitive) == 0) continue;
            const auto cell = value.ToObjectAs<VizuBounds>();
            if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(cell), QStringLiteral("Cell Bounds"),
                                                      true))
                continue;
            // A cell without a text entry is left out entirely, outline included, because this
            // comes before the rectangle is drawn.
            if (!p_CellsText || !VizuConstUtil_Dictionary::CheckDictKey(method, p_CellsText, key)) continue;
            const QString text = p_CellsText->Value(key).ToText();
            const int32_t left = Truncated(cell->cp_X1());
            const int32_t top = Truncated(cell->cp_Y1());
            const int32_t width = Truncated(cell->GetWidth());
            const int32_t height = Truncated(cell->GetHeight());
            g.SetForeColor(kCellOutlineColour);
            g.DrawRect(left, top, width, height);

            // The size a cell leaves is where the next cell starts from.
            int textHeight = g.TextHeight();
            // With a cell height of 12, a text height of 14 needs 16, so the size drops by one
            // until the text height is at most 10 or the size reaches 1 or less. The limit of 100
            // steps can only be met from a starting size above 101, for example 110 at zoom 90.
            for (int reductions = 0; height < textHeight + kCellLineGap && size > 1.0f; ++reductions) {
                if (reductions == kMostFontReductions) {
                    VizuModule_Log::LogWarning(method +
                                               QStringLiteral(" : Infinite loop - trying to reduce font!"));
                    break;
                }
                size -= 1.0f;
                g.SetTextSize(WholeTextSize(size));
                textHeight = g.TextHeight();
            }
            g.SetForeColor(kCellTextColour);
            // The line spacing uses the text height left by the loop, so it follows the reduced
            // font.
            VizuModule_Graphics::DrawMultiLineString(&g, text, cell->cp_X1() + kCellTextInset, cell->cp_Y1(),
                                                     width, textHeight + kCellLineGap, height);
        }
    }
    // Stored only after all cells are drawn and the FTGraphics is gone, so the cache never holds a
    // half-drawn table.
    p_CachedPicture = picture;
}

void FTSpecialChar::Event_Paint(FTGraphics& g, bool, double)
{
    // The same preview serves screen and print, as the printing flag and the scale are not used.
    const QImage preview = GetPreview();
    if (!preview.isNull()) g.DrawPicture(Picture(preview), 0, 0);
}

// ---- Pointer ---------------------------------------------------------------------------

QString FTSpecialChar::cellAt(int32_t x, int32_t y, const QString& method,
                              std::shared_ptr<VizuBounds>* bounds) const
{
    if (!p_CellsBounds) return {};
    for (const auto& [key, value] : *p_CellsBounds) {
        const QString id = key.ToText();
        if (id.compare(kTableKey, Qt::CaseInsensitive) == 0) continue;
        const auto cell = value.ToObjectAs<VizuBounds>();
        // An entry that is not a VizuBounds is passed over and the search goes on.
        if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(cell), QStringLiteral("Bounds"), true))
            continue;
        if (!cell->Contains(x, y)) continue;
        // Written only on a hit. A caller that reuses its pointer must clear it first, as
        // HandleEvent_MouseMove does.
        if (bounds != nullptr) *bounds = cell;
        return id;
    }
    return {};
}

void FTSpecialChar::Event_MouseDown(int32_t x, int32_t y)
{
    HandleEvent_MouseDown(x, y);
}

void FTSpecialChar::Event_MouseMove(int32_t x, int32_t y)
{
    HandleEvent_MouseMove(x, y);
}

void FTSpecialChar::HandleEvent_MouseDown(int32_t x, int32_t y)
{
    // The local reference keeps the collection alive through both calls below, even if another
    // thread runs Setup meanwhile. No lock is held while the story is selected.
    const std::shared_ptr<StoryCollection> stories = p_Stories();
    if (!stories) return;
    QString storyID;
    switch (p_Type) {
    case e_SpecialCharType::FOOTNOTE:
    case e_SpecialCharType::PAGEITEM:
    case e_SpecialCharType::IDMLCHAR:
        storyID = p_StoryID;
        break;
    case e_SpecialCharType::TABLE:
        // The cell keys double as story ids, so the hit cell's key is used directly. Null is
        // passed because a click needs no bounds.
        storyID = cellAt(x, y, QStringLiteral("FTSpecialChar.HandleEvent_MouseDown"), nullptr);
        break;
    default:
        VizuModule_Log::LogWarning(
            QStringLiteral("FTSpecialChar.HandleEvent_MouseDown : Unknown special char type: %1")
                .arg(static_cast<int32_t>(p_Type)));
        break;
    }
    // A point outside all cells, or a marker without a story, leaves the id empty and the click
    // does nothing.
    if (!storyID.isEmpty() && stories->HasID(storyID)) stories->SelectStoryByID(storyID);
}

void FTSpecialChar::HandleEvent_MouseMove(int32_t x, int32_t y)
{
    // Cleared before the search so that a move off the cells removes the old tint.
    p_CellHoverBounds.reset();
    switch (p_Type) {
    case e_SpecialCharType::FOOTNOTE:
    case e_SpecialCharType::PAGEITEM:
    case e_SpecialCharType::IDMLCHAR:
        break;
    case e_SpecialCharType::TABLE:
        cellAt(x, y, QStringLiteral("FTSpecialChar.HandleEvent_MouseMove"), &p_CellHoverBounds);
        break;
    default:
        VizuModule_Log::LogWarning(
            QStringLiteral("FTSpecialChar.HandleEvent_MouseMove : Unknown special char type: %1")
                .arg(static_cast<int32_t>(p_Type)));
        break;
    }
    // Runs for boxed markers too, since their tint is read from the control only when they are
    // drawn.
    requireControl().Refresh();
}
