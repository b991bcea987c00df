// The caret keys beyond single steps: Up and Down keep the column where the
// caret shows on indented and centred lines, also right after typing; the
// page keys scroll by a screen, with a bar and without one; the selecting
// keys' edges; and the edges a drag selection grows to.

#include "KeyTestSupport.h"
#include "textkit/lines/FTInsertionPoint.h"

#include <cstdlib>

namespace {

using namespace controltest;

// Most tests here load a text with its caret and selection marks, press keys written as words, and
// compare where caret, selection or scroll position end up. Caret() and CaretX() read the control
// as it stands at that moment, so a test that compares two positions has to store the first one
// before it presses the next key.
class FormattedTextWidgetNavigationTest : public ControlFixture
{
protected:
    // The dump reads like "(0, 2, False)": paragraph, offset within it, and a flag. Comparing the
    // whole string is stricter than comparing offsets, since the flag has to agree too.
    QString Caret() const { return control->getDoc()->getInsertionOffset()->dump(); }
    // Asks the same query an input method would, so the answer is a pixel position that includes
    // margins and centring, which a text offset cannot show.
    int CaretX() const { return control->inputMethodQuery(Qt::ImCursorRectangle).toRect().x(); }

    std::unique_ptr<TestControl> control;
};

TEST_F(FormattedTextWidgetNavigationTest, UpAndDownKeepTheColumnOnIndentedAndCentredLines)
{
    control = Open(400, 300);
    struct Case
    {
        const char* label;
        int32_t alignment;
        double leftMargin;
        double firstIndent;
    };
    const Case cases[] = {
        {"an indented paragraph", 1, 0.75, 0.5},
        {"a centred paragraph", 2, 0.0, 0.0},
        {"centred and indented", 2, 0.5, 0.25},
    };
    // Lines of different lengths, so that centring shifts each its own way.
    const QString text = QStringLiteral(
        "aaaa bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb cc dddddddddddddddddddddddddddddddddddddddddddd "
        "eeeeeeeeeeeeeeeeeeeeeeeeeeeee ffffffffffffffffffffffffffff gggggggggggggggggggggggggggggggggggg "
        "hhhh iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii");
    // The three cases run on one control, so each pass sets all three paragraph properties,
    // including the zeros, to keep the margins of the case before from leaking in.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The caret is loaded into an empty second paragraph, which leaves paragraph 0 holding
        // just the long text that is measured below.
        Load(*control, text + QStringLiteral("\n|"));
        FTParagraph& paragraph = *control->getDoc()->getParagraph(0);
        paragraph.setLeftMargin(c.leftMargin);
        paragraph.setFirstIndent(c.firstIndent);
        paragraph.setAlignment(c.alignment);
        // The lines must be broken with the new margins before they are counted and measured
        // below.
        control->update(true, true, 0);
        // Three lines are the least that give the second line a neighbour on both sides; with
        // fewer, the one-line moves below would have nowhere to go.
        ASSERT_GE(paragraph.getLineCount(), 3);
        // In the middle of the second line, then up, down and down: the caret
        // stays under itself (each line reaches under it).
        control->getDoc()->setInsertionPoint(
            0, paragraph.getLineLength(0, 0) + paragraph.getLineLength(1, 1) / 2, true);
        const QString start = Caret();
        const int x = CaretX();
        Press(*control, QStringLiteral("Up"));
        // Characters on different lines rarely share an edge, so the caret lands on the nearest
        // one; three pixels allow for that rounding but not for a line's centring shift.
        EXPECT_LE(std::abs(CaretX() - x), 3) << "one line up";
        Press(*control, QStringLiteral("Down"));
        EXPECT_EQ(Caret(), start);
        Press(*control, QStringLiteral("Down"));
        EXPECT_LE(std::abs(CaretX() - x), 3) << "one line down";
        Press(*control, QStringLiteral("Up"));
        EXPECT_EQ(Caret(), start);

        // Typed keys move the caret before the lines are broken again; Up
        // right after them lands where it lands once the redraw came between.
        QString landed[2];
        // The flag doubles as the array index: landed[0] is the run without a redraw between
        // typing and Up, landed[1] the run with one.
        for (const bool redrawn : {false, true}) {
            control->getDoc()->setInsertionPoint(0, paragraph.getLineLength(0, 0) + 8, true);
            // The words are separate keys, so this types the three characters xyz and no blanks.
            Press(*control, QStringLiteral("x y z"));
            if (redrawn) Tick(*control);
            Press(*control, QStringLiteral("Up"));
            landed[redrawn] = Caret();
            // Down returns to the end of the typed text and three backspaces remove it, so the
            // second run starts from the same text as the first.
            Press(*control, QStringLiteral("Down BS BS BS"));
        }
        EXPECT_EQ(landed[0], landed[1]) << "up right after typing";
    }
}

// Runs each key sequence twice, once in a burst and once with a timer tick after every key, and
// expects the same final state. The sequences mix typing, deleting and Return with keys that
// depend on line breaks, where a stale layout would send the caret to a different line.
TEST_F(FormattedTextWidgetNavigationTest, KeysFasterThanTheUpdateTimerFindTheSameLines)
{
    // Edit view 200 pixels wide: lines of 30 characters.
    control = Open(200, 300);
    control->setEditViewMode(0.0);
    const QString text = QStringLiteral(
        "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp qqqq\nnext one");
    const char* const sequences[] = {
        "S-Up S-Up S-Down",  "S-Up S-Up S-Up",     "Up S-Up S-Up",         "C-Home S-Down S-Down",
        "Up Up Down",        "x y z w v Home",     "x y z w v End S-Home", "Up x x x x x x S-End",
        "Up BS BS BS BS Up", "Up Return a b c Up",
    };
    for (const char* keys : sequences) {
        QString landed[2];
        for (const bool ticked : {false, true}) {
            Load(*control, text + QStringLiteral("|"));
            // Both runs start from a settled layout, so any difference comes from the keys and not
            // from the loading.
            Tick(*control);
            for (const QString& key : QString::fromLatin1(keys).split(QLatin1Char(' '))) {
                Press(*control, key);
                if (ticked) Tick(*control);
            }
            // The state holds text, caret and selection together, so a sequence that ends in the
            // right place with the wrong selection fails as well.
            landed[ticked] = State(*control);
        }
        EXPECT_EQ(landed[0], landed[1]) << keys;
    }
}

TEST_F(FormattedTextWidgetNavigationTest, PageKeysScrollByAScreenAndLeaveTheCaret)
{
    control = Open(400, 300);
    control->setText(Lines(120));
    Load(*control, Lines(120).replace(QStringLiteral("line 3"), QStringLiteral("line| 3")));
    FTScrollbar& bar = *control->getVerticalScrollbar();
    // A page step is measured against the display height, read from the control so that the test
    // does not depend on how much room the bars take.
    const int screen = control->getDisplayHeight();
    const QString caret = Caret();
    Press(*control, QStringLiteral("PgDn"));
    EXPECT_EQ(bar.value(), screen);
    // The first PgUp undoes the PgDn and reaches 0; the second has nothing left to scroll and must
    // stop there.
    Press(*control, QStringLiteral("PgUp PgUp"));
    EXPECT_EQ(bar.value(), 0) << "not above the top";
    // The suffix repeats the key a hundred times, enough to run past the end of 120 lines.
    Press(*control, QStringLiteral("PgDnx100"));
    EXPECT_EQ(bar.value(), bar.maximum()) << "not past the bar's end";
    EXPECT_EQ(Caret(), caret);
    EXPECT_FALSE(control->getDoc()->isSelected(false));
    EXPECT_EQ(control->getUndoManager()->isUndoable(), false);

    // Sent directly rather than through Press, because the test needs the event object afterwards
    // to see whether it was accepted.
    QKeyEvent command(QEvent::KeyPress, Qt::Key_PageUp, Qt::ControlModifier);
    QApplication::sendEvent(control.get(), &command);
    EXPECT_FALSE(command.isAccepted()) << "Ctrl with a page key is left to the menus";
    // The bar stands at its maximum, so a PgUp that was handled after all would show as a smaller
    // value.
    EXPECT_EQ(bar.value(), bar.maximum());
}

TEST_F(FormattedTextWidgetNavigationTest, PageKeysWithoutAVerticalBarDoNothing)
{
    // Horizontal bar yes, vertical bar no.
    control = Open(400, 300, Bars{true, false});
    Load(*control, Lines(120).replace(QStringLiteral("line 3"), QStringLiteral("line| 3")));
    const QString caret = Caret();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(control.get(), &down);
    // The key is still consumed although nothing scrolls, so it does not travel on to a parent
    // widget.
    EXPECT_TRUE(down.isAccepted());
    Press(*control, QStringLiteral("PgUp"));
    EXPECT_EQ(control->getYDisplayPosition(), 0);
    EXPECT_EQ(Caret(), caret);
    // Leaving early must not keep updates inhibited, or the control would stop redrawing after the
    // key.
    EXPECT_FALSE(control->isUpdateInhibited());
}

TEST_F(FormattedTextWidgetNavigationTest, SelectingKeysMoveTheEndTheCaretStandsAt)
{
    control = Open(400, 300);
    struct Case
    {
        const char* start;
        const char* keys;
        const char* after;
        const char* caret;
        const char* what;
    };
    // Square brackets mark the selection and the bar marks the caret. In the last case the caret
    // starts at 1, two S-Right take it to 3 and S-Left brings it back to 2, which leaves just "b"
    // selected between 1 and 2.
    const Case cases[] = {
        {"[ab cd]", "C-S-Left", "[ab] cd", "(0, 2, False)",
         "the end shrinks to the word before, not the blank"},
        {"ab\nc|d", "C-S-Home", "[ab\nc]d", "(1, 1, False)", "the caret stays where it was"},
        {"a|b\ncd", "C-S-End", "a[b\ncd]", "(0, 1, False)", "the caret stays where it was"},
        {"ab\n[cd]", "Up", "|ab\ncd", "(0, 0, True)", "from the character before the selection"},
        {"ab\n[c]d", "Down", "ab\ncd|", "(1, 2, False)", "from the selection's end"},
        {"a|bc", "S-Right S-Right S-Left", "a[b]c", "(0, 2, False)", "the moving end comes back"},
    };
    for (const Case& c : cases) {
        Load(*control, QString::fromUtf8(c.start));
        Press(*control, QLatin1String(c.keys));
        EXPECT_EQ(State(*control), QString::fromUtf8(c.after)) << c.what;
        // Checked apart from the state, whose brackets show the selection's range but not at which
        // end the caret stands.
        EXPECT_EQ(Caret(), QLatin1String(c.caret)) << c.what;
    }

    // Set after the table has run, since the cases above need selections to work.
    control->InhibitSelections = true;
    Load(*control, QStringLiteral("ab|cd"));
    Press(*control, QStringLiteral("S-Right S-Right"));
    EXPECT_EQ(State(*control), QStringLiteral("abcd|")) << "without selections Shift only moves";
}

TEST_F(FormattedTextWidgetNavigationTest, DragAnchorsGrowToWordAndParagraphEdges)
{
    control = Open(400, 300);
    Load(*control, QStringLiteral("one two\nthree|"));
    FTDocument& document = *control->getDoc();
    struct Case
    {
        int32_t type;
        int32_t offset;
        bool forward;
        const char* edge;
        const char* what;
    };
    // In "one two" the blank is at 3 and the second word covers 4 to 7. From 5 the character
    // before is "t", so the word's edges are 4 and 7. From 4 the character before is the blank, so
    // forward gives 3 and backward stays at 4.
    const Case cases[] = {
        {2, 5, true, "(0, 7, False)", "forward: after the word that holds the character before"},
        {2, 5, false, "(0, 4, False)", "backward: before that word"},
        {2, 4, true, "(0, 3, False)", "after a divider forward: one back"},
        {2, 4, false, "(0, 4, False)", "after a divider backward: where it was"},
        {3, 5, true, "(0, 7, False)", "paragraphs: the end"},
        {3, 5, false, "(0, 0, False)", "paragraphs: the start"},
        {0, 5, true, "(0, 5, False)", "a single click's anchor: the position itself"},
    };
    for (const Case& c : cases) {
        const FTInsertionOffsetPtr position = document.newInsertionOffset(0, c.offset);
        position->bias = true;
        const FTInsertionOffsetPtr edge = control->findAnchorPosition(c.type, position, c.forward);
        // Stops the test before the dump below would follow a null edge.
        ASSERT_TRUE(edge) << c.what;
        EXPECT_EQ(edge->dump(), QLatin1String(c.edge)) << c.what;
    }
    // The document has paragraphs 0 and 1, so a position in paragraph 5 must yield a null edge
    // rather than a clamped one.
    EXPECT_FALSE(control->findAnchorPosition(2, document.newInsertionOffset(5, 0), true))
        << "no such paragraph";

    // Selects the first two characters of the second paragraph, so that the move to the very
    // beginning leaves the caret well outside the selection.
    control->selectSegment(1, 0, 1, 2);
    control->moveCaretToBeginning();
    const FTInsertionOffsetPtr caret = document.getInsertionOffset();
    EXPECT_EQ(caret->paragraph, 0);
    EXPECT_EQ(caret->offset, 0);
    EXPECT_TRUE(document.isSelected(false)) << "the selection is left alone";
}

} // namespace
