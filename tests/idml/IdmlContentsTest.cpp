/*
 * Exercises the list of content items that a character range holds, from adding and removing
 * through reading and writing XML to splitting a range. Tests of the adding rules go through
 * AddContent, while most writing tests put items in place directly, so that combinations
 * AddContent would join or refuse still reach Save. Reading runs over a whole small story, because
 * ranges, parents and story IDs come from there. The later tests write a list, load the result and
 * compare it with the start. Captured log messages are checked along with the items, so message
 * texts and their order are part of what is fixed here.
 */
#include "idml/IDML_CharacterStyleRun.h"
#include "idml/IDML_Contents.h"
#include "idml/IDML_Hyperlink.h"
#include "idml/IDML_ParagraphStyleRun.h"
#include "IdmlTestSupport.h"
#include "library/files/VizuModule_Log.h"

using namespace idmltest;
using CT = IDML_Global::e_IDML_ContentType;
using VizuModule_Log::e_Level;

namespace {

// A list whose items can be put in place without the adding rules.
class TestContents : public IDML_Contents
{
public:
    // Appends straight to the protected array: nothing is joined, refused or dropped, and
    // AddParent is not called, so the item does not know this list as its parent.
    void Put(const IDML_ContentPtr& item) { p_Contents.append(item); }
};

IDML_ContentPtr Item(CT type, const Variant& value = Variant())
{
    return IDML_Content::New(type, value);
}

// The text is taken as UTF-8 up to the first NUL, which is why the row with U+0000 further down
// builds its QString itself.
IDML_ContentPtr TextItem(const char* text)
{
    return Item(CT::Text, Variant(QString::fromUtf8(text)));
}

// Name is the same for each link made here, so the Self argument alone decides whether two links
// have equal attributes. The inner items go through AddContent and follow its joining rules.
IDML_ContentPtr HyperlinkItem(const char* self, std::initializer_list<IDML_ContentPtr> items)
{
    auto info = std::make_shared<Dictionary>();
    info->SetValue(QStringLiteral("Self"), Variant(QString::fromLatin1(self)));
    info->SetValue(QStringLiteral("Name"), Variant(QStringLiteral("Link")));
    const auto contents = IDML_Contents::New(nullptr);
    for (const auto& item : items)
        contents->AddContent(item);
    return Item(CT::Hyperlink, Variant(IDML_Hyperlink::New(info, contents)));
}

// GetBound is the last index and not a count, hence the <= in the loop. A list with one item has
// bound 0, and for an empty list the loop makes no pass.
QList<CT> Kinds(IDML_Contents& list)
{
    QList<CT> kinds;
    for (int32_t i = 0; i <= list.GetBound(); ++i)
        kinds << list.GetContentType(i);
    return kinds;
}

// Values are compared in text form, so the number 101 of a break shows up as "101". Tests that
// care about the stored type ask the Variant itself.
QStringList Values(IDML_Contents& list)
{
    QStringList values;
    for (int32_t i = 0; i <= list.GetBound(); ++i)
        values << list.GetContentValue(i).ToText();
    return values;
}

// The list written into a new range element, as text.
QString Written(IDML_Contents& list)
{
    const XmlDocumentPtr doc = XmlDocument::Create();
    // Save sets attributes on this element besides adding children to it, so the element as a
    // whole is turned into text and compared.
    XmlNode range = doc->CreateElement(QStringLiteral("CharacterStyleRange"));
    VizuXMLExportOptions options(QStringLiteral("\t"));
    list.Save(range, *doc, options);
    return range.ToString();
}

// A story of one paragraph range holding the given XML; its character ranges.
struct StoryWith
{
    // Kept beside the story because reading also changes the document, and because later tests
    // write the story back into it and serialise it.
    XmlDocumentPtr doc;
    std::shared_ptr<IDML_Story> story;
    QList<std::shared_ptr<IDML_CharacterStyleRun>> ranges;

    explicit StoryWith(const QString& paragraphContent)
    {
        // The given XML becomes the content of a single paragraph range. The Self value u1a2 is
        // what the tests of story IDs and anchored page items expect to find again.
        doc =
            LoadXml(QStringLiteral("<Story Self=\"u1a2\"><ParagraphStyleRange AppliedParagraphStyle=\"P\">") +
                    paragraphContent + QStringLiteral("</ParagraphStyleRange></Story>"));
        story = IDML_Story::New(doc->DocumentElement());
        ranges = story->GetCharacterStyleRuns();
    }
    // The index has to name an existing range, since QList::at does not accept one outside the
    // list. The default suits the rows that describe a single character range.
    QList<CT> Kinds(int range = 0) const
    {
        QList<CT> kinds;
        const auto& run = ranges.at(range);
        for (int32_t i = 0; i <= run->GetContentsBound(); ++i)
            kinds << run->GetContentType(i);
        return kinds;
    }
    QStringList Values(int range = 0) const
    {
        QStringList values;
        const auto& run = ranges.at(range);
        for (int32_t i = 0; i <= run->GetContentsBound(); ++i)
            values << run->GetContentValue(i).ToText();
        return values;
    }
};

} // namespace

// ---- Adding ----------------------------------------------------------------------

TEST(IDML_Contents, AddingJoinsTextAndRefusesSecondBreaksAndPageNumbers)
{
    // Text directly after text is merged into it, and empty text is dropped; both warn. After
    // break 102 the break 104 is refused, whereas plain paragraph breaks may repeat. A text
    // variable counts as a page number here and is refused after NextPageNumber, but automatic
    // page numbers may stand side by side.
    const struct
    {
        const char* name;
        std::vector<IDML_ContentPtr> items;
        QList<CT> kinds;
        // The complete list of warnings for the row, in order; an empty list demands that nothing
        // is warned about.
        QStringList warnings;
    } cases[] = {
        {"text joins text",
         {TextItem("ab"), TextItem("cd")},
         {CT::Text},
         {QStringLiteral("IDML_Contents.AddContent : Appended two contents of type TEXT")}},
        {"empty text",
         {TextItem("")},
         {},
         {QStringLiteral("IDML_Contents.AddContent : Ignored empty content of type TEXT")}},
        {"breaks are not joined",
         {TextItem("a"), Item(CT::ParagraphBreak, 101), Item(CT::ParagraphBreak, 101), TextItem("b")},
         {CT::Text, CT::ParagraphBreak, CT::ParagraphBreak, CT::Text},
         {}},
        {"second special break",
         {Item(CT::NextColumnBreak, 102), Item(CT::NextPageBreak, 104)},
         {CT::NextColumnBreak},
         {QStringLiteral("IDML_Contents.AddContent : Contents already has a page break item.")}},
        {"text variable after a page number",
         {Item(CT::NextPageNumber, QStringLiteral("18")),
          Item(CT::TextVariable, QStringLiteral("<TextVariableInstance/>"))},
         {CT::NextPageNumber},
         {QStringLiteral("IDML_Contents.AddContent : Contents already has a page number item.")}},
        {"automatic page numbers",
         {Item(CT::AutoPageNumber, QStringLiteral("18")), Item(CT::AutoPageNumber, QStringLiteral("18"))},
         {CT::AutoPageNumber, CT::AutoPageNumber},
         {}},
    };
    for (const auto& c : cases) {
        // A new capture and a new list for each row keep the messages and items of one row out of
        // the next.
        VizuModule_Log::TestCapture capture;
        const auto list = IDML_Contents::New(nullptr);
        for (const auto& item : c.items)
            list->AddContent(item);
        EXPECT_EQ(Kinds(*list), c.kinds) << c.name;
        EXPECT_EQ(capture.Messages(e_Level::Warning), c.warnings) << c.name;
    }
}

TEST(IDML_Contents, JoinedItemsLiveOnInTheirPredecessor)
{
    const auto list = IDML_Contents::New(nullptr);
    const auto first = TextItem("ab");
    const auto second = TextItem("cd");
    VizuModule_Log::TestCapture capture;
    list->AddContent(first);
    list->AddContent(second);
    EXPECT_EQ(Values(*list), QStringList{QStringLiteral("abcd")});
    EXPECT_EQ(first->GetCurrentParent(), list);
    // The text "cd" has moved into the first item, so the second is left out of the list and must
    // not claim it as parent.
    EXPECT_FALSE(second->HasParent());

    // A null item is reported and skipped. The comparison looks at errors only, because joining
    // the two texts has already left a warning in the capture.
    list->AddContent(nullptr);
    EXPECT_EQ(capture.Messages(e_Level::Error),
              QStringList{QStringLiteral("IDML_Contents.AddContent : Content Is nil.")});
}

TEST(IDML_Contents, MatchingHyperlinksAreJoined)
{
    VizuModule_Log::TestCapture capture;
    const auto list = IDML_Contents::New(nullptr);
    list->AddContent(HyperlinkItem("u1", {TextItem("a")}));
    list->AddContent(HyperlinkItem("u1", {TextItem("b")}));
    ASSERT_EQ(list->GetBound(), 0);
    EXPECT_EQ(list->ToString(), QStringLiteral("ab"));
    const auto joined = list->GetContentValue(0).ToObjectAs<IDML_Hyperlink>();
    EXPECT_EQ(joined->GetContentsBound(), 0); // the texts inside were joined too
    // The outer join is reported before the inner one: the hyperlinks are matched first, and then
    // the contents of the second are added to the first, where "a" and "b" meet as neighbouring
    // texts.
    EXPECT_EQ(
        capture.Messages(e_Level::Warning),
        (QStringList{QStringLiteral("IDML_Contents.AddContent : Appended two contents of type HYPERLINK"),
                     QStringLiteral("IDML_Contents.AddContent : Appended two contents of type TEXT")}));

    // Other attributes, or a page number inside either, keep them apart.
    const auto apart = IDML_Contents::New(nullptr);
    apart->AddContent(HyperlinkItem("u1", {TextItem("a")}));
    apart->AddContent(HyperlinkItem("u2", {TextItem("b")}));
    apart->AddContent(HyperlinkItem("u2", {Item(CT::NextPageNumber, QStringLiteral("18"))}));
    // Bound 2 means that the three links stayed three items. The first pair differs in Self; the
    // second pair has equal attributes, but one of its links holds NextPageNumber.
    EXPECT_EQ(apart->GetBound(), 2);
}

TEST(IDML_Contents, SharedHyperlinkInfo)
{
    const auto list = IDML_Contents::New(nullptr);
    // An empty list has no info to share and answers null.
    EXPECT_FALSE(list->GetHyperlinkInfo());
    list->AddContent(HyperlinkItem("u1", {TextItem("a")}));
    const DictionaryPtr info = list->GetHyperlinkInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Value(QStringLiteral("Self")).ToText(), QStringLiteral("u1"));
    list->AddContent(TextItem("plain"));
    // One plain text beside the link is enough to turn the answer back to null.
    EXPECT_FALSE(list->GetHyperlinkInfo());
}

TEST(IDML_Contents, RemoveHyperlinkInfoUnwrapsTheItems)
{
    VizuModule_Log::TestCapture capture;
    const auto twoLinks = IDML_Contents::New(nullptr);
    const auto first = HyperlinkItem("u1", {TextItem("a")});
    const auto second = HyperlinkItem("u2", {TextItem("b")});
    twoLinks->AddContent(first);
    twoLinks->AddContent(second);
    twoLinks->RemoveHyperlinkInfo();
    // With the wrappers gone, the texts of two different links are neighbours and fall under the
    // joining rule, so "a" and "b" end up as a single item.
    EXPECT_EQ(Kinds(*twoLinks), QList<CT>{CT::Text});
    EXPECT_EQ(Values(*twoLinks), QStringList{QStringLiteral("ab")});
    // Unwrapping destroys the old hyperlink items. Code that still holds one finds a nil value in
    // it.
    EXPECT_TRUE(first->GetValue().IsNil());
    EXPECT_TRUE(second->GetValue().IsNil());

    const auto mixed = IDML_Contents::New(nullptr);
    const auto text = TextItem("a");
    mixed->AddContent(text);
    mixed->AddContent(HyperlinkItem("u1", {TextItem("b")}));
    mixed->RemoveHyperlinkInfo();
    ASSERT_EQ(mixed->GetBound(), 0);
    EXPECT_EQ(mixed->GetContentValue(0).ToText(), QStringLiteral("ab"));
    // The text that stood before the link is still the same item in the list; "b" was appended to
    // it instead of both being replaced by a new one.
    EXPECT_EQ(text->GetCurrentParent(), mixed);
}

TEST(IDML_Contents, RemoveHyperlinkInfoSkipsOnlyABrokenItem)
{
    const auto list = std::make_shared<TestContents>();
    list->Put(HyperlinkItem("u1", {TextItem("a")}));
    // A hyperlink kind with a string as its value. It sits between good items to show that the
    // loop goes on after it.
    list->Put(Item(CT::Hyperlink, Variant(QStringLiteral("no hyperlink"))));
    list->Put(Item(CT::ParagraphBreak, 101));
    list->Put(HyperlinkItem("u2", {TextItem("b")}));
    VizuModule_Log::TestCapture capture;
    list->RemoveHyperlinkInfo();
    // Four items become three: the broken one is dropped, both links are unwrapped, and the break
    // between them keeps "a" and "b" from being joined.
    EXPECT_EQ(Kinds(*list), (QList<CT>{CT::Text, CT::ParagraphBreak, CT::Text}));
    EXPECT_EQ(list->ToString(), QStringLiteral("a\rb"));
    EXPECT_TRUE(capture.Contains(
        e_Level::Warning,
        QStringLiteral("IDML_Contents.RemoveHyperlinkInfo : Skipped a hyperlink item without a hyperlink.")));
}

TEST(IDML_Contents, RemovingAndIndexChecks)
{
    const auto list = IDML_Contents::New(nullptr);
    VizuModule_Log::TestCapture capture;
    list->RemoveContent(0); // empty: ignored silently
    // Kind 0 is the answer for "no such item", with a nil value to match. On an empty list these
    // queries do not log.
    EXPECT_EQ(static_cast<int>(list->GetContentType(0)), 0);
    EXPECT_TRUE(list->GetContentValue(0).IsNil());
    EXPECT_TRUE(capture.Messages().isEmpty());

    list->AddContent(TextItem("a"));
    list->AddContent(Item(CT::ParagraphBreak, 101));
    list->AddContent(TextItem("b"));
    // Once the list has items, a bad index is reported. The number in the message is the last
    // valid index, so three items give [2].
    EXPECT_EQ(static_cast<int>(list->GetContentType(5)), 0);
    EXPECT_TRUE(list->GetContentValue(-1).IsNil());
    EXPECT_EQ(capture.Messages(e_Level::Warning),
              (QStringList{
                  QStringLiteral("IDML_Contents.GetContentType : Content Idx is more than the maximum [2]."),
                  QStringLiteral("IDML_Contents.GetContentValue : Content Idx isn't positive.")}));

    const auto removed = list->GetContentValue(0);
    const auto item = IDML_Content::New(CT::Text, Variant(QStringLiteral("x")));
    const auto single = IDML_Contents::New(nullptr);
    single->AddContent(item);
    single->RemoveContent(0);
    EXPECT_TRUE(single->IsEmpty());
    // Removing only detaches the item: it loses its parent but keeps its value, unlike the items
    // that Clear destroys.
    EXPECT_FALSE(item->HasParent());
    EXPECT_EQ(item->GetValue().ToText(), QStringLiteral("x"));
}

TEST(IDML_Contents, ClearDestroysItemsNoOtherListHolds)
{
    const auto a = IDML_Contents::New(nullptr);
    const auto b = IDML_Contents::New(nullptr);
    const auto shared = TextItem("shared");
    const auto own = Item(CT::ParagraphBreak, 101);
    a->AddContent(shared);
    a->AddContent(own);
    // The same item now sits in two lists and has two parents, which is what Clear has to look at.
    b->AddContent(shared);
    // Clear detaches its items first and destroys only those left without a parent. The break
    // belonged to this list alone and loses its value; the shared text keeps its value and has the
    // other list as its parent.
    a->Clear();
    EXPECT_TRUE(a->IsEmpty());
    EXPECT_TRUE(own->GetValue().IsNil());
    EXPECT_EQ(shared->GetValue().ToText(), QStringLiteral("shared"));
    EXPECT_EQ(shared->GetCurrentParent(), b);
}

TEST(IDML_Contents, ParentAndStory)
{
    const auto list = IDML_Contents::New(nullptr);
    VizuModule_Log::TestCapture capture;
    EXPECT_FALSE(list->GetStory());
    EXPECT_TRUE(list->GetStoryID().isEmpty());
    list->SetParent(nullptr);
    // Three calls give four errors. GetStoryID asks GetStory first, so the missing parent is
    // reported a second time before its own message, and SetParent refuses null with the last one.
    EXPECT_EQ(capture.Messages(e_Level::Error),
              (QStringList{QStringLiteral("IDML_Contents.GetStory : Content Parent Is nil."),
                           QStringLiteral("IDML_Contents.GetStory : Content Parent Is nil."),
                           QStringLiteral("IDML_Contents.GetStoryID : Story Is nil."),
                           QStringLiteral("IDML_Contents.SetParent : Content Parent Is nil.")}));

    const StoryWith s(QStringLiteral("<CharacterStyleRange AppliedCharacterStyle=\"C\"/>"));
    // The list finds its story through the character range set as its parent; it stores no story
    // reference that the test would have to supply.
    list->SetParent(s.ranges.at(0));
    EXPECT_EQ(list->GetStory(), s.story);
    EXPECT_EQ(list->GetStoryID(), QStringLiteral("u1a2"));
}

// ---- Reading -----------------------------------------------------------------------

TEST(IDML_Contents, ReadsTextSpecialCharactersAndPageNumbers)
{
    // Processing instructions split a Content element into items: "a", code 18 and "b" give three.
    // PageNumberType is matched without regard to case or outer spaces and decides what code 18
    // means; with an unknown type the marker is dropped. Texts left next to each other stay
    // separate, because reading does not join them. After code 4 the text up to the next
    // instruction becomes footnote text without its leading tab.
    const struct
    {
        const char* range;
        QList<CT> kinds;
        QStringList values;
        // Empty means that no warning at all may appear. Otherwise the named warning has to be
        // among those raised, and others beside it do not fail the row.
        QString warning;
    } cases[] = {
        {"<CharacterStyleRange><Content>a<?ACE 18?>b</Content></CharacterStyleRange>",
         {CT::Text, CT::AutoPageNumber, CT::Text},
         {"a", "18", "b"},
         ""},
        {"<CharacterStyleRange PageNumberType=\" nextpagenumber \"><Content><?ACE "
         "18?></Content></CharacterStyleRange>",
         {CT::NextPageNumber},
         {"18"},
         ""},
        {"<CharacterStyleRange PageNumberType=\"PreviousPageNumber\"><Content><?ACE "
         "18?></Content></CharacterStyleRange>",
         {CT::PrevPageNumber},
         {"18"},
         ""},
        {"<CharacterStyleRange PageNumberType=\"Sideways\"><Content>a<?ACE "
         "18?>b</Content></CharacterStyleRange>",
         {CT::Text, CT::Text},
         {"a", "b"},
         "IDML_Contents.LoadContent : Unknown page number type: Sideways"},
        {"<CharacterStyleRange><Content><?ACE 19?><?ACE 8?><?ACE 7?><?ACE "
         "3?></Content></CharacterStyleRange>",
         {CT::SectionMarker, CT::RightIndentTab, CT::IndentHereTab, CT::EndNestedStyle},
         {"19", "8", "7", "3"},
         ""},
        {"<CharacterStyleRange><Content><?ACE 4?>\tNote text<?ACE 7?>more</Content></CharacterStyleRange>",
         {CT::FootnoteText, CT::IndentHereTab, CT::Text},
         {"Note text", "7", "more"},
         ""},
        {"<CharacterStyleRange><Content><?ACE 4?>No tab</Content></CharacterStyleRange>",
         {CT::FootnoteText},
         {"No tab"},
         "IDML_Contents.LoadContent : Footnote text doesn't start with a tab!"},
        {"<CharacterStyleRange><Content>a<?php x?><?ACE 99?><![CDATA[c <d>]]><!--note--> b "
         "</Content></CharacterStyleRange>",
         {CT::Text, CT::CData, CT::Comment, CT::Text},
         {"a", "c <d>", "note", " b "},
         "IDML_Contents.LoadContent : Unknown XMLProcessingInstruction: php"},
        {"<CharacterStyleRange>\n\t<Content>one</Content>\n\t<Content>two</Content><Content/></"
         "CharacterStyleRange>",
         {CT::Text, CT::Text},
         {"one", "two"},
         ""},
    };
    for (const auto& c : cases) {
        // Reading happens in the constructor of StoryWith, so the capture has to be created first.
        VizuModule_Log::TestCapture capture;
        const StoryWith s(QString::fromUtf8(c.range));
        EXPECT_EQ(s.Kinds(), c.kinds) << c.range;
        EXPECT_EQ(s.Values(), c.values) << c.range;
        if (c.warning.isEmpty())
            EXPECT_TRUE(capture.Messages(e_Level::Warning).isEmpty()) << c.range;
        else
            EXPECT_TRUE(capture.Messages(e_Level::Warning).contains(c.warning)) << c.range;
    }
}

TEST(IDML_Contents, ReadsBreaksByTheRangesBreakType)
{
    const struct
    {
        // A null pointer leaves the attribute out altogether, which is the case of a plain
        // paragraph break. Values with outer spaces or other letter case, such as " nextframe",
        // must still be recognised.
        const char* breakType;
        QList<CT> kinds;
        int32_t value;
    } cases[] = {
        {nullptr, {CT::ParagraphBreak}, 101},
        {"NextColumn", {CT::NextColumnBreak, CT::NextColumnBreak}, 102},
        {" nextframe", {CT::NextFrameBreak}, 103},
        {"NextPage", {CT::NextPageBreak}, 104},
        {"NextOddPage", {CT::NextOddPageBreak}, 105},
        {"NextEvenPage", {CT::NextEvenPageBreak}, 106},
        {"Sideways", {}, 0},
    };
    for (const auto& c : cases) {
        VizuModule_Log::TestCapture capture;
        const QString attribute =
            c.breakType ? QStringLiteral(" ParagraphBreakType=\"%1\"").arg(QLatin1String(c.breakType))
                        : QString();
        // The number of expected kinds also picks the input: two kinds mean two Br elements. The
        // row with the unknown type expects no kinds but still reads one Br, which is then dropped
        // with a warning.
        const QString brs = c.kinds.size() == 2 ? QStringLiteral("<Br/><Br/>") : QStringLiteral("<Br/>");
        const StoryWith s(
            QStringLiteral("<CharacterStyleRange%1>%2</CharacterStyleRange>").arg(attribute, brs));
        EXPECT_EQ(s.Kinds(), c.kinds) << c.breakType;
        if (!c.kinds.isEmpty()) {
            // The type is checked apart from the number, because a text "101" would convert to the
            // same integer.
            EXPECT_EQ(s.ranges.at(0)->GetContentValue(0).GetType(), Variant::Type::Int32);
            EXPECT_EQ(s.ranges.at(0)->GetContentValue(0).ToInt32(), c.value) << c.breakType;
        } else {
            EXPECT_EQ(capture.Messages(e_Level::Warning),
                      QStringList{QStringLiteral("IDML_Contents.Load : Unknown break type: Sideways")});
        }
    }
}

TEST(IDML_Contents, ReadsPageItemsTextVariablesAndHyperlinks)
{
    const StoryWith s(QStringLiteral(
        "<CharacterStyleRange AppliedCharacterStyle=\"C\">"
        "<TextFrame Self=\"u5\" ParentStory=\"u9\"/>"
        "<TextVariableInstance Self=\"u6\" Name=\"Chapter\" ResultText=\"3\"/>"
        "<HyperlinkTextSource Self=\"u7\" Name=\"Site\"><Content>link</Content></HyperlinkTextSource>"
        "</CharacterStyleRange>"));
    EXPECT_EQ(s.Kinds(), (QList<CT>{CT::PageItem, CT::TextVariable, CT::Hyperlink}));
    const auto& run = s.ranges.at(0);
    // The page item carries the story it is anchored in, in the item and in the document.
    EXPECT_EQ(
        run->GetContentValue(0).ToText(),
        QStringLiteral("<TextFrame Self=\"u5\" ParentStory=\"u9\" ParentPageItemParentStory=\"u1a2\"/>"));
    // Reading writes the attribute into the loaded document as well, and not just into the copy
    // kept as the value of the item.
    EXPECT_EQ(FindElement(s.doc->DocumentElement(), QStringLiteral("TextFrame"))
                  .GetAttribute(QStringLiteral("ParentPageItemParentStory")),
              QStringLiteral("u1a2"));
    // These collectors return the stored strings unchanged, each for its own group of kinds, so
    // the text variable is missing from the first list and the frame from the second.
    EXPECT_EQ(run->GetNestedPageItemXMLStrings(), QStringList{run->GetContentValue(0).ToText()});
    EXPECT_EQ(run->GetNestedTextVariableXMLStrings(), QStringList{run->GetContentValue(1).ToText()});
    const auto hyperlink = run->GetContentValue(2).ToObjectAs<IDML_Hyperlink>();
    ASSERT_TRUE(hyperlink);
    EXPECT_EQ(hyperlink->cp_ID(), QStringLiteral("u7"));
    // A hyperlink read from XML has the character range as its parent, which gives it a way up to
    // the story.
    EXPECT_EQ(hyperlink->GetParent(), run);
    // One symbol for the page item, one for the text variable, then the text inside the link:
    // three items read as six characters.
    EXPECT_EQ(run->ToString(), QString(QChar(0x22A0)) + QChar(0x22A1) + QStringLiteral("link"));
}

TEST(IDML_Contents, LoadReplacesTheItemsAndChecksTheElement)
{
    const StoryWith s(QStringLiteral("<CharacterStyleRange><Content>first</Content></CharacterStyleRange>"));
    const XmlDocumentPtr other =
        LoadXml(QStringLiteral("<CharacterStyleRange><Content>second</Content><Br/></CharacterStyleRange>"));
    const auto list = IDML_Contents::New(s.ranges.at(0));
    // Two steps down from the story: first the paragraph range, then its character range. This
    // works because the test XML has no white space between the elements.
    list->Load(s.doc->DocumentElement().FirstChild().FirstChild());
    list->Load(other->DocumentElement());
    // Loading a second element replaces what was there; "first" is gone, and nothing is appended
    // to it.
    EXPECT_EQ(Values(*list), (QStringList{QStringLiteral("second"), QStringLiteral("101")}));

    VizuModule_Log::TestCapture capture;
    list->Load(XmlNode());
    // A null element is refused before the old items are touched, so both are still there.
    EXPECT_EQ(list->GetBound(), 1);
    EXPECT_EQ(capture.Messages(e_Level::Error),
              QStringList{QStringLiteral("IDML_Contents.Load : XML Contents Object Is nil.")});
}

// ---- Writing -----------------------------------------------------------------------

TEST(IDML_Contents, WritesItemsIntoTheRangeElement)
{
    // Text, special characters, comments and CDATA go into one shared Content element. A break,
    // text variable or page item needs an element of its own and closes it, so the text after it
    // starts a new one. A footnote text gets back the code 4 and the tab that reading takes off,
    // and a page item loses the ParentPageItemParentStory attribute that reading adds.
    const struct
    {
        const char* name;
        std::vector<IDML_ContentPtr> items;
        // A special break or a page number of a given type also sets an attribute on the range.
        // Plain paragraph breaks and automatic page numbers leave the range without one.
        const char* expected;
    } cases[] = {
        {"text and a special character share one Content",
         {TextItem("a"), Item(CT::IndentHereTab, QStringLiteral("7")), TextItem("b")},
         "<CharacterStyleRange>\n<Content>a<?ACE 7?>b</Content></CharacterStyleRange>"},
        {"a break between texts",
         {TextItem("a"), Item(CT::ParagraphBreak, 101), TextItem("b")},
         "<CharacterStyleRange>\n<Content>a</Content>\n<Br />\n<Content>b</Content></CharacterStyleRange>"},
        {"paragraph breaks set no attribute",
         {Item(CT::ParagraphBreak, 101), Item(CT::ParagraphBreak, 101)},
         "<CharacterStyleRange>\n<Br />\n<Br /></CharacterStyleRange>"},
        {"a special break sets the break type",
         {Item(CT::NextFrameBreak, 103)},
         "<CharacterStyleRange ParagraphBreakType=\"NextFrame\">\n<Br /></CharacterStyleRange>"},
        {"automatic page numbers",
         {Item(CT::AutoPageNumber, QStringLiteral("18")), Item(CT::AutoPageNumber, QStringLiteral("18"))},
         "<CharacterStyleRange>\n<Content><?ACE 18?><?ACE 18?></Content></CharacterStyleRange>"},
        {"footnote text",
         {Item(CT::FootnoteText, QStringLiteral("note"))},
         "<CharacterStyleRange>\n<Content><?ACE 4?>\tnote</Content></CharacterStyleRange>"},
        {"a text variable sets the page number type",
         {Item(CT::TextVariable, QStringLiteral("<TextVariableInstance Self=\"u6\"/>"))},
         "<CharacterStyleRange PageNumberType=\"TextVariable\">\n<TextVariableInstance Self=\"u6\" "
         "/></CharacterStyleRange>"},
        {"a page item loses its working attribute",
         {Item(CT::PageItem, QStringLiteral("<Oval Self=\"u5\" ParentPageItemParentStory=\"u1\"/>")),
          TextItem("x")},
         "<CharacterStyleRange>\n<Oval Self=\"u5\" />\n<Content>x</Content></CharacterStyleRange>"},
        {"comments and CDATA stay inside Content",
         {TextItem("a"), Item(CT::Comment, QStringLiteral("c")), Item(CT::CData, QStringLiteral("<d>")),
          TextItem("b")},
         "<CharacterStyleRange>\n<Content>a<!--c--><![CDATA[<d>]]>b</Content></CharacterStyleRange>"},
        {"markup characters are escaped by the writer only",
         {TextItem("<&> \\u0041")},
         "<CharacterStyleRange>\n<Content>&lt;&amp;&gt; \\u0041</Content></CharacterStyleRange>"},
        {"generated page items leave no trace",
         {Item(CT::PageItemGenerated, QStringLiteral("<Table Self=\"t\"/>")), TextItem("x")},
         "<CharacterStyleRange>\n<Content>x</Content></CharacterStyleRange>"},
    };
    for (const auto& c : cases) {
        VizuModule_Log::TestCapture capture;
        const auto list = std::make_shared<TestContents>();
        for (const auto& item : c.items)
            list->Put(item);
        EXPECT_EQ(Written(*list), QString::fromUtf8(c.expected)) << c.name;
        // These rows are regular input, so writing them must not log anything at any level.
        EXPECT_TRUE(capture.Messages().isEmpty()) << c.name;
    }
}

TEST(IDML_Contents, WritingRefusesWhatTheElementCannotState)
{
    // The range has one attribute for the break type and one for the page number type, so the
    // first kind wins: breaks 102 and 103 give NextColumn and a single Br. A refused item is left
    // out and the rest is still written; around the rejected page item, "a" and "b" even stay in
    // the same Content element.
    const struct
    {
        const char* name;
        std::vector<IDML_ContentPtr> items;
        const char* expected;
        const char* error;
    } cases[] = {
        {"two kinds of special break",
         {Item(CT::NextColumnBreak, 102), Item(CT::NextFrameBreak, 103)},
         "<CharacterStyleRange ParagraphBreakType=\"NextColumn\">\n<Br /></CharacterStyleRange>",
         "IDML_Contents.Save : Contents should not have more than one paragraph break item."},
        {"two kinds of page number",
         {Item(CT::NextPageNumber, QStringLiteral("18")), Item(CT::PrevPageNumber, QStringLiteral("18"))},
         "<CharacterStyleRange PageNumberType=\"NextPageNumber\">\n<Content><?ACE "
         "18?></Content></CharacterStyleRange>",
         "IDML_Contents.Save : Contents should not have more than one page number item."},
        {"a page item too short to be XML",
         {TextItem("a"), Item(CT::PageItem, QStringLiteral("<x/>")), TextItem("b")},
         "<CharacterStyleRange>\n<Content>ab</Content></CharacterStyleRange>",
         "IDML_Contents.Save : String value isn't a pageitem XML object."},
        {"a hyperlink item without a hyperlink",
         {Item(CT::Hyperlink, QStringLiteral("none"))},
         "<CharacterStyleRange />",
         "IDML_Contents.Save : Contents value isn't an IDML_Hyperlink."},
        {"a table item without a table",
         {Item(CT::Table, QStringLiteral("none"))},
         "<CharacterStyleRange />",
         "IDML_Contents.Save : Contents value isn't an IDML_Table."},
        {"a footnote item without a footnote",
         {Item(CT::Footnote)},
         "<CharacterStyleRange />",
         "IDML_Contents.Save : Contents value isn't an IDML_Footnote."},
    };
    for (const auto& c : cases) {
        VizuModule_Log::TestCapture capture;
        const auto list = std::make_shared<TestContents>();
        for (const auto& item : c.items)
            list->Put(item);
        EXPECT_EQ(Written(*list), QString::fromUtf8(c.expected)) << c.name;
        // One error per row, compared as a whole list, so that a refused item is reported once and
        // brings no further messages.
        EXPECT_EQ(capture.Messages(e_Level::Error), QStringList{QString::fromUtf8(c.error)}) << c.name;
    }
    // Repeats of one kind are stated by the same element and are all written.
    const auto same = std::make_shared<TestContents>();
    // Put is used so that both breaks reach Save as separate items, whatever the adding rules make
    // of a second special break.
    same->Put(Item(CT::NextColumnBreak, 102));
    same->Put(Item(CT::NextColumnBreak, 102));
    EXPECT_EQ(
        Written(*same),
        QStringLiteral(
            "<CharacterStyleRange ParagraphBreakType=\"NextColumn\">\n<Br />\n<Br /></CharacterStyleRange>"));

    VizuModule_Log::TestCapture capture;
    const auto unknown = std::make_shared<TestContents>();
    unknown->Put(Item(static_cast<CT>(1050)));
    EXPECT_EQ(Written(*unknown), QStringLiteral("<CharacterStyleRange />"));
    // An unknown kind is only a warning here, unlike a known kind with an unusable value, and the
    // element stays empty.
    EXPECT_EQ(capture.Messages(e_Level::Warning),
              QStringList{QStringLiteral("IDML_Contents.Save : Unknown content type: 1050")});
}

TEST(IDML_Contents, RangesThatMixBreakOrPageNumberKindsAreSplit)
{
    // Items that need different attribute values cannot share an element. Text, paragraph break,
    // text, column break, text has two kinds of break and needs two elements; three kinds of break
    // need three. An automatic and a next page number are also told apart by the attribute alone.
    // Only the number of elements is fixed here, not the place of the cut.
    const struct
    {
        const char* name;
        std::vector<IDML_ContentPtr> items;
        int elements;
    } cases[] = {
        {"paragraph break and column break",
         {TextItem("a"), Item(CT::ParagraphBreak, 101), TextItem("b"), Item(CT::NextColumnBreak, 102),
          TextItem("c")},
         2},
        {"automatic and next page number",
         {Item(CT::AutoPageNumber, QStringLiteral("18")), TextItem("of"),
          Item(CT::NextPageNumber, QStringLiteral("18"))},
         2},
        {"three kinds of break",
         {Item(CT::NextFrameBreak, 103), Item(CT::ParagraphBreak, 101), Item(CT::NextPageBreak, 104)},
         3},
        {"nothing to split", {TextItem("a"), Item(CT::ParagraphBreak, 101), TextItem("b")}, 1},
    };
    for (const auto& c : cases) {
        const auto run = IDML_CharacterStyleRun::New(QStringLiteral("C"), nullptr, nullptr);
        const auto list = std::make_shared<TestContents>();
        // The adding rules would refuse a second special break, and the row with three kinds of
        // break would then never reach the splitting.
        for (const auto& item : c.items)
            list->Put(item);
        run->SetContents(list);

        // A story with an empty paragraph range, to take the elements that the run returns; the
        // loop below attaches them one by one in order.
        const XmlDocumentPtr doc =
            LoadXml(QStringLiteral("<Story Self=\"u1\"><ParagraphStyleRange/></Story>"));
        XmlNode paragraph = doc->DocumentElement().FirstChild();
        VizuXMLExportOptions options(QStringLiteral("\t"));
        const QList<XmlNode> elements = run->GetXMLObjects(*doc, options);
        EXPECT_EQ(elements.size(), c.elements) << c.name;
        for (const XmlNode& element : elements)
            paragraph.AppendChild(element);

        // Read back, the items are what they were.
        VizuModule_Log::TestCapture capture;
        const auto story = IDML_Story::New(doc->DocumentElement());
        QList<CT> kinds;
        for (const auto& range : story->GetCharacterStyleRuns())
            for (int32_t i = 0; i <= range->GetContentsBound(); ++i)
                kinds << range->GetContentType(i);
        // The kinds of all ranges in sequence must equal those of the unsplit list, so a split may
        // neither lose, repeat nor reorder an item.
        EXPECT_EQ(kinds, Kinds(*list)) << c.name;
        EXPECT_EQ(story->ToString(), list->ToString()) << c.name;
    }
}

// XML cannot hold some characters: the writer leaves them out, says so and
// keeps everything after them, so what it writes is always XML.
TEST(IDML_Contents, CharactersXmlCannotHoldAreLeftOut)
{
    // The expected text is what a fresh load of the written bytes gives. For "ab", U+0000, "cd"
    // that is "abcd": the character goes, the rest stays. Tab, line feed and carriage return
    // survive, and so does a proper surrogate pair, while the lone 0xD800 is left out.
    const struct
    {
        const char* name;
        QString text;
        QString written;
        // The codes left out of this text, in order of appearance and joined into a single
        // message. Empty means that nothing was removed and nothing may be logged.
        QString warning;
    } cases[] = {
        {"NUL", QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"), QStringLiteral("abcd"),
         QStringLiteral("U+0000")},
        {"U+FFFE and U+FFFF", QStringLiteral("a\uFFFEb\uFFFFc"), QStringLiteral("abc"),
         QStringLiteral("U+FFFE, U+FFFF")},
        {"a control character and a lone surrogate",
         QStringLiteral("a") + QChar(1) + QStringLiteral("b") + QChar(0xD800) + QStringLiteral("c"),
         QStringLiteral("abc"), QStringLiteral("U+0001, U+D800")},
        {"tabs and line ends stay", QStringLiteral("a\tb\nc\rd \U0001D63A"),
         QStringLiteral("a\tb\nc\rd \U0001D63A"), QString()},
    };
    for (const auto& c : cases) {
        const StoryWith s(
            QStringLiteral("<CharacterStyleRange AppliedCharacterStyle=\"C\"><Content>x</Content>"
                           "</CharacterStyleRange>"));
        // Placed after loading, so that only messages from setting and writing the contents are
        // compared.
        VizuModule_Log::TestCapture capture;
        const auto list = IDML_Contents::New(nullptr);
        list->AddContent(IDML_Content::New(CT::Text, Variant(c.text)));
        // Replaces the "x" that was read with the list under test; the story written next must
        // show the new text only.
        s.ranges.at(0)->SetContents(list);
        VizuXMLExportOptions options(QStringLiteral("\t"));
        // Called for its effect on the document, which is serialised in the next step; the
        // returned value is not needed.
        s.story->GetXMLObject(*s.doc, options);
        const QByteArray bytes = s.doc->ToBytes();
        for (const QByteArray& unwanted :
             {QByteArray(1, '\0'), QByteArray("\xEF\xBF\xBE"), QByteArray("\xEF\xBF\xBF")})
            EXPECT_FALSE(bytes.contains(unwanted)) << c.name;
        // Loading the bytes again proves that they are still XML, besides giving the text to
        // compare.
        EXPECT_EQ(IDML_Story::New(LoadXml(bytes)->DocumentElement())->ToString(), c.written) << c.name;
        if (c.warning.isEmpty())
            EXPECT_TRUE(capture.Messages(e_Level::Warning).isEmpty()) << c.name;
        else
            EXPECT_EQ(
                capture.Messages(e_Level::Warning),
                QStringList{QStringLiteral("IDML_Contents.Save : Left out characters XML cannot hold: ") +
                            c.warning})
                << c.name;
    }

    // Attribute values of a hyperlink made anew are written the same way.
    VizuModule_Log::TestCapture capture;
    // This hyperlink is built from a dictionary instead of being read, so its attributes are
    // written from these values, and the Name "a", U+FFFF, "b" must come out as "ab".
    auto info = std::make_shared<Dictionary>();
    info->SetValue(QStringLiteral("Self"), Variant(QStringLiteral("h1")));
    info->SetValue(QStringLiteral("Name"), Variant(QStringLiteral("a\uFFFFb")));
    const auto wrapped = IDML_Contents::New(nullptr);
    wrapped->AddContent(TextItem("link"));
    const auto list = std::make_shared<TestContents>();
    list->Put(Item(CT::Hyperlink, Variant(IDML_Hyperlink::New(info, wrapped))));
    EXPECT_TRUE(Written(*list).contains(QStringLiteral("Name=\"ab\"")));
    // The message names the hyperlink writer and not Save, since attribute values are filtered
    // there.
    EXPECT_EQ(capture.Messages(e_Level::Warning),
              QStringList{QStringLiteral(
                  "IDML_Hyperlink.GetXMLObject : Left out characters XML cannot hold: U+FFFF")});

    // A reference to NUL in a story read loses nothing after it.
    const StoryWith read(
        QStringLiteral("<CharacterStyleRange><Content>ab&#0;cd</Content></CharacterStyleRange>"));
    // The reference is dropped while reading, and the text on both sides stays together in one
    // item.
    EXPECT_EQ(read.Values(), QStringList{QStringLiteral("abcd")});
}
