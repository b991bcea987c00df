/*
 * Builds single cells from short XML strings, without a table around them, and checks what the
 * cell object reads, reports, writes and lets go of. MakeCell parses the string, puts the reader's
 * two working attributes on the root element and only then builds the cell, which takes its story
 * and parent from them. Paragraph and FootnoteXml supply the markup inside the cell, and IDs turns
 * the objects found in it into names that can be compared.
 */
#include "idml/IDML_CharacterStyleRun.h"
#include "idml/IDML_Content.h"
#include "idml/IDML_Contents.h"
#include "library/geometry/VizuLocation.h"
#include "TableTestSupport.h"

using namespace tabletest;
using VizuModule_Log::e_Level;
using CT = IDML_Global::e_IDML_ContentType;

namespace {

// Adds nothing to the shared fixture; the type of its own gives these tests their own suite name.
class TableCellTest : public NestedStoryTest
{
};

// A cell element as the table reader hands it on.
struct CellElement
{
    // Held next to the cell so that the document lives as long as the cell built from its root
    // element.
    XmlDocumentPtr doc;
    IDML_CellPtr cell;
};

CellElement MakeCell(const QString& xml)
{
    CellElement made;
    made.doc = idmltest::LoadXml(xml);
    XmlNode element = made.doc->DocumentElement();
    // The cell's story is named after the cell, so objects nested in it get IDs that start with
    // the cell's Self. Both attributes must be set before New, which reads them.
    element.SetAttribute(QStringLiteral("ParentStory"), element.GetAttribute(QStringLiteral("Self")));
    element.SetAttribute(QStringLiteral("ParentPageItemParentStory"), QStringLiteral("u1"));
    made.cell = IDML_Cell::New(element);
    return made;
}

QString Paragraph(const QString& children)
{
    // One paragraph with one character run; the children go in unescaped, so they may be text
    // contents, footnotes or whole tables.
    return QStringLiteral("<ParagraphStyleRange AppliedParagraphStyle=\"P\"><CharacterStyleRange "
                          "AppliedCharacterStyle=\"C\">") +
           children + QStringLiteral("</CharacterStyleRange></ParagraphStyleRange>");
}

QString FootnoteXml(const QString& self, const QString& text)
{
    // Each %1 is filled in its own literal before the parts are joined, so a percent sign in one
    // argument is not taken for a place to fill by the other.
    return QStringLiteral("<Footnote Self=\"%1\">").arg(self) +
           Paragraph(QStringLiteral("<Content><?ACE 4?>\t%1</Content>").arg(text)) +
           QStringLiteral("</Footnote>");
}

QStringList IDs(const QList<IDML_StoryObjPtr>& objects)
{
    QStringList ids;
    // Objects that are not IDML_Data are left out, which a comparison then shows as a missing
    // name. The order of the list is kept.
    for (const auto& object : objects)
        if (const auto data = std::dynamic_pointer_cast<IDML_Data>(object)) ids << data->cp_ID();
    return ids;
}

} // namespace

TEST_F(TableCellTest, SpansAndIdentifier)
{
    struct Case
    {
        QString xml;
        double rowSpan;
        double columnSpan;
    };
    // A missing span reads as 0 rather than 1, and so does text that is no number, such as "wide".
    // A fraction is kept: 1.5 stays 1.5.
    const Case cases[] = {
        {"<Cell Self=\"c1\"/>", 0, 0},
        {"<Cell Self=\"c1\" RowSpan=\"2\" ColumnSpan=\"3\"/>", 2, 3},
        {"<Cell Self=\"c1\" RowSpan=\"1.5\" ColumnSpan=\"wide\"/>", 1.5, 0},
    };
    for (const Case& c : cases) {
        const CellElement made = MakeCell(c.xml);
        EXPECT_EQ(made.cell->GetRowSpan(), c.rowSpan) << c.xml.toStdString();
        EXPECT_EQ(made.cell->GetColumnSpan(), c.columnSpan) << c.xml.toStdString();
        EXPECT_EQ(made.cell->cp_ID(), QStringLiteral("c1"));
        EXPECT_TRUE(made.cell->IsValid());
        EXPECT_EQ(made.cell->GetParentStoryID(), QStringLiteral("u1"));
        // Loading alone gives no bounds; they stay null until SetBounds is called.
        EXPECT_FALSE(made.cell->GetBounds());
    }
}

TEST_F(TableCellTest, TextWithVisibleLineEnds)
{
    const CellElement made = MakeCell(
        QStringLiteral("<Cell Self=\"c\">") +
        Paragraph(QStringLiteral("<Content>a") + QChar(0x2028) + QStringLiteral("b</Content><Br/>")) +
        QStringLiteral("</Cell>"));
    // With true, line ends turn into visible signs: the line separator U+2028 becomes U+00AC and
    // the Br element becomes U+00B6. With false the same two come out as \n and \r, which is also
    // what ToString returns.
    EXPECT_EQ(made.cell->GetContents(true),
              QStringLiteral("a") + QChar(0x00AC) + QStringLiteral("b") + QChar(0x00B6));
    EXPECT_EQ(made.cell->GetContents(false), QStringLiteral("a\nb\r"));
    EXPECT_EQ(made.cell->ToString(), QStringLiteral("a\nb\r"));
}

// Directly A (a footnote) and B (a table whose cell holds the footnote B1).
TEST_F(TableCellTest, NestedObjectsDirectAndAtEveryDepth)
{
    const QString table =
        QStringLiteral("<Table Self=\"tb\"><Row SingleRowHeight=\"10\"/><Column "
                       "SingleColumnWidth=\"10\"/><Cell Self=\"tbc\" RowSpan=\"1\" ColumnSpan=\"1\">") +
        Paragraph(FootnoteXml(QStringLiteral("fb1"), QStringLiteral("deep"))) +
        QStringLiteral("</Cell></Table>");
    // The run holds, in this order, footnote fa, the text x, table tb and rectangle r1.
    const CellElement made = MakeCell(QStringLiteral("<Cell Self=\"c\">") +
                                      Paragraph(FootnoteXml(QStringLiteral("fa"), QStringLiteral("first")) +
                                                QStringLiteral("<Content>x</Content>") + table +
                                                QStringLiteral("<Rectangle Self=\"r1\"/>")) +
                                      QStringLiteral("</Cell>"));
    const IDML_CellPtr& cell = made.cell;
    // The prefix is the story that directly holds the object: fa and tb lie in c, while fb1 lies
    // in the inner cell tbc. The rectangle is no story object and is missing here.
    EXPECT_EQ(IDs(cell->GetNestedStoryObjects(false)), (QStringList{"c_fa", "c_tb"}));
    // The deep list is not the direct list with more at its end: the table comes first, then what
    // it holds, and the cell's own footnote last.
    EXPECT_EQ(IDs(cell->GetNestedStoryObjects(true)), (QStringList{"c_tb", "tbc_fb1", "c_fa"}));

    // The story's page items: the footnote's and table's elements and the rectangle.
    const QStringList direct = cell->GetNestedPageItemXMLStrings(false);
    ASSERT_EQ(direct.size(), 3);
    EXPECT_TRUE(direct[0].startsWith(QStringLiteral("<Footnote")));
    EXPECT_TRUE(direct[1].startsWith(QStringLiteral("<Table")));
    EXPECT_TRUE(direct[2].startsWith(QStringLiteral("<Rectangle")));
    // Below them the table's cell and, inside it, the deeper footnote.
    const QStringList all = cell->GetNestedPageItemXMLStrings(true);
    // Unlike the story objects, the deep list of XML strings starts with the direct one unchanged:
    // 3 entries, then the inner cell and its footnote make 5.
    EXPECT_EQ(all.mid(0, 3), direct);
    ASSERT_EQ(all.size(), 5);
    EXPECT_TRUE(all[3].startsWith(QStringLiteral("<Cell Self=\"tbc\"")));
    EXPECT_TRUE(all[4].startsWith(QStringLiteral("<Footnote Self=\"fb1\"")));
    EXPECT_TRUE(cell->GetNestedTextVariableXMLStrings(true).isEmpty());
}

TEST_F(TableCellTest, EditedCellWritesItsElementWithNewParagraphsOnly)
{
    const QString xml =
        QStringLiteral("<Cell Self=\"c\" Name=\"0:0\" RowSpan=\"1\" ColumnSpan=\"2\" "
                       "AppliedCellStyle=\"CellStyle/$ID/[None]\">\n\t<Properties><Label>k</Label>"
                       "</Properties>\n\t") +
        Paragraph(QStringLiteral("<Content>old</Content>")) + QStringLiteral("\n</Cell>");
    const CellElement made = MakeCell(xml);
    const auto run = FirstCharacterRun(made.cell->GetStory());
    ASSERT_TRUE(run);
    // A new list takes the place of the run's old contents, so "old" has to vanish from the
    // output.
    const IDML_ContentsPtr list = IDML_Contents::New(run);
    list->AddContent(IDML_Content::New(CT::Text, Variant("new")));
    run->SetContents(list);

    XmlDocumentPtr out = XmlDocument::Create();
    VizuXMLExportOptions options(QStringLiteral("\t"));
    const XmlNode written = made.cell->GetXMLObject(*out, options);
    ASSERT_FALSE(written.IsNull());
    const QString text = written.ToString();
    // The start tag, the order of its attributes and the white space up to Properties must match
    // the input exactly.
    EXPECT_TRUE(text.startsWith(QStringLiteral("<Cell Self=\"c\" Name=\"0:0\" RowSpan=\"1\" ColumnSpan=\"2\" "
                                               "AppliedCellStyle=\"CellStyle/$ID/[None]\">\n\t<Properties>")))
        << text.toStdString();
    // This also matches inside ParentPageItemParentStory, so one check covers both working
    // attributes.
    EXPECT_FALSE(text.contains(QStringLiteral("ParentStory")));
    EXPECT_TRUE(text.contains(QStringLiteral("<Content>new</Content>")));
    EXPECT_FALSE(text.contains(QStringLiteral("old")));
}

TEST_F(TableCellTest, PositionGoesToTheStory)
{
    const CellElement made = MakeCell(QStringLiteral("<Cell Self=\"c\"/>"));
    const auto location = std::make_shared<VizuLocation>(2.0, 1.0);
    made.cell->SetPositionInTable(location);
    // Shared pointers compare by address: the story must hold the very location passed in, not an
    // equal copy.
    EXPECT_EQ(made.cell->GetStory()->GetPositionInTable(), location);
    const auto bounds = VizuBounds::New(1, 2, 3, 4);
    made.cell->SetBounds(bounds);
    EXPECT_EQ(made.cell->GetBounds(), bounds);
}

TEST_F(TableCellTest, TagsAndRefusedNodes)
{
    IDML_Cell cell;
    EXPECT_EQ(cell.GetXMLTags(), QStringList{"Cell"});
    EXPECT_TRUE(cell.GetXMLChildTags().isEmpty());

    // The capture has to exist before the load, because the error is logged while New runs.
    VizuModule_Log::TestCapture capture;
    // A null node still yields an object; it just holds no story, and the calls below must cope
    // with that.
    const IDML_CellPtr refused = IDML_Cell::New(XmlNode());
    EXPECT_TRUE(
        capture.Contains(e_Level::Error, QStringLiteral("IDML_Cell.Load : XML Table Object Is nil.")));
    EXPECT_FALSE(refused->GetStory());
    EXPECT_EQ(refused->GetRowSpan(), 0.0);
    EXPECT_TRUE(refused->GetContents(false).isEmpty());
    EXPECT_TRUE(refused->ToString().isEmpty());
    // There is no story to take the position, so the call must simply return.
    refused->SetPositionInTable(std::make_shared<VizuLocation>(1.0, 1.0));
    XmlDocumentPtr out = XmlDocument::Create();
    VizuXMLExportOptions options(QStringLiteral("\t"));
    EXPECT_TRUE(refused->GetXMLObject(*out, options).IsNull());
    // IsValid logs the warning itself, so the check for the message has to come after this call.
    EXPECT_FALSE(refused->IsValid());
    EXPECT_TRUE(capture.Contains(e_Level::Warning, QStringLiteral("IDML_Cell.IsValid : Cell ID is empty.")));
    refused->Destructor();

    // An element of another name is read after a warning.
    capture.Clear();
    const CellElement other = MakeCell(QStringLiteral("<Footnote Self=\"x\"/>"));
    EXPECT_TRUE(other.cell->GetStory());
    EXPECT_TRUE(capture.Contains(e_Level::Warning,
                                 QStringLiteral("IDML_Cell.Load : Footnote is not a valid tag [Cell]")));
}

TEST_F(TableCellTest, DestructorTwiceAndStoriesHeldElsewhere)
{
    const QString xml = QStringLiteral("<Cell Self=\"c\">") +
                        Paragraph(FootnoteXml(QStringLiteral("f"), QStringLiteral("n"))) +
                        QStringLiteral("</Cell>");
    {
        const CellElement made = MakeCell(xml);
        // Story and footnote are held here so that they outlive the teardown and can be looked at
        // afterwards.
        const auto story = made.cell->GetStory();
        // On an empty list value(0) gives a null pointer, which the assertion below reports
        // instead of an index error.
        const auto footnote =
            std::dynamic_pointer_cast<IDML_Footnote>(made.cell->GetNestedStoryObjects(false).value(0));
        ASSERT_TRUE(footnote);
        made.cell->Destructor();
        // A second call finds the story already gone and must do no harm.
        made.cell->Destructor();
        EXPECT_FALSE(made.cell->GetStory());
        EXPECT_TRUE(made.cell->GetNestedStoryObjects(true).isEmpty());
        // Teardown passes through the cell's story to the objects nested in it; only the cell's ID
        // remains.
        EXPECT_FALSE(footnote->GetStory());
        EXPECT_TRUE(story->GetNestedStoryObjects(false).isEmpty());
        EXPECT_EQ(made.cell->cp_ID(), QStringLiteral("c"));
    }
    {
        // A story that hangs below another run is left to that run.
        const CellElement made = MakeCell(xml);
        const auto story = made.cell->GetStory();
        const auto holder = IDML_StyleRun::New<IDML_StyleRun>(QStringLiteral("holder"), nullptr);
        // Gives the story a parent run. The cell then only drops its own pointer, and the footnote
        // is still listed, where the block above found an empty list.
        holder->AddStyleRun(story);
        made.cell->Destructor();
        EXPECT_FALSE(made.cell->GetStory());
        EXPECT_EQ(story->GetNestedStoryObjects(false).size(), 1);
    }
}
