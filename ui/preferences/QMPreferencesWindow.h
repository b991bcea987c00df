#pragma once

#include "library/data/VizuPref.h"
#include "library/ui/VizuWindow.h"
#include "library/ui/VizuWindowIDs.h"

#include <array>
#include <cstdint>
#include <memory>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMExportOptionsContainer;
class QMInDesignExecutables;
class QMSession;
class QProgressBar;
class QPushButton;
class QSlider;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class VizuButton;
class VizuEdgeAnchors;
class QMAssignment;

// Window kPreferences, the preferences in four pages: Appearance, the layout
// application's installations, Assignments and Advanced, an OK button and the
// busy row. Every control writes its preference the moment the user changes
// it; OK only stores the export options pane and hides the window.
//
// Values the window puts into its controls itself never reach a handler:
// inside a refresh p_IgnoreEvents turns the handlers away, and changes made
// outside one (a handler's own control refresh, the selection after a
// rebuild) run with the control's signals blocked.
//
// The files: QMPreferencesWindow.cpp (set-up, refresh, busy row, OK),
// _Layout.cpp (the 49 controls at their places), _Appearance.cpp,
// _InDesign.cpp and _Advanced.cpp (the pages' handlers and refresh steps).
class QMPreferencesWindow : public VizuWindow
{
    Q_OBJECT

public:
    // The window's identifier in the session and the number of its controls.
    static constexpr int32_t kWindowID = VizuWindowID::kPreferences;
    static constexpr int32_t kControlCount = 49;
    // The page numbers of the layout (0: the window itself).
    enum e_Page : int32_t { Window = 0, Appearance = 1, InDesign = 2, Assignments = 3, Advanced = 4 };

    QMPreferencesWindow();

    // ---- The controls, in the order they are created ----
    QPushButton* psbOk() const;
    QTabWidget* tbpPreferences() const;
    QCheckBox* cbxAppearance_ShowOriginalText() const;
    QCheckBox* cbxAppearance_ShowInvisibles() const;
    QCheckBox* cbxAppearance_ShowTags() const;
    QLabel* labAppearance_Notes() const;
    QSlider* sldAppearance_NoteOpacityPercent() const;
    QLabel* labAppearance_NoteOpacityPercent() const;
    QCheckBox* cbxAppearance_ShowNotes() const;
    QLabel* labAdvanced_Updates() const;
    QPushButton* bbnAdvanced_CheckUpdates() const;
    QCheckBox* cbxAdvanced_UpdateAutomatically() const;
    QComboBox* pomAppearance_MinFontSize() const;
    QCheckBox* cbxAppearance_MinFontSize() const;
    QCheckBox* cbxAppearance_ShowStyle() const;
    QCheckBox* cbxAppearance_WrapText() const;
    QGroupBox* grbAssignment_ExportOptions() const;
    QMExportOptionsContainer* stdExportOptions() const;
    QGroupBox* grbAssignment_ImportOptions() const;
    QCheckBox* cbxAssignment_ImportRemoveExported() const;
    QCheckBox* cbxAppearance_DisplayLightColoredFontsDarker() const;
    QComboBox* pomAdvanced_Languages() const;
    QLabel* labAdvanced_Language() const;
    QPushButton* bbnAdvanced_ResetDialogWarnings() const;
    QLabel* labAdvanced_Dialogs() const;
    QLabel* labAdvanced_Logging() const;
    QPushButton* bbnAdvanced_EnableLogging() const;
    QPushButton* bbnAdvanced_SendLog() const;
    QCheckBox* cbxAppearance_NoteShadows() const;
    QCheckBox* cbxAppearance_NoteOpacity() const;
    QCheckBox* cbxAdvanced_IncludeBetaUpdates() const;
    QLabel* labAppearance_Frettling() const;
    QCheckBox* cbxAppearance_ShowStoryOverlays() const;
    QCheckBox* cbxAppearance_IgnoreLockedStories() const;
    QCheckBox* cbxAppearance_IgnoreEmptyStories() const;
    QCheckBox* cbxAppearance_ShowPasteboardStories() const;
    QLabel* labAppearance_SortStories() const;
    QCheckBox* cbxAppearance_ShowMasterStories() const;
    QComboBox* pomAppearance_SortStories() const;
    QLabel* labAppearance_Stories() const;
    QLabel* labInDesign_Installations() const;
    QTreeWidget* lsbInDesign_InDesignExecutables() const;
    VizuButton* bbnInDesign_AddInDesignExecutable() const;
    VizuButton* bbnInDesign_RemoveInDesignExecutable() const;
    QPushButton* bbnInDesign_RescanInDesignExecutables() const;
    QLabel* labInDesign_Error() const;
    QLabel* labStatus() const;
    VizuButton* bbnCancel() const;
    QProgressBar* prbBusy() const;

    // The control of that creation number (1 to 49), nil outside; its name is its object name.
    QWidget* Control(int32_t number) const;
    // The page a control of that number sits on.
    static e_Page PageOf(int32_t number);
    // The page widget of the tab panel for a page number (nil for the window).
    QWidget* PageWidget(e_Page page) const;

protected:
    // ---- What differs by edition (the recipient's window overrides them) ----
    // The texts of the installations and Assignments pages.
    virtual void SetupEditionTexts();
    // The Advanced page's update options.
    virtual void SetupUpdateTexts();
    virtual void UpdateUpdatePrefs();
    virtual void HandleEvent_UpdateAuto();
    virtual void HandleEvent_IncludeBetaUpdates();
    // The Assignments page's import option, and OK, which stores the export options.
    virtual void UpdateDialogPrefs();
    virtual void HandleEvent_NeverShowWarning_RemoveExported();
    virtual void HandleEvent_OK();
    // The installations page.
    virtual void UpdateInDesignExecutables();
    virtual void UpdateInDesignExecutable();
    virtual void HandleEvent_RescanInDesignExecutables();

    void Setup(VizuSubjectObj* subject) override;
    void UpdateUI(const QString& message) override;
    void UpdateUIAsBusy(const QString& message) override;
    void ClearWindow() override;
    void Quit() override;
    void Takedown() override;
    void showEvent(QShowEvent* event) override;

private:
    // ---- Layout (_Layout.cpp) ----
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    // Makes control number n of the table, places it and keeps it.
    void CreateControl(int32_t number);
    void ConnectControl(int32_t number);
    void SetTabOrders();
    void SetPageKeys();
    // Where a page's (0,0) lies in the window's content area.
    QPoint PageOrigin() const;

    // ---- Control events: each calls one handler ----
    void psbOk_Action();
    void cbxAppearance_ShowOriginalText_Action();
    void cbxAppearance_ShowInvisibles_Action();
    void cbxAppearance_ShowTags_Action();
    void sldAppearance_NoteOpacityPercent_ValueChanged();
    void cbxAppearance_ShowNotes_Action();
    void bbnAdvanced_CheckUpdates_Action();
    void cbxAdvanced_UpdateAutomatically_Action();
    void pomAppearance_MinFontSize_Change();
    void cbxAppearance_MinFontSize_Action();
    void cbxAppearance_ShowStyle_Action();
    void cbxAppearance_WrapText_Action();
    void cbxAssignment_ImportRemoveExported_Action();
    void cbxAppearance_DisplayLightColoredFontsDarker_Action();
    void pomAdvanced_Languages_Change();
    void bbnAdvanced_ResetDialogWarnings_Action();
    void bbnAdvanced_EnableLogging_Action();
    void bbnAdvanced_SendLog_Action();
    void cbxAppearance_NoteShadows_Action();
    void cbxAppearance_NoteOpacity_Action();
    void cbxAdvanced_IncludeBetaUpdates_Action();
    void cbxAppearance_ShowStoryOverlays_Action();
    void cbxAppearance_IgnoreLockedStories_Action();
    void cbxAppearance_IgnoreEmptyStories_Action();
    void cbxAppearance_ShowPasteboardStories_Action();
    void cbxAppearance_ShowMasterStories_Action();
    void pomAppearance_SortStories_Change();
    void lsbInDesign_InDesignExecutables_Change();
    void lsbInDesign_InDesignExecutables_CellAction(int32_t row, int32_t column);
    void bbnInDesign_AddInDesignExecutable_Action();
    void bbnInDesign_RemoveInDesignExecutable_Action();
    void bbnInDesign_RescanInDesignExecutables_Action();
    bool labStatus_MouseDown();
    void bbnCancel_Action();

    // ---- Window (QMPreferencesWindow.cpp) ----
    void HandleEvent_Setup(VizuSubjectObj* subject);
    void SetupTexts();
    void SetupAppearanceTexts();
    void SetupAdvancedTexts();
    void SetupInDesignTexts();
    void SetupAssignmentsTexts();
    void HandleEvent_UpdateUI();
    void HandleEvent_UpdateUIAsBusy();
    void HandleEvent_CancelTask();
    void HandleEvent_Quit();
    void HandleEvent_Takedown();
    void SetupBusyIndicator();
    void UpdateBusyIndicator(bool busy);

    // ---- Appearance (_Appearance.cpp) ----
    void HandleEvent_ShowMasterStories();
    void HandleEvent_ShowPasteboardStories();
    void HandleEvent_ShowEmptyStories();
    void HandleEvent_ShowLockedStories();
    void HandleEvent_ShowStoryOverlays();
    void HandleEvent_ChangeSortStories();
    void HandleEvent_ShowOriginalText();
    void HandleEvent_ShowStyleTags();
    void HandleEvent_ShowInvisibles();
    void HandleEvent_ShowStyle();
    void HandleEvent_WrapText();
    void HandleEvent_ShowNotes();
    void UpdateIgnorePrefs();
    void UpdateStoryPrefs();
    void UpdateFrettlingPrefs();
    void UpdateNotePrefs();
    // The Appearance controls whose handlers change the open assignment:
    // disabled while a task runs, enabled by the first refresh after it.
    void SetAssignmentControlsEnabled(bool enabled);
    // A refresh step run by a handler: p_IgnoreEvents set and every control's signals blocked.
    void RunOwnRefresh(void (QMPreferencesWindow::*step)());
    // The open current assignment, or nil.
    std::shared_ptr<QMAssignment> OpenAssignment() const;
    // One display key stored at once, one change code, one message.
    void ApplyDisplaySwitch(const VizuPref<bool>& pref, bool value, int32_t code, const QString& message);
    // The four story filters share their frame.
    void ApplyStoryFilter(const VizuPref<bool>& pref, bool value, bool hides, bool spreads,
                          const QString& message, bool ignoreGroup);

    // ---- Installations (_InDesign.cpp) ----
    void ClearInDesignVersions();
    void ClearInDesignVersions_MenuButtons();
    void HandleEvent_InDesignExecutablesChange();
    void HandleEvent_InDesignExecutablesCellAction(int32_t row, int32_t column);
    void HandleEvent_AddInDesignExecutable();
    void HandleEvent_RemoveInDesignExecutable();
    // Selects the list's current installation's row, with the list's signals blocked.
    void SelectCurrentRow();
    // Tells the user why the chosen application was not added.
    void AlertRefusedApplication(const QString& path);

    // ---- Assignments and Advanced (_Advanced.cpp) ----
    void UpdateAdvancedPrefs();
    void HandleEvent_ChangeLanguage();
    void HandleEvent_ResetDialogWarnings();
    void HandleEvent_EnableLogging();
    void HandleEvent_SendLog();
    void HandleEvent_CheckForUpdates();

    template <class T> T* As(int32_t number) const { return static_cast<T*>(Control(number)); }

    std::shared_ptr<QMSession> p_Session;
    std::shared_ptr<QMInDesignExecutables> p_InDesignExecutables;
    bool p_RestartRequired = false;

    QWidget* m_Pane = nullptr;
    std::array<QWidget*, kControlCount> m_Controls{};
    std::array<VizuEdgeAnchors*, 5> m_Anchors{};
};
