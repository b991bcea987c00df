/*
 * Checks the story model against the XML it is read from: what a load takes out of an element, how
 * edits to ranges and styles show in the output, and that an unedited story gives back its input.
 * Many tests load markup, change the model or leave it, write the story and compare the whole
 * text, so a single stray byte of layout fails them. Ranges and page items may be read late, when
 * first asked for; two tests run their cases with and without an early read to show that the order
 * of calls makes no difference.
 */
#include "idml/IDML_CharacterStyleRun.h"
#include "idml/IDML_HyperlinkStyleRun.h"
#include "idml/IDML_ParagraphStyleRun.h"
#include "IdmlTestSupport.h"
#include "library/files/VizuModule_Log.h"
#include "tests/common/StyleRegistryFakes.h"

#include <functional>

using namespace idmltest;
using CT = IDML_Global::e_IDML_ContentType;
using ST = IDML_Global::e_IDML_StoryType;
using VizuModule_Log::e_Level;

namespace {

// What the model holds of a story, as text, to compare two loads.
QStringList ModelOf(const std::shared_ptr<IDML_Story>& story)
{
    // Each paragraph, range and item is asked for its values, so a call also forces whatever the
    // story has put off reading. Two loads make separate objects, which is why they are compared
    // by these lines and not by pointer.
    QStringList model{story->cp_ID(), story->ToString()};
    for (const auto& paragraph : story->GetParargaphStyleRuns()) {
        const auto style = paragraph->GetManualStyle();
        // Formatting goes in as the hash of the style, in hex. A missing manual style leaves that
        // place empty instead of failing on a null pointer.
        model << QStringLiteral("P ") + paragraph->cp_ID() + QLatin1Char(' ') +
                     QString::fromLatin1((style ? style->GetHashCode() : QByteArray()).toHex());
        for (const auto& range : paragraph->GetCharacterStyleRuns()) {
            const auto rangeStyle = range->GetManualStyle();
            QString line =
                QStringLiteral("C ") + range->cp_ID() + QLatin1Char(' ') +
                QString::fromLatin1((rangeStyle ? rangeStyle->GetHashCode() : QByteArray()).toHex());
            // Items appear with their type number and value, so a text split into two items
            // differs here from the same text in one item, even where the joined text is equal.
            for (int32_t i = 0; i <= range->GetContentsBound(); ++i)
                line += QStringLiteral(" [%1:%2]")
                            .arg(static_cast<int>(range->GetContentType(i)))
                            .arg(range->GetContentValue(i).ToText());
            model << line;
        }
    }
    return model;
}

std::shared_ptr<IDML_Story> StoryOf(const XmlDocumentPtr& doc)
{
    // The search starts at the document node, so it finds the Story with or without the package
    // element around it. Callers often pass a temporary document and use the story afterwards, so
    // the story has to work without the caller holding the document.
    return IDML_Story::New(FindElement(doc->DocumentNode(), QStringLiteral("Story")));
}

// Written into a document that writes empty elements as "<a/>", as the inputs here do.
QString WriteStory(const std::shared_ptr<IDML_Story>& story)
{
    // Being another document than the one read, it makes the story write a copy and leave its own
    // element where it stands.
    const XmlDocumentPtr doc = XmlDocument::Create(QStringLiteral("<w/>"));
    VizuXMLExportOptions options(QStringLiteral("\t"));
    return story->GetXMLObject(*doc, options).ToString();
}

std::shared_ptr<IDML_ParagraphStyleRun> Paragraph(const QString& style, const QString& text)
{
    // Built without parents and then handed to AddStyleRun by the caller. The character style is
    // fixed to C, which the expected texts of the tests repeat.
    const auto paragraph = IDML_ParagraphStyleRun::New(style, nullptr, nullptr);
    const auto range = IDML_CharacterStyleRun::New(QStringLiteral("C"), nullptr, nullptr);
    const auto contents = IDML_Contents::New(nullptr);
    contents->AddContent(IDML_Content::New(CT::Text, Variant(text)));
    range->SetContents(contents);
    paragraph->AddStyleRun(range);
    return paragraph;
}

} // namespace

// No message at all may be logged for these two files, not even a warning.
TEST(IDML_Story, UneditedStoryWritesBackItsInput)
{
    for (const char* name : {"Story_u1a2.xml", "Story_u3c0.xml"}) {
        VizuModule_Log::TestCapture capture;
        const RoundTrip trip = LoadAndWriteBack(ReadFixture(QString::fromLatin1(name)));
        EXPECT_EQ(trip.output, trip.input) << name;
        EXPECT_TRUE(capture.Messages().isEmpty()) << name;
    }
}

// The first write must not use up or alter what the second one needs, such as the layout kept from
// the input.
TEST(IDML_Story, WritingTwiceGivesTheSameElement)
{
    const XmlDocumentPtr doc = LoadXml(ReadFixture(QStringLiteral("Story_u1a2.xml")));
    const auto story = StoryOf(doc);
    const QString first = WriteStory(story);
    EXPECT_EQ(WriteStory(story), first);
}

// The output of a write is read as fresh input and the models are compared, not the texts, so a
// difference shows as the paragraph or range it lies in.
TEST(IDML_Story, ReadWriteReadGivesTheSameModel)
{
    for (const char* name : {"Story_u1a2.xml", "Story_u3c0.xml"}) {
        const RoundTrip trip = LoadAndWriteBack(ReadFixture(QString::fromLatin1(name)));
        const auto again = StoryOf(LoadXml(trip.output));
        EXPECT_EQ(ModelOf(again), ModelOf(trip.story)) << name;
    }
}

TEST(IDML_Story, ModelOfTheRichStory)
{
    const RoundTrip trip = LoadAndWriteBack(ReadFixture(QStringLiteral("Story_u1a2.xml")));
    const auto& story = trip.story;
    EXPECT_EQ(story->cp_ID(), QStringLiteral("u1a2"));
    EXPECT_EQ(story->cp_Type(), ST::Story);
    EXPECT_TRUE(story->IsValid());
    const auto paragraphs = story->GetParargaphStyleRuns();
    ASSERT_EQ(paragraphs.size(), 2);
    EXPECT_EQ(paragraphs.at(0)->cp_ID(), QStringLiteral("ParagraphStyle/Body"));
    EXPECT_FALSE(paragraphs.at(1)->HasManualStyle());
    EXPECT_TRUE(paragraphs.at(1)->GetManualStyleID().isEmpty());

    const auto manual = paragraphs.at(0)->GetManualStyle();
    ASSERT_TRUE(manual);
    // The prefix of a key tells where the entry came from: an attribute of the range element or a
    // child of its Properties.
    EXPECT_EQ(manual->AttribKeys(), (QStringList{QStringLiteral("XML_ATTRIBUTE:Justification"),
                                                 QStringLiteral("XML_PROPERTY:TabList")}));

    const auto ranges = story->GetCharacterStyleRuns();
    const auto first = ranges.at(0)->GetManualStyle();
    ASSERT_TRUE(first);
    // The size is found under two keys, plain and prefixed, with the same value. For the font the
    // two differ: the plain key gives the bare name, the prefixed one the whole element as markup.
    EXPECT_EQ(first->Attrib(QStringLiteral("PointSize")).ToText(), QStringLiteral("11"));
    EXPECT_EQ(first->Attrib(QStringLiteral("XML_ATTRIBUTE:PointSize")).ToText(), QStringLiteral("11"));
    EXPECT_EQ(first->Attrib(QStringLiteral("FontName")).ToText(), QStringLiteral("Minion Pro"));
    EXPECT_EQ(first->Attrib(QStringLiteral("XML_PROPERTY:AppliedFont")).ToText(),
              QStringLiteral("<AppliedFont type=\"string\">Minion Pro</AppliedFont>"));
    // Break and page-number types belong to the contents, not to the formatting.
    ASSERT_EQ(ranges.size(), 7);
    ASSERT_TRUE(ranges.at(3)->HasManualStyle());
    EXPECT_EQ(ranges.at(3)->GetManualStyle()->AttribKeys(),
              (QStringList{QStringLiteral("XML_ATTRIBUTE:FontStyle"), QStringLiteral("FontStyle")}));
    EXPECT_FALSE(ranges.at(2)->HasManualStyle());
    EXPECT_EQ(ranges.at(3)->GetContentType(1), CT::NextColumnBreak);
    EXPECT_EQ(ranges.at(5)->GetContentType(1), CT::NextPageNumber);
    // A range may stand in the story with nothing in it; its bound is then -1, one below the first
    // index.
    EXPECT_EQ(ranges.at(6)->GetContentsBound(), -1);
    // With no table or footnote in the story the depth flag has nothing to add, so both calls give
    // 1.
    EXPECT_EQ(story->GetNestedPageItemXMLStrings(false).size(), 1);
    EXPECT_EQ(story->GetNestedPageItemXMLStrings(true).size(), 1);
    EXPECT_EQ(story->GetNestedTextVariableXMLStrings(true).size(), 1);
    EXPECT_FALSE(story->ContainsTable());
}

TEST(IDML_Story, EditedStoryChangesOnlyWhatWasEdited)
{
    const QByteArray bytes = ReadFixture(QStringLiteral("Story_u1a2.xml"));
    const QString input = QString::fromUtf8(bytes);
    const XmlDocumentPtr doc = LoadXml(bytes);
    const XmlNode element = FindElement(doc->DocumentNode(), QStringLiteral("Story"));
    const auto story = IDML_Story::New(element);

    // The heading gets new text; its column break stays.
    const auto heading = story->GetCharacterStyleRuns().at(3);
    // SetContents puts a new list in place of the old one, so the break has to be given again
    // along with the text. Left out, it would be missing from the output.
    const auto contents = IDML_Contents::New(nullptr);
    contents->AddContent(IDML_Content::New(CT::Text, Variant(QStringLiteral("Title"))));
    contents->AddContent(IDML_Content::New(CT::NextColumnBreak, Variant(102)));
    heading->SetContents(contents);
    // The input has no such attribute, so it is expected as the last one in the start tag, with
    // its value spelt True.
    story->Attrib(QStringLiteral("Frettled"), Variant(true));

    // The expected text is the input with two replacements, so all the rest has to come back as it
    // was.
    QString expected = input;
    expected.replace(QStringLiteral("<Content>Heading</Content>"),
                     QStringLiteral("<Content>Title</Content>"));
    expected.replace(
        QStringLiteral(
            "<Story Self=\"u1a2\" AppliedTOCStyle=\"n\" TrackChanges=\"false\" StoryTitle=\"$ID/\" "
            "AppliedNamedGrid=\"n\">"),
        QStringLiteral(
            "<Story Self=\"u1a2\" AppliedTOCStyle=\"n\" TrackChanges=\"false\" StoryTitle=\"$ID/\" "
            "AppliedNamedGrid=\"n\" Frettled=\"True\">"));
    EXPECT_EQ(WriteBackInPlace(doc, story, element), expected);
}

TEST(IDML_Story, RebuiltRangesTakeThePlacesOfTheRangesRead)
{
    // Elements that are no ranges stand before, between and after the two ranges, so the output
    // shows where a new range is put.
    const QString text = QStringLiteral(
        "<Story Self=\"u9\">\n\t<Pref/>\n\t<ParagraphStyleRange AppliedParagraphStyle=\"A\"/>\n"
        "\t<Between/>\n\t<ParagraphStyleRange AppliedParagraphStyle=\"B\"/>\n\t<After/>\n</Story>");
    const struct
    {
        // The number of paragraphs that replace the two read. With 2 each takes one of the old
        // places; with 1 the second place closes up together with its line of layout; with 0 both
        // do. Pref, Between and After stay in all three cases.
        int runs;
        const char* expected;
    } cases[] = {
        {2, "<Story Self=\"u9\">\n\t<Pref/>\n\t<ParagraphStyleRange "
            "AppliedParagraphStyle=\"N0\">\n\t\t<CharacterStyleRange "
            "AppliedCharacterStyle=\"C\">\n\t\t\t<Content>0</Content>\n\t\t</CharacterStyleRange>\n\t</"
            "ParagraphStyleRange>\n"
            "\t<Between/>\n\t<ParagraphStyleRange AppliedParagraphStyle=\"N1\">\n\t\t<CharacterStyleRange "
            "AppliedCharacterStyle=\"C\">\n\t\t\t<Content>1</Content>\n\t\t</CharacterStyleRange>\n\t</"
            "ParagraphStyleRange>\n"
            "\t<After/>\n</Story>"},
        {1, "<Story Self=\"u9\">\n\t<Pref/>\n\t<ParagraphStyleRange "
            "AppliedParagraphStyle=\"N0\">\n\t\t<CharacterStyleRange "
            "AppliedCharacterStyle=\"C\">\n\t\t\t<Content>0</Content>\n\t\t</CharacterStyleRange>\n\t</"
            "ParagraphStyleRange>\n"
            "\t<Between/>\n\t<After/>\n</Story>"},
        {0, "<Story Self=\"u9\">\n\t<Pref/>\n\t<Between/>\n\t<After/>\n</Story>"},
    };
    for (const auto& c : cases) {
        const auto story = StoryOf(LoadXml(text));
        // After Clear the story is marked as changed by hand. With 0 runs no later call touches it
        // before the write, so the mark cannot come from adding a range.
        story->Clear();
        story->SetChanged(true);
        for (int i = 0; i < c.runs; ++i)
            story->AddStyleRun(Paragraph(QStringLiteral("N%1").arg(i), QString::number(i)));
        EXPECT_EQ(WriteStory(story), QString::fromUtf8(c.expected)) << c.runs;
    }

    // Ranges beyond those read follow the last range read.
    const auto story = StoryOf(LoadXml(text));
    // There is no Clear here, so A and B stay as they were read. N2 lands behind B and before
    // After, on a line of its own with the indentation of its neighbours.
    story->AddStyleRun(Paragraph(QStringLiteral("N2"), QStringLiteral("2")));
    EXPECT_EQ(WriteStory(story),
              QStringLiteral(
                  "<Story Self=\"u9\">\n\t<Pref/>\n\t<ParagraphStyleRange AppliedParagraphStyle=\"A\"/>\n"
                  "\t<Between/>\n\t<ParagraphStyleRange AppliedParagraphStyle=\"B\"/>\n"
                  "\t<ParagraphStyleRange AppliedParagraphStyle=\"N2\">\n\t\t<CharacterStyleRange "
                  "AppliedCharacterStyle=\"C\">\n\t\t\t<Content>2</Content>\n\t\t</CharacterStyleRange>"
                  "\n\t</ParagraphStyleRange>\n\t<After/>\n</Story>"));
}

TEST(IDML_Story, RangesForAStoryThatHadNone)
{
    // One input is laid out in lines and the other has no layout at all. The new range brings its
    // own line break and indentation in both, so the second input ends up with layout just from
    // the new range on.
    for (const char* text :
         {"<Story Self=\"u9\">\n\t<Pref/>\n</Story>", "<Story Self=\"u9\"><Pref/></Story>"}) {
        const auto story = StoryOf(LoadXml(QString::fromUtf8(text)));
        EXPECT_EQ(WriteStory(story), QString::fromUtf8(text)); // unedited: as it was
        // Added after a write, which shows that writing has not settled the output for good. A
        // paragraph without ranges becomes an empty element.
        story->AddStyleRun(IDML_ParagraphStyleRun::New(QStringLiteral("N"), nullptr, nullptr));
        const QString expected =
            QString::fromUtf8(text).startsWith(QLatin1String("<Story Self=\"u9\">\n"))
                ? QStringLiteral("<Story Self=\"u9\">\n\t<Pref/>\n\t<ParagraphStyleRange "
                                 "AppliedParagraphStyle=\"N\"/>\n</Story>")
                : QStringLiteral("<Story Self=\"u9\"><Pref/>\n\t<ParagraphStyleRange "
                                 "AppliedParagraphStyle=\"N\"/>\n</Story>");
        EXPECT_EQ(WriteStory(story), expected) << text;
    }
}

TEST(IDML_Story, WrappedRangesAreReadAndPassThroughUnchanged)
{
    const QString text = QStringLiteral(
        "<Story Self=\"u9\"><XMLElement Self=\"di2\" MarkupTag=\"XMLTag/Story\"><ParagraphStyleRange "
        "AppliedParagraphStyle=\"A\">"
        "<CharacterStyleRange AppliedCharacterStyle=\"C\"><Content> </Content><Content>a<?ACE 7?>b</Content>"
        "</CharacterStyleRange></ParagraphStyleRange></XMLElement></Story>");
    const auto story = StoryOf(LoadXml(text));
    // The bound is the index of the last paragraph, so 0 means that the one inside the XMLElement
    // was found.
    EXPECT_EQ(story->GetStyleRunsUbound(), 0);
    // A Content that holds just a blank still counts as text, and the processing instruction reads
    // as the one character U+22A1. Together that gives four characters: blank, a, U+22A1, b.
    EXPECT_EQ(story->ToString(), QStringLiteral(" a\u22A1b"));
    EXPECT_EQ(WriteStory(story), text);
}

// The element's name decides how the rest is read. A Footnote with SelfGenerated goes by that and
// not by its Self. The parent story is taken over for a Cell and a Footnote but stays empty for a
// Story, even when the attribute is there.
TEST(IDML_Story, IdentityTypeAndParentStoryFollowTheElement)
{
    const struct
    {
        const char* element;
        ST type;
        const char* id;
        const char* parent;
    } cases[] = {
        {"<Story Self=\"u1\" ParentPageItemParentStory=\"u0\"/>", ST::Story, "u1", ""},
        {"<Cell Self=\"u5i0i0\" Name=\"0:0\" ParentPageItemParentStory=\"u1\"/>", ST::Cell, "u5i0i0", "u1"},
        {"<Footnote Self=\"u7\" SelfGenerated=\"u1_4\" ParentPageItemParentStory=\"u1\"/>", ST::Footnote,
         "u1_4", "u1"},
    };
    for (const auto& c : cases) {
        const auto story = IDML_Story::New(LoadXml(QString::fromUtf8(c.element))->DocumentElement());
        EXPECT_EQ(story->cp_Type(), c.type) << c.element;
        EXPECT_EQ(story->cp_ID(), QLatin1String(c.id)) << c.element;
        EXPECT_EQ(story->GetParentStoryID(), QLatin1String(c.parent)) << c.element;
        EXPECT_TRUE(story->IsValid()) << c.element;
        story->cp_Type(ST::Footnote); // only Load decides
        EXPECT_EQ(story->cp_Type(), c.type);
    }
}

// A load that cannot succeed shows in the log and in the state of the object, not as an exception:
// the story exists, with an empty ID and no ranges. Writing it is what throws.
TEST(IDML_Story, ElementsThatAreNoStoryLeaveAnInvalidStory)
{
    VizuModule_Log::TestCapture capture;
    const auto fromSpread = IDML_Story::New(
        LoadXml(QStringLiteral("<Spread Self=\"u1\"><ParagraphStyleRange/></Spread>"))->DocumentElement());
    EXPECT_TRUE(fromSpread->cp_ID().isEmpty());
    EXPECT_EQ(fromSpread->GetStyleRunsUbound(), -1);
    EXPECT_EQ(
        capture.Messages(e_Level::Warning),
        QStringList{QStringLiteral("IDML_Story.Load : Spread is not a valid tag [Story, Cell, Footnote]")});
    // Drops the message of the load, so the lists compared next hold just what IsValid logs: a
    // warning for the empty ID and an error for the position.
    capture.Clear();
    EXPECT_FALSE(fromSpread->IsValid());
    EXPECT_EQ(capture.Messages(e_Level::Warning),
              QStringList{QStringLiteral("IDML_Story.IsValid : Story ID is empty.")});
    EXPECT_EQ(capture.Messages(e_Level::Error),
              QStringList{QStringLiteral("IDML_Story.IsValid : Position in table Is nil.")});

    // Nothing to write back from: the caller is told by the missing-object error.
    capture.Clear();
    EXPECT_THROW(WriteStory(fromSpread), NilObjectException);
    EXPECT_FALSE(capture.Messages(e_Level::Error).isEmpty());

    // A null node is accepted too and gives a story without a position.
    const auto fromNothing = IDML_Story::New(XmlNode());
    EXPECT_FALSE(fromNothing->GetPositionInTable());
}

TEST(IDML_Story, ProgramAttributesAndWorkingAttributesOnWriteBack)
{
    // Different sorts of attribute meet here: a namespace declaration and working attributes,
    // which must not be written, and others such as Keep, which pass through.
    const auto story = StoryOf(LoadXml(
        QStringLiteral("<Story xmlns:idPkg=\"ns\" Self=\"u1\" SelfGenerated=\"u1\" ParentStory=\"u0\" "
                       "ParentPageItemParentStory=\"u0\" "
                       "MasterStory=\"x\" PasteboardStory=\"y\" QuillmateLocked=\"True\" Keep=\"k\"/>")));
    EXPECT_EQ(story->Attrib(QStringLiteral("QuillmateLocked")).ToText(), QStringLiteral("True"));
    EXPECT_TRUE(story->Attrib(QStringLiteral("Frettled")).ToText().isEmpty());
    // False is written like any other value, so setting it is not the same as leaving the
    // attribute out.
    story->Attrib(QStringLiteral("Frettled"), Variant(false));
    // This one can be set and read back, as the last line of the test shows, but it is not
    // written. The unknown name set next leaves no trace in the output either.
    story->Attrib(QStringLiteral("MasterStory"), Variant(true));
    story->Attrib(QStringLiteral("Unknown"), Variant(true));
    // What was read keeps its order, and the attribute newly set follows at the end.
    EXPECT_EQ(WriteStory(story),
              QStringLiteral("<Story Self=\"u1\" QuillmateLocked=\"True\" Keep=\"k\" Frettled=\"False\"/>"));
    EXPECT_TRUE(Variant(story->Attrib(QStringLiteral("MasterStory")).ToText()).ToBool());
}

// The counter starts at 0 and belongs to the story. Two stories give the same numbers, so a name
// built from one needs the story's ID to be unique.
TEST(IDML_Story, NestedObjectNumbersCountPerStory)
{
    const auto first = StoryOf(LoadXml(QStringLiteral("<Story Self=\"a\"/>")));
    const auto second = StoryOf(LoadXml(QStringLiteral("<Story Self=\"b\"/>")));
    EXPECT_EQ(first->GetNextNestedStoryObjectID(), QStringLiteral("0"));
    EXPECT_EQ(first->GetNextNestedStoryObjectID(), QStringLiteral("1"));
    EXPECT_EQ(second->GetNextNestedStoryObjectID(), QStringLiteral("0"));

    // Tables and footnotes read in the story have drawn theirs; other content draws none.
    const auto loaded =
        StoryOf(LoadXml(QStringLiteral("<Story "
                                       "Self=\"c\"><ParagraphStyleRange><CharacterStyleRange><Content>a</"
                                       "Content><Br/><Table/></CharacterStyleRange>"
                                       "<HyperlinkTextSource><CharacterStyleRange><Content/><Footnote "
                                       "Self=\"f\"/></CharacterStyleRange></HyperlinkTextSource>"
                                       "</ParagraphStyleRange></Story>")));
    // The Table draws 0 and the Footnote 1, although the Footnote has a Self of its own and sits
    // inside a hyperlink source, so the next number is 2.
    EXPECT_EQ(loaded->GetNextNestedStoryObjectID(), QStringLiteral("2"));
}

TEST(IDML_Story, PositionInTableAndTearDown)
{
    const auto story = StoryOf(LoadXml(QStringLiteral("<Story Self=\"a\"/>")));
    // A story that loaded starts with a location, in contrast to one made from a null node, where
    // the pointer is null.
    ASSERT_TRUE(story->GetPositionInTable());
    EXPECT_EQ(story->GetPositionInTable()->GetX(), 0.0);
    const auto location = std::make_shared<VizuLocation>(2.0, 3.0);
    story->SetPositionInTable(location);
    // Shared pointers compare by address, so the story has to give back the very object it was
    // handed and not a copy.
    EXPECT_EQ(story->GetPositionInTable(), location);
    // The second call must find nothing left to do and do no harm; the position is null
    // afterwards.
    story->Destructor();
    story->Destructor();
    EXPECT_FALSE(story->GetPositionInTable());
}

// ---- Styles into combined styles -------------------------------------------------

namespace {

// By index, range 0 has size 12, range 1 has no formatting, range 2 stands in a hyperlink source
// with size 12 again, and range 3 belongs to a second paragraph without formatting of its own.
// Ranges 0 and 2 are thus equal in all that makes up a style combination.
const char* const kStyledStory =
    "<Story Self=\"u1\">"
    "<ParagraphStyleRange AppliedParagraphStyle=\"P1\" Justification=\"CenterAlign\">"
    "<CharacterStyleRange AppliedCharacterStyle=\"C1\" "
    "PointSize=\"12\"><Content>a</Content></CharacterStyleRange>"
    "<CharacterStyleRange AppliedCharacterStyle=\"C1\"><Content>b</Content></CharacterStyleRange>"
    "<HyperlinkTextSource Self=\"h\"><CharacterStyleRange AppliedCharacterStyle=\"C1\" PointSize=\"12\">"
    "<Content>c</Content></CharacterStyleRange></HyperlinkTextSource>"
    "</ParagraphStyleRange>"
    "<ParagraphStyleRange AppliedParagraphStyle=\"P2\">"
    "<CharacterStyleRange AppliedCharacterStyle=\"C2\" PointSize=\"9\"/>"
    "</ParagraphStyleRange></Story>";

// Fills a registry with plain styles numbered 0 to count - 1. The count matters to the tests,
// since a new manual style is named by the number of entries already held.
std::shared_ptr<qmtest::FakeStyleRegistry> RegistryOf(int count)
{
    const auto registry = VizuDataSet::Create<qmtest::FakeStyleRegistry>();
    for (int i = 0; i < count; ++i) {
        auto entries = std::make_shared<Dictionary>();
        entries->SetValue(QStringLiteral("name"), Variant(QStringLiteral("Style %1").arg(i)));
        registry->AddData(IDML_Style::New(QStringLiteral("ParagraphStyle/S%1").arg(i), entries), false);
    }
    return registry;
}

} // namespace

TEST(IDML_Story, LoadStylesNamesAndSharesTheManualStyles)
{
    const auto story = StoryOf(LoadXml(QString::fromUtf8(kStyledStory)));
    const auto styles = RegistryOf(57);
    const auto combined = std::make_shared<qmtest::FakeCombStyleRegistry>();
    VizuModule_Log::TestCapture capture;
    story->LoadStyles(styles, combined);
    EXPECT_TRUE(capture.Messages().isEmpty());

    const auto paragraphs = story->GetParargaphStyleRuns();
    const auto ranges = story->GetCharacterStyleRuns();
    // With 57 entries held, 0 to 56, the paragraph's style becomes 57 and that of range 0 becomes
    // 58. Paragraph and character styles share this one sequence, although their names begin
    // differently.
    EXPECT_EQ(paragraphs.at(0)->GetManualStyleID(), QStringLiteral("ParagraphManualStyle/57"));
    EXPECT_EQ(ranges.at(0)->GetManualStyleID(), QStringLiteral("CharacterManualStyle/58"));
    // Without local formatting nothing is registered and no number is used up.
    EXPECT_TRUE(ranges.at(1)->GetManualStyleID().isEmpty());
    // The range inside the hyperlink source has the same formatting: the same style object.
    EXPECT_EQ(ranges.at(2)->GetManualStyle(), ranges.at(0)->GetManualStyle());
    // The dropped number is the next new style's.
    EXPECT_EQ(ranges.at(3)->GetManualStyleID(), QStringLiteral("CharacterManualStyle/59"));
    // 57 plain styles and three new ones make 60 entries, so the last index is 59.
    EXPECT_EQ(styles->GetDataBound(), 59);

    // Ranges 0 and 2 agree in all four parts and share number 1. Range 1 lacks a manual character
    // style and gets 2, range 3 gets 3. The list holds each number once, in the order of first
    // use.
    EXPECT_EQ(story->GetUsedCombinedStyleIDs(), (QList<int32_t>{1, 2, 3}));
    EXPECT_EQ(combined->GetCombinedStyleID(QStringLiteral("P1"), QStringLiteral("ParagraphManualStyle/57"),
                                           QStringLiteral("C1"), QStringLiteral("CharacterManualStyle/58")),
              1);
    // A missing manual style takes part in the combination as an empty string.
    EXPECT_EQ(combined->GetCombinedStyleID(QStringLiteral("P2"), QString(), QStringLiteral("C2"),
                                           QStringLiteral("CharacterManualStyle/59")),
              3);
    EXPECT_EQ(combined->Count(), 3);

    // The edited copy of the same story finds the styles registered for the first.
    const auto copy = StoryOf(LoadXml(QString::fromUtf8(kStyledStory)));
    // The copy was loaded separately, so its style objects are new ones. LoadStyles has to
    // recognise them by their content and put the registered ones in their place: the bound stays
    // 59 and the pointers are equal.
    copy->LoadStyles(styles, combined);
    EXPECT_EQ(styles->GetDataBound(), 59);
    EXPECT_EQ(copy->GetCharacterStyleRuns().at(0)->GetManualStyle(), ranges.at(0)->GetManualStyle());
    EXPECT_EQ(copy->GetUsedCombinedStyleIDs(), story->GetUsedCombinedStyleIDs());
}

// Two ranges with the same applied styles and no formatting need one combination and no new style.
// The registry keeps its 3 entries, bound 2, and the list of used numbers holds 1 just once.
TEST(IDML_Story, LoadStylesWithoutLocalFormatting)
{
    const auto story = StoryOf(LoadXml(QStringLiteral(
        "<Story Self=\"u1\"><ParagraphStyleRange AppliedParagraphStyle=\"P\">"
        "<CharacterStyleRange AppliedCharacterStyle=\"C\"/><CharacterStyleRange AppliedCharacterStyle=\"C\"/>"
        "</ParagraphStyleRange></Story>")));
    const auto styles = RegistryOf(3);
    const auto combined = std::make_shared<qmtest::FakeCombStyleRegistry>();
    story->LoadStyles(styles, combined);
    EXPECT_EQ(styles->GetDataBound(), 2);
    EXPECT_EQ(story->GetUsedCombinedStyleIDs(), QList<int32_t>{1});
    EXPECT_EQ(combined->GetCombinedStyleID(QStringLiteral("P"), QString(), QStringLiteral("C"), QString()),
              1);
}

TEST(IDML_Story, LoadStylesSkipsARangeWhoseNewIDIsAlreadyHeld)
{
    const auto story = StoryOf(LoadXml(QString::fromUtf8(kStyledStory)));
    // One entry that already carries the number the next manual style would get.
    const auto styles = VizuDataSet::Create<qmtest::FakeStyleRegistry>();
    styles->AddData(IDML_Style::New(QStringLiteral("ParagraphManualStyle/1"), std::make_shared<Dictionary>()),
                    false);
    const auto combined = std::make_shared<qmtest::FakeCombStyleRegistry>();
    VizuModule_Log::TestCapture capture;
    // With one entry held the next number is 1, and the name made from it is the one that entry
    // already has, though the formatting differs. The paragraph is passed over with a warning, and
    // its three ranges with it.
    story->LoadStyles(styles, combined);
    EXPECT_EQ(capture.Messages(e_Level::Warning),
              QStringList{QStringLiteral("IDML_Story.LoadStyles : Paragraph Manual Style ID already added: "
                                         "ParagraphManualStyle/1")});
    // The first paragraph range keeps its unregistered style; the second is handled as usual.
    EXPECT_EQ(story->GetParargaphStyleRuns().at(0)->GetManualStyleID(),
              QStringLiteral("ParagraphManualStyle/1"));
    // Just the range of the second paragraph is counted. Nothing was registered for the paragraph
    // passed over, so number 1 is still free for this range's character style.
    EXPECT_EQ(story->GetUsedCombinedStyleIDs(), QList<int32_t>{1});
    EXPECT_EQ(story->GetCharacterStyleRuns().at(3)->GetManualStyleID(),
              QStringLiteral("CharacterManualStyle/1"));

    capture.Clear();
    // A null registry ends the call with a logged error and not with an exception.
    story->LoadStyles(nullptr, combined);
    EXPECT_EQ(capture.Messages(e_Level::Error),
              QStringList{QStringLiteral("IDML_Story.LoadStyles : Styles Is nil.")});
}

// ---- Fidelity of the write-back ------------------------------------------------------

namespace {

// The first range's text replaced through a new content list, as the story
// model does; a line end stands for a paragraph break.
void SetText(const std::shared_ptr<IDML_Story>& story, const QString& text)
{
    const auto contents = IDML_Contents::New(nullptr);
    const QStringList lines = text.split(u'\n');
    // A text of n lines needs n - 1 breaks, and an empty line adds no text item. For "new"
    // followed by a line end the split gives "new" and an empty line, so the list holds one text
    // and one break.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).isEmpty()) contents->AddContent(IDML_Content::New(CT::Text, Variant(lines.at(i))));
        if (i + 1 < lines.size()) contents->AddContent(IDML_Content::New(CT::ParagraphBreak, Variant(101)));
    }
    // The list is replaced as a whole, so nothing in it tells which item differs from the text
    // that was read.
    story->GetCharacterStyleRuns().at(0)->SetContents(contents);
}

} // namespace

// A story nothing changed in comes back byte for byte, whatever form the file
// gives its text, and however it is laid out or malformed.
TEST(IDML_Story, UneditedStoriesComeBackByteForByte)
{
    const char* cases[] = {
        // Declaration in single quotes, references beyond the basic plane and to quotes, line ends CR LF.
        "<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\r\n<idPkg:Story DOMVersion=\"8.0\">\r\n"
        "\t<Story Self=\"u1\">\r\n\t\t<ParagraphStyleRange AppliedParagraphStyle=\"P\">\r\n"
        "\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"C\">\r\n"
        "\t\t\t\t<Content>&#x1d63a; &apos;one&apos; &quot;two&quot; &#x2009;&gt;</Content>\r\n"
        "\t\t\t</CharacterStyleRange>\r\n\t\t</ParagraphStyleRange>\r\n\t</Story>\r\n</idPkg:Story>\r\n",
        // An inline hyperlink source laid out as the writer would not.
        "<idPkg:Story><Story Self=\"u1\">\n<ParagraphStyleRange AppliedParagraphStyle=\"P\">\n  "
        "<CharacterStyleRange AppliedCharacterStyle=\"C\"><HyperlinkTextSource Self=\"h\" Name=\"a &amp; "
        "b\">  "
        "<Content>link</Content></HyperlinkTextSource>\n  </CharacterStyleRange></ParagraphStyleRange>\n"
        "</Story></idPkg:Story>",
        // Written without any layout.
        "<idPkg:Story><Story Self=\"u1\"><ParagraphStyleRange AppliedParagraphStyle=\"P\" "
        "Justification=\"x\">"
        "<Properties><TabList type=\"list\"></TabList></Properties><CharacterStyleRange "
        "AppliedCharacterStyle=\"C\" PointSize=\"9\"><Properties><Leading "
        "type='unit'>9</Leading></Properties>"
        "<Content>a</Content><Br></Br><Content>b</Content></CharacterStyleRange></ParagraphStyleRange>"
        "</Story></idPkg:Story>",
        // Ranges wrapped in XML elements: read through them, all passes through.
        "<idPkg:Story>\n\t<Story Self=\"u1\">\n\t\t<XMLElement Self=\"di2\" MarkupTag=\"XMLTag/Story\">\n"
        "\t\t\t<ParagraphStyleRange AppliedParagraphStyle=\"A\">\n\t\t\t\t<CharacterStyleRange>"
        "<Content>x<?ACE 7?>y</Content></CharacterStyleRange>\n\t\t\t</ParagraphStyleRange>\n"
        "\t\t</XMLElement>\n\t</Story>\n</idPkg:Story>\n",
        // Malformed: ranges without their applied style, text directly in a range, a control
        // character in the layout of Properties.
        "<idPkg:Story><Story Self=\"u1\">\n\t<ParagraphStyleRange>\n\t\t<CharacterStyleRange>\n"
        "\t\t\t<Properties>\n\t\t\t\t\x0b\n\t\t\t\t<Leading type=\"unit\">9</Leading>\n\t\t\t</Properties>\n"
        "\t\t\tstray text\n\t\t\t<Content>a</Content>\n\t\t</CharacterStyleRange>\n"
        "\t</ParagraphStyleRange>\n</Story></idPkg:Story>",
        // Unknown processing instructions inside Content, beside the known ones.
        "<idPkg:Story><Story Self=\"u1\"><ParagraphStyleRange "
        "AppliedParagraphStyle=\"P\"><CharacterStyleRange "
        "AppliedCharacterStyle=\"C\"><Content>a<?ACE 99?>b<?foo bar?>c<?ACE 7?>d</Content>"
        "</CharacterStyleRange></ParagraphStyleRange></Story></idPkg:Story>",
    };
    for (const char* text : cases) {
        VizuModule_Log::TestCapture capture;
        const QByteArray bytes(text);
        const RoundTrip trip = LoadAndWriteBack(bytes);
        // Compared as bytes, since the form of references, quotes and line ends is just what a
        // comparison of parsed content would miss.
        EXPECT_EQ(trip.output.toUtf8(), bytes) << text;
        // Warnings are let through here, as some of the inputs are malformed; errors are not.
        EXPECT_TRUE(capture.Messages(e_Level::Error).isEmpty()) << text;
    }
}

// Anchored page items: while the story is read they carry the story they
// stand in (in the element and in the XML text the story lists, made when
// first asked for, then too), and written back unedited they are the bytes
// read.
TEST(IDML_Story, AnchoredPageItemsGoBackAsTheyWereRead)
{
    // The Rectangle has single quotes, two blanks between attributes and a blank in its end tag.
    // It has to come back in this form although the load puts an attribute on it.
    const QByteArray bytes(
        "<idPkg:Story>\n\t<Story Self=\"u1a2\">\n\t\t<ParagraphStyleRange AppliedParagraphStyle=\"P\">\n"
        "\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"C\">\n\t\t\t\t<Content>Figure one</Content>\n"
        "\t\t\t\t<Rectangle Self='r1'  Name=\"a &amp; b\" ItemTransform=\"1 0 0 1 0 0\"><Properties>"
        "<PathGeometry/></Properties></Rectangle >\n\t\t\t\t<Group Self=\"g1\"><Oval Self=\"o1\"/></Group>\n"
        "\t\t\t\t<Br/>\n\t\t\t</CharacterStyleRange>\n\t\t</ParagraphStyleRange>\n\t</Story>\n</"
        "idPkg:Story>\n");
    // These texts are made from the elements and not cut out of the input, so quotes and blanks
    // are evened out. The mark goes on the item that stands in the range, as its last attribute;
    // the Oval inside the Group gets none.
    const QStringList texts{
        QStringLiteral(
            "<Rectangle Self=\"r1\" Name=\"a &amp; b\" ItemTransform=\"1 0 0 1 0 0\" "
            "ParentPageItemParentStory=\"u1a2\"><Properties><PathGeometry/></Properties></Rectangle>"),
        QStringLiteral("<Group Self=\"g1\" ParentPageItemParentStory=\"u1a2\"><Oval Self=\"o1\"/></Group>")};
    // With false the texts are first asked for after the write-back, when the mark is already off
    // the element. The list must come out the same either way.
    for (const bool asked : {true, false}) {
        const XmlDocumentPtr doc = LoadXml(bytes);
        const XmlNode element = FindElement(doc->DocumentNode(), QStringLiteral("Story"));
        const auto story = IDML_Story::New(element);
        // The mark has to be on the element right after the load, before any text is asked for.
        EXPECT_EQ(FindElement(element, QStringLiteral("Rectangle"))
                      .GetAttribute(QStringLiteral("ParentPageItemParentStory")),
                  QStringLiteral("u1a2"));
        if (asked) {
            EXPECT_EQ(story->GetNestedPageItemXMLStrings(true), texts);
        }
        EXPECT_EQ(WriteBackInPlace(doc, story, element).toUtf8(), bytes) << asked;
        // The document itself must be back to its input as well, not just the text the helper
        // returns.
        EXPECT_EQ(doc->ToBytes(), bytes) << asked;
        EXPECT_TRUE(FindElement(element, QStringLiteral("Rectangle"))
                        .GetAttribute(QStringLiteral("ParentPageItemParentStory"))
                        .isEmpty());
        EXPECT_EQ(story->GetNestedPageItemXMLStrings(false), texts) << asked;
    }
}

// A range whose nested objects are page items it holds itself is read when
// first asked for: at every step (load, the texts the story lists, a
// write-back, the items read afterwards, an edit and a second write-back) the
// story, its elements and its messages are those of a range read at once.
TEST(IDML_Story, PageItemsReadWhenAskedForMatchARangeReadAtOnce)
{
    // The first argument holds the attributes of the Story with a leading blank, so that an empty
    // one makes a story without an ID.
    const auto story = [](const char* self, const char* range) {
        return QByteArray("<idPkg:Story>\n\t<Story") + self + ">\n\t\t<ParagraphStyleRange " +
               "AppliedParagraphStyle=\"P\">\n\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"C\">" +
               range + "</CharacterStyleRange>\n\t\t</ParagraphStyleRange>\n\t</Story>\n</idPkg:Story>\n";
    };
    const struct
    {
        const char* name;
        QByteArray input;
    } cases[] = {
        {"a page item before the text",
         story(" Self=\"u1\"", "\n\t\t\t\t<Rectangle Self=\"r1\" "
                               "ItemTransform=\"1 0 0 1 0 0\"/>\n\t\t\t\t<Content>"
                               "Item</Content>\n\t\t\t\t<Br/>\n\t\t\t")},
        {"two after plain lines", story(" Self=\"u1\"", "<Content>a</Content><Br/><Content>b</Content>"
                                                        "<Oval Self=\"o1\"><Properties><PathGeometry/>"
                                                        "</Properties></Oval><Group Self=\"g1\"><Oval "
                                                        "Self=\"o2\"/></Group><Br/>")},
        {"one already naming its story",
         story(" Self=\"u1\"",
               "<TextFrame Self=\"t1\" ParentPageItemParentStory=\"old\"/><Content>x</Content>")},
        {"one beside a text variable",
         story(" Self=\"u1\"", "<Rectangle Self=\"r1\"/><TextVariableInstance "
                               "Self=\"v1\" ResultText=\"1\"/><Content>x</Content>")},
        {"one in a hyperlink source",
         story(" Self=\"u1\"",
               "<HyperlinkTextSource Self=\"h1\"><Rectangle Self=\"r1\"/></HyperlinkTextSource>"
               "<Content>x</Content>")},
        {"one in a story without its ID", story("", "<Rectangle Self=\"r1\"/><Content>x</Content>")},
    };
    // The working attribute of the first page item of each kind.
    const auto marks = [](const XmlDocumentPtr& doc) {
        // An item without the mark gives its name with nothing behind the equals sign, while an
        // element that is not there gives no entry, so the two cases stay distinct.
        QStringList found;
        for (const char* name : {"Rectangle", "Oval", "Group", "TextFrame"})
            if (const XmlNode item = FindElement(doc->DocumentNode(), QString::fromLatin1(name));
                !item.IsNull())
                found << QString::fromLatin1(name) + QLatin1Char('=') +
                             item.GetAttribute(QStringLiteral("ParentPageItemParentStory"));
        return found;
    };
    const auto ranges = [](const std::shared_ptr<IDML_Story>& loaded) {
        QList<std::shared_ptr<IDML_CharacterStyleRun>> all;
        for (const auto& paragraph : loaded->GetParargaphStyleRuns())
            all << paragraph->GetCharacterStyleRuns();
        return all;
    };
    for (const auto& c : cases) {
        // Index 0 collects the run that leaves the reading to the story, index 1 the run that
        // forces it first. All steps go into one flat list, so a difference at any of them fails
        // the comparison at the end.
        QStringList steps[2];
        for (const bool atOnce : {false, true}) {
            QStringList& seen = steps[atOnce ? 1 : 0];
            VizuModule_Log::TestCapture capture;
            const XmlDocumentPtr doc = LoadXml(c.input);
            const XmlNode element = FindElement(doc->DocumentNode(), QStringLiteral("Story"));
            const auto loaded = IDML_Story::New(element);
            // Asking a range for its contents makes it read them now, before a later step can.
            if (atOnce)
                for (const auto& range : ranges(loaded))
                    range->GetContents();
            seen << marks(doc) << capture.Messages();
            // The order matters from here on: the write-back, the items and the edit each meet the
            // range in the state the step before has left it in.
            seen << loaded->GetNestedPageItemXMLStrings(true);
            seen << WriteBackInPlace(doc, loaded, element) << marks(doc);
            seen << ModelOf(loaded) << marks(doc);
            const auto range = ranges(loaded).last();
            const IDML_ContentsPtr contents = range->GetContents();
            for (int32_t i = 0; contents && i <= contents->GetBound(); ++i) {
                // A page item may stand before the text, so the index of the first text is looked
                // up and not taken as 0. The loop ends after the one replacement, because the list
                // it walks has changed.
                if (contents->GetContentType(i) != CT::Text) continue;
                contents->ReplaceContents(i, 1,
                                          {IDML_Content::New(CT::Text, Variant(QStringLiteral("new")))});
                break;
            }
            seen << WriteBackInPlace(doc, loaded, element) << marks(doc) << capture.Messages();
        }
        EXPECT_EQ(steps[0], steps[1]) << c.name;
        // Two runs that both lost the edit would still be equal, so the new text is looked for as
        // well.
        EXPECT_TRUE(steps[0].join(QLatin1Char('\n')).contains(QLatin1String("new"))) << c.name;
    }
}

// A paragraph's ranges are made when its runs are first asked for. Whatever
// comes first (a list of its ranges, its text, the texts of its page items, a
// write-back, a range added or taken out), the story, its elements, their
// marks and what is written are those of ranges made right after the load.
TEST(IDML_Story, RangesMadeWhenAskedForMatchRangesMadeAtOnce)
{
    // The first range stands directly in the paragraph and holds a page item. The second is
    // wrapped in an XMLElement, one level deeper, so a range added at the end shows whose place
    // and depth it takes.
    const QByteArray input(
        "<idPkg:Story>\n\t<Story Self=\"u1\">\n\t\t<ParagraphStyleRange AppliedParagraphStyle=\"P\">\n"
        "\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"A\">\n\t\t\t\t<Rectangle Self=\"r1\"/>\n"
        "\t\t\t\t<Content>one</Content>\n\t\t\t</CharacterStyleRange>\n"
        "\t\t\t<XMLElement Self=\"x1\" MarkupTag=\"XMLTag/t\">\n"
        "\t\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"B\" PointSize=\"9\">\n"
        "\t\t\t\t\t<Content>two</Content>\n\t\t\t\t\t<Br/>\n\t\t\t\t</CharacterStyleRange>\n"
        "\t\t\t</XMLElement>\n\t\t</ParagraphStyleRange>\n\t</Story>\n</idPkg:Story>\n");
    struct Loaded
    {
        XmlDocumentPtr doc;
        XmlNode element;
        std::shared_ptr<IDML_Story> story;
        // Gives the paragraph without asking for its ranges, so the step under test is the first
        // to do so.
        std::shared_ptr<IDML_StyleRun> paragraph() const { return story->GetStyleRun(0); }
        QString write() const { return WriteBackInPlace(doc, story, element); }
    };
    const struct
    {
        const char* name;
        // In the run that makes no ranges beforehand, this is the first use of the paragraph after
        // the load. What it gives becomes the first part of the comparison.
        std::function<QStringList(const Loaded&)> first;
        // What the first step gives holds this, as where it is written.
        const char* holds = "";
    } cases[] = {
        {"ranges listed",
         [](const Loaded& l) {
             QStringList ids;
             for (const auto& range : l.paragraph()->GetCharacterStyleRuns())
                 ids << range->cp_ID() + QLatin1Char(' ') + range->GetManualStyleID();
             return ids;
         }},
        {"text", [](const Loaded& l) { return QStringList{l.story->ToString()}; }},
        {"page items", [](const Loaded& l) { return l.story->GetNestedPageItemXMLStrings(true); }},
        {"written back", [](const Loaded& l) { return QStringList{l.write()}; }},
        {"written back twice",
         [](const Loaded& l) {
             // The braces run the two writes from left to right, so the second one writes what the
             // first has left behind.
             return QStringList{l.write(), l.write()};
         }},
        {"range added",
         [](const Loaded& l) {
             const auto added = IDML_CharacterStyleRun::New(QStringLiteral("C"), nullptr, nullptr);
             const auto contents = IDML_Contents::New(nullptr);
             contents->AddContent(IDML_Content::New(CT::Text, Variant(QStringLiteral("three"))));
             added->SetContents(contents);
             // The range goes behind the wrapped one, and so is expected inside the XMLElement and
             // not after it.
             l.paragraph()->AddStyleRun(added);
             return QStringList{l.write()};
         },
         // In the wrapper of the range before it, at its depth.
         "\t\t\t\t</CharacterStyleRange>\n\t\t\t\t<CharacterStyleRange AppliedCharacterStyle=\"C\">\n"
         "\t\t\t\t\t<Content>three</Content>\n\t\t\t\t</CharacterStyleRange>\n\t\t\t</XMLElement>"},
        {"range taken out",
         [](const Loaded& l) {
             // Takes out the range that holds the page item; the wrapped range stays and moves up
             // to index 0.
             l.paragraph()->RemoveStyleRun(0);
             return QStringList{l.write()};
         }},
    };
    // The page item's working attribute: set from the load to a write-back.
    const auto mark = [](const Loaded& l) {
        return FindElement(l.element, QStringLiteral("Rectangle"))
            .GetAttribute(QStringLiteral("ParentPageItemParentStory"));
    };
    for (const auto& c : cases) {
        QStringList seen[2];
        for (const bool atOnce : {false, true}) {
            VizuModule_Log::TestCapture capture;
            Loaded l;
            l.doc = LoadXml(input);
            l.element = FindElement(l.doc->DocumentNode(), QStringLiteral("Story"));
            l.story = IDML_Story::New(l.element);
            // Asking for the bound is enough to have the ranges made, and the value itself is not
            // used.
            if (atOnce) l.paragraph()->GetStyleRunsUbound();
            QStringList& steps = seen[atOnce ? 1 : 0];
            const QStringList first = c.first(l);
            EXPECT_TRUE(first.join(QString()).contains(QLatin1String(c.holds))) << c.name << atOnce;
            // The mark is noted again after each step, since a write-back takes it off the page
            // item and both runs have to agree on when that happens.
            steps << first << mark(l);
            steps << ModelOf(l.story) << mark(l) << l.write() << mark(l);
            // The whole document and the messages come last, so a difference outside the Story
            // element, or in what was logged, counts too.
            steps << QString::fromUtf8(l.doc->ToBytes()) << capture.Messages();
        }
        EXPECT_EQ(seen[0], seen[1]) << c.name;
    }
}

// An edited range is brought up to date where it stands; every range not
// edited, and all of the edited one that its text does not reach, keeps its form.
TEST(IDML_Story, AnEditChangesOnlyTheTextEdited)
{
    // A line end in the text becomes a break. In the third case that break matches the Br of the
    // input, which stays together with the stray text before it. In the last case the text has no
    // break, so the Br goes, and the ParagraphBreakType attribute goes with it.
    const struct
    {
        const char* name;
        const char* input;
        const char* text;
        const char* expected;
    } cases[] = {
        {"entities and quotes in other ranges",
         "<?xml version='1.0'?>\n<Story Self=\"u1\"><ParagraphStyleRange AppliedParagraphStyle=\"P\">"
         "<CharacterStyleRange AppliedCharacterStyle=\"C\"><Content>old</Content></CharacterStyleRange>"
         "<CharacterStyleRange AppliedCharacterStyle=\"D\"><Content>it&apos;s &#x1d63a;</Content>"
         "</CharacterStyleRange></ParagraphStyleRange></Story>",
         "new",
         "<?xml version='1.0'?>\n<Story Self=\"u1\"><ParagraphStyleRange AppliedParagraphStyle=\"P\">"
         "<CharacterStyleRange AppliedCharacterStyle=\"C\"><Content>new</Content></CharacterStyleRange>"
         "<CharacterStyleRange AppliedCharacterStyle=\"D\"><Content>it&apos;s &#x1d63a;</Content>"
         "</CharacterStyleRange></ParagraphStyleRange></Story>"},
        {"a range without its applied style",
         "<Story Self=\"u1\"><ParagraphStyleRange><CharacterStyleRange><Content>old</Content>"
         "</CharacterStyleRange></ParagraphStyleRange></Story>",
         "new",
         "<Story Self=\"u1\"><ParagraphStyleRange><CharacterStyleRange><Content>new</Content>"
         "</CharacterStyleRange></ParagraphStyleRange></Story>"},
        {"text directly in the range",
         "<Story Self=\"u1\">\n\t<ParagraphStyleRange AppliedParagraphStyle=\"P\">\n"
         "\t\t<CharacterStyleRange AppliedCharacterStyle=\"C\">\n\t\t\t<Content>old</Content>\n"
         "\t\t\tstray\n\t\t\t<Br/>\n\t\t</CharacterStyleRange>\n\t</ParagraphStyleRange>\n</Story>",
         "new\n",
         "<Story Self=\"u1\">\n\t<ParagraphStyleRange AppliedParagraphStyle=\"P\">\n"
         "\t\t<CharacterStyleRange AppliedCharacterStyle=\"C\">\n\t\t\t<Content>new</Content>\n"
         "\t\t\tstray\n\t\t\t<Br/>\n\t\t</CharacterStyleRange>\n\t</ParagraphStyleRange>\n</Story>"},
        {"a range in the layout the writer makes",
         "<Story Self=\"u1\">\n\t<ParagraphStyleRange AppliedParagraphStyle=\"P\">\n"
         "\t\t<CharacterStyleRange AppliedCharacterStyle=\"C\" ParagraphBreakType=\"NextColumn\">\n"
         "\t\t\t<Content>old</Content>\n\t\t\t<Br />\n\t\t</CharacterStyleRange>\n"
         "\t</ParagraphStyleRange>\n</Story>",
         "new",
         "<Story Self=\"u1\">\n\t<ParagraphStyleRange AppliedParagraphStyle=\"P\">\n"
         "\t\t<CharacterStyleRange AppliedCharacterStyle=\"C\">\n"
         "\t\t\t<Content>new</Content>\n\t\t</CharacterStyleRange>\n"
         "\t</ParagraphStyleRange>\n</Story>"},
    };
    for (const auto& c : cases) {
        VizuModule_Log::TestCapture capture;
        const XmlDocumentPtr doc = LoadXml(QByteArray(c.input));
        const auto story = StoryOf(doc);
        // The edit reaches the first range alone, so in the first case the references in the
        // second range have to come through in the form they were read.
        SetText(story, QString::fromUtf8(c.text));
        EXPECT_EQ(WriteBackInPlace(doc, story, FindElement(doc->DocumentNode(), QStringLiteral("Story"))),
                  QString::fromUtf8(c.expected))
            << c.name;
        EXPECT_TRUE(capture.Messages(e_Level::Error).isEmpty()) << c.name;
    }
}

// Properties made anew for a changed manual style say what of the old ones
// they do not keep.
TEST(IDML_Story, RewrittenPropertiesTellWhatTheyLeaveOut)
{
    // Besides the Leading, Properties holds a control character and a comment, for which the new
    // style below has no entry.
    const XmlDocumentPtr doc = LoadXml(QByteArray(
        "<Story Self=\"u1\"><ParagraphStyleRange AppliedParagraphStyle=\"P\"><CharacterStyleRange "
        "AppliedCharacterStyle=\"C\" PointSize=\"9\"><Properties>\x0b<Leading type=\"unit\">9</Leading>"
        "<!--note--></Properties><Content>a</Content></CharacterStyleRange></ParagraphStyleRange></Story>"));
    const auto story = StoryOf(doc);
    // The key prefixes decide where an entry is written: the size becomes an attribute of the
    // range, the leading a child of Properties given as finished markup.
    auto entries = std::make_shared<Dictionary>();
    entries->SetValue(QStringLiteral("XML_ATTRIBUTE:PointSize"), Variant(QStringLiteral("12")));
    entries->SetValue(QStringLiteral("XML_PROPERTY:Leading"),
                      Variant(QStringLiteral("<Leading type=\"unit\">14</Leading>")));
    // Opened after the load, so it holds just what the change of style and the write have logged.
    VizuModule_Log::TestCapture capture;
    story->GetCharacterStyleRuns().at(0)->SetManualStyle(IDML_Style::New(QString(), entries));
    VizuXMLExportOptions options(QStringLiteral("\t"));
    // PointSize changes where it stands. Properties is made anew in the writer's own layout, its
    // child four tabs deep although the rest of the input has no layout, and the Content is not
    // touched.
    EXPECT_EQ(story->GetXMLObject(*doc, options).ToString(),
              QStringLiteral(
                  "<Story Self=\"u1\"><ParagraphStyleRange AppliedParagraphStyle=\"P\"><CharacterStyleRange "
                  "AppliedCharacterStyle=\"C\" PointSize=\"12\"><Properties>\n\t\t\t\t<Leading "
                  "type=\"unit\">14</Leading>\n\t\t\t</Properties><Content>a</Content></CharacterStyleRange>"
                  "</ParagraphStyleRange></Story>"));
    // Two things are missing from the new Properties and two warnings are expected; the wording is
    // checked for the comment alone.
    EXPECT_EQ(capture.Messages(e_Level::Warning).size(), 2);
    EXPECT_TRUE(
        capture.Contains(e_Level::Warning, QStringLiteral("IDML_StyleRun.GetXMLObject : Left out of the "
                                                          "rewritten Properties: <!--note-->")));
}

// Written for the document it was read from, the story is its own element in
// its place; for another document, a copy.
TEST(IDML_Story, WritesIntoTheElementItWasReadFrom)
{
    const XmlDocumentPtr doc = LoadXml(ReadFixture(QStringLiteral("Story_u1a2.xml")));
    const XmlNode element = FindElement(doc->DocumentNode(), QStringLiteral("Story"));
    const auto story = IDML_Story::New(element);
    VizuXMLExportOptions options(QStringLiteral("\t"));
    // The node returned is the very one that was read and it still has its parent, so a caller has
    // no need to insert it again.
    EXPECT_EQ(story->GetXMLObject(*doc, options), element);
    EXPECT_FALSE(element.Parent().IsNull());

    const XmlDocumentPtr other = XmlDocument::Create();
    const XmlNode copy = story->GetXMLObject(*other, options);
    EXPECT_TRUE(other->Contains(copy));
    // The copy belongs to the other document but hangs nowhere in it yet; putting it in its place
    // is left to the caller.
    EXPECT_TRUE(copy.Parent().IsNull());
    // The copy is brought into the first document before the texts are compared, so that both are
    // written in the form of the same document.
    EXPECT_EQ(doc->ImportNode(copy, true).ToString(), element.ToString());
}
