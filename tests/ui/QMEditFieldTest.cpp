// The story edit field on a loaded sample: keys and edits on read-only fields, its own
// operations, the delayed events with the timers fired by the test, the
// flush of a pending text event before the story is stored, styles, the
// display toggles and a field destroyed before its assignment notifies.
#include "EditFieldTestSupport.h"
#include "textkit/undo/FTCUndoManager.h"

#include <functional>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace editfieldtest;

namespace {

// Fires the timer as the event loop would when its countdown ends.
bool Fire(QTimer* timer, QMEditField* field, void (QMEditField::*action)())
{
    // False means that nothing had armed the timer. Tests that expect an event assert the result,
    // so a change that went unnoticed fails there and not only at the event list.
    if (!timer->isActive()) return false;
    // Stopped before the action runs, so the real event loop cannot fire the same countdown a
    // second time.
    timer->stop();
    (field->*action)();
    return true;
}

// Raises a pending selection event now. It leaves the text timer alone, so a test can decide which
// of the two ends first.
bool FireSelection(QMEditField* field)
{
    return Fire(field->selectionTimer(), field, &QMEditField::DelayedSelectionChanged);
}

// The counterpart for the text event; it gives false when no text change is waiting.
bool FireText(QMEditField* field)
{
    return Fire(field->textTimer(), field, &QMEditField::DelayedTextChanged);
}

// Keys are passed as strings of one character. In the tests here 30 and 28 serve as arrows, 8 as
// backspace and 127 as forward delete.
const QString kUp = QString(QChar(30));

} // namespace

// Adds a reading of the assignment's change marks to the shared fixture. Marks stay until
// ClearChanges, so a test clears them right before the step it measures.
class QMEditFieldTest : public EditFieldFixture
{
protected:
    // The display change codes marked on the assignment.
    QList<int> ChangedCodes() const
    {
        QList<int> codes;
        // Asked in ascending order, so an expected list has to be ascending too, such as 0, 1, 2.
        // A mark with a code above 3 would not be seen.
        for (const int code : {0, 1, 2, 3})
            if (assignment->HasChangedFor(code)) codes << code;
        return codes;
    }
};

TEST_F(QMEditFieldTest, KeysOnReadOnlyFieldsWarnOrPassByTheirCode)
{
    // The warning and the owner's event are separate outcomes: a key may lead to one of them or,
    // while events are ignored, to neither.
    struct Case
    {
        const char* what;
        bool edited;
        bool locked;
        bool ignore;
        QString key;
        QString warning; // empty: none
        bool ownerHears;
    };
    // Backspace and forward delete differ on purpose of the expectation: in the original,
    // backspace goes on to the owner without a warning, while forward delete is stopped with one.
    // The text has to stay unchanged either way.
    const Case cases[] = {
        {"ignoring events", false, false, true, "a", "", false},
        {"a in the original", false, false, false, "a", "OriginalTextFieldReadOnly", false},
        {"a in the locked edited text", true, true, false, "a", "LockedTextFieldReadOnly", false},
        {"a in the editable edited text", true, false, false, "a", "", true},
        {"space in the original", false, false, false, " ", "OriginalTextFieldReadOnly", false},
        {"forward delete in the original", false, false, false, QString(QChar(127)),
         "OriginalTextFieldReadOnly", false},
        {"backspace in the original", false, false, false, QString(QChar(8)), "", true},
        {"arrow in the original", false, false, false, kUp, "", true},
        {"arrow in the locked edited text", true, true, false, QString(QChar(28)), "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QMEditField* field = c.edited ? host->edited : host->original;
        // Set anew for each case, because the cases share two fields. The original is locked
        // whatever the case says.
        field->setLocked(c.locked || !c.edited);
        field->SetIgnoreEvents(c.ignore);
        const QString before = field->getDoc()->getText();
        asked.clear();
        host->events.clear();
        field->callKeyDown(c.key);
        // Switched off again before the checks, so the flag does not leak into the next case.
        field->SetIgnoreEvents(false);
        EXPECT_EQ(AskedKeys(), c.warning.isEmpty() ? QStringList() : QStringList{c.warning});
        // Events are recorded as the field's name, a colon and the kind, so the filter counts key
        // events of either field and leaves out the rest.
        EXPECT_EQ(host->events.filter(":Key").size(), c.ownerHears ? 1 : 0)
            << host->events.join(',').toStdString();
        if (field->ReadOnly) {
            EXPECT_EQ(field->getDoc()->getText(), before);
        }
        if (!asked.empty()) {
            // A read-only warning only informs: OK is its single button, and the check box is what
            // lets the user silence it.
            EXPECT_EQ(asked[0].width, 550);
            EXPECT_TRUE(asked[0].showOK && !asked[0].showCancel && !asked[0].showAlternate);
            EXPECT_TRUE(asked[0].showCheckBox);
        }
    }
    // Typed into the editable edited text, the key reaches the text.
    EXPECT_TRUE(host->edited->getDoc()->getText().startsWith('a'));
}

// Whatever would change a locked story is refused, and the user is told so
// once per attempt; the text and the undo history stay as they were.
TEST_F(QMEditFieldTest, EveryChangeToALockedStoryIsRefusedWithOneWarning)
{
    QMEditField* field = host->edited;
    // Returns a function, so the key is pressed when the case runs and not while the table is
    // built. The values are captured by copy because the parameters are gone by then.
    const auto key = [field](Qt::Key code, Qt::KeyboardModifiers modifiers = {}) {
        return [field, code, modifiers] { QTest::keyClick(field, code, modifiers); };
    };
    // An input method delivers its text in an event of its own and not as key presses, so refusing
    // keys alone would let this text through.
    const auto commit = [field](const QString& text) {
        return [field, text] {
            QInputMethodEvent event;
            event.setCommitString(text);
            QApplication::sendEvent(field, &event);
        };
    };
    struct Case
    {
        const char* what;
        bool ownCopy; // the clipboard holds the field's copy of its first word, else another program's text
        std::function<void()> act;
    };
    // Pasting appears with both kinds of clipboard content, since the field's own copy carries
    // formatted content and another program's text is plain. Cut and paste also appear as keys and
    // as direct actions, because either way in must be refused.
    const Case cases[] = {
        {"Backspace", false, key(Qt::Key_Backspace)},
        {"Ctrl+Backspace", false, key(Qt::Key_Backspace, Qt::ControlModifier)},
        {"Delete", false, key(Qt::Key_Delete)},
        {"Return", false, key(Qt::Key_Return)},
        {"Shift+Return", false, key(Qt::Key_Return, Qt::ShiftModifier)},
        {"Tab", false, key(Qt::Key_Tab)},
        {"a letter", false, key(Qt::Key_A)},
        {"Ctrl+V of another program's text", false, key(Qt::Key_V, Qt::ControlModifier)},
        {"Ctrl+V of the field's copy", true, key(Qt::Key_V, Qt::ControlModifier)},
        {"Ctrl+X", false, key(Qt::Key_X, Qt::ControlModifier)},
        {"Paste", true, [field] { field->editPasteAction(); }},
        {"Cut", false, [field] { field->editCutAction(); }},
        {"an input method's commit", false, commit(QString::fromUtf8("日本"))},
    };
    field->setLocked(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives Backspace, Delete and Cut something to remove. Without a selection an unchanged
        // text would prove little, since a caret at the start leaves Backspace nothing to delete.
        field->selectSegment(0, 0, 0, 3);
        if (c.ownCopy)
            field->editCopyAction();
        else
            QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        // The XML and not the plain text, so a change that touched only the styling would be
        // noticed as well.
        const QString before = field->getDoc()->getXML();
        // Warnings still queued by what ran before are not this attempt's.
        QApplication::processEvents();
        asked.clear();
        c.act();
        // Runs the event loop once more, so a warning that was queued rather than shown within the
        // call is counted for this attempt.
        QApplication::processEvents();
        // The list must hold exactly one entry: a shortcut that passes through both the key
        // handling and the edit action must not warn twice.
        EXPECT_EQ(AskedKeys(), QStringList{"LockedTextFieldReadOnly"});
        EXPECT_EQ(field->getDoc()->getXML(), before);
        EXPECT_FALSE(field->getUndoManager()->isUndoable());
    }
    // Moving and copying are no changes.
    asked.clear();
    // Extends the selection by a key that is allowed, then copies it; neither may bring up a
    // warning.
    QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
    field->editCopyAction();
    EXPECT_EQ(AskedKeys(), QStringList());
}

TEST_F(QMEditFieldTest, OneTickedBoxSilencesBothReadOnlyWarnings)
{
    // The answer every dialog gets from here on: OK, with the box ticked.
    answer = {e_DialogResult::OK, true, true};
    host->original->callKeyDown("a");
    ASSERT_EQ(AskedKeys(), QStringList{"OriginalTextFieldReadOnly"});
    host->edited->setLocked(true);
    host->edited->callKeyDown("a");
    host->original->callKeyDown("b");
    // The list was not cleared since the first warning, so the same single entry means that
    // neither the locked story nor the second key in the original asked again.
    EXPECT_EQ(AskedKeys(), QStringList{"OriginalTextFieldReadOnly"});
}

TEST_F(QMEditFieldTest, ReadOnlyWarningsShowTheirTextsInBothLanguages)
{
    struct Case
    {
        bool german;
        bool edited;
        const char* title;
    };
    // Which field is asked decides the wording, so each language has one title for the original
    // and one for the locked text.
    const Case cases[] = {
        {false, false, "You cannot modify the original text."},
        {false, true, "You cannot modify locked text."},
        {true, false, "Sie können den ursprünglichen Text nicht ändern."},
        {true, true, "Sie können gesperrten Text nicht ändern."},
    };
    for (const Case& c : cases) {
        UseLanguage(c.german);
        asked.clear();
        host->edited->setLocked(true);
        (c.edited ? host->edited : host->original)->WarnReadOnly();
        // An ASSERT, because the next line reads the first entry. The list is cleared in each
        // pass, so this is the warning of this pass.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].title, QString::fromUtf8(c.title));
    }
}

TEST_F(QMEditFieldTest, TextLengthCountsEachParagraphBreak)
{
    QMEditField* field = host->edited;
    field->Clear();
    EXPECT_EQ(field->GetTextLength(), 0);
    // The carriage return splits the text into two paragraphs. The length is 2 for "ab", 1 for the
    // break and 1 for "c", 4 in all; the last paragraph adds no break.
    field->insertText("ab\rc");
    EXPECT_EQ(field->getDoc()->getParagraphCount(), 2);
    EXPECT_EQ(field->GetTextLength(), 4);
}

TEST_F(QMEditFieldTest, TextLengthCountsWhatAReaderSeesAsOneCharacter)
{
    // In UTF-16 the first text has four units, "a", two for the emoji and "b", yet counts as 3.
    // The emoji with its skin tone also has four units and counts as 1. The first literal is split
    // before "b" because a hex escape would otherwise take that letter as another digit.
    const struct
    {
        const char* text;
        int32_t length;
    } cases[] = {
        {"a\xF0\x9F\x98\x80"
         "b",
         3},                                       // an emoji outside the basic plane
        {"e\xCC\x81", 1},                          // a letter with a combining accent
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 1},   // an emoji with its skin tone
        {"\xF0\x9F\x98\x80\r\xF0\x9F\x98\x80", 3}, // two paragraphs, the break counted
    };
    QMEditField* field = host->edited;
    for (const auto& c : cases) {
        field->Clear();
        field->insertText(QString::fromUtf8(c.text));
        EXPECT_EQ(field->GetTextLength(), c.length) << c.text;
    }
}

TEST_F(QMEditFieldTest, SelectAllRaisesOneSelectionEventAtOnceAndClearRaisesNothing)
{
    QMEditField* field = host->edited;
    const auto combStyles = assignment->cp_CombStyles();
    ASSERT_TRUE(field->_EditSelectAll_Action());
    // No timer has been fired by the test, so the event came from the call itself.
    EXPECT_EQ(host->events, QStringList{"edited:Selection"});
    // A timer left running would raise a second event for the same selection.
    EXPECT_FALSE(field->selectionTimer()->isActive());
    EXPECT_EQ(combStyles->GetCurrentID().ToInt32(), field->GetSelectedStyleID());

    Type("xy");
    // Drops what the typing raised, so the list below shows only what Clear brings about.
    host->events.clear();
    ASSERT_TRUE(field->textTimer()->isActive());
    field->Clear();
    // The pending event is raised before the content goes; Clear itself raises nothing.
    EXPECT_EQ(host->events, QStringList{"edited:Text"});
    EXPECT_FALSE(field->textTimer()->isActive());
    // Clear also empties the undo history: the typing before it cannot be brought back.
    EXPECT_FALSE(field->isUndoActionAvailable());
    EXPECT_EQ(field->GetTextLength(), 0);
}

TEST_F(QMEditFieldTest, PastedKitXmlKeepsDeletableCharactersOnly)
{
    QMEditField* field = host->edited;
    field->Clear();
    field->insertText("xy");
    field->selectAll();
    // The field's own XML serves as the pattern, so the pasted data is well formed apart from the
    // elements added below. The caller owns the returned data.
    std::unique_ptr<QMimeData> data(field->makeSelectionData());
    ASSERT_TRUE(data);
    QString xml = QString::fromUtf8(data->data(FormattedTextWidget::kKitXmlMimeType));
    // Finds the end of the first closed tag after the start of the first style run. A failed
    // search gives -1, and the ASSERT below stops the test before it would insert at position 1.
    const int at = xml.indexOf("/>", xml.indexOf("<FTStyleRun"));
    ASSERT_GE(at, 0) << xml.toStdString();
    // Three additions with different fates: a marker with CanDelete set, which is kept, a footnote
    // marker without it, which is dropped, and an unknown element, which is dropped with an error
    // in the log.
    xml.insert(
        at + 2,
        "<FTSpecialChar CombStyleID=\"1\" Type=\"IDMLCHAR\" CanDelete=\"True\" "
        "ContentType=\"AUTO-PAGE-NUMBER\" w=\"75\" h=\"15\" sw=\"75\" sh=\"15\" />"
        "<FTSpecialChar CombStyleID=\"1\" Type=\"FOOTNOTE\" StoryID=\"zz\" w=\"43\" h=\"15\" sw=\"43\" "
        "sh=\"15\" /><Foo/>");
    // Allocated without an owner because the clipboard takes the data over in setMimeData.
    auto* paste = new QMimeData;
    paste->setData(FormattedTextWidget::kKitXmlMimeType, xml.toUtf8());
    QGuiApplication::clipboard()->setMimeData(paste);
    // Removes the "xy" used for the pattern, so the length at the end counts only what was pasted.
    field->Clear();
    VizuModule_Log::TestCapture log;
    field->editPasteAction();
    EXPECT_EQ(log.Messages(VizuModule_Log::e_Level::Error).filter("QMEditField"),
              QStringList{"QMEditField.UnrecognizedXmlObject : Unrecognised XML object: Foo"});
    // "xy" and one marker of one character.
    EXPECT_EQ(field->GetTextLength(), 3);
}

TEST_F(QMEditFieldTest, DelayedEventsFollowTheTimingTable)
{
    QMEditField* field = host->edited;
    // A burst of typing: the selection event first, then the text event.
    Type("abcde");
    EXPECT_TRUE(host->events.filter(":Selection").isEmpty());
    EXPECT_TRUE(FireSelection(field));
    EXPECT_TRUE(FireText(field));
    // Typing raises key events too; the filter leaves only the two delayed kinds, whose order is
    // the order in which the test fired the timers.
    EXPECT_EQ(host->events.filter(QRegularExpression("Selection|Text")),
              (QStringList{"edited:Selection", "edited:Text"}));

    // A selection change alone: no text event.
    host->events.clear();
    field->selectSegment(0, 0, 0, 2);
    EXPECT_FALSE(field->textTimer()->isActive());
    EXPECT_TRUE(FireSelection(field));
    EXPECT_EQ(host->events, QStringList{"edited:Selection"});

    // A text change alone arms no selection event; a pending one stays pending.
    host->events.clear();
    // New margins count as a text change although neither the characters nor the selection move,
    // which makes them a way to arm the text timer alone.
    field->setMargins(0.2, 0.2, 0.2, 0.2);
    EXPECT_FALSE(field->selectionTimer()->isActive());
    EXPECT_TRUE(FireText(field));
    field->selectSegment(0, 0, 0, 1);
    field->setMargins(0.3, 0.3, 0.3, 0.3);
    EXPECT_TRUE(field->selectionTimer()->isActive());
    EXPECT_TRUE(FireSelection(field));
    EXPECT_TRUE(FireText(field));
    // The selection event waiting when the margins changed a second time is still delivered,
    // before the text event of that change.
    EXPECT_EQ(host->events, (QStringList{"edited:Text", "edited:Selection", "edited:Text"}));

    // Keys at intervals between the two periods: a selection event after
    // each, one text event after the last.
    host->events.clear();
    // The text timer is left waiting while the second key is typed, so both keys share one text
    // event at the end.
    Type("g");
    EXPECT_TRUE(FireSelection(field));
    Type("h");
    EXPECT_TRUE(FireSelection(field));
    EXPECT_TRUE(FireText(field));
    EXPECT_EQ(host->events.filter(QRegularExpression("Selection|Text")),
              (QStringList{"edited:Selection", "edited:Selection", "edited:Text"}));

    // While events are ignored a firing timer raises nothing.
    host->events.clear();
    Type("f");
    // The flag is set after the typing has armed the timers, so the delayed handlers have to look
    // at it themselves when they run.
    field->SetIgnoreEvents(true);
    FireSelection(field);
    FireText(field);
    field->SetIgnoreEvents(false);
    EXPECT_TRUE(host->events.filter(QRegularExpression("Selection|Text")).isEmpty());

    // A hidden field arms nothing.
    host->original->hide();
    host->original->selectSegment(0, 0, 0, 1);
    EXPECT_FALSE(host->original->selectionTimer()->isActive());
}

TEST_F(QMEditFieldTest, DelayedSelectionMakesTheCaretStyleCurrent)
{
    QMEditField* field = host->edited;
    // Selecting only arms the timer; the current style of the registry changes once the delayed
    // event has run.
    field->selectSegment(0, 0, 0, 1);
    ASSERT_TRUE(FireSelection(field));
    EXPECT_EQ(assignment->cp_CombStyles()->GetCurrentID().ToInt32(), field->GetSelectedStyleID());
    field->Clear();
    // With no text left to take a style from, the field answers with style 1.
    EXPECT_EQ(field->GetSelectedStyleID(), 1);
}

TEST_F(QMEditFieldTest, AChangeBeforeSetupIsLoggedAndRaisesNothing)
{
    // Shown, because a hidden field arms nothing and would never get as far as the missing timers.
    // The window is the field's parent and deletes it at the end of the test.
    QWidget window;
    auto* field = new QMEditField(&window);
    window.show();
    VizuModule_Log::TestCapture log;
    // Without Setup there are no timers and no assignment. Both kinds of change must end in a log
    // entry and not in the use of a null timer.
    field->insertText("ab");
    field->selectSegment(0, 0, 0, 1);
    EXPECT_TRUE(
        log.Contains(VizuModule_Log::e_Level::Error,
                     "QMEditField.HandleEvent_SelectionChanged : Delay Selection Change Timer Is nil."));
    EXPECT_TRUE(log.Contains(VizuModule_Log::e_Level::Error,
                             "QMEditField.HandleEvent_TextChanged : Delay Text Change Timer Is nil."));
}

// The last keystrokes and a pasted style must reach the stored story even
// when the story is stored within the pause.
TEST_F(QMEditFieldTest, StoringWithinThePauseKeepsTheLastEdits)
{
    struct Case
    {
        const char* what;
        std::function<void(QMEditField*)> store;
    };
    // Three ways to the stored story. Losing the focus has to pass on the pending edit, so that
    // the SaveChanges after it finds something to store.
    const Case cases[] = {
        {"Toggle Style", [](QMEditField* f) { f->HandleEvent_ToggleStyle(); }},
        {"Lock", [](QMEditField* f) { f->HandleEvent_ToggleLock(); }},
        {"losing the focus",
         [](QMEditField* f) {
             f->callLostFocus();
             f->cp_Stories()->SaveChanges();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host->Fill();
        // Read again in each pass, because the earlier cases have stored their "Q" already: the
        // second case starts with one in front of the text and ends with two.
        const QString before = Stories()->GetCurrentStory()->GetContents(false);
        host->edited->setInsertionPoint(0, 0, true);
        Type("Q");
        // Makes sure the edit is still waiting. Had the event run already, storing would succeed
        // without the flush under test.
        ASSERT_TRUE(host->edited->textTimer()->isActive());
        c.store(host->edited);
        EXPECT_EQ(Stories()->GetCurrentStory()->GetContents(false), "Q" + before);
        EXPECT_FALSE(Stories()->IsCurrentStoryDirty());
        // The Lock case leaves the story locked, and typing in the next case would be refused.
        if (Stories()->IsCurrentStoryLocked()) Stories()->Notify_SetCurrentLocked(false);
    }
}

TEST_F(QMEditFieldTest, PastedStyleWithEnableStylingReachesTheStoredStory)
{
    const auto combStyles = assignment->cp_CombStyles();
    const int32_t styles = combStyles->GetDataBound();
    ASSERT_GE(styles, 1);
    QMEditField* field = host->edited;
    // A style the story's first character does not have yet.
    const int32_t first = field->GetSelectedStyleID();
    int32_t other = 0;
    // Ends with the last style that differs from the first character's, so that finding it later
    // can only come from the paste.
    for (const Variant& id : combStyles->GetDataKeys())
        if (id.ToInt32() != first) other = id.ToInt32();
    ASSERT_GT(other, 0);
    combStyles->SelectCopiedByID(other);
    session->messages.clear();
    // Messages and change marks are cleared before the paste, so what is compared at the end was
    // caused by it alone.
    assignment->ClearChanges();
    // With both style displays off, the pasted style could not be seen in the pane, which is when
    // the field asks first.
    FieldPreferences::Set("QM1.2.2_ShowStyleDetails", false);
    FieldPreferences::Set("QM1.2.2_ShowStyleRunTags", false);
    const QString before = Stories()->GetCurrentStory()->GetContents(false);
    // A character typed, and the style pasted onto it, within the pause.
    field->setInsertionPoint(0, 0, true);
    Type("Q");
    field->selectSegment(0, 0, 0, 1);
    // OK, with the box not ticked: the user agrees to turn the style display on.
    answer = {e_DialogResult::OK, false, true};
    field->HandleEvent_PasteStyle();
    EXPECT_EQ(AskedKeys(), QStringList{"EditFieldNotStyled"});
    EXPECT_FALSE(Stories()->IsCurrentStoryDirty());
    EXPECT_EQ(Stories()->GetCurrentStory()->GetContents(false), "Q" + before);
    // The window rebuilds the pane from the stored story.
    host->Fill();
    field->setInsertionPoint(0, 1, true);
    // The caret follows the typed "Q", now loaded from the story. The plain contents compared
    // above cannot show a style, so this is the check that it was stored too.
    EXPECT_EQ(field->GetSelectedStyleID(), other);
    EXPECT_TRUE(FieldPreferences::Get("QM1.2.2_ShowStyleDetails"));
    EXPECT_EQ(session->messages, QStringList{"Toggle Style"});
    // The same three codes that Toggle Style marks on its own, in keeping with the single message.
    EXPECT_EQ(ChangedCodes(), (QList<int>{0, 1, 2}));
}

TEST_F(QMEditFieldTest, StyleCopyAndPaste)
{
    const auto combStyles = assignment->cp_CombStyles();
    QMEditField* field = host->edited;
    int32_t other = 0;
    for (const Variant& id : combStyles->GetDataKeys())
        if (id.ToInt32() != field->GetSelectedStyleID()) other = id.ToInt32();
    ASSERT_GT(other, 0);

    // Copy works in the read-only original too.
    EXPECT_TRUE(host->original->CanCopyStyle());
    host->original->_EditCopyStyle_Action();
    EXPECT_EQ(combStyles->GetCopiedStyleID(), host->original->GetSelectedStyleID());

    // A refusal may log an error, open a dialog or do both, and the two are compared separately.
    // Applied tells whether the first character ends up with the other style.
    struct Case
    {
        const char* what;
        std::function<void()> act;
        QString error; // the field's error line; empty: none
        QStringList dialogs;
        bool applied;
    };
    // The cases share the registry, so each paste case sets the copied style it needs; the ID -1
    // stands for no copy.
    const Case cases[] = {
        {"no selection",
         [&] { field->HandleEvent_SetStyle(QString::number(other)); },
         "QMEditField.SetSelectedStyleID : Couldn't apply style to empty selection.",
         {},
         false},
        {"set style",
         [&] {
             field->selectSegment(0, 0, 0, 1);
             field->HandleEvent_SetStyle(QString::number(other));
         },
         "",
         {},
         true},
        {"invalid tag",
         [&] {
             field->selectSegment(0, 0, 0, 1);
             field->HandleEvent_SetStyle("x");
         },
         "QMEditField.SetSelectedStyleID : Invalid style ID.",
         {},
         false},
        {"set style read-only",
         [&] {
             field->selectSegment(0, 0, 0, 1);
             field->setLocked(true);
             field->HandleEvent_SetStyle(QString::number(other));
         },
         "QMEditField.HandleEvent_SetStyle : EditField is read only.",
         {"LockedTextFieldReadOnly"},
         false},
        {"paste read-only",
         [&] { host->original->HandleEvent_PasteStyle(); },
         "QMEditField.HandleEvent_PasteStyle : EditField is read only.",
         {"OriginalTextFieldReadOnly"},
         false},
        {"paste without a copy",
         [&] {
             combStyles->SelectCopiedByID(-1);
             field->HandleEvent_PasteStyle();
         },
         "QMEditField.HandleEvent_PasteStyle : No copied style.",
         {},
         false},
        {"paste with styles shown",
         [&] {
             combStyles->SelectCopiedByID(other);
             field->selectSegment(0, 0, 0, 1);
             EXPECT_TRUE(field->CanPasteStyle());
             field->_EditPasteStyle_Action();
         },
         "",
         {},
         true},
        {"not styled, Cancel",
         [&] {
             combStyles->SelectCopiedByID(other);
             FieldPreferences::Set("QM1.2.2_ShowStyleDetails", false);
             field->selectSegment(0, 0, 0, 1);
             answer = {e_DialogResult::Cancel, false, true};
             field->HandleEvent_PasteStyle();
             EXPECT_FALSE(FieldPreferences::Get("QM1.2.2_ShowStyleDetails"));
             // Put back, so that the checks after the loop do not meet a hidden style display.
             FieldPreferences::Set("QM1.2.2_ShowStyleDetails", true);
         },
         "",
         {"EditFieldNotStyled"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Brings back the stored styling and the editable state. Some cases apply the style and
        // one locks the field, while later cases rely on finding neither.
        host->Fill();
        asked.clear();
        VizuModule_Log::TestCapture log;
        c.act();
        const QStringList errors = log.Messages(VizuModule_Log::e_Level::Error).filter("QMEditField");
        EXPECT_EQ(errors, c.error.isEmpty() ? QStringList() : QStringList{c.error});
        EXPECT_EQ(AskedKeys(), c.dialogs);
        field->setInsertionPoint(0, 1, true);
        // The other style was chosen to differ from the first character's, so equality here means
        // the case applied it.
        EXPECT_EQ(field->GetSelectedStyleID() == other, c.applied);
        if (c.applied) {
            // An applied style is an undoable step of its own and arms the text timer, which is
            // how it gets to the stored story.
            EXPECT_EQ(field->getUndoManager()->getUndoName(), "Character Style");
            EXPECT_TRUE(field->textTimer()->isActive());
        }
    }
    // CanPasteStyle's conditions.
    host->Fill();
    combStyles->SelectCopiedByID(other);
    EXPECT_FALSE(field->CanPasteStyle()); // no selection
    field->selectSegment(0, 0, 0, 1);
    EXPECT_TRUE(field->CanPasteStyle());
    EXPECT_FALSE(host->original->CanPasteStyle()); // read-only
    combStyles->SelectCopiedByID(-1);
    EXPECT_FALSE(field->CanPasteStyle());
}

TEST_F(QMEditFieldTest, EachToggleFlipsItsPreferenceMarksItsCodesAndSendsItsMessage)
{
    // The codes are the complete set of marks expected, so a toggle that marks one too many fails
    // as well.
    struct Case
    {
        void (QMEditField::*toggle)();
        const char* key;
        QList<int> codes;
        const char* message;
    };
    const Case cases[] = {
        {&QMEditField::HandleEvent_ToggleInvisibles, "QM1.2.2_ShowInvisibles", {0}, "Toggle Invisibles"},
        {&QMEditField::HandleEvent_ToggleOriginalText,
         "QM1.2.2_ShowOriginalText",
         {0},
         "Toggle Original Text"},
        {&QMEditField::HandleEvent_ToggleTags, "QM1.2.2_ShowStyleRunTags", {0}, "Toggle Style Tags"},
        {&QMEditField::HandleEvent_ToggleStyle, "QM1.2.2_ShowStyleDetails", {0, 1, 2}, "Toggle Style"},
        {&QMEditField::HandleEvent_ToggleWrap, "QM1.9.0_WrapText", {0}, "Toggle Text Wrapping"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const bool before = FieldPreferences::Get(c.key);
        // Two rounds cover both directions and leave the preference as it was found, which the
        // check with ignored events then relies on.
        for (int round = 1; round <= 2; ++round) {
            session->messages.clear();
            assignment->ClearChanges();
            (host->edited->*c.toggle)();
            EXPECT_EQ(FieldPreferences::Get(c.key), round == 1 ? !before : before);
            EXPECT_EQ(ChangedCodes(), c.codes);
            EXPECT_EQ(session->messages, QStringList{c.message});
        }
        // Ignored events drop the toggle.
        session->messages.clear();
        host->edited->SetIgnoreEvents(true);
        (host->edited->*c.toggle)();
        host->edited->SetIgnoreEvents(false);
        EXPECT_EQ(FieldPreferences::Get(c.key), before);
        EXPECT_TRUE(session->messages.isEmpty());
    }
    // Lock chosen in the editable field locks the story; in the read-only one it unlocks.
    host->edited->_EditLock_Action();
    EXPECT_TRUE(Stories()->IsCurrentStoryLocked());
    // The field's own read-only state decides the direction, so it is set here before the second
    // call.
    host->edited->setLocked(true);
    host->edited->_EditLock_Action();
    EXPECT_FALSE(Stories()->IsCurrentStoryLocked());
    // The menu command of invisibles.
    EXPECT_TRUE(host->edited->_EditShowHiddenChars_Action());
    // The loop left the preference at its starting value, so one toggle ending in true also means
    // that it started as false.
    EXPECT_TRUE(FieldPreferences::Get("QM1.2.2_ShowInvisibles"));
}

TEST_F(QMEditFieldTest, ADestroyedFieldNoLongerListens)
{
    // Compared as a difference, because the fixture's own objects may be listening already.
    const size_t before = assignment->GetListeners().size();
    auto* field = new QMEditField(host.get());
    field->Setup(assignment);
    EXPECT_EQ(assignment->GetListeners().size(), before + 1);
    // Deleted by hand while its parent lives on; Qt takes the child out of the parent's list, so
    // it is not deleted again.
    delete field;
    EXPECT_EQ(assignment->GetListeners().size(), before);
    // Notifies the remaining listeners directly. A field that had stayed registered would be
    // called here after its destruction.
    for (VizuListenerObj* listener : assignment->GetListeners())
        listener->Notify("Changed current story");
}
