// The paragraph's share of character formatting: which items a change
// reaches, over the whole paragraph or a range of its characters.
#include "FTParagraph.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/runs/FTCharacterStyle.h"
#include "textkit/runs/FTStyleRun.h"
#include "textkit/runs/FTTab.h"

namespace {

// A change that reaches style runs only.
std::function<void(FTObject&)> OnRuns(const std::function<void(FTStyleRun&)>& change)
{
    // The closure holds its own copy of the change, because callers pass a temporary that is gone
    // once this function returns. Items that are not style runs fall through the cast and stay as
    // they are.
    return [change](FTObject& item) {
        if (auto* run = dynamic_cast<FTStyleRun*>(&item)) change(*run);
    };
}

// Style runs take the style id through their own method, while a tab gets it through QMModule_FTC.
// An item of another class, such as a picture, is passed over without any sign to the caller.
std::function<void(FTObject&)> CharacterStyleChange(int32_t styleId)
{
    return [styleId](FTObject& item) {
        if (auto* run = dynamic_cast<FTStyleRun*>(&item))
            run->changeCharacterStyle(styleId);
        else if (auto* tab = dynamic_cast<FTTab*>(&item))
            QMModule_FTC::SetStyleID(*tab, styleId);
    };
}

} // namespace

void FTParagraph::changeAllItems(const std::function<void(FTObject&)>& change)
{
    // The line runs are detached before the first item is altered, and the paragraph is made dirty
    // once after the loop rather than once per item.
    detachLineRuns();
    for (const FTObjectPtr& item : items)
        change(*item);
    makeDirty();
}

// Applies a change to the items that cover a range of characters. The range is in character
// positions, while the loop works on item indices, so setupChange does the conversion first.
void FTParagraph::changeItemRange(FTItemPosition from, FTItemPosition to,
                                  const std::function<void(FTObject&)>& change)
{
    int32_t first = 0;
    int32_t last = 0;
    // When setupChange returns false nothing has been picked out, and the method leaves before the
    // line runs are detached or an item is changed.
    if (!setupChange(from, to, first, last)) return;
    detachLineRuns();
    // The last index is inclusive: first 1 and last 3 change three items. The item count is read
    // again on each pass, which keeps the index within the list.
    for (int32_t index = first; index <= last && index < getItemCount(); ++index)
        change(*items.at(static_cast<size_t>(index)));
}

void FTParagraph::changeColor(FTColor colour)
{
    changeAllItems(OnRuns([colour](FTStyleRun& run) { run.changeColor(colour); }));
}

void FTParagraph::changeColor(FTItemPosition from, FTItemPosition to, FTColor colour)
{
    changeItemRange(from, to, OnRuns([colour](FTStyleRun& run) { run.changeColor(colour); }));
}

void FTParagraph::changeFont(const QString& name)
{
    // The name is captured by reference. That holds because changeAllItems applies the change
    // before it returns and does not keep it.
    changeAllItems(OnRuns([&name](FTStyleRun& run) { run.changeFont(name); }));
}

void FTParagraph::changeFont(FTItemPosition from, FTItemPosition to, const QString& name)
{
    changeItemRange(from, to, OnRuns([&name](FTStyleRun& run) { run.changeFont(name); }));
}

void FTParagraph::changeSize(int32_t size)
{
    changeAllItems(OnRuns([size](FTStyleRun& run) { run.changeSize(size); }));
}

void FTParagraph::changeSize(FTItemPosition from, FTItemPosition to, int32_t size)
{
    changeItemRange(from, to, OnRuns([size](FTStyleRun& run) { run.changeSize(size); }));
}

void FTParagraph::changeStyle(int32_t kind, bool on)
{
    // Unlike colour, font and size, this goes to the items without the OnRuns filter, so tabs and
    // pictures receive the call as well as style runs. The same is true of the mark and background
    // changes below.
    changeAllItems([kind, on](FTObject& item) { item.changeStyle(kind, on); });
}

void FTParagraph::changeStyle(FTItemPosition from, FTItemPosition to, int32_t kind, bool on)
{
    changeItemRange(from, to, [kind, on](FTObject& item) { item.changeStyle(kind, on); });
}

void FTParagraph::changeMark()
{
    changeAllItems([](FTObject& item) { item.changeMark(); });
}

void FTParagraph::changeMark(FTItemPosition from, FTItemPosition to)
{
    changeItemRange(from, to, [](FTObject& item) { item.changeMark(); });
}

void FTParagraph::changeMark(FTColor colour)
{
    changeAllItems([colour](FTObject& item) { item.changeMark(colour); });
}

void FTParagraph::changeMark(FTItemPosition from, FTItemPosition to, FTColor colour)
{
    changeItemRange(from, to, [colour](FTObject& item) { item.changeMark(colour); });
}

void FTParagraph::changeBackgroundColor()
{
    changeAllItems([](FTObject& item) { item.changeBackgroundColor(); });
}

void FTParagraph::changeBackgroundColor(FTItemPosition from, FTItemPosition to)
{
    changeItemRange(from, to, [](FTObject& item) { item.changeBackgroundColor(); });
}

void FTParagraph::changeBackgroundColor(FTColor colour)
{
    changeAllItems([colour](FTObject& item) { item.changeBackgroundColor(colour); });
}

void FTParagraph::changeBackgroundColor(FTItemPosition from, FTItemPosition to, FTColor colour)
{
    changeItemRange(from, to, [colour](FTObject& item) { item.changeBackgroundColor(colour); });
}

void FTParagraph::changeCharacterStyle(int32_t styleId)
{
    changeAllItems(CharacterStyleChange(styleId));
}

void FTParagraph::changeCharacterStyle(FTItemPosition from, FTItemPosition to, int32_t styleId)
{
    changeItemRange(from, to, CharacterStyleChange(styleId));
}

void FTParagraph::updateWithStyle(const FTCharacterStyle& style)
{
    // Run filter again: a full character style is given to style runs alone, whereas
    // changeCharacterStyle, which carries an id, also reaches tabs.
    changeAllItems(OnRuns([&style](FTStyleRun& run) { run.updateWithStyle(&style); }));
}

void FTParagraph::updateWithStyle(FTItemPosition from, FTItemPosition to, const FTCharacterStyle& style)
{
    changeItemRange(from, to, OnRuns([&style](FTStyleRun& run) { run.updateWithStyle(&style); }));
}

void FTParagraph::copyStyleAtOffset(int32_t offset, FTStyleRun& run) const
{
    int32_t index = 0;
    int32_t inItem = 0;
    findRunItem(FTItemPosition(offset), index, inItem);
    // The look is copied only if the item found is a style run. For another kind of item the cast
    // gives null and the caller's run keeps the look it came with, so it should hold a usable one
    // beforehand.
    if (const auto* source = dynamic_cast<const FTStyleRun*>(getItem(index).get()))
        source->copyStyleData(run);
}
