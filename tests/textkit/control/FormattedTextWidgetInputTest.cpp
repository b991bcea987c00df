// Text that does not come key by key: an input method's commits (accented,
// composed and non-Latin text, replacing the text before the caret) and
// keys whose text is a composed letter; and the live spelling check the keys
// set off when the caret leaves a word.

#include "KeyTestSupport.h"
#include "textkit/runs/FTStyleRun.h"

#include <QInputMethodEvent>
#include <stdexcept>

namespace {

using namespace controltest;

class FormattedTextWidgetInputTest : public ControlFixture
{
protected:
    void SetUp() override { control = Open(400, 300); }
    void Commit(const QString& text, int replaceFrom = 0, int replaceLength = 0)
    {
        QInputMethodEvent event;
        event.setCommitString(text, replaceFrom, replaceLength);
        QApplication::sendEvent(control.get(), &event);
    }
    // The first paragraph's runs, misspelled ones in asterisks.
    QString Runs() const
    {
        QStringList runs;
        const FTParagraphPtr paragraph = control->getDoc()->getParagraph(0);
        for (int32_t i = 0; i < paragraph->getItemCount(); ++i) {
            const auto run = std::dynamic_pointer_cast<FTStyleRun>(paragraph->getItem(i));
            if (!run || run->getText(false).isEmpty()) continue;
            runs << (run->misspelled ? QLatin1Char('*') + run->getText(false) + QLatin1Char('*')
                                     : run->getText(false));
        }
        return runs.join(QLatin1Char('/'));
    }

    std::unique_ptr<TestControl> control;
};

TEST_F(FormattedTextWidgetInputTest, CommitsAreTypedAndUndoneWithTheTypingAroundThem)
{
    for (const QString& commit : {QStringLiteral("é"), QStringLiteral("日本語")}) {
        Load(*control, QStringLiteral("|"));
        Press(*control, QStringLiteral("a"));
        Commit(commit);
        Press(*control, QStringLiteral("b"));
        EXPECT_EQ(State(*control), QLatin1Char('a') + commit + QStringLiteral("b|"));
        EXPECT_EQ(UndoAll(*control), 1) << commit.toStdString();
        EXPECT_EQ(State(*control), QStringLiteral("|"));
    }
}

// A commit's line separator is the forced line break the stories hold, made
// as Shift+Return makes one; a character no story holds is left out, from
// the typing's record too. Both undo and redo with the typing around them.
TEST_F(FormattedTextWidgetInputTest, CommitsBreakAtLineSeparatorsAndLeaveOutWhatNoStoryHolds)
{
    const struct
    {
        const char* commit;
        const char* state;
    } cases[] = {
        {"\u2028", "a↵\nb|"},
        {"x\u2028y\u2028", "ax↵\ny↵\nb|"},
        {"x\uFFFFy", "axyb|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commit);
        Load(*control, QStringLiteral("|"));
        Press(*control, QStringLiteral("a"));
        Commit(QString::fromUtf8(c.commit));
        Press(*control, QStringLiteral("b"));
        EXPECT_EQ(State(*control), QString::fromUtf8(c.state));
        UndoAll(*control);
        EXPECT_EQ(State(*control), QStringLiteral("|"));
        while (control->getUndoManager()->isRedoable())
            control->getUndoManager()->redo();
        EXPECT_EQ(Plain(State(*control)), Plain(QString::fromUtf8(c.state)));
    }
}

TEST_F(FormattedTextWidgetInputTest, AReplacingCommitReplacesExactlyItsRange)
{
    Load(*control, QStringLiteral("abcdef|"));
    // Three back from the caret, two characters: "de".
    Commit(QStringLiteral("XY"), -3, 2);
    EXPECT_EQ(State(*control), QStringLiteral("abcXY|f"));
    EXPECT_EQ(UndoAll(*control), 2) << "the replaced characters, then the typing";
    EXPECT_EQ(Plain(State(*control)), QStringLiteral("abcdef"));

    Load(*control, QStringLiteral("abc|def"));
    Commit(QString(), -2, 2);
    EXPECT_EQ(State(*control), QStringLiteral("a|def")) << "a commit of nothing deletes its range";

    Load(*control, QStringLiteral("abc|"));
    Commit(QStringLiteral("Z"), -9, 20);
    EXPECT_EQ(State(*control), QStringLiteral("Z|")) << "a range past the paragraph is cut to it";

    Load(*control, QStringLiteral("ab|"));
    Commit(QString());
    EXPECT_EQ(State(*control), QStringLiteral("ab|")) << "pre-edit text alone changes nothing";
}

TEST_F(FormattedTextWidgetInputTest, KeysWhoseTextIsAComposedLetterAreTyped)
{
    Load(*control, QStringLiteral("t|te"));
    // A dead key gives the precomposed letter; some layouts a letter and its mark.
    QTest::sendKeyEvent(QTest::Click, control.get(), Qt::Key_Ecircumflex, QStringLiteral("ê"),
                        Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, control.get(), Qt::Key_unknown, QStringLiteral("e\u0302"),
                        Qt::NoModifier);
    EXPECT_EQ(State(*control), QStringLiteral("têe\u0302|te"));
    Press(*control, QStringLiteral("BS"));
    EXPECT_EQ(State(*control), QStringLiteral("tê|te")) << "Backspace takes the letter with its mark";
    EXPECT_EQ(UndoAll(*control), 2);
}

TEST_F(FormattedTextWidgetInputTest, ReadOnlyTakesNoCommitAndTellsTheInputMethodSo)
{
    Load(*control, QStringLiteral("ab|"));
    EXPECT_TRUE(control->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(control->inputMethodQuery(Qt::ImEnabled).toBool());
    control->ReadOnly = true;
    Commit(QStringLiteral("é"), -1, 1);
    EXPECT_EQ(State(*control), QStringLiteral("ab|"));
    EXPECT_FALSE(control->inputMethodQuery(Qt::ImEnabled).toBool());
}

TEST_F(FormattedTextWidgetInputTest, TheCandidateWindowOpensAtTheCaret)
{
    Load(*control, QStringLiteral("line one\nab|"));
    const QRect before = control->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    Press(*control, QStringLiteral("c d"));
    Tick(*control);
    const QRect after = control->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // Text at 12: characters 6 pixels wide, lines 15 high and 0.15 inches apart.
    EXPECT_EQ(after.x() - before.x(), 12);
    EXPECT_EQ(after.y(), before.y());
    EXPECT_EQ(after.height(), 15);
    Press(*control, QStringLiteral("Up"));
    EXPECT_LT(control->inputMethodQuery(Qt::ImCursorRectangle).toRect().y(), after.y());
    EXPECT_EQ(control->inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("line one"));
    EXPECT_EQ(control->inputMethodQuery(Qt::ImCursorPosition).toInt(), 4);
}

// The input method is told where the caret is drawn: the rectangle stands at
// the caret's gap and spans the line the caret is drawn on, at a line's
// start, inside it, at a wrapped line's end after End (where the next line
// begins at the same offset), and where Down brought it from a longer line
// (the column it keeps for the next move is not where it stands), in every
// view.
TEST_F(FormattedTextWidgetInputTest, TheCursorRectangleIsWhereTheCaretIsDrawn)
{
    // The pixels the caret sets: the display drawn with the caret on and off.
    const auto drawnCaret = [this] {
        FTInsertionPoint& caret = *control->getDoc()->getInsertionPoint();
        caret.setCaretState(false);
        control->draw();
        const QImage without = control->getDisplayPicture().copy();
        caret.setCaretState(true);
        control->draw();
        const QImage& with = control->getDisplayPicture();
        QRect drawn;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y)) drawn |= QRect(x, y, 1, 1);
        return drawn;
    };
    // Wider than the unwrapped view's 100-inch page, so every view wraps it.
    const QString words = QStringLiteral("ferry gull ").repeated(140);
    const struct
    {
        const char* keys;
        const char* what;
    } cases[] = {
        {"C-Home", "the first line's start"},
        {"C-Home Right Right", "inside the first line"},
        {"C-Home End", "a wrapped line's end after End"},
        {"C-Home Down Home", "the start of a wrapped line"},
        {"C-Home Down End", "the second line's end after End"},
        {"C-End Up", "an empty line"},
        {"C-End Up Up End Down", "an empty line reached by Down from a line's end"},
        {"C-End Up Up End Down Down", "a short line's end reached by Down"},
        {"C-End", "the story's end"},
    };
    for (const EditingView& view : kEditingViews) {
        for (const auto& c : cases) {
            const std::string what = std::string(view.name) + ": " + c.what;
            control->callGotFocus();
            view.set(*control);
            Load(*control, words + QStringLiteral("\n\nnext|"));
            control->update(true, true, 0);
            Press(*control, QString::fromLatin1(c.keys));
            Tick(*control);
            const QRect drawn = drawnCaret();
            ASSERT_FALSE(drawn.isEmpty()) << what;
            const QRect told = control->inputMethodQuery(Qt::ImCursorRectangle)
                                   .toRect()
                                   .translated(-control->getDisplayOrigin());
            // The caret is drawn in the column left of its gap (in the gap's
            // own where the gap lies within the first pixel).
            EXPECT_GE(told.x() - drawn.x(), 0) << what;
            EXPECT_LE(told.x() - drawn.x(), 1) << what;
            EXPECT_EQ(drawn.width(), 1) << what;
            EXPECT_LE(told.top(), drawn.top()) << what;
            EXPECT_GE(told.bottom(), drawn.bottom()) << what;
            EXPECT_LT(told.height(), 2 * drawn.height()) << what << ": one line";
        }
    }
}

// A place on a sheet not drawn since the text above it moved is told where
// the sheet's next drawing puts it, not where the last one did.
TEST_F(FormattedTextWidgetInputTest, APlaceOnASheetNotDrawnSinceTheTextMovedIsToldWhereItWillBeDrawn)
{
    control->callGotFocus();
    control->setPageViewMode();
    Load(*control, QStringLiteral("ferry gull ferry gull\n").repeated(150) + QStringLiteral("last|"));
    control->update(true, true, 0);
    Tick(*control);
    Press(*control, QStringLiteral("C-Home"));
    Tick(*control);
    Press(*control, QStringLiteral("Return Return Return"));
    Tick(*control);
    FTDocument& document = *control->getDoc();
    const auto toldAt = [&] {
        document.setInsertionPoint(document.getParagraphCount() - 1, 2, true);
        return control->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    };
    const QRect before = toldAt();
    const int scrolledFrom = control->getVerticalScrollbar()->value();
    Press(*control, QStringLiteral("C-End"));
    Tick(*control);
    const QRect after = toldAt();
    EXPECT_EQ(after.translated(0, control->getVerticalScrollbar()->value() - scrolledFrom), before);
}

// ---- Live spelling ---------------------------------------------------------------------------

TEST_F(FormattedTextWidgetInputTest, LiveSpellingAsksWhenTheCaretLeavesAWord)
{
    struct Case
    {
        bool live;
        const char* start;
        const char* keys;
        QStringList asked;
        const char* what;
    };
    const Case cases[] = {
        {false, "|", "a b c Space d e f Space", {}, "nothing with the flag off"},
        {true, "|", "a b c", {}, "typing inside a word"},
        {true, "|", "a b c Space", {"abc"}, "the blank ends the word"},
        {true, "|", "a Space b Space", {}, "one-letter words are never checked"},
        {true, "hel|lo world", "Right Right Right", {"hello"}, "the caret leaves a word"},
        {true, "hello |world", "Left", {"world"}, "leaving the word that began where it stood"},
        {true, "hello |world", "Left Left", {"world"}, "then moving inside a word asks nothing"},
        {true, "hello w|orld", "C-Left C-Left", {"world"}, "the word the caret left by words"},
        {true, "hel|lo world", "S-Right S-Right S-Right S-Right", {}, "nothing while selecting"},
        {true, "one|\ntwo", "Down", {"one"}, "into the next paragraph"},
    };
    for (const Case& c : cases) {
        QStringList asked;
        control->SpellCheckWhileTyping = c.live;
        control->hostEvents().SpellCheckWord = [&](const QString& word) {
            asked << word;
            return false;
        };
        Load(*control, QString::fromUtf8(c.start));
        asked.clear();
        Press(*control, QString::fromUtf8(c.keys));
        EXPECT_EQ(asked, c.asked) << c.what;
    }
}

TEST_F(FormattedTextWidgetInputTest, TheAnswerMarksTheWordsRunsAndAFailingHostStopsNothing)
{
    control->SpellCheckWhileTyping = true;
    control->hostEvents().SpellCheckWord = [](const QString& word) { return word == QLatin1String("tset"); };
    // The paragraph's own check, at its next composition, agrees.
    control->hostEvents().SpellCheckParagraph = [](const QString& text) {
        const auto at = static_cast<int32_t>(text.indexOf(QLatin1String("tset")));
        return at < 0 ? std::vector<FTSpellCheckWord>{} : std::vector<FTSpellCheckWord>{{at + 1, at + 4}};
    };
    Load(*control, QStringLiteral("|"));
    Press(*control, QStringLiteral("a Space t s e t Space o k Space"));
    EXPECT_EQ(Runs(), QStringLiteral("a /*tset*/ ok ")) << "exactly the word's characters";

    control->hostEvents().SpellCheckWord = [](const QString&) -> bool {
        throw std::runtime_error("no dictionary");
    };
    Press(*control, QStringLiteral("Home C-Right C-Right Right"));
    EXPECT_EQ(State(*control), QStringLiteral("a tset |ok ")) << "the caret moved on";
    EXPECT_EQ(Runs(), QStringLiteral("a /*tset*/ ok ")) << "the marks stay as they were";

    control->clearMisspelledIndicators();
    EXPECT_EQ(Runs(), QStringLiteral("a tset ok ")) << "cleared and merged again";
}

} // namespace
