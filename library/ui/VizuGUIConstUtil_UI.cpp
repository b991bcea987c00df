// Interim: plain Qt message boxes in place of the dialogs module's own windows.
#include "library/ui/VizuGUIConstUtil_UI.h"

#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuInterfaces.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuMessageDialogProperties.h"

#include <algorithm>
#include <mutex>
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QStyle>
#include <QThread>

namespace VizuGUIConstUtil_UI {

PicturePtr g_Icon_Info;
PicturePtr g_Icon_Warning;
PicturePtr g_Icon_Error;
int32_t g_AlertWidth = 300;

namespace {

using VizuConstUtil_Dialog::e_DialogResult;

std::mutex g_Lock;
std::shared_ptr<VizuGUISessionObj> p_Session;
Testing::DialogScript g_Script;

std::shared_ptr<VizuGUISessionObj> Session()
{
    const std::lock_guard lock(g_Lock);
    return p_Session;
}

Testing::DialogScript Script()
{
    const std::lock_guard lock(g_Lock);
    return g_Script;
}

bool OnMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

bool HasWindowSystem()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

QString Filled(QString text, const DictionaryPtr& values)
{
    if (!values) return text;
    for (const auto& [key, value] : *values)
        text.replace(key.ToText(), value.ToText());
    return text;
}

QString ButtonCaption(const QString& key)
{
    const QString caption = VizuConstUtil_Language::GetTextAction(key, false);
    return caption.isEmpty() ? key : caption;
}

PicturePtr StandardIcon(QStyle::StandardPixmap which)
{
    return std::make_shared<Picture>(QApplication::style()->standardIcon(which).pixmap(64).toImage());
}

DialogAnswer ShowBox(const DialogRequest& request)
{
    if (!HasWindowSystem()) {
        VizuModule_Log::LogError(
            QStringLiteral("VizuGUIConstUtil_UI.ShowDialog : There is no window system to show dialogs."));
        return {e_DialogResult::Cancel, false, false};
    }
    QMessageBox box;
    box.setWindowTitle(request.title);
    box.setText(request.message);
    QString informative = request.explanation;
    if (!request.linkAddress.isEmpty()) {
        const QString caption = request.linkCaption.isEmpty() ? request.linkAddress : request.linkCaption;
        informative += QStringLiteral("\n\n") + caption + QStringLiteral(": ") + request.linkAddress;
    }
    if (!informative.isEmpty()) box.setInformativeText(informative.trimmed());
    if (!request.details.isEmpty()) box.setDetailedText(request.details.join(QLatin1Char('\n')));
    if (request.icon && !request.icon->Image().isNull())
        box.setIconPixmap(QPixmap::fromImage(request.icon->Image()));
    if (request.width > 0) box.setMinimumWidth(request.width);

    QPushButton* ok = nullptr;
    QPushButton* alt = nullptr;
    if (!request.button1.isEmpty())
        ok = box.addButton(ButtonCaption(request.button1), QMessageBox::AcceptRole);
    if (!request.button2.isEmpty())
        alt = box.addButton(ButtonCaption(request.button2), QMessageBox::DestructiveRole);
    if (!request.button3.isEmpty()) box.addButton(ButtonCaption(request.button3), QMessageBox::RejectRole);
    if (ok) box.setDefaultButton(ok);
    if (request.neverShowBox)
        box.setCheckBox(
            new QCheckBox(VizuConstUtil_Language::GetTextCaption(QStringLiteral("NeverShowAgain"), false)));
    box.exec();

    DialogAnswer answer;
    if (box.clickedButton() != nullptr && box.clickedButton() == ok)
        answer.result = e_DialogResult::OK;
    else if (box.clickedButton() != nullptr && box.clickedButton() == alt)
        answer.result = e_DialogResult::Alternate;
    answer.neverShowTicked = box.checkBox() != nullptr && box.checkBox()->isChecked();
    return answer;
}

DialogAnswer PresentHere(const DialogRequest& request)
{
    if (const Testing::DialogScript script = Script()) {
        DialogAnswer answer = script(request);
        if (!answer.shown) answer.result = e_DialogResult::Cancel;
        return answer;
    }
    return ShowBox(request);
}

DialogRequest Describe(int32_t width, const PicturePtr& icon, const QString& textKey, bool showExplanation,
                       const QString& okKey, const QString& altKey, const QString& cancelKey,
                       const DictionaryPtr& values)
{
    DialogRequest request;
    request.width = width;
    request.icon = icon;
    request.textKey = textKey;
    request.title = Filled(VizuConstUtil_Language::GetTextTitle(textKey, false), values);
    request.message = Filled(VizuConstUtil_Language::GetTextMessage(textKey, false), values);
    if (showExplanation)
        request.explanation = Filled(
            VizuConstUtil_Language::GetTextMessage(textKey + QStringLiteral("_Explanation"), false), values);
    request.button1 = okKey;
    request.button2 = altKey;
    request.button3 = cancelKey;
    return request;
}

} // namespace

void Setup(const std::shared_ptr<VizuGUISessionObj>& session)
{
    {
        const std::lock_guard lock(g_Lock);
        p_Session = session;
    }
    // Icons given by the library's set-up are kept.
    if (OnMainThread() && HasWindowSystem()) {
        if (!g_Icon_Info) g_Icon_Info = StandardIcon(QStyle::SP_MessageBoxInformation);
        if (!g_Icon_Warning) g_Icon_Warning = StandardIcon(QStyle::SP_MessageBoxWarning);
        if (!g_Icon_Error) g_Icon_Error = StandardIcon(QStyle::SP_MessageBoxCritical);
    }
}

void Takedown()
{
    const std::lock_guard lock(g_Lock);
    p_Session.reset();
    g_Icon_Info.reset();
    g_Icon_Warning.reset();
    g_Icon_Error.reset();
}

DialogAnswer Present(const DialogRequest& request)
{
    if (OnMainThread()) return PresentHere(request);
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return {e_DialogResult::Cancel, false, false};
    // Widgets live on the main thread; the calling thread waits for the answer.
    DialogAnswer answer{e_DialogResult::Cancel, false, false};
    QMetaObject::invokeMethod(
        app, [&answer, &request] { answer = PresentHere(request); }, Qt::BlockingQueuedConnection);
    return answer;
}

e_DialogResult ShowDialog(int32_t width, const PicturePtr& icon, const QString& textKey, bool showExplanation,
                          const QString& okKey, const QString& altKey, const QString& cancelKey,
                          const DictionaryPtr& values, const QString& lastText)
{
    DialogRequest request = Describe(width, icon, textKey, showExplanation, okKey, altKey, cancelKey, values);
    if (!lastText.isEmpty()) request.explanation += QStringLiteral("\n\n") + lastText;
    return Present(request).result;
}

e_DialogResult ShowOptionalDialog(int32_t width, const PicturePtr& icon, const QString& textKey,
                                  bool showExplanation, const QString& okKey, const QString& altKey,
                                  const QString& cancelKey, const DictionaryPtr& values,
                                  const QString& lastText, const QString& neverShowKey, bool forceShow)
{
    const QString method = QStringLiteral("VizuGUIConstUtil_UI.ShowOptionalDialog");
    try {
        if (!neverShowKey.isEmpty()) {
            if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(Session()), QStringLiteral("Session"),
                                                      true))
                return static_cast<e_DialogResult>(0);
            if (!forceShow) {
                const int32_t remembered = VizuModule_Preferences::GetUserPref(neverShowKey, false).ToInt32();
                if (remembered != 0) return static_cast<e_DialogResult>(remembered);
            }
        }
        DialogRequest request =
            Describe(width, icon, textKey, showExplanation, okKey, altKey, cancelKey, values);
        if (!lastText.isEmpty()) request.explanation += QStringLiteral("\n\n") + lastText;
        request.neverShowBox = !neverShowKey.isEmpty() && !forceShow;
        const DialogAnswer answer = Present(request);
        if (request.neverShowBox && answer.shown && answer.neverShowTicked &&
            answer.result != e_DialogResult::Cancel)
            VizuModule_Preferences::SetUserPref(neverShowKey, false, true,
                                                Variant(static_cast<int32_t>(answer.result)));
        return answer.result;
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException& e) {
        VizuModule_Log::Print(e, method);
    }
    return e_DialogResult::Cancel;
}

e_DialogResult ShowDialog(const VizuMessageDialogProperties& record)
{
    const VizuMessageDialogProperties::Fields fields = record.Snapshot();
    if (fields.IsOptional)
        return ShowOptionalDialog(fields.Width, fields.Icon, fields.TextKey, fields.ShowExplanation,
                                  fields.OKKey, fields.AltKey, fields.CancelKey, {}, {}, fields.PreferenceKey,
                                  fields.ForceShow);
    DialogRequest request = Describe(fields.Width, fields.Icon, fields.TextKey, fields.ShowExplanation,
                                     fields.OKKey, fields.AltKey, fields.CancelKey, {});
    if (fields.ShowDetails) request.details = fields.Details;
    return Present(request).result;
}

namespace Testing {

void SetDialogScript(DialogScript script)
{
    const std::lock_guard lock(g_Lock);
    g_Script = std::move(script);
}

} // namespace Testing

} // namespace VizuGUIConstUtil_UI
