// The session as a subject and a task factory: notification of its listeners
// and those of the current assignment, the change codes, the showing of its
// windows and the tasks it makes.
#include "app/session/QMSession.h"
#include "app/tasks/QMTask.h"
#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/core/VizuModule_App.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuWindowIDs.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMWindowIDs.h"
#include "model/frettleset/QMFrettleSet.h"

namespace {

// Tells each listener of the list, reading the list afresh before each step:
// a listener may attach or detach others while it is told.
void Deliver(const std::vector<VizuListenerObj*>& listeners, const QString& message)
{
    // The size and the element are looked up at each step because a Notify that grows the vector
    // may move its storage, which would invalidate the iterators of a range loop. With three
    // entries and a fourth appended during the third Notify, the test 3 < 4 holds and the fourth
    // is told too.
    for (size_t i = 0; i < listeners.size(); ++i)
        if (VizuListenerObj* listener = listeners[i]) listener->Notify(message);
}

} // namespace

void QMSession::NotifyAllListeners(const QString& message)
{
    if (!VizuModule_Tasks::IsMainThread() || VizuModule_App::IsAppQuitting() || !IsSetup()) return;
    // Every later step uses this copy, so the slot is given back to the same object it was taken
    // from.
    const auto guard = p_NotifyCount;
    if (!guard) return;
    // Taking the slot never waits: a listener that notifies again runs on this same thread, and
    // waiting would block it for good. The inner message is dropped, not queued.
    if (!guard->try_acquire()) {
        VizuModule_Log::LogWarning(QStringLiteral(
            "QMSession.NotifyAllListeners : NotifyAllListeners was called inside an already active notify."));
        return;
    }
    try {
        VizuModule_Preferences::SaveDirtyPrefs();
        Deliver(p_Listeners, message);
        // Looked up only after the session's own listeners were told, so an assignment they
        // switched to is the one notified.
        if (const auto assignment = NotifiedAssignment()) Deliver(assignment->GetListeners(), message);
        AfterNotification(message);
    } catch (const EndException&) {
        guard->release();
        VizuConstUtil_System::EndException();
    } catch (const RuntimeException& e) {
        VizuModule_Log::Print(e, QStringLiteral("QMSession.NotifyAllListeners"));
    } catch (const std::exception& e) {
        VizuModule_Log::Print(e, QStringLiteral("QMSession.NotifyAllListeners"));
    }
    guard->release();
}

bool QMSession::HasChangedFor(const Variant& changeCode)
{
    if (!IsSetup()) return false;
    const std::lock_guard lock(m_ChangedLock);
    // Uses find rather than the index operator, so asking about an unknown code adds no entry; a
    // missing code counts as unchanged.
    const auto marked = [this](int32_t code) {
        const auto found = p_Changed.find(code);
        return found != p_Changed.end() && found->second;
    };
    return marked(changeCode.ToInt32()) || marked(kChangedAll);
}

void QMSession::SetChanged(const Variant& changeCode, bool changed)
{
    if (!IsSetup()) return;
    const int32_t code = changeCode.ToInt32();
    {
        // The lock ends with this block because the cascade below enters SetChanged again and
        // takes it anew.
        const std::lock_guard lock(m_ChangedLock);
        p_Changed[code] = changed;
    }
    // Only setting a mark spreads. Clearing kChangedFrettleSet leaves kChangedAssignment and the
    // assignment's own marks as they are.
    if (!changed) return;
    // A changed set implies a changed assignment: the inner call stores kChangedAssignment and
    // then marks kChangedAll on the assignment itself.
    if (code == kChangedFrettleSet) {
        SetChanged(kChangedAssignment, true);
        return;
    }
    if (code != kChangedAssignment) return;
    if (const auto assignment = NotifiedAssignment()) assignment->SetChanged(kChangedAll, true);
}

std::shared_ptr<QMAssignment> QMSession::NotifiedAssignment()
{
    const auto set = GetCurrentFrettleSet();
    return set && set->HasCurrent() ? set->GetCurrentAssignment() : nullptr;
}

void QMSession::SetWindowShowing(const Variant& windowID, bool showing)
{
    if (showing) {
        const int32_t id = windowID.ToInt32();
        if (id == QMWindowID::kMain) SetChanged(kChangedFrettleSet, true);
        if (id == VizuWindowID::kPreferences) SetChanged(kChangedInDesign, true);
    }
    // Runs for hiding as well as showing, and after the marks are set, so that event handlers run
    // here already find them.
    VizuModule_Tasks::ProcessEvents(10);
}

std::shared_ptr<VizuTask> QMSession::NewTask(const Variant& taskID, const QString& name,
                                             const DictionaryPtr& data, const QString& progressText)
{
    // Callers must expect null until the session is set up. The task is only built here; starting
    // it is left to them.
    if (!IsSetup()) return nullptr;
    auto task = std::make_shared<QMTask>(taskID, name, data, progressText, false);
    task->SetPriority(5);
    return task;
}
