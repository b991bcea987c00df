// Hebrew and Arabic among Latin text, in the platform's fonts: the caret, a
// click and the selection's highlight stand where the platform's text layout
// draws each letter (a stretch that runs right to left is drawn reordered),
// and Copy takes the letters the highlight covers.
//
// A press at every pixel column of seeded random lines of mixed direction
// leaves the caret drawn nearest to it: QM_TURNED_SEEDS runs more lines than
// the default 24 and QM_TURNED_FIRST_SEED starts elsewhere (a longer run, on
// lines CI does not use: QM_TURNED_FIRST_SEED=100001 QM_TURNED_SEEDS=3000).

#include "common/LaidOutText.h"
#include "GuardTestSupport.h"
#include "KeyTestSupport.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/graphics/FTQtTextMeasurer.h"
#include "textkit/lines/FTInsertionOffset.h"

#include <algorithm>
#include <limits>
#include <QApplication>
#include <QClipboard>
#include <QGlyphRun>
#include <QPainter>
#include <QRandomGenerator>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <set>

namespace {

using namespace controltest;

// Carets stand at whole pixels, and a mark may hang past its letter: a
// caret and a letter's edge may stand this far apart.
constexpr double kSlack = 2.0;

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

    // The text set on one line left to right, as the control draws it.
    static QTextLine OneLine(QTextLayout& layout)
    {
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(10000);
        layout.endLayout();
        return line;
    }
    // Where the platform's layout puts the caret before each character of
    // the text.
    static std::vector<double> LayoutCarets(const QString& text)
    {
        QTextLayout layout(text, FTQtTextMeasurer::makeFont(FTFont{QString(), 12, false, false}));
        const QTextLine line = OneLine(layout);
        std::vector<double> carets;
        for (int k = 0; k <= text.size(); ++k)
            carets.push_back(line.cursorToX(k));
        return carets;
    }
    // Where the platform's layout draws each UTF-16 unit of the text: the
    // left and right of its glyphs, and their direction.
    struct Letter
    {
        double left = 0.0;
        double right = 0.0;
        bool rightToLeft = false;
    };
    static std::vector<Letter> LayoutLetters(const QString& text)
    {
        QTextLayout layout(text, FTQtTextMeasurer::makeFont(FTFont{QString(), 12, false, false}));
        const QTextLine line = OneLine(layout);
        std::vector<Letter> letters;
        for (int k = 0; k < text.size(); ++k) {
            Letter letter{std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
            for (const QGlyphRun& run : line.glyphRuns(k, 1)) {
                const QList<QPointF> positions = run.positions();
                const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
                letter.rightToLeft = run.isRightToLeft();
                for (qsizetype g = 0; g < positions.size() && g < advances.size(); ++g) {
                    letter.left = std::min(letter.left, positions[g].x());
                    letter.right = std::max(letter.right, positions[g].x() + advances[g].x());
                }
            }
            letters.push_back(letter);
        }
        return letters;
    }
    // The letters (grapheme clusters) of the first line as the platform sets
    // them, in their order on screen: the text before a marker set on its
    // own, the marker, the text after it; each with where it is set in its
    // piece, its direction and the offset after it.
    struct Shown
    {
        Letter letter;
        int32_t end = 0;
        bool marker = false;
    };
    static std::vector<Shown> LettersOnScreen(const QString& text)
    {
        std::vector<Shown> shown;
        const auto set = [&shown](const QString& piece, int32_t start) {
            const std::vector<Letter> units = LayoutLetters(piece);
            std::vector<Shown> letters;
            QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, piece);
            for (qsizetype from = 0, to = finder.toNextBoundary(); to > 0;
                 from = to, to = finder.toNextBoundary()) {
                Shown letter{{std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
                              units.at(static_cast<size_t>(from)).rightToLeft},
                             start + static_cast<int32_t>(to)};
                for (qsizetype unit = from; unit < to; ++unit) {
                    letter.letter.left =
                        std::min(letter.letter.left, units.at(static_cast<size_t>(unit)).left);
                    letter.letter.right =
                        std::max(letter.letter.right, units.at(static_cast<size_t>(unit)).right);
                }
                letters.push_back(letter);
            }
            std::sort(letters.begin(), letters.end(),
                      [](const Shown& a, const Shown& b) { return a.letter.left < b.letter.left; });
            shown.insert(shown.end(), letters.begin(), letters.end());
        };
        const qsizetype marker = text.indexOf(QChar(0xA4));
        set(marker < 0 ? text : text.left(marker), 0);
        if (marker < 0) return shown;
        shown.push_back({{}, static_cast<int32_t>(marker) + 1, true});
        set(text.mid(marker + 1), static_cast<int32_t>(marker) + 1);
        return shown;
    }
    // The control's x where a stretch that runs right to left ends on the
    // right: from the caret behind the letter of text after it, its width
    // before; at the line's end, from the caret behind its last letter, its
    // width after (where a caret stands in both, so no drift of the line's
    // setting enters).
    std::vector<double> RightEndsOfTurns(const QString& text) const
    {
        const std::vector<Shown> letters = LettersOnScreen(text);
        const auto width = [](const Shown& shown) { return shown.letter.right - shown.letter.left; };
        const auto behind = [this](const Shown& shown) { return At(*control, 0, shown.end).x(); };
        std::vector<double> ends;
        for (size_t k = 0; k < letters.size(); ++k) {
            const Shown& letter = letters[k];
            if (letter.marker || !letter.letter.rightToLeft) continue;
            const Shown* next = k + 1 < letters.size() ? &letters[k + 1] : nullptr;
            if (next && next->letter.rightToLeft && !next->marker) continue;
            ends.push_back(next && !next->marker ? behind(*next) - width(*next)
                                                 : behind(letter) + width(letter));
        }
        return ends;
    }
    // Every caret the control draws on the paragraph's first line: each
    // whole-character offset with either bias (where the text turns
    // direction, the two stand at the two ends of the turned stretch), as the
    // input method is told.
    std::vector<int> CaretsOn(int32_t paragraph = 0) const
    {
        FTDocument& document = *control->getDoc();
        const FTInsertionOffsetPtr caret = document.getInsertionOffset();
        const QString text = document.getParagraph(paragraph)->getText(true);
        const int row = At(*control, paragraph, 0).y();
        std::vector<int> carets;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        for (qsizetype k = 0; k >= 0; k = finder.toNextBoundary()) {
            for (const bool bias : {false, true}) {
                const FTInsertionOffset place(control->getDoc(), paragraph, static_cast<int32_t>(k), bias);
                document.setInsertionPoint(&place, true);
                const QRect drawn = control->inputMethodQuery(Qt::ImCursorRectangle).toRect();
                if (drawn.y() + drawn.height() / 2 == row) carets.push_back(drawn.x());
            }
        }
        document.setInsertionPoint(caret.get(), true);
        return carets;
    }
    // How far the caret drawn where it stands now is from x, and how far the
    // nearest of the carets is.
    std::pair<int, int> CaretAndNearest(const std::vector<int>& carets, int x) const
    {
        int nearest = std::numeric_limits<int>::max();
        for (const int caret : carets)
            nearest = std::min(nearest, std::abs(caret - x));
        return {std::abs(control->inputMethodQuery(Qt::ImCursorRectangle).toRect().x() - x), nearest};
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

// A line of mixed words from the seed: Hebrew with niqqud, Arabic with
// harakat, Latin digits and Arabic-Indic ones after an Arabic word, Latin and
// German words, a comma or a full stop, now and then a marker ("\u00a4"),
// mostly with blanks between.
QString MixedLine(quint32 seed)
{
    static const char* const kWords[] = {
        "\u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd",
        "\u05e2\u05d5\u05b9\u05dc\u05b8\u05dd",
        "\u05e1\u05b5\u05e4\u05b6\u05e8",
        "\u05de\u05b7\u05d9\u05b4\u05dd",
        "\u0645\u064e\u0631\u0652\u062d\u064e\u0628\u064b\u0627",
        "\u0643\u0650\u062a\u064e\u0627\u0628\u064c",
        "\u0627\u0644\u0639\u064e\u0631\u064e\u0628\u0650\u064a\u0651\u064e\u0629",
        "\u0633\u064e\u0644\u064e\u0627\u0645",
        "123",
        "2024",
        "\u0643\u0650\u062a\u064e\u0627\u0628\u064c \u0664\u0665\u0666",
        "3.5",
        "ferry",
        "Stra\u00dfe",
        "and",
        "\u00fcber",
        "x",
        ".",
        ",",
    };
    QRandomGenerator random(seed);
    const int count = 2 + random.bounded(6);
    const int marker = random.bounded(3) == 0 ? random.bounded(count) : -1;
    QString line;
    for (int k = 0; k < count; ++k) {
        if (k > 0 && random.bounded(5) != 0) line += QLatin1Char(' ');
        line += k == marker
                    ? QStringLiteral("\u00a4")
                    : QString::fromUtf8(kWords[random.bounded(static_cast<quint32>(std::size(kWords)))]);
    }
    return line;
}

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
    // right, an offset has a caret at either end of the turned stretch (where
    // the character before it ends, and where the one after it begins), and
    // two carets stand at each end: the logical start of the turned word
    // (after the blank before it) and its end. A press takes the caret that
    // stands nearest, of two at one place the one at the side of the letter
    // under the pointer, past the line's end the line's end (its caret drawn
    // at that end); a drag on one line selects the letters drawn between the
    // carets under its two ends.
    enum Gesture { Drag, DoubleClick };
    enum Of { Caret, LeftOf, RightOf, PastEnd };
    struct Place
    {
        int32_t offset; // the caret place of the offset, or the letter at it
        int dx;         // pixels to the right of it
        Of of = Caret;  // or that letter's left or right edge as drawn, or the line's right end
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
        {"from its left edge to the blank before it: the blank alone",
         "x \u0627\u0644\u0639\u0631\u0628\u064a\u0629 x",
         Drag,
         {9, 2},
         {1, 0},
         "x[ ]\u0627\u0644\u0639\u0631\u0628\u064a\u0629 x"},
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
        // Two pixels in from its left: the caret there, not the one at its
        // right, where the turned stretch begins.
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
        // The marker under the pointer: the caret before it, where the
        // letter's own caret stands too.
        {"a drag from the marker's box across the letter selects nothing",
         "\u0627\u064e\u00a4",
         Drag,
         {0, 10},
         {2, -3},
         "\u0627\u064e|\u00a4"},
        // The turned stretch's outer ends, two pixels into a letter (a pixel
        // into an alef, narrower than four).
        {"a press two pixels into the right edge of a Hebrew word before an Arabic one",
         "x \u05e9\u05dc\u05d5\u05dd \u0627\u0644\u0639\u0631\u0628\u064a\u0629 x",
         Drag,
         {2, -2, RightOf},
         {2, -2, RightOf},
         "x |\u05e9\u05dc\u05d5\u05dd \u0627\u0644\u0639\u0631\u0628\u064a\u0629 x"},
        {"a press into the blank after that word",
         "x \u05e9\u05dc\u05d5\u05dd \u0627\u0644\u0639\u0631\u0628\u064a\u0629 x",
         Drag,
         {14, 1, LeftOf},
         {14, 1, LeftOf},
         "x \u05e9\u05dc\u05d5\u05dd \u0627\u0644\u0639\u0631\u0628\u064a\u0629| x"},
        {"that word dragged over from its right edge to its left",
         "x \u05e9\u05dc\u05d5\u05dd \u0627\u0644\u0639\u0631\u0628\u064a\u0629 x",
         Drag,
         {2, -2, RightOf},
         {5, 2, LeftOf},
         "x [\u05e9\u05dc\u05d5\u05dd] \u0627\u0644\u0639\u0631\u0628\u064a\u0629 x"},
        {"the Arabic word of a sentence dragged over from its right edge to its left",
         "Hebrew \u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd and Arabic "
         "\u0627\u0644\u0639\u0631\u0628\u064a\u0629 "
         "\u0627\u0644\u062c\u0645\u064a\u0644\u0629 here.",
         Drag,
         {28, -1, RightOf},
         {34, 2, LeftOf},
         "Hebrew \u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd and Arabic "
         "[\u0627\u0644\u0639\u0631\u0628\u064a\u0629] "
         "\u0627\u0644\u062c\u0645\u064a\u0644\u0629 here."},
        {"its first Hebrew word",
         "Hebrew \u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd and Arabic "
         "\u0627\u0644\u0639\u0631\u0628\u064a\u0629 "
         "\u0627\u0644\u062c\u0645\u064a\u0644\u0629 here.",
         Drag,
         {7, -2, RightOf},
         {10, 2, LeftOf},
         "Hebrew [\u05e9\u05dc\u05d5\u05dd] \u05e2\u05d5\u05dc\u05dd and Arabic "
         "\u0627\u0644\u0639\u0631\u0628\u064a\u0629 "
         "\u0627\u0644\u062c\u0645\u064a\u0644\u0629 here."},
        {"a word inside a line from two pixels inside its left edge to two inside its right",
         "ab \u05e9\u05dc\u05d5\u05dd cd",
         Drag,
         {6, 2, LeftOf},
         {3, -2, RightOf},
         "ab [\u05e9\u05dc\u05d5\u05dd] cd"},
        {"the same to four pixels past its right edge",
         "ab \u05e9\u05dc\u05d5\u05dd cd",
         Drag,
         {6, 2, LeftOf},
         {3, 4, RightOf},
         "ab [\u05e9\u05dc\u05d5\u05dd ]cd"},
        // At a line's end after a turned word.
        {"an Arabic word ending the line dragged over to past the line's end",
         "ab \u0645\u0631\u062d\u0628\u0627",
         Drag,
         {7, 1, LeftOf},
         {0, 10, PastEnd},
         "ab [\u0645\u0631\u062d\u0628\u0627]"},
        {"from its middle to past the line's end",
         "ab \u0645\u0631\u062d\u0628\u0627",
         Drag,
         {6, 0},
         {0, 10, PastEnd},
         "ab [\u0645\u0631\u062d]\u0628\u0627"},
        // Where a letter typed then is drawn at the click: the line's end,
        // its caret drawn at the line's right end.
        {"a click past the line's end: the line's end",
         "ab \u0645\u0631\u062d\u0628\u0627",
         Drag,
         {0, 10, PastEnd},
         {0, 10, PastEnd},
         "ab \u0645\u0631\u062d\u0628\u0627|"},
        {"a Hebrew word ending a German line dragged over to past its end",
         "Die F\u00e4hre \u05e9\u05dc\u05d5\u05dd",
         Drag,
         {13, 2, LeftOf},
         {0, 10, PastEnd},
         "Die F\u00e4hre [\u05e9\u05dc\u05d5\u05dd]"},
        {"from its middle to past its end",
         "Die F\u00e4hre \u05e9\u05dc\u05d5\u05dd",
         Drag,
         {13, 0},
         {0, 10, PastEnd},
         "Die F\u00e4hre [\u05e9\u05dc\u05d5]\u05dd"},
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
            // Letters are placed from the line's left end, where a text
            // beginning left to right has its first caret.
            const QPoint start = At(*control, 0, 0);
            const std::vector<Letter> letters = LayoutLetters(text);
            const auto point = [&](Place place) {
                if (place.of == Caret) return At(*control, 0, place.offset) + QPoint(place.dx, 0);
                EXPECT_EQ(text.at(0).direction(), QChar::DirL) << c.name;
                double x = 0.0;
                if (place.of == PastEnd) {
                    for (const Letter& letter : letters)
                        x = std::max(x, letter.right);
                } else {
                    const Letter& letter = letters.at(static_cast<size_t>(place.offset));
                    x = place.of == LeftOf ? letter.left : letter.right;
                }
                return QPoint(start.x() + static_cast<int>(std::lround(x)) + place.dx, start.y());
            };
            const QPoint from = point(c.from);
            const QPoint to = point(c.to);
            ticks += 1000;
            QTest::mousePress(control.get(), Qt::LeftButton, {}, from);
            if (c.gesture == DoubleClick) {
                QTest::mouseRelease(control.get(), Qt::LeftButton, {}, from);
                QTest::mousePress(control.get(), Qt::LeftButton, {}, from);
            } else if (to != from) {
                QTest::mouseMove(control.get(), to);
            }
            QTest::mouseRelease(control.get(), Qt::LeftButton, {}, to);
            EXPECT_EQ(State(*control), QString::fromUtf8(c.state)) << view.name << ": " << c.name;
            if (c.gesture == DoubleClick || from != to) continue;
            // A click leaves the caret drawn nearest to it.
            const auto [caret, nearest] = CaretAndNearest(CaretsOn(), from.x());
            EXPECT_LE(caret, nearest + 1) << view.name << ": " << c.name;
        }
    }
}

TEST_F(FormattedTextWidgetRightToLeftTest, APressAtEveryColumnLeavesTheCaretDrawnNearestIt)
{
    // Where the text turns direction the carets of a line are not in the
    // order of their offsets, and an offset has one at either end of a
    // turned stretch: a caret stands at the right end of every stretch that
    // runs right to left as well as at its left, and wherever the press, the
    // caret it leaves is the one drawn nearest to it (a pixel's slack for
    // carets drawn at whole pixels): left of the line the one drawn at its
    // left, past its visual end the one drawn there.
    bool ok = false;
    const int seeds = qEnvironmentVariableIntValue("QM_TURNED_SEEDS", &ok);
    const int first = std::max(qEnvironmentVariableIntValue("QM_TURNED_FIRST_SEED"), 1);
    int failures = 0;
    for (int seed = first; seed < first + (ok && seeds > 0 ? seeds : 24) && failures < 3; ++seed) {
        const QString text = MixedLine(static_cast<quint32>(seed));
        for (const EditingView& view : kPointingViews) {
            view.set(*control);
            if (text.contains(QChar(0xA4)))
                LoadWithMarker(*control, text);
            else
                Load(*control, text);
            control->update(true, true, 0);
            const std::vector<int> carets = CaretsOn();
            ASSERT_FALSE(carets.empty());
            const auto [left, right] = std::minmax_element(carets.begin(), carets.end());
            QString failure;
            for (const double turn : RightEndsOfTurns(text)) {
                const auto nearest = std::min_element(carets.begin(), carets.end(), [turn](int a, int b) {
                    return std::abs(a - turn) < std::abs(b - turn);
                });
                if (std::abs(*nearest - turn) > kSlack)
                    failure =
                        QStringLiteral("no caret stands at the right end of a stretch that runs right to "
                                       "left, %1 px into the line (the nearest %2 px away)")
                            .arg(turn - *left)
                            .arg(*nearest - turn);
            }
            const int row = At(*control, 0, 0).y();
            for (int x = *left - 4; x <= *right + 6 && failure.isEmpty(); ++x) {
                ticks += 1000;
                QTest::mouseClick(control.get(), Qt::LeftButton, {}, QPoint(x, row));
                const auto [caret, nearest] = CaretAndNearest(carets, x);
                if (caret <= nearest + 1) continue;
                failure = QStringLiteral("a press %1 px into the line left the caret at %2 %3 px from it, "
                                         "where one stands %4 px from it")
                              .arg(x - *left)
                              .arg(control->getDoc()->getInsertionOffset()->offset)
                              .arg(caret)
                              .arg(nearest);
            }
            if (failure.isEmpty()) continue;
            ++failures;
            ADD_FAILURE() << "seed " << seed << ", " << view.name << " view, '" << text.toStdString()
                          << "': " << failure.toStdString();
            break;
        }
    }
}

TEST_F(FormattedTextWidgetRightToLeftTest, DownTakesTheCaretDrawnNearestItsColumn)
{
    // From every caret of a line of Latin letters, Down onto a line with a
    // Hebrew word among Latin ones leaves the caret drawn nearest the column
    // it came from, at either end of the word too.
    const QString text = QStringLiteral("abcdefghijklmnopqrstuvwxyz\nab ") +
                         QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd") + QStringLiteral(" cd");
    for (const EditingView& view : kPointingViews) {
        view.set(*control);
        Load(*control, text);
        control->update(true, true, 0);
        const std::vector<int> below = CaretsOn(1);
        for (int32_t offset = 0; offset <= 26; ++offset) {
            ticks += 1000;
            const QPoint from = At(*control, 0, offset);
            QTest::mouseClick(control.get(), Qt::LeftButton, {}, from);
            QTest::keyClick(control.get(), Qt::Key_Down);
            ASSERT_EQ(control->getDoc()->getInsertionOffset()->paragraph, 1);
            const auto [caret, nearest] = CaretAndNearest(below, from.x());
            EXPECT_LE(caret, nearest + 1) << view.name << ": Down from " << offset;
        }
    }
}

// ---- Mixed lines, letter by letter ----------------------------------------------------

// A letter of a line as the platform lays the line out in the same font.
using qmtest::LaidLetter;
using qmtest::LaidOutLetters;

QFont TextFont(double scale)
{
    return FTQtTextMeasurer::makeFont(
        FTFont{QString(), static_cast<int>(std::lround(12 * scale)), false, false});
}

// The columns that hold ink darker than half grey in the rows.
std::set<int> InkColumns(const QImage& image, int top, int bottom)
{
    std::set<int> columns;
    for (int y = std::max(top, 0); y <= std::min(bottom, image.height() - 1); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) columns.insert(x);
    return columns;
}

// The ink of the text as its layout draws it from x 0.
std::set<int> LaidOutInk(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    const QTextLine line = qmtest::SetOnOneLine(layout);
    QImage picture(static_cast<int>(line.naturalTextWidth()) + 40, static_cast<int>(line.height()) + 20,
                   QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setPen(Qt::black);
        layout.draw(&painter, QPointF(20, 10));
    }
    std::set<int> columns;
    for (const int x : InkColumns(picture, 0, picture.height() - 1))
        columns.insert(x - 20);
    return columns;
}

// A word: letters and digits, and any character beyond ASCII; blanks and
// ASCII punctuation part words.
bool PartsWords(const QString& text, const LaidLetter& letter)
{
    const QChar c = text.at(letter.first);
    return c.unicode() < 128 && !c.isLetterOrNumber();
}

// Every view the control offers, one of them zoomed, with the scale it
// sets text at.
struct MixedView
{
    const char* name;
    std::function<void(TestControl&)> set;
    double scale;
};

const MixedView kMixedViews[] = {
    {"edit", [](TestControl& c) { c.setEditViewMode(0.01); }, 1.0},
    {"page",
     [](TestControl& c) {
         c.setPageViewMode();
         c.setScale(1.0, true);
         c.setMargins(0.25, 0.25, 0.25, 0.25);
     },
     1.0},
    {"wrap-off",
     [](TestControl& c) {
         c.setNormalViewMode();
         c.setScale(1.0, true);
         c.setMargins(0.25, 0.25, 0.25, 0.25);
     },
     1.0},
    {"single", [](TestControl& c) { c.setSingleViewMode(0.25); }, 1.0},
    {"page at 200 %",
     [](TestControl& c) {
         c.setPageViewMode();
         c.setMargins(0.25, 0.25, 0.25, 0.25);
         c.setScale(2.0, true);
     },
     2.0},
};

TEST_F(FormattedTextWidgetRightToLeftTest,
       EveryLetterOfAMixedLineHasItsCaretsPressesWordAndHighlightWhereDrawn)
{
    // Each line between two rows of narrow Latin letters, in every view the
    // control offers, against the platform's layout of the line in the same
    // font: the line is drawn as laid out; each letter has a caret of the
    // offset before it at its front and of the offset after it at its back;
    // a press two pixels inside either side of a letter leaves the caret
    // drawn at that side; a double click on a letter selects its word; a
    // word's highlight covers its letters and nothing else; Down and Up from
    // every caret of the rows above and below onto the line leave the caret
    // at the letter's edge nearest the column.
    const char* const lines[] = {
        "ab \u05e9\u05dc\u05d5\u05dd 2024 cd",
        "\u0646\u0635 \u0639\u0631\u0628\u064a 12\u00e9t\u00e9 ferry",
        "x \u0661\u0662 \u0663\u0664 y",
        "\u05d9\u05e8\u05d5\u05e9\u05dc\u05d9\u05dd ( 3.5 \u00fcber ) ok",
        "caf\u00e9 \u05e2\u05d5\u05dc\u05dd \u05e9\u05dc\u05d5\u05dd 3.5",
        "2024 \u0627\u0644\u0639\u0631\u0628\u064a\u0629 2024",
        "ab \u0633\u0644\u0627\u0645 cd",
        "\u05e9\u05b8\u05c1\u05dc\u05d5\u05b9\u05dd \u05e2\u05d5\u05b9\u05dc\u05b8\u05dd ab",
        "\u0645\u064e\u0631\u0652\u062d\u064e\u0628\u064b\u0627 x \u0643\u0650\u062a\u064e\u0627\u0628\u064c "
        "\u0664\u0665\u0666 z",
        "Die F\u00e4hre \u05e9\u05dc\u05d5\u05dd",
        "ab \u0645\u0631\u062d\u0628\u0627",
        // A mark set on a blank, its glyph before the blank's.
        "\u05e9 \u0308 x",
        // A joiner after a Hebrew letter, before Latin ones: its glyph moves
        // the pen by nothing.
        "ab \u05e9\u200dcd ef",
    };
    constexpr int kInside = 2;
    constexpr int kNarrowest = 2 * kInside + 2;
    constexpr double kPlaced = 1.5;
    const auto caretX = [this] { return control->inputMethodQuery(Qt::ImCursorRectangle).toRect().x(); };
    const auto caretsOf = [&](int32_t offset) {
        std::vector<int> xs;
        for (const bool bias : {false, true}) {
            const FTInsertionOffset place(control->getDoc(), 1, offset, bias);
            control->getDoc()->setInsertionPoint(&place, true);
            xs.push_back(caretX());
        }
        return xs;
    };
    const auto near = [](const std::vector<int>& xs, double x) {
        return std::any_of(xs.begin(), xs.end(), [x](int at) { return std::abs(at - x) <= kPlaced; });
    };
    for (const MixedView& view : kMixedViews) {
        view.set(*control);
        const QFont font = TextFont(view.scale);
        const int i = static_cast<int>(std::ceil(LaidOutLetters(QStringLiteral("i"), font).front().right));
        for (const char* line : lines) {
            const QString text = QString::fromUtf8(line);
            const std::vector<LaidLetter> letters = LaidOutLetters(text, font);
            double lineRight = 0.0;
            for (const LaidLetter& letter : letters)
                lineRight = std::max(lineRight, letter.right);
            // Rows of narrow letters reaching well past the line's end.
            const QString row(static_cast<int>(lineRight) / i + 8, QLatin1Char('i'));
            Load(*control, row + QLatin1Char('\n') + text + QLatin1Char('\n') + row + QLatin1Char('|'));
            control->update(true, true, 0);
            const QString where = QStringLiteral("%1 view, '%2'").arg(QLatin1String(view.name), text);
            const auto fail = [&](const QString& what) {
                ADD_FAILURE() << where.toStdString() << ": " << what.toStdString();
            };
            // The rows begin where the line begins.
            const int origin = At(*control, 0, 0).x();
            const int y = At(*control, 1, 0).y();
            const QRect band = [&] {
                const FTInsertionOffset place(control->getDoc(), 1, 0, true);
                control->getDoc()->setInsertionPoint(&place, true);
                return control->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            }();
            {
                // Drawn as laid out.
                control->getDoc()->setInsertionPoint(2, row.size(), true);
                control->update(true, true, 0);
                const std::set<int> drawn = InkColumns(control->grab().toImage(), band.top(), band.bottom());
                std::set<int> laid;
                for (const int x : LaidOutInk(text, font))
                    laid.insert(x + origin);
                if (drawn != laid) fail(QStringLiteral("the line is not drawn as its layout draws it"));
            }
            for (const LaidLetter& letter : letters) {
                const QString name = QStringLiteral("the letter at %1").arg(letter.first);
                if (!near(caretsOf(letter.first), origin + letter.front()))
                    fail(name + QStringLiteral(": no caret before it at its front"));
                if (!near(caretsOf(letter.end), origin + letter.back()))
                    fail(name + QStringLiteral(": no caret behind it at its back"));
                // Two pixels inside either side, and on the letter's first and
                // last pixel column: its whole width is its own.
                const double width = letter.right - letter.left;
                const struct
                {
                    bool leftSide;
                    int x;
                    const char* where;
                } presses[] = {
                    {true, static_cast<int>(std::lround(origin + letter.left + kInside)),
                     "2 px inside its left"},
                    {false, static_cast<int>(std::lround(origin + letter.right - kInside)),
                     "2 px inside its right"},
                    {true, static_cast<int>(std::ceil(origin + letter.left)), "on its first pixel column"},
                    {false, static_cast<int>(std::ceil(origin + letter.right)) - 1,
                     "on its last pixel column"},
                };
                for (const auto& [leftSide, x, pressed] : presses) {
                    const bool columns = QLatin1String(pressed).startsWith(QLatin1String("on"));
                    if (width < (columns ? kNarrowest / 2 : kNarrowest)) continue;
                    const bool front = leftSide != letter.rightToLeft;
                    ticks += 1000;
                    QTest::mouseClick(control.get(), Qt::LeftButton, {}, QPoint(x, y));
                    const FTInsertionOffsetPtr caret = control->getDoc()->getInsertionOffset();
                    const double side = origin + (front ? letter.front() : letter.back());
                    // Behind the paragraph's last letter also behind its end mark.
                    const int32_t offset = std::min(caret->offset, static_cast<int32_t>(text.size()));
                    if (caret->paragraph != 1 || offset != (front ? letter.first : letter.end) ||
                        std::abs(caretX() - side) > kPlaced)
                        fail(name + QStringLiteral(": a press %1 left the caret at %2 (drawn at %3, its "
                                                   "side at %4)")
                                        .arg(QLatin1String(pressed))
                                        .arg(caret->offset)
                                        .arg(caretX() - origin)
                                        .arg(side - origin));
                }
            }
            // Words: a double click on each of its letters selects it, and
            // its highlight covers its letters.
            for (size_t first = 0; first < letters.size();) {
                if (PartsWords(text, letters[first])) {
                    ++first;
                    continue;
                }
                size_t end = first;
                while (end < letters.size() && !PartsWords(text, letters[end]))
                    ++end;
                const QString word =
                    text.mid(letters[first].first, letters[end - 1].end - letters[first].first);
                for (size_t k = first; k < end; ++k) {
                    const QPoint middle(static_cast<int>(origin + (letters[k].left + letters[k].right) / 2),
                                        y);
                    ticks += 1000;
                    QTest::mouseClick(control.get(), Qt::LeftButton, {}, middle);
                    QTest::mouseClick(control.get(), Qt::LeftButton, {}, middle);
                    FTInsertionOffsetPtr from;
                    FTInsertionOffsetPtr to;
                    control->getDoc()->getSelectionRange(from, to);
                    const QString selected = control->getDoc()->isSelected(false)
                                                 ? control->getDoc()->getText(from.get(), to.get())
                                                 : QString();
                    if (selected != word)
                        fail(QStringLiteral("a double click on the letter at %1 selected '%2', not '%3'")
                                 .arg(letters[k].first)
                                 .arg(selected, word));
                }
                // Its highlight covers its letters, wherever each is drawn.
                control->getDoc()->selectSegment(1, letters[first].first, 1, letters[end - 1].end);
                control->update(true, true, 0);
                const QImage shot = control->grab().toImage();
                const auto inWord = [&](int x, double margin) {
                    return std::any_of(
                        letters.begin() + static_cast<qsizetype>(first),
                        letters.begin() + static_cast<qsizetype>(end), [&](const LaidLetter& letter) {
                            return x > origin + letter.left - margin && x < origin + letter.right + margin;
                        });
                };
                const QRgb highlight = shot.pixel(
                    static_cast<int>(origin + (letters[first].left + letters[first].right) / 2), band.top());
                for (int x = std::max(origin - 4, 0); x < origin + lineRight + 4; ++x) {
                    const bool lit = shot.pixel(x, band.top()) == highlight;
                    if (lit == inWord(x, -1.0) || lit == inWord(x, 1.0)) continue;
                    fail(QStringLiteral("the highlight of '%1' %2 the column %3 px into the line")
                             .arg(word, lit ? QStringLiteral("covers") : QStringLiteral("leaves"))
                             .arg(x - origin));
                    break;
                }
                control->getDoc()->deselectAll();
                first = end;
            }
            // Down and Up onto the line from every caret of the rows: at the
            // edge of a letter nearest the column.
            std::vector<double> edges{lineRight};
            for (const LaidLetter& letter : letters) {
                edges.push_back(letter.left);
                edges.push_back(letter.right);
            }
            for (const auto& [from, key] : {std::pair{0, Qt::Key_Down}, std::pair{2, Qt::Key_Up}}) {
                for (int32_t offset = 0; offset <= row.size(); ++offset) {
                    ticks += 1000;
                    const QPoint column = At(*control, from, offset);
                    QTest::mouseClick(control.get(), Qt::LeftButton, {}, column);
                    QTest::keyClick(control.get(), key);
                    double nearest = std::numeric_limits<double>::max();
                    for (const double edge : edges)
                        nearest = std::min(nearest, std::abs(origin + edge - column.x()));
                    const int landed = caretX();
                    const bool onEdge = std::any_of(edges.begin(), edges.end(), [&](double edge) {
                        return std::abs(origin + edge - landed) <= kPlaced;
                    });
                    if (control->getDoc()->getInsertionOffset()->paragraph != 1 || !onEdge ||
                        std::abs(landed - column.x()) > nearest + kPlaced) {
                        fail(QStringLiteral("%1 from the column %2 px into the line left the caret at %3 px")
                                 .arg(key == Qt::Key_Down ? QStringLiteral("Down") : QStringLiteral("Up"))
                                 .arg(column.x() - origin)
                                 .arg(landed - origin));
                        break;
                    }
                }
            }
        }
    }
}

TEST_F(FormattedTextWidgetRightToLeftTest, AClickPastALinesEndTypesThereAndHomeGoesToItsStart)
{
    // Past the right end of a line, whatever its last word runs, a click
    // takes the line's end and shows the caret at that end, and a letter
    // typed there is drawn at the click. Home and Shift+Home reach the
    // line's start from there, and from a click on a letter whose front
    // stands apart from the back of the one before it (where the text turns
    // direction).
    const char* const lines[] = {
        "ab \u0645\u0631\u062d\u0628\u0627",
        "Die F\u00e4hre \u05e9\u05dc\u05d5\u05dd",
        "ab \u05e9\u05dc\u05d5\u05dd 2024 cd",
        "ab cd",
    };
    constexpr double kPlaced = 1.5;
    const auto caretX = [this] { return control->inputMethodQuery(Qt::ImCursorRectangle).toRect().x(); };
    for (const MixedView& view : kMixedViews) {
        view.set(*control);
        const QFont font = TextFont(view.scale);
        for (const char* line : lines) {
            const QString text = QString::fromUtf8(line);
            const std::string where =
                QStringLiteral("%1 view, '%2'").arg(QLatin1String(view.name), text).toStdString();
            const std::vector<LaidLetter> letters = LaidOutLetters(text, font);
            double lineRight = 0.0;
            for (const LaidLetter& letter : letters)
                lineRight = std::max(lineRight, letter.right);
            const auto click = [&](double x) {
                Load(*control, text);
                control->update(true, true, 0);
                const QPoint start = At(*control, 0, 0);
                ticks += 1000;
                QTest::mouseClick(control.get(), Qt::LeftButton, {},
                                  QPoint(start.x() + static_cast<int>(std::lround(x)), start.y()));
                return start.x();
            };
            const int start = click(lineRight + 12);
            EXPECT_EQ(State(*control), text + QLatin1Char('|')) << where;
            EXPECT_NEAR(caretX(), start + lineRight, kPlaced) << where << ": the caret at the line's end";
            Press(*control, QStringLiteral("Z"));
            ASSERT_EQ(State(*control), text + QStringLiteral("Z|")) << where;
            EXPECT_NEAR(LaidOutLetters(text + QLatin1Char('Z'), font).back().left, lineRight, kPlaced)
                << where << ": the letter typed is drawn at the click";

            std::vector<std::pair<double, int32_t>> presses{{lineRight + 12, text.size()}};
            for (size_t k = 1; k < letters.size(); ++k) {
                if (std::abs(letters[k].front() - letters[k - 1].back()) < 2 * kPlaced) continue;
                presses.emplace_back(letters[k].front() + (letters[k].rightToLeft ? -1 : 1),
                                     letters[k].first);
                break;
            }
            for (const auto& [x, offset] : presses) {
                const QString to = text.left(offset);
                click(x);
                ASSERT_EQ(State(*control), to + QLatin1Char('|') + text.mid(offset)) << where;
                Press(*control, QStringLiteral("Home"));
                EXPECT_EQ(State(*control), QLatin1Char('|') + text) << where << ": Home from " << offset;
                EXPECT_NEAR(caretX(), start, kPlaced) << where << ": Home from " << offset;
                click(x);
                Press(*control, QStringLiteral("S-Home"));
                EXPECT_EQ(State(*control), QLatin1Char('[') + to + QLatin1Char(']') + text.mid(offset))
                    << where << ": Shift+Home from " << offset;
            }
        }
    }
}

} // namespace
