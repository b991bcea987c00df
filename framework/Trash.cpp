#include "framework/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The trash folder of that name in the folder, made (for the user alone) when
// missing; empty when it is no folder and cannot be made.
QString MadeTrash(const QString& top, const QString& name)
{
    const QDir folder(top);
    if (folder.mkdir(name))
        QFile::setPermissions(folder.filePath(name),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QFileInfo made(folder.filePath(name));
    return made.isDir() ? made.filePath() : QString();
}

// Whether the trash at the top of a disk, which others may have put there,
// is the user's own folder and no link to a folder elsewhere.
bool IsOwnFolder(const QString& path)
{
    struct stat held = {};
    return ::lstat(QFile::encodeName(path).constData(), &held) == 0 && S_ISDIR(held.st_mode) &&
           held.st_uid == ::getuid();
}

// Where the file goes, found as QFile::moveToTrash finds it; empty for
// nowhere, also where that is a trash at the disk's top that is not the user's.
QString TrashFolderFor(const QString& path)
{
    QString trash;
    const QStorageInfo disk(path);
    if (disk != QStorageInfo(QDir::home())) {
        const QString uid = QString::number(::getuid());
        const QString shared = QDir::cleanPath(disk.rootPath() + QStringLiteral("/.Trash"));
        struct stat held = {};
        if (::lstat(QFile::encodeName(shared).constData(), &held) == 0 && S_ISDIR(held.st_mode) &&
            (held.st_mode & S_ISVTX) != 0)
            trash = MadeTrash(shared, uid);
        if (trash.isEmpty()) trash = MadeTrash(disk.rootPath(), QStringLiteral(".Trash-") + uid);
        if (!trash.isEmpty()) return IsOwnFolder(trash) ? trash : QString();
    }
    return MadeTrash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                     QStringLiteral("Trash"));
}

} // namespace

bool Trash::MoveToTrash(const QString& path)
{
    // Qt's own move, given no trash, puts the file into a "files" folder of
    // the working folder: it is asked only once a trash is there.
    if (TrashFolderFor(QFileInfo(path).absoluteFilePath()).isEmpty()) return false;
    return QFile::moveToTrash(path);
}
