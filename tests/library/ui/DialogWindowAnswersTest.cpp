// The message, input and details windows answer alike: each way of closing
// gives its answer, with the box's value at its last change, and both can
// still be read once the window has closed. The input and details windows
// widen a long caption's button as each other does.

#include "library/ui/VizuDialog_Details.h"
#include "library/ui/VizuDialog_Input.h"
#include "library/ui/VizuDialog_Message.h"
#include "MessageDialogTestSupport.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

namespace {

using namespace qmtest;

// Holds no state; it exists so that each test below is built and run once for each window type in
// the list.
template <class Window> class DialogWindowAnswers : public ::testing::Test
{
};

using Windows = ::testing::Types<VizuDialog_Message, VizuDialog_Input, VizuDialog_Details>;
// Has to stand before the first TYPED_TEST of the suite, which relies on the type list registered
// here.
TYPED_TEST_SUITE(DialogWindowAnswers, Windows);

TYPED_TEST(DialogWindowAnswers, EachWayOfClosingAnswers)
{
    using Window = TypeParam;
    struct Case
    {
        const char* name;
        // Closes the window the way a user or the window system would, never by setting the answer
        // directly.
        std::function<void(Window&)> close;
        e_DialogResult answer;
    };
    const Case cases[] = {
        {"OK", [](Window& w) { QTest::mouseClick(w.bbnOK(), Qt::LeftButton); }, e_DialogResult::OK},
        {"Cancel", [](Window& w) { QTest::mouseClick(w.bbnCancel(), Qt::LeftButton); },
         e_DialogResult::Cancel},
        {"Alternate", [](Window& w) { QTest::mouseClick(w.bbnAlternate(), Qt::LeftButton); },
         e_DialogResult::Alternate},
        {"Escape", [](Window& w) { QTest::keyClick(&w, Qt::Key_Escape); }, e_DialogResult::Cancel},
        {"closed by the window system", [](Window& w) { w.close(); }, e_DialogResult::Cancel},
    };
    // Five ways of closing, each with and without the tick, make ten rounds for each window type.
    for (const Case& c : cases)
        for (const bool tick : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (tick ? ", box ticked" : ""));
            // A new window each round, so no answer or tick is carried over from the round before.
            Window window;
            window.ShowCheckBox(true);
            // All three buttons are shown whatever the window's defaults are, because the clicks
            // need a visible target.
            for (QPushButton* button : {window.bbnOK(), window.bbnCancel(), window.bbnAlternate()})
                button->setVisible(true);
            window.SetDimensions(600, 0);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            // Aims at the left end of the box: Qt toggles a check box only for clicks on its
            // indicator or text, and the centre of a wide control can miss both.
            if (tick) QTest::mouseClick(window.cbxNeverShowAgain(), Qt::LeftButton, {}, QPoint(8, 10));
            c.close(window);
            EXPECT_FALSE(window.isVisible());
            // Read after closing: the window object lives on the stack until the end of the round.
            EXPECT_EQ(window.GetButton(), c.answer);
            EXPECT_EQ(window.NeverShow(), tick);
        }
}

TYPED_TEST(DialogWindowAnswers, BoxValueIsItsLastChange)
{
    TypeParam window;
    window.ShowCheckBox(true);
    // Ticked and unticked again without showing the window: the value must follow the last change,
    // not stay true once it was set.
    window.cbxNeverShowAgain()->setChecked(true);
    window.cbxNeverShowAgain()->setChecked(false);
    EXPECT_FALSE(window.NeverShow());
    window.cbxNeverShowAgain()->setChecked(true);
    EXPECT_TRUE(window.NeverShow());
}

// The message window widens its buttons otherwise (VizuDialogMessageTest).
template <class Window> class SiblingWindowCaptions : public ::testing::Test
{
};

using Siblings = ::testing::Types<VizuDialog_Input, VizuDialog_Details>;
TYPED_TEST_SUITE(SiblingWindowCaptions, Siblings);

TYPED_TEST(SiblingWindowCaptions, LongCaptionWidensOKTowardTheLeftAndTheOthersTowardTheRight)
{
    TypeParam window;
    window.SetDimensions(900, 0);
    // Taken after SetDimensions, so that only the caption can move the button from here on.
    const QRect before = window.bbnCancel()->geometry();
    window.SetButtonCaption(window.bbnCancel(), QStringLiteral("Cancel"));
    EXPECT_EQ(window.bbnCancel()->geometry(), before) << "a short caption leaves the button";
    const QString wide = QStringLiteral("A caption much wider than one hundred pixels");
    for (QPushButton* button : {window.bbnOK(), window.bbnCancel(), window.bbnAlternate()}) {
        const QRect was = button->geometry();
        window.SetButtonCaption(button, wide);
        const QRect now = button->geometry();
        EXPECT_GE(now.width(), button->sizeHint().width());
        const bool ok = button == window.bbnOK();
        // OK keeps its right edge and grows leftward, the others keep their left edge. An OK
        // button spanning 700 to 799 that becomes 260 wide would span 540 to 799.
        EXPECT_EQ(ok ? now.right() : now.left(), ok ? was.right() : was.left());
    }
}

} // namespace
