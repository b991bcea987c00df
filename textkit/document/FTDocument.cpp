/*
 * Holds the paragraph list and keeps what depends on it in step: each paragraph's stored index,
 * the marks for composition, the cached sums and the redraw state. Adding or removing a paragraph
 * moves the marks, changes the list, resets the sums through paragraphListMoved() and renumbers
 * what lies behind; removeParagraph() leaves that last step to its caller. Caret, selection ends,
 * styles and page geometry are set up by construct(), which needs the document to be owned by a
 * shared pointer already. Composition itself is only requested here, by marking paragraphs dirty.
 * After dispose() the caret, selection ends and control are gone, so methods that use them must
 * not be called.
 */
#include "FTDocument.h"

#include "textkit/base/FormattedText.h"
#include "textkit/base/FTException.h"
#include "textkit/layout/FTBaseTimer.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/lines/FTPage.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/paragraph/FTTabStop.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/runs/FTCharacterStyle.h"
#include "textkit/runs/FTParagraphStyle.h"

#include <algorithm>
#include <cmath>
#include <QPrinter>

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr int32_t kDataTimerPeriod = 25;
constexpr int32_t kSpellCheckTimerPeriod = 1;
constexpr double kDefaultStyleAfterSpace = 0.15;
constexpr FTColor kWhite = 0xFFFFFF;

// Drops the fraction towards zero, so 6.5 gives 6 and -2.7 gives -2; the value has to fit an
// int32_t.
int32_t Truncated(double value)
{
    return static_cast<int32_t>(std::trunc(value));
}

// Scales red, green and blue separately and drops their fractions: 0x804020 at 0.5 gives 0x402010.
// The factor must not exceed 1, or a component could spill into the one above it.
FTColor Shade(FTColor colour, double factor)
{
    const auto part = [&](int shift) {
        return static_cast<FTColor>(std::trunc(((colour >> shift) & 0xFF) * factor)) << shift;
    };
    return part(16) | part(8) | part(0);
}

} // namespace

// ---- Construction ------------------------------------------------------------------

FTDocumentPtr FTDocument::create(FormattedText* control, FTColor backgroundColor)
{
    // Two steps, because shared_from_this() works only once a shared pointer owns the object; the
    // constructor could not hand the document to the caret or the timers.
    auto document = std::make_shared<FTDocument>(ConstructionKey(), control);
    document->construct(backgroundColor);
    return document;
}

FTDocument::FTDocument(ConstructionKey, FormattedText* control) : FTBase(control) {}

FTDocument::~FTDocument() = default;

// Runs after the constructor, so the virtual createDefaultParagraphStyle() reaches the override of
// a class made through createAs().
void FTDocument::construct(FTColor backgroundColor)
{
    // No selection is a pair of cleared objects, not null pointers: getSelectionRange() and the
    // setSelectionRange() forms use both ends without testing for null.
    selectStart = newInsertionOffset(0, 0);
    selectEnd = newInsertionOffset(0, 0);
    selectStart->clear();
    selectEnd->clear();
    defaultParagraphStyle = createDefaultParagraphStyle();
    insertionPoint = std::make_shared<FTInsertionPoint>(parentControl(), shared_from_this(), true);
    computeBorderColors(backgroundColor);
    setResolution(72);
    setPageSize(8.5, 11.0);
    margins = {1.0, 1.0, 1.0, 1.0};
    setPageSpace(10);
    setPageBackgroundColor(kWhite);
    startThreads();
}

FTParagraphStylePtr FTDocument::createDefaultParagraphStyle()
{
    FormattedText& control = requireControl();
    FTParagraphStylePtr style = control.callDefaultParagraphStyle();
    if (!style) {
        style = std::make_shared<FTParagraphStyle>(&control, QString());
        style->setFontName(control.DefaultFont());
        style->setFontSize(control.DefaultFontSize());
        style->setTextColor(control.DefaultTextColor);
        style->setAfterSpace(kDefaultStyleAfterSpace);
    }
    // Written on the host's style as well. New paragraphs are given this id, and
    // getParagraphStyle(0) comes back to the default style as long as no stored style has the id
    // 0.
    style->setId(0);
    return style;
}

void FTDocument::computeBorderColors(FTColor backgroundColor)
{
    // The factors run from 0.125 to 0.875: a background of 0x808080 gives 0x101010 first and
    // 0x707070 last.
    for (size_t i = 0; i < borderColors.size(); ++i)
        borderColors[i] = Shade(backgroundColor, static_cast<double>(i + 1) * 0.125);
}

void FTDocument::startThreads()
{
    updateDataTimer = std::make_unique<FTUpdateDataTimer>(shared_from_this(), kDataTimerPeriod);
    spellCheckTimer = std::make_unique<FTSpellCheckTimer>(shared_from_this(), kSpellCheckTimerPeriod);
}

FTInsertionOffsetPtr FTDocument::newInsertionOffset(const FTInsertionOffset& position)
{
    return newInsertionOffset(position.paragraph, position.offset);
}

FTInsertionOffsetPtr FTDocument::newInsertionOffset(int32_t paragraphIndex, int32_t offset)
{
    return std::make_shared<FTInsertionOffset>(shared_from_this(), paragraphIndex, offset, false);
}

// ---- Paragraph list ----------------------------------------------------------

FTParagraphPtr FTDocument::getParagraph(int32_t index) const
{
    return index >= 0 && index < getParagraphCount() ? paragraphs.at(static_cast<size_t>(index)) : nullptr;
}

// Trusts the paragraph's stored index only if the paragraph listed there has the same id. Indexes
// are out of step between removeParagraph() and the renumbering, and a paragraph may not be listed
// at all; then the lengths are added up until the id turns up.
int32_t FTDocument::getParagraphStart(const FTParagraph& paragraph) const
{
    if (const FTParagraphPtr listed = getParagraph(paragraph.getAbsoluteIndex());
        listed && listed->getId() == paragraph.getId())
        return totals.start(paragraphs, paragraph.getAbsoluteIndex());
    int32_t start = 0;
    for (const FTParagraphPtr& each : paragraphs) {
        if (each->getId() == paragraph.getId()) break;
        start += each->getLength();
    }
    return start;
}

int32_t FTDocument::getParagraphStart(int32_t index) const
{
    // An index equal to the count is allowed and gives the end of the document; a negative one
    // counts as 0.
    if (index > getParagraphCount())
        throw FTException(
            QStringLiteral("FTDocument.getParagraphStart: index %1 is outside the list.").arg(index));
    return totals.start(paragraphs, std::max(index, 0));
}

int32_t FTDocument::getLength() const
{
    return totals.length(paragraphs);
}

int32_t FTDocument::getLineCount() const
{
    // Added up anew on every call, unlike the characters and words, which come from the totals.
    int32_t sum = 0;
    for (const FTParagraphPtr& paragraph : paragraphs)
        sum += paragraph->getLineCount();
    return sum;
}

int32_t FTDocument::getWordCount() const
{
    return totals.wordCount(paragraphs);
}

void FTDocument::insertParagraphAt(int32_t index, const FTParagraphPtr& paragraph)
{
    // The index must lie between 0 and the count, which the callers see to; the iterator
    // arithmetic does not check it.
    paragraphs.insert(paragraphs.begin() + index, paragraph);
    paragraphListMoved();
    updateParagraphIndexes(index);
}

FTParagraphPtr FTDocument::addNewParagraph(FTParagraph* after)
{
    FTParagraphPtr paragraph;
    if (after) {
        const int32_t index = after->getAbsoluteIndex() + 1;
        if (index < 0 || index > getParagraphCount())
            throw FTException(
                QStringLiteral("FTDocument.addNewParagraph: index %1 is outside the list.").arg(index));
        // The marks for composition stay with the paragraphs behind; the new
        // one marks its place as it is made.
        dirtyIndexes.insertPlace(index);
        paragraph = std::make_shared<FTParagraph>(parentControl(), index, *after);
        insertParagraphAt(index, paragraph);
    } else {
        // An appended paragraph has nothing behind it, so no marks move and no index changes.
        const FTParagraphStyle& style = FTRequire(
            defaultParagraphStyle, QStringLiteral("FTDocument.addNewParagraph: the default paragraph style"));
        paragraph = std::make_shared<FTParagraph>(parentControl(), getParagraphCount(), style.getId());
        paragraphs.push_back(paragraph);
        paragraphListMoved();
    }
    // Done once the paragraph is listed: setDirtyParagraph() ignores an index equal to the count,
    // which is what an appended paragraph has until then.
    paragraph->makeDirty();
    return paragraph;
}

FTParagraphPtr FTDocument::insertNewParagraph()
{
    const FTParagraphStyle& style = FTRequire(
        defaultParagraphStyle, QStringLiteral("FTDocument.insertNewParagraph: the default paragraph style"));
    // Moves every mark up before the new paragraph exists: marks at 0 and 3 become 1 and 4, and
    // place 0 is free for the new one.
    dirtyIndexes.insertPlace(0);
    auto paragraph = std::make_shared<FTParagraph>(parentControl(), 0, style.getId());
    insertParagraphAt(0, paragraph);
    paragraph->makeDirty();
    return paragraph;
}

FTParagraphPtr FTDocument::insertNewParagraph(const FTInsertionOffset& position)
{
    const FTParagraphPtr paragraph = getParagraph(position.paragraph);
    return paragraph ? insertNewParagraph(*paragraph, position.offset) : nullptr;
}

FTParagraphPtr FTDocument::insertNewParagraph(FTParagraph& paragraph, int32_t offset)
{
    // Split in the merged form (numbered with it), as the kit XML holds it:
    // an undone and redone split cuts the same runs.
    paragraph.optimizeParagraph();
    // At the offset, but never between the halves of a surrogate pair: a
    // caret stands between whole characters anyway, and a split where a
    // selection was just taken out or an insertion ended (a letter before a
    // combining mark) belongs exactly there.
    int32_t at = std::clamp(offset, 0, paragraph.getLength());
    // Read from the two characters at the gap: the whole text would be made
    // and kept for every line a long paste splits off.
    if (at > 0 && at < paragraph.getLength()) {
        // Reads the characters on both sides of the gap, counted from 1 with both ends included:
        // for offset 2 these are characters 2 and 3. If they are the two halves of a pair, the
        // split moves to 3 and the pair stays whole in the first half.
        const QString around = paragraph.getText(FTItemPosition(at), FTItemPosition(at + 1));
        if (around.size() == 2 && around.at(0).isHighSurrogate() && around.at(1).isLowSurrogate()) ++at;
    }
    const FTParagraphOffset split(at);
    // The second half has to exist before the content moves. When nothing follows the split, it
    // keeps the items it was made with.
    const FTParagraphPtr second = addNewParagraph(&paragraph);
    const std::vector<FTObjectPtr> leftOvers = paragraph.getLeftOvers(FTTextPositions::characterAfter(split));
    if (!leftOvers.empty()) {
        // As they were: an empty run after a tab stays with it.
        second->clearItems(-1);
        second->takeItems(leftOvers);
        second->updatePositions(true);
    }
    // The caret moves into the second half, so whatever is inserted next lands after the split.
    insertionPoint->setInsertionPoint(second.get(), 0, true, false);
    return second;
}

void FTDocument::removeParagraph(int32_t index)
{
    const FTParagraphPtr removed = getParagraph(index);
    if (!removed)
        throw FTException(
            QStringLiteral("FTDocument.removeParagraph: index %1 is outside the list.").arg(index));
    // The break after the removed paragraph becomes that of the one before it: if A ends with a CR
    // and B with an LF, removing B leaves A ending with the LF. It is read before clear() empties
    // the paragraph.
    if (index > 0) {
        FTParagraph& previous = *paragraphs.at(static_cast<size_t>(index - 1));
        const int32_t type = QMModule_FTC::GetLineEnding(*removed);
        const int32_t styleId = QMModule_FTC::GetLineEndingStyle(*removed);
        QMModule_FTC::SetLineEnding(previous, type, styleId);
    }
    removed->clear();
    paragraphs.erase(paragraphs.begin() + index);
    // The marks follow the new places at once, while the paragraphs behind still report their old
    // indexes. Until updateParagraphIndexes() has run, marking by a paragraph's own index would
    // hit the place after it.
    dirtyIndexes.erasePlace(index);
    paragraphListMoved();
}

void FTDocument::deleteParagraph(int32_t paragraphId)
{
    for (int32_t index = 0; index < getParagraphCount(); ++index) {
        if (paragraphs.at(static_cast<size_t>(index))->getId() != paragraphId) continue;
        // Removing shifts the list under the loop, so the walk ends here.
        removeParagraph(index);
        updateParagraphIndexes(index);
        return;
    }
}

void FTDocument::combineParagraphs(int32_t index)
{
    // Of three paragraphs, 0 and 1 can take in the next one, while 2 has none and returns. A
    // negative index gets past this test and fails at FTRequire.
    if (index > getParagraphCount() - 2) return;
    FTParagraph& merged =
        FTRequire(getParagraph(index), QStringLiteral("FTDocument.combineParagraphs: paragraph"));
    merged.addParagraph(*paragraphs.at(static_cast<size_t>(index + 1)));
    // The looks at the joint settle now, before an edit there takes one.
    merged.optimizeParagraph();
    // Only after the content has moved over, as removal clears the paragraph; it also hands that
    // paragraph's line ending to the merged one.
    removeParagraph(index + 1);
    updateParagraphIndexes(index + 1);
}

void FTDocument::clearParagraphs()
{
    // Emptied one by one, since a paragraph still shared elsewhere outlives the list.
    for (const FTParagraphPtr& paragraph : paragraphs)
        paragraph->clear();
    paragraphs.clear();
    paragraphListMoved();
}

void FTDocument::checkFirstParagraph()
{
    if (paragraphs.empty() || !paragraphs.front()->getPageBreak()) return;
    insertNewParagraph();
    markAllParagraphsDirty();
}

// Restores the rule that a paragraph's stored index is its place. addNewParagraph(), the quick way
// of getParagraphStart() and scanForDirtyParagraphs() rely on it. The cost grows with the number
// of paragraphs behind the start.
void FTDocument::updateParagraphIndexes(int32_t start)
{
    for (int32_t index = std::max(start, 0); index < getParagraphCount(); ++index)
        paragraphs.at(static_cast<size_t>(index))->setAbsoluteIndex(index);
}

void FTDocument::optimizeAllParagraphs()
{
    for (const FTParagraphPtr& paragraph : paragraphs)
        paragraph->optimizeParagraph();
}

// ---- Named styles and default tab stops ---------------------------------------

void FTDocument::addCharacterStyle(const FTCharacterStylePtr& style)
{
    const int32_t id = FTRequire(style, QStringLiteral("FTDocument.addCharacterStyle: the style")).getId();
    characterStyles.put(id, style);
}

void FTDocument::addParagraphStyle(const FTParagraphStylePtr& style)
{
    const QString name =
        FTRequire(style, QStringLiteral("FTDocument.addParagraphStyle: the style")).getStyleName();
    paragraphStyles.put(name, style);
}

FTCharacterStylePtr FTDocument::getCharacterStyle(int32_t styleId) const
{
    return characterStyles.get(styleId);
}

FTCharacterStylePtr FTDocument::getCharacterStyle(const QString& name) const
{
    // The table is keyed by id, so a name has to be searched for, and the first match wins when
    // styles share one.
    return characterStyles.findFirst([&name](const FTCharacterStyle& style) {
        return style.getStyleName().compare(name, Qt::CaseInsensitive) == 0;
    });
}

bool FTDocument::hasCharacterStyle(const QString& name) const
{
    return getCharacterStyle(name) != nullptr;
}

void FTDocument::clearCharacterStyles()
{
    characterStyles.clear();
}

FTParagraphStylePtr FTDocument::getParagraphStyle(int32_t styleId) const
{
    const FTParagraphStylePtr found = paragraphStyles.findFirst(
        [styleId](const FTParagraphStyle& style) { return style.getId() == styleId; });
    // A caller cannot tell this fallback from a stored style, and it is null when the default
    // style has been set to none. For names, hasParagraphStyle() tells the two apart.
    return found ? found : defaultParagraphStyle;
}

FTParagraphStylePtr FTDocument::getParagraphStyle(const QString& name) const
{
    const FTParagraphStylePtr found = paragraphStyles.get(name);
    return found ? found : defaultParagraphStyle;
}

bool FTDocument::hasParagraphStyle(const QString& name) const
{
    return paragraphStyles.contains(name);
}

void FTDocument::clearParagraphStyles()
{
    paragraphStyles.clear();
}

void FTDocument::setDefaultParagraphStyle(const FTParagraphStylePtr& style)
{
    defaultParagraphStyle = style;
}

std::shared_ptr<const std::vector<FTTabStopPtr>> FTDocument::shareDefaultTabStops() const
{
    // Copied on the first request after a change. Changing the stops drops this pointer and leaves
    // the copied list alone, so whoever holds an earlier copy keeps an unchanged list.
    if (!sharedDefaultTabStops)
        sharedDefaultTabStops = std::make_shared<const std::vector<FTTabStopPtr>>(defaultTabStops);
    return sharedDefaultTabStops;
}

void FTDocument::addDefaultTabStop(int32_t type, double position)
{
    sharedDefaultTabStops.reset();
    auto stop = std::make_shared<FTTabStop>(parentControl(), type, position, true);
    const size_t place = FTTabStop::insertionPlace(defaultTabStops, position);
    defaultTabStops.insert(defaultTabStops.begin() + static_cast<std::ptrdiff_t>(place), std::move(stop));
}

void FTDocument::addDefaultTabStops(int32_t type, double spacing)
{
    defaultTabStops.clear();
    sharedDefaultTabStops.reset();
    markAllParagraphsDirty();
    // Written as a negation so that a NaN spacing stops here too. The old stops are gone by now,
    // so such a spacing leaves none.
    if (!(spacing > 0.0)) return;
    // Five stops more than fit the page: 8.5 inches at a spacing of 0.5 gives 17 + 5 = 22 stops,
    // from 0.5 to 11.0.
    const int32_t count = Truncated(getPageWidth() / spacing + 5.0);
    double position = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        position += spacing;
        defaultTabStops.push_back(std::make_shared<FTTabStop>(parentControl(), type, position, true));
    }
}

// ---- Caret and selection ---------------------------------------------------------

FTInsertionOffsetPtr FTDocument::getInsertionOffset() const
{
    return insertionPoint->getOffset();
}

void FTDocument::setInsertionPoint(const FTInsertionOffset* position, bool recalculate)
{
    if (position) insertionPoint->setInsertionPoint(position, recalculate);
}

void FTDocument::setInsertionPoint(int32_t paragraphIndex, int32_t offset, bool recalculate)
{
    insertionPoint->setInsertionPoint(paragraphIndex, offset, recalculate, false);
}

void FTDocument::setInsertionPoint(const FTParagraph* paragraph, int32_t offset, bool recalculate)
{
    insertionPoint->setInsertionPoint(paragraph, offset, recalculate, false);
}

void FTDocument::resetInsertionCaret()
{
    insertionPoint->reset();
    if (!paragraphs.empty()) insertionPoint->setInsertionPoint(0, 0, true, true);
}

bool FTDocument::isSelected(bool withParagraphs) const
{
    if (withParagraphs &&
        std::any_of(paragraphs.begin(), paragraphs.end(),
                    [](const FTParagraphPtr& paragraph) { return paragraph->hasSelection(); }))
        return true;
    // The end alone answers, because the setSelectionRange() forms set or clear both ends
    // together.
    return selectEnd && selectEnd->isSet();
}

void FTDocument::getSelectionRange(FTInsertionOffsetPtr& start, FTInsertionOffsetPtr& end) const
{
    // Copies, so a caller may move them without moving the selection.
    start = selectStart->clone();
    end = selectEnd->clone();
}

void FTDocument::setSelectionRange()
{
    selectStart->clear();
    selectEnd->clear();
    requireControl().callSelectionChangedEvent();
}

void FTDocument::setSelectionRange(const FTInsertionOffset* start, const FTInsertionOffset* end)
{
    // Reversed or unset ends clear the selection rather than being swapped. Equal ends pass and
    // are stored as an empty selection.
    if (!start || !end || !start->isSet() || !end->isSet() || start->compare(end) > 0) {
        setSelectionRange();
        return;
    }
    selectStart = start->clone();
    selectEnd = end->clone();
    // The biases are set on the stored copies, so the caller's positions keep theirs.
    FTInsertionOffset::setRelativeEndBias(selectStart.get(), selectEnd.get());
    requireControl().callSelectionChangedEvent();
}

void FTDocument::setSelectionRange(int32_t startParagraph, int32_t startOffset, int32_t endParagraph,
                                   int32_t endOffset)
{
    // The caller keeps the order.
    selectStart->set(startParagraph, startOffset);
    selectEnd->set(endParagraph, endOffset);
    FTInsertionOffset::setRelativeEndBias(selectStart.get(), selectEnd.get());
    requireControl().callSelectionChangedEvent();
}

// ---- Page geometry ------------------------------------------------------------------

bool FTDocument::showMarginGuides() const
{
    return requireControl().ShowMarginGuides;
}

FTColor FTDocument::getMarginGuideColor() const
{
    return requireControl().MarginGuideColor;
}

FTPagePtr FTDocument::getPage(int32_t index) const
{
    return index >= 0 && index < getNumberOfPages() ? pages.at(static_cast<size_t>(index)) : nullptr;
}

double FTDocument::getMarginWidth() const
{
    return getPageWidth() - getRightMargin() - getLeftMargin();
}

double FTDocument::getMarginHeight() const
{
    return getPageHeight() - getBottomMargin() - getTopMargin();
}

int32_t FTDocument::getDocumentWidth() const
{
    return Truncated(getMarginWidth());
}

double FTDocument::getPageWidthLength() const
{
    return getPageWidth() * kPointsPerInch;
}

int32_t FTDocument::getPageHeightLength() const
{
    // An 11 inch page gives 792 in page view. The other views use the length from
    // setNormalViewLength(), which is 0 until it is set.
    const double inches = requireControl().isPageViewMode() ? getPageHeight() : normalViewPageHeight;
    return Truncated(inches * kPointsPerInch);
}

double FTDocument::getTopMarginWidth() const
{
    return getTopMargin() * kPointsPerInch;
}

double FTDocument::getBottomMarginWidth() const
{
    return getBottomMargin() * kPointsPerInch;
}

double FTDocument::getLeftMarginWidth() const
{
    return getLeftMargin() * kPointsPerInch;
}

double FTDocument::getRightMarginWidth() const
{
    return getRightMargin() * kPointsPerInch;
}

int32_t FTDocument::getPageTop(int32_t page, double scale) const
{
    // The fraction is dropped after multiplying, so that it does not add up over the pages. At
    // scale 0.7 a page of 792 with a gap of 10 makes a step of 564.4, and page 3 starts at 1693; a
    // step cut to 564 would give 1692.
    const double step = getPageHeightLength() * scale + getPageSpace();
    return Truncated(page * step);
}

int32_t FTDocument::getStartOfPageDistance(int32_t page) const
{
    return getPageTop(page, requireControl().getScale());
}

double FTDocument::getTotalPageLength() const
{
    const FormattedText& control = requireControl();
    const double scale = control.getScale();
    // Three pages of 792 at scale 1 with a gap of 10 make 2406, the place where getPageTop() would
    // put a fourth page.
    if (control.isPageViewMode())
        return getNumberOfPages() * (scale * getPageHeightLength() + getPageSpace());
    // Zooming in enlarges only the margins here: a length of 720 with margins of 1 inch each gives
    // 720 + 216 = 936 at scale 1.5, and 360 + 72 = 432 at 0.5.
    return getPageHeightLength() * std::min(scale, 1.0) +
           (getTopMargin() + getBottomMargin()) * kPointsPerInch * scale;
}

void FTDocument::setMargins(double left, double right, double top, double bottom)
{
    setLeftMargin(left);
    setRightMargin(right);
    setTopMargin(top);
    setBottomMargin(bottom);
    // The single setters mark nothing, so one marking covers all four.
    markAllParagraphsDirty();
}

void FTDocument::setMargins(const FTUtilities::DisplayMargins& value)
{
    setMargins(value.left, value.right, value.top, value.bottom);
}

void FTDocument::setPageSize(double width, double height)
{
    // Only the clipping page follows the new size; no paragraph is marked, so a caller that needs
    // the lines broken again has to mark them.
    docMargins = {width, height};
    adjustClippingPage();
}

void FTDocument::setDocumentMargins(const FTUtilities::DocumentMargins& value)
{
    docMargins = value;
    adjustClippingPage();
}

void FTDocument::setPrintMarginOffsets(double, double, double, double) {}

void FTDocument::setParentControl(FormattedText* control)
{
    bindControl(control);
}

FTColor FTDocument::getPageBorderColor(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(borderColors.size()))
        throw FTException(
            QStringLiteral("FTDocument.getPageBorderColor: index %1 is outside 0 to 6.").arg(index));
    return borderColors.at(static_cast<size_t>(index));
}

void FTDocument::adjustClippingPage()
{
    const FormattedText& control = requireControl();
    double width = 0.0;
    double height = 0.0;
    if (control.isPageViewMode()) {
        // A page of 8.5 by 11 inches at display scale 1.5 needs 918 by 1188 pixels.
        width = getPageWidthLength() * control.getDisplayScale();
        height = getPageHeightLength() * control.getDisplayScale();
    } else {
        // Zoomed out, the display shows more than its own size at scale 1: 800 by 600 at scale 0.5
        // needs 1600 by 1200. At scale 1 and above the display size is enough.
        const double scale = control.getScale() < 1.0 ? control.getScale() : 1.0;
        width = control.getDisplayWidth() / scale;
        height = control.getDisplayHeight() / scale;
    }
    // At least one pixel each way, since a QImage without width or height is a null image. A new
    // image starts with undefined pixels, while one of unchanged size keeps what was drawn on it.
    const QSize size(std::max(Truncated(width), 1), std::max(Truncated(height), 1));
    if (clippingPage.size() != size) clippingPage = QImage(size, QImage::Format_ARGB32);
}

// ---- Composition marks, layout and timers ---------------------------------------------

void FTDocument::setDirtyParagraph(int32_t index)
{
    if (index < 0 || index > getParagraphCount() - 1) return;
    dirtyIndexes.insert(index);
    // A changed paragraph may have another length or word count, so its share of the sums is out
    // of date too. Cleaning the mark later does not touch the sums.
    totals.markStale(index);
}

void FTDocument::setCleanParagraph(int32_t index)
{
    dirtyIndexes.erase(index);
}

std::vector<int32_t> FTDocument::getDirtyIndexes() const
{
    // Returned by value, so a caller may mark and clean paragraphs while walking the list.
    return dirtyIndexes.sorted();
}

void FTDocument::markAllParagraphsDirty()
{
    redrawDamage.all = true;
    // Emptied before the paragraphs mark themselves from first to last, so the indexes arrive in
    // ascending order and need no sorting.
    dirtyIndexes.clear();
    for (const FTParagraphPtr& paragraph : paragraphs)
        paragraph->makeDirty();
}

void FTDocument::scanForDirtyParagraphs()
{
    dirtyIndexes.clear();
    // Goes by each paragraph's stored index, so the list has to be renumbered before this runs.
    for (const FTParagraphPtr& paragraph : paragraphs)
        if (paragraph->isDirty()) setDirtyParagraph(paragraph->getAbsoluteIndex());
}

void FTDocument::restartUpdateData()
{
    // Does nothing once the timers have been released.
    if (updateDataTimer) updateDataTimer->restart();
}

void FTDocument::releaseThreads()
{
    // Each timer is stopped before it is destroyed. The null tests make a second call harmless.
    if (updateDataTimer) updateDataTimer->kill();
    updateDataTimer.reset();
    if (spellCheckTimer) spellCheckTimer->kill();
    spellCheckTimer.reset();
}

void FTDocument::dispose()
{
    for (const FTPagePtr& page : pages)
        page->clear();
    for (const FTParagraphPtr& paragraph : paragraphs)
        paragraph->clear();
    characterStyles.clear();
    clippingPage = QImage();
    defaultParagraphStyle.reset();
    dirtyIndexes.clear();
    // From here on there is no caret, and the selection ends follow below. getInsertionOffset()
    // and getSelectionRange() would go through null pointers.
    insertionPoint.reset();
    paragraphStyles.clear();
    printer.reset();
    resizeParagraph.reset();
    resizePicture.reset();
    selectEnd.reset();
    selectStart.reset();
    // Dropped without the kill() that releaseThreads() gives them, which is why that call has to
    // come first.
    spellCheckTimer.reset();
    updateDataTimer.reset();
    bindControl(nullptr);
    defaultTabStops.clear();
    sharedDefaultTabStops.reset();
    pages.clear();
    paragraphs.clear();
    // Comes after the list is emptied, so that the sums do not go on answering for paragraphs that
    // are gone.
    paragraphListMoved();
}
