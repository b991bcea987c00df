#pragma once

#include <cstdint>
#include <QString>

// Where the layout hosts' local sockets lie and whether a socket may be
// trusted. The sockets live in a folder private to the user: "layouthost" in
// $XDG_RUNTIME_DIR when that folder is private, else "layouthost-<uid>" in the
// temporary folder. A folder or socket that is a link, belongs to another user
// or is open to other users is refused, by the host before it listens and by
// the runner before it sends anything.
namespace ScriptSocket {

// What a stat tells of one path.
struct Status
{
    bool exists = false;
    bool isLink = false;
    bool isFolder = false;
    bool isSocket = false;
    uint32_t owner = 0;
    uint32_t mode = 0;
};

Status StatusOf(const QString& path);

// Why the path cannot serve as the private socket folder, or as a trusted
// socket, for the user; empty when it can. The texts name the path.
QString FolderProblem(const QString& path, const Status& status, uint32_t user);
QString SocketProblem(const QString& path, const Status& status, uint32_t user);
// The same for the path on disk and the calling user; a socket's folder is
// checked too.
QString FolderProblem(const QString& path);
QString SocketProblem(const QString& path);

// Where the private socket folder lies, whether or not it is there and private.
QString FolderPath();
// The private socket folder, made (mode 0700) when missing. Empty, with the
// reason, when it is not private.
QString Folder(QString* error = nullptr);

// The socket path of a name: a name without "/" lies in Folder(); a path must
// lie in a private folder. Empty, with the reason, otherwise.
QString PathFor(const QString& name, QString* error = nullptr);

// The name that the host installed in an application bundle listens on: made
// from the bundle's path, so each installation has its own.
QString NameForBundle(const QString& bundlePath);
// The name of a host that runs outside a bundle.
QString DefaultName();

// The user the checks stand for (the effective user id).
uint32_t CurrentUser();

} // namespace ScriptSocket
