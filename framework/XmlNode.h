#pragma once

#include "framework/Variant.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVarLengthArray>
#include <span>
#include <string>
#include <utility>

class XmlDocument;
using XmlDocumentPtr = std::shared_ptr<XmlDocument>;
struct XmlStore;

enum class XmlNodeType {
    Null,
    Document,
    Element,
    Attribute,
    Text,
    CData,
    Comment,
    ProcessingInstruction,
};

// A reference to one node of an XmlDocument (element, text, comment, CDATA,
// processing instruction, attribute or the document itself). Copies refer to
// the same node; a default-constructed XmlNode is the nil node. A node keeps
// its document's storage alive, so a node handed out stays usable after the
// document object is gone or has loaded other XML.
//
// Names compare without regard to letter case. Text nodes are named "#text",
// comments "#comment", CDATA sections "#cdata-section", the document
// "#document"; a processing instruction is named by its target.
//
// Errors: NilObjectException for a nil argument, XmlDomException for a refused
// tree operation (wrong document, a node into its own subtree, children or
// attributes on a node that cannot hold them, an invalid name),
// OutOfBoundsException for an index outside the children or attributes.
// The value an attribute had when last read through it, so that a value
// read again gives the same text: values that repeat over many elements
// (the styles ranges apply) share one text rather than each making its own.
struct XmlValueCache
{
    std::string bytes;
    QString text;
    bool filled = false;
};

class XmlNode
{
public:
    XmlNode() = default;

    bool IsNull() const { return !m_store || (!m_node && !m_attr); }
    explicit operator bool() const { return !IsNull(); }
    // The same node of the same document.
    bool operator==(const XmlNode& other) const;
    // The same for every handle of one node, and for no other node of its
    // document: for keying nodes in hash tables.
    const void* Identity() const
    {
        return m_attr ? static_cast<const void*>(m_attr.internal_object()) : m_node.internal_object();
    }
    bool operator!=(const XmlNode& other) const { return !(*this == other); }

    XmlNodeType Type() const;
    bool IsElement() const { return Type() == XmlNodeType::Element; }
    QString Name() const;
    // Whether the name is the given one (letter case ignored unless asked
    // for), without making a text of it.
    bool NameIs(QLatin1StringView name, Qt::CaseSensitivity cs = Qt::CaseInsensitive) const;
    bool NameIs(QStringView name, Qt::CaseSensitivity cs = Qt::CaseInsensitive) const;
    // Whether the node has a parent (an attached node; the document's own
    // top-level nodes included).
    bool IsAttached() const;
    // The text of a text, CDATA, comment, processing instruction or attribute
    // node; empty for elements and the document.
    QString Value() const;
    void SetValue(const QString& value);
    // The node's XML text: an element with all its content, a text node escaped,
    // an attribute as name="value".
    QString ToString() const;
    QByteArray ToUtf8() const;
    // The element's ToString as it would read with the attribute set as
    // SetAttribute sets it; the element itself is left as it is.
    QString ToStringWithAttribute(const QString& name, const QString& value) const;
    // Whether the node is text of white space alone (space, tab, line feed,
    // carriage return), without making a text of it.
    bool IsWhitespaceText() const;
    // Whether the node holds one child alone, a text node whose value is the
    // text, without making a handle or a text of it.
    bool HoldsTextAlone(QStringView text) const;
    // Whether Value() is the text, without making a text of it.
    bool ValueIs(QStringView text) const;
    // Whether the node, written as part of its document, gives exactly these
    // bytes: as loaded while no change reached it, else as it is now.
    bool WritesAs(QByteArrayView bytes) const;
    // Whether every child writes as it stands in the text the document was
    // loaded from: that text is kept and no change reached below the node
    // since. XmlChildWalk::StandsAs tells it cheaply then.
    bool ChildrenAsLoaded() const;
    // Whether ChildrenAsLoaded holds and the node's loaded text holds no
    // reference and no NUL: each text child then stands in that text as its
    // value reads, so XmlChildWalk::ValueIs tells StandsAs for it without
    // looking there. Reads through the node's text.
    bool TextsStandAsRead() const;
    // The text the element's children stand in, between its start and end
    // tags as loaded, while ChildrenAsLoaded holds; nothing else. It lasts
    // while the document does and nothing changes below the element.
    std::optional<QByteArrayView> LoadedChildrenText() const;

    // The document the node belongs to (nil for the nil node).
    XmlDocumentPtr OwnerDocument() const;
    // The parent node: the document node for a top-level node, nil for a node
    // not attached to anything.
    XmlNode Parent() const;
    XmlNode FirstChild() const;
    // This handle moves down to its first child (nil when there is none), as
    // FirstChild without making a new handle.
    void MoveToFirstChild();
    XmlNode LastChild() const;
    XmlNode NextSibling() const;
    // This handle moves on to the next sibling (nil after the last), as
    // NextSibling without making a new handle: for walking many children.
    void MoveToNextSibling();
    XmlNode PreviousSibling() const;
    int ChildCount() const;
    // Zero-based; stepping through the children in order is linear overall.
    XmlNode Child(int index) const;
    // The first child (of any kind) with this name; nil when there is none.
    XmlNode FirstChildNamed(const QString& name) const;
    QList<XmlNode> Children() const;

    // Moves the child (made by or imported into this node's document) to the
    // end of this node's children; answers the child.
    XmlNode AppendChild(const XmlNode& child);
    // Moves the child before the reference child (at the end when reference is nil).
    XmlNode InsertBefore(const XmlNode& child, const XmlNode& reference);
    // Detaches the child; it stays usable and can be appended again.
    XmlNode RemoveChild(const XmlNode& child);

    int AttributeCount() const;
    // Attribute node by zero-based index, in document order.
    XmlNode GetAttributeNode(int index) const;
    // Attribute node by name; nil when there is none.
    XmlNode GetAttributeNode(const QString& name) const;
    bool HasAttribute(const QString& name) const;
    bool HasAttribute(QLatin1StringView name) const;
    // The attribute's value; empty text when there is no such attribute.
    QString GetAttribute(const QString& name) const;
    QString GetAttribute(QLatin1StringView name) const;
    // The same; a value equal to the one the cache holds is given as its text.
    QString GetAttribute(QLatin1StringView name, XmlValueCache& cache) const;
    // Sets an existing attribute (found without regard to case, its name kept)
    // or appends a new one under the name as given.
    void SetAttribute(const QString& name, const QString& value);
    // Sets a working attribute: one a reader leaves on an element for others
    // to read, which is never written as part of the document and whose
    // setting and removal (RemoveAttribute) change nothing of its text. An
    // attribute of that name the element already has is set as SetAttribute
    // sets it, and stays a real one.
    void SetWorkingAttribute(const QString& name, const QString& value);
    void SetWorkingAttribute(QLatin1StringView name, const QString& value);
    // Removes the first attribute with this name; False when there was none.
    bool RemoveAttribute(const QString& name);
    bool RemoveAttribute(QLatin1StringView name);
    // Removes every attribute with this name; False when there was none.
    bool RemoveAttributes(QLatin1StringView name);
    void RemoveAttributeNode(const XmlNode& attribute);

    // Nodes travel in variants and dictionaries as objects; nil stays nil.
    Variant ToVariant() const;
    static XmlNode FromVariant(const Variant& value);

private:
    bool RemoveFoundAttribute(pugi::xml_attribute attr);

    friend class XmlDocument;
    friend class XmlAttributes;
    friend class XmlChildWalk;
    friend struct XmlStore;
    XmlNode(std::shared_ptr<XmlStore> store, pugi::xml_node node);
    XmlNode(std::shared_ptr<XmlStore> store, pugi::xml_node owner, pugi::xml_attribute attr);

    bool IsAttributeNode() const { return static_cast<bool>(m_attr); }
    pugi::xml_attribute LiveAttribute() const;
    // The name as written first, then without regard to case.
    pugi::xml_attribute FindAttribute(const QString& name) const;
    pugi::xml_attribute FindAttribute(QLatin1StringView name) const;
    void RequireContainer(const char* operation) const;
    void RequireElement(const char* operation) const;
    void CheckInsertable(const XmlNode& child) const;

    std::shared_ptr<XmlStore> m_store;
    pugi::xml_node m_node; // the node, or an attribute's element
    pugi::xml_attribute m_attr;
};

// A walk over the children of one node that reads each child's kind and
// name once per step: for readers of long lists of children, where a handle
// per step (XmlNode) asks the tree the same things again and again. It sees
// the children as XmlNode does; they must not change during the walk, and the
// parent handle given must outlive it. Copies are cheap: a place to go back to.
class XmlChildWalk
{
public:
    // At the first child, or at the last when asked; at the end for a node
    // without children.
    explicit XmlChildWalk(const XmlNode& parent, bool fromLast = false);
    // At the end, of nothing: a place not taken.
    XmlChildWalk() = default;
    // A walk over the children of this walk's child (at the end when it has
    // none), without a handle of that child.
    XmlChildWalk Inside() const;

    bool AtEnd() const { return m_id == nullptr; }
    void Next();
    void Previous();
    // At the same child (or both at the end).
    bool operator==(const XmlChildWalk& other) const { return m_id == other.m_id; }
    // As XmlNode::Identity; null at the end.
    const void* Identity() const { return m_id; }
    XmlNodeType Type() const { return m_type; }
    bool IsElement() const { return m_type == XmlNodeType::Element; }
    // As XmlNode::NameIs, IsWhitespaceText, Value, HoldsTextAlone and WritesAs.
    bool NameIs(QLatin1StringView name, Qt::CaseSensitivity cs = Qt::CaseInsensitive) const;
    // The place of the first of the names NameIs takes (letter case ignored); -1 for none.
    qsizetype IndexOfName(std::span<const QLatin1StringView> names) const;
    bool IsWhitespaceText() const;
    QString Value() const;
    bool HoldsTextAlone(QStringView text) const;
    bool WritesAs(QByteArrayView bytes) const;
    // For a child of a node whose ChildrenAsLoaded holds: true when the child
    // stands in the loaded text as these bytes (so WritesAs them), for a text
    // or an empty element written "<Name/>"; false when that is not so or
    // cannot be told this way.
    bool StandsAs(QByteArrayView bytes) const;
    // Whether the child's value, as the tree holds it (UTF-8), is these bytes.
    bool ValueIs(QByteArrayView bytes) const;
    // Whether the child is an element holding one child alone, a text node.
    bool HoldsOneText() const;
    // That text node's value; nothing when HoldsOneText does not hold.
    std::optional<QString> OneText() const;
    // A handle of the child; nil at the end.
    XmlNode Node() const;

private:
    void Read(bool forward);
    // Past the hidden children of the document; their kind.
    pugi::xml_node_type SkipHidden(bool forward);

    const XmlNode* m_parent = nullptr; // the outermost walk's parent: gives the document
    pugi::xml_node m_node;
    const void* m_id = nullptr;
    bool m_topLevel = false; // children of the document: some are hidden
    XmlNodeType m_type = XmlNodeType::Null;
    const char* m_name = "";
};

// The attributes of an element taken once, for many look-ups of the same
// element (a reader of many attributes): found as GetAttribute finds them,
// by the name as written first, then without regard to case. The element
// must not change while they are looked up.
class XmlAttributes
{
public:
    explicit XmlAttributes(const XmlNode& element);
    // The value; empty text when there is no such attribute.
    QString Get(QLatin1StringView name) const;
    bool Has(QLatin1StringView name) const { return Find(name) != nullptr; }
    // The value as the tree holds it (UTF-8), without making a text of it;
    // null when there is no such attribute.
    const char* Value(QLatin1StringView name) const { return Find(name); }

private:
    struct Entry
    {
        const char* name;
        std::size_t size;
        const char* value;
    };
    // Readers ask for names written in their code: inline, the name's bit and
    // case are worked out when compiling, and an absent name costs a test.
    const char* Find(QLatin1StringView name) const
    {
        const auto size = static_cast<std::size_t>(name.size());
        if (m_nameBits & NameBit(name.data(), size))
            for (const Entry& entry : m_attributes)
                if (entry.size == size && SameBytes(entry.name, name.data(), size)) return entry.value;
        if (m_namesFolded && IsFolded(name.data(), size)) return nullptr;
        return FindIgnoringCase(name);
    }
    const char* FindIgnoringCase(QLatin1StringView name) const;

    // A bit for a name (of 64, by a hash of its bytes): names of different
    // bits differ. The hash runs from 0, each step times 33 plus the byte.
    static constexpr std::uint64_t NameBit(std::size_t hash, std::size_t size)
    {
        return std::uint64_t{1} << ((hash + size) & 63);
    }
    static constexpr std::uint64_t NameBit(const char* name, std::size_t size)
    {
        std::size_t hash = 0;
        for (std::size_t i = 0; i < size; ++i)
            hash = hash * 33 + static_cast<unsigned char>(name[i]);
        return NameBit(hash, size);
    }
    // Whether the name is ASCII without capitals.
    static constexpr bool IsFolded(const char* name, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i)
            if (const auto c = static_cast<unsigned char>(name[i]); c >= 0x80 || (c >= 'A' && c <= 'Z'))
                return false;
        return true;
    }
    // Names are a few letters: compared here rather than by a call. Only
    // ASCII reads the same in the tree's UTF-8 and in Latin-1.
    static constexpr bool SameBytes(const char* own, const char* name, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i)
            if (own[i] != name[i] || static_cast<unsigned char>(name[i]) >= 0x80) return false;
        return true;
    }

    XmlNode m_element; // keeps the tree the texts stand in
    QVarLengthArray<Entry, 24> m_attributes;
    // Whether every name is ASCII without capitals: a name of the same kind
    // then matches only as written.
    bool m_namesFolded = true;
    // A bit for each name, by a hash of it: a name whose bit is not set is
    // not there as written.
    std::uint64_t m_nameBits = 0;
};

// The framework calls elements XmlElement; here they are nodes of type Element.
using XmlElement = XmlNode;

// The object form of a node, for variants and dictionaries.
class XmlNodeObject : public Object
{
public:
    explicit XmlNodeObject(XmlNode node) : m_node(std::move(node)) {}
    const XmlNode& Node() const { return m_node; }

private:
    XmlNode m_node;
};
