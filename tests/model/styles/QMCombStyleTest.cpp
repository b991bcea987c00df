/*
 * Checks a single combined style record: its identity from four style IDs, the texts it shows in
 * English and German, and the editor character style it derives from its attributes. Most tests
 * build the record through one helper that fills it as the registry would, so they need neither an
 * assignment nor loaded styles. The derived editor style is kept inside the record and handed out
 * again, so the tests on it compare object identity as well as values.
 */
#include "framework/EndOfLine.h"
#include "framework/XmlDocument.h"
#include "library/data/VizuXMLExportOptions.h"
#include "library/files/VizuModule_Log.h"
#include "model/ModelTestSupport.h"

using VizuModule_Log::e_Level;
using namespace modeltest;

namespace {

// The order matters: blanks first, then the given values over them. A key the test doesn't name
// therefore reads as empty text, which is what the code under test gets for an attribute no style
// has set.
QMCombStylePtr StyleWith(int32_t id, std::initializer_list<std::pair<const char*, Variant>> attributes)
{
    const QMCombStylePtr style =
        QMCombStyle::New(QStringLiteral("P"), QString(), QStringLiteral("C"), QString());
    // A new record has the ID -1, which would show in padded IDs, contents and the editor style's
    // name.
    style->SetID(Variant(id));
    // As the registry fills a record: every name and display key, then the given values.
    for (const char* key : {"ParaStyleName", "CharStyleName"})
        style->Attrib(QString::fromLatin1(key), Variant(QString()));
    for (const QString& key : QMCombStyles::AttribKeys())
        style->Attrib(key, Variant(QString()));
    for (const auto& [key, value] : attributes)
        style->Attrib(QString::fromLatin1(key), value);
    return style;
}

} // namespace

TEST(QMCombStyle, IdentityValidityAndTextForm)
{
    const QMCombStylePtr style =
        QMCombStyle::New(QStringLiteral("P"), QString(), QStringLiteral("C"), QString());
    // Every one of the four IDs is followed by a semicolon, also an empty one. Thus "P;;C;;" keeps
    // the places of the missing manual styles, and a manual ID can't be mistaken for its
    // neighbour.
    EXPECT_EQ(style->GetHashCode(), QStringLiteral("P;;C;;"));
    EXPECT_EQ(style->ToString(), QStringLiteral("Style: -1 [P,,C,]"));
    {
        // Without an ID from the registry the record is still -1 and counts as invalid.
        VizuModule_Log::TestCapture capture;
        EXPECT_FALSE(style->IsValid());
        EXPECT_EQ(capture.Messages(e_Level::Warning),
                  QStringList{QStringLiteral("QMCombStyle.IsValid : Style ID isn't positive.")});
    }
    style->SetID(Variant(1));
    EXPECT_TRUE(style->IsValid());
    EXPECT_EQ(style->cp_ID(), 1);

    // Equal when the four IDs differ in letter case only.
    EXPECT_TRUE(
        style->Equals(QMCombStyle::New(QStringLiteral("p"), QString(), QStringLiteral("c"), QString())));
    // One more manual ID is enough to make a different style, although paragraph and character
    // style agree.
    EXPECT_FALSE(
        style->Equals(QMCombStyle::New(QStringLiteral("P"), QStringLiteral("M"), QStringLiteral("C"), {})));
    EXPECT_FALSE(style->Equals(nullptr));

    // The hash text follows the IDs; a key outside the list changes nothing and logs nothing.
    VizuModule_Log::TestCapture capture;
    // Writing an unknown key is silent; the error comes when the key is read, as the checks below
    // show.
    style->Attrib(QStringLiteral("Color"), Variant(QStringLiteral("red")));
    style->cp_CharacterManualStyleID(QStringLiteral("CharacterManualStyle/2"));
    EXPECT_EQ(style->GetHashCode(), QStringLiteral("P;;C;CharacterManualStyle/2;"));
    EXPECT_TRUE(capture.Messages().isEmpty());

    // "name" is permitted but never stored.
    EXPECT_EQ(style->Attrib(QStringLiteral("name")).ToText(), QString());
    EXPECT_EQ(style->Attrib(QStringLiteral("Color")).ToText(), QString());
    EXPECT_EQ(capture.Messages(e_Level::Error),
              (QStringList{QStringLiteral("QMCombStyle.Attrib : Invalid QMCombStyle attribute: name"),
                           QStringLiteral("QMCombStyle.Attrib : Invalid QMCombStyle attribute: Color")}));

    // The record's list is longer than the registry's twelve display keys, which are the ones the
    // helper above blanks. Sizes and end positions are fixed here, so a key added or moved at
    // either end shows up in this test.
    const QStringList keys = std::static_pointer_cast<VizuAttribObj>(style)->AttribKeys();
    EXPECT_EQ(keys.size(), 19);
    EXPECT_EQ(keys.first(), QStringLiteral("name"));
    EXPECT_EQ(keys.last(), QStringLiteral("FontColor"));
    EXPECT_EQ(QMCombStyles::AttribKeys().size(), 12);
    EXPECT_EQ(QMCombStyles::AttribKeys().first(), QStringLiteral("Capitalization"));
}

TEST(QMCombStyle, NeverWrittenAndNotReadFromXml)
{
    // The record has one font and the XML another, so a load that took anything over would change
    // "Times" to "Arial".
    const QMCombStylePtr style = StyleWith(3, {{"FontName", QStringLiteral("Times")}});
    const XmlDocumentPtr doc = XmlDocument::Create(QStringLiteral("<Style FontName=\"Arial\"/>"));
    VizuXMLExportOptions options(QStringLiteral("\t"));
    EXPECT_TRUE(style->GetXMLObject(*doc, options).IsNull());
    style->Load(doc->DocumentElement());
    EXPECT_EQ(style->Attrib(QStringLiteral("FontName")).ToText(), QStringLiteral("Times"));

    // The ID was a valid 3 until here, so the failure below comes from the missing attributes
    // alone.
    style->Destructor();
    VizuModule_Log::TestCapture capture;
    EXPECT_FALSE(style->IsValid());
    EXPECT_EQ(capture.Messages(e_Level::Error),
              QStringList{QStringLiteral("QMCombStyle.IsValid : Style Attributes Dictionary Is nil.")});
}

TEST(QMCombStyle, PaddedID)
{
    // The width is a minimum. 7 at width 3 gets two zeros, while 1234 at width 3 keeps its four
    // digits, and a width of 0 adds nothing.
    const struct
    {
        int32_t id;
        int32_t width;
        const char* text;
    } cases[] = {{7, 3, "007"}, {7, 1, "7"}, {7, 0, "7"}, {7, 2, "07"}, {1234, 3, "1234"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(StyleWith(c.id, {})->GetPaddedID(c.width), QString::fromUtf8(c.text));
    }
}

TEST(QMCombStyle, NameInEnglishAndGerman)
{
    // The character style's name wins unless it begins with "$ID/" in any letter case; then the
    // paragraph style's name is taken, and if that begins so too, the word for the default in the
    // current language. An empty character name is not replaced by the paragraph's: it gives an
    // empty name.
    const struct
    {
        const char* characterName;
        const char* paragraphName;
        const char* english;
        const char* german;
    } cases[] = {
        {"Emphasis", "Body", "Emphasis", "Emphasis"},
        {"$ID/[No character style]", "Body", "Body", "Body"},
        {"$id/[No character style]", "$ID/NormalParagraphStyle", "Default", "Standardmäßig"},
        {"", "Body", "", ""},
    };
    for (const bool german : {false, true}) {
        // The language is global to the code under test, so the scope object has to live around
        // each request for a name.
        const LanguageScope language(german);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.characterName);
            const QMCombStylePtr style =
                StyleWith(1, {{"CharStyleName", QString::fromUtf8(c.characterName)},
                              {"ParaStyleName", QString::fromUtf8(c.paragraphName)}});
            EXPECT_EQ(style->GetName(), QString::fromUtf8(german ? c.german : c.english));
        }
    }
}

TEST(QMCombStyle, ContentsShortAndDetailedInEnglishAndGerman)
{
    // The character name is a built-in one, so "Body" appears as the name. "false" for the
    // strike-through must leave no word in the list of flags.
    const QMCombStylePtr body = StyleWith(7, {{"ParaStyleName", QStringLiteral("Body")},
                                              {"CharStyleName", QStringLiteral("$ID/[No character style]")},
                                              {"FontDisplay", QStringLiteral("Times")},
                                              {"PointSize", QStringLiteral("12")},
                                              {"FontSizeUnit", QStringLiteral("pt")},
                                              {"Capitalization", QStringLiteral("SmallCaps")},
                                              {"Justification", QStringLiteral("LeftAlign")},
                                              {"FontStyle", QStringLiteral("Italic")},
                                              {"Underline", QStringLiteral("true")},
                                              {"Strikethru", QStringLiteral("false")}});
    // No names and no font, and one flag in capitals, to show that the flag is read in any letter
    // case.
    const QMCombStylePtr flags = StyleWith(12, {{"Underline", QStringLiteral("TRUE")},
                                                {"Strikethru", QStringLiteral("true")},
                                                {"PointSize", QStringLiteral("12")},
                                                {"FontSizeUnit", QStringLiteral("pt")}});
    // Each attribute is blank, for the case where the list of flags has nothing to show.
    const QMCombStylePtr bare = StyleWith(3, {});
    const QString eol = EndOfLine();
    {
        const LanguageScope language(false);
        // The short form is padded ID, name in brackets, then font and size with unit. The width
        // pads the ID alone: 7 becomes "07" here and "007" in the detailed form below.
        EXPECT_EQ(body->GetContents(false, 2), QStringLiteral("07 - [ Body ]:  Times 12pt"));
        // An empty name takes its brackets and colon with it, and an empty font its blank, so the
        // size follows the dash directly.
        EXPECT_EQ(flags->GetContents(false, 2), QStringLiteral("12 - 12pt"));
        // The detailed form has one labelled line per group, without a line end after the last.
        // The font style has no line of its own and comes first under "Other", before the flags.
        EXPECT_EQ(body->GetContents(true, 3),
                  QStringLiteral("ID: 007") + eol + QStringLiteral("Names: Body") + eol +
                      QStringLiteral("Font: Times 12pt") + eol + QStringLiteral("Capitalization: SmallCaps") +
                      eol + QStringLiteral("Justification: LeftAlign") + eol +
                      QStringLiteral("Other: Italic, Underlined"));
        EXPECT_TRUE(
            flags->GetContents(true, 2).endsWith(eol + QStringLiteral("Other: Underlined, Strikethru")));
        // The label stays even when nothing follows it.
        EXPECT_TRUE(bare->GetContents(true, 2).endsWith(eol + QStringLiteral("Other: ")));
    }
    {
        const LanguageScope language(true);
        EXPECT_EQ(body->GetContents(false, 2), QStringLiteral("07 - [ Body ]:  Times 12pt"));
        // Labels and the flag words are translated, but attribute values such as "SmallCaps" and
        // "Italic" appear as the document has them.
        EXPECT_EQ(body->GetContents(true, 2), QStringLiteral("ID: 07") + eol + QStringLiteral("Namen: Body") +
                                                  eol + QStringLiteral("Schrift: Times 12pt") + eol +
                                                  QStringLiteral("Großschreibung: SmallCaps") + eol +
                                                  QStringLiteral("Ausrichtung: LeftAlign") + eol +
                                                  QStringLiteral("Andere: Italic, unterstrichen"));
        EXPECT_TRUE(
            flags->GetContents(true, 2).endsWith(QStringLiteral("Andere: unterstrichen, durchgestrichen")));
        // The default name in the short form.
        EXPECT_EQ(StyleWith(1, {{"CharStyleName", QStringLiteral("$ID/x")},
                                {"ParaStyleName", QStringLiteral("$ID/y")}})
                      ->GetContents(false, 1),
                  QStringLiteral("1 - [ Standardmäßig ]:  "));
    }
}

TEST(QMCombStyle, EditorCharacterStyle)
{
    // The larger of point size and minimum is multiplied by 1.3 and the fraction dropped: 12 gives
    // 15.6 and so 15, and a minimum of 14 gives 18.2 and so 18. An empty size counts as 0, so a
    // minimum of 8 decides and gives 10. A minimum of 0 or -1 has no effect on a size of 12.
    const struct
    {
        const char* pointSize;
        int32_t minimum;
        int32_t fontSize;
    } sizes[] = {{"12", 0, 15}, {"12", -1, 15}, {"12", 14, 18}, {"10", 0, 13}, {"", 0, 0}, {"", 8, 10}};
    for (const auto& c : sizes) {
        SCOPED_TRACE(std::string(c.pointSize) + " min " + std::to_string(c.minimum));
        const RTFCharacterStylePtr rtf = StyleWith(4, {{"PointSize", QString::fromUtf8(c.pointSize)}})
                                             ->GetRTFCharacterStyle(c.minimum, false);
        EXPECT_EQ(rtf->getFontSize(), c.fontSize);
        // Holds for the size 0 too: an empty point size is passed on as a defined 0.
        EXPECT_TRUE(rtf->isFontSizeDefined());
    }

    // "Bold Italic" shows that the word is found inside a longer style name. Strike-through isn't
    // given, yet it must arrive as a defined "no" and not as undefined.
    const RTFCharacterStylePtr italic = StyleWith(4, {{"FontStyle", QStringLiteral("Bold Italic")},
                                                      {"Underline", QStringLiteral("true")},
                                                      {"FontName", QStringLiteral("Minion Pro")}})
                                            ->GetRTFCharacterStyle(0, false);
    // The editor style is named by the plain ID, without padding, so name and number can be turned
    // into each other.
    EXPECT_EQ(italic->getStyleName(), QStringLiteral("4"));
    EXPECT_EQ(italic->getStyleNumber(), 4);
    EXPECT_TRUE(italic->getItalic());
    EXPECT_TRUE(italic->getUnderline());
    EXPECT_FALSE(italic->getStrikeThrough());
    EXPECT_TRUE(italic->isStrikeThroughDefined());
    EXPECT_EQ(italic->getFontName(), QStringLiteral("Minion Pro"));
    // Bold stays undefined although the font style names it; that part isn't carried over to the
    // editor style.
    EXPECT_FALSE(italic->isBoldDefined());
    EXPECT_FALSE(italic->isBackgroundColorDefined());
    EXPECT_FALSE(italic->isScriptLevelDefined());
    EXPECT_FALSE(
        StyleWith(4, {{"FontStyle", QStringLiteral("Bold")}})->GetRTFCharacterStyle(0, false)->getItalic());
}

TEST(QMCombStyle, TintAndDarkening)
{
    // A tint moves each channel towards white: 255 - (255 - channel) * tint / 100. Black at 20
    // gives 255 - 51 = 204, and the channels 0 and 100 at 50 give 127.5 and 177.5, which become
    // 128 and 178. An empty tint or -1 leaves the colour alone. White is darkened by 100 to 155,
    // but black at 10 % becomes 230 and is darkened by 50 to 180.
    const struct
    {
        Color font;
        const char* tint;
        bool darken;
        Color text;
    } cases[] = {
        {Color(), "20", false, Color::FromRGB(204, 204, 204)},
        {Color(), "100", false, Color()},
        {Color(), "-1", false, Color()},
        {Color(), "", false, Color()},
        {Color::FromRGB(0, 100, 255), "50", false, Color::FromRGB(128, 178, 255)},
        // A tint above 100 keeps the channels in range.
        {Color::FromRGB(0, 100, 255), "300", false, Color::FromRGB(0, 0, 255)},
        {Color::FromRGB(255, 255, 255), "", false, Color::FromRGB(255, 255, 255)},
        {Color::FromRGB(255, 255, 255), "", true, Color::FromRGB(155, 155, 155)},
        // Black at 10 % is bright once tinted: darkened after the tint.
        {Color(), "10", true, Color::FromRGB(180, 180, 180)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                         .arg(c.font.ToText(), QString::fromUtf8(c.tint))
                         .arg(c.darken)
                         .toStdString());
        const QMCombStylePtr style =
            StyleWith(2, {{"FontColor", c.font.ToVariant()}, {"FillTint", QString::fromUtf8(c.tint)}});
        // The editor style holds the colour packed into a number, so it is unpacked before the
        // comparison.
        EXPECT_EQ(Color::FromPacked(style->GetRTFCharacterStyle(0, c.darken)->getTextColor()), c.text);
    }

    VizuModule_Log::TestCapture capture;
    // The result isn't needed, just the message, which names the colour before darkening: 255 and
    // not 155.
    StyleWith(2, {{"FontColor", Color::FromRGB(255, 255, 255).ToVariant()}})->GetRTFCharacterStyle(0, true);
    EXPECT_EQ(capture.Messages(e_Level::Info),
              QStringList{QStringLiteral(
                  "QMCombStyle.GetRTFCharacterStyle : Darkening color: RGB: [255, 255, 255]")});
}

TEST(QMCombStyle, EditorStyleIsKeptPerWholeSizeAndDarkenFlag)
{
    const QMCombStylePtr style = StyleWith(
        5, {{"PointSize", QStringLiteral("12")}, {"FontColor", Color::FromRGB(250, 250, 250).ToVariant()}});
    // This object is the reference for the rest of the test. Comparing the pointers tells a kept
    // style from one built again with equal values.
    const RTFCharacterStylePtr light = style->GetRTFCharacterStyle(0, false);
    // 12 pt gives 15.6: the whole size decides, so the style is kept.
    EXPECT_EQ(style->GetRTFCharacterStyle(0, false), light);
    // A minimum of 11 lies below the 12 points of the style, so the size is the same and no new
    // style is needed.
    EXPECT_EQ(style->GetRTFCharacterStyle(11, false), light);

    // "Display light colours darker" switched on: a style of its own, darkened.
    const RTFCharacterStylePtr dark = style->GetRTFCharacterStyle(0, true);
    // The flag has to be part of the decision: size and record are unchanged, and a look at the
    // size alone would return the light style.
    EXPECT_NE(dark, light);
    EXPECT_EQ(Color::FromPacked(dark->getTextColor()), Color::FromRGB(150, 150, 150));
    EXPECT_EQ(style->GetRTFCharacterStyle(0, true), dark);
    // And off again.
    EXPECT_EQ(Color::FromPacked(style->GetRTFCharacterStyle(0, false)->getTextColor()),
              Color::FromRGB(250, 250, 250));

    // Now the minimum wins: 14 * 1.3 = 18.2, so the size is 18 and another style is due.
    const RTFCharacterStylePtr larger = style->GetRTFCharacterStyle(14, false);
    EXPECT_EQ(larger->getFontSize(), 18);
    // Going back to the smaller size must not return the enlarged style.
    EXPECT_NE(style->GetRTFCharacterStyle(0, false), larger);
}

TEST(QMCombStyle, SmallSizeAndLightColour)
{
    // The limit is 10 points, compared with the fraction and before the factor for the editor: 9.9
    // is still small. An empty size counts as 0 and is small as well.
    const struct
    {
        const char* pointSize;
        bool small;
    } sizes[] = {{"9", true}, {"9.9", true}, {"10", false}, {"", true}, {"36", false}};
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.pointSize);
        EXPECT_EQ(StyleWith(1, {{"PointSize", QString::fromUtf8(c.pointSize)}})->HasSmallFontSize(), c.small);
    }
    // The three colours are chosen on both sides of the limit: near white, plain black, and black
    // that a tint of 10 % turns into 230.
    EXPECT_TRUE(
        StyleWith(1, {{"FontColor", Color::FromRGB(250, 250, 250).ToVariant()}})->HasLightColoredFont());
    EXPECT_FALSE(StyleWith(1, {{"FontColor", Color().ToVariant()}})->HasLightColoredFont());
    // Black at a 10 % tint shows light.
    EXPECT_TRUE(StyleWith(1, {{"FontColor", Color().ToVariant()}, {"FillTint", QStringLiteral("10")}})
                    ->HasLightColoredFont());
    // A record without any font colour isn't light; blank must not be taken for white.
    EXPECT_FALSE(StyleWith(1, {})->HasLightColoredFont());
}
