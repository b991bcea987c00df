#pragma once

#include <pugixml.hpp>
#include <QLocale>
#include <QString>

// Small readers and writers of the XML the host's packages hold.
namespace layouthost::PackageXml {

inline QString Text(pugi::xml_attribute attribute)
{
    return QString::fromUtf8(attribute.value());
}

inline QString Self(pugi::xml_node element)
{
    return Text(element.attribute("Self"));
}

// An element name without its namespace prefix ("idPkg:Story" is "Story").
inline QString LocalName(const char* name)
{
    const QString full = QString::fromUtf8(name);
    return full.mid(full.indexOf(QLatin1Char(':')) + 1);
}

inline QString LocalName(pugi::xml_node node)
{
    return LocalName(node.name());
}

inline bool Is(pugi::xml_node node, const char* name)
{
    return node.type() == pugi::node_element && qstrcmp(node.name(), name) == 0;
}

// A number as an attribute holds it: the shortest text that reads back as the same value.
inline QString Number(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Adds the attribute where the element has none; false when it holds that value already.
inline bool SetAttribute(pugi::xml_node element, const char* name, const QString& value)
{
    const QByteArray bytes = value.toUtf8();
    pugi::xml_attribute attribute = element.attribute(name);
    if (attribute && bytes == attribute.value()) return false;
    if (!attribute) attribute = element.append_attribute(name);
    attribute.set_value(bytes.constData());
    return true;
}

} // namespace layouthost::PackageXml
