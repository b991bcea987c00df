#pragma once

#include "framework/Dictionary.h"
#include "idml/IDML_Global.h"
#include "library/core/VizuInterfaces.h"
#include "textkit/pictures/FTCustom.h"
#include "textkit/pictures/QMTypes.h"

#include <cstdint>
#include <memory>
#include <QImage>
#include <QString>

class IDML_Table;
class VizuBounds;

// One character of an edited story that stands for content the editor keeps
// but cannot edit: a footnote, a table, an anchored page item or an IDML
// special character (page numbers, section marker, indent and nested-style
// characters, text variables). It is drawn as a small labelled box (blue when
// it may be deleted, red when not, tinted while the pointer is over it) or as
// a miniature of its table, and a click on it makes the story it stands for
// the current one. It carries what the story conversion needs to put the
// original content back: kind, IDML content type, the combined style and the
// hyperlink of the run that held it, and the story it opens.
//
// Markers always count one character. Only IDML characters are rebuilt from
// kit XML; the dictionaries it is given (hyperlink, cell bounds, cell texts)
// are shared, never copied or changed.
class FTSpecialChar : public FTCustom, public VizuEqualsObj
{
    struct ConstructionKey
    {
    };

public:
    using e_SpecialCharType = QMTypes::e_SpecialCharType;

    // The loaded assignment's stories, as a click on a marker needs them;
    // the story model provides it.
    class StoryCollection
    {
    public:
        virtual ~StoryCollection() = default;
        // Whether a story has the id.
        virtual bool HasID(const QString& storyID) const = 0;
        // Makes the story the current one (unless the user's story options
        // exclude it).
        virtual void SelectStoryByID(const QString& storyID) = 0;
    };

    // The story collection every marker's click uses, replacing the previous
    // one (none clears it). Safe from any thread.
    static void Setup(std::shared_ptr<StoryCollection> stories);
    static std::shared_ptr<StoryCollection> p_Stories();

    // ---- Factories --------------------------------------------------------------

    // An undeletable 43 × 15 footnote marker opening the footnote's story.
    static std::shared_ptr<FTSpecialChar> CreateFootnoteSpecialChar(const DictionaryPtr& hyperlinkInfo,
                                                                    int32_t combStyleID,
                                                                    FormattedText* control,
                                                                    const QString& storyID);
    // An undeletable 47 × 15 marker of an anchored page item opening its story (may be empty).
    static std::shared_ptr<FTSpecialChar> CreatePageItemSpecialChar(const DictionaryPtr& hyperlinkInfo,
                                                                    int32_t combStyleID,
                                                                    FormattedText* control,
                                                                    const QString& storyID);
    // A 75 × 15 marker of an IDML character, deletable for the page numbers
    // (1600-1602), the section marker and the indent and nested-style
    // characters (1651-1654); any other content type is kept undeletable.
    static std::shared_ptr<FTSpecialChar> CreateIDMLSpecialChar(const DictionaryPtr& hyperlinkInfo,
                                                                int32_t combStyleID, FormattedText* control,
                                                                IDML_Global::e_IDML_ContentType contentType);
    // An undeletable marker as large as the "TABLE" bounds (fractions
    // dropped) with the table's cells; none, logged, without control, cell
    // bounds, cell texts or a "TABLE" entry.
    static std::shared_ptr<FTSpecialChar> CreateTableSpecialChar(const DictionaryPtr& hyperlinkInfo,
                                                                 int32_t combStyleID, FormattedText* control,
                                                                 const QString& storyID,
                                                                 const DictionaryPtr& cellsBounds,
                                                                 const DictionaryPtr& cellsText, double zoom);
    // The same for a table of the IDML model: its first cell's story, its
    // cell bounds, cell texts and zoom.
    static std::shared_ptr<FTSpecialChar> CreateTableSpecialChar(const DictionaryPtr& hyperlinkInfo,
                                                                 int32_t combStyleID, FormattedText* control,
                                                                 IDML_Table& table);
    // An IDML character rebuilt from an "FTSpecialChar" element ("Type",
    // "CombStyleID", "CanDelete", "ContentType"; no story, an empty hyperlink
    // dictionary). None, logged, for a missing element, another element name
    // or another "Type"; an element that is not "CanDelete" gives an
    // undeletable marker with a warning.
    static std::shared_ptr<FTSpecialChar> fromXML(FormattedText* control, const XmlNode& element);

    FTSpecialChar(ConstructionKey, e_SpecialCharType kind, int32_t width, int32_t height, bool canDelete,
                  const DictionaryPtr& hyperlinkInfo, int32_t combStyleID, FormattedText* control);

    // ---- Queries ------------------------------------------------------------------

    bool CanDelete() const { return p_CanDelete; }
    IDML_Global::e_IDML_ContentType GetContentType() const { return p_ContentType; }
    DictionaryPtr GetHyperlinkInfo() const { return p_HyperlinkInfo; }
    int32_t GetStyleID() const { return p_CombStyleID; }
    e_SpecialCharType GetType() const { return p_Type; }
    // Same kind, content type, combined style, story (letter case aside) and
    // size; deletability, hyperlink and table data do not count.
    bool Equals(const std::shared_ptr<VizuEqualsObj>& other) override;

    // A marker of the same kind, size, deletability, hyperlink dictionary,
    // combined style, story and content type, with a new id; no table data.
    FTBasePtr clone() const override;
    int32_t getLength() const override { return 1; }
    bool isMonolithic() const override { return false; }
    bool isResizable() const override { return false; }

    // The marker's look now: the outlined, labelled box (tinted while it is
    // the control's hover marker), or for a table a copy of its miniature
    // with the hovered cell tinted. A new picture of the marker's size.
    QImage GetPreview();

protected:
    void Event_MouseDown(int32_t x, int32_t y) override;
    void Event_MouseMove(int32_t x, int32_t y) override;
    void Event_Paint(FTGraphics& g, bool printing, double scale) override;
    bool Event_SaveRTF(RTFWriter& writer) override;
    XmlNode Event_SaveXML(XmlDocument& document) override;

private:
    static std::shared_ptr<FTSpecialChar> make(e_SpecialCharType kind, int32_t width, int32_t height,
                                               bool canDelete, const DictionaryPtr& hyperlinkInfo,
                                               int32_t combStyleID, FormattedText* control);
    // A click selects the story the marker (or, for a table, the cell under
    // the point) stands for.
    void HandleEvent_MouseDown(int32_t x, int32_t y);
    // The table cell under the point becomes the hovered one; the control
    // then composes and draws.
    void HandleEvent_MouseMove(int32_t x, int32_t y);
    // The id of the first cell (in key order) whose bounds hold the point.
    QString cellAt(int32_t x, int32_t y, const QString& method, std::shared_ptr<VizuBounds>* bounds) const;
    QString label() const;
    QImage boxPreview();
    QImage tablePreview();
    // Draws the table's cells once into p_CachedPicture.
    void buildTablePicture();

    QImage p_CachedPicture;
    bool p_CanDelete = false;
    std::shared_ptr<VizuBounds> p_CellHoverBounds;
    DictionaryPtr p_CellsBounds;
    DictionaryPtr p_CellsText;
    double p_CellsZoom = 0.0;
    int32_t p_CombStyleID = 0;
    IDML_Global::e_IDML_ContentType p_ContentType = static_cast<IDML_Global::e_IDML_ContentType>(0);
    int32_t p_Height = 0;
    DictionaryPtr p_HyperlinkInfo;
    QString p_StoryID;
    e_SpecialCharType p_Type = e_SpecialCharType::FOOTNOTE;
    int32_t p_Width = 0;
};
