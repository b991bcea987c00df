#pragma once

#include "layouthost/HostDocument.h"

#include <QJSValue>
#include <QString>
#include <QStringList>
#include <QVariant>

// A document's layers as the package keeps them: "Layer" elements of
// designmap.xml, the bottom layer first, and the document's "ActiveLayer", the
// "Self" of the active one. Scripts name a layer by its "Self" and see the
// layers from the top down, as the application lists them.
namespace layouthost::HostLayers {

// From the top layer down.
QStringList Ids(const HostDocument& document);
// The layer of that exact name; empty when there is none.
QString Find(const HostDocument& document, const QString& name);
// A new layer in front of the others (listed after them in the package), named
// "Layer <n>" after the first free number, visible, unlocked and printing; it
// becomes the active layer.
QString Add(HostDocument& document);

// "name", "visible", "locked", "printable". An invalid QVariant, with the
// reason in *error, for a layer or property that does not exist.
QVariant Property(const HostDocument& document, const QString& self, const QString& name, QString* error);
// False, with the reason, for a value the layer does not take (a name that
// another layer has, a property that is not a boolean where one is wanted).
bool SetProperty(HostDocument& document, const QString& self, const QString& name, const QJSValue& value,
                 QString* error);

// The layer the document names as active, else the one that stands in for it
// (its top layer when it was opened); empty, with the reason, when it has none.
QString ActiveLayer(const HostDocument& document, QString* error);
// Making the stand-in active puts the document's own value back.
bool SetActiveLayer(HostDocument& document, const QString& self, QString* error);
// What stands in while the package names no layer as active (HostDocument).
std::optional<HostDocument::ActiveLayerStandIn> StandIn(const HostDocument& document);

} // namespace layouthost::HostLayers
