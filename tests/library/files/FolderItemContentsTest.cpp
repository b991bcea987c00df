/*
 * Checks reading, replacing, appending and digesting of file contents in VizuModule_FolderItem,
 * and the reading of one-value preference files. The tests run on real files in a temporary folder
 * that the fixture makes before each test. A test prepares a file or a state that makes the call
 * fail, calls the function, then compares the result, the bytes on disk and the captured log. Log
 * text is part of what is checked, so rewording a message in the library breaks tests here. A test
 * that makes several logged calls clears the capture between them, because whole message lists are
 * compared.
 */
#include "common/FileSizeLimit.h"
#include "FolderItemTestSupport.h"
#include "library/files/VizuModule_FolderItem.h"

#include <csignal>
#include <QCryptographicHash>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace VizuModule_FolderItem;
using fitest::Item;
using fitest::ReadBytes;
using fitest::WriteFile;

using qmtest::FileSizeLimit;

namespace {

// GoogleTest builds a new fixture object for each test, so root and log start anew and no file of
// one test is met by the next.
class FolderItemContents : public ::testing::Test
{
protected:
    void SetUp() override { root = qmtest::MakeTempFolder(QStringLiteral("contents")); }
    // Only joins the path; nothing has to exist there, which lets tests name missing files the
    // same way.
    QString P(const QString& rel) const { return root + QLatin1Char('/') + rel; }
    FolderItemPtr I(const QString& rel) const { return Item(P(rel)); }

    QString root;
    fitest::LogCapture log;
};

struct MarkCase
{
    // Becomes the last part of the test's name, so it has to be unique among the cases and hold
    // only letters and digits.
    const char* name;
    QByteArray bytes;
    QString text;
};

class ByteOrderMarks : public FolderItemContents, public ::testing::WithParamInterface<MarkCase>
{
};

TEST_P(ByteOrderMarks, DecodedAndMarkRemoved)
{
    WriteFile(P(QStringLiteral("f.txt")), GetParam().bytes);
    EXPECT_EQ(GetContents(I(QStringLiteral("f.txt"))), GetParam().text);
    EXPECT_TRUE(log.Empty()) << log.Dump();
}

// The UTF-16 cases give the length 6 because their bytes hold zeros: without it QByteArray would
// stop at the first one and keep FF FE 41 of FF FE 41 00 E4 00. The literals are split before the
// letter A because a hex escape takes every hex digit that follows, so \x00A would be the single
// byte 0x0A.
INSTANTIATE_TEST_SUITE_P(Cases, ByteOrderMarks,
                         ::testing::Values(MarkCase{"Empty", QByteArray(), QString()},
                                           MarkCase{"Utf8Mark", QByteArray("\xEF\xBB\xBFK\xC3\xA4se"),
                                                    QStringLiteral(u"K\u00e4se")},
                                           MarkCase{"Utf16LE",
                                                    QByteArray("\xFF\xFE"
                                                               "A\x00\xE4\x00",
                                                               6),
                                                    QStringLiteral(u"A\u00e4")},
                                           MarkCase{"Utf16BE",
                                                    QByteArray("\xFE\xFF\x00"
                                                               "A\x00\xE4",
                                                               6),
                                                    QStringLiteral(u"A\u00e4")},
                                           MarkCase{"NoMarkIsUtf8", QByteArray("line 1\r\nK\xC3\xA4se"),
                                                    QStringLiteral(u"line 1\r\nK\u00e4se")},
                                           MarkCase{"OnlyAMark", QByteArray("\xEF\xBB\xBF"), QString()}),
                         [](const ::testing::TestParamInfo<MarkCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(FolderItemContents, UnopenableFileIsLoggedWithParentPermissions)
{
    // Qt's == treats a null and an empty string as equal, so this accepts either.
    EXPECT_EQ(GetContents(I(QStringLiteral("missing.txt"))), QString());
    // The expected text calls GetPermissionsString itself, so this line alone would not notice a
    // change in that string.
    EXPECT_EQ(log.Errors(), QStringList(QStringLiteral("VizuModule_FolderItem.GetContents : ") +
                                        P(QStringLiteral("missing.txt")) +
                                        QStringLiteral(" could not be openend, permissions:") +
                                        GetPermissionsString(I(QStringLiteral("missing.txt")))));
    // Pins the start of the permissions independently. The d marks a folder: the file is missing,
    // so the rights shown are those of its parent.
    EXPECT_TRUE(log.Errors().first().contains(QLatin1String("permissions: drwx")));

    log.Clear();
    // GetFileContents tests for existence first. It warns with the bare name instead of the path,
    // and the open error of GetContents does not appear.
    EXPECT_EQ(GetFileContents(I(QStringLiteral("missing.txt"))), QString());
    EXPECT_EQ(log.Warnings(),
              QStringList(QStringLiteral(
                  "VizuModule_FolderItem.GetFileContents : \"missing.txt\" file does not exist.")));
    EXPECT_TRUE(log.Errors().isEmpty());
}

// A pipe in a file's place gives nothing at once, as a file that cannot be
// opened does: nobody writes it, and its reader would wait for ever. Each
// reader says it is no regular file; the check before a write says nothing.
TEST_F(FolderItemContents, APipeInAFilesPlaceIsNotRead)
{
    // encodeName gives the bytes Qt uses for the file name, so mkfifo makes the pipe exactly where
    // the item looks for it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(P(QStringLiteral("pipe.qmp"))).constData(), 0600), 0);
    const QString notRegular = QStringLiteral("VizuModule_FolderItem.TellNotRegular : \"") +
                               P(QStringLiteral("pipe.qmp")) +
                               QStringLiteral("\" is not a regular file and is not read.");
    EXPECT_EQ(GetContents(I(QStringLiteral("pipe.qmp"))), QString());
    // Two messages in a fixed order: first the refusal to read something that is no regular file,
    // then the general open error of GetContents.
    ASSERT_EQ(log.Errors().size(), 2);
    EXPECT_EQ(log.Errors().first(), notRegular);
    EXPECT_TRUE(log.Errors().last().contains(QStringLiteral(" could not be openend")));

    log.Clear();
    EXPECT_TRUE(GetMD5(I(QStringLiteral("pipe.qmp"))).isEmpty());
    // GetMD5 reports just the refusal and adds no open error of its own.
    EXPECT_EQ(log.Errors(), QStringList{notRegular});

    log.Clear();
    // Comparing with no bytes is the telling case: a pipe reports size 0 on Linux, so a check by
    // size alone would call it a match.
    EXPECT_FALSE(HoldsContents(I(QStringLiteral("pipe.qmp")), QByteArray()));
    EXPECT_TRUE(log.Empty()) << log.Dump();
}

TEST_F(FolderItemContents, ReplaceAndAppend)
{
    const FolderItemPtr file = I(QStringLiteral("prefs.txt"));
    EXPECT_TRUE(SetFileContents(file, QStringLiteral(u"a=\u00e4\n")));
    EXPECT_EQ(ReadBytes(file->NativePath()), QByteArray("a=\xC3\xA4\n"));
    // With false as the last argument the old contents go entirely: five bytes become one, with no
    // tail of the longer text left.
    EXPECT_TRUE(SetContents(file, QStringLiteral("b"), false));
    EXPECT_EQ(ReadBytes(file->NativePath()), QByteArray("b"));
    // Both append forms add to the end without a separator, so "b", "c" and "d" give "bcd".
    EXPECT_TRUE(AppendFileContents(file, QStringLiteral("c")));
    EXPECT_TRUE(AppendContents(file, QStringLiteral("d")));
    EXPECT_EQ(ReadBytes(file->NativePath()), QByteArray("bcd"));
    EXPECT_EQ(GetFileContents(file), QStringLiteral("bcd"));
    EXPECT_TRUE(log.Empty()) << log.Dump();
}

TEST_F(FolderItemContents, ReplacingKeepsThePrivateMode)
{
    const FolderItemPtr file = I(QStringLiteral("secret.txt"));
    WriteFile(file->NativePath(), "old");
    ::chmod(file->NativePath().toLocal8Bit().constData(), 0600);
    // A replacement made as a new file would get the default mode, 0644 under a common umask, and
    // so open a private file to other users. The old mode has to be carried over.
    EXPECT_TRUE(SetContents(file, QStringLiteral("new"), false));
    EXPECT_EQ(fitest::ModeOf(file->NativePath()), 0600);
}

TEST_F(FolderItemContents, FailedReplaceKeepsTheOldFile)
{
    const FolderItemPtr file = I(QStringLiteral("prefs.txt"));
    WriteFile(file->NativePath(), "old contents");
    bool ok = true;
    {
        // The inner block confines the limit to the write under test, so the checks below run
        // without it. The text needs 8192 bytes, eight times what is allowed, so the write must
        // fail.
        FileSizeLimit limit(1024);
        ok = SetContents(file, QString(8192, QLatin1Char('x')), false);
    }
    EXPECT_FALSE(ok);
    // The old bytes survive only if the new contents are complete before they take the old file's
    // place.
    EXPECT_EQ(ReadBytes(file->NativePath()), QByteArray("old contents"));
    EXPECT_EQ(fitest::Listing(root), QStringList(QStringLiteral("prefs.txt"))); // no temporary file left
    ASSERT_EQ(log.Errors().size(), 1) << log.Dump();
    // Only the start is compared, because the rest is the error text of the system.
    EXPECT_TRUE(log.Errors().first().startsWith(
        QLatin1String("VizuModule_FolderItem.SetContents : Write failed with error: ")));
}

TEST_F(FolderItemContents, FailedAppendIsReported)
{
    const FolderItemPtr file = I(QStringLiteral("log.txt"));
    WriteFile(file->NativePath(), "start");
    bool ok = true;
    {
        FileSizeLimit limit(1024);
        // The 5 bytes present fit the limit, but 8192 more do not. What the file holds afterwards
        // is not checked, unlike after a failed replace.
        ok = AppendFileContents(file, QString(8192, QLatin1Char('x')));
    }
    EXPECT_FALSE(ok);
    ASSERT_EQ(log.Errors().size(), 1) << log.Dump();
    // The message names SetContents although AppendFileContents was called, since the append goes
    // through it.
    EXPECT_TRUE(log.Errors().first().startsWith(
        QLatin1String("VizuModule_FolderItem.SetContents : Write failed with error: ")));
}

TEST_F(FolderItemContents, WritingOverAFolderFails)
{
    QDir().mkpath(P(QStringLiteral("dir")));
    // Replacing and appending are both tried; each must fail and log one error, which makes the
    // two counted below.
    EXPECT_FALSE(SetContents(I(QStringLiteral("dir")), QStringLiteral("x"), false));
    EXPECT_FALSE(SetContents(I(QStringLiteral("dir")), QStringLiteral("x"), true));
    ASSERT_EQ(log.Errors().size(), 2);
    EXPECT_EQ(log.Errors().first(), QStringLiteral("VizuModule_FolderItem.SetContents : ") +
                                        P(QStringLiteral("dir")) +
                                        QStringLiteral(" could not be created, permissions:") +
                                        GetPermissionsString(I(QStringLiteral("dir"))));
    EXPECT_TRUE(QFileInfo(P(QStringLiteral("dir"))).isDir());
}

TEST_F(FolderItemContents, FileInReadOnlyFolderFailsItsCheck)
{
    // Root may write into a folder of mode 0555, so the refusal can be tested only where access
    // rights hold for the user running it.
    QMTEST_SKIP_UNLESS_ACCESS_RIGHTS_ARE_ENFORCED();
    QDir().mkpath(P(QStringLiteral("ro")));
    fitest::ModeGuard guard(P(QStringLiteral("ro")), 0555);
    // The parent is checked before a write is attempted: there is a warning with the bare file
    // name, and no error from a failed open.
    EXPECT_FALSE(SetFileContents(I(QStringLiteral("ro/new.txt")), QStringLiteral("x")));
    EXPECT_EQ(log.Warnings(),
              QStringList(QStringLiteral("VizuModule_FolderItem.SetFileContents : \"new.txt\" file is not "
                                         "creatable because the parent is not writable.")));
    EXPECT_TRUE(log.Errors().isEmpty());
}

// ---- Digests ----------------------------------------------------------------------------

TEST_F(FolderItemContents, DigestIsFourCharactersPerByte)
{
    WriteFile(P(QStringLiteral("abc")), "abc");
    // Each digest byte is written as two zeros and two upper-case hex digits, so 0x90 gives
    // "0090", 0x01 gives "0001", and 16 bytes give 64 characters.
    EXPECT_EQ(GetMD5(I(QStringLiteral("abc"))),
              QByteArray("0090000100500098003C00D2004F00B000D60096003F007D002800E1007F0072"));
}

TEST_F(FolderItemContents, DigestOfALargeFileReadInPieces)
{
    QByteArray data;
    // The pattern repeats every 251 bytes, which fits no power-of-two buffer size, so a piece that
    // is skipped or read twice changes the digest. The largest product, 299999 * 7919, still fits
    // 32 unsigned bits.
    for (unsigned i = 0; i < 300000; ++i)
        data += static_cast<char>((i * 7919u) % 251u);
    WriteFile(P(QStringLiteral("big")), data);
    QByteArray expected;
    // Where char is signed, a byte such as 0x90 is negative and would print more than two digits,
    // hence the cast. The padding turns a one-digit "1" into "01".
    for (const char b : QCryptographicHash::hash(data, QCryptographicHash::Md5))
        expected +=
            "00" + QByteArray::number(static_cast<unsigned char>(b), 16).toUpper().rightJustified(2, '0');
    EXPECT_EQ(GetMD5(I(QStringLiteral("big"))), expected);
}

TEST_F(FolderItemContents, NoDigestForEmptyMissingOrFolder)
{
    WriteFile(P(QStringLiteral("empty")), QByteArray());
    QDir().mkpath(P(QStringLiteral("dir")));
    // MD5 is defined for zero bytes too, but GetMD5 returns nothing for them. A caller cannot tell
    // an empty file from a missing one, a folder or a null item by the result.
    EXPECT_TRUE(GetMD5(I(QStringLiteral("empty"))).isEmpty());
    EXPECT_TRUE(GetMD5(I(QStringLiteral("missing"))).isEmpty());
    EXPECT_TRUE(GetMD5(I(QStringLiteral("dir"))).isEmpty());
    EXPECT_TRUE(GetMD5(nullptr).isEmpty());
}

// ---- One-value files ----------------------------------------------------------------------

const QString kCaller = QStringLiteral("VizuLanguages.Setup");
// Stands in front of "file is empty" and similar phrases in the messages, while kCaller is their
// prefix.
const QString kLabel = QStringLiteral("Language Preferences");

TEST_F(FolderItemContents, OneValueIsTrimmed)
{
    WriteFile(P(QStringLiteral("lang")), "de_DE\n");
    // The line end an editor leaves behind must not become part of the value.
    EXPECT_EQ(ReadPreferences(I(QStringLiteral("lang")), kCaller, kLabel, true, true),
              QStringLiteral("de_DE"));
    EXPECT_EQ(log.Infos(),
              QStringList(kCaller + QStringLiteral(" : Opened & read Language Preferences file.")));
}

TEST_F(FolderItemContents, BlankFileIsReadButEmptyFileIsNot)
{
    WriteFile(P(QStringLiteral("blank")), " \n\t\n");
    // Four bytes of white space count as a successful read whose value is empty after trimming; a
    // file of zero bytes gets a warning instead. Both return an empty string, so only the log
    // tells them apart.
    EXPECT_EQ(ReadPreferences(I(QStringLiteral("blank")), kCaller, kLabel, true, true), QString());
    EXPECT_EQ(log.Infos(),
              QStringList(kCaller + QStringLiteral(" : Opened & read Language Preferences file.")));

    log.Clear();
    WriteFile(P(QStringLiteral("empty")), QByteArray());
    EXPECT_EQ(ReadPreferences(I(QStringLiteral("empty")), kCaller, kLabel, true, true), QString());
    EXPECT_EQ(log.Warnings(),
              QStringList(kCaller + QStringLiteral(" : Language Preferences file is empty.")));
    EXPECT_TRUE(log.Infos().isEmpty());
}

TEST_F(FolderItemContents, NilFileIsLogged)
{
    // This error carries the function's own name as prefix, not the caller passed in.
    EXPECT_EQ(ReadPreferences(nullptr, kCaller, kLabel, true, true), QString());
    EXPECT_EQ(log.Errors(), QStringList(QStringLiteral(
                                "VizuModule_FolderItem.ReadPreferences : Language Preferences Is nil.")));
}

TEST_F(FolderItemContents, FolderInThePlaceOfTheFileIsNeverDeleted)
{
    // Writing the inner file also creates lang, so a folder stands where the preference file is
    // expected.
    WriteFile(P(QStringLiteral("lang/inner.txt")), "keep");
    EXPECT_EQ(ReadPreferences(I(QStringLiteral("lang")), kCaller, kLabel, true, true), QString());
    EXPECT_EQ(ReadBytes(P(QStringLiteral("lang/inner.txt"))), QByteArray("keep"));
}

TEST_F(FolderItemContents, UnreadableFileIsMadeReadable)
{
    QMTEST_SKIP_UNLESS_ACCESS_RIGHTS_ARE_ENFORCED();
    WriteFile(P(QStringLiteral("lang")), "fr");
    ::chmod(P(QStringLiteral("lang")).toLocal8Bit().constData(), 0200);
    // Mode 0200 lets the owner write but not read, so the value can be had only after the mode is
    // changed.
    EXPECT_EQ(ReadPreferences(I(QStringLiteral("lang")), kCaller, kLabel, true, true), QStringLiteral("fr"));
    // The new mode stays on the file after the read; it is not put back to 0200.
    EXPECT_EQ(fitest::ModeOf(P(QStringLiteral("lang"))), 0644);
}

} // namespace
