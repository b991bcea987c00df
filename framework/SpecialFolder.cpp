/*
 * Maps each standard folder to a path, taken from an environment variable where one applies and
 * otherwise from a default below the home folder or the shared root. The environment is read again
 * on every call, so a changed variable takes effect at once. Most functions only build a path and
 * do not look whether it exists; Temporary is the one that creates a folder and sets its mode.
 */
#include "SpecialFolder.h"

#include "AppBundle.h"

#include <cstdlib>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

namespace SpecialFolder {
namespace {

QString Env(const char* name)
{
    const char* v = std::getenv(name);
    // Unset and empty variables both give an empty text, so callers fall back to the default in
    // either case.
    return v ? QString::fromLocal8Bit(v) : QString();
}

QString Home()
{
    const QString h = Env("HOME");
    return h.isEmpty() ? QDir::homePath() : h;
}

// The fallback is joined straight to the home folder and must begin with a slash: with
// HOME=/home/u and XDG_CONFIG_HOME unset, "/.config" gives /home/u/.config.
FolderItemPtr XdgOr(const char* var, const QString& fallback)
{
    const QString v = Env(var);
    return FolderItem::FromPath(v.isEmpty() ? Home() + fallback : v);
}

QString SharedRoot()
{
    const QString v = Env("QM_SHARED_DIR");
    return v.isEmpty() ? QStringLiteral("/var/lib/quillmate") : v;
}

// A real folder (not a link) owned by the user; such a folder can be made private.
bool IsPrivateFolder(const QString& path)
{
    struct stat st = {};
    // lstat keeps a link from passing as the folder it points to. The mode is left out here
    // because Temporary sets it to 0700 afterwards.
    return ::lstat(path.toLocal8Bit().constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid();
}

} // namespace

FolderItemPtr UserHome()
{
    return FolderItem::FromPath(Home());
}
FolderItemPtr Preferences()
{
    return XdgOr("XDG_CONFIG_HOME", QStringLiteral("/.config"));
}
FolderItemPtr ApplicationSupport()
{
    return XdgOr("XDG_DATA_HOME", QStringLiteral("/.local/share"));
}
FolderItemPtr Logs()
{
    return XdgOr("XDG_STATE_HOME", QStringLiteral("/.local/state"));
}
FolderItemPtr Caches()
{
    return XdgOr("XDG_CACHE_HOME", QStringLiteral("/.cache"));
}
FolderItemPtr Desktop()
{
    return FolderItem::FromPath(Home() + QStringLiteral("/Desktop"));
}
FolderItemPtr Documents()
{
    return FolderItem::FromPath(Home() + QStringLiteral("/Documents"));
}
FolderItemPtr DesktopOrHome()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // A dialog given a folder that is not there starts in the working folder.
    if (!desktop.isEmpty() && QFileInfo(desktop).isDir()) return FolderItem::FromPath(desktop);
    return UserHome();
}

FolderItemPtr Applications()
{
    const QString v = Env("QM_APPLICATIONS_DIR");
    return FolderItem::FromPath(v.isEmpty() ? Home() + QStringLiteral("/Applications") : v);
}

std::vector<FolderItemPtr> ApplicationFolders()
{
    std::vector<FolderItemPtr> folders{Applications()};
    // Applications has already used the variable, so its folder stands alone in the list.
    if (!Env("QM_APPLICATIONS_DIR").isEmpty()) return folders;
    const FolderItemPtr installed = AppBundle::InstalledApplications();
    // Canonical paths keep one folder from being listed twice through a link. A missing folder
    // gives an empty path, so when both are missing they compare equal and the second is left out.
    if (installed && QFileInfo(installed->NativePath()).canonicalFilePath() !=
                         QFileInfo(folders.front()->NativePath()).canonicalFilePath())
        folders.push_back(installed);
    return folders;
}

FolderItemPtr SharedPreferences()
{
    return FolderItem::FromPath(SharedRoot() + QStringLiteral("/preferences"));
}
FolderItemPtr SharedApplicationSupport()
{
    return FolderItem::FromPath(SharedRoot() + QStringLiteral("/data"));
}

FolderItemPtr Temporary()
{
    QString base = Env("XDG_RUNTIME_DIR");
    // A runtime folder that is a link or belongs to another user is passed over like an unset one.
    if (base.isEmpty() || !IsPrivateFolder(base))
        base = QDir::tempPath() + QStringLiteral("/quillmate-") + QString::number(::geteuid());
    if (!IsPrivateFolder(base)) {
        ::mkdir(base.toLocal8Bit().constData(), 0700);
        // Someone else's folder or a link under the shared name: take a fresh one.
        if (!IsPrivateFolder(base)) {
            // mkdtemp replaces the X characters in this array, which therefore has to be writable
            // and holds the real path afterwards. While the shared name stays taken, each call
            // makes another folder.
            QByteArray pattern = (QDir::tempPath() + QStringLiteral("/quillmate-XXXXXX")).toLocal8Bit();
            // The result is null here, so callers have to expect no folder at all.
            if (::mkdtemp(pattern.data()) == nullptr) return {};
            base = QString::fromLocal8Bit(pattern);
        }
    }
    ::chmod(base.toLocal8Bit().constData(), 0700);
    return FolderItem::FromPath(base);
}

} // namespace SpecialFolder
