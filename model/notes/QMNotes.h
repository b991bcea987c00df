#pragma once

#include "framework/Dictionary.h"
#include "framework/XmlNode.h"
#include "model/base/QMDataSet.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

class Graphics;
class QMNote;
class QMNotePreview;
class QMSpreads;

// The notes of an assignment, keyed by note ID in the order they came (the
// file's order, then each note added since at the end; never sorted), read
// from and written to "Notes.xml" through the data set. The current entry is
// the selected note. Keeps which note the mouse is over and on which part,
// how the selected note is being handled, draws the boxes of one spread and
// answers the three display preferences.
//
// Whatever "Notes.xml" holds that the notes do not read stays as it was: a
// note whose spread index names no spread is kept as read (not shown), and
// the root's attributes and any child that is no "Note" are written back in
// their places. A note whose ID is negative or already taken is kept under a
// fresh ID, in its place.
class QMNotes : public QMDataSet
{
public:
    // Where the mouse is over a note; 0 is no member (the state at creation).
    enum e_HoverType : int32_t { HoverNone = 100, HoverNote = 101, HoverDelete = 102 };
    // How the selected note is handled; 0 is no member.
    enum e_SelectedType : int32_t {
        SelectedNone = 200,
        SelectedNote = 201,
        SelectedResize = 202,
        SelectedDelete = 203
    };

    // The table's defaults (QMPrefs) of the four display preferences: notes
    // shown, opacity option off at 100 percent, shadows on.
    static void AddUserPrefDefaults(Dictionary& defaults);

    QMNotes() = default;

    // The data set's Clear, then no hover (ID and index -1); the hover and
    // selected types stay.
    void Clear() override;
    // The boxes of the spread's notes in index order over the area of
    // width × height at (left, top) of g, each in its hover and selection
    // state; nothing while notes are not shown.
    virtual void DrawPreviews(Graphics* g, int32_t spreadIndex, double width, double height, double left,
                              double top);
    // A copy of the current note's box carrying its ID; nil without one.
    virtual std::shared_ptr<QMNotePreview> GetCurrentPreview();
    virtual std::shared_ptr<QMNote> GetHover();
    virtual int32_t GetHoverID();
    // The percent while the opacity option is on, else 100.
    virtual int32_t GetNoteOpacity();
    virtual bool GetNoteShadows();
    // The box on the spread that holds the point, the note added last where
    // boxes overlap; the note's own box, not a copy.
    virtual std::shared_ptr<QMNotePreview> GetPreviewObject(int32_t spreadIdx, double x, double y);
    // Where a new box of the wanted size covers none of the spread's notes,
    // on a surface of width × height: the wanted place when it is free, else
    // the first free place to its right and below, row by row, else the first
    // from the surface's top left; the wanted place when none is free.
    QPointF FreePlace(int32_t spreadIdx, const QRectF& wanted, double width, double height);
    virtual bool HasHover();
    // True when the hover changed; an ID not held means no hover.
    virtual bool SelectHoverByID(int32_t noteID, e_HoverType hoverType, bool notify);
    virtual bool SelectHoverByIdx(int32_t index, e_HoverType hoverType, bool notify);
    virtual void SelectNoteByID(int32_t noteID, e_SelectedType selectedType);
    // No note current; the selected type stays.
    virtual void SelectNothing();
    // The box itself becomes the current note's box when it carries the
    // note's ID.
    virtual void SetCurrentPreview(const std::shared_ptr<QMNotePreview>& preview);
    virtual void SetNoteOpacity(int32_t percent);
    virtual void SetNoteShadows(bool shadows);
    virtual void SetShowNotes(bool show);
    virtual bool ShowNotes();

    e_HoverType cp_HoverType() const { return p_HoverType; }
    int32_t cp_HoverIdx() const { return p_HoverIdx; }
    e_SelectedType cp_SelectedType() const { return p_SelectedType; }

    // The data set's load, then the notes kept back for a fresh ID join at
    // their places and no note is current.
    bool LoadNode(const XmlNode& node) override;

protected:
    bool Event_AddXMLData(const XmlNode& node) override;
    void Event_AddedData() override;
    bool Event_CancelAddData() override;
    QString Event_GetName() override { return QStringLiteral("Notes"); }
    XmlNode Event_GetXMLChildObject(const VizuDataObjPtr& data, XmlDocument& doc,
                                    VizuXMLExportOptions& options) override;
    std::optional<QStringList> Event_GetXMLChildTags() override
    {
        return QStringList{QStringLiteral("Note")};
    }
    XmlNode Event_GetXMLObject(XmlDocument& doc, VizuXMLExportOptions& options) override;
    std::optional<QStringList> Event_GetXMLTags() override { return QStringList{QStringLiteral("Notes")}; }
    void Event_Loaded() override;
    void Event_RemovedData() override;
    void Event_Saved() override;
    void Event_SelectedData() override;
    void Event_SelectedValidData() override;
    void Event_SetData() override;

private:
    // One child of the last file read, in its order: a note or a node the
    // notes do not read.
    struct FileChild
    {
        std::weak_ptr<QMNote> note;
        XmlNode other;
    };

    std::shared_ptr<QMSpreads> Spreads();
    // kChangedPreview on the assignment.
    void SetPreviewChanged();
    void SetAssignmentDirty();
    // QMPrefs::kShowNotes on, saved at once.
    void TurnShowNotesOn();
    void NotifyAssignment(const QString& message);
    void NotifySession(const QString& message);
    // The file's children in their order, the notes matched by their elements.
    void KeepFileLayout(const XmlNode& root);

    bool p_HasHover = false;
    int32_t p_HoverID = -1;
    int32_t p_HoverIdx = -1;
    e_HoverType p_HoverType = static_cast<e_HoverType>(0);
    e_SelectedType p_SelectedType = static_cast<e_SelectedType>(0);

    // Of the load of a file under way: each note by its element, and the
    // notes whose ID is refused, in file order.
    bool p_LoadingFile = false;
    std::map<const void*, std::shared_ptr<QMNote>> p_ReadNotes;
    std::vector<std::shared_ptr<QMNote>> p_FreshIDNotes;
    // Of the last file read: its root (for its attributes) and its children.
    XmlNode p_FileRoot;
    std::vector<FileChild> p_FileChildren;
    // Of the save under way: the element written, the line start of its
    // children and each note's element.
    XmlNode p_SavingElement;
    QString p_SavingChildPrefix;
    std::map<const QMNote*, XmlNode> p_SavedNotes;
};
