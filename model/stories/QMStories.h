#pragma once

#include "idml/IDML_Story.h"
#include "model/base/QMDataSet.h"
#include "model/base/QMWindowIDs.h"
#include "model/stories/QMStory.h"
#include "textkit/pictures/FTSpecialChar.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

class Graphics;
class QMPreviewObject;
class QMSpreads;

// The stories of an assignment, keyed by IDML story ID: each story of
// "Original.idml" paired with its edited copy from "Frettled.idml", then the
// table-cell and footnote stories nested in them. The collection keeps them
// in the program-wide sort order, the current story with a back and forward
// history, the index maps that step between the stories the user's display
// preferences let through, the edit cycle of the current story (dirty,
// stored, locked) and the hover story; it draws and hit-tests the story
// outlines of a spread. A click on a footnote or table marker in the editor
// reaches it as the kit's story collection.
//
// Pairing relies on order: the first story seen for an ID is the unedited
// one, the second its edited copy. Every load therefore starts from an empty
// collection, so that nothing of a stopped load takes part.
//
// Made by QMDataSet::New<QMStories>(assignment). Stories are never removed
// or replaced through the data set.
class QMStories : public QMDataSet, public FTSpecialChar::StoryCollection
{
public:
    // The program-wide story order; 0 means none was set.
    enum e_SortType : int32_t { LeftTop = 1001, TopLeft = 1002, Alphabetical = 1003 };

    QMStories() = default;

    // ---- The class-wide sort type ----------------------------------------------------------

    static e_SortType GetSortingType();
    // Stored unchanged, without a check.
    static void SetSortingType(e_SortType type);
    // A caption in the current language or a preference text ("LEFT_TOP",
    // "TOP_LEFT", "ALPHA"), letter case ignored; any other text is logged and
    // changes nothing.
    static void SetSortingType(const QString& text);
    // The localized caption; empty text, logged, without a valid sort type.
    static QString GetSortingName();
    // The preference text; empty text, logged, without a valid sort type.
    static QString GetSortingPrefName();

    // ---- Loading, pairing and nesting ------------------------------------------------------

    // Every load starts from an empty collection (Clear): stories and
    // pending originals of an earlier, perhaps stopped, load take no part.
    bool LoadArray(const QStringList& xmls) override;
    bool LoadArray(const QList<XmlNode>& nodes) override;
    bool LoadNode(const XmlNode& node) override;
    // The data set, the hover, the history, the pending originals and the
    // index maps. The edited mark stays.
    void Clear() override;
    // Always true, also without an owner.
    bool IsValid() override { return true; }

    // Pairs one story element (or the "Story" of an "idPkg:Story" root).
    virtual void AddXMLObject(const XmlNode& node);
    // Pairs one IDML story object (a nested cell or footnote story).
    virtual void AddStoryObject(const std::shared_ptr<IDML_Story>& story);
    // Pairs and adds the table-cell and footnote stories of every story.
    virtual void LoadNestedStories();
    // Gives stories shown in anchored frames their parent story and hands each
    // story's anchored page items to the first spread with items of the story.
    virtual void LoadNestedPageItems();
    // Nil when the collection does not hold the ID.
    virtual QMStoryPtr GetStoryByID(const Variant& id);
    // The IDs of the stories still waiting for their edited copy, in the
    // order they arrived.
    QStringList GetPendingStoryIDs() const;

    // ---- Order and index maps --------------------------------------------------------------

    // The stories in the order of the sort type (alphabetical, logged, when
    // none is set), then the index maps rebuilt, kChangedStoryList and kChangedStoryListToo and
    // "Set Story Sort Type". False, nothing changed, when the sort fails.
    virtual bool Sort();
    // Next and previous selectable story by data index.
    virtual void CalculateIndexes();
    const std::map<int32_t, int32_t>& GetNextIndexMap() const { return p_NextIndexMap; }
    const std::map<int32_t, int32_t>& GetPreviousIndexMap() const { return p_PreviousIndexMap; }

    // ---- Selection, navigation and history -------------------------------------------------

    virtual bool CanSelectNextStory();
    virtual bool CanSelectPreviousStory();
    virtual void SelectNextStory();
    virtual void SelectPreviousStory();
    // Refused (silently) for a pasteboard or master-spread story the
    // preferences leave out; an ID not held leaves no story current.
    virtual void SelectStoryByID(const Variant& id);
    virtual void SelectNothing();
    virtual QMStoryPtr GetCurrentStory();
    virtual bool IsCurrentStoryACell();
    virtual bool IsCurrentStoryAFootnote();
    virtual bool CanGoBack();
    virtual bool CanGoFoward();
    virtual void GoBack();
    virtual void GoForward();
    virtual void ClearSelectionHistory();
    const std::vector<Variant>& GetPreviousIDs() const { return p_PreviousIDs; }
    const std::vector<Variant>& GetNextIDs() const { return p_NextIDs; }

    // The kit's story collection: a marker's click.
    using VizuDataSet::HasID;
    bool HasID(const QString& storyID) const override;
    void SelectStoryByID(const QString& storyID) override;

    // ---- Edit cycle, locking and display preferences ---------------------------------------

    // Brings the current story's edited IDML up to date from its document.
    // False when no story is current, it is not valid or it did not store:
    // then the story stays dirty and nothing counts as edited.
    virtual bool StoreCurrent();
    // Stores a dirty current story; logged when it does not store.
    virtual void ApplyCurrent();
    virtual void SaveChanges();
    // Forgets that the current story is dirty; its document stays as it is.
    virtual bool RevertCurrent();
    virtual void Notify_ApplyCurrentChanges();
    virtual void Notify_RevertCurrentChanges();
    virtual bool HaveBeenEdited();
    virtual bool IsCurrentStoryDirty();
    virtual bool IsCurrentStoryLocked();
    virtual void SetCurrentLocked(bool locked);
    // Stores, locks or unlocks, marks and notifies; nothing when the store fails.
    virtual void Notify_SetCurrentLocked(bool locked);
    // Offers to show light colours darker and small fonts larger for the
    // current story, while style details show and the Frettling window is open.
    virtual void UpdateDisplayPreferences(bool notify);

    // ---- Overlays and hover ----------------------------------------------------------------

    // Every story's outlines from the spreads.
    virtual void GenPreviews(const std::shared_ptr<QMSpreads>& spreads);
    // The outlines of one spread over its picture drawn at (x, y) in g at
    // width by height pixels, with the pen set on g.
    virtual void DrawPreviews(Graphics* g, int32_t spreadIdx, double width, double height, double x,
                              double y);
    // The first outline (in the collection's order) of the spread holding the
    // point, in pixels of the picture as drawn last; nil when none does.
    virtual std::shared_ptr<QMPreviewObject> GetPreviewObject(int32_t spreadIdx, double x, double y);
    virtual void ClearHover();
    // True when the hover changed.
    virtual bool SelectHoverByID(const Variant& id, bool notifyListeners);
    virtual bool SelectHoverByIdx(int32_t idx, bool notifyListeners);
    virtual QMStoryPtr GetHover();
    virtual bool HasHover();
    virtual Variant GetHoverID();
    virtual int32_t GetHoverIdx();
    virtual bool ShowStoryOverlays();
    // Marks, saves and notifies on every call.
    virtual void SetShowStoryOverlays(bool show);

    // The window identifier of the assignment's Frettling window.
    static constexpr int32_t kFrettlingWindowID = QMWindowID::kFrettling;

protected:
    // Adds a paired story unless it is empty (cells aside) or held already.
    virtual void AddStory(const QMStoryPtr& story);
    // The data set's own set-up and two empty index maps.
    void Setup() override;

    bool Event_AddXMLData(const XmlNode& element) override;
    bool Event_CancelRemoveData() override { return true; }
    // Stores pending edits first; refuses the selection when they do not store.
    bool Event_CancelSelectData() override;
    bool Event_CancelSetData() override { return true; }
    QString Event_GetName() override { return QStringLiteral("Stories"); }
    XmlNode Event_GetXMLChildObject(const VizuDataObjPtr& data, XmlDocument& document,
                                    VizuXMLExportOptions& options) override;
    std::optional<QStringList> Event_GetXMLChildTags() override
    {
        return QStringList{QStringLiteral("Story"), QStringLiteral("Footnote"), QStringLiteral("Table")};
    }
    std::optional<QStringList> Event_GetXMLTags() override
    {
        return QStringList{QStringLiteral("idPkg:Stories")};
    }
    // Nested page items and stories, outlines, unmatched originals, order,
    // styles, index maps; no story current afterwards.
    void Event_Loaded() override;
    // Both bring the Frettling window forward once a selection is over.
    void Event_SelectedData() override;
    void Event_SelectedDataCanceled() override;
    void Event_SelectedInvalidData() override;
    void Event_SelectedValidData() override;
    void Event_SetCurrentDirty() override;
    void Event_SetXMLObject(const XmlNode&) override {}

private:
    using PendingValue = std::variant<QByteArray, std::shared_ptr<IDML_Story>>;
    struct Pending
    {
        QString id;
        PendingValue value;
    };

    bool CanSelectStory(const QMStoryPtr& story);
    void UpdateSelectionHistory();
    // Runs a change of the current story; when the change was refused, the
    // history is put back as it was.
    template <typename Change> void SelectKeepingHistory(Change change);
    // Steps along one of the index maps.
    void SelectAlong(const std::map<int32_t, int32_t>& map);
    // The owner, when it is still there; the check is logged under the method.
    std::shared_ptr<QMAssignment> Assignment(const QString& method);
    // Marks the codes on the owner, in order.
    void MarkChanged(std::initializer_list<int32_t> codes);
    void NotifyAssignment(const QString& message);
    bool ShowDisplayDialog(const QString& textKey, const QString& neverShowKey);
    // The Frettling window brought forward, when a selection that was made
    // or refused asked for it.
    void FocusFrettlingWindow(bool selected);

    // The pending originals in their order of arrival, with a lookup by the
    // story ID without letter case.
    const Pending* FindPending(const QString& id) const;
    void TakePending(const QString& id);
    void PutPending(const QString& id, PendingValue value);

    // Never set back: true once any story has been stored.
    bool p_Edited = false;
    bool p_HasHover = false;
    Variant p_HoverID = -1;
    int32_t p_HoverIdx = -1;
    std::vector<Variant> p_NextIDs;
    std::map<int32_t, int32_t> p_NextIndexMap;
    std::list<Pending> p_OriginalStories;
    QHash<QString, std::list<Pending>::iterator> p_OriginalStoriesIndex;
    std::vector<Variant> p_PreviousIDs;
    std::map<int32_t, int32_t> p_PreviousIndexMap;
    // Set by a refused selection, read by the history's guard.
    bool p_SelectionRefused = false;
    // Set when a selection begins, taken when it is over.
    bool p_FocusAfterSelection = false;

    static std::atomic<int32_t> p_SortType;
};

using QMStoriesPtr = std::shared_ptr<QMStories>;
