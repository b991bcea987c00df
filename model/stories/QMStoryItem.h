#pragma once

#include "framework/Dictionary.h"
#include "framework/Variant.h"
#include "idml/IDML_Content.h"
#include "idml/IDML_Global.h"
#include "library/core/VizuInterfaces.h"

#include <cstdint>
#include <memory>
#include <QString>

class FTSpecialChar;
class FTStyleRun;
class FTTab;
class IDML_Hyperlink;
class QMCombStyles;
class QMStoryItem;
using QMStoryItemPtr = std::shared_ptr<QMStoryItem>;

// One element of an edited story on its way from the editor back into IDML:
// a run's text, a tab, a marker's content or a paragraph end, as one IDML
// content item (inside a hyperlink when it had one) with the combined style
// it stands in and that style's four IDML style IDs. Built once by one of the
// factories (each a construct-then-Constructor pair) and only read afterwards.
// An item whose input did not fit keeps no content and is refused by IsValid.
class QMStoryItem : public VizuValidObj, public VizuPrintObj
{
public:
    using e_ContentType = IDML_Global::e_IDML_ContentType;
    using CombStylesPtr = std::shared_ptr<QMCombStyles>;

    // source: the story's own content item the item stands for, when known.
    static QMStoryItemPtr New(e_ContentType type, const Variant& value, const DictionaryPtr& hyperlinkInfo,
                              int32_t styleID, const CombStylesPtr& combStyles,
                              const IDML_ContentPtr& source = {});
    static QMStoryItemPtr NewLineEnding(int32_t lineEnding, const DictionaryPtr& hyperlinkInfo,
                                        int32_t styleID, const CombStylesPtr& combStyles);
    static QMStoryItemPtr New(FTSpecialChar& marker, const Variant& value, const CombStylesPtr& combStyles,
                              const IDML_ContentPtr& source = {});
    static QMStoryItemPtr New(FTStyleRun& run, const CombStylesPtr& combStyles);
    static QMStoryItemPtr New(FTTab& tab, const CombStylesPtr& combStyles);

    virtual ~QMStoryItem() = default;

    // The given content, then the style.
    virtual void Constructor(e_ContentType type, const Variant& value, const DictionaryPtr& hyperlinkInfo,
                             int32_t styleID, const CombStylesPtr& combStyles, const IDML_ContentPtr& source);
    // The style, then the content of the line ending: LineBreak the forced
    // line break as text, ParagraphBreak a paragraph break, ColumnBreak to
    // EvenPageBreak the special breaks; any other value an error and no content.
    virtual void Constructor(int32_t lineEnding, const DictionaryPtr& hyperlinkInfo, int32_t styleID,
                             const CombStylesPtr& combStyles);
    // The value the story kept for the marker, checked against the marker's
    // kind; then the marker's style.
    virtual void Constructor(FTSpecialChar& marker, const Variant& value, const CombStylesPtr& combStyles,
                             const IDML_ContentPtr& source);
    // The run's style, then its whole text.
    virtual void Constructor(FTStyleRun& run, const CombStylesPtr& combStyles);
    // The tab character, then the tab's style (1 when it has none).
    virtual void Constructor(FTTab& tab, const CombStylesPtr& combStyles);

    virtual QString GetCharacterManualStyleID() const { return p_CharacterManualStyleID; }
    virtual QString GetCharacterStyleID() const { return p_CharacterStyleID; }
    virtual int32_t GetCombStyleID() const { return p_CombStyleID; }
    // The hyperlink content for an item in a hyperlink.
    virtual IDML_ContentPtr GetContent() const { return p_Content; }
    // Nil when the item is in no hyperlink.
    virtual std::shared_ptr<IDML_Hyperlink> GetHyperlink() const;
    // Empty when the item is in no hyperlink.
    virtual QString GetHyperlinkID() const;
    // A new dictionary of the hyperlink's attributes; nil outside hyperlinks.
    virtual DictionaryPtr GetHyperlinkInfo() const;
    virtual QString GetParagraphManualStyleID() const { return p_ParagraphManualStyleID; }
    virtual QString GetParagraphStyleID() const { return p_ParagraphStyleID; }
    // The content's type: 1800 for an item in a hyperlink.
    virtual e_ContentType GetType() const;
    virtual Variant GetValue() const;
    virtual bool IsHyperlink() const;
    // 1601, 1602, 1603 and 1700; not the automatic page number.
    virtual bool IsPageNumber() const;
    // The special breaks 1500 to 1504; not the plain paragraph break.
    virtual bool IsParagraphBreak() const;
    virtual bool IsTextVariable() const;
    // Whether a content was set; else an error line.
    bool IsValid() override;
    QString ToString() override;

    // The type and value inside the hyperlink, or of the plain content.
    e_ContentType GetInnerType() const { return p_InnerType; }
    Variant GetInnerValue() const { return p_InnerValue; }
    // The item's hyperlink information as given (shared, not copied); nil
    // outside hyperlinks.
    const DictionaryPtr& GetGivenHyperlinkInfo() const { return p_HyperlinkInfo; }
    // The story's content item the item stands for (a marker's, or an
    // object's that no marker took); nil for every other item.
    const IDML_ContentPtr& GetSourceContent() const { return p_SourceContent; }

protected:
    // A dictionary with "Self" gives the hyperlink shape; any other one plain
    // content, logged. Replaces an earlier content.
    virtual void SetContent(e_ContentType type, const Variant& value, const DictionaryPtr& hyperlinkInfo);
    // The combined style of the ID (1 at least) and its four IDs; nothing
    // changes when the registry does not hold it (logged).
    virtual void SetStyle(int32_t styleID, const CombStylesPtr& combStyles);

private:
    QString p_CharacterManualStyleID;
    QString p_CharacterStyleID;
    int32_t p_CombStyleID = 0;
    IDML_ContentPtr p_Content;
    bool p_ContentSet = false;
    QString p_ParagraphManualStyleID;
    QString p_ParagraphStyleID;

    e_ContentType p_InnerType = static_cast<e_ContentType>(0);
    Variant p_InnerValue;
    DictionaryPtr p_HyperlinkInfo;
    IDML_ContentPtr p_SourceContent;
};
