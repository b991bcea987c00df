// The alerts of the dialog service, shown as plain Qt message boxes.
#include "library/ui/VizuModule_Alert.h"

#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuGUIConstUtil_UI.h"

#include <algorithm>
#include <mutex>
#include <QRegularExpression>

namespace VizuModule_Alert {
namespace {

std::mutex g_Lock;
bool g_AlertsEnabled = true;
QString g_LastAlertMessage;

// False while alerts are off, after remembering the message.
bool AlertsShown(const QString& message)
{
    const std::lock_guard lock(g_Lock);
    if (g_AlertsEnabled) return true;
    g_LastAlertMessage = message;
    return false;
}

void Show(const QString& title, const PicturePtr& icon, const QString& message, bool modal,
          const QString& linkAddress, const QString& linkCaption)
{
    static const QRegularExpression emptyLine(QStringLiteral("(\\r\\n|\\r|\\n)[ \\t]*(\\r\\n|\\r|\\n)"));
    VizuGUIConstUtil_UI::DialogRequest request;
    request.kind = VizuGUIConstUtil_UI::DialogRequest::e_Kind::Alert;
    request.width = std::max<int32_t>(VizuGUIConstUtil_UI::g_AlertWidth, 300);
    request.icon = icon;
    request.title = title;
    const auto match = emptyLine.match(message);
    request.message = match.hasMatch() ? message.left(match.capturedStart()) : message;
    request.explanation = match.hasMatch() ? message.mid(match.capturedEnd()).trimmed() : QString();
    // No button key: the box gives its own OK, so an alert needs no text tables (it may come before them).
    request.linkAddress = linkAddress;
    request.linkCaption = linkCaption;
    request.modal = modal;
    VizuGUIConstUtil_UI::Present(request);
}

} // namespace

void AlertError(const QString& message, bool modal, const QString& linkAddress, const QString& linkCaption)
{
    VizuModule_Log::LogAlertError(message);
    if (!AlertsShown(message)) return;
    Show(QStringLiteral("Error"), VizuGUIConstUtil_UI::g_Icon_Error, message, modal, linkAddress,
         linkCaption);
}

void AlertWarning(const QString& message, bool modal, const QString& linkAddress, const QString& linkCaption)
{
    VizuModule_Log::LogAlertWarning(message);
    if (!AlertsShown(message)) return;
    Show(QStringLiteral("Warning"), VizuGUIConstUtil_UI::g_Icon_Warning, message, modal, linkAddress,
         linkCaption);
}

void AlertSuccess(const QString& message, bool modal, const QString& linkAddress, const QString& linkCaption)
{
    VizuModule_Log::LogAlertSuccess(message);
    if (!AlertsShown(message)) return;
    Show(QStringLiteral("Success"), VizuGUIConstUtil_UI::g_Icon_Info, message, modal, linkAddress,
         linkCaption);
}

void SetAlertsEnabled(bool enabled)
{
    const std::lock_guard lock(g_Lock);
    g_AlertsEnabled = enabled;
}

QString GetLastAlertMessage()
{
    const std::lock_guard lock(g_Lock);
    return g_LastAlertMessage;
}

} // namespace VizuModule_Alert
