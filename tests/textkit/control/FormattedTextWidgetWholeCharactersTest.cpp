// Selections and the caret through keys and the clipboard: a selection that
// would hold nothing is the caret, Shift and an arrow move one end by one
// whole character (a paragraph break is one), text typed before a combining
// mark takes the mark in, and a paste records exactly what it changed. Each
// row runs its keys, checks the state and the Undo entry, then undoes to the
// start and redoes to the state again.
//
// Besides the keys of KeyTestSupport.h: "undo", "copy", "paste" (the Edit
// commands), "foreign:TEXT" (another program puts TEXT on the clipboard; "^A"
// is a control character).

#include "KeyTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

using namespace controltest;

struct Row
{
    const char* start;
    const char* keys;
    const char* after;
    const char* undo; // the Undo entry's name; empty when the keys leave nothing to undo
};

class FormattedTextWidgetWholeCharactersTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        control = Open(400, 300);
        QGuiApplication::clipboard()->clear();
    }

    void Run(const std::vector<Row>& rows)
    {
        for (const Row& row : rows) {
            const std::string what = QStringLiteral("%1  ⟶  %2")
                                         .arg(QString::fromUtf8(row.start), QString::fromUtf8(row.keys))
                                         .toStdString();
            Load(*control, QString::fromUtf8(row.start));
            for (const QString& key : QString::fromUtf8(row.keys).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                Step(key);
            EXPECT_EQ(State(*control), QString::fromUtf8(row.after)) << what;
            EXPECT_EQ(UndoName(*control), QLatin1String(row.undo)) << what;
            if (*row.undo == 0) continue;
            UndoAll(*control);
            EXPECT_EQ(Plain(State(*control)), Plain(QString::fromUtf8(row.start))) << "undone: " << what;
            while (control->getUndoManager()->isRedoable())
                control->getUndoManager()->redo();
            EXPECT_EQ(Plain(State(*control)), Plain(QString::fromUtf8(row.after))) << "redone: " << what;
        }
    }

    void Step(const QString& key)
    {
        if (key == QLatin1String("undo")) return control->getUndoManager()->undo();
        if (key == QLatin1String("copy")) return control->editCopyAction();
        if (key == QLatin1String("paste")) return control->editPasteAction();
        if (key.startsWith(QLatin1String("foreign:"))) {
            QString text = key.mid(8);
            text.replace(QLatin1String("^A"), QString(QChar(1)))
                .replace(QLatin1String("^B"), QString(QChar(2)));
            return QGuiApplication::clipboard()->setText(text);
        }
        Press(*control, key);
    }

    std::unique_ptr<TestControl> control;
};

TEST_F(FormattedTextWidgetWholeCharactersTest, ASelectionOfNothingIsTheCaret)
{
    Run({
        // Shift+Left from an empty paragraph takes the break before it.
        {"ab|\ncd", "Return S-Left", "ab[\n]\ncd", "Typing"},
        {"ab|\ncd", "Return S-Left BS", "ab|\ncd", "Delete"},
        // Shift+Right in an empty paragraph takes its break.
        {"ab\n|\ncd", "S-Right", "ab\n[\n]cd", ""},
        {"ab\n|\ncd", "S-Right BS", "ab\n|cd", "Delete"},
        // At the document's ends there is nothing to take.
        {"ab|", "S-Right", "ab|", ""},
        {"|ab", "S-Left", "|ab", ""},
        {"ab|", "S-Down", "ab|", ""},
        {"ab\n|", "S-Right BS", "ab|", "Backspace"},
        // Ends that meet again leave the caret, and a key types there.
        {"a|bc", "S-Right S-Left x", "ax|bc", "Typing"},
        {"a|bc", "S-Left S-Right S-Right S-Left", "a|bc", ""},
        // Copy without a selection leaves the clipboard alone.
        {"a|bc", "S-Right S-Left copy paste", "a|bc", ""},
    });
}

TEST_F(FormattedTextWidgetWholeCharactersTest, ShiftArrowsMoveOneEndByOneWholeCharacter)
{
    Run({
        {"ab|\ncd", "S-Right", "ab[\n]cd", ""},
        {"ab|\ncd", "S-Right S-Right", "ab[\nc]d", ""},
        {"ab\n|cd", "S-Left S-Left", "a[b\n]cd", ""},
        {"a|bcd", "S-Right S-Right S-Left", "a[b]cd", ""},
        {"abc|d", "S-Left S-Left S-Right", "ab[c]d", ""},
        // From the caret over the anchor: the other side.
        {"ab|cd", "S-Right S-Left S-Left", "a[b]cd", ""},
        {"|🇩🇪x", "S-Right", "[🇩🇪]x", ""},
        {"a|👍🏽b", "S-Right", "a[👍🏽]b", ""},
        {"a|e\u0301b", "S-Right S-Right", "a[e\u0301b]", ""},
        {"😀|x", "S-Left", "[😀]x", ""},
        // A Return that replaced a selection leaves the blank before it alone.
        {"a [bc]\nd", "Return S-Left", "a [\n]\nd", "Typing"},
        // A selection given back by an undo grows at the end the arrow points to.
        {"|at 😀ok", "C-Del undo S-Right", "[at 😀]ok", ""},
        {"|at 😀ok", "C-Del undo S-Right S-Left", "[at ]😀ok", ""},
    });
}

TEST_F(FormattedTextWidgetWholeCharactersTest, ATypedLetterTakesTheCombiningMarksAfterIt)
{
    Run({
        {"|\u0301b", "e x", "e\u0301x|b", "Typing"},
        {"|\u0308x", "o", "o\u0308|x", "Typing"},
        {"ab\n|\u0301\u0323y", "e", "ab\ne\u0301\u0323|y", "Typing"},
        {"👍|x", "🏽", "👍🏽|x", "Typing"},
        {"|\u200D👩", "👨 x", "👨\u200D👩x|", "Typing"},
        // Backspace and Delete take the whole character back.
        {"|\u0301b", "e BS", "|b", "Backspace"},
        {"|\u0301b", "e Left Del", "|b", "Forward Delete"},
    });
}

TEST_F(FormattedTextWidgetWholeCharactersTest, APasteRecordsWhatItChangedAndNothingForNothing)
{
    Run({
        {"a[b]c", "copy Right paste", "abb|c", "Paste"},
        {"a[b]c", "copy Left paste", "ab|bc", "Paste"},
        // A pasted letter takes the combining mark after it.
        {"|\u0301b", "foreign:e paste", "e\u0301|b", "Paste"},
        {"|x", "foreign:two\nlines paste", "two↵\nlines|x", "Paste"},
        // Text of control characters alone inserts nothing and records nothing.
        {"a|b", "foreign:^A^B paste", "a|b", ""},
        {"a[b]c", "foreign:^A paste", "a[b]c", ""},
        {"a|b", "foreign:^Ax^B paste", "ax|b", "Paste"},
    });
}

} // namespace
