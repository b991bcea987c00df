#pragma once

#include "framework/Dictionary.h"
#include "framework/FolderItem.h"

#include <cstdint>
#include <memory>
#include <QString>

// The program's own layout-application scripts: the script functions it adds
// to the library's registry, the signals its scripts report, the constants
// block every main script starts with, and the four main scripts (create a
// Frettle Set, save, load and generate an assignment's document).
//
// Setup and Takedown run on the main thread before any task and after the
// last one; the signal tables are not changed between them, so the task
// threads that build and read scripts only read them.
namespace QMModule_Extendscript {

// ---- Life, signals and messages -----------------------------------------------------

// Sets up the library's registry, fills both signal tables (messages in the
// language current now) and registers the program's 21 script functions.
void Setup();
// Takes the registry down; the signal tables stay.
void Takedown();
// Signal code -> localized message; nil before the first Setup. Read only.
std::shared_ptr<const Dictionary> GetScriptMessages();

// ---- Main scripts ----------------------------------------------------------------------

// The library's constants block and one script constant per signal.
QString GetScriptConstants();
// Each gives the assembled script, or empty text when an argument fails its
// check (the check logs why). The report file is not checked: without one the
// script simply reports nothing.
QString GetExtendscript_CreateFrettleSet(const FolderItemPtr& documentFile,
                                         const FolderItemPtr& frettleSetFolder, const DictionaryPtr& prefs,
                                         const FolderItemPtr& reportFile);
QString GetExtendscript_SaveAssignment(const FolderItemPtr& folder, const DictionaryPtr& prefs,
                                       const FolderItemPtr& reportFile);
QString GetExtendscript_LoadAssignment(const QString& name, const FolderItemPtr& importFile,
                                       const FolderItemPtr& notesFile, const FolderItemPtr& reportFile,
                                       bool noteShadows, int32_t noteOpacity);
QString GetExtendscript_GenerateDocument(const QString& name, const FolderItemPtr& importFile,
                                         const FolderItemPtr& notesFile, const FolderItemPtr& destFile,
                                         const FolderItemPtr& reportFile, bool noteShadows,
                                         int32_t noteOpacity);

// ---- Menu startup script ----------------------------------------------------------------
// The add-menus script (the startup script) and the remove-menus script. A path
// that is not empty names a file the script deletes when its menu work is done.

QString GetExtendscript_AddQuillmateMenus(const QString& path);
QString GetExtendscript_RemoveQuillmateMenus(const QString& path);

// ---- Script function texts --------------------------------------------------------------
// Each returns the source of one registered function in the library's common
// form. The export files and the two export actions are in
// QMModule_Extendscript_Export.cpp, the PDF and preview export in
// QMModule_Extendscript_PdfAndPreviews.cpp; the notes objects' find-or-create
// functions in QMModule_Extendscript_Notes.cpp; the assignment load, generate
// and note-placing functions in QMModule_Extendscript_AssignmentLoad.cpp. The
// menu action functions are empty text while the program's application file
// is not known.

QString GetFunction_AddQuillmateMenus();
QString GetFunction_CreateFrettleSetAction();
QString GetFunction_GenerateDocument_Action();
QString GetFunction_GetOrCreateColor();
QString GetFunction_GetOrCreateNotesLayer();
QString GetFunction_GetOrCreateNotesObjectStyle();
QString GetFunction_GetOrCreateNotesObjectStyleGroup();
QString GetFunction_GetOrCreateNotesParagraphStyle();
QString GetFunction_GetOrCreateNotesParagraphStyleGroup();
QString GetFunction_LoadAssignment_Action();
QString GetFunction_LoadAssignment_Display();
QString GetFunction_LoadAssignment_Invoke();
QString GetFunction_LoadNote();
QString GetFunction_LoadNotes();
QString GetFunction_RemoveQuillmateMenus();
QString GetFunction_SaveAssignment_Action();
QString GetFunction_SaveAssignment_Display();
QString GetFunction_SaveAssignment_Invoke();
QString GetFunction_SaveExportFiles();
QString GetFunction_SavePDF();
QString GetFunction_SavePreviews();

} // namespace QMModule_Extendscript
