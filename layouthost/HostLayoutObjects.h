#pragma once

#include "layouthost/HostDocuments.h"

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace layouthost {

// The layers, object and paragraph style groups and styles of the open
// documents as the layout objects prelude reaches them. An object is named by
// its document's id, its kind ("layer", "objectStyleGroup", "objectStyle",
// "paragraphStyleGroup", "paragraphStyle") and its "Self"; a
// collection by the kind of its objects and the "Self" of the object it
// belongs to (empty for the document's own). Every call answers
// {"value": ...} or {"error": text}; a value that refers to another object
// also names its kind as "reference" ("paragraphStyle", or "swatch" for a
// colour of the document's colours).
class HostLayoutObjects : public QObject
{
    Q_OBJECT

public:
    explicit HostLayoutObjects(HostDocuments& documents, QObject* parent = nullptr);

    Q_INVOKABLE QVariantMap ids(int document, const QString& kind, const QString& parent) const;
    // The object of that exact name; the value is empty when there is none.
    Q_INVOKABLE QVariantMap find(int document, const QString& kind, const QString& parent,
                                 const QString& name) const;
    Q_INVOKABLE QVariantMap add(int document, const QString& kind, const QString& parent);
    Q_INVOKABLE QVariantMap get(int document, const QString& kind, const QString& self,
                                const QString& property) const;
    Q_INVOKABLE QVariantMap set(int document, const QString& kind, const QString& self,
                                const QString& property, const QJSValue& value);
    Q_INVOKABLE QVariantMap activeLayer(int document) const;
    // A layer of the document, or its name.
    Q_INVOKABLE QVariantMap setActiveLayer(int document, const QJSValue& layer);
    // "ShadowMode": name -> value, in upper case and in camel case.
    Q_INVOKABLE QVariantMap enumeration(const QString& name) const;

private:
    HostDocuments& m_documents;
};

} // namespace layouthost
