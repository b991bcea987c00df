#pragma once

#include "framework/Variant.h"
#include "framework/XmlDocument.h"
#include "framework/XmlNode.h"
#include "library/core/VizuInterfaces.h"
#include "library/data/VizuDataSetMap.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <QList>
#include <QString>
#include <QStringList>
#include <semaphore>
#include <vector>

// The keyed, ordered collection every collection of the model derives from:
// objects held under an ID in a definite order, one current item with a dirty
// flag, a few integer-keyed properties, and events through which a subclass
// follows, cancels or takes over each change.
//
// Events are the protected virtual Event_* hooks; the defaults answer the
// neutral value (False, 0, empty text, no node, no list). Guarded events are
// not raised while p_IgnoreEvents is set.
//
// Built in two phases: construct, then Constructor() (Create does both), so
// that the subclass's Setup and Clear run.
class VizuDataSet : public virtual VizuValidObj, public virtual VizuXMLObj, public virtual VizuPrintObj
{
public:
    enum class e_Result : int32_t { NotHandled = 0, Handled = 1, Stop = 2 };

    // Keys of p_Properties.
    enum e_Property : int32_t {
        Property_KeepCase = 0,
        Property_WasAdded = 1,
        Property_WasRemoved = 2,
        Property_WasSelected = 3,
        Property_WasSet = 4,
        Property_NextID = 5,
        Property_FirstID = 6,
    };

    template <typename T, typename... Args>
    requires std::is_base_of_v<VizuDataSet, T>
    static std::shared_ptr<T> Create(Args&&... args)
    {
        auto set = std::make_shared<T>(std::forward<Args>(args)...);
        set->Constructor();
        return set;
    }

    ~VizuDataSet() override;
    VizuDataSet(const VizuDataSet&) = delete;
    VizuDataSet& operator=(const VizuDataSet&) = delete;

    virtual VizuDataObjPtr AddOrFindData(const VizuDataObjPtr& in_Data, bool freshID);
    virtual void AddData(const VizuDataObjPtr& in_Data, bool freshID);
    virtual void Clear();
    virtual void ClearCurrent();
    virtual void ClearData();
    virtual void ClearCurrentDirty();
    virtual void ClearProperties();
    virtual void Constructor();
    virtual VizuDataObjPtr GetCurrent();
    virtual Variant GetCurrentID();
    virtual int32_t GetCurrentIdx();
    virtual int32_t GetDataBound();
    virtual VizuDataObjPtr GetDataByID(const Variant& id);
    virtual VizuDataObjPtr GetDataByIdx(int32_t index);
    virtual VizuDataObjPtr GetDataByInstance(const VizuDataObjPtr& in_Data);
    virtual std::vector<Variant> GetDataKeys();
    virtual std::vector<VizuDataObjPtr> GetDataValues();
    virtual QString GetName();
    virtual int32_t GetNextID();
    // Throws OutOfBoundsException for a key that was never written.
    virtual Variant GetProperty(int32_t key);
    QStringList GetXMLChildTags() override;
    XmlNode GetXMLObject(XmlDocument& doc, VizuXMLExportOptions& options) override;
    QStringList GetXMLTags() override;
    virtual bool HasCurrent();
    virtual bool HasData();
    virtual bool HasID(const Variant& id);
    virtual bool IsCurrentDirty();
    bool IsValid() override;
    virtual bool IsValidIndex(int32_t index);
    // The load operations answer whether the XML was taken. A load that fails
    // (bad XML, wrong element, missing attribute, a child the subclass refuses,
    // an error) leaves the set as it was before.
    virtual bool Load(const QString& xml);
    // Loads the set from its element; subclasses override LoadNode, which
    // answers the result.
    void Load(const XmlNode& node) final { LoadNode(node); }
    virtual bool LoadNode(const XmlNode& node);
    virtual bool LoadArray(const QStringList& xmls);
    virtual bool LoadArray(const QList<XmlNode>& nodes);
    virtual bool LoadEntry(const XmlNode& node);
    virtual bool LoadFrom(const XmlNode& parent);
    virtual void Lock();
    virtual void RemoveCurrent();
    virtual void RemoveDataByID(const Variant& id);
    virtual void RemoveDataByIdx(int32_t index);
    // Writes the set's element under the parent (an element or the document
    // node). True when the element was written with every held object.
    virtual bool Save(XmlNode parent, XmlDocument& doc, VizuXMLExportOptions& options);
    virtual void SelectCurrentByID(const Variant& id);
    virtual void SelectCurrentByIdx(int32_t index);
    virtual void SetCurrent(const VizuDataObjPtr& in_Data);
    virtual void SetCurrentDirty(bool dirty);
    virtual void SetDataByID(const Variant& id, const VizuDataObjPtr& in_Data);
    virtual void SetDataByIdx(int32_t index, const VizuDataObjPtr& in_Data);
    virtual void SetProperty(int32_t key, const Variant& value);
    QString ToString() override;
    virtual void Unlock();
    virtual bool Was_Added();
    virtual bool LoadEntry(const QString& xml);
    virtual void Destructor();

protected:
    VizuDataSet();

    virtual void AddData_Action(const Variant& id, const VizuDataObjPtr& data);
    virtual void RemoveData_Action(const Variant& id);
    virtual Variant GetIDFromIdx(int32_t index);
    virtual int32_t GetIdxFromID(const Variant& id);
    virtual XmlNode GetXMLNode();
    virtual bool Sort_DataByKeys();
    virtual void SetKeysOrder(const std::vector<Variant>& ids);
    virtual void Setup();

    // Events, in declaration order. Defaults answer the neutral value.
    virtual void Event_AddedData() {}
    // Turns a loaded child element into an object and adds it. Answers True
    // when the element is bad and the load must fail.
    virtual bool Event_AddXMLData(const XmlNode&) { return false; }
    virtual bool Event_CancelAddData() { return false; }
    virtual bool Event_CancelRemoveData() { return false; }
    virtual bool Event_CancelSaveData() { return false; }
    virtual bool Event_CancelSaveDataChanges() { return false; }
    virtual bool Event_CancelSaveDataEntry(const VizuDataObjPtr&) { return false; }
    virtual bool Event_CancelSelectData() { return false; }
    virtual bool Event_CancelSetData() { return false; }
    virtual e_Result Event_AddData_Action(const Variant&, const VizuDataObjPtr&)
    {
        return e_Result::NotHandled;
    }
    virtual e_Result Event_RemoveData_Action(const Variant&) { return e_Result::NotHandled; }
    virtual void Event_FailedLoad() {}
    virtual void Event_FailedSave() {}
    virtual QString Event_GetName() { return {}; }
    virtual XmlNode Event_GetXMLChildObject(const VizuDataObjPtr&, XmlDocument&, VizuXMLExportOptions&)
    {
        return {};
    }
    virtual std::optional<QStringList> Event_GetXMLChildTags() { return std::nullopt; }
    virtual XmlNode Event_GetXMLObject(XmlDocument&, VizuXMLExportOptions&) { return {}; }
    virtual std::optional<QStringList> Event_GetXMLTags() { return std::nullopt; }
    virtual void Event_Loaded() {}
    virtual void Event_RemovedData() {}
    virtual void Event_Saved() {}
    virtual void Event_SelectedData() {}
    virtual void Event_SelectedDataCanceled() {}
    virtual void Event_SelectedInvalidData() {}
    virtual void Event_SelectedValidData() {}
    virtual void Event_SetCurrentDirty() {}
    virtual void Event_SetData() {}
    virtual void Event_SetXMLObject(const XmlNode&) {}

    bool p_CurrentDirty = false;
    Variant p_CurrentID = -1;
    int32_t p_CurrentIdx = -1;
    VizuDataSetMap p_Data;
    int32_t p_DataBound = -1;
    bool p_IgnoreEvents = false;
    std::unique_ptr<std::binary_semaphore> p_Lock;
    std::map<int32_t, Variant> p_Properties;
    XmlNode p_XMLNode;
    VizuDataObjPtr p_Current;

    // Loads run as one step: BeginLoad keeps the state, EndLoad(false) puts
    // it back. Subclasses with state of their own keep it in KeepLoadState
    // and put it back in RollBackLoad.
    void BeginLoad();
    void EndLoad(bool succeeded);
    virtual void KeepLoadState();
    virtual void RollBackLoad();

private:
    struct LoadState;
    bool LoadNodeContent(const XmlNode& node, const QString& name);
    bool AddXMLChild(const QString& method, const QString& name, const XmlNode& child);
    XmlNode ChildElement(const VizuDataObjPtr& data, XmlDocument& doc, VizuXMLExportOptions& options);
    static void DestroyMember(const VizuDataObjPtr& data);
    bool SaveStoredNode(const XmlNode& parent, XmlDocument& doc, VizuXMLExportOptions& options,
                        const QString& name);

    std::unique_ptr<LoadState> m_LoadState;
    int m_LoadDepth = 0;
    // The current index goes stale when entries before it move; it is
    // refreshed when next asked for.
    bool m_CurrentIdxStale = false;
    std::atomic<bool> m_Locked{false};
    void TearDown() noexcept;
};

using VizuDataSetPtr = std::shared_ptr<VizuDataSet>;
