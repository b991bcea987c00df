#pragma once

#include <pugixml.hpp>
#include <QString>

// Script labels as a package keeps them: "KeyValuePair" elements with "Key"
// and "Value" in the "Label" of an element's "Properties". A document keeps
// its labels on the root of designmap.xml, a swatch on its element in
// Resources/Graphic.xml.
namespace layouthost::HostLabels {

// The value stored under the key (compared exactly); empty when there is none.
QString Read(pugi::xml_node owner, const QString& key);

// Empty when the key and value can be stored, else why not: a key must not be
// empty, and neither may hold a character that XML cannot carry.
QString Problem(const QString& key, const QString& value);

// Stores the value under the key, replacing the value of an existing pair.
// "Properties" is made as the owner's first child, where packages keep it.
void Write(pugi::xml_node owner, const QString& key, const QString& value);

} // namespace layouthost::HostLabels
