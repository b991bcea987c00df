// Shift and the arrow keys: the selection's free end moves by characters or
// by lines while the anchored end stays; the anchor's state tables, walked on
// the three-page document.

#include "PagedTestSupport.h"

#include <ostream>

namespace {

using Anchor = FTDocument::AnchorTag;

// One row of a state table: the anchor and selection before (none when the
// end paragraph is -1), the caret (its column recomputed there), the key,
// then the selection, anchor and caret after. Positions are "p,o".
struct Row
{
    const char* name;
    Anchor anchor;
    int32_t sp, so, ep, eo;
    int32_t cp, co;
    int32_t amount;
    const char* range;
    Anchor after;
    const char* caret;
};

std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << row.name;
}

class ExtensionFixture : public kittest::PagedFixture
{
protected:
    void Prepare(const Row& row)
    {
        // The anchor comes from a selection of one character with the caret
        // on one end; a selection made afterwards leaves it alone.
        if (row.anchor != Anchor::None) {
            const bool left = row.anchor == Anchor::Left;
            document->selectSegment(0, 1, 0, 2);
            caret().setInsertionPoint(0, left ? 1 : 2, false, false);
            document->setAnchor();
            ASSERT_EQ(document->getAnchor(), row.anchor);
            document->deselectAll();
        }
        if (row.ep >= 0) document->selectSegment(row.sp, row.so, row.ep, row.eo);
        caret().setInsertionPoint(row.cp, row.co, true, false);
        Recompose();
    }

    static QString Short(const FTInsertionOffset& position)
    {
        return QStringLiteral("%1,%2").arg(position.paragraph).arg(position.offset);
    }
    QString Range() const
    {
        if (!document->isSelected(false)) return QStringLiteral("none");
        FTInsertionOffsetPtr start;
        FTInsertionOffsetPtr end;
        document->getSelectionRange(start, end);
        return Short(*start) + QLatin1Char('-') + Short(*end);
    }
    void Check(const Row& row)
    {
        EXPECT_EQ(Range(), QLatin1String(row.range));
        EXPECT_EQ(static_cast<int>(document->getAnchor()), static_cast<int>(row.after));
        EXPECT_EQ(Short(*document->getInsertionOffset()), QLatin1String(row.caret));
    }
};

class CharacterExtension : public ExtensionFixture, public ::testing::WithParamInterface<Row>
{
};

TEST_P(CharacterExtension, FollowsTheAnchor)
{
    const Row& row = GetParam();
    Prepare(row);
    document->addToSelection(row.amount);
    Check(row);
}

// P0 43 characters in two lines, P1 empty, P2 "one two", P3 45 in two lines, P4 "end".
INSTANTIATE_TEST_SUITE_P(
    StateTable, CharacterExtension,
    ::testing::Values(
        Row{"none left at the start", Anchor::None, -1, 0, -1, 0, 0, 0, -1, "none", Anchor::None, "0,0"},
        Row{"none left", Anchor::None, -1, 0, -1, 0, 2, 4, -1, "2,3-2,4", Anchor::Left, "2,3"},
        Row{"none left over a paragraph break", Anchor::None, -1, 0, -1, 0, 3, 0, -1, "2,7-3,0", Anchor::Left,
            "2,7"},
        Row{"none right at the end", Anchor::None, -1, 0, -1, 0, 4, 3, 1, "none", Anchor::None, "4,3"},
        Row{"none right", Anchor::None, -1, 0, -1, 0, 2, 4, 1, "2,4-2,5", Anchor::Right, "2,5"},
        Row{"none right in an empty paragraph takes its break", Anchor::None, -1, 0, -1, 0, 1, 0, 1,
            "1,0-2,0", Anchor::Right, "2,0"},
        Row{"none with a selection grows it the arrow's way", Anchor::None, 2, 1, 2, 3, 4, 1, 1, "2,1-2,4",
            Anchor::Right, "2,4"},
        Row{"none with a selection grows it leftwards", Anchor::None, 2, 1, 2, 3, 4, 1, -1, "2,0-2,3",
            Anchor::Left, "2,0"},
        Row{"left grows", Anchor::Left, 2, 2, 2, 5, 2, 2, -1, "2,1-2,5", Anchor::Left, "2,1"},
        Row{"left shrinks", Anchor::Left, 2, 2, 2, 5, 2, 2, 1, "2,3-2,5", Anchor::Left, "2,3"},
        Row{"left meets the end", Anchor::Left, 2, 4, 2, 5, 2, 4, 1, "none", Anchor::None, "2,5"},
        Row{"left passes the end", Anchor::Left, 2, 3, 2, 3, 2, 3, 1, "2,3-2,4", Anchor::Right, "2,4"},
        Row{"left over a break takes the break alone", Anchor::Left, 3, 0, 3, 4, 3, 0, -1, "2,7-3,4",
            Anchor::Left, "2,7"},
        Row{"right grows", Anchor::Right, 2, 2, 2, 5, 2, 5, 1, "2,2-2,6", Anchor::Right, "2,6"},
        Row{"right shrinks", Anchor::Right, 2, 2, 2, 5, 2, 5, -1, "2,2-2,4", Anchor::Right, "2,4"},
        Row{"right meets the start", Anchor::Right, 2, 4, 2, 5, 2, 5, -1, "none", Anchor::None, "2,4"},
        Row{"right passes the start", Anchor::Right, 2, 3, 2, 3, 2, 3, -1, "2,2-2,3", Anchor::Left, "2,2"},
        Row{"right over a break takes the break alone", Anchor::Right, 2, 5, 2, 7, 2, 7, 1, "2,5-3,0",
            Anchor::Right, "3,0"},
        Row{"right back to the break's end", Anchor::Right, 2, 5, 3, 1, 3, 1, -1, "2,5-3,0", Anchor::Right,
            "3,0"},
        Row{"right back over the break", Anchor::Right, 2, 5, 3, 0, 3, 0, -1, "2,5-2,7", Anchor::Right,
            "2,7"},
        Row{"right without a selection", Anchor::Right, -1, 0, -1, 0, 2, 4, 1, "2,4-2,5", Anchor::Right,
            "2,5"},
        // A drag to a line's end leaves the end one past the text, the caret at the text's end.
        Row{"right from one past the text", Anchor::Right, 2, 2, 2, 8, 2, 7, -1, "2,2-2,6", Anchor::Right,
            "2,6"}),
    [](const ::testing::TestParamInfo<Row>& info) { return "row" + std::to_string(info.index); });

class LineExtension : public ExtensionFixture, public ::testing::WithParamInterface<Row>
{
};

TEST_P(LineExtension, FollowsTheAnchor)
{
    const Row& row = GetParam();
    Prepare(row);
    const int32_t column = caret().getCaretOffset(false);
    document->addToSelectionByLine(row.amount);
    Check(row);
    EXPECT_EQ(caret().getCaretOffset(false), column) << "the column stays";
}

INSTANTIATE_TEST_SUITE_P(
    StateTable, LineExtension,
    ::testing::Values(
        Row{"none up", Anchor::None, -1, 0, -1, 0, 0, 25, -1, "0,5-0,25", Anchor::Left, "0,5"},
        Row{"none up on the first line", Anchor::None, -1, 0, -1, 0, 0, 4, -1, "0,0-0,4", Anchor::Left,
            "0,0"},
        Row{"none down", Anchor::None, -1, 0, -1, 0, 0, 5, 1, "0,5-0,25", Anchor::Right, "0,25"},
        Row{"none down on the last line", Anchor::None, -1, 0, -1, 0, 4, 1, 1, "none", Anchor::None, "4,1"},
        Row{"none with a selection", Anchor::None, 3, 5, 3, 30, 3, 10, 1, "none", Anchor::None, "3,10"},
        Row{"left up into the paragraph before", Anchor::Left, 3, 5, 3, 30, 3, 5, -1, "2,5-3,30",
            Anchor::Left, "2,5"},
        Row{"left down", Anchor::Left, 3, 5, 3, 30, 3, 5, 1, "3,28-3,30", Anchor::Left, "3,28"},
        // An end at a paragraph's beginning stays where it is, behind the end
        // mark of the paragraph before.
        Row{"left up with the end at a paragraph's start", Anchor::Left, 2, 5, 3, 0, 2, 5, -1, "1,0-2,8",
            Anchor::Left, "1,0"},
        Row{"left down with the end at a paragraph's start", Anchor::Left, 0, 5, 3, 0, 0, 5, 1, "0,25-2,8",
            Anchor::Left, "0,25"},
        Row{"left down past the end", Anchor::Left, 3, 5, 3, 25, 3, 5, 1, "3,25-3,28", Anchor::Right, "3,28"},
        Row{"right down", Anchor::Right, 3, 2, 3, 5, 3, 5, 1, "3,2-3,28", Anchor::Right, "3,28"},
        Row{"right up past the start", Anchor::Right, 3, 10, 3, 28, 3, 28, -1, "3,5-3,10", Anchor::Left,
            "3,5"},
        Row{"right up meets the start", Anchor::Right, 3, 5, 3, 28, 3, 28, -1, "none", Anchor::None, "3,5"},
        Row{"right up into a paragraph before the start's", Anchor::Right, 3, 2, 3, 5, 3, 5, -1, "2,5-3,2",
            Anchor::Left, "2,5"}),
    [](const ::testing::TestParamInfo<Row>& info) { return "row" + std::to_string(info.index); });

class SelectionExtensionTest : public ExtensionFixture
{
};

TEST_F(SelectionExtensionTest, ThreeRightsAndThreeLeftsComeBack)
{
    caret().setInsertionPoint(3, 4, true, false);
    for (int step = 0; step < 3; ++step)
        document->addToSelection(1);
    EXPECT_EQ(Range(), QStringLiteral("3,4-3,7"));
    EXPECT_EQ(caret().getCaretOffset(false), 42) << "the column follows the caret";
    for (int step = 0; step < 3; ++step)
        document->addToSelection(-1);
    EXPECT_EQ(Range(), QStringLiteral("none"));
    EXPECT_EQ(document->getAnchor(), Anchor::None);
    EXPECT_EQ(Caret(), QStringLiteral("(3, 4, False)"));
    document->addToSelection(0);
    EXPECT_EQ(Range(), QStringLiteral("none"));
}

TEST_F(SelectionExtensionTest, AnEmptyParagraphsBreakAlone)
{
    caret().setInsertionPoint(1, 0, true, false);
    document->addToSelection(1);
    EXPECT_EQ(Selection(), QStringLiteral("(1, 0, True)(2, 0, True)"));
    EXPECT_EQ(document->getSelectionLength(), 1);
    document->addToSelection(-1);
    EXPECT_EQ(Selection(), QStringLiteral("none")) << "the ends met";
    document->addToSelection(-1);
    EXPECT_EQ(Selection(), QStringLiteral("(0, 43, False)(1, 0, False)")) << "the break before";
}

TEST_F(SelectionExtensionTest, DownThenUpLeavesNothingThenSelectsUpwards)
{
    caret().setInsertionPoint(3, 28, true, false);
    document->addToSelectionByLine(-1);
    Recompose();
    EXPECT_EQ(Range(), QStringLiteral("3,5-3,28"));
    document->addToSelectionByLine(1);
    Recompose();
    EXPECT_EQ(Range(), QStringLiteral("none")) << "the ends met";
    EXPECT_EQ(Caret(), QStringLiteral("(3, 28, False)"));
    EXPECT_EQ(document->getAnchor(), Anchor::None);

    caret().setInsertionPoint(3, 5, true, false);
    document->addToSelectionByLine(1);
    Recompose();
    document->addToSelectionByLine(-1);
    Recompose();
    EXPECT_EQ(Range(), QStringLiteral("none"));
    document->addToSelectionByLine(-1);
    EXPECT_EQ(Range(), QStringLiteral("2,5-3,5"));
    EXPECT_EQ(document->getAnchor(), Anchor::Left);
}

TEST_F(SelectionExtensionTest, SettingTheAnchor)
{
    document->setAnchor();
    EXPECT_EQ(document->getAnchor(), Anchor::None);
    document->selectSegment(2, 1, 2, 3);
    for (const auto& [offset, anchor] : {std::pair{0, Anchor::Left}, {1, Anchor::Left}, {2, Anchor::Right}}) {
        caret().setInsertionPoint(2, offset, false, false);
        document->setAnchor();
        EXPECT_EQ(document->getAnchor(), anchor) << offset;
    }
}

} // namespace
