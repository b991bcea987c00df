#include "FTBase.h"

#include "framework/XmlNode.h"
#include "textkit/base/FormattedText.h"
#include "textkit/base/FTException.h"

namespace {

FormattedText& RequireControlArgument(FormattedText* control)
{
    return FTRequire(control, QStringLiteral("FTBase: the control"));
}

} // namespace

FTBase::FTBase(FormattedText* control)
{
    bindToControlAndItsDocument(control);
}

FTBase::FTBase(FormattedText* control, const FTDocumentPtr& document) : m_doc(document)
{
    bindControl(control);
}

FTBase::~FTBase() = default;

void FTBase::copy(FTBase& target) const
{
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
    return text.isEmpty() ? QString() : QString::fromLatin1(text.toUtf8().toBase64());
}

void FTBase::setParent(FormattedText* control)
{
    bindToControlAndItsDocument(control);
}

FormattedText* FTBase::parentControl() const
{
    return m_parentControl.expired() ? nullptr : m_control;
}

FTDocument& FTBase::requireDoc() const
{
    return FTRequire(doc(), QStringLiteral("FTBase: the document"));
}

FormattedText& FTBase::requireControl() const
{
    return FTRequire(parentControl(), QStringLiteral("FTBase: the control"));
}

void FTBase::bindToControlAndItsDocument(FormattedText* control)
{
    FormattedText& bound = RequireControlArgument(control);
    bindControl(&bound);
    m_doc = bound.heldDoc();
}

void FTBase::bindControl(FormattedText* control)
{
    m_parentControl = control ? control->selfLink() : std::weak_ptr<FormattedText>();
    m_control = control;
}
