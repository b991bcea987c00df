#pragma once

#include "idml/IDML_CombStyleRegistryObj.h"
#include "idml/IDML_Style.h"
#include "model/base/QMDataSet.h"
#include "model/styles/QMCombStyle.h"
#include "textkit/pictures/QMModule_FTC.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The registry of an assignment's combined styles: one QMCombStyle per
// distinct mix of paragraph style, paragraph manual style, character style
// and character manual style, numbered 1, 2, 3 ... in order of creation (so a
// record's index is its ID less 1), its display attributes resolved once from
// the document styles along their BasedOn chains and its font colour from the
// swatches. It also keeps the "copied" combined style of Copy Style and Paste
// Style, and names records for the editor's style tags.
//
// Stories ask GetStyle while they load (the load task); the editor, the
// windows and the style tags read on the main thread. The key cache and the
// name cache are filled under one lock. Read-only through the data set:
// nothing removed, replaced or saved; selecting a record notifies the
// assignment.
class QMCombStyles : public QMDataSet,
                     public IDML_CombStyleRegistryObj,
                     public QMModule_FTC::CombinedStyleRegistry
{
public:
    QMCombStyles() = default;

    // The twelve display attribute keys, in the order GetStyle resolves them
    // (the tail of a document style's and of a combined style's keys).
    static const QStringList& AttribKeys();

    // The data set's Clear, no copied style, both caches emptied, IDs from 1 again.
    void Clear() override;
    // The record of the mix, created and resolved on its first request. A
    // character or paragraph style that the document does not hold is logged
    // once; its record stays without display attributes but keeps the four
    // IDs, and is the answer on the first request as on every later one. Nil
    // only when the data set refuses the record.
    virtual QMCombStylePtr GetStyle(const QString& paragraphStyleID, const QString& paragraphManualStyleID,
                                    const QString& characterStyleID, const QString& characterManualStyleID);
    // The record of the document's default paragraph and character styles.
    virtual QMCombStylePtr GetDefault();
    // The record's name, kept once worked out. For an ID that names no record:
    // an error line and the empty text, nothing kept.
    virtual QString GetStyleName(int32_t id);

    // Copy Style and Paste Style. Each change of the copied style notifies
    // the assignment.
    virtual void Copy_CurrentStyle();
    virtual void SelectCopiedByID(int32_t id);
    virtual void SelectCopiedByIdx(int32_t index);
    // The copied record; nil when the copied ID names none.
    virtual QMCombStylePtr GetCopiedStyle();
    virtual int32_t GetCopiedStyleID();
    virtual int32_t GetCopiedStyleIdx();
    // The copied record's name; empty without one.
    virtual QString GetCopiedStyleName();
    virtual bool HasCopiedStyle();

    // IDML_CombStyleRegistryObj: GetStyle's record's ID, -1 without a record.
    int32_t GetCombinedStyleID(const QString& paragraphStyleID, const QString& paragraphManualStyleID,
                               const QString& characterStyleID,
                               const QString& characterManualStyleID) override;
    // QMModule_FTC::CombinedStyleRegistry, for the kit's style tags.
    using VizuDataSet::HasData;
    bool HasData() const override;
    QString GetStyleName(int32_t id) const override;

protected:
    // Index i is ID i + 1, unchecked.
    Variant GetIDFromIdx(int32_t index) override;
    using VizuDataSet::GetIdxFromID;
    // ID i is index i - 1, unchecked.
    virtual int32_t GetIdxFromID(int32_t id);
    // The first non-empty value of the key among the styles, in their order.
    virtual QString GetStyleAttribute(const QList<IDML_StylePtr>& styles, const QString& key);

    bool Event_CancelRemoveData() override { return true; }
    bool Event_CancelSaveData() override { return true; }
    bool Event_CancelSaveDataChanges() override { return true; }
    bool Event_CancelSaveDataEntry(const VizuDataObjPtr&) override { return true; }
    bool Event_CancelSetData() override { return true; }
    QString Event_GetName() override { return QStringLiteral("Styles"); }
    // "Selected Style: " and the current ID, to the assignment.
    void Event_SelectedData() override;
    void Event_SelectedDataCanceled() override;

private:
    struct Chains;
    void Resolve(QMCombStyle& record);
    // One side of a mix: its manual style into all, its style and BasedOn
    // ancestors into all and into the chain. False when the style itself is
    // not held.
    bool GatherSide(const QString& manualID, const QString& styleID, const QString& prefix, Chains& chains,
                    QList<IDML_StylePtr>& chain);
    void Notify(const QString& message);

    std::optional<QHash<QString, QMCombStylePtr>> p_HashCodes;
    std::optional<QHash<int32_t, QString>> p_StyleNames;
    int32_t p_CopiedID = -1;
    int32_t p_CopiedIdx = -1;
    bool p_HasCopiedStyle = false;

    // Guards the two caches and the records' creation.
    mutable std::mutex m_mutex;
};
