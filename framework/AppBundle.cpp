/*
 * Finds the folders of the program's own installation from the path of the running executable.
 * Resources, Frameworks and PlugIns go through ShareOrSource, which tries the installed share
 * folder, then the build tree, then the source tree where one was compiled in. The edition's
 * program name, in lower case, is part of those paths, so it must match the folder name on disk.
 * No result is cached, so each call looks at the file system again.
 */
#include "AppBundle.h"

#include "Edition.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace AppBundle {
namespace {

QString ExecutablePath()
{
    // The kernel's link names the real file even when the program was started through a symbolic
    // link; without /proc the target is empty and Qt's own answer is used.
    const QString fromLink = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return fromLink.isEmpty() ? QCoreApplication::applicationFilePath() : fromLink;
}

QString InstalledShare()
{
    // <prefix>/bin/<exe> (unpacked: lib/<exe>) -> <prefix>/share/<program>
    const QDir bin = QFileInfo(ExecutablePath()).absoluteDir();
    // The ".." stays in the result, as in /usr/bin/../share/quillmate, so callers clean the path
    // before handing it out.
    return bin.absoluteFilePath(QStringLiteral("../share/") + ProgramName().toLower());
}

QString ShareOrSource(const QString& sub)
{
    const QString installed = InstalledShare() + QLatin1Char('/') + sub;
    if (QFileInfo(installed).isDir()) return QDir::cleanPath(installed);
    // The build tree fills share/<program> beside the executables.
    const QString built = QFileInfo(ExecutablePath()).absolutePath() + QStringLiteral("/share/") +
                          ProgramName().toLower() + QLatin1Char('/') + sub;
    if (QFileInfo(built).isDir()) return QDir::cleanPath(built);
#ifdef QM_SOURCE_DIR
    return QDir::cleanPath(QStringLiteral(QM_SOURCE_DIR) + QStringLiteral("/resources/") + sub);
#else
    // Nothing was found, yet the installed path is still returned, so a caller can receive a
    // folder that does not exist.
    return QDir::cleanPath(installed);
#endif
}

} // namespace

QString ProgramName()
{
    return Edition::IsRecipient() ? QStringLiteral("Parcelmate") : QStringLiteral("Quillmate");
}

QString ProgramOfExecutable(const QString& executable)
{
    // Checked first and with exact case, because the carried program's file name need not resemble
    // the name its user knows.
    if (executable == QLatin1String(QM_CARRIED_PROGRAM)) return QStringLiteral("Parcelmate");
    for (const QString& program : {QStringLiteral("Quillmate"), QStringLiteral("Parcelmate")})
        if (executable.compare(program, Qt::CaseInsensitive) == 0) return program;
    return executable;
}

FolderItemPtr ExecutableFile()
{
    return FolderItem::FromPath(ExecutablePath());
}
QString ProgramFolderOf(const QString& executable)
{
    const QDir folder = QFileInfo(executable).absoluteDir();
    // A folder named lib is not enough: the launcher must lie beside it. With /opt/x/lib/app and a
    // file /opt/x/parcelmate the answer is /opt/x in the recipient edition; without that file it
    // is /opt/x/lib.
    if (folder.dirName() == QLatin1String("lib")) {
        const QString unpacked = QFileInfo(folder.absolutePath()).absolutePath();
        if (QFileInfo(unpacked + QLatin1Char('/') + ProgramName().toLower()).isFile()) return unpacked;
    }
    return folder.absolutePath();
}
FolderItemPtr ExecutableFolder()
{
    return FolderItem::FromPath(ProgramFolderOf(ExecutablePath()));
}
FolderItemPtr Resources()
{
    return FolderItem::FromPath(ShareOrSource(QStringLiteral("Resources")));
}
FolderItemPtr Frameworks()
{
    return FolderItem::FromPath(ShareOrSource(QStringLiteral("Frameworks")));
}
FolderItemPtr PlugIns()
{
    return FolderItem::FromPath(ShareOrSource(QStringLiteral("PlugIns")));
}
FolderItemPtr InstalledApplications()
{
    const QDir bin = QFileInfo(ExecutablePath()).absoluteDir();
    // Both signs of an installed tree are required, a folder named bin and an existing share
    // folder. The Applications folder itself is not checked.
    if (bin.dirName() != QLatin1String("bin") || !QFileInfo(InstalledShare()).isDir()) return nullptr;
    return FolderItem::FromPath(QDir::cleanPath(bin.absoluteFilePath(QStringLiteral("../Applications"))));
}

} // namespace AppBundle
