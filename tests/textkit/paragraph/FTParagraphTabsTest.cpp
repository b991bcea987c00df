#include "../document/DocumentTestSupport.h"
#include "textkit/pictures/QMModule_FTC.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class FTParagraphTabsTest : public kittest::DocumentFixture
{
protected:
    FTParagraphTabsTest() { document->addDefaultTabStops(1, 0.5); }

    // The stops the paragraph's tabs were given, in item order.
    static std::vector<double> TabPositions(const FTParagraph& paragraph)
    {
        std::vector<double> positions;
        for (int32_t index = 0; index < paragraph.getItemCount(); ++index)
            if (const auto* tab = dynamic_cast<const FTTab*>(paragraph.getItem(index).get()))
                positions.push_back(tab->getTabPosition());
        return positions;
    }
};

TEST_F(FTParagraphTabsTest, TheStopATabRunsTo)
{
    struct Case
    {
        std::vector<double> ownStops;
        double x; // pixels at scale 1 from the line's start
        double stop;
    };
    const Case cases[] = {
        {{}, 0.0, 0.5},      {{}, 35.9, 0.5},
        {{}, 36.0, 1.0},                        // a tab at a stop runs to the next
        {{}, 37.0, 1.0},     {{2.0}, 0.0, 2.0}, // defaults below the own stop are not used
        {{2.0}, 144.0, 2.5}, {{1.0, 3.0}, 80.0, 3.0},
        {{}, 800.0, 6.5}, // beyond every stop: the width of the text area
    };
    for (const Case& c : cases) {
        const FTParagraphPtr paragraph = Paragraph(QStringLiteral("a"));
        for (const double stop : c.ownStops)
            paragraph->addTabStop(1, stop);
        EXPECT_DOUBLE_EQ(paragraph->findTabStop(c.x), c.stop) << "x " << c.x;
    }

    document->addDefaultTabStops(1, 0.0);
    document->setPageSize(8.0, 11.0);
    const FTParagraphPtr paragraph = Paragraph(QStringLiteral("a"));
    EXPECT_DOUBLE_EQ(paragraph->findTabStop(0.0) * 72, 432.0) << "no stops: the text area, 6 inches";
}

TEST_F(FTParagraphTabsTest, DefaultStopsAreMergedOnceAtTheFirstQuery)
{
    const FTParagraphPtr paragraph = Paragraph(QStringLiteral("a"));
    EXPECT_DOUBLE_EQ(paragraph->findTabStop(0.0), 0.5);
    document->addDefaultTabStops(1, 1.0);
    EXPECT_DOUBLE_EQ(paragraph->findTabStop(0.0), 0.5) << "the stops merged before are kept";
    paragraph->addTabStop(1, 0.25);
    EXPECT_DOUBLE_EQ(paragraph->findTabStop(30.0), 1.0) << "an own stop merges the document's stops again";
}

TEST_F(FTParagraphTabsTest, EveryTabOfALineIsGivenItsStop)
{
    // Six pixels a character.
    const FTParagraphPtr paragraph = Paragraph(QStringLiteral("ab|→|c|→|defgh|→"));
    FTParagraphInternals::populateTabs(*paragraph, 0, 1);
    EXPECT_EQ(TabPositions(*paragraph), (std::vector<double>{0.5, 1.0, 1.5}));

    // A line that starts inside "defgh" measures its part of the run only.
    FTParagraphInternals::populateTabs(*paragraph, 4, 3);
    EXPECT_EQ(TabPositions(*paragraph), (std::vector<double>{0.5, 1.0, 0.5}));

    // A line that starts with a tab.
    FTParagraphInternals::populateTabs(*paragraph, 3, 1);
    EXPECT_EQ(TabPositions(*paragraph), (std::vector<double>{0.5, 0.5, 1.0}));
}

TEST_F(FTParagraphTabsTest, TypingATab)
{
    struct Case
    {
        QString notation;
        int32_t offset;
        QString after;
    };
    const Case cases[] = {
        // The run after the tab is formatted like the text before it; it
        // gives way to a run of its look after it, and between the tab and
        // another item that is no run, as run merging has it.
        {QStringLiteral("*abcdef"), 3, QStringLiteral("*abc|→|*def")},
        {QStringLiteral("abc"), 0, QStringLiteral("|→|abc")},
        {QStringLiteral("abc|*de"), 3, QStringLiteral("abc|→||*de")},
        {QStringLiteral("abcd"), 4, QStringLiteral("abcd|→|")},
        {QStringLiteral("abcd"), 9, QStringLiteral("abcd|→|")},
        {QStringLiteral("ab|→"), 3, QStringLiteral("ab|→|→|")},
        {QStringLiteral("ab|▣"), 3, QStringLiteral("ab|▣|→|")},
        // Right after a marker the tab goes after it, where the caret is.
        {QStringLiteral("ab|◆"), 3, QStringLiteral("ab|◆|→|")},
        {QStringLiteral("ab|◆|cd"), 3, QStringLiteral("ab|◆|→|cd")},
        {QStringLiteral("ab|◆|cd"), 2, QStringLiteral("ab|→|◆|cd")},
    };
    for (const Case& c : cases) {
        const FTParagraphPtr paragraph = Paragraph(c.notation);
        document->clearDirtyParagraphs();
        paragraph->insertTabCharacter(FTParagraphOffset(c.offset));
        EXPECT_EQ(Describe(*paragraph), c.after) << c.notation.toStdString() << " at " << c.offset;
        EXPECT_TRUE(document->hasDirtyParagraphs());
    }

    const FTParagraphPtr paragraph = Paragraph(QStringLiteral("abcd"));
    dynamic_cast<FTStyleRun&>(*paragraph->getItem(0)).changeCharacterStyle(4);
    paragraph->insertTabCharacter(FTParagraphOffset(2));
    EXPECT_EQ(QMModule_FTC::GetStyleID(dynamic_cast<FTTab&>(*paragraph->getItem(1))), 4)
        << "the tab takes the character style of the run before it";
    EXPECT_EQ(dynamic_cast<FTStyleRun&>(*paragraph->getItem(2)).getCharacterStyle(), 0)
        << "the run after it takes the look, not the style";
}

TEST_F(FTParagraphTabsTest, TabsAmongTheItems)
{
    EXPECT_FALSE(Paragraph(QStringLiteral("ab|▣|cd|◆"))->hasTabs());
    EXPECT_TRUE(Paragraph(QStringLiteral("ab|▣|→"))->hasTabs());

    // The width of a tab right before an item, empty runs and pictures between.
    const FTParagraphPtr paragraph = Paragraph(QStringLiteral("a|→||▣|x"));
    FTParagraphInternals::populateTabs(*paragraph, 0, 1);
    EXPECT_EQ(FTParagraphInternals::isPreviousItemTab(*paragraph, 4), 36);
    EXPECT_EQ(FTParagraphInternals::isPreviousItemTab(*paragraph, 1), 0) << "text before it";
    EXPECT_EQ(FTParagraphInternals::isPreviousItemTab(*paragraph, 0), 0);
}

} // namespace
