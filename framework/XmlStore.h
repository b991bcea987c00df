#pragma once

// Internal to XmlDocument and XmlNode: the pugixml tree behind one load of a
// document, shared by every node handed out from it.

#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <QByteArray>
#include <QString>
#include <string>
#include <unordered_map>

class XmlDocument;

struct XmlStore
{
    XmlStore();

    pugi::xml_document doc;
    // Created and detached nodes live under this hidden top-level element, since
    // a pugixml node always has a parent. It is never listed nor written.
    pugi::xml_node limbo;
    std::weak_ptr<XmlDocument> owner;
    // Identifies the store in the per-thread child cursor; never reused.
    const std::uint64_t serial;
    // Bumped by every change of the tree's shape.
    std::uint64_t generation = 0;

    // The loaded bytes, given back unchanged while nothing was modified.
    QByteArray source;
    int sourceBomLength = 0;
    bool sourceIsUtf16 = false;
    bool modified = true;

    // Top-level layout: whitespace before each top-level node and after the
    // last one, as loaded; a new document writes a declaration of its own.
    std::unordered_map<const void*, std::string> gaps;
    std::string tail = "\n";
    bool writeDefaultDeclaration = true;
    // Empty elements as "<a />" or, when the loaded text wrote them so, "<a/>".
    bool emptyTagSpace = true;

    void Touch()
    {
        ++generation;
        modified = true;
    }
    pugi::xml_node Limbo();
    bool IsLimbo(pugi::xml_node node) const { return limbo && node == limbo; }
    // Declarations, doctypes and the limbo are not children of the document.
    bool IsHiddenTopLevel(pugi::xml_node node) const
    {
        return node.type() == pugi::node_declaration || node.type() == pugi::node_doctype || IsLimbo(node);
    }
    bool IsTopLevel(pugi::xml_node node) const { return node.parent() == doc; }
    bool IsDetached(pugi::xml_node node) const;

    void WriteDocument(std::string& out) const;
};

namespace XmlWriter {

void WriteSubtree(std::string& out, pugi::xml_node root, bool emptyTagSpace = true);
void WriteAttribute(std::string& out, pugi::xml_attribute attr);
void WriteEscapedText(std::string& out, const char* text);

} // namespace XmlWriter

// Names compare without regard to letter case (ASCII fast path, Unicode otherwise).
bool XmlNameEquals(const char* name, const std::string& wanted, const QString& wantedText);
