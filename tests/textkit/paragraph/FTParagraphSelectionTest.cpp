// A paragraph's share of the selection, its paragraph mark, and finding its
// pictures.

#include "../lines/LineTestSupport.h"

namespace {

using kittest::LineFixture;

// A bar in the notation starts the next item and a line break the next paragraph, so
// "abcd|*efghij\nxyz" is two runs and then a paragraph of one.
class FTParagraphSelectionTest : public LineFixture
{
protected:
    // The selected characters of every item, "-" for an item without a
    // selection and "∅" for an empty item selected as such.
    static QString Selected(const FTParagraph& paragraph)
    {
        QStringList texts;
        for (int32_t index = 0; index < paragraph.getItemCount(); ++index) {
            const FTObject& item = *paragraph.getItem(index);
            int32_t first = 0;
            int32_t last = 0;
            item.getSelection(first, last);
            // Whether the item is selected is asked before its length, so an empty item that is
            // not selected still shows as a dash.
            if (!item.isSelected())
                texts << QStringLiteral("-");
            else if (item.getLength() == 0)
                texts << kSaved;
            else
                texts << item.getText(first, last);
        }
        return texts.join(QLatin1Char('|'));
    }
};

TEST_F(FTParagraphSelectionTest, SelectingARangeAndTheMark)
{
    // The first paragraph is 10 characters in two runs; the second, the
    // document's last, three.
    struct Case
    {
        const char* name;
        // Positions count from 1 and both ends are included; the offsets read back count from 0.
        // In "abcd|efghij", 3 to 5 takes c, d and e: start offset 2, just before c, and end offset
        // 5, just after e.
        int32_t paragraph, from, to;
        QString selected;
        int32_t start, end;
        bool mark;
    };
    // Position 11 is one past the ten characters and stands for the paragraph mark. In the
    // document's last paragraph position 4 is past "xyz" as well, yet the mark stays unselected.
    // Where no character is selected the start offset is the length, 10, and the end offset 0, so
    // the start lies above the end.
    const Case cases[] = {
        {"across two runs", 0, 3, 5, "cd|e", 2, 5, false},
        {"every character and past the text", 0, 1, 11, "abcd|efghij", 0, 10, true},
        {"the last character only", 0, 10, 10, "-|j", 9, 10, false},
        {"only past the text", 0, 11, 11, "-|-", 10, 0, true},
        {"the document's last paragraph", 1, 1, 4, "xyz", 0, 3, false},
        {"a range that starts and ends at the start", 0, 0, 0, "-|-", 10, 0, false},
    };
    for (const Case& c : cases) {
        const auto paragraphs = Build(QStringLiteral("abcd|*efghij\nxyz"));
        FTParagraph& paragraph = *paragraphs.at(static_cast<size_t>(c.paragraph));
        paragraph.selectSegment(FTItemPosition(c.from), FTItemPosition(c.to));
        EXPECT_EQ(Selected(paragraph), c.selected) << c.name;
        EXPECT_EQ(paragraph.getSelectionStartOffset(), c.start) << c.name;
        EXPECT_EQ(paragraph.getSelectionEndOffset(), c.end) << c.name;
        EXPECT_EQ(paragraph.isPilcrowSelected(), c.mark) << c.name;
        EXPECT_TRUE(paragraph.isSelected()) << c.name << ": even when no character is";
        EXPECT_TRUE(paragraph.isDirty()) << c.name;
    }
}

TEST_F(FTParagraphSelectionTest, AnEmptyParagraphIsSelectedAsSuch)
{
    // The first paragraph has no text, so position 1 is already past it and takes the mark. It
    // needs the second paragraph after it, because selectSegment does not take the mark of a
    // document's last one.
    const FTParagraphPtr empty = Build(QStringLiteral("\nabc")).front();
    empty->selectSegment(FTItemPosition(1), FTItemPosition(1));
    EXPECT_EQ(Selected(*empty), kSaved);
    EXPECT_TRUE(empty->isPilcrowSelected());
    EXPECT_EQ(empty->getSelectionStartOffset(), 0);
    EXPECT_EQ(empty->getSelectionEndOffset(), 0);
}

TEST_F(FTParagraphSelectionTest, SelectingAndDeselectingEverything)
{
    const auto paragraphs = Build(QStringLiteral("ab|*cd\nxyz"));
    FTParagraph& last = *paragraphs.back();
    // Unlike selectSegment with a range past the text, selectAll takes the mark of the last
    // paragraph.
    last.selectAll();
    EXPECT_TRUE(last.isPilcrowSelected()) << "the mark of the last paragraph too";
    EXPECT_TRUE(last.isAllSelected());

    FTParagraph& first = *paragraphs.front();
    first.selectSegment(FTItemPosition(1), FTItemPosition(3));
    EXPECT_TRUE(first.isFirstPositionSelected());
    EXPECT_FALSE(first.isLastPositionSelected());
    EXPECT_FALSE(first.isAllSelected());
    EXPECT_TRUE(first.hasSelection());
    // Composing clears the dirty flag that the selection set, so the flag found below comes from
    // deselectAll.
    first.composeLines(0);
    first.deselectAll();
    EXPECT_EQ(Selected(first), QStringLiteral("-|-"));
    EXPECT_FALSE(first.isSelected() || first.isPilcrowSelected());
    EXPECT_TRUE(first.isDirty());

    // A paragraph not taking part keeps what its items hold.
    first.getItem(0)->selectAll();
    first.composeLines(0);
    // The item was selected directly, which leaves the paragraph's own selected state off.
    // deselectAll goes by that state, so here it changes neither the item nor the dirty flag.
    first.deselectAll();
    EXPECT_EQ(Selected(first), QStringLiteral("ab|-"));
    EXPECT_FALSE(first.isDirty());
}

TEST_F(FTParagraphSelectionTest, InhibitedSelectionsOnlyDeselect)
{
    const FTParagraphPtr paragraph = Build(QStringLiteral("abc\nxyz")).front();
    paragraph->selectSegment(FTItemPosition(1), FTItemPosition(2));
    // With the flag set, selectAll and the range to 9 leave the earlier "ab" alone; otherwise they
    // would have taken c and the mark too. Deselecting still works.
    control.InhibitSelections = true;
    paragraph->selectAll();
    paragraph->selectSegment(FTItemPosition(1), FTItemPosition(9));
    EXPECT_EQ(Selected(*paragraph), QStringLiteral("ab"));
    EXPECT_FALSE(paragraph->isPilcrowSelected());
    paragraph->deselectAll();
    EXPECT_EQ(Selected(*paragraph), QStringLiteral("-"));
    control.InhibitSelections = false;
}

TEST_F(FTParagraphSelectionTest, FirstAndLastPositionsOverEmptyItems)
{
    const FTParagraphPtr paragraph = Paragraph(kSaved + QStringLiteral("|ab|cd"));
    paragraph->getItem(1)->selectAll();
    paragraph->getItem(2)->selectAll();
    EXPECT_TRUE(paragraph->isFirstPositionSelected()) << "empty items are skipped";
    EXPECT_FALSE(paragraph->isAllSelected()) << "but not for the whole paragraph";
    EXPECT_TRUE(paragraph->isLastPositionSelected());
}

TEST_F(FTParagraphSelectionTest, FindingPictures)
{
    const FTParagraphPtr paragraph = Paragraph("ab|" + kPicture + "|cd");
    auto picture = std::dynamic_pointer_cast<FTPicture>(paragraph->getItem(1));
    ASSERT_TRUE(picture);
    // The clone keeps the picture's id but is another object. containsPicture compares ids and
    // accepts it; findOffsetOfPicture looks for the object itself and gives -1.
    const auto copy = picture->cloneAs<FTPicture>();
    EXPECT_TRUE(paragraph->containsPicture(*picture));
    EXPECT_TRUE(paragraph->containsPicture(*copy)) << "the same id";
    EXPECT_EQ(paragraph->findOffsetOfPicture(*picture), 3);
    EXPECT_EQ(paragraph->findOffsetOfPicture(*copy), -1) << "not this very object";
    EXPECT_FALSE(paragraph->containsPicture(*Picture()));
    struct Case
    {
        int32_t position, index;
        bool picture;
    };
    // The text a and b is at 1 and 2, the picture at 3, c and d at 4 and 5. findPictureItem gives
    // the index of the item at a position even when that is text, so isOffsetPicture has to tell a
    // picture. Position 6 is past the end and gives 3, the item count.
    const Case cases[] = {{1, 0, false}, {3, 1, true}, {4, 2, false}, {6, 3, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(paragraph->findPictureItem(FTItemPosition(c.position)), c.index) << c.position;
        EXPECT_EQ(paragraph->isOffsetPicture(FTParagraphOffset(c.position)), c.picture) << c.position;
    }
}

TEST_F(FTParagraphSelectionTest, APictureUnderAPoint)
{
    const FTParagraphPtr paragraph = Paragraph("ab|" + kPicture + "|cd");
    const auto picture = std::dynamic_pointer_cast<FTPicture>(paragraph->getItem(1));
    // Last drawn with its left edge at 20 on the baseline 50: 8 by 8 above it.
    Drawn(100, 100, [&](FTGraphics& g) { picture->drawForeground(g, 0, 20, 50, 0, 100, 0, 0, false, 1.0); });
    control.setDisplayPosition(-10, -30);
    struct Case
    {
        FormattedText::ViewMode mode;
        int32_t x, y;
        bool hit;
    };
    // The drawn picture covers 20 to 28 across and 42 to 50 down, edges included, so 29 and 41
    // miss. Page mode takes the point as it is. Normal mode adds the display position first: 34,
    // 75 becomes 24, 45 and hits, while 24, 45 becomes 14, 15 and misses.
    const Case cases[] = {
        {FormattedText::ViewMode::Page, 24, 45, true},   {FormattedText::ViewMode::Page, 20, 42, true},
        {FormattedText::ViewMode::Page, 28, 50, true},   {FormattedText::ViewMode::Page, 29, 45, false},
        {FormattedText::ViewMode::Page, 24, 41, false},  {FormattedText::ViewMode::Normal, 24, 45, false},
        {FormattedText::ViewMode::Normal, 34, 75, true},
    };
    for (const Case& c : cases) {
        control.Mode = static_cast<int32_t>(c.mode);
        EXPECT_EQ(paragraph->findPictureItem(c.x, c.y) == picture, c.hit) << c.x << ", " << c.y;
    }
}

TEST_F(FTParagraphSelectionTest, PicturesLeaveResizeMode)
{
    const FTParagraphPtr paragraph = Paragraph("ab|" + kPicture + "|cd|" + kPicture);
    const auto second = std::dynamic_pointer_cast<FTPicture>(paragraph->getItem(3));
    EXPECT_FALSE(paragraph->hasResizeModePicture());
    second->setResizeMode(true);
    EXPECT_EQ(paragraph->hasResizeModePicture(), second);
    // Composed first, so that the dirty flag shows whether deselectResizePictures changed a
    // picture.
    paragraph->composeLines(0);
    paragraph->deselectResizePictures();
    EXPECT_FALSE(second->isResizeMode());
    EXPECT_TRUE(paragraph->isDirty());
    paragraph->composeLines(0);
    paragraph->deselectResizePictures();
    EXPECT_FALSE(paragraph->isDirty()) << "nothing was in resize mode";
}

} // namespace
