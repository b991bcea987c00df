/*
 * Checks how HyperlinkTextSource elements are read, compared, changed and written by two classes:
 * IDML_Hyperlink, which holds a content list, and IDML_HyperlinkStyleRun, which holds character
 * style runs. In both, the attributes travel as an ordered dictionary of texts, taken from an
 * element or handed in, returned by GetInfo and written back as XML attributes. Values must pass
 * through unchanged, empty ones and ones that look like escapes included. Failures show in the log
 * lines a TestCapture collects, so the wording and order of those messages are part of what is
 * checked.
 */
#include "idml/IDML_CharacterStyleRun.h"
#include "idml/IDML_Hyperlink.h"
#include "idml/IDML_HyperlinkStyleRun.h"
#include "IdmlTestSupport.h"
#include "library/files/VizuModule_Log.h"

using namespace idmltest;
using VizuModule_Log::e_Level;

namespace {

// Adds the entries in the order given. That order matters to callers: it is the order of the
// written attributes, and Info_Match compares by position.
DictionaryPtr Info(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    auto info = std::make_shared<Dictionary>();
    for (const auto& [key, value] : entries)
        info->SetValue(QString::fromLatin1(key), Variant(QString::fromLatin1(value)));
    return info;
}

// Returns the keys in dictionary order, so comparing the result with a list checks the order of
// the attributes as well as their presence.
QStringList Keys(const DictionaryPtr& info)
{
    QStringList keys;
    for (const Variant& key : info->Keys())
        keys << key.ToText();
    return keys;
}

// The new document only serves to create the nodes. The tab passed as indentation is why the
// expected texts have a line break and tabs before each child.
QString Write(VizuXMLObj& object)
{
    const XmlDocumentPtr doc = XmlDocument::Create();
    VizuXMLExportOptions options(QStringLiteral("\t"));
    return object.GetXMLObject(*doc, options).ToString();
}

} // namespace

TEST(IDML_Hyperlink, ReadsTheAttributesAsTheyStandAndWritesThemBack)
{
    // The doubled backslash puts a literal backslash into the attribute, so Name holds the escape
    // as plain characters, which reading must not turn into the letter A.
    const XmlDocumentPtr doc =
        LoadXml(QStringLiteral("<HyperlinkTextSource Self=\"u1f1\" Name=\"Mail \\u0041\" "
                               "Hidden=\"\"><Content>mail</Content><Br/></HyperlinkTextSource>"));
    VizuModule_Log::TestCapture capture;
    const auto hyperlink = IDML_Hyperlink::New(doc->DocumentElement(), nullptr);
    EXPECT_EQ(hyperlink->cp_ID(), QStringLiteral("u1f1"));
    const DictionaryPtr info = hyperlink->GetInfo();
    EXPECT_EQ(Keys(info),
              (QStringList{QStringLiteral("Self"), QStringLiteral("Name"), QStringLiteral("Hidden")}));
    EXPECT_EQ(info->Value(QStringLiteral("Name")).ToText(), QStringLiteral("Mail \\u0041"));
    // Empty text alone would not show that the attribute was read; the key list above proves that
    // Hidden is present.
    EXPECT_EQ(info->Value(QStringLiteral("Hidden")).ToText(), QString());
    EXPECT_EQ(hyperlink->ToString(), QStringLiteral("mail\r"));
    // The bound is the index of the last item, not a count: 1 means two items, the Content and the
    // Br, which reads as a carriage return. An empty list has the bound -1.
    EXPECT_EQ(hyperlink->GetContentsBound(), 1);

    // Every attribute read comes back, the empty one included, each unchanged.
    EXPECT_EQ(Write(*hyperlink),
              QStringLiteral("<HyperlinkTextSource Self=\"u1f1\" Name=\"Mail \\u0041\" Hidden=\"\">"
                             "\n\t<Content>mail</Content>\n\t<Br />\n</HyperlinkTextSource>"));
    EXPECT_TRUE(capture.Messages(e_Level::Warning).isEmpty());
}

TEST(IDML_Hyperlink, BuiltFromAnInfo)
{
    const auto contents = IDML_Contents::New(nullptr);
    contents->AddContent(
        IDML_Content::New(IDML_Global::e_IDML_ContentType::Text, Variant(QStringLiteral("x"))));
    const auto hyperlink = IDML_Hyperlink::New(Info({{"Self", "u2"}, {"Name", "N"}}), contents);
    EXPECT_EQ(hyperlink->cp_ID(), QStringLiteral("u2"));
    // Compares pointers: the hyperlink holds the very list it was given, so later changes to that
    // list show in the hyperlink too.
    EXPECT_EQ(hyperlink->GetContents(), contents);
    EXPECT_FALSE(hyperlink->HasParent());
    EXPECT_EQ(Write(*hyperlink),
              QStringLiteral("<HyperlinkTextSource Self=\"u2\" Name=\"N\">\n\t<Content>x</Content>\n"
                             "</HyperlinkTextSource>"));

    VizuModule_Log::TestCapture capture;
    // Without Self the constructor refuses the whole dictionary. Name is not kept either, and the
    // list passed in is not taken; the hyperlink gets an empty list of its own.
    const auto withoutSelf = IDML_Hyperlink::New(Info({{"Name", "N"}}), contents);
    EXPECT_TRUE(withoutSelf->AttribKeys().isEmpty());
    EXPECT_NE(withoutSelf->GetContents(), contents);
    EXPECT_EQ(withoutSelf->GetContentsBound(), -1);
    EXPECT_TRUE(withoutSelf->ToString().isEmpty());
    const auto withoutInfo = IDML_Hyperlink::New(DictionaryPtr(), contents);
    EXPECT_EQ(
        capture.Messages(e_Level::Error),
        (QStringList{QStringLiteral("IDML_Hyperlink.Constructor : Dictionary does not have key: Self"),
                     QStringLiteral("IDML_Hyperlink.Constructor : IDML Hyperlink Info Dictionary Is nil.")}));
    // A hyperlink refused for a nil dictionary can still be used and writes a bare element.
    EXPECT_EQ(Write(*withoutInfo), QStringLiteral("<HyperlinkTextSource />"));
}

// Both infos need the same number of pairs, and each pair must equal the one at the same position,
// with letter case ignored in keys and values. The same pairs in another order therefore do not
// match.
TEST(IDML_Hyperlink, InfosMatchPairByPairInOrder)
{
    const auto hyperlink =
        IDML_Hyperlink::New(Info({{"Self", "u2"}, {"Name", "Site"}}), IDML_Contents::New(nullptr));
    const struct
    {
        const char* name;
        DictionaryPtr other;
        bool matches;
    } cases[] = {
        {"same pairs, other letter case", Info({{"self", "U2"}, {"NAME", "site"}}), true},
        {"extra key", Info({{"Self", "u2"}, {"Name", "Site"}, {"Hidden", "false"}}), false},
        {"missing key", Info({{"Self", "u2"}}), false},
        {"other Self", Info({{"Self", "u3"}, {"Name", "Site"}}), false},
        {"other order", Info({{"Name", "Site"}, {"Self", "u2"}}), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hyperlink->Info_Match(c.other), c.matches) << c.name;

    const auto empty = IDML_Hyperlink::New(DictionaryPtr(), IDML_Contents::New(nullptr));
    // Opened after the hyperlink without an info is built, because that constructor logs an error
    // of its own that would upset the list compared below.
    VizuModule_Log::TestCapture capture;
    EXPECT_TRUE(empty->Info_Match(std::make_shared<Dictionary>()));
    // The typed empty pointers select the overload for a dictionary here and the one for a
    // hyperlink on the next line; each returns false and logs its own message.
    EXPECT_FALSE(hyperlink->Info_Match(DictionaryPtr()));
    EXPECT_FALSE(hyperlink->Info_Match(IDML_HyperlinkPtr()));
    EXPECT_EQ(capture.Messages(e_Level::Error),
              (QStringList{QStringLiteral("IDML_Hyperlink.Info_Match : Other Hyperlink Info Is nil."),
                           QStringLiteral("IDML_Hyperlink.Info_Match : Other Hyperlink Is nil.")}));
}

TEST(IDML_Hyperlink, AttributesAndTearDown)
{
    const auto hyperlink =
        IDML_Hyperlink::New(Info({{"Self", "u2"}, {"Name", "Site"}}), IDML_Contents::New(nullptr));
    VizuModule_Log::TestCapture capture;
    // Attribute names are found in any letter case, so this changes the existing Name instead of
    // adding a second key.
    hyperlink->Attrib(QStringLiteral("name"), Variant(QStringLiteral("Other")));
    // Setting a name the info does not hold adds nothing and logs nothing. Only reading it, below,
    // gives empty text and an error.
    hyperlink->Attrib(QStringLiteral("Unlisted"), Variant(QStringLiteral("x")));
    EXPECT_EQ(hyperlink->Attrib(QStringLiteral("Name")).ToText(), QStringLiteral("Other"));
    EXPECT_TRUE(capture.Messages().isEmpty());
    EXPECT_TRUE(hyperlink->Attrib(QStringLiteral("Unlisted")).ToText().isEmpty());
    EXPECT_EQ(
        capture.Messages(e_Level::Error),
        QStringList{QStringLiteral("IDML_Hyperlink.Attrib : Invalid IDML_Hyperlink attribute: Unlisted")});

    // Unlike the constructor, SetInfo takes an info without Self: the old ID is gone afterwards
    // and reads as empty text.
    hyperlink->SetInfo(Info({{"Name", "N"}}));
    EXPECT_TRUE(hyperlink->cp_ID().isEmpty());
    EXPECT_EQ(capture.Messages(e_Level::Error).last(),
              QStringLiteral("IDML_Hyperlink.Attrib : Invalid IDML_Hyperlink attribute: Self"));

    hyperlink->Destructor();
    // Tearing down twice must do no harm. Afterwards the content list is nil, which GetContents
    // simply returns, while ToString needs the list and throws.
    hyperlink->Destructor();
    EXPECT_FALSE(hyperlink->GetContents());
    EXPECT_THROW(hyperlink->ToString(), NilObjectException);
}

TEST(IDML_Hyperlink, ElementNamesAreChecked)
{
    VizuModule_Log::TestCapture capture;
    const XmlDocumentPtr doc =
        LoadXml(QStringLiteral("<r><hyperlinktextsource Self=\"a\"/><Link Self=\"b\"/><!--c--></r>"));
    const XmlNode root = doc->DocumentElement();
    EXPECT_EQ(IDML_Hyperlink::New(root.Child(0), nullptr)->cp_ID(), QStringLiteral("a"));
    EXPECT_TRUE(capture.Messages(e_Level::Warning).isEmpty());
    // A wrong element name only warns; the attributes are still read, so the ID is there.
    EXPECT_EQ(IDML_Hyperlink::New(root.Child(1), nullptr)->cp_ID(), QStringLiteral("b"));
    // Its content list checks the element too.
    EXPECT_EQ(
        capture.Messages(e_Level::Warning),
        (QStringList{QStringLiteral("IDML_Hyperlink.Load : Link is not a valid tag [HyperlinkTextSource]"),
                     QStringLiteral("IDML_Contents.Load : Link is not a valid tag [CharacterStyleRange, "
                                    "HyperlinkTextSource]")}));
    // A comment node is no element, so it leaves the hyperlink without attributes and with an
    // empty content list.
    const auto fromComment = IDML_Hyperlink::New(root.Child(2), nullptr);
    EXPECT_TRUE(fromComment->AttribKeys().isEmpty());
    EXPECT_EQ(fromComment->GetContentsBound(), -1);
}

TEST(IDML_HyperlinkStyleRun, KeepsTheElementsAttributesAsItsInfo)
{
    const XmlDocumentPtr doc = LoadXml(QStringLiteral(
        "<HyperlinkTextSource Self=\"u1f0\" Name=\"Site \\u0041\" Hidden=\"\">"
        "<CharacterStyleRange AppliedCharacterStyle=\"C\"><Content>our site</Content></CharacterStyleRange>"
        "<XMLElement Self=\"x\"/></HyperlinkTextSource>"));
    const auto run = IDML_StyleRun::NewFromXML<IDML_HyperlinkStyleRun>(doc->DocumentElement(), nullptr);
    EXPECT_EQ(run->cp_ID(), QStringLiteral("u1f0"));
    const DictionaryPtr info = run->GetInfo();
    EXPECT_EQ(Keys(info),
              (QStringList{QStringLiteral("Self"), QStringLiteral("Name"), QStringLiteral("Hidden")}));
    EXPECT_EQ(info->Value(QStringLiteral("Name")).ToText(), QStringLiteral("Site \\u0041"));
    // Only the CharacterStyleRange becomes a run; the XMLElement beside it is kept for writing but
    // not counted here.
    EXPECT_EQ(run->GetCharacterStyleRuns().size(), 1);
    EXPECT_EQ(run->GetCharacterStyleRuns().at(0)->GetCurrentParent(), run);

    // A new source from the info writes the same attributes; the unknown child stays with the one read.
    const auto rebuilt = IDML_HyperlinkStyleRun::New(info, nullptr);
    EXPECT_EQ(rebuilt->cp_ID(), QStringLiteral("u1f0"));
    rebuilt->AddStyleRun(IDML_CharacterStyleRun::New(QStringLiteral("C"), nullptr, nullptr));
    EXPECT_EQ(
        Write(*rebuilt),
        QStringLiteral("<HyperlinkTextSource Self=\"u1f0\" Name=\"Site \\u0041\" Hidden=\"\">"
                       "\n\t<CharacterStyleRange AppliedCharacterStyle=\"C\" />\n</HyperlinkTextSource>"));
    // The run that was read writes the unknown element back after its range, at the place it had
    // in the input.
    EXPECT_EQ(Write(*run),
              QStringLiteral(
                  "<HyperlinkTextSource Self=\"u1f0\" Name=\"Site \\u0041\" Hidden=\"\">"
                  "\n\t<CharacterStyleRange AppliedCharacterStyle=\"C\">\n\t\t<Content>our site</Content>"
                  "\n\t</CharacterStyleRange>\n\t<XMLElement Self=\"x\" />\n</HyperlinkTextSource>"));
}

TEST(IDML_HyperlinkStyleRun, InfoWithoutSelfOrNoInfo)
{
    VizuModule_Log::TestCapture capture;
    // An info without Self is accepted here and its Name kept, whereas IDML_Hyperlink drops such
    // an info entirely.
    const auto run = IDML_HyperlinkStyleRun::New(Info({{"Name", "N"}}), nullptr);
    EXPECT_TRUE(run->cp_ID().isEmpty());
    // A nil info is reported and ignored: the run keeps the info it had, as the key list below
    // shows.
    run->SetInfo(DictionaryPtr());
    EXPECT_EQ(
        capture.Messages(e_Level::Error),
        (QStringList{QStringLiteral("IDML_StyleRun.Attrib : Invalid IDML_StyleRun attribute: Self"),
                     QStringLiteral("IDML_HyperlinkStyleRun.SetInfo : Hyperlink Information Is nil.")}));
    EXPECT_EQ(Keys(run->GetInfo()), QStringList{QStringLiteral("Name")});
    // Without ranges it stays an empty element.
    EXPECT_EQ(Write(*run), QStringLiteral("<HyperlinkTextSource Name=\"N\" />"));
}
