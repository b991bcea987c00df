// The story outlines of a spread drawn over its picture at two sizes and
// probed pixel by pixel, the hit test against what was drawn, the hover
// story and the overlay choice.
#include "library/ui/VizuModule_Graphics.h"
#include "model/assignment/QMAssignment.h"
#include "model/spreads/QMPreviewObject.h"
#include "model/spreads/QMStoryPreview.h"
#include "model/StoriesTestSupport.h"
#include "tests/common/TestPaths.h"

#include <cmath>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QRect>

using namespace storiestest;

namespace {

constexpr uint32_t kSelected = 0x7EA8E5;
constexpr uint32_t kHover = 0xC7DBFF;
constexpr uint32_t kLocked = 0xD5D5D5;
constexpr uint32_t kOverlay = 0xFF9DF4;
constexpr uint32_t kCell = 0x00FFC1;

// Spread 1 of the fixture with one more frame: "u6", whose table and footnote
// take its outline, lower right.
QStringList PreviewSpreads()
{
    QStringList spreads = FixtureSpreads();
    spreads[0] = LetterSpreadXml("ub0", {"1"},
                                 FrameXml("f1", "u1", 0, 0, 200, 100, "1 0 0 1 50 -300") +
                                     FrameXml("f2", "u2", 0, 0, 200, 100, "1 0 0 1 300 -300") +
                                     FrameXml("f3", "u3", 0, 0, 200, 100, "1 0 0 1 50 0") +
                                     FrameXml("fp", "up", 0, 0, 100, 100, "1 0 0 1 -400 -300") +
                                     FrameXml("f6", "u6", 0, 0, 200, 100, "1 0 0 1 300 150"));
    return spreads;
}

QStringList PreviewStories()
{
    return {TextStory("u1", "one"),
            TextStory("u2", "two"),
            TextStory("u3", "three"),
            TextStory("u4", "four"),
            TextStory("um", "master"),
            TextStory("up", "pasteboard"),
            storytest::StoryFile(
                Paragraph(Content("six") + TableXml("u60", {Content("cell")}) + FootnoteXml("note")), "u6")};
}

// A frame in spread points: left, top, right, bottom.
struct Box
{
    double left, top, right, bottom;
};
// The frames of spread 1 in picture points (the page's top at 0).
const Box kU1{50, 96, 250, 196};
const Box kU2{300, 96, 500, 196};
const Box kU3{50, 396, 250, 496};
const Box kUp{-400, 96, -300, 196};
const Box kU6{300, 546, 500, 646};

bool Near(const QColor& a, const QColor& b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

class StoriesPreviewsTest : public StoriesFixture
{
protected:
    void SetUp() override
    {
        StoriesFixture::SetUp();
        Load(PreviewStories(), PreviewSpreads());
    }

    // Spread 1 drawn at the scale over white, its picture's top left corner at (kX, kY).
    QImage Draw(double scale)
    {
        QImage canvas(static_cast<int>(kX + 612 * scale + 20), static_cast<int>(kY + 792 * scale + 20),
                      QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        Graphics g(canvas);
        g.SetPenWidth(2);
        g.SetPenHeight(2);
        Stories()->DrawPreviews(&g, 1, 612 * scale, 792 * scale, kX, kY);
        return canvas;
    }
    // The outline of the frame as drawn: 5 pixels outside it.
    static QRect Outline(const Box& box, double scale)
    {
        const int left = static_cast<int>(kX + box.left * scale - 5);
        const int top = static_cast<int>(kY + box.top * scale - 5);
        return {left, top, static_cast<int>((box.right - box.left) * scale + 10),
                static_cast<int>((box.bottom - box.top) * scale + 10)};
    }
    // The frame's left edge, at mid height, in the colour (within the pen).
    static bool FramedIn(const QImage& canvas, const Box& box, double scale, uint32_t colour)
    {
        const QRect outline = Outline(box, scale);
        const int y = outline.center().y();
        for (int x = outline.left() - 1; x <= outline.left() + 1; ++x)
            if (canvas.pixelColor(x, y) == QColor::fromRgb(colour)) return true;
        return false;
    }
    // The fill inside the outline: white under the colour at 20 per cent.
    static bool TintedIn(const QImage& canvas, const Box& box, double scale, uint32_t colour)
    {
        QImage white(1, 1, QImage::Format_ARGB32);
        white.fill(Qt::white);
        {
            Graphics g(white);
            VizuModule_Graphics::ApplyOverlay(&g, colour, 20, 0, 0, 1, 1);
        }
        const QRect outline = Outline(box, scale);
        // Off the centre, where a lock would be drawn.
        return Near(canvas.pixelColor(outline.left() + 8, outline.top() + 8), white.pixelColor(0, 0));
    }
    static bool Untouched(const QImage& canvas, const Box& box, double scale)
    {
        const QRect outline = Outline(box, scale);
        return canvas.pixelColor(outline.left(), outline.center().y()) == QColor(Qt::white) &&
               canvas.pixelColor(outline.left() + 8, outline.top() + 8) == QColor(Qt::white);
    }
    QMPreviewObjectPtr PreviewOf(const char* id, int32_t spread = 1)
    {
        return Story(QString::fromLatin1(id))->cp_Previews().at(spread);
    }

    static constexpr double kX = 450;
    static constexpr double kY = 20;
};

} // namespace

TEST_F(StoriesPreviewsTest, OutlinesShowEachStorysStateAtTwoPictureSizes)
{
    StoryPreferences::Set("QM1.2.2_IncludePasteBoardStories", true);
    Stories()->SelectStoryByID(Variant(QStringLiteral("u1")));
    ASSERT_TRUE(Stories()->SelectHoverByID(Variant(QStringLiteral("u2")), false));
    Story("u3")->SetLocked(true);
    for (const double scale : {1.0, 0.5}) {
        SCOPED_TRACE(scale);
        StoryPreferences::Set("QM1.9.0_ShowStoryOverlays", false);
        QImage canvas = Draw(scale);
        EXPECT_TRUE(FramedIn(canvas, kU1, scale, kSelected));
        EXPECT_TRUE(TintedIn(canvas, kU1, scale, kSelected));
        EXPECT_TRUE(FramedIn(canvas, kU2, scale, kHover));
        EXPECT_TRUE(TintedIn(canvas, kU2, scale, kHover));
        EXPECT_TRUE(FramedIn(canvas, kU3, scale, kLocked));
        // The lock sits in the middle of the locked outline, darker than its fill.
        const QRect locked = Outline(kU3, scale);
        const QColor fill = canvas.pixelColor(locked.left() + 8, locked.top() + 8);
        int darker = 0;
        for (int x = locked.left() + 10; x < locked.right() - 10; ++x)
            darker += canvas.pixelColor(x, locked.center().y()).lightness() < fill.lightness() - 8 ? 1 : 0;
        EXPECT_GT(darker, 3);
        // Without overlays, a story of no state is not drawn; cells and
        // footnotes only for their own current story.
        EXPECT_TRUE(Untouched(canvas, kUp, scale));
        EXPECT_TRUE(Untouched(canvas, kU6, scale));

        StoryPreferences::Set("QM1.9.0_ShowStoryOverlays", true);
        canvas = Draw(scale);
        EXPECT_TRUE(FramedIn(canvas, kUp, scale, kOverlay));
        EXPECT_TRUE(TintedIn(canvas, kUp, scale, kOverlay));
        EXPECT_TRUE(FramedIn(canvas, kU6, scale, kOverlay));
        EXPECT_TRUE(FramedIn(canvas, kU1, scale, kSelected));
        if (scale == 0.5) {
            QDir().mkpath(qmtest::paths::Screenshots(u"/stories"));
            EXPECT_TRUE(canvas.save(qmtest::paths::Screenshots(u"/stories/fixture-overlays.png")));
        }
    }

    // The current cell and footnote stories are outlined in their own colour, over their frame's outline.
    for (const char* nested : {"u60i0i0", "u6_1"}) {
        SCOPED_TRACE(nested);
        ASSERT_TRUE(Story(QString::fromLatin1(nested))) << nested;
        Stories()->SelectStoryByID(Variant(QString::fromLatin1(nested)));
        StoryPreferences::Set("QM1.9.0_ShowStoryOverlays", false);
        const QImage canvas = Draw(1.0);
        EXPECT_TRUE(FramedIn(canvas, kU6, 1.0, kCell));
        EXPECT_TRUE(Untouched(canvas, kU1, 1.0));
    }
}

TEST_F(StoriesPreviewsTest, MasterAndPasteboardStoriesAreDrawnOnlyWhenIncluded)
{
    StoryPreferences::Set("QM1.9.0_ShowStoryOverlays", true);
    QImage canvas = Draw(1.0);
    EXPECT_TRUE(Untouched(canvas, kUp, 1.0));
    StoryPreferences::Set("QM1.2.2_IncludePasteBoardStories", true);
    canvas = Draw(1.0);
    EXPECT_TRUE(FramedIn(canvas, kUp, 1.0, kOverlay));

    // The master story on spread 0: not drawn, not hovered, yet found by the hit test.
    QImage master(612, 792, QImage::Format_ARGB32);
    master.fill(Qt::white);
    {
        Graphics g(master);
        Stories()->DrawPreviews(&g, 0, 612, 792, 0, 0);
    }
    EXPECT_EQ(master.pixelColor(95, 621), QColor(Qt::white));
    EXPECT_FALSE(Stories()->SelectHoverByID(Variant(QStringLiteral("um")), true));
    EXPECT_EQ(Stories()->GetHoverID().ToInt32(), -1);
    EXPECT_EQ(Stories()->GetPreviewObject(0, 200, 620), PreviewOf("um", 0));
    StoryPreferences::Set("QM1.2.2_IncludeMasterSpreadStories", true);
    master.fill(Qt::white);
    {
        Graphics g(master);
        g.SetPenWidth(2);
        g.SetPenHeight(2);
        Stories()->DrawPreviews(&g, 0, 612, 792, 0, 0);
    }
    EXPECT_EQ(master.pixelColor(95, 621), QColor::fromRgb(kOverlay));

    // A spread without stories draws nothing and holds none.
    QImage empty(100, 100, QImage::Format_ARGB32);
    empty.fill(Qt::white);
    {
        Graphics g(empty);
        Stories()->DrawPreviews(&g, 7, 100, 100, 0, 0);
    }
    EXPECT_EQ(empty.pixelColor(50, 50), QColor(Qt::white));
    EXPECT_FALSE(Stories()->GetPreviewObject(7, 50, 50));
}

TEST_F(StoriesPreviewsTest, TheHitTestFindsTheOutlinesThatWereDrawn)
{
    StoryPreferences::Set("QM1.2.2_IncludePasteBoardStories", true);
    StoryPreferences::Set("QM1.9.0_ShowStoryOverlays", true);
    for (const double scale : {1.0, 0.5}) {
        SCOPED_TRACE(scale);
        Draw(scale);
        const auto centre = [scale](const Box& box) {
            return std::pair((box.left + box.right) / 2 * scale, (box.top + box.bottom) / 2 * scale);
        };
        for (const auto& [id, box] :
             {std::pair("u1", kU1), std::pair("u2", kU2), std::pair("u3", kU3), std::pair("up", kUp)}) {
            const auto [x, y] = centre(box);
            EXPECT_EQ(Stories()->GetPreviewObject(1, x, y), PreviewOf(id)) << id;
            // Inside the drawn margin but outside the frame: nothing.
            EXPECT_FALSE(Stories()->GetPreviewObject(1, box.left * scale - 3, y)) << id;
        }
        // "u6", its cell and its footnote share one outline: the earliest in the order wins.
        const auto [x, y] = centre(kU6);
        const QMPreviewObjectPtr found = Stories()->GetPreviewObject(1, x, y);
        ASSERT_TRUE(found);
        const QString first = StoryIDs(*Stories()).filter(QStringLiteral("u6")).first();
        EXPECT_EQ(found, PreviewOf(first.toLatin1().constData()));
        EXPECT_FALSE(Stories()->GetPreviewObject(1, 560 * scale, 30 * scale));
    }
}

TEST_F(StoriesPreviewsTest, TheHoverStoryChangesOnlyWhenAsked)
{
    EXPECT_FALSE(Stories()->HasHover());
    EXPECT_TRUE(Stories()->SelectHoverByID(Variant(QStringLiteral("u2")), true));
    EXPECT_EQ(session->messages, QStringList({"Selected Hover Story: u2"}));
    EXPECT_TRUE(assignment->HasChangedFor(3));
    EXPECT_TRUE(Stories()->HasHover());
    EXPECT_EQ(Stories()->GetHover(), Story("u2"));
    EXPECT_EQ(Stories()->GetHoverIdx(),
              static_cast<int32_t>(StoryIDs(*Stories()).indexOf(QStringLiteral("u2"))));

    assignment->SetChanged(QMAssignment::kChangedPreview, false);
    session->messages.clear();
    EXPECT_FALSE(Stories()->SelectHoverByID(Variant(QStringLiteral("u2")), true));
    EXPECT_FALSE(assignment->HasChangedFor(3));
    EXPECT_TRUE(session->messages.isEmpty());

    EXPECT_TRUE(Stories()->SelectHoverByID(-1, true));
    EXPECT_EQ(session->messages, QStringList({"Selected Hover Story: -1"}));
    EXPECT_FALSE(Stories()->SelectHoverByID(-1, true));
    const auto u1 = static_cast<int32_t>(StoryIDs(*Stories()).indexOf(QStringLiteral("u1")));
    EXPECT_TRUE(Stories()->SelectHoverByIdx(u1, false));
    EXPECT_EQ(Stories()->GetHoverID().ToText(), QStringLiteral("u1"));
    EXPECT_TRUE(Stories()->SelectHoverByIdx(-5, false));
    EXPECT_TRUE(Stories()->SelectHoverByIdx(u1, false));
    EXPECT_TRUE(Stories()->SelectHoverByIdx(Stories()->GetDataBound() + 1, false));
    EXPECT_FALSE(Stories()->HasHover());

    // A selection, and ClearHover, end the hover without notice.
    Stories()->SelectHoverByID(Variant(QStringLiteral("u3")), false);
    Stories()->SelectStoryByID(Variant(QStringLiteral("u1")));
    EXPECT_FALSE(Stories()->HasHover());
    Stories()->SelectHoverByID(Variant(QStringLiteral("u3")), false);
    session->messages.clear();
    Stories()->ClearHover();
    EXPECT_FALSE(Stories()->GetHover());
    EXPECT_EQ(Stories()->GetHoverID().ToInt32(), -1);
    EXPECT_TRUE(session->messages.isEmpty());
}

TEST_F(StoriesPreviewsTest, EveryOverlayToggleMarksSavesAndNotifies)
{
    EXPECT_FALSE(Stories()->ShowStoryOverlays());
    for (int i = 0; i < 2; ++i) {
        assignment->SetChanged(QMAssignment::kChangedPreview, false);
        Stories()->SetShowStoryOverlays(true);
        EXPECT_TRUE(assignment->HasChangedFor(3));
        EXPECT_TRUE(Stories()->ShowStoryOverlays());
    }
    EXPECT_EQ(session->messages,
              QStringList({"Toggle showing story overlays", "Toggle showing story overlays"}));
    // Saved at once: the file holds it.
    const QString file = VizuModule_Preferences::GetUserPrefsFile()->NativePath();
    EXPECT_TRUE(qmtest::ReadBytes(file).contains("QM1.9.0_ShowStoryOverlays=True")) << file.toStdString();
}
