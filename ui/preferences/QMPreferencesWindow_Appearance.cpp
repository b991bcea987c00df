#include "app/session/QMSession.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuConstUtil_Variant.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/ui/VizuGUIConstUtil_List.h"
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"
#include "model/assignment/QMAssignment.h"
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

namespace Prefs = VizuModule_Preferences;

QString Key(const char* key)
{
    return QString::fromLatin1(key);
}

bool BoolPref(const char* key)
{
    return Prefs::GetUserPref(Key(key), false).ToBool();
}

void StoreNow(const char* key, bool value)
{
    Prefs::SetUserPref(Key(key), false, true, Variant(value));
}

void StoreDirty(const char* key, const Variant& value)
{
    Prefs::SetUserPref(Key(key), false, false, value);
}

void SetChecked(QCheckBox* box, bool checked)
{
    if (box->isChecked() != checked) box->setChecked(checked);
}

} // namespace

std::shared_ptr<QMAssignment> QMPreferencesWindow::OpenAssignment() const
{
    if (!p_Session || !p_Session->HasCurrentAssignment()) return nullptr;
    const auto assignment = p_Session->GetCurrentAssignment();
    return assignment && assignment->IsOpen() ? assignment : nullptr;
}

void QMPreferencesWindow::RunOwnRefresh(void (QMPreferencesWindow::*step)())
{
    std::vector<QSignalBlocker> blockers;
    blockers.reserve(m_Controls.size());
    for (QWidget* control : m_Controls)
        if (control) blockers.emplace_back(control);
    const bool ignoring = p_IgnoreEvents;
    p_IgnoreEvents = true;
    (this->*step)();
    p_IgnoreEvents = ignoring;
}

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

void QMPreferencesWindow::ApplyDisplaySwitch(const QString& key, bool value, int32_t code,
                                             const QString& message)
{
    Prefs::SetUserPref(key, false, true, Variant(value));
    if (const auto assignment = OpenAssignment()) {
        assignment->SetChanged(Variant(code), true);
        assignment->NotifyAllListeners(message);
    }
}

void QMPreferencesWindow::HandleEvent_ShowInvisibles()
{
    if (p_IgnoreEvents) return;
    ApplyDisplaySwitch(Key("QM1.2.2_ShowInvisibles"), cbxAppearance_ShowInvisibles()->isChecked(),
                       QMAssignment::kChangedAppearance, QStringLiteral("Set Show Invisibles Preferences"));
    RunOwnRefresh(&QMPreferencesWindow::UpdateFrettlingPrefs);
}

void QMPreferencesWindow::HandleEvent_ShowStyleTags()
{
    if (p_IgnoreEvents) return;
    ApplyDisplaySwitch(Key("QM1.2.2_ShowStyleRunTags"), cbxAppearance_ShowTags()->isChecked(),
                       QMAssignment::kChangedAppearance, QStringLiteral("Set Show Style Tag Preferences"));
    RunOwnRefresh(&QMPreferencesWindow::UpdateFrettlingPrefs);
}

void QMPreferencesWindow::HandleEvent_WrapText()
{
    if (p_IgnoreEvents) return;
    ApplyDisplaySwitch(Key("QM1.9.0_WrapText"), cbxAppearance_WrapText()->isChecked(),
                       QMAssignment::kChangedAppearance, QStringLiteral("Set Text Wrap Preferences"));
    RunOwnRefresh(&QMPreferencesWindow::UpdateFrettlingPrefs);
}

void QMPreferencesWindow::HandleEvent_ShowStoryOverlays()
{
    if (p_IgnoreEvents) return;
    StoreDirty("QM1.9.0_ShowStoryOverlays", Variant(cbxAppearance_ShowStoryOverlays()->isChecked()));
    Prefs::SetPrefsDirty();
    if (const auto assignment = OpenAssignment()) {
        assignment->MarkChanged({QMAssignment::kChangedPreview});
        assignment->NotifyAllListeners(QStringLiteral("Set Show Story Overlays"));
    }
    RunOwnRefresh(&QMPreferencesWindow::UpdateStoryPrefs);
}

// ---- Story filters ----

void QMPreferencesWindow::ApplyStoryFilter(const QString& key, bool value, bool hides, bool spreads,
                                           const QString& message, bool ignoreGroup)
{
    Prefs::SetUserPref(key, false, true, Variant(value));
    if (const auto assignment = OpenAssignment()) {
        if (const auto stories = assignment->cp_Stories()) {
            // The history would lead back to stories no longer offered.
            if (hides) stories->ClearSelectionHistory();
            stories->CalculateIndexes();
        }
        if (spreads)
            if (const auto set = assignment->cp_Spreads()) set->CalculateIndexes();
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
    const bool ignore = cbxAppearance_IgnoreEmptyStories()->isChecked();
    ApplyStoryFilter(Key("QM1.9.0_ShowEmptyStories"), !ignore, ignore, false,
                     QStringLiteral("Set Show Empty Stories"), true);
}

void QMPreferencesWindow::HandleEvent_ShowLockedStories()
{
    if (p_IgnoreEvents) return;
    const bool ignore = cbxAppearance_IgnoreLockedStories()->isChecked();
    ApplyStoryFilter(Key("QM1.9.0_ShowLockedStories"), !ignore, ignore, false,
                     QStringLiteral("Set Show Locked Stories"), true);
}

void QMPreferencesWindow::HandleEvent_ShowMasterStories()
{
    if (p_IgnoreEvents) return;
    const bool include = cbxAppearance_ShowMasterStories()->isChecked();
    ApplyStoryFilter(Key("QM1.2.2_IncludeMasterSpreadStories"), include, !include, true,
                     QStringLiteral("Set Show Master Stories"), false);
}

void QMPreferencesWindow::HandleEvent_ShowPasteboardStories()
{
    if (p_IgnoreEvents) return;
    const bool include = cbxAppearance_ShowPasteboardStories()->isChecked();
    ApplyStoryFilter(Key("QM1.2.2_IncludePasteBoardStories"), include, !include, false,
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
    QMStories::SetSortingType(chosen);
    stories->Sort();
    StoreDirty("QM1.9.0_SortStories", Variant(QMStories::GetSortingPrefName()));
}

// ---- Frettling display ----

void QMPreferencesWindow::HandleEvent_ShowOriginalText()
{
    if (p_IgnoreEvents) return;
    const bool show = cbxAppearance_ShowOriginalText()->isChecked();
    StoreNow("QM1.2.2_ShowOriginalText", show);
    if (p_Session)
        p_Session->NotifyAllListeners(QStringLiteral("Set Show Original Text to: ") +
                                      VizuConstUtil_Variant::ToTitle(Variant(show)));
}

void QMPreferencesWindow::HandleEvent_ShowStyle()
{
    if (p_IgnoreEvents) return;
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
    StoreDirty("QM1.9.0_DisplayLightColoredFontsDarker",
               Variant(cbxAppearance_DisplayLightColoredFontsDarker()->isChecked()));
    StoreDirty("QM1.2.2_ShowStyleDetails", Variant(cbxAppearance_ShowStyle()->isChecked()));
    StoreDirty("QM1.2.2_UseMinFontSize", Variant(cbxAppearance_MinFontSize()->isChecked()));
    StoreDirty("QM1.2.2_MinFontSize", Variant(pomAppearance_MinFontSize()->currentText()));
    Prefs::SetPrefsDirty();
    if (updated) {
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
    StoreDirty("QM1.2.2_ShowNotes", Variant(cbxAppearance_ShowNotes()->isChecked()));
    StoreDirty("QM1.9.0_NoteShadows", Variant(cbxAppearance_NoteShadows()->isChecked()));
    StoreDirty("QM1.9.0_NoteOpacity", Variant(cbxAppearance_NoteOpacity()->isChecked()));
    StoreDirty("QM1.9.0_NoteOpacityPercent", Variant(sldAppearance_NoteOpacityPercent()->value()));
    Prefs::SetPrefsDirty();
    if (const auto assignment = OpenAssignment()) {
        assignment->MarkChanged({QMAssignment::kChangedPreview});
        assignment->NotifyAllListeners(QStringLiteral("Set Show Notes Preferences"));
    }
    RunOwnRefresh(&QMPreferencesWindow::UpdateNotePrefs);
}

// ---- Refresh steps ----

void QMPreferencesWindow::UpdateIgnorePrefs()
{
    SetChecked(cbxAppearance_IgnoreEmptyStories(), !BoolPref("QM1.9.0_ShowEmptyStories"));
    SetChecked(cbxAppearance_IgnoreLockedStories(), !BoolPref("QM1.9.0_ShowLockedStories"));
}

void QMPreferencesWindow::UpdateStoryPrefs()
{
    // The sort type in force, not the stored key.
    VizuGUIConstUtil_List::SetSelected(pomAppearance_SortStories(), QMStories::GetSortingName());
    SetChecked(cbxAppearance_ShowMasterStories(), BoolPref("QM1.2.2_IncludeMasterSpreadStories"));
    SetChecked(cbxAppearance_ShowPasteboardStories(), BoolPref("QM1.2.2_IncludePasteBoardStories"));
    SetChecked(cbxAppearance_ShowStoryOverlays(), BoolPref("QM1.9.0_ShowStoryOverlays"));
}

void QMPreferencesWindow::UpdateFrettlingPrefs()
{
    using VizuGUIConstUtil_UI::SetControlEnabled;
    const bool styled = BoolPref("QM1.2.2_ShowStyleDetails");
    const bool useMinimum = BoolPref("QM1.2.2_UseMinFontSize");
    SetChecked(cbxAppearance_ShowOriginalText(), BoolPref("QM1.2.2_ShowOriginalText"));
    SetChecked(cbxAppearance_ShowTags(), BoolPref("QM1.2.2_ShowStyleRunTags"));
    SetChecked(cbxAppearance_ShowInvisibles(), BoolPref("QM1.2.2_ShowInvisibles"));
    SetChecked(cbxAppearance_ShowStyle(), styled);
    SetChecked(cbxAppearance_MinFontSize(), useMinimum);
    SetChecked(cbxAppearance_WrapText(), BoolPref("QM1.9.0_WrapText"));
    SetControlEnabled(cbxAppearance_MinFontSize(), styled);
    SetControlEnabled(pomAppearance_MinFontSize(), styled && useMinimum);
    // An integer or a text: both read as the item's text; a size no item has shows the first, "10".
    VizuGUIConstUtil_List::SetSelected(pomAppearance_MinFontSize(),
                                       Prefs::GetUserPref(Key("QM1.2.2_MinFontSize"), false).ToText());
    SetControlEnabled(cbxAppearance_DisplayLightColoredFontsDarker(), styled);
    SetChecked(cbxAppearance_DisplayLightColoredFontsDarker(),
               BoolPref("QM1.9.0_DisplayLightColoredFontsDarker"));
}

void QMPreferencesWindow::UpdateNotePrefs()
{
    using VizuGUIConstUtil_UI::SetControlEnabled;
    const bool shown = BoolPref("QM1.2.2_ShowNotes");
    const bool opacity = BoolPref("QM1.9.0_NoteOpacity");
    const int32_t percent = Prefs::GetUserPref(Key("QM1.9.0_NoteOpacityPercent"), false).ToInt32();
    SetChecked(cbxAppearance_ShowNotes(), shown);
    SetChecked(cbxAppearance_NoteShadows(), BoolPref("QM1.9.0_NoteShadows"));
    SetChecked(cbxAppearance_NoteOpacity(), opacity);
    QSlider* slider = sldAppearance_NoteOpacityPercent();
    if (slider->value() != percent) slider->setValue(percent);
    slider->update();
    QLabel* label = labAppearance_NoteOpacityPercent();
    const QString text = QString::number(percent) + QLatin1Char('%');
    if (label->text() != text) label->setText(text);
    label->update();
    SetControlEnabled(cbxAppearance_NoteShadows(), shown);
    SetControlEnabled(cbxAppearance_NoteOpacity(), shown);
    SetControlEnabled(slider, shown && opacity);
    SetControlEnabled(label, shown && opacity);
}
