#pragma once

// What the preview window's benchmarks set up alike: the program's parts and
// texts once, the preferences the preview reads in a folder of the run, and a
// lone assignment loaded with its preview window at 1000 × 700.

#include "framework/Dictionary.h"
#include "GuiApplication.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_Table.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/assignment/QMAssignmentWindow.h"
#include "model/base/QMPrefs.h"
#include "model/base/QMSessionObj.h"
#include "model/notes/QMNotes.h"
#include "model/stories/QMStories.h"
#include "tests/common/ProgramLanguages.h"
#include "ui/QMPreviewWindow.h"

#include <memory>
#include <QDir>

namespace previewbench {

class QuietSession : public QMSessionObj
{
public:
    void NotifyAllListeners(const QString&) override {}
};

// The program's parts and its English texts; no dialog or alert ever waits
// for an answer.
inline void SetUpProgram()
{
    EnsureGuiApplication();
    static const bool once = [] {
        VizuConstUtil_Busy::Setup();
        IDML_Global::Setup();
        IDML_Table::Register();
        IDML_Footnote::Register();
        VizuModule_WindowManager::Setup();
        QMStories::SetSortingType(QMStories::LeftTop);
        VizuLocalizationAlert::SetPresenter([](const QString&, const QString&) {});
        qmtest::SetupProgramLocalization();
        qmtest::UseBothTextSystems(QStringLiteral("en_US"));
        VizuGUIConstUtil_UI::Testing::SetDialogScript([](const VizuGUIConstUtil_UI::DialogRequest&) {
            return VizuGUIConstUtil_UI::DialogAnswer{VizuConstUtil_Dialog::e_DialogResult::OK, false, true};
        });
        return true;
    }();
    (void)once;
}

// Notes and outlines shown, every story listed, in "prefs" below the root.
inline void UsePreferences(const QString& root)
{
    QDir(root).mkpath(QStringLiteral("prefs"));
    VizuModule_FolderItem::g_PrefsFolder = FolderItem::FromPath(root + QStringLiteral("/prefs"));
    VizuModule_FolderItem::g_GlobalPrefsFolder = FolderItem::FromPath(root + QStringLiteral("/prefs"));
    auto defaults =
        std::make_shared<Dictionary>(Dictionary{{QMPrefs::kShowNotes.Key(), true},
                                                {QMPrefs::kShowStoryOverlays.Key(), true},
                                                {QMPrefs::kIncludeMasterSpreadStories.Key(), false},
                                                {QMPrefs::kIncludePasteBoardStories.Key(), false},
                                                {QMPrefs::kShowEmptyStories.Key(), true},
                                                {QMPrefs::kShowLockedStories.Key(), true}});
    QMNotes::AddUserPrefDefaults(*defaults);
    VizuModule_Preferences::Setup({}, defaults, std::make_shared<Dictionary>());
    VizuModule_Preferences::LoadAllPrefs();
}

// The assignment in the folder opened and loaded, its preview window made at
// 1000 × 700 and not shown yet; nil when either fails.
inline QMPreviewWindow* LoadWithPreview(const std::shared_ptr<QMAssignment>& assignment,
                                        const QString& folder)
{
    QMAssignmentWindow::SetFactory(
        [](int32_t id, int32_t left, int32_t top, const std::shared_ptr<QMAssignment>& shown) -> QWidget* {
            if (id == QMPreviewWindow::kWindowID) return QMPreviewWindow::New(left, top, shown);
            return new QMAssignmentWindow(id, shown);
        });
    if (!assignment->OpenAssignmentFolder(FolderItem::FromPath(folder), nullptr, true) ||
        !assignment->Load_Action())
        return nullptr;
    auto* window = qobject_cast<QMPreviewWindow*>(
        VizuModule_WindowManager::GetRegisteredWindow(assignment.get(), QMPreviewWindow::kWindowID));
    if (window) window->resize(1000, 700);
    return window;
}

inline void TakeDown(const std::shared_ptr<QMAssignment>& assignment)
{
    assignment->Destructor();
    QMAssignmentWindow::SetFactory({});
    VizuModule_Preferences::Takedown();
    VizuModule_FolderItem::g_PrefsFolder.reset();
    VizuModule_FolderItem::g_GlobalPrefsFolder.reset();
}

} // namespace previewbench
