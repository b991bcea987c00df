#pragma once

#include "framework/Dictionary.h"
#include "framework/Variant.h"
#include "framework/XmlNode.h"
#include "idml/IDML_Global.h"
#include "library/core/VizuInterfaces.h"

#include <memory>
#include <optional>
#include <QStringList>
#include <vector>

class IDML_Contents;
class IDML_Hyperlink;
class IDML_Content;
using IDML_ContentPtr = std::shared_ptr<IDML_Content>;

// The text of a value, made when asked for: the XML text of an element read
// (ToString), with an attribute set when one is named (the element itself is
// left as it is), or a text given. Copies make the same text: a handle of the
// element and shared texts, no block of their own.
class IDML_ElementText
{
public:
    IDML_ElementText(XmlNode element, QString attribute, QString attributeValue);
    explicit IDML_ElementText(QString text);
    QString Text() const;
    bool IsMadeFromElement() const { return !m_element.IsNull(); }

private:
    XmlNode m_element;
    QString m_attribute;
    QString m_value; // the attribute's value, or the text given
};

// One piece of a character range's content: a kind and a value whose form
// depends on the kind (text, a line-ending value, the XML text of a page item
// or text variable, a hyperlink, table or footnote object). An item may be
// held by several content lists at once; it keeps back-links to the lists
// that added it, so a list destroys it only when no other list holds it.
class IDML_Content : public VizuPrintObj, public VizuValidObj, public VizuDestroyableObj
{
public:
    using e_Type = IDML_Global::e_IDML_ContentType;

    static IDML_ContentPtr New(e_Type type, const Variant& value);
    // The same taking the value over, for readers of many items.
    static IDML_ContentPtr New(e_Type type, Variant&& value);

    // Makes the items of one long read in blocks of many, not one allocation
    // each, all sharing one count. The items of a block live until the last
    // item made in the pool is let go, wherever the items went: an item
    // replaced early keeps its room (and its value) until then.
    class Pool
    {
    public:
        // As IDML_Content::New.
        IDML_ContentPtr New(e_Type type, Variant&& value);

        struct Arena;

    private:
        std::shared_ptr<Arena> m_arena;
    };

    // Records a holding list unless that very list is already recorded.
    virtual void AddParent(const std::shared_ptr<IDML_Contents>& list);
    // Appends to the value (an error line when the item is not text).
    virtual void AppendText(const QString& text);
    virtual void Constructor(e_Type type, const Variant& value);
    // Drops the value (a warning while a list still records the item).
    void Destructor() override;
    // The list recorded last (a warning when there are several); nil when none.
    virtual std::shared_ptr<IDML_Contents> GetCurrentParent();
    // The hyperlink of a hyperlink item; nil for other kinds and, logged, for a
    // hyperlink item holding something else.
    virtual std::shared_ptr<IDML_Hyperlink> GetHyperlink();
    // The hyperlink's ID; empty text when the item holds no hyperlink.
    virtual QString GetHyperlinkID();
    // A new copy of the hyperlink's attributes; nil when the item holds no hyperlink.
    virtual DictionaryPtr GetHyperlinkInfo();
    virtual e_Type GetType();
    // The same for walks over many items.
    e_Type Type() const { return p_Type; }
    // The value itself; an object value is shared, not copied.
    virtual Variant GetValue();
    // The value is the text, made when first asked for.
    void SetValueFromElement(IDML_ElementText text);
    // The value as text to be made when asked for: the one given to
    // SetValueFromElement while it is not made, else the value's text.
    IDML_ElementText GetElementText() const;
    // The same without a copy, for walks over many items of text (a value
    // read from an element is not made here).
    const Variant& Value() const { return p_Value; }
    virtual bool HasParent();
    virtual bool IsHyperlink();
    // Next, previous and text-variable page numbers and text variables; the
    // automatic page number only when asked for.
    virtual bool IsPageNumber(bool withAutomaticNumber);
    // The special breaks (column, frame, page, odd and even page); not the
    // plain paragraph break.
    virtual bool IsParagraphBreak();
    virtual bool IsTextVariable();
    bool IsValid() override;
    // Forgets a holding list; a warning when it is not recorded.
    virtual void RemoveParent(const IDML_Contents* list);
    // Plain text: text normalised, every other item one marker character.
    QString ToString() override;

    // The element names read as items.
    static QStringList XMLTags();

    // Read from the start of a "Content" element: written back at the start of
    // one, so unedited content keeps its elements.
    bool StartsContentElement() const { return p_StartsContentElement; }
    void SetStartsContentElement(bool starts) { p_StartsContentElement = starts; }
    // Whether the value changed since the item was made (text appended, value dropped).
    bool IsChanged() const { return p_Changed; }

protected:
    virtual void SetContent(e_Type type, const Variant& value);

    // The holding lists in the order they took the item: mostly one, held
    // without a block of its own; the others after it. The first is empty
    // only when no list holds the item.
    std::weak_ptr<IDML_Contents> p_FirstParent;

private:
    // What few items have, in a block of its own: further holding lists, and
    // for page items and text variables (large) their text, made when first
    // asked for.
    struct Rare
    {
        std::vector<std::weak_ptr<IDML_Contents>> moreParents;
        std::optional<IDML_ElementText> fromElement;
    };

    void PruneParents();
    Rare& RareFields();
    void DropRareIfEmpty();

    // Laid out so that an item takes one block of the smaller size.
    Variant p_Value;
    std::unique_ptr<Rare> p_Rare;
    e_Type p_Type = static_cast<e_Type>(0);
    bool p_StartsContentElement = false;
    bool p_Changed = false;
};
