/*
 * Exercises the preferences store with real temporary folders: how a settings table becomes a text
 * file with a checksum, how it is read back, and how user and machine tables live in the program
 * between start and take-down. The file tests hand their own table to SavePrefs and LoadPrefs and
 * then inspect bytes, names, modes and log lines. The store tests go through module-wide state
 * instead, so there Setup must come before LoadAllPrefs, and Takedown must end each run before the
 * next Setup. Both fixtures capture the log, because many outcomes are told apart by their
 * message.
 */
#include "library/data/VizuModule_Preferences.h"

#include "common/FileSizeLimit.h"
#include "common/TestHome.h"
#include "framework/Edition.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/data/VizuPrefs.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "tests/common/FileContents.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace Prefs = VizuModule_Preferences;
using Level = VizuModule_Log::e_Level;

using qmtest::FileSizeLimit;

namespace {

// A failed ASSERT returns from this helper, not from the test that called it; the test is marked
// failed but runs on. The file closes when f leaves scope, so the bytes are on disk before the
// caller's next step.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Gives the permission bits as a number that compares directly with octal constants such as 0600.
int Mode(const QString& path)
{
    return FolderItem::FromPath(path)->Permissions();
}

// Moves the modification date into the past: 100 means 100 seconds ago. Tests that depend on which
// of two files is newer need it, since files written one right after the other differ too little
// in time.
void SetAge(const QString& path, int secondsAgo)
{
    FolderItem::FromPath(path)->SetModificationDate(QDateTime::currentDateTime().addSecs(-secondsAgo));
}

// Hidden files are listed too, so a leftover temporary file with a leading dot would break a
// comparison with the expected names. The name order makes the list comparable with a fixed one;
// subfolders are left out.
QStringList Names(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// ---- File format ---------------------------------------------------------------

class PrefsFileTest : public ::testing::Test
{
protected:
    // These members build on each other and are initialized in the order of declaration: folder,
    // then path, then backupPath and file. Moving one above what it uses would read an unset
    // string.
    QString folder = qmtest::MakeTempFolder(QStringLiteral("prefs"));
    QString path = folder + QStringLiteral("/Quillmate.Prefs");
    // The backup is found by name alone: the file's own path with "-bak" added. A test that writes
    // to this path thereby stages a leftover backup.
    QString backupPath = path + QStringLiteral("-bak");
    FolderItemPtr file = FolderItem::FromPath(path);
    VizuModule_Log::TestCapture log;

    // One entry for each case of the format: text with a blank inside, a Boolean, a number, a
    // value holding "=", and an empty value that is not written. Four of the five therefore reach
    // the file.
    static Dictionary Sample()
    {
        return Dictionary{{QStringLiteral("Name"), QStringLiteral("Left Hand")},
                          {QStringLiteral("Flag"), true},
                          {QStringLiteral("Count"), 5},
                          {QStringLiteral("Formula"), QStringLiteral("a=b")},
                          {QStringLiteral("Blank"), QString()}};
    }
    // A checksummed file of the sample, as the program writes it.
    QByteArray SavedSample()
    {
        // SavePrefs takes a table it may change, so it gets a local copy.
        Dictionary prefs = Sample();
        EXPECT_TRUE(Prefs::SavePrefs(prefs, QStringLiteral("Test.Save"), QStringLiteral("user"), file, true,
                                     QStringLiteral("CheckSum")));
        return qmtest::ReadBytes(path);
    }
    // The result tells whether settings were loaded. An empty checksumKey loads the file without
    // asking for a checksum entry.
    bool Load(Dictionary& prefs, const QString& checksumKey = QStringLiteral("CheckSum"))
    {
        return Prefs::LoadPrefs(prefs, QStringLiteral("Test.Load"), QStringLiteral("user"), file,
                                checksumKey);
    }
};

// The checksum is a row of MD5 digests, 32 hex digits each, joined without a separator in
// ascending order. Its length thus tells how many entries were counted, and the order in which the
// table holds them has no effect.
TEST(PrefsChecksumTest, OneSortedUpperCaseDigestPerNonEmptyEntry)
{
    const Dictionary prefs{{QStringLiteral("Key"), QStringLiteral("Value")},
                           {QStringLiteral("Flag"), true},
                           {QStringLiteral("Empty"), QString()}};
    // 64 characters are two digests: Key and Flag count, Empty does not. These are the flags that
    // match the checksum in a saved file, as the test of older files relies on.
    EXPECT_EQ(Prefs::MD5Prefs(prefs, false, true),
              QByteArray("43811A3AF5C829E05CBB6B88DFFFBB37EF176A6C424F954FA42D4CDE03949897"));
    // With the flags the other way round the result is 96 characters, so three digests: here the
    // empty entry counts as well.
    EXPECT_EQ(Prefs::MD5Prefs(prefs, true, false), QByteArray("88B7D98D63FB121388F007DC252E1A8A"
                                                              "CE2C8AED9C2FA0CFBED56CBDA4D8BF07"
                                                              "DD5451AAC2A60C386B7C77DB7A2932B3"));
    // No entries give an empty checksum, not the digest of an empty text.
    EXPECT_TRUE(Prefs::MD5Prefs(Dictionary(), false, true).isEmpty());
}

TEST_F(PrefsFileTest, SavedFileHoldsNonEmptyEntriesAndItsChecksum)
{
    const QByteArray bytes = SavedSample();
    const QList<QByteArray> lines = bytes.split('\n');
    EXPECT_TRUE(bytes.endsWith('\n'));
    EXPECT_TRUE(lines.contains("Name=Left Hand"));
    EXPECT_TRUE(lines.contains("Flag=True"));
    EXPECT_TRUE(lines.contains("Count=5"));
    // Only the first "=" separates key and value, so a value may hold more of them without an
    // escape.
    EXPECT_TRUE(lines.contains("Formula=a=b"));
    // The whole file is searched, not just the lines, so neither the key nor an empty assignment
    // of the blank entry may appear.
    EXPECT_FALSE(bytes.contains("Blank"));
    EXPECT_TRUE(bytes.contains("CheckSum="));
    EXPECT_EQ(lines.size(), 6); // five entries and the empty text after the last line end
    EXPECT_EQ(Names(folder), QStringList{"Quillmate.Prefs"}) << "no backup or temporary file is left";
    EXPECT_TRUE(log.Contains(
        Level::Info, QStringLiteral("VizuModule_Preferences.SavePrefs : Saved user preferences file.")));
}

TEST_F(PrefsFileTest, RoundTripGivesTheValuesAsText)
{
    SavedSample();
    // Loading adds to the table it is given. An entry that the file lacks, like this one, has to
    // survive a successful load, which is how defaults stay in force.
    Dictionary loaded{{QStringLiteral("Default"), QStringLiteral("kept")}};
    ASSERT_TRUE(Load(loaded));
    // The key was saved as "Name"; looking it up as "name" shows that keys ignore letter case.
    EXPECT_EQ(loaded.Value(QStringLiteral("name")).ToText(), QStringLiteral("Left Hand"));
    EXPECT_EQ(loaded.Value(QStringLiteral("Flag")).ToText(), QStringLiteral("True"));
    // Types are not stored. The file holds the text "True" and "5", and the conversions ToBool and
    // ToInt32 recover the values.
    EXPECT_TRUE(loaded.Value(QStringLiteral("Flag")).ToBool());
    EXPECT_EQ(loaded.Value(QStringLiteral("Count")).ToInt32(), 5);
    EXPECT_EQ(loaded.Value(QStringLiteral("Formula")).ToText(), QStringLiteral("a=b"));
    EXPECT_EQ(loaded.Value(QStringLiteral("Default")).ToText(), QStringLiteral("kept"));
    // The checksum's value is blanked after the check, though its entry remains, so a loaded table
    // counts one more than the entries saved.
    EXPECT_TRUE(loaded.Value(QStringLiteral("CheckSum")).ToText().isEmpty());
    EXPECT_TRUE(
        log.Contains(Level::Info, QStringLiteral("Test.Load : Opened & read user preferences file.")));
    EXPECT_TRUE(log.Contains(Level::Info, QStringLiteral("Test.Load : Loaded user preferences file.")));
}

TEST_F(PrefsFileTest, AnyKeyAndValueReadBackExactly)
{
    // Each of these once failed the checksum at the next start (every setting
    // reset) or came back as another key or value.
    // The first key starts the file: a byte-order mark there was read as the file's own.
    const Dictionary saved{{QString(QChar(0xFEFF)) + QStringLiteral("Marked"), QStringLiteral("key")},
                           {QStringLiteral("Left"), QStringLiteral("Left ")},
                           {QStringLiteral("Lead"), QStringLiteral("  two blanks")},
                           {QStringLiteral("Lines"), QStringLiteral("a\nb\r\nc\rd")},
                           {QStringLiteral("Tabs"), QStringLiteral("\tin\tside\t")},
                           {QStringLiteral("Backslashes"), QStringLiteral("C:\\new\\table\\")},
                           {QStringLiteral("Escape look-alike"), QStringLiteral("\\u0041 \\n")},
                           {QStringLiteral("Separator"), QString(QChar(0x2028)) + QStringLiteral("x")},
                           {QStringLiteral("a=b"), QStringLiteral("key holding equals")},
                           {QStringLiteral(" spaced key\n"), QStringLiteral("=leading equals")}};
    Dictionary prefs = saved;
    ASSERT_TRUE(Prefs::SavePrefs(prefs, QStringLiteral("Test.Save"), QStringLiteral("user"), file, true,
                                 QStringLiteral("CheckSum")));
    Dictionary loaded;
    // Prints the captured log on failure, since a false result alone does not tell a checksum
    // mismatch from an unreadable file.
    ASSERT_TRUE(Load(loaded)) << log.Messages().join('\n').toStdString();
    for (const auto& [key, value] : saved) {
        ASSERT_TRUE(loaded.HasKey(key)) << key.ToText().toStdString();
        EXPECT_EQ(loaded.Value(key).ToText(), value.ToText()) << key.ToText().toStdString();
    }
    EXPECT_EQ(loaded.Count(), saved.Count() + 1); // and the checksum entry
}

TEST_F(PrefsFileTest, OlderFilesWithBackslashesReadAsWritten)
{
    // Written before escapes existed: its checksum covers the text as it stands.
    const Dictionary old{{QStringLiteral("Path"), QStringLiteral("C:\\new\\table")}};
    // The checksum is computed over the path with its plain backslashes and the file has no escape
    // mark. If the reader took "\n" and "\t" in this path as escapes, both the checksum and the
    // value would be wrong.
    WriteBytes(path, "Path=C:\\new\\table\nCheckSum=" + Prefs::MD5Prefs(old, false, true) + "\n");
    Dictionary loaded;
    ASSERT_TRUE(Load(loaded));
    EXPECT_EQ(loaded.Value(QStringLiteral("Path")).ToText(), QStringLiteral("C:\\new\\table"));
}

// Command files come from the layout application's scripts: split at the
// first "=", trimmed, nothing else; a backslash is the path's own.
TEST_F(PrefsFileTest, CommandFilesAreReadAsWritten)
{
    const struct
    {
        const char* line;
        const char* value;
    } cases[] = {
        {"QM1.9.0_SaveLoc=/Users/me/new\\table\\notes", "/Users/me/new\\table\\notes"},
        {"QM1.9.0_SaveLoc=C:\\\\share\\u0041", "C:\\\\share\\u0041"},
        {"QM1.9.0_SaveLoc=\\escaped", "\\escaped"},
    };
    const FolderItemPtr command = FolderItem::FromPath(folder + QStringLiteral("/Quillmate.qmcm"));
    for (const auto& c : cases) {
        WriteBytes(command->NativePath(), QByteArray("QM1.9.0_Task=TaskLoadAssignment\n") + c.line + "\n");
        Dictionary loaded;
        // The empty checksum key matters: these files carry no checksum entry, and asking for one
        // would make the load fail.
        ASSERT_TRUE(Prefs::LoadPrefs(loaded, QStringLiteral("QMApplication.ExecuteCommand"),
                                     QStringLiteral("command"), command, QString()));
        EXPECT_EQ(loaded.Value(QStringLiteral("QM1.9.0_SaveLoc")).ToText(), QString::fromUtf8(c.value))
            << c.line;
    }
}

// Files without a checksum (an assignment's "Preferences.qmp") keep every
// value too, and carry the escape mark only when an entry needs it.
TEST_F(PrefsFileTest, OwnFilesWithoutChecksumReadBackExactly)
{
    // Backslashes alone do not call for the mark, so the first table is written plainly. The line
    // feed in the second one does, and then the backslashes of its Path entry must survive the
    // escaping as well.
    const struct
    {
        const char* what;
        Dictionary table;
        bool marked;
    } cases[] = {
        {"plain", Dictionary{{QStringLiteral("Path"), QStringLiteral("C:\\new\\table")}}, false},
        {"escaped",
         Dictionary{{QStringLiteral("Path"), QStringLiteral("C:\\new\\table")},
                    {QStringLiteral("Lines"), QStringLiteral("a\nb")}},
         true},
    };
    for (const auto& c : cases) {
        Dictionary prefs = c.table;
        ASSERT_TRUE(Prefs::SavePrefs(prefs, QStringLiteral("Test.Save"), QStringLiteral("assignment"), file,
                                     true, QString()));
        // The mark is a line of its own at the very start of the file, before any entry.
        EXPECT_EQ(qmtest::ReadBytes(path).startsWith("\\escaped\n"), c.marked) << c.what;
        Dictionary loaded;
        ASSERT_TRUE(Load(loaded, QString())) << c.what;
        // Without a checksum key no extra entry is added, so the counts match exactly here, unlike
        // in the tests that save with "CheckSum".
        EXPECT_EQ(loaded.Count(), c.table.Count()) << c.what;
        for (const auto& [key, value] : c.table)
            EXPECT_EQ(loaded.Value(key).ToText(), value.ToText()) << c.what;
    }
}

// Random tables of the characters that decide how a file is written (plain
// or escaped and marked) read back as saved, with a checksum and without.
TEST_F(PrefsFileTest, RandomTablesReadBackAsSaved)
{
    // The letters n, u, t and 0 are there to follow a backslash by chance and look like an escape.
    // Blanks, tabs and line ends test trimming and splitting, and U+FEFF tests a byte-order mark
    // at the start of the file.
    const QString alphabet = QStringLiteral("ab=\\nut0 \t\r\n") + QChar(0xFEFF) + QChar(0x00E9);
    // The fixed seed gives the same 300 tables on each run, so a round number printed by a failure
    // can be reproduced. Adding or removing a draw changes all tables after it.
    QRandomGenerator random(54);
    const auto text = [&](qsizetype most) {
        QString out;
        // bounded(most) gives 0 to most - 1, so the text has 1 to most characters: text(6) makes
        // keys of one to six characters and never an empty one.
        for (qsizetype n = random.bounded(most) + 1; n > 0; --n)
            out += alphabet.at(random.bounded(alphabet.size()));
        return out;
    };
    for (int round = 0; round < 300; ++round) {
        Dictionary table;
        for (int entries = random.bounded(4) + 1; entries > 0; --entries) {
            const QString key = text(6);
            if (key.compare(QStringLiteral("CheckSum"), Qt::CaseInsensitive) != 0)
                table.SetValue(key, text(8));
        }
        // Odd rounds save with a checksum, even ones without, so 150 tables go through each way.
        const QString checksumKey = round % 2 ? QStringLiteral("CheckSum") : QString();
        // The save works on a copy; table stays as generated and is the reference for the
        // comparison below.
        Dictionary saved = table;
        ASSERT_TRUE(Prefs::SavePrefs(saved, QStringLiteral("Test.Save"), QStringLiteral("user"), file, true,
                                     checksumKey));
        Dictionary loaded;
        ASSERT_TRUE(Load(loaded, checksumKey)) << "round " << round;
        for (const auto& [key, value] : table) {
            if (value.ToText().isEmpty()) continue;
            EXPECT_EQ(loaded.Value(key).ToText(), value.ToText())
                << "round " << round << ": " << qmtest::ReadBytes(path).toStdString();
        }
    }
}

// The bytes need an explicit length because they hold zeros: 2 for the byte-order mark and 2 for
// each of A, =, x, the surrogate, y and the line end make 14. The literal is split before "A",
// since A is a hex digit and would otherwise be read as part of the escape \xFE.
TEST_F(PrefsFileTest, AnUnpairedSurrogateIsReplacedAndLogged)
{
    // UTF-16 with a byte-order mark; "x", an unpaired high surrogate, "y".
    WriteBytes(path, QByteArray("\xFF\xFE"
                                "A\0=\0x\0\x00\xD8y\0\n\0",
                                14));
    // Bad input of this kind does not fail the load. One replacement character takes the
    // surrogate's place between its neighbours, and the number in the log line counts the
    // replacements.
    Dictionary loaded;
    ASSERT_TRUE(Load(loaded, QString()));
    EXPECT_EQ(loaded.Value(QStringLiteral("A")).ToText(), QStringLiteral("x\uFFFDy"));
    EXPECT_TRUE(
        log.Contains(Level::Warning, QStringLiteral("Test.Load : user preferences file holds unpaired "
                                                    "UTF-16 surrogates (1), read as U+FFFD.")))
        << log.Messages().join('\n').toStdString();

    // A table that holds one from elsewhere says how it was written.
    Dictionary prefs{{QStringLiteral("B"), QString(QChar(0xDC00))}};
    // The lone low surrogate cannot be encoded as UTF-8. The checksum must be made from the text
    // after replacement, or the load below would compute another digest from U+FFFD and reject the
    // file.
    ASSERT_TRUE(Prefs::SavePrefs(prefs, QStringLiteral("Test.Save"), QStringLiteral("user"), file, true,
                                 QStringLiteral("CheckSum")));
    EXPECT_TRUE(log.Contains(Level::Warning,
                             QStringLiteral("VizuModule_Preferences.SavePrefs : user preferences "
                                            "hold unpaired UTF-16 surrogates (1), written as U+FFFD.")))
        << log.Messages().join('\n').toStdString();
    Dictionary again;
    EXPECT_TRUE(Load(again)) << "the checksum covers what was written";
}

// Both saves go to the same file, the second over the first. The comparison is made on the tables,
// because SavePrefs puts the checksum into the table it was given.
TEST_F(PrefsFileTest, ChecksumDoesNotDependOnKeyOrder)
{
    Dictionary a{{QStringLiteral("x"), 1}, {QStringLiteral("y"), 2}};
    Dictionary b{{QStringLiteral("y"), 2}, {QStringLiteral("x"), 1}};
    Prefs::SavePrefs(a, QStringLiteral("Test"), QStringLiteral("user"), file, true,
                     QStringLiteral("CheckSum"));
    Prefs::SavePrefs(b, QStringLiteral("Test"), QStringLiteral("user"), file, true,
                     QStringLiteral("CheckSum"));
    EXPECT_EQ(a.Value(QStringLiteral("CheckSum")).ToText(), b.Value(QStringLiteral("CheckSum")).ToText());
}

TEST_F(PrefsFileTest, LineEndsAndByteOrderMarkReadAlike)
{
    const QByteArray lf = SavedSample();
    struct Case
    {
        const char* what;
        QByteArray bytes;
    };
    QByteArray crlf = lf;
    // The sample holds no line ends inside its values, so replacing every line feed changes
    // nothing but the ends of the lines.
    crlf.replace("\n", "\r\n");
    QByteArray cr = lf;
    cr.replace('\n', '\r');
    const std::vector<Case> cases = {
        {"LF", lf}, {"CR LF", crlf}, {"CR", cr}, {"byte-order mark", QByteArray("\xEF\xBB\xBF") + lf}};
    for (const auto& c : cases) {
        WriteBytes(path, c.bytes);
        Dictionary loaded;
        EXPECT_TRUE(Load(loaded)) << c.what;
        EXPECT_EQ(loaded.Value(QStringLiteral("Name")).ToText(), QStringLiteral("Left Hand")) << c.what;
        // Four non-empty entries and the checksum entry make five. An extra line made from a CR LF
        // pair, or a mark left on the first key, would show here or in the lookup above.
        EXPECT_EQ(loaded.Count(), 5) << c.what;
    }
}

// Digests ignore letter case, and the check accepts further 32-character runs among the real ones.
// A comparison of the whole checksum text would reject this file.
TEST_F(PrefsFileTest, LetterCaseChangesAndMarkersStillPass)
{
    QByteArray bytes = SavedSample();
    bytes.replace("Name=Left Hand", "NAME=left hand");
    // "CheckSum=" has 9 characters and a digest 32, so this is the position just after the first
    // digest.
    const qsizetype at = bytes.indexOf("CheckSum=") + 9 + 32;
    bytes.insert(at, "7f3a9c1e5b2d4086e1a7c3f95d0b2846");
    // Inserted last, as it shifts everything behind it, including the position computed above. The
    // value now reads: an added run, the first digest, another added run, then the remaining
    // digests.
    bytes.insert(bytes.indexOf("CheckSum=") + 9, "2E8B4D6F0A1C3E5F7B9D1F3A5C7E9B0D");
    WriteBytes(path, bytes);
    Dictionary loaded;
    EXPECT_TRUE(Load(loaded));
    EXPECT_EQ(loaded.Value(QStringLiteral("name")).ToText(), QStringLiteral("left hand"));
}

// A mismatch has two effects a caller must expect. The table is emptied along with the defaults it
// already held, so those must be filled in again, and the file is renamed, so a second load would
// find nothing at this path.
TEST_F(PrefsFileTest, TamperedValueIsMovedAsideAndEmptiesTheTable)
{
    QByteArray bytes = SavedSample();
    bytes.replace("Count=5", "Count=6");
    WriteBytes(path, bytes);
    Dictionary loaded{{QStringLiteral("Default"), 1}};
    EXPECT_FALSE(Load(loaded));
    EXPECT_EQ(loaded.Count(), 0);
    EXPECT_TRUE(log.Contains(
        Level::Warning,
        QStringLiteral("Test.Load : user preferences file has checksum mismatch, reseting preferences.")));
    const QStringList names = Names(folder);
    ASSERT_EQ(names.size(), 1);
    EXPECT_TRUE(names[0].startsWith(QStringLiteral("Quillmate.Prefs-mismatch-"))) << names[0].toStdString();
    // The name ends in a part that varies, so the file is looked up from the listing. Its bytes
    // must be the altered ones, exactly as found.
    EXPECT_EQ(qmtest::ReadBytes(folder + QLatin1Char('/') + names[0]), bytes)
        << "the user's file is kept, not deleted";
}

// A file with entries but no checksum is refused when a checksum key is given. The message names
// the missing key and is an error, where a wrong checksum is a warning.
TEST_F(PrefsFileTest, MissingChecksumEntryFails)
{
    WriteBytes(path, "A=1\n");
    Dictionary loaded;
    EXPECT_FALSE(Load(loaded));
    EXPECT_TRUE(log.Contains(
        Level::Error,
        QStringLiteral("VizuModule_Preferences.LoadPrefs : Dictionary does not have key: CheckSum")));
}

TEST_F(PrefsFileTest, LinesAreTrimmedSplitAtTheFirstEqualsAndWithoutOneSkipped)
{
    // The first line is cut at its first "=" and both halves are trimmed, giving "Key One" and "a
    // = b"; the blanks around the second "=" stay. The line without "=" is logged and skipped, and
    // reading goes on to the next one.
    WriteBytes(path, " \tKey One \t=  a = b \nno equals here\nSecond=2\n");
    Dictionary loaded;
    EXPECT_TRUE(Load(loaded, QString()));
    EXPECT_EQ(loaded.Value(QStringLiteral("Key One")).ToText(), QStringLiteral("a = b"));
    EXPECT_EQ(loaded.Value(QStringLiteral("Second")).ToText(), QStringLiteral("2"));
    EXPECT_EQ(loaded.Count(), 2);
    EXPECT_TRUE(log.Contains(
        Level::Warning,
        QStringLiteral("Test.Load : Preferences entry: no equals here is less than the minimum [1].")));
}

TEST_F(PrefsFileTest, NewerBackupWinsAndTakesTheFilesPlace)
{
    WriteBytes(path, "A=old\n");
    WriteBytes(backupPath, "A=new\n");
    // Dates the file 100 seconds back, which makes the backup the newer of the two.
    SetAge(path, 100);
    Dictionary loaded;
    EXPECT_TRUE(Load(loaded, QString()));
    EXPECT_EQ(loaded.Value(QStringLiteral("A")).ToText(), QStringLiteral("new"));
    // The backup has been moved, not copied: its name is gone and the file at path now holds its
    // bytes.
    EXPECT_EQ(Names(folder), QStringList{"Quillmate.Prefs"});
    EXPECT_EQ(qmtest::ReadBytes(path), QByteArray("A=new\n"));
}

TEST_F(PrefsFileTest, OlderBackupLosesAndIsKept)
{
    WriteBytes(path, "A=file\n");
    WriteBytes(backupPath, "A=backup\n");
    // Here the backup is made the older one. The file wins, and the backup stays where it is until
    // a save removes it.
    SetAge(backupPath, 100);
    Dictionary loaded;
    EXPECT_TRUE(Load(loaded, QString()));
    EXPECT_EQ(loaded.Value(QStringLiteral("A")).ToText(), QStringLiteral("file"));
    EXPECT_EQ(qmtest::ReadBytes(backupPath), QByteArray("A=backup\n")) << "loading deletes nothing";
}

TEST_F(PrefsFileTest, BackupAloneIsRestored)
{
    // With no file to compare against, the backup is used whatever its date and takes the file's
    // name.
    WriteBytes(backupPath, "A=1\n");
    Dictionary loaded;
    EXPECT_TRUE(Load(loaded, QString()));
    EXPECT_EQ(loaded.Value(QStringLiteral("A")).ToText(), QStringLiteral("1"));
    EXPECT_EQ(qmtest::ReadBytes(path), QByteArray("A=1\n"));
}

TEST_F(PrefsFileTest, NothingToLoad)
{
    // Each of the three loads below returns false but leaves this default in the table, as the
    // count at the end shows. That differs from a checksum mismatch, which empties the table.
    Dictionary loaded{{QStringLiteral("Default"), 1}};
    EXPECT_FALSE(Load(loaded));
    EXPECT_TRUE(log.Lines().empty()) << "no file and no backup is not worth a line";

    WriteBytes(path, "");
    EXPECT_FALSE(Load(loaded));
    EXPECT_TRUE(log.Contains(Level::Warning, QStringLiteral("Test.Load : user preferences file is empty.")));
    EXPECT_TRUE(log.Contains(
        Level::Info, QStringLiteral("Test.Load : No preferences to load from user preferences file.")));

    // The same "No preferences to load" line is expected again, so the earlier one must go first.
    // A file of blanks counts as read, unlike the file of zero bytes, which is reported as empty.
    log.Clear();
    WriteBytes(path, " \n\t\n");
    EXPECT_FALSE(Load(loaded));
    EXPECT_TRUE(
        log.Contains(Level::Info, QStringLiteral("Test.Load : Opened & read user preferences file.")));
    EXPECT_TRUE(log.Contains(
        Level::Info, QStringLiteral("Test.Load : No preferences to load from user preferences file.")));
    EXPECT_EQ(loaded.Count(), 1);
    EXPECT_TRUE(QFile::exists(path));
}

// Loading needs no write access: the mode stays 0444 and no other file appears beside it.
TEST_F(PrefsFileTest, ReadOnlyFileIsReadAndKeptWithItsPermissions)
{
    SavedSample();
    ASSERT_TRUE(FolderItem::FromPath(path)->SetPermissions(0444));
    Dictionary loaded;
    EXPECT_TRUE(Load(loaded));
    EXPECT_EQ(Mode(path), 0444);
    EXPECT_EQ(Names(folder), QStringList{"Quillmate.Prefs"});
}

TEST_F(PrefsFileTest, SavedPermissionsNeverCarryExecuteBits)
{
    Dictionary prefs{{QStringLiteral("A"), 1}};
    const QString shared = folder + QStringLiteral("/Preferences.qmp");
    Prefs::SavePrefs(prefs, QStringLiteral("Test"), QStringLiteral("user"), file, true,
                     QStringLiteral("CheckSum"));
    Prefs::SavePrefs(prefs, QStringLiteral("Test"), QStringLiteral("assignment"),
                     FolderItem::FromPath(shared), true, QString());
    EXPECT_EQ(Mode(path), 0600);
    EXPECT_EQ(Mode(shared), 0644);

    // An existing mode is set, not kept or merely stripped of its execute bits: 0777 without them
    // would be 0666, but the save must leave 0644.
    FolderItem::FromPath(shared)->SetPermissions(0777);
    Prefs::SavePrefs(prefs, QStringLiteral("Test"), QStringLiteral("assignment"),
                     FolderItem::FromPath(shared), true, QString());
    EXPECT_EQ(Mode(shared), 0644);
}

// A save of what the file holds already leaves the file itself in place
// (no rewrite, no syncs) but says it saved; anything else is written as ever.
TEST_F(PrefsFileTest, ASaveOfWhatTheFileHoldsLeavesItInPlace)
{
    // lstat does not follow links, so a link counts as its own inode and not as that of its
    // target. A path that cannot be read gives 0.
    const auto inode = [](const QString& of) {
        struct stat st = {};
        return ::lstat(QFile::encodeName(of).constData(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    struct Case
    {
        const char* what;
        // Runs after the first save and before the second, to disturb one thing. kept tells
        // whether the second save may leave the file itself alone.
        std::function<void()> before;
        bool kept;
    };
    const QString other = folder + QStringLiteral("/elsewhere");
    // Equal bytes are not enough to skip the write. The backup is newer than the file and would
    // win at the next load, 0700 is not the mode a save leaves, and a link has to be replaced by a
    // real file.
    const std::vector<Case> cases{
        {"the same bytes", [] {}, true},
        {"a backup left beside it", [&] { WriteBytes(backupPath, "A=0\n"); }, false},
        {"other bytes", [&] { WriteBytes(path, "Name=Right Hand\n"); }, false},
        {"a mode the save changes", [&] { FolderItem::FromPath(path)->SetPermissions(0700); }, false},
        {"a link to the same bytes",
         [&] {
             ASSERT_TRUE(QFile::rename(path, other));
             ASSERT_TRUE(QFile::link(other, path));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts with neither file nor backup, so what the row before it left cannot
        // decide the outcome.
        QFile::remove(path);
        QFile::remove(backupPath);
        const QByteArray saved = SavedSample();
        c.before();
        // Taken after the disturbance, because the link row puts another inode at path. Clearing
        // the log next makes sure the "Saved" line found later comes from the second save.
        const ino_t was = inode(path);
        log.Clear();
        Dictionary prefs = Sample();
        ASSERT_TRUE(Prefs::SavePrefs(prefs, QStringLiteral("Test.Save"), QStringLiteral("user"), file, true,
                                     QStringLiteral("CheckSum")));
        // Where kept is false the inode has to differ, so overwriting the old file in place would
        // fail as well.
        EXPECT_EQ(inode(path) == was, c.kept);
        EXPECT_EQ(qmtest::ReadBytes(path), saved);
        EXPECT_FALSE(QFileInfo(path).isSymLink());
        EXPECT_EQ(Mode(path), 0600);
        EXPECT_FALSE(QFileInfo::exists(backupPath));
        EXPECT_TRUE(log.Contains(
            Level::Info, QStringLiteral("VizuModule_Preferences.SavePrefs : Saved user preferences file.")));
        QFile::remove(other);
    }
}

TEST_F(PrefsFileTest, SaveWithoutItsFolderFails)
{
    // A save does not create folders: it returns false and leaves the missing folder missing. A
    // null file is also refused with false, and logged under the name the caller passed.
    Dictionary prefs{{QStringLiteral("A"), 1}};
    const FolderItemPtr lost = FolderItem::FromPath(folder + QStringLiteral("/missing/Quillmate.Prefs"));
    EXPECT_FALSE(
        Prefs::SavePrefs(prefs, QStringLiteral("Test"), QStringLiteral("user"), lost, true, QString()));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/missing")));
    EXPECT_FALSE(
        Prefs::SavePrefs(prefs, QStringLiteral("Test"), QStringLiteral("user"), nullptr, true, QString()));
    EXPECT_TRUE(log.Contains(Level::Error, QStringLiteral("Test : user preferences file Is nil.")));
}

TEST_F(PrefsFileTest, FailedWriteLeavesTheOldFileAndBackupAsTheyWere)
{
    WriteBytes(path, "A=1\n");
    WriteBytes(backupPath, "A=0\n");
    SetAge(backupPath, 100);
    // The entry needs 203 bytes ("A=", 200 letters and the line end), well beyond the limit of 64,
    // so the write must break off partway.
    Dictionary prefs{{QStringLiteral("A"), QString(200, QLatin1Char('x'))}};
    {
        // The limit lives in its own block so that it is gone before the files are examined.
        const FileSizeLimit limit(64);
        EXPECT_FALSE(
            Prefs::SavePrefs(prefs, QStringLiteral("Test"), QStringLiteral("user"), file, true, QString()));
    }
    EXPECT_EQ(qmtest::ReadBytes(path), QByteArray("A=1\n"));
    EXPECT_EQ(qmtest::ReadBytes(backupPath), QByteArray("A=0\n"));
    EXPECT_EQ(Names(folder), (QStringList{"Quillmate.Prefs", "Quillmate.Prefs-bak"}))
        << "no temporary file is left";
    // One failure gives one error line. Its reason depends on the errno of the failed write, which
    // must be kept before cleaning up makes further system calls.
    ASSERT_EQ(log.Messages(Level::Error).size(), 1);
    // The system's reason, not "Unknown error".
    EXPECT_TRUE(log.Messages(Level::Error)[0].endsWith(
        QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(EFBIG)) + QStringLiteral(")")))
        << log.Messages(Level::Error)[0].toStdString();
}

// ---- The store -------------------------------------------------------------

class PrefsStoreTest : public ::testing::Test
{
protected:
    // Members are constructed before SetUp runs, so both temporary folders exist by now. The
    // folders are module-wide and must point there before Setup, or the store would look
    // elsewhere.
    void SetUp() override
    {
        VizuConstUtil_Busy::Setup();
        VizuModule_FolderItem::g_PrefsFolder = FolderItem::FromPath(userFolder);
        VizuModule_FolderItem::g_GlobalPrefsFolder = FolderItem::FromPath(machineFolder);
    }
    // The store and the folder variables outlive the fixture, so the next test would inherit
    // whatever is not dropped here. Takedown comes first, while the folders are still set.
    void TearDown() override
    {
        Prefs::Takedown();
        VizuModule_FolderItem::g_PrefsFolder.reset();
        VizuModule_FolderItem::g_GlobalPrefsFolder.reset();
    }
    // Setup hands over keys and defaults, LoadAllPrefs then reads the files. Tests that change the
    // keys, the defaults, the folders or the version file have to do so before this call.
    void Start()
    {
        Prefs::Setup(dialogKeys, userDefaults, machineDefaults);
        Prefs::LoadAllPrefs();
    }
    // As the session does on its next start: the defaults are made anew, since
    // take-down empties the ones it was given.
    void Restart()
    {
        Prefs::Takedown();
        userDefaults = MakeUserDefaults();
        Start();
    }
    static DictionaryPtr MakeUserDefaults()
    {
        return std::make_shared<Dictionary>(Dictionary{{QStringLiteral("QM1.2.2_ShowInvisibles"), true},
                                                       {QStringLiteral("QM1.9.0_Zoom"), 100}});
    }
    // Reads the user table: the second argument false leaves the machine table out, true asks it
    // first.
    QString User(const QString& key) { return Prefs::GetUserPref(key, false).ToText(); }

    QString userFolder = qmtest::MakeTempFolder(QStringLiteral("user"));
    QString machineFolder = qmtest::MakeTempFolder(QStringLiteral("machine"));
    QString userFile = userFolder + QStringLiteral("/Quillmate.Prefs");
    QString machineFile = machineFolder + QStringLiteral("/Quillmate.Prefs");
    QString versionFile = userFolder + QStringLiteral("/Quillmate.PrefsVersion");
    QStringList dialogKeys{QStringLiteral("QM1.9.0_NeverShowWarning_Save"),
                           QStringLiteral("QM1.9.0_Task_Export")};
    // The store shares this table with the test and does not copy it, which is why Takedown
    // empties it here too.
    DictionaryPtr userDefaults = MakeUserDefaults();
    DictionaryPtr machineDefaults = std::make_shared<Dictionary>();
    VizuModule_Log::TestCapture log;
};

// The recipient's program has no updater: its table holds none of the
// updater's settings.
TEST_F(PrefsStoreTest, OnlyQuillmateHoldsTheUpdaterDefaults)
{
    const std::pair<Edition::e_Program, bool> cases[] = {
        {Edition::e_Program::Quillmate, true},
        {Edition::e_Program::Parcelmate, false},
    };
    for (const auto& [program, held] : cases) {
        // Must be set before Start, as the edition decides which defaults enter the table.
        const Edition::Scoped edition(program);
        Start();
        for (const VizuPrefEntry* entry : VizuPrefs::kUpdaterEntries)
            EXPECT_EQ(Prefs::HasUserPref(entry->Key(), false), held) << entry->Key().toStdString();
        // Holds for both programs, so a missing updater entry cannot be the result of a table that
        // was never filled.
        EXPECT_TRUE(Prefs::HasUserPref(VizuPrefs::kWindowPositionPreferences.Key(), false));
        Prefs::Takedown();
        userDefaults = MakeUserDefaults();
    }
}

TEST_F(PrefsStoreTest, WithoutFilesTheUserTableHoldsEveryDefault)
{
    // Three sources meet in one table: the program's own entries such as the window position, the
    // defaults passed to Setup, and a zero for each dialog key.
    Start();
    EXPECT_TRUE(Prefs::IsUserPrefsLoaded());
    EXPECT_TRUE(Prefs::IsMachinePrefsLoaded());
    EXPECT_FALSE(Prefs::GetUserPref(QStringLiteral("VizuGUI1.5.0_AutoUpdated"), false).ToBool());
    EXPECT_TRUE(Prefs::HasUserPref(QStringLiteral("VizuGUI1.12.0_WindowPosition_Preferences"), false));
    EXPECT_TRUE(Prefs::GetUserPref(QStringLiteral("qm1.2.2_showinvisibles"), false).ToBool());
    EXPECT_EQ(Prefs::GetUserPref(QStringLiteral("QM1.9.0_Zoom"), false).ToInt32(), 100);
    for (const QString& key : dialogKeys) {
        // The type is checked as well, to tell a stored zero from a value that merely converts to
        // zero.
        EXPECT_EQ(Prefs::GetUserPref(key, false).GetType(), Variant::Type::Int32);
        EXPECT_EQ(Prefs::GetUserPref(key, false).ToInt32(), 0);
    }
    EXPECT_EQ(User(QStringLiteral("Nobody")), QString());
    // Asked after the read above, so it also shows that reading an unknown key does not create it.
    EXPECT_FALSE(Prefs::HasUserPref(QStringLiteral("Nobody"), false));
}

TEST_F(PrefsStoreTest, WithoutAMachineFolderTheDefaultsHoldAndNothingIsLoggedAsAnError)
{
    VizuModule_FolderItem::g_GlobalPrefsFolder.reset();
    Start();
    // With no machine folder this value has nowhere to go: SaveAllPrefs still writes the user
    // file, makes no machine file and logs no error.
    Prefs::SetUserPref(QStringLiteral("Shared"), true, false, QStringLiteral("machine"));
    Prefs::SaveAllPrefs();
    EXPECT_TRUE(Prefs::GetUserPref(QStringLiteral("QM1.2.2_ShowInvisibles"), false).ToBool());
    EXPECT_TRUE(QFileInfo::exists(userFile));
    EXPECT_FALSE(QFileInfo::exists(machineFile));
    EXPECT_EQ(log.Messages(VizuModule_Log::e_Level::Error), QStringList());
}

TEST_F(PrefsStoreTest, MachineTableComesFirstAndFallsBackToTheUserTable)
{
    Start();
    // The second argument picks the table, true for machine and false for user; the third, when
    // true, saves at once. The same key may thus hold a value in each table.
    Prefs::SetUserPref(QStringLiteral("Shared"), true, false, QStringLiteral("machine"));
    Prefs::SetUserPref(QStringLiteral("Shared"), false, false, QStringLiteral("user"));
    Prefs::SaveAllPrefs();
    Restart();
    EXPECT_EQ(Prefs::GetUserPref(QStringLiteral("Shared"), true).ToText(), QStringLiteral("machine"));
    EXPECT_EQ(User(QStringLiteral("Shared")), QStringLiteral("user"));
    // The two calls treat the fallback differently. GetUserPref with true goes on to the user
    // table and finds the default, while HasUserPref with true answers for the machine table
    // alone.
    EXPECT_TRUE(Prefs::GetUserPref(QStringLiteral("QM1.2.2_ShowInvisibles"), true).ToBool());
    EXPECT_FALSE(Prefs::HasUserPref(QStringLiteral("QM1.2.2_ShowInvisibles"), true));
    EXPECT_EQ(Mode(userFile), 0600);
    EXPECT_EQ(Mode(machineFile), 0644);
}

TEST_F(PrefsStoreTest, DirtyPreferencesAreSavedOnce)
{
    Start();
    // Changes the table and marks it dirty, but writes nothing until SaveDirtyPrefs.
    Prefs::SetUserPref(QStringLiteral("QM1.9.0_Zoom"), false, false, 150);
    EXPECT_FALSE(QFile::exists(userFile));
    Prefs::SaveDirtyPrefs();
    EXPECT_TRUE(QFile::exists(userFile));
    EXPECT_TRUE(QFile::exists(machineFile));
    EXPECT_EQ(qmtest::ReadBytes(versionFile), QByteArray("197"));
    // With the file removed, a second save would show by bringing it back. It must not, since the
    // first one cleared the dirty state.
    QFile::remove(userFile);
    Prefs::SaveDirtyPrefs();
    EXPECT_FALSE(QFile::exists(userFile)) << "nothing is saved while clean";
}

TEST_F(PrefsStoreTest, SaveNowWritesBothFilesButNotTheVersion)
{
    Start();
    // Saving at once writes both tables although just the user's changed. The version file is left
    // to SaveAllPrefs and SaveDirtyPrefs.
    Prefs::SetUserPref(QStringLiteral("QM1.9.0_Zoom"), false, true, 150);
    EXPECT_TRUE(QFile::exists(userFile));
    EXPECT_TRUE(QFile::exists(machineFile));
    EXPECT_FALSE(QFile::exists(versionFile));
    Restart();
    EXPECT_EQ(Prefs::GetUserPref(QStringLiteral("QM1.9.0_Zoom"), false).ToInt32(), 150);
}

TEST_F(PrefsStoreTest, ResetDialogsAndResetAll)
{
    Start();
    Prefs::SetUserPref(dialogKeys[0], false, false, 2);
    Prefs::SetUserPref(QStringLiteral("QM1.9.0_Zoom"), false, false, 150);
    Prefs::SetUserPref(QStringLiteral("Kept"), true, false, QStringLiteral("yes"));
    // Sets the dialog keys back to 0, leaves other settings as they are, and saves: the values
    // above were set without saving, yet the user file exists afterwards.
    Prefs::ResetDialogs();
    EXPECT_EQ(Prefs::GetUserPref(dialogKeys[0], false).ToInt32(), 0);
    EXPECT_EQ(Prefs::GetUserPref(QStringLiteral("QM1.9.0_Zoom"), false).ToInt32(), 150);
    EXPECT_TRUE(QFile::exists(userFile));

    Prefs::ResetAllPrefs();
    EXPECT_EQ(Prefs::GetUserPref(QStringLiteral("QM1.9.0_Zoom"), false).ToInt32(), 100);
    // Resetting everything covers the user table; the value in the machine table stays.
    EXPECT_EQ(Prefs::GetUserPref(QStringLiteral("Kept"), true).ToText(), QStringLiteral("yes"));
}

TEST_F(PrefsStoreTest, ResetDialogsWithoutKeysOnlyWarns)
{
    // Has to happen before Start, because Setup receives the keys there. With none to reset, the
    // call also skips its save.
    dialogKeys.clear();
    Start();
    Prefs::ResetDialogs();
    EXPECT_TRUE(
        log.Contains(Level::Warning,
                     QStringLiteral("VizuModule_Preferences.ResetDialogs : No dialog keys have been set.")));
    EXPECT_FALSE(QFile::exists(userFile));
}

TEST_F(PrefsStoreTest, VersionFileTellsOfAnUpdate)
{
    // 190 is below the program's own 197, which counts as an update since the last save.
    WriteBytes(versionFile, "190");
    Start();
    EXPECT_TRUE(log.Contains(
        Level::Info,
        QStringLiteral("VizuModule_Preferences.Setup : Application has been updated since last save.")));
    EXPECT_EQ(Prefs::GetPrefsVersion(), 190);
    Prefs::SaveAllPrefs();
    // The version read at Setup holds for the whole run. Saving writes 197 to the file, but code
    // that asks later still learns that the settings came from 190.
    EXPECT_EQ(Prefs::GetPrefsVersion(), 190);
    EXPECT_EQ(qmtest::ReadBytes(versionFile), QByteArray("197"));
}

// A first start is no update: the missing file counts as version 197 and nothing is logged.
TEST_F(PrefsStoreTest, NoVersionFileMeansThisVersion)
{
    Start();
    EXPECT_EQ(Prefs::GetPrefsVersion(), 197);
    EXPECT_FALSE(log.Contains(
        Level::Info,
        QStringLiteral("VizuModule_Preferences.Setup : Application has been updated since last save.")));
}

TEST_F(PrefsStoreTest, TamperedUserFileGivesTheDefaults)
{
    Start();
    Prefs::SetUserPref(QStringLiteral("QM1.9.0_Zoom"), false, true, 150);
    QByteArray bytes = qmtest::ReadBytes(userFile);
    // Changes the value without its digest. Had the text not been found, the file would stay valid
    // and the restart would give 150, which the check below rejects.
    bytes.replace("QM1.9.0_Zoom=150", "QM1.9.0_Zoom=400");
    WriteBytes(userFile, bytes);
    Restart();
    // Neither 150 nor 400: the mismatch empties the table, and the defaults, dialog keys included,
    // are then filled in. Loading writes no new file, so the old name stays free.
    EXPECT_EQ(Prefs::GetUserPref(QStringLiteral("QM1.9.0_Zoom"), false).ToInt32(), 100);
    EXPECT_TRUE(Prefs::HasUserPref(dialogKeys[1], false));
    EXPECT_FALSE(QFile::exists(userFile));
    EXPECT_EQ(QDir(userFolder).entryList({QStringLiteral("Quillmate.Prefs-mismatch-*")}, QDir::Files).size(),
              1);
}

TEST_F(PrefsStoreTest, NewDefaultsAndClearedValuesDoNotWipeTheUsersFile)
{
    Start();
    Prefs::SetUserPref(QStringLiteral("QM1.9.0_Zoom"), false, false, 150);
    // An empty value is not written to the file, so clearing a setting means that its default,
    // here true, applies again at the next start.
    Prefs::SetUserPref(QStringLiteral("QM1.2.2_ShowInvisibles"), false, false, QString());
    Prefs::SaveAllPrefs();
    Prefs::Takedown();

    // Restart is not used here because it would bring back the usual defaults. The added key
    // stands for one the saved file does not know; the checksum must cover the file's entries
    // alone, or the new key would cause a mismatch and move the file aside.
    userDefaults =
        std::make_shared<Dictionary>(Dictionary{{QStringLiteral("QM1.2.2_ShowInvisibles"), true},
                                                {QStringLiteral("QM1.9.0_Zoom"), 100},
                                                {QStringLiteral("QM2.0.0_NewThing"), QStringLiteral("on")}});
    Start();
    EXPECT_EQ(Prefs::GetUserPref(QStringLiteral("QM1.9.0_Zoom"), false).ToInt32(), 150);
    EXPECT_EQ(User(QStringLiteral("QM2.0.0_NewThing")), QStringLiteral("on"));
    EXPECT_TRUE(Prefs::GetUserPref(QStringLiteral("QM1.2.2_ShowInvisibles"), false).ToBool());
    EXPECT_TRUE(QFile::exists(userFile));
}

TEST_F(PrefsStoreTest, TakedownEmptiesTheCallersDefaults)
{
    Start();
    Prefs::Takedown();
    // Checked through the test's own pointer, which refers to the table the store was given.
    // Whoever calls Setup again needs fresh defaults.
    EXPECT_EQ(userDefaults->Count(), 0);
    EXPECT_FALSE(Prefs::IsUserPrefsLoaded());
}

TEST_F(PrefsStoreTest, WithoutASharedFolderThereIsNoMachineTable)
{
    VizuModule_FolderItem::g_GlobalPrefsFolder.reset();
    Start();
    EXPECT_FALSE(Prefs::IsMachinePrefsLoaded());
    EXPECT_EQ(User(QStringLiteral("QM1.9.0_Zoom")), QStringLiteral("100"));
    // Drops the lines of the start, so the warning has to come from the read that follows. That
    // read still gets 100 from the user table.
    log.Clear();
    EXPECT_EQ(Prefs::GetUserPref(QStringLiteral("QM1.9.0_Zoom"), true).ToInt32(), 100);
    EXPECT_TRUE(log.Contains(
        Level::Warning,
        QStringLiteral("VizuModule_Preferences.GetUserPref : machine preferences haven't been loaded yet!")));
    Prefs::SaveAllPrefs();
    EXPECT_TRUE(QFile::exists(userFile));
}

TEST_F(PrefsStoreTest, ReadingBeforeLoadingWarns)
{
    // LoadAllPrefs is left out on purpose. The default of 100 has been handed over but takes
    // effect with loading, so the read gives an empty text and a warning.
    Prefs::Setup(dialogKeys, userDefaults, machineDefaults);
    EXPECT_EQ(User(QStringLiteral("QM1.9.0_Zoom")), QString());
    EXPECT_TRUE(log.Contains(
        Level::Warning,
        QStringLiteral("VizuModule_Preferences.GetUserPref : user preferences haven't been loaded yet!")));
}

TEST_F(PrefsStoreTest, SavesFromTwoThreadsAreSerializedAndLoseNothing)
{
    Start();
    // Each of the 40 calls saves at once, so both threads write the same files over and over.
    // Without a common lock, a save begun with an older table could finish last and drop the other
    // thread's newest key.
    std::thread task([] {
        for (int i = 0; i < 20; ++i)
            Prefs::SetUserPref(QStringLiteral("Task%1").arg(i), false, true, i);
    });
    for (int i = 0; i < 20; ++i)
        Prefs::SetUserPref(QStringLiteral("Main%1").arg(i), false, true, i);
    // Joined before the log is read and the store is taken down, as the thread still uses both
    // until then.
    task.join();
    EXPECT_TRUE(log.Messages(Level::Error).isEmpty()) << log.Messages(Level::Error).join('\n').toStdString();
    // The values must come from the file, not from memory, so the store is loaded anew. The last
    // key of each thread is the one an outdated save would lose.
    Restart();
    EXPECT_EQ(Prefs::GetUserPref(QStringLiteral("Task19"), false).ToInt32(), 19);
    EXPECT_EQ(Prefs::GetUserPref(QStringLiteral("Main19"), false).ToInt32(), 19);
}

} // namespace
