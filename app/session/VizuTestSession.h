#pragma once

#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "library/core/VizuInterfaces.h"

#include <memory>
#include <vector>

class VizuTask;

// The library's test session: sets up the window manager and the preference
// store itself and takes them down with the update and dialog modules. The
// program never makes one; its quit and take-down accept one beside the
// session.
class VizuTestSession : public virtual VizuPrintObj,
                        public virtual VizuSubjectObj,
                        public virtual VizuValidObj,
                        public virtual VizuSessionInstanceObj,
                        public virtual VizuDestroyableObj
{
public:
    ~VizuTestSession() override = default;

    QString ToString() override;
    bool HasChangedFor(const Variant& changeCode) override;
    void SetChanged(const Variant& changeCode, bool changed) override;
    bool IsValid() override;
    void NotifyAllListeners(const QString& message) override;
    void AttachListener(VizuListenerObj* listener) override;
    bool OpenFolderItem(const FolderItemPtr& item) override;
    virtual bool OpenIPCFiles();
    void Destructor() override;
    virtual std::shared_ptr<VizuTask> NewTask(const Variant& key, const QString& name,
                                              const DictionaryPtr& data, const QString& progressText);
    bool CancelClose(bool appQuitting) override;
    void Quit() override;
    void DetachListener(VizuListenerObj* listener) override;
    bool Started() override;

private:
    // Only the library's own test code makes one.
    friend struct VizuTestSessionMaker;
    VizuTestSession();

    void Constructor();
    bool SetupPreferences();
    void Start() override;

    std::vector<VizuListenerObj*> p_Listeners;
    QString p_SessionTitle;
};
