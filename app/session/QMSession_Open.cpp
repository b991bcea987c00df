// Items handed to the running program: the dispatch by kind and extension,
// command files of the layout host's menus, Frettle Sets, archives that
// carry an assignment package, and the save of the open assignment.
#include "app/application/QMFileType.h"
#include "app/application/QMFolderType.h"
#include "app/session/QMSession.h"
#include "framework/Dictionary.h"
#include "framework/Exceptions.h"
#include "framework/OpenDialog.h"
#include "framework/ZipArchive.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuModule_Alert.h"
#include "model/base/QMPrefs.h"
#include "model/base/QMTaskKeys.h"
#include "model/frettleset/QMFrettleSet.h"
#include "scripting/QMCommandFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

using VizuModule_FolderItem::e_FolderItem_State;

const QString kOpen = QStringLiteral("QMSession.OpenFolderItem");

// The menu scripts write command files below the system's temporary folder;
// only there is one deleted.
bool IsBelowSystemTemp(const FolderItemPtr& file)
{
    // Canonical paths have links and ".." resolved, so a link inside the temporary folder that
    // leads elsewhere is judged by its target. A path that doesn't exist comes back empty and
    // fails the prefix test below.
    const QString temp = QFileInfo(QDir::tempPath()).canonicalFilePath();
    const QString path = QFileInfo(file->NativePath()).canonicalFilePath();
    // The added slash keeps siblings out: with "/tmp", the file "/tmp/a.cmd" matches and
    // "/tmp2/a.cmd" does not. An empty temp must be ruled out first, since the prefix would shrink
    // to "/" and match every absolute path.
    return !temp.isEmpty() && path.startsWith(temp + QLatin1Char('/'));
}

void DeleteCommandFile(const FolderItemPtr& file)
{
    // A file elsewhere is kept and only logged; the caller carries on with the command either way.
    if (!IsBelowSystemTemp(file)) {
        VizuModule_Log::LogWarning(
            kOpen + QStringLiteral(" : Leaving a command file outside the temporary folder: ") +
            VizuModule_FolderItem::GetPath(file));
        return;
    }
    VizuModule_Log::LogInfo(kOpen + QStringLiteral(" : Deleting command file."));
    VizuModule_FolderItem::DeleteFolderItemVizu(file, false);
}

// A folder's kind by its name's extension, blanks after it aside (a set
// named "Road.qmts " is a set); lower case.
QString FolderExtension(const FolderItemPtr& folder)
{
    QString extension = folder->Extension().toLower();
    // Removes as many blanks as there are, but no other white space. An empty extension ends the
    // loop at once.
    while (extension.endsWith(QLatin1Char(' ')))
        extension.chop(1);
    return extension;
}

// A file at the top of the archive or one folder down whose name has
// "Parcelmate" before its last dot and "pdf" after it.
bool IsPackageMarker(const QString& entry)
{
    const QStringList parts = entry.split(QLatin1Char('/'));
    // "Parcelmate.pdf" gives one part and "Job/Parcelmate.pdf" two, so both go on;
    // "a/b/Parcelmate.pdf" gives three and is refused. A folder entry ends in a slash, which
    // leaves an empty last part.
    if (parts.size() > 2 || parts.last().isEmpty()) return false;
    const QString name = parts.last();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return false;
    // Both tests look for contained text, not equality: "My parcelmate.v2.PDF" splits into "My
    // parcelmate.v2" and "PDF" and passes, as would an ending such as "pdfx".
    return name.left(dot).contains(QLatin1String("Parcelmate"), Qt::CaseInsensitive) &&
           name.mid(dot + 1).contains(QLatin1String("pdf"), Qt::CaseInsensitive);
}

} // namespace

bool QMSession::OpenFolderItem(const FolderItemPtr& item)
{
    // The result is true as soon as the item passed its check and was dispatched. DispatchItem
    // returns nothing, so a failed import or command shows in the log and not in this value. A
    // guard that yields no value counts as not opened.
    const bool opened = VizuModule_Log::Guard(kOpen, VizuModule_Log::e_Guard::Handler, [&] {
                            if (!IsSetup() || !VizuModule_FolderItem::CheckFolderItem(
                                                  kOpen, item, QStringLiteral("FolderItem to open"),
                                                  e_FolderItem_State::Readable,
                                                  VizuModule_FolderItem::e_FolderItem_Type::Any))
                                return false;
                            DispatchItem(item);
                            return true;
                        }).value_or(false);
    if (opened) return true;
    VizuModule_Log::LogError(kOpen + QStringLiteral(" : Didn't open folderitem."));
    return false;
}

void QMSession::DispatchItem(const FolderItemPtr& item)
{
    // A set's folder may end in blanks after its extension: the model opens
    // it so, and the item is taken as the file system holds it.
    const QString extension = item->IsFolder() ? FolderExtension(item) : item->Extension().toLower();
    const QString name = item->Name();
    // Three states: no value means that nothing took the item, false that an operation took it and
    // failed, true that it succeeded. The lines at the end of the method depend on telling the
    // first two apart.
    std::optional<bool> result;
    const auto openFrettleSet = [&] {
        // The foreground condition is checked here and not in OpenFrettleSet, so it covers items
        // handed to the program but not direct calls of that method.
        if (!p_Foreground) {
            VizuModule_Log::LogError(
                kOpen + QStringLiteral(" : Session isn't running in foreground, cannot open Frettle Set: ") +
                name);
            return false;
        }
        VizuModule_Log::LogInfo(kOpen + QStringLiteral(" : Opening Frettle Set: ") + name);
        return OpenFrettleSet(item);
    };
    // Folders and files have separate lists of extensions. Only "qmts" is in both; a folder ending
    // in "qmas" or a file ending in "assignment" is reported as unknown.
    if (item->IsFolder()) {
        if (extension == QLatin1String("qmts")) {
            result = openFrettleSet();
        } else if (extension == QLatin1String("assignment")) {
            VizuModule_Log::LogInfo(kOpen + QStringLiteral(" : Opening Assignment folder: ") + name);
            result = ImportAssignmentFolder(item, QString());
        } else {
            VizuModule_Log::LogWarning(kOpen + QStringLiteral(" : Unknown folder extension: ") + extension);
        }
    } else if (extension == QLatin1String("qmts")) {
        result = openFrettleSet();
    } else if (extension == QLatin1String("qmas")) {
        VizuModule_Log::LogInfo(kOpen + QStringLiteral(" : Opening Assignment: ") + name);
        result = ImportAssignmentPackage(item, QString());
    } else if (extension == QLatin1String("zip")) {
        VizuModule_Log::LogInfo(kOpen + QStringLiteral(" : Opening Archive: ") + name);
        result = OpenArchive(item);
    } else if (extension == QLatin1String("qmcm") || extension == QLatin1String("cmd") ||
               extension == QLatin1String("command")) {
        // May itself come back without a value, in which case the item is reported below as
        // unrecognised.
        result = RunCommandFile(item);
    } else {
        VizuModule_Log::LogWarning(kOpen + QStringLiteral(" : Unknown file extension: ") + extension);
    }
    // A failed operation has logged its own failure.
    if (result.has_value() && !*result) return;
    if (!result.has_value())
        VizuModule_Log::LogWarning(kOpen + QStringLiteral(" : Unrecognised folderitem: ") +
                                   VizuModule_FolderItem::GetPath(item));
}

std::optional<bool> QMSession::RunCommandFile(const FolderItemPtr& file)
{
    VizuModule_Log::LogInfo(kOpen + QStringLiteral(" : Opening command file: ") + file->Name());
    using namespace QMCommandFile;
    // Every key read below is present from the start, with empty text. The meaning of kSaveLoc
    // depends on the task: the target of an export, the package to load, or the folder for a new
    // set.
    Dictionary command{{kTask, ""}, {kDocTitle, ""}, {kDocLoc, ""}, {kSaveLoc, ""}, {kIDVersion, ""}};
    if (!VizuModule_Preferences::LoadPrefs(command, kOpen, QStringLiteral("command"), file, QString()))
        return false;
    const auto value = [&](const char* key) { return command.Value(QString::fromLatin1(key)).ToText(); };
    const QString task = value(kTask);
    VizuModule_Log::LogInfo(kOpen + QStringLiteral(" : Running command task: ") + task);
    const QString version = value(kIDVersion);
    if (task == QLatin1String(kSaveAssignment)) {
        // The values are already held in the dictionary, so the file is no longer needed. Deleting
        // it before the work means that a failed export doesn't leave it behind. The load and
        // create tasks below do the same; tasks that are refused keep their file.
        DeleteCommandFile(file);
        return ExportAssignmentPackage(version, value(kDocTitle), value(kSaveLoc));
    }
    if (task == QLatin1String(kLoadAssignment)) {
        DeleteCommandFile(file);
        // Only read: nothing is created on the way to it.
        const FolderItemPtr package = VizuModule_FolderItem::NewFolderItemVizu(value(kSaveLoc), false);
        if (!VizuModule_FolderItem::CheckFile(kOpen, package, QStringLiteral("Assignment Package"),
                                              e_FolderItem_State::Readable)) {
            // Besides the log, the user gets an alert here, unlike in the create task, where a
            // failed check returns false with no alert of its own.
            VizuModule_Alert::AlertErrorKey(QStringLiteral("AssignmentLoad_ReadError"), true, QString(),
                                            QString());
            return false;
        }
        return ImportAssignmentPackage(package, version);
    }
    if (task == QLatin1String(kCreateFrettleSet)) {
        DeleteCommandFile(file);
        const FolderItemPtr document = VizuModule_FolderItem::NewFolderItemVizu(value(kDocLoc), false);
        const FolderItemPtr folder = VizuModule_FolderItem::NewFolderItemVizu(value(kSaveLoc), false);
        // The document need only be readable, while the folder must be writable. The folder isn't
        // checked once the document has failed.
        if (!VizuModule_FolderItem::CheckFile(kOpen, document, QStringLiteral("InDesign Document File"),
                                              e_FolderItem_State::Readable) ||
            !VizuModule_FolderItem::CheckFolder(kOpen, folder, QStringLiteral("Frettle Set Folder"),
                                                e_FolderItem_State::Writable))
            return false;
        return CreateFrettleSetFromDocument(folder, document, version, false);
    }
    if (task == QLatin1String(kInstallMenus) || task == QLatin1String(kUninstallMenus)) {
        VizuModule_Log::LogError(
            kOpen + QStringLiteral(" : Command should have been handled before session started: ") + task);
        // No value rather than false: DispatchItem then goes on to log the item's path as
        // unrecognised instead of returning quietly.
        return std::nullopt;
    }
    VizuModule_Log::LogError(kOpen + QStringLiteral(" : Unknown command task: ") + task);
    return false;
}

QMSession::FrettleSetChoice QMSession::AskForFrettleSet(const QString& method, bool folder)
{
    const QString key = QMPrefs::kInitDirOpenFrettleSet.Key();
    // Only a wrong extension leads to another round. Cancelling, a failed check and a good choice
    // each leave the loop.
    for (;;) {
        OpenDialog::Request request;
        if (folder) request.pick = OpenDialog::e_Pick::Folder;
        request.title = VizuConstUtil_Language::GetTextTitle(QStringLiteral("OpenFrettleSet"), false);
        request.filter =
            DialogFilter(folder ? QMFolderType::QuillmateFrettleSet() : QMFileType::QuillmateFrettleSet());
        // The file and folder forms of the dialog share one remembered folder, as the key doesn't
        // depend on the form.
        request.initialFolder = GetDialogInitialDirectory(key);
        request.prompt = VizuConstUtil_Language::GetTextMessage(QStringLiteral("OpenFrettleSet"), false);
        request.acceptCaption =
            VizuModule_Localization::GetLocalizedButtonCaption(QStringLiteral("Open"), false, QString());
        request.cancelCaption =
            VizuModule_Localization::GetLocalizedButtonCaption(QStringLiteral("Cancel"), false, QString());
        const FolderItemPtr item = OpenDialog::ShowModal(request);
        // Cancelled: no item and not refused. The caller returns quietly on this, whereas a
        // refusal makes it log a failure.
        if (!item) return {};
        const QString extension = item->IsFolder() ? FolderExtension(item) : item->Extension().toLower();
        // The dialog's filter isn't relied on. The test matches the one in DispatchItem, so a
        // folder with blanks after "qmts" is accepted here as well.
        if (extension != QLatin1String("qmts")) {
            VizuModule_Alert::AlertWarningKey(QStringLiteral("FrettleSet_Invalid"), true, QString(),
                                              QString());
            continue;
        }
        const FolderItemPtr parent = item->Parent();
        const bool readable =
            folder ? VizuModule_FolderItem::CheckFolder(method, item, QStringLiteral("Frettle Set Folder"),
                                                        e_FolderItem_State::Readable)
                   : VizuModule_FolderItem::CheckFile(method, item, QStringLiteral("Frettle Set File"),
                                                      e_FolderItem_State::Readable);
        if (!readable ||
            !VizuModule_FolderItem::CheckFolder(method, parent, QStringLiteral("Frettle Set Folder Parent"),
                                                e_FolderItem_State::Readable))
            return {nullptr, true};
        // Reached only once the item and its parent have passed, so a cancelled or refused choice
        // leaves the remembered folder unchanged.
        SetDialogInitialDirectory(key, parent);
        return {item, false};
    }
}

bool QMSession::OpenFrettleSet(const FolderItemPtr& item)
{
    const QString method = QStringLiteral("QMSession.OpenFrettleSet");
    const auto failed = [&] {
        VizuModule_Log::LogError(method + QStringLiteral(" : Failed to open Frettle Set"));
        return false;
    };
    // An inner failed() logs and still yields a value, so the last line of the method logs only
    // when the guard gives none. That way a failure isn't reported twice.
    const auto done = VizuModule_Log::Guard(method, VizuModule_Log::e_Guard::Handler, [&] {
        if (!IsSetup()) return failed();
        const auto set = GetCurrentFrettleSet();
        // The current set is saved before the dialog and before the task starts. If saving fails
        // nothing is opened, and the changes stay with the set that is still current. Cancelling
        // the dialog afterwards doesn't undo the save.
        if (!set || !set->SaveChanges(true)) return failed();
        const auto data = std::make_shared<Dictionary>();
        if (item) {
            // The key tells the task which form it was given; exactly one of the two is set.
            data->SetValue(item->IsFolder() ? QStringLiteral("FrettleSetFolder")
                                            : QStringLiteral("FrettleSetFile"),
                           Variant(item));
        } else {
            const FrettleSetChoice chosen = AskForFrettleSet(method, true);
            if (chosen.refused) return failed();
            // The user's cancel returns false without the failure line.
            if (!chosen.item) return false;
            data->SetValue(QStringLiteral("FrettleSetFolder"), Variant(chosen.item));
        }
        VizuModule_Tasks::StartTask(
            QMTaskKey::kOpenFrettleSet, QStringLiteral("OpenFrettleSet"), data,
            VizuConstUtil_Language::GetTextMessage(QStringLiteral("Busy_OpenFrettleSet"), false), true);
        // True says that the task was handed to StartTask, not that the set has been opened.
        return true;
    });
    return done ? *done : failed();
}

bool QMSession::IsAssignmentArchive(const FolderItemPtr& file)
{
    // Only the names are read: nothing is unpacked, however much the archive declares.
    const auto zip = ZipReader::OpenFile(file->NativePath());
    // An archive that can't be read counts as no package, without an exception or a log line from
    // here.
    if (!zip || zip->Status() != ZipReader::kOk) return false;
    // Stops at the first matching name, so a package with its marker near the front is recognised
    // without going through the rest.
    for (int64_t i = 0; i < zip->Count(); ++i)
        if (IsPackageMarker(zip->EntryAt(i).name)) return true;
    return false;
}

bool QMSession::OpenArchive(const FolderItemPtr& file)
{
    const QString method = QStringLiteral("QMSession.OpenArchive");
    bool opened = false;
    bool readable = false;
    const bool ran = VizuModule_Log::Guard(method, VizuModule_Log::e_Guard::Handler, [&] {
        if (!IsSetup() || !VizuModule_FolderItem::CheckFile(method, file, QStringLiteral("Archive File"),
                                                            e_FolderItem_State::Readable))
            return;
        // Set once the file has passed its check. Without it the method returns before the warning
        // about the archive, since the trouble then lies with the file and not with its content.
        readable = true;
        if (file->Extension().toLower() == QLatin1String("zip") && IsAssignmentArchive(file)) {
            VizuModule_Log::LogInfo(method + QStringLiteral(" : Opening Assignment Package: ") +
                                    file->Name());
            opened = ImportAssignmentPackage(file, QString());
        }
    });
    if (!ran || !readable) return false;
    if (!opened)
        VizuModule_Log::LogWarning(method + QStringLiteral(" : Unrecognized archive: ") + file->Name());
    return opened;
}

void QMSession::SaveAssignment()
{
    if (!IsSetup()) return;
    // Without a current set there is nothing to save, and the call ends silently.
    if (const auto set = GetCurrentFrettleSet()) set->Save(true);
}

void QMSession::OpenLocalAssignment()
{
    if (!IsSetup()) return;
    // The session answers this call with an error line alone and opens nothing.
    VizuModule_Log::LogError(
        QStringLiteral("QMSession.OpenLocalAssignment : Quillmate should never call OpenLocalAssignment"));
}
