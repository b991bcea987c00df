#include "layouthost/EvalCompat.h"

#include "layouthost/ScriptCompat.h"

namespace layouthost {

QString EvalCompat::FunctionName()
{
    return QStringLiteral("__layouthostEvalSource");
}

QString EvalCompat::prepare(const QString& source) const
{
    return ScriptCompat::Prepare(source).source;
}

} // namespace layouthost
