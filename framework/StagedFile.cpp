/*
 * Writes bytes to a new temporary file, syncs it and returns an owner that can later rename it
 * over a target. The owner remembers the folder by device and inode, and placing compares these
 * with the target's parent. The temporary path is also the state: while it is set the destructor
 * unlinks the file, and a successful rename clears it.
 */
#include "StagedFile.h"

#include "framework/FileWrite.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <QRandomGenerator>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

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
        // O_EXCL makes a name already taken fail with EEXIST, which draws another random name; any
        // other error ends the loop.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return nullptr;
    bool written = FileWrite::WriteAll(fd, bytes) == 0 && ::fsync(fd) == 0;
    if (::close(fd) != 0) written = false;
    // The folder however it is spelt later: a rename within it stays in one file system.
    struct stat held = {};
    if (!written || ::stat(dir.c_str(), &held) != 0) {
        ::unlink(temp.c_str());
        return nullptr;
    }
    return std::unique_ptr<StagedFile>(new StagedFile({held.st_dev, held.st_ino}, temp));
}

StagedFile::~StagedFile()
{
    if (!m_temp.empty()) ::unlink(m_temp.c_str());
}

bool StagedFile::PlaceAt(const QString& path)
{
    if (m_temp.empty() || path.isEmpty()) return false;
    const fs::path target(path.toStdString());
    struct stat old = {};
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    // A rename never writes through what it replaces: only a regular file is.
    if (exists && !S_ISREG(old.st_mode)) return false;
    struct stat folder = {};
    if (target.parent_path().empty() || ::stat(target.parent_path().c_str(), &folder) != 0 ||
        Folder{folder.st_dev, folder.st_ino} != m_folder)
        return false;
    // Done before the rename, so the target never appears with another mode; 07777 drops the file
    // type bits.
    if (exists && ::chmod(m_temp.c_str(), old.st_mode & 07777) != 0) return false;
    if (::rename(m_temp.c_str(), target.c_str()) != 0) return false;
    m_temp.clear();
    return true;
}
