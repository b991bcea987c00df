#include "framework/SaveDialog.h"

#include "framework/FileDialogTexts.h"
#include "framework/NestedLoop.h"

#include <mutex>
#include <QDir>
#include <QFileDialog>
#include <utility>

namespace {

std::mutex g_ScriptLock;
SaveDialog::Script g_Script;

} // namespace

FolderItemPtr SaveDialog::ShowModal(const Request& request)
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
    FileDialogTexts{request.prompt, request.saveCaption, request.cancelCaption}.ApplyTo(dialog);
    StartDialogIn(dialog, request.initialFolder);
    if (!request.filter.isEmpty()) dialog.setNameFilter(request.filter);
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    if (NestedLoop::Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return nullptr;
    return FolderItem::FromPath(QDir::cleanPath(dialog.selectedFiles().constFirst()));
}

void SaveDialog::SetTestScript(Script script)
{
    const std::lock_guard lock(g_ScriptLock);
    g_Script = std::move(script);
}
