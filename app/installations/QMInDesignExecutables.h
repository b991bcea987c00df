#pragma once

#include "app/installations/QMInDesignExecutable.h"
#include "framework/FolderItem.h"
#include "framework/Variant.h"
#include "library/tasks/VizuInDesignExecutables.h"

#include <memory>
#include <mutex>
#include <QString>
#include <QStringList>

// The program's list of layout-application installations: the library's list
// whose every entry is a QMInDesignExecutable, with the menu state of all
// installations ("MenusInstalled", "MenusInstallRequested", kept in the same
// file) and the choice of installation for each job. One list per run,
// reached through GetNewInstance.
//
// The choices show their dialogs and answer nil when the job must not run;
// they and the menu operations belong to the main thread.
class QMInDesignExecutables : public VizuInDesignExecutables
{
public:
    static const QString kMenusInstalled;
    static const QString kMenusInstallRequested;

    // The shared list, made (not loaded) on the first call with these values.
    static std::shared_ptr<QMInDesignExecutables> GetNewInstance(double minimumMajorVersion,
                                                                 bool includeDebug);
    // Tears the shared list down (nothing is saved) and forgets it.
    static void ClearInstance();

    using VizuInDesignExecutables::Load;
    // A list that was scanned in place of its file gets the menu attributes too.
    void Load() override;
    QStringList AttribKeys() override;
    void AddInDesignExecutableAsXML(const XmlNode& node) override;
    std::shared_ptr<VizuInDesignExecutable> AddInDesignExecutableAsPath(const QString& path,
                                                                        bool save) override;

    // Asks for an application with the open dialog; True when one was added or found.
    virtual bool AddInDesignExecutable();
    virtual QMInDesignExecutablePtr GetInDesignExecutableForAssignment(const QString& version);
    virtual QMInDesignExecutablePtr GetInDesignExecutableForCreatingFrettleSet(const FolderItemPtr& document);
    virtual QMInDesignExecutablePtr GetInDesignExecutableForGeneratingDocument(const QString& version);

    // ---- Menus of all installations ----
    virtual bool MenusInstalled();
    virtual bool MenusInstallRequested();
    // Never saves.
    virtual void SetMenusInstalled(bool value);
    // Saves when the value changes.
    virtual void SetMenusInstallRequested(bool value);
    // False for an ID that names no entry.
    virtual bool MenusInstalledForInDesignExecutable(const Variant& id, bool checkValid);
    virtual bool InstallMenusForInDesignExecutable(const Variant& id, bool requireInDesignRestart, bool save);
    virtual bool UninstallMenusForInDesignExecutable(const Variant& id, bool requireInDesignRestart,
                                                     bool tempUninstall, bool save);
    // Each walks every entry, goes on after a failure and saves once.
    virtual bool InstallAllMenus(bool requireInDesignRestart);
    virtual bool ReInstallAllMenus(bool requireInDesignRestart);
    virtual bool UninstallAllMenus(bool requireInDesignRestart, bool tempUninstall);

protected:
    e_Result Event_AddInDesignExecutable(const Variant& id,
                                         const std::shared_ptr<VizuExecutable>& executable) override;
    void Event_Loaded() override;

private:
    // The choice against the preferred installation, for a job of version v.
    QMInDesignExecutablePtr ChooseForVersion(const QString& method, const QString& versionKind,
                                             double version, const QString& versionText);
    QMInDesignExecutablePtr EntryByID(const Variant& id);
    bool AttribBool(const QString& key);
    // Missing menu attributes become False.
    void FillMenuAttributes();

    static inline std::shared_ptr<QMInDesignExecutables> p_Instance;
    static inline std::mutex p_InstanceMutex;
};

using QMInDesignExecutablesPtr = std::shared_ptr<QMInDesignExecutables>;
