/*
 * Checks how a story item is built from its different sources: a line ending number, a content
 * type with a value, a special character marker, a style run and a tab. The fixture registers two
 * combined styles before each test, and the tests then look at the item's type, value and style
 * and at the messages logged on the way. Refused input still yields an item, which reports itself
 * as not valid. Some checks depend on when the log capture starts and on which calls log into it.
 */
#include "idml/IDML_Hyperlink.h"
#include "model/StoryTestSupport.h"

using namespace storytest;
using VizuModule_Log::e_Level;
using CT = IDML_Global::e_IDML_ContentType;

namespace {

const QString kBody = QStringLiteral("ParagraphStyle/Text%3aBody%3aBody");
const QString kNoCharacterStyle = QStringLiteral("CharacterStyle/$ID/[No character style]");
const QString kEmphasis = QStringLiteral("CharacterStyle/Emphasis");

// Builds a new dictionary on each call. With an empty argument the Self key is left out
// altogether, not set to an empty value, which gives a link that cannot wrap content.
DictionaryPtr Link(const QString& self)
{
    auto info = std::make_shared<Dictionary>();
    if (!self.isEmpty()) info->SetValue(Variant(QStringLiteral("Self")), Variant(self));
    info->SetValue(Variant(QStringLiteral("Name")), Variant(QStringLiteral("A link")));
    return info;
}

// Two combined styles: 1 body text, 2 body emphasis.
class StoryItemTest : public StoryFixture
{
protected:
    // The ids 1 and 2 come from the order of the two GetStyle calls, which are made for that
    // effect and drop their results. Swapping them, or adding a style in front, would change what
    // the numbers mean in the tests below.
    void SetUp() override
    {
        LoadStyles();
        combStyles()->GetStyle(kBody, {}, kNoCharacterStyle, {});
        combStyles()->GetStyle(kBody, {}, kEmphasis, {});
    }
};

} // namespace

// The value of 100 is the character U+2028 as text, whereas 101 to 106 keep their number as the
// value. 107, just past them, is refused.
TEST_F(StoryItemTest, LineEndingsBecomeTheirContent)
{
    const struct
    {
        int32_t lineEnding;
        CT type;
        Variant value;
        // True for 102 to 106. 101 has the type ParagraphBreak, yet IsParagraphBreak answers false
        // for it.
        bool paragraphBreak;
    } cases[] = {
        {100, CT::Text, Variant(QString(QChar(0x2028))), false},
        {101, CT::ParagraphBreak, Variant(101), false},
        {102, CT::NextColumnBreak, Variant(102), true},
        {103, CT::NextFrameBreak, Variant(103), true},
        {104, CT::NextPageBreak, Variant(104), true},
        {105, CT::NextOddPageBreak, Variant(105), true},
        {106, CT::NextEvenPageBreak, Variant(106), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lineEnding);
        // Style 2, because 1 is also the fallback and would not show that the argument was used.
        const QMStoryItemPtr item = QMStoryItem::NewLineEnding(c.lineEnding, nullptr, 2, combStyles());
        ASSERT_TRUE(item->IsValid());
        EXPECT_EQ(item->GetType(), c.type);
        EXPECT_TRUE(item->GetValue().Equals(c.value));
        EXPECT_EQ(item->IsParagraphBreak(), c.paragraphBreak);
        EXPECT_EQ(item->GetCombStyleID(), 2);
        EXPECT_EQ(item->GetCharacterStyleID(), kEmphasis);
        EXPECT_EQ(item->GetParagraphStyleID(), kBody);
    }
    // Starts after the loop, so it holds just the messages for 107. The second one expected comes
    // from the IsValid call itself, which therefore has to stand before the comparison.
    VizuModule_Log::TestCapture capture;
    const QMStoryItemPtr unknown = QMStoryItem::NewLineEnding(107, nullptr, 1, combStyles());
    EXPECT_FALSE(unknown->IsValid());
    EXPECT_EQ(capture.Messages(e_Level::Error),
              QStringList({QStringLiteral("QMStoryItem.Constructor : Unprocessed Line Ending: 107"),
                           QStringLiteral("QMStoryItem.IsValid : Content isn't set")}));
}

TEST_F(StoryItemTest, AStyleOfZeroOrLessIsCombinedStyleOneAndAnUnknownOneIsLogged)
{
    for (const int32_t style : {0, -5}) {
        const QMStoryItemPtr item =
            QMStoryItem::New(CT::Text, Variant(QStringLiteral("a")), nullptr, style, combStyles());
        EXPECT_EQ(item->GetCombStyleID(), 1);
        EXPECT_EQ(item->GetCharacterStyleID(), kNoCharacterStyle);
    }
    VizuModule_Log::TestCapture capture;
    // 9 is positive, so there is no fallback to 1, and no such combined style exists. The item is
    // still valid with its text, but its style id is 0 and its character style empty.
    const QMStoryItemPtr item =
        QMStoryItem::New(CT::Text, Variant(QStringLiteral("a")), nullptr, 9, combStyles());
    EXPECT_TRUE(item->IsValid());
    EXPECT_EQ(item->GetCombStyleID(), 0);
    EXPECT_EQ(item->GetCharacterStyleID(), QString());
    EXPECT_TRUE(capture.Contains(e_Level::Error,
                                 QStringLiteral("QMStoryItem.SetStyle : Combination Style #9 Is nil.")));
}

// The marker supplies type and style, while the value is handed in separately and has to fit the
// type. Page items and text variables are tried at the limit: four characters are refused and five
// accepted, which is why the accepted strings end in a blank. A next page number takes even empty
// text.
TEST_F(StoryItemTest, MarkersTakeTheValueTheStoryKeptForThem)
{
    // Made with style 2, though both of its rows are refused: the style id of 0 expected for them
    // shows that a refused item does not take over the marker's style.
    const auto footnote =
        FTSpecialChar::CreateFootnoteSpecialChar(nullptr, 2, &control, QStringLiteral("u9"));
    const auto pageItem =
        FTSpecialChar::CreatePageItemSpecialChar(nullptr, 1, &control, QStringLiteral("u7"));
    const auto variable = FTSpecialChar::CreateIDMLSpecialChar(nullptr, 1, &control, CT::TextVariable);
    const auto nextPage = FTSpecialChar::CreateIDMLSpecialChar(nullptr, 1, &control, CT::NextPageNumber);
    // Not a footnote, but not empty either, so it meets a different error from the row without a
    // value.
    const auto table = std::make_shared<Object>();
    const struct
    {
        const char* name;
        std::shared_ptr<FTSpecialChar> marker;
        Variant value;
        CT type; // 0: refused
        const char* error;
    } cases[] = {
        {"a page item of five characters", pageItem, Variant(QStringLiteral("<a/> ")), CT::PageItem, ""},
        {"a page item of four characters", pageItem, Variant(QStringLiteral("<a/>")), static_cast<CT>(0),
         "QMStoryItem.Constructor : String value isn't a pageitem XML object."},
        {"a text variable of five characters", variable, Variant(QStringLiteral("<v/> ")), CT::TextVariable,
         ""},
        {"a text variable of four characters", variable, Variant(QStringLiteral("<v/>")), static_cast<CT>(0),
         "QMStoryItem.Constructor : String value isn't a valid textvariable XML object."},
        {"a next page number with empty text", nextPage, Variant(QString()), CT::NextPageNumber, ""},
        {"a footnote given no footnote", footnote, Variant(table), static_cast<CT>(0),
         "QMStoryItem.Constructor : Contents value isn't an IDML_Footnote."},
        {"a footnote given nothing", footnote, Variant(), static_cast<CT>(0),
         "QMStoryItem.Constructor : No value for special char type: 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VizuModule_Log::TestCapture capture;
        const QMStoryItemPtr item = QMStoryItem::New(*c.marker, c.value, combStyles());
        if (c.type == static_cast<CT>(0)) {
            EXPECT_FALSE(item->IsValid());
            EXPECT_EQ(item->GetCombStyleID(), 0);
            // Compares the first error alone, the constructor's, since IsValid above can log one
            // of its own. value(0) gives an empty string for an empty list, so a missing message
            // fails the comparison instead of reading past the end.
            EXPECT_EQ(capture.Messages(e_Level::Error).value(0), QString::fromUtf8(c.error));
            continue;
        }
        ASSERT_TRUE(item->IsValid());
        EXPECT_EQ(item->GetType(), c.type);
        EXPECT_EQ(item->GetValue().ToText(), c.value.ToText());
        EXPECT_EQ(item->GetCombStyleID(), c.marker->GetStyleID());
    }
}

// TextVariable counts as a page number as well as a text variable, AutoPageNumber as neither.
TEST_F(StoryItemTest, PageNumberBreakAndVariableTestsLookAtThePlainContentOnly)
{
    const struct
    {
        CT type;
        bool pageNumber;
        bool paragraphBreak;
        bool textVariable;
    } cases[] = {
        {CT::AutoPageNumber, false, false, false}, {CT::NextPageNumber, true, false, false},
        {CT::PrevPageNumber, true, false, false},  {CT::TextVariableNumber, true, false, false},
        {CT::TextVariable, true, false, true},     {CT::ParagraphBreak, false, false, false},
        {CT::NextColumnBreak, false, true, false}, {CT::NextEvenPageBreak, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int32_t>(c.type));
        const QMStoryItemPtr plain =
            QMStoryItem::New(c.type, Variant(QStringLiteral("<v/> ")), nullptr, 1, combStyles());
        EXPECT_EQ(plain->IsPageNumber(), c.pageNumber);
        EXPECT_EQ(plain->IsParagraphBreak(), c.paragraphBreak);
        EXPECT_EQ(plain->IsTextVariable(), c.textVariable);
        // Inside a hyperlink the item is the hyperlink.
        const QMStoryItemPtr linked = QMStoryItem::New(c.type, Variant(QStringLiteral("<v/> ")),
                                                       Link(QStringLiteral("h1")), 1, combStyles());
        EXPECT_EQ(linked->GetType(), CT::Hyperlink);
        EXPECT_TRUE(linked->IsHyperlink());
        EXPECT_FALSE(linked->IsPageNumber());
        EXPECT_FALSE(linked->IsParagraphBreak());
        EXPECT_FALSE(linked->IsTextVariable());
        // The wrapped type is not lost, but has to be asked for separately.
        EXPECT_EQ(linked->GetInnerType(), c.type);
    }
}

TEST_F(StoryItemTest, AHyperlinkNeedsItsSelfToWrapTheContent)
{
    const QMStoryItemPtr linked = QMStoryItem::New(CT::Text, Variant(QStringLiteral("word")),
                                                   Link(QStringLiteral("h1")), 1, combStyles());
    EXPECT_EQ(linked->GetHyperlinkID(), QStringLiteral("h1"));
    const DictionaryPtr info = linked->GetHyperlinkInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Value(Variant(QStringLiteral("Name"))).ToText(), QStringLiteral("A link"));
    // Two calls return different objects, so hyperlinks have to be recognised by their id and not
    // by this pointer.
    EXPECT_NE(info, linked->GetHyperlinkInfo());
    EXPECT_EQ(linked->ToString(), QStringLiteral("word"));

    VizuModule_Log::TestCapture capture;
    // Without Self the link is dropped and the word kept as plain text, with one warning.
    const QMStoryItemPtr selfless =
        QMStoryItem::New(CT::Text, Variant(QStringLiteral("word")), Link(QString()), 1, combStyles());
    EXPECT_EQ(selfless->GetType(), CT::Text);
    EXPECT_EQ(selfless->GetValue().ToText(), QStringLiteral("word"));
    EXPECT_FALSE(selfless->GetHyperlinkInfo());
    EXPECT_EQ(capture.Messages(e_Level::Warning).size(), 1);
}

TEST_F(StoryItemTest, RunsAndTabsTakeTheirStyles)
{
    // The line feed is there to provoke the error. The error does not refuse the item, which stays
    // valid with its text unchanged.
    auto run = std::make_shared<FTStyleRun>(&control, QStringLiteral("\n"), true, -1);
    run->changeCharacterStyle(2);
    VizuModule_Log::TestCapture capture;
    const QMStoryItemPtr fromRun = QMStoryItem::New(*run, combStyles());
    EXPECT_TRUE(fromRun->IsValid());
    EXPECT_EQ(fromRun->GetValue().ToText(), QStringLiteral("\n"));
    EXPECT_EQ(fromRun->GetCombStyleID(), 2);
    EXPECT_EQ(capture.Messages(e_Level::Error),
              QStringList({QStringLiteral("QMStoryItem.Constructor : Text is EOL!")}));

    auto tab = std::make_shared<FTTab>(&control, true);
    // A tab whose style was not set gets combined style 1. The style is read when the item is
    // made, so a second item is built after SetStyleID.
    EXPECT_EQ(QMStoryItem::New(*tab, combStyles())->GetCombStyleID(), 1);
    QMModule_FTC::SetStyleID(*tab, 2);
    const QMStoryItemPtr fromTab = QMStoryItem::New(*tab, combStyles());
    EXPECT_EQ(fromTab->GetValue().ToText(), QStringLiteral("\t"));
    EXPECT_EQ(fromTab->GetCombStyleID(), 2);
}
