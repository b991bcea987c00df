/*
 * Finds the folder named Assignment and remembers the last result. Setup installs two callables in
 * QMLocalAssignment: one runs FindAssignmentFolder and stores its result in g_AssignmentFolder,
 * the other returns what is stored. SearchedFolders separately lists a start item and the folders
 * above it, nearest first.
 */
#include "recipient/QMConstUtil_Files.h"

#include "app/session/QMLocalAssignment.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_FolderItem.h"

#include <algorithm>

namespace QMConstUtil_Files {

FolderItemPtr g_AssignmentFolder;

namespace {

using VizuModule_FolderItem::e_FolderItem_State;
using VizuModule_FolderItem::e_FolderItem_Type;

const QString kMethod = QStringLiteral("QMConstUtil_Files.FindAssignmentFolder");

bool IsAssignmentName(const QString& name)
{
    // The whole name must match, in any case: "assignment" and ".ASSIGNMENT" pass, "Assignment 2"
    // does not.
    return name.compare(QStringLiteral("Assignment"), Qt::CaseInsensitive) == 0 ||
           name.compare(QStringLiteral(".Assignment"), Qt::CaseInsensitive) == 0;
}

// A link is not a folder here: following one could open anything.
bool IsRealFolder(const FolderItemPtr& item)
{
    return !item->IsSymbolicLink() && item->IsFolder();
}

} // namespace

FolderItemPtr FindAssignmentFolder(const FolderItemPtr& item)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(kMethod, Variant(item), QStringLiteral("Item"), false))
        return nullptr;
    if (!VizuModule_FolderItem::CheckFolderItem(kMethod, item, QString(), e_FolderItem_State::Readable,
                                                e_FolderItem_Type::Any))
        return nullptr;
    // Either the folder itself or its direct parent may be given; deeper levels are not searched.
    if (IsAssignmentName(item->Name()) && IsRealFolder(item)) return item;
    if (!IsRealFolder(item)) return nullptr;
    // The file system lists in no fixed order; name order makes the choice
    // between two candidates the same on every run.
    std::vector<FolderItemPtr> entries = item->Children();
    // With both present, ".Assignment" is tried before "Assignment", since the full stop sorts
    // before letters.
    std::sort(entries.begin(), entries.end(),
              [](const FolderItemPtr& a, const FolderItemPtr& b) { return a->Name() < b->Name(); });
    const QString label = item->NativePath() + QStringLiteral(" Folderitem");
    for (const FolderItemPtr& entry : entries) {
        if (!entry || !IsAssignmentName(entry->Name()) || !IsRealFolder(entry)) continue;
        // A candidate that fails the check does not end the search; the next one is tried.
        if (!VizuModule_FolderItem::CheckFolderItem(kMethod, entry, label, e_FolderItem_State::Readable,
                                                    e_FolderItem_Type::Any))
            continue;
        return entry;
    }
    return nullptr;
}

std::vector<FolderItemPtr> SearchedFolders(const FolderItemPtr& program)
{
    constexpr std::size_t kLevels = 3;
    std::vector<FolderItemPtr> folders;
    // At most the start, its parent and its grandparent: /a/b/c/d gives /a/b/c/d, /a/b/c and /a/b.
    // A parent with the folder's own path counts as the top, and a nil start gives an empty list.
    for (FolderItemPtr folder = program; folder && folders.size() < kLevels;) {
        folders.push_back(folder);
        const FolderItemPtr parent = folder->Parent();
        folder = parent && parent->Path() != folder->Path() ? parent : nullptr;
    }
    return folders;
}

void Setup()
{
    QMLocalAssignment::Install(
        [](const FolderItemPtr& folder) {
            // A failed search stores nil, so it also drops a folder found earlier.
            g_AssignmentFolder = FindAssignmentFolder(folder);
            return g_AssignmentFolder;
        },
        [] { return g_AssignmentFolder; });
}

} // namespace QMConstUtil_Files
