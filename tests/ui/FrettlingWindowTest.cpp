// The Frettling window on a real assignment: made by the assignment's window
// factory, filled by its first update, and laid out for the window's size.

#include "common/LaidOutText.h"
#include "common/MenuShot.h"
#include "EditFieldTestSupport.h"
#include "library/core/VizuInterfaces.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuCanvas.h"
#include "library/ui/VizuMenuBarView.h"
#include "model/assignment/QMAssignment.h"
#include "model/assignment/QMAssignmentWindow.h"
#include "tests/common/GuiTestHelpers.h"
#include "tests/common/TextFit.h"
#include "textkit/control/FTScrollbar.h"
#include "textkit/document/FTDocument.h"
#include "textkit/graphics/FTQtTextMeasurer.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/runs/FTStyleRun.h"
#include "ui/QMFrettlingWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QTest>

namespace {

using editfieldtest::EditFieldFixture;
using editfieldtest::FieldPreferences;

// Picks the class by id: the Frettling id gets the real window at the given place, while other
// ids, such as 101 to 105, get a plain QMAssignmentWindow and the position is dropped. SetUp's
// cast relies on this choice.
QWidget* MakeWindow(int32_t id, int32_t left, int32_t top, const std::shared_ptr<QMAssignment>& assignment)
{
    if (id == QMFrettlingWindow::kWindowID) return QMFrettlingWindow::New(left, top, assignment);
    return new QMAssignmentWindow(id, assignment);
}

// Builds on the edit field fixture but takes its fields from the registered Frettling window.
// Commands run here leave their messages in session->messages and do not reach the windows by
// themselves, so a test acts, then calls Notify with the message, and only then checks what the
// window shows.
class FrettlingWindowFixture : public EditFieldFixture
{
protected:
    void SetUp() override
    {
        // The factory has to be in place before the base SetUp, because the assignment's windows
        // already exist and are registered when that returns. Set later, it would come too late
        // for the window looked up below.
        QMAssignmentWindow::SetFactory(MakeWindow);
        EditFieldFixture::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, not from
        // this one. Without this check the lines below would go on with an assignment that may
        // never have been made.
        if (HasFatalFailure() || IsSkipped()) return;
        // The window holds the fields here, not the fixture's stand-in host.
        host.reset();
        // The cast gives null both when nothing is registered under the id and when the registered
        // window is of another class, so the assertion after it covers both cases.
        window = qobject_cast<QMFrettlingWindow*>(
            VizuModule_WindowManager::GetRegisteredWindow(assignment.get(), QMFrettlingWindow::kWindowID));
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        // The base goes first, so the factory stays set while the assignment is torn down. It is
        // shared by the whole program, so it is then emptied to keep this choice of windows out of
        // later tests.
        EditFieldFixture::TearDown();
        QMAssignmentWindow::SetFactory({});
    }

    // Marks the window showing, which sets its codes, and notifies it.
    void ShowWindow()
    {
        // This call changes the recorded state and the change codes; the window itself appears
        // only when the notification below reaches it. Both steps are needed before a test can
        // expect a visible, filled window.
        VizuModule_WindowManager::ShowWindowAndNotify(assignment.get(), QMFrettlingWindow::kWindowID, true,
                                                      false);
        Notify(QStringLiteral("Set Frettling window to be showing."));
    }
    // As the session delivers a notification to its current assignment's windows.
    void Notify(const QString& message)
    {
        // The loop runs over a copy of the list, so a listener that is added or removed while
        // handling the message does not disturb the iteration.
        const std::vector<VizuListenerObj*> listeners = assignment->GetListeners();
        for (VizuListenerObj* listener : listeners)
            listener->Notify(message);
        // The codes are cleared only after each listener has had the message, since the windows
        // read them to decide what to rebuild. A test that checks a code must therefore do so
        // before it calls Notify.
        assignment->SetChanged(VizuSubjectObj::kChangedAll, false);
        QApplication::processEvents();
    }
    void ResizeContent(int width, int height)
    {
        // The window is taller than its content by a fixed strip. Measuring that strip and adding
        // it back makes the content, not the whole window, get the requested height: for 450 the
        // window becomes 450 plus the strip.
        const int bar = window->height() - window->ContentSize().height();
        window->resize(width, height + bar);
        QApplication::processEvents();
    }

    // Not owned here. It is null until SetUp finds the window, and the language tests point it at
    // a window they make themselves.
    QMFrettlingWindow* window = nullptr;
};

TEST_F(FrettlingWindowFixture, TheAssignmentMakesItAsWindow106AtItsDesignPlaces)
{
    EXPECT_FALSE(window->isVisible());
    // The numbers below add up to this size. Across: 10 + 390 + 15 + 390 + 10 = 815. Down: the
    // panes start at 92 and are 330 high, so they end at 422 and leave 28 for the busy row.
    EXPECT_EQ(window->ContentSize(), QSize(815, 450));
    EXPECT_EQ(window->steOriginalContents()->geometry(), QRect(10, 92, 390, 330));
    EXPECT_EQ(window->steFrettledContents()->geometry(), QRect(415, 92, 390, 330));
    EXPECT_EQ(window->cnvOriginalContentsTitle()->geometry(), QRect(10, 65, 390, 25));
    EXPECT_EQ(window->cnvFrettledContentsTitle()->geometry(), QRect(415, 65, 390, 25));
    EXPECT_EQ(window->bbnToggleLockStory()->geometry(), QRect(591, 7, 30, 24));
    // The label reaches up to its button: its text stands where the design has it.
    EXPECT_EQ(window->labPasteStyle()->geometry(), QRect(520, 29, 50, 35));
    // The set-up: busy row hidden and empty, pages of a sane width.
    EXPECT_TRUE(window->bbnCancel()->isHidden());
    EXPECT_TRUE(window->prbBusy()->isHidden());
    // With the minimum at 0 as well, Qt draws such a bar as a busy indicator without a percentage,
    // so no step count is ever needed.
    EXPECT_EQ(window->prbBusy()->maximum(), 0);
    EXPECT_EQ(window->labStatus()->text(), QString());
    EXPECT_DOUBLE_EQ(window->steFrettledContents()->PageWidth, 8.5);
    EXPECT_TRUE(window->steFrettledContents()->IsFrettledText());
    EXPECT_FALSE(window->steOriginalContents()->IsFrettledText());
    // The other windows keep their least form until they are built.
    for (const int32_t id : {101, 102, 103, 104, 105})
        EXPECT_NE(dynamic_cast<QMAssignmentWindow*>(
                      VizuModule_WindowManager::GetRegisteredWindow(assignment.get(), id)),
                  nullptr)
            << id;
}

// One Notify after showing has to do the whole first fill: title, both texts, toolbar states,
// ratio and title pictures. The expected toggle states are those of the untouched preferences.
TEST_F(FrettlingWindowFixture, TheFirstUpdateFillsBothPanesInEditViewWithTheDefaultToolbar)
{
    ShowWindow();
    ASSERT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Frettling Window")))
        << window->windowTitle().toStdString();
    const auto story = Stories()->GetCurrentStory();
    ASSERT_TRUE(story);
    for (QMEditField* field : {window->steOriginalContents(), window->steFrettledContents()}) {
        EXPECT_GT(field->GetTextLength(), 0);
        EXPECT_EQ(field->getViewMode(), FormattedText::ViewMode::Edit);
        EXPECT_FALSE(field->ShowInvisibles);
        EXPECT_TRUE(field->isEnabled());
    }
    EXPECT_TRUE(window->steOriginalContents()->ReadOnly);
    // The story and the pane hold the very same document object, not two equal ones. The story
    // switch test further down checks that a story which is left gives it up again.
    EXPECT_EQ(story->cp_Document(), window->steFrettledContents()->getDoc());
    for (const int32_t code : {0, 1, 2})
        EXPECT_FALSE(assignment->HasChangedFor(code)) << code;

    // Five of these show a stored preference; the lock button shows the state of the current story
    // instead, which is why it is missing from the toggle cases later on.
    const std::pair<VizuButton*, bool> toggles[] = {
        {window->bbnToggleOriginalContents(), true},
        {window->bbnToggleStyle(), true},
        {window->bbnToggleWrap(), true},
        {window->bbnToggleTags(), false},
        {window->bbnToggleInvisibles(), false},
        {window->bbnToggleLockStory(), false},
    };
    for (const auto& [button, pressed] : toggles) {
        EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(button->Value(), pressed);
    }
    EXPECT_EQ(window->bbnGoBack()->isEnabled(), Stories()->CanGoBack());
    EXPECT_EQ(window->bbnGoForward()->isEnabled(), Stories()->CanGoFoward());
    // Nothing focused: neither copy nor paste.
    EXPECT_FALSE(window->bbnCopyStyle()->isEnabled());
    EXPECT_FALSE(window->bbnPasteStyle()->isEnabled());

    // The first number is counted in the pane and the second comes from the story, so the text
    // fails to match if the window counts the wrong pane or swaps the two.
    const QString ratio = QStringLiteral("Character Ratio: %1/%2")
                              .arg(window->steFrettledContents()->GetTextLength())
                              .arg(story->GetOriginalLength());
    EXPECT_EQ(window->ratioText(), ratio);
    EXPECT_EQ(window->frettledTitlePicture().size(), QSize(390, 25));
    // The point (2, 2) is close to the corner of the bar, where its ground colour is expected and
    // not the lettering of the title. The same point is used for the locked grey.
    EXPECT_EQ(window->originalTitlePicture().pixelColor(2, 2), QColor::fromRgb(0x42619C));
    EXPECT_EQ(window->frettledTitlePicture().pixelColor(2, 2), QColor::fromRgb(0x4A8B49));
    EXPECT_TRUE(window->bbnCancel()->isHidden());
    EXPECT_TRUE(window->labStatus()->isHidden());
}

TEST_F(FrettlingWindowFixture, NoCurrentStoryHidesTheWindowAndLeavesThePanes)
{
    ShowWindow();
    const int32_t length = window->steFrettledContents()->GetTextLength();
    // This changes the selection only. The window still stands as it was until the notification on
    // the next line makes it look at the current story again.
    Stories()->SelectNothing();
    Notify(QStringLiteral("Selected Nothing"));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->steFrettledContents()->GetTextLength(), length);
}

// One window size with the layout expected from it. With the original shown, paneWidth is (width -
// 35) / 2 rounded down, the 35 being two margins of 10 and a gap of 15, and frettledLeft is 10 +
// paneWidth + 15. With it hidden, the frettled pane takes width - 20 and starts at 10.
struct LayoutCase
{
    const char* name;
    QSize content;
    bool originalShown;
    int paneWidth;
    int frettledLeft;
};

class FrettlingWindowLayoutOnScreen : public FrettlingWindowFixture,
                                      public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P(FrettlingWindowLayoutOnScreen, PanesFollowTheWindowSizeAndTheOriginalsVisibility)
{
    // The requested sizes have to be really applied, so this runs only where an X server is
    // present.
    SKIP_WITHOUT_X_SERVER();
    const LayoutCase& c = GetParam();
    // Set before the window is shown, so that the first update already lays the panes out for this
    // choice.
    FieldPreferences::Set(QStringLiteral("QM1.2.2_ShowOriginalText"), c.originalShown);
    ShowWindow();
    ResizeContent(c.content.width(), c.content.height());
    // A fatal check, since each expectation below is computed from the requested size and would
    // only mislead if the window had ended up with another one.
    ASSERT_EQ(window->ContentSize(), c.content);
    // 120 is the 92 above the panes plus the 28 below them: a content height of 450 gives 330, and
    // 600 gives 480.
    const int height = c.content.height() - 120;
    EXPECT_EQ(window->steOriginalContents()->isHidden(), !c.originalShown);
    EXPECT_EQ(window->cnvOriginalContentsTitle()->isHidden(), !c.originalShown);
    EXPECT_EQ(window->steFrettledContents()->geometry(), QRect(c.frettledLeft, 92, c.paneWidth, height));
    EXPECT_EQ(window->cnvFrettledContentsTitle()->geometry(), QRect(c.frettledLeft, 65, c.paneWidth, 25));
    if (c.originalShown) {
        EXPECT_EQ(window->steOriginalContents()->geometry(), QRect(10, 92, c.paneWidth, height));
        EXPECT_EQ(window->cnvOriginalContentsTitle()->geometry(), QRect(10, 65, c.paneWidth, 25));
    }
    // The title pictures follow the bars' new width.
    EXPECT_EQ(window->frettledTitlePicture().width(), c.paneWidth);
    // Each field drives its own scroll bars, at its own edges.
    EXPECT_EQ(window->scbFrettledContents()->parentWidget(), window->steFrettledContents());
    EXPECT_EQ(window->scbOriginalContentsX()->parentWidget(), window->steOriginalContents());
    // The busy row keeps its distance from the bottom.
    EXPECT_EQ(window->labStatus()->geometry().bottom(), c.content.height() - 8);
}

// OddSpare has one pixel that cannot be shared: (816 - 35) / 2 is 390.5, and both panes get 390,
// just as at 815. Taller rounds in the same way, from 432.5 to 432, which puts the frettled pane
// at 10 + 432 + 15 = 457. The names become parts of the test names, so they must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(Sizes, FrettlingWindowLayoutOnScreen,
                         ::testing::Values(LayoutCase{"Design", {815, 450}, true, 390, 415},
                                           LayoutCase{"Minimum", {635, 450}, true, 300, 325},
                                           LayoutCase{"OddSpare", {816, 450}, true, 390, 415},
                                           LayoutCase{"Taller", {900, 600}, true, 432, 457},
                                           LayoutCase{"OriginalHidden", {815, 450}, false, 795, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrettlingWindowFixture, TheOriginalPaneHiddenAndShownAgainIsLaidOutAndRefilled)
{
    ShowWindow();
    // Setting the preference tells nobody; the window reads it when the next notification arrives.
    FieldPreferences::Set(QStringLiteral("QM1.2.2_ShowOriginalText"), false);
    Notify(QStringLiteral("Toggle Original"));
    EXPECT_TRUE(window->steOriginalContents()->isHidden());
    EXPECT_EQ(window->steFrettledContents()->geometry(), QRect(10, 92, 795, 330));
    // The hidden pane is emptied, not just covered. That is why showing it again must fill it,
    // which the second half of the test checks.
    EXPECT_EQ(window->steOriginalContents()->GetTextLength(), 0);

    FieldPreferences::Set(QStringLiteral("QM1.2.2_ShowOriginalText"), true);
    Notify(QStringLiteral("Toggle Original"));
    EXPECT_FALSE(window->steOriginalContents()->isHidden());
    EXPECT_EQ(window->steFrettledContents()->geometry(), QRect(415, 92, 390, 330));
    // Rebuilt though kChangedOriginalText was not set.
    EXPECT_GT(window->steOriginalContents()->GetTextLength(), 0);
}

TEST_F(FrettlingWindowFixture, AnUnchangedSizeRedrawsNothingAndAHiddenWindowLaysNothingOut)
{
    ShowWindow();
    // Copies of a QImage share their data and their cache key until one is changed, and a newly
    // drawn image gets a new key. Comparing keys therefore notices a redraw even when the pixels
    // come out the same.
    const QImage before = window->frettledTitlePicture();
    window->ResizeEditFields();
    // The same picture object: nothing was redrawn.
    EXPECT_EQ(window->frettledTitlePicture().cacheKey(), before.cacheKey());

    // Laid out for a width of 635, the frettled pane would stand at 325 with a width of 300. The
    // old geometry below shows that neither the resize nor the direct call moved it while the
    // window was hidden.
    window->hide();
    ResizeContent(635, 450);
    window->ResizeEditFields();
    EXPECT_EQ(window->steFrettledContents()->geometry(), QRect(415, 92, 390, 330));
}

} // namespace

namespace {

// Runs each test once per language; the parameter is true for German and false for English. The
// window SetUp found was made before the language was chosen, so each test has to remake it before
// looking at any text.
class FrettlingWindowLanguageOnScreen : public FrettlingWindowFixture,
                                        public ::testing::WithParamInterface<bool>
{
protected:
    // The window again, made in the language of the test.
    void RemakeWindow()
    {
        // The language has to be switched before the window is constructed, and the old window
        // unregistered before the new one takes its id. After that ShowWindow and Notify work on
        // the new window through the assignment, and the window member points to it too.
        UseLanguage(GetParam());
        VizuModule_WindowManager::UnregisterWindow(assignment.get(), QMFrettlingWindow::kWindowID);
        window = QMFrettlingWindow::New(15, 300, assignment);
        VizuModule_WindowManager::RegisterWindow(assignment.get(), QMFrettlingWindow::kWindowID, window);
    }
    // The window remade, shown and active, its frettled field focused; nil when it is not.
    QMEditField* ShowWithFocusedField()
    {
        // Failure is reported by a null result because the fatal gtest assertions can only be used
        // in functions that return void. Callers assert on the pointer instead.
        RemakeWindow();
        ShowWindow();
        if (!window->isVisible()) return nullptr;
        window->activateWindow();
        // Qt gives a widget the keyboard focus only while its window is active, so setFocus has to
        // wait for this. Otherwise the keys and captions tested later would find no focused field.
        if (!QTest::qWaitForWindowActive(window)) return nullptr;
        QMEditField* field = window->steFrettledContents();
        field->setFocus();
        return field;
    }
    QString ShotName(const char* name) const
    {
        // The language goes into the name so that the two runs do not overwrite each other's
        // pictures: "styled" becomes frettling_window_styled_de or frettling_window_styled_en.
        return QStringLiteral("frettling_window_") + QLatin1String(name) +
               (GetParam() ? QStringLiteral("_de") : QStringLiteral("_en"));
    }
};

TEST_P(FrettlingWindowLanguageOnScreen, AStyledStoryAndOneWithTagsAndInvisiblesFitTheirTexts)
{
    SKIP_WITHOUT_X_SERVER();
    RemakeWindow();
    ShowWindow();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(qmtest::TextFitProblems(*window), QStringList());
    windowtest::SaveWindowScreenshot(*window, ShotName("styled"));

    FieldPreferences::Set(QStringLiteral("QM1.2.2_ShowStyleRunTags"), true);
    FieldPreferences::Set(QStringLiteral("QM1.2.2_ShowInvisibles"), true);
    // The two preferences do not mark anything as changed. Setting the appearance code here tells
    // the window that the text has to be shown anew when the notification comes.
    assignment->SetChanged(QMAssignment::kChangedAppearance, true);
    Notify(QStringLiteral("Toggle Invisibles"));
    EXPECT_TRUE(window->steFrettledContents()->ShowInvisibles);
    EXPECT_TRUE(window->bbnToggleInvisibles()->Value());
    windowtest::SaveWindowScreenshot(*window, ShotName("tags_invisibles"));
}

// German's longer words leave the style's number no room on the caption's
// last line; a third line would fall below the label.
TEST_P(FrettlingWindowLanguageOnScreen, TheStyleCaptionsKeepTheirNumbersOnTwoLines)
{
    SKIP_WITHOUT_X_SERVER();
    QMEditField* field = ShowWithFocusedField();
    ASSERT_TRUE(field);
    // Both captions need something to show: the copy gives the paste label its style, and the
    // selection gives the copy label one.
    field->HandleEvent_CopyStyle();
    field->selectAll();
    windowtest::FlushEvents();
    // Called directly so that the captions are up to date for the checks right below, with no
    // waiting for the field to get to it.
    field->DelayedSelectionChanged();
    for (const QLabel* label : {window->labCopyStyle(), window->labPasteStyle()}) {
        EXPECT_TRUE(label->isEnabled()) << label->objectName().toStdString();
        EXPECT_TRUE(label->text().contains(QStringLiteral(" #"))) << label->text().toStdString();
    }
    EXPECT_EQ(qmtest::TextFitProblems(*window), QStringList());
    QTest::qWait(100); // painted before the shot
    windowtest::SaveWindowScreenshot(*window, ShotName("style_numbers"));
}

// The Edit menu after typing, as the user opens it: Undo and Redo in the
// window's language, the typed step named in English only.
TEST_P(FrettlingWindowLanguageOnScreen, TheEditMenuAfterTypingSpeaksTheWindowsLanguage)
{
    SKIP_WITHOUT_X_SERVER();
    QMEditField* field = ShowWithFocusedField();
    ASSERT_TRUE(field);
    // The characters go straight to the field's key handler, one at a time as in real typing, so
    // that there is a step for Undo to name.
    for (const QChar c : QStringLiteral("so"))
        field->callKeyDown(QString(c));
    QMenu* menu = windowtest::OpenMenuAndShoot(*window, QStringLiteral("EditMenu"), ShotName("edit_menu"));
    ASSERT_TRUE(menu);
    const MenuItemPtr edit = window->MenuBar()->Child(QStringLiteral("EditMenu"));
    // The menu items are the program's own objects. The view maps each to the QAction that Qt
    // draws, and its text is what the user reads, with the & that marks the shortcut letter.
    const QAction* undo = window->MenuBarView()->ActionFor(edit->Child(QStringLiteral("EditUndo")).get());
    const QAction* redo = window->MenuBarView()->ActionFor(edit->Child(QStringLiteral("EditRedo")).get());
    ASSERT_TRUE(undo && redo);
    EXPECT_EQ(undo->text(), GetParam() ? QStringLiteral("&Rückgängig") : QStringLiteral("&Undo Typing"));
    EXPECT_EQ(redo->text(), GetParam() ? QStringLiteral("&Wiederholen") : QStringLiteral("&Redo"));
    // Closes the popup again so that it is not still open when the window is torn down.
    QTest::keyClick(menu, Qt::Key_Escape);
}

using qmtest::LaidLetter;
using qmtest::LaidOutLetters;

// Lines that turn direction in the frettled field, pointed at and typed into
// with the pointer and the keyboard: a click where the letter stands and a
// letter typed there lands beside it (digits at the end of a Hebrew word
// and at the start of an Arabic one), Shift+Right over a digit highlights
// that digit, and a click past the end of a line that ends in Arabic types
// at the click, with Home and Shift+Home reaching the line's start.
TEST_P(FrettlingWindowLanguageOnScreen, MixedLinesTakeClicksTypingAndHighlightsWhereTheirLettersAreDrawn)
{
    SKIP_WITHOUT_X_SERVER();
    QMEditField* field = ShowWithFocusedField();
    ASSERT_TRUE(field);
    // Tolerance in pixels. Caret and clicks are whole pixels while the laid out letters have
    // fractions, so exact equality cannot be expected.
    constexpr double kNear = 2.0;
    // The letters and right count from the line's own left edge, while left and y are in the
    // field's coordinates. A click or a caret check has to add or subtract left to pass from one
    // to the other.
    struct Line
    {
        QString text;
        QFont font;
        std::vector<LaidLetter> letters;
        int left = 0;
        int y = 0;
        double right = 0.0;
    };
    // Asks the field as an input method would, so it gives the caret's place without reaching into
    // the drawing code.
    const auto caret = [field] { return field->inputMethodQuery(Qt::ImCursorRectangle).toRect(); };
    // The line set into the field, where it is drawn: its left where the
    // caret of its first offset stands in front of its first letter.
    const auto show = [&](const char* utf8) {
        Line line;
        line.text = QString::fromUtf8(utf8);
        field->setText(line.text);
        windowtest::FlushEvents();
        field->update(true, true, 0);
        // The letters must be measured in the font the field really uses, so it is read from the
        // first run. If the first item is no style run the cast is null, and an empty family name
        // and size 12 stand in.
        const auto* run = dynamic_cast<FTStyleRun*>(field->getDoc()->getParagraph(0)->getItem(0).get());
        line.font = FTQtTextMeasurer::makeFont(
            FTFont{run ? run->font() : QString(),
                   static_cast<int>(std::lround((run ? run->fontSize() : 12) * field->getDisplayScale())),
                   run && run->bold, run && run->italic});
        line.letters = LaidOutLetters(line.text, line.font);
        for (const LaidLetter& letter : line.letters)
            line.right = std::max(line.right, letter.right);
        field->getDoc()->setInsertionPoint(0, 0, true);
        // The caret at offset 0 stands at left + unitFront, so subtracting unitFront gives the
        // line's left edge. This matters for lines that begin in Hebrew or Arabic, whose first
        // letter is not the leftmost one.
        line.left = caret().x() - static_cast<int>(std::lround(line.letters.front().unitFront));
        line.y = caret().center().y();
        return line;
    };
    // Each click a press of its own, never part of a series.
    int32_t ticks = 0;
    field->setTickClock([&ticks] { return ticks; });
    const auto click = [&](const Line& line, double x) {
        // The field's clock moves only here, by 1000 ticks a click. In real time the clicks follow
        // each other much faster, and some hit the same place.
        ticks += 1000;
        QTest::mouseClick(field, Qt::LeftButton, {},
                          QPoint(line.left + static_cast<int>(std::lround(x)), line.y));
        windowtest::FlushEvents();
    };
    const auto type = [&](const char* text) {
        // The keys are sent to the window, not to the field, so they also show that the focus is
        // where a user's typing would need it.
        windowtest::TypeIntoWindow(window->windowHandle(), QString::fromLatin1(text));
        windowtest::FlushEvents();
    };
    const auto text = [field] { return field->getDoc()->getParagraph(0)->getText(false); };
    // The window as it shows now, the field drawn afresh.
    const auto shoot = [&](const char* name) {
        field->update(true, true, 0);
        field->repaint();
        windowtest::FlushEvents();
        windowtest::SaveWindowScreenshot(*window, ShotName(name));
    };
    // The argument must be an offset at which a letter of the line begins. In "ab", a space and a
    // Hebrew word the word's first letter has offset 3, though it is drawn at the word's right
    // end.
    const auto letterAt = [](const Line& line, int32_t first) {
        return *std::find_if(line.letters.begin(), line.letters.end(),
                             [first](const LaidLetter& letter) { return letter.first == first; });
    };
    // Lays out the text as it is after typing and looks up the letter at the given offset. Its
    // left edge should be at x because, in the lines used here, nothing drawn to its left is moved
    // by the insertion.
    const auto typedDrawnAt = [&](const Line& line, int32_t at, double x) {
        const std::vector<LaidLetter> now = LaidOutLetters(text(), line.font);
        const LaidLetter typed = *std::find_if(now.begin(), now.end(),
                                               [at](const LaidLetter& letter) { return letter.first == at; });
        EXPECT_NEAR(typed.left, x, kNear)
            << line.text.toStdString() << ": the letter typed is drawn at the click";
    };

    // Just right of the Hebrew word, which ends the stretch "2024" begins:
    // the caret stands there, and Q follows "2024".
    Line line = show("ab \u05e9\u05dc\u05d5\u05dd 2024 cd");
    // The digits are stored after the Hebrew word but drawn to its left, so the right edge of the
    // word's first letter, offset 3, is the right edge of the whole stretch. The stretch ends at
    // offset 12 in the text, behind "2024", and that is where Q has to go.
    const double hebrewRight = letterAt(line, 3).right;
    click(line, hebrewRight + 1);
    EXPECT_NEAR(caret().x() - line.left, hebrewRight, kNear) << "the caret at the click";
    type("Q");
    EXPECT_EQ(text(), QString::fromUtf8("ab \u05e9\u05dc\u05d5\u05dd 2024Q cd"));
    typedDrawnAt(line, 12, hebrewRight);
    shoot("mixed_after_digits");

    // Two pixels into the "é" drawn right of the Arabic words: Q before it.
    line = show("\u0646\u0635 \u0639\u0631\u0628\u064a 12\u00e9t\u00e9 ferry");
    // The "é" has offset 10, behind two Arabic words, two spaces and "12". The digits are drawn
    // left of the Arabic, so a caret placed beside the nearest drawn letter instead of before
    // offset 10 would put Q in the wrong place.
    const double e = letterAt(line, 10).left;
    click(line, e + 2);
    type("Q");
    EXPECT_EQ(text(), QString::fromUtf8("\u0646\u0635 \u0639\u0631\u0628\u064a 12Q\u00e9t\u00e9 ferry"));
    typedDrawnAt(line, 10, e);
    shoot("mixed_before_letter");

    // Shift+Right from before the "3" drawn between the Hebrew word and the
    // German one: that digit, and its highlight, is the selection.
    line = show("\u05d9\u05e8\u05d5\u05e9\u05dc\u05d9\u05dd ( 3.5 \u00fcber ) ok");
    const LaidLetter three = letterAt(line, 10);
    click(line, three.left + 1);
    QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
    windowtest::FlushEvents();
    FTInsertionOffsetPtr from;
    FTInsertionOffsetPtr to;
    field->getDoc()->getSelectionRange(from, to);
    ASSERT_TRUE(field->getDoc()->isSelected(false));
    EXPECT_EQ(field->getDoc()->getText(from.get(), to.get()), QStringLiteral("3"));
    field->update(true, true, 0);
    const QImage shot = field->grab().toImage();
    // The grab holds the field's pixels at the screen's scaling.
    const auto at = [&shot, row = caret().top()](int x) {
        // Turns field coordinates into image pixels: at a ratio of 2, x = 100 is read from column
        // 200.
        const double ratio = shot.devicePixelRatio();
        return shot.pixel(static_cast<int>(x * ratio), static_cast<int>(row * ratio));
    };
    const QRgb lit = at(line.left + static_cast<int>((three.left + three.right) / 2));
    for (int x = line.left; x < line.left + line.right; ++x) {
        // One pixel on either side of each edge is not judged, since the edges are fractions. For
        // a digit from 40 to 48 the columns 42 to 46 must be lit, those up to 38 and from 50 on
        // must not, and the ones between are left open.
        const bool inside = x > line.left + three.left + 1 && x < line.left + three.right - 1;
        const bool outside = x < line.left + three.left - 1 || x > line.left + three.right + 1;
        if ((inside && at(x) != lit) || (outside && at(x) == lit)) {
            // Stops at the first wrong column, as one shifted edge would otherwise report many
            // pixels.
            ADD_FAILURE() << "the highlight of \"3\" does not cover it alone, " << x - line.left
                          << " px into the line";
            break;
        }
    }
    shoot("mixed_highlight");

    // Past the end of a line that ends in Arabic: Z goes behind the word, at
    // the click; Home and Shift+Home from there reach the line's start.
    line = show("ab \u0645\u0631\u062d\u0628\u0627");
    // The line ends at offset 8, yet the last Arabic letter is drawn at the left of its word. The
    // click lies 20 pixels beyond the right edge, and the caret has to stay on that side and not
    // jump to the last letter.
    click(line, line.right + 20);
    EXPECT_NEAR(caret().x() - line.left, line.right, kNear) << "the caret at the line's right end";
    type("Z");
    EXPECT_EQ(text(), QString::fromUtf8("ab \u0645\u0631\u062d\u0628\u0627Z"));
    typedDrawnAt(line, 8, line.right);
    shoot("mixed_past_the_end");
    // The line is set again because Z is now part of the text, and the whole selection is compared
    // with the untouched line below.
    line = show("ab \u0645\u0631\u062d\u0628\u0627");
    click(line, line.right + 20);
    QTest::keyClick(field, Qt::Key_Home);
    windowtest::FlushEvents();
    EXPECT_EQ(field->getDoc()->getInsertionOffset()->offset, 0) << "Home";
    EXPECT_NEAR(caret().x(), line.left, kNear) << "Home";
    // Home has moved the caret to the start, so it is put back at the end first. Shift+Home then
    // has the whole line to select.
    click(line, line.right + 20);
    QTest::keyClick(field, Qt::Key_Home, Qt::ShiftModifier);
    windowtest::FlushEvents();
    field->getDoc()->getSelectionRange(from, to);
    EXPECT_TRUE(field->getDoc()->isSelected(false)) << "Shift+Home";
    EXPECT_EQ(field->getDoc()->getText(from.get(), to.get()), line.text) << "Shift+Home";
    shoot("mixed_shift_home");
}

INSTANTIATE_TEST_SUITE_P(Languages, FrettlingWindowLanguageOnScreen, ::testing::Bool(),
                         [](const auto& info) { return info.param ? std::string("de") : std::string("en"); });

} // namespace

namespace {

// Adds what the command tests share. They send keys and button signals directly to the widgets, so
// unlike the on-screen tests they do not skip without an X server.
class FrettlingWindowCommands : public FrettlingWindowFixture
{
protected:
    // Another story with text made current after the present one, so that
    // Go Back leads to the first; both shown.
    QMStoryPtr SelectSecondStory()
    {
        const QMStoryPtr first = Stories()->GetCurrentStory();
        for (const VizuDataObjPtr& value : Stories()->GetDataValues()) {
            const auto story = std::dynamic_pointer_cast<QMStory>(value);
            // Passes over values that are no story, the story already current, stories without
            // frettled text and invalid ones. The tests type into the result and compare lengths,
            // so it has to hold text.
            if (!story || story == first || story->IsFrettledEmpty() || !story->IsValid()) continue;
            Stories()->SelectStoryByID(Variant(story->cp_ID()));
            // The selection is checked and not taken for granted; if it did not take, the next
            // candidate is tried. The notification then makes the window show the new story before
            // the caller goes on.
            if (Stories()->GetCurrentStory() == story) {
                Notify(QStringLiteral("Selected Story"));
                return story;
            }
        }
        // A non-fatal failure, since this function returns a value. The null result lets the
        // caller's own assertion end the test.
        ADD_FAILURE() << "the sample has no second story with text";
        return nullptr;
    }
    QMEditField* Frettled() const { return window->steFrettledContents(); }
};

TEST_F(FrettlingWindowCommands, APauseInTypingMarksTheStoryEditedAndTheRatioTurnsYellow)
{
    ShowWindow();
    const QMStoryPtr story = Stories()->GetCurrentStory();
    const int32_t original = story->GetOriginalLength();
    Frettled()->setFocus();
    QTest::keyClick(Frettled(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(Frettled(), Qt::Key_X);
    EXPECT_FALSE(Stories()->IsCurrentStoryDirty());
    // The field hands its text on once the typing has rested.
    EXPECT_TRUE(windowtest::WaitFor([&] { return Stories()->IsCurrentStoryDirty(); }, 30000));
    EXPECT_TRUE(assignment->IsDirty());
    EXPECT_TRUE(session->messages.contains(QStringLiteral("Changed current story")));
    Notify(QStringLiteral("Changed current story"));
    // Counts on the sample's first story having a frettled text as long as its original. With 100
    // characters, one typed letter gives "101/100".
    EXPECT_EQ(window->ratioText(), QStringLiteral("Character Ratio: %1/%2").arg(original + 1).arg(original));
    EXPECT_EQ(window->ratioTextColor(), 0xFFEE00u);

    // Emptied: nothing against the original, in white.
    Frettled()->_EditSelectAll_Action();
    QTest::keyClick(Frettled(), Qt::Key_Delete);
    // The story is already marked as edited from the first part, so that mark cannot be waited
    // for. The test waits a little longer than the field's own delay instead.
    QTest::qWait(QMEditField::kTextDelay + 100);
    Notify(QStringLiteral("Changed current story"));
    EXPECT_EQ(window->ratioText(), QStringLiteral("Character Ratio: 0/%1").arg(original));
    EXPECT_EQ(window->ratioTextColor(), 0xFFFFFFu);
}

TEST_F(FrettlingWindowCommands, AStorySwitchRightAfterAKeystrokeKeepsItWithTheStoryItWasTypedInto)
{
    ShowWindow();
    const QMStoryPtr first = Stories()->GetCurrentStory();
    const QMStoryPtr second = SelectSecondStory();
    ASSERT_TRUE(second);
    ASSERT_TRUE(Stories()->CanGoBack());
    const int32_t length = Frettled()->GetTextLength();
    Frettled()->setFocus();
    QTest::keyClick(Frettled(), Qt::Key_X);
    // Sent right after the letter, before the field's delay is over, so the switch itself has to
    // store the text. If it did not, the letter would be lost or end up in the first story.
    QTest::keyClick(Frettled(), Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(Stories()->GetCurrentStory(), first);
    EXPECT_EQ(second->GetFrettledLength(), length + 1);
    EXPECT_TRUE(second->IsFrettled());
    Notify(QStringLiteral("Go Back"));
    // Waits past the delay of the keystroke above. Anything still pending from it would strike now
    // and mark the first story as edited, which the next checks rule out.
    QTest::qWait(QMEditField::kTextDelay + 100);
    EXPECT_FALSE(Stories()->IsCurrentStoryDirty());
    EXPECT_FALSE(first->IsFrettled());
    // The story left holds the field's document no longer.
    EXPECT_NE(second->cp_Document(), Frettled()->getDoc());
    EXPECT_EQ(first->cp_Document(), Frettled()->getDoc());
}

TEST_F(FrettlingWindowCommands, NavigationNeedsControlWithAltAndABackHistory)
{
    ShowWindow();
    const QMStoryPtr second = SelectSecondStory();
    ASSERT_TRUE(second);
    // Alt alone and Control alone leave the key to the field.
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::AltModifier), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        QTest::keyClick(window->steOriginalContents(), Qt::Key_Left, modifiers);
        EXPECT_EQ(Stories()->GetCurrentStory(), second);
    }
    // From the read-only pane as well.
    QTest::keyClick(window->steOriginalContents(), Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_NE(Stories()->GetCurrentStory(), second);
    // The window must be told of the step back before the next key, so that it shows the first
    // story when Go Forward is asked for.
    Notify(QStringLiteral("Go Back"));
    QTest::keyClick(Frettled(), Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(Stories()->GetCurrentStory(), second);
}

struct ToggleCase
{
    const char* name;
    // A pointer to the window's getter, not to a button, because the table is built before any
    // window exists. The test calls it on its own window.
    VizuButton* (QMFrettlingWindow::*button)() const;
    const char* key;
    const char* message;
};

class FrettlingWindowToggles : public FrettlingWindowCommands,
                               public ::testing::WithParamInterface<ToggleCase>
{
};

TEST_P(FrettlingWindowToggles, EachToggleNegatesItsPreferenceAndNotifies)
{
    const ToggleCase& c = GetParam();
    ShowWindow();
    const QString key = QString::fromLatin1(c.key);
    const bool before = FieldPreferences::Get(key);
    // The first round negates the preference and the second brings it back, so both directions are
    // covered whatever the default is.
    for (const bool expected : {!before, before}) {
        session->messages.clear();
        // Emits the button's signal itself, so the command runs without a mouse or a visible
        // button.
        emit(window->*c.button)()->Action();
        EXPECT_EQ(FieldPreferences::Get(key), expected);
        EXPECT_EQ(session->messages, QStringList{QString::fromLatin1(c.message)});
        // Must stand before Notify, which clears all codes. The button's value in turn changes
        // only after it.
        EXPECT_TRUE(assignment->HasChangedFor(0));
        Notify(QString::fromLatin1(c.message));
        EXPECT_EQ((window->*c.button)()->Value(), expected);
    }
}

// Each message has to match exactly and be the only one sent. The wrap key has a different prefix
// from the other four and must be written as it is stored.
INSTANTIATE_TEST_SUITE_P(Toggles, FrettlingWindowToggles,
                         ::testing::Values(ToggleCase{"Original",
                                                      &QMFrettlingWindow::bbnToggleOriginalContents,
                                                      "QM1.2.2_ShowOriginalText", "Toggle Original Text"},
                                           ToggleCase{"Tags", &QMFrettlingWindow::bbnToggleTags,
                                                      "QM1.2.2_ShowStyleRunTags", "Toggle Style Tags"},
                                           ToggleCase{"Invisibles", &QMFrettlingWindow::bbnToggleInvisibles,
                                                      "QM1.2.2_ShowInvisibles", "Toggle Invisibles"},
                                           ToggleCase{"Wrap", &QMFrettlingWindow::bbnToggleWrap,
                                                      "QM1.9.0_WrapText", "Toggle Text Wrapping"},
                                           ToggleCase{"Style", &QMFrettlingWindow::bbnToggleStyle,
                                                      "QM1.2.2_ShowStyleDetails", "Toggle Style"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrettlingWindowCommands, ToggleStyleStoresUnstoredTypingFirst)
{
    ShowWindow();
    const QMStoryPtr story = Stories()->GetCurrentStory();
    const int32_t length = Frettled()->GetTextLength();
    // No pause follows the letter, so the story does not have it yet when the button acts. The
    // update then fills the pane from the story, and without storing first the letter would
    // vanish.
    QTest::keyClick(Frettled(), Qt::Key_X);
    emit window->bbnToggleStyle()->Action();
    EXPECT_EQ(story->GetFrettledLength(), length + 1);
    Notify(QStringLiteral("Toggle Style"));
    EXPECT_EQ(Frettled()->GetTextLength(), length + 1);
}

TEST_F(FrettlingWindowCommands, LockGreysTheBarAndMakesThePaneReadOnly)
{
    ShowWindow();
    emit window->bbnToggleLockStory()->Action();
    Notify(QStringLiteral("Set current story locked status to: True"));
    EXPECT_TRUE(Stories()->IsCurrentStoryLocked());
    EXPECT_TRUE(Frettled()->isLocked());
    EXPECT_TRUE(window->bbnToggleLockStory()->Value());
    EXPECT_EQ(window->frettledTitlePicture().pixelColor(2, 2), QColor::fromRgb(0xA0A0A0));

    // A click on the enabled label acts as its button.
    QTest::mouseClick(window->labToggleLockStory(), Qt::LeftButton);
    Notify(QStringLiteral("Set current story locked status to: False"));
    EXPECT_FALSE(Stories()->IsCurrentStoryLocked());
    EXPECT_FALSE(Frettled()->isLocked());
    EXPECT_EQ(window->frettledTitlePicture().pixelColor(2, 2), QColor::fromRgb(0x4A8B49));
}

TEST_F(FrettlingWindowCommands, ADisabledLabelDoesNothing)
{
    ShowWindow();
    // Only one story has been visited, so there is nothing to go back to and the label is
    // disabled. This is the premise of the test and therefore a fatal check.
    ASSERT_FALSE(window->labGoBack()->isEnabled());
    const QMStoryPtr story = Stories()->GetCurrentStory();
    QTest::mouseClick(window->labGoBack(), Qt::LeftButton);
    EXPECT_EQ(Stories()->GetCurrentStory(), story);
}

} // namespace

namespace {

TEST_F(FrettlingWindowCommands, ClosingStoresTheStoryOffersTheNoteOnceAndHidesTheWindow)
{
    ShowWindow();
    const QMStoryPtr story = Stories()->GetCurrentStory();
    const int32_t length = Frettled()->GetTextLength();
    QTest::keyClick(Frettled(), Qt::Key_X);
    // Drops questions recorded earlier, so that the list below holds only what closing asks.
    asked.clear();
    window->close();
    EXPECT_EQ(story->GetFrettledLength(), length + 1);
    EXPECT_EQ(AskedKeys(), QStringList{QStringLiteral("ApplyStoryChangesForFirstTime")});
    // Recorded as hidden; the session's notification hides it.
    EXPECT_FALSE(VizuModule_WindowManager::IsWindowShowing(assignment.get(), QMFrettlingWindow::kWindowID));
    Notify(QStringLiteral("Set Frettling window to be hidden."));
    EXPECT_FALSE(window->isVisible());

    ShowWindow();
    window->close();
    // The list was not cleared in between, so a size of 1 means that the second closing added no
    // question.
    EXPECT_EQ(AskedKeys().size(), 1);
}

TEST_F(FrettlingWindowCommands, AClosingWithoutEditsOffersNoNote)
{
    ShowWindow();
    asked.clear();
    window->close();
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(VizuModule_WindowManager::IsWindowShowing(assignment.get(), QMFrettlingWindow::kWindowID));
}

} // namespace

namespace {

// The assignment's folder gone (a volume away, say), then the window activated.
class FrettlingWindowActivation : public FrettlingWindowCommands
{
protected:
    // The event is made by hand and does not depend on a window manager. Queued work is run before
    // the folder gets its name back, so that the window meets the missing folder; restoring the
    // name afterwards leaves the folder in place for the tear-down.
    void Activate()
    {
        ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral("_away")));
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(window, &activate);
        QApplication::processEvents();
        QDir().rename(folder + QStringLiteral("_away"), folder);
    }
};

TEST_F(FrettlingWindowActivation, UnsavedEditsAreKept)
{
    ShowWindow();
    QTest::keyClick(Frettled(), Qt::Key_X);
    // The edit has to have reached the assignment first. A letter still waiting in the field would
    // leave the assignment without unsaved work, which is the other test's case.
    ASSERT_TRUE(windowtest::WaitFor([&] { return assignment->IsDirty(); }, 30000));
    answer = editfieldtest::DialogAnswer{editfieldtest::e_DialogResult::Cancel, false, true};
    asked.clear();
    {
        // The capture lives only in this block, so it holds the messages of the activation and
        // ends before the state is checked.
        VizuModule_Log::TestCapture log;
        Activate();
        EXPECT_TRUE(log.Messages()
                        .join(QLatin1Char('\n'))
                        .contains(QStringLiteral("Assignment is suddenly invalid")));
    }
    EXPECT_TRUE(assignment->IsOpen());
    EXPECT_TRUE(assignment->IsDirty());
}

// The counterpart of the test above: nothing would be lost here, so the assignment is closed at
// once, and the empty list at the end shows that the user was not asked.
TEST_F(FrettlingWindowActivation, WithoutUnsavedWorkTheAssignmentIsClosed)
{
    ShowWindow();
    asked.clear();
    {
        VizuModule_Log::TestCapture log;
        Activate();
        EXPECT_FALSE(assignment->IsOpen()) << log.Messages().join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_TRUE(asked.empty());
}

} // namespace
