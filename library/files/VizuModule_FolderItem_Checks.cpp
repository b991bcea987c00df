#include "framework/Exceptions.h"
#include "framework/VirtualVolume.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_Strings.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_FolderItem_Support.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"

using VizuModule_Log::e_Guard;

namespace VizuModule_FolderItem {
namespace {

QString KindWord(e_FolderItem_Type type)
{
    switch (type) {
    case e_FolderItem_Type::File:
        return QStringLiteral("file");
    case e_FolderItem_Type::Folder:
        return QStringLiteral("folder");
    case e_FolderItem_Type::Any:
        return QStringLiteral("folderitem");
    }
    return {};
}

// One check line: method : "label" kind reason.
class CheckReport
{
public:
    CheckReport(const QString& method, const QString& label, const QString& kind)
        : m_prefix(method + QStringLiteral(" : \"") + label + QStringLiteral("\" ") + kind)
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

private:
    QString m_prefix;
};

bool CheckReadable(const CheckReport& report, const FolderItemPtr& item)
{
    if (item->IsReadable()) return true;
    return report.Warning(QStringLiteral(" is not readable, permissions:") + GetPermissionsString(item));
}

bool CheckWritableExisting(const CheckReport& report, const FolderItemPtr& item)
{
    if (item->IsLocked())
        return report.Warning(QStringLiteral(" is locked, permissions:") + GetPermissionsString(item));
    if (item->IsWriteable()) return true;
    return report.Warning(QStringLiteral(" is not writable, permissions:") + GetPermissionsString(item));
}

} // namespace

bool CheckFolderItem(const QString& method, const FolderItemPtr& item, const QString& label,
                     e_FolderItem_State state, e_FolderItem_Type type)
{
    const QString kind = KindWord(type);
    if (kind.isEmpty()) {
        VizuModule_Log::LogError(
            QStringLiteral("VizuModule_FolderItem.CheckFolderItem : Unknown FolderItem type: ") +
            QString::number(static_cast<int32_t>(type)));
        return false;
    }
    if (!item) {
        if (label.isEmpty())
            VizuModule_Log::LogError(method + QStringLiteral(" : ") + kind + QStringLiteral(" is nil."));
        else
            CheckReport(method, label, kind).Error(QStringLiteral(" is nil."));
        return false;
    }
    const CheckReport report(method, label.isEmpty() ? item->Name() : label, kind);
    const bool exists = item->Exists();
    if (exists && type == e_FolderItem_Type::File && item->IsFolder())
        return report.Error(QStringLiteral(" is a folder."));
    if (exists && type == e_FolderItem_Type::Folder && !item->IsFolder())
        return report.Error(QStringLiteral(" is not a folder."));

    switch (state) {
    case e_FolderItem_State::Exists:
        return exists || report.Warning(QStringLiteral(" does not exist."));
    case e_FolderItem_State::Readable:
        if (!exists) return report.Warning(QStringLiteral(" does not exist."));
        if (item->IsOpenInOtherProcess()) report.Warning(QStringLiteral(" is open in another application."));
        return CheckReadable(report, item);
    case e_FolderItem_State::Writable:
        if (exists) return CheckWritableExisting(report, item);
        return item->IsWriteable() ||
               report.Warning(QStringLiteral(" is not creatable because the parent is not writable."));
    case e_FolderItem_State::ReadWrite:
        if (!exists) return report.Warning(QStringLiteral(" does not exist."));
        return CheckReadable(report, item) && CheckWritableExisting(report, item);
    }
    VizuModule_Log::LogError(
        QStringLiteral("VizuModule_FolderItem.CheckFolderItem : Unknown FolderItem state: ") +
        QString::number(static_cast<int32_t>(state)));
    return false;
}

bool CheckFile(const QString& method, const FolderItemPtr& item, const QString& label,
               e_FolderItem_State state)
{
    return CheckFolderItem(method, item, label, state, e_FolderItem_Type::File);
}

bool CheckFolder(const QString& method, const FolderItemPtr& item, const QString& label,
                 e_FolderItem_State state)
{
    return CheckFolderItem(method, item, label, state, e_FolderItem_Type::Folder);
}

bool DebugCheckFile(const QString&, const FolderItemPtr&, const QString&, e_FolderItem_State)
{
    return true;
}

bool DebugCheckFolder(const QString&, const FolderItemPtr&, const QString&, e_FolderItem_State)
{
    return true;
}

bool DebugCheckFolderItem(const QString&, const FolderItemPtr&, const QString&, e_FolderItem_State)
{
    return true;
}

bool CheckPath(const QString& method, const QString& path)
{
    const QString here = QStringLiteral("VizuModule_FolderItem.CheckPath");
    const auto found = VizuModule_Log::Guard(here, e_Guard::Handler, [&] {
        QStringList parts = path.isEmpty() ? QStringList() : path.split(GetPathSeparator());
        if (parts.isEmpty()) {
            VizuModule_Log::LogError(method + QStringLiteral(" : Invalid path."));
            return false;
        }
        FolderItemPtr current = FolderItem::FromPath(GetPathSeparator() + parts.takeFirst());
        if (!CheckFolder(method, current, QStringLiteral("Root"), e_FolderItem_State::Exists)) return false;
        if (parts.isEmpty()) return true;
        const QString last = parts.takeLast();
        for (const QString& part : parts) {
            if (part.isEmpty()) continue;
            current = current->Child(part);
            if (!CheckFolder(method, current, part, e_FolderItem_State::Exists)) return false;
        }
        return CheckFolderItem(method, current->Child(last), last, e_FolderItem_State::Exists,
                               e_FolderItem_Type::Any);
    });
    return found.value_or(false);
}

// ---- Permissions and visibility ----------------------------------------------

QString GetPermissionsString(const FolderItemPtr& item)
{
    const FolderItemPtr parent = item ? item->Parent() : FolderItemPtr();
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("VizuModule_FolderItem.GetPermissionsString"),
                                              parent, QStringLiteral("Parent Folder"), true))
        return {};
    // Read from the folder's own status, not by running ls through a shell.
    return QStringLiteral(" ") + parent->OwnerAndModeText();
}

bool AddPermissions(const FolderItemPtr& item, e_FolderItem_Permissions permissions)
{
    DebugCheckFolderItem(QStringLiteral("VizuModule_FolderItem.AddPermissions"), item, QString(),
                         e_FolderItem_State::Exists);
    if (!item) throw NilObjectException(QStringLiteral("VizuModule_FolderItem.AddPermissions : no item"));
    if (VirtualVolume::Of(item)) return false;
    int bits = 0;
    switch (permissions) {
    case e_FolderItem_Permissions::All:
        bits = 0777;
        break;
    case e_FolderItem_Permissions::Read:
        bits = 0444;
        break;
    case e_FolderItem_Permissions::Write:
        bits = 0222;
        break;
    case e_FolderItem_Permissions::Execute:
        bits = 0111;
        break;
    }
    const int wanted = item->Permissions() | bits;
    if (item->SetPermissions(wanted) && item->Permissions() == wanted) return true;
    VizuModule_Log::LogError(
        QStringLiteral("VizuModule_FolderItem.AddPermissions : Could not set permissions for: ") +
        GetPath(item));
    return false;
}

bool AddFolderItemPermissions(const FolderItemPtr& item, e_FolderItem_Permissions permissions)
{
    return CheckFolderItem(QStringLiteral("VizuModule_FolderItem.AddFolderItemPermissions"), item, QString(),
                           e_FolderItem_State::Exists, e_FolderItem_Type::Any) &&
           AddPermissions(item, permissions);
}

bool MakeExecutable(const FolderItemPtr& item)
{
    return AddPermissions(item, e_FolderItem_Permissions::Execute);
}

bool GiveUserReadWrite(const FolderItemPtr& item)
{
    if (!item || VirtualVolume::Of(item) || item->IsSymbolicLink() || !item->Exists()) return false;
    const int mode = item->Permissions();
    if (mode < 0) return false;
    const int wanted = mode | (item->IsFolder() ? 0755 : 0644);
    return wanted == mode || (item->SetPermissions(wanted) && item->Permissions() == wanted);
}

void SetInvisible(const FolderItemPtr& item, bool invisible, bool byLeadingDot)
{
    if (!CheckFolderItem(QStringLiteral("VizuModule_FolderItem.SetInvisible"), item, QString(),
                         e_FolderItem_State::ReadWrite, e_FolderItem_Type::Any))
        return;
    if (!byLeadingDot) {
        item->SetVisible(!invisible);
        return;
    }
    QString name = item->Name();
    const QString dot = QStringLiteral(".");
    if (invisible) {
        if (!VizuModule_Strings::StartsWith(name, dot)) name = dot + name;
    } else {
        while (VizuModule_Strings::StartsWith(name, dot))
            name.remove(0, 1);
        if (name.isEmpty()) return; // a name of dots alone has nothing left to show
    }
    item->Rename(name);
}

// ---- Path texts ----------------------------------------------------------------

QString GetPath(const FolderItemPtr& item)
{
    if (!item) throw NilObjectException(QStringLiteral("VizuModule_FolderItem.GetPath : no item"));
    if (const VirtualVolumePtr volume = VirtualVolume::Of(item)) return volume->PathInVolume(*item);
    return item->NativePath();
}

QString GetScriptPath(const FolderItemPtr& item)
{
    return GetPath(item);
}

QString GetFolderItemPath(const FolderItemPtr& item)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("VizuModule_FolderItem.GetFolderItemPath"), item,
                                              QStringLiteral("in_FolderItem"), true))
        return {};
    return GetPath(item);
}

QString GetProperPath(const QString& path)
{
    return path;
}

QString GetPathSeparator()
{
    return QStringLiteral("/");
}

int32_t GetPathType()
{
    return 1;
}

} // namespace VizuModule_FolderItem
