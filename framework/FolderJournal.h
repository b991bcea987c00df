#pragma once

#include <functional>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// Several files of one folder replaced as one change. Each new file is
// written and synced into a hidden work folder inside the folder; then a
// journal naming every change, with each new file's size and digest, is
// written and synced, and only then are the files renamed into place and the
// work folder removed. A process killed at
// any moment leaves the old files or, once the journal is written, a change
// the next Recover finishes: never a mix that is read as a whole. Nothing of
// the work lies in the folder itself, so a folder packed as it stands packs
// no half-written file (leave out WorkFolderName()).
class FolderJournal
{
public:
    // A file outside the folder that a change goes with, by its size and
    // digest, and where it lay before it took its place (empty: not known).
    struct Requirement
    {
        QString path;
        qint64 size = 0;
        QByteArray digest;
        QString from;
    };

    // The hidden folder the work lies in while a change is made.
    static QString WorkFolderName();

    explicit FolderJournal(QString folder);
    // Work that was not committed is removed.
    ~FolderJournal();
    FolderJournal(const FolderJournal&) = delete;
    FolderJournal& operator=(const FolderJournal&) = delete;

    // Stages the bytes as the new contents of the file of that name (one plain
    // name inside the folder). False, with the reason in Error(), when they
    // cannot all be written and synced; nothing of the change is made then.
    bool Put(const QString& name, const QByteArray& bytes);
    // The same with a copy of the file at the source path.
    bool PutCopyOf(const QString& name, const QString& source);
    // The same with a file the writer makes at the path it is given (inside
    // the work folder); the writer answers the reason it failed, else empty.
    bool PutWrittenBy(const QString& name, const std::function<QString(const QString& path)>& write);
    // The file of that name goes with the change (when it is there).
    bool Remove(const QString& name);
    // The change goes with the file at bytesOf, outside the folder, that the
    // caller renames to the path (absolute) between Record and Commit: it is
    // carried out, by Commit or by the next Recover, once that file took its
    // place, the path holding exactly what bytesOf holds now; else (never
    // renamed, deleted, moved or changed since) the change is dropped, the
    // folder as it was. False, with the reason, when bytesOf cannot be read.
    bool RequireFile(const QString& path, const QString& bytesOf);
    // Records the change without carrying it out; from here it stands, and
    // the next Recover finishes it if Commit does not.
    bool Record();
    // Records the change (unless Record did) and carries it out. False, with
    // the reason in Error(), when it could not be recorded or its required
    // file never took its place (the folder is as it was) or, recorded, could
    // not be finished (the next Recover finishes it).
    bool Commit();
    // Whether the change was recorded, so that it stands even if Commit failed after.
    bool IsRecorded() const { return m_Recorded; }
    QString Error() const { return m_Error; }
    // The system's reason alone ("No space left on device"), for the user; else as Error().
    QString Reason() const { return m_Reason; }

    // Finishes a recorded change a killed process left in the folder, or
    // drops work that was never recorded, whose required file never took its
    // place or whose files are not the ones recorded (then true, with what
    // was dropped in error). False, with the reason, when a recorded change
    // cannot be finished (the folder cannot be written): the folder then
    // holds old and new files side by side and must not be read. asBefore
    // names the files of a recorded change that are left as they were before
    // it, when its files were not as recorded or it could not be finished.
    static bool Recover(const QString& folder, QString* error = nullptr, QStringList* asBefore = nullptr);

private:
    struct Change
    {
        QString target;
        QString staged; // empty for a removal
        qint64 size = 0;
        QByteArray digest;
    };
    // Records the staged file's size and digest for the change of that name.
    bool Staged(const QString& name, const QString& staged);

    // The work folder, made (after a Recover) on first use.
    bool Begin();
    bool Stage(const QString& name, const std::function<int(int fd)>& write);
    // False, with the reason the system gave for the error number (when there is one).
    bool Fail(const QString& why, int error = 0);
    // Every change's target can take it: no folder stands in its place.
    bool CheckTargets();
    bool WriteJournal();
    void Discard();

    QString m_Folder;
    QString m_Work;
    std::vector<Change> m_Changes;
    std::vector<Requirement> m_Requirements;
    bool m_Begun = false;
    bool m_Recorded = false;
    bool m_Applied = false;
    QString m_Error;
    QString m_Reason;
};
