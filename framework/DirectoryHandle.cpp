/*
 * Lists, fills and empties folders through system calls that resolve a name against an open
 * descriptor, not against a path. Open takes the first descriptor from a path, Folder opens a
 * child through its parent's, and CopyFileIn and Remove act on the entries of the folder held.
 * Failures travel as errno values, returned or put in `error`, with 0 for success. Each handle
 * owns its descriptor, and -1 marks a handle that has none.
 */
#include "DirectoryHandle.h"

#include "framework/FileRead.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <QRandomGenerator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr size_t kChunk = 100000;

// Closes a descriptor when the scope ends.
class Fd
{
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return m_fd; }
    // 0 or errno of the close.
    int Close()
    {
        // The member is emptied first, so the destructor cannot close the same number again, which
        // might by then belong to another file.
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

// 0 when every byte of `in` went to `out`, else errno.
int CopyBytes(int in, int out)
{
    std::vector<char> buffer(kChunk);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        // A write may take less than it was given: of 100000 bytes, a first write of 60000 leaves
        // `done` at 60000 and the next offers the other 40000.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return w < 0 ? errno : EIO;
            done += w;
        }
    }
}

// The names in an open folder, "." and ".." left out.
std::vector<std::string> Names(int folder, int& error)
{
    std::vector<std::string> names;
    // closedir() also closes the descriptor given to fdopendir(), so a duplicate is given and the
    // caller's stays open. The two share one read position, hence the rewind before reading.
    const int copy = ::dup(folder);
    DIR* dir = copy < 0 ? nullptr : ::fdopendir(copy);
    if (!dir) {
        error = errno;
        if (copy >= 0) ::close(copy);
        return names;
    }
    ::rewinddir(dir);
    // readdir() returns null both at the end and on a failure, and only errno tells them apart, so
    // it is cleared before each call.
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
        errno = 0;
    }
    error = errno;
    ::closedir(dir);
    return names;
}

} // namespace

DirectoryHandle::DirectoryHandle(int fd, fs::path path) : m_fd(fd), m_path(std::move(path)) {}

DirectoryHandle::~DirectoryHandle()
{
    if (m_fd >= 0) ::close(m_fd);
}

DirectoryHandle::DirectoryHandle(DirectoryHandle&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path))
{
}

DirectoryHandle& DirectoryHandle::operator=(DirectoryHandle&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

std::optional<DirectoryHandle> DirectoryHandle::Open(const fs::path& path, int& error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return std::nullopt;
    }
    error = 0;
    return DirectoryHandle(fd, path);
}

DirectoryHandle::Kind DirectoryHandle::KindOf(const fs::path& name) const
{
    struct stat st = {};
    if (::fstatat(m_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Kind::Missing;
    if (S_ISLNK(st.st_mode)) return Kind::Link;
    if (S_ISDIR(st.st_mode)) return Kind::Folder;
    if (S_ISREG(st.st_mode)) return Kind::File;
    return Kind::Other;
}

std::optional<DirectoryHandle> DirectoryHandle::Folder(const fs::path& name, bool create, int& error) const
{
    // EEXIST is let through because the open below decides whether what stands there is a real
    // folder.
    if (create && ::mkdirat(m_fd, name.c_str(), 0777) != 0 && errno != EEXIST) {
        error = errno;
        return std::nullopt;
    }
    const int fd = ::openat(m_fd, name.c_str(), kFolderFlags);
    if (fd < 0) {
        // O_NOFOLLOW and O_DIRECTORY together give ENOTDIR for a link on some systems.
        error = KindOf(name) == Kind::Link ? ELOOP : errno;
        return std::nullopt;
    }
    error = 0;
    return DirectoryHandle(fd, m_path / name);
}

int DirectoryHandle::CopyFileIn(const fs::path& name, const fs::path& source) const
{
    Fd in(FileRead::OpenDescriptor(QByteArray::fromStdString(source.string()), FileRead::e_Links::Refused));
    if (in.Get() < 0) return errno;
    struct stat st = {};
    if (::fstat(in.Get(), &st) != 0) return errno;

    // A short name of its own, so even a name at the length limit gets one.
    std::string temp;
    int out = -1;
    for (int attempt = 0; attempt < 100 && out < 0; ++attempt) {
        temp = ".qm-copy-" + std::to_string(QRandomGenerator::global()->generate64());
        // O_EXCL fails with EEXIST on a taken name, and the loop then tries another. Mode 0600
        // keeps the bytes from other users until the source's permission bits are set.
        out = ::openat(m_fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (out < 0 && errno != EEXIST) return errno;
    }
    if (out < 0) return EEXIST;
    Fd copy(out);
    // From here a failure is kept in `error` and skips the later steps instead of returning, so
    // that the temporary file is removed at the end.
    int error = CopyBytes(in.Get(), copy.Get());
    if (error == 0 && ::fchmod(copy.Get(), st.st_mode & 0777) != 0) error = errno;
    // The access time is left as it is. The modification time is set after the last write, which
    // would otherwise move it on.
    const struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
    if (error == 0 && ::futimens(copy.Get(), times) != 0) error = errno;
    // Closing can report a write that failed late, so its result is needed before the rename
    // replaces the old entry.
    if (const int closed = copy.Close(); error == 0) error = closed;
    if (error == 0 && ::renameat(m_fd, temp.c_str(), m_fd, name.c_str()) != 0) error = errno;
    if (error != 0) ::unlinkat(m_fd, temp.c_str(), 0);
    return error;
}

int DirectoryHandle::Remove(const fs::path& name) const
{
    // A missing name goes this way too and comes back as ENOENT.
    if (KindOf(name) != Kind::Folder) return ::unlinkat(m_fd, name.c_str(), 0) == 0 ? 0 : errno;
    int error = 0;
    std::optional<DirectoryHandle> folder = Folder(name, false, error);
    if (!folder) return error;
    // Entries go before their folder, since AT_REMOVEDIR takes only an empty one. The first
    // failure stops the work, and what was already removed stays removed.
    for (const std::string& entry : Names(folder->m_fd, error)) {
        if (const int failed = folder->Remove(entry); failed != 0) return failed;
    }
    if (error != 0) return error;
    folder.reset();
    return ::unlinkat(m_fd, name.c_str(), AT_REMOVEDIR) == 0 ? 0 : errno;
}
