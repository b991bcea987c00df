#include "framework/FileWrite.h"

#include "framework/FileRead.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <QFileDevice>
#include <unistd.h>

namespace FileWrite {

namespace {

std::mutex g_HookMutex;
std::function<int(const char*)> g_StepHook;
std::atomic<bool> g_Hooked{false};

// The most one write call is given.
constexpr qint64 kPiece = qint64{256} * 1024;

} // namespace

int Step(const char* what)
{
    if (!g_Hooked) return 0;
    std::function<int(const char*)> hook;
    {
        const std::lock_guard lock(g_HookMutex);
        hook = g_StepHook;
    }
    return hook ? hook(what) : 0;
}

int SyncFolder(const std::string& folder)
{
    if (const int failure = Step("sync"); failure != 0) return failure;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int failure = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return failure;
}

void Testing::SetStepHook(std::function<int(const char* what)> hook)
{
    const std::lock_guard lock(g_HookMutex);
    g_Hooked = static_cast<bool>(hook);
    g_StepHook = std::move(hook);
}

int OpenToAppend(const std::string& path)
{
    return FileRead::OpenRegularWith(path.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0666);
}

QString Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

int WriteAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        if (const int failure = Step("write"); failure != 0) return failure;
        // In pieces, so that a write cut short can stop half way through a file.
        const ssize_t n = ::write(fd, data, static_cast<size_t>(std::min<qint64>(size, kPiece)));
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
