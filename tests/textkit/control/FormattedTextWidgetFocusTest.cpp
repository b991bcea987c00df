// The keyboard focus (timers, caret, the Edit entries' automatic enabling)
// and the contextual menu, filled by a picture under the click or the host.

#include "../pictures/PictureTestSupport.h"
#include "ControlTestSupport.h"
#include "textkit/control/FTInsertionPointTimer.h"
#include "textkit/control/FTUpdateTimer.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/lines/FTPage.h"
#include "textkit/pictures/FTPicture.h"

namespace {

using namespace controltest;

// A picture that may fill the contextual menu and carry out its entries.
class MenuPicture : public FTPicture
{
public:
    // The two flags fix the picture's answers in advance: builds for the request to fill the menu,
    // handles for the choice of an entry.
    MenuPicture(FormattedText* control, bool builds, bool handles)
        : FTPicture(control, kittest::Filled(20, 20, Qt::blue), true, false), builds(builds), handles(handles)
    {
    }
    bool builds;
    bool handles;
    int actions = 0;

protected:
    // False tells the control that the picture added nothing, and the host is then asked to build
    // the menu.
    bool Event_ConstructContextualMenu(const MenuItemPtr& menu, int32_t, int32_t) override
    {
        if (builds) menu->Append(MenuItem::New(QStringLiteral("PictureEntry")));
        return builds;
    }
    bool Event_ContextualMenuAction(const MenuItemPtr&) override
    {
        // Counted before the answer, so a choice the picture turns down shows as a request too.
        ++actions;
        return handles;
    }
};

// The control starts with three paragraphs, numbered 0 to 2, so a test can click in one while the
// caret or the selection is in another. Caret and Selection turn positions into strings, which are
// compared before and after an action instead of offset objects that might change in between.
class FormattedTextWidgetFocusTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        control = Open(400, 300);
        control->setText(QStringLiteral("first paragraph of text\nsecond paragraph\nthird"));
    }
    QString Caret() const { return control->getDoc()->getInsertionOffset()->dump(); }
    QString Selection() const
    {
        FTInsertionOffsetPtr start;
        FTInsertionOffsetPtr end;
        control->getDoc()->getSelectionRange(start, end);
        // Both ends are joined into one string, so a change at either end shows. "none" keeps a
        // missing selection apart from an empty position.
        return control->getDoc()->isSelected(false) ? start->dump() + end->dump() : QStringLiteral("none");
    }
    // A display point inside the paragraph's first line.
    QPoint InParagraph(int32_t paragraph) const
    {
        int32_t x = 0;
        int32_t y = 0;
        // Paragraph 2 gives y = 55 on page 0. The sum assumes one line of about 25 units for each
        // paragraph, so longer texts or larger fonts in SetUp would make the points miss.
        control->convertPageToDisplayCoordinates(0, 10, paragraph * 25 + 5, x, y);
        return {x, y};
    }

    std::unique_ptr<TestControl> control;
};

// A menu bar whose Edit entries enable themselves in a mix.
MenuItemPtr EditBar()
{
    const MenuItemPtr bar = MenuItem::New(QString());
    const MenuItemPtr edit = MenuItem::New(QStringLiteral("EditMenu"));
    bar->Append(edit);
    int i = 0;
    for (const char* name : {"EditUndo", "EditRedo", "EditCut", "EditCopy", "EditPaste"}) {
        const MenuItemPtr entry = MenuItem::New(QLatin1String(name));
        // Entries 0, 2 and 4 are set to true and 1 and 3 to false, which AutoEnables reads as
        // "10101". A mix is needed to tell restoring from switching everything on.
        entry->SetAutoEnable(i++ % 2 == 0);
        edit->Append(entry);
    }
    return bar; // no Clear entry: the control skips what the bar lacks
}

// Gives one digit for each entry in menu order, "1" where the entry enables itself.
QString AutoEnables(const MenuItemPtr& bar)
{
    QString flags;
    const MenuItemPtr edit = bar->Child(QStringLiteral("EditMenu"));
    for (int32_t i = 0; i < edit->Count(); ++i)
        flags += edit->Item(i)->AutoEnable() ? QLatin1Char('1') : QLatin1Char('0');
    return flags;
}

TEST_F(FormattedTextWidgetFocusTest, TheFocusTakesOverTheEditEntriesAndGivesThemBackAsTheyWere)
{
    const MenuItemPtr bar = EditBar();
    control->setMenuBar(bar);
    ASSERT_EQ(AutoEnables(bar), QStringLiteral("10101"));
    control->callGotFocus();
    EXPECT_EQ(AutoEnables(bar), QStringLiteral("00000"));
    control->callLostFocus();
    EXPECT_EQ(AutoEnables(bar), QStringLiteral("10101"));
    // Twice over, from the state as it is then.
    bar->Child(QStringLiteral("EditMenu"))->Item(1)->SetAutoEnable(true);
    // Entry 1 was switched on while the control had no focus, so "11101" can only come back if the
    // flags are saved anew at each gain of focus and not just at the first.
    control->callGotFocus();
    control->callLostFocus();
    EXPECT_EQ(AutoEnables(bar), QStringLiteral("11101"));
}

TEST_F(FormattedTextWidgetFocusTest, TheFocusRunsTheTimersAndShowsTheCaretBeforeTheHostHears)
{
    // Both flags start as the opposite of what is expected, so a handler that is never called
    // fails the test.
    bool caretAtGotFocus = false;
    bool caretAtLostFocus = true;
    // Asks the document at the moment of the call, so inside a host handler it shows what the host
    // would see there.
    const auto caretShown = [&] { return control->getDoc()->getInsertionPoint()->getCaretState(); };
    control->hostEvents().GotFocus = [&] { caretAtGotFocus = caretShown(); };
    control->hostEvents().LostFocus = [&] { caretAtLostFocus = caretShown(); };

    control->callGotFocus();
    EXPECT_TRUE(control->getFocusState());
    EXPECT_TRUE(control->getInsertionPointTimer()->isRunning());
    EXPECT_TRUE(control->getUpdateTimer()->isRunning());
    EXPECT_TRUE(caretAtGotFocus);

    control->callLostFocus();
    EXPECT_FALSE(control->getFocusState());
    EXPECT_FALSE(control->getInsertionPointTimer()->isRunning());
    EXPECT_FALSE(control->getUpdateTimer()->isRunning());
    EXPECT_FALSE(caretAtLostFocus);
    EXPECT_FALSE(caretShown());
}

TEST_F(FormattedTextWidgetFocusTest, AContextualRequestNeverMovesTheCaretOrTheSelection)
{
    QPoint asked;
    control->hostEvents().ConstructContextualMenu = [&](const MenuItemPtr& base, int32_t x, int32_t y) {
        asked = {x, y};
        base->Append(MenuItem::New(QStringLiteral("HostEntry")));
        return true;
    };
    // The click is in paragraph 2, away from the caret at (0, 4) and from the selection that ends
    // at (1, 3). A handler that moved the caret to the click would therefore be noticed.
    const QPoint point = InParagraph(2);
    for (const bool selected : {false, true}) {
        if (selected)
            control->getDoc()->selectSegment(0, 2, 1, 3);
        else
            control->getDoc()->setInsertionPoint(0, 4, true);
        const QString caret = Caret();
        const QString selection = Selection();
        // A new base menu for each round, so the count of 1 below is the host's entry of this
        // round alone.
        const MenuItemPtr base = MenuItem::New(QString());
        EXPECT_TRUE(control->callConstructContexualMenu(base, point.x(), point.y()));
        EXPECT_EQ(asked, point);
        EXPECT_EQ(base->Count(), 1);
        EXPECT_EQ(Caret(), caret) << selected;
        EXPECT_EQ(Selection(), selection) << selected;
        // The position remembered for the later choice is the caret's and not that of the click.
        EXPECT_EQ(control->m_gesture.contextualInsertionOffset->dump(), caret);
    }

    control->hostEvents().ConstructContextualMenu = {};
    EXPECT_FALSE(control->callConstructContexualMenu(MenuItem::New(QString()), point.x(), point.y()))
        << "no host, no picture: no menu";
}

TEST_F(FormattedTextWidgetFocusTest, TheHostCarriesOutAChoiceWithTheCaretWhereItStoodAtTheClick)
{
    control->hostEvents().ConstructContextualMenu = [](const MenuItemPtr&, int32_t, int32_t) { return true; };
    QString caretSeen;
    QString chosen;
    control->hostEvents().ContextualMenuAction = [&](const MenuItemPtr& item) {
        caretSeen = Caret();
        chosen = item->Name();
        return true;
    };
    // Three different places are in play: the caret at (1, 3), the click in paragraph 0, and the
    // caret at (2, 1) after the menu opened. Only the first may be what the host finds when it
    // carries out the choice.
    control->getDoc()->setInsertionPoint(1, 3, true);
    const QString atClick = Caret();
    const QPoint point = InParagraph(0);
    control->callConstructContexualMenu(MenuItem::New(QString()), point.x(), point.y());
    control->getDoc()->setInsertionPoint(2, 1, true); // moved while the menu was open
    EXPECT_TRUE(control->callContextualMenuAction(MenuItem::New(QStringLiteral("HostEntry"))));
    EXPECT_EQ(caretSeen, atClick);
    EXPECT_EQ(chosen, QStringLiteral("HostEntry"));
}

TEST_F(FormattedTextWidgetFocusTest, APictureUnderTheClickBuildsTheMenuAndIsAskedFirst)
{
    // The host builds only if the picture does not, and acts only if the picture turns the choice
    // down. The two are independent: in the third case the host built the menu, yet the picture
    // under the click is still asked before the host.
    const struct
    {
        bool builds;
        bool handles;
        bool hostAskedToBuild;
        bool hostAskedToAct;
    } cases[] = {
        {true, true, false, false},
        {true, false, false, true},
        {false, false, true, true},
    };
    for (const auto& c : cases) {
        control->AllowPictures = true;
        control->setText(QStringLiteral("a picture: "));
        const auto picture = std::make_shared<MenuPicture>(control.get(), c.builds, c.handles);
        // "a picture: " has 11 characters, so the picture goes in at the end of the paragraph.
        control->getDoc()->setInsertionPoint(0, 11, true);
        control->getDoc()->insertObject(picture);
        // The inserted picture needs a place in the layout before its coordinates can be looked
        // up.
        control->updateFull();
        FTPagePtr page;
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(control->findPictureCoordinates(picture, page, x, y));
        int32_t displayX = 0;
        int32_t displayY = 0;
        // Ten units right and down from its corner is the middle of the 20 by 20 picture, turned
        // from page into display coordinates for the click.
        control->convertPageToDisplayCoordinates(page->getAbsolutePage(), x + 10, y + 10, displayX, displayY);

        bool hostBuilt = false;
        bool hostActed = false;
        // The handlers refer to the flags of this round, so they are set anew in every round.
        control->hostEvents().ConstructContextualMenu = [&](const MenuItemPtr&, int32_t, int32_t) {
            hostBuilt = true;
            return true;
        };
        control->hostEvents().ContextualMenuAction = [&](const MenuItemPtr&) {
            hostActed = true;
            return true;
        };
        EXPECT_TRUE(control->callConstructContexualMenu(MenuItem::New(QString()), displayX, displayY));
        EXPECT_EQ(control->m_gesture.targetContextualMenuPicture, picture);
        EXPECT_EQ(hostBuilt, c.hostAskedToBuild) << c.builds << c.handles;
        control->callContextualMenuAction(MenuItem::New(QStringLiteral("PictureEntry")));
        // One request in every case, also when the host built the menu or ends up acting.
        EXPECT_EQ(picture->actions, 1);
        EXPECT_EQ(hostActed, c.hostAskedToAct) << c.builds << c.handles;
        // A choice the picture carried out leaves it as the target; one passed on to the host
        // clears it.
        EXPECT_EQ(control->m_gesture.targetContextualMenuPicture == nullptr, c.hostAskedToAct)
            << "the host's choice forgets the picture";
    }
}

// ---- The timers, ticked by hand ----------------------------------------------------------

class TimersTest : public FormattedTextWidgetFocusTest
{
protected:
    bool CaretShown() const { return control->getDoc()->getInsertionPoint()->getCaretState(); }
};

TEST_F(TimersTest, AfterAStartTheCaretStaysForTwoPeriodsThenAlternates)
{
    control->callGotFocus();
    FTInsertionPointTimer& timer = *control->getInsertionPointTimer();
    // The first digit is the caret right after the focus came, before any tick. The first tick
    // shows it once more and then it alternates, so four ticks give "1" followed by "1010".
    QString phases = CaretShown() ? QStringLiteral("1") : QStringLiteral("0");
    for (int tick = 0; tick < 4; ++tick) {
        timer.Event_Action();
        phases += CaretShown() ? QLatin1Char('1') : QLatin1Char('0');
    }
    EXPECT_EQ(phases, QStringLiteral("11010"));
    // Stopping hides the caret whatever phase it was in, so none is left standing in an unfocused
    // control.
    timer.stop();
    EXPECT_FALSE(timer.getState());
    EXPECT_FALSE(CaretShown());
}

TEST_F(TimersTest, TheCaretDoesNotBlinkWhereItMayNot)
{
    const struct
    {
        // Each case sets up one obstacle while the timer is already blinking. The name is printed
        // if the caret moves on in spite of it.
        const char* why;
        std::function<void()> set;
    } cases[] = {
        {"read-only", [&] { control->ReadOnly = true; }},
        {"unfocused", [&] { control->callLostFocus(); }},
        {"a selection", [&] { control->getDoc()->selectSegment(0, 0, 0, 3); }},
        {"a drag selection", [&] { control->m_gesture.inMouseDrag = true; }},
    };
    for (const auto& c : cases) {
        // Clears what the earlier round left: read-only and the drag flag here, a selection
        // through the new insertion point, the lost focus through callGotFocus.
        control->ReadOnly = false;
        control->m_gesture.inMouseDrag = false;
        control->getDoc()->setInsertionPoint(0, 0, true);
        control->callGotFocus();
        control->getInsertionPointTimer()->Event_Action(); // shown, next phase hidden
        c.set();
        // Read after the obstacle is in place, because the obstacle itself may change the caret:
        // losing the focus hides it.
        const bool shown = CaretShown();
        // Lowered by hand, so that if it is up at the end, one of the blink calls below has asked
        // for a redraw.
        control->updateFlag = false;
        // Asks for the opposite of the present state, so a request that got through could not go
        // unnoticed.
        control->blinkCaret(!shown);
        // Two ticks pass through a hidden and a shown phase, so one of them would differ from the
        // present state if blinking went on.
        control->getInsertionPointTimer()->Event_Action();
        control->getInsertionPointTimer()->Event_Action();
        EXPECT_EQ(CaretShown(), shown) << c.why;
        EXPECT_FALSE(control->updateFlag) << c.why << ": no redraw asked for";
        control->callLostFocus();
    }
}

TEST_F(TimersTest, RedrawRequestsBetweenTwoTicksGiveOneRedraw)
{
    int drawn = 0;
    // Called when the display is drawn, so the count is that of real redraws and not of requests.
    control->hostEvents().PostDisplayDraw = [&](FTGraphics&) { ++drawn; };
    FTUpdateTimer& timer = *control->getUpdateTimer();
    // Five requests only mark the display as out of date. The next tick draws once for all of
    // them, and a tick without a new request draws nothing.
    for (int i = 0; i < 5; ++i)
        control->update();
    EXPECT_EQ(drawn, 0);
    timer.Event_Action();
    EXPECT_EQ(drawn, 1);
    timer.Event_Action();
    EXPECT_EQ(drawn, 1) << "nothing asked for since";

    // Starting draws at once without waiting for a tick, which takes the count from 1 to 2.
    timer.start();
    EXPECT_EQ(drawn, 2);
    timer.stop();
    EXPECT_EQ(drawn, 3) << "stopping draws once, so the last edits show";
}

TEST_F(TimersTest, HeldBackUpdatesKeepAPendingScrollToTheCaret)
{
    control->setText(Lines(100));
    // Paragraph 90 of 100 lies far below the 300 high display, so showing the caret takes a
    // scroll.
    control->getDoc()->setInsertionPoint(90, 0, true);
    control->setScrollToCaretFlag();
    control->setInhibitUpdates(true);
    // This tick falls while updates are held back. If it used up the flag, the scroll would be
    // lost once updates are allowed again.
    control->getUpdateTimer()->Event_Action();
    EXPECT_TRUE(control->getScrollToCaretFlag());
    EXPECT_EQ(control->getYDisplayPosition(), 0);
    control->setInhibitUpdates(false);
    control->getUpdateTimer()->Event_Action();
    EXPECT_FALSE(control->getScrollToCaretFlag());
    // The display position becomes negative as the text moves up, so less than 0 means scrolled
    // down.
    EXPECT_LT(control->getYDisplayPosition(), 0) << "scrolled to the caret";
}

} // namespace
