#pragma once

#include "framework/Dictionary.h"
#include "idml/IDML_Content.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_Story.h"
#include "library/core/VizuInterfaces.h"
#include "library/geometry/VizuLocation.h"
#include "model/base/QMData.h"
#include "model/spreads/QMStoryPreview.h"
#include "model/stories/QMStoryItem.h"
#include "textkit/base/FTForward.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class FTParagraph;
class FTSpecialChar;
class QMCombStyles;
class QMSpreads;
class QMStyles;
class QMStory;
using QMStoryPtr = std::shared_ptr<QMStory>;

// One story of an assignment twice: as read from "Original.idml" (never
// changed) and as edited in "Frettled.idml". Each question is answered by one
// fixed version; the flags live on the edited story. The pair fills the
// editor's documents from either version (QMStory_Populate.cpp), turns the
// edited document into story items (QMStory_Items.cpp) and brings the edited
// story up to date from them in place (QMStory_Update.cpp, QMStoryRebuild).
//
// The edited document is shared with the control that shows it: the pair
// holds a reference and never tears it down. A fill that stopped half way
// leaves its document unusable: the pair stores nothing from it.
class QMStory : public QMData,
                public VizuDataObj,
                public VizuEqualsObj,
                public VizuIDObj,
                public VizuValidObj,
                public VizuXMLObj,
                public VizuPrintObj,
                public VizuAttribObj,
                public VizuDestroyableObj,
                public VizuComparableObj
{
public:
    using CombStylesPtr = std::shared_ptr<QMCombStyles>;
    using StylesPtr = std::shared_ptr<QMStyles>;
    using StoryPreviews = std::map<int32_t, QMStoryPreviewPtr>;

    // Both stories checked before either is kept: a refused one leaves the
    // pair without stories (and not valid).
    static QMStoryPtr New(const std::shared_ptr<IDML_Story>& original,
                          const std::shared_ptr<IDML_Story>& edited);
    // A story built from each element first.
    static QMStoryPtr New(const XmlNode& original, const XmlNode& edited);
    template <typename T>
    requires std::is_base_of_v<QMStory, T>
    static std::shared_ptr<T> NewAs(const std::shared_ptr<IDML_Story>& original,
                                    const std::shared_ptr<IDML_Story>& edited)
    {
        auto story = std::make_shared<T>();
        story->Constructor(original, edited);
        return story;
    }

    QMStory();

    // The pair keeps no attributes of its own: an error line and empty text.
    Variant Attrib(const QString& key) override;
    // Ignored: the pair declares no attribute.
    void Attrib(const QString& key, const Variant& value) override;
    // The order of two pairs under the collection's sort type: the edited
    // texts (alphabetical only), the spreads of their outlines pairwise and
    // their places there (by position only), the places in a table, the IDs.
    // -1 for a nil or invalid other (logged) or one that is no pair.
    int32_t Compare(const std::shared_ptr<VizuComparableObj>& other) override;
    virtual void Constructor(const std::shared_ptr<IDML_Story>& original,
                             const std::shared_ptr<IDML_Story>& edited);
    virtual void Constructor(const XmlNode& original, const XmlNode& edited);
    virtual bool ContainsTable();
    // The outlines the spreads give for the story's ID, replacing the old
    // ones; marks a story on a master spread, and one whose outline on a
    // spread lies on the pasteboard only (marks are never lowered here).
    // A nil collection raises NilObjectException.
    virtual void GenPreviews(const std::shared_ptr<QMSpreads>& spreads);
    // Lets go of both stories, the previews and the document (which is not
    // torn down: a control may still show it) and empties the marker list.
    void Destructor() override;
    // Always false.
    bool Equals(const std::shared_ptr<VizuEqualsObj>& other) override;
    virtual QStringList GetCellStoryIDs();
    // The edited story's text; with showLineEnds line feeds as "¬" and
    // carriage returns as "¶".
    virtual QString GetContents(bool showLineEnds);
    // The first count characters of GetContents, read no further into the
    // story than they reach.
    virtual QString GetContentsStart(bool showLineEnds, int32_t count);
    // The first nested story: a footnote's, a table's first cell's, or the
    // story of the first anchored text frame; empty text when none.
    virtual QString GetFirstChildStoryID();
    virtual QStringList GetFootnoteStoryIDs();
    Variant GetID() override;
    virtual QStringList GetNestedPageItemXMLStrings(bool all);
    // The original's nested tables and footnotes, then the edited story's.
    virtual QList<IDML_StoryObjPtr> GetNestedStoryObjects(bool all);
    virtual QStringList GetNestedTextVariableXMLStrings(bool all);
    // Counted once: the original never changes.
    virtual int32_t GetOriginalLength();
    virtual IDML_StyleRunPtr GetOriginalStyleRun(int32_t index);
    virtual int32_t GetOriginalStyleRunsUbound();
    virtual QString GetParentStoryID();
    virtual std::shared_ptr<VizuLocation> GetPositionInTable();
    virtual int32_t GetFrettledLength();
    virtual IDML_StyleRunPtr GetFrettledStyleRun(int32_t index);
    virtual int32_t GetFrettledStyleRunsUbound();
    virtual QList<int32_t> GetUsedCombinedStyleIDs();
    QStringList GetXMLChildTags() override;
    // The edited story's element as the IDML model writes it.
    XmlNode GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options) override;
    // The story file the edited story's element was read from, as GetXMLObject
    // last brought it up to date; none without an element.
    XmlDocumentPtr FrettledFile() const;
    QStringList GetXMLTags() override;
    virtual bool HasCell();
    virtual bool HasFootnote();
    // Whether a combined style the original uses has a light font colour.
    virtual bool HasLightColoredFonts(const CombStylesPtr& combStyles);
    virtual bool HasNested();
    virtual bool HasParent();
    virtual bool HasPreviews();
    // Whether a combined style the original uses has a point size below 10.
    virtual bool HasSmallFontSize(const CombStylesPtr& combStyles);
    virtual bool IsCell();
    virtual bool IsFootnote();
    // Locked by the user, or unreadable (below).
    virtual bool IsLocked();
    // The edited copy in the package could not be read: the story shows its
    // original, cannot be edited and is never written back.
    bool IsUnreadable() const { return p_Unreadable; }
    void SetUnreadable(bool flag) { p_Unreadable = flag; }
    virtual bool IsMasterStory();
    virtual bool IsOriginalEmpty();
    virtual bool IsPasteboardStory();
    virtual bool IsFrettled();
    virtual bool IsFrettledEmpty();
    // An edited story with an ID and a table position, and previews.
    bool IsValid() override;
    // Nothing: a pair is built from two story elements, never loaded in place.
    void Load(const XmlNode& node) override;
    virtual void LoadStyles(const StylesPtr& styles, const CombStylesPtr& combStyles);
    // Fill the document from the original or the edited story (the markers
    // of the edited one are kept for the way back).
    virtual void Populate_OriginalDocument(const CombStylesPtr& combStyles, const FTDocumentPtr& document,
                                           bool styleDetails, int32_t minimumFontSize, bool darken);
    virtual void Populate_FrettledDocument(const CombStylesPtr& combStyles, const FTDocumentPtr& document,
                                           bool styleDetails, int32_t minimumFontSize, bool darken);
    void SetID(const Variant& id) override;
    virtual void SetIsMasterStory(bool flag);
    virtual void SetIsPasteboardStory(bool flag);
    virtual void SetLocked(bool flag);
    virtual void SetParentStoryID(const QString& id);
    virtual void SetFrettled(bool flag);
    // "Story #" and the edited story's ID.
    QString ToString() override;
    // Brings the edited story up to date with the edited document, in place:
    // what did not change stays as it was read. Answers whether it stored; on
    // a failure the edited story keeps every run as it was.
    virtual bool Update(const CombStylesPtr& combStyles, const StylesPtr& styles);

    FTDocumentPtr cp_Document() const { return p_Document; }
    // The previous document is let go, not torn down.
    void cp_Document(const FTDocumentPtr& document) { p_Document = document; }
    QString cp_ID() const;
    void cp_ID(const QString& id);
    const StoryPreviews& cp_Previews() const { return p_Previews; }
    void cp_Previews(const StoryPreviews&) {}
    IDML_Global::e_IDML_StoryType cp_Type() const;
    void cp_Type(IDML_Global::e_IDML_StoryType) {}

    // The markers of the edited document filled last, in story order.
    const std::vector<std::shared_ptr<FTSpecialChar>>& GetSpecialChars() const { return p_SpecialChars; }
    // Whether a fill of the document stopped half way (nothing is stored from it).
    bool IsDocumentUnusable(const FTDocumentPtr& document) const;
    // While kept, alphabetical comparisons use the edited text as it was when
    // it was kept: a sort reads each story's text once, not once per comparison.
    void KeepSortText(bool keep);

protected:
    // Always empty.
    QStringList AttribKeys() override;
    // The edited document as items, one per run, tab, marker and paragraph
    // end; every marker gets the content it stood for back, and a footnote,
    // table, page item or text variable no marker took comes last.
    virtual QList<QMStoryItemPtr> GetStoryItems(const CombStylesPtr& combStyles);
    // Takes an edit of plain text inside one range straight into that
    // range's list (QMStoryLocalEdit); false, and nothing changed, when the
    // items and their rebuild have to do it.
    virtual bool UpdateLocally(const CombStylesPtr& combStyles);

    void Populate_Document(const std::shared_ptr<IDML_Story>& story, const CombStylesPtr& combStyles,
                           const FTDocumentPtr& document, bool styleDetails, int32_t minimumFontSize,
                           bool darken);
    void Populate_DocumentContent(IDML_Global::e_IDML_ContentType type, const Variant& value,
                                  const FTDocumentPtr& document, int32_t styleID,
                                  const DictionaryPtr& hyperlinkInfo);
    // A new last paragraph, prepared; nil for a missing document.
    static FTParagraphPtr New_Paragraph(const FTDocumentPtr& document);
    // Empties a fresh paragraph and sets its spacing to 0.
    static void SetupParagraph(const FTParagraphPtr& paragraph);

private:
    // The edited text as UTF-8, whose byte order is the order of the characters' code values.
    QByteArray SortText();

    // One content item of a range (type, value and, for markers, the item
    // itself).
    void PopulateContent(const IDML_ContentPtr& content, IDML_Global::e_IDML_ContentType type,
                         const Variant& value, const FTDocumentPtr& document, int32_t styleID,
                         const DictionaryPtr& hyperlinkInfo);
    // Populate_Document's and PopulateContent's steps, errors thrown on to their guards.
    void FillDocument(const std::shared_ptr<IDML_Story>& story, const CombStylesPtr& combStyles,
                      const FTDocumentPtr& document, bool styleDetails, int32_t minimumFontSize, bool darken);
    void FillStyles(const CombStylesPtr& combStyles, const FTDocumentPtr& document, bool styleDetails,
                    int32_t minimumFontSize, bool darken);
    void AddContent(const IDML_ContentPtr& content, IDML_Global::e_IDML_ContentType type,
                    const Variant& value, const FTDocumentPtr& document, int32_t styleID,
                    const DictionaryPtr& hyperlinkInfo);
    void PopulateText(const QString& text, const FTDocumentPtr& document, int32_t styleID,
                      const DictionaryPtr& hyperlinkInfo);
    void AddMarker(const std::shared_ptr<FTSpecialChar>& marker, const IDML_ContentPtr& source,
                   FTParagraph& paragraph);
    void MarkUnusable(const FTDocumentPtr& document, bool unusable);
    bool ReadFlag(const QString& key);
    void WriteFlag(const QString& key, bool flag);

    DictionaryPtr p_Attributes;
    QStringList p_AttributesKeys;
    FTDocumentPtr p_Document;
    std::shared_ptr<IDML_Story> p_OriginalIDMLStory;
    int32_t p_OriginalIDMLStoryLength = -1;
    StoryPreviews p_Previews;
    // The previews were let go by the tear-down.
    bool p_PreviewsDropped = false;
    bool p_Unreadable = false;
    std::vector<std::shared_ptr<FTSpecialChar>> p_SpecialChars;
    std::shared_ptr<IDML_Story> p_FrettledIDMLStory;

    // The story content each marker of p_SpecialChars stands for.
    QList<IDML_ContentPtr> p_SpecialCharContents;
    // Where the fill under way puts its markers: p_SpecialChars for the
    // edited story, a scratch list for the original.
    std::vector<std::shared_ptr<FTSpecialChar>>* p_FillMarkers = nullptr;
    QList<IDML_ContentPtr>* p_FillContents = nullptr;
    // The tag values of the runs the fill makes, for the hyperlink they were made for.
    DictionaryPtr p_FillLink;
    DictionaryPtr p_FillValues;
    // Documents whose fill stopped half way.
    std::vector<std::weak_ptr<FTDocument>> p_UnusableDocuments;
    std::optional<QByteArray> p_SortText;
};
