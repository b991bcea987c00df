#pragma once

#include "framework/Dictionary.h"
#include "library/tasks/VizuExecutable.h"

#include <memory>
#include <QString>
#include <QStringList>

// The record of one installed InDesign. Setting its path fills in whatever of
// name, version and version group it does not hold yet from the application
// bundle: "InDesign" for a desktop InDesign with its "Plug-Ins" folder beside
// it, "Other" for anything else; the version group from the version number;
// " Debug" after the version of a debug build.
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

    // The values for "name", "version" and "versiongroup" from the bundle
    // information (GetExecInfo) of the record's path.
    static QString GetExecName(VizuInDesignExecutable& executable, const DictionaryPtr& info);
    static QString GetExecVersion(VizuInDesignExecutable& executable, const DictionaryPtr& info);
    static QString GetExecVersionGroup(VizuInDesignExecutable& executable, const DictionaryPtr& info);
    // The version group of a version number; "" (logged) below 3.
    static QString GetInDesignGroup(double version);

private:
    // Kept for the OLE route of other platforms; nothing here uses it.
    static inline bool p_OLEBusy = false;
};

using VizuInDesignExecutablePtr = std::shared_ptr<VizuInDesignExecutable>;
