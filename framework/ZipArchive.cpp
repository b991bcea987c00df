#include "ZipArchive.h"

#include "framework/FileWrite.h"

#include <fcntl.h>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace {

constexpr int64_t kChunk = 100000;
// Entries are plain files made on Unix, readable by all: unzip decodes the
// names of entries made on MS-DOS as code page 437 whatever their UTF-8 flag
// says, and an entry made on Unix unpacks with the mode it carries.
constexpr zip_uint32_t kEntryAttributes = (S_IFREG | 0644u) << 16;

QString ZipErrorText(zip_error_t* error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

QString ArchiveErrorText(zip_t* za)
{
    return za ? QString::fromUtf8(zip_strerror(za)) : QString();
}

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
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    QByteArray record("PK\x05\x06", 4);
    record.append(18, '\0');
    return out.write(record) == record.size() && out.commit();
}

} // namespace

// --- ZipWriter ---

ZipWriter::ZipWriter(const QString& archivePath) : m_path(archivePath)
{
    int code = 0;
    // libzip builds the archive in a temporary file and renames it on close.
    m_zip = zip_open(archivePath.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!m_zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        m_failed = true;
        m_error = ZipErrorText(&error);
        zip_error_fini(&error);
    }
}

ZipWriter::~ZipWriter()
{
    Discard();
}

bool ZipWriter::Fail(const QString& what)
{
    MarkFailed(what + QStringLiteral(": ") + ArchiveErrorText(m_zip));
    return false;
}

void ZipWriter::MarkFailed(const QString& reason)
{
    m_failed = true;
    m_error = reason;
}

bool ZipWriter::AddFile(const QString& entryName, const QString& sourcePath, const QDateTime& date,
                        Method method)
{
    if (!m_zip) return false;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_file_create(sourcePath.toLocal8Bit().constData(), 0, -1, &error);
    if (!source) {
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

bool ZipWriter::AddSource(const QString& entryName, zip_source_t* source, const QDateTime& date,
                          Method method)
{
    const zip_int64_t index = zip_file_add(m_zip, entryName.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return Fail(entryName);
    }
    ++m_entries;
    const auto i = static_cast<zip_uint64_t>(index);
    const bool deflate = method == Method::Deflate;
    if (zip_set_file_compression(m_zip, i, deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, deflate ? 9 : 0) != 0 ||
        zip_file_set_mtime(m_zip, i, static_cast<time_t>(date.toSecsSinceEpoch()), 0) != 0 ||
        zip_file_set_external_attributes(m_zip, i, 0, ZIP_OPSYS_UNIX, kEntryAttributes) != 0)
        return Fail(entryName);
    return true;
}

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
        if (!WriteEmptyArchive(m_path)) {
            MarkFailed(m_path + QStringLiteral(": cannot be written"));
            return false;
        }
        return true;
    }
    // The writes libzip makes go by the file write layer's steps too.
    if (!m_cancel) SetProgress(std::move(m_progress), {});
    if (zip_close(m_zip) != 0) {
        if (m_stepFailure != 0)
            MarkFailed(m_path + QStringLiteral(": ") + FileWrite::Reason(m_stepFailure));
        else
            Fail(m_path);
        zip_discard(m_zip);
        m_zip = nullptr;
        return false;
    }
    m_zip = nullptr;
    // On disk before anyone relies on it.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && FileWrite::Step("sync") == 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!synced) {
        MarkFailed(m_path + QStringLiteral(": could not be synced"));
        return false;
    }
    return true;
}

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
    zip_register_cancel_callback_with_state(
        m_zip,
        [](zip_t*, void* state) -> int {
            auto* self = static_cast<ZipWriter*>(state);
            if (const int failure = FileWrite::Step("write"); failure != 0) {
                self->m_stepFailure = failure;
                return 1;
            }
            if (self->m_cancel && self->m_cancel()) self->m_cancelled = true;
            return self->m_cancelled ? 1 : 0;
        },
        nullptr, this);
}

void ZipWriter::Discard()
{
    if (m_zip) zip_discard(m_zip);
    m_zip = nullptr;
}

// --- ZipReader ---

std::unique_ptr<ZipReader> ZipReader::OpenFile(const QString& archivePath)
{
    std::unique_ptr<ZipReader> reader(new ZipReader());
    const QFileInfo info(archivePath);
    if (!info.isFile()) {
        reader->m_status = kParamError;
        reader->m_error = archivePath + QStringLiteral(": not a file");
        return reader;
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_file_create(archivePath.toLocal8Bit().constData(), 0, -1, &error);
    if (!source) {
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
    if (m_zip) zip_discard(m_zip);
}

int64_t ZipReader::Count() const
{
    return m_zip ? zip_get_num_entries(m_zip, 0) : 0;
}

ZipReader::Entry ZipReader::EntryAt(int64_t index) const
{
    Entry entry;
    if (!m_zip || index < 0 || index >= Count()) return entry;
    const auto i = static_cast<zip_uint64_t>(index);
    zip_stat_t st;
    zip_stat_init(&st);
    const char* name = zip_get_name(m_zip, i, ZIP_FL_ENC_GUESS);
    if (!name || zip_stat_index(m_zip, i, 0, &st) != 0) return entry;
    entry.name = QString::fromUtf8(name);
    if (st.valid & ZIP_STAT_MTIME) entry.date = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(st.mtime));
    if (st.valid & ZIP_STAT_SIZE) entry.size = static_cast<int64_t>(st.size);
    entry.isStored = (st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method == ZIP_CM_STORE;
    entry.isEncrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(m_zip, i, 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX)
        entry.isSymbolicLink = ((attributes >> 16) & S_IFMT) == S_IFLNK;
    return entry;
}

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
