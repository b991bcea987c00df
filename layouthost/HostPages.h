#pragma once

#include "layouthost/HostPackage.h"

#include <map>
#include <mutex>
#include <optional>
#include <pugixml.hpp>
#include <QHash>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <vector>

namespace layouthost {

// The spreads, master spreads, pages and sections of a document held as an
// IDML package. Everything is read from the package's own XML when asked, so
// what any other part of the host changes there is seen at once; what is
// added here (spreads, pages, applied masters) is written into the package,
// and a save or an IDML export carries it.
//
// What is read is kept for as long as the package's count of changes stays
// the same (every part marks its changes there): scripts ask a long document
// for each page's name, section and id in turn. Workers drawing pages read it
// too, while the package stays as it is.
//
// Ids: an element whose Self is "u" and hexadecimal digits has that number;
// any other Self gets a number of its own, above every "u" number of the
// package, kept for as long as the document is open.
class HostPages
{
public:
    enum class Kind { Spread, Master };

    struct Section
    {
        QString self; // empty for pages that stand before every section of the package
        QString name;
        QString prefix;
        bool includePrefix = false;
    };

    explicit HostPages(HostPackage& package);
    HostPages(const HostPages&) = delete;
    HostPages& operator=(const HostPages&) = delete;

    // "Spread" or "MasterSpread" elements in the order designmap.xml lists them.
    std::vector<pugi::xml_node> Spreads(Kind kind) const;
    static std::vector<pugi::xml_node> PagesOf(pugi::xml_node spread);
    std::vector<pugi::xml_node> DocumentPages() const;
    pugi::xml_node FindSpread(Kind kind, const QString& self) const;
    // A page of a spread or of a master spread.
    pugi::xml_node FindPage(const QString& self) const;
    static bool IsMasterPage(pugi::xml_node page);

    double Id(pugi::xml_node element);
    // A document page's number in its section's style; a master page's own name.
    QString PageName(pugi::xml_node page) const;
    // Nullopt for a master page.
    std::optional<Section> SectionOf(pugi::xml_node page) const;
    std::optional<Section> FindSection(const QString& self) const;
    // Every document page in order with its section and name, as SectionOf
    // and PageName give them, the pages numbered once for all.
    struct Labelled
    {
        pugi::xml_node page;
        Section section;
        QString name;
    };
    std::vector<Labelled> LabelledPages() const;

    // Null, with the reason in *error, when nothing was added.
    pugi::xml_node AddSpread(QString* error);
    pugi::xml_node AddPage(pugi::xml_node spread, QString* error);

    // The master spread a page, or a spread's first page, is based on; null for none.
    pugi::xml_node AppliedMaster(pugi::xml_node pageOrSpread) const;
    // For a spread, every page of it; a null master takes the master away.
    void SetAppliedMaster(pugi::xml_node pageOrSpread, pugi::xml_node master);
    static bool AllowPageShuffle(pugi::xml_node spread);
    void SetAllowPageShuffle(pugi::xml_node spread, bool allow);

    // An element's ItemTransform; identity when it has none.
    static QTransform ItemTransform(pugi::xml_node element);
    // A page's GeometricBounds in its own coordinates.
    static QRectF PageBounds(pugi::xml_node page);
    // The page's area in the coordinates of its spread.
    static QRectF PageArea(pugi::xml_node page);
    static QString TransformText(const QTransform& transform);

private:
    struct Numbered
    {
        pugi::xml_node page;
        int section = -1; // index into the package's sections; -1: none
        int number = 0;
    };

    // The spreads, sections and numbered pages at one count of the package's changes.
    struct Reading
    {
        quint64 changes = 0;
        std::vector<pugi::xml_node> spreads;
        std::vector<pugi::xml_node> masters;
        std::vector<pugi::xml_node> sections;
        std::vector<Numbered> numbered;
        QHash<QString, pugi::xml_node> pages;        // by Self, the first of a Self; master pages too
        std::optional<unsigned long long> newNumber; // above every "u" number
    };

    pugi::xml_node DesignMap() const;
    // Read again once the package changed; the caller holds m_readingLock.
    Reading& Current() const;
    std::vector<pugi::xml_node> ReadSpreads(Kind kind) const;
    std::vector<Numbered> ReadNumbers(const std::vector<pugi::xml_node>& spreads,
                                      const std::vector<pugi::xml_node>& sections) const;
    std::vector<pugi::xml_node> SectionElements() const;
    std::vector<Numbered> NumberPages() const;
    static Section SectionFrom(pugi::xml_node element);
    // A number above every "u" number of the package and every number given before.
    unsigned long long FreshNumber();
    QString NewSelf();
    QSizeF NewPageSize() const;
    void GrowSection(pugi::xml_node lastPage);
    void RenamePages();
    void MarkChanged(pugi::xml_node node);

    HostPackage& m_package;
    unsigned long long m_next = 0; // above every number given out so far
    std::map<QString, double> m_otherIds;
    mutable std::mutex m_readingLock;
    mutable std::optional<Reading> m_reading;
};

} // namespace layouthost
