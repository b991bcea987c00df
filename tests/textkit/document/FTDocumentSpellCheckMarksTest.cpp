/*
 * Checks that changed paragraphs are handed on to the spelling check only while it is live and
 * only if they have text.
 */
#include "DocumentTestSupport.h"

#include <gtest/gtest.h>
#include <set>

namespace {

class FTDocumentSpellCheckMarksTest : public kittest::DocumentFixture
{
};

TEST_F(FTDocumentSpellCheckMarksTest, ChangedParagraphsWithTextAreMarkedOnlyWhileSpellingIsLive)
{
    struct Case
    {
        bool live;
        std::set<int32_t> dirty;
        bool dropLast; // the last paragraph removed after it was marked dirty
        // One entry for each paragraph left at the end, so the case that drops the last one has
        // three.
        std::vector<bool> marked;
    };
    const Case cases[] = {
        {false, {0, 1, 2}, false, {false, false, false, false}},
        {true, {0, 2}, false, {true, false, false, false}}, // paragraph 2 is empty
        {true, {1, 3}, true, {false, true, false}},
    };
    for (const Case& c : cases) {
        Build(QStringLiteral("ab\ncd\n\nef"));
        control.SpellCheckWhileTyping = c.live;
        // Every index here is valid when it is set; in the last case index 3 loses its paragraph
        // only afterwards, and marking must pass over it.
        for (const int32_t index : c.dirty)
            document->setDirtyParagraph(index);
        if (c.dropLast) document->removeParagraph(document->getParagraphCount() - 1);

        document->markDirtyParagraphsForSpellCheck();

        std::vector<bool> marked;
        for (int32_t index = 0; index < document->getParagraphCount(); ++index)
            marked.push_back(document->getParagraph(index)->isSpellingDirty());
        EXPECT_EQ(marked, c.marked) << "live " << c.live;
    }
}

} // namespace
