#pragma once

#include "layouthost/HostDocument.h"

#include <functional>
#include <memory>
#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <vector>

namespace layouthost {

// The application's open documents, shared by every script engine. Scripts
// reach them through the document prelude, which names a document by its id;
// ids are never used twice, so a reference to a closed document stays
// invalid. Every call that can fail answers {"value": ...} or
// {"error": text}, and the prelude raises the error in the script.
//
// A file whose name ends in ".idml" opens as an untitled document without a
// file of its own (it is converted, not edited in place); any other package
// file opens bound to its file, whatever its extension.
class HostDocuments : public QObject
{
    Q_OBJECT

public:
    explicit HostDocuments(QObject* parent = nullptr);
    ~HostDocuments() override;

    // Called after a document opened or closed, and whenever one's name,
    // file or unsaved state became another.
    void SetWatcher(std::function<void()> watcher);

    // A document bound to that file, when one is open.
    HostDocument* FindByFile(const QString& path) const;
    HostDocument* Find(int id) const;

    Q_INVOKABLE QVariantMap open(const QString& path, bool showingWindow);
    Q_INVOKABLE int count() const { return static_cast<int>(m_documents.size()); }
    // 0 when there is no such document.
    Q_INVOKABLE int idAt(double index) const;
    Q_INVOKABLE int idByName(const QString& name) const;
    // The frontmost document with a window.
    Q_INVOKABLE QVariantMap active() const;
    // "name", "fullName" (the file's path), "saved", "modified", "visible".
    Q_INVOKABLE QVariantMap property(int id, const QString& name) const;
    // An empty path saves to the document's own file.
    Q_INVOKABLE QVariantMap save(int id, const QString& path);
    Q_INVOKABLE QVariantMap saveACopy(int id, const QString& path);
    Q_INVOKABLE QVariantMap close(int id, double saving);
    // "horizontalMeasurementUnits", "verticalMeasurementUnits", "rulerOrigin".
    Q_INVOKABLE QVariantMap viewPreference(int id, const QString& name) const;
    Q_INVOKABLE QVariantMap setViewPreference(int id, const QString& name, const QJSValue& value);
    // kind "character" or "paragraph"; a style is named by its index or its name.
    Q_INVOKABLE QVariantMap styleCount(int id, const QString& kind) const;
    Q_INVOKABLE QVariantMap styleName(int id, const QString& kind, const QJSValue& key) const;
    Q_INVOKABLE bool hasStyle(int id, const QString& kind, const QString& name) const;
    // name -> value of each enumerator, in upper case and in camel case.
    Q_INVOKABLE QVariantMap enumeration(const QString& name) const;

private:
    void BringToFront(HostDocument& document);
    // An error when another open document is bound to that file.
    QString CheckNotOpenElsewhere(const HostDocument& document, const QString& path) const;
    // Logs each font the document's text is set in that is neither installed
    // nor among its own fonts. Scripts see nothing of it: the application
    // tells a script of no missing font, and its dialog is not shown to
    // scripts that do not interact (as the program's own do not).
    static void LogMissingFonts(const HostDocument& document);

    void Changed() const;

    std::vector<std::unique_ptr<HostDocument>> m_documents; // in the order they were opened
    std::function<void()> m_watcher;
    int m_nextId = 1;
    int m_untitledCount = 0;
    quint64 m_frontCount = 0;
};

} // namespace layouthost
