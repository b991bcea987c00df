// Line composition of a paragraph: where lines break by alignment, the
// widths lines are fitted to, the kinds of composition, the restart point and
// the page slices a paragraph makes.

#include "../lines/LineTestSupport.h"
#include "textkit/lines/FTInsertionOffset.h"

#include <random>

namespace {

using kittest::LineFixture;

// Checks how a paragraph is broken into lines by composing small paragraphs and comparing the
// result as text. A case sets the text area, builds a paragraph from a notation in which |
// separates items and * marks a bold run, sets indents, margins or stops, and then calls
// composeLines, whose argument picks the kind of composition. The expected numbers rest on 6
// pixels per plain character and 7 per bold one, at 72 pixels per inch. Line ids tell kept lines
// from remade ones, and restarted layouts are compared with full ones.
class FTLineCompositionTest : public LineFixture
{
};

TEST_F(FTLineCompositionTest, BreaksByAlignmentAndKindOfBreak)
{
    // 6 pixels per character; a tab runs to the paragraph's stop at
    // stopInches, or to the text area's end without one.
    struct Case
    {
        const char* name;
        QString notation;
        int32_t alignment;
        double widthInches;
        double indentInches;
        double stopInches;
        QString lines;
    };
    const QString tab = kTab;
    const QString picture = kPicture;
    // Half an inch is 36 pixels, six plain characters. "abc def" would need 42, so the line breaks
    // at the blank. Left and centre leave the blanks on the line even past the width, while right
    // alignment hands them to the next line, where "   def" fills the 36 exactly. An indent
    // changes only the first line: 72 less 18 leaves 54 pixels or nine characters, and a hanging
    // indent makes it 90 or fifteen.
    const Case cases[] = {
        {"words, left", "abc def ghi", 1, 0.5, 0, 0, "abc /def /ghi"},
        {"words, centre", "abc def ghi", 2, 0.5, 0, 0, "abc /def /ghi"},
        {"words, right", "abc def ghi", 3, 0.5, 0, 0, "abc/ def/ ghi"},
        {"blanks hang past the width, left", "abc     def", 1, 0.5, 0, 0, "abc     /def"},
        {"blanks stay, centre", "abc   def ghi", 2, 0.5, 0, 0, "abc   /def /ghi"},
        {"blanks go on, right", "abc   def ghi", 3, 0.5, 0, 0, "abc/   def/ ghi"},
        {"a word longer than the line", "abcdefghijklmn", 1, 0.5, 0, 0, "abcdef/ghijkl/mn"},
        {"a word longer than the line, right", "abcdefghijklmn", 3, 0.5, 0, 0, "abcdef/ghijkl/mn"},
        {"a tab reaching the width ends the line", "abc|" + tab + "|def", 1, 0.5, 0, 0, "abc" + tab + "/def"},
        {"a tab passing the width stays, left", "abc|" + tab + "|def", 1, 0.5, 0, 0.75, "abc" + tab + "/def"},
        {"a tab passing the width stays, centre", "abc|" + tab + "|def", 2, 0.5, 0, 0.75,
         "abc" + tab + "/def"},
        {"the line ends before the tab, right", "abc|" + tab + "|def", 3, 0.5, 0, 0.75,
         "abc/" + tab + "/def"},
        {"a break before an object inside a word", "abcde|" + picture + "|fg", 1, 0.5, 0, 0,
         "abcde/" + picture + "fg"},
        {"a marker is an object", "abcde|" + kMarker + "|fg", 1, 0.5, 0, 0, "abcde/" + picture + "fg"},
        {"an object is a break point after it", "ab|" + picture + "|cdefgh", 1, 0.5, 0, 0,
         "ab" + picture + "/cdefgh"},
        {"an empty paragraph", "", 1, 0.5, 0, 0, ""},
        {"a first-line indent", "abcdefghijklmnop", 1, 1.0, 0.25, 0, "abcdefghi/jklmnop"},
        {"a hanging indent", "abcdefghijklmnop", 1, 1.0, -0.25, 0, "abcdefghijklmno/p"},
        {"a centred first-line indent", "abcdefghijklmnop", 2, 1.0, 0.25, 0, "abcdefghi/jklmnop"},
    };
    for (const Case& c : cases) {
        SetTextArea(c.widthInches);
        FTParagraphPtr paragraph = Paragraph(c.notation);
        Plain(*paragraph, c.alignment);
        paragraph->setFirstIndent(c.indentInches);
        // A stop at 0.75 inch is 54 pixels, past the 36 of the line, so the tab overruns the width
        // there; with no stop it ends at 36.
        if (c.stopInches > 0) paragraph->addTabStop(1, c.stopInches);
        paragraph->composeLines(0);
        EXPECT_EQ(Lines(*paragraph), c.lines) << c.name;
        // Every line holds a character but the one line of an empty paragraph.
        for (int32_t index = 0; index < paragraph->getLineCount(); ++index)
            EXPECT_TRUE(paragraph->getLength() == 0 || paragraph->getLine(index)->getLength() >= 1) << c.name;
    }
}

TEST_F(FTLineCompositionTest, APictureWiderThanTheLineStandsAlone)
{
    SetTextArea(1.0);
    FTParagraphPtr paragraph = Paragraph(QStringLiteral("ab"));
    // At 40 pixels the picture is wider than the 36 the margin leaves, though it would fit the 72
    // of the text area, so neither neighbour can share its line.
    paragraph->addObjectFast(PictureOf(40, 8));
    paragraph->addObjectFast(Run(QStringLiteral("cd")));
    paragraph->updatePositions(true);
    Plain(*paragraph);
    paragraph->setLeftMargin(0.5); // 36 pixels left for the lines
    paragraph->composeLines(0);
    EXPECT_EQ(Lines(*paragraph), "ab/" + kPicture + "/cd");
}

TEST_F(FTLineCompositionTest, LinesCarryTheirTypesSpacesAndStarts)
{
    SetTextArea(0.5);
    const FTParagraphPtr paragraph = Paragraph(QStringLiteral("abc def ghi"));
    Plain(*paragraph);
    paragraph->setBeforeSpace(0.25);
    paragraph->setAfterSpace(0.5);
    paragraph->composeLines(0);
    // Each row reads as text, start and length in characters, line type, space before and after in
    // inches, width and height. Type 1 is the first line, 2 one in between and 3 the last. The
    // width of 24 counts the blank at the end, and only the outer lines carry the paragraph's
    // spaces.
    EXPECT_EQ(Layout(*paragraph), QStringLiteral("abc @0+4 t1 0.25/0 w24 h15\n"
                                                 "def @4+4 t2 0/0 w24 h15\n"
                                                 "ghi@8+3 t3 0/0.5 w18 h15"));
    // 18 before, three lines, 36 after.
    EXPECT_EQ(paragraph->getHeight(true), 18 + 45 + 36);
    EXPECT_EQ(paragraph->getHeight(false), 45 + 36);

    const FTParagraphPtr empty = Paragraph(QString());
    empty->setBeforeSpace(0.25);
    empty->setAfterSpace(0.5);
    empty->composeLines(0);
    ASSERT_EQ(empty->getLineCount(), 1);
    // A line that is both first and last has type 4 and carries both spaces; without text it is 0
    // wide yet still 15 high.
    EXPECT_EQ(Layout(*empty), QStringLiteral("@0+0 t4 0.25/0.5 w0 h15"));
    EXPECT_EQ(empty->getLine(0)->getItem(0), empty->getItem(0)) << "the paragraph's empty run, shown whole";
}

TEST_F(FTLineCompositionTest, WidthsComeFromTheTextAreaIndentAndMargins)
{
    document->setPageWidth(8.0); // 6 inches of text
    const FTParagraphPtr paragraph = Paragraph(QStringLiteral("abc"));
    paragraph->setFirstIndent(0.5);
    // The 432 pixels of text less 36 of indent give 396, and the argument scales the result, hence
    // 792 at 2.0. The wrap width leaves the indent out.
    EXPECT_EQ(paragraph->getFirstLineWidth(1.0), 396.0);
    EXPECT_EQ(paragraph->getFirstLineWidth(2.0), 792.0);
    // This read has to come before the margins are set: it fills the cached width that the setters
    // must then drop.
    EXPECT_EQ(paragraph->getWrapWidth(), 432.0);
    EXPECT_EQ(paragraph->getFirstIndentWidth(2.0), 72.0);
    paragraph->setLeftMargin(1.0);
    paragraph->setRightMargin(0.5);
    EXPECT_EQ(paragraph->getWrapWidth(), 324.0) << "a margin drops the cached width";
    EXPECT_EQ(paragraph->getLeftMarginWidth(), 72.0);
    EXPECT_EQ(paragraph->getRightMarginWidth(), 36.0);

    const FTParagraphPtr mixed = Paragraph(QStringLiteral("abc|*de"));
    EXPECT_EQ(mixed->getSingleLineWidth(), 18.0 + 14.0);
}

TEST_F(FTLineCompositionTest, NoWidthLeavesOneLine)
{
    // The first line fitted to its width, none left for the others: the
    // first line alone, typed and measured, and no restart point.
    SetTextArea(0.5);
    FTParagraphPtr hanging = Paragraph(QStringLiteral("abcdefghijklmn"));
    Plain(*hanging);
    // Margins of 18 pixels on each side use up all 36 of the text area, and the hanging indent of
    // 36 gives that much back to the first line alone, enough for "abcdef".
    hanging->setLeftMargin(0.25);
    hanging->setRightMargin(0.25);
    hanging->setFirstIndent(-0.5);
    hanging->setComposeLinesHint(FTParagraphOffset(3));
    hanging->composeLines(0);
    EXPECT_EQ(Lines(*hanging), QStringLiteral("abcdef"));
    EXPECT_EQ(hanging->getLine(0)->getLineType(), 4);
    EXPECT_EQ(hanging->getHeight(true), 15.0);
    EXPECT_EQ(hanging->getComposeLinesHint(), -1);

    // No width for the first line either: one line with the first item whole.
    FTParagraphPtr squeezed = Paragraph(QStringLiteral("abcdefghijklmn|*op"));
    Plain(*squeezed);
    squeezed->setLeftMargin(0.25);
    squeezed->setRightMargin(0.25);
    squeezed->composeLines(0);
    // With no indent the first line has 0 pixels as well. The item of fourteen characters is still
    // placed unbroken, so the line is not empty, and the bold item after it is left out.
    EXPECT_EQ(Lines(*squeezed), QStringLiteral("abcdefghijklmn"));
}

TEST_F(FTLineCompositionTest, SingleViewPutsEveryItemOnOneLine)
{
    SetTextArea(0.5);
    // The mode has to be set before Composed, which lays the paragraph out at once. Neither the 36
    // pixels nor the tab ends a line in this mode.
    control.Mode = static_cast<int32_t>(FormattedText::ViewMode::Single);
    const FTParagraphPtr paragraph = Composed("abc def ghi|" + kTab + "|jkl");
    EXPECT_EQ(Lines(*paragraph), "abc def ghi" + kTab + "jkl");
}

TEST_F(FTLineCompositionTest, KindsOfComposition)
{
    SetTextArea(0.5);
    const FTParagraphPtr paragraph = Composed(QStringLiteral("abc def ghi"));
    paragraph->addFullProxy(0, 0.0);
    // Ids show whether a layout took place: lines made anew get new ids, kept lines keep theirs.
    const int32_t firstId = paragraph->getLine(0)->getId();
    const double height = paragraph->getHeight(true);

    // A clean paragraph keeps its lines whatever the kind.
    paragraph->composeLines(0);
    EXPECT_EQ(paragraph->getLine(0)->getId(), firstId);

    // Kind 2 deselects the lines and lays nothing out.
    paragraph->selectAll();
    paragraph->composeLines(0);
    const int32_t selectedId = paragraph->getLine(0)->getId();
    ASSERT_TRUE(paragraph->getLine(1)->isLineSelected());
    paragraph->deselectAll();
    // A layout drops the slices, so one is added again here; otherwise the check that kind 2 keeps
    // them would have nothing to count.
    paragraph->addFullProxy(0, 0.0);
    paragraph->composeLines(2);
    EXPECT_FALSE(paragraph->isDirty());
    EXPECT_EQ(paragraph->getLine(0)->getId(), selectedId);
    EXPECT_FALSE(paragraph->getLine(1)->isLineSelected());
    EXPECT_EQ(paragraph->getProxyItemCount(), 1) << "the slices stay";
    EXPECT_EQ(paragraph->getHeight(true), height);

    // Kind 1 on a wholly selected paragraph selects the lines as they are.
    paragraph->selectAll();
    paragraph->composeLines(1);
    EXPECT_EQ(paragraph->getLine(0)->getId(), selectedId);
    EXPECT_TRUE(paragraph->getLine(2)->isLineSelected());

    // Kind 1 on a partly selected one lays it out again.
    paragraph->deselectAll();
    paragraph->selectSegment(FTItemPosition(2), FTItemPosition(3));
    paragraph->composeLines(1);
    EXPECT_NE(paragraph->getLine(0)->getId(), selectedId);
    EXPECT_TRUE(paragraph->getLine(0)->isLineSelected());
    EXPECT_FALSE(paragraph->getLine(1)->isLineSelected());
    EXPECT_EQ(paragraph->getProxyItemCount(), 0) << "a layout drops the slices";
}

// An edit can change where the line above it ends, since a shortened or split first word may then
// fit up there. That is why composition restarts one line before the hint.
TEST_F(FTLineCompositionTest, TypingRestartsOneLineBeforeTheLineTyped)
{
    SetTextArea(0.5);
    // Ten lines of "abcde " (the last "abcde").
    const FTParagraphPtr paragraph =
        Composed(QStringLiteral("abcde abcde abcde abcde abcde abcde abcde abcde "
                                "abcde abcde"));
    ASSERT_EQ(paragraph->getLineCount(), 10);
    std::vector<int32_t> ids;
    for (int32_t index = 0; index < 10; ++index)
        ids.push_back(paragraph->getLine(index)->getId());

    // Typing in line 5 (offset 32 is its third character).
    paragraph->insertString(FTParagraphOffset(32), QStringLiteral("x"));
    paragraph->setComposeLinesHint(FTParagraphOffset(32));
    paragraph->composeLines(0);
    for (int32_t index = 0; index < 4; ++index)
        EXPECT_EQ(paragraph->getLine(index)->getId(), ids.at(index)) << "line " << index << " was kept";
    // The id index stops at 9, so a line beyond the ten recorded would be compared with the last
    // id instead of reading past the vector.
    for (int32_t index = 4; index < paragraph->getLineCount(); ++index)
        EXPECT_NE(paragraph->getLine(index)->getId(), ids.at(std::min<size_t>(index, 9))) << "line " << index;
    const QString restarted = Layout(*paragraph);
    paragraph->makeDirty();
    paragraph->composeLines(0);
    EXPECT_EQ(restarted, Layout(*paragraph));
}

// Random paragraphs of words, blanks, bold runs, tabs, pictures and markers
// in every alignment and indent; random insertions with their restart points,
// one to three before each composition, as the document types, among them
// deletions of a character or a range and bold over a range, which give
// their own restart points or none. Before some of them the text is asked
// for, as the caret's moves do, so that it is kept and edited in place.
// Each restarted composition equals a composition from the first line of a
// paragraph whose text is made anew, and until it runs the lines composed
// before the edits show what they showed.
TEST_F(FTLineCompositionTest, RestartedCompositionEqualsAFullOne)
{
    const auto varied = std::make_shared<kittest::VariedMeasurer>();
    // The first pass uses the fixture's equal letter widths, the second a measurer with unequal
    // ones, so that a break cannot come out right merely by counting characters.
    for (const bool unequal : {false, true}) {
        std::shared_ptr<const FTTextMeasurer> previous;
        if (unequal) previous = FTUtilities::setMeasurer(varied);
        std::mt19937 random(unequal ? 38 : 83);
        // The choice to ask for the text draws from its own generator, so it does not shift the
        // sequence of paragraphs and edits that pick produces.
        std::mt19937 asking(unequal ? 5 : 7);
        const auto pick = [&random](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(random);
        };
        const auto word = [&] {
            QString text;
            for (int letter = pick(1, 9); letter > 0; --letter)
                text += QChar(u'a' + pick(0, 25));
            // One word in four gets no blank, so words run together. Two of them can pass the
            // twelve characters that fit an inch at equal widths, which forces breaks inside a
            // word.
            return text + QString(pick(0, 3) > 0 ? pick(1, 3) : 0, QLatin1Char(' '));
        };
        for (int round = 0; round < 12; ++round) {
            SetTextArea(pick(0, 1) ? 1.0 : 1.5);
            QStringList parts;
            for (int item = pick(1, 14); item > 0; --item) {
                const int kind = pick(0, 9);
                if (kind == 0)
                    parts << kTab;
                else if (kind == 1)
                    parts << kPicture;
                else if (kind == 2)
                    parts << kMarker;
                else
                    parts << (kind == 3 ? QStringLiteral("*") : QString()) + word() + word() + word();
            }
            FTParagraphPtr paragraph = Paragraph(parts.join(QLatin1Char('|')));
            Plain(*paragraph, pick(1, 3));
            paragraph->setFirstIndent(0.25 * pick(-1, 1));
            if (pick(0, 1)) paragraph->addTabStop(1, 0.375);
            paragraph->composeLines(0);
            for (int step = 0; step < 25; ++step) {
                // Taken before the edits, this pairs each line with what it showed, so the check
                // below can ask the same line objects again after the paragraph has changed under
                // them.
                const auto shown = Snapshot(*paragraph);
                if (asking() % 2 == 0) paragraph->getText(asking() % 2 == 0);
                for (int insertion = pick(1, 3); insertion > 0; --insertion) {
                    const auto offset = FTParagraphOffset(pick(0, paragraph->getLength()));
                    const int kind = pick(0, 9);
                    const int32_t index = paragraph->getAbsoluteIndex();
                    if (kind == 0) {
                        paragraph->insertTabCharacter(offset);
                    } else if (kind == 1) {
                        document->setInsertionPoint(index, offset.value, false);
                        FTParagraphPtr removed;
                        document->deleteCharacter(pick(0, 1) == 1, removed);
                        continue;
                    } else if (kind == 2) {
                        const FTInsertionOffset from(document, index, offset.value, false);
                        // The end is drawn from the start upwards, so the range is never reversed
                        // but may be empty.
                        const FTInsertionOffset to(document, index,
                                                   pick(offset.value, paragraph->getLength()), false);
                        document->deleteSegment(&from, &to);
                        continue;
                    } else if (kind == 3) {
                        const int32_t end = pick(offset.value, paragraph->getLength());
                        // Offsets stand between characters while item positions count the
                        // characters from 1, so offset 3 with end 7 covers characters 4 to 7. When
                        // end equals the offset, the first position passes the last and the range
                        // is empty.
                        paragraph->changeStyle(FTItemPosition(offset.value + 1), FTItemPosition(end), 1,
                                               true);
                        continue;
                    } else {
                        paragraph->insertString(offset, word());
                    }
                    paragraph->setComposeLinesHint(offset);
                }
                const QString before = Describe(*paragraph);
                for (const auto& [line, composed] : shown)
                    ASSERT_EQ(Shown(*line), composed)
                        << "a line changed before its composition, round " << round << ", step " << step;
                paragraph->composeLines(0);
                const QString restarted = Layout(*paragraph);
                // The reference comes from the same paragraph, made dirty without a new hint, and
                // its lines are the ones the next step starts from.
                paragraph->makeDirty();
                paragraph->composeLines(0);
                ASSERT_EQ(restarted, Layout(*paragraph))
                    << (unequal ? "unequal" : "equal") << " widths, round " << round << ", step " << step
                    << ", before: " << before.toStdString();
            }
        }
        if (unequal) FTUtilities::setMeasurer(previous);
    }
}

TEST_F(FTLineCompositionTest, SlicesOfAParagraph)
{
    SetTextArea(0.5);
    const FTParagraphPtr paragraph = Composed(QStringLiteral("abc def ghi jkl"));
    paragraph->addFullProxy(0, 12.0);
    ASSERT_EQ(paragraph->getProxyItemCount(), 1);
    int32_t first = 0;
    int32_t last = 0;
    paragraph->getProxyItem(0)->getStartAndEndLines(first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 3);
    EXPECT_EQ(paragraph->getProxyItem(0)->getComposePosition(), 12.0);

    paragraph->addFullProxy(1, 0.0);
    EXPECT_EQ(paragraph->getProxyItemCount(), 1) << "a full slice replaces the others";
    paragraph->clearProxies(-1);
    paragraph->addPartialProxy(1, 0, 0, 0.0);
    paragraph->addPartialProxy(2, 1, 2, 0.0);
    paragraph->addPartialProxy(3, 3, 3, 0.0);
    // Drops the slices from page 2 on, so pages 2 and 3 go and page 1 stays. By the same rule -1
    // drops every slice, as no page lies before it.
    paragraph->clearProxies(2);
    ASSERT_EQ(paragraph->getProxyItemCount(), 1);
    EXPECT_EQ(paragraph->getProxyItem(0)->getPage(), 1);
    EXPECT_EQ(paragraph->getFirstProxyPage(), 1);
    paragraph->clearProxies(-1);
    EXPECT_EQ(paragraph->getProxyItemCount(), 0);
    EXPECT_EQ(paragraph->getLastProxyPage(), -1);
}

} // namespace
