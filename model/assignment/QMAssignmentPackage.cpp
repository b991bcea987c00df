/*
 * Reads an IDML package from disk into a list of entries, checks it as a document, finds a story's
 * ID in its raw bytes and writes a list of entries back as a package. Read wraps ReadEntries,
 * which takes the file whole into memory, tests the zip, its "mimetype" and its listing, and then
 * unpacks entry by entry. CheckIDML builds on Read and parses the designmap and the stories. A
 * refusal travels as a false result with a Failure filled by Fail, while WritePackage returns its
 * reason as text. Between calls the code keeps just the two settings made through Testing.
 */
#include "model/assignment/QMAssignmentPackage.h"

#include "framework/ArchiveLimits.h"
#include "framework/Exceptions.h"
#include "framework/XmlDocument.h"
#include "framework/ZipArchive.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/files/VizuModule_FolderItem.h"

#include <atomic>
#include <mutex>
#include <new>
#include <QBuffer>
#include <QFile>
#include <QHash>

namespace QMAssignmentPackage {

namespace {

// Zero or less leaves the bound from CurrentBounds in force; a positive value replaces the bound
// for one entry, not the one for the package.
std::atomic<int64_t> g_MaxEntryBytes{0};
std::mutex g_StepMutex;
std::function<void()> g_BetweenEntries;

// Copies the step under the lock and runs the copy outside it, so a step may itself call
// SetBetweenEntries without a deadlock and a slow one holds up nobody.
void TestStep()
{
    std::function<void()> step;
    {
        const std::lock_guard lock(g_StepMutex);
        step = g_BetweenEntries;
    }
    if (step) step();
}

using e_Kind = Failure::e_Kind;

// The constant false lets a check refuse in one return statement. All three fields are replaced,
// so a later failure wipes out an earlier one; the entry name is filled in for Damaged failures
// and stays empty for the other kinds.
bool Fail(Failure& failure, e_Kind kind, const QString& reason, const QString& entry = {})
{
    failure = {kind, reason, entry};
    return false;
}

// Takes the data of an entry that is only checked, not kept.
class Discard : public QIODevice
{
public:
    // Opened at once because QIODevice refuses writes to a device that is not open.
    Discard() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Claims the whole length as written, which moves pos() forward; ReadEntries takes the
    // unpacked size of an entry from there.
    qint64 writeData(const char*, qint64 length) override { return length; }
};

QString Quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Rounds up, so one byte shows as 1 MiB and 1048577 bytes as 2 MiB. A size just past a bound of
// whole MiB therefore never reads the same as the bound.
QString MiB(int64_t bytes)
{
    return QString::number((bytes + 1024 * 1024 - 1) / (1024 * 1024)) + QStringLiteral(" MiB");
}

bool ReadWhole(const FolderItemPtr& file, int64_t bound, QByteArray& bytes, Failure& failure)
{
    QFile device;
    switch (VizuModule_FolderItem::OpenToRead(file, device)) {
    case FileRead::e_Opened::Opened:
        break;
    case FileRead::e_Opened::NotRegular:
        return Fail(failure, e_Kind::NotRegular, QStringLiteral("it is not a regular file"));
    default:
        return Fail(failure, e_Kind::Unreadable, QStringLiteral("it cannot be opened"));
    }
    // Tested before readAll, so an oversized file is not pulled into memory. The bound is the one
    // for the unpacked total, applied here to the packed file.
    if (device.size() > bound)
        return Fail(failure, e_Kind::TooLarge,
                    QStringLiteral("the file is larger than the ") + MiB(bound) +
                        QStringLiteral(" a package may take here"));
    bytes = device.readAll();
    // readAll returns what it got even when the device fails midway; the error state alone tells a
    // cut-off read from a complete one.
    if (device.error() != QFileDevice::NoError)
        return Fail(failure, e_Kind::Unreadable, device.errorString());
    return true;
}

// The first entry must be "mimetype", stored, reading the IDML type: readers
// that sniff a package look there, and the layout application refuses others.
bool CheckMimetype(ZipReader& reader, QByteArray& text, Failure& failure)
{
    // An empty archive gets a blank entry, whose name fails the next test like any other wrong
    // first entry.
    const ZipReader::Entry first = reader.Count() > 0 ? reader.EntryAt(0) : ZipReader::Entry{};
    if (first.name != QLatin1String("mimetype")) {
        // The package is refused either way; the search just picks the message that fits.
        for (int64_t i = 1; i < reader.Count(); ++i)
            if (reader.EntryAt(i).name == QLatin1String("mimetype"))
                return Fail(failure, e_Kind::NotIDML, QStringLiteral("\"mimetype\" is not its first entry"));
        return Fail(failure, e_Kind::NotIDML, QStringLiteral("it has no \"mimetype\" entry"));
    }
    if (!first.isStored) return Fail(failure, e_Kind::NotIDML, QStringLiteral("\"mimetype\" is compressed"));
    // The text lands in the caller's array, and ReadEntries uses it as the content of entry 0
    // instead of unpacking that entry again.
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    // Room for a longer text, so that one that lies is told as such.
    if (!reader.Extract(0, buffer, 256) || text != kIDMLMimetype)
        return Fail(failure, e_Kind::NotIDML,
                    text.isEmpty() ? QStringLiteral("\"mimetype\" is empty or unreadable")
                                   : QStringLiteral("\"mimetype\" does not read ") +
                                         Quoted(QString::fromLatin1(kIDMLMimetype)));
    return true;
}

// Refuses what the archive says it holds before anything is unpacked: unsafe
// names, two entries of one name in any letter case (a reader takes one of
// them, the layout application refuses the package) and sizes past the
// bounds (every entry is unpacked, and a save holds them all).
bool CheckListing(const ZipReader& reader, const Bounds& bounds, Failure& failure)
{
    int64_t total = 0;
    QHash<QString, QString> names;
    for (int64_t i = 0; i < reader.Count(); ++i) {
        const ZipReader::Entry info = reader.EntryAt(i);
        if (!ArchiveLimits::IsSafeEntryName(info.name) || info.isSymbolicLink || info.isEncrypted)
            return Fail(failure, e_Kind::Unreadable,
                        QStringLiteral("the entry ") + Quoted(info.name) +
                            QStringLiteral(" cannot be taken"));
        // "Stories/A.xml" and "stories/a.xml" fold to one key. The value keeps the spelling seen
        // first, which tells a true duplicate from a difference in letter case.
        const QString folded = info.name.toCaseFolded();
        if (const auto twin = names.constFind(folded); twin != names.cend())
            return Fail(failure, e_Kind::NotIDML,
                        *twin == info.name
                            ? QStringLiteral("the entry ") + Quoted(info.name) +
                                  QStringLiteral(" is there twice")
                            : QStringLiteral("the entries ") + Quoted(*twin) + QStringLiteral(" and ") +
                                  Quoted(info.name) + QStringLiteral(" differ only in letter case"));
        names.insert(folded, info.name);
        if (info.size > bounds.entry)
            return Fail(failure, e_Kind::TooLarge,
                        QStringLiteral("the entry ") + Quoted(info.name) + QStringLiteral(" unpacks to ") +
                            MiB(info.size) + QStringLiteral(", more than the ") + MiB(bounds.entry) +
                            QStringLiteral(" one entry may take here"));
        total += info.size;
        if (total > bounds.total)
            return Fail(failure, e_Kind::TooLarge,
                        QStringLiteral("its entries unpack to more than the ") + MiB(bounds.total) +
                            QStringLiteral(" a package may take here"));
    }
    return true;
}

// With no filter in wanted, every entry is kept. An unwanted entry still gets its place in the
// list, with its name and date but read false and no bytes. On failure the list may be partly
// filled; Read empties it.
bool ReadEntries(const FolderItemPtr& package, const std::function<bool(const QString& name)>& wanted,
                 std::vector<Entry>& entries, Failure& failure, const std::function<void()>& between,
                 QByteArray* whole)
{
    Bounds bounds = CurrentBounds();
    if (const int64_t entryBytes = g_MaxEntryBytes; entryBytes > 0) bounds.entry = entryBytes;
    QByteArray bytes;
    if (!ReadWhole(package, bounds.total, bytes, failure)) return false;
    const auto reader = ZipReader::OpenBytes(bytes);
    if (!reader || reader->Status() != ZipReader::kOk)
        return Fail(
            failure, e_Kind::Unreadable,
            QStringLiteral("not a readable zip archive") +
                (reader ? QStringLiteral(" (") + reader->ErrorText() + QStringLiteral(")") : QString()));
    if (reader->Count() > ArchiveLimits::kMaxEntries)
        return Fail(failure, e_Kind::TooLarge, QStringLiteral("too many entries"));
    QByteArray mimetype;
    // Both checks come before the loop, so a package refused by its listing costs no unpacking
    // beyond the short "mimetype".
    if (!CheckMimetype(*reader, mimetype, failure) || !CheckListing(*reader, bounds, failure)) return false;
    int64_t total = 0;
    entries.reserve(static_cast<size_t>(reader->Count()));
    for (int64_t i = 0; i < reader->Count(); ++i) {
        TestStep();
        if (between) between();
        const ZipReader::Entry info = reader->EntryAt(i);
        Entry entry{info.name, {}, info.date, false};
        const bool keep = !wanted || wanted(info.name);
        int64_t unpacked = 0;
        if (i == 0) {
            entry.bytes = mimetype;
            unpacked = mimetype.size();
        } else {
            QBuffer buffer(&entry.bytes);
            // Unwanted entries are unpacked too, into this sink, so damage anywhere in the package
            // refuses it even when the caller asked for a few entries.
            Discard checked;
            if (keep) buffer.open(QIODevice::WriteOnly);
            QIODevice& out = keep ? static_cast<QIODevice&>(buffer) : checked;
            // The sizes the archive gives may lie: the data is bounded as it comes.
            if (!reader->Extract(i, out, std::min(bounds.entry, bounds.total - total))) {
                if (reader->ExceededLimit())
                    return Fail(failure, e_Kind::TooLarge,
                                QStringLiteral("the entry ") + Quoted(info.name) +
                                    QStringLiteral(" cannot be unpacked: ") + reader->ErrorText());
                return Fail(failure, e_Kind::Damaged,
                            QStringLiteral("the entry ") + Quoted(info.name) +
                                QStringLiteral(" cannot be unpacked: ") + reader->ErrorText(),
                            info.name);
            }
            unpacked = out.pos();
        }
        total += unpacked;
        entry.read = keep;
        // Matters for entry 0, whose bytes were filled from the "mimetype" check; other unwanted
        // entries went to the sink and hold nothing.
        if (!keep) entry.bytes.clear();
        entries.push_back(std::move(entry));
    }
    // Handed over last, so the caller's array stays untouched when any entry is refused.
    if (whole) *whole = bytes;
    return true;
}

// The root element of the well-formed bytes, or a null node with the reason.
XmlNode ParseRoot(const QByteArray& bytes, const QString& name, XmlDocumentPtr& document, Failure& failure)
{
    // The document goes back through the reference, so the caller holds it for as long as it works
    // with the returned root.
    document = XmlDocument::Create();
    try {
        document->LoadXml(bytes);
    } catch (const XmlException& e) {
        Fail(failure, e_Kind::Damaged,
             Quoted(name) + QStringLiteral(" is not well-formed XML: ") + e.Message(), name);
        return {};
    }
    const XmlNode root = document->DocumentElement();
    if (root.IsNull())
        Fail(failure, e_Kind::Damaged, Quoted(name) + QStringLiteral(" has no root element"), name);
    return root;
}

// The entry of the name as the load finds it: the last of any letter case.
const Entry* Find(const std::vector<Entry>& entries, const QString& name)
{
    const Entry* found = nullptr;
    // Entries that were not kept are passed over, since their empty bytes would look like an empty
    // file.
    for (const Entry& entry : entries)
        if (entry.read && entry.name.compare(name, Qt::CaseInsensitive) == 0) found = &entry;
    return found;
}

} // namespace

Bounds CurrentBounds()
{
    // Worked out anew on each call from the memory usable at that moment. If the memory share came
    // to 50 MiB, below both constants, the package and a single entry would each be bounded at 50
    // MiB.
    const int64_t total = std::min(kMaxPackageBytes, ArchiveLimits::UsableMemory() / kMemoryShare);
    return {std::min(kMaxEntryBytes, total), total};
}

void Testing::SetMaxEntryBytes(int64_t bytes)
{
    g_MaxEntryBytes = bytes;
}

// An empty function removes the step. One that TestStep has already copied may still run once
// after this returns.
void Testing::SetBetweenEntries(std::function<void()> step)
{
    const std::lock_guard lock(g_StepMutex);
    g_BetweenEntries = std::move(step);
}

// On success the entries stand in archive order; on failure the list is empty and the failure says
// why. Running out of memory becomes a Failure, but any other exception, such as one thrown by
// between, passes through to the caller.
bool Read(const FolderItemPtr& package, const std::function<bool(const QString& name)>& wanted,
          std::vector<Entry>& entries, Failure& failure, const std::function<void()>& between,
          QByteArray* whole)
{
    entries.clear();
    failure = {};
    try {
        if (ReadEntries(package, wanted, entries, failure, between, whole)) return true;
    } catch (const std::bad_alloc&) {
        Fail(failure, e_Kind::OutOfMemory, QStringLiteral("there is not enough memory to unpack it"));
    }
    entries.clear();
    // clear() keeps the capacity; this asks for that memory back as well, which counts after an
    // OutOfMemory failure.
    entries.shrink_to_fit();
    return false;
}

// Reads with no filter, so each entry has been unpacked and its bytes are at hand for the parsing
// below. Nothing is handed back but the verdict.
bool CheckIDML(const FolderItemPtr& package, Failure& failure, const std::function<void()>& between)
{
    std::vector<Entry> entries;
    if (!Read(package, {}, entries, failure, between)) return false;
    const QString designmap = QStringLiteral("designmap.xml");
    const Entry* map = Find(entries, designmap);
    if (!map) return Fail(failure, e_Kind::NotIDML, QStringLiteral("it has no \"designmap.xml\""));
    try {
        XmlDocumentPtr document;
        const XmlNode root = ParseRoot(map->bytes, designmap, document, failure);
        if (root.IsNull()) return false;
        if (!root.NameIs(QLatin1StringView("Document"), Qt::CaseSensitive))
            return Fail(failure, e_Kind::NotIDML, QStringLiteral("\"designmap.xml\" describes no document"));
        QStringList stories;
        for (const XmlNode& reference :
             VizuConstUtil_XML::GetChildXMLNodes(root, QStringLiteral("idPkg:Story")))
            stories << reference.GetAttribute(QStringLiteral("src"));
        // Adds the story files the archive holds to those the designmap names, so a malformed
        // story that nothing refers to also refuses the package.
        for (const Entry& entry : entries)
            if (entry.name.startsWith(QLatin1String("Stories/"), Qt::CaseInsensitive)) stories << entry.name;
        for (const QString& name : stories) {
            if (between) between();
            const Entry* story = Find(entries, name);
            // Can be reached just by a name from the designmap: those taken from the listing are
            // found by definition.
            if (!story)
                return Fail(failure, e_Kind::NotIDML,
                            QStringLiteral("the story ") + Quoted(name) +
                                QStringLiteral(" that \"designmap.xml\" names is missing"));
            XmlDocumentPtr parsed;
            if (ParseRoot(story->bytes, story->name, parsed, failure).IsNull()) return false;
        }
    } catch (const std::bad_alloc&) {
        return Fail(failure, e_Kind::OutOfMemory, QStringLiteral("there is not enough memory to read it"));
    }
    return true;
}

// Scans the bytes without parsing, so it also works on a file that is not well-formed. For
// <idPkg:Story><Story Self="u1f"> the first tag does not match, as "<" is not followed directly by
// "Story", and the result is u1f. Empty text means no ID was found. Entities in the value are left
// as written.
QString StoryID(const QByteArray& bytes)
{
    qsizetype at = 0;
    while ((at = bytes.indexOf("<Story", at)) >= 0) {
        at += 6;
        if (at >= bytes.size()) return {};
        const char next = bytes.at(at);
        // Whitespace must follow the name, which passes over longer ones such as
        // <StoryPreference>; the search goes on behind them.
        if (next != ' ' && next != '\t' && next != '\n' && next != '\r') continue;
        const qsizetype end = bytes.indexOf('>', at);
        const QByteArray tag = bytes.mid(at, end < 0 ? -1 : end - at);
        qsizetype self = 0;
        while ((self = tag.indexOf("Self", self)) >= 0) {
            // Whitespace in front makes it an attribute of its own, not the tail of a longer name
            // such as MySelf.
            const bool wordStart = self > 0 && QChar::isSpace(static_cast<uchar>(tag.at(self - 1)));
            qsizetype p = self + 4;
            // Moved on before any of the tests below can continue, otherwise the search would find
            // the same place forever.
            self = p;
            if (!wordStart) continue;
            while (p < tag.size() && QChar::isSpace(static_cast<uchar>(tag.at(p))))
                ++p;
            if (p >= tag.size() || tag.at(p) != '=') continue;
            ++p;
            while (p < tag.size() && QChar::isSpace(static_cast<uchar>(tag.at(p))))
                ++p;
            if (p >= tag.size() || (tag.at(p) != '"' && tag.at(p) != '\'')) continue;
            const char quote = tag.at(p);
            // The closing quote must be of the same kind as the opening one, so 'a"b' yields a"b.
            const qsizetype close = tag.indexOf(quote, p + 1);
            if (close < 0) return {};
            return QString::fromUtf8(tag.mid(p + 1, close - p - 1));
        }
        // The first matching tag decides; without a usable Self in it, later ones are not tried.
        return {};
    }
    return {};
}

// Writes the entries in the order given, so "mimetype" must already stand first for the result to
// pass CheckMimetype. The read flag is not consulted: an entry that was not kept would be written
// empty. Returns empty text on success. On failure whatever lies at the path is deleted, so it
// must be a file the caller can spare.
QString WritePackage(const QString& path, const std::vector<Entry>& entries)
{
    ZipWriter writer(path);
    bool packed = writer.IsOpen();
    for (const Entry& entry : entries) {
        if (!packed) break;
        // Stored uncompressed because CheckMimetype, like other readers of the format, refuses a
        // compressed one.
        const bool mimetype = entry.name == QLatin1String("mimetype");
        packed = writer.AddData(entry.name, entry.bytes, entry.date,
                                mimetype ? ZipWriter::Method::Store : ZipWriter::Method::Deflate);
    }
    // Close runs only if all entries went in, and its own failure counts as a failed write.
    if (packed && writer.Close()) return {};
    // Taken before the cleanup, so that discarding the writer cannot affect the reason reported.
    const QString error = writer.ErrorText();
    writer.Discard();
    QFile::remove(path);
    return error.isEmpty() ? QStringLiteral("the package could not be written") : error;
}

} // namespace QMAssignmentPackage
