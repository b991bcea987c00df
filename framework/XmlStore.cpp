#include "framework/XmlStore.h"

#include <atomic>
#include <cstring>

namespace {

std::uint64_t NextSerial()
{
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

void AppendHex(std::string& out, unsigned value)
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

template <bool Attribute> void WriteEscaped(std::string& out, const char* text)
{
    const char* run = text;
    for (const char* p = text; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        const char* entity = nullptr;
        switch (c) {
        case '&':
            entity = "&amp;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '"':
            if (Attribute) entity = "&quot;";
            break;
        case '\'':
            if (Attribute) entity = "&apos;";
            break;
        default:
            break;
        }
        // Attribute values keep tabs and line ends only as references; text keeps them raw.
        const bool control = c < 0x20 && (Attribute || (c != '\t' && c != '\n' && c != '\r'));
        if (!entity && !control) continue;
        out.append(run, p - run);
        if (entity)
            out += entity;
        else
            AppendHex(out, c);
        run = p + 1;
    }
    out += run;
}

// Comment text cannot hold "--" nor end in "-"; such pairs are split by a space.
void WriteCommentText(std::string& out, const char* text)
{
    for (const char* p = text; *p; ++p) {
        out += *p;
        if (*p == '-' && (p[1] == '-' || p[1] == 0)) out += ' ';
    }
}

void WriteCData(std::string& out, const char* text)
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

void WriteProcessingInstruction(std::string& out, pugi::xml_node node)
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

void WriteDeclaration(std::string& out, pugi::xml_node node)
{
    out += "<?";
    out += node.name();
    for (const pugi::xml_attribute attr : node.attributes())
        XmlWriter::WriteAttribute(out, attr);
    out += "?>";
}

void WriteLeaf(std::string& out, pugi::xml_node node)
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

void XmlStore::WriteDocument(std::string& out) const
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

namespace XmlWriter {

void WriteEscapedText(std::string& out, const char* text)
{
    WriteEscaped<false>(out, text);
}

void WriteAttribute(std::string& out, pugi::xml_attribute attr)
{
    out += ' ';
    out += attr.name();
    out += "=\"";
    WriteEscaped<true>(out, attr.value());
    out += '"';
}

void WriteSubtree(std::string& out, pugi::xml_node root, bool emptyTagSpace)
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
