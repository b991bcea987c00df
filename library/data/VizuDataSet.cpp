/*
 * Keeps an ordered collection of shared objects under IDs, with at most one current item, and
 * reads and writes it as XML. Adding and removing follow one path: reset a result flag, ask a
 * cancel event, check the input, let an action event or the default change the map, then raise
 * notices. The map, p_DataBound, the next ID and the cached current item are shared by these paths
 * and must stay in step. Loads run between BeginLoad and EndLoad, which restore the earlier state
 * on failure. Constructor has to run before use, since it creates the lock and seeds the
 * properties.
 */
#include "library/data/VizuDataSet.h"

#include "framework/EndOfLine.h"
#include "framework/Exceptions.h"
#include "framework/ObjectCast.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_Strings.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/data/VizuXMLExportOptions.h"
#include "library/files/VizuModule_Log.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace {

Variant AsVariant(const VizuDataObjPtr& data)
{
    return Variant(std::static_pointer_cast<Object>(data));
}

// A held or given object that lacks an interface an operation needs is the
// caller's error, raised as the failed conversion.
template <typename I>
std::shared_ptr<I> Require(const VizuDataObjPtr& data, const char* interfaceName, const QString& method)
{
    // A null cast result is turned into an exception here, so callers can use the returned pointer
    // at once. The text reads, for example, "VizuDataSet.AddData : object is not a VizuIDObj".
    auto result = ObjectCast::Cast<I>(data);
    if (!result)
        throw TypeMismatchException(method + QStringLiteral(" : object is not a ") +
                                    QString::fromLatin1(interfaceName));
    return result;
}

// True for numbers and for texts that are a whole number as written.
bool ReadsAsNumber(const Variant& id)
{
    if (id.IsNumeric()) return true;
    if (!id.IsText()) return false;
    bool ok = false;
    // Spaces around the text are ignored and it is parsed as a double, so " 12 " and "2.5" both
    // pass while "A7" does not.
    id.ToText().trimmed().toDouble(&ok);
    return ok;
}

// Decides whether an ID may enter the map. Negative numbers are refused, whether held as a number
// or as text such as "-1", which keeps -1 free as the mark for "no item". 0 is allowed, and so is
// non-numeric text as long as it is not empty.
bool IsValidID(const Variant& id)
{
    // A number's text is never empty.
    if (id.IsNumeric()) return !(id.ToDouble() < 0);
    if (ReadsAsNumber(id) && id.ToDouble() < 0) return false;
    return !id.ToText().isEmpty();
}

// Logs a caught error in its own form; quitting the program or ending the
// thread goes on once logged.
void PrintCaught(const std::exception& e, const QString& method)
{
    // Print is overloaded on the static type, so the caught error has to be cast to its concrete
    // type before the matching overload can be picked.
    if (const auto* xml = dynamic_cast<const XmlException*>(&e))
        VizuModule_Log::Print(*xml, method);
    else if (const auto* dom = dynamic_cast<const XmlDomException*>(&e))
        VizuModule_Log::Print(*dom, method);
    else
        VizuModule_Log::Print(e, method);
    // The bare throw passes on the exception being handled at the moment. This function may
    // therefore be called only from inside a catch block; elsewhere that statement would end the
    // program.
    if (dynamic_cast<const EndException*>(&e) || dynamic_cast<const ThreadEndException*>(&e)) throw;
}

// Compares the map's own keys rather than the variants, so two IDs count as the same here exactly
// when the map would file them under one entry.
bool SameID(const Variant& a, const Variant& b)
{
    return VizuDataSetMap::KeyOf(a) == VizuDataSetMap::KeyOf(b);
}

} // namespace

// Snapshot of the set taken by the outermost BeginLoad and used by EndLoad to put everything back.
// While it exists, ClearData also consults it to tell members held before the load from those
// added during it.
struct VizuDataSet::LoadState
{
    VizuDataSetMap data;
    // The bound is the last valid index, so -1 stands for an empty set.
    int32_t dataBound = -1;
    Variant currentID;
    int32_t currentIdx = -1;
    bool currentIdxStale = false;
    VizuDataObjPtr current;
    bool currentDirty = false;
    std::map<int32_t, Variant> properties;
    XmlNode xmlNode;
    // Stays empty when the set does not implement VizuIDObj, and EndLoad then has no ID to
    // restore.
    std::optional<Variant> ownID;
    std::vector<std::pair<QString, Variant>> attributes;
    // Members held before the load that the load cleared away.
    std::vector<VizuDataObjPtr> clearedMembers;
};

VizuDataSet::VizuDataSet() = default;

VizuDataSet::~VizuDataSet()
{
    TearDown();
}

// Being noexcept, it must not let a member's exception out, as that would terminate the program.
// Each member is torn down in its own try block, so one failure does not keep the rest from their
// turn. Members that are neither destroyable nor sets are passed over, whereas DestroyMember
// raises an error for them.
void VizuDataSet::TearDown() noexcept
{
    // Only the base's own clearing can run here; subclasses are gone already.
    const auto values = p_Data.TakeValues();
    p_DataBound = -1;
    p_Current.reset();
    for (const auto& data : values) {
        try {
            if (auto* destroyable = ObjectCast::Cast<VizuDestroyableObj>(data.get()))
                destroyable->Destructor();
            else if (auto* set = ObjectCast::Cast<VizuDataSet>(data.get()))
                set->Destructor();
        } catch (const std::exception& e) {
            VizuModule_Log::Print(e, QStringLiteral("VizuDataSet.Destructor"));
        } catch (...) {
        }
    }
}

void VizuDataSet::Constructor()
{
    // Setup comes first so that the lock exists by the time Clear seeds the properties and empties
    // the set.
    Setup();
    Clear();
}

void VizuDataSet::Setup()
{
    // The semaphore starts with one permit, so the first Lock goes straight through and a second
    // one waits until Unlock.
    p_Lock = std::make_unique<std::binary_semaphore>(1);
}

void VizuDataSet::Destructor()
{
    Clear();
    // With the semaphore gone, Lock and Unlock do nothing until Setup runs again.
    p_Lock.reset();
}

// ---- Adding ----------------------------------------------------------------

void VizuDataSet::AddData(const VizuDataObjPtr& in_Data, bool freshID)
{
    static const QString method = QStringLiteral("VizuDataSet.AddData");
    // The flag is lowered before the first possible return, so Was_Added reports on this call and
    // not on an earlier one.
    SetProperty(Property_WasAdded, false);
    const Variant data = AsVariant(in_Data);
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, data, QStringLiteral("New Data"), false)) return;
    if (!p_IgnoreEvents && Event_CancelAddData()) return;

    const auto idObj = Require<VizuIDObj>(in_Data, "VizuIDObj", method);
    // The object gets its number before the second check, which therefore sees it with the ID it
    // will be stored under. It keeps that ID even if the add is refused further down.
    if (freshID) idObj->SetID(GetProperty(Property_NextID));
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, data, QStringLiteral("New Data"), true)) return;

    // The next ID is a 32-bit integer: an ID it cannot follow is refused,
    // and so is a fresh ID once none is left.
    constexpr int64_t kLastNextID = std::numeric_limits<int32_t>::max();
    Variant id;
    if (freshID) {
        const int32_t next = GetNextID();
        // At 2147483647 the increment below would overflow int32_t, so the last number handed out
        // as a fresh ID is 2147483646.
        if (next >= kLastNextID) {
            VizuModule_Log::LogError(QStringLiteral("VizuDataSet.AddData : No fresh ID is left."));
            return;
        }
        id = next;
        // The counter moves on before the ID is tested and stored. If this number turns out to be
        // held already, the next fresh add tries the following one instead of meeting the same
        // clash again.
        SetProperty(Property_NextID, next + 1);
    } else {
        id = idObj->GetID();
        if (ReadsAsNumber(id)) {
            // The range is tested as a double before the conversion to an integer, so a value such
            // as 1e30 is turned away before ToInt64 sees it.
            if (id.ToDouble() >= static_cast<double>(kLastNextID)) {
                VizuModule_Log::LogError(QStringLiteral("VizuDataSet.AddData : ID is out of range: ") +
                                         id.ToText());
                return;
            }
            const int64_t number = id.ToInt64();
            // Keeps the counter above every numeric ID that comes through here. With the next ID
            // at 6, an own ID of 9 moves it to 10, while an own ID of 3 leaves it at 6.
            if (number >= GetProperty(Property_NextID).ToInt64())
                SetProperty(Property_NextID, static_cast<int32_t>(number + 1));
        }
    }

    if (!IsValidID(id)) {
        VizuModule_Log::LogWarning(QStringLiteral("VizuDataSet.AddData : ID is invalid."));
        return;
    }
    if (HasID(id)) {
        // An ID of the caller's own that is held means "already there"; a
        // fresh one that is held means the next ID went wrong.
        if (freshID)
            VizuModule_Log::LogWarning(
                QStringLiteral("VizuDataSet.AddData : The fresh ID is already held: ") + id.ToText());
        return;
    }

    // The event can store the object itself, stop the add, or answer NotHandled to get the default
    // storage. After a Stop the flag stays false and the current item is left alone.
    const e_Result result = Event_AddData_Action(id, in_Data);
    if (result == e_Result::Stop) return;
    if (result == e_Result::NotHandled) AddData_Action(id, in_Data);

    ClearCurrent();
    p_CurrentID = id;
    p_CurrentIdx = GetIdxFromID(id);
    // The current item is read back from the map instead of taken from in_Data, because the action
    // event may have stored the object in its own way.
    p_Current = GetDataByID(id);

    SetProperty(Property_WasAdded, true);
    SetProperty(Property_WasSelected, true);
    if (!p_IgnoreEvents) Event_SelectedData();
    if (!p_IgnoreEvents) Event_SelectedValidData();
    if (!p_IgnoreEvents) Event_AddedData();
}

// Default storage step. The bound grows only when an entry is appended; overwriting keeps the
// number of entries, so raising the bound then would break the match that IsValid checks.
void VizuDataSet::AddData_Action(const Variant& id, const VizuDataObjPtr& data)
{
    if (p_Data.ReplaceOrAppend(id, data)) {
        VizuModule_Log::LogWarning(
            QStringLiteral("VizuDataSet.AddData_Action : Overwritting data that already exists with ID: ") +
            id.ToText());
        return;
    }
    ++p_DataBound;
}

// Returns the held member that equals in_Data, or adds in_Data and returns it as the new current
// item. When a match is found, Was_Added stays false and the selection does not change, which lets
// a caller tell the two outcomes apart.
VizuDataObjPtr VizuDataSet::AddOrFindData(const VizuDataObjPtr& in_Data, bool freshID)
{
    SetProperty(Property_WasAdded, false);
    if (!in_Data) {
        VizuModule_Log::LogError(QStringLiteral("VizuDataSet.AddOrFindData : in_Data Is nil."));
        return {};
    }
    if (auto found = GetDataByInstance(in_Data)) return found;
    // AddData asks the same event again, so a handler can be asked twice for one new object.
    if (!p_IgnoreEvents && Event_CancelAddData()) return {};
    AddData(in_Data, freshID);
    if (!Was_Added()) {
        VizuModule_Log::LogWarning(QStringLiteral("VizuDataSet.AddOrFindData : in_Data wasn't added."));
        return {};
    }
    // A successful AddData has just made the new entry current, so the current item is the stored
    // one.
    return GetCurrent();
}

// ---- Removing --------------------------------------------------------------

void VizuDataSet::RemoveDataByID(const Variant& id)
{
    SetProperty(Property_WasRemoved, false);
    if (!p_IgnoreEvents && Event_CancelRemoveData()) return;
    if (!HasID(id)) return;
    // The selection goes before the entry does, so p_Current does not keep pointing at something
    // the map has dropped. Unlike ClearData, removal does not call DestroyMember on the object.
    if (SameID(id, p_CurrentID)) ClearCurrent();

    const e_Result result = Event_RemoveData_Action(id);
    if (result == e_Result::Stop) return;
    if (result == e_Result::NotHandled) RemoveData_Action(id);

    SetProperty(Property_WasRemoved, true);
    if (!p_IgnoreEvents) Event_RemovedData();
}

void VizuDataSet::RemoveData_Action(const Variant& id)
{
    if (!p_Data.Remove(id)) {
        VizuModule_Log::LogError(
            QStringLiteral("VizuDataSet.RemoveData_Action : Removing non existing data with ID: ") +
            id.ToText());
        return;
    }
    --p_DataBound;
    // Entries behind the removed one move up by one place. If the current item is at index 3 and
    // index 1 is removed, it now sits at 2; the new position is looked up later, in GetCurrentIdx.
    m_CurrentIdxStale = true;
}

void VizuDataSet::RemoveDataByIdx(int32_t index)
{
    // A bad index becomes ID -1, which AddData never stores. The call still goes through
    // RemoveDataByID, so the removed flag is reset and nothing else is taken out.
    RemoveDataByID(IsValidIndex(index) ? GetIDFromIdx(index) : Variant(-1));
}

void VizuDataSet::RemoveCurrent()
{
    // The ID is copied because ClearCurrent overwrites p_CurrentID with -1 before the removal
    // needs it.
    const Variant id = p_CurrentID;
    ClearCurrent();
    RemoveDataByID(id);
}

// ---- Current item ----------------------------------------------------------

void VizuDataSet::SelectCurrentByID(const Variant& id)
{
    SetProperty(Property_WasSelected, false);
    // Choosing the item that is already current ends here, with the flag false and no events. The
    // same holds for -1 while nothing is selected.
    if (SameID(id, p_CurrentID)) return;
    if (!p_IgnoreEvents && Event_CancelSelectData()) {
        if (!p_IgnoreEvents) Event_SelectedDataCanceled();
        return;
    }
    // The old selection is dropped before the lookup, so an ID that is not held leaves the set
    // with no current item and raises the invalid-data event.
    ClearCurrent();
    if (HasID(id)) {
        p_CurrentID = id;
        p_CurrentIdx = GetIdxFromID(id);
        p_Current = GetDataByID(id);
        const bool valid = VizuConstUtil_ValidObj::CheckIsValid(
            QStringLiteral("VizuDataSet.SelectCurrentByID"), AsVariant(p_Current),
            QStringLiteral("Current Object"), true);
        if (!p_IgnoreEvents) {
            if (valid)
                Event_SelectedValidData();
            else
                Event_SelectedInvalidData();
        }
    } else if (!p_IgnoreEvents) {
        Event_SelectedInvalidData();
    }
    SetProperty(Property_WasSelected, true);
    if (!p_IgnoreEvents) Event_SelectedData();
}

void VizuDataSet::SelectCurrentByIdx(int32_t index)
{
    SelectCurrentByID(GetIDFromIdx(index));
}

void VizuDataSet::ClearCurrent()
{
    p_Current.reset();
    p_CurrentID = -1;
    p_CurrentIdx = -1;
    m_CurrentIdxStale = false;
    ClearCurrentDirty();
}

void VizuDataSet::ClearCurrentDirty()
{
    p_CurrentDirty = false;
}

VizuDataObjPtr VizuDataSet::GetCurrent()
{
    return p_Current;
}

Variant VizuDataSet::GetCurrentID()
{
    return p_CurrentID;
}

// Finds the position on demand. Changes to the order or the entries only set the stale mark, which
// spares a search on each removal; the first call afterwards searches once and keeps the result.
// With no current item the search is skipped, and if the ID is no longer held the last known index
// is returned.
int32_t VizuDataSet::GetCurrentIdx()
{
    if (m_CurrentIdxStale) {
        m_CurrentIdxStale = false;
        if (p_CurrentIdx >= 0) {
            const int32_t index = p_Data.IndexOf(p_CurrentID);
            if (index >= 0) p_CurrentIdx = index;
        }
    }
    return p_CurrentIdx;
}

bool VizuDataSet::HasCurrent()
{
    return p_Current != nullptr;
}

bool VizuDataSet::IsCurrentDirty()
{
    return HasCurrent() && p_CurrentDirty;
}

void VizuDataSet::SetCurrentDirty(bool dirty)
{
    // The event is raised only for a real change on an existing item; setting the same value twice
    // stays silent.
    if (!HasCurrent() || p_CurrentDirty == dirty) return;
    p_CurrentDirty = dirty;
    if (!p_IgnoreEvents) Event_SetCurrentDirty();
}

void VizuDataSet::SetCurrent(const VizuDataObjPtr& in_Data)
{
    // With nothing selected the ID is -1, so SetDataByID finds no entry, logs an error and changes
    // nothing.
    SetDataByID(p_CurrentID, in_Data);
}

// ---- Replacing -------------------------------------------------------------

void VizuDataSet::SetDataByID(const Variant& id, const VizuDataObjPtr& in_Data)
{
    static const QString method = QStringLiteral("VizuDataSet.SetDataByID");
    SetProperty(Property_WasSet, false);
    if (!p_IgnoreEvents && Event_CancelSetData()) return;
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, AsVariant(in_Data), QStringLiteral("in_Data"), true))
        return;
    // Storing under an ID that is not held would leave the bound out of step
    // with the entries; adding is AddData's job.
    if (!HasID(id)) {
        VizuModule_Log::LogError(QStringLiteral("VizuDataSet.SetDataByID : Couldn't find data."));
        return;
    }
    // The new object takes over the ID of the entry it replaces, so the ID it reports and the one
    // it is stored under agree. The replaced object is not torn down here.
    Require<VizuIDObj>(in_Data, "VizuIDObj", method)->SetID(id);
    p_Data.Replace(id, in_Data);
    // p_Current is a second pointer to the member and would go on showing the replaced object
    // without this.
    if (SameID(id, p_CurrentID)) p_Current = in_Data;
    SetProperty(Property_WasSet, true);
    if (!p_IgnoreEvents) Event_SetData();
}

void VizuDataSet::SetDataByIdx(int32_t index, const VizuDataObjPtr& in_Data)
{
    const bool inRange = index >= 0 && index <= p_DataBound;
    SetDataByID(inRange ? GetIDFromIdx(index) : Variant(-1), in_Data);
}

// ---- Clearing --------------------------------------------------------------

void VizuDataSet::Clear()
{
    // Properties have to be reset first: ClearData reads Property_FirstID, and GetProperty throws
    // when a key is not there.
    ClearProperties();
    ClearData();
    ClearCurrent();
    p_XMLNode = XmlNode();
}

void VizuDataSet::ClearData()
{
    // Tear-down may reach back into the set, so walk a copy. A member held
    // before a load under way stays whole until the load has succeeded: a
    // failed load puts it back.
    std::vector<VizuDataObjPtr> values;
    for (int i = 0; i < p_Data.Count(); ++i) {
        const VizuDataObjPtr& data = p_Data.DataAt(i);
        // Both the ID and the pointer must match the snapshot. An object added during the load is
        // torn down right away, even if it sits under an ID that was held before.
        if (m_LoadState && m_LoadState->data.Find(p_Data.IdAt(i)) == data)
            m_LoadState->clearedMembers.push_back(data);
        else
            values.push_back(data);
    }
    for (const auto& data : values)
        DestroyMember(data);
    p_Data = VizuDataSetMap();
    p_DataBound = -1;
    m_CurrentIdxStale = true;
    // Numbering restarts at the first ID, so IDs of cleared members can be given out again.
    SetProperty(Property_NextID, GetProperty(Property_FirstID));
}

// Tears down one member through whichever interface it offers. An object with neither one reaches
// the last branch, where Require raises the type error.
void VizuDataSet::DestroyMember(const VizuDataObjPtr& data)
{
    if (auto* destroyable = ObjectCast::Cast<VizuDestroyableObj>(data.get()))
        destroyable->Destructor();
    else if (auto* set = ObjectCast::Cast<VizuDataSet>(data.get()))
        set->Destructor();
    else
        Require<VizuDestroyableObj>(data, "VizuDestroyableObj", QStringLiteral("VizuDataSet.ClearData"));
}

void VizuDataSet::ClearProperties()
{
    p_Properties.clear();
    // These three keys are the ones other code may read at any time. The result flags are not
    // seeded; each appears once its operation has run.
    SetProperty(Property_KeepCase, false);
    SetProperty(Property_NextID, 0);
    SetProperty(Property_FirstID, 0);
}

// ---- Lookups ---------------------------------------------------------------

int32_t VizuDataSet::GetDataBound()
{
    return p_DataBound;
}

bool VizuDataSet::HasData()
{
    return p_DataBound >= 0;
}

bool VizuDataSet::HasID(const Variant& id)
{
    return p_Data.Has(id);
}

VizuDataObjPtr VizuDataSet::GetDataByID(const Variant& id)
{
    auto data = p_Data.Find(id);
    // IDs of 0 and below miss without a warning, so looking up the "no item" ID -1 does not fill
    // the log.
    if (!data && id.ToInt64() > 0)
        VizuModule_Log::LogWarning(QStringLiteral("VizuDataSet.GetDataByID : Couldn't get ") + GetName() +
                                   QStringLiteral(" data by ID: \"") + id.ToText() + QStringLiteral("\"."));
    return data;
}

VizuDataObjPtr VizuDataSet::GetDataByIdx(int32_t index)
{
    auto data = p_Data.Find(GetIDFromIdx(index));
    if (!data && index > 0)
        VizuModule_Log::LogWarning(QStringLiteral("VizuDataSet.GetDataByIdx : Couldn't get ") + GetName() +
                                   QStringLiteral(" data by Idx: \"") + QString::number(index) +
                                   QStringLiteral("\"."));
    return data;
}

// Searches by Equals rather than by ID and returns the first match in the set's order. Any member
// met on the way that lacks VizuEqualsObj ends the search with an exception.
VizuDataObjPtr VizuDataSet::GetDataByInstance(const VizuDataObjPtr& in_Data)
{
    static const QString method = QStringLiteral("VizuDataSet.GetDataByInstance");
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, AsVariant(in_Data), QStringLiteral("Data Instance"),
                                              false))
        return {};
    const auto wanted = Require<VizuEqualsObj>(in_Data, "VizuEqualsObj", method);
    const auto values = p_Data.Values();
    for (const auto& data : values) {
        if (Require<VizuEqualsObj>(data, "VizuEqualsObj", method)->Equals(wanted)) return data;
    }
    return {};
}

std::vector<Variant> VizuDataSet::GetDataKeys()
{
    return p_Data.Keys();
}

std::vector<VizuDataObjPtr> VizuDataSet::GetDataValues()
{
    return p_Data.Values();
}

Variant VizuDataSet::GetIDFromIdx(int32_t index)
{
    if (!IsValidIndex(index)) return -1;
    return p_Data.IdAt(index);
}

int32_t VizuDataSet::GetIdxFromID(const Variant& id)
{
    return p_Data.IndexOf(id);
}

QString VizuDataSet::GetName()
{
    return Event_GetName();
}

int32_t VizuDataSet::GetNextID()
{
    return GetProperty(Property_NextID).ToInt32();
}

// Reading a key that was never set throws instead of giving a default, so a flag has to be set
// before it is asked for.
Variant VizuDataSet::GetProperty(int32_t key)
{
    const auto it = p_Properties.find(key);
    if (it == p_Properties.end())
        throw OutOfBoundsException(QStringLiteral("VizuDataSet.GetProperty : No property with key ") +
                                   QString::number(key));
    return it->second;
}

void VizuDataSet::SetProperty(int32_t key, const Variant& value)
{
    p_Properties[key] = value;
}

bool VizuDataSet::Was_Added()
{
    return GetProperty(Property_WasAdded).ToBool();
}

QStringList VizuDataSet::GetXMLChildTags()
{
    return Event_GetXMLChildTags().value_or(QStringList());
}

QStringList VizuDataSet::GetXMLTags()
{
    return Event_GetXMLTags().value_or(QStringList());
}

// ---- Validity --------------------------------------------------------------

bool VizuDataSet::IsValid()
{
    const QString name = GetName();
    const double count = p_Data.Count();
    // The bound plus one has to equal the number of entries. With 3 entries the bound is 2, and 2
    // + 1 is checked against a range from 3 to 3.
    return VizuConstUtil_Number::CheckPositiveNumber(QStringLiteral("VizuDataSet.IsValid"), p_DataBound + 1,
                                                     name + QStringLiteral(" Data Count"), count, count);
}

bool VizuDataSet::IsValidIndex(int32_t index)
{
    static const QString method = QStringLiteral("VizuDataSet.IsValidIndex");
    // An empty set has the bound -1 and fails here, so the index is not compared with an upper
    // limit of -1 in the next check.
    if (!VizuConstUtil_Number::CheckPositiveNumber(method, p_DataBound, QStringLiteral("Data Bound"), 0, -1))
        return false;
    return VizuConstUtil_Number::CheckPositiveNumber(method, index, QStringLiteral("Index"), 0, p_DataBound);
}

// ---- Order -----------------------------------------------------------------

bool VizuDataSet::Sort_DataByKeys()
{
    QStringList texts;
    for (const auto& id : p_Data.Keys())
        texts.append(id.ToText());
    // IDs are compared as text, so "10" comes before "9". Upper and lower case matter only between
    // texts that are otherwise equal: "b", "a", "A" become "A", "a", "b".
    std::stable_sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    std::vector<Variant> ids;
    ids.reserve(static_cast<size_t>(texts.size()));
    for (const auto& text : texts)
        ids.emplace_back(text);
    SetKeysOrder(ids);
    return true;
}

// Rebuilds the map in the given order without losing entries. Unknown and repeated IDs are
// skipped, and entries not named follow in their old order. Holding 1, 2, 3 and given 3, 1, 3, 9,
// the result is 3, 1, 2 with a warning about the leftover.
void VizuDataSet::SetKeysOrder(const std::vector<Variant>& ids)
{
    const VizuDataSetMap old = std::move(p_Data);
    p_Data = VizuDataSetMap();
    for (const auto& id : ids) {
        bool held = false;
        // The held flag tells an entry whose pointer is null from an ID that is not there at all.
        auto data = old.Find(id, &held);
        if (held && !p_Data.Has(id)) p_Data.Append(id, std::move(data));
    }
    if (p_Data.Count() < old.Count()) {
        VizuModule_Log::LogWarning(QStringLiteral(
            "VizuDataSet.SetKeysOrder : Unsorted keys still remain after setting keys sort order."));
        for (int i = 0; i < old.Count(); ++i) {
            const Variant& id = old.IdAt(i);
            if (!p_Data.Has(id)) p_Data.Append(id, old.DataAt(i));
        }
    }
    m_CurrentIdxStale = true;
}

// ---- Text and locking ------------------------------------------------------

QString VizuDataSet::ToString()
{
    QString text;
    const auto values = p_Data.Values();
    for (const auto& data : values) {
        const QString part =
            Require<VizuPrintObj>(data, "VizuPrintObj", QStringLiteral("VizuDataSet.ToString"))->ToString();
        text = VizuModule_Strings::Append(text, part, EndOfLine(), true);
    }
    return text;
}

void VizuDataSet::Lock()
{
    // The lock is not tied to a thread: a second Lock by the same thread waits like any other, and
    // another thread may give the permit back.
    if (!p_Lock) return;
    p_Lock->acquire();
    m_Locked = true;
}

void VizuDataSet::Unlock()
{
    // Giving back a permit that was never taken would over-release it.
    if (p_Lock && m_Locked.exchange(false)) p_Lock->release();
}

// ---- XML -------------------------------------------------------------------

namespace {

XmlNode FirstTopLevelNode(const XmlDocument& doc)
{
    // A comment or processing instruction ahead of the root is not the data.
    if (const XmlNode root = doc.DocumentElement()) return root;
    return doc.FirstChild();
}

bool IsTextOrComment(const XmlNode& node)
{
    const XmlNodeType type = node.Type();
    return type == XmlNodeType::Text || type == XmlNodeType::Comment;
}

// "id" and the attributes, written as they are: file systems and IDs here
// are case-sensitive, so values are never lower-cased.
void WriteIDAndAttributes(const XmlNode& element, Object* object)
{
    if (auto* idObj = dynamic_cast<VizuIDObj*>(object))
        VizuConstUtil_XML::SetAttribute(element, QStringLiteral("id"), idObj->GetID().ToText(), true);
    if (auto* attribObj = dynamic_cast<VizuAttribObj*>(object)) {
        for (const QString& key : attribObj->AttribKeys())
            VizuConstUtil_XML::SetAttribute(element, key, attribObj->Attrib(key).ToText(), true);
    }
}

} // namespace

void VizuDataSet::BeginLoad()
{
    // Only the outermost load takes a snapshot. If handling a child starts another load on this
    // same set, the depth goes from 1 to 2 and the first snapshot stays in charge. Each BeginLoad
    // needs exactly one EndLoad, or the depth never returns to 0 and later loads take no snapshot.
    if (m_LoadDepth++ > 0) return;
    auto state = std::make_unique<LoadState>();
    state->data = p_Data;
    state->dataBound = p_DataBound;
    state->currentID = p_CurrentID;
    state->currentIdx = p_CurrentIdx;
    state->currentIdxStale = m_CurrentIdxStale;
    state->current = p_Current;
    state->currentDirty = p_CurrentDirty;
    state->properties = p_Properties;
    state->xmlNode = p_XMLNode;
    if (auto* idObj = dynamic_cast<VizuIDObj*>(this)) state->ownID = idObj->GetID();
    if (auto* attribObj = dynamic_cast<VizuAttribObj*>(this)) {
        for (const QString& key : attribObj->AttribKeys())
            state->attributes.emplace_back(key, attribObj->Attrib(key));
    }
    m_LoadState = std::move(state);
    // Called once the base snapshot is in place, so that a subclass can save its own fields beside
    // it.
    KeepLoadState();
}

void VizuDataSet::EndLoad(bool succeeded)
{
    if (--m_LoadDepth > 0) return;
    // The snapshot is moved out before any member is torn down. A tear-down that reaches back into
    // ClearData then finds no load under way and does not set members aside again.
    auto state = std::move(m_LoadState);
    if (!state) return;
    if (succeeded) {
        // The cleared members the loaded set no longer holds go now.
        if (state->clearedMembers.empty()) return;
        const auto values = p_Data.Values();
        // Members are compared by pointer, so an object that was cleared and then added again
        // during the load stays alive.
        const std::unordered_set<VizuDataObjPtr> held(values.begin(), values.end());
        for (const auto& data : state->clearedMembers)
            if (!held.contains(data)) DestroyMember(data);
        return;
    }
    p_Data = std::move(state->data);
    p_DataBound = state->dataBound;
    p_CurrentID = state->currentID;
    p_CurrentIdx = state->currentIdx;
    m_CurrentIdxStale = state->currentIdxStale;
    p_Current = state->current;
    p_CurrentDirty = state->currentDirty;
    p_Properties = std::move(state->properties);
    p_XMLNode = state->xmlNode;
    if (auto* idObj = dynamic_cast<VizuIDObj*>(this); idObj && state->ownID) idObj->SetID(*state->ownID);
    if (auto* attribObj = dynamic_cast<VizuAttribObj*>(this)) {
        for (const auto& [key, value] : state->attributes)
            attribObj->Attrib(key, value);
    }
    // Comes last, so a subclass restores its own fields on top of a base that is already back in
    // its earlier state.
    RollBackLoad();
}

void VizuDataSet::KeepLoadState() {}

void VizuDataSet::RollBackLoad() {}

XmlNode VizuDataSet::GetXMLObject(XmlDocument& doc, VizuXMLExportOptions& options)
{
    return Event_GetXMLObject(doc, options);
}

XmlNode VizuDataSet::GetXMLNode()
{
    return p_XMLNode;
}

bool VizuDataSet::Load(const QString& xml)
{
    static const QString method = QStringLiteral("VizuDataSet.Load");
    if (!VizuModule_Strings::CheckString(method, xml, QStringLiteral("XML String"))) return false;
    try {
        const XmlDocumentPtr doc = XmlDocument::Create(xml);
        return LoadNode(FirstTopLevelNode(*doc));
    } catch (const std::exception& e) {
        PrintCaught(e, method);
        return false;
    }
}

// Works in two stages. The node, its tag and its required attributes are checked first, while
// nothing has been changed; only then does the load begin and the content get stored. A node of
// the wrong kind is thus refused without a snapshot or a rollback.
bool VizuDataSet::LoadNode(const XmlNode& node)
{
    static const QString method = QStringLiteral("VizuDataSet.Load");
    const QString name = GetName();
    const auto failed = [this] {
        if (!p_IgnoreEvents) Event_FailedLoad();
        return false;
    };
    try {
        if (!VizuConstUtil_ValidObj::CheckIsValid(method, node.ToVariant(),
                                                  name + QStringLiteral(" XML Object"), false))
            return failed();
        const std::optional<QStringList> tags = Event_GetXMLTags();
        // Without a tag list, or for a text or comment node, the load fails whatever CheckXMLTags
        // answers; the call's result is not used.
        if (!tags || IsTextOrComment(node)) {
            VizuConstUtil_XML::CheckXMLTags(method, node.Name(), tags);
            return failed();
        }
        // Tag names match without regard to case, so a node named ITEM is accepted where the list
        // says "item".
        if (!tags->contains(node.Name(), Qt::CaseInsensitive)) {
            VizuModule_Log::LogError(method + QStringLiteral(" : ") + node.Name() +
                                     QStringLiteral(" is not a valid tag [") +
                                     tags->join(QStringLiteral(", ")) + QStringLiteral("]."));
            return failed();
        }
        auto* idObj = dynamic_cast<VizuIDObj*>(this);
        auto* attribObj = dynamic_cast<VizuAttribObj*>(this);
        // Collects every attribute LoadNodeContent is going to read, so that a missing one is
        // found before the first value is stored.
        QStringList required;
        if (idObj) required << QStringLiteral("id");
        if (attribObj) required << attribObj->AttribKeys();
        for (const QString& key : required) {
            if (!VizuConstUtil_XML::HasAttribute(node, key)) {
                VizuModule_Log::LogError(method + QStringLiteral(" : ") + name +
                                         QStringLiteral(" XML Object is missing the attribute: ") + key);
                return failed();
            }
        }
    } catch (const std::exception& e) {
        PrintCaught(e, method);
        return false;
    }

    BeginLoad();
    bool ok = false;
    try {
        ok = LoadNodeContent(node, name);
    } catch (const std::exception& e) {
        // The rollback must come before PrintCaught, which may throw the error again; the other
        // way round, the set would stay half loaded and the depth would stay raised.
        EndLoad(false);
        PrintCaught(e, method);
        return false;
    }
    // The load is closed before the events are raised, so a failure handler sees the restored set
    // and a success handler the finished one.
    EndLoad(ok);
    if (!ok) {
        if (!p_IgnoreEvents) Event_FailedLoad();
        return false;
    }
    if (!p_IgnoreEvents) Event_Loaded();
    return true;
}

// Stores the node, then the ID and attributes, then the children. It does not empty the set itself
// and undoes nothing on failure: returning false or throwing leaves the rollback to LoadNode.
bool VizuDataSet::LoadNodeContent(const XmlNode& node, const QString& name)
{
    p_XMLNode = node;
    Event_SetXMLObject(node);
    if (auto* idObj = dynamic_cast<VizuIDObj*>(this))
        idObj->SetID(VizuConstUtil_XML::GetAttributeValue(node, QStringLiteral("id")));
    if (auto* attribObj = dynamic_cast<VizuAttribObj*>(this)) {
        for (const QString& key : attribObj->AttribKeys())
            attribObj->Attrib(key, VizuConstUtil_XML::GetAttributeValue(node, key));
    }
    const QStringList childTags = Event_GetXMLChildTags().value_or(QStringList());
    // A set without child tags is complete once its own attributes have been read.
    if (childTags.isEmpty()) return true;
    for (const XmlNode& child : VizuConstUtil_XML::GetChildXMLNodes(node, childTags)) {
        if (!AddXMLChild(QStringLiteral("VizuDataSet.Load"), name, child)) return false;
    }
    return true;
}

bool VizuDataSet::AddXMLChild(const QString& method, const QString& name, const XmlNode& child)
{
    // The event's answer is reversed compared with the methods here: true means the child could
    // not be loaded, false means it was taken.
    if (!Event_AddXMLData(child)) return true;
    VizuModule_Log::LogError(method + QStringLiteral(" : ") + name +
                             QStringLiteral(" XML entry couldn't be loaded: ") + child.Name());
    return false;
}

bool VizuDataSet::LoadFrom(const XmlNode& parent)
{
    const QString name = GetName();
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("VizuDataSet.LoadFrom"), parent.ToVariant(),
                                              name + QStringLiteral(" XML Parent Object"), false)) {
        if (!p_IgnoreEvents) Event_FailedLoad();
        return false;
    }
    const std::optional<QStringList> tags = Event_GetXMLTags();
    if (!tags || tags->isEmpty()) {
        if (!p_IgnoreEvents) Event_FailedLoad();
        return false;
    }
    // Only the first tag is used to find the child, though LoadNode would accept any tag in the
    // list.
    return LoadNode(VizuConstUtil_XML::GetChildXMLNode(parent, tags->first()));
}

// Loads several XML texts as one unit: the first entry that fails undoes those before it as well.
// Texts that fail the string check are skipped and do not count as failures.
bool VizuDataSet::LoadArray(const QStringList& xmls)
{
    static const QString method = QStringLiteral("VizuDataSet.LoadArray");
    const QString name = GetName();
    BeginLoad();
    try {
        // The entries come from separate documents, so there is no single node to remember and the
        // stored one is emptied.
        p_XMLNode = XmlNode();
        Event_SetXMLObject(XmlNode());
        for (const QString& xml : xmls) {
            if (!VizuModule_Strings::CheckString(method, xml, QStringLiteral("XML String"))) continue;
            const XmlDocumentPtr doc = XmlDocument::Create(xml);
            if (!AddXMLChild(method, name, FirstTopLevelNode(*doc))) {
                EndLoad(false);
                return false;
            }
        }
    } catch (const std::exception& e) {
        EndLoad(false);
        PrintCaught(e, method);
        return false;
    }
    EndLoad(true);
    if (!p_IgnoreEvents) Event_Loaded();
    return true;
}

// Same all-or-nothing rule as for texts, but the nodes are already parsed and go straight to
// AddXMLChild.
bool VizuDataSet::LoadArray(const QList<XmlNode>& nodes)
{
    static const QString method = QStringLiteral("VizuDataSet.LoadArray");
    const QString name = GetName();
    BeginLoad();
    try {
        p_XMLNode = XmlNode();
        Event_SetXMLObject(XmlNode());
        for (const XmlNode& node : nodes) {
            if (!AddXMLChild(method, name, node)) {
                EndLoad(false);
                return false;
            }
        }
    } catch (const std::exception& e) {
        EndLoad(false);
        PrintCaught(e, method);
        return false;
    }
    EndLoad(true);
    if (!p_IgnoreEvents) Event_Loaded();
    return true;
}

// Adds one child to what the set already holds. The stored node is left as it is, and neither
// Event_Loaded nor Event_FailedLoad is raised here.
bool VizuDataSet::LoadEntry(const XmlNode& node)
{
    static const QString method = QStringLiteral("VizuDataSet.LoadEntry");
    BeginLoad();
    try {
        const bool ok = AddXMLChild(method, GetName(), node);
        EndLoad(ok);
        return ok;
    } catch (const std::exception& e) {
        EndLoad(false);
        PrintCaught(e, method);
        return false;
    }
}

bool VizuDataSet::LoadEntry(const QString& xml)
{
    static const QString method = QStringLiteral("VizuDataSet.LoadEntry");
    if (!VizuModule_Strings::CheckString(method, xml, QStringLiteral("XML String"))) return false;
    XmlNode node;
    try {
        // Parsing happens before the load begins, so a malformed text needs no rollback.
        node = FirstTopLevelNode(*XmlDocument::Create(xml));
    } catch (const std::exception& e) {
        PrintCaught(e, method);
        return false;
    }
    return LoadEntry(node);
}

bool VizuDataSet::Save(XmlNode parent, XmlDocument& doc, VizuXMLExportOptions& options)
{
    static const QString method = QStringLiteral("VizuDataSet.Save");
    const QString name = GetName();
    // Kept for the catch block: an exception between the increment and decrement of the line
    // prefix would otherwise leave the caller's options indented too deep.
    const int32_t level = options.p_Indents;
    try {
        // A cancelled save counts as success, so an enclosing set does not report itself as
        // incomplete.
        if (!p_IgnoreEvents && Event_CancelSaveData()) return true;
        QString tag;
        // True unless events are on and the handler asks to leave the changes out. In that case,
        // or when no usable tag exists, the node kept from loading is written in place of a newly
        // built one.
        bool rebuild = !(!p_IgnoreEvents && Event_CancelSaveDataChanges());
        if (rebuild) {
            const std::optional<QStringList> tags = Event_GetXMLTags();
            rebuild = tags && !tags->isEmpty() && !tags->first().isEmpty();
            if (rebuild) tag = tags->first();
        }
        if (!rebuild) return SaveStoredNode(parent, doc, options, name);

        XmlNode element = Event_GetXMLObject(doc, options);
        // An element supplied by the event is used as it comes; the ID and attributes are written
        // only to one created here.
        if (!element) {
            element = doc.CreateElement(tag);
            WriteIDAndAttributes(element, this);
        }
        bool complete = true;
        options.IncrementLinePrefix();
        const auto values = p_Data.Values();
        for (const auto& data : values) {
            if (!VizuConstUtil_ValidObj::CheckIsValid(method, AsVariant(data),
                                                      name + QStringLiteral(" Data Object"), true)) {
                // A member that cannot be saved is left out and the others still follow. The
                // result is then false although the element is written and Event_Saved is raised.
                complete = false;
                continue;
            }
            if (!p_IgnoreEvents && Event_CancelSaveDataEntry(data)) continue;
            if (const auto set = ObjectCast::Cast<VizuDataSet>(data)) {
                // Save stands to the left of && so that it runs even when an earlier member has
                // failed; swapped, the remaining nested sets would be skipped. A nested set
                // appends its own element and raises its own events.
                complete = set->Save(element, doc, options) && complete;
                continue;
            }
            const XmlNode child = ChildElement(data, doc, options);
            if (!VizuConstUtil_ValidObj::CheckIsValid(method, child.ToVariant(),
                                                      name + QStringLiteral(" Data XML Object"), false)) {
                complete = false;
                continue;
            }
            VizuConstUtil_XML::AppendNewLine(element, doc, options);
            VizuConstUtil_XML::AppendNode(element, child);
        }
        // The indent goes back before the line breaks are added, so the closing tag lines up with
        // the opening one and not with the children.
        options.DecrementLinePrefix();
        VizuConstUtil_XML::AppendNewLine(element, doc, options);
        VizuConstUtil_XML::AppendNewLine(parent, doc, options);
        VizuConstUtil_XML::AppendNode(parent, element);
        // The element's parent is read back to confirm that the append took effect.
        if (element.Parent() != parent) {
            VizuModule_Log::LogError(method + QStringLiteral(" : ") + name +
                                     QStringLiteral(" XML Object couldn't be added to its parent."));
            return false;
        }
        if (!p_IgnoreEvents) Event_Saved();
        return complete;
    } catch (const std::exception& e) {
        options.p_Indents = level;
        options.p_IndentString.clear();
        PrintCaught(e, method);
        return false;
    }
}

// Tries three sources in turn: the set's event, the object's own GetXMLObject, and a new element
// named after the object's first tag. An empty node is returned when none applies, and Save then
// skips the member and reports an incomplete result.
XmlNode VizuDataSet::ChildElement(const VizuDataObjPtr& data, XmlDocument& doc, VizuXMLExportOptions& options)
{
    if (XmlNode child = Event_GetXMLChildObject(data, doc, options)) return child;
    const auto xmlObj = Require<VizuXMLObj>(data, "VizuXMLObj", QStringLiteral("VizuDataSet.Save"));
    if (XmlNode child = xmlObj->GetXMLObject(doc, options)) return child;
    const QStringList tags = xmlObj->GetXMLTags();
    if (tags.isEmpty() || tags.first().isEmpty()) return {};
    XmlNode child = doc.CreateElement(tags.first());
    WriteIDAndAttributes(child, data.get());
    return child;
}

bool VizuDataSet::SaveStoredNode(const XmlNode& parent, XmlDocument& doc, VizuXMLExportOptions& options,
                                 const QString& name)
{
    static const QString method = QStringLiteral("VizuDataSet.Save");
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, p_XMLNode.ToVariant(),
                                              QStringLiteral("Stored ") + name + QStringLiteral(" XML Node"),
                                              false)) {
        if (!p_IgnoreEvents) Event_FailedSave();
        return false;
    }
    // The stored node may belong to the document it was loaded from, and a DOM node has to be
    // imported before it can be placed in another document.
    const XmlNode copy = VizuConstUtil_XML::ImportXMLNodeVizu(doc, options, p_XMLNode);
    if (!copy) return false;
    VizuConstUtil_XML::AppendNode(parent, copy);
    return copy.Parent() == parent;
}
