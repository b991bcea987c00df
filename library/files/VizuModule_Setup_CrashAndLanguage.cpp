#include "framework/AppBundle.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Upload.h"
#include "library/files/VizuModule_Setup.h"
#include "library/localization/VizuLanguages.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuGUIConstUtil_UI_Input.h"
#include "library/ui/VizuModule_Alert.h"

#include <memory>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace VizuModule_Setup {

using VizuModule_FolderItem::e_FolderItem_State;

namespace {

// This process's session lock beside the marker.
std::unique_ptr<QLockFile>& SessionLock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

QDir MarkerFolder(const FolderItemPtr& marker)
{
    return QFileInfo(marker->NativePath()).absoluteDir();
}

void HoldSessionLock(const FolderItemPtr& marker)
{
    auto lock = std::make_unique<QLockFile>(MarkerFolder(marker).filePath(
        marker->Name() + QLatin1Char('.') + QString::number(QCoreApplication::applicationPid()) +
        QStringLiteral(".lock")));
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) SessionLock() = std::move(lock);
}

struct OtherSessions
{
    bool running = false;
    bool ended = false; // without their end: their process is gone
};

// The other sessions' locks; the lock of a gone process is taken away.
OtherSessions FindOtherSessions(const FolderItemPtr& marker)
{
    OtherSessions found;
    const QDir folder = MarkerFolder(marker);
    for (const QString& name :
         folder.entryList({marker->Name() + QStringLiteral(".*.lock")}, QDir::Files | QDir::Hidden)) {
        QLockFile other(folder.filePath(name));
        other.setStaleLockTime(0);
        if (other.tryLock(0))
            found.ended = true;
        else if (other.error() == QLockFile::LockFailedError)
            found.running = true;
    }
    return found;
}

// Asks for the note to send with the log; true when the user chose Send.
bool AskToSend(const QString& textKey, const QString& prepared)
{
    QString note;
    const auto answer = VizuGUIConstUtil_UI::ShowInputDialog(
        600, 300, VizuGUIConstUtil_UI::g_Icon_Warning, textKey, true, QStringLiteral("SendLog"), QString(),
        QStringLiteral("Cancel"), note, prepared, nullptr);
    if (answer != VizuConstUtil_Dialog::e_DialogResult::OK) return false;
    VizuModule_Log::SendLogToKelderan(note, false);
    return true;
}

} // namespace

void CheckForCrash()
{
    const QString method = QStringLiteral("VizuModule_Setup.CheckForCrash");
    const QString label = QStringLiteral("Crash detect file");
    const FolderItemPtr marker = VizuModule_FolderItem::g_CrashDetectFile;
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(marker), label, true)) return;
    // A new session of this process starts here.
    SessionLock().reset();
    const OtherSessions others = marker->Exists() ? FindOtherSessions(marker) : OtherSessions{};
    HoldSessionLock(marker);
    // A report that could not be sent last time is offered again with the note the user wrote.
    const QString kept = VizuModule_Log::GetKeptNote();
    if (marker->Exists() && (others.ended || !others.running)) {
        VizuModule_Log::LogWarning(method + QStringLiteral(" : Crash detected."));
        if (VizuModule_Log::IsLoggingEnabled()) {
            const QString prepared =
                kept.isEmpty()
                    ? VizuConstUtil_Language::GetTextMessage(QStringLiteral("CrashDetected_Note"), false)
                    : kept;
            // Any answer but OK leaves the marker, and so the report, for the next start.
            if (!AskToSend(QStringLiteral("CrashDetected"), prepared)) return;
        }
    } else if (!kept.isEmpty() && VizuModule_Log::IsLoggingEnabled()) {
        // Kept until it is sent: any answer but OK asks again at the next start.
        AskToSend(QStringLiteral("CrashReportKept"), kept);
    }
    VizuModule_FolderItem::SetContents(marker, QStringLiteral("Running"), false);
    if (!VizuModule_FolderItem::CheckFile(method, marker, label, e_FolderItem_State::ReadWrite))
        VizuModule_Log::LogError(method + QStringLiteral(" : Failed to create crash detect file"));
}

void EndCrashMarkerSession(const FolderItemPtr& marker)
{
    SessionLock().reset();
    if (!marker) return;
    const OtherSessions others = FindOtherSessions(marker);
    // A session still running keeps the marker; so does one that ended
    // without its end, for the next start to report.
    if (!others.running && !others.ended) VizuModule_FolderItem::DeleteIfExists(marker, false);
}

FolderItemPtr GetLanguageFile()
{
    const FolderItemPtr prefs = VizuModule_FolderItem::g_PrefsFolder;
    return prefs ? prefs->Child(AppBundle::ProgramName() + QStringLiteral(".Language")) : nullptr;
}

bool LoadLanguage(const FolderItemPtr& languageFile)
{
    const QString method = QStringLiteral("VizuModule_Setup.LoadLanguage");
    if (VizuConstUtil_ValidObj::CheckIsValid(method, Variant(languageFile), QStringLiteral("Language File"),
                                             true) &&
        languageFile->Exists()) {
        const QString value = VizuModule_FolderItem::ReadPreferences(
            languageFile, method, QStringLiteral("Language Preferences"), true, true);
        if (!value.isEmpty()) VizuLanguages::SetLanguage(value);
    }
    if (!VizuLanguages::HasLanguage())
        VizuLanguages::SetLanguage(VizuConstUtil_Language::k_Language_System(QString()));
    if (!VizuLanguages::HasLanguage()) VizuLanguages::SetLanguage(QStringLiteral("en_US"));
    if (!VizuLanguages::HasLanguage()) {
        VizuModule_Alert::AlertError(QStringLiteral("Language not set."), true, QString(), QString());
        return false;
    }
    VizuModule_Log::LogInfo(method + QStringLiteral(" : Set language: ") + VizuLanguages::GetLanguageName());
    // Read before there was a language to tell it in.
    if (languageFile && languageFile->Exists() && !languageFile->IsRegularFile())
        VizuModule_FolderItem::TellNotRegular(languageFile);
    return true;
}

void SaveLanguage(const FolderItemPtr& languageFile)
{
    const QString method = QStringLiteral("VizuModule_Setup.SaveLanguage");
    if (!VizuLanguages::HasLanguage()) return;
    if (!VizuModule_FolderItem::CheckFile(method, languageFile, QStringLiteral("Language File"),
                                          e_FolderItem_State::Writable))
        return;
    // The file is replaced as a whole, so a failed write keeps the previous
    // choice; the same choice again is not written (only its sync would be).
    const QString code = VizuLanguages::GetLanguageCode();
    if (VizuModule_FolderItem::HoldsContents(languageFile, code.toUtf8()) ||
        VizuModule_FolderItem::SetFileContents(languageFile, code))
        VizuModule_Log::LogInfo(method + QStringLiteral(" : Saved lanuage preferences."));
}

} // namespace VizuModule_Setup
