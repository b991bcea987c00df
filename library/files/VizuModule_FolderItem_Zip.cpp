#include "library/files/VizuModule_FolderItem_Zip.h"

#include "framework/FileRead.h"
#include "framework/VirtualVolume.h"
#include "framework/ZipArchive.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_FolderItem_Support.h"
#include "library/files/VizuModule_Log.h"

#include <filesystem>
#include <map>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <utility>
#include <vector>

namespace VizuModule_FolderItem {
namespace {

namespace fs = std::filesystem;
using State = e_FolderItem_State;

const QString kMimetype = QStringLiteral("mimetype");

QString Quoted(const FolderItemPtr& item)
{
    return QLatin1Char('"') + GetFolderItemPath(item) + QLatin1Char('"');
}

bool IsUtf8Name(const FolderItem& item)
{
    const std::string raw = item.Path().filename().string();
    return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size())).toStdString() == raw;
}

// The entries of a folder, each a child that is zipped; the archive itself
// and the names to skip (an IDML package's "mimetype" already written, a
// staging folder's mark) are left out.
void ZipFolderEntries(const ZipWriterPtr& zip, const FolderItemPtr& folder, const QString& prefix,
                      const QStringList& namesToSkip, const FolderItemPtr& archive)
{
    const QString method = QStringLiteral("VizuModule_FolderItem.ZipChildFolder");
    for (const FolderItemPtr& entry : folder->Children()) {
        if (!CheckFolderItem(method, entry, GetPath(folder) + QStringLiteral(" Folderitem"), State::Readable,
                             e_FolderItem_Type::Any)) {
            zip->MarkFailed(GetPath(entry) + QStringLiteral(" cannot be read"));
            continue;
        }
        if (namesToSkip.contains(entry->Name())) continue;
        if (archive && entry->Path() == archive->Path()) continue;
        // Entry names are UTF-8 text, and a name that is not cannot even be reopened by its text.
        if (!IsUtf8Name(*entry)) {
            VizuModule_Log::LogError(method + QStringLiteral(" : ") + Quoted(entry) +
                                     QStringLiteral(" cannot be zipped: its name is not UTF-8 text."));
            zip->MarkFailed(GetPath(entry) + QStringLiteral(" has a name that is not UTF-8 text"));
            continue;
        }
        // Links are never stored: a link out of the tree would pack what lies outside it.
        if (entry->IsSymbolicLink()) {
            VizuModule_Log::LogWarning(method + QStringLiteral(" : \"") + GetPath(entry) +
                                       QStringLiteral("\" is a symbolic link and is left out."));
            continue;
        }
        if (entry->IsFolder())
            ZipChildFolder(Variant(zip), entry, prefix, true);
        else
            ZipChildFile(Variant(zip), entry, prefix);
    }
}

// The parts of an entry name exactly as the file system takes them: blanks
// are part of a name, empty and "." parts name nothing.
QStringList EntryParts(const QString& name)
{
    QStringList parts;
    for (const QString& part : name.split(QLatin1Char('/'))) {
        if (!part.isEmpty() && part != QStringLiteral(".")) parts.append(part);
    }
    return parts;
}

// Where each entry lands, so that two entries never write one file: a file
// may not stand where another file, or a folder another entry needs, lands.
// Names that differ only in letter case land on one file where the file
// system ignores case, and a reader of the folder may take either: they collide.
class Landings
{
public:
    // The name of an earlier entry this one collides with; empty when none.
    QString Add(const QString& name)
    {
        const QStringList parts = EntryParts(name);
        const bool folder = name.endsWith(QLatin1Char('/'));
        QString path;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            path += QLatin1Char('/') + parts[i];
            const bool isFolder = folder || i + 1 < parts.size();
            const auto [it, added] = m_paths.try_emplace(path.toCaseFolded(), Landing{isFolder, name});
            if (!added && (!isFolder || !it->second.folder)) return it->second.name;
        }
        return {};
    }

private:
    struct Landing
    {
        bool folder;
        QString name;
    };
    std::map<QString, Landing> m_paths;
};

// Entries that Unzip would refuse as landing on one file (names that differ
// only in letter case, which a folder here may hold): the archive is not written.
void MarkCollidingEntries(ZipWriter& zip, const FolderItemPtr& folder)
{
    Landings landings;
    for (const QString& name : zip.EntryNames()) {
        const QString earlier = landings.Add(name);
        if (earlier.isEmpty()) continue;
        const QString path = GetFolderItemPath(folder) + QLatin1Char('/');
        VizuModule_Log::LogError(QStringLiteral("VizuModule_FolderItem.Zip : \"") + path + name +
                                 QStringLiteral("\" cannot be zipped beside \"") + path + earlier +
                                 QStringLiteral("\": unzipped, the two would land on one file."));
        zip.MarkFailed(path + name + QStringLiteral(" lands where ") + path + earlier +
                       QStringLiteral(" does"));
        return;
    }
}

// Whether the way from the destination to the entry passes no symbolic link
// among the parts that exist already (the rest is created fresh).
bool PassesNoLink(const FolderItemPtr& destination, const QStringList& parts)
{
    fs::path path = destination->Path();
    for (const QString& part : parts) {
        path /= part.toStdString();
        std::error_code ec;
        const auto status = fs::symlink_status(path, ec);
        if (ec || !fs::exists(status)) return true;
        if (fs::is_symlink(status)) return false;
    }
    return true;
}

// Why an entry must not be unpacked; empty when it may.
QString RefusalReason(const ZipReader::Entry& entry)
{
    if (entry.name.isEmpty()) return QStringLiteral("its name cannot be read");
    if (!ArchiveLimits::IsSafeEntryName(entry.name))
        return QStringLiteral("its name is absolute or leads out of the destination");
    if (EntryParts(entry.name).isEmpty()) return QStringLiteral("its name is empty");
    if (entry.isSymbolicLink) return QStringLiteral("it is a symbolic link");
    if (entry.isEncrypted) return QStringLiteral("it is encrypted");
    return {};
}

// Looks at every entry before anything is written: one refused entry refuses
// the whole archive.
bool CheckEntries(ZipReader& reader, const FolderItemPtr& destination, const UnzipLimits& limits)
{
    const QString method = QStringLiteral("VizuModule_FolderItem.Unzip");
    const int64_t count = reader.Count();
    if (count > limits.maxEntries) {
        VizuModule_Log::LogError(method + QStringLiteral(" : The archive holds ") + QString::number(count) +
                                 QStringLiteral(" entries, more than the ") +
                                 QString::number(limits.maxEntries) + QStringLiteral(" allowed."));
        return false;
    }
    int64_t total = 0;
    Landings landings;
    for (int64_t i = 0; i < count; ++i) {
        const ZipReader::Entry entry = reader.EntryAt(i);
        QString reason = RefusalReason(entry);
        if (reason.isEmpty() && !PassesNoLink(destination, EntryParts(entry.name)))
            reason = QStringLiteral("it leads through a symbolic link");
        if (reason.isEmpty()) {
            if (const QString earlier = landings.Add(entry.name); !earlier.isEmpty())
                reason = QStringLiteral("it lands where the entry \"") + earlier + QStringLiteral("\" does");
        }
        if (reason.isEmpty()) {
            total += entry.size;
            if (entry.size < 0 || total > limits.maxUnpackedBytes)
                reason = QStringLiteral("the archive unpacks to more than ") +
                         QString::number(limits.maxUnpackedBytes) + QStringLiteral(" bytes");
        }
        if (!reason.isEmpty()) {
            VizuModule_Log::LogError(method + QStringLiteral(" : Refusing entry \"") + entry.name +
                                     QStringLiteral("\" since ") + reason + QLatin1Char('.'));
            return false;
        }
    }
    return true;
}

// Writes one file entry into a new file beside the item that then takes the
// item's place, so a failed entry leaves neither a partial file nor a damaged
// old one. (No flush to disk per entry: a package holds hundreds of them.)
bool ExtractFile(ZipReader& reader, int64_t index, const ZipReader::Entry& entry, const FolderItemPtr& item,
                 QString& error)
{
    if (item->IsFolder()) {
        error = QStringLiteral("a folder of that name exists");
        return false;
    }
    QFile out;
    for (int attempt = 0; attempt < 100 && !out.isOpen(); ++attempt) {
        out.setFileName(item->NativePath() + QStringLiteral(".unzip-") +
                        QString::number(QRandomGenerator::global()->generate(), 36));
        out.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    }
    if (!out.isOpen()) {
        error = out.errorString();
        return false;
    }
    bool ok = reader.Extract(index, out, entry.size);
    error = ok ? QString() : reader.ErrorText();
    out.close();
    if (ok && out.error() != QFileDevice::NoError) {
        ok = false;
        error = out.errorString();
    }
    std::error_code ec;
    if (ok) {
        fs::rename(out.fileName().toStdString(), item->Path(), ec);
        if (ec) {
            ok = false;
            error = QString::fromStdString(ec.message());
        }
    }
    if (!ok) {
        QFile::remove(out.fileName());
        return false;
    }
    // The creation date cannot be set here; the modification date carries the entry's date.
    if (entry.date.isValid()) item->SetModificationDate(entry.date);
    return true;
}

// The entry's item below the destination under its exact name, the
// destination and the entry's folders made on the way; nil, with the reason,
// when a part is no folder.
FolderItemPtr ExactItem(const FolderItemPtr& destination, const QStringList& parts, QString& error)
{
    FolderItemPtr current = destination;
    for (qsizetype i = -1; i + 1 < parts.size(); ++i) {
        if (i >= 0) current = current->Child(parts[i]);
        if (!current->Exists() && !current->CreateAsFolder()) {
            error = QStringLiteral("its folder cannot be created");
            return {};
        }
        if (!current->IsFolder() || current->IsSymbolicLink()) {
            error = QStringLiteral("a file stands where its folder belongs");
            return {};
        }
    }
    return current->Child(parts.last());
}

bool ExtractEntry(ZipReader& reader, int64_t index, const FolderItemPtr& destination)
{
    const QString method = QStringLiteral("VizuModule_FolderItem.Unzip");
    const ZipReader::Entry entry = reader.EntryAt(index);
    QString error;
    const FolderItemPtr item = ExactItem(destination, EntryParts(entry.name), error);
    if (!item) {
        if (error.isEmpty()) error = QStringLiteral("its item cannot be made");
    } else if (!item->IsSameOrInside(*destination) || item->IsSymbolicLink()) {
        error = QStringLiteral("it would land outside the destination");
    } else if (!CheckFolderItem(method, item, QString(), State::Writable, e_FolderItem_Type::Any)) {
        error = QStringLiteral("it cannot be written");
    } else if (entry.name.endsWith(QLatin1Char('/'))) {
        if (!item->CreateAsFolder()) error = QStringLiteral("its folder cannot be created");
    } else {
        ExtractFile(reader, index, entry, item, error);
    }
    if (error.isEmpty()) return true;
    VizuModule_Log::LogError(method + QStringLiteral(" : Entry \"") + entry.name +
                             QStringLiteral("\" could not be unpacked: ") + error);
    return false;
}

void LogReaderStatus(int status)
{
    switch (status) {
    case ZipReader::kInternalError:
        VizuModule_Log::LogWarning(
            QStringLiteral("VizuModule_FolderItem.Unzip : ZipMBS encountered an Internal Error"));
        break;
    case ZipReader::kBadZipFile:
        VizuModule_Log::LogWarning(
            QStringLiteral("VizuModule_FolderItem.Unzip : ZipMBS encountered a Bad Zip File Error"));
        break;
    case ZipReader::kParamError:
        VizuModule_Log::LogWarning(
            QStringLiteral("VizuModule_FolderItem.Unzip : ZipMBS encountered a Parameter Error"));
        break;
    default:
        break;
    }
}

std::unique_ptr<ZipReader> OpenArchive(const FolderItemPtr& archive)
{
    // An archive inside a virtual volume is read whole first.
    if (VirtualVolume::Of(archive)) {
        const std::optional<QByteArray> bytes = FileRead::ReadRegular(archive->NativePath());
        if (!bytes) return ZipReader::OpenFile(archive->NativePath());
        return ZipReader::OpenBytes(*bytes);
    }
    return ZipReader::OpenFile(archive->NativePath());
}

bool UnzipEntries(const FolderItemPtr& archive, const FolderItemPtr& destination, const UnzipLimits& limits)
{
    const QString method = QStringLiteral("VizuModule_FolderItem.Unzip");
    if (!CheckFolder(method, destination, QStringLiteral("Zip Destination Folder"), State::Writable))
        return false;
    if (!archive) return false;
    const auto reader = OpenArchive(archive);
    if (reader->Status() != ZipReader::kOk) {
        LogReaderStatus(reader->Status());
        return false;
    }
    if (!CheckEntries(*reader, destination, limits)) return false;
    for (int64_t i = 0; i < reader->Count(); ++i) {
        if (!ExtractEntry(*reader, i, destination)) return false;
    }
    return true;
}

// The first symbolic link in the destination where the volume's tree has an
// item: copying would write through it. Nil when there is none.
FolderItemPtr LinkOnTheWay(const FolderItemPtr& root, const FolderItemPtr& destination)
{
    std::vector<std::pair<fs::path, fs::path>> folders{{root->Path(), destination->Path()}};
    while (!folders.empty()) {
        const auto [from, to] = folders.back();
        folders.pop_back();
        std::error_code ec;
        for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path target = to / it->path().filename();
            const auto status = fs::symlink_status(target, ec);
            if (fs::is_symlink(status)) return FolderItem::FromPath(target);
            if (fs::is_directory(status) && it->is_directory(ec) && !it->is_symlink(ec))
                folders.emplace_back(it->path(), target);
        }
    }
    return {};
}

} // namespace

bool ZipFile(const FolderItemPtr& archive, const FolderItemPtr& folder)
{
    const QString method = QStringLiteral("VizuModule_FolderItem.ZipFile");
    if (!CheckFile(method, archive, QStringLiteral("Zip File"), State::Writable) ||
        !CheckFolder(method, folder, QString(), State::Readable))
        return false;
    return Zip(archive, folder);
}

namespace {

// The closed writer of a new archive of the folder; nil when it failed.
std::shared_ptr<ZipWriter> ZipWritten(const FolderItemPtr& archive, const FolderItemPtr& folder,
                                      bool unplaced)
{
    const QString method = QStringLiteral("VizuModule_FolderItem.Zip");
    DebugCheckFile(method, archive, QStringLiteral("Zip File"), State::Writable);
    const auto failed = [&](const QString& reason) -> std::shared_ptr<ZipWriter> {
        if (!reason.isEmpty()) VizuModule_Log::LogError(method + QStringLiteral(" : ") + reason);
        VizuModule_Log::LogError(method + QStringLiteral(" : ") + Quoted(folder) +
                                 QStringLiteral(" could not be zipped into ") + Quoted(archive) +
                                 QLatin1Char('.'));
        return nullptr;
    };
    if (!CheckFolder(method, folder, QString(), State::Readable)) return failed({});
    if (!archive) return failed({});

    const auto zip = std::make_shared<ZipWriter>(archive->NativePath());
    if (!zip->IsOpen()) return failed(zip->ErrorText());
    if (unplaced) zip->KeepUnplaced();
    // The IDML format wants "mimetype" as the first entry, uncompressed.
    QStringList skip;
    // The mark of a staging folder made here is no part of what it holds.
    if (const FolderItemPtr mark = folder->Child(ZipWriter::StagingMark());
        mark->IsRegularFile() && !mark->IsSymbolicLink())
        skip << mark->Name();
    const FolderItemPtr mimetype = folder->Child(kMimetype);
    std::error_code ec;
    if (fs::is_regular_file(fs::symlink_status(mimetype->Path(), ec))) {
        if (!CheckFile(method, mimetype, QString(), State::Readable))
            zip->MarkFailed(GetPath(mimetype) + QStringLiteral(" cannot be read"));
        else
            zip->AddFile(kMimetype, mimetype->NativePath(), mimetype->ModificationDate(),
                         ZipWriter::Method::Store);
        skip << kMimetype;
    }
    if (!zip->HasFailed() && CheckFolder(QStringLiteral("VizuModule_FolderItem.ZipChildFolder"), folder,
                                         QString(), State::Readable))
        ZipFolderEntries(zip, folder, QString(), skip, archive);
    if (!zip->HasFailed()) MarkCollidingEntries(*zip, folder);
    // What could not be added has been logged already; a failed close has not.
    const bool entriesFailed = zip->HasFailed();
    if (!zip->Close()) return failed(entriesFailed ? QString() : zip->ErrorText());
    return zip;
}

} // namespace

bool Zip(const FolderItemPtr& archive, const FolderItemPtr& folder)
{
    return ZipWritten(archive, folder, false) != nullptr;
}

std::shared_ptr<ZipWriter> ZipUnplaced(const FolderItemPtr& archive, const FolderItemPtr& folder)
{
    return ZipWritten(archive, folder, true);
}

void ZipChildFolder(const Variant& zip, const FolderItemPtr& folder, const QString& prefix, bool addName)
{
    const QString method = QStringLiteral("VizuModule_FolderItem.ZipChildFolder");
    VizuConstUtil_ValidObj::DebugCheckIsValid(method, zip, QStringLiteral("Zip Object"), true);
    DebugCheckFolder(method, folder, QStringLiteral("Folder"), State::Readable);
    const auto writer = zip.ToObjectAs<ZipWriter>();
    if (!writer) return;
    if (!CheckFolder(method, folder, QString(), State::Readable)) {
        writer->MarkFailed(GetFolderItemPath(folder) + QStringLiteral(" cannot be read"));
        return;
    }
    const QString folderPrefix = addName ? prefix + folder->Name() + QLatin1Char('/') : prefix;
    ZipFolderEntries(writer, folder, folderPrefix, {}, nullptr);
}

void ZipChildFile(const Variant& zip, const FolderItemPtr& file, const QString& prefix)
{
    const QString method = QStringLiteral("VizuModule_FolderItem.ZipChildFile");
    VizuConstUtil_ValidObj::DebugCheckIsValid(method, zip, QStringLiteral("Zip Object"), true);
    DebugCheckFile(method, file, QStringLiteral("File"), State::Readable);
    const auto writer = zip.ToObjectAs<ZipWriter>();
    if (!writer) return;
    if (!CheckFile(method, file, QString(), State::Readable)) {
        writer->MarkFailed(GetFolderItemPath(file) + QStringLiteral(" cannot be read"));
        return;
    }
    // A pipe or device would block the archive or fill it without end.
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(file->Path(), ec))) {
        VizuModule_Log::LogError(method + QStringLiteral(" : ") + Quoted(file) +
                                 QStringLiteral(" is not a regular file and cannot be added."));
        writer->MarkFailed(GetPath(file) + QStringLiteral(" is not a regular file"));
        return;
    }
    if (!writer->AddFile(prefix + file->Name(), file->NativePath(), file->ModificationDate()))
        VizuModule_Log::LogError(method + QStringLiteral(" : ") + Quoted(file) +
                                 QStringLiteral(" could not be added: ") + writer->ErrorText());
}

bool UnzipFile(const FolderItemPtr& archive, const FolderItemPtr& destination)
{
    const QString method = QStringLiteral("VizuModule_FolderItem.UnzipFile");
    if (!CheckFile(method, archive, QString(), State::Readable) ||
        !CheckFolder(method, destination, QStringLiteral("Zip Destination Folder"), State::Writable))
        return false;
    return Unzip(archive, destination);
}

bool Unzip(const FolderItemPtr& archive, const FolderItemPtr& destination)
{
    return Unzip(archive, destination, UnzipLimits());
}

bool Unzip(const FolderItemPtr& archive, const FolderItemPtr& destination, const UnzipLimits& limits)
{
    const QString method = QStringLiteral("VizuModule_FolderItem.Unzip");
    DebugCheckFile(method, archive, QString(), State::Readable);
    if (UnzipEntries(archive, destination, limits)) return true;
    VizuModule_Log::LogError(method + QStringLiteral(" : ") + Quoted(archive) +
                             QStringLiteral(" could not be unzipped to ") + Quoted(destination) +
                             QLatin1Char('.'));
    return false;
}

bool SaveVirtualVolume(const FolderItemPtr& volumeFile, const FolderItemPtr& folder)
{
    const QString method = QStringLiteral("VizuModule_FolderItem.SaveVirtualVolume");
    DebugCheckFile(method, volumeFile, QString(), State::Writable);
    const auto failed = [&] {
        VizuModule_Log::LogError(method + QStringLiteral(" : ") + Quoted(folder) +
                                 QStringLiteral(" could not be packed into virtual volume ") +
                                 Quoted(volumeFile) + QLatin1Char('.'));
        return false;
    };
    if (!CheckFolder(method, folder, QString(), State::Readable) || !volumeFile) return failed();
    const bool existed = volumeFile->Exists();
    const VirtualVolumePtr volume =
        existed ? VirtualVolume::Open(volumeFile) : VirtualVolume::Create(volumeFile);
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(volume), QStringLiteral("Virtual Volume"),
                                              true))
        return failed();
    const FolderItemPtr root = volume->Root();
    // Whatever was not packed leaves the volume as it was; one made here goes again.
    const auto discard = [&] {
        volume->Discard();
        if (!existed) volumeFile->Delete();
        return failed();
    };
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(root), QStringLiteral("Virtual Volume Root"),
                                              true))
        return discard();
    if (!CopyVizu(folder, root, true, true, true) || !volume->Flush()) return discard();
    return true;
}

bool ExtractVirtualVolume(const FolderItemPtr& volumeFile, const FolderItemPtr& destination)
{
    const QString method = QStringLiteral("VizuModule_FolderItem.ExtractVirtualVolume");
    DebugCheckFile(method, volumeFile, QString(), State::Readable);
    const auto failed = [&] {
        VizuModule_Log::LogError(method + QStringLiteral(" : ") + Quoted(volumeFile) +
                                 QStringLiteral(" virtual volume could not be unpacked to ") +
                                 Quoted(destination) + QLatin1Char('.'));
        return false;
    };
    if (!CheckFolder(method, destination, QString(), State::Writable)) return failed();
    const VirtualVolumePtr volume = VirtualVolume::Open(volumeFile);
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(volume), QStringLiteral("Virtual Volume"),
                                              true))
        return failed();
    const FolderItemPtr root = volume->Root();
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(root), QStringLiteral("Virtual Volume Root"),
                                              true))
        return failed();
    // Reading leaves the volume file as it is, whatever the copy does to the tree.
    volume->Discard();
    if (const FolderItemPtr link = LinkOnTheWay(root, destination)) {
        VizuModule_Log::LogError(method + QStringLiteral(" : Refusing \"") + link->NativePath() +
                                 QStringLiteral("\" since it is a symbolic link."));
        return failed();
    }
    if (!detail::CopyContentsIntoHeldFolder(root, destination)) return failed();
    return true;
}

} // namespace VizuModule_FolderItem
