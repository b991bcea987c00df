/*
 * Reads and writes preference files of "key=value" lines with an optional checksum, and keeps the
 * user and machine tables filled from them in one global store. A load takes the file or its
 * backup, parses it both with and without escapes, lets the checksum choose the reading and lays
 * the entries over the defaults. A save completes a temporary file, backs up the present one,
 * renames the new one into place and drops the backup. The store is reached under one recursive
 * mutex, and busy keys stop a load or save from re-entering itself. Setup has to run first,
 * because it creates the file items the loads and saves work on.
 */
#include "library/data/VizuModule_Preferences.h"

#include "framework/AppBundle.h"
#include "framework/Edition.h"
#include "framework/Exceptions.h"
#include "framework/FileRead.h"
#include "framework/FileWrite.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuConstUtil_Dictionary.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_Strings.h"
#include "library/data/VizuPrefs.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QTemporaryFile>
#include <unistd.h>

namespace VizuModule_Preferences {

namespace {

using VizuModule_FolderItem::e_FolderItem_State;

const QString kCheckSum = VizuPrefs::kCheckSum.Key();
// The first line of a file whose keys and values are written with escapes.
// Only the program's own writer puts it there, and only when an entry needed
// an escape; every other file (a command file from the layout application's
// scripts, a file from before escapes) is read as it stands.
const QString kEscapeMark = QStringLiteral("\\escaped");
// Stripped from a stored checksum before it is compared.
const QString kMarker1 = QStringLiteral("7F3A9C1E5B2D4086E1A7C3F95D0B2846");
const QString kMarker2 = QStringLiteral("2E8B4D6F0A1C3E5F7B9D1F3A5C7E9B0D");

// Preference files never carry an execute bit; the user's own file is for
// the user alone.
constexpr int kSharedMode = 0644;
constexpr int kPrivateMode = 0600;

QString Info(const QString& method, const QString& text)
{
    return method + QStringLiteral(" : ") + text;
}

// Nil when there is no file or it has no parent folder. HoldsUnread builds the same "-bak" name
// itself, so the suffix has to change in both places.
FolderItemPtr BackupOf(const FolderItemPtr& file)
{
    const FolderItemPtr parent = file ? file->Parent() : nullptr;
    if (!parent) return nullptr;
    return VizuModule_FolderItem::NewFolderItemChildVizu(file->Name() + QStringLiteral("-bak"), parent,
                                                         false);
}

// Anything that exists and is not a folder counts, pipes and devices included; SavePrefs therefore
// asks IsRegularFile separately before it copies.
bool IsFile(const FolderItemPtr& item)
{
    return item && item->Exists() && !item->IsFolder();
}

// New content for a file, written beside it and renamed over it only when
// complete, so the file is always either the old one or the new one. An
// uncommitted temporary file is removed.
class ReplacingWrite
{
public:
    // The temporary file shares the target's folder because a rename cannot cross file systems.
    // QTemporaryFile fills in the XXXXXX with a unique ending.
    explicit ReplacingWrite(const FolderItemPtr& target)
        : m_target(target), m_temp(target->NativePath() + QStringLiteral("-tmp-XXXXXX"))
    {
    }

    bool Write(const QByteArray& bytes, int mode, QString* error)
    {
        if (!m_temp.open()) {
            *error = m_temp.errorString();
            return false;
        }
        if (const QString reason = FileWrite::WriteAll(m_temp, bytes); !reason.isEmpty()) {
            *error = reason;
            return false;
        }
        // The bytes must reach the disk before Commit renames the file. Otherwise a power loss
        // could leave the target's name on incomplete content.
        if (::fsync(m_temp.handle()) != 0) {
            *error = FileWrite::Reason(errno);
            return false;
        }
        // QTemporaryFile creates its file for the owner alone, so a shared file needs its mode
        // set. Doing it before the rename means the target never shows up with the wrong one.
        if (!FolderItem::FromPath(m_temp.fileName())->SetPermissions(mode)) {
            *error = QStringLiteral("permissions could not be set");
            return false;
        }
        m_temp.close();
        return true;
    }

    // Needs a successful Write before it. When the rename fails, the target is untouched and the
    // destructor removes the temporary file.
    bool Commit(QString* error)
    {
        if (std::rename(QFile::encodeName(m_temp.fileName()).constData(),
                        QFile::encodeName(m_target->NativePath()).constData()) != 0) {
            *error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        // The file now carries the target's name, so the destructor must no longer try to remove
        // it under its temporary one.
        m_temp.setAutoRemove(false);
        return true;
    }

private:
    FolderItemPtr m_target;
    QTemporaryFile m_temp;
};

// For callers with nothing to do between the two steps. SavePrefs runs them separately so that it
// can make the backup in between.
bool WriteReplacing(const FolderItemPtr& target, const QByteArray& bytes, int mode, QString* error)
{
    ReplacingWrite write(target);
    return write.Write(bytes, mode, error) && write.Commit(error);
}

// The file holds these bytes with this mode already: writing them again
// would cost the syncs and change nothing but its date.
bool HoldsAlready(const FolderItemPtr& file, const QByteArray& bytes, int mode)
{
    // The mode is compared too, so a file with the right bytes but the wrong permissions is still
    // written again.
    return file && file->Permissions() == mode && VizuModule_FolderItem::HoldsContents(file, bytes);
}

// An exact copy, modification date included, so the backup of a file never
// looks newer than the file written after it.
bool CopyReplacing(const FolderItemPtr& origin, const FolderItemPtr& target, int mode, QString* error)
{
    QFile in;
    if (!FileRead::OpenRegular(in, QFile::encodeName(origin->NativePath()), FileRead::e_Links::Followed)) {
        *error = QStringLiteral("it cannot be read as a regular file");
        return false;
    }
    const QByteArray bytes = in.readAll();
    // readAll returns whatever it got before an error, so without this check a truncated copy
    // could pass as a good backup.
    if (in.error() != QFileDevice::NoError) {
        *error = in.errorString();
        return false;
    }
    if (!WriteReplacing(target, bytes, mode, error)) return false;
    // ReconcileWithBackup compares the two dates and prefers the file on a tie. A save that stops
    // after the backup therefore still leads the next load to the file.
    target->SetModificationDate(origin->ModificationDate());
    return true;
}

int ModeFor(const FolderItemPtr& file, const QString& kind)
{
    if (IsFile(file)) {
        const int current = file->Permissions();
        // Keeps the read and write bits the file has, drops execute bits and group or other write,
        // and makes sure the owner can read and write: 0755 becomes 0644, 0640 stays 0640 and 0400
        // becomes 0600. A negative value means no mode is known, and the defaults below apply.
        if (current >= 0) return (current & kSharedMode) | kPrivateMode;
    }
    return kind == QLatin1String("user") ? kPrivateMode : kSharedMode;
}

// A line holds its key and value only when neither breaks the line, starts or
// ends with white space (the reader trims both), holds U+FEFF (at the start of
// the file it is read as a byte-order mark) nor, for the key, holds the "="
// that ends it. Such characters are written as escapes: "\\" for a
// backslash, "\n", "\r", "\t", and "\u" with four hexadecimal digits.
QString Escaped(const QString& text, bool isKey)
{
    QString out;
    out.reserve(text.size());
    // For an empty text this is -1, so the loop does not run.
    const qsizetype last = text.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (((i == 0 || i == last) && c.isSpace()) || (isKey && c == QLatin1Char('=')) ||
                 c == QChar(0xFEFF))
            out +=
                QStringLiteral("\\u") + QString::number(c.unicode(), 16).rightJustified(4, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// The escapes of Escaped undone; a backslash before anything else stays.
QString Unescaped(const QString& text)
{
    if (!text.contains(QLatin1Char('\\'))) return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash at the very end has no next character and is kept as it stands.
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (c != QLatin1Char('\\') || next.isNull()) {
            out += c;
            continue;
        }
        bool hex = false;
        const ushort code = next == QLatin1Char('u') ? text.mid(i + 2, 4).toUShort(&hex, 16) : 0;
        if (next == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else if (next == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (next == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (next == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (hex && text.mid(i + 2, 4).size() == 4) {
            out += QChar(code);
            i += 4;
        } else {
            // Only the backslash is taken here; the next turn copies the character after it, so
            // "\x" comes out as "\x".
            out += c;
            continue;
        }
        // Skips the character after the backslash. Two backslashes followed by "n" thus give one
        // backslash and an "n", not a line break.
        ++i;
    }
    return out;
}

// The halves of UTF-16 pairs that stand alone: UTF-8 cannot hold them.
qsizetype CountLoneSurrogates(const QString& text)
{
    // A high half followed by a low half is a valid pair and is stepped over as one. Either half
    // on its own counts, including a high half at the end of the text.
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            ++count;
    }
    return count;
}

QString ReplaceLoneSurrogates(const QString& text)
{
    // Uses the same pairing test as CountLoneSurrogates, so the number logged is the number
    // replaced. Each lone half gives way to one unit, and the length stays the same.
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out.at(i).isHighSurrogate() && i + 1 < out.size() && out.at(i + 1).isLowSurrogate())
            ++i;
        else if (out.at(i).isSurrogate())
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

// Whether the text needs an escape other than a backslash's own.
bool NeedsEscapes(const QString& text, bool isKey)
{
    // Backslashes alone do not call for escaping, because an unmarked file is read literally:
    // "C:\new" can stand as it is. Taking them out first can ask for escapes a little too often,
    // as with a backslash followed by a space at the start, but never too rarely.
    QString withoutBackslashes = text;
    withoutBackslashes.remove(QLatin1Char('\\'));
    return Escaped(withoutBackslashes, isKey) != withoutBackslashes;
}

// Plain "key=value" lines; only when an entry cannot stand on its line so,
// every entry is escaped and the file marked.
QString BuildText(const Dictionary& prefs)
{
    // Entries with an empty value are not written, so their keys have no say in whether the file
    // is escaped.
    bool escaped = false;
    for (const auto& [key, value] : prefs) {
        const QString valueText = value.ToText();
        escaped = escaped || (!valueText.isEmpty() &&
                              (NeedsEscapes(key.ToText(), true) || NeedsEscapes(valueText, false)));
    }
    // The mark covers the whole file, so once it is set every entry has to be escaped: a value
    // "C:\temp" is then written as "C:\\temp". The mark holds no "=", so no entry line can be
    // mistaken for it.
    QString text = escaped ? kEscapeMark + QLatin1Char('\n') : QString();
    for (const auto& [key, value] : prefs) {
        const QString valueText = value.ToText();
        // This matches the checksum that PrefsFileBytes asks for, which leaves out empty values as
        // well. On the next load such a key keeps whatever the defaults give it.
        if (valueText.isEmpty()) continue;
        text += escaped ? Escaped(key.ToText(), true) + QLatin1Char('=') + Escaped(valueText, false)
                        : key.ToText() + QLatin1Char('=') + valueText;
        text += QLatin1Char('\n');
    }
    return text;
}

// The entries of a preference text, escapes undone (`entries`) and as they
// stand (`literal`); whether the file carries the escape mark; lines without
// "=" are logged and skipped.
struct Entries
{
    Dictionary entries;
    Dictionary literal;
    bool marked = false;
};

Entries ParseEntries(const QString& text, const QString& method)
{
    Entries parsed;
    QString normalized = text;
    // The pair has to go first. Replacing single "\r" characters first would turn each "\r\n" into
    // two line breaks and add an empty line after every entry.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normalized.split(QLatin1Char('\n'));
    // split gives at least one element even for an empty text, so first() has something to return.
    if (lines.first().trimmed() == kEscapeMark) {
        parsed.marked = true;
        lines.removeFirst();
    }
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        // Only the first "=" divides the line: "a=b=c" gives the key "a" and the value "b=c".
        // Without one, indexOf answers -1 and the check below is handed 0.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!VizuConstUtil_Number::CheckPositiveNumber(method, static_cast<double>(equals + 1),
                                                       QStringLiteral("Preferences entry: ") + line, 1, -1))
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // Trimming came before the escapes are undone, so white space written as an escape
        // survives. Both readings are kept because for an unmarked file only the checksum can tell
        // which one is meant.
        parsed.entries.SetValue(Unescaped(key), Unescaped(value));
        parsed.literal.SetValue(key, value);
    }
    return parsed;
}

// The entries hold the checksum key; it is emptied.
bool ChecksumMatches(Dictionary& entries, const QString& checksumKey)
{
    QString stored = entries.Value(checksumKey).ToText();
    // The writer computed the checksum while this key was empty, so it must be empty here too. The
    // table stays changed even when the comparison fails.
    entries.SetValue(checksumKey, QString());
    stored.remove(kMarker1, Qt::CaseInsensitive);
    stored.remove(kMarker2, Qt::CaseInsensitive);
    const QByteArray storedBytes = stored.toUtf8();
    // Three forms are accepted: lower-cased without empty entries, which is what PrefsFileBytes
    // writes, then with letter case kept, without and with the keys of empty entries.
    return storedBytes == MD5Prefs(entries, false, true) || storedBytes == MD5Prefs(entries, false, false) ||
           storedBytes == MD5Prefs(entries, true, false);
}

// The reading of the file that its checksum accepts: a marked file with its
// escapes undone; any other as it stands, or (written with escapes before
// files were marked) with them undone; nil for neither.
Dictionary* AcceptedReading(Entries& parsed, const QString& checksumKey)
{
    if (!VizuConstUtil_Dictionary::CheckDictKey(QStringLiteral("VizuModule_Preferences.LoadPrefs"),
                                                parsed.entries, checksumKey))
        return nullptr;
    // ChecksumMatches runs only when the literal table has the key. A failed match falls through
    // to the unescaped reading.
    if (!parsed.marked && parsed.literal.HasKey(checksumKey) && ChecksumMatches(parsed.literal, checksumKey))
        return &parsed.literal;
    // The pointer leads into the caller's Entries and is good only as long as that object lives.
    if (ChecksumMatches(parsed.entries, checksumKey)) return &parsed.entries;
    return nullptr;
}

// A file that failed its checksum is kept under a new name for whoever
// wants to look at it.
void MoveAside(const FolderItemPtr& file, const QString& method, const QString& kind)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = file->Name() + QStringLiteral("-mismatch-") + stamp;
    const FolderItemPtr parent = file->Parent();
    // The stamp is only exact to the second, so a second file in that time gets "-2", a third
    // "-3". The test is needed because rename would silently replace an existing file.
    for (int n = 2; parent && parent->Child(name)->Exists(); ++n)
        name = file->Name() + QStringLiteral("-mismatch-") + stamp + QLatin1Char('-') + QString::number(n);
    const QString target = parent ? parent->Child(name)->NativePath() : QString();
    if (!parent || std::rename(QFile::encodeName(file->NativePath()).constData(),
                               QFile::encodeName(target).constData()) != 0) {
        VizuModule_Log::LogWarning(
            Info(method, kind + QStringLiteral(" preferences file couldn't be moved aside, kept: ") +
                             file->NativePath()));
        // The file stays under its own name, so the next load will meet it again.
        return;
    }
    VizuModule_Log::LogWarning(Info(method, QStringLiteral("Moved the ") + kind +
                                                QStringLiteral(" preferences file aside to: ") + target));
}

// The file to read: the file, or its backup when that is newer or the file
// cannot be read. A newer backup is put back in the file's place when the
// folder allows it.
FolderItemPtr ReconcileWithBackup(const FolderItemPtr& file, const FolderItemPtr& backup,
                                  const QString& method, const QString& kind)
{
    const bool fileUsable = IsFile(file) && file->IsReadable();
    const bool backupUsable = IsFile(backup) && backup->IsReadable();
    // On equal dates the file wins, which is the state an interrupted save leaves behind.
    if (fileUsable && (!backupUsable || file->ModificationDate() >= backup->ModificationDate())) return file;
    if (!backupUsable) {
        VizuModule_Log::LogWarning(
            Info(method, kind + QStringLiteral(" preferences file can't be read, it is kept as it is: ") +
                             file->NativePath()));
        // With nil LoadPrefs finds no text and reports that nothing was loaded; nothing on disk is
        // changed.
        return nullptr;
    }
    // An older file gives way to its backup; a file that can't be read or
    // written is never replaced.
    const FolderItemPtr parent = file->Parent();
    // True when no file stands at the path, or when the one there can be both read and written. If
    // a folder has that name the rename below fails, and the backup is read where it is.
    const bool replaceable = !IsFile(file) || (fileUsable && file->IsWriteable());
    // The rename uses up the backup and keeps its date, so after a success only the restored file
    // is left to read.
    if (replaceable && parent && parent->IsWriteable() &&
        std::rename(QFile::encodeName(backup->NativePath()).constData(),
                    QFile::encodeName(file->NativePath()).constData()) == 0) {
        VizuModule_Log::LogInfo(Info(method, QStringLiteral("Restored ") + kind +
                                                 QStringLiteral(" preferences file from its backup.")));
        return file;
    }
    return backup;
}

} // namespace

// ---- File format -----------------------------------------------------------

QByteArray MD5Prefs(const Dictionary& prefs, bool includeEmpty, bool lowerCase)
{
    // Each entry is hashed on its own and the digests are sorted before they are joined, so the
    // order of the entries does not matter. Every entry adds 32 hexadecimal characters: three
    // entries give 96, and an empty table gives an empty checksum.
    std::vector<QByteArray> digests;
    for (const auto& [key, value] : prefs) {
        const QString valueText = value.ToText();
        QString entry;
        if (!valueText.isEmpty())
            entry = key.ToText() + QLatin1Char('=') + valueText;
        else if (includeEmpty)
            entry = key.ToText();
        else
            continue;
        // Lower-casing covers key and value, so in this form a change of letter case alone leaves
        // the checksum as it was.
        if (lowerCase) entry = entry.toLower();
        digests.push_back(
            QCryptographicHash::hash(entry.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
    }
    std::sort(digests.begin(), digests.end());
    QByteArray checksum;
    for (const auto& digest : digests)
        checksum += digest;
    return checksum;
}

// Changes the caller's table: the new checksum is stored in it under the given key. An empty key
// means no checksum is written.
QByteArray PrefsFileBytes(Dictionary& prefs, const QString& kind, const QString& checksumKey)
{
    static const QString saveMethod = QStringLiteral("VizuModule_Preferences.SavePrefs");
    if (!checksumKey.isEmpty()) {
        // The old checksum must not go into the new one. With an empty value MD5Prefs skips the
        // key.
        prefs.SetValue(checksumKey, QString());
        prefs.SetValue(checksumKey, QString::fromLatin1(MD5Prefs(prefs, false, true)));
    }
    // UTF-8 cannot hold half a UTF-16 pair; the checksum reads it as U+FFFD, and so must the file.
    QString text = BuildText(prefs);
    if (const qsizetype lone = CountLoneSurrogates(text); lone > 0) {
        text = ReplaceLoneSurrogates(text);
        VizuModule_Log::LogWarning(
            Info(saveMethod, kind + QStringLiteral(" preferences hold unpaired UTF-16 surrogates (") +
                                 QString::number(lone) + QStringLiteral("), written as U+FFFD.")));
    }
    return text.toUtf8();
}

// The file is replaced only after the new content and a backup of the old one are both complete.
// Whatever step fails before the rename, the old file is still in place, and a failure after it
// costs at most a leftover backup.
bool SavePrefs(Dictionary& prefs, const QString& method, const QString& kind, const FolderItemPtr& file,
               bool visible, const QString& checksumKey)
{
    static const QString saveMethod = QStringLiteral("VizuModule_Preferences.SavePrefs");
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(file),
                                              kind + QStringLiteral(" preferences file"), false))
        return false;
    const FolderItemPtr parent = file->Parent();
    if (!VizuModule_FolderItem::CheckFolder(method, parent, kind + QStringLiteral(" parent folder"),
                                            e_FolderItem_State::ReadWrite))
        return false;
    const FolderItemPtr backup = BackupOf(file);
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(backup),
                                              kind + QStringLiteral(" preferences backup file"), false))
        return false;

    // Comes before the writability check, so the table carries its new checksum even when the save
    // is then refused.
    const QByteArray bytes = PrefsFileBytes(prefs, kind, checksumKey);
    if (!VizuModule_FolderItem::CheckFile(saveMethod, file, kind + QStringLiteral(" preferences file"),
                                          e_FolderItem_State::Writable))
        return false;

    // The rename puts a new file in the old one's place, so the permissions to carry over must be
    // read beforehand.
    const int mode = ModeFor(file, kind);
    // The shortcut is taken only when no backup is lying around. With one there, the full save
    // runs so that its last step can remove it.
    if (!IsFile(backup) && HoldsAlready(file, bytes, mode)) {
        if (!visible) VizuModule_FolderItem::SetInvisible(file, true, false);
        VizuModule_Log::LogInfo(
            Info(saveMethod, QStringLiteral("Saved ") + kind + QStringLiteral(" preferences file.")));
        return true;
    }
    QString error;
    // Holds error by reference, so it reports the text set by the step that has just failed. It
    // answers false so that callers can return its result directly.
    const auto failed = [&](const QString& what, const FolderItemPtr& item) {
        VizuModule_Log::LogError(Info(saveMethod, kind + what + item->NativePath() + QStringLiteral(" (") +
                                                      error + QStringLiteral(")")));
        return false;
    };
    // The new file is complete on disk before anything else is touched.
    ReplacingWrite write(file);
    if (!write.Write(bytes, mode, &error))
        return failed(QStringLiteral(" preferences file couldn't be written: "), file);
    // A pipe or a device in the file's place holds nothing to keep.
    if (file->IsRegularFile() && !CopyReplacing(file, backup, mode, &error))
        return failed(QStringLiteral(" preferences backup file couldn't be written: "), backup);
    // On failure the backup stays beside the unchanged file. CopyReplacing gave it the file's
    // date, so the next load still prefers the file.
    if (!write.Commit(&error))
        return failed(QStringLiteral(" preferences file couldn't be replaced: "), file);
    if (!visible) VizuModule_FolderItem::SetInvisible(file, true, false);
    // A backup that cannot be deleted is only worth a warning, since the new file is in place and
    // the backup carries the date of the old one.
    if (IsFile(backup) && !backup->Delete())
        VizuModule_Log::LogWarning(
            Info(saveMethod, kind + QStringLiteral(" preferences backup file couldn't be removed: ") +
                                 backup->NativePath()));
    VizuModule_Log::LogInfo(
        Info(saveMethod, QStringLiteral("Saved ") + kind + QStringLiteral(" preferences file.")));
    return true;
}

// Answers whether the file or its backup has content, or might have: anything that exists but
// cannot be read as a regular file counts as yes. Without a file or a parent folder the answer is
// no.
bool HoldsUnread(const FolderItemPtr& file)
{
    const FolderItemPtr parent = file ? file->Parent() : nullptr;
    if (!parent) return false;
    for (const FolderItemPtr& item : {file, parent->Child(file->Name() + QStringLiteral("-bak"))}) {
        std::error_code ec;
        // Links are not followed, so a link is not a regular file here and counts as unread
        // content, even when its target is gone.
        const std::filesystem::file_status status = std::filesystem::symlink_status(item->Path(), ec);
        if (status.type() == std::filesystem::file_type::not_found) continue;
        const std::optional<QByteArray> bytes = status.type() == std::filesystem::file_type::regular
                                                    ? FileRead::ReadRegular(item->NativePath())
                                                    : std::nullopt;
        // A file holding nothing but white space counts as empty, just as LoadPrefs treats it.
        if (!bytes || !bytes->trimmed().isEmpty()) return true;
    }
    return false;
}

// True only when entries were copied into prefs. On false the table is either untouched or, after
// a checksum mismatch, empty, so callers have to fill in the defaults again.
bool LoadPrefs(Dictionary& prefs, const QString& method, const QString& kind, const FolderItemPtr& file,
               const QString& checksumKey)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(file),
                                              kind + QStringLiteral(" preferences file"), false))
        return false;
    const FolderItemPtr backup = BackupOf(file);
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(backup),
                                              kind + QStringLiteral(" preferences backup file"), false))
        return false;
    // Neither file exists, which is normal on a first run, so this returns without a log entry of
    // its own.
    if (!file->Exists() && !backup->Exists()) return false;

    const FolderItemPtr source = ReconcileWithBackup(file, backup, method, kind);
    QString text;
    if (source) {
        text = VizuModule_FolderItem::GetContents(source);
        if (const qsizetype lone = CountLoneSurrogates(text); lone > 0) {
            text = ReplaceLoneSurrogates(text);
            VizuModule_Log::LogWarning(
                Info(method, kind + QStringLiteral(" preferences file holds unpaired UTF-16 surrogates (") +
                                 QString::number(lone) + QStringLiteral("), read as U+FFFD.")));
        }
        if (VizuModule_Strings::CheckString(method, text, kind + QStringLiteral(" preferences file"))) {
            // Leading blank lines go as well, so the escape mark is still found on the first line.
            text = text.trimmed();
            VizuModule_Log::LogInfo(
                Info(method, QStringLiteral("Opened & read ") + kind + QStringLiteral(" preferences file.")));
        }
    }
    if (text.isEmpty()) {
        VizuModule_Log::LogInfo(Info(method, QStringLiteral("No preferences to load from ") + kind +
                                                 QStringLiteral(" preferences file.")));
        return false;
    }

    Entries parsed = ParseEntries(text, method);
    // Without a checksum key nothing can test the readings, so the mark alone decides between
    // them.
    const Dictionary* entries = !checksumKey.isEmpty() ? AcceptedReading(parsed, checksumKey)
                                : parsed.marked        ? &parsed.entries
                                                       : &parsed.literal;
    if (!entries) {
        VizuModule_Log::LogWarning(Info(
            method, kind + QStringLiteral(" preferences file has checksum mismatch, reseting preferences.")));
        // The source may be the backup, when that was the one read; it is then the backup that
        // gets the new name.
        MoveAside(source, method, kind);
        prefs.Clear();
        return false;
    }
    // Entries are laid over what the table holds, so a key the file lacks keeps its default. With
    // a checksum key, the checksum entry itself arrives with an empty value.
    for (const auto& [key, value] : *entries)
        prefs.SetValue(key, value);
    VizuModule_Log::LogInfo(
        Info(method, QStringLiteral("Loaded ") + kind + QStringLiteral(" preferences file.")));
    return true;
}

// ---- The store -------------------------------------------------------------

namespace {

// The table pointers are nil before Setup and after Takedown; Table() creates the loaded ones on
// demand. The two default tables are shared with whoever passed them to Setup. Access belongs
// under g_Mutex.
struct Store
{
    DictionaryPtr p_UserPrefs;
    DictionaryPtr p_UserDefaultPrefs;
    FolderItemPtr p_UserPrefsFile;
    // Set once a load has been started, before the file is read. It therefore also holds when the
    // file was missing or refused and only the defaults are in the table.
    bool p_UserPrefsLoaded = false;
    DictionaryPtr p_MachinePrefs;
    DictionaryPtr p_MachineDefaultPrefs;
    FolderItemPtr p_MachinePrefsFile;
    bool p_MachinePrefsLoaded = false;
    QStringList p_DialogKeys;
    bool p_PrefsDirty = false;
    FolderItemPtr p_PrefsVersionFile;
    double p_PrefsVersion = 0;
};

Store g_Store;
// Loads and saves from the main thread and task threads wait for each other
// instead of being refused; the busy keys still catch re-entry on one thread.
std::recursive_mutex g_Mutex;

// Holds a busy key for a scope; empty when the key was busy already.
class BusyKey
{
public:
    explicit BusyKey(QString key) : m_key(std::move(key)), m_taken(VizuConstUtil_Busy::SetBusy(m_key)) {}
    ~BusyKey()
    {
        // Frees only a key this object took. An inner scope that was refused must not release the
        // key its outer scope still holds.
        if (m_taken) VizuConstUtil_Busy::SetFree(m_key);
    }
    // A copy would free the same key a second time, possibly while another scope holds it.
    BusyKey(const BusyKey&) = delete;
    BusyKey& operator=(const BusyKey&) = delete;
    explicit operator bool() const { return m_taken; }

private:
    // Must stay declared before m_taken, whose initialiser reads it; members are initialised in
    // declaration order.
    QString m_key;
    bool m_taken;
};

QString FileName(const QString& suffix)
{
    return AppBundle::ProgramName() + suffix;
}

// The reference holds until Setup or Takedown replaces the table, so use it only while the mutex
// is held.
Dictionary& Table(bool machine)
{
    DictionaryPtr& table = machine ? g_Store.p_MachinePrefs : g_Store.p_UserPrefs;
    if (!table) table = std::make_shared<Dictionary>();
    return *table;
}

// Only warns; the caller goes on with the table as it is. The machine flag stays false when there
// is no machine file.
void WarnIfNotLoaded(const QString& method, bool machine)
{
    const bool loaded = machine ? g_Store.p_MachinePrefsLoaded : g_Store.p_UserPrefsLoaded;
    if (!loaded)
        VizuModule_Log::LogWarning(
            Info(method, (machine ? QStringLiteral("machine") : QStringLiteral("user")) +
                             QStringLiteral(" preferences haven't been loaded yet!")));
}

// Later layers win: the built-in entries come first, then the defaults given to Setup, then the
// dialog keys set to 0. The machine table gets only the defaults given to Setup.
void FillDefaults(bool machine)
{
    Dictionary& table = Table(machine);
    // Without this, keys from an earlier load that have no default would survive a reset.
    table.Clear();
    if (!machine) {
        // The recipient's program has no updater, so none of its settings.
        if (!Edition::IsRecipient())
            for (const VizuPrefEntry* entry : VizuPrefs::kUpdaterEntries)
                table.SetValue(entry->Key(), entry->DefaultValue());
        for (const VizuPrefEntry* entry : VizuPrefs::kEntries)
            table.SetValue(entry->Key(), entry->DefaultValue());
    }
    const DictionaryPtr& defaults = machine ? g_Store.p_MachineDefaultPrefs : g_Store.p_UserDefaultPrefs;
    if (defaults) {
        for (const auto& [key, value] : *defaults)
            table.SetValue(key, value);
    }
    if (!machine) {
        for (const QString& key : g_Store.p_DialogKeys)
            table.SetValue(key, 0);
    }
}

} // namespace

// Needs the preference folders of VizuModule_FolderItem to be in place. It reads only the stored
// version; the tables start empty until the load functions fill them.
void Setup(const QStringList& dialogKeys, const DictionaryPtr& userDefaults,
           const DictionaryPtr& machineDefaults)
{
    const std::lock_guard lock(g_Mutex);
    VizuModule_Log::Guard(
        QStringLiteral("VizuModule_Preferences.Setup"), VizuModule_Log::e_Guard::LogThreadEnd, [&] {
            const FolderItemPtr prefsFolder = VizuModule_FolderItem::g_PrefsFolder;
            g_Store.p_PrefsVersionFile = VizuModule_FolderItem::NewFolderItemChildVizu(
                FileName(QStringLiteral(".PrefsVersion")), prefsFolder, true);
            g_Store.p_UserPrefs = std::make_shared<Dictionary>();
            g_Store.p_UserPrefsFile = VizuModule_FolderItem::NewFolderItemChildVizu(
                FileName(QStringLiteral(".Prefs")), prefsFolder, true);
            g_Store.p_UserDefaultPrefs = userDefaults;
            g_Store.p_UserPrefsLoaded = false;
            g_Store.p_MachinePrefs = std::make_shared<Dictionary>();
            // A machine without a shared preferences folder (one the user may not
            // read) has no machine preferences file: its defaults hold, and no
            // error is due.
            const FolderItemPtr& shared = VizuModule_FolderItem::g_GlobalPrefsFolder;
            g_Store.p_MachinePrefsFile = shared ? VizuModule_FolderItem::NewFolderItemChildVizu(
                                                      FileName(QStringLiteral(".Prefs")), shared, true)
                                                : nullptr;
            g_Store.p_MachineDefaultPrefs = machineDefaults;
            g_Store.p_MachinePrefsLoaded = false;
            g_Store.p_DialogKeys = dialogKeys;
            g_Store.p_PrefsVersion = 0;
            // Without a usable stored version this falls back to the application's own, so a first
            // run is not reported as an update.
            LoadPrefsVersion();
            if (!VizuConstUtil_Number::Matches(VizuConstUtil_System::GetAppVersion(), g_Store.p_PrefsVersion))
                VizuModule_Log::LogInfo(QStringLiteral(
                    "VizuModule_Preferences.Setup : Application has been updated since last save."));
            VizuModule_Log::LogInfo(QStringLiteral("VizuModule_Preferences.Setup : Set up preferences."));
        });
}

// Saves nothing, so SaveDirtyPrefs has to come first if pending changes are to be kept.
void Takedown()
{
    const std::lock_guard lock(g_Mutex);
    for (DictionaryPtr* table : {&g_Store.p_UserPrefs, &g_Store.p_UserDefaultPrefs, &g_Store.p_MachinePrefs,
                                 &g_Store.p_MachineDefaultPrefs}) {
        // Clears the contents before letting go, which also empties the default tables for anyone
        // else who still holds them.
        if (*table) (*table)->Clear();
        table->reset();
    }
    g_Store.p_DialogKeys.clear();
    g_Store.p_UserPrefsFile.reset();
    g_Store.p_MachinePrefsFile.reset();
    g_Store.p_PrefsVersionFile.reset();
    g_Store.p_UserPrefsLoaded = false;
    g_Store.p_MachinePrefsLoaded = false;
}

void LoadAllPrefs()
{
    // One call is enough, because the user load loads the machine preferences first.
    LoadUserPrefs();
}

void LoadUserPrefs()
{
    const std::lock_guard lock(g_Mutex);
    const BusyKey busy(QStringLiteral("UserPreferences"));
    // The recursive mutex lets the same thread in again, so it is the busy key that ends a nested
    // call here.
    if (!busy) return;
    LoadMachinePrefs();
    // The defaults must be in the table before the file is read, since LoadPrefs only overwrites
    // the keys it finds.
    LoadUserDefaultPrefs();
    g_Store.p_UserPrefsLoaded = true;
    // After a mismatch LoadPrefs leaves the table empty, so a failed load fills in the defaults
    // once more.
    if (!LoadPrefs(Table(false), QStringLiteral("VizuModule_Preferences.LoadUserPrefs"),
                   QStringLiteral("user"), g_Store.p_UserPrefsFile, kCheckSum))
        LoadUserDefaultPrefs();
}

void LoadMachinePrefs()
{
    const std::lock_guard lock(g_Mutex);
    const BusyKey busy(QStringLiteral("MachinePreferences"));
    if (!busy) return;
    LoadMachineDefaultPrefs();
    // The defaults are already in the table at this point, so lookups still work without a machine
    // file.
    if (!g_Store.p_MachinePrefsFile) return;
    g_Store.p_MachinePrefsLoaded = true;
    if (!LoadPrefs(Table(true), QStringLiteral("VizuModule_Preferences.LoadMachinePrefs"),
                   QStringLiteral("machine"), g_Store.p_MachinePrefsFile, kCheckSum))
        LoadMachineDefaultPrefs();
}

void LoadUserDefaultPrefs()
{
    const std::lock_guard lock(g_Mutex);
    // Uses a key of its own, because LoadUserPrefs calls this while it holds "UserPreferences" and
    // a shared key would turn the call away.
    const BusyKey busy(QStringLiteral("UserDefaultPreferences"));
    if (busy) FillDefaults(false);
}

void LoadMachineDefaultPrefs()
{
    const std::lock_guard lock(g_Mutex);
    const BusyKey busy(QStringLiteral("MachineDefaultPreferences"));
    if (busy) FillDefaults(true);
}

void SaveAllPrefs()
{
    const std::lock_guard lock(g_Mutex);
    // Cleared before the saves, so a change marked while they run stays pending.
    g_Store.p_PrefsDirty = false;
    SaveUserPrefs();
    SavePrefsVersion();
}

void SaveDirtyPrefs()
{
    const std::lock_guard lock(g_Mutex);
    if (g_Store.p_PrefsDirty) SaveAllPrefs();
}

void SaveUserPrefs()
{
    const std::lock_guard lock(g_Mutex);
    const BusyKey busy(QStringLiteral("UserPreferences"));
    if (!busy) return;
    // The machine file is saved along with every user save, under its own busy key, and its
    // outcome does not hold up the user file.
    SaveMachinePrefs();
    SavePrefs(Table(false), QStringLiteral("VizuModule_Preferences.SaveUserPrefs"), QStringLiteral("user"),
              g_Store.p_UserPrefsFile, true, kCheckSum);
}

void SaveMachinePrefs()
{
    const std::lock_guard lock(g_Mutex);
    const BusyKey busy(QStringLiteral("MachinePreferences"));
    if (!busy) return;
    // A user without rights in the shared folder simply keeps the machine file as it is.
    const FolderItemPtr& file = g_Store.p_MachinePrefsFile;
    if (!file || !file->IsWriteable()) return;
    SavePrefs(Table(true), QStringLiteral("VizuModule_Preferences.SaveMachinePrefs"),
              QStringLiteral("machine"), file, true, kCheckSum);
}

void SetPrefsDirty()
{
    const std::lock_guard lock(g_Mutex);
    g_Store.p_PrefsDirty = true;
}

// A key the machine table lacks is looked up in the user table, and one missing there too gives an
// empty text. A user lookup never turns to the machine table.
Variant GetUserPref(const QString& key, bool machine)
{
    const std::lock_guard lock(g_Mutex);
    WarnIfNotLoaded(QStringLiteral("VizuModule_Preferences.GetUserPref"), machine);
    Dictionary& table = Table(machine);
    if (table.HasKey(key)) return table.Value(key);
    // This call locks g_Mutex a second time on the same thread, which is one reason the mutex has
    // to be recursive.
    if (machine) return GetUserPref(key, false);
    return QString();
}

void SetUserPref(const QString& key, bool machine, bool saveNow, const Variant& value)
{
    const std::lock_guard lock(g_Mutex);
    WarnIfNotLoaded(QStringLiteral("VizuModule_Preferences.SetUserPref"), machine);
    Table(machine).SetValue(key, value);
    // Saving now writes the machine and user files but neither the version file nor the dirty
    // flag; otherwise the change waits for SaveDirtyPrefs.
    if (saveNow)
        SaveUserPrefs();
    else
        SetPrefsDirty();
}

// Looks in the one table only. GetUserPref may thus find a value for a machine key in the user
// table although this answers false.
bool HasUserPref(const QString& key, bool machine)
{
    const std::lock_guard lock(g_Mutex);
    WarnIfNotLoaded(QStringLiteral("VizuModule_Preferences.HasUserPref"), machine);
    return Table(machine).HasKey(key);
}

void ResetDialogs()
{
    const std::lock_guard lock(g_Mutex);
    if (g_Store.p_DialogKeys.isEmpty()) {
        VizuModule_Log::LogWarning(
            QStringLiteral("VizuModule_Preferences.ResetDialogs : No dialog keys have been set."));
        return;
    }
    const QStringList keys = g_Store.p_DialogKeys;
    // Each key is set without saving, so the files are written once at the end and not once per
    // dialog.
    for (const QString& key : keys)
        SetUserPref(key, false, false, 0);
    SaveUserPrefs();
}

// Only the user table goes back to its defaults. The save that follows also covers the machine
// table, with the values it has.
void ResetAllPrefs()
{
    const std::lock_guard lock(g_Mutex);
    LoadUserDefaultPrefs();
    SaveUserPrefs();
}

void LoadPrefsVersion()
{
    const std::lock_guard lock(g_Mutex);
    const BusyKey busy(QStringLiteral("PrefsVersion"));
    if (!busy) return;
    const FolderItemPtr& file = g_Store.p_PrefsVersionFile;
    if (VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("VizuModule_Preferences.LoadPrefsVersion"),
                                             Variant(file), QStringLiteral("Preferences Version File"),
                                             false) &&
        file->Exists())
        g_Store.p_PrefsVersion = Variant::TextToDouble(VizuModule_FolderItem::GetFileContents(file));
    // Written as a negated comparison so that it catches NaN as well as zero and negative numbers;
    // a plain "<= 0" would let NaN through.
    if (!(g_Store.p_PrefsVersion > 0)) g_Store.p_PrefsVersion = VizuConstUtil_System::GetAppVersion();
}

// Writes the running application's version, not the one in the store. GetPrefsVersion goes on
// answering the version read earlier until it is loaded again.
void SavePrefsVersion()
{
    const std::lock_guard lock(g_Mutex);
    const BusyKey busy(QStringLiteral("PrefsVersion"));
    if (!busy) return;
    const FolderItemPtr& file = g_Store.p_PrefsVersionFile;
    static const QString method = QStringLiteral("VizuModule_Preferences.SavePrefsVersion");
    if (!VizuModule_FolderItem::CheckFile(method, file, QStringLiteral("Preferences Version File"),
                                          e_FolderItem_State::Writable))
        return;
    const QByteArray bytes = QByteArray::number(VizuConstUtil_System::GetAppVersion());
    QString error;
    // HoldsAlready is asked first, so an unchanged version causes no write, and error is filled
    // only when a write was tried and failed.
    if (!HoldsAlready(file, bytes, kSharedMode) && !WriteReplacing(file, bytes, kSharedMode, &error)) {
        VizuModule_Log::LogError(
            Info(method, QStringLiteral("Preferences version file couldn't be written: ") +
                             file->NativePath() + QStringLiteral(" (") + error + QStringLiteral(")")));
        return;
    }
    VizuModule_Log::LogInfo(Info(method, QStringLiteral("Saved preferences version.")));
}

int32_t GetPrefsVersion()
{
    const std::lock_guard lock(g_Mutex);
    return Variant::DoubleToInt32(g_Store.p_PrefsVersion);
}

bool IsUserPrefsLoaded()
{
    const std::lock_guard lock(g_Mutex);
    return g_Store.p_UserPrefsLoaded;
}

bool IsMachinePrefsLoaded()
{
    const std::lock_guard lock(g_Mutex);
    return g_Store.p_MachinePrefsLoaded;
}

// Nil before Setup and after Takedown. The caller shares the item with the store, and the mutex
// covers only the handing over, not later use of it.
FolderItemPtr GetUserPrefsFile()
{
    const std::lock_guard lock(g_Mutex);
    return g_Store.p_UserPrefsFile;
}

FolderItemPtr GetPrefsVersionFile()
{
    const std::lock_guard lock(g_Mutex);
    return g_Store.p_PrefsVersionFile;
}

} // namespace VizuModule_Preferences
