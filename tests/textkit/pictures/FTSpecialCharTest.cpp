// Special-character markers: factories, identity, kit XML and RTF, their
// look and their clicks.

#include "../document/DocumentTestSupport.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_Table.h"
#include "library/files/VizuModule_Log.h"
#include "library/geometry/VizuBounds.h"
#include "PictureTestSupport.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/rtf/RTFWriter.h"

#include <gtest/gtest.h>

namespace {

using ContentType = IDML_Global::e_IDML_ContentType;
using Kind = QMTypes::e_SpecialCharType;
using VizuModule_Log::e_Level;

// Checks the inline markers that stand in the text for footnotes, page items, IDML characters and
// tables. The fixture builds markers through the static factories of FTSpecialChar against its
// inherited control, with Link, Bounds and Texts making the dictionaries they take. Results are
// read back as XML through ItemXml, as pixels through GetPreview or Placed, and as log messages
// through a TestCapture. Hovering goes through the control, while clicks reach a story collection
// held statically by FTSpecialChar, so a test that sets one up depends on TearDown to remove it.
DictionaryPtr Link(const QString& self)
{
    // The single "Self" entry is what FactoriesForEveryKind reads back through GetHyperlinkInfo to
    // show that the marker still gives access to its link.
    return std::make_shared<Dictionary>(Dictionary{{QStringLiteral("Self"), self}});
}

// Cells by id with their bounds (left, top, right, bottom), the table's
// bounds under "TABLE".
DictionaryPtr Bounds(std::initializer_list<std::pair<QString, QRectF>> cells)
{
    // QRectF gives right() as left plus width, so a rectangle built from the points (39, 0) and
    // (100, 20) passes on exactly 39, 0, 100, 20.
    auto bounds = std::make_shared<Dictionary>();
    for (const auto& [id, rect] : cells)
        bounds->SetValue(id, Variant(VizuBounds::New(rect.left(), rect.top(), rect.right(), rect.bottom())));
    return bounds;
}

DictionaryPtr Texts(std::initializer_list<std::pair<QString, QString>> cells)
{
    // A cell that has bounds but no entry here counts as a cell without text. Table() leaves c3
    // out for that purpose.
    auto texts = std::make_shared<Dictionary>();
    for (const auto& [id, text] : cells)
        texts->SetValue(id, text);
    return texts;
}

class FTSpecialCharTest : public kittest::DocumentFixture
{
protected:
    // The collection is static and would otherwise stay in place for the next test, where a click
    // could select stories in a collection that test never set up.
    void TearDown() override { FTSpecialChar::Setup(nullptr); }

    std::shared_ptr<FTSpecialChar> Footnote(const QString& story = QStringLiteral("u9"), int32_t style = 5)
    {
        // Each call makes a new object. Two calls with the same arguments give markers that are
        // equal by Equals and still distinct, which the hover test relies on.
        return FTSpecialChar::CreateFootnoteSpecialChar(Link(QStringLiteral("h1")), style, &control, story);
    }
    std::shared_ptr<FTSpecialChar> IDMLChar(ContentType contentType, int32_t style = 2)
    {
        return FTSpecialChar::CreateIDMLSpecialChar(nullptr, style, &control, contentType);
    }
    // Cells c1 (0-40 × 0-20) and c2 (39-100 × 0-20) with texts, c3 (0-50 ×
    // 20-40) without; the table 100 × 40.
    std::shared_ptr<FTSpecialChar> Table(double zoom = 1.0)
    {
        // The cells c1 and c2 overlap between x 39 and 40, so a point at x 39 lies in both and
        // shows which cell wins. The area right of x 50 and below y 20 belongs to no cell, which
        // gives the click test a miss inside the table.
        return FTSpecialChar::CreateTableSpecialChar(
            nullptr, 7, &control, QStringLiteral("c1"),
            Bounds({{QStringLiteral("TABLE"), QRectF(QPointF(0, 0), QPointF(100, 40))},
                    {QStringLiteral("c1"), QRectF(QPointF(0, 0), QPointF(40, 20))},
                    {QStringLiteral("c2"), QRectF(QPointF(39, 0), QPointF(100, 20))},
                    {QStringLiteral("c3"), QRectF(QPointF(0, 20), QPointF(50, 40))}}),
            Texts({{QStringLiteral("c1"), QStringLiteral("A")}, {QStringLiteral("c2"), QStringLiteral("B")}}),
            zoom);
    }
    // The marker drawn with its top-left corner at the display's origin.
    QImage Placed(FTSpecialChar& marker, int width = 120, int height = 60)
    {
        // With the marker at the origin, a point in the display is also a point in the marker's
        // box. The tests of mouse movement and clicks on tables place the marker first for this
        // reason.
        return Drawn(width, height, [&](FTGraphics& g) {
            marker.drawForeground(g, 0, 0, marker.getPicture().height(), 0, width, 0.0, 0.0, false, 1.0);
        });
    }
};

TEST_F(FTSpecialCharTest, FactoriesForEveryKind)
{
    // The fractional bounds show that the size is cut and not rounded: 350.6 × 120.9 has to give
    // 350 × 120 in the XML below, where rounding would give 351 × 121.
    const auto table = FTSpecialChar::CreateTableSpecialChar(
        nullptr, 7, &control, QStringLiteral("c1"),
        Bounds({{QStringLiteral("TABLE"), QRectF(QPointF(0, 0), QPointF(350.6, 120.9))}}), Texts({}), 1.0);
    // The loop below dereferences every marker, so a nil table has to end the test here.
    ASSERT_TRUE(table);
    struct Case
    {
        std::shared_ptr<FTSpecialChar> marker;
        Kind kind;
        bool canDelete;
        QString xml;
    };
    // The kind decides which attributes are written: footnotes, page items and tables carry a
    // StoryID, IDML characters carry CanDelete and ContentType in its place. The order of the
    // attributes counts as well, because the whole string is compared.
    const Case cases[] = {
        {Footnote(QStringLiteral("u1a2")), Kind::FOOTNOTE, false,
         "<FTSpecialChar CombStyleID=\"5\" Type=\"FOOTNOTE\" StoryID=\"u1a2\" w=\"43\" h=\"15\" sw=\"43\" "
         "sh=\"15\" "
         "/>"},
        {FTSpecialChar::CreatePageItemSpecialChar(nullptr, -1, &control, QString()), Kind::PAGEITEM, false,
         "<FTSpecialChar CombStyleID=\"-1\" Type=\"PAGEITEM\" StoryID=\"\" w=\"47\" h=\"15\" sw=\"47\" "
         "sh=\"15\" />"},
        {IDMLChar(ContentType::NextPageNumber), Kind::IDMLCHAR, true,
         "<FTSpecialChar CombStyleID=\"2\" Type=\"IDMLCHAR\" CanDelete=\"True\" "
         "ContentType=\"NEXT-PAGE-NUMBER\" "
         "w=\"75\" h=\"15\" sw=\"75\" sh=\"15\" />"},
        {IDMLChar(ContentType::TextVariable), Kind::IDMLCHAR, false,
         "<FTSpecialChar CombStyleID=\"2\" Type=\"IDMLCHAR\" CanDelete=\"False\" "
         "ContentType=\"TEXT-VARIABLE\" "
         "w=\"75\" h=\"15\" sw=\"75\" sh=\"15\" />"},
        {table, Kind::TABLE, false,
         "<FTSpecialChar CombStyleID=\"7\" Type=\"TABLE\" StoryID=\"c1\" w=\"350\" h=\"120\" sw=\"350\" "
         "sh=\"120\" "
         "/>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.marker->GetType(), c.kind) << c.xml.toStdString();
        EXPECT_EQ(c.marker->CanDelete(), c.canDelete) << c.xml.toStdString();
        EXPECT_EQ(ItemXml(*c.marker), c.xml);
        EXPECT_EQ(c.marker->getLength(), 1);
        EXPECT_FALSE(c.marker->isMonolithic());
        EXPECT_FALSE(c.marker->isResizable());
        // Probes the last pixel of the picture, for the footnote of 43 × 15 the point (42, 14). No
        // handle may answer there, in line with the marker not being resizable.
        EXPECT_EQ(c.marker->isPointInHandle(c.marker->getPicture().width() - 1,
                                            c.marker->getPicture().height() - 1),
                  FTPicture::kNoHandle);
    }
    EXPECT_EQ(cases[0].marker->GetHyperlinkInfo()->Value(QStringLiteral("Self")).ToText(), "h1");
    EXPECT_EQ(cases[0].marker->GetStyleID(), 5);
    EXPECT_EQ(cases[2].marker->GetContentType(), ContentType::NextPageNumber);
}

TEST_F(FTSpecialCharTest, WhichIDMLCharactersMayBeDeleted)
{
    // The flag follows from the content type alone here: text variables, their numbers, plain text
    // and footnotes are kept, the others may be deleted. The label colours further down split the
    // same types the same way, so a change to one list concerns the other.
    const std::pair<ContentType, bool> cases[] = {
        {ContentType::AutoPageNumber, true}, {ContentType::NextPageNumber, true},
        {ContentType::PrevPageNumber, true}, {ContentType::TextVariableNumber, false},
        {ContentType::SectionMarker, true},  {ContentType::RightIndentTab, true},
        {ContentType::IndentHereTab, true},  {ContentType::EndNestedStyle, true},
        {ContentType::TextVariable, false},  {ContentType::Text, false},
        {ContentType::Footnote, false},
    };
    for (const auto& [contentType, deletable] : cases)
        EXPECT_EQ(IDMLChar(contentType)->CanDelete(), deletable) << static_cast<int32_t>(contentType);
}

TEST_F(FTSpecialCharTest, EqualsComparesWhatTheStoryNeedsBack)
{
    const auto footnote = Footnote();
    const auto deletable = IDMLChar(ContentType::AutoPageNumber);
    // Matches the marker above in kind, style 2 and content type, but has no CanDelete attribute,
    // which reads as false. The pair therefore differs in deletability only.
    const auto rebuilt = FTSpecialChar::fromXML(
        &control,
        Element(QStringLiteral(
            "<FTSpecialChar Type=\"IDMLCHAR\" CombStyleID=\"2\" ContentType=\"AUTO-PAGE-NUMBER\"/>")));
    ASSERT_TRUE(rebuilt);
    // Without this difference the "deletability" case below would compare two markers alike in
    // every respect and prove nothing.
    ASSERT_FALSE(rebuilt->CanDelete());
    struct Case
    {
        std::shared_ptr<VizuEqualsObj> left;
        std::shared_ptr<VizuEqualsObj> right;
        bool equal;
        const char* what;
    };
    // The unequal cases change as little as they can. The page item keeps style 5 and story u9 but
    // is 47 wide instead of 43, and the bounds have the footnote's 43 × 15 without being a marker.
    const Case cases[] = {
        {footnote,
         FTSpecialChar::CreateFootnoteSpecialChar(Link(QStringLiteral("other")), 5, &control,
                                                  QStringLiteral("u9")),
         true, "another hyperlink"},
        {footnote, Footnote(QStringLiteral("U9")), true, "the story's letter case"},
        {deletable, rebuilt, true, "deletability"},
        {footnote, Footnote(QStringLiteral("u10")), false, "another story"},
        {footnote, Footnote(QStringLiteral("u9"), 6), false, "another combined style"},
        {footnote, FTSpecialChar::CreatePageItemSpecialChar(nullptr, 5, &control, QStringLiteral("u9")),
         false, "another kind and size"},
        {deletable, IDMLChar(ContentType::NextPageNumber), false, "another content type"},
        {Table(), Table(), true, "tables of one size"},
        {footnote, nullptr, false, "nil"},
        {footnote, VizuBounds::New(0, 0, 43, 15), false, "another class"},
    };
    // The left side is a marker in each case, so the cast gives an object to call. The right side
    // stays a base pointer because Equals has to cope with nil and with other classes.
    for (const Case& c : cases)
        EXPECT_EQ(std::dynamic_pointer_cast<FTSpecialChar>(c.left)->Equals(c.right), c.equal) << c.what;
}

TEST_F(FTSpecialCharTest, OnlyIDMLCharactersAreRebuiltFromXml)
{
    // The fields from canDelete to contentType are only looked at when made is true. A null
    // warning means that the log has to stay empty.
    struct Case
    {
        const char* xml;
        bool made;
        bool canDelete;
        int32_t style;
        ContentType contentType;
        const char* warning;
    };
    // The first row shows that tag, type, flag and content type are read without regard to letter
    // case, and that the blank before "auto-page-number" is dropped. A missing style and the
    // unreadable "x" both become 0. In the third row the unknown content type falls back to Text
    // and the marker is still deletable: the flag is taken from the XML and not worked out from
    // the type, as IDMLChar(Text) would have it.
    const Case cases[] = {
        {"<ftspecialchar Type=\"idmlchar\" CombStyleID=\"4\" CanDelete=\"TRUE\" ContentType=\" "
         "auto-page-number\"/>",
         true, true, 4, ContentType::AutoPageNumber, nullptr},
        {"<FTSpecialChar Type=\"IDMLCHAR\" CanDelete=\"False\" ContentType=\"TEXT-VARIABLE\"/>", true, false,
         0, ContentType::TextVariable,
         "FTSpecialChar.Constructor : Undeleteable FTSpecialChars should not be created via XML!"},
        {"<FTSpecialChar Type=\"IDMLCHAR\" CanDelete=\"True\" CombStyleID=\"x\" ContentType=\"NOTHING\"/>",
         true, true, 0, ContentType::Text, "IDML_Global.StringToContentType : Unknown content type: NOTHING"},
        {"<FTSpecialChar CombStyleID=\"3\" Type=\"FOOTNOTE\" StoryID=\"u9\"/>", false, false, 0,
         ContentType::Text, "FTSpecialChar.Constructor : Unknown Deletable FTSpecialChar Type: FOOTNOTE"},
        {"<FTSpecialChar CombStyleID=\"3\"/>", false, false, 0, ContentType::Text,
         "FTSpecialChar.Constructor : Unknown Deletable FTSpecialChar Type: "},
        {"<FTPicture Type=\"IDMLCHAR\" CanDelete=\"True\"/>", false, false, 0, ContentType::Text,
         "FTSpecialChar.Constructor : FTPicture is not a valid tag [FTSpecialChar]."},
    };
    for (const Case& c : cases) {
        // A capture for each row keeps the warnings of one row from satisfying or spoiling the
        // check of the next.
        VizuModule_Log::TestCapture log;
        const auto marker = FTSpecialChar::fromXML(&control, Element(QString::fromUtf8(c.xml)));
        // An assertion, since the checks after it dereference the marker whenever one was
        // expected.
        ASSERT_EQ(static_cast<bool>(marker), c.made) << c.xml;
        if (c.warning != nullptr) {
            EXPECT_TRUE(log.Contains(e_Level::Warning, QString::fromUtf8(c.warning))) << c.xml;
        } else {
            EXPECT_TRUE(log.Messages().isEmpty()) << c.xml;
        }
        // For the rows that make no marker, the nil result and the warning are all there is to
        // check.
        if (!marker) continue;
        EXPECT_EQ(marker->GetType(), Kind::IDMLCHAR);
        EXPECT_EQ(marker->CanDelete(), c.canDelete) << c.xml;
        EXPECT_EQ(marker->GetStyleID(), c.style) << c.xml;
        EXPECT_EQ(marker->GetContentType(), c.contentType) << c.xml;
        // The XML of these rows gives no size, so the marker has to arrive at the same 75 × 15
        // that the factory gives.
        EXPECT_EQ(marker->getOriginalPicture().size(), QSize(75, 15));
        ASSERT_TRUE(marker->GetHyperlinkInfo()) << "an empty dictionary, not nil";
        EXPECT_EQ(marker->GetHyperlinkInfo()->Count(), 0);
    }
    // An empty node is reported as an error, whereas a wrong tag or type in the rows above is only
    // a warning.
    VizuModule_Log::TestCapture log;
    EXPECT_FALSE(FTSpecialChar::fromXML(&control, XmlNode()));
    EXPECT_TRUE(
        log.Contains(e_Level::Error, QStringLiteral("FTSpecialChar.Constructor : XML Object Is nil.")));

    // A section marker is deletable and writes CanDelete="True", so the flag can survive the round
    // trip. Equals ignores that flag, hence the separate check at the end.
    const auto section = IDMLChar(ContentType::SectionMarker);
    const auto back = FTSpecialChar::fromXML(&control, Element(ItemXml(*section)));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->Equals(section)) << "written and read back";
    EXPECT_TRUE(back->CanDelete());
}

TEST_F(FTSpecialCharTest, TableMarkers)
{
    // One capture serves all three refusals because their messages differ. The third call lacks
    // the "TABLE" entry as well, but the test only asks that the nil control is reported.
    VizuModule_Log::TestCapture log;
    EXPECT_FALSE(FTSpecialChar::CreateTableSpecialChar(
        nullptr, 1, &control, QStringLiteral("c1"),
        Bounds({{QStringLiteral("c1"), QRectF(QPointF(0, 0), QPointF(10, 10))}}), Texts({}), 1.0));
    EXPECT_TRUE(log.Contains(
        e_Level::Error,
        QStringLiteral("FTSpecialChar.CreateTableSpecialChar : Dictionary does not have key: TABLE")));
    EXPECT_FALSE(FTSpecialChar::CreateTableSpecialChar(
        nullptr, 1, &control, QStringLiteral("c1"),
        Bounds({{QStringLiteral("TABLE"), QRectF(QPointF(0, 0), QPointF(10, 10))}}), nullptr, 1.0));
    EXPECT_TRUE(log.Contains(e_Level::Error,
                             QStringLiteral("FTSpecialChar.CreateTableSpecialChar : Cells Text Is nil.")));
    EXPECT_FALSE(
        FTSpecialChar::CreateTableSpecialChar(nullptr, 1, nullptr, QString(), Bounds({}), Texts({}), 1.0));
    EXPECT_TRUE(log.Contains(
        e_Level::Error, QStringLiteral("FTSpecialChar.CreateTableSpecialChar : Parent Control Is nil.")));

    // A clone gets an id of its own and keeps size, story and style, so Equals and the XML cannot
    // tell it from the original. Only the picture shows that the cells were not taken along.
    const auto table = Table();
    const auto copy = table->cloneAs<FTSpecialChar>();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->getId(), table->getId());
    EXPECT_TRUE(copy->Equals(table)) << "size and story kept";
    EXPECT_EQ(ItemXml(*copy), ItemXml(*table));
    // The pixel (0, 0) is the corner of c1's outline, so it is inked as soon as any cell data is
    // drawn for that cell.
    EXPECT_FALSE(table->GetPreview().pixelColor(0, 0).alpha() == 0) << "the original draws its cells";
    EXPECT_EQ(copy->GetPreview().pixelColor(0, 0).alpha(), 0) << "the copy has no cell data";
}

TEST_F(FTSpecialCharTest, ATableOfTheIDMLModelMakesItsMarker)
{
    // The setup comes before the table is built and the takedown directly after the marker is
    // made, ahead of the assertions. A failing ASSERT_TRUE leaves the test at once and would skip
    // a takedown placed after it.
    IDML_Global::Setup();
    IDML_Table::SetConsistentTableWidth(350.0);
    // One column 35 wide under a consistent width of 350 gives a zoom of 350 / 35 = 10. The single
    // row 10 high then becomes 100, hence the 350 × 100 expected below.
    const XmlDocumentPtr xml = XmlDocument::Create(QStringLiteral(
        "<Table SelfGenerated=\"u9_4\" ParentStory=\"u9_4\" ParentPageItemParentStory=\"u9\"><Row "
        "SingleRowHeight=\"10\"/><Column SingleColumnWidth=\"35\"/><Cell Self=\"c\" RowSpan=\"1\" "
        "ColumnSpan=\"1\"/></Table>"));
    const IDML_TablePtr table = IDML_Table::New(xml->DocumentElement());
    const auto marker = FTSpecialChar::CreateTableSpecialChar(nullptr, 3, &control, *table);
    IDML_Global::Takedown();
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->getOriginalPicture().size(), QSize(350, 100)) << "the table at its zoom of 10";
    // The story is the cell's own Self, "c", and neither the table's ParentStory "u9_4" nor the
    // page item's "u9".
    EXPECT_EQ(Element(ItemXml(*marker)).GetAttribute(QStringLiteral("StoryID")), "c")
        << "the first cell's story";
}

TEST_F(FTSpecialCharTest, RtfHoldsTheWordInAGroupOfItsOwn)
{
    RTFWriter writer;
    writer.newParagraph();
    Footnote()->getRTF(writer);
    const QString rtf = writer.getRTF();
    EXPECT_TRUE(rtf.contains(QStringLiteral("{FTSpecialChar}"))) << rtf.toStdString();
    // The marker is a picture inside the kit, but its RTF holds only the word and no picture data.
    EXPECT_FALSE(rtf.contains(QStringLiteral("\\pict")));
}

// ---- Look and clicks ------------------------------------------------------------------

TEST_F(FTSpecialCharTest, BoxesAreOutlinedAndLabelledInTheirColour)
{
    struct Case
    {
        std::shared_ptr<FTSpecialChar> marker;
        FTColor colour;
        const char* label;
    };
    // Red stands for the markers that cannot be deleted and blue for those that can, as in
    // WhichIDMLCharactersMayBeDeleted. Text has no label of its own and shows the general
    // "SpecialChar".
    const Case cases[] = {
        {Footnote(), 0xC20516, "Footnote"},
        {FTSpecialChar::CreatePageItemSpecialChar(nullptr, 1, &control, QString()), 0xC20516, "PageItem"},
        {IDMLChar(ContentType::AutoPageNumber), 0x6593F7, "CurrentPage#"},
        {IDMLChar(ContentType::NextPageNumber), 0x6593F7, "NextPage#"},
        {IDMLChar(ContentType::PrevPageNumber), 0x6593F7, "PrevPage#"},
        {IDMLChar(ContentType::TextVariableNumber), 0xC20516, "TextVariable#"},
        {IDMLChar(ContentType::SectionMarker), 0x6593F7, "SectionMarker"},
        {IDMLChar(ContentType::RightIndentTab), 0x6593F7, "RightIndent"},
        {IDMLChar(ContentType::IndentHereTab), 0x6593F7, "IndentToHere"},
        {IDMLChar(ContentType::EndNestedStyle), 0x6593F7, "EndNestedStyle"},
        {IDMLChar(ContentType::TextVariable), 0xC20516, "TextVariable"},
        {IDMLChar(ContentType::Text), 0xC20516, "SpecialChar"},
    };
    for (const Case& c : cases) {
        const QImage preview = c.marker->GetPreview();
        const int width = preview.width();
        const int height = preview.height();
        // The four corners and a point in the bottom edge show that the outline lies inside the
        // picture: its last column is width - 1 and its last row height - 1.
        for (const QPoint corner : {QPoint(0, 0), QPoint(width - 1, 0), QPoint(0, height - 1),
                                    QPoint(width - 1, height - 1), QPoint(width / 2, height - 1)})
            EXPECT_EQ(kittest::RgbAt(preview, corner.x(), corner.y()), c.colour) << c.label;
        // The label, centred in the box with its baseline at the text height.
        QImage expected(width, height, QImage::Format_ARGB32);
        // The expected image starts transparent because the comparison below is exact and includes
        // alpha. Font, size, colour and the cut of the half pixel in the label's x all have to
        // agree with the marker's own drawing.
        expected.fill(Qt::transparent);
        {
            FTGraphics g(expected);
            g.SetTextFont(FTUtilities::getDefaultFontName());
            g.SetTextSize(9);
            g.SetForeColor(c.colour);
            g.DrawRect(0, 0, width, height);
            const QString label = QString::fromLatin1(c.label);
            g.DrawString(label, static_cast<int>((width - g.StringWidth(label)) / 2), g.TextHeight());
        }
        EXPECT_EQ(preview, expected) << c.label;
        // Both images would also be equal if the font drew nothing at all. Counting the pixels
        // inside the outline makes sure that a label is really there.
        int inked = 0;
        for (int y = 1; y < height - 1; ++y)
            for (int x = 1; x < width - 1; ++x)
                inked += preview.pixelColor(x, y).alpha() > 0 ? 1 : 0;
        EXPECT_GT(inked, 10) << c.label << ": the label shows";
    }
}

TEST_F(FTSpecialCharTest, TheHoveredMarkerIsTinted)
{
    const auto footnote = Footnote();
    const QImage plain = Placed(*footnote);
    control.setHoverSpecialChar(footnote);
    const QImage hovered = Placed(*footnote);
    // This footnote equals the drawn one by Equals but is another object. The tint has to follow
    // the very marker under the mouse, otherwise all markers of one story would light up together.
    control.setHoverSpecialChar(Footnote());
    const QImage other = Placed(*footnote);

    EXPECT_EQ(kittest::RgbAt(plain, 1, 1), 0xFFFFFFU);
    EXPECT_EQ(kittest::RgbAt(other, 1, 1), 0xFFFFFFU) << "another marker is hovered";
    // Tint 7FB9FF at opacity 50 (transparency 127) over the white box.
    const QColor tinted = hovered.pixelColor(1, 1);
    // Red comes to (255 · 127 + 127 · 128) / 255 = 190 and green to (255 · 127 + 185 · 128) / 255
    // = 219, both in whole numbers. The tolerance of 1 leaves room for rounding when the tint is
    // blended.
    EXPECT_NEAR(tinted.red(), (255 * 127 + 0x7F * 128) / 255, 1);
    EXPECT_NEAR(tinted.green(), (255 * 127 + 0xB9 * 128) / 255, 1);
    EXPECT_EQ(tinted.blue(), 255);
    // The footnote's box is 43 wide, so x 50 lies beside it on the same row.
    EXPECT_EQ(kittest::RgbAt(hovered, 50, 1), 0xFFFFFFU) << "only the box";
}

TEST_F(FTSpecialCharTest, TablesShowTheirCellsOnce)
{
    control.Mode = 1;
    control.setInitialized(true);
    const auto table = Table();
    VizuModule_Log::TestCapture log;
    QImage preview = table->GetPreview();
    EXPECT_EQ(preview.size(), QSize(100, 40));
    // The three points lie on the top edge of c1, on the edge shared by c1 and c2, and on the
    // right edge of c2. That cell ends at 100, so its last column is 99.
    EXPECT_EQ(kittest::RgbAt(preview, 20, 0), 0x00CC9BU);
    EXPECT_EQ(kittest::RgbAt(preview, 39, 10), 0x00CC9BU);
    EXPECT_EQ(kittest::RgbAt(preview, 99, 10), 0x00CC9BU);
    // The point (25, 39) is where the bottom outline of c3 would run, as the cell reaches from 20
    // to 40.
    EXPECT_EQ(preview.pixelColor(25, 39).alpha(), 0) << "a cell without text is not drawn";
    EXPECT_TRUE(log.Contains(e_Level::Error,
                             QStringLiteral("FTSpecialChar.GetPreview : Dictionary does not have key: c3")));
    bool dark = false;
    // The scan stays within c1 and off its outline. The value limit of 80 rules out the outline's
    // green in any case, since 0xCC is 204.
    for (int y = 1; y < 19; ++y)
        for (int x = 1; x < 38; ++x)
            dark = dark || (preview.pixelColor(x, y).alpha() > 200 && preview.pixelColor(x, y).value() < 80);
    EXPECT_TRUE(dark) << "the cell's text in black";

    Placed(*table);
    // The point lies in c2 alone, beyond the strip from 39 to 40 that both cells cover.
    table->callMouseMovement(45, 10);
    EXPECT_EQ(control.updateCalls().size(), 1U) << "the control redraws the new hover state";
    preview = table->GetPreview();
    // The preview is transparent below the tint, so the pixel keeps the tint's pure colour with
    // alpha 128. In TheHoveredMarkerIsTinted the same tint is mixed with the white display
    // instead.
    const QColor tinted = preview.pixelColor(80, 15);
    EXPECT_NEAR(tinted.red(), 0x7F, 1);
    EXPECT_NEAR(tinted.green(), 0xB9, 1);
    EXPECT_NEAR(tinted.blue(), 0xFF, 1);
    EXPECT_NEAR(tinted.alpha(), 128, 1);
    EXPECT_EQ(preview.pixelColor(20, 15).alpha(), 0) << "only the hovered cell";

    // The cell bounds are shared: a table that has lost its "TABLE" entry
    // paints nothing and says so at every paint.
    const DictionaryPtr bounds = Bounds({{QStringLiteral("TABLE"), QRectF(QPointF(0, 0), QPointF(10, 10))}});
    const auto broken =
        FTSpecialChar::CreateTableSpecialChar(nullptr, 1, &control, QString(), bounds, Texts({}), 1.0);
    // The entry can only go after the marker is made, because the factory refuses bounds without
    // it.
    bounds->Remove(QStringLiteral("TABLE"));
    // Drops the messages about c3 from the drawing above, so that the list compared below holds
    // only those of the broken table.
    log.Clear();
    EXPECT_EQ(broken->GetPreview().pixelColor(0, 0).alpha(), 0);
    // The second call has to log again: a drawing that failed is not kept as the finished picture.
    broken->GetPreview();
    EXPECT_EQ(
        log.Messages(e_Level::Error),
        QStringList(2, QStringLiteral("FTSpecialChar.GetPreview : Dictionary does not have key: TABLE")));
}

TEST_F(FTSpecialCharTest, ATableCellTooLowForAnyTextStopsReducingAfterAHundredSteps)
{
    VizuModule_Log::TestCapture log;
    // No style of text at a size of 1111 comes near fitting a cell 10 high, and the reduction has
    // to give up instead of running on.
    const auto table = FTSpecialChar::CreateTableSpecialChar(
        nullptr, 1, &control, QString(),
        Bounds({{QStringLiteral("TABLE"), QRectF(QPointF(0, 0), QPointF(60, 10))},
                {QStringLiteral("c"), QRectF(QPointF(0, 0), QPointF(60, 10))}}),
        Texts({{QStringLiteral("c"), QStringLiteral("x")}}), 1000.0); // text size 1111
    // The exact list with one warning shows that the second call takes the picture of the first.
    // Drawing again would log the warning twice.
    table->GetPreview();
    table->GetPreview();
    EXPECT_EQ(
        log.Messages(e_Level::Warning),
        QStringList{QStringLiteral("FTSpecialChar.GetPreview : Infinite loop - trying to reduce font!")})
        << "drawn once and kept";
}

TEST_F(FTSpecialCharTest, AClickSelectsTheStoryTheMarkerStandsFor)
{
    // The collection holds the three cells and the footnote's story but not u404, which one of the
    // cases below asks for.
    const auto stories = std::make_shared<kittest::FakeStories>(
        QStringList{QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3"), QStringLiteral("u9")});
    const auto table = Table();
    Placed(*table);
    const auto footnote = Footnote();
    Placed(*footnote);

    // No collection is set yet, so the click has to pass without one and select nothing.
    table->callMouseDown(10, 10);
    EXPECT_TRUE(stories->selected.isEmpty()) << "no stories set up";

    FTSpecialChar::Setup(stories);
    struct Case
    {
        FTSpecialChar* marker;
        QPoint point;
        QStringList selected;
    };
    const auto pageNumber = IDMLChar(ContentType::AutoPageNumber);
    const auto elsewhere = Footnote(QStringLiteral("u404"));
    // For a table the cell under the point decides, not the story c1 the marker was made with. The
    // point (39, 10) lies in both c1 and c2, and (80, 30) is right of c3, which ends at 50. The
    // page number names no story, and u404 fails the check with HasID.
    const Case cases[] = {
        {table.get(), {10, 10}, {"c1"}},
        {table.get(), {39, 10}, {"c1"}}, // the shared edge belongs to the first cell
        {table.get(), {70, 10}, {"c2"}},
        {table.get(), {20, 30}, {"c3"}}, // a cell without text still has its story
        {table.get(), {80, 30}, {}},     // no cell there
        {footnote.get(), {5, 5}, {"u9"}},
        {pageNumber.get(), {5, 5}, {}},
        {elsewhere.get(), {5, 5}, {}}, // a story the collection does not hold
    };
    for (const Case& c : cases) {
        // FakeStories appends each selection, so the list has to be emptied for the exact
        // comparison. That comparison would also show a story selected twice by one click.
        stories->selected.clear();
        c.marker->callMouseDown(c.point.x(), c.point.y());
        EXPECT_EQ(stories->selected, c.selected) << c.point.x() << "," << c.point.y();
    }
}

} // namespace
