/*
 * Reads, searches, edits and writes an XML tree held by pugixml through handles that pair a shared
 * store with a node and, for an attribute, the attribute in it. A handle built on an empty node
 * drops its store and is null; most reads on it give an empty result, while edits throw. Real
 * changes are bracketed: the store is told before the tree changes and again after, while
 * attributes set as working ones are listed in the store instead. Removed nodes move to a limbo
 * node of the same tree, which navigation hides. A child walk steps through siblings without
 * making a handle for each, and cursors kept per thread speed up access by index.
 */
#include "framework/XmlNode.h"

#include "framework/Exceptions.h"
#include "framework/XmlDocument.h"
#include "framework/XmlStore.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <QAnyStringView>
#include <QVarLengthArray>
#include <string_view>
#include <type_traits>

namespace {

// Walking children by index is made linear by remembering, per thread, the
// last child reached and the last count taken.
struct ChildCursor
{
    // Together with parent this picks the cursor for a lookup; a cursor not used yet holds 0 and a
    // null parent.
    std::uint64_t serial = 0;
    // The store's generation when the cursor was reset. Once the store's own differs, index, node
    // and count are stale.
    std::uint64_t generation = 0;
    // Compared as an address and not read through.
    const void* parent = nullptr;
    // Place of node among the parent's visible children, or -1 until Child has reached one.
    int index = -1;
    pugi::xml_node node;
    // Number of visible children, or -1 until ChildCount has counted them. It is filled apart from
    // index, so either can be known without the other.
    int count = -1;
    // Clock value of the latest lookup; 0 in an unused cursor, which is why those are taken first.
    std::uint64_t lastUse = 0;
};

// A few cursors, least recently used replaced first, so nested loops over
// children and grandchildren stay linear.
constexpr int kCursors = 8;
// Each thread has its own set, so the cursors need no lock. Whether one is stale is told by the
// store's generation alone.
thread_local ChildCursor t_cursors[kCursors];
// Goes up by one with each lookup, so a larger lastUse means a later use.
thread_local std::uint64_t t_cursorClock = 0;

// Points the cursor at the parent and forgets what it knew. lastUse falls back to 0 as well, so
// the caller has to stamp it afterwards, or the slot would be the next one replaced.
void ResetCursor(ChildCursor& c, const XmlStore& store, pugi::xml_node parent)
{
    c = ChildCursor{};
    c.serial = store.serial;
    c.generation = store.generation;
    c.parent = parent.internal_object();
}

// Finds this thread's cursor for the parent, or takes over the least recently used one: with eight
// parents in use, a ninth gets the slot with the smallest lastUse. The reference points into the
// thread's array, and a later lookup for another parent may reuse the slot, so it should not be
// kept across such calls.
ChildCursor& CursorFor(const XmlStore& store, pugi::xml_node parent)
{
    ChildCursor* oldest = &t_cursors[0];
    for (ChildCursor& c : t_cursors) {
        if (c.serial == store.serial && c.parent == parent.internal_object()) {
            // Same parent, but the tree has moved on: reset in place, so that one parent does not
            // fill two slots.
            if (c.generation != store.generation) ResetCursor(c, store, parent);
            c.lastUse = ++t_cursorClock;
            return c;
        }
        // The strict comparison keeps the first of equals. The first parent takes slot 0 and gets
        // clock 1; for the second, slot 1 still holds 0 and wins.
        if (c.lastUse < oldest->lastUse) oldest = &c;
    }
    ResetCursor(*oldest, store, parent);
    oldest->lastUse = ++t_cursorClock;
    return *oldest;
}

// The two kinds of node that hold children. They have no value of their own: Value gives an empty
// text for them and SetValue refuses them.
bool IsContainer(pugi::xml_node node)
{
    return node.type() == pugi::node_element || node.type() == pugi::node_document;
}

std::string Utf8(const QString& text)
{
    return XmlUtf8(text);
}

// The same without a block of its own for a short text of ASCII alone.
class ShortUtf8
{
public:
    // Narrows the text into the inline buffer as long as its characters are ASCII and not NUL. At
    // the first other one the whole text is converted by XmlUtf8 instead and the half-filled
    // buffer goes unused: for "a" followed by U+00E9, the "a" is copied, then 0xE9 fails the test
    // and m_long takes both.
    explicit ShortUtf8(const QString& text)
    {
        // Copied while it is looked at: one pass over the text.
        const qsizetype size = text.size();
        // One place more for the closing NUL, so texts of up to 63 characters fit the 64 inline
        // places.
        m_short.resize(size + 1);
        const QChar* from = text.constData();
        char* to = m_short.data();
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t c = from[i].unicode();
            // A NUL takes the long way too: a reader of c_str() would take it for the end.
            if (c == 0 || c >= 0x80) {
                m_long = XmlUtf8(text);
                m_isLong = true;
                return;
            }
            to[i] = static_cast<char>(c);
        }
        to[size] = 0;
    }
    // Points into this object, so the pointer must not outlive it.
    const char* c_str() const { return m_isLong ? m_long.c_str() : m_short.constData(); }
    std::string_view view() const
    {
        // Both forms leave the closing NUL out of the view.
        return m_isLong ? std::string_view(m_long)
                        : std::string_view(m_short.constData(), m_short.size() - 1);
    }

private:
    // Holds the text and its NUL while m_isLong is false; otherwise m_long is the one to read.
    QVarLengthArray<char, 64> m_short;
    std::string m_long;
    bool m_isLong = false;
};

// Looks at each byte up to the NUL and stops at the first that is no white space. An empty text
// counts as white space only.
bool IsWhitespaceOnly(const char* text)
{
    // Space, tab, line feed and carriage return, told by one test each.
    constexpr std::uint64_t kWhitespace = (1ULL << ' ') | (1ULL << '\t') | (1ULL << '\n') | (1ULL << '\r');
    for (; *text; ++text) {
        const auto c = static_cast<unsigned char>(*text);
        // The first test also keeps the shift in range: past it c is at most 32, while a shift by
        // 64 or more would be undefined. A tab is 9 and bit 9 is set; "A" is 65 and is turned down
        // before the shift.
        if (c > ' ' || ((kWhitespace >> c) & 1U) == 0) return false;
    }
    return true;
}

// Leaves bytes from 0x80 on as they are, so it can be applied to raw UTF-8 bytes: 0x51 gives 0x71,
// 0xC3 stays 0xC3.
unsigned AsciiLower(unsigned c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// How a name of the tree (UTF-8) compares with a name looked for, told in
// ASCII, as every name in practice is. A letter beyond ASCII in the tree's
// name leaves it to Qt (AskQt), and so does one in the name looked for where
// it may fold to an ASCII letter (the Kelvin sign, the long s), which only a
// text of more than Latin-1 holds.
enum class NameMatch { No, Yes, AskQt };

// Runs over the part spelt alike first, then goes on letter by letter from where the names part.
// The tree's name must end with a NUL, which is not read past; the other name is bounded by its
// size. For "Type" against "type" without regard to case, the first loop stops at once, the second
// folds T and t to the same letter, and the NUL after four letters gives Yes.
template <typename Char>
NameMatch CompareName(const char* own, const Char* name, qsizetype size, Qt::CaseSensitivity cs)
{
    // The name as written is the usual answer. Names are a few letters:
    // compared here, not by a call. Up to where the two part, both are ASCII
    // without a NUL, one letter to a place.
    const auto letter = [](auto c) { return static_cast<std::make_unsigned_t<decltype(c)>>(c); };
    qsizetype i = 0;
    // One unsigned test turns away both ends of the range: 0 minus 1 wraps to a huge number, and
    // 0x80 minus 1 is 0x7F, which is no longer below the bound.
    while (i < size && letter(name[i]) - 1U < 0x7FU && letter(own[i]) == letter(name[i]))
        ++i;
    // An ASCII name with more letters after it is none of it.
    if (i == size) return own[size] == 0 ? NameMatch::Yes : NameMatch::No;
    // Starts at the first place where the two differ or hold something other than plain ASCII;
    // earlier places are settled.
    for (; i < size; ++i) {
        const auto a = static_cast<unsigned char>(own[i]);
        const auto b = static_cast<std::make_unsigned_t<Char>>(name[i]);
        if (a == b && a != 0 && a < 0x80) continue;
        // The tree's name ended first. Tested before anything reads further, so the loop cannot
        // run beyond the NUL.
        if (a == 0) return NameMatch::No;
        // From here on bytes and characters no longer stand at the same places, so counting along
        // both by one index would compare the wrong letters.
        if (a >= 0x80) return NameMatch::AskQt;
        // The tree's letter is ASCII here and the other is not. That is a certain No when case
        // counts, or when the other name is Latin-1 (one byte to a letter), since no such letter
        // folds to ASCII.
        if (b >= 0x80) return cs == Qt::CaseSensitive || sizeof(Char) == 1 ? NameMatch::No : NameMatch::AskQt;
        if (cs == Qt::CaseSensitive || AsciiLower(a) != AsciiLower(b)) return NameMatch::No;
    }
    return own[size] == 0 ? NameMatch::Yes : NameMatch::No;
}

// CompareName's answer, Qt's comparison (full) where it leaves it to Qt.
template <typename Char, typename Full>
bool NameMatches(const char* own, const Char* name, qsizetype size, Qt::CaseSensitivity cs, Full full)
{
    // The full comparison is passed as something to call, so the QString it needs is made only
    // when the quick answer is AskQt.
    const NameMatch match = CompareName(own, name, size, cs);
    return match == NameMatch::AskQt ? full() : match == NameMatch::Yes;
}

// Whether an attribute's name is the name, letter case ignored, as GetAttribute compares.
bool AttributeNameIs(const char* own, QLatin1StringView name)
{
    return NameMatches(own, name.data(), name.size(), Qt::CaseInsensitive,
                       [&] { return QString::fromUtf8(own).compare(name, Qt::CaseInsensitive) == 0; });
}

// The same for a UTF-16 name, which may hold letters beyond Latin-1 and so reach Qt's comparison
// on its own account as well.
bool AttributeNameIs(const char* own, QStringView name)
{
    return NameMatches(own, name.utf16(), name.size(), Qt::CaseInsensitive,
                       [&] { return QString::fromUtf8(own).compare(name, Qt::CaseInsensitive) == 0; });
}

// The text node an element holds alone; null when it holds anything else.
pugi::xml_node OnlyTextChild(pugi::xml_node element)
{
    // Without any child this is an empty handle whose type is node_null, so the test below fails
    // by itself.
    const pugi::xml_node child = element.first_child();
    return child.type() == pugi::node_pcdata && !child.next_sibling() ? child : pugi::xml_node();
}

// The bytes a name never holds, by their value: one look per byte.
constexpr std::array<bool, 256> kRefusedInName = [] {
    std::array<bool, 256> refused{};
    // Control characters and the space. Bytes from 0x80 on are left allowed, so names beyond ASCII
    // pass, and so does the colon of a prefixed name.
    for (unsigned c = 0; c <= 0x20; ++c)
        refused[c] = true;
    for (const unsigned char c : {'<', '>', '&', '"', '\'', '=', '/', '?', '!', '#'})
        refused[c] = true;
    return refused;
}();

// Checks a name before it is given to a new attribute. "x-2" and "ns:id" pass; an empty name,
// "2nd" (a leading digit) and "a b" (a refused byte) do not.
bool IsValidName(std::string_view name)
{
    if (name.empty()) return false;
    const auto first = static_cast<unsigned char>(name[0]);
    if ((first >= '0' && first <= '9') || first == '-' || first == '.') return false;
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return kRefusedInName[static_cast<unsigned char>(c)]; });
}

// Whether the UTF-8 text of the tree is the text.
bool ValueIsText(const char* own, QStringView text)
{
    // One index serves both texts because everything before it was ASCII, one byte to one UTF-16
    // unit. At the first byte beyond ASCII the rest of both goes to Qt: for "a" and U+00E9 that is
    // byte 1 onwards against text.mid(1).
    qsizetype i = 0;
    for (; own[i] && i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(own[i]);
        if (c >= 0x80) return QAnyStringView::equal(QUtf8StringView(own + i), text.mid(i));
        if (c != text.at(i).unicode()) return false;
    }
    // Both must end together: "ab" against "abc" leaves the loop at 2 with one unit of the text
    // still to come, which is no match.
    return own[i] == 0 && i == text.size();
}

// XmlNode::WritesAs for a node of the tree (not the document itself).
bool NodeWritesAs(const XmlStore& store, pugi::xml_node node, QByteArrayView bytes)
{
    // Takes the short way when the node stands unchanged in the loaded text: its stretch of that
    // text is compared directly. In all other cases, no source text included, the node is written
    // out and the result compared.
    const XmlSource* source = store.text.get();
    XmlSource::Span span;
    // Looked up once and handed to both questions below, instead of each searching for the node
    // again.
    const XmlSource::Entry* entry = source ? source->Find(node) : nullptr;
    if (source && source->ChangesAt(node, entry) == 0 && source->SpanOf(node, entry, span))
        return QByteArrayView(source->data + span.begin, static_cast<qsizetype>(span.end - span.begin)) ==
               bytes;
    QByteArray out;
    {
        // The sink lives in a block of its own, so it is destroyed before out is read; keep that
        // order.
        XmlSink sink(out);
        // Unlike ToUtf8, this hands the writer the source text and the list of working attributes
        // too.
        XmlWriter::WriteSubtree(sink, node, store.emptyTagSpace, source, &store.working);
    }
    return out == bytes;
}

// Marked as not returning, so callers need no return or break after it.
[[noreturn]] void ThrowDom(const QString& message)
{
    throw XmlDomException(message);
}

} // namespace

XmlNode::XmlNode(std::shared_ptr<XmlStore> store, pugi::xml_node node)
    : m_store(std::move(store)), m_node(node)
{
    // A null handle holds no store and so keeps no tree alive. This is also why the outcome of
    // first_child or next_sibling can be wrapped without a check.
    if (!m_node) m_store.reset();
}

// A handle on an attribute keeps its element in m_node: LiveAttribute needs it to find out whether
// the attribute is still there.
XmlNode::XmlNode(std::shared_ptr<XmlStore> store, pugi::xml_node owner, pugi::xml_attribute attr)
    : m_store(std::move(store)), m_node(owner), m_attr(attr)
{
    if (!m_attr) {
        m_store.reset();
        m_node = {};
    }
}

// Tells whether both stand for the same place in the same tree, not whether their content is
// alike. Two null handles are equal, and a null one equals no other.
bool XmlNode::operator==(const XmlNode& other) const
{
    if (IsNull() || other.IsNull()) return IsNull() == other.IsNull();
    return m_store == other.m_store && m_node == other.m_node && m_attr == other.m_attr;
}

// Gives an empty attribute once the element no longer lists this one; Name and Value then give an
// empty text and SetValue throws. The search is linear in the element's attributes.
pugi::xml_attribute XmlNode::LiveAttribute() const
{
    // A removed attribute's storage is gone: only trust it while its element still lists it.
    for (pugi::xml_attribute a = m_node.first_attribute(); a; a = a.next_attribute())
        if (a == m_attr) return a;
    return {};
}

XmlNodeType XmlNode::Type() const
{
    if (IsNull()) return XmlNodeType::Null;
    if (IsAttributeNode()) return XmlNodeType::Attribute;
    switch (m_node.type()) {
    case pugi::node_document:
        return XmlNodeType::Document;
    case pugi::node_element:
        return XmlNodeType::Element;
    case pugi::node_pcdata:
        return XmlNodeType::Text;
    case pugi::node_cdata:
        return XmlNodeType::CData;
    case pugi::node_comment:
        return XmlNodeType::Comment;
    case pugi::node_pi:
        return XmlNodeType::ProcessingInstruction;
    // Kinds without a type of their own here, such as a declaration or a document type, give Null
    // although the handle is not null. To ask for an empty handle, use IsNull.
    default:
        return XmlNodeType::Null;
    }
}

QString XmlNode::Name() const
{
    if (IsNull()) return {};
    if (IsAttributeNode()) {
        const pugi::xml_attribute a = LiveAttribute();
        return a ? QString::fromUtf8(a.name()) : QString();
    }
    // pugixml has no names for these kinds, so the fixed names of the DOM stand in. Those of a
    // document's or element's children begin with "#", which FirstChildNamed relies on to pass
    // over such nodes quickly.
    switch (m_node.type()) {
    case pugi::node_document:
        return QStringLiteral("#document");
    case pugi::node_pcdata:
        return QStringLiteral("#text");
    case pugi::node_cdata:
        return QStringLiteral("#cdata-section");
    case pugi::node_comment:
        return QStringLiteral("#comment");
    default:
        return QString::fromUtf8(m_node.name());
    }
}

QString XmlNode::Value() const
{
    if (IsNull()) return {};
    if (IsAttributeNode()) {
        const pugi::xml_attribute a = LiveAttribute();
        return a ? QString::fromUtf8(a.value()) : QString();
    }
    // An element's text stands in its child nodes, not in a value of its own.
    if (IsContainer(m_node)) return {};
    return QString::fromUtf8(m_node.value());
}

// Replaces the value of an attribute or of a leaf node. The refusals come before WillChangeOwn, so
// a call that throws has changed neither the tree nor what the store notes about it.
void XmlNode::SetValue(const QString& value)
{
    if (IsNull()) throw NilObjectException(QStringLiteral("XmlNode.SetValue : nil node"));
    const std::string utf8 = Utf8(value);
    if (IsAttributeNode()) {
        pugi::xml_attribute a = LiveAttribute();
        if (!a) ThrowDom(QStringLiteral("XmlNode.SetValue : the attribute was removed"));
        // The entry given here goes back to OwnChanged once the value is set; the two calls belong
        // together around each change.
        XmlSource::Entry* const entry = m_store->WillChangeOwn(m_node);
        // As with SetAttribute, a working attribute that is set openly becomes a real one.
        m_store->working.remove(a.internal_object());
        a.set_value(utf8.c_str());
        m_store->OwnChanged(m_node, entry);
    } else {
        if (IsContainer(m_node)) ThrowDom(QStringLiteral("XmlNode.SetValue : %1 has no value").arg(Name()));
        // XML allows character data outside the root element only as white space; CheckInsertable
        // keeps the same rule for text that is moved there.
        if (m_store->IsTopLevel(m_node) && m_node.type() == pugi::node_pcdata &&
            !IsWhitespaceOnly(utf8.c_str()))
            ThrowDom(QStringLiteral("XmlNode.SetValue : text at the top level must be whitespace"));
        XmlSource::Entry* const entry = m_store->WillChangeOwn(m_node);
        m_node.set_value(utf8.c_str());
        m_store->OwnChanged(m_node, entry);
    }
}

QByteArray XmlNode::ToUtf8() const
{
    if (IsNull()) return {};
    // The document has a writer of its own in the store; the lines below serve single nodes and
    // attributes.
    if (!IsAttributeNode() && m_node.type() == pugi::node_document) return m_store->DocumentBytes();
    QByteArray out;
    {
        XmlSink sink(out);
        if (!IsAttributeNode())
            XmlWriter::WriteSubtree(sink, m_node, m_store->emptyTagSpace);
        else if (const pugi::xml_attribute a = LiveAttribute())
            XmlWriter::WriteAttribute(sink, a);
    }
    // When the attribute has been removed nothing was written, so there is no space to take off.
    if (IsAttributeNode() && !out.isEmpty()) out.remove(0, 1); // no leading space for a lone attribute
    return out;
}

QString XmlNode::ToString() const
{
    return QString::fromUtf8(ToUtf8());
}

// Writes the element as if the attribute had the value, without touching the tree or telling the
// store of a change. An attribute present under another letter case keeps its place and spelling:
// asked for "id" where the element has ID, the output carries ID with the new value. A new one is
// written last.
QString XmlNode::ToStringWithAttribute(const QString& name, const QString& value) const
{
    RequireElement("ToStringWithAttribute");
    const pugi::xml_attribute existing = FindAttribute(name);
    const std::string name8 = Utf8(name);
    // Only a name that is to be added needs the check; one found is written as the tree has it.
    if (!existing && !IsValidName(name8))
        ThrowDom(QStringLiteral("XmlNode.ToStringWithAttribute : invalid name \"%1\"").arg(name));
    const std::string value8 = Utf8(value);
    QByteArray out;
    {
        XmlSink sink(out);
        sink += '<';
        sink += m_node.name();
        for (const pugi::xml_attribute attr : m_node.attributes()) {
            // When nothing was found, existing is an empty handle that equals no attribute of the
            // element, so all are written as they are.
            if (attr == existing)
                XmlWriter::WriteAttribute(sink, attr.name(), value8.c_str());
            else
                XmlWriter::WriteAttribute(sink, attr);
        }
        if (!existing) XmlWriter::WriteAttribute(sink, name8.c_str(), value8.c_str());
        if (!m_node.first_child()) {
            sink += m_store->emptyTagSpace ? " />" : "/>";
        } else {
            sink += '>';
            for (pugi::xml_node child = m_node.first_child(); child; child = child.next_sibling())
                XmlWriter::WriteSubtree(sink, child, m_store->emptyTagSpace);
            sink += "</";
            sink += m_node.name();
            sink += '>';
        }
    }
    return QString::fromUtf8(out);
}

bool XmlNode::IsWhitespaceText() const
{
    return !IsNull() && !IsAttributeNode() && m_node.type() == pugi::node_pcdata &&
           IsWhitespaceOnly(m_node.value());
}

bool XmlNode::ChildrenAsLoaded() const
{
    // The document itself has no parent and so is not attached: this answers for nodes below it
    // alone.
    if (!IsAttached() || IsAttributeNode()) return false;
    const XmlSource* source = m_store->text.get();
    if (!source || source->textsReadAgain) return false;
    // Only the bit for changes inside counts; others noted at the node leave the answer true.
    return (source->ChangesAt(m_node) & XmlSource::kInside) == 0;
}

bool XmlNode::TextsStandAsRead() const
{
    if (!ChildrenAsLoaded()) return false;
    const XmlSource& source = *m_store->text;
    XmlSource::Span span;
    // Checked before the subtraction below, where a begin beyond the end would turn into a huge
    // size.
    if (!source.SpanOf(m_node, span) || span.end > source.size || span.begin > span.end) return false;
    // Texts are read with references replaced and nothing else changed.
    const char* begin = source.data + span.begin;
    const std::size_t size = span.end - span.begin;
    // A source text with "a&amp;b" is read as "a&b", so one "&" anywhere in the stretch gives
    // false. A NUL does too, since values are read as strings that end at one.
    return !std::memchr(begin, '&', size) && !std::memchr(begin, '\0', size);
}

// Gives a view into the store's source text and not a copy, so it must not be used longer than
// that text lives. Nothing at all means the loaded text cannot answer; an empty view means the
// element had nothing between its tags.
std::optional<QByteArrayView> XmlNode::LoadedChildrenText() const
{
    if (!ChildrenAsLoaded() || m_node.type() != pugi::node_element) return std::nullopt;
    const XmlSource& source = *m_store->text;
    XmlSource::Span span;
    if (!source.SpanOf(m_node, span) || span.endTagBegin > source.size || span.startTagEnd > span.endTagBegin)
        return std::nullopt;
    return QByteArrayView(source.data + span.startTagEnd,
                          static_cast<qsizetype>(span.endTagBegin - span.startTagEnd));
}

bool XmlNode::HoldsTextAlone(QStringView text) const
{
    if (IsNull() || IsAttributeNode() || !IsContainer(m_node)) return false;
    const pugi::xml_node child = m_node.first_child();
    // An element without children gives false even for an empty text: a text node has to be there,
    // and be the only child.
    if (!child || child.type() != pugi::node_pcdata || child.next_sibling()) return false;
    return ValueIsText(child.value(), text);
}

// Answers as comparing with Value() would, without making a QString. A null handle, a removed
// attribute, an element and the document all count as having an empty value.
bool XmlNode::ValueIs(QStringView text) const
{
    if (IsNull()) return text.isEmpty();
    const char* own = nullptr;
    if (IsAttributeNode()) {
        const pugi::xml_attribute a = LiveAttribute();
        own = a ? a.value() : "";
    } else {
        own = IsContainer(m_node) ? "" : m_node.value();
    }
    return ValueIsText(own, text);
}

bool XmlNode::WritesAs(QByteArrayView bytes) const
{
    // These have no stretch of their own to compare, so they are written in full. A null handle
    // writes nothing and so equals empty bytes only.
    if (IsNull() || IsAttributeNode() || m_node.type() == pugi::node_document) return ToUtf8() == bytes;
    return NodeWritesAs(*m_store, m_node, bytes);
}

XmlDocumentPtr XmlNode::OwnerDocument() const
{
    if (IsNull()) return {};
    // The store refers to its document weakly; while that object lives, it is the answer.
    if (XmlDocumentPtr doc = m_store->owner.lock()) return doc;
    // The document object is gone but its tree lives on in this node: give it a new one.
    XmlDocumentPtr doc = XmlDocument::Create();
    // The new document takes over this tree in place of the one it was created with.
    doc->m_store = m_store;
    doc->m_preserveWhitespace = true;
    // Noted in the store, so other handles on the same tree are given this document too while it
    // lives.
    m_store->owner = doc;
    return doc;
}

XmlNode XmlNode::Parent() const
{
    if (IsNull()) return {};
    if (IsAttributeNode()) return {};
    const pugi::xml_node parent = m_node.parent();
    // A removed node hangs under the limbo node. That node is not to be seen, so the removed one
    // counts as having no parent.
    if (!parent || m_store->IsLimbo(parent)) return {};
    return XmlNode(m_store, parent);
}

XmlNode XmlNode::FirstChild() const
{
    if (IsNull() || IsAttributeNode()) return {};
    pugi::xml_node child = m_node.first_child();
    // Hidden nodes stand among the document's own children alone, so other parents are spared the
    // test.
    if (m_node.type() == pugi::node_document)
        while (child && m_store->IsHiddenTopLevel(child))
            child = child.next_sibling();
    return XmlNode(m_store, child);
}

// Takes the same steps as FirstChild but changes this handle in place, so the shared store pointer
// is not copied. Without a child the handle becomes null and lets go of the store. A change to the
// rule for hidden nodes has to be made in both.
void XmlNode::MoveToFirstChild()
{
    pugi::xml_node child;
    if (!IsNull() && !IsAttributeNode()) {
        child = m_node.first_child();
        if (m_node.type() == pugi::node_document)
            while (child && m_store->IsHiddenTopLevel(child))
                child = child.next_sibling();
    }
    if (!child) {
        *this = XmlNode();
        return;
    }
    m_node = child;
}

XmlNode XmlNode::LastChild() const
{
    if (IsNull() || IsAttributeNode()) return {};
    pugi::xml_node child = m_node.last_child();
    if (m_node.type() == pugi::node_document)
        while (child && m_store->IsHiddenTopLevel(child))
            child = child.previous_sibling();
    return XmlNode(m_store, child);
}

// Looks at the direct parent alone. The document, an attribute and a removed node are not
// attached; a node deeper inside a removed part still has its own parent and is.
bool XmlNode::IsAttached() const
{
    if (IsNull() || IsAttributeNode()) return false;
    const pugi::xml_node parent = m_node.parent();
    return parent && !m_store->IsLimbo(parent);
}

bool XmlNode::NameIs(QLatin1StringView name, Qt::CaseSensitivity cs) const
{
    if (IsNull()) return false;
    const char* own = IsAttributeNode() ? m_attr.name() : m_node.name();
    // An attribute is treated like an element here: both have a name in the tree that can be
    // compared in place. Other kinds go by the fixed names such as "#text" and need Name().
    switch (IsAttributeNode() ? pugi::node_element : m_node.type()) {
    case pugi::node_element:
    case pugi::node_pi:
        break;
    default:
        return Name().compare(name, cs) == 0;
    }
    return NameMatches(own, name.data(), name.size(), cs, [&] { return Name().compare(name, cs) == 0; });
}

bool XmlNode::NameIs(QStringView name, Qt::CaseSensitivity cs) const
{
    if (IsNull()) return false;
    const char* own = IsAttributeNode() ? m_attr.name() : m_node.name();
    if (!IsAttributeNode() && m_node.type() != pugi::node_element && m_node.type() != pugi::node_pi)
        return Name().compare(name, cs) == 0;
    return NameMatches(own, name.utf16(), name.size(), cs, [&] { return Name().compare(name, cs) == 0; });
}

XmlNode XmlNode::NextSibling() const
{
    if (IsNull() || IsAttributeNode()) return {};
    const pugi::xml_node parent = m_node.parent();
    // Removed nodes are siblings of one another under the limbo node. Without this test a walk
    // from one would lead on to unrelated removed nodes.
    if (!parent || m_store->IsLimbo(parent)) return {};
    pugi::xml_node next = m_node.next_sibling();
    if (parent == m_store->doc)
        while (next && m_store->IsHiddenTopLevel(next))
            next = next.next_sibling();
    return XmlNode(m_store, next);
}

// NextSibling in place, without copying the shared store pointer. After the last sibling the
// handle is null, which is what ends a loop over the children.
void XmlNode::MoveToNextSibling()
{
    pugi::xml_node next;
    if (!IsNull() && !IsAttributeNode()) {
        const pugi::xml_node parent = m_node.parent();
        if (parent && !m_store->IsLimbo(parent)) {
            next = m_node.next_sibling();
            if (parent == m_store->doc)
                while (next && m_store->IsHiddenTopLevel(next))
                    next = next.next_sibling();
        }
    }
    if (!next) {
        *this = XmlNode();
        return;
    }
    m_node = next;
}

// ---- XmlChildWalk -------------------------------------------------------------------

XmlChildWalk::XmlChildWalk(const XmlNode& parent, bool fromLast) : m_parent(&parent)
{
    // The walk keeps the address of the parent handle, not a copy, so that handle must outlive the
    // walk. A parent that cannot have children leaves the walk without a node.
    if (parent.IsNull() || parent.IsAttributeNode() || !IsContainer(parent.m_node)) return;
    m_topLevel = parent.m_node.type() == pugi::node_document;
    m_node = fromLast ? parent.m_node.last_child() : parent.m_node.first_child();
    // Hidden nodes are passed over in the direction of the walk: forward from the first child,
    // backward from the last.
    Read(!fromLast);
}

XmlChildWalk XmlChildWalk::Inside() const
{
    XmlChildWalk inside;
    if (AtEnd() || !IsContainer(m_node)) return inside;
    // The outer parent is kept although it is not the parent of these children: the walk uses it
    // just to reach the store. m_topLevel is not set, since children of a child are not top-level
    // ones.
    inside.m_parent = m_parent;
    inside.m_node = m_node.first_child();
    inside.Read(true);
    return inside;
}

// Moves past hidden nodes and gives the type of the node reached, node_null when none is left. It
// is for the document's children, whose hidden ones may stand in a row.
pugi::xml_node_type XmlChildWalk::SkipHidden(bool forward)
{
    pugi::xml_node_type type = m_node.type();
    while (type != pugi::node_null && m_parent->m_store->IsHiddenTopLevel(m_node)) {
        m_node = forward ? m_node.next_sibling() : m_node.previous_sibling();
        type = m_node.type();
    }
    return type;
}

// Takes the type, name and address of m_node into the walk's own fields. It has to follow each
// change of m_node, or the questions about the child would answer for the one before.
void XmlChildWalk::Read(bool forward)
{
    // The document's own children apart: the step through any other's
    // children stays short.
    const pugi::xml_node_type type = m_topLevel ? SkipHidden(forward) : m_node.type();
    // Kinds without a name keep this empty one, so that m_name can be read for any child.
    m_name = "";
    switch (type) {
    case pugi::node_null:
        m_type = XmlNodeType::Null;
        m_id = nullptr;
        return;
    case pugi::node_element:
        m_type = XmlNodeType::Element;
        m_name = m_node.name();
        break;
    case pugi::node_pcdata:
        m_type = XmlNodeType::Text;
        break;
    case pugi::node_cdata:
        m_type = XmlNodeType::CData;
        break;
    case pugi::node_comment:
        m_type = XmlNodeType::Comment;
        break;
    case pugi::node_pi:
        m_type = XmlNodeType::ProcessingInstruction;
        m_name = m_node.name();
        break;
    default:
        // A kind without a type here. Its address is still stored below, which sets it apart from
        // the end of the walk, where m_id is null.
        m_type = XmlNodeType::Null;
        break;
    }
    // The handle is the node's address alone; read without a call into the library.
    static_assert(sizeof(pugi::xml_node) == sizeof(void*));
    std::memcpy(&m_id, &m_node, sizeof m_id);
}

void XmlChildWalk::Next()
{
    // Stepping past either end leaves the walk there: neither Next nor Previous brings it back.
    if (AtEnd()) return;
    m_node = m_node.next_sibling();
    Read(true);
}

void XmlChildWalk::Previous()
{
    if (AtEnd()) return;
    m_node = m_node.previous_sibling();
    Read(false);
}

bool XmlChildWalk::NameIs(QLatin1StringView name, Qt::CaseSensitivity cs) const
{
    // Other kinds have no name in m_name; the handle supplies fixed ones such as "#text".
    if (m_type != XmlNodeType::Element && m_type != XmlNodeType::ProcessingInstruction)
        return Node().NameIs(name, cs);
    return NameMatches(m_name, name.data(), name.size(), cs, [&] { return Node().NameIs(name, cs); });
}

qsizetype XmlChildWalk::IndexOfName(std::span<const QLatin1StringView> names) const
{
    // Gives the index of the first listed name that matches, or -1. The first pass settles names
    // of plain ASCII cheaply; the second is for what needs Qt's comparison and for children such
    // as texts. For a child "row" and the list "col", "Row", the first letters rule out "col" and
    // folding makes "Row" match, giving 1.
    const bool named = m_type == XmlNodeType::Element || m_type == XmlNodeType::ProcessingInstruction;
    const auto first = named ? static_cast<unsigned char>(m_name[0]) : 0U;
    // Most names are told apart at their first letters, and the one that
    // matches is mostly spelt as written. Up to the first letter beyond ASCII
    // in this name, letters stand at the same places in both names and an
    // ASCII letter matches an ASCII one alone, so a difference there is final.
    bool beyondAscii = first >= 0x80;
    for (qsizetype index = 0; named && !beyondAscii && index < static_cast<qsizetype>(names.size());
         ++index) {
        const QLatin1StringView name = names[static_cast<std::size_t>(index)];
        // An empty name in the list matches an empty name alone, and has no first letter to look
        // at.
        if (name.isEmpty()) {
            if (first == 0) return index;
            continue;
        }
        if (AsciiLower(static_cast<unsigned char>(name.front().toLatin1())) != AsciiLower(first)) continue;
        const NameMatch match = CompareName(m_name, name.data(), name.size(), Qt::CaseInsensitive);
        if (match == NameMatch::Yes) return index;
        // Qt is needed for this child's name, so the loop ends and the second pass starts again
        // from index 0, which keeps the answer the lowest index that matches.
        beyondAscii = match == NameMatch::AskQt;
    }
    if (named && !beyondAscii) return -1;
    // A name beyond ASCII, or a child without one: compared as NameIs does,
    // passing over the names whose ASCII first letter differs from its own.
    const bool asciiFirst = named && first < 0x80;
    // A child without a name of its own ends up here for each listed name, so a list may hold
    // "#text" or "#comment".
    for (qsizetype index = 0; index < static_cast<qsizetype>(names.size()); ++index) {
        const QLatin1StringView name = names[static_cast<std::size_t>(index)];
        if (asciiFirst && !name.isEmpty()) {
            const auto start = static_cast<unsigned char>(name.front().toLatin1());
            if (start < 0x80 && AsciiLower(first) != AsciiLower(start)) continue;
        }
        if (NameIs(name)) return index;
    }
    return -1;
}

bool XmlChildWalk::IsWhitespaceText() const
{
    return m_type == XmlNodeType::Text && IsWhitespaceOnly(m_node.value());
}

QString XmlChildWalk::Value() const
{
    if (m_type == XmlNodeType::Null || m_type == XmlNodeType::Element) return {};
    return QString::fromUtf8(m_node.value());
}

bool XmlChildWalk::HoldsTextAlone(QStringView text) const
{
    // Asks the same as XmlNode's method of this name, without making a handle first.
    if (m_type != XmlNodeType::Element) return false;
    const pugi::xml_node child = m_node.first_child();
    if (child.type() != pugi::node_pcdata || child.next_sibling()) return false;
    return ValueIsText(child.value(), text);
}

bool XmlChildWalk::WritesAs(QByteArrayView bytes) const
{
    // Past the end this answers as a null handle does: true for empty bytes alone.
    if (AtEnd()) return XmlNode().WritesAs(bytes);
    return NodeWritesAs(*m_parent->m_store, m_node, bytes);
}

// Tells whether the loaded text has exactly these bytes at the child's place, without writing
// anything out. True is a firm answer; false may just mean that this quick look cannot tell, for
// instance when no source text is kept or the element's tag has quoted values.
bool XmlChildWalk::StandsAs(QByteArrayView bytes) const
{
    if (AtEnd() || bytes.isEmpty()) return false;
    const XmlSource* source = m_parent->m_store->text.get();
    if (!source || source->textsReadAgain) return false;
    const std::string_view text(source->data, source->size);
    const std::string_view wanted(bytes.data(), static_cast<std::size_t>(bytes.size()));
    const std::ptrdiff_t offset = m_node.offset_debug();
    // pugixml gives a negative offset when the node cannot be placed in the text it was parsed
    // from.
    if (offset < 0) return false;
    auto at = static_cast<std::size_t>(offset);
    if (m_type == XmlNodeType::Text) {
        // A text runs up to the next markup: the bytes hold none.
        const std::size_t end = at + wanted.size();
        // In a source where "xy" starts at 3 and a tag at 5, the bytes "xy" end at 5 on "<" and
        // can match; "x" ends at 4 on "y" and is turned down as a mere beginning.
        if (end > text.size() || (end != text.size() && text[end] != '<')) return false;
        for (std::size_t i = 0; i < wanted.size(); ++i)
            if (wanted[i] == '<' || text[at + i] != wanted[i]) return false;
        return true;
    }
    // An element's offset is its name's. Its place ends with its start tag
    // when that closes it; such a tag holds one '>', at its end.
    if (m_type != XmlNodeType::Element || at == 0 || !wanted.starts_with('<') || !wanted.ends_with("/>"))
        return false;
    // The closing ">" at the very end is left out of this look. Two tags in a row are refused at
    // the first one's ">", and a quote is refused because a value in quotes may hold ">" itself.
    for (std::size_t i = 0; i + 1 < wanted.size(); ++i)
        if (wanted[i] == '>' || wanted[i] == '"' || wanted[i] == '\'') return false;
    // Steps back from the name to the "<" in front of it, where the wanted bytes begin.
    --at;
    return text.substr(at, wanted.size()) == wanted;
}

// Compares the raw UTF-8 bytes. Unlike XmlNode::ValueIs, an element gives false even for empty
// bytes.
bool XmlChildWalk::ValueIs(QByteArrayView bytes) const
{
    if (m_type == XmlNodeType::Null || m_type == XmlNodeType::Element) return false;
    const char* own = m_node.value();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (own[i] == 0 || own[i] != bytes[i]) return false;
    return own[bytes.size()] == 0;
}

bool XmlChildWalk::HoldsOneText() const
{
    return m_type == XmlNodeType::Element && OnlyTextChild(m_node);
}

// No result means the element holds something other than one text; an empty text is a result.
std::optional<QString> XmlChildWalk::OneText() const
{
    if (m_type != XmlNodeType::Element) return std::nullopt;
    const pugi::xml_node child = OnlyTextChild(m_node);
    if (!child) return std::nullopt;
    return QString::fromUtf8(child.value());
}

// Makes a full handle, which shares ownership of the store and so may outlive the walk and its
// parent handle.
XmlNode XmlChildWalk::Node() const
{
    return AtEnd() ? XmlNode() : XmlNode(m_parent->m_store, m_node);
}

XmlNode XmlNode::PreviousSibling() const
{
    // Covers a null handle, an attribute, the document and a removed node at once: none of them
    // has siblings to show.
    if (!IsAttached()) return {};
    pugi::xml_node previous = m_node.previous_sibling();
    if (m_store->IsTopLevel(m_node))
        while (previous && m_store->IsHiddenTopLevel(previous))
            previous = previous.previous_sibling();
    return XmlNode(m_store, previous);
}

int XmlNode::ChildCount() const
{
    if (IsNull() || IsAttributeNode()) return 0;
    ChildCursor& cursor = CursorFor(*m_store, m_node);
    // The count is kept with the cursor until the store's generation changes, so a loop that asks
    // for it on each turn counts once.
    if (cursor.count >= 0) return cursor.count;
    int count = 0;
    const bool top = m_node.type() == pugi::node_document;
    // Hidden nodes are left out, so the count fits the indexes that Child accepts.
    for (pugi::xml_node child = m_node.first_child(); child; child = child.next_sibling())
        if (!top || !m_store->IsHiddenTopLevel(child)) ++count;
    cursor.count = count;
    return count;
}

// Goes on from the child reached last when that does not lie beyond the index, else from the first
// child. After Child(4), Child(5) takes one step, while Child(2) starts over and takes two.
XmlNode XmlNode::Child(int index) const
{
    if (IsNull()) throw NilObjectException(QStringLiteral("XmlNode.Child : nil node"));
    if (index < 0) throw OutOfBoundsException(QStringLiteral("XmlNode.Child : index %1").arg(index));
    // The reference stays good through the loop below because stepping to a sibling looks up no
    // cursor.
    ChildCursor& cursor = CursorFor(*m_store, m_node);
    XmlNode step = cursor.index >= 0 && cursor.index <= index ? XmlNode(m_store, cursor.node) : FirstChild();
    int at = cursor.index >= 0 && cursor.index <= index ? cursor.index : 0;
    while (step && at < index) {
        step = step.NextSibling();
        ++at;
    }
    if (!step) throw OutOfBoundsException(QStringLiteral("XmlNode.Child : index %1").arg(index));
    // Stored only after success, so an index out of range leaves the cursor where it was.
    cursor.index = index;
    cursor.node = step.m_node;
    return step;
}

XmlNode XmlNode::FirstChildNamed(const QString& name) const
{
    // Converted once before the loop instead of for each child.
    const std::string wanted = Utf8(name);
    // Only names such as "#text" can be those of other nodes.
    const bool special = name.startsWith(u'#');
    for (XmlNode child = FirstChild(); child; child.MoveToNextSibling()) {
        switch (child.m_node.type()) {
        case pugi::node_element:
        case pugi::node_pi:
            if (XmlNameEquals(child.m_node.name(), wanted, name)) return child;
            break;
        default:
            // Name() makes a text for each call; for a name without "#" the test in front spares
            // that.
            if (special && child.Name().compare(name, Qt::CaseInsensitive) == 0) return child;
            break;
        }
    }
    return {};
}

// The handles are taken before the caller sees any, so the list stays as it is when children are
// moved or removed while looping over it.
QList<XmlNode> XmlNode::Children() const
{
    QList<XmlNode> list;
    for (XmlNode child = FirstChild(); child; child = child.NextSibling())
        list.append(child);
    return list;
}

// The two failures differ in type: a null handle throws NilObjectException, a node of the wrong
// kind XmlDomException. operation is the name shown in the message.
void XmlNode::RequireContainer(const char* operation) const
{
    if (IsNull())
        throw NilObjectException(QStringLiteral("XmlNode.%1 : nil node").arg(QLatin1String(operation)));
    if (IsAttributeNode() || !IsContainer(m_node))
        ThrowDom(
            QStringLiteral("XmlNode.%1 : %2 cannot have children").arg(QLatin1String(operation), Name()));
}

void XmlNode::RequireElement(const char* operation) const
{
    if (IsNull())
        throw NilObjectException(QStringLiteral("XmlNode.%1 : nil node").arg(QLatin1String(operation)));
    if (IsAttributeNode() || m_node.type() != pugi::node_element)
        ThrowDom(
            QStringLiteral("XmlNode.%1 : %2 cannot have attributes").arg(QLatin1String(operation), Name()));
}

// Holds the rules for a new child and throws before anything has changed. The first checks apply
// to any parent, those after the test for the document to the top level alone.
void XmlNode::CheckInsertable(const XmlNode& child) const
{
    if (child.IsNull()) throw NilObjectException(QStringLiteral("XmlNode.AppendChild : nil child"));
    // pugixml moves nodes only within one document, so the stores must be the same.
    if (child.m_store != m_store)
        ThrowDom(QStringLiteral("XmlNode.AppendChild : the node belongs to another document"));
    if (child.IsAttributeNode() || child.m_node.type() == pugi::node_document)
        ThrowDom(QStringLiteral("XmlNode.AppendChild : %1 cannot be a child").arg(child.Name()));
    // Starts at this node itself, so putting a node into itself is refused as well as putting it
    // into one of its descendants.
    for (pugi::xml_node p = m_node; p; p = p.parent())
        if (p == child.m_node)
            ThrowDom(QStringLiteral("XmlNode.AppendChild : a node cannot go inside itself"));
    if (m_node.type() != pugi::node_document) return;
    switch (child.m_node.type()) {
    case pugi::node_element:
        // The limbo node stands here too and is no root. The child itself is left out of the
        // count, so the root can be moved to another place among the top-level nodes.
        for (pugi::xml_node n = m_node.first_child(); n; n = n.next_sibling())
            if (n.type() == pugi::node_element && !m_store->IsLimbo(n) && n != child.m_node)
                ThrowDom(QStringLiteral("XmlNode.AppendChild : the document already has a root element"));
        break;
    case pugi::node_pcdata:
        if (!IsWhitespaceOnly(child.m_node.value()))
            ThrowDom(QStringLiteral("XmlNode.AppendChild : text at the top level must be whitespace"));
        break;
    case pugi::node_cdata:
        // ThrowDom does not return, so this case does not run into the next.
        ThrowDom(QStringLiteral("XmlNode.AppendChild : CDATA cannot stand at the top level"));
    default:
        break;
    }
}

XmlNode XmlNode::AppendChild(const XmlNode& child)
{
    // A null reference means the end of the children.
    return InsertBefore(child, XmlNode());
}

// Moves the child before the reference, or to the end when that is null, taking it away from where
// it stood. The store is told about the old parent, the new one and the child before the move, and
// about both parents after it.
XmlNode XmlNode::InsertBefore(const XmlNode& child, const XmlNode& reference)
{
    RequireContainer("AppendChild");
    CheckInsertable(child);
    // Read before the move, after which the child names its new parent. For a node removed earlier
    // this is the limbo node.
    const pugi::xml_node formerParent = child.m_node.parent();
    m_store->WillChangeChildren(formerParent);
    m_store->WillChangeChildren(m_node);
    pugi::xml_node moved;
    if (!reference.IsNull() &&
        (reference.m_store != m_store || reference.IsAttributeNode() || reference.m_node.parent() != m_node))
        ThrowDom(QStringLiteral("XmlNode.InsertBefore : the reference node is not a child"));
    m_store->WillMove(child.m_node);
    if (reference.IsNull()) {
        moved = m_node.append_move(child.m_node);
    } else {
        if (reference.m_store != m_store || reference.IsAttributeNode() ||
            reference.m_node.parent() != m_node)
            ThrowDom(QStringLiteral("XmlNode.InsertBefore : the reference node is not a child"));
        moved = m_node.insert_move_before(child.m_node, reference.m_node);
    }
    // pugixml answers a move it will not make with an empty node.
    if (!moved) ThrowDom(QStringLiteral("XmlNode.AppendChild : refused"));
    m_store->ChildrenChanged(formerParent);
    m_store->ChildrenChanged(m_node);
    // The move keeps the node itself, so older handles on the child stay usable beside this one.
    return XmlNode(m_store, moved);
}

// Takes the child out of sight without destroying it and gives a handle on it, which can be put
// back with AppendChild or InsertBefore.
XmlNode XmlNode::RemoveChild(const XmlNode& child)
{
    RequireContainer("RemoveChild");
    if (child.IsNull()) throw NilObjectException(QStringLiteral("XmlNode.RemoveChild : nil child"));
    // A hidden top-level node counts as no child, in keeping with the navigation that passes over
    // it.
    if (child.m_store != m_store || child.IsAttributeNode() || child.m_node.parent() != m_node ||
        m_store->IsHiddenTopLevel(child.m_node))
        ThrowDom(QStringLiteral("XmlNode.RemoveChild : not a child of this node"));
    m_store->WillChangeChildren(m_node);
    m_store->WillMove(child.m_node);
    // Kept in the document, unattached, so every handle to it stays usable.
    const pugi::xml_node moved = m_store->Limbo().append_move(child.m_node);
    if (!moved) ThrowDom(QStringLiteral("XmlNode.RemoveChild : refused"));
    m_store->ChildrenChanged(m_node);
    return XmlNode(m_store, moved);
}

// Working attributes count as well: they stand in the element's own list.
int XmlNode::AttributeCount() const
{
    if (IsNull() || IsAttributeNode()) return 0;
    int count = 0;
    for (pugi::xml_attribute a = m_node.first_attribute(); a; a = a.next_attribute())
        ++count;
    return count;
}

XmlNode XmlNode::GetAttributeNode(int index) const
{
    if (IsNull()) throw NilObjectException(QStringLiteral("XmlNode.GetAttributeNode : nil node"));
    // A negative index, one past the end and a handle on an attribute all fall through to the same
    // exception.
    if (index >= 0 && !IsAttributeNode()) {
        int at = 0;
        for (pugi::xml_attribute a = m_node.first_attribute(); a; a = a.next_attribute(), ++at)
            if (at == index) return XmlNode(m_store, m_node, a);
    }
    throw OutOfBoundsException(QStringLiteral("XmlNode.GetAttributeNode : index %1").arg(index));
}

namespace {

// Whether the name is ASCII without capitals, so that comparing it without
// regard to case is comparing it as written.
bool IsFolded(const char* name, std::size_t size)
{
    // "row-id" passes, "rowId" fails at its capital, and a byte from 0x80 on fails since its case
    // cannot be told here.
    for (std::size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c >= 0x80 || (c >= 'A' && c <= 'Z')) return false;
    }
    return true;
}

// The longest name looked for through a copy on the stack.
constexpr qsizetype kShortName = 64;

} // namespace

// Searches in steps that cost more the further they go: the exact spelling, then whether letter
// case could matter at all, then a comparison without regard to case. An exact match therefore
// wins over an earlier one: with ID and then id on the element, asking for "id" gives the second.
pugi::xml_attribute XmlNode::FindAttribute(QLatin1StringView name) const
{
    if (IsNull() || IsAttributeNode()) return {};
    // An ASCII first letter no name starts with in either case, nor with a
    // letter beyond ASCII: absent, the usual answer when not as written.
    const auto first = name.isEmpty() ? 0U : static_cast<unsigned char>(name.data()[0]);
    // Turns true once some attribute might still match in another spelling. Looking for "width"
    // among "height" and "color" leaves it false, and one pass settles the answer.
    bool mayDiffer = first == 0 || first >= 0x80;
    // The name as written first: the way nearly every file spells it.
    for (pugi::xml_attribute a = m_node.first_attribute(); a; a = a.next_attribute()) {
        const char* own = a.name();
        const auto ownFirst = static_cast<unsigned char>(own[0]);
        // Most names differ at their first letter.
        if (ownFirst != first) {
            mayDiffer = mayDiffer || ownFirst >= 0x80 || AsciiLower(ownFirst) == AsciiLower(first);
            continue;
        }
        if (CompareName(own, name.data(), name.size(), Qt::CaseSensitive) == NameMatch::Yes) return a;
        // Same first letter but not the name as written: "title" when looking for "type", or a
        // spelling that differs in case further on.
        mayDiffer = true;
    }
    if (!mayDiffer) return {};
    // Names that differ as written differ without regard to case too when
    // none has a capital or anything beyond ASCII.
    const auto size = static_cast<std::size_t>(name.size());
    bool folded = IsFolded(name.data(), size);
    for (pugi::xml_attribute a = m_node.first_attribute(); a && folded; a = a.next_attribute()) {
        const char* own = a.name();
        folded = IsFolded(own, std::strlen(own));
    }
    // With "type" looked for among "title" and "text", all are lower-case ASCII, so the exact
    // search was already complete.
    if (folded) return {};
    const auto beyondAscii = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
    // The other overload hands back only names of plain ASCII, so the two do not call each other
    // without end.
    if (std::any_of(name.begin(), name.end(), beyondAscii)) return FindAttribute(QString(name));
    // An ASCII name (all of them in practice) compares letter by letter,
    // without a text made of it: an attribute looked for and absent is the
    // usual case here.
    for (pugi::xml_attribute a = m_node.first_attribute(); a; a = a.next_attribute())
        if (AttributeNameIs(a.name(), name)) return a;
    return {};
}

pugi::xml_attribute XmlNode::FindAttribute(const QString& name) const
{
    if (IsNull() || IsAttributeNode()) return {};
    // An ASCII name is looked for as such: the same answer with fewer steps.
    if (const qsizetype size = name.size(); size <= kShortName) {
        std::array<char, kShortName> ascii{};
        qsizetype i = 0;
        // Copies while the characters are ASCII and not NUL; reaching the end means the whole name
        // qualifies and its copy can stand in for it.
        for (; i < size && name.at(i).unicode() != 0 && name.at(i).unicode() < 0x80; ++i)
            ascii[static_cast<std::size_t>(i)] = static_cast<char>(name.at(i).unicode());
        if (i == size) return FindAttribute(QLatin1StringView(ascii.data(), size));
    }
    // The name as written first: the way nearly every file spells it.
    for (pugi::xml_attribute a = m_node.first_attribute(); a; a = a.next_attribute())
        if (CompareName(a.name(), name.utf16(), name.size(), Qt::CaseSensitive) == NameMatch::Yes) return a;
    for (pugi::xml_attribute a = m_node.first_attribute(); a; a = a.next_attribute())
        if (AttributeNameIs(a.name(), QStringView(name))) return a;
    return {};
}

XmlNode XmlNode::GetAttributeNode(const QString& name) const
{
    const pugi::xml_attribute found = FindAttribute(name);
    return found ? XmlNode(m_store, m_node, found) : XmlNode();
}

bool XmlNode::HasAttribute(const QString& name) const
{
    return static_cast<bool>(FindAttribute(name));
}

QString XmlNode::GetAttribute(QLatin1StringView name) const
{
    // An absent attribute gives an empty text just as an empty value does; HasAttribute tells them
    // apart.
    const pugi::xml_attribute found = FindAttribute(name);
    return found ? QString::fromUtf8(found.value()) : QString();
}

// Meant for the same attribute read over many elements: the text is made anew only when the value
// differs from the one held. As QString shares its data, each repeat hands out the same text
// without converting it.
QString XmlNode::GetAttribute(QLatin1StringView name, XmlValueCache& cache) const
{
    const pugi::xml_attribute found = FindAttribute(name);
    if (!found) return {};
    const char* value = found.value();
    // filled tells a cache not used yet from one that holds an empty value.
    if (!cache.filled || cache.bytes != value) {
        cache.bytes = value;
        cache.text = QString::fromUtf8(value);
        cache.filled = true;
    }
    return cache.text;
}

bool XmlNode::HasAttribute(QLatin1StringView name) const
{
    return static_cast<bool>(FindAttribute(name));
}

QString XmlNode::GetAttribute(const QString& name) const
{
    const pugi::xml_attribute found = FindAttribute(name);
    return found ? QString::fromUtf8(found.value()) : QString();
}

// Changes the attribute if one matches without regard to case, keeping its spelling and place, and
// else appends a new one. Setting "id" where the element has ID changes ID.
void XmlNode::SetAttribute(const QString& name, const QString& value)
{
    RequireElement("SetAttribute");
    const ShortUtf8 value8(value);
    if (pugi::xml_attribute existing = FindAttribute(name)) {
        XmlSource::Entry* const entry = m_store->WillChangeOwn(m_node);
        // Set as a real one, a working attribute becomes one.
        m_store->working.remove(existing.internal_object());
        existing.set_value(value8.c_str());
        m_store->OwnChanged(m_node, entry);
    } else {
        const ShortUtf8 name8(name);
        // Checked before the store is told, so an invalid name leaves everything as it was.
        if (!IsValidName(name8.view()))
            ThrowDom(QStringLiteral("XmlNode.SetAttribute : invalid name \"%1\"").arg(name));
        XmlSource::Entry* const entry = m_store->WillChangeOwn(m_node);
        m_node.append_attribute(name8.c_str()).set_value(value8.c_str());
        m_store->OwnChanged(m_node, entry);
    }
}

// Sets an attribute that is listed as working and whose change is not reported to the store. Where
// a real attribute of the name exists, it is changed as SetAttribute does and stays real.
void XmlNode::SetWorkingAttribute(const QString& name, const QString& value)
{
    RequireElement("SetWorkingAttribute");
    pugi::xml_attribute existing = FindAttribute(name);
    if (existing && !m_store->IsWorking(existing)) {
        SetAttribute(name, value);
        return;
    }
    const ShortUtf8 value8(value);
    if (existing) {
        // It is on the list already, so a new value needs neither an entry nor a report.
        existing.set_value(value8.c_str());
        return;
    }
    const ShortUtf8 name8(name);
    if (!IsValidName(name8.view()))
        ThrowDom(QStringLiteral("XmlNode.SetWorkingAttribute : invalid name \"%1\"").arg(name));
    pugi::xml_attribute added = m_node.append_attribute(name8.c_str());
    added.set_value(value8.c_str());
    // Listed by address. The paths that remove such an attribute take it off the list as well, or
    // a later attribute placed in the same storage could pass for a working one.
    m_store->working.insert(added.internal_object());
}

void XmlNode::SetWorkingAttribute(QLatin1StringView name, const QString& value)
{
    // The short ASCII names readers use are looked for and set without a text made of them.
    const auto plain = [](char c) { return c != 0 && static_cast<unsigned char>(c) < 0x80; };
    // Longer names, and those with a NUL or a letter beyond ASCII, take the way through QString,
    // which can convert them.
    if (name.size() >= kShortName || !std::all_of(name.begin(), name.end(), plain)) {
        SetWorkingAttribute(QString(name), value);
        return;
    }
    RequireElement("SetWorkingAttribute");
    pugi::xml_attribute existing = FindAttribute(name);
    if (existing && !m_store->IsWorking(existing)) {
        SetAttribute(QString(name), value);
        return;
    }
    const ShortUtf8 value8(value);
    if (existing) {
        existing.set_value(value8.c_str());
        return;
    }
    // Filled with zeros and longer than any name that gets here (at most 63 letters), so the copy
    // ends with the NUL append_attribute needs; the view itself need not have one.
    std::array<char, kShortName + 1> name8{};
    std::memcpy(name8.data(), name.data(), static_cast<std::size_t>(name.size()));
    if (!IsValidName(std::string_view(name8.data(), static_cast<std::size_t>(name.size()))))
        ThrowDom(QStringLiteral("XmlNode.SetWorkingAttribute : invalid name \"%1\"").arg(name));
    pugi::xml_attribute added = m_node.append_attribute(name8.data());
    added.set_value(value8.c_str());
    m_store->working.insert(added.internal_object());
}

bool XmlNode::RemoveAttribute(const QString& name)
{
    RequireElement("RemoveAttribute");
    return RemoveFoundAttribute(FindAttribute(name));
}

bool XmlNode::RemoveAttribute(QLatin1StringView name)
{
    RequireElement("RemoveAttribute");
    return RemoveFoundAttribute(FindAttribute(name));
}

// Removes all attributes of the name, whatever their letter case, and tells whether there were
// any.
bool XmlNode::RemoveAttributes(QLatin1StringView name)
{
    RequireElement("RemoveAttributes");
    // A working attribute is appended only where the element has none of its
    // name: one set last goes without a look at the other names, which a
    // write-back long after the read would fetch from memory one by one.
    if (const pugi::xml_attribute last = m_node.last_attribute(); last && m_store->IsWorking(last)) {
        const char* own = last.name();
        // Equal over the name's length and then ended: "id" matches "id" but not "idx". The
        // spelling must be exact here; others are left to the loop below.
        if (std::strncmp(own, name.data(), static_cast<std::size_t>(name.size())) == 0 &&
            own[name.size()] == 0) {
            m_store->working.remove(last.internal_object());
            m_node.remove_attribute(last);
            return true;
        }
    }
    bool removed = false;
    // Each turn searches again from the start, since removal changes the list. The loop ends when
    // the search finds nothing and the removal answers false.
    while (RemoveFoundAttribute(FindAttribute(name)))
        removed = true;
    return removed;
}

// The shared end of the removals by name. An empty attribute means nothing was found and gives
// false; a working one goes without a report to the store, a real one is reported before and
// after.
bool XmlNode::RemoveFoundAttribute(pugi::xml_attribute attr)
{
    if (!attr) return false;
    if (m_store->IsWorking(attr)) {
        m_store->working.remove(attr.internal_object());
        m_node.remove_attribute(attr);
        return true;
    }
    XmlSource::Entry* const entry = m_store->WillChangeOwn(m_node);
    m_node.remove_attribute(attr);
    m_store->OwnChanged(m_node, entry);
    return true;
}

void XmlNode::RemoveAttributeNode(const XmlNode& attribute)
{
    RequireElement("RemoveAttributeNode");
    if (attribute.IsNull())
        throw NilObjectException(QStringLiteral("XmlNode.RemoveAttributeNode : nil attribute"));
    // LiveAttribute is asked last and on the attribute's own handle, so an attribute that is
    // already gone is refused before its storage is used below.
    if (!attribute.IsAttributeNode() || attribute.m_store != m_store || attribute.m_node != m_node ||
        !attribute.LiveAttribute())
        ThrowDom(QStringLiteral("XmlNode.RemoveAttributeNode : not an attribute of this node"));
    if (m_store->IsWorking(attribute.m_attr)) {
        m_store->working.remove(attribute.m_attr.internal_object());
        m_node.remove_attribute(attribute.m_attr);
        return;
    }
    XmlSource::Entry* const entry = m_store->WillChangeOwn(m_node);
    m_node.remove_attribute(attribute.m_attr);
    m_store->OwnChanged(m_node, entry);
}

// Wraps a copy of the handle, which keeps the tree alive as long as the variant holds it. A null
// handle becomes an empty variant.
Variant XmlNode::ToVariant() const
{
    if (IsNull()) return {};
    return Variant(std::make_shared<XmlNodeObject>(*this));
}

XmlNode XmlNode::FromVariant(const Variant& value)
{
    const auto object = value.ToObjectAs<XmlNodeObject>();
    // A variant that holds no node object gives a null handle rather than an exception.
    return object ? object->Node() : XmlNode();
}

// Takes down names and values as pointers into the tree, without copies, so the list holds only as
// long as the element's attributes are left unchanged.
XmlAttributes::XmlAttributes(const XmlNode& element) : m_element(element)
{
    if (element.IsNull() || element.IsAttributeNode()) return;
    for (pugi::xml_attribute a = element.m_node.first_attribute(); a; a = a.next_attribute()) {
        // Names are a few letters: one pass measures, hashes and checks them
        // (as NameBit and IsFolded do).
        const char* name = a.name();
        std::size_t size = 0;
        std::size_t hash = 0;
        bool folded = true;
        for (; name[size]; ++size) {
            const auto c = static_cast<unsigned char>(name[size]);
            // For "id" this gives 105, then 105 * 33 + 100 = 3565.
            hash = hash * 33 + c;
            if (c >= 0x80 || (c >= 'A' && c <= 'Z')) folded = false;
        }
        m_attributes.append({name, size, a.value()});
        // The bits of all names gathered in one mask: a name whose bit is missing from it is
        // certainly not among them.
        m_nameBits |= NameBit(hash, size);
        // One name with a capital or a byte beyond ASCII turns this false, and it stays so.
        m_namesFolded = m_namesFolded && folded;
    }
}

// Gives the value of the first match in the element's order, as a pointer into the tree, or null
// when no name matches.
const char* XmlAttributes::FindIgnoringCase(QLatin1StringView name) const
{
    // The inline part tried the exact names; as GetAttribute compares.
    for (const Entry& entry : m_attributes)
        if (AttributeNameIs(entry.name, name)) return entry.value;
    return nullptr;
}

QString XmlAttributes::Get(QLatin1StringView name) const
{
    const char* value = Find(name);
    // Null stands for an absent attribute; an empty value is a pointer to an empty string. Both
    // end up as an empty text here.
    return value ? QString::fromUtf8(value) : QString();
}
