/*
 * Answers a script engine's calls about a document's text frames and its zero point. Each call
 * looks the document up anew by its number and returns a map, either an answer with the value or a
 * failure. HostTextFrames does the work on frames and HostRulers the work on units; where they can
 * fail, they write the reason into a string that goes into the failure. Frames are named by the id
 * that addFrame returns, so a caller passes that id back to read, change or remove one.
 */
#include "layouthost/HostFrameObjects.h"

#include "layouthost/HostReplies.h"
#include "layouthost/HostRulers.h"
#include "layouthost/HostTextFrames.h"

namespace layouthost {

namespace {

using HostReplies::Answer;
using HostReplies::Failure;
using HostReplies::NoDocument;
using HostReplies::NoSpread;
using HostReplies::SpreadKind;

} // namespace

HostFrameObjects::HostFrameObjects(HostDocuments& documents, QObject* parent)
    : QObject(parent), m_documents(documents)
{
}

QVariantMap HostFrameObjects::frameIds(int document, const QString& kind, const QString& spread) const
{
    const HostDocument* held = m_documents.Find(document);
    if (!held) return NoDocument();
    const pugi::xml_node found = held->Pages().FindSpread(SpreadKind(kind), spread);
    if (!found) return Failure(NoSpread(kind));
    return Answer(HostTextFrames::Ids(found));
}

// The layer is optional: when the script leaves it undefined, an empty layer id is passed on. The
// spread and the layer are both checked before Add is called, so a wrong argument adds nothing.
QVariantMap HostFrameObjects::addFrame(int document, const QString& kind, const QString& spread,
                                       const QJSValue& layer)
{
    HostDocument* held = m_documents.Find(document);
    if (!held) return NoDocument();
    const pugi::xml_node found = held->Pages().FindSpread(SpreadKind(kind), spread);
    if (!found) return Failure(NoSpread(kind));
    QString layerSelf;
    if (!layer.isUndefined()) {
        // A layer arrives as a plain script object, told by its marker properties. Its document
        // number must match too: a layer of document 2 is refused for document 1, since its id
        // belongs to the other document.
        const bool isLayer = layer.isObject() &&
                             layer.property(QStringLiteral("_kind")).toString() == QLatin1String("layer") &&
                             layer.property(QStringLiteral("_doc")).toInt() == document;
        if (!isLayer)
            return Failure(QStringLiteral("Invalid value for parameter 'layer': %1. Expected a layer of the "
                                          "document.")
                               .arg(layer.toString()));
        layerSelf = layer.property(QStringLiteral("_self")).toString();
    }
    QString error;
    const QString self = HostTextFrames::Add(*held, found, layerSelf, &error);
    // An empty id means that no frame was added, and the error then says why.
    return self.isEmpty() ? Failure(error) : Answer(self);
}

QVariantMap HostFrameObjects::removeFrame(int document, const QString& self)
{
    HostDocument* held = m_documents.Find(document);
    if (!held) return NoDocument();
    QString error;
    return HostTextFrames::Remove(*held, self, &error) ? Answer(QVariant()) : Failure(error);
}

QVariantMap HostFrameObjects::frameProperty(int document, const QString& self, const QString& name) const
{
    const HostDocument* held = m_documents.Find(document);
    if (!held) return NoDocument();
    QString error;
    const std::optional<HostTextFrames::Value> value = HostTextFrames::Property(*held, self, name, &error);
    if (!value) return Failure(error);
    QVariantMap answer = Answer(value->value);
    // The key is present only when there is a reference, so callers must test for it.
    if (!value->reference.isEmpty()) answer.insert(QStringLiteral("reference"), value->reference);
    return answer;
}

QVariantMap HostFrameObjects::setFrameProperty(int document, const QString& self, const QString& name,
                                               const QJSValue& value)
{
    HostDocument* held = m_documents.Find(document);
    if (!held) return NoDocument();
    QString error;
    return HostTextFrames::SetProperty(*held, self, name, value, &error) ? Answer(QVariant())
                                                                         : Failure(error);
}

QVariantMap HostFrameObjects::zeroPoint(int document) const
{
    const HostDocument* held = m_documents.Find(document);
    if (!held) return NoDocument();
    QString error;
    const std::optional<HostRulers::Ruler> units = HostRulers::UnitsOf(*held, &error);
    if (!units) return Failure(error);
    // The stored point is divided by each axis's own scale: 72 at 12 points per unit gives 6.
    return Answer(
        QVariantList{units->zero.x() / units->pointsPerUnitX, units->zero.y() / units->pointsPerUnitY});
}

QVariantMap HostFrameObjects::setZeroPoint(int document, const QJSValue& value)
{
    HostDocument* held = m_documents.Find(document);
    if (!held) return NoDocument();
    QString error;
    const std::optional<HostRulers::Ruler> units = HostRulers::UnitsOf(*held, &error);
    if (!units) return Failure(error);
    const auto invalid = [&value] {
        return Failure(
            QStringLiteral("Invalid value for set property 'zeroPoint': %1. Expected an array of two "
                           "lengths, [x, y].")
                .arg(value.toString()));
    };
    // The array test comes first because a string has a length as well: "ab" would otherwise pass
    // as two entries.
    if (!value.isArray() || value.property(QStringLiteral("length")).toInt() != 2) return invalid();
    const std::optional<double> x = HostRulers::Length(value.property(0), units->pointsPerUnitX);
    const std::optional<double> y = HostRulers::Length(value.property(1), units->pointsPerUnitY);
    // Both lengths are converted before either is set, so a bad y does not leave x changed alone.
    if (!x || !y) return invalid();
    return HostRulers::SetZeroPoint(*held, QPointF(*x, *y), &error) ? Answer(QVariant()) : Failure(error);
}

} // namespace layouthost
