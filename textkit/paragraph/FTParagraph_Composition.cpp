// Line composition: the paragraph's items broken into lines that fit its
// widths, at scale 1, restarting one line before an insertion; the widths
// and the page slices that page layout makes of the lines.

#include "framework/Variant.h"
#include "FTParagraph.h"
#include "textkit/base/FormattedText.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTLine.h"
#include "textkit/lines/FTParagraphProxy.h"
#include "textkit/pictures/FTPicture.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/runs/FTStyleRun.h"
#include "textkit/runs/FTTab.h"

#include <algorithm>

namespace {

constexpr double kPixelsPerInch = 72.0;

FTStyleRun* AsRun(const FTObjectPtr& item)
{
    return dynamic_cast<FTStyleRun*>(item.get());
}

bool IsPictureClass(const FTObjectPtr& item)
{
    return dynamic_cast<const FTPicture*>(item.get()) != nullptr;
}

int32_t Truncated(double value)
{
    return Variant::DoubleToInt32(value);
}

// A space for line breaking: any code up to the blank, tabs and the NUL that
// stands for an inline object among them.
bool IsBreakSpace(char16_t code)
{
    return code <= 32;
}

// What a line that is not the paragraph's first skips at its start: blanks
// and controls, not tabs or objects.
bool IsSkippedAtLineStart(char16_t code)
{
    return code <= 32 && code != 9 && code != 0;
}

// The character at the 1-based position of the text with objects; a
// non-space outside it.
char16_t CodeAt(const QString& text, int32_t position)
{
    return position >= 1 && position <= text.size() ? text.at(position - 1).unicode() : u'x';
}

} // namespace

// ---- composeLines --------------------------------------------------------------------

void FTParagraph::composeLines(int32_t kind)
{
    if (!dirty) return;
    optimizeParagraph();
    dirty = false;
    if (spellingDirty) spellCheckParagraph(false);
    if (kind == 1 && isAllSelected()) {
        for (const auto& line : lines)
            line->selectAll();
        return;
    }
    if (kind == 2) {
        for (const auto& line : lines)
            line->deselectAll();
        return;
    }

    clearProxies(-1);
    const double wrapWidth = getWrapWidth();
    int32_t first = 0;
    int32_t position = 1;
    if (characterInsertionPoint != -1 && wrapWidth > 0.0) {
        int32_t line = 0;
        int32_t offsetInLine = 0;
        findLine(0, FTParagraphOffset(characterInsertionPoint), true, line, offsetInLine);
        first = std::max(line - 1, 0);
        // A kept line that read text behind the restart point (a line that
        // reaches past a short line, a wider first line) is laid out again.
        for (int32_t index = 0; index < first; ++index) {
            if (lines.at(static_cast<size_t>(index))->getComposedReach() > characterInsertionPoint) {
                first = index;
                break;
            }
        }
        position = getLineLength(0, first - 1) + 1;
        // Kept lines holding the whole text cannot be this text's lines.
        if (position > getLength()) {
            first = 0;
            position = 1;
        }
    }
    clearLines(first - 1);
    updatePositions(false);
    const double firstLineWidth = getFirstLineWidth(1.0);

    if (requireControl().isSingleViewMode()) {
        lines.clear();
        lines.push_back(parseLine(QString(), position, 0.0, true));
    } else {
        const QString text = breakingText();
        std::shared_ptr<FTLine> line = first == 0 ? parseLine(text, position, firstLineWidth, true)
                                                  : parseLine(text, position, wrapWidth, false);
        if (!line) {
            // Nothing to lay out: one line in the format of the first item.
            auto empty = items.empty() ? std::make_shared<FTLine>(parentControl(), getLineSpacing())
                                       : std::make_shared<FTLine>(parentControl(), getLineSpacing(), 1);
            if (!items.empty()) empty->addObject(firstItemLook());
            lines.push_back(empty);
            empty->computeDecent();
        } else if (wrapWidth <= 0.0) {
            // No width for the lines after the first: the first line alone.
            lines.push_back(line);
        } else {
            while (line) {
                lines.push_back(line);
                line = parseLine(text, position, wrapWidth, false);
            }
        }
    }

    const double before = getBeforeParagraphSpace();
    const double after = getAfterParagraphSpace();
    if (lines.size() == 1) {
        lines.front()->setLineType(4, before, after);
    } else {
        lines.front()->setLineType(1, before, 0.0);
        lines.back()->setLineType(3, 0.0, after);
    }
    // The lines stay as long as the text does.
    lines.shrink_to_fit();
    trimLines();
    computeHeight();
    characterInsertionPoint = -1;
    for (const FTObjectPtr& item : items)
        if (FTStyleRun* run = AsRun(item)) run->dropAdvances();
}

QString FTParagraph::breakingText()
{
    // Line breaking reads the text once per line. A pass over a long text
    // keeps none of it; a paragraph edited inside (the one being typed in)
    // keeps it for the next key, which edits it in place.
    if (const QString& kept = keptText(true); !kept.isEmpty()) return kept;
    QString text = joinedText(true);
    if (characterInsertionPoint > 0 && !text.isEmpty()) cachedText(true) = text;
    return text;
}

void FTParagraph::setComposeLinesHint(FTParagraphOffset offset)
{
    characterInsertionPoint =
        characterInsertionPoint < 0 ? offset.value : std::min(characterInsertionPoint, offset.value);
}

// ---- One line ------------------------------------------------------------------------

std::shared_ptr<FTLine> FTParagraph::parseLine(const QString& text, int32_t& position, double width,
                                               bool first)
{
    if (requireControl().isSingleViewMode()) {
        populateTabs(0, 1);
        if (items.empty()) return std::make_shared<FTLine>(parentControl(), getLineSpacing());
        return getSubRun(0, 1, getItemCount() - 1, items.back()->getLength());
    }
    if (width <= 0.0) return nullptr;
    int32_t index = 0;
    int32_t inItem = 0;
    locateCharacter(position, index, inItem);
    if (index == -1) return nullptr;
    populateLineTabs(index, inItem, width);
    int32_t endIndex = 0;
    int32_t endInItem = 0;
    findEndPosition(index, inItem, endIndex, endInItem, width);
    // The character that did not fit was read, or the paragraph's end.
    int32_t reach = getPosition(endIndex, endInItem) + 1;
    if (!first) {
        const int32_t untrimmedIndex = index;
        const int32_t untrimmedInItem = inItem;
        trimStartPosition(text, index, inItem, reach);
        // Blanks running past the end that fits stay on the line.
        if (getPosition(index, inItem) > getPosition(endIndex, endInItem)) {
            index = untrimmedIndex;
            inItem = untrimmedInItem;
        }
    }
    trimEndPosition(text, index, inItem, endIndex, endInItem, reach);
    std::shared_ptr<FTLine> line = getSubRun(index, inItem, endIndex, endInItem);
    line->setComposedReach(reach);
    position = getPosition(endIndex, endInItem) + 1;
    return line;
}

void FTParagraph::findEndPosition(int32_t startItem, int32_t startOffset, int32_t& endItem,
                                  int32_t& endOffset, double width)
{
    const FTObjectPtr& first = items.at(static_cast<size_t>(startItem));
    double x = breakingWidth(first, startOffset, first->getLength(), 0.0);
    if (x >= width) {
        endItem = startItem;
        // A picture stands whole on its line, however wide.
        endOffset = IsPictureClass(first)
                        ? 1
                        : std::min(first->seekEndPosition(startOffset, Truncated(width)), first->getLength());
        return;
    }
    for (int32_t index = startItem + 1;; ++index) {
        if (index >= getItemCount()) {
            endItem = getItemCount() - 1;
            endOffset = items.back()->getLength();
            return;
        }
        const FTObjectPtr& item = items.at(static_cast<size_t>(index));
        const double reached = x + breakingWidth(item, x);
        if (reached < width) {
            x = reached;
            continue;
        }
        endItem = index;
        if (reached == width) {
            endOffset = item->getLength();
            return;
        }
        endOffset = std::min(item->seekEndPosition(1, Truncated(width - x)), item->getLength());
        if (endOffset == 0) {
            // An object that does not fit moves whole to the next line.
            endItem = index - 1;
            endOffset = items.at(static_cast<size_t>(endItem))->getLength();
        }
        return;
    }
}

void FTParagraph::trimStartPosition(const QString& text, int32_t& startItem, int32_t& startOffset,
                                    int32_t& reach) const
{
    if (startItem == 0 && startOffset == 0) return;
    // A right-aligned line keeps the blanks the line before handed on.
    if (getAlignment() == 3) return;
    int32_t position = getPosition(startItem, startOffset);
    while (position <= text.size() && IsSkippedAtLineStart(CodeAt(text, position)))
        ++position;
    reach = std::max(reach, position);
    if (position <= text.size())
        getIndexOffsetFromPosition(FTParagraphOffset(position), startItem, startOffset);
}

void FTParagraph::trimEndPosition(const QString& text, int32_t startItem, int32_t startOffset,
                                  int32_t& endItem, int32_t& endOffset, int32_t& reach) const
{
    const int32_t characters = getLength();
    int32_t end =
        breakPosition(text, getPosition(startItem, startOffset), getPosition(endItem, endOffset), reach);
    // Blanks that the next line would skip at its start stay on this line,
    // so that every character belongs to a line and line starts stay true
    // paragraph offsets.
    if (getAlignment() != 3) {
        int32_t next = end + 1;
        while (next <= characters && IsSkippedAtLineStart(CodeAt(text, next)))
            ++next;
        reach = std::max(reach, next);
        if (next <= characters) end = next - 1;
    }
    getIndexOffsetFromPosition(FTParagraphOffset(end), endItem, endOffset);
}

int32_t FTParagraph::breakPosition(const QString& text, int32_t start, int32_t last, int32_t& reach) const
{
    const int32_t characters = getLength();
    if (last >= characters) return last;
    // A line may always break before an inline object.
    if (CodeAt(text, last + 1) == 0) return last;
    if (getAlignment() == 1 && IsBreakSpace(CodeAt(text, last))) {
        if (CodeAt(text, last) == 9) return last;
        // The blanks that follow hang at the end of this line.
        int32_t next = last + 1;
        while (next <= characters && IsBreakSpace(CodeAt(text, next)))
            ++next;
        reach = std::max(reach, next);
        return next > characters ? last : next - 1;
    }
    int32_t space = last;
    while (space >= start && !IsBreakSpace(CodeAt(text, space)))
        --space;
    if (space < start) return last;
    if (getAlignment() != 3) return space;
    // Right aligned: the blanks go to the next line.
    int32_t textEnd = space;
    while (textEnd >= start && IsBreakSpace(CodeAt(text, textEnd)))
        --textEnd;
    return textEnd >= start ? textEnd : space;
}

std::shared_ptr<FTLine> FTParagraph::getSubRun(int32_t startItem, int32_t startOffset, int32_t endItem,
                                               int32_t endOffset)
{
    // Exactly the pieces' room: a long text keeps every line.
    const auto pieces =
        static_cast<size_t>(endItem - startItem + (startItem == endItem || endOffset > 0 ? 1 : 0));
    auto line = std::make_shared<FTLine>(parentControl(), getLineSpacing(), pieces);
    const auto at = [this](int32_t index) -> const FTObjectPtr& {
        return items.at(static_cast<size_t>(index));
    };
    // A run the line shows whole is the paragraph's own run, which no other
    // line holds: the paragraph hands its lines copies before it changes a
    // run in place (detachLineRuns). A run cut by the line is a copy.
    const auto shareWhole = [this, &line, &at](int32_t index, int32_t from, int32_t to) {
        const FTObjectPtr& item = at(index);
        const int32_t characters = item->getLength();
        if (!AsRun(item) || characters == 0 || from > 1 || to < characters || item.use_count() != 1)
            return false;
        linesShareRuns = true;
        line->addObject(item);
        return true;
    };
    // Pictures are shared with the lines and stand whole on them: cutting one
    // would only move the selection of the paragraph's own picture.
    const auto cut = [](const FTObjectPtr& original, const FTObjectPtr& piece) { return piece != original; };
    if (startItem == endItem) {
        if (shareWhole(startItem, startOffset, endOffset)) return line;
        const FTObjectPtr piece = cloneItem(at(startItem));
        if (FTStyleRun* run = AsRun(piece); run && cut(at(startItem), piece)) {
            run->keepRange(startOffset, endOffset);
        } else if (cut(at(startItem), piece)) {
            piece->deleteRight(endOffset);
            piece->deleteLeft(startOffset);
        }
        line->addObject(piece);
        return line;
    }
    if (!shareWhole(startItem, startOffset, at(startItem)->getLength())) {
        const FTObjectPtr head = cloneItem(at(startItem));
        if (FTStyleRun* run = AsRun(head); run && startOffset >= 1 && cut(at(startItem), head))
            run->keepRange(startOffset, run->getLength());
        else if (startOffset >= 1 && cut(at(startItem), head))
            head->deleteLeft(startOffset);
        line->addObject(head);
    }
    for (int32_t index = startItem + 1; index < endItem; ++index)
        if (!shareWhole(index, 1, at(index)->getLength())) line->addObject(cloneItem(at(index)));
    if (endOffset > 0 && !shareWhole(endItem, 1, endOffset)) {
        const FTObjectPtr tail = cloneItem(at(endItem));
        if (cut(at(endItem), tail)) tail->deleteRight(endOffset);
        line->addObject(tail);
    }
    return line;
}

FTObjectPtr FTParagraph::firstItemLook()
{
    // An empty paragraph's run, shown by its one line as a run shown whole
    // is: a copy for every empty paragraph of a long text weighs more than
    // its line.
    const FTObjectPtr& first = items.front();
    if (!AsRun(first) || first.use_count() != 1) return std::dynamic_pointer_cast<FTObject>(first->clone());
    linesShareRuns = true;
    return first;
}

void FTParagraph::detachLineRuns()
{
    if (!linesShareRuns) return;
    linesShareRuns = false;
    for (const auto& line : lines)
        line->ownSharedRuns();
}

void FTParagraph::trimLines()
{
    int32_t start = 0;
    for (const auto& line : lines) {
        line->trim(start);
        start += line->getLength();
    }
}

void FTParagraph::computeHeight()
{
    double height = getBeforeParagraphSpaceLength() + getAfterParagraphSpaceLength();
    for (const auto& line : lines)
        height += line->getHeight(1.0);
    const int32_t last = getLineCount() - 1;
    Measures& made = lines.extra();
    made.height = height;
    made.wholeHeights = {getHeight(false, 0, last, 1.0), getHeight(true, 0, last, 1.0)};
    made.wholeHeightsLines = getLineCount();
    made.wholeHeightsTag = static_cast<float>(QMModule_FTC::GetStyleRunTagHeight());
}

void FTParagraph::locateCharacter(int32_t position, int32_t& index, int32_t& positionInItem) const
{
    if (position <= 0) {
        index = 0;
        positionInItem = 0;
        return;
    }
    index = -1;
    positionInItem = -1;
    if (items.empty() || items.back()->getEndPosition() < position) return;
    // Item ends never decrease; the first ending at or after the character holds it.
    const auto found =
        std::lower_bound(items.begin(), items.end(), position,
                         [](const FTObjectPtr& item, int32_t p) { return item->getEndPosition() < p; });
    const FTObject& item = **found;
    if (item.getStartPosition() > position) return;
    index = static_cast<int32_t>(found - items.begin());
    positionInItem = position - item.getStartPosition() + 1;
}

void FTParagraph::populateLineTabs(int32_t startItem, int32_t startInItem, double width)
{
    const FTObjectPtr first = getItem(startItem);
    if (!first) return;
    double x = 0.0;
    if (auto* tab = dynamic_cast<FTTab*>(first.get()))
        x = runTabToStop(*tab, 0.0);
    else
        x = breakingWidth(first, startInItem, first->getLength(), 0.0);
    // Items behind the first that reaches the width belong to later lines,
    // which set their tabs from their own start.
    for (int32_t index = startItem + 1; index < getItemCount() && x < width; ++index) {
        const FTObjectPtr& item = items.at(static_cast<size_t>(index));
        if (auto* tab = dynamic_cast<FTTab*>(item.get()))
            x = runTabToStop(*tab, x);
        else
            x += breakingWidth(item, x);
    }
}

double FTParagraph::breakingWidth(const FTObjectPtr& item, int32_t from, int32_t to, double x)
{
    if (FTStyleRun* run = AsRun(item)) return run->advanceWidth(from, to);
    return item->getWidth(from, to, 1.0, x);
}

double FTParagraph::breakingWidth(const FTObjectPtr& item, double x)
{
    if (FTStyleRun* run = AsRun(item)) return run->advanceWidth(1, run->getLength());
    return item->getWidth(1.0, x);
}

// ---- Widths ----------------------------------------------------------------------------

double FTParagraph::getWrapWidth()
{
    const double inches = controlDocument().getMarginWidth() - pa->leftMargin - pa->rightMargin;
    return FTUtilities::getScaledLength(inches, 1.0, kPixelsPerInch);
}

double FTParagraph::getFirstLineWidth(double scale) const
{
    const double inches =
        controlDocument().getMarginWidth() - pa->leftMargin - pa->rightMargin - pa->firstIndent;
    return FTUtilities::getScaledLength(inches, scale, kPixelsPerInch);
}

double FTParagraph::getFirstIndentWidth(double scale) const
{
    return FTUtilities::getScaledLength(pa->firstIndent, scale, kPixelsPerInch);
}

double FTParagraph::getLeftMarginWidth() const
{
    return FTUtilities::getScaledLength(pa->leftMargin, 1.0, kPixelsPerInch);
}

double FTParagraph::getRightMarginWidth() const
{
    return FTUtilities::getScaledLength(pa->rightMargin, 1.0, kPixelsPerInch);
}

double FTParagraph::getSingleLineWidth()
{
    if (lines.readExtra().singleLineWidth < 0.0) {
        double sum = 0.0;
        for (const FTObjectPtr& item : items)
            sum += item->getWidth(1.0, 0.0);
        lines.extra().singleLineWidth = sum;
    }
    return lines.readExtra().singleLineWidth;
}

// ---- Page slices ----------------------------------------------------------------------------

void FTParagraph::addFullProxy(int32_t page, double composePosition)
{
    clearProxies(-1);
    editSlices().push_back(std::make_shared<FTParagraphProxy>(parentControl(), shared_from_this(), page, 0,
                                                              getLineCount() - 1, composePosition));
}

void FTParagraph::addPartialProxy(int32_t page, int32_t firstLine, int32_t lastLine, double composePosition)
{
    editSlices().push_back(std::make_shared<FTParagraphProxy>(parentControl(), shared_from_this(), page,
                                                              firstLine, lastLine, composePosition));
}

void FTParagraph::placeSlices(const std::vector<SlicePlace>& places)
{
    // A paragraph across pages is cut again wherever a line before it moved:
    // its slices move, instead of leaving their lists to be made anew.
    Slices& kept = editSlices();
    // Held here while it clears: clearing takes it out of the list.
    while (kept.size() > places.size())
        std::shared_ptr<FTParagraphProxy>(kept.back())->clear();
    for (size_t index = 0; index < places.size(); ++index) {
        const SlicePlace& place = places[index];
        if (index < kept.size())
            kept[index]->moveTo(place.page, place.firstLine, place.lastLine, place.composePosition);
        else
            addPartialProxy(place.page, place.firstLine, place.lastLine, place.composePosition);
    }
}
