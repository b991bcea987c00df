// The input window on its own: its geometry as the text, the size and the
// box change (with a fixed line measure), the text it hands back, and the
// focus leaving its text area with Tab.

#include "library/ui/VizuDialog_Input.h"
#include "MessageDialogTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

namespace {

using namespace qmtest;

using windowtest::Box;

void ExpectRects(const VizuDialog_Input& window, const std::vector<Box>& expected)
{
    // The explanation and the text area are handed over by name; the other names in expected are
    // left to the shared helper.
    ExpectDialogRects(window, {{"labExplanation", window.labExplanation()}, {"teaInput", window.teaInput()}},
                      expected);
}

// The bold message wraps at its width divided by 1.07.
QString MessageLines(int lines, int labelWidth)
{
    // The cast drops the fraction: a label 320 wide wraps its message at 299, one 440 wide at 411.
    // The explanation isn't bold, so its texts are built for the full label width.
    return FixedMeasure::Lines(lines, static_cast<int>(labelWidth / 1.07));
}

class InputWindow : public ::testing::Test
{
protected:
    // The measure is declared before the window, so it is built first and destroyed last. Tests
    // that make further windows don't hand it over either: it works by being alive.
    FixedMeasure measure;
    VizuDialog_Input window;
};

TEST_F(InputWindow, NewWindowHasOnlyOKAndAnEmptyAreaBelowTheLabels)
{
    EXPECT_EQ(window.size(), QSize(480, 165));
    EXPECT_EQ(window.minimumSize(), QSize(480, 165));
    EXPECT_FALSE(window.bbnOK()->isHidden());
    EXPECT_TRUE(window.bbnCancel()->isHidden());
    EXPECT_TRUE(window.bbnAlternate()->isHidden());
    EXPECT_TRUE(window.cbxNeverShowAgain()->isHidden());
    EXPECT_TRUE(window.labMessage()->text().isEmpty());
    EXPECT_EQ(window.labExplanation()->text(), QStringLiteral("Explanation")) << "until SetExplanation";
    EXPECT_TRUE(window.teaInput()->toPlainText().isEmpty());
    // The hidden box has its place already, at 100, inside the area that runs from 70 to 115. That
    // is why showing the box must shorten the area.
    ExpectRects(window, {{"labMessage", {135, 25, 320, 15}},
                         {"labExplanation", {135, 45, 320, 15}},
                         {"teaInput", {135, 70, 320, 45}},
                         {"cbxNeverShowAgain", {135, 100, 320, 20}},
                         {"bbnAlternate", {245, 130, 100, 20}},
                         {"bbnCancel", {15, 130, 100, 20}},
                         {"bbnOK", {360, 130, 100, 20}},
                         {"cnvLogo", {15, 15, 100, 100}}});
    // A window nobody has answered reads as cancelled, with no text.
    EXPECT_EQ(window.GetButton(), e_DialogResult::Cancel);
    EXPECT_TRUE(window.GetInput().isEmpty());
    EXPECT_FALSE(window.NeverShow());
}

TEST_F(InputWindow, LinesMoveTheAreaDownWithoutChangingItsHeight)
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
    // The least height of 165 covers two lines in all, and each further line adds 15. Three and
    // one make four, so 165 + 2 * 15 = 195. An empty explanation keeps a line of 15 under a
    // message of one line, to make up the two, but shrinks to 0 under three lines, where 165 + 15
    // = 180.
    const Case cases[] = {
        {"one line each", 1, 1, 165, 15, 45, 15},
        {"message of three", 3, 1, 195, 45, 75, 15},
        {"empty explanation under one line", 1, 0, 165, 15, 45, 15},
        {"empty explanation under three lines", 3, 0, 180, 45, 75, 0},
        {"explanation of two", 1, 2, 180, 15, 45, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window for each case keeps the lines of the case before from counting.
        VizuDialog_Input fresh;
        fresh.SetMessage(QStringLiteral("Title"), MessageLines(c.messageLines, 320));
        fresh.SetExplanation(c.explanationLines ? FixedMeasure::Lines(c.explanationLines, 320) : QString());
        EXPECT_EQ(fresh.height(), c.height);
        // The minimum rises along with the height, so the window can't be made too small for its
        // lines.
        EXPECT_EQ(fresh.minimumHeight(), c.height);
        EXPECT_EQ(fresh.labMessage()->height(), c.messageHeight);
        EXPECT_EQ(fresh.labExplanation()->geometry(), QRect(135, c.explanationTop, 320, c.explanationHeight));
        // The area starts 10 below the explanation: 45 + 15 + 10 = 70 with one line each, and 75 +
        // 15 + 10 = 100 under a message of three.
        EXPECT_EQ(fresh.teaInput()->geometry(),
                  QRect(135, c.explanationTop + c.explanationHeight + 10, 320, 45));
        EXPECT_EQ(fresh.bbnOK()->y(), c.height - 35);
    }
}

// The crash report: 600 × 300 asked, a one-line message, an explanation of two.
TEST_F(InputWindow, CrashReportSizeGivesTheAreaTheRoom)
{
    // The size is set first, because the texts below are built for labels of 600 - 160 = 440.
    window.SetDimensions(600, 300);
    window.SetMessage(QStringLiteral("Crash Detected"), MessageLines(1, 440));
    window.SetExplanation(FixedMeasure::Lines(2, 440));
    window.SetInput(QStringLiteral("Please give us some information about what you were doing..."));
    window.bbnCancel()->setVisible(true);
    // Two lines are covered by the 300 asked for; the third adds 15 to it. The area then begins at
    // 45 + 30 + 10 = 85 and ends 50 above the bottom, which leaves 315 - 50 - 85 = 180.
    EXPECT_EQ(window.size(), QSize(600, 315));
    ExpectRects(window, {{"teaInput", {135, 85, 440, 180}},
                         {"labMessage", {135, 25, 440, 15}},
                         {"labExplanation", {135, 45, 440, 30}},
                         {"bbnOK", {480, 280, 100, 20}},
                         {"bbnCancel", {135, 280, 100, 20}},
                         {"bbnAlternate", {245, 280, 100, 20}},
                         {"cbxNeverShowAgain", {135, 250, 440, 20}}});
}

TEST_F(InputWindow, TheBoxTakesItsRowFromTheAreaOnce)
{
    // Hiding a box that is already hidden must not give the area a row it never lost.
    window.ShowCheckBox(false);
    EXPECT_EQ(window.teaInput()->height(), 45);
    window.ShowCheckBox(true);
    // The second call changes nothing: the area goes from 45 to 25, not to 5.
    window.ShowCheckBox(true);
    EXPECT_EQ(window.teaInput()->height(), 25);
    EXPECT_FALSE(window.cbxNeverShowAgain()->isHidden());
    EXPECT_EQ(window.size(), QSize(480, 165)) << "the window never grows for the box";
    window.ShowCheckBox(false);
    EXPECT_EQ(window.teaInput()->height(), 45);
}

TEST_F(InputWindow, ResetLeavesTheExplanation)
{
    window.SetDimensions(600, 250);
    window.SetMessage(QStringLiteral("T"), MessageLines(3, 440));
    window.SetExplanation(QStringLiteral("kept"));
    window.SetInput(QStringLiteral("typed"));
    window.ShowCheckBox(true);
    // Reset empties the text area, hides the box and brings the message back to one line, but the
    // explanation stays, so a caller using the window again must set a new one if the old doesn't
    // fit.
    window.Reset();
    EXPECT_EQ(window.labExplanation()->text(), QStringLiteral("kept"));
    EXPECT_TRUE(window.teaInput()->toPlainText().isEmpty());
    EXPECT_TRUE(window.cbxNeverShowAgain()->isHidden());
    EXPECT_EQ(window.labMessage()->height(), 15);
}

// Random steps keep every control where the layout puts it for the present
// lines (M message, E explanation), width W, height H and box.
TEST_F(InputWindow, RandomStepsKeepTheLayout)
{
    // The fixed seed gives the same steps on each run, so the step number in a failure is enough
    // to find it again.
    QRandomGenerator random(72);
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        // This is the width before the step. Texts are built for it, and a change of size later
        // may find them at another width, so the checks below read the lines from the labels
        // instead of remembering them.
        const int labelWidth = window.width() - 160;
        switch (random.bounded(4)) {
        case 0:
            // The width changes by -40 to 59, so it can ask for less than the minimum. About one
            // step in three also asks for a height near the present one; the others pass 0.
            window.SetDimensions(
                window.width() + static_cast<int>(random.bounded(-40, 60)),
                random.bounded(3) == 0 ? window.height() + static_cast<int>(random.bounded(-20, 40)) : 0);
            break;
        case 1:
            window.SetMessage(QStringLiteral("Title"),
                              MessageLines(static_cast<int>(random.bounded(0, 7)), labelWidth));
            break;
        case 2:
            window.SetExplanation(FixedMeasure::Lines(static_cast<int>(random.bounded(0, 7)), labelWidth));
            break;
        default:
            window.ShowCheckBox(random.bounded(2) == 0);
            break;
        }
        const int W = window.width();
        const int H = window.height();
        // A line is 15 high under the fixed measure, so a label's height gives its lines.
        const int M = window.labMessage()->height() / 15;
        const int E = window.labExplanation()->height() / 15;
        const bool box = !window.cbxNeverShowAgain()->isHidden();
        ASSERT_GE(M + E, 2);
        // Lines raise the minimum height but leave the minimum width alone. With M = 3 and E = 1
        // it is 165 + 30 = 195.
        ASSERT_EQ(window.minimumSize(), QSize(480, 165 + 15 * (M + E - 2)));
        ASSERT_GE(H, window.minimumHeight());
        // The message starts at 25, with a gap of 5 below it and of 10 below the explanation,
        // which makes 40 besides the lines.
        const int areaTop = 40 + 15 * (M + E);
        ExpectRects(window, {{"labMessage", {135, 25, W - 160, 15 * M}},
                             {"labExplanation", {135, 30 + 15 * M, W - 160, 15 * E}},
                             {"teaInput", {135, areaTop, W - 160, H - (box ? 70 : 50) - areaTop}},
                             {"cbxNeverShowAgain", {135, H - 65, W - 160, 20}},
                             {"bbnAlternate", {245, H - 35, 100, 20}},
                             {"bbnCancel", {W - 465, H - 35, 100, 20}},
                             {"bbnOK", {W - 120, H - 35, 100, 20}},
                             {"cnvLogo", {15, 15, 100, 100}}});
        // Failures inside ExpectRects don't end this test by themselves; stopping here keeps one
        // broken step from being reported again by the steps after it.
        if (HasFailure()) return;
    }
}

// Types as a person would: Return for each line break.
void Type(QPlainTextEdit* area, const QString& text)
{
    // Going through key events tests what the area makes of the keys, which setting its text
    // directly would pass by.
    for (const QChar character : text)
        if (character == QLatin1Char('\n'))
            QTest::keyClick(area, Qt::Key_Return);
        else
            QTest::keyClicks(area, QString(character));
}

TEST(InputWindowText, OnlyOKHandsTheTextBackAsItStands)
{
    struct Case
    {
        const char* name;
        QString prepared;
        // Empty: the text is left as prepared; "<clear>" empties it.
        QString typed;
        std::function<void(VizuDialog_Input&)> close;
        QString expected;
    };
    const auto ok = [](VizuDialog_Input& w) { QTest::mouseClick(w.bbnOK(), Qt::LeftButton); };
    const QString prepared = QStringLiteral("Please give us some information...");
    // The last text has blanks at the start and end, an empty line and a final line break, so
    // trimming would show. The cases that don't end in OK expect an empty text even though the
    // area was filled.
    const Case cases[] = {
        {"OK, untouched", prepared, {}, ok, prepared},
        {"OK, emptied", prepared, QStringLiteral("<clear>"), ok, QString()},
        {"OK, blanks and line breaks", QString(), QStringLiteral("  two\n\nlines  \n"), ok,
         QStringLiteral("  two\n\nlines  \n")},
        {"Cancel", prepared, QStringLiteral("typed"),
         [](VizuDialog_Input& w) { QTest::mouseClick(w.bbnCancel(), Qt::LeftButton); }, QString()},
        {"Alternate", prepared, QStringLiteral("typed"),
         [](VizuDialog_Input& w) { QTest::mouseClick(w.bbnAlternate(), Qt::LeftButton); }, QString()},
        {"Escape", prepared, QStringLiteral("typed"),
         [](VizuDialog_Input& w) { QTest::keyClick(&w, Qt::Key_Escape); }, QString()},
        {"closed by the window system", prepared, {}, [](VizuDialog_Input& w) { w.close(); }, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VizuDialog_Input window;
        window.SetInput(c.prepared);
        // Cancel and Alternate start out hidden and are shown for the cases that click them.
        window.bbnCancel()->setVisible(true);
        window.bbnAlternate()->setVisible(true);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // An empty typed text already means untouched, so emptying the area needs a mark of its
        // own.
        if (c.typed == QStringLiteral("<clear>")) {
            window.teaInput()->clear();
        } else if (!c.typed.isEmpty()) {
            window.teaInput()->setFocus();
            // With the prepared text selected, the first key replaces it instead of adding to it.
            window.teaInput()->selectAll();
            Type(window.teaInput(), c.typed);
        }
        c.close(window);
        EXPECT_FALSE(window.isVisible());
        // The text is read after the window has closed, so the answer must outlast the closing.
        EXPECT_EQ(window.GetInput(), c.expected);
    }
}

TEST(InputWindowText, TabLeavesTheAreaInsteadOfTyping)
{
    VizuDialog_Input window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A Qt widget has the keyboard focus only while its window is active, so activation comes
    // before setFocus.
    window.activateWindow();
    window.teaInput()->setFocus();
    // By default a QPlainTextEdit takes Tab as a character; here the key must leave the text empty
    // and move the focus on.
    QTest::keyClick(window.teaInput(), Qt::Key_Tab);
    EXPECT_TRUE(window.teaInput()->toPlainText().isEmpty());
    EXPECT_FALSE(window.teaInput()->hasFocus());
}

} // namespace
