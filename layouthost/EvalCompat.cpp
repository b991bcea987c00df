#include "layouthost/EvalCompat.h"

#include "layouthost/ScriptCompat.h"

namespace layouthost {

QString EvalCompat::FunctionName()
{
    return QStringLiteral("__layouthostEvalSource");
}

QString EvalCompat::prepare(const QString& source) const
{
    const ScriptCompat::Prepared prepared = ScriptCompat::Prepare(source);
    if (!prepared.refusal) return prepared.source;
    // Evaluated text the application refuses raises its syntax error from the
    // refused line of that text, and runs nothing.
    const QString message = prepared.refusal->message;
    QString escaped;
    for (const QChar c : message)
        escaped += c == QLatin1Char('"') || c == QLatin1Char('\\') ? QStringLiteral("\\") + c : QString(c);
    return QString(prepared.refusal->line - 1, QLatin1Char('\n')) +
           QStringLiteral("throw new SyntaxError(\"") + escaped + QStringLiteral("\");");
}

} // namespace layouthost
