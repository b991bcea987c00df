#include "app/installations/QMInDesignExecutable.h"

#include "framework/Authorization.h"
#include "framework/Edition.h"
#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/core/VizuModule_Strings.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "model/base/QMTaskKeys.h"
#include "scripting/QMModule_Extendscript.h"

#include <atomic>
#include <chrono>
#include <QElapsedTimer>
#include <thread>
#include <vector>

namespace {

const QString kExecutableKey = QStringLiteral("InDesignExecutable");
// Where the task hands its outcome to the InstallMenus that waits for it.
const QString kOutcomeKey = QStringLiteral("MenusTaskOutcome");
const QString kSentinelKey = QStringLiteral("MenusTaskSentinel");
const QString kSuccess = QStringLiteral("SUCCESS");
constexpr int32_t kWaitSlice = 50;
constexpr int32_t kLongestIdleWait = 10000;

QString Line(const char* method, const QString& message)
{
    return QStringLiteral("QMInDesignExecutable.") + QString::fromLatin1(method) + QStringLiteral(" : ") +
           message;
}

// The outcome of one menu task: 0 while it has not ended, 1 placed, 2 failed.
class MenusTaskOutcome : public Object
{
public:
    std::atomic<int> value{0};
};

// Lives only in the task's data: once the task lets its data go without an
// outcome (it never ran its job), the waiting side stops waiting.
class MenusTaskSentinel : public Object
{
public:
    explicit MenusTaskSentinel(std::shared_ptr<MenusTaskOutcome> outcome) : m_outcome(std::move(outcome)) {}
    ~MenusTaskSentinel() override
    {
        int none = 0;
        m_outcome->value.compare_exchange_strong(none, 2);
    }
    MenusTaskSentinel(const MenusTaskSentinel&) = delete;
    MenusTaskSentinel& operator=(const MenusTaskSentinel&) = delete;

private:
    std::shared_ptr<MenusTaskOutcome> m_outcome;
};

// The temporary files of one run, deleted when it ends.
class TempFiles
{
public:
    TempFiles() = default;
    TempFiles(const TempFiles&) = delete;
    TempFiles& operator=(const TempFiles&) = delete;
    ~TempFiles()
    {
        for (const FolderItemPtr& file : m_files)
            if (file && file->Exists()) file->Delete();
    }
    FolderItemPtr Add(const QString& name)
    {
        FolderItemPtr file =
            VizuModule_FolderItem::NewFolderItemChildVizu(name, VizuModule_FolderItem::g_TempFolder, true);
        m_files.push_back(file);
        return file;
    }

private:
    std::vector<FolderItemPtr> m_files;
};

QString Results(const FolderItemPtr& file)
{
    return file && file->Exists() ? VizuModule_FolderItem::GetContents(file).trimmed() : QString();
}

bool IsSuccess(const QString& results)
{
    return VizuModule_Strings::Matches(results, kSuccess);
}

// The administrator's prompt was dismissed or refused: the user said no.
bool AdministratorRefused()
{
    const auto authorization = VizuConstUtil_System::GetAuthorization().ToObjectAs<Authorization>();
    return authorization && (authorization->LastError() == Authorization::kCanceled ||
                             authorization->LastError() == Authorization::kDenied);
}

} // namespace

const QString QMInDesignExecutable::kMenusInstalled = QStringLiteral("MenusInstalled");
const QString QMInDesignExecutable::kMenusInstalledPath = QStringLiteral("MenusInstalledPath");
const QString QMInDesignExecutable::kRequireInDesignRestart = QStringLiteral("RequireInDesignRestart");
const QString QMInDesignExecutable::kTempUninstall = QStringLiteral("TempUninstall");

QStringList QMInDesignExecutable::AttribKeys()
{
    if (p_AttributesKeys.isEmpty()) {
        VizuExecutable::AttribKeys();
        p_AttributesKeys << kMenusInstalled << kMenusInstalledPath;
    }
    return p_AttributesKeys;
}

bool QMInDesignExecutable::AttribBool(const QString& key)
{
    return VizuModule_Strings::Matches(Attrib(key).ToText(), QStringLiteral("True"));
}

bool QMInDesignExecutable::MenusInstalled(bool checkValid)
{
    return AttribBool(kMenusInstalled) && (!checkValid || MenusValid());
}

bool QMInDesignExecutable::MenusValid()
{
    if (!AttribBool(kMenusInstalled)) return true;
    const QString program = VizuModule_FolderItem::g_AppFile
                                ? VizuModule_FolderItem::GetPath(VizuModule_FolderItem::g_AppFile)
                                : QString();
    return !program.isEmpty() && VizuModule_Strings::Matches(Attrib(kMenusInstalledPath).ToText(), program);
}

// ---- The task ----------------------------------------------------------------------------

bool QMInDesignExecutable::InstallMenus(bool install, bool requireInDesignRestart, bool tempUninstall)
{
    if (Edition::IsRecipient()) {
        VizuModule_Log::LogError(Line("InstallMenus", QStringLiteral("Parcelmate has no InDesign menus.")));
        return false;
    }
    return VizuModule_Log::Guarded(
        QStringLiteral("QMInDesignExecutable.InstallMenus"), VizuModule_Log::e_Guard::LogThreadEnd,
        [&] { return RunMenusInstall(install, requireInDesignRestart, tempUninstall); });
}

bool QMInDesignExecutable::RunMenusInstall(bool install, bool requireInDesignRestart, bool tempUninstall)
{
    if (install == MenusInstalled(true)) return true;
    auto data = std::make_shared<Dictionary>();
    data->SetValue(kExecutableKey, Variant(shared_from_this()));
    data->SetValue(kRequireInDesignRestart, requireInDesignRestart);
    if (!install) data->SetValue(kTempUninstall, tempUninstall);
    const auto outcome = std::make_shared<MenusTaskOutcome>();
    data->SetValue(kOutcomeKey, Variant(outcome));
    data->SetValue(kSentinelKey, Variant(std::make_shared<MenusTaskSentinel>(outcome)));

    const QString name =
        install ? QStringLiteral("InstallInDesignMenus") : QStringLiteral("UninstallInDesignMenus");
    const QString message = VizuConstUtil_Language::GetTextMessage(
        install ? QStringLiteral("Busy_InstallInDesignMenus") : QStringLiteral("Busy_UninstallInDesignMenus"),
        false);
    VizuModule_Tasks::StartTask(install ? QMTaskKey::kInstallMenus : QMTaskKey::kRemoveMenus, name, data,
                                message, false);
    // A task that waited behind another has not been waited for yet. One
    // that never runs its job lets its data, and so the sentinel, go;
    // should anything hold on to it, a long spell without a running task ends the wait.
    data.reset();
    QElapsedTimer idle;
    idle.start();
    while (outcome->value == 0 && idle.elapsed() < kLongestIdleWait) {
        VizuModule_Tasks::ProcessEvents(kWaitSlice);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (VizuModule_Tasks::IsTaskRunning()) idle.restart();
    }
    if (outcome->value == 0)
        VizuModule_Log::LogError(
            Line("InstallMenus", QStringLiteral("The menu task ended without an outcome.")));
    return outcome->value == 1;
}

bool QMInDesignExecutable::RunMenusTask(const DictionaryPtr& data, bool install)
{
    const auto executable = data ? data->Value(kExecutableKey).ToObjectAs<QMInDesignExecutable>() : nullptr;
    if (!executable) {
        VizuModule_Log::LogError(
            QStringLiteral("QMTask.RunTask : The task data \"InDesignExecutable\" holds no installation."));
        return false;
    }
    const auto outcome = data->Value(kOutcomeKey).ToObjectAs<MenusTaskOutcome>();
    bool placed = false;
    try {
        placed = executable->InstallMenus_Callback(install, data->Value(kRequireInDesignRestart).ToBool(),
                                                   !install && data->Value(kTempUninstall).ToBool());
    } catch (...) {
        if (outcome) outcome->value = 2;
        throw;
    }
    if (outcome) outcome->value = placed ? 1 : 2;
    return placed;
}

bool QMInDesignExecutable::InstallMenus_Callback(bool install, bool requireInDesignRestart,
                                                 bool tempUninstall)
{
    const bool placed =
        VizuModule_Log::Guard(QStringLiteral("QMInDesignExecutable.InstallMenus_Callback"),
                              VizuModule_Log::e_Guard::LogThreadEnd,
                              [&] { return PlaceMenuScript(install, requireInDesignRestart); })
            .value_or(false);
    if (!placed) {
        VizuModule_Log::LogError(
            Line("InstallMenus_Callback", QStringLiteral("Task failed, couldn't place menu script.")));
        return false;
    }
    if (install) {
        Attrib(kMenusInstalled, true);
        Attrib(kMenusInstalledPath, VizuModule_FolderItem::GetPath(VizuModule_FolderItem::g_AppFile));
    } else {
        Attrib(kMenusInstalled, tempUninstall);
        Attrib(kMenusInstalledPath, QString());
    }
    return true;
}

bool QMInDesignExecutable::PlaceMenuScript(bool install, bool requireInDesignRestart)
{
    namespace FI = VizuModule_FolderItem;
    const QString method = QStringLiteral("QMInDesignExecutable.InstallMenus_Callback");

    const FolderItemPtr application = FI::NewFolderItemVizu(GetPath(), true);
    const FolderItemPtr startupScripts =
        application ? FI::NewFolderItemChildVizu(QStringLiteral("Scripts/Startup Scripts/"),
                                                 application->Parent(), true)
                    : nullptr;
    if (!FI::CheckFolder(method, startupScripts, QStringLiteral("Startup Scripts Folder"),
                         FI::e_FolderItem_State::Exists))
        return false;

    const QString makerFolder = FI::GetScriptPath(startupScripts) + QStringLiteral("/Kelderan");
    const QString installedScript = makerFolder + QStringLiteral("/QuillmateMenusScript.jsx");
    const QString runText = install ? QMModule_Extendscript::GetExtendscript_AddQuillmateMenus(QString())
                                    : QMModule_Extendscript::GetExtendscript_RemoveQuillmateMenus(QString());
    const QString fileText =
        install ? runText : QMModule_Extendscript::GetExtendscript_RemoveQuillmateMenus(installedScript);

    TempFiles temp;
    const FolderItemPtr tempStartupScript = temp.Add(QStringLiteral("QuillmateMenusScript.jsx"));
    if (!tempStartupScript || !FI::SetContents(tempStartupScript, fileText, false)) return false;
    const FolderItemPtr resultsFile = temp.Add(QStringLiteral("QuillmateMenus.results"));
    if (!resultsFile) return false;
    if (resultsFile->Exists()) resultsFile->Delete();

    const QString script = InstallerScript(FI::GetPath(resultsFile), FI::GetPath(tempStartupScript),
                                           makerFolder, installedScript);
    const FolderItemPtr installer = temp.Add(QStringLiteral("QuillmateMenus.sh"));
    if (!installer || !FI::SetContents(installer, script, false)) return false;

    if (!VizuConstUtil_System::RunCommand(QStringLiteral("/bin/bash ") + ShellWord(FI::GetPath(installer)),
                                          true, -1))
        VizuModule_Log::LogError(
            Line("InstallMenus_Callback", QStringLiteral("Failed to run menu installer script normally.")));
    QString results = Results(resultsFile);

    // Administrator rights only for what the user may not do: write the folder.
    const FolderItemPtr maker = FolderItem::FromPath(makerFolder);
    const FolderItemPtr written = maker->Exists() ? maker : startupScripts;
    if (!IsSuccess(results) && !written->IsWriteable()) {
        if (!VizuConstUtil_System::RunCommandAsAdmin(script, false))
            VizuModule_Log::LogError(Line("InstallMenus_Callback",
                                          QStringLiteral("Failed to run menu installer script as admin.")));
        results = Results(resultsFile);
        if (!IsSuccess(results) && !AdministratorRefused()) {
            if (!VizuConstUtil_System::RunCommandAsAdmin(script, true))
                VizuModule_Log::LogError(Line("InstallMenus_Callback",
                                              QStringLiteral("Failed to run menu installer script via "
                                                             "applescript with administrator privileges.")));
            results = Results(resultsFile);
        }
    }

    // The running application takes the menus at once, as the user.
    if (IsSuccess(results) && !requireInDesignRestart && VizuConstUtil_System::IsApplicationOpen(GetPath()) &&
        !RunScript(runText))
        results = QStringLiteral("InDesign couldn't run the menu script.");

    if (IsSuccess(results)) return true;
    VizuModule_Log::LogError(
        Line("InstallMenus_Callback",
             QStringLiteral("Script menu installer script experienced an error: ") + results));
    return false;
}

// ---- The installer script --------------------------------------------------------------------

QString QMInDesignExecutable::ShellWord(const QString& path)
{
    QString word;
    word.reserve(path.size() + 2);
    word += QLatin1Char('"');
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('$') || c == QLatin1Char('`') || c == QLatin1Char('\\'))
            word += QLatin1Char('\\');
        word += c;
    }
    word += QLatin1Char('"');
    return word;
}

QString QMInDesignExecutable::InstallerScript(const QString& resultsFile, const QString& tempStartupScript,
                                              const QString& makerFolder, const QString& installedScript)
{
    const auto assign = [](const char* name, const QString& path) {
        return QString::fromLatin1(name) + QLatin1Char('=') + ShellWord(path) + QStringLiteral(";\n");
    };
    // The maker's folder keeps the mode it is made with: a folder every user
    // may write would let anyone plant a script the application runs.
    return assign("tempResultsFile", resultsFile) + assign("tempStartupScript", tempStartupScript) +
           QStringLiteral("\n") + assign("kelderanStartupScriptsFolder", makerFolder) +
           assign("kelderanStartupScript", installedScript) +
           QStringLiteral(
               "\n"
               "if [[ ! -e \"$kelderanStartupScriptsFolder\" ]]; then\n"
               "  mkdir \"$kelderanStartupScriptsFolder\" >> \"$tempResultsFile\" 2>&1;\n"
               "fi;\n"
               "\n"
               "if [[ ! -e \"$kelderanStartupScriptsFolder\" ]]; then\n"
               "  exit;\n"
               "fi\n"
               "\n"
               "rm \"$kelderanStartupScript\" >> \"$tempResultsFile\" 2>&1;\n"
               "\n"
               "if [[ -e \"$kelderanStartupScript\" ]]; then\n"
               "  exit;\n"
               "fi\n"
               "\n"
               "cp \"$tempStartupScript\" \"$kelderanStartupScript\" >> \"$tempResultsFile\" 2>&1;\n"
               "\n"
               "if [[ ! -e \"$kelderanStartupScript\" ]]; then\n"
               "  exit;\n"
               "fi\n"
               "\n"
               "/bin/echo \"SUCCESS\" > \"$tempResultsFile\";\n"
               "\n");
}
