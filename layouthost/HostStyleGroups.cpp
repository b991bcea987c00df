/*
 * Reads and edits the object and paragraph styles of a document, and the groups that hold them,
 * straight in the pugixml tree of its styles entry. Calls that take a "Self" look the element up
 * anew, so no node handle is kept from one call to the next. Kind selects a Names table, which
 * lets both trees share the code for groups, names and creation; only the style properties have
 * separate readers and setters. Setters check the value before they write, and a change to the
 * tree is followed by EntryChanged for the styles entry.
 */
#include "layouthost/HostStyleGroups.h"

#include "layouthost/HostColors.h"
#include "layouthost/HostEnumerations.h"
#include "layouthost/HostSelfIds.h"
#include "layouthost/PackageXml.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <QRegularExpression>
#include <utility>
#include <vector>

namespace layouthost::HostStyleGroups {

namespace {

using PackageXml::Is;
using PackageXml::Number;
using PackageXml::Self;
using PackageXml::SetAttribute;

using HostEnumerations::FourCharCode;

// The element names and wording that differ between the two kinds. The root's element name is not
// the group's, and that is what ends the climb in PathOf.
struct Names
{
    const char* root;
    const char* group;
    const char* style;
    const char* label;        // in messages
    const char* defaultStyle; // a new style's name before its number
};

const Names& NamesOf(Kind kind)
{
    static const Names object{"RootObjectStyleGroup", "ObjectStyleGroup", "ObjectStyle", "object style",
                              "Object Style"};
    static const Names paragraph{"RootParagraphStyleGroup", "ParagraphStyleGroup", "ParagraphStyle",
                                 "paragraph style", "Paragraph Style"};
    return kind == Kind::Object ? object : paragraph;
}

// Names that start with this prefix are shown to scripts without it: "$ID/[None]" reads as
// "[None]".
const QString kBuiltInPrefix = QStringLiteral("$ID/");
const QString kNoParagraphStyle = QStringLiteral("ParagraphStyle/$ID/[No paragraph style]");
// Stands in AppliedParagraphStyle for no style at all, which scripts see as null. A missing
// attribute is a different case and reads as kNoParagraphStyle.
constexpr const char* kNoReference = "n";

// One mode in its three forms: name is what ShadowModeValue looks up, code becomes the number that
// scripts pass and receive, and idml is the text kept in the Mode attribute. The array of five
// holds four characters and the closing zero.
struct ShadowMode
{
    const char* name;
    const char code[5];
    const char* idml;
};

constexpr std::array<ShadowMode, 2> kShadowModes{{
    {"NONE", "shNo", "None"},
    {"DROP", "shDr", "Drop"},
}};

QString StylesEntry(const HostDocument& document)
{
    return document.Package().PartEntry("Styles");
}

// Null when the styles entry has no root of that kind. pugixml lets a null node be searched and
// iterated as if it were empty, so the readers need no check of their own; AddGroup, which has to
// append, does check.
pugi::xml_node RootGroup(const HostDocument& document, Kind kind)
{
    return document.Package().Root(StylesEntry(document)).child(NamesOf(kind).root);
}

// Searches at any depth below the root, so styles in nested groups are found too. An empty "Self"
// is turned away first because pugixml reads a missing attribute as an empty string, which would
// match an element that has none. The element name is compared as well, so the "Self" of a group
// never yields a style.
pugi::xml_node FindBySelf(const pugi::xml_node& root, const char* element, const QString& self)
{
    if (!root || self.isEmpty()) return {};
    const QByteArray wanted = self.toUtf8();
    return root.find_node([&](const pugi::xml_node& node) {
        return Is(node, element) && wanted == node.attribute("Self").value();
    });
}

// ---- Names ------------------------------------------------------------------------------

QString Joined(const QString& path, const QString& own)
{
    // An empty path adds no colon, so names at the top level stay bare.
    return path.isEmpty() ? own : path + QLatin1Char(':') + own;
}

// The element's own name, given the names of the groups around it.
QString OwnName(const pugi::xml_node& element, const QString& path)
{
    QString name = QString::fromUtf8(element.attribute("Name").value());
    if (name.startsWith(kBuiltInPrefix)) name.remove(0, kBuiltInPrefix.size());
    // With the path "Body", the stored name "Body:Lead" becomes "Lead". A stored name that does
    // not begin with the path is taken whole.
    if (!path.isEmpty() && name.startsWith(path + QLatin1Char(':'))) name.remove(0, path.size() + 1);
    return name;
}

// The own names of the groups around the element, outermost first, joined by ":".
QString PathOf(const pugi::xml_node& element, const Names& names)
{
    // The climb meets the innermost group first, but an own name can be cut out only once the path
    // around it is known. The groups are therefore collected and then walked in reverse: groups
    // stored as "A" and "A:B" give the path "A", then "A:B".
    std::vector<pugi::xml_node> groups;
    for (pugi::xml_node parent = element.parent(); Is(parent, names.group); parent = parent.parent())
        groups.push_back(parent);
    QString path;
    for (auto group = groups.rbegin(); group != groups.rend(); ++group)
        path = Joined(path, OwnName(*group, path));
    return path;
}

QString OwnName(const pugi::xml_node& element, const Names& names)
{
    return OwnName(element, PathOf(element, names));
}

// Stores the full name, with a path computed from the names the surrounding groups have at this
// moment. Those groups must have their final names before this is called.
void WriteName(pugi::xml_node element, const Names& names, const QString& own)
{
    pugi::xml_attribute name = element.attribute("Name");
    if (!name) name = element.append_attribute("Name");
    name.set_value(Joined(PathOf(element, names), own).toUtf8().constData());
}

// The sibling of that kind and own name; null when there is none.
pugi::xml_node Sibling(const pugi::xml_node& parent, const char* element, const Names& names,
                       const QString& own)
{
    // All the children share one path, so it is built once from the parent; directly below the
    // root it is empty. The comparison is case-sensitive, and as only one element name is looked
    // at, a group and a style side by side may bear the same name.
    const QString path =
        Is(parent, names.group) ? Joined(PathOf(parent, names), OwnName(parent, names)) : QString();
    for (const pugi::xml_node child : parent.children(element))
        if (OwnName(child, path) == own) return child;
    return {};
}

QString FirstFreeName(const pugi::xml_node& parent, const char* element, const Names& names,
                      const QString& stem)
{
    // Takes the lowest free number and so fills gaps: with "Object Style 1" and "Object Style 3"
    // present, the result is "Object Style 2".
    int number = 1;
    while (Sibling(parent, element, names, QStringLiteral("%1 %2").arg(stem).arg(number)))
        ++number;
    return QStringLiteral("%1 %2").arg(stem).arg(number);
}

// Renames the element; the groups and styles inside it keep their own names
// under the new path.
void Rename(pugi::xml_node element, const Names& names, const QString& own)
{
    // The own names are gathered before anything is written. OwnName strips the path by the
    // present names of the groups, so after the outer rename it would no longer recognise the old
    // path in the names inside.
    std::vector<std::pair<pugi::xml_node, QString>> inside;
    struct Collector : pugi::xml_tree_walker
    {
        const Names& names;
        std::vector<std::pair<pugi::xml_node, QString>>& inside;
        Collector(const Names& n, std::vector<std::pair<pugi::xml_node, QString>>& i) : names(n), inside(i) {}
        bool for_each(pugi::xml_node& node) override
        {
            if (Is(node, names.group) || Is(node, names.style))
                inside.emplace_back(node, OwnName(node, names));
            return true;
        }
    } collector(names, inside);
    element.traverse(collector);
    // The outer name is written first, and the traversal listed parents before their children, so
    // each WriteName below sees finished groups. Renaming "A" to "X" with "A:B" and "A:B:C" inside
    // stores "X", "X:B" and "X:B:C". The "Self" values stay as they were, so references to these
    // elements still hold.
    WriteName(element, names, own);
    for (const auto& [node, name] : inside)
        WriteName(node, names, name);
}

bool SetName(HostDocument& document, pugi::xml_node element, const Names& names, const QString& kindLabel,
             const QJSValue& value, QString* error)
{
    if (!value.isString()) {
        *error = QStringLiteral("Invalid value for set property 'name': %1 is not a string.")
                     .arg(value.toString());
        return false;
    }
    const QString own = value.toString();
    // A colon separates the groups in a stored name, so one inside an own name would make the path
    // ambiguous.
    if (own.isEmpty() || own.contains(QLatin1Char(':'))) {
        *error = QStringLiteral("Invalid value for set property 'name': \"%1\" is not a name a %2 can have.")
                     .arg(own, kindLabel);
        return false;
    }
    // The search can return the element itself: setting the name it already has succeeds without a
    // rename or a change notice. Only another sibling with the same element name makes the name
    // taken.
    const pugi::xml_node other = Sibling(element.parent(), element.name(), names, own);
    if (other == element) return true;
    if (other) {
        *error = QStringLiteral("The name \"%1\" is already in use by another %2.").arg(own, kindLabel);
        return false;
    }
    Rename(element, names, own);
    document.EntryChanged(StylesEntry(document));
    return true;
}

// ---- Elements and attributes --------------------------------------------------------------

pugi::xml_node Child(pugi::xml_node element, const char* name, bool create)
{
    pugi::xml_node child = element.child(name);
    if (!child && create) child = element.append_child(name);
    return child;
}

// "Properties" stands first among an element's children.
pugi::xml_node PropertiesOf(pugi::xml_node element, bool create)
{
    pugi::xml_node properties = element.child("Properties");
    if (!properties && create) properties = element.prepend_child("Properties");
    return properties;
}

// The element at the end of the path of child names; null (or made, with
// create) where one is missing.
pugi::xml_node Descend(pugi::xml_node element, std::initializer_list<const char*> path, bool create)
{
    for (const char* name : path) {
        if (!element) return {};
        // "Properties" goes through PropertiesOf because a new one has to be put in front, while
        // Child appends.
        element =
            qstrcmp(name, "Properties") == 0 ? PropertiesOf(element, create) : Child(element, name, create);
    }
    return element;
}

QString InvalidValue(const QString& property, const QJSValue& value, const QString& expected)
{
    // Only the last part of a dotted property is named, so "textFramePreferences.insetSpacing"
    // appears as "insetSpacing". String values are quoted, which tells "12" from 12 in the
    // message.
    return QStringLiteral("Invalid value for set property '%1': %2. Expected %3.")
        .arg(property.section(QLatin1Char('.'), -1),
             value.isString() ? QStringLiteral("\"%1\"").arg(value.toString()) : value.toString(), expected);
}

QString NoSuchProperty(const Names& names, const QString& property)
{
    return QStringLiteral("A %1 has no property \"%2\".").arg(QString::fromLatin1(names.label), property);
}

// The "Self" that a script value names: a script object of that kind, or the
// name of an element among the candidates. Empty when it names none.
QString Referenced(const QJSValue& value, const QString& kind, const pugi::xml_node& within,
                   const std::function<bool(const pugi::xml_node&)>& candidate)
{
    // An object must carry the right _kind, and its _self is searched at any depth, so a style
    // inside a group can be named this way. A _self that is no longer there gives an empty result;
    // the lookup by name is not tried for it.
    if (value.isObject() && value.property(QStringLiteral("_kind")).toString() == kind) {
        const QString self = value.property(QStringLiteral("_self")).toString();
        const QByteArray wanted = self.toUtf8();
        const pugi::xml_node found = within.find_node([&](const pugi::xml_node& node) {
            return candidate(node) && wanted == node.attribute("Self").value();
        });
        return found ? self : QString();
    }
    if (!value.isString()) return {};
    // A name is looked for among the direct children only, and the first match wins. The built-in
    // prefix is dropped before comparing, so scripts write "[No paragraph style]" without it.
    for (const pugi::xml_node node : within.children()) {
        if (!candidate(node)) continue;
        QString name = QString::fromUtf8(node.attribute("Name").value());
        if (name.startsWith(kBuiltInPrefix)) name.remove(0, kBuiltInPrefix.size());
        if (name == value.toString()) return Self(node);
    }
    return {};
}

// ---- Object style properties ---------------------------------------------------------------

const std::initializer_list<const char*> kInsetPath{"TextFramePreference", "Properties", "InsetSpacing"};
const std::initializer_list<const char*> kShadowPath{"TransparencySetting", "DropShadowSetting"};
const std::initializer_list<const char*> kFillBlendingPath{"FillTransparencySetting", "BlendingSetting"};

QVariantList Insets(const pugi::xml_node& style)
{
    // Two stored forms are read: a list of four items, or a single number as the element's text
    // that holds for all four sides, so "6" gives 6, 6, 6, 6. A missing element or a list of
    // another length gives zeros.
    const pugi::xml_node spacing = Descend(style, kInsetPath, false);
    QVariantList insets;
    for (const pugi::xml_node item : spacing.children("ListItem"))
        insets << item.text().as_double();
    if (insets.size() == 4) return insets;
    const double all = spacing && !spacing.child("ListItem") ? spacing.text().as_double() : 0.0;
    return {all, all, all, all};
}

// False when the value is refused (with the reason) or the insets are those already.
bool SetInsets(pugi::xml_node style, const QString& property, const QJSValue& value, QString* error)
{
    // An array of any length but four leaves the vector empty and so fails the check below. A
    // single value is parsed once and repeated: "1in" gives 72 four times. Whatever Points cannot
    // read stays an empty optional and is refused as well.
    std::vector<std::optional<double>> insets;
    if (value.isArray()) {
        if (value.property(QStringLiteral("length")).toInt() == 4)
            for (quint32 i = 0; i < 4; ++i)
                insets.push_back(Points(value.property(i)));
    } else {
        insets.assign(4, Points(value));
    }
    const bool valid = insets.size() == 4 && std::all_of(insets.begin(), insets.end(), [](const auto& inset) {
                           return inset && *inset >= 0 && *inset <= 8640;
                       });
    if (!valid) {
        *error = InvalidValue(property, value,
                              QStringLiteral("a length from 0 to 8640 points or an array of four of them"));
        return false;
    }
    QVariantList wanted;
    for (const auto& inset : insets)
        wanted << *inset;
    // The element's presence is tested as well as its value: a missing one reads as four zeros,
    // and without the first test an explicit inset of 0 would never be written.
    if (Descend(style, kInsetPath, false) && Insets(style) == wanted) return false;
    pugi::xml_node spacing = Descend(style, kInsetPath, true);
    // The old content is cleared completely, text as well as items, since it may be in the
    // single-number form.
    while (spacing.first_child())
        spacing.remove_child(spacing.first_child());
    SetAttribute(spacing, "type", QStringLiteral("list"));
    for (const auto& inset : insets) {
        pugi::xml_node item = spacing.append_child("ListItem");
        item.append_attribute("type").set_value("unit");
        item.text().set(Number(*inset).toUtf8().constData());
    }
    return true;
}

// Where the style holds no value, a fixed default is returned: opacity 100, shadow mode None,
// general options off. The second field of a Value names the kind of object that a "Self" in the
// first belongs to, and is empty for plain values.
std::optional<Value> ObjectStyleProperty(const pugi::xml_node& style, const QString& property, QString* error)
{
    const Names& names = NamesOf(Kind::Object);
    if (property == QLatin1String("name")) return Value{OwnName(style, names), {}};
    if (property == QLatin1String("appliedParagraphStyle")) {
        const pugi::xml_attribute held = style.attribute("AppliedParagraphStyle");
        const QString self = held ? QString::fromUtf8(held.value()) : kNoParagraphStyle;
        if (self == QLatin1String(kNoReference)) return Value{QVariant::fromValue(nullptr), {}};
        return Value{self, QStringLiteral("paragraphStyle")};
    }
    if (property == QLatin1String("enableTextFrameGeneralOptions"))
        return Value{style.attribute("EnableTextFrameGeneralOptions").as_bool(false), {}};
    if (property == QLatin1String("textFramePreferences.insetSpacing")) return Value{Insets(style), {}};
    if (property == QLatin1String("transparencySettings.dropShadowSettings.mode")) {
        const pugi::xml_attribute mode = Descend(style, kShadowPath, false).attribute("Mode");
        const QString held = mode ? QString::fromUtf8(mode.value()) : QStringLiteral("None");
        // A mode outside the table is reported as an error, so a script cannot mistake it for one
        // of the known two.
        for (const ShadowMode& known : kShadowModes)
            if (held == QLatin1String(known.idml)) return Value{FourCharCode(known.code), {}};
        *error = QStringLiteral("The object style's drop shadow mode is not known here: %1").arg(held);
        return std::nullopt;
    }
    if (property == QLatin1String("fillTransparencySettings.blendingSettings.opacity"))
        return Value{Descend(style, kFillBlendingPath, false).attribute("Opacity").as_double(100.0), {}};
    *error = NoSuchProperty(names, property);
    return std::nullopt;
}

// The result tells whether the XML changed, not whether the value was accepted: false can mean a
// refusal or a value that is already held. Only error tells the two apart, and SetStyleProperty
// relies on that.
bool SetObjectStyleProperty(HostDocument& document, pugi::xml_node style, const QString& property,
                            const QJSValue& value, QString* error)
{
    if (property == QLatin1String("appliedParagraphStyle")) {
        // Null is stored as the marker. Anything else must resolve to the "Self" of a paragraph
        // style in this document, so no reference to a missing style is written.
        QString self = QString::fromLatin1(kNoReference);
        if (!value.isNull()) {
            self = Referenced(value, QStringLiteral("paragraphStyle"), RootGroup(document, Kind::Paragraph),
                              [](const pugi::xml_node& node) { return Is(node, "ParagraphStyle"); });
            if (self.isEmpty()) {
                *error = InvalidValue(property, value, QStringLiteral("a paragraph style, its name or null"));
                return false;
            }
        }
        return SetAttribute(style, "AppliedParagraphStyle", self);
    }
    if (property == QLatin1String("enableTextFrameGeneralOptions")) {
        if (!value.isBool()) {
            *error = InvalidValue(property, value, QStringLiteral("a boolean"));
            return false;
        }
        return SetAttribute(style, "EnableTextFrameGeneralOptions",
                            value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
    }
    if (property == QLatin1String("textFramePreferences.insetSpacing")) {
        return SetInsets(style, property, value, error);
    }
    if (property == QLatin1String("transparencySettings.dropShadowSettings.mode")) {
        // The elements on the path are created only once a code has matched, so a refused value
        // leaves no empty elements behind.
        for (const ShadowMode& known : kShadowModes)
            if (value.isNumber() && value.toNumber() == FourCharCode(known.code))
                return SetAttribute(Descend(style, kShadowPath, true), "Mode",
                                    QString::fromLatin1(known.idml));
        *error = InvalidValue(property, value, QStringLiteral("a ShadowMode"));
        return false;
    }
    if (property == QLatin1String("fillTransparencySettings.blendingSettings.opacity")) {
        const double opacity = value.toNumber();
        // The range is written as a negation so that NaN, for which both comparisons are false, is
        // refused too. A string such as "50" is refused by isNumber, although toNumber would
        // convert it.
        if (!value.isNumber() || !(opacity >= 0 && opacity <= 100)) {
            *error = InvalidValue(property, value, QStringLiteral("a number from 0 to 100"));
            return false;
        }
        return SetAttribute(Descend(style, kFillBlendingPath, true), "Opacity", Number(opacity));
    }
    *error = NoSuchProperty(NamesOf(Kind::Object), property);
    return false;
}

// ---- Paragraph style properties -------------------------------------------------------------

std::optional<Value> ParagraphStyleProperty(const pugi::xml_node& style, const QString& property,
                                            QString* error)
{
    // A style without an entry of its own reads as an empty font name, 12 points and
    // "Color/Black".
    if (property == QLatin1String("name")) return Value{OwnName(style, NamesOf(Kind::Paragraph)), {}};
    if (property == QLatin1String("appliedFont"))
        return Value{QString::fromUtf8(PropertiesOf(style, false).child("AppliedFont").text().get()), {}};
    if (property == QLatin1String("pointSize"))
        return Value{style.attribute("PointSize").as_double(12.0), {}};
    if (property == QLatin1String("fillColor")) {
        const pugi::xml_attribute held = style.attribute("FillColor");
        return Value{held ? QString::fromUtf8(held.value()) : QStringLiteral("Color/Black"),
                     QStringLiteral("swatch")};
    }
    *error = NoSuchProperty(NamesOf(Kind::Paragraph), property);
    return std::nullopt;
}

bool SetParagraphStyleProperty(HostDocument& document, pugi::xml_node style, const QString& property,
                               const QJSValue& value, QString* error)
{
    if (property == QLatin1String("appliedFont")) {
        // A font that is not installed is kept by its name, as a missing font.
        if (!value.isString() || value.toString().isEmpty()) {
            *error = InvalidValue(property, value, QStringLiteral("a font name"));
            return false;
        }
        pugi::xml_node font = PropertiesOf(style, true).child("AppliedFont");
        // Returning false with no message tells the caller that nothing changed, so the styles
        // entry is not reported as changed.
        if (font && value.toString() == QString::fromUtf8(font.text().get())) return false;
        if (!font) {
            font = PropertiesOf(style, true).append_child("AppliedFont");
            font.append_attribute("type").set_value("string");
        }
        font.text().set(value.toString().toUtf8().constData());
        return true;
    }
    if (property == QLatin1String("pointSize")) {
        // Points also takes measures, so "1p6" sets 18 points. The limits apply to the converted
        // number.
        const std::optional<double> size = Points(value);
        if (!size || *size < 0.1 || *size > 1296) {
            *error = InvalidValue(property, value, QStringLiteral("a size from 0.1 to 1296 points"));
            return false;
        }
        return SetAttribute(style, "PointSize", Number(*size));
    }
    if (property == QLatin1String("fillColor")) {
        // IdOf turns the value into the "Self" that the attribute stores; an empty one is refused
        // before the style is touched.
        const QString self = HostColors(document).IdOf(value);
        if (self.isEmpty()) {
            *error = InvalidValue(property, value, QStringLiteral("a swatch of the document or its name"));
            return false;
        }
        return SetAttribute(style, "FillColor", self);
    }
    *error = NoSuchProperty(NamesOf(Kind::Paragraph), property);
    return false;
}

// The error pointer may be null, for a caller such as FindStyle to which a missing group is an
// ordinary answer.
pugi::xml_node GroupElement(const HostDocument& document, Kind kind, const QString& self, QString* error)
{
    const pugi::xml_node group = FindBySelf(RootGroup(document, kind), NamesOf(kind).group, self);
    if (!group && error)
        *error = QStringLiteral("Invalid object: the %1 group no longer exists.").arg(NamesOf(kind).label);
    return group;
}

pugi::xml_node StyleElement(const HostDocument& document, Kind kind, const QString& self, QString* error)
{
    const pugi::xml_node style = FindBySelf(RootGroup(document, kind), NamesOf(kind).style, self);
    if (!style && error)
        *error = QStringLiteral("Invalid object: the %1 no longer exists.").arg(NamesOf(kind).label);
    return style;
}

} // namespace

// ---- Groups -----------------------------------------------------------------------------------

QStringList GroupIds(const HostDocument& document, Kind kind)
{
    QStringList ids;
    // Only the groups directly under the root are listed; groups inside them are not.
    for (const pugi::xml_node group : RootGroup(document, kind).children(NamesOf(kind).group))
        ids << Self(group);
    return ids;
}

QString FindGroup(const HostDocument& document, Kind kind, const QString& name)
{
    const Names& names = NamesOf(kind);
    return Self(Sibling(RootGroup(document, kind), names.group, names, name));
}

QString AddGroup(HostDocument& document, Kind kind, QString* error)
{
    const Names& names = NamesOf(kind);
    pugi::xml_node root = RootGroup(document, kind);
    if (!root) {
        *error = QStringLiteral("The document \"%1\" keeps no %2s, so no %2 group can be added to it.")
                     .arg(document.Name(), QString::fromLatin1(names.label));
        return {};
    }
    // The root is not itself a group, so the path is empty here and the own name is also the full
    // name.
    const QString name = FirstFreeName(root, names.group, names, QStringLiteral("Style Group"));
    // The id is chosen before the element is added, so it is checked only against elements that
    // already exist.
    const QString self = HostSelfIds::ForName(document.Package(), QString::fromLatin1(names.group), name);
    pugi::xml_node group = root.append_child(names.group);
    group.append_attribute("Self").set_value(self.toUtf8().constData());
    group.append_attribute("Name").set_value(name.toUtf8().constData());
    document.EntryChanged(StylesEntry(document));
    return self;
}

QVariant GroupProperty(const HostDocument& document, Kind kind, const QString& self, const QString& property,
                       QString* error)
{
    const pugi::xml_node group = GroupElement(document, kind, self, error);
    if (!group) return {};
    if (property == QLatin1String("name")) return OwnName(group, NamesOf(kind));
    *error = QStringLiteral("A %1 group has no property \"%2\".").arg(NamesOf(kind).label, property);
    return {};
}

bool SetGroupProperty(HostDocument& document, Kind kind, const QString& self, const QString& property,
                      const QJSValue& value, QString* error)
{
    const pugi::xml_node group = GroupElement(document, kind, self, error);
    if (!group) return false;
    if (property != QLatin1String("name")) {
        *error = QStringLiteral("A %1 group has no property \"%2\".").arg(NamesOf(kind).label, property);
        return false;
    }
    return SetName(document, group, NamesOf(kind),
                   QString::fromLatin1(NamesOf(kind).label) + QStringLiteral(" group"), value, error);
}

// ---- Styles -----------------------------------------------------------------------------------

QStringList StyleIds(const HostDocument& document, Kind kind, const QString& group, QString* error)
{
    QStringList ids;
    // If the group is gone, its null node has no children: the list is empty and error holds the
    // reason, which sets this apart from a group without styles.
    for (const pugi::xml_node style :
         GroupElement(document, kind, group, error).children(NamesOf(kind).style))
        ids << Self(style);
    return ids;
}

QString FindStyle(const HostDocument& document, Kind kind, const QString& group, const QString& name)
{
    const Names& names = NamesOf(kind);
    const pugi::xml_node parent = GroupElement(document, kind, group, nullptr);
    return parent ? Self(Sibling(parent, names.style, names, name)) : QString();
}

QString AddStyle(HostDocument& document, Kind kind, const QString& group, QString* error)
{
    const Names& names = NamesOf(kind);
    pugi::xml_node parent = GroupElement(document, kind, group, error);
    if (!parent) return {};
    // In a group "Body", the first new paragraph style gets the own name "Paragraph Style 1" and
    // the full name "Body:Paragraph Style 1". The own name is free only within this group, so the
    // "Self" is made from the full one.
    const QString own = FirstFreeName(parent, names.style, names, QString::fromLatin1(names.defaultStyle));
    const QString full = Joined(Joined(PathOf(parent, names), OwnName(parent, names)), own);
    const QString self = HostSelfIds::ForName(document.Package(), QString::fromLatin1(names.style), full);

    // After the group's own styles, before the groups inside it.
    pugi::xml_node style;
    if (const pugi::xml_node inner = parent.child(names.group))
        style = parent.insert_child_before(names.style, inner);
    else
        style = parent.append_child(names.style);
    style.append_attribute("Self").set_value(self.toUtf8().constData());
    style.append_attribute("Name").set_value(full.toUtf8().constData());
    pugi::xml_node basedOn = PropertiesOf(style, true).append_child("BasedOn");
    basedOn.append_attribute("type").set_value("string");
    // A new object style states outright the two values that ObjectStyleProperty would assume if
    // the attributes were missing.
    if (kind == Kind::Object) {
        style.append_attribute("AppliedParagraphStyle").set_value(kNoParagraphStyle.toUtf8().constData());
        style.append_attribute("EnableTextFrameGeneralOptions").set_value("false");
        basedOn.text().set("$ID/[None]");
    } else {
        style.append_attribute("Imported").set_value("false");
        basedOn.text().set("$ID/[No paragraph style]");
    }
    document.EntryChanged(StylesEntry(document));
    return self;
}

std::optional<Value> StyleProperty(const HostDocument& document, Kind kind, const QString& self,
                                   const QString& property, QString* error)
{
    const pugi::xml_node style = StyleElement(document, kind, self, error);
    if (!style) return std::nullopt;
    return kind == Kind::Object ? ObjectStyleProperty(style, property, error)
                                : ParagraphStyleProperty(style, property, error);
}

bool SetStyleProperty(HostDocument& document, Kind kind, const QString& self, const QString& property,
                      const QJSValue& value, QString* error)
{
    const pugi::xml_node style = StyleElement(document, kind, self, error);
    if (!style) return false;
    // Names take their own way: SetName checks the siblings, renames and gives the change notice
    // itself, so nothing below may run for them.
    if (property == QLatin1String("name"))
        return SetName(document, style, NamesOf(kind), QString::fromLatin1(NamesOf(kind).label), value,
                       error);
    // The setters leave error alone on success, so it must start empty. A message from an earlier
    // call would turn the result below into a failure.
    error->clear();
    const bool changed = kind == Kind::Object
                             ? SetObjectStyleProperty(document, style, property, value, error)
                             : SetParagraphStyleProperty(document, style, property, value, error);
    if (changed) document.EntryChanged(StylesEntry(document));
    // A value the style already holds counts as success, though no change notice was given.
    return error->isEmpty();
}

double ShadowModeValue(const char* name)
{
    for (const ShadowMode& mode : kShadowModes)
        if (qstrcmp(mode.name, name) == 0) return FourCharCode(mode.code);
    // NaN equals no number, so a script that passes on the value of an unknown mode is refused by
    // the setter.
    return std::nan("");
}

std::optional<double> Points(const QJSValue& value)
{
    if (value.isNumber()) {
        const double number = value.toNumber();
        // Infinity and NaN are numbers to a script, but not lengths.
        return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
    }
    if (!value.isString()) return std::nullopt;
    // Tried first. The unit is optional and its case does not matter: "1 in" and "25.4mm" both
    // give 72, and a bare "12" gives 12. A sign is allowed, so callers must check the range
    // themselves.
    static const QRegularExpression measure(
        QStringLiteral(R"(^\s*([-+]?(?:\d+\.?\d*|\.\d+))\s*(pt|px|in|mm|cm)?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression picas(QStringLiteral(R"(^\s*(\d*)p(\d*\.?\d*)\s*$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch match = measure.match(value.toString()); match.hasMatch()) {
        const double number = match.captured(1).toDouble();
        const QString unit = match.captured(2).toLower();
        if (unit == QLatin1String("in")) return number * 72;
        if (unit == QLatin1String("mm")) return number * 72 / 25.4;
        if (unit == QLatin1String("cm")) return number * 72 / 2.54;
        return number; // points; a pixel is a point here
    }
    // Twelve points make a pica, so "1p6" is 12 + 6 = 18, "2p" is 24 and "p6" is 6. An empty side
    // counts as 0, but a lone "p" is refused because both sides are empty.
    if (const QRegularExpressionMatch match = picas.match(value.toString());
        match.hasMatch() && (!match.captured(1).isEmpty() || !match.captured(2).isEmpty()))
        return match.captured(1).toDouble() * 12 + match.captured(2).toDouble();
    return std::nullopt;
}

} // namespace layouthost::HostStyleGroups
