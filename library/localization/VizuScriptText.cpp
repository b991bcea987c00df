/*
 * Escapes a text so that it can stand inside a quoted string literal of a script. The text is
 * handled one UTF-16 unit at a time, and units that need no escape are copied, so surrogate pairs
 * pass through intact. The surrounding quotes are left to the caller.
 */
#include "library/localization/VizuScriptText.h"

namespace VizuScriptText {
namespace {

QString UnicodeEscape(char16_t c)
{
    return QStringLiteral("\\u%1").arg(static_cast<unsigned>(c), 4, 16, QLatin1Char('0'));
}

} // namespace

QString EscapeForStringLiteral(const QString& text)
{
    QString result;
    result.reserve(text.size() + text.size() / 8);
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        switch (c) {
        case u'\\':
            result += QStringLiteral("\\\\");
            break;
        case u'"':
            result += QStringLiteral("\\\"");
            break;
        case u'\n':
            result += QStringLiteral("\\n");
            break;
        case u'\r':
            result += QStringLiteral("\\r");
            break;
        case u'\t':
            result += QStringLiteral("\\t");
            break;
        case u'\'':
        case u'%':
        // The Unicode line and paragraph separators, which some script languages treat as line
        // ends.
        case 0x2028:
        case 0x2029:
            result += UnicodeEscape(c);
            break;
        default:
            if (c < 0x20 || c == 0x7f)
                result += UnicodeEscape(c);
            else
                result += ch;
        }
    }
    return result;
}

} // namespace VizuScriptText
