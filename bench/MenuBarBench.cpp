// The program's whole menu bar (the built tree with the insert-character
// group the session adds, about 80 entries) drawn into a window's menu bar,
// and kept in step with the model as before every menu display and every
// shortcut: a menu update that changes nothing, and one that changes every
// entry.

#include "app/application/QMMenuBar.h"
#include "GuiApplication.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"
#include "library/ui/VizuMenuBarView.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <QMainWindow>
#include <QMenuBar>

namespace {

namespace Menu = VizuGUIConstUtil_Menu;

std::shared_ptr<QMMenuBar> WholeBar()
{
    QMMenuBar::Release();
    auto bar = QMMenuBar::Instance();
    const MenuItemPtr edit = bar->Child(QStringLiteral("EditMenu"));
    int32_t at = Menu::IndexOf(edit, QStringLiteral("EditSep_HiddenChars"));
    Menu::InsertMenuSeparator(edit, at++, QStringLiteral("EditSep_Insert"), true);
    for (const char* name : {"InsertSpecialCharMenu", "InsertWhitespaceMenu", "InsertBreakCharMenu"}) {
        const QString submenuName = QString::fromUtf8(name);
        Menu::InsertMenu(edit, at++, submenuName, true, false, false);
        const MenuItemPtr submenu = edit->Child(submenuName);
        for (int i = 0; i < 6; ++i)
            Menu::AddMenuItem(submenu, submenuName + QString::number(i), true, true, Variant(), false);
    }
    return bar;
}

void ForEachEntry(const MenuItemPtr& menu,
                  const std::function<void(const MenuItemPtr&, const MenuItemPtr&)>& visit)
{
    for (int32_t i = 0; i < menu->Count(); ++i) {
        const MenuItemPtr& entry = menu->Item(i);
        visit(menu, entry);
        ForEachEntry(entry, visit);
    }
}

int32_t CountEntries(const MenuItemPtr& bar)
{
    int32_t count = 0;
    ForEachEntry(bar, [&](const MenuItemPtr&, const MenuItemPtr&) { ++count; });
    return count;
}

// A menu update over the whole bar: items enabled or disabled, separators
// shown or hidden with them.
void Update(const MenuItemPtr& bar, bool on)
{
    ForEachEntry(bar, [&](const MenuItemPtr& menu, const MenuItemPtr& entry) {
        if (entry->IsSeparator())
            Menu::SetState(menu, entry->Name(), on, true, true);
        else
            Menu::SetState(menu, entry->Name(), true, on, true);
    });
}

struct Window
{
    QMainWindow window;
    QMenuBar* bar = new QMenuBar(&window);

    Window()
    {
        bar->setNativeMenuBar(false);
        window.setMenuWidget(bar);
    }
};

void BM_MenuBarDraw(benchmark::State& state)
{
    EnsureGuiApplication();
    const auto bar = WholeBar();
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<Window>();
        state.ResumeTiming();
        // The view is the bar's child and goes with the window.
        benchmark::DoNotOptimize(new VizuMenuBarView(window->bar, bar));
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    state.counters["entries"] = CountEntries(bar);
}

void BM_MenuBarSyncUnchanged(benchmark::State& state)
{
    EnsureGuiApplication();
    const auto bar = WholeBar();
    Window window;
    VizuMenuBarView view(window.bar, bar);
    Update(bar, true);
    view.Sync();
    for (auto _ : state) {
        Update(bar, true);
        view.Sync();
    }
    state.counters["entries"] = CountEntries(bar);
}

// The sync alone, with the model as it was last drawn.
void BM_MenuBarSyncOnly(benchmark::State& state)
{
    EnsureGuiApplication();
    const auto bar = WholeBar();
    Window window;
    VizuMenuBarView view(window.bar, bar);
    for (auto _ : state)
        view.Sync();
    state.counters["entries"] = CountEntries(bar);
}

void BM_MenuBarSyncEveryEntryChanged(benchmark::State& state)
{
    EnsureGuiApplication();
    const auto bar = WholeBar();
    Window window;
    VizuMenuBarView view(window.bar, bar);
    bool on = true;
    for (auto _ : state) {
        on = !on;
        Update(bar, on);
        view.Sync();
    }
    state.counters["entries"] = CountEntries(bar);
}

} // namespace

BENCHMARK(BM_MenuBarDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuBarSyncUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuBarSyncOnly)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_MenuBarSyncEveryEntryChanged)->Unit(benchmark::kMicrosecond);
