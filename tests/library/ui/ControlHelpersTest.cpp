// The control helpers change a control only when its state differs, and ask
// for a repaint only then.

#include "framework/Exceptions.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"

#include <functional>
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace UI = VizuGUIConstUtil_UI;

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    // The filter is installed on the target alone, so paints of its parent or siblings are not
    // counted. Qt drops an event filter when its object is destroyed, so the counter may go before
    // the widget it watches.
    explicit PaintCounter(QWidget* target) { target->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Returning false passes each event on, so the widget still paints itself while being
        // counted.
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

// One row of the table: make builds the control, change calls the helper under test, and changed
// reads the control back. The two flags are separate because a state can change without a paint
// event, as in the "hidden" row.
struct Case
{
    const char* label;
    std::function<QWidget*(QWidget* parent)> make;
    std::function<void(QWidget*)> change;
    // Whether the control now differs from how it was made.
    std::function<bool(QWidget*)> changed;
    bool changes;
    bool repaints;
};

// Gives null when the widget is not a T, and the rows use the result unchecked. The type named in
// a row's changed must therefore match what its make builds.
template <typename T> T* As(QWidget* widget)
{
    return qobject_cast<T*>(widget);
}

// The toggle rows count on this button starting off: setting false must change nothing, and
// setting true must repaint.
QWidget* Toggle(QWidget* parent)
{
    auto* button = new VizuButton(parent);
    button->cp_Toggle(true);
    return button;
}

// Qt ignores setChecked on a button that is not checkable, so without this flag the row that turns
// it on could not pass.
QWidget* Bevel(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setCheckable(true);
    return button;
}

// The starting text is part of the rows below: "Pages" again must do nothing, while "PAGES" must
// count as a new text.
QWidget* Label(QWidget* parent)
{
    return new QLabel(QStringLiteral("Pages"), parent);
}

TEST(ControlHelpersTest, StatesChangeAndRepaintOnlyWhenTheyDiffer)
{
    const Case cases[] = {
        {"enabled again", [](QWidget* p) { return new QLineEdit(p); },
         [](QWidget* w) { UI::SetControlEnabled(w, true); }, [](QWidget* w) { return !w->isEnabled(); },
         false, false},
        {"disabled", [](QWidget* p) { return new QLineEdit(p); },
         [](QWidget* w) { UI::SetControlEnabled(w, false); }, [](QWidget* w) { return !w->isEnabled(); },
         true, true},
        {"a canvas button disabled", Toggle, [](QWidget* w) { UI::SetControlEnabled(w, false); },
         [](QWidget* w) { return !w->isEnabled(); }, true, true},
        {"shown again", Label, [](QWidget* w) { UI::SetControlVisible(w, true); },
         [](QWidget* w) { return w->isHidden(); }, false, false},
        {"hidden", Label, [](QWidget* w) { UI::SetControlVisible(w, false); },
         [](QWidget* w) { return w->isHidden(); }, true, false},
        {"the same text", Label, [](QWidget* w) { UI::SetControlText(w, QStringLiteral("Pages")); },
         [](QWidget* w) { return As<QLabel>(w)->text() != QStringLiteral("Pages"); }, false, false},
        {"a new text", Label, [](QWidget* w) { UI::SetControlText(w, QStringLiteral("Stories")); },
         [](QWidget* w) { return As<QLabel>(w)->text() == QStringLiteral("Stories"); }, true, true},
        {"a change of letter case", Label, [](QWidget* w) { UI::SetControlText(w, QStringLiteral("PAGES")); },
         [](QWidget* w) { return As<QLabel>(w)->text() == QStringLiteral("PAGES"); }, true, true},
        {"a text field", [](QWidget* p) { return new QLineEdit(QStringLiteral("a"), p); },
         [](QWidget* w) { UI::SetControlText(w, QStringLiteral("b")); },
         [](QWidget* w) { return As<QLineEdit>(w)->text() == QStringLiteral("b"); }, true, true},
        {"a text area", [](QWidget* p) { return new QTextEdit(p); },
         [](QWidget* w) { UI::SetControlText(w, QStringLiteral("notes")); },
         [](QWidget* w) { return As<QTextEdit>(w)->toPlainText() == QStringLiteral("notes"); }, true, true},
        {"a plain text area", [](QWidget* p) { return new QPlainTextEdit(p); },
         [](QWidget* w) { UI::SetControlText(w, QStringLiteral("notes")); },
         [](QWidget* w) { return As<QPlainTextEdit>(w)->toPlainText() == QStringLiteral("notes"); }, true,
         true},
        {"text on a push button", [](QWidget* p) { return new QPushButton(QStringLiteral("OK"), p); },
         [](QWidget* w) { UI::SetControlText(w, QStringLiteral("Cancel")); },
         [](QWidget* w) { return As<QPushButton>(w)->text() != QStringLiteral("OK"); }, false, false},
        {"a toggle's value unchanged", Toggle, [](QWidget* w) { UI::SetButtonValue(w, false); },
         [](QWidget* w) { return As<VizuButton>(w)->Value(); }, false, false},
        {"a toggle turned on", Toggle, [](QWidget* w) { UI::SetButtonValue(w, true); },
         [](QWidget* w) { return As<VizuButton>(w)->Value(); }, true, true},
        {"a bevel button turned on", Bevel, [](QWidget* w) { UI::SetButtonValue(w, true); },
         [](QWidget* w) { return As<QToolButton>(w)->isChecked(); }, true, true},
        {"a value for a push button",
         [](QWidget* p) {
             // Made checkable so that it could take a value. The row then shows that
             // SetButtonValue leaves a push button alone, not that the button was unable to
             // change.
             auto* push = new QPushButton(p);
             push->setCheckable(true);
             return push;
         },
         [](QWidget* w) { UI::SetButtonValue(w, true); },
         [](QWidget* w) { return As<QPushButton>(w)->isChecked(); }, false, false},
    };
    for (const Case& c : cases) {
        QWidget window;
        window.resize(200, 100);
        // The control is made before the window is shown, because Qt shows existing children along
        // with their parent but leaves a child added later hidden.
        QWidget* control = c.make(&window);
        control->setGeometry(10, 10, 100, 30);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Delivers the paints caused by showing the window before the counter exists. Otherwise
        // that first paint would be counted and the rows expecting no repaint would fail.
        QCoreApplication::processEvents();
        PaintCounter paints(control);
        c.change(control);
        // A repaint requested with update() arrives through the event loop, so the count means
        // nothing until the events have been processed.
        QCoreApplication::processEvents();
        EXPECT_EQ(c.changed(control), c.changes) << c.label;
        // Compares whether a paint came, not how many, since Qt may merge several update requests
        // into one paint event.
        EXPECT_EQ(paints.count > 0, c.repaints) << c.label;
    }
}

TEST(ControlHelpersTest, HiddenControlsAreShownByTheirOwnFlag)
{
    // The window stays unshown for the label checks. isVisible() is false for a child of such a
    // window whatever its own flag says, so isHidden() is what tells the two calls apart.
    QWidget window;
    auto* label = Label(&window);
    UI::SetControlVisible(label, false);
    EXPECT_TRUE(label->isHidden());
    UI::SetControlVisible(label, true);
    EXPECT_FALSE(label->isHidden()) << "shown although its window is not";

    UI::SetWindowVisible(&window, true);
    EXPECT_TRUE(window.isVisible());
    UI::SetWindowVisible(&window, false);
    EXPECT_FALSE(window.isVisible());
}

TEST(ControlHelpersTest, DeltasResizeAndMoveHeightAndTopFirst)
{
    const struct
    {
        // Both deltas have the same type, so swapped arguments would still compile. Each row
        // leaves one delta at zero, which makes a swap show up in the wrong side of the rectangle.
        void (*apply)(QWidget*, int32_t, int32_t);
        int32_t vertical, horizontal;
        QRect result;
    } cases[] = {
        {UI::ResizeControl, 0, 20, {10, 20, 120, 40}},
        {UI::ResizeControl, -5, 0, {10, 20, 100, 35}},
        {UI::ShiftControl, 20, 0, {10, 40, 100, 40}},
        {UI::ShiftControl, 0, -3, {7, 20, 100, 40}},
    };
    for (const auto& c : cases) {
        // A fresh control for each row keeps the deltas from adding up. It is not shown, so no
        // window manager can adjust its geometry.
        QWidget control;
        control.setGeometry(10, 20, 100, 40);
        // From (10, 20, 100, 40), resizing by -5 and 0 takes the height to 35, and shifting by 0
        // and -3 takes the left edge to 7.
        c.apply(&control, c.vertical, c.horizontal);
        EXPECT_EQ(control.geometry(), c.result) << c.vertical << ", " << c.horizontal;
    }
}

TEST(ControlHelpersTest, MissingControlsArePassedOverOrRaiseTheNilObjectError)
{
    EXPECT_NO_THROW(UI::ResizeControl(nullptr, 1, 1));
    EXPECT_NO_THROW(UI::ShiftControl(nullptr, 1, 1));
    EXPECT_NO_THROW(UI::SetButtonValue(nullptr, true));
    EXPECT_NO_THROW(UI::SetControlText(nullptr, QStringLiteral("x")));
    // These three raise an error where the four above return quietly, so a caller that may hold no
    // control has to check before calling them.
    EXPECT_THROW(UI::SetControlEnabled(nullptr, true), NilObjectException);
    EXPECT_THROW(UI::SetControlVisible(nullptr, true), NilObjectException);
    EXPECT_THROW(UI::SetWindowVisible(nullptr, true), NilObjectException);
}

} // namespace
