#pragma once

#include "Object.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

class QIODevice;
struct ZipUnplaced;
struct zip;
struct zip_source;

// Writes a new zip archive. Entries carry their name (UTF-8), the date given,
// the attributes of a plain file made on Unix and no extra fields; the
// archive is built in a temporary file beside the target and takes the
// target's place only when Close succeeds, so a failed or abandoned archive
// leaves no half-written file.
class ZipWriter : public Object
{
public:
    enum class Method { Deflate, Store };

    explicit ZipWriter(const QString& archivePath);
    ~ZipWriter() override;
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    bool IsOpen() const { return m_zip != nullptr; }
    // The last failure, for a log line.
    QString ErrorText() const { return m_error; }

    // Adds the file's data as an entry (deflate at level 9, or stored). The
    // data is read when the archive is closed, in chunks.
    bool AddFile(const QString& entryName, const QString& sourcePath, const QDateTime& date,
                 Method method = Method::Deflate);
    // The same for data held in memory; the writer keeps its own reference
    // to the data until the archive is closed.
    bool AddData(const QString& entryName, const QByteArray& data, const QDateTime& date,
                 Method method = Method::Deflate);
    // Records that something meant for the archive could not be added: the
    // archive is then not written.
    void MarkFailed(const QString& reason);
    bool HasFailed() const { return m_failed; }
    // The names of the entries added so far, in their order.
    const QStringList& EntryNames() const { return m_names; }
    // Writes the archive; false when anything could not be added or read or
    // the archive could not be written, and then nothing is left behind.
    bool Close();
    // Drops the archive without writing anything.
    void Discard();
    // Called while Close writes (the data is read and packed then): progress
    // from 0 to 1, and whether to give up. A cancelled Close leaves nothing.
    void SetProgress(std::function<void(double)> progress, std::function<bool()> cancelled);
    bool WasCancelled() const { return m_cancelled; }
    // From here, a Close that succeeds leaves the archive (one with entries)
    // whole and synced under its temporary name beside the target, for Place
    // to put in place once what goes with it is recorded; an archive never
    // placed is removed with the writer.
    void KeepUnplaced();
    // The archive Close left unplaced; empty when there is none.
    QString UnplacedPath() const;
    QString ArchivePath() const { return m_path; }
    // Renames the unplaced archive into place and syncs its folder; false,
    // with the reason in ErrorText(), when it could not be done.
    bool Place();
    // Makes a new folder beside the archive at that path for what goes into
    // it, for this user alone, named as the archive's temporaries are
    // ("Name.XXXXXX.qmpart") and marked inside as made here (StagingMark(),
    // which a folder zipped leaves out); its path, or empty when none can be made.
    static QString MakeStagingFolder(const QString& archivePath);
    // The name of the file that marks a staging folder as made here.
    static QString StagingMark();
    // Removes the temporary files that a writer killed while making the
    // archive at that path left beside it ("Name.XXXXXX.qmpart", this
    // user's regular files); false when one could not be removed. Nothing
    // else goes: the temporaries of earlier versions ("Name.XXXXXX",
    // "Name.contents") bore no mark of their own, so an entry of that shape
    // may be the user's.
    static bool RemoveLeftTemporaries(const QString& archivePath);
    // The same for the staging folders an export killed part way left: only
    // a folder of that name that holds the mark, never one of the user's.
    static bool RemoveLeftStagingFolders(const QString& archivePath);

private:
    bool Fail(const QString& what);
    bool AddSource(const QString& entryName, zip_source* source, const QDateTime& date, Method method);

    QString m_path;
    // The archive a Close kept under its temporary name, shared with the target that writes it.
    std::shared_ptr<ZipUnplaced> m_unplaced;
    std::deque<QByteArray> m_data; // read by libzip only when the archive is closed
    zip* m_zip = nullptr;
    int64_t m_entries = 0;
    QStringList m_names;
    bool m_failed = false;
    bool m_cancelled = false;
    // The error number a step of the file write layer failed with while closing.
    int m_stepFailure = 0;
    QString m_error;
    std::function<void(double)> m_progress;
    std::function<bool()> m_cancel;
};

using ZipWriterPtr = std::shared_ptr<ZipWriter>;

// Reads a zip archive from a file or from bytes in memory.
class ZipReader
{
public:
    // Status codes: 0 while all is well; the others tell a bad argument, a file
    // that is not a zip archive or is damaged, and an internal failure apart.
    static constexpr int kOk = 0;
    static constexpr int kParamError = -102;
    static constexpr int kBadZipFile = -103;
    static constexpr int kInternalError = -104;

    struct Entry
    {
        QString name; // UTF-8; names without the UTF-8 flag are decoded as the archive says
        QDateTime date;
        int64_t size = 0;
        bool isSymbolicLink = false;
        bool isEncrypted = false;
        bool isStored = false; // kept as it is, not compressed
    };

    static std::unique_ptr<ZipReader> OpenFile(const QString& archivePath);
    static std::unique_ptr<ZipReader> OpenBytes(const QByteArray& bytes);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    int Status() const { return m_status; }
    QString ErrorText() const { return m_error; }
    int64_t Count() const;
    // Index 0 to Count()-1; the result's name is empty when the entry cannot be read.
    Entry EntryAt(int64_t index) const;
    // Streams the entry's data into the device in chunks of at most 100000
    // bytes. False on a read, CRC or write error, or when the data would go
    // past maxBytes; the reason is in ErrorText.
    bool Extract(int64_t index, QIODevice& out, int64_t maxBytes);
    // Whether the last Extract stopped because the data went past maxBytes.
    bool ExceededLimit() const { return m_exceeded; }

private:
    ZipReader() = default;
    void OpenSource(zip_source* source);

    zip* m_zip = nullptr;
    QByteArray m_bytes;
    int m_status = kOk;
    QString m_error;
    bool m_exceeded = false;
};
