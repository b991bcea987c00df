/*
 * Answers requests about layers, style groups and styles by passing them to HostLayers or
 * HostStyleGroups. A call finds the document by its id and then sorts the kind: layers are tried
 * first, StyleKind splits the rest into a style family and group or style, and what is left is
 * refused as unknown. The helpers report trouble through an error text, which is turned into the
 * error reply here.
 */
#include "layouthost/HostLayoutObjects.h"

#include "layouthost/HostEnumerations.h"
#include "layouthost/HostLayers.h"
#include "layouthost/HostReplies.h"
#include "layouthost/HostStyleGroups.h"

#include <optional>

namespace layouthost {

namespace {

using HostReplies::Answer;
using HostReplies::Failure;
using HostReplies::NoDocument;

using HostStyleGroups::Kind;

QVariantMap Unknown(const QString& kind)
{
    return Failure(QStringLiteral("The scripting model has no objects of the kind \"%1\".").arg(kind));
}

bool IsLayer(const QString& kind)
{
    return kind == QLatin1String("layer");
}

// The style kind of a group or style kind; nothing for any other kind.
std::optional<Kind> StyleKind(const QString& kind, bool* isGroup)
{
    *isGroup = kind.endsWith(QLatin1String("Group"));
    // "objectStyleGroup" loses its last five letters and becomes "objectStyle". "layerGroup"
    // becomes "layer", which matches neither family, so the result is nothing even though isGroup
    // is true.
    const QString base = *isGroup ? kind.chopped(5) : kind;
    if (base == QLatin1String("objectStyle")) return Kind::Object;
    if (base == QLatin1String("paragraphStyle")) return Kind::Paragraph;
    return std::nullopt;
}

// An empty error text is the sign of success, so an empty list or string can still be a valid
// answer.
QVariantMap FromResult(const QVariant& value, const QString& error)
{
    return error.isEmpty() ? Answer(value) : Failure(error);
}

} // namespace

HostLayoutObjects::HostLayoutObjects(HostDocuments& documents, QObject* parent)
    : QObject(parent), m_documents(documents)
{
}

QVariantMap HostLayoutObjects::ids(int document, const QString& kind, const QString& parent) const
{
    const HostDocument* held = m_documents.Find(document);
    if (!held) return NoDocument();
    // Layers belong to the document itself, so parent plays no part here, nor for the groups
    // below; only styles are listed by parent.
    if (IsLayer(kind)) return Answer(HostLayers::Ids(*held));
    bool isGroup = false;
    const std::optional<Kind> style = StyleKind(kind, &isGroup);
    if (!style) return Unknown(kind);
    if (isGroup) return Answer(HostStyleGroups::GroupIds(*held, *style));
    QString error;
    const QStringList ids = HostStyleGroups::StyleIds(*held, *style, parent, &error);
    return FromResult(ids, error);
}

QVariantMap HostLayoutObjects::find(int document, const QString& kind, const QString& parent,
                                    const QString& name) const
{
    const HostDocument* held = m_documents.Find(document);
    if (!held) return NoDocument();
    if (IsLayer(kind)) return Answer(HostLayers::Find(*held, name));
    bool isGroup = false;
    const std::optional<Kind> style = StyleKind(kind, &isGroup);
    if (!style) return Unknown(kind);
    // A group is looked up by its name alone, a style within its parent.
    return Answer(isGroup ? HostStyleGroups::FindGroup(*held, *style, name)
                          : HostStyleGroups::FindStyle(*held, *style, parent, name));
}

QVariantMap HostLayoutObjects::add(int document, const QString& kind, const QString& parent)
{
    HostDocument* held = m_documents.Find(document);
    if (!held) return NoDocument();
    if (IsLayer(kind)) return Answer(HostLayers::Add(*held));
    bool isGroup = false;
    const std::optional<Kind> style = StyleKind(kind, &isGroup);
    if (!style) return Unknown(kind);
    QString error;
    const QString self = isGroup ? HostStyleGroups::AddGroup(*held, *style, &error)
                                 : HostStyleGroups::AddStyle(*held, *style, parent, &error);
    // If the helper has set an error, self is dropped and only the error goes back.
    return FromResult(self, error);
}

QVariantMap HostLayoutObjects::get(int document, const QString& kind, const QString& self,
                                   const QString& property) const
{
    const HostDocument* held = m_documents.Find(document);
    if (!held) return NoDocument();
    QString error;
    if (IsLayer(kind)) {
        const QVariant value = HostLayers::Property(*held, self, property, &error);
        return FromResult(value, error);
    }
    bool isGroup = false;
    const std::optional<Kind> style = StyleKind(kind, &isGroup);
    if (!style) return Unknown(kind);
    if (isGroup) {
        const QVariant value = HostStyleGroups::GroupProperty(*held, *style, self, property, &error);
        return FromResult(value, error);
    }
    const std::optional<HostStyleGroups::Value> value =
        HostStyleGroups::StyleProperty(*held, *style, self, property, &error);
    // Here the missing value marks the failure, not the error text. FromResult is not used because
    // it would pass on the value without its reference kind.
    if (!value) return Failure(error);
    QVariantMap answer = Answer(value->value);
    if (!value->reference.isEmpty()) answer.insert(QStringLiteral("reference"), value->reference);
    return answer;
}

QVariantMap HostLayoutObjects::set(int document, const QString& kind, const QString& self,
                                   const QString& property, const QJSValue& value)
{
    HostDocument* held = m_documents.Find(document);
    if (!held) return NoDocument();
    QString error;
    bool done = false;
    bool isGroup = false;
    if (IsLayer(kind)) {
        done = HostLayers::SetProperty(*held, self, property, value, &error);
    } else if (const std::optional<Kind> style = StyleKind(kind, &isGroup)) {
        // StyleKind has set isGroup in the condition above, before it is read here.
        done = isGroup ? HostStyleGroups::SetGroupProperty(*held, *style, self, property, value, &error)
                       : HostStyleGroups::SetStyleProperty(*held, *style, self, property, value, &error);
    } else {
        return Unknown(kind);
    }
    // The setters report through their bool. A success has nothing to hand back, so the value is
    // an invalid QVariant.
    return done ? Answer(QVariant()) : Failure(error);
}

QVariantMap HostLayoutObjects::activeLayer(int document) const
{
    const HostDocument* held = m_documents.Find(document);
    if (!held) return NoDocument();
    QString error;
    const QString self = HostLayers::ActiveLayer(*held, &error);
    return FromResult(self, error);
}

QVariantMap HostLayoutObjects::setActiveLayer(int document, const QJSValue& layer)
{
    HostDocument* held = m_documents.Find(document);
    if (!held) return NoDocument();
    QString self;
    // A string is taken as a name and looked up. An object counts only if its _kind is "layer" and
    // its _doc is this document, so a layer of another open document is refused even if the same
    // Self occurs here. Everything else leaves self empty.
    if (layer.isString())
        self = HostLayers::Find(*held, layer.toString());
    else if (layer.isObject() &&
             layer.property(QStringLiteral("_kind")).toString() == QLatin1String("layer") &&
             layer.property(QStringLiteral("_doc")).toInt() == document)
        self = layer.property(QStringLiteral("_self")).toString();
    // Catches an unknown name, a foreign object and other types alike. A layer object whose layer
    // has since gone passes here and fails in SetActiveLayer.
    if (self.isEmpty())
        return Failure(
            QStringLiteral("Invalid value for set property 'activeLayer': %1. Expected a layer of the "
                           "document or its name.")
                .arg(layer.toString()));
    QString error;
    return HostLayers::SetActiveLayer(*held, self, &error) ? Answer(QVariant()) : Failure(error);
}

QVariantMap HostLayoutObjects::enumeration(const QString& name) const
{
    QVariantMap values;
    // An unknown enumeration gives an empty map with neither a value nor an error, unlike the
    // other calls.
    if (name != QLatin1String("ShadowMode")) return values;
    for (const char* upper : {"NONE", "DROP"})
        HostEnumerations::AddEnumerator(values, upper, HostStyleGroups::ShadowModeValue(upper));
    return values;
}

} // namespace layouthost
