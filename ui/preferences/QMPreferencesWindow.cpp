/*
 * Fills and refreshes a tabbed preferences window and switches it between a normal and a busy
 * state. Setup takes hold of the session first, then writes the localized texts tab by tab and
 * prepares the busy row. After that, HandleEvent_UpdateUI brings the controls up to date, while
 * HandleEvent_UpdateUIAsBusy locks those that could disturb a running task. The export options
 * live in a pane of their own, loaded at setup and when the program shows the window, and saved by
 * OK. Takedown lets go of the session and the executables list.
 */
#include "ui/preferences/QMPreferencesWindow.h"

#include "app/application/QMMenuBar.h"
#include "app/installations/QMInDesignExecutables.h"
#include "app/session/QMSession.h"
#include "framework/Exceptions.h"
#include "framework/Picture.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/localization/VizuLanguages.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/tasks/VizuTask.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"
#include "library/ui/VizuModule_DialogKeys.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "ui/QMBusyRow.h"
#include "ui/QMExportOptionsContainer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

using VizuConstUtil_Language::GetTextCaption;
using VizuConstUtil_Language::GetTextHelpTag;
using VizuConstUtil_Language::GetTextTitle;

QString Text(const char* text)
{
    return QString::fromLatin1(text);
}

QString StoreCaption(const char* key)
{
    return VizuModule_Localization::GetLocalizedCaption(Text(key), QString());
}

QString StoreButtonCaption(const char* key)
{
    return VizuModule_Localization::GetLocalizedButtonCaption(Text(key), false, QString());
}

// Writes only when the text differs, so a repeated setup leaves an unchanged label alone.
void SetText(QLabel* label, const QString& text)
{
    if (label->text() != text) label->setText(text);
}

// The same check for buttons, where it matters more: Qt's setText also replaces the button's
// shortcut with the one in the new text.
void SetCaption(QAbstractButton* button, const QString& text)
{
    if (button->text() != text) button->setText(text);
}

// The icons of the add, remove and cancel buttons ("img_action_add",
// "img_action_remove", "img_action_cancel"): drawn, as the program carries
// no picture files for them.
PicturePtr ActionIcon(QChar sign)
{
    // The image starts out transparent, so only the strokes show on the button. Other signs than
    // plus, minus and x give an empty picture.
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 2.5, Qt::SolidLine, Qt::RoundCap));
    // Plus and minus share the horizontal stroke; the next line adds the vertical one for plus.
    // Both run from 4 to 16 and cross at 10, the middle of the 20 pixel image.
    if (sign == QLatin1Char('+') || sign == QLatin1Char('-'))
        painter.drawLine(QPointF(4, 10), QPointF(16, 10));
    if (sign == QLatin1Char('+')) painter.drawLine(QPointF(10, 4), QPointF(10, 16));
    if (sign == QLatin1Char('x')) {
        painter.drawLine(QPointF(5, 5), QPointF(15, 15));
        painter.drawLine(QPointF(15, 5), QPointF(5, 15));
    }
    // The painter must let go of the image before it is handed to the Picture.
    painter.end();
    return std::make_shared<Picture>(image);
}

// Shares out the list's width by the weights, no column below its minimum.
void SetColumnWidths(QTreeWidget* list, const std::vector<double>& weights, const std::vector<int>& minimums)
{
    // The weights are relative and needn't add up to a fixed sum: 3, 3, 5 and 6 total 17, so a
    // width of 340 gives columns of 60, 60, 100 and 120. An empty list of weights leaves the
    // columns alone.
    double total = 0;
    for (const double weight : weights)
        total += weight;
    // A viewport that has no width yet would make all shares zero, so the width of the list itself
    // stands in.
    const int width = list->viewport()->width() > 0 ? list->viewport()->width() : list->width() - 4;
    for (int column = 0; column < static_cast<int>(weights.size()); ++column) {
        // The cast cuts off fractions, so the columns can end up a few pixels short of the full
        // width.
        int share = static_cast<int>(width * weights[column] / total);
        // The minimums may be fewer than the weights; columns past their end, or all of them with
        // an empty list, have no lower limit.
        if (column < static_cast<int>(minimums.size())) share = std::max(share, minimums[column]);
        list->header()->resizeSection(column, share);
    }
}

} // namespace

QMPreferencesWindow::QMPreferencesWindow()
{
    Layout();
    CreateControls();
    // A dialog shows no menu bar of its own; its shortcuts still work.
    SetMenuBar(QMMenuBar::Instance(), false);
    // Return presses OK as in a dialog; the window has no cancel button for Escape.
    VizuModule_DialogKeys::AnswerReturnAndEscape(this, nullptr);
    resize(600, 540);
    // First widths, without minimums; SetupInDesignTexts shares the width out again with weights
    // of its own.
    SetColumnWidths(lsbInDesign_InDesignExecutables(), {3, 3, 5, 6}, {});
}

// ---- Set-up ----

void QMPreferencesWindow::Setup(VizuSubjectObj* subject)
{
    HandleEvent_Setup(subject);
}

void QMPreferencesWindow::HandleEvent_Setup(VizuSubjectObj* subject)
{
    // The whole setup runs inside the guard, so the exception for a subject that is no session is
    // thrown within it, before p_Session or a text has been touched.
    VizuModule_Log::Guard(QStringLiteral("QMPreferencesWindow.HandleEvent_Setup"),
                          VizuModule_Log::e_Guard::EventHandler, [&] {
                              auto* session = dynamic_cast<QMSession*>(subject);
                              if (!session)
                                  throw NilObjectException(QStringLiteral("Subject isn't a session."));
                              // Needs a session that is already owned by a shared pointer,
                              // otherwise shared_from_this throws. The window then shares
                              // ownership until HandleEvent_Takedown.
                              p_Session = session->shared_from_this();
                              p_InDesignExecutables = QMInDesignExecutables::GetNewInstance(-1, false);
                              // Comes after p_Session is set, because SetupAssignmentsTexts hands
                              // the session to the export options pane.
                              SetupTexts();
                              SetupBusyIndicator();
                          });
}

void QMPreferencesWindow::SetupTexts()
{
    VizuModule_WindowManager::SetTitle(this, GetTextTitle(Text("Preferences"), false));
    SetCaption(psbOk(), StoreButtonCaption("OK"));
    SetupAppearanceTexts();
    SetupAdvancedTexts();
    SetupEditionTexts();
    // Has to come after the captions: setting a button's text afterwards would replace the
    // shortcut given here.
    VizuModule_DialogKeys::GiveMnemonics(this);
}

void QMPreferencesWindow::SetupEditionTexts()
{
    SetupInDesignTexts();
    SetupAssignmentsTexts();
}

void QMPreferencesWindow::SetupAppearanceTexts()
{
    using VizuModule_Localization::LocalizeOption;
    // Tabs are addressed by fixed position: 0 appearance, 1 InDesign, 2 assignments, 3 advanced.
    // Moving a tab means changing the index in the matching setup method.
    tbpPreferences()->setTabText(0, GetTextTitle(Text("Preferences>>Appearance"), false));
    SetText(labAppearance_Stories(), StoreCaption("Stories"));
    LocalizeOption(Text("ToggleMasterStories"), cbxAppearance_ShowMasterStories(), {});
    LocalizeOption(Text("TogglePasteboardStories"), cbxAppearance_ShowPasteboardStories(), {});
    LocalizeOption(Text("ToggleStoryOverlays"), cbxAppearance_ShowStoryOverlays(), {});
    SetText(labAppearance_SortStories(), StoreCaption("SortStories"));
    // Emptied first so that a second setup doesn't double the entries. Qt makes the first item
    // added to an empty box current, here the top-left order, until another one is selected.
    pomAppearance_SortStories()->clear();
    for (const char* key : {"SortStories>>TopLeft", "SortStories>>LeftTop", "SortStories>>Alphabetical"})
        pomAppearance_SortStories()->addItem(StoreCaption(key));
    LocalizeOption(Text("IgnoreEmptyStories"), cbxAppearance_IgnoreEmptyStories(), {});
    LocalizeOption(Text("IgnoreLockedStories"), cbxAppearance_IgnoreLockedStories(), {});
    SetText(labAppearance_Frettling(), GetTextCaption(Text("Frettling"), false));
    // Left in English, the section's title would stand in a German window.
    SetText(labAppearance_Notes(), GetTextCaption(Text("Notes"), false));
    LocalizeOption(Text("ToggleOriginalText"), cbxAppearance_ShowOriginalText(), {});
    LocalizeOption(Text("ToggleStyleTags"), cbxAppearance_ShowTags(), {});
    LocalizeOption(Text("ToggleStyle"), cbxAppearance_ShowStyle(), {});
    LocalizeOption(Text("ToggleInvisibles"), cbxAppearance_ShowInvisibles(), {});
    LocalizeOption(Text("ToggleNotes"), cbxAppearance_ShowNotes(), {});
    LocalizeOption(Text("NoteOpacity"), cbxAppearance_NoteOpacity(), {});
    LocalizeOption(Text("NoteShadows"), cbxAppearance_NoteShadows(), {});
    LocalizeOption(Text("MinFontSize"), cbxAppearance_MinFontSize(), {});
    pomAppearance_MinFontSize()->clear();
    // The steps are uneven, so an entry's index says nothing about its size: index 2 is 12, but
    // index 3 is 14.
    for (const char* size : {"10", "11", "12", "14", "16", "18", "20", "24", "30"})
        pomAppearance_MinFontSize()->addItem(Text(size));
    LocalizeOption(Text("DisplayLightColoredFontsDarker"), cbxAppearance_DisplayLightColoredFontsDarker(),
                   {});
    LocalizeOption(Text("WrapText"), cbxAppearance_WrapText(), {});
    QSlider* slider = sldAppearance_NoteOpacityPercent();
    // With tracking on, the slider reports its value while it is being dragged and not just on
    // release.
    slider->setTracking(true);
    // Qt clamps values to this range, so setting 5 would give 20 and a note can't be turned
    // invisible by the slider.
    slider->setRange(20, 100);
    slider->setSingleStep(1);
    SetText(labAppearance_NoteOpacityPercent(), GetTextCaption(Text("Opacity"), false));
}

void QMPreferencesWindow::SetupAdvancedTexts()
{
    using VizuModule_Localization::LocalizeButton;
    using VizuModule_Localization::LocalizeOption;
    tbpPreferences()->setTabText(3, GetTextTitle(Text("Preferences>>Advanced"), false));
    SetText(labAdvanced_Language(), GetTextCaption(Text("Language"), false));
    // Cleared for the same reason as the sort orders: setup may run again.
    pomAdvanced_Languages()->clear();
    pomAdvanced_Languages()->addItems(VizuLanguages::GetNames());
    SetText(labAdvanced_Dialogs(), GetTextCaption(Text("Dialogs"), false));
    SetCaption(bbnAdvanced_ResetDialogWarnings(), StoreButtonCaption("ResetDialogs"));
    SetText(labAdvanced_Logging(), StoreCaption("LoggingOptions"));
    LocalizeButton(Text("EnableLogging"), bbnAdvanced_EnableLogging(), false, {});
    LocalizeButton(Text("SendLog"), bbnAdvanced_SendLog(), false, {});
    SetupUpdateTexts();
}

void QMPreferencesWindow::SetupUpdateTexts()
{
    using VizuModule_Localization::LocalizeOption;
    SetText(labAdvanced_Updates(), StoreCaption("UpdateOptions"));
    LocalizeOption(Text("UpdateOptions>>Auto"), cbxAdvanced_UpdateAutomatically(), {});
    LocalizeOption(Text("UpdateOptions>>IncludeBeta"), cbxAdvanced_IncludeBetaUpdates(), {});
    SetCaption(bbnAdvanced_CheckUpdates(), StoreButtonCaption("Update"));
}

void QMPreferencesWindow::SetupInDesignTexts()
{
    tbpPreferences()->setTabText(1, GetTextTitle(Text("Preferences>>InDesignExecutables"), false));
    SetText(labInDesign_Installations(), StoreCaption("InDesignExecutables"));
    SetCaption(bbnInDesign_RescanInDesignExecutables(), StoreCaption("InDesignExecutables>>Rescan"));
    QTreeWidget* list = lsbInDesign_InDesignExecutables();
    list->setToolTip(GetTextHelpTag(Text("InDesignExecutables"), false));
    list->setColumnCount(4);
    list->setHeaderHidden(false);
    QStringList headings;
    // The order of these keys fixes the columns; the weights and minimums below and the sorting by
    // column 0 rely on it.
    for (const char* key : {"Name", "Preferred", "InDesignHasQuillmateMenusInstalled", "FilePath"})
        headings << GetTextTitle(Text(key), false);
    list->setHeaderLabels(headings);
    // The minimums can push the columns past the list's width: at 430 pixels the shares are about
    // 95, 50, 75 and 210, and the first three are raised to 100, 60 and 80, which makes about 450.
    // The file path has no minimum.
    SetColumnWidths(list, {1.9, 1, 1.5, 4.2}, {100, 60, 80});
    // Lifts the style's own lower limit on column width; the minimums above count only while the
    // widths are being shared out.
    list->header()->setMinimumSectionSize(0);
    // The indicator draws the arrow in the heading, and the call after it sorts the rows to match.
    list->header()->setSortIndicator(0, Qt::AscendingOrder);
    list->sortItems(0, Qt::AscendingOrder);
    list->setFocus();
    bbnInDesign_AddInDesignExecutable()->cp_Icon(ActionIcon(QLatin1Char('+')));
    bbnInDesign_RemoveInDesignExecutable()->cp_Icon(ActionIcon(QLatin1Char('-')));
    labInDesign_Error()->clear();
}

void QMPreferencesWindow::SetupAssignmentsTexts()
{
    tbpPreferences()->setTabText(2, GetTextTitle(Text("Preferences>>Assignments"), false));
    grbAssignment_ExportOptions()->setTitle(StoreCaption("ExportOptions"));
    // The pane gets its session before it loads the options; showEvent repeats the load but not
    // this step.
    stdExportOptions()->Setup(p_Session);
    stdExportOptions()->Load();
    grbAssignment_ImportOptions()->setTitle(StoreCaption("ImportOptions"));
    SetCaption(cbxAssignment_ImportRemoveExported(), StoreCaption("ImportRemoveAssignmentFile"));
}

// ---- Refresh ----

void QMPreferencesWindow::UpdateUI(const QString&)
{
    HandleEvent_UpdateUI();
}

void QMPreferencesWindow::UpdateUIAsBusy(const QString&)
{
    HandleEvent_UpdateUIAsBusy();
}

// The way back from the busy state as well as the ordinary refresh, so it also has to undo what
// HandleEvent_UpdateUIAsBusy did.
void QMPreferencesWindow::HandleEvent_UpdateUI()
{
    UpdateDialogPrefs();
    UpdateInDesignExecutable();
    UpdateInDesignExecutables();
    // Releases the lock that HandleEvent_UpdateUIAsBusy puts on the assignment controls.
    SetAssignmentControlsEnabled(true);
    UpdateNotePrefs();
    UpdateStoryPrefs();
    UpdateFrettlingPrefs();
    UpdateIgnorePrefs();
    UpdateAdvancedPrefs();
    UpdateBusyIndicator(false);
}

// Locks the controls for the executables and the assignments while a task runs and shows the busy
// row; it leaves the stored preferences unread.
void QMPreferencesWindow::HandleEvent_UpdateUIAsBusy()
{
    using VizuGUIConstUtil_UI::SetControlEnabled;
    SetControlEnabled(lsbInDesign_InDesignExecutables(), false);
    SetControlEnabled(bbnInDesign_AddInDesignExecutable(), false);
    SetControlEnabled(bbnInDesign_RemoveInDesignExecutable(), false);
    SetControlEnabled(bbnInDesign_RescanInDesignExecutables(), false);
    // A running task owns the open assignment: nothing here may re-sort or store it meanwhile.
    SetAssignmentControlsEnabled(false);
    UpdateBusyIndicator(true);
}

void QMPreferencesWindow::ClearWindow()
{
    ClearInDesignVersions();
}

// A spontaneous show comes from the window system, for example when a minimised window is
// restored. It neither reloads the export options, which would drop edits not yet saved, nor takes
// the focus. Before Setup and after Takedown there is no session, so the load is skipped then too.
void QMPreferencesWindow::showEvent(QShowEvent* event)
{
    // The export dialog may have changed the export options since the pane last read them.
    if (!event->spontaneous() && stdExportOptions() && p_Session) stdExportOptions()->Load();
    VizuWindow::showEvent(event);
    // Asked for with Edit > Preferences, the window is the one the user works in
    // next; a window manager does not focus a utility window of its own accord.
    if (event->spontaneous()) return;
    activateWindow();
    raise();
}

// ---- Busy row ----

void QMPreferencesWindow::SetupBusyIndicator()
{
    QMBusyRow::Setup(bbnCancel(), prbBusy(), labStatus(), ActionIcon(QLatin1Char('x')));
}

void QMPreferencesWindow::UpdateBusyIndicator(bool busy)
{
    QMBusyRow::Update(this, bbnCancel(), prbBusy(), labStatus(), busy);
}

void QMPreferencesWindow::HandleEvent_CancelTask()
{
    // Clicks that arrive while the window ignores events must not stop the task.
    if (p_IgnoreEvents) return;
    VizuModule_Tasks::StopCurrentTask();
}

// ---- OK, quit, take-down ----

void QMPreferencesWindow::HandleEvent_OK()
{
    // Saved before closing, because the next show loads the options afresh and would overwrite
    // what the pane still held.
    stdExportOptions()->Save();
    close();
}

void QMPreferencesWindow::Quit()
{
    HandleEvent_Quit();
}

void QMPreferencesWindow::HandleEvent_Quit()
{
    // The session is null before Setup and after HandleEvent_Takedown; quitting does nothing then.
    if (p_Session) p_Session->Quit();
}

void QMPreferencesWindow::Takedown()
{
    HandleEvent_Takedown();
}

// Gives up the window's share of both objects. The null checks in HandleEvent_Quit and showEvent
// let those two still be called afterwards.
void QMPreferencesWindow::HandleEvent_Takedown()
{
    p_Session.reset();
    p_InDesignExecutables.reset();
}
