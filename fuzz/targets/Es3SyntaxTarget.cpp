// Script text as the layout host's syntax check meets it before a script runs.
// Any text gets an answer without a crash or a runaway; a refusal names a line
// of the text, and a script that passes passes as a function's body too (the
// two are the same grammar), one line further down.
#include "FuzzTarget.h"
#include "layouthost/Es3Syntax.h"

#include <QString>

using layouthost::Es3Syntax;

namespace {

// Lines as the script language counts them: a line feed, a carriage return (a
// pair of the two is one break) and the line and paragraph separators.
int Lines(const QString& source)
{
    int lines = 1;
    for (qsizetype at = 0; at < source.size(); ++at) {
        const char16_t c = source[at].unicode();
        if (c == u'\r' && at + 1 < source.size() && source[at + 1] == u'\n') continue;
        if (c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029) ++lines;
    }
    return lines;
}

} // namespace

QM_FUZZ_TARGET(es3_syntax)
{
    const QString source = QString::fromUtf8(data);
    const auto refusal = Es3Syntax::Check(source);
    if (refusal) {
        if (refusal->message.isEmpty()) return "a refusal carries no reason";
        const int lines = Lines(source);
        if (refusal->line < 1 || refusal->line > lines) return "a refusal names a line outside the text";
        return {};
    }
    const QString body = QStringLiteral("function wrapped() {\n") + source + QStringLiteral("\n}");
    if (const auto inside = Es3Syntax::Check(body))
        return "a script that passes is refused as a function's body: " + inside->message.toStdString();
    return {};
}
