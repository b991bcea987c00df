/*
 * Keeps one mix of four style IDs and its display values in a dictionary and derives from them a
 * hash text for comparison, descriptions for lists, and the editor's character style. Constructor
 * stores just the four IDs; the names and display values must be stored through Attrib before
 * descriptions or the character style are asked for. One mutex guards the key list, the hash text
 * and the character style, which are built on first use. It is not recursive and is held while
 * texts are read, so TextOf and the reading Attrib have to stay free of locks.
 */
#include "model/styles/QMCombStyle.h"

#include "framework/EndOfLine.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_Strings.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/files/VizuModule_Log.h"
#include "model/styles/QMCombStyles.h"
#include "model/styles/QMModule_Color.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kName = QStringLiteral("name");
const QString kParaStyleName = QStringLiteral("ParaStyleName");
const QString kParaStyleID = QStringLiteral("ParaStyleID");
const QString kParaManStyleID = QStringLiteral("ParaManStyleID");
const QString kCharStyleName = QStringLiteral("CharStyleName");
const QString kCharStyleID = QStringLiteral("CharStyleID");
const QString kCharManStyleID = QStringLiteral("CharManStyleID");
const QString kPointSize = QStringLiteral("PointSize");
const QString kFontColor = QStringLiteral("FontColor");
const QString kFillTint = QStringLiteral("FillTint");
const QString kBuiltInPrefix = QStringLiteral("$ID/");

QString Caption(const char* name)
{
    return VizuConstUtil_Language::GetTextCaption(QString::fromLatin1(name), false);
}

} // namespace

QMCombStylePtr QMCombStyle::New(const QString& paragraphStyleID, const QString& paragraphManualStyleID,
                                const QString& characterStyleID, const QString& characterManualStyleID)
{
    auto style = std::make_shared<QMCombStyle>();
    style->Constructor(paragraphStyleID, paragraphManualStyleID, characterStyleID, characterManualStyleID);
    return style;
}

QMCombStyle::QMCombStyle() : p_Attributes(std::make_shared<Dictionary>()) {}

void QMCombStyle::Constructor(const QString& paragraphStyleID, const QString& paragraphManualStyleID,
                              const QString& characterStyleID, const QString& characterManualStyleID)
{
    Attrib(kParaStyleID, Variant(paragraphStyleID));
    Attrib(kParaManStyleID, Variant(paragraphManualStyleID));
    Attrib(kCharStyleID, Variant(characterStyleID));
    Attrib(kCharManStyleID, Variant(characterManualStyleID));
}

// ---- Attributes ------------------------------------------------------------------

QStringList QMCombStyle::AttribKeys()
{
    const std::lock_guard lock(m_cacheMutex);
    // Built under the lock and returned as a copy, so the caller can search the list after the
    // lock is released.
    if (p_AttributesKeys.isEmpty())
        p_AttributesKeys << kName << kParaStyleName << kParaStyleID << kParaManStyleID << kCharStyleName
                         << kCharStyleID << kCharManStyleID << QMCombStyles::AttribKeys();
    return p_AttributesKeys;
}

Variant QMCombStyle::Attrib(const QString& key)
{
    if (!p_Attributes || !p_Attributes->HasKey(key)) {
        VizuModule_Log::LogError(QStringLiteral("QMCombStyle.Attrib : Invalid QMCombStyle attribute: ") +
                                 key);
        // An empty text rather than nil lets the callers go on: it counts as size 0, as false and
        // as a black font colour.
        return Variant(QString());
    }
    return p_Attributes->Value(key);
}

void QMCombStyle::Attrib(const QString& key, const Variant& value)
{
    if (!p_Attributes || !AttribKeys().contains(key, Qt::CaseInsensitive)) return;
    p_Attributes->SetValue(key, value);
    // AttribKeys has taken and released the mutex by now; locking before that call would block the
    // thread on its own lock. Any stored key empties the hash text, though only the four IDs enter
    // it.
    const std::lock_guard lock(m_cacheMutex);
    p_HashCode.clear();
}

QString QMCombStyle::TextOf(const QString& key)
{
    return Attrib(key).ToText();
}

bool QMCombStyle::TruthOf(const QString& key)
{
    // Only the word itself counts as true: "TRUE" does, while "1" and the empty text do not.
    return TextOf(key).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QString QMCombStyle::cp_ParagraphStyleID()
{
    return TextOf(kParaStyleID);
}

void QMCombStyle::cp_ParagraphStyleID(const QString& id)
{
    // The ID setters store through Attrib rather than straight into the dictionary, so that the
    // hash text is emptied and built again from the new ID.
    Attrib(kParaStyleID, Variant(id));
}

QString QMCombStyle::cp_ParagraphManualStyleID()
{
    return TextOf(kParaManStyleID);
}

void QMCombStyle::cp_ParagraphManualStyleID(const QString& id)
{
    Attrib(kParaManStyleID, Variant(id));
}

QString QMCombStyle::cp_CharacterStyleID()
{
    return TextOf(kCharStyleID);
}

void QMCombStyle::cp_CharacterStyleID(const QString& id)
{
    Attrib(kCharStyleID, Variant(id));
}

QString QMCombStyle::cp_CharacterManualStyleID()
{
    return TextOf(kCharManStyleID);
}

void QMCombStyle::cp_CharacterManualStyleID(const QString& id)
{
    Attrib(kCharManStyleID, Variant(id));
}

// ---- Identity ----------------------------------------------------------------------

QString QMCombStyle::GetHashCode()
{
    const std::lock_guard lock(m_cacheMutex);
    // Four end marks make even a mix of empty IDs non-empty, so an empty text can stand for "not
    // built yet". The marks also keep the places apart: P1, empty, C1, empty gives "P1;;C1;;",
    // while P1, C1, empty, empty gives "P1;C1;;;".
    if (p_HashCode.isEmpty()) {
        const QChar end(u';');
        p_HashCode = cp_ParagraphStyleID() + end + cp_ParagraphManualStyleID() + end + cp_CharacterStyleID() +
                     end + cp_CharacterManualStyleID() + end;
    }
    return p_HashCode;
}

bool QMCombStyle::Equals(const std::shared_ptr<VizuEqualsObj>& other)
{
    const auto style = std::dynamic_pointer_cast<QMCombStyle>(other);
    if (!style) return false;
    // Compares the four IDs alone, not the names, display values or integer ID. Each call gives up
    // its own lock before it returns, so comparing a style with itself does not block.
    return style->GetHashCode().compare(GetHashCode(), Qt::CaseInsensitive) == 0;
}

Variant QMCombStyle::GetID()
{
    return Variant(p_ID);
}

void QMCombStyle::SetID(const Variant& id)
{
    p_ID = id.ToInt32();
}

QString QMCombStyle::GetPaddedID(int32_t width)
{
    const QString text = QString::number(GetID().ToInt32());
    if (width < 2) return text;
    return VizuModule_Strings::Pad(text, QStringLiteral("0"), width);
}

bool QMCombStyle::IsValid()
{
    static const QString method = QStringLiteral("QMCombStyle.IsValid");
    // The bounds 0 and -1 ask for 0 or more without an upper limit, so a style fails until its
    // initial -1 has been replaced.
    return VizuConstUtil_Number::CheckPositiveNumber(method, p_ID, QStringLiteral("Style ID"), 0, -1) &&
           VizuConstUtil_ValidObj::CheckIsValid(method, Variant(p_Attributes),
                                                QStringLiteral("Style Attributes Dictionary"), false);
}

QString QMCombStyle::ToString()
{
    const QChar comma(u',');
    return QStringLiteral("Style: ") + QString::number(p_ID) + QStringLiteral(" [") + cp_ParagraphStyleID() +
           comma + cp_ParagraphManualStyleID() + comma + cp_CharacterStyleID() + comma +
           cp_CharacterManualStyleID() + QStringLiteral("]");
}

// ---- Descriptions -------------------------------------------------------------------

QString QMCombStyle::GetName()
{
    const QString characterName = TextOf(kCharStyleName);
    // A name with the prefix is passed over: with "$ID/None" for the character style and "Body"
    // for the paragraph style, the result is "Body".
    if (!VizuModule_Strings::StartsWith(characterName, kBuiltInPrefix)) return characterName;
    const QString paragraphName = TextOf(kParaStyleName);
    if (!VizuModule_Strings::StartsWith(paragraphName, kBuiltInPrefix)) return paragraphName;
    return VizuConstUtil_Language::GetTextMessage(QStringLiteral("DefaultStyle"), false);
}

QString QMCombStyle::GetContents(bool detailed, int32_t idWidth)
{
    const QString idText = GetPaddedID(idWidth);
    const QString name = GetName();
    const QString sizeText = TextOf(kPointSize) + TextOf(QStringLiteral("FontSizeUnit"));
    const QString fontText = VizuModule_Strings::Append(TextOf(QStringLiteral("FontDisplay")), sizeText,
                                                        QStringLiteral(" "), true);
    QString otherText = TextOf(QStringLiteral("FontStyle"));
    const QString listSeparator = QStringLiteral(", ");
    otherText = VizuModule_Strings::Append(otherText, Caption("StyleInfo_Other_Underlined"), listSeparator,
                                           TruthOf(QStringLiteral("Underline")));
    otherText = VizuModule_Strings::Append(otherText, Caption("StyleInfo_Other_Strikethru"), listSeparator,
                                           TruthOf(QStringLiteral("Strikethru")));

    if (!detailed) {
        QString line = idText + QStringLiteral(" - ");
        // Without a name the brackets go too, and the row reads like "07 - Times 12pt".
        if (!name.isEmpty()) line += QStringLiteral("[ ") + name + QStringLiteral(" ]:  ");
        return line + fontText;
    }
    const QChar blank(u' ');
    const QStringList lines{
        Caption("StyleInfo_ID") + blank + idText,
        Caption("StyleInfo_Name") + blank + name,
        Caption("StyleInfo_Font") + blank + fontText,
        Caption("StyleInfo_Capitalization") + blank + TextOf(QStringLiteral("Capitalization")),
        Caption("StyleInfo_Justification") + blank + TextOf(QStringLiteral("Justification")),
        Caption("StyleInfo_Other") + blank + otherText,
    };
    return lines.join(EndOfLine());
}

// ---- Display ---------------------------------------------------------------------

Color QMCombStyle::GetColor()
{
    const Color color = Color::FromVariant(Attrib(kFontColor));
    const double tint = Variant::TextToDouble(TextOf(kFillTint)) / 100.0;
    // An empty, zero or negative tint leaves the colour alone; run through the formula, 0 would
    // turn every colour white. Written as a negated test, it also catches a value that is not a
    // number.
    if (!(tint > 0.0)) return color;
    // Mixed toward white: a tint of 100 leaves the colour as it is. Rounded, so
    // that 20 % of black gives 204; a tint over 100 is clamped by FromRGB.
    const auto channel = [tint](int value) {
        // Scales the distance from white: at a tint of 50, a channel of 55 lies 200 below 255,
        // keeps 100 of that and becomes 155.
        return static_cast<int>(std::lround(255.0 - tint * (255 - value)));
    };
    return Color::FromRGB(channel(color.Red()), channel(color.Green()), channel(color.Blue()));
}

bool QMCombStyle::HasLightColoredFont()
{
    // Judges the tinted colour by the same test that BuildRTFCharacterStyle applies before
    // darkening, so both agree on what is bright.
    return QMModule_Color::IsBrightColor(GetColor());
}

bool QMCombStyle::HasSmallFontSize()
{
    // The size is made whole before the comparison, so the answer for a fractional size just under
    // 10 depends on how DoubleToInt32 converts it.
    return Variant::DoubleToInt32(Variant::TextToDouble(TextOf(kPointSize))) < 10;
}

RTFCharacterStylePtr QMCombStyle::GetRTFCharacterStyle(int32_t minimumSize, bool darken)
{
    const double pointSize = Variant::TextToDouble(TextOf(kPointSize));
    // A minimum of 10 lifts size 8 to 10, giving 13; with a minimum of -1 a size of 20 stands and
    // gives 26.
    const double displaySize = std::max(static_cast<double>(minimumSize), pointSize) * 1.3;
    const int32_t wholeSize = Variant::DoubleToInt32(displaySize);
    // Held until the return, so that style, size and flag change together. The build runs under it
    // and may use only methods that do not lock: GetHashCode, AttribKeys or the storing Attrib
    // would block here.
    const std::lock_guard lock(m_cacheMutex);
    // Keyed on what the style is built from, so switching "display light
    // colours darker" takes effect at once.
    if (p_RTFCharacterStyle && p_RTFCharacterStyleFontSize == wholeSize &&
        p_RTFCharacterStyleDarken == darken)
        return p_RTFCharacterStyle;
    // One style is kept at a time: another size or flag replaces it, while pointers handed out
    // earlier keep their own style alive.
    p_RTFCharacterStyle = BuildRTFCharacterStyle(wholeSize, darken);
    p_RTFCharacterStyleFontSize = wholeSize;
    p_RTFCharacterStyleDarken = darken;
    return p_RTFCharacterStyle;
}

RTFCharacterStylePtr QMCombStyle::BuildRTFCharacterStyle(int32_t wholeSize, bool darken)
{
    const int32_t id = GetID().ToInt32();
    auto style = std::make_shared<RTFCharacterStyle>(QString::number(id));
    style->setStyleNumber(id);
    // Searched for within the text, so "Bold Italic" counts as italic too.
    const bool italic =
        VizuModule_Strings::Contains(TextOf(QStringLiteral("FontStyle")), QStringLiteral("Italic"));
    Color color = GetColor();
    if (darken && QMModule_Color::IsBrightColor(color)) {
        // Logged when a style is built; a kept one handed out again adds no line.
        VizuModule_Log::LogInfo(QStringLiteral("QMCombStyle.GetRTFCharacterStyle : Darkening color: ") +
                                QMModule_Color::ColorToString(color));
        color = QMModule_Color::DarkenColor(color);
    }
    style->setUnderline(TruthOf(QStringLiteral("Underline")));
    style->setStrikeThrough(TruthOf(QStringLiteral("Strikethru")));
    style->setFontSize(wholeSize);
    style->setFontName(TextOf(QStringLiteral("FontName")));
    style->setTextColor(color.Packed());
    style->setItalic(italic);
    return style;
}

// ---- XML and tear-down ---------------------------------------------------------------

QStringList QMCombStyle::GetXMLChildTags()
{
    return {};
}

XmlNode QMCombStyle::GetXMLObject(XmlDocument&, VizuXMLExportOptions&)
{
    return {};
}

QStringList QMCombStyle::GetXMLTags()
{
    return {};
}

void QMCombStyle::Load(const XmlNode& node)
{
    VizuConstUtil_XML::CheckXMLObject(QStringLiteral("QMCombStyle.Load"), node, *this,
                                      QStringLiteral("XML Style Object"));
}

void QMCombStyle::Destructor()
{
    // The test lets a second call pass. Afterwards the reading Attrib logs an error and gives an
    // empty text, and stores are ignored.
    if (p_Attributes) {
        p_Attributes->Clear();
        p_Attributes.reset();
    }
    // AttribKeys fills the list under this mutex, so it is emptied under it as well.
    const std::lock_guard lock(m_cacheMutex);
    p_AttributesKeys.clear();
}
