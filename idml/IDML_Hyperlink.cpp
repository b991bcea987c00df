/*
 * Reads a hyperlink source element into a list of attributes and a content list, lets both be
 * edited, and writes them back as XML. Data comes in through one of the two Constructor forms:
 * from an XML node by way of Load, or from a dictionary by way of SetInfo and SetContents. Saving
 * either builds a new element in GetXMLObject or edits the element once read in UpdateElement, and
 * the flag p_InfoChanged together with the state of the content list decides how much is touched.
 * Calls about content are passed on to the list, which exists from Constructor until Destructor.
 */
#include "idml/IDML_Hyperlink.h"

#include "idml/IDML_StyleRun.h"
#include "library/core/VizuConstUtil_Dictionary.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/data/VizuXMLExportOptions.h"
#include "library/files/VizuModule_Log.h"

namespace {

const QString kSelf = QStringLiteral("Self");

bool CheckGiven(const QString& method, const Variant& value, const QString& label)
{
    return VizuConstUtil_ValidObj::CheckIsValid(method, value, label, false);
}

} // namespace

// The result is not null even when Constructor rejects its arguments; the caller then gets a
// hyperlink without attributes, holding only the fresh content list made there.
IDML_HyperlinkPtr IDML_Hyperlink::New(const DictionaryPtr& info, const IDML_ContentsPtr& contents)
{
    auto hyperlink = std::make_shared<IDML_Hyperlink>();
    hyperlink->Constructor(info, contents);
    return hyperlink;
}

IDML_HyperlinkPtr IDML_Hyperlink::New(const XmlNode& node, const std::shared_ptr<IDML_StyleRun>& parent)
{
    auto hyperlink = std::make_shared<IDML_Hyperlink>();
    hyperlink->Constructor(node, parent);
    return hyperlink;
}

void IDML_Hyperlink::Constructor(const XmlNode& node, const std::shared_ptr<IDML_StyleRun>& parent)
{
    // The list and the dictionary must exist before Load, which fills both. They also keep the
    // object usable when Load turns the node down and returns early.
    p_Parent = parent;
    p_Contents = IDML_Contents::New(parent);
    p_Attributes = std::make_shared<Dictionary>();
    Load(node);
}

void IDML_Hyperlink::Constructor(const DictionaryPtr& info, const IDML_ContentsPtr& contents)
{
    static const QString method = QStringLiteral("IDML_Hyperlink.Constructor");
    p_Parent.reset();
    p_Contents = IDML_Contents::New(std::shared_ptr<IDML_StyleRun>());
    p_Attributes = std::make_shared<Dictionary>();
    if (!CheckGiven(method, Variant(info), QStringLiteral("IDML Hyperlink Info Dictionary"))) return;
    if (!CheckGiven(method, Variant(contents), QStringLiteral("IDML Hyperlink Contents"))) return;
    // "Self" is demanded here because SetInfo takes the ID from it. SetInfo makes no such check
    // itself: without that key the lookup logs an error and the ID becomes empty.
    if (!VizuConstUtil_Dictionary::CheckDictKey(method, info, Variant(kSelf))) return;
    SetInfo(info);
    SetContents(contents);
}

void IDML_Hyperlink::Load(const XmlNode& node)
{
    if (!VizuConstUtil_XML::CheckXMLObject(QStringLiteral("IDML_Hyperlink.Load"), node, *this,
                                           QStringLiteral("XML Paragraph Style Run Object")))
        return;
    // The names have to be listed before the values are stored, since the Attrib setter ignores a
    // name that is not in this list. They are appended, so Load expects the list to be empty.
    p_AttributesKeys << IDML_ConstUtil_XML::AttributeNames(node);
    // Hyperlink names and IDs are IDML values: read as they stand, so they are written back unchanged.
    for (const QString& name : p_AttributesKeys)
        Attrib(name, Variant(node.GetAttribute(name)));
    p_ID = Attrib(kSelf).ToText();
    p_Contents->Load(node);
    p_Element = node;
    // Each Attrib call above has set the flag, so it is cleared last. Otherwise a hyperlink just
    // read would count as changed and UpdateElement would go through its attributes for nothing.
    p_InfoChanged = false;
}

// ---- Attributes and info -------------------------------------------------------

Variant IDML_Hyperlink::Attrib(const QString& name)
{
    if (p_Attributes && p_Attributes->HasKey(name)) return Variant(p_Attributes->Value(name).ToText());
    VizuModule_Log::LogError(QStringLiteral("IDML_Hyperlink.Attrib : Invalid IDML_Hyperlink attribute: ") +
                             name);
    return Variant(QString());
}

void IDML_Hyperlink::Attrib(const QString& name, const Variant& value)
{
    // Letter case is ignored in this test. A name has to be listed first, which Load and SetInfo
    // do; this method adds no attributes of its own.
    if (!p_Attributes || !p_AttributesKeys.contains(name, Qt::CaseInsensitive)) return;
    p_Attributes->SetValue(name, value);
    p_InfoChanged = true;
}

QStringList IDML_Hyperlink::AttribKeys()
{
    return p_AttributesKeys;
}

DictionaryPtr IDML_Hyperlink::GetInfo()
{
    auto info = std::make_shared<Dictionary>();
    for (const QString& name : p_AttributesKeys)
        info->SetValue(name, Attrib(name));
    return info;
}

void IDML_Hyperlink::SetInfo(const DictionaryPtr& info)
{
    if (!CheckGiven(QStringLiteral("IDML_Hyperlink.SetInfo"), Variant(info),
                    QStringLiteral("Hyperlink Information")))
        return;
    // The old attributes go before the new ones are read. Passing in the result of GetInfo works,
    // because that is a separate dictionary which the clearing does not reach.
    p_AttributesKeys.clear();
    if (!p_Attributes) p_Attributes = std::make_shared<Dictionary>();
    p_Attributes->Clear();
    for (const auto& [key, value] : *info) {
        // Listed first, or the Attrib call on the next line would drop the value.
        p_AttributesKeys << key.ToText();
        Attrib(key.ToText(), value);
    }
    p_ID = Attrib(kSelf).ToText();
    // The setter has done this already for a filled dictionary. With an empty one the loop does
    // not run, yet all attributes are gone, so the flag must be set here.
    p_InfoChanged = true;
}

bool IDML_Hyperlink::Info_Match(const DictionaryPtr& info)
{
    if (!CheckGiven(QStringLiteral("IDML_Hyperlink.Info_Match"), Variant(info),
                    QStringLiteral("Other Hyperlink Info")))
        return false;
    const DictionaryPtr own = GetInfo();
    if (own->Count() != info->Count()) return false;
    // Keys are compared position by position, so order counts: Self, Name against Name, Self has
    // equal counts but fails at index 1, where "Name" meets "Self". Key names may differ in letter
    // case. Two empty dictionaries match, as the loop starts at -1.
    for (int i = own->Count() - 1; i >= 0; --i) {
        const Variant ownKey = own->Key(i);
        const Variant otherKey = info->Key(i);
        if (ownKey.ToText().compare(otherKey.ToText(), Qt::CaseInsensitive) != 0) return false;
        if (!own->Value(ownKey).Equals(info->Value(ownKey))) return false;
    }
    return true;
}

bool IDML_Hyperlink::Info_Match(const IDML_HyperlinkPtr& other)
{
    if (!CheckGiven(QStringLiteral("IDML_Hyperlink.Info_Match"), Variant(other),
                    QStringLiteral("Other Hyperlink")))
        return false;
    return Info_Match(other->GetInfo());
}

// ---- Contents and parent -------------------------------------------------------

IDML_ContentsPtr IDML_Hyperlink::GetContents()
{
    return p_Contents;
}

void IDML_Hyperlink::SetContents(const IDML_ContentsPtr& contents)
{
    if (!CheckGiven(QStringLiteral("IDML_Hyperlink.SetContents"), Variant(contents),
                    QStringLiteral("Contents")))
        return;
    // What the former items kept goes with the text into the new list.
    if (p_Contents) p_Contents->MoveKeptNodesTo(contents);
    // Assigned only after the move above, because this may release the last reference to the
    // former list.
    p_Contents = contents;
    if (HasParent()) p_Contents->SetParent(p_Parent.lock());
}

std::shared_ptr<IDML_StyleRun> IDML_Hyperlink::GetParent()
{
    // The reference is weak, so a hyperlink does not keep its run alive. The result is null when
    // no run was set or when the run is gone.
    return p_Parent.lock();
}

bool IDML_Hyperlink::HasParent()
{
    return !p_Parent.expired();
}

void IDML_Hyperlink::SetParent(const std::shared_ptr<IDML_StyleRun>& run)
{
    if (!CheckGiven(QStringLiteral("IDML_Hyperlink.SetParent"), Variant(run),
                    QStringLiteral("Content Parent")))
        return;
    // The list keeps a parent of its own, so both are set together.
    p_Parent = run;
    if (p_Contents) p_Contents->SetParent(run);
}

// The content list goes from construction until Destructor; afterwards these raise.
namespace {

IDML_Contents& Require(const IDML_ContentsPtr& contents)
{
    // GetContents does not come through here and returns the null pointer instead; SetParent and
    // IsUnchanged test the pointer themselves.
    if (!contents) throw NilObjectException(QStringLiteral("IDML_Hyperlink : No contents."));
    return *contents;
}

} // namespace

void IDML_Hyperlink::AddContent(const IDML_ContentPtr& content)
{
    Require(p_Contents).AddContent(content);
}

void IDML_Hyperlink::AddContents(const IDML_ContentsPtr& contents)
{
    Require(p_Contents).AddContents(contents);
}

void IDML_Hyperlink::RemoveContent(int32_t index)
{
    Require(p_Contents).RemoveContent(index);
}

int32_t IDML_Hyperlink::GetContentsBound()
{
    return Require(p_Contents).GetBound();
}

IDML_Global::e_IDML_ContentType IDML_Hyperlink::GetContentType(int32_t index)
{
    return Require(p_Contents).GetContentType(index);
}

Variant IDML_Hyperlink::GetContentValue(int32_t index)
{
    return Require(p_Contents).GetContentValue(index);
}

bool IDML_Hyperlink::HasPageNumber()
{
    return Require(p_Contents).HasPageNumber();
}

QStringList IDML_Hyperlink::GetNestedPageItemXMLStrings()
{
    return Require(p_Contents).GetNestedPageItemXMLStrings();
}

QList<IDML_StoryObjPtr> IDML_Hyperlink::GetNestedStoryObjects()
{
    return Require(p_Contents).GetNestedStoryObjects();
}

QStringList IDML_Hyperlink::GetNestedTextVariableXMLStrings()
{
    return Require(p_Contents).GetNestedTextVariableXMLStrings();
}

QString IDML_Hyperlink::ToString()
{
    return Require(p_Contents).ToString();
}

// ---- XML -----------------------------------------------------------------------

QStringList IDML_Hyperlink::GetXMLChildTags()
{
    return {};
}

QStringList IDML_Hyperlink::GetXMLTags()
{
    static const QStringList tags{QStringLiteral("HyperlinkTextSource")};
    return tags;
}

XmlNode IDML_Hyperlink::GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options)
{
    // Built from the current attributes and items and returned without being inserted anywhere.
    // The element read earlier is neither used nor replaced.
    XmlNode element = document.CreateElement(QStringLiteral("HyperlinkTextSource"));
    // Every attribute read comes back, an empty one included.
    for (const QString& name : p_AttributesKeys)
        element.SetAttribute(name, IDML_ConstUtil_XML::XmlSafeText(
                                       Attrib(name).ToText(), QStringLiteral("IDML_Hyperlink.GetXMLObject")));
    // The children are written one level deeper. The decrement has to follow, or later siblings
    // would be indented too far.
    options.IncrementLinePrefix();
    Require(p_Contents).Save(element, document, options);
    options.DecrementLinePrefix();
    // An empty source stays an empty element, as it was read.
    if (element.ChildCount() > 0) VizuConstUtil_XML::AppendNewLine(element, document, options);
    return element;
}

bool IDML_Hyperlink::IsUnchanged()
{
    // Comparing the elements catches a list put in by SetContents: it may be unchanged in itself,
    // yet it was not read from this element. A hyperlink built from a dictionary has no element
    // and so does not count as unchanged.
    return !p_InfoChanged && !p_Element.IsNull() && p_Contents && p_Contents->GetElement() == p_Element &&
           p_Contents->IsUnchanged();
}

XmlNode IDML_Hyperlink::UpdateElement(XmlDocument& document, VizuXMLExportOptions& options)
{
    if (p_Element.IsNull() || !document.Contains(p_Element)) return GetXMLObject(document, options);
    if (p_InfoChanged) {
        XmlNode element = p_Element;
        // Attributes no longer listed are removed before the others are written. If the element
        // has Self, Name and Hidden and SetInfo gave only Self and Name, Hidden is removed and the
        // other two are updated.
        for (const QString& name : IDML_ConstUtil_XML::AttributeNames(element))
            if (!p_AttributesKeys.contains(name, Qt::CaseInsensitive)) element.RemoveAttribute(name);
        for (const QString& name : p_AttributesKeys)
            IDML_ConstUtil_XML::UpdateAttribute(
                element, name,
                IDML_ConstUtil_XML::XmlSafeText(Attrib(name).ToText(),
                                                QStringLiteral("IDML_Hyperlink.GetXMLObject")));
    }
    options.IncrementLinePrefix();
    IDML_Contents& contents = Require(p_Contents);
    // Even when the items themselves are as read, objects nested in them may need writing, hence
    // UpdateNested. A list that was edited or came from elsewhere is written into the element over
    // its whole range.
    if (contents.GetElement() == p_Element && contents.IsUnchanged())
        contents.UpdateNested(document, options);
    else
        contents.SaveInPlace(p_Element, document, options, {0, contents.GetBound()}, true);
    options.DecrementLinePrefix();
    return p_Element;
}

// ---- Tear-down ---------------------------------------------------------------

void IDML_Hyperlink::Destructor()
{
    // May run twice, as the pointers are tested and then reset. The list is torn down itself and
    // not just released, which also affects anyone still holding it from GetContents. Afterwards
    // reading an attribute logs an error and gives empty text.
    p_Parent.reset();
    p_Element = XmlNode();
    if (p_Contents) {
        p_Contents->Destructor();
        p_Contents.reset();
    }
    p_AttributesKeys.clear();
    if (p_Attributes) {
        p_Attributes->Clear();
        p_Attributes.reset();
    }
}
