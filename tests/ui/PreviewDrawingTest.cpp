// The preview's canvas: the fit, zoom and pan of the spread picture, the
// title bar, the empty states, the comments box and its hide button, the hit
// test and the bounds of note boxes, the zoom steps and the wheel.

#include "framework/Graphics.h"
#include "library/files/VizuModule_Log.h"
#include "library/geometry/VizuBounds.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuCanvas.h"
#include "model/assignment/QMAssignment.h"
#include "model/notes/QMNote.h"
#include "model/notes/QMNotePreview.h"
#include "model/notes/QMNotes.h"
#include "model/spreads/QMStoryPreview.h"
#include "PreviewWindowTestSupport.h"
#include "tests/common/GuiTestHelpers.h"

#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

using previewtest::PreviewFixture;
using previewtest::PreviewPreferences;

// Fixes the canvas at one known size, so that the tests can name exact pixels. They read these
// from the canvas's preview buffer and not from the screen.
class PreviewCanvasOnScreen : public PreviewFixture
{
protected:
    // The canvas 800 × 620.
    void SetUp() override
    {
        PreviewFixture::SetUp();
        if (HasFatalFailure()) return;
        // The offscreen platform's screen is narrower than the window.
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
        ShowWindow();
        // The content is 20 wider and 100 higher than the canvas it leaves. The check after it
        // stops the test early if a change of layout breaks that, before the pixel positions fail
        // one by one.
        ResizeContent(820, 720);
        ASSERT_EQ(window->cnvPreview()->size(), QSize(800, 620));
    }
    // A plain light grey, unlike the canvas's dark 0x4E background, so that one pixel tells
    // whether the picture or its surroundings were drawn there.
    static QImage Picture(int width, int height)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(QColor(0xD0, 0xD0, 0xD0));
        return picture;
    }
    QColor Pixel(int x, int y) const { return window->cnvPreview()->previewBuffer().pixelColor(x, y); }
    // The first pixel of the colour along the row from x, or -1.
    int RunEnd(int y, int x, const QColor& colour) const
    {
        // Walks right while the colour matches and gives the first x that differs. That is x
        // itself if the start already differs, and the buffer's width if the run reaches the edge.
        while (x < window->cnvPreview()->previewBuffer().width() && Pixel(x, y) == colour)
            ++x;
        return x;
    }
    // A note of the current spread with its box at the drawn pixels given.
    QMNotePtr AddNote(double left, double top, double width, double height)
    {
        const QMNotePtr note = QMNote::New(window->cnvPreview()->spreadIdx(), Spreads());
        assignment->cp_Notes()->AddData(note, true);
        const auto box = note->cp_Preview();
        // The drawn size is set before the move and resize, as these take pixels of the spread at
        // that size. The canvas must have drawn once by then.
        box->SetGraphicsWidth(window->cnvPreview()->drawWidth());
        box->SetGraphicsHeight(window->cnvPreview()->drawHeight());
        box->MoveTo(left, top);
        box->ResizeTo(width, height);
        return note;
    }
};

// One row of the fit table: the picture, zoom steps and pan put in, then the size, offset and pan
// expected after the drawing.
struct FitCase
{
    const char* name;
    QSize picture;
    int zoomIns;
    // The pan asked for, which may lie outside the allowed range; panAfter is what is left of it.
    QPointF pan;
    QSizeF drawn;
    // Where the drawn picture's top left corner falls on the canvas; it is negative once the
    // spread is panned past the edge.
    QPointF offset;
    QPointF panAfter;
    // The canvas the scroll bars leave: a zoomed spread past the canvas gets
    // both, which take their room from it.
    QSize canvas;
};

class PreviewFitOnScreen : public PreviewCanvasOnScreen, public ::testing::WithParamInterface<FitCase>
{
};

TEST_P(PreviewFitOnScreen, TheSpreadFitsUnderTheTitleBarZoomedAndPanned)
{
    const FitCase& c = GetParam();
    for (int i = 0; i < c.zoomIns; ++i)
        emit window->bbnZoomIn()->Action();
    // The steps in come first, since at fit there is nothing to pan. The values are read back
    // after ShowPicture has drawn with them.
    window->cnvPreview()->SetPan(c.pan.x(), c.pan.y());
    window->cnvPreview()->ShowPicture(Picture(c.picture.width(), c.picture.height()));
    EXPECT_EQ(window->cnvPreview()->size(), c.canvas);
    EXPECT_DOUBLE_EQ(window->cnvPreview()->drawWidth(), c.drawn.width());
    EXPECT_DOUBLE_EQ(window->cnvPreview()->drawHeight(), c.drawn.height());
    EXPECT_DOUBLE_EQ(window->cnvPreview()->previewOffsetX(), c.offset.x());
    EXPECT_DOUBLE_EQ(window->cnvPreview()->previewOffsetY(), c.offset.y());
    // Compared loosely because the table rounds: the exact limit downwards is 3.5 / 1.5 = 2.333.
    EXPECT_NEAR(window->cnvPreview()->dragX(), c.panAfter.x(), 0.01);
    EXPECT_NEAR(window->cnvPreview()->dragY(), c.panAfter.y(), 0.01);
    // The picture where it is drawn, the background around it.
    const QRectF drawn(c.offset, c.drawn);
    // The left edge may be off the canvas, as at -393, so it is raised to 0 first. Going 25 down
    // clears the title bar even where the picture starts beneath it: 16.5 + 25 is row 41.
    const QPoint inside(static_cast<int>(std::max(0.0, drawn.left()) + 5),
                        static_cast<int>(drawn.top() + 25));
    EXPECT_EQ(Pixel(inside.x(), inside.y()), QColor(0xD0, 0xD0, 0xD0));
    // Only the tall picture, which starts at 250, leaves background at its side; at 0 or below
    // there is none to test.
    if (drawn.left() > 10) {
        EXPECT_EQ(Pixel(5, 300), QColor(0x4E, 0x4E, 0x4E));
    }
}

// The title bar takes 20 of the height. At zoom 1 the 1000 × 500 picture is scaled by min(800 /
// 1000, 600 / 500) = 0.8 to 800 × 400 and centred at 20 + (600 - 400) / 2 = 120. One step in, the
// canvas is 786 × 606, so the fit is 786 × 393, and times 1.5 it is 1179 × 589.5. The pan is kept
// in unzoomed pixels: across it is limited to (1179 - 786) / 1.5 = 262, down to (589.5 - 586) /
// 1.5, and below 0 it becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Table, PreviewFitOnScreen,
    ::testing::Values(
        FitCase{"WideAtZoom1", {1000, 500}, 0, {0, 0}, {800, 400}, {0, 120}, {0, 0}, {800, 620}},
        FitCase{"WideAtZoom15Panned",
                {1000, 500},
                1,
                {1000, 50},
                {1179, 589.5},
                {-393, 16.5},
                {262, 2.33},
                {786, 606}},
        FitCase{"Tall", {500, 1000}, 0, {0, 0}, {300, 600}, {250, 20}, {0, 0}, {800, 620}},
        FitCase{"NegativePan", {1000, 500}, 1, {-30, -30}, {1179, 589.5}, {0, 20}, {0, 0}, {786, 606}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreviewCanvasOnScreen, TheTitleBarIsBlueForASpreadTealForAMasterAndRedWithoutAPreview)
{
    // Row 5 is inside the bar and row 20 is just past it. QColor::fromRgb ignores the alpha byte
    // and gives an opaque colour, so six hex digits are enough for the comparison.
    EXPECT_EQ(Pixel(5, 5), QColor::fromRgb(0x42619C));
    EXPECT_EQ(Pixel(5, 20), QColor::fromRgb(0x3E3E3E));
    SelectSpread(0);
    EXPECT_TRUE(window->cnvPreview()->isMasterSpread());
    EXPECT_EQ(Pixel(5, 5), QColor::fromRgb(0x2A7A8B));
    // The capture starts before the spread is selected, since the warning is written while that
    // spread is drawn.
    VizuModule_Log::TestCapture log;
    SelectSpread(3);
    EXPECT_EQ(Pixel(5, 5), QColor::fromRgb(0xA2242B));
    EXPECT_TRUE(log.Contains(VizuModule_Log::e_Level::Warning,
                             "QMPreviewWindow.DrawPreview : No preview for current spread."));
    // The body keeps the white of the new picture.
    EXPECT_EQ(Pixel(100, 100), QColor(Qt::white));
}

// Uses the canvas's count of scalings to hold the cost of a redraw: none while nothing has
// changed, and exactly one for a zoom step, although that step also brings the scroll bars and so
// a smaller canvas.
TEST_F(PreviewCanvasOnScreen, OnlyTheVisiblePartIsScaledAndARedrawScalesNothingAgain)
{
    const int64_t before = window->cnvPreview()->scaleCount();
    window->RefreshPreview();
    EXPECT_EQ(window->cnvPreview()->scaleCount(), before);
    emit window->bbnZoomIn()->Action();
    EXPECT_EQ(window->cnvPreview()->scaleCount(), before + 1);
    window->RefreshPreview();
    EXPECT_EQ(window->cnvPreview()->scaleCount(), before + 1);
}

// The two empty states, each in both languages. With noSpread nothing is selected; without it,
// spread 3 is, which has no preview. Each state has its own bar colour and its own warning, and
// these do not change with the language.
struct EmptyCase
{
    const char* name;
    bool german;
    bool noSpread;
    uint32_t bar;
    const char* warning;
};

class PreviewEmptyStatesOnScreen : public PreviewCanvasOnScreen,
                                   public ::testing::WithParamInterface<EmptyCase>
{
};

TEST_P(PreviewEmptyStatesOnScreen, TheTitleBarColourAndTheMessageInBlackAndWhite)
{
    const EmptyCase& c = GetParam();
    // The window is made anew in the case's language, so the showing and resizing done in SetUp
    // have to be repeated for it.
    RemakeWindow(c.german);
    ShowWindow();
    ResizeContent(820, 720);
    VizuModule_Log::TestCapture log;
    if (c.noSpread) {
        // Index -1 leaves no current spread. The preview is then marked as changed, so that the
        // notification draws the empty state.
        Spreads()->SelectCurrentByIdx(-1);
        assignment->SetChanged(QMAssignment::kChangedPreview, true);
        Notify(QStringLiteral("Nothing"));
    } else {
        SelectSpread(3);
    }
    EXPECT_EQ(Pixel(5, 5), QColor::fromRgb(c.bar));
    EXPECT_TRUE(log.Contains(VizuModule_Log::e_Level::Warning, c.warning));
    // The message in black about the middle, in white in the title bar.
    const QImage& buffer = window->cnvPreview()->previewBuffer();
    // Counts pixels and does not compare the text, so the check holds for both languages and any
    // font. The dark ones are sought in the rows around the middle, the light ones in rows 4 to 15
    // of the title bar. The bar colours have a grey value of about 124 and 80, far below 200, so
    // only the lettering counts as light.
    int dark = 0;
    int light = 0;
    for (int x = 200; x < 600; ++x) {
        for (int y = 300; y < 312; ++y)
            if (qGray(buffer.pixel(x, y)) < 100) ++dark;
        for (int y = 4; y < 16; ++y)
            if (qGray(buffer.pixel(x, y)) > 200) ++light;
    }
    EXPECT_GT(dark, 10);
    EXPECT_GT(light, 10);
    SaveScreenshot(window, QStringLiteral("preview_window_%1").arg(QLatin1String(c.name)));
}

INSTANTIATE_TEST_SUITE_P(
    States, PreviewEmptyStatesOnScreen,
    ::testing::Values(EmptyCase{"nothing_selected_en", false, true, 0x747F87,
                                "QMPreviewWindow.DrawPreview : No current spread."},
                      EmptyCase{"nothing_selected_de", true, true, 0x747F87,
                                "QMPreviewWindow.DrawPreview : No current spread."},
                      EmptyCase{"no_preview_en", false, false, 0xA2242B,
                                "QMPreviewWindow.DrawPreview : No preview for current spread."},
                      EmptyCase{"no_preview_de", true, false, 0xA2242B,
                                "QMPreviewWindow.DrawPreview : No preview for current spread."}),
    [](const auto& info) { return std::string(info.param.name); });

// The box is as wide as its comment needs, but no narrower than its caption and no wider than the
// canvas less 10 on each side.
TEST_F(PreviewCanvasOnScreen, TheCommentsBoxKeepsItsWidthBetweenTheCaptionAndTheCanvas)
{
    QImage probe(10, 10, QImage::Format_ARGB32);
    int captionWidth = 0;
    int textHeight = 0;
    {
        // Measures with the same class the canvas draws with, so that the expected sizes follow
        // the font in use and not a fixed number.
        Graphics g(probe);
        captionWidth = static_cast<int>(g.StringWidth(QStringLiteral("Comments:")) + 10);
        textHeight = g.TextHeight();
    }
    const int boxTop = 620 - 5 - (2 * textHeight + 20);
    const QColor fill = QColor::fromRgb(0xF9F29F);
    // Just above the box's lower edge, beneath the text: a letter on this row would end the run of
    // fill colour too early.
    const int row = 620 - 10;
    struct Case
    {
        QString text;
        int width;
    };
    // A two-letter comment leaves the box at the caption's width, and 2000 letters push it to the
    // limit of 800 - 2 × 10 = 780.
    const Case cases[] = {{QStringLiteral("ok"), captionWidth}, {QString(2000, QLatin1Char('w')), 780}};
    for (const Case& c : cases) {
        assignment->SetPref(QStringLiteral("Comments"), Variant(c.text));
        window->RefreshPreview();
        // The outline's pixel at each end, the fill between.
        EXPECT_EQ(RunEnd(row, 11, fill) + 1 - 10, c.width) << c.text.size();
        // The comment is shortened, never written past the box.
        int beyond = 0;
        // Looks to the right of the box, in the rows of the comment's own line, for up to 40
        // pixels or to the canvas's edge. The limit of 40 picks out black letters and leaves out
        // the background, whose grey value is 78.
        for (int x = 10 + c.width + 1; x < std::min(800, 10 + c.width + 40); ++x)
            for (int y = boxTop + textHeight + 8; y < 615; ++y)
                if (qGray(window->cnvPreview()->previewBuffer().pixel(x, y)) < 40) ++beyond;
        EXPECT_EQ(beyond, 0);
    }
    // Hidden by the user, or empty: no box.
    window->cnvPreview()->SetCommentHidden(true);
    window->RefreshPreview();
    EXPECT_NE(Pixel(12, row), fill);
}

TEST_F(PreviewCanvasOnScreen, TheHideButtonShowsOnlyWhileHoveredOrPressed)
{
    assignment->SetPref(QStringLiteral("Comments"), Variant(QStringLiteral("Check the headline")));
    // The bounds come from the drawing and not from the comment: they are null until the next
    // refresh has drawn the box.
    EXPECT_EQ(window->cnvPreview()->commentHideButtonBounds(), nullptr);
    window->RefreshPreview();
    const auto bounds = window->cnvPreview()->commentHideButtonBounds();
    ASSERT_NE(bounds, nullptr);
    // 15 wide and centred on x 10, the left edge of the comments box.
    EXPECT_DOUBLE_EQ(bounds->cp_Left(), 2.5);
    EXPECT_DOUBLE_EQ(bounds->cp_Right(), 17.5);
    const int top = static_cast<int>(bounds->cp_Top());
    // Inside the disc, clear of the cross.
    const QPoint probe(2 + 7, top + 2);
    // An invalid QColor stands for a button that is not drawn. The other two rows expect the
    // lighter grey for hovering and the darker one for pressing.
    const struct
    {
        bool hover;
        bool selected;
        QColor colour;
    } cases[] = {
        {false, false, QColor()}, {true, false, QColor(102, 102, 102)}, {false, true, QColor(34, 34, 34)}};
    for (const auto& c : cases) {
        window->cnvPreview()->SetCommentHideButtonState(c.hover, c.selected);
        window->RefreshPreview();
        // With no colour to expect, it is enough that the pixel does not have the hover grey.
        if (c.colour.isValid())
            EXPECT_EQ(Pixel(probe.x(), probe.y()), c.colour);
        else
            EXPECT_NE(Pixel(probe.x(), probe.y()), QColor(102, 102, 102));
    }
}

// ---- Hit test and box bounds ------------------------------------------------------------------

TEST_F(PreviewCanvasOnScreen, TheTopmostNoteWinsOverStoriesUnlessNotesAreHidden)
{
    // Story A's frame on S1, in drawn pixels: 50/612 of the spread from the left.
    const double x = (50 + 612 / 2.0 - 306 + 100) / 612.0 * window->cnvPreview()->drawWidth();
    // The hit test takes pixels of the drawn spread. Across, 50 + 306 - 306 is the frame's left
    // edge, and 100 more is well inside it: 150 of 612. Down, the frame starts at 396 - 300 = 96,
    // and 50 more gives 146 of 792.
    const double y = (396 - 300 + 50) / 792.0 * window->cnvPreview()->drawHeight();
    const auto story =
        std::dynamic_pointer_cast<QMStoryPreview>(window->cnvPreview()->GetPreviewObject(x, y));
    ASSERT_NE(story, nullptr);
    // Kept to compare with the story found at the same point at the end, when the notes are
    // hidden.
    const QString storyID = story->cp_StoryID();
    // The lower left corner has neither a story nor a note, and the answer there is null.
    EXPECT_EQ(window->cnvPreview()->GetPreviewObject(1, window->cnvPreview()->drawHeight() - 1), nullptr);

    // Two boxes of 80 × 80, the second moved by 10 both ways, so they overlap around the point in
    // the story. The one added later is the upper one.
    const QMNotePtr lower = AddNote(x - 20, y - 20, 80, 80);
    const QMNotePtr upper = AddNote(x - 10, y - 10, 80, 80);
    struct Case
    {
        const char* name;
        double x;
        double y;
        QMNotePtr note;
    };
    // With x and y as the origin, the lower box covers -20 to 60 both ways and the upper -10 to
    // 70. So (55, -18) is above the upper box's top, and (70, 70) is exactly its corner. The last
    // point is 7.5 to the left of the lower box and still finds it, because the delete square
    // reaches beyond the outline.
    const Case cases[] = {
        {"overlap: the later note", x, y, upper},
        {"only the lower note", x + 55, y - 18, lower},
        {"the edge counts", x + 70, y + 70, upper},
        {"the delete square of the lower", x - 20 - 7.5, y - 20, lower},
    };
    for (const Case& c : cases)
        EXPECT_EQ(window->cnvPreview()->GetPreviewObject(c.x, c.y), c.note->cp_Preview()) << c.name;

    // Both notes still lie over the point; hiding them takes them out of the hit test, and the
    // story beneath is found again.
    PreviewPreferences::Set("QM1.2.2_ShowNotes", false);
    const auto beneath =
        std::dynamic_pointer_cast<QMStoryPreview>(window->cnvPreview()->GetPreviewObject(x, y));
    ASSERT_NE(beneath, nullptr);
    EXPECT_EQ(beneath->cp_StoryID(), storyID);
}

// A box before and after it is fitted into a spread of the given size. The flag changed is the
// result expected from SetPreviewObjectBounds, which tells whether it had to alter the box.
struct BoundsCase
{
    const char* name;
    QSizeF drawn;
    QRectF box;
    bool changed;
    QRectF after;
};

// Built on the plain fixture and not on the 800 × 620 canvas, because these cases need a size at
// which a picture 400 high is not scaled.
class PreviewBoxBoundsOnScreen : public PreviewFixture, public ::testing::WithParamInterface<BoundsCase>
{
};

TEST_P(PreviewBoxBoundsOnScreen, ABoxIsAtLeast70AndInsideTheDrawnSpread)
{
    SKIP_WITHOUT_X_SERVER();
    const BoundsCase& c = GetParam();
    ShowWindow();
    // A canvas 720 × 420: a picture 400 high of any narrower ratio is drawn at its own size.
    ResizeContent(740, 520);
    // Under the title bar 400 of the 420 are left. A picture of 500 × 400 could grow by 720 / 500
    // across but only by 400 / 400 down, so the scale is 1 and the numbers in the table are drawn
    // pixels.
    QImage picture(static_cast<int>(c.drawn.width()), static_cast<int>(c.drawn.height()),
                   QImage::Format_RGB32);
    picture.fill(Qt::gray);
    window->cnvPreview()->ShowPicture(picture);
    // The table holds only at scale 1, so another drawn size ends the test here.
    ASSERT_DOUBLE_EQ(window->cnvPreview()->drawWidth(), c.drawn.width());
    ASSERT_DOUBLE_EQ(window->cnvPreview()->drawHeight(), c.drawn.height());
    const auto box = QMNotePreview::New();
    box->SetGraphicsWidth(c.drawn.width());
    box->SetGraphicsHeight(c.drawn.height());
    box->MoveTo(c.box.left(), c.box.top());
    box->ResizeTo(c.box.width(), c.box.height());
    EXPECT_EQ(window->cnvPreview()->SetPreviewObjectBounds(box), c.changed);
    EXPECT_NEAR(box->cp_ALeft(), c.after.left(), 1e-6);
    EXPECT_NEAR(box->cp_ATop(), c.after.top(), 1e-6);
    EXPECT_NEAR(box->cp_AWidth(), c.after.width(), 1e-6);
    EXPECT_NEAR(box->cp_AHeight(), c.after.height(), 1e-6);
}

// A side of 50 grows to the minimum of 70. A box at -20 is moved to 0 and keeps its size. A box
// that meets both rules is left as it is and gives false. Where the spread is only 60 wide,
// staying inside wins over the minimum, so the width becomes 60 and the height stays 70.
INSTANTIATE_TEST_SUITE_P(
    Table, PreviewBoxBoundsOnScreen,
    ::testing::Values(BoundsCase{"Small", {500, 400}, {10, 10, 50, 50}, true, {10, 10, 70, 70}},
                      BoundsCase{"PartlyOutside", {500, 400}, {-20, 30, 100, 100}, true, {0, 30, 100, 100}},
                      BoundsCase{"Inside", {500, 400}, {100, 100, 80, 90}, false, {100, 100, 80, 90}},
                      BoundsCase{
                          "SpreadNarrowerThanTheMinimum", {60, 400}, {0, 0, 70, 70}, true, {0, 0, 60, 70}}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses the base fixture, which has not shown the window, so there is no drawn spread to fit a box
// into. The box is both outside and too small, yet it must stay as it is and the result must be
// false.
TEST_F(PreviewFixture, BeforeTheFirstDrawingABoxIsLeftAlone)
{
    const auto box = QMNotePreview::New();
    box->SetGraphicsWidth(400);
    box->SetGraphicsHeight(400);
    box->MoveTo(-5, -5);
    box->ResizeTo(10, 10);
    EXPECT_FALSE(window->cnvPreview()->SetPreviewObjectBounds(box));
    EXPECT_DOUBLE_EQ(box->cp_ALeft(), -5);
    EXPECT_DOUBLE_EQ(box->cp_AWidth(), 10);
}

// ---- Zoom and wheel ---------------------------------------------------------------------------

TEST_F(PreviewCanvasOnScreen, FiveStepsInGiveExactly759375AndFiveOutExactlyOne)
{
    // One press more than there are steps, in each direction, so the sixth must be ignored.
    for (int i = 0; i < 6; ++i)
        emit window->bbnZoomIn()->Action();
    EXPECT_EQ(window->cnvPreview()->zoomNumber(), 5);
    // Compared without a tolerance: a step multiplies by 1.5, and 1.5 to the fifth power is 243 /
    // 32, which a double holds exactly, as it does the powers between. No rounding is left over on
    // the way back to 1.
    EXPECT_EQ(window->cnvPreview()->zoom(), 7.59375);
    for (int i = 0; i < 6; ++i)
        emit window->bbnZoomOut()->Action();
    EXPECT_EQ(window->cnvPreview()->zoomNumber(), 0);
    EXPECT_EQ(window->cnvPreview()->zoom(), 1.0);
}

// A spread zoomed past the canvas gets scroll bars, which take their room
// from the canvas, pan the spread and follow the wheel's pan; at fit they go.
TEST_F(PreviewCanvasOnScreen, AZoomedSpreadGetsScrollBarsThatPanIt)
{
    QScrollBar* across = window->sbrHorizontal();
    QScrollBar* down = window->sbrVertical();
    // Wide enough and high enough that one step in passes the canvas both ways: fitted to 786
    // across it is about 491 high, and times 1.5 that makes 1179 × 737.
    window->cnvPreview()->ShowPicture(Picture(1600, 1000));
    EXPECT_FALSE(across->isVisible());
    EXPECT_FALSE(down->isVisible());

    emit window->bbnZoomIn()->Action();
    ASSERT_TRUE(across->isVisible());
    ASSERT_TRUE(down->isVisible());
    EXPECT_EQ(window->cnvPreview()->size(), QSize(800 - down->width(), 620 - across->height()));
    // The bars touch the canvas. QRect's bottom and right are the last pixel inside, hence the 1
    // added.
    EXPECT_EQ(across->geometry().top(), window->cnvPreview()->geometry().bottom() + 1);
    EXPECT_EQ(down->geometry().left(), window->cnvPreview()->geometry().right() + 1);
    EXPECT_GT(across->maximum(), 0);
    EXPECT_GT(down->maximum(), 0);

    const double left = window->cnvPreview()->previewOffsetX();
    across->setValue(across->maximum());
    // The bar counts drawn pixels, so moving it to its end shifts the picture left by that number.
    // Its values are whole numbers, which is why 1 is allowed.
    EXPECT_NEAR(window->cnvPreview()->previewOffsetX(), left - across->maximum(), 1);
    down->setValue(down->maximum() / 2);
    // The pan is kept in unzoomed pixels and has to be multiplied by the zoom to match the bar's
    // value.
    EXPECT_NEAR(window->cnvPreview()->dragY() * window->cnvPreview()->zoom(), down->maximum() / 2, 1);

    window->cnvPreview()->SetPan(0, 0);
    window->RefreshPreview();
    // The link works both ways: the bars move the pan above, and here a pan set on the canvas
    // moves the bar.
    EXPECT_EQ(across->value(), 0) << "the bar follows a pan made otherwise";

    emit window->bbnZoomToFit()->Action();
    EXPECT_FALSE(across->isVisible());
    EXPECT_FALSE(down->isVisible());
    EXPECT_EQ(window->cnvPreview()->size(), QSize(800, 620));
}

TEST_F(PreviewCanvasOnScreen, TheZoomControlsAreEnabledForTheStep)
{
    // Both ends of the range and the steps next to them, where a limit that is off by one would
    // show.
    const struct
    {
        int step;
        bool in;
        bool out;
    } cases[] = {{0, true, false}, {1, true, true}, {4, true, true}, {5, false, true}};
    for (const auto& c : cases) {
        // Returns to step 0, so that the number of presses is the step reached.
        emit window->bbnZoomToFit()->Action();
        for (int i = 0; i < c.step; ++i)
            emit window->bbnZoomIn()->Action();
        EXPECT_EQ(window->bbnZoomIn()->isEnabled(), c.in) << c.step;
        EXPECT_EQ(window->labZoomIn()->isEnabled(), c.in) << c.step;
        EXPECT_EQ(window->bbnZoomOut()->isEnabled(), c.out) << c.step;
        EXPECT_EQ(window->labZoomOut()->isEnabled(), c.out) << c.step;
        EXPECT_EQ(window->bbnZoomToFit()->isEnabled(), c.out) << c.step;
        EXPECT_EQ(window->labZoomToFit()->isEnabled(), c.out) << c.step;
    }
}

// One wheel event and its result: the zoom step to start from, the turn and the keys held, then
// the step and the change in pan expected.
struct WheelCase
{
    const char* name;
    int startStep;
    QPoint angle; // Qt's eighths of a degree
    Qt::KeyboardModifiers modifiers;
    int step;
    QPointF pan; // pan added, before clamping
};

class PreviewWheelOnScreen : public PreviewCanvasOnScreen, public ::testing::WithParamInterface<WheelCase>
{
};

TEST_P(PreviewWheelOnScreen, TheWheelZoomsWithAltAndScrollsTheZoomedSpread)
{
    const WheelCase& c = GetParam();
    // A tall spread, so that there is room to scroll both ways once zoomed.
    window->cnvPreview()->ShowPicture(QImage(2000, 2000, QImage::Format_RGB32));
    for (int i = 0; i < c.startStep; ++i)
        emit window->bbnZoomIn()->Action();
    window->cnvPreview()->SetPan(100, 100);
    window->RefreshPreview();
    // Read after the refresh, because the pan asked for may have been cut. At step 1 the picture
    // is 879 wide on a canvas of 786, so 100 across becomes (879 - 786) / 1.5 = 62; at step 0 both
    // become 0.
    const QPointF before(window->cnvPreview()->dragX(), window->cnvPreview()->dragY());
    QWheelEvent wheel(QPointF(100, 100), QPointF(100, 100), QPoint(), c.angle, Qt::NoButton, c.modifiers,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers the event before it returns and does not take ownership, so the event can
    // live on the stack and the results can be read straight after.
    QApplication::sendEvent(window->cnvPreview(), &wheel);
    EXPECT_EQ(window->cnvPreview()->zoomNumber(), c.step);
    // The change in pan is compared only where the zoom stays the same, as another zoom has other
    // limits for the pan.
    if (c.step == c.startStep) {
        EXPECT_NEAR(window->cnvPreview()->dragX() - before.x(), c.pan.x(), 1e-9);
        EXPECT_NEAR(window->cnvPreview()->dragY() - before.y(), c.pan.y(), 1e-9);
    }
}

// A notch is 120 and scrolls by 10: -360 gives 30 down, and -240 with Control gives 20 across. A
// turn of -60 is less than a notch and does nothing. With Alt the wheel changes the zoom by one
// step however far it turns, so 1200 goes from 1 to 2 only, and {-120, 120}, whose parts add up to
// 0, goes out from 2 to 1. At fit there is nothing to scroll.
INSTANTIATE_TEST_SUITE_P(
    Table, PreviewWheelOnScreen,
    ::testing::Values(WheelCase{"Nothing", 1, {0, 0}, Qt::NoModifier, 1, {0, 0}},
                      WheelCase{"BelowOneNotch", 1, {0, -60}, Qt::NoModifier, 1, {0, 0}},
                      WheelCase{"AltSumZeroZoomsOut", 2, {-120, 120}, Qt::AltModifier, 1, {0, 0}},
                      WheelCase{"AltLargeIsOneStepIn", 1, {0, 1200}, Qt::AltModifier, 2, {0, 0}},
                      WheelCase{"FittedDoesNotScroll", 0, {0, -360}, Qt::NoModifier, 0, {0, 0}},
                      WheelCase{"DownThreeNotches", 1, {0, -360}, Qt::NoModifier, 1, {0, 30}},
                      WheelCase{"ControlScrollsSideways", 2, {0, -240}, Qt::ControlModifier, 2, {20, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
