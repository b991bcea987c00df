#pragma once

#include "framework/FolderItem.h"
#include "library/core/VizuInterfaces.h"

class QMSession;

// A session kind kept for exchanging files between processes: only its shared
// set-up of the exchange folder does work. Nothing makes one.
class QMSessionIPC : public virtual VizuSessionInstanceObj
{
public:
    bool CancelClose(bool appQuitting) override;
    void Destructor() override;
    bool OpenFolderItem(const FolderItemPtr& item) override;
    void Quit() override;
    void Start() override;
    bool Started() override;

    static bool HasIPCFiles();
    static void OpenIPCFiles(QMSession* session);
    static void Setup();
    static void Takedown();
    // The exchange folder "IPC" in the persistent temp folder; nil until set up.
    static FolderItemPtr IPCFolder();

private:
    static bool SetupIPCFolder();
};
