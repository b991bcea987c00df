/*
 * Checks styles made in two ways: read from the style elements of a fixture, and built by hand
 * from a dictionary. The read ones show which attributes are converted, which stay text and which
 * defaults fill the gaps. The hand-made ones show that a style works on the very dictionary it was
 * given, that the keys of that dictionary decide what may be stored, and how hash and equality
 * follow from the stored values. Nil input and repeated tear-down close the range.
 */
#include "idml/IDML_Style.h"
#include "IdmlTestSupport.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/files/VizuModule_Log.h"

#include <QCryptographicHash>

using namespace idmltest;
using VizuModule_Log::e_Level;

namespace {

// The style elements of the fixture, by their "Self".
IDML_StylePtr LoadStyle(const QString& self)
{
    // Parsed on the first call and shared by later ones, while the style itself is built anew each
    // time.
    static const XmlDocumentPtr doc = LoadXml(ReadFixture(QStringLiteral("Styles.xml")));
    for (const char* group : {"RootParagraphStyleGroup", "RootCharacterStyleGroup"}) {
        const XmlNode parent = FindElement(doc->DocumentElement(), QLatin1String(group));
        // Only direct children of the group are compared, and the paragraph group is searched
        // before the character group.
        for (XmlNode child = parent.FirstChild(); !child.IsNull(); child = child.NextSibling())
            if (child.IsElement() && child.GetAttribute(QStringLiteral("Self")) == self)
                return IDML_Style::New(child);
    }
    // An empty pointer for an unknown "Self", so a wrong name in a test shows as a missing style.
    return {};
}

// Entries go in as listed and every value is text. The order counts where a test compares
// AttribKeys.
DictionaryPtr Entries(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    auto dictionary = std::make_shared<Dictionary>();
    for (const auto& [key, value] : entries)
        dictionary->SetValue(QString::fromLatin1(key), Variant(QString::fromLatin1(value)));
    return dictionary;
}

} // namespace

TEST(IDML_Style, LoadsStylesOfTheStyleResources)
{
    VizuModule_Log::TestCapture capture;
    const auto normal = LoadStyle(QStringLiteral("ParagraphStyle/$ID/NormalParagraphStyle"));
    ASSERT_TRUE(normal);
    EXPECT_EQ(normal->cp_ID(), QStringLiteral("ParagraphStyle/$ID/NormalParagraphStyle"));
    EXPECT_EQ(normal->cp_Name(), QStringLiteral("$ID/NormalParagraphStyle"));
    EXPECT_EQ(normal->Attrib(QStringLiteral("BaseID")).ToText(), QStringLiteral("$ID/[No paragraph style]"));
    EXPECT_EQ(normal->Attrib(QStringLiteral("FontName")).ToText(), QStringLiteral("Minion Pro"));
    EXPECT_EQ(normal->Attrib(QStringLiteral("FontDisplay")).ToText(), QStringLiteral("Minion Pro"));
    // A size read from the properties is turned into a number, and its unit is kept apart under
    // "FontSizeUnit".
    EXPECT_EQ(normal->Attrib(QStringLiteral("PointSize")).GetType(), Variant::Type::Int32);
    EXPECT_EQ(normal->Attrib(QStringLiteral("PointSize")).ToInt32(), 12);
    EXPECT_EQ(normal->Attrib(QStringLiteral("FontSizeUnit")).ToText(), QStringLiteral("pt"));
    EXPECT_EQ(normal->Attrib(QStringLiteral("FillColor")).ToText(), QStringLiteral("Color/Black"));
    EXPECT_EQ(normal->ToString(),
              QStringLiteral(
                  "Style [ID: ParagraphStyle/$ID/NormalParagraphStyle, Name: $ID/NormalParagraphStyle]"));

    const auto emphasis = LoadStyle(QStringLiteral("CharacterStyle/Emphasis"));
    EXPECT_EQ(emphasis->Attrib(QStringLiteral("BaseID")).ToText(),
              QStringLiteral("$ID/[No character style]"));
    EXPECT_EQ(emphasis->Attrib(QStringLiteral("FontStyle")).ToText(), QStringLiteral("Italic"));
    // A default key the style leaves unset reads as empty text without a message, which the
    // capture confirms.
    EXPECT_TRUE(emphasis->Attrib(QStringLiteral("FontName")).ToText().isEmpty());
    EXPECT_TRUE(capture.Messages().isEmpty());
}

TEST(IDML_Style, PointSizeIsCutOnlyAfterANumberPrefix)
{
    const struct
    {
        const char* self;
        int32_t pointSize;
    } cases[] = {
        {"ParagraphStyle/$ID/NormalParagraphStyle", 12}, // a plain "12" stays 12
        {"ParagraphStyle/Body", 10},                     // "number:10.5", the fraction dropped
        {"ParagraphStyle/Body%3aQuote", 9},              // "NUMBER:9"
    };
    // The type is checked besides the value, so a plain "12" has to be converted just like the
    // prefixed forms.
    for (const auto& [self, pointSize] : cases) {
        const auto style = LoadStyle(QLatin1String(self));
        ASSERT_TRUE(style) << self;
        EXPECT_EQ(style->Attrib(QStringLiteral("PointSize")).ToInt32(), pointSize) << self;
        EXPECT_EQ(style->Attrib(QStringLiteral("PointSize")).GetType(), Variant::Type::Int32) << self;
    }
}

TEST(IDML_Style, StyleWithoutPropertiesKeepsEveryDefaultKeyAsText)
{
    const auto plain = LoadStyle(QStringLiteral("ParagraphStyle/Plain"));
    ASSERT_TRUE(plain);
    const QStringList keys = plain->AttribKeys();
    // Two leading keys, "name" and "BaseID", and the twelve display keys after them.
    ASSERT_EQ(keys.size(), 14);
    EXPECT_EQ(keys.mid(0, 2), (QStringList{QStringLiteral("name"), QStringLiteral("BaseID")}));
    EXPECT_EQ(keys.mid(2), IDML_Style::DisplayAttribKeys());
    for (const QString& key : keys)
        EXPECT_TRUE(plain->Attrib(key).IsText()) << qPrintable(key);
    // The conversion belongs to reading the properties. Without them the default size stays the
    // text "14" and no unit is set, whereas the normal style above holds the number 12 and "pt".
    EXPECT_EQ(plain->Attrib(QStringLiteral("PointSize")).ToText(), QStringLiteral("14")); // not converted
    EXPECT_TRUE(plain->Attrib(QStringLiteral("FontSizeUnit")).ToText().isEmpty());
    EXPECT_EQ(plain->Attrib(QStringLiteral("Underline")).ToText(), QStringLiteral("true"));
    EXPECT_EQ(plain->cp_Name(), QStringLiteral("Plain"));
}

TEST(IDML_Style, IdentifiersAreReadAsTheyStand)
{
    const auto quote = LoadStyle(QStringLiteral("CharacterStyle/Quote\\u0022s"));
    ASSERT_TRUE(quote);
    EXPECT_EQ(quote->cp_ID(), QStringLiteral("CharacterStyle/Quote\\u0022s"));
    EXPECT_EQ(quote->cp_Name(), QStringLiteral("Quote\\u0022s"));
}

TEST(IDML_Style, NilElementOrDictionaryLeavesAnEmptyStyle)
{
    VizuModule_Log::TestCapture capture;
    // Both calls still answer a style object, and each logs one error.
    const auto fromNothing = IDML_Style::New(XmlNode());
    const auto fromNoDictionary = IDML_Style::New(QStringLiteral("x"), DictionaryPtr());
    EXPECT_EQ(capture.Messages(e_Level::Error),
              (QStringList{QStringLiteral("IDML_Style.Load : XML Style Doc Object Is nil."),
                           QStringLiteral("IDML_Style.Constructor : Style Attributes Is nil.")}));
    EXPECT_TRUE(fromNothing->cp_ID().isEmpty());
    // The identifier "x" is not taken over when the dictionary is nil.
    EXPECT_TRUE(fromNoDictionary->cp_ID().isEmpty());
    EXPECT_TRUE(fromNoDictionary->Attrib(QStringLiteral("name")).IsNil());
}

TEST(IDML_Style, ManualStyleHoldsItsDictionaryAndItsKeysOnly)
{
    // A prefixed and a plain key for the same attribute are two separate entries.
    const DictionaryPtr entries = Entries(
        {{"XML_ATTRIBUTE:PointSize", "11"}, {"PointSize", "11"}, {"XML_PROPERTY:Leading", "<Leading/>"}});
    const auto style = IDML_Style::New(QString(), entries);
    // The keys come from the dictionary in its own order, and no default key joins them.
    EXPECT_EQ(style->AttribKeys(),
              (QStringList{QStringLiteral("XML_ATTRIBUTE:PointSize"), QStringLiteral("PointSize"),
                           QStringLiteral("XML_PROPERTY:Leading")}));
    // The key is matched without regard to case, so "pointsize" overwrites "PointSize" and adds no
    // entry.
    style->Attrib(QStringLiteral("pointsize"), Variant(QStringLiteral("12")));
    EXPECT_EQ(entries->Value(QStringLiteral("PointSize")).ToText(),
              QStringLiteral("12"));                                         // the very dictionary
    // A key outside the list is ignored, and reading it back gives nil here rather than an empty
    // text.
    style->Attrib(QStringLiteral("FontName"), Variant(QStringLiteral("X"))); // not a key of it
    EXPECT_FALSE(entries->HasKey(QStringLiteral("FontName")));
    EXPECT_TRUE(style->Attrib(QStringLiteral("FontName")).IsNil());

    // An empty dictionary gets the default keys when first asked.
    const auto empty = IDML_Style::New(QString(), std::make_shared<Dictionary>());
    EXPECT_EQ(empty->AttribKeys().size(), 14);
}

TEST(IDML_Style, HashCodeIsTheDigestOfTheSortedAttributes)
{
    // Inserted as b, A but hashed as "|A=1|b=x": the entries are sorted by key and each is written
    // as a bar, the key, an equals sign and the value.
    const auto style = IDML_Style::New(QString(), Entries({{"b", "x"}, {"A", "1"}}));
    EXPECT_EQ(style->GetHashCode(), QCryptographicHash::hash("|A=1|b=x", QCryptographicHash::Md5));

    // The identifier takes no part in the hash, nor does the namespace entry of the next style, so
    // both equal the first.
    const auto same = IDML_Style::New(QStringLiteral("other"), Entries({{"A", "1"}, {"b", "x"}}));
    const auto withNamespace =
        IDML_Style::New(QString(), Entries({{"A", "1"}, {"XML_ATTRIBUTE:xmlns:xml", "ns"}, {"b", "x"}}));
    const auto different = IDML_Style::New(QString(), Entries({{"A", "2"}, {"b", "x"}}));
    EXPECT_TRUE(style->Equals(same));
    EXPECT_TRUE(style->Equals(withNamespace));
    EXPECT_FALSE(style->Equals(different));
    EXPECT_FALSE(style->Equals(nullptr));

    // A stored value is seen by the next hash; a key outside the list changes nothing.
    const QByteArray before = style->GetHashCode();
    // "c" is not a key of this style, so nothing is stored and the digest stays.
    style->Attrib(QStringLiteral("c"), Variant(QStringLiteral("y")));
    EXPECT_EQ(style->GetHashCode(), before);
    // The number 2 is hashed as the text "2", which makes the style equal to the one built with
    // "2".
    style->Attrib(QStringLiteral("A"), Variant(2));
    EXPECT_TRUE(style->Equals(different));
}

TEST(IDML_Style, EqualsNeedsAnotherStyle)
{
    // Its own Equals agrees to everything, so a false result can only come from the style checking
    // the type of the other object.
    class NotAStyle : public VizuEqualsObj
    {
    public:
        bool Equals(const std::shared_ptr<VizuEqualsObj>&) override { return true; }
    };
    const auto style = IDML_Style::New(QString(), Entries({{"A", "1"}}));
    EXPECT_FALSE(style->Equals(std::make_shared<NotAStyle>()));
}

TEST(IDML_Style, DestructorDropsTheAttributes)
{
    const auto style = IDML_Style::New(QString(), Entries({{"A", "1"}}));
    style->Destructor();
    EXPECT_TRUE(style->Attrib(QStringLiteral("A")).IsNil());
    // A second tear-down has to pass without harm.
    style->Destructor();
}
