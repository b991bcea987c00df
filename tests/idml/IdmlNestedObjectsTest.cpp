/*
 * Exercises how a story takes in tables and footnotes through factories that the tests install and
 * that answer with a fake object. Loading a story marks such an element with working attributes,
 * hands it to the factory of its kind and keeps the result among the range's items. The story's
 * lists, text and write-back are then compared with what the fakes hold. The factories are shared
 * static state, so the fixture takes them out after each test, and a test must install its own
 * before it loads a story.
 */
#include "idml/IDML_CharacterStyleRun.h"
#include "idml/IDML_NestedObjects.h"
#include "IdmlTestSupport.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/files/VizuModule_Log.h"

using namespace idmltest;
using CT = IDML_Global::e_IDML_ContentType;
using VizuModule_Log::e_Level;

namespace {

// A stand-in for a table or footnote: keeps its element and the "Self" of its
// "Cell" children, and writes the element back without the working attributes.
class FakeNested : public IDML_Data, public IDML_StoryObj, public VizuXMLObj, public VizuDestroyableObj
{
public:
    // The element is turned into text once, here, so m_xml shows its state at the moment of the
    // call, working attributes included. The story must therefore set those attributes before it
    // asks for the object.
    FakeNested(const XmlNode& element, bool table) : m_table(table), m_xml(element.ToString())
    {
        p_ID = element.GetAttribute(QStringLiteral("SelfGenerated"));
        for (XmlNode child = element.FirstChild(); !child.IsNull(); child = child.NextSibling())
            if (child.Name() == QLatin1String("Cell")) m_cells << child.GetAttribute(QStringLiteral("Self"));
    }
    // The three lists come back as the test filled them, whatever the depth flag says. An object
    // nested in this one is thus reached only through m_nested, and following it is left to the
    // story.
    QStringList GetNestedPageItemXMLStrings(bool) override { return m_pageItems; }
    QList<IDML_StoryObjPtr> GetNestedStoryObjects(bool) override { return m_nested; }
    QStringList GetNestedTextVariableXMLStrings(bool) override { return m_textVariables; }
    QStringList GetXMLChildTags() override { return {}; }
    QStringList GetXMLTags() override
    {
        return {m_table ? QStringLiteral("Table") : QStringLiteral("Footnote")};
    }
    void Load(const XmlNode&) override {}
    XmlNode GetXMLObject(XmlDocument& doc, VizuXMLExportOptions&) override
    {
        XmlNode element = IDML_ConstUtil_XML::ImportVerbatim(doc, m_xml, QStringLiteral("FakeNested"));
        // The stored text was taken after the story had set these three, so they must come off
        // again or the written story would differ from its input.
        for (const char* name : {"SelfGenerated", "ParentStory", "ParentPageItemParentStory"})
            VizuConstUtil_XML::RemoveAttributeKey(element, QLatin1String(name));
        return element;
    }
    // Counted rather than flagged, so a second call on the same object shows up as 2.
    void Destructor() override { ++destroyed; }

    bool m_table;
    QString m_xml;
    QStringList m_cells;
    QStringList m_pageItems;
    QStringList m_textVariables;
    QList<IDML_StoryObjPtr> m_nested;
    int destroyed = 0;
};

// Builds the three callbacks for one kind of fake. The list is held as a bare pointer, so it must
// outlive the registration; the fixture sees to that by resetting the kinds in TearDown, while its
// lists still exist.
IDML_NestedObjects::Kind FakeKind(bool table, QList<std::shared_ptr<FakeNested>>* made)
{
    IDML_NestedObjects::Kind kind;
    // The fake has no use for the run that holds the element. Each object goes into the list as it
    // is made, so index 0 is the first element of its kind that the story read.
    kind.Create = [table, made](const XmlNode& element, const std::shared_ptr<IDML_StyleRun>&) {
        auto object = std::make_shared<FakeNested>(element, table);
        made->append(object);
        return object;
    };
    // Takes an object of any type, hence the checked cast: something that is not a fake gives a
    // null pointer and the answer false. Both kinds share one class, so the table flag has to
    // agree too.
    kind.Is = [table](const ObjectPtr& object) {
        const auto fake = std::dynamic_pointer_cast<FakeNested>(object);
        return fake && fake->m_table == table;
    };
    kind.StoryIDs = [](const IDML_StoryObjPtr& object) {
        const auto fake = std::static_pointer_cast<FakeNested>(object);
        // A table stands for one story per cell, a footnote for a single story of its own. The
        // first table of the sample answers uti0i0 and uti1i0, the footnote u1a2_uf.
        return fake->m_table ? fake->m_cells : QStringList{fake->cp_ID()};
    };
    return kind;
}

// Two tables and one footnote, spread over two ranges. The first table has two cells and the
// second has none, which lets a factory tell them apart by the number of cells.
const char* const kStoryWithTables =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<idPkg:Story xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" DOMVersion=\"8.0\">\n"
    "\t<Story Self=\"u1a2\">\n"
    "\t\t<ParagraphStyleRange AppliedParagraphStyle=\"P\">\n"
    "\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"C\">\n"
    "\t\t\t\t<Content>A</Content>\n"
    "\t\t\t\t<Table Self=\"ut\" ColumnCount=\"2\">\n"
    "\t\t\t\t\t<Cell Self=\"uti0i0\" Name=\"0:0\"/>\n"
    "\t\t\t\t\t<Cell Self=\"uti1i0\" Name=\"1:0\"/>\n"
    "\t\t\t\t</Table>\n"
    "\t\t\t\t<Content>B</Content>\n"
    "\t\t\t</CharacterStyleRange>\n"
    "\t\t</ParagraphStyleRange>\n"
    "\t\t<ParagraphStyleRange AppliedParagraphStyle=\"P\">\n"
    "\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"C\">\n"
    "\t\t\t\t<Content>x</Content>\n"
    "\t\t\t\t<Br/>\n"
    "\t\t\t\t<Content>y</Content>\n"
    "\t\t\t\t<Footnote Self=\"uf\">\n"
    "\t\t\t\t\t<ParagraphStyleRange AppliedParagraphStyle=\"P\">\n"
    "\t\t\t\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"C\">\n"
    "\t\t\t\t\t\t\t<Content><?ACE 4?>\tnote</Content>\n"
    "\t\t\t\t\t\t</CharacterStyleRange>\n"
    "\t\t\t\t\t</ParagraphStyleRange>\n"
    "\t\t\t\t</Footnote>\n"
    "\t\t\t\t<Table Self=\"uempty\"/>\n"
    "\t\t\t</CharacterStyleRange>\n"
    "\t\t</ParagraphStyleRange>\n"
    "\t</Story>\n"
    "</idPkg:Story>\n";

class IDML_NestedObjectsTest : public ::testing::Test
{
protected:
    // Without this the next test would load stories with factories that point to lists already
    // destroyed.
    void TearDown() override { IDML_NestedObjects::ResetKinds(); }
    // Called by the tests themselves and not by a SetUp, because some need no kinds at all or a
    // kind of their own.
    void Register()
    {
        IDML_NestedObjects::SetTableKind(FakeKind(true, &tables));
        IDML_NestedObjects::SetFootnoteKind(FakeKind(false, &footnotes));
    }
    QList<std::shared_ptr<FakeNested>> tables;
    QList<std::shared_ptr<FakeNested>> footnotes;
};

} // namespace

TEST_F(IDML_NestedObjectsTest, TablesAndFootnotesBecomeItemsOfTheirKind)
{
    Register();
    const QByteArray bytes(kStoryWithTables);
    const XmlDocumentPtr doc = LoadXml(bytes);
    const auto story = IDML_Story::New(FindElement(doc->DocumentNode(), QStringLiteral("Story")));
    ASSERT_EQ(tables.size(), 2);
    ASSERT_EQ(footnotes.size(), 1);

    const auto ranges = story->GetCharacterStyleRuns();
    QList<CT> kinds;
    // The bound is the last index, not a count: four items give 3, and an empty range gives -1,
    // for which the loop does not run.
    for (int32_t i = 0; i <= ranges.at(0)->GetContentsBound(); ++i)
        kinds << ranges.at(0)->GetContentType(i);
    // One Table element makes two items, its XML text at index 1 and the object built from it at
    // index 2. In the range's text just the object shows, as the single character U+229E, so four
    // items read as three characters.
    EXPECT_EQ(kinds, (QList<CT>{CT::Text, CT::PageItemGenerated, CT::Table, CT::Text}));
    EXPECT_EQ(ranges.at(0)->ToString(), QStringLiteral("A") + QChar(0x229E) + QStringLiteral("B"));
    EXPECT_EQ(ranges.at(0)->GetContentValue(2).ToObject(), std::static_pointer_cast<Object>(tables.at(0)));

    // Named after the story and the element's own ID.
    const XmlNode table = FindElement(doc->DocumentElement(), QStringLiteral("Table"));
    // The name is the story's ID, an underscore and the element's Self: u1a2 and ut give u1a2_ut.
    // ParentStory repeats that name, while ParentPageItemParentStory gives the story the table
    // stands in.
    EXPECT_EQ(table.GetAttribute(QStringLiteral("SelfGenerated")), QStringLiteral("u1a2_ut"));
    EXPECT_EQ(table.GetAttribute(QStringLiteral("ParentStory")), QStringLiteral("u1a2_ut"));
    EXPECT_EQ(table.GetAttribute(QStringLiteral("ParentPageItemParentStory")), QStringLiteral("u1a2"));
    EXPECT_EQ(footnotes.at(0)->cp_ID(), QStringLiteral("u1a2_uf"));
    EXPECT_EQ(ranges.at(0)->GetContentValue(1).ToText(), tables.at(0)->m_xml);

    EXPECT_EQ(story->GetCellStoryIDs(), (QStringList{QStringLiteral("uti0i0"), QStringLiteral("uti1i0")}));
    EXPECT_EQ(story->GetFootnoteStoryIDs(), QStringList{QStringLiteral("u1a2_uf")});
    EXPECT_TRUE(story->ContainsTable());
    // Two tables and one footnote make 3. The XML text of each is also listed among the page
    // items, so the next line gives 3 as well, though the story has no page item of its own.
    EXPECT_EQ(story->GetNestedStoryObjects(false).size(), 3);
    EXPECT_EQ(story->GetNestedPageItemXMLStrings(true).size(), 3);

    // Written back, the story is as it was read.
    EXPECT_EQ(WriteBackInPlace(doc, story, FindElement(doc->DocumentNode(), QStringLiteral("Story"))),
              QString::fromUtf8(bytes));

    // Tearing down the story must reach the objects it holds, once each. The fakes stay readable
    // afterwards because the fixture's lists share their ownership.
    story->Destructor();
    for (const auto& object : tables)
        EXPECT_EQ(object->destroyed, 1);
    EXPECT_EQ(footnotes.at(0)->destroyed, 1);
}

TEST_F(IDML_NestedObjectsTest, NestedListsReachEveryDepth)
{
    Register();
    // The first table holds a footnote (in one of its cells) with a page item of its own.
    IDML_NestedObjects::Kind tableKind = FakeKind(true, &tables);
    // A copy of the first factory is needed, since the new one is stored in the same member and
    // calls the old one to build the table.
    const auto create = tableKind.Create;
    tableKind.Create = [create](const XmlNode& element, const std::shared_ptr<IDML_StyleRun>& run) {
        const auto table = std::static_pointer_cast<FakeNested>(create(element, run));
        // True just for the first table of the sample, so exactly one inner footnote is added.
        if (table->m_cells.size() == 2) {
            const XmlDocumentPtr inner = LoadXml(QStringLiteral("<Footnote SelfGenerated=\"u9_0\"/>"));
            auto footnote = std::make_shared<FakeNested>(inner->DocumentElement(), false);
            // The two texts differ in case alone. The second is taken for a duplicate of the
            // first, which the single warning expected below shows.
            footnote->m_pageItems = {QStringLiteral("<Oval Self=\"deep\"/>"),
                                     QStringLiteral("<oval self=\"DEEP\"/>")};
            table->m_nested = {footnote};
        }
        return table;
    };
    IDML_NestedObjects::SetTableKind(tableKind);
    const XmlDocumentPtr doc = LoadXml(QByteArray(kStoryWithTables));
    VizuModule_Log::TestCapture capture;
    const auto story = IDML_Story::New(FindElement(doc->DocumentNode(), QStringLiteral("Story")));
    // 3 are the tables and the footnote of the story itself; the depth flag adds the footnote
    // inside the first table, which makes 4.
    EXPECT_EQ(story->GetNestedStoryObjects(false).size(), 3);
    EXPECT_EQ(story->GetNestedStoryObjects(true).size(), 4);
    // The inner footnote comes first, because its table stands in the first range and the footnote
    // uf in the second.
    EXPECT_EQ(story->GetFootnoteStoryIDs(), (QStringList{QStringLiteral("u9_0"), QStringLiteral("u1a2_uf")}));
    EXPECT_TRUE(story->GetNestedPageItemXMLStrings(true).contains(QStringLiteral("<Oval Self=\"deep\"/>")));
    EXPECT_FALSE(story->GetNestedPageItemXMLStrings(false).contains(QStringLiteral("<Oval Self=\"deep\"/>")));
    EXPECT_EQ(capture.Messages(e_Level::Warning),
              QStringList{QStringLiteral("IDML_Story.Load : Nested Page Item XML String already added: "
                                         "<oval self=\"DEEP\"/>")});

    // A copy of a returned list may be changed freely.
    QList<IDML_StoryObjPtr> objects = story->GetNestedStoryObjects(true);
    objects.clear();
    EXPECT_EQ(story->GetNestedStoryObjects(true).size(), 4);
}

// The story lists the texts in the order read: those of a nested object
// after the texts of the range it stands in, before those of the next range.
TEST_F(IDML_NestedObjectsTest, NestedTextsKeepTheOrderRead)
{
    Register();
    IDML_NestedObjects::Kind tableKind = FakeKind(true, &tables);
    const auto create = tableKind.Create;
    tableKind.Create = [create](const XmlNode& element, const std::shared_ptr<IDML_StyleRun>& run) {
        const auto table = std::static_pointer_cast<FakeNested>(create(element, run));
        table->m_pageItems = {QStringLiteral("<Oval Self=\"inTable\"/>")};
        table->m_textVariables = {QStringLiteral("<TextVariableInstance Self=\"vt\"/>")};
        return table;
    };
    IDML_NestedObjects::SetTableKind(tableKind);
    const XmlDocumentPtr doc = LoadXml(QStringLiteral(
        "<Story Self=\"u1\"><ParagraphStyleRange><CharacterStyleRange><Rectangle Self=\"r1\"/>"
        "<TextVariableInstance Self=\"v1\"/><Table Self=\"ut\"/><Content>a</Content></CharacterStyleRange>"
        "</ParagraphStyleRange><ParagraphStyleRange><CharacterStyleRange><Oval Self=\"r2\"/>"
        "<TextVariableInstance Self=\"v2\"/></CharacterStyleRange></ParagraphStyleRange></Story>"));
    const auto story = IDML_Story::New(doc->DocumentElement());
    ASSERT_EQ(tables.size(), 1);
    // Page items are listed with the story they stand in added as the last attribute; text
    // variables are listed as they were read.
    const QString r1 = QStringLiteral("<Rectangle Self=\"r1\" ParentPageItemParentStory=\"u1\"/>");
    const QString r2 = QStringLiteral("<Oval Self=\"r2\" ParentPageItemParentStory=\"u1\"/>");
    const QString v1 = QStringLiteral("<TextVariableInstance Self=\"v1\"/>");
    const QString v2 = QStringLiteral("<TextVariableInstance Self=\"v2\"/>");
    // The table's own text counts as a text of the range it stands in, so it stays in the list
    // when the depth flag is off.
    const QString table = tables.at(0)->m_xml;
    // Appending the nested texts at the end of the list would give r1, table, r2, inTable instead.
    EXPECT_EQ(story->GetNestedPageItemXMLStrings(true),
              (QStringList{r1, table, QStringLiteral("<Oval Self=\"inTable\"/>"), r2}));
    EXPECT_EQ(story->GetNestedPageItemXMLStrings(false), (QStringList{r1, table, r2}));
    EXPECT_EQ(story->GetNestedTextVariableXMLStrings(true),
              (QStringList{v1, QStringLiteral("<TextVariableInstance Self=\"vt\"/>"), v2}));
    EXPECT_EQ(story->GetNestedTextVariableXMLStrings(false), (QStringList{v1, v2}));
}

// Installs no kind and so depends on the test before having reset its own. Tables and footnotes
// then stay plain markup: no object, no generated name, no message.
TEST_F(IDML_NestedObjectsTest, WithoutAKindTheElementsPassThroughUnchanged)
{
    const QByteArray bytes(kStoryWithTables);
    const XmlDocumentPtr doc = LoadXml(bytes);
    const XmlNode element = FindElement(doc->DocumentNode(), QStringLiteral("Story"));
    VizuModule_Log::TestCapture capture;
    const auto story = IDML_Story::New(element);
    EXPECT_TRUE(capture.Messages().isEmpty());
    EXPECT_FALSE(story->ContainsTable());
    EXPECT_TRUE(story->GetNestedStoryObjects(true).isEmpty());
    EXPECT_FALSE(FindElement(doc->DocumentElement(), QStringLiteral("Table"))
                     .HasAttribute(QStringLiteral("SelfGenerated")));
    // They still count as tables and footnotes read.
    EXPECT_EQ(story->GetNextNestedStoryObjectID(), QStringLiteral("3"));
    EXPECT_EQ(story->GetCharacterStyleRuns().at(0)->ToString(), QStringLiteral("AB"));
    EXPECT_EQ(WriteBackInPlace(doc, story, element), QString::fromUtf8(bytes));
}

// The original and the edited copy of a story pair their nested stories by
// name: editing the text before a table or footnote must not rename it.
TEST_F(IDML_NestedObjectsTest, NamesStayWhenTheTextBeforeIsEdited)
{
    Register();
    // Gives back the generated names, the tables' first and the footnote's last, whatever their
    // order in the range.
    const auto load = [](const char* before) {
        const XmlDocumentPtr doc =
            LoadXml(QStringLiteral("<Story Self=\"u1\"><ParagraphStyleRange><CharacterStyleRange>") +
                    QString::fromUtf8(before) +
                    QStringLiteral("<Table/><Footnote Self=\"uf\"/><Table/>"
                                   "</CharacterStyleRange></ParagraphStyleRange></Story>"));
        QStringList names;
        const auto story = IDML_Story::New(doc->DocumentElement());
        for (const char* tag : {"Table", "Footnote"}) {
            for (XmlNode n =
                     FindElement(doc->DocumentElement(), QStringLiteral("CharacterStyleRange")).FirstChild();
                 !n.IsNull(); n = n.NextSibling())
                if (n.Name() == QLatin1String(tag)) names << n.GetAttribute(QStringLiteral("SelfGenerated"));
        }
        return names;
    };
    const QStringList names = load("<Content>a</Content>");
    // The three objects draw 0, 1 and 2 in the order they stand. The footnote draws 1 but is named
    // by its Self, so the second table is u1_2. Content and Br draw nothing, so five of them in
    // front instead of one change no name.
    EXPECT_EQ(names, (QStringList{QStringLiteral("u1_0"), QStringLiteral("u1_2"), QStringLiteral("u1_uf")}));
    EXPECT_EQ(load("<Content>a</Content><Br/><Content>new paragraph</Content><Br/><Content>b</Content>"),
              names);
}

TEST_F(IDML_NestedObjectsTest, AnObjectThatCannotBeBuiltIsKept)
{
    // Is and StoryIDs stay those of the fake; just Create is replaced. No footnote kind is
    // installed, so the two errors expected below come from the two tables.
    IDML_NestedObjects::Kind refusing = FakeKind(true, &tables);
    refusing.Create = [](const XmlNode&, const std::shared_ptr<IDML_StyleRun>&) {
        return IDML_StoryObjPtr();
    };
    IDML_NestedObjects::SetTableKind(refusing);
    const QByteArray bytes(kStoryWithTables);
    const XmlDocumentPtr doc = LoadXml(bytes);
    const XmlNode element = FindElement(doc->DocumentNode(), QStringLiteral("Story"));
    VizuModule_Log::TestCapture capture;
    const auto story = IDML_Story::New(element);
    EXPECT_EQ(capture.Messages(e_Level::Error).size(), 2);
    EXPECT_EQ(WriteBackInPlace(doc, story, element), QString::fromUtf8(bytes));
}

// The width is static and thus shared by stories. Loading one overwrites what was set before, even
// when the story has no table: 100 goes in and 350 comes out.
TEST_F(IDML_NestedObjectsTest, ConsistentTableWidthIsSetByEveryStoryLoad)
{
    IDML_NestedObjects::SetConsistentTableWidth(100.0);
    IDML_Story::New(LoadXml(QStringLiteral("<Story Self=\"u1\"/>"))->DocumentElement());
    EXPECT_EQ(IDML_NestedObjects::GetConsistentTableWidth(), 350.0);
}

// A range of plain lines is told from its loaded text; anything else there,
// however spelt or wherever it hides, is still read as an item of its kind.
TEST(IDML_PlainRangeTest, NestedObjectsAfterPlainLinesAreFound)
{
    struct Case
    {
        const char* children;
        int items;
        int pageItems;
        int textVariables;
    };
    // The first case gives 4 items for Content, Br, Content, Br. Later ones vary or hide what a
    // search in the text could miss or take wrongly: a lower-case tag, stray text, an end tag of
    // Properties inside CDATA, and a Rectangle in a comment, which must not count as a page item.
    const Case cases[] = {
        {"<Content>a</Content>\n\t<Br/><Content>b &amp; c</Content><Br />", 4, 0, 0},
        {"<Properties><Leading type=\"unit\">2</Leading></Properties>\n<Content>a</Content><Br/>", 2, 0, 0},
        {"<Content>a</Content><Br/><Rectangle Self=\"r\"/>", 3, 1, 0},
        {"<Content>a</Content><rectangle Self=\"r\"/>", 2, 1, 0},
        {"<Content>a</Content><Br/><TextVariableInstance Self=\"v\"/>", 3, 0, 1},
        {"<Content><?ACE 7?></Content><Polygon Self=\"p\"/>", 2, 1, 0},
        {"<Content>a</Content>text<Oval Self=\"o\"/>", 2, 1, 0},
        {"<Properties><![CDATA[</Properties>]]></Properties><Content>a</Content><Oval Self=\"o\"/>", 2, 1, 0},
        {"<Content>a<!-- <Rectangle Self=\"r\"/> --></Content><Br/>", 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.children);
        const QByteArray bytes = QByteArray("<Story Self=\"u1\"><ParagraphStyleRange><CharacterStyleRange>") +
                                 c.children + "</CharacterStyleRange></ParagraphStyleRange></Story>";
        const XmlDocumentPtr doc = LoadXml(bytes);
        const auto story = IDML_Story::New(doc->DocumentElement());
        EXPECT_EQ(story->GetNestedPageItemXMLStrings(true).size(), c.pageItems);
        EXPECT_EQ(story->GetNestedTextVariableXMLStrings(true).size(), c.textVariables);
        EXPECT_EQ(story->GetCharacterStyleRuns().at(0)->GetContentsBound() + 1, c.items);
        EXPECT_EQ(WriteBackInPlace(doc, story, doc->DocumentElement()), QString::fromUtf8(bytes));
    }

    // A page item added to plain lines after the load, before the story is read.
    const XmlDocumentPtr doc =
        LoadXml(QByteArray("<Story Self=\"u1\"><ParagraphStyleRange><CharacterStyleRange>"
                           "<Content>a</Content><Br/>"
                           "</CharacterStyleRange></ParagraphStyleRange></Story>"));
    XmlNode range = FindElement(doc->DocumentElement(), QStringLiteral("CharacterStyleRange"));
    // The element now differs from the text it was loaded from, so that text alone must not decide
    // that the range is plain.
    range.AppendChild(doc->CreateElement(QStringLiteral("Oval")));
    const auto story = IDML_Story::New(doc->DocumentElement());
    EXPECT_EQ(story->GetNestedPageItemXMLStrings(false).size(), 1);
}
