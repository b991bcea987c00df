#pragma once

// Acting in a modal dialog window while it is open, the dialog windows'
// controls at their places, and checking a window on screen for text that
// would not fit and controls that overlap.

#include "common/GuiTestHelpers.h"
#include "library/ui/VizuDialogWindow.h"

#include <functional>
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <vector>

namespace qmtest {

// Runs the action on the modal window of the kind once it is open (from
// inside its event loop); a test then calls the dialog as the program would.
template <class Window> void WhenOpen(std::function<void(Window&)> action)
{
    auto* poll = new QTimer();
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, action = std::move(action)] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        action(*window);
    });
    poll->start();
}

// As WhenOpen, once the window is on the screen and has drawn itself.
template <class Window> void WhenOnScreen(std::function<void(Window&)> action)
{
    WhenOpen<Window>([action = std::move(action)](Window& window) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(50);
        action(window);
    });
}

// Each expected control of the dialog window, one that every dialog window
// has or one of the window's own, stands at its rectangle.
inline void ExpectDialogRects(const VizuDialogWindow& window, windowtest::NamedControls own,
                              const std::vector<windowtest::Box>& expected)
{
    own.insert(own.end(), {{"labMessage", window.labMessage()},
                           {"cbxNeverShowAgain", window.cbxNeverShowAgain()},
                           {"bbnAlternate", window.bbnAlternate()},
                           {"bbnCancel", window.bbnCancel()},
                           {"bbnOK", window.bbnOK()},
                           {"cnvLogo", window.cnvLogo()}});
    windowtest::ExpectRects(own, expected);
}

// Every shown control lies inside the window and overlaps no other, every
// shown button is as wide as its caption wants, and every label's text fits
// its height.
inline void ExpectNothingClippedOrOverlapping(const QWidget& window, const std::vector<QWidget*>& controls,
                                              const std::vector<const QLabel*>& labels)
{
    std::vector<QWidget*> shown;
    for (QWidget* control : controls)
        if (!control->isHidden() && control->height() > 0) shown.push_back(control);
    for (QWidget* control : shown) {
        EXPECT_TRUE(window.rect().contains(control->geometry())) << control->metaObject()->className();
        for (QWidget* other : shown)
            if (other != control && control->geometry().intersects(other->geometry())) {
                ADD_FAILURE() << "overlap: " << control->metaObject()->className() << " at "
                              << control->geometry().x() << "," << control->geometry().y() << " and "
                              << other->metaObject()->className() << " at " << other->geometry().x() << ","
                              << other->geometry().y();
            }
        if (const auto* button = qobject_cast<const QPushButton*>(control)) {
            EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
        }
    }
    // An empty label draws nothing: the explanation of an alert that has none.
    for (const QLabel* label : labels)
        if (!label->text().isEmpty()) {
            EXPECT_LE(windowtest::DrawnHeight(label), label->height()) << label->text().toStdString();
        }
}

} // namespace qmtest
