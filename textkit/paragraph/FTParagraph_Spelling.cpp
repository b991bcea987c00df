// The paragraph's share of spell checking: its text to the host, the words
// the host names marked on the runs, and the marks cleared.

#include "FTParagraph.h"
#include "textkit/base/FormattedText.h"
#include "textkit/runs/FTStyleRun.h"

namespace {

FTStyleRun* AsRun(const FTObjectPtr& item)
{
    return dynamic_cast<FTStyleRun*>(item.get());
}

} // namespace

void FTParagraph::spellCheckParagraph(bool update)
{
    if (getLength() == 0) return;
    // The flag is cleared before the host is asked. Text of blanks alone counts as checked too,
    // whereas an empty paragraph returned above with its flag untouched.
    spellingDirty = false;
    const QString text = getText(false);
    if (text.trimmed().isEmpty()) return;
    detachLineRuns();
    // Old marks go first, so those standing afterwards come from the host's present answer alone.
    for (const FTObjectPtr& item : items)
        if (FTStyleRun* run = AsRun(item)) run->changeMisspelledWord(false);
    FormattedText& control = requireControl();
    const std::vector<FTSpellCheckWord> words = control.callSpellCheckParagraphEvent(text);
    if (words.empty()) return;
    for (const FTSpellCheckWord& word : words)
        changeMisspelledWord(word.wordStart, word.wordEnd, true);
    makeDirty();
    if (update) control.update(true, true, 0);
}

void FTParagraph::changeMisspelledWord(int32_t start, int32_t end, bool misspelled)
{
    int32_t index = 0;
    int32_t inItem = 0;
    findRunItem(FTItemPosition(start), index, inItem);
    if (index < 0) return;
    for (int32_t at = index; at < getItemCount(); ++at) {
        const FTStyleRun* run = AsRun(items.at(static_cast<size_t>(at)));
        // Looks for the first run, from the start of the word on, whose mark differs from the one
        // wanted. If there is none, the range is not set up and the line runs stay attached.
        if (!run || run->misspelled == misspelled) continue;
        int32_t first = 0;
        int32_t last = 0;
        if (setupChange(FTItemPosition(start), FTItemPosition(end), first, last)) {
            detachLineRuns();
            // The whole range is marked in one go, including runs that already had the mark. That
            // is why the method returns after the first differing run.
            for (int32_t marked = first; marked <= last; ++marked)
                if (FTStyleRun* each = AsRun(items.at(static_cast<size_t>(marked))))
                    each->changeMisspelledWord(misspelled);
        }
        return;
    }
}

void FTParagraph::clearMisspelledIndicators()
{
    detachLineRuns();
    for (const FTObjectPtr& item : items)
        if (FTStyleRun* run = AsRun(item)) run->changeMisspelledWord(false);
    makeDirty();
}
