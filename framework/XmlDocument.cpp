#include "framework/XmlDocument.h"

#include "framework/Exceptions.h"
#include "framework/XmlEncoding.h"
#include "framework/XmlStore.h"

#include <algorithm>
#include <QStringDecoder>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr unsigned kParseFlags = pugi::parse_declaration | pugi::parse_pi | pugi::parse_comments |
                                 pugi::parse_cdata | pugi::parse_escapes | pugi::parse_doctype;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Line and column (both from 1) of a byte offset, for parse error messages.
// pugixml places an error at the very end one byte beyond the text.
QString Position(const char* data, std::size_t size, std::ptrdiff_t offset)
{
    offset = std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(size));
    int line = 1;
    std::ptrdiff_t lineStart = 0;
    for (std::ptrdiff_t i = 0; i < offset; ++i)
        if (data[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return QStringLiteral("line %1, column %2").arg(line).arg(offset - lineStart + 1);
}

// Remembers the whitespace around the top-level nodes, so a rewritten
// document keeps the layout it was loaded with.
void RecordTopLevelLayout(XmlStore& store, const char* data, std::size_t size)
{
    for (pugi::xml_node node = store.doc.first_child(); node; node = node.next_sibling()) {
        std::ptrdiff_t pos = node.offset_debug();
        if (pos < 0 || static_cast<std::size_t>(pos) > size) continue;
        if (node.type() == pugi::node_doctype) {
            store.hasDoctype = true;
            // Its place is its text, which may itself begin with "<".
            const std::size_t at = std::string_view(data, static_cast<std::size_t>(pos)).rfind("<!DOCTYPE");
            if (at == std::string_view::npos) continue;
            pos = static_cast<std::ptrdiff_t>(at);
        }
        while (pos > 0 && data[pos] != '<')
            --pos;
        const std::ptrdiff_t end = pos;
        while (pos > 0 && IsSpace(data[pos - 1]))
            --pos;
        store.gaps.emplace(node.internal_object(), std::string(data + pos, end - pos));
    }
    std::size_t tailStart = size;
    while (tailStart > 0 && IsSpace(data[tailStart - 1]))
        --tailStart;
    store.tail.assign(data + tailStart, size - tailStart);
}

// pugixml takes several top-level elements; XML does not.
std::ptrdiff_t SecondRootOffset(const pugi::xml_document& doc)
{
    bool seen = false;
    for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) continue;
        if (seen) return std::max<std::ptrdiff_t>(node.offset_debug(), 0);
        seen = true;
    }
    return -1;
}

bool IsNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Values of the declaration are names and numbers ("1.0", "UTF-8", "yes"):
// printable ASCII that the writer writes as it stands.
bool IsDeclarationValueChar(char c)
{
    return c >= ' ' && c <= '~' && c != '<' && c != '>' && c != '&' && c != '"' && c != '\'' && c != '?';
}

// Whether the document's XML declaration, if it has one, is one that the
// reader takes and the writer gives back: the very first thing in the text,
// "<?xml", pseudo-attributes each after white space (name, "=", a quoted value
// of the characters above) and "?>"; and read by the parser as written.
bool DeclarationIsSound(const pugi::xml_document& doc, std::string_view text)
{
    pugi::xml_node declaration;
    for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_declaration) continue;
        if (declaration) return false; // a second one
        declaration = node;
    }
    if (!declaration) return true;
    if (text.substr(0, 5) != "<?xml") return false;
    std::size_t at = 5;
    std::vector<std::pair<std::string_view, std::string_view>> attributes;
    for (;;) {
        const std::size_t blank = at;
        while (at < text.size() && IsSpace(text[at]))
            ++at;
        if (text.substr(at, 2) == "?>") break;
        if (at == blank || at >= text.size() || !IsNameStart(text[at])) return false;
        const std::size_t name = at;
        while (at < text.size() && IsNameChar(text[at]))
            ++at;
        const std::string_view attrName = text.substr(name, at - name);
        while (at < text.size() && IsSpace(text[at]))
            ++at;
        if (at >= text.size() || text[at] != '=') return false;
        ++at;
        while (at < text.size() && IsSpace(text[at]))
            ++at;
        if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) return false;
        const char quote = text[at++];
        const std::size_t value = at;
        while (at < text.size() && text[at] != quote) {
            if (!IsDeclarationValueChar(text[at])) return false;
            ++at;
        }
        if (at >= text.size()) return false;
        attributes.emplace_back(attrName, text.substr(value, at - value));
        ++at;
    }
    std::size_t index = 0;
    for (const pugi::xml_attribute attr : declaration.attributes()) {
        if (index >= attributes.size() || attributes[index].first != attr.name() ||
            attributes[index].second != attr.value())
            return false;
        ++index;
    }
    return index == attributes.size();
}

// The end of the start tag that begins at the element's name: the first ">"
// outside a quoted attribute value; npos when the text ends first.
std::size_t StartTagEnd(const std::string_view text, std::size_t at)
{
    char quote = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return at;
        }
    }
    return std::string_view::npos;
}

// Whether the text writes its first empty element as "<a />" (also when it
// has none). Only elements count: a "/>" in the DOCTYPE, a comment or an
// attribute value says nothing about the document's style.
bool EmptyTagsHaveSpace(const pugi::xml_document& doc, const char* data, std::size_t size)
{
    const std::string_view text(data, size);
    pugi::xml_node node = doc.first_child();
    while (node) {
        if (node.type() == pugi::node_element && !node.first_child()) {
            const std::ptrdiff_t name = node.offset_debug();
            const std::size_t end = name < 0 ? std::string_view::npos : StartTagEnd(text, std::size_t(name));
            if (end != std::string_view::npos && end >= 2 && text[end - 1] == '/')
                return IsSpace(text[end - 2]);
        }
        if (const pugi::xml_node child = node.first_child()) {
            node = child;
            continue;
        }
        while (node && !node.next_sibling())
            node = node.parent();
        if (node) node = node.next_sibling();
    }
    return true;
}

// The number a character reference at text[at] ("&#...;") stands for; -1
// when there is none there.
long ReferencedCode(std::string_view text, std::size_t at, std::size_t& end)
{
    if (text.substr(at, 2) != "&#") return -1;
    std::size_t i = at + 2;
    const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex) ++i;
    long code = 0;
    const std::size_t digits = i;
    for (; i < text.size() && code <= 0x10FFFF; ++i) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0) break;
        code = code * (hex ? 16 : 10) + digit;
    }
    if (i == digits || i >= text.size() || text[i] != ';') return -1;
    end = i + 1;
    return code;
}

// Whether the text holds a reference to the NUL character, at which the
// parser ends the text or value it stands in.
bool HasNulReference(std::string_view text)
{
    for (std::size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 2)) {
        std::size_t end = 0;
        if (ReferencedCode(text, at, end) == 0) return true;
    }
    return false;
}

// The raw text or attribute value decoded as the parser decodes it, any NUL
// character left out.
std::string DecodeWithoutNul(std::string_view raw)
{
    static const std::pair<std::string_view, char> named[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}};
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size();) {
        if (raw[i] != '&') {
            out += raw[i++];
            continue;
        }
        std::size_t end = 0;
        if (const long code = ReferencedCode(raw, i, end); code >= 0) {
            if (code > 0) {
                const char32_t c = static_cast<char32_t>(code);
                out += QString::fromUcs4(&c, 1).toStdString();
            }
            i = end;
            continue;
        }
        bool done = false;
        for (const auto& [entity, c] : named) {
            if (raw.substr(i, entity.size()) == entity) {
                out += c;
                i += entity.size();
                done = true;
                break;
            }
        }
        if (!done) out += raw[i++];
    }
    return out;
}

// The node after the node and everything below it, in document order.
pugi::xml_node NextAfter(pugi::xml_node node)
{
    while (node && !node.next_sibling())
        node = node.parent();
    return node ? node.next_sibling() : pugi::xml_node();
}

// Whether the parser makes a text node of the text: not of an empty one, nor
// of blanks alone unless they are kept.
bool MakesText(std::string_view value, bool keepBlanks)
{
    if (keepBlanks) return !value.empty();
    return std::any_of(value.begin(), value.end(), [](char c) { return !IsSpace(c); });
}

// Whether a character reference in the text stands for a blank.
bool HasBlankReference(std::string_view text)
{
    for (std::size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 2)) {
        std::size_t end = 0;
        const long code = ReferencedCode(text, at, end);
        if (code >= 0 && code < 0x80 && IsSpace(static_cast<char>(code))) return true;
    }
    return false;
}

// Where blanks are not kept, a text of blanks alone is no text, written as
// references or not: the parser keeps the ones written as references, which
// the writer writes as themselves and the next load drops.
void DropBlankTexts(XmlStore& store)
{
    pugi::xml_node node = store.doc.first_child();
    while (node) {
        if (node.type() == pugi::node_pcdata && !MakesText(node.value(), false)) {
            const pugi::xml_node next = NextAfter(node);
            node.parent().remove_child(node);
            node = next;
            continue;
        }
        const pugi::xml_node child = node.first_child();
        node = child ? child : NextAfter(node);
    }
}

// Texts and attribute values that a NUL reference cut short are read again
// from the text, so nothing after the NUL is lost; a text that was nothing
// but NULs (and blanks, where they are not kept) is no text.
void RecoverNulTexts(XmlStore& store, std::string_view text, bool keepBlanks)
{
    pugi::xml_node node = store.doc.first_child();
    while (node) {
        const std::ptrdiff_t offset = node.offset_debug();
        if (node.type() == pugi::node_pcdata && offset >= 0) {
            const auto begin = static_cast<std::size_t>(offset);
            const std::size_t end = std::min(text.find('<', begin), text.size());
            const std::string_view raw = text.substr(begin, end - begin);
            if (HasNulReference(raw)) {
                const std::string value = DecodeWithoutNul(raw);
                if (!MakesText(value, keepBlanks)) {
                    const pugi::xml_node next = NextAfter(node);
                    node.parent().remove_child(node);
                    node = next;
                    continue;
                }
                node.set_value(value.c_str());
            }
        } else if (node.type() == pugi::node_element && offset >= 0) {
            // The parser's buffer holds the loaded text at the same offsets.
            const char* base = node.name() - offset;
            for (pugi::xml_attribute attr : node.attributes()) {
                const std::ptrdiff_t at = attr.value() - base;
                if (at < 1 || static_cast<std::size_t>(at) >= text.size()) continue;
                const char quote = text[static_cast<std::size_t>(at) - 1];
                if (quote != '"' && quote != '\'') continue;
                const std::size_t end = std::min(text.find(quote, static_cast<std::size_t>(at)), text.size());
                const std::string_view raw = text.substr(static_cast<std::size_t>(at), end - at);
                if (HasNulReference(raw)) attr.set_value(DecodeWithoutNul(raw).c_str());
            }
        }
        const pugi::xml_node child = node.first_child();
        node = child ? child : NextAfter(node);
    }
}

} // namespace

std::shared_ptr<XmlStore> XmlDocument::EmptyStore()
{
    auto empty = std::make_shared<XmlStore>();
    empty->owner = weak_from_this();
    return empty;
}

XmlDocument::XmlDocument(Key) : m_store(std::make_shared<XmlStore>()) {}

XmlDocument::~XmlDocument() = default;

XmlDocumentPtr XmlDocument::Create()
{
    auto doc = std::make_shared<XmlDocument>(Key{});
    doc->m_store->owner = doc;
    return doc;
}

XmlDocumentPtr XmlDocument::Create(const QString& xml)
{
    XmlDocumentPtr doc = Create();
    doc->SetPreserveWhitespace(true);
    doc->LoadXml(xml);
    return doc;
}

void XmlDocument::LoadXml(const QString& xml)
{
    // Text is already decoded: whatever encoding its declaration names no longer applies.
    Load(xml.toUtf8(), true);
}

void XmlDocument::LoadXml(const QByteArray& bytes)
{
    Load(bytes, false);
}

void XmlDocument::Load(const QByteArray& bytes, bool isUtf8)
{
    auto store = std::make_shared<XmlStore>();
    store->owner = weak_from_this();
    store->writeDefaultDeclaration = false;

    // Everything is parsed as UTF-8; text in another encoding is converted first.
    QByteArray utf8 = bytes;
    int bomLength = 0;
    const QByteArray encoding = isUtf8 ? QByteArray() : XmlEncoding::Of(bytes);
    if (encoding.isEmpty()) {
        if (bytes.startsWith("\xEF\xBB\xBF")) bomLength = 3;
    } else {
        QStringDecoder decoder(encoding.constData(), QStringDecoder::Flag::Stateless);
        if (!decoder.isValid()) {
            m_store = EmptyStore();
            throw XmlException(QStringLiteral("XML parse error: unsupported encoding \"%1\"")
                                   .arg(QString::fromLatin1(encoding)));
        }
        utf8 = QString(decoder.decode(bytes)).toUtf8();
    }
    const char* data = utf8.constData() + bomLength;
    const std::size_t size = static_cast<std::size_t>(utf8.size() - bomLength);

    const unsigned flags = kParseFlags | (m_preserveWhitespace ? pugi::parse_ws_pcdata : 0);
    const pugi::xml_parse_result result = store->doc.load_buffer(data, size, flags, pugi::encoding_utf8);
    QString error;
    if (!result)
        error = QStringLiteral("XML parse error at %1: %2")
                    .arg(Position(data, size, result.offset), QString::fromUtf8(result.description()));
    else if (const std::ptrdiff_t second = SecondRootOffset(store->doc); second >= 0)
        error = QStringLiteral("XML parse error at %1: more than one root element")
                    .arg(Position(data, size, second));
    else if (!DeclarationIsSound(store->doc, std::string_view(data, size)))
        error =
            QStringLiteral("XML parse error at %1: malformed XML declaration").arg(Position(data, size, 0));
    if (!error.isEmpty()) {
        m_store = EmptyStore();
        throw XmlException(error);
    }
    const bool readAgain = HasNulReference(std::string_view(data, size));
    if (readAgain) RecoverNulTexts(*store, std::string_view(data, size), m_preserveWhitespace);
    if (!m_preserveWhitespace && HasBlankReference(std::string_view(data, size))) DropBlankTexts(*store);
    RecordTopLevelLayout(*store, data, size);
    store->emptyTagSpace = EmptyTagsHaveSpace(store->doc, data, size);
    store->loadedSize = static_cast<qsizetype>(size);
    if (m_preserveWhitespace) {
        store->source = bytes;
        store->sourceBomLength = bomLength;
        store->sourceEncoding = encoding;
        store->modified = false;
        store->text = std::make_unique<XmlSource>();
        store->text->bytes = utf8;
        store->text->data = store->text->bytes.constData() + bomLength;
        store->text->size = size;
        store->text->working = &store->working;
        store->text->declarationKept = encoding.isEmpty();
        store->text->textsReadAgain = readAgain;
    }
    m_store = std::move(store);
}

QString XmlDocument::ToString() const
{
    return m_store->DocumentText();
}

QByteArray XmlDocument::ToBytes() const
{
    return m_store->DocumentBytes();
}

XmlNode XmlDocument::DocumentNode() const
{
    return XmlNode(m_store, m_store->doc);
}

XmlNode XmlDocument::DocumentElement() const
{
    for (XmlNode node = FirstChild(); node; node = node.NextSibling())
        if (node.IsElement()) return node;
    return {};
}

XmlNode XmlDocument::NewNode(pugi::xml_node_type type)
{
    // Creating a node does not change the document's text, only the tree's shape.
    ++m_store->generation;
    return XmlNode(m_store, m_store->Limbo().append_child(type));
}

namespace {

bool IsValidElementName(const QString& name)
{
    if (name.isEmpty()) return false;
    const QChar first = name.at(0);
    if (first.isDigit() || first == u'-' || first == u'.') return false;
    for (const QChar c : name) {
        switch (c.unicode()) {
        case u'<':
        case u'>':
        case u'&':
        case u'"':
        case u'\'':
        case u'=':
        case u'/':
        case u'?':
        case u'!':
        case u'#':
            return false;
        default:
            if (c.unicode() <= 0x20) return false;
        }
    }
    return true;
}

} // namespace

XmlNode XmlDocument::CreateElement(const QString& name)
{
    if (!IsValidElementName(name))
        throw XmlDomException(QStringLiteral("XmlDocument.CreateElement : invalid name \"%1\"").arg(name));
    XmlNode node = NewNode(pugi::node_element);
    node.m_node.set_name(XmlUtf8(name).c_str());
    return node;
}

XmlNode XmlDocument::CreateTextNode(const QString& text)
{
    XmlNode node = NewNode(pugi::node_pcdata);
    node.m_node.set_value(XmlUtf8(text).c_str());
    return node;
}

XmlNode XmlDocument::CreateComment(const QString& text)
{
    XmlNode node = NewNode(pugi::node_comment);
    node.m_node.set_value(XmlUtf8(text).c_str());
    return node;
}

XmlNode XmlDocument::CreateCDATASection(const QString& text)
{
    XmlNode node = NewNode(pugi::node_cdata);
    node.m_node.set_value(XmlUtf8(text).c_str());
    return node;
}

XmlNode XmlDocument::CreateProcessingInstruction(const QString& target, const QString& data)
{
    if (!IsValidElementName(target) || target.compare(QStringLiteral("xml"), Qt::CaseInsensitive) == 0)
        throw XmlDomException(
            QStringLiteral("XmlDocument.CreateProcessingInstruction : invalid target \"%1\"").arg(target));
    XmlNode node = NewNode(pugi::node_pi);
    node.m_node.set_name(XmlUtf8(target).c_str());
    node.m_node.set_value(XmlUtf8(data).c_str());
    return node;
}

bool XmlDocument::Contains(const XmlNode& node) const
{
    return !node.IsNull() && node.m_store == m_store;
}

XmlNode XmlDocument::ImportNode(const XmlNode& node, bool deep)
{
    if (node.IsNull()) throw NilObjectException(QStringLiteral("XmlDocument.ImportNode : nil node"));
    if (node.IsAttributeNode() || node.m_node.type() == pugi::node_document)
        throw XmlDomException(
            QStringLiteral("XmlDocument.ImportNode : %1 cannot be imported").arg(node.Name()));
    ++m_store->generation;
    pugi::xml_node limbo = m_store->Limbo();
    if (deep) return XmlNode(m_store, limbo.append_copy(node.m_node));
    pugi::xml_node copy = limbo.append_child(node.m_node.type());
    copy.set_name(node.m_node.name());
    copy.set_value(node.m_node.value());
    for (const pugi::xml_attribute attr : node.m_node.attributes())
        copy.append_copy(attr);
    return XmlNode(m_store, copy);
}
