#pragma once

// Internal to XmlDocument and XmlNode: the pugixml tree behind one load of a
// document, shared by every node handed out from it.

#include <cstdint>
#include <cstring>
#include <memory>
#include <pugixml.hpp>
#include <QByteArray>
#include <QString>
#include <string>
#include <unordered_map>

class XmlDocument;
class XmlSink;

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
    QByteArray sourceEncoding; // empty for UTF-8
    bool modified = true;
    // Size of the loaded text: what a rewrite of it will roughly need.
    qsizetype loadedSize = 0;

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

    void WriteDocument(XmlSink& out) const;
    // The loaded bytes while unchanged, else the written document (UTF-8).
    QByteArray DocumentBytes() const;
    QString DocumentText() const;
};

// Buffered output of the writer into a byte array (flushed when it ends).
class XmlSink
{
public:
    explicit XmlSink(QByteArray& target) : m_target(target) {}
    ~XmlSink() { Flush(); }
    XmlSink(const XmlSink&) = delete;
    XmlSink& operator=(const XmlSink&) = delete;

    void append(const char* data, std::size_t size)
    {
        if (m_used + size > sizeof(m_buffer)) {
            Flush();
            if (size > sizeof(m_buffer)) {
                m_target.append(data, static_cast<qsizetype>(size));
                return;
            }
        }
        std::memcpy(m_buffer + m_used, data, size);
        m_used += size;
    }
    XmlSink& operator+=(const char* text)
    {
        append(text, std::strlen(text));
        return *this;
    }
    XmlSink& operator+=(char c)
    {
        if (m_used == sizeof(m_buffer)) Flush();
        m_buffer[m_used++] = c;
        return *this;
    }
    XmlSink& operator+=(const std::string& text)
    {
        append(text.data(), text.size());
        return *this;
    }
    void Flush()
    {
        m_target.append(m_buffer, static_cast<qsizetype>(m_used));
        m_used = 0;
    }

private:
    QByteArray& m_target;
    std::size_t m_used = 0;
    char m_buffer[16384];
};

namespace XmlWriter {

void WriteSubtree(XmlSink& out, pugi::xml_node root, bool emptyTagSpace = true);
void WriteAttribute(XmlSink& out, pugi::xml_attribute attr);
void WriteEscapedText(XmlSink& out, const char* text);

} // namespace XmlWriter

// Names compare without regard to letter case (ASCII fast path, Unicode otherwise).
bool XmlNameEquals(const char* name, const std::string& wanted, const QString& wantedText);
