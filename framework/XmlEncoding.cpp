#include "framework/XmlEncoding.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace XmlEncoding {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

QByteArray Of(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) return QByteArrayLiteral("UTF-16");
    if (bytes.startsWith(QByteArray("<\0", 2))) return QByteArrayLiteral("UTF-16LE");
    if (bytes.startsWith(QByteArray("\0<", 2))) return QByteArrayLiteral("UTF-16BE");
    // Only a declaration names the encoding: "<?xml" and white space, not an
    // instruction whose target merely begins with "xml".
    if (!bytes.startsWith("<?xml") || bytes.size() < 6 || !IsSpace(bytes.at(5))) return {};
    const QByteArray head = bytes.left(bytes.indexOf("?>"));
    // The pseudo-attribute itself, after white space, not a name ending in it.
    qsizetype at = head.indexOf("encoding");
    while (at >= 0 && !IsSpace(head.at(at - 1)))
        at = head.indexOf("encoding", at + 1);
    if (at < 0) return {};
    qsizetype quote = at + 8;
    while (quote < head.size() && (head[quote] == ' ' || head[quote] == '=' || head[quote] == '\t'))
        ++quote;
    if (quote >= head.size() || (head[quote] != '"' && head[quote] != '\'')) return {};
    const qsizetype end = head.indexOf(head[quote], quote + 1);
    if (end < 0) return {};
    const QByteArray name = head.mid(quote + 1, end - quote - 1).trimmed();
    const QByteArray lower = name.toLower();
    if (lower == "utf-8" || lower == "utf8" || lower == "us-ascii" || lower == "ascii") return {};
    return name;
}

std::optional<QString> Decode(const QByteArray& bytes)
{
    const QByteArray encoding = Of(bytes);
    if (encoding.isEmpty()) return QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    QStringDecoder decoder(encoding.constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid()) return std::nullopt;
    return QString(decoder.decode(bytes));
}

std::optional<QByteArray> AsUtf8(const QByteArray& bytes)
{
    // A reader that takes the mark for a character finds no markup at the start.
    if (Of(bytes).isEmpty()) return bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    std::optional<QString> text = Decode(bytes);
    if (!text) return std::nullopt;
    if (text->startsWith(QLatin1String("<?xml"))) {
        static const QRegularExpression named(
            QStringLiteral("^(<\\?xml\\s[^>]*?\\sencoding\\s*=\\s*)([\"'])[^\"']*\\2"));
        text->replace(named, QStringLiteral("\\1\\2UTF-8\\2"));
    }
    return text->toUtf8();
}

} // namespace XmlEncoding
