#include "library/tasks/VizuInDesignExecutable.h"

#include "framework/FolderItem.h"
#include "library/core/VizuConstUtil_Dictionary.h"
#include "library/core/VizuModule_Strings.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"

namespace {

const QString kInDesign = QStringLiteral("InDesign");

bool IsNamedInDesign(VizuInDesignExecutable& executable)
{
    return VizuModule_Strings::Matches(executable.GetName(), kInDesign);
}

} // namespace

bool VizuInDesignExecutable::SetPath(const QString& path, const QString& pathArgs)
{
    if (!VizuExecutable::SetPath(path, pathArgs)) return false;

    const DictionaryPtr info = GetExecInfo(*this);
    // Values already held (from the stored list or a constructor) are kept.
    if (GetName().isEmpty()) Attrib(QStringLiteral("name"), GetExecName(*this, info));
    if (GetVersionGroup().isEmpty()) Attrib(QStringLiteral("versiongroup"), GetExecVersionGroup(*this, info));
    if (GetVersion().isEmpty()) Attrib(QStringLiteral("version"), GetExecVersion(*this, info));
    return true;
}

QString VizuInDesignExecutable::GetExecName(VizuInDesignExecutable& executable, const DictionaryPtr& info)
{
    static const QString method = QStringLiteral("VizuInDesignExecutable.GetExecName");
    if (!info || !info->HasKey(ExecInfo_Name)) return {};
    const QString name = info->Value(ExecInfo_Name).ToText();

    const FolderItemPtr item = VizuModule_FolderItem::NewFolderItemVizu(executable.GetPath(), false);
    const FolderItemPtr folder = item ? item->Parent() : nullptr;
    if (!VizuModule_FolderItem::CheckFolder(method, folder, QString(),
                                            VizuModule_FolderItem::e_FolderItem_State::Readable))
        return name;

    const bool inDesignName = VizuModule_Strings::StartsWith(name, QStringLiteral("Adobe InDesign")) ||
                              VizuModule_Strings::StartsWith(name, kInDesign);
    if (inDesignName && !VizuModule_Strings::Contains(name, QStringLiteral("Server")) &&
        VizuModule_FolderItem::CheckFolder(method, folder->Child(QStringLiteral("Plug-Ins")),
                                           QStringLiteral("Plug-Ins Folder"),
                                           VizuModule_FolderItem::e_FolderItem_State::Exists))
        return kInDesign;
    return QStringLiteral("Other");
}

QString VizuInDesignExecutable::GetExecVersion(VizuInDesignExecutable& executable, const DictionaryPtr& info)
{
    if (!info || !VizuConstUtil_Dictionary::CheckDictKey(
                     QStringLiteral("VizuInDesignExecutable.GetExecVersion"), info, ExecInfo_Version))
        return {};
    const QString version = info->Value(ExecInfo_Version).ToText();
    if (IsNamedInDesign(executable) &&
        VizuModule_Strings::Contains(executable.GetPath(), QStringLiteral("Debug")))
        return version + QStringLiteral(" Debug");
    return version;
}

QString VizuInDesignExecutable::GetExecVersionGroup(VizuInDesignExecutable& executable,
                                                    const DictionaryPtr& info)
{
    if (!info || !VizuConstUtil_Dictionary::CheckDictKey(
                     QStringLiteral("VizuInDesignExecutable.GetExecVersionGroup"), info, ExecInfo_Version))
        return {};
    const double number = ReadVersionNumber(info->Value(ExecInfo_Version).ToText());
    if (IsNamedInDesign(executable)) return GetInDesignGroup(number);
    return {};
}

QString VizuInDesignExecutable::GetInDesignGroup(double version)
{
    struct Group
    {
        double from;
        const char* name;
    };
    // Every release from 8 up belongs to the newest known group.
    static constexpr Group kGroups[] = {{8, "CS6"}, {7.5, "CS5.5"}, {7, "CS5"}, {6, "CS4"},
                                        {5, "CS3"}, {4, "CS2"},     {3, "CS"}};
    for (const Group& group : kGroups) {
        if (version >= group.from) return QString::fromLatin1(group.name);
    }
    VizuModule_Log::LogError(
        QStringLiteral("VizuInDesignExecutable.GetInDesignGroup : Unknown InDesign version: ") +
        Variant::NumberToText(version));
    return {};
}

bool VizuInDesignExecutable::IsDebug()
{
    return VizuModule_Strings::Contains(GetVersion(), QStringLiteral("Debug"));
}

QString VizuInDesignExecutable::GetFullVersionGroup()
{
    return GetVersionGroup() + (IsDebug() ? QStringLiteral(" Debug") : QString());
}

bool VizuInDesignExecutable::Equals(const std::shared_ptr<VizuEqualsObj>& other)
{
    const auto record = std::dynamic_pointer_cast<VizuInDesignExecutable>(other);
    if (!record) return false;
    if (GetPath().toLower() != record->GetPath().toLower()) return false;
    return VizuExecutable::Equals(other);
}

QStringList VizuInDesignExecutable::GetXMLTags()
{
    return QStringList{QStringLiteral("InDesignExecutable")};
}
