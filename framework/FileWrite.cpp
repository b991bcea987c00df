#include "framework/FileWrite.h"

#include <cerrno>
#include <cstring>
#include <QFileDevice>
#include <unistd.h>

namespace FileWrite {

QString Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

int WriteAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += n;
        size -= n;
    }
    return 0;
}

int WriteAll(int fd, const QByteArray& bytes)
{
    return WriteAll(fd, bytes.constData(), bytes.size());
}

QString WriteAll(QIODevice& device, const char* data, qint64 size)
{
    auto* file = qobject_cast<QFileDevice*>(&device);
    if (!file || file->handle() < 0) {
        if (device.write(data, size) == size) return {};
        return device.errorString();
    }
    // Whatever Qt holds in its buffer goes first, in order.
    if (!file->flush()) return file->errorString();
    const int error = WriteAll(file->handle(), data, size);
    return error == 0 ? QString() : Reason(error);
}

QString WriteAll(QIODevice& device, const QByteArray& bytes)
{
    return WriteAll(device, bytes.constData(), bytes.size());
}

} // namespace FileWrite
