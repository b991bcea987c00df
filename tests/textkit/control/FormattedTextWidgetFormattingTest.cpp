// The style commands: the switch rule, the word around the caret, the
// delete guard, read-only, script sizes, every command's undo step, the
// margin checks, and the queries of the selection's look.

#include "GuardTestSupport.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/undo/FTCUndoManager.h"

#include <QCoreApplication>

namespace {

using namespace controltest;

// Most tests load a state, run a command and compare the document's XML before and after, which
// catches changes of style that the plain text would not show. Undoable and the recorded events
// add whether the command left a record and told the host. The selection queries come in pairs:
// with true they ask whether some of the selection has the style, with false whether all of it
// has.
class FormattedTextWidgetFormattingTest : public ControlFixture
{
protected:
    void SetUp() override { control = Open(400, 300); }
    QString Xml() const { return control->getDoc()->getXML(); }
    bool Undoable() const { return control->getUndoManager()->isUndoable(); }
    // The result is dereferenced unchecked, so the index has to be that of an existing paragraph.
    FTParagraph& Paragraph(int index) const { return *control->getDoc()->getParagraph(index); }

    std::unique_ptr<TestControl> control;
};

TEST_F(FormattedTextWidgetFormattingTest, BoldSwitchesOffOnlyWhenAllOfTheSelectionIsBold)
{
    Load(*control, QStringLiteral("ab[cd]ef"));
    control->changeBoldStyle();
    EXPECT_TRUE(control->selectionBold(false));
    // Mixed: "b" plain, "cd" bold.
    control->selectSegment(0, 1, 0, 4);
    // Only "cd" of the selected "bcd" is bold, so the command has to switch on. The next call
    // finds all of it bold and switches off.
    control->changeBoldStyle();
    EXPECT_TRUE(control->selectionBold(false)) << "mixed becomes bold throughout";
    control->changeBoldStyle();
    EXPECT_FALSE(control->selectionBold(true)) << "all bold becomes plain";
    EXPECT_EQ(control->getUndoManager()->getUndoName(), QStringLiteral("Bold"));
    EXPECT_EQ(State(*control), QStringLiteral("a[bcd]ef")) << "the selection stays";
}

TEST_F(FormattedTextWidgetFormattingTest, WithoutASelectionTheWordAroundTheCaretChanges)
{
    struct Case
    {
        const char* state;
        bool changes;
    };
    // The caret has to stand inside a word, with letters on both sides. At the front or back edge
    // of a word, or between spaces, the command leaves the document alone, without a record or a
    // TextChanged.
    const Case cases[] = {{"ab|cd ef", true},
                          {"|abcd ef", false},
                          {"abcd| ef", false},
                          {"abcd |ef", false},
                          {"abcd  | ef", false}};
    for (const Case& c : cases) {
        Load(*control, QString::fromUtf8(c.state));
        const QString before = Xml();
        control->events.clear();
        control->changeBoldStyle();
        EXPECT_EQ(State(*control), QString::fromUtf8(c.state))
            << c.state << ": caret stays, nothing selected";
        EXPECT_EQ(Xml() != before, c.changes) << c.state;
        EXPECT_EQ(Undoable(), c.changes) << c.state;
        EXPECT_EQ(control->Count(QStringLiteral("TextChanged")), c.changes ? 1 : 0) << c.state;
    }
    Load(*control, QStringLiteral("ab|cd ef"));
    control->changeBoldStyle();
    control->selectSegment(0, 0, 0, 4);
    EXPECT_TRUE(control->selectionBold(false));
    // Offsets 4 to 7 are the space and "ef". Asking with true shows that not even part of them
    // became bold.
    control->selectSegment(0, 4, 0, 7);
    EXPECT_FALSE(control->selectionBold(true));
}

TEST_F(FormattedTextWidgetFormattingTest, AProtectedSelectionIsRefusedWithoutRecordOrTextChanged)
{
    GuardWarnings warnings;
    LoadWithMarker(*control, QStringLiteral("a[b¤c]d"));
    const QString before = Xml();
    control->events.clear();
    // The commands cover two character styles and one of the whole paragraph, so the guard is seen
    // to hold for both kinds.
    control->changeBoldStyle();
    control->changeTextColor(0xFF0000);
    control->changeParagraphBackgroundColor(0x00FF00);
    // Lets queued events run first, so that nothing still pending can turn up after the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(Xml(), before);
    EXPECT_FALSE(Undoable());
    EXPECT_EQ(control->Count(QStringLiteral("TextChanged")), 0);
    // The warning, once: the answer switched it off for the rest.
    EXPECT_EQ(warnings.keys, QStringList{QStringLiteral("CannotDeleteSelection")});
}

TEST_F(FormattedTextWidgetFormattingTest, ReadOnlyRefusesAllButMarginsAndGuides)
{
    Load(*control, QStringLiteral("a[bc\nde]f"));
    control->ReadOnly = true;
    const QString before = Xml();
    control->changeBoldStyle();
    control->changeCenterAlignment();
    control->changeParagraphBackgroundColor(0x00FF00);
    control->changeLineSpacing(2.0);
    EXPECT_EQ(Xml(), before);
    EXPECT_FALSE(Undoable());
    // The arguments start with the first and last paragraph, then the first-line indent and the
    // left margin. Paragraph 1 is the last of the range, so its margin shows that the end is
    // included.
    control->changeParagraphMarigns(0, 1, 0.0, 0.5, 0.0, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(Paragraph(1).getLeftMargin(), 0.5);
    control->changeMarginGuides(true);
    EXPECT_TRUE(control->ShowMarginGuides);
}

TEST_F(FormattedTextWidgetFormattingTest, SuperscriptAndSubscriptExcludeEachOtherAndKeepTheSize)
{
    Load(*control, QStringLiteral("[abc]"));
    // The size before any script style; it has to come back after two switches.
    const int32_t size = control->selectionFontSize();
    control->changeSuperscript();
    EXPECT_TRUE(control->selectionSuperscript(false));
    EXPECT_LT(control->selectionFontSize(), size);
    // Goes straight from superscript to subscript. If the reduced size were kept as the original,
    // the check at the end would find a size that is too small.
    control->changeSubscript();
    EXPECT_TRUE(control->selectionSubscript(false));
    EXPECT_FALSE(control->selectionSuperscript(true));
    // A second call on text that is all subscript switches it off, as with bold.
    control->changeSubscript();
    EXPECT_FALSE(control->selectionSubscript(true));
    EXPECT_EQ(control->selectionFontSize(), size) << "the size before scripting comes back";
}

// Every command on a selection over two paragraphs, then undone and redone.
TEST_F(FormattedTextWidgetFormattingTest, EachCommandIsOneStepUndoneExactly)
{
    struct Case
    {
        const char* name;
        // Takes the control as an argument, so the table can be built once and each command run on
        // a newly loaded state.
        std::function<void(FormattedTextWidget&)> command;
    };
    using W = FormattedTextWidget;
    // The name is also the undo name the test expects. Colour and mark commands appear twice, with
    // a value and without one, and both forms share one name. The two forms of the margin command,
    // by index range and by paragraph, do so as well.
    const std::vector<Case> cases = {
        {"Bold", [](W& c) { c.changeBoldStyle(); }},
        {"Italic", [](W& c) { c.changeItalicStyle(); }},
        {"Underline", [](W& c) { c.changeUnderlineStyle(); }},
        {"Strikethrough", [](W& c) { c.changeStrikeThrough(); }},
        {"Superscript", [](W& c) { c.changeSuperscript(); }},
        {"Subscript", [](W& c) { c.changeSubscript(); }},
        {"Plain", [](W& c) { c.changePlainStyle(); }},
        {"Font", [](W& c) { c.changeFont(QStringLiteral("Courier")); }},
        {"Size", [](W& c) { c.changeSize(20); }},
        {"Text Color", [](W& c) { c.changeTextColor(0xFF0000); }},
        {"Background Color", [](W& c) { c.changeBackgroundColor(0x00FF00); }},
        {"Background Color", [](W& c) { c.changeBackgroundColor(); }},
        {"Mark", [](W& c) { c.changeMark(0x0000FF); }},
        {"Mark", [](W& c) { c.changeMark(); }},
        {"Character Style", [](W& c) { c.changeCharacterStyle(7); }},
        {"Left Alignment", [](W& c) { c.changeLeftAlignment(); }},
        {"Center Alignment", [](W& c) { c.changeCenterAlignment(); }},
        {"Right Alignment", [](W& c) { c.changeRightAlignment(); }},
        {"Line Spacing", [](W& c) { c.changeLineSpacing(2.0); }},
        {"Paragraph Color", [](W& c) { c.changeParagraphBackgroundColor(0xFFFF00); }},
        {"Paragraph Color", [](W& c) { c.changeParagraphBackgroundColor(); }},
        // Paragraphs other than the selected ones.
        {"Paragraph Margins", [](W& c) { c.changeParagraphMarigns(2, 3, 0.25, 0.5, 0.5, 0.1, 0.1); }},
        {"Paragraph Margins",
         [](W& c) { c.changeParagraphMarigns(c.getDoc()->getParagraph(3), 0, 1, 0, 0, 0); }},
    };
    for (const Case& c : cases) {
        Load(*control, QStringLiteral("one t[wo\nthr]ee\nfour\nfive"));
        // A look to come back from, every command changing some of it: bold,
        // marked, coloured runs; centred and right-aligned coloured paragraphs.
        control->changeBoldStyle();
        control->changeMark(0x00FFFF);
        control->changeBackgroundColor(0x808080);
        control->changeParagraphBackgroundColor(0xCCCCCC);
        // One paragraph is right-aligned here and the other centred below, so each of the three
        // alignment commands finds at least one paragraph to change.
        control->selectSegment(1, 0, 1, 1);
        control->changeRightAlignment();
        control->selectSegment(0, 0, 0, 1);
        control->changeCenterAlignment();
        // Puts back the selection of the loaded state: "one t" is 5 characters and "thr" is 3.
        // Without it the command would reach only the first letter.
        control->selectSegment(0, 5, 1, 3);
        // Read after the preparation, so undo has to take back the last command alone and leave
        // the earlier steps standing.
        const QString before = Xml();
        c.command(*control);
        const QString after = Xml();
        EXPECT_NE(after, before) << c.name;
        EXPECT_EQ(control->getUndoManager()->getUndoName(), QLatin1String(c.name));
        control->editUndoAction();
        EXPECT_EQ(Xml(), before) << c.name << ": undo";
        control->editRedoAction();
        EXPECT_EQ(Xml(), after) << c.name << ": redo";
    }
}

TEST_F(FormattedTextWidgetFormattingTest, MarginsThatLeaveNoRoomChangeNothing)
{
    Load(*control, QStringLiteral("a|b\ncd"));
    // The room for text is the page width less both page margins. The cases are built from it and
    // so hold for whatever page size the control has.
    const double width = control->getDoc()->getPageWidth() - control->getDoc()->getLeftMargin() -
                         control->getDoc()->getRightMargin();
    struct Case
    {
        double first, left, right;
        bool valid;
    };
    // The first-line indent counts from the left margin: -0.5 with a margin of 0.5 starts the line
    // at 0 and is allowed, while -0.6 would start it at -0.1. The last three leave a width of
    // exactly 0, in the whole paragraph or in its first line, and that is refused too.
    const Case cases[] = {{0, 0.5, 0.5, true},
                          {-0.5, 0.5, 0, true},
                          {-0.6, 0.5, 0, false},
                          {0, width, 0, false},
                          {0, width / 2, width / 2, false},
                          {width, 0, 0, false}};
    for (const Case& c : cases) {
        // Emptied in every round, so a record found below belongs to this command. The margins of
        // a valid round stay, and so the XML is read anew as well.
        control->getUndoManager()->clear();
        const QString before = Xml();
        control->changeParagraphMarigns(0, 1, c.first, c.left, c.right, 0, 0);
        EXPECT_EQ(Xml() != before, c.valid) << c.first << " " << c.left << " " << c.right;
        EXPECT_EQ(Undoable(), c.valid);
    }
    // A range past the document changes what there is; a reversed one nothing.
    control->getUndoManager()->clear();
    // There are only paragraphs 0 and 1, so the range 1 to 9 is cut to the last one.
    control->changeParagraphMarigns(1, 9, 0, 0.75, 0, 0, 0);
    EXPECT_DOUBLE_EQ(Paragraph(1).getLeftMargin(), 0.75);
    control->events.clear();
    control->getUndoManager()->clear();
    const QString before = Xml();
    control->changeParagraphMarigns(1, 0, 0, 0.25, 0, 0, 0);
    EXPECT_EQ(Xml(), before);
    EXPECT_FALSE(Undoable()) << "a record of nothing would undo nothing";
    // TextChanged is still sent once for the reversed range, although the document is the same and
    // no record is left.
    EXPECT_EQ(control->Count(QStringLiteral("TextChanged")), 1);
}

TEST_F(FormattedTextWidgetFormattingTest, CheckFontNameTrimsAndReplacesSystemNames)
{
    // An empty name gives the fallback, which is then the yardstick for the names that are
    // replaced.
    const QString fallback = control->checkFontName(QString());
    EXPECT_EQ(fallback, QStringLiteral("Arial"));
    // "Systems" stays, so beginning with "System" is not enough for a name to be replaced.
    const std::pair<const char*, const char*> cases[] = {{"  Times  ", "Times"}, {"Systems", "Systems"}};
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(control->checkFontName(QLatin1String(name)), QLatin1String(expected)) << name;
    // Blank names and system names give the fallback, whatever their case and the spaces around
    // them.
    for (const char* name : {"   ", "System", "smallSYSTEM", " system "})
        EXPECT_EQ(control->checkFontName(QLatin1String(name)), fallback) << name;
}

// ---- Queries -------------------------------------------------------------------------------

TEST_F(FormattedTextWidgetFormattingTest, ValueQueriesReportUniformOrMixed)
{
    Load(*control, QStringLiteral("[ab\ncd]\nef"));
    control->changeCenterAlignment();
    EXPECT_EQ(control->selectionAlignment(), 2);
    // Now the third paragraph, still left-aligned, is in the selection with the two centred ones.
    // Alignments that differ are reported as 0, while the line spacing is the same in all three
    // and keeps its value.
    control->selectSegment(0, 0, 2, 1);
    EXPECT_EQ(control->selectionAlignment(), 0) << "centred and left";
    EXPECT_DOUBLE_EQ(control->selectionLineSpacing(), 1.0);

    control->selectSegment(0, 0, 0, 1);
    // "a" and "b" get the same font in two spellings. The query treats them as one font and
    // returns the spelling of the first.
    control->changeFont(QStringLiteral("Helvetica"));
    control->selectSegment(0, 1, 0, 2);
    control->changeFont(QStringLiteral("HELVETICA"));
    control->selectSegment(0, 0, 0, 2);
    EXPECT_EQ(control->selectionFontName(), QStringLiteral("Helvetica")) << "case is not a difference";
    control->changeSize(14);
    EXPECT_EQ(control->selectionFontSize(), 14);
    // Takes in the "c" of the next paragraph, which still has its old size beside the 14 of "ab".
    control->selectSegment(0, 0, 1, 1);
    EXPECT_EQ(control->selectionFontSize(), 0) << "mixed sizes";
}

TEST_F(FormattedTextWidgetFormattingTest, FlagAndColourQueries)
{
    Load(*control, QStringLiteral("[ab]cd"));
    control->changeSubscript();
    control->changeTextColor(0xFF0000);
    control->selectSegment(0, 0, 0, 4);
    EXPECT_TRUE(control->selectionSubscript(true));
    EXPECT_FALSE(control->selectionSubscript(false));
    // Set to the opposite of the expected answer, so the query has to write it.
    bool uniform = true;
    // For mixed colours the query still returns one, here the red at the start of the selection,
    // and uniform says that it does not hold for all of it.
    EXPECT_EQ(control->selectionFontColor(uniform), 0xFF0000u);
    EXPECT_FALSE(uniform);
    control->selectSegment(0, 0, 0, 2);
    EXPECT_EQ(control->selectionFontColor(uniform), 0xFF0000u);
    EXPECT_TRUE(uniform);

    Load(*control, QStringLiteral("[ab]cd"));
    control->changeBoldStyle();
    control->getDoc()->deselectAll();
    // With no selection the queries answer for the caret. Between the two bold letters "some" and
    // "all" are the same, so both forms return true.
    control->setInsertionPoint(0, 1, true);
    EXPECT_TRUE(control->selectionBold(true));
    EXPECT_TRUE(control->selectionBold(false));
    EXPECT_FALSE(control->selectionMarked(true));
}

} // namespace
