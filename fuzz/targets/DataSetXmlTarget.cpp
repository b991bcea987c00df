// Data-set XML as the program stores its collections: a set of items, each an
// element with an id and a label. A load that fails leaves the set as it was;
// a set that loaded saves and loads again to the same members.
#include "framework/XmlDocument.h"
#include "FuzzTarget.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/data/VizuDataSet.h"
#include "library/data/VizuXMLExportOptions.h"

namespace {

// A minimal member whose state is just an id and a label. Both Attrib overloads ignore the key
// they are given, which is why callers here can pass an empty one.
class Item : public virtual VizuDataObj,
             public virtual VizuIDObj,
             public virtual VizuDestroyableObj,
             public virtual VizuXMLObj,
             public virtual VizuAttribObj
{
public:
    Variant GetID() override { return m_id; }
    void SetID(const Variant& id) override { m_id = id; }
    void Destructor() override {}
    QStringList GetXMLChildTags() override { return {}; }
    XmlNode GetXMLObject(XmlDocument&, VizuXMLExportOptions&) override { return {}; }
    QStringList GetXMLTags() override { return {QStringLiteral("Item")}; }
    void Load(const XmlNode&) override {}
    Variant Attrib(const QString&) override { return m_label; }
    void Attrib(const QString&, const Variant& value) override { m_label = value.ToText(); }
    QStringList AttribKeys() override { return {QStringLiteral("label")}; }

private:
    Variant m_id;
    QString m_label;
};

class Items : public VizuDataSet
{
public:
    // Gives one "id=label" line for each member, so two sets can be compared as text; id 1 with
    // label a becomes "1=a". The order of GetDataKeys counts in that comparison. The cast is used
    // unchecked, so the set must hold nothing but Item objects.
    QString Members()
    {
        QString text;
        for (const Variant& id : GetDataKeys())
            text += id.ToText() + QLatin1Char('=') +
                    std::dynamic_pointer_cast<Item>(GetDataByID(id))->Attrib(QString()).ToText() +
                    QLatin1Char('\n');
        return text;
    }

protected:
    std::optional<QStringList> Event_GetXMLTags() override { return QStringList{QStringLiteral("Items")}; }
    std::optional<QStringList> Event_GetXMLChildTags() override
    {
        return QStringList{QStringLiteral("Item")};
    }
    bool Event_AddXMLData(const XmlNode& node) override
    {
        // The member gets its id and label from the node's attributes before it joins the set.
        auto item = std::make_shared<Item>();
        item->SetID(VizuConstUtil_XML::GetAttributeValue(node, QStringLiteral("id")));
        item->Attrib(QString(), VizuConstUtil_XML::GetAttributeValue(node, QStringLiteral("label")));
        AddData(item, false);
        return !Was_Added();
    }
};

} // namespace

QM_FUZZ_TARGET(dataset_xml)
{
    // Bytes that are not valid UTF-8 become replacement characters, so the loader is given text
    // whatever the input holds.
    const QString xml = QString::fromUtf8(data);
    auto set = VizuDataSet::Create<Items>();
    // One member is present before the load. With an empty set, a failed load that cleared
    // everything would look the same as one that changed nothing.
    auto kept = std::make_shared<Item>();
    kept->SetID(QStringLiteral("kept"));
    set->AddData(kept, false);
    const QString before = set->Members();
    if (!set->Load(xml)) return set->Members() == before ? "" : "a failed load changed the set";

    const XmlDocumentPtr doc = XmlDocument::Create();
    VizuXMLExportOptions options(QStringLiteral("\t"));
    // A save that is refused ends the run without counting as a broken promise.
    if (!set->Save(doc->DocumentNode(), *doc, options)) return {};
    // The second set starts empty, without the "kept" member, so what it holds afterwards comes
    // from the saved text alone.
    auto again = VizuDataSet::Create<Items>();
    if (!again->Load(doc->ToString())) return "a saved set did not load";
    // The comparison is with the set as it stood after loading, not with the earlier snapshot, so
    // it holds whether or not the load retained "kept".
    if (again->Members() != set->Members()) return "a saved set loaded with other members";
    set->Destructor();
    again->Destructor();
    return {};
}
