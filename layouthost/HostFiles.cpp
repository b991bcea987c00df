/*
 * Gives scripts their file operations, keeping open files in a table of numbered handles.
 * resolve() decodes and cleans a script's path; the calls that reach the disk do neither, so they
 * need a resolved path, which real() turns into the disk path. open() enters a file in the table,
 * and reading, writing and seeking look it up by handle and work on its current device, either the
 * file itself or a copy in memory. Closing the handle, or destroying the object, puts such a copy
 * in the file's place, so until then the disk still holds the old content.
 */
#include "layouthost/HostFiles.h"

#include "framework/FileRead.h"
#include "framework/FolderItem.h"
#include "layouthost/HostReplies.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace layouthost {

namespace {

using HostReplies::Answer;
using HostReplies::Failure;

bool IsBinary(const QString& encoding)
{
    const QString e = encoding.toUpper();
    return e == QLatin1String("BINARY");
}

// ASCII counts as Latin-1 here, so bytes 0x80 to 0xFF read under that name still become one
// character each instead of being parsed as UTF-8.
bool IsLatin1(const QString& encoding)
{
    const QString e = encoding.toUpper();
    return IsBinary(e) || e == QLatin1String("ASCII") || e == QLatin1String("ISO-8859-1") ||
           e == QLatin1String("LATIN1") || e == QLatin1String("X-LATIN1");
}

QString Decode(const QByteArray& bytes, const QString& encoding)
{
    if (IsLatin1(encoding)) return QString::fromLatin1(bytes);
    QByteArray data = bytes;
    // Only the UTF-8 branch drops a leading byte order mark; under a one-byte encoding its three
    // bytes come through as three characters.
    if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
    return QString::fromUtf8(data);
}

QByteArray Encode(const QString& text, const QString& encoding)
{
    return IsLatin1(encoding) ? text.toLatin1() : text.toUtf8();
}

// The kind is matched without regard to case, and a name other than these two, the empty one
// included, gives LF.
QString LineEnd(const QString& lineFeed)
{
    const QString kind = lineFeed.toLower();
    if (kind == QLatin1String("windows")) return QStringLiteral("\r\n");
    if (kind == QLatin1String("macintosh")) return QStringLiteral("\r");
    return QStringLiteral("\n");
}

// The digit's value, 0 to 15 ("b" gives 11), or -1 for a character that is no hex digit, which
// decode() uses to recognise an escape.
int HexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

const QString kVolumes = QStringLiteral("/Volumes");

// The first folder of an absolute path and the rest after it ("/a/b": "a", "/b").
std::pair<QString, QString> FirstFolder(const QString& path, qsizetype from = 0)
{
    // from is the index of the slash before the wanted folder, so the search starts one past it.
    // With "/Volumes/Disk/a" and from 8 the result is "Disk" and "/a"; without a further slash the
    // rest is empty.
    const qsizetype end = path.indexOf(QLatin1Char('/'), from + 1);
    return {path.mid(from + 1, end < 0 ? -1 : end - from - 1), end < 0 ? QString() : path.mid(end)};
}

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Makes the folder (mode 0700) when nothing stands at the path; then tells
// why it is not private to the user, or nothing.
QString MakePrivateFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st = {};
    if (::lstat(native.constData(), &st) != 0) {
        // Only a missing entry leads to creating the folder; after any other error it is unknown
        // what stands there.
        if (errno != ENOENT) return QStringLiteral("it cannot be read: ") + SystemError(errno);
        // EEXIST is no failure, since another process may have made the folder after the lstat;
        // the check below then judges what stands there.
        if (::mkdir(native.constData(), 0700) == 0)
            ::chmod(native.constData(), 0700); // a narrow umask must not leave it unusable
        else if (errno != EEXIST)
            return QStringLiteral("it cannot be created: ") + SystemError(errno);
    }
    return HostFiles::PrivateFolderProblem(path, ::geteuid());
}

// Opens the regular file at the path, or makes it where nothing stands;
// never through a symbolic link, nor a FIFO or a device that stands there
// (-1 then, as for any failure).
int OpenRegularFile(const QString& path, int flags)
{
    const QByteArray native = QFile::encodeName(path);
    // The exclusive create and the plain open are two steps, and the file can vanish between them,
    // so the pair is tried twice before giving up.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // O_EXCL makes this call succeed only when it creates the file itself, so a descriptor
        // returned here needs no further check of its kind.
        int fd = ::open(native.constData(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
        // Without blocking on a FIFO put there meanwhile, which is then refused.
        fd = ::open(native.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) continue; // removed meanwhile: made afresh
        if (fd < 0) return -1;
        struct stat st = {};
        // The kind is checked on the open descriptor, not on the path, which could name something
        // else by now. Setting the flags again clears O_NONBLOCK, which was needed only for the
        // open, and keeps O_APPEND if the caller asked for it.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, flags) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }
    return -1;
}

// The rest of the device; false, with nothing read, when that is more than
// the bound (a device that never ends among them).
bool ReadBounded(QIODevice& device, QByteArray& bytes)
{
    bytes.clear();
    // A file of known size is refused before anything is read, so its position does not move. A
    // sequential device has no usable size and is caught by the loop.
    if (!device.isSequential() && device.size() - device.pos() > HostFiles::kMaxReadBytes) return false;
    char chunk[64 * 1024];
    // At exactly the bound the loop still asks once more: a file of exactly 64 MiB then yields 0
    // and is accepted, while one more byte pushes the total over and ends the loop.
    while (bytes.size() <= HostFiles::kMaxReadBytes) {
        const qint64 read = device.read(chunk, sizeof(chunk));
        if (read <= 0) break;
        bytes.append(chunk, static_cast<qsizetype>(read));
    }
    if (bytes.size() <= HostFiles::kMaxReadBytes) return true;
    bytes.clear();
    return false;
}

} // namespace

// One open file. While the file is being rewritten from its start, reads and
// writes go to a copy in memory that replaces the file on close.
struct HostFiles::OpenFile
{
    OpenFile(const QString& path, QChar mode) : path(path), mode(mode), file(path) {}

    // The buffer being open is the only sign of a rewrite, so it must be opened nowhere but in
    // BeginRewrite and closed only in Close.
    bool Rewriting() const { return rewrite.isOpen(); }
    QIODevice& Device() { return Rewriting() ? static_cast<QIODevice&>(rewrite) : file; }
    const QIODevice& Device() const { return Rewriting() ? static_cast<const QIODevice&>(rewrite) : file; }

    void BeginRewrite(const QByteArray& bytes)
    {
        // Opening leaves the position at 0, so the next write overwrites the copy's first bytes
        // rather than inserting before them.
        rewrite.setData(bytes);
        rewrite.open(QIODevice::ReadWrite);
    }
    // The file's present bytes become the copy; false (the file stays in use)
    // when they cannot all be read.
    bool BeginRewriteFromFile()
    {
        const qint64 size = file.size();
        if (!file.seek(0)) return false;
        const QByteArray bytes = file.readAll();
        // A short read must not become the copy, because closing would then replace the file with
        // the truncated bytes. The file is closed only after this check, so on failure it can
        // still be used.
        if (bytes.size() != size) {
            file.seek(0);
            return false;
        }
        file.close();
        BeginRewrite(bytes);
        return true;
    }
    bool Close()
    {
        if (!Rewriting()) {
            file.close();
            return true;
        }
        const QByteArray bytes = rewrite.data();
        rewrite.close();
        // The outcome of the replacement is the only error reported here; the buffer is already
        // closed and the collected text is not kept for another try.
        return FolderItem::FromPath(path)->ReplaceContents(bytes, FolderItem::e_Over::RegularFileOnly).Ok();
    }

    const QString path;
    // First letter of the script's mode in lower case; write() tests it for "e".
    const QChar mode;
    QFile file;
    QBuffer rewrite;
};

HostFiles::HostFiles(QObject* parent) : QObject(parent) {}

void HostFiles::SetMacVolumes(const QString& folder)
{
    // Stored clean and absolute because real() and visible() build and compare paths by plain text
    // prefix.
    m_volumes = folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absolutePath());
}

QString HostFiles::RootVolumeName()
{
    return QStringLiteral("Macintosh HD");
}

QString HostFiles::fileSystem() const
{
    return m_volumes.isEmpty() ? QStringLiteral("Unix") : QStringLiteral("Macintosh");
}

QString HostFiles::rootParent() const
{
    return m_volumes.isEmpty() ? QString() : kVolumes + QLatin1Char('/') + RootVolumeName();
}

// With the volumes folder set, "/Macintosh HD/Users" becomes "/Users", and "/Disk/a" becomes
// "/Volumes/Disk/a" if a folder Disk exists among the volumes. Paths already under "/Volumes", and
// those naming no volume, stay as they are.
QString HostFiles::OnVolumes(const QString& path) const
{
    if (m_volumes.isEmpty() || path == kVolumes || path.startsWith(kVolumes + QLatin1Char('/'))) return path;
    const auto [first, rest] = FirstFolder(path);
    if (first.isEmpty()) return path;
    if (first == RootVolumeName()) return rest.isEmpty() ? QStringLiteral("/") : rest;
    if (QFileInfo(m_volumes + QLatin1Char('/') + first).isDir())
        return kVolumes + QLatin1Char('/') + first + rest;
    return path;
}

QString HostFiles::real(const QString& path) const
{
    if (m_volumes.isEmpty()) return path;
    if (path == kVolumes) return m_volumes;
    if (!path.startsWith(kVolumes + QLatin1Char('/'))) return path;
    // The size of "/Volumes" is the index of the slash after it, so FirstFolder returns the
    // volume's name.
    const auto [volume, rest] = FirstFolder(path, kVolumes.size());
    if (volume == RootVolumeName()) return rest.isEmpty() ? QStringLiteral("/") : rest;
    return m_volumes + QLatin1Char('/') + volume + rest;
}

// Not a full inverse of real(): "/Volumes/Macintosh HD/x" becomes "/x" on disk, and "/x" stays
// "/x" here.
QString HostFiles::visible(const QString& path) const
{
    if (m_volumes.isEmpty()) return path;
    if (path == m_volumes) return kVolumes;
    // The added slash keeps a sibling folder whose name merely begins with the same text from
    // matching.
    if (path.startsWith(m_volumes + QLatin1Char('/'))) return kVolumes + path.mid(m_volumes.size());
    return path;
}

HostFiles::~HostFiles()
{
    // Rewritten files still open reach the disk here; a failed replacement goes unreported, as no
    // caller is left to tell.
    for (auto& [handle, file] : m_files)
        file->Close();
}

QString HostFiles::decode(const QString& text) const
{
    QByteArray bytes;
    QString run; // characters between escapes, converted together to keep surrogate pairs whole
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A percent sign without two hex digits after it is kept as text, so "100%" passes
        // unchanged.
        if (text[i] == QLatin1Char('%') && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            bytes.append(run.toUtf8());
            run.clear();
            // Escapes stand for bytes, not characters: "%C3%A9" adds two bytes, which become one
            // letter only when the whole array is converted at the end.
            bytes.append(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            run += text[i];
        }
    }
    bytes.append(run.toUtf8());
    return QString::fromUtf8(bytes);
}

QString HostFiles::encode(const QString& path) const
{
    static const QByteArray kept("-_.!~*'()/");
    QString result;
    for (const char c : path.toUtf8()) {
        // char may be signed; the unsigned value keeps bytes from 0x80 up in the range that two
        // hex digits can show, as in "%C3".
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || kept.contains(c))
            result += QLatin1Char(c);
        else
            result += QStringLiteral("%%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
    }
    return result;
}

QString HostFiles::resolve(const QString& path) const
{
    // Decoding comes before the tests for "~" and the cleaning, so an escaped tilde, slash or dot
    // acts like a plain one.
    QString plain = decode(path);
    if (plain.isEmpty()) return {};
    // The engine puts the home folder where it is, on no other volume.
    if (plain == QLatin1String("~") || plain.startsWith(QLatin1String("~/")))
        return QDir::cleanPath(QDir::homePath() + plain.mid(1));
    return OnVolumes(QDir::cleanPath(QDir::current().absoluteFilePath(plain)));
}

bool HostFiles::exists(const QString& path) const
{
    return !path.isEmpty() && QFileInfo::exists(real(path));
}

bool HostFiles::isFolder(const QString& path) const
{
    return !path.isEmpty() && QFileInfo(real(path)).isDir();
}

QString HostFiles::PrivateTempPath()
{
    return QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/layouthost-") + QString::number(::geteuid());
}

QString HostFiles::NotARegularFile(const QString& path, e_Links links)
{
    struct stat st = {};
    const QByteArray native = QFile::encodeName(path);
    const int found =
        links == e_Links::Followed ? ::stat(native.constData(), &st) : ::lstat(native.constData(), &st);
    // A failed stat also gives the empty answer, so empty does not prove that the path can be
    // opened; the caller's own open has to report that.
    if (found != 0 || S_ISREG(st.st_mode)) return {};
    QString kind = QStringLiteral("a socket");
    if (S_ISLNK(st.st_mode))
        kind = QStringLiteral("a symbolic link");
    else if (S_ISDIR(st.st_mode))
        kind = QStringLiteral("a folder");
    else if (S_ISFIFO(st.st_mode))
        kind = QStringLiteral("a FIFO");
    else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        kind = QStringLiteral("a device");
    return QStringLiteral("it is %1, not a regular file").arg(kind);
}

QString HostFiles::PrivateFolderProblem(const QString& path, uid_t owner)
{
    struct stat st = {};
    // lstat judges the entry itself, so a link to a perfectly private folder is still refused.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("it cannot be read: ") + SystemError(errno);
    if (S_ISLNK(st.st_mode)) return QStringLiteral("it is a symbolic link");
    if (!S_ISDIR(st.st_mode)) return QStringLiteral("it is not a folder");
    if (st.st_uid != owner) return QStringLiteral("it belongs to another user");
    const unsigned mode = st.st_mode & 0777;
    // The permission bits must match exactly: 0755 is refused for being too open, and 0500 for
    // lacking the owner's write bit.
    if (mode != 0700) return QStringLiteral("its mode is %1, not 0700").arg(mode, 4, 8, QLatin1Char('0'));
    return {};
}

QVariantMap HostFiles::temp() const
{
    const QString path = PrivateTempPath();
    QString error = MakePrivateFolder(path);
    if (!error.isEmpty()) {
        error = QStringLiteral("The temporary folder \"") + path + QStringLiteral("\" is refused: ") + error +
                QLatin1Char('.');
        qWarning("layouthost: %s", qPrintable(error));
    }
    // The path is returned even when the folder is refused, so callers must look at the error
    // first.
    return {{QStringLiteral("path"), path}, {QStringLiteral("error"), error}};
}

QString HostFiles::homePath() const
{
    return QDir::cleanPath(QDir::homePath());
}

QVariantMap HostFiles::open(const QString& scriptPath, const QString& mode)
{
    const QString path = real(scriptPath);
    if (path.isEmpty() || QFileInfo(path).isDir()) return Answer(0);
    // Only the first letter counts, in either case, so "rw" opens as "r". An empty mode becomes a
    // null character and ends in the answer 0.
    const QChar m = mode.isEmpty() ? QChar() : mode.at(0).toLower();
    auto entry = std::make_unique<OpenFile>(path, m);
    if (m == QLatin1Char('r')) {
        // A FIFO nobody writes would hold the script until its time limit.
        if (const QString refused = NotARegularFile(path, e_Links::Followed); !refused.isEmpty())
            return Failure(QStringLiteral("Cannot open \"%1\" to read: %2.").arg(visible(path), refused));
        if (!entry->file.exists() ||
            !FileRead::OpenRegular(entry->file, QFile::encodeName(path), FileRead::e_Links::Followed))
            return Answer(0);
    } else if (m == QLatin1Char('w') || m == QLatin1Char('e') || m == QLatin1Char('a')) {
        // This check supplies the error text for the script; OpenRegularFile repeats the test
        // while opening, as the entry may change in between.
        if (const QString refused = NotARegularFile(path); !refused.isEmpty())
            return Failure(QStringLiteral("Cannot open \"%1\" to write: %2.").arg(visible(path), refused));
        const bool append = m == QLatin1Char('a');
        const int fd =
            OpenRegularFile(path, m == QLatin1Char('w') ? O_WRONLY : (O_RDWR | (append ? O_APPEND : 0)));
        if (fd < 0) return Answer(0);
        if (m == QLatin1Char('w')) {
            // The file is there (created when missing) and writable from now
            // on; its new text replaces it on close.
            ::close(fd);
            // Starts from an empty copy, so a "w" file closed without any write ends up empty.
            entry->BeginRewrite({});
        } else if (!entry->file.open(fd,
                                     QIODevice::ReadWrite | (append ? QIODevice::Append : QIODevice::NotOpen),
                                     QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return Answer(0);
        }
    } else {
        return Answer(0);
    }
    // Handles start at 1 and only count up, which leaves 0 free to mean failure and keeps a closed
    // handle from naming a later file.
    const int handle = m_nextHandle++;
    m_files.emplace(handle, std::move(entry));
    return Answer(handle);
}

HostFiles::OpenFile* HostFiles::Find(int handle) const
{
    const auto found = m_files.find(handle);
    return found == m_files.end() ? nullptr : found->second.get();
}

QVariantMap HostFiles::read(int handle, const QString& encoding)
{
    OpenFile* file = Find(handle);
    // An unknown handle reads as empty text, the same as a file at its end.
    if (!file) return Answer(QString());
    QByteArray bytes;
    if (!ReadBounded(file->Device(), bytes))
        return Failure(
            QStringLiteral("Out of memory: \"%1\" holds more than the %2 MiB a script reads at once.")
                .arg(visible(file->path))
                .arg(kMaxReadBytes / (1024 * 1024)));
    QString text = Decode(bytes, encoding);
    if (!IsBinary(encoding)) {
        // The pairs go first; replacing lone CRs before them would turn each CR LF into two line
        // feeds.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    return Answer(text);
}

bool HostFiles::write(int handle, const QString& text, const QString& encoding, const QString& lineFeed)
{
    OpenFile* file = Find(handle);
    if (!file) return false;
    // Writing at the start in mode "e" rewrites the file (the report file's
    // newest line goes in front so).
    if (file->mode == QLatin1Char('e') && !file->Rewriting() && file->file.pos() == 0)
        file->BeginRewriteFromFile();
    QIODevice& device = file->Device();
    if (!device.isWritable()) return false;
    QString converted = text;
    if (!IsBinary(encoding)) converted.replace(QLatin1Char('\n'), LineEnd(lineFeed));
    const QByteArray bytes = Encode(converted, encoding);
    if (device.write(bytes) != bytes.size()) return false;
    // Flushing passes QFile's buffered bytes to the system at once, and its result is the script's
    // answer; a copy in memory has nothing to flush.
    return file->Rewriting() || file->file.flush();
}

bool HostFiles::seek(int handle, double position, int mode)
{
    OpenFile* file = Find(handle);
    if (!file) return false;
    QIODevice& device = file->Device();
    // The script's number loses its fraction. In mode 2 the position is added to the size, so -10
    // in a file of 100 bytes goes to 90; a target before the start is refused.
    qint64 target = static_cast<qint64>(position);
    if (mode == 1)
        target += device.pos();
    else if (mode == 2)
        target += device.size();
    if (target < 0) return false;
    return device.seek(target);
}

double HostFiles::tell(int handle) const
{
    const OpenFile* file = Find(handle);
    return file ? static_cast<double>(file->Device().pos()) : 0.0;
}

bool HostFiles::eof(int handle) const
{
    const OpenFile* file = Find(handle);
    // An unknown handle counts as being at the end, so a loop that reads until the end stops.
    return !file || file->Device().atEnd();
}

bool HostFiles::close(int handle)
{
    const auto found = m_files.find(handle);
    if (found == m_files.end()) return false;
    const bool closed = found->second->Close();
    // The entry goes even when the replacement failed, so a script cannot close the same handle
    // again to retry.
    m_files.erase(found);
    return closed;
}

bool HostFiles::remove(const QString& scriptPath)
{
    const QString path = real(scriptPath);
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    // A link to a folder must not go to rmdir, which refuses links; QFile::remove deletes the link
    // and leaves its target alone.
    if (info.isDir() && !info.isSymLink()) return QDir().rmdir(path);
    return QFile::remove(path);
}

bool HostFiles::createFolder(const QString& path)
{
    // mkpath also succeeds when the folder already exists, so repeating the call does no harm.
    return !path.isEmpty() && QDir().mkpath(real(path));
}

} // namespace layouthost
