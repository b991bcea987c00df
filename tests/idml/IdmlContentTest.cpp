/*
 * Pins down how a single content item behaves: the plain text its kind and value give, the groups
 * its kind belongs to, the lists it knows as parents, and what becomes of its value on appending,
 * destruction and hyperlink lookup. Items are made through one helper and checked against literal
 * results, in two tests by a table of rows run through a loop. Log messages count as results too,
 * so a capture has to exist before the calls whose messages a test compares or expects to be
 * absent.
 */
#include "idml/IDML_Content.h"
#include "idml/IDML_Contents.h"
#include "idml/IDML_Hyperlink.h"
#include "IdmlTestSupport.h"
#include "library/files/VizuModule_Log.h"

#include <gtest/gtest.h>

using CT = IDML_Global::e_IDML_ContentType;
using VizuModule_Log::e_Level;

namespace {

// Without a value the item gets a default-constructed Variant, which is enough where only the kind
// matters, as in the KindGroups table.
IDML_ContentPtr Item(CT type, const Variant& value = Variant())
{
    return IDML_Content::New(type, value);
}

// Spelling characters as numbers keeps invisible or look-alike ones, such as 0x00A0 beside a plain
// space, readable in the tables. One QChar is added per code, so a character above U+FFFF would
// need both of its surrogates.
QString Text(std::initializer_list<char16_t> codes)
{
    QString text;
    for (const char16_t code : codes)
        text += QChar(code);
    return text;
}

} // namespace

TEST(IDML_Content, PlainTextOfEveryKind)
{
    // The hyperlink row needs a real object. Its text comes from the wrapped list, so the expected
    // result is "link" and not the Self value.
    const auto hyperlinkContents = IDML_Contents::New(nullptr);
    hyperlinkContents->AddContent(Item(CT::Text, Variant(QStringLiteral("link"))));
    auto info = std::make_shared<Dictionary>();
    info->SetValue(QStringLiteral("Self"), Variant(QStringLiteral("u1")));
    const auto hyperlink = IDML_Hyperlink::New(info, hyperlinkContents);

    // Neighbouring special spaces become one plain space: 0x00A0 and 0x2009 between a and b give
    // "a b". A plain space does not join such a run, so ' ' followed by 0x00A0 gives two.
    const struct
    {
        CT type;
        Variant value;
        // Kinds without text of their own show one symbol whatever their value holds, while
        // generated page items, CDATA and comments give an empty string.
        QString text;
    } cases[] = {
        {CT::Text, Variant(Text({'a', 0x00A0, 0x2009, 'b'})), QStringLiteral("a b")},
        {CT::Text, Variant(Text({'a', ' ', 0x00A0, 'b'})), QStringLiteral("a  b")},
        {CT::Text, Variant(Text({'a', 0x2002, 'b', 0x200B, 0x200C, 'c'})), QStringLiteral("a b c")},
        {CT::Text, Variant(Text({'x', 0x2028, 'y'})), QStringLiteral("x\ny")},
        {CT::Text, Variant(Text({0x00AD})), Text({0x2010})},
        {CT::Text, Variant(QStringLiteral("tab\tkept")), QStringLiteral("tab\tkept")},
        {CT::Text, Variant(QString()), QString()},
        {CT::FootnoteText, Variant(Text({'n', 0x2003})), QStringLiteral("n ")},
        {CT::ParagraphBreak, Variant(101), QStringLiteral("\r")},
        {CT::NextColumnBreak, Variant(102), Text({0x02C6})},
        {CT::NextEvenPageBreak, Variant(106), Text({0x02C6})},
        {CT::PageItem, Variant(QStringLiteral("<Oval/>")), Text({0x22A0})},
        {CT::Footnote, Variant(), Text({0x22A0})},
        {CT::Table, Variant(), Text({0x229E})},
        {CT::PageItemGenerated, Variant(QStringLiteral("<Table/>")), QString()},
        {CT::AutoPageNumber, Variant(QStringLiteral("18")), Text({0x22A1})},
        {CT::EndNestedStyle, Variant(QStringLiteral("3")), Text({0x22A1})},
        {CT::TextVariable, Variant(QStringLiteral("<TextVariableInstance/>")), Text({0x22A1})},
        {CT::Hyperlink, Variant(hyperlink), QStringLiteral("link")},
        {CT::CData, Variant(QStringLiteral("raw")), QString()},
        {CT::Comment, Variant(QStringLiteral("note")), QString()},
    };
    VizuModule_Log::TestCapture capture;
    for (const auto& c : cases)
        EXPECT_EQ(Item(c.type, c.value)->ToString(), c.text) << static_cast<int>(c.type);
    // Rendering a known kind as nothing is no reason to log; only unknown kinds are reported, as
    // the next test shows.
    EXPECT_TRUE(capture.Messages().isEmpty());
}

TEST(IDML_Content, KindsOutsideTheEnumerationRenderAsNothing)
{
    VizuModule_Log::TestCapture capture;
    const auto none = Item(static_cast<CT>(0), Variant(QStringLiteral("x")));
    const auto between = Item(static_cast<CT>(1050));
    // IsValid is no check for a known kind: 0 fails it, but 1050 passes and is only noticed by
    // ToString.
    EXPECT_FALSE(none->IsValid());
    EXPECT_TRUE(between->IsValid());
    EXPECT_TRUE(none->ToString().isEmpty());
    EXPECT_TRUE(between->ToString().isEmpty());
    EXPECT_EQ(capture.Messages(e_Level::Warning),
              (QStringList{QStringLiteral("IDML_Content.ToString : Unknown content type: 0"),
                           QStringLiteral("IDML_Content.ToString : Unknown content type: 1050")}));
}

TEST(IDML_Content, KindGroups)
{
    const struct
    {
        CT type;
        // The specialBreak column is compared with IsParagraphBreak, which is false for the plain
        // ParagraphBreak and true for the column and page breaks.
        bool hyperlink, pageNumber, pageNumberOrAuto, specialBreak, textVariable;
    } cases[] = {
        {CT::Hyperlink, true, false, false, false, false},
        {CT::AutoPageNumber, false, false, true, false, false},
        {CT::NextPageNumber, false, true, true, false, false},
        {CT::PrevPageNumber, false, true, true, false, false},
        {CT::TextVariableNumber, false, true, true, false, false},
        {CT::TextVariable, false, true, true, false, true},
        {CT::ParagraphBreak, false, false, false, false, false},
        {CT::NextColumnBreak, false, false, false, true, false},
        {CT::NextEvenPageBreak, false, false, false, true, false},
        {CT::Text, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        const auto item = Item(c.type);
        EXPECT_EQ(item->IsHyperlink(), c.hyperlink) << static_cast<int>(c.type);
        EXPECT_EQ(item->IsPageNumber(false), c.pageNumber) << static_cast<int>(c.type);
        // Passing true lets AutoPageNumber count as well; the other rows answer the same for both
        // arguments.
        EXPECT_EQ(item->IsPageNumber(true), c.pageNumberOrAuto) << static_cast<int>(c.type);
        EXPECT_EQ(item->IsParagraphBreak(), c.specialBreak) << static_cast<int>(c.type);
        EXPECT_EQ(item->IsTextVariable(), c.textVariable) << static_cast<int>(c.type);
    }
}

TEST(IDML_Content, RecordsTheListsThatHoldIt)
{
    const auto a = IDML_Contents::New(nullptr);
    const auto b = IDML_Contents::New(nullptr);
    const auto item = Item(CT::Text, Variant(QStringLiteral("x")));
    VizuModule_Log::TestCapture capture;
    item->AddParent(a);
    // Adding the same list again must not count as a second parent: no warning comes from the next
    // query, and one RemoveParent for it is enough further down.
    item->AddParent(a);
    EXPECT_EQ(item->GetCurrentParent(), a);
    item->AddParent(b);
    // With two parents the one added last is returned, together with a warning.
    EXPECT_EQ(item->GetCurrentParent(), b);
    EXPECT_EQ(
        capture.Messages(e_Level::Warning),
        QStringList{QStringLiteral("IDML_Content.GetCurrentParent : Style run has more than one parent.")});
    item->RemoveParent(b.get());
    item->RemoveParent(a.get());
    EXPECT_FALSE(item->HasParent());
    item->RemoveParent(a.get());
    // The capture still holds the earlier warning about two parents, so only the last message is
    // compared.
    EXPECT_EQ(capture.Messages(e_Level::Warning).last(),
              QStringLiteral("IDML_Content.RemoveParent : Could't remove parent."));

    // A list that is gone no longer counts.
    {
        // The item must not keep its parents alive: this list is released at the closing brace,
        // and the item then has no parent although RemoveParent was never called for it.
        const auto gone = IDML_Contents::New(nullptr);
        item->AddParent(gone);
    }
    EXPECT_FALSE(item->HasParent());
    EXPECT_FALSE(item->GetCurrentParent());
}

TEST(IDML_Content, AppendTextAndDestructor)
{
    VizuModule_Log::TestCapture capture;
    const auto text = Item(CT::Text, Variant(QStringLiteral("ab")));
    text->AppendText(QStringLiteral("c"));
    EXPECT_EQ(text->GetValue().ToText(), QStringLiteral("abc"));
    const auto breakItem = Item(CT::ParagraphBreak, Variant(101));
    // Appending to another kind is reported as an error but still carried out: the number 101
    // turns into the text "101c", and the kind stays a break.
    breakItem->AppendText(QStringLiteral("c"));
    EXPECT_EQ(breakItem->GetValue().ToText(), QStringLiteral("101c"));
    EXPECT_EQ(breakItem->GetType(), CT::ParagraphBreak);
    EXPECT_EQ(capture.Messages(e_Level::Error),
              QStringList{QStringLiteral("IDML_Content.AppendText : Content type isn't TEXT")});

    const auto held = IDML_Contents::New(nullptr);
    text->AddParent(held);
    // The list is kept in a variable so that the item still has a live parent here. Destruction
    // only warns about that and drops the value anyway.
    text->Destructor();
    EXPECT_TRUE(text->GetValue().IsNil());
    EXPECT_TRUE(text->ToString().isEmpty());
    EXPECT_EQ(capture.Messages(e_Level::Warning),
              QStringList{QStringLiteral("IDML_Content.Destructor : Still has a parent.")});
}

TEST(IDML_Content, HyperlinkLookupsCheckTheValue)
{
    auto info = std::make_shared<Dictionary>();
    info->SetValue(QStringLiteral("Self"), Variant(QStringLiteral("u9")));
    info->SetValue(QStringLiteral("Name"), Variant(QStringLiteral("Site")));
    const auto link = Item(CT::Hyperlink, Variant(IDML_Hyperlink::New(info, IDML_Contents::New(nullptr))));
    EXPECT_EQ(link->GetHyperlinkID(), QStringLiteral("u9"));
    ASSERT_TRUE(link->GetHyperlinkInfo());
    EXPECT_EQ(link->GetHyperlinkInfo()->Value(QStringLiteral("Name")).ToText(), QStringLiteral("Site"));

    VizuModule_Log::TestCapture capture;
    const auto text = Item(CT::Text, Variant(QStringLiteral("x")));
    // For an item of another kind the lookups return null or empty without logging, so callers may
    // ask before checking the kind.
    EXPECT_FALSE(text->GetHyperlink());
    EXPECT_TRUE(text->GetHyperlinkID().isEmpty());
    EXPECT_FALSE(text->GetHyperlinkInfo());
    EXPECT_TRUE(capture.Messages().isEmpty());

    // A hyperlink item holding something else is reported, never used.
    const auto broken = Item(CT::Hyperlink, Variant(QStringLiteral("not a hyperlink")));
    EXPECT_FALSE(broken->GetHyperlink());
    EXPECT_TRUE(broken->GetHyperlinkID().isEmpty());
    EXPECT_FALSE(broken->GetHyperlinkInfo());
    EXPECT_TRUE(broken->ToString().isEmpty());
    // One error for each of the four calls above. The first three go through the same check in
    // GetHyperlink, while ToString has a message of its own.
    EXPECT_EQ(capture.Messages(e_Level::Error).size(), 4);
    EXPECT_EQ(capture.Messages(e_Level::Error).first(),
              QStringLiteral("IDML_Content.GetHyperlink : p_Value isn't an IDML_Hyperlink."));
    EXPECT_EQ(capture.Messages(e_Level::Error).last(),
              QStringLiteral("IDML_Content.ToString : Contents value isn't an IDML_Hyperlink."));
}

TEST(IDML_Content, ElementNames)
{
    EXPECT_EQ(IDML_Content::XMLTags().size(), 12);
    EXPECT_EQ(IDML_Content::XMLTags().first(), QStringLiteral("Content"));
    // The list class has to offer the same element names in the same order, because its reader and
    // the item must agree on them.
    EXPECT_EQ(IDML_Content::XMLTags(), IDML_Contents::New(nullptr)->GetXMLChildTags());
}
