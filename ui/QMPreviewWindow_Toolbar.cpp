/*
 * Dresses the toolbar, ties its controls to the window's commands and keeps their enabled and
 * toggle states current. BindControlEvents gives a button and its caption the same handler: the
 * button through its Action signal, the caption through the event filter and m_labelCommands.
 * UpdateButtons reads the states from the notes, stories, spreads and canvas, while ClearButtons
 * switches the commands off. The event filter also passes the canvas's wheel and context menu
 * events to the window.
 */
#include "framework/Edition.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"
#include "model/assignment/QMAssignment.h"
#include "model/notes/QMNotes.h"
#include "model/spreads/QMSpreads.h"
#include "model/stories/QMStories.h"
#include "ui/QMActionPictures.h"
#include "ui/QMPreviewWindow.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QLabel>
#include <QWheelEvent>

namespace {

// Switches a button and its caption together. HandleLabelMouseDown asks the caption, not the
// button, whether the command may run, so the two must not differ.
void SetEnabled(QWidget* button, QWidget* label, bool enabled)
{
    VizuGUIConstUtil_UI::SetControlEnabled(button, enabled);
    VizuGUIConstUtil_UI::SetControlEnabled(label, enabled);
}

} // namespace

// Gives each button its picture and each caption its localized text, one table row per pair. A new
// toolbar command needs a row here and one in each table of BindControlEvents.
void QMPreviewWindow::SetupToolbar()
{
    struct Entry
    {
        VizuButton* button;
        QLabel* label;
        const char* key;
        const char* picture;
        // True for the two buttons that show an on or off state; UpdateButtons sets their value
        // from the collections.
        bool toggle;
    };
    const Entry entries[] = {
        {m_bbnPreviousSpread, m_labPreviousSpread, "PreviousSpread", "img_action_previouspage", false},
        {m_bbnNextSpread, m_labNextSpread, "NextSpread", "img_action_nextpage", false},
        {m_bbnPreviousStory, m_labPreviousStory, "PreviousStory", "img_action_previousstory", false},
        {m_bbnNextStory, m_labNextStory, "NextStory", "img_action_nextstory", false},
        {m_bbnFrettleStory, m_labFrettleStory, "FrettleStory", "img_action_frettle", false},
        {m_bbnAddNote, m_labAddNote, "AddNote", "img_action_addnote", false},
        {m_bbnToggleNotes, m_labToggleNotes, "ToggleNotes", "img_action_shownotes", true},
        {m_bbnToggleStoryOverlays, m_labToggleStoryOverlays, "ToggleStoryOverlays",
         "img_action_showstoryoverlays", true},
        {m_bbnZoomIn, m_labZoomIn, "ZoomIn", "img_action_zoomin", false},
        {m_bbnZoomOut, m_labZoomOut, "ZoomOut", "img_action_zoomout", false},
        {m_bbnZoomToFit, m_labZoomToFit, "ZoomToFit", "img_action_zoompage", false},
        {m_bbnSaveAssignment, m_labSaveAssignment, "SaveAssignment", "img_action_save", false},
    };
    // Kept apart from the loop because the send-back pair, set up on a condition below, goes
    // through the same steps.
    const auto setup = [this](const Entry& entry) {
        entry.button->cp_Icon(QMActionPictures::Get(QString::fromLatin1(entry.picture)));
        if (entry.toggle) entry.button->cp_Toggle(true);
        VizuModule_Localization::LocalizeButton(QString::fromLatin1(entry.key), entry.button, entry.label,
                                                true, QString());
        // Must follow the localization, as the label's width is measured from the text it now
        // holds.
        FitToolbarLabel(entry.label);
    };
    for (const Entry& entry : entries)
        setup(entry);
    // Only the recipient sends the work back.
    if (Edition::IsRecipient())
        setup({m_bbnSendBackAssignment, m_labSendBackAssignment, "SendBackAssignment", "img_action_sendback",
               false});
}

// Called at the end of CreateControls, when all controls exist. The Cancel button is the one
// button here without a caption, so it appears in the first table alone.
void QMPreviewWindow::BindControlEvents()
{
    const std::pair<VizuButton*, void (QMPreviewWindow::*)()> buttons[] = {
        {m_bbnNextStory, &QMPreviewWindow::HandleEvent_NextStory},
        {m_bbnPreviousStory, &QMPreviewWindow::HandleEvent_PreviousStory},
        {m_bbnToggleNotes, &QMPreviewWindow::HandleEvent_ToggleNotes},
        {m_bbnAddNote, &QMPreviewWindow::HandleEvent_AddNoteFromToolbar},
        {m_bbnPreviousSpread, &QMPreviewWindow::HandleEvent_PreviousSpread},
        {m_bbnNextSpread, &QMPreviewWindow::HandleEvent_NextSpread},
        {m_bbnZoomIn, &QMPreviewWindow::HandleEvent_ZoomIn},
        {m_bbnFrettleStory, &QMPreviewWindow::HandleEvent_Frettle},
        {m_bbnZoomOut, &QMPreviewWindow::HandleEvent_ZoomOut},
        {m_bbnZoomToFit, &QMPreviewWindow::HandleEvent_ZoomToFit},
        {m_bbnToggleStoryOverlays, &QMPreviewWindow::HandleEvent_ToggleStoryOverlays},
        {m_bbnSaveAssignment, &QMPreviewWindow::HandleEvent_SaveAssignment},
        {m_bbnSendBackAssignment, &QMPreviewWindow::HandleEvent_SendBackAssignment},
        {m_bbnCancel, &QMPreviewWindow::HandleEvent_CancelTask},
    };
    for (const auto& [button, command] : buttons)
        connect(button, &VizuButton::Action, this, command);
    const std::pair<QLabel*, void (QMPreviewWindow::*)()> labels[] = {
        {m_labNextStory, &QMPreviewWindow::HandleEvent_NextStory},
        {m_labPreviousStory, &QMPreviewWindow::HandleEvent_PreviousStory},
        {m_labToggleNotes, &QMPreviewWindow::HandleEvent_ToggleNotes},
        {m_labAddNote, &QMPreviewWindow::HandleEvent_AddNoteFromToolbar},
        {m_labPreviousSpread, &QMPreviewWindow::HandleEvent_PreviousSpread},
        {m_labNextSpread, &QMPreviewWindow::HandleEvent_NextSpread},
        {m_labZoomIn, &QMPreviewWindow::HandleEvent_ZoomIn},
        {m_labFrettleStory, &QMPreviewWindow::HandleEvent_Frettle},
        {m_labZoomOut, &QMPreviewWindow::HandleEvent_ZoomOut},
        {m_labZoomToFit, &QMPreviewWindow::HandleEvent_ZoomToFit},
        {m_labToggleStoryOverlays, &QMPreviewWindow::HandleEvent_ToggleStoryOverlays},
        {m_labSaveAssignment, &QMPreviewWindow::HandleEvent_SaveAssignment},
        {m_labSendBackAssignment, &QMPreviewWindow::HandleEvent_SendBackAssignment},
    };
    for (const auto& [label, command] : labels) {
        // A QLabel has no click signal, so the filter sees the press and this map leads from the
        // label to its command.
        m_labelCommands[label] = command;
        label->installEventFilter(this);
    }
    // The status label gets the filter but no entry in the map; HandleLabelMouseDown deals with it
    // before looking there.
    m_labStatus->installEventFilter(this);
    m_cnvPreview->installEventFilter(this);
    BindPointerEvents();
}

// Returning true stops an event here, and false lets it go on to the watched control. A context
// menu event on the canvas ends here, while a wheel event is acted on and still reaches the
// canvas, since HandleWheelEvent returns false.
bool QMPreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_cnvPreview) {
        if (event->type() == QEvent::Wheel) return HandleWheelEvent(static_cast<QWheelEvent*>(event));
        if (event->type() == QEvent::ContextMenu)
            return HandleContextMenuEvent(static_cast<QContextMenuEvent*>(event));
    }
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QLabel*>(watched))
        return HandleLabelMouseDown(watched);
    return QMAssignmentDocumentWindowBase::eventFilter(watched, event);
}

bool QMPreviewWindow::HandleLabelMouseDown(QObject* watched)
{
    if (watched == m_labStatus) {
        // Paints the label at once rather than when control returns to the event loop.
        m_labStatus->repaint();
        return false;
    }
    const auto found = m_labelCommands.find(static_cast<QLabel*>(watched));
    if (found == m_labelCommands.end()) return false;
    // An event filter runs before the widget's own handling and so sees presses on a disabled
    // caption too; without this check they would start the command.
    if (found->first->isEnabled()) (this->*found->second)();
    return false;
}

// Sets the whole toolbar from the model. It needs the notes, stories and spreads to be there, as
// it asks all three, and ends with the zoom buttons, whose state comes from the canvas.
void QMPreviewWindow::UpdateButtons()
{
    const auto notes = cp_Notes();
    const auto stories = cp_Stories();
    const auto spreads = cp_Spreads();
    const bool notesShown = notes->ShowNotes();
    const bool outlinesShown = stories->ShowStoryOverlays();
    const bool storyCurrent = stories->HasCurrent();
    const bool previousStory = stories->CanSelectPreviousStory();
    const bool nextStory = stories->CanSelectNextStory();
    const bool previousSpread = spreads->CanSelectPreviousSpread();
    const bool nextSpread = spreads->CanSelectNextSpread();
    SetEnabled(m_bbnPreviousStory, m_labPreviousStory, previousStory);
    SetEnabled(m_bbnNextStory, m_labNextStory, nextStory);
    SetEnabled(m_bbnPreviousSpread, m_labPreviousSpread, previousSpread);
    SetEnabled(m_bbnNextSpread, m_labNextSpread, nextSpread);
    SetEnabled(m_bbnFrettleStory, m_labFrettleStory, storyCurrent);
    // Adding a note, the toggles, saving and sending back depend on no selection. They are still
    // enabled on each update, because ClearButtons may have switched them off.
    SetEnabled(m_bbnAddNote, m_labAddNote, true);
    SetEnabled(m_bbnToggleNotes, m_labToggleNotes, true);
    VizuGUIConstUtil_UI::SetButtonValue(m_bbnToggleNotes, notesShown);
    SetEnabled(m_bbnToggleStoryOverlays, m_labToggleStoryOverlays, true);
    VizuGUIConstUtil_UI::SetButtonValue(m_bbnToggleStoryOverlays, outlinesShown);
    SetEnabled(m_bbnSaveAssignment, m_labSaveAssignment, true);
    SetEnabled(m_bbnSendBackAssignment, m_labSendBackAssignment, true);
    UpdateZoomButtons();
}

// Separate from UpdateButtons because the canvas reports a changed zoom through
// PreviewZoomChanged, and then just these three pairs need a new state.
void QMPreviewWindow::UpdateZoomButtons()
{
    const QMPreviewCanvas& canvas = *m_cnvPreview;
    SetEnabled(m_bbnZoomIn, m_labZoomIn, canvas.CanZoomIn());
    SetEnabled(m_bbnZoomOut, m_labZoomOut, canvas.CanZoomOut());
    SetEnabled(m_bbnZoomToFit, m_labZoomToFit, canvas.CanZoomToFit());
}

// Switches commands off without asking the model or the canvas, so it does not depend on the
// collections. The next UpdateButtons enables again what is possible.
void QMPreviewWindow::ClearButtons()
{
    const std::pair<QWidget*, QWidget*> first[] = {
        {m_bbnPreviousStory, m_labPreviousStory},   {m_bbnNextStory, m_labNextStory},
        {m_bbnPreviousSpread, m_labPreviousSpread}, {m_bbnNextSpread, m_labNextSpread},
        {m_bbnFrettleStory, m_labFrettleStory},     {m_bbnAddNote, m_labAddNote},
        {m_bbnToggleNotes, m_labToggleNotes},
    };
    for (const auto& [button, label] : first)
        SetEnabled(button, label, false);
    // Shows the toggle as off while it is disabled; the setting held by the notes is not changed,
    // and UpdateButtons reads it again.
    VizuGUIConstUtil_UI::SetButtonValue(m_bbnToggleNotes, false);
    // The story-outline pair stays as the last update left it.
    const std::pair<QWidget*, QWidget*> second[] = {
        {m_bbnSaveAssignment, m_labSaveAssignment},
        {m_bbnSendBackAssignment, m_labSendBackAssignment},
        {m_bbnZoomIn, m_labZoomIn},
        {m_bbnZoomOut, m_labZoomOut},
        {m_bbnZoomToFit, m_labZoomToFit},
    };
    for (const auto& [button, label] : second)
        SetEnabled(button, label, false);
}
