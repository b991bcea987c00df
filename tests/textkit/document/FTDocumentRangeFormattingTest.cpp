/*
 * Checks formatting applied to a range, a selection, the caret's paragraph or the whole document:
 * character looks, colours, script levels, character and paragraph styles, alignment and spelling
 * marks. Range calls walk the paragraphs between two points, cut runs at the ends and mark what
 * they touch as dirty. The tests therefore compare both the look of the runs and, where it
 * matters, which paragraphs need composing again. The last test calls the paragraph's own methods
 * directly.
 */
#include "EditingTestSupport.h"
#include "library/files/VizuModule_Log.h"
#include "textkit/layout/FTBaseTimer.h"
#include "textkit/runs/FTParagraphStyle.h"

#include <gtest/gtest.h>

namespace {

constexpr FTColor kRed = 0xFF0000;
constexpr FTColor kWhite = 0xFFFFFF;

class FTDocumentRangeFormattingTest : public kittest::EditingFixture
{
protected:
    // The paragraph's characters, the bold ones in upper case, other items
    // in the notation.
    static QString Bold(const FTParagraph& paragraph)
    {
        // Shows boldness through letter case, so test texts have to be in lower case: "abcde" with
        // bold from 2 to 5 reads "abCDE". Tabs and pictures appear as Describe writes them.
        QString text;
        for (int32_t index = 0; index < paragraph.getItemCount(); ++index) {
            const FTObject& item = *paragraph.getItem(index);
            const auto* run = dynamic_cast<const FTStyleRun*>(&item);
            text += !run ? Describe(item) : run->bold ? run->getText(false).toUpper() : run->getText(false);
        }
        return text;
    }
    QString Bold() const
    {
        QStringList texts;
        for (int32_t index = 0; index < document->getParagraphCount(); ++index)
            texts << Bold(*document->getParagraph(index));
        return texts.join(QLatin1Char('/'));
    }
    std::vector<bool> Dirty() const
    {
        std::vector<bool> dirty;
        for (int32_t index = 0; index < document->getParagraphCount(); ++index)
            dirty.push_back(document->getParagraph(index)->isDirty());
        return dirty;
    }
    // Every paragraph clean.
    void Compose()
    {
        // Composing clears the dirty flag, so a flag set afterwards comes from the change under
        // test.
        for (int32_t index = 0; index < document->getParagraphCount(); ++index)
            document->getParagraph(index)->composeLines(0);
    }
};

TEST_F(FTDocumentRangeFormattingTest, BoldReachesExactlyTheRange)
{
    struct Case
    {
        int32_t fromParagraph, fromOffset, toParagraph, toOffset;
        QString bold;
        std::vector<bool> dirty;
    };
    // A range that merely touches a paragraph leaves it clean: ending at (2, 0) spares "ghi", and
    // starting at (0, 5) spares "abcde". Reversed ends cover the same characters. An empty range
    // changes nothing, and neither does an end in paragraph 3, which does not exist.
    const Case cases[] = {
        {0, 2, 0, 5, QStringLiteral("abCDE/xy/ghi"), {true, false, false}},
        {0, 2, 2, 0, QStringLiteral("abCDE/XY/ghi"), {true, true, false}},
        {0, 0, 2, 3, QStringLiteral("ABCDE/XY/GHI"), {true, true, true}},
        {0, 5, 1, 1, QStringLiteral("abcde/Xy/ghi"), {false, true, false}},
        {2, 1, 0, 3, QStringLiteral("abcDE/XY/Ghi"), {true, true, true}},
        {1, 1, 1, 1, QStringLiteral("abcde/xy/ghi"), {false, false, false}},
        {0, 1, 3, 0, QStringLiteral("abcde/xy/ghi"), {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("(%1, %2) (%3, %4)")
                         .arg(c.fromParagraph)
                         .arg(c.fromOffset)
                         .arg(c.toParagraph)
                         .arg(c.toOffset)
                         .toStdString());
        Build(QStringLiteral("abcde\nxy\nghi"));
        Compose();
        document->changeBoldStyle(*At(c.fromParagraph, c.fromOffset), *At(c.toParagraph, c.toOffset), true);
        EXPECT_EQ(Bold(), c.bold);
        EXPECT_EQ(Dirty(), c.dirty);
    }
}

TEST_F(FTDocumentRangeFormattingTest, TextTypedAfterwardsLandsAtTheCaret)
{
    struct Case
    {
        int32_t offset;
        const char* typed;
        QString texts;
    };
    // Bold on 2 to 4 cuts "abcde" into "ab", "cd" and "e". Offset 1 falls in the first run, 3
    // inside the bold one and 5 at the end of the last, so the typed text has to find its place
    // across the new cuts.
    const Case cases[] = {
        {1, "N", QStringLiteral("aNbcde")},      {3, "N", QStringLiteral("abcNde")},
        {5, "N", QStringLiteral("abcdeN")},      {1, "X\rY", QStringLiteral("aX/Ybcde")},
        {3, "X\rY", QStringLiteral("abcX/Yde")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 at %2").arg(QString::fromUtf8(c.typed)).arg(c.offset).toStdString());
        Build(QStringLiteral("abcde"));
        document->changeBoldStyle(*At(0, 2), *At(0, 4), true);
        document->setInsertionPoint(0, c.offset, false);
        document->insertString(QString::fromUtf8(c.typed), nullptr);
        EXPECT_EQ(Texts(), c.texts);
    }
}

TEST_F(FTDocumentRangeFormattingTest, EmptyParagraphsAtTheEdgesTakeTheChangeOnTheirRun)
{
    Build(QStringLiteral("\nab\n"));
    // The first and last paragraphs have no characters to change, yet their empty run turns bold,
    // so that text typed there later has the look. This differs from an empty range inside text,
    // which changes nothing.
    document->changeBoldStyle(*At(0, 0), *At(2, 0), true);
    EXPECT_EQ(Describe(), QStringLiteral("*\n*ab\n*"));
}

TEST_F(FTDocumentRangeFormattingTest, PicturesTakeLinesAndColoursButNotBold)
{
    Build(QStringLiteral("a|") + kPicture + QStringLiteral("|b"));
    // The picture fills position 1 to 2, so the range from 0 to 3 covers both runs and the picture
    // between them.
    const auto start = At(0, 0);
    const auto end = At(0, 3);
    document->changeBoldStyle(*start, *end, true);
    document->changeUnderlineStyle(*start, *end, true);
    document->changeBackgroundColor(*start, *end, kRed);
    document->changeMark(*start, *end, kRed);
    document->changeTextColor(*start, *end, kRed);
    const FTParagraph& paragraph = *document->getParagraph(0);
    for (int32_t index = 0; index < paragraph.getItemCount(); ++index) {
        const FTObject& item = *paragraph.getItem(index);
        const bool isRun = dynamic_cast<const FTStyleRun*>(&item) != nullptr;
        SCOPED_TRACE(index);
        EXPECT_TRUE(item.underline);
        EXPECT_TRUE(item.useBackgroundColor());
        EXPECT_TRUE(item.marked);
        // The text colour is the one colour here that stops at runs; the picture takes underline,
        // background and mark.
        EXPECT_EQ(item.textColor == kRed, isRun);
    }
    // Without a colour the calls switch mark and background off but leave the stored colours in
    // place, so the getters still give the red.
    document->changeMark(*start, *end);
    document->changeBackgroundColor(*start, *end);
    for (int32_t index = 0; index < paragraph.getItemCount(); ++index) {
        EXPECT_FALSE(paragraph.getItem(index)->marked);
        EXPECT_EQ(paragraph.getItem(index)->getMarkColor(), kRed);
        EXPECT_FALSE(paragraph.getItem(index)->useBackgroundColor());
        EXPECT_EQ(paragraph.getItem(index)->getBackgroundColor(), kRed);
    }
}

TEST_F(FTDocumentRangeFormattingTest, ScriptChangesGiveTheSizeBack)
{
    Build(QStringLiteral("abc"));
    const auto start = At(0, 0);
    const auto end = At(0, 3);
    document->changeSize(20, *start, *end);
    // The run holding the text: cutting at the range's start leaves an empty run before it.
    const auto run = [this] {
        const FTParagraph& paragraph = *document->getParagraph(0);
        for (int32_t index = 0; index < paragraph.getItemCount(); ++index)
            if (paragraph.getItem(index)->getLength() > 0)
                return std::dynamic_pointer_cast<FTStyleRun>(paragraph.getItem(index));
        return std::shared_ptr<FTStyleRun>();
    };
    document->changeSuperscript(*start, *end, true);
    EXPECT_EQ(run()->getScriptLevel(), 1);
    // A script level shrinks the font, here from 20 to 13. The change must remember the 20, since
    // it cannot be worked out again from the smaller size.
    EXPECT_EQ(run()->getFontSize(), 13);
    // Goes straight from superscript to subscript. Getting 20 back at the end shows that the
    // second change did not take the shrunken 13 for the original size.
    document->changeSubscript(*start, *end, true);
    EXPECT_EQ(run()->getScriptLevel(), -1);
    document->changeSubscript(*start, *end, false);
    EXPECT_EQ(run()->getScriptLevel(), 0);
    EXPECT_EQ(run()->getFontSize(), 20);

    document->changeTextColor(*start, *end, kRed);
    document->changeSuperscript(*start, *end, true);
    // Besides the script level, going back to plain also resets the red text colour to 0.
    document->changePlainStyle(*start, *end, false);
    EXPECT_EQ(run()->getScriptLevel(), 0);
    EXPECT_EQ(run()->textColor, 0u);
}

TEST_F(FTDocumentRangeFormattingTest, CharacterStyleByIdAndBackToTheRunsOwnLook)
{
    auto style = std::make_shared<FTCharacterStyle>(&control, QStringLiteral("Loud"));
    style->setId(5);
    style->setBold(true);
    style->setFontName(QStringLiteral("Display"));
    style->setFontSize(30);
    style->setTextColor(kRed);
    document->addCharacterStyle(style);
    Build(QStringLiteral("/ab|") + kTab + QStringLiteral("|cd"));
    const auto run = [this] {
        return std::dynamic_pointer_cast<FTStyleRun>(document->getParagraph(0)->getItem(0));
    };
    // The run's own font and size, noted before the style covers them, for comparison after the
    // style is taken off.
    const QString font = run()->font();
    const int32_t size = run()->getFontSize();

    document->changeCharacterStyle(*At(0, 0), *At(0, 5), 5);
    EXPECT_TRUE(run()->bold);
    EXPECT_EQ(run()->font(), QStringLiteral("Display"));
    EXPECT_EQ(run()->getCharacterStyle(), 5);
    // This raw pointer is used again after the second style change, so the tab has to stay the
    // same item in the paragraph throughout.
    auto* tab = dynamic_cast<FTTab*>(document->getParagraph(0)->getItem(1).get());
    ASSERT_TRUE(tab);
    EXPECT_EQ(QMModule_FTC::GetStyleID(*tab), 5);

    // Id 0 takes the style off. Bold came from the style and goes, while italic, set by the slash
    // in the notation, is the run's own and stays.
    document->changeCharacterStyle(*At(0, 0), *At(0, 5), 0);
    EXPECT_FALSE(run()->bold);
    EXPECT_TRUE(run()->italic);
    EXPECT_EQ(run()->font(), font);
    EXPECT_EQ(run()->getFontSize(), size);
    EXPECT_EQ(run()->textColor, 0u);
    EXPECT_EQ(run()->getCharacterStyle(), 0);
    EXPECT_EQ(QMModule_FTC::GetStyleID(*tab), 0);

    Build(QStringLiteral("ab\ncd\nef"));
    // Without a range the style goes to the whole document, with no selection needed.
    document->changeCharacterStyle(5);
    EXPECT_EQ(Bold(), QStringLiteral("AB/CD/EF"));
    document->clearParagraphs();
    // With no paragraphs left the call has nothing to walk and must simply return; reaching the
    // end of the test is the check.
    document->changeCharacterStyle(5);
}

TEST_F(FTDocumentRangeFormattingTest, ParagraphAttributesReachTheSelectedParagraphs)
{
    Build(QStringLiteral("ab\ncd\nef\ngh"));
    document->setInsertionPoint(3, 1, false);
    // With no selection the calls apply to the caret's paragraph. The values 7 and 0.0 are not
    // taken over: they read back as 1 and 1.0.
    document->setParagraphAlignment(7);
    document->setLineSpacing(0.0);
    EXPECT_EQ(document->getParagraph(3)->getAlignment(), 1);
    EXPECT_EQ(document->getParagraph(3)->getLineSpacing(), 1.0);

    // The selection ends at offset 0 of paragraph 2 and still includes it, so indexes 0 to 2
    // change. A character range with the same end would leave that paragraph alone.
    Select(0, 1, 2, 0);
    document->setParagraphAlignment(3);
    document->setLineSpacing(2.0);
    for (int32_t index = 0; index < 4; ++index) {
        EXPECT_EQ(document->getParagraph(index)->getAlignment(), index < 3 ? 3 : 1) << index;
        EXPECT_EQ(document->getParagraph(index)->getLineSpacing(), index < 3 ? 2.0 : 1.0) << index;
    }

    document->changeParagraphBackgroundColor(*At(1, 0), *At(3, 0), kRed);
    // Without a colour the background goes back to white. Paragraphs 2 and 3 were red from the
    // call before, which leaves paragraph 1 as the one red entry.
    document->changeParagraphBackgroundColor(*At(2, 2), *At(3, 0));
    const FTColor expected[] = {kWhite, kRed, kWhite, kWhite};
    for (int32_t index = 0; index < 4; ++index)
        EXPECT_EQ(document->getParagraph(index)->getBackgroundColor(), expected[index]) << index;
}

TEST_F(FTDocumentRangeFormattingTest, ParagraphStyleKeepsTheSelection)
{
    auto heading = std::make_shared<FTParagraphStyle>(&control, QStringLiteral("Heading"));
    heading->setId(9);
    heading->setAlignment(2);
    document->addParagraphStyle(heading);
    Build(QStringLiteral("ab\ncd\nef\ngh"));
    Select(0, 1, 2, 1);
    // Also selects within the paragraphs themselves, so that the style change meets selected items
    // and not just a selected range in the document.
    for (int32_t index = 0; index < 3; ++index)
        document->getParagraph(index)->selectSegment(FTItemPosition(1), FTItemPosition(2));
    FTInsertionOffsetPtr start;
    FTInsertionOffsetPtr end;
    document->getSelectionRange(start, end);

    document->setParagraphStyle(9);
    for (int32_t index = 0; index < 4; ++index)
        EXPECT_EQ(document->getParagraph(index)->getParagraphStyle() == 9, index < 3) << index;
    FTInsertionOffsetPtr startAfter;
    FTInsertionOffsetPtr endAfter;
    document->getSelectionRange(startAfter, endAfter);
    // Compared by value, since the second call may hand out other objects for the same positions.
    EXPECT_EQ(*startAfter, *start);
    EXPECT_EQ(*endAfter, *end);
}

TEST_F(FTDocumentRangeFormattingTest, ParagraphStyleWithoutAnyParagraphLogsAndChangesNothing)
{
    Build(QStringLiteral("ab"));
    // With the insertion point reset and nothing selected, there is no paragraph the style could
    // go to.
    document->getInsertionPoint()->reset();
    VizuModule_Log::TestCapture log;
    document->setParagraphStyle(9);
    EXPECT_NE(document->getParagraph(0)->getParagraphStyle(), 9);
    const QStringList errors = log.Messages(VizuModule_Log::e_Level::Error);
    // Has to stop the test on a mismatch, because front() needs a list with an entry.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.front().contains(QStringLiteral("FTDocument.setParagraphStyle")));
    EXPECT_TRUE(errors.front().contains(QStringLiteral("Selected Paragraph")));
}

TEST_F(FTDocumentRangeFormattingTest, SpellCheckMarksAreCleared)
{
    Build(QStringLiteral("~ab\n~cd"));
    document->checkSpelling(true);
    EXPECT_TRUE(document->getSpellCheckTimer()->isRunning());
    // Stopped at once so that the timer does not fire during the rest of the test.
    document->getSpellCheckTimer()->stop();
    document->checkSpelling(false);
    document->clearMisspelledIndicators();
    EXPECT_EQ(Describe(), QStringLiteral("ab\ncd"));
    // Taking off the marks changes how the text is drawn, so both paragraphs must be dirty
    // afterwards.
    EXPECT_EQ(Dirty(), (std::vector<bool>{true, true}));
}

// The paragraph's own forms, without the document's walk.
TEST_F(FTDocumentRangeFormattingTest, ParagraphFormsAndTheStyleAtAnOffset)
{
    const FTParagraphPtr paragraph = Paragraph(QStringLiteral("ab|") + kTab + QStringLiteral("|cd"));
    paragraph->changeColor(kRed);
    EXPECT_EQ(paragraph->getItem(0)->textColor, kRed);
    // The form without a range colours the two runs and passes over the tab between them.
    EXPECT_EQ(paragraph->getItem(1)->textColor, 0u);
    EXPECT_EQ(paragraph->getItem(2)->textColor, kRed);

    paragraph->composeLines(0);
    // From 0 to 0 is an empty range, so a paragraph with text stays clean. The same call on an
    // empty paragraph below turns its run bold and marks it dirty.
    paragraph->changeStyle(FTItemPosition(0), FTItemPosition(0), 1, true);
    EXPECT_FALSE(paragraph->isDirty());
    const FTParagraphPtr empty = Paragraph(QString());
    empty->composeLines(0);
    empty->changeStyle(FTItemPosition(0), FTItemPosition(0), 1, true);
    EXPECT_TRUE(empty->isDirty());
    EXPECT_EQ(Describe(*empty), QStringLiteral("*"));

    struct Case
    {
        QString line;
        int32_t offset;
        bool bold;
    };
    // At a border between runs the item that ends at the offset counts: offset 2 of "*ab|cd" gives
    // bold. Behind a tab nothing is copied, although a bold run follows, and offset 9 lies past
    // the text and copies nothing either.
    const Case cases[] = {
        {QStringLiteral("*ab|cd"), 0, true},
        {QStringLiteral("*ab|cd"), 2, true},
        {QStringLiteral("ab|*cd"), 3, true},
        {QStringLiteral("ab|*cd"), 4, true},
        {QStringLiteral("ab|") + kTab + QStringLiteral("|*cd"), 3, false},
        {QStringLiteral("*ab"), 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const FTParagraphPtr source = Paragraph(c.line);
        // Starts empty and plain, so a bold target can have got its look only from the copy.
        auto target = Run(QString());
        source->copyStyleAtOffset(c.offset, *target);
        EXPECT_EQ(target->bold, c.bold) << c.offset;
    }
}

} // namespace
