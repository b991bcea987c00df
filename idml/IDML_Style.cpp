/*
 * Holds a style's attributes in a dictionary and derives its identity from them. A style either
 * adopts a ready dictionary, whose keys become its key list, or reads an XML element into the
 * default keys. Later changes should go through the storing Attrib, which refuses unlisted keys
 * and drops the cached digest. GetHashCode rebuilds that digest on demand, and Equals compares
 * nothing else, so the ID plays no part in equality.
 */
#include "idml/IDML_Style.h"

#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_Strings.h"
#include "library/data/VizuConstUtil_XML.h"

#include <algorithm>
#include <QCryptographicHash>

namespace {

const QString kName = QStringLiteral("name");
const QString kBaseID = QStringLiteral("BaseID");
const QString kPointSize = QStringLiteral("PointSize");
const QString kFontSizeUnit = QStringLiteral("FontSizeUnit");
const QString kFontDisplay = QStringLiteral("FontDisplay");
const QString kFontName = QStringLiteral("FontName");

// "number:12" (any letter case) gives 12; a plain "12" stays 12.
int32_t PointSizeOf(const QString& text)
{
    QString value = text.toLower();
    const QString prefix = QStringLiteral("number:");
    if (value.startsWith(prefix)) value = value.mid(prefix.size());
    return Variant::DoubleToInt32(Variant::TextToDouble(value));
}

} // namespace

IDML_StylePtr IDML_Style::New(const QString& id, const DictionaryPtr& attributes)
{
    auto style = std::make_shared<IDML_Style>();
    style->Constructor(id, attributes);
    return style;
}

IDML_StylePtr IDML_Style::New(const XmlNode& element)
{
    auto style = std::make_shared<IDML_Style>();
    style->Constructor(element);
    return style;
}

const QStringList& IDML_Style::DisplayAttribKeys()
{
    static const QStringList keys{QStringLiteral("Capitalization"),
                                  QStringLiteral("Justification"),
                                  QStringLiteral("Underline"),
                                  QStringLiteral("Strikethru"),
                                  QStringLiteral("FillColor"),
                                  QStringLiteral("FillTint"),
                                  QStringLiteral("FontStyle"),
                                  kPointSize,
                                  kFontDisplay,
                                  kFontName,
                                  kFontSizeUnit,
                                  QStringLiteral("FontColor")};
    return keys;
}

// The key list is fixed here from the dictionary, so a manual style later accepts values only
// under the keys it came with. An empty dictionary leaves the list empty, and AttribKeys then
// fills in the default keys. The dictionary stays shared with the caller: a value stored directly
// in it does not clear p_HashCode.
void IDML_Style::Constructor(const QString& id, const DictionaryPtr& attributes)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("IDML_Style.Constructor"), Variant(attributes),
                                              QStringLiteral("Style Attributes"), true))
        return;
    p_ID = id;
    p_Attributes = attributes;
    for (const Variant& key : attributes->Keys()) {
        const QString text = key.ToText();
        if (!p_AttributesKeys.contains(text, Qt::CaseInsensitive)) p_AttributesKeys << text;
    }
}

void IDML_Style::Constructor(const XmlNode& element)
{
    Load(element);
}

Variant IDML_Style::Attrib(const QString& key)
{
    if (!p_Attributes) return {};
    return p_Attributes->Value(key);
}

// A key outside AttribKeys is dropped without a message, as is every store after Destructor has
// released the dictionary.
void IDML_Style::Attrib(const QString& key, const Variant& value)
{
    if (!p_Attributes || !AttribKeys().contains(key, Qt::CaseInsensitive)) return;
    p_Attributes->SetValue(key, value);
    p_HashCode.clear();
}

QStringList IDML_Style::AttribKeys()
{
    if (p_AttributesKeys.isEmpty()) p_AttributesKeys << kName << kBaseID << DisplayAttribKeys();
    return p_AttributesKeys;
}

void IDML_Style::Load(const XmlNode& element)
{
    if (!VizuConstUtil_XML::CheckXMLObject(QStringLiteral("IDML_Style.Load"), element, *this,
                                           QStringLiteral("XML Style Doc Object")))
        return;
    // IDML values are read as they stand: no "\u" unescaping.
    p_ID = element.GetAttribute(QStringLiteral("Self"));
    for (const QString& key : AttribKeys())
        Attrib(key, Variant(element.GetAttribute(key)));
    // XML attribute names are case-sensitive, so the loop's lookup of "name" does not find "Name";
    // it is read here under its own spelling.
    Attrib(kName, Variant(element.GetAttribute(QStringLiteral("Name"))));

    const XmlNode properties = VizuConstUtil_XML::GetChildXMLNode(element, QStringLiteral("Properties"));
    if (properties.IsNull()) return;
    const XmlNode font = VizuConstUtil_XML::GetChildXMLNode(properties, QStringLiteral("AppliedFont"));
    if (!font.IsNull()) {
        const QString fontName = VizuConstUtil_XML::GetText(font, false);
        Attrib(kFontDisplay, Variant(fontName));
        Attrib(kFontName, Variant(fontName));
        const QString pointSize = element.GetAttribute(kPointSize);
        // The size is converted only for an element with an AppliedFont: "number:12" is then
        // stored as 12 with the unit "pt". Without that font the loop's raw text stays.
        if (!pointSize.isEmpty()) {
            Attrib(kPointSize, Variant(PointSizeOf(pointSize)));
            Attrib(kFontSizeUnit, Variant(QStringLiteral("pt")));
        }
    }
    const XmlNode basedOn = VizuConstUtil_XML::GetChildXMLNode(properties, QStringLiteral("BasedOn"));
    // Replaces what the loop stored under BaseID; without a BasedOn child that earlier value
    // stays.
    if (!basedOn.IsNull()) Attrib(kBaseID, Variant(VizuConstUtil_XML::GetText(basedOn, false)));
}

QByteArray IDML_Style::GetHashCode()
{
    // An empty array means not computed yet; a finished MD5 digest is 16 bytes long and so cannot
    // be mistaken for it.
    if (!p_HashCode.isEmpty()) return p_HashCode;
    // Works on a copy, since AttribKeys must keep its order: kept properties are written out in
    // it.
    QStringList keys = AttribKeys();
    // A namespace declaration kept from a range says nothing about its formatting.
    keys.removeIf([](const QString& key) {
        return key.compare(QLatin1String("XML_ATTRIBUTE:xmlns:xml"), Qt::CaseInsensitive) == 0;
    });
    // Sorting makes the digest independent of the order in which attributes were added. BaseID "a"
    // and PointSize 12 give "|BaseID=a|PointSize=12" either way round.
    std::sort(keys.begin(), keys.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QString text;
    for (const QString& key : keys)
        text += QLatin1Char('|') + key + QLatin1Char('=') + Attrib(key).ToText();
    p_HashCode = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5);
    return p_HashCode;
}

bool IDML_Style::Equals(const std::shared_ptr<VizuEqualsObj>& other)
{
    const auto style = std::dynamic_pointer_cast<IDML_Style>(other);
    if (!style) return false;
    return style->GetHashCode() == GetHashCode();
}

QStringList IDML_Style::GetXMLChildTags()
{
    return {};
}

XmlNode IDML_Style::GetXMLObject(XmlDocument&, VizuXMLExportOptions&)
{
    return {};
}

QStringList IDML_Style::GetXMLTags()
{
    return {QStringLiteral("ParagraphStyle"), QStringLiteral("CharacterStyle")};
}

bool IDML_Style::IsValid()
{
    return true;
}

// Empties the dictionary before letting go of it, so anyone else holding the dictionary given to
// New finds it empty too. Afterwards Attrib reads nil.
void IDML_Style::Destructor()
{
    if (p_Attributes) {
        p_Attributes->Clear();
        p_Attributes.reset();
    }
    p_AttributesKeys.clear();
    p_HashCode.clear();
}

QString IDML_Style::ToString()
{
    return QStringLiteral("Style [ID: ") + p_ID + QStringLiteral(", Name: ") + cp_Name() +
           QStringLiteral("]");
}

QString IDML_Style::cp_Name()
{
    return Attrib(kName).ToText();
}

// Goes through Attrib, so a manual style whose dictionary came without a "name" key keeps no name.
void IDML_Style::cp_Name(const QString& name)
{
    Attrib(kName, Variant(name));
}
