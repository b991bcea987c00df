// The 46 insert commands of the story edit field on a loaded sample: what
// each puts at the caret and how it is undone, the refusals, the warnings of
// the content-type path, and a random run of commands taken back by undo.
#include "EditFieldTestSupport.h"
#include "idml/IDML_Global.h"
#include "textkit/pictures/FTSpecialChar.h"
#include "textkit/undo/FTCUndoManager.h"

#include <QRandomGenerator>

using namespace editfieldtest;

namespace {

// Says how a command's value is to be read and which of the three sets of checks the first test
// applies to it.
enum class Kind { Char, LineEnding, Content };

struct Command
{
    // The command's bare name; RunCommand adds the rest of the method name.
    const char* item;
    Kind kind;
    int32_t value; // the character's code, the line ending or the content type
};

// Every command with what it inserts, in menu order.
const Command kCommands[] = {
    {"InsertBulletChar", Kind::Char, 0x2022},
    {"InsertCopyrightSymbol", Kind::Char, 0x00A9},
    {"InsertEllipsis", Kind::Char, 0x2026},
    {"InsertParagraphSymbol", Kind::Char, 0x00B6},
    {"InsertRegisteredTrademarkSymbol", Kind::Char, 0x00AE},
    {"InsertSectionSymbol", Kind::Char, 0x00A7},
    {"InsertTrademarkSymbol", Kind::Char, 0x2122},
    {"InsertCurrentPageNum", Kind::Content, 1600},
    {"InsertNextPageNum", Kind::Content, 1601},
    {"InsertPrevPageNum", Kind::Content, 1602},
    {"InsertSectionMarker", Kind::Content, 1651},
    {"InsertEmDash", Kind::Char, 0x2014},
    {"InsertEnDash", Kind::Char, 0x2013},
    {"InsertDiscretionaryHyphen", Kind::Char, 0x00AD},
    {"InsertNonbreakingHyphen", Kind::Char, 0x2011},
    {"InsertDoubleLeftQuotationMarks", Kind::Char, 0x201C},
    {"InsertDoubleRightQuotationMarks", Kind::Char, 0x201D},
    {"InsertSingleLeftQuotationMark", Kind::Char, 0x2018},
    {"InsertSingleRightQuotationMark", Kind::Char, 0x2019},
    {"InsertStraightDoubleQuotationMarks", Kind::Char, 0x0022},
    {"InsertStraightSingleQuotationMark", Kind::Char, 0x0027},
    {"InsertTab", Kind::Char, 0x0009},
    {"InsertRightIndentTab", Kind::Content, 1652},
    {"InsertIndentToHere", Kind::Content, 1653},
    {"InsertEndNestedStyleHere", Kind::Content, 1654},
    {"InsertNonJoiner", Kind::Char, 0x200C},
    {"InsertEmSpace", Kind::Char, 0x2003},
    {"InsertEnSpace", Kind::Char, 0x2002},
    {"InsertNonBreakingSpace", Kind::Char, 0x00A0},
    {"InsertNonBreakingSpaceFixedWidth", Kind::Char, 0x202F},
    {"InsertHairSpace", Kind::Char, 0x200A},
    {"InsertSixthSpace", Kind::Char, 0x2006},
    {"InsertThinSpace", Kind::Char, 0x2009},
    {"InsertQuarterSpace", Kind::Char, 0x2005},
    {"InsertThirdSpace", Kind::Char, 0x2004},
    {"InsertPunctuationSpace", Kind::Char, 0x2008},
    {"InsertFigureSpace", Kind::Char, 0x2007},
    {"InsertFlushSpace", Kind::Char, 0x2001},
    {"InsertColumnBreak", Kind::LineEnding, 102},
    {"InsertFrameBreak", Kind::LineEnding, 103},
    {"InsertPageBreak", Kind::LineEnding, 104},
    {"InsertOddPageBreak", Kind::LineEnding, 105},
    {"InsertEvenPageBreak", Kind::LineEnding, 106},
    {"InsertParagraphReturn", Kind::LineEnding, 101},
    {"InsertForcedLineBreak", Kind::LineEnding, 100},
    {"InsertDiscretionaryLineBreak", Kind::Char, 0x200B},
};

// The names expected in the undo text, by content type: 1600 has to give "Insert Auto Page
// Number". 1603 and 1700 are listed although no command in the table above inserts them.
const char* const kContentNames[][2] = {
    {"1600", "Auto Page Number"},     {"1601", "Next Page Number"},      {"1602", "Prev Page Number"},
    {"1603", "Text Variable Number"}, {"1651", "Section Marker"},        {"1652", "Right Indent Tab"},
    {"1653", "Indent To Here"},       {"1654", "End Nested Style Here"}, {"1700", "Text Variable"},
};

// Searches the rows in turn, reading the number from its text. An unlisted type gives an empty
// string, so the expected undo name would shrink to "Insert " and the comparison would show it.
QString ContentName(int32_t type)
{
    for (const auto& row : kContentNames)
        if (QString::fromLatin1(row[0]).toInt() == type) return QString::fromLatin1(row[1]);
    return {};
}

// The command run as a menu runs it: by name, through the meta-object.
bool RunCommand(QMEditField* field, const char* item)
{
    // Stays false unless the method itself reports that it handled the command.
    bool handled = false;
    // "InsertTab" becomes "_InsertTab_Action", so each name in the table has to match an invokable
    // method of the field letter for letter.
    const QByteArray method = QByteArray("_") + item + "_Action";
    // A direct connection runs the method inside this call, which is what lets its return value be
    // collected. When no method has this name and signature, invokeMethod fails and the result is
    // false, the same as for a command that wasn't handled.
    if (!QMetaObject::invokeMethod(field, method.constData(), Qt::DirectConnection,
                                   Q_RETURN_ARG(bool, handled)))
        return false;
    return handled;
}

// The caret put at a paragraph's start as a click puts it: typing there
// starts a record of its own.
void PlaceCaret(QMEditField* field, int32_t paragraph)
{
    // The caret has to move first, because the next line reads the insertion offset from the
    // document.
    field->setInsertionPoint(paragraph, 0, true);
    field->getUndoManager()->startNewInsertion(field->getDoc()->getInsertionOffset());
}

} // namespace

class QMEditFieldInsertTest : public EditFieldFixture
{
};

TEST_F(QMEditFieldInsertTest, EveryCommandInsertsItsContentOnceAndUndoTakesItBack)
{
    // Notices a row lost from or added to the table, since the loop below would pass just as well
    // with fewer commands.
    EXPECT_EQ(std::size(kCommands), 46u);
    QMEditField* field = host->edited;
    for (const Command& c : kCommands) {
        SCOPED_TRACE(c.item);
        // Every command starts from a freshly filled story. The dirty flag and the messages are
        // then reset, so what is seen after the command comes from the command alone.
        host->Fill();
        Stories()->SetCurrentDirty(false);
        session->messages.clear();
        // Text, length and paragraph count are taken before the insert: they serve both for the
        // expected growth and for the state that undo has to restore.
        const QString before = field->getDoc()->getText();
        const int32_t length = field->GetTextLength();
        const int32_t paragraphs = field->getDoc()->getParagraphCount();
        // With the caret at the very start, an inserted character has to be the first one of the
        // whole text, which is how the check below finds it.
        field->setInsertionPoint(0, 0, true);
        ASSERT_TRUE(RunCommand(field, c.item));
        switch (c.kind) {
        case Kind::Char:
            // All character codes in the table fit into 16 bits, so one QChar holds each of them
            // and comparing a single position is enough.
            EXPECT_EQ(field->getDoc()->getText().left(1), QString(QChar(c.value)));
            EXPECT_EQ(session->messages, QStringList{"Inserted Plain Character"});
            break;
        case Kind::LineEnding:
            // Each line ending is expected to add exactly one paragraph, even the forced line
            // break and the column and page breaks.
            EXPECT_EQ(field->getDoc()->getParagraphCount(), paragraphs + 1);
            EXPECT_EQ(session->messages, QStringList{"Inserted Break Character"});
            break;
        case Kind::Content:
            // A content marker takes up one position in the text however long its name is; the
            // undo name shows which type went in.
            EXPECT_EQ(field->GetTextLength(), length + 1);
            EXPECT_EQ(field->getUndoManager()->getUndoName(), "Insert " + ContentName(c.value));
            EXPECT_EQ(session->messages, QStringList{"Inserted Content"});
            break;
        }
        // Checked before the undo, because it is the insert that has to mark the story.
        EXPECT_TRUE(Stories()->IsCurrentStoryDirty());
        // One single undo has to bring back both text and length, so a command that left two
        // records would fail here.
        field->editUndoAction();
        EXPECT_EQ(field->getDoc()->getText(), before);
        EXPECT_EQ(field->GetTextLength(), length);
    }
}

TEST_F(QMEditFieldInsertTest, RefusalsAndWarnings)
{
    QMEditField* field = host->edited;
    // Each case names an action, the one log line it may cause at the given level, and the dialogs
    // it asks. The checks that nothing was inserted are the same for every case and stand in the
    // loop.
    struct Case
    {
        const char* what;
        std::function<void()> act;
        // Only lines of this level are compared, so a case says nothing about what is logged at
        // other levels.
        VizuModule_Log::e_Level level;
        QString line; // empty: none
        QStringList dialogs;
    };
    const Case cases[] = {
        {"a character, read-only",
         [&] {
             // Nothing in the cases unlocks the field again. Later cases expect warnings from the
             // same field rather than the read-only error, so they depend on host->Fill() at the
             // start of each round to make it editable.
             field->setLocked(true);
             field->_InsertEmDash_Action();
         },
         VizuModule_Log::e_Level::Error,
         "QMEditField.HandleEvent_InsertChar : EditField is read only.",
         {"LockedTextFieldReadOnly"}},
        {"a break, read-only",
         [&] {
             field->setLocked(true);
             field->_InsertColumnBreak_Action();
         },
         VizuModule_Log::e_Level::Error,
         "QMEditField.HandleEvent_InsertLineEnding : EditField is read only.",
         {"LockedTextFieldReadOnly"}},
        {"a break type as content, read-only",
         [&] { host->original->HandleEvent_InsertContentType(1502); },
         VizuModule_Log::e_Level::Error,
         "QMEditField.HandleEvent_InsertContentType : EditField is read only.",
         {"OriginalTextFieldReadOnly"}},
        {"paragraph break as content",
         [&] { field->HandleEvent_InsertContentType(1100); },
         VizuModule_Log::e_Level::Warning,
         "QMEditField.HandleEvent_InsertContentType : HandleEvent_InsertLineEnding should be used for break "
         "characters.",
         {}},
        {"page break as content",
         [&] { field->HandleEvent_InsertContentType(1502); },
         VizuModule_Log::e_Level::Warning,
         "QMEditField.HandleEvent_InsertContentType : HandleEvent_InsertLineEnding should be used for break "
         "characters.",
         {}},
        {"an unknown type",
         [&] { field->HandleEvent_InsertContentType(1234); },
         VizuModule_Log::e_Level::Warning,
         "QMEditField.HandleEvent_InsertContentType : Unprocessed Content Type: 1234",
         {}},
        {"ignoring events",
         [&] {
             // Switched back inside the action, so that the checks and whatever follows meet a
             // field that handles events again. An ignored command has to be silent: no log line,
             // no dialog.
             field->SetIgnoreEvents(true);
             field->_InsertCurrentPageNum_Action();
             field->SetIgnoreEvents(false);
         },
         VizuModule_Log::e_Level::Error,
         "",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host->Fill();
        Stories()->SetCurrentDirty(false);
        session->messages.clear();
        // Empties the record of dialogs asked, or those of the case before would be counted for
        // this one.
        asked.clear();
        const QString before = field->getDoc()->getText();
        const int32_t length = field->GetTextLength();
        // The capture begins after the story is filled and just before the action, so lines logged
        // while filling don't count.
        VizuModule_Log::TestCapture log;
        c.act();
        // Narrowed to lines naming QMEditField; the comparison is with the whole list, so a
        // warning logged twice fails too.
        const QStringList lines = log.Messages(c.level).filter("QMEditField");
        EXPECT_EQ(lines, c.line.isEmpty() ? QStringList() : QStringList{c.line});
        EXPECT_EQ(AskedKeys(), c.dialogs);
        // Refused, warned about or ignored, the command has to leave text, length, dirty flag and
        // messages as they were.
        EXPECT_EQ(field->getDoc()->getText(), before);
        EXPECT_EQ(field->GetTextLength(), length);
        EXPECT_FALSE(Stories()->IsCurrentStoryDirty());
        EXPECT_TRUE(session->messages.isEmpty());
    }
}

TEST_F(QMEditFieldInsertTest, TheTwoUnofferedContentTypesGiveUndeletableMarkers)
{
    QMEditField* field = host->edited;
    // No insert command offers these two types, so the handler is called directly. The undo name
    // proves that the marker was inserted and not turned down as an unknown type.
    for (const int32_t type : {1603, 1700}) {
        host->Fill();
        field->HandleEvent_InsertContentType(type);
        EXPECT_EQ(field->getUndoManager()->getUndoName(), "Insert " + ContentName(type));
    }
}

// The control refuses to replace a selection holding a marker that may not
// be deleted: the story is not marked and nothing is announced.
TEST_F(QMEditFieldInsertTest, ARefusedInsertMarksNothing)
{
    QMEditField* field = host->edited;
    field->setInsertionPoint(0, 0, true);
    field->HandleEvent_InsertContentType(1700);
    // Without the marker in place the refusal below would prove nothing, so the test stops here if
    // it wasn't inserted.
    ASSERT_EQ(field->getUndoManager()->getUndoName(), "Insert Text Variable");
    // Inserting the marker has itself marked the story and announced a message; both are cleared
    // so that only the refused command is judged.
    Stories()->SetCurrentDirty(false);
    session->messages.clear();
    // Covers positions 0 to 2 of the first paragraph: the marker just inserted at 0 and the
    // character after it.
    field->selectSegment(0, 0, 0, 2);
    const QString before = field->getDoc()->getText();
    // Set before the command runs, so that a dialog asked during the refusal finds its answer
    // ready.
    answer = {e_DialogResult::OK, false, true};
    field->_InsertEmDash_Action();
    EXPECT_EQ(field->getDoc()->getText(), before);
    EXPECT_FALSE(Stories()->IsCurrentStoryDirty());
    EXPECT_TRUE(session->messages.isEmpty());
}

// Random runs of insert commands, typed keys and style changes: undo takes
// the field back exactly to the story as filled, and redo exactly forward.
TEST_F(QMEditFieldInsertTest, RandomCommandsUndoAndRedoExactly)
{
    QMEditField* field = host->edited;
    const auto combStyles = assignment->cp_CombStyles();
    const std::vector<Variant> styleIDs = combStyles->GetDataKeys();
    // The seeds are fixed, so each round repeats exactly, and the trace names the seed of a
    // failing one.
    for (quint32 seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        QRandomGenerator random(seed);
        host->Fill();
        const QString first = field->getDoc()->getText();
        const int32_t firstLength = field->GetTextLength();
        for (int step = 0; step < 12; ++step) {
            const int32_t length = field->GetTextLength();
            // bounded() leaves out its upper limit, so with three paragraphs this gives 0, 1 or 2,
            // each a valid index.
            const int32_t paragraph = random.bounded(field->getDoc()->getParagraphCount());
            // Gives each step an undo record of its own; otherwise letters typed in successive
            // steps could run together into one.
            PlaceCaret(field, paragraph);
            const int what = random.bounded(3);
            if (what == 0) {
                // The result is ignored on purpose: a command may be refused here, and undo and
                // redo have to be exact all the same.
                RunCommand(field, kCommands[random.bounded(int(std::size(kCommands)))].item);
            } else if (what == 1) {
                // Adds 0 to 25 to 'a', which gives the letters a to z.
                field->callKeyDown(QString(QChar('a' + random.bounded(26))));
            } else if (!styleIDs.empty() && length > 1) {
                // Selects the paragraph's first character, so the style is set on a selection and
                // not at a bare caret. With no styles, or a text of one position or less, the step
                // only moves the caret.
                field->selectSegment(paragraph, 0, paragraph, 1);
                field->HandleEvent_SetStyle(styleIDs[random.bounded(int(styleIDs.size()))].ToText());
            }
        }
        const QString last = field->getDoc()->getText();
        const int32_t lastLength = field->GetTextLength();
        int undone = 0;
        // The limit lies far above the twelve steps of a run; it ends the loop if undo stays
        // available forever, and the comparison below then shows the failure.
        while (field->isUndoActionAvailable() && undone < 100) {
            field->editUndoAction();
            ++undone;
        }
        EXPECT_EQ(field->getDoc()->getText(), first);
        EXPECT_EQ(field->GetTextLength(), firstLength);
        // Redoes exactly as many actions as were undone, so a record lost or split on the way back
        // leaves a text or length that differs from the one noted after the last step.
        for (int i = 0; i < undone; ++i)
            field->editRedoAction();
        EXPECT_EQ(field->getDoc()->getText(), last);
        EXPECT_EQ(field->GetTextLength(), lastLength);
    }
}
