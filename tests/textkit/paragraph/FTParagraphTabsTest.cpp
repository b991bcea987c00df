#include "../document/DocumentTestSupport.h"
#include "textkit/pictures/QMModule_FTC.h"

#include <functional>
#include <gtest/gtest.h>
#include <QRegularExpression>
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

// The stops a paragraph's RTF and kit XML name, before and after its tabs
// were set from the document's stops: RTF writes the merged stops too, kit
// XML the own ones only.
TEST_F(FTParagraphTabsTest, MergedStopsAreWrittenAsMerged)
{
    // 0.5-inch defaults on the 8.5-inch page: 0.5 to 11 inches.
    const auto twips = [](double from, double to, double step) {
        std::vector<int> values;
        for (double at = from; at <= to; at += step)
            values.push_back(static_cast<int>(at * 1440));
        return values;
    };
    const auto join = [](std::vector<int> first, const std::vector<int>& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    const auto merge = [](FTParagraph& p) { p.findTabStop(0.0); };
    struct Case
    {
        const char* name;
        std::function<void(FTParagraph&)> steps;
        std::vector<int> rtfStops;
        QString kitStops; // "ts", empty when none
    };
    const Case cases[] = {
        {"never merged", [](FTParagraph&) {}, {}, {}},
        {"merged", merge, twips(0.5, 11.0, 0.5), {}},
        {"an own stop", [](FTParagraph& p) { p.addTabStop(2, 1.25); }, {1800}, QStringLiteral("2:1.25")},
        {"an own stop, merged",
         [&](FTParagraph& p) {
             p.addTabStop(2, 1.25);
             merge(p);
         },
         join({1800}, twips(1.5, 11.0, 0.5)), QStringLiteral("2:1.25")},
        {"merged, then an own stop",
         [&](FTParagraph& p) {
             merge(p);
             p.addTabStop(1, 3.0);
         },
         {4320},
         QStringLiteral("1:3")},
        {"merged, then the document's spacing changed",
         [&](FTParagraph& p) {
             merge(p);
             document->addDefaultTabStops(1, 2.0);
         },
         twips(0.5, 11.0, 0.5),
         {}},
        {"merged, then the document's spacing changed and merged again",
         [&](FTParagraph& p) {
             merge(p);
             document->addDefaultTabStops(1, 2.0);
             p.addTabStop(1, 1.0);
             merge(p);
         },
         join({1440}, twips(2.0, 18.0, 2.0)), QStringLiteral("1:1")},
        {"merged, then cleared",
         [&](FTParagraph& p) {
             merge(p);
             p.clearTabStops();
         },
         {},
         {}},
        {"read from kit XML after a merge",
         [&](FTParagraph& p) {
             merge(p);
             document->setXML(document->getXML());
         },
         {},
         {}},
    };
    const QRegularExpression rtfStop(QStringLiteral("\\\\tx(\\d+)"));
    const QRegularExpression kitStops(QStringLiteral("ts=\"([^\"]*)\""));
    for (const Case& c : cases) {
        document->addDefaultTabStops(1, 0.5);
        c.steps(*Paragraph(QStringLiteral("a|→|b")));
        std::vector<int> written;
        for (const auto& match : rtfStop.globalMatch(document->getRTF()))
            written.push_back(match.captured(1).toInt());
        EXPECT_EQ(written, c.rtfStops) << c.name;
        EXPECT_EQ(kitStops.match(document->getXML()).captured(1), c.kitStops) << c.name;
    }
}

// Paragraphs that merged the document's stops keep them when the document
// adds one; a paragraph that merges later takes it. Clearing a paragraph's
// stops changes it when it held merged ones.
TEST_F(FTParagraphTabsTest, EachParagraphKeepsTheStopsItMerged)
{
    const std::vector<FTParagraphPtr> paragraphs = Build(QStringLiteral("a\nb\nc"));
    EXPECT_DOUBLE_EQ(paragraphs.at(0)->findTabStop(0.0), 0.5);
    EXPECT_DOUBLE_EQ(paragraphs.at(1)->findTabStop(0.0), 0.5);
    document->addDefaultTabStop(1, 0.25);
    EXPECT_DOUBLE_EQ(paragraphs.at(0)->findTabStop(0.0), 0.5);
    EXPECT_DOUBLE_EQ(paragraphs.at(1)->findTabStop(0.0), 0.5);
    EXPECT_DOUBLE_EQ(paragraphs.at(2)->findTabStop(0.0), 0.25) << "merged after the stop came";
    EXPECT_EQ(paragraphs.at(2)->getTabStops().size(), document->getDefaultTabStops().size());
    EXPECT_EQ(paragraphs.at(0)->getTabStops().size(), document->getDefaultTabStops().size() - 1);

    document->clearDirtyParagraphs();
    paragraphs.at(0)->clearTabStops();
    EXPECT_EQ(document->getDirtyIndexes(), std::vector<int32_t>{0}) << "merged stops were cleared";
    document->clearDirtyParagraphs();
    paragraphs.at(0)->clearTabStops();
    EXPECT_FALSE(document->hasDirtyParagraphs()) << "nothing to clear";
    EXPECT_DOUBLE_EQ(paragraphs.at(0)->findTabStop(0.0), 0.25) << "merged anew";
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
