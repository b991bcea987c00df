#include "library/ui/VizuLocalizationAlert.h"

#include "library/files/VizuModule_Log.h"

#include <mutex>
#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>

namespace VizuLocalizationAlert {
namespace {

std::mutex g_Lock;
bool g_Enabled = true;
QString g_LastMessage;
Presenter g_Presenter;

void ShowDefault(const QString& title, const QString& message)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
    QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok);
    box.exec();
}

void Present(const QString& title, const QString& message)
{
    Presenter presenter;
    {
        const std::lock_guard lock(g_Lock);
        presenter = g_Presenter;
    }
    if (presenter)
        presenter(title, message);
    else
        ShowDefault(title, message);
}

} // namespace

void AlertError(const QString& message)
{
    VizuModule_Log::LogAlertError(message);
    {
        const std::lock_guard lock(g_Lock);
        if (!g_Enabled) {
            g_LastMessage = message;
            return;
        }
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return;
    const QString title = QStringLiteral("Error");
    if (QThread::currentThread() == app->thread()) {
        Present(title, message);
        return;
    }
    // Widgets live on the main thread. The task does not wait for the alert: it
    // asks nothing, and a main thread that waits for the task must not deadlock.
    QMetaObject::invokeMethod(
        app, [title, message] { Present(title, message); }, Qt::QueuedConnection);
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
