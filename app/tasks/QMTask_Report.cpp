#include "app/tasks/QMTask.h"
#include "framework/Exceptions.h"
#include "framework/VariantArray.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/ui/VizuGUIConstUtil_UI.h"

namespace {

const QString kScriptType = QStringLiteral("ScriptType");
const QString kScriptSignals = QStringLiteral("ScriptSignals");
const QString kScriptMessages = QStringLiteral("ScriptMessages");
const QString kHadErrors = QStringLiteral("ScriptHadErrors");
const QString kHadWarnings = QStringLiteral("ScriptHadWarnings");

bool SavesDocument(const QString& scriptType)
{
    return scriptType.compare(QLatin1String("CreateFrettleSet"), Qt::CaseInsensitive) == 0 ||
           scriptType.compare(QLatin1String("SaveAssignment"), Qt::CaseInsensitive) == 0;
}

// The no-stories dialog of a document-saving run, empty when none applies.
struct NoStoriesDialog
{
    QString textKey;
    QString neverShowKey;
};

NoStoriesDialog NoStoriesDialogFor(const std::vector<int32_t>& signalCodes)
{
    const auto has = [&](int32_t code) {
        return std::find(signalCodes.begin(), signalCodes.end(), code) != signalCodes.end();
    };
    if (has(QMTask::kSignalNoStories))
        return {QStringLiteral("DocumentHasNoStories"), QStringLiteral("ScriptOutput_NoStories")};
    if (has(QMTask::kSignalNoStoriesWithContent))
        return {QStringLiteral("DocumentHasNoStoriesWithContent"),
                QStringLiteral("ScriptOutput_NoContentStories")};
    return {};
}

} // namespace

QMTask::ScriptReport QMTask::SummarizeReport(const std::vector<int32_t>& signalCodes,
                                             const QStringList& messages)
{
    ScriptReport report;
    const QString warningPrefix =
        VizuConstUtil_Language::GetTextMessage(QStringLiteral("Log_Warning"), false);
    const QString errorPrefix = VizuConstUtil_Language::GetTextMessage(QStringLiteral("Log_Error"), false);
    for (size_t i = 0; i < signalCodes.size() && i < static_cast<size_t>(messages.size()); ++i) {
        const int32_t code = signalCodes[i];
        const QString& text = messages[static_cast<qsizetype>(i)];
        if (IsWarningSignal(code)) {
            report.lines.append(warningPrefix + QLatin1Char(' ') + text);
            report.hadWarnings = true;
        } else if (IsErrorSignal(code)) {
            report.lines.append(errorPrefix + QLatin1Char(' ') + text);
            report.hadErrors = true;
        }
    }
    return report;
}

void QMTask::RunTaskReport()
{
    const QString method = QStringLiteral("QMTask.RunTaskReport");
    VizuModule_Log::Guard(method, VizuModule_Log::e_Guard::QuitOnEnd, [&] { ReportScriptRun(method); });
}

void QMTask::ReportScriptRun(const QString& method)
{
    p_Data->SetValue(kHadErrors, false);
    p_Data->SetValue(kHadWarnings, false);
    if (!p_Data->HasKey(kScriptType))
        throw KeyNotFoundException(QStringLiteral("The task data has no ") + kScriptType);
    const QString scriptType = p_Data->Value(kScriptType).ToText();
    if (!p_Data->HasKey(kScriptMessages) || !p_Data->HasKey(kScriptSignals)) return;

    std::vector<int32_t> signalCodes;
    for (const Variant& code : VariantArray::Unwrap(p_Data->Value(kScriptSignals)))
        signalCodes.push_back(code.ToInt32());
    QStringList messages;
    for (const Variant& text : VariantArray::Unwrap(p_Data->Value(kScriptMessages)))
        messages.append(text.ToText());

    // The no-stories dialog replaces the warnings summary only: the flags
    // still come from every line and errors are still shown, so that a
    // failed run is never taken for a successful one.
    bool shownNoStories = false;
    if (SavesDocument(scriptType)) {
        const NoStoriesDialog dialog = NoStoriesDialogFor(signalCodes);
        if (!dialog.textKey.isEmpty()) {
            ShowTaskOptionalDialog(550, VizuGUIConstUtil_UI::g_Icon_Warning, dialog.textKey, true,
                                   QStringLiteral("OK"), QString(), QString(),
                                   GetDialogKey(dialog.neverShowKey));
            shownNoStories = true;
        }
    }

    if (messages.isEmpty()) return;
    if (static_cast<size_t>(messages.size()) != signalCodes.size()) {
        VizuModule_Log::LogError(method + QStringLiteral(" : Report data mismatch."));
        return;
    }
    const ScriptReport report = SummarizeReport(signalCodes, messages);
    p_Data->SetValue(kHadErrors, report.hadErrors);
    p_Data->SetValue(kHadWarnings, report.hadWarnings);
    if (report.hadErrors) {
        VizuModule_Log::LogWarning(method + QStringLiteral(" : Report data had errors."));
        VizuGUIConstUtil_UI::ShowOptionalDetailsDialog(
            650, 200, VizuGUIConstUtil_UI::g_Icon_Error, QStringLiteral("ScriptErrors"), report.lines,
            QStringLiteral("OK"), QString(), QString(),
            GetDialogKey(QStringLiteral("ScriptReport_ScriptErrors")), false);
    } else if (report.hadWarnings) {
        VizuModule_Log::LogWarning(method + QStringLiteral(" : Report data had warnings."));
        if (!shownNoStories)
            VizuGUIConstUtil_UI::ShowOptionalDetailsDialog(
                650, 200, VizuGUIConstUtil_UI::g_Icon_Warning, QStringLiteral("ScriptWarnings"), report.lines,
                QStringLiteral("OK"), QString(), QString(),
                GetDialogKey(QStringLiteral("ScriptReport_ScriptWarnings")), false);
    } else {
        VizuModule_Log::LogInfo(method + QStringLiteral(" : Report data had no errors or warnings."));
    }
}
