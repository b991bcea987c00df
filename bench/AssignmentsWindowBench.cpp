// The main window's update cycle over an open Frettle Set of 200 assignments: once
// on a notification that sets no change code (it runs on every tick of a
// task), once with kChangedFrettleSet set, which rebuilds the list.

#include "app/application/QMMenuBar.h"
#include "app/session/QMSession.h"
#include "framework/FolderItem.h"
#include "GuiApplication.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/localization/VizuLanguages.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/frettleset/QMFrettleSet.h"
#include "tests/common/IdmlPackages.h"
#include "tests/common/ProgramLanguages.h"
#include "ui/QMAssignmentsWindow.h"
#include "ui/QMModule_Windows.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// Counts the numbered members only; MakeSet also writes a Base folder, which comes on top of them.
constexpr int kAssignments = 200;

// Brings up a session and its window against a temporary directory and undoes the global settings
// again in the destructor. The folder globals, the environment variable and the dialog script
// belong to the whole process, so two fixtures must not overlap. Each benchmark therefore makes
// one as a local, before its timed loop.
class AssignmentsSession
{
public:
    AssignmentsSession()
    {
        EnsureGuiApplication();
        const QString root = m_Root.path();
        for (const char* sub :
             {"prefs", "machine", "temp", "apps", "resources/Documentation", "resources/Parcelmate", "sets"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
        qputenv("QM_APPLICATIONS_DIR", (root + QStringLiteral("/apps")).toLocal8Bit());
        // The folder globals are set before the session is created and LoadAllPrefs runs, so that
        // what reads them meets the fresh folders made above and not the user's own.
        VizuModule_FolderItem::g_PrefsFolder = FolderItem::FromPath(root + QStringLiteral("/prefs"));
        VizuModule_FolderItem::g_GlobalPrefsFolder = FolderItem::FromPath(root + QStringLiteral("/machine"));
        VizuModule_FolderItem::g_TempFolder = FolderItem::FromPath(root + QStringLiteral("/temp"));
        VizuModule_FolderItem::g_AppResourcesFolder =
            FolderItem::FromPath(root + QStringLiteral("/resources"));
        VizuConstUtil_Busy::Setup();
        qmtest::UseEnglishTextsQuietly();
        qmtest::SetupProgramLocalization();
        // Each request that reaches the script gets the same OK answer at once, so no dialog can
        // hold up the run.
        VizuGUIConstUtil_UI::Testing::SetDialogScript([](const VizuGUIConstUtil_UI::DialogRequest&) {
            return VizuGUIConstUtil_UI::DialogAnswer{VizuConstUtil_Dialog::e_DialogResult::OK, false, true};
        });
        QMMenuBar::Release();
        QMModule_Windows::Setup();
        session = QMSession::New(true);
        VizuModule_Preferences::LoadAllPrefs();
        session->SetupUI();
        VizuModule_WindowManager::ShowWindowAndNotify(session.get(), 1, true, true);
        // The cast gives null for a window of another class, so the number must stay the one under
        // which this window is registered.
        window = qobject_cast<QMAssignmentsWindow*>(
            VizuModule_WindowManager::GetRegisteredWindow(session.get(), 1));
        // MakeSet writes the whole set to disk before OpenFolder is called, and by then the window
        // has been shown.
        session->GetCurrentFrettleSet()->OpenFolder(MakeSet(root + QStringLiteral("/sets/Bench.qmts")),
                                                    false);
    }
    // Members are destroyed after this body, so the temporary directory still exists while the
    // session shuts down. m_Root is declared last and goes first, before the shared pointer lets
    // go of the session.
    ~AssignmentsSession()
    {
        session->Destructor();
        QMModule_Windows::Takedown();
        qmtest::TakedownProgramLocalization();
        QMMenuBar::Release();
        VizuGUIConstUtil_UI::Testing::SetDialogScript({});
        VizuLocalizationAlert::SetPresenter({});
        VizuLanguages::Clear();
        qunsetenv("QM_APPLICATIONS_DIR");
        VizuModule_FolderItem::g_PrefsFolder.reset();
        VizuModule_FolderItem::g_GlobalPrefsFolder.reset();
        VizuModule_FolderItem::g_TempFolder.reset();
        VizuModule_FolderItem::g_AppResourcesFolder.reset();
    }
    // A copy would run the process-wide teardown a second time.
    AssignmentsSession(const AssignmentsSession&) = delete;
    AssignmentsSession& operator=(const AssignmentsSession&) = delete;

    std::shared_ptr<QMSession> session;
    // Looked up from the window manager and not owned here.
    QMAssignmentsWindow* window = nullptr;

private:
    // A set whose members carry their own names, languages and comments.
    static FolderItemPtr MakeSet(const QString& folder)
    {
        const QString base = folder + QStringLiteral("/Base");
        QDir().mkpath(base);
        qmtest::WriteSmallPackage(base + QStringLiteral("/Original.idml"));
        QFile document(base + QStringLiteral("/Assignment.indd"));
        if (document.open(QIODevice::WriteOnly)) document.write("the document copy");
        document.close();
        // Lives to the end of the function and so spans all 201 writes, the base and 200 members.
        VizuModule_Log::TestCapture quiet;
        // Writes the preferences of one folder through a short-lived assignment object. SavePrefs
        // has to come before Destructor, as the values are set on the object first.
        const auto write = [](const QString& at, int number) {
            const auto prefs = QMAssignment::New(nullptr);
            prefs->OpenAssignmentFolder(FolderItem::FromPath(at), nullptr, false);
            prefs->SetPref(QStringLiteral("QuillmateVersion"), Variant(QStringLiteral("1.9.0")));
            prefs->SetPref(QStringLiteral("Name"), Variant(QStringLiteral("Assignment %1").arg(number)));
            prefs->SetPref(QStringLiteral("Language"), Variant(QStringLiteral("de")));
            prefs->SetPref(QStringLiteral("Comments"), Variant(QStringLiteral("Comment %1").arg(number)));
            prefs->SavePrefs();
            prefs->Destructor();
        };
        // The number -1 names the base "Assignment -1", which keeps it apart from the members 0 to
        // 199.
        write(base, -1);
        for (int i = 0; i < kAssignments; ++i) {
            const QString member = folder + QStringLiteral("/Assignments/m%1").arg(i);
            QDir().mkpath(member);
            write(member, i);
        }
        return FolderItem::FromPath(folder);
    }

    QTemporaryDir m_Root;
};

void BM_AssignmentsWindowUpdateWithoutChangeCode(benchmark::State& state)
{
    AssignmentsSession fixture;
    for (auto _ : state)
        fixture.session->NotifyAllListeners(QStringLiteral("Tick"));
    // Read after the loop, so it costs no measured time; a run over an empty list would show up as
    // 0 rows.
    state.counters["rows"] = fixture.window->lsbAssignments()->topLevelItemCount();
}

void BM_AssignmentsWindowListRebuild(benchmark::State& state)
{
    AssignmentsSession fixture;
    for (auto _ : state) {
        // Set again before each notification, so every iteration starts with the code set whatever
        // the last update did to it.
        fixture.session->SetChanged(Variant(QMSession::kChangedFrettleSet), true);
        fixture.session->NotifyAllListeners(QStringLiteral("Rebuild"));
    }
    state.counters["rows"] = fixture.window->lsbAssignments()->topLevelItemCount();
}

} // namespace

BENCHMARK(BM_AssignmentsWindowUpdateWithoutChangeCode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AssignmentsWindowListRebuild)->Unit(benchmark::kMicrosecond);
