#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuInterfaces.h"
#include "library/core/VizuModule_Strings.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"

#include <QThread>

namespace VizuModule_FolderItem {
namespace {

bool ContainsAny(const QString& text, const QStringList& parts)
{
    if (parts.isEmpty()) return true;
    for (const QString& part : parts) {
        if (VizuModule_Strings::Contains(text, part)) return true;
    }
    return false;
}

// The name split at its last "."; both sides must hold text.
bool Matches(const QString& name, const QStringList& nameParts, const QStringList& extensionParts)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == name.size() - 1) return false;
    return ContainsAny(name.left(dot), nameParts) && ContainsAny(name.mid(dot + 1), extensionParts);
}

} // namespace

void FindFolderItem(const std::shared_ptr<VizuProgressObj>& progress, std::vector<FolderItemPtr>& results,
                    const QStringList& nameParts, const QStringList& extensionParts,
                    const FolderItemPtr& folder, int32_t maxDepth, int32_t depth)
{
    const QString method = QStringLiteral("VizuModule_FolderItem.FindFolderItem");
    if (!CheckFolder(method, folder, QString(), e_FolderItem_State::Readable)) return;
    const std::vector<FolderItemPtr> items = folder->Children();
    if (items.empty()) return;
    const double rangeEnd = progress ? progress->GetRangeEnd() : 0.0;
    const double share =
        progress ? (rangeEnd - progress->GetValue()) / static_cast<double>(items.size()) : 0.0;
    const QString label = GetPath(folder) + QStringLiteral(" Folderitem");

    for (const FolderItemPtr& item : items) {
        if (!CheckFolderItem(method, item, label, e_FolderItem_State::Readable, e_FolderItem_Type::Any))
            continue;
        // A link is tested by its name but never searched into: it may lead out
        // of the tree or back up into it.
        if (depth < maxDepth && item->IsFolder() && !item->IsSymbolicLink()) {
            if (progress) progress->SetRangeEnd(progress->GetValue() + share);
            FindFolderItem(progress, results, nameParts, extensionParts, item, maxDepth, depth + 1);
            if (progress) progress->SetRangeEnd(rangeEnd);
        } else if (progress) {
            progress->IncrementValue(share);
        }
        if (Matches(item->Name(), nameParts, extensionParts)) {
            VizuModule_Log::LogInfo(method + QStringLiteral(" : Found: ") + GetPath(item));
            if (progress)
                progress->SetMessage(
                    VizuConstUtil_Language::GetTextMessage(QStringLiteral("ScanningExec"), false) +
                    item->Name());
            results.push_back(item);
        }
        QThread::yieldCurrentThread();
    }
}

} // namespace VizuModule_FolderItem
