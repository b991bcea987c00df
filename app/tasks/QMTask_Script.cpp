#include "app/installations/QMInDesignExecutable.h"
#include "app/tasks/QMTask.h"
#include "framework/Exceptions.h"
#include "framework/FolderItem.h"
#include "framework/ScriptClient.h"
#include "framework/ScriptSocket.h"
#include "framework/VariantArray.h"
#include "library/core/VizuConstUtil_Dictionary.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_Strings_Escapes.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuProgressDialogProperties.h"
#include "scripting/QMModule_Extendscript.h"

#include <algorithm>
#include <QFileInfo>

namespace {

const QString kMethod = QStringLiteral("QMTask.RunTaskInDesignScript");
// How long a stopped job waits for the host to end the script it was sent.
constexpr int64_t kHostIdleLimitMs = 300000;

QString Text(const char* key)
{
    return VizuConstUtil_Language::GetTextMessage(QString::fromLatin1(key), false);
}

// The longest wait between two reads of the report.
constexpr int32_t kReportPollMs = 300;

qint64 ReportSize(const FolderItemPtr& reportFile)
{
    return QFileInfo(reportFile->NativePath()).size();
}

bool IsPlainCode(int32_t code)
{
    return code == 0 || code == 1 || code == -1 || code == -10000;
}

} // namespace

bool QMTask::IsFrontProcess(int32_t processID)
{
    return VizuConstUtil_System::GetFrontProcessID() == processID;
}

void QMTask::TakeReportLines(const QString& content, bool last, ReportReading& reading)
{
    QStringList lines = VizuModule_Strings::SplitByEOL(content, VizuModule_Strings::GetEOL(content));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const qsizetype fresh = lines.size() - reading.taken;
    if (fresh <= 0) return;
    // The newest line may still be in writing: it waits for the next read,
    // unless this is the last one.
    qsizetype newest = 0;
    if (!last && lines.first().split(QStringLiteral(";;")).size() != 3) newest = 1;
    for (qsizetype i = fresh - 1; i >= newest; --i) {
        ++reading.taken;
        const QStringList fields = lines[i].split(QStringLiteral(";;"));
        if (fields.size() != 3) {
            VizuModule_Log::LogError(kMethod + QStringLiteral(" : Skipped a malformed report line: ") +
                                     lines[i]);
            continue;
        }
        const int32_t code = fields[0].trimmed().toInt();
        QString kept = fields[1];
        if (!IsPlainCode(code) &&
            VizuConstUtil_Dictionary::CheckDictKey(kMethod, *reading.messageTable, Variant(code)))
            kept = reading.messageTable->Value(Variant(code)).ToText() + fields[1];
        if (i == 0) reading.newest = ReportReading::Newest{fields[2].trimmed().toDouble(), kept};
        const QString line = kMethod + QStringLiteral(" : Script Status: ") + kept;
        if (IsWarningSignal(code))
            VizuModule_Log::LogWarning(line);
        else if (IsErrorSignal(code))
            VizuModule_Log::LogError(line);
        else
            VizuModule_Log::LogInfo(line);
        reading.signalCodes.push_back(Variant(code));
        reading.messages.push_back(Variant(kept));
    }
}

void QMTask::ReadReport(const FolderItemPtr& reportFile, bool last, ReportReading& reading)
{
    if (!reportFile || !reportFile->Exists()) return;
    const auto before = reading.newest;
    TakeReportLines(VizuModule_FolderItem::GetContents(reportFile), last, reading);
    if (!reading.newest || reading.newest == before) return;
    const auto record = p_ProgressDialogProperties.load();
    if (!record) return;
    record->SetProgress(reading.newest->progress);
    // The busy wheel turns until the script tells how far it has come.
    if (reading.newest->progress > 0) record->SetShowProgressBar(true);
    const QString titleKey = QStringLiteral("DialogTitle");
    record->SetTitle(VizuConstUtil_Dictionary::CheckDictKey(kMethod, p_Data, titleKey)
                         ? p_Data->Value(titleKey).ToText()
                         : Text("Script_Running"));
    record->SetMessage(reading.newest->text);
}

bool QMTask::RunTaskInDesignScript()
{
    const std::optional<bool> succeeded =
        VizuModule_Log::Guard(kMethod, VizuModule_Log::e_Guard::QuitOnEnd, [&] { return RunScriptSteps(); });
    if (!succeeded) return false;
    if (Stopping() || *succeeded) return *succeeded;
    VizuModule_Log::LogError(kMethod +
                             QStringLiteral(" : InDesign communication failed, couldn't run main scripts."));
    if (const auto record = p_ProgressDialogProperties.load())
        record->SetMessage(Text("Script_Communication_Failed"));
    Sleep(10);
    return false;
}

bool QMTask::RunScriptSteps()
{
    const auto executable =
        p_Data->Value(QStringLiteral("InDesignExecutable")).ToObjectAs<QMInDesignExecutable>();
    if (!executable)
        throw TypeMismatchException(QStringLiteral("The task data holds no \"InDesignExecutable\"."));
    if (!p_Data->HasKey(QStringLiteral("InDesignScript")))
        throw KeyNotFoundException(QStringLiteral("The task data holds no \"InDesignScript\"."));
    const QString script = p_Data->Value(QStringLiteral("InDesignScript")).ToText();
    const auto reportFile = p_Data->Value(QStringLiteral("ReportFile")).ToObjectAs<FolderItem>();
    if (!reportFile) throw TypeMismatchException(QStringLiteral("The task data holds no \"ReportFile\"."));
    ReportReading reading;
    reading.messageTable = QMModule_Extendscript::GetScriptMessages();
    if (!reading.messageTable) reading.messageTable = std::make_shared<const Dictionary>();

    VizuModule_FolderItem::SetContents(reportFile, QString(), false);
    if (!VizuConstUtil_ValidObj::CheckIsValid(kMethod, Variant(executable),
                                              QStringLiteral("InDesign Executable"), true))
        return false;
    const QString path = executable->GetPath();
    if (!HostCanAnswer(path)) return false;
    const auto record = std::make_shared<VizuProgressDialogProperties>();
    record->SetShowCancel(true);
    // No fraction before the script reports one: the wheel, not an empty bar.
    record->SetShowProgressBar(false);
    record->SetShowExplanation(false);
    record->SetTitle(Text("InDesign_Communication"));
    record->SetMessage(Text("InDesign_Communication"));
    record->SetWidth(450);
    record->SetHeight(0);
    p_ProgressDialogProperties.store(record);

    if (!VizuConstUtil_System::RunApplication(path, 5000)) return false;
    const int32_t ownProcess = VizuConstUtil_System::GetCurrentProcessID();
    record->SetVisible(IsFrontProcess(ownProcess));

    const auto subData = std::make_shared<Dictionary>();
    subData->SetValue(QStringLiteral("InDesignExecutable"), Variant(executable));
    subData->SetValue(QStringLiteral("InDesignScript"), Variant(script));
    const auto subTask =
        std::make_shared<QMTask>(Variant(VizuModule_Tasks::kTaskRunExtendscript),
                                 QStringLiteral("RunExtendscript"), subData, QString(), true);
    subTask->SetPriority(3);

    if (!WaitForLaunch(path, ownProcess, *record)) return false;

    VizuConstUtil_System::SetFrontProcessID(VizuConstUtil_System::GetPathProcessID(path));
    record->SetMessage(Text("Script_Running"));
    subTask->Start();
    bool stopped = false;
    // Running until its thread has taken its last step: a thread just started
    // does not report running yet.
    while (!subTask->HasEnded()) {
        if (stopped) {
            VizuModule_Log::LogError(kMethod + QStringLiteral(" : Script didn't die properly."));
            break;
        }
        const int32_t front = VizuConstUtil_System::GetFrontProcessID();
        record->SetVisible(front == ownProcess || front == VizuConstUtil_System::GetPathProcessID(path));
        if (Stopping()) {
            subTask->Stop();
            stopped = true;
            continue;
        }
        // Until the script has written more or ended, for at most the poll's interval.
        const qint64 seen = ReportSize(reportFile);
        ReadReport(reportFile, false, reading);
        SleepUnlessStopped(kReportPollMs,
                           [&] { return subTask->HasEnded() || ReportSize(reportFile) != seen; });
    }
    // The host goes on with a script whose sender has stopped: what the job
    // made is only removed once the host has ended it.
    if (Stopping()) AwaitHostIdle(path);
    // Lines written just before the end are taken in; only then does the file go.
    if (!Stopping()) ReadReport(reportFile, true, reading);
    reportFile->Delete();
    record->SetVisible(false);
    p_Data->SetValue(QStringLiteral("ScriptSignals"), VariantArray::Wrap(reading.signalCodes));
    p_Data->SetValue(QStringLiteral("ScriptMessages"), VariantArray::Wrap(reading.messages));
    if (Stopping()) {
        VizuModule_Log::LogWarning(kMethod + QStringLiteral(" : User clicked cancel."));
        return false;
    }
    if (subTask->GetResult() == VizuModule_Tasks::e_TaskResult::Succeeded) return true;
    VizuModule_Log::LogError(kMethod + QStringLiteral(" : Extendscript failed to execute."));
    return false;
}

bool QMTask::HostCanAnswer(const QString& bundlePath)
{
    QString problem;
    if (!ScriptSocket::PathFor(ScriptSocket::NameForBundle(bundlePath), &problem).isEmpty()) return true;
    VizuModule_Log::LogError(kMethod + QStringLiteral(" : The layout host cannot be reached: ") + problem);
    const QString folder = ScriptSocket::FolderPath();
    const auto values = std::make_shared<Dictionary>();
    values->SetValue(QStringLiteral("%1%"), Variant(folder));
    // A private folder whose socket path would still be too long tells that instead.
    const QString key = ScriptSocket::FolderProblem(folder).isEmpty()
                            ? QStringLiteral("LayoutHostFolderPathTooLong")
                            : QStringLiteral("LayoutHostFolderNotPrivate");
    VizuGUIConstUtil_UI::ShowDialog(550, VizuGUIConstUtil_UI::g_Icon_Error, key, true, QStringLiteral("OK"),
                                    QString(), QString(), values);
    m_CauseTold = true;
    return false;
}

bool QMTask::WaitForLaunch(const QString& path, int32_t ownProcess, VizuProgressDialogProperties& record)
{
    int32_t wait = 1000;
    int64_t total = 0;
    while (total < 300000) {
        if (Stopping() || VizuConstUtil_System::IsApplicationOpen(path)) break;
        record.SetVisible(IsFrontProcess(ownProcess));
        record.SetMessage(Text("InDesign_Starting"));
        VizuModule_Log::LogWarning(kMethod + QStringLiteral(" : Application is launching, waiting ") +
                                   QString::number(wait) + QStringLiteral(" milliseconds"));
        SleepUnlessStopped(wait, [&] { return VizuConstUtil_System::IsApplicationOpen(path); });
        total += wait;
        wait = std::min(5000, static_cast<int32_t>(wait * 1.5));
    }
    if (Stopping()) {
        VizuModule_Log::LogWarning(kMethod + QStringLiteral(" : User clicked cancel."));
        return false;
    }
    if (!VizuConstUtil_System::IsApplicationOpen(path)) {
        VizuModule_Log::LogError(kMethod + QStringLiteral(" : Application failed to launch."));
        return false;
    }
    return true;
}

void QMTask::AwaitHostIdle(const QString& bundlePath)
{
    // The host runs one script after another: an empty one ends after the last.
    const ScriptResult reply =
        ScriptClient::Run(ScriptSocket::NameForBundle(bundlePath), QStringLiteral("1;"), kHostIdleLimitMs,
                          kHostIdleLimitMs + 5000);
    if (!reply.ok)
        VizuModule_Log::LogWarning(kMethod + QStringLiteral(" : The stopped script may still be running: ") +
                                   reply.error);
}

bool QMTask::Stopping()
{
    return IsCanceled() || m_StopSeen;
}

void QMTask::SleepUnlessStopped(int32_t milliseconds, const std::function<bool()>& done)
{
    // A stop ends the wait; the caller notices it and finishes its own steps.
    try {
        if (done)
            SleepUntil(milliseconds, done);
        else
            Sleep(milliseconds);
    } catch (const ThreadEndException&) {
        m_StopSeen = true;
    }
}
