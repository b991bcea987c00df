// Words: where word-wise moves end, the word around a position and whether
// two positions share a word; apostrophes, ASCII punctuation, letters above
// ASCII, paragraph ends and inline pictures.

#include "PagedTestSupport.h"

namespace {

using kittest::PagedFixture;

class FTWordBoundariesTest : public PagedFixture
{
protected:
    void SetUp() override
    {
        PagedFixture::SetUp();
        Build(QStringLiteral(
                  ", one two\n  hello, world\ndon't e-mail a_b x.y na\u00efve \u201cquoted\u201d\nab|") +
              kPicture + QStringLiteral("|cd\nz"));
    }

    FTInsertionOffset At(int32_t paragraph, int32_t offset) const
    {
        return FTInsertionOffset(document, paragraph, offset, false);
    }
};

TEST_F(FTWordBoundariesTest, WordWiseMoves)
{
    struct Case
    {
        int32_t paragraph, offset;
        bool forward, skip;
        const char* result;
    };
    const Case cases[] = {
        {0, 5, true, false, "(0, 9, False)"},  // after "one": the end of "two"
        {0, 5, true, true, "(1, 2, False)"},   // the start of the word after it, across the paragraph end
        {0, 9, true, false, "(1, 7, False)"},  // a paragraph end, the dividers, then the word
        {0, 6, false, false, "(0, 2, False)"}, // before "two": the start of "one"
        {1, 4, false, false, "(1, 2, False)"}, // inside "hello"
        {1, 4, true, false, "(1, 7, False)"},
        {1, 9, false, true, "(0, 9, False)"},  // the end of the word before "hello"
        {1, 0, false, false, "(0, 6, False)"}, // back across a paragraph start
        {0, 2, false, false, "(0, 0, True)"},  // dividers at the document's start
        {0, 0, false, false, "(0, 0, True)"},
        {3, 0, true, false, "(3, 5, False)"}, // a picture inside the word
        {4, 1, true, false, "(4, 1, False)"}, // at the document's end
    };
    for (const Case& c : cases) {
        caret().setInsertionPoint(c.paragraph, c.offset, false, false);
        EXPECT_EQ(document->findWordBoundaryAtInsertion(c.forward, c.skip)->dump(), QLatin1String(c.result))
            << c.paragraph << ", " << c.offset << (c.forward ? " forward" : " back")
            << (c.skip ? " skipping" : "");
    }
}

TEST_F(FTWordBoundariesTest, TheWordAroundAPosition)
{
    struct Case
    {
        int32_t paragraph, offset;
        bool inside;
        int32_t start, end;
    };
    const Case cases[] = {
        {1, 4, true, 2, 7},    {1, 7, false, 0, 0},   {1, 0, false, 0, 0},  {1, 14, false, 0, 0},
        {2, 2, true, 0, 5},    {2, 9, true, 8, 12},   {2, 14, false, 0, 0}, {2, 18, false, 0, 0},
        {2, 23, true, 21, 26}, {2, 30, true, 27, 35}, {3, 1, true, 0, 2},   {3, 2, false, 0, 0},
    };
    for (const Case& c : cases) {
        const FTInsertionOffset position = At(c.paragraph, c.offset);
        FTInsertionOffsetPtr start;
        FTInsertionOffsetPtr end;
        EXPECT_EQ(document->findWordBoundaryAtOffset(&position, start, end), c.inside)
            << c.paragraph << ", " << c.offset;
        if (c.inside) {
            EXPECT_EQ(QStringLiteral("%1-%2").arg(start->offset).arg(end->offset),
                      QStringLiteral("%1-%2").arg(c.start).arg(c.end))
                << c.paragraph << ", " << c.offset;
        }
    }
    FTInsertionOffsetPtr start;
    FTInsertionOffsetPtr end;
    EXPECT_FALSE(document->findWordBoundaryAtOffset(nullptr, start, end));

    caret().setInsertionPoint(1, 4, false, false);
    ASSERT_TRUE(document->findWordBoundaryAtInsertion(start, end));
    EXPECT_EQ(start->dump() + end->dump(), QStringLiteral("(1, 2, False)(1, 7, False)"));
}

TEST_F(FTWordBoundariesTest, PositionsInOneWord)
{
    struct Case
    {
        int32_t firstParagraph, first, secondParagraph, second;
        bool same;
    };
    const Case cases[] = {
        {1, 3, 1, 6, true},  {1, 6, 1, 10, false}, {1, 7, 1, 7, true},
        {3, 1, 3, 4, false}, {0, 9, 1, 0, false},  {2, 0, 2, 5, true},
    };
    for (const Case& c : cases) {
        const FTInsertionOffset first = At(c.firstParagraph, c.first);
        const FTInsertionOffset second = At(c.secondParagraph, c.second);
        EXPECT_EQ(document->inSameWord(&first, &second), c.same) << c.first << " and " << c.second;
    }
    FTInsertionOffset unset(document);
    unset.clear();
    const FTInsertionOffset some = At(0, 0);
    EXPECT_FALSE(document->inSameWord(&unset, &unset));
    EXPECT_FALSE(document->inSameWord(&some, nullptr));
}

} // namespace
