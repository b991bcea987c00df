// Writing the selected members as assignment packages for their recipients:
// the choice of the folder and systems, then one zip per member.
#include "framework/OpenDialog.h"
#include "framework/VariantArray.h"
#include "framework/ZipArchive.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_FolderItem_Zip.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/tasks/VizuTask.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMPackageSystems.h"
#include "model/base/QMPrefs.h"
#include "model/base/QMSessionObj.h"
#include "model/base/QMTaskKeys.h"
#include "model/frettleset/QMFrettleSet.h"

using State = VizuModule_FolderItem::e_FolderItem_State;
using e_DialogResult = VizuConstUtil_Dialog::e_DialogResult;

namespace {

const QString kExportStart = QStringLiteral("QMFrettleSet.ExportAssignmentPackage");
const QString kExport = QStringLiteral("QMFrettleSet.ExportAssignmentPackage_TaskCallback");

// A package without the recipient's program for a chosen system reaches
// nobody there: the user hears of it before the export and may stop it.
bool AcceptMissingPrograms(const QStringList& systems)
{
    if (systems.isEmpty()) return true;
    VizuModule_Log::LogWarning(kExportStart + QStringLiteral(" : No Parcelmate to package for: ") +
                               systems.join(QStringLiteral(", ")));
    auto values = std::make_shared<Dictionary>();
    values->SetValue(QStringLiteral("%1%"), Variant(systems.join(QStringLiteral(", "))));
    return VizuGUIConstUtil_UI::ShowDialog(
               550, VizuGUIConstUtil_UI::g_Icon_Warning, QStringLiteral("ExportAssignmentWithoutParcelmate"),
               true, QStringLiteral("OK"), QString(), QStringLiteral("Cancel"), values) == e_DialogResult::OK;
}

// A new folder of the export's own for what goes into the package: beside
// it, marked as the package's temporaries are, or in the program's temporary
// folder where the export folder takes none; nil, logged, when neither can
// be made. Whatever stood at a name it might have taken is left alone.
FolderItemPtr MakeStagingFolder(const FolderItemPtr& package)
{
    QString made = ZipWriter::MakeStagingFolder(package->NativePath());
    if (made.isEmpty()) {
        const FolderItemPtr temp = VizuModule_FolderItem::GetTempFolder(QStringLiteral("ExportAssignment"));
        if (temp) made = ZipWriter::MakeStagingFolder(temp->Child(package->Name())->NativePath());
    }
    const FolderItemPtr staging = made.isEmpty() ? nullptr : FolderItem::FromPath(made);
    if (VizuModule_FolderItem::CheckFolder(kExport, staging, QStringLiteral("Assignment Package Folder"),
                                           State::ReadWrite))
        return staging;
    if (staging) VizuModule_FolderItem::DeleteFolderItemVizu(staging, true);
    return nullptr;
}

} // namespace

QString QMFrettleSet::SafeFileName(const QString& name)
{
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name)
        safe +=
            (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
                ? QLatin1Char('_')
                : c;
    // No hidden name and no climbing: ".." and leading dots go.
    safe.replace(QStringLiteral(".."), QStringLiteral("__"));
    qsizetype dots = 0;
    while (dots < safe.size() && safe.at(dots) == QLatin1Char('.'))
        ++dots;
    if (dots > 0) safe.replace(0, dots, QString(dots, QLatin1Char('_')));
    return safe.trimmed().isEmpty() ? QStringLiteral("_") : safe;
}

void QMFrettleSet::ExportAssignmentPackage()
{
    const auto session = p_Session.lock();
    const bool started = [&] {
        if (!HasSelected()) {
            VizuModule_Log::LogWarning(kExportStart + QStringLiteral(" : No Assignments selected."));
            return false;
        }
        if (!SaveChanges(false)) return false;
        OpenDialog::Request request;
        request.pick = OpenDialog::e_Pick::Folder;
        request.title = VizuConstUtil_Language::GetTextTitle(QStringLiteral("SelectFolder"), false);
        request.prompt =
            VizuConstUtil_Language::GetTextMessage(QStringLiteral("ExportAssignment_SelectLocation"), false);
        request.acceptCaption = VizuConstUtil_Language::GetTextCaption(QStringLiteral("SelectFolder"), false);
        request.cancelCaption = VizuConstUtil_Language::GetTextCaption(QStringLiteral("Cancel"), false);
        request.initialFolder =
            session ? session->GetDialogInitialDirectory(QMPrefs::kInitDirExportAssignment.Key()) : nullptr;
        const FolderItemPtr folder = OpenDialog::ShowModal(request);
        if (!folder || !VizuModule_FolderItem::CheckFolder(kExportStart, folder, QString(), State::Readable))
            return false;
        if (session) session->SetDialogInitialDirectory(QMPrefs::kInitDirExportAssignment.Key(), folder);
        // Without a program to ask, nobody chose the options: no package.
        if (!session ||
            session->ShowOptionalExportDialog(QMPrefs::kNeverShowExportAssignmentForOS.Key(), false) == 2)
            return false;
        const QMPackageSystems::Choice systems = QMPackageSystems::Chosen();
        const bool forMac = systems.forOwnSystem;
        const bool forWin = systems.forWin;
        if (!AcceptMissingPrograms(session->MissingRecipientPrograms(forMac, forWin))) return false;
        const auto data = std::make_shared<Dictionary>();
        data->SetValue(QStringLiteral("ExportFolder"), Variant(folder));
        data->SetValue(QStringLiteral("AssignmentIDs"), VariantArray::Wrap(GetSelected()));
        data->SetValue(QStringLiteral("ExportForMac"), Variant(forMac));
        data->SetValue(QStringLiteral("ExportForWin"), Variant(forWin));
        VizuModule_Tasks::StartTask(
            QMTaskKey::kExportAssignment, QStringLiteral("ExportAssignment"), data,
            VizuConstUtil_Language::GetTextMessage(QStringLiteral("Busy_ExportAssignment"), false), true);
        return true;
    }();
    if (!started && session) session->NotifyAllListeners(QStringLiteral("Didn't Export Assignment"));
}

bool QMFrettleSet::ExportAssignmentPackage_TaskCallback(const DictionaryPtr& data)
{
    if (!CheckIsOpen() || !data) return false;
    const FolderItemPtr exportFolder = data->Value(QStringLiteral("ExportFolder")).ToObjectAs<FolderItem>();
    const std::vector<Variant> ids = VariantArray::Unwrap(data->Value(QStringLiteral("AssignmentIDs")));
    const bool forMac = data->Value(QStringLiteral("ExportForMac")).ToBool();
    const bool forWin = data->Value(QStringLiteral("ExportForWin")).ToBool();
    if (!VizuConstUtil_ValidObj::CheckIsValid(kExport, Variant(exportFolder),
                                              QStringLiteral("Destination Parent"), true))
        return false;
    if (ids.empty()) {
        VizuModule_Log::LogError(kExport + QStringLiteral(" : IDs Bound is below 0."));
        return false;
    }
    int32_t done = 0;
    QStringList failed;
    for (const Variant& id : ids) {
        const auto member = GetAssignmentByID(id);
        if (!VizuConstUtil_ValidObj::CheckIsValid(kExport, Variant(member), QStringLiteral("Assignment"),
                                                  true))
            continue;
        // The names come back from recipients: one plain file name, never a path.
        const QString name = SafeFileName(GetName() + QStringLiteral(" - ") + member->GetName() +
                                          QMPackageSystems::PackageExtension({forMac, forWin}));
        member->SetPref(QStringLiteral("ShowPasteboardStories"), QMPrefs::kIncludePasteBoardStories.Read());
        member->SetPref(QStringLiteral("ShowMasterStories"), QMPrefs::kIncludeMasterSpreadStories.Read());
        member->SavePrefs();
        const FolderItemPtr package = exportFolder->Child(name);
        // An older package stays until the new one is complete, which then takes its place.
        if (package->Exists() || package->IsSymbolicLink()) {
            const e_DialogResult answer = VizuGUIConstUtil_UI::ShowOptionalDialog(
                550, VizuGUIConstUtil_UI::g_Icon_Warning, QStringLiteral("OverwriteAssignmentPackage"), true,
                QStringLiteral("Yes"), QString(), QStringLiteral("Cancel"),
                QMPrefs::kNeverShowOverwriteAssignmentPackage.Key(), false);
            if (answer == e_DialogResult::Cancel) continue;
        }
        // What an export of this package killed part way left beside it goes:
        // its temporary archive and its staging folder, each marked as ours.
        if (!ZipWriter::RemoveLeftTemporaries(package->NativePath()) ||
            !ZipWriter::RemoveLeftStagingFolders(package->NativePath()))
            VizuModule_Log::LogWarning(kExport + QStringLiteral(" : A temporary file beside \"") +
                                       package->NativePath() + QStringLiteral("\" could not be removed."));
        const FolderItemPtr staging = MakeStagingFolder(package);
        if (!staging) {
            failed << member->GetName();
            break;
        }
        VizuModule_FolderItem::SetInvisible(staging, true, false);
        const bool wasExported = member->IsExported();
        const bool exported = member->CopyForExport(staging);
        if (exported) {
            if (const auto session = p_Session.lock())
                session->InstallResourceFiles(staging, forMac, forWin,
                                              member->GetFolderItem(QStringLiteral("DocumentFile")),
                                              member->GetFolderItem(QStringLiteral("PDFFile")));
        }
        const auto archive = exported ? VizuModule_FolderItem::ZipUnplaced(package, staging) : nullptr;
        // Nothing of the staging stays behind, in the export folder or elsewhere.
        VizuModule_FolderItem::DeleteFolderItemVizu(staging, true);
        // The member is marked out only together with its package in place.
        if (!archive || !member->MarkExportedWith(*archive)) {
            // A member out already, or kept open by its user, has been told of (or logged) already.
            if (!wasExported && !member->IsLoaded()) failed << member->GetName();
            continue;
        }
        if (VizuModule_FolderItem::CheckFile(kExport, package, QStringLiteral("Assignment Package"),
                                             State::ReadWrite))
            ++done;
        VizuTask::CheckThreadStop();
    }
    if (!failed.isEmpty()) {
        const auto values = std::make_shared<Dictionary>();
        values->SetValue(QStringLiteral("%1%"), Variant(failed.join(QStringLiteral(", "))));
        VizuGUIConstUtil_UI::ShowDialog(550, VizuGUIConstUtil_UI::g_Icon_Error,
                                        QStringLiteral("ExportAssignmentFailed"), true, QStringLiteral("OK"),
                                        QString(), QString(), values);
    }
    if (done == 0 || !Save_Action()) return false;
    if (const auto session = p_Session.lock()) session->SetChanged(QMSessionObj::kChangedFrettleSet, true);
    return true;
}
