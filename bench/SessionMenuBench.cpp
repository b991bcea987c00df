// The session's share of a menu update, as it runs before every display of the
// menus: every entry of the whole bar set, and the Open Recent submenu rebuilt
// from 20 recent Frettle Sets, each folder checked on disk. Once with the
// update alone, once with the redraw of a window's menu bar that follows it.

#include "app/application/QMMenuBar.h"
#include "app/session/QMSession.h"
#include "framework/FolderItem.h"
#include "GuiApplication.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/localization/QMLanguage_English.h"
#include "library/localization/VizuLanguages.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "library/ui/VizuMenuBarView.h"
#include "tests/common/ProgramLanguages.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <QDir>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>

namespace {

namespace Menu = VizuGUIConstUtil_Menu;

constexpr int kRecentSets = 20;

// The library's folders in a temporary folder, the English texts, dialogs
// that answer at once, a session with windows and its recent list filled
// with existing folders, and the bar as the session's user-interface set-up
// leaves it.
class MenuSession
{
public:
    MenuSession()
    {
        EnsureGuiApplication();
        const QString root = m_Root.path();
        for (const char* sub :
             {"prefs", "machine", "temp", "apps", "resources/Documentation", "resources/Parcelmate", "sets"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
        // No layout application is looked for outside the fixture.
        qputenv("QM_APPLICATIONS_DIR", (root + QStringLiteral("/apps")).toLocal8Bit());
        VizuModule_FolderItem::g_PrefsFolder = FolderItem::FromPath(root + QStringLiteral("/prefs"));
        VizuModule_FolderItem::g_GlobalPrefsFolder = FolderItem::FromPath(root + QStringLiteral("/machine"));
        VizuModule_FolderItem::g_TempFolder = FolderItem::FromPath(root + QStringLiteral("/temp"));
        VizuModule_FolderItem::g_AppResourcesFolder =
            FolderItem::FromPath(root + QStringLiteral("/resources"));
        VizuConstUtil_Busy::Setup();
        qmtest::UseEnglishTextsQuietly();
        VizuGUIConstUtil_UI::Testing::SetDialogScript([](const VizuGUIConstUtil_UI::DialogRequest&) {
            return VizuGUIConstUtil_UI::DialogAnswer{VizuConstUtil_Dialog::e_DialogResult::OK, false, true};
        });

        QMMenuBar::Release();
        bar = QMMenuBar::Instance();
        const MenuItemPtr edit = bar->Child(QStringLiteral("EditMenu"));
        int32_t at = Menu::IndexOf(edit, QStringLiteral("EditSep_HiddenChars"));
        Menu::InsertMenuSeparator(edit, at++, QStringLiteral("EditSep_Insert"), true);
        for (const char* name : {"InsertSpecialCharMenu", "InsertWhitespaceMenu", "InsertBreakCharMenu"})
            Menu::InsertMenu(edit, at++, QString::fromLatin1(name), true, false, false);

        session = QMSession::New(true);
        for (int i = 0; i < kRecentSets; ++i) {
            const QString folder = root + QStringLiteral("/sets/Set %1.qmts").arg(i);
            QDir().mkpath(folder);
            session->AddRecentFrettleSet(QStringLiteral("Set %1").arg(i), FolderItem::FromPath(folder));
        }
    }
    ~MenuSession()
    {
        session->Destructor();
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
    MenuSession(const MenuSession&) = delete;
    MenuSession& operator=(const MenuSession&) = delete;

    std::shared_ptr<QMMenuBar> bar;
    std::shared_ptr<QMSession> session;

private:
    QTemporaryDir m_Root;
};

void BM_SessionUpdateMenuBar(benchmark::State& state)
{
    MenuSession fixture;
    for (auto _ : state)
        fixture.session->UpdateMenuBar(fixture.bar);
    state.counters["recent"] = static_cast<double>(fixture.session->GetRecentFrettleSets().size());
}

void BM_SessionUpdateMenuBarAndRedraw(benchmark::State& state)
{
    MenuSession fixture;
    QMainWindow window;
    auto* qbar = new QMenuBar(&window);
    qbar->setNativeMenuBar(false);
    window.setMenuWidget(qbar);
    VizuMenuBarView view(qbar, fixture.bar);
    for (auto _ : state) {
        fixture.session->UpdateMenuBar(fixture.bar);
        view.Sync();
    }
    state.counters["recent"] = static_cast<double>(fixture.session->GetRecentFrettleSets().size());
}

} // namespace

BENCHMARK(BM_SessionUpdateMenuBar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SessionUpdateMenuBarAndRedraw)->Unit(benchmark::kMicrosecond);
