// Putting content into the control and taking it out other than key by key:
// the typing commands and their undo steps, the direct insertions, deleting
// everything and the clear command; the delete guard refusing keys and
// commands over protected markers, with its warning; the style binding and
// the selection rectangle.

#include "../pictures/PictureTestSupport.h"
#include "common/TestHome.h"
#include "KeyTestSupport.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/localization/QMLanguage_English.h"
#include "library/localization/VizuLanguages.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "tests/common/QuietGUISession.h"
#include "textkit/pictures/FTCustom.h"
#include "textkit/pictures/FTPicture.h"
#include "textkit/runs/FTStyleRun.h"
#include "textkit/runs/FTTab.h"

#include <QCoreApplication>

namespace {

using namespace controltest;
using VizuConstUtil_Dialog::e_DialogResult;
using VizuGUIConstUtil_UI::DialogAnswer;
using VizuGUIConstUtil_UI::DialogRequest;

// Every test starts from one fresh control, loads a text in a small notation and reads it back
// with State: "|" is the caret, brackets hold the selection, "¤" is an inserted object and "↵" a
// line ending. UndoAll then tells how many steps the edits since Load have left, so a test checks
// both the text and how it was recorded.
class FormattedTextWidgetTypingTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        // The 400 by 300 pixels are not arbitrary: the selection rectangle test expects exactly
        // this size for a caret and derives the right cut from the 400.
        control = Open(400, 300);
        control->AllowPictures = true;
    }
    // Makes a new picture on each call, so that two insertions never share one object. It is bound
    // to the control, which must therefore be open already.
    FTPicturePtr Picture() const
    {
        return std::make_shared<FTPicture>(control.get(), kittest::Filled(8, 8, Qt::red), true, false);
    }

    // The fixture owns the control. A test that gives it a Qt parent has to take it out again
    // before that parent is destroyed, or the control would be deleted twice.
    std::unique_ptr<TestControl> control;
};

TEST_F(FormattedTextWidgetTypingTest, TheTypingCommandsRecordAsTypingDoes)
{
    Load(*control, QStringLiteral("ab|"));
    control->callInsertChar(QStringLiteral("c"));
    control->callInsertChar(QStringLiteral("d"));
    EXPECT_EQ(State(*control), QStringLiteral("abcd|"));
    EXPECT_TRUE(control->updateFlag && control->getScrollToCaretFlag()) << "a deferred redraw";
    EXPECT_EQ(UndoAll(*control), 1);

    Load(*control, QStringLiteral("a[bc]d"));
    control->callInsertChar(QStringLiteral("x"));
    EXPECT_EQ(State(*control), QStringLiteral("ax|d"));
    EXPECT_EQ(UndoAll(*control), 2) << "the selection's deletion and the typing";

    Load(*control, QStringLiteral("ab|cd"));
    // The ending and the "x" typed after it land in one step, so a single undo restores "ab|cd"
    // with both gone.
    control->callInsertLineEnding(100);
    control->callInsertChar(QStringLiteral("x"));
    EXPECT_EQ(State(*control), QStringLiteral("ab↵\nx|cd"));
    EXPECT_EQ(UndoName(*control), QStringLiteral("Typing")) << "line endings join the typing";
    EXPECT_EQ(UndoAll(*control), 1);

    Load(*control, QStringLiteral("ab|cd"));
    control->callInsertObject(Picture(), QStringLiteral("Picture"));
    EXPECT_EQ(State(*control), QStringLiteral("ab¤|cd"));
    // The step's name is "Insert " followed by the name passed in. insertCustomObject, in
    // contrast, uses its name unchanged, as the "Mark" rows further down show.
    EXPECT_EQ(UndoName(*control), QStringLiteral("Insert Picture"));
    EXPECT_EQ(UndoAll(*control), 1);
    // The blocks below go on from this state without loading again: the text is back to "ab|cd"
    // and no step is left to undo, so a step found later can only come from the refused calls.
    EXPECT_EQ(State(*control), QStringLiteral("ab|cd"));

    // A control without pictures drops the object: no step whose undo would
    // delete the "c" after the caret, and the caret stays put.
    control->AllowPictures = false;
    control->callInsertObject(Picture(), QStringLiteral("Picture"));
    EXPECT_EQ(State(*control), QStringLiteral("ab|cd"));
    EXPECT_FALSE(control->getUndoManager()->isUndoable());
    control->insertCustomObject(FTCustom::create<FTCustom>(control.get(), 6, 6, true, false),
                                QStringLiteral("Custom"));
    EXPECT_EQ(State(*control), QStringLiteral("ab|cd"));
    EXPECT_FALSE(control->getUndoManager()->isUndoable());
    // Pictures are allowed again so that the refusal of the picture below can come from ReadOnly
    // alone.
    control->AllowPictures = true;

    control->ReadOnly = true;
    control->callInsertChar(QStringLiteral("x"));
    control->callInsertLineEnding(101);
    control->callInsertObject(Picture(), QStringLiteral("Picture"));
    EXPECT_EQ(State(*control), QStringLiteral("ab|cd"));
    EXPECT_FALSE(control->getUndoManager()->isUndoable());
}

TEST_F(FormattedTextWidgetTypingTest, DirectInsertionsRedrawAtOnceWithoutUndoSteps)
{
    Load(*control, QStringLiteral("ab|"));
    // Events logged while loading are dropped, so the counts below belong to the insertions only.
    control->events.clear();
    control->insertTab(3);
    // Three tabs arrive in one insertion with one TextChanged, not one event per tab.
    EXPECT_EQ(State(*control), QStringLiteral("ab\t\t\t|"));
    EXPECT_EQ(control->Count(QStringLiteral("TextChanged")), 1);
    // A count of zero or less inserts nothing and raises no event either: the count stays at 1.
    control->insertTab(0);
    control->insertTab(-2);
    EXPECT_EQ(control->Count(QStringLiteral("TextChanged")), 1);
    control->insertText(QStringLiteral("cd"));
    control->insertObject(Picture());
    control->insertFTPicture(Picture());
    control->insertPicture(QImage(4, 4, QImage::Format_RGB32), nullptr);
    control->insertRTF(QStringLiteral("{\\rtf1 x}"));
    // After "cd" the expected text has just two objects, although four more insertions were
    // called, and the "x" of the RTF does not appear.
    EXPECT_EQ(State(*control), QStringLiteral("ab\t\t\tcd¤¤|"));
    EXPECT_FALSE(control->getUndoManager()->isUndoable());
    // Each insertion must release whatever hold it put on updates; one left behind would keep
    // later changes from being drawn.
    EXPECT_FALSE(control->isUpdateInhibited());

    // Kit XML from another program may carry NUL characters between its elements.
    Load(*control, QStringLiteral("[xy]z"));
    FTInsertionOffsetPtr from;
    FTInsertionOffsetPtr to;
    // Only the selected "xy" goes into the XML; the "z" behind it is the check that the selection,
    // not the whole text, was taken.
    QString xml = control->getDoc()->getSelectedXML(from, to);
    // QStringLiteral takes its length from the literal, so the NUL counts as a character here and
    // does not end the string. One is put at every "><" seam.
    xml.replace(QStringLiteral("><"), QStringLiteral(">\u0000<"));
    Load(*control, QStringLiteral("ab|"));
    control->events.clear();
    control->insertXML(xml);
    EXPECT_EQ(State(*control), QStringLiteral("abxy|"));
    // This string is not empty: it has length one and holds nothing but a NUL. It must add nothing
    // to the text, yet it still counts as the second TextChanged.
    control->insertXML(QString(QChar(0)));
    EXPECT_EQ(State(*control), QStringLiteral("abxy|"));
    EXPECT_EQ(control->Count(QStringLiteral("TextChanged")), 2)
        << "an empty text changes nothing, all the same";
}

TEST_F(FormattedTextWidgetTypingTest, PageBreaksAndCustomObjectsUndoToTheOriginal)
{
    struct Case
    {
        const char* start;
        const char* name;
        // The custom objects are created inside the function, so each row inserts its own and none
        // outlives its case in the table.
        std::function<void(TestControl&)> insert;
    };
    const std::vector<Case> cases = {
        {"ab|cd", "Page Break", [](TestControl& c) { c.insertPageBreak(); }},
        {"a[b\nc]d", "Page Break", [](TestControl& c) { c.insertPageBreak(); }},
        {"ab|cd", "Mark",
         [this](TestControl& c) {
             c.insertCustomObject(FTCustom::create<FTCustom>(control.get(), 6, 6, true, false),
                                  QStringLiteral("Mark"));
         }},
        {"a[bc]d", "Mark",
         [this](TestControl& c) {
             c.insertCustomObject(FTCustom::create<FTCustom>(control.get(), 6, 6, true, false),
                                  QStringLiteral("Mark"));
         }},
    };
    for (const Case& c : cases) {
        Load(*control, QString::fromUtf8(c.start));
        // The XML is compared instead of the State text because it also shows differences in
        // structure that the marks would not.
        const QString before = control->getDoc()->getXML();
        c.insert(*control);
        const QString after = control->getDoc()->getXML();
        // Without this check an insertion that did nothing would pass the comparison after the
        // undo.
        EXPECT_NE(after, before) << c.start;
        EXPECT_EQ(UndoName(*control), QLatin1String(c.name)) << c.start;
        // Replacing a selection is one step here, unlike typing over one, which leaves the
        // deletion and the typing as two. That is also why a single redo is enough below.
        EXPECT_EQ(UndoAll(*control), 1) << c.start;
        EXPECT_EQ(control->getDoc()->getXML(), before) << c.start;
        control->getUndoManager()->redo();
        EXPECT_EQ(control->getDoc()->getXML(), after) << c.start;
    }
}

TEST_F(FormattedTextWidgetTypingTest, DeleteAllAndClear)
{
    Load(*control, Lines(80));
    // The view is moved away from the top first; otherwise the scroll bar's 0 after deleteAll
    // would prove nothing.
    control->vScrollTo(200);
    control->events.clear();
    control->deleteAll();
    EXPECT_EQ(State(*control), QStringLiteral("|"));
    EXPECT_EQ(control->getVerticalScrollbar()->value(), 0);
    control->deleteAll();
    EXPECT_EQ(control->Count(QStringLiteral("TextChanged")), 2) << "also when it was empty";

    Load(*control, QStringLiteral("a[bc]d"));
    // Clear removes the selection and not the whole text, and is recorded as an ordinary "Delete"
    // step.
    control->callClear();
    EXPECT_EQ(State(*control), QStringLiteral("a|d"));
    EXPECT_EQ(UndoName(*control), QStringLiteral("Delete"));
    EXPECT_EQ(control->getCurrentStyleBinding(), nullptr);
}

// ---- The delete guard ------------------------------------------------------------------------

class GuardedTypingTest : public FormattedTextWidgetTypingTest
{
protected:
    // Sets up what a refusal's warning passes through: the preferences with the key that can
    // silence it, the English texts and a scripted dialog. The base SetUp runs first because the
    // tests need its control.
    void SetUp() override
    {
        FormattedTextWidgetTypingTest::SetUp();
        VizuConstUtil_Busy::Setup();
        // Temporary folders keep the test away from the preferences of the user and the machine it
        // runs on.
        VizuModule_FolderItem::g_PrefsFolder =
            FolderItem::FromPath(qmtest::MakeTempFolder(QStringLiteral("user")));
        VizuModule_FolderItem::g_GlobalPrefsFolder =
            FolderItem::FromPath(qmtest::MakeTempFolder(QStringLiteral("machine")));
        VizuModule_Preferences::Setup({QMModule_FTC::kNeverShowCannotDeleteCharacter.Key()},
                                      std::make_shared<Dictionary>(), std::make_shared<Dictionary>());
        VizuModule_Preferences::LoadAllPrefs();
        VizuLocalizationAlert::SetPresenter([](const QString&, const QString&) {});
        VizuLanguages::Clear();
        VizuLanguages::Setup();
        VizuLanguages::AddLanguage(std::make_shared<QMLanguage_English>());
        VizuLanguages::SetBaseLanguage(QStringLiteral("en_US"));
        VizuLanguages::SetLanguage(QStringLiteral("en_US"));
        // Each dialog request leaves its text key in warnings and is answered with OK at once, so
        // no test waits for a user. The script captures this fixture and must be removed before
        // the fixture goes.
        VizuGUIConstUtil_UI::Testing::SetDialogScript([this](const DialogRequest& request) {
            warnings << request.textKey;
            return DialogAnswer{e_DialogResult::OK, false, true};
        });
        VizuGUIConstUtil_UI::Setup(std::make_shared<QuietGUISession>());
    }
    void TearDown() override
    {
        // Events still queued are delivered while the dialog script, texts and preferences exist;
        // a late warning would otherwise find them gone.
        QCoreApplication::processEvents();
        VizuGUIConstUtil_UI::Takedown();
        VizuGUIConstUtil_UI::Testing::SetDialogScript({});
        VizuLanguages::Clear();
        VizuLocalizationAlert::SetPresenter({});
        VizuModule_Preferences::Takedown();
        // These folders are globals and would carry over into the next test if they were not
        // reset.
        VizuModule_FolderItem::g_PrefsFolder.reset();
        VizuModule_FolderItem::g_GlobalPrefsFolder.reset();
    }
    // "ab", a footnote marker, "cd" in the first paragraph; the caret or
    // selection as the state's marks say ("¤" stands for the marker).
    void LoadWithMarker(const QString& state)
    {
        // For "ab¤|cd" the control is loaded with "abF|cd", and the F is then found at offset 2.
        Load(*control, QString(state).replace(QChar(0xA4), QLatin1Char('F')));
        FTParagraph& paragraph = *control->getDoc()->getParagraph(0);
        const QString text = paragraph.getText(true);
        const int32_t at = static_cast<int32_t>(text.indexOf(QLatin1Char('F')));
        ASSERT_GE(at, 0);
        // The letter F stands in for the marker until it is swapped in.
        FTInsertionOffsetPtr from;
        FTInsertionOffsetPtr to;
        // Selection and caret are kept before the swap, since the edits below move them. They can
        // be put back as they were because one letter gives way to one object, leaving the other
        // offsets unchanged.
        const bool selected = control->getDoc()->isSelected(false);
        control->getDoc()->getSelectionRange(from, to);
        const FTInsertionOffsetPtr caret = control->getDoc()->getInsertionOffset();
        control->getDoc()->deselectAll();
        // The range covers just the F, from at to at + 1; with the F at 2 that is 2 to 3.
        control->getDoc()->deleteSegment(control->getDoc()->newInsertionOffset(0, at).get(),
                                         control->getDoc()->newInsertionOffset(0, at + 1).get());
        control->getDoc()->setInsertionPoint(0, at, false);
        control->getDoc()->insertObject(
            FTSpecialChar::CreateFootnoteSpecialChar(nullptr, 1, control.get(), QStringLiteral("u9")));
        control->getDoc()->setInsertionPoint(caret.get(), true);
        if (selected) control->getDoc()->selectSegment(from, to);
        control->getDoc()->setAnchor();
        // The history is emptied so that a step found after a case can only come from the case's
        // own action.
        control->getUndoManager()->clear();
        control->update(true, true, 0);
    }

    // Text keys of the dialogs asked for, in order. The list is compared as a whole, so a second
    // warning for one action fails as well.
    QStringList warnings;
};

TEST_F(GuardedTypingTest, KeysAndCommandsOverAProtectedMarkerAreRefusedWithoutRecord)
{
    struct Case
    {
        const char* start;
        std::function<void(TestControl&)> act;
        const char* after;
        // An empty string means that no dialog may appear.
        const char* warning;
    };
    // The pointer is captured by value, which is sound for the string literals passed here, as
    // they live as long as the program.
    auto keys = [](const char* pressed) {
        return [pressed](TestControl& c) { Press(c, QLatin1String(pressed)); };
    };
    // A plain Backspace or Delete next to the marker warns about a character. Whatever would
    // remove a range, be it a selection, a word or the text an input method replaces, warns about
    // a selection.
    const std::vector<Case> cases = {
        {"ab¤|cd", keys("BS"), "ab¤|cd", "CannotDeleteCharacter"},
        {"ab|¤cd", keys("Del"), "ab|¤cd", "CannotDeleteCharacter"},
        {"a[b¤c]d", keys("x"), "a[b¤c]d", "CannotDeleteSelection"},
        {"a[b¤c]d", keys("BS"), "a[b¤c]d", "CannotDeleteSelection"},
        {"a[b¤c]d", keys("Return"), "a[b¤c]d", "CannotDeleteSelection"},
        // The word would take the marker: nothing goes, and the caret stays
        // as after a refused Backspace.
        {"ab¤c|d", keys("C-BS"), "ab¤c|d", "CannotDeleteSelection"},
        {"ab¤|cd", keys("C-BS"), "ab¤|cd", "CannotDeleteSelection"},
        {"ab|¤cd", keys("C-Del"), "ab|¤cd", "CannotDeleteSelection"},
        // At the story's end Delete has nothing to remove and nothing to refuse.
        {"abcd¤|", keys("Del"), "abcd¤|", ""},
        {"abcd¤|", keys("C-Del"), "abcd¤|", ""},
        {"a[b¤c]d", [](TestControl& c) { c.callInsertChar(QStringLiteral("x")); }, "a[b¤c]d",
         "CannotDeleteSelection"},
        {"a[b¤c]d", [](TestControl& c) { c.insertText(QStringLiteral("x")); }, "a[b¤c]d",
         "CannotDeleteSelection"},
        {"a[b¤c]d", [](TestControl& c) { c.insertPageBreak(); }, "a[b¤c]d", "CannotDeleteSelection"},
        {"a[b¤c]d", [](TestControl& c) { c.callClear(); }, "a[b¤c]d", "CannotDeleteSelection"},
        {"ab¤cd|",
         [](TestControl& c) {
             QInputMethodEvent commit;
             // The commit replaces 3 characters starting 4 before the caret. With the caret at 5
             // in "ab¤cd|" that is offsets 1 to 4, the "b¤c" with the marker in its middle.
             commit.setCommitString(QStringLiteral("é"), -4, 3);
             QApplication::sendEvent(&c, &commit);
         },
         "ab¤cd|", "CannotDeleteSelection"},
    };
    for (const Case& c : cases) {
        LoadWithMarker(QString::fromUtf8(c.start));
        warnings.clear();
        c.act(*control);
        // Lets anything the action has queued run before the warnings are compared.
        QCoreApplication::processEvents();
        EXPECT_EQ(State(*control), QString::fromUtf8(c.after)) << c.start;
        EXPECT_FALSE(control->getUndoManager()->isUndoable()) << c.start << ": no record";
        EXPECT_EQ(warnings, *c.warning ? QStringList{QLatin1String(c.warning)} : QStringList()) << c.start;
    }
}

// ---- Style binding and the selection rectangle -----------------------------------------------

TEST_F(FormattedTextWidgetTypingTest, TheStyleBindingStaysNoneAndTheCaretGetsARun)
{
    Load(*control, QStringLiteral("a[bc]d"));
    control->setSelectStyleBinding();
    // Neither of the two calls may establish a binding, not even with a run handed over; the keys
    // that follow type, delete, move and select to show that none of them sets one.
    control->setStyleBinding(std::make_shared<FTStyleRun>(control.get(), true));
    Press(*control, QStringLiteral("x BS Left S-Right C-BS"));
    EXPECT_EQ(control->getCurrentStyleBinding(), nullptr);

    // A paragraph that holds only a picture: a run is made beside it.
    for (const bool before : {true, false}) {
        Load(*control, QStringLiteral("|"));
        FTParagraph& paragraph = *control->getDoc()->getParagraph(0);
        // Removing every item and adding the picture directly leaves no style run in the
        // paragraph, which loading a text would not guarantee. Positions are recomputed afterwards
        // because the items were changed by hand.
        paragraph.clearItems(-1);
        paragraph.addObjectFast(Picture());
        paragraph.updatePositions(true);
        paragraph.reset();
        // The picture takes up one offset, so 0 is in front of it and 1 behind it.
        control->getDoc()->setInsertionPoint(0, before ? 0 : 1, true);
        FTCharacterStylePtr style;
        std::shared_ptr<FTStyleRun> run;
        control->findInsertionReferences(style, run);
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(style, nullptr);
        ASSERT_EQ(paragraph.getItemCount(), 2);
        // The run returned is the paragraph's own new item, on the caret's side: index 0 with the
        // picture moved to 1, or index 1 behind it.
        EXPECT_EQ(paragraph.getItem(before ? 0 : 1), run) << (before ? "before the picture" : "after it");
    }
}

TEST_F(FormattedTextWidgetTypingTest, TheSelectionRectangle)
{
    auto window = std::make_unique<QWidget>();
    window->resize(500, 400);
    control->setParent(window.get());
    // The offset within the window is part of the expected results: rectangles are in the parent's
    // coordinates, not the control's.
    control->move(20, 30);
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    Load(*control, QStringLiteral("first line\nsecond line|"));
    control->findSelectionRectangle(x, y, width, height);
    EXPECT_EQ(QRect(x, y, width, height), QRect(20, 30, 400, 300)) << "a caret: the whole control";

    // A word on the second line as drawn: page view at scale 1 without
    // margins, the paragraph below one of 15 pixels and 0.15 inches after
    // it; the word 6 characters of 6 pixels and the highlight's extra pixel,
    // as tall as its line with the space after the paragraph.
    Load(*control, QStringLiteral("first line\n[second] line"));
    control->update(true, true, 0);
    control->findSelectionRectangle(x, y, width, height);
    // Across, 6 times 6 pixels plus 1 make 37. Down, the first paragraph takes 15 pixels and its
    // space 10, so the word starts 25 below the control's top and is 25 tall by the same sum.
    EXPECT_EQ(QRect(x, y, width, height), QRect(20, 30 + 25, 37, 25));

    // Scrolled in normal view, the scroll does not enter.
    control->setNormalViewMode();
    Load(*control, Lines(60) + QStringLiteral("\n[second] line"));
    control->update(true, true, 0);
    // The rectangle before scrolling serves as the reference, so the check needs no pixel numbers
    // for the 60 lines above the word.
    int32_t unscrolled[4] = {};
    control->findSelectionRectangle(unscrolled[0], unscrolled[1], unscrolled[2], unscrolled[3]);
    control->vScrollTo(120);
    control->findSelectionRectangle(x, y, width, height);
    EXPECT_EQ(QRect(x, y, width, height), QRect(unscrolled[0], unscrolled[1], unscrolled[2], unscrolled[3]));

    // Past the right edge: cut at the vertical bar.
    control->setPageViewMode();
    // At 6 pixels a character the 90 letters would need 540 pixels, more than the control's 400,
    // and there is no space to break at.
    Load(*control, QStringLiteral("[") + QString(90, QLatin1Char('w')) + QStringLiteral("]"));
    control->update(true, true, 0);
    control->findSelectionRectangle(x, y, width, height);
    EXPECT_EQ(x + width, 20 + 400 - kBarThickness);
    // The window is destroyed at the end of this test and would delete the control as its child,
    // while the fixture still owns it. No early return may skip this line.
    control->setParent(nullptr);
}

} // namespace
