#include "FTParagraph.h"

#include "framework/Variant.h"
#include "textkit/base/FormattedText.h"
#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTLine.h"
#include "textkit/lines/FTParagraphProxy.h"
#include "textkit/paragraph/FTTabStop.h"
#include "textkit/pictures/FTPicture.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/rtf/RTFWriter.h"
#include "textkit/runs/FTParagraphStyle.h"
#include "textkit/runs/FTStyleRun.h"
#include "textkit/runs/FTTab.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <QImage>
#include <QRegularExpression>
#include <QStringList>
#include <utility>

namespace {

constexpr FTColor kNoBackground = 0xFFFFFF;
constexpr double kPixelsPerInch = 72.0;

FTStyleRun* AsRun(const FTObjectPtr& item)
{
    return dynamic_cast<FTStyleRun*>(item.get());
}

bool IsRun(const FTObjectPtr& item)
{
    return AsRun(item) != nullptr;
}

bool IsTab(const FTObjectPtr& item)
{
    return dynamic_cast<const FTTab*>(item.get()) != nullptr;
}

// Pictures, the host's inline objects and the special-character markers.
bool IsPictureClass(const FTObjectPtr& item)
{
    return dynamic_cast<const FTPicture*>(item.get()) != nullptr;
}

// Text or items put at a gap go behind the item holding the character before
// it when that item cannot be cut there: a tab or a picture. Markers report
// that they can be cut, yet are pictures.
bool GoesBehind(const FTObjectPtr& item, FTParagraphOffset offset)
{
    // At the start no item holds the character before the gap: what comes in
    // goes first.
    return offset.value > 0 && (item->isMonolithic() || IsPictureClass(item));
}

int32_t Truncated(double value)
{
    return Variant::DoubleToInt32(value);
}

const QRegularExpression& LineEndings()
{
    static const QRegularExpression lineEndings(QStringLiteral("\r\n|\r|\n"));
    return lineEndings;
}

// The characters an item gives the paragraph's texts: a run its text, any
// other item one character (a tab, a blank or NUL).
int32_t TextSize(const FTObjectPtr& item)
{
    const FTStyleRun* run = AsRun(item);
    return run ? static_cast<int32_t>(run->getText(false).size()) : 1;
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

const FTSharedValue<FTUtilities::ParagraphAttributes>& FTParagraph::NewAttributes()
{
    static const FTSharedValue<Attributes> fresh = [] {
        Attributes attributes;
        attributes.alignment = 1;
        attributes.lineSpacing = 1.0;
        attributes.backgroundColor = kNoBackground;
        return FTSharedValue<Attributes>(attributes);
    }();
    return fresh;
}

void FTParagraph::construct(int32_t index)
{
    setAbsoluteIndex(index);
    id = FTUtilities::getNewID();
    items.push_back(std::make_shared<FTStyleRun>(parentControl(), true));
}

FTBasePtr FTParagraph::clone() const
{
    return duplicate(true);
}

FTParagraphPtr FTParagraph::readingCopy() const
{
    return duplicate(false);
}

FTParagraphPtr FTParagraph::duplicate(bool linkTag) const
{
    auto copy = itemlessCopy(linkTag);
    for (const FTObjectPtr& item : items)
        copy->items.push_back(std::dynamic_pointer_cast<FTObject>(item->clone()));
    copy->length = -1;
    return copy;
}

FTParagraphPtr FTParagraph::itemlessCopy(bool linkTag) const
{
    // The template's tag becomes its own dictionary to be shared, the one
    // change a copy makes to the paragraph it copies.
    auto& self = const_cast<FTParagraph&>(*this);
    auto copy = std::make_shared<FTParagraph>(parentControl(), -1, self);
    copy->items.clear();
    copy->dropTexts();
    if (linkTag) QMModule_FTC::OwnPrefs(self);
    FTBase::copy(*copy);
    return copy;
}

FTParagraphPtr FTParagraph::cloneLook(FTParagraphOffset gap) const
{
    // Written out and dropped, as readingCopy.
    auto copy = itemlessCopy(false);
    if (getLength() == 0) {
        for (const FTObjectPtr& item : items)
            copy->items.push_back(std::dynamic_pointer_cast<FTObject>(item->clone()));
    } else if (auto look = typingLook(gap)) {
        copy->items.push_back(std::move(look));
    }
    copy->length = -1;
    return copy;
}

std::shared_ptr<FTStyleRun> FTParagraph::typingLook(FTParagraphOffset gap, bool textAfterFirst) const
{
    const auto merged = readingCopy();
    merged->optimizeParagraph();
    const int32_t at = std::clamp(gap.value, 0, merged->getLength());
    // The run parked at the gap, else the text before or after it.
    const auto parked =
        std::find_if(merged->items.begin(), merged->items.end(), [at](const FTObjectPtr& item) {
            return IsRun(item) && item->getLength() == 0 && item->getStartPosition() == at + 1;
        });
    const auto holding = [&merged](int32_t position) -> FTObjectPtr {
        int32_t index = -1;
        int32_t inItem = 0;
        merged->findRunItem(FTItemPosition(position), index, inItem);
        return position >= 1 && index >= 0 ? merged->getItem(index) : nullptr;
    };
    const FTObjectPtr before = holding(at);
    const FTObjectPtr after = holding(at + 1);
    const FTObjectPtr first = textAfterFirst ? after : before;
    const FTObjectPtr second = textAfterFirst ? before : after;
    const FTStyleRun* run = parked != merged->items.end() ? AsRun(*parked)
                            : IsRun(first)                ? AsRun(first)
                                                          : AsRun(second);
    if (!run) return nullptr;
    auto look = run->cloneAs<FTStyleRun>();
    look->setText(QString(), 0);
    return look;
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
    return FTRequire(requireControl().heldDoc(), QStringLiteral("FTParagraph: the control's document"));
}

FTObjectPtr FTParagraph::cloneItem(const FTObjectPtr& item)
{
    if (IsPictureClass(item)) return item;
    return std::dynamic_pointer_cast<FTObject>(item->clone());
}

// ---- Attributes ------------------------------------------------------------------

void FTParagraph::setAlignment(int32_t value)
{
    pa.set(&Attributes::alignment, value >= 1 && value <= 3 ? value : 1);
    makeDirty();
}

void FTParagraph::setLineSpacing(double value)
{
    pa.set(&Attributes::lineSpacing, value > 0.0 ? value : 1.0); // NaN compares false
    makeDirty();
}

void FTParagraph::setAfterSpace(double inches)
{
    pa.set(&Attributes::afterSpace, inches);
    makeDirty();
}

void FTParagraph::setBeforeSpace(double inches)
{
    pa.set(&Attributes::beforeSpace, inches);
    makeDirty();
}

void FTParagraph::setFirstIndent(double inches)
{
    pa.set(&Attributes::firstIndent, inches);
    makeDirty();
}

void FTParagraph::setLeftMargin(double inches)
{
    pa.set(&Attributes::leftMargin, std::max(inches, 0.0));
    if (!requireControl().isSingleViewMode()) makeDirty();
}

void FTParagraph::setRightMargin(double inches)
{
    pa.set(&Attributes::rightMargin, std::max(inches, 0.0));
    if (!requireControl().isSingleViewMode()) makeDirty();
}

void FTParagraph::setBackgroundColor()
{
    pa.set(&Attributes::backgroundColor, kNoBackground);
}

void FTParagraph::setBackgroundColor(FTColor colour)
{
    pa.set(&Attributes::backgroundColor, colour);
}

void FTParagraph::verifyAttibutes()
{
    FTDocument& document = requireDoc();
    if (pa->leftMargin + pa->rightMargin < document.getMarginWidth()) return;
    switch (pa->alignment) {
    case 1:
        pa.set(&Attributes::rightMargin, 0.0);
        break;
    case 2:
        pa.set(&Attributes::leftMargin, 0.0);
        pa.set(&Attributes::rightMargin, 0.0);
        break;
    case 3:
        pa.set(&Attributes::leftMargin, 0.0);
        break;
    default:
        break;
    }
    if (pa->leftMargin + pa->rightMargin >= document.getMarginWidth()) {
        pa.set(&Attributes::leftMargin, 0.0);
        pa.set(&Attributes::rightMargin, 0.0);
    }
    reset();
}

// ---- Paragraph styles ------------------------------------------------------------

void FTParagraph::setParagraphStyle(int32_t styleId, bool applyToItems)
{
    const FTParagraphStylePtr style = controlDocument().getParagraphStyle(styleId);
    pa.set(&Attributes::paragraphStyle, styleId);
    if (!style) return;
    if (applyToItems) {
        detachLineRuns();
        for (const FTObjectPtr& item : items)
            item->updateWithStyle(style.get());
    }
    setFirstIndent(style->isFirstIndentDefined() ? style->getFirstIndent() : 0.0);
    setLeftMargin(style->isLeftMarginDefined() ? style->getLeftMargin() : 0.0);
    setRightMargin(style->isRightMarginDefined() ? style->getRightMargin() : 0.0);
    setAlignment(style->isAlignmentDefined() ? style->getAlignment() : 1);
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
    // The source's own stops; the defaults are merged in again when asked for.
    std::vector<FTTabStopPtr> copies;
    for (const FTTabStopPtr& stop : source.rare.read().ownStops)
        copies.push_back(stop->cloneAs<FTTabStop>());
    unmergeDefaultTabStops();
    dropTabStops();
    if (!copies.empty()) rare.made().ownStops = std::move(copies);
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

void FTParagraph::addTabStop(int32_t type, double position)
{
    unmergeDefaultTabStops();
    auto stop = std::make_shared<FTTabStop>(parentControl(), type, position, false);
    std::vector<FTTabStopPtr>& own = rare.made().ownStops;
    own.insert(own.begin() + static_cast<std::ptrdiff_t>(FTTabStop::insertionPlace(own, position)),
               std::move(stop));
}

void FTParagraph::clearTabStops()
{
    if (rare.read().ownStops.empty() && mergedDefaultTabStops().empty()) return;
    unmergeDefaultTabStops();
    dropTabStops();
    makeDirty();
}

void FTParagraph::mergeDefaultTabStops()
{
    if (!addDefaultTabStops) return;
    rare.made().mergedStops = controlDocument().shareDefaultTabStops();
    addDefaultTabStops = false;
}

void FTParagraph::unmergeDefaultTabStops()
{
    addDefaultTabStops = true;
    if (Rare* kept = rare.find()) kept->mergedStops.reset();
    dropRareWhenEmpty();
}

std::span<const FTTabStopPtr> FTParagraph::mergedDefaultTabStops() const
{
    const Rare& stops = rare.read();
    if (addDefaultTabStops || !stops.mergedStops) return {};
    const std::vector<FTTabStopPtr>& defaults = *stops.mergedStops;
    if (stops.ownStops.empty()) return defaults;
    const double lastOwn = stops.ownStops.back()->getTabStop();
    const auto beyond = std::find_if(defaults.begin(), defaults.end(), [lastOwn](const FTTabStopPtr& stop) {
        return stop->getTabStop() > lastOwn;
    });
    return {beyond, defaults.end()};
}

std::vector<FTTabStopPtr> FTParagraph::tabStopList() const
{
    std::vector<FTTabStopPtr> list = rare.read().ownStops;
    const std::span<const FTTabStopPtr> defaults = mergedDefaultTabStops();
    list.insert(list.end(), defaults.begin(), defaults.end());
    return list;
}

std::vector<FTTabStopPtr> FTParagraph::getTabStops()
{
    mergeDefaultTabStops();
    return tabStopList();
}

double FTParagraph::findTabStop(double x)
{
    mergeDefaultTabStops();
    const auto beyond = [x](const FTTabStopPtr& stop) {
        return x < FTUtilities::getScaledLength(stop->getTabStop(), 1.0, kPixelsPerInch);
    };
    const std::vector<FTTabStopPtr>& own = rare.read().ownStops;
    if (const auto found = std::find_if(own.begin(), own.end(), beyond); found != own.end())
        return (*found)->getTabStop();
    const std::span<const FTTabStopPtr> defaults = mergedDefaultTabStops();
    if (const auto found = std::find_if(defaults.begin(), defaults.end(), beyond); found != defaults.end())
        return (*found)->getTabStop();
    return controlDocument().getMarginWidth();
}

// A tab runs from where the items before it end to its stop.
double FTParagraph::runTabToStop(FTTab& tab, double x)
{
    const double stop = findTabStop(x);
    tab.setTabPosition(stop);
    return FTUtilities::getScaledLength(stop, 1.0, kPixelsPerInch);
}

void FTParagraph::populateTabs(int32_t startItem, int32_t startInItem)
{
    const FTObjectPtr first = getItem(startItem);
    if (!first) return;
    double x = 0.0;
    if (auto* tab = dynamic_cast<FTTab*>(first.get()))
        x = runTabToStop(*tab, 0.0);
    else
        x = first->getWidth(startInItem, first->getLength(), 1.0, 0.0);
    for (int32_t index = startItem + 1; index < getItemCount(); ++index) {
        const FTObjectPtr& item = items.at(static_cast<size_t>(index));
        if (auto* tab = dynamic_cast<FTTab*>(item.get()))
            x = runTabToStop(*tab, x);
        else
            x += item->getWidth(1.0, 0.0);
    }
}

void FTParagraph::insertTabCharacter(FTParagraphOffset offset)
{
    insertTab(offset, std::make_shared<FTTab>(parentControl(), true), true);
}

void FTParagraph::insertTab(FTParagraphOffset offset, const std::shared_ptr<FTTab>& tab, bool typed)
{
    optimizeParagraph();
    length = -1;
    // The item holding the character before the caret; beyond the text the last one.
    const int32_t before = std::min(findItem(offset, false), getItemCount() - 1);
    int32_t at = std::max(before, 0);
    if (before >= 0 && GoesBehind(items.at(static_cast<size_t>(before)), offset)) at = before + 1;
    const FTObjectPtr standing = getItem(at);
    if (IsPictureClass(standing)) {
        insertItemAt(at, newParagraphStyleRun());
    } else if (IsRun(standing)) {
        splitItem(at, offset.value - standing->getStartPosition() + 2);
        ++at;
    }
    // A look parked at the gap stays before the tab: typing there still takes
    // it, and typing after the tab takes it too.
    updatePositions(false);
    while (at < getItemCount() && IsRun(getItem(at)) && getItem(at)->getLength() == 0 &&
           getItem(at)->getStartPosition() == offset.value + 1)
        ++at;
    insertItemAt(at, tab);
    // Typing on after the tab keeps the format of the text before it.
    const std::shared_ptr<FTStyleRun> after = newParagraphStyleRun();
    for (int32_t index = at; index >= 0; --index) {
        if (const FTStyleRun* run = AsRun(items.at(static_cast<size_t>(index)))) {
            run->copyStyleData(*after);
            if (typed) QMModule_FTC::SetStyleID(*tab, run->getCharacterStyle());
            break;
        }
    }
    insertItemAt(at + 1, after);
    makeDirtyFrom(offset);
    makeSpellingDirty();
    optimizeParagraph();
}

bool FTParagraph::hasTabs() const
{
    return std::any_of(items.begin(), items.end(), IsTab);
}

int32_t FTParagraph::isPreviousItemTab(int32_t index) const
{
    for (int32_t i = std::min(index, getItemCount()) - 1; i >= 0; --i) {
        const FTObjectPtr& item = items.at(static_cast<size_t>(i));
        if (const FTStyleRun* run = AsRun(item)) {
            if (run->getLength() >= 1) return 0;
        } else if (IsTab(item)) {
            return Truncated(item->getWidth(requireControl().getDisplayScale(), 0.0));
        }
    }
    return 0;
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
    dropTexts();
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
    if (!appendObject(item)) return;
    makeDirty();
    makeSpellingDirty();
}

bool FTParagraph::appendObject(const FTObjectPtr& item)
{
    if (items.size() >= 2 && item->getLength() <= 0) return false;
    if (IsPictureClass(item) && !requireControl().AllowPictures) return false;
    length = -1;
    FTStyleRun* run = AsRun(item);
    if (run) run->removeLineEndings();
    if (run && !items.empty() && SameStyle(items.back(), item)) {
        detachLineRuns();
        AsRun(items.back())->appendText(run->getText(false));
        return false;
    }
    addObjectFast(item);
    return true;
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
    // All of them, empty runs too (the one after a tab holds the look typing
    // there takes): a split at the joint gives back what was joined. The
    // other's lines keep what they show as this paragraph changes the runs.
    other.detachLineRuns();
    const std::vector<FTObjectPtr> taken = other.items;
    takeItems(taken);
    updatePositions(false);
    makeDirty();
}

void FTParagraph::takeItems(const std::vector<FTObjectPtr>& taken)
{
    const bool allowPictures = requireControl().AllowPictures;
    length = -1;
    for (const FTObjectPtr& item : taken) {
        if (!allowPictures && IsPictureClass(item)) continue;
        FTStyleRun* run = AsRun(item);
        if (run) run->removeLineEndings();
        if (run && !items.empty() && SameStyle(items.back(), item)) {
            detachLineRuns();
            AsRun(items.back())->appendText(run->getText(false));
            continue;
        }
        addObjectFast(item);
    }
    positionsChanged = true;
    makeDirty();
    makeSpellingDirty();
}

void FTParagraph::addText(const QString& text, int32_t textLength)
{
    QString line = text;
    line.remove(LineEndings());
    auto run = std::make_shared<FTStyleRun>(parentControl(), line, true, textLength);
    run->updateWithStyle(controlDocument().getParagraphStyle(pa->paragraphStyle).get());
    for (const FTObjectPtr& piece : FTStyleRun::piecesOnTabs(std::move(run)))
        addObject(piece);
}

void FTParagraph::addTestItems(bool clearFirst, const QString& fontName, int32_t fontSize)
{
    // Plain, bold, italic and underlined words in turn.
    static const QStringList words = {QStringLiteral("The quick "), QStringLiteral("brown fox "),
                                      QStringLiteral("jumps over "), QStringLiteral("the lazy dog.")};
    if (clearFirst) clearItems(-1);
    length = -1;
    for (int32_t kind = 0; kind < static_cast<int32_t>(words.size()); ++kind) {
        auto run = std::make_shared<FTStyleRun>(parentControl(), words.at(kind), true, -1);
        run->setFont(fontName);
        run->setFontSize(fontSize);
        if (kind > 0) run->changeStyle(kind, true);
        addObject(run);
    }
    makeDirty();
    updatePositions(false);
}

void FTParagraph::insertItemAt(int32_t index, const FTObjectPtr& item)
{
    const int32_t place = std::clamp(index, 0, getItemCount());
    items.insert(items.begin() + place, item);
    // Every item behind it moves: a split must not leave stale positions for
    // the next lookup.
    positionsChanged = true;
}

int32_t FTParagraph::textBefore(int32_t index) const
{
    int32_t characters = 0;
    for (int32_t i = 0; i < index && i < getItemCount(); ++i)
        characters += TextSize(items.at(static_cast<size_t>(i)));
    return characters;
}

void FTParagraph::keepTextCaches(QString plain, QString withPictures, int32_t at, const QString& inserted,
                                 int32_t removed)
{
    // The texts were taken out of the caches, so they are edited in place.
    const auto edit = [&](QString& text, QString& cache) {
        if (text.isEmpty() || at < 0 || at + removed > text.size()) return;
        text.remove(at, removed).insert(at, inserted);
        cache = std::move(text);
    };
    if (!plain.isEmpty()) edit(plain, cachedText(false));
    if (!withPictures.isEmpty()) edit(withPictures, cachedText(true));
}

void FTParagraph::insertObject(int32_t index, const FTObjectPtr& item, bool renumber)
{
    if (IsPictureClass(item) && !requireControl().AllowPictures) return;
    insertItemAt(index, item);
    if (renumber) updatePositions(false);
    makeDirty();
    makeSpellingDirty();
}

void FTParagraph::insertObjects(FTParagraphOffset offset, const std::vector<FTObjectPtr>& newItems)
{
    // Merged first, as insertString does; a paragraph emptied for the items
    // gets no run of its own.
    if (!items.empty()) optimizeParagraph();
    // Items that start with text or bring the look typing takes at either
    // of their ends take the place of the look parked at the gap (text
    // brings its own look); an object that comes first goes before it.
    const auto isLook = [](const FTObjectPtr& item) { return IsRun(item) && item->getLength() == 0; };
    if (!newItems.empty() && (IsRun(newItems.front()) || isLook(newItems.back()))) {
        std::erase_if(items, [offset](const FTObjectPtr& item) {
            return IsEmptyUnsavedRun(item) && item->getStartPosition() == offset.value + 1;
        });
        positionsChanged = true;
        updatePositions(true);
    }
    length = -1;
    const int32_t found = findItem(offset, true);
    int32_t at = 0;
    const FTObjectPtr parked = getItem(found);
    const bool objectFirst = !newItems.empty() && !IsRun(newItems.front());
    const FTObjectPtr afterParked = getItem(found + 1);
    if (objectFirst && parked && IsRun(parked) && parked->getLength() == 0 && offset.value > 0 &&
        (!afterParked || IsRun(afterParked))) {
        // An empty run parked at the gap holds the look typing there takes;
        // typing goes on after an object that comes in, so it goes before
        // the run (text comes in after it, and the run gives way). Before a
        // tab or picture the run stays in front: between two objects it
        // would be lost.
        at = found;
    } else if (found >= 0) {
        const int32_t count = getItemCount();
        at = found >= count ? count : found;
        if (at < count && GoesBehind(items.at(static_cast<size_t>(at)), offset)) ++at;
        const FTObjectPtr standing = at < count ? items.at(static_cast<size_t>(at)) : items.back();
        const bool endsWithRun = !newItems.empty() && IsRun(newItems.back());
        if (!IsRun(standing)) {
            // The items go before a new run, so that text typed after them
            // has a run (their own last run does).
            if (!endsWithRun) insertItemAt(at, newParagraphStyleRun());
        } else if (at < count) {
            // Right after a tab or picture the items go before the text
            // there, so that no empty run of its look stands before them (at
            // the paragraph's start one keeps the look of the text there).
            const bool beforeText =
                offset.value > 0 && standing->getLength() > 0 && offset.value < standing->getStartPosition();
            if (!beforeText) {
                splitItem(at, offset.value - standing->getStartPosition() + 2);
                ++at;
            }
        }
    }
    // In one insertion: a pasted paragraph may hold very many items.
    const bool allowPictures = requireControl().AllowPictures;
    std::vector<FTObjectPtr> kept;
    kept.reserve(newItems.size());
    std::copy_if(newItems.begin(), newItems.end(), std::back_inserter(kept),
                 [allowPictures](const FTObjectPtr& item) { return allowPictures || !IsPictureClass(item); });
    items.insert(items.begin() + std::clamp(at, 0, getItemCount()), kept.begin(), kept.end());
    if (items.empty()) insertItemAt(at, std::make_shared<FTStyleRun>(parentControl(), true));
    makeDirtyFrom(offset);
    optimizeParagraph();
}

void FTParagraph::insertString(FTParagraphOffset offset, const QString& text)
{
    // Where text lands depends on the empty runs at the gap: in their merged
    // form, as the kit XML holds them, an undone and redone edit lands alike.
    optimizeParagraph();
    QString plain = takeCachedText(false);
    QString withPictures = takeCachedText(true);
    length = -1;
    int32_t at = std::max(findItem(offset, true), 0);
    const int32_t count = getItemCount();
    if (at < count && GoesBehind(items.at(static_cast<size_t>(at)), offset)) {
        ++at;
        if (at == count) items.push_back(std::make_shared<FTStyleRun>(parentControl(), true));
    }
    // Beyond the text the last item takes the text, when it is a run.
    const FTObjectPtr standing = getItem(std::min(at, getItemCount() - 1));
    int32_t landing = 0;
    if (FTStyleRun* run = AsRun(standing)) {
        const int32_t index = std::min(at, getItemCount() - 1);
        const int32_t runCharacters = static_cast<int32_t>(run->getText(false).size());
        landing =
            textBefore(index) + std::clamp(offset.value - run->getStartPosition() + 1, 0, runCharacters);
        detachLineRuns();
        run->insertText(offset.value, text);
    } else {
        insertItemAt(at, std::make_shared<FTStyleRun>(parentControl(), text, true, -1));
        landing = textBefore(at);
    }
    makeDirtyFrom(offset);
    keepTextCaches(std::move(plain), std::move(withPictures), landing, text, 0);
    optimizeParagraph();
}

void FTParagraph::insertPicture(FTParagraphOffset offset, const FTPicturePtr& picture)
{
    if (!picture || !requireControl().AllowPictures) return;
    length = -1;
    const int32_t count = getItemCount();
    int32_t at = 0;
    if (offset.value > getLength()) {
        at = count;
    } else if (offset.value >= 1) {
        at = std::min(findItem(offset, false), count);
        if (at < count && GoesBehind(items.at(static_cast<size_t>(at)), offset)) ++at;
    }
    const FTObjectPtr standing = at < count ? getItem(at) : getItem(count - 1);
    if (standing && !IsRun(standing)) {
        insertItemAt(at, newParagraphStyleRun());
    } else if (standing && at < count) {
        splitItem(at, offset.value - standing->getStartPosition() + 2);
        ++at;
    }
    insertItemAt(at, picture);
    updatePositions(false);
    makeDirtyFrom(offset);
}

void FTParagraph::insertPicture(FTParagraphOffset offset, const QImage& image)
{
    insertPicture(offset, std::make_shared<FTPicture>(parentControl(), image, true, false));
}

void FTParagraph::deleteCharacter(FTItemPosition position)
{
    // Nothing outside the text: a caret one past the end must not take the
    // last item, which may be a protected marker.
    if (position.value < 1 || position.value > getLength()) return;
    QString plain = takeCachedText(false);
    QString withPictures = takeCachedText(true);
    length = -1;
    const int32_t index =
        std::min(findItem(FTTextPositions::offsetAfter(position), false), getItemCount() - 1);
    const FTObjectPtr item = items.at(static_cast<size_t>(index));
    int32_t at = -1;
    int32_t removed = 0;
    if (FTStyleRun* run = AsRun(item)) {
        const int32_t inRun = position.value - run->getStartPosition();
        if (inRun >= 0 && inRun < run->getText(false).size()) {
            at = textBefore(index) + inRun;
            removed = 1;
        }
        detachLineRuns();
        run->deleteText(position.value);
    } else {
        at = textBefore(index);
        removed = TextSize(item);
        items.erase(items.begin() + index);
    }
    makeDirtyFrom(FTTextPositions::offsetBefore(position));
    makeSpellingDirty();
    keepTextCaches(std::move(plain), std::move(withPictures), at, QString(), removed);
}

void FTParagraph::deleteSegment(FTItemPosition from, FTItemPosition to)
{
    updatePositions(false);
    const FTItemPosition first(std::max(from.value, 1));
    const FTItemPosition last(std::min(to.value, getLength()));
    if (last < first) return;
    int32_t firstIndex = 0;
    int32_t firstInItem = 0;
    int32_t lastIndex = 0;
    int32_t lastInItem = 0;
    findRunItem(first, firstIndex, firstInItem);
    findRunItem(last, lastIndex, lastInItem);
    if (firstIndex == -1 || lastIndex == -1) return;
    detachLineRuns();
    const auto at = [this](int32_t index) { return items.at(static_cast<size_t>(index)); };
    if (firstIndex == lastIndex) {
        if (FTStyleRun* run = AsRun(at(firstIndex)))
            run->deleteMid(firstInItem, lastInItem);
        else
            items.erase(items.begin() + firstIndex);
    } else {
        // Runs at the ends keep what lies outside the range; an end that is
        // a tab or picture goes whole, leaving no run of a look of its own.
        int32_t eraseFrom = firstIndex;
        int32_t eraseTo = lastIndex;
        if (FTStyleRun* run = AsRun(at(firstIndex))) {
            run->deleteRight(firstInItem - 1);
            eraseFrom = firstIndex + 1;
        }
        if (FTStyleRun* run = AsRun(at(lastIndex))) {
            run->deleteLeft(lastInItem + 1);
            eraseTo = lastIndex - 1;
        }
        if (eraseFrom <= eraseTo) items.erase(items.begin() + eraseFrom, items.begin() + eraseTo + 1);
        if (items.empty()) items.push_back(newParagraphStyleRun());
    }
    reset();
    positionsChanged = true;
    if (getLength() == 0)
        spellingDirty = false;
    else
        makeSpellingDirty();
}

void FTParagraph::setLook(FTParagraphOffset gap, const std::shared_ptr<FTStyleRun>& look)
{
    updatePositions(true);
    std::erase_if(items, [gap](const FTObjectPtr& item) {
        return IsEmptyUnsavedRun(item) && item->getStartPosition() == gap.value + 1;
    });
    positionsChanged = true;
    if (look && !items.empty()) {
        updatePositions(true);
        insertObjects(gap, {look});
        return;
    }
    if (items.empty()) items.push_back(look ? look : newParagraphStyleRun());
    optimizeParagraph();
}

void FTParagraph::splitItem(int32_t index, int32_t positionInItem)
{
    // Only text can be cut: a copy of a tab or picture would be a second one.
    FTStyleRun* run = AsRun(getItem(index));
    if (!run) return;
    auto rest = run->cloneAs<FTStyleRun>();
    rest->deleteLeft(positionInItem);
    if (rest->getLength() != 0) {
        detachLineRuns();
        run->deleteRight(positionInItem - 1);
        insertItemAt(index + 1, rest);
    }
    updatePositions(false);
}

int32_t FTParagraph::findAndSplitSegment(FTItemPosition position)
{
    int32_t index = 0;
    int32_t inItem = 0;
    findRunItem(position, index, inItem);
    if (index == -1) return getItemCount();
    // A tab or picture already starts with its one character.
    if (!IsRun(getItem(index))) return index;
    splitItem(index, inItem);
    return index + 1;
}

bool FTParagraph::setupChange(FTItemPosition from, FTItemPosition to, int32_t& first, int32_t& last)
{
    updatePositions(false);
    if (getLength() < 1) {
        // The one empty run takes the change, so text typed into it carries it.
        first = 0;
        last = 0;
        makeDirty();
        return true;
    }
    const FTItemPosition start(std::max(from.value, 0));
    const FTItemPosition end(std::min(to.value, getLength()));
    if (start.value == 0 && end.value == 0) return false;
    int32_t startIndex = 0;
    int32_t startInItem = 0;
    int32_t endIndex = 0;
    int32_t endInItem = 0;
    findRunItem(start, startIndex, startInItem);
    findRunItem(end, endIndex, endInItem);
    if (startIndex == -1 || endIndex == -1) return false;
    const FTStyleRun* startRun = AsRun(getItem(startIndex));
    const FTStyleRun* endRun = AsRun(getItem(endIndex));
    if (startIndex == endIndex) {
        if (startRun && startRun->getLength() >= 1) {
            splitItem(endIndex, endInItem + 1);
            splitItem(startIndex, startInItem);
            first = startIndex + 1;
            last = startIndex + 1;
        } else {
            first = startIndex;
            last = endIndex;
        }
    } else {
        if (endRun && endInItem < endRun->getLength()) splitItem(endIndex, endInItem + 1);
        last = endIndex;
        // A range from the paragraph's first character takes the first run whole.
        if (startRun && !(startIndex == 0 && startInItem == 1)) {
            // A cut that leaves nothing before it (an empty run, the run's
            // first character) adds no item: the range starts after the run.
            const int32_t count = getItemCount();
            splitItem(startIndex, startInItem);
            const int32_t added = getItemCount() - count;
            first = startIndex + 1;
            last = endIndex + added;
        } else {
            first = startIndex;
        }
    }
    makeDirty();
    return true;
}

FTParagraphPtr FTParagraph::clone(FTItemPosition from, FTItemPosition to) const
{
    auto copy = cloneAs<FTParagraph>();
    const int32_t characters = getLength();
    copy->updatePositions(true);
    // Empty runs at gaps outside the range are not the range's: cutting the
    // text away would leave them at its edges.
    std::erase_if(copy->items, [&](const FTObjectPtr& item) {
        return IsRun(item) && item->getLength() == 0 &&
               (item->getEndPosition() < from.value - 1 || item->getStartPosition() > to.value + 1);
    });
    // The runs at the range's two gaps hold the looks typing takes there:
    // they stay when the copy is merged, so that its kit XML brings them.
    for (const FTObjectPtr& item : copy->items)
        if (IsEmptyUnsavedRun(item) &&
            (item->getStartPosition() == from.value || item->getStartPosition() == to.value + 1))
            AsRun(item)->setSaveState(true);
    if (copy->items.empty()) copy->items.push_back(copy->newParagraphStyleRun());
    copy->positionsChanged = true;
    copy->updatePositions(true);
    // The tail first, so that the head's positions are still those of the whole text.
    if (to.value < characters) copy->deleteSegment(FTItemPosition(to.value + 1), FTItemPosition(characters));
    if (from.value > 1) copy->deleteSegment(FTItemPosition(0), FTItemPosition(from.value - 1));
    return copy;
}

std::vector<FTObjectPtr> FTParagraph::getLeftOvers(FTItemPosition position)
{
    // The items behind the split go to another paragraph, which changes them.
    detachLineRuns();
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
        // Before a tab or picture too, typing at the new start takes the look
        // of the text before the split.
        if (index > 0)
            if (const FTStyleRun* before = AsRun(items.at(static_cast<size_t>(index - 1)))) {
                auto empty = before->cloneAs<FTStyleRun>();
                empty->setText(QString(), 0);
                result.push_back(empty);
            }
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
    const FTParagraphStylePtr style = controlDocument().getParagraphStyle(pa->paragraphStyle);
    run->updateWithStyle(style.get());
    return run;
}

void FTParagraph::dropEmptyRuns()
{
    // The runs between two tabs or pictures (or a paragraph end) form a
    // stretch. An empty run holds the look typing takes at its gap, which
    // only a gap beside a tab or picture keeps: one run on either side of
    // one at most, and none between two of them, where text typed makes its
    // own run. A stretch of text keeps such a run only where its look
    // differs from the text beside it; a stretch without text at a
    // paragraph end keeps the run beside the object, and an empty paragraph
    // its first run. Of several empty runs at one gap a saved one wins, and
    // saved runs stay.
    // Nearly always no run is empty and all of them stay.
    const auto isEmptyRun = [](const FTObjectPtr& item) { return item->getLength() == 0 && IsRun(item); };
    if (std::none_of(items.begin(), items.end(), isEmptyRun)) return;
    std::vector<FTObjectPtr> kept;
    kept.reserve(items.size());
    const auto isEmpty = [this](size_t index) { return items.at(index)->getLength() == 0; };
    const auto isSaved = [this](size_t index) { return AsRun(items.at(index))->isSaved(); };
    // The empty runs first to last (one gap): the saved ones, else the one
    // at `preferred`, else none; `beside` is the text next to them, whose
    // look makes one superfluous.
    const auto keepOf = [&](size_t first, size_t last, std::optional<size_t> preferred,
                            std::optional<size_t> beside) {
        bool saved = false;
        for (size_t index = first; index < last; ++index)
            saved = saved || isSaved(index);
        for (size_t index = first; index < last; ++index) {
            const bool chosen = saved ? isSaved(index) : preferred == index;
            if (chosen && (saved || !beside || !SameStyle(items.at(index), items.at(*beside))))
                kept.push_back(items.at(index));
        }
    };
    size_t start = 0;
    while (start < items.size()) {
        if (!IsRun(items.at(start))) {
            kept.push_back(items.at(start++));
            continue;
        }
        size_t end = start;
        while (end < items.size() && IsRun(items.at(end)))
            ++end;
        const bool objectBefore = start > 0;
        const bool objectAfter = end < items.size();
        size_t firstText = start;
        while (firstText < end && isEmpty(firstText))
            ++firstText;
        if (firstText == end) {
            std::optional<size_t> preferred;
            if (objectBefore != objectAfter)
                preferred = objectBefore ? start : end - 1;
            else if (!objectBefore)
                preferred = start;
            keepOf(start, end, preferred, std::nullopt);
            start = end;
            continue;
        }
        size_t lastText = end;
        while (lastText > start && isEmpty(lastText - 1))
            --lastText;
        keepOf(start, firstText, objectBefore ? std::optional<size_t>(start) : std::nullopt, firstText);
        for (size_t index = firstText; index < lastText; ++index)
            if (!isEmpty(index) || isSaved(index)) kept.push_back(items.at(index));
        keepOf(lastText, end, objectAfter ? std::optional<size_t>(end - 1) : std::nullopt, lastText - 1);
        start = end;
    }
    // Room for the runs dropped would stay with every paragraph of a long text.
    kept.shrink_to_fit();
    items = std::move(kept);
}

void FTParagraph::optimizeParagraph()
{
    const auto at = [this](int32_t index) -> const FTObjectPtr& {
        return items.at(static_cast<size_t>(index));
    };
    const auto removeAt = [this](int32_t index) { items.erase(items.begin() + index); };

    dropEmptyRuns();
    // Neighbouring runs of one style become the earlier run, keeping the selection.
    for (int32_t i = getItemCount() - 1; i >= 1; --i) {
        if (!SameStyle(at(i - 1), at(i))) continue;
        detachLineRuns();
        FTStyleRun& earlier = *AsRun(at(i - 1));
        const FTStyleRun& later = *AsRun(at(i));
        int32_t laterFirst = 0;
        int32_t laterLast = 0;
        later.getSelection(laterFirst, laterLast);
        int32_t earlierFirst = 0;
        int32_t earlierLast = 0;
        earlier.getSelection(earlierFirst, earlierLast);
        const int32_t oldLength = earlier.getLength();
        // An empty later run adds nothing: the earlier keeps its saved flag.
        if (later.getLength() > 0) earlier.appendText(later.getText(false));
        // Only selected characters move: a run selected while empty has none.
        if (laterLast > 0)
            earlier.selectSegment(earlierLast > 0 ? earlierFirst : oldLength + laterFirst,
                                  oldLength + laterLast);
        removeAt(i);
    }
    // A run at either end beside a tab or picture, holding the look typing
    // takes there; a run in an empty paragraph.
    if (items.empty()) {
        items.push_back(newParagraphStyleRun());
    } else {
        if (!IsRun(items.front())) items.insert(items.begin(), newParagraphStyleRun());
        if (!IsRun(items.back())) items.push_back(newParagraphStyleRun());
    }
    updatePositions(true);
    length = -1;
    getLength();
}

void FTParagraph::updateData()
{
    if (!requireControl().AllowBackgroundUpdates) return;
    for (const FTObjectPtr& item : items)
        if (auto* picture = dynamic_cast<FTPicture*>(item.get())) picture->updateData(false);
}

void FTParagraph::checkPictureSizes()
{
    const FTDocument& document = controlDocument();
    const int32_t maxWidth =
        Truncated(FTUtilities::getScaledLength(document.getMarginWidth(), 1.0, kPixelsPerInch));
    const int32_t maxHeight =
        Truncated(FTUtilities::getScaledLength(document.getMarginHeight(), 1.0, kPixelsPerInch));
    for (const FTObjectPtr& item : items) {
        auto* picture = dynamic_cast<FTPicture*>(item.get());
        if (!picture) continue;
        int32_t width = 0;
        int32_t height = 0;
        picture->getCurrentSize(width, height);
        if (width <= maxWidth && height <= maxHeight) continue;
        picture->checkDimensions(width, height, maxWidth, maxHeight, true);
        picture->setPictureSize(width, height);
    }
}

void FTParagraph::notifyChangeScale()
{
    for (const FTObjectPtr& item : items)
        item->callScaleChanged();
}

bool FTParagraph::isSpace(const QString& character)
{
    return character.isEmpty() || character.at(0).unicode() <= 32;
}

// ---- Text ------------------------------------------------------------------------------

QString& FTParagraph::cachedText(bool withPictures) const
{
    std::unique_ptr<std::array<QString, 2>>& texts = rare.made().texts;
    if (!texts) texts = std::make_unique<std::array<QString, 2>>();
    return texts->at(withPictures ? 1 : 0);
}

const QString& FTParagraph::keptText(bool withPictures) const
{
    static const QString none;
    const Rare* kept = rare.find();
    return kept && kept->texts ? kept->texts->at(withPictures ? 1 : 0) : none;
}

QString FTParagraph::takeCachedText(bool withPictures)
{
    Rare* kept = rare.find();
    return kept && kept->texts ? std::exchange(kept->texts->at(withPictures ? 1 : 0), QString()) : QString();
}

void FTParagraph::dropTexts() const
{
    if (Rare* kept = rare.find()) kept->texts.reset();
    dropRareWhenEmpty();
}

void FTParagraph::dropTabStops()
{
    if (Rare* kept = rare.find()) {
        kept->ownStops.clear();
        kept->mergedStops.reset();
    }
    dropRareWhenEmpty();
}

void FTParagraph::dropRareWhenEmpty() const
{
    const Rare* kept = rare.find();
    if (kept && !kept->texts && kept->ownStops.empty() && !kept->mergedStops) rare.reset();
}

QString FTParagraph::joinedText(bool withPictures) const
{
    QString text;
    text.reserve(getLength());
    for (const FTObjectPtr& item : items)
        text += item->getText(withPictures);
    return text;
}

QString FTParagraph::getText(bool withPlaceholders) const
{
    if (const QString& kept = keptText(withPlaceholders); !kept.isEmpty()) return kept;
    QString text = joinedText(withPlaceholders);
    if (!text.isEmpty()) cachedText(withPlaceholders) = text;
    return text;
}

QString FTParagraph::getText(FTItemPosition from, FTItemPosition to) const
{
    if (to < from) return QString();
    int32_t startIndex = 0;
    int32_t startInItem = 0;
    int32_t endIndex = 0;
    int32_t endInItem = 0;
    findRunItem(from, startIndex, startInItem);
    findRunItem(to, endIndex, endInItem);
    if (startIndex == -1) return QString();
    if (endIndex == -1) {
        endIndex = getItemCount() - 1;
        endInItem = items.back()->getLength();
    }
    const auto at = [this](int32_t index) { return items.at(static_cast<size_t>(index)); };
    if (startIndex == endIndex) return at(startIndex)->getText(startInItem, endInItem);
    QString text = at(startIndex)->getText(startInItem, at(startIndex)->getLength());
    for (int32_t index = startIndex + 1; index < endIndex; ++index)
        text += at(index)->getText(false);
    return text + at(endIndex)->getText(1, endInItem);
}

void FTParagraph::getRTF(RTFWriter& writer)
{
    writer.newParagraph();
    if (pa->pageBreak) writer.setPageBreak();
    if (pa->paragraphStyle > 0) {
        if (const FTParagraphStylePtr style = controlDocument().getParagraphStyle(pa->paragraphStyle))
            writer.setParagraphStyle(style->getStyleName());
    }
    switch (pa->alignment) {
    case 1:
        writer.setAlignment(RTFUtilities::RTFAlignment::Left);
        break;
    case 2:
        writer.setAlignment(RTFUtilities::RTFAlignment::Center);
        break;
    case 3:
        writer.setAlignment(RTFUtilities::RTFAlignment::Right);
        break;
    default:
        break;
    }
    writer.setBeforeSpace(pa->beforeSpace);
    writer.setAfterSpace(pa->afterSpace);
    writer.setLineSpacing(pa->lineSpacing);
    writer.setLeftMargin(pa->leftMargin);
    writer.setRightMargin(pa->rightMargin);
    writer.setFirstIndent(pa->firstIndent);
    writer.setParagraphBackgroundColor(pa->backgroundColor);
    for (const FTTabStopPtr& stop : tabStopList())
        writer.addTabStop(stop->getTabStop());
    // An empty line keeps the format of its empty run.
    if (getLength() == 0 && !items.empty()) {
        if (const FTStyleRun* run = AsRun(items.front())) {
            writer.setFont(run->font());
            writer.setFontSize(run->fontSize());
            if (run->bold) writer.setBold();
            if (run->italic) writer.setItalic();
            if (run->strikeThrough) writer.setStrikeThrough();
            if (run->underline) writer.setUnderline();
            if (run->getScriptLevel() < 0) writer.setSubscript(run->fontSize());
            if (run->getScriptLevel() > 0) writer.setSuperscript(run->fontSize());
        }
    }
    for (const FTObjectPtr& item : items)
        item->getRTF(writer);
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
    return index >= 0 && index < getProxyItemCount() ? slices().at(static_cast<size_t>(index)) : nullptr;
}

std::shared_ptr<FTParagraphProxy> FTParagraph::getProxyById(int32_t proxyId) const
{
    const auto found = std::find_if(slices().begin(), slices().end(),
                                    [proxyId](const auto& slice) { return slice->getProxyId() == proxyId; });
    return found == slices().end() ? nullptr : *found;
}

void FTParagraph::removeProxy(int32_t proxyId)
{
    const auto found = std::find_if(slices().begin(), slices().end(),
                                    [proxyId](const auto& slice) { return slice->getProxyId() == proxyId; });
    if (found != slices().end()) editSlices().erase(found);
}

void FTParagraph::clearProxies(int32_t page)
{
    // From the back: each slice's clear takes it out of this list, moving
    // only the slices already passed.
    for (auto index = static_cast<std::ptrdiff_t>(slices().size()) - 1; index >= 0; --index) {
        const std::shared_ptr<FTParagraphProxy> slice = slices().at(static_cast<size_t>(index));
        if (slice->getAbsolutePage() >= page) slice->clear();
    }
}

void FTParagraph::clearLines(int32_t last)
{
    const auto keep = static_cast<size_t>(std::max(last + 1, 0));
    if (keep < lines.size()) lines.resize(keep);
    if (Measures* known = lines.findExtra()) known->wholeHeightsLines = -1;
}

// ---- Dirty state and caches ----------------------------------------------------------------

void FTParagraph::makeDirty()
{
    makeDirtyFrom(FTParagraphOffset(0));
}

void FTParagraph::makeDirtyFrom(FTParagraphOffset offset)
{
    controlDocument().setDirtyParagraph(absoluteIndex);
    reset();
    dirty = true;
    positionsChanged = true;
    setComposeLinesHint(offset);
}

void FTParagraph::makeSpellingDirty()
{
    if (requireControl().SpellCheckWhileTyping) spellingDirty = getLength() > 0;
}

void FTParagraph::reset()
{
    for (const FTObjectPtr& item : items)
        item->reset();
    if (Measures* known = lines.findExtra()) {
        // The height stays: it is what the last composition gave until the next.
        known->wholeHeightsLines = -1;
        known->singleLineWidth = -1.0;
    }
    wordCountCache = -1;
    length = -1;
    dropTexts();
}
