/*
 * Asks the user for a text and returns the chosen button together with what was typed. Both public
 * calls build one request, from finished texts or from a text key, and hand it to the same path:
 * values are filled in, the request is carried to the main thread, and there a test script or the
 * real window answers it. The script is the only state kept here; a lock guards it because it may
 * be set on one thread and read on another.
 */
#include "library/ui/VizuGUIConstUtil_UI_Input.h"

#include "framework/NestedLoop.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuInterfaces.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuDialog_Input.h"
#include "library/ui/VizuGUIConstUtil_UI.h"

#include <mutex>
#include <QApplication>
#include <QMetaObject>
#include <QThread>

namespace VizuGUIConstUtil_UI {

using VizuConstUtil_Dialog::e_DialogResult;

namespace {

std::mutex g_ScriptLock;
Testing::InputDialogScript g_Script;

// Replaces every occurrence whatever its letter case, so a placeholder %NAME% also fills %name%.
// The text is taken by value, which leaves the caller's string as it was.
QString Filled(QString text, const QString& placeholder, const QString& value)
{
    return text.replace(placeholder, value, Qt::CaseInsensitive);
}

void Fill(VizuDialog_Input& window, const InputDialogRequest& request)
{
    window.SetDimensions(request.width, request.height);
    window.SetBackDrop(request.icon);
    window.SetMessage(request.title, request.message);
    window.SetExplanation(request.explanation);
    window.SetInput(request.initialText);
    window.ShowButtons(request);
}

InputDialogAnswer ShowWindow(const InputDialogRequest& request)
{
    // A console program has only a QCoreApplication, and Qt aborts when a widget is built without
    // a QApplication, so this test must come before the window.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        VizuModule_Log::LogError(QStringLiteral(
            "VizuGUIConstUtil_UI.GetInputDialogResult : There is no window system to show dialogs."));
        // The default answer: Cancel, no text, box not ticked.
        return {};
    }
    VizuDialog_Input window;
    Fill(window, request);
    // The answer is read only after the loop ends and while the window, a local, still exists.
    NestedLoop::Exec(window);
    return {window.GetButton(), window.GetInput(), window.NeverShow()};
}

InputDialogAnswer PresentHere(const InputDialogRequest& request)
{
    // Without a session there is no start-up screen to hide, and the dialog is still shown.
    if (const auto session = GetSession()) session->ShowStartupScreen(false);
    Testing::InputDialogScript script;
    {
        // The script is copied and the lock released before it runs. A script that sets another
        // script or opens a further input dialog would otherwise block on this mutex, which cannot
        // be locked twice by one thread.
        const std::lock_guard lock(g_ScriptLock);
        script = g_Script;
    }
    if (!script) return ShowWindow(request);
    InputDialogAnswer answer = script(request);
    // The window keeps the text after OK only.
    if (answer.result != e_DialogResult::OK) answer.input.clear();
    return answer;
}

InputDialogAnswer Present(const InputDialogRequest& request)
{
    QCoreApplication* app = QCoreApplication::instance();
    // A blocking queued call to the caller's own thread would deadlock, so the main thread goes
    // straight on, as does a program without an application object.
    if (app == nullptr || QThread::currentThread() == app->thread()) return PresentHere(request);
    // Widgets live on the main thread; the asking thread waits for the answer.
    InputDialogAnswer answer;
    // Capturing by reference is sound because this thread waits until the lambda has run. The main
    // thread must be processing events, and the caller must hold no lock that it needs, or the
    // wait does not end.
    QMetaObject::invokeMethod(
        app, [&answer, &request] { answer = PresentHere(request); }, Qt::BlockingQueuedConnection);
    return answer;
}

// Puts the values in place of their placeholders (message, explanation,
// initial text, title; never the captions), shows the request and answers.
e_DialogResult Ask(InputDialogRequest request, const DictionaryPtr& values, QString& input,
                   bool& neverShowAgain)
{
    // The pairs are applied one after another to the same text, so an inserted value can itself be
    // changed by a later pair: with A to B and then B to C, a text A ends as C.
    if (values)
        for (const auto& [key, value] : *values) {
            const QString placeholder = key.ToText();
            const QString text = value.ToText();
            request.message = Filled(request.message, placeholder, text);
            request.explanation = Filled(request.explanation, placeholder, text);
            request.initialText = Filled(request.initialText, placeholder, text);
            request.title = Filled(request.title, placeholder, text);
        }
    const InputDialogAnswer answer = Present(request);
    neverShowAgain = answer.neverShowAgain;
    input = answer.input;
    return answer.result;
}

} // namespace

e_DialogResult GetInputDialogResult(int32_t width, int32_t height, const PicturePtr& icon,
                                    const QString& title, const QString& message, const QString& explanation,
                                    bool showOK, const QString& okCaption, bool showAlternate,
                                    const QString& alternateCaption, bool showCancel,
                                    const QString& cancelCaption, QString& input, const QString& initialText,
                                    bool showCheckBox, const QString& checkBoxCaption, bool& neverShowAgain,
                                    const DictionaryPtr& values)
{
    InputDialogRequest request;
    request.width = width;
    request.height = height;
    request.icon = icon;
    request.title = title;
    request.message = message;
    request.explanation = explanation;
    // Copied before the answer is written to input, so a caller may pass the same string as both
    // initialText and input.
    request.initialText = initialText;
    request.SetButtons(showOK, okCaption, showAlternate, alternateCaption, showCancel, cancelCaption);
    request.SetCheckBox(showCheckBox, checkBoxCaption);
    return Ask(request, values, input, neverShowAgain);
}

e_DialogResult ShowInputDialog(int32_t width, int32_t height, const PicturePtr& icon, const QString& textKey,
                               bool showExplanation, const QString& okKey, const QString& alternateKey,
                               const QString& cancelKey, QString& input, const QString& initialText,
                               const DictionaryPtr& values)
{
    InputDialogRequest request;
    request.width = width;
    request.height = height;
    request.icon = icon;
    request.textKey = textKey;
    request.title = VizuConstUtil_Language::GetTextTitle(textKey, false);
    request.message = VizuConstUtil_Language::GetTextMessage(textKey, false);
    // For the key Rename the explanation is looked up under Rename_Explanation; when not asked
    // for, it stays empty.
    if (showExplanation)
        request.explanation =
            VizuConstUtil_Language::GetTextMessage(textKey + QStringLiteral("_Explanation"), false);
    request.initialText = initialText;
    request.SetButtonKeys(okKey, alternateKey, cancelKey);
    // This call has no parameter for the box's value, so it is dropped.
    bool neverShowAgain = false;
    return Ask(request, values, input, neverShowAgain);
}

namespace Testing {

void SetInputDialogScript(InputDialogScript script)
{
    const std::lock_guard lock(g_ScriptLock);
    // A dialog already being answered keeps the copy it took; the new script applies from the next
    // one.
    g_Script = std::move(script);
}

} // namespace Testing

} // namespace VizuGUIConstUtil_UI
