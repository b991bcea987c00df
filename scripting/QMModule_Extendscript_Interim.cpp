// Interim: short forms of the program's assignment load and notes script functions, each under its registered
// name with its parameters, so every main script assembles and runs. Each reports that it is not available
// yet as an error, so no run passes for done, and gives null where callers expect a result. Whoever builds
// one of them moves its generator out of this file into the file of its group; the registration list in
// QMModule_Extendscript.cpp stays as it is.
#include "scripting/QMModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript_Support.h"

#include <QStringList>

namespace QMModule_Extendscript {

namespace {

QString NotYetAvailable(const QString& name, const QString& parameters, bool returnsNull = false)
{
    QStringList body{QStringLiteral("  %ReportMessage%(\"") + name +
                     QStringLiteral(" : Not available yet.\", -1);")};
    if (returnsNull) body << QStringLiteral("  return null;");
    return VizuModule_Extendscript::detail::FunctionTextFromLines(name, parameters, body);
}

} // namespace

// ---- Assignment load and notes functions --------------------------------------------------

QString GetFunction_LoadAssignment_Action()
{
    return NotYetAvailable(
        QStringLiteral("LoadAssignment_Action"),
        QStringLiteral("in_importFile, in_notesFile, in_showDoc, in_NoteShadows, in_NoteOpacity"));
}

QString GetFunction_GenerateDocument_Action()
{
    return NotYetAvailable(
        QStringLiteral("GenerateDocument_Action"),
        QStringLiteral("in_importFile, in_notesFile, in_destFile, in_NoteShadows, in_NoteOpacity"));
}

QString GetFunction_LoadNotes()
{
    return NotYetAvailable(QStringLiteral("LoadNotes"),
                           QStringLiteral("in_notesXML, in_Document, in_NoteShadows, in_NoteOpacity"));
}

QString GetFunction_LoadNote()
{
    return NotYetAvailable(QStringLiteral("LoadNote"),
                           QStringLiteral("in_noteXML, in_Document, in_NoteShadows, in_NoteOpacity"));
}

} // namespace QMModule_Extendscript
