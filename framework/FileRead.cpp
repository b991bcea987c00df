/*
 * Opens a path first and checks its kind afterwards on the descriptor, so the check is about the
 * very file that was opened. OpenRegularWith does this, and the other functions build on it: Open
 * sorts its errno into e_Opened, and ReadRegular returns the contents.
 */
#include "framework/FileRead.h"

#include <cerrno>
#include <fcntl.h>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace FileRead {

int OpenRegularWith(const char* path, int flags, mode_t mode)
{
    // Not blocking, and no terminal taken on: the kind is known only once it is open.
    const int fd = ::open(path, flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, mode);
    if (fd < 0) {
        // A socket cannot be opened at all, nor a pipe nobody reads for writing.
        if (errno == ENXIO) errno = EINVAL;
        return -1;
    }
    struct stat held = {};
    int error = ::fstat(fd, &held) != 0 ? errno : 0;
    if (error == 0 && !S_ISREG(held.st_mode)) error = S_ISDIR(held.st_mode) ? EISDIR : EINVAL;
    // Takes O_NONBLOCK off again, which only the open needed, and keeps O_APPEND if the caller
    // asked for it.
    if (error == 0 && ::fcntl(fd, F_SETFL, flags & (O_ACCMODE | O_APPEND)) != 0) error = errno;
    if (error == 0) return fd;
    ::close(fd);
    // Set after the close, which could have changed errno.
    errno = error;
    return -1;
}

int OpenDescriptor(const QByteArray& nativePath, e_Links links)
{
    return OpenRegularWith(nativePath.constData(), O_RDONLY | (links == e_Links::Refused ? O_NOFOLLOW : 0));
}

e_Opened Open(QFile& file, const QByteArray& nativePath, e_Links links)
{
    const int fd = OpenDescriptor(nativePath, links);
    if (fd < 0) {
        switch (errno) {
        case ENOENT:
        case ENOTDIR:
            return e_Opened::Missing;
        case EISDIR:
            return e_Opened::Folder;
        case EINVAL:
            return e_Opened::NotRegular;
        default:
            return e_Opened::Refused;
        }
    }
    // The QFile takes over closing the descriptor only once this succeeds.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return e_Opened::Refused;
    }
    return e_Opened::Opened;
}

bool OpenRegular(QFile& file, const QByteArray& nativePath, e_Links links)
{
    return Open(file, nativePath, links) == e_Opened::Opened;
}

std::optional<QByteArray> ReadRegular(const QString& path)
{
    QFile file;
    if (!OpenRegular(file, QFile::encodeName(path), e_Links::Followed)) return std::nullopt;
    QByteArray bytes = file.readAll();
    // readAll() also returns the bytes read before an error, so only error() shows a partial read.
    // An empty file gives an empty array, not nullopt.
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

} // namespace FileRead
