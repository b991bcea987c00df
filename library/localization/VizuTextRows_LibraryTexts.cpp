/*
 * Supplies the library's wording for the text tables as three constant arrays, each handed out as
 * a read-only span. SetTexts walks a span for one language and passes key and text on to SetText,
 * adding nothing, so each row spells out the "#Text>>" prefix. No row here has a null text, so
 * English and German get the same keys; a row added in one language only would end that without a
 * compile error. The fill leaves placeholders between percent signs in place. The localization
 * stores have their own rows, so similar wording there changes separately.
 */
#include "library/localization/VizuTextRows.h"

// The library's text-table rows in English and German.

namespace VizuTextRows {
namespace {

// clang-format off
// Buttons, captions, help tags, messages, object names and titles.
constexpr VizuTextRow kLibraryTexts[] = {
    {"#Text>>Action>>Apply", "Apply", "Anwenden"},
    {"#Text>>Action>>Cancel", "Cancel", "Abbrechen"},
    {"#Text>>Action>>CheckForUpdates", "Check for Updates...", "Nach Updates suchen..."},
    {"#Text>>Action>>Close", "Close", "Schließen"},
    {"#Text>>Action>>Don'tApply", "Don't Apply", "Nicht anwenden"},
    {"#Text>>Action>>Don'tRevert", "Don't Revert", "Nicht zurücksetzen"},
    {"#Text>>Action>>Don'tSave", "Don't Save", "Nicht speichern"},
    {"#Text>>Action>>Done", "Done", "Fertig"},
    {"#Text>>Action>>Find", "Find", "Suchen"},
    {"#Text>>Action>>GoBack", "Go%EOL%Back", "Zurück%EOL%gehen"},
    {"#Text>>Action>>GoForward", "Go%EOL%Forward", "Vorwärts%EOL%gehen"},
    {"#Text>>Action>>Hide", "Hide", "Ausblenden"},
    {"#Text>>Action>>LookingForSuggestions", "Looking for Suggestions...", "Vorschläge werden gesucht..."},
    {"#Text>>Action>>Next", "Next", "Weiter"},
    {"#Text>>Action>>No", "No", "Nein"},
    {"#Text>>Action>>NoSuggestions", "No Suggestions", "Keine Vorschläge"},
    {"#Text>>Action>>OK", "OK", "OK"},
    {"#Text>>Action>>Open", "&Open", "Ö&ffnen"},
    {"#Text>>Action>>Previous", "Previous", "Zurück"},
    {"#Text>>Action>>Remove", "Remove", "Entfernen"},
    {"#Text>>Action>>ResetDialogs", "Reset All Dialogs...", "Alle Dialoge zurücksetzen..."},
    {"#Text>>Action>>Revert", "Revert", "Zurücksetzen"},
    {"#Text>>Action>>Save", "Save", "Speichern"},
    {"#Text>>Action>>Select", "Select", "Auswählen"},
    {"#Text>>Action>>SelectFile", "Select File", "Datei wählen"},
    {"#Text>>Action>>SelectFolder", "Select Folder", "Ordner wählen"},
    {"#Text>>Action>>SetPreferencesAsDefault", "Set as Default", "Als Standard festlegen"},
    {"#Text>>Action>>Show", "Show", "Einblenden"},
    {"#Text>>Action>>UpdateAuto", "Automatically", "Automatisch"},
    {"#Text>>Action>>UpdateManual", "Manually", "Manuell"},
    {"#Text>>Action>>Yes", "Yes", "Ja"},
    {"#Text>>Action>>Quit", "&Quit", "&Beenden"},
    {"#Text>>Caption>>Appearance", "Appearance:", "Erscheinungsbild:"},
    {"#Text>>Caption>>Apply", "Apply", "Anwenden"},
    {"#Text>>Caption>>Cancel", "Cancel", "Abbrechen"},
    {"#Text>>Caption>>CheckForUpdates", "Check for updates automatically.", "Automatisch nach Updates suchen."},
    {"#Text>>Caption>>Close", "Close", "Schließen"},
    {"#Text>>Caption>>Dialogs", "Warning Dialogs:", "Warndialoge:"},
    {"#Text>>Caption>>Don'tApply", "Don't Apply", "Nicht anwenden"},
    {"#Text>>Caption>>Don'tRevert", "Don't Revert", "Nicht zurücksetzen"},
    {"#Text>>Caption>>Don'tSave", "Don't Save", "Nicht speichern"},
    {"#Text>>Caption>>Done", "Done", "Fertig"},
    {"#Text>>Caption>>Exclude", "Exclude:", "Ausschließen:"},
    {"#Text>>Caption>>Export", "Export:", "Exportieren:"},
    {"#Text>>Caption>>Find", "Find", "Suchen"},
    {"#Text>>Caption>>GoToWebPage", "Go to webpage...", "Zur Webseite..."},
    {"#Text>>Caption>>Hide", "Hide", "Ausblenden"},
    {"#Text>>Caption>>Ignore", "Ignore:", "Ignorieren:"},
    {"#Text>>Caption>>Include", "Include:", "Einschließen:"},
    {"#Text>>Caption>>IncludeBetaUpdates", "Include Beta updates.", "Beta-Updates einschließen."},
    {"#Text>>Caption>>Insert", "Insert:", "Einfügen:"},
    {"#Text>>Caption>>Language", "Language:", "Sprache:"},
    {"#Text>>Caption>>Name", "Name:", "Name:"},
    {"#Text>>Caption>>NeverShowAgain", "Don't show again.", "Nie wieder anzeigen."},
    {"#Text>>Caption>>No", "No", "Nein"},
    {"#Text>>Caption>>OK", "OK", "OK"},
    {"#Text>>Caption>>Opacity", "Opacity:", "Deckkraft:"},
    {"#Text>>Caption>>Open", "Open", "Öffnen"},
    {"#Text>>Caption>>OpenFile", "Open File", "Datei öffnen"},
    {"#Text>>Caption>>OpenFolder", "Open Folder", "Ordner öffnen"},
    {"#Text>>Caption>>Remove", "Remove", "Entfernen"},
    {"#Text>>Caption>>ResetDialogs", "Reset All Dialogs:", "Alle Dialoge zurücksetzen:"},
    {"#Text>>Caption>>Revert", "Revert", "Zurücksetzen"},
    {"#Text>>Caption>>Save", "Save", "Speichern"},
    {"#Text>>Caption>>Select", "Select", "Auswählen"},
    {"#Text>>Caption>>SelectFile", "Select File", "Datei wählen"},
    {"#Text>>Caption>>SelectFolder", "Select Folder", "Ordner wählen"},
    {"#Text>>Caption>>Show", "Show", "Einblenden"},
    {"#Text>>Caption>>Updates", "Updating:", "Aktualisierung:"},
    {"#Text>>Caption>>Yes", "Yes", "Ja"},
    {"#Text>>Caption>>Quit", "&Quit", "&Beenden"},
    {"#Text>>HelpTag>>IncludeBetaUpdates", "Also tell me when there are Beta updates available.", "Auch über verfügbare Beta-Updates informieren."},
    {"#Text>>HelpTag>>CheckForUpdates", "Check for updates automatically once a day.", "Einmal täglich automatisch nach Updates suchen."},
    {"#Text>>Message>>AppMode_Admin", "[Admin Mode]", "[Admin-Modus]"},
    {"#Text>>Message>>AppMode_LogTrace", "[Log Trace Mode]", "[Log-Trace-Modus]"},
    {"#Text>>Message>>Busy_SendingLog", "Sending Log...", "Log wird gesendet..."},
    {"#Text>>Message>>Canceling", "Canceling...", "Abbrechen..."},
    {"#Text>>Message>>CheckingForUpdate", "Checking for updates...", "Suche nach Updates..."},
    {"#Text>>Message>>ChooseColor", "Please choose a color:", "Wählen Sie eine Farbe:"},
    {"#Text>>Message>>DetectingInDesignVersions", "Detecting InDesign® Versions...", "InDesign®-Versionen werden ermittelt..."},
    {"#Text>>Message>>FileNotRegular", "%PROGRAM_TITLE% cannot read the file \"%1%\": what stands in its place is not an ordinary file.", "%PROGRAM_TITLE% kann die Datei \"%1%\" nicht lesen: An ihrer Stelle steht keine gewöhnliche Datei."},
    {"#Text>>Message>>GeneralError", "An error occurred, please contact %SUPPORT_EMAIL%.%EOL%", "Ein Fehler ist aufgetreten, bitte kontaktieren Sie %SUPPORT_EMAIL%.%EOL%"},
    {"#Text>>Message>>LoadingApp", "Loading %PROGRAM_TITLE%...", "%PROGRAM_TITLE% wird geladen..."},
    {"#Text>>Message>>LoadingPreferences", "Loading Preferences...", "Lädt Einstellungen..."},
    {"#Text>>Message>>LoadingUI", "Loading User Interface...", "Lädt Benutzeroberfläche..."},
    {"#Text>>Message>>Other", "Other", "Andere"},
    {"#Text>>Message>>Starting", "Starting %PROGRAM_TITLE%...", "%PROGRAM_TITLE% wird gestartet..."},
    {"#Text>>Message>>Version", "Version", "Version"},
    {"#Text>>Object>>Document", "Document", "Dokument"},
    {"#Text>>Object>>File", "File", "Datei"},
    {"#Text>>Object>>Image", "Image", "Bild"},
    {"#Text>>Object>>Images", "Images", "Bilder"},
    {"#Text>>Object>>Script", "Script", "Skript"},
    {"#Text>>Title>>AlertError", "Error", "Fehler"},
    {"#Text>>Title>>AlertSuccess", "Success", "Erfolg"},
    {"#Text>>Title>>AlertWarning", "Warning", "Warnung"},
    {"#Text>>Title>>About", "%PROGRAM_TITLE% : About", "%PROGRAM_TITLE% : Über"},
    {"#Text>>Title>>Language", "Language", "Sprache"},
    {"#Text>>Title>>Name", "Name", "Name"},
    {"#Text>>Title>>OpenFile", "%PROGRAM_TITLE% : Select File", "%PROGRAM_TITLE% : Datei wählen"},
    {"#Text>>Title>>Preferences", "%PROGRAM_TITLE% : Preferences", "%PROGRAM_TITLE% : Einstellungen"},
    {"#Text>>Title>>Preferences>>Advanced", "Advanced", "Erweitert"},
    {"#Text>>Title>>Preferences>>Appearance", "Appearance", "Erscheinungsbild"},
    {"#Text>>Title>>Properties", "Properties", "Eigenschaften"},
    {"#Text>>Title>>Remove", "Are you sure you want to remove?", "Wollen Sie wirklich entfernen?"},
    {"#Text>>Title>>Revert", "Revert Changes?", "Änderungen verwerfen?"},
    {"#Text>>Title>>Save", "Save Changes?", "Änderungen speichern?"},
    {"#Text>>Title>>SelectFile", "%PROGRAM_TITLE% : Select File", "%PROGRAM_TITLE% : Datei wählen"},
    {"#Text>>Title>>SelectFolder", "%PROGRAM_TITLE% : Select Folder", "%PROGRAM_TITLE% : Ordner wählen"},
    {"#Text>>Title>>UsingProgram", "How to use %PROGRAM_TITLE%", "So verwenden Sie %PROGRAM_TITLE%"},
};

// Update, restart, reset and installation dialogs.
constexpr VizuTextRow kLibraryDialogTexts[] = {
    {"#Text>>Title>>UpdateAuto", "%PROGRAM_TITLE% : Check for Updates?", "%PROGRAM_TITLE% : Nach Updates suchen?"},
    {"#Text>>Message>>UpdateAuto", "Do you want %PROGRAM_TITLE% to check for updates automatically once a day, or do you want to check for updates manually?", "Soll %PROGRAM_TITLE% einmal täglich automatisch nach Updates suchen, oder möchten Sie manuell nach Updates suchen?"},
    {"#Text>>Message>>UpdateAuto_Explanation", "To manually check, select \"Check for Updates...\" from the help menu.", "Um manuell zu suchen, wählen Sie \"Nach Updates suchen...\" aus dem Hilfe-Menü."},
    {"#Text>>Message>>UpdateAvailable", "%PROGRAM_TITLE% has an update available.", "Für %PROGRAM_TITLE% ist ein Update verfügbar."},
    {"#Text>>Message>>Preferences_RestartRequired", "You will need to restart %PROGRAM_TITLE% for some changes to take effect.", "Sie müssen %PROGRAM_TITLE% neu starten, damit einige Änderungen wirksam werden."},
    {"#Text>>Title>>ResetDialogs", "Reset all Dialogs?", "Alle Dialoge zurücksetzen?"},
    {"#Text>>Message>>ResetDialogs", "Do you want to reset all the %PROGRAM_TITLE% warning dialogs?", "Möchten Sie alle Warndialoge von %PROGRAM_TITLE% zurücksetzen?"},
    {"#Text>>Message>>BadInstallation", "There appear to be files missing in your installation, please re-install %PROGRAM_TITLE%.", "In Ihrer Installation scheinen Dateien zu fehlen, bitte installieren Sie %PROGRAM_TITLE% neu."},
    {"#Text>>Message>>InvalidPreferencesFile", "%PROGRAM_TITLE% has a corrupt preferences file, please check the permissions of your preference folders. If the problem persists contact %SUPPORT_EMAIL%", "%PROGRAM_TITLE% hat eine beschädigte Einstellungsdatei, bitte überprüfen Sie die Zugriffsrechte Ihrer Einstellungsordner. Wenn das Problem weiterhin besteht, kontaktieren Sie %SUPPORT_EMAIL%"},
};

// Logging options and log entry labels.
constexpr VizuTextRow kLibraryLoggingTexts[] = {
    {"#Text>>Caption>>Logging", "Logging:", "Protokollierung:"},
    {"#Text>>Caption>>DisableLogging", "Disable Logging", "Protokollierung deaktivieren"},
    {"#Text>>Caption>>EnableLogging", "Enable Logging", "Protokollierung aktivieren"},
    {"#Text>>Caption>>SendLog", "Send Log to %COMPANY%", "Log an %COMPANY% senden"},
    {"#Text>>Message>>SendLogFailed", "%PROGRAM_TITLE% couldn't send the log to %COMPANY%.%EOL%%EOL%The log has been kept, and your note with it. To send them again, choose %1%. A crash report is offered again when %PROGRAM_TITLE% next starts.", "%PROGRAM_TITLE% konnte das Log nicht an %COMPANY% senden.%EOL%%EOL%Das Log wurde aufbewahrt, Ihre Notiz mit ihm. Um beide erneut zu senden, wählen Sie %1%. Einen Absturzbericht bietet %PROGRAM_TITLE% beim nächsten Start erneut an."},
    {"#Text>>HelpTag>>EnableLogging", "Enable/disable logging mode for %PROGRAM_TITLE%.", "Protokollierung für %PROGRAM_TITLE% ein- oder ausschalten."},
    {"#Text>>Message>>Log_Error", "Error:", "Fehler:"},
    {"#Text>>Message>>Log_Info", "Info:", "Info:"},
    {"#Text>>Message>>Log_Warning", "Warning:", "Warnung:"},
};
// clang-format on

} // namespace

// The part after "#Text>>" groups the rows by use, and the same name may stand in several groups
// with different text: "#Text>>Action>>Open" is "&Open" with an access key, while
// "#Text>>Caption>>Open" is plain "Open". Likewise ResetDialogs ends in dots as an action and in a
// colon as a caption. A change to one leaves the other alone, so look at both. The apostrophe in
// "#Text>>Action>>Don'tSave" belongs to the key; the stores name their matching caption
// "NotSave>>Caption".
std::span<const VizuTextRow> LibraryTexts()
{
    // The array converts to a span of its own length, and no row is copied. A translation has to
    // keep the placeholders of its English text but may move them: "Loading %PROGRAM_TITLE%..."
    // becomes "%PROGRAM_TITLE% wird geladen...". Both languages of "#Text>>Action>>GoBack" carry
    // one %EOL% between their two words. In "#Text>>Message>>FileNotRegular" the quotes around %1%
    // are already part of the text, so the value put there should bring none of its own.
    return kLibraryTexts;
}

// A question's title and body share the last part of their keys: "#Text>>Title>>ResetDialogs" goes
// with "#Text>>Message>>ResetDialogs". BadInstallation and InvalidPreferencesFile have a body row
// but no title row of the same name. The words "Automatically" and "Manually" that fit the update
// question are not in this group; they are the Action rows UpdateAuto and UpdateManual in
// LibraryTexts, so a table filled from this group alone would lack them.
std::span<const VizuTextRow> LibraryDialogTexts()
{
    // UpdateAuto_Explanation quotes the command "Check for Updates...", in German "Nach Updates
    // suchen...", exactly as "#Text>>Action>>CheckForUpdates" spells it in LibraryTexts. The
    // wording is written out here and not looked up, so a change there must be repeated in this
    // row for both languages. The backslashes before the quotes are C++ escapes only; SetText
    // receives plain quotes.
    return kLibraryDialogTexts;
}

// One help tag, "#Text>>HelpTag>>EnableLogging", covers switching on and off, whereas the stores'
// logging rows have one for each. The entry labels differ too: Error, Info and Warning here, but
// Error, Success and Warning in the stores. Code moved from one text system to the other therefore
// cannot derive its keys by changing the prefix. The progress message Busy_SendingLog sits in
// LibraryTexts, not in this group.
std::span<const VizuTextRow> LibraryLoggingTexts()
{
    // SendLogFailed tells the user what happens next as well as what failed: log and note are
    // kept, and a crash report is offered again at the next start. Changing what follows a failed
    // send means changing this text in both languages. %PROGRAM_TITLE% occurs twice in each
    // language, so both places need replacing. The value for %1% has to read well after "choose"
    // and after "wählen Sie".
    return kLibraryLoggingTexts;
}

} // namespace VizuTextRows
