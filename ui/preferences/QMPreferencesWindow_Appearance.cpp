/*
 * Carries the Appearance page's choices into the preferences and the open assignment. A handler
 * leaves at once under p_IgnoreEvents; otherwise it typically reads its control, stores the value,
 * marks what changed on the assignment and notifies the listeners, in that order, so that whoever
 * reacts finds the new value. It then passes one of the Update steps to RunOwnRefresh, which sets
 * the controls from the stored preferences. Sorting and the original text take shorter paths
 * without that refresh.
 */
#include "app/session/QMSession.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuConstUtil_Variant.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/ui/VizuGUIConstUtil_List.h"
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMPrefs.h"
#include "model/spreads/QMSpreads.h"
#include "model/stories/QMStories.h"
#include "ui/preferences/QMPreferencesWindow.h"

#include <initializer_list>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <vector>

namespace {

void SetChecked(QCheckBox* box, bool checked)
{
    if (box->isChecked() != checked) box->setChecked(checked);
}

} // namespace

// No session, no current assignment and one that is not open all give nil; callers then store the
// preference and skip the rest. The shared pointer keeps the assignment alive while its listeners
// run.
std::shared_ptr<QMAssignment> QMPreferencesWindow::OpenAssignment() const
{
    if (!p_Session || !p_Session->HasCurrentAssignment()) return nullptr;
    const auto assignment = p_Session->GetCurrentAssignment();
    return assignment && assignment->IsOpen() ? assignment : nullptr;
}

// Lets a handler refresh its group of controls without setting off further handlers: the flag
// stops those that test it, and the blockers keep the controls' signals from going out until the
// function ends.
void QMPreferencesWindow::RunOwnRefresh(void (QMPreferencesWindow::*step)())
{
    std::vector<QSignalBlocker> blockers;
    // Room for all controls up front, so that the blockers are not moved while the vector grows.
    blockers.reserve(m_Controls.size());
    for (QWidget* control : m_Controls)
        if (control) blockers.emplace_back(control);
    const bool ignoring = p_IgnoreEvents;
    p_IgnoreEvents = true;
    (this->*step)();
    // The old value is put back rather than false: within a refresh the flag has to stay set for
    // the remaining steps.
    p_IgnoreEvents = ignoring;
}

// Disabling covers both lists, enabling only the plain one. After a call with true,
// UpdateFrettlingPrefs and UpdateNotePrefs have to run, or the dependent controls stay disabled.
// With notes switched off, for example, the shadow box must not come back, and UpdateNotePrefs
// decides that.
void QMPreferencesWindow::SetAssignmentControlsEnabled(bool enabled)
{
    using VizuGUIConstUtil_UI::SetControlEnabled;
    // These follow other preferences when enabled: the Frettling and note refresh set them.
    const std::vector<QWidget*> dependent = {cbxAppearance_MinFontSize(),
                                             pomAppearance_MinFontSize(),
                                             cbxAppearance_DisplayLightColoredFontsDarker(),
                                             cbxAppearance_NoteShadows(),
                                             cbxAppearance_NoteOpacity(),
                                             sldAppearance_NoteOpacityPercent(),
                                             labAppearance_NoteOpacityPercent()};
    // The box for the original text is in neither list: its handler notifies the session and marks
    // no assignment.
    const std::vector<QWidget*> plain = {
        cbxAppearance_ShowMasterStories(),  cbxAppearance_ShowPasteboardStories(),
        cbxAppearance_IgnoreEmptyStories(), cbxAppearance_IgnoreLockedStories(),
        cbxAppearance_ShowStoryOverlays(),  pomAppearance_SortStories(),
        cbxAppearance_ShowTags(),           cbxAppearance_ShowInvisibles(),
        cbxAppearance_ShowStyle(),          cbxAppearance_WrapText(),
        cbxAppearance_ShowNotes()};
    for (QWidget* control : plain)
        SetControlEnabled(control, enabled);
    if (!enabled)
        for (QWidget* control : dependent)
            SetControlEnabled(control, false);
}

// ---- Display switches ----

void QMPreferencesWindow::ApplyDisplaySwitch(const VizuPref<bool>& pref, bool value, int32_t code,
                                             const QString& message)
{
    pref.Set(value, true);
    if (const auto assignment = OpenAssignment()) {
        assignment->SetChanged(Variant(code), true);
        assignment->NotifyAllListeners(message);
    }
}

void QMPreferencesWindow::HandleEvent_ShowInvisibles()
{
    if (p_IgnoreEvents) return;
    ApplyDisplaySwitch(QMPrefs::kShowInvisibles, cbxAppearance_ShowInvisibles()->isChecked(),
                       QMAssignment::kChangedAppearance, QStringLiteral("Set Show Invisibles Preferences"));
    RunOwnRefresh(&QMPreferencesWindow::UpdateFrettlingPrefs);
}

void QMPreferencesWindow::HandleEvent_ShowStyleTags()
{
    if (p_IgnoreEvents) return;
    ApplyDisplaySwitch(QMPrefs::kShowStyleRunTags, cbxAppearance_ShowTags()->isChecked(),
                       QMAssignment::kChangedAppearance, QStringLiteral("Set Show Style Tag Preferences"));
    RunOwnRefresh(&QMPreferencesWindow::UpdateFrettlingPrefs);
}

void QMPreferencesWindow::HandleEvent_WrapText()
{
    if (p_IgnoreEvents) return;
    ApplyDisplaySwitch(QMPrefs::kWrapText, cbxAppearance_WrapText()->isChecked(),
                       QMAssignment::kChangedAppearance, QStringLiteral("Set Text Wrap Preferences"));
    RunOwnRefresh(&QMPreferencesWindow::UpdateFrettlingPrefs);
}

void QMPreferencesWindow::HandleEvent_ShowStoryOverlays()
{
    if (p_IgnoreEvents) return;
    QMPrefs::kShowStoryOverlays.Set(cbxAppearance_ShowStoryOverlays()->isChecked(), false);
    VizuModule_Preferences::SetPrefsDirty();
    if (const auto assignment = OpenAssignment()) {
        // No index is recalculated and only the preview is marked: overlays do not change which
        // stories are offered.
        assignment->MarkChanged({QMAssignment::kChangedPreview});
        assignment->NotifyAllListeners(QStringLiteral("Set Show Story Overlays"));
    }
    RunOwnRefresh(&QMPreferencesWindow::UpdateStoryPrefs);
}

// ---- Story filters ----

void QMPreferencesWindow::ApplyStoryFilter(const VizuPref<bool>& pref, bool value, bool hides, bool spreads,
                                           const QString& message, bool ignoreGroup)
{
    // CalculateIndexes is given no filter value, so the new setting has to be in the preference
    // before it runs. The flag hides says that this change takes stories away, spreads that the
    // spread indexes are recalculated too, and ignoreGroup marks the empty and locked filters,
    // which have their own change codes and refresh step.
    pref.Set(value, true);
    if (const auto assignment = OpenAssignment()) {
        if (const auto stories = assignment->cp_Stories()) {
            // The history would lead back to stories no longer offered.
            if (hides) stories->ClearSelectionHistory();
            // A change that brings stories back keeps the selection history, since its entries are
            // still offered.
            stories->CalculateIndexes();
        }
        if (spreads)
            if (const auto set = assignment->cp_Spreads()) set->CalculateIndexes();
        // The empty and locked filters mark three codes; the master and pasteboard filters add the
        // preview, the spread pictures and the spread list.
        if (ignoreGroup)
            assignment->MarkChanged({QMAssignment::kChangedAppearance, QMAssignment::kChangedStoryList,
                                     QMAssignment::kChangedStoryListToo});
        else
            assignment->MarkChanged({QMAssignment::kChangedAppearance, QMAssignment::kChangedPreview,
                                     QMAssignment::kChangedStoryList, QMAssignment::kChangedStoryListToo,
                                     QMAssignment::kChangedSpreadPictures, QMAssignment::kChangedSpreadList});
        assignment->NotifyAllListeners(message);
    }
    RunOwnRefresh(ignoreGroup ? &QMPreferencesWindow::UpdateIgnorePrefs
                              : &QMPreferencesWindow::UpdateStoryPrefs);
}

void QMPreferencesWindow::HandleEvent_ShowEmptyStories()
{
    if (p_IgnoreEvents) return;
    // The box says ignore, the preference says show, so the value is turned round: checking the
    // box stores false and clears the selection history, clearing it stores true.
    const bool ignore = cbxAppearance_IgnoreEmptyStories()->isChecked();
    ApplyStoryFilter(QMPrefs::kShowEmptyStories, !ignore, ignore, false,
                     QStringLiteral("Set Show Empty Stories"), true);
}

void QMPreferencesWindow::HandleEvent_ShowLockedStories()
{
    if (p_IgnoreEvents) return;
    const bool ignore = cbxAppearance_IgnoreLockedStories()->isChecked();
    ApplyStoryFilter(QMPrefs::kShowLockedStories, !ignore, ignore, false,
                     QStringLiteral("Set Show Locked Stories"), true);
}

void QMPreferencesWindow::HandleEvent_ShowMasterStories()
{
    if (p_IgnoreEvents) return;
    // Here box and preference agree, so stories are hidden when the box is cleared: unchecked
    // gives value false and hides true.
    const bool include = cbxAppearance_ShowMasterStories()->isChecked();
    ApplyStoryFilter(QMPrefs::kIncludeMasterSpreadStories, include, !include, true,
                     QStringLiteral("Set Show Master Stories"), false);
}

void QMPreferencesWindow::HandleEvent_ShowPasteboardStories()
{
    if (p_IgnoreEvents) return;
    // Same sense as the master stories, but the spread indexes are left alone.
    const bool include = cbxAppearance_ShowPasteboardStories()->isChecked();
    ApplyStoryFilter(QMPrefs::kIncludePasteBoardStories, include, !include, false,
                     QStringLiteral("Set Show Pasteboard Stories"), false);
}

// ---- Sorting ----

void QMPreferencesWindow::HandleEvent_ChangeSortStories()
{
    if (p_IgnoreEvents) return;
    const QString chosen = pomAppearance_SortStories()->currentText();
    if (chosen.compare(QMStories::GetSortingName(), Qt::CaseInsensitive) == 0) return;
    if (!p_Session || !p_Session->HasCurrentAssignment()) return;
    const auto assignment = p_Session->GetCurrentAssignment();
    const auto stories = assignment ? assignment->cp_Stories() : nullptr;
    if (!stories) return;
    // The type has to be set before Sort and before GetSortingPrefName, which then supplies the
    // new sorting's name for the preference.
    QMStories::SetSortingType(chosen);
    stories->Sort();
    QMPrefs::kSortStories.Set(QMStories::GetSortingPrefName(), false);
}

// ---- Frettling display ----

void QMPreferencesWindow::HandleEvent_ShowOriginalText()
{
    if (p_IgnoreEvents) return;
    const bool show = cbxAppearance_ShowOriginalText()->isChecked();
    QMPrefs::kShowOriginalText.Set(show, true);
    // The session's listeners are told, not the assignment's, so this works without an open
    // assignment.
    if (p_Session)
        p_Session->NotifyAllListeners(QStringLiteral("Set Show Original Text to: ") +
                                      VizuConstUtil_Variant::ToTitle(Variant(show)));
}

// Stores four settings in one go, read from their controls even when some are disabled: switching
// style off therefore keeps a minimum size of 12 for the next time. The order is fixed: save the
// edits, write the preferences, then update the stories' display.
void QMPreferencesWindow::HandleEvent_ShowStyle()
{
    if (p_IgnoreEvents) return;
    // Stays nil unless the assignment is valid and open; carries it past the writing of the
    // preferences.
    std::shared_ptr<QMAssignment> updated;
    if (p_Session && p_Session->HasCurrentAssignment()) {
        const auto assignment = p_Session->GetCurrentAssignment();
        if (VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("QMPreferencesWindow.HandleEvent_ShowStyle"),
                                                 Variant(assignment), QStringLiteral("Assignment"), true) &&
            assignment->IsOpen()) {
            // The current story's edits are kept before its display changes.
            if (const auto stories = assignment->cp_Stories()) stories->SaveChanges();
            updated = assignment;
        }
    }
    QMPrefs::kDisplayLightColoredFontsDarker.Set(cbxAppearance_DisplayLightColoredFontsDarker()->isChecked(),
                                                 false);
    QMPrefs::kShowStyleDetails.Set(cbxAppearance_ShowStyle()->isChecked(), false);
    QMPrefs::kUseMinFontSize.Set(cbxAppearance_MinFontSize()->isChecked(), false);
    // The items are the sizes' numbers.
    QMPrefs::kMinFontSize.Set(pomAppearance_MinFontSize()->currentText().toInt(), false);
    // One mark for the four keys above, which were set without being stored at once.
    VizuModule_Preferences::SetPrefsDirty();
    if (updated) {
        // The stories take over the new display before the listeners hear of it.
        if (const auto stories = updated->cp_Stories()) stories->UpdateDisplayPreferences(true);
        updated->MarkChanged({QMAssignment::kChangedEditedText, QMAssignment::kChangedOriginalText,
                              QMAssignment::kChangedAppearance});
        updated->NotifyAllListeners(QStringLiteral("Set Show Style Preferences"));
    }
    RunOwnRefresh(&QMPreferencesWindow::UpdateFrettlingPrefs);
}

// ---- Notes ----

void QMPreferencesWindow::HandleEvent_ShowNotes()
{
    if (p_IgnoreEvents) return;
    // All four note settings are written whichever control was used, so hiding the notes does not
    // lose their shadows or opacity.
    QMPrefs::kShowNotes.Set(cbxAppearance_ShowNotes()->isChecked(), false);
    QMPrefs::kNoteShadows.Set(cbxAppearance_NoteShadows()->isChecked(), false);
    QMPrefs::kNoteOpacity.Set(cbxAppearance_NoteOpacity()->isChecked(), false);
    QMPrefs::kNoteOpacityPercent.Set(sldAppearance_NoteOpacityPercent()->value(), false);
    VizuModule_Preferences::SetPrefsDirty();
    if (const auto assignment = OpenAssignment()) {
        assignment->MarkChanged({QMAssignment::kChangedPreview});
        assignment->NotifyAllListeners(QStringLiteral("Set Show Notes Preferences"));
    }
    RunOwnRefresh(&QMPreferencesWindow::UpdateNotePrefs);
}

// ---- Refresh steps ----

void QMPreferencesWindow::UpdateIgnorePrefs()
{
    SetChecked(cbxAppearance_IgnoreEmptyStories(), !QMPrefs::kShowEmptyStories.Get());
    SetChecked(cbxAppearance_IgnoreLockedStories(), !QMPrefs::kShowLockedStories.Get());
}

// Needs p_IgnoreEvents set or the signals blocked, as RunOwnRefresh does: the popup can pass its
// first item on the way to the match, which would look like a choice.
void QMPreferencesWindow::UpdateStoryPrefs()
{
    // The sort type in force, not the stored key.
    VizuGUIConstUtil_List::SetSelected(pomAppearance_SortStories(), QMStories::GetSortingName());
    SetChecked(cbxAppearance_ShowMasterStories(), QMPrefs::kIncludeMasterSpreadStories.Get());
    SetChecked(cbxAppearance_ShowPasteboardStories(), QMPrefs::kIncludePasteBoardStories.Get());
    SetChecked(cbxAppearance_ShowStoryOverlays(), QMPrefs::kShowStoryOverlays.Get());
}

// Puts the same condition on its callers as UpdateStoryPrefs, because of the size popup. Without
// style details, the size box, the size popup and the darker colours box are disabled; with them,
// the popup also needs the size box checked.
void QMPreferencesWindow::UpdateFrettlingPrefs()
{
    using VizuGUIConstUtil_UI::SetControlEnabled;
    const bool styled = QMPrefs::kShowStyleDetails.Get();
    const bool useMinimum = QMPrefs::kUseMinFontSize.Get();
    SetChecked(cbxAppearance_ShowOriginalText(), QMPrefs::kShowOriginalText.Get());
    SetChecked(cbxAppearance_ShowTags(), QMPrefs::kShowStyleRunTags.Get());
    SetChecked(cbxAppearance_ShowInvisibles(), QMPrefs::kShowInvisibles.Get());
    SetChecked(cbxAppearance_ShowStyle(), styled);
    SetChecked(cbxAppearance_MinFontSize(), useMinimum);
    SetChecked(cbxAppearance_WrapText(), QMPrefs::kWrapText.Get());
    SetControlEnabled(cbxAppearance_MinFontSize(), styled);
    SetControlEnabled(pomAppearance_MinFontSize(), styled && useMinimum);
    // An integer or a text: both read as the item's text; a size no item has shows the first, "10".
    VizuGUIConstUtil_List::SetSelected(pomAppearance_MinFontSize(), QMPrefs::kMinFontSize.Read().ToText());
    SetControlEnabled(cbxAppearance_DisplayLightColoredFontsDarker(), styled);
    SetChecked(cbxAppearance_DisplayLightColoredFontsDarker(),
               QMPrefs::kDisplayLightColoredFontsDarker.Get());
}

void QMPreferencesWindow::UpdateNotePrefs()
{
    using VizuGUIConstUtil_UI::SetControlEnabled;
    const bool shown = QMPrefs::kShowNotes.Get();
    const bool opacity = QMPrefs::kNoteOpacity.Get();
    const int32_t percent = QMPrefs::kNoteOpacityPercent.Get();
    SetChecked(cbxAppearance_ShowNotes(), shown);
    SetChecked(cbxAppearance_NoteShadows(), QMPrefs::kNoteShadows.Get());
    SetChecked(cbxAppearance_NoteOpacity(), opacity);
    QSlider* slider = sldAppearance_NoteOpacityPercent();
    if (slider->value() != percent) slider->setValue(percent);
    slider->update();
    QLabel* label = labAppearance_NoteOpacityPercent();
    // Built from the preference, not from the slider: 40 becomes 40%. The slider limits a number
    // to its own range, the label does not.
    const QString text = QString::number(percent) + QLatin1Char('%');
    if (label->text() != text) label->setText(text);
    label->update();
    SetControlEnabled(cbxAppearance_NoteShadows(), shown);
    SetControlEnabled(cbxAppearance_NoteOpacity(), shown);
    // With notes shown and opacity off, the opacity box can be used while slider and label stay
    // disabled; with notes hidden, all four are disabled.
    SetControlEnabled(slider, shown && opacity);
    SetControlEnabled(label, shown && opacity);
}
