/*
 * Fills and refreshes a window that shows an original text beside its frettled counterpart. Set-up
 * binds both edit fields to the assignment and dresses the toolbar. Later refreshes enter through
 * HandleEvent_UpdateUI and run in Update, which hides the window if the assignment has no current
 * story and otherwise calls the partial updates in a fixed order. The toolbar toggles take their
 * values from QMPrefs and from the story's lock, so a changed preference shows once UpdateButtons
 * has run. The Clear methods put one area each into its empty state.
 */
#include "app/session/QMSession.h"
#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuModule_Strings.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuCanvas.h"
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMPrefs.h"
#include "model/stories/QMStories.h"
#include "model/stories/QMStory.h"
#include "textkit/document/FTDocument.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "ui/QMActionPictures.h"
#include "ui/QMEditField.h"
#include "ui/QMFrettlingWindow.h"

#include <QLabel>

using VizuModule_Log::e_Guard;

namespace {

void SetEnabled(QWidget* button, QWidget* label, bool enabled)
{
    VizuGUIConstUtil_UI::SetControlEnabled(button, enabled);
    VizuGUIConstUtil_UI::SetControlEnabled(label, enabled);
}

// The label may be null, but the button is dereferenced unchecked and must exist.
void SetHelpTag(QWidget* button, QWidget* label, const QString& tag)
{
    button->setToolTip(tag);
    if (label) label->setToolTip(tag);
}

} // namespace

// ---- Set-up -----------------------------------------------------------------------------------

void QMFrettlingWindow::HandleEvent_Setup(VizuSubjectObj* subject)
{
    // Comes first because both fields are handed p_Assignment below.
    SetupAssignment(subject, QStringLiteral("QMFrettlingWindow.HandleEvent_Setup"));
    SetupToolbar();
    m_steOriginalContents->Setup(p_Assignment);
    m_steFrettledContents->Setup(p_Assignment);
    m_steFrettledContents->SetIsFrettledText(true);
    // The documents exist from now on, though the window shows later.
    m_steOriginalContents->open();
    m_steFrettledContents->open();
    m_steOriginalContents->setToolTip(
        VizuConstUtil_Language::GetTextHelpTag(QStringLiteral("FrettlingWindow_OriginalContents"), false));
    m_steFrettledContents->setToolTip(
        VizuConstUtil_Language::GetTextHelpTag(QStringLiteral("FrettlingWindow_FrettledContents"), false));
    SetupBusyIndicator();
}

void QMFrettlingWindow::SetupToolbar()
{
    using QMActionPictures::Get;
    // Takes a single key for the whole button, so it suits only controls whose caption and help
    // tag share one.
    const auto localize = [](const char* key, VizuButton* button, QLabel* label, bool keepBreaks) {
        VizuModule_Localization::LocalizeButton(QString::fromLatin1(key), button, label, keepBreaks,
                                                QString());
    };
    m_bbnToggleOriginalContents->cp_Icon(Get(QStringLiteral("img_action_originalstory_hide")));
    m_bbnToggleOriginalContents->cp_IconToggled(Get(QStringLiteral("img_action_originalstory_show")));
    m_bbnToggleOriginalContents->cp_Toggle(true);
    localize("ToggleOriginalText", m_bbnToggleOriginalContents, m_labToggleOriginalContents, true);

    // Caption and help tag have different keys here, GoForward and GoForwardStory, so the one-key
    // helper above cannot be used. The back button below follows the same pattern.
    m_bbnGoForward->cp_Icon(Get(QStringLiteral("img_action_nextstory")));
    m_labGoForward->setText(VizuConstUtil_Language::GetTextAction(QStringLiteral("GoForward"), false));
    m_bbnGoForward->setToolTip(
        VizuConstUtil_Language::GetTextHelpTag(QStringLiteral("GoForwardStory"), false));

    m_bbnGoBack->cp_Icon(Get(QStringLiteral("img_action_previousstory")));
    m_labGoBack->setText(VizuConstUtil_Language::GetTextAction(QStringLiteral("GoBack"), false));
    m_bbnGoBack->setToolTip(VizuConstUtil_Language::GetTextHelpTag(QStringLiteral("GoBackStory"), false));

    m_bbnToggleStyle->cp_Icon(Get(QStringLiteral("img_action_showstyles")));
    m_bbnToggleStyle->cp_Toggle(true);
    localize("ToggleStyle", m_bbnToggleStyle, m_labToggleStyle, true);

    m_bbnToggleTags->cp_Icon(Get(QStringLiteral("img_action_showtags")));
    m_bbnToggleTags->cp_Toggle(true);
    localize("ToggleStyleTags", m_bbnToggleTags, m_labToggleTags, true);

    m_bbnToggleInvisibles->cp_Icon(Get(QStringLiteral("img_action_showinvisibles")));
    m_bbnToggleInvisibles->cp_Toggle(true);
    localize("ToggleInvisibles", m_bbnToggleInvisibles, m_labToggleInvisibles, true);

    m_bbnToggleWrap->cp_Icon(Get(QStringLiteral("img_action_wraptext")));
    m_bbnToggleWrap->cp_Toggle(true);
    m_labToggleWrap->setText(
        VizuModule_Localization::GetLocalizedButtonCaption(QStringLiteral("WrapText"), true, QString()));
    m_bbnToggleWrap->setToolTip(VizuConstUtil_Language::GetTextHelpTag(QStringLiteral("WrapText"), false));

    m_bbnCopyStyle->cp_Icon(Get(QStringLiteral("img_action_copystyle")));
    localize("CopyStyle", m_bbnCopyStyle, m_labCopyStyle, false);

    m_bbnPasteStyle->cp_Icon(Get(QStringLiteral("img_action_pastestyle")));
    localize("PasteStyle", m_bbnPasteStyle, m_labPasteStyle, false);

    m_bbnToggleLockStory->cp_Icon(Get(QStringLiteral("img_action_lockstory")));
    m_bbnToggleLockStory->cp_Toggle(true);
    localize("LockStory", m_bbnToggleLockStory, m_labToggleLockStory, false);
    // Fitting waits until all captions are set. ClearStyle likewise fits a label again after
    // giving it new text.
    for (QLabel* label :
         {m_labToggleOriginalContents, m_labGoForward, m_labGoBack, m_labToggleStyle, m_labToggleTags,
          m_labToggleInvisibles, m_labToggleWrap, m_labCopyStyle, m_labPasteStyle, m_labToggleLockStory})
        FitToolbarLabel(label);
}

// ---- Update -----------------------------------------------------------------------------------

void QMFrettlingWindow::HandleEvent_UpdateUI()
{
    VizuModule_Log::Guard(QStringLiteral("QMFrettlingWindow.HandleEvent_UpdateUI"), e_Guard::EventHandler,
                          [&] { Update(); });
}

// Brings the whole window in line with the current story. The title is set before the story is
// looked up, so it is renewed even when the window is then hidden.
void QMFrettlingWindow::Update()
{
    const auto session = cp_Session();
    const QString title = VizuModule_Strings::Append(
        VizuConstUtil_Language::GetTextTitle(QStringLiteral("FrettlingWindow"), false),
        session ? session->GetCurrentAssignmentSpreadTitle() : QString(), QStringLiteral(" - "), true);
    VizuModule_WindowManager::SetTitle(this, title);

    const auto stories = p_Assignment->cp_Stories();
    // Null stands for two cases alike: no story list, and a list without a current story.
    const QMStoryPtr story = stories && stories->HasCurrent() ? stories->GetCurrentStory() : nullptr;
    // The early return also skips UpdateAppearance, so an appearance change that is pending now
    // stays flagged until an update finds a story again.
    if (!story) {
        VizuGUIConstUtil_UI::SetWindowVisible(this, false);
        return;
    }
    VizuGUIConstUtil_UI::SetWindowVisible(this, true);
    m_steFrettledContents->setLocked(story->IsLocked());
    UpdateButtons();
    UpdateOriginal();
    UpdateFrettled();
    UpdateStats();
    UpdateStyle();
    UpdateAppearance();
    UpdateBusyIndicator(false);
    // The layout is settled last, once lock, texts and view modes are in place.
    ResizeEditFields();
}

// Brings both fields in line with the wrap, invisibles and tag preferences. The work is done only
// when the assignment carries the appearance flag, and a field is laid out again only if one of
// its settings really differed.
void QMFrettlingWindow::UpdateAppearance()
{
    const auto stories = p_Assignment->cp_Stories();
    if (p_Assignment->HasChangedFor(QMAssignment::kChangedAppearance) && stories && stories->HasCurrent()) {
        const bool invisibles = QMPrefs::kShowInvisibles.Get();
        const bool tags = QMPrefs::kShowStyleRunTags.Get();
        const bool wrap = QMPrefs::kWrapText.Get();
        // The tag switch is one global for both fields, so it is compared once, before the loop.
        // Compared inside the loop, the first field would update it and the second would see no
        // difference and miss its refresh.
        const bool tagsChanged = tags != QMModule_FTC::g_EnableStyleRunTags;
        if (tagsChanged) QMModule_FTC::g_EnableStyleRunTags = tags;
        // Both fields ignore events until the loop has finished with the two of them. A return
        // placed between here and the matching calls below would leave them deaf to events.
        m_steFrettledContents->SetIgnoreEvents(true);
        m_steOriginalContents->SetIgnoreEvents(true);
        for (QMEditField* field : {m_steFrettledContents, m_steOriginalContents}) {
            bool changed = false;
            if (const FTDocumentPtr doc = field->getDoc()) doc->markAllParagraphsDirty();
            const auto mode = field->getViewMode();
            // Wrapping means Edit mode and no wrapping means Normal mode. With wrap on and the
            // field in Normal mode, this branch switches it and sets changed; the next branch
            // needs wrap off, so the mode read above is never used stale.
            if (wrap && mode != FormattedText::ViewMode::Edit) {
                field->setEditViewMode(0.01);
                changed = true;
            }
            if (!wrap && mode != FormattedText::ViewMode::Normal) {
                field->setNormalViewMode();
                changed = true;
            }
            if (field->ShowInvisibles != invisibles) {
                field->ShowInvisibles = invisibles;
                changed = true;
            }
            // Either reason is enough. If only the tag preference was switched, changed stays
            // false for both fields, yet tagsChanged is true and both are measured and redrawn.
            if (changed || tagsChanged) {
                field->adjustPageSize();
                field->Refresh(true);
            }
        }
        m_steFrettledContents->SetIgnoreEvents(false);
        m_steOriginalContents->SetIgnoreEvents(false);
    }
    // The flag is cleared even if the block above was skipped. When called from Update, a current
    // story is certain by now, so no pending change is lost for want of one.
    p_Assignment->SetChanged(QMAssignment::kChangedAppearance, false);
}

// Sets enabled states and toggle values from the story list and the preferences. The copy and
// paste style buttons are left alone here, although ClearButtons disables them, so enabling them
// again has to happen outside this method.
void QMFrettlingWindow::UpdateButtons()
{
    const auto stories = p_Assignment->cp_Stories();
    if (!stories || !stories->HasCurrent()) {
        ClearButtons();
        return;
    }
    const bool locked = stories->IsCurrentStoryLocked();
    const bool canGoBack = stories->CanGoBack();
    const bool canGoForward = stories->CanGoFoward();
    const bool tags = QMPrefs::kShowStyleRunTags.Get();
    const bool original = QMPrefs::kShowOriginalText.Get();
    const bool invisibles = QMPrefs::kShowInvisibles.Get();
    const bool styles = QMPrefs::kShowStyleDetails.Get();
    const bool wrap = QMPrefs::kWrapText.Get();
    SetEnabled(m_bbnGoBack, m_labGoBack, canGoBack);
    SetEnabled(m_bbnGoForward, m_labGoForward, canGoForward);
    const std::pair<VizuButton*, QLabel*> toggles[] = {
        {m_bbnToggleOriginalContents, m_labToggleOriginalContents},
        {m_bbnToggleTags, m_labToggleTags},
        {m_bbnToggleInvisibles, m_labToggleInvisibles},
        {m_bbnToggleStyle, m_labToggleStyle},
        {m_bbnToggleWrap, m_labToggleWrap},
        {m_bbnToggleLockStory, m_labToggleLockStory},
    };
    // Runs parallel to toggles, and the order must match: index 3 pairs the style button with
    // styles, index 5 the lock button with locked. The loop counts by toggles, so an entry added
    // there without a value here would read past the end.
    const bool values[] = {original, tags, invisibles, styles, wrap, locked};
    for (size_t i = 0; i < std::size(toggles); ++i) {
        SetEnabled(toggles[i].first, toggles[i].second, true);
        VizuGUIConstUtil_UI::SetButtonValue(toggles[i].first, values[i]);
    }
}

// Shows or hides the original text together with its title canvas, and answers whether anything
// changed. The fields are resized only on a real change.
bool QMFrettlingWindow::ShowOriginalText(bool show)
{
    // isHidden tells whether the field itself was hidden, whereas isVisible would also be false
    // while the whole window is not showing. For a shown field and show = false, the left side is
    // true, the two differ, and the method goes on to hide it.
    if (!m_steOriginalContents->isHidden() == show) return false;
    m_steOriginalContents->setVisible(show);
    m_cnvOriginalContentsTitle->setVisible(show);
    ResizeEditFields();
    return true;
}

// The buffer is rebuilt first because update() merely schedules a repaint, which then finds the
// new picture ready.
void QMFrettlingWindow::RefreshOriginalText()
{
    UpdateOriginalTextTitleCanvasBuffer();
    m_cnvOriginalContentsTitle->update();
}

void QMFrettlingWindow::RefreshFrettledText()
{
    UpdateFrettledTextTitleCanvasBuffer();
    m_cnvFrettledContentsTitle->update();
}

// ---- Clearing ---------------------------------------------------------------------------------

void QMFrettlingWindow::ClearButtons()
{
    // Unlike UpdateButtons, this list takes in the navigation and style buttons too. Toggle values
    // are not touched, so a disabled toggle keeps the value it last had.
    const std::pair<QWidget*, QWidget*> controls[] = {
        {m_bbnGoForward, m_labGoForward},
        {m_bbnGoBack, m_labGoBack},
        {m_bbnToggleOriginalContents, m_labToggleOriginalContents},
        {m_bbnToggleTags, m_labToggleTags},
        {m_bbnToggleInvisibles, m_labToggleInvisibles},
        {m_bbnToggleStyle, m_labToggleStyle},
        {m_bbnToggleWrap, m_labToggleWrap},
        {m_bbnCopyStyle, m_labCopyStyle},
        {m_bbnPasteStyle, m_labPasteStyle},
        {m_bbnToggleLockStory, m_labToggleLockStory},
    };
    for (const auto& [button, label] : controls)
        SetEnabled(button, label, false);
}

// Visibility still follows the preference, so without a text the pane stays as an empty, disabled
// field if the user wants it shown.
void QMFrettlingWindow::ClearOriginal()
{
    ShowOriginalText(QMPrefs::kShowOriginalText.Get());
    m_steOriginalContents->Clear();
    m_steOriginalContents->setEnabled(false);
    RefreshOriginalText();
}

void QMFrettlingWindow::ClearFrettled()
{
    m_steFrettledContents->Clear();
    // The lock belongs to the story that was shown and must not outlast it in an empty field.
    m_steFrettledContents->setLocked(false);
    m_steFrettledContents->setEnabled(false);
    RefreshFrettledText();
}

// The ratio is tied to the title canvas of the frettled text, so both values are reset before that
// canvas's buffer is rebuilt.
void QMFrettlingWindow::ClearStats()
{
    p_RatioText.clear();
    p_RatioTextColor = 0xFFFFFF;
    UpdateFrettledTextTitleCanvasBuffer();
    m_cnvFrettledContentsTitle->update();
}

// Disables copying and pasting of styles and puts the general caption and help tag back on both,
// replacing whatever wording they carried. Each label is fitted again after its text changes.
void QMFrettlingWindow::ClearStyle()
{
    VizuGUIConstUtil_UI::SetControlEnabled(m_bbnCopyStyle, false);
    SetHelpTag(m_bbnCopyStyle, m_labCopyStyle,
               VizuConstUtil_Language::GetTextHelpTag(QStringLiteral("CopyStyle"), false));
    m_labCopyStyle->setText(
        VizuModule_Localization::GetLocalizedButtonCaption(QStringLiteral("CopyStyle"), true, QString()));
    FitToolbarLabel(m_labCopyStyle);
    m_labCopyStyle->update();
    VizuGUIConstUtil_UI::SetControlEnabled(m_bbnPasteStyle, false);
    SetHelpTag(m_bbnPasteStyle, m_labPasteStyle,
               VizuConstUtil_Language::GetTextHelpTag(QStringLiteral("PasteStyle"), false));
    m_labPasteStyle->setText(
        VizuModule_Localization::GetLocalizedButtonCaption(QStringLiteral("PasteStyle"), true, QString()));
    FitToolbarLabel(m_labPasteStyle);
    m_labPasteStyle->update();
}

// A null QImage gives up the window's hold on the pixel data. Both buffers report isNull() until
// they are built again.
void QMFrettlingWindow::ClearBuffers()
{
    p_OriginalTextTitleCanvasBuffer = QImage();
    p_FrettledTextTitleCanvasBuffer = QImage();
}
