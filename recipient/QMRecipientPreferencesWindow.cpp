/*
 * Cuts the shared preferences window down for the recipient by hiding controls and removing two
 * pages, and installs the maker that builds this class.
 */
#include "recipient/QMRecipientPreferencesWindow.h"

#include "app/session/QMSession.h"
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"
#include "ui/QMModule_Windows.h"

#include <initializer_list>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

void QMRecipientPreferencesWindow::Setup()
{
    QMModule_Windows::InstallPreferencesMaker([](const std::shared_ptr<QMSession>& session) {
        return VizuWindow::New<QMRecipientPreferencesWindow>(300, 200, Variant(kWindowID), session, false);
    });
}

void QMRecipientPreferencesWindow::SetupEditionTexts()
{
    for (QWidget* control : std::initializer_list<QWidget*>{
             labAdvanced_Updates(), cbxAdvanced_UpdateAutomatically(), cbxAdvanced_IncludeBetaUpdates(),
             bbnAdvanced_CheckUpdates(), grbAssignment_ExportOptions(), grbAssignment_ImportOptions()})
        VizuGUIConstUtil_UI::SetControlVisible(control, false);
    // The installations page, then the Assignments page that took its place.
    tbpPreferences()->removeTab(1);
    // The first removal moved the following page down to index 1, so the same index is right
    // again: of pages 0, 1, 2 and 3, pages 0 and 3 remain.
    tbpPreferences()->removeTab(1);
}

void QMRecipientPreferencesWindow::HandleEvent_OK()
{
    // Nothing is stored at this point; OK only closes the window.
    close();
}
