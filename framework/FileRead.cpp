#include "framework/FileRead.h"

#include <fcntl.h>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace FileRead {

bool OpenRegular(QFile& file, const QByteArray& nativePath, e_Links links)
{
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (links == e_Links::Refused ? O_NOFOLLOW : 0);
    const int fd = ::open(nativePath.constData(), flags);
    if (fd < 0) return false;
    struct stat held = {};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || ::fcntl(fd, F_SETFL, O_RDONLY) != 0 ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

} // namespace FileRead
