/*
 * Loads a fixture of swatches into the colour set of an assignment and checks the RGB colour, the
 * kept attributes and the log text that come out. The fixture class loads afresh for every test
 * and keeps the warnings and errors of that load, so a later test can compare them without loading
 * again. The other tests show that the filled set refuses changes, writes no XML and answers
 * look-ups by ID. The last two work without the fixture's data: they feed bad text to a new set,
 * and destroy a single swatch.
 */
#include "framework/XmlDocument.h"
#include "library/data/VizuXMLExportOptions.h"
#include "library/files/VizuModule_Log.h"
#include "model/ModelTestSupport.h"

using VizuModule_Log::e_Level;
using namespace modeltest;

namespace {

// The swatch's own value text follows this prefix, as in "20 0 0 0".
const QString kApproximate = QStringLiteral("QMColor.Load : The CMYK color space is not fully supported by "
                                            "Quillmate! An approximate color will be used "
                                            "for CMYK: ");

// Space and value are the texts expected after the load. For a swatch with a usable label they are
// therefore the label's, not those of its own attributes.
struct SwatchCase
{
    const char* id;
    const char* space;
    const char* value;
    Color color;
};

class QMColorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VizuModule_Log::TestCapture capture;
        // The capture has to exist before this call, because the messages of the load are compared
        // later.
        colors->Load(ReadFixture(QStringLiteral("Graphic.xml")));
        warnings = capture.Messages(e_Level::Warning);
        errors = capture.Messages(e_Level::Error);
    }

    AssignmentOfSession owner;
    // Declared after the owner because members are initialised in order of declaration, and this
    // one is read from the owner's assignment.
    std::shared_ptr<QMColors> colors = owner.assignment->cp_Colors();
    QStringList warnings;
    QStringList errors;
};

} // namespace

TEST_F(QMColorsTest, EachSwatchGetsItsColour)
{
    // A CMYK channel is 255 * (1 - min(1, ink + black)). For "20 0 0 0" red is 255 * 0.8 = 204.
    // For "60 0 0 60" red has 1.2, capped to 0, while green and blue have 0.6 and give 102.
    // Color() is black and also stands for values that can't be read: an unknown space or a wrong
    // number of parts.
    const SwatchCase cases[] = {
        {"Color/Red", "CMYK", "0 100 100 0", Color::FromRGB(255, 0, 0)},
        {"Color/Black", "CMYK", "0 0 0 100", Color()},
        {"Color/Registration", "CMYK", "100 100 100 100", Color()},
        {"Color/Paper", "CMYK", "0 0 0 0", Color::FromRGB(255, 255, 255)},
        {"Color/Cyan 20", "CMYK", "20 0 0 0", Color::FromRGB(204, 255, 255)},
        {"Color/Grey 20", "CMYK", "0 0 0 20", Color::FromRGB(204, 204, 204)},
        // The cyan sum is capped at 1.
        {"Color/Teal", "CMYK", "60 0 0 60", Color::FromRGB(0, 102, 102)},
        {"Color/Negative", "CMYK", "-20 0 0 0", Color::FromRGB(255, 255, 255)},
        // Fractions dropped, not rounded; channels kept in range.
        {"Color/Sky", "RGB", "12.7 200 255.9", Color::FromRGB(12, 200, 255)},
        {"Color/Overshoot", "RGB", "300 -5 128", Color::FromRGB(255, 0, 128)},
        {"Color/Aqua", "CMY", "100 0 0", Color::FromRGB(0, 255, 255)},
        {"Color/Lab", "LAB", "50 0 0", Color()},
        // The label's key in other letter case replaces space and value.
        {"Color/Labelled", "RGB", "10 20 30", Color::FromRGB(10, 20, 30)},
        // An empty label value ends the search: the swatch's own values.
        {"Color/Empty label", "CMYK", "0 100 100 0", Color::FromRGB(255, 0, 0)},
        {"Color/Short label", "RGB", "10 20", Color()},
        {"Color/Two blanks", "RGB", "255  0 0", Color()},
        {"Color/Three parts", "CMYK", "0 0 100", Color()},
        // The first swatch of an ID stays.
        {"Color/Duplicate", "RGB", "1 2 3", Color::FromRGB(1, 2, 3)},
    };
    // The data bound is the highest index, so one is added for the count. The equality also shows
    // that the second swatch of a repeated ID and the swatch without an ID added no entry.
    EXPECT_EQ(colors->GetDataBound() + 1, static_cast<int32_t>(std::size(cases)));
    for (const SwatchCase& c : cases) {
        SCOPED_TRACE(c.id);
        const QMColorPtr swatch = colors->GetColorByID(Variant(QString::fromUtf8(c.id)));
        ASSERT_TRUE(swatch);
        EXPECT_EQ(swatch->GetValue(), c.color);
        EXPECT_EQ(swatch->Attrib(QStringLiteral("Space")).ToText(), QString::fromUtf8(c.space));
        // The text stays as it was loaded even where the colour was corrected: "300 -5 128" is
        // kept although its colour is 255, 0, 128.
        EXPECT_EQ(swatch->Attrib(QStringLiteral("ColorValue")).ToText(), QString::fromUtf8(c.value));
    }
}

TEST_F(QMColorsTest, ApproximationsAndBadSwatchesAreLogged)
{
    // The number in brackets is the last index the space needs: 2 for RGB, 3 for CMYK. "10 20"
    // ends at index 1 and is too short, "255  0 0" splits at both blanks into four parts and is
    // too long, and "0 0 100" ends at 2 where CMYK needs 3. The list is compared in order, so
    // moving swatches in the fixture can change it.
    EXPECT_EQ(warnings, (QStringList{
                            kApproximate + QStringLiteral("20 0 0 0"),
                            kApproximate + QStringLiteral("0 0 0 20"),
                            kApproximate + QStringLiteral("60 0 0 60"),
                            QStringLiteral("QMColor.Load : Unknown color space: LAB"),
                            QStringLiteral("QMColor.Load : RGB Color Values is less than the minimum [2]."),
                            QStringLiteral("QMColor.Load : RGB Color Values is more than the maximum [2]."),
                            QStringLiteral("QMColor.Load : CMYK Color Values is less than the minimum [3]."),
                            QStringLiteral("QMColor.IsValid : Color ID is empty."),
                        }));
    // The swatch without an ID is refused by the data set.
    EXPECT_EQ(errors, QStringList{QStringLiteral("VizuDataSet.AddData : New Data Is invalid.")});
}

TEST_F(QMColorsTest, TheSetIsReadOnlyAndWritesNothing)
{
    const auto keysBefore = colors->GetDataKeys();
    const QMColorPtr red = colors->GetColorByID(Variant(QStringLiteral("Color/Red")));
    colors->RemoveDataByID(Variant(QStringLiteral("Color/Red")));
    colors->SetDataByID(Variant(QStringLiteral("Color/Black")), red);
    colors->RemoveCurrent();
    EXPECT_EQ(colors->GetDataKeys(), keysBefore);
    // Equal keys alone would not reveal a replaced record, so the colour under the black ID is
    // checked too.
    EXPECT_EQ(colors->GetColorByID(Variant(QStringLiteral("Color/Black")))->GetValue(), Color());

    const XmlDocumentPtr doc = XmlDocument::Create();
    const XmlNode root = doc->AppendChild(doc->CreateElement(QStringLiteral("root")));
    VizuXMLExportOptions options(QStringLiteral("\t"));
    // Writing nothing still counts as success, so a caller that saves several sets isn't told of a
    // failure here.
    EXPECT_TRUE(colors->Save(root, *doc, options));
    EXPECT_TRUE(root.FirstChild().IsNull());
}

TEST_F(QMColorsTest, LookUpAndCompare)
{
    VizuModule_Log::TestCapture capture;
    EXPECT_FALSE(colors->GetColorByID(Variant(QStringLiteral("Color/Nothing"))));
    // The set holds more than seven swatches, so the null shows that a numeric text is taken as an
    // ID and not as an index.
    EXPECT_FALSE(colors->GetColorByID(Variant(QStringLiteral("7"))));
    EXPECT_TRUE(capture.Messages().isEmpty());

    // Equal space and value, different IDs.
    const QMColorPtr red = colors->GetColorByID(Variant(QStringLiteral("Color/Red")));
    const QMColorPtr emptyLabel = colors->GetColorByID(Variant(QStringLiteral("Color/Empty label")));
    EXPECT_TRUE(red->Equals(emptyLabel));
    EXPECT_FALSE(red->Equals(colors->GetColorByID(Variant(QStringLiteral("Color/Black")))));
    EXPECT_FALSE(red->Equals(nullptr));
    EXPECT_EQ(red->ToString(), QStringLiteral("Color: Color/Red [&h00FF0000]"));

    // Reading an unknown attribute gives nil and logs an error, unlike the look-up of an unknown
    // ID above, which stays silent.
    EXPECT_TRUE(red->Attrib(QStringLiteral("Name")).IsNil());
    EXPECT_EQ(capture.Messages(e_Level::Error),
              QStringList{QStringLiteral("QMColor.Attrib : Invalid QMColor attribute: Name")});
}

TEST(QMColors, BadTextLeavesTheSetEmpty)
{
    // Empty text, malformed XML and well-formed XML with another root: each makes the load return
    // false and log something.
    const char* const texts[] = {"", "not xml <", "<idPkg:Styles/>"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        AssignmentOfSession owner;
        VizuModule_Log::TestCapture capture;
        EXPECT_FALSE(owner.assignment->cp_Colors()->Load(QString::fromUtf8(text)));
        EXPECT_FALSE(capture.Messages().isEmpty());
        EXPECT_FALSE(owner.assignment->cp_Colors()->HasData());
        // Not even black is supplied by default when the load fails.
        EXPECT_FALSE(owner.assignment->cp_Colors()->GetColorByID(Variant(QStringLiteral("Color/Black"))));
    }
}

TEST(QMColor, DestroyedSwatchIsInvalid)
{
    const XmlDocumentPtr doc =
        XmlDocument::Create(QStringLiteral("<Color Self=\"Color/A\" Space=\"RGB\" ColorValue=\"1 2 3\"/>"));
    const QMColorPtr swatch = QMColor::New(doc->DocumentElement());
    EXPECT_TRUE(swatch->IsValid());
    swatch->Destructor();
    // Opened after the first validity check, so the list holds just what the destroyed swatch
    // reports.
    VizuModule_Log::TestCapture capture;
    EXPECT_FALSE(swatch->IsValid());
    EXPECT_EQ(capture.Messages(e_Level::Error),
              QStringList{QStringLiteral("QMColor.IsValid : Color Attributes Dictionary Is nil.")});
}
