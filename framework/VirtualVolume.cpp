/*
 * Keeps a folder tree in a single volume file: opening unpacks it into a working folder, callers
 * use ordinary files there, and flushing packs the tree again. Open and Create call Mount first,
 * since unpacking and packing both need the working folder, and register the volume once that has
 * succeeded, so that Of can find it from an item's path. A signature of the tree, taken after
 * unpacking and after a successful flush, lets the destructor write back only a changed tree. One
 * mutex guards the registry, while a volume's own state has no lock.
 */
#include "VirtualVolume.h"

#include "ArchiveLimits.h"
#include "framework/FileRead.h"
#include "SpecialFolder.h"
#include "SysLog.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// File layout: the magic, then one record per folder and file (depth first),
// then an end record with the number of records before it. A record is a kind
// byte, the path below the root in the file system's own bytes (UTF-8 for
// every name that is text), the modification time in milliseconds since the
// epoch and, for a file, its size and bytes.
constexpr char kMagic[8] = {'Q', 'M', 'V', 'V', 'O', 'L', '\0', '\1'};
constexpr quint8 kFolder = 'D';
constexpr quint8 kFile = 'F';
constexpr quint8 kEnd = 'E';
constexpr quint32 kMaxNameBytes = 4096;
// Files are copied in pieces of at most this many bytes, so the copy buffer stays small however
// large the file is.
constexpr qint64 kChunk = 100000;

struct Registered
{
    // Identifies the entry in the destructor, when the weak pointer has already expired; it is
    // only compared, not followed.
    const VirtualVolume* volume;
    std::weak_ptr<VirtualVolume> weak;
    fs::path root;
};

// Guards the list that Registry returns; whoever calls that function must hold it.
std::mutex g_registryMutex;
std::vector<Registered>& Registry()
{
    static std::vector<Registered> registry;
    return registry;
}

void Register(const VirtualVolumePtr& volume)
{
    std::lock_guard lock(g_registryMutex);
    Registry().push_back({volume.get(), volume, volume->Root()->Path().lexically_normal()});
}

// Compares part by part and not as strings, so "/a/bc" does not count as below "/a/b". Both paths
// must be normalised already, since ".." is not resolved here.
bool IsBelowOrSame(const fs::path& item, const fs::path& root)
{
    auto r = root.begin();
    auto i = item.begin();
    for (; r != root.end(); ++r, ++i) {
        if (r->empty()) continue; // trailing separator of the root
        if (i == item.end() || *i != *r) return false;
    }
    return true;
}

bool SetTimeMs(const fs::path& path, qint64 msecs)
{
    struct timespec times[2];
    times[0].tv_sec = 0;
    // Leaves the access time as it is.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(msecs / 1000);
    times[1].tv_nsec = static_cast<long>((msecs % 1000) * 1000000);
    // Division truncates toward zero, so times before the epoch leave a negative remainder, which
    // utimensat refuses. For -1500 ms the parts are -1 s and -500000000 ns, which become -2 s and
    // 500000000 ns.
    if (times[1].tv_nsec < 0) {
        times[1].tv_sec -= 1;
        times[1].tv_nsec += 1000000000;
    }
    return ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

qint64 TimeMs(const fs::path& path)
{
    struct stat st
    {
    };
    if (::lstat(path.c_str(), &st) != 0) return 0;
    return static_cast<qint64>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

// Our own writer never writes "." or empty parts; refuse them with the rest.
bool IsVolumeName(const QString& name)
{
    if (!ArchiveLimits::IsSafeEntryName(name)) return false;
    // The split keeps empty parts, so "/a", "a//b" and "a/" each yield one and are refused.
    const QStringList parts = name.split(QLatin1Char('/'));
    return std::none_of(parts.begin(), parts.end(),
                        [](const QString& p) { return p.isEmpty() || p == QStringLiteral("."); });
}

struct Entry
{
    fs::path path;
    QByteArray name; // the file system's own bytes, so no two names merge
    bool folder;
};

// The tree below the root, depth first, sorted by name; symbolic links are
// left out so nothing outside the tree is ever packed. Anything else that
// cannot be packed (an unreadable folder, a pipe or device, a name too long)
// is put in `problem`: a volume must never quietly lose an item.
void Walk(const fs::path& folder, const QByteArray& prefix, std::vector<Entry>& out, QString* problem)
{
    // Keeps only the first problem met; the walk goes on, and a null pointer means the caller does
    // not want to know.
    const auto fail = [problem](const QString& what, const fs::path& path) {
        if (problem && problem->isEmpty()) *problem = what + QString::fromStdString(path.string());
    };
    std::vector<fs::path> children;
    std::error_code ec;
    // With an error_code a failed listing ends the loop instead of throwing, and the check after
    // it reports the failure.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        children.push_back(it->path());
    if (ec) fail(QStringLiteral("cannot list "), folder);
    // Listing order is up to the file system; sorting makes the packed file and the signature the
    // same for the same tree.
    std::sort(children.begin(), children.end());
    for (const fs::path& child : children) {
        const auto status = fs::symlink_status(child, ec);
        if (ec) {
            fail(QStringLiteral("cannot read "), child);
            continue;
        }
        if (fs::is_symlink(status)) continue;
        const QByteArray name = prefix + QByteArray::fromStdString(child.filename().string());
        // The limit covers the whole path below the root. Unpack refuses longer names, so a volume
        // holding one could not be opened again.
        if (name.size() > static_cast<qsizetype>(kMaxNameBytes)) {
            fail(QStringLiteral("the name is too long to pack: "), child);
            continue;
        }
        if (fs::is_directory(status)) {
            // The folder goes in before its contents, so its record comes first in the file.
            out.push_back({child, name, true});
            Walk(child, name + '/', out, problem);
        } else if (fs::is_regular_file(status)) {
            out.push_back({child, name, false});
        } else {
            fail(QStringLiteral("not a file or folder: "), child);
        }
    }
}

// Reads or writes a file by its own bytes, never through a link.
class RawFile
{
public:
    RawFile(const fs::path& path, int flags)
        : m_fd(::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0666))
    {
    }
    ~RawFile()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // Asks the open descriptor, not the path, so the size belongs to the file that is read; -1
    // when it fails.
    qint64 Size() const
    {
        struct stat st
        {
        };
        return ::fstat(m_fd, &st) == 0 ? static_cast<qint64>(st.st_size) : -1;
    }
    // May return fewer bytes than asked for, 0 at the end of the file and -1 on an error, so
    // callers loop. A call interrupted by a signal is repeated.
    qint64 Read(char* data, qint64 size)
    {
        for (;;) {
            const ssize_t n = ::read(m_fd, data, static_cast<size_t>(size));
            if (n >= 0 || errno != EINTR) return n;
        }
    }
    bool WriteAll(const char* data, qint64 size)
    {
        while (size > 0) {
            const ssize_t n = ::write(m_fd, data, static_cast<size_t>(size));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            // One write may take only part of the data; the loop goes on with the rest.
            data += n;
            size -= n;
        }
        return true;
    }
    bool Close()
    {
        const int fd = m_fd;
        // Cleared first, so the destructor does not close the same number again, which another
        // file may have by then.
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

} // namespace

VirtualVolume::VirtualVolume(FolderItemPtr file) : m_file(std::move(file)) {}

VirtualVolume::~VirtualVolume()
{
    // Must come before the working folder is removed, since Flush reads the tree from it. Open and
    // Create reset m_root when they fail, which keeps a half-made volume from being written back
    // here.
    if (m_root && !m_discarded && m_root->Exists() && TreeSignature() != m_flushedSignature) Flush();
    std::lock_guard lock(g_registryMutex);
    auto& registry = Registry();
    registry.erase(std::remove_if(registry.begin(), registry.end(),
                                  [this](const Registered& r) { return r.volume == this; }),
                   registry.end());
    // By its bytes: the tree may hold names that are not UTF-8, which the
    // working folder's own clean-up cannot name.
    if (m_work && m_work->isValid()) {
        m_work->setAutoRemove(false);
        std::error_code ec;
        fs::remove_all(fs::path(QFile::encodeName(m_work->path()).toStdString()), ec);
    }
}

// Makes a working folder with a unique name and points m_root at it. Unpack and Flush depend on
// m_root, so this has to succeed before either is called.
bool VirtualVolume::Mount()
{
    const FolderItemPtr temp = SpecialFolder::Temporary();
    if (!temp) return false;
    const QString base = temp->NativePath() + QStringLiteral("/VirtualVolumes");
    QDir().mkpath(base);
    m_work = std::make_unique<QTemporaryDir>(base + QStringLiteral("/volume-XXXXXX"));
    if (!m_work->isValid()) {
        SysLog::Write(SysLog::Level::Error,
                      QStringLiteral("VirtualVolume: cannot make a working folder in ") + base);
        return false;
    }
    m_root = FolderItem::FromPath(m_work->path());
    return true;
}

VirtualVolumePtr VirtualVolume::Open(const FolderItemPtr& file)
{
    if (!file || !file->Exists() || file->IsFolder()) return {};
    VirtualVolumePtr volume(new VirtualVolume(file));
    if (!volume->Mount() || !volume->Unpack()) {
        volume->m_root.reset(); // nothing to write back
        return {};
    }
    // Taken after unpacking, so that closing an unchanged volume leaves its file alone.
    volume->m_flushedSignature = volume->TreeSignature();
    Register(volume);
    return volume;
}

// Flushing the still empty tree writes a valid volume at once and shows early whether the place
// can be written. A file already there is replaced by the empty volume.
VirtualVolumePtr VirtualVolume::Create(const FolderItemPtr& file)
{
    if (!file || file->IsFolder()) return {};
    VirtualVolumePtr volume(new VirtualVolume(file));
    if (!volume->Mount() || !volume->Flush()) {
        volume->m_root.reset();
        return {};
    }
    Register(volume);
    return volume;
}

VirtualVolumePtr VirtualVolume::Of(const FolderItemPtr& item)
{
    return item ? Of(*item) : VirtualVolumePtr();
}

VirtualVolumePtr VirtualVolume::Of(const FolderItem& item)
{
    const fs::path path = item.Path().lexically_normal();
    std::lock_guard lock(g_registryMutex);
    for (const Registered& r : Registry()) {
        if (IsBelowOrSame(path, r.root)) {
            // A volume whose last owner has gone may still be listed until its destructor removes
            // the entry; it cannot be locked, so the search goes on.
            if (auto volume = r.weak.lock()) return volume;
        }
    }
    return {};
}

void VirtualVolume::Discard()
{
    // Only the write-back in the destructor looks at this; an explicit Flush still writes.
    m_discarded = true;
}

FolderItemPtr VirtualVolume::Root() const
{
    if (!m_root || !m_root->IsFolder()) return {};
    return m_root;
}

// Gives "/" for the root itself, "/docs/a.txt" for an item below it, and an empty text for an item
// outside the volume.
QString VirtualVolume::PathInVolume(const FolderItem& item) const
{
    if (!m_root) return {};
    const fs::path root = m_root->Path().lexically_normal();
    const fs::path path = item.Path().lexically_normal();
    if (!IsBelowOrSame(path, root)) return {};
    QString result;
    for (const fs::path& part : path.lexically_relative(root)) {
        if (part.empty() || part == ".") continue;
        result += QLatin1Char('/') + QString::fromStdString(part.string());
    }
    return result.isEmpty() ? QStringLiteral("/") : result;
}

// Reads records until the end record and checks each length before using it. On false the tree may
// be partly unpacked; Open then drops the volume, and the destructor removes the working folder.
bool VirtualVolume::Unpack()
{
    QFile in;
    if (!FileRead::OpenRegular(in, QFile::encodeName(m_file->NativePath()), FileRead::e_Links::Followed))
        return false;
    char magic[sizeof(kMagic)];
    if (in.read(magic, sizeof(magic)) != sizeof(magic) || !std::equal(magic, magic + sizeof(magic), kMagic))
        return false;

    QDataStream stream(&in);
    // Flush sets the same version, so both sides agree on how values are encoded.
    stream.setVersion(QDataStream::Qt_6_0);
    const fs::path root = m_root->Path();
    std::vector<std::pair<fs::path, qint64>> folderDates;
    qint64 records = 0;
    qint64 total = 0;
    QByteArray buffer;
    for (;;) {
        quint8 kind = 0;
        stream >> kind;
        if (stream.status() != QDataStream::Ok) return false;
        if (kind == kEnd) {
            qint64 count = -1;
            stream >> count;
            // A file cut short has no end record, and a count that differs from the records read
            // also refuses the volume.
            if (stream.status() != QDataStream::Ok || count != records) return false;
            break;
        }
        if ((kind != kFolder && kind != kFile) || ++records > ArchiveLimits::kMaxEntries) return false;
        quint32 nameBytes = 0;
        stream >> nameBytes;
        if (stream.status() != QDataStream::Ok || nameBytes == 0 || nameBytes > kMaxNameBytes) return false;
        QByteArray rawName(static_cast<qsizetype>(nameBytes), Qt::Uninitialized);
        if (stream.readRawData(rawName.data(), static_cast<int>(nameBytes)) != static_cast<int>(nameBytes))
            return false;
        qint64 mtime = 0;
        stream >> mtime;
        // Checked as text (a byte that is not UTF-8 is no "/" or "."), made by its bytes.
        if (stream.status() != QDataStream::Ok || !IsVolumeName(QString::fromUtf8(rawName))) return false;
        const fs::path target = root / rawName.toStdString();
        std::error_code ec;
        if (kind == kFolder) {
            fs::create_directories(target, ec);
            if (ec || !fs::is_directory(target)) return false;
            // The date is kept for the end, since files made in the folder later would change it.
            folderDates.emplace_back(target, mtime);
            continue;
        }
        qint64 size = -1;
        stream >> size;
        // Subtracting avoids the overflow that total + size could run into with a huge size; total
        // never passes the limit, so the right side is not negative.
        if (stream.status() != QDataStream::Ok || size < 0 || size > ArchiveLimits::kMaxUnpackedBytes - total)
            return false;
        total += size;
        // A file's record may come without one for its folder. If the folder cannot be made, the
        // open below fails.
        fs::create_directories(target.parent_path(), ec);
        // With O_EXCL a second record for the same path fails and refuses the volume, instead of
        // overwriting the first file.
        RawFile out(target, O_WRONLY | O_CREAT | O_EXCL);
        if (!out.IsOpen()) return false;
        for (qint64 left = size; left > 0;) {
            const qint64 n = std::min(left, kChunk);
            buffer.resize(static_cast<qsizetype>(n));
            if (stream.readRawData(buffer.data(), static_cast<int>(n)) != n ||
                !out.WriteAll(buffer.constData(), n))
                return false;
            left -= n;
        }
        if (!out.Close()) return false;
        // Set after the last write, which would otherwise replace the date.
        SetTimeMs(target, mtime);
    }
    // Deepest folders first, so setting a date is not undone by a later write inside.
    std::sort(folderDates.begin(), folderDates.end(),
              [](const auto& a, const auto& b) { return a.first.native().size() > b.first.native().size(); });
    for (const auto& [folder, mtime] : folderDates)
        SetTimeMs(folder, mtime);
    return true;
}

bool VirtualVolume::Flush()
{
    const FolderItemPtr root = Root();
    if (!root || !m_file) return false;
    std::vector<Entry> entries;
    QString problem;
    // The whole tree is listed before the volume file is opened, so an item that cannot be packed
    // leaves the old volume untouched.
    Walk(root->Path(), QByteArray(), entries, &problem);
    if (!problem.isEmpty()) {
        SysLog::Write(SysLog::Level::Error, QStringLiteral("VirtualVolume: ") + problem);
        return false;
    }

    // QSaveFile collects the data aside and replaces the volume only on commit, so an early return
    // keeps the previous contents.
    QSaveFile out(m_file->NativePath());
    if (!out.open(QIODevice::WriteOnly)) {
        SysLog::Write(SysLog::Level::Error,
                      QStringLiteral("VirtualVolume: cannot write ") + m_file->NativePath());
        return false;
    }
    out.write(kMagic, sizeof(kMagic));
    QDataStream stream(&out);
    stream.setVersion(QDataStream::Qt_6_0);
    qint64 records = 0;
    for (const Entry& entry : entries) {
        const QByteArray& name = entry.name;
        if (entry.folder) {
            stream << kFolder << static_cast<quint32>(name.size());
            // Raw data is written without a length, which is why the size goes before it. A folder
            // "docs" takes 17 bytes: 1 for the kind, 4 for the length, 4 for the name and 8 for
            // the time.
            stream.writeRawData(name.constData(), static_cast<int>(name.size()));
            stream << TimeMs(entry.path);
            ++records;
            continue;
        }
        const QString shownPath = QString::fromStdString(entry.path.string());
        RawFile in(entry.path, O_RDONLY);
        const qint64 size = in.IsOpen() ? in.Size() : -1;
        if (size < 0) {
            out.cancelWriting();
            SysLog::Write(SysLog::Level::Error, QStringLiteral("VirtualVolume: cannot read ") + shownPath);
            return false;
        }
        stream << kFile << static_cast<quint32>(name.size());
        stream.writeRawData(name.constData(), static_cast<int>(name.size()));
        stream << TimeMs(entry.path) << size;
        qint64 copied = 0;
        QByteArray chunk(static_cast<qsizetype>(kChunk), Qt::Uninitialized);
        // The size is already written, so exactly that many bytes must follow. Bytes added to the
        // file meanwhile are left out, and a file that has shrunk ends the loop early and cancels
        // the whole flush.
        while (copied < size) {
            const qint64 n = in.Read(chunk.data(), std::min(size - copied, kChunk));
            if (n <= 0) break;
            stream.writeRawData(chunk.constData(), static_cast<int>(n));
            copied += n;
        }
        if (copied != size) {
            out.cancelWriting();
            SysLog::Write(SysLog::Level::Error,
                          QStringLiteral("VirtualVolume: file changed while packing ") + shownPath);
            return false;
        }
        ++records;
    }
    stream << kEnd << records;
    if (stream.status() != QDataStream::Ok || !out.commit()) {
        SysLog::Write(SysLog::Level::Error,
                      QStringLiteral("VirtualVolume: cannot write ") + m_file->NativePath());
        return false;
    }
    // Remembers the packed state, so the destructor does not write the same tree again.
    m_flushedSignature = TreeSignature();
    return true;
}

// Hashes the name, size and modification time of each entry without reading file contents, so
// comparing two states stays cheap. Times count to the nanosecond here, finer than the
// milliseconds stored in the volume.
QString VirtualVolume::TreeSignature() const
{
    if (!m_root) return {};
    std::vector<Entry> entries;
    // Problems are ignored here; Flush is the one that reports them.
    Walk(m_root->Path(), QByteArray(), entries, nullptr);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const Entry& entry : entries) {
        struct stat st
        {
        };
        ::lstat(entry.path.c_str(), &st);
        hash.addData(entry.name);
        // No file has the size -1, so a folder replaced by a file of the same name changes the
        // hash.
        hash.addData(QByteArray::number(entry.folder ? -1 : static_cast<qint64>(st.st_size)));
        hash.addData(QByteArray::number(static_cast<qint64>(st.st_mtim.tv_sec)));
        hash.addData(QByteArray::number(static_cast<qint64>(st.st_mtim.tv_nsec)));
        hash.addData(QByteArrayView("\n"));
    }
    return QString::fromLatin1(hash.result().toHex());
}
