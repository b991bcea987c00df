// Spreads read from small spread files, one feature each: two Letter pages,
// a master spread, a frame inside a group inside a rectangle, text on a
// path, a page without geometry, duplicate page item IDs, and a table, a cell
// and a footnote anchored through AddPageItems. Names, order, size and the
// composed picture.
#include "model/spreads/QMSpread.h"

#include "library/files/VizuModule_Log.h"
#include "model/ModelTestSupport.h"
#include "model/SpreadFixtures.h"

#include <QColor>
#include <QPainter>
#include <utility>
#include <vector>

using VizuModule_Log::e_Level;
using namespace modeltest;

namespace {

// Keeps the order of the list and any repeated ID, so a comparison with the result checks order
// and number as well as content.
QStringList IDs(const QMSpread::PageItemList& items)
{
    QStringList ids;
    for (const QMPageItemPtr& item : items)
        ids << item->cp_ID();
    return ids;
}

// GetPageItems returns a pointer to the list, which is dereferenced here for the overload above.
QStringList IDs(const QMSpreadPtr& spread)
{
    return IDs(*spread->GetPageItems());
}

QImage Filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

} // namespace

TEST(QMSpread, TwoLetterPagesSideBySide)
{
    // Declared first and therefore destroyed last, so the document's settings stand for as long as
    // the spread is in use.
    const LetterDocument document;
    VizuModule_Log::TestCapture log;
    const QMSpreadPtr spread = LoadSpread(LetterSpreadXml("ub3", {"2", "3"}));
    EXPECT_TRUE(log.Messages().isEmpty()) << log.Messages().join('\n').toStdString();
    EXPECT_TRUE(spread->IsValid());
    EXPECT_FALSE(spread->IsMaster());
    // The name joins the numbers of the two pages, and the width below is the sum of theirs: 612 +
    // 612 = 1224.
    EXPECT_EQ(spread->GetName(), QStringLiteral("2-3"));
    EXPECT_EQ(spread->GetWidth(), 1224);
    EXPECT_EQ(spread->GetHeight(), 792);
    const auto bounds = spread->cp_Bounds();
    EXPECT_EQ(
        (std::vector<double>{bounds->GetLeft(), bounds->GetTop(), bounds->GetRight(), bounds->GetBottom()}),
        (std::vector<double>{0, 0, 1224, 792}));
    EXPECT_EQ(spread->ToString(), QStringLiteral("Spread: 2-3 [ID: ub3, Width: 1224, Height 792]"));
    ASSERT_EQ(spread->GetPages().size(), 2U);
    EXPECT_EQ(spread->GetPages()[1]->Attrib("SiblingIndex").ToText(), QStringLiteral("1"));
    EXPECT_EQ(spread->GetPages()[0]->Attrib("SiblingCount").ToText(), QStringLiteral("2"));

    // The picture: one pixel per point, the second page from x = 612, each framed in black.
    EXPECT_TRUE(spread->GetSpreadPicture().isNull());
    // Both pictures are smaller than their page and are stretched over its whole area, so the 10
    // by 20 picture colours the pixel at (300, 400). They must be set before LoadSpreadPicture,
    // which composes what the pages hold at that moment.
    spread->GetPages()[0]->SetPicture(Filled(10, 20, Qt::red));
    spread->GetPages()[1]->SetPicture(Filled(300, 100, Qt::blue));
    spread->LoadSpreadPicture();
    const QImage picture = spread->GetSpreadPicture();
    EXPECT_EQ(picture.size(), QSize(1224, 792));
    EXPECT_EQ(picture.format(), QImage::Format_ARGB32);
    EXPECT_EQ(picture.pixelColor(300, 400), QColor(Qt::red));
    // The frames lie inside the page areas: column 611 is the right side of the first frame, 612
    // the left side of the second, and 613 already shows the second picture. Nothing is drawn
    // outside 1224 by 792.
    EXPECT_EQ(picture.pixelColor(611, 400), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(612, 400), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(613, 400), QColor(Qt::blue));
    EXPECT_EQ(picture.pixelColor(900, 0), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(1223, 791), QColor(Qt::black));
}

// Pages drawn at their own size with opaque pixels are copied instead of
// painted; the picture must be the one painting gives, pixel for pixel.
TEST(QMSpread, CopiedPagesComposeAsPaintedOnes)
{
    const LetterDocument document;
    // Repeatable noise: the same seed gives the same image, and the unsigned product wraps round
    // by definition. As neighbouring pixels differ, a page copied one column or row off would not
    // compare equal.
    const auto noise = [](QSize size, uint32_t seed, int alpha) {
        QImage image(size, QImage::Format_ARGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                seed = seed * 1664525U + 1013904223U;
                image.setPixel(x, y, qRgba(seed >> 24, (seed >> 16) & 0xff, (seed >> 8) & 0xff, alpha));
            }
        return image;
    };
    // One pixel let through: the scan for opacity must see it wherever it lies.
    const auto withClearPixel = [](QImage image, int x, int y) {
        // Copied as it is, this pixel would keep the colour 10, 20, 30 at alpha 0. Painted over a
        // transparent background it leaves 0 in all four channels, so a wrongly copied page is
        // noticed. The image comes in by value, and writing to it detaches it from the caller's
        // data.
        image.setPixel(x, y, qRgba(10, 20, 30, 0));
        return image;
    };
    const QSize page(612, 792);
    struct Case
    {
        const char* what;
        QImage left;
        QImage right;
    };
    // Besides the plain opaque pair, the cases cover reasons why a page may not simply be copied:
    // no picture, translucent pixels, another size, another format. Column 609 is close to the end
    // of a row of 612 but still inside the frame; at 611 the black line would cover the clear
    // pixel.
    const std::vector<Case> cases{
        {"both opaque at their size", noise(page, 1, 255), noise(page, 2, 255)},
        {"one without a picture", QImage(), noise(page, 3, 255)},
        {"one translucent", noise(page, 4, 255), noise(page, 5, 90)},
        {"one clear pixel amid the row", withClearPixel(noise(page, 9, 255), 305, 400), QImage()},
        {"one clear pixel at the row's end", QImage(), withClearPixel(noise(page, 10, 255), 609, 400)},
        {"one at another size", noise(QSize(300, 400), 6, 255), noise(page, 7, 255)},
        {"one of another format", noise(page, 8, 255).convertToFormat(QImage::Format_RGB32), QImage()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh spread for each case, so that no picture from the case before remains.
        const QMSpreadPtr spread = LoadSpread(LetterSpreadXml("ub3", {"2", "3"}));
        spread->GetPages()[0]->SetPicture(c.left);
        spread->GetPages()[1]->SetPicture(c.right);
        spread->LoadSpreadPicture();
        QImage painted(1224, 792, QImage::Format_ARGB32);
        // A new QImage has undefined content, so the background has to be cleared before anything
        // is drawn or compared.
        painted.fill(Qt::transparent);
        QPainter g(&painted);
        // The hint matters for the picture of 300 by 400, which is scaled to the page. With other
        // scaling its pixels would differ from those of the spread's picture.
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        // A pen of width 0 is cosmetic and draws a line of one pixel whatever the scale.
        g.setPen(QPen(Qt::black, 0));
        // The left page comes first, and each frame is drawn after its own picture, so the line
        // covers the picture's outermost pixels. A null picture stands for a page without one,
        // whose area becomes white.
        for (const auto& [area, picture] :
             {std::pair{QRect(0, 0, 612, 792), c.left}, std::pair{QRect(612, 0, 612, 792), c.right}}) {
            if (picture.isNull())
                g.fillRect(area, Qt::white);
            else
                g.drawImage(area, picture);
            // Such a pen makes drawRect cover one pixel more than the rectangle's width and
            // height. Taking one off keeps the frame of the left page in columns 0 to 611.
            g.drawRect(area.adjusted(0, 0, -1, -1));
        }
        // Painting has to be finished before the image is compared.
        g.end();
        EXPECT_TRUE(spread->GetSpreadPicture() == painted);
    }
}

TEST(QMSpread, PageWidthsAreWholeBeforeTheyAreSummed)
{
    const LetterDocument document;
    const QMSpreadPtr spread =
        LoadSpread(SpreadFileXml("ub3", 2,
                                 PageXml("ub4", "4", "0 0 841.89 595.2756", "1 0 0 1 -595.2756 -420.9") +
                                     PageXml("ub5", "5", "0 0 841.89 595.2756", "1 0 0 1 0 -420.9")));
    // Each width of 595.2756 is cut to 595 before adding, which makes 1190; the unrounded sum
    // would be 1190.5512. The height shows that the fraction is dropped, not rounded: 841.89
    // becomes 841.
    EXPECT_EQ(spread->GetWidth(), 1190);
    EXPECT_EQ(spread->GetHeight(), 841);
    spread->GetPages()[1]->SetPicture(Filled(4, 4, Qt::green));
    spread->LoadSpreadPicture();
    const QImage picture = spread->GetSpreadPicture();
    EXPECT_EQ(picture.size(), QSize(1190, 841));
    // The first page has no picture: white inside its frame.
    EXPECT_EQ(picture.pixelColor(300, 300), QColor(Qt::white));
    // The second page starts at the whole width of the first, so its frame is at 595 and its
    // picture begins at 596.
    EXPECT_EQ(picture.pixelColor(595, 300), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(596, 300), QColor(Qt::green));
}

TEST(QMSpread, NamesFromPageNumbers)
{
    const LetterDocument document;
    struct Case
    {
        QStringList pages;
        bool master;
        const char* name;
    };
    // A page name that is no number counts as 0, and the smaller number comes first: "12" and "A"
    // give "0-12". When both ends are the same, one is enough, so "i" and "ii" give "0". A master
    // spread takes the name of its first page as it stands and adds "-Master", even if that name
    // is a number.
    const std::vector<Case> cases{
        {{"2", "3"}, false, "2-3"},     {{"5"}, false, "5"},
        {{"i", "ii"}, false, "0"},      {{"12", "A"}, false, "0-12"},
        {{"B", "C"}, true, "B-Master"}, {{"7", "8"}, true, "7-Master"},
    };
    for (const Case& c : cases) {
        // The master flag goes both into the spread's text and to LoadSpread, and its first page
        // has to report the same flag.
        const QMSpreadPtr spread = LoadSpread(LetterSpreadXml("ua0", c.pages, {}, c.master), c.master);
        EXPECT_EQ(spread->GetName(), QString::fromLatin1(c.name)) << c.name;
        EXPECT_EQ(spread->IsMaster(), c.master) << c.name;
        EXPECT_EQ(spread->GetPages().front()->IsMaster(), c.master) << c.name;
    }
}

TEST(QMSpread, AWidthBelowTheDocumentsIsRaisedButTheBoundsKeepIt)
{
    const LetterDocument document;
    VizuModule_Log::TestCapture log;
    const QMSpreadPtr spread =
        LoadSpread(SpreadFileXml("ub3", 1, PageXml("ub4", "1", "0 0 700 300", "1 0 0 1 0 -350")));
    EXPECT_EQ(spread->GetWidth(), 612);
    EXPECT_EQ(spread->GetHeight(), 792);
    EXPECT_EQ(spread->cp_Bounds()->GetRight(), 300);
    EXPECT_EQ(spread->cp_Bounds()->GetBottom(), 700);
    EXPECT_EQ(log.Messages(e_Level::Warning),
              QStringList({"QMSpread.Load : Page Width is less than the minimum [612].",
                           "QMSpread.Load : Page Height is less than the minimum [792]."}));
}

TEST(QMSpread, CompareOrdersMastersFirstThenByNumberThenByText)
{
    const LetterDocument document;
    struct Case
    {
        QStringList a;
        bool aMaster;
        QStringList b;
        bool bMaster;
        int32_t order;
    };
    // For ordinary spreads the result is the difference of the first numbers, not just a sign: 2 -
    // 12 = -10. If the numbers are equal the names decide, and "3-4" comes after "3". "i" and
    // "ii", "iii" are both named "0" and compare equal. Masters are ordered by text with case
    // taken into account, so "a" comes after "B".
    const std::vector<Case> cases{
        {{"10"}, false, {"9"}, false, 1},        {{"2"}, false, {"12"}, false, -10},
        {{"3", "4"}, false, {"3"}, false, 1},    {{"0"}, false, {"1"}, false, -1},
        {{"i"}, false, {"ii", "iii"}, false, 0}, {{"A"}, true, {"1"}, false, -1},
        {{"1"}, false, {"A"}, true, 1},          {{"B"}, true, {"A"}, true, 1},
        {{"a"}, true, {"B"}, true, 1},
    };
    for (const Case& c : cases) {
        const QMSpreadPtr a = LoadSpread(LetterSpreadXml("ua0", c.a, {}, c.aMaster), c.aMaster);
        const QMSpreadPtr b = LoadSpread(LetterSpreadXml("ub0", c.b, {}, c.bMaster), c.bMaster);
        EXPECT_EQ(a->Compare(b), c.order)
            << a->GetName().toStdString() << " / " << b->GetName().toStdString();
    }
    VizuModule_Log::TestCapture log;
    // The empty ID makes this spread invalid. Compare asks for the validity of the other spread,
    // which logs the warning, and puts the valid one first with -1.
    const QMSpreadPtr nameless = LoadSpread(SpreadFileXml("", 1, PageXml("ub4", "1")));
    EXPECT_EQ(LoadSpread(LetterSpreadXml("ua0", {"1"}))->Compare(nameless), -1);
    EXPECT_TRUE(log.Contains(e_Level::Warning, "QMSpread.IsValid : Spread ID is empty."));
}

// A text frame in a group in a rectangle, on the right page of a spread of
// two Letter pages; each corner worked out by hand through frame, group
// (turned a quarter), rectangle and the spread-to-picture translation.
TEST(QMSpread, TransformsAccumulateThroughGroupsAndRectangles)
{
    const LetterDocument document;
    const QString frame = FrameXml("uf1", "us1", 0, 0, 30, 40, "1 0 0 1 5 5");
    // The corner (0, 0) becomes (5, 5) through the frame. The group maps (x, y) to (20 - y, 10 +
    // x), giving (15, 15), and the rectangle moves that to (115, 65). The step to the picture adds
    // 612 and 396, the opposite of the first page's translation, and ends at (727, 461).
    const QString items = QStringLiteral("<Rectangle Self=\"ur1\" ItemTransform=\"1 0 0 1 100 50\">"
                                         "<Group Self=\"ug1\" ItemTransform=\"0 1 -1 0 20 10\">") +
                          frame + QStringLiteral("</Group></Rectangle>");
    const QMSpreadPtr spread = LoadSpread(LetterSpreadXml("ub3", {"2", "3"}, items));
    // Group and rectangle pass their transforms on but make no page item themselves. The assertion
    // also guards the call of front on the list.
    ASSERT_EQ(IDs(spread), QStringList{"uf1"});
    const QMPageItemPtr item = spread->GetPageItems()->front();
    item->GenPreview(spread);
    // (0,0) -> (727,461), (0,40) -> (687,461), (30,40) -> (687,491), (30,0) -> (727,491).
    const std::vector<double> box = PointsOf(item->cp_Preview(), 1224, 792);
    // Left, top, right and bottom are the smallest and largest coordinates of the four turned
    // corners. The quarter turn makes a box 40 wide and 30 high out of a frame 30 wide and 40
    // high.
    const std::vector<double> corners{687, 461, 727, 491};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(box[i], corners[i], 1e-9) << i;
    EXPECT_TRUE(item->cp_Preview()->cp_OnSpread());
}

TEST(QMSpread, TheOriginIsTheFirstPagesBoundsCorner)
{
    const LetterDocument document;
    // The page's bounds start at (-50, -20) of its own coordinates.
    const QMSpreadPtr spread =
        LoadSpread(SpreadFileXml("ub3", 1,
                                 PageXml("ub4", "1", "-20 -50 772 562", "1 0 0 1 -300 -400") +
                                     FrameXml("uf1", "us1", 0, 0, 10, 10, "1 0 0 1 -350 -420")));
    const QMPageItemPtr item = spread->GetPageItems()->front();
    item->GenPreview(spread);
    ExpectNear(PointsOf(item->cp_Preview(), 612, 792), {0, 0, 10, 10});
}

TEST(QMSpread, TextOnPathMakesAnItemOnlyForLinesAndPolygons)
{
    const LetterDocument document;
    const QString path = BoxPathXml(0, 0, 20, 20);
    const QString textPath = QStringLiteral("<TextPath Self=\"utp\" ParentStory=\"us2\"/>");
    // Line and polygon with a text path are the two that count. The polygon without one, and the
    // oval and rectangle that do have one, check both halves of that rule. The frame inside the
    // button must not be found either.
    const QString items =
        "<GraphicLine Self=\"ul1\" ItemTransform=\"1 0 0 1 0 0\">" + textPath + path + "</GraphicLine>" +
        "<Polygon Self=\"ul2\" ItemTransform=\"1 0 0 1 0 0\">" + textPath + path + "</Polygon>" +
        "<Polygon Self=\"ul3\" ItemTransform=\"1 0 0 1 0 0\">" + path + "</Polygon>" +
        "<Oval Self=\"ul4\" ItemTransform=\"1 0 0 1 0 0\">" + textPath + path + "</Oval>" +
        "<Rectangle Self=\"ul5\" ItemTransform=\"1 0 0 1 0 0\">" + textPath + path + "</Rectangle>" +
        "<Button Self=\"ul6\">" + FrameXml("ul7", "us3", 0, 0, 1, 1) + "</Button>" + "<Image Self=\"ul8\"/>";
    VizuModule_Log::TestCapture log;
    const QMSpreadPtr spread = LoadSpread(LetterSpreadXml("ub3", {"1"}, items));
    EXPECT_EQ(IDs(spread), QStringList({"ul1", "ul2"}));
    EXPECT_EQ(spread->GetPageItemsForStory("us2").size(), 2U);
    // Story IDs are compared without regard to case, so "US2" finds the items of "us2".
    EXPECT_TRUE(spread->HasPageItemsForStory("US2"));
    EXPECT_FALSE(spread->HasPageItemsForStory("us3"));
    // Elements that make no item are passed over silently while a spread is loaded.
    EXPECT_TRUE(log.Messages().isEmpty()) << log.Messages().join('\n').toStdString();
}

TEST(QMSpread, APageWithoutGeometryTakesTheDocumentsSize)
{
    const LetterDocument document;
    VizuModule_Log::TestCapture log;
    const QMSpreadPtr spread = LoadSpread(
        SpreadFileXml("ub3", 1,
                      PageXml("ub4", "7", QString(), QString(), "GridStartingPoint=\"TopOutside\"") +
                          FrameXml("uf1", "us1", 10, 20, 110, 220),
                      false, 0));
    // The page checks its bounds before its transform, and the warnings appear in that order. A
    // third one about the grid is missing because "GridStartingPoint" is given.
    EXPECT_EQ(log.Messages(e_Level::Warning),
              QStringList({"QMPage.Load : Page XML Node doesn't have valid GeometricBound values.",
                           "QMPage.Load : Page XML Node doesn't have valid ItemTransform values."}));
    EXPECT_EQ(spread->GetName(), QStringLiteral("7"));
    EXPECT_EQ(spread->GetWidth(), 612);
    EXPECT_EQ(spread->GetHeight(), 792);
    // Bound on the left, the single page is built right of the spine, centred on y = 0.
    const QMPageItemPtr item = spread->GetPageItems()->front();
    item->GenPreview(spread);
    // The built transform is (0, -396), half of 792 upwards. Going to the picture undoes it, so y
    // runs from 20 + 396 = 416 to 220 + 396 = 616, while x stays at 10 to 110.
    ExpectNear(PointsOf(item->cp_Preview(), 612, 792), {10, 416, 110, 616});
}

TEST(QMSpread, ALaterPageItemWithAnIdHeldAlreadyIsDropped)
{
    const LetterDocument document;
    const QString items =
        FrameXml("uf1", "us1", 0, 0, 10, 10) +
        FrameXml("uf1", "us2", 0, 0, 20, 20, "1 0 0 1 0 0", "<Table Self=\"ut1\" ParentStory=\"us2\"/>") +
        FrameXml("uf2", "us1", 0, 0, 30, 30);
    VizuModule_Log::TestCapture log;
    const QMSpreadPtr spread = LoadSpread(LetterSpreadXml("ub3", {"1"}, items));
    // The table inside the dropped frame was registered first and stays.
    EXPECT_EQ(IDs(spread), QStringList({"uf1", "ut1", "uf2"}));
    // The first holder of an ID wins: the story is still "us1", not the "us2" of the dropped
    // frame. The lookup by story below returns its items in list order.
    EXPECT_EQ(spread->GetPageItems()->front()->cp_StoryID(), QStringLiteral("us1"));
    EXPECT_EQ(log.Messages(e_Level::Warning),
              QStringList{"QMSpread.LoadChild : There is already a page item with ID: uf1"});
    EXPECT_EQ(IDs(spread->GetPageItemsForStory("us1")), QStringList({"uf1", "uf2"}));
}

TEST(QMSpread, AnchoredTablesCellsAndFootnotesJoinTheirStorysFirstItem)
{
    const LetterDocument document;
    const QMSpreadPtr spread =
        LoadSpread(LetterSpreadXml("ub3", {"2", "3"},
                                   FrameXml("uf1", "us1", 0, 0, 100, 50, "1 0 0 1 -500 -300") +
                                       FrameXml("uf2", "us1", 0, 0, 100, 50, "1 0 0 1 100 100")));
    const auto anchored = [](const char* xml) { return QString::fromUtf8(xml); };
    // The log starts after loading, so the messages checked below come from AddPageItems.
    VizuModule_Log::TestCapture log;
    // The texts are taken in turn and each looks up its host by "ParentPageItemParentStory". The
    // order matters, because "un1" refers to the story "ut1s", which exists here once the table
    // before it has been added.
    spread->AddPageItems({
        anchored("<Table Self=\"ut1\" SelfGenerated=\"ut1g\" ParentStory=\"ut1s\" "
                 "ParentPageItemParentStory=\"us1\"/>"),
        // Its story has no page item here: left out, and the rest go on.
        anchored("<Footnote Self=\"un0\" ParentStory=\"un0s\" ParentPageItemParentStory=\"us9\"/>"),
        anchored("<Cell Self=\"uc1\" ParentStory=\"uc1s\" ParentPageItemParentStory=\"us1\"/>"),
        // A later text may name the story of an item an earlier one made.
        anchored("<Footnote Self=\"un1\" ParentStory=\"un1s\" ParentPageItemParentStory=\"ut1s\"/>"),
        anchored("<Story Self=\"ux\" ParentPageItemParentStory=\"us1\"/>"),
    });
    // New items are appended in the order of the texts. The table appears as "ut1g": its
    // "SelfGenerated" value takes precedence over "Self".
    EXPECT_EQ(IDs(spread), QStringList({"uf1", "uf2", "ut1g", "uc1", "un1"}));
    EXPECT_EQ(log.Messages(e_Level::Warning),
              QStringList{"QMSpread.AddPageItems : No pageitems found for story #us9."});
    EXPECT_EQ(log.Messages(e_Level::Error), QStringList{"QMSpread.LoadChild : Unprocessed tag: Story"});

    // Nested items share the outline of the story's first item.
    for (const QMPageItemPtr& item : *spread->GetPageItems())
        item->GenPreview(spread);
    const auto items = *spread->GetPageItems();
    // Two frames belong to "us1", and the outline must be that of the first, "uf1". The footnote
    // "un1" gets there by way of the table, which has the same outline.
    ExpectNear(PointsOf(items[2]->cp_Preview(), 1224, 792), PointsOf(items[0]->cp_Preview(), 1224, 792));
    ExpectNear(PointsOf(items[4]->cp_Preview(), 1224, 792), PointsOf(items[0]->cp_Preview(), 1224, 792));
    EXPECT_EQ(items[3]->cp_Type(), QMPageItem::Cell);
    EXPECT_EQ(items[4]->cp_Type(), QMPageItem::Footnote);

    // Text that is not XML ends the call; what came before stays.
    log.Clear();
    spread->AddPageItems(
        {anchored("<Cell Self=\"uc2\" ParentStory=\"x\" ParentPageItemParentStory=\"us1\"/>"),
         anchored("<Cell"), anchored("<Cell Self=\"uc3\" ParentPageItemParentStory=\"us1\"/>")});
    // Skips the five items from before. "uc2" was added ahead of the broken text, whereas "uc3"
    // after it is not reached.
    EXPECT_EQ(IDs(spread).mid(5), QStringList{"uc2"});
    ASSERT_EQ(log.Messages(e_Level::Error).size(), 1);
    // Just the beginning is compared, as the rest of the message may be worded differently by the
    // XML parser.
    EXPECT_TRUE(log.Messages(e_Level::Error).front().startsWith("QMSpread.AddPageItems ~ "));
}

TEST(QMSpread, WithoutPagesItHasNoNameSizeOrPicture)
{
    const LetterDocument document;
    VizuModule_Log::TestCapture log;
    const QMSpreadPtr spread = LoadSpread(SpreadFileXml("ud0", 0, QString()));
    EXPECT_EQ(log.Messages(e_Level::Warning), QStringList{"QMSpread.Load : Pages Bound isn't positive."});
    // With no page to take a name from, the list entry shows the ID instead.
    EXPECT_EQ(spread->GetListEntry(), QStringLiteral("(ID ud0)"));
    // The document's minimum width is not applied here: without pages the width reads as 0, and
    // the log gets an error for the attribute. The bounds start at -1.
    EXPECT_EQ(spread->GetWidth(), 0);
    EXPECT_EQ(spread->cp_Bounds()->GetLeft(), -1);
    EXPECT_TRUE(log.Contains(e_Level::Error, "QMSpread.Attrib : Invalid QMSpread attribute: width"));
    // Composing without pages must simply leave the picture null.
    spread->LoadSpreadPicture();
    EXPECT_TRUE(spread->GetSpreadPicture().isNull());

    spread->Destructor();
    // A second call must do no harm, since the first has already let the pages go.
    spread->Destructor();
    EXPECT_TRUE(spread->GetPages().empty());
    EXPECT_FALSE(spread->IsValid());
}
