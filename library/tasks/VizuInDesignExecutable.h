#pragma once

#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "library/tasks/VizuExecutable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <QString>
#include <QStringList>

// The record of one installed InDesign. Setting its path fills in whatever of
// name, version and version group it does not hold yet from the application
// bundle: "InDesign" for a desktop InDesign with its "Plug-Ins" folder beside
// it, "Other" for anything else; the version group from the version number;
// " Debug" after the version of a debug build.
//
// Scripts run in the installation's own layout host: RunScript checks the
// host's version with a version script, then sends the script as data over
// the host's private local socket (no command line, no shell).
class VizuInDesignExecutable : public VizuExecutable
{
public:
    // False only when the base refuses the path.
    bool SetPath(const QString& path, const QString& pathArgs) override;
    // Also the same path, ignoring case, and only against another InDesign record.
    bool Equals(const std::shared_ptr<VizuEqualsObj>& other) override;
    QStringList GetXMLTags() override;

    // Whether the version text contains "Debug".
    virtual bool IsDebug();
    // The version group, with " Debug" after it for a debug build.
    virtual QString GetFullVersionGroup();
    // Runs the version script, compares the version that answered (major and
    // minor) with the record's and only then runs the script. True only when
    // both ran without error and the versions agree; every failure is logged.
    virtual bool RunScript(const QString& script);
    // True when the layout host of the record's bundle runs and answers on
    // this login's socket on return, whether it was running or was started
    // here. The program holds the host from then on: a host it started ends
    // once no program that used it runs any more.
    virtual bool Launch();

    // The values for "name", "version" and "versiongroup" from the bundle
    // information (GetExecInfo) of the record's path.
    static QString GetExecName(VizuInDesignExecutable& executable, const DictionaryPtr& info);
    static QString GetExecVersion(VizuInDesignExecutable& executable, const DictionaryPtr& info);
    static QString GetExecVersionGroup(VizuInDesignExecutable& executable, const DictionaryPtr& info);
    // The version group of a version number; "" (logged) below 3.
    static QString GetInDesignGroup(double version);

    // Builds the script that writes the application's version into the file
    // (the script library's version script); without one the version script
    // is empty and no answer can come.
    using VersionScriptBuilder = std::function<QString(const FolderItemPtr& file)>;
    static void SetVersionScriptBuilder(VersionScriptBuilder builder);
    // Test hook: replaces the pauses and launch waits of the script runs (an
    // empty function restores the task's sleep). The wait for a reply is not replaced.
    static void SetTestSleep(std::function<void(int32_t milliseconds)> sleep);

private:
    bool RunExtendscript(const QString& script);
    bool RunExtendscriptWithApplescript(const QString& applicationName, const QString& script);
    // Named for the routes of another platform; they only log.
    bool RunExtendscriptWithOLE(const QString& applicationName, const QString& script);
    bool RunExtendscriptWithVBS(const QString& applicationName, const QString& script);
    // The name the layout application is addressed by, from the version group.
    QString ApplicationName();

    // Kept for the OLE route of other platforms; nothing here uses it.
    static inline bool p_OLEBusy = false;
};

using VizuInDesignExecutablePtr = std::shared_ptr<VizuInDesignExecutable>;
