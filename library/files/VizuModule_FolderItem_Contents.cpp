#include "framework/Exceptions.h"
#include "framework/FileRead.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_Strings.h"
#include "library/core/VizuModule_Strings_Escapes.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/localization/VizuLanguages.h"
#include "library/ui/VizuModule_Alert.h"

#include <mutex>
#include <QCryptographicHash>
#include <QFile>
#include <set>

using VizuModule_Log::e_Guard;

namespace VizuModule_FolderItem {
namespace {

const QString kGetContents = QStringLiteral("VizuModule_FolderItem.GetContents");
const QString kSetContents = QStringLiteral("VizuModule_FolderItem.SetContents");

bool WriteFailed(int code)
{
    VizuModule_Log::LogError(kSetContents + QStringLiteral(" : Write failed with error: ") +
                             QString::number(code));
    return false;
}

bool NotCreated(const FolderItemPtr& file, const QString& path)
{
    VizuModule_Log::LogError(kSetContents + QStringLiteral(" : ") + path +
                             QStringLiteral(" could not be created, permissions:") +
                             GetPermissionsString(file));
    return false;
}

bool Write(const FolderItemPtr& file, const QString& path, const QByteArray& bytes, bool append)
{
    // A replaced file goes through a temporary file, so a failed write leaves
    // the old one as it was.
    const FolderItem::WriteResult result =
        append ? file->AppendContents(bytes) : file->ReplaceContents(bytes);
    if (!result.opened) return NotCreated(file, path);
    return result.error == 0 || WriteFailed(result.error);
}

// The files the user was told of in this run.
std::mutex g_ToldLock;
std::set<QString> g_Told;

bool FirstTelling(const QString& path)
{
    const std::lock_guard lock(g_ToldLock);
    return g_Told.insert(path).second;
}

} // namespace

void TellNotRegular(const FolderItemPtr& file)
{
    if (!file) return;
    const QString path = file->NativePath();
    VizuModule_Log::LogError(QStringLiteral("VizuModule_FolderItem.TellNotRegular : \"") + path +
                             QStringLiteral("\" is not a regular file and is not read."));
    // Told in words once there is a language to tell it in; the language file
    // itself is read before, and told again when the language is set.
    if (!VizuLanguages::HasLanguage() || !FirstTelling(path)) return;
    // From the event loop, never from inside the reading, whose caller may
    // hold a lock the alert's own loop would wait for; before anything shown
    // after it, so that the cause is read before what follows from it.
    VizuModule_Alert::AlertErrorLater(
        VizuConstUtil_Language::GetTextMessage(QStringLiteral("FileNotRegular"), false)
            .replace(QStringLiteral("%1%"), path));
}

FileRead::e_Opened OpenToRead(const FolderItemPtr& file, QFile& in)
{
    if (!file) return FileRead::e_Opened::Missing;
    const FileRead::e_Opened opened =
        FileRead::Open(in, QFile::encodeName(file->NativePath()), FileRead::e_Links::Followed);
    if (opened == FileRead::e_Opened::NotRegular) TellNotRegular(file);
    return opened;
}

QString GetContents(const FolderItemPtr& file)
{
    DebugCheckFile(kGetContents, file, QString(), e_FolderItem_State::Readable);
    const QString path = GetPath(file);
    QFile in;
    QByteArray bytes;
    const auto opened = VizuModule_Log::Guard(kGetContents, e_Guard::Handler, [&] {
        if (file->IsFolder() || OpenToRead(file, in) != FileRead::e_Opened::Opened) return false;
        bytes = in.readAll();
        return in.error() == QFileDevice::NoError;
    });
    if (!opened.value_or(false)) {
        // "openend" is how this line has always been spelt; those who read the logs search for it.
        VizuModule_Log::LogError(kGetContents + QStringLiteral(" : ") + path +
                                 QStringLiteral(" could not be openend, permissions:") +
                                 GetPermissionsString(file));
        return {};
    }
    return bytes.isEmpty() ? QString() : VizuModule_Strings::ApplyBOM(bytes);
}

QString GetFileContents(const FolderItemPtr& file)
{
    if (!CheckFile(QStringLiteral("VizuModule_FolderItem.GetFileContents"), file, QString(),
                   e_FolderItem_State::Readable))
        return {};
    return GetContents(file);
}

bool SetContents(const FolderItemPtr& file, const QString& text, bool append)
{
    DebugCheckFile(kSetContents, file, QString(), e_FolderItem_State::Writable);
    const QString path = GetPath(file);
    const auto written = VizuModule_Log::Guard(kSetContents, e_Guard::Handler,
                                               [&] { return Write(file, path, text.toUtf8(), append); });
    return written ? *written : NotCreated(file, path);
}

bool SetFileContents(const FolderItemPtr& file, const QString& text)
{
    return CheckFile(QStringLiteral("VizuModule_FolderItem.SetFileContents"), file, QString(),
                     e_FolderItem_State::Writable) &&
           SetContents(file, text, false);
}

bool HoldsContents(const FolderItemPtr& file, const QByteArray& bytes)
{
    if (!file || file->IsSymbolicLink() || !file->Exists() || file->IsFolder()) return false;
    QFile in;
    if (!FileRead::OpenRegular(in, QFile::encodeName(file->NativePath()), FileRead::e_Links::Refused) ||
        in.size() != bytes.size())
        return false;
    const QByteArray held = in.readAll();
    return in.error() == QFileDevice::NoError && held == bytes;
}

bool AppendContents(const FolderItemPtr& file, const QString& text)
{
    return SetContents(file, text, true);
}

bool AppendFileContents(const FolderItemPtr& file, const QString& text)
{
    return CheckFile(QStringLiteral("VizuModule_FolderItem.AppendFileContents"), file, QString(),
                     e_FolderItem_State::Writable) &&
           AppendContents(file, text);
}

QByteArray GetMD5(const FolderItemPtr& file)
{
    const QString method = QStringLiteral("VizuModule_FolderItem.GetMD5");
    try {
        if (!CheckFile(method, file, QString(), e_FolderItem_State::Readable)) return {};
        QFile in;
        if (OpenToRead(file, in) != FileRead::e_Opened::Opened) return {};
        // Read in pieces: a document may be far larger than memory allows.
        QCryptographicHash hash(QCryptographicHash::Md5);
        QByteArray buffer(1 << 16, Qt::Uninitialized);
        qint64 total = 0;
        for (;;) {
            const qint64 n = in.read(buffer.data(), buffer.size());
            if (n < 0) return {};
            if (n == 0) break;
            hash.addData(QByteArrayView(buffer.constData(), n));
            total += n;
        }
        if (total == 0) return {};
        QByteArray result;
        for (const char byte : hash.result())
            result +=
                "00" +
                QByteArray::number(static_cast<unsigned char>(byte), 16).toUpper().rightJustified(2, '0');
        return result;
    } catch (const std::exception& e) {
        VizuModule_Log::Print(e, method);
    }
    return {};
}

QString ReadPreferences(const FolderItemPtr& file, const QString& method, const QString& label,
                        bool HandleInvalid, bool DeleteInvalid)
{
    const QString own = QStringLiteral("VizuModule_FolderItem.ReadPreferences");
    if (!VizuConstUtil_ValidObj::CheckIsValid(own, file, label, true)) return {};
    // Unreadable even after the user is given read and write: invalid. A folder
    // in the file's place is never taken for an invalid file (nor deleted).
    const bool invalid = !CheckFile(own, file, QString(), e_FolderItem_State::Readable) && file->Exists() &&
                         !file->IsFolder() && GiveUserReadWrite(file) &&
                         !CheckFile(own, file, QString(), e_FolderItem_State::Readable);
    if (invalid) {
        if (!HandleInvalid) return {};
        if (DeleteInvalid) {
            DeleteVizu(file, false);
            if (file->Exists())
                VizuModule_Log::LogError(method + QStringLiteral(" : ") + label +
                                         QStringLiteral(" file couldn't be deleted."));
        } else {
            VizuModule_Log::LogError(method + QStringLiteral(" : Invalid ") + label +
                                     QStringLiteral(" file."));
        }
        return {};
    }
    const QString text = GetContents(file);
    if (!VizuModule_Strings::CheckString(method, text, label + QStringLiteral(" file"))) return {};
    VizuModule_Log::LogInfo(method + QStringLiteral(" : Opened & read ") + label + QStringLiteral(" file."));
    return text.trimmed();
}

} // namespace VizuModule_FolderItem
