// Drawing the control: the display picture's background, the host's
// PostDisplayDraw, the lock's veil and padlock, and what painting adds on the
// screen (border and corner).

#include "ControlTestSupport.h"
#include "library/ui/VizuResourcePictures.h"
#include "textkit/graphics/FTGraphics.h"

#include <QCoreApplication>

namespace {

using namespace controltest;
using kittest::RgbAt;

// A red unlike the white, silver and greys checked below, so a pixel that still has it was not
// drawn over.
constexpr uint32_t kScribble = 0xFF0000;

class FormattedTextWidgetDrawingTest : public ControlFixture
{
protected:
    // A mark on the display where the document draws nothing.
    static void Scribble(TestControl& control, int x, int y)
    {
        // The mark goes straight onto the display's graphics, past the control's own drawing, so
        // it stays until some draw covers that spot.
        FTGraphics* g = control.getDisplay();
        g->SetForeColor(kScribble);
        g->FillRect(x, y, 2, 2);
    }
    static uint32_t At(const TestControl& control, int x, int y)
    {
        return RgbAt(control.getDisplayPicture(), x, y);
    }
};

TEST_F(FormattedTextWidgetDrawingTest, PageViewRefillsTheGroundOnlyAfterAMove)
{
    auto control = Open(700, 300);
    control->setText(Lines(200));
    // A page of 8.5 inches at 72 pixels an inch is 612 wide, so 650 lies on the ground beside it.
    const int x = 650; // right of the page (612 wide)
    ASSERT_EQ(At(*control, x, 50), control->BackgroundColor);

    Scribble(*control, x, 50);
    control->draw();
    EXPECT_EQ(At(*control, x, 50), kScribble) << "an unmoved display keeps its ground";

    // Asks for the ground again without any move, the other way to have it refilled.
    control->invalidateBackground();
    control->draw();
    EXPECT_EQ(At(*control, x, 50), control->BackgroundColor);

    Scribble(*control, x, 50);
    // The scroll draws by itself: no draw() stands between it and the check. That draw also uses
    // up the moved state, which is why the next mark survives a plain draw().
    control->vScrollTo(1);
    EXPECT_EQ(At(*control, x, 50), control->BackgroundColor) << "a scroll of one pixel is a move";
    EXPECT_FALSE(control->displayMoved()) << "for one draw only";
    Scribble(*control, x, 50);
    control->draw();
    EXPECT_EQ(At(*control, x, 50), kScribble);
}

TEST_F(FormattedTextWidgetDrawingTest, TheOtherViewsDrawOnWhiteEveryTime)
{
    const std::function<void(TestControl&)> views[] = {
        [](TestControl& c) { c.setNormalViewMode(); },
        [](TestControl& c) { c.setEditViewMode(0.06); },
        [](TestControl& c) { c.setSingleViewMode(0.5); },
    };
    // A fresh control for each view, so that no mode or mark carries over from the one before.
    for (const auto& view : views) {
        auto control = Open(700, 300);
        view(*control);
        Scribble(*control, 600, 250);
        control->draw();
        EXPECT_EQ(At(*control, 600, 250), 0xFFFFFFu) << control->Mode;
    }
}

TEST_F(FormattedTextWidgetDrawingTest, HeldBackUpdatesDrawNothingAndRaiseNothing)
{
    auto control = Open(300, 200);
    int drawn = 0;
    control->hostEvents().PostDisplayDraw = [&](FTGraphics&) { ++drawn; };
    // One draw while updates are allowed shows that the handler is reached; without it, a count
    // that stays put below would prove nothing.
    control->update(false, true, 0);
    ASSERT_EQ(drawn, 1);

    control->setInhibitUpdates(true);
    // The range is widened first so that 30 lies within it.
    control->getVerticalScrollbar()->setMaximum(100);
    control->getVerticalScrollbar()->setValue(30); // moves, but nothing is drawn
    Scribble(*control, 10, 10);
    // Each way to ask for a draw is tried in turn while updates are held back; the count must stay
    // at 1 and the mark must stay whole.
    control->draw();
    control->update(true, true, 0);
    control->updateFull();
    control->updateDraw();
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(At(*control, 10, 10), kScribble);
    // The count goes from 1 to 2 over the release and the draw together, so the requests held back
    // are dropped and not made up for one by one.
    control->setInhibitUpdates(false);
    control->draw();
    EXPECT_EQ(drawn, 2);
    EXPECT_NE(At(*control, 10, 10), kScribble) << "the move from before is seen at the next draw";
}

TEST_F(FormattedTextWidgetDrawingTest, ALockedControlLiesUnderAVeilWithAPadlock)
{
    auto control = Open(400, 300);
    control->setEditViewMode(0.06);
    control->setLocked(true);
    EXPECT_TRUE(control->ReadOnly);
    const QImage& display = control->getDisplayPicture();

    // 80 per cent of F7F7F7 over white: F8F8F8, give or take the rounding.
    const auto isVeil = [](uint32_t rgb) {
        // The lowest byte repeated in all three channels gives back the colour only if it is a
        // pure grey. The veil works out as 0.8 * 247 + 0.2 * 255 = 248.6, hence F8 or F9, with F7
        // allowed for rounding.
        const int grey = rgb & 0xFF;
        return rgb == (grey * 0x010101u) && grey >= 0xF7 && grey <= 0xF9;
    };
    EXPECT_TRUE(isVeil(RgbAt(display, 5, 5))) << std::hex << RgbAt(display, 5, 5);
    EXPECT_TRUE(isVeil(RgbAt(display, display.width() - 5, display.height() - 5)));
    // The padlock: silver at 60 per cent over the veil, in the middle, a third
    // of its picture in an overlay 232 high fitted to the display's height.
    QRect padlock;
    int darkest = 0xFF;
    for (int y = 0; y < display.height(); ++y)
        for (int x = 0; x < display.width(); ++x) {
            const int grey = static_cast<int>(RgbAt(display, x, y) & 0xFF);
            darkest = std::min(darkest, grey);
            // E0 (224) lies between the veil at about 248 and a fully covered padlock pixel at
            // about 214, so the united rectangle bounds the padlock and leaves out its faintest
            // edges.
            if (grey < 0xE0) padlock |= QRect(x, y, 1, 1);
        }
    ASSERT_FALSE(padlock.isEmpty());
    EXPECT_NEAR(padlock.center().x(), display.width() / 2, 3);
    EXPECT_NEAR(padlock.center().y(), display.height() / 2, 3);
    const QImage& source = VizuResourcePictures::img_locked();
    QRect drawn;
    int sourceDarkest = 0xFF; // over white, as the mask is drawn
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const QRgb pixel = source.pixel(x, y);
            // Pixels at most half opaque are left out, so soft edges do not enlarge the bounds.
            if (qAlpha(pixel) > 128) drawn |= QRect(x, y, 1, 1);
            sourceDarkest =
                std::min(sourceDarkest, (qRed(pixel) * qAlpha(pixel) + 0xFF * (0xFF - qAlpha(pixel))) / 0xFF);
        }
    // For example, a padlock 120 high in its picture is 40 high in the overlay, and 50 on a
    // display 290 high, as 290 / 232 = 1.25.
    EXPECT_NEAR(padlock.height(), drawn.height() / 3.0 * display.height() / 232.0, 3);
    // The mask's grey makes the padlock that opaque, and the lock 60 per cent of that.
    const double opacity = (1.0 - sourceDarkest / 255.0) * 0.6;
    // With a fully black source the opacity is 0.6, giving 192 * 0.6 + 248 * 0.4 = 214.4.
    EXPECT_NEAR(darkest, 0xC0 * opacity + 0xF8 * (1.0 - opacity), 3);

    control->setLocked(false);
    EXPECT_FALSE(control->ReadOnly);
    for (int y = 0; y < display.height(); y += 7)
        for (int x = 0; x < display.width(); x += 7)
            ASSERT_EQ(RgbAt(control->getDisplayPicture(), x, y), 0xFFFFFFu) << x << "," << y;
}

TEST_F(FormattedTextWidgetDrawingTest, TheLockPictureLeavesRoomAroundAPadlockAThirdOfItsSize)
{
    QImage padlock(300, 240, QImage::Format_ARGB32);
    padlock.fill(Qt::black);
    // A third of 300 by 240 is 100 by 80; 100 more across and 200 more down make 200 by 280.
    // Centred, the padlock starts at column 50, so column 49 is still clear and (100, 140) is its
    // middle.
    const PicturePtr overlay = FormattedTextWidget::buildLockedOverlay(padlock);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(QSize(overlay->Width(), overlay->Height()), QSize(200, 280));
    const QImage composed = overlay->Composed();
    const auto alpha = [&](int x, int y) { return qAlpha(composed.pixel(x, y)); };
    EXPECT_EQ(alpha(10, 10), 0) << "the room around it is transparent";
    EXPECT_EQ(alpha(49, 150), 0);
    // 60 per cent of 255 is 153.
    EXPECT_NEAR(alpha(100, 140), 153, 2) << "the padlock 60 per cent opaque";
    // This format keeps colours unmultiplied by alpha, so silver reads as C0 and not as 0.6 of it.
    EXPECT_EQ(RgbAt(composed.convertToFormat(QImage::Format_ARGB32), 100, 140), 0xC0C0C0u) << "silver";
    // An empty picture gives no overlay at all, so a caller has to expect null.
    EXPECT_EQ(FormattedTextWidget::buildLockedOverlay(QImage()), nullptr);
}

TEST_F(FormattedTextWidgetDrawingTest, TheCornerIsFilledOnlyWithBothBarsShown)
{
    const struct
    {
        Bars bars;
        bool hideHorizontal;
        bool corner;
    } cases[] = {
        {{true, true}, false, true},
        {{true, true}, true, false},
        {{false, true}, false, false},
        {{true, false}, false, false},
    };
    for (const auto& c : cases) {
        auto control = Open(300, 200, c.bars);
        if (c.hideHorizontal) control->showHorizontalScrollbar(false);
        // Black to start with, so that the white of a filled corner shows.
        QImage screen(300, 200, QImage::Format_RGB32);
        screen.fill(Qt::black);
        {
            // The inner block ends the graphics before the image is read.
            FTGraphics g(screen);
            control->drawCorner(g);
        }
        // Right of the horizontal bar (ends at 286), below the vertical one (ends at 186).
        EXPECT_EQ(RgbAt(screen, 292, 192) == 0xFFFFFF, c.corner) << c.bars.horizontal << c.bars.vertical;
        // The last pixel inside both bars must stay black in every case: the fill may not reach
        // into the display.
        EXPECT_EQ(RgbAt(screen, 285, 185), 0u);
    }
}

TEST_F(FormattedTextWidgetDrawingTest, PaintCopiesTheDisplayInsideTheBorder)
{
    for (const bool border : {true, false}) {
        auto control = Make(300, 200, Bars{false, false});
        control->DrawControlBorder = border;
        int painted = 0;
        control->hostEvents().Paint = [&](FTGraphics&) { ++painted; };
        control->show();
        QCoreApplication::processEvents();
        // Showing the control may have painted it already; only the paint that grab() causes is to
        // be counted.
        painted = 0;
        // The mark covers (0, 0) to (1, 1). A border hides its first pixel, while (1, 1) shows
        // with or without one.
        Scribble(*control, 0, 0);
        const QImage screen = control->grab().toImage();
        EXPECT_EQ(painted, 1);
        EXPECT_EQ(RgbAt(screen, 1, 1), kScribble) << "the display at (1, 1)";
        // Comparing the match with the flag checks both cases at once: the edge has the border's
        // colour exactly when the border is on.
        EXPECT_EQ(RgbAt(screen, 0, 0) == control->BorderColor, border);
        EXPECT_EQ(RgbAt(screen, 299, 100) == control->BorderColor, border);
    }
}

TEST_F(FormattedTextWidgetDrawingTest, EditViewBreaksTheTextAtTheControlsWidthOtherViewsOnlyRedraw)
{
    auto edit = Open(400, 300);
    // Qt holds back resize events for hidden widgets, so the control must be shown before it is
    // resized.
    edit->show();
    edit->setEditViewMode(0.0);
    // One word without spaces, so further lines can come only from breaking inside it at the
    // control's width.
    edit->setText(QString(100, QLatin1Char('x')));
    const auto lines = [](const TestControl& control) { return control.getDoc()->getLineCount(); };
    const int wide = lines(*edit);
    edit->QWidget::resize(200, 300);
    // The page takes the display's width in inches: 180 pixels, say, would be 2.5.
    EXPECT_EQ(edit->getDoc()->getPageWidth(), edit->getDisplayWidth() / 72.0);
    EXPECT_GT(lines(*edit), wide);

    auto page = Open(400, 300);
    page->show();
    int drawn = 0;
    // Set after show(), so that the count holds only what the resize draws.
    page->hostEvents().PostDisplayDraw = [&](FTGraphics&) { ++drawn; };
    page->QWidget::resize(200, 300);
    EXPECT_EQ(page->getDoc()->getPageWidth(), 8.5);
    EXPECT_EQ(drawn, 1);
}

} // namespace
