/*
 * Ties the toolbar buttons, their caption labels and the two edit fields to command methods, and
 * carries those commands out on the assignment, its stories and the preferences. A button arrives
 * through its Action signal, a label through a map looked up on mouse down, a field through its
 * callbacks. The commands here do nothing while p_IgnoreEvents is set, the flag that is raised
 * while the window refreshes its own controls. Commands that leave, save or lock the current story
 * first flush typing the field still holds back, so that the delayed change reaches the story it
 * was typed into.
 */
#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuButton.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMPrefs.h"
#include "model/base/QMSessionObj.h"
#include "model/stories/QMStories.h"
#include "model/stories/QMStory.h"
#include "ui/QMEditField.h"
#include "ui/QMFrettlingWindow.h"

#include <QEvent>
#include <QLabel>

using VizuModule_Log::e_Guard;

namespace {

// Compared with the first character of the key string that the edit field passes on, not with
// Qt::Key values.
constexpr int32_t kLeftArrow = 28;
constexpr int32_t kRightArrow = 29;

} // namespace

// ---- Binding ----------------------------------------------------------------------------------

void QMFrettlingWindow::BindCommands()
{
    // Member function pointers let one loop make all the connections. The cancel button stands
    // only in this table; the label table below has no entry for it.
    const std::pair<VizuButton*, void (QMFrettlingWindow::*)()> buttons[] = {
        {m_bbnGoBack, &QMFrettlingWindow::HandleEvent_GoBack},
        {m_bbnGoForward, &QMFrettlingWindow::HandleEvent_GoForward},
        {m_bbnToggleOriginalContents, &QMFrettlingWindow::HandleEvent_ToggleOriginalText},
        {m_bbnToggleTags, &QMFrettlingWindow::HandleEvent_ToggleTags},
        {m_bbnToggleInvisibles, &QMFrettlingWindow::HandleEvent_ToggleInvisibles},
        {m_bbnToggleStyle, &QMFrettlingWindow::HandleEvent_ToggleStyle},
        {m_bbnToggleWrap, &QMFrettlingWindow::HandleEvent_ToggleWrap},
        {m_bbnCopyStyle, &QMFrettlingWindow::HandleEvent_CopyStyle},
        {m_bbnPasteStyle, &QMFrettlingWindow::HandleEvent_PasteStyle},
        {m_bbnToggleLockStory, &QMFrettlingWindow::HandleEvent_ToggleLockStory},
        {m_bbnCancel, &QMFrettlingWindow::HandleEvent_CancelTask},
    };
    for (const auto& [button, command] : buttons)
        connect(button, &VizuButton::Action, this, command);
    const std::pair<QLabel*, void (QMFrettlingWindow::*)()> labels[] = {
        {m_labGoBack, &QMFrettlingWindow::HandleEvent_GoBack},
        {m_labGoForward, &QMFrettlingWindow::HandleEvent_GoForward},
        {m_labToggleOriginalContents, &QMFrettlingWindow::HandleEvent_ToggleOriginalText},
        {m_labToggleTags, &QMFrettlingWindow::HandleEvent_ToggleTags},
        {m_labToggleInvisibles, &QMFrettlingWindow::HandleEvent_ToggleInvisibles},
        {m_labToggleStyle, &QMFrettlingWindow::HandleEvent_ToggleStyle},
        {m_labToggleWrap, &QMFrettlingWindow::HandleEvent_ToggleWrap},
        {m_labCopyStyle, &QMFrettlingWindow::HandleEvent_CopyStyle},
        {m_labPasteStyle, &QMFrettlingWindow::HandleEvent_PasteStyle},
        {m_labToggleLockStory, &QMFrettlingWindow::HandleEvent_ToggleLockStory},
    };
    // QLabel has no click signal, so the command is stored under the label's pointer and the event
    // filter brings the press to HandleLabelMouseDown, which looks it up.
    for (const auto& [label, command] : labels) {
        m_labelCommands[label] = command;
        label->installEventFilter(this);
    }
    m_labStatus->installEventFilter(this);
    m_steOriginalContents->installEventFilter(this);
    m_steFrettledContents->installEventFilter(this);

    for (QMEditField* field : {m_steOriginalContents, m_steFrettledContents}) {
        // The field pointer is captured by value, because the loop variable is gone by the time
        // the callback runs.
        field->fieldEvents().KeyDown = [this, field](const QString& key) {
            return HandleEvent_KeyDown(field, key);
        };
        field->fieldEvents().DelayedSelectionChanged = [this] { HandleEvent_DelayedSelectionChanged(); };
    }
    // Only the editable field reports text changes; the other one is created read-only.
    m_steFrettledContents->fieldEvents().DelayedTextChanged = [this] { HandleEvent_DelayedTextChanged(); };
    // No word is marked in this window.
    m_steFrettledContents->hostEvents().SpellCheckWord = [](const QString&) { return false; };
    m_steFrettledContents->hostEvents().SpellCheckParagraph = [](const QString&) {
        return std::vector<FTSpellCheckWord>();
    };
}

// Runs the command stored for a pressed label. It returns false on every path, so the press is
// never reported as consumed.
bool QMFrettlingWindow::HandleLabelMouseDown(QObject* watched)
{
    if (watched == m_labStatus) {
        update();
        return false;
    }
    const auto found = m_labelCommands.find(static_cast<QLabel*>(watched));
    if (found == m_labelCommands.end()) return false;
    // The caption obeys its own enabled state, which UpdateStyle sets together with that of the
    // button for copy and paste.
    if (found->first->isEnabled()) (this->*found->second)();
    return false;
}

// ---- Commands ---------------------------------------------------------------------------------

void QMFrettlingWindow::FlushTyping()
{
    // Forces out the pending text change, which HandleEvent_DelayedTextChanged answers by marking
    // the current story dirty. It must run while p_IgnoreEvents is false, or that handler returns
    // without recording the change.
    m_steFrettledContents->FlushDelayedTextChanged();
}

void QMFrettlingWindow::HandleEvent_GoBack()
{
    if (p_IgnoreEvents) return;
    // The last keystrokes belong to the story being left.
    FlushTyping();
    p_Assignment->cp_Stories()->GoBack();
}

void QMFrettlingWindow::HandleEvent_GoForward()
{
    if (p_IgnoreEvents) return;
    FlushTyping();
    p_Assignment->cp_Stories()->GoForward();
}

// Returns true only when Ctrl+Alt+arrow was turned into a move to another story. Any other key, or
// an arrow with no story in its direction, returns false and flushes nothing.
bool QMFrettlingWindow::HandleEvent_KeyDown(QMEditField* field, const QString& key)
{
    if (p_IgnoreEvents || key.isEmpty()) return false;
    // Only the first UTF-16 unit counts; the empty test above is what makes at(0) valid.
    const int32_t code = key.at(0).unicode();
    (void)field;
    // The modifiers of the key's own event: the text kit keeps no Alt.
    const bool navigation =
        m_keyModifiers.testFlag(Qt::ControlModifier) && m_keyModifiers.testFlag(Qt::AltModifier);
    if (!navigation) return false;
    const auto stories = p_Assignment->cp_Stories();
    if (code == kLeftArrow && stories->CanGoBack()) {
        FlushTyping();
        stories->GoBack();
        return true;
    }
    if (code == kRightArrow && stories->CanGoFoward()) {
        FlushTyping();
        stories->GoForward();
        return true;
    }
    return false;
}

// Raises the appearance flag and flips the preference before the listeners are told, so a listener
// that reads either one finds the new state. A preference that was true is stored as false, and
// the reverse.
void QMFrettlingWindow::TogglePreference(const VizuPref<bool>& pref, const char* message)
{
    if (p_IgnoreEvents) return;
    p_Assignment->SetChanged(QMAssignment::kChangedAppearance, true);
    pref.Set(!pref.Get(), false);
    if (const auto session = p_Assignment->cp_Session())
        session->NotifyAllListeners(QString::fromLatin1(message));
}

void QMFrettlingWindow::HandleEvent_ToggleOriginalText()
{
    TogglePreference(QMPrefs::kShowOriginalText, "Toggle Original Text");
}

void QMFrettlingWindow::HandleEvent_ToggleTags()
{
    TogglePreference(QMPrefs::kShowStyleRunTags, "Toggle Style Tags");
}

void QMFrettlingWindow::HandleEvent_ToggleInvisibles()
{
    TogglePreference(QMPrefs::kShowInvisibles, "Toggle Invisibles");
}

void QMFrettlingWindow::HandleEvent_ToggleWrap()
{
    TogglePreference(QMPrefs::kWrapText, "Toggle Text Wrapping");
}

// Unlike the plain toggles, this one changes how the text itself is filled in, so both panes must
// be rebuilt and the command is refused while a task runs.
void QMFrettlingWindow::HandleEvent_ToggleStyle()
{
    if (p_IgnoreEvents) return;
    if (VizuModule_Tasks::IsTaskRunning()) {
        VizuModule_Log::LogWarning(QStringLiteral(
            "QMFrettlingWindow.HandleEvent_ToggleStyle : Task is running, ignore toggling style."));
        return;
    }
    const auto stories = p_Assignment->cp_Stories();
    FlushTyping();
    // Saving has to come before the preference flips, because the field still holds text laid out
    // under the old setting. UpdateFrettled also leaves the field alone while its story is dirty,
    // so unsaved typing would hold back the refill.
    stories->SaveChanges();
    QMPrefs::kShowStyleDetails.Set(!QMPrefs::kShowStyleDetails.Get(), false);
    stories->UpdateDisplayPreferences(true);
    // The two text flags are what make UpdateFrettled and UpdateOriginal refill their fields; the
    // appearance flag alone would not.
    p_Assignment->MarkChanged({QMAssignment::kChangedAppearance, QMAssignment::kChangedEditedText,
                               QMAssignment::kChangedOriginalText});
    if (const auto session = p_Assignment->cp_Session())
        session->NotifyAllListeners(QStringLiteral("Toggle Style"));
}

void QMFrettlingWindow::HandleEvent_ToggleLockStory()
{
    if (p_IgnoreEvents) return;
    if (VizuModule_Tasks::IsTaskRunning()) {
        VizuModule_Log::LogWarning(QStringLiteral(
            "QMFrettlingWindow.HandleEvent_ToggleLockStory : Task is running, ignore setting complete."));
        return;
    }
    const QString method = QStringLiteral("QMFrettlingWindow.HandleEvent_ToggleLockStory");
    VizuModule_Log::Guard(method, e_Guard::EventHandler, [&] {
        // The last keystrokes are delivered before the lock state flips, so they count as an edit
        // made under the old state.
        FlushTyping();
        const auto stories = p_Assignment->cp_Stories();
        stories->Notify_SetCurrentLocked(!stories->IsCurrentStoryLocked());
    });
}

// Returns the focused field or null, and callers must test for null. With no focus, the empty
// Variant is handed to CheckIsValid just for its report under the caller's method name; its result
// is not used.
QMEditField* QMFrettlingWindow::CheckedFocusedField(const QString& method) const
{
    QMEditField* field = GetFocusedEditField();
    if (!field) {
        VizuConstUtil_ValidObj::CheckIsValid(method, Variant(), QStringLiteral("Edit Field"), true);
        return nullptr;
    }
    return field;
}

void QMFrettlingWindow::HandleEvent_CopyStyle()
{
    if (p_IgnoreEvents) return;
    QMEditField* field = CheckedFocusedField(QStringLiteral("QMFrettlingWindow.HandleEvent_CopyStyle"));
    if (!field) return;
    // Copying leaves the text as it was, so nothing is flushed and the story is not marked dirty.
    field->HandleEvent_CopyStyle();
    p_Assignment->NotifyAllListeners(QStringLiteral("Copied Style"));
}

void QMFrettlingWindow::HandleEvent_PasteStyle()
{
    if (p_IgnoreEvents) return;
    QMEditField* field = CheckedFocusedField(QStringLiteral("QMFrettlingWindow.HandleEvent_PasteStyle"));
    // The original pane is created read-only, so a paste with the focus there ends here.
    if (!field || field->ReadOnly || field->isLocked()) return;
    field->HandleEvent_PasteStyle();
    // The paste is an edit like typing: delivered now, with the story it belongs to.
    FlushTyping();
    // Marked directly as well, so the story is dirty even if the flush had no pending change to
    // deliver.
    p_Assignment->cp_Stories()->SetCurrentDirty(true);
    p_Assignment->NotifyAllListeners(QStringLiteral("Pasted Style"));
}

void QMFrettlingWindow::HandleEvent_DelayedSelectionChanged()
{
    if (p_IgnoreEvents) return;
    // UpdateStyle and UpdateButtons change controls; the flag keeps events caused by that from
    // being taken as user commands. The test above means it was false on entry, so setting it back
    // to false restores it.
    p_IgnoreEvents = true;
    UpdateStyle();
    UpdateButtons();
    p_IgnoreEvents = false;
}

// Relies on UpdateFrettled, which gives a story the field's document when it fills the field and
// takes it away before another text goes in. Without stories or a current story, the change is
// dropped.
void QMFrettlingWindow::HandleEvent_DelayedTextChanged()
{
    if (p_IgnoreEvents) return;
    const auto stories = p_Assignment->cp_Stories();
    const QMStoryPtr story = stories ? stories->GetCurrentStory() : nullptr;
    // A change that arrives while the field is handed from one story to the
    // next belongs to neither: only the story that holds the field's document
    // takes it.
    if (!story || story->cp_Document() != m_steFrettledContents->getDoc()) return;
    stories->SetCurrentDirty(true);
    p_Assignment->NotifyAllListeners(QStringLiteral("Changed current story"));
}
