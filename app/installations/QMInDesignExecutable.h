#pragma once

#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "library/tasks/VizuInDesignExecutable.h"

#include <memory>
#include <QString>
#include <QStringList>

// One layout-application installation as the program knows it: the library's
// record with the program's menus for it. Two more attributes travel with it
// in the installations file: "MenusInstalled" (the menu startup script is in
// place, or is to be put back after a temporary uninstall) and
// "MenusInstalledPath" (the program bundle that installed it; empty after any
// uninstall).
//
// InstallMenus runs on the main thread and waits for its task (kInstallMenus or
// kRemoveMenus); the task's job is InstallMenus_Callback, which writes the startup
// script into "Scripts/Startup Scripts/Kelderan" beside the bundle with a
// shell script run as the user, and with administrator rights only when the
// user may not write there. When the layout application runs and no restart
// is required, the menus change at once through its script socket.
class QMInDesignExecutable : public VizuInDesignExecutable,
                             public std::enable_shared_from_this<QMInDesignExecutable>
{
public:
    static const QString kMenusInstalled;
    static const QString kMenusInstalledPath;
    // The task-data keys.
    static const QString kRequireInDesignRestart;
    static const QString kTempUninstall;

    QStringList AttribKeys() override;

    // install False uninstalls. The task's own outcome; True at once when
    // there is nothing to do. Parcelmate has no menus: False.
    virtual bool InstallMenus(bool install, bool requireInDesignRestart, bool tempUninstall);
    // The job of tasks kInstallMenus and kRemoveMenus, on the task's thread.
    virtual bool InstallMenus_Callback(bool install, bool requireInDesignRestart, bool tempUninstall);
    virtual bool MenusInstalled(bool checkValid);
    // Installed menus are valid only when this copy of the program, at its
    // present place, installed them.
    virtual bool MenusValid();

    // The job of task kInstallMenus (install) or kRemoveMenus for the task data InstallMenus
    // made; hands the outcome back to the waiting InstallMenus.
    static bool RunMenusTask(const DictionaryPtr& data, bool install);

    // The installer script's lines for these paths (each one quoted word).
    static QString InstallerScript(const QString& resultsFile, const QString& tempStartupScript,
                                   const QString& makerFolder, const QString& installedScript);
    // The path as one double-quoted shell word read literally.
    static QString ShellWord(const QString& path);

private:
    bool PlaceMenuScript(bool install, bool requireInDesignRestart);
    bool AttribBool(const QString& key);
};

using QMInDesignExecutablePtr = std::shared_ptr<QMInDesignExecutable>;
