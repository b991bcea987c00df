/*
 * Fills and serves the import option and the Advanced page. The refresh steps read the import,
 * language, updater and logging settings into the controls, and the handlers carry the user's
 * changes back. Handlers of the boxes and the popup first test p_IgnoreEvents, since a refresh
 * changes those controls too; the button handlers have no such test. UpdateAdvancedPrefs also runs
 * outside a refresh, when the logging button's handler calls it after switching.
 */
#include "app/session/QMSession.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Upload.h"
#include "library/files/VizuModule_Update.h"
#include "library/localization/VizuLanguages.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/ui/VizuGUIConstUtil_List.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"
#include "library/ui/VizuModule_Alert.h"
#include "library/ui/VizuModule_DialogKeys.h"
#include "model/base/QMPrefs.h"
#include "ui/preferences/QMPreferencesWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

void SetChecked(QCheckBox* box, bool checked)
{
    if (box->isChecked() != checked) box->setChecked(checked);
}

} // namespace

// ---- Import option ----

void QMPreferencesWindow::UpdateDialogPrefs()
{
    // Only 1 shows as checked; 2 and any other stored number leave the box clear.
    const int32_t answer = QMPrefs::kNeverShowRemoveAssignmentAfterImport.Get();
    SetChecked(cbxAssignment_ImportRemoveExported(), answer == 1);
}

void QMPreferencesWindow::HandleEvent_NeverShowWarning_RemoveExported()
{
    if (p_IgnoreEvents) return;
    // Clearing the box stores 2, not 0, and UpdateDialogPrefs reads that back as unchecked.
    const int32_t answer = cbxAssignment_ImportRemoveExported()->isChecked() ? 1 : 2;
    QMPrefs::kNeverShowRemoveAssignmentAfterImport.Set(answer, true);
}

// ---- Advanced ----

void QMPreferencesWindow::UpdateAdvancedPrefs()
{
    // Also run outside a refresh (after the logging button): the popup passes its
    // first item on the way to the match, which no handler may take for a choice.
    const QSignalBlocker languages(pomAdvanced_Languages());
    // UpdateUpdatePrefs sets these two boxes; both blockers last to the end of the function, past
    // that call.
    const QSignalBlocker automatic(cbxAdvanced_UpdateAutomatically());
    const QSignalBlocker beta(cbxAdvanced_IncludeBetaUpdates());
    VizuGUIConstUtil_List::SetSelected(pomAdvanced_Languages(), VizuLanguages::GetLanguageName());
    UpdateUpdatePrefs();
    // The caption names what a click will do, so logging that is on gives the Disable text; the
    // send button is usable only then.
    const bool logging = VizuModule_Log::IsLoggingEnabled();
    VizuModule_Localization::LocalizeButton(logging ? QStringLiteral("DisableLogging")
                                                    : QStringLiteral("EnableLogging"),
                                            bbnAdvanced_EnableLogging(), false, {});
    // The new caption marks no letter yet.
    VizuModule_DialogKeys::GiveMnemonics(this);
    VizuGUIConstUtil_UI::SetControlEnabled(bbnAdvanced_SendLog(), logging);
}

void QMPreferencesWindow::UpdateUpdatePrefs()
{
    SetChecked(cbxAdvanced_UpdateAutomatically(), VizuModule_Update::CheckForUpdatesIsAutomatic());
    SetChecked(cbxAdvanced_IncludeBetaUpdates(), VizuModule_Update::CheckForUpdatesIncludesBeta());
    // The same rule as the Help menu's item: a check needs the updater.
    VizuGUIConstUtil_UI::SetControlEnabled(bbnAdvanced_CheckUpdates(), VizuModule_Update::IsGlintModeSetup());
}

void QMPreferencesWindow::HandleEvent_ChangeLanguage()
{
    if (p_IgnoreEvents) return;
    const QString chosen = pomAdvanced_Languages()->currentText();
    // Picking the language already set, in whatever letter case, stores nothing and shows no
    // notice.
    if (chosen.compare(VizuLanguages::GetLanguageName(), Qt::CaseInsensitive) == 0) return;
    // The program keeps its language; the choice is for the next start.
    VizuLanguages::SetLanguage(chosen);
    // Tested after the choice is stored, so a second change still counts, but its notice is not
    // repeated.
    if (p_RestartRequired) return;
    VizuModule_Alert::AlertSuccessKey(QStringLiteral("Preferences_RestartRequired"), true, {}, {});
    p_RestartRequired = true;
}

void QMPreferencesWindow::HandleEvent_ResetDialogWarnings()
{
    const auto answer = VizuGUIConstUtil_UI::ShowDialog(
        450, VizuGUIConstUtil_UI::g_Icon_Warning, QStringLiteral("ResetDialogs"), false,
        QStringLiteral("Yes"), QString(), QStringLiteral("No"));
    // Every result other than OK leaves the warnings as they are.
    if (answer != VizuConstUtil_Dialog::e_DialogResult::OK) return;
    VizuModule_Preferences::ResetDialogs();
}

void QMPreferencesWindow::HandleEvent_EnableLogging()
{
    // Switches from the state in force, not from the caption, then lets the refresh bring caption
    // and send button into line.
    VizuModule_Log::EnableLogging(!VizuModule_Log::IsLoggingEnabled());
    UpdateAdvancedPrefs();
}

void QMPreferencesWindow::HandleEvent_SendLog()
{
    // With the note of a report that could not be sent before.
    VizuModule_Log::SendLogToKelderan(VizuModule_Log::GetKeptNote(), false);
}

void QMPreferencesWindow::HandleEvent_CheckForUpdates()
{
    // Without a session the click does nothing.
    if (p_Session) p_Session->CheckForUpdate(false);
}

void QMPreferencesWindow::HandleEvent_UpdateAuto()
{
    if (p_IgnoreEvents) return;
    VizuModule_Update::SetCheckForUpdatesAutomatically(cbxAdvanced_UpdateAutomatically()->isChecked());
}

void QMPreferencesWindow::HandleEvent_IncludeBetaUpdates()
{
    if (p_IgnoreEvents) return;
    const bool beta = cbxAdvanced_IncludeBetaUpdates()->isChecked();
    // The updater gets the choice as well as the preference; UpdateUpdatePrefs shows the updater's
    // value.
    VizuModule_Update::SetCheckForBetaUpdates(beta);
    QMPrefs::kCheckForBetaUpdates.Set(beta, false);
}
