#include "library/ui/VizuModule_Alert.h"

#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuModule_Strings_Escapes.h"
#include "library/files/VizuModule_Log.h"
#include "library/localization/VizuLanguages.h"
#include "library/ui/VizuGUIConstUtil_UI.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <QStringList>

namespace VizuModule_Alert {
namespace {

constexpr int32_t kLeastWidth = 300;

std::mutex g_Lock;
bool g_AlertsEnabled = true;
QString g_LastAlertMessage;
std::atomic<uint64_t> g_ErrorsTold = 0;

// False while alerts are off, after remembering the text.
bool AlertsShown(const QString& text)
{
    const std::lock_guard lock(g_Lock);
    if (g_AlertsEnabled) return true;
    g_LastAlertMessage = text;
    return false;
}

// The kind's title in the program's language. Before a language is chosen
// the English one: the alert that tells no language is set asks for it too.
QString Title(const char* kind)
{
    const QString english = QString::fromLatin1(kind);
    if (!VizuLanguages::HasLanguage()) return english;
    const QString title =
        VizuConstUtil_Language::GetTextTitle(QStringLiteral("Alert") + QLatin1String(kind), false);
    return title.isEmpty() ? english : title;
}

QString Looked(const QString& messageKey)
{
    return VizuConstUtil_Language::GetTextMessage(messageKey, false);
}

// The text up to its first two line ends is the message, the rest the explanation.
VizuGUIConstUtil_UI::DialogRequest Request(const QString& text, const QString& title, const QString& url,
                                           const QString& linkText, const PicturePtr& icon, bool modal)
{
    const QString separator = VizuModule_Strings::GetEOL(QString()).repeated(2);
    QStringList parts = text.split(separator);
    VizuGUIConstUtil_UI::DialogRequest request;
    request.kind = VizuGUIConstUtil_UI::DialogRequest::e_Kind::Alert;
    request.width = std::max(VizuGUIConstUtil_UI::g_AlertWidth, kLeastWidth);
    request.icon = icon;
    request.title = title;
    request.message = parts.takeFirst();
    parts.removeAll(QString());
    request.explanation = parts.join(separator);
    // The window's own OK button, as it is laid out.
    request.showOK = true;
    request.okCaption = QStringLiteral("OK");
    request.url = url;
    request.linkText = url.isEmpty() ? QString() : linkText;
    request.modal = modal;
    return request;
}

} // namespace

void AlertDialog(const QString& text, const QString& title, const QString& url, const QString& linkText,
                 const PicturePtr& icon, bool modal)
{
    VizuGUIConstUtil_UI::Present(Request(text, title, url, linkText, icon, modal));
}

void AlertError(const QString& text, bool modal, const QString& url, const QString& linkText)
{
    VizuModule_Log::LogAlertError(text);
    if (!AlertsShown(text)) return;
    ++g_ErrorsTold;
    AlertDialog(text, Title("Error"), url, linkText, VizuGUIConstUtil_UI::g_Icon_Error, modal);
}

void AlertErrorLater(const QString& text)
{
    VizuModule_Log::LogAlertError(text);
    if (!AlertsShown(text)) return;
    ++g_ErrorsTold;
    VizuGUIConstUtil_UI::PresentLater(
        Request(text, Title("Error"), QString(), QString(), VizuGUIConstUtil_UI::g_Icon_Error, true));
}

uint64_t ErrorsTold()
{
    return g_ErrorsTold;
}

void AlertWarning(const QString& text, bool modal, const QString& url, const QString& linkText)
{
    VizuModule_Log::LogAlertWarning(text);
    if (!AlertsShown(text)) return;
    AlertDialog(text, Title("Warning"), url, linkText, VizuGUIConstUtil_UI::g_Icon_Warning, modal);
}

void AlertSuccess(const QString& text, bool modal, const QString& url, const QString& linkText)
{
    VizuModule_Log::LogAlertSuccess(text);
    if (!AlertsShown(text)) return;
    AlertDialog(text, Title("Success"), url, linkText, VizuGUIConstUtil_UI::g_Icon_Info, modal);
}

void AlertErrorKey(const QString& messageKey, bool modal, const QString& url, const QString& linkText)
{
    AlertError(Looked(messageKey), modal, url, linkText);
}

void AlertWarningKey(const QString& messageKey, bool modal, const QString& url, const QString& linkText)
{
    AlertWarning(Looked(messageKey), modal, url, linkText);
}

void AlertSuccessKey(const QString& messageKey, bool modal, const QString& url, const QString& linkText)
{
    AlertSuccess(Looked(messageKey), modal, url, linkText);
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
