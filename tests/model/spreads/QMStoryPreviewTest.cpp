// Story outlines: the shared rectangles they hold, their order, hit tests,
// copies, and what they draw in each state (colours and the lock silhouette
// probed on the drawn pixels).
#include "model/spreads/QMStoryPreview.h"

#include "framework/Graphics.h"
#include "library/files/VizuModule_Log.h"
#include "model/ModelTestSupport.h"

#include <cmath>
#include <vector>

using VizuModule_Log::e_Level;

namespace {

// A rectangle of every edge locked at the fractions, of the type given (-1: unset).
QMPreviewObjectPtr Rectangle(double left, double top, double right, double bottom, int type = -1)
{
    auto rectangle = QMPreviewObject::New();
    rectangle->cp_Left()->SetRel(left);
    rectangle->cp_Top()->SetRel(top);
    rectangle->cp_Right()->SetRel(right);
    rectangle->cp_Bottom()->SetRel(bottom);
    rectangle->cp_LockLeft(true);
    rectangle->cp_LockTop(true);
    rectangle->cp_LockRight(true);
    rectangle->cp_LockBottom(true);
    // The type is set only when one is passed; with the default -1 the setter is never called, so
    // a test can have a rectangle whose type was never assigned as well as one of type 0.
    if (type >= 0) rectangle->SetPreviewType(Variant(type));
    return rectangle;
}

// Hands over the rectangles themselves in the order given. A test that keeps a pointer can see
// what the preview does to its rectangle, and the order counts because GetMinDimension and Compare
// depend on it.
QMStoryPreviewPtr Outline(const std::vector<QMPreviewObjectPtr>& rectangles)
{
    auto preview = QMStoryPreview::New();
    for (const QMPreviewObjectPtr& rectangle : rectangles)
        preview->AddObject(rectangle);
    return preview;
}

// The tests fill this by position, so the order of the fields matters: {true, false, true, false}
// means selected and locked.
struct State
{
    bool selected = false, hover = false, locked = false, overlays = false;
};

// The outline drawn on a white surface of 400 × 300 with a pen of 1 pixel;
// the rectangle (0.25, 0.25)-(0.75, 0.75) stands at (100, 75)-(300, 225), its
// outline of 210 × 160 at (95, 70), the pen inside it: its last column is 304,
// its last row 229.
QImage Drawn(const QMStoryPreviewPtr& preview, const State& state)
{
    QImage surface(400, 300, QImage::Format_ARGB32);
    surface.fill(Qt::white);
    preview->cp_Selected(state.selected);
    preview->cp_Hover(state.hover);
    preview->cp_Locked(state.locked);
    // The rectangles are held as fractions, so the surface size has to be set before Draw for them
    // to land on the pixels the probes expect.
    preview->SetGraphicsWidth(surface.width());
    preview->SetGraphicsHeight(surface.height());
    {
        // The inner scope ends the painting before the surface is returned and its pixels are
        // read.
        Graphics g(surface);
        preview->Draw(&g, 0, 0, state.overlays);
    }
    return surface;
}

// Compares channel by channel, leaving alpha out; the tolerance takes up rounding in the blend of
// a translucent fill.
bool Near(const QColor& found, const QColor& wanted, int tolerance = 3)
{
    return std::abs(found.red() - wanted.red()) <= tolerance &&
           std::abs(found.green() - wanted.green()) <= tolerance &&
           std::abs(found.blue() - wanted.blue()) <= tolerance;
}

// The colour at 20 % over white.
QColor Tinted(const QColor& colour)
{
    // Each channel keeps a fifth of its distance from white: #7ea8e5 is (126, 168, 229) and
    // becomes (229, 238, 250), red being 255 - 129 * 0.2 = 229.2, rounded.
    const auto channel = [](int c) { return static_cast<int>(std::lround(255 - (255 - c) * 0.2)); };
    return QColor(channel(colour.red()), channel(colour.green()), channel(colour.blue()));
}

// Pixels inside the outline clearly darker than the fill: the lock silhouette.
struct Silhouette
{
    int pixels = 0;
    QRect area;
    // Stays true when no pixel is found, so it says something only together with the pixel count.
    bool grey = true;
};

// The scan covers columns 97 to 303 and rows 72 to 228, which keeps the frame at columns 95 and
// 304 and rows 70 and 229 out of the count. The limits fit only the rectangle (0.25, 0.25)-(0.75,
// 0.75) on the surface of 400 × 300.
Silhouette SilhouetteIn(const QImage& image, const QColor& fill)
{
    Silhouette found;
    for (int y = 72; y < 229; ++y)
        for (int x = 97; x < 304; ++x) {
            const QColor c = image.pixelColor(x, y);
            // One channel darker than the fill by 12 or more is enough to count a pixel. Over a
            // fill of (229, 238, 250), a red of 217 counts even if green and blue match the fill.
            if (c.red() > fill.red() - 12 && c.green() > fill.green() - 12 && c.blue() > fill.blue() - 12)
                continue;
            ++found.pixels;
            // Uniting with the null rectangle gives the other one, so the first pixel starts the
            // area and later ones stretch it to their bounding box.
            found.area |= QRect(x, y, 1, 1);
            if (std::abs(c.red() - c.green()) > 12 || std::abs(c.green() - c.blue()) > 12) found.grey = false;
        }
    return found;
}

} // namespace

TEST(QMStoryPreview, NormalOutlinesTakeTheColourOfTheStorysState)
{
    struct Case
    {
        State state;
        const char* colour; // empty: nothing drawn
        bool lock;
    };
    // The flags read selected, hover, locked, overlays. Rows with several flags fix which one
    // wins: selected with hover and overlays keeps the selected colour, locked with overlays keeps
    // the locked grey, and the overlay colour is expected only where overlays is the sole flag.
    const std::vector<Case> cases{
        {{true, false, true, false}, "#8b96b2", true},  {{true, false, false, false}, "#7ea8e5", false},
        {{false, true, true, false}, "#d4d9f2", true},  {{false, true, false, false}, "#c7dbff", false},
        {{false, false, true, false}, "#d5d5d5", true}, {{false, false, false, true}, "#ff9df4", false},
        {{true, true, false, true}, "#7ea8e5", false},  {{false, false, true, true}, "#d5d5d5", true},
        {{false, false, false, false}, "", false},
    };
    for (const Case& c : cases) {
        const auto preview = Outline({Rectangle(0.25, 0.25, 0.75, 0.75, 0)});
        const QImage image = Drawn(preview, c.state);
        SCOPED_TRACE(::testing::Message() << c.colour << " selected " << c.state.selected << " hover "
                                          << c.state.hover << " locked " << c.state.locked);
        // With no flag set, both a point on the frame and one in the fill must stay white; there
        // is no colour to check further, so the case ends here.
        if (QString::fromLatin1(c.colour).isEmpty()) {
            EXPECT_EQ(image.pixelColor(95, 150), QColor(Qt::white));
            EXPECT_EQ(image.pixelColor(120, 100), QColor(Qt::white));
            continue;
        }
        const QColor colour(QString::fromLatin1(c.colour));
        // The frame 5 pixels outside the rectangle on each side, square corners.
        for (const QPoint& p : {QPoint(95, 150), QPoint(304, 150), QPoint(200, 70), QPoint(200, 229),
                                QPoint(95, 70), QPoint(304, 229)})
            EXPECT_EQ(image.pixelColor(p), colour) << p.x() << "," << p.y();
        // The columns next to the frame are still white, which fixes the outline's width at 210
        // and not merely its presence.
        EXPECT_EQ(image.pixelColor(94, 150), QColor(Qt::white));
        EXPECT_EQ(image.pixelColor(305, 150), QColor(Qt::white));
        // Filled at 20 % inside.
        EXPECT_TRUE(Near(image.pixelColor(120, 100), Tinted(colour)))
            << image.pixelColor(120, 100).name().toStdString();
        // The tinted colour serves as the background, so an unlocked outline with an even fill
        // must give no silhouette pixel.
        const Silhouette lock = SilhouetteIn(image, Tinted(colour));
        if (!c.lock) {
            EXPECT_EQ(lock.pixels, 0);
            continue;
        }
        // A grey silhouette, centred and well inside the outline, half opaque
        // over the fill: about halfway between the fill and 192.
        EXPECT_GT(lock.pixels, 200);
        EXPECT_TRUE(lock.grey);
        // The box spans columns 150 to 249 and rows 110 to 189, around the middle of the outline
        // at about (200, 150).
        EXPECT_TRUE(QRect(150, 110, 100, 80).contains(lock.area)) << lock.area.x() << "," << lock.area.y();
        EXPECT_NEAR(lock.area.center().x(), 200, 3);
        EXPECT_NEAR(lock.area.center().y(), 150, 3);
        // The minimum is taken because pixels the silhouette covers only partly are lighter than
        // its body. For #d5d5d5 the fill is 247, so the darkest green should be near (247 + 192) /
        // 2 = 219.
        int darkest = 255;
        for (int y = lock.area.top(); y <= lock.area.bottom(); ++y)
            for (int x = lock.area.left(); x <= lock.area.right(); ++x)
                darkest = std::min(darkest, image.pixelColor(x, y).green());
        EXPECT_NEAR(darkest, (Tinted(colour).green() + 192) / 2, 6);
    }
}

TEST(QMStoryPreview, CellAndFootnoteOutlinesOnlyWhileSelected)
{
    for (const int type : {1, 2}) {
        // The first state sets every flag except selected and must draw nothing; the last sets
        // them all and must look just like selected alone.
        for (const State& state : {State{false, true, true, true}, State{true, false, false, false},
                                   State{true, true, true, true}}) {
            const QImage image = Drawn(Outline({Rectangle(0.25, 0.25, 0.75, 0.75, type)}), state);
            SCOPED_TRACE(::testing::Message() << "type " << type << " selected " << state.selected);
            EXPECT_EQ(image.pixelColor(95, 150), state.selected ? QColor(0, 255, 193) : QColor(Qt::white));
            // No fill and no lock.
            EXPECT_EQ(image.pixelColor(120, 100), QColor(Qt::white));
            // The centre of the outline is where a lock would stand, so white here rules it out
            // even in the state that is locked.
            EXPECT_EQ(image.pixelColor(200, 150), QColor(Qt::white));
        }
    }
}

TEST(QMStoryPreview, AnUnknownTypeIsSkippedAndAllZeroRectanglesAreNotDrawn)
{
    // The type 3 rectangle stands before the others on purpose of order: the last one must still
    // be drawn, so skipping an unknown type may not end the loop over the rectangles.
    const auto preview = Outline({Rectangle(0.05, 0.05, 0.15, 0.15, 0), Rectangle(0.25, 0.25, 0.75, 0.75, 3),
                                  Rectangle(0, 0, 0, 0), Rectangle(0.85, 0.85, 0.95, 0.95)});
    // The capture has to exist before the drawing, which is what logs the warning.
    VizuModule_Log::TestCapture log;
    const QImage image = Drawn(preview, {true, false, false, false});
    EXPECT_EQ(log.Messages(e_Level::Warning),
              QStringList{"QMStoryPreview.Draw : Unprocessed Content Type: 3"});
    // The first rectangle starts at (20, 15), so its outline starts at (15, 10) and this point
    // lies on its left edge. The last starts at (340, 255), which puts its left edge at column
    // 335.
    EXPECT_EQ(image.pixelColor(15, 15), QColor(0x7E, 0xA8, 0xE5));
    EXPECT_EQ(image.pixelColor(95, 150), QColor(Qt::white));
    // The unset type draws as a normal outline.
    EXPECT_EQ(image.pixelColor(335, 255), QColor(0x7E, 0xA8, 0xE5));
    // The all-zero rectangle is not drawn: nothing at the top left corner.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
}

TEST(QMStoryPreview, OutlinesStandFivePixelsOutsideFromTheDrawnPosition)
{
    auto rectangle = QMPreviewObject::New();
    // Here the size is set on the rectangle itself, before it is placed in pixels; the preview is
    // never given one.
    rectangle->SetGraphicsWidth(400);
    rectangle->SetGraphicsHeight(300);
    rectangle->MoveTo(100, 50);
    rectangle->ResizeTo(200, 80);
    const auto preview = Outline({rectangle});
    preview->cp_Selected(true);
    QImage surface(400, 300, QImage::Format_ARGB32);
    surface.fill(Qt::white);
    {
        // The preview window's pen: 2 × 2, inside the outline.
        Graphics g(surface);
        g.SetPenWidth(2);
        g.SetPenHeight(2);
        preview->Draw(&g, 10, 20, false);
    }
    const QColor selected(0x7E, 0xA8, 0xE5);
    // The offset (10, 20) moves the rectangle to (110, 70). Five pixels outside it, the outline
    // covers columns 105 to 314 and rows 65 to 154, and the pen of 2 fills the two outermost
    // columns and rows on each side.
    for (const QPoint& p : {QPoint(105, 100), QPoint(106, 100), QPoint(313, 100), QPoint(314, 100),
                            QPoint(200, 65), QPoint(200, 66), QPoint(200, 153), QPoint(200, 154)})
        EXPECT_EQ(surface.pixelColor(p), selected) << p.x() << "," << p.y();
    EXPECT_EQ(surface.pixelColor(104, 100), QColor(Qt::white));
    EXPECT_EQ(surface.pixelColor(315, 100), QColor(Qt::white));
    EXPECT_EQ(surface.pixelColor(200, 155), QColor(Qt::white));
    // A point in the drawn margin is not in the rectangle.
    EXPECT_FALSE(preview->Contains(98, 60));
    // Hit tests use the rectangle's own position without the offset given to Draw, and its top
    // left corner counts as inside.
    EXPECT_TRUE(preview->Contains(100, 50));
}

TEST(QMStoryPreview, HoldsSharedRectangles)
{
    const auto empty = QMStoryPreview::New();
    EXPECT_FALSE(empty->HasObjects());
    // -1 tells an outline without rectangles from one that has a size.
    EXPECT_EQ(empty->GetMinDimension(), -1);
    EXPECT_FALSE(empty->Contains(0.5, 0.5));

    const auto wide = Rectangle(0, 0, 0.3, 0.1);
    const auto small = Rectangle(0.5, 0.5, 0.525, 0.525);
    const auto preview = Outline({wide, small});
    preview->SetGraphicsWidth(400);
    preview->SetGraphicsHeight(400);
    // The surface size reaches the rectangles themselves.
    EXPECT_DOUBLE_EQ(wide->cp_AWidth(), 120);
    EXPECT_DOUBLE_EQ(small->cp_ALeft(), 200);
    // The wide rectangle is 120 × 40 and the small one 10 × 10. The result is 40 and not 10
    // because the first rectangle is the one measured.
    EXPECT_EQ(preview->GetMinDimension(), 40);
    // The point lies only in the second rectangle, which covers 200 to 210 both ways, so the hit
    // test must look beyond the first.
    EXPECT_TRUE(preview->Contains(205, 205));
    // The story preview's own rectangle stays as made.
    EXPECT_DOUBLE_EQ(preview->cp_AWidth(), 1);

    // An all-zero rectangle first is measured and hit all the same.
    const auto zero = Outline({Rectangle(0, 0, 0, 0), wide});
    zero->SetGraphicsWidth(400);
    zero->SetGraphicsHeight(400);
    // The zero rectangle comes first and measures 1, although the one after it has a shorter side
    // of 40.
    EXPECT_EQ(zero->GetMinDimension(), 1);
    EXPECT_TRUE(zero->Contains(0, 0));
}

TEST(QMStoryPreview, CompareGoesThroughTheRectanglesPairwise)
{
    struct Case
    {
        std::vector<QMPreviewObjectPtr> a, b;
        int32_t leftTop, topLeft;
    };
    // In the first case left decides one order (0.1 before 0.2) and top the other (0.9 after 0.1).
    // In the third the first pair is equal, so the second settles it. Rectangles without a partner
    // are ignored, so a longer list, or an empty one against a filled one, compares as 0.
    const std::vector<Case> cases{
        {{Rectangle(0.1, 0.9, 1, 1)}, {Rectangle(0.2, 0.1, 1, 1)}, -1, 1},
        {{Rectangle(0.1, 0.1, 1, 1), Rectangle(0.3, 0.3, 1, 1)},
         {Rectangle(0.1, 0.1, 1, 1), Rectangle(0.3, 0.3, 1, 1), Rectangle(0, 0, 1, 1)},
         0,
         0},
        {{Rectangle(0.1, 0.1, 1, 1), Rectangle(0.5, 0.2, 1, 1)},
         {Rectangle(0.1, 0.1, 1, 1), Rectangle(0.4, 0.3, 1, 1)},
         1,
         -1},
        {{}, {Rectangle(0.2, 0.2, 1, 1)}, 0, 0},
    };
    for (const Case& c : cases) {
        const auto a = Outline(c.a);
        const auto b = Outline(c.b);
        EXPECT_EQ(a->Compare(b, QMPreviewObject::LeftTop), c.leftTop);
        EXPECT_EQ(a->Compare(b, QMPreviewObject::TopLeft), c.topLeft);
        // Without an order given, Compare goes by LeftTop.
        EXPECT_EQ(a->Compare(b), c.leftTop);
        // Equals follows the same pairwise rule, so outlines with different numbers of rectangles
        // can be equal.
        EXPECT_EQ(a->Equals(b), c.leftTop == 0);
    }
    const auto outline = Outline({Rectangle(0.1, 0.1, 1, 1)});
    EXPECT_EQ(outline->Compare(Rectangle(0.5, 0.5, 1, 1)), -1);
    VizuModule_Log::TestCapture log;
    // A null preview gives -1 and logs an error instead of being dereferenced.
    EXPECT_EQ(outline->Compare(QMStoryPreviewPtr(), QMPreviewObject::TopLeft), -1);
    EXPECT_EQ(log.Messages(e_Level::Error),
              QStringList{"QMStoryPreview.Compare : Other Story Preview Is nil."});
}

TEST(QMStoryPreview, ACloneHasItsOwnRectanglesDrawnAsNormalOutlines)
{
    // Types 2 and 1 would be drawn without fill or lock, so the probes at the end can tell whether
    // the copy kept them.
    const auto first = Rectangle(0.25, 0.25, 0.75, 0.75, 2);
    first->cp_OnSpread(true);
    const auto preview = Outline({first, Rectangle(0.8, 0.8, 0.9, 0.9, 1)});
    preview->cp_Selected(true);
    preview->cp_Locked(true);
    preview->cp_StoryID(QStringLiteral("u1a5"));
    preview->cp_OnSpread(true);

    const auto copy = std::dynamic_pointer_cast<QMStoryPreview>(preview->Clone());
    // A failed cast ends the test here, since the lines below dereference the copy.
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->cp_Selected() && copy->cp_Locked());
    EXPECT_EQ(copy->cp_StoryID(), QStringLiteral("u1a5"));
    // Selection, lock and story ID are carried over, but the on-spread flag is not.
    EXPECT_FALSE(copy->cp_OnSpread());
    EXPECT_EQ(copy->Compare(preview), 0);
    // If the copy shared its rectangles, this width would reach the first one and change its
    // measured width from 1.
    copy->SetGraphicsWidth(800);
    EXPECT_DOUBLE_EQ(first->cp_AWidth(), 1);

    // Types are gone: the cell's rectangle is drawn with the state's fill and lock.
    const QImage image = Drawn(copy, {true, false, true, false});
    // A kept type 2 would show (0, 255, 193) here. The second rectangle's outline starts at (315,
    // 235), outside the area scanned for the silhouette.
    EXPECT_EQ(image.pixelColor(95, 150), QColor(0x8B, 0x96, 0xB2));
    EXPECT_GT(SilhouetteIn(image, Tinted(QColor(0x8B, 0x96, 0xB2))).pixels, 200);
}
