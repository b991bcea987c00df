#pragma once

#include "layouthost/HostDocuments.h"
#include "layouthost/HostPages.h"

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace layouthost {

// The spreads, master spreads, pages and sections of the open documents as
// the page prelude reaches them. A document is named by its id, a spread, a
// page or a section by its Self; kind is "spread" or "master". Every call
// answers {"value": ...} or {"error": text}, and the prelude raises the error.
class HostPageObjects : public QObject
{
    Q_OBJECT

public:
    explicit HostPageObjects(HostDocuments& documents, QObject* parent = nullptr);

    Q_INVOKABLE QVariantMap spreadCount(int document, const QString& kind) const;
    Q_INVOKABLE QVariantMap spreadAt(int document, const QString& kind, double index) const;
    // Master spreads by their name ("A-Master"); spreads have none.
    Q_INVOKABLE QVariantMap spreadByName(int document, const QString& kind, const QString& name) const;
    // "id", "name" (master spreads), "allowPageShuffle", "appliedMaster" (a Self or null).
    Q_INVOKABLE QVariantMap spreadProperty(int document, const QString& kind, const QString& self,
                                           const QString& name);
    Q_INVOKABLE QVariantMap setAllowPageShuffle(int document, const QString& self, bool allow);
    // An empty master takes the master away.
    Q_INVOKABLE QVariantMap setAppliedMaster(int document, const QString& self, const QString& master);
    Q_INVOKABLE QVariantMap addSpread(int document);

    // The pages of a spread, or with an empty spread all pages of the document.
    Q_INVOKABLE QVariantMap pageCount(int document, const QString& kind, const QString& spread) const;
    Q_INVOKABLE QVariantMap pageAt(int document, const QString& kind, const QString& spread,
                                   double index) const;
    Q_INVOKABLE QVariantMap pageByName(int document, const QString& kind, const QString& spread,
                                       const QString& name) const;
    Q_INVOKABLE QVariantMap addPage(int document, const QString& spread);
    // "id", "name", "appliedSection" (a Self, "" for the pages before every
    // section, or null), "appliedMaster" (a Self or null).
    Q_INVOKABLE QVariantMap pageProperty(int document, const QString& self, const QString& name);
    Q_INVOKABLE QVariantMap setPageAppliedMaster(int document, const QString& self, const QString& master);

    // "name", "sectionPrefix", "includeSectionPrefix".
    Q_INVOKABLE QVariantMap sectionProperty(int document, const QString& self, const QString& name) const;

private:
    struct PageList
    {
        HostDocument* document = nullptr;
        std::vector<pugi::xml_node> pages;
        QString error;
    };
    PageList PagesIn(int document, const QString& kind, const QString& spread) const;

    HostDocuments& m_documents;
};

} // namespace layouthost
