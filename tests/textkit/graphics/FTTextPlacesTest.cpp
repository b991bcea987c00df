// Where the platform's measurer puts each character of a text that turns
// direction: where the platform's layout of the whole text, as drawing sets
// it on one line left to right, draws that character's glyphs, also in texts
// long enough to be measured in pieces (brackets held open across a long
// stretch, numbers of Arabic-Indic digits far apart, a tab).

#include "common/LaidOutText.h"
#include "textkit/graphics/FTQtTextMeasurer.h"

#include <gtest/gtest.h>
#include <QGuiApplication>

namespace {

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
        for (const qmtest::LaidLetter& box :
             qmtest::LaidOutLetters(c.text, FTQtTextMeasurer::makeFont(font))) {
            const auto first = box.first;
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
