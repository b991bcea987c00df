#pragma once

#include "layouthost/HostDocuments.h"

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace layouthost {

// The text frames of the open documents' spreads and master spreads, and the
// documents' zero points, as the frame prelude reaches them. A document is
// named by its id, a spread by its kind ("spread" or "master") and "Self", a
// frame by its "Self". Every call answers {"value": ...} or {"error": text};
// a value that refers to another object also names its kind as "reference".
class HostFrameObjects : public QObject
{
    Q_OBJECT

public:
    explicit HostFrameObjects(HostDocuments& documents, QObject* parent = nullptr);

    Q_INVOKABLE QVariantMap frameIds(int document, const QString& kind, const QString& spread) const;
    // layer: a layer of the document as scripts hold it, or undefined for the active layer.
    Q_INVOKABLE QVariantMap addFrame(int document, const QString& kind, const QString& spread,
                                     const QJSValue& layer);
    Q_INVOKABLE QVariantMap removeFrame(int document, const QString& self);
    Q_INVOKABLE QVariantMap frameProperty(int document, const QString& self, const QString& name) const;
    Q_INVOKABLE QVariantMap setFrameProperty(int document, const QString& self, const QString& name,
                                             const QJSValue& value);

    // [x, y] in the view's units.
    Q_INVOKABLE QVariantMap zeroPoint(int document) const;
    Q_INVOKABLE QVariantMap setZeroPoint(int document, const QJSValue& value);

private:
    HostDocuments& m_documents;
};

} // namespace layouthost
