#pragma once

#include "ui/preferences/QMPreferencesWindow.h"

// The recipient edition's preferences: Appearance and Advanced only. It keeps
// no installations, imports or exports, and has no updater.
class QMRecipientPreferencesWindow : public QMPreferencesWindow
{
public:
    // Makes the window factory make this kind of preferences window from then on.
    static void Setup();

protected:
    // Takes off the installations and Assignments pages and hides the
    // Advanced page's update options.
    void SetupEditionTexts() override;
    void SetupUpdateTexts() override {}
    void UpdateUpdatePrefs() override {}
    void HandleEvent_UpdateAuto() override {}
    void HandleEvent_IncludeBetaUpdates() override {}
    void UpdateDialogPrefs() override {}
    void HandleEvent_NeverShowWarning_RemoveExported() override {}
    void HandleEvent_OK() override;
    void UpdateInDesignExecutables() override {}
    void UpdateInDesignExecutable() override {}
    void HandleEvent_RescanInDesignExecutables() override {}
};
