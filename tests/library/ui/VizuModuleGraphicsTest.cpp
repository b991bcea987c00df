// The overlay and multi-line text helpers, on a graphics that records what is
// drawn and measures 6 pixels per character.

#include "library/files/VizuModule_Log.h"
#include "library/geometry/VizuBounds.h"
#include "library/ui/VizuModule_Graphics.h"

#include <gtest/gtest.h>
#include <ostream>
#include <QString>
#include <QStringList>
#include <vector>

static inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using VizuModule_Log::e_Level;

class RecordingGraphics
{
public:
    struct Fill
    {
        int x, y, width, height;
        uint32_t colour;
        double transparency;
    };
    struct Text
    {
        QString text;
        double x, y;
    };

    int Width() const { return 200; }
    int Height() const { return 100; }
    uint32_t ForeColor() const { return colour; }
    void SetForeColor(uint32_t value) { colour = value; }
    double Transparency() const { return transparency; }
    void SetTransparency(double value) { transparency = value; }
    void FillRect(int x, int y, int width, int height)
    {
        fills.push_back({x, y, width, height, colour, transparency});
    }
    double StringWidth(const QString& text) const { return 6.0 * text.size(); }
    void DrawString(const QString& text, double x, double y) { texts.push_back({text, x, y}); }

    uint32_t colour = 0x123456;
    double transparency = 10.0;
    std::vector<Fill> fills;
    std::vector<Text> texts;
};

double SixPerCharacter(const QString& text)
{
    return 6.0 * text.size();
}

TEST(VizuModuleGraphicsTest, LinesAreFilledWordByWord)
{
    struct Case
    {
        const char* text;
        double width;
        QStringList lines;
    };
    const Case cases[] = {
        {"one two three", 100, {"one two three"}},
        {"one two three", 48, {"one two", "three"}}, // "one two" is 42 wide, "one two three" 78
        {"one two three", 42, {"one two", "three"}}, // a line exactly as wide fits
        {"extraordinary word", 30, {"extraordinary", "word"}},
        {"a  b", 100, {"a b"}},
        {"first\nsecond\r\nthird\rfourth", 200, {"first", "second", "third", "fourth"}},
        {"one\n\ntwo", 200, {"one", "", "two"}},
        {"", 50, {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VizuModule_Graphics::SplitIntoLines(QString::fromUtf8(c.text), c.width, SixPerCharacter),
                  c.lines)
            << c.text << " in " << c.width;
}

TEST(VizuModuleGraphicsTest, TextIsShortenedOnlyWhenItsWholePixelsDoNotFit)
{
    const auto measure = [](const QString& text) { return 6.3 * text.size(); };
    const QString ellipsis = QString(QChar(0x2026));
    EXPECT_EQ(VizuModule_Graphics::ShortenedText(QStringLiteral("Footnote"), 50, measure), "Footnote")
        << "50.4 pixels, 50 whole";
    EXPECT_EQ(VizuModule_Graphics::ShortenedText(QStringLiteral("Footnote"), 40, measure),
              "Footn" + ellipsis);
    EXPECT_EQ(VizuModule_Graphics::ShortenedText(QStringLiteral("Footnote"), 6, measure), ellipsis);
    EXPECT_EQ(VizuModule_Graphics::ShortenedText(QStringLiteral("Footnote"), 5, measure), "");
    const QString astral = QStringLiteral("a") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("b");
    EXPECT_EQ(VizuModule_Graphics::ShortenedText(astral, 14, measure), "a" + ellipsis)
        << "a surrogate pair goes whole";
}

TEST(VizuModuleGraphicsTest, OverlayFillsAtTheOpacityAndRestoresTheGraphics)
{
    RecordingGraphics g;
    VizuModule_Graphics::ApplyOverlay(&g, 0x7FB9FF, 50, 3, 4, 20, 10);
    VizuModule_Graphics::ApplyOverlay(&g, 0xFF0000, 100, 0, 0, -1, -1);
    VizuModule_Graphics::ApplyOverlay(&g, 0x00FF00, 0, 1, 2, 5, 5);
    ASSERT_EQ(g.fills.size(), 3U);
    EXPECT_EQ(VizuModule_Graphics::OverlayTransparency(50), 127);
    EXPECT_DOUBLE_EQ(g.fills[0].transparency, 127 * 100.0 / 255.0);
    EXPECT_EQ(g.fills[0].colour, 0x7FB9FFU);
    EXPECT_EQ((std::vector<int>{g.fills[0].x, g.fills[0].y, g.fills[0].width, g.fills[0].height}),
              (std::vector<int>{3, 4, 20, 10}));
    EXPECT_EQ(g.fills[1].transparency, 0.0) << "opacity 100 is opaque";
    EXPECT_EQ((std::vector<int>{g.fills[1].width, g.fills[1].height}), (std::vector<int>{200, 100}))
        << "below 0: the whole graphics";
    EXPECT_DOUBLE_EQ(g.fills[2].transparency, 100.0) << "opacity 0 is invisible";
    EXPECT_EQ(g.colour, 0x123456U);
    EXPECT_EQ(g.transparency, 10.0);

    const auto bounds = VizuBounds::New(1.9, 2.5, 11.7, 8.99);
    VizuModule_Graphics::ApplyOverlay(&g, 0x7FB9FF, 50, bounds);
    ASSERT_EQ(g.fills.size(), 4U);
    EXPECT_EQ((std::vector<int>{g.fills[3].x, g.fills[3].y, g.fills[3].width, g.fills[3].height}),
              (std::vector<int>{1, 2, 9, 6}))
        << "left, top, width and height each without their fractions";
}

TEST(VizuModuleGraphicsTest, OverlayRefusesWhatItCannotDraw)
{
    VizuModule_Log::TestCapture log;
    RecordingGraphics g;
    VizuModule_Graphics::ApplyOverlay(&g, 0x7FB9FF, 101, 0, 0, 5, 5);
    VizuModule_Graphics::ApplyOverlay(&g, 0x7FB9FF, -1, 0, 0, 5, 5);
    VizuModule_Graphics::ApplyOverlay(&g, 0x7FB9FF, 50, std::shared_ptr<VizuBounds>());
    VizuModule_Graphics::ApplyOverlay(static_cast<RecordingGraphics*>(nullptr), 0x7FB9FF, 50, 0, 0, 5, 5);
    EXPECT_TRUE(g.fills.empty());
    EXPECT_EQ(log.Messages().size(), 4);
    EXPECT_TRUE(
        log.Contains(e_Level::Error, QStringLiteral("VizuModule_Graphics.ApplyOverlay : Bounds Is nil.")));
    EXPECT_TRUE(log.Contains(e_Level::Error,
                             QStringLiteral("VizuModule_Graphics.ApplyOverlay : Graphics Object Is nil.")));
}

TEST(VizuModuleGraphicsTest, MultiLineTextStandsOneLineHeightApartWithinTheHeight)
{
    RecordingGraphics g;
    VizuModule_Graphics::DrawMultiLineString(g, QStringLiteral("aaa bbb ccc ddddddddddd"), 2.5, 10.0, 30,
                                             12.0, 30);
    ASSERT_EQ(g.texts.size(), 2U) << "the third baseline (36) lies below the height";
    EXPECT_EQ(g.texts[0].text, "aaa");
    EXPECT_EQ(g.texts[0].x, 2.5);
    EXPECT_EQ(g.texts[0].y, 22.0);
    EXPECT_EQ(g.texts[1].text, "bbb");
    EXPECT_EQ(g.texts[1].y, 34.0);

    g.texts.clear();
    VizuModule_Graphics::DrawMultiLineString(g, QStringLiteral("aaa bbb ccc ddddddddddd"), 0, 0, 30, 12.0, 0);
    ASSERT_EQ(g.texts.size(), 4U) << "no limit";
    EXPECT_EQ(g.texts[3].text, "dddd" + QString(QChar(0x2026))) << "a word wider than the line is shortened";
    EXPECT_EQ(g.texts[3].y, 48.0);
}

} // namespace
