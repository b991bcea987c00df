// Keys on the real widget: each row starts from a document with its caret or
// selection, presses keys as a person does, and checks the text, the caret
// and selection, and the names the Edit menu's Undo and Redo would show;
// undoing a row's one step gives its start back.

#include "KeyTestSupport.h"

#include <QAction>

namespace {

using namespace controltest;

// One table row. start is handed to Load and after is compared with State, so both use the same
// notation: a bar for the caret, brackets for a selection, \n between paragraphs, and ↵ before \n
// where the paragraph goes on after a line break.
struct KeyCase
{
    const char* start;
    const char* keys;
    const char* after;
    const char* undo; // the Undo entry's name; empty when there is nothing to undo
};

// The tests share a single control per test, made in SetUp, so the rows of a table run one after
// another on the same widget and each depends on Load to replace what the row before left behind.
class FormattedTextWidgetKeysTest : public ControlFixture
{
protected:
    void SetUp() override { control = Open(400, 300); }
    // Checks a row in three stages: the state after its keys, the text after one undo, and the
    // text after one redo. A row with an undo name must therefore amount to exactly one step,
    // however many keys it presses; sequences that make several steps are counted in a test of
    // their own further down.
    void RunCases(const std::vector<KeyCase>& cases)
    {
        // Shadows the member pointer with a reference, so the helpers and calls below take the
        // control directly.
        TestControl& control = *this->control;
        for (const KeyCase& c : cases) {
            const QString what =
                QStringLiteral("%1  ⟶  %2").arg(QString::fromUtf8(c.start), QString::fromUtf8(c.keys));
            Load(control, QString::fromUtf8(c.start));
            Press(control, QString::fromUtf8(c.keys));
            EXPECT_EQ(State(control), QString::fromUtf8(c.after)) << what.toStdString();
            // Compared for empty names too, so a caret key that recorded a step would fail its row
            // here.
            EXPECT_EQ(UndoName(control), QLatin1String(c.undo)) << what.toStdString();
            // An empty name means the row recorded nothing, and there is no step to take back.
            if (*c.undo == 0) continue;
            control.getUndoManager()->undo();
            // Plain drops the caret and selection marks from both sides, so only the text has to
            // return: "a[b\nc]d" is compared as "ab\ncd", wherever undo leaves the caret.
            EXPECT_EQ(Plain(State(control)), Plain(QString::fromUtf8(c.start)))
                << "undone: " << what.toStdString();
            EXPECT_EQ(control.getUndoManager()->getRedoName(), QLatin1String(c.undo)) << what.toStdString();
            control.getUndoManager()->redo();
            EXPECT_EQ(Plain(State(control)), Plain(QString::fromUtf8(c.after)))
                << "redone: " << what.toStdString();
        }
    }

    // Owns the widget. A test that gives it a parent window must take it out again before that
    // window is destroyed, since a Qt parent deletes its children.
    std::unique_ptr<TestControl> control;
};

TEST_F(FormattedTextWidgetKeysTest, TypingLineEndingsTabAndKeysWithoutText)
{
    // Return splits the paragraph, while Shift or Alt with it puts in a line break, shown as ↵.
    // Rows of several letters also prove that the run merges: the single undo after "H a l l o"
    // has to empty the document.
    RunCases({
        {"|", "H a l l o", "Hallo|", "Typing"},
        {"Stra|e", "ß", "Straß|e", "Typing"},
        {"|", "G r ü ß e Space ä ö", "Grüße äö|", "Typing"},
        {"ab|cd", "Return", "ab\n|cd", "Typing"},
        {"ab|cd", "S-Return", "ab↵\n|cd", "Typing"},
        {"ab|cd", "A-Return", "ab↵\n|cd", "Typing"},
        {"ab|cd", "Enter", "ab\n|cd", "Typing"},
        {"ab|cd", "S-Enter", "ab↵\n|cd", "Typing"},
        {"ab|cd", "Tab", "ab\t|cd", "Typing"},
        {"ab|cd", "Esc", "ab|cd", ""},
        {"ab|cd", "F5", "ab|cd", ""},
        // Typed from a line's start, the caret follows the text.
        {"|", "a b c Home", "|abc", "Typing"},
    });
}

TEST_F(FormattedTextWidgetKeysTest, BackspaceAndDeleteAtParagraphEdges)
{
    // At the document's two outer edges the keys change nothing and record nothing. Over a
    // selection both keys record "Delete", not the name they have for single characters.
    RunCases({
        {"ab\n|cd", "BS", "ab|cd", "Backspace"},
        {"ab|\ncd", "Del", "ab|cd", "Forward Delete"},
        {"|ab\ncd", "BS", "|ab\ncd", ""},
        {"ab\ncd|", "Del", "ab\ncd|", ""},
        {"abc|", "BS BS", "a|", "Backspace"},
        {"|abc", "Del Del", "|c", "Forward Delete"},
        {"a[b\nc]d", "BS", "a|d", "Delete"},
        {"a[b\nc]d", "Del", "a|d", "Delete"},
        // Ctrl stands for the Mac's Command only with other keys.
        {"ab|c", "C-BS", "|c", "Delete"},
    });
}

TEST_F(FormattedTextWidgetKeysTest, WordDeletionCrossesParagraphEdges)
{
    // The scan can cross a paragraph end and still be one step. Backward from "last word\nfirst
    // |second" it takes "first ", the paragraph end and "word", leaving "last |second". Forward
    // from "first |second\nnext one" it takes "second", the paragraph end, "next" and the space,
    // leaving "first |one". At the end of the last paragraph it simply stops.
    RunCases({
        {"first second|", "C-BS", "first |", "Delete"},
        {"first se|cond", "C-BS", "first |cond", "Delete"},
        {"first |second", "C-BS", "|second", "Delete"},
        // A scan that runs off a paragraph goes on in the one before: the
        // paragraph end goes, and the last word before it.
        {"last word\nfirst |second", "C-BS", "last |second", "Delete"},
        {"last word\nfirst| second", "C-BS", "last | second", "Delete"},
        {"last word\n|first", "C-BS", "last |first", "Delete"},
        {"one \n\n|two", "C-BS", "one |two", "Delete"},
        {"first\nsecond|", "C-BS", "|", "Delete"},
        {"|first", "C-BS", "|first", ""},
        {"|first second", "C-Del", "|second", "Forward Delete"},
        // Forward, up to and with the first divider of the next paragraph.
        {"first |second\nnext one", "C-Del", "first |one", "Forward Delete"},
        {"first second|\nnext one", "C-Del", "first second|one", "Forward Delete"},
        {"one\n|two", "C-Del", "one\n|", "Forward Delete"},
        {"first second|", "C-Del", "first second|", ""},
        {"one [two] three", "C-BS", "one | three", "Delete"},
    });
}

TEST_F(FormattedTextWidgetKeysTest, CaretKeysMoveAndSelectWithoutUndoSteps)
{
    // An arrow without Shift closes a selection at the edge it points to: "a[bc]d" gives "a|bcd"
    // for Left and "abc|d" for Right. C-Up stops at its own paragraph's start before going on to
    // the previous one, and Up on the first line or Down on the last goes to that line's outer
    // end.
    RunCases({
        {"ab|c", "Left", "a|bc", ""},
        {"ab|c", "Right", "abc|", ""},
        {"|abc", "Left", "|abc", ""},
        {"abc|", "Right", "abc|", ""},
        {"a[bc]d", "Left", "a|bcd", ""},
        {"a[bc]d", "Right", "abc|d", ""},
        {"ab|c", "S-Left", "a[b]c", ""},
        {"ab|c", "S-Right", "ab[c]", ""},
        {"one two| three", "C-Left", "one |two three", ""},
        // A word begins at its paragraph's start, after an empty first paragraph too.
        {"\nb\n|The ferry", "C-Left", "\n|b\nThe ferry", ""},
        {"\nbc|", "C-Left", "\n|bc", ""},
        {"\nbc|", "C-S-Left", "\n[bc]", ""},
        {"one |two three", "C-Right", "one two| three", ""},
        {"one two|", "C-S-Left", "one [two]", ""},
        {"|one two", "C-S-Right", "[one] two", ""},
        {"ab\ncd|ef", "C-Up", "ab\n|cdef", ""},
        {"ab\n|cdef", "C-Up", "|ab\ncdef", ""},
        {"a|b\ncd", "C-Down", "ab|\ncd", ""},
        {"ab|\ncd", "C-Down", "ab\ncd|", ""},
        {"|ab\ncd", "C-Up", "|ab\ncd", ""},
        {"ab\ncd|", "C-Down", "ab\ncd|", ""},
        {"ab\ncd|", "C-S-Up", "ab\n[cd]", ""},
        {"a|b\ncd", "C-S-Down", "a[b]\ncd", ""},
        {"ab|cd", "Home", "|abcd", ""},
        {"ab|cd", "End", "abcd|", ""},
        {"ab|cd", "S-Home", "[ab]cd", ""},
        {"ab|cd", "S-End", "ab[cd]", ""},
        {"ab\ncd|", "C-Home", "|ab\ncd", ""},
        {"a|b\ncd", "C-End", "ab\ncd|", ""},
        {"ab\nc|d", "C-S-Home", "[ab\nc]d", ""},
        // Ends that meet select nothing.
        {"|ab", "C-S-Left", "|ab", ""},
        {"|ab", "C-S-Home", "|ab", ""},
        {"[ab]", "C-S-Left", "|ab", ""},
        {"a|b\ncd", "C-S-End", "a[b\ncd]", ""},
        {"ab\ncd|", "Up", "ab|\ncd", ""},
        {"|ab\ncd", "Down", "ab\n|cd", ""},
        {"ab|\ncd", "Up", "|ab\ncd", ""},
        {"ab\n|cd", "Down", "ab\ncd|", ""},
    });
}

TEST_F(FormattedTextWidgetKeysTest, ShortcutsKeepTheirKeys)
{
    auto window = std::make_unique<QWidget>();
    // The window becomes the parent for the length of the test, so that shortcuts and focus work
    // as in a real window; the last line of the test undoes this.
    control->setParent(window.get());
    int bold = 0;
    auto* action = new QAction(window.get());
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    // An application-wide shortcut competes with the control for the key whichever widget has the
    // focus, provided a window of the application is active, hence the show and activation below.
    action->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(action, &QAction::triggered, [&] { ++bold; });
    window->addAction(action);
    // Backspace bound elsewhere does not take the key from the text.
    auto* clear = new QAction(window.get());
    clear->setShortcut(QKeySequence(Qt::Key_Backspace));
    clear->setShortcutContext(Qt::ApplicationShortcut);
    window->addAction(clear);
    window->show();
    QApplication::setActiveWindow(window.get());
    control->setFocus();

    Load(*control, QStringLiteral("ab|"));
    Press(*control, QStringLiteral("C-b"));
    EXPECT_EQ(bold, 1) << "Ctrl with a letter is the shortcut's";
    Press(*control, QStringLiteral("C-q"));
    // Covers both presses: neither C-b, taken by the action, nor C-q, bound to nothing here, may
    // leave a letter in the text.
    EXPECT_EQ(State(*control), QStringLiteral("ab|"));
    Press(*control, QStringLiteral("BS"));
    EXPECT_EQ(State(*control), QStringLiteral("a|"));

    // Built by hand because the accepted flag has to be read after delivery. The text is the
    // control character that Ctrl+Q produces, so the control must turn the key down although it
    // carries text.
    QKeyEvent ctrlQ(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, QStringLiteral("\x11"));
    QApplication::sendEvent(control.get(), &ctrlQ);
    // A key event starts out accepted, so false means that it was explicitly ignored.
    EXPECT_FALSE(ctrlQ.isAccepted()) << "left to the menus";
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    QApplication::sendEvent(control.get(), &letter);
    EXPECT_TRUE(letter.isAccepted());
    // Without this the window's destructor would delete the control, and the fixture's pointer
    // would delete it a second time.
    control->setParent(nullptr);
}

TEST_F(FormattedTextWidgetKeysTest, TabIsTypedAndBacktabLeavesTheControl)
{
    auto window = std::make_unique<QWidget>();
    control->setParent(window.get());
    // Gives Backtab somewhere to go; the focus can leave the control only if another widget
    // accepts it.
    auto* next = new QWidget(window.get());
    next->setFocusPolicy(Qt::StrongFocus);
    window->show();
    control->setFocus();
    QApplication::setActiveWindow(window.get());
    // Activation may arrive through the event loop, so this lets events run until the focus is
    // there. The later focus checks mean nothing without it, hence the assertion that ends the
    // test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return control->hasFocus(); }));
    Load(*control, QStringLiteral("a|"));
    Press(*control, QStringLiteral("Tab"));
    EXPECT_EQ(State(*control), QStringLiteral("a\t|"));
    EXPECT_TRUE(control->hasFocus());
    // Qt reports Shift+Tab as a key of its own, Backtab, with Shift still held.
    Press(*control, QStringLiteral("S-Backtab"));
    EXPECT_EQ(State(*control), QStringLiteral("a\t|"));
    EXPECT_FALSE(control->hasFocus()) << "Backtab moves the focus";
    control->setParent(nullptr);
}

TEST_F(FormattedTextWidgetKeysTest, ReadOnlyNavigatesAndTypesNothing)
{
    // Set before the rows run, so Load still has to fill a read-only control. The empty undo names
    // show that the refused keys record nothing either.
    control->ReadOnly = true;
    RunCases({
        {"ab|cd", "x Return Tab BS Del C-BS", "ab|cd", ""},
        {"[ab]cd", "x", "[ab]cd", ""},
        {"ab|cd", "Left S-Left", "[a]bcd", ""},
        {"ab|cd", "End", "abcd|", ""},
    });
}

TEST_F(FormattedTextWidgetKeysTest, KeyDownOfTheHostComesFirst)
{
    QStringList keys;
    // Returning true claims the key and keeps it from the text. From "a|", x is claimed, y gives
    // "ay|", Left gives "a|y" and Backspace gives "|y".
    control->hostEvents().KeyDown = [&](const QString& key) {
        keys << key;
        return key == QLatin1String("x");
    };
    Load(*control, QStringLiteral("a|"));
    // Drops what loading logged, so that the count below covers the keys alone.
    control->events.clear();
    Press(*control, QStringLiteral("x y Left BS"));
    EXPECT_EQ(keys, (QStringList{"x", "y", QString(QChar(0x1C)), "\b"}))
        << "arrows reach the host as the Mac's characters 28 to 31";
    EXPECT_EQ(State(*control), QStringLiteral("|y")) << "x was the host's";
    EXPECT_EQ(control->Count(QStringLiteral("TextChanged")), 2) << "y and Backspace";
}

TEST_F(FormattedTextWidgetKeysTest, KeysWhileTheMouseIsDownAreSwallowed)
{
    Load(*control, QStringLiteral("a|"));
    // Set by hand in place of a held button. The keys must be dropped before the host hears of
    // them, which the KeyDown count checks.
    control->m_gesture.inMouseDownEvent = true;
    control->events.clear();
    Press(*control, QStringLiteral("x BS"));
    EXPECT_EQ(State(*control), QStringLiteral("a|"));
    EXPECT_EQ(control->Count(QStringLiteral("KeyDown")), 0);
    control->m_gesture.inMouseDownEvent = false;
}

TEST_F(FormattedTextWidgetKeysTest, UndoStepsOfTypingCaretMovesAndBackspaces)
{
    FTCUndoManager& undo = *control->getUndoManager();
    // Counts the steps by undoing them until none is left, so it also takes the document back to
    // its start. States to be checked after the keys must be read before it is called, and the
    // count relies on Load leaving nothing to undo.
    auto steps = [&] {
        int n = 0;
        while (undo.isUndoable()) {
            undo.undo();
            ++n;
        }
        return n;
    };

    Load(*control, QStringLiteral("|"));
    // The arrow records no step itself but ends the run of typing: "ab" is one step and "c" the
    // next.
    Press(*control, QStringLiteral("a b Left c"));
    EXPECT_EQ(State(*control), QStringLiteral("ac|b"));
    EXPECT_EQ(steps(), 2) << "typing, an arrow, typing";
    EXPECT_EQ(State(*control), QStringLiteral("|"));

    Load(*control, QStringLiteral("abcdefg|"));
    Press(*control, QStringLiteral("BSx5"));
    EXPECT_EQ(State(*control), QStringLiteral("ab|"));
    EXPECT_EQ(steps(), 1) << "five Backspaces";
    EXPECT_EQ(Plain(State(*control)), QStringLiteral("abcdefg"));

    Load(*control, QStringLiteral("abc|"));
    // Goes from "abc" to "ab", "abx" and "ab" again; a change between deleting and typing starts a
    // new step each time.
    Press(*control, QStringLiteral("BS x BS"));
    EXPECT_EQ(steps(), 3) << "Backspace, a letter, Backspace";

    Load(*control, QStringLiteral("one [two] three"));
    Press(*control, QStringLiteral("x y"));
    EXPECT_EQ(steps(), 2) << "the selection's deletion, then the typing";
    EXPECT_EQ(Plain(State(*control)), QStringLiteral("one two three"));
}

TEST_F(FormattedTextWidgetKeysTest, ReturnOverASelectionUndoesToTheOriginal)
{
    // The selection holds one of the two paragraph ends. Deleting it leaves one and the key adds
    // one, so two are expected again for each key, the line break's included.
    for (const char* keys : {"Return", "S-Return", "Enter"}) {
        Load(*control, QStringLiteral("first [paragraph\nsecond] paragraph\nthird"));
        // The whole document as XML, a stricter comparison than the text, which would not show a
        // paragraph that came back with other attributes.
        const QString before = control->getDoc()->getXML();
        Press(*control, QLatin1String(keys));
        EXPECT_EQ(Plain(State(*control)).count(QLatin1Char('\n')), 2) << keys;
        FTCUndoManager& undo = *control->getUndoManager();
        EXPECT_EQ(undo.getUndoName(), QStringLiteral("Typing"));
        undo.undo();
        EXPECT_EQ(undo.getUndoName(), QStringLiteral("Delete"));
        undo.undo();
        // A second record of the same selection would still be on the stack here.
        EXPECT_FALSE(undo.isUndoable()) << keys << ": the selection is recorded once";
        EXPECT_EQ(control->getDoc()->getXML(), before) << keys;
    }
}

TEST_F(FormattedTextWidgetKeysTest, AKeyEndsWithARedrawAndTheCaretInViewAtTheNextTick)
{
    // Far more lines than the control is high, so the caret at the end is out of view unless the
    // control scrolls.
    control->setText(Lines(80));
    control->getDoc()->setInsertionPoint(0, 0, true);
    control->vScrollTo(0);
    // Cleared so that the flag found after the keys was set by them.
    control->updateFlag = false;
    Press(*control, QStringLiteral("C-End x"));
    // Right after the keys the redraw and the scroll are only requested; the tick below carries
    // them out and clears both flags.
    EXPECT_TRUE(control->updateFlag);
    EXPECT_TRUE(control->getScrollToCaretFlag());
    EXPECT_FALSE(control->isUpdateInhibited());
    Tick(*control);
    EXPECT_FALSE(control->updateFlag);
    EXPECT_FALSE(control->getScrollToCaretFlag());
    EXPECT_GT(control->getVerticalScrollbar()->value(), 0) << "scrolled to the caret";
}

} // namespace
