#pragma once

#include "framework/Dictionary.h"

#include <cstdint>
#include <QString>
#include <string>

// One writer per folder: a lock file inside the folder, held while a program
// has the folder open, so that two sessions never overwrite each other's
// saves. The file names its holder by process id, process name and computer.
// A lock whose holder cannot be read (once a few seconds have passed for one
// being written), whose process is gone from this computer or which came
// with a copy of a folder this process holds is taken over, and so is
// anything else in its place (a folder, a link, which is never written
// through); a live one, or one from another computer, is never taken by age.
// One this user may not remove (another user's, in a shared folder) keeps
// the folder from being opened for editing.
class VizuFolderLock
{
public:
    enum class e_Result {
        Locked,      // this lock holds the folder
        HeldByOther, // another session holds it; GetHolder says who
        NotWritable, // no lock file can be made there: nobody can save into it either
        InTheWay,    // a lock nobody holds that this user may not remove from a folder they can write
                     // (another user's, left in a shared folder); GetHolder says whose
        Failed       // the lock file could not be read or made for another reason
    };

    // Who holds a folder, as its lock file tells.
    struct Holder
    {
        QString user;    // the lock file's owner
        QString host;    // the computer the holder runs on
        QString program; // "Quillmate", "Parcelmate" or the process's name
        qint64 pid = 0;
    };

    explicit VizuFolderLock(QString folderPath);
    ~VizuFolderLock();
    VizuFolderLock(const VizuFolderLock&) = delete;
    VizuFolderLock& operator=(const VizuFolderLock&) = delete;

    e_Result Lock();
    void Unlock();
    bool IsLocked() const;
    const QString& FolderPath() const { return m_FolderPath; }
    // Meaningful after Lock answered HeldByOther or InTheWay (then only its user).
    const Holder& GetHolder() const { return m_Holder; }
    // The lock file's path in the locked folder.
    QString FilePath() const;

    // The values of the alert that names the holder: "%1%" the user, "%2%"
    // the program, "%3%" the computer, "%4%" the name the user knows the
    // folder by, "%5%" the lock file's path.
    DictionaryPtr HolderValues(const QString& name) const;

    // The lock file's name in the locked folder.
    static QString FileName();
    // Whether an entry of a locked folder belongs to the lock (the lock file,
    // a ".lock." file earlier versions guarded a take-over with, or a folder
    // that stood in the lock's place, moved aside as ".lock-moved-<stamp>"):
    // such an entry never leaves the folder in a package.
    static bool IsLockEntry(const QString& name);

private:
    // Makes the lock file, holding it on success; 0 or the error number.
    int Make(const std::string& folder, const std::string& path);
    // The result for a lock file the system refused with the error number.
    e_Result Refused(int error);
    e_Result HeldBy(qint64 pid, const QString& process, const QString& host);
    // The result for an abandoned lock whose removal the system refused with the error number.
    e_Result NotRemoved(int error);
    // The user the lock file belongs to, by name where the system knows one.
    QString Owner() const;

    QString m_FolderPath;
    // The lock file this lock made and holds open; -1 when it holds none.
    int m_Fd = -1;
    std::uint64_t m_Device = 0;
    std::uint64_t m_Inode = 0;
    // The folder as this process knows it held.
    QString m_HeldKey;
    Holder m_Holder;
};
