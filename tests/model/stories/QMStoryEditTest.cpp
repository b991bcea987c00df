/*
 * Edits a filled document, stores it, and compares the whole written story with an expected text
 * made from the same source string. The table kEdits drives one parameterised test: an entry
 * applies its edit, gives the notation that must result, and lists the replacements Changed makes
 * in kStory to build the expected file. The other tests build their stories in place and show by
 * placeholders or replacements where typed text has to land. The order is load, fill, edit, store,
 * compare. Offsets depend on the exact text of a story, so a changed story means counting them
 * again.
 */
#include "model/StoryTestSupport.h"
#include "textkit/lines/FTInsertionOffset.h"

#include <functional>
#include <QRegularExpression>
#include <utility>
#include <vector>

// Edits made with the editor kit's own operations, then stored: the written
// story differs from the file read only inside the ranges the edit touched;
// footnotes, markers and what the ranges keep unseen stay between the same
// characters.

using namespace storytest;
using VizuModule_Log::e_Level;

namespace {

// Heading; a body paragraph with a footnote, a hyperlink destination and an
// automatic page number of its own character style; a second body paragraph
// with text tagged inside its range and an index page reference.
const char* const kStory = R"(    <ParagraphStyleRange AppliedParagraphStyle="ParagraphStyle/Heading">
      <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]">
        <Content>A heading</Content>
        <Br/>
      </CharacterStyleRange>
    </ParagraphStyleRange>
    <ParagraphStyleRange AppliedParagraphStyle="ParagraphStyle/Text%3aBody%3aBody">
      <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]">
        <Content>First words</Content>
        <Footnote>
          <ParagraphStyleRange AppliedParagraphStyle="ParagraphStyle/$ID/NormalParagraphStyle">
            <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]">
              <Content><?ACE 4?>\tThe note</Content>
            </CharacterStyleRange>
          </ParagraphStyleRange>
        </Footnote>
        <Content> and more after the note.</Content>
        <HyperlinkTextDestination Self="HyperlinkTextDestination/d1" Name="here" Hidden="false" DestinationUniqueKey="1"/>
        <Content> Then page </Content>
      </CharacterStyleRange>
      <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/Emphasis">
        <Content><?ACE 18?></Content>
      </CharacterStyleRange>
      <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]">
        <Content> closes it.</Content>
        <Br/>
        <Content>Second </Content>
        <XMLElement Self="di3" MarkupTag="XMLTag/em">
          <Content>tagged</Content>
        </XMLElement>
        <Content> paragraph</Content>
        <PageReference Self="pr1" PageReferenceType="CurrentPage" ReferencedTopic="t1"/>
        <Content> ends.</Content>
      </CharacterStyleRange>
    </ParagraphStyleRange>
)";

// One row of the table test. The notation and the changes check different things: the first what
// the editor shows after the edit, the second what reaches the file, including elements that the
// notation leaves out.
struct Edit
{
    // Also the source of the test's name, so two entries must still differ once punctuation and
    // blanks have become underscores.
    const char* name;
    // Receives the filled document, its control, which a newly made marker needs, and the registry
    // that turns style names into ids.
    std::function<void(FTDocument&, FTHeadlessControl&, QMCombStyles&)> apply;
    const char* document; // Notation after the edit
    // What the written story holds in place of what kStory holds: nothing else differs.
    std::vector<std::pair<const char*, const char*>> changes;
};

// kStory with the changes made, each to the one place it names.
QString Changed(const Edit& edit)
{
    // Works on the raw text of kStory, before Tabbed, so the pairs must use its spelling and its
    // indentation by blanks. A later pair would see the text as earlier pairs left it.
    QString text = QString::fromUtf8(kStory);
    for (const auto& [before, after] : edit.changes) {
        const QString from = QString::fromUtf8(before);
        // QString::replace changes each match, so a fragment found twice would alter a second
        // place. For this reason "<Content>Second </Content>" is given whole. EXPECT is used
        // because ASSERT needs a function that returns void.
        EXPECT_EQ(text.count(from), 1) << before;
        text.replace(from, QString::fromUtf8(after));
    }
    return StoryFile(Tabbed(text.toUtf8().constData()));
}

// The offset is owned by the returned pointer. Callers pass it on within one expression, where the
// temporary lives until the call is done; a raw pointer kept longer would dangle.
FTInsertionOffsetPtr At(FTDocument& document, int32_t paragraph, int32_t offset)
{
    return document.newInsertionOffset(paragraph, offset);
}

void Type(FTDocument& document, int32_t paragraph, int32_t offset, const QString& text)
{
    document.setInsertionPoint(paragraph, offset, false);
    document.insertString(text, nullptr);
}

// The end offset is not included: from 17 to 22 in the body paragraph removes the five characters
// "more ". Both ends are named with their paragraph, so a segment may cross a paragraph end.
void Delete(FTDocument& document, int32_t paragraph, int32_t from, int32_t toParagraph, int32_t to)
{
    document.deleteSegment(At(document, paragraph, from).get(), At(document, toParagraph, to).get());
}

// The id stands for the paragraph and the character style together. That is why an edit can change
// a paragraph's style through changeCharacterStyle.
int32_t StyleOf(QMCombStyles& combStyles, const char* paragraph, const char* character)
{
    return combStyles.GetStyle(QString::fromUtf8(paragraph), {}, QString::fromUtf8(character), {})->cp_ID();
}

// A marker counts as one character and a hidden element as none. In paragraph 1 "First words"
// takes 0 to 10, the footnote 11, the next text 12 to 36, " Then page " 37 to 47 and the page
// number 48; the hyperlink destination between the two texts takes no place.
const Edit kEdits[] = {
    {"a character typed",
     [](FTDocument& d, FTHeadlessControl&, QMCombStyles&) { Type(d, 2, 3, QStringLiteral("X")); },
     "A heading ¶101 / First words[fn] and more after the note. Then page [1600] closes it. ¶101 / SecXond "
     "tagged paragraph ends.",
     {{"<Content>Second </Content>", "<Content>SecXond </Content>"}}},
    {"a word deleted",
     [](FTDocument& d, FTHeadlessControl&, QMCombStyles&) { Delete(d, 1, 17, 1, 22); },
     "A heading ¶101 / First words[fn] and after the note. Then page [1600] closes it. ¶101 / Second tagged "
     "paragraph ends.",
     {{"<Content> and more after the note.</Content>", "<Content> and after the note.</Content>"}}},
    {"Return typed in the middle of a paragraph",
     [](FTDocument& d, FTHeadlessControl&, QMCombStyles&) {
         // Offset 6 lies between "Second" and its blank, so one Content becomes two with a Br
         // between them, and the blank opens the new paragraph.
         d.setInsertionPoint(2, 6, false);
         d.insertLineEnding(101, nullptr);
     },
     "A heading ¶101 / First words[fn] and more after the note. Then page [1600] closes it. ¶101 / Second "
     "¶101 /  tagged paragraph ends.",
     {{"<Content>Second </Content>",
       "<Content>Second</Content>\n        <Br/>\n        <Content> </Content>"}}},
    {"Return typed at the start of a paragraph",
     [](FTDocument& d, FTHeadlessControl&, QMCombStyles&) {
         // At offset 0 there is no text to split. The new paragraph is empty, which shows in the
         // file as two Br elements in a row.
         d.setInsertionPoint(2, 0, false);
         d.insertLineEnding(101, nullptr);
     },
     "A heading ¶101 / First words[fn] and more after the note. Then page [1600] closes it. ¶101 /  ¶101 / "
     "Second tagged paragraph ends.",
     {{"<Br/>\n        <Content>Second </Content>",
       "<Br/>\n        <Br/>\n        <Content>Second </Content>"}}},
    {"two paragraphs joined",
     [](FTDocument& d, FTHeadlessControl&, QMCombStyles&) {
         // From the start of paragraph 2 the deletion goes backwards and takes the paragraph end
         // before it. The Br disappears and the texts on both sides become one Content. The
         // removed paragraph is handed back through the argument and not used here.
         d.setInsertionPoint(2, 0, false);
         FTParagraphPtr removed;
         d.deleteCharacter(false, removed);
     },
     "A heading ¶101 / First words[fn] and more after the note. Then page [1600] closes it.Second tagged "
     "paragraph ends.",
     {{"<Content> closes it.</Content>\n        <Br/>\n        <Content>Second </Content>",
       "<Content> closes it.Second </Content>"}}},
    {"a combined style set on a word",
     [](FTDocument& d, FTHeadlessControl&, QMCombStyles& c) {
         // Characters 0 to 5 are "Second". The range must be split in three: what comes before
         // keeps its style, the word gets Emphasis, and the blank after it opens a range in the
         // old style again.
         d.changeCharacterStyle(*At(d, 2, 0), *At(d, 2, 6),
                                StyleOf(c, "ParagraphStyle/Text%3aBody%3aBody", "CharacterStyle/Emphasis"));
     },
     "A heading ¶101 / First words[fn] and more after the note. Then page [1600] closes it. ¶101 / Second "
     "tagged paragraph ends.",
     {{"<Br/>\n        <Content>Second </Content>",
       "<Br/>\n      </CharacterStyleRange>\n"
       "      <CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/Emphasis\">\n"
       "        <Content>Second</Content>\n      </CharacterStyleRange>\n"
       "      <CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">\n"
       "        <Content> </Content>"}}},
    {"a paragraph style set on a paragraph",
     [](FTDocument& d, FTHeadlessControl&, QMCombStyles& c) {
         // 29 is the full length of paragraph 2: 7 for "Second ", 6 for "tagged", 10 for "
         // paragraph" and 6 for " ends.". Covering it whole gives the paragraph a
         // ParagraphStyleRange of its own, with the tagged element and the page reference still
         // inside.
         d.changeCharacterStyle(
             *At(d, 2, 0), *At(d, 2, 29),
             StyleOf(c, "ParagraphStyle/Heading", "CharacterStyle/$ID/[No character style]"));
     },
     "A heading ¶101 / First words[fn] and more after the note. Then page [1600] closes it. ¶101 / Second "
     "tagged paragraph ends.",
     {{"<Br/>\n        <Content>Second </Content>",
       "<Br/>\n      </CharacterStyleRange>\n    </ParagraphStyleRange>\n"
       "    <ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Heading\">\n"
       "      <CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">\n"
       "        <Content>Second </Content>"}}},
    {"text typed after the footnote marker",
     [](FTDocument& d, FTHeadlessControl&, QMCombStyles&) { Type(d, 1, 12, QStringLiteral(" (see)")); },
     "A heading ¶101 / First words[fn] (see) and more after the note. Then page [1600] closes it. ¶101 / "
     "Second tagged paragraph ends.",
     {{"<Content> and more after the note.</Content>",
       "<Content> (see) and more after the note.</Content>"}}},
    {"the page number marker removed",
     [](FTDocument& d, FTHeadlessControl&, QMCombStyles&) { Delete(d, 1, 48, 1, 49); },
     "A heading ¶101 / First words[fn] and more after the note. Then page  closes it. ¶101 / Second tagged "
     "paragraph ends.",
     {{"      <CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/Emphasis\">\n"
       "        <Content><?ACE 18?></Content>\n      </CharacterStyleRange>\n",
       ""}}},
    {"the page number marker made anew in another style",
     [](FTDocument& d, FTHeadlessControl& control, QMCombStyles& c) {
         // The marker returns to the same offset, but in the style of the text before it, so it is
         // written into that text's range and the Emphasis range goes. The range of " closes it."
         // stays separate, although its style is now the same.
         Delete(d, 1, 48, 1, 49);
         d.setInsertionPoint(1, 48, false);
         d.insertObject(FTSpecialChar::CreateIDMLSpecialChar(
             nullptr,
             StyleOf(c, "ParagraphStyle/Text%3aBody%3aBody", "CharacterStyle/$ID/[No character style]"),
             &control, IDML_Global::e_IDML_ContentType::AutoPageNumber));
     },
     "A heading ¶101 / First words[fn] and more after the note. Then page [1600] closes it. ¶101 / Second "
     "tagged paragraph ends.",
     {{"<Content> Then page </Content>\n      </CharacterStyleRange>\n"
       "      <CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/Emphasis\">\n",
       "<Content> Then page </Content>\n"}}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Edit.
// Without it a failing case would print the bytes of the struct.
void PrintTo(const Edit& edit, std::ostream* os)
{
    *os << edit.name;
}

// StoryFixture brings no parameter of its own, so the interface that supplies GetParam is added
// beside it.
class StoryEdits : public StoryFixture, public ::testing::WithParamInterface<Edit>
{
protected:
    void SetUp() override { LoadStyles(); }
};

// For the tests that bring their own stories and take no Edit, whatever they contain; not all of
// them are about footnotes.
class StoryEditsOfNestedStories : public StoryFixture
{
protected:
    void SetUp() override { LoadStyles(); }
};

} // namespace

TEST_P(StoryEdits, OnlyTheTouchedRangesChange)
{
    const Edit& edit = GetParam();
    const LoadedStory loaded = Load(StoryFile(Tabbed(kStory)));
    Fill(loaded);
    // Checked before the edit because the offsets in kEdits are counted against exactly this text.
    // If the fill changed, the test would fail here and not in a puzzling way later.
    EXPECT_EQ(Notation(*document),
              QStringLiteral("A heading ¶101 / First words[fn] and more after the note. Then "
                             "page [1600] closes it. ¶101 / Second tagged paragraph ends."));
    // The edit runs before the capture starts, so the check for errors covers the store and not
    // the fill or the edit.
    edit.apply(*document, control, *combStyles());
    VizuModule_Log::TestCapture capture;
    ASSERT_TRUE(Store(loaded));
    const QString written = QString::fromUtf8(Written(loaded));
    // Taken after the store, so a store that altered the document would fail here as well.
    EXPECT_EQ(Notation(*document), QString::fromUtf8(edit.document));
    EXPECT_EQ(written, Changed(edit));
    EXPECT_EQ(capture.Messages(e_Level::Error), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Stories, StoryEdits, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<Edit>& info) {
                             // GoogleTest accepts letters, digits and underscores in a parameter
                             // name, so each run of other characters becomes one underscore: "a
                             // word deleted" turns into "a_word_deleted".
                             QString name = QString::fromUtf8(info.param.name);
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")),
                                          QStringLiteral("_"));
                             return name.toStdString();
                         });

// A footnote is a story of its own: typing in it keeps its number marker.
TEST_F(StoryEditsOfNestedStories, TextTypedInAFootnoteKeepsItsNumberMarker)
{
    const LoadedStory loaded = Load(StoryFile(Tabbed(kStory)));
    const QList<IDML_StoryObjPtr> objects = loaded.pair->GetNestedStoryObjects(false);
    // The story has one footnote, yet two objects come back: its original and its edited version,
    // in that order. They have to be paired in the same order below.
    ASSERT_EQ(objects.size(), 2);
    const auto original = std::dynamic_pointer_cast<IDML_Footnote>(objects.at(0));
    const auto edited = std::dynamic_pointer_cast<IDML_Footnote>(objects.at(1));
    ASSERT_TRUE(original && edited);
    const QMStoryPtr footnote = QMStory::New(original->GetStory(), edited->GetStory());
    // This pair is made by hand and not by Load, so its styles have to be loaded here before it is
    // filled.
    footnote->LoadStyles(styles(), combStyles());
    EXPECT_TRUE(footnote->IsFootnote());
    footnote->Populate_FrettledDocument(combStyles(), document, true, -1, false);
    // Update reads from the document the pair holds, and Fill is not used for this pair, so the
    // document has to be handed over.
    footnote->cp_Document(document);
    // The number marker and the tab stand in the file but not in the document, so offset 4 below
    // lies right after "The ".
    EXPECT_EQ(Notation(*document), QStringLiteral("The note"));
    document->setInsertionPoint(0, 4, false);
    document->insertString(QStringLiteral("whole "), nullptr);
    VizuModule_Log::TestCapture capture;
    ASSERT_TRUE(footnote->Update(combStyles(), styles()));
    EXPECT_EQ(capture.Messages(e_Level::Error), QStringList());
    // The footnote's pair was updated, yet the outer story is written out: the nested pair works
    // on the footnote object inside it, so no update of the outer pair is needed.
    const QString written = QString::fromUtf8(Written(loaded));
    EXPECT_TRUE(written.contains(QStringLiteral("<Content><?ACE 4?>\tThe whole note</Content>")))
        << written.toStdString();
    // A raw string keeps \t as a backslash and a letter, which is why the search text doubles the
    // backslash. Tabbed makes the real tab that the written story holds.
    QString expected = QString::fromUtf8(kStory);
    expected.replace(QStringLiteral("\\tThe note"), QStringLiteral("\\tThe whole note"));
    EXPECT_EQ(written, StoryFile(Tabbed(expected.toUtf8().constData())));
}

// A page item in a range an edit rewrites is written as it was read, not
// rebuilt from its text.
TEST_F(StoryEditsOfNestedStories, APageItemInARewrittenRangeStaysAsItWasRead)
{
    // The two blanks before PathPointArray are part of the test: the comparison is exact, so a
    // frame written anew with regular spacing would fail.
    const char* const frame = R"(<TextFrame Self="u50" ParentStory="u51" ContentType="TextType">
          <Properties>
            <PathGeometry>
              <GeometryPathType PathOpen="false">  <PathPointArray/></GeometryPathType>
            </PathGeometry>
          </Properties>
          <TextFramePreference TextColumnCount="1"/>
        </TextFrame>)";
    // arg() fills the lowest numbered place only. The frame therefore goes to %1, and the %3 in
    // "%3aBody" stays as it is.
    const QString children =
        QStringLiteral(R"(    <ParagraphStyleRange AppliedParagraphStyle="ParagraphStyle/Text%3aBody%3aBody">
      <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]">
        <Content>Before the frame </Content>
        %1
        <Content> after it.</Content>
      </CharacterStyleRange>
    </ParagraphStyleRange>
)")
            .arg(QString::fromUtf8(frame));
    const LoadedStory loaded = Load(StoryFile(Tabbed(children.toUtf8().constData())));
    // The frame shares its CharacterStyleRange with the text before it, so typing at the very
    // start has the range rewritten with the frame inside.
    Fill(loaded);
    document->setInsertionPoint(0, 0, false);
    document->insertString(QStringLiteral("Just "), nullptr);
    ASSERT_TRUE(Store(loaded));
    QString expected = children;
    expected.replace(QStringLiteral("<Content>Before"), QStringLiteral("<Content>Just Before"));
    EXPECT_EQ(QString::fromUtf8(Written(loaded)), StoryFile(Tabbed(expected.toUtf8().constData())));
}

// Text typed at the start, in the middle and at the end of a range that
// opens with what the editor does not show as such goes where the recipient
// saw it: inside the element whose text it precedes or ends, after a hidden
// reference. Each range's children mark where the typed text belongs for
// each place: "{0}" the start, "{m}" after three characters, "{e}" the end.
TEST_F(StoryEditsOfNestedStories, TextTypedAtARangesEdgesGoesWhereItWasSeen)
{
    const struct
    {
        const char* name;
        const char* children;
    } shapes[] = {
        {"an element",
         R"(<XMLElement Self="di2" MarkupTag="XMLTag/article">
  <Content>{0}Tag{m}ged</Content>
</XMLElement>
<Content> words{e}</Content>)"},
        {"an element around the range",
         R"(<XMLElement Self="di2" MarkupTag="XMLTag/article">
  <Content>{0}Tag{m}ged words{e}</Content>
</XMLElement>)"},
        {"a nested element",
         R"(<XMLElement Self="di2" MarkupTag="XMLTag/article">
  <XMLElement Self="di2i1" MarkupTag="XMLTag/lead">
    <Content>{0}Tag{m}ged words{e}</Content>
  </XMLElement>
</XMLElement>)"},
        {"a cross-reference source",
         R"(<CrossReferenceSource Self="crs1" AppliedFormat="CrossReferenceFormat/u9" Name="Ref">
  <Content>5.5.</Content>
</CrossReferenceSource>
<Content>{0}2 a{m}nd more{e}</Content>)"},
        {"a hyperlink source",
         R"(<HyperlinkTextSource Self="hts1" Name="Link" Hidden="false">
  <Content>{0}Lin{m}ked</Content>
</HyperlinkTextSource>
<Content> words{e}</Content>)"},
        {"plain text", R"(<Content>{0}Pla{m}in words{e}</Content>)"},
    };
    const struct
    {
        const char* name;
        const char* marker;
    } places[] = {{"start", "{0}"}, {"middle", "{m}"}, {"end", "{e}"}};
    // The range's children indented inside the story, the typed text at one marker.
    const auto story = [](const char* children, const char* typedAt) {
        // The first line gets its eight blanks here, the later ones through the replacement of
        // line breaks, so a shape can be written without the story's indentation.
        QString inner = QStringLiteral("        ") + QString::fromUtf8(children);
        inner.replace(QLatin1Char('\n'), QStringLiteral("\n        "));
        // The marker of the typed place becomes "X" and the other two vanish. An empty typedAt
        // equals no marker and so gives the story as it is read. qstrcmp is needed because ==
        // would compare the addresses of the literals.
        for (const char* marker : {"{0}", "{m}", "{e}"})
            inner.replace(QLatin1String(marker), qstrcmp(marker, typedAt) == 0 ? "X" : "");
        const QString text =
            QStringLiteral(
                "    <ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Text%3aBody%3aBody\">\n"
                "      <CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character "
                "style]\">\n") +
            inner + QStringLiteral("\n      </CharacterStyleRange>\n    </ParagraphStyleRange>\n");
        return StoryFile(Tabbed(text.toUtf8().constData()));
    };
    for (const auto& shape : shapes)
        for (const auto& place : places) {
            // The loops run 18 combinations inside one test, so a failure has to say which shape
            // and place it belongs to.
            const std::string what = std::string(shape.name) + ", typed at the " + place.name;
            const LoadedStory loaded = Load(story(shape.children, ""));
            // The document is shared by the passes, and the fill replaces what the last one left
            // in it.
            Fill(loaded);
            const int32_t length = document->getParagraph(0)->getLength();
            // Offsets count what the document shows. For the cross-reference the text "5.5." is
            // not shown, so 0 lies before "2 and more", and 3 falls after "2 a", as its {m} says.
            const int32_t offset = qstrcmp(place.marker, "{0}") == 0   ? 0
                                   : qstrcmp(place.marker, "{m}") == 0 ? 3
                                                                       : length;
            Type(*document, 0, offset, QStringLiteral("X"));
            VizuModule_Log::TestCapture capture;
            ASSERT_TRUE(Store(loaded)) << what;
            // The same function builds the story read and the story expected, so the two differ by
            // the one "X".
            EXPECT_EQ(QString::fromUtf8(Written(loaded)), story(shape.children, place.marker)) << what;
            EXPECT_EQ(capture.Messages(e_Level::Error), QStringList()) << what;
        }
}

// Text typed over the text beside an element takes that text's place: it
// stays beside the element, not inside it.
TEST_F(StoryEditsOfNestedStories, TextTypedOverTextBesideAnElementStaysBesideIt)
{
    const char* const children =
        R"(    <ParagraphStyleRange AppliedParagraphStyle="ParagraphStyle/Text%3aBody%3aBody">
      <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]">
        <Content>Lead </Content>
        <XMLElement Self="di2" MarkupTag="XMLTag/name">
          <Content>Ada</Content>
        </XMLElement>
        <Content> wrote</Content>
      </CharacterStyleRange>
    </ParagraphStyleRange>
)";
    const struct
    {
        // Offsets in the text "Lead Ada wrote": 0 to 5 covers "Lead ", 5 to 8 the tagged "Ada",
        // and 8 to 14 " wrote". Both cases stop right at the element's edge.
        int32_t from;
        int32_t to;
        const char* typed;
        const char* before;
        const char* after;
    } cases[] = {
        // Nothing of the text typed matches the text it replaces.
        {0, 5, "Mr", "<Content>Lead </Content>", "<Content>Mr</Content>"},
        {8, 14, "!!", "<Content> wrote</Content>", "<Content>!!</Content>"},
    };
    for (const auto& c : cases) {
        const LoadedStory loaded = Load(StoryFile(Tabbed(children)));
        Fill(loaded);
        Delete(*document, 0, c.from, 0, c.to);
        // By now the old text is gone and the insertion point touches "Ada", before it in the
        // first case and after it in the second. The position alone would allow the text to go
        // into the element, which is what must not happen.
        Type(*document, 0, c.from, QString::fromUtf8(c.typed));
        ASSERT_TRUE(Store(loaded)) << c.typed;
        QString expected = QString::fromUtf8(children);
        expected.replace(QString::fromUtf8(c.before), QString::fromUtf8(c.after));
        EXPECT_EQ(QString::fromUtf8(Written(loaded)), StoryFile(Tabbed(expected.toUtf8().constData())))
            << c.typed;
    }
}

// Text typed at the very start of a story, where an empty range the story
// does not show stands before the range of its first text, joins that text:
// inside the tagged element that holds it. An empty range with no text of
// its own look after it still takes what is typed into it. "{R}" opens a
// range of the look of the paragraph's text.
TEST_F(StoryEditsOfNestedStories, TextTypedBeforeTheFirstTextJoinsItPastAnEmptyRange)
{
    const struct
    {
        const char* name;
        // The paragraph range's children as read, and as written after an
        // "X" typed at the start.
        const char* read;
        // In the first three shapes the empty range stays as it was and the "X" goes into the
        // later text. In the last one no other range exists, so the empty one is opened and gets a
        // Content.
        const char* written;
    } shapes[] = {
        {"an element after the empty range",
         R"({R}/>
<XMLElement Self="di2" MarkupTag="XMLTag/article">
  {R}>
    <Content>While the crew</Content>
  </CharacterStyleRange>
</XMLElement>)",
         R"({R}/>
<XMLElement Self="di2" MarkupTag="XMLTag/article">
  {R}>
    <Content>XWhile the crew</Content>
  </CharacterStyleRange>
</XMLElement>)"},
        {"nested elements after the empty range",
         R"({R}/>
<XMLElement Self="di2" MarkupTag="XMLTag/article">
  <XMLElement Self="di2i1" MarkupTag="XMLTag/lead">
    {R}>
      <Content>While the crew</Content>
    </CharacterStyleRange>
  </XMLElement>
</XMLElement>)",
         R"({R}/>
<XMLElement Self="di2" MarkupTag="XMLTag/article">
  <XMLElement Self="di2i1" MarkupTag="XMLTag/lead">
    {R}>
      <Content>XWhile the crew</Content>
    </CharacterStyleRange>
  </XMLElement>
</XMLElement>)"},
        {"a range after the empty one",
         R"({R}/>
{R}>
  <Content>While the crew</Content>
</CharacterStyleRange>)",
         R"({R}/>
{R}>
  <Content>XWhile the crew</Content>
</CharacterStyleRange>)"},
        {"the empty range alone", R"({R}/>)", R"({R}>
  <Content>X</Content>
</CharacterStyleRange>)"},
    };
    const auto story = [](const char* children) {
        QString inner = QString::fromUtf8(children);
        // The placeholder leaves the tag open, so a shape can end it with "/>" for an empty range
        // or ">" for one with content. The same PointSize on both keeps their look equal.
        inner.replace(QStringLiteral("{R}"),
                      QStringLiteral("<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No "
                                     "character style]\" PointSize=\"10\""));
        inner.replace(QLatin1Char('\n'), QStringLiteral("\n      "));
        const QString text =
            QStringLiteral("    <ParagraphStyleRange "
                           "AppliedParagraphStyle=\"ParagraphStyle/Text%3aBody%3aBody\">\n      ") +
            inner + QStringLiteral("\n    </ParagraphStyleRange>\n");
        return StoryFile(Tabbed(text.toUtf8().constData()));
    };
    for (const auto& shape : shapes) {
        const LoadedStory loaded = Load(story(shape.read));
        Fill(loaded);
        // Offset 0 is both the place of the empty range and the start of the first text, so the
        // document's position alone does not say which of the two is meant.
        Type(*document, 0, 0, QStringLiteral("X"));
        VizuModule_Log::TestCapture capture;
        ASSERT_TRUE(Store(loaded)) << shape.name;
        EXPECT_EQ(QString::fromUtf8(Written(loaded)), story(shape.written)) << shape.name;
        EXPECT_EQ(capture.Messages(e_Level::Error), QStringList()) << shape.name;
    }
}
