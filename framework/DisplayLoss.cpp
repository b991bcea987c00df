/*
 * Notices a broken X connection by sitting in Qt's message handling. The constructor keeps the
 * watch, its thread and the connection in globals, because the handler is a plain function, and
 * then installs OnMessage. That passes each message on to the earlier handler first and then takes
 * it as a cue to check the connection.
 */
#include "DisplayLoss.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QThread>
#include <xcb/xcb.h>

namespace {

DisplayLoss* g_Watch = nullptr;
const QThread* g_Thread = nullptr;
xcb_connection_t* g_Connection = nullptr;
QtMessageHandler g_Previous = nullptr;
bool g_Told = false;

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    g_Previous(type, context, message);
    // The plugin checks the connection on the thread of the windows; a
    // message from elsewhere goes on as it would.
    if (!g_Watch || g_Told || QThread::currentThread() != g_Thread) return;
    if (xcb_connection_has_error(g_Connection) == 0) return;
    // Set before the signal, so that a message logged by a slot of lost() does not emit it again.
    g_Told = true;
    emit g_Watch->lost();
}

xcb_connection_t* Connection()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

DisplayLoss::DisplayLoss(QObject* parent) : QObject(parent)
{
    xcb_connection_t* connection = Connection();
    if (!connection || g_Watch) return;
    g_Watch = this;
    g_Thread = QThread::currentThread();
    g_Connection = connection;
    g_Told = false;
    g_Previous = qInstallMessageHandler(OnMessage);
}

DisplayLoss::~DisplayLoss()
{
    // A watch that found no connection, or another watch in place, installed nothing and has
    // nothing to undo.
    if (g_Watch != this) return;
    qInstallMessageHandler(g_Previous);
    g_Watch = nullptr;
    g_Thread = nullptr;
    g_Connection = nullptr;
}

QString DisplayLoss::Name()
{
    return QStringLiteral("the loss of the X display");
}
