/*
 * Reads and edits the Layer elements of designmap.xml and the root's ActiveLayer attribute.
 * Nothing is cached: a call finds its layer again by Self, so an id whose layer is gone gives an
 * error text, not a stale node. Edits go straight into the XML tree and are then reported through
 * EntryChanged. When the package names no usable active layer, StandIn picks the top one,
 * ActiveLayer falls back on the choice the document holds, and SetActiveLayer keeps that choice
 * out of the package.
 */
#include "layouthost/HostLayers.h"

#include "layouthost/HostSelfIds.h"
#include "layouthost/PackageXml.h"

#include <array>
#include <utility>

namespace layouthost::HostLayers {

namespace {

using PackageXml::SetAttribute;
using PackageXml::Text;

const QString kDesignMap = QStringLiteral("designmap.xml");

struct Flag
{
    const char* property;
    const char* attribute;
    bool fallback; // what a layer without the attribute is
};

// Property and SetProperty both work from this table, so a further boolean property needs only a
// row here.
constexpr std::array<Flag, 3> kFlags{{
    {"visible", "Visible", true},
    {"locked", "Locked", false},
    {"printable", "Printable", true},
}};

// What a layer added by a script holds besides its id and name.
constexpr std::array<std::pair<const char*, const char*>, 8> kNewLayerAttributes{{
    {"Visible", "true"},
    {"Locked", "false"},
    {"IgnoreWrap", "false"},
    {"ShowGuides", "true"},
    {"LockGuides", "false"},
    {"UI", "true"},
    {"Expendable", "true"},
    {"Printable", "true"},
}};

const Flag* FindFlag(const QString& property)
{
    for (const Flag& flag : kFlags)
        if (property == QLatin1String(flag.property)) return &flag;
    return nullptr;
}

// The node is a handle into the package's tree, so it can be changed even through a const
// document; whoever changes it also calls EntryChanged.
pugi::xml_node Root(const HostDocument& document)
{
    return document.Package().Root(kDesignMap);
}

pugi::xml_node Layer(const HostDocument& document, const QString& self)
{
    const QByteArray wanted = self.toUtf8();
    for (const pugi::xml_node layer : Root(document).children("Layer"))
        if (wanted == layer.attribute("Self").value()) return layer;
    return {};
}

// Where the first layer goes when there is none yet: before the spreads and
// what follows them in a package's designmap.
pugi::xml_node PlaceForFirstLayer(const pugi::xml_node& root)
{
    for (const pugi::xml_node child : root.children()) {
        const QString name = QString::fromUtf8(child.name());
        // Drops a namespace prefix: in "x:Spread" the colon is at 1, so the name from 2 on is
        // kept. Without a colon indexOf gives -1 and the whole name stays.
        const QString local = name.mid(name.indexOf(QLatin1Char(':')) + 1);
        if (local == QLatin1String("MasterSpread") || local == QLatin1String("Spread") ||
            local == QLatin1String("BackingStory") || local == QLatin1String("Story") ||
            local == QLatin1String("Section"))
            return child;
    }
    return {};
}

QString NoLayer()
{
    return QStringLiteral("Invalid object: the layer no longer exists.");
}

} // namespace

QStringList Ids(const HostDocument& document)
{
    QStringList ids;
    // The package lists the bottom layer first, so prepending turns u1, u2, u3 into u3, u2, u1.
    for (const pugi::xml_node layer : Root(document).children("Layer"))
        ids.prepend(Text(layer.attribute("Self")));
    return ids;
}

QString Find(const HostDocument& document, const QString& name)
{
    const QByteArray wanted = name.toUtf8();
    for (const pugi::xml_node layer : Root(document).children("Layer"))
        if (wanted == layer.attribute("Name").value()) return Text(layer.attribute("Self"));
    return {};
}

QString Add(HostDocument& document)
{
    pugi::xml_node root = Root(document);
    pugi::xml_node top;
    // The loop ends with the last Layer element, which is the top layer; the new one goes right
    // after it.
    for (const pugi::xml_node held : root.children("Layer"))
        top = held;
    pugi::xml_node layer;
    if (top)
        layer = root.insert_child_after("Layer", top);
    else if (const pugi::xml_node place = PlaceForFirstLayer(root))
        layer = root.insert_child_before("Layer", place);
    else
        layer = root.append_child("Layer");

    // The new element has no Name yet, so it cannot match itself here. With "Layer 1" and "Layer
    // 3" present, the loop stops at 2.
    int number = 1;
    while (!Find(document, QStringLiteral("Layer %1").arg(number)).isEmpty())
        ++number;
    const QString self = HostSelfIds::NewId(document.Package());
    SetAttribute(layer, "Self", self);
    SetAttribute(layer, "Name", QStringLiteral("Layer %1").arg(number));
    for (const auto& [name, value] : kNewLayerAttributes)
        layer.append_attribute(name).set_value(value);
    SetAttribute(root, "ActiveLayer", self);
    document.EntryChanged(kDesignMap);
    return self;
}

QVariant Property(const HostDocument& document, const QString& self, const QString& name, QString* error)
{
    const pugi::xml_node layer = Layer(document, self);
    if (!layer) {
        *error = NoLayer();
        return {};
    }
    if (name == QLatin1String("name")) return Text(layer.attribute("Name"));
    if (const Flag* flag = FindFlag(name)) {
        const pugi::xml_attribute held = layer.attribute(flag->attribute);
        return held ? held.as_bool() : flag->fallback;
    }
    *error = QStringLiteral("A layer has no property \"%1\".").arg(name);
    return {};
}

bool SetProperty(HostDocument& document, const QString& self, const QString& name, const QJSValue& value,
                 QString* error)
{
    pugi::xml_node layer = Layer(document, self);
    if (!layer) {
        *error = NoLayer();
        return false;
    }
    if (name == QLatin1String("name")) {
        if (!value.isString()) {
            *error = QStringLiteral("Invalid value for set property 'name': %1 is not a string.")
                         .arg(value.toString());
            return false;
        }
        // A layer may be given the name it already has; only a different layer with that name
        // blocks the change.
        const QString other = Find(document, value.toString());
        if (!other.isEmpty() && other != self) {
            *error =
                QStringLiteral("The name \"%1\" is already in use by another layer.").arg(value.toString());
            return false;
        }
        // The entry is reported as changed only when SetAttribute returns true; the call itself
        // succeeds either way.
        if (SetAttribute(layer, "Name", value.toString())) document.EntryChanged(kDesignMap);
    } else if (const Flag* flag = FindFlag(name)) {
        if (!value.isBool()) {
            *error = QStringLiteral("Invalid value for set property '%1': %2 is not a boolean.")
                         .arg(name, value.toString());
            return false;
        }
        const QString text = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        if (SetAttribute(layer, flag->attribute, text)) document.EntryChanged(kDesignMap);
    } else {
        *error = QStringLiteral("A layer has no property \"%1\".").arg(name);
        return false;
    }
    return true;
}

QString ActiveLayer(const HostDocument& document, QString* error)
{
    const QString named = QString::fromUtf8(Root(document).attribute("ActiveLayer").value());
    // An empty name is ruled out first, since Layer would match it to an element that has no Self.
    if (!named.isEmpty() && Layer(document, named)) return named;
    if (const auto& standIn = document.StandInForActiveLayer(); standIn && Layer(document, standIn->layer))
        return standIn->layer;
    const QStringList ids = Ids(document);
    if (ids.isEmpty()) *error = QStringLiteral("The document \"%1\" has no layers.").arg(document.Name());
    // For an empty list value(0) gives an empty string, which goes with the error set above.
    return ids.value(0);
}

bool SetActiveLayer(HostDocument& document, const QString& self, QString* error)
{
    if (!Layer(document, self)) {
        *error = NoLayer();
        return false;
    }
    pugi::xml_node root = Root(document);
    const auto& standIn = document.StandInForActiveLayer();
    if (standIn && standIn->layer == self) {
        // The host's own choice is never written for the document's.
        const pugi::xml_attribute held = root.attribute("ActiveLayer");
        if (!standIn->held) {
            if (held) {
                root.remove_attribute(held);
                document.EntryChanged(kDesignMap);
            }
        } else if (SetAttribute(root, "ActiveLayer", *standIn->held)) {
            document.EntryChanged(kDesignMap);
        }
        return true;
    }
    if (SetAttribute(root, "ActiveLayer", self)) document.EntryChanged(kDesignMap);
    return true;
}

std::optional<HostDocument::ActiveLayerStandIn> StandIn(const HostDocument& document)
{
    const pugi::xml_attribute held = Root(document).attribute("ActiveLayer");
    if (held && Layer(document, Text(held))) return std::nullopt;
    const QStringList ids = Ids(document);
    if (ids.isEmpty()) return std::nullopt;
    // Keeps the unresolved text beside the top layer: with layers u1 and u2 and an ActiveLayer of
    // "u9" the result is u2 with "u9"; without the attribute it is u2 with nothing.
    return HostDocument::ActiveLayerStandIn{ids.front(),
                                            held ? std::optional<QString>(Text(held)) : std::nullopt};
}

} // namespace layouthost::HostLayers
