#include "framework/SaveAsDialog.h"

#include <mutex>
#include <QFileDialog>
#include <utility>

namespace {

std::mutex g_ScriptLock;
SaveAsDialog::Script g_Script;

} // namespace

FolderItemPtr SaveAsDialog::ShowModal(const Request& request)
{
    Script script;
    {
        const std::lock_guard lock(g_ScriptLock);
        script = g_Script;
    }
    if (script) return script(request);

    QFileDialog dialog(nullptr, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (request.initialFolder) dialog.setDirectory(request.initialFolder->NativePath());
    if (!request.filter.isEmpty()) dialog.setNameFilter(request.filter);
    if (!request.suggestedName.isEmpty()) dialog.selectFile(request.suggestedName);
    if (!request.actionButton.isEmpty()) dialog.setLabelText(QFileDialog::Accept, request.actionButton);
    if (!request.cancelButton.isEmpty()) dialog.setLabelText(QFileDialog::Reject, request.cancelButton);
    if (!request.prompt.isEmpty()) dialog.setLabelText(QFileDialog::FileName, request.prompt);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return nullptr;
    return FolderItem::FromPath(dialog.selectedFiles().constFirst());
}

void SaveAsDialog::SetTestScript(Script script)
{
    const std::lock_guard lock(g_ScriptLock);
    g_Script = std::move(script);
}
