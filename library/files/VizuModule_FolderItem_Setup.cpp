#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_Strings.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_FolderItem_Support.h"
#include "library/files/VizuModule_Log.h"

namespace VizuModule_FolderItem {
namespace {

// Lines read: method : "label" reason.
class SetupReport
{
public:
    SetupReport(const QString& method, const QString& label)
        : m_prefix(method + QStringLiteral(" : \"") + label + QLatin1Char('"'))
    {
    }
    bool Error(const QString& reason) const
    {
        VizuModule_Log::LogError(m_prefix + reason);
        return false;
    }
    bool Warning(const QString& reason) const
    {
        VizuModule_Log::LogWarning(m_prefix + reason);
        return false;
    }
    void Info(const QString& reason) const { VizuModule_Log::LogInfo(m_prefix + reason); }

private:
    QString m_prefix;
};

// Logs the folder's present state; true when it is usable (a readable folder).
bool Survey(const SetupReport& report, const FolderItemPtr& folder)
{
    if (!folder->Exists()) return false;
    if (!folder->IsFolder()) return report.Error(QStringLiteral(" is not a folder."));
    if (!folder->IsReadable())
        return report.Warning(QStringLiteral(" is not readable, permissions:") +
                              GetPermissionsString(folder));
    if (folder->IsWriteable())
        report.Info(QStringLiteral(" is set as read & write."));
    else
        report.Warning(QStringLiteral(" is set as read only."));
    return true;
}

bool CreateNow(const SetupReport& report, const FolderItemPtr& folder)
{
    if (!folder->IsWriteable())
        return report.Warning(QStringLiteral(" cannot be created because the parent is not writable."));
    CreateAsFolderVizu(folder);
    if (!folder->Exists()) return report.Error(QStringLiteral(" was not created."));
    if (!folder->IsFolder()) return report.Error(QStringLiteral(" was not created as a folder."));
    if (!folder->IsReadable())
        return report.Error(QStringLiteral(" was not created to be readable, permissions:") +
                            GetPermissionsString(folder));
    if (!folder->IsWriteable())
        return report.Error(QStringLiteral(" was not created to be writable, permissions:") +
                            GetPermissionsString(folder));
    return true;
}

// The prefix as one plain folder name: it cannot name a path, climb with "..",
// or grow past what a file system takes.
QString SafeFolderName(const QString& prefix)
{
    QString name = prefix.trimmed();
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c.unicode() < 0x20) c = QLatin1Char('_');
    }
    name = name.left(100).trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("TempFolder");
    return name;
}

// The temporary folder must be the user's own real folder; then it is made 0700.
bool MakePrivate(const QString& method, const FolderItemPtr& folder)
{
    if (folder->IsSymbolicLink() || !folder->IsFolder() || !folder->IsOwnedByUser()) {
        VizuModule_Log::LogError(method + QStringLiteral(" : Temporary folder is not private to the user: ") +
                                 GetPath(folder));
        return false;
    }
    return (folder->Permissions() & 0777) == 0700 || folder->SetPermissions(0700);
}

} // namespace

bool SetupFolder(const QString& method, const FolderItemPtr& folder, const QString& label, e_SetupFolder mode)
{
    const SetupReport report(method, label);
    if (!folder) return report.Error(QStringLiteral(" is nil."));
    const bool usable = Survey(report, folder);
    switch (mode) {
    case e_SetupFolder::MustExist:
        if (!usable) return report.Warning(QStringLiteral(" does not exist."));
        report.Info(QStringLiteral(" exists."));
        return true;
    case e_SetupFolder::CreateLater:
        return usable || folder->IsWriteable() ||
               report.Warning(QStringLiteral(" cannot be created later because the parent is not writable."));
    case e_SetupFolder::CreateNow:
        return usable || CreateNow(report, folder);
    }
    return false;
}

FolderItemPtr GetTempFolder(const QString& prefix)
{
    const QString method = QStringLiteral("VizuModule_FolderItem.GetTempFolder");
    const QString name = SafeFolderName(prefix);
    const FolderItemPtr base = NewFolderItemChildVizu(name, g_TempFolder, true);
    if (!base) return {}; // logged by the lookup
    if (!MakePrivate(method, g_TempFolder)) return {};
    if (!base->Exists()) base->CreateAsPrivateFolder();
    if (!MakePrivate(method, base)) return {};

    FolderItemPtr folder;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString childName = name + QLatin1Char('_') + VizuModule_Strings::GetRandomString(10);
        if (base->Child(childName)->Exists()) continue;
        folder = NewFolderItemChildVizu(childName, base, true);
        if (!VizuConstUtil_ValidObj::CheckIsValid(method, folder, QStringLiteral("Temp Folder Child"), true))
            return {};
        // Created exclusively: a folder made meanwhile by someone else is not taken.
        if (folder->CreateAsPrivateFolder()) break;
        folder.reset();
    }
    if (!folder) {
        VizuModule_Log::LogError(method + QStringLiteral(" : Could not create a temporary folder in: ") +
                                 GetPath(base));
        return {};
    }
    return CheckFolder(method, folder, QString(), e_FolderItem_State::Readable) ? folder : nullptr;
}

} // namespace VizuModule_FolderItem
