// Getters and setters of four settings: a document's measurement units and
// ruler origin, the scripting version and screen redraw. Callers keep a
// getter's value and hand it back to the setter when their work is done.
#include "scripting/VizuModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript_Support.h"

namespace VizuModule_Extendscript {

namespace {

// One statement between two blank lines.
QString Statement(const QString& name, const QString& parameters, const QString& statement)
{
    return detail::FunctionTextFromLines(
        name, parameters, {QStringLiteral("  "), QStringLiteral("  ") + statement, QStringLiteral("  ")});
}

// The settings in a "try"; a refused value is reported and the function returns.
QString Setting(const QString& name, const QString& parameters, const QStringList& statements,
                const QString& report)
{
    QStringList body{QStringLiteral("  "), QStringLiteral("  try"), QStringLiteral("  {")};
    for (const QString& statement : statements)
        body << QStringLiteral("    ") + statement;
    body << QStringLiteral("  }") << QStringLiteral("  catch (g_err)") << QStringLiteral("  {")
         << QStringLiteral("    %ReportMessage%(") + report + QStringLiteral(");")
         << QStringLiteral("    return;") << QStringLiteral("  }") << QStringLiteral("  ");
    return detail::FunctionTextFromLines(name, parameters, body);
}

} // namespace

QString GetFunction_GetMeasurementUnitsHorizontal()
{
    return Statement(QStringLiteral("GetMeasurementUnitsHorizontal"), QStringLiteral("in_Document"),
                     QStringLiteral("return in_Document.viewPreferences.horizontalMeasurementUnits;"));
}

QString GetFunction_GetMeasurementUnitsVertical()
{
    return Statement(QStringLiteral("GetMeasurementUnitsVertical"), QStringLiteral("in_Document"),
                     QStringLiteral("return in_Document.viewPreferences.verticalMeasurementUnits;"));
}

QString GetFunction_SetMeasurementUnits()
{
    return Setting(
        QStringLiteral("SetMeasurementUnits"), QStringLiteral("in_Document, in_horizontal, in_vertical"),
        {QStringLiteral("in_Document.viewPreferences.horizontalMeasurementUnits = in_horizontal;"),
         QStringLiteral("in_Document.viewPreferences.verticalMeasurementUnits = in_vertical;")},
        QStringLiteral("\"SetMeasurementUnits : Couldn't set measurement units to: (horizontal=\" + "
                       "in_horizontal + \", vertical=\" + in_vertical + \")\""));
}

QString GetFunction_GetRulerOrigin()
{
    return Statement(QStringLiteral("GetRulerOrigin"), QStringLiteral("in_Document"),
                     QStringLiteral("return in_Document.viewPreferences.rulerOrigin;"));
}

QString GetFunction_SetRulerOrigin()
{
    return Setting(QStringLiteral("SetRulerOrigin"), QStringLiteral("in_Document, in_RulerOrigin"),
                   {QStringLiteral("in_Document.viewPreferences.rulerOrigin = in_RulerOrigin;")},
                   QStringLiteral("\"SetRulerOrigin : Couldn't set ruler origin to: \" + in_RulerOrigin"));
}

QString GetFunction_GetScriptVersion()
{
    return Statement(QStringLiteral("GetScriptVersion"), QString(),
                     QStringLiteral("return app.scriptPreferences.version;"));
}

QString GetFunction_SetScriptVersion()
{
    return Setting(
        QStringLiteral("SetScriptVersion"), QStringLiteral("in_version"),
        {QStringLiteral("app.scriptPreferences.version = in_version;"),
         GetExtendscriptTitle(QStringLiteral("g_indesignScriptVersion")) + QStringLiteral(" = in_version;")},
        QStringLiteral("\"SetScriptVersion : Couldn't set script version to: \" + in_version"));
}

QString GetFunction_SetScriptVersionToAppVersion()
{
    return detail::FunctionText(QStringLiteral("SetScriptVersionToAppVersion"), QStringLiteral(""),
                                {
                                    "  var appVersion = parseFloat(app.version);",
                                    "  %SetScriptVersion%(appVersion);",
                                });
}

QString GetFunction_IsRedrawEnabled()
{
    return Statement(QStringLiteral("IsRedrawEnabled"), QString(),
                     QStringLiteral("return app.scriptPreferences.enableRedraw;"));
}

QString GetFunction_EnableRedraw()
{
    return Statement(QStringLiteral("EnableRedraw"), QStringLiteral("in_EnableRedraw"),
                     QStringLiteral("app.scriptPreferences.enableRedraw = in_EnableRedraw;"));
}

} // namespace VizuModule_Extendscript
