// The copy that unpacks a virtual volume into a destination folder: the rules
// of CopyVizu (a merge at the top, nested copies as CopyVizu makes them), but
// every item below the destination is made and opened from its held parent
// folder without following links, so a link put in place of a folder while
// the copy runs sends nothing elsewhere.
#include "framework/DirectoryHandle.h"
#include "framework/Exceptions.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_FolderItem_Support.h"
#include "library/files/VizuModule_FolderItem_Zip.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"

#include <cstring>
#include <functional>

using VizuModule_Log::e_Guard;

namespace VizuModule_FolderItem {
namespace {

namespace fs = std::filesystem;
using Kind = DirectoryHandle::Kind;

const QString kCopy = QStringLiteral("VizuModule_FolderItem.CopyVizu");
const QString kExtract = QStringLiteral("VizuModule_FolderItem.ExtractVirtualVolume");

std::function<void()>& StepHook()
{
    static std::function<void()> hook;
    return hook;
}

void Stepped()
{
    if (const auto& hook = StepHook()) hook();
}

QString Shown(const DirectoryHandle& folder, const fs::path& name)
{
    return QString::fromStdString((folder.Path() / name).string());
}

void Warn(const QString& text, const QString& path)
{
    VizuModule_Log::LogWarning(kCopy + QStringLiteral(" : ") + text + path);
}

void Fail(const QString& path, int error)
{
    throw IOException(QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral(": ") + path, error);
}

DirectoryHandle OpenFolder(const DirectoryHandle& parent, const fs::path& name, bool create)
{
    int error = 0;
    std::optional<DirectoryHandle> folder = parent.Folder(name, create, error);
    if (!folder) {
        if (error == ELOOP) {
            VizuModule_Log::LogError(kExtract + QStringLiteral(" : Refusing \"") + Shown(parent, name) +
                                     QStringLiteral("\" since it is a symbolic link."));
        }
        Fail(Shown(parent, name), error);
    }
    return std::move(*folder);
}

bool CopyInto(const FolderItemPtr& origin, const DirectoryHandle& folder, const fs::path& name);

// Every entry of the origin into the folder; all are tried, false when any failed.
bool CopyEntries(const FolderItemPtr& origin, const DirectoryHandle& folder, bool checkValid)
{
    const QString originPath = GetPath(origin);
    bool copied = true;
    for (const FolderItemPtr& entry : origin->Children()) {
        const QString label = checkValid ? GetPath(entry) : originPath + QStringLiteral(" child");
        copied = CheckFolderItem(kCopy, entry, label, e_FolderItem_State::Readable, e_FolderItem_Type::Any) &&
                 CopyInto(entry, folder, entry->Path().filename()) && copied;
    }
    return copied;
}

// A folder onto a folder in a nested copy: it goes inside it, replacing what
// stands there under its name.
bool CopyFolderIntoFolder(const FolderItemPtr& origin, const DirectoryHandle& parent, const fs::path& name)
{
    Warn(QStringLiteral("Copying folder into destination folder since it already exists: "),
         Shown(parent, name));
    const DirectoryHandle folder = OpenFolder(parent, name, false);
    const QString target = Shown(folder, name);
    if (!CheckFolder(kCopy, FolderItem::FromPath(folder.Path() / name), target, e_FolderItem_State::Writable))
        return false;
    if (folder.KindOf(name) != Kind::Missing) {
        Warn(QStringLiteral("Deleting obstructing destination folder: "), target);
        if (folder.Remove(name) != 0 || folder.KindOf(name) != Kind::Missing) {
            Warn(QStringLiteral("Failed to delete obstructing destination folder: "), target);
            return false;
        }
    }
    return CopyInto(origin, folder, name);
}

bool Copy(const FolderItemPtr& origin, const DirectoryHandle& folder, const fs::path& name)
{
    const Kind kind = folder.KindOf(name);
    const bool originIsFolder = origin->IsFolder() && !origin->IsSymbolicLink();
    if (kind == Kind::Link) {
        VizuModule_Log::LogError(kExtract + QStringLiteral(" : Refusing \"") + Shown(folder, name) +
                                 QStringLiteral("\" since it is a symbolic link."));
        return false;
    }
    if (kind == Kind::Folder) {
        if (originIsFolder) return CopyFolderIntoFolder(origin, folder, name);
        return CopyInto(origin, OpenFolder(folder, name, false), origin->Path().filename());
    }
    if (originIsFolder) {
        if (kind != Kind::Missing) {
            Warn(QStringLiteral("Cannot copy folder since file already exists: "), Shown(folder, name));
            return false;
        }
        const DirectoryHandle created = OpenFolder(folder, name, true);
        Stepped();
        return CopyEntries(origin, created, false);
    }
    if (const int error = folder.CopyFileIn(name, origin->Path()); error != 0)
        Fail(Shown(folder, name), error);
    Stepped();
    return true;
}

// One nested copy, as CopyVizu(origin, folder's child, False, True, True).
bool CopyInto(const FolderItemPtr& origin, const DirectoryHandle& folder, const fs::path& name)
{
    return VizuModule_Log::Guard(kCopy, e_Guard::Handler, [&] { return Copy(origin, folder, name); })
        .value_or(false);
}

} // namespace

namespace detail {

bool CopyContentsIntoHeldFolder(const FolderItemPtr& origin, const FolderItemPtr& destination)
{
    const auto copied = VizuModule_Log::Guard(kCopy, e_Guard::Handler, [&] {
        if (!destination->Exists()) CreateAsFolderVizu(destination);
        int error = 0;
        const std::optional<DirectoryHandle> top = DirectoryHandle::Open(destination->Path(), error);
        if (!top) Fail(GetPath(destination), error);
        return CopyEntries(origin, *top, true);
    });
    return copied.value_or(false);
}

} // namespace detail

namespace Testing {

void SetExtractionStep(std::function<void()> step)
{
    StepHook() = std::move(step);
}

} // namespace Testing

} // namespace VizuModule_FolderItem
