/*
 * Fills an editor document from a loaded story, changes it through the document's own operations,
 * and checks the items the pair reads back and the XML it stores. Most tests load with LoadOpen,
 * fill the fixture's document, edit it, then call Items or Store and compare texts, written bytes
 * and log messages. The document, its control and the style registries belong to the fixture, so a
 * pair sees edits made through the shared document. Order matters: a pair that was given no
 * document stores nothing, and a capture started after the fill leaves the fill's own messages
 * out.
 */
#include "model/base/QMDataSet.h"
#include "model/StoryTestSupport.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/pictures/FTPicture.h"
#include "textkit/runs/FTCharacterStyle.h"
#include "textkit/runs/FTParagraphStyle.h"

// The editor document filled from a story, the story items made from it, and
// an edited story that is not stored: each with the edge cases that decide
// what reaches the file.

using namespace storytest;
using VizuModule_Log::e_Level;
using CT = IDML_Global::e_IDML_ContentType;

namespace {

// The pair's own steps, for their checks.
class OpenStory : public QMStory
{
public:
    using QMStory::GetStoryItems;
    using QMStory::Populate_DocumentContent;
};

// A registry whose lookups fail with a run-time error.
class FailingCombStyles : public QMCombStyles
{
public:
    // Both a fill and an Update ask for styles through these four strings, so one throwing
    // override is enough to break off either of them. The exception does not reach the tests: the
    // pair catches it and shows the failure in its return value, its unusable mark or the log.
    QMCombStylePtr GetStyle(const QString&, const QString&, const QString&, const QString&) override
    {
        throw RuntimeException(QStringLiteral("no styles today"));
    }
};

// A heading, then body text with a footnote, an automatic page number and a
// table; the table has no cells.
const char* const kStory = R"(    <ParagraphStyleRange AppliedParagraphStyle="ParagraphStyle/Heading">
      <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]">
        <Content>Title</Content>
        <Br/>
      </CharacterStyleRange>
    </ParagraphStyleRange>
    <ParagraphStyleRange AppliedParagraphStyle="ParagraphStyle/Text%3aBody%3aBody">
      <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]">
        <Content>Body</Content>
        <Footnote>
          <ParagraphStyleRange AppliedParagraphStyle="ParagraphStyle/$ID/NormalParagraphStyle">
            <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]">
              <Content><?ACE 4?>\tNote</Content>
            </CharacterStyleRange>
          </ParagraphStyleRange>
        </Footnote>
        <Content> page <?ACE 18?> then </Content>
        <Table Self="u40" BodyRowCount="1" ColumnCount="1">
          <Row Self="u40i0" Name="0" SingleRowHeight="12"/>
          <Column Self="u40i0" Name="0" SingleColumnWidth="40"/>
        </Table>
        <Content> end</Content>
      </CharacterStyleRange>
    </ParagraphStyleRange>
)";

// Tests that look at items need LoadOpen, which opens up the pair's protected steps; a test that
// stays with filling, storing and the written text can use the plain Load.
class StoryDocumentTest : public StoryFixture
{
protected:
    // The registries must hold styles before a test body loads and fills a story. The test without
    // combined styles replaces the owner afterwards to undo this.
    void SetUp() override { LoadStyles(); }

    LoadedStory LoadOpen() { return Load<OpenStory>(StoryFile(Tabbed(kStory))); }
    // The cast is unchecked, so it holds only for a story from LoadOpen, whose pair was created as
    // an OpenStory. With a pair from plain Load it would be undefined behaviour.
    static OpenStory& Open(const LoadedStory& loaded) { return static_cast<OpenStory&>(*loaded.pair); }

    // The items as type numbers and texts, one word each: "1000:Title".
    QStringList Items(const LoadedStory& loaded)
    {
        // The number is the value of the content type. A text is asked for with Text items alone,
        // so a footnote gives a bare "1300:" and a paragraph end a bare "1100:".
        QStringList words;
        for (const QMStoryItemPtr& item : Open(loaded).GetStoryItems(combStyles()))
            words << QStringLiteral("%1:%2")
                         .arg(static_cast<int32_t>(item->GetInnerType()))
                         .arg(item->GetInnerType() == CT::Text ? item->GetInnerValue().ToText() : QString());
        return words;
    }

    // Offsets count characters within the paragraph, and a marker takes up one place: in the body
    // paragraph of kStory the footnote stands at 4, the page number at 11 and the table at 18.
    void Type(int32_t paragraph, int32_t offset, const QString& text)
    {
        document->setInsertionPoint(paragraph, offset, false);
        document->insertString(text, nullptr);
    }

    // Gives the registry's id for a mix of paragraph and character style; the document uses the
    // same id for its character style. A mix that was not asked for before gets an entry, so the
    // order of first requests decides the ids.
    int32_t StyleOf(const QString& paragraph, const QString& character)
    {
        return combStyles()->GetStyle(paragraph, {}, character, {})->cp_ID();
    }
};

// These are spelled as the attributes in kStory have them, with the colon still written as %3a,
// because the registry takes styles by these strings.
const QString kHeading = QStringLiteral("ParagraphStyle/Heading");
const QString kBody = QStringLiteral("ParagraphStyle/Text%3aBody%3aBody");
const QString kNoCharacterStyle = QStringLiteral("CharacterStyle/$ID/[No character style]");

} // namespace

// ---- The document --------------------------------------------------------------------------------

TEST_F(StoryDocumentTest, EveryCombinedStyleBecomesACharacterStyleOfTheDocument)
{
    const LoadedStory loaded = LoadOpen();
    // The fill itself is what is checked here, so the pair is not given the document with
    // cp_Document: nothing is stored from it.
    loaded.pair->Populate_FrettledDocument(combStyles(), document, false, -1, false);
    const int32_t heading = StyleOf(kHeading, kNoCharacterStyle);
    const int32_t body = StyleOf(kBody, kNoCharacterStyle);
    for (const int32_t id : {heading, body}) {
        // The document finds its character styles by combined style id. The assert ends the test
        // before a null style could be dereferenced.
        const FTCharacterStylePtr style = document->getCharacterStyle(id);
        ASSERT_TRUE(style);
        EXPECT_EQ(style->getFontName(), QStringLiteral("Helvetica"));
        EXPECT_EQ(style->getFontSize(), 14);
    }
    // Item 0 is the first run of its paragraph, "Title" in one and "Body" in the other. The cast
    // gives null for an item of another kind, which the assert catches before the runs are used.
    const auto first = std::dynamic_pointer_cast<FTStyleRun>(document->getParagraph(0)->getItem(0));
    const auto second = std::dynamic_pointer_cast<FTStyleRun>(document->getParagraph(1)->getItem(0));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->getCharacterStyle(), heading);
    EXPECT_EQ(second->getCharacterStyle(), body);
    // Combined style 1 is also the paragraph style of the paragraph the clearing left.
    ASSERT_TRUE(document->hasParagraphStyle(QStringLiteral("1")));
    // The style is looked up by name, which is the combined id written as text, while the
    // paragraph keeps the document's own id for it; getId() brings the two together.
    EXPECT_EQ(document->getParagraph(0)->getParagraphStyle(),
              document->getParagraphStyle(QStringLiteral("1"))->getId());
}

TEST_F(StoryDocumentTest, WithoutCombinedStylesTheDocumentGetsNoStyles)
{
    // A new owner takes the place of the one SetUp loaded styles into, so the fill of this empty
    // story meets a registry without combined styles.
    owner = AssignmentOfSession();
    const LoadedStory loaded = Load(StoryFile(QString()));
    Fill(loaded);
    EXPECT_FALSE(document->hasParagraphStyle(QStringLiteral("1")));
    // An id the document does not know gives null and not some default style.
    EXPECT_FALSE(document->getCharacterStyle(1));
    EXPECT_EQ(Notation(*document), QString());
}

TEST_F(StoryDocumentTest, TheMarkerListDescribesTheEditedDocumentOnly)
{
    const LoadedStory loaded = LoadOpen();
    Fill(loaded);
    EXPECT_EQ(Notation(*document), QStringLiteral("Title ¶101 / Body[fn] page [1600] then [tbl] end"));
    const std::vector<std::shared_ptr<FTSpecialChar>> markers = document->getSpecialChars();
    // Vectors of shared pointers compare by address, so the pair must list the very objects that
    // stand in the document, in the same order; equal copies would not do.
    EXPECT_EQ(loaded.pair->GetSpecialChars(), markers);
    // The footnote, the page number and the table. Text and paragraph ends make no marker.
    ASSERT_EQ(markers.size(), 3u);

    // Filling the original's editor afterwards leaves the list alone.
    FTHeadlessControl originalControl;
    // A control that allows no pictures refuses markers, and the notation compared below would
    // then lack [fn], [1600] and [tbl].
    originalControl.AllowPictures = true;
    const FTDocumentPtr original = FTDocument::create(&originalControl, originalControl.BackgroundColor);
    originalControl.setDoc(original);
    loaded.pair->Populate_OriginalDocument(combStyles(), original, true, -1, false);
    EXPECT_EQ(Notation(*original), Notation(*document));
    // The original's fill made markers of its own for the same three objects. Had they replaced
    // the list or been added to it, the addresses or the count would differ.
    EXPECT_EQ(loaded.pair->GetSpecialChars(), markers);
}

TEST_F(StoryDocumentTest, ContentThatMakesNoMarker)
{
    const LoadedStory loaded = LoadOpen();
    Fill(loaded);
    VizuModule_Log::TestCapture capture;
    Open(loaded).Populate_DocumentContent(CT::PageItem, Variant(QStringLiteral("<a/>")), document, 1,
                                          nullptr);
    Open(loaded).Populate_DocumentContent(CT::PageItemGenerated, Variant(QStringLiteral("<Footnote/>")),
                                          document, 1, nullptr);
    Open(loaded).Populate_DocumentContent(CT::Footnote, Variant(QStringLiteral("no footnote")), document, 1,
                                          nullptr);
    // Three calls but two messages: the footnote complaint belongs to the last call, so just one
    // of the two page item calls is reported.
    EXPECT_EQ(
        capture.Messages(),
        QStringList(
            {QStringLiteral("QMStory.Populate_DocumentContent : String value isn't a pageitem XML "
                            "object."),
             QStringLiteral("QMStory.Populate_DocumentContent : Contents value isn't an IDML_Footnote.")}));
    // Refused content must leave nothing behind. A list entry with no marker in the document would
    // look to GetStoryItems like a marker that was deleted.
    EXPECT_EQ(loaded.pair->GetSpecialChars().size(), 3u);
    EXPECT_EQ(Notation(*document), QStringLiteral("Title ¶101 / Body[fn] page [1600] then [tbl] end"));
}

TEST_F(StoryDocumentTest, AHalfFilledDocumentIsNeverStored)
{
    const LoadedStory loaded = LoadOpen();
    const auto failing = QMDataSet::New<FailingCombStyles>(owner.assignment);
    VizuModule_Log::TestCapture capture;
    loaded.pair->Populate_FrettledDocument(failing, document, true, -1, false);
    // The document is handed over although its fill failed. Without it Store would refuse for want
    // of a document, and the unusable mark would not be tested.
    loaded.pair->cp_Document(document);
    EXPECT_TRUE(loaded.pair->IsDocumentUnusable(document));
    EXPECT_FALSE(Store(loaded));
    EXPECT_TRUE(
        capture.Contains(e_Level::Error, QStringLiteral("QMStory.Update : The story document was not filled "
                                                        "completely; nothing is stored from it.")));
    EXPECT_EQ(QString::fromUtf8(Written(loaded)), QString::fromUtf8(loaded.bytes));
    // A complete fill makes it usable again.
    Fill(loaded);
    // The mark follows the latest fill of the document and is not permanent: a complete fill with
    // the working registry lifts it.
    EXPECT_FALSE(loaded.pair->IsDocumentUnusable(document));
    EXPECT_TRUE(Store(loaded));
}

TEST_F(StoryDocumentTest, AnUpdateThatFailsLeavesTheStoryAsItWas)
{
    const LoadedStory loaded = LoadOpen();
    Fill(loaded);
    // An edit is pending before the failure, so that an update which wrote part of it would show
    // up in the bytes compared below.
    Type(0, 2, QStringLiteral("XYZ"));
    const auto failing = QMDataSet::New<FailingCombStyles>(owner.assignment);
    VizuModule_Log::TestCapture capture;
    // Update is called directly so that the failing registry can be passed in; the document itself
    // was filled completely.
    EXPECT_FALSE(loaded.pair->Update(failing, styles()));
    EXPECT_FALSE(capture.Messages(e_Level::Error).filter(QStringLiteral("QMStory.Update")).isEmpty());
    EXPECT_EQ(QString::fromUtf8(Written(loaded)), QString::fromUtf8(loaded.bytes));
    // The failed update neither marked the document unusable nor lost the edit: the same document
    // now stores, and "Title" is written as "TiXYZtle".
    EXPECT_TRUE(Store(loaded));
    EXPECT_TRUE(QString::fromUtf8(Written(loaded)).contains(QStringLiteral("TiXYZtle")));
}

TEST_F(StoryDocumentTest, WithNoDocumentNothingIsStored)
{
    const LoadedStory loaded = LoadOpen();
    VizuModule_Log::TestCapture capture;
    // Fill was not called, so the pair has no document. Store answers false, and GetStoryItems
    // gives an empty list and an error in the log.
    EXPECT_FALSE(Store(loaded));
    EXPECT_TRUE(Open(loaded).GetStoryItems(combStyles()).isEmpty());
    EXPECT_TRUE(
        capture.Contains(e_Level::Error, QStringLiteral("QMStory.GetStoryItems : Story Document Is nil.")));
}

// ---- The items -----------------------------------------------------------------------------------------

TEST_F(StoryDocumentTest, ItemsFollowTheDocument)
{
    const LoadedStory loaded = LoadOpen();
    Fill(loaded);
    VizuModule_Log::TestCapture capture;
    // Text is cut at markers and paragraph ends, so the 23 places of the body paragraph give four
    // texts with three markers between them. No "1100:" follows " end", because the last paragraph
    // has no paragraph end.
    EXPECT_EQ(Items(loaded), QStringList({"1000:Title", "1100:", "1000:Body", "1300:", "1000: page ",
                                          "1600:", "1000: then ", "1400:", "1000: end"}));
    EXPECT_EQ(capture.Messages(e_Level::Error), QStringList());

    // An empty paragraph in the middle gives its paragraph end only; a run of spaces is text.
    document->setInsertionPoint(1, 0, false);
    // Splitting at offset 0 pushes "Body" down to paragraph 2 and leaves paragraph 1 empty, so the
    // two spaces typed next stand alone between two paragraph ends.
    document->insertLineEnding(101, nullptr);
    document->setInsertionPoint(1, 0, false);
    document->insertString(QStringLiteral("  "), nullptr);
    EXPECT_EQ(Items(loaded).mid(0, 5), QStringList({"1000:Title", "1100:", "1000:  ", "1100:", "1000:Body"}));
}

TEST_F(StoryDocumentTest, AMarkerTheListDoesNotHoldStopsNoLaterMatch)
{
    const LoadedStory loaded = LoadOpen();
    Fill(loaded);
    const int32_t body = StyleOf(kBody, kNoCharacterStyle);
    document->setInsertionPoint(1, 1, false);
    document->insertObject(
        FTSpecialChar::CreateFootnoteSpecialChar(nullptr, body, &control, QStringLiteral("u99")));
    VizuModule_Log::TestCapture capture;
    // The foreign marker cuts "Body" into "B" and "ody" but gives no item itself. The three
    // markers after it are still matched with their own entries.
    EXPECT_EQ(Items(loaded), QStringList({"1000:Title", "1100:", "1000:B", "1000:ody", "1300:", "1000: page ",
                                          "1600:", "1000: then ", "1400:", "1000: end"}));
    EXPECT_EQ(capture.Messages(e_Level::Error),
              QStringList({QStringLiteral("QMStory.GetStoryItems : Detected unknown special char.")}));
}

TEST_F(StoryDocumentTest, AMarkerMadeAgainIsMatchedByEqualsWhereItStands)
{
    const LoadedStory loaded = LoadOpen();
    Fill(loaded);
    // The list follows the document, so the first entry is the footnote. With its marker gone from
    // offset 4 the text reads "Body page ", and offset 9 lies between "page" and the blank.
    const auto footnote = loaded.pair->GetSpecialChars().front();
    // The footnote marker cut and put back as a copy, after " page".
    document->deleteSegment(document->newInsertionOffset(1, 4).get(),
                            document->newInsertionOffset(1, 5).get());
    document->setInsertionPoint(1, 9, false);
    // A clone has another address than the listed marker, so a search by pointer alone would take
    // it for unknown.
    document->insertObject(std::dynamic_pointer_cast<FTObject>(footnote->clone()));
    VizuModule_Log::TestCapture capture;
    EXPECT_EQ(Items(loaded), QStringList({"1000:Title", "1100:", "1000:Body page",
                                          "1300:", "1000: ", "1600:", "1000: then ", "1400:", "1000: end"}));
    EXPECT_EQ(capture.Messages(e_Level::Error), QStringList());
    ASSERT_TRUE(Store(loaded));
    // With the marker moved away, "Body" and " page" meet and are written as one Content.
    EXPECT_TRUE(QString::fromUtf8(Written(loaded)).contains(QStringLiteral("<Content>Body page</Content>")));
}

TEST_F(StoryDocumentTest, DeletedMarkersComeBackAtTheEnd)
{
    const LoadedStory loaded = LoadOpen();
    Fill(loaded);
    // Deleting a deletable page number needs no message.
    document->deleteSegment(document->newInsertionOffset(1, 11).get(),
                            document->newInsertionOffset(1, 12).get());
    // A protected one deleted all the same comes back last.
    document->deleteSegment(document->newInsertionOffset(1, 4).get(),
                            document->newInsertionOffset(1, 5).get());
    VizuModule_Log::TestCapture capture;
    // "Body", " page " and " then " join once both markers are gone, hence the two blanks in a
    // row. Removing the marker at 11 before the one at 4 kept both offsets valid.
    EXPECT_EQ(Items(loaded),
              QStringList({"1000:Title", "1100:", "1000:Body page  then ", "1400:", "1000: end", "1300:"}));
    EXPECT_EQ(capture.Messages(e_Level::Error),
              QStringList({QStringLiteral("QMStory.GetStoryItems : Detected deleted special char(s).")}));
}

TEST_F(StoryDocumentTest, ObjectsWithoutAMarkerComeBackAtTheEnd)
{
    const LoadedStory loaded = LoadOpen();
    // A control that takes no pictures takes no marker.
    control.AllowPictures = false;
    // This capture starts before the fill because the refusals are reported during it, one error
    // for each of the three markers. It is cleared before the items are made.
    VizuModule_Log::TestCapture capture;
    Fill(loaded);
    EXPECT_EQ(Notation(*document), QStringLiteral("Title ¶101 / Body page  then  end"));
    EXPECT_EQ(capture.Messages(e_Level::Error).size(), 3);
    capture.Clear();
    // The footnote and the table return behind the last text, in their story order; the page
    // number does not return.
    EXPECT_EQ(Items(loaded),
              QStringList({"1000:Title", "1100:", "1000:Body page  then  end", "1300:", "1400:"}));
    EXPECT_EQ(
        capture.Messages(e_Level::Error),
        QStringList({QStringLiteral("QMStory.GetStoryItems : No marker stood for the FOOTNOTE; it is written "
                                    "back at the story's end."),
                     QStringLiteral("QMStory.GetStoryItems : No marker stood for the TABLE; it is written "
                                    "back at the story's end.")}));
    ASSERT_TRUE(Store(loaded));
    const QString written = QString::fromUtf8(Written(loaded));
    // One of each: the object is neither lost nor written a second time.
    EXPECT_EQ(written.count(QStringLiteral("<Footnote>")), 1);
    EXPECT_EQ(written.count(QStringLiteral("<Table ")), 1);
    EXPECT_LT(written.indexOf(QStringLiteral(" end")), written.indexOf(QStringLiteral("<Footnote>")));
}

TEST_F(StoryDocumentTest, MarkersOfAnotherFillAreNewToThePair)
{
    const LoadedStory loaded = LoadOpen();
    const LoadedStory other = LoadOpen();
    // Both pairs read the same text, but it is the other one that fills the document, so this pair
    // has listed no markers when it is given that document.
    Fill(other);
    loaded.pair->cp_Document(document);
    VizuModule_Log::TestCapture capture;
    const QStringList items = Items(loaded);
    EXPECT_EQ(items.count(QStringLiteral("1300:")), 1);
    // In the document the table stands before " end". That it comes last here shows it was
    // returned as an unmatched object, not at its marker's place.
    EXPECT_EQ(items.last(), QStringLiteral("1400:"));
    EXPECT_EQ(capture.Messages(e_Level::Error)
                  .count(QStringLiteral(
                      "QMStory.GetStoryItems : New story has more special chars than the old story.")),
              2);
}

TEST_F(StoryDocumentTest, ParagraphEndsWithoutAStoredStyleOrBreak)
{
    // Combined style 1 is a mix the story does not use.
    combStyles()->GetStyle(QStringLiteral("ParagraphStyle/$ID/NormalParagraphStyle"), {},
                           QStringLiteral("CharacterStyle/Emphasis"), {});
    const LoadedStory loaded = LoadOpen();
    Fill(loaded);
    const int32_t heading = StyleOf(kHeading, kNoCharacterStyle);
    // With the heading at id 1, a break that fell back to the first combined style would pass
    // unnoticed below. The request made before the load took that id.
    ASSERT_NE(heading, 1);

    // Return at the very start: nothing styled stands before the new paragraph end.
    document->setInsertionPoint(0, 0, false);
    document->insertLineEnding(101, nullptr);
    VizuModule_Log::TestCapture capture;
    QList<QMStoryItemPtr> items = Open(loaded).GetStoryItems(combStyles());
    // No text stands before the new paragraph end to lend it a style, so it is expected to have
    // the style of "Title", which follows it.
    ASSERT_EQ(items.first()->GetInnerType(), CT::ParagraphBreak);
    EXPECT_EQ(items.first()->GetCombStyleID(), heading);
    EXPECT_EQ(capture.Messages(e_Level::Warning),
              QStringList({QStringLiteral("QMStory.GetStoryItems : User inserted new paragraph!")}));
    EXPECT_EQ(capture.Messages(e_Level::Error), QStringList());

    // A paragraph end that keeps no break is a paragraph break: the paragraphs do not join.
    QMModule_FTC::SetLineEnding(*document->getParagraph(1), 0, heading);
    items = Open(loaded).GetStoryItems(combStyles());
    // After the Return, item 0 is the end of the empty paragraph, item 1 is "Title", and item 2 is
    // the end whose stored line ending was just set to 0.
    EXPECT_EQ(items.at(2)->GetInnerType(), CT::ParagraphBreak);
    EXPECT_EQ(items.at(2)->GetCombStyleID(), heading);
}

TEST_F(StoryDocumentTest, AnItemThatIsNoRunTabOrMarkerIsLeftOut)
{
    const LoadedStory loaded = LoadOpen();
    Fill(loaded);
    QImage image(4, 4, QImage::Format_ARGB32);
    // QImage does not initialise its pixels, so they are filled before the picture uses them.
    image.fill(Qt::red);
    document->setInsertionPoint(0, 5, false);
    document->insertObject(std::make_shared<FTPicture>(&control, image, true, false));
    VizuModule_Log::TestCapture capture;
    // The picture at offset 5, right behind "Title", gives no item, and the text and paragraph end
    // around it stay as they were. It costs a warning, where an unknown special character is an
    // error.
    EXPECT_EQ(Items(loaded).mid(0, 2), QStringList({"1000:Title", "1100:"}));
    EXPECT_EQ(capture.Messages(e_Level::Warning),
              QStringList({QStringLiteral("QMStory.GetStoryItems : Unknown Paragraph Item.")}));
}

TEST_F(StoryDocumentTest, AStoryWhoseTextWasAllDeletedKeepsItsFirstRange)
{
    // Two paragraphs in two styles, so that the written result shows which range was kept.
    const LoadedStory loaded =
        Load(StoryFile(Tabbed(R"(    <ParagraphStyleRange AppliedParagraphStyle="ParagraphStyle/Heading">
      <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]">
        <Content>Title</Content>
        <Br/>
      </CharacterStyleRange>
    </ParagraphStyleRange>
    <ParagraphStyleRange AppliedParagraphStyle="ParagraphStyle/Text%3aBody%3aBody">
      <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]">
        <Content>Body</Content>
      </CharacterStyleRange>
    </ParagraphStyleRange>
)")));
    Fill(loaded);
    document->selectAll();
    document->deleteSelected();
    EXPECT_EQ(Notation(*document), QString());
    ASSERT_TRUE(Store(loaded));
    // The heading's range stays without its Content and Br, written with a separate closing tag,
    // and the body's paragraph range is gone.
    EXPECT_EQ(QString::fromUtf8(Written(loaded)),
              StoryFile(Tabbed(R"(    <ParagraphStyleRange AppliedParagraphStyle="ParagraphStyle/Heading">
      <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]"></CharacterStyleRange>
    </ParagraphStyleRange>
)")));
}
