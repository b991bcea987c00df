/*
 * Reads a page element's transform text, keeps that text in a dictionary and hands the base matrix
 * the same six numbers rearranged as rows. Setup has to run before Load, because Load stores and
 * rereads the text through the two Attrib overloads, which need the dictionary. Once Destructor
 * has dropped the dictionary, Attrib stores nothing and a read gives empty text.
 */
#include "idml/IDML_TransformMatrix.h"

#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_Log.h"

namespace {

const QString kItemTransform = QStringLiteral("ItemTransform");

} // namespace

std::shared_ptr<IDML_TransformMatrix> IDML_TransformMatrix::New(const XmlNode& node)
{
    auto matrix = std::make_shared<IDML_TransformMatrix>();
    matrix->Constructor(node);
    return matrix;
}

void IDML_TransformMatrix::Constructor(const XmlNode& node)
{
    Setup();
    Load(node);
}

void IDML_TransformMatrix::Setup()
{
    VizuMatrix::Setup();
    p_Attributes = std::make_shared<Dictionary>();
}

QStringList IDML_TransformMatrix::AttribKeys()
{
    // Filled on the first call, and again on the next call after Destructor has cleared it, so a
    // caller never gets an empty list.
    if (p_AttributesKeys.isEmpty()) p_AttributesKeys << kItemTransform;
    return p_AttributesKeys;
}

Variant IDML_TransformMatrix::Attrib(const QString& key)
{
    if (p_Attributes && p_Attributes->HasKey(key)) return Variant(p_Attributes->Value(key).ToText());
    VizuModule_Log::LogError(
        QStringLiteral("IDML_TransformMatrix.Attrib : Invalid IDML_TransformMatrix attribute: ") + key);
    return Variant(QString());
}

void IDML_TransformMatrix::Attrib(const QString& key, const Variant& value)
{
    if (!p_Attributes || !AttribKeys().contains(key, Qt::CaseInsensitive)) return;
    p_Attributes->SetValue(key, value);
}

void IDML_TransformMatrix::Load(const XmlNode& node)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("IDML_TransformMatrix.Load"), node.ToVariant(),
                                              QStringLiteral("XML Object"), true))
        return;
    for (const QString& key : AttribKeys())
        Attrib(key, Variant(node.GetAttribute(key)));
    // The split keeps empty parts, so a doubled blank among six numbers gives seven parts and an
    // empty text gives one. In both cases the matrix keeps the values it had.
    const QStringList parts = Attrib(kItemTransform).ToText().split(QLatin1Char(' '));
    if (parts.size() != 6) return;
    const QString space = QStringLiteral(" ");
    // The text runs down the columns while SetValues gets rows: "1 2 3 4 50 60" becomes "1 3 50; 2
    // 4 60; 0 0 1".
    const QString rows = parts[0] + space + parts[2] + space + parts[4] + QStringLiteral("; ") + parts[1] +
                         space + parts[3] + space + parts[5] + QStringLiteral("; 0 0 1");
    SetValues(rows);
}

QStringList IDML_TransformMatrix::GetXMLChildTags()
{
    return {};
}

XmlNode IDML_TransformMatrix::GetXMLObject(XmlDocument&, VizuXMLExportOptions&)
{
    return {};
}

QStringList IDML_TransformMatrix::GetXMLTags()
{
    return {};
}

bool IDML_TransformMatrix::IsValid()
{
    if (VizuMatrix::IsValid() && p_Attributes) return true;
    return VizuConstUtil_ValidObj::CheckIsValid(
        QStringLiteral("IDML_TransformMatrix.IsValid"), Variant(p_Attributes),
        QStringLiteral("Transform Matrix Attributes Dictionary"), true);
}

void IDML_TransformMatrix::Destructor()
{
    p_AttributesKeys.clear();
    // A second call stops here.
    if (!p_Attributes) return;
    p_Attributes->Clear();
    p_Attributes.reset();
}
