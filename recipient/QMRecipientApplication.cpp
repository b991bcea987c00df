/*
 * Looks for an assignment near the program at start-up and turns command files away. The search
 * takes the folders from SearchedFolders, nearest first, and ends at the first hit or at the first
 * folder that fails its check; without a hit it logs an error and shows one dialog. Both overrides
 * run their work through Guarded, so a step cut short by a run-time exception counts as a plain
 * false.
 */
#include "recipient/QMRecipientApplication.h"

#include "app/session/QMLocalAssignment.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "recipient/QMConstUtil_Files.h"

#include <functional>

namespace {

using VizuModule_FolderItem::e_FolderItem_State;

// Runs the step; a run-time exception is logged under the method and answers
// False, the end exception ends the program.
bool Guarded(const QString& method, const std::function<bool()>& step)
{
    // Guard gives back an optional, which is empty when the step did not finish; value_or turns
    // that into false.
    return VizuModule_Log::Guard(method, VizuModule_Log::e_Guard::Handler | VizuModule_Log::e_Guard::AnyError,
                                 step)
        .value_or(false);
}

} // namespace

FolderItemPtr QMRecipientApplication::ProgramFolder()
{
    return VizuModule_FolderItem::g_AppParentFolder;
}

bool QMRecipientApplication::IsSane()
{
    const QString method = QStringLiteral("QMApplication.IsSane");
    return Guarded(method, [&] { return FindLocalAssignment(method); });
}

bool QMRecipientApplication::ExecuteCommand(const FolderItemPtr& item)
{
    const QString method = QStringLiteral("QMApplication.ExecuteCommand");
    Guarded(method, [&] {
        return VizuModule_FolderItem::CheckFile(method, item, QStringLiteral("Command File"),
                                                e_FolderItem_State::Readable);
    });
    // The result of the check is dropped, so a readable file is answered with false just like a
    // missing one.
    return false;
}

// Stops at the top of the volume or at a folder that cannot be read.
bool QMRecipientApplication::FindLocalAssignment(const QString& method)
{
    for (const FolderItemPtr& folder : QMConstUtil_Files::SearchedFolders(ProgramFolder())) {
        // For a program in /a/b/c the order is c, b, a. If b cannot be read, a is not tried and
        // the search ends as not found.
        if (!VizuModule_FolderItem::CheckFolder(method, folder, QStringLiteral("Parent Folder"),
                                                e_FolderItem_State::Readable))
            break;
        VizuModule_Log::LogInfo(method + QStringLiteral(" : Parcelmate -> check for Assignment folder."));
        if (QMLocalAssignment::FindIn(folder)) {
            VizuModule_Log::LogInfo(method + QStringLiteral(" : Found Assignment folder."));
            return true;
        }
    }
    VizuModule_Log::LogError(method + QStringLiteral(" : Could not find Assignment file!"));
    VizuGUIConstUtil_UI::ShowDialog(500, VizuGUIConstUtil_UI::g_Icon_Error,
                                    QStringLiteral("AssignmentFileNotFound"), true, QStringLiteral("OK"),
                                    QString(), QString());
    return false;
}
