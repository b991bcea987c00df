// Taking a returned assignment back into its Frettle Set: the choice of the
// ".qmas" file, the unpacking into a private folder, the checks that it
// belongs here, and the merge into the member it came from.
#include "framework/Exceptions.h"
#include "framework/FileIdentity.h"
#include "framework/FileRead.h"
#include "framework/OpenDialog.h"
#include "framework/Trash.h"
#include "framework/XmlDocument.h"
#include "framework/XmlLimits.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_FolderItem_Zip.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuModule_Alert.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/assignment/QMAssignmentPackage.h"
#include "model/base/QMPrefs.h"
#include "model/base/QMSessionObj.h"
#include "model/base/QMTaskKeys.h"
#include "model/frettleset/QMFrettleSet.h"

#include <mutex>
#include <optional>
#include <QFile>
#include <QGuiApplication>

using State = VizuModule_FolderItem::e_FolderItem_State;
using e_DialogResult = VizuConstUtil_Dialog::e_DialogResult;

namespace {

const QString kImportStart = QStringLiteral("QMFrettleSet.ImportAssignmentPackage");
const QString kImport = QStringLiteral("QMFrettleSet.ImportAssignmentPackage_TaskCallback");

std::mutex g_ModifierMutex;
std::function<bool()> g_ModifierKeys;

// The unpacked copy lives only during the task: torn down unless it was closed.
struct ImportedCopy
{
    std::shared_ptr<QMAssignment> assignment;
    bool closed = false;
    ~ImportedCopy()
    {
        if (assignment && !closed) assignment->Destructor();
    }
};

// The returned edited document must be an IDML package the member can load
// before it replaces anything; otherwise the user is told which file was refused.
bool CheckReturnedPackage(const FolderItemPtr& returned, const FolderItemPtr& package)
{
    using e_Kind = QMAssignmentPackage::Failure::e_Kind;
    QMAssignmentPackage::Failure failure;
    if (package && QMAssignmentPackage::CheckIDML(package, failure)) return true;
    if (!package) failure = {e_Kind::NotIDML, QStringLiteral("it holds no edited document"), QString()};
    VizuModule_Log::LogError(kImport + QStringLiteral(" : The returned file \"") + returned->NativePath() +
                             QStringLiteral("\" is refused: ") + failure.reason + QStringLiteral("."));
    const bool large = failure.kind == e_Kind::TooLarge || failure.kind == e_Kind::OutOfMemory;
    const QString key = large                             ? QStringLiteral("AssignmentImport_PackageTooLarge")
                        : failure.kind == e_Kind::Damaged ? QStringLiteral("AssignmentImport_PackageDamaged")
                                                          : QStringLiteral("AssignmentImport_PackageRefused");
    QString text = VizuConstUtil_Language::GetTextMessage(key, false);
    text.replace(QStringLiteral("%1%"), returned->Name()).replace(QStringLiteral("%2%"), failure.entry);
    VizuModule_Alert::AlertError(text, true, QString(), QString());
    return false;
}

// Returned notes replace the member's only when they can be read: a file cut
// short or no XML at all refuses the return, and the user is told. Absent
// notes are none (the recipient deleted every note); an empty file is a cut one.
bool CheckReturnedNotes(const FolderItemPtr& returned, const FolderItemPtr& notes)
{
    if (!notes || (!notes->Exists() && !notes->IsSymbolicLink())) return true;
    const QString why = [&]() -> QString {
        if (notes->IsSymbolicLink() || notes->IsFolder()) return QStringLiteral("they are no file");
        QFile file;
        if (!FileRead::OpenRegular(file, QFile::encodeName(notes->NativePath()), FileRead::e_Links::Refused))
            return QStringLiteral("they cannot be read");
        const QByteArray bytes = file.readAll();
        if (bytes.trimmed().isEmpty()) return QStringLiteral("the file is empty");
        // The layout application reads the notes with a reader that would spend
        // minutes on such an element.
        if (XmlLimits::HasElementWithMoreAttributes(bytes))
            return QStringLiteral("an element carries more than %1 attributes")
                .arg(XmlLimits::kMaxAttributesPerElement);
        try {
            const XmlDocumentPtr document = XmlDocument::Create();
            document->LoadXml(bytes);
            const XmlNode root = document->DocumentElement();
            if (root.IsNull() || !root.NameIs(QLatin1StringView("Notes"), Qt::CaseInsensitive))
                return QStringLiteral("the file holds no notes");
        } catch (const XmlException& e) {
            return QStringLiteral("the file is not well-formed XML: ") + e.Message();
        }
        return {};
    }();
    if (why.isEmpty()) return true;
    VizuModule_Log::LogError(kImport + QStringLiteral(" : The returned file \"") + returned->NativePath() +
                             QStringLiteral("\" is refused: its notes \"") + notes->Name() +
                             QStringLiteral("\" are damaged (") + why + QStringLiteral(")."));
    QString text =
        VizuConstUtil_Language::GetTextMessage(QStringLiteral("AssignmentImport_NotesRefused"), false);
    VizuModule_Alert::AlertError(text.replace(QStringLiteral("%1%"), returned->Name()), true, QString(),
                                 QString());
    return false;
}

// The member kept its notes since the return carried only a damaged copy of the recipient's.
void TellNotesKept(const FolderItemPtr& returned, const QString& aside)
{
    VizuModule_Log::LogWarning(kImport + QStringLiteral(" : The returned file \"") + returned->NativePath() +
                               QStringLiteral("\" carries only damaged notes; the member's notes were kept, "
                                              "the damaged copy put beside them as \"") +
                               aside + QStringLiteral("\"."));
    QString text =
        VizuConstUtil_Language::GetTextMessage(QStringLiteral("AssignmentImport_NotesKept"), false);
    text.replace(QStringLiteral("%1%"), returned->Name()).replace(QStringLiteral("%2%"), aside);
    VizuModule_Alert::AlertWarning(text, true, QString(), QString());
}

// Yes removes the returned file once it is imported; a remembered answer is used without asking.
bool AskRemoveAfterImport()
{
    return VizuGUIConstUtil_UI::ShowOptionalDialog(
               500, VizuGUIConstUtil_UI::g_Icon_Info, QStringLiteral("RemoveImportedAssignment"), true,
               QStringLiteral("Yes"), QStringLiteral("No"), QString(),
               QMPrefs::kNeverShowRemoveAssignmentAfterImport.Key(), false) == e_DialogResult::OK;
}

// Whether the file at the path is still the one imported: a newer return
// that took its name meanwhile, or one written over it, is not.
bool IsTheImportedFile(const FolderItemPtr& file, const std::optional<FileIdentity>& imported)
{
    if (imported && FileIdentity::Of(file->NativePath()) == imported) return true;
    VizuModule_Log::LogWarning(kImport + QStringLiteral(" : \"") + file->NativePath() +
                               QStringLiteral("\" changed while it was imported; it is kept."));
    const auto values = std::make_shared<Dictionary>();
    values->SetValue(QStringLiteral("%1%"), Variant(file->Name()));
    VizuGUIConstUtil_UI::ShowDialog(550, VizuGUIConstUtil_UI::g_Icon_Warning,
                                    QStringLiteral("RemoveImportedAssignmentChanged"), true,
                                    QStringLiteral("OK"), QString(), QString(), values);
    return false;
}

// Yes to the removal puts the returned file where the user can take it back
// from, when it is still the file imported. Where no trash takes it,
// deleting it could not be undone: the user is asked again, in those words,
// and the file stays unless they choose Delete (Keep is the default button).
void RemoveImportedFile(const FolderItemPtr& file, const std::optional<FileIdentity>& imported)
{
    const QString path = file->NativePath();
    if (!IsTheImportedFile(file, imported)) return;
    if (Trash::MoveToTrash(path)) {
        VizuModule_Log::LogInfo(kImport + QStringLiteral(" : Moved \"") + path +
                                QStringLiteral("\" to the trash."));
        return;
    }
    const auto values = std::make_shared<Dictionary>();
    values->SetValue(QStringLiteral("%1%"), Variant(file->Name()));
    if (VizuGUIConstUtil_UI::ShowDialog(550, VizuGUIConstUtil_UI::g_Icon_Warning,
                                        QStringLiteral("RemoveImportedAssignmentForGood"), true,
                                        QStringLiteral("Keep"), QStringLiteral("Delete"), QString(),
                                        values) != e_DialogResult::Alternate) {
        VizuModule_Log::LogInfo(kImport + QStringLiteral(" : No trash takes \"") + path +
                                QStringLiteral("\"; it is kept."));
        return;
    }
    // The question may have stood open a while.
    if (!IsTheImportedFile(file, imported)) return;
    VizuModule_Log::LogWarning(kImport + QStringLiteral(" : No trash takes \"") + path +
                               QStringLiteral("\"; it is deleted as asked."));
    VizuModule_FolderItem::DeleteFolderItemVizu(file, false);
}

} // namespace

bool QMFrettleSet::ModifierKeyHeld()
{
    {
        const std::lock_guard lock(g_ModifierMutex);
        if (g_ModifierKeys) return g_ModifierKeys();
    }
    bool held = false;
    VizuModule_WindowManager::RunOnMainThread([&] {
        const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
        held = keys & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
    });
    return held;
}

void QMFrettleSet::SetModifierKeysForTesting(std::function<bool()> held)
{
    const std::lock_guard lock(g_ModifierMutex);
    g_ModifierKeys = std::move(held);
}

void QMFrettleSet::ImportAssignmentPackage()
{
    const auto session = p_Session.lock();
    const bool started = [&] {
        if (!SaveChanges(false)) return false;
        OpenDialog::Request request;
        request.title = VizuConstUtil_Language::GetTextTitle(QStringLiteral("OpenFile"), false);
        request.initialFolder =
            session ? session->GetDialogInitialDirectory(QMPrefs::kInitDirImportAssignment.Key()) : nullptr;
        request.filter =
            VizuConstUtil_Language::GetTextCaption(QStringLiteral("FileType_QuillmateAssignment"), false) +
            QStringLiteral(" (*.qmas)");
        request.prompt =
            VizuConstUtil_Language::GetTextMessage(QStringLiteral("ImportAssignment_SelectFile"), false);
        request.acceptCaption = VizuConstUtil_Language::GetTextCaption(QStringLiteral("SelectFile"), false);
        request.cancelCaption = VizuConstUtil_Language::GetTextCaption(QStringLiteral("Cancel"), false);
        const FolderItemPtr file = OpenDialog::ShowModal(request);
        if (!file) return false;
        if (!VizuModule_FolderItem::CheckFile(kImportStart, file, QString(), State::Readable) ||
            !VizuModule_FolderItem::CheckFolder(kImportStart, file->Parent(), QString(), State::Readable))
            return false;
        if (session)
            session->SetDialogInitialDirectory(QMPrefs::kInitDirImportAssignment.Key(), file->Parent());
        // Whether to remove the file is asked once the task knows it is a return it can take.
        const auto data = std::make_shared<Dictionary>();
        data->SetValue(QStringLiteral("AssignmentPackage"), Variant(file));
        VizuModule_Tasks::StartTask(
            QMTaskKey::kImportAssignment, QStringLiteral("ImportAssignment"), data,
            VizuConstUtil_Language::GetTextMessage(QStringLiteral("Busy_ImportAssignment"), false), true);
        return true;
    }();
    if (!started && session) session->NotifyAllListeners(QStringLiteral("Didn't Import Assignment"));
}

bool QMFrettleSet::ImportAssignmentPackage_TaskCallback(const DictionaryPtr& data)
{
    if (!CheckIsOpen() || !data) return false;
    // Asked only when the caller has not answered already.
    const bool askRemove = !data->HasKey(QStringLiteral("RemoveAfter"));
    bool removeAfter = data->Value(QStringLiteral("RemoveAfter")).ToBool();
    const FolderItemPtr file = data->Value(QStringLiteral("AssignmentPackage")).ToObjectAs<FolderItem>();
    if (!VizuModule_FolderItem::CheckFile(kImport, file, QStringLiteral("Assignment Package"),
                                          State::Readable))
        return false;
    // A returned file comes from outside: it is unpacked into a new private
    // folder, never into one beside the user's file that would be deleted first.
    const FolderItemPtr unpack = VizuModule_FolderItem::GetTempFolder(QStringLiteral("ImportAssignment"));
    if (!VizuModule_FolderItem::CheckFolder(kImport, unpack, QStringLiteral("Assignment Package Folder"),
                                            State::ReadWrite))
        return false;
    ImportedCopy copy;
    // Taken before it is read: only the file read goes once it is imported.
    const std::optional<FileIdentity> read = FileIdentity::Of(file->NativePath());
    const bool imported = [&]() -> bool {
        // A refused or unreadable file is told to the user: the task's failure alone shows nothing.
        if (!VizuModule_FolderItem::Unzip(file, unpack)) {
            if (!VizuModule_FolderItem::ExtractVirtualVolume(file, unpack)) {
                VizuModule_Alert::AlertErrorKey(QStringLiteral("AssignmentImport_ReadError"), true, QString(),
                                                QString());
                return false;
            }
            VizuModule_Log::LogWarning(
                kImport + QStringLiteral(" : Assignment is using old virtual volume file format."));
        }
        FolderItemPtr source = unpack->Child(QStringLiteral("Assignment"));
        if (!source || source->IsSymbolicLink() || !source->Exists()) source = unpack;
        // Opening makes a missing edited document from the original: whether the return held its own.
        QStringList returnedFiles;
        for (const FolderItemPtr& item : source->Children())
            if (item) returnedFiles << item->Name();
        copy.assignment = QMAssignment::New(p_Session.lock());
        if (!copy.assignment->OpenAssignmentFolder(source, nullptr, true)) {
            VizuModule_Alert::AlertErrorKey(QStringLiteral("AssignmentImport_OpenError"), true, QString(),
                                            QString());
            return false;
        }
        const FolderItemPtr document = p_BaseAssignment->GetFolderItem(QStringLiteral("DocumentFile"));
        if (copy.assignment->IsDocumentAssignment()) {
            VizuModule_Log::LogWarning(
                kImport + QStringLiteral(" : User tried to import document Assignment into Frettle Set."));
            VizuModule_Alert::AlertWarningKey(QStringLiteral("AssignmentImport_DocumentAssignment"), true,
                                              QString(), QString());
            return false;
        }
        if (!VizuModule_FolderItem::CheckFile(kImport, document, QString(), State::Readable)) return false;
        if (!ModifierKeyHeld() &&
            VizuModule_FolderItem::GetMD5(document) !=
                copy.assignment->GetPref(QStringLiteral("DocumentMD5")).ToText().toUtf8()) {
            VizuModule_Log::LogError(kImport +
                                     QStringLiteral(" : Imported Assignment has incorrect checksum."));
            VizuModule_Alert::AlertErrorKey(QStringLiteral("AssignmentImport_MatchCheckSumError"), true,
                                            QString(), QString());
            return false;
        }
        const FolderItemPtr edited = copy.assignment->GetFolderItem(QStringLiteral("FrettledFile"));
        if (!CheckReturnedPackage(file,
                                  edited && returnedFiles.contains(edited->Name()) ? edited : nullptr) ||
            !CheckReturnedNotes(file, copy.assignment->GetFolderItem(QStringLiteral("NotesFile"))))
            return false;
        std::shared_ptr<QMAssignment> member;
        bool matched = false;
        for (const VizuDataObjPtr& value : GetDataValues()) {
            const auto candidate = std::dynamic_pointer_cast<QMAssignment>(value);
            if (!candidate || !candidate->IsOpen() || !candidate->Equals(copy.assignment)) continue;
            if (candidate->IsExported()) {
                member = candidate;
                break;
            }
            matched = true;
        }
        if (!member && matched) {
            VizuModule_Log::LogWarning(kImport +
                                       QStringLiteral(" : Matching Assignment is already imported."));
            VizuModule_Alert::AlertWarningKey(QStringLiteral("AssignmentImport_MatchExportedError"), true,
                                              QString(), QString());
            return false;
        }
        if (askRemove) removeAfter = AskRemoveAfterImport();
        if (!member) {
            member = GetNewAssignment();
            if (!member || !AddNewMember(member)) return false;
            member->SetPref(QStringLiteral("Exported"), Variant(true));
            member->SavePrefs();
        }
        if (!member->Import(copy.assignment)) {
            // The member is as it was; the user hears why.
            const auto values = std::make_shared<Dictionary>();
            const QString why = member->LastWriteError();
            values->SetValue(
                QStringLiteral("%1%"),
                Variant(why.isEmpty() ? QStringLiteral("the returned files could not be taken in") : why));
            VizuGUIConstUtil_UI::ShowDialog(550, VizuGUIConstUtil_UI::g_Icon_Error,
                                            QStringLiteral("ImportAssignmentFailed"), true,
                                            QStringLiteral("OK"), QString(), QString(), values);
            return false;
        }
        copy.closed = copy.assignment->Close(false);
        if (!copy.closed) return false;
        VizuModule_Log::LogInfo(kImport + QStringLiteral(" : Imported Assignment."));
        if (const QString aside = member->NotesKeptAside(); !aside.isEmpty()) TellNotesKept(file, aside);
        if (removeAfter) RemoveImportedFile(file, read);
        if (!Save_Action()) return false;
        if (const auto session = p_Session.lock())
            session->SetChanged(QMSessionObj::kChangedFrettleSet, true);
        return true;
    }();
    VizuModule_FolderItem::DeleteFolderItemVizu(unpack, true);
    return imported;
}
