#pragma once

#include "framework/FolderItem.h"

#include <QString>
#include <QStringList>

// The registry of library script functions and the assembler of complete
// layout-application scripts. A script body names a registered function as
// "%Name%"; GetExtendscript wraps the body in the standard frame, appends every
// function it needs (directly or through other functions) once, and replaces
// each reference by the function's global name.
//
// Setup, registrations and Takedown run on the main thread; task threads only
// read the registry, under a shared lock.
namespace VizuModule_Extendscript {

// ---- Registry and assembly ---------------------------------------------------------

// Setup also hands the installations' script runner its version script
// (VizuInDesignExecutable::SetVersionScriptBuilder); Takedown takes it back.
void Setup();
void Takedown();
// Refuses (with an error line) a name that is already registered.
void RegisterExtendscriptFunction(const QString& name, const QString& text);
// The registered text; empty (with an error line) for an unknown name.
QString GetExtendscriptFunction(const QString& name);
// Every registered name, in the order of registration; empty without a registry.
QStringList GetRegisteredNames();
// Appends to names every function the text refers to, depth first, each once
// (names already in the list, compared without case, are not scanned again).
void GetRequiredFunctionNames(QStringList& names, const QString& text);
QString GetExtendscript(const QString& body);
// "Kelderan_Quillmate_" + name ("Kelderan_Parcelmate_" in the recipient edition).
QString GetExtendscriptTitle(const QString& name);
// The persistent script engine every assembled script runs in.
QString GetExtendscriptEngine();
bool DebugCheckSelf();

// ---- Constants and declaration lines ---------------------------------------------------
// Texts from the program (paths, localized texts) are written as complete
// JavaScript string literals: no data ever brings a raw "%" into a script.

QString GetScriptConstants();
// "var <name> = %NewFile%(<path>);" for the item's script path; empty (with an
// error line) for a nil item or one inside a virtual volume.
QString GetExtendscriptFile(const QString& variableName, const FolderItemPtr& in_File);
// The path form (quoted) or, with isExpression, the expression written as it stands.
QString GetExtendscriptFile(const QString& variableName, const QString& pathOrExpression, bool isExpression);
QString GetExtendscriptFolder(const QString& variableName, const FolderItemPtr& in_Folder);
QString GetExtendscriptFolder(const QString& variableName, const QString& pathOrExpression,
                              bool isExpression);
// "var <name> = "<localized text>";" and a line end; line ends in the text become blanks.
QString GetExtendscriptText(const QString& variableName, const QString& key, bool english);
QString GetExtendscriptTextTitle(const QString& variableName, const QString& key, bool english);
QString GetExtendscriptBoolean(const QString& variableName, bool value);
QString GetExtendscript_OpenDocument(const QString& path);
// Empty when the file can be neither written nor created.
QString GetExtendscript_WriteInDesignVersionToFile(const FolderItemPtr& file);

// ---- Library script function texts ------------------------------------------------------
// Each returns the source of one registered function, in the common form: a
// line end, "function <global name>(<parameters>)", "{", the body indented by
// two spaces per depth, "}", each line preceded by a line end.

QString GetFunction_AddMenu();
QString GetFunction_AddMenuAction();
QString GetFunction_AddMenuItem();
QString GetFunction_AppendFileContents();
QString GetFunction_AppendString();
QString GetFunction_CheckInDesignVersion();
QString GetFunction_CheckIsValid();
QString GetFunction_CloseInvisibleDocuments();
QString GetFunction_CollectionToArray();
QString GetFunction_EnableRedraw();
QString GetFunction_ForceAlert();
QString GetFunction_GetDefaultCharacterStyle();
QString GetFunction_GetDefaultParagraphStyle();
QString GetFunction_GetDocumentExtension();
QString GetFunction_GetDocumentTitle();
QString GetFunction_GetFileContents();
QString GetFunction_GetFilePath();
QString GetFunction_GetMeasurementUnitsHorizontal();
QString GetFunction_GetMeasurementUnitsVertical();
QString GetFunction_GetMenu();
QString GetFunction_GetMenuAction();
QString GetFunction_GetMenuItem();
QString GetFunction_GetRandomString();
QString GetFunction_GetRandomTempFolder();
QString GetFunction_GetRoundedValue();
QString GetFunction_GetRulerOrigin();
QString GetFunction_GetScriptVersion();
QString GetFunction_GetTempFolder();
QString GetFunction_GetUILevel();
QString GetFunction_GetXMLNodeAttribute();
QString GetFunction_GetXMLNodeContent();
QString GetFunction_GetXMLNodeName();
QString GetFunction_HasActiveDocument();
QString GetFunction_IsRedrawEnabled();
QString GetFunction_IsValid();
QString GetFunction_IsValidDocument();
QString GetFunction_KeepValueInRange();
QString GetFunction_Log();
QString GetFunction_LogError();
QString GetFunction_LogInfo();
QString GetFunction_LogWarning();
QString GetFunction_NewFile();
QString GetFunction_NewFolder();
QString GetFunction_OpenDocument();
QString GetFunction_OpenApp();
QString GetFunction_PadString();
QString GetFunction_RemoveFile();
QString GetFunction_RemoveMenu();
QString GetFunction_RemoveMenuAction();
QString GetFunction_RemoveMenuItem();
QString GetFunction_Report();
QString GetFunction_ReportCode();
QString GetFunction_ReportMessage();
QString GetFunction_ReportProgress();
QString GetFunction_RunScript();
QString GetFunction_SaveDocumentCopy();
QString GetFunction_SetFileContents();
QString GetFunction_SetMeasurementUnits();
QString GetFunction_SetRulerOrigin();
QString GetFunction_SetScriptVersion();
QString GetFunction_SetScriptVersionToAppVersion();
QString GetFunction_SetUILevel();
QString GetFunction_StringStartsWith();

} // namespace VizuModule_Extendscript
