#include "library/core/VizuModule_Strings_Escapes.h"

#include "framework/EndOfLine.h"
#include "library/core/VizuConstUtil_Char.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/files/VizuModule_Log.h"

#include <mutex>
#include <QHash>
#include <QStringDecoder>

namespace VizuModule_Strings {

namespace {

// Results of String_Escape and String_UnEscape, keyed exactly (letter case
// counts). Tasks run on real threads, so the caches take a lock.
std::mutex g_CacheMutex;
QHash<QString, QString> p_Escaped;
QHash<QString, QString> p_UnEscaped;

bool IsSafe(char16_t c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
    case '_':
    case ' ':
    case '/':
    case ':':
    case '!':
    case '?':
    case '.':
    case ',':
    case '*':
    case '+':
    case '[':
    case ']':
    case '-':
        return true;
    default:
        return false;
    }
}

void AppendEscape(QString& out, char16_t unit)
{
    static const char digits[] = "0123456789ABCDEF";
    out += u'\\';
    out += u'u';
    for (int shift = 12; shift >= 0; shift -= 4)
        out += QLatin1Char(digits[(unit >> shift) & 0xF]);
}

} // namespace

QString Convert_UnicodeToXML(const QString& text)
{
    if (text.isEmpty()) return {};
    QString out;
    out.reserve(text.size());
    // QString holds UTF-16, so a character above U+FFFF comes as two halves
    // and is written as two escapes that read back as the same character.
    for (const QChar c : text) {
        if (IsSafe(c.unicode()))
            out += c;
        else
            AppendEscape(out, c.unicode());
    }
    return out;
}

QString Convert_XMLToUnicode(const QString& text)
{
    if (text.isEmpty()) return {};
    QString out;
    out.reserve(text.size());
    QString pending;
    // How many characters of a possible escape are held in pending: 1 after the backslash, 2 after
    // the "u", 3 to 6 with the digits.
    int count = 0;
    for (const QChar c : text) {
        if (count == 0 && c == u'\\') {
            pending += c;
            count = 1;
        } else if (count == 1 && (c == u'u' || c == u'U')) {
            pending += c;
            count = 2;
        } else if (count >= 2 && count <= 5 && VizuConstUtil_Char::IsHex(QString(c))) {
            pending += c;
            ++count;
        } else {
            // The character does not continue the escape, so what was held goes out unchanged
            // below, followed by this character.
            count = 0;
        }
        if (count == 6) {
            out += QChar(static_cast<char16_t>(pending.right(4).toUInt(nullptr, 16)));
            pending.clear();
            count = 0;
        } else if (count == 0) {
            out += pending;
            out += c;
            pending.clear();
        }
    }
    out += pending;
    return out;
}

QString Enquote(const QString& text, const QString& extraCharacters)
{
    return String_Enquote(text, extraCharacters);
}

QString String_Enquote(const QString& text, const QString& extraCharacters)
{
    return u'"' + String_Escape(text, extraCharacters) + u'"';
}

QString String_Escape(const QString& text, const QString& extraCharacters)
{
    // The backslash must stay first, because each replacement runs over the result of the one
    // before. With the quote first, a"b would become a\"b and then a\\"b.
    QString escapeSet = QStringLiteral("\\\"");
    for (const QChar c : extraCharacters)
        if (c != u'\\' && c != u'"') escapeSet += c;
    // The extra characters hold neither backslash nor quote by now, so the last quote in the key
    // shows where the text ended, and different inputs cannot share a key.
    const QString key = text + u'\\' + escapeSet;
    {
        const std::lock_guard lock(g_CacheMutex);
        const auto found = p_Escaped.constFind(key);
        if (found != p_Escaped.constEnd()) return found.value();
    }
    // Worked out without the lock, so long texts do not hold up other threads. Two threads may
    // compute the same entry; the later insert then replaces it with an equal one.
    QString result = text;
    for (const QChar c : escapeSet)
        result.replace(c, QString(u'\\') + c);
    const std::lock_guard lock(g_CacheMutex);
    p_Escaped.insert(key, result);
    return result;
}

QString UnEscape(const QString& text)
{
    return String_UnEscape(text);
}

QString String_UnEscape(const QString& text)
{
    {
        const std::lock_guard lock(g_CacheMutex);
        const auto found = p_UnEscaped.constFind(text);
        if (found != p_UnEscaped.constEnd()) return found.value();
    }
    QString result;
    result.reserve(text.size());
    // True when the previous character was an unescaped backslash. Two backslashes thus give one,
    // and "\n" written as two characters gives the letter n, not a line end.
    bool escaped = false;
    for (const QChar c : text) {
        if (!escaped && c == u'\\') {
            escaped = true;
            continue;
        }
        result += c;
        escaped = false;
    }
    const std::lock_guard lock(g_CacheMutex);
    p_UnEscaped.insert(text, result);
    return result;
}

namespace {

struct ByteOrderMark
{
    QByteArray bytes;
    bool supported;
    // Only read for supported marks; the others are decoded as UTF-8 whatever stands here.
    QStringConverter::Encoding encoding;
    // The detector's state on a complete unsupported mark; the logged number.
    int state;
};

const ByteOrderMark* FindMark(const QByteArray& bytes)
{
    // The lengths are given because some marks contain zero bytes, at which a plain C string would
    // end. The table is static, so the returned pointer stays valid.
    static const ByteOrderMark marks[] = {
        // Longer first where two fit: FF FE 00 00 is UTF-32LE, not UTF-16LE.
        {QByteArray("\xFF\xFE\x00\x00", 4), true, QStringConverter::Utf32LE, 0},
        {QByteArray("\x00\x00\xFE\xFF", 4), true, QStringConverter::Utf32BE, 0},
        {QByteArray("\xEF\xBB\xBF", 3), true, QStringConverter::Utf8, 0},
        {QByteArray("\xFE\xFF", 2), true, QStringConverter::Utf16BE, 0},
        {QByteArray("\xFF\xFE", 2), true, QStringConverter::Utf16LE, 0},
        {QByteArray("\x2B\x2F\x76\x38", 4), false, QStringConverter::Utf8, 18},
        {QByteArray("\x2B\x2F\x76\x39", 4), false, QStringConverter::Utf8, 18},
        {QByteArray("\x2B\x2F\x76\x2B", 4), false, QStringConverter::Utf8, 18},
        {QByteArray("\x2B\x2F\x76\x2F", 4), false, QStringConverter::Utf8, 18},
        {QByteArray("\xF7\x64\x4C", 3), false, QStringConverter::Utf8, 21},
        {QByteArray("\xDD\x73\x66\x73", 4), false, QStringConverter::Utf8, 25},
        {QByteArray("\x0E\xFE\xFF", 3), false, QStringConverter::Utf8, 28},
        {QByteArray("\xFB\xEE\x28", 3), false, QStringConverter::Utf8, 31},
        {QByteArray("\x84\x31\x95\x33", 4), false, QStringConverter::Utf8, 35},
    };
    for (const ByteOrderMark& mark : marks)
        if (bytes.startsWith(mark.bytes)) return &mark;
    return nullptr;
}

} // namespace

QString ApplyBOM(const QByteArray& bytes)
{
    const ByteOrderMark* mark = FindMark(bytes);
    if (!mark) return QString::fromUtf8(bytes);
    if (!mark->supported) {
        VizuModule_Log::LogError(QStringLiteral("VizuModule_Strings.ApplyBOM : Unsupported Encoding: ") +
                                 QString::number(mark->state));
        return QString::fromUtf8(bytes);
    }
    QStringDecoder decoder(mark->encoding, QStringConverter::Flag::Stateless);
    // The match guarantees that the bytes are at least as long as the mark; a file of nothing but
    // the mark gives the empty text.
    return decoder.decode(QByteArrayView(bytes).sliced(mark->bytes.size()));
}

QString GetEOL(const QString& text)
{
    const QString platform = EndOfLine();
    if (text.isEmpty()) return platform;
    const qsizetype lf = text.indexOf(u'\n');
    const qsizetype cr = text.indexOf(u'\r');
    // Whichever comes first decides: "a\r\nb" has CR at 1 and LF at 2 and gives CR LF, while
    // "a\rb\n" has them at 1 and 3 and gives CR.
    if (lf >= 0) {
        if (cr < 0 || lf < cr) return QStringLiteral("\n");
        if (cr + 1 == lf) return QStringLiteral("\r\n");
        return QStringLiteral("\r");
    }
    if (cr >= 0) return QStringLiteral("\r");
    return platform;
}

namespace {

void DropLastSeparator(QStringList& parts)
{
    // The guard cannot fail: the list always holds a trailing separator here.
    if (VizuConstUtil_Number::CheckPositiveNumber(QStringLiteral("VizuModule_Strings.SplitByEOL"),
                                                  static_cast<double>(parts.size() - 1),
                                                  QStringLiteral("splits bound"), 0, -1))
        parts.removeLast();
}

QStringList SplitAt(const QString& text, const QString& separator, bool keepLineEnds)
{
    // Splitting yields at least one element, so the empty text gives one empty line here, whereas
    // SplitAtEveryLineEnd gives an empty list for it.
    const QStringList lines = text.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (!keepLineEnds) return lines;
    QStringList parts;
    parts.reserve(lines.size() * 2);
    for (const QString& line : lines) {
        parts.append(line);
        parts.append(separator);
    }
    DropLastSeparator(parts);
    return parts;
}

QStringList SplitAtEveryLineEnd(const QString& text, bool keepLineEnds)
{
    QStringList parts;
    if (text.isEmpty()) return parts;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') continue;
        const qsizetype endLength = (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ? 2 : 1;
        parts.append(text.mid(lineStart, i - lineStart));
        if (keepLineEnds) parts.append(text.mid(i, endLength));
        // Steps over the LF of a CR LF pair, which would otherwise count as a second line end and
        // add an empty line.
        i += endLength - 1;
        lineStart = i + 1;
    }
    // Added even when empty: "a\r\nb\r" gives "a", "b" and "", so a final line end shows as an
    // empty last line.
    parts.append(text.mid(lineStart));
    return parts;
}

} // namespace

QStringList SplitByEOL(const QString& text, const QString& lineEnding, bool detect, bool keepLineEnds)
{
    QString separator = lineEnding;
    // A line ending of more than two characters counts as none given. Detection looks at the first
    // line end only: "a\nb\r\nc" is then cut at LF and the second line keeps its CR, while without
    // detection the lines are "a", "b" and "c".
    if (separator.isEmpty() || separator.size() > 2) separator = detect ? GetEOL(text) : QString();
    if (separator.isEmpty()) return SplitAtEveryLineEnd(text, keepLineEnds);
    return SplitAt(text, separator, keepLineEnds);
}

} // namespace VizuModule_Strings
