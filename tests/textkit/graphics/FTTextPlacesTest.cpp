// Where the platform's measurer puts each character of a text that turns
// direction: where the platform's layout of the whole text, as drawing sets
// it on one line left to right, draws that character's glyphs, also in texts
// long enough to be measured in pieces (brackets held open across a long
// stretch, numbers of Arabic-Indic digits far apart, a tab).

#include "textkit/graphics/FTQtTextMeasurer.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>

namespace {

struct Box
{
    double left = std::numeric_limits<double>::max();
    double right = std::numeric_limits<double>::lowest();
    bool rightToLeft = false;
};

// Each character's glyphs that advance (a mark set on a letter does not) in
// the whole text's layout; a character without such a glyph where the
// layout's cursor stands before and after it.
std::vector<std::pair<qsizetype, Box>> LaidOut(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    std::vector<std::pair<qsizetype, Box>> boxes;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype from = 0, to = finder.toNextBoundary(); to > 0; from = to, to = finder.toNextBoundary()) {
        Box box;
        bool found = false;
        for (const QGlyphRun& run : line.glyphRuns(static_cast<int>(from), static_cast<int>(to - from))) {
            const QList<QPointF> positions = run.positions();
            const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
            for (qsizetype g = 0; g < positions.size() && g < advances.size(); ++g) {
                if (advances[g].x() <= 0.0) continue;
                if (!found) box.rightToLeft = run.isRightToLeft();
                found = true;
                box.left = std::min(box.left, positions[g].x());
                box.right = std::max(box.right, positions[g].x() + advances[g].x());
            }
        }
        if (!found) {
            int before = static_cast<int>(from);
            int after = static_cast<int>(to);
            const double a = line.cursorToX(&before);
            const double b = line.cursorToX(&after);
            box = {std::min(a, b), std::max(a, b), b < a};
        }
        boxes.emplace_back(from, box);
    }
    return boxes;
}

TEST(FTQtTextMeasurerTest, EachCharacterOfATextThatTurnsStandsWhereTheWholeTextIsDrawn)
{
    const QString latin = QStringLiteral("the ferry left the harbour at a quarter past eight and came back ");
    const QString hebrew = QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd");
    const QString arabic = QString::fromUtf8("\u0627\u0644\u0639\u0631\u0628\u064a\u0629");
    const struct
    {
        const char* name;
        QString text;
    } cases[] = {
        {"a long sentence of mixed words",
         (latin + hebrew + QStringLiteral(" 2024 and ") + arabic + QStringLiteral(" 3.5 ")).repeated(4)},
        {"brackets held open across a long stretch of Latin words",
         hebrew + QStringLiteral(" ( 3.5 ") + latin.repeated(2) + QStringLiteral(") ") + latin},
        {"Arabic-Indic numbers far apart",
         QString::fromUtf8("x \u0661\u0662 ") + latin.repeated(2) + QString::fromUtf8(" \u0663\u0664 y")},
        {"a tab among them", latin + QStringLiteral("\t") + hebrew + QLatin1Char(' ') + latin},
    };
    const FTQtTextMeasurer measurer;
    const FTFont font{QString(), 12, false, false};
    for (const auto& c : cases) {
        const std::vector<FTCharacterPlace> places = measurer.characterPlaces(font, c.text);
        ASSERT_EQ(places.size(), static_cast<size_t>(c.text.size())) << c.name;
        int misplaced = 0;
        for (const auto& [first, box] : LaidOut(c.text, FTQtTextMeasurer::makeFont(font))) {
            const FTCharacterPlace& place = places[static_cast<size_t>(first)];
            // Kerning moves where a glyph ends by less than a pixel.
            const bool placed = std::abs(place.left - box.left) < 0.5 &&
                                std::abs(place.right - box.right) < 1.0 &&
                                place.rightToLeft == box.rightToLeft;
            if (placed || ++misplaced > 3) continue;
            ADD_FAILURE() << c.name << ": the character at " << first << " stands at [" << place.left << ", "
                          << place.right << "], drawn at [" << box.left << ", " << box.right << "]";
        }
    }
}

} // namespace
