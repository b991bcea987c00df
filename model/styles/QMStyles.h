#pragma once

#include "idml/IDML_Style.h"
#include "idml/IDML_StyleRegistryObj.h"
#include "model/base/QMDataSet.h"

#include <QByteArray>
#include <QHash>

// The paragraph and character styles of an assignment's document, keyed by
// their IDs, loaded from the text of "Resources/Styles.xml" (the data set's
// Load), and the manual styles the stories register while they load. Flat:
// groups only decide the order of adding. Read-only through the data set
// (nothing removed, replaced or saved) and never selected; adding still makes
// a style the current item. While reading it notes the document's default
// paragraph and character styles in QMModule_LoadInfo.
//
// Equal styles are found through an index by hash code (the first held style
// of each code), so registering the manual styles of a long story does not
// compare each with every held style.
class QMStyles : public QMDataSet, public IDML_StyleRegistryObj
{
public:
    QMStyles() = default;

    // The first held style equal to the given one (the same hash code), else
    // the given style after adding it; nil when it is refused.
    IDML_StylePtr AddOrFindStyle(const IDML_StylePtr& style, bool freshID) override;
    int32_t GetDataBound() override;
    // For a style: the first held style with its hash code.
    VizuDataObjPtr GetDataByInstance(const VizuDataObjPtr& in_Data) override;
    // Nil when none is held; no message for a text ID.
    virtual IDML_StylePtr GetStyleByID(const Variant& id);
    virtual IDML_StylePtr GetStyleByIdx(int32_t index);
    bool HasID(const Variant& id) override;

protected:
    void AddData_Action(const Variant& id, const VizuDataObjPtr& data) override;
    // A group read to any depth, or one style. An exception while one element
    // is read is logged; the load goes on with its next sibling.
    virtual void AddXMLObject(const XmlNode& element);

    bool Event_AddXMLData(const XmlNode& element) override;
    bool Event_CancelRemoveData() override { return true; }
    bool Event_CancelSaveData() override { return true; }
    bool Event_CancelSaveDataChanges() override { return true; }
    bool Event_CancelSaveDataEntry(const VizuDataObjPtr&) override { return true; }
    bool Event_CancelSelectData() override { return true; }
    bool Event_CancelSetData() override { return true; }
    QString Event_GetName() override { return QStringLiteral("Styles"); }
    std::optional<QStringList> Event_GetXMLChildTags() override;
    std::optional<QStringList> Event_GetXMLTags() override
    {
        return QStringList{QStringLiteral("idPkg:Styles")};
    }

private:
    void AddStyleElement(const XmlNode& element, const QString& defaultMarker, QString& defaultID);
    IDML_StylePtr FindEqual(const IDML_StylePtr& style);
    void RebuildIndex();

    QHash<QByteArray, Variant> p_FirstIDByHash;
    // How many held entries the index covers; anything else means it is stale.
    int32_t p_IndexedCount = 0;
};
