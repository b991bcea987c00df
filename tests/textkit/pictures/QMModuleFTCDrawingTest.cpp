// The break glyphs at paragraph ends and the style-run tags below lines.

#include "../document/DocumentTestSupport.h"
#include "library/files/VizuModule_Log.h"
#include "PictureTestSupport.h"
#include "textkit/pictures/QMModule_FTC.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// Checks the drawing helpers of QMModule_FTC pixel by pixel on small images: the glyphs for breaks
// and the tags that name a run's combined style. Glyph and Tag each render one call, and the tests
// read the result with Mask, Inked and LabelEnd. Tags depend on two static settings, the switch
// g_EnableStyleRunTags and the registry given to Setup. A test has to set both before it can
// expect a tag, and TearDown puts both back for the next one.
constexpr FTColor kPen = 0xFF0000;
constexpr FTColor kTagColour = 0xD400A7;

class QMModuleFTCDrawingTest : public kittest::DocumentFixture
{
protected:
    void TearDown() override
    {
        QMModule_FTC::g_EnableStyleRunTags = false;
        QMModule_FTC::Setup(nullptr);
    }

    // The glyph of the break type at x 10 on baseline 20, in red.
    static QImage Glyph(int32_t type)
    {
        return Drawn(24, 30, [&](FTGraphics& g) {
            // The masks look for exactly this red. Font and size matter to the types that are
            // drawn as text, such as 100 and 101.
            g.SetForeColor(kPen);
            g.SetTextFont(FTUtilities::getDefaultFontName());
            g.SetTextSize(10);
            QMModule_FTC::DrawBreakChar(g, type, 10, 20);
        });
    }
    static int Inked(const QImage& image)
    {
        // Counts whatever is not white, so softened edges of text count as well as pixels in the
        // full colour.
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += kittest::RgbAt(image, x, y) != 0xFFFFFF ? 1 : 0;
        return count;
    }
    // The run's tag on a line 30 high whose top is 0: the band's top line at y 18.
    static QImage Tag(FTStyleRun& run, int32_t x, double width)
    {
        // The width is that of the run and may exceed the image. With a width of 200 the top line
        // simply runs out of the 80 pixels.
        return Drawn(80, 32,
                     [&](FTGraphics& g) { QMModule_FTC::DrawStyleInfo(run, g, x, 0.0, 30.0, width); });
    }
    // The rightmost column holding the tag's colour in the label's rows.
    static int LabelEnd(const QImage& image)
    {
        // The rows from 20 lie below the top line at y 18, and the columns from 14 lie right of
        // the slant, which runs from x 13 down to x 10 for a tag at 10. What remains is the label;
        // without any ink the result is -1.
        int end = -1;
        for (int y = 20; y < 30; ++y)
            for (int x = 14; x < image.width(); ++x)
                if (kittest::RgbAt(image, x, y) != 0xFFFFFF) end = std::max(end, x);
        return end;
    }
    std::shared_ptr<FTStyleRun> StyledRun(const QString& text, int32_t style)
    {
        auto run = Run(text);
        // A style of 0 leaves the run as Run made it, which is the state of a run without a
        // combined style.
        if (style != 0) run->changeCharacterStyle(style);
        return run;
    }
};

TEST_F(QMModuleFTCDrawingTest, BreakGlyphs)
{
    // The chevron hangs from the baseline (y 20); the marks of page breaks stand above it.
    struct Case
    {
        int32_t type;
        QString mask; // x 9 to 16, y 14 to 22
    };
    const QString clear = QStringLiteral("........\n");
    const QString chevron = QStringLiteral("..#.##..\n...##...\n") + clear;
    // Each mask has nine rows, y 14 to 22. For 103, three clear rows, a two-row mark at y 17 and
    // 18, one clear row and the chevron from y 20 make up the nine. Types 0 and 99 draw nothing.
    const Case cases[] = {
        {0, clear.repeated(9)},
        {99, clear.repeated(9)},
        {102, clear.repeated(6) + chevron},
        {103, clear.repeated(3) + QStringLiteral("..#.##..\n...##...\n") + clear + chevron},
        {104, clear.repeated(3) + QStringLiteral("..###...\n..###...\n") + clear + chevron},
        {105, clear + QStringLiteral("...#....\n").repeated(3) + clear.repeated(2) + chevron},
        {106, clear + QStringLiteral("..#.#...\n").repeated(3) + clear.repeated(2) + chevron},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kittest::Mask(Glyph(c.type), 9, 14, 8, 9, kPen), c.mask) << c.type;
    // The masks cover only 8 × 9 pixels, so the whole image is checked for the types that must
    // leave no ink.
    EXPECT_EQ(Inked(Glyph(0)), 0);
    EXPECT_EQ(Inked(Glyph(99)), 0);

    // The texts: forced line break, paragraph break and the unknown.
    const QImage lineBreak = Glyph(100);
    const QImage paragraphBreak = Glyph(101);
    EXPECT_GT(Inked(lineBreak), 0);
    EXPECT_GT(Inked(paragraphBreak), Inked(lineBreak)) << "a pilcrow inks more than a not-sign";
    // The copied part is everything below the baseline, rows 21 to 29.
    EXPECT_EQ(Inked(QImage(lineBreak).copy(0, 21, 24, 9)), 0) << "text stands on the baseline";

    VizuModule_Log::TestCapture log;
    // 107 follows directly on the known types 100 to 106. It still has to show something, and one
    // drawing may log one warning only.
    const QImage unknown = Glyph(107);
    EXPECT_GT(Inked(unknown), 0);
    EXPECT_EQ(log.Messages(VizuModule_Log::e_Level::Warning),
              QStringList{QStringLiteral("QMModule_FTC.DrawBreakChar : Unprocessed Line Ending: 107")});
}

TEST_F(QMModuleFTCDrawingTest, TagsAndTheirBand)
{
    // The tags take up no height while they are switched off, and 15 once they are on.
    EXPECT_EQ(QMModule_FTC::GetStyleRunTagHeight(), 0.0);
    const auto run = StyledRun(QStringLiteral("text"), 0);
    EXPECT_EQ(Inked(Tag(*run, 10, 40)), 0) << "tags off";
    QMModule_FTC::g_EnableStyleRunTags = true;
    EXPECT_EQ(QMModule_FTC::GetStyleRunTagHeight(), 15.0);
    // The switch alone is not enough: without a registry there is nothing to name and no tag is
    // drawn.
    EXPECT_EQ(Inked(Tag(*run, 10, 40)), 0) << "no combined styles registered";

    QMModule_FTC::Setup(std::make_shared<kittest::FakeCombinedStyles>(
        std::map<int32_t, QString>{{1, QStringLiteral("Body")}, {12, QStringLiteral("Head")}}));
    EXPECT_EQ(Inked(Tag(*StyledRun(QString(), 12), 10, 40)), 0) << "an empty run";
    EXPECT_EQ(Inked(Tag(*StyledRun(QStringLiteral("text"), 12), 10, 0)), 0) << "a width of 0";
    EXPECT_GT(Inked(Tag(*StyledRun(QStringLiteral("  "), 12), 10, 40)), 0) << "blanks are characters";
}

TEST_F(QMModuleFTCDrawingTest, TagShapesByWidth)
{
    QMModule_FTC::g_EnableStyleRunTags = true;
    QMModule_FTC::Setup(std::make_shared<kittest::FakeCombinedStyles>(
        std::map<int32_t, QString>{{1, QStringLiteral("Body")}, {12, QStringLiteral("Head")}}));
    const auto run = StyledRun(QStringLiteral("text"), 12);

    // Wide: the top line from x + 3 to x + 3 + (width - 6) + 2 and the slant down to x.
    const QImage wide = Tag(*run, 10, 40);
    // For x 10 and a width of 40 the line runs from 13 to 13 + 34 + 2 = 49. The mask covers x 12
    // to 50, so one clear pixel on either side shows where the line starts and stops.
    EXPECT_EQ(kittest::Mask(wide, 12, 18, 39, 1, kTagColour),
              QStringLiteral(".#####################################.\n"));
    EXPECT_EQ(kittest::RgbAt(wide, 10, 26), kTagColour) << "the slant's foot";
    EXPECT_EQ(kittest::RgbAt(wide, 10, 17), 0xFFFFFFU);

    // The name joins the number where both fit in the width less 4.
    const int numberOnly = LabelEnd(wide);
    // The limit for the label is 40 - 4 = 36 in the narrow tag, too little for "12 - Head", and
    // 196 in this one.
    const int named = LabelEnd(Tag(*run, 10, 200));
    EXPECT_GT(named, numberOnly + 10) << "\"12 - Head\" on a wide run, \"12\" on one 40 wide";
    const auto unknown = StyledRun(QStringLiteral("text"), 7);
    const QImage unnamed = Tag(*unknown, 10, 200);
    EXPECT_GT(LabelEnd(unnamed), 0) << "an id the registry does not hold shows its number";
    EXPECT_LT(LabelEnd(unnamed), named);

    // 11 wide: the slant and the number, no top line; 8 wide: the number only.
    const QImage medium = Tag(*run, 10, 11);
    EXPECT_EQ(kittest::RgbAt(medium, 10, 26), kTagColour);
    // The columns 14 to 19 at y 18 would hold the top line if there were one.
    EXPECT_EQ(kittest::Mask(medium, 14, 18, 6, 1, kTagColour), QStringLiteral("......\n"));
    const QImage narrow = Tag(*run, 10, 8);
    EXPECT_EQ(kittest::Mask(narrow, 10, 18, 6, 2, kTagColour), QStringLiteral("......\n......\n"));
    EXPECT_GT(Inked(narrow), 0);
    // At x 1 the shift gives -1, which is held at 0, and at x 2 it gives 0, so both images agree.
    // At x 3 the label starts at 1 and the image differs.
    EXPECT_EQ(Tag(*run, 1, 8), Tag(*run, 2, 8)) << "pulled 2 to the left, never left of 0";
    EXPECT_NE(Tag(*run, 2, 8), Tag(*run, 3, 8));
}

TEST_F(QMModuleFTCDrawingTest, DrawingTagsLeavesEveryRunUnchanged)
{
    // The two styles differ visibly, one bold and one italic, and stand for the ids that the runs
    // below carry or fall back to.
    auto four = std::make_shared<FTCharacterStyle>(&control, QStringLiteral("Four"));
    four->setId(4);
    four->setBold(true);
    document->addCharacterStyle(four);
    auto one = std::make_shared<FTCharacterStyle>(&control, QStringLiteral("One"));
    one->setId(1);
    one->setItalic(true);
    document->addCharacterStyle(one);
    QMModule_FTC::Setup(std::make_shared<kittest::FakeCombinedStyles>());
    QMModule_FTC::g_EnableStyleRunTags = true;

    // The styles 0, 4 and -1 cover no combined style, a real one and an unset one. A tag that
    // borrowed style 1 and did not put the old value back would change the XML compared below.
    const std::vector<std::shared_ptr<FTStyleRun>> runs = {StyledRun(QStringLiteral("zero"), 0),
                                                           StyledRun(QStringLiteral("four"), 4),
                                                           StyledRun(QStringLiteral("unset"), -1)};
    QStringList before;
    for (const auto& run : runs)
        before << ItemXml(*run);
    const QImage drawn = Drawn(200, 32, [&](FTGraphics& g) {
        int32_t x = 0;
        for (const auto& run : runs) {
            // The tags are reached through the run's own background drawing here, not through
            // DrawStyleInfo directly, as this is the path that must leave the run alone.
            run->drawBackground(g, x, 0, 0, 200, 0.0, 30.0, false, 1.0);
            x += 60;
        }
    });
    QStringList after;
    for (const auto& run : runs)
        after << ItemXml(*run);
    EXPECT_EQ(after, before);
    EXPECT_EQ(runs[0]->getCharacterStyle(), 0);
    EXPECT_EQ(runs[2]->getCharacterStyle(), -1);
    // The first 60 columns hold the first run only. The reference tag has the real style 1 and
    // takes its width from the drawn run, so only the label could make the two differ.
    EXPECT_EQ(kittest::Mask(drawn, 0, 20, 60, 10, kTagColour),
              kittest::Mask(Tag(*StyledRun(QStringLiteral("zero"), 1), 0, runs[0]->getWidth(1.0, 0.0)), 0, 20,
                            60, 10, kTagColour))
        << "a run without a combined style shows the tag of style 1";
}

} // namespace
