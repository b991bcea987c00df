// Opening and closing the text control: what the set-up makes and raises, in
// which order, what the host can change, and what is left after the close.

#include "ControlTestSupport.h"
#include "textkit/control/FTHeadlessControl.h"
#include "textkit/control/FTInsertionPointTimer.h"
#include "textkit/control/FTUpdateTimer.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/undo/FTCUndoManager.h"

#include <QSignalSpy>

namespace {

using namespace controltest;

// Make builds a control without opening it, which leaves room to install host handlers and placed
// settings before open() reads them; Open does both steps for tests that need a running control.
// The tests observe the set-up through those handlers and then inspect the document, timers, bars
// and undo manager it left behind.
class FormattedTextWidgetOpeningTest : public ControlFixture
{
};

TEST_F(FormattedTextWidgetOpeningTest, RaisesTheSetUpEventsInOrderAndEndsWithOneEmptyParagraph)
{
    // Not opened yet: handlers installed after open() would miss the events this test is about.
    auto control = Make(300, 200);
    bool initializedAtOpen = false;
    // Records the state while the event is being raised; asking after open() would not show
    // whether the control was ready by then.
    control->hostEvents().Open = [&] { initializedAtOpen = control->isInitialized(); };
    // The caret reports no move before the set-up has made everything.
    control->hostEvents().InsertionPointChanged = [&](const auto&, const auto&) {
        EXPECT_TRUE(control->isInitialized()) << "InsertionPointChanged during the set-up";
    };
    control->open();

    // Keeps just the set-up events, so that other events recorded during the opening do not
    // disturb the comparison of the order.
    QStringList setUp;
    for (const QString& name : control->events)
        if (name == QStringLiteral("NewDocument") || name.startsWith(QStringLiteral("Get")) ||
            name == QStringLiteral("Open"))
            setUp << name;
    EXPECT_EQ(setUp, (QStringList{QStringLiteral("NewDocument"), QStringLiteral("GetHorizontalScrollbar"),
                                  QStringLiteral("GetVerticalScrollbar"), QStringLiteral("Open")}));
    EXPECT_TRUE(initializedAtOpen);
    // An inhibit left over from the set-up would keep the control from redrawing.
    EXPECT_FALSE(control->isUpdateInhibited());

    const FTDocumentPtr document = control->getDoc();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->getParagraphCount(), 1);
    EXPECT_EQ(document->getInsertionOffset()->paragraph, 0);
    EXPECT_EQ(document->getInsertionOffset()->offset, 0);
    // Making the first empty paragraph must not count as a step the user could undo.
    EXPECT_FALSE(control->getUndoManager()->isUndoable());
    EXPECT_FALSE(control->getUndoManager()->isRedoable());
    EXPECT_NE(control->getInsertionPointTimer(), nullptr);
    EXPECT_FALSE(control->getInsertionPointTimer()->isRunning()) << "the focus starts the timers";
    EXPECT_EQ(control->getInsertionPointTimer()->getPeriod(), 333);
    EXPECT_EQ(control->getUpdateTimer()->getPeriod(), 55);
    EXPECT_EQ(control->getHScrollbar()->parentWidget(), control.get());
    EXPECT_EQ(control->getVerticalScrollbar()->getTarget(), control.get());
}

// The first show opens the control by itself. Neither a second show nor an explicit open() may run
// the set-up again, since that would replace the document in use.
TEST_F(FormattedTextWidgetOpeningTest, OpensOnceBeforeTheFirstShow)
{
    auto control = Make(300, 200);
    int opens = 0;
    control->hostEvents().Open = [&] { ++opens; };
    control->show();
    control->hide();
    control->show();
    EXPECT_EQ(opens, 1);
    control->open();
    EXPECT_EQ(opens, 1);
}

TEST_F(FormattedTextWidgetOpeningTest, TheHostsDocumentIsEmptiedAndWithoutHandlersTheControlMakesItsOwn)
{
    auto hosted = Make(300, 200);
    // Filled through a control of its own, then handed to this one.
    FTHeadlessControl filler;
    // The document belongs to the filler control while it gets its text and is then re-parented,
    // so the hosted control first meets it with two paragraphs already inside.
    const FTDocumentPtr given = FTDocument::create(&filler, hosted->BackgroundColor);
    filler.setDoc(given);
    given->setText(QStringLiteral("gone\nagain"));
    given->setParentControl(hosted.get());
    hosted->hostEvents().NewDocument = [&] { return given; };
    // Minus one cannot be a real count, so it would reveal that Open was never raised.
    int paragraphsAtOpen = -1;
    hosted->hostEvents().Open = [&] { paragraphsAtOpen = hosted->getDoc()->getParagraphCount(); };
    hosted->open();
    EXPECT_EQ(hosted->getDoc(), given);
    // The two paragraphs are already down to one when Open is raised, so a host can fill the
    // document in that handler without its text being cleared afterwards.
    EXPECT_EQ(paragraphsAtOpen, 1);
    EXPECT_EQ(given->getText(), QString());

    auto bare = Open(300, 200, Bars{false, false});
    EXPECT_NE(bare->getDoc(), nullptr);
    EXPECT_EQ(bare->getHScrollbar(), nullptr);
    EXPECT_EQ(bare->getVerticalScrollbar(), nullptr);
    // This accessor yields a usable object even without a bar, with a maximum of 0, whereas
    // getVerticalScrollbar() above gives null.
    EXPECT_EQ(bare->getVScrollbar().getMaximum(), 0);
}

TEST_F(FormattedTextWidgetOpeningTest, AnUndoLimitOfZeroKeepsOneStep)
{
    auto control = Make(300, 200);
    // Placed before open(), where the undo manager is made.
    control->UndoLimit = 0;
    control->open();
    // Makes two steps: the first changes the left margin, the second takes the right margin from 1
    // to 0.5. With room for one step the first is dropped, so a single undo brings the right
    // margin back to 1.0 and then nothing is left.
    control->setMargins(0.5, 1, 1, 1);
    control->setMargins(0.5, 0.5, 1, 1);
    FTCUndoManager& undo = *control->getUndoManager();
    // Guards the undo below, so that an empty manager fails here with a clear cause.
    ASSERT_TRUE(undo.isUndoable());
    undo.undo();
    EXPECT_EQ(control->getDoc()->getRightMargin(), 1.0);
    EXPECT_FALSE(undo.isUndoable()) << "only the last step is kept";
}

TEST_F(FormattedTextWidgetOpeningTest, PlacedSettingsChooseTheViewAndPage)
{
    const struct
    {
        int32_t mode;
        double expectedLeftMargin;
        bool horizontalShown;
    } cases[] = {
        {0, 0.25, true},  // page view: the placed margins
        {1, 0.25, true},  // normal view: the same
        {2, 0.06, false}, // edit view: the edit margin on every side, no horizontal bar
        {3, 1.0, true},   // single view: only the page size; the document keeps its own margins
    };
    // A fresh control for each mode, because the placed settings are read once, at the opening.
    for (const auto& c : cases) {
        auto control = Make(300, 200);
        control->Mode = c.mode;
        control->PageWidth = 6.0;
        control->PageHeight = 9.0;
        control->LeftMargin = 0.25;
        control->open();
        const FTDocument& document = *control->getDoc();
        EXPECT_EQ(document.getLeftMargin(), c.expectedLeftMargin) << c.mode;
        EXPECT_EQ(document.getPageHeight(), 9.0) << c.mode;
        EXPECT_EQ(!control->getHScrollbar()->isHidden(), c.horizontalShown) << c.mode;
        EXPECT_FALSE(control->getVerticalScrollbar()->isHidden()) << c.mode;
        // Edit view ignores the placed width of 6.0 and takes the display width at 72 pixels to
        // the inch: a display 288 pixels wide gives a page width of 4.0. The placed height is kept
        // in all four modes.
        if (c.mode == 2)
            EXPECT_EQ(document.getPageWidth(), control->getDisplayWidth() / 72.0)
                << "the text breaks at the width";
        else
            EXPECT_EQ(document.getPageWidth(), 6.0) << c.mode;
    }
}

TEST_F(FormattedTextWidgetOpeningTest, ClosingLetsGoOfEverythingOnceAndRaisesCloseOnlyWithADocument)
{
    auto never = Make(300, 200);
    int neverClosed = 0;
    never->hostEvents().Close = [&] { ++neverClosed; };
    never->closeControl();
    EXPECT_EQ(neverClosed, 0) << "a control that never opened has nothing to close";

    auto control = Open(300, 200);
    int closes = 0;
    bool documentAtClose = false;
    control->hostEvents().Close = [&] {
        ++closes;
        documentAtClose = control->getDoc() != nullptr;
    };
    // Fetched before the close because it is used again afterwards: the close detaches the bar but
    // leaves the object alive.
    FTScrollbar* bar = control->getVerticalScrollbar();
    // The spy has to listen before the close to catch the bar's signal.
    QSignalSpy barClosed(bar, &FTScrollbar::Closed);
    // A click leaves its positions behind for the next one.
    control->setText(QStringLiteral("some text"));
    control->callMouseDown(20, 10);
    control->callMouseUp(20, 10);
    // Without a stored position here, the null checks after the close would pass without proving
    // anything.
    ASSERT_NE(control->m_gesture.lastClickOffset, nullptr);
    // The second call must find nothing left to do, which the counts of one for Close and for the
    // bar's signal confirm.
    control->closeControl();
    control->closeControl();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(documentAtClose) << "Close comes before the document goes";
    EXPECT_EQ(control->getDoc(), nullptr);
    EXPECT_EQ(control->getUndoManager(), nullptr);
    EXPECT_EQ(control->getInsertionPointTimer(), nullptr);
    EXPECT_EQ(control->getUpdateTimer(), nullptr);
    const auto& gesture = control->m_gesture;
    // Positions kept from the last click refer to the document, so holding on to one would outlive
    // what it points into.
    for (const auto& position :
         {gesture.anchorLeft, gesture.anchorOffset, gesture.anchorRight, gesture.lastEndPosition,
          gesture.currentInsertionOffset, gesture.contextualInsertionOffset, gesture.imageResizeOffset,
          gesture.lastClickOffset})
        EXPECT_EQ(position, nullptr);
    EXPECT_EQ(barClosed.count(), 1);
    EXPECT_EQ(bar->getTarget(), nullptr);
    // Nothing reaches the closed control.
    bar->setMaximum(100);
    // Moving a bar normally scrolls its target; with the target gone, the display position must
    // stay at 0.
    bar->setValue(50);
    control->update(true, true, 0);
    control->updateDraw();
    EXPECT_EQ(control->getYDisplayPosition(), 0);
}

// Held past the close, a timer's tick reaches nothing (AddressSanitizer
// builds see any use of what the close let go).
TEST_F(FormattedTextWidgetOpeningTest, ATickAfterTheCloseDoesNothing)
{
    auto control = Open(300, 200);
    control->setText(QStringLiteral("some text"));
    // These shared pointers keep both timer objects alive after the control drops its own, as a
    // tick already under way might.
    const std::shared_ptr<FTInsertionPointTimer> caretTimer = control->getInsertionPointTimer();
    const std::shared_ptr<FTUpdateTimer> updateTimer = control->getUpdateTimer();
    caretTimer->start();
    updateTimer->start();
    // Asks for an update before the close, so that the late ticks come after a pending request
    // rather than an idle control.
    control->update();
    control->closeControl();
    EXPECT_FALSE(caretTimer->isRunning());
    EXPECT_FALSE(updateTimer->isRunning());
    // Covers a late tick as well as late starts and stops, since each of these could reach back to
    // the control.
    const auto tickEverything = [&] {
        caretTimer->Event_Action();
        updateTimer->Event_Action();
        caretTimer->start();
        updateTimer->start();
        updateTimer->stop();
        caretTimer->stop();
    };
    tickEverything();
    EXPECT_FALSE(caretTimer->isRunning()) << "a closed control's timer does not start again";
    // The first round ran with the control closed but still existing; now the object itself is
    // destroyed, and a timer that kept a plain pointer to it would touch freed memory.
    control.reset();
    tickEverything();
}

} // namespace
