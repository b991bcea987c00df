// Script constants, declaration lines and the library's two complete scripts.
#include "framework/EndOfLine.h"
#include "framework/VirtualVolume.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "scripting/VizuModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript_Support.h"

#include <QRegularExpression>
#include <utility>
#include <vector>

namespace VizuModule_Extendscript {

namespace {

using detail::QuotedScriptString;

// name -> script expression
const std::vector<std::pair<QString, QString>>& Constants()
{
    static const std::vector<std::pair<QString, QString>> constants{
        {QStringLiteral("k_isK4Installed"), QStringLiteral("(\"k4Publications\" in app)")},
        {QStringLiteral("k_isMacOS"), QStringLiteral("($.os.substring(0,3) == \"Mac\")")},
        {QStringLiteral("k_isInCopy"), QStringLiteral("(app.name.match(/InCopy/i) != null)")},
    };
    return constants;
}

const std::vector<std::pair<QString, QString>>& Globals()
{
    static const std::vector<std::pair<QString, QString>> globals{
        {QStringLiteral("g_indesignVersion"), QStringLiteral("parseFloat(app.version)")},
        {QStringLiteral("g_indesignScriptVersion"),
         QStringLiteral("parseFloat(app.scriptPreferences.version)")},
    };
    return globals;
}

QString Declaration(const QString& variableName, const QString& function, const QString& pathOrExpression,
                    bool isExpression)
{
    const QString argument = isExpression ? pathOrExpression : QuotedScriptString(pathOrExpression);
    return QStringLiteral("var ") + variableName + QStringLiteral(" = %") + function + QStringLiteral("%(") +
           argument + QStringLiteral(");");
}

// The item's script path, or empty (with an error line) for a nil item or one
// inside a virtual volume.
bool ItemScriptPath(const FolderItemPtr& item, const QString& method, const QString& label,
                    const QString& volumeError, QString& path)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(item), label, false)) return false;
    if (VirtualVolume::Of(item)) {
        VizuModule_Log::LogError(method + QStringLiteral(" : ") + volumeError);
        return false;
    }
    path = VizuModule_FolderItem::GetScriptPath(item);
    return true;
}

} // namespace

QString GetScriptConstants()
{
    const QString E = EndOfLine();
    const QString separator = detail::Separator();
    QStringList lines{separator, QStringLiteral("// Constants"), separator, QString()};
    for (const auto& [name, value] : Constants()) {
        const QString title = GetExtendscriptTitle(name);
        lines << QStringLiteral("if (eval(\"") + title + QStringLiteral("\") == null)");
        lines << QStringLiteral("  const ") + title + QStringLiteral(" = ") + value + QLatin1Char(';');
    }
    lines << QString() << separator << QStringLiteral("// Globals") << separator << QString();
    for (const auto& [name, value] : Globals())
        lines << QStringLiteral("var ") + GetExtendscriptTitle(name) + QStringLiteral(" = ") + value +
                     QLatin1Char(';');
    lines << QString() << separator;
    return lines.join(E) + E;
}

QString GetExtendscriptFile(const QString& variableName, const FolderItemPtr& in_File)
{
    QString path;
    if (!ItemScriptPath(in_File, QStringLiteral("VizuModule_Extendscript.GetExtendscriptFile"),
                        QStringLiteral("in_File"),
                        QStringLiteral("Cannot use a virtual volume file in extendscript!"), path))
        return {};
    return GetExtendscriptFile(variableName, path, false);
}

QString GetExtendscriptFile(const QString& variableName, const QString& pathOrExpression, bool isExpression)
{
    return Declaration(variableName, QStringLiteral("NewFile"), pathOrExpression, isExpression);
}

QString GetExtendscriptFolder(const QString& variableName, const FolderItemPtr& in_Folder)
{
    QString path;
    if (!ItemScriptPath(in_Folder, QStringLiteral("VizuModule_Extendscript.GetExtendscriptFolder"),
                        QStringLiteral("in_Folder"),
                        QStringLiteral("Cannot use a virtual volume folder in extendscript!"), path))
        return {};
    return GetExtendscriptFolder(variableName, path, false);
}

QString GetExtendscriptFolder(const QString& variableName, const QString& pathOrExpression, bool isExpression)
{
    return Declaration(variableName, QStringLiteral("NewFolder"), pathOrExpression, isExpression);
}

QString GetExtendscriptText(const QString& variableName, const QString& key, bool english)
{
    static const QRegularExpression lineEnds(QStringLiteral("\r\n|\r|\n"));
    QString text = VizuConstUtil_Language::GetText(key, english);
    text.replace(lineEnds, QStringLiteral(" "));
    return QStringLiteral("var ") + variableName + QStringLiteral(" = ") + QuotedScriptString(text) +
           QLatin1Char(';') + EndOfLine();
}

QString GetExtendscriptTextTitle(const QString& variableName, const QString& key, bool english)
{
    return GetExtendscriptText(variableName, QStringLiteral("Title>>") + key, english);
}

QString GetExtendscriptBoolean(const QString& variableName, bool value)
{
    return QStringLiteral("var ") + variableName +
           (value ? QStringLiteral(" = true;") : QStringLiteral(" = false;"));
}

QString GetExtendscript_OpenDocument(const QString& path)
{
    DebugCheckSelf();
    return GetExtendscript(QStringLiteral("%OpenDocument%(") + QuotedScriptString(path) +
                           QStringLiteral(");"));
}

QString GetExtendscript_WriteInDesignVersionToFile(const FolderItemPtr& file)
{
    DebugCheckSelf();
    if (!VizuModule_FolderItem::CheckFile(
            QStringLiteral("VizuModule_Extendscript.GetExtendscript_WriteInDesignVersionToFile"), file,
            QStringLiteral("Version File"), VizuModule_FolderItem::e_FolderItem_State::Writable))
        return {};
    const QString E = EndOfLine();
    const QString I = QStringLiteral("  ");
    const QString T = GetExtendscriptTitle(QStringLiteral("WriteInDesignVersionToFile"));
    const QStringList lines{
        T + QStringLiteral("();"),
        QStringLiteral("function ") + T + QStringLiteral("()"),
        QStringLiteral("{"),
        I,
        I + GetExtendscriptFile(QStringLiteral("versionFile"), file),
        I + QStringLiteral("%SetFileContents%(versionFile, app.version);"),
        I,
        QStringLiteral("}"),
    };
    QString body;
    for (const QString& line : lines)
        body += E + line;
    return GetExtendscript(body);
}

} // namespace VizuModule_Extendscript
