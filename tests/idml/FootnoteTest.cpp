/*
 * Checks how footnotes inside an IDML story are read, identified, listed and written back. Most
 * tests load the fixture Story_u5a0.xml, pick its two footnotes out of the story's nested objects
 * and compare IDs, text or page items. A footnote keeps its text in an inner story of its own, and
 * edits go through that story's character runs. Writing back is compared with the input as text,
 * so a change outside the footnote also fails.
 */
#include "idml/IDML_CharacterStyleRun.h"
#include "idml/IDML_Content.h"
#include "idml/IDML_Contents.h"
#include "TableTestSupport.h"

using namespace tabletest;
using VizuModule_Log::e_Level;
using CT = IDML_Global::e_IDML_ContentType;

namespace {

class FootnoteTest : public NestedStoryTest
{
};

// Asks for the directly nested objects only. Other kinds, such as tables, give null in the cast
// and are dropped.
QList<IDML_FootnotePtr> Footnotes(const std::shared_ptr<IDML_Story>& story)
{
    QList<IDML_FootnotePtr> footnotes;
    for (const IDML_StoryObjPtr& object : story->GetNestedStoryObjects(false))
        if (const auto footnote = std::dynamic_pointer_cast<IDML_Footnote>(object)) footnotes << footnote;
    return footnotes;
}

// Loads the bytes anew on every call, so two calls compare two independent readings.
QStringList FootnoteIDs(const QByteArray& bytes)
{
    QStringList ids;
    for (const auto& footnote : Footnotes(LoadStory(bytes).story))
        ids << footnote->cp_ID();
    return ids;
}

// Ends with a line break and two tabs, so that the element it is put in front of keeps its
// indentation.
const char* const kAddedParagraph =
    "<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/$ID/NormalParagraphStyle\">\n"
    "\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">\n"
    "\t\t\t\t<Content>A new opening paragraph</Content>\n"
    "\t\t\t\t<Br/>\n"
    "\t\t\t\t<Content>in two lines.</Content>\n"
    "\t\t\t\t<Br/>\n"
    "\t\t\t</CharacterStyleRange>\n"
    "\t\t</ParagraphStyleRange>\n"
    "\t\t";

} // namespace

TEST_F(FootnoteTest, FootnotesOfAStoryAreNamedAfterIt)
{
    const LoadedStory loaded = LoadStory(ReadTableFixture(QStringLiteral("Story_u5a0.xml")));
    const auto footnotes = Footnotes(loaded.story);
    ASSERT_EQ(footnotes.size(), 2);
    // Its own IDML ID where the element has one, else its place among the
    // story's tables and footnotes.
    EXPECT_EQ(footnotes[0]->cp_ID(), QStringLiteral("u5a0_u5f1"));
    EXPECT_EQ(footnotes[1]->cp_ID(), QStringLiteral("u5a0_1"));
    for (const auto& footnote : footnotes) {
        EXPECT_TRUE(footnote->IsValid());
        EXPECT_EQ(footnote->GetParentStoryID(), QStringLiteral("u5a0"));
        // The inner story goes by the footnote's ID, while the parent ID names the story that
        // holds the footnote.
        EXPECT_EQ(footnote->GetStory()->cp_ID(), footnote->cp_ID());
        EXPECT_EQ(footnote->GetStory()->cp_Type(), IDML_Global::e_IDML_StoryType::Footnote);
    }
    // Not in document order: the second footnote comes first here. As text, "u5a0_1" sorts before
    // "u5a0_u5f1".
    EXPECT_EQ(loaded.story->GetFootnoteStoryIDs(), (QStringList{"u5a0_1", "u5a0_u5f1"}));
}

TEST_F(FootnoteTest, IdentifiersStayWhenAParagraphIsAddedBeforeTheFootnotes)
{
    const QByteArray bytes = ReadTableFixture(QStringLiteral("Story_u5a0.xml"));
    const QStringList before = FootnoteIDs(bytes);
    ASSERT_EQ(before.size(), 2);

    QByteArray edited = bytes;
    const QByteArray anchor = "<ParagraphStyleRange";
    // Goes in before the first paragraph range, so both footnotes move down. The new paragraph
    // holds neither table nor footnote, so the place that the unnamed footnote is numbered by does
    // not change.
    edited.insert(edited.indexOf(anchor), kAddedParagraph);
    // Text before a footnote in its own range as well.
    edited.replace("<Content>The first claim</Content>",
                   "<Content>Up front</Content>\n\t\t\t\t<Br/>\n\t\t\t\t<Content>The first claim</Content>");
    ASSERT_NE(edited, bytes);
    EXPECT_EQ(FootnoteIDs(edited), before);
}

TEST_F(FootnoteTest, TextAndVisibleLineEnds)
{
    const LoadedStory loaded = LoadStory(ReadTableFixture(QStringLiteral("Story_u5a0.xml")));
    const auto footnotes = Footnotes(loaded.story);
    ASSERT_EQ(footnotes.size(), 2);
    const QString marker(QChar(0x22A0));
    // With false a paragraph end is a carriage return; with true a visible pilcrow (U+00B6) takes
    // its place. The marker for the spot between "map" and the full stop is the same in both.
    EXPECT_EQ(footnotes[0]->GetContents(false),
              QStringLiteral("See the map") + marker + QStringLiteral(".\rSecond paragraph of the note."));
    EXPECT_EQ(footnotes[0]->GetContents(true), QStringLiteral("See the map") + marker + QStringLiteral(".") +
                                                   QChar(0x00B6) +
                                                   QStringLiteral("Second paragraph of the note."));
    EXPECT_EQ(footnotes[0]->ToString(), footnotes[0]->GetContents(false));
    EXPECT_EQ(footnotes[1]->ToString(), QStringLiteral("Unnamed note."));
}

TEST_F(FootnoteTest, PageItemInAFootnoteIsListedDirectlyAndAtEveryDepth)
{
    const LoadedStory loaded = LoadStory(ReadTableFixture(QStringLiteral("Story_u5a0.xml")));
    // value(0) gives a null pointer for an empty list, where an index would be out of range, so
    // the assertion below can report it.
    const auto footnote = Footnotes(loaded.story).value(0);
    ASSERT_TRUE(footnote);
    const QStringList direct = footnote->GetNestedPageItemXMLStrings(false);
    ASSERT_EQ(direct.size(), 1);
    EXPECT_TRUE(direct[0].startsWith(QStringLiteral("<Rectangle Self=\"u5f7\"")));
    // The parent story written into the page item is the footnote's ID, not that of the outer
    // story u5a0.
    EXPECT_TRUE(direct[0].contains(QStringLiteral("ParentPageItemParentStory=\"u5a0_u5f1\"")));
    // The footnote holds no nested story objects, so going to every depth finds nothing beyond the
    // direct item.
    EXPECT_EQ(footnote->GetNestedPageItemXMLStrings(true), direct);
    EXPECT_TRUE(footnote->GetNestedStoryObjects(true).isEmpty());
    // The holding story reaches it through the footnote.
    EXPECT_TRUE(loaded.story->GetNestedPageItemXMLStrings(true).contains(direct[0]));
}

TEST_F(FootnoteTest, UneditedFootnotesWriteBackTheirInput)
{
    const QByteArray bytes = ReadTableFixture(QStringLiteral("Story_u5a0.xml"));
    const idmltest::RoundTrip trip = idmltest::LoadAndWriteBack(bytes);
    EXPECT_EQ(trip.output, trip.input);
}

TEST_F(FootnoteTest, EditedFootnoteChangesOnlyItsText)
{
    const QByteArray bytes = ReadTableFixture(QStringLiteral("Story_u5a0.xml"));
    LoadedStory loaded = LoadStory(bytes);
    const auto footnote = Footnotes(loaded.story).value(1);
    ASSERT_TRUE(footnote);
    const auto run = FirstCharacterRun(footnote->GetStory());
    ASSERT_TRUE(run);
    // The run's content is replaced as a whole by a new list with one piece of footnote text,
    // which is why the second footnote, with its single short sentence, is used.
    const IDML_ContentsPtr list = IDML_Contents::New(run);
    list->AddContent(IDML_Content::New(CT::FootnoteText, Variant("Named at last.")));
    run->SetContents(list);

    // Writes into the document that was loaded, so the document, story and element have to come
    // from the same load.
    const QString output = idmltest::WriteBackInPlace(loaded.doc, loaded.story, loaded.element);
    QString expected = QString::fromUtf8(bytes);
    expected.replace(QStringLiteral("Unnamed note."), QStringLiteral("Named at last."));
    EXPECT_EQ(output, expected);
}

TEST_F(FootnoteTest, WriteBackRemovesTheWorkingAttributes)
{
    const XmlDocumentPtr doc = idmltest::LoadXml(
        QStringLiteral("<Footnote Self=\"u7\" SelfGenerated=\"u1_4\" ParentStory=\"u1_4\" "
                       "ParentPageItemParentStory=\"u1\"><ParagraphStyleRange AppliedParagraphStyle=\"P\">"
                       "<CharacterStyleRange AppliedCharacterStyle=\"C\"><Content><?ACE 4?>\tn</Content>"
                       "</CharacterStyleRange></ParagraphStyleRange></Footnote>"));
    const IDML_FootnotePtr footnote = IDML_Footnote::New(doc->DocumentElement());
    // The reader's ID wins over the element's own.
    EXPECT_EQ(footnote->cp_ID(), QStringLiteral("u1_4"));
    EXPECT_EQ(footnote->GetParentStoryID(), QStringLiteral("u1"));

    XmlDocumentPtr out = XmlDocument::Create();
    VizuXMLExportOptions options(QStringLiteral("\t"));
    // The result is built in a second document. Self keeps the element's own u7 although the model
    // goes by u1_4, and the three attributes that the reader worked with are gone.
    const XmlNode written = footnote->GetXMLObject(*out, options);
    ASSERT_FALSE(written.IsNull());
    EXPECT_EQ(written.GetAttribute(QStringLiteral("Self")), QStringLiteral("u7"));
    for (const char* name : {"SelfGenerated", "ParentStory", "ParentPageItemParentStory"})
        EXPECT_FALSE(written.HasAttribute(QLatin1String(name))) << name;
    // The processing instruction and the tab after it must come through reading and writing in
    // place, not turned into plain text.
    EXPECT_TRUE(written.ToString().contains(QStringLiteral("<?ACE 4?>\tn")));
}

TEST_F(FootnoteTest, TagsAndRefusedNodes)
{
    IDML_Footnote footnote;
    EXPECT_EQ(footnote.GetXMLTags(), QStringList{"Footnote"});
    EXPECT_TRUE(footnote.GetXMLChildTags().isEmpty());

    // Has to exist before the calls below, since it is what collects their log lines.
    VizuModule_Log::TestCapture capture;
    // New returns an object even for a nil node. It has no story, and the calls below have to
    // answer with empty results instead of failing.
    const IDML_FootnotePtr refused = IDML_Footnote::New(XmlNode());
    EXPECT_TRUE(
        capture.Contains(e_Level::Error, QStringLiteral("IDML_Footnote.Load : XML Footnote Object Is nil.")));
    EXPECT_FALSE(refused->GetStory());
    EXPECT_TRUE(refused->GetContents(true).isEmpty());
    EXPECT_TRUE(refused->ToString().isEmpty());
    XmlDocumentPtr out = XmlDocument::Create();
    VizuXMLExportOptions options(QStringLiteral("\t"));
    EXPECT_TRUE(refused->GetXMLObject(*out, options).IsNull());
    EXPECT_FALSE(refused->IsValid());
    EXPECT_TRUE(
        capture.Contains(e_Level::Warning, QStringLiteral("IDML_Footnote.IsValid : Footnote ID is empty.")));
    // Teardown has to cope with a footnote that never got a story.
    refused->Destructor();

    // A text node is refused without a line.
    capture.Clear();
    const XmlDocumentPtr doc = idmltest::LoadXml(QStringLiteral("<r>text</r>"));
    EXPECT_FALSE(IDML_Footnote::New(doc->DocumentElement().FirstChild())->GetStory());
    EXPECT_TRUE(capture.Messages().isEmpty());
}

TEST_F(FootnoteTest, DestructorTwiceIsHarmless)
{
    const LoadedStory loaded = LoadStory(ReadTableFixture(QStringLiteral("Story_u5a0.xml")));
    const auto footnote = Footnotes(loaded.story).value(0);
    ASSERT_TRUE(footnote);
    // Held by a pointer of its own, so the story can still be asked after the footnote has let go
    // of it. Its page items must be gone by then as well.
    const auto story = footnote->GetStory();
    footnote->Destructor();
    footnote->Destructor();
    EXPECT_FALSE(footnote->GetStory());
    EXPECT_TRUE(footnote->GetNestedPageItemXMLStrings(true).isEmpty());
    EXPECT_TRUE(story->GetNestedPageItemXMLStrings(false).isEmpty());
    // The holding story lists it too and tears it down again.
    loaded.story->Destructor();
}
