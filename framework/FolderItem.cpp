#include "FolderItem.h"

#include "Exceptions.h"
#include "framework/FileWrite.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utime.h>

namespace fs = std::filesystem;

FolderItem::FolderItem(fs::path path) : m_path(std::move(path)) {}

FolderItemPtr FolderItem::FromPath(const QString& nativePath)
{
    if (nativePath.isEmpty()) return {};
    return std::make_shared<FolderItem>(fs::path(nativePath.toStdString()));
}

FolderItemPtr FolderItem::FromPath(const fs::path& path)
{
    if (path.empty()) return {};
    return std::make_shared<FolderItem>(path);
}

QString FolderItem::NativePath() const
{
    return QString::fromStdString(m_path.string());
}

QString FolderItem::Name() const
{
    fs::path p = m_path;
    if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
    return QString::fromStdString(p.filename().string());
}

QString FolderItem::BaseName() const
{
    const QString name = Name();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

QString FolderItem::Extension() const
{
    const QString name = Name();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.mid(dot + 1) : QString();
}

bool FolderItem::Exists() const
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(m_path, ec)) && !ec;
}

bool FolderItem::IsFolder() const
{
    std::error_code ec;
    return fs::is_directory(m_path, ec);
}

bool FolderItem::IsRegularFile() const
{
    std::error_code ec;
    return fs::is_regular_file(m_path, ec);
}

bool FolderItem::IsSymbolicLink() const
{
    std::error_code ec;
    return fs::is_symlink(m_path, ec);
}

bool FolderItem::IsReadable() const
{
    return ::access(m_path.c_str(), R_OK) == 0;
}

bool FolderItem::IsWriteable() const
{
    if (Exists()) return ::access(m_path.c_str(), W_OK) == 0;
    const fs::path parent = m_path.parent_path();
    return !parent.empty() && ::access(parent.c_str(), W_OK | X_OK) == 0;
}

bool FolderItem::IsVisible() const
{
    return !Name().startsWith(QLatin1Char('.'));
}

int64_t FolderItem::Length() const
{
    std::error_code ec;
    if (IsFolder()) return 0;
    const auto size = fs::file_size(m_path, ec);
    return ec ? 0 : static_cast<int64_t>(size);
}

QDateTime FolderItem::CreationDate() const
{
    const QFileInfo info(NativePath());
    QDateTime birth = info.birthTime();
    return birth.isValid() ? birth : info.metadataChangeTime();
}

QDateTime FolderItem::ModificationDate() const
{
    return QFileInfo(NativePath()).lastModified();
}

bool FolderItem::SetModificationDate(const QDateTime& when) const
{
    std::error_code ec;
    const auto secs = std::chrono::seconds(when.toSecsSinceEpoch());
    const auto ft = fs::file_time_type::clock::from_sys(std::chrono::sys_seconds(secs));
    fs::last_write_time(m_path, ft, ec);
    return !ec;
}

int FolderItem::Permissions() const
{
    struct stat st = {};
    if (::stat(m_path.c_str(), &st) != 0) return -1;
    return static_cast<int>(st.st_mode & 07777);
}

bool FolderItem::SetPermissions(int mode) const
{
    if (IsSymbolicLink()) return false;
    return ::chmod(m_path.c_str(), static_cast<mode_t>(mode & 07777)) == 0;
}

namespace {

// The path without a trailing separator, so that "a/b/" and "a/b" compare equal.
fs::path Trimmed(const fs::path& p)
{
    fs::path t = p.lexically_normal();
    if (!t.has_filename() && t.has_parent_path() && t != t.root_path()) t = t.parent_path();
    return t;
}

} // namespace

FolderItemPtr FolderItem::Parent() const
{
    fs::path p = m_path;
    if (!p.has_filename() && p.has_parent_path()) p = p.parent_path();
    if (!p.has_parent_path() || p.parent_path() == p) return {};
    return std::make_shared<FolderItem>(p.parent_path());
}

FolderItemPtr FolderItem::Child(const QString& name) const
{
    return std::make_shared<FolderItem>(m_path / name.toStdString());
}

FolderItemPtr FolderItem::ChildNamedAs(const FolderItem& other) const
{
    return std::make_shared<FolderItem>(m_path / Trimmed(other.m_path).filename());
}

std::vector<FolderItemPtr> FolderItem::Children() const
{
    std::vector<FolderItemPtr> items;
    std::error_code ec;
    if (!IsFolder()) return items;
    for (fs::directory_iterator it(m_path, ec), end; !ec && it != end; it.increment(ec))
        items.push_back(std::make_shared<FolderItem>(it->path()));
    std::sort(items.begin(), items.end(),
              [](const FolderItemPtr& a, const FolderItemPtr& b) { return a->Name() < b->Name(); });
    return items;
}

int FolderItem::Count() const
{
    return static_cast<int>(Children().size());
}

FolderItemPtr FolderItem::Item(int oneBasedIndex) const
{
    const auto items = Children();
    if (oneBasedIndex < 1 || oneBasedIndex > static_cast<int>(items.size())) return {};
    return items[static_cast<size_t>(oneBasedIndex - 1)];
}

bool FolderItem::CreateAsFolder() const
{
    std::error_code ec;
    if (IsFolder()) return true;
    return fs::create_directory(m_path, ec) && !ec;
}

bool FolderItem::CreateAsPrivateFolder() const
{
    return ::mkdir(m_path.c_str(), 0700) == 0;
}

bool FolderItem::Delete() const
{
    std::error_code ec;
    return fs::remove(m_path, ec) && !ec;
}

// Another process's lock on the file, asked of the file itself: a record lock
// that would keep us from writing, or a whole-file lock (flock) that keeps us
// from taking one. Listing /proc/locks instead stalls every lock operation of
// the system while the kernel lists them, for tens of milliseconds.
bool FolderItem::IsOpenInOtherProcess() const
{
    struct stat st = {};
    if (::stat(m_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // Without blocking: a file another process holds a lease on is busy.
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errno == EWOULDBLOCK;
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    bool held = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK && probe.l_pid != ::getpid();
    if (!held) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::flock(fd, LOCK_UN);
        else
            held = errno == EWOULDBLOCK;
    }
    ::close(fd);
    return held;
}

bool FolderItem::IsOwnedByUser() const
{
    struct stat st = {};
    return ::lstat(m_path.c_str(), &st) == 0 && st.st_uid == ::geteuid();
}

QString FolderItem::OwnerAndModeText() const
{
    struct stat st = {};
    if (::lstat(m_path.c_str(), &st) != 0) return {};
    QString mode(10, QLatin1Char('-'));
    if (S_ISDIR(st.st_mode))
        mode[0] = QLatin1Char('d');
    else if (S_ISLNK(st.st_mode))
        mode[0] = QLatin1Char('l');
    else if (S_ISCHR(st.st_mode))
        mode[0] = QLatin1Char('c');
    else if (S_ISBLK(st.st_mode))
        mode[0] = QLatin1Char('b');
    else if (S_ISFIFO(st.st_mode))
        mode[0] = QLatin1Char('p');
    else if (S_ISSOCK(st.st_mode))
        mode[0] = QLatin1Char('s');
    const char* letters = "rwxrwxrwx";
    for (int i = 0; i < 9; ++i) {
        if (st.st_mode & (0400 >> i)) mode[i + 1] = QLatin1Char(letters[i]);
    }
    const auto special = [&mode](int pos, bool set, char withExec, char without) {
        if (set) mode[pos] = QLatin1Char(mode[pos] == QLatin1Char('x') ? withExec : without);
    };
    special(3, st.st_mode & S_ISUID, 's', 'S');
    special(6, st.st_mode & S_ISGID, 's', 'S');
    special(9, st.st_mode & S_ISVTX, 't', 'T');

    char buffer[4096];
    QString ownerName = QString::number(st.st_uid);
    struct passwd pw = {};
    struct passwd* pwResult = nullptr;
    if (::getpwuid_r(st.st_uid, &pw, buffer, sizeof buffer, &pwResult) == 0 && pwResult)
        ownerName = QString::fromLocal8Bit(pw.pw_name);
    QString groupName = QString::number(st.st_gid);
    struct group gr = {};
    struct group* grResult = nullptr;
    if (::getgrgid_r(st.st_gid, &gr, buffer, sizeof buffer, &grResult) == 0 && grResult)
        groupName = QString::fromLocal8Bit(gr.gr_name);
    return mode + QLatin1Char(' ') + ownerName + QLatin1Char(' ') + groupName;
}

void FolderItem::Rename(const QString& newName)
{
    RenameTo(fs::path(newName.toStdString()));
}

void FolderItem::RenameAs(const FolderItem& other)
{
    RenameTo(Trimmed(other.m_path).filename());
}

void FolderItem::RenameTo(const fs::path& newName)
{
    const fs::path target = Trimmed(m_path).parent_path() / newName;
    if (target == Trimmed(m_path)) return;
    std::error_code ec;
    // rename() would silently replace an existing item of the new name.
    if (fs::exists(fs::symlink_status(target, ec)))
        throw IOException(QStringLiteral("Cannot rename, the name is taken: ") +
                              QString::fromStdString(target.string()),
                          EEXIST);
    fs::rename(m_path, target, ec);
    if (ec)
        throw IOException(QString::fromStdString(ec.message()) + QStringLiteral(": ") + NativePath(),
                          ec.value());
    m_path = target;
}

int FolderItem::ExchangeWith(const FolderItem& other) const
{
    if (const int failure = FileWrite::Step("rename"); failure != 0) return failure;
    if (::renameat2(AT_FDCWD, m_path.c_str(), AT_FDCWD, other.m_path.c_str(), RENAME_EXCHANGE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    const fs::path aside =
        Trimmed(m_path).parent_path() / ("." + Trimmed(m_path).filename().string() + ".swap");
    std::error_code ec;
    if (fs::exists(fs::symlink_status(aside, ec))) return EEXIST;
    if (::rename(m_path.c_str(), aside.c_str()) != 0) return errno;
    if (::rename(other.m_path.c_str(), m_path.c_str()) != 0) {
        const int error = errno;
        ::rename(aside.c_str(), m_path.c_str());
        return error;
    }
    if (::rename(aside.c_str(), other.m_path.c_str()) != 0) {
        const int error = errno;
        ::rename(m_path.c_str(), other.m_path.c_str());
        ::rename(aside.c_str(), m_path.c_str());
        return error;
    }
    return 0;
}

void FolderItem::CopyFileTo(const FolderItemPtr& destination) const
{
    if (!destination) throw NilObjectException(QStringLiteral("No destination to copy to"));
    const fs::path& to = destination->Path();
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec)))
        throw IOException(QStringLiteral("Destination exists: ") + destination->NativePath(), EEXIST);
    fs::copy_file(m_path, to, fs::copy_options::none, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(to, ignored);
        throw IOException(QString::fromStdString(ec.message()) + QStringLiteral(": ") + NativePath(),
                          ec.value());
    }
    const auto when = fs::last_write_time(m_path, ec);
    if (!ec) fs::last_write_time(to, when, ec);
}

void FolderItem::CopyLinkTo(const FolderItemPtr& destination) const
{
    if (!destination) throw NilObjectException(QStringLiteral("No destination to copy to"));
    std::error_code ec;
    fs::copy_symlink(m_path, destination->Path(), ec);
    if (ec)
        throw IOException(QString::fromStdString(ec.message()) + QStringLiteral(": ") + NativePath(),
                          ec.value());
}

bool FolderItem::IsSameOrInside(const FolderItem& other) const
{
    std::error_code ec;
    const fs::path self = Trimmed(fs::weakly_canonical(fs::absolute(m_path, ec), ec));
    const fs::path outer = Trimmed(fs::weakly_canonical(fs::absolute(other.m_path, ec), ec));
    auto a = self.begin();
    for (auto b = outer.begin(); b != outer.end(); ++b, ++a) {
        if (a == self.end() || *a != *b) return false;
    }
    return true;
}

FolderItem::WriteResult FolderItem::ReplaceContents(const QByteArray& bytes, e_Over over) const
{
    WriteResult result;
    std::error_code ec;
    fs::path target = m_path;
    struct stat old = {};
    bool existed = false;
    if (over == e_Over::RegularFileOnly) {
        existed = ::lstat(m_path.c_str(), &old) == 0;
        if (existed && !S_ISREG(old.st_mode)) {
            result.notRegular = true;
            return result;
        }
    } else {
        if (fs::is_symlink(fs::symlink_status(m_path, ec))) {
            target = fs::weakly_canonical(m_path, ec);
            if (ec) {
                result.error = ec.value();
                return result;
            }
        }
        if (fs::is_directory(target, ec)) {
            result.error = EISDIR;
            return result;
        }
        existed = ::stat(target.c_str(), &old) == 0;
    }

    // Created with O_EXCL under a fresh name; 0666 lets the umask decide the
    // mode of a new file, an existing file's own mode is put back below.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = (target.parent_path() /
                ("." + target.filename().string() + "." +
                 QString::number(QRandomGenerator::global()->generate(), 36).toStdString()))
                   .string();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        result.error = errno;
        return result;
    }
    result.opened = true;
    if (existed) ::fchmod(fd, old.st_mode & 07777);
    int error = FileWrite::WriteAll(fd, bytes);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(temp.c_str());
    result.error = error;
    return result;
}

FolderItem::WriteResult FolderItem::AppendContents(const QByteArray& bytes) const
{
    WriteResult result;
    const int fd = FileWrite::OpenToAppend(m_path.string());
    if (fd < 0) {
        result.error = errno;
        result.notRegular = errno == EINVAL;
        return result;
    }
    result.opened = true;
    int error = FileWrite::WriteAll(fd, bytes);
    if (::close(fd) != 0 && error == 0) error = errno;
    result.error = error;
    return result;
}
