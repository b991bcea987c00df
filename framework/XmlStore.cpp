#include "framework/XmlStore.h"

#include <atomic>
#include <cctype>
#include <cstring>
#include <QStringDecoder>
#include <string_view>

namespace {

std::uint64_t NextSerial()
{
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

void AppendHex(XmlSink& out, unsigned value)
{
    static const char digits[] = "0123456789ABCDEF";
    char buffer[8];
    int n = 0;
    do {
        buffer[n++] = digits[value & 0xF];
        value >>= 4;
    } while (value && n < 8);
    out += "&#x";
    while (n > 0)
        out += buffer[--n];
    out += ';';
}

// Which bytes need a reference: 1 in text, 2 in attribute values, 4 the end of the text.
struct EscapeTable
{
    unsigned char flags[256] = {};
    constexpr EscapeTable()
    {
        for (int c = 0; c < 0x20; ++c)
            flags[c] = 2 | ((c == '\t' || c == '\n' || c == '\r') ? 0 : 1);
        flags[0] = 4;
        flags[static_cast<unsigned char>('&')] = 3;
        flags[static_cast<unsigned char>('<')] = 3;
        flags[static_cast<unsigned char>('>')] = 3;
        flags[static_cast<unsigned char>('"')] = 2;
        flags[static_cast<unsigned char>('\'')] = 2;
    }
};
constexpr EscapeTable kEscapes;

// Attribute values keep tabs and line ends only as references; text keeps them raw.
template <bool Attribute> void WriteEscaped(XmlSink& out, const char* text)
{
    constexpr unsigned char stop = (Attribute ? 2 : 1) | 4;
    const char* p = text;
    for (;;) {
        const char* run = p;
        while (!(kEscapes.flags[static_cast<unsigned char>(*p)] & stop))
            ++p;
        out.append(run, static_cast<std::size_t>(p - run));
        const auto c = static_cast<unsigned char>(*p);
        if (c == 0) return;
        switch (c) {
        case '&':
            out.append("&amp;", 5);
            break;
        case '<':
            out.append("&lt;", 4);
            break;
        case '>':
            out.append("&gt;", 4);
            break;
        case '"':
            out.append("&quot;", 6);
            break;
        case '\'':
            out.append("&apos;", 6);
            break;
        default:
            AppendHex(out, c);
            break;
        }
        ++p;
    }
}

// Comment text cannot hold "--" nor end in "-"; such pairs are split by a space.
void WriteCommentText(XmlSink& out, const char* text)
{
    for (const char* p = text; *p; ++p) {
        out += *p;
        if (*p == '-' && (p[1] == '-' || p[1] == 0)) out += ' ';
    }
}

void WriteCData(XmlSink& out, const char* text)
{
    out += "<![CDATA[";
    for (const char* p = text; *p; ++p) {
        // "]]>" cannot stand inside one section: close and reopen between "]]" and ">".
        if (p[0] == ']' && p[1] == ']' && p[2] == '>') {
            out += "]]]]><![CDATA[>";
            p += 2;
            continue;
        }
        out += *p;
    }
    out += "]]>";
}

void WriteProcessingInstruction(XmlSink& out, pugi::xml_node node)
{
    out += "<?";
    out += node.name();
    const char* value = node.value();
    if (*value) {
        out += ' ';
        for (const char* p = value; *p; ++p) {
            out += *p;
            if (p[0] == '?' && p[1] == '>') out += ' ';
        }
    }
    out += "?>";
}

void WriteDeclaration(XmlSink& out, pugi::xml_node node)
{
    out += "<?";
    out += node.name();
    for (const pugi::xml_attribute attr : node.attributes()) {
        // The writer writes UTF-8 whatever the loaded text was in.
        const std::string_view name = attr.name();
        std::string value = attr.value();
        for (char& c : value)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == "encoding" && value != "utf-8" && value != "utf8") {
            out += " encoding=\"UTF-8\"";
            continue;
        }
        XmlWriter::WriteAttribute(out, attr);
    }
    out += "?>";
}

void WriteLeaf(XmlSink& out, pugi::xml_node node)
{
    switch (node.type()) {
    case pugi::node_pcdata:
        WriteEscaped<false>(out, node.value());
        break;
    case pugi::node_cdata:
        WriteCData(out, node.value());
        break;
    case pugi::node_comment:
        out += "<!--";
        WriteCommentText(out, node.value());
        out += "-->";
        break;
    case pugi::node_pi:
        WriteProcessingInstruction(out, node);
        break;
    case pugi::node_declaration:
        WriteDeclaration(out, node);
        break;
    case pugi::node_doctype:
        out += "<!DOCTYPE ";
        out += node.value();
        out += '>';
        break;
    default:
        break;
    }
}

bool IsAsciiOnly(const char* text)
{
    for (; *text; ++text)
        if (static_cast<unsigned char>(*text) >= 0x80) return false;
    return true;
}

} // namespace

XmlStore::XmlStore() : serial(NextSerial()) {}

pugi::xml_node XmlStore::Limbo()
{
    if (!limbo) {
        limbo = doc.prepend_child(pugi::node_element);
        limbo.set_name("#limbo");
    }
    return limbo;
}

bool XmlStore::IsDetached(pugi::xml_node node) const
{
    for (pugi::xml_node p = node.parent(); p; p = p.parent())
        if (IsLimbo(p)) return true;
    return false;
}

void XmlStore::WriteDocument(XmlSink& out) const
{
    bool first = true;
    bool previousIsText = false;
    if (writeDefaultDeclaration) {
        out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
        first = false;
    }
    for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling()) {
        if (IsLimbo(node)) continue;
        const bool isText = node.type() == pugi::node_pcdata;
        const auto gap = gaps.find(node.internal_object());
        if (gap != gaps.end())
            out += gap->second;
        else if (!first && !isText && !previousIsText)
            out += '\n';
        if (node.type() == pugi::node_element)
            XmlWriter::WriteSubtree(out, node, emptyTagSpace);
        else if (isText)
            out += node.value(); // only whitespace may stand at the top level
        else
            WriteLeaf(out, node);
        first = false;
        previousIsText = isText;
    }
    if (!first && !previousIsText) out += tail;
}

QByteArray XmlStore::DocumentBytes() const
{
    if (!modified) return source;
    QByteArray out;
    out.reserve(loadedSize + loadedSize / 8 + 256);
    {
        XmlSink sink(out);
        WriteDocument(sink);
    }
    return out;
}

QString XmlStore::DocumentText() const
{
    if (modified) return QString::fromUtf8(DocumentBytes());
    if (!sourceEncoding.isEmpty())
        return QStringDecoder(sourceEncoding.constData(), QStringDecoder::Flag::Stateless).decode(source);
    return QString::fromUtf8(source.constData() + sourceBomLength, source.size() - sourceBomLength);
}

namespace XmlWriter {

void WriteEscapedText(XmlSink& out, const char* text)
{
    WriteEscaped<false>(out, text);
}

void WriteAttribute(XmlSink& out, pugi::xml_attribute attr)
{
    out += ' ';
    out += attr.name();
    out += "=\"";
    WriteEscaped<true>(out, attr.value());
    out += '"';
}

void WriteSubtree(XmlSink& out, pugi::xml_node root, bool emptyTagSpace)
{
    // Iterative, so a deeply nested document cannot exhaust the stack.
    pugi::xml_node node = root;
    for (;;) {
        if (node.type() == pugi::node_element) {
            out += '<';
            out += node.name();
            for (const pugi::xml_attribute attr : node.attributes())
                WriteAttribute(out, attr);
            if (const pugi::xml_node child = node.first_child()) {
                out += '>';
                node = child;
                continue;
            }
            out += emptyTagSpace ? " />" : "/>";
        } else {
            WriteLeaf(out, node);
        }
        for (;;) {
            if (node == root) return;
            if (const pugi::xml_node next = node.next_sibling()) {
                node = next;
                break;
            }
            node = node.parent();
            out += "</";
            out += node.name();
            out += '>';
        }
    }
}

} // namespace XmlWriter

bool XmlNameEquals(const char* name, const std::string& wanted, const QString& wantedText)
{
    const char* w = wanted.c_str();
    const char* n = name;
    bool ascii = true;
    for (; *n && *w; ++n, ++w) {
        const auto a = static_cast<unsigned char>(*n);
        const auto b = static_cast<unsigned char>(*w);
        if (a >= 0x80 || b >= 0x80) {
            ascii = false;
            break;
        }
        if (a == b) continue;
        const auto la = (a >= 'A' && a <= 'Z') ? a + 32 : a;
        const auto lb = (b >= 'A' && b <= 'Z') ? b + 32 : b;
        if (la != lb) return false;
    }
    if (ascii && !*n && !*w) return true;
    if (ascii && (*n == 0) != (*w == 0)) {
        // One ended: different unless the rest holds non-ASCII letters that fold.
        if (IsAsciiOnly(n) && IsAsciiOnly(w)) return false;
    }
    return QString::fromUtf8(name).compare(wantedText, Qt::CaseInsensitive) == 0;
}
