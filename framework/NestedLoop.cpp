#include "framework/NestedLoop.h"

#include <algorithm>
#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QThread>
#include <utility>
#include <vector>

namespace {

using HeldObjects = std::vector<QPointer<QObject>>;

void KeepOnce(HeldObjects& held, QObject* object)
{
    const bool known = std::any_of(held.begin(), held.end(),
                                   [object](const QPointer<QObject>& kept) { return kept == object; });
    if (!known) held.emplace_back(object);
}

// Carries held deletions to the loop the outermost guard returns to. Qt drops
// a second deferred deletion posted to an object that has events waiting, so
// the held objects' own deletions cannot be posted again; this fresh object's
// deletion is queued at the guard's loop level and deletes them as it goes.
class DeferredRelease : public QObject
{
public:
    explicit DeferredRelease(HeldObjects objects) : m_Objects(std::move(objects)) {}

    HeldObjects TakeObjects() { return std::exchange(m_Objects, {}); }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::DeferredDelete)
            for (const QPointer<QObject>& object : TakeObjects())
                if (object) {
                    QDeferredDeleteEvent deletion;
                    QCoreApplication::sendEvent(object, &deletion);
                }
        return QObject::event(event);
    }

private:
    HeldObjects m_Objects;
};

// Swallows the deferred deletions posted to main-thread objects while a guard
// lives and keeps their receivers for the outermost guard's end.
class DeferredDeleteHold : public QObject
{
public:
    using QObject::QObject;

    int depth = 0;
    HeldObjects held;

    // Every held object, those of releases that came due under a guard too;
    // the releases themselves go.
    HeldObjects TakeHeld()
    {
        HeldObjects objects;
        for (const QPointer<QObject>& object : std::exchange(held, {})) {
            if (!object) continue;
            auto* const release = dynamic_cast<DeferredRelease*>(object.data());
            if (release == nullptr) {
                KeepOnce(objects, object);
                continue;
            }
            for (const QPointer<QObject>& carried : release->TakeObjects())
                if (carried) KeepOnce(objects, carried);
            delete release;
        }
        return objects;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (depth == 0 || event->type() != QEvent::DeferredDelete) return false;
        KeepOnce(held, watched);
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
    HeldObjects held = hold->TakeHeld();
    if (held.empty()) return;
    // Posted from here, the deletion waits for a loop outside this handler.
    (new DeferredRelease(std::move(held)))->deleteLater();
}

bool NestedLoopGuard::IsActive()
{
    return Depth() > 0;
}

int NestedLoopGuard::Depth()
{
    return OnMainThread() ? Hold()->depth : 0;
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
