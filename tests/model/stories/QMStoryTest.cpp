/*
 * Wraps small pieces of content in one body range, loads the result as a pair of original and
 * edited story, and checks what the pair answers. Tests that edit text call Fill first, since the
 * edit goes through the fixture's document, and then Store, which carries it into the edited
 * story. The others question the pair straight after Load or change it through its own setters.
 */
#include "model/StoryTestSupport.h"

// The story pair: which of its two stories answers, its flags, its nesting
// and its checks.

using namespace storytest;
using VizuModule_Log::e_Level;

namespace {

// The %3 in the style name also reads as a place marker to QString::arg. One arg call fills only
// the lowest number, here %1, so the name survives; a second call on the same string would break
// it.
const char* const kBodyRange =
    R"(    <ParagraphStyleRange AppliedParagraphStyle="ParagraphStyle/Text%3aBody%3aBody">
      <CharacterStyleRange AppliedCharacterStyle="CharacterStyle/$ID/[No character style]">
        %1
      </CharacterStyleRange>
    </ParagraphStyleRange>
)";

QString Story(const QString& content)
{
    return StoryFile(Tabbed(QString::fromUtf8(kBodyRange).arg(content).toUtf8().constData()));
}

// The %1 after Note has to be filled before the footnote goes into a story, or it stays in the
// text as it is. An empty string leaves plain "Note".
const QString kFootnote = QStringLiteral(
    "<Footnote><ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/$ID/NormalParagraphStyle\">"
    "<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">"
    "<Content><?ACE 4?>\tNote%1</Content></CharacterStyleRange></ParagraphStyleRange></Footnote>");
const QString kTableWithoutCells =
    QStringLiteral("<Table Self=\"u40\" BodyRowCount=\"1\" ColumnCount=\"1\"><Row Self=\"u40i0\" Name=\"0\"/>"
                   "<Column Self=\"u40i0\" Name=\"0\" SingleColumnWidth=\"40\"/></Table>");
const QString kFrame =
    QStringLiteral("<TextFrame Self=\"u50\" ParentStory=\"u51\" ContentType=\"TextType\"/>");
const QString kRectangle = QStringLiteral("<Rectangle Self=\"u60\" ParentStory=\"u61\"/>");

class StoryPairTest : public StoryFixture
{
protected:
    void SetUp() override { LoadStyles(); }
};

} // namespace

TEST_F(StoryPairTest, ARefusedOriginalLeavesThePairWithoutStories)
{
    const XmlDocumentPtr file = Parse(Story(QStringLiteral("<Content>x</Content>")).toUtf8());
    const XmlDocumentPtr unnamed = Parse(QByteArrayLiteral("<idPkg:Story><Story/></idPkg:Story>"));
    VizuModule_Log::TestCapture capture;
    // The bare Story element is passed as the original and the complete one as the edited story.
    // Refusing the first ends the construction: no message about the second follows, yet IsValid
    // then reports the edited story as nil, although its element was complete.
    const QMStoryPtr pair = QMStory::New(StoryElement(unnamed), StoryElement(file));
    EXPECT_FALSE(pair->IsValid());
    EXPECT_TRUE(
        capture.Contains(e_Level::Error, QStringLiteral("QMStory.Constructor : Original Story Is invalid.")));
    EXPECT_FALSE(
        capture.Contains(e_Level::Error, QStringLiteral("QMStory.Constructor : Frettled Story Is invalid.")));
    EXPECT_TRUE(
        capture.Contains(e_Level::Error, QStringLiteral("QMStory.IsValid : Frettled IDML Story Is nil.")));
    EXPECT_THROW(pair->GetOriginalLength(), NilObjectException);
}

TEST_F(StoryPairTest, TheOriginalAnswersForTheStoryReadTheEditedForTheStoryEdited)
{
    const LoadedStory loaded = Load(Story(QStringLiteral("<Content>One line&#x2028;two</Content><Br/>"
                                                         "<Content>next</Content>")));
    // 8 for "One line", 1 for the forced line break, 3 for "two", 1 for the Br and 4 for "next"
    // make 17. Each break counts as one character, whichever way GetContents shows it.
    EXPECT_EQ(loaded.pair->GetOriginalLength(), 17);
    EXPECT_EQ(loaded.pair->GetContents(true), QStringLiteral("One line¬two¶next"));
    EXPECT_EQ(loaded.pair->GetContents(false), QStringLiteral("One line\ntwo\rnext"));
    EXPECT_EQ(loaded.pair->ToString(), QStringLiteral("Story #u1"));
    EXPECT_FALSE(loaded.pair->Equals(loaded.pair));
    // The upper bound is the index of the last run, so 0 means one run: texts and breaks of one
    // character range stay together.
    EXPECT_EQ(loaded.pair->GetOriginalStyleRunsUbound(), 0);
    EXPECT_EQ(loaded.pair->GetFrettledStyleRunsUbound(), 0);
    EXPECT_FALSE(loaded.pair->IsOriginalEmpty());

    // An edit stored changes the edited story only; the original's length was counted once.
    Fill(loaded);
    document->setInsertionPoint(0, 0, false);
    document->insertString(QStringLiteral("New "), nullptr);
    ASSERT_TRUE(Store(loaded));
    // The 17 from before plus the four characters of "New ", its space included.
    EXPECT_EQ(loaded.pair->GetFrettledLength(), 21);
    EXPECT_EQ(loaded.pair->GetOriginalLength(), 17);
    EXPECT_EQ(loaded.pair->GetOriginalStyleRun(0)->ToString(), QStringLiteral("One line\ntwo\rnext"));
    EXPECT_EQ(loaded.pair->GetFrettledStyleRun(0)->ToString(), QStringLiteral("New One line\ntwo\rnext"));
}

TEST_F(StoryPairTest, NestedStoriesAndTheFirstChild)
{
    // The first nested object alone decides the first child. The frame by itself gives its
    // ParentStory, u51, but behind a table without cells it gives nothing. A rectangle gives none
    // even though it carries a ParentStory. The footnote has no Self, so its ID is built on that
    // of the story around it, u1.
    const struct
    {
        const char* name;
        QString content;
        QString firstChild;
        bool footnote;
        bool nested;
        bool cell;
    } cases[] = {
        {"a footnote", kFootnote.arg(QString()), QStringLiteral("u1_0"), true, true, false},
        {"a table without cells before a frame", kTableWithoutCells + kFrame, QString(), false, true, false},
        {"a text frame", kFrame, QStringLiteral("u51"), false, true, false},
        {"a rectangle", kRectangle, QString(), false, true, false},
        {"text only", QStringLiteral("<Content>x</Content>"), QString(), false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadedStory loaded = Load(Story(c.content));
        EXPECT_EQ(loaded.pair->GetFirstChildStoryID(), c.firstChild);
        EXPECT_EQ(loaded.pair->HasFootnote(), c.footnote);
        EXPECT_EQ(loaded.pair->HasNested(), c.nested);
        EXPECT_EQ(loaded.pair->HasCell(), c.cell);
        // A table counts only through its cells: the one above, with a row and a column but no
        // cell, is nested yet not contained.
        EXPECT_EQ(loaded.pair->ContainsTable(), c.cell);
        EXPECT_FALSE(loaded.pair->HasParent());
    }
    // The original's nested objects come first.
    const LoadedStory twice = Load(Story(kFootnote.arg(QString())));
    const QList<IDML_StoryObjPtr> objects = twice.pair->GetNestedStoryObjects(false);
    // One footnote in the file gives two objects, one from each story of the pair.
    ASSERT_EQ(objects.size(), 2);
    EXPECT_EQ(objects.first(), twice.pair->GetOriginalStyleRun(0)->GetNestedStoryObjects().first());
}

TEST_F(StoryPairTest, FlagsLiveOnTheEditedStoryAndOnlyTwoAreWritten)
{
    const LoadedStory loaded = Load(Story(QStringLiteral("<Content>x</Content>")));
    EXPECT_FALSE(loaded.pair->IsLocked());
    loaded.pair->SetLocked(true);
    loaded.pair->SetFrettled(true);
    loaded.pair->SetIsMasterStory(true);
    loaded.pair->SetIsPasteboardStory(true);
    EXPECT_TRUE(loaded.pair->IsLocked() && loaded.pair->IsFrettled() && loaded.pair->IsMasterStory() &&
                loaded.pair->IsPasteboardStory());

    // Neither Fill nor Store runs before Written, so the setters alone must reach what is written.
    const LoadedStory again = Load(Written(loaded));
    EXPECT_TRUE(again.pair->IsLocked());
    EXPECT_TRUE(again.pair->IsFrettled());
    EXPECT_FALSE(again.pair->IsMasterStory());
    EXPECT_FALSE(again.pair->IsPasteboardStory());
}

TEST_F(StoryPairTest, ThePairKeepsNoAttributesAndIgnoresWritesToReadOnlyProperties)
{
    const LoadedStory loaded = Load(Story(QStringLiteral("<Content>x</Content>")));
    VizuModule_Log::TestCapture capture;
    loaded.pair->Attrib(QStringLiteral("Anything"), Variant(1));
    EXPECT_EQ(loaded.pair->Attrib(QStringLiteral("Anything")).ToText(), QString());
    // The write and the read of the unknown attribute together log exactly one error.
    EXPECT_EQ(capture.Messages(e_Level::Error),
              QStringList({QStringLiteral("QMStory.Attrib : Invalid QMStory attribute: Anything")}));
    loaded.pair->cp_Type(IDML_Global::e_IDML_StoryType::Footnote);
    EXPECT_EQ(loaded.pair->cp_Type(), IDML_Global::e_IDML_StoryType::Story);
    loaded.pair->cp_Previews({{0, QMStoryPreview::New()}});
    EXPECT_FALSE(loaded.pair->HasPreviews());
    loaded.pair->Load(StoryElement(loaded.originalFile));
    // Unchanged bytes at the end cover all the calls above: neither the attribute, the type, the
    // previews nor the second Load may leave a trace in the edited story.
    EXPECT_EQ(QString::fromUtf8(Written(loaded)), QString::fromUtf8(loaded.bytes));
}

TEST_F(StoryPairTest, FontChecksAskOnlyTheStylesTheOriginalUses)
{
    // Body text is 10 points; a heading resolves no size, which counts as small.
    const LoadedStory body = Load(Story(QStringLiteral("<Content>x</Content>")));
    const QMCombStylePtr heading =
        combStyles()->GetStyle(QStringLiteral("ParagraphStyle/Heading"), {},
                               QStringLiteral("CharacterStyle/$ID/[No character style]"), {});
    // Makes sure a small style is among those loaded. Otherwise the body's answer below would not
    // show that styles the story doesn't use are passed over.
    ASSERT_TRUE(heading->HasSmallFontSize());
    EXPECT_FALSE(body.pair->HasSmallFontSize(combStyles()));
    QString headed = Story(QStringLiteral("<Content>x</Content>"));
    headed.replace(QStringLiteral("ParagraphStyle/Text%3aBody%3aBody"),
                   QStringLiteral("ParagraphStyle/Heading"));
    EXPECT_TRUE(Load(headed).pair->HasSmallFontSize(combStyles()));
}

TEST_F(StoryPairTest, TheTearDownLetsGoOfTheDocumentItsControlStillShows)
{
    const LoadedStory loaded = Load(Story(QStringLiteral("<Content>kept</Content>")));
    Fill(loaded);
    // Destructor is an ordinary method, not the end of the object: the shared pointer still holds
    // the pair, so it can be questioned afterwards. It has to drop its own hold on the document
    // without clearing the text or taking the document from the control.
    loaded.pair->Destructor();
    EXPECT_FALSE(loaded.pair->cp_Document());
    EXPECT_TRUE(loaded.pair->GetSpecialChars().empty());
    EXPECT_EQ(control.getDoc(), document);
    EXPECT_EQ(Notation(*document), QStringLiteral("kept"));
    EXPECT_FALSE(loaded.pair->IsValid());
}
