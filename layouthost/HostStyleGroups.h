#pragma once

#include "layouthost/HostDocument.h"

#include <optional>
#include <QJSValue>
#include <QString>
#include <QStringList>
#include <QVariant>

// A document's object and paragraph style groups and the styles in them, as
// Styles.xml keeps them: "ObjectStyleGroup" and "ParagraphStyleGroup"
// elements below the root group of their kind, each style and group named
// with the names of the groups around it ("Group:Style"). Scripts name a group
// or style by its "Self" and see its own name only.
namespace layouthost::HostStyleGroups {

enum class Kind { Object, Paragraph };

// The top-level groups, in the package's order; none when the package keeps
// no styles.
QStringList GroupIds(const HostDocument& document, Kind kind);
// The top-level group of that exact name; empty when there is none.
QString FindGroup(const HostDocument& document, Kind kind, const QString& name);
// A new top-level group after the others, named "Style Group <n>" after the
// first free number. Empty, with the reason, when the package keeps no styles.
QString AddGroup(HostDocument& document, Kind kind, QString* error);

// The styles directly inside a group, in the package's order.
QStringList StyleIds(const HostDocument& document, Kind kind, const QString& group, QString* error);
QString FindStyle(const HostDocument& document, Kind kind, const QString& group, const QString& name);
// A new style after the group's styles, named "Object Style <n>" or
// "Paragraph Style <n>" after the first free number.
QString AddStyle(HostDocument& document, Kind kind, const QString& group, QString* error);

// A group's "name"; invalid, with the reason, for anything else.
QVariant GroupProperty(const HostDocument& document, Kind kind, const QString& self, const QString& property,
                       QString* error);
bool SetGroupProperty(HostDocument& document, Kind kind, const QString& self, const QString& property,
                      const QJSValue& value, QString* error);

// What a style's property holds. A reference to another object is its
// "Self" with the kind of object it is ("paragraphStyle", or "swatch" for a
// colour of the document's colours); null when the property refers to nothing.
struct Value
{
    QVariant value;
    QString reference;
};

// Object styles: "name", "appliedParagraphStyle", "enableTextFrameGeneralOptions",
// "textFramePreferences.insetSpacing" (four insets in points),
// "transparencySettings.dropShadowSettings.mode" (a ShadowMode value),
// "fillTransparencySettings.blendingSettings.opacity". Paragraph styles:
// "name", "appliedFont", "pointSize", "fillColor". Any style of the kind is
// found by its "Self", in a group or not.
std::optional<Value> StyleProperty(const HostDocument& document, Kind kind, const QString& self,
                                   const QString& property, QString* error);
// A reference is given as the script object of what it refers to, or by its
// name.
bool SetStyleProperty(HostDocument& document, Kind kind, const QString& self, const QString& property,
                      const QJSValue& value, QString* error);

// "NONE" and "DROP" with their values, as the enumeration ShadowMode.
double ShadowModeValue(const char* name);

// A length in points from a number (points) or a measurement text such as
// "5px", "2mm", "1p6"; nothing for anything else.
std::optional<double> Points(const QJSValue& value);

} // namespace layouthost::HostStyleGroups
