#include "framework/OpenDialog.h"

#include "framework/FileDialogTexts.h"
#include "framework/NestedLoop.h"

#include <mutex>
#include <QFileDialog>
#include <utility>

namespace {

std::mutex g_ScriptLock;
OpenDialog::Script g_Script;

} // namespace

FolderItemPtr OpenDialog::ShowModal(const Request& request)
{
    Script script;
    {
        const std::lock_guard lock(g_ScriptLock);
        script = g_Script;
    }
    if (script) return script(request);

    QFileDialog dialog(nullptr, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    FileDialogTexts{request.prompt, request.acceptCaption, request.cancelCaption}.ApplyTo(dialog);
    StartDialogIn(dialog, request.initialFolder);
    if (request.pick == e_Pick::Bundle || request.pick == e_Pick::Folder) {
        // A bundle is a folder: the dialog picks folders and shows them all.
        dialog.setFileMode(QFileDialog::Directory);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (!request.filter.isEmpty()) dialog.setNameFilter(request.filter);
    }
    if (NestedLoop::Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return nullptr;
    return FolderItem::FromPath(dialog.selectedFiles().constFirst());
}

void OpenDialog::SetTestScript(Script script)
{
    const std::lock_guard lock(g_ScriptLock);
    g_Script = std::move(script);
}
