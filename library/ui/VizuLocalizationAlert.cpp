/*
 * Sends an error message one of three ways: logged and remembered while alerts are off, handed to
 * a presenter if one is set, or passed to the library's alert. The switch, the remembered message
 * and the presenter share one lock, as alerts may come from task threads.
 */
#include "library/ui/VizuLocalizationAlert.h"

#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuModule_Alert.h"

#include <mutex>
#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace VizuLocalizationAlert {
namespace {

std::mutex g_Lock;
bool g_Enabled = true;
QString g_LastMessage;
Presenter g_Presenter;

} // namespace

void AlertError(const QString& message)
{
    Presenter presenter;
    bool enabled = true;
    {
        // The settings are copied under the lock and used after it is released, so a presenter may
        // call back into these functions without deadlocking on the non-recursive mutex.
        const std::lock_guard lock(g_Lock);
        enabled = g_Enabled;
        if (!enabled) g_LastMessage = message;
        presenter = g_Presenter;
    }
    if (!enabled) {
        VizuModule_Log::LogAlertError(message);
        return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    const bool onMainThread = app != nullptr && QThread::currentThread() == app->thread();
    // The task does not wait for the alert: it asks nothing, and a main thread
    // that waits for the task must not deadlock.
    if (!presenter) {
        VizuModule_Alert::AlertError(message, onMainThread, QString(), QString());
        return;
    }
    VizuModule_Log::LogAlertError(message);
    if (app == nullptr) return;
    const QString title = QStringLiteral("Error");
    if (onMainThread) {
        presenter(title, message);
        return;
    }
    // The lambda owns copies because the caller may have returned before the main thread's event
    // loop runs it.
    QMetaObject::invokeMethod(
        app, [presenter, title, message] { presenter(title, message); }, Qt::QueuedConnection);
}

void SetAlertsEnabled(bool enabled)
{
    const std::lock_guard lock(g_Lock);
    g_Enabled = enabled;
}

QString LastAlertMessage()
{
    const std::lock_guard lock(g_Lock);
    return g_LastMessage;
}

void SetPresenter(Presenter presenter)
{
    const std::lock_guard lock(g_Lock);
    g_Presenter = std::move(presenter);
}

} // namespace VizuLocalizationAlert
