#pragma once

// Internal to XmlDocument and XmlNode: the pugixml tree behind one load of a
// document, shared by every node handed out from it.

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <pugixml.hpp>
#include <QByteArray>
#include <QSet>
#include <QString>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class XmlDocument;
class XmlSink;

// The working attributes of a document (XmlNode::SetWorkingAttribute), by
// their place in the tree: a set of addresses in one array, as a reader of a
// long story adds one for every anchored item and its write-back takes each
// away again.
class WorkingAttributes
{
public:
    bool isEmpty() const { return m_size == 0; }
    bool contains(const void* key) const
    {
        if (m_size == 0) return false;
        for (std::size_t i = Home(key);; i = (i + 1) & Mask()) {
            if (m_slots[i] == key) return true;
            if (!m_slots[i]) return false;
        }
    }
    void insert(const void* key);
    void remove(const void* key);

private:
    std::size_t Mask() const { return m_slots.size() - 1; }
    // Fibonacci hashing into a power-of-two array.
    std::size_t Home(const void* key) const
    {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(key) * 0x9E3779B97F4A7C15ULL) >>
                                        m_shift);
    }

    std::vector<const void*> m_slots; // null: free
    std::size_t m_size = 0;
    unsigned m_shift = 64;
};

// The text a document was loaded from, kept (when whitespace is kept too) so
// that a rewrite gives back every node no change reached exactly as it was
// read: its markup, entities and quotes included.
struct XmlSource
{
    // What changed at a node: its own markup (attributes, value) or something
    // among or below its children.
    enum Change : std::uint8_t { kOwn = 1, kInside = 2 };

    // A node's place in the text: [begin, end); for an element also the end of
    // its start tag and the start of its end tag (both end when it is empty).
    struct Span
    {
        std::size_t begin = 0;
        std::size_t end = 0;
        std::size_t startTagEnd = 0;
        std::size_t endTagBegin = 0;
        bool selfClosing = false;
    };

    // A node's own markup as loaded, kept at its first own change: an
    // element's attribute names and values one after another, each ended by
    // a NUL (which neither can hold), or another node's value.
    struct Markup
    {
        std::string text;
    };

    // What is known of a node some change reached: its changes, its place
    // taken before the first change at or below it, its markup as loaded, and
    // whether it now stands where the loaded text did not have it next to its
    // former sibling (moved, or a sibling before it taken away). Nodes no
    // change reached have none.
    struct Entry
    {
        Span span;
        std::int32_t markup = -1; // in markups
        std::uint8_t changes = 0;
        bool placeTaken = false;
        bool placeKnown = false;
        bool displaced = false;
        bool differs = false; // its own markup is not the one loaded
    };

    QByteArray bytes;           // the parsed UTF-8 text
    const char* data = nullptr; // where parsing began within bytes
    std::size_t size = 0;
    bool declarationKept = true; // false for text converted from another encoding
    // Texts read again after the parse (a NUL reference cut them short) do
    // not stand in the text as they read: siblings are not copied in runs.
    bool textsReadAgain = false;
    // Entries stay where they are while others are added.
    std::unordered_map<const void*, Entry> entries;
    std::vector<Markup> markups;
    // The document's working attributes (XmlStore::working), which count
    // for nothing here.
    const WorkingAttributes* working = nullptr;
    // How many nodes' own markup is not the one loaded; whether the tree's
    // shape changed (or markup that cannot be compared).
    std::int64_t differing = 0;
    bool reshaped = false;

    // Null for a node no change reached.
    const Entry* Find(pugi::xml_node node) const
    {
        if (entries.empty() || !MayHave(node.internal_object())) return nullptr;
        const auto found = entries.find(node.internal_object());
        return found == entries.end() ? nullptr : &found->second;
    }
    // The node's place in the loaded text; false for nodes made since, nodes
    // without one, and anything the text does not hold as expected.
    bool SpanOf(pugi::xml_node node, Span& span) const { return SpanOf(node, Find(node), span); }
    bool SpanOf(pugi::xml_node node, const Entry* entry, Span& span) const;
    // The changes still in effect at the node (an own change undone, its
    // markup back to what was loaded, counts as none).
    std::uint8_t ChangesAt(pugi::xml_node node) const { return ChangesAt(node, Find(node)); }
    std::uint8_t ChangesAt(pugi::xml_node node, const Entry* entry) const;
    // The untouched siblings from the node on that stand in the loaded text
    // one after another, as one piece of it: false when the node is not the
    // first of two or more such.
    bool RunFrom(pugi::xml_node node, pugi::xml_node& last, Span& span) const;
    // Before the node's own markup changes; answers the node's entry, for OwnChanged.
    Entry& WillChangeOwn(pugi::xml_node node);
    // After the node's own markup changed.
    void OwnChanged(pugi::xml_node node, Entry& entry);
    // Before nodes are added to or taken from the node's children.
    void WillChangeChildren(pugi::xml_node node);
    // After the node's children changed (within the document's tree when
    // attached is set, else among nodes made or taken out).
    void ChildrenChanged(pugi::xml_node node, bool attached);
    // Before the node leaves its place (moved or taken away).
    void WillMove(pugi::xml_node node);
    // Whether the tree is the one loaded: no child added, moved or taken
    // away, and any markup changed changed back.
    bool AsLoaded() const { return !reshaped && differing == 0; }

private:
    // The entry of a node, made when it has none. Entries are only made here.
    Entry& EntryOf(pugi::xml_node node);
    // Whether the node may have an entry: a filter of the entries' nodes,
    // false only for a node that has none (most, when few changed).
    bool MayHave(const void* node) const
    {
        const std::size_t bit = FilterBit(node);
        return (filter[bit / 64] >> (bit % 64)) & 1U;
    }
    static std::size_t FilterBit(const void* node)
    {
        const auto address = reinterpret_cast<std::uintptr_t>(node);
        return ((address >> 5) ^ (address >> 17)) % kFilterBits;
    }
    static constexpr std::size_t kFilterBits = 8192;
    std::array<std::uint64_t, kFilterBits / 64> filter{};

    // The node and its ancestors get their places while what is below them
    // is still as loaded (each once), and the ancestors are marked as
    // changed inside, the node too when asked; answers the node's entry.
    Entry& TakePlaces(pugi::xml_node node, bool markNode);
    // The node's ancestors are marked as changed inside; answers the node's entry.
    Entry& MarkAncestors(pugi::xml_node node);
    // The place of a node whose subtree is as loaded, found from the tree's
    // shape: a few short scans, not one over everything it holds.
    bool PlaceAsLoaded(pugi::xml_node node, Span& span) const;
    // The end of an element's start tag (just past its '>').
    std::size_t StartTagEnd(pugi::xml_node element, std::size_t nameAt, bool& selfClosing) const;
};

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
    // A document type declaration is written anew, not as it was loaded.
    bool hasDoctype = false;
    // Size of the loaded text: what a rewrite of it will roughly need.
    qsizetype loadedSize = 0;

    // Top-level layout: whitespace before each top-level node and after the
    // last one, as loaded; a new document writes a declaration of its own.
    std::unordered_map<const void*, std::string> gaps;
    std::string tail = "\n";
    bool writeDefaultDeclaration = true;
    // Empty elements as "<a />" or, when the loaded text wrote them so, "<a/>".
    bool emptyTagSpace = true;
    // Working attributes (XmlNode::SetWorkingAttribute): in the tree for
    // whoever reads it, never written as part of the document.
    WorkingAttributes working;
    bool IsWorking(pugi::xml_attribute attr) const
    {
        return !working.isEmpty() && working.contains(attr.internal_object());
    }
    // Kept for documents loaded with their whitespace: untouched nodes are
    // written back from it.
    std::unique_ptr<XmlSource> text;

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

    // Before the node's own markup (attributes, value) changes; the entry
    // for OwnChanged (null without a loaded text).
    XmlSource::Entry* WillChangeOwn(pugi::xml_node node)
    {
        modified = true;
        return text ? &text->WillChangeOwn(node) : nullptr;
    }
    // After the node's own markup changed.
    void OwnChanged(pugi::xml_node node, XmlSource::Entry* entry)
    {
        if (text && entry) text->OwnChanged(node, *entry);
    }
    // Before nodes are added to or taken from the node's children.
    void WillChangeChildren(pugi::xml_node node)
    {
        if (text) text->WillChangeChildren(node);
    }
    // After nodes were added to or taken from the node's children.
    void ChildrenChanged(pugi::xml_node node)
    {
        Touch();
        if (text) text->ChildrenChanged(node, !IsDetached(node) && !IsLimbo(node));
    }
    // Whether the document writes the bytes it was loaded from, though
    // changes were made: they came to nothing.
    bool WritesSource() const
    {
        return text && text->AsLoaded() && !text->textsReadAgain && sourceEncoding.isEmpty() && !hasDoctype;
    }
    // Before the node leaves its place (moved or taken away).
    void WillMove(pugi::xml_node node)
    {
        if (text) text->WillMove(node);
    }

    void WriteDocument(XmlSink& out) const;
    // The loaded bytes while unchanged, else the written document (UTF-8;
    // with the byte-order mark it was loaded with when asked).
    QByteArray DocumentBytes(bool withBom = true) const;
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

// With source, every node no change reached is written as it was loaded.
// Attributes in leftOut are not written.
void WriteSubtree(XmlSink& out, pugi::xml_node root, bool emptyTagSpace = true,
                  const XmlSource* source = nullptr, const WorkingAttributes* leftOut = nullptr);
void WriteAttribute(XmlSink& out, pugi::xml_attribute attr);
void WriteAttribute(XmlSink& out, const char* name, const char* value);

} // namespace XmlWriter

// The text as UTF-8 for the tree, which cannot hold a NUL character: any is
// left out, so nothing after it is lost.
std::string XmlUtf8(const QString& text);

// Names compare without regard to letter case (ASCII fast path, Unicode otherwise).
bool XmlNameEquals(const char* name, const std::string& wanted, const QString& wantedText);
