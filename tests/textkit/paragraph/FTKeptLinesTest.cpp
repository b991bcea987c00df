// Composed lines show the paragraph's own runs where they show a run whole.
// A line stays as it was composed until the next composition replaces it:
// it is drawn and hit-tested in between, and the next composition keeps the
// lines before the edit. Neither an edit of the paragraph nor the line's own
// trimming may reach the other.

#include "../lines/LineTestSupport.h"
#include "../undo/EditorTestSupport.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/rtf/FtcRtfReader.h"
#include "textkit/runs/FTParagraphStyle.h"

#include <functional>

namespace {

using kittest::LineFixture;

class FTKeptLinesTest : public LineFixture
{
protected:
    // Whether some line shows an item of the paragraph itself.
    static bool SharesARun(const FTParagraph& paragraph)
    {
        for (int32_t index = 0; index < paragraph.getLineCount(); ++index) {
            const FTLine& line = *paragraph.getLine(index);
            for (int32_t piece = 0; piece < line.getItemCount(); ++piece)
                for (int32_t item = 0; item < paragraph.getItemCount(); ++item)
                    if (line.getItem(piece) == paragraph.getItem(item) &&
                        dynamic_cast<const FTStyleRun*>(line.getItem(piece).get()))
                        return true;
        }
        return false;
    }

    // An editor over the document with an undo manager just opened.
    kittest::Editor& Editing()
    {
        control.setInitialized(true);
        control.makeUndoManager();
        FTCUndoManager& manager = *control.getUndoManager();
        manager.clear();
        manager.startNewInsertion();
        editor = std::make_unique<kittest::Editor>(*document, manager);
        return *editor;
    }

    std::unique_ptr<kittest::Editor> editor;
};

// Three lines of whole runs, which they share with the paragraph (6 pixels
// a character, 7 bold, 36 a line): "ab " "cd " (italic), "fghi " (bold),
// "jklmn". Each edit changes the runs in place; the lines composed before it
// show what they showed (an undo or redo composes on its own, the lines held
// stay as they were), and the next composition, keeping the lines before the
// edit, equals one from the first line.
TEST_F(FTKeptLinesTest, AnEditLeavesTheLinesComposedBeforeItAsTheyWere)
{
    using Edit = std::function<void(FTParagraph&)>;
    struct Case
    {
        const char* name;
        Edit edit;
        // What is done and composed before the lines are looked at.
        Edit before{};
    };
    const Case cases[] = {
        {"typing into a run a line shows whole",
         [](FTParagraph& p) {
             p.insertString(FTParagraphOffset(8), QStringLiteral("x"));
             p.setComposeLinesHint(FTParagraphOffset(8));
         }},
        {"typing at the end of the first line",
         [](FTParagraph& p) {
             p.insertString(FTParagraphOffset(5), QStringLiteral("yy"));
             p.setComposeLinesHint(FTParagraphOffset(5));
         }},
        {"deleting a character", [](FTParagraph& p) { p.deleteCharacter(FTItemPosition(13)); }},
        {"deleting across runs",
         [](FTParagraph& p) {
             p.deleteSegment(FTItemPosition(3), FTItemPosition(13));
             p.makeDirty();
         }},
        {"bold over a range",
         [](FTParagraph& p) { p.changeStyle(FTItemPosition(2), FTItemPosition(14), 1, true); }},
        {"underline over the paragraph", [](FTParagraph& p) { p.changeStyle(3, true); }},
        {"a colour over the paragraph", [](FTParagraph& p) { p.changeColor(0xFF0000); }},
        {"a size over a range",
         [](FTParagraph& p) { p.changeSize(FTItemPosition(1), FTItemPosition(11), 18); }},
        {"a character style over the paragraph", [](FTParagraph& p) { p.changeCharacterStyle(3); }},
        {"a paragraph style with its character look",
         [this](FTParagraph& p) {
             auto shaded = std::make_shared<FTParagraphStyle>(&control, QStringLiteral("Shaded"));
             shaded->setId(9);
             shaded->setBackgroundColor(0x0000FF);
             document->addParagraphStyle(shaded);
             p.setParagraphStyle(9, true);
         }},
        {"plain again, so the runs merge",
         [](FTParagraph& p) {
             p.changeStyle(FTItemPosition(7), FTItemPosition(11), 1, false);
             p.optimizeParagraph();
         }},
        {"spelling marks", [](FTParagraph& p) { p.changeMisspelledWord(7, 10, true); }},
        {"a tab typed inside a run", [](FTParagraph& p) { p.insertTabCharacter(FTParagraphOffset(2)); }},
        {"a picture inserted inside a run",
         [this](FTParagraph& p) { p.insertPicture(FTParagraphOffset(13), Picture()); }},
        {"the paragraph split, then typing after the split",
         [this](FTParagraph& p) {
             const FTParagraphPtr second = document->insertNewParagraph(p, 7);
             second->insertString(FTParagraphOffset(1), QStringLiteral("zz"));
             second->insertString(FTParagraphOffset(6), QStringLiteral("zz"));
         }},
        {"the next paragraph joined, its first run merging, then typing in its last",
         [this](FTParagraph& p) {
             const auto shown = Snapshot(*document->getParagraph(1));
             document->combineParagraphs(0);
             p.insertString(FTParagraphOffset(22), QStringLiteral("x"));
             p.setComposeLinesHint(FTParagraphOffset(22));
             for (const auto& [line, before] : shown)
                 EXPECT_EQ(Shown(*line), before) << "a line of the paragraph joined";
         }},
        {"typing undone", [this](FTParagraph&) { editor->undo(); },
         [this](FTParagraph&) {
             Editing().click(0, 14);
             editor->type(QStringLiteral("x"));
         }},
        {"bold undone", [this](FTParagraph&) { editor->undo(); },
         [this](FTParagraph&) {
             Editing().select(0, 1, 0, 14);
             editor->bold();
         }},
        {"a deletion redone", [this](FTParagraph&) { editor->redo(); },
         [this](FTParagraph&) {
             Editing().select(0, 4, 0, 9);
             editor->backspace();
             editor->undo();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTextArea(0.5);
        const std::vector<FTParagraphPtr> built = Build(QStringLiteral("ab |/cd |*fghi |jklmn\nopq |*rstu"));
        for (const FTParagraphPtr& paragraph : built) {
            Plain(*paragraph);
            paragraph->composeLines(0);
        }
        FTParagraph& paragraph = *built.front();
        ASSERT_EQ(Lines(paragraph), QStringLiteral("ab cd /fghi /jklmn"));
        if (c.before) {
            c.before(paragraph);
            paragraph.composeLines(0);
        }
        ASSERT_TRUE(SharesARun(paragraph));
        const auto shown = Snapshot(paragraph);

        c.edit(paragraph);
        for (const auto& [line, before] : shown)
            EXPECT_EQ(Shown(*line), before) << "a line composed before the edit";

        paragraph.composeLines(0);
        const QString restarted = Layout(paragraph);
        const QStringList restartedShown = ShownLines(paragraph);
        paragraph.makeDirty();
        paragraph.composeLines(0);
        EXPECT_EQ(restarted, Layout(paragraph));
        EXPECT_EQ(restartedShown, ShownLines(paragraph));
    }
}

// An empty paragraph's one line shows the paragraph's empty run. Typing,
// formatting and RTF read at the caret change that run in place; the line
// composed before stays as it was, and the next composition shows the change.
TEST_F(FTKeptLinesTest, AnEditLeavesTheLineOfAnEmptyParagraphAsItWas)
{
    using Edit = std::function<void(FTParagraph&)>;
    struct Case
    {
        const char* name;
        Edit edit;
    };
    const Case cases[] = {
        {"typing into it",
         [](FTParagraph& p) { p.insertString(FTParagraphOffset(1), QStringLiteral("ab")); }},
        {"underline", [](FTParagraph& p) { p.changeStyle(3, true); }},
        {"a colour", [](FTParagraph& p) { p.changeColor(0xFF0000); }},
        {"a size", [](FTParagraph& p) { p.changeSize(18); }},
        {"a character style", [](FTParagraph& p) { p.changeCharacterStyle(3); }},
        {"RTF read at the caret, its mark taking the look",
         [this](FTParagraph&) {
             document->setInsertionPoint(0, 0, false);
             FtcRtfReader reader(document, false, false);
             reader.parse("{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}{\\fs40\\cf1\\par}}");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTextArea(0.5);
        const FTParagraphPtr paragraph = Paragraph(QString());
        Plain(*paragraph);
        paragraph->composeLines(0);
        ASSERT_EQ(paragraph->getLineCount(), 1);
        ASSERT_TRUE(SharesARun(*paragraph));
        const auto shown = Snapshot(*paragraph);

        c.edit(*paragraph);
        for (const auto& [line, before] : shown)
            EXPECT_EQ(Shown(*line), before);

        paragraph->makeDirty();
        paragraph->composeLines(0);
        const QStringList after = ShownLines(*paragraph);
        EXPECT_NE(after.join(QLatin1Char('/')), shown.front().second);
    }
}

// A line takes underline, strikethrough and mark off the blanks at its ends
// by cutting its piece; the paragraph's run it shows whole keeps them and
// its text: its kit XML stays.
TEST_F(FTKeptLinesTest, TrimmingALineLeavesTheParagraphsRunWhole)
{
    struct Case
    {
        const char* name;
        QString notation;
        QString lines;
    };
    const Case cases[] = {
        {"blanks behind the text", QStringLiteral("abcde |*fgh   |ijk"), QStringLiteral("abcde /fgh   /ijk")},
        {"blanks before the text", QStringLiteral("  abc |*defgh"), QStringLiteral("  abc /defgh")},
        {"a run of blanks alone", QStringLiteral("abcde |*    |fghij"), QStringLiteral("abcde     /fghij")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTextArea(0.5);
        const FTParagraphPtr paragraph = Paragraph(c.notation);
        Plain(*paragraph);
        paragraph->changeStyle(3, true);
        const auto itemsXml = [&paragraph] {
            QStringList elements;
            for (int32_t index = 0; index < paragraph->getItemCount(); ++index)
                elements << ItemXml(*paragraph->getItem(index));
            return elements;
        };
        const QStringList before = itemsXml();
        paragraph->composeLines(0);
        ASSERT_EQ(Lines(*paragraph), c.lines);
        EXPECT_EQ(itemsXml(), before);
        // The line's own pieces lost the underline at the blanks.
        bool blankUnderlined = false;
        for (int32_t line = 0; line < paragraph->getLineCount(); ++line) {
            const FTLine& composed = *paragraph->getLine(line);
            for (int32_t piece = 0; piece < composed.getItemCount(); ++piece) {
                const FTObject& item = *composed.getItem(piece);
                if (item.getText(false).trimmed().isEmpty() && item.getLength() > 0 && item.underline &&
                    (piece == 0 || piece == composed.getItemCount() - 1))
                    blankUnderlined = true;
            }
        }
        EXPECT_FALSE(blankUnderlined);
    }
}

} // namespace
