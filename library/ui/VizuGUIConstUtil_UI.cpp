/*
 * Turns dialog requests into windows on the main thread and hands the answer back to the thread
 * that asked. The public functions gather texts and captions into a DialogRequest; Ask fills in
 * the placeholders and Present shows it, while AskOptional may answer from the preferences
 * instead. A modal request from another thread joins the queue g_Later and blocks its caller until
 * ShowLater has shown it. The session, the test script and the queue are shared under g_Lock,
 * which is released before a window opens or a script runs.
 */
#include "library/ui/VizuGUIConstUtil_UI.h"

#include "framework/NestedLoop.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuInterfaces.h"
#include "library/core/VizuModule_Strings_Escapes.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_Log.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/ui/VizuDialog_Details.h"
#include "library/ui/VizuDialog_Message.h"
#include "library/ui/VizuMessageDialogProperties.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <QApplication>
#include <QMetaObject>
#include <QThread>

namespace VizuGUIConstUtil_UI {

PicturePtr g_Icon_Info;
PicturePtr g_Icon_Warning;
PicturePtr g_Icon_Error;
int32_t g_AlertWidth = 0;

namespace {

using VizuConstUtil_Dialog::e_DialogResult;

// Held just long enough to copy or change the shared state. A window or script must not run under
// it, since code they call may take the lock again, and it is not recursive.
std::mutex g_Lock;
std::shared_ptr<VizuGUISessionObj> p_Session;
Testing::DialogScript g_Script;
// Told to be shown later, in order, each with the answer its teller waits
// for (none when it does not wait); under the lock.
struct Later
{
    DialogRequest request;
    // A pointer, so that it can be empty, and so that the promise can be fulfilled through the
    // const Later that ShowAndAnswer receives.
    std::shared_ptr<std::promise<DialogAnswer>> answer;
};
std::deque<Later> g_Later;
// Modal windows on screen, and whether those told later are being shown,
// at which depth of nested loops the one on screen runs its own (main thread).
std::atomic<int> g_OnScreen = 0;
bool g_ShowingLater = false;
int g_LaterDepth = 0;

// Returns a shared copy, so the session stays alive while the caller uses it, even if Takedown
// drops p_Session in the meantime.
std::shared_ptr<VizuGUISessionObj> Session()
{
    const std::lock_guard lock(g_Lock);
    return p_Session;
}

// Copied out so that the script runs without the lock and may itself call SetDialogScript.
Testing::DialogScript Script()
{
    const std::lock_guard lock(g_Lock);
    return g_Script;
}

// Also false while there is no application; Present then tests for that case and answers Cancel.
bool OnMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

// Widgets need a QApplication. A plain QCoreApplication, as in a console program, fails the cast,
// and so does a missing instance.
bool HasWindowSystem()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// Takes the text by value because replace works in place. Letter case is ignored, so a placeholder
// "[Name]" also replaces "[NAME]".
QString Filled(QString text, const QString& placeholder, const QString& value)
{
    return text.replace(placeholder, value, Qt::CaseInsensitive);
}

// ShowModal picks the Fill overload by the window's type. This one also passes on the explanation
// and the link, which the overload for details leaves out.
void Fill(VizuDialog_Message& window, const DialogRequest& request)
{
    window.SetDimensions(request.width, request.height);
    window.SetBackDrop(request.icon);
    window.SetMessage(request.title, request.message);
    window.SetExplanation(request.explanation);
    window.ShowButtons(request);
    window.ShowURL(request.url, request.linkText);
}

// The size comes before the rows: the column starts from the list's width.
void Fill(VizuDialog_Details& window, const DialogRequest& request)
{
    window.SetDimensions(request.width, request.height);
    window.SetBackDrop(request.icon);
    window.SetDetails(request.details);
    window.SetMessage(request.title, request.message);
    window.ShowButtons(request);
}

// The window lives on the stack, so its button and check box are read after Exec returns and
// before the window is destroyed. The last member of the answer says that a window was shown.
template <class Window> DialogAnswer ShowModal(const DialogRequest& request)
{
    Window window;
    Fill(window, request);
    NestedLoop::Exec(window);
    return {window.GetButton(), window.NeverShow(), true};
}

DialogAnswer ShowWindow(const DialogRequest& request)
{
    if (!HasWindowSystem()) {
        VizuModule_Log::LogError(
            QStringLiteral("VizuGUIConstUtil_UI.ShowDialog : There is no window system to show dialogs."));
        // The false at the end tells this Cancel apart from one that the user pressed.
        return {e_DialogResult::Cancel, false, false};
    }
    // Tested before the modal flag, so a details request runs modally in either case.
    if (request.kind == DialogRequest::e_Kind::Details) return ShowModal<VizuDialog_Details>(request);
    if (!request.modal) {
        // Nothing keeps the pointer, so the window deletes itself on closing. No button has been
        // pressed when this returns: the Cancel is a filler, and the true says that the window is
        // up.
        auto* window = new VizuDialog_Message();
        window->setAttribute(Qt::WA_DeleteOnClose);
        Fill(*window, request);
        window->show();
        return {e_DialogResult::Cancel, false, true};
    }
    return ShowModal<VizuDialog_Message>(request);
}

// Both ways to the screen, PresentHere and ShowAndAnswer, end here on the main thread. A dialog
// other than an alert first takes the startup screen away; an alert leaves it up.
DialogAnswer Shown(const DialogRequest& request)
{
    if (request.kind != DialogRequest::e_Kind::Alert)
        if (const auto session = Session()) session->ShowStartupScreen(false);
    // A script stands in for the window, so neither a window system nor a user is needed, and the
    // request is not counted in g_OnScreen.
    if (const Testing::DialogScript script = Script()) {
        DialogAnswer answer = script(request);
        // When the script declines, its other members are overwritten, so the caller gets the same
        // answer as without a window system.
        if (!answer.shown) answer = {e_DialogResult::Cancel, false, false};
        return answer;
    }
    if (!request.modal) return ShowWindow(request);
    // A counter, not a flag, because a handler under one modal window can open another: the count
    // goes to 2 and back to 1 when the inner one closes, and IsWaitingToBeRead still reports the
    // outer one.
    ++g_OnScreen;
    const DialogAnswer answer = ShowWindow(request);
    --g_OnScreen;
    return answer;
}

// The first told later; with awaited, the first whose teller waits for its answer.
std::optional<Later> NextLater(bool awaited)
{
    const std::lock_guard lock(g_Lock);
    const auto next = std::find_if(g_Later.begin(), g_Later.end(),
                                   [awaited](const Later& later) { return !awaited || later.answer; });
    if (next == g_Later.end()) return std::nullopt;
    // Moved out and erased under the lock, so a request is shown once even when a nested ShowLater
    // works on the same queue.
    Later taken = std::move(*next);
    g_Later.erase(next);
    return taken;
}

void ShowAndAnswer(const Later& later)
{
    const DialogAnswer answer = Shown(later.request);
    // Wakes the thread blocked in Present. A request from PresentLater has no promise, and its
    // answer is dropped.
    if (later.answer) later.answer->set_value(answer);
}

// One after the other: one told later while another is on screen waits
// until that one is closed, so they are read in the order they were told.
// Only where a handler under the one on screen runs a loop of its own (it
// may wait for the very task that asks) is a window whose teller waits
// shown at once, over it.
void ShowLater()
{
    if (g_ShowingLater) {
        // Trace: the outer call at depth 0 sets g_LaterDepth to 1. A call arriving in the window's
        // own loop sees depth 1, which is not greater, and leaves its request to the outer loop.
        // Once a handler runs a further loop the depth is 2, and the awaited requests are shown
        // here; those without a waiting teller stay queued.
        if (NestedLoopGuard::Depth() > g_LaterDepth)
            while (const std::optional<Later> next = NextLater(true))
                ShowAndAnswer(*next);
        return;
    }
    g_ShowingLater = true;
    const int depth = std::exchange(g_LaterDepth, NestedLoopGuard::Depth() + 1);
    // The queue is read afresh after each window, so a request that came in meanwhile is picked up
    // here, although its own posted ShowLater returned early.
    while (const std::optional<Later> next = NextLater(false))
        ShowAndAnswer(*next);
    g_LaterDepth = depth;
    g_ShowingLater = false;
}

// Queued behind those told before; the event loop shows them in turn.
std::future<DialogAnswer> Queue(QCoreApplication& app, const DialogRequest& request, bool answered)
{
    // The future must be taken before the promise moves into the queue. When no answer is wanted
    // the future returned is invalid, and get() must not be called on it.
    auto answer = answered ? std::make_shared<std::promise<DialogAnswer>>() : nullptr;
    std::future<DialogAnswer> future = answer ? answer->get_future() : std::future<DialogAnswer>();
    {
        const std::lock_guard lock(g_Lock);
        g_Later.push_back({request, std::move(answer)});
    }
    // Posted after the push, since a ShowLater running earlier could find the queue empty and
    // leave the request lying. If another call has already shown the request, this one finds
    // nothing to do.
    QMetaObject::invokeMethod(
        &app, [] { ShowLater(); }, Qt::QueuedConnection);
    return future;
}

DialogAnswer PresentHere(const DialogRequest& request)
{
    // Earlier requests come first. If ShowLater is already running further up the stack, the ones
    // without a waiting teller stay queued, and this request opens over the window on screen.
    ShowLater();
    return Shown(request);
}

} // namespace

// The session is shared, not just pointed to: it is kept until Takedown or the next Setup releases
// it.
void Setup(const std::shared_ptr<VizuGUISessionObj>& session)
{
    const std::lock_guard lock(g_Lock);
    p_Session = session;
}

// Copies already handed out keep the session alive until their holders let go. Dialogs shown
// afterwards skip the step that takes the startup screen away.
void Takedown()
{
    const std::lock_guard lock(g_Lock);
    p_Session.reset();
}

std::shared_ptr<VizuGUISessionObj> GetSession()
{
    return Session();
}

// On the main thread the request is shown within this call. From another thread a modal request
// blocks until the main thread's event loop has shown it and the user has answered, so the main
// thread must not wait for the caller without running an event loop.
DialogAnswer Present(const DialogRequest& request)
{
    if (OnMainThread()) return PresentHere(request);
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application there is no main thread to show on, and waiting would have no end.
    if (app == nullptr) return {e_DialogResult::Cancel, false, false};
    // Widgets live on the main thread. A modeless alert asks nothing, so the
    // calling thread goes on at once.
    if (!request.modal) {
        // The request is captured by copy, because the caller may have destroyed its own by the
        // time the posted call runs.
        QMetaObject::invokeMethod(
            app, [request] { PresentHere(request); }, Qt::QueuedConnection);
        return {e_DialogResult::Cancel, false, true};
    }
    // Behind what was told before: shown once those are read, never over them.
    return Queue(*app, request, true).get();
}

// Returns at once on the main thread too; the window comes up when control is back in the event
// loop. The answer is lost, so this suits notices and not questions. Without an application the
// request is dropped.
void PresentLater(const DialogRequest& request)
{
    if (QCoreApplication* app = QCoreApplication::instance()) Queue(*app, request, false);
}

// Covers modal windows on screen and requests still queued. A modeless alert is not counted, as
// Shown returns before it touches the counter.
bool IsWaitingToBeRead()
{
    if (g_OnScreen > 0) return true;
    const std::lock_guard lock(g_Lock);
    return !g_Later.empty();
}

namespace {

// Puts the values in place of their placeholders (explanation, message, title;
// never the captions), shows the request and answers.
e_DialogResult Ask(DialogRequest request, const DictionaryPtr& values, bool& neverShowAgain)
{
    // Values go in one after the other, so a placeholder brought in by one value can be filled by
    // a later one. A null dictionary leaves the texts as they are.
    if (values)
        for (const auto& [key, value] : *values) {
            const QString placeholder = key.ToText();
            const QString text = value.ToText();
            request.explanation = Filled(request.explanation, placeholder, text);
            request.message = Filled(request.message, placeholder, text);
            request.title = Filled(request.title, placeholder, text);
        }
    const DialogAnswer answer = Present(request);
    neverShowAgain = answer.neverShowAgain;
    return answer.result;
}

// The text lies under the dialog's key plus a suffix: "CloseFile" leads to
// "CloseFile_Explanation". Without showExplanation it is not looked up, and the explanation is
// empty.
QString Explanation(const QString& textKey, bool showExplanation)
{
    if (!showExplanation) return {};
    return VizuConstUtil_Language::GetTextMessage(textKey + QStringLiteral("_Explanation"), false);
}

// Sets what message and details dialogs have in common. Kind, height, buttons, check box and link
// keep the defaults of DialogRequest until the caller fills them in.
DialogRequest Described(int32_t width, const PicturePtr& icon, const QString& textKey, const QString& title,
                        const QString& message, const QString& explanation)
{
    DialogRequest request;
    request.width = width;
    request.icon = icon;
    request.textKey = textKey;
    request.title = title;
    request.message = message;
    request.explanation = explanation;
    return request;
}

e_DialogResult ShowTextKeyDialog(int32_t width, const PicturePtr& icon, const QString& textKey,
                                 const QString& explanation, const QString& okKey, const QString& altKey,
                                 const QString& cancelKey, const DictionaryPtr& values, const QString& url)
{
    DialogRequest request =
        Described(width, icon, textKey, VizuConstUtil_Language::GetTextTitle(textKey, false),
                  VizuConstUtil_Language::GetTextMessage(textKey, false), explanation);
    request.SetButtonKeys(okKey, altKey, cancelKey);
    request.url = url;
    // Ask needs somewhere to write the check box state; no box is requested here, so the value is
    // dropped.
    bool neverShowAgain = false;
    return Ask(request, values, neverShowAgain);
}

} // namespace

// Takes finished texts and captions instead of keys, so the request carries an empty textKey.
// Placeholders in title, message and explanation are still filled, and the check box state goes
// back to the caller, who must store it.
e_DialogResult GetDialogResult(int32_t width, int32_t height, const PicturePtr& icon, const QString& title,
                               const QString& message, const QString& explanation, bool showOK,
                               const QString& okCaption, bool showAlternate, const QString& alternateCaption,
                               bool showCancel, const QString& cancelCaption, bool showCheckBox,
                               const QString& checkBoxCaption, bool& neverShowAgain,
                               const DictionaryPtr& values, const QString& url)
{
    DialogRequest request = Described(width, icon, QString(), title, message, explanation);
    request.height = height;
    request.SetButtons(showOK, okCaption, showAlternate, alternateCaption, showCancel, cancelCaption);
    request.SetCheckBox(showCheckBox, checkBoxCaption);
    request.url = url;
    return Ask(request, values, neverShowAgain);
}

e_DialogResult ShowDialog(int32_t width, const PicturePtr& icon, const QString& textKey, bool showExplanation,
                          const QString& okKey, const QString& altKey, const QString& cancelKey,
                          const DictionaryPtr& values, const QString& url)
{
    return ShowTextKeyDialog(width, icon, textKey, Explanation(textKey, showExplanation), okKey, altKey,
                             cancelKey, values, url);
}

namespace {

QString Caption(const QString& name)
{
    return VizuModule_Localization::GetLocalizedButtonCaption(name, false, QString());
}

// A stored answer counts only when it is one the dialog can give and keep:
// anything else (a damaged preferences file) would answer for the user for good.
bool StoredAnswer(const QString& method, const QString& neverShowKey, e_DialogResult& answer)
{
    // A value of 0 counts as nothing stored and leads to the dialog without a log entry. The
    // caller's answer is written just when this returns true.
    const int32_t stored = VizuModule_Preferences::GetUserPref(neverShowKey, false).ToInt32();
    if (stored == 0) return false;
    if (stored == static_cast<int32_t>(e_DialogResult::OK) ||
        stored == static_cast<int32_t>(e_DialogResult::Alternate)) {
        answer = static_cast<e_DialogResult>(stored);
        return true;
    }
    VizuModule_Log::LogWarning(method + QStringLiteral(" : The stored answer ") + QString::number(stored) +
                               QStringLiteral(" of ") + neverShowKey +
                               QStringLiteral(" is none the dialog gives, showing the dialog."));
    return false;
}

// The frame the three optional dialogs share, after their own guard: the
// session, the stored answer, the dialog described with its box, and the
// answer kept.
e_DialogResult AskOptional(const QString& method, bool checkSession,
                           const std::function<DialogRequest()>& describe, const QString& neverShowKey,
                           bool forceShow, const DictionaryPtr& values, const QString& url)
{
    // No answer is consent: a caller testing "not Cancel" must not go ahead.
    if (checkSession &&
        !VizuConstUtil_ValidObj::CheckIsValid(method, Variant(Session()), QStringLiteral("Session"), true))
        return e_DialogResult::Cancel;
    // With forceShow or an empty key the preferences are neither read nor written and the box is
    // not offered, so an answer stored earlier stays as it is.
    const bool remembered = !neverShowKey.isEmpty() && !forceShow;
    e_DialogResult answer = e_DialogResult::Cancel;
    // Comes before describe(), so no texts are looked up for a dialog that does not appear.
    if (remembered && StoredAnswer(method, neverShowKey, answer)) return answer;
    DialogRequest request = describe();
    request.showCheckBox = remembered;
    if (remembered) request.checkBoxCaption = Caption(QStringLiteral("NeverShowAgain"));
    request.url = url;
    bool neverShowAgain = false;
    answer = Ask(request, values, neverShowAgain);
    // If the user ticks the box and presses the alternate button, that number is stored, and the
    // next call returns it without a window. Cancel is left out: it would block the action from
    // then on, and StoredAnswer does not accept it.
    if (remembered && neverShowAgain && answer != e_DialogResult::Cancel)
        VizuModule_Preferences::SetUserPref(neverShowKey, false, true, static_cast<int32_t>(answer));
    return answer;
}

// The object's name in quotes on a line of its own, then " ?".
QString NamedLine(const std::shared_ptr<VizuPrintObj>& object)
{
    // Dereferences the object, so both callers rule out null beforehand.
    return VizuModule_Strings::GetEOL(QString()) + VizuModule_Strings::Enquote(object->ToString()) +
           QStringLiteral(" ?");
}

} // namespace

e_DialogResult ShowOptionalDialog(int32_t width, const PicturePtr& icon, const QString& textKey,
                                  bool showExplanation, const QString& okKey, const QString& altKey,
                                  const QString& cancelKey, const QString& neverShowKey, bool forceShow,
                                  const DictionaryPtr& values, const QString& url)
{
    // Captures by reference, which holds because AskOptional calls it before this function
    // returns.
    const auto describe = [&] {
        DialogRequest request = Described(
            width, icon, textKey, VizuConstUtil_Language::GetTextTitle(textKey, false),
            VizuConstUtil_Language::GetTextMessage(textKey, false), Explanation(textKey, showExplanation));
        request.SetButtonKeys(okKey, altKey, cancelKey);
        return request;
    };
    // The session is demanded just when there is a key; without one this is a plain dialog that
    // stores nothing.
    return AskOptional(QStringLiteral("VizuGUIConstUtil_UI.ShowOptionalDialog"), !neverShowKey.isEmpty(),
                       describe, neverShowKey, forceShow, values, url);
}

e_DialogResult ShowOptionalRemoveDialog(int32_t width, const PicturePtr& icon, const QString& textKey,
                                        bool showExplanation, const std::shared_ptr<VizuPrintObj>& object,
                                        const QString& neverShowKey, bool forceShow,
                                        const DictionaryPtr& values, const QString& url)
{
    const auto describe = [&] {
        // A null object stands for several: the text then comes from the key with "_Multi" and
        // ends in "?". With an object, the message is followed by ": " and the quoted name on the
        // next line.
        const QString message =
            object ? VizuConstUtil_Language::GetTextMessage(textKey, false) + QStringLiteral(": ") +
                         NamedLine(object)
                   : VizuConstUtil_Language::GetTextMessage(textKey + QStringLiteral("_Multi"), false) +
                         QStringLiteral("?");
        DialogRequest request = Described(
            width, icon, textKey, VizuConstUtil_Language::GetTextTitle(QStringLiteral("Remove"), false),
            message, Explanation(textKey, showExplanation));
        // There is no alternate button, so OK is the one answer that can be remembered here.
        request.SetButtons(true, Caption(QStringLiteral("Remove")), false, QString(), true,
                           Caption(QStringLiteral("Cancel")));
        return request;
    };
    return AskOptional(QStringLiteral("VizuGUIConstUtil_UI.ShowOptionalRemoveDialog"), true, describe,
                       neverShowKey, forceShow, values, url);
}

e_DialogResult ShowOptionalSaveDialog(int32_t width, const PicturePtr& icon, const QString& textKey,
                                      bool showExplanation, const std::shared_ptr<VizuPrintObj>& object,
                                      const QString& neverShowKey, bool forceShow,
                                      const DictionaryPtr& values, const QString& url)
{
    // Unlike in the remove dialog, null does not stand for several objects: the answer is Cancel,
    // with no window and no look at the preferences.
    if (!object) return e_DialogResult::Cancel;
    const auto describe = [&] {
        QString message = VizuConstUtil_Language::GetTextMessage(textKey, false);
        // NamedLine ends in a question mark of its own, so the one in the text goes: "Save the
        // changes?" becomes "Save the changes:", with the quoted name and " ?" on the next line.
        if (message.endsWith(QLatin1Char('?'))) message.chop(1);
        DialogRequest request = Described(
            width, icon, textKey, VizuConstUtil_Language::GetTextTitle(QStringLiteral("Save"), false),
            message + QStringLiteral(":") + NamedLine(object), Explanation(textKey, showExplanation));
        // OK saves, Alternate means not saving, and Cancel calls the whole step off. The first two
        // can be remembered as the standing answer.
        request.SetButtons(true, Caption(QStringLiteral("Save")), true, Caption(QStringLiteral("NotSave")),
                           true, Caption(QStringLiteral("Cancel")));
        return request;
    };
    return AskOptional(QStringLiteral("VizuGUIConstUtil_UI.ShowOptionalSaveDialog"), true, describe,
                       neverShowKey, forceShow, values, url);
}

e_DialogResult ShowDialog(const VizuMessageDialogProperties& record)
{
    // One copy is taken up front, so the choice of dialog and its arguments come from the same
    // state even if the record changes while the window is open.
    const VizuMessageDialogProperties::Fields fields = record.Snapshot();
    // Tested before ShowDetails, so a record with both flags set appears as an optional message
    // dialog, without its details.
    if (fields.IsOptional)
        return ShowOptionalDialog(fields.Width, fields.Icon, fields.TextKey, fields.ShowExplanation,
                                  fields.OKKey, fields.AltKey, fields.CancelKey, fields.PreferenceKey,
                                  fields.ForceShow);
    if (fields.ShowDetails)
        return ShowDetailsDialog(fields.Width, fields.Icon, fields.TextKey, fields.Details, fields.OKKey,
                                 fields.AltKey, fields.CancelKey);
    return ShowDialog(fields.Width, fields.Icon, fields.TextKey, fields.ShowExplanation, fields.OKKey,
                      fields.AltKey, fields.CancelKey);
}

// ---- Details dialogs ---------------------------------------------------------

namespace {

// Takes finished texts, while the overload below looks up title and message by key and then comes
// here. The explanation is left empty, because the details window is not given one.
DialogRequest DescribedDetails(int32_t width, int32_t height, const PicturePtr& icon, const QString& textKey,
                               const QString& title, const QString& message, const QStringList& details)
{
    DialogRequest request = Described(width, icon, textKey, title, message, QString());
    request.kind = DialogRequest::e_Kind::Details;
    request.height = height;
    request.details = details;
    return request;
}

DialogRequest DescribedDetails(int32_t width, int32_t height, const PicturePtr& icon, const QString& textKey,
                               const QStringList& details, const QString& okKey, const QString& altKey,
                               const QString& cancelKey)
{
    DialogRequest request =
        DescribedDetails(width, height, icon, textKey, VizuConstUtil_Language::GetTextTitle(textKey, false),
                         VizuConstUtil_Language::GetTextMessage(textKey, false), details);
    request.SetButtonKeys(okKey, altKey, cancelKey);
    return request;
}

} // namespace

e_DialogResult GetDetailsDialogResult(int32_t width, int32_t height, const PicturePtr& icon,
                                      const QString& title, const QString& message,
                                      const QStringList& details, bool showOK, const QString& okCaption,
                                      bool showAlternate, const QString& alternateCaption, bool showCancel,
                                      const QString& cancelCaption, bool showCheckBox,
                                      const QString& checkBoxCaption, bool& neverShowAgain,
                                      const DictionaryPtr& values)
{
    // As in GetDialogResult, the texts come from the caller and the key stays empty; there is no
    // link to pass on.
    DialogRequest request = DescribedDetails(width, height, icon, QString(), title, message, details);
    request.SetButtons(showOK, okCaption, showAlternate, alternateCaption, showCancel, cancelCaption);
    request.SetCheckBox(showCheckBox, checkBoxCaption);
    return Ask(request, values, neverShowAgain);
}

e_DialogResult ShowDetailsDialog(int32_t width, const PicturePtr& icon, const QString& textKey,
                                 const QStringList& details, const QString& okKey, const QString& altKey,
                                 const QString& cancelKey, const DictionaryPtr& values)
{
    bool neverShowAgain = false;
    return Ask(DescribedDetails(width, 0, icon, textKey, details, okKey, altKey, cancelKey), values,
               neverShowAgain);
}

e_DialogResult ShowOptionalDetailsDialog(int32_t width, int32_t height, const PicturePtr& icon,
                                         const QString& textKey, const QStringList& details,
                                         const QString& okKey, const QString& altKey,
                                         const QString& cancelKey, const QString& neverShowKey,
                                         bool forceShow, const DictionaryPtr& values)
{
    const auto describe = [&] {
        return DescribedDetails(width, height, icon, textKey, details, okKey, altKey, cancelKey);
    };
    // Here the session is required even without a key, unlike in ShowOptionalDialog. The empty
    // last argument is the link, which a details window does not get.
    return AskOptional(QStringLiteral("VizuGUIConstUtil_UI.ShowOptionalDetailsDialog"), true, describe,
                       neverShowKey, forceShow, values, QString());
}

namespace Testing {

// Passing an empty script brings the real windows back. A request already being answered keeps the
// copy it took; the change counts from the next one on.
void SetDialogScript(DialogScript script)
{
    const std::lock_guard lock(g_Lock);
    g_Script = std::move(script);
}

} // namespace Testing

} // namespace VizuGUIConstUtil_UI
