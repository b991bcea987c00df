// A story may be a book: at any length, in every view, after a jump or a
// scroll the caret's line is drawn where the control places the caret (the
// place the input method is told and clicks are measured from). The caret
// is on, so it is drawn in its own column of the display (within a pixel).

#include "ControlTestSupport.h"
#include "KeyTestSupport.h"

namespace {

using namespace controltest;

// Two lines a paragraph at the control's width, with the default style's
// space after: 36,000 paragraphs are about 2,000 pages.
const QString kSentence = QStringLiteral("The ferry left the harbour at a quarter past eight, and the gulls "
                                         "followed it out past the breakwater while the passengers watched "
                                         "the town grow small behind them.");

struct Case
{
    int paragraphs;
    // Keys, or "middle" for the caret put in the middle paragraph and
    // scrolled to, "bar" for the scroll bar dragged to its middle.
    const char* steps;
};

const Case kCases[] = {
    {600, "Down End"},
    {600, "C-End"},
    {36000, "C-End"},
    {36000, "middle"},
    {36000, "C-End C-Home Right"},
    {36000, "C-End PgUp Up"},
    {36000, "middle a b c"},
    {36000, "bar Down End"},
};

class FormattedTextWidgetLongStoryTest : public ControlFixture
{
protected:
    // The dark pixels in the rows of the caret's line, and whether the caret
    // itself is drawn in its column.
    static std::pair<int, bool> CaretLine(TestControl& control)
    {
        const QRect caret = control.inputMethodQuery(Qt::ImCursorRectangle).toRect().translated(-1, -1);
        const QImage& display = control.getDisplayPicture();
        int ink = 0;
        int caretInk = 0;
        for (int y = std::max(caret.top(), 0); y <= std::min(caret.bottom(), display.height() - 1); ++y) {
            for (int x = 0; x < display.width(); ++x)
                if (qGray(display.pixel(x, y)) < 128) ++ink;
            // Within a pixel of its place, as rounding puts it.
            for (int x = std::max(caret.x() - 1, 0); x <= std::min(caret.x() + 1, display.width() - 1); ++x)
                if (qGray(display.pixel(x, y)) < 128) {
                    ++caretInk;
                    break;
                }
        }
        return {ink, caretInk > caret.height() / 2};
    }

    static void Step(TestControl& control, const QString& step)
    {
        FTDocument& document = *control.getDoc();
        if (step == QLatin1String("middle")) {
            document.setInsertionPoint(document.getParagraphCount() / 2, 40, true);
            control.setScrollToCaretFlag();
            control.update();
        } else if (step == QLatin1String("bar")) {
            FTScrollbar& bar = *control.getVerticalScrollbar();
            bar.setValue(bar.maximum() / 2);
            return;
        } else {
            Press(control, step);
        }
        control.updateDraw();
    }
};

TEST_F(FormattedTextWidgetLongStoryTest, TheCaretsLineIsDrawnWhereTheCaretIsPlaced)
{
    for (const EditingView& view : kEditingViews) {
        for (const Case& c : kCases) {
            auto control = Open(700, 520);
            control->callGotFocus();
            view.set(*control);
            control->setText(QStringList(c.paragraphs, kSentence).join(QLatin1Char('\n')));
            control->update(true, true, 0);
            for (const QString& step : QString::fromUtf8(c.steps).split(QLatin1Char(' ')))
                Step(*control, step);
            const std::string what =
                std::string(view.name) + ", " + std::to_string(c.paragraphs) + " paragraphs: " + c.steps;
            const auto [ink, caretDrawn] = CaretLine(*control);
            EXPECT_GT(ink, 100) << what;
            EXPECT_TRUE(caretDrawn) << what;
        }
    }
}

// Without wrapping the page is 100 inches wide: keys typed into a line of
// 900 characters in the middle of a long story are each shown, at the
// caret, until the line wraps and after.
TEST_F(FormattedTextWidgetLongStoryTest, EachKeyTypedIntoALongUnwrappedLineIsShown)
{
    auto control = Open(700, 520);
    control->callGotFocus();
    control->setNormalViewMode();
    control->adjustPageSize();
    QStringList story(26000, QStringLiteral("a short one"));
    story[13000] = QString(kSentence + QLatin1Char(' ')).repeated(6).left(900);
    control->setText(story.join(QLatin1Char('\n')));
    control->update(true, true, 0);
    control->getDoc()->setInsertionPoint(13000, 900, true);
    Step(*control, QStringLiteral("End"));
    for (int key = 0; key < 400; ++key) {
        Step(*control, QStringLiteral("x"));
        const auto [ink, caretDrawn] = CaretLine(*control);
        ASSERT_TRUE(caretDrawn) << "key " << key;
        ASSERT_GT(ink, 20) << "key " << key;
    }
    EXPECT_EQ(control->getDoc()->getParagraph(13000)->getLength(), 1300);
}

// Wrapped to the control, the text has nothing to the left or right of the
// display: the caret at a line's end does not scroll the text across (the
// horizontal bar is hidden, so nothing could scroll it back), and a view
// scrolled across before is not carried into this one.
TEST_F(FormattedTextWidgetLongStoryTest, TheWrappedViewNeverScrollsAcross)
{
    auto control = Open(700, 520);
    control->callGotFocus();
    control->setNormalViewMode();
    control->adjustPageSize();
    control->setText(QStringList(600, kSentence).join(QLatin1Char('\n')));
    control->update(true, true, 0);
    Step(*control, QStringLiteral("End"));
    ASSERT_LT(control->getXDisplayPosition(), 0) << "unwrapped, the line's end lies to the right";
    control->setEditViewMode(0.01);
    EXPECT_EQ(control->getXDisplayPosition(), 0);
    for (const QString& keys : {QStringLiteral("C-Home End"), QStringLiteral("Down End x y z"),
                                QStringLiteral("C-End Space Space Space")}) {
        for (const QString& step : keys.split(QLatin1Char(' ')))
            Step(*control, step);
        EXPECT_EQ(control->getXDisplayPosition(), 0) << keys.toStdString();
    }
}

} // namespace
