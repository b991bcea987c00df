#include "app/installations/QMInDesignExecutables.h"

#include "app/installations/QMInDesignDocument.h"
#include "framework/Dictionary.h"
#include "framework/Exceptions.h"
#include "framework/OpenDialog.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_Strings.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "model/base/QMPrefs.h"

namespace {

using VizuConstUtil_Dialog::e_DialogResult;

constexpr int32_t kDialogWidth = 560;
constexpr double kLowestDocumentVersion = 3;
constexpr double kHighestDocumentVersion = 8;

QString Line(const char* method, const QString& message)
{
    return QStringLiteral("QMInDesignExecutables.") + QString::fromLatin1(method) + QStringLiteral(" : ") +
           message;
}

DictionaryPtr Placeholders(const QString& first, const QString& second = QString())
{
    auto values = std::make_shared<Dictionary>();
    values->SetValue(QStringLiteral("%1%"), first);
    if (!second.isEmpty()) values->SetValue(QStringLiteral("%2%"), second);
    return values;
}

} // namespace

const QString QMInDesignExecutables::kMenusInstalled = QStringLiteral("MenusInstalled");
const QString QMInDesignExecutables::kMenusInstallRequested = QStringLiteral("MenusInstallRequested");

// ---- Shared instance ---------------------------------------------------------------------

std::shared_ptr<QMInDesignExecutables> QMInDesignExecutables::GetNewInstance(double minimumMajorVersion,
                                                                             bool includeDebug)
{
    const std::lock_guard lock(p_InstanceMutex);
    if (!p_Instance) {
        auto list = std::make_shared<QMInDesignExecutables>();
        list->Constructor(minimumMajorVersion, includeDebug);
        p_Instance = std::move(list);
    }
    return p_Instance;
}

void QMInDesignExecutables::ClearInstance()
{
    std::shared_ptr<QMInDesignExecutables> list;
    {
        const std::lock_guard lock(p_InstanceMutex);
        list = std::exchange(p_Instance, nullptr);
    }
    if (list) list->Destructor();
}

// ---- Entries and attributes --------------------------------------------------------------

QStringList QMInDesignExecutables::AttribKeys()
{
    if (p_AttributesKeys.isEmpty()) {
        VizuInDesignExecutables::AttribKeys();
        p_AttributesKeys << kMenusInstalled << kMenusInstallRequested;
    }
    return p_AttributesKeys;
}

void QMInDesignExecutables::AddInDesignExecutableAsXML(const XmlNode& node)
{
    AddData(VizuExecutable::New<QMInDesignExecutable>(node), false);
}

std::shared_ptr<VizuInDesignExecutable>
QMInDesignExecutables::AddInDesignExecutableAsPath(const QString& path, bool save)
{
    const auto held = AddOrFindData(VizuExecutable::New<QMInDesignExecutable>(path), true);
    if (save) Save();
    return std::dynamic_pointer_cast<QMInDesignExecutable>(held);
}

VizuDataSet::e_Result
QMInDesignExecutables::Event_AddInDesignExecutable(const Variant&, const std::shared_ptr<VizuExecutable>&)
{
    return e_Result::Handled;
}

void QMInDesignExecutables::Event_Loaded()
{
    FillMenuAttributes();
}

void QMInDesignExecutables::Load()
{
    VizuInDesignExecutables::Load();
    FillMenuAttributes();
}

void QMInDesignExecutables::FillMenuAttributes()
{
    for (const QString& key : {kMenusInstalled, kMenusInstallRequested})
        if (Attrib(key).ToText().isEmpty()) Attrib(key, false);
}

bool QMInDesignExecutables::AddInDesignExecutable()
{
    OpenDialog::Request request;
    request.pick = OpenDialog::e_Pick::Bundle;
    const FolderItemPtr chosen = OpenDialog::ShowModal(request);
    if (!chosen) return false;
    return AddInDesignExecutableAsPath(VizuModule_FolderItem::GetPath(chosen), true) != nullptr;
}

QMInDesignExecutablePtr QMInDesignExecutables::EntryByID(const Variant& id)
{
    return std::dynamic_pointer_cast<QMInDesignExecutable>(GetInDesignExecutableByID(id));
}

bool QMInDesignExecutables::AttribBool(const QString& key)
{
    return VizuModule_Strings::Matches(Attrib(key).ToText(), QStringLiteral("True"));
}

// ---- Choice per job ----------------------------------------------------------------------

QMInDesignExecutablePtr
QMInDesignExecutables::GetInDesignExecutableForCreatingFrettleSet(const FolderItemPtr& document)
{
    const QString method = QStringLiteral("QMInDesignExecutables.GetInDesignExecutableForCreatingFrettleSet");
    if (!VizuModule_FolderItem::CheckFile(method, document, QStringLiteral("InDesign Document"),
                                          VizuModule_FolderItem::e_FolderItem_State::Readable))
        return nullptr;
    QMInDesignDocument::Header header;
    try {
        header = QMInDesignDocument::ReadHeader(document);
    } catch (const EndException&) {
        throw;
    } catch (const RuntimeException& e) {
        VizuConstUtil_ValidObj::CheckIsValid(method, Variant(), QStringLiteral("Document File Stream"), true);
        VizuModule_Log::Print(e, method);
        return nullptr;
    }
    const double version = header.major + header.minor / 10.0;
    if (!VizuConstUtil_Number::CheckPositiveNumber(method, version, QStringLiteral("Document ID Version"),
                                                   kLowestDocumentVersion, kHighestDocumentVersion)) {
        VizuModule_Log::LogError(Line("GetInDesignExecutableForCreatingFrettleSet",
                                      QStringLiteral("Failed to get InDesign version from document.")));
        // A document from a newer layout application is read well enough: the
        // user is told that its version is the cause, not that it is broken.
        if (version > kHighestDocumentVersion)
            VizuGUIConstUtil_UI::ShowDialog(kDialogWidth, VizuGUIConstUtil_UI::g_Icon_Error,
                                            QStringLiteral("CreateFrettleSetNewerDocument"), true,
                                            QStringLiteral("OK"), QString(), QString(),
                                            Placeholders(Variant::NumberToText(version)));
        else
            VizuGUIConstUtil_UI::ShowDialog(kDialogWidth, VizuGUIConstUtil_UI::g_Icon_Error,
                                            QStringLiteral("CreateFrettleSetInvalidDocument"), true,
                                            QStringLiteral("OK"), QString(), QString());
        return nullptr;
    }
    return ChooseForVersion(method, QStringLiteral("document"), version, Variant::NumberToText(version));
}

QMInDesignExecutablePtr
QMInDesignExecutables::GetInDesignExecutableForGeneratingDocument(const QString& version)
{
    return ChooseForVersion(
        QStringLiteral("QMInDesignExecutables.GetInDesignExecutableForGeneratingDocument"),
        QStringLiteral("frettle set"), Variant(version).ToDouble(), version);
}

QMInDesignExecutablePtr QMInDesignExecutables::ChooseForVersion(const QString& method,
                                                                const QString& versionKind,
                                                                const double version,
                                                                const QString& versionText)
{
    VizuModule_Log::LogInfo(method + QStringLiteral(" : Getting best InDesign executable for ") +
                            versionKind + QStringLiteral(" version: ") + versionText);
    if (!HasInDesignExecutables()) {
        VizuModule_Log::LogWarning(method + QStringLiteral(" : No InDesign executables."));
        return nullptr;
    }
    const auto preferred = GetPreferredInDesignExecutable();
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(preferred),
                                              QStringLiteral("Preferred InDesign Executable"), true))
        return nullptr;

    std::shared_ptr<VizuInDesignExecutable> chosen;
    if (Variant(preferred->GetVersion()).ToDouble() >= version) {
        VizuModule_Log::LogInfo(method + QStringLiteral(" : Using preferred InDesign executable."));
        chosen = preferred;
    } else {
        const auto best = GetBestInDesignExecutable(version, false);
        if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(best),
                                                  QStringLiteral("Best InDesign Executable"), true))
            return nullptr;
        if (Variant(best->GetVersion()).ToDouble() < version) {
            VizuModule_Log::LogWarning(method +
                                       QStringLiteral(" : No InDesign executable found with version \"") +
                                       versionText + QStringLiteral("\"."));
            VizuGUIConstUtil_UI::ShowDialog(kDialogWidth, VizuGUIConstUtil_UI::g_Icon_Warning,
                                            QStringLiteral("NoInDesignVersionFound"), true,
                                            QStringLiteral("OK"), QString(), QString(),
                                            Placeholders(VizuInDesignExecutable::GetInDesignGroup(version)));
            return nullptr;
        }
        const e_DialogResult answer = VizuGUIConstUtil_UI::ShowOptionalDialog(
            kDialogWidth, VizuGUIConstUtil_UI::g_Icon_Warning, QStringLiteral("UsingInDesignVersionInstead"),
            true, QStringLiteral("OK"), QString(), QStringLiteral("Cancel"),
            QMPrefs::kNeverShowUsingInDesignVersionInstead.Key(), false,
            Placeholders(preferred->GetVersionGroup(), best->GetVersionGroup()));
        if (answer != e_DialogResult::OK) return nullptr;
        VizuModule_Log::LogWarning(method +
                                   QStringLiteral(" : Using best InDesign executable instead of preferred"));
        chosen = best;
    }
    auto entry = std::dynamic_pointer_cast<QMInDesignExecutable>(chosen);
    if (!entry)
        VizuModule_Log::LogError(
            method + QStringLiteral(" : InDesign executable isn't of type QMInDesignExecutable."));
    return entry;
}

QMInDesignExecutablePtr QMInDesignExecutables::GetInDesignExecutableForAssignment(const QString& version)
{
    const QString method = QStringLiteral("QMInDesignExecutables.GetInDesignExecutableForAssignment");
    VizuModule_Log::LogInfo(
        method + QStringLiteral(" : Getting best InDesign executable for Assignment version: ") + version);
    if (!HasInDesignExecutables()) {
        VizuModule_Log::LogWarning(method + QStringLiteral(" : No InDesign executables."));
        return nullptr;
    }
    const auto best = GetBestInDesignExecutable(Variant(version).ToDouble(), false);
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(best),
                                              QStringLiteral("Best InDesign Executable"), true))
        return nullptr;
    auto entry = std::dynamic_pointer_cast<QMInDesignExecutable>(best);
    if (!entry)
        VizuModule_Log::LogError(
            method + QStringLiteral(" : Best InDesign executable isn't of type QMInDesignExecutable."));
    return entry;
}

// ---- Menus of all installations --------------------------------------------------------------

bool QMInDesignExecutables::MenusInstalled()
{
    return AttribBool(kMenusInstalled);
}

bool QMInDesignExecutables::MenusInstallRequested()
{
    return AttribBool(kMenusInstallRequested);
}

void QMInDesignExecutables::SetMenusInstalled(bool value)
{
    if (MenusInstalled() != value) Attrib(kMenusInstalled, value);
}

void QMInDesignExecutables::SetMenusInstallRequested(bool value)
{
    if (MenusInstallRequested() == value) return;
    Attrib(kMenusInstallRequested, value);
    Save();
}

bool QMInDesignExecutables::MenusInstalledForInDesignExecutable(const Variant& id, bool checkValid)
{
    const auto entry = EntryByID(id);
    return entry && entry->MenusInstalled(checkValid);
}

bool QMInDesignExecutables::InstallMenusForInDesignExecutable(const Variant& id, bool requireInDesignRestart,
                                                              bool save)
{
    const auto entry = EntryByID(id);
    if (!entry) {
        VizuModule_Log::LogError(Line("InstallMenusForInDesignExecutable",
                                      QStringLiteral("No InDesign Executable with ID: ") + id.ToText()));
        return false;
    }
    VizuModule_Log::LogInfo(
        Line("InstallMenusForInDesignExecutable",
             QStringLiteral("Installing menus for InDesign Executable: ") + entry->ToString()));
    if (!entry->InstallMenus(true, requireInDesignRestart, false)) {
        VizuModule_Log::LogError(
            Line("InstallMenusForInDesignExecutable",
                 QStringLiteral("Failed to install menus for InDesign Executable: ") + entry->ToString()));
        return false;
    }
    SetMenusInstalled(true);
    SetMenusInstallRequested(true);
    if (save) Save();
    return true;
}

bool QMInDesignExecutables::UninstallMenusForInDesignExecutable(const Variant& id,
                                                                bool requireInDesignRestart,
                                                                bool tempUninstall, bool save)
{
    const auto entry = EntryByID(id);
    if (!entry) {
        VizuModule_Log::LogError(Line("UninstallMenusForInDesignExecutable",
                                      QStringLiteral("No InDesign Executable with ID: ") + id.ToText()));
        return false;
    }
    VizuModule_Log::LogInfo(
        Line("UninstallMenusForInDesignExecutable",
             QStringLiteral("Uninstalling menus for InDesign Executable: ") + entry->ToString()));
    if (!entry->InstallMenus(false, requireInDesignRestart, tempUninstall)) {
        VizuModule_Log::LogError(
            Line("UninstallMenusForInDesignExecutable",
                 QStringLiteral("Failed to uninstall menus for InDesign Executable: ") + entry->ToString()));
        return false;
    }
    if (save) Save();
    return true;
}

bool QMInDesignExecutables::InstallAllMenus(bool requireInDesignRestart)
{
    bool all = true;
    for (const Variant& id : GetDataKeys())
        if (!InstallMenusForInDesignExecutable(id, requireInDesignRestart, false)) all = false;
    Save();
    return all;
}

bool QMInDesignExecutables::ReInstallAllMenus(bool requireInDesignRestart)
{
    bool all = true;
    for (const Variant& id : GetDataKeys()) {
        if (!MenusInstalledForInDesignExecutable(id, false)) continue;
        if (!InstallMenusForInDesignExecutable(id, requireInDesignRestart, false)) all = false;
    }
    Save();
    return all;
}

bool QMInDesignExecutables::UninstallAllMenus(bool requireInDesignRestart, bool tempUninstall)
{
    bool all = true;
    for (const Variant& id : GetDataKeys())
        if (!UninstallMenusForInDesignExecutable(id, requireInDesignRestart, tempUninstall, false))
            all = false;
    if (!tempUninstall) SetMenusInstalled(false);
    Save();
    return all;
}
