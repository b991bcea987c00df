// Drops into the control with the mime data its own drag makes: moves
// within the control (each undone to the original), a drop onto the own
// selection, copies into another control and from other programs, files,
// a protected marker that must not move, and redraws after a refused enter.

#include "framework/FolderItem.h"
#include "GuardTestSupport.h"
#include "textkit/undo/FTCUndoManager.h"

#include <functional>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

namespace {

using namespace controltest;

// Each test gets a 400 by 300 control of its own and writes document states as text, with "|" for
// the caret, "[" and "]" around the selection and "^" for the drop point. OwnDrag makes the mime
// data, DropAt measures the pixel of the "^" and drops there, and ExpectMove joins the two and
// adds undo and redo. These helpers load over whatever the control held, so anything a test wants
// to keep from an earlier state has to be read before the next helper runs.
class FormattedTextWidgetDropTest : public ControlFixture
{
protected:
    void SetUp() override { control = Open(400, 300); }
    QString Xml() const { return control->getDoc()->getXML(); }

    // Where the caret of the state stands on the control.
    static QPoint PointOf(FormattedTextWidget& target, const QString& caretState)
    {
        // The state is really loaded into the target to be measured, so its document is replaced.
        // Callers load the state they want to test again afterwards.
        Load(target, caretState);
        target.update(true, true, 0);
        // The centre of the caret rectangle lies halfway down its line, so the point hits that
        // line and not the border to a neighbour.
        return target.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    }
    // The state loaded, and the drag's data dropped where "^" stands in it.
    // The events are those of the drop alone.
    static void DropAt(TestControl& target, const QString& state, const QMimeData& data)
    {
        // Measuring needs a caret and no selection: "a[bc]de^f" becomes "abcde^f" and then
        // "abcde|f", whose caret stands at offset 5.
        QString caretOnly = Plain(state);
        caretOnly.replace(QLatin1Char('^'), QLatin1Char('|'));
        const QPoint at = PointOf(target, caretOnly);
        // This second load puts back the selection that measuring took away, here "a[bc]def". A
        // move needs it, because the selection is what gets removed from its old place.
        Load(target, QString(state).remove(QLatin1Char('^')));
        target.events.clear();
        // The move action is offered for foreign data as well, so where a test sees a copy, the
        // control chose it and not the caller.
        target.callDropObject(&data, Qt::MoveAction, at.x(), at.y());
    }
    std::unique_ptr<QMimeData> OwnDrag(const QString& state)
    {
        // The "^" is only a note for DropAt and must not reach the document as a character.
        Load(*control, QString(state).remove(QLatin1Char('^')));
        // The data describes the selection at this moment and is owned by the caller, so it
        // outlives the reloads that follow.
        return std::unique_ptr<QMimeData>(control->makeDragData());
    }
    // The selection of start moved to its "^" gives after, and undo and redo
    // give back the document before and after it exactly.
    void ExpectMove(const char* start, const char* after, bool named)
    {
        const auto data = OwnDrag(QString::fromUtf8(start));
        // The XML to come back to is read from a plain load. DropAt loads the same state once more
        // before it drops, so the check after undo relies on equal states giving equal XML.
        Load(*control, QString::fromUtf8(start).remove(QLatin1Char('^')));
        const QString before = Xml();
        DropAt(*control, QString::fromUtf8(start), *data);
        EXPECT_EQ(State(*control), QString::fromUtf8(after)) << start;
        // The name is checked only on request; the cases with combining marks leave it out.
        if (named) {
            EXPECT_EQ(control->getUndoManager()->getUndoName(), QStringLiteral("Move")) << start;
        }
        // Read before the undo, since redo is compared with exactly this document.
        const QString moved = Xml();
        control->editUndoAction();
        EXPECT_EQ(Xml(), before) << start << ": undo";
        control->editRedoAction();
        EXPECT_EQ(Xml(), moved) << start << ": redo";
    }

    std::unique_ptr<TestControl> control;
};

TEST_F(FormattedTextWidgetDropTest, OwnDragMovesAndIsUndoneToTheOriginal)
{
    struct Case
    {
        const char* start;
        const char* after;
    };
    // Offsets after the selection shift once it is taken out: in "a[bc]de^f" the target is offset
    // 5 before the removal and 3 after it, which gives "ade[bc]f". In "a[b\nc]d\ne^f" removing the
    // break joins "a" and "d", the target line moves up by one, and the break that goes in splits
    // "ef" into "eb" and "cf". The pairs cover moves forward and backward, within a line and
    // across lines.
    const Case cases[] = {
        {"a[bc]de^f", "ade[bc]f"},           {"a^bcd[ef]", "a[ef]bcd"},
        {"a[bc]d\nef^g", "ad\nef[bc]g"},     {"ab\nc^d\ne[fg]", "ab\nc[fg]d\ne"},
        {"a[b\nc]d\ne^f", "ad\ne[b\nc]f"},   {"a[b\nc]de^f", "ade[b\nc]f"},
        {"x\na[bc]d\ne^f", "x\nad\ne[bc]f"}, {"a^b\nc[d\ne]f", "a[d\ne]b\ncf"},
    };
    for (const Case& c : cases)
        ExpectMove(c.start, c.after, true);
}

// Moves beside combining marks: the moved text keeps its marks, a mark left
// standing alone stays where it was, and undo and redo are exact.
TEST_F(FormattedTextWidgetDropTest, AMoveBesideCombiningMarksKeepsEveryMarkOnItsLetter)
{
    struct Case
    {
        const char* start;
        const char* after;
    };
    const Case cases[] = {
        {"[x]e\u0301y^z", "e\u0301y[x]z"},   {"e\u0301[ab]c^d", "e\u0301c[ab]d"},
        {"a^bc[e\u0301]d", "a[e\u0301]bcd"}, {"\u0301[ab]c^d", "\u0301c[ab]d"},
        {"^\u0301b [xe]", "[xe\u0301]b "},   {"\u0301[xe]b^", "\u0301b[xe]"},
    };
    for (const Case& c : cases)
        ExpectMove(c.start, c.after, false);
}

TEST_F(FormattedTextWidgetDropTest, ADropOntoTheOwnSelectionDoesNothing)
{
    // The drop points are the front edge, the inside and the back edge, so both edges count as
    // part of the selection.
    for (const char* state : {"a[^bc]d", "a[b^c]d", "a[bc^]d"}) {
        const auto data = OwnDrag(QString::fromUtf8(state));
        control->events.clear();
        DropAt(*control, QString::fromUtf8(state), *data);
        EXPECT_EQ(State(*control), QStringLiteral("a[bc]d")) << state;
        // Text put back where it was would look the same, so the missing undo record and the
        // missing TextChanged are what prove that nothing was done.
        EXPECT_FALSE(control->getUndoManager()->isUndoable()) << state;
        EXPECT_EQ(control->Count(QStringLiteral("TextChanged")), 0) << state;
    }
}

TEST_F(FormattedTextWidgetDropTest, OtherControlsAndProgramsAndForeignTagsCopy)
{
    // Loading this state leaves "bc" selected, and the bold change and the second drag data below
    // work on that selection.
    const auto data = OwnDrag(QStringLiteral("a[bc]d"));
    control->changeBoldStyle();
    // Made after the change to bold, so that the data carries a style which can be looked for in
    // the other control.
    const std::unique_ptr<QMimeData> bold(control->makeDragData());
    const QString source = Xml();

    auto other = Open(400, 300);
    // The drop point is the back edge of the selected "y". Within one control that would be a drop
    // onto the own selection; here the data comes from elsewhere, so "bc" goes in after the "y"
    // and the caret ends behind it.
    DropAt(*other, QStringLiteral("x[y]^z"), *bold);
    EXPECT_EQ(State(*other), QStringLiteral("xybc|z")) << "the selection there is kept, not replaced";
    // Offsets 2 to 4 of "xybcz" are the "bc" just dropped.
    other->selectSegment(0, 2, 0, 4);
    EXPECT_TRUE(other->selectionBold(false)) << "styles come along";
    EXPECT_EQ(other->getUndoManager()->getUndoName(), QStringLiteral("Drop"));
    EXPECT_EQ(Xml(), source) << "the source is unchanged";

    QMimeData text;
    text.setText(QStringLiteral("T"));
    DropAt(*other, QStringLiteral("xy^z"), text);
    EXPECT_EQ(State(*other), QStringLiteral("xyT|z"));

    // Another running copy whose control has our number: a copy, not a move.
    QMimeData foreign;
    // The content is the same kit XML as in our own drag, so the source tag alone has to decide
    // between move and copy.
    foreign.setData(FormattedTextWidget::kKitXmlMimeType, bold->data(FormattedTextWidget::kKitXmlMimeType));
    // The tag begins with a process id. One more than our own can never equal it, whatever the
    // rest of the tag says.
    foreign.setData(FormattedTextWidget::kSourceTagMimeType,
                    QByteArray::number(QCoreApplication::applicationPid() + 1) + ":0:1");
    // A move would leave "adbc"; the copy leaves the selected "bc" in place and gives "abcdbc".
    DropAt(*control, QStringLiteral("a[bc]d^"), foreign);
    EXPECT_EQ(Plain(State(*control)), QStringLiteral("abcdbc"));
    control->editUndoAction();
    EXPECT_EQ(Plain(State(*control)), QStringLiteral("abcd"));
}

TEST_F(FormattedTextWidgetDropTest, TextFilesAreReadOtherFilesGoToTheHost)
{
    const QString folder = qmtest::MakeTempFolder(QStringLiteral("drops"));
    // Writes a file and returns its URL. The QFile is closed when the lambda returns, so the bytes
    // are on disk before the drop reads them.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(QDir(folder).filePath(name));
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has to
        // return a URL.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QUrl::fromLocalFile(file.fileName());
    };
    QStringList handed;
    // The handler notes names in the order of the calls, which lets the test check both which
    // files reach the host and their order.
    control->hostEvents().DropFolderItem = [&](const FolderItemPtr& file, const FTInsertionOffsetPtr&) {
        handed << file->Name();
    };
    QMimeData files;
    // One drop mixes the kinds: the text file goes in at the "^" and the other two go to the host.
    // The upper-case "TXT" shows that the case of the extension does not matter.
    files.setUrls({write(QStringLiteral("Note.TXT"), "Grüße"), write(QStringLiteral("a.rtf"), "{\\rtf1 x}"),
                   write(QStringLiteral("b.bin"), "\x01\x02")});
    DropAt(*control, QStringLiteral("ab^c"), files);
    EXPECT_EQ(Plain(State(*control)), QStringLiteral("abGrüßec"));
    EXPECT_EQ(handed, (QStringList{"a.rtf", "b.bin"}));
    control->editUndoAction();
    EXPECT_EQ(Plain(State(*control)), QStringLiteral("abc"));
    EXPECT_FALSE(control->getUndoManager()->isUndoable()) << "only the text file left a record";

    QMimeData others;
    // With no text file in the drop the document stays as it is, so there is neither a record nor
    // a TextChanged, although the host may take the file.
    others.setUrls({write(QStringLiteral("c.rtf"), "{\\rtf1 y}")});
    control->events.clear();
    DropAt(*control, QStringLiteral("ab^c"), others);
    EXPECT_FALSE(control->getUndoManager()->isUndoable());
    EXPECT_EQ(control->Count(QStringLiteral("TextChanged")), 0);
}

TEST_F(FormattedTextWidgetDropTest, AMoveOfAProtectedMarkerIsRefused)
{
    GuardWarnings warnings;
    LoadWithMarker(*control, QStringLiteral("a[b¤c]de"));
    const std::unique_ptr<QMimeData> data(control->makeDragData());
    // The point is measured on plain text in which an "F" takes the marker's place, so the caret
    // stands after as many characters as in the marked state.
    const QPoint at = PointOf(*control, QStringLiteral("abFcde|"));
    // PointOf has replaced the document, so the marker and the selection are loaded again. DropAt
    // is not used here because it would load the state without LoadWithMarker.
    LoadWithMarker(*control, QStringLiteral("a[b¤c]de"));
    const QString before = Xml();
    control->callDropObject(data.get(), Qt::MoveAction, at.x(), at.y());
    EXPECT_EQ(Xml(), before) << "the marker neither moves nor goes";
    EXPECT_FALSE(control->getUndoManager()->isUndoable());
}

TEST_F(FormattedTextWidgetDropTest, ReadOnlyAndTheHostTakeTheDrop)
{
    QMimeData text;
    text.setText(QStringLiteral("T"));
    control->ReadOnly = true;
    DropAt(*control, QStringLiteral("a^b"), text);
    EXPECT_EQ(Plain(State(*control)), QStringLiteral("ab"));
    // Switched off again so that in the second half only the host's answer can keep the "T" out.
    control->ReadOnly = false;
    // True from the host means that it has dealt with the drop, and the control then inserts
    // nothing of its own.
    control->hostEvents().DropObject = [](const QMimeData*, int32_t) { return true; };
    DropAt(*control, QStringLiteral("a^b"), text);
    EXPECT_EQ(Plain(State(*control)), QStringLiteral("ab"));
}

TEST_F(FormattedTextWidgetDropTest, RedrawsComeBackAfterARefusedEnterALeaveAndADrop)
{
    QMimeData text;
    text.setText(QStringLiteral("T"));
    // sendEvent delivers at once, so the event holds the control's answer when it returns.
    const auto enter = [&] {
        QDragEnterEvent event(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(control.get(), &event);
        return event.isAccepted();
    };
    // True from this handler refuses the drag.
    control->hostEvents().DragEnter = [](const QMimeData*, int32_t) { return true; };
    EXPECT_FALSE(enter());
    EXPECT_FALSE(control->isUpdateInhibited()) << "Qt sends no leave after a refusal";
    control->hostEvents().DragEnter = nullptr;
    EXPECT_TRUE(enter());
    // An accepted drag holds redraws back. A leave or a drop has to release them, and both ways
    // out are walked through below.
    EXPECT_TRUE(control->isUpdateInhibited());
    QDragLeaveEvent leave;
    QApplication::sendEvent(control.get(), &leave);
    EXPECT_FALSE(control->isUpdateInhibited());
    EXPECT_TRUE(enter());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control.get(), &drop);
    EXPECT_FALSE(control->isUpdateInhibited());
    // The control was opened empty, so the dropped "T" is all of its text.
    EXPECT_EQ(Plain(State(*control)), QStringLiteral("T"));

    // Kit XML of another program that does not read: logged, nothing goes in.
    QMimeData broken;
    // The XML breaks off inside a tag, so it cannot be parsed as a whole document.
    broken.setData(FormattedTextWidget::kKitXmlMimeType, "<root><Paragraphs><FTParagraph");
    QDropEvent brokenDrop(QPointF(10, 10), Qt::CopyAction, &broken, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control.get(), &brokenDrop);
    EXPECT_EQ(Plain(State(*control)), QStringLiteral("T"));
    EXPECT_FALSE(control->isUpdateInhibited());

    // A paint after a refused enter draws the new text.
    control->hostEvents().DragEnter = [](const QMimeData*, int32_t) { return true; };
    enter();
    // copy() gives the image pixels of its own, so later drawing by the control cannot change what
    // is compared.
    const QImage before = control->getDisplayPicture().copy();
    control->insertText(QStringLiteral("more text"));
    EXPECT_NE(control->getDisplayPicture(), before);
}

// A drop is taken only when something goes in: the drag shows it is not
// accepted, and the other program is told nothing was done and keeps its data.
TEST_F(FormattedTextWidgetDropTest, OnlyADropThatInsertsIsAcceptedAndReportedDone)
{
    struct Case
    {
        const char* name;
        // QMimeData cannot be copied, so a case holds a function that fills a new object and not
        // the data itself.
        std::function<void(QMimeData&)> fill;
        bool entered; // the drag is shown accepted
        bool taken;   // the drop is reported done
        const char* after;
    };
    // Enter and move answer by the formats offered, the drop by what really goes in. The last case
    // shows the difference: it offers plain text and is shown as accepted, but its single
    // character U+FFFF is not kept, so the drop is not reported as done. RTF or a picture alone is
    // refused from the start, while HTML with plain text beside it is taken.
    const std::vector<Case> cases = {
        {"plain text", [](QMimeData& d) { d.setText(QStringLiteral("T")); }, true, true, "aT|b"},
        {"UTF-8 plain text alone",
         [](QMimeData& d) { d.setData(QStringLiteral("text/plain;charset=utf-8"), "\xc3\xbc"); }, true, true,
         "a\u00fc|b"},
        {"RTF alone", [](QMimeData& d) { d.setData(QStringLiteral("text/rtf"), "{\\rtf1 x}"); }, false, false,
         "a|b"},
        {"picture alone", [](QMimeData& d) { d.setImageData(QImage(4, 4, QImage::Format_RGB32)); }, false,
         false, "a|b"},
        {"HTML with plain text",
         [](QMimeData& d) {
             d.setHtml(QStringLiteral("<b>H</b>"));
             d.setText(QStringLiteral("H"));
         },
         true, true, "aH|b"},
        {"plain text that holds nothing the text keeps",
         [](QMimeData& d) { d.setText(QString(QChar(0xFFFF))); }, true, false, "a|b"},
    };
    for (const Case& c : cases) {
        QMimeData data;
        c.fill(data);
        Load(*control, QStringLiteral("a|b"));
        const QPoint at = control->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(control.get(), &enter);
        EXPECT_EQ(enter.isAccepted(), c.entered) << c.name << ": enter";
        // The move and the drop are sent after a refused enter as well, so each handler's answer
        // is checked by itself.
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(control.get(), &move);
        EXPECT_EQ(move.isAccepted(), c.entered) << c.name << ": move";
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(control.get(), &drop);
        EXPECT_EQ(drop.isAccepted(), c.taken) << c.name << ": drop";
        // A source that is told "move" would delete its data after the drag, so a taken drop has
        // to report a copy. After a refused drop the action says nothing and is not checked.
        if (c.taken) {
            EXPECT_EQ(drop.dropAction(), Qt::CopyAction) << c.name << ": the source deletes nothing";
        }
        EXPECT_EQ(State(*control), QString::fromUtf8(c.after)) << c.name;
        EXPECT_EQ(control->getUndoManager()->isUndoable(), c.taken) << c.name;
    }

    // Read-only inserts nothing either.
    QMimeData text;
    text.setText(QStringLiteral("T"));
    // The same plain text that was accepted above is now refused at enter and at drop, so only the
    // read-only switch can be the reason.
    control->ReadOnly = true;
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control.get(), &enter);
    EXPECT_FALSE(enter.isAccepted()) << "read-only";
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control.get(), &drop);
    EXPECT_FALSE(drop.isAccepted()) << "read-only";
}

} // namespace
