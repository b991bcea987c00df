// What the selection, or the caret, holds: the values of its runs and
// paragraphs as the control's style commands ask for them.
#include "FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/paragraph/FTSegment.h"
#include "textkit/runs/FTStyleRun.h"

#include <cmath>
#include <optional>

namespace {

constexpr FTColor kBlack = 0;
constexpr FTColor kWhite = 0xFFFFFF;

// The sought value wins as soon as an item holds it; the first value other
// than the mixed one is kept, and the first item that differs from it makes
// the result mixed.
template <typename Value, typename Equal>
Value SoughtValue(const std::vector<Value>& values, const Value& sought, const Value& mixed, Equal equal)
{
    // The test for the sought value comes before the mismatch test: sizes 10 and 12 with 12 sought
    // give 12, while 10 and 14 with 12 sought give the mixed value. An empty list leaves `kept` at
    // the mixed value.
    Value kept = mixed;
    for (const Value& value : values) {
        if (equal(value, sought)) return sought;
        if (equal(kept, mixed))
            kept = value;
        else if (!equal(value, kept))
            return mixed;
    }
    return kept;
}

// Without a selection, the value of the first examined item (`none` without
// one); with one, the value SoughtValue finds among the examined items'.
template <typename Value, typename Item, typename Get, typename Equal>
Value ExaminedValue(const std::vector<Item>& examined, bool fromSelection, const Value& sought,
                    const Value& none, const Value& mixed, Get get, Equal equal)
{
    // At the caret the sought value plays no part: the item's own value comes back whether it
    // matches or not.
    if (!fromSelection) return examined.empty() ? none : get(*examined.front());
    std::vector<Value> values;
    for (const Item& item : examined)
        values.push_back(get(*item));
    return SoughtValue(values, sought, mixed, equal);
}

std::shared_ptr<FTStyleRun> RunAt(const FTParagraph& paragraph, int32_t offset)
{
    // An index past the last item is brought back to that item, so an offset at the paragraph's
    // end can still find a run. An item that is no style run gives null through the cast.
    const int32_t last = paragraph.getItemCount() - 1;
    const int32_t index = paragraph.findItem(FTParagraphOffset(offset), false);
    return std::dynamic_pointer_cast<FTStyleRun>(paragraph.getItem(std::min(index, last)));
}

} // namespace

std::vector<FTParagraphPtr> FTDocument::getSelectedParagraphs() const
{
    std::vector<FTParagraphPtr> selected;
    // Selected paragraphs are taken to stand side by side: the walk ends at the first unselected
    // one behind them and leaves the rest of the document alone.
    for (const FTParagraphPtr& paragraph : paragraphs) {
        if (paragraph->hasSelection())
            selected.push_back(paragraph);
        else if (!selected.empty())
            break;
    }
    // Without a selection the caret's paragraph stands in, so the result has at least one entry.
    if (selected.empty()) selected.push_back(insertionPoint->getCurrentParagraph());
    return selected;
}

std::shared_ptr<FTStyleRun> FTDocument::getCurrentStyleRun() const
{
    const FTParagraphPtr paragraph = insertionPoint->getCurrentParagraph();
    if (!paragraph) return nullptr;
    // Must come before the lookup, since RunAt finds its item by offset.
    paragraph->updatePositions(false);
    const int32_t offset = insertionPoint->getOffset()->offset;
    // Where the caret's item is no style run, the item one character earlier is tried. Null comes
    // back when that is none either, so callers have to test the result.
    if (auto run = RunAt(*paragraph, offset)) return run;
    return RunAt(*paragraph, offset - 1);
}

void FTDocument::copyStyleAtInsertion(FTStyleRun& run) const
{
    const FTParagraphPtr paragraph = insertionPoint->getCurrentParagraph();
    // Without a caret paragraph the caller's run keeps the look it came with.
    if (!paragraph) return;
    paragraph->updatePositions(false);
    paragraph->copyStyleAtOffset(insertionPoint->getOffset()->offset, run);
}

// `fromSelection` tells the caller how to read the list: false means at most one run, the caret's;
// true means the runs of the selected range, paragraph by paragraph.
std::vector<std::shared_ptr<FTStyleRun>> FTDocument::examinedRuns(bool& fromSelection) const
{
    std::vector<std::shared_ptr<FTStyleRun>> runs;
    fromSelection = isSelected(false);
    if (!fromSelection) {
        if (auto run = getCurrentStyleRun()) runs.push_back(std::move(run));
        return runs;
    }
    FTInsertionOffsetPtr start;
    FTInsertionOffsetPtr end;
    getSelectionRange(start, end);
    const std::shared_ptr<FTSegment> segment = getSegment(start.get(), end.get());
    for (int32_t index = 0; index < segment->getNumberOfParagraphs(); ++index) {
        const FTParagraphPtr paragraph = segment->getParagraph(index);
        // The segment cuts runs at the selection's ends and keeps an empty
        // piece where a run ends at a cut: beside selected text no selected
        // character has its look. A paragraph part with no text keeps its
        // emptied run.
        std::vector<std::shared_ptr<FTStyleRun>> parts;
        // Whether the part has text must be known before a run is dropped, hence the two passes:
        // run lengths 0, 5, 0 keep just the middle run, while a lone run of length 0 stays and
        // still reports its look.
        bool hasText = false;
        for (int32_t item = 0; item < paragraph->getItemCount(); ++item)
            if (auto run = std::dynamic_pointer_cast<FTStyleRun>(paragraph->getItem(item))) {
                hasText = hasText || run->getLength() > 0;
                parts.push_back(std::move(run));
            }
        for (auto& run : parts)
            if (!hasText || run->getLength() > 0) runs.push_back(std::move(run));
    }
    return runs;
}

// Chooses between caret and selection by the same test as examinedRuns, so run and paragraph
// queries agree. A caret without a paragraph gives an empty list, which ExaminedValue turns into
// `none`.
std::vector<FTParagraphPtr> FTDocument::examinedParagraphs(bool& fromSelection) const
{
    std::vector<FTParagraphPtr> examined;
    fromSelection = isSelected(false);
    if (!fromSelection) {
        if (FTParagraphPtr paragraph = insertionPoint->getCurrentParagraph()) examined.push_back(paragraph);
        return examined;
    }
    FTInsertionOffsetPtr start;
    FTInsertionOffsetPtr end;
    getSelectionRange(start, end);
    const std::shared_ptr<FTSegment> segment = getSegment(start.get(), end.get());
    for (int32_t index = 0; index < segment->getNumberOfParagraphs(); ++index)
        examined.push_back(segment->getParagraph(index));
    return examined;
}

// ---- Sought-value queries ---------------------------------------------------------------

QString FTDocument::selectionFontName(const QString& sought)
{
    bool fromSelection = false;
    const std::vector<std::shared_ptr<FTStyleRun>> runs = examinedRuns(fromSelection);
    return ExaminedValue(
        runs, fromSelection, sought, QString(), QString(), [](const FTStyleRun& run) { return run.font(); },
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; });
}

// Sizes are compared as rounded whole numbers: in a selection, 11.6 matches a sought 12 and the
// result is 12. A result of 0 stands both for no run and for mixed sizes.
int32_t FTDocument::selectionFontSize(int32_t sought)
{
    bool fromSelection = false;
    const std::vector<std::shared_ptr<FTStyleRun>> runs = examinedRuns(fromSelection);
    return static_cast<int32_t>(ExaminedValue(
        runs, fromSelection, static_cast<double>(sought), 0.0, 0.0,
        [](const FTStyleRun& run) { return static_cast<double>(run.getFontSize()); },
        [](double a, double b) { return std::lround(a) == std::lround(b); }));
}

// The result 0 covers a missing paragraph as well as mixed alignments: paragraphs with 1 and 2,
// asked for 3, give 0.
int32_t FTDocument::selectionAlignment(int32_t sought)
{
    bool fromSelection = false;
    const std::vector<FTParagraphPtr> examined = examinedParagraphs(fromSelection);
    return ExaminedValue(
        examined, fromSelection, sought, 0, 0,
        [](const FTParagraph& paragraph) { return paragraph.getAlignment(); }, std::equal_to<int32_t>());
}

// Here the two fallbacks differ: 1.0 without a paragraph at the caret, 0.0 for mixed spacing.
// Values must be exactly equal to match, with no rounding as for font sizes.
double FTDocument::selectionLineSpacing(double sought)
{
    bool fromSelection = false;
    const std::vector<FTParagraphPtr> examined = examinedParagraphs(fromSelection);
    return ExaminedValue(
        examined, fromSelection, sought, 1.0, 0.0,
        [](const FTParagraph& paragraph) { return paragraph.getLineSpacing(); }, std::equal_to<double>());
}

// ---- Flag queries -------------------------------------------------------------------------

bool FTDocument::selectionFlag(bool anyRun, const std::function<bool(const FTStyleRun&)>& has) const
{
    bool fromSelection = false;
    const std::vector<std::shared_ptr<FTStyleRun>> runs = examinedRuns(fromSelection);
    if (!fromSelection) return !runs.empty() && has(*runs.front());
    // One loop serves both questions. With `anyRun` true, the first run that has the flag settles
    // it as true; with it false, the first run that lacks the flag settles it as false. Flags yes,
    // no thus give true for "any" and false for "all". At the caret `anyRun` is not consulted.
    for (const auto& run : runs)
        if (has(*run) == anyRun) return anyRun;
    return !anyRun;
}

bool FTDocument::selectionBold(bool anyRun)
{
    return selectionFlag(anyRun, [](const FTStyleRun& run) { return run.bold; });
}

bool FTDocument::selectionItalic(bool anyRun)
{
    return selectionFlag(anyRun, [](const FTStyleRun& run) { return run.italic; });
}

bool FTDocument::selectionMarked(bool anyRun)
{
    return selectionFlag(anyRun, [](const FTStyleRun& run) { return run.marked; });
}

bool FTDocument::selectionStrikethrough(bool anyRun)
{
    return selectionFlag(anyRun, [](const FTStyleRun& run) { return run.strikeThrough; });
}

// Script level 0 counts as neither subscript nor superscript.
bool FTDocument::selectionSubscript(bool anyRun)
{
    return selectionFlag(anyRun, [](const FTStyleRun& run) { return run.getScriptLevel() < 0; });
}

bool FTDocument::selectionSuperscript(bool anyRun)
{
    return selectionFlag(anyRun, [](const FTStyleRun& run) { return run.getScriptLevel() > 0; });
}

bool FTDocument::selectionUnderline(bool anyRun)
{
    return selectionFlag(anyRun, [](const FTStyleRun& run) { return run.underline; });
}

// ---- Colour queries ---------------------------------------------------------------------

FTColor FTDocument::selectionColour(bool& singleColour, FTColor none,
                                    const std::function<FTColor(const FTStyleRun&)>& colourOf) const
{
    bool fromSelection = false;
    const std::vector<std::shared_ptr<FTStyleRun>> runs = examinedRuns(fromSelection);
    if (!fromSelection) {
        // Without a run at the caret, `none` is returned and `singleColour` is false, which tells
        // it from a run that really has that colour.
        singleColour = !runs.empty();
        return runs.empty() ? none : colourOf(*runs.front());
    }
    // An optional marks "nothing kept yet", because 0 is itself a colour, black.
    std::optional<FTColor> kept;
    for (const auto& run : runs) {
        const FTColor colour = colourOf(*run);
        if (!kept) {
            kept = colour;
        } else if (colour != *kept) {
            // Unlike SoughtValue, a mixed selection still yields a colour, the first run's:
            // colours A, A, B give A with `singleColour` false.
            singleColour = false;
            return *kept;
        }
    }
    singleColour = true;
    return kept.value_or(kBlack);
}

FTColor FTDocument::selectionFontColor(bool& singleColour)
{
    return selectionColour(singleColour, kBlack, [](const FTStyleRun& run) { return run.textColor; });
}

FTColor FTDocument::selectionBackgroundColor(bool& singleColour)
{
    return selectionColour(singleColour, kWhite,
                           [](const FTStyleRun& run) { return run.getBackgroundColor(); });
}
