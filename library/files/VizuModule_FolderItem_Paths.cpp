#include "framework/AppBundle.h"
#include "framework/Exceptions.h"
#include "framework/VirtualVolume.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_Strings.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_FolderItem_Support.h"
#include "library/files/VizuModule_Log.h"

namespace VizuModule_FolderItem {

FolderItemPtr g_AppFile;
FolderItemPtr g_AppParentFolder;
FolderItemPtr g_AppResourcesFolder;
FolderItemPtr g_CrashDetectFile;
FolderItemPtr g_PrefsFolder;
FolderItemPtr g_GlobalPrefsFolder;
FolderItemPtr g_PersistentTempFolder;
FolderItemPtr g_TempFolder;
FolderItemPtr g_LogFolder;

namespace {

using VizuConstUtil_ValidObj::CheckIsValid;

// A part is a name exactly as the file system holds it: blanks at its ends
// belong to it ("Kunde " is not "Kunde"); only empty parts name nothing.
QStringList SplitPath(const QString& path)
{
    return GetProperPath(path).split(GetPathSeparator(), Qt::SkipEmptyParts);
}

// ".." climbs to the parent, but never above the root of a virtual volume.
FolderItemPtr Step(const FolderItemPtr& current, const QString& part, const FolderItemPtr& volumeRoot)
{
    if (part != QLatin1String("..")) return current->Child(part);
    if (volumeRoot && current->Path().lexically_normal() == volumeRoot->Path().lexically_normal()) return {};
    return current->Parent();
}

// Walks the parts below start: every part but the last must be (or become) a
// folder; the last is looked up and returned, whether it exists or not.
FolderItemPtr Walk(const QString& method, FolderItemPtr current, const QStringList& parts, bool createFolders,
                   const FolderItemPtr& volumeRoot)
{
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QString& part = parts[i];
        const FolderItemPtr next = Step(current, part, volumeRoot);
        if (!CheckIsValid(method, next, current->Name() + QStringLiteral(" child: ") + part, true)) return {};
        if (!next->Exists()) {
            if (!CheckFolder(method, next, part, e_FolderItem_State::Writable)) return {};
            if (!createFolders) return {};
            CreateAsFolderVizu(next);
            if (!CheckFolder(method, next, part, e_FolderItem_State::ReadWrite)) return {};
        }
        current = next;
    }
    if (parts.isEmpty()) return current;
    const QString& last = parts.last();
    const FolderItemPtr child = current->Child(last);
    if (!CheckIsValid(method, child, current->Name() + QStringLiteral(" child: ") + last, true)) return {};
    return child;
}

} // namespace

FolderItemPtr NewFolderItemVizu(const QString& path, bool createFolders)
{
    const QString method = QStringLiteral("VizuModule_FolderItem.NewFolderItemVizu");
    try {
        QStringList parts = SplitPath(path);
        if (parts.isEmpty()) {
            VizuModule_Log::LogError(method + QStringLiteral(" : Invalid path"));
            return {};
        }
        const QString firstPath = GetPathSeparator() + parts.takeFirst();
        const FolderItemPtr first = FolderItem::FromPath(firstPath);
        if (!CheckFolder(method, first, firstPath, e_FolderItem_State::Exists)) return {};
        return Walk(method, first, parts, createFolders, nullptr);
    } catch (const RuntimeException& e) {
        VizuModule_Log::Print(e, method);
    }
    return {};
}

FolderItemPtr NewVirtualVolumeFolderItemChildVizu(const FolderItemPtr& root, const QString& path,
                                                  bool createFolders)
{
    const QString method = QStringLiteral("VizuModule_FolderItem.NewVirtualVolumeFolderItemChildVizu");
    try {
        if (!CheckIsValid(method, root, QStringLiteral("FolderItem Root for ") + path, true)) return {};
        const QStringList parts = SplitPath(path);
        if (parts.isEmpty()) {
            VizuModule_Log::LogError(method + QStringLiteral(" : Invalid path"));
            return {};
        }
        return Walk(method, root, parts, createFolders, root);
    } catch (const RuntimeException& e) {
        VizuModule_Log::Print(e, method);
    }
    return {};
}

FolderItemPtr NewFolderItemChildVizu(const QString& path, const FolderItemPtr& parent, bool createFolders)
{
    if (!CheckIsValid(QStringLiteral("VizuModule_FolderItem.NewFolderItemChildVizu"), parent,
                      QStringLiteral("FolderItem Root for ") + path, true))
        return {};
    if (const VirtualVolumePtr volume = VirtualVolume::Of(parent)) {
        const FolderItemPtr root = volume->Root();
        const bool atRoot = root && root->Path().lexically_normal() == parent->Path().lexically_normal();
        const QString relative = atRoot ? path : GetPath(parent) + GetPathSeparator() + path;
        return NewVirtualVolumeFolderItemChildVizu(root, relative, createFolders);
    }
    if (VizuModule_Strings::StartsWith(path, GetPathSeparator()))
        return NewFolderItemVizu(path, createFolders);
    return NewFolderItemVizu(GetPath(parent) + GetPathSeparator() + path, createFolders);
}

void CreateAsFolderVizu(const FolderItemPtr& item)
{
    DebugCheckFolder(QStringLiteral("VizuModule_FolderItem.CreateAsFolderVizu"), item,
                     item ? item->Name() : QString(), e_FolderItem_State::Writable);
    if (!item) throw NilObjectException(QStringLiteral("VizuModule_FolderItem.CreateAsFolderVizu : no item"));
    item->CreateAsFolder();
    VizuConstUtil_System::SleepApp(10);
}

namespace detail {

FolderItemPtr AppFileOf(const FolderItemPtr& executable)
{
    const QString method = QStringLiteral("VizuModule_FolderItem.GetAppFile");
    if (!CheckFile(method, executable, QString(), e_FolderItem_State::Readable)) return executable;
    FolderItemPtr folder = executable;
    for (int level = 0; level < 3; ++level) {
        folder = folder->Parent();
        if (!CheckFolder(method, folder, QString(), e_FolderItem_State::Readable)) return executable;
    }
    if (folder->Extension().toLower() == QLatin1String("app")) return folder;
    // Installed and build trees keep the executable on its own: that is the program.
    const FolderItemPtr macOS = executable->Parent();
    const bool bundleShaped =
        macOS->Name().compare(QLatin1String("MacOS"), Qt::CaseInsensitive) == 0 &&
        macOS->Parent()->Name().compare(QLatin1String("Contents"), Qt::CaseInsensitive) == 0;
    if (bundleShaped)
        VizuModule_Log::LogError(method + QStringLiteral(" : Unexpected application structure."));
    return executable;
}

} // namespace detail

FolderItemPtr GetAppFile()
{
    return detail::AppFileOf(AppBundle::ExecutableFile());
}

QString GetAppPath()
{
    return GetFolderItemPath(GetAppFile());
}

} // namespace VizuModule_FolderItem
