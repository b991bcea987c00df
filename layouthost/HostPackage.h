#pragma once

#include <memory>
#include <pugixml.hpp>
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace layouthost {

// An IDML package held in memory: the bytes of every entry as they were read,
// and each XML entry also as a pugixml document. Saving writes the package
// entry by entry: "mimetype" first and stored, every entry nobody changed
// with its own bytes, a changed XML entry from its document. The archive is
// built in a temporary file that takes the target's place only when it is
// complete, so a failed save leaves the target as it was.
class HostPackage
{
public:
    static constexpr const char* kMimetype = "application/vnd.adobe.indesign-idml-package";
    // More than any real package needs; a document is held in memory whole.
    static constexpr qint64 kMaxBytes = qint64{512} * 1024 * 1024;

    // Nullptr, with the reason in *error, for anything that is not an IDML
    // package: no zip archive, no or another "mimetype", no "designmap.xml"
    // with a "Document" root, an XML entry that does not parse, an encrypted
    // or duplicate entry, one whose name leads out of the package's folder
    // (absolute, or through "..", with "/" or "\\" between the folders), or
    // more than the limits allow.
    static std::unique_ptr<HostPackage> Load(const QString& path, QString* error);

    HostPackage(const HostPackage&) = delete;
    HostPackage& operator=(const HostPackage&) = delete;

    // Refused where something other than a regular file stands at the path.
    bool Save(const QString& path, QString* error) const;

    QStringList EntryNames() const;
    // The root element of an XML entry; null when there is no such entry.
    pugi::xml_node Root(const QString& entryName) const;
    // The XML entry whose document holds the node; empty for none.
    QString EntryHolding(pugi::xml_node node) const;
    // Marks an XML entry whose document was edited; it is written from the
    // document from now on.
    void MarkChanged(const QString& entryName);
    // The entry that designmap.xml names for a part ("Preferences",
    // "Styles"); empty when it names none.
    QString PartEntry(const char* part) const;
    // Adds a new XML entry, written from its document from then on. False,
    // with the reason in *error, when the name is taken or the bytes do not
    // parse.
    bool AddXmlEntry(const QString& entryName, const QByteArray& bytes, QString* error);
    // Drops an entry; saving no longer writes it.
    void RemoveEntry(const QString& entryName);
    // Counts the changes marked, entries added and dropped, and those
    // noted: equal counts tell that nothing changed in between.
    quint64 Changes() const { return m_changes; }
    void NoteChange() { ++m_changes; }

private:
    struct Entry
    {
        QString name;
        QByteArray bytes;
        QDateTime date;
        std::unique_ptr<pugi::xml_document> xml; // XML entries only
        bool hasBom = false;
        bool changed = false;
    };

    HostPackage() = default;
    // Parses the XML entries; the first entry's reason, in their order, when
    // one does not parse.
    static QString ParseXml(std::vector<Entry>& entries);
    const Entry* Find(const QString& name) const;
    Entry* Find(const QString& name);
    static QByteArray Serialize(const Entry& entry);

    std::vector<Entry> m_entries;
    // Where each entry stands in m_entries, by name: documents of many
    // spreads and stories look theirs up all the time.
    QHash<QString, std::size_t> m_index;
    void Index();
    quint64 m_changes = 0;
};

} // namespace layouthost
