#include "app/session/QMSessionIPC.h"

#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"

namespace {

FolderItemPtr p_IPCFolder;

} // namespace

bool QMSessionIPC::CancelClose(bool)
{
    return false;
}

void QMSessionIPC::Destructor() {}

bool QMSessionIPC::OpenFolderItem(const FolderItemPtr&)
{
    return false;
}

void QMSessionIPC::Quit() {}

void QMSessionIPC::Start() {}

bool QMSessionIPC::Started()
{
    return true;
}

bool QMSessionIPC::HasIPCFiles()
{
    return false;
}

void QMSessionIPC::OpenIPCFiles(QMSession*) {}

void QMSessionIPC::Setup()
{
    SetupIPCFolder();
}

void QMSessionIPC::Takedown()
{
    p_IPCFolder.reset();
}

FolderItemPtr QMSessionIPC::IPCFolder()
{
    return p_IPCFolder;
}

bool QMSessionIPC::SetupIPCFolder()
{
    namespace FI = VizuModule_FolderItem;
    const QString method = QStringLiteral("QMSessionIPC.SetupIPCFolder");
    const FolderItemPtr temp = FI::g_PersistentTempFolder;
    if (FI::CheckFolder(method, temp, QStringLiteral("Persistent Temp Folder"),
                        FI::e_FolderItem_State::Writable) ||
        (temp && !temp->Exists())) {
        p_IPCFolder = FI::NewFolderItemChildVizu(QStringLiteral("IPC"), temp, true);
        if (FI::SetupFolder(method, p_IPCFolder, QStringLiteral("IPC Files Folder"),
                            FI::e_SetupFolder::CreateNow))
            return true;
    }
    VizuModule_Log::LogError(method + QStringLiteral(" : Failed to setup IPC folder."));
    return false;
}
