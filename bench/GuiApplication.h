#pragma once

// Fonts, page drawing and widgets need an application object; the benchmark
// program makes none of its own, so the benchmarks that need one make it,
// without a display. It is a widget application, so menus can be drawn too.

#include <cstdlib>
#include <QApplication>

inline void EnsureGuiApplication()
{
    static int argc = 1;
    static char name[] = "qm_bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Left to the end of the process: its threads outlive static destruction.
    static const auto* application = new QApplication(argc, argv);
    (void)application;
}
