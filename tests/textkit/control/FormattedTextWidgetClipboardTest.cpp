// The Edit commands and the clipboard: both flavours written by Copy and
// Cut, kit XML pasted before text, nothing pasted (and nothing recorded, the
// selection kept) for other flavours and for kit XML that brings no
// character, the delete guard, read-only, and the Edit menu's entries.

#include "../pictures/PictureTestSupport.h"
#include "framework/MenuItem.h"
#include "GuardTestSupport.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/FTPicture.h"
#include "textkit/runs/FTParagraphStyle.h"
#include "textkit/undo/FTCUndoManager.h"

#include <functional>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace {

using namespace controltest;

// The format name that marks kit XML on the clipboard. The tests use it to read what Copy wrote
// and to put kit XML of their own there.
const QString kKit = FormattedTextWidget::kKitXmlMimeType;

// Gives an empty list when the clipboard has no data object, so an empty clipboard can be compared
// without a null check in each test.
QStringList Formats()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? data->formats() : QStringList();
}

void PutOnClipboard(const std::function<void(QMimeData&)>& fill)
{
    // The clipboard takes ownership in setMimeData, so the object is made on the heap and not
    // deleted here. It replaces the whole content, and no flavour from an earlier step remains
    // beside the new ones.
    auto* data = new QMimeData;
    fill(*data);
    QGuiApplication::clipboard()->setMimeData(data);
}

// Opens one control per test and compares in two ways. Xml() is the whole document with its
// styles, for exact undo and redo, while State() is the text with "|" at the caret or "[" and "]"
// around the selection.
class FormattedTextWidgetClipboardTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        control = Open(400, 300);
        // The clipboard belongs to the process and outlives the fixture, so what an earlier test
        // copied has to go before a test may expect it to be empty.
        QGuiApplication::clipboard()->clear();
    }
    QString Xml() const { return control->getDoc()->getXML(); }
    bool Undoable() const { return control->getUndoManager()->isUndoable(); }
    // A paste of what the clipboard holds, looked at by the check, then
    // undo, redo and undo again, each giving back the kit XML from before or
    // after it exactly.
    void PasteUndoRedoUndo(const std::function<void()>& check = {})
    {
        const QString before = Xml();
        control->editPasteAction();
        const QString after = Xml();
        // A paste that did nothing would pass all the comparisons that follow, so the change is
        // demanded first.
        EXPECT_NE(after, before) << "the paste changed something";
        // The check runs before the first undo, while the pasted state is still in the control.
        if (check) check();
        control->editUndoAction();
        EXPECT_EQ(Xml(), before);
        control->editRedoAction();
        EXPECT_EQ(Xml(), after);
        // The second undo shows that redo left a record behind that can be undone again, not just
        // the right text.
        control->editUndoAction();
        EXPECT_EQ(Xml(), before) << "a second undo";
    }

    // Being a member of the derived fixture, the control is destroyed before the fake measurer in
    // ControlFixture, and so does not outlive it.
    std::unique_ptr<TestControl> control;
};

TEST_F(FormattedTextWidgetClipboardTest, CopyWritesKitXmlAndTextAndNothingWithoutASelection)
{
    Load(*control, QStringLiteral("ab|cd"));
    // With only a caret, Copy must leave the clipboard alone. The empty list relies on SetUp
    // having cleared it.
    control->editCopyAction();
    EXPECT_EQ(Formats(), QStringList()) << "no selection, no copy";

    Load(*control, QStringLiteral("a[bc]d"));
    control->editCopyAction();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat(kKit));
    EXPECT_EQ(data->text(), QStringLiteral("bc"));
    // The kit XML is a document of the copied range: it reads back as such.
    auto other = Open(200, 100);
    other->setXML(QString::fromUtf8(data->data(kKit)));
    // Plain leaves the caret and selection marks out, so it does not matter where the second
    // control puts its caret after reading the XML.
    EXPECT_EQ(Plain(State(*other)), QStringLiteral("bc"));
    EXPECT_EQ(State(*control), QStringLiteral("a[bc]d")) << "copy changes nothing";
}

TEST_F(FormattedTextWidgetClipboardTest, PasteTakesKitXmlWithItsStylesBeforeText)
{
    Load(*control, QStringLiteral("a[b]c"));
    control->changeBoldStyle();
    control->editCopyAction();
    // The text flavour says something else: kit XML wins.
    QMimeData* both = new QMimeData;
    // The bytes are copied out of the present clipboard content here, before setMimeData below
    // replaces that content.
    both->setData(kKit, QGuiApplication::clipboard()->mimeData()->data(kKit));
    both->setText(QStringLiteral("plain"));
    QGuiApplication::clipboard()->setMimeData(both);
    control->getDoc()->deselectAll();
    // Offset 3 is the end of "abc", so the pasted letter becomes the fourth character and the
    // range from 3 to 4 selected below is exactly that letter.
    control->setInsertionPoint(0, 3, true);
    control->editPasteAction();
    EXPECT_EQ(State(*control), QStringLiteral("abcb|"));
    control->selectSegment(0, 3, 0, 4);
    EXPECT_TRUE(control->selectionBold(false)) << "the pasted text keeps its bold";

    PutOnClipboard([](QMimeData& d) { d.setText(QStringLiteral("xy")); });
    control->getDoc()->deselectAll();
    // The caret goes to the start, beside the plain "a". Only the two letters "b" are bold, so the
    // pasted "xy" has to come out not bold.
    control->setInsertionPoint(0, 0, true);
    control->editPasteAction();
    EXPECT_EQ(State(*control), QStringLiteral("xy|abcb"));
    control->selectSegment(0, 0, 0, 2);
    EXPECT_FALSE(control->selectionBold(true)) << "text takes the look at the caret";
}

TEST_F(FormattedTextWidgetClipboardTest, PasteReplacesTheSelectionAndUndoesExactly)
{
    Load(*control, QStringLiteral("one [two] three"));
    const QString before = Xml();
    PutOnClipboard([](QMimeData& d) { d.setText(QStringLiteral("2 and 2")); });
    // Loading may raise events of its own, so the record is emptied to count only what the paste
    // raises.
    control->events.clear();
    control->editPasteAction();
    EXPECT_EQ(State(*control), QStringLiteral("one 2 and 2| three"));
    EXPECT_EQ(control->getUndoManager()->getUndoName(), QStringLiteral("Paste"));
    EXPECT_GE(control->Count(QStringLiteral("TextChanged")), 1);
    const QString after = Xml();
    // A single undo has to bring back the replaced "two" as well as remove the pasted text, so the
    // deletion and the insertion form one record.
    control->editUndoAction();
    EXPECT_EQ(Xml(), before);
    control->editRedoAction();
    EXPECT_EQ(Xml(), after);
}

// The record keeps the kit XML as UTF-8: letters beyond ASCII, pairs of
// surrogates and characters XML must escape (in the text and in a font's
// name, which the kit XML holds as it is), pasted over a selection that
// holds them too, come back exactly by undo and again by redo.
TEST_F(FormattedTextWidgetClipboardTest, PastesBeyondAsciiUndoAndRedoExactly)
{
    const QString font = QString::fromUtf8("Çà <Sans> 明朝 😀");
    // Kit XML of such text, as a copy in this program leaves it.
    const auto copied = [this, &font](const char* state) {
        // This runs while the table of cases is being built, before the loop. It loads over the
        // shared control and writes the clipboard, which is why the bytes are kept in the returned
        // function and put back when the case's turn comes.
        Load(*control, QString::fromUtf8(state));
        control->changeFont(font);
        control->editCopyAction();
        const QByteArray xml = QGuiApplication::clipboard()->mimeData()->data(kKit);
        return [xml](QMimeData& d) { d.setData(kKit, xml); };
    };
    struct Case
    {
        const char* what;
        std::function<void(QMimeData&)> clipboard;
        const char* start;
        // In these states "↵" followed by a new line is a forced line break, and a new line alone
        // is a new paragraph. Line feeds in pasted text become forced breaks, as U+2028 does,
        // while the paragraphs of kit XML stay paragraphs.
        const char* pasted; // the state after the paste
    };
    const Case cases[] = {
        {"text over a selection of accents", [](QMimeData& d) { d.setText(QString::fromUtf8("ßç <&> 😀")); },
         "één [twée] drie", "één ßç <&> 😀| drie"},
        {"lines of Han and Greek at a caret",
         [](QMimeData& d) { d.setText(QString::fromUtf8("三\nαβ\n\"q\"")); }, "ab|c", "ab三↵\nαβ↵\n\"q\"|c"},
        {"characters a story cannot hold, left out",
         [](QMimeData& d) {
             // U+FFFF is no character and U+D800 is half of a surrogate pair, so neither can stand
             // in XML. Both are dropped and the letters around them close up to "xy".
             d.setText(QStringLiteral("x") + QChar(0xFFFF) + QChar(0xD800) + QStringLiteral("y"));
         },
         "a|b", "axy|b"},
        {"a line separator, a forced line break as the stories hold it",
         [](QMimeData& d) { d.setText(QString::fromUtf8("x\u2028y\u2028")); }, "a|b", "ax↵\ny↵\n|b"},
        {"kit XML of such text", copied("[ü😀\n&ñ>]"), "x|y", "xü😀\n&ñ>|y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(*control, QString::fromUtf8(c.start));
        // With a selection, the text about to be replaced gets the awkward font name too, so undo
        // has to restore that name from the record.
        if (control->getDoc()->isSelected(false)) control->changeFont(font);
        // Clearing after the font change leaves the paste as the only step, so one undo leads back
        // to the state with that font.
        control->getUndoManager()->clear();
        PutOnClipboard(c.clipboard);
        PasteUndoRedoUndo([&] { EXPECT_EQ(State(*control), QString::fromUtf8(c.pasted)); });
    }
}

// A paste long enough that its record keeps the kit XML in many pieces, over
// a selection as long: undo, redo and undo again are exact.
TEST_F(FormattedTextWidgetClipboardTest, ALongPasteOverALongSelectionUndoesExactly)
{
    QString lines;
    // The twelve thousand numbered lines all differ, so a piece of the record that was lost or put
    // in the wrong place would show in the comparison.
    for (int n = 0; n < 12000; ++n)
        lines += QStringLiteral("line %1 of the ferry ü\n").arg(n);
    Load(*control, QStringLiteral("a|b"));
    PutOnClipboard([&lines](QMimeData& d) { d.setText(lines); });
    control->editPasteAction();
    control->getDoc()->selectAll();
    control->changeBoldStyle();
    // From here the clipboard holds the whole text in bold as kit XML, which the first pass of the
    // loop pastes.
    control->editCopyAction();
    // The kit XML pass has to come first, because the text pass overwrites the clipboard. The
    // helper ends with an undo, so the second pass starts from the same long document.
    for (const bool kitXml : {true, false}) {
        SCOPED_TRACE(kitXml ? "its kit XML over it in italics" : "text over it");
        control->getDoc()->selectAll();
        // Italics make the selected text differ from the bold copy on the clipboard. Otherwise the
        // paste would put back the same XML, and the helper's demand for a change would fail.
        if (kitXml) control->changeItalicStyle();
        control->getUndoManager()->clear();
        if (!kitXml) PutOnClipboard([&lines](QMimeData& d) { d.setText(QStringLiteral("x\n") + lines); });
        PasteUndoRedoUndo();
    }
}

// A Heading paragraph that starts with a picture, a paste behind the picture
// and typing after it: every undo gives back the kit XML from before its
// step, every redo the one after, the paragraph's style and runs included.
TEST_F(FormattedTextWidgetClipboardTest, UndoAroundAPasteBesideAPictureInAHeadingIsExact)
{
    struct Case
    {
        const char* what;
        const char* start; // the Heading is the last paragraph, its picture put at its start
        std::function<void(QMimeData&)> clipboard;
        const char* typed;
    };
    const Case cases[] = {
        {"another program's text", "ab\n|cd", [](QMimeData& d) { d.setText(QStringLiteral("xy z")); }, ""},
        {"another program's text, then typing", "ab\n|cd",
         [](QMimeData& d) { d.setText(QStringLiteral("xy")); }, "w o"},
        {"two lines of another program", "ab\n|cd", [](QMimeData& d) { d.setText(QStringLiteral("x\ny")); },
         "q"},
        {"into an empty Heading", "ab\n|", [](QMimeData& d) { d.setText(QStringLiteral("xy")); }, "q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        control->AllowPictures = true;
        Load(*control, QString::fromUtf8(c.start));
        FTDocument& document = *control->getDoc();
        auto heading = std::make_shared<FTParagraphStyle>(control.get(), QStringLiteral("Heading"));
        // The number 7 ties the style to the setParagraphStyle(7) call below. The style has to be
        // added to the document before it is applied by that number.
        heading->setId(7);
        heading->setFontSize(18);
        heading->setBold(true);
        document.addParagraphStyle(heading);
        const int32_t last = document.getParagraphCount() - 1;
        // The caret goes to the start of the last paragraph, so that the style and then the
        // picture land there and the paste follows directly behind the picture.
        document.setInsertionPoint(last, 0, true);
        control->setParagraphStyle(7);
        control->callInsertObject(
            std::make_shared<FTPicture>(control.get(), kittest::Filled(8, 8, Qt::red), true, false),
            QStringLiteral("Picture"));
        control->getUndoManager()->clear();
        // Building the Heading left steps of its own, which the clear removes. A new insertion is
        // then started at the present caret, so the paste and the typing begin from a known place.
        control->getUndoManager()->startNewInsertion(document.getInsertionOffset());
        const QString before = Xml();
        PutOnClipboard(c.clipboard);
        control->editPasteAction();
        const QString pasted = Xml();
        // Typing is one step.
        Press(*control, QString::fromUtf8(c.typed));
        // The index of a state is the number of steps done: 0 before the paste, 1 after it and 2
        // after typing. Cases without typing have no third state, since it would equal the second
        // and ask for an undo too many.
        const std::vector<QString> states =
            *c.typed ? std::vector<QString>{before, pasted, Xml()} : std::vector<QString>{before, pasted};
        // For a case with typing, depth runs 2, 1: the first undo leads from the typed state to
        // the pasted one, the second to the state before the paste.
        for (size_t depth = states.size() - 1; depth > 0; --depth) {
            control->editUndoAction();
            EXPECT_EQ(Xml(), states[depth - 1]) << "undo to " << depth - 1;
        }
        // Nothing may be left to undo, which shows that the paste and the typing made exactly one
        // record each.
        EXPECT_FALSE(Undoable());
        for (size_t depth = 1; depth < states.size(); ++depth) {
            control->editRedoAction();
            EXPECT_EQ(Xml(), states[depth]) << "redo to " << depth;
        }
    }
}

TEST_F(FormattedTextWidgetClipboardTest, AvailabilityByFlavourAndNothingPastedLeavesNoTrace)
{
    // Kit XML of one paragraph around items the control does not make
    // (markers only a host reads), as a copy of markers alone gives.
    const auto kitParagraph = [](const char* items) {
        return QByteArray("<root><Paragraphs><FTParagraph>") + items + "</FTParagraph></Paragraphs></root>";
    };
    const QByteArray markersAlone = kitParagraph(
        "<FTStyleRun t=\"\" /><FTSpecialChar Type=\"TABLE\" /><FTSpecialChar Type=\"PAGEITEM\" />"
        "<FTStyleRun t=\"\" />");
    struct Case
    {
        const char* name;
        std::function<void(QMimeData&)> fill;
        // Whether Paste is offered to a writable control. This goes by the flavours present, not
        // by their content, so even kit XML that brings nothing is offered.
        bool offered;
        bool pastesNothing;
        // Both the state to load and, where nothing is pasted, the state that has to remain,
        // selection included.
        const char* state;
    };
    const std::vector<Case> cases = {
        {"kit XML", [](QMimeData& d) { d.setData(kKit, "<x/>"); }, true, false, "ab|c"},
        {"text", [](QMimeData& d) { d.setText(QStringLiteral("t")); }, true, false, "ab|c"},
        {"RTF alone", [](QMimeData& d) { d.setData(QStringLiteral("text/rtf"), "{\\rtf1 x}"); }, false, true,
         "ab|c"},
        {"picture alone", [](QMimeData& d) { d.setImageData(QImage(4, 4, QImage::Format_RGB32)); }, false,
         true, "ab|c"},
        {"empty", [](QMimeData&) {}, false, true, "ab|c"},
        {"kit XML of markers alone over a selection",
         [&](QMimeData& d) {
             d.setData(kKit, markersAlone);
             // The two blanks would be pasted if the control fell back to the text. The selection
             // has to stay, so kit XML that brings no character still keeps the text flavour from
             // being used.
             d.setText(QStringLiteral("  "));
         },
         true, true, "a[b]c"},
        {"kit XML of a look alone over a selection",
         [&](QMimeData& d) { d.setData(kKit, kitParagraph("<FTStyleRun t=\"\" b=\"true\" />")); }, true, true,
         "a[b]c"},
        {"kit XML of no paragraph over a selection", [](QMimeData& d) { d.setData(kKit, "<root/>"); }, true,
         true, "a[b]c"},
    };
    for (const Case& c : cases) {
        Load(*control, QString::fromUtf8(c.state));
        PutOnClipboard(c.fill);
        control->ReadOnly = false;
        EXPECT_EQ(control->isPasteActionAvailable(), c.offered) << c.name;
        control->ReadOnly = true;
        EXPECT_FALSE(control->isPasteActionAvailable()) << c.name << " read-only";
        control->ReadOnly = false;
        // The cases that would paste something are here for their availability only; what a paste
        // does with them is checked in other tests.
        if (!c.pastesNothing) continue;
        const QString before = Xml();
        control->events.clear();
        control->editPasteAction();
        EXPECT_EQ(State(*control), QString::fromUtf8(c.state)) << c.name;
        EXPECT_EQ(Xml(), before) << c.name;
        // No record may come from the refused paste, and this also relies on Load leaving nothing
        // to undo.
        EXPECT_FALSE(Undoable()) << c.name << ": no record";
        EXPECT_EQ(control->Count(QStringLiteral("TextChanged")), 0) << c.name;
    }
}

TEST_F(FormattedTextWidgetClipboardTest, KitXmlThatDoesNotReadIsRefusedBeforeAnythingChanges)
{
    Load(*control, QStringLiteral("a[bc]d"));
    PutOnClipboard([](QMimeData& d) {
        // The XML breaks off inside a tag. The readable text beside it is not used instead, and
        // the selection survives, so the XML has to be read before the selection is deleted.
        d.setData(kKit, "<root><Paragraphs><FTParagraph");
        d.setText(QStringLiteral("text"));
    });
    control->events.clear();
    control->editPasteAction();
    EXPECT_EQ(State(*control), QStringLiteral("a[bc]d"));
    EXPECT_FALSE(Undoable());
    EXPECT_EQ(control->Count(QStringLiteral("TextChanged")), 0);
}

TEST_F(FormattedTextWidgetClipboardTest, CutAndClearAreRecordedAndUndoneExactly)
{
    for (const bool cut : {true, false}) {
        // The selection crosses a paragraph mark, so removing it joins the two paragraphs into
        // "abg", and undo has to split them again with their styles.
        Load(*control, QStringLiteral("ab[cd\nef]g"));
        const QString before = Xml();
        if (cut)
            control->editCutAction();
        else
            control->editClearAction();
        EXPECT_EQ(State(*control), QStringLiteral("ab|g"));
        EXPECT_EQ(control->getUndoManager()->getUndoName(),
                  cut ? QStringLiteral("Cut") : QStringLiteral("Clear"));
        EXPECT_EQ(Formats().contains(kKit), cut) << "only Cut copies";
        const QString after = Xml();
        control->editUndoAction();
        EXPECT_EQ(Xml(), before) << cut;
        control->editRedoAction();
        EXPECT_EQ(Xml(), after) << cut;
        // Cut runs first and leaves kit XML on the clipboard. Without this the pass for Clear
        // would find it and seem to have copied.
        QGuiApplication::clipboard()->clear();
    }
}

TEST_F(FormattedTextWidgetClipboardTest, ReadOnlyCopiesButChangesNothing)
{
    Load(*control, QStringLiteral("a[bc]d"));
    control->ReadOnly = true;
    control->editCutAction();
    control->editClearAction();
    PutOnClipboard([](QMimeData& d) { d.setText(QStringLiteral("x")); });
    control->editPasteAction();
    EXPECT_EQ(State(*control), QStringLiteral("a[bc]d"));
    EXPECT_FALSE(Undoable());
    // Copy still works when the control is read-only: it replaces the "x" put on the clipboard
    // above with the selected "bc".
    control->editCopyAction();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("bc"));
}

TEST_F(FormattedTextWidgetClipboardTest, PasteAndCutOverAProtectedMarkerAreRefusedWithoutRecord)
{
    GuardWarnings warnings;
    // The "¤" is the protected marker, placed inside the selection so that every command which
    // deletes the selection meets it.
    LoadWithMarker(*control, QStringLiteral("a[b¤c]d"));
    const QString before = State(*control);
    PutOnClipboard([](QMimeData& d) { d.setText(QStringLiteral("x")); });
    control->events.clear();
    control->editPasteAction();
    EXPECT_EQ(State(*control), before);
    control->editCutAction();
    EXPECT_EQ(State(*control), before);
    // The clipboard held only text before the cut, so kit XML there can only come from Cut.
    EXPECT_TRUE(Formats().contains(kKit)) << "Cut copies before the guard";
    control->editClearAction();
    EXPECT_EQ(State(*control), before);
    EXPECT_FALSE(Undoable());
    EXPECT_EQ(control->Count(QStringLiteral("TextChanged")), 0);
    // Lets pending events run first, so a warning that is delivered late is still counted.
    QCoreApplication::processEvents();
    // The warning, once: the answer switched it off for the rest.
    EXPECT_EQ(warnings.keys, QStringList{QStringLiteral("CannotDeleteSelection")});
}

TEST_F(FormattedTextWidgetClipboardTest, TheTimingReportShowsSecondsAndAveragesWithoutDividingByZero)
{
    // Nothing has been counted yet, so the averages have a divisor of 0 and must read as zero.
    EXPECT_EQ(control->getOptimizationData(),
              QStringLiteral("Key strokes = 0 Total time = 0.000000000 Average Time = 0.000000000\n"
                             "Updates = 0 Total time = 0.000000000 Average Time = 0.000000000\n"));
    // The totals are in microseconds and the report in seconds: 2000000 over 4 key strokes gives 2
    // seconds and an average of 0.5, and 500 over 2 updates gives 0.0005 and 0.00025.
    control->keyStrokesTotal = 4;
    control->keyTimeTotal = 2000000.0;
    control->updateCallsTotal = 2;
    control->updateTimeTotal = 500.0;
    EXPECT_EQ(control->getOptimizationData(),
              QStringLiteral("Key strokes = 4 Total time = 2.000000000 Average Time = 0.500000000\n"
                             "Updates = 2 Total time = 0.000500000 Average Time = 0.000250000\n"));
}

// ---- The Edit menu ---------------------------------------------------------------------------

class EditMenuTest : public FormattedTextWidgetClipboardTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because it makes the control that gets the menu bar at
        // the end.
        FormattedTextWidgetClipboardTest::SetUp();
        bar = MenuItem::New(QString());
        const MenuItemPtr edit = MenuItem::New(QStringLiteral("&Edit"));
        edit->SetName(QStringLiteral("EditMenu"));
        // The order fixes the positions that Text() takes: 0 is Undo and 1 is Redo. Each entry
        // starts with its name as its text, so a text such as "&Undo" later on was written by the
        // control.
        for (const char* name : {"EditUndo", "EditRedo", "EditCut", "EditCopy", "EditPaste", "EditClear"}) {
            const MenuItemPtr entry = MenuItem::New(QLatin1String(name));
            entry->SetName(QLatin1String(name));
            edit->Append(entry);
        }
        bar->Append(edit);
        control->setMenuBar(bar);
    }
    // The entries enabled by the control, all of them disabled first as the
    // menu bar does before it asks.
    QStringList Enabled()
    {
        const MenuItemPtr edit = bar->Item(0);
        for (int32_t i = 0; i < edit->Count(); ++i)
            edit->Item(i)->SetEnabled(false);
        // Besides enabling entries, this call rewrites the texts of Undo and Redo, so tests have
        // to come through here before they read those texts.
        control->callEnableMenuItems();
        QStringList names;
        for (int32_t i = 0; i < edit->Count(); ++i)
            if (edit->Item(i)->Enabled()) names << edit->Item(i)->Name();
        return names;
    }
    QString Text(int index) const { return bar->Item(0)->Item(index)->Text(); }

    MenuItemPtr bar;
};

TEST_F(EditMenuTest, EntriesFollowSelectionClipboardAndReadOnly)
{
    Load(*control, QStringLiteral("a[bc]d"));
    // Paste is missing because SetUp emptied the clipboard, and Undo and Redo because loading
    // leaves no step behind.
    EXPECT_EQ(Enabled(), (QStringList{"EditCut", "EditCopy", "EditClear"}));
    PutOnClipboard([](QMimeData& d) { d.setData(QStringLiteral("text/rtf"), "{\\rtf1 x}"); });
    EXPECT_FALSE(Enabled().contains(QStringLiteral("EditPaste"))) << "RTF alone is not offered";
    control->ReadOnly = true;
    PutOnClipboard([](QMimeData& d) { d.setText(QStringLiteral("x")); });
    // There is a selection and the clipboard holds text, so it is read-only alone that rules out
    // Cut, Paste and Clear.
    EXPECT_EQ(Enabled(), QStringList{QStringLiteral("EditCopy")});
    EXPECT_EQ(Text(0), QStringLiteral("&Undo"));
    EXPECT_EQ(Text(1), QStringLiteral("&Redo"));
}

TEST_F(EditMenuTest, UndoAndRedoEntriesNameTheirSteps)
{
    Load(*control, QStringLiteral("ab|"));
    PutOnClipboard([](QMimeData& d) { d.setText(QStringLiteral("x")); });
    control->editPasteAction();
    // The paste left a caret and no selection, so Cut, Copy and Clear are absent, while the "x"
    // still on the clipboard keeps Paste available.
    EXPECT_EQ(Enabled(), (QStringList{"EditUndo", "EditPaste"}));
    EXPECT_EQ(Text(0), QStringLiteral("&Undo Paste"));
    control->editUndoAction();
    // Called only to refresh the entry texts after the undo; the list of names is not needed.
    Enabled();
    EXPECT_EQ(Text(0), QStringLiteral("&Undo"));
    EXPECT_EQ(Text(1), QStringLiteral("&Redo Paste"));
}

TEST_F(EditMenuTest, MenuHandlersRunTheCommands)
{
    Load(*control, QStringLiteral("a[bc]d"));
    // The commands build on each other: the copy leaves the selection for the cut, the cut fills
    // the clipboard for the paste, and undo and redo act on that paste.
    EXPECT_TRUE(control->_EditCopy_Action());
    EXPECT_TRUE(control->_EditCut_Action());
    EXPECT_EQ(State(*control), QStringLiteral("a|d"));
    EXPECT_TRUE(control->_EditPaste_Action());
    EXPECT_EQ(State(*control), QStringLiteral("abc|d"));
    EXPECT_TRUE(control->_EditUndo_Action());
    // Only the text is compared after undo and redo, so this test does not fix where they leave
    // the caret or the selection.
    EXPECT_EQ(Plain(State(*control)), QStringLiteral("ad"));
    EXPECT_TRUE(control->_EditRedo_Action());
    EXPECT_EQ(Plain(State(*control)), QStringLiteral("abcd"));
    // Selects the "a" alone, since Clear needs a selection, and leaves "bcd" with the caret at its
    // start.
    control->selectSegment(0, 0, 0, 1);
    EXPECT_TRUE(control->_EditClear_Action());
    EXPECT_EQ(State(*control), QStringLiteral("|bcd"));
}

} // namespace
