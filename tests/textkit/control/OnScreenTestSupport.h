#pragma once

// Shared by the tests of the text control in a real window on a display
// server: the window with its control and the host's bars, and the screen
// grabbed once the update timer has drawn. Offscreen a suite skips itself.

#include "common/GuiTestHelpers.h"
#include "textkit/control/FormattedTextWidget.h"
#include "textkit/control/FTScrollbar.h"

#include <gtest/gtest.h>
#include <memory>
#include <QStyle>
#include <QTest>
#include <QWidget>

namespace controltest {

// A sentence of story text in each of the program's languages.
inline const QString kFerryEnglish = QStringLiteral(
    "The ferry left the harbour at a quarter past eight, and the gulls followed it out past the breakwater "
    "while the passengers watched the town grow small behind them.");
inline const QString kFerryGerman = QStringLiteral(
    "Die Fähre verließ den Hafen um Viertel nach acht; die Möwen folgten ihr bis hinter die Mole, während "
    "die Fahrgäste zusahen, wie die Stadt hinter ihnen kleiner wurde.");

template <typename Param> class OnScreenFixture : public ::testing::TestWithParam<Param>
{
protected:
    void SetUp() override { SKIP_WITHOUT_X_SERVER(); }
    void TearDown() override
    {
        window.reset();
        windowtest::FlushEvents();
    }

    // A window of the size near the screen's corner with the control 10
    // pixels in from its edges; the host's vertical bar, and the horizontal
    // one when asked, as thick as the style draws them. Not yet shown.
    void OpenWindow(const QString& title, QSize size, bool horizontalBar = false)
    {
        window = std::make_unique<QWidget>();
        window->setWindowTitle(title);
        window->resize(size);
        window->move(40, 40);
        control = new FormattedTextWidget(window.get());
        control->setGeometry(10, 10, size.width() - 20, size.height() - 20);
        const int thickness = control->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        if (horizontalBar)
            control->hostEvents().GetHorizontalScrollbar = [thickness] {
                auto* bar = new FTScrollbar(Qt::Horizontal);
                bar->resize(100, thickness);
                return bar;
            };
        control->hostEvents().GetVerticalScrollbar = [thickness] {
            auto* bar = new FTScrollbar(Qt::Vertical);
            bar->resize(thickness, 100);
            return bar;
        };
    }

    // The window grabbed from the screen after a tick of the update timer.
    void ShotAfterTick(const QString& name) const
    {
        windowtest::FlushEvents();
        QTest::qWait(120);
        const QString path = windowtest::SaveScreenshot(name, window->frameGeometry());
        EXPECT_FALSE(path.isEmpty()) << name.toStdString();
    }

    std::unique_ptr<QWidget> window;
    FormattedTextWidget* control = nullptr;
};

} // namespace controltest
