/*
 * Holds the library's rows for the localization stores as constant arrays and hands each out as a
 * read-only span. SetStrings walks the text rows and SetMenuStrings the menu rows; both take one
 * language per call and skip null texts, so a missing translation leaves no row instead of an
 * empty one. Placeholders such as %PROGRAM_TITLE% pass through the fills unreplaced. The arrays
 * have static storage, so a span stays usable for the whole run. The fills decode the narrow
 * literals as UTF-8, so umlauts must be compiled in that encoding.
 */
#include "library/localization/VizuTextRows.h"

// The library's localization-store rows: controls, dialogs, menus, messages and windows.

namespace VizuTextRows {
namespace {

// clang-format off
// Captions of the standard buttons.
constexpr VizuTextRow kLibraryCaptionControls[] = {
    {"Apply>>Caption", "Apply", "Anwenden"},
    {"Cancel>>Caption", "Cancel", "Abbrechen"},
    {"Close>>Caption", "Close", "Schließen"},
    {"Create>>Caption", "Create", "Erstellen"},
    {"Done>>Caption", "Done", "Fertig"},
    {"Find>>Caption", "Find", "Suchen"},
    {"Hide>>Caption", "Hide", "Ausblenden"},
    {"NeverShowAgain>>Caption", "Don't show again.", "Nie wieder anzeigen."},
    {"Next>>Caption", "Next...", "Weiter..."},
    {"No>>Caption", "No", "Nein"},
    {"NotApply>>Caption", "Don't Apply", "Nicht anwenden"},
    {"NotRevert>>Caption", "Don't Revert", "Nicht zurücksetzen"},
    {"NotSave>>Caption", "Don't Save", "Nicht speichern"},
    {"OK>>Caption", "OK", "OK"},
    {"Open>>Caption", "Open", "Öffnen"},
    {"OpenFile>>Caption", "Open File", "Datei öffnen"},
    {"OpenFolder>>Caption", "Open Folder", "Ordner öffnen"},
    {"Previous>>Caption", "Previous...", "Zurück..."},
    {"Quit>>Caption", "&Quit", "Beenden"},
    {"Remove>>Caption", "Remove", "Entfernen"},
    {"ResetDialogs>>Caption", "Reset All Dialogs...", "Alle Dialoge zurücksetzen..."},
    {"Revert>>Caption", "Revert", "Zurücksetzen"},
    {"Save>>Caption", "Save", "Speichern"},
    {"Select>>Caption", "Select", "Auswählen"},
    {"SelectFile>>Caption", "Select File", "Datei wählen"},
    {"SelectFolder>>Caption", "Select Folder", "Ordner wählen"},
    {"Show>>Caption", "Show", "Einblenden"},
    {"Yes>>Caption", "Yes", "Ja"},
};

// Library dialogs; German has no general-error title and no open-file button row.
constexpr VizuTextRow kLibraryDialogControls[] = {
    {"Dialog>>RestartRequiredForPreferences>>Message", "You will need to restart %PROGRAM_TITLE% for some changes to take effect.", "Bitte starten Sie neu um die gewünschten Änderungen anzuwenden."},
    {"Dialog>>Remove>>Title", "Are you sure you want to remove?", "Wollen Sie wirklich entfernen?"},
    {"Dialog>>Revert>>Title", "Revert Changes?", "Änderungen verwerfen?"},
    {"Dialog>>Save>>Title", "Save Changes?", "Änderungen speichern?"},
    {"Dialog>>ResetDialogs>>Title", "Reset all Dialogs?", "Alle Dialoge zurücksetzen?"},
    {"Dialog>>ResetDialogs>>Message", "Do you want to reset all the %PROGRAM_TITLE% warning dialogs?", "Möchten Sie alle Warndialoge von %PROGRAM_TITLE% zurücksetzen?"},
    {"Dialog>>BadInstallation>>Message", "There appear to be files missing in your installation, please re-install %PROGRAM_TITLE%.", "In Ihrer Installation scheinen Dateien zu fehlen, bitte installieren Sie %PROGRAM_TITLE% neu."},
    {"Dialog>>InvalidPreferencesFile>>Message", "%PROGRAM_TITLE% has a corrupt preferences file, please check the permissions of your preference folders. If the problem persists contact %SUPPORT_EMAIL%", "%PROGRAM_TITLE% hat eine beschädigte Einstellungsdatei, bitte überprüfen Sie die Zugriffsrechte Ihrer Einstellungsordner. Wenn das Problem weiterhin besteht, kontaktieren Sie %SUPPORT_EMAIL%"},
    {"Dialog>>GeneralError>>Title", "An error occurred.", nullptr},
    {"Dialog>>GeneralError>>Message", "An error occurred, please contact %SUPPORT_EMAIL%", "Ein Fehler ist aufgetreten, bitte kontaktieren Sie %SUPPORT_EMAIL%.%EOL%"},
    {"Dialog>>OpenFile>>Title", "%PROGRAM_TITLE% : Select File", "%PROGRAM_TITLE% : Datei wählen"},
    {"Dialog>>OpenFile>>OKButton", "Open File", nullptr},
    {"Dialog>>SelectFile>>Title", "%PROGRAM_TITLE% : Select File", "%PROGRAM_TITLE% : Datei wählen"},
    {"Dialog>>SelectFile>>OKButton", "Select File", "Datei wählen"},
    {"Dialog>>SelectFolder>>Title", "%PROGRAM_TITLE% : Select Folder", "%PROGRAM_TITLE% : Ordner wählen"},
    {"Dialog>>SelectFolder>>OKButton", "Select Folder", "Ordner wählen"},
};

// Labels; German has no mode labels.
constexpr VizuTextRow kLibraryLabelControls[] = {
    {"AdminMode>>Label", "[Admin Mode]", nullptr},
    {"ChooseColor>>Label", "Please choose a color:", "Bitte wählen Sie eine Farbe:"},
    {"Exclude>>Label", "Exclude:", "Ausschließen:"},
    {"Export>>Label", "Export:", "Exportieren:"},
    {"Ignore>>Label", "Ignore:", "Ignorieren:"},
    {"Include>>Label", "Include:", "Einschließen:"},
    {"Insert>>Label", "Insert:", "Einfügen:"},
    {"Language>>Label", "Language:", "Sprache:"},
    {"LogTraceMode>>Label", "[Log Trace Mode]", nullptr},
    {"Name>>Label", "Name:", "Name:"},
    {"Opacity>>Label", "Opacity:", "Deckkraft:"},
    {"ResetWarningDialogs>>Label", "Reset All Dialogs:", "Alle Dialoge zurücksetzen:"},
    {"WarningDialogs>>Label", "Warning Dialogs:", "Warndialoge:"},
};

// Logging options and log entry kinds.
constexpr VizuTextRow kLibraryLoggingControls[] = {
    {"LoggingOptions>>Caption", "Logging:", "Protokollierung:"},
    {"DisableLogging>>Caption", "Disable Logging", "Protokollierung deaktivieren"},
    {"DisableLogging>>HelpTag", "Disable logging mode for %PROGRAM_TITLE%.", "Protokollierung für %PROGRAM_TITLE% deaktivieren."},
    {"EnableLogging>>Caption", "Enable Logging", "Protokollierung aktivieren"},
    {"EnableLogging>>HelpTag", "Enable logging mode for %PROGRAM_TITLE%.", "Protokollierung für %PROGRAM_TITLE% aktivieren."},
    {"SendLog>>Caption", "Send Log to %COMPANY%", "Senden, um %COMPANY% einloggen"},
    {"SendLog>>HelpTag", "Send the log files to %COMPANY%.", "Senden, um %COMPANY% einloggen"},
    {"LogEntry>>Error", "Error:", "Fehler:"},
    {"LogEntry>>Success", "Success:", "Erfolg:"},
    {"LogEntry>>Warning", "Warning:", "Warnung:"},
};

// File, Edit, Window and Help menus with their shortcuts (null: no shortcut row).
constexpr VizuMenuRow kLibraryMenuControls[] = {
    {"FileMenu", true, "&File", "&Datei", nullptr, nullptr},
    {"FileOpen", false, "&Open...", "Ö&ffnen...", "Cmd+O", "Cmd+O"},
    {"FileSave", false, "&Save", "&Speichern", "Cmd+S", "Cmd+S"},
    {"FileClose", false, "Close", "Schließen", "Cmd+W", "Cmd+W"},
    {"FileCloseWindow", false, "Close Window", "Fenster schließen", "Cmd+W", "Cmd+W"},
    {"FileQuit", false, "&Quit", "&Beenden", "Cmd+Q", "Cmd+Q"},
    {"EditMenu", true, "&Edit", "&Bearbeiten", nullptr, nullptr},
    {"EditUndo", false, "&Undo", "&Rückgängig", "Cmd+Z", "Cmd+Z"},
    {"EditRedo", false, "&Redo", "&Wiederholen", "Shift+Cmd+Z", "Shift+Cmd+Z"},
    {"EditCut", false, "Cu&t", "&Ausschneiden", "Cmd+X", "Cmd+X"},
    {"EditCopy", false, "&Copy", "&Kopieren", "Cmd+C", "Cmd+C"},
    {"EditPaste", false, "&Paste", "E&infügen", "Cmd+V", "Cmd+V"},
    {"EditSelectAll", false, "Select &All", "A&lles auswählen", "Cmd+A", "Cmd+A"},
    {"EditClear", false, "Clear", "Löschen", "Del", "Del"},
    {"EditPreferences", false, "Pr&eferences...", "&Einstellungen...", "Cmd+,", "Cmd+,"},
    {"ViewMenu", true, "&Window", "&Fenster", nullptr, nullptr},
    {"HelpMenu", true, "&Help", "&Hilfe", nullptr, nullptr},
    {"HelpAbout", false, "About %PROGRAM_TITLE%...", "&Über %PROGRAM_TITLE%...", nullptr, nullptr},
    {"HelpInfo", false, "How to use %PROGRAM_TITLE%...", "So verwenden Sie %PROGRAM_TITLE%...", nullptr, nullptr},
    {"HelpSetupWizard", false, "Open %PROGRAM_TITLE% Setup Wizard...", nullptr, nullptr, nullptr},
};

// Start-up status messages.
constexpr VizuTextRow kLibraryMessageControls[] = {
    {"StartingApplication>>Message", "Starting %PROGRAM_TITLE%...", "%PROGRAM_TITLE% wird gestartet..."},
    {"DetectingInDesignVersions>>Message", "Detecting InDesign® Versions...", "InDesign®-Versionen werden ermittelt..."},
    {"LoadingPreferences>>Message", "Loading Preferences...", "Lädt Einstellungen..."},
    {"LoadingUI>>Message", "Loading User Interface...", "Lädt Benutzeroberfläche..."},
    {"Canceling>>Message", "Canceling...", "Wird abgebrochen..."},
};

// Update options and status.
constexpr VizuTextRow kLibraryUpdatingControls[] = {
    {"UpdateOptions>>Caption", "Updating:", "Aktualisierung:"},
    {"UpdateOptions>>Auto>>Caption", "Check for updates automatically.", "Automatisch nach Updates suchen."},
    {"UpdateOptions>>Auto>>HelpTag", "Check for updates automatically once a day.", "Einmal täglich automatisch nach Updates suchen."},
    {"UpdateOptions>>IncludeBeta>>Caption", "Include Beta updates.", "Beta-Updates einschließen."},
    {"UpdateOptions>>IncludeBeta>>HelpTag", "Also tell me when there are Beta updates available.", "Auch über verfügbare Beta-Updates informieren."},
    {"Update>>Caption", "Check For Updates...", "Nach Updates suchen..."},
    {"HelpCheckForUpdates>>MenuItemTitle", "Check For Updates...", "Nach Updates suchen..."},
    {"Updating>>Message", "Checking for updates...", "Suche nach Updates..."},
};

// The automatic-update question: English stores it with the update rows, German with the dialogs.
constexpr VizuTextRow kLibraryUpdateAutoDialogControls[] = {
    {"Dialog>>UpdateAuto>>Title", "%PROGRAM_TITLE% : Check for Updates?", "%PROGRAM_TITLE% : Nach Updates suchen?"},
    {"Dialog>>UpdateAuto>>Message", "Do you want %PROGRAM_TITLE% to check for updates automatically once a day, or do you want to check for updates manually?", "Soll %PROGRAM_TITLE% einmal täglich automatisch nach Updates suchen, oder möchten Sie manuell nach Updates suchen?"},
    {"Dialog>>UpdateAuto>>Explanation", "To manually check, select \"Check for Updates...\" from the help menu.", "Um manuell zu suchen, wählen Sie \"Nach Updates suchen...\" aus dem Hilfe-Menü."},
};

// Window and tab titles.
constexpr VizuTextRow kLibraryWindowControls[] = {
    {"MainWindow>>Title", "%PROGRAM_TITLE%", "%PROGRAM_TITLE%"},
    {"AboutWindow>>Title", "%PROGRAM_TITLE% : About", "%PROGRAM_TITLE% : Über"},
    {"PreferencesWindow>>Title", "%PROGRAM_TITLE% : Preferences", "%PROGRAM_TITLE% : Einstellungen"},
    {"PreferencesWindow>>AdvancedTab>>Title", "Advanced", "Erweitert"},
    {"PreferencesWindow>>AppearanceTab>>Title", "Appearance", "Erscheinungsbild"},
    {"PropertiesWindow>>Title", "Properties", "Eigenschaften"},
};
// clang-format on

} // namespace

// The span takes its length from the array, so a row added to the table needs no count elsewhere.
// The keys already carry their suffix: "Save>>Caption" is passed to SetString as it stands, with
// "Save" or "Speichern". Key, English and German are all const char*, so swapped columns would
// still compile.
std::span<const VizuTextRow> LibraryCaptionControls()
{
    return kLibraryCaptionControls;
}

// English gets all 16 rows, German 14, since two rows have a null German text. In
// "Dialog>>SelectFile>>OKButton" the middle part ties the button to its dialog's title row, so a
// renamed dialog needs the same change in both keys. Leaving off the last initializer of a row
// also gives a null German text, without a compile error.
std::span<const VizuTextRow> LibraryDialogControls()
{
    return kLibraryDialogControls;
}

// Row order is the order of the SetString calls. The German null for "AdminMode>>Label" and
// "LogTraceMode>>Label" makes SetStrings pass over them, so the 13 rows give 13 calls for English
// but 11 for German. Where a label ends in a colon, the colon is part of the stored text, and a
// translation has to carry it too.
std::span<const VizuTextRow> LibraryLabelControls()
{
    return kLibraryLabelControls;
}

// Mixes captions, help tags and log entry kinds; the last have the kind itself at the end of the
// key, as in "LogEntry>>Warning". SetStrings treats them alike because it never looks inside a
// key. The on and off options are separate rows, so rewording "EnableLogging" leaves
// "DisableLogging" as it was.
std::span<const VizuTextRow> LibraryLoggingControls()
{
    return kLibraryLoggingControls;
}

// Goes to SetMenuStrings because the names lack their suffix and isMenu picks it: "FileMenu"
// becomes "FileMenu>>MenuTitle" and "FileSave" becomes "FileSave>>MenuItemTitle". The 20 rows give
// 20 English titles, 19 German ones and 13 shortcuts in either language. "&" marks the access key,
// which may differ by language, as in "&Open..." and "Ö&ffnen...". "FileClose" and
// "FileCloseWindow" both carry "Cmd+W", so a shortcut does not identify one item.
std::span<const VizuMenuRow> LibraryMenuControls()
{
    return kLibraryMenuControls;
}

// All five rows have both languages, so either fill makes five SetString calls. The program title
// stands last in "Starting %PROGRAM_TITLE%..." but first in "%PROGRAM_TITLE% wird gestartet...",
// so a sentence has to stay one row and cannot be joined from pieces in a fixed order.
std::span<const VizuTextRow> LibraryMessageControls()
{
    return kLibraryMessageControls;
}

// Includes one menu item, "HelpCheckForUpdates>>MenuItemTitle", written with its full suffix
// because these rows go through SetStrings, which adds none. It therefore gets a title but no
// SetKeyboardShortcut call; giving it a shortcut from this data would mean moving it to the menu
// rows under the bare name "HelpCheckForUpdates".
std::span<const VizuTextRow> LibraryUpdatingControls()
{
    return kLibraryUpdatingControls;
}

// A span of its own lets each language place these three rows differently; merged into the
// updating or the dialog table, they would move in the other language's order. The explanation
// quotes the update command of the help menu, so a new title for
// "HelpCheckForUpdates>>MenuItemTitle" means rewording this row in both languages.
std::span<const VizuTextRow> LibraryUpdateAutoDialogControls()
{
    return kLibraryUpdateAutoDialogControls;
}

// "MainWindow>>Title" consists of the placeholder alone, so the fill stores "%PROGRAM_TITLE%"
// itself in both languages. Tab titles nest under their window, as in
// "PreferencesWindow>>AdvancedTab>>Title", but for the fill that nesting is only spelling:
// SetStrings passes the full key as one string.
std::span<const VizuTextRow> LibraryWindowControls()
{
    return kLibraryWindowControls;
}

} // namespace VizuTextRows
