#include "scripting/VizuModule_Extendscript_Support.h"

#include "framework/EndOfLine.h"
#include "library/localization/VizuScriptText.h"
#include "scripting/VizuModule_Extendscript.h"

namespace VizuModule_Extendscript::detail {

QString Separator()
{
    return QStringLiteral("// ******************************");
}

QStringList Lines(std::initializer_list<const char*> lines)
{
    QStringList list;
    for (const char* line : lines)
        list << QString::fromUtf8(line);
    return list;
}

QString FunctionText(const QString& name, const QString& parameters, std::initializer_list<const char*> body)
{
    return FunctionTextFromLines(name, parameters, Lines(body));
}

QString FunctionTextFromLines(const QString& name, const QString& parameters, const QStringList& body)
{
    const QString E = EndOfLine();
    QString text = E + QStringLiteral("function ") + GetExtendscriptTitle(name) + QLatin1Char('(') +
                   parameters + QLatin1Char(')') + E + QLatin1Char('{');
    for (const QString& line : body)
        text += E + line;
    text += E + QLatin1Char('}');
    return text;
}

QString QuotedScriptString(const QString& text)
{
    return QLatin1Char('"') + VizuScriptText::EscapeForStringLiteral(text) + QLatin1Char('"');
}

} // namespace VizuModule_Extendscript::detail
