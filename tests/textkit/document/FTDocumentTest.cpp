/*
 * Checks the state a document holds around its text: its defaults, border shades, default style,
 * dirty set, selection ends and timers, and what is left after disposal. Most tests use the
 * fixture's document, but those on shades and default style create new ones, because these values
 * are taken from the control at creation. Timers are fired by hand, so a pass over the paragraphs
 * can be followed tick by tick. Disposal is tested after the timers have been released.
 */
#include "DocumentTestSupport.h"
#include "textkit/layout/FTBaseTimer.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/runs/FTParagraphStyle.h"

#include <gtest/gtest.h>

namespace {

class FTDocumentTest : public kittest::DocumentFixture
{
};

// Reaches the document's protected selection setter.
struct SelectionAccess : FTDocument
{
    // Protected members may be named here only through the derived struct, but the resulting
    // pointer has the base type, so it can be applied to any FTDocument. No SelectionAccess object
    // is ever made.
    static void Select(FTDocument& document, const FTInsertionOffset* start, const FTInsertionOffset* end)
    {
        void (FTDocument::*set)(const FTInsertionOffset*, const FTInsertionOffset*) =
            &SelectionAccess::setSelectionRange;
        (document.*set)(start, end);
    }
};

TEST_F(FTDocumentTest, ConstructionGivesACompleteEmptyDocument)
{
    // The fixture's document, as the control makes it.
    EXPECT_EQ(document->getPageWidth(), 8.5);
    EXPECT_EQ(document->getPageHeight(), 11.0);
    EXPECT_EQ(document->getDisplayMargins(), (FTUtilities::DisplayMargins{1.0, 1.0, 1.0, 1.0}));
    // At 72 dots an inch the page of 8.5 by 11 inches measures 612 by 792, the size expected of
    // the clipping page below.
    EXPECT_EQ(document->getResolution(), 72.0);
    EXPECT_EQ(document->getPageSpace(), 10);
    EXPECT_EQ(document->getPageBackgroundColor(), 0xFFFFFFu);
    EXPECT_EQ(document->getParagraphCount(), 0);
    EXPECT_EQ(document->getNumberOfPages(), 0);
    EXPECT_TRUE(document->getDefaultTabStops().empty());
    EXPECT_FALSE(document->hasParagraphStyle(QString()));
    EXPECT_FALSE(document->getCharacterStyle(0));
    EXPECT_TRUE(document->getXMLCreator().isEmpty() && document->getXMLDocumentTag().isEmpty() &&
                document->getXMLFileType().isEmpty() && document->getXMLFileVersion().isEmpty());
    EXPECT_FALSE(document->isSelected(true));
    EXPECT_EQ(document->getAnchor(), FTDocument::AnchorTag::None);
    EXPECT_FALSE(document->getResizePicture());
    EXPECT_FALSE(document->getResizeParagraph());
    EXPECT_FALSE(document->hasDirtyParagraphs());

    // Asserted, as the lines below dereference both timers.
    ASSERT_TRUE(document->getUpdateDataTimer() && document->getSpellCheckTimer());
    EXPECT_EQ(document->getUpdateDataTimer()->getPeriod(), 25);
    EXPECT_EQ(document->getSpellCheckTimer()->getPeriod(), 1);
    EXPECT_FALSE(document->getUpdateDataTimer()->isRunning());
    EXPECT_FALSE(document->getSpellCheckTimer()->isRunning());

    // The dump gives the paragraph, the offset and the bias. The caret stands at the start
    // although there is no paragraph yet.
    const FTInsertionOffsetPtr caret = document->getInsertionOffset();
    EXPECT_EQ(caret->dump(), QStringLiteral("(0, 0, False)"));
    EXPECT_NE(caret, document->getInsertionOffset()) << "a copy every time";

    // The clipping page is one page at the display scale.
    EXPECT_EQ(document->getClippingPage().size(), QSize(612, 792));
}

TEST_F(FTDocumentTest, BorderShadesAreEighthsOfTheBackground)
{
    // Shade i is (i + 1) / 8 of each colour channel, rounded down. For 0xA0ADCD, which is (160,
    // 173, 205), the first shade is (20, 21, 25), as 173 / 8 is 21.6 and 205 / 8 is 25.6.
    struct Case
    {
        FTColor background;
        std::array<FTColor, 7> shades;
    };
    const Case cases[] = {
        {0xA0ADCD,
         {0x141519, 0x282B33, 0x3C404C, 0x505666, 0x646C80, 0x788199,
          0x8C97B3}}, // (20, 21, 25) ... (140, 151, 179)
        {0xFFFFFF, {0x1F1F1F, 0x3F3F3F, 0x5F5F5F, 0x7F7F7F, 0x9F9F9F, 0xBFBFBF, 0xDFDFDF}},
    };
    for (const Case& c : cases) {
        control.BackgroundColor = c.background;
        const FTDocumentPtr made = FTDocument::create(&control, control.BackgroundColor);
        // Changed after creation to show that the shades are fixed then and do not follow the
        // control later.
        control.BackgroundColor = 0x000000;
        for (int32_t i = 0; i < 7; ++i)
            EXPECT_EQ(made->getPageBorderColor(i), c.shades[static_cast<size_t>(i)])
                << std::hex << c.background << " shade " << i;
    }
    // There are seven shades, 0 to 6, and the first index past them throws.
    EXPECT_THROW(document->getPageBorderColor(7), FTException);
}

TEST_F(FTDocumentTest, DefaultParagraphStyleFromTheControlOrTheHost)
{
    // Has to be set before the document is created, which is when the default style takes it over.
    control.DefaultTextColor = 0x112233;
    const FTDocumentPtr made = FTDocument::create(&control, control.BackgroundColor);
    const FTParagraphStylePtr style = made->getDefaultParagraphStyle();
    ASSERT_TRUE(style);
    EXPECT_EQ(style->getId(), 0);
    EXPECT_TRUE(style->getStyleName().isEmpty());
    EXPECT_EQ(style->getFontName(), QStringLiteral("Body Sans"));
    EXPECT_EQ(style->getFontSize(), 12);
    EXPECT_EQ(style->getTextColor(), 0x112233u);
    EXPECT_EQ(style->getAfterSpace(), 0.15);
    EXPECT_TRUE(style->isAfterSpaceDefined());
    // Attributes the control does not supply stay undefined, which is not the same as being set to
    // zero or false.
    EXPECT_FALSE(style->isAlignmentDefined() || style->isBoldDefined() || style->isLeftMarginDefined());
    EXPECT_FALSE(made->hasParagraphStyle(QString())) << "kept outside the table";

    const auto hosts = std::make_shared<FTParagraphStyle>(&control, QStringLiteral("Host"));
    // The style a host returns is used as the very same object, not copied, and is given the id 0
    // of a default style.
    control.hostEvents().DefaultParagraphStyle = [&] { return hosts; };
    const FTDocumentPtr hosted = FTDocument::create(&control, control.BackgroundColor);
    EXPECT_EQ(hosted->getDefaultParagraphStyle(), hosts);
    EXPECT_EQ(hosts->getId(), 0);
}

TEST_F(FTDocumentTest, NewInsertionOffsetsRaiseNegativesAndDropTheBias)
{
    const FTInsertionOffsetPtr raised = document->newInsertionOffset(-3, -1);
    EXPECT_EQ(raised->dump(), QStringLiteral("(0, 0, False)"));
    // Paragraph 2 does not exist in this empty document; the offset is kept all the same, so only
    // negative values are corrected here.
    const FTInsertionOffset biased(document, 2, 7, true);
    const FTInsertionOffsetPtr copied = document->newInsertionOffset(biased);
    EXPECT_EQ(copied->dump(), QStringLiteral("(2, 7, False)"));
    EXPECT_EQ(copied->getDocument(), document);
}

TEST_F(FTDocumentTest, DirtySetTakesOnlyIndexesOfTheList)
{
    Build(QStringLiteral("a\nb\nc"));
    // With three paragraphs, -1 and 3 are ignored, and the second 2 adds nothing. The indexes come
    // back in ascending order, not in the order they were set.
    for (const int32_t index : {-1, 3, 2, 0, 2})
        document->setDirtyParagraph(index);
    EXPECT_EQ(document->getDirtyIndexes(), (std::vector<int32_t>{0, 2}));
    document->setCleanParagraph(0);
    // Paragraph 1 is not in the set, so cleaning it changes nothing.
    document->setCleanParagraph(1);
    EXPECT_EQ(document->getDirtyIndexes(), (std::vector<int32_t>{2}));

    document->clearDirtyParagraphs();
    document->getParagraph(1)->setAlignment(2);
    // Empties only the document's set; the paragraphs still know that they have changed, so the
    // scan finds them again.
    document->clearDirtyParagraphs();
    document->scanForDirtyParagraphs();
    EXPECT_EQ(document->getDirtyIndexes(), (std::vector<int32_t>{0, 1, 2})) << "Build leaves all three dirty";
}

TEST_F(FTDocumentTest, SelectionEndsAreCopiesAndAReversedRangeClearsThem)
{
    Build(QStringLiteral("abcde\n"));
    // Both ends are given a bias and stand at the end of their paragraphs: (0, 5) behind "abcde"
    // and (1, 0) in the empty second one.
    FTInsertionOffset start(document, 0, 5, true);
    FTInsertionOffset end(document, 1, 0, true);
    SelectionAccess::Select(*document, &start, &end);
    // Moves the caller's object after the call; the selection must still report offset 5.
    start.offset = 1;
    FTInsertionOffsetPtr from;
    FTInsertionOffsetPtr to;
    document->getSelectionRange(from, to);
    EXPECT_EQ(from->dump() + to->dump(), QStringLiteral("(0, 5, False)(1, 0, False)"))
        << "the biases of the ends of their paragraphs; the caller's object not kept";
    EXPECT_TRUE(document->isSelected(false));

    // Now runs from (1, 0) back to (0, 1), which removes the selection instead of swapping its
    // ends.
    SelectionAccess::Select(*document, &end, &start);
    EXPECT_FALSE(document->isSelected(false));
    document->getSelectionRange(from, to);
    EXPECT_EQ(from->dump() + to->dump(), QStringLiteral("(0, 0, False)(0, 0, False)"))
        << "copies of unset ends stand at the document's start";
    // Setting and clearing raise the event once each.
    EXPECT_EQ(control.raisedEventNames().count(QStringLiteral("SelectionChanged")), 2);
}

TEST_F(FTDocumentTest, TimersWalkOneParagraphPerTickAndStopAfterAPass)
{
    Build(QStringLiteral("a\nb\nc"));
    FTUpdateDataTimer& timer = *document->getUpdateDataTimer();
    document->restartUpdateData();
    EXPECT_TRUE(timer.isRunning());
    // A pass over three paragraphs takes four ticks, one for each and one that finds the end. The
    // restart during the first pass leaves the timer running when the index returns to 0, and the
    // four ticks of the second pass then stop it.
    timer.fire();
    EXPECT_EQ(timer.getIndex(), 1);
    timer.restart(); // during the pass: one more pass
    timer.fire();
    timer.fire();
    timer.fire(); // past the last paragraph: the pass ends
    EXPECT_EQ(timer.getIndex(), 0);
    EXPECT_TRUE(timer.isRunning());
    for (int tick = 0; tick < 4; ++tick)
        timer.fire();
    EXPECT_FALSE(timer.isRunning());
}

TEST_F(FTDocumentTest, ReleaseAndDisposeLeaveNothing)
{
    Build(QStringLiteral("ab\ncd"));
    document->addParagraphStyle(std::make_shared<FTParagraphStyle>(&control, QStringLiteral("P")));
    document->addCharacterStyle(std::make_shared<FTCharacterStyle>(&control, QStringLiteral("C")));
    document->addDefaultTabStops(1, 0.5);
    // Holding the paragraph keeps it alive after the document lets go of it, so the check at the
    // end can see that it was emptied.
    const FTParagraphPtr first = document->getParagraph(0);

    // Drops both timers, after which a restart request must do nothing, not even fail.
    document->releaseThreads();
    EXPECT_FALSE(document->getUpdateDataTimer() || document->getSpellCheckTimer());
    document->restartUpdateData(); // no timer: nothing
    document->dispose();
    EXPECT_EQ(document->getParagraphCount(), 0);
    EXPECT_EQ(document->getNumberOfPages(), 0);
    EXPECT_FALSE(document->hasParagraphStyle(QStringLiteral("P")) ||
                 document->hasCharacterStyle(QStringLiteral("C")));
    EXPECT_FALSE(document->getDefaultParagraphStyle());
    EXPECT_TRUE(document->getDefaultTabStops().empty());
    EXPECT_FALSE(document->getInsertionPoint());
    EXPECT_FALSE(document->parentControl());
    EXPECT_EQ(first->getItemCount(), 0) << "paragraphs are cleared";
}

TEST_F(FTDocumentTest, ParentControlReplacesOnlyTheControl)
{
    FTHeadlessControl other;
    document->setParentControl(&other);
    EXPECT_EQ(document->parentControl(), &other);
    // Only the document's link changes; the new control is not told of the document.
    EXPECT_EQ(other.getDoc(), nullptr);
    // The other control is destroyed when this test ends, before the fixture, so the document must
    // not be left pointing to it.
    document->setParentControl(&control);
    EXPECT_EQ(document->parentControl(), &control);
}

} // namespace
