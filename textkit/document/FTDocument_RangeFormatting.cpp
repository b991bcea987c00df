// Character attributes over a range and paragraph attributes over the
// selected paragraphs.
#include "framework/Variant.h"
#include "FTDocument.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "textkit/base/FTException.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/paragraph/FTParagraph.h"

namespace {

// Applies character attributes to the text between two carets and paragraph attributes to whole
// paragraphs. The ranged character calls all end in changeRange, handing it one callback for a
// paragraph covered entirely and one for a span of items inside a paragraph. Bold, italic and the
// other switches pass through changeStyle first, which adds a numeric code. Alignment, line
// spacing and paragraph style find their targets through the selection or caret instead, while the
// paragraph background takes an explicit range.
constexpr FTColor kNoParagraphBackground = 0xFFFFFF;

// These codes are handed on to FTParagraph::changeStyle, so a changed number changes what the
// paragraph is told. The enum is unscoped so that its names convert to the int32_t parameter
// without a cast.
enum StyleCode : int32_t {
    Plain = 0,
    Bold = 1,
    Italic = 2,
    Underline = 3,
    StrikeThrough = 4,
    Superscript = 5,
    Subscript = 6
};

} // namespace

// Splits a range into whole paragraphs and partial spans. The ends may come in either order; equal
// ends or an end whose paragraph is not found change nothing. Offsets are caret places counted
// from 0 and item positions count from 1, so the first item behind a caret at offset n is n + 1.
void FTDocument::changeRange(const FTInsertionOffset& start, const FTInsertionOffset& end,
                             const std::function<void(FTParagraph&)>& whole,
                             const std::function<void(FTParagraph&, FTItemPosition, FTItemPosition)>& part)
{
    const FTInsertionOffset* from = &start;
    const FTInsertionOffset* to = &end;
    if (from->paragraph > to->paragraph || (from->paragraph == to->paragraph && from->offset > to->offset))
        std::swap(from, to);
    if (from->paragraph == to->paragraph && from->offset == to->offset) return;
    const FTParagraphPtr first = getParagraph(from->paragraph);
    const FTParagraphPtr last = getParagraph(to->paragraph);
    if (!first || !last) return;
    if (first->getId() == last->getId()) {
        // Carets at 2 and 5 in one paragraph enclose items 3 to 5.
        part(*first, FTItemPosition(from->offset + 1), FTItemPosition(to->offset));
        return;
    }
    // Walks back from the paragraph before the last one until the first is met by its id. With the
    // first at index 2 and the last at 5, it changes 4 and then 3; for neighbouring paragraphs it
    // stops at once.
    for (int32_t index = last->getAbsoluteIndex() - 1; index >= 0; --index) {
        FTParagraph& between = *paragraphs.at(static_cast<size_t>(index));
        if (between.getId() == first->getId()) break;
        whole(between);
    }
    // Offset 0 counts as the whole paragraph. That also reaches an empty first paragraph, for
    // which a span would run from item 1 to item 0 and hold nothing.
    if (from->offset == 0)
        whole(*first);
    else
        part(*first, FTItemPosition(from->offset + 1), FTItemPosition(first->getLength()));
    // An empty last paragraph has length 0, so it counts as whole even though the caret stands at
    // 0.
    if (to->offset >= last->getLength())
        whole(*last);
    else
        part(*last, FTItemPosition(0), FTItemPosition(to->offset));
}

void FTDocument::changeBackgroundColor(const FTInsertionOffset& start, const FTInsertionOffset& end)
{
    // Without a colour, the paragraph's own overloads without one are called; no default value is
    // chosen here.
    changeRange(
        start, end, [](FTParagraph& p) { p.changeBackgroundColor(); },
        [](FTParagraph& p, FTItemPosition a, FTItemPosition b) { p.changeBackgroundColor(a, b); });
}

void FTDocument::changeBackgroundColor(const FTInsertionOffset& start, const FTInsertionOffset& end,
                                       FTColor colour)
{
    changeRange(
        start, end, [colour](FTParagraph& p) { p.changeBackgroundColor(colour); },
        [colour](FTParagraph& p, FTItemPosition a, FTItemPosition b) {
            p.changeBackgroundColor(a, b, colour);
        });
}

void FTDocument::changeMark(const FTInsertionOffset& start, const FTInsertionOffset& end)
{
    changeRange(
        start, end, [](FTParagraph& p) { p.changeMark(); },
        [](FTParagraph& p, FTItemPosition a, FTItemPosition b) { p.changeMark(a, b); });
}

void FTDocument::changeMark(const FTInsertionOffset& start, const FTInsertionOffset& end, FTColor colour)
{
    changeRange(
        start, end, [colour](FTParagraph& p) { p.changeMark(colour); },
        [colour](FTParagraph& p, FTItemPosition a, FTItemPosition b) { p.changeMark(a, b, colour); });
}

void FTDocument::changeTextColor(const FTInsertionOffset& start, const FTInsertionOffset& end, FTColor colour)
{
    changeRange(
        start, end, [colour](FTParagraph& p) { p.changeColor(colour); },
        [colour](FTParagraph& p, FTItemPosition a, FTItemPosition b) { p.changeColor(a, b, colour); });
}

void FTDocument::changeFont(const QString& name, const FTInsertionOffset& start, const FTInsertionOffset& end)
{
    // The name can be captured by reference because changeRange runs its callbacks before it
    // returns and does not keep them.
    changeRange(
        start, end, [&name](FTParagraph& p) { p.changeFont(name); },
        [&name](FTParagraph& p, FTItemPosition a, FTItemPosition b) { p.changeFont(a, b, name); });
}

void FTDocument::changeSize(int32_t size, const FTInsertionOffset& start, const FTInsertionOffset& end)
{
    changeRange(
        start, end, [size](FTParagraph& p) { p.changeSize(size); },
        [size](FTParagraph& p, FTItemPosition a, FTItemPosition b) { p.changeSize(a, b, size); });
}

void FTDocument::changeCharacterStyle(const FTInsertionOffset& start, const FTInsertionOffset& end,
                                      int32_t styleId)
{
    changeRange(
        start, end, [styleId](FTParagraph& p) { p.changeCharacterStyle(styleId); },
        [styleId](FTParagraph& p, FTItemPosition a, FTItemPosition b) {
            p.changeCharacterStyle(a, b, styleId);
        });
}

void FTDocument::changeCharacterStyle(int32_t styleId)
{
    // With an empty list, size() - 1 below would wrap round to a huge index. With one paragraph
    // the loop does not run, and with five it visits 3, 2 and 1.
    if (paragraphs.empty()) return;
    // Every paragraph once: the middle ones backwards, then the first and the last.
    for (size_t index = paragraphs.size() - 1; index-- > 1;)
        paragraphs.at(index)->changeCharacterStyle(styleId);
    paragraphs.front()->changeCharacterStyle(styleId);
    if (paragraphs.size() > 1) paragraphs.back()->changeCharacterStyle(styleId);
}

void FTDocument::updateWithStyle(const FTInsertionOffset& start, const FTInsertionOffset& end,
                                 const FTCharacterStyle& style)
{
    changeRange(
        start, end, [&style](FTParagraph& p) { p.updateWithStyle(style); },
        [&style](FTParagraph& p, FTItemPosition a, FTItemPosition b) { p.updateWithStyle(a, b, style); });
}

void FTDocument::changeStyle(const FTInsertionOffset& start, const FTInsertionOffset& end, int32_t code,
                             bool on)
{
    changeRange(
        start, end, [code, on](FTParagraph& p) { p.changeStyle(code, on); },
        [code, on](FTParagraph& p, FTItemPosition a, FTItemPosition b) { p.changeStyle(a, b, code, on); });
}

void FTDocument::changePlainStyle(const FTInsertionOffset& start, const FTInsertionOffset& end, bool on)
{
    changeStyle(start, end, Plain, on);
}

void FTDocument::changeBoldStyle(const FTInsertionOffset& start, const FTInsertionOffset& end, bool on)
{
    changeStyle(start, end, Bold, on);
}

void FTDocument::changeItalicStyle(const FTInsertionOffset& start, const FTInsertionOffset& end, bool on)
{
    changeStyle(start, end, Italic, on);
}

void FTDocument::changeUnderlineStyle(const FTInsertionOffset& start, const FTInsertionOffset& end, bool on)
{
    changeStyle(start, end, Underline, on);
}

void FTDocument::changeStrikeThrough(const FTInsertionOffset& start, const FTInsertionOffset& end, bool on)
{
    changeStyle(start, end, StrikeThrough, on);
}

void FTDocument::changeSuperscript(const FTInsertionOffset& start, const FTInsertionOffset& end, bool on)
{
    changeStyle(start, end, Superscript, on);
}

void FTDocument::changeSubscript(const FTInsertionOffset& start, const FTInsertionOffset& end, bool on)
{
    changeStyle(start, end, Subscript, on);
}

void FTDocument::changeParagraphBackgroundColor(const FTInsertionOffset& start, const FTInsertionOffset& end)
{
    // Removing a background means storing this one value, so the call takes the same path as
    // setting a colour.
    changeParagraphBackgroundColor(start, end, kNoParagraphBackground);
}

// Only the paragraph indexes count and both ends are included, so an end caret at offset 0 still
// colours its paragraph. Unlike changeRange, the ends are not swapped: start must not lie in a
// later paragraph than end.
void FTDocument::changeParagraphBackgroundColor(const FTInsertionOffset& start, const FTInsertionOffset& end,
                                                FTColor colour)
{
    for (int32_t index = start.paragraph; index <= end.paragraph; ++index)
        FTRequire(getParagraph(index), QStringLiteral("FTDocument.changeParagraphBackgroundColor: paragraph"))
            .setBackgroundColor(colour);
}

namespace {

// The selection's paragraphs, else the caret's (none without one).
std::vector<FTParagraphPtr> TargetParagraphs(const FTDocument& document)
{
    // The targets are gathered as shared pointers before the caller changes the first of them, so
    // the loops in the setters do not depend on the selection staying as it was.
    std::vector<FTParagraphPtr> targets;
    if (document.isSelected(false)) {
        FTInsertionOffsetPtr start;
        FTInsertionOffsetPtr end;
        document.getSelectionRange(start, end);
        for (int32_t index = start->paragraph; index <= end->paragraph; ++index) {
            FTParagraphPtr paragraph = document.getParagraph(index);
            FTRequire(paragraph, QStringLiteral("FTDocument: a selected paragraph"));
            targets.push_back(std::move(paragraph));
        }
    } else if (FTParagraphPtr paragraph = document.getInsertionPoint()->getCurrentParagraph()) {
        targets.push_back(std::move(paragraph));
    }
    return targets;
}

} // namespace

void FTDocument::setParagraphAlignment(int32_t alignment)
{
    for (const FTParagraphPtr& paragraph : TargetParagraphs(*this))
        paragraph->setAlignment(alignment);
}

void FTDocument::setLineSpacing(double spacing)
{
    for (const FTParagraphPtr& paragraph : TargetParagraphs(*this))
        paragraph->setLineSpacing(spacing);
}

void FTDocument::setParagraphStyle(int32_t styleId)
{
    static const QString method = QStringLiteral("FTDocument.setParagraphStyle");
    FTInsertionOffsetPtr start;
    FTInsertionOffsetPtr end;
    const bool selected = isSelected(false);
    // The ends are taken before any paragraph is restyled, so that the same range can be selected
    // again at the end. Without a selection both stay null and are not used.
    if (selected) getSelectionRange(start, end);
    for (const FTParagraphPtr& paragraph : getSelectedParagraphs()) {
        // A null entry is turned into an empty Variant for the check; an entry that fails the
        // check is skipped and the remaining ones are still styled.
        if (!VizuConstUtil_ValidObj::CheckIsValid(method, paragraph ? Variant(true) : Variant(),
                                                  QStringLiteral("Selected Paragraph"), true))
            continue;
        paragraph->setParagraphStyle(styleId, true);
    }
    if (selected) selectSegment(start, end);
}
