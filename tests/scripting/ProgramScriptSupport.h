#pragma once

// The program's own text tables as the current language, the signals as the
// program's scripts know them, and the frame part of an assembled script.

#include "library/files/VizuModule_FolderItem.h"
#include "library/localization/QMLanguage_English.h"
#include "library/localization/QMLanguage_German.h"
#include "library/localization/QMLocalization_English.h"
#include "library/localization/QMLocalization_German.h"
#include "library/localization/VizuLanguages.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/ui/VizuLocalizationAlert.h"

#include <memory>
#include <QString>
#include <vector>

namespace qmtest {

struct SignalRow
{
    int code;
    const char* name;
    const char* english;
    const char* german;
};

// Every signal with its messages once the placeholders are put in.
inline const std::vector<SignalRow>& ProgramSignals()
{
    static const std::vector<SignalRow> rows{
        {-1, "Err_General",
         "The Quillmate script encountered an error: ", "Im Quillmate-Skript ist ein Fehler aufgetreten: "},
        {-1004, "Err_CouldNotCreateNotesLayer",
         "Could not create notes layer: ", "Konnte nicht erstellt Notizen Schicht:"},
        {-1104, "Err_CouldNotCreateNotesObjectStyle",
         "Could not create notes object style: ", "Konnte nicht erstellt Notizen Objektstil:"},
        {-1103, "Err_CouldNotCreateNotesObjectStyleGroup",
         "Could not create notes object style group: ", "Konnte nicht erstellt Notizen Objektstil Gruppe:"},
        {-1102, "Err_CouldNotCreateNotesParagraphStyle",
         "Could not create notes paragraph style: ", "Konnte nicht erstellt Notizen Absatzformat:"},
        {-1101, "Err_CouldNotCreateNotesParagraphStyleGroup",
         "Could not create notes paragraph style group: ",
         "Konnte nicht erstellt Notizen Absatzformat Gruppe:"},
        {-1024, "Err_IncorrectActiveDocument",
         "Active document is incorrect: ", "Aktives Dokument ist nicht richtig."},
        {-1022, "Err_CouldNotSaveDocument",
         "Quillmate couldn't save the document: ", "Quillmate konnte das Dokument nicht speichern:"},
        {-11001, "Warn_AlreadyApplied",
         "The following Assignment has already been applied to this document: ",
         "Folgende Belegung hat bereits zu diesem Dokument angewandt wurden:"},
        {-11006, "Warn_NoStories", "There are no stories in this document.",
         "Es gibt keine Artikel in diesem Dokument."},
        {-11007, "Warn_NoStoriesWithContent",
         "There are no stories in this document which have more than the minimum amount of characters.",
         "Es gibt keine Artikel in diesem Dokument, die mehr als den Mindestbetrag von Zeichen haben."},
        {-11003, "Warn_EmptyNote", "Skipped empty note.", "Übersprungen leere Notiz."},
        {1005, "Info_GeneratingDocument", "Generating the Document...", "Der Erzeugung des Dokuments..."},
        {1025, "Info_SavingDoc", "Saving the Document...", "Speichern des Dokuments..."},
        {1026, "Info_SavingPDF", "Creating PDF file...", "Erstellen von PDF-Datei..."},
        {1027, "Info_SavingPreviews", "Saving page previews...", "Speichern Seitenvorschauen..."},
        {1028, "Info_SavingXML", "Saving the Assignment information...",
         "Speichern der Zuordnungsinformationen..."},
        {1030, "Info_SettingUpDoc", "Preparing the Document...", "Erstellung des Dokuments..."},
    };
    return rows;
}

// English and German registered, English the base; the given one current,
// in the text tables and as the preferred language of the localization stores.
inline void UseProgramLanguages(bool german)
{
    VizuModule_Localization::Takedown();
    VizuModule_Localization::ResetPreferredLanguageForTests();
    VizuModule_Localization::Setup();
    VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_English>());
    VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_German>());
    VizuModule_Localization::SetPreferredLanguage(german ? QStringLiteral("de_DE") : QStringLiteral("en_US"));
    VizuLocalizationAlert::SetPresenter([](const QString&, const QString&) {});
    VizuLanguages::Clear();
    VizuLanguages::Setup();
    const auto english = std::make_shared<QMLanguage_English>();
    const auto germanTable = std::make_shared<QMLanguage_German>();
    VizuLanguages::AddLanguage(english);
    VizuLanguages::AddLanguage(germanTable);
    VizuLanguages::SetBaseLanguage(english->GetCode());
    VizuLanguages::SetLanguage(german ? germanTable->GetCode() : english->GetCode());
}

inline void DropProgramLanguages()
{
    VizuLanguages::Clear();
    VizuModule_Localization::Takedown();
    VizuModule_Localization::ResetPreferredLanguageForTests();
    VizuLocalizationAlert::SetPresenter({});
}

// The program's application file while the object lasts; the menu action
// texts carry its path.
class AppFileScope
{
public:
    explicit AppFileScope(const FolderItemPtr& file) : m_saved(VizuModule_FolderItem::g_AppFile)
    {
        VizuModule_FolderItem::g_AppFile = file;
    }
    ~AppFileScope() { VizuModule_FolderItem::g_AppFile = m_saved; }
    AppFileScope(const AppFileScope&) = delete;
    AppFileScope& operator=(const AppFileScope&) = delete;

private:
    FolderItemPtr m_saved;
};

// The library's log folder while the object lasts; the program's scripts
// declare their log file in it.
class LogFolderScope
{
public:
    explicit LogFolderScope(const FolderItemPtr& folder) : m_saved(VizuModule_FolderItem::g_LogFolder)
    {
        VizuModule_FolderItem::g_LogFolder = folder;
    }
    ~LogFolderScope() { VizuModule_FolderItem::g_LogFolder = m_saved; }
    LogFolderScope(const LogFolderScope&) = delete;
    LogFolderScope& operator=(const LogFolderScope&) = delete;

private:
    FolderItemPtr m_saved;
};

// The assembled script up to the end of the frame's error handler: the frame
// with the body, without the function texts appended after it.
inline QString FramePart(const QString& script)
{
    const QString handler =
        QStringLiteral("\ncatch (g_err)\n{\n  alert(\"Script failed with error: \" + g_err);\n}");
    const qsizetype at = script.indexOf(handler);
    return at < 0 ? QString() : script.left(at + handler.size());
}

} // namespace qmtest
