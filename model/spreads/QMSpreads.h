#pragma once

#include "model/base/QMDataSet.h"
#include "model/spreads/QMDeferredPicture.h"
#include "model/spreads/QMSpread.h"
#include "model/spreads/QMStoryPreview.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <QHash>
#include <QImage>
#include <QString>
#include <utility>
#include <vector>

// The assignment's spreads and master spreads, keyed by spread ID, read from
// the spread files of "Original.idml" and given their pictures from the page
// previews. A spread's place in the collection, from 0, is its spread index,
// which stories key their outlines by and notes store as "SpreadIdx": the
// master spreads, then the spreads, each in the order the load hands them
// (the document's own order), fixed once loaded. Keeps the current spread,
// links the spreads a user may step through, and builds one story's outlines
// per spread. Read-only through the data set.
class QMSpreads : public QMDataSet
{
public:
    using StoryPreviews = std::map<int32_t, QMStoryPreviewPtr>;

    QMSpreads() = default;

    // Links each selectable spread to the next and the previous one; master
    // spreads take part only while QMPrefs::kIncludeMasterSpreadStories is on.
    virtual void CalculateIndexes();
    virtual bool CanSelectNextSpread();
    virtual bool CanSelectPreviousSpread();
    // Clears the data set, drops the page-item cache and empties the links.
    void Clear() override;
    // The story's outline on every spread that holds page items of the story,
    // keyed by spread index; the rectangles are the page items' own. The
    // items are found through an index by story ID (letter case ignored),
    // built with the page-item cache and again whenever a spread's list grew.
    virtual StoryPreviews GenPreviews(const Variant& storyID);
    // Without a current spread (or an invalid collection, logged): empty text.
    virtual QString GetCurrentName();
    // The current spread's own list; a new empty one without a current spread.
    virtual QMSpread::PageItemListPtr GetCurrentPageItems();
    virtual std::vector<QMPagePtr> GetCurrentPages();
    virtual QMSpreadPtr GetCurrentSpread();
    // The first call after a load starts decoding the other spreads' pictures
    // in the background.
    virtual QImage GetCurrentSpreadPicture();
    // The localized caption "Spread" or "MasterSpread", " - " and the name in
    // double quotes; empty without a current spread.
    virtual QString GetCurrentSpreadTitle();
    // The number of leading master spreads.
    virtual int32_t GetMasterSpreadCount();
    virtual QMSpreadPtr GetSpreadByID(const Variant& id);
    virtual QMSpreadPtr GetSpreadByIdx(int32_t index);
    virtual bool IsCurrentMaster();
    // The first regular spread; none when all are master spreads.
    virtual void SelectFirstSpread();
    virtual void SelectNextSpread();
    virtual void SelectPreviousSpread();

protected:
    // One spread of a spread file's root or of the element itself.
    virtual void AddXMLObject(const XmlNode& node);
    // Gives every valid page its preview from the assignment's previews
    // folder, then has each spread compose its picture. The files are read
    // and their headers checked now; the pixels are decoded when first asked
    // for, or before that in the background (DecodeInBackground).
    virtual void LoadPages();
    // The data set's own set-up and two empty link maps.
    void Setup() override;

    bool Event_AddXMLData(const XmlNode& element) override;
    bool Event_CancelRemoveData() override { return true; }
    bool Event_CancelSaveData() override { return true; }
    bool Event_CancelSaveDataChanges() override { return true; }
    bool Event_CancelSaveDataEntry(const VizuDataObjPtr&) override { return true; }
    bool Event_CancelSetData() override { return true; }
    QString Event_GetName() override { return QStringLiteral("Spreads"); }
    std::optional<QStringList> Event_GetXMLChildTags() override
    {
        return QStringList{QStringLiteral("Spread"), QStringLiteral("MasterSpread")};
    }
    std::optional<QStringList> Event_GetXMLTags() override
    {
        return QStringList{QStringLiteral("idPkg:Spreads"), QStringLiteral("idPkg:MasterSpreads")};
    }
    // Pictures, order, links.
    void Event_Loaded() override;
    // kChangedPreview and kChangedSpreadList and the notice "Set Spread <ID>".
    void Event_SelectedData() override;

private:
    bool CanSelectSpread(const QMSpreadPtr& spread);
    // The collection's own validity under the method's name.
    bool CheckSelf(const QString& method);
    // Master spreads first, each kind in the order it was loaded.
    void OrderSpreads();
    // Starts on the spreads' pictures not made yet, on a thread of its own;
    // stopped by the next load and by Clear.
    void DecodeInBackground();
    // Starts on the first spread shown after a load, on the same thread.
    void DecodeFirstShown();

    // The cached lists' items by case-folded story ID, each with its spread
    // index, in spread order and list order; and the list sizes it was built from.
    void IndexPageItemsByStory();
    bool IsStoryIndexCurrent() const;

    std::map<int32_t, int32_t> p_NextIndexMap;
    std::optional<std::map<int32_t, QMSpread::PageItemListPtr>> p_PageItemsBySpread;
    QHash<QString, std::vector<std::pair<int32_t, QMPageItemPtr>>> p_PageItemsByStory;
    std::map<int32_t, size_t> p_IndexedListSizes;
    std::map<int32_t, int32_t> p_PreviousIndexMap;
    bool p_DecodeAfterShown = false;
    // Destroyed first: its thread ends before the rest goes.
    QMPictureDecoder p_Decoder;
};
