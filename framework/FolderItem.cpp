#include "FolderItem.h"

#include <QFileInfo>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace fs = std::filesystem;

FolderItem::FolderItem(fs::path path) : m_path(std::move(path)) {}

FolderItemPtr FolderItem::FromPath(const QString& nativePath)
{
    if (nativePath.isEmpty())
        return {};
    return std::make_shared<FolderItem>(fs::path(nativePath.toStdString()));
}

FolderItemPtr FolderItem::FromPath(const fs::path& path)
{
    if (path.empty())
        return {};
    return std::make_shared<FolderItem>(path);
}

QString FolderItem::NativePath() const
{
    return QString::fromStdString(m_path.string());
}

QString FolderItem::Name() const
{
    fs::path p = m_path;
    if (!p.has_filename() && p.has_parent_path() && p != p.root_path())
        p = p.parent_path();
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
    if (Exists())
        return ::access(m_path.c_str(), W_OK) == 0;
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
    if (IsFolder())
        return 0;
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
    struct stat st {};
    if (::stat(m_path.c_str(), &st) != 0)
        return -1;
    return static_cast<int>(st.st_mode & 07777);
}

bool FolderItem::SetPermissions(int mode) const
{
    if (IsSymbolicLink())
        return false;
    return ::chmod(m_path.c_str(), static_cast<mode_t>(mode & 07777)) == 0;
}

FolderItemPtr FolderItem::Parent() const
{
    fs::path p = m_path;
    if (!p.has_filename() && p.has_parent_path())
        p = p.parent_path();
    if (!p.has_parent_path() || p.parent_path() == p)
        return {};
    return std::make_shared<FolderItem>(p.parent_path());
}

FolderItemPtr FolderItem::Child(const QString& name) const
{
    return std::make_shared<FolderItem>(m_path / name.toStdString());
}

std::vector<FolderItemPtr> FolderItem::Children() const
{
    std::vector<FolderItemPtr> items;
    std::error_code ec;
    if (!IsFolder())
        return items;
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
    if (oneBasedIndex < 1 || oneBasedIndex > static_cast<int>(items.size()))
        return {};
    return items[static_cast<size_t>(oneBasedIndex - 1)];
}

bool FolderItem::CreateAsFolder() const
{
    std::error_code ec;
    if (IsFolder())
        return true;
    return fs::create_directory(m_path, ec) && !ec;
}

bool FolderItem::Delete() const
{
    std::error_code ec;
    return fs::remove(m_path, ec) && !ec;
}
