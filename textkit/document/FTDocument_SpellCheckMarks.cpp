/*
 * Marks spelling dirty in the paragraphs listed as dirty, provided a control exists and has spell
 * checking while typing on.
 */
#include "FTDocument.h"
#include "textkit/base/FormattedText.h"
#include "textkit/paragraph/FTParagraph.h"

void FTDocument::markDirtyParagraphsForSpellCheck()
{
    const FormattedText* control = parentControl();
    if (!control || !control->SpellCheckWhileTyping) return;
    for (const int32_t index : dirtyIndexes.sorted())
        if (const FTParagraphPtr paragraph = getParagraph(index)) paragraph->makeSpellingDirty();
}
