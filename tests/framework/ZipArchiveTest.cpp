/*
 * Writes ZIP archives with ZipWriter into a temporary folder and reads them back with ZipReader,
 * the system's zipinfo and other unpacking tools. Entries are queued by AddFile or AddData, and
 * the archive comes into being in Close, so the tests that need a failure or a cancel arrange it
 * between those two steps. Reading goes from opening, through Status and Count, to Extract, which
 * is where damaged data is found. The archive path starts out as a missing file, and tests on
 * failing writes put known bytes there first to see them survive.
 */
#include "framework/ZipArchive.h"

#include "common/ArchiveTools.h"
#include "common/DamagedZip.h"
#include "common/FileContents.h"
#include "common/TestHome.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// An ASSERT in a helper ends just the helper: the calling test is marked as failed but goes on.
// Opening with WriteOnly cuts an existing file to nothing first, and the file is flushed and
// closed when f goes out of scope, so the caller can read it at once.
void WriteFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Error output is merged in, so a complaint of the tool shows up in the text that a failed check
// prints. The exit code is not looked at. A tool that does not start yields an empty text, which
// then fails the caller's counts.
QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromLocal8Bit(p.readAll());
}

// gtest builds a new fixture object for each test, so these initializers run again every time. The
// archive path is made from dir, so dir has to stay declared before it.
class ZipArchiveTest : public ::testing::Test
{
protected:
    QString dir = qmtest::MakeTempFolder(QStringLiteral("ziparchive"));
    QString archive = dir + QStringLiteral("/out.zip");
};

TEST_F(ZipArchiveTest, EntriesArePlainUnixFilesWithNoExtraFieldsAndTheGivenDate)
{
    // The same source file goes in twice, once stored and once by the default method, so both
    // forms are checked against the same data.
    WriteFile(dir + QStringLiteral("/a.txt"), QByteArray(5000, 'a'));
    // ZIP keeps times in steps of two seconds. The 36 is even and comes back exactly; an odd
    // second would not, and the comparison of the date below would fail.
    const QDateTime date(QDate(2019, 6, 3), QTime(14, 25, 36));
    ZipWriter writer(archive);
    ASSERT_TRUE(writer.AddFile(QStringLiteral("mimetype"), dir + QStringLiteral("/a.txt"), date,
                               ZipWriter::Method::Store));
    ASSERT_TRUE(writer.AddFile(QStringLiteral("Sub/a.txt"), dir + QStringLiteral("/a.txt"), date));
    ASSERT_TRUE(writer.Close());

    const QString info = RunTool(QStringLiteral("zipinfo"), {QStringLiteral("-v"), archive});
    // The run of blanks belongs to zipinfo's column layout and has to match exactly. A count of 2
    // means one hit for each of the two entries.
    EXPECT_EQ(info.count(QStringLiteral("apparent file type:                             binary")), 2)
        << info.toStdString();
    EXPECT_EQ(info.count(QStringLiteral("file system or operating system of origin:      Unix")), 2);
    EXPECT_EQ(info.count(QStringLiteral("Unix file attributes (100644 octal):            -rw-r--r--")), 2);
    EXPECT_EQ(info.count(QStringLiteral("MS-DOS file attributes (00 hex):                none")), 2);
    EXPECT_EQ(info.count(QStringLiteral("length of extra field:                          0 bytes")), 2);
    EXPECT_TRUE(
        info.contains(QStringLiteral("compression method:                             none (stored)")));
    EXPECT_TRUE(info.contains(QStringLiteral("compression sub-type (deflation):               maximum")));
    EXPECT_EQ(info.count(QStringLiteral("2019 Jun 3 14:25:36")), 2);

    auto reader = ZipReader::OpenFile(archive);
    ASSERT_EQ(reader->Status(), ZipReader::kOk);
    ASSERT_EQ(reader->Count(), 2);
    EXPECT_EQ(reader->EntryAt(0).name, QStringLiteral("mimetype"));
    EXPECT_EQ(reader->EntryAt(1).date, date);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // The last argument is the size limit in bytes, here 1048576, far above the 5000 expected.
    EXPECT_TRUE(reader->Extract(1, out, 1 << 20));
    EXPECT_EQ(out.data(), QByteArray(5000, 'a'));
}

TEST_F(ZipArchiveTest, DataFromMemoryIsWrittenAsGivenAfterTheCallersCopyChanged)
{
    QByteArray text("first text");
    const QDateTime date(QDate(2020, 2, 29), QTime(8, 0, 0));
    ZipWriter writer(archive);
    ASSERT_TRUE(
        writer.AddData(QStringLiteral("mimetype"), QByteArray("plain"), date, ZipWriter::Method::Store));
    // An entry without data is a valid entry, not an error: it has to show up in the count and
    // extract to nothing.
    ASSERT_TRUE(writer.AddData(QStringLiteral("empty"), QByteArray(), date));
    ASSERT_TRUE(writer.AddData(QStringLiteral("Sub/text"), text, date));
    text.fill('x'); // the writer reads its own copy when it closes
    ASSERT_TRUE(writer.Close());

    auto reader = ZipReader::OpenFile(archive);
    ASSERT_EQ(reader->Status(), ZipReader::kOk);
    ASSERT_EQ(reader->Count(), 3);
    // In the order of the AddData calls, since entry i is compared with expected[i].
    const QList<QByteArray> expected{"plain", "", "first text"};
    for (int i = 0; i < 3; ++i) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        EXPECT_TRUE(reader->Extract(i, out, 1 << 20)) << i;
        EXPECT_EQ(out.data(), expected[i]) << i;
        EXPECT_EQ(reader->EntryAt(i).date, date) << i;
    }
}

TEST_F(ZipArchiveTest, AFailedCloseLeavesTheOldArchiveAndNoTemporaryFile)
{
    WriteFile(archive, "old archive");
    WriteFile(dir + QStringLiteral("/gone.txt"), "data");
    ZipWriter writer(archive);
    ASSERT_TRUE(writer.AddFile(QStringLiteral("gone.txt"), dir + QStringLiteral("/gone.txt"),
                               QDateTime::currentDateTime()));
    // The file still exists when AddFile takes it and is gone when Close comes to read it. That
    // puts the failure in the middle of writing instead of at the start.
    ASSERT_TRUE(QFile::remove(dir + QStringLiteral("/gone.txt")));
    EXPECT_FALSE(writer.Close());
    EXPECT_FALSE(writer.ErrorText().isEmpty());
    QFile f(archive);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old archive");
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("out.zip")});
}

// Progress is reported while the data is packed; a cancel from that report
// on leaves the old archive and no temporary file.
TEST_F(ZipArchiveTest, ACancelWhileWritingLeavesTheOldArchive)
{
    WriteFile(archive, "old archive");
    for (int i = 0; i < 4; ++i)
        WriteFile(dir + QStringLiteral("/part%1.txt").arg(i), QByteArray(300000, char('a' + i)));
    // The finished round comes first and replaces the archive, so its last step puts the old bytes
    // back for the cancelled round.
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "finished");
        ZipWriter writer(archive);
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(writer.AddFile(QStringLiteral("part%1.txt").arg(i),
                                       dir + QStringLiteral("/part%1.txt").arg(i),
                                       QDateTime::currentDateTime()));
        std::vector<double> reported;
        // The cancel check reads the vector that the progress callback fills, so it can answer
        // true no earlier than after a report above 0.3. Both lambdas hold references to locals of
        // this loop, so Close has to run inside it.
        writer.SetProgress([&](double done) { reported.push_back(done); },
                           [&] { return cancel && !reported.empty() && reported.back() > 0.3; });
        EXPECT_EQ(writer.Close(), !cancel);
        EXPECT_EQ(writer.WasCancelled(), cancel);
        // An empty list would count as sorted, so it is ruled out before the order is checked.
        // Equal neighbours are allowed.
        ASSERT_FALSE(reported.empty());
        EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
        if (cancel) {
            QFile f(archive);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), "old archive");
        }
        // The patterns match out.zip with any ending added and names that begin with a dot, but
        // not the part files. QDir leaves hidden files out unless Hidden is given.
        EXPECT_EQ(
            QDir(dir).entryList({QStringLiteral("*.zip*"), QStringLiteral(".*")}, QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("out.zip")});
        if (!cancel) WriteFile(archive, "old archive");
    }
}

// German names, blanks and an IDML package's stored "mimetype": every tool a
// user unpacks with gives back the names as written, as files all may read.
TEST_F(ZipArchiveTest, EveryArchiveToolGivesBackTheExactNames)
{
    const QStringList names = {
        QStringLiteral("mimetype"),
        QStringLiteral("Zusatz - Hilfe-Seiten/Parcelmate Komplettlösung für Windows.pdf"),
        QStringLiteral("2) Dies entpacken und Parcelmate starten.zip"),
        QStringLiteral("Größe/Übersicht ß é ñ 漢字.txt"), QStringLiteral("a.txt")};
    ZipWriter writer(archive);
    // Each entry holds its own name as UTF-8 text, so data that lands under the wrong name is
    // noticed as well.
    for (const QString& name : names)
        ASSERT_TRUE(writer.AddData(name, name.toUtf8(), QDateTime::currentDateTime(),
                                   name == QLatin1String("mimetype") ? ZipWriter::Method::Store
                                                                     : ZipWriter::Method::Deflate));
    ASSERT_TRUE(writer.Close()) << writer.ErrorText().toStdString();
    for (const qmtest::ArchiveTool& tool : qmtest::ArchiveTools()) {
        SCOPED_TRACE(tool.name);
        QString folder;
        // An empty string means that the tool had no problem. The call also fills in the folder
        // that the files are then read from.
        ASSERT_EQ(qmtest::ToolUnpackProblem(tool, archive, names, &folder), QString());
        for (const QString& name : names) {
            QFile file(folder + QLatin1Char('/') + name);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            EXPECT_EQ(file.readAll(), name.toUtf8());
            EXPECT_TRUE(file.permissions() & QFileDevice::ReadOther) << name.toStdString();
        }
    }
}

// Status has to be kOk with a count of 0, which keeps an empty archive apart from a file that is
// no archive.
TEST_F(ZipArchiveTest, AnArchiveWithoutEntriesIsStillWritten)
{
    ZipWriter writer(archive);
    ASSERT_TRUE(writer.Close());
    auto reader = ZipReader::OpenFile(archive);
    EXPECT_EQ(reader->Status(), ZipReader::kOk);
    EXPECT_EQ(reader->Count(), 0);
}

// OpenFile and OpenBytes hand back a reader even when opening fails, so the reason is read from
// Status. The second case begins like a real entry but breaks off, and a missing file has a status
// of its own.
TEST_F(ZipArchiveTest, OpeningToldApartByStatus)
{
    WriteFile(dir + QStringLiteral("/text.zip"), "this is not an archive at all, only some text");
    EXPECT_EQ(ZipReader::OpenFile(dir + QStringLiteral("/text.zip"))->Status(), ZipReader::kBadZipFile);
    EXPECT_EQ(ZipReader::OpenBytes("PK\3\4 short")->Status(), ZipReader::kBadZipFile);
    EXPECT_EQ(ZipReader::OpenFile(dir + QStringLiteral("/missing.zip"))->Status(), ZipReader::kParamError);
}

// A deflated entry "cut.txt" whose headers claim 1 byte and its CRC, with no
// compressed data at all.
const QByteArray kCutEntry =
    QByteArray::fromBase64("UEsDBBQAAAAIAIMYIlCDFtz/AAAAAAEAAAAHAAAAY3V0LnR4dKsAAFBLAQIUAxQAAAAIAIMYIlCDFtz/"
                           "AAAAAAEAAAAHAAAAAAAAAAAAAACAAQAA"
                           "AABjdXQudHh0UEsFBgAAAAABAAEANQAAACgAAAAAAA==");

TEST_F(ZipArchiveTest, AnEntryWhoseDataIsNotItsStatedSizeAndChecksumIsDamaged)
{
    ZipWriter writer(archive);
    // 13 characters repeated 40 times make 520 bytes, so the two wrong sizes below are 521 and
    // 519.
    const QByteArray text = QByteArray("hello hello, ").repeated(40);
    ASSERT_TRUE(writer.AddData(QStringLiteral("a.txt"), text, QDateTime::currentDateTime()));
    ASSERT_TRUE(writer.Close());
    const QByteArray good = qmtest::ReadBytes(archive);
    const QString name = QStringLiteral("a.txt");
    const auto size = text.size();
    using e_Damage = qmtest::e_EntryDamage;

    // The reason names the damage: libzip's words for data that does not match its
    // checksum, the stated size for data of another length whose checksum matches.
    const struct
    {
        const char* what;
        QByteArray bytes;
        QString why;
    } damaged[] = {
        {"deflated data cut to nothing", kCutEntry, QStringLiteral("entry data ends after 0 of its 1 bytes")},
        {"deflated data cut to half", qmtest::DamagedEntry(good, name, e_Damage::DataCutToHalf),
         QStringLiteral("CRC error")},
        {"stated with another checksum", qmtest::DamagedEntry(good, name, e_Damage::OtherChecksum),
         QStringLiteral("CRC error")},
        {"stated one byte longer", qmtest::DamagedEntry(good, name, e_Damage::SizeOffBy, 1),
         QStringLiteral("entry data ends after %1 of its %2 bytes").arg(size).arg(size + 1)},
        {"stated one byte shorter", qmtest::DamagedEntry(good, name, e_Damage::SizeOffBy, -1),
         QStringLiteral("entry data runs to %1 bytes, past the %2 its header states")
             .arg(size)
             .arg(size - 1)},
    };
    // Opening succeeds for every row, because the directory of entries can still be read. The
    // damage comes to light when Extract compares the data with what the headers state.
    for (const auto& c : damaged) {
        const auto reader = ZipReader::OpenBytes(c.bytes);
        ASSERT_EQ(reader->Status(), ZipReader::kOk) << c.what;
        ASSERT_EQ(reader->Count(), 1) << c.what;
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_FALSE(reader->Extract(0, buffer, 1024 * 1024))
            << c.what << ": read " << out.size() << " bytes as whole";
        EXPECT_EQ(reader->ErrorText().toStdString(), c.why.toStdString()) << c.what;
        // Extract also fails when data passes the limit. The entries here stay far below 1048576
        // bytes, so that reason must not be given for damage.
        EXPECT_FALSE(reader->ExceededLimit()) << c.what;
    }

    // The untouched archive has to extract with the same limit, which shows that the failures
    // above come from the damage alone.
    const auto reader = ZipReader::OpenBytes(good);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(reader->Extract(0, buffer, 1024 * 1024)) << reader->ErrorText().toStdString();
    EXPECT_EQ(out, text);
}

} // namespace
