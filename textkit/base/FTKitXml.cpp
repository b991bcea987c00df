#include "FTKitXml.h"

#include "framework/Variant.h"
#include "library/files/VizuModule_Log.h"

#include <cmath>

namespace FTKitXml {

QString numberText(double value)
{
    return Variant::NumberToText(value);
}

double number(const XmlNode& element, const QString& name)
{
    return Variant::TextToDouble(element.GetAttribute(name));
}

int32_t integer(const XmlNode& element, const QString& name)
{
    return Variant::DoubleToInt32(number(element, name));
}

std::optional<double> length(const XmlNode& element, const QString& name, const QString& reader)
{
    const double value = number(element, name);
    if (std::isfinite(value) && std::abs(value) <= maxLength) return value;
    VizuModule_Log::LogError(QStringLiteral("%1 : The length \"%2\" is refused: %3")
                                 .arg(reader, name, element.GetAttribute(name).left(40)));
    return std::nullopt;
}

XmlDocumentPtr parse(const QString& text)
{
    const XmlDocumentPtr document = XmlDocument::Create();
    document->LoadXml(text);
    return document;
}

QString text(const XmlDocument& document)
{
    return document.ToString();
}

} // namespace FTKitXml
