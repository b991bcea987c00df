#pragma once

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace layouthost {

class HostDocuments;

// What scripts reach inside an open document beyond the document object itself:
// its stories, its colours, the labels of the document and of its colours, and
// the IDML export. Documents are named by their id, colours by their "Self";
// every call that can fail answers {"value": ...} or {"error": text}, and the
// contents prelude raises the error in the script.
class HostDocumentContents : public QObject
{
    Q_OBJECT

public:
    explicit HostDocumentContents(HostDocuments& documents, QObject* parent = nullptr);

    Q_INVOKABLE QVariantMap documentLabel(int id, const QString& key) const;
    Q_INVOKABLE QVariantMap setDocumentLabel(int id, const QString& key, const QString& value);

    Q_INVOKABLE QVariantMap storyCount(int id) const;
    Q_INVOKABLE QVariantMap storyContents(int id, double index) const;

    Q_INVOKABLE QVariantMap colorCount(int id) const;
    // "" when there is no such colour; reading it then raises.
    Q_INVOKABLE QVariantMap colorIdAt(int id, double index) const;
    Q_INVOKABLE QVariantMap colorIdByName(int id, const QString& name) const;
    // "name", "space" (a ColorSpace value) or "colorValue" (an array).
    Q_INVOKABLE QVariantMap colorProperty(int id, const QString& color, const QString& name) const;
    Q_INVOKABLE QVariantMap setColorName(int id, const QString& color, const QJSValue& name);
    Q_INVOKABLE QVariantMap setColorSpace(int id, const QString& color, const QJSValue& space);
    Q_INVOKABLE QVariantMap setColorValue(int id, const QString& color, const QJSValue& values);
    // The new colour's id.
    Q_INVOKABLE QVariantMap addColor(int id);
    // The copy's id.
    Q_INVOKABLE QVariantMap duplicateColor(int id, const QString& color);
    Q_INVOKABLE QVariantMap removeColor(int id, const QString& color);
    Q_INVOKABLE QVariantMap colorLabel(int id, const QString& color, const QString& key) const;
    Q_INVOKABLE QVariantMap setColorLabel(int id, const QString& color, const QString& key,
                                          const QString& value);

    // Writes the document as an IDML package, as saving does; the document
    // stays bound to its own file with its changes unsaved. A file that is open
    // as a document is never written.
    Q_INVOKABLE QVariantMap exportMarkup(int id, const QString& path) const;

    // "ColorSpace" or "ExportFormat": upper-case name -> value.
    Q_INVOKABLE QVariantMap enumeration(const QString& name) const;

private:
    HostDocuments& m_documents;
};

} // namespace layouthost
