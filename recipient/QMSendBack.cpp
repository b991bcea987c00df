/*
 * Packs the assignment folder into a zip archive and then shows the user where it went. Setup
 * hands Write and ShowFolder to the assignment. Write calls WriteArchive, which checks both paths
 * and lets AddFolder walk the tree into one ZipWriter. A failure travels back up as text, empty
 * text meaning success, and Write turns it into a log line and a dialog. A stopped task travels as
 * ThreadEndException instead and passes through Write to its caller.
 */
#include "recipient/QMSendBack.h"

#include "framework/Dictionary.h"
#include "framework/Exceptions.h"
#include "framework/FolderJournal.h"
#include "framework/ZipArchive.h"
#include "library/files/VizuFolderLock.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuTask.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "recipient/QMRecipientAssignment.h"

#include <algorithm>
#include <filesystem>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <system_error>
#include <unistd.h>

namespace QMSendBack {
namespace {

namespace fs = std::filesystem;

const QString kMethod = QStringLiteral("QMSendBack.Write");

// Empty by default, which ShowFolder reads as no replacement. The static is built at the first
// call, and the reference lets the setter assign through it.
std::function<void(const FolderItemPtr&)>& Shower()
{
    static std::function<void(const FolderItemPtr&)> shower;
    return shower;
}

// Opens the folder in the desktop's file manager; false when there is none to
// open it (the opener of the desktop would fail without a word).
bool OpenInFileManager(const QString& folder)
{
    QProcess query;
    // Prints the application registered for folders, or nothing when none is registered.
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("inode/directory")});
    // An xdg-mime that does not start, runs beyond three seconds, exits with an error or prints
    // only blanks counts as no file manager.
    if (!query.waitForFinished(3000) || query.exitCode() != 0 ||
        query.readAllStandardOutput().trimmed().isEmpty())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

std::function<bool(const QString&)>& FileManager()
{
    // Starts with the real opener and must never become empty, because ShowFolder calls it
    // unchecked.
    static std::function<bool(const QString&)> opener = OpenInFileManager;
    return opener;
}

QString Quoted(const QString& path)
{
    return QStringLiteral("\"") + path + QStringLiteral("\"");
}

// For a folder this covers listing its names, not entering it. A folder that can be listed but not
// entered fails at the status query of its first entry.
bool Readable(const fs::path& path)
{
    return ::access(path.c_str(), R_OK) == 0;
}

// Adds the folder's entries under the prefix, depth first in name order. The
// first entry that cannot go in ends the walk with its reason.
QString AddFolder(ZipWriter& zip, const fs::path& folder, const QString& prefix)
{
    std::error_code ec;
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(it->path());
    // An error while listing also ends the loop, so without this check a listing cut short would
    // pass for a complete one and files would be missing from the package.
    if (ec) return Quoted(QString::fromStdString(folder.string())) + QStringLiteral(" cannot be read");
    // The file system lists entries in no fixed order; sorting gives the archive the same order
    // for the same names.
    std::sort(entries.begin(), entries.end());
    for (const fs::path& entry : entries) {
        VizuTask::CheckThreadStop();
        // The work of a save under way is the program's own, never the recipient's.
        if (prefix.isEmpty() &&
            QString::fromStdString(entry.filename().string()) == FolderJournal::WorkFolderName())
            continue;
        const QString path = QString::fromStdString(entry.string());
        const QString leaf = QString::fromStdString(entry.filename().string());
        // The session's lock on the folder is this computer's, not the package's.
        if (prefix.isEmpty() && VizuFolderLock::IsLockEntry(leaf)) continue;
        // The prefix is empty at the root and ends in a slash below it, so "pages/" and "a.txt"
        // give "pages/a.txt". The two skips above therefore apply at the root only; entries of the
        // same names deeper down are packed.
        const QString name = prefix + leaf;
        // Looks at the entry itself without following a link. A plain status query would report
        // the link's target, and the refusal below would never apply.
        const fs::file_status status = fs::symlink_status(entry, ec);
        if (ec) return Quoted(path) + QStringLiteral(" cannot be read");
        if (fs::is_symlink(status))
            return Quoted(path) + QStringLiteral(" is a link to something outside the assignment");
        // A folder only lengthens the prefix and gets no entry of its own, so an empty one leaves
        // nothing in the archive.
        if (fs::is_directory(status)) {
            if (!Readable(entry)) return Quoted(path) + QStringLiteral(" cannot be read");
            const QString failure = AddFolder(zip, entry, name + QLatin1Char('/'));
            if (!failure.isEmpty()) return failure;
            continue;
        }
        // Refused before it is opened, since opening a pipe for reading can wait without end for a
        // writer.
        if (!fs::is_regular_file(status)) return Quoted(path) + QStringLiteral(" is not a regular file");
        if (!Readable(entry)) return Quoted(path) + QStringLiteral(" cannot be read");
        if (!zip.AddFile(name, path, QFileInfo(path).lastModified()))
            return Quoted(path) + QStringLiteral(" could not be added: ") + zip.ErrorText();
    }
    return {};
}

// Whether the path lies in the folder or is the folder, links resolved.
bool Inside(const QString& path, const QString& folder)
{
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    QFileInfo info(path);
    // The archive usually does not exist yet and would resolve to empty text, so its parent is
    // resolved and the file name put back.
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (canonicalFolder.isEmpty() || parent.isEmpty()) return false;
    const QString target = parent + QLatin1Char('/') + info.fileName();
    // The added slash keeps siblings apart: with the folder /a/work, /a/work/out.zip is inside,
    // but /a/work2/out.zip is not.
    return target == canonicalFolder || target.startsWith(canonicalFolder + QLatin1Char('/'));
}

} // namespace

QString WriteArchive(const FolderItemPtr& archive, const FolderItemPtr& folder)
{
    if (!archive || !folder) return QStringLiteral("nothing to pack or no place to write it");
    const QString folderPath = folder->NativePath();
    const QString archivePath = archive->NativePath();
    // AddFolder tests only the subfolders before entering them, so the root is tested here.
    if (!folder->IsFolder() || folder->IsSymbolicLink() || !Readable(folder->Path()))
        return Quoted(folderPath) + QStringLiteral(" cannot be read");
    // Must come before the ZipWriter is made: the walk would otherwise meet the archive's own
    // unfinished file.
    if (Inside(archivePath, folderPath))
        return Quoted(archivePath) + QStringLiteral(" lies inside the folder it would pack");
    // What an earlier send-back killed part way left beside the package goes.
    if (!ZipWriter::RemoveLeftTemporaries(archivePath))
        VizuModule_Log::LogWarning(kMethod + QStringLiteral(" : A temporary file beside ") +
                                   Quoted(archivePath) + QStringLiteral(" could not be removed."));
    ZipWriter zip(archivePath);
    if (!zip.IsOpen()) return Quoted(archivePath) + QStringLiteral(" cannot be written: ") + zip.ErrorText();
    // The callback answers true to cancel. The exception is caught here so that it does not unwind
    // through the ZipWriter's own code.
    zip.SetProgress({}, [] {
        try {
            VizuTask::CheckThreadStop();
            return false;
        } catch (const ThreadEndException&) {
            return true;
        }
    });
    const QString failure = AddFolder(zip, folder->Path(), QString());
    if (!failure.isEmpty()) {
        zip.Discard();
        return failure;
    }
    if (!zip.Close()) {
        // Raises again the stop that the callback swallowed, so a cancelled Close ends as a
        // cancellation and not as a failure shown to the user.
        if (zip.WasCancelled()) VizuTask::CheckThreadStop();
        return Quoted(archivePath) + QStringLiteral(" could not be written: ") + zip.ErrorText();
    }
    return {};
}

bool Write(const FolderItemPtr& archive, const FolderItemPtr& folder)
{
    QString failure;
    try {
        failure = WriteArchive(archive, folder);
    } catch (const ThreadEndException&) {
        VizuModule_Log::LogWarning(kMethod +
                                   QStringLiteral(" : The send-back was cancelled; nothing was written."));
        // Passed on so that the task still ends; no dialog appears, as the user needs no reason
        // for a cancellation.
        throw;
    }
    if (failure.isEmpty()) return true;
    // The reasons carry no full stop, as it is added here: "/a/b" cannot be read becomes
    // QMSendBack.Write : "/a/b" cannot be read.
    VizuModule_Log::LogError(kMethod + QStringLiteral(" : ") + failure + QLatin1Char('.'));
    const auto values = std::make_shared<Dictionary>();
    values->SetValue(QStringLiteral("%1%"), Variant(failure));
    VizuGUIConstUtil_UI::ShowDialog(550, VizuGUIConstUtil_UI::g_Icon_Error, QStringLiteral("SendBackFailed"),
                                    true, QStringLiteral("OK"), QString(), QString(), values);
    return false;
}

void ShowFolder(const FolderItemPtr& folder)
{
    if (!folder) return;
    // A replacement takes over completely, so neither the file manager nor the message below is
    // reached.
    if (Shower()) return Shower()(folder);
    const QString path = folder->NativePath();
    if (FileManager()(path)) return;
    // Nothing else shows that the package was made: say where it is.
    VizuModule_Log::LogInfo(QStringLiteral("QMSendBack.ShowFolder : No file manager shows ") + path +
                            QLatin1Char('.'));
    const auto values = std::make_shared<Dictionary>();
    values->SetValue(QStringLiteral("%1%"), Variant(path));
    VizuGUIConstUtil_UI::ShowDialog(550, VizuGUIConstUtil_UI::g_Icon_Info, QStringLiteral("SendBackSaved"),
                                    true, QStringLiteral("OK"), QString(), QString(), values);
}

void SetFileManagerForTests(std::function<bool(const QString& folder)> opener)
{
    // An empty function is exchanged for the real opener here, which keeps the unchecked call in
    // ShowFolder valid.
    FileManager() = opener ? std::move(opener) : OpenInFileManager;
}

void SetFolderShowerForTests(std::function<void(const FolderItemPtr&)> shower)
{
    Shower() = std::move(shower);
}

void Setup()
{
    // Write is handed over rather than WriteArchive, so failures are already logged and told when
    // the assignment gets false.
    QMRecipientAssignment::SetSendBackWriter(&Write, &ShowFolder);
}

} // namespace QMSendBack
