// The assignment's six windows, the listeners that are its windows, the
// change codes through which they learn what changed, and the View menu.
#include "library/core/VizuNotifyLog.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/assignment/QMAssignmentWindow.h"
#include "model/base/QMPrefs.h"
#include "model/base/QMSessionObj.h"
#include "model/base/QMWindowIDs.h"
#include "model/notes/QMActions.h"
#include "model/spreads/QMSpreads.h"

#include <algorithm>

namespace {

struct AssignmentWindow
{
    int32_t id;
    const char* namePart;
    int32_t left;
    int32_t top;
    const VizuPref<QString>* frame;
    const VizuPref<bool>* shown; // nil for the windows whose showing is not remembered
};

// In the order the windows are made.
constexpr AssignmentWindow kWindows[] = {
    {QMWindowID::kPreview, "Preview", 535, 50, &QMPrefs::kWindowPositionPreview, nullptr},
    {QMWindowID::kProperties, "Properties", 555, 70, &QMPrefs::kWindowPositionProperties, nullptr},
    {QMWindowID::kFrettling, "Frettling", 15, 300, &QMPrefs::kWindowPositionFrettling, nullptr},
    {QMWindowID::kStoryList, "StoryList", 700, 70, &QMPrefs::kWindowPositionStoryList,
     &QMPrefs::kWindowShowStoryList},
    {QMWindowID::kStyleList, "StyleList", 680, 90, &QMPrefs::kWindowPositionStyleList,
     &QMPrefs::kWindowShowStyleList},
    {QMWindowID::kSpreadList, "SpreadList", 680, 90, &QMPrefs::kWindowPositionSpreadList,
     &QMPrefs::kWindowShowSpreadList},
};

const AssignmentWindow* FindWindow(const Variant& id)
{
    const int32_t number = id.ToInt32();
    for (const AssignmentWindow& window : kWindows)
        if (window.id == number) return &window;
    return nullptr;
}

// Nil for a window whose showing is not remembered.
const VizuPref<bool>* ShownPref(int32_t id)
{
    const AssignmentWindow* window = FindWindow(id);
    return window ? window->shown : nullptr;
}

} // namespace

// ---- Windows ----------------------------------------------------------------------------------

void QMAssignment::LoadWindows()
{
    p_Listeners.clear();
    const auto self = shared_from_this();
    for (const AssignmentWindow& window : kWindows) {
        QWidget* made = QMAssignmentWindow::Make(window.id, window.left, window.top, self);
        if (!made) {
            VizuModule_Log::LogError(QStringLiteral("QMAssignment.LoadWindows : No window was made for ") +
                                     QString::number(window.id) + QStringLiteral("."));
            continue;
        }
        VizuModule_WindowManager::RegisterWindow(this, window.id, made);
    }
    p_NotifyLog = std::make_shared<VizuNotifyLog>(QStringLiteral("Assignment"));
    AttachListener(p_NotifyLog.get());
    p_LoadedWindows = true;
}

void QMAssignment::ClearWindows()
{
    if (!p_LoadedWindows) return;
    for (const AssignmentWindow& window : kWindows)
        VizuModule_WindowManager::UnregisterWindow(this, window.id);
    p_LoadedWindows = false;
}

QString QMAssignment::GetWindowName(const Variant& windowID)
{
    const AssignmentWindow* window = FindWindow(windowID);
    QString part;
    if (window)
        part = QLatin1String(window->namePart);
    else if (const auto session = p_Session.lock())
        part = session->GetWindowName(windowID);
    return QString::number(p_ID) + QLatin1Char('_') + part;
}

QString QMAssignment::GetWindowUserPrefKey(const Variant& windowID)
{
    if (const AssignmentWindow* window = FindWindow(windowID)) return window->frame->Key();
    const auto session = p_Session.lock();
    return session ? session->GetWindowUserPrefKey(windowID) : QString();
}

void QMAssignment::SetWindowShowing(const Variant& windowID, bool showing)
{
    const int32_t id = windowID.ToInt32();
    if (const VizuPref<bool>* shown = ShownPref(id)) shown->Set(showing, true);
    if (showing) {
        switch (id) {
        case QMWindowID::kPreview:
            for (const int32_t list :
                 {QMWindowID::kStoryList, QMWindowID::kStyleList, QMWindowID::kSpreadList})
                VizuModule_WindowManager::ShowWindow(this, list, ShownPref(list)->Get());
            if (p_Spreads && !p_Spreads->HasCurrent()) {
                VizuModule_Log::LogWarning(QStringLiteral(
                    "QMAssignment.SetWindowShowing : No spread selected, selecting the 1st one."));
                p_Spreads->SelectCurrentByIdx(0);
            }
            MarkChanged({kChangedPreview, kChangedStoryList, kChangedStoryListToo, kChangedStyleList,
                         kChangedStyleListToo, kChangedSpreadPictures, kChangedSpreadList, kChangedAll});
            return;
        case QMWindowID::kFrettling:
            MarkChanged({kChangedOriginalText, kChangedEditedText, kChangedAppearance});
            return;
        case QMWindowID::kStyleList:
            MarkChanged({kChangedStyleList, kChangedStyleListToo});
            return;
        case QMWindowID::kStoryList:
            MarkChanged({kChangedStoryList, kChangedStoryListToo});
            return;
        case QMWindowID::kSpreadList:
            MarkChanged({kChangedSpreadPictures, kChangedSpreadList});
            return;
        default:
            break;
        }
    } else {
        if (id == QMWindowID::kPreview) {
            for (const int32_t other : {QMWindowID::kFrettling, QMWindowID::kStoryList,
                                        QMWindowID::kStyleList, QMWindowID::kSpreadList})
                VizuModule_WindowManager::ShowWindow(this, other, false);
            return;
        }
        if (FindWindow(id)) return;
    }
    if (const auto session = p_Session.lock()) session->SetWindowShowing(windowID, showing);
}

void QMAssignment::UpdateMenuBar(const std::shared_ptr<MenuItem>& menuBar)
{
    if (!menuBar) return;
    const bool preview = VizuModule_WindowManager::IsWindowShowing(this, QMWindowID::kPreview);
    const MenuItemPtr view = menuBar->Child(QStringLiteral("ViewMenu"));
    // A preview that is the main window is never toggled from the menu.
    const auto session = cp_Session();
    if (session && session->PreviewIsMainWindow())
        VizuGUIConstUtil_Menu::SetState(view, QStringLiteral("ViewPreviewWindow"), false, false, true);
    else
        VizuGUIConstUtil_Menu::SetState(view, QStringLiteral("ViewPreviewWindow"), true, p_Loaded, true);
    for (const char* name : {"ViewStoryListWindow", "ViewStyleListWindow", "ViewSpreadListWindow"})
        VizuGUIConstUtil_Menu::SetState(view, QString::fromLatin1(name), true, preview, true);
    VizuGUIConstUtil_Menu::SetCheckbox(view, QStringLiteral("ViewPreviewWindow"), preview);
    VizuGUIConstUtil_Menu::SetCheckbox(
        view, QStringLiteral("ViewStoryListWindow"),
        VizuModule_WindowManager::IsWindowShowing(this, QMWindowID::kStoryList));
    VizuGUIConstUtil_Menu::SetCheckbox(
        view, QStringLiteral("ViewStyleListWindow"),
        VizuModule_WindowManager::IsWindowShowing(this, QMWindowID::kStyleList));
    VizuGUIConstUtil_Menu::SetCheckbox(
        view, QStringLiteral("ViewSpreadListWindow"),
        VizuModule_WindowManager::IsWindowShowing(this, QMWindowID::kSpreadList));
    if (p_Actions) p_Actions->UpdateMenuBar(menuBar);
}

void QMAssignment::CheckForUpdate(bool flag)
{
    if (const auto session = p_Session.lock()) session->CheckForUpdate(flag);
}

QString QMAssignment::GetTitle()
{
    if (!IsLoaded()) return {};
    return (IsDirty() ? QStringLiteral("*") : QString()) + GetName();
}

// ---- Listeners and change codes ------------------------------------------------------------------

void QMAssignment::AttachListener(VizuListenerObj* listener)
{
    if (!listener || std::find(p_Listeners.begin(), p_Listeners.end(), listener) != p_Listeners.end()) return;
    p_Listeners.push_back(listener);
}

void QMAssignment::DetachListener(VizuListenerObj* listener)
{
    const auto found = std::find(p_Listeners.begin(), p_Listeners.end(), listener);
    if (found != p_Listeners.end()) p_Listeners.erase(found);
}

const std::vector<VizuListenerObj*>& QMAssignment::GetListeners()
{
    return p_Listeners;
}

void QMAssignment::NotifyAllListeners(const QString& message)
{
    if (const auto session = p_Session.lock()) session->NotifyAllListeners(message);
    SetChanged(kChangedAll, false);
}

void QMAssignment::MarkChanged(std::initializer_list<int32_t> codes)
{
    for (const int32_t code : codes)
        SetChanged(code, true);
}

void QMAssignment::SetChanged(const Variant& changeCode, bool changed)
{
    p_Changed[changeCode.ToInt32()] = changed;
}

bool QMAssignment::HasChangedFor(const Variant& changeCode)
{
    const auto changed = [this](int32_t code) {
        const auto found = p_Changed.find(code);
        return found != p_Changed.end() && found->second;
    };
    return changed(changeCode.ToInt32()) || changed(kChangedAll);
}

void QMAssignment::ClearChanges()
{
    p_Changed.clear();
}
