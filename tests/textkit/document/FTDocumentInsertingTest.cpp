/*
 * Checks what goes into a document at the caret or at a given offset: text, line endings, page
 * breaks, tabs, objects and parked styles. Text is cut into paragraphs at its line endings, and
 * the original break of the split paragraph moves on to the last piece; a selection is deleted
 * before the new content lands. Most results are compared as strings for texts, type/style breaks,
 * item layout and caret. Further tests check that paragraph numbers, starts, lengths and word
 * counts stay in step with the edits.
 */
#include "EditingTestSupport.h"
#include "library/files/VizuModule_Log.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using VizuModule_Log::e_Level;

// Compared with the logged message as a whole, so the wording must match to the letter. It is
// expected once when the text consists of a single line ending character and nothing else.
const QString kLoneWarning = QStringLiteral(
    "FTDocument.insertString : Inserting a line ending via insertString isn't fully supported. Use "
    "insertLineEnding instead.");
// Expected once for each break inside a longer text. A "\r\n" on its own falls here too, since it
// is two characters long although it makes one break.
const QString kSegmentWarning = QStringLiteral(
    "FTDocument.insertString : Inserting a segment line ending via insertString isn't fully supported. Use "
    "insertLineEnding instead.");

class FTDocumentInsertingTest : public kittest::EditingFixture
{
protected:
    FTDocumentInsertingTest()
    {
        // The id 7 shows up as the style of the breaks inserted with this style, as in "101/7";
        // without a style they read -1. Bold makes the inserted text easy to tell from its
        // surroundings.
        strong = std::make_shared<FTCharacterStyle>(&control, QStringLiteral("Strong"));
        strong->setId(7);
        strong->setBold(true);
    }

    // Whether every character of the text stands in a bold run of the paragraph.
    static bool IsBold(const FTParagraph& paragraph, const QString& text)
    {
        // The answer comes from the first run that contains the whole text. Text spread over two
        // runs is found in neither and gives false, so callers pass a piece that lies within one
        // run.
        for (int32_t index = 0; index < paragraph.getItemCount(); ++index) {
            const auto* run = dynamic_cast<const FTStyleRun*>(paragraph.getItem(index).get());
            if (run && run->getText(false).contains(text)) return run->bold;
        }
        return false;
    }

    FTCharacterStylePtr strong;
};

TEST_F(FTDocumentInsertingTest, InsertStringCutsTextAtItsLineEndings)
{
    // The cases fix how characters map to breaks: "\r" and "\r\n" give 101, "\n" and the line
    // separator give 100. Empty text and text made up of control characters leave paragraph, break
    // and caret as they were.
    struct Case
    {
        QString text;
        bool styled;
        QString texts;
        QString endings;
        QString caret;
        int loneWarnings;
        int segmentWarnings;
    };
    const QString tab = QStringLiteral("\t");
    // The paragraph "abc" ends with a column break of style 4; the caret stands after "a".
    const Case cases[] = {
        {QStringLiteral("x"), false, QStringLiteral("axbc"), QStringLiteral("102/4"),
         QStringLiteral("(0, 2)"), 0, 0},
        {QStringLiteral("\r"), true, QStringLiteral("a/bc"), QStringLiteral("101/7 102/4"),
         QStringLiteral("(1, 0)"), 1, 0},
        {QStringLiteral("\n"), true, QStringLiteral("a/bc"), QStringLiteral("100/7 102/4"),
         QStringLiteral("(1, 0)"), 1, 0},
        {QStringLiteral("\n"), false, QStringLiteral("a/bc"), QStringLiteral("100/-1 102/4"),
         QStringLiteral("(1, 0)"), 1, 0},
        {QStringLiteral("\r\n"), false, QStringLiteral("a/bc"), QStringLiteral("101/-1 102/4"),
         QStringLiteral("(1, 0)"), 0, 1},
        {QStringLiteral("x\r\ny\nz"), true, QStringLiteral("ax/y/zbc"), QStringLiteral("101/7 100/7 102/4"),
         QStringLiteral("(2, 1)"), 0, 2},
        {QStringLiteral("x\n\ny"), false, QStringLiteral("ax//ybc"), QStringLiteral("100/-1 100/-1 102/4"),
         QStringLiteral("(2, 1)"), 0, 2},
        // The line separator is the forced line break other programs copy.
        {QStringLiteral("\u2028"), true, QStringLiteral("a/bc"), QStringLiteral("100/7 102/4"),
         QStringLiteral("(1, 0)"), 1, 0},
        {QStringLiteral("x\u2028y\r\u2028"), false, QStringLiteral("ax/y//bc"),
         QStringLiteral("100/-1 101/-1 100/-1 102/4"), QStringLiteral("(3, 0)"), 0, 3},
        {QStringLiteral("x\ty"), false, QStringLiteral("ax\tybc"), QStringLiteral("102/4"),
         QStringLiteral("(0, 4)"), 0, 0},
        {tab, false, QStringLiteral("a\tbc"), QStringLiteral("102/4"), QStringLiteral("(0, 2)"), 0, 0},
        {QString(), false, QStringLiteral("abc"), QStringLiteral("102/4"), QStringLiteral("(0, 1)"), 0, 0},
        {QStringLiteral("\x01\x02"), false, QStringLiteral("abc"), QStringLiteral("102/4"),
         QStringLiteral("(0, 1)"), 0, 0},
    };
    // For "x\r\ny\nz" after the "a" of "abc": "ax" ends with 101/7, "y" with 100/7, and "z" joins
    // the rest to "zbc", which keeps the old 102/4. The caret stands behind the "z" at (2, 1), and
    // the two breaks give two segment warnings.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        BuildWithEndings(QStringLiteral("abc"), QStringLiteral("102/4"));
        document->setInsertionPoint(0, 1, false);
        // Set up after the build and right around the insertion, whose warnings are the ones to
        // count.
        VizuModule_Log::TestCapture log;
        document->insertString(c.text, c.styled ? strong.get() : nullptr);
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_EQ(Endings(), c.endings);
        EXPECT_EQ(Caret(), c.caret);
        EXPECT_EQ(log.Messages(e_Level::Warning).count(kLoneWarning), c.loneWarnings);
        EXPECT_EQ(log.Messages(e_Level::Warning).count(kSegmentWarning), c.segmentWarnings);
        // A line ending in the text starts a paragraph but not a page; that is left to
        // insertPageBreak.
        for (int32_t index = 1; index < document->getParagraphCount(); ++index)
            EXPECT_FALSE(document->getParagraph(index)->getPageBreak());
    }
}

// Lines inserted before other paragraphs: those come after them in their
// order, with their breaks, each numbered by its place, and the document's
// sums count them; a selection into them is replaced first.
TEST_F(FTDocumentInsertingTest, LinesInsertedBeforeOtherParagraphsLeaveThemInOrder)
{
    struct Case
    {
        const char* what;
        // Sets the caret or the selection. It is a function because the document is rebuilt for
        // each case, and the position has to be set after that.
        std::function<void()> place;
        QString text;
        QString texts;
        QString endings;
        QString caret;
    };
    // In the second case the selection takes "b", the break 102/4 and "c", which leaves "ad" with
    // 103/5. The text then splits it into "a1" with 101/-1 and "2d", which keeps 103/5. In the
    // last case the two "\r" leave "q" and an empty paragraph behind "ef", and the empty one
    // inherits 104/6.
    const Case cases[] = {
        {"at a caret inside the first", [this] { document->setInsertionPoint(0, 1, false); },
         QStringLiteral("x\ny\rz"), QStringLiteral("ax/y/zb/cd/ef"),
         QStringLiteral("100/-1 101/-1 102/4 103/5 104/6"), QStringLiteral("(2, 1)")},
        {"over a selection into the second", [this] { Select(0, 1, 1, 1); }, QStringLiteral("1\r\n2"),
         QStringLiteral("a1/2d/ef"), QStringLiteral("101/-1 103/5 104/6"), QStringLiteral("(1, 1)")},
        {"in the last", [this] { document->setInsertionPoint(2, 2, false); }, QStringLiteral("\rq\r"),
         QStringLiteral("ab/cd/ef/q/"), QStringLiteral("102/4 103/5 101/-1 101/-1 104/6"),
         QStringLiteral("(4, 0)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildWithEndings(QStringLiteral("ab\ncd\nef"), QStringLiteral("102/4 103/5 104/6"));
        c.place();
        document->insertString(c.text, nullptr);
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_EQ(Endings(), c.endings);
        EXPECT_EQ(Caret(), c.caret);
        // A paragraph starts where the lengths before it add up to; breaks count for nothing. In
        // the first case the lengths 2, 1, 2, 2, 2 give the starts 0, 2, 3, 5, 7 and a document
        // length of 9.
        int32_t start = 0;
        for (int32_t index = 0; index < document->getParagraphCount(); ++index) {
            const FTParagraph& paragraph = *document->getParagraph(index);
            EXPECT_EQ(paragraph.getAbsoluteIndex(), index);
            EXPECT_EQ(document->getParagraphStart(index), start) << index;
            start += paragraph.getLength();
        }
        EXPECT_EQ(document->getLength(), start);
    }
}

TEST_F(FTDocumentInsertingTest, OnlyALoneTabBecomesATabItem)
{
    Build(QStringLiteral("ab"));
    document->setInsertionPoint(0, 1, false);
    document->insertString(QStringLiteral("\t"), nullptr);
    // The empty run typing goes on in after the tab gives way to "b", of its look.
    EXPECT_EQ(Describe(), QStringLiteral("a|") + kTab + QStringLiteral("|b"));
    EXPECT_EQ(Caret(), QStringLiteral("(0, 2)"));

    Build(QStringLiteral("ab"));
    document->setInsertionPoint(0, 1, false);
    // Within longer text the tab stays a character of the run, so the paragraph remains a single
    // item without bars in its description.
    document->insertString(QStringLiteral("x\ty"), nullptr);
    EXPECT_EQ(Describe(), QStringLiteral("ax\tyb"));
}

TEST_F(FTDocumentInsertingTest, StyledTextTakesTheStyleOnBothSidesOfABreak)
{
    Build(QStringLiteral("pq"));
    document->setInsertionPoint(0, 1, false);
    // The split falls inside the inserted text, so the style has to reach the piece before the
    // break and the piece after it, while "p" and "q" keep their own look.
    document->insertString(QStringLiteral("ab\ncd"), strong.get());
    EXPECT_EQ(Texts(), QStringLiteral("pab/cdq"));
    EXPECT_TRUE(IsBold(*document->getParagraph(0), QStringLiteral("ab")));
    EXPECT_TRUE(IsBold(*document->getParagraph(1), QStringLiteral("cd")));
    EXPECT_FALSE(IsBold(*document->getParagraph(0), QStringLiteral("p")));
    EXPECT_FALSE(IsBold(*document->getParagraph(1), QStringLiteral("q")));

    // Without a style the text joins the run before the caret.
    Build(QStringLiteral("*pq"));
    document->setInsertionPoint(0, 1, false);
    document->insertString(QStringLiteral("x"), nullptr);
    // The star marks a bold run. A single star and no bars mean that "x" went into the existing
    // run and took its look.
    EXPECT_EQ(Describe(), QStringLiteral("*pxq"));
}

TEST_F(FTDocumentInsertingTest, InsertingReplacesTheSelectionWhateverItHolds)
{
    Build(QStringLiteral("ab|") + kMarker + QStringLiteral("|cd\nef"));
    // The range covers text, an object, more text and a paragraph break. What remains is "a" and
    // "f", and "x" lands between them.
    Select(0, 1, 1, 1);
    document->insertString(QStringLiteral("x"), nullptr);
    EXPECT_EQ(Texts(), QStringLiteral("axf"));
    EXPECT_FALSE(document->isSelected(false));
    EXPECT_EQ(Caret(), QStringLiteral("(0, 2)"));

    Build(QStringLiteral("abc"));
    Select(0, 1, 0, 2);
    // A line ending replaces the selection as text does: "b" goes and the break stands in its
    // place.
    document->insertLineEnding(104, nullptr);
    EXPECT_EQ(Texts(), QStringLiteral("a/c"));
}

TEST_F(FTDocumentInsertingTest, TextThatPreparesToNothingKeepsTheSelection)
{
    // Whether anything is left to insert must be settled before the selection is deleted. In the
    // other order, inserting nothing would still remove "b".
    for (const QString& text : {QString(), QStringLiteral("\x01\x1F")}) {
        Build(QStringLiteral("abc"));
        Select(0, 1, 0, 2);
        document->insertString(text, nullptr);
        EXPECT_EQ(Texts(), QStringLiteral("abc"));
        EXPECT_TRUE(document->isSelected(false));
    }
}

TEST_F(FTDocumentInsertingTest, InsertLineEndingHandsTheOldBreakToTheSecondHalf)
{
    struct Case
    {
        QString endings;
        int32_t offset;
        int32_t type;
        bool styled;
        QString texts;
        QString after;
    };
    // The first half takes the new break and the second half the old one. At offset 3 the second
    // half is an empty paragraph that carries 101/3; at offset 0 the first half is the empty one
    // and gets 102/-1.
    const Case cases[] = {
        {QStringLiteral("101/3"), 3, 100, false, QStringLiteral("abc/"), QStringLiteral("100/-1 101/3")},
        {QStringLiteral("0/-1"), 1, 103, true, QStringLiteral("a/bc"), QStringLiteral("103/7 0/-1")},
        {QStringLiteral("104/2"), 0, 102, false, QStringLiteral("/abc"), QStringLiteral("102/-1 104/2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endings.toStdString());
        BuildWithEndings(QStringLiteral("abc"), c.endings);
        // Set on the paragraph to be split, to show that the new second half does not inherit it
        // and so does not start a page.
        document->getParagraph(0)->setPageBreak(true);
        document->setInsertionPoint(0, c.offset, false);
        VizuModule_Log::TestCapture log;
        document->insertLineEnding(c.type, c.styled ? strong.get() : nullptr);
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_EQ(Endings(), c.after);
        EXPECT_EQ(Caret(), QStringLiteral("(1, 0)"));
        EXPECT_FALSE(document->getParagraph(1)->getPageBreak());
        // This is the call that the warnings of insertString point to, so it has to work without
        // logging anything.
        EXPECT_TRUE(log.Messages().isEmpty());
    }
}

TEST_F(FTDocumentInsertingTest, ACaretPastTheTextSplitsAtTheEnd)
{
    BuildWithEndings(QStringLiteral("abc"), QStringLiteral("103/1"));
    // One past the three characters. The split treats it as offset 3, so the new paragraph is
    // empty.
    document->setInsertionPoint(0, 4, false);
    document->insertLineEnding(100, nullptr);
    EXPECT_EQ(Texts(), QStringLiteral("abc/"));
    EXPECT_EQ(Endings(), QStringLiteral("100/-1 103/1"));
}

TEST_F(FTDocumentInsertingTest, PageBreakSplitsAndStartsAPage)
{
    BuildWithEndings(QStringLiteral("abcd"), QStringLiteral("101/5"));
    // Kept away from the split point, to show that insertPageBreak goes by its argument. The caret
    // then moves to the start of the new page at (1, 0).
    document->setInsertionPoint(0, 0, false);
    document->insertPageBreak(*At(0, 2));
    EXPECT_EQ(Texts(), QStringLiteral("ab/cd"));
    EXPECT_TRUE(document->getParagraph(1)->getPageBreak());
    EXPECT_FALSE(document->getParagraph(0)->getPageBreak());
    // The other way round from insertLineEnding: here the first half keeps its old break 101/5,
    // and the second half gets a new 101/-1.
    EXPECT_EQ(Endings(), QStringLiteral("101/5 101/-1"));
    EXPECT_EQ(Caret(), QStringLiteral("(1, 0)"));
}

TEST_F(FTDocumentInsertingTest, ObjectsGoInAtTheCaret)
{
    Build(QStringLiteral("abc"));
    document->setInsertionPoint(0, 1, false);
    // A null object is ignored: neither the items nor the caret change.
    document->insertObject(nullptr);
    EXPECT_EQ(Describe(), QStringLiteral("abc"));
    EXPECT_EQ(Caret(), QStringLiteral("(0, 1)"));

    // An object fills one position, so the caret moves from 1 to 2, and the text run is cut in two
    // around it.
    document->insertObject(Marker());
    EXPECT_EQ(Describe(), QStringLiteral("a|") + kMarker + QStringLiteral("|bc"));
    EXPECT_EQ(Caret(), QStringLiteral("(0, 2)"));

    // None of these three calls changes the items of the paragraph, whether given a picture, an
    // image or a null image. A picture does go in through insertObject, as the cases at the end of
    // this file show.
    document->insertPicture(Picture());
    document->insertPicture(kittest::MarkerItem::SmallImage());
    document->insertPicture(QImage());
    EXPECT_EQ(Describe(), QStringLiteral("a|") + kMarker + QStringLiteral("|bc"));

    // The tab goes in at the given offset 0 although the caret stood at 2, and the caret ends up
    // right behind the tab.
    document->insertTabCharacter(*At(0, 0));
    EXPECT_EQ(document->getCharacter(*At(0, 0)), QStringLiteral("\t"));
    EXPECT_EQ(Caret(), QStringLiteral("(0, 1)"));
}

TEST_F(FTDocumentInsertingTest, StyleAtInsertionParksAnEmptyStyledRun)
{
    const FTParagraphPtr paragraph = Paragraph(QStringLiteral("ab|") + kTab + QStringLiteral("|cd"));
    // Offset 3 lies between the tab and "cd", where no run is cut, and the paragraph stays as it
    // is. A null style likewise leaves it alone, even inside a run.
    document->insertStyleAtInsertion(*paragraph, 3, strong.get());
    EXPECT_EQ(Describe(*paragraph), QStringLiteral("ab|") + kTab + QStringLiteral("|cd"));
    document->insertStyleAtInsertion(*paragraph, 1, nullptr);
    EXPECT_EQ(Describe(*paragraph), QStringLiteral("ab|") + kTab + QStringLiteral("|cd"));

    // Offset 1 lies inside "ab", so the run is cut there and an empty bold run is put between the
    // halves. Text inserted at that offset afterwards must go into the empty run and not onto the
    // end of "a".
    document->insertStyleAtInsertion(*paragraph, 1, strong.get());
    EXPECT_EQ(Describe(*paragraph),
              QStringLiteral("a|*") + kSaved + QStringLiteral("|b|") + kTab + QStringLiteral("|cd"));
    paragraph->insertString(FTParagraphOffset(1), QStringLiteral("x"));
    EXPECT_TRUE(IsBold(*paragraph, QStringLiteral("x")));
}

// The document's sums, kept between calls, follow every edit.
TEST_F(FTDocumentInsertingTest, LengthStartsAndWordsFollowTheEdits)
{
    // Adds up lengths and words afresh from the paragraphs and compares them with what the
    // document answers. Asking for a start by index and by paragraph has to give the same number.
    // The step name tells which edit a failure belongs to.
    const auto check = [this](const char* step) {
        SCOPED_TRACE(step);
        int32_t length = 0;
        int32_t words = 0;
        for (int32_t index = 0; index < document->getParagraphCount(); ++index) {
            EXPECT_EQ(document->getParagraphStart(index), length) << index;
            EXPECT_EQ(document->getParagraphStart(*document->getParagraph(index)), length) << index;
            length += document->getParagraph(index)->getLength();
            words += document->getParagraph(index)->getWordCount();
        }
        EXPECT_EQ(document->getLength(), length);
        EXPECT_EQ(document->getWordCount(), words);
    };
    Build(QStringLiteral("one two\nthree\nfour five"));
    check("built");
    // The steps share one document up to setText, so a sum that one edit leaves stale also shows
    // in the checks after it. Calling check between the edits matters too: it makes the document
    // work out its sums, which the next edit must then bring up to date.
    document->setInsertionPoint(1, 5, false);
    document->insertString(QStringLiteral(" six"), nullptr);
    check("typed");
    document->insertLineEnding(101, nullptr);
    check("split");
    FTParagraphPtr removed;
    // The caret stands at the start of the empty paragraph made by the split, so this removes the
    // paragraph; the same call below then deletes the "x" of "six".
    document->deleteCharacter(false, removed);
    check("joined");
    document->deleteCharacter(false, removed);
    check("backspace");
    // Runs from inside the first paragraph to inside the third: "on" and "r five" are left as one
    // paragraph.
    document->deleteSegment(At(0, 2).get(), At(2, 3).get());
    check("range deleted");
    document->insertObject(Marker());
    check("object");
    document->setText(QStringLiteral("a b\nc"));
    check("set");
    document->deleteAll();
    check("emptied");
}

} // namespace

namespace {

// Text, tabs and objects inserted at an offset land at that offset: before
// the first composition (a text just set, items not yet numbered), before a
// tab or a picture at a paragraph's start, next to tabs typed before them.
TEST_F(FTDocumentInsertingTest, InsertedContentLandsAtItsOffset)
{
    struct Case
    {
        const char* label;
        // Runs first, because it replaces the content and the caret can be set only after that.
        std::function<void()> prepare;
        int32_t paragraph;
        int32_t offset;
        std::function<void()> insert;
        QString after;
    };
    // These helpers return functions that run when their case is reached. The text is captured by
    // copy, since the parameter refers to a temporary that is gone by then.
    const auto setText = [this](const QString& text) { return [this, text] { document->setText(text); }; };
    const auto build = [this](const QString& notation) { return [this, notation] { Build(notation); }; };
    const auto type = [this](const QString& text) {
        return [this, text] { document->insertString(text, nullptr); };
    };
    // The picture is made when the function runs, so each case inserts one of its own.
    const auto object = [this] { return [this] { document->insertObject(Picture()); }; };
    // Tabs and pictures count as one position. In "ab\tcd\tef" the first tab covers 2 to 3 and "c"
    // 3 to 4, so offset 4 lies between "c" and "d". The leading bar in the last result stands for
    // an empty item before the picture.
    const Case cases[] = {
        {"text into a text just set", setText(QStringLiteral("ab\tcd\tef")), 0, 4, type(QStringLiteral("x")),
         QStringLiteral("ab|→|cxd|→|ef")},
        {"a tab into a text just set", setText(QStringLiteral("ab\tcd")), 0, 1, type(QStringLiteral("\t")),
         QStringLiteral("a|→|b|→|cd")},
        {"an object after text with tabs", setText(QStringLiteral("a\tb\tc")), 0, 3, object(),
         QStringLiteral("a|→|b|▣|→|c")},
        {"text before a tab at the start", build(QStringLiteral("→|z")), 0, 0, type(QStringLiteral("7")),
         QStringLiteral("7|→|z")},
        {"text before a picture at the start", build(QStringLiteral("▣|z")), 0, 0, type(QStringLiteral("7")),
         QStringLiteral("7|▣|z")},
        {"an object before a tab at the start", build(QStringLiteral("→|z")), 0, 0, object(),
         QStringLiteral("|▣|→|z")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.prepare();
        document->setInsertionPoint(c.paragraph, c.offset, false);
        c.insert();
        EXPECT_EQ(Describe(), c.after);
    }
}

} // namespace
