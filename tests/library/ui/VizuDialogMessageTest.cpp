// The message window on its own: its geometry as controls are shown, texts
// set and the size changed (with a fixed line measure). Its answers are held
// with its siblings' in DialogWindowAnswersTest.

#include "library/ui/VizuLink.h"
#include "MessageDialogTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

namespace {

using namespace qmtest;

using windowtest::Box;

void ExpectRects(const VizuDialog_Message& window, const std::vector<Box>& expected)
{
    // The explanation and the link are this window's additions to the shared names. Callers may
    // list just the controls a step should have moved.
    ExpectDialogRects(window, {{"labExplanation", window.labExplanation()}, {"linkURL", window.linkURL()}},
                      expected);
}

class MessageWindow : public ::testing::Test
{
protected:
    // Declared ahead of the window, the measure is in place while the window is built and still
    // there when it is destroyed.
    FixedMeasure measure;
    VizuDialog_Message window;
};

TEST_F(MessageWindow, NewWindowIsTheLeastWithOnlyOK)
{
    EXPECT_EQ(window.size(), QSize(360, 125));
    EXPECT_EQ(window.minimumSize(), QSize(360, 125));
    EXPECT_TRUE(window.labMessage()->text().isEmpty());
    EXPECT_TRUE(window.labExplanation()->text().isEmpty());
    EXPECT_TRUE(ShownTitle(window).isEmpty());
    EXPECT_TRUE(window.cbxNeverShowAgain()->isHidden());
    EXPECT_TRUE(window.linkURL()->isHidden());
    EXPECT_FALSE(window.bbnOK()->isHidden());
    EXPECT_TRUE(window.bbnCancel()->isHidden());
    EXPECT_TRUE(window.bbnAlternate()->isHidden());
    // The message holds room for two lines and the explanation for one. The hidden box and link
    // rows share the explanation's place at 60, since hidden rows take no height; showing one
    // makes its room.
    ExpectRects(window, {{"labMessage", {135, 25, 200, 30}},
                         {"labExplanation", {135, 60, 200, 15}},
                         {"cbxNeverShowAgain", {135, 60, 200, 20}},
                         {"linkURL", {135, 60, 200, 20}},
                         {"bbnAlternate", {125, 90, 100, 20}},
                         {"bbnCancel", {130, 90, 100, 20}},
                         {"bbnOK", {240, 90, 100, 20}},
                         {"cnvLogo", {15, 15, 100, 100}}});
    EXPECT_EQ(window.GetButton(), e_DialogResult::Cancel);
    EXPECT_FALSE(window.NeverShow());
}

TEST_F(MessageWindow, WidthWidensTheTextAndMovesCancelAndOK)
{
    // Zero asks for less than the minimum, so both sides are raised to it.
    window.SetDimensions(0, 0);
    EXPECT_EQ(window.size(), QSize(360, 125));

    window.SetDimensions(550, 0);
    EXPECT_EQ(window.size(), QSize(550, 125));
    // The window is 190 wider than the least: the labels go from 200 to 390, and Cancel and OK
    // move by 190, to 320 and 430. Alternate keeps its place from the left.
    ExpectRects(window, {{"labMessage", {135, 25, 390, 30}},
                         {"labExplanation", {135, 60, 390, 15}},
                         {"cbxNeverShowAgain", {135, 60, 390, 20}},
                         {"linkURL", {135, 60, 390, 20}},
                         {"bbnAlternate", {125, 90, 100, 20}},
                         {"bbnCancel", {320, 90, 100, 20}},
                         {"bbnOK", {430, 90, 100, 20}}});

    // An explanation of four lines, then the box.
    window.SetMessage(QStringLiteral("Title"), FixedMeasure::Lines(1, 390 * 100 / 107));
    window.SetExplanation(FixedMeasure::Lines(4, 390));
    // The one line of message still takes the room of two, so there are six lines: 80 + 6 * 15 =
    // 170.
    EXPECT_EQ(window.size(), QSize(550, 170));
    ExpectRects(window, {{"labExplanation", {135, 60, 390, 60}}, {"bbnOK", {430, 135, 100, 20}}});
    window.ShowCheckBox(true);
    EXPECT_EQ(window.size(), QSize(550, 190));
    // The box adds its row of 20 to the minimum height as well, while the minimum width stays 360
    // although the window is 550 wide.
    EXPECT_EQ(window.minimumSize(), QSize(360, 190));
    ExpectRects(window, {{"cbxNeverShowAgain", {135, 125, 390, 20}},
                         {"bbnAlternate", {125, 155, 100, 20}},
                         {"bbnCancel", {320, 155, 100, 20}},
                         {"bbnOK", {430, 155, 100, 20}}});
}

TEST_F(MessageWindow, ExtraHeightStaysBelowTheTextAndLinesAddToIt)
{
    // The least height is 125, so 75 of the 200 are extra. They go between the text and the bottom
    // rows: the box's place moves from 60 to 135 and the buttons from 90 to 165.
    window.SetDimensions(550, 200);
    EXPECT_EQ(window.size(), QSize(550, 200));
    EXPECT_EQ(window.minimumHeight(), 125);
    ExpectRects(window, {{"cbxNeverShowAgain", {135, 135, 390, 20}}, {"bbnOK", {430, 165, 100, 20}}});
    // The message is built for 390 / 1.07 = 364 and grows from its two lines of room to three. The
    // explanation, not set yet, still holds one line, so the minimum is 80 + 4 * 15 = 140, and the
    // extra 75 make 215.
    window.SetMessage(QStringLiteral("Title"), FixedMeasure::Lines(3, 364));
    EXPECT_EQ(window.size(), QSize(550, 215));
    EXPECT_EQ(window.minimumHeight(), 140);
}

TEST_F(MessageWindow, LinesOfMessageAndExplanation)
{
    struct Case
    {
        const char* name;
        int messageLines;
        int explanationLines;
        int height;
        int messageHeight;
        int explanationTop;
        int explanationHeight;
    };
    // The window stays 200 wide for its labels: the message wraps at 186.
    const Case cases[] = {
        {"one line each", 1, 1, 125, 30, 60, 15},
        {"message of three lines", 3, 0, 125, 45, 75, 0},
        {"message of three, explanation of two", 3, 2, 155, 45, 75, 30},
        {"message alone of five", 5, 0, 155, 75, 105, 0},
        {"explanation of two under one line", 1, 2, 140, 30, 60, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VizuDialog_Message fresh;
        fresh.SetMessage(QStringLiteral("Title"), FixedMeasure::Lines(c.messageLines, 186));
        fresh.SetExplanation(c.explanationLines ? FixedMeasure::Lines(c.explanationLines, 200) : QString());
        EXPECT_EQ(fresh.height(), c.height);
        // The window was given no size, so there is no extra height and it stands at its minimum.
        EXPECT_EQ(fresh.minimumHeight(), c.height);
        EXPECT_EQ(fresh.labMessage()->height(), c.messageHeight);
        EXPECT_EQ(fresh.labExplanation()->y(), c.explanationTop);
        EXPECT_EQ(fresh.labExplanation()->height(), c.explanationHeight);
        EXPECT_EQ(fresh.bbnOK()->y(), c.height - 35);
    }
}

TEST_F(MessageWindow, ShrinkingTextGivesTheLinesBack)
{
    window.SetMessage(QStringLiteral("Title"), FixedMeasure::Lines(6, 186));
    window.SetExplanation(FixedMeasure::Lines(2, 200));
    // Six lines and two make 80 + 8 * 15 = 200. The starting height is asserted, since shrinking
    // proves nothing unless the window had grown.
    ASSERT_EQ(window.height(), 200);
    window.SetMessage(QStringLiteral("Title"), FixedMeasure::Lines(1, 186));
    // The message alone would take two lines, so the empty explanation keeps one to make up the
    // least of three, and the window is back at 80 + 45 = 125.
    window.SetExplanation(QString());
    // Qt holds a window at its minimum: the minimum must come down first.
    EXPECT_EQ(window.size(), QSize(360, 125));
    EXPECT_EQ(window.minimumHeight(), 125);
    EXPECT_EQ(window.bbnOK()->y(), 90);
}

TEST_F(MessageWindow, ParagraphsCountedAsTheyStand)
{
    const QString line = FixedMeasure::Lines(1, 186);
    struct Case
    {
        const char* name;
        QString message;
        int lines;
    };
    // A line feed, a carriage return and the two together each end one line; counting the pair as
    // two would give the first case four. The counts lie above the two lines a message takes at
    // least, so that floor can't hide a wrong one.
    const Case cases[] = {
        {"three paragraphs", line + "\n" + line + "\r\n" + line, 3},
        {"a trailing line end adds a line", line + "\n" + line + "\n" + line + "\n", 4},
        {"an empty line between two paragraphs", line + "\n\n" + line + "\r" + line, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VizuDialog_Message fresh;
        fresh.SetMessage(QStringLiteral("Title"), c.message);
        EXPECT_EQ(fresh.labMessage()->height(), 15 * c.lines);
    }
}

TEST_F(MessageWindow, BoldMessageWrapsNarrowerThanItsLabel)
{
    window.SetDimensions(450, 0);
    // The label is 450 - 160 = 290 wide, and 290 / 1.07 cut to a whole number gives the 271
    // expected below.
    ASSERT_EQ(window.labMessage()->width(), 290);
    // Widths recorded while the window was built and sized are dropped, leaving those of the next
    // two calls.
    measure.wrapWidths.clear();
    window.SetMessage(QStringLiteral("Title"), QStringLiteral("Message"));
    window.SetExplanation(QStringLiteral("Explanation"));
    // Comparing the whole list also fixes the order and the number of measurements: one for the
    // message, then one for the explanation.
    EXPECT_EQ(measure.wrapWidths, (std::vector<int32_t>{271, 290}));
}

TEST_F(MessageWindow, EmptyMessageShowsTheTitle)
{
    window.SetMessage(QStringLiteral("The title"), QString());
    // The title stays in its own place too; the label shows it in addition.
    EXPECT_EQ(ShownTitle(window), QStringLiteral("The title"));
    EXPECT_EQ(window.labMessage()->text(), QStringLiteral("The title"));
    window.SetMessage(QStringLiteral("The title"), QStringLiteral("The message"));
    EXPECT_EQ(window.labMessage()->text(), QStringLiteral("The message"));
}

TEST_F(MessageWindow, BoxAndLinkRowsGrowTheWindowOnce)
{
    window.ShowCheckBox(false);
    // An empty address means no link, whatever its text, so no row is added.
    window.ShowURL(QString(), QStringLiteral("ignored"));
    EXPECT_EQ(window.height(), 125);

    window.ShowCheckBox(true);
    // Showing the box again must not add a second 20 to the height.
    window.ShowCheckBox(true);
    EXPECT_EQ(window.height(), 145);
    EXPECT_FALSE(window.cbxNeverShowAgain()->isHidden());

    window.ShowURL(QStringLiteral("https://example.org/a"), QString());
    // While the link is shown, a further call neither adds a row nor changes its address or text;
    // the checks below still find the first address.
    window.ShowURL(QStringLiteral("https://example.org/b"), QStringLiteral("B"));
    EXPECT_EQ(window.height(), 165);
    EXPECT_EQ(window.minimumHeight(), 165);
    EXPECT_EQ(window.linkURL()->URL(), QStringLiteral("https://example.org/a"));
    EXPECT_EQ(window.linkURL()->Text(), QStringLiteral("https://example.org/a")) << "the address is its text";
    // With both rows shown the box stands at 100 and the link 20 above it, at 80. Alone, either
    // one takes the lower place.
    EXPECT_FALSE(window.linkURL()->geometry().intersects(window.cbxNeverShowAgain()->geometry()))
        << "two rows stand one above the other";
    EXPECT_EQ(window.bbnOK()->y(), 130);

    // The rows are taken back in the other order than they came, and the window must still return
    // to its least size.
    window.ShowURL(QString(), QString());
    window.ShowCheckBox(false);
    EXPECT_EQ(window.size(), QSize(360, 125));
    EXPECT_EQ(window.bbnOK()->y(), 90);
}

TEST_F(MessageWindow, LongCaptionWidensItsButtonAwayFromItsEdge)
{
    window.SetDimensions(500, 0);
    const QRect before = window.bbnCancel()->geometry();
    window.SetButtonCaption(window.bbnCancel(), QStringLiteral("Cancel"));
    EXPECT_EQ(window.bbnCancel()->geometry(), before) << "a short caption leaves the button";
    const QString wide = QStringLiteral("A caption much wider than one hundred pixels");
    for (QPushButton* button : {window.bbnOK(), window.bbnCancel(), window.bbnAlternate()}) {
        // The place is read anew for each button, just before its caption changes, as the edge to
        // hold is the one it has now.
        const QRect was = button->geometry();
        window.SetButtonCaption(button, wide);
        const QRect now = button->geometry();
        EXPECT_GT(now.width(), 100);
        EXPECT_GE(now.width(), button->sizeHint().width());
        // Alternate grows to the right from a fixed left edge, the other two grow to the left from
        // a fixed right edge.
        const bool alternate = button == window.bbnAlternate();
        EXPECT_EQ(alternate ? now.left() : now.right(), alternate ? was.left() : was.right())
            << "Alternate keeps clear of the icon, OK and Cancel of the window's edge";
    }
}

// Random steps keep every control where the layout puts it for the present
// lines (L, M), rows (R) and extra height (E).
TEST_F(MessageWindow, RandomStepsKeepTheLayout)
{
    // The seed is fixed, so a failing step comes up again under the same number.
    QRandomGenerator random(71);
    QString message;
    QString explanation;
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        // Texts are built for the width before the step; what they take up afterwards is read back
        // from the labels.
        const int labelWidth = window.width() - 160;
        switch (random.bounded(5)) {
        case 0:
            // The width may fall below the minimum, by up to 40, but a height passed here is at
            // least the present one, which is how extra height builds up; the other steps pass 0.
            window.SetDimensions(
                window.width() + static_cast<int>(random.bounded(-40, 60)),
                random.bounded(3) == 0 ? window.height() + static_cast<int>(random.bounded(0, 40)) : 0);
            break;
        case 1:
            message = FixedMeasure::Lines(static_cast<int>(random.bounded(0, 7)),
                                          static_cast<int>(labelWidth / 1.07));
            window.SetMessage(QStringLiteral("Title"), message);
            break;
        case 2:
            explanation = FixedMeasure::Lines(static_cast<int>(random.bounded(0, 7)), labelWidth);
            window.SetExplanation(explanation);
            break;
        case 3:
            window.ShowCheckBox(random.bounded(2) == 0);
            break;
        default:
            window.ShowURL(random.bounded(2) == 0 ? QStringLiteral("https://example.org") : QString(),
                           QString());
            break;
        }
        const int W = window.width();
        const int M = window.labMessage()->height() / 15;
        // L counts the lines of both labels, the message's M included, so the explanation's share
        // is L - M.
        const int L = M + window.labExplanation()->height() / 15;
        const bool box = !window.cbxNeverShowAgain()->isHidden();
        const bool link = !window.linkURL()->isHidden();
        const int R = (box ? 1 : 0) + (link ? 1 : 0);
        // What the window has above its minimum is the extra height, which the rows below the text
        // must carry.
        const int E = window.height() - window.minimumHeight();
        ASSERT_GE(L, 3);
        ASSERT_GE(E, 0);
        // With six lines and one row this is 80 + 90 + 20 = 190; at the least, with three lines
        // and no row, 125.
        ASSERT_EQ(window.minimumSize(), QSize(360, 80 + 15 * L + 20 * R));
        // This is the lower row's place. With L = 6, R = 1 and E = 0 it is 15 + 90 + 20 = 125, and
        // the buttons follow 30 below, at 155, which is 35 above the window's bottom.
        const int row = 15 + 15 * L + 20 * R + E;
        const int buttons = 45 + 15 * L + 20 * R + E;
        // The link moves up by 20 when the box is shown with it; otherwise the two have the same
        // place, hidden or not.
        ExpectRects(window, {{"labMessage", {135, 25, W - 160, 15 * M}},
                             {"labExplanation", {135, 30 + 15 * M, W - 160, 15 * (L - M)}},
                             {"cbxNeverShowAgain", {135, row, W - 160, 20}},
                             {"linkURL", {135, row - (box && link ? 20 : 0), W - 160, 20}},
                             {"bbnAlternate", {125, buttons, 100, 20}},
                             {"bbnCancel", {W - 230, buttons, 100, 20}},
                             {"bbnOK", {W - 120, buttons, 100, 20}},
                             {"cnvLogo", {15, 15, 100, 100}}});
        // The checks in ExpectRects don't stop the loop, so it ends here at the first step that
        // fails.
        if (HasFailure()) return;
    }
}

} // namespace
