#include "StagedFile.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <QRandomGenerator>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// 0 or errno; retries after interruptions and short writes.
int WriteAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += n;
        left -= n;
    }
    return 0;
}

// The same folder however it is spelt: a rename between them stays in one file system.
bool SameFolder(const std::string& one, const fs::path& other)
{
    struct stat a = {};
    struct stat b = {};
    return !other.empty() && ::stat(one.c_str(), &a) == 0 && ::stat(other.c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

std::unique_ptr<StagedFile> StagedFile::Write(const QString& folder, const QByteArray& bytes)
{
    const std::string dir = folder.toStdString();
    if (dir.empty()) return nullptr;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = (fs::path(dir) /
                (".staged." + QString::number(QRandomGenerator::global()->generate(), 36).toStdString()))
                   .string();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return nullptr;
    bool written = WriteAll(fd, bytes) == 0 && ::fsync(fd) == 0;
    if (::close(fd) != 0) written = false;
    if (!written) {
        ::unlink(temp.c_str());
        return nullptr;
    }
    return std::unique_ptr<StagedFile>(new StagedFile(dir, temp));
}

StagedFile::~StagedFile()
{
    if (!m_temp.empty()) ::unlink(m_temp.c_str());
}

bool StagedFile::PlaceAt(const QString& path)
{
    if (m_temp.empty() || path.isEmpty()) return false;
    std::error_code ec;
    fs::path target(path.toStdString());
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        target = fs::weakly_canonical(target, ec);
        if (ec) return false;
    }
    if (fs::is_directory(target, ec) || !SameFolder(m_folder, target.parent_path())) return false;
    struct stat old = {};
    if (::stat(target.c_str(), &old) == 0 && ::chmod(m_temp.c_str(), old.st_mode & 07777) != 0) return false;
    if (::rename(m_temp.c_str(), target.c_str()) != 0) return false;
    m_temp.clear();
    return true;
}
