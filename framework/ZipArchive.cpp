/*
 * Writes and reads zip archives through libzip. On the writing side, adding an entry merely
 * registers a source; Close makes libzip read those sources and drive ArchiveTarget through begin,
 * write, seek and commit on a temporary file beside the archive. The finished file is then renamed
 * into place, or kept under its temporary name until Place is called, with ZipUnplaced carrying
 * that name between target and writer. Leftovers of interrupted runs are found by the shape of
 * their names. On the reading side, a file or a byte array becomes a source opened read-only,
 * whose entries are then listed and extracted by index.
 */
#include "ZipArchive.h"

#include "framework/FileRead.h"
#include "framework/FileWrite.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>
#include <zip.h>

namespace {

// Size of the piece Extract reads and writes at a time, so an entry's length does not decide how
// much memory it takes.
constexpr int64_t kChunk = 100000;
// Entries are plain files made on Unix, readable by all: unzip decodes the
// names of entries made on MS-DOS as code page 437 whatever their UTF-8 flag
// says, and an entry made on Unix unpacks with the mode it carries.
constexpr zip_uint32_t kEntryAttributes = (S_IFREG | 0644u) << 16;

// The string belongs to the error object, so it is copied here, before the caller ends the error
// with zip_error_fini.
QString ZipErrorText(zip_error_t* error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

QString ArchiveErrorText(zip_t* za)
{
    return za ? QString::fromUtf8(zip_strerror(za)) : QString();
}

// Content that is no sound zip becomes kBadZipFile, an unusable path or argument kParamError, and
// the rest, lack of memory for one, kInternalError. Read and seek failures count as bad content,
// so a failing disk is reported like a cut-off archive.
int StatusForOpenError(int code)
{
    switch (code) {
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
    case ZIP_ER_MULTIDISK:
    case ZIP_ER_SEEK:
    case ZIP_ER_READ:
    case ZIP_ER_EOF:
    case ZIP_ER_CRC:
    case ZIP_ER_COMPRESSED_DATA:
        return ZipReader::kBadZipFile;
    case ZIP_ER_INVAL:
    case ZIP_ER_NOENT:
    case ZIP_ER_OPEN:
        return ZipReader::kParamError;
    default:
        return ZipReader::kInternalError;
    }
}

// libzip writes no file for an archive without entries; an empty archive is
// just the end-of-central-directory record.
bool WriteEmptyArchive(const QString& path)
{
    // QSaveFile replaces the target only at commit, so a failed write leaves a file already at the
    // path as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    // Four signature bytes and 18 zero bytes make the 22-byte record: no entries, no directory, no
    // comment.
    QByteArray record("PK\x05\x06", 4);
    record.append(18, '\0');
    return out.write(record) == record.size() && out.commit();
}

// The mode a new file of this process gets (0666 less the umask), read
// without changing the umask, which other threads may be using.
mode_t NewFileMode()
{
    // Worked out once per process; a umask changed after the first call is not noticed.
    static const mode_t mode = [] {
        if (const std::optional<QByteArray> status =
                FileRead::ReadRegular(QStringLiteral("/proc/self/status")))
            for (const QByteArray& line : status->split('\n'))
                if (line.startsWith("Umask:")) {
                    bool number = false;
                    // The field is octal: "Umask:\t0022" gives 0022, and 0666 & ~0022 is 0644.
                    const uint mask = line.mid(6).trimmed().toUInt(&number, 8);
                    if (number) return static_cast<mode_t>(0666 & ~mask);
                }
        // Used where the status file cannot be read or holds no usable Umask line.
        return static_cast<mode_t>(0644);
    }();
    return mode;
}

// What a temporary archive's name ends with: no file of the user's bears it,
// so one left by a kill is known as ours whatever its mode or contents.
constexpr char kTemporarySuffix[] = ".qmpart";

// Makes the folder's entry for the file durable; 0 or the error number.
int SyncFolderOf(const std::string& path)
{
    // A bare "book.zip" has an empty parent path, which stands for the current folder.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return FileWrite::SyncFolder(folder.empty() ? "." : folder);
}

// Why data read from an entry is not as long as its header states; empty when
// it is (or the archive states no size). libzip checks the checksum itself at
// the entry's end, but not the size of a deflated entry.
QString SizeDamage(const zip_stat_t& st, int64_t total)
{
    if (!(st.valid & ZIP_STAT_SIZE) || static_cast<zip_uint64_t>(total) == st.size) return {};
    // With 10 bytes stated and 7 read the text says the data ends after 7 of its 10 bytes; with 12
    // read it runs past the 10.
    if (static_cast<zip_uint64_t>(total) < st.size)
        return QStringLiteral("entry data ends after %1 of its %2 bytes").arg(total).arg(st.size);
    return QStringLiteral("entry data runs to %1 bytes, past the %2 its header states")
        .arg(total)
        .arg(st.size);
}

} // namespace

// Shared by ZipWriter and its ArchiveTarget: libzip deletes the target together with the archive,
// while the path must outlive both for Place.
struct ZipUnplaced
{
    bool keep = false;
    std::string path; // the whole archive under its temporary name
};

namespace {

// Where libzip writes a new archive: a temporary file beside it
// ("Name.XXXXXX.qmpart", made for this user alone), synced before it is
// renamed into place (or kept unplaced, when asked), and the folder synced
// after, every write a step of the file write layer. The archive counts as
// missing, so nothing of a file it replaces is read.
class ArchiveTarget
{
public:
    ArchiveTarget(std::string path, std::shared_ptr<ZipUnplaced> unplaced)
        : m_path(std::move(path)), m_unplaced(std::move(unplaced))
    {
        zip_error_init(&m_error);
    }
    // A target freed before its commit takes its temporary file with it.
    ~ArchiveTarget()
    {
        Drop();
        zip_error_fini(&m_error);
    }
    ArchiveTarget(const ArchiveTarget&) = delete;
    ArchiveTarget& operator=(const ArchiveTarget&) = delete;

    // The one function libzip calls for every command. The answer is taken before the target
    // deletes itself, since nothing of it may be touched after ZIP_SOURCE_FREE.
    static zip_int64_t Call(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto* self = static_cast<ArchiveTarget*>(state);
        const zip_int64_t answer = self->Answer(data, length, command);
        if (command == ZIP_SOURCE_FREE) delete self;
        return answer;
    }

private:
    // Keeps the error for libzip, which fetches it with ZIP_SOURCE_ERROR after seeing -1.
    zip_int64_t Fail(int zipError, int systemError)
    {
        zip_error_set(&m_error, zipError, systemError);
        return -1;
    }
    // A descriptor of -1 and an empty name mean nothing is held, so this may run repeatedly and
    // after any part of Commit.
    void Drop()
    {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
        if (!m_temp.empty()) ::unlink(m_temp.c_str());
        m_temp.clear();
    }
    zip_int64_t Begin()
    {
        // A second begin on the same target would otherwise lose track of the first temporary
        // file.
        Drop();
        std::string pattern = m_path + ".XXXXXX" + kTemporarySuffix;
        if (const int failure = FileWrite::Step("create"); failure != 0) return Fail(ZIP_ER_TMPOPEN, failure);
        // The suffix length leaves out the terminating NUL: sizeof is 8 for ".qmpart", so 7 is
        // passed, and the six X before it are replaced.
        m_fd = ::mkostemps(pattern.data(), static_cast<int>(sizeof(kTemporarySuffix) - 1), O_CLOEXEC);
        if (m_fd < 0) return Fail(ZIP_ER_TMPOPEN, errno);
        // Set only once the file exists, so Drop never unlinks a name this target did not create.
        m_temp = pattern;
        return 0;
    }
    // Answers the whole length or a failure, never a short count.
    zip_int64_t Write(const void* data, zip_uint64_t length)
    {
        const int failure =
            FileWrite::WriteAll(m_fd, static_cast<const char*>(data), static_cast<qint64>(length));
        return failure == 0 ? static_cast<zip_int64_t>(length) : Fail(ZIP_ER_WRITE, failure);
    }
    // The offset and its origin arrive as a struct in data. The temporary file holds nothing but
    // the archive, so libzip's offsets serve as file offsets unchanged.
    zip_int64_t SeekWrite(void* data, zip_uint64_t length)
    {
        const auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &m_error);
        if (!args) return -1;
        return ::lseek(m_fd, static_cast<off_t>(args->offset), args->whence) < 0 ? Fail(ZIP_ER_SEEK, errno)
                                                                                 : 0;
    }
    // The contents are synced before the rename, so that a crash cannot leave the archive's name
    // on half-written data. The first failure is the one reported, and it skips the steps after it
    // except the close, which always runs.
    zip_int64_t Commit()
    {
        int failure = FileWrite::Step("sync");
        if (failure == 0 && ::fsync(m_fd) != 0) failure = errno;
        // Readable as any new file of the user's is, once it is whole.
        if (failure == 0 && ::fchmod(m_fd, NewFileMode()) != 0) failure = errno;
        // The descriptor is forgotten even when close fails, so Drop does not close the same
        // number again.
        if (::close(std::exchange(m_fd, -1)) != 0 && failure == 0) failure = errno;
        if (failure == 0 && m_unplaced->keep) {
            // Emptying m_temp hands the file over: the target's destructor would otherwise unlink
            // the archive that is being kept.
            m_unplaced->path = std::exchange(m_temp, std::string());
            return 0;
        }
        if (failure == 0) failure = FileWrite::Step("rename");
        if (failure == 0 && ::rename(m_temp.c_str(), m_path.c_str()) != 0) failure = errno;
        if (failure != 0) {
            Drop();
            return Fail(ZIP_ER_WRITE, failure);
        }
        // The temporary name is gone after the rename and must not be unlinked later. A folder
        // sync that fails below is still reported, though the new archive already stands at its
        // path.
        m_temp.clear();
        failure = SyncFolderOf(m_path);
        return failure == 0 ? 0 : Fail(ZIP_ER_WRITE, failure);
    }
    zip_int64_t Answer(void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        switch (command) {
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_WRITABLE;
        case ZIP_SOURCE_STAT:
            // This exact pair, a read error with ENOENT, is how libzip recognises an archive that
            // does not exist yet, which lets ZIP_CREATE start a new one.
            return Fail(ZIP_ER_READ, ENOENT);
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&m_error, data, length);
        case ZIP_SOURCE_BEGIN_WRITE:
            return Begin();
        case ZIP_SOURCE_WRITE:
            return Write(data, length);
        case ZIP_SOURCE_SEEK_WRITE:
            return SeekWrite(data, length);
        case ZIP_SOURCE_TELL_WRITE: {
            const off_t at = ::lseek(m_fd, 0, SEEK_CUR);
            return at < 0 ? Fail(ZIP_ER_TELL, errno) : static_cast<zip_int64_t>(at);
        }
        case ZIP_SOURCE_COMMIT_WRITE:
            return Commit();
        case ZIP_SOURCE_ROLLBACK_WRITE:
            Drop();
            return 0;
        case ZIP_SOURCE_REMOVE:
            // A file that is already missing counts as removed.
            return ::unlink(m_path.c_str()) == 0 || errno == ENOENT ? 0 : Fail(ZIP_ER_REMOVE, errno);
        case ZIP_SOURCE_FREE:
            // The deletion itself happens in Call, once this answer has been taken.
            return 0;
        default:
            // Nothing of an archive it replaces is ever read.
            return Fail(ZIP_ER_OPNOTSUPP, 0);
        }
    }

    std::string m_path;
    std::shared_ptr<ZipUnplaced> m_unplaced;
    std::string m_temp; // the temporary file while it is written
    int m_fd = -1;
    zip_error_t m_error;
};

} // namespace

// --- ZipWriter ---

ZipWriter::ZipWriter(const QString& archivePath)
    : m_path(archivePath), m_unplaced(std::make_shared<ZipUnplaced>())
{
    zip_error_t error;
    zip_error_init(&error);
    // libzip works with the bytes of the file name, so the path is encoded once here. From here on
    // the target shares m_unplaced with the writer.
    auto* target = new ArchiveTarget(QFile::encodeName(archivePath).toStdString(), m_unplaced);
    zip_source_t* source = zip_source_function_create(&ArchiveTarget::Call, target, &error);
    if (!source) delete target;
    // The archive owns the source from here, and frees it (and the target) with itself.
    m_zip = source ? zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &error) : nullptr;
    if (!m_zip) {
        // A failed open leaves the source with the caller; freeing it also deletes the target
        // through ZIP_SOURCE_FREE. With m_zip null, adding and closing then answer false.
        if (source) zip_source_free(source);
        m_failed = true;
        m_error = ZipErrorText(&error);
    }
    zip_error_fini(&error);
}

// Makes a folder for this user alone, named as LeftBeside expects, and puts the marker file inside
// that RemoveLeftStagingFolders asks for. Answers its path, or an empty string on failure.
QString ZipWriter::MakeStagingFolder(const QString& archivePath)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString mark = QStringLiteral(".");
        for (int i = 0; i < 6; ++i)
            mark += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int{sizeof(kLetters) - 1})]);
        const QString path = archivePath + mark + QString::fromLatin1(kTemporarySuffix);
        const QByteArray folder = QFile::encodeName(path);
        // Made exclusively: whatever stands at that name already is not taken.
        if (::mkdir(folder.constData(), 0700) != 0) {
            // Only a name already taken is worth another try; a missing or read-only parent folder
            // would fail the same way each time.
            if (errno != EEXIST) return {};
            continue;
        }
        const QByteArray marker = QFile::encodeName(path + QLatin1Char('/') + StagingMark());
        // The marker must be newly created. If that fails the folder is taken away again, as a
        // later cleanup would not recognise it without its marker.
        const int fd = ::open(marker.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0 && ::close(fd) == 0) return path;
        ::unlink(marker.constData());
        ::rmdir(folder.constData());
        return {};
    }
    return {};
}

QString ZipWriter::StagingMark()
{
    return QStringLiteral(".staging") + QString::fromLatin1(kTemporarySuffix);
}

namespace {

// This user's entries beside the archive named as its temporaries are, with what lstat found of each.
std::vector<std::pair<QByteArray, struct stat>> LeftBeside(const QString& archivePath)
{
    const QFileInfo archive(archivePath);
    // For "book.zip" the pattern accepts "book.zip.aB3xY9.qmpart" but not "book.zip.qmpart".
    // Escaping keeps dots and brackets in the archive's own name literal.
    const QString name = QRegularExpression::escape(archive.fileName());
    const QRegularExpression ours(QStringLiteral("^") + name + QStringLiteral("\\.[A-Za-z0-9]{6}") +
                                  QRegularExpression::escape(QString::fromLatin1(kTemporarySuffix)) +
                                  QStringLiteral("$"));
    std::vector<std::pair<QByteArray, struct stat>> left;
    for (const QString& entry :
         QDir(archive.path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System)) {
        if (!ours.match(entry).hasMatch()) continue;
        const QByteArray path = QFile::encodeName(archive.dir().filePath(entry));
        struct stat held = {};
        // lstat describes a link itself, not what it points to, so the callers' type checks do not
        // follow links. Entries that vanished meanwhile or belong to another user are passed over.
        if (::lstat(path.constData(), &held) != 0 || held.st_uid != ::geteuid()) continue;
        left.emplace_back(path, held);
    }
    return left;
}

} // namespace

// Unlinks regular files only; one that cannot be removed makes the answer false but does not stop
// the rest. The temporary of a write still under way matches too, so none to this archive may be
// running.
bool ZipWriter::RemoveLeftTemporaries(const QString& archivePath)
{
    bool removed = true;
    for (const auto& [path, held] : LeftBeside(archivePath))
        if (S_ISREG(held.st_mode) && ::unlink(path.constData()) != 0) removed = false;
    return removed;
}

// A matching name is not enough here: a folder without this user's regular marker file inside is
// left alone, and that does not count as a failure.
bool ZipWriter::RemoveLeftStagingFolders(const QString& archivePath)
{
    bool removed = true;
    for (const auto& [path, held] : LeftBeside(archivePath)) {
        if (!S_ISDIR(held.st_mode)) continue;
        struct stat mark = {};
        const QByteArray marker = path + '/' + QFile::encodeName(StagingMark());
        if (::lstat(marker.constData(), &mark) != 0 || !S_ISREG(mark.st_mode) || mark.st_uid != ::geteuid())
            continue;
        // Links inside are removed, never followed.
        std::error_code error;
        // The form with an error code does not throw for file system errors, so one stubborn
        // folder does not end the loop.
        std::filesystem::remove_all(std::filesystem::path(path.toStdString()), error);
        if (error) removed = false;
    }
    return removed;
}

// A kept archive that was never placed is deleted with the writer; after Place the path is empty
// and nothing is removed.
ZipWriter::~ZipWriter()
{
    Discard();
    if (!m_unplaced->path.empty()) ::unlink(m_unplaced->path.c_str());
}

// Has to come before Close, since the commit made there is what reads the flag.
void ZipWriter::KeepUnplaced()
{
    m_unplaced->keep = true;
}

// Empty until Close has succeeded with the archive kept, and again once Place has renamed it.
QString ZipWriter::UnplacedPath() const
{
    return QFile::decodeName(QByteArray::fromStdString(m_unplaced->path));
}

// Does the rename and folder sync that Commit left out for a kept archive. A failed rename leaves
// the path set, so the file is still removed with the writer.
bool ZipWriter::Place()
{
    if (m_unplaced->path.empty()) return false;
    const std::string target = QFile::encodeName(m_path).toStdString();
    int failure = FileWrite::Step("rename");
    if (failure == 0 && ::rename(m_unplaced->path.c_str(), target.c_str()) != 0) failure = errno;
    if (failure == 0) {
        // Cleared before the folder sync, because the temporary name no longer exists whatever
        // that sync answers.
        m_unplaced->path.clear();
        failure = SyncFolderOf(target);
    }
    if (failure == 0) return true;
    MarkFailed(m_path + QStringLiteral(": ") + FileWrite::Reason(failure));
    return false;
}

// Reads the reason from the open archive, so it must run before zip_discard. Answers false so that
// callers can return it directly.
bool ZipWriter::Fail(const QString& what)
{
    MarkFailed(what + QStringLiteral(": ") + ArchiveErrorText(m_zip));
    return false;
}

// A later reason replaces an earlier one. Once set, the flag makes Close discard the archive
// instead of writing it.
void ZipWriter::MarkFailed(const QString& reason)
{
    m_failed = true;
    m_error = reason;
}

namespace {

// A file the archive reads when it is written, opened then as a regular file
// only: a pipe put in its place meanwhile is refused, never waited on.
struct RegularFileSource
{
    QByteArray path;
    QFile file;
    zip_error_t error;

    // Serves one added file to libzip, from open to free. The object is made in AddFile and
    // deletes itself at ZIP_SOURCE_FREE.
    static zip_int64_t Command(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto* self = static_cast<RegularFileSource*>(state);
        switch (command) {
        case ZIP_SOURCE_OPEN:
            if (FileRead::OpenRegular(self->file, self->path, FileRead::e_Links::Followed)) return 0;
            zip_error_set(&self->error, ZIP_ER_OPEN, EINVAL);
            return -1;
        case ZIP_SOURCE_READ: {
            // One read is capped at 1 GiB. A shorter answer than asked for is fine, as libzip
            // keeps reading until it gets 0.
            const qint64 read = self->file.read(static_cast<char*>(data),
                                                static_cast<qint64>(std::min<zip_uint64_t>(length, 1 << 30)));
            if (read >= 0) return read;
            zip_error_set(&self->error, ZIP_ER_READ, EIO);
            return -1;
        }
        case ZIP_SOURCE_CLOSE:
            self->file.close();
            return 0;
        case ZIP_SOURCE_STAT: {
            // Asked by path because libzip may want the size while the file is not open. Links are
            // followed, as they are on opening.
            struct stat held = {};
            if (length < sizeof(zip_stat_t) || ::stat(self->path.constData(), &held) != 0) {
                zip_error_set(&self->error, ZIP_ER_READ, errno);
                return -1;
            }
            auto* stat = static_cast<zip_stat_t*>(data);
            zip_stat_init(stat);
            stat->size = static_cast<zip_uint64_t>(held.st_size);
            stat->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&self->error, data, length);
        case ZIP_SOURCE_FREE:
            zip_error_fini(&self->error);
            delete self;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            // No seek is offered, so libzip reads the file from start to end. The -1 ends the
            // list.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&self->error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }
};

} // namespace

// True means the entry was registered, not that the file could be read: it is opened during Close
// and has to stay in place until then.
bool ZipWriter::AddFile(const QString& entryName, const QString& sourcePath, const QDateTime& date,
                        Method method)
{
    if (!m_zip) return false;
    zip_error_t error;
    zip_error_init(&error);
    auto* state = new RegularFileSource{QFile::encodeName(sourcePath), {}, {}};
    // This error lives as long as the source and reports its reads; the local one covers only the
    // making of the source.
    zip_error_init(&state->error);
    // Owned by the source once it is made.
    zip_source_t* source = zip_source_function_create(&RegularFileSource::Command, state, &error);
    if (!source) {
        zip_error_fini(&state->error);
        delete state;
        MarkFailed(sourcePath + QStringLiteral(": ") + ZipErrorText(&error));
        zip_error_fini(&error);
        return false;
    }
    zip_error_fini(&error);
    return AddSource(entryName, source, date, method);
}

bool ZipWriter::AddData(const QString& entryName, const QByteArray& data, const QDateTime& date,
                        Method method)
{
    if (!m_zip) return false;
    // libzip does not copy the buffer and reads it at Close, so the writer holds the bytes. Adding
    // more elements at a deque's end does not move the ones already there, and the implicitly
    // shared copy is unaffected if the caller changes its own array.
    const QByteArray& held = m_data.emplace_back(data);
    zip_error_t error;
    zip_error_init(&error);
    // Never handed to libzip to free: the deque owns the bytes.
    zip_source_t* source = zip_source_buffer_create(held.isEmpty() ? nullptr : held.constData(),
                                                    static_cast<zip_uint64_t>(held.size()), 0, &error);
    if (!source) {
        MarkFailed(entryName + QStringLiteral(": ") + ZipErrorText(&error));
        zip_error_fini(&error);
        return false;
    }
    zip_error_fini(&error);
    return AddSource(entryName, source, date, method);
}

// Takes over the source in every case: the archive owns it once added, and it is freed here when
// adding fails. A name already in the archive is refused, as overwriting is not asked for.
bool ZipWriter::AddSource(const QString& entryName, zip_source_t* source, const QDateTime& date,
                          Method method)
{
    const zip_int64_t index = zip_file_add(m_zip, entryName.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return Fail(entryName);
    }
    // Close relies on this count to tell an empty archive, which libzip would not write.
    ++m_entries;
    m_names.append(entryName);
    const auto i = static_cast<zip_uint64_t>(index);
    const bool deflate = method == Method::Deflate;
    // Level 9 is the strongest deflate; stored entries have no level. A failure here leaves the
    // entry in the archive, but Fail sets the flag that keeps Close from writing it.
    if (zip_set_file_compression(m_zip, i, deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, deflate ? 9 : 0) != 0 ||
        zip_file_set_mtime(m_zip, i, static_cast<time_t>(date.toSecsSinceEpoch()), 0) != 0 ||
        zip_file_set_external_attributes(m_zip, i, 0, ZIP_OPSYS_UNIX, kEntryAttributes) != 0)
        return Fail(entryName);
    return true;
}

// Every way out leaves m_zip null, so a second call answers false.
bool ZipWriter::Close()
{
    if (!m_zip) return false;
    if (m_failed) {
        Discard();
        return false;
    }
    if (m_entries == 0) {
        zip_discard(m_zip);
        m_zip = nullptr;
        // An empty archive is written straight to its final path below, without the target's
        // temporary file, so there would be nothing for Place to rename.
        if (m_unplaced->keep) {
            MarkFailed(m_path + QStringLiteral(": an archive without entries is not kept unplaced"));
            return false;
        }
        if (!WriteEmptyArchive(m_path)) {
            MarkFailed(m_path + QStringLiteral(": cannot be written"));
            return false;
        }
        return true;
    }
    // The writes libzip makes go by the file write layer's steps too.
    if (!m_cancel) SetProgress(std::move(m_progress), {});
    if (zip_close(m_zip) != 0) {
        // A failed step stops libzip through the cancel callback, and libzip would then report a
        // mere cancellation; the step's own reason is given instead.
        if (m_stepFailure != 0)
            MarkFailed(m_path + QStringLiteral(": ") + FileWrite::Reason(m_stepFailure));
        else
            Fail(m_path);
        // A failed zip_close leaves the archive open, so it still has to be freed, and only after
        // Fail has read its error.
        zip_discard(m_zip);
        m_zip = nullptr;
        return false;
    }
    m_zip = nullptr;
    return true;
}

// Close calls this without a cancel function just to have the step check registered; moving
// m_progress through the parameter and back keeps the one set earlier. The writer's address is
// registered as state, so the writer must stay where it is while the archive is open.
void ZipWriter::SetProgress(std::function<void(double)> progress, std::function<bool()> cancelled)
{
    m_progress = std::move(progress);
    m_cancel = std::move(cancelled);
    if (!m_zip) return;
    zip_register_progress_callback_with_state(
        m_zip, 0.01,
        [](zip_t*, double done, void* state) {
            auto* self = static_cast<ZipWriter*>(state);
            if (self->m_progress) self->m_progress(done);
        },
        nullptr, this);
    // A non-zero answer makes zip_close give up and fail.
    zip_register_cancel_callback_with_state(
        m_zip,
        [](zip_t*, void* state) -> int {
            auto* self = static_cast<ZipWriter*>(state);
            if (const int failure = FileWrite::Step("write"); failure != 0) {
                self->m_stepFailure = failure;
                return 1;
            }
            // Cancelling sticks: once the function has said yes, later calls go on answering 1
            // whatever it says then.
            if (self->m_cancel && self->m_cancel()) self->m_cancelled = true;
            return self->m_cancelled ? 1 : 0;
        },
        nullptr, this);
}

// Frees the archive without writing it; its target goes too, along with any temporary file.
void ZipWriter::Discard()
{
    if (m_zip) zip_discard(m_zip);
    m_zip = nullptr;
}

// --- ZipReader ---

std::unique_ptr<ZipReader> ZipReader::OpenFile(const QString& archivePath)
{
    // A reader is returned even on failure, with its status and error set and no entries.
    std::unique_ptr<ZipReader> reader(new ZipReader());
    // Read from the file opened as a regular one: a pipe put at the path is never waited on.
    const int fd = FileRead::OpenDescriptor(QFile::encodeName(archivePath), FileRead::e_Links::Followed);
    FILE* stream = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    if (!stream) {
        // fdopen takes the descriptor over only when it succeeds, so after a failure it is closed
        // here.
        if (fd >= 0) ::close(fd);
        reader->m_status = kParamError;
        reader->m_error = archivePath + QStringLiteral(": not a regular file that can be read");
        return reader;
    }
    zip_error_t error;
    zip_error_init(&error);
    // The source owns the stream from here on.
    zip_source_t* source = zip_source_filep_create(stream, 0, -1, &error);
    if (!source) {
        std::fclose(stream);
        reader->m_status = StatusForOpenError(zip_error_code_zip(&error));
        reader->m_error = ZipErrorText(&error);
        zip_error_fini(&error);
        return reader;
    }
    zip_error_fini(&error);
    reader->OpenSource(source);
    return reader;
}

std::unique_ptr<ZipReader> ZipReader::OpenBytes(const QByteArray& bytes)
{
    std::unique_ptr<ZipReader> reader(new ZipReader());
    // libzip reads straight from this buffer without copying it, so the reader keeps its own share
    // of the bytes for as long as the archive is open.
    reader->m_bytes = bytes;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(
        reader->m_bytes.constData(), static_cast<zip_uint64_t>(reader->m_bytes.size()), 0, &error);
    if (!source) {
        reader->m_status = kInternalError;
        reader->m_error = ZipErrorText(&error);
        zip_error_fini(&error);
        return reader;
    }
    zip_error_fini(&error);
    reader->OpenSource(source);
    return reader;
}

void ZipReader::OpenSource(zip_source_t* source)
{
    zip_error_t error;
    zip_error_init(&error);
    // ZIP_CHECKCONS has libzip compare the central directory with the entries' own headers; a
    // mismatch fails the open with ZIP_ER_INCONS, which becomes kBadZipFile.
    m_zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!m_zip) {
        zip_source_free(source);
        m_status = StatusForOpenError(zip_error_code_zip(&error));
        m_error = ZipErrorText(&error);
    }
    zip_error_fini(&error);
}

ZipReader::~ZipReader()
{
    // Nothing was changed, so there is nothing to write back. This runs before the members are
    // destroyed, while m_bytes still exists.
    if (m_zip) zip_discard(m_zip);
}

int64_t ZipReader::Count() const
{
    // A reader that failed to open counts 0 entries, so a loop over them simply does nothing.
    return m_zip ? zip_get_num_entries(m_zip, 0) : 0;
}

// An index out of range, or an entry libzip cannot describe, gives a default Entry.
ZipReader::Entry ZipReader::EntryAt(int64_t index) const
{
    Entry entry;
    if (!m_zip || index < 0 || index >= Count()) return entry;
    const auto i = static_cast<zip_uint64_t>(index);
    zip_stat_t st;
    zip_stat_init(&st);
    // Names not flagged as UTF-8 have their encoding guessed and come back converted to UTF-8.
    const char* name = zip_get_name(m_zip, i, ZIP_FL_ENC_GUESS);
    if (!name || zip_stat_index(m_zip, i, 0, &st) != 0) return entry;
    entry.name = QString::fromUtf8(name);
    // Fields the archive does not state keep the defaults of Entry, as st holds nothing meaningful
    // without its valid bit.
    if (st.valid & ZIP_STAT_MTIME) entry.date = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(st.mtime));
    if (st.valid & ZIP_STAT_SIZE) entry.size = static_cast<int64_t>(st.size);
    entry.isStored = (st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method == ZIP_CM_STORE;
    entry.isEncrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    // The upper 16 bits hold a Unix mode only for entries made on Unix. A mode of 0120777 there
    // marks a link, while the 0100644 this writer sets does not.
    if (zip_file_get_external_attributes(m_zip, i, 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX)
        entry.isSymbolicLink = ((attributes >> 16) & S_IFMT) == S_IFLNK;
    return entry;
}

// After a failure, what was already written stays in out, and it is for the caller to throw it
// away. m_exceeded tells the size limit apart from other failures.
bool ZipReader::Extract(int64_t index, QIODevice& out, int64_t maxBytes)
{
    m_exceeded = false;
    if (!m_zip || index < 0 || index >= Count()) {
        m_error = QStringLiteral("no such entry");
        return false;
    }
    zip_file_t* file = zip_fopen_index(m_zip, static_cast<zip_uint64_t>(index), 0);
    if (!file) {
        m_error = ArchiveErrorText(m_zip);
        return false;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    // Should this fail, st.valid stays 0 and SizeDamage has no size to compare with.
    zip_stat_index(m_zip, static_cast<zip_uint64_t>(index), 0, &st);
    QByteArray buffer(kChunk, Qt::Uninitialized);
    int64_t total = 0;
    bool ok = true;
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer.data(), static_cast<zip_uint64_t>(buffer.size()));
        if (n < 0) {
            m_error = QString::fromUtf8(zip_file_strerror(file));
            ok = false;
            break;
        }
        if (n == 0) break;
        total += n;
        // Counts the bytes really unpacked, not the size the header claims, and checks before
        // writing, so out never gets more than maxBytes. With a limit of 150000 a first piece of
        // 100000 is written, and a second full one, making 200000, is refused.
        if (total > maxBytes) {
            m_exceeded = true;
            m_error = QStringLiteral("entry is larger than allowed");
            ok = false;
            break;
        }
        if (const QString reason = FileWrite::WriteAll(out, buffer.constData(), n); !reason.isEmpty()) {
            m_error = QStringLiteral("write failed: ") + reason;
            ok = false;
            break;
        }
    }
    if (ok) {
        if (const QString damage = SizeDamage(st, total); !damage.isEmpty()) {
            m_error = damage;
            ok = false;
        }
    }
    // Closed on every path, but its result matters only when all went well before; otherwise the
    // first reason stands.
    const int closed = zip_fclose(file);
    if (ok && closed != 0) {
        zip_error_t error;
        zip_error_init_with_code(&error, closed);
        m_error = ZipErrorText(&error);
        zip_error_fini(&error);
        ok = false;
    }
    return ok;
}
