// How line breaking measures runs: stretches of a text from its characters'
// advances and pair adjustments, set once, and the last index that fits.

#include "../lines/LineTestSupport.h"
#include "textkit/graphics/FTQtTextMeasurer.h"

#include <QFontMetricsF>

namespace {

TEST(FTTextAdvancesTest, AStretchIsItsAdvancesAndTheAdjustmentsInsideIt)
{
    FTTextAdvances advances;
    advances.advance = {5.0, 6.0, 7.0, 0.0};
    advances.adjustment = {0.0, -1.0, -2.0, 0.0};
    advances.sum();
    struct Case
    {
        int first, last;
        double width;
    };
    const Case cases[] = {{0, 3, 15.0}, {1, 3, 11.0},  {2, 3, 7.0},  {0, 1, 5.0}, {1, 1, 0.0},
                          {2, 1, 0.0},  {-3, 2, 10.0}, {0, 9, 15.0}, {3, 4, 0.0}};
    for (const Case& c : cases)
        EXPECT_EQ(advances.width(c.first, c.last), c.width) << c.first << " to " << c.last;
}

// The platform's fonts: any stretch measured from the advances is the width
// of that stretch set alone, kerned pairs, ligature pairs and a character
// outside the basic plane included.
TEST(FTTextAdvancesTest, PlatformAdvancesMeasureStretchesAsSetAlone)
{
    const FTQtTextMeasurer measurer;
    const QString text = QStringLiteral("To AVA Wave Type office fluff caf\u00e9 \U0001F600 LT, Yo.");
    for (const int size : {12, 17}) {
        const FTFont font{QString(), size, false, false};
        FTTextAdvances advances = measurer.advances(font, text);
        ASSERT_EQ(advances.advance.size(), static_cast<size_t>(text.size()));
        advances.sum();
        for (int first = 0; first < text.size(); ++first) {
            for (int last = first + 1; last <= text.size(); ++last) {
                if (QChar(text.at(first)).isLowSurrogate() || QChar(text.at(last - 1)).isHighSurrogate())
                    continue;
                const QString stretch = text.mid(first, last - first);
                EXPECT_NEAR(advances.width(first, last), measurer.stringWidth(font, stretch), 1e-9)
                    << stretch.toStdString() << " at " << size;
            }
        }
    }
}

// More fonts than the measurer keeps the characters of in its bytes (a few
// fonts' worth): each is measured afresh when it comes back, to the same widths.
TEST(FTTextAdvancesTest, PlatformAdvancesOfManyFonts)
{
    const FTQtTextMeasurer measurer(
        [](const QFontMetricsF& metrics, const QString& text) { return metrics.horizontalAdvance(text); },
        1 << 16);
    const QString text = QStringLiteral("AVAToday");
    for (int round = 0; round < 2; ++round) {
        for (int size = 6; size < 60; ++size) {
            const FTFont font{QString(), size, size % 2 == 0, false};
            FTTextAdvances advances = measurer.advances(font, text);
            advances.sum();
            EXPECT_NEAR(advances.width(0, static_cast<int>(text.size())), measurer.stringWidth(font, text),
                        1e-9)
                << size;
        }
    }
}

class FTRunBreakingTest : public kittest::LineFixture
{
};

TEST_F(FTRunBreakingTest, RunsMeasureStretchesFromTheirAdvances)
{
    auto run = Run(QStringLiteral("abcdefgh"));
    const auto count = [this] { return measurer.fake().measureCount(); };
    const int start = count();
    EXPECT_EQ(run->advanceWidth(1, 8), 48.0);
    EXPECT_EQ(run->advanceWidth(3, 5), 18.0);
    EXPECT_EQ(run->advanceWidth(7, 20), 12.0) << "cut to the text";
    EXPECT_EQ(run->advanceWidth(5, 4), 0.0);
    EXPECT_EQ(count(), start + 1) << "the text is set once";
    run->setText(QStringLiteral("abcdxyzefgh"), -1);
    EXPECT_EQ(run->advanceWidth(1, 11), 66.0);
    EXPECT_EQ(count(), start + 2) << "a new text is set again";

    // Size 11 advances 5.5 a character: stretches are rounded down as a whole.
    run->setFontSize(11);
    EXPECT_EQ(run->advanceWidth(1, 3), 16.0);
    EXPECT_EQ(run->advanceWidth(2, 3), 11.0);
}

TEST_F(FTRunBreakingTest, TheLastIndexThatFitsDoesNotDependOnTheTextBeyond)
{
    // 'd' is 3 pixels wide, 'h' 9: "dddd" and one 'h' are exactly 21. The
    // proportional first guess lands on either side of the exact fit, by
    // what follows; the answer is the same.
    const auto previous = FTUtilities::setMeasurer(std::make_shared<kittest::VariedMeasurer>());
    struct Case
    {
        const char* text;
        int32_t first, width, expected;
    };
    const Case cases[] = {
        {"ddddhh", 1, 21, 5},       {"ddddhhhhhhhh", 1, 21, 5}, {"ddddhhh", 1, 21, 5},
        {"ddddhhhhhhhh", 1, 20, 4}, {"ddddhhhhhhhh", 2, 18, 5}, {"dd  hh", 1, 6, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(QString::fromLatin1(c.text))->seekEndPosition(c.first, c.width), c.expected)
            << c.text << " from " << c.first << " in " << c.width;
    FTUtilities::setMeasurer(previous);
}

TEST_F(FTRunBreakingTest, ABreakNeverSplitsASurrogatePair)
{
    // The pair advances once: at 6 pixels a line of 12 holds "a" and the pair.
    const QString text = QStringLiteral("a\U0001F600bc");
    auto run = Run(text);
    EXPECT_EQ(run->seekEndPosition(1, 12), 3);
    EXPECT_EQ(run->seekEndPosition(1, 7), 1);
    EXPECT_EQ(run->seekEndPosition(2, 1), 3) << "at least the whole first character";
}

} // namespace
