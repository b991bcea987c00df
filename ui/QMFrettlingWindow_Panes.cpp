/*
 * Refills the two panes from the current story when the assignment's change flags ask for it. Each
 * update clears its field, lets the story populate the field's document under the display
 * preferences, redraws, and lowers its flag. The editable pane also ties the story to the field's
 * document, which is how later typing finds its story. m_frettledStory remembers that tie so that
 * it can be undone before another text goes in.
 */
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMPrefs.h"
#include "model/stories/QMStories.h"
#include "model/stories/QMStory.h"
#include "ui/QMEditField.h"
#include "ui/QMFrettlingWindow.h"

namespace {

struct DisplayPrefs
{
    bool darken = false;
    bool styleDetails = false;
    // -1 means no minimum. A stored minimum of 9 is passed on as 9 only while its own switch is
    // on.
    int32_t minimumFontSize = -1;
};

// Read afresh at each rebuild.
DisplayPrefs ReadDisplayPrefs()
{
    DisplayPrefs prefs;
    prefs.darken = QMPrefs::kDisplayLightColoredFontsDarker.Get();
    prefs.styleDetails = QMPrefs::kShowStyleDetails.Get();
    const int32_t minimum = QMPrefs::kMinFontSize.Get();
    prefs.minimumFontSize = QMPrefs::kUseMinFontSize.Get() ? minimum : -1;
    return prefs;
}

} // namespace

void QMFrettlingWindow::UpdateOriginal()
{
    const auto stories = p_Assignment->cp_Stories();
    const auto combStyles = p_Assignment->cp_CombStyles();
    // Comes first because the hidden test below depends on it. A change of visibility forces a
    // refill by itself, as the pane is cleared while hidden.
    const bool visibilityChanged = ShowOriginalText(QMPrefs::kShowOriginalText.Get());
    if (visibilityChanged || p_Assignment->HasChangedFor(QMAssignment::kChangedOriginalText)) {
        if (m_steOriginalContents->isHidden() || !stories || !stories->HasCurrent()) {
            ClearOriginal();
        } else {
            VizuGUIConstUtil_UI::SetControlEnabled(m_steOriginalContents, true);
            m_steOriginalContents->Clear();
            // Set again after the field has been enabled and cleared, so that the original stays
            // read-only.
            m_steOriginalContents->ReadOnly = true;
            const QMStoryPtr story = stories->GetCurrentStory();
            // If the story fails this check, the field stays empty, since it was cleared above.
            if (VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("QMFrettlingWindow.UpdateOriginal"),
                                                     Variant(story), QStringLiteral("Story"), true)) {
                const DisplayPrefs prefs = ReadDisplayPrefs();
                story->Populate_OriginalDocument(combStyles, m_steOriginalContents->getDoc(),
                                                 prefs.styleDetails, prefs.minimumFontSize, prefs.darken);
                m_steOriginalContents->update(true, true, 0);
                RefreshOriginalText();
            }
        }
    }
    // Lowered even when the pane is hidden; nothing is lost, because showing it again triggers the
    // refill.
    p_Assignment->SetChanged(QMAssignment::kChangedOriginalText, false);
}

// Refills the editable pane. The early return for unsaved typing skips the last line, so the flag
// stays raised and a later call tries again once the story is no longer dirty.
void QMFrettlingWindow::UpdateFrettled()
{
    if (p_Assignment->HasChangedFor(QMAssignment::kChangedEditedText)) {
        const auto stories = p_Assignment->cp_Stories();
        const auto combStyles = p_Assignment->cp_CombStyles();
        // Typing not yet stored is newer than anything the story could refill
        // the field with: the field stays until the story has taken it.
        if (const QMStoryPtr shown = m_frettledStory.lock();
            shown && stories && stories->HasCurrent() && stories->GetCurrentStory() == shown &&
            stories->IsCurrentDirty() && shown->cp_Document() == m_steFrettledContents->getDoc())
            return;
        // The field's document is about to hold another text: the story that
        // had it must not store that text as its own.
        if (const QMStoryPtr previous = m_frettledStory.lock();
            previous && previous->cp_Document() == m_steFrettledContents->getDoc())
            previous->cp_Document(nullptr);
        // The link is weak and does not keep a story alive; lock() gives null for one that is
        // gone.
        m_frettledStory.reset();
        if (!stories || !stories->HasCurrent()) {
            ClearFrettled();
        } else {
            VizuGUIConstUtil_UI::SetControlEnabled(m_steFrettledContents, true);
            m_steFrettledContents->Clear();
            const QMStoryPtr story = stories->GetCurrentStory();
            if (VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("QMFrettlingWindow.UpdateFrettled"),
                                                     Variant(story), QStringLiteral("Story"), true)) {
                const DisplayPrefs prefs = ReadDisplayPrefs();
                story->Populate_FrettledDocument(combStyles, m_steFrettledContents->getDoc(),
                                                 prefs.styleDetails, prefs.minimumFontSize, prefs.darken);
                // Tied only after the fill. From here on HandleEvent_DelayedTextChanged accepts
                // changes in this field as edits of this story.
                story->cp_Document(m_steFrettledContents->getDoc());
                m_frettledStory = story;
                m_steFrettledContents->update(true, true, 0);
                RefreshFrettledText();
            }
        }
    }
    p_Assignment->SetChanged(QMAssignment::kChangedEditedText, false);
}
