/*
 * Reads and edits the spreads, pages and sections of open documents for callers that hold only a
 * document id and the Self of an element. No nodes are kept between calls: each call finds the
 * document and then the element anew, so a stale id or Self ends in a Failure. Readers answer with
 * values or with the Self of another element, which the caller can pass to the next call. Methods
 * that change something call MarkModified after the change, and a failed one leaves the document
 * unmarked.
 */
#include "layouthost/HostPageObjects.h"

#include "layouthost/HostReplies.h"
#include "layouthost/PackageXml.h"

#include <cmath>

namespace layouthost {

namespace {

using PackageXml::Self;

using HostReplies::Answer;
using HostReplies::Failure;
using HostReplies::NoDocument;
using HostReplies::NoSpread;
using HostReplies::SpreadKind;
using HostReplies::SpreadLabel;

// Indices arrive as doubles, so fractions, negative numbers and NaN must be refused before the
// cast to size_t, which is undefined for values out of its range. With a count of 3, 2 passes
// while 3, 2.5 and -1 do not; a count of 0 lets nothing through.
bool IsIndex(double index, size_t count)
{
    return index >= 0 && index < static_cast<double>(count) && index == std::floor(index);
}

// The master spread of that Self applied to a page or a spread; an empty
// Self takes the master away.
QVariantMap ApplyMaster(HostDocument& open, pugi::xml_node pageOrSpread, const QString& master)
{
    HostPages& pages = open.Pages();
    // The search covers master spreads only, so the Self of an ordinary spread is refused like an
    // unknown one, before anything is changed.
    const pugi::xml_node applied = pages.FindSpread(HostPages::Kind::Master, master);
    if (!master.isEmpty() && !applied)
        return Failure(QStringLiteral("Invalid value for set property 'appliedMaster': the master spread is "
                                      "not in this document."));
    pages.SetAppliedMaster(pageOrSpread, applied);
    open.MarkModified();
    return Answer(QVariant());
}

} // namespace

// Keeps a reference to the documents, so they must outlive this object.
HostPageObjects::HostPageObjects(HostDocuments& documents, QObject* parent)
    : QObject(parent), m_documents(documents)
{
}

// Counts the same list that spreadAt indexes, so 0 to count - 1 are its valid indices until a
// spread is added or removed.
QVariantMap HostPageObjects::spreadCount(int document, const QString& kind) const
{
    const HostDocument* open = m_documents.Find(document);
    if (!open) return NoDocument();
    return Answer(static_cast<int>(open->Pages().Spreads(SpreadKind(kind)).size()));
}

// Answers with the Self and not the position, so what the caller holds does not shift when other
// spreads are added.
QVariantMap HostPageObjects::spreadAt(int document, const QString& kind, double index) const
{
    const HostDocument* open = m_documents.Find(document);
    if (!open) return NoDocument();
    const std::vector<pugi::xml_node> spreads = open->Pages().Spreads(SpreadKind(kind));
    if (!IsIndex(index, spreads.size()))
        return Failure(QStringLiteral("Invalid object: the document has no %1 at index %2.")
                           .arg(SpreadLabel(kind))
                           .arg(index));
    return Answer(Self(spreads[static_cast<size_t>(index)]));
}

// Only master spreads are searched by name; for ordinary ones the loop is skipped and the call
// fails whatever the name. If several masters share a name, the first in the list answers.
QVariantMap HostPageObjects::spreadByName(int document, const QString& kind, const QString& name) const
{
    const HostDocument* open = m_documents.Find(document);
    if (!open) return NoDocument();
    if (SpreadKind(kind) == HostPages::Kind::Master)
        for (const pugi::xml_node spread : open->Pages().Spreads(HostPages::Kind::Master))
            if (QString::fromUtf8(spread.attribute("Name").value()) == name) return Answer(Self(spread));
    return Failure(
        QStringLiteral("Invalid object: the document has no %1 named \"%2\".").arg(SpreadLabel(kind), name));
}

QVariantMap HostPageObjects::spreadProperty(int document, const QString& kind, const QString& self,
                                            const QString& name)
{
    HostDocument* open = m_documents.Find(document);
    if (!open) return NoDocument();
    HostPages& pages = open->Pages();
    const pugi::xml_node spread = pages.FindSpread(SpreadKind(kind), self);
    if (!spread) return Failure(NoSpread(kind));
    if (name == QLatin1String("id")) return Answer(pages.Id(spread));
    if (name == QLatin1String("allowPageShuffle")) return Answer(HostPages::AllowPageShuffle(spread));
    if (name == QLatin1String("appliedMaster")) {
        // A spread without a master is no error: it answers an empty value, while an unknown
        // property name gives a Failure.
        const pugi::xml_node master = pages.AppliedMaster(spread);
        return Answer(master ? QVariant(Self(master)) : QVariant());
    }
    // An ordinary spread does not pass this test, so asking for its name ends in the error below.
    if (name == QLatin1String("name") && SpreadKind(kind) == HostPages::Kind::Master)
        return Answer(QString::fromUtf8(spread.attribute("Name").value()));
    return Failure(QStringLiteral("A %1 has no property \"%2\".").arg(SpreadLabel(kind), name));
}

// Looks among ordinary spreads only, so a master's Self gets the same error as a removed spread.
// The document is marked even if the value stays the same.
QVariantMap HostPageObjects::setAllowPageShuffle(int document, const QString& self, bool allow)
{
    HostDocument* open = m_documents.Find(document);
    if (!open) return NoDocument();
    const pugi::xml_node spread = open->Pages().FindSpread(HostPages::Kind::Spread, self);
    if (!spread) return Failure(QStringLiteral("Invalid object: the spread no longer exists."));
    open->Pages().SetAllowPageShuffle(spread, allow);
    open->MarkModified();
    return Answer(QVariant());
}

QVariantMap HostPageObjects::setAppliedMaster(int document, const QString& self, const QString& master)
{
    HostDocument* open = m_documents.Find(document);
    if (!open) return NoDocument();
    HostPages& pages = open->Pages();
    const pugi::xml_node spread = pages.FindSpread(HostPages::Kind::Spread, self);
    if (!spread) return Failure(QStringLiteral("Invalid object: the spread no longer exists."));
    return ApplyMaster(*open, spread, master);
}

QVariantMap HostPageObjects::addSpread(int document)
{
    HostDocument* open = m_documents.Find(document);
    if (!open) return NoDocument();
    QString why;
    // A null node is the sign of failure, with the reason in why; the document is then left
    // unmarked.
    const pugi::xml_node spread = open->Pages().AddSpread(&why);
    if (!spread) return Failure(QStringLiteral("Cannot add a spread: %1.").arg(why));
    open->MarkModified();
    return Answer(Self(spread));
}

// Gives the page look-ups their common list: with an empty spread the pages of the whole document,
// whatever the kind, otherwise those of the one spread. A failure shows in a non-empty error, so
// callers must test that before they use the document pointer, which is null when the document is
// not open.
HostPageObjects::PageList HostPageObjects::PagesIn(int document, const QString& kind,
                                                   const QString& spread) const
{
    PageList list;
    list.document = m_documents.Find(document);
    if (!list.document) {
        list.error = QStringLiteral("Invalid object: the document is not open.");
        return list;
    }
    const HostPages& pages = list.document->Pages();
    if (spread.isEmpty()) {
        list.pages = pages.DocumentPages();
        return list;
    }
    const pugi::xml_node found = pages.FindSpread(SpreadKind(kind), spread);
    if (!found)
        list.error = NoSpread(kind);
    else
        list.pages = HostPages::PagesOf(found);
    return list;
}

QVariantMap HostPageObjects::pageCount(int document, const QString& kind, const QString& spread) const
{
    const PageList list = PagesIn(document, kind, spread);
    if (!list.error.isEmpty()) return Failure(list.error);
    return Answer(static_cast<int>(list.pages.size()));
}

QVariantMap HostPageObjects::pageAt(int document, const QString& kind, const QString& spread,
                                    double index) const
{
    const PageList list = PagesIn(document, kind, spread);
    if (!list.error.isEmpty()) return Failure(list.error);
    // The index counts within the list chosen by PagesIn, so for a spread of two pages 0 and 1 are
    // valid however many pages the document has.
    if (!IsIndex(index, list.pages.size()))
        return Failure(QStringLiteral("Invalid object: there is no page at index %1.").arg(index));
    return Answer(Self(list.pages[static_cast<size_t>(index)]));
}

QVariantMap HostPageObjects::pageByName(int document, const QString& kind, const QString& spread,
                                        const QString& name) const
{
    const PageList list = PagesIn(document, kind, spread);
    if (!list.error.isEmpty()) return Failure(list.error);
    // Compares with the names that pageProperty reports, case included. If two pages share a name,
    // the first in the list answers, and giving a spread narrows the search.
    for (const pugi::xml_node page : list.pages)
        if (list.document->Pages().PageName(page) == name) return Answer(Self(page));
    return Failure(QStringLiteral("Invalid object: there is no page named \"%1\".").arg(name));
}

QVariantMap HostPageObjects::addPage(int document, const QString& spread)
{
    HostDocument* open = m_documents.Find(document);
    if (!open) return NoDocument();
    HostPages& pages = open->Pages();
    const pugi::xml_node found = pages.FindSpread(HostPages::Kind::Spread, spread);
    if (!found) return Failure(QStringLiteral("Invalid object: the spread no longer exists."));
    QString why;
    const pugi::xml_node page = pages.AddPage(found, &why);
    if (!page) return Failure(QStringLiteral("Cannot add a page: %1.").arg(why));
    open->MarkModified();
    return Answer(Self(page));
}

QVariantMap HostPageObjects::pageProperty(int document, const QString& self, const QString& name)
{
    HostDocument* open = m_documents.Find(document);
    if (!open) return NoDocument();
    HostPages& pages = open->Pages();
    // FindPage is given no kind, so a page of a master spread has to be told apart by the caller,
    // as setPageAppliedMaster does. Here no such test is made.
    const pugi::xml_node page = pages.FindPage(self);
    if (!page) return Failure(QStringLiteral("Invalid object: the page no longer exists."));
    if (name == QLatin1String("id")) return Answer(pages.Id(page));
    if (name == QLatin1String("name")) return Answer(pages.PageName(page));
    if (name == QLatin1String("appliedSection")) {
        // Gives the section's Self, which sectionProperty takes to look up the details, or an
        // empty value for a page without a section.
        const std::optional<HostPages::Section> section = pages.SectionOf(page);
        return Answer(section ? QVariant(section->self) : QVariant());
    }
    if (name == QLatin1String("appliedMaster")) {
        const pugi::xml_node master = pages.AppliedMaster(page);
        return Answer(master ? QVariant(Self(master)) : QVariant());
    }
    return Failure(QStringLiteral("A page has no property \"%1\".").arg(name));
}

QVariantMap HostPageObjects::setPageAppliedMaster(int document, const QString& self, const QString& master)
{
    HostDocument* open = m_documents.Find(document);
    if (!open) return NoDocument();
    HostPages& pages = open->Pages();
    const pugi::xml_node page = pages.FindPage(self);
    if (!page || HostPages::IsMasterPage(page))
        return Failure(QStringLiteral("Invalid object: the page is no page of the document."));
    return ApplyMaster(*open, page, master);
}

// Takes the Self that a page's appliedSection answers. The section is searched anew on each call,
// so that Self ends in an error once the section is gone.
QVariantMap HostPageObjects::sectionProperty(int document, const QString& self, const QString& name) const
{
    const HostDocument* open = m_documents.Find(document);
    if (!open) return NoDocument();
    const std::optional<HostPages::Section> section = open->Pages().FindSection(self);
    if (!section) return Failure(QStringLiteral("Invalid object: the section no longer exists."));
    if (name == QLatin1String("name")) return Answer(section->name);
    if (name == QLatin1String("sectionPrefix")) return Answer(section->prefix);
    if (name == QLatin1String("includeSectionPrefix")) return Answer(section->includePrefix);
    return Failure(QStringLiteral("A section has no property \"%1\".").arg(name));
}

} // namespace layouthost
