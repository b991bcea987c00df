#pragma once

#include "framework/Dictionary.h"

#include <memory>
#include <QString>

class QLockFile;

// One writer per folder: a lock file inside the folder, held while a program
// has the folder open, so that two sessions never overwrite each other's
// saves. A lock left by a process that is gone from this computer is taken
// over, and so is one that came with a copy of a folder this process holds;
// a live one, or one from another computer, is never taken by age.
class VizuFolderLock
{
public:
    enum class e_Result {
        Locked,      // this lock holds the folder
        HeldByOther, // another session holds it; GetHolder says who
        NotWritable, // no lock file can be made there: nobody can save into it either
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
    // Meaningful after Lock answered HeldByOther.
    const Holder& GetHolder() const { return m_Holder; }

    // The values of the alert that names the holder: "%1%" the user, "%2%"
    // the program, "%3%" the computer, "%4%" the name the user knows the folder by.
    DictionaryPtr HolderValues(const QString& name) const;

    // The lock file's name in the locked folder.
    static QString FileName();
    // Whether an entry of a locked folder belongs to the lock (the lock file
    // or the short-lived file that guards a stale lock's take-over): such an
    // entry never leaves the folder in a package.
    static bool IsLockEntry(const QString& name);

private:
    QString m_FolderPath;
    std::unique_ptr<QLockFile> m_File;
    // The folder as this process knows it held.
    QString m_HeldKey;
    Holder m_Holder;
};
