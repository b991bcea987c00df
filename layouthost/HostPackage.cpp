/*
 * Holds a zipped IDML package in memory, hands out the XML trees of its entries and writes the
 * whole back as a new archive. Load reads the entries in archive order, has ParseXml build the
 * trees and Index map names to positions, and only then checks the contents through Find and Root.
 * Callers edit nodes from Root in place, and such an edit reaches the disk only if MarkChanged
 * names its entry before Save. Save writes an entry's bytes as read or, for a changed one, the
 * output of Serialize.
 */
#include "layouthost/HostPackage.h"

#include "framework/ArchiveLimits.h"
#include "framework/ZipArchive.h"
#include "layouthost/HostFiles.h"
#include "layouthost/PackageXml.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <QBuffer>
#include <QSet>
#include <QThread>
#include <thread>

namespace layouthost {

namespace {

using PackageXml::LocalName;

// Everything the entries hold comes back when a changed entry is written:
// comments, processing instructions, the declaration, whitespace and line ends.
constexpr unsigned kParseFlags = (pugi::parse_full | pugi::parse_ws_pcdata) & ~pugi::parse_eol;

constexpr const char* kDesignMap = "designmap.xml";
// About a millisecond of parsing: less is not worth a thread.
constexpr qsizetype kBytesPerParser = 256 * 1024;

// Lets pugixml print into a QByteArray. Output is appended, so Serialize can put the prolog there
// first and then print several nodes in turn.
class ByteWriter : public pugi::xml_writer
{
public:
    explicit ByteWriter(QByteArray& out) : m_out(out) {}
    void write(const void* data, size_t size) override
    {
        m_out.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }

private:
    QByteArray& m_out;
};

bool IsXmlName(const QString& name)
{
    return name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive);
}

} // namespace

std::unique_ptr<HostPackage> HostPackage::Load(const QString& path, QString* error)
{
    const auto fail = [error](const QString& why) -> std::unique_ptr<HostPackage> {
        if (error) *error = why;
        return nullptr;
    };
    const auto reader = ZipReader::OpenFile(path);
    if (reader->Status() != ZipReader::kOk)
        return fail(QStringLiteral("it is not a zip archive (%1)").arg(reader->ErrorText()));
    const int64_t count = reader->Count();
    if (count > ArchiveLimits::kMaxEntries)
        return fail(QStringLiteral("it holds more than %1 entries").arg(ArchiveLimits::kMaxEntries));

    std::unique_ptr<HostPackage> package(new HostPackage());
    // One budget covers the unpacked size of all entries together: after an entry of 100 MiB, 412
    // MiB are left for the rest.
    qint64 budget = kMaxBytes;
    QSet<QString> names;
    QString unread; // why the entries after those read could not be read
    // A bad entry ends the loop and not the call, as an earlier entry may hold malformed XML that
    // has to be reported first. With broken XML in entry 2 and encryption in entry 5, the caller
    // hears of entry 2.
    for (int64_t i = 0; i < count; ++i) {
        const ZipReader::Entry info = reader->EntryAt(i);
        if (info.name.isEmpty()) {
            unread = QStringLiteral("entry %1 cannot be read").arg(i);
            break;
        }
        // Unpacked where a backslash parts folders, too, the name must stay in the package's folder.
        if (!ArchiveLimits::IsSafeEntryName(
                QString(info.name).replace(QLatin1Char('\\'), QLatin1Char('/')))) {
            unread = QStringLiteral("the entry \"%1\" leads out of the package's folder").arg(info.name);
            break;
        }
        if (info.isEncrypted) {
            unread = QStringLiteral("the entry \"%1\" is encrypted").arg(info.name);
            break;
        }
        // The index keeps one position for a name, so Find could reach only one of two namesakes.
        if (names.contains(info.name)) {
            unread = QStringLiteral("two entries are named \"%1\"").arg(info.name);
            break;
        }
        names.insert(info.name);

        Entry entry;
        entry.name = info.name;
        entry.date = info.date;
        QBuffer buffer(&entry.bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!reader->Extract(i, buffer, budget)) {
            unread =
                QStringLiteral("the entry \"%1\" cannot be read: %2").arg(info.name, reader->ErrorText());
            break;
        }
        buffer.close();
        budget -= entry.bytes.size();
        package->m_entries.push_back(std::move(entry));
    }
    // The first fault in the order of the entries.
    if (const QString malformed = ParseXml(package->m_entries); !malformed.isEmpty()) return fail(malformed);
    if (!unread.isEmpty()) return fail(unread);
    package->Index();

    const Entry* mimetype = package->Find(QStringLiteral("mimetype"));
    if (!mimetype || mimetype->bytes.trimmed() != kMimetype)
        return fail(QStringLiteral("it has no \"mimetype\" entry of an IDML package"));
    // A missing designmap.xml needs no test of its own: Root then gives a null node, whose name is
    // empty.
    if (QString::fromUtf8(package->Root(QString::fromLatin1(kDesignMap)).name()) != QLatin1String("Document"))
        return fail(QStringLiteral("it has no \"designmap.xml\" with a \"Document\" element"));
    return package;
}

// Threads write only to the entry and the error slot they took from a shared counter, so no lock
// is needed. Errors are kept by entry position, which makes the choice of the reported one
// independent of which thread finishes first.
QString HostPackage::ParseXml(std::vector<Entry>& entries)
{
    std::vector<std::size_t> xml;
    qsizetype bytes = 0;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (IsXmlName(entries[i].name)) {
            xml.push_back(i);
            bytes += entries[i].bytes.size();
        }
    std::vector<QString> errors(entries.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // Each increment hands out a position once. With three XML entries and two threads, 0, 1
        // and 2 are parsed, and the values 3 and 4 end the loops.
        for (std::size_t n = next++; n < xml.size(); n = next++) {
            Entry& entry = entries[xml[n]];
            // An exception leaving a std::thread's function would end the program, so lack of
            // memory is turned into this entry's error.
            try {
                entry.xml = std::make_unique<pugi::xml_document>();
                const pugi::xml_parse_result parsed = entry.xml->load_buffer(
                    entry.bytes.constData(), static_cast<size_t>(entry.bytes.size()), kParseFlags);
                if (!parsed)
                    errors[xml[n]] = QStringLiteral("the entry \"%1\" is not well-formed XML: %2 at byte %3")
                                         .arg(entry.name, QString::fromUtf8(parsed.description()))
                                         .arg(parsed.offset);
                // The tree does not keep the byte order mark, so Serialize needs this note when it
                // prints the whole document.
                entry.hasBom = entry.bytes.startsWith("\xEF\xBB\xBF");
            } catch (const std::bad_alloc&) {
                errors[xml[n]] = QStringLiteral("the entry \"%1\" does not fit into memory").arg(entry.name);
            }
        }
    };
    // Each document is a tree of its own: long documents parse theirs on all
    // cores, small ones where they are, as threads would cost more.
    const qsizetype helpers = std::min<qsizetype>(bytes / kBytesPerParser, QThread::idealThreadCount() - 1);
    // With 1 MiB of XML and an ideal thread count of 8, min(4, 7) = 4 helpers start; 200 KiB gives
    // none, and the calling thread parses everything.
    std::vector<std::thread> threads;
    for (qsizetype t = 0; t < helpers; ++t)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
    for (const QString& why : errors)
        if (!why.isEmpty()) return why;
    return {};
}

// Leaves the changed flags as they are, so a later save prints those entries from their trees
// again and dates them anew.
bool HostPackage::Save(const QString& path, QString* error) const
{
    // The archive takes the path's place by a rename, which writes through
    // nothing; a FIFO, a device or a link there is kept.
    if (const QString refused = HostFiles::NotARegularFile(path); !refused.isEmpty()) {
        if (error) *error = refused;
        return false;
    }
    ZipWriter writer(path);
    if (!writer.IsOpen()) {
        if (error) *error = writer.ErrorText();
        return false;
    }
    const QDateTime now = QDateTime::currentDateTime();
    const auto dateOf = [&now](const Entry& entry) {
        return entry.changed || !entry.date.isValid() ? now : entry.date;
    };
    // Readers recognise a package by a stored "mimetype" at its very start.
    const Entry* mimetype = Find(QStringLiteral("mimetype"));
    // The pointer is used without a test because Load refuses a package that lacks this entry; it
    // must still be there when saving.
    writer.AddData(mimetype->name, mimetype->bytes, dateOf(*mimetype), ZipWriter::Method::Store);
    for (const Entry& entry : m_entries) {
        if (&entry == mimetype) continue;
        writer.AddData(entry.name, entry.changed ? Serialize(entry) : entry.bytes, dateOf(entry));
    }
    if (writer.Close()) return true;
    if (error) *error = writer.ErrorText();
    return false;
}

QStringList HostPackage::EntryNames() const
{
    QStringList names;
    for (const Entry& entry : m_entries)
        names << entry.name;
    return names;
}

pugi::xml_node HostPackage::Root(const QString& entryName) const
{
    const Entry* entry = Find(entryName);
    return entry && entry->xml ? entry->xml->document_element() : pugi::xml_node();
}

QString HostPackage::EntryHolding(pugi::xml_node node) const
{
    const pugi::xml_node document = node.root();
    if (!document) return {};
    for (const Entry& entry : m_entries)
        if (entry.xml && entry.xml->root() == document) return entry.name;
    return {};
}

// The counter goes up even for a name that is unknown or not XML; only the flag needs a tree,
// since Serialize prints from it.
void HostPackage::MarkChanged(const QString& entryName)
{
    ++m_changes;
    Entry* entry = Find(entryName);
    if (entry && entry->xml) entry->changed = true;
}

QString HostPackage::PartEntry(const char* part) const
{
    const QString wanted = QString::fromLatin1(part);
    for (const pugi::xml_node child : Root(QString::fromLatin1(kDesignMap)).children()) {
        if (child.type() != pugi::node_element || LocalName(child.name()) != wanted) continue;
        const pugi::xml_attribute src = child.attribute("src");
        if (src) return QString::fromUtf8(src.value());
    }
    return {};
}

// The counter goes up before the checks, so a refused entry counts as a change too. The bytes stay
// beside the tree because Serialize copies the prolog from them.
bool HostPackage::AddXmlEntry(const QString& entryName, const QByteArray& bytes, QString* error)
{
    ++m_changes;
    if (Find(entryName)) {
        if (error) *error = QStringLiteral("the package already holds \"%1\"").arg(entryName);
        return false;
    }
    Entry entry;
    entry.name = entryName;
    entry.bytes = bytes;
    entry.xml = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result parsed =
        entry.xml->load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), kParseFlags);
    if (!parsed) {
        if (error) *error = QString::fromUtf8(parsed.description());
        return false;
    }
    entry.changed = true;
    // Growing the vector can move the entries, so Entry pointers from Find may not survive this.
    // Nodes do, as each document has its own allocation.
    m_entries.push_back(std::move(entry));
    m_index.insert(m_entries.back().name, m_entries.size() - 1);
    return true;
}

// Later entries move up, so the index is rebuilt: after dropping position 2, the entry from 3
// stands at 2. Nodes of the dropped document become invalid.
void HostPackage::RemoveEntry(const QString& entryName)
{
    ++m_changes;
    std::erase_if(m_entries, [&entryName](const Entry& entry) { return entry.name == entryName; });
    Index();
}

void HostPackage::Index()
{
    m_index.clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_index.insert(m_entries[i].name, i);
}

const HostPackage::Entry* HostPackage::Find(const QString& name) const
{
    const auto found = m_index.constFind(name);
    return found == m_index.cend() ? nullptr : &m_entries[found.value()];
}

HostPackage::Entry* HostPackage::Find(const QString& name)
{
    return const_cast<Entry*>(std::as_const(*this).Find(name));
}

QByteArray HostPackage::Serialize(const Entry& entry)
{
    QByteArray bytes;
    ByteWriter writer(bytes);
    const pugi::xml_node root = entry.xml->document_element();
    // This is where the root's name starts in the buffer pugixml parsed, or -1 if unknown. That
    // buffer can differ from entry.bytes, for example after conversion from UTF-16, so the text at
    // that place is compared before it is relied on. After a declaration of 21 bytes the bracket
    // stands at 21 and the name at 22, so left(21) keeps just the declaration.
    const auto at = static_cast<qsizetype>(root.offset_debug());
    const QByteArray name(root.name());
    const bool prologFound = at > 0 && at < entry.bytes.size() && entry.bytes[at - 1] == '<' &&
                             entry.bytes.mid(at, name.size()) == name;
    if (!prologFound) {
        // format_no_declaration only keeps pugixml from adding a declaration of its own; one in
        // the tree is still printed.
        unsigned flags = pugi::format_raw | pugi::format_no_declaration;
        if (entry.hasBom) flags |= pugi::format_write_bom;
        entry.xml->save(writer, "", flags, pugi::encoding_utf8);
        return bytes;
    }
    // What stands before the root element (declaration, blanks, comments) is
    // nothing an edit reaches: it keeps its bytes.
    bytes = entry.bytes.left(at - 1);
    for (pugi::xml_node node = root; node; node = node.next_sibling())
        node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return bytes;
}

} // namespace layouthost
