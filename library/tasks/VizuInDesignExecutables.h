#pragma once

#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "framework/Variant.h"
#include "framework/XmlNode.h"
#include "library/core/VizuInterfaces.h"
#include "library/data/VizuDataSet.h"
#include "library/tasks/VizuExecutable.h"
#include "library/tasks/VizuInDesignExecutable.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <QString>
#include <QStringList>

// The InDesign installations the program can drive: one record per
// installation under an integer ID, one ID remembered as the preferred one.
// Built by scanning the Applications folder; only a desktop InDesign of at
// least the minimum major version is admitted (debug builds only when asked).
// Stored as "<Program>.InDesignVersions" in the user's preferences folder,
// with a backup copy in the machine-wide one.
//
// A damaged stored file is moved aside and the list comes from the backup
// copy or a rescan; an empty list never replaces a backup that holds entries.
class VizuInDesignExecutables : public VizuDataSet, public virtual VizuAttribObj
{
public:
    // The shared instance, made on the first call with these arguments (later
    // calls ignore them). Not loaded here.
    static std::shared_ptr<VizuInDesignExecutables> GetNewInstance(double minVersion, bool includeDebug);
    // Tears the shared instance down and forgets it.
    static void ClearInstance();

    VizuInDesignExecutables() = default;

    using VizuDataSet::Constructor;
    using VizuDataSet::Load;
    using VizuDataSet::Save;

    void Destructor() override;

    // The entry chosen for an InDesign version number; 0 or less: the best of any version.
    virtual std::shared_ptr<VizuInDesignExecutable> GetBestInDesignExecutable(double version,
                                                                              bool includeDebug);
    virtual std::shared_ptr<VizuInDesignExecutable> GetInDesignExecutableByID(const Variant& id);
    virtual bool HasInDesignExecutables();
    // Fills the list from the stored file, or by a rescan when it cannot be used.
    virtual void Load();
    // Load() has run: before, the list holds nothing that may be saved over the stored one.
    bool IsLoaded() const { return p_Loaded; }
    // Adds every installation found in the Applications folder, picks a
    // preferred entry when there is none, and saves.
    virtual void Rescan();
    virtual void Save();
    virtual QString GetBestInDesignPath(double version, bool includeDebug);
    virtual QString GetBestInDesignString(double version, bool includeDebug);
    // Stores the ID (it need not name an entry) and saves.
    virtual void SetPreferredInDesignExecutableID(int32_t id);
    // 0 when never set, empty or not a number.
    virtual int32_t GetPreferredInDesignExecutableID();
    virtual std::shared_ptr<VizuInDesignExecutable> GetPreferredInDesignExecutable();
    Variant Attrib(const QString& name) override;
    void Attrib(const QString& name, const Variant& value) override;
    // The same array on every call; a subclass appends its names after these.
    QStringList AttribKeys() override;
    // The record of a stored element, offered under its own ID.
    virtual void AddInDesignExecutableAsXML(const XmlNode& node);
    // The record of a bundle, unless an equal one is held (that one is
    // answered); nil when refused. Saves when asked, whatever the outcome.
    virtual std::shared_ptr<VizuInDesignExecutable> AddInDesignExecutableAsPath(const QString& path,
                                                                                bool save);

protected:
    bool Event_CancelSetData() override;
    std::optional<QStringList> Event_GetXMLChildTags() override;
    std::optional<QStringList> Event_GetXMLTags() override;
    QString Event_GetName() override;
    bool Event_AddXMLData(const XmlNode& node) override;
    // Admission of an entry the data set is about to store.
    e_Result Event_AddData_Action(const Variant& id, const VizuDataObjPtr& data) override;

    // Raised for every admitted entry just before it is stored; Stop refuses it.
    virtual e_Result Event_AddInDesignExecutable(const Variant&, const std::shared_ptr<VizuExecutable>&)
    {
        return e_Result::NotHandled;
    }

    virtual std::shared_ptr<VizuInDesignExecutable> FindInDesignExecutable(const QString& text,
                                                                           bool includeDebug);
    virtual bool IsValidExec(const std::shared_ptr<VizuInDesignExecutable>& executable);
    virtual void Constructor(double minVersion, bool includeDebug);

    DictionaryPtr p_Attributes;
    QStringList p_AttributesKeys;

private:
    // What a stored copy of the list holds.
    enum class e_FileState { Missing, Damaged, Empty, Listed };

    e_FileState InspectFile(const FolderItemPtr& file);
    static int Usefulness(e_FileState state);
    void ReconcileWithBackup();
    void MoveAside(const FolderItemPtr& file);
    bool ReadFile();

    bool p_IncludeDebug = false;
    bool p_Loaded = false;
    FolderItemPtr p_DataFile;
    int32_t p_MinVersion = 0;
    static inline std::shared_ptr<VizuInDesignExecutables> p_Instance;
    static inline std::mutex p_InstanceMutex;
    FolderItemPtr p_GlobalDataFile;
};

using VizuInDesignExecutablesPtr = std::shared_ptr<VizuInDesignExecutables>;
