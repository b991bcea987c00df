// The mouse on the real widget, with a clock the tests move: presses counted
// into single, double and triple clicks, words and paragraphs selected, drags
// by characters, words and paragraphs with the view scrolled, Shift-presses,
// the wheel, the pointer's shape and the hovered marker, the selection
// setters, and keys after a contextual menu closed without a choice.

#include "KeyTestSupport.h"
#include "textkit/pictures/FTSpecialChar.h"

#include <functional>
#include <QApplication>
#include <QClipboard>
#include <QRandomGenerator>
#include <QStyleHints>
#include <QTimer>
#include <QWheelEvent>

namespace {

using namespace controltest;

// A control that notes when it is asked to drag its selection away.
class DragControl : public TestControl
{
public:
    using TestControl::TestControl;
    int drags = 0;

protected:
    QDrag* handleContentDrag(int32_t, int32_t, bool) override
    {
        ++drags;
        return nullptr;
    }
};

class FormattedTextWidgetMouseTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        // 500 ms: 30 ticks, so a series lasts 60 ticks from its first press.
        savedInterval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(500);
        control = OpenClocked();
    }
    void TearDown() override
    {
        control.reset();
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(savedInterval);
    }

    std::unique_ptr<DragControl> OpenClocked(int width = 400, int height = 300)
    {
        auto made = std::make_unique<DragControl>();
        made->resize(width, height);
        made->setDefaultFontSize(12);
        made->hostEvents().GetHorizontalScrollbar = [] { return NewBar(Qt::Horizontal); };
        made->hostEvents().GetVerticalScrollbar = [] { return NewBar(Qt::Vertical); };
        made->setTickClock([this] { return now; });
        made->open();
        return made;
    }

    QPoint At(int32_t paragraph, int32_t offset) const
    {
        return controltest::At(*control, paragraph, offset);
    }

    // Presses and releases, a number of ticks after the previous press.
    void Click(QPoint point, int32_t ticksLater = 0, Qt::KeyboardModifiers modifiers = {})
    {
        now += ticksLater;
        QTest::mousePress(control.get(), Qt::LeftButton, modifiers, point);
        QTest::mouseRelease(control.get(), Qt::LeftButton, modifiers, point);
    }
    void Clicks(QPoint point, int count)
    {
        for (int i = 0; i < count; ++i)
            Click(point, i == 0 ? 100 : 5);
    }
    void Press(QPoint point, int32_t ticksLater = 0, Qt::KeyboardModifiers modifiers = {})
    {
        now += ticksLater;
        QTest::mousePress(control.get(), Qt::LeftButton, modifiers, point);
    }
    void Move(QPoint point, int32_t ticksLater = 1)
    {
        now += ticksLater;
        QTest::mouseMove(control.get(), point);
    }
    void Release(QPoint point) { QTest::mouseRelease(control.get(), Qt::LeftButton, {}, point); }

    // The text with a footnote marker in place of the first "F".
    std::shared_ptr<FTSpecialChar> LoadWithMarker(const QString& state)
    {
        control->AllowPictures = true;
        Load(*control, state);
        FTDocument& document = *control->getDoc();
        const FTInsertionOffsetPtr caret = document.getInsertionOffset();
        const int32_t at = static_cast<int32_t>(Plain(state).indexOf(QLatin1Char('F')));
        document.deleteSegment(document.newInsertionOffset(0, at).get(),
                               document.newInsertionOffset(0, at + 1).get());
        document.setInsertionPoint(0, at, false);
        const auto marker =
            FTSpecialChar::CreateFootnoteSpecialChar(nullptr, 1, control.get(), QStringLiteral("u9"));
        document.insertObject(marker);
        markerOffset = at;
        document.setInsertionPoint(caret.get(), true);
        control->update(true, true, 0);
        return marker;
    }
    // The middle of the marker loaded last.
    QPoint OnMarker() const
    {
        const QPoint left = At(0, markerOffset);
        const QPoint right = At(0, markerOffset + 1);
        return {(left.x() + right.x()) / 2, left.y()};
    }

    // State, with "¶]" where the selection takes in a paragraph's end mark.
    QString Marked() const
    {
        QString state = State(*control);
        FTDocument& document = *control->getDoc();
        if (!document.isSelected(false)) return state;
        FTInsertionOffsetPtr start;
        FTInsertionOffsetPtr end;
        document.getSelectionRange(start, end);
        if (end->offset <= document.getParagraph(end->paragraph)->getLength()) return state;
        qsizetype at = -1;
        for (int32_t p = 0; p <= end->paragraph; ++p)
            at = state.indexOf(QLatin1Char('\n'), at + 1);
        state.insert(at < 0 ? state.size() : at, QStringLiteral("¶]"));
        return state;
    }

    Qt::CursorShape Pointer() const
    {
        return control->testAttribute(Qt::WA_SetCursor) ? control->cursor().shape() : Qt::ArrowCursor;
    }

    int savedInterval = 400;
    int32_t now = 1000;
    int32_t markerOffset = 0;
    std::unique_ptr<DragControl> control;
};

// ---- Clicks ---------------------------------------------------------------------------------------

TEST_F(FormattedTextWidgetMouseTest, ASeriesLastsTwiceTheDoubleClickIntervalFromItsFirstPress)
{
    ASSERT_EQ(control->getTripleClickTime(), 60);
    struct Case
    {
        std::vector<int32_t> ticks; // of each press, from the series' first
        int count;                  // the click count after the last press
    };
    const std::vector<Case> cases = {
        {{0, 30}, 2},
        {{0, 60}, 2},
        {{0, 61}, 1},
        {{0, 30, 70}, 1},
        {{0, 20, 40}, 3},
        {{0, 20, 40, 50}, 4},
        {{0, 20, 40, 50, 55}, 1},
        {{0, 30, 60, 61}, 1}, // the limit counts from the first press, not the last
    };
    Load(*control, QStringLiteral("hello world"));
    const QPoint point = At(0, 2);
    for (const Case& c : cases) {
        now += 500; // a new series
        const int32_t start = now;
        for (const int32_t tick : c.ticks) {
            now = start;
            Click(point, tick);
        }
        EXPECT_EQ(control->getClickCount(), c.count) << ::testing::PrintToString(c.ticks);
    }
}

TEST_F(FormattedTextWidgetMouseTest, AClickWhereTheCaretStandsPutsItThereInEveryView)
{
    // Letters 1.5 pixels wide: a point one pixel off passes a letter's middle.
    const kittest::FakeMeasurerScope narrow({.advancePerPoint = 0.125});
    const QString text = QStringLiteral("eight left\nleft");
    // The first paragraph's space before, which a page's first row does not draw.
    for (const double before : {0.0, 0.25}) {
        for (const auto& view : kPointingViews) {
            const std::string where =
                std::string(view.name) + " view, space before " + std::to_string(before);
            view.set(*control);
            Load(*control, text);
            control->changeParagraphMarigns(control->getDoc()->getParagraph(0), 0.0, 0.0, 0.0, before, 0.0);
            control->update(true, true, 0);
            for (int32_t paragraph = 0; paragraph < 2; ++paragraph) {
                const int32_t length = control->getDoc()->getParagraph(paragraph)->getLength();
                for (int32_t offset = 0; offset < length; ++offset) {
                    Click(At(paragraph, offset), 100);
                    const FTInsertionOffsetPtr caret = control->getDoc()->getInsertionOffset();
                    EXPECT_EQ(caret->paragraph, paragraph) << where << ", offset " << offset;
                    EXPECT_EQ(caret->offset, offset) << where << ", paragraph " << paragraph;
                }
            }
        }
    }
}

// A paragraph's space before belongs to its first line and its space after
// to its last, at the click's x; only below all the text is its end.
TEST_F(FormattedTextWidgetMouseTest, AClickInAParagraphsSpacesLandsOnItsNearestLineInEveryView)
{
    const QString line = QStringLiteral("short line of text here");
    const QString five = QStringList(5, line).join(QLatin1Char('\n'));
    const QString longer = QStringList{line, line.repeated(6), line}.join(QLatin1Char('\n'));
    const QString empty = QStringList{line, QString(), line}.join(QLatin1Char('\n'));
    constexpr int32_t kMiddle = 11;
    enum Where { SpaceBefore, SpaceAfter, BelowTheText };
    const struct
    {
        const char* name;
        const QString& text;
        Where where;
        int32_t paragraph;
        int32_t offset; // from the paragraph's end when negative
    } cases[] = {
        {"just under the middle of a line", five, SpaceAfter, 0, kMiddle},
        {"just over the next paragraph's middle", five, SpaceBefore, 1, kMiddle},
        {"under the right end of a line", five, SpaceAfter, 3, -2},
        {"under the last paragraph", five, SpaceAfter, 4, kMiddle},
        {"below all the text", five, BelowTheText, 4, kMiddle},
        {"over the start of a paragraph of several lines", longer, SpaceBefore, 1, 1},
        {"under the middle of its last line", longer, SpaceAfter, 1, -kMiddle},
        {"under an empty paragraph", empty, SpaceAfter, 1, 0},
        {"over an empty paragraph", empty, SpaceBefore, 1, 0},
    };
    constexpr double kBefore = 0.125; // 9 pixels
    constexpr double kAfter = 0.25;   // 18 pixels
    for (const auto& view : kPointingViews) {
        view.set(*control);
        for (const auto& c : cases) {
            const std::string where = std::string(view.name) + " view, " + c.name;
            Load(*control, c.text);
            const int32_t last = control->getDoc()->getParagraphCount() - 1;
            control->changeParagraphMarigns(0, last, 0.0, 0.0, 0.0, kBefore, kAfter);
            control->update(true, true, 0);
            const int32_t length = control->getDoc()->getParagraph(c.paragraph)->getLength();
            const int32_t offset = c.offset < 0 ? length + c.offset : c.offset;
            // The rows of the caret's line, where the caret is drawn.
            control->setInsertionPoint(c.paragraph, offset, true);
            const QRect band = control->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            control->setInsertionPoint(0, 0, true);
            const int32_t y = c.where == SpaceBefore  ? band.top() - 5
                              : c.where == SpaceAfter ? band.bottom() + 9
                                                      : band.bottom() + 40;
            Click(QPoint(band.x(), y), 100);
            const FTInsertionOffsetPtr landed = control->getDoc()->getInsertionOffset();
            EXPECT_FALSE(control->getDoc()->isSelected(false)) << where;
            EXPECT_EQ(landed->paragraph, c.paragraph) << where;
            EXPECT_EQ(landed->offset, c.where == BelowTheText ? length : offset) << where;
        }
    }
}

TEST_F(FormattedTextWidgetMouseTest, PressesCountTogetherOnlyOnTheSameTextPosition)
{
    Load(*control, QStringLiteral("hello world"));
    const QPoint gap = At(0, 2);
    // Pixels either side that still resolve to the gap after "he".
    Click(gap + QPoint(-2, 0), 100);
    Click(gap + QPoint(1, 1), 5);
    EXPECT_EQ(control->getClickCount(), 2);
    EXPECT_EQ(State(*control), QStringLiteral("[hello] world"));

    // A character further is another position: a new series.
    Click(At(0, 3), 100);
    Click(At(0, 4), 5);
    EXPECT_EQ(control->getClickCount(), 1);
    EXPECT_EQ(State(*control), QStringLiteral("hell|o world"));
}

TEST_F(FormattedTextWidgetMouseTest, AFourthPressDoesNothingAndAFifthPlacesTheCaret)
{
    Load(*control, QStringLiteral("hello world\nsecond"));
    const QPoint point = At(0, 2);
    Click(point, 100);
    EXPECT_EQ(State(*control), QStringLiteral("he|llo world\nsecond"));
    Click(point, 5);
    EXPECT_EQ(State(*control), QStringLiteral("[hello] world\nsecond"));
    Click(point, 5);
    const QString paragraph = State(*control);
    EXPECT_EQ(Plain(paragraph), QStringLiteral("hello world\nsecond"));
    EXPECT_TRUE(paragraph.startsWith(QLatin1Char('['))) << paragraph.toStdString();
    Click(point, 5);
    EXPECT_EQ(control->getClickCount(), 4);
    EXPECT_EQ(State(*control), paragraph);
    Click(point, 5);
    EXPECT_EQ(control->getClickCount(), 1);
    EXPECT_EQ(State(*control), QStringLiteral("he|llo world\nsecond"));
    EXPECT_EQ(control->Count(QStringLiteral("DoubleClick")), 1);
    EXPECT_EQ(control->Count(QStringLiteral("TripleClick")), 1);
    // Released single clicks only: the first and the fifth.
    EXPECT_EQ(control->Count(QStringLiteral("SingleClick")), 2);
}

TEST_F(FormattedTextWidgetMouseTest, DoubleClicksSelectTheWordAroundTheCaret)
{
    struct Case
    {
        const char* text;
        int32_t paragraph;
        int32_t offset;
        const char* after;
    };
    const std::vector<Case> cases = {
        {"hello world", 0, 2, "[hello] world"},
        {"hello world", 0, 4, "[hello] world"},
        // The paragraph's last word ends at its length, before the end mark.
        {"hello world\nnext", 0, 8, "hello [world]\nnext"},
        {"can't stop", 0, 2, "[can't] stop"},
        {"e-mail", 0, 4, "e-[mail]"},
        {"e-mail", 0, 1, "[e]-mail"},
        {"snake_case", 0, 2, "[snake]_case"},
        {"Grüße aus Köln 2024", 0, 3, "[Grüße] aus Köln 2024"},
        {"Grüße aus Köln 2024", 0, 17, "Grüße aus Köln [2024]"},
        // Between two blanks, or after the closing full stop: nothing, the
        // caret stays where the first press put it.
        {"hello  world", 0, 6, "hello | world"},
        {"the end.\nnext", 0, 8, "the end.|\nnext"},
        {"\nnext", 0, 0, "|\nnext"},
    };
    for (const Case& c : cases) {
        Load(*control, QString::fromUtf8(c.text));
        control->events.clear();
        Clicks(At(c.paragraph, c.offset), 2);
        EXPECT_EQ(State(*control), QString::fromUtf8(c.after)) << c.text << " at " << c.offset;
        EXPECT_EQ(control->Count(QStringLiteral("DoubleClick")), 1) << c.text;
    }
}

TEST_F(FormattedTextWidgetMouseTest, QtsDoubleClickEventIsTheSecondPress)
{
    Load(*control, QStringLiteral("hello world"));
    const QPoint point = At(0, 8);
    now += 100;
    QTest::mousePress(control.get(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(control.get(), Qt::LeftButton, {}, point);
    now += 5;
    QTest::mouseDClick(control.get(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(control.get(), Qt::LeftButton, {}, point);
    EXPECT_EQ(State(*control), QStringLiteral("hello [world]"));
    EXPECT_EQ(control->Count(QStringLiteral("MouseDown")), 2);
    EXPECT_EQ(control->Count(QStringLiteral("MouseUp")), 2);
}

TEST_F(FormattedTextWidgetMouseTest, TripleClicksSelectTheWholeParagraph)
{
    // A paragraph with its end mark.
    Load(*control, QStringLiteral("first paragraph\nsecond line\nthird"));
    Clicks(At(1, 3), 3);
    EXPECT_EQ(Marked(), QStringLiteral("first paragraph\n[second line¶]\nthird"));
    EXPECT_EQ(control->Count(QStringLiteral("TripleClick")), 1);

    // An empty paragraph holds nothing to select: the caret at its start.
    Load(*control, QStringLiteral("a\n\nb"));
    Clicks(At(1, 0), 3);
    EXPECT_EQ(Marked(), QStringLiteral("a\n|\nb"));
    EXPECT_EQ(control->Count(QStringLiteral("TripleClick")), 2);
}

TEST_F(FormattedTextWidgetMouseTest, AHostThatTakesThePressSuppressesEverythingAfterIt)
{
    Load(*control, QStringLiteral("hello world"));
    control->hostEvents().MouseDown = [](int32_t, int32_t) { return true; };
    const QPoint from = At(0, 2);
    const QPoint to = At(0, 8);
    control->events.clear();
    for (int i = 0; i < 3; ++i) {
        Press(from, 5);
        Move(to);
        Release(to);
    }
    EXPECT_EQ(control->events, QStringList(3, QStringLiteral("MouseDown")));
    EXPECT_EQ(State(*control), QStringLiteral("|hello world"));
    EXPECT_EQ(control->getClickCount(), 0);
}

// ---- Drags ----------------------------------------------------------------------------------------

TEST_F(FormattedTextWidgetMouseTest, DragsSelectByCharactersWordsOrParagraphsAsTheSeriesBegan)
{
    struct Step
    {
        int32_t paragraph;
        int32_t offset;
        const char* state; // after a move there
    };
    struct Case
    {
        const char* text;
        int clicks; // presses at the start before the drag (the last one held)
        int32_t paragraph;
        int32_t offset;
        std::vector<Step> moves;
    };
    const std::vector<Case> cases = {
        {"hello world", 1, 0, 2, {{0, 6, "he[llo ]world"}, {0, 1, "h[e]llo world"}, {0, 2, "he|llo world"}}},
        {"one two three four",
         2,
         0,
         5,
         {{0, 11, "one [two three] four"},
          {0, 6, "one [two] three four"},
          {0, 1, "[one two] three four"},
          {0, 16, "one [two three four]"}}},
        {"first\nsecond\nthird\nfourth",
         3,
         1,
         2,
         {{2, 1, "first\n[second\nthird]\nfourth"}, {0, 3, "[first\nsecond¶]\nthird\nfourth"}}},
    };
    for (const Case& c : cases) {
        Load(*control, QString::fromUtf8(c.text));
        const QPoint start = At(c.paragraph, c.offset);
        for (int i = 1; i < c.clicks; ++i)
            Click(start, i == 1 ? 100 : 5);
        Press(start, c.clicks == 1 ? 100 : 5);
        for (const Step& step : c.moves) {
            Move(At(step.paragraph, step.offset));
            EXPECT_EQ(Marked(), QString::fromUtf8(step.state)) << c.text;
        }
        Release(At(c.moves.back().paragraph, c.moves.back().offset));
        EXPECT_EQ(Marked(), QString::fromUtf8(c.moves.back().state)) << c.text << " released";
    }
}

TEST_F(FormattedTextWidgetMouseTest, APressHeldInsideASelectionDragsItAwayAfter14Ticks)
{
    struct Case
    {
        int32_t wait; // ticks between the press and the move
        const char* after;
        int drags;
    };
    for (const Case& c : {Case{14, "abcd[efg]h", 0}, Case{15, "ab[cdef]gh", 1}}) {
        Load(*control, QStringLiteral("ab[cdef]gh"));
        control->drags = 0;
        Press(At(0, 4), 100);
        EXPECT_EQ(State(*control), QStringLiteral("ab[cdef]gh")) << "kept at the press";
        Move(At(0, 7), c.wait);
        EXPECT_EQ(State(*control), QLatin1String(c.after)) << c.wait;
        EXPECT_EQ(control->drags, c.drags) << c.wait;
        Release(At(0, 7));
    }
    // Released where it was pressed, the selection goes and the caret stays.
    Load(*control, QStringLiteral("ab[cdef]gh"));
    Click(At(0, 4), 100);
    EXPECT_EQ(State(*control), QStringLiteral("abcd|efgh"));
}

TEST_F(FormattedTextWidgetMouseTest, ADragFromAMarkerChangesNothing)
{
    const auto marker = LoadWithMarker(QStringLiteral("|abFcd"));
    ASSERT_EQ(State(*control), QStringLiteral("|ab¤cd"));
    const QPoint middle = OnMarker();
    // A contextual press on it notes the marker and leaves the caret.
    QTest::mousePress(control.get(), Qt::RightButton, {}, middle);
    EXPECT_EQ(control->getSelectedSpecialChar(), marker);
    EXPECT_EQ(State(*control), QStringLiteral("|ab¤cd"));
    Press(middle, 100);
    EXPECT_EQ(control->getSelectedSpecialChar(), marker);
    const QString pressed = State(*control);
    control->events.clear();
    Move(At(0, 5));
    Move(At(0, 0));
    EXPECT_EQ(State(*control), pressed);
    EXPECT_FALSE(control->events.contains(QStringLiteral("MouseDrag")));
    Release(At(0, 0));
    EXPECT_EQ(control->getSelectedSpecialChar(), marker) << "kept until the next press";
    Click(At(0, 0), 100);
    EXPECT_FALSE(control->isSpecialCharSelected());
}

TEST_F(FormattedTextWidgetMouseTest, APointerBeyondAnEdgeScrollsByItsDistanceOnlyWhenItMoves)
{
    control->setText(Lines(200));
    FTScrollbar& bar = *control->getVerticalScrollbar();
    const int32_t height = control->getDisplayHeight();
    struct Case
    {
        int y;
        int value;
    };
    for (const Case& c : {Case{-10, 90}, Case{height + 10, 110}}) {
        bar.setValue(100);
        Press(QPoint(50, 100), 100);
        Move(QPoint(50, c.y));
        EXPECT_EQ(bar.value(), c.value) << c.y;
        // Held still, the pointer scrolls nothing more.
        Move(QPoint(50, c.y));
        Move(QPoint(50, c.y));
        EXPECT_EQ(bar.value(), c.value) << c.y << " held";
        Release(QPoint(50, c.y));
    }
}

TEST_F(FormattedTextWidgetMouseTest, ShiftPressesMoveTheNearerEndOrSelectFromTheCaret)
{
    struct Case
    {
        const char* start;
        int32_t offset; // of the Shift-press
        const char* after;
        int32_t dragTo; // a drag that follows; -1 for none
        const char* dragged;
    };
    const std::vector<Case> cases = {
        {"ab[cdef]gh", 1, "a[bcdef]gh", 7, "abcdef[g]h"},
        {"ab[cdef]gh", 4, "ab[cd]efgh", 1, "a[b]cdefgh"},
        {"ab[cdef]gh", 7, "ab[cdefg]h", 0, "[ab]cdefgh"},
        {"ab|cdefgh", 6, "ab[cdef]gh", -1, ""},
        {"abcd|efgh", 1, "a[bcd]efgh", -1, ""},
        {"ab|cdefgh", 2, "ab|cdefgh", -1, ""},
        // At the caret's own line end (the press lands one past the text).
        {"okb|\nDie", 3, "okb|\nDie", -1, ""},
    };
    for (const Case& c : cases) {
        control = OpenClocked();
        Load(*control, QString::fromUtf8(c.start));
        Press(At(0, c.offset), 100, Qt::ShiftModifier);
        EXPECT_EQ(State(*control), QString::fromUtf8(c.after)) << c.start << " shift " << c.offset;
        if (c.dragTo >= 0) {
            Move(At(0, c.dragTo));
            EXPECT_EQ(State(*control), QString::fromUtf8(c.dragged)) << c.start << " dragged";
        }
        Release(At(0, c.dragTo >= 0 ? c.dragTo : c.offset));
        EXPECT_EQ(control->Count(QStringLiteral("SingleClick")), 1) << c.start;
    }
}

// A gesture that ends at a line's end leaves the selection's end one past the
// text; Shift and an arrow then still move that end, where the caret is.
TEST_F(FormattedTextWidgetMouseTest, ShiftArrowsAfterAGestureToALineEndMoveTheGesturesEnd)
{
    enum Gesture { Dragged, ShiftClicked, Clicked };
    struct Case
    {
        const char* text;
        Gesture gesture; // from the press to the release, a click then a Shift-click, or a click
        int32_t from[2]; // paragraph and offset
        int32_t to[2];
        const char* keys; // pressed after the gesture
        const char* after;
    };
    const Case cases[] = {
        {"abcajkl", Dragged, {0, 2}, {0, 7}, "S-Left", "ab[cajk]l"},
        {"abcajkl", ShiftClicked, {0, 2}, {0, 7}, "S-Left", "ab[cajk]l"},
        {"abcajkl\nmn", Dragged, {0, 2}, {0, 7}, "S-Left S-Left", "ab[caj]kl\nmn"},
        {"abc def\nghi", Clicked, {0, 5}, {0, 5}, "S-Down S-Left", "abc d[ef\ngh]i"},
    };
    for (const Case& c : cases) {
        control = OpenClocked();
        Load(*control, QString::fromUtf8(c.text));
        const QPoint from = At(c.from[0], c.from[1]);
        const QPoint to = At(c.to[0], c.to[1]);
        if (c.gesture == Dragged) {
            Press(from, 100);
            Move(to);
            Release(to);
        } else {
            Click(from, 100);
            if (c.gesture == ShiftClicked) Click(to, 100, Qt::ShiftModifier);
        }
        controltest::Press(*control, QString::fromUtf8(c.keys));
        EXPECT_EQ(State(*control), QString::fromUtf8(c.after)) << c.text << ": " << c.keys;
    }
}

// Edit view wraps its text to the display and has no horizontal bar: a caret
// brought into view at a line's end near the right edge, a sideways wheel or
// the hidden bar moved by its host scroll nothing sideways, and a click where
// a caret stands lands there.
TEST_F(FormattedTextWidgetMouseTest, EditViewNeverScrollsSidewaysAndClicksLandOnTheCaretsPlace)
{
    control->setEditViewMode(0.01);
    QString text;
    for (int n = 0; n < 12; ++n)
        text += QStringLiteral("the ferry left at eight ");
    Load(*control, text + QStringLiteral("\nend"));
    const int32_t length = control->getDoc()->getParagraph(0)->getLength();
    const auto clicksLand = [&](const char* after) {
        for (const int32_t offset : {3, 40, 100, 200, length - 2}) {
            Click(At(0, offset), 100);
            EXPECT_EQ(control->getDoc()->getInsertionOffset()->offset, offset) << after;
        }
    };
    for (int32_t offset = 0; offset <= length; ++offset) {
        control->setInsertionPoint(0, offset, true);
        control->scrollToCaret();
        Tick(*control);
        ASSERT_EQ(control->getXDisplayPosition(), 0) << "caret at " << offset;
    }
    clicksLand("the caret brought into view");

    const std::pair<const char*, std::function<void()>> moves[] = {
        {"a sideways wheel",
         [&] {
             QWheelEvent wheel(QPointF(50, 50), control->mapToGlobal(QPointF(50, 50)), {}, QPoint(-240, 0),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(control.get(), &wheel);
         }},
        {"the hidden bar moved", [&] { control->getHScrollbar()->setValue(10); }},
    };
    for (const auto& [name, move] : moves) {
        move();
        Tick(*control);
        EXPECT_EQ(control->getXDisplayPosition(), 0) << name;
        clicksLand(name);
    }
}

// A key that lays the text out again before it moves the caret (Home, End,
// Up, Down) leaves it to be drawn at the next tick; a drag after that tick
// reaches every paragraph of the normal view, not only the one laid out.
TEST_F(FormattedTextWidgetMouseTest, ADragAfterAKeyLaidTheTextOutReachesEveryParagraph)
{
    struct Case
    {
        const char* keys;
        int32_t paragraph;
        const char* dragged;
    };
    const Case cases[] = {
        {"End Home", 3, "a[b\ncd\nef\ng]h"},
        {"End Home", 2, "a[b\ncd\ne]f\ngh"},
        {"Home", 3, "a[b\ncd\nef\ng]h"},
        {"Down", 3, "a[b\ncd\nef\ng]h"},
    };
    control->setNormalViewMode();
    for (const Case& c : cases) {
        // Leaving the selection marks its paragraph to be laid out again.
        Load(*control, QStringLiteral("ab\nc[d]\nef\ngh"));
        control->update(true, true, 0);
        for (const QString& key : QString::fromUtf8(c.keys).split(QLatin1Char(' '))) {
            controltest::Press(*control, key);
            Tick(*control);
        }
        const QPoint to = At(c.paragraph, 1);
        Press(At(0, 1), 100);
        Move(to);
        Release(to);
        EXPECT_EQ(Marked(), QString::fromUtf8(c.dragged))
            << c.keys << ", then a drag to paragraph " << c.paragraph;
    }
}

TEST_F(FormattedTextWidgetMouseTest, APressRightOfALastLineCountsFromItsEndForPasteAndUndo)
{
    struct Case
    {
        const char* text;
        int32_t dragTo[2]; // paragraph and offset; the press is right of paragraph 0
        const char* selected;
        const char* pasted;
    };
    const Case cases[] = {
        {"ab\ncdef", {1, 2}, "ab[\ncd]ef", "abX|ef"},
        {"ab\ncd", {0, 1}, "a[b¶]\ncd", "aX|\ncd"},
        {"ab\ncd", {0, 2}, "ab|\ncd", "abX|\ncd"},
    };
    for (const Case& c : cases) {
        Load(*control, QString::fromUtf8(c.text));
        const QPoint end = At(0, 2);
        Press(QPoint(end.x() + 40, end.y()), 100);
        Move(At(c.dragTo[0], c.dragTo[1]));
        Release(At(c.dragTo[0], c.dragTo[1]));
        EXPECT_EQ(Marked(), QString::fromUtf8(c.selected)) << c.text;
        QGuiApplication::clipboard()->setText(QStringLiteral("X"));
        control->editPasteAction();
        EXPECT_EQ(State(*control), QString::fromUtf8(c.pasted)) << c.text;
        control->getUndoManager()->undo();
        EXPECT_EQ(Plain(State(*control)), QString::fromUtf8(c.text)) << c.text << " undone";
        EXPECT_FALSE(control->getUndoManager()->isUndoable()) << c.text;
        control->getUndoManager()->redo();
        EXPECT_EQ(Plain(State(*control)), Plain(QString::fromUtf8(c.pasted))) << c.text << " redone";
    }
}

// ---- The wheel ------------------------------------------------------------------------------------

TEST_F(FormattedTextWidgetMouseTest, AWheelNotchMovesTheBarByItsLinesTimesFour)
{
    control->setText(Lines(200));
    FTScrollbar& bar = *control->getVerticalScrollbar();
    const int lines = QApplication::wheelScrollLines();
    bool answer = false;
    QList<int> deltas;
    control->hostEvents().MouseWheel = [&](int32_t, int32_t, int32_t, int32_t deltaY) {
        deltas << deltaY;
        return answer;
    };
    struct Case
    {
        QPoint pixels;
        QPoint angle;
        int moved;
        int deltaY;
    };
    const std::vector<Case> cases = {
        {{}, {0, -120}, 4 * lines, lines},  // a notch towards the user: down
        {{}, {0, 120}, -4 * lines, -lines}, // and back up
        {{0, -40}, {0, -120}, 40, 10},      // a touchpad's pixels, divided by 4
        {{}, {0, -60}, 4 * (lines / 2), lines / 2},
    };
    for (const bool consumed : {false, true}) {
        answer = consumed;
        for (const Case& c : cases) {
            bar.setValue(200);
            deltas.clear();
            QWheelEvent wheel(QPointF(50, 50), control->mapToGlobal(QPointF(50, 50)), c.pixels, c.angle,
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(control.get(), &wheel);
            EXPECT_EQ(bar.value() - 200, c.moved) << c.angle.y() << "/" << c.pixels.y();
            EXPECT_EQ(deltas, QList<int>{c.deltaY});
            EXPECT_EQ(wheel.isAccepted(), consumed) << "the host's answer";
            EXPECT_EQ(control->getYDisplayPosition(), -bar.value()) << "the view follows the bar";
        }
    }
    // One step of the control's own: 4 units.
    bar.setValue(200);
    EXPECT_TRUE(control->callMouseWheel(0, 0, 0, 1));
    EXPECT_EQ(bar.value(), 204);
}

// ---- The pointer ----------------------------------------------------------------------------------

TEST_F(FormattedTextWidgetMouseTest, ThePointerIsTheIBeamOverTextAndTheArrowOverTheBars)
{
    const auto marker = LoadWithMarker(QStringLiteral("abFcd\nplain text"));
    const QPoint onMarker = OnMarker();

    const int w = control->width();
    const int h = control->height();
    struct Case
    {
        const char* where;
        QPoint point;
        Qt::CursorShape shape;
        bool hovered;
    };
    const std::vector<Case> cases = {
        {"marker", onMarker, Qt::IBeamCursor, true},
        {"text", At(1, 3), Qt::IBeamCursor, false},
        {"vertical bar", {w - 5, 100}, Qt::ArrowCursor, false},
        {"empty page below the text", {100, 200}, Qt::IBeamCursor, false},
        {"horizontal bar", {100, h - 5}, Qt::ArrowCursor, false},
        {"corner", {w - 5, h - 5}, Qt::ArrowCursor, false},
        {"page's left edge", {2, At(1, 0).y()}, Qt::IBeamCursor, false},
        {"marker again", onMarker, Qt::IBeamCursor, true},
        {"plain text after it", At(1, 5), Qt::IBeamCursor, false},
    };
    control->callGotFocus();
    for (const Case& c : cases) {
        control->callMouseMove(c.point.x(), c.point.y());
        EXPECT_EQ(Pointer(), c.shape) << c.where;
        EXPECT_EQ(control->getHoverSpecialChar() == marker, c.hovered) << c.where;
    }

    // Unfocused, moves leave the pointer alone; leaving the control gives the arrow.
    control->callMouseMove(At(1, 3).x(), At(1, 3).y());
    control->callLostFocus();
    EXPECT_EQ(Pointer(), Qt::ArrowCursor);
    control->callMouseMove(At(1, 3).x(), At(1, 3).y());
    EXPECT_EQ(Pointer(), Qt::ArrowCursor);
    control->callGotFocus();
    control->callMouseMove(At(1, 3).x(), At(1, 3).y());
    EXPECT_EQ(Pointer(), Qt::IBeamCursor);
    control->callMouseExit();
    EXPECT_EQ(Pointer(), Qt::ArrowCursor);
    EXPECT_EQ(control->Count(QStringLiteral("MouseExit")), 1);
}

// ---- The setters ----------------------------------------------------------------------------------

TEST_F(FormattedTextWidgetMouseTest, SettersRedrawOnlyForAChangeAndReportOnlyAMovedCaret)
{
    int draws = 0;
    control->hostEvents().PostDisplayDraw = [&](FTGraphics&) { ++draws; };
    Load(*control, QStringLiteral("hello world\nsecond"));

    draws = 0;
    control->events.clear();
    control->deselectAll();
    EXPECT_EQ(draws, 0) << "nothing to deselect";
    EXPECT_TRUE(control->events.isEmpty());

    control->selectSegment(control->getDoc()->newInsertionOffset(0, 8),
                           control->getDoc()->newInsertionOffset(0, 2));
    EXPECT_EQ(State(*control), QStringLiteral("he[llo wo]rld\nsecond"));
    control->selectSegment(0, 2, 0, 8);
    EXPECT_EQ(State(*control), QStringLiteral("he[llo wo]rld\nsecond"));
    draws = 0;
    control->deselectAll();
    EXPECT_EQ(draws, 1);

    // Past the last paragraph: into the last one, at its end.
    control->setInsertionPoint(9, 3, true);
    EXPECT_EQ(State(*control), QStringLiteral("hello world\nsecond|"));
    control->setInsertionPoint(1, 3, true);
    control->events.clear();
    control->setInsertionPoint(1, 3, true);
    control->setInsertionPoint(control->getDoc()->getParagraph(1).get(), 3, true);
    EXPECT_FALSE(control->events.contains(QStringLiteral("InsertionPointChanged")));
    control->setInsertionPoint(1, 4, true);
    EXPECT_EQ(control->Count(QStringLiteral("InsertionPointChanged")), 1);

    control->InhibitSelections = true;
    draws = 0;
    control->selectAll();
    EXPECT_FALSE(control->getDoc()->isSelected(false));
    EXPECT_EQ(draws, 1) << "redrawn all the same";
    control->InhibitSelections = false;
}

// ---- The contextual press -----------------------------------------------------------------------

TEST_F(FormattedTextWidgetMouseTest, KeysAreTypedAfterAContextualMenuClosesWithoutAChoice)
{
    Load(*control, QStringLiteral("ab|cd"));
    control->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(control.get()));
    control->hostEvents().ConstructContextualMenu = [](const MenuItemPtr& base, int32_t, int32_t) {
        base->Append(MenuItem::New(QStringLiteral("HostEntry")));
        return true;
    };
    int chosen = 0;
    control->hostEvents().ContextualMenuAction = [&](const MenuItemPtr&) { return ++chosen, true; };

    // The right button's press, as Qt's window delivers it, then its menu,
    // dismissed with Escape.
    const QPoint point = At(0, 4);
    QTest::mousePress(control.get(), Qt::RightButton, {}, point);
    QTimer::singleShot(0, control.get(), [] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    QContextMenuEvent request(QContextMenuEvent::Mouse, point, control->mapToGlobal(point));
    QApplication::sendEvent(control.get(), &request);
    QTest::mouseRelease(control.get(), Qt::RightButton, {}, point);
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(State(*control), QStringLiteral("ab|cd")) << "the caret did not move";
    controltest::Press(*control, QStringLiteral("x"));
    EXPECT_EQ(State(*control), QStringLiteral("abx|cd"));

    // No menu at all ends the press too.
    control->hostEvents().ConstructContextualMenu = {};
    QTest::mousePress(control.get(), Qt::RightButton, {}, point);
    EXPECT_TRUE(control->m_gesture.inMouseDownEvent);
    QApplication::sendEvent(control.get(), &request);
    EXPECT_FALSE(control->m_gesture.inMouseDownEvent);
    controltest::Press(*control, QStringLiteral("y"));
    EXPECT_EQ(State(*control), QStringLiteral("abxy|cd"));

    // A quick second right press comes as Qt's double click, for which no
    // menu follows; its release ends it.
    QTest::mouseDClick(control.get(), Qt::RightButton, {}, point);
    EXPECT_TRUE(control->m_gesture.inMouseDownEvent);
    QTest::mouseRelease(control.get(), Qt::RightButton, {}, point);
    controltest::Press(*control, QStringLiteral("w"));
    EXPECT_EQ(State(*control), QStringLiteral("abxyw|cd"));

    // The Menu key opens the menu at the caret.
    QPoint asked;
    control->hostEvents().ConstructContextualMenu = [&](const MenuItemPtr&, int32_t x, int32_t y) {
        asked = QPoint(x, y);
        return false;
    };
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(5, 5), control->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(control.get(), &key);
    EXPECT_EQ(asked, control->inputMethodQuery(Qt::ImCursorRectangle).toRect().bottomLeft());

    // A press the focus leaves before its release.
    Press(At(0, 1), 100);
    control->callLostFocus();
    controltest::Press(*control, QStringLiteral("z"));
    EXPECT_EQ(State(*control), QStringLiteral("az|bxywcd"));
}

// ---- Random gestures ----------------------------------------------------------------------------

// Seeded random presses, clicks in quick series, drags inside and beyond the
// control, Shift-presses and wheel turns over a few paragraphs: after every
// gesture the control is back at rest (no press under way, updates not held,
// keys typed), the caret and the selection lie inside the document in order,
// and the document's text is what it was.
TEST_F(FormattedTextWidgetMouseTest, RandomGesturesLeaveTheControlAtRest)
{
    const QString text = QStringLiteral("One two three.\n\nVier fünf, sechs-sieben\nthe end");
    for (quint32 seed = 1; seed <= 40; ++seed) {
        QRandomGenerator random(seed);
        control = OpenClocked();
        Load(*control, text);
        const int w = control->width();
        const int h = control->height();
        auto point = [&] { return QPoint(random.bounded(-20, w + 20), random.bounded(-20, h + 20)); };
        for (int gesture = 0; gesture < 30; ++gesture) {
            const int kind = random.bounded(5);
            const QPoint at = kind == 0 ? At(random.bounded(4), random.bounded(8)) : point();
            const auto modifiers = kind == 2 ? Qt::ShiftModifier : Qt::NoModifier;
            if (kind == 4) {
                QWheelEvent wheel(at, control->mapToGlobal(at), {}, QPoint(0, random.bounded(-240, 241)),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(control.get(), &wheel);
            } else {
                Press(at, random.bounded(0, 40), modifiers);
                for (int moves = kind == 3 ? random.bounded(1, 6) : 0; moves > 0; --moves)
                    Move(point(), random.bounded(0, 20));
                Release(at);
            }
            const QString where = QStringLiteral("seed %1 gesture %2").arg(seed).arg(gesture);
            EXPECT_FALSE(control->isUpdateInhibited()) << where.toStdString();
            FTDocument& document = *control->getDoc();
            const FTInsertionOffsetPtr caret = document.getInsertionOffset();
            ASSERT_NE(document.getParagraph(caret->paragraph), nullptr) << where.toStdString();
            if (document.isSelected(false)) {
                FTInsertionOffsetPtr start;
                FTInsertionOffsetPtr end;
                document.getSelectionRange(start, end);
                EXPECT_LE(start->compare(end.get()), 0) << where.toStdString();
                EXPECT_NE(document.getParagraph(end->paragraph), nullptr) << where.toStdString();
            }
            EXPECT_EQ(Plain(State(*control)), text) << where.toStdString();
        }
        // At rest, a key is typed.
        Press(At(3, 3), 100);
        Release(At(3, 3));
        controltest::Press(*control, QStringLiteral("x"));
        EXPECT_EQ(Plain(State(*control)),
                  QString(text).replace(QStringLiteral("the end"), QStringLiteral("thex end")))
            << "seed " << seed;
    }
}

} // namespace
