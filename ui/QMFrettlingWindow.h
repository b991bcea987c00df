/*
 * Declares the window in which a story is edited beside its original text. The base class drives
 * it through the protected hooks, which lead to private HandleEvent methods grouped by the source
 * file that holds them. Text, pictures and colours for the title bars are kept as prepared values,
 * and painting only copies them to the screen. Typing reaches the story with a delay, so code that
 * saves, switches or judges the current story has to flush the frettled field first. Controls are
 * plain pointers that start as null and are handed out through accessors.
 */
#pragma once

#include "library/data/VizuPref.h"
#include "model/base/QMWindowIDs.h"
#include "ui/QMAssignmentDocumentWindowBase.h"

#include <cstdint>
#include <map>
#include <memory>
#include <QImage>
#include <QString>

// These types appear here only through pointers, references or smart pointers, so the declarations
// suffice; code that uses their members needs the full headers.
class FTScrollbar;
class QLabel;
class QMAssignment;
class QMEditField;
class QMStory;
class QProgressBar;
class VizuButton;
class VizuCanvas;

// Window kFrettling of an assignment: its current story twice, the original text
// read-only on the left and the edited ("frettled") text on the right, with
// a toolbar of display toggles, story navigation, style copy and lock above,
// and a busy row at the bottom while a task runs.
//
// The window is made once per loaded assignment, on the main thread, and a
// close by the user only hides it. The frettled field's document is the
// current story's document: typing edits the story in place, and the story
// counts as edited once the field's delayed text change arrives.
class QMFrettlingWindow : public QMAssignmentDocumentWindowBase
{
    Q_OBJECT

public:
    // New passes this number to the VizuWindow factory, wrapped in a Variant.
    static constexpr int32_t kWindowID = QMWindowID::kFrettling;

    // The window of the assignment at the default place, set up and still hidden.
    static QMFrettlingWindow* New(int32_t left, int32_t top, const std::shared_ptr<QMAssignment>& assignment);

    // Takes no assignment; New hands that over through the factory, so a window built directly is
    // not tied to one.
    QMFrettlingWindow();
    // Defaulted in the source file, so it deletes none of the control pointers below.
    ~QMFrettlingWindow() override;

    // ---- Controls -----------------------------------------------------------------------
    QMEditField* steOriginalContents() const { return m_steOriginalContents; }
    FTScrollbar* scbOriginalContents() const { return m_scbOriginalContents; }
    FTScrollbar* scbOriginalContentsX() const { return m_scbOriginalContentsX; }
    VizuCanvas* cnvOriginalContentsTitle() const { return m_cnvOriginalContentsTitle; }
    VizuCanvas* cnvFrettledContentsTitle() const { return m_cnvFrettledContentsTitle; }
    VizuButton* bbnToggleOriginalContents() const { return m_bbnToggleOriginalContents; }
    VizuButton* bbnGoForward() const { return m_bbnGoForward; }
    VizuButton* bbnGoBack() const { return m_bbnGoBack; }
    VizuButton* bbnToggleInvisibles() const { return m_bbnToggleInvisibles; }
    VizuButton* bbnToggleTags() const { return m_bbnToggleTags; }
    VizuButton* bbnToggleStyle() const { return m_bbnToggleStyle; }
    VizuButton* bbnToggleLockStory() const { return m_bbnToggleLockStory; }
    QMEditField* steFrettledContents() const { return m_steFrettledContents; }
    FTScrollbar* scbFrettledContents() const { return m_scbFrettledContents; }
    FTScrollbar* scbFrettledContentsX() const { return m_scbFrettledContentsX; }
    QLabel* labToggleOriginalContents() const { return m_labToggleOriginalContents; }
    QLabel* labGoForward() const { return m_labGoForward; }
    QLabel* labGoBack() const { return m_labGoBack; }
    QLabel* labToggleStyle() const { return m_labToggleStyle; }
    QLabel* labToggleTags() const { return m_labToggleTags; }
    QLabel* labToggleInvisibles() const { return m_labToggleInvisibles; }
    QLabel* labToggleLockStory() const { return m_labToggleLockStory; }
    VizuButton* bbnPasteStyle() const { return m_bbnPasteStyle; }
    QLabel* labPasteStyle() const { return m_labPasteStyle; }
    QLabel* labCopyStyle() const { return m_labCopyStyle; }
    VizuButton* bbnCopyStyle() const { return m_bbnCopyStyle; }
    VizuButton* bbnToggleWrap() const { return m_bbnToggleWrap; }
    QLabel* labToggleWrap() const { return m_labToggleWrap; }
    QLabel* labStatus() const { return m_labStatus; }
    VizuButton* bbnCancel() const { return m_bbnCancel; }
    QProgressBar* prbBusy() const { return m_prbBusy; }

    // ---- Layout -------------------------------------------------------------------------
    // Places both panes and their title bars for the window's size and the
    // original pane's visibility; nothing while hidden or at an unchanged size.
    void ResizeEditFields();

    // ---- What the title bars show ---------------------------------------------------------
    const QImage& originalTitlePicture() const { return p_OriginalTextTitleCanvasBuffer; }
    // Refers to the window's own buffer, so the content changes when the picture is rebuilt. Copy
    // the QImage to keep it; Qt shares the pixels, which makes the copy cheap.
    const QImage& frettledTitlePicture() const { return p_FrettledTextTitleCanvasBuffer; }
    QString ratioText() const { return p_RatioText; }
    uint32_t ratioTextColor() const { return p_RatioTextColor; }

    // The edit field with the window's focus, or nil.
    QMEditField* GetFocusedEditField() const;

    // ---- The menu bar's menus and items, found by name through the whole bar ----------------
    MenuItemPtr FileMenu() const { return MenuBarItem("FileMenu"); }
    // These accessors keep no pointer of their own; each call looks the item up by the name in the
    // string. The compiler cannot check that name, so an item renamed in the menu bar has to be
    // renamed here as well.
    MenuItemPtr FileOpenFrettleSet() const { return MenuBarItem("FileOpenFrettleSet"); }
    MenuItemPtr FileImportFrettleSet() const { return MenuBarItem("FileImportFrettleSet"); }
    MenuItemPtr FileOpenRecentFrettleSets() const { return MenuBarItem("FileOpenRecentFrettleSets"); }
    MenuItemPtr FileSepClearRecentFrettleSets() const { return MenuBarItem("FileSepClearRecentFrettleSets"); }
    MenuItemPtr FileClearRecentFrettleSets() const { return MenuBarItem("FileClearRecentFrettleSets"); }
    MenuItemPtr FileCloseFrettleSet() const { return MenuBarItem("FileCloseFrettleSet"); }
    MenuItemPtr FileSepCreateFrettleSet() const { return MenuBarItem("FileSepCreateFrettleSet"); }
    MenuItemPtr FileCreateFrettleSet() const { return MenuBarItem("FileCreateFrettleSet"); }
    MenuItemPtr FileGenerateDocument() const { return MenuBarItem("FileGenerateDocument"); }
    MenuItemPtr FileSepSaveAssignment() const { return MenuBarItem("FileSepSaveAssignment"); }
    MenuItemPtr FileSaveAssignment() const { return MenuBarItem("FileSaveAssignment"); }
    MenuItemPtr FileRevertAssignment() const { return MenuBarItem("FileRevertAssignment"); }
    MenuItemPtr FileSepProperties() const { return MenuBarItem("FileSepProperties"); }
    MenuItemPtr FileProperties() const { return MenuBarItem("FileProperties"); }
    MenuItemPtr FileSepQuit() const { return MenuBarItem("FileSepQuit"); }
    MenuItemPtr FileCloseWindow() const { return MenuBarItem("FileCloseWindow"); }
    MenuItemPtr FileQuit() const { return MenuBarItem("FileQuit"); }
    MenuItemPtr AssignmentsMenu() const { return MenuBarItem("AssignmentsMenu"); }
    MenuItemPtr AssignmentsAdd() const { return MenuBarItem("AssignmentsAdd"); }
    MenuItemPtr AssignmentsSepRemove() const { return MenuBarItem("AssignmentsSepRemove"); }
    MenuItemPtr AssignmentsRemove() const { return MenuBarItem("AssignmentsRemove"); }
    MenuItemPtr AssignmentsEdit() const { return MenuBarItem("AssignmentsEdit"); }
    MenuItemPtr AssignmentsSepExport() const { return MenuBarItem("AssignmentsSepExport"); }
    MenuItemPtr AssignmentsExport() const { return MenuBarItem("AssignmentsExport"); }
    MenuItemPtr AssignmentsImport() const { return MenuBarItem("AssignmentsImport"); }
    MenuItemPtr EditMenu() const { return MenuBarItem("EditMenu"); }
    MenuItemPtr EditUndo() const { return MenuBarItem("EditUndo"); }
    MenuItemPtr EditRedo() const { return MenuBarItem("EditRedo"); }
    // In the Edit and View menus the separator names carry an underscore after Sep, while the File
    // and Assignments menus have none, as in FileSepQuit. The lookup string has to keep the
    // spelling of its menu.
    MenuItemPtr EditSep_Copy() const { return MenuBarItem("EditSep_Copy"); }
    MenuItemPtr EditCut() const { return MenuBarItem("EditCut"); }
    MenuItemPtr EditCopy() const { return MenuBarItem("EditCopy"); }
    MenuItemPtr EditPaste() const { return MenuBarItem("EditPaste"); }
    MenuItemPtr EditClear() const { return MenuBarItem("EditClear"); }
    MenuItemPtr EditSep_CopyStyle() const { return MenuBarItem("EditSep_CopyStyle"); }
    MenuItemPtr EditCopyStyle() const { return MenuBarItem("EditCopyStyle"); }
    MenuItemPtr EditPasteStyle() const { return MenuBarItem("EditPasteStyle"); }
    MenuItemPtr EditSep_Select() const { return MenuBarItem("EditSep_Select"); }
    MenuItemPtr EditSelectAll() const { return MenuBarItem("EditSelectAll"); }
    MenuItemPtr EditSep_Lock() const { return MenuBarItem("EditSep_Lock"); }
    MenuItemPtr EditLock() const { return MenuBarItem("EditLock"); }
    MenuItemPtr EditSep_HiddenChars() const { return MenuBarItem("EditSep_HiddenChars"); }
    MenuItemPtr EditShowHiddenChars() const { return MenuBarItem("EditShowHiddenChars"); }
    MenuItemPtr EditSep_Prefs() const { return MenuBarItem("EditSep_Prefs"); }
    MenuItemPtr EditPreferences() const { return MenuBarItem("EditPreferences"); }
    MenuItemPtr ViewMenu() const { return MenuBarItem("ViewMenu"); }
    MenuItemPtr ViewZoomIn() const { return MenuBarItem("ViewZoomIn"); }
    MenuItemPtr ViewZoomOut() const { return MenuBarItem("ViewZoomOut"); }
    MenuItemPtr ViewZoomToFit() const { return MenuBarItem("ViewZoomToFit"); }
    MenuItemPtr ViewSep_Windows() const { return MenuBarItem("ViewSep_Windows"); }
    MenuItemPtr ViewPreviewWindow() const { return MenuBarItem("ViewPreviewWindow"); }
    MenuItemPtr ViewStoryListWindow() const { return MenuBarItem("ViewStoryListWindow"); }
    MenuItemPtr ViewStyleListWindow() const { return MenuBarItem("ViewStyleListWindow"); }
    MenuItemPtr ViewSpreadListWindow() const { return MenuBarItem("ViewSpreadListWindow"); }
    MenuItemPtr HelpMenu() const { return MenuBarItem("HelpMenu"); }
    MenuItemPtr HelpAbout() const { return MenuBarItem("HelpAbout"); }
    MenuItemPtr HelpInfo() const { return MenuBarItem("HelpInfo"); }
    MenuItemPtr HelpCheckForUpdates() const { return MenuBarItem("HelpCheckForUpdates"); }

protected:
    // More than a question: it flushes the typing and lets the stories save their changes, then
    // answers false, so the window does not refuse its own close.
    bool CancelClose() override;
    // Also while no story is current: a notification then never shows the
    // window, where its update would hide it again at once.
    bool CancelNotify() override;
    // Flushes and saves as CancelClose does, then answers what the session says about closing;
    // true stops the quit.
    bool CancelQuit() override;
    void ClearWindow() override;
    // Does no hiding itself; it only shows the notice about edited stories, once and only if
    // stories were edited.
    void Close() override;
    // Passes the quit to the session and does nothing without one.
    void Quit() override;
    // Lays out the panes only while the window is visible.
    void Resize() override;
    void Setup(VizuSubjectObj* subject) override;
    void UpdateMenuBar(const MenuItemPtr& menuBar) override;
    // The message is not looked at: whatever it says, the same update runs.
    void UpdateUI(const QString& message) override;
    // Clears the buttons before it switches the busy row on; the message is ignored here too.
    void UpdateUIAsBusy(const QString& message) override;
    // Watches for window activation to check the assignment, and passes each event on to the base
    // class.
    bool event(QEvent* event) override;
    // Sees only objects on which this window is installed as an event filter. A new title canvas,
    // edit field or clickable label needs that installation, or its events pass by unnoticed.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Ties the base class hook to the flush the commands use, so pending typing is delivered in
    // one way wherever the request comes from.
    void FlushPendingEdits() override { FlushTyping(); }

private:
    // ---- Layout (QMFrettlingWindow_Layout.cpp) ----
    void CreateControls();
    QMEditField* NewEditField(bool frettled);
    VizuButton* NewToolbarButton(int left, int top, int width, int height, bool autoDeactivate);
    QLabel* NewToolbarLabel(int left, int top, int width, const QString& text);
    static void FitToolbarLabel(QLabel* label);
    // The style button's caption, with the style's number when there is one (-1: none).
    static void SetStyleCaption(QLabel* label, const QString& caption, int32_t styleID);
    void BindControlEvents();

    // ---- Class and events (QMFrettlingWindow.cpp) ----
    void HandleEvent_Activate();
    // Not a pure query: it flushes the frettled field first, which can make the story dirty. The
    // result is true if the assignment or its current story is dirty. The assignment and the field
    // must exist when it is called.
    bool HasUnsavedWork();
    bool HandleEvent_CancelClose();
    bool HandleEvent_CancelQuit();
    // Empties buttons, both panes, statistics, style line and picture buffers by calling the six
    // Clear methods. A new part of the window with content of its own needs a call there too.
    void HandleEvent_Clear();
    void HandleEvent_Close();
    void HandleEvent_Quit();
    void HandleEvent_Resize();
    void HandleEvent_UpdateUIAsBusy();
    // Asks the task module to stop the current task, unless p_IgnoreEvents is set.
    void HandleEvent_CancelTask();
    void SetupBusyIndicator();
    // True is passed by the busy update. The three controls of the row and the window itself go to
    // QMBusyRow, which does the work.
    void UpdateBusyIndicator(bool busy);

    // ---- Set-up and update (QMFrettlingWindow_Update.cpp) ----
    void HandleEvent_Setup(VizuSubjectObj* subject);
    void SetupToolbar();
    void HandleEvent_UpdateUI();
    void Update();
    void UpdateAppearance();
    void UpdateButtons();
    bool ShowOriginalText(bool show);
    void RefreshOriginalText();
    void RefreshFrettledText();
    // Serves two callers: clearing the whole window, and the busy update, where the texts stay and
    // only the buttons are cleared.
    void ClearButtons();
    void ClearOriginal();
    void ClearFrettled();
    void ClearStats();
    void ClearStyle();
    void ClearBuffers();

    // ---- Toolbar commands and keys (QMFrettlingWindow_Commands.cpp) ----
    void BindCommands();
    // Its answer becomes that of eventFilter: true keeps the press from the label, false lets the
    // label have it.
    bool HandleLabelMouseDown(QObject* watched);
    // Delivers the frettled field's pending text change, before anything
    // stores, switches or rebuilds the current story.
    void FlushTyping();
    void HandleEvent_GoBack();
    void HandleEvent_GoForward();
    // The key arrives as text alone. The modifiers belonging to it are in m_keyModifiers, which
    // eventFilter fills before the field sees the key.
    bool HandleEvent_KeyDown(QMEditField* field, const QString& key);
    void TogglePreference(const VizuPref<bool>& pref, const char* message);
    void HandleEvent_ToggleOriginalText();
    void HandleEvent_ToggleTags();
    void HandleEvent_ToggleInvisibles();
    void HandleEvent_ToggleWrap();
    void HandleEvent_ToggleStyle();
    void HandleEvent_ToggleLockStory();
    QMEditField* CheckedFocusedField(const QString& method) const;
    void HandleEvent_CopyStyle();
    void HandleEvent_PasteStyle();
    void HandleEvent_DelayedSelectionChanged();
    // Arrives some time after the keystroke. Code that must know of the last edits cannot wait for
    // it and flushes the field instead, as HasUnsavedWork and both cancel handlers do.
    void HandleEvent_DelayedTextChanged();

    // ---- Menus (QMFrettlingWindow_Menus.cpp) ----
    MenuItemPtr MenuBarItem(const char* name) const;
    void HandleEvent_UpdateMenuBar(const MenuItemPtr& menuBar);

    // ---- Panes (QMFrettlingWindow_Panes.cpp) ----
    void UpdateOriginal();
    void UpdateFrettled();

    // ---- Title bars, statistics and style line (QMFrettlingWindow_TitleBars.cpp) ----
    void UpdateOriginalTextTitleCanvasBuffer();
    // Prepares the picture only; drawing is left to PaintTitle. A new picture therefore becomes
    // visible with the next paint event of its canvas.
    void UpdateFrettledTextTitleCanvasBuffer();
    void UpdateStats();
    void UpdateStyle();
    // Draws the picture unscaled from the top left corner. Call it only from within the paint
    // event of the canvas; a null picture draws nothing.
    void PaintTitle(VizuCanvas* canvas, const QImage& picture);

    // Both pictures are null until first built, and a null one leaves its title bar unpainted.
    QImage p_OriginalTextTitleCanvasBuffer;
    QImage p_FrettledTextTitleCanvasBuffer;
    QString p_RatioText;
    // Starts as black, the colour in force until a ratio has set another.
    uint32_t p_RatioTextColor = 0x000000;
    // Lives as long as the window, which is made once per loaded assignment, so the notice can
    // come again after the assignment is loaded anew. The choice never to see it again is kept in
    // a preference instead.
    bool p_ShownStoriesEditedForFirstTimeDialog = false;
    // The story whose document is the frettled field's.
    std::weak_ptr<QMStory> m_frettledStory;

    // Links a toolbar label to the command it stands for. QLabel has no clicked signal, so presses
    // come through eventFilter, and the label serves as the key to a method without arguments.
    std::map<QLabel*, void (QMFrettlingWindow::*)()> m_labelCommands;
    // The modifiers of the key event a field is handling.
    Qt::KeyboardModifiers m_keyModifiers;

    // None of the control pointers from here on is deleted by this class, so each control needs a
    // Qt parent that owns it. They are null until the controls are made, which is why the cancel
    // handlers test the frettled field before flushing it.
    QMEditField* m_steOriginalContents = nullptr;
    FTScrollbar* m_scbOriginalContents = nullptr;
    FTScrollbar* m_scbOriginalContentsX = nullptr;
    VizuCanvas* m_cnvOriginalContentsTitle = nullptr;
    VizuCanvas* m_cnvFrettledContentsTitle = nullptr;
    VizuButton* m_bbnToggleOriginalContents = nullptr;
    VizuButton* m_bbnGoForward = nullptr;
    VizuButton* m_bbnGoBack = nullptr;
    VizuButton* m_bbnToggleInvisibles = nullptr;
    VizuButton* m_bbnToggleTags = nullptr;
    VizuButton* m_bbnToggleStyle = nullptr;
    VizuButton* m_bbnToggleLockStory = nullptr;
    // Holds the live document of the current story, not a copy: changing its text changes the
    // story.
    QMEditField* m_steFrettledContents = nullptr;
    FTScrollbar* m_scbFrettledContents = nullptr;
    FTScrollbar* m_scbFrettledContentsX = nullptr;
    QLabel* m_labToggleOriginalContents = nullptr;
    QLabel* m_labGoForward = nullptr;
    QLabel* m_labGoBack = nullptr;
    QLabel* m_labToggleStyle = nullptr;
    QLabel* m_labToggleTags = nullptr;
    QLabel* m_labToggleInvisibles = nullptr;
    QLabel* m_labToggleLockStory = nullptr;
    VizuButton* m_bbnPasteStyle = nullptr;
    QLabel* m_labPasteStyle = nullptr;
    QLabel* m_labCopyStyle = nullptr;
    VizuButton* m_bbnCopyStyle = nullptr;
    VizuButton* m_bbnToggleWrap = nullptr;
    QLabel* m_labToggleWrap = nullptr;
    // The status label, the cancel button and the progress bar form the busy row and are always
    // handed to QMBusyRow together, for set-up and for each update.
    QLabel* m_labStatus = nullptr;
    VizuButton* m_bbnCancel = nullptr;
    QProgressBar* m_prbBusy = nullptr;
};
