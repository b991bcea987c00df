// The task side of dialog requests: a task files a request in its record and
// its timer shows it on the main thread.
#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/data/VizuPrefs.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/tasks/VizuTask.h"
#include "library/tasks/VizuTaskTimer.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuMessageDialogProperties.h"

using VizuModule_Log::e_Guard;

using VizuConstUtil_Dialog::e_DialogResult;

namespace {

// GenDialogKeys and GetDialogKey both build on this prefix, so a key listed by one matches the key
// looked up by the other.
const QString kNeverShowPrefix = VizuPrefs::kTaskDialogPrefix.toString();
constexpr int32_t kRequestSleep = 1000;
// Compared with the sum of the sleeps, not with a clock. After 120 sleeps of 1000 the sum equals
// the limit and the wait goes on; the 121st makes 121000 and ends it.
constexpr int32_t kRequestLimit = 120000;
// What an optional request answers when it ends before it has an answer.
constexpr auto kNoAnswer = static_cast<e_DialogResult>(0);

} // namespace

bool VizuTask::TimerIsOn() const
{
    // One load into a local pointer keeps the same timer alive through both tests, even if the
    // member is changed meanwhile.
    const auto timer = p_TaskTimer.load();
    return timer && timer->GetMode() != VizuTaskTimer::e_Mode::Off && timer->IsEnabled();
}

std::shared_ptr<VizuMessageDialogProperties> VizuTask::NewRequest()
{
    auto request = p_MessageDialogProperties.load();
    // An earlier record is used again, but reset first, so that settings such as the optional flag
    // or the preference key do not carry over into the next request.
    if (request) {
        request->Reset();
        return request;
    }
    request = std::make_shared<VizuMessageDialogProperties>();
    // From here on the timer can load the record although it is still unfilled, so callers set its
    // fields first and call SetShow(true) last.
    p_MessageDialogProperties.store(request);
    return request;
}

// Sleeps until the timer has taken the request. A request not taken in time is
// withdrawn in one step with the timer's take, so it is never shown later;
// true when it was taken after all.
bool VizuTask::WaitUntilTaken(const std::shared_ptr<VizuMessageDialogProperties>& request,
                              const QString& method)
{
    int32_t waited = 0;
    while (!request->Visible()) {
        // Tested before each sleep, so a task whose timer is off does not sit out the whole limit.
        if (!TimerIsOn()) {
            VizuModule_Log::LogWarning(method + QStringLiteral(" : Task timer was turned off."));
            break;
        }
        SleepUntil(kRequestSleep, [&] { return request->Visible(); });
        waited += kRequestSleep;
        if (waited > kRequestLimit) break;
    }
    // Leaving the loop does not settle the outcome. The timer disables itself right after taking a
    // request, so a task can see it off and break although its dialog is about to open; the
    // withdrawal then fails and the result is true.
    return !request->WithdrawRequest();
}

void VizuTask::FileMessage(int32_t width, const PicturePtr& icon, const QString& textKey,
                           bool showExplanation, const QString& okKey, const QString& method)
{
    VizuModule_Log::Guard(method, e_Guard::Handler, [&] {
        const auto request = NewRequest();
        request->SetWidth(width);
        request->SetIcon(icon);
        request->SetTextKey(textKey);
        request->SetOKKey(okKey);
        request->SetAltKey(QString());
        request->SetCancelKey(QString());
        request->SetShowExplanation(showExplanation);
        request->SetResult(e_DialogResult::OK);
        request->SetResultSet(false);
        request->SetShow(true);
        // Waits only until the request is taken, not until the user answers, so the task goes on
        // while the message is still open.
        if (!WaitUntilTaken(request, method))
            VizuModule_Log::LogWarning(method + QStringLiteral(" : Dialog failed to become visible."));
        // The timer holds its own reference while it shows the dialog, so clearing the member does
        // not pull the record away from it.
        p_MessageDialogProperties.store(nullptr);
    });
}

void VizuTask::ShowTaskDialog(int32_t width, const PicturePtr& icon, const QString& textKey,
                              bool showExplanation)
{
    FileMessage(width, icon, textKey, showExplanation, QStringLiteral("OK"),
                QStringLiteral("VizuTask.ShowTaskDialog"));
}

e_DialogResult VizuTask::ShowTaskOptionalDialog(int32_t width, const PicturePtr& icon, const QString& textKey,
                                                bool showExplanation, const QString& okKey,
                                                const QString& altKey, const QString& cancelKey,
                                                const QString& neverShowKey)
{
    const QString method = QStringLiteral("VizuTask.ShowTaskOptionalDialog");
    // Stands as the answer if the guarded steps fail before AwaitOptionalAnswer has returned one.
    e_DialogResult result = kNoAnswer;
    VizuModule_Log::Guard(method, e_Guard::Handler, [&] {
        const auto request = NewRequest();
        request->SetWidth(width);
        request->SetIcon(icon);
        request->SetTextKey(textKey);
        request->SetOKKey(okKey);
        request->SetAltKey(altKey);
        request->SetCancelKey(cancelKey);
        request->SetShowExplanation(showExplanation);
        request->SetIsOptional(true);
        request->SetPreferenceKey(neverShowKey);
        // This OK is not an answer yet: AwaitOptionalAnswer reads the result only once ResultSet
        // is true and otherwise returns Cancel.
        request->SetResult(e_DialogResult::OK);
        request->SetResultSet(false);
        request->SetShow(true);
        result = AwaitOptionalAnswer(request, method);
        // Cleared only after the wait has ended, and the local pointer keeps the record alive
        // until the answer has been read from it.
        p_MessageDialogProperties.store(nullptr);
    });
    return result;
}

e_DialogResult VizuTask::AwaitOptionalAnswer(const std::shared_ptr<VizuMessageDialogProperties>& request,
                                             const QString& method)
{
    // The first of two waits: this one, for the dialog to be taken, has a limit, while the one
    // below, for the user's answer, ends only with an answer or with the timer gone or Off.
    if (!WaitUntilTaken(request, method)) {
        VizuModule_Log::LogWarning(
            method + QStringLiteral(" : Dialog failed to become visible, assuming cancel for result."));
        return e_DialogResult::Cancel;
    }
    // No time limit for the user, but no waiting for a dialog that can no
    // longer be answered either.
    while (!request->ResultSet()) {
        const auto timer = p_TaskTimer.load();
        // Looks at the mode alone and not at TimerIsOn, because the timer is disabled for as long
        // as its dialog is open; testing the flag would turn each open dialog into a Cancel.
        if (!timer || timer->GetMode() == VizuTaskTimer::e_Mode::Off) {
            VizuModule_Log::LogWarning(method + QStringLiteral(" : Task timer was turned off before the "
                                                               "dialog was answered, assuming cancel for "
                                                               "result."));
            break;
        }
        SleepUntil(kRequestSleep, [&] { return request->ResultSet(); });
    }
    // ResultSet is read once more because the answer may have arrived between the loop's last test
    // and the break; it then still counts.
    return request->ResultSet() ? request->Result() : e_DialogResult::Cancel;
}

void VizuTask::ShowThankYou()
{
    // Dialogs belong to the main thread, so the thanks go through the task's timer.
    FileMessage(550, VizuGUIConstUtil_UI::g_Icon_Info, QStringLiteral("ThankYouForSendingLog"), true,
                QStringLiteral("Close"), QStringLiteral("VizuTask.RunTask"));
}

// Appends to the list and keeps what it already holds, one prefixed entry for each key in the
// order given.
void VizuTask::GenDialogKeys(QStringList& output, const QStringList& keys)
{
    for (const QString& key : keys)
        output.append(kNeverShowPrefix + key);
}

QString VizuTask::GetDialogKey(const QString& dialogKey)
{
    // Without a valid session the caller gets an empty string instead of a key.
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("VizuTask.GetDialogKey"), Variant(GetSession()),
                                              QStringLiteral("Session"), true))
        return {};
    return kNeverShowPrefix + dialogKey;
}
