// Hebrew and Arabic among Latin text, in the platform's fonts: the caret, a
// click and the selection's highlight stand where the platform's text layout
// draws each letter (a stretch that runs right to left is drawn reordered),
// and Copy takes the letters the highlight covers.

#include "GuardTestSupport.h"
#include "KeyTestSupport.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/graphics/FTQtTextMeasurer.h"

#include <QApplication>
#include <QClipboard>
#include <QTextBoundaryFinder>
#include <QTextLayout>

namespace {

using namespace controltest;

class FormattedTextWidgetRightToLeftTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        previous = FTUtilities::setMeasurer(std::make_shared<FTQtTextMeasurer>());
        control = Open(500, 200);
        // Presses count as a series only where a test makes one.
        control->setTickClock([this] { return ticks; });
        control->setPageViewMode();
        control->setMargins(0.25, 0.25, 0.25, 0.25);
    }
    void TearDown() override
    {
        control.reset();
        FTUtilities::setMeasurer(previous);
    }

    // Where the platform's layout puts the caret before each character of
    // the text, set left to right as the control draws it.
    static std::vector<double> LayoutCarets(const QString& text)
    {
        QTextLayout layout(text, FTQtTextMeasurer::makeFont(FTFont{QString(), 12, false, false}));
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(10000);
        layout.endLayout();
        std::vector<double> carets;
        for (int k = 0; k <= text.size(); ++k)
            carets.push_back(line.cursorToX(k));
        return carets;
    }
    // The offsets between two letters that both run right to left.
    static std::vector<int> TurnedGaps(const QString& text)
    {
        std::vector<int> gaps;
        const auto turned = [&](int k) {
            const QChar::Direction d = text.at(k).direction();
            return d == QChar::DirR || d == QChar::DirAL;
        };
        for (int k = 1; k < text.size(); ++k)
            if (turned(k - 1) && turned(k)) gaps.push_back(k);
        return gaps;
    }

    std::shared_ptr<const FTTextMeasurer> previous;
    std::unique_ptr<TestControl> control;
    int32_t ticks = 0;
};

const struct
{
    const char* name;
    const char* text;
} kTexts[] = {
    {"Hebrew", "ab \u05e9\u05dc\u05d5\u05dd cd"},
    {"Arabic", "ab \u0645\u0631\u062d\u0628\u0627 cd"},
    {"Hebrew first", "\u05e9\u05dc\u05d5\u05dd ab"},
};

TEST_F(FormattedTextWidgetRightToLeftTest, CaretsAndClicksStandBetweenTheLettersAsDrawn)
{
    for (const auto& c : kTexts) {
        const QString text = QString::fromUtf8(c.text);
        Load(*control, text);
        control->update(true, true, 0);
        const std::vector<double> carets = LayoutCarets(text);
        // The line's left end: where the caret of its first Latin letter stands.
        const int origin = text.at(0).direction() == QChar::DirL
                               ? At(*control, 0, 0).x()
                               : At(*control, 0, text.size()).x() - static_cast<int>(carets.back());
        for (const int k : TurnedGaps(text)) {
            const QPoint point = At(*control, 0, k);
            EXPECT_NEAR(point.x() - origin, carets[static_cast<size_t>(k)], 1.0)
                << c.name << " caret at " << k;
            QTest::mouseClick(control.get(), Qt::LeftButton, {}, point);
            EXPECT_EQ(control->getDoc()->getInsertionOffset()->offset, k) << c.name << " click at " << k;
        }
    }
}

TEST_F(FormattedTextWidgetRightToLeftTest, TheHighlightCoversTheDraggedLettersAndCopyTakesThem)
{
    // Two letters inside the Hebrew word, dragged over from the caret place
    // before the first to the one after the second (leftwards on screen).
    const QString text = QString::fromUtf8("ab \u05e9\u05dc\u05d5\u05dd cd");
    Load(*control, text);
    control->update(true, true, 0);
    const QPoint from = At(*control, 0, 4);
    const QPoint to = At(*control, 0, 6);
    ASSERT_GT(from.x(), to.x()) << "the word runs right to left";
    QTest::mousePress(control.get(), Qt::LeftButton, {}, from);
    QTest::mouseMove(control.get(), to);
    QTest::mouseRelease(control.get(), Qt::LeftButton, {}, to);
    EXPECT_EQ(State(*control), QString::fromUtf8("ab \u05e9[\u05dc\u05d5]\u05dd cd"));

    control->update(true, true, 0);
    const QImage shot = control->grab().toImage();
    // The row just inside the line's top, above the letters.
    const QRect caret = control->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int row = caret.top() + 1;
    int left = shot.width();
    int right = -1;
    for (int x = 0; x < shot.width(); ++x) {
        if (kittest::RgbAt(shot, x, row) != 0xDADADA) continue;
        left = std::min(left, x);
        right = std::max(right, x);
    }
    EXPECT_NEAR(left, to.x(), 1) << "the highlight begins at the second letter's left";
    EXPECT_NEAR(right, from.x(), 1) << "and ends at the first one's right";

    control->editCopyAction();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("\u05dc\u05d5"));
}

TEST_F(FormattedTextWidgetRightToLeftTest, AClickOnACaretLandsWhereThatCaretStands)
{
    // Lines that begin running right to left, clusters whose letters run
    // both ways (a mark of another direction after an Arabic letter), a line
    // that begins with a mark of no width after a soft break (a word too long
    // for what is left after the tab wraps, and the mark's own place is the
    // line before's end), and a tab that reaches past the text's right edge
    // (tab stops every half inch; the text ends a quarter inch past the
    // fifteenth), where the caret after it stops; a line that begins with a
    // joiner and Hebrew, whose last caret stands at the line's start.
    const QString wrapped =
        QStringLiteral("ab ").repeated(16) + QStringLiteral("\t\u0301") + QString(50, QChar(0xE9));
    const QString tabbed = QStringLiteral("\t").repeated(15);
    constexpr double kMargin = 0.25;
    constexpr double kShortLine = 0.5;
    const struct
    {
        const char* name;
        QString text;
        double rightMargin = kMargin;
    } cases[] = {
        {"Hebrew alone", QString::fromUtf8("\u05e9\u05dc")},
        {"Arabic with a skin tone", QString::fromUtf8("\u0628\U0001F3FDe\u0301")},
        {"Arabic word with a skin tone", QString::fromUtf8("\u0645\u0631\u062d\u0628\u0627\U0001F3FDe")},
        {"joiner after Latin", QString::fromUtf8("\u0301ea\u200d\u0628")},
        {"Hebrew after a joiner beginning a line",
         QStringLiteral("ab ").repeated(32) +
             QString::fromUtf8("\u0639\u0631\u0628\u064a \u200d\u05e9\u05dc\u05d5\u05dd ferry")},
        {"mark after a tab beginning a line", wrapped + QStringLiteral(" and")},
        {"mark after a tab beginning a line, Hebrew after it", wrapped + QString::fromUtf8(" \u05e9\u05dc")},
        {"tab past the right edge", tabbed + QStringLiteral("ab\tcd"), kShortLine},
        {"tab past the right edge after Hebrew", tabbed + QString::fromUtf8("\u05e9\u05dc\tcd"), kShortLine},
    };
    for (const auto& c : cases) {
        const QString& text = c.text;
        control->setMargins(kMargin, c.rightMargin, kMargin, kMargin);
        Load(*control, text);
        control->update(true, true, 0);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        for (qsizetype k = 0; k >= 0; k = finder.toNextBoundary()) {
            const QPoint point = At(*control, 0, static_cast<int32_t>(k));
            QTest::mouseClick(control.get(), Qt::LeftButton, {}, point);
            const int32_t landed = control->getDoc()->getInsertionOffset()->offset;
            const QPoint shown = At(*control, 0, std::min(landed, static_cast<int32_t>(text.size())));
            EXPECT_TRUE(std::abs(shown.x() - point.x()) <= 1 && shown.y() == point.y())
                << c.name << ": a click at the caret of " << k << " landed at " << landed;
        }
    }
}

TEST_F(FormattedTextWidgetRightToLeftTest, PressesTakeTheCaretOfTheStretchUnderThePointerInEveryView)
{
    // Where a stretch that runs right to left meets one that runs left to
    // right, two carets stand at one place: the logical start of the turned
    // word (after the blank before it) and its end. A press there takes the
    // one that the letter under the pointer leaves; a drag selects the logical
    // range between the carets under its two ends, as they stand.
    enum Gesture { Drag, DoubleClick };
    struct Place
    {
        int32_t offset; // the caret place of the offset
        int dx;         // pixels to the right of it
    };
    const struct
    {
        const char* name;
        const char* text;
        Gesture gesture;
        Place from, to;
        const char* state;
    } cases[] = {
        {"an Arabic word dragged from its middle to its left edge",
         "x \u0627\u0644\u0639\u0631\u0628\u064a\u0629 x",
         Drag,
         {5, 0},
         {9, 2},
         "x \u0627\u0644\u0639[\u0631\u0628\u064a\u0629] x"},
        {"the same, from its edge to its middle",
         "x \u0627\u0644\u0639\u0631\u0628\u064a\u0629 x",
         Drag,
         {9, 2},
         {5, 0},
         "x \u0627\u0644\u0639[\u0631\u0628\u064a\u0629] x"},
        {"from its left edge to the blank before it",
         "x \u0627\u0644\u0639\u0631\u0628\u064a\u0629 x",
         Drag,
         {9, 2},
         {1, 0},
         "x[ \u0627\u0644\u0639\u0631\u0628\u064a\u0629] x"},
        {"a Hebrew word dragged from its middle to its left edge",
         "x \u05e9\u05dc\u05d5\u05dd x",
         Drag,
         {4, 0},
         {6, 2},
         "x \u05e9\u05dc[\u05d5\u05dd] x"},
        {"the same, from its edge to its middle",
         "x \u05e9\u05dc\u05d5\u05dd x",
         Drag,
         {6, 2},
         {4, 0},
         "x \u05e9\u05dc[\u05d5\u05dd] x"},
        {"a double click on an Arabic word right after a Hebrew word",
         "ab \u05e9\u05dc\u05d5\u05dd \u0639\u0631\u0628\u064a cd",
         DoubleClick,
         {12, 2},
         {12, 2},
         "ab \u05e9\u05dc\u05d5\u05dd [\u0639\u0631\u0628\u064a] cd"},
        {"a double click on that Hebrew word",
         "ab \u05e9\u05dc\u05d5\u05dd \u0639\u0631\u0628\u064a cd",
         DoubleClick,
         {5, 0},
         {5, 0},
         "ab [\u05e9\u05dc\u05d5\u05dd] \u0639\u0631\u0628\u064a cd"},
        // The joiner is set in the letter's cluster: the letter decides (a
        // narrow one: a pixel in, nearer its left than its right).
        {"a press into a letter after a joiner", "\u200d\u0627", Drag, {2, 1}, {2, 1}, "\u200d\u0627|"},
        // No caret stands right of the letter that ends the line on screen.
        {"a press two pixels into the letter that ends the line on screen",
         "x \u05e9\u05dc",
         Drag,
         {3, 2},
         {3, 2},
         "x \u05e9|\u05dc"},
        // The mark's caret hangs left of the line's start.
        {"a press right after an Arabic letter with a mark, before a marker",
         "\u0627\u064e\u00a4",
         Drag,
         {2, 0},
         {2, 0},
         "\u0627\u064e|\u00a4"},
        {"a drag from the marker's box across the letter selects nothing",
         "\u0627\u064e\u00a4",
         Drag,
         {0, 10},
         {2, -3},
         "|\u0627\u064e\u00a4"},
    };
    for (const EditingView& view : kPointingViews) {
        view.set(*control);
        for (const auto& c : cases) {
            const QString text = QString::fromUtf8(c.text);
            if (text.contains(QChar(0xA4)))
                LoadWithMarker(*control, text);
            else
                Load(*control, text);
            control->update(true, true, 0);
            const auto point = [&](Place place) {
                return At(*control, 0, place.offset) + QPoint(place.dx, 0);
            };
            const QPoint from = point(c.from);
            const QPoint to = point(c.to);
            ticks += 1000;
            QTest::mousePress(control.get(), Qt::LeftButton, {}, from);
            if (c.gesture == DoubleClick) {
                QTest::mouseRelease(control.get(), Qt::LeftButton, {}, from);
                QTest::mousePress(control.get(), Qt::LeftButton, {}, from);
            } else {
                QTest::mouseMove(control.get(), to);
            }
            QTest::mouseRelease(control.get(), Qt::LeftButton, {}, to);
            EXPECT_EQ(State(*control), QString::fromUtf8(c.state)) << view.name << ": " << c.name;
        }
    }
}

} // namespace
