#include "../base/KitTestSupport.h"
#include "common/TestHome.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/graphics/FTFakeTextMeasurer.h"
#include "textkit/graphics/FTQtTextMeasurer.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QScreen>
#include <QSet>
#include <QTextStream>
#include <vector>

namespace {

const QString kSample = QStringLiteral("The quick brown fox, 0123456789");

// One line of figures that should not depend on the screen: ascent, height and
// width of the sample at a few sizes, plain and bold.
QString MeasureSamples()
{
    const FTQtTextMeasurer measurer;
    QStringList figures;
    for (const int size : {9, 12, 24})
        for (const bool bold : {false, true}) {
            const FTFont font{QString(), size, bold, false};
            figures << QString::number(measurer.textAscent(font))
                    << QString::number(measurer.textHeight(font))
                    << QString::number(measurer.stringWidth(font, kSample), 'f', 4);
        }
    return figures.join(QLatin1Char(' '));
}

TEST(FTQtTextMeasurerTest, GrowsWithSizeAndBold)
{
    const FTQtTextMeasurer measurer;
    int lastAscent = 0;
    int lastHeight = 0;
    double lastWidth = 0.0;
    for (const int size : {6, 9, 12, 18, 24, 48}) {
        const FTFont plain{QString(), size, false, false};
        EXPECT_GT(measurer.textAscent(plain), lastAscent) << size;
        EXPECT_GT(measurer.textHeight(plain), lastHeight) << size;
        EXPECT_GE(measurer.textHeight(plain), measurer.textAscent(plain)) << size;
        EXPECT_GT(measurer.stringWidth(plain, kSample), lastWidth) << size;
        EXPECT_GT(measurer.stringWidth({QString(), size, true, false}, kSample),
                  measurer.stringWidth(plain, kSample))
            << size;
        lastAscent = measurer.textAscent(plain);
        lastHeight = measurer.textHeight(plain);
        lastWidth = measurer.stringWidth(plain, kSample);
    }
    // A point is a pixel: a 48-point line is about 48 pixels high, not 64.
    EXPECT_NEAR(measurer.textHeight({QString(), 48, false, false}), 48 * 1.2, 48 * 0.25);
    EXPECT_EQ(measurer.stringWidth({QString(), 12, false, false}, QString()), 0.0);
}

TEST(FTQtTextMeasurerTest, EachMeasurementStandsAlone)
{
    const FTQtTextMeasurer fresh;
    const FTFont plain{QString(), 14, false, false};
    const int ascent = fresh.textAscent(plain);
    const int height = fresh.textHeight(plain);
    const double width = fresh.stringWidth(plain, kSample);

    const FTQtTextMeasurer used;
    for (const bool bold : {true, false})
        for (const bool italic : {true, false}) {
            const FTFont other{QStringLiteral("DejaVu Serif"), 30, bold, italic};
            used.textAscent(other);
            used.textHeight(other);
            used.stringWidth(other, kSample);
            EXPECT_EQ(used.textAscent(plain), ascent);
            EXPECT_EQ(used.textHeight(plain), height);
            EXPECT_EQ(used.stringWidth(plain, kSample), width);
        }
}

// A measurer keeps each font's widths apart: fonts that differ in one
// property, and the default typeface before and after it changes, each get
// the advances and adjustments a fresh measurer gives them, whatever the
// measurer measured before. The text holds every printable character below
// 256, next to many different ones, and characters beyond.
TEST(FTQtTextMeasurerTest, KeptWidthsAreTheirFontsOwn)
{
    QString text;
    for (char16_t code = 0x20; code < 0x100; ++code)
        if (code < 0x7F || code > 0xA0) {
            text += QChar(code);
            text += QChar(char16_t(0x20 + (code * 7) % 0x5F));
        }
    text += QStringLiteral("AV To \u20ac\u2014\U0001F600 Wa");
    const QString defaultName = FTUtilities::getDefaultFontName();
    const std::vector<FTFont> fonts{{QString(), 12, false, false},
                                    {QStringLiteral("DejaVu Serif"), 12, false, false},
                                    {QStringLiteral("DejaVu Serif "), 12, false, false},
                                    {QStringLiteral("DejaVu Serif"), 13, false, false},
                                    {QStringLiteral("DejaVu Serif"), 12, true, false},
                                    {QStringLiteral("DejaVu Serif"), 12, false, true}};
    // Only a name's surrounding blanks make no font of its own.
    const auto sameFont = [](const FTFont& a, const FTFont& b) {
        return a.name.trimmed() == b.name.trimmed() && a.size == b.size && a.bold == b.bold &&
               a.italic == b.italic;
    };
    for (const FTFont& font : fonts)
        for (const FTFont& other : fonts)
            EXPECT_EQ(FTQtTextMeasurer::keyOf(font) == FTQtTextMeasurer::keyOf(other), sameFont(font, other))
                << font.name.toStdString() << font.size << " / " << other.name.toStdString() << other.size;
    const FTQtTextMeasurer used;
    const auto check = [&] {
        for (const FTFont& font : fonts) {
            const FTTextAdvances fresh = FTQtTextMeasurer().advances(font, text);
            const FTTextAdvances kept = used.advances(font, text);
            EXPECT_EQ(kept.advance, fresh.advance) << font.name.toStdString() << font.size;
            EXPECT_EQ(kept.adjustment, fresh.adjustment) << font.name.toStdString() << font.size;
            EXPECT_EQ(used.textHeight(font), FTQtTextMeasurer().textHeight(font));
        }
    };
    check();
    check();
    FTUtilities::setDefaultFontName(QStringLiteral("DejaVu Serif"));
    check();
    FTUtilities::setDefaultFontName(defaultName);
    EXPECT_NE(used.advances(fonts[0], text).advance, used.advances(fonts[4], text).advance);
}

// A text over an alphabet of that many characters: Latin letters, figures
// and punctuation first, then the rest of Latin-1, then quotation marks,
// dashes and Greek. Every character stands before many different ones.
QString TextOfAlphabet(int distinct)
{
    QString alphabet =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,;:!?'\"()-&%/");
    for (char16_t code = 0xA1; code < 0x100; ++code)
        alphabet += QChar(code);
    alphabet += QStringLiteral("\u201e\u201c\u2018\u2019\u2013\u2014\u20ac\u2026");
    for (char16_t code = 0x3B1; code <= 0x3C9; ++code)
        alphabet += QChar(code);
    alphabet.truncate(distinct);
    QRandomGenerator random(distinct);
    QString text;
    for (int index = 0; index < 20 * distinct; ++index)
        text += alphabet.at(static_cast<qsizetype>(random.bounded(distinct)));
    return text;
}

// The characters and the pairs of neighbours in the text.
int CharactersAndPairs(const QString& text)
{
    QSet<QChar> characters;
    QSet<QString> pairs;
    for (qsizetype unit = 0; unit < text.size(); ++unit) {
        characters.insert(text.at(unit));
        if (unit > 0) pairs.insert(text.mid(unit - 1, 2));
    }
    return static_cast<int>(characters.size() + pairs.size());
}

// A measurer that counts what it asks the platform, keeping that many bytes
// of widths and pairs.
struct CountingMeasurer
{
    explicit CountingMeasurer(qsizetype keptBytes = FTQtTextMeasurer::kKeptBytes)
        : measurer(
              [this](const QFontMetricsF& metrics, const QString& text) {
                  ++asked;
                  return metrics.horizontalAdvance(text);
              },
              keptBytes)
    {
    }
    int asked = 0;
    const FTQtTextMeasurer measurer;
};

// The fonts of a story: plain, bold, italic and both, in the text's size and
// a heading's, then in further sizes.
std::vector<FTFont> StoryFonts(int count)
{
    std::vector<FTFont> fonts;
    for (int step = 0; std::ssize(fonts) < count; ++step) {
        const int size = step == 0 ? 12 : step == 1 ? 18 : 18 + step;
        for (const bool bold : {false, true})
            for (const bool italic : {false, true})
                fonts.push_back({QString(), size, bold, italic});
    }
    fonts.resize(static_cast<size_t>(count));
    return fonts;
}

// A text is measured once whatever its alphabet and however many fonts the
// stories use: the first pass asks the platform once for each character and
// each pair of neighbours, in each of the fonts in turn, and a second pass
// over the same text asks nothing and gives the same widths.
TEST(FTQtTextMeasurerTest, ATextOfAnyAlphabetIsMeasuredOnce)
{
    struct Case
    {
        int distinct;
        int fonts;
    };
    const Case cases[] = {{26, 1}, {64, 1},  {65, 1},  {80, 1},  {200, 1},
                          {80, 8}, {200, 8}, {80, 32}, {80, 33}, {80, 64}};
    for (const Case& c : cases) {
        const QString text = TextOfAlphabet(c.distinct);
        ASSERT_EQ(QSet<QChar>(text.begin(), text.end()).size(), c.distinct);
        const std::vector<FTFont> fonts = StoryFonts(c.fonts);
        CountingMeasurer counting;
        std::vector<FTTextAdvances> first;
        for (const FTFont& font : fonts)
            first.push_back(counting.measurer.advances(font, text));
        EXPECT_EQ(counting.asked, c.fonts * CharactersAndPairs(text))
            << c.distinct << " characters, " << c.fonts << " fonts";
        const int afterFirst = counting.asked;
        for (size_t index = 0; index < fonts.size(); ++index) {
            const FTTextAdvances second = counting.measurer.advances(fonts[index], text);
            EXPECT_EQ(second.advance, first[index].advance);
            EXPECT_EQ(second.adjustment, first[index].adjustment);
        }
        EXPECT_EQ(counting.asked, afterFirst) << c.distinct << " characters, " << c.fonts << " fonts";
    }
}

// Fonts enough that their pairs outgrow what the measurer keeps, with room
// for about two fonts' worth of the text or for less than one's: a font
// measured again is asked about again and measured to the same widths, and
// a font measured twice in a row is asked about only the first time.
TEST(FTQtTextMeasurerTest, PairsGivenUpForOtherFontsComeBackTheSame)
{
    const QString text = TextOfAlphabet(200);
    std::vector<FTFont> fonts;
    for (int size = 8; size < 40; ++size)
        fonts.push_back({QString(), size, false, false});
    for (const qsizetype keptBytes : {1 << 20, 1 << 16}) {
        CountingMeasurer counting(keptBytes);
        std::vector<FTTextAdvances> first;
        for (const FTFont& font : fonts)
            first.push_back(counting.measurer.advances(font, text));
        for (size_t index = 0; index < fonts.size(); ++index) {
            const int before = counting.asked;
            const FTTextAdvances again = counting.measurer.advances(fonts[index], text);
            EXPECT_GT(counting.asked, before) << "kept past its bytes: " << fonts[index].size;
            EXPECT_EQ(again.advance, first[index].advance) << fonts[index].size;
            EXPECT_EQ(again.adjustment, first[index].adjustment) << fonts[index].size;
            const int asked = counting.asked;
            counting.measurer.advances(fonts[index], text);
            EXPECT_EQ(counting.asked, asked) << keptBytes << " bytes, " << fonts[index].size;
        }
    }
}

TEST(FTQtTextMeasurerTest, StandInNamesResolveToTheDefaultTypeface)
{
    // fontconfig resolves the kit's default name; a missing or empty name falls back to it.
    const QString defaultFamily =
        QFontInfo(FTQtTextMeasurer::makeFont({QString(), 12, false, false})).family();
    EXPECT_FALSE(defaultFamily.isEmpty());
    EXPECT_EQ(QFontInfo(FTQtTextMeasurer::makeFont({QStringLiteral("Arial"), 12, false, false})).family(),
              defaultFamily);
    const FTQtTextMeasurer measurer;
    EXPECT_EQ(measurer.stringWidth({QString(), 12, false, false}, kSample),
              measurer.stringWidth({QStringLiteral("  "), 12, false, false}, kSample));
}

TEST(FTQtTextMeasurerTest, IgnoresTheScreenResolution)
{
    // Child role: measure under the resolution the parent chose and report.
    const QByteArray report = qgetenv("QM_MEASURE_REPORT");
    if (!report.isEmpty()) {
        QFile out(QString::fromLocal8Bit(report));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        QTextStream(&out) << QGuiApplication::primaryScreen()->logicalDotsPerInch() << '\n'
                          << MeasureSamples();
        return;
    }

    // Parent role: the same figures from a run whose screen reports 192 dpi.
    const QString reportPath = qmtest::MakeTempFolder(QStringLiteral("dpi")) + QStringLiteral("/report.txt");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QM_MEASURE_REPORT"), reportPath);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"), QStringLiteral("0"));
    env.insert(QStringLiteral("QT_FONT_DPI"), QStringLiteral("192"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=FTQtTextMeasurerTest.IgnoresTheScreenResolution")});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();

    QFile in(reportPath);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    ASSERT_EQ(lines.at(0).toDouble(), 192.0) << "the child's screen did not take the resolution";
    ASSERT_NE(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 192.0);
    EXPECT_EQ(lines.at(1), MeasureSamples());
}

TEST(FTFakeTextMeasurerTest, WorkedFigures)
{
    const FTFakeTextMeasurer fake; // 0.5 × size per character (+1 bold), ascent 0.8 ×, height 1.25 ×
    EXPECT_EQ(fake.stringWidth({QString(), 12, false, false}, QStringLiteral("abcd")), 24.0);
    EXPECT_EQ(fake.stringWidth({QString(), 12, true, false}, QStringLiteral("abcd")), 28.0);
    EXPECT_EQ(fake.stringWidth({QString(), 24, false, false}, QStringLiteral("abcd")), 48.0);
    EXPECT_EQ(fake.stringWidth({QString(), 12, false, false}, QStringLiteral("a😀")), 12.0);
    EXPECT_EQ(fake.textAscent({QString(), 12, false, false}), 10);
    EXPECT_EQ(fake.textHeight({QString(), 12, false, false}), 15);
    EXPECT_EQ(fake.measureCount(), 6);
    EXPECT_EQ(fake.lastFont().size, 12);
}

} // namespace
