// A book-long story in the text control in a real window on a display server
// (Xvfb, xcb): about 2,000 pages wrapped to the control, the caret sent to
// the end and to the middle, a word typed at each place. The screen shows
// the text at the caret's line, grabbed in English and in German. Offscreen the suite skips itself.

#include "common/GuiTestHelpers.h"
#include "KeyTestSupport.h"
#include "OnScreenTestSupport.h"
#include "textkit/document/FTDocument.h"

#include <cmath>
#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QScreen>

namespace {

using namespace windowtest;

class TextControlLongStoryOnScreen : public controltest::OnScreenFixture<const char*>
{
protected:
    bool German() const { return QLatin1String(GetParam()) == QLatin1String("de_DE"); }

    // The dark pixels the screen shows in the control's rows of the caret's
    // line (the caret itself blinks with the timer and is not counted on).
    int CaretLineInkOnScreen() const
    {
        const QRect caret = control->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QPoint corner = control->mapToGlobal(QPoint(0, 0));
        const QImage screen = QGuiApplication::primaryScreen()
                                  ->grabWindow(0, corner.x(), corner.y(), control->width(), control->height())
                                  .toImage();
        // The grab has the screen's pixels: the caret's rows times the pixel ratio.
        const qreal ratio = screen.devicePixelRatio();
        const int top = static_cast<int>(std::floor(caret.top() * ratio));
        const int bottom = static_cast<int>(std::ceil((caret.bottom() + 1) * ratio)) - 1;
        int ink = 0;
        for (int y = std::max(top, 0); y <= std::min(bottom, screen.height() - 1); ++y)
            for (int x = 0; x < screen.width(); ++x)
                if (qGray(screen.pixel(x, y)) < 128) ++ink;
        return ink;
    }

    void TypeAndCheck(const QString& keys, const QString& shot)
    {
        controltest::Press(*control, keys);
        control->updateDraw();
        control->repaint();
        FlushEvents();
        EXPECT_GT(CaretLineInkOnScreen(), 100) << shot.toStdString();
        const QString path = SaveScreenshot(QStringLiteral("TextControl_LongStory") + shot +
                                                QLatin1Char('_') + QLatin1String(GetParam()),
                                            window->frameGeometry());
        EXPECT_FALSE(path.isEmpty()) << shot.toStdString();
    }
};

TEST_P(TextControlLongStoryOnScreen, TheCaretsLineIsShownAtTheEndAndInTheMiddle)
{
    OpenWindow(QStringLiteral("Long story"), QSize(720, 540));
    control->setDefaultFontSize(12);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    control->setFocus();
    control->setEditViewMode(0.1);
    control->setText(QStringList(36000, German() ? controltest::kFerryGerman : controltest::kFerryEnglish)
                         .join(QLatin1Char('\n')));
    control->update(true, true, 0);

    TypeAndCheck(QStringLiteral("C-End Space E n d e ."), QStringLiteral("End"));
    FTDocument& document = *control->getDoc();
    document.setInsertionPoint(document.getParagraphCount() / 2, 20, true);
    control->setScrollToCaretFlag();
    control->update();
    TypeAndCheck(QStringLiteral("M i t t e Space"), QStringLiteral("Middle"));
}

INSTANTIATE_TEST_SUITE_P(Languages, TextControlLongStoryOnScreen, ::testing::Values("en_US", "de_DE"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, 2);
                         });

} // namespace
