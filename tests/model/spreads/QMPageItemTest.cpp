// Page items read from their elements: IDs, kinds, stories, visibility,
// anchor points and transforms, and the preview rectangle made from the
// mapped points on a spread of two Letter pages (1224 × 792 points).
#include "model/spreads/QMPageItem.h"

#include "library/files/VizuModule_Log.h"
#include "model/ModelTestSupport.h"
#include "model/SpreadFixtures.h"

#include <algorithm>
#include <vector>

using VizuModule_Log::e_Level;
using namespace modeltest;

namespace {

// Three rows of three numbers, parted by semicolons, with the shift in the third column. The
// ItemTransform attribute in the test XML is written differently, as six numbers in a row.
const QString kIdentity = QStringLiteral("1 0 0;0 1 0;0 0 1");

// Item() builds a page item from a piece of XML, and Box() lets it make its preview on the shared
// spread and reads the edges back. An item's points pass through its own ItemTransform and then
// through the accumulated matrix given to Item(); with both left at identity, the anchors in the
// XML are the expected edges.
class QMPageItemTest : public ::testing::Test
{
protected:
    // An empty accumulated text stands for having no matrix at all and passes null, which isn't
    // the same as the identity used by default.
    QMPageItemPtr Item(const QString& xml, const QMPageItemPtr& parent = nullptr,
                       const QString& accumulated = kIdentity)
    {
        // Each parse result is kept until the test ends, so the element handed to New() outlives
        // this call.
        m_parsed.push_back(Parse(xml));
        return QMPageItem::New(m_parsed.back().element, parent, false,
                               accumulated.isEmpty() ? nullptr : VizuMatrix::New(accumulated));
    }
    // Gives left, top, right and bottom, or an empty vector when no preview was made. The size
    // passed is the spread's own, so the numbers come out in unscaled points.
    std::vector<double> Box(const QMPageItemPtr& item)
    {
        item->GenPreview(m_spread);
        return item->cp_Preview() ? PointsOf(item->cp_Preview(), 1224, 792) : std::vector<double>{};
    }

    // Members are made in the order written and destroyed in reverse, so the document exists
    // before the spread is loaded and outlasts it.
    LetterDocument m_document;
    QMSpreadPtr m_spread = LoadSpread(LetterSpreadXml("ub3", {"2", "3"}));
    std::vector<ParsedElement> m_parsed;
};

} // namespace

TEST_F(QMPageItemTest, ThePreviewIsTheBoundingBoxOfTheMappedPoints)
{
    struct Case
    {
        std::vector<QPointF> anchors;
        std::vector<double> box; // left, top, right, bottom
        bool onSpread;
    };
    // The centre decides whether a box is on the spread, not its edges. From 1214 to 1234 the
    // centre is 1224, just on the right edge, and counts; from 1215 to 1235 it is 1225 and
    // doesn't. The first box sticks out to -20 but has its centre at (40, 30). Dropping fractions
    // toward zero turns -3.7 into -3, where rounding down would give -4.
    const std::vector<Case> cases{
        {{{-20, 10}, {-10, 50}, {100, 30}}, {-20, 10, 100, 50}, true},
        {{{-200, 10}, {-100, 20}}, {-200, 10, -100, 20}, false},
        // Coordinates lose their fractions toward zero.
        {{{12.7, 5.9}, {-3.7, -1.2}}, {-3, -1, 12, 5}, true},
        // A centre on the right or bottom edge counts as on the spread.
        {{{1214, 782}, {1234, 802}}, {1214, 782, 1234, 802}, true},
        {{{1215, 100}, {1235, 120}}, {1215, 100, 1235, 120}, false},
        {{{50, 60}}, {50, 60, 50, 60}, true},
    };
    for (const Case& c : cases) {
        const auto item = Item(QStringLiteral("<TextFrame Self=\"u1\" ParentStory=\"u9\" "
                                              "ItemTransform=\"1 0 0 1 0 0\">") +
                               PathXml(c.anchors) + QStringLiteral("</TextFrame>"));
        SCOPED_TRACE(::testing::PrintToString(c.box));
        const std::vector<double> box = Box(item);
        // Has to stop the test when no preview was made, as the loop below would read past the end
        // of an empty vector.
        ASSERT_EQ(box.size(), 4U);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(box[i], c.box[i], 1e-9);
        const QMPreviewObjectPtr preview = item->cp_Preview();
        EXPECT_EQ(preview->cp_OnSpread(), c.onSpread);
        EXPECT_EQ(preview->cp_SpreadID(), QStringLiteral("ub3"));
        EXPECT_TRUE(preview->cp_LockLeft() && preview->cp_LockTop() && preview->cp_LockRight() &&
                    preview->cp_LockBottom());
        EXPECT_FALSE(preview->cp_LockWidth() || preview->cp_LockHeight());
        // The absolute edges are those of the spread's own size, at least 1 by 1.
        EXPECT_NEAR(preview->cp_ALeft(), c.box[0], 1e-6);
        EXPECT_NEAR(preview->cp_ATop(), c.box[1], 1e-6);
        // The last case has a single anchor at (50, 60): its mapped box has no width, 50 - 50 = 0,
        // and the absolute width is raised to 1.
        EXPECT_NEAR(preview->cp_AWidth(), std::max(1.0, c.box[2] - c.box[0]), 1e-6);
        EXPECT_NEAR(preview->cp_AHeight(), std::max(1.0, c.box[3] - c.box[1]), 1e-6);
    }
}

TEST_F(QMPageItemTest, ReadsIdKindStoryAndVisibility)
{
    struct Case
    {
        QString xml;
        QString id, story;
        QMPageItem::e_PageItemType type;
        bool invisible;
        // Only whether this is above zero matters: with points a preview is expected, without them
        // none and a warning instead.
        int points;
    };
    const QString path = BoxPathXml(0, 0, 10, 10);
    // A table is known by its SelfGenerated value, u6t1, rather than by Self, and a polygon takes
    // its story from the TextPath inside it, here u8. A frame without a Visible attribute counts
    // as visible.
    const std::vector<Case> cases{
        {"<TextFrame Self=\"u1\" ParentStory=\"u9\" Visible=\"False\">" + path + "</TextFrame>", "u1", "u9",
         QMPageItem::Frame, true, 4},
        {"<TextFrame Self=\"u2\" ParentStory=\"u9\" Visible=\"true\">" + path + "</TextFrame>", "u2", "u9",
         QMPageItem::Frame, false, 4},
        {"<Textframe Self=\"u3\">" + path + "</Textframe>", "u3", "", QMPageItem::Frame, false, 4},
        {"<Polygon Self=\"u4\"><TextPath Self=\"u5\" ParentStory=\"u8\"/>" + path + "</Polygon>", "u4", "u8",
         QMPageItem::Frame, false, 4},
        {"<Table Self=\"u6\" SelfGenerated=\"u6t1\" ParentStory=\"u7\"/>", "u6t1", "u7", QMPageItem::Table,
         false, 0},
        {"<Cell Self=\"u6i0\" ParentStory=\"u7c\"/>", "u6i0", "u7c", QMPageItem::Cell, false, 0},
        {"<Footnote Self=\"u6f\" ParentStory=\"u7f\" visible=\"FALSE\"/>", "u6f", "u7f", QMPageItem::Footnote,
         true, 0},
    };
    for (const Case& c : cases) {
        const auto item = Item(c.xml);
        SCOPED_TRACE(c.xml.toStdString());
        EXPECT_EQ(item->cp_ID(), c.id);
        EXPECT_EQ(item->cp_StoryID(), c.story);
        EXPECT_EQ(item->cp_Type(), c.type);
        // Opened after the item is read, so the warning compared below can only come from
        // GenPreview().
        VizuModule_Log::TestCapture log;
        item->GenPreview(m_spread);
        EXPECT_EQ(static_cast<bool>(item->cp_Preview()), c.points > 0);
        if (item->cp_Preview()) {
            EXPECT_EQ(item->cp_Preview()->cp_Invisible(), c.invisible);
        } else {
            EXPECT_EQ(log.Messages(e_Level::Warning),
                      QStringList{"QMPageItem.GenPreview : p_Points Bound isn't positive."});
        }
    }
}

TEST_F(QMPageItemTest, AnEmptyGeneratedIdMakesAnInvalidItem)
{
    // The attribute is there but empty, and it still wins over Self: the ID stays empty instead of
    // falling back to u6.
    const auto item = Item(QStringLiteral("<Table Self=\"u6\" SelfGenerated=\"\" ParentStory=\"u7\"/>"));
    EXPECT_EQ(item->cp_ID(), QString());
    VizuModule_Log::TestCapture log;
    EXPECT_FALSE(item->IsValid());
    EXPECT_EQ(log.Messages(e_Level::Warning), QStringList{"QMPageItem.IsValid : PageItem ID is empty."});
}

TEST_F(QMPageItemTest, AMalformedAnchorEndsThePoints)
{
    // The capture has to start before the item is made, since the anchors are read, and the
    // warning logged, during loading.
    VizuModule_Log::TestCapture log;
    const auto item = Item(QStringLiteral(
        "<TextFrame Self=\"u1\" ParentStory=\"u9\" ItemTransform=\"1 0 0 1 0 0\"><Properties><PathGeometry>"
        "<GeometryPathType><PathPointArray>"
        "<PathPointType Anchor=\"10 20\"/><PathPointType Anchor=\"1 2 3\"/>"
        "<PathPointType Anchor=\"30 40\"/>"
        "</PathPointArray></GeometryPathType></PathGeometry></Properties>"
        "</TextFrame>"));
    // The bound is the highest index: two numbers have bound 1, while "1 2 3" has bound 2 and is
    // refused. Reading ends there, so the well-formed "30 40" after it is lost as well.
    EXPECT_EQ(log.Messages(e_Level::Warning),
              QStringList{"QMPageItem.Load : Points Data Bound is more than the maximum [1]."});
    // Only the first point is left: a box of no size at (10, 20).
    ExpectNear(Box(item), {10, 20, 10, 20});
}

TEST_F(QMPageItemTest, ALineOrPolygonWithoutTextPathHasNoStoryAndNoPoints)
{
    VizuModule_Log::TestCapture log;
    // The element has a usable path, yet its points aren't taken, as the missing TextPath ends the
    // loading first. The ID is already read by then and stays.
    const auto item =
        Item("<GraphicLine Self=\"u4\" Visible=\"false\">" + BoxPathXml(0, 0, 5, 5) + "</GraphicLine>");
    EXPECT_EQ(log.Messages(e_Level::Error), QStringList{"QMPageItem.Load : Text Path XML Is nil."});
    EXPECT_EQ(item->cp_ID(), QStringLiteral("u4"));
    EXPECT_EQ(item->cp_StoryID(), QString());
    EXPECT_TRUE(Box(item).empty());
}

TEST_F(QMPageItemTest, ANestedItemSharesItsParentsOutline)
{
    const auto frame =
        Item(FrameXml("u1", "u9", 0, 0, 100, 50, "1 0 0 1 10 20"), nullptr, "1 0 612;0 1 396;0 0 1");
    // The table's own transform and path are not used.
    const auto table =
        Item(QStringLiteral("<Table Self=\"u2\" ParentStory=\"u9\" ItemTransform=\"2 0 0 2 0 0\">") +
                 BoxPathXml(0, 0, 1, 1) + QStringLiteral("</Table>"),
             frame, "5 0 0;0 5 0;0 0 1");
    EXPECT_EQ(table->cp_Parent(), frame);
    // Each corner is moved by the frame's own shift and then by the accumulated one: left is 0 +
    // 10 + 612 = 622, top 0 + 20 + 396 = 416, right 100 + 10 + 612 = 722 and bottom 50 + 20 + 396
    // = 466.
    ExpectNear(Box(frame), {622, 416, 722, 466});
    ExpectNear(Box(table), Box(frame));
    // The two share the points but not the preview: each item makes an object of its own with
    // equal edges.
    EXPECT_NE(table->cp_Preview(), frame->cp_Preview());

    // The list is shared: the destructor of one empties it for both.
    table->Destructor();
    // Made only after the list was emptied, this cell takes the same list over from the frame and
    // so has nothing to make a preview from.
    const auto other = Item(QStringLiteral("<Cell Self=\"u3\" ParentStory=\"u9\"/>"), frame);
    VizuModule_Log::TestCapture log;
    other->GenPreview(m_spread);
    EXPECT_FALSE(other->cp_Preview());
}

TEST_F(QMPageItemTest, ThePreviewIsMadeOnce)
{
    const auto item = Item(FrameXml("u1", "u9", 0, 0, 100, 50));
    item->GenPreview(m_spread);
    const QMPreviewObjectPtr first = item->cp_Preview();
    const QMSpreadPtr other = LoadSpread(LetterSpreadXml("uc0", {"5"}));
    // The second call changes nothing, not even for another spread: the item keeps its first
    // preview, which still names ub3. An item to be shown elsewhere has to be made anew.
    item->GenPreview(other);
    EXPECT_EQ(item->cp_Preview(), first);
    EXPECT_EQ(first->cp_SpreadID(), QStringLiteral("ub3"));
}

TEST_F(QMPageItemTest, WithoutItsOwnTransformNoPointMaps)
{
    const QString xml = QStringLiteral("<TextFrame Self=\"u1\" ParentStory=\"u9\">") +
                        BoxPathXml(0, 0, 10, 10) + QStringLiteral("</TextFrame>");
    struct Case
    {
        QString accumulated;
        QString error;
    };
    // The first case lacks the item's own transform, the second has no accumulated matrix either,
    // and a different error is logged for each.
    const std::vector<Case> cases{
        {kIdentity, "QMPageItem.GenPreviewPoint : PageItem Transform Matrix Is nil."},
        {QString(), "QMPageItem.GenPreviewPoint : Result Matrix Is nil."},
    };
    for (const Case& c : cases) {
        VizuModule_Log::TestCapture log;
        const auto item = Item(xml, nullptr, c.accumulated);
        // Points that can't be mapped differ from having no points: a preview is still made, with
        // the fixed box -1, -1, 0, 0.
        ExpectNear(Box(item), {-1, -1, 0, 0});
        // One error for each of the four corners of the path, so a failed point doesn't end the
        // loop over the others.
        EXPECT_EQ(log.Messages(e_Level::Error).count(c.error), 4) << log.Messages().join('\n').toStdString();
        EXPECT_EQ(log.Messages(e_Level::Error).count("QMPageItem.GenPreview : Preview Point Is nil."), 4);
    }
}

TEST_F(QMPageItemTest, ASpreadWithoutPositiveSizeGivesNoPreview)
{
    VizuModule_Log::TestCapture log;
    const QMSpreadPtr empty = LoadSpread(SpreadFileXml("ud0", 0, QString()));
    const auto item = Item(FrameXml("u1", "u9", 0, 0, 100, 50));
    item->GenPreview(empty);
    EXPECT_FALSE(item->cp_Preview());
    // Asks only whether the warning is there, because the capture was already running while the
    // spread without pages was loaded.
    EXPECT_TRUE(log.Contains(
        e_Level::Warning,
        "QMPageItem.GenPreview : Spread #ud0 has no positive size; page item #u1 gets no preview."));
}

TEST_F(QMPageItemTest, HasNoAttributesNoEqualsAndAnUnknownTagIsReadAsAFrame)
{
    const auto item = Item(FrameXml("u1", "u9", 0, 0, 1, 1));
    VizuModule_Log::TestCapture log;
    item->Attrib("name", Variant(QStringLiteral("x")));
    // Reading the attribute gives an empty text and adds no second error: the list further down
    // names it once, for the setting before.
    EXPECT_EQ(item->Attrib("name").ToText(), QString());
    // Equality is refused even for the item itself, so items can't be found or told apart through
    // Equals().
    EXPECT_FALSE(item->Equals(item));
    EXPECT_EQ(item->ToString(), QStringLiteral("PageItem [ID: u1, ParentStoryID: u9]"));
    EXPECT_EQ(item->GetXMLTags(),
              QStringList({"Textframe", "Footnote", "Table", "Cell", "GraphicLine", "Polygon"}));

    const auto rectangle = Item("<Rectangle Self=\"u2\" ItemTransform=\"1 0 0 1 0 0\">" +
                                BoxPathXml(0, 0, 4, 4) + "</Rectangle>");
    EXPECT_EQ(rectangle->cp_Type(), QMPageItem::Frame);
    ExpectNear(Box(rectangle), {0, 0, 4, 4});
    // An unknown tag is logged as an error but doesn't stop the loading: the rectangle gets its
    // type, its points and its preview all the same.
    EXPECT_EQ(log.Messages(e_Level::Error),
              QStringList({"QMPageItem.Attrib : Invalid QMPageItem attribute: name",
                           "QMPageItem.Load : Unknown tag: Rectangle"}));
    EXPECT_EQ(log.Messages(e_Level::Warning).size(), 1);
}
