#pragma once

#include "framework/Variant.h"
#include "textkit/base/FTForward.h"
#include "textkit/base/FTHolderCount.h"

#include <cstdint>
#include <memory>

class XmlNode;

// Root of every kit model object: the document, paragraphs, tab stops, lines,
// pages, page slices, the caret, paragraph items, styles and undo records.
//
// An object knows the control and the document it belongs to; both links are
// non-owning (the control owns the document, the document its objects) and
// answer nothing once their target is gone, so a copy that outlives its
// control never reaches a destroyed one. The host's `tag` is kept alive by the
// object and shared, not copied, by `copy`.
class FTBase
{
public:
    // Binds to the control and to the document the control holds now (none
    // while it holds none). FTException without a control.
    explicit FTBase(FormattedText* control);
    // Binds to the given control and document, either of which may be missing:
    // for objects made before the control holds their document (the caret).
    FTBase(FormattedText* control, const FTDocumentPtr& document);
    virtual ~FTBase();

    FTBase(const FTBase&) = delete;
    FTBase& operator=(const FTBase&) = delete;

    // Diagnostic consistency walk; changes and reports nothing here.
    virtual void audit() {}
    // A new object of the same kind with the same content; none here. Kinds
    // that copy themselves override it (cloneAs gives the typed result).
    virtual FTBasePtr clone() const { return nullptr; }
    template <typename T> std::shared_ptr<T> cloneAs() const { return std::dynamic_pointer_cast<T>(clone()); }
    // Gives the target this object's tag (the same value, an object by
    // reference); nothing else is copied.
    virtual void copy(FTBase& target) const;
    // Writes the host's tag text, Base64 on one line, as the element's "tg"
    // attribute when the host gives one. FTException without a control.
    virtual void getXMLTagData(const XmlNode& element);
    // The value getXMLTagData writes; empty when the host gives no tag.
    QString xmlTagText();
    // Moves the object to the control and to the document it holds now.
    // FTException without a control.
    virtual void setParent(FormattedText* control);

    // The document; none when unbound or when it is gone.
    FTDocumentPtr doc() const { return m_binding.get().doc.lock(); }
    // The control; none when unbound or when it is gone.
    FormattedText* parentControl() const;
    // The same, for callers that need the object: FTException when it is missing.
    FTDocument& requireDoc() const;
    FormattedText& requireControl() const;

    // Nil when none was set.
    const Variant& tag() const { return m_tag ? *m_tag : NoTag(); }
    void setTag(const Variant& value);
    static const Variant& NoTag();

protected:
    // The document's own rebinding (it replaces its control, keeps its document).
    void bindDocument(const FTDocumentPtr& document);
    void bindControl(FormattedText* control);

private:
    // Whom the object belongs to. The objects of one control and document
    // share one record: a long text holds millions of objects, and three
    // links each would weigh more than most of them.
    struct Binding
    {
        std::weak_ptr<FTDocument> doc;
        // The link answers whether the control is alive; the pointer is kept
        // beside it so that asking costs no lock (objects ask on every step).
        std::weak_ptr<FormattedText> controlLink;
        FormattedText* control = nullptr;
        // Counted in the record; objects are made and dropped on any thread.
        FTHolderCount holders{0};
    };
    // One hold on a record; never empty once the object is made.
    class BindingHold
    {
    public:
        BindingHold() = default;
        explicit BindingHold(const Binding* record) : m_record(hold(record)) {}
        BindingHold(const BindingHold& other) : m_record(hold(other.m_record)) {}
        BindingHold& operator=(const BindingHold& other);
        ~BindingHold() { release(m_record); }
        const Binding& get() const { return *m_record; }
        const Binding* record() const { return m_record; }

    private:
        static const Binding* hold(const Binding* record)
        {
            if (record) record->holders.hold();
            return record;
        }
        static void release(const Binding* record)
        {
            if (record && record->holders.release()) destroy(record);
        }
        static void destroy(const Binding* record);
        const Binding* m_record = nullptr;
    };
    // The document's link as a weak or a shared pointer: compared as it is.
    template <typename DocumentLink>
    static BindingHold sharedBinding(const std::weak_ptr<FormattedText>& controlLink, FormattedText* control,
                                     const DocumentLink& document);
    void bindToControlAndItsDocument(FormattedText* control);

    BindingHold m_binding;
    // Apart: few objects carry one, and a long text holds millions of objects.
    std::unique_ptr<Variant> m_tag;
};
