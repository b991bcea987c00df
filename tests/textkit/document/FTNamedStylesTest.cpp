/*
 * Checks how a document stores and finds its named styles and its default tab stops. Character
 * styles are keyed by id and paragraph styles by name without regard to letter case; a failed
 * lookup gives null for the first and the default style for the second. Default tab stops form one
 * list in position order, filled at even spacing or one stop at a time. The helpers only create
 * styles for the fixture's control, and a test has to add them to the document before any lookup
 * can find them.
 */
#include "DocumentTestSupport.h"
#include "textkit/paragraph/FTTabStop.h"
#include "textkit/runs/FTParagraphStyle.h"

#include <gtest/gtest.h>

namespace {

class FTNamedStylesTest : public kittest::DocumentFixture
{
protected:
    std::shared_ptr<FTCharacterStyle> Character(const QString& name, int32_t id)
    {
        auto style = std::make_shared<FTCharacterStyle>(&control, name);
        style->setId(id);
        return style;
    }
    std::shared_ptr<FTParagraphStyle> Paragraph(const QString& name, int32_t id)
    {
        auto style = std::make_shared<FTParagraphStyle>(&control, name);
        style->setId(id);
        return style;
    }
    QList<double> DefaultStops() const
    {
        QList<double> positions;
        for (const FTTabStopPtr& stop : document->getDefaultTabStops())
            positions << stop->getTabStop();
        return positions;
    }
};

TEST_F(FTNamedStylesTest, CharacterStylesAreKeptByIdAndFoundByNameLetterCaseAside)
{
    const auto first = Character(QStringLiteral("Emphasis"), 7);
    const auto second = Character(QStringLiteral("Strong"), 7);
    const auto other = Character(QStringLiteral("STRONG"), 9);
    document->addCharacterStyle(first);
    // Strong has the same id 7 as Emphasis and takes its place, so the name Emphasis is gone as
    // well. STRONG with id 9 stays beside it, because names need not be unique here.
    document->addCharacterStyle(second);
    document->addCharacterStyle(other);
    EXPECT_EQ(document->getCharacterStyle(7), second) << "the same id replaces";
    EXPECT_FALSE(document->hasCharacterStyle(QStringLiteral("emphasis")));
    EXPECT_EQ(document->getCharacterStyle(QStringLiteral("strong")), second)
        << "the first in the table's order";
    EXPECT_TRUE(document->hasCharacterStyle(QStringLiteral("sTrOnG")));
    // Unlike paragraph styles, a missing character style has no default to fall back on.
    EXPECT_FALSE(document->getCharacterStyle(8));
    EXPECT_FALSE(document->getCharacterStyle(QStringLiteral("Missing")));
    EXPECT_THROW(document->addCharacterStyle(nullptr), FTException);

    document->clearCharacterStyles();
    EXPECT_FALSE(document->getCharacterStyle(9) || document->hasCharacterStyle(QStringLiteral("Strong")));
}

TEST_F(FTNamedStylesTest, ParagraphStylesAreKeptByNameLetterCaseAsideAndFallBackToTheDefault)
{
    const FTParagraphStylePtr fallback = document->getDefaultParagraphStyle();
    const auto body = Paragraph(QStringLiteral("Body"), 3);
    const auto bodyAgain = Paragraph(QStringLiteral("BODY"), 4);
    const auto head = Paragraph(QStringLiteral("Head"), 4);
    document->addParagraphStyle(body);
    document->addParagraphStyle(head);
    // BODY takes over the entry of Body, so id 3 disappears. Now both BODY and Head have id 4, and
    // a search by id returns the entry that comes first.
    document->addParagraphStyle(bodyAgain);

    EXPECT_EQ(document->getParagraphStyle(QStringLiteral("body")), bodyAgain)
        << "names differing in case are one key";
    EXPECT_TRUE(document->hasParagraphStyle(QStringLiteral("bOdY")));
    EXPECT_EQ(document->getParagraphStyle(3), fallback) << "the replaced style is gone";
    EXPECT_EQ(document->getParagraphStyle(4), bodyAgain)
        << "a replaced style keeps its key's place, before Head";
    EXPECT_EQ(document->getParagraphStyle(QStringLiteral("Missing")), fallback);
    EXPECT_EQ(document->getParagraphStyle(99), fallback);
    EXPECT_FALSE(document->hasParagraphStyle(QString())) << "the default style counts for neither";
    EXPECT_THROW(document->addParagraphStyle(nullptr), FTException);

    document->clearParagraphStyles();
    EXPECT_FALSE(document->hasParagraphStyle(QStringLiteral("Head")));
    // Clearing empties the table but leaves the default style, which is held apart from it.
    EXPECT_EQ(document->getParagraphStyle(0), fallback);

    const auto replacement = Paragraph(QStringLiteral("Other"), 12);
    document->setDefaultParagraphStyle(replacement);
    // The id 0 matches no style, not even the replacement with its id 12, so the answer comes from
    // the fallback.
    EXPECT_EQ(document->getParagraphStyle(0), replacement);
    EXPECT_EQ(replacement->getId(), 12) << "stored as it is";
    document->setDefaultParagraphStyle(nullptr);
    // Without a default style a failed lookup gives null, so callers can rely on a result only
    // while a default is set.
    EXPECT_FALSE(document->getParagraphStyle(QStringLiteral("Other")));
}

TEST_F(FTNamedStylesTest, DefaultTabStopsAtEvenSpacing)
{
    struct Case
    {
        double pageWidth;
        double spacing;
        int count;
    };
    // The count is the number of whole spacings on the page plus five: 8.5 / 0.5 = 17 gives 22,
    // 8.5 / 0.3 = 28.3 gives 28 + 5 = 33, and 6 / 1.5 = 4 gives 9. Zero or negative spacing gives
    // none.
    const Case cases[] = {{8.5, 0.5, 22}, {8.5, 0.3, 33}, {8.5, 0.0, 0}, {8.5, -1.0, 0}, {6.0, 1.5, 9}};
    Build(QStringLiteral("a\nb"));
    for (const Case& c : cases) {
        document->setPageWidth(c.pageWidth);
        document->clearDirtyParagraphs();
        document->addDefaultTabStops(1, c.spacing);
        const QList<double> stops = DefaultStops();
        EXPECT_EQ(stops.size(), c.count) << c.spacing;
        EXPECT_EQ(document->getDirtyIndexes(), (std::vector<int32_t>{0, 1}))
            << "every paragraph, whatever the spacing";
        if (stops.isEmpty()) continue;
        EXPECT_EQ(stops.front(), c.spacing);
        // Compared with a tolerance because multiples of a spacing such as 0.3 are not exact in
        // floating point.
        EXPECT_NEAR(stops.back(), c.spacing * c.count, 1e-9);
        for (const FTTabStopPtr& stop : document->getDefaultTabStops())
            EXPECT_TRUE(stop->isDefault() && stop->getTabType() == 1);
    }
    document->setPageWidth(8.5);
    document->addDefaultTabStops(1, 0.5);
    EXPECT_EQ(DefaultStops().back(), 11.0) << "five stops beyond the page";
}

TEST_F(FTNamedStylesTest, ASingleDefaultStopGoesInPositionOrder)
{
    struct Case
    {
        double position;
        QList<double> after;
        int placed; // where the new stop stands
    };
    // Into stops at 1.0 and 2.0: an equal position goes right after the
    // first stop at or before it whose next stop is at or after it.
    const Case cases[] = {
        {1.5, {1.0, 1.5, 2.0}, 1}, {3.0, {1.0, 2.0, 3.0}, 2}, {0.5, {0.5, 1.0, 2.0}, 0},
        {1.0, {1.0, 1.0, 2.0}, 1}, {2.0, {1.0, 2.0, 2.0}, 1},
    };
    for (const Case& c : cases) {
        // A spacing of zero empties the list, which gives each row the same start.
        document->addDefaultTabStops(1, 0.0);
        document->addDefaultTabStop(1, 1.0);
        document->addDefaultTabStop(1, 2.0);
        document->clearDirtyParagraphs();
        // Type 4 tells the new stop from the two of type 1, which the position alone could not do
        // where positions are equal.
        document->addDefaultTabStop(4, c.position);
        EXPECT_EQ(DefaultStops(), c.after) << c.position;
        const FTTabStopPtr placed = document->getDefaultTabStops().at(static_cast<size_t>(c.placed));
        EXPECT_EQ(placed->getTabType(), 4) << c.position;
        EXPECT_TRUE(placed->isDefault());
    }
    document->addDefaultTabStops(1, 0.0);
    document->addDefaultTabStop(1, 3.0);
    EXPECT_EQ(DefaultStops(), QList<double>{3.0}) << "into an empty list";
}

TEST_F(FTNamedStylesTest, TheDefaultStopListIsSharedNotCopied)
{
    const std::vector<FTTabStopPtr>& list = document->getDefaultTabStops();
    EXPECT_EQ(&list, &document->getDefaultTabStops());
    document->addDefaultTabStop(1, 2.5);
    // The caller holds a reference to the document's own list, so later changes show through it; a
    // caller that needs a fixed state has to copy it.
    EXPECT_EQ(list.size(), 1u) << "a stop added later shows in a list fetched earlier";

    // The control's spacing rebuilds the document's stops.
    control.setDefaultTabStop(1.0);
    // A spacing of 1.0 on the 8.5 wide page gives 8 + 5 = 13 stops, and the single stop added
    // above is gone.
    EXPECT_EQ(DefaultStops().size(), 13);
    control.setDefaultTabStop(0.0);
    // Zero given to the control does not empty the list as it does on the document: the stops then
    // start at 0.5.
    EXPECT_EQ(DefaultStops().first(), 0.5);
}

} // namespace
