// The preferences window's Appearance page, as the user works it: one change
// end to end (the key stored, the preference file written through its
// temporary file, the session's notification reaching the six windows of an
// open assignment) and a drag of the opacity slider over its 80 steps, every
// step notifying with the preferences saved first. And one preference read
// as the windows read it, through its table entry or by its key's text.

#include "app/application/QMMenuBar.h"
#include "app/application/QMModule_WindowFactory.h"
#include "app/session/QMSession.h"
#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "GuiApplication.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMPrefs.h"
#include "model/frettleset/QMFrettleSet.h"
#include "tests/common/IdmlPackages.h"
#include "tests/common/ProgramLanguages.h"
#include "ui/preferences/QMPreferencesWindow.h"
#include "ui/QMModule_Windows.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <QCheckBox>
#include <QDir>
#include <QSlider>
#include <QTemporaryDir>
#include <vector>

namespace {

// Stands for one of an assignment's windows: counts what it is told.
class WindowStandIn : public VizuListenerObj
{
public:
    void Notify(const QString&) override { ++told; }
    void SetSubject(VizuSubjectObj*) override {}
    VizuSubjectObj* GetSubject() override { return nullptr; }
    int64_t told = 0;
};

// A started session in a temporary folder with its preferences window shown
// and an open current assignment with six listening windows.
class PreferencesSession
{
public:
    PreferencesSession()
    {
        EnsureGuiApplication();
        const QString root = m_Root.path();
        for (const char* sub :
             {"prefs", "machine", "temp", "apps", "resources/Documentation", "resources/Parcelmate",
              "sets/Letters.qmts/Base", "sets/Letters.qmts/Assignments/One"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
        qputenv("QM_APPLICATIONS_DIR", (root + QStringLiteral("/apps")).toLocal8Bit());
        VizuModule_FolderItem::g_PrefsFolder = FolderItem::FromPath(root + QStringLiteral("/prefs"));
        VizuModule_FolderItem::g_GlobalPrefsFolder = FolderItem::FromPath(root + QStringLiteral("/machine"));
        VizuModule_FolderItem::g_TempFolder = FolderItem::FromPath(root + QStringLiteral("/temp"));
        VizuModule_FolderItem::g_AppResourcesFolder =
            FolderItem::FromPath(root + QStringLiteral("/resources"));
        VizuConstUtil_Busy::Setup();
        qmtest::SetupProgramLocalization();
        qmtest::UseEnglishTextsQuietly();
        qmtest::PreferLanguage(QStringLiteral("en_US"));
        // No layout application is looked for: the search is given up at once.
        VizuGUIConstUtil_UI::Testing::SetDialogScript([](const VizuGUIConstUtil_UI::DialogRequest& request) {
            const bool giveUp = request.textKey == QLatin1String("NoInDesignFound");
            return VizuGUIConstUtil_UI::DialogAnswer{giveUp ? VizuConstUtil_Dialog::e_DialogResult::Alternate
                                                            : VizuConstUtil_Dialog::e_DialogResult::OK,
                                                     false, true};
        });
        QMModule_Windows::Setup();
        QMMenuBar::Release();
        const VizuModule_Log::TestCapture quiet;
        session = QMSession::New(true);
        session->Start();
        window = qobject_cast<QMPreferencesWindow*>(VizuModule_WindowManager::GetRegisteredWindow(
            session.get(), Variant(QMPreferencesWindow::kWindowID)));
        VizuModule_WindowManager::ShowWindowAndNotify(session.get(), Variant(QMPreferencesWindow::kWindowID),
                                                      true, true);

        const QString set = root + QStringLiteral("/sets/Letters.qmts");
        qmtest::WriteSmallPackage(set + QStringLiteral("/Base/Original.idml"));
        session->GetCurrentFrettleSet()->OpenFolder(FolderItem::FromPath(set), false);
        const QString one = set + QStringLiteral("/Assignments/One");
        qmtest::WriteSmallPackage(one + QStringLiteral("/Original.idml"));
        assignment = QMAssignment::New(session);
        assignment->OpenAssignmentFolder(FolderItem::FromPath(one), nullptr, true);
        session->GetCurrentFrettleSet()->AddData(assignment, true);
        for (auto& stand : windows)
            assignment->AttachListener(&stand);
    }
    ~PreferencesSession()
    {
        for (auto& stand : windows)
            assignment->DetachListener(&stand);
        session->Destructor();
        QMModule_Windows::Takedown();
        QMMenuBar::Release();
        VizuGUIConstUtil_UI::Testing::SetDialogScript({});
        VizuLocalizationAlert::SetPresenter({});
        qmtest::TakedownProgramLocalization();
        VizuLanguages::Clear();
    }
    bool Ready() const
    {
        return window && assignment && assignment->IsOpen() && session->HasCurrentAssignment();
    }
    int64_t Told() const
    {
        int64_t told = 0;
        for (const auto& stand : windows)
            told += stand.told;
        return told;
    }

    std::shared_ptr<QMSession> session;
    std::shared_ptr<QMAssignment> assignment;
    QMPreferencesWindow* window = nullptr;
    std::vector<WindowStandIn> windows = std::vector<WindowStandIn>(6);

private:
    QTemporaryDir m_Root;
};

void BM_PreferencesAppearanceChange(benchmark::State& state)
{
    PreferencesSession fixture;
    if (!fixture.Ready()) {
        state.SkipWithError("no open assignment");
        return;
    }
    QCheckBox* box = fixture.window->cbxAppearance_ShowInvisibles();
    const int64_t before = fixture.Told();
    for (auto _ : state)
        box->click();
    // Every change reaches all six windows.
    if (fixture.Told() - before != 6 * static_cast<int64_t>(state.iterations()))
        state.SkipWithError("a window was not told");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PreferencesAppearanceChange)->Unit(benchmark::kMicrosecond);

void BM_PreferencesOpacityDrag(benchmark::State& state)
{
    PreferencesSession fixture;
    if (!fixture.Ready()) {
        state.SkipWithError("no open assignment");
        return;
    }
    fixture.window->cbxAppearance_NoteOpacity()->setChecked(true);
    QSlider* slider = fixture.window->sldAppearance_NoteOpacityPercent();
    bool up = slider->value() <= 20;
    for (auto _ : state) {
        // 80 steps from one end to the other, the way the knob is dragged.
        for (int step = 1; step <= 80; ++step)
            slider->setValue(up ? 20 + step : 100 - step);
        up = !up;
    }
    state.SetItemsProcessed(state.iterations() * 80);
}
BENCHMARK(BM_PreferencesOpacityDrag)->Unit(benchmark::kMillisecond);

// typed 1: QMPrefs::kWrapText.Get(); typed 0: the key's text made at each
// read, as run-time keys and the code before the table read it.
void BM_PreferenceRead(benchmark::State& state)
{
    QTemporaryDir folder;
    VizuConstUtil_Busy::Setup();
    VizuModule_FolderItem::g_PrefsFolder = FolderItem::FromPath(folder.path());
    const auto defaults = std::make_shared<Dictionary>();
    defaults->SetValue(QMPrefs::kWrapText.Key(), QMPrefs::kWrapText.DefaultValue());
    VizuModule_Preferences::Setup({}, defaults, std::make_shared<Dictionary>());
    VizuModule_Preferences::LoadAllPrefs();
    const bool typed = state.range(0) == 1;
    int64_t wrapped = 0;
    for (auto _ : state) {
        const bool wrap =
            typed ? QMPrefs::kWrapText.Get()
                  : VizuModule_Preferences::GetUserPref(QString::fromLatin1("QM1.9.0_WrapText"), false)
                        .ToBool();
        wrapped += wrap ? 1 : 0;
    }
    benchmark::DoNotOptimize(wrapped);
    if (wrapped != static_cast<int64_t>(state.iterations())) state.SkipWithError("the default was not read");
    VizuModule_Preferences::Takedown();
    VizuModule_FolderItem::g_PrefsFolder.reset();
}
BENCHMARK(BM_PreferenceRead)->ArgName("typed")->Arg(0)->Arg(1);

} // namespace
