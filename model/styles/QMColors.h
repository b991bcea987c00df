#pragma once

#include "model/base/QMDataSet.h"
#include "model/styles/QMColor.h"

// The swatches of an assignment, keyed by swatch ID, loaded from the text of
// "Resources/Graphic.xml" (the data set's Load). Read-only through the data
// set: nothing is removed or replaced, and saving writes nothing. The first
// swatch of an ID stays.
class QMColors : public QMDataSet
{
public:
    QMColors() = default;

    // The swatch under the ID; nil, without a message, when there is none.
    virtual QMColorPtr GetColorByID(const Variant& id);

protected:
    // A QMColor under its own ID; a swatch the data set refuses is left out
    // and the load goes on.
    bool Event_AddXMLData(const XmlNode& element) override;
    bool Event_CancelRemoveData() override { return true; }
    bool Event_CancelSaveData() override { return true; }
    bool Event_CancelSaveDataChanges() override { return true; }
    bool Event_CancelSaveDataEntry(const VizuDataObjPtr&) override { return true; }
    bool Event_CancelSetData() override { return true; }
    QString Event_GetName() override { return QStringLiteral("Colors"); }
    std::optional<QStringList> Event_GetXMLChildTags() override
    {
        return QStringList{QStringLiteral("Color")};
    }
    std::optional<QStringList> Event_GetXMLTags() override
    {
        return QStringList{QStringLiteral("idPkg:Graphic")};
    }
};
