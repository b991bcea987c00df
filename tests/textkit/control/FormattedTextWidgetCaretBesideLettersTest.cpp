// The caret drawn beside letters in the platform's fonts: it covers no pixel
// the letter before it is drawn with (an italic period set close to its
// gap, an italic letter that leans over it), at every size, and it stands
// beside that letter, at most two blank columns away.

#include "ControlTestSupport.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/graphics/FTQtTextMeasurer.h"

#include <QImage>

namespace {

using namespace controltest;

struct CaretCase
{
    const char* name;
    const char* text;
    // The caret's gap, and the text without the letter before it.
    int32_t gap;
    const char* withoutLetter;
    bool italic;
};

const CaretCase kCases[] = {
    {"an italic period ending the paragraph", " Ende ß.", 8, " Ende ß", true},
    {"an italic f ending the paragraph", "Der Griff", 9, "Der Grif", true},
    {"an italic f before a blank", "Griff ab", 5, "Grif", true},
    {"an upright period ending the paragraph", " Ende ß.", 8, " Ende ß", false},
};

const char* const kFonts[] = {"sans-serif", "serif"};

class FormattedTextWidgetCaretBesideLettersTest : public ControlFixture
{
protected:
    void SetUp() override { previous = FTUtilities::setMeasurer(std::make_shared<FTQtTextMeasurer>()); }
    void TearDown() override { FTUtilities::setMeasurer(previous); }

    // The text alone in the control as the story window shows it, in the
    // font, with the caret at the gap and in the blink state given.
    QImage Drawn(const QString& text, const char* font, int size, bool italic, int32_t gap, bool caretOn)
    {
        auto control = Open(400, 120);
        control->setEditViewMode(0.01);
        control->callGotFocus();
        control->setText(text);
        control->selectAll();
        if (italic) control->changeItalicStyle();
        control->changeFont(QString::fromLatin1(font));
        control->changeSize(size);
        control->deselectAll();
        control->setInsertionPoint(0, std::min<int32_t>(gap, static_cast<int32_t>(text.size())), true);
        control->blinkCaret(caretOn);
        control->update(true, true, 0);
        return control->getDisplayPicture().copy();
    }

    std::shared_ptr<const FTTextMeasurer> previous;
};

// The pixels where the two pictures differ.
std::vector<QPoint> Differences(const QImage& a, const QImage& b)
{
    std::vector<QPoint> points;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) points.emplace_back(x, y);
    return points;
}

TEST_F(FormattedTextWidgetCaretBesideLettersTest, NoPixelOfTheLetterBeforeTheCaretIsCovered)
{
    for (const CaretCase& c : kCases)
        for (const char* font : kFonts)
            for (int size = 8; size <= 16; ++size) {
                SCOPED_TRACE(testing::Message() << c.name << ", " << font << " " << size);
                const QString text = QString::fromUtf8(c.text);
                const QImage off = Drawn(text, font, size, c.italic, c.gap, false);
                const QImage on = Drawn(text, font, size, c.italic, c.gap, true);
                // The letter as the platform draws it: what the text up to the
                // gap has and the text without the letter lacks, the caret
                // hidden in both.
                const QString upTo = text.left(c.gap);
                const QString rest = QString::fromUtf8(c.withoutLetter);
                const std::vector<QPoint> letter =
                    Differences(Drawn(upTo, font, size, c.italic, c.gap, false),
                                Drawn(rest, font, size, c.italic, static_cast<int32_t>(rest.size()), false));
                const std::vector<QPoint> caret = Differences(off, on);
                ASSERT_FALSE(letter.empty());
                ASSERT_FALSE(caret.empty()) << "the caret is drawn";
                int letterRight = 0;
                for (const QPoint& point : letter) {
                    letterRight = std::max(letterRight, point.x());
                    EXPECT_EQ(on.pixel(point), off.pixel(point))
                        << "the caret covers the letter at " << point.x() << "," << point.y();
                }
                const int column = caret.front().x();
                for (const QPoint& point : caret)
                    EXPECT_EQ(point.x(), column) << "the caret is one column";
                EXPECT_GT(column, letterRight);
                EXPECT_LE(column, letterRight + 3) << "the caret stands beside the letter";
            }
}

} // namespace
