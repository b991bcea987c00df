/*
 * Turns one swatch element into an RGB colour that is worked out once and then only handed out.
 * New makes the object and runs Constructor, which creates the attribute dictionary and calls
 * Load. Load stores the ID and the two attributes, lets a label value replace both, and last of
 * all has ColorOfValues compute the colour from what is then stored. A later store through Attrib
 * changes what Equals compares but not the computed colour.
 */
#include "model/styles/QMColor.h"

#include "library/core/VizuConstUtil_Number.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_Strings.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/files/VizuModule_Log.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Both names serve as XML attribute names in Load and as dictionary keys, so a changed text here
// also changes what is read from the element.
const QString kColorValue = QStringLiteral("ColorValue");
const QString kSpace = QStringLiteral("Space");
const QString kLoad = QStringLiteral("QMColor.Load");

bool TextIs(const QString& text, const QString& wanted)
{
    return text.compare(wanted, Qt::CaseInsensitive) == 0;
}

// The numbers of a value split at every single blank (two blanks give an
// empty part, read as 0); empty, after the count check's warning, unless
// there are exactly count of them.
std::vector<double> PartsOf(const QString& value, int count, const QString& label)
{
    const QStringList parts = value.split(QLatin1Char(' '));
    // The check works on the last index with equal lower and upper bounds, so just one count
    // passes: for count 4, "0 100 100 0" splits into 4 parts and 3 lies within 3..3. An empty
    // value still splits into one empty part, index 0, and is turned down.
    const double lastIndex = count - 1;
    if (!VizuConstUtil_Number::CheckPositiveNumber(kLoad, parts.size() - 1, label, lastIndex, lastIndex))
        return {};
    std::vector<double> numbers;
    for (const QString& part : parts)
        numbers.push_back(Variant::TextToDouble(part));
    return numbers;
}

// The subtractive model; fractions outside 0..1 are taken at their bound, and
// channels are rounded so that 20 % cyan gives 204, not 203.
Color CMYColor(double cyan, double magenta, double yellow)
{
    const auto channel = [](double fraction) {
        return static_cast<int>(std::lround(255.0 * (1.0 - std::clamp(fraction, 0.0, 1.0))));
    };
    return Color::FromRGB(channel(cyan), channel(magenta), channel(yellow));
}

} // namespace

QMColorPtr QMColor::New(const XmlNode& element)
{
    auto color = std::make_shared<QMColor>();
    color->Constructor(element);
    return color;
}

void QMColor::Constructor(const XmlNode& element)
{
    // Load stores through Attrib, which drops each value while there is no dictionary, so this has
    // to come first.
    p_Attributes = std::make_shared<Dictionary>();
    Load(element);
}

void QMColor::Load(const XmlNode& element)
{
    // A refused element ends the load of a new swatch with an empty ID, no attributes and the
    // default colour.
    if (!VizuConstUtil_XML::CheckXMLObject(kLoad, element, *this, QStringLiteral("XML Style Object"))) return;
    p_ID = VizuConstUtil_XML::GetAttributeValue(element, QStringLiteral("Self")).ToText();
    for (const QString& key : AttribKeys())
        Attrib(key, VizuConstUtil_XML::GetAttributeValue(element, key));
    // The label comes after the plain attributes so that its value wins. The space is replaced
    // along with it, because the label's numbers are read as RGB even when the swatch itself says
    // CMYK.
    const QString labelValue = LabelRGBValue(element);
    if (!labelValue.isEmpty()) {
        Attrib(kSpace, Variant(QStringLiteral("RGB")));
        Attrib(kColorValue, Variant(labelValue));
    }
    p_Value = ColorOfValues();
}

QString QMColor::LabelRGBValue(const XmlNode& element)
{
    const XmlNode label = VizuConstUtil_XML::GetChildXMLNode(element, QStringLiteral("Properties/Label"));
    if (label.IsNull()) return {};
    for (const XmlNode& pair : VizuConstUtil_XML::GetChildXMLNodes(label, QStringLiteral("KeyValuePair"))) {
        const QString key = VizuConstUtil_XML::GetAttributeValue(pair, QStringLiteral("Key")).ToText();
        // The first pair of the key decides, even with an empty value.
        if (TextIs(key, QStringLiteral("QM_RGB_VAL")))
            return VizuConstUtil_XML::GetAttributeValue(pair, QStringLiteral("Value")).ToText();
    }
    return {};
}

// Picks the conversion by the stored space, letter case ignored. Each branch gives up with the
// default colour when PartsOf returns no numbers, which also keeps the index accesses within
// range.
Color QMColor::ColorOfValues()
{
    const QString space = Attrib(kSpace).ToText();
    const QString value = Attrib(kColorValue).ToText();
    if (TextIs(space, QStringLiteral("CMYK"))) {
        const std::vector<double> parts = PartsOf(value, 4, QStringLiteral("CMYK Color Values"));
        if (parts.empty()) return {};
        std::vector<double> fractions;
        for (const double part : parts)
            fractions.push_back(part / 100.0);
        // Fractions strictly between 0 and 1 set off the warning; full inks such as "0 100 100 0"
        // convert without it to 255, 0, 0.
        if (std::any_of(fractions.begin(), fractions.end(), [](double f) { return f > 0.0 && f < 1.0; }))
            VizuModule_Log::LogWarning(
                QStringLiteral("QMColor.Load : The CMYK color space is not fully supported "
                               "by Quillmate! An approximate color will be used for CMYK: ") +
                value);
        // Black is added to each ink and the sum capped at full ink. "0 100 100 20" gives cyan
        // 0.2, magenta and yellow 1.2 cut to 1, and so RGB 204, 0, 0.
        const double black = fractions[3];
        return CMYColor(std::min(1.0, fractions[0] + black), std::min(1.0, fractions[1] + black),
                        std::min(1.0, fractions[2] + black));
    }
    if (TextIs(space, QStringLiteral("RGB"))) {
        const std::vector<double> parts = PartsOf(value, 3, QStringLiteral("RGB Color Values"));
        if (parts.empty()) return {};
        // These are channel numbers already, so they are made whole without the scaling that the
        // percentages of the other two spaces need.
        return Color::FromRGB(Variant::DoubleToInt32(parts[0]), Variant::DoubleToInt32(parts[1]),
                              Variant::DoubleToInt32(parts[2]));
    }
    if (TextIs(space, QStringLiteral("CMY"))) {
        const std::vector<double> parts = PartsOf(value, 3, QStringLiteral("CMY Color Values"));
        if (parts.empty()) return {};
        return CMYColor(parts[0] / 100.0, parts[1] / 100.0, parts[2] / 100.0);
    }
    VizuModule_Log::LogWarning(QStringLiteral("QMColor.Load : Unknown color space: ") + space);
    return {};
}

Variant QMColor::Attrib(const QString& key)
{
    if (!p_Attributes || !p_Attributes->HasKey(key)) {
        VizuModule_Log::LogError(QStringLiteral("QMColor.Attrib : Invalid QMColor attribute: ") + key);
        return {};
    }
    return p_Attributes->Value(key);
}

void QMColor::Attrib(const QString& key, const Variant& value)
{
    // A value is dropped here without a message, unlike in the reading Attrib, which logs an
    // error.
    if (!p_Attributes || !AttribKeys().contains(key, Qt::CaseInsensitive)) return;
    p_Attributes->SetValue(key, value);
}

QStringList QMColor::AttribKeys()
{
    if (p_AttributesKeys.isEmpty()) p_AttributesKeys << kColorValue << kSpace;
    return p_AttributesKeys;
}

bool QMColor::Equals(const std::shared_ptr<VizuEqualsObj>& other)
{
    // The cast gives nil for a nil pointer and for another type alike, so neither reaches the
    // comparison.
    const auto color = std::dynamic_pointer_cast<QMColor>(other);
    if (!color) return false;
    for (const QString& key : AttribKeys())
        if (!Attrib(key).Equals(color->Attrib(key))) return false;
    return true;
}

Variant QMColor::GetID()
{
    return Variant(p_ID);
}

void QMColor::SetID(const Variant& id)
{
    p_ID = id.ToText();
}

Color QMColor::GetValue()
{
    return p_Value;
}

QStringList QMColor::GetXMLChildTags()
{
    return {};
}

XmlNode QMColor::GetXMLObject(XmlDocument&, VizuXMLExportOptions&)
{
    return {};
}

QStringList QMColor::GetXMLTags()
{
    return {QStringLiteral("Color")};
}

bool QMColor::IsValid()
{
    static const QString method = QStringLiteral("QMColor.IsValid");
    return VizuConstUtil_ValidObj::CheckIsValid(method, Variant(p_Attributes),
                                                QStringLiteral("Color Attributes Dictionary"), true) &&
           VizuModule_Strings::CheckString(method, p_ID, QStringLiteral("Color ID"));
}

QString QMColor::ToString()
{
    return QStringLiteral("Color: ") + p_ID + QStringLiteral(" [") + p_Value.ToText() + QStringLiteral("]");
}

void QMColor::Destructor()
{
    // The test lets a second call pass. ID and colour stay readable afterwards, while Attrib finds
    // no dictionary and logs an error.
    if (p_Attributes) {
        p_Attributes->Clear();
        p_Attributes.reset();
    }
    p_AttributesKeys.clear();
}
