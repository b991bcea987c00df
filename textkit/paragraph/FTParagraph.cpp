#include "FTParagraph.h"

#include "textkit/base/FTException.h"
#include "textkit/control/FormattedText.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTLine.h"
#include "textkit/lines/FTParagraphProxy.h"
#include "textkit/paragraph/FTTabStop.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/runs/FTParagraphStyle.h"
#include "textkit/runs/FTStyleRun.h"
#include "textkit/runs/FTTab.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr FTColor kNoBackground = 0xFFFFFF;

FTStyleRun* AsRun(const FTObjectPtr& item)
{
    return dynamic_cast<FTStyleRun*>(item.get());
}

bool IsRun(const FTObjectPtr& item)
{
    return AsRun(item) != nullptr;
}

// Pictures, the host's inline objects and the special-character markers:
// every item kind that is neither a style run nor a tab.
bool IsPictureClass(const FTObjectPtr& item)
{
    return item && !IsRun(item) && !dynamic_cast<FTTab*>(item.get());
}

bool IsEmptyUnsavedRun(const FTObjectPtr& item)
{
    const FTStyleRun* run = AsRun(item);
    return run && run->getLength() == 0 && !run->isSaved();
}

bool SameStyle(const FTObjectPtr& first, const FTObjectPtr& second)
{
    FTStyleRun* a = AsRun(first);
    FTStyleRun* b = AsRun(second);
    return a && b && a->isSameStyle(*b);
}

} // namespace

// ---- Construction ------------------------------------------------------------------

FTParagraph::FTParagraph(FormattedText* control, int32_t index, FTParagraph& templateParagraph)
    : FTBase(control)
{
    construct(index);
    setParagraphStyle(templateParagraph.getParagraphStyle(), true);
    copyParagraphStyle(templateParagraph, true);
    makeDirty();
}

FTParagraph::FTParagraph(FormattedText* control, int32_t index, int32_t paragraphStyle) : FTBase(control)
{
    construct(index);
    setParagraphStyle(paragraphStyle, true);
    makeDirty();
}

FTParagraph::~FTParagraph() = default;

void FTParagraph::construct(int32_t index)
{
    pa.alignment = 1;
    pa.lineSpacing = 1.0;
    pa.backgroundColor = kNoBackground;
    setAbsoluteIndex(index);
    id = FTUtilities::getNewID();
    items.push_back(std::make_shared<FTStyleRun>(parentControl(), true));
}

FTBasePtr FTParagraph::clone() const
{
    // Reading the template's line ending puts its tag keys in place, the one
    // change a copy makes to the paragraph it copies.
    auto& self = const_cast<FTParagraph&>(*this);
    auto copy = std::make_shared<FTParagraph>(parentControl(), -1, self);
    copy->items.clear();
    copy->currentText.clear();
    copy->currentTextWithPictures.clear();
    FTBase::copy(*copy);
    for (const FTObjectPtr& item : items)
        copy->items.push_back(std::dynamic_pointer_cast<FTObject>(item->clone()));
    copy->length = -1;
    return copy;
}

void FTParagraph::setParent(FormattedText* control)
{
    FTBase::setParent(control);
    for (const FTObjectPtr& item : items)
        item->setParent(control);
}

void FTParagraph::changeParent(FormattedText* control)
{
    FTBase::setParent(control);
    // No item kind moves differently from the base, so the items' own move
    // binds them to the same control and document.
    for (const FTObjectPtr& item : items)
        item->FTBase::setParent(control);
}

FTDocument& FTParagraph::controlDocument() const
{
    return FTRequire(requireControl().getDoc(), QStringLiteral("FTParagraph: the control's document"));
}

FTObjectPtr FTParagraph::cloneItem(const FTObjectPtr& item)
{
    if (IsPictureClass(item)) return item;
    return std::dynamic_pointer_cast<FTObject>(item->clone());
}

// ---- Attributes ------------------------------------------------------------------

void FTParagraph::setAlignment(int32_t value)
{
    pa.alignment = value >= 1 && value <= 3 ? value : 1;
    makeDirty();
}

void FTParagraph::setLineSpacing(double value)
{
    pa.lineSpacing = value > 0.0 ? value : 1.0; // NaN compares false
    makeDirty();
}

void FTParagraph::setAfterSpace(double inches)
{
    pa.afterSpace = inches;
    afterParagraphSpaceCache = -1.0;
    makeDirty();
}

void FTParagraph::setBeforeSpace(double inches)
{
    pa.beforeSpace = inches;
    makeDirty();
}

void FTParagraph::setFirstIndent(double inches)
{
    pa.firstIndent = inches;
    wrapWidthCache = -1.0;
    makeDirty();
}

void FTParagraph::setLeftMargin(double inches)
{
    pa.leftMargin = std::max(inches, 0.0);
    wrapWidthCache = -1.0;
    if (!requireControl().isSingleViewMode()) makeDirty();
}

void FTParagraph::setRightMargin(double inches)
{
    pa.rightMargin = std::max(inches, 0.0);
    wrapWidthCache = -1.0;
    if (!requireControl().isSingleViewMode()) makeDirty();
}

void FTParagraph::setBackgroundColor()
{
    pa.backgroundColor = kNoBackground;
}

void FTParagraph::setBackgroundColor(FTColor colour)
{
    pa.backgroundColor = colour;
}

void FTParagraph::verifyAttibutes()
{
    FTDocument& document = requireDoc();
    if (pa.leftMargin + pa.rightMargin < document.getMarginWidth()) return;
    switch (pa.alignment) {
    case 1:
        pa.rightMargin = 0.0;
        break;
    case 2:
        pa.leftMargin = 0.0;
        pa.rightMargin = 0.0;
        break;
    case 3:
        pa.leftMargin = 0.0;
        break;
    default:
        break;
    }
    if (pa.leftMargin + pa.rightMargin >= document.getMarginWidth()) {
        pa.leftMargin = 0.0;
        pa.rightMargin = 0.0;
    }
    reset();
}

// ---- Paragraph styles ------------------------------------------------------------

void FTParagraph::setParagraphStyle(int32_t styleId, bool applyToItems)
{
    const FTParagraphStylePtr style = controlDocument().getParagraphStyle(styleId);
    pa.paragraphStyle = styleId;
    if (!style) return;
    if (applyToItems)
        for (const FTObjectPtr& item : items)
            item->updateWithStyle(style.get());
    setFirstIndent(style->isFirstIndentDefined() ? style->getFirstIndent() : 0.0);
    setLeftMargin(style->isLeftMarginDefined() ? style->getLeftMargin() : 0.0);
    setRightMargin(style->isRightMarginDefined() ? style->getRightMargin() : 0.0);
    pa.alignment = style->isAlignmentDefined() ? style->getAlignment() : 1;
    setBeforeSpace(style->getBeforeSpace());
    setAfterSpace(style->getAfterSpace());
    setLineSpacing(style->getLineSpacing());
    makeDirty();
}

void FTParagraph::copyParagraphStyle(FTParagraph& source, bool applyStyle)
{
    if (applyStyle) setParagraphStyle(source.getParagraphStyle(), false);
    if (QMModule_FTC::HasLineEnding(source))
        QMModule_FTC::SetLineEnding(*this, QMModule_FTC::GetLineEnding(source), -1);
    pa = source.pa;
    std::vector<FTTabStopPtr> copies;
    copies.reserve(source.tabStops.size());
    for (const FTTabStopPtr& stop : source.tabStops)
        copies.push_back(stop->cloneAs<FTTabStop>());
    tabStops = std::move(copies);
}

void FTParagraph::updateSettings(const FTParagraphStyle& style)
{
    setAfterSpace(style.getAfterSpace());
    setFirstIndent(style.getFirstIndent());
    setAlignment(style.getAlignment());
    setBeforeSpace(style.getBeforeSpace());
    setLeftMargin(style.getLeftMargin());
    setLineSpacing(style.getLineSpacing());
    setRightMargin(style.getRightMargin());
    if (style.isBackgroundColorDefined()) setBackgroundColor(style.getBackgroundColor());
}

// ---- Tab stops --------------------------------------------------------------------

void FTParagraph::dropMergedDefaultTabStops()
{
    std::erase_if(tabStops, [](const FTTabStopPtr& stop) { return stop->isDefault(); });
}

void FTParagraph::addTabStop(int32_t type, double position)
{
    dropMergedDefaultTabStops();
    addDefaultTabStops = true;
    auto stop = std::make_shared<FTTabStop>(parentControl(), type, position, false);
    const size_t place = FTTabStop::insertionPlace(tabStops, position);
    tabStops.insert(tabStops.begin() + static_cast<std::ptrdiff_t>(place), std::move(stop));
}

void FTParagraph::clearTabStops()
{
    if (tabStops.empty()) return;
    tabStops.clear();
    addDefaultTabStops = true;
    makeDirty();
}

const std::vector<FTTabStopPtr>& FTParagraph::getTabStops()
{
    if (addDefaultTabStops) {
        dropMergedDefaultTabStops();
        const double lastOwn = tabStops.empty() ? 0.0 : tabStops.back()->getTabStop();
        for (const FTTabStopPtr& stop : controlDocument().getDefaultTabStops())
            if (stop->getTabStop() > lastOwn) tabStops.push_back(stop);
        addDefaultTabStops = false;
    }
    return tabStops;
}

// ---- Items ------------------------------------------------------------------------------

FTObjectPtr FTParagraph::getItem(int32_t index) const
{
    return index >= 0 && index < getItemCount() ? items.at(static_cast<size_t>(index)) : nullptr;
}

int32_t FTParagraph::getLength() const
{
    if (length == -1) {
        int32_t sum = 0;
        for (const FTObjectPtr& item : items)
            sum += item->getLength();
        length = sum;
    }
    return length;
}

void FTParagraph::clearItems(int32_t last)
{
    currentText.clear();
    currentTextWithPictures.clear();
    if (last < getItemCount() - 1) items.resize(static_cast<size_t>(std::max(last + 1, 0)));
}

void FTParagraph::updatePositions(bool force)
{
    if (!force && !positionsChanged) return;
    int32_t position = 1;
    for (const FTObjectPtr& item : items) {
        item->setPosition(position);
        position = item->getEndPosition() + 1;
    }
    positionsChanged = false;
}

int32_t FTParagraph::findItem(FTParagraphOffset offset, bool preferEmpty) const
{
    if (items.empty()) return -1;
    // The offset is read as the character just before it.
    const int32_t character = FTTextPositions::characterBefore(offset).value;
    if (items.back()->getEndPosition() < character) return getItemCount();
    for (int32_t index = getItemCount() - 1; index >= 0; --index) {
        const FTObject& item = *items.at(static_cast<size_t>(index));
        const bool holds = item.getStartPosition() <= character && character <= item.getEndPosition();
        const bool emptyAtGap = preferEmpty && item.getLength() == 0 && item.getEndPosition() == character;
        if (holds || emptyAtGap) return index;
    }
    return 0;
}

void FTParagraph::findRunItem(FTItemPosition position, int32_t& index, int32_t& positionInItem) const
{
    if (position.value <= 0) {
        index = 0;
        positionInItem = 0;
        return;
    }
    index = -1;
    positionInItem = -1;
    if (items.size() == 1 && items.front()->getLength() == 0) return;
    for (int32_t i = 0; i < getItemCount(); ++i) {
        const FTObject& item = *items.at(static_cast<size_t>(i));
        if (item.getStartPosition() <= position.value && position.value <= item.getEndPosition()) {
            index = i;
            positionInItem = position.value - item.getStartPosition() + 1;
            return;
        }
    }
}

void FTParagraph::addObject(const FTObjectPtr& item)
{
    if (items.size() >= 2 && item->getLength() <= 0) return;
    if (IsPictureClass(item) && !requireControl().AllowPictures) return;
    length = -1;
    FTStyleRun* run = AsRun(item);
    if (run) run->removeLineEndings();
    if (run && !items.empty() && SameStyle(items.back(), item)) {
        AsRun(items.back())->appendText(run->getText(false));
        return;
    }
    addObjectFast(item);
    makeDirty();
    makeSpellingDirty();
}

void FTParagraph::addObjectFast(const FTObjectPtr& item)
{
    items.push_back(item);
}

void FTParagraph::addObjects(const std::vector<FTObjectPtr>& newItems)
{
    length = -1;
    for (const FTObjectPtr& item : newItems)
        addObject(item);
    makeDirty();
    updatePositions(false);
}

void FTParagraph::addParagraph(FTParagraph& other)
{
    QMModule_FTC::SetLineEnding(*this, QMModule_FTC::GetLineEnding(other),
                                QMModule_FTC::GetLineEndingStyle(other));
    // A copy of the list: merging may not touch the other's items while they are walked.
    const std::vector<FTObjectPtr> taken = other.items;
    for (const FTObjectPtr& item : taken)
        addObject(item);
    updatePositions(false);
    makeDirty();
}

std::vector<FTObjectPtr> FTParagraph::getLeftOvers(FTItemPosition position)
{
    int32_t index = 0;
    int32_t inItem = 0;
    findRunItem(position, index, inItem);
    std::vector<FTObjectPtr> result;
    if (index == -1) {
        if (const FTStyleRun* last = items.empty() ? nullptr : AsRun(items.back())) {
            auto empty = last->cloneAs<FTStyleRun>();
            empty->setText(QString(), 0);
            result.push_back(empty);
        } else {
            result.push_back(std::make_shared<FTStyleRun>(parentControl(), true));
        }
        return result;
    }
    const FTObjectPtr split = items.at(static_cast<size_t>(index));
    if (FTStyleRun* run = AsRun(split)) {
        if (index > 0 && inItem == 1) {
            if (const FTStyleRun* before = AsRun(items.at(static_cast<size_t>(index - 1)))) {
                auto empty = before->cloneAs<FTStyleRun>();
                empty->setText(QString(), 0);
                result.push_back(empty);
            }
        }
        auto tail = run->cloneAs<FTStyleRun>();
        run->deleteRight(inItem - 1);
        tail->deleteLeft(inItem);
        result.push_back(tail);
        result.insert(result.end(), items.begin() + index + 1, items.end());
        clearItems(index);
    } else {
        result.insert(result.end(), items.begin() + index, items.end());
        clearItems(index - 1);
    }
    makeDirty();
    return result;
}

void FTParagraph::clear()
{
    clearItems(-1);
    clearProxies(-1);
    clearLines(-1);
}

std::shared_ptr<FTStyleRun> FTParagraph::newParagraphStyleRun()
{
    auto run = std::make_shared<FTStyleRun>(parentControl(), true);
    const FTParagraphStylePtr style = controlDocument().getParagraphStyle(pa.paragraphStyle);
    run->updateWithStyle(style.get());
    return run;
}

void FTParagraph::optimizeParagraph()
{
    const auto at = [this](int32_t index) { return items.at(static_cast<size_t>(index)); };
    const auto removeAt = [this](int32_t index) { items.erase(items.begin() + index); };

    // Empty runs that carry nothing go (never item 0 here).
    for (int32_t i = getItemCount() - 1; i >= 1; --i) {
        if (!IsEmptyUnsavedRun(at(i))) continue;
        const FTObjectPtr before = at(i - 1);
        const FTObjectPtr after = i + 1 < getItemCount() ? at(i + 1) : nullptr;
        const bool betweenRuns = IsRun(before) && IsRun(after);
        const bool likeBefore = IsRun(before) && SameStyle(before, at(i));
        const bool likeAfter = !IsRun(before) && IsRun(after) && SameStyle(after, at(i));
        if (betweenRuns || likeBefore || likeAfter) removeAt(i);
    }
    // Neighbouring runs of one style become the earlier run, keeping the selection.
    for (int32_t i = getItemCount() - 1; i >= 1; --i) {
        if (!SameStyle(at(i - 1), at(i))) continue;
        FTStyleRun& earlier = *AsRun(at(i - 1));
        const FTStyleRun& later = *AsRun(at(i));
        int32_t laterFirst = 0;
        int32_t laterLast = 0;
        later.getSelection(laterFirst, laterLast);
        int32_t earlierFirst = 0;
        int32_t earlierLast = 0;
        earlier.getSelection(earlierFirst, earlierLast);
        const int32_t oldLength = earlier.getLength();
        earlier.appendText(later.getText(false));
        if (later.isSelected())
            earlier.selectSegment(earlier.isSelected() ? earlierFirst : oldLength + laterFirst,
                                  oldLength + laterLast);
        removeAt(i);
    }
    // A run at either end beside a picture; a run in an empty paragraph.
    if (items.empty()) {
        items.push_back(newParagraphStyleRun());
    } else {
        if (IsPictureClass(items.front())) items.insert(items.begin(), newParagraphStyleRun());
        if (IsPictureClass(items.back())) items.push_back(newParagraphStyleRun());
    }
    if (items.size() >= 2 && IsEmptyUnsavedRun(items.back()) && IsRun(at(getItemCount() - 2)))
        items.pop_back();
    if (items.size() >= 2 && IsEmptyUnsavedRun(items.front()) && IsRun(at(1))) items.erase(items.begin());
    updatePositions(true);
    length = -1;
    getLength();
}

FTParagraphOffset FTParagraph::wholeCharacterOffset(FTParagraphOffset offset, int32_t direction)
{
    if (offset.value <= 0 || offset.value >= getLength()) return offset;
    updatePositions(false);
    int32_t index = 0;
    int32_t inItem = 0;
    findRunItem(FTTextPositions::characterBefore(offset), index, inItem);
    const FTStyleRun* run = index >= 0 ? AsRun(items.at(static_cast<size_t>(index))) : nullptr;
    if (!run) return offset;
    const int32_t gap = FTTextPositions::wholeCharacterGap(run->getText(false), inItem, direction);
    return FTParagraphOffset(offset.value + gap - inItem);
}

// ---- Text ------------------------------------------------------------------------------

QString FTParagraph::getText(bool withPlaceholders) const
{
    QString& cached = withPlaceholders ? currentTextWithPictures : currentText;
    if (cached.isEmpty()) {
        for (const FTObjectPtr& item : items)
            cached += item->getText(withPlaceholders);
    }
    return cached;
}

int32_t FTParagraph::getWordCount() const
{
    if (wordCountCache == -1) {
        const QString text = getText(false);
        int32_t words = 0;
        bool afterDivider = true;
        for (const QChar character : text) {
            const bool divider = FTUtilities::isWordDivider(QString(character));
            if (!divider && afterDivider) ++words;
            afterDivider = divider;
        }
        wordCountCache = words;
    }
    return wordCountCache;
}

bool FTParagraph::hasSelection() const
{
    return std::any_of(items.begin(), items.end(),
                       [](const FTObjectPtr& item) { return item->isSelected(); });
}

// ---- Lines and page slices ---------------------------------------------------------------

std::shared_ptr<FTLine> FTParagraph::getLine(int32_t index) const
{
    return index >= 0 && index < getLineCount() ? lines.at(static_cast<size_t>(index)) : nullptr;
}

int32_t FTParagraph::getLineLength(int32_t fromLine, int32_t toLine) const
{
    int32_t characters = 0;
    for (int32_t index = std::max(fromLine, 0); index <= toLine && index < getLineCount(); ++index)
        characters += lines.at(static_cast<size_t>(index))->getLength();
    return characters;
}

void FTParagraph::findLine(int32_t startLine, FTParagraphOffset offset, bool bias, int32_t& line,
                           int32_t& offsetInLine) const
{
    if (lines.empty()) {
        line = 0;
        offsetInLine = 0;
        return;
    }
    const int32_t lastLine = getLineCount() - 1;
    int32_t start = getLineLength(0, startLine - 1);
    for (int32_t index = std::max(startLine, 0); index <= lastLine; ++index) {
        const int32_t end = start + lines.at(static_cast<size_t>(index))->getLength();
        if (offset.value <= end) {
            if (offset.value == end && bias && index < lastLine) {
                line = index + 1;
                offsetInLine = 0;
            } else {
                line = index;
                offsetInLine = offset.value - start;
            }
            return;
        }
        start = end;
    }
    line = lastLine;
    offsetInLine = lines.back()->getLength();
}

std::shared_ptr<FTParagraphProxy> FTParagraph::getProxyItem(int32_t index) const
{
    return index >= 0 && index < getProxyItemCount() ? proxies.at(static_cast<size_t>(index)) : nullptr;
}

std::shared_ptr<FTParagraphProxy> FTParagraph::getProxyById(int32_t proxyId) const
{
    const auto found = std::find_if(proxies.begin(), proxies.end(),
                                    [proxyId](const auto& slice) { return slice->getProxyId() == proxyId; });
    return found == proxies.end() ? nullptr : *found;
}

void FTParagraph::removeProxy(int32_t proxyId)
{
    const auto found = std::find_if(proxies.begin(), proxies.end(),
                                    [proxyId](const auto& slice) { return slice->getProxyId() == proxyId; });
    if (found != proxies.end()) proxies.erase(found);
}

void FTParagraph::clearProxies(int32_t page)
{
    // Over a copy: each slice's clear takes it out of this list.
    const auto slices = proxies;
    for (const auto& slice : slices)
        if (slice->getAbsolutePage() >= page) slice->clear();
}

void FTParagraph::clearLines(int32_t from)
{
    const auto keep = static_cast<size_t>(std::max(from, 0));
    if (keep < lines.size()) lines.resize(keep);
}

// ---- Dirty state and caches ----------------------------------------------------------------

void FTParagraph::makeDirty()
{
    controlDocument().setDirtyParagraph(absoluteIndex);
    reset();
    dirty = true;
    positionsChanged = true;
}

void FTParagraph::makeSpellingDirty()
{
    if (requireControl().SpellCheckWhileTyping) spellingDirty = getLength() > 0;
}

void FTParagraph::spellCheckParagraph(bool)
{
    if (getLength() == 0) return;
    spellingDirty = false;
}

void FTParagraph::reset()
{
    for (const FTObjectPtr& item : items)
        item->reset();
    wrapWidthCache = -1.0;
    beforeParagraphSpaceCache = -1.0;
    afterParagraphSpaceCache = -1.0;
    singleLineWidth = -1.0;
    wordCountCache = -1;
    length = -1;
    currentText.clear();
    currentTextWithPictures.clear();
}
