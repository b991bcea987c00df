#pragma once

#include <QEventLoop>

class QDialog;

// A nested event loop (processEvents, a local QEventLoop, a modal dialog's
// exec) runs while the handler that started it is still on the stack. An
// event it delivers may close a window or drop a socket, and Qt may then run
// that object's deferred deletion inside the nested loop: the handler goes on
// with freed memory. While a guard lives, deferred deletions on the main
// thread are held back; the outermost guard posts them again as it ends, so
// they run once control is back in the loop that called the handler. Off the
// main thread a guard does nothing.
class NestedLoopGuard
{
public:
    NestedLoopGuard();
    ~NestedLoopGuard();
    NestedLoopGuard(const NestedLoopGuard&) = delete;
    NestedLoopGuard& operator=(const NestedLoopGuard&) = delete;

    // Whether a guard lives on the main thread.
    static bool IsActive();
    // How many guards live on the main thread: how deep the nested loops run (0 off it).
    static int Depth();

private:
    bool m_Counted = false;
};

// The nested loops of the program, each under a guard.
namespace NestedLoop {

void ProcessEvents(QEventLoop::ProcessEventsFlags flags, int maxTimeMs);
int Exec(QEventLoop& loop, QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
int Exec(QDialog& dialog);

} // namespace NestedLoop
