#include "library/tasks/VizuInDesignExecutables.h"

#include "framework/AppBundle.h"
#include "framework/Exceptions.h"
#include "framework/FileRead.h"
#include "framework/SpecialFolder.h"
#include "framework/XmlDocument.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_Strings.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/data/VizuXMLExportOptions.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"

#include <QDateTime>
#include <QFile>
#include <vector>

using VizuModule_Log::e_Guard;

namespace {

constexpr qsizetype kMaxVersionLength = 64;

const QString kPreferredKey = QStringLiteral("PreferredInDesignExecutable");
const QString kListTag = QStringLiteral("InDesignExecutables");
const QString kEntryTag = QStringLiteral("InDesignExecutable");
// Preferences older than this hold a list in an earlier form.
constexpr int32_t kFirstReadablePrefsVersion = 196;

QString Line(const char* method, const QString& message)
{
    return QStringLiteral("VizuInDesignExecutables.") + QString::fromLatin1(method) + QStringLiteral(" : ") +
           message;
}

} // namespace

// ---- Shared instance -------------------------------------------------------

std::shared_ptr<VizuInDesignExecutables> VizuInDesignExecutables::GetNewInstance(double minVersion,
                                                                                 bool includeDebug)
{
    const std::lock_guard lock(p_InstanceMutex);
    if (!p_Instance) {
        auto list = std::make_shared<VizuInDesignExecutables>();
        list->Constructor(minVersion, includeDebug);
        p_Instance = std::move(list);
    }
    return p_Instance;
}

void VizuInDesignExecutables::ClearInstance()
{
    std::shared_ptr<VizuInDesignExecutables> list;
    {
        const std::lock_guard lock(p_InstanceMutex);
        list = std::move(p_Instance);
        p_Instance.reset();
    }
    if (list) list->Destructor();
}

// ---- Construction ----------------------------------------------------------

void VizuInDesignExecutables::Constructor(double minVersion, bool includeDebug)
{
    VizuDataSet::Constructor();
    p_Attributes = std::make_shared<Dictionary>();
    p_MinVersion = Variant::DoubleToInt32(minVersion);
    p_IncludeDebug = includeDebug;

    const QString name = AppBundle::ProgramName() + QStringLiteral(".InDesignVersions");
    p_DataFile =
        VizuModule_FolderItem::NewFolderItemChildVizu(name, VizuModule_FolderItem::g_PrefsFolder, true);
    // The machine-wide folder may be missing; the list then keeps no backup.
    p_GlobalDataFile = VizuModule_FolderItem::g_GlobalPrefsFolder
                           ? VizuModule_FolderItem::NewFolderItemChildVizu(
                                 name, VizuModule_FolderItem::g_GlobalPrefsFolder, true)
                           : nullptr;
}

void VizuInDesignExecutables::Destructor()
{
    VizuDataSet::Destructor();
    p_DataFile.reset();
    p_GlobalDataFile.reset();
    if (p_Attributes) p_Attributes->Clear();
    p_Attributes.reset();
    p_AttributesKeys.clear();
}

// ---- Attributes ------------------------------------------------------------

Variant VizuInDesignExecutables::Attrib(const QString& name)
{
    if (!p_Attributes) return QString();
    return p_Attributes->Value(name).ToText();
}

void VizuInDesignExecutables::Attrib(const QString& name, const Variant& value)
{
    if (!AttribKeys().contains(name, Qt::CaseInsensitive)) {
        VizuModule_Log::LogWarning(
            Line("Attrib", QStringLiteral("Unknown VizuExecutables attribute: ") + name));
        return;
    }
    if (p_Attributes) p_Attributes->SetValue(name, value);
}

QStringList VizuInDesignExecutables::AttribKeys()
{
    if (p_AttributesKeys.isEmpty()) p_AttributesKeys.append(kPreferredKey);
    return p_AttributesKeys;
}

int32_t VizuInDesignExecutables::GetPreferredInDesignExecutableID()
{
    return Variant(Attrib(kPreferredKey).ToText()).ToInt32();
}

void VizuInDesignExecutables::SetPreferredInDesignExecutableID(int32_t id)
{
    Attrib(kPreferredKey, id);
    Save();
}

std::shared_ptr<VizuInDesignExecutable> VizuInDesignExecutables::GetPreferredInDesignExecutable()
{
    const int32_t id = GetPreferredInDesignExecutableID();
    if (!HasID(id)) return nullptr;
    return std::dynamic_pointer_cast<VizuInDesignExecutable>(GetDataByID(id));
}

// ---- Data-set events -------------------------------------------------------

bool VizuInDesignExecutables::Event_CancelSetData()
{
    VizuModule_Log::LogError(
        Line("CancelSetData", QStringLiteral("Setting an InDesign Executable isn't supported.")));
    return true;
}

std::optional<QStringList> VizuInDesignExecutables::Event_GetXMLChildTags()
{
    return QStringList{kEntryTag};
}

std::optional<QStringList> VizuInDesignExecutables::Event_GetXMLTags()
{
    return QStringList{kListTag};
}

QString VizuInDesignExecutables::Event_GetName()
{
    return QStringLiteral("InDesign Executables");
}

bool VizuInDesignExecutables::Event_AddXMLData(const XmlNode& node)
{
    // A stored entry that is refused is only left out; the rest still loads.
    AddInDesignExecutableAsXML(node);
    return false;
}

VizuDataSet::e_Result VizuInDesignExecutables::Event_AddData_Action(const Variant& id,
                                                                    const VizuDataObjPtr& data)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("VizuInDesignExecutables.AddData_Action"),
                                              Variant(data), QStringLiteral("InDesign Executable"), true))
        return e_Result::Stop;
    const auto record = std::dynamic_pointer_cast<VizuInDesignExecutable>(data);
    if (!record) {
        VizuModule_Log::LogError(
            Line("AddData_Action", QStringLiteral("Data added isn't of type VizuInDesignExecutable")));
        return e_Result::Stop;
    }
    if (!IsValidExec(record)) {
        VizuModule_Log::LogWarning(
            Line("AddData_Action", QStringLiteral("InDesign executable added isn't valid.")));
        return e_Result::Stop;
    }
    if (Event_AddInDesignExecutable(id, record) == e_Result::Stop) return e_Result::Stop;
    VizuDataSet::AddData_Action(id, data);
    return e_Result::Handled;
}

// ---- Admission and adding --------------------------------------------------

bool VizuInDesignExecutables::IsValidExec(const std::shared_ptr<VizuInDesignExecutable>& executable)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("VizuInDesignExecutables.IsValidExec"),
                                              Variant(executable), QStringLiteral("Exec"), true))
        return false;
    if (!VizuModule_Strings::Matches(executable->GetName(), QStringLiteral("InDesign"))) {
        VizuModule_Log::LogWarning(
            Line("IsValidExec", QStringLiteral("InDesign executable name isn't \"InDesign\".")));
        return false;
    }
    // A version is a few numbers and words; a bundle may hold any text there.
    if (executable->GetVersion().size() > kMaxVersionLength) {
        VizuModule_Log::LogWarning(
            Line("IsValidExec", QStringLiteral("InDesign executable has a version of more "
                                               "than ") +
                                    QString::number(kMaxVersionLength) + QStringLiteral(" characters.")));
        return false;
    }
    const double version = VizuExecutable::ReadVersionNumber(executable->GetVersion());
    if (p_MinVersion > 0 && version < p_MinVersion) {
        VizuModule_Log::LogWarning(
            Line("IsValidExec", QStringLiteral("InDesign executable has version \"") +
                                    Variant::NumberToText(version) +
                                    QStringLiteral("\" which is below the minimum \"") +
                                    QString::number(p_MinVersion) + QStringLiteral("\".")));
        return false;
    }
    if (executable->IsDebug() && !p_IncludeDebug) {
        VizuModule_Log::LogWarning(
            Line("IsValidExec", QStringLiteral("InDesign executable is a debug version.")));
        return false;
    }
    if (!executable->IsValidPath()) {
        VizuModule_Log::LogWarning(
            Line("IsValidExec", QStringLiteral("InDesign executable has an invalid path.")));
        return false;
    }
    return true;
}

void VizuInDesignExecutables::AddInDesignExecutableAsXML(const XmlNode& node)
{
    // The stored values are taken as they are; nothing is read from the bundle.
    AddData(VizuExecutable::New<VizuInDesignExecutable>(node), false);
}

std::shared_ptr<VizuInDesignExecutable>
VizuInDesignExecutables::AddInDesignExecutableAsPath(const QString& path, bool save)
{
    const auto held = AddOrFindData(VizuExecutable::New<VizuInDesignExecutable>(path), true);
    if (save) Save();
    return std::dynamic_pointer_cast<VizuInDesignExecutable>(held);
}

// ---- Lookups ---------------------------------------------------------------

bool VizuInDesignExecutables::HasInDesignExecutables()
{
    return HasData();
}

std::shared_ptr<VizuInDesignExecutable> VizuInDesignExecutables::GetInDesignExecutableByID(const Variant& id)
{
    return std::dynamic_pointer_cast<VizuInDesignExecutable>(GetDataByID(id));
}

std::shared_ptr<VizuInDesignExecutable> VizuInDesignExecutables::FindInDesignExecutable(const QString& text,
                                                                                        bool includeDebug)
{
    if (!HasData()) return nullptr;
    const QString sought = text.toLower();
    for (const auto& data : GetDataValues()) {
        const auto record = std::dynamic_pointer_cast<VizuInDesignExecutable>(data);
        if (!record || !record->ToString().toLower().contains(sought)) continue;
        if (!record->IsDebug() || includeDebug) return record;
    }
    return nullptr;
}

std::shared_ptr<VizuInDesignExecutable> VizuInDesignExecutables::GetBestInDesignExecutable(double version,
                                                                                           bool includeDebug)
{
    if (!HasData()) return nullptr;
    if (version > 0) {
        double number = version;
        do {
            if (auto found =
                    FindInDesignExecutable(VizuInDesignExecutable::GetInDesignGroup(number), includeDebug))
                return found;
            number += 0.5;
        } while (number < 8);
    }

    struct Fallback
    {
        const char* group;
        bool debug;
        double minimumBelow;
    };
    // Newest group first; a group is searched only when the minimum admits it.
    static constexpr Fallback kFallbacks[] = {{"CS6", false, 0},  {"CS6", true, 0},    {"CS5.5", false, 8},
                                              {"CS5.5", true, 8}, {"CS5", false, 7.5}, {"CS5", true, 7.5},
                                              {"CS4", false, 7},  {"CS4", true, 7}};
    for (const Fallback& fallback : kFallbacks) {
        if (fallback.debug && !p_IncludeDebug) continue;
        if (fallback.minimumBelow > 0 && !(p_MinVersion < fallback.minimumBelow)) continue;
        if (auto found = FindInDesignExecutable(QString::fromLatin1(fallback.group), fallback.debug))
            return found;
    }
    return nullptr;
}

QString VizuInDesignExecutables::GetBestInDesignPath(double version, bool includeDebug)
{
    const auto best = GetBestInDesignExecutable(version, includeDebug);
    return best ? best->GetPath() : QString();
}

QString VizuInDesignExecutables::GetBestInDesignString(double version, bool includeDebug)
{
    const auto best = GetBestInDesignExecutable(version, includeDebug);
    return best ? best->ToString() : QString();
}

// ---- Stored file -----------------------------------------------------------

void VizuInDesignExecutables::Load()
{
    static const QString method = QStringLiteral("VizuInDesignExecutables.Load");
    p_Loaded = true;
    bool rescan = true;
    VizuModule_Log::Guard(method, e_Guard::LogThreadEnd | e_Guard::XmlForms, [&] {
        Clear();
        if (VizuModule_Preferences::GetPrefsVersion() >= kFirstReadablePrefsVersion) {
            ReconcileWithBackup();
            rescan = !ReadFile();
        }
    });
    if (!rescan) return;
    VizuModule_Log::LogWarning(Line("Load", QStringLiteral("Rescan required for InDesign Executables.")));
    Rescan();
}

bool VizuInDesignExecutables::ReadFile()
{
    static const QString method = QStringLiteral("VizuInDesignExecutables.Load");
    if (!p_DataFile || !p_DataFile->Exists()) return false;

    const XmlDocumentPtr document = XmlDocument::Create();
    document->SetPreserveWhitespace(true);
    QFile file;
    if (VizuModule_FolderItem::OpenToRead(p_DataFile, file) != FileRead::e_Opened::Opened)
        throw IOException(QStringLiteral("Couldn't open ") + p_DataFile->NativePath());
    document->LoadXml(file.readAll());
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(document), QStringLiteral("Root XML Node"),
                                              true))
        return false;

    // An attribute the file lacks reads as empty text.
    if (const XmlNode root = VizuConstUtil_XML::GetChildXMLNode(document->DocumentNode(), kListTag)) {
        for (const QString& key : AttribKeys()) {
            if (!VizuConstUtil_XML::HasAttribute(root, key))
                VizuConstUtil_XML::SetAttribute(root, key, QString(), true);
        }
    }
    if (LoadFrom(document->DocumentNode())) return true;
    VizuModule_Log::LogWarning(Line("Load", QStringLiteral("The InDesign versions file couldn't be read: ") +
                                                p_DataFile->NativePath()));
    return false;
}

VizuInDesignExecutables::e_FileState VizuInDesignExecutables::InspectFile(const FolderItemPtr& file)
{
    if (!file || !file->Exists()) return e_FileState::Missing;
    QFile in;
    if (VizuModule_FolderItem::OpenToRead(file, in) != FileRead::e_Opened::Opened)
        return e_FileState::Damaged;
    try {
        const XmlDocumentPtr document = XmlDocument::Create();
        document->LoadXml(in.readAll());
        const XmlNode root = VizuConstUtil_XML::GetChildXMLNode(document->DocumentNode(), kListTag);
        if (!root) return e_FileState::Damaged;
        return VizuConstUtil_XML::GetChildXMLNodes(root, kEntryTag).isEmpty() ? e_FileState::Empty
                                                                              : e_FileState::Listed;
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException&) {
        return e_FileState::Damaged;
    }
}

int VizuInDesignExecutables::Usefulness(e_FileState state)
{
    // Missing and damaged copies are of no use; a list with entries beats an empty one.
    switch (state) {
    case e_FileState::Listed:
        return 2;
    case e_FileState::Empty:
        return 1;
    default:
        return 0;
    }
}

void VizuInDesignExecutables::ReconcileWithBackup()
{
    e_FileState user = InspectFile(p_DataFile);
    if (user == e_FileState::Damaged) {
        MoveAside(p_DataFile);
        user = InspectFile(p_DataFile);
    }
    const e_FileState backup = InspectFile(p_GlobalDataFile);
    const int userRank = Usefulness(user);
    const int backupRank = Usefulness(backup);

    if (userRank == backupRank) {
        // Equally useful copies: the newer one wins.
        if (userRank > 0) VizuModule_FolderItem::SyncBackup(p_DataFile, p_GlobalDataFile);
        return;
    }
    // The losing copy is removed first, so the sync copies the useful one over it
    // whatever the two files' dates.
    const FolderItemPtr& loser = userRank > backupRank ? p_GlobalDataFile : p_DataFile;
    if (!loser) return;
    if (loser->Exists()) VizuModule_FolderItem::DeleteFolderItemVizu(loser, false);
    VizuModule_FolderItem::SyncBackup(p_DataFile, p_GlobalDataFile);
}

void VizuInDesignExecutables::MoveAside(const FolderItemPtr& file)
{
    const FolderItemPtr parent = file->Parent();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = file->Name() + QStringLiteral("-damaged-") + stamp;
    for (int n = 2; parent && parent->Child(name)->Exists(); ++n)
        name = file->Name() + QStringLiteral("-damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    try {
        // A copy of the item is renamed, so the list's own item keeps naming the file's place.
        FolderItem moved(file->Path());
        moved.Rename(name);
        VizuModule_Log::LogWarning(
            Line("Load",
                 QStringLiteral("Moved the damaged InDesign versions file aside to: ") + moved.NativePath()));
    } catch (const RuntimeException&) {
        VizuModule_Log::LogWarning(
            Line("Load", QStringLiteral("The damaged InDesign versions file couldn't be "
                                        "moved aside: ") +
                             file->NativePath()));
    }
}

void VizuInDesignExecutables::Rescan()
{
    std::vector<FolderItemPtr> found;
    for (const FolderItemPtr& folder : SpecialFolder::ApplicationFolders())
        VizuModule_FolderItem::FindFolderItem(nullptr, found, QStringList{QStringLiteral("indesign")},
                                              QStringList{QStringLiteral("app")}, folder, 2, 0);
    for (const FolderItemPtr& item : found)
        AddInDesignExecutableAsPath(VizuModule_FolderItem::GetPath(item), false);

    if (!GetPreferredInDesignExecutable()) {
        if (const auto best = GetBestInDesignExecutable(-1, false))
            SetPreferredInDesignExecutableID(best->GetID().ToInt32());
    }
    Save();
}

void VizuInDesignExecutables::Save()
{
    static const QString method = QStringLiteral("VizuInDesignExecutables.Save");
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(p_DataFile),
                                              QStringLiteral("InDesign Versions File"), false))
        return;

    VizuXMLExportOptions options(QStringLiteral("  "));
    const XmlDocumentPtr document = XmlDocument::Create();
    document->SetPreserveWhitespace(true);
    VizuDataSet::Save(document->DocumentNode(), *document, options);

    // Written through a temporary file, so a failed write leaves the old list
    // and its backup as they were.
    if (!VizuModule_FolderItem::SetFileContents(p_DataFile, document->ToString())) {
        VizuModule_Log::LogError(Line("Save", QStringLiteral("Couldn't write the InDesign versions file: ") +
                                                  p_DataFile->NativePath()));
        return;
    }
    if (p_GlobalDataFile) {
        if (!HasData() && InspectFile(p_GlobalDataFile) == e_FileState::Listed) {
            VizuModule_Log::LogWarning(
                Line("Save", QStringLiteral("The list is empty, the backup copy with entries is kept: ") +
                                 p_GlobalDataFile->NativePath()));
        } else {
            if (p_GlobalDataFile->Exists())
                VizuModule_FolderItem::DeleteFolderItemVizu(p_GlobalDataFile, false);
            VizuModule_FolderItem::SyncBackup(p_DataFile, p_GlobalDataFile);
        }
    }
    VizuModule_Log::LogInfo(Line("Save", QStringLiteral("Saved InDesign versions.")));
}
