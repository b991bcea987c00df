/*
 * Drives one task from the main thread's event loop. Each QTimer timeout goes through Tick to
 * Event_Action, which runs RunningTick while the task is alive and turns to EndSteps once the task
 * has ended or RunningTick returns false. The mode, the enabled flag and the period meet in
 * ApplyState, which alone starts and stops the QTimer. Handling events in the middle of a tick can
 * change the members, so the steps test the session, the task and the window again before using
 * them.
 */
#include "library/tasks/VizuTaskTimer.h"

#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuInterfaces.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuMessageDialogProperties.h"
#include "library/ui/VizuProgressDialog.h"
#include "library/ui/VizuProgressDialogProperties.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

using VizuModule_Log::e_Guard;

namespace {

const QString kMethod = QStringLiteral("VizuTaskTimer.Action");

// Qt objects must be deleted on the thread they live on.
void DeleteOnMainThread(VizuTaskTimer* timer)
{
    // Without an application object there is no event loop to run a queued deletion, so the timer
    // is deleted right here, whatever the thread.
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || VizuModule_Tasks::IsMainThread()) {
        delete timer;
        return;
    }
    // No shared_ptr owns the timer any more when its deleter runs, so the raw pointer in the
    // queued call is its one remaining owner.
    QMetaObject::invokeMethod(
        app, [timer] { delete timer; }, Qt::QueuedConnection);
}

} // namespace

std::shared_ptr<VizuTaskTimer> VizuTaskTimer::New(const std::shared_ptr<VizuGUISessionObj>& session,
                                                  const std::shared_ptr<VizuTaskObj>& task)
{
    // make_shared can neither take a custom deleter nor reach the private constructor, hence the
    // plain new.
    std::shared_ptr<VizuTaskTimer> timer(new VizuTaskTimer, DeleteOnMainThread);
    timer->p_Session = session;
    timer->p_Task = task;
    timer->p_ProgressDialog = std::make_shared<VizuProgressDialog>(session);
    timer->m_Timer = std::make_unique<QTimer>();
    // The object owns the QTimer, so a strong pointer in its slot would close a cycle and the
    // object would never die. The locked pointer also keeps it alive for the length of Tick.
    QObject::connect(timer->m_Timer.get(), &QTimer::timeout, [weak = std::weak_ptr<VizuTaskTimer>(timer)] {
        if (const auto self = weak.lock()) self->Tick();
    });
    return timer;
}

// Defined here because the unique_ptr needs the complete QTimer type to delete it, and the header
// only declares that class.
VizuTaskTimer::~VizuTaskTimer() = default;

void VizuTaskTimer::SetPeriod(int32_t milliseconds)
{
    m_Period = milliseconds;
    ApplyState();
}

void VizuTaskTimer::SetMode(e_Mode mode)
{
    m_Mode = mode;
    ApplyState();
}

void VizuTaskTimer::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    ApplyState();
}

// The QTimer runs only with a mode other than Off and the flag set. After SetPeriod(200) and
// SetMode(Multiple) it still stands still; SetEnabled(true) then starts it at 200.
void VizuTaskTimer::ApplyState()
{
    if (!m_Timer) return;
    if (m_Mode != e_Mode::Off && m_Enabled) {
        // start() on a running QTimer begins its interval anew, so it is called only when the
        // timer is stopped or the period differs. Going from 200 to 500 restarts it, while setting
        // 200 again leaves the countdown alone.
        if (!m_Timer->isActive() || m_Timer->interval() != m_Period) m_Timer->start(m_Period);
    } else if (m_Timer->isActive()) {
        m_Timer->stop();
    }
}

void VizuTaskTimer::Tick()
{
    // Off comes before the action, so the QTimer cannot fire again during it, and Event_Action
    // finds the mode Off afterwards and lets go of the task.
    if (m_Mode == e_Mode::Single) SetMode(e_Mode::Off);
    Event_Action();
}

void VizuTaskTimer::TurnOff()
{
    // This already stops the QTimer; clearing the flag as well means that a later SetMode alone
    // does not start it again.
    SetMode(e_Mode::Off);
    SetEnabled(false);
}

void VizuTaskTimer::Destructor()
{
    // The queued call holds a reference, so the object outlives the wait, but this call returns
    // before anything has been released.
    if (!VizuModule_Tasks::IsMainThread() && QCoreApplication::instance() != nullptr) {
        // The window lives on the main thread; the task may end elsewhere.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [self = shared_from_this()] { self->Destructor(); },
            Qt::QueuedConnection);
        return;
    }
    VizuModule_Log::Guard(QStringLiteral("VizuTaskTimer.Destructor"), e_Guard::Handler, [&] {
        if (p_ProgressDialog) p_ProgressDialog.reset();
        if (p_Session) p_Session.reset();
    });
}

std::shared_ptr<VizuProgressDialog> VizuTaskTimer::GetProgressDialog() const
{
    return p_ProgressDialog;
}

std::shared_ptr<VizuTaskObj> VizuTaskTimer::GetTask() const
{
    return p_Task;
}

void VizuTaskTimer::PumpEvents(int32_t milliseconds)
{
    VizuModule_Tasks::ProcessEvents(milliseconds);
}

void VizuTaskTimer::Event_Action()
{
    // A tick may end the task, and with it the last other reference to this timer.
    const auto keep = shared_from_this();
    // False: the tick had nothing to do. An error goes on as a tick that ran does.
    const auto ticked = VizuModule_Log::Guard(kMethod, e_Guard::EventHandler, [&] {
        if (!VizuConstUtil_ValidObj::CheckIsValid(kMethod, Variant(p_Session), QStringLiteral("Session"),
                                                  true))
            return false;
        if (!VizuConstUtil_ValidObj::CheckIsValid(kMethod, Variant(p_Task), QStringLiteral("Task"), true))
            return false;
        // A task that has not started yet leaves everything as it is, and the next tick asks
        // again.
        if (!p_Task->HasStarted()) return false;
        if (!p_Task->IsRunning() || !RunningTick()) EndSteps();
        return true;
    });
    if (!ticked.value_or(true)) return;
    // A timer switched off for good lets go of its task, so the two do not
    // keep each other alive.
    if (m_Mode == e_Mode::Off) p_Task.reset();
}

// Steps of a tick while the task runs; false goes on with the end steps.
bool VizuTaskTimer::RunningTick()
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(kMethod, Variant(p_ProgressDialog), QStringLiteral("Dialog"),
                                              true))
        return false;
    if (!VizuConstUtil_Number::CheckPositiveNumber(kMethod, p_ProgressDialog->width(),
                                                   QStringLiteral("Progress Dialog Width"), 0, -1) ||
        !VizuConstUtil_Number::CheckPositiveNumber(kMethod, p_ProgressDialog->height(),
                                                   QStringLiteral("Progress Dialog Height"), 0, -1)) {
        p_ProgressDialog.reset();
        return false;
    }
    // Cancelling ends the tick with false, so EndSteps hides the window and switches the timer off
    // in the same tick that stops the task.
    if (p_ProgressDialog->IsCanceled()) {
        p_Task->Stop();
        return false;
    }

    const auto progress = p_Task->GetProgressDialogProperties();
    if (progress && progress->Visible()) {
        p_ProgressDialog->SetProperties(*progress);
        if (!p_ProgressDialog->isVisible()) p_ProgressDialog->Show();
    } else if (p_ProgressDialog->isVisible()) {
        p_ProgressDialog->hide();
    }
    // Other handlers can run in here, a queued Destructor among them, which is why the session is
    // tested again further down.
    PumpEvents(10);

    ShowRequestedDialog();

    if (!p_Session) {
        VizuModule_Log::LogWarning(
            QStringLiteral("VizuTaskTimer.Action : Session has become nil, stopping timer."));
        TurnOff();
        return false;
    }
    VizuModule_Tasks::NotifyListeners(p_Session, QStringLiteral("Running Task"));
    return true;
}

void VizuTaskTimer::ShowRequestedDialog()
{
    if (!p_Task) return;
    const auto request = p_Task->GetMessageDialogProperties();
    // Taking the request is one step, so a request its task has given up on is never shown.
    if (!request || !request->TakeRequest()) return;
    // No tick may start while the dialog is open. The mode stays as it is, because a task waiting
    // for its answer takes mode Off as a sign that none will come.
    SetEnabled(false);
    // A dialog that cannot be shown answers Cancel, so the task never waits for it in vain.
    auto answer = VizuConstUtil_Dialog::e_DialogResult::Cancel;
    VizuModule_Log::Guard(kMethod, e_Guard::EventHandler,
                          [&] { answer = VizuGUIConstUtil_UI::ShowDialog(*request); });
    request->SetAnswer(answer);
    // Ticks resume only if the mode is still on; had it gone to Off meanwhile, ApplyState would
    // leave the QTimer stopped.
    SetEnabled(true);
    PumpEvents(10);
}

void VizuTaskTimer::EndSteps()
{
    if (!p_ProgressDialog) {
        VizuModule_Log::LogWarning(
            QStringLiteral("VizuTaskTimer.Action : ProgressDialog has become nil, stopping timer."));
        TurnOff();
        return;
    }
    if (p_ProgressDialog->isVisible()) p_ProgressDialog->hide();
    PumpEvents(10);
    // A tick nested in the events above may have finished the task already and released the
    // session; stopping here keeps "Finished Task" from being told twice.
    if (!p_Session) {
        VizuModule_Log::LogWarning(
            QStringLiteral("VizuTaskTimer.Action : Session has become nil, stopping timer."));
        TurnOff();
        return;
    }
    // Listeners are told before Destructor, which clears the session passed to them.
    VizuModule_Tasks::NotifyListeners(p_Session, QStringLiteral("Finished Task"));
    SetMode(e_Mode::Off);
    SetEnabled(false);
    Destructor();
}
