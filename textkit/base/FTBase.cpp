/*
 * Ties model objects to their control and document and carries the host's tag. The constructors
 * and the rebinding methods go through sharedBinding, which hands out a hold on a counted record
 * and reuses the thread's last one when the pair is the same. Rebinding swaps an object's hold and
 * never edits the record, since other objects may share it.
 */
#include "FTBase.h"

#include "framework/XmlNode.h"
#include "textkit/base/FormattedText.h"
#include "textkit/base/FTException.h"

namespace {

FormattedText& RequireControlArgument(FormattedText* control)
{
    return FTRequire(control, QStringLiteral("FTBase: the control"));
}

// Whether two links lead to the same object, alive or gone.
template <typename One, typename Other> bool SameOwner(const One& one, const Other& other)
{
    // Compares the ownership behind the links, which needs no lock and still works once the object
    // is gone. Two empty links count as the same.
    return !one.owner_before(other) && !other.owner_before(one);
}

} // namespace

FTBase::FTBase(FormattedText* control)
{
    bindToControlAndItsDocument(control);
}

FTBase::FTBase(FormattedText* control, const FTDocumentPtr& document)
    : m_binding(
          sharedBinding(control ? control->selfLink() : std::weak_ptr<FormattedText>(), control, document))
{
}

FTBase::~FTBase() = default;

void FTBase::copy(FTBase& target) const
{
    // A source without a tag clears the target's.
    target.m_tag = m_tag ? std::make_unique<Variant>(*m_tag) : nullptr;
}

const Variant& FTBase::NoTag()
{
    static const Variant none;
    return none;
}

void FTBase::setTag(const Variant& value)
{
    if (m_tag)
        *m_tag = value;
    else
        m_tag = std::make_unique<Variant>(value);
}

void FTBase::getXMLTagData(const XmlNode& element)
{
    const QString text = xmlTagText();
    if (text.isEmpty()) return;
    XmlNode target = element; // the same node: XmlNode is a handle
    target.SetAttribute(QStringLiteral("tg"), text);
}

QString FTBase::xmlTagText()
{
    const QString text = requireControl().callXmlEncodeTag(*this);
    // Base64 is plain ASCII, so reading it as Latin-1 loses nothing.
    return text.isEmpty() ? QString() : QString::fromLatin1(text.toUtf8().toBase64());
}

void FTBase::setParent(FormattedText* control)
{
    bindToControlAndItsDocument(control);
}

FormattedText* FTBase::parentControl() const
{
    const Binding& binding = m_binding.get();
    // The raw pointer outlives its control, so it is handed out only while the link is alive.
    return binding.controlLink.expired() ? nullptr : binding.control;
}

FTDocument& FTBase::requireDoc() const
{
    return FTRequire(doc(), QStringLiteral("FTBase: the document"));
}

FormattedText& FTBase::requireControl() const
{
    return FTRequire(parentControl(), QStringLiteral("FTBase: the control"));
}

FTBase::BindingHold& FTBase::BindingHold::operator=(const BindingHold& other)
{
    if (m_record == other.m_record) return *this;
    const Binding* const held = hold(other.m_record);
    release(m_record);
    m_record = held;
    return *this;
}

void FTBase::BindingHold::destroy(const Binding* record)
{
    delete record;
}

template <typename DocumentLink>
FTBase::BindingHold FTBase::sharedBinding(const std::weak_ptr<FormattedText>& controlLink,
                                          FormattedText* control, const DocumentLink& document)
{
    // Objects are made in long rows for one control and document: the last
    // record made serves the next. Held here until the thread binds to
    // another pair, it keeps one small record alive at most.
    thread_local BindingHold last;
    const Binding* const known = last.record();
    // The address alone is not enough: a new control can be allocated where a dead one stood, and
    // only the ownership tells them apart.
    if (known && known->control == control && SameOwner(known->controlLink, controlLink) &&
        SameOwner(known->doc, document))
        return last;
    last = BindingHold(new Binding{document, controlLink, control});
    return last;
}

void FTBase::bindToControlAndItsDocument(FormattedText* control)
{
    FormattedText& bound = RequireControlArgument(control);
    m_binding = sharedBinding(bound.selfLink(), &bound, bound.heldDoc());
}

void FTBase::bindDocument(const FTDocumentPtr& document)
{
    // The arguments refer into the present record. It stays alive through the call, even if the
    // thread's last record is replaced, because m_binding lets go only on assignment.
    m_binding = sharedBinding(m_binding.get().controlLink, m_binding.get().control, document);
}

void FTBase::bindControl(FormattedText* control)
{
    m_binding = sharedBinding(control ? control->selfLink() : std::weak_ptr<FormattedText>(), control,
                              m_binding.get().doc);
}
