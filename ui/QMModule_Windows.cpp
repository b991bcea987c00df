#include "ui/QMModule_Windows.h"

#include "app/application/QMModule_WindowFactory.h"
#include "app/session/QMSession.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "library/ui/VizuWindow.h"
#include "library/ui/VizuWindowIDs.h"
#include "model/assignment/QMAssignmentWindow.h"
#include "model/base/QMWindowIDs.h"
#include "ui/preferences/QMPreferencesWindow.h"
#include "ui/QMAssignmentsWindow.h"
#include "ui/QMExportDialog.h"
#include "ui/QMFrettlingWindow.h"
#include "ui/QMInDesignMenusDialog.h"
#include "ui/QMInfoWindow.h"
#include "ui/QMMacStartupScreen.h"
#include "ui/QMModule_UI.h"
#include "ui/QMPreviewWindow.h"
#include "ui/QMPropertiesWindow.h"
#include "ui/QMSpreadListWindow.h"
#include "ui/QMStartupScreenContainer.h"
#include "ui/QMStoryListWindow.h"
#include "ui/QMStyleListWindow.h"

#include <algorithm>
#include <QRect>
#include <utility>

namespace QMModule_Windows {
namespace {

QMModule_WindowFactory::StartupScreen NewStartupScreen(const std::shared_ptr<QMSession>& session,
                                                       bool decorations)
{
    auto* window = new QMMacStartupScreen(session, decorations);
    QMStartupScreenContainer* pane = window->GetScreenContainer();
    // The window owns its pane; the session's reference does not.
    return {window, std::shared_ptr<VizuStartupScreenObj>(pane, [](VizuStartupScreenObj*) {})};
}

PreferencesMaker& InstalledPreferencesMaker()
{
    static PreferencesMaker maker;
    return maker;
}

QMPreferencesWindow* NewPreferencesWindow(const std::shared_ptr<QMSession>& session)
{
    if (const PreferencesMaker& maker = InstalledPreferencesMaker()) return maker(session);
    return VizuWindow::New<QMPreferencesWindow>(300, 200, Variant(QMPreferencesWindow::kWindowID), session,
                                                false);
}

void MakeWindows(const std::shared_ptr<QMSession>& session)
{
    // Made and registered also where the preview is the main window, never shown there.
    const bool windowOneIsMain = !session->PreviewIsMainWindow();
    auto* assignments =
        VizuWindow::New<QMAssignmentsWindow>(15, 50, Variant(QMWindowID::kMain), session, windowOneIsMain);
    VizuModule_WindowManager::RegisterWindow(session.get(), Variant(QMWindowID::kMain), assignments);
    auto* preferences = NewPreferencesWindow(session);
    VizuModule_WindowManager::RegisterWindow(session.get(), Variant(QMPreferencesWindow::kWindowID),
                                             preferences);
    auto* info = VizuWindow::New<QMInfoWindow>(300, 200, Variant(VizuWindowID::kInformation), session, false);
    VizuModule_WindowManager::RegisterWindow(session.get(), Variant(VizuWindowID::kInformation), info);
    auto* about = new QMMacStartupScreen(session, true);
    VizuModule_WindowManager::RegisterWindow(session.get(), Variant(VizuWindowID::kAbout), about);
}

// Design widths and heights of the palettes, and the room left between them.
constexpr int kPaletteGap = 10;
constexpr int kListsTallest = 440;

int PaletteWidth(int32_t id)
{
    switch (id) {
    case QMSpreadListWindow::kWindowID:
        return 265;
    case QMPropertiesWindow::kWindowID:
        return 300;
    default:
        return 250;
    }
}

} // namespace

QPoint FirstOpenPlace(int32_t id, int32_t left, int32_t top)
{
    constexpr int32_t kStoryList = QMStoryListWindow::kWindowID;
    constexpr int32_t kStyleList = QMStyleListWindow::kWindowID;
    constexpr int32_t kSpreadList = QMSpreadListWindow::kWindowID;
    constexpr int32_t kRowLeft = 700;
    constexpr int32_t kRowTop = 70;
    const bool inRow = id == kStoryList || id == kStyleList || id == kSpreadList;
    const VizuModule_WindowManager::ScreenAreas screens = VizuModule_WindowManager::GetScreenAreas();
    if (id == QMPreviewWindow::kWindowID && !screens.isEmpty()) {
        // Its whole toolbar on the first screen, the send-back button at its end included.
        const QRect area = screens.first();
        return {std::max(area.left(), std::min(left, area.left() + area.width() -
                                                         QMPreviewWindow::kDesignWidth - kPaletteGap)),
                top};
    }
    if (!inRow && id != QMPropertiesWindow::kWindowID) return {left, top};
    const int rowWidth =
        PaletteWidth(kStoryList) + PaletteWidth(kStyleList) + PaletteWidth(kSpreadList) + 2 * kPaletteGap;
    int rowLeft = kRowLeft;
    if (!screens.isEmpty()) {
        const QRect area = screens.first();
        rowLeft =
            std::max(area.left(), std::min(rowLeft, area.left() + area.width() - rowWidth - kPaletteGap));
    }
    switch (id) {
    case kStoryList:
        return {rowLeft, kRowTop};
    case kStyleList:
        return {rowLeft + PaletteWidth(kStoryList) + kPaletteGap, kRowTop};
    case kSpreadList:
        return {rowLeft + PaletteWidth(kStoryList) + PaletteWidth(kStyleList) + 2 * kPaletteGap, kRowTop};
    default:
        return {rowLeft, kRowTop + kListsTallest + 4 * kPaletteGap};
    }
}

namespace {

// The assignment's windows: those not built yet keep the model's least form.
QWidget* MakeAssignmentWindow(int32_t id, int32_t defaultLeft, int32_t defaultTop,
                              const std::shared_ptr<QMAssignment>& assignment)
{
    const QPoint place = FirstOpenPlace(id, defaultLeft, defaultTop);
    const int32_t left = place.x();
    const int32_t top = place.y();
    switch (id) {
    case QMPreviewWindow::kWindowID:
        return QMPreviewWindow::New(left, top, assignment);
    case QMFrettlingWindow::kWindowID:
        return QMFrettlingWindow::New(left, top, assignment);
    case QMSpreadListWindow::kWindowID:
        return QMSpreadListWindow::New(left, top, assignment);
    case QMStyleListWindow::kWindowID:
        return QMStyleListWindow::New(left, top, assignment);
    case QMStoryListWindow::kWindowID:
        return QMStoryListWindow::New(left, top, assignment);
    case QMPropertiesWindow::kWindowID:
        return QMPropertiesWindow::New(left, top, assignment);
    default:
        break;
    }
    if (!QMWindowID::IsAssignmentWindow(id)) return nullptr;
    return new QMAssignmentWindow(id, assignment);
}

} // namespace

void InstallPreferencesMaker(PreferencesMaker maker)
{
    InstalledPreferencesMaker() = std::move(maker);
}

void Setup()
{
    QMModule_WindowFactory::SetStartupScreenMaker(NewStartupScreen);
    QMModule_WindowFactory::SetWindowsMaker(MakeWindows);
    QMModule_WindowFactory::SetMenusDialogRunner(QMInDesignMenusDialog::Run);
    QMModule_WindowFactory::SetExportDialogRunner(QMExportDialog::Run);
    QMModule_WindowFactory::SetInsertCharsGroupMaker([](const MenuItemPtr& menu, const QString& name) {
        QMModule_UI::InsertMenuGroup_InsertChars(menu, name);
    });
    QMAssignmentWindow::SetFactory(MakeAssignmentWindow);
}

void Takedown()
{
    QMModule_WindowFactory::Clear();
    QMAssignmentWindow::SetFactory({});
}

} // namespace QMModule_Windows
