#include "framework/FolderJournal.h"

#include "framework/FileRead.h"
#include "framework/FileWrite.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const QByteArray kHeader = "folder-journal 2\n";
const QByteArray kEnd = "end\n";
const char* const kJournal = "journal";
const char* const kJournalNew = "journal.new";
constexpr qint64 kPiece = qint64{256} * 1024;

std::string Native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

std::string Join(const QString& folder, const QString& name)
{
    return Native(folder + QLatin1Char('/') + name);
}

QString Quoted(const QString& path)
{
    return QStringLiteral("\"") + path + QStringLiteral("\"");
}

bool FitsOnALine(const QString& text)
{
    return !text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n')) && !text.contains(QChar(0));
}

// One name inside the folder that the journal's lines can hold.
bool IsPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           name != FolderJournal::WorkFolderName() && !name.contains(QLatin1Char('/')) && FitsOnALine(name);
}

// A file outside the folder that the journal's lines can hold.
bool IsOutsidePath(const QString& path)
{
    return path.startsWith(QLatin1Char('/')) && path.size() > 1 && FitsOnALine(path);
}

using FileWrite::SyncFolder;

// Writes a new file, its bytes synced; 0 or the error number (nothing left then).
int WriteNew(const std::string& path, int mode, const std::function<int(int fd)>& write)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd < 0) return errno;
    int failure = ::fchmod(fd, static_cast<mode_t>(mode)) == 0 ? 0 : errno;
    if (failure == 0) failure = write(fd);
    if (failure == 0) failure = FileWrite::Step("sync");
    if (failure == 0 && ::fsync(fd) != 0) failure = errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure != 0) ::unlink(path.c_str());
    return failure;
}

struct Recorded
{
    QString target;
    QString staged;
    qint64 size = 0;
    QByteArray digest; // SHA-256, hex
};

struct Journal
{
    std::vector<Recorded> changes;
    std::vector<FolderJournal::Requirement> required;
};

QByteArray HexDigest(QCryptographicHash& hash)
{
    return hash.result().toHex();
}

// The size and digest of the file's bytes, read from the descriptor's start; none when it cannot be read.
std::optional<std::pair<qint64, QByteArray>> SizeAndDigest(int fd)
{
    if (::lseek(fd, 0, SEEK_SET) != 0) return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray piece(static_cast<qsizetype>(kPiece), Qt::Uninitialized);
    qint64 size = 0;
    for (;;) {
        const ssize_t n = ::read(fd, piece.data(), static_cast<size_t>(piece.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        hash.addData(QByteArrayView(piece.constData(), n));
        size += n;
    }
    return std::make_pair(size, HexDigest(hash));
}

// Whether the regular file at the path holds exactly these bytes (never read
// through a link, nor waiting on a pipe).
bool Holds(const std::string& path, qint64 size, const QByteArray& digest)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat held = {};
    const bool regular = ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_size == size;
    const auto found = regular ? SizeAndDigest(fd) : std::nullopt;
    ::close(fd);
    return found && found->first == size && found->second == digest;
}

bool Holds(const std::string& path, const Recorded& change)
{
    return Holds(path, change.size, change.digest);
}

bool IsThere(const std::string& path)
{
    struct stat held = {};
    return ::lstat(path.c_str(), &held) == 0;
}

// Whether the required file took its place: it is there as recorded. A file
// gone from where it lay proves nothing: it may have been deleted before it
// was ever renamed, its folder with it.
bool TookItsPlace(const FolderJournal::Requirement& file)
{
    return Holds(Native(file.path), file.size, file.digest);
}

// The first required file that never took its place; empty when all did.
QString NotInPlace(const std::vector<FolderJournal::Requirement>& required)
{
    for (const FolderJournal::Requirement& file : required)
        if (!TookItsPlace(file)) return file.path;
    return {};
}

// The targets a change carried out part way, or not at all, left as they
// were: those still staged, or removals not made; a target whose staged file
// is gone and that does not hold its new bytes was never replaced either.
QStringList LeftAsBefore(const QString& folder, const QString& work, const std::vector<Recorded>& changes)
{
    QStringList asBefore;
    for (const Recorded& change : changes) {
        const std::string target = Join(folder, change.target);
        const bool before = change.staged.isEmpty()
                                ? IsThere(target)
                                : IsThere(Join(work, change.staged)) || !Holds(target, change);
        if (before) asBefore << change.target;
    }
    return asBefore;
}

// Whether every file the journal puts is staged as recorded, or in place
// already as recorded (a change carried out part way).
bool StagedAsRecorded(const QString& folder, const QString& work, const std::vector<Recorded>& changes,
                      QString& mismatch)
{
    for (const Recorded& change : changes) {
        if (change.staged.isEmpty()) continue;
        const std::string staged = Join(work, change.staged);
        struct stat held = {};
        const bool there = ::lstat(staged.c_str(), &held) == 0;
        if (there ? Holds(staged, change) : Holds(Join(folder, change.target), change)) continue;
        mismatch = change.target;
        return false;
    }
    return true;
}

// The changes of a complete journal; false for none or a journal cut short,
// and for anything but a regular file (a pipe would keep the open waiting).
bool ReadJournal(const QString& work, Journal& journal)
{
    QFile file;
    if (!FileRead::OpenRegular(file, QByteArray::fromStdString(Join(work, QString::fromLatin1(kJournal))),
                               FileRead::e_Links::Refused))
        return false;
    const QByteArray text = file.readAll();
    if (!text.startsWith(kHeader) || !text.endsWith(kEnd)) return false;
    const QList<QByteArray> lines =
        text.mid(kHeader.size(), text.size() - kHeader.size() - kEnd.size()).split('\n');
    for (const QByteArray& line : lines) {
        if (line.isEmpty()) continue;
        const QList<QByteArray> fields = line.split('\t');
        if (fields[0] == "require") {
            // Earlier journals did not record where the file came from.
            bool number = false;
            const qint64 size = fields.size() == 4 || fields.size() == 5 ? fields[2].toLongLong(&number) : 0;
            const QString path = QString::fromUtf8(fields.value(1));
            const QString from = QString::fromUtf8(fields.value(4));
            if (!number || size < 0 || !IsOutsidePath(path) || (fields.size() == 5 && !IsOutsidePath(from)))
                return false;
            journal.required.push_back({path, size, fields[3], from});
            continue;
        }
        const bool put = fields[0] == "put";
        if (fields.size() != (put ? 5 : 3)) return false;
        const QString staged = QString::fromUtf8(fields[1]);
        const QString target = QString::fromUtf8(fields[2]);
        if ((!put && fields[0] != "remove") || !IsPlainName(target) || (put && !IsPlainName(staged)))
            return false;
        bool number = !put;
        const qint64 size = put ? fields[3].toLongLong(&number) : 0;
        if (!number || size < 0) return false;
        journal.changes.push_back({target, put ? staged : QString(), size, put ? fields[4] : QByteArray()});
    }
    return true;
}

// Removes the work folder and whatever is in it (links are removed, never followed).
void RemoveWork(const QString& work)
{
    std::error_code ec;
    fs::remove_all(fs::path(Native(work)), ec);
}

// Drops a recorded change: the journal goes first, so that a kill half way
// leaves nothing the next open would carry out.
void DropRecorded(const QString& work)
{
    ::unlink(Join(work, QString::fromLatin1(kJournal)).c_str());
    RemoveWork(work);
}

// Carries the recorded changes out; each may have been made before.
bool Apply(const QString& folder, const QString& work, const std::vector<Recorded>& changes, QString& error)
{
    for (const Recorded& change : changes) {
        const std::string target = Join(folder, change.target);
        if (change.staged.isEmpty()) {
            int failure = FileWrite::Step("remove");
            if (failure == 0 && ::unlink(target.c_str()) != 0 && errno != ENOENT) failure = errno;
            if (failure != 0) {
                error = Quoted(QString::fromStdString(target)) + QStringLiteral(" could not be removed: ") +
                        FileWrite::Reason(failure);
                return false;
            }
            continue;
        }
        const std::string staged = Join(work, change.staged);
        struct stat held = {};
        if (::lstat(staged.c_str(), &held) != 0 && errno == ENOENT) continue; // in place already
        int failure = FileWrite::Step("rename");
        if (failure == 0 && ::rename(staged.c_str(), target.c_str()) != 0) failure = errno;
        if (failure != 0) {
            error = Quoted(QString::fromStdString(target)) + QStringLiteral(" could not be replaced: ") +
                    FileWrite::Reason(failure);
            return false;
        }
    }
    if (const int failure = SyncFolder(Native(folder)); failure != 0) {
        error = Quoted(folder) + QStringLiteral(" could not be synced: ") + FileWrite::Reason(failure);
        return false;
    }
    // Done: the journal goes first, so that what is left is never carried out again.
    const int failure = FileWrite::Step("remove");
    const std::string journal = Join(work, QString::fromLatin1(kJournal));
    if (failure != 0 || (::unlink(journal.c_str()) != 0 && errno != ENOENT)) {
        error = Quoted(QString::fromStdString(journal)) + QStringLiteral(" could not be removed: ") +
                FileWrite::Reason(failure != 0 ? failure : errno);
        return false;
    }
    RemoveWork(work);
    SyncFolder(Native(folder));
    return true;
}

} // namespace

QString FolderJournal::WorkFolderName()
{
    return QStringLiteral(".saving");
}

FolderJournal::FolderJournal(QString folder)
    : m_Folder(std::move(folder)), m_Work(m_Folder + QLatin1Char('/') + WorkFolderName())
{
}

FolderJournal::~FolderJournal()
{
    if (!m_Recorded) Discard();
}

bool FolderJournal::Fail(const QString& why, int error)
{
    m_Error = why;
    m_Reason = error != 0 ? FileWrite::Reason(error) : why;
    return false;
}

void FolderJournal::Discard()
{
    if (m_Begun) RemoveWork(m_Work);
    m_Begun = false;
    m_Changes.clear();
    m_Requirements.clear();
}

bool FolderJournal::Recover(const QString& folder, QString* error, QStringList* asBefore)
{
    const QString work = folder + QLatin1Char('/') + WorkFolderName();
    struct stat held = {};
    if (::lstat(Native(work).c_str(), &held) != 0) return true;
    Journal journal;
    if (!S_ISDIR(held.st_mode) || !ReadJournal(work, journal)) {
        // Never recorded: the old files stand whole.
        RemoveWork(work);
        return true;
    }
    // A change that goes with a file which never took its place was never made.
    if (const QString missing = NotInPlace(journal.required); !missing.isEmpty()) {
        DropRecorded(work);
        if (error)
            *error = QStringLiteral("A change of ") + Quoted(folder) +
                     QStringLiteral(" was dropped: it goes with ") + Quoted(missing) +
                     QStringLiteral(", which never took its place");
        return true;
    }
    // A journal whose files are not the ones it recorded (cut short or
    // changed by a copy or a sync of the folder) cannot be finished: what
    // was not replaced yet stays as it was.
    if (QString mismatch; !StagedAsRecorded(folder, work, journal.changes, mismatch)) {
        if (asBefore) *asBefore = LeftAsBefore(folder, work, journal.changes);
        DropRecorded(work);
        if (error)
            *error = QStringLiteral("A change of ") + Quoted(folder) +
                     QStringLiteral(" was dropped: the new ") + Quoted(mismatch) +
                     QStringLiteral(" was not as recorded");
        return true;
    }
    QString why;
    if (Apply(folder, work, journal.changes, why)) return true;
    if (asBefore) *asBefore = LeftAsBefore(folder, work, journal.changes);
    if (error)
        *error = QStringLiteral("A change of ") + Quoted(folder) + QStringLiteral(" was cut short: ") + why;
    return false;
}

bool FolderJournal::Begin()
{
    if (m_Begun) return true;
    QString why;
    if (!Recover(m_Folder, &why)) return Fail(why);
    int failure = FileWrite::Step("mkdir");
    if (failure == 0 && ::mkdir(Native(m_Work).c_str(), 0700) != 0) failure = errno;
    if (failure != 0)
        return Fail(Quoted(m_Folder) + QStringLiteral(" cannot be written: ") + FileWrite::Reason(failure),
                    failure);
    m_Begun = true;
    return true;
}

bool FolderJournal::Stage(const QString& name, const std::function<int(int fd)>& write)
{
    if (!IsPlainName(name)) return Fail(Quoted(name) + QStringLiteral(" is not a name inside the folder"));
    if (!Begin()) return false;
    const QString staged = QString::number(m_Changes.size() + 1);
    struct stat old = {};
    const std::string target = Join(m_Folder, name);
    const int mode = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? old.st_mode & 07777 : 0644;
    if (const int failure = WriteNew(Join(m_Work, staged), mode, write); failure != 0) {
        Discard();
        return Fail(Quoted(QString::fromStdString(target)) + QStringLiteral(" could not be written: ") +
                        FileWrite::Reason(failure),
                    failure);
    }
    return Staged(name, staged);
}

bool FolderJournal::Staged(const QString& name, const QString& staged)
{
    const std::string path = Join(m_Work, staged);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    const int error = fd < 0 ? errno : 0;
    const auto found = fd >= 0 ? SizeAndDigest(fd) : std::nullopt;
    if (fd >= 0) ::close(fd);
    if (!found) {
        Discard();
        return Fail(Quoted(QString::fromStdString(Join(m_Folder, name))) +
                        QStringLiteral(" could not be written: ") +
                        FileWrite::Reason(error != 0 ? error : EIO),
                    error != 0 ? error : EIO);
    }
    std::erase_if(m_Changes, [&name](const Change& change) { return change.target == name; });
    m_Changes.push_back({name, staged, found->first, found->second});
    return true;
}

bool FolderJournal::Put(const QString& name, const QByteArray& bytes)
{
    return Stage(name, [&bytes](int fd) { return FileWrite::WriteAll(fd, bytes); });
}

bool FolderJournal::PutCopyOf(const QString& name, const QString& source)
{
    const int in =
        FileRead::OpenDescriptor(QByteArray::fromStdString(Native(source)), FileRead::e_Links::Refused);
    if (in < 0) {
        Discard();
        const int error = errno;
        return Fail(Quoted(source) + QStringLiteral(" cannot be read: ") + FileWrite::Reason(error), error);
    }
    int readFailure = 0;
    const bool staged = Stage(name, [in, &readFailure](int fd) {
        QByteArray piece(static_cast<qsizetype>(kPiece), Qt::Uninitialized);
        for (;;) {
            const ssize_t n = ::read(in, piece.data(), static_cast<size_t>(piece.size()));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return readFailure = errno;
            if (n == 0) return 0;
            if (const int failure = FileWrite::WriteAll(fd, piece.constData(), n); failure != 0)
                return failure;
        }
    });
    ::close(in);
    if (!staged && readFailure != 0)
        return Fail(Quoted(source) + QStringLiteral(" cannot be read: ") + FileWrite::Reason(readFailure),
                    readFailure);
    return staged;
}

bool FolderJournal::PutWrittenBy(const QString& name,
                                 const std::function<QString(const QString& path)>& write)
{
    if (!IsPlainName(name)) return Fail(Quoted(name) + QStringLiteral(" is not a name inside the folder"));
    if (!Begin()) return false;
    const QString staged = QString::number(m_Changes.size() + 1);
    const QString path = QString::fromStdString(Join(m_Work, staged));
    const std::string target = Join(m_Folder, name);
    const QString why = write(path);
    int failure = 0;
    if (why.isEmpty()) {
        struct stat old = {};
        const int mode =
            ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? old.st_mode & 07777 : 0644;
        const int fd = ::open(Native(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        failure = fd < 0 ? errno : 0;
        if (failure == 0 && ::fchmod(fd, static_cast<mode_t>(mode)) != 0) failure = errno;
        if (failure == 0) failure = FileWrite::Step("sync");
        if (failure == 0 && ::fsync(fd) != 0) failure = errno;
        if (fd >= 0) ::close(fd);
    }
    if (!why.isEmpty() || failure != 0) {
        Discard();
        // The work file is the program's own: the user knows the file it was to become.
        QString shown = why;
        shown.remove(path + QStringLiteral(": ")).replace(path, QString::fromStdString(target));
        return Fail(Quoted(QString::fromStdString(target)) + QStringLiteral(" could not be written: ") +
                        (why.isEmpty() ? FileWrite::Reason(failure) : shown),
                    failure);
    }
    return Staged(name, staged);
}

bool FolderJournal::Remove(const QString& name)
{
    if (!IsPlainName(name)) return Fail(Quoted(name) + QStringLiteral(" is not a name inside the folder"));
    if (!Begin()) return false;
    std::erase_if(m_Changes, [&name](const Change& change) { return change.target == name; });
    m_Changes.push_back({name, QString(), 0, QByteArray()});
    return true;
}

bool FolderJournal::RequireFile(const QString& path, const QString& bytesOf)
{
    const QString from = QFileInfo(bytesOf).absoluteFilePath();
    for (const QString& outside : {path, from})
        if (!IsOutsidePath(outside))
            return Fail(Quoted(outside) + QStringLiteral(" is not a path the journal can hold"));
    const int fd =
        FileRead::OpenDescriptor(QByteArray::fromStdString(Native(bytesOf)), FileRead::e_Links::Refused);
    const int error = fd < 0 ? errno : 0;
    const auto found = fd >= 0 ? SizeAndDigest(fd) : std::nullopt;
    if (fd >= 0) ::close(fd);
    if (!found) {
        Discard();
        return Fail(Quoted(bytesOf) + QStringLiteral(" cannot be read: ") +
                        FileWrite::Reason(error != 0 ? error : EIO),
                    error != 0 ? error : EIO);
    }
    m_Requirements.push_back({path, found->first, found->second, from});
    return true;
}

bool FolderJournal::CheckTargets()
{
    for (const Change& change : m_Changes) {
        struct stat held = {};
        const std::string target = Join(m_Folder, change.target);
        if (::lstat(target.c_str(), &held) == 0 && S_ISDIR(held.st_mode))
            return Fail(Quoted(QString::fromStdString(target)) +
                        QStringLiteral(" is a folder and cannot be replaced"));
    }
    return true;
}

bool FolderJournal::WriteJournal()
{
    QByteArray text = kHeader;
    for (const Change& change : m_Changes) {
        const bool put = !change.staged.isEmpty();
        text += (put ? QByteArray("put") : QByteArray("remove")) + '\t' + change.staged.toUtf8() + '\t' +
                change.target.toUtf8();
        if (put) text += '\t' + QByteArray::number(change.size) + '\t' + change.digest;
        text += '\n';
    }
    for (const Requirement& file : m_Requirements)
        text += "require\t" + file.path.toUtf8() + '\t' + QByteArray::number(file.size) + '\t' + file.digest +
                '\t' + file.from.toUtf8() + '\n';
    text += kEnd;
    const std::string fresh = Join(m_Work, QString::fromLatin1(kJournalNew));
    int failure = SyncFolder(Native(m_Work));
    if (failure == 0) failure = SyncFolder(Native(m_Folder));
    if (failure == 0)
        failure = WriteNew(fresh, 0600, [&text](int fd) { return FileWrite::WriteAll(fd, text); });
    if (failure == 0) failure = FileWrite::Step("rename");
    if (failure == 0 && ::rename(fresh.c_str(), Join(m_Work, QString::fromLatin1(kJournal)).c_str()) != 0)
        failure = errno;
    if (failure == 0) failure = SyncFolder(Native(m_Work));
    if (failure == 0) return true;
    return Fail(Quoted(m_Folder) + QStringLiteral(" cannot be written: ") + FileWrite::Reason(failure),
                failure);
}

bool FolderJournal::Record()
{
    if (m_Recorded || m_Changes.empty()) return true;
    if (!CheckTargets() || !WriteJournal()) {
        Discard();
        return false;
    }
    m_Recorded = true;
    return true;
}

bool FolderJournal::Commit()
{
    if (m_Applied) return Fail(QStringLiteral("the change was made already"));
    if (m_Changes.empty()) return true;
    if (!Record()) return false;
    if (const QString missing = NotInPlace(m_Requirements); !missing.isEmpty()) {
        DropRecorded(m_Work);
        m_Recorded = false;
        Discard();
        return Fail(Quoted(missing) + QStringLiteral(" never took its place: nothing was changed"));
    }
    m_Applied = true;
    std::vector<Recorded> changes;
    for (const Change& change : m_Changes)
        changes.push_back({change.target, change.staged, change.size, change.digest});
    QString why;
    if (!Apply(m_Folder, m_Work, changes, why))
        return Fail(QStringLiteral("The change was recorded but not finished (the next open finishes it): ") +
                    why);
    return true;
}
