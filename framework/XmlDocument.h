#pragma once

#include "framework/Object.h"
#include "framework/XmlNode.h"

#include <memory>
#include <QByteArray>
#include <QString>

// An XML document over pugixml. Create with XmlDocument::Create(); nodes made
// by the Create... members start unattached and are placed with AppendChild.
//
// Loading keeps attribute order, comments, processing instructions, CDATA and
// carriage returns as they stand; with PreserveWhitespace set it also keeps
// every whitespace-only text node, and a document saved without any change
// since it was loaded gives back exactly the text (or bytes) it was loaded
// from. After changes, such a document still writes every node that no change
// reached exactly as it was loaded (quotes, entities and layout included), and
// an element whose attributes changed but not its children keeps its end tag
// and children as they were; whatever changed is written as canonical XML.
// Other documents are written as canonical XML that loads back to the same
// tree. A NUL character cannot stand in XML: it is left out of texts and
// values, and the text after it is kept.
//
// The XML declaration is not one of the document's children; top-level
// comments and processing instructions are.
class XmlDocument : public Object, public std::enable_shared_from_this<XmlDocument>
{
    struct Key
    {
    };

public:
    explicit XmlDocument(Key);
    ~XmlDocument() override;
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    static XmlDocumentPtr Create();
    // A document loaded from the text, whitespace preserved (XmlException on bad XML).
    static XmlDocumentPtr Create(const QString& xml);

    // Whether whitespace-only text nodes are kept by the next load (default False).
    bool PreserveWhitespace() const { return m_preserveWhitespace; }
    void SetPreserveWhitespace(bool preserve) { m_preserveWhitespace = preserve; }

    // Replaces the content with the parsed text; XmlException (with line and
    // column) when it is not well-formed, and the document is then empty.
    // Nodes of the old content stay usable but belong to no tree here.
    void LoadXml(const QString& xml);
    // The same from the bytes of a file: UTF-8 (with or without a byte-order
    // mark), UTF-16, or the encoding the XML declaration names.
    void LoadXml(const QByteArray& bytes);

    QString ToString() const;
    // UTF-8 bytes (a declared encoding written as UTF-8); the loaded bytes
    // themselves when nothing changed since the load.
    QByteArray ToBytes() const;

    XmlNode DocumentNode() const;
    // The root element; nil when there is none.
    XmlNode DocumentElement() const;
    XmlNode FirstChild() const { return DocumentNode().FirstChild(); }
    int ChildCount() const { return DocumentNode().ChildCount(); }
    XmlNode Child(int index) const { return DocumentNode().Child(index); }
    XmlNode AppendChild(const XmlNode& child) { return DocumentNode().AppendChild(child); }
    XmlNode RemoveChild(const XmlNode& child) { return DocumentNode().RemoveChild(child); }

    XmlNode CreateElement(const QString& name);
    XmlNode CreateTextNode(const QString& text);
    XmlNode CreateComment(const QString& text);
    XmlNode CreateCDATASection(const QString& text);
    XmlNode CreateProcessingInstruction(const QString& target, const QString& data);
    // Whether the node is one of this document's (attached or not).
    bool Contains(const XmlNode& node) const;
    // A copy of a node of any document, owned by this one and not attached:
    // with its attributes only, or with its whole subtree when deep.
    XmlNode ImportNode(const XmlNode& node, bool deep);

private:
    friend class XmlNode;
    friend struct XmlStore;
    XmlNode NewNode(pugi::xml_node_type type);
    std::shared_ptr<XmlStore> EmptyStore();
    void Load(const QByteArray& bytes, bool isUtf8);

    std::shared_ptr<XmlStore> m_store;
    bool m_preserveWhitespace = false;
};
