/*
 * Works out where a local socket lies and says why a folder or socket is refused. StatusOf takes
 * one snapshot of a path; the FolderProblem and SocketProblem overloads with three arguments judge
 * such a snapshot without touching the disk, and the short ones take it themselves for the
 * effective user. PathFor ties this together: it settles the folder, checks it and then checks the
 * length. Problems travel as text, and an empty text means none was found. Nothing is remembered
 * between calls.
 */
#include "ScriptSocket.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace ScriptSocket {

namespace {

// Octal with a leading zero, so mode 0750 reads "0750" in the message.
QString Mode(uint32_t mode)
{
    return QStringLiteral("0") + QString::number(mode & 07777, 8);
}

// The checks that a folder and a socket share: ownership and access.
QString AccessProblem(const QString& what, const Status& status, uint32_t user)
{
    if (status.owner != user)
        return QStringLiteral("%1 belongs to user %2, not to this user (%3).")
            .arg(what)
            .arg(status.owner)
            .arg(user);
    // The mask covers every group and other bit: 0700 & 077 is 0 and passes, while 0750 & 077 is
    // 050 and is refused.
    if ((status.mode & 077) != 0)
        return QStringLiteral("%1 is open to other users (mode %2).").arg(what, Mode(status.mode));
    return {};
}

QString FolderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

bool FitsSocketAddress(const QString& path)
{
    // Counts encoded bytes, not characters, and stays strictly below the array size so that the
    // terminating zero fits.
    return static_cast<size_t>(QFile::encodeName(path).size()) < sizeof(sockaddr_un::sun_path);
}

// The base of the socket folder and the folder's own name in it.
std::pair<QString, QString> Location()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && FolderProblem(runtime).isEmpty())
        return {runtime, QStringLiteral("layouthost")};
    // Users share the temporary folder, so the user id in the name keeps their folders apart.
    return {QDir::tempPath(), QStringLiteral("layouthost-%1").arg(CurrentUser())};
}

} // namespace

Status StatusOf(const QString& path)
{
    Status status;
    struct stat info = {};
    // lstat reports a link itself rather than its target, without which isLink could never be set.
    // Any failure, not only a missing path, leaves exists false.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return status;
    status.exists = true;
    status.isLink = S_ISLNK(info.st_mode);
    status.isFolder = S_ISDIR(info.st_mode);
    status.isSocket = S_ISSOCK(info.st_mode);
    status.owner = info.st_uid;
    status.mode = info.st_mode & 07777;
    return status;
}

QString FolderProblem(const QString& path, const Status& status, uint32_t user)
{
    const QString what = QStringLiteral("The socket folder ") + path;
    if (!status.exists) return what + QStringLiteral(" does not exist.");
    // Must come before the folder test: a link to a folder is no folder to lstat and would get the
    // less exact message.
    if (status.isLink) return what + QStringLiteral(" is a symbolic link.");
    if (!status.isFolder) return what + QStringLiteral(" is not a folder.");
    return AccessProblem(what, status, user);
}

QString SocketProblem(const QString& path, const Status& status, uint32_t user)
{
    const QString what = QStringLiteral("The socket ") + path;
    if (!status.exists) return what + QStringLiteral(" does not exist.");
    if (status.isLink) return what + QStringLiteral(" is a symbolic link.");
    if (!status.isSocket) return what + QStringLiteral(" is not a socket.");
    return AccessProblem(what, status, user);
}

QString FolderProblem(const QString& path)
{
    return FolderProblem(path, StatusOf(path), CurrentUser());
}

QString SocketProblem(const QString& path)
{
    const QString folder = FolderOf(path);
    // The folder comes first, since whoever can write to it could replace the socket whatever the
    // socket's own mode is.
    const QString problem = FolderProblem(folder);
    if (!problem.isEmpty()) return problem;
    return SocketProblem(path, StatusOf(path), CurrentUser());
}

QString FolderPath()
{
    const auto [base, name] = Location();
    return QDir(base).absoluteFilePath(name);
}

QString Folder(QString* error)
{
    const QString folder = FolderPath();
    // mkdir never follows a link or widens the mode; what is there already is checked.
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    // mkdir's result is not needed: it fails normally when the folder is there, and after any
    // other failure this check reports the folder as missing.
    const QString problem = FolderProblem(folder);
    if (!problem.isEmpty()) {
        if (error) *error = problem;
        return {};
    }
    return folder;
}

QString PathFor(const QString& name, QString* error)
{
    QString path;
    if (!name.contains(QLatin1Char('/'))) {
        // These hold no slash, yet would name the folder itself or its parent.
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
            if (error) *error = QStringLiteral("The socket name \"%1\" is not usable.").arg(name);
            return {};
        }
        const QString folder = Folder(error);
        if (folder.isEmpty()) return {};
        path = folder + QLatin1Char('/') + name;
    } else {
        // A relative path counts from the working folder. Unlike the folder for a bare name, this
        // one is not created.
        path = QDir::cleanPath(QFileInfo(name).absoluteFilePath());
        const QString problem = FolderProblem(FolderOf(path));
        if (!problem.isEmpty()) {
            if (error) *error = problem;
            return {};
        }
    }
    if (!FitsSocketAddress(path)) {
        if (error) *error = QStringLiteral("The socket path %1 is too long for a local socket.").arg(path);
        return {};
    }
    return path;
}

QString NameForBundle(const QString& bundlePath)
{
    const QFileInfo info(bundlePath);
    QString path = info.canonicalFilePath();
    // canonicalFilePath resolves links, so a bundle reached through a link keeps its name; it is
    // empty for a path that does not exist.
    if (path.isEmpty()) path = QDir::cleanPath(info.absoluteFilePath());
    const QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex();
    // 24 hex digits carry 96 bits of the digest and keep the name at 29 characters, which spares
    // room in the socket address.
    return QStringLiteral("host-") + QString::fromLatin1(digest.left(24));
}

QString DefaultName()
{
    return QStringLiteral("layouthost");
}

uint32_t CurrentUser()
{
    return static_cast<uint32_t>(::geteuid());
}

} // namespace ScriptSocket
