/*
 * Builds a file's identity from a single lstat(), so all its values describe the same moment.
 */
#include "framework/FileIdentity.h"

#include <QFile>
#include <sys/stat.h>

namespace {

std::int64_t Nanoseconds(const timespec& time)
{
    // Widened before multiplying; 2 s and 5 ns give 2000000005.
    return std::int64_t{time.tv_sec} * 1000000000 + time.tv_nsec;
}

} // namespace

std::optional<FileIdentity> FileIdentity::Of(const QString& path)
{
    struct stat held = {};
    if (::lstat(QFile::encodeName(path).constData(), &held) != 0 || !S_ISREG(held.st_mode))
        return std::nullopt;
    return FileIdentity{held.st_dev, held.st_ino, held.st_size, Nanoseconds(held.st_mtim),
                        Nanoseconds(held.st_ctim)};
}
