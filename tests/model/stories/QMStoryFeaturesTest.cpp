/*
 * Runs one parameterised test over a table of story fragments. Each fragment is wrapped into a
 * whole story file, turned into bytes and loaded; the loaded story then fills the fixture's
 * document, is stored from it and is written out again. The document is compared in a short text
 * notation, and the written story with the bytes that went in. Messages logged by the fill and the
 * store are compared too, so the steps have to run in this order around the log capture.
 */
#include "model/StoryTestSupport.h"

#include <QRegularExpression>

// Small hand-made stories, one feature each: what the editor document shows
// of each, and that the story comes back byte for byte when nothing was
// edited. Styles are those of the model's fixture.

using namespace storytest;
using VizuModule_Log::e_Level;

namespace {

struct Feature
{
    // Also becomes the test's name, with other characters than letters and digits replaced, so two
    // rows may not differ in punctuation alone: "a tab" and "a, tab" would collide.
    const char* name;
    const char* children; // the story's children, two blanks a level, from level 2
    // A line ending shows as its number between " ¶" and " / ", a tab as an arrow, and an inserted
    // object as a mark or number in brackets. So U+2028, "lead", two tabs and "tabs" read " ¶100 /
    // lead→→tabs", and two forced breaks in a row leave two blanks between them.
    const char* document; // Notation of the filled document
    // Compared as a whole list, so an empty one means that no warning is allowed.
    QStringList warnings; // what the fill and store warn of, in order
};

// Content the editor does not show, such as the CDATA text, a note or a tracked change, is missing
// from the expected document and must still come back in the file. Likewise the empty story and
// the empty range both show nothing, and it is the bytes that tell them apart. The same
// instruction, ACE 18, is expected as 1600, 1601 or 1603 depending on the PageNumberType of the
// range around it, while the variable instance gives 1700.
const Feature kFeatures[] = {
    {"two paragraph styles",
     R"(    <ParagraphStyleRange AppliedParagraphStyle="ParagraphStyle/Heading">
      <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]">
        <Content>A heading</Content>
        <Br/>
      </CharacterStyleRange>
    </ParagraphStyleRange>
    <ParagraphStyleRange AppliedParagraphStyle="ParagraphStyle/Text%3aBody%3aBody">
      <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]">
        <Content>Body text</Content>
      </CharacterStyleRange>
    </ParagraphStyleRange>
)",
     "A heading ¶101 / Body text",
     {}},
    {"forced line breaks and tabs, leading, trailing and doubled",
     "    <ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Text%3aBody%3aBody\">\n"
     "      <CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">\n"
     "        <Content>\u2028lead\t\ttabs\u2028\u2028\ttrail\t\u2028</Content>\n"
     "      </CharacterStyleRange>\n"
     "    </ParagraphStyleRange>\n",
     " ¶100 / lead→→tabs ¶100 /  ¶100 / →trail→ ¶100 / ",
     {}},
    {"a hyperlink inside a hyperlink",
     R"(    <ParagraphStyleRange AppliedParagraphStyle="ParagraphStyle/Text%3aBody%3aBody">
      <HyperlinkTextSource Self="hts1" Name="Outer" Hidden="false">
        <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]">
          <Content>outer </Content>
          <HyperlinkTextSource Self="hts2" Name="Inner" Hidden="false">
            <Content>inner</Content>
          </HyperlinkTextSource>
          <Content> back</Content>
        </CharacterStyleRange>
      </HyperlinkTextSource>
      <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]">
        <Content> plain</Content>
      </CharacterStyleRange>
    </ParagraphStyleRange>
)",
     "outer inner back plain",
     {QStringLiteral("QMStory.Populate_DocumentContent : Hyperlink has a parent hyperlink!.")}},
    {"a footnote, a table and an anchored frame",
     R"(    <ParagraphStyleRange AppliedParagraphStyle="ParagraphStyle/Text%3aBody%3aBody">
      <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]">
        <Content>Noted</Content>
        <Footnote>
          <ParagraphStyleRange AppliedParagraphStyle="ParagraphStyle/$ID/NormalParagraphStyle">
            <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]">
              <Content><?ACE 4?>\tThe note</Content>
            </CharacterStyleRange>
          </ParagraphStyleRange>
        </Footnote>
        <Content> then a table </Content>
        <Table Self="u40" BodyRowCount="1" ColumnCount="2">
          <Row Self="u40i0" Name="0" SingleRowHeight="12"/>
          <Column Self="u40i0" Name="0" SingleColumnWidth="40"/>
          <Column Self="u40i1" Name="1" SingleColumnWidth="40"/>
          <Cell Self="u40i0i0" Name="0:0" RowSpan="1" ColumnSpan="1">
            <ParagraphStyleRange AppliedParagraphStyle="ParagraphStyle/$ID/NormalParagraphStyle">
              <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]">
                <Content>Left</Content>
              </CharacterStyleRange>
            </ParagraphStyleRange>
          </Cell>
          <Cell Self="u40i1i0" Name="1:0" RowSpan="1" ColumnSpan="1"/>
        </Table>
        <Content> and a frame </Content>
        <TextFrame Self="u50" ParentStory="u51" ContentType="TextType"/>
        <Content>.</Content>
      </CharacterStyleRange>
    </ParagraphStyleRange>
)",
     "Noted[fn] then a table [tbl] and a frame [item].",
     {}},
    {"a text variable and page numbers",
     R"(    <ParagraphStyleRange AppliedParagraphStyle="ParagraphStyle/Text%3aBody%3aBody">
      <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]">
        <Content>Page <?ACE 18?> of </Content>
      </CharacterStyleRange>
      <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]" PageNumberType="NextPageNumber">
        <Content><?ACE 18?></Content>
      </CharacterStyleRange>
      <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]" PageNumberType="TextVariable">
        <TextVariableInstance Self="tv1" Name="Chapter" ResultText="One" AssociatedTextVariable="dTextVariablen1"/>
      </CharacterStyleRange>
      <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]" PageNumberType="TextVariable">
        <Content><?ACE 18?></Content>
      </CharacterStyleRange>
    </ParagraphStyleRange>
)",
     "Page [1600] of [1601][1700][1603]",
     {}},
    {"the five special breaks",
     R"(    <ParagraphStyleRange AppliedParagraphStyle="ParagraphStyle/Text%3aBody%3aBody">
      <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]" ParagraphBreakType="NextColumn">
        <Content>column</Content>
        <Br/>
      </CharacterStyleRange>
      <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]" ParagraphBreakType="NextFrame">
        <Content>frame</Content>
        <Br/>
      </CharacterStyleRange>
      <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]" ParagraphBreakType="NextPage">
        <Content>page</Content>
        <Br/>
      </CharacterStyleRange>
      <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]" ParagraphBreakType="NextOddPage">
        <Content>odd</Content>
        <Br/>
      </CharacterStyleRange>
      <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]" ParagraphBreakType="NextEvenPage">
        <Content>even</Content>
        <Br/>
      </CharacterStyleRange>
      <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]">
        <Content>end</Content>
      </CharacterStyleRange>
    </ParagraphStyleRange>
)",
     "column ¶102 / frame ¶103 / page ¶104 / odd ¶105 / even ¶106 / end",
     {}},
    {"CDATA and a comment",
     R"(    <ParagraphStyleRange AppliedParagraphStyle="ParagraphStyle/Text%3aBody%3aBody">
      <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]">
        <Content>before<![CDATA[raw <data>]]>after</Content>
        <Content><!-- a comment --></Content>
      </CharacterStyleRange>
    </ParagraphStyleRange>
)",
     "beforeafter",
     {QStringLiteral("QMStory.Populate_DocumentContent : Unknown content type: 2000"),
      QStringLiteral("QMStory.Populate_DocumentContent : Unknown content type: 2001")}},
    {"an empty story", "", "", {}},
    {"an empty range",
     R"(    <ParagraphStyleRange AppliedParagraphStyle="ParagraphStyle/Text%3aBody%3aBody">
      <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]"/>
    </ParagraphStyleRange>
)",
     "",
     {}},
    {"what the model keeps unseen, inside a range",
     R"(    <ParagraphStyleRange AppliedParagraphStyle="ParagraphStyle/Text%3aBody%3aBody">
      <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]">
        <Content>See </Content>
        <CrossReferenceSource Self="crs1" AppliedFormat="CrossReferenceFormat/u9" Name="Ref">
          <Content>page 3</Content>
        </CrossReferenceSource>
        <Content> for </Content>
        <PageReference Self="pr1" PageReferenceType="CurrentPage" ReferencedTopic="t1"/>
        <Content>the index.</Content>
        <HyperlinkTextDestination Self="HyperlinkTextDestination/d1" Name="here" Hidden="false" DestinationUniqueKey="1"/>
        <Note Collapsed="false" UserName="ed" AppliedDocumentUser="dDocumentUser0">
          <ParagraphStyleRange AppliedParagraphStyle="ParagraphStyle/$ID/NormalParagraphStyle">
            <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]">
              <Content>a note</Content>
            </CharacterStyleRange>
          </ParagraphStyleRange>
        </Note>
        <Change ChangeType="InsertedText" UserName="ed" Date="2020-01-01T00:00:00">
          <Content>tracked</Content>
        </Change>
        <XMLElement Self="di3" MarkupTag="XMLTag/em">
          <Content> tagged </Content>
        </XMLElement>
        <Content>odd<?FOO bar?>PI</Content>
      </CharacterStyleRange>
    </ParagraphStyleRange>
)",
     "See  for the index. tagged oddPI",
     {QStringLiteral("IDML_Contents.LoadContent : Unknown XMLProcessingInstruction: FOO")}},
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// Feature. Without it a failing test would print the row as raw bytes instead of its name.
void PrintTo(const Feature& feature, std::ostream* os)
{
    *os << feature.name;
}

// Joins the story fixture, which supplies the document and the helpers for loading, filling and
// storing, with the interface that hands in one row of the table.
class StoryFeatures : public StoryFixture, public ::testing::WithParamInterface<Feature>
{
protected:
    // GoogleTest makes a new fixture object for each row and calls this before the test body, so
    // the styles are there when the story is loaded.
    void SetUp() override { LoadStyles(); }
};

} // namespace

TEST_P(StoryFeatures, TheEditorShowsTheFeatureAndTheStoryComesBackByteForByte)
{
    const Feature& feature = GetParam();
    // Serves twice, as the input and as the expected output, so whatever the two helpers add to
    // the fragment is in both.
    const QByteArray bytes = StoryFile(Tabbed(feature.children)).toUtf8();
    const LoadedStory loaded = Load(bytes);
    // Created after the load, so that messages from loading stay out of the comparison, and before
    // the fill, so that fill and store share one list.
    VizuModule_Log::TestCapture capture;
    Fill(loaded);
    EXPECT_EQ(Notation(*document), QString::fromUtf8(feature.document));
    // Fatal on failure, because what is written after a failed store would say nothing about the
    // round trip. The check of the document above is not, so a wrong notation still lets the round
    // trip be tried.
    ASSERT_TRUE(Store(loaded));
    // The input was encoded from a QString, so its bytes are valid UTF-8 and decoding them for the
    // comparison loses nothing.
    EXPECT_EQ(QString::fromUtf8(Written(loaded)), QString::fromUtf8(bytes));
    EXPECT_EQ(capture.Messages(e_Level::Warning), feature.warnings);
    // Rows have no field for errors: none may be logged, even for content that brings a warning.
    EXPECT_EQ(capture.Messages(e_Level::Error), QStringList());
}

// Makes one test per row. Without the naming function the tests would be numbered, and a row put
// in the middle would rename those after it.
INSTANTIATE_TEST_SUITE_P(Stories, StoryFeatures, ::testing::ValuesIn(kFeatures),
                         [](const ::testing::TestParamInfo<Feature>& info) {
                             QString name = QString::fromUtf8(info.param.name);
                             // GoogleTest takes only letters, digits and underscores in these
                             // names. The + folds a run of other characters into one underscore,
                             // so "unseen, inside" becomes "unseen_inside".
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")),
                                          QStringLiteral("_"));
                             return name.toStdString();
                         });
