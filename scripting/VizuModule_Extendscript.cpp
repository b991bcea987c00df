#include "scripting/VizuModule_Extendscript.h"

#include "framework/AppBundle.h"
#include "framework/Dictionary.h"
#include "framework/EndOfLine.h"
#include "library/core/VizuConstUtil_Dictionary.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuInDesignExecutable.h"
#include "scripting/VizuModule_Extendscript_Support.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <QRegularExpression>
#include <shared_mutex>
#include <utility>

namespace VizuModule_Extendscript {

namespace {

// p_Functions: name -> source text; nil before Setup and after Takedown.
std::shared_mutex g_lock;
DictionaryPtr p_Functions;

using Generator = QString (*)();

// The library's functions in registration order.
const std::array<std::pair<const char*, Generator>, 63> kLibraryFunctions{{
    {"AddMenu", GetFunction_AddMenu},
    {"AddMenuAction", GetFunction_AddMenuAction},
    {"AddMenuItem", GetFunction_AddMenuItem},
    {"AppendFileContents", GetFunction_AppendFileContents},
    {"AppendString", GetFunction_AppendString},
    {"CheckInDesignVersion", GetFunction_CheckInDesignVersion},
    {"CheckIsValid", GetFunction_CheckIsValid},
    {"CloseInvisibleDocuments", GetFunction_CloseInvisibleDocuments},
    {"CollectionToArray", GetFunction_CollectionToArray},
    {"EnableRedraw", GetFunction_EnableRedraw},
    {"ForceAlert", GetFunction_ForceAlert},
    {"GetDefaultCharacterStyle", GetFunction_GetDefaultCharacterStyle},
    {"GetDefaultParagraphStyle", GetFunction_GetDefaultParagraphStyle},
    {"GetDocumentExtension", GetFunction_GetDocumentExtension},
    {"GetDocumentTitle", GetFunction_GetDocumentTitle},
    {"GetFileContents", GetFunction_GetFileContents},
    {"GetFilePath", GetFunction_GetFilePath},
    {"GetMeasurementUnitsHorizontal", GetFunction_GetMeasurementUnitsHorizontal},
    {"GetMeasurementUnitsVertical", GetFunction_GetMeasurementUnitsVertical},
    {"GetMenu", GetFunction_GetMenu},
    {"GetMenuAction", GetFunction_GetMenuAction},
    {"GetMenuItem", GetFunction_GetMenuItem},
    {"GetRandomString", GetFunction_GetRandomString},
    {"GetRandomTempFolder", GetFunction_GetRandomTempFolder},
    {"GetRoundedValue", GetFunction_GetRoundedValue},
    {"GetRulerOrigin", GetFunction_GetRulerOrigin},
    {"GetScriptVersion", GetFunction_GetScriptVersion},
    {"GetTempFolder", GetFunction_GetTempFolder},
    {"GetUILevel", GetFunction_GetUILevel},
    {"GetXMLNodeAttribute", GetFunction_GetXMLNodeAttribute},
    {"GetXMLNodeContent", GetFunction_GetXMLNodeContent},
    {"GetXMLNodeName", GetFunction_GetXMLNodeName},
    {"HasActiveDocument", GetFunction_HasActiveDocument},
    {"IsRedrawEnabled", GetFunction_IsRedrawEnabled},
    {"IsValid", GetFunction_IsValid},
    {"IsValidDocument", GetFunction_IsValidDocument},
    {"KeepValueInRange", GetFunction_KeepValueInRange},
    {"Log", GetFunction_Log},
    {"LogError", GetFunction_LogError},
    {"LogInfo", GetFunction_LogInfo},
    {"LogWarning", GetFunction_LogWarning},
    {"NewFile", GetFunction_NewFile},
    {"NewFolder", GetFunction_NewFolder},
    {"OpenDocument", GetFunction_OpenDocument},
    {"OpenApp", GetFunction_OpenApp},
    {"PadString", GetFunction_PadString},
    {"RemoveFile", GetFunction_RemoveFile},
    {"RemoveMenu", GetFunction_RemoveMenu},
    {"RemoveMenuAction", GetFunction_RemoveMenuAction},
    {"RemoveMenuItem", GetFunction_RemoveMenuItem},
    {"Report", GetFunction_Report},
    {"ReportCode", GetFunction_ReportCode},
    {"ReportMessage", GetFunction_ReportMessage},
    {"ReportProgress", GetFunction_ReportProgress},
    {"RunScript", GetFunction_RunScript},
    {"SaveDocumentCopy", GetFunction_SaveDocumentCopy},
    {"SetFileContents", GetFunction_SetFileContents},
    {"SetMeasurementUnits", GetFunction_SetMeasurementUnits},
    {"SetRulerOrigin", GetFunction_SetRulerOrigin},
    {"SetScriptVersion", GetFunction_SetScriptVersion},
    {"SetScriptVersionToAppVersion", GetFunction_SetScriptVersionToAppVersion},
    {"SetUILevel", GetFunction_SetUILevel},
    {"StringStartsWith", GetFunction_StringStartsWith},
}};

bool CheckRegistry(const QString& method, const DictionaryPtr& registry)
{
    return VizuConstUtil_ValidObj::CheckIsValid(method, Variant(registry),
                                                QStringLiteral("Extendscript Functions"), false);
}

// Depth-first scan; percent signs pair in the order they stand.
void ScanReferences(QStringList& names, const QString& text)
{
    const QChar percent = QLatin1Char('%');
    qsizetype from = 0;
    while (true) {
        const qsizetype first = text.indexOf(percent, from);
        if (first < 0) return;
        const qsizetype second = text.indexOf(percent, first + 1);
        if (second < 0) return; // a lone percent sign is not a reference
        const QString name = text.mid(first + 1, second - first - 1);
        from = second + 1;
        if (names.contains(name, Qt::CaseInsensitive)) continue;
        names.append(name);
        ScanReferences(names, GetExtendscriptFunction(name));
    }
}

// The name as it was registered (scripts are case-sensitive, lookups are not);
// the name itself when it is not registered.
QString RegisteredSpelling(const QString& name)
{
    const std::shared_lock lock(g_lock);
    if (!p_Functions) return name;
    for (const auto& entry : *p_Functions) {
        const QString key = entry.first.ToText();
        if (key.compare(name, Qt::CaseInsensitive) == 0) return key;
    }
    return name;
}

} // namespace

void Setup()
{
    DebugCheckSelf();
    {
        const std::unique_lock lock(g_lock);
        p_Functions = std::make_shared<Dictionary>();
    }
    for (const auto& [name, generator] : kLibraryFunctions)
        RegisterExtendscriptFunction(QString::fromLatin1(name), generator());
    // The script runner of the installations asks for its version script here.
    VizuInDesignExecutable::SetVersionScriptBuilder(GetExtendscript_WriteInDesignVersionToFile);
}

void Takedown()
{
    DebugCheckSelf();
    VizuInDesignExecutable::SetVersionScriptBuilder({});
    const std::unique_lock lock(g_lock);
    if (!p_Functions) return;
    p_Functions->Clear();
    p_Functions.reset();
}

void RegisterExtendscriptFunction(const QString& name, const QString& text)
{
    DebugCheckSelf();
    const QString method = QStringLiteral("VizuModule_Extendscript.RegisterExtendscriptFunction");
    const std::unique_lock lock(g_lock);
    if (!CheckRegistry(method, p_Functions)) return;
    if (p_Functions->HasKey(name)) {
        VizuModule_Log::LogError(method + QStringLiteral(" : Extendscript function already defined: ") +
                                 name);
        return;
    }
    p_Functions->SetValue(name, text);
}

QString GetExtendscriptFunction(const QString& name)
{
    DebugCheckSelf();
    const QString method = QStringLiteral("VizuModule_Extendscript.GetExtendscriptFunction");
    const std::shared_lock lock(g_lock);
    if (!CheckRegistry(method, p_Functions)) return {};
    if (!VizuConstUtil_Dictionary::CheckDictKey(method, *p_Functions, name)) return {};
    return p_Functions->Value(name).ToText();
}

QStringList GetRegisteredNames()
{
    DebugCheckSelf();
    const std::shared_lock lock(g_lock);
    QStringList names;
    if (!p_Functions) return names;
    for (const auto& entry : *p_Functions)
        names << entry.first.ToText();
    return names;
}

void GetRequiredFunctionNames(QStringList& names, const QString& text)
{
    DebugCheckSelf();
    ScanReferences(names, text);
}

QString GetExtendscript(const QString& body)
{
    DebugCheckSelf();
    const QString E = EndOfLine();
    const QString I = QStringLiteral("  ");

    QStringList names;
    GetRequiredFunctionNames(names, body);
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });

    static const QRegularExpression lineEnds(QStringLiteral("\r\n|\r|\n"));
    QString indentedBody = body;
    indentedBody.replace(lineEnds, E + I);

    const QStringList frame{
        QStringLiteral("#targetengine \"") + GetExtendscriptEngine() + QLatin1Char('"'),
        QString(),
        QStringLiteral("var g_err;"),
        QString(),
        QStringLiteral("try"),
        QStringLiteral("{"),
        I + indentedBody,
        QStringLiteral("}"),
        QStringLiteral("catch (g_err)"),
        QStringLiteral("{"),
        I + QStringLiteral("alert(\"Script failed with error: \" + g_err);"),
        QStringLiteral("}"),
    };
    QString script = frame.join(E);

    for (const QString& name : names) {
        script += E;
        script += E + detail::Separator();
        script += E + GetExtendscriptFunction(name);
    }
    // Every reference becomes the global name of the registered spelling, so a
    // reference written in other letter case still calls the defined function.
    for (const QString& name : names)
        script.replace(QLatin1Char('%') + name + QLatin1Char('%'),
                       GetExtendscriptTitle(RegisteredSpelling(name)), Qt::CaseInsensitive);
    return script;
}

QString GetExtendscriptTitle(const QString& name)
{
    return QStringLiteral("Kelderan_") + AppBundle::ProgramName() + QLatin1Char('_') + name;
}

QString GetExtendscriptEngine()
{
    return QStringLiteral("com.kelderan.") + AppBundle::ProgramName().toLower();
}

bool DebugCheckSelf()
{
    return true;
}

} // namespace VizuModule_Extendscript
