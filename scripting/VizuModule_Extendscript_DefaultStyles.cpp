// A document's default styles: the first entry of its character or paragraph
// style collection, checked on the way; null after one report when a check fails.
#include "scripting/VizuModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript_Support.h"

namespace VizuModule_Extendscript {

namespace {

// The twins differ only in their names, collection and labels.
QString DefaultStyleFunction(const QString& name, const QString& collection, const QString& collectionLabel,
                             const QString& entry, const QString& entryLabel)
{
    const QString check =
        QStringLiteral("    if (! %CheckIsValid%(\"") + name + QStringLiteral("\", %1, \"%2\"))");
    return detail::FunctionTextFromLines(
        name, QStringLiteral("in_Document"),
        {
            QStringLiteral("  "),
            QStringLiteral("  var result = null;"),
            QStringLiteral("  "),
            QStringLiteral("  do"),
            QStringLiteral("  {"),
            QStringLiteral("    "),
            check.arg(QStringLiteral("in_Document"), QStringLiteral("Document")),
            QStringLiteral("      break;"),
            QStringLiteral("    "),
            QStringLiteral("    var ") + collection + QStringLiteral(" = in_Document.") + collection +
                QLatin1Char(';'),
            check.arg(collection, collectionLabel),
            QStringLiteral("      break;"),
            QStringLiteral("    "),
            QStringLiteral("    var ") + entry + QStringLiteral(" = ") + collection +
                QStringLiteral(".item(0);"),
            check.arg(entry, entryLabel),
            QStringLiteral("      break;"),
            QStringLiteral("    "),
            QStringLiteral("    result = ") + entry,
            QStringLiteral("  }"),
            QStringLiteral("  while (false);"),
            QStringLiteral("  "),
            QStringLiteral("  return result"),
        });
}

} // namespace

QString GetFunction_GetDefaultCharacterStyle()
{
    return DefaultStyleFunction(QStringLiteral("GetDefaultCharacterStyle"), QStringLiteral("characterStyles"),
                                QStringLiteral("Character Styles"), QStringLiteral("defaultCharacterStyle"),
                                QStringLiteral("Default Character Style"));
}

QString GetFunction_GetDefaultParagraphStyle()
{
    return DefaultStyleFunction(QStringLiteral("GetDefaultParagraphStyle"), QStringLiteral("paragraphStyles"),
                                QStringLiteral("Paragraph Styles"), QStringLiteral("defaultParagraphStyle"),
                                QStringLiteral("Default Paragraph Style"));
}

} // namespace VizuModule_Extendscript
