/*
 * Lets a test watch a data set from the inside: when the base class calls one of its event
 * methods, the override here adds the event's name to a list and returns an answer the test chose
 * beforehand. The list then shows which events came and in what order. Answers have to be set
 * before the call that raises the event, and they stay in force until the test changes them. Held
 * items keep their own counters, and log lines are collected separately, so effects on the data
 * and on the log can be checked beside the event order.
 */
#pragma once

// A data set subclass that records the events it is offered and answers
// scripted values, a small held object, and a log catcher for the tests of
// the data sets.

#include "library/data/VizuDataSet.h"
#include "library/data/VizuMultiSelectDataSet.h"
#include "library/files/VizuModule_Log.h"

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <QMap>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// Readable QString values in failure messages of these tests.
static inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
// Stands in the global namespace next to the QString version, because GoogleTest finds PrintTo
// through the namespace of the argument's type. It is static inline so that each source file
// including this header can have its own copy.
static inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '[' << texts.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace dstest {

// Calls that would change or end a real object are mostly just counted here, so a test that keeps
// a pointer to the item can see what was done to it.
class Item : public virtual VizuDataObj,
             public virtual VizuIDObj,
             public virtual VizuEqualsObj,
             public virtual VizuDestroyableObj,
             public virtual VizuPrintObj,
             public virtual VizuValidObj
{
public:
    explicit Item(Variant id = {}, QString text = {}) : m_id(std::move(id)), m_text(std::move(text)) {}

    Variant GetID() override { return m_id; }
    // Counts each call, even one that sets the ID the item already has.
    void SetID(const Variant& id) override
    {
        m_id = id;
        ++setIDCalls;
    }
    // Equality rests on the text alone: two items with different IDs and the same text are equal.
    // The cast gives null for a null pointer or an object of another type, and the answer is then
    // false.
    bool Equals(const std::shared_ptr<VizuEqualsObj>& other) override
    {
        const auto item = std::dynamic_pointer_cast<Item>(other);
        return item && item->m_text == m_text;
    }
    // An ordinary method, not the C++ destructor. The item stays usable afterwards, and a second
    // call shows up as a count of 2.
    void Destructor() override { ++destroyed; }
    QString ToString() override { return m_text; }
    bool IsValid() override { return valid; }

    QString Text() const { return m_text; }

    int setIDCalls = 0;
    int destroyed = 0;
    // Public so that a test can turn the item invalid at any time, even after it was handed to a
    // data set.
    bool valid = true;

private:
    Variant m_id;
    QString m_text;
};

using ItemPtr = std::shared_ptr<Item>;

// The item is shared, so the caller's pointer and one held by a data set lead to the same
// counters.
inline ItemPtr MakeItem(const Variant& id, const QString& text = {})
{
    return std::make_shared<Item>(id, text);
}

// Records every event by name and answers what the test scripted.
template <typename Base> class Recording : public Base
{
public:
    // Names in the order of the calls, without the Event_ prefix of the methods.
    QStringList events;
    // A name that is missing here answers false. CancelSaveDataEntry does not look here; it goes
    // by skipOnSave.
    QMap<QString, bool> cancel; // event name -> answer of a Cancel* event
    // Returned for every call, whatever ID or data the event carries.
    VizuDataSet::e_Result addAction = VizuDataSet::e_Result::NotHandled;
    VizuDataSet::e_Result removeAction = VizuDataSet::e_Result::NotHandled;
    QString name;
    // Unset and an empty list are two different answers, and both reach the base class as they
    // are.
    std::optional<QStringList> tags;
    std::optional<QStringList> childTags;

    using Base::AddData_Action;
    using Base::GetIDFromIdx;
    using Base::GetIdxFromID;
    using Base::GetXMLNode;
    using Base::p_IgnoreEvents;
    using Base::SetKeysOrder;
    using Base::Sort_DataByKeys;

    // Empties the list alone. The scripted answers stay, so a test can prepare a set, clear the
    // list and then watch a single step.
    void ClearEvents() { events.clear(); }

    // Answers of the XML events; unset ones answer the neutral value.
    std::function<bool(const XmlNode&)> onAddXML;
    // Receives the document the event was given, but not the export options.
    std::function<XmlNode(const VizuDataObjPtr&, XmlDocument&)> onChildObject;

protected:
    // The name is recorded before the answer is looked up, so a cancelled step is in the list as
    // well. With cancel["CancelAddData"] set to true, Event_CancelAddData adds its name and
    // returns true. value() does not insert a missing name into the map.
    bool Answer(const QString& event)
    {
        events << event;
        return cancel.value(event, false);
    }

    void Event_AddedData() override { events << QStringLiteral("AddedData"); }
    bool Event_CancelAddData() override { return Answer(QStringLiteral("CancelAddData")); }
    bool Event_CancelRemoveData() override { return Answer(QStringLiteral("CancelRemoveData")); }
    bool Event_CancelSaveData() override { return Answer(QStringLiteral("CancelSaveData")); }
    bool Event_CancelSaveDataChanges() override { return Answer(QStringLiteral("CancelSaveDataChanges")); }
    // Decides for each entry by its text, so one save can skip some items and keep others. Data
    // that is not an Item answers false and is therefore not skipped.
    bool Event_CancelSaveDataEntry(const VizuDataObjPtr& data) override
    {
        events << QStringLiteral("CancelSaveDataEntry");
        const auto item = std::dynamic_pointer_cast<Item>(data);
        return item && skipOnSave.contains(item->Text());
    }
    bool Event_CancelSelectData() override { return Answer(QStringLiteral("CancelSelectData")); }
    bool Event_CancelSetData() override { return Answer(QStringLiteral("CancelSetData")); }
    // Neither the ID nor the data is kept; a test that needs them has to look at the data set
    // itself.
    VizuDataSet::e_Result Event_AddData_Action(const Variant&, const VizuDataObjPtr&) override
    {
        events << QStringLiteral("AddData_Action");
        return addAction;
    }
    VizuDataSet::e_Result Event_RemoveData_Action(const Variant&) override
    {
        events << QStringLiteral("RemoveData_Action");
        return removeAction;
    }
    // Calling an empty std::function would throw, so an unset handler is tested for first and
    // answers false.
    bool Event_AddXMLData(const XmlNode& node) override
    {
        events << QStringLiteral("AddXMLData");
        return onAddXML ? onAddXML(node) : false;
    }
    // Without a handler the answer is a default-made XmlNode.
    XmlNode Event_GetXMLChildObject(const VizuDataObjPtr& data, XmlDocument& doc,
                                    VizuXMLExportOptions&) override
    {
        events << QStringLiteral("GetXMLChildObject");
        return onChildObject ? onChildObject(data, doc) : XmlNode();
    }
    void Event_FailedLoad() override { events << QStringLiteral("FailedLoad"); }
    void Event_FailedSave() override { events << QStringLiteral("FailedSave"); }
    // This query and the two for tags leave no entry in the list, so an expected list does not
    // depend on how often they are asked.
    QString Event_GetName() override { return name; }
    std::optional<QStringList> Event_GetXMLChildTags() override { return childTags; }
    std::optional<QStringList> Event_GetXMLTags() override { return tags; }
    void Event_Loaded() override { events << QStringLiteral("Loaded"); }
    void Event_RemovedData() override { events << QStringLiteral("RemovedData"); }
    void Event_Saved() override { events << QStringLiteral("Saved"); }
    void Event_SelectedDataCanceled() override { events << QStringLiteral("SelectedDataCanceled"); }
    void Event_SelectedInvalidData() override { events << QStringLiteral("SelectedInvalidData"); }
    void Event_SelectedValidData() override { events << QStringLiteral("SelectedValidData"); }
    void Event_SetCurrentDirty() override { events << QStringLiteral("SetCurrentDirty"); }
    void Event_SetData() override { events << QStringLiteral("SetData"); }
    // Records that the event came, but not which node it carried.
    void Event_SetXMLObject(const XmlNode&) override { events << QStringLiteral("SetXMLObject"); }

public:
    // Texts of the items to leave out when saving. Method bodies above may use it because they are
    // compiled as if the class were complete.
    QStringList skipOnSave;
};

// Records SelectedData on top of the shared events. RecordingMultiSet has no such override, so its
// list holds no entry of that name.
class RecordingSet : public Recording<VizuDataSet>
{
protected:
    void Event_SelectedData() override { events << QStringLiteral("SelectedData"); }
};

class RecordingMultiSet : public Recording<VizuMultiSelectDataSet>
{
public:
    // Left unset it has the same effect as NotHandled, through value_or below.
    std::optional<VizuDataSet::e_Result> removeMultiAction;

protected:
    bool Event_CancelRemoveMulti() override { return Answer(QStringLiteral("CancelRemoveMulti")); }
    bool Event_CancelSelectMulti() override { return Answer(QStringLiteral("CancelSelectMulti")); }
    // The IDs to be removed are not recorded, just the fact that the event came.
    VizuDataSet::e_Result Event_RemoveMulti_Action(const std::vector<Variant>&) override
    {
        events << QStringLiteral("RemoveMulti_Action");
        return removeMultiAction.value_or(VizuDataSet::e_Result::NotHandled);
    }
    void Event_RemovedMulti() override { events << QStringLiteral("RemovedMulti"); }
    void Event_SelectedMulti() override { events << QStringLiteral("SelectedMulti"); }
    void Event_SelectedMultiCanceled() override { events << QStringLiteral("SelectedMultiCanceled"); }
};

// Collects log lines for the life of the object.
class LogCatcher
{
public:
    using Level = VizuModule_Log::e_Level;

    // Matches the complete message. For messages whose end varies, CountStarting compares only the
    // beginning.
    int Count(Level level, const QString& message) const
    {
        return static_cast<int>(m_capture.Messages(level).count(message));
    }
    int CountStarting(Level level, const QString& prefix) const
    {
        int n = 0;
        // Letter case counts here, as startsWith is called with its default setting.
        for (const QString& message : m_capture.Messages(level))
            n += message.startsWith(prefix) ? 1 : 0;
        return n;
    }
    bool Has(Level level, const QString& message) const { return m_capture.Contains(level, message); }
    int Count(Level level) const { return static_cast<int>(m_capture.Messages(level).size()); }
    // Looks at lines of all levels, so a stray debug or info line makes it false as well.
    bool Empty() const { return m_capture.Lines().empty(); }
    // Joins the messages into one text, handy as the explanation of a failed check.
    QString All() const { return m_capture.Messages().join(QLatin1Char('\n')); }
    void Clear() { m_capture.Clear(); }

private:
    // Collecting starts when this member is built, so a LogCatcher has to be declared before the
    // code whose lines it should see.
    VizuModule_Log::TestCapture m_capture;
};

} // namespace dstest
