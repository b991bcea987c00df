#pragma once

#include <optional>
#include <QByteArray>
#include <QString>
#include <sys/types.h>

class QFile;

namespace FileRead {

// Whether a symbolic link at the path is read through.
enum class e_Links { Followed, Refused };

// What stood at the path when it was opened for reading.
enum class e_Opened {
    Opened,     // a regular file, open now
    Missing,    // nothing
    Folder,     // a folder
    NotRegular, // a pipe, a device or a socket: never read
    Refused,    // a regular file (or a link) that could not be opened
};

// Opens the path with the flags (O_RDONLY, or a mode that writes, O_CREAT
// among them) only where a regular file stands or is made, never waiting on
// what stands there and taking on no terminal; -1 with errno set otherwise:
// EISDIR for a folder, EINVAL for a pipe, a device or a socket.
int OpenRegularWith(const char* path, int flags, mode_t mode = 0);

// The descriptor of the regular file at the path (in the file system's own
// bytes), open for reading; -1 with errno set otherwise: EISDIR for a folder,
// EINVAL for a pipe, a device or a socket, which are never waited on.
int OpenDescriptor(const QByteArray& nativePath, e_Links links);

// Opens the regular file at the path (in the file system's own bytes) for
// reading. Anything else that stands there is refused without waiting: a
// pipe nobody writes would hold the caller, a device may never end. The
// file is left closed unless it was opened.
e_Opened Open(QFile& file, const QByteArray& nativePath, e_Links links);

// Open() gave Opened.
bool OpenRegular(QFile& file, const QByteArray& nativePath, e_Links links);

// The whole regular file at the path, links followed; nothing for anything
// else or a read that failed. For the small files of the system and of the
// program's own installation.
std::optional<QByteArray> ReadRegular(const QString& path);

} // namespace FileRead
