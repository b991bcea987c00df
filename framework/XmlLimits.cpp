#include "framework/XmlLimits.h"

#include "framework/XmlEncoding.h"

namespace XmlLimits {

namespace {

char32_t Unit(QStringView text, qsizetype at)
{
    return text[at].unicode();
}

char32_t Unit(QByteArrayView text, qsizetype at)
{
    return static_cast<unsigned char>(text[at]);
}

template <typename Text> bool StartsWith(const Text& text, qsizetype at, const char* literal)
{
    for (qsizetype i = 0; literal[i] != '\0'; ++i)
        if (at + i >= text.size() || Unit(text, at + i) != static_cast<unsigned char>(literal[i]))
            return false;
    return true;
}

// The index after the first `end` from `at` on, or the text's size.
template <typename Text> qsizetype After(const Text& text, qsizetype at, const char* end)
{
    for (; at < text.size(); ++at)
        if (StartsWith(text, at, end)) return at + static_cast<qsizetype>(qstrlen(end));
    return text.size();
}

// Whether the character is a quote or stands between quotes, which it keeps track of.
bool Quoted(char32_t c, char32_t& quote)
{
    if (quote) {
        if (c == quote) quote = 0;
        return true;
    }
    if (c != '"' && c != '\'') return false;
    quote = c;
    return true;
}

// A declaration ends at the ">" outside quotes and its internal subset.
template <typename Text> qsizetype AfterDeclaration(const Text& text, qsizetype at)
{
    int depth = 0;
    char32_t quote = 0;
    for (; at < text.size(); ++at) {
        const char32_t c = Unit(text, at);
        if (Quoted(c, quote)) continue;
        if (c == '[') {
            ++depth;
        } else if (c == ']') {
            depth = depth > 0 ? depth - 1 : 0;
        } else if (c == '>' && depth == 0) {
            return at + 1;
        }
    }
    return at;
}

template <typename Text> bool HasMore(const Text& text, int most)
{
    qsizetype at = 0;
    while (at < text.size()) {
        if (Unit(text, at) != '<') {
            ++at;
            continue;
        }
        if (StartsWith(text, at, "<!--")) {
            at = After(text, at + 4, "-->");
        } else if (StartsWith(text, at, "<![CDATA[")) {
            at = After(text, at + 9, "]]>");
        } else if (StartsWith(text, at, "<?")) {
            at = After(text, at + 2, "?>");
        } else if (StartsWith(text, at, "<!")) {
            at = AfterDeclaration(text, at + 2);
        } else {
            // A tag: each "=" outside a quoted value begins an attribute's value.
            int attributes = 0;
            char32_t quote = 0;
            for (++at; at < text.size(); ++at) {
                const char32_t c = Unit(text, at);
                if (Quoted(c, quote)) continue;
                if (c == '=') {
                    if (++attributes > most) return true;
                } else if (c == '>') {
                    ++at;
                    break;
                }
            }
        }
    }
    return false;
}

} // namespace

bool HasElementWithMoreAttributes(QStringView text, int most)
{
    return HasMore(text, most);
}

bool HasElementWithMoreAttributes(QByteArrayView bytes, int most)
{
    // Counted on the text the bytes stand for: the bytes of UTF-16 hide its
    // characters from a byte scan. Bytes that cannot be decoded are no text
    // the next reader takes.
    const QByteArray held = QByteArray::fromRawData(bytes.data(), bytes.size());
    if (XmlEncoding::Of(held).isEmpty()) return HasMore(bytes, most);
    const std::optional<QString> text = XmlEncoding::Decode(held);
    return text && HasMore(QStringView(*text), most);
}

} // namespace XmlLimits
