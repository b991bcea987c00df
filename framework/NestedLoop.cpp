#include "framework/NestedLoop.h"

#include <algorithm>
#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QThread>
#include <vector>

namespace {

// Swallows the deferred deletions posted to main-thread objects while a guard
// lives and keeps their receivers for the outermost guard's end.
class DeferredDeleteHold : public QObject
{
public:
    using QObject::QObject;

    int depth = 0;
    std::vector<QPointer<QObject>> held;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (depth == 0 || event->type() != QEvent::DeferredDelete) return false;
        const bool known = std::any_of(held.begin(), held.end(),
                                       [watched](const QPointer<QObject>& kept) { return kept == watched; });
        if (!known) held.emplace_back(watched);
        return true;
    }
};

bool OnMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

// The application's hold, made and installed on first use; it goes with the
// application object.
DeferredDeleteHold* Hold()
{
    static QPointer<DeferredDeleteHold> hold;
    if (!hold) {
        QCoreApplication* app = QCoreApplication::instance();
        hold = new DeferredDeleteHold(app);
        app->installEventFilter(hold);
    }
    return hold;
}

} // namespace

NestedLoopGuard::NestedLoopGuard()
{
    if (!OnMainThread()) return;
    ++Hold()->depth;
    m_Counted = true;
}

NestedLoopGuard::~NestedLoopGuard()
{
    if (!m_Counted || !OnMainThread()) return;
    DeferredDeleteHold* hold = Hold();
    if (--hold->depth > 0) return;
    std::vector<QPointer<QObject>> held;
    held.swap(hold->held);
    // Posted from here, each deletion waits for a loop outside this handler.
    for (const QPointer<QObject>& object : held)
        if (object) QCoreApplication::postEvent(object, new QDeferredDeleteEvent());
}

bool NestedLoopGuard::IsActive()
{
    return OnMainThread() && Hold()->depth > 0;
}

namespace NestedLoop {

void ProcessEvents(QEventLoop::ProcessEventsFlags flags, int maxTimeMs)
{
    const NestedLoopGuard guard;
    QCoreApplication::processEvents(flags, maxTimeMs);
}

int Exec(QEventLoop& loop, QEventLoop::ProcessEventsFlags flags)
{
    const NestedLoopGuard guard;
    return loop.exec(flags);
}

int Exec(QDialog& dialog)
{
    const NestedLoopGuard guard;
    return dialog.exec();
}

} // namespace NestedLoop
