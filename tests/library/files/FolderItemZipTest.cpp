/*
 * Packs folders into zip archives and virtual volumes, unpacks them again and compares names,
 * contents and dates. The fixture provides a temporary base folder with fixed names for the
 * source, the archive and the destination, and captures the log. Archives come from Zip or, where
 * special names or damage are needed, from WriteRawArchive, which uses libzip directly; the unzip
 * tool serves as a second reader. Cases that have to fail look at the result and also at the log
 * and the disk, since a refused archive must leave nothing behind and a failed save must keep the
 * old file.
 */
#include "common/FileSizeLimit.h"
#include "common/TestHome.h"
#include "FolderItemTestSupport.h"
#include "framework/VirtualVolume.h"
#include "framework/ZipArchive.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_FolderItem_Zip.h"
#include "library/files/VizuModule_Log.h"
#include "tests/common/FileContents.h"
#include "tests/common/TestPaths.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace {

using namespace VizuModule_FolderItem;
using Level = VizuModule_Log::e_Level;
using qmtest::FileSizeLimit;

// Makes missing folders on the way and replaces an existing file. If the file cannot be opened,
// the macro leaves this function alone and the calling test goes on.
void WriteFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(data);
}

FolderItemPtr Item(const QString& path)
{
    return FolderItem::FromPath(path);
}

// Every file and folder below root, relative, sorted; folders end in "/".
QStringList Tree(const QString& root)
{
    QStringList out;
    // QDirIterator does not enter links unless told to, so a link to a folder is a single entry.
    // System makes pipes and broken links visible, which matters where a test claims that nothing
    // was written.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString rel = QDir(root).relativeFilePath(it.filePath());
        // isDir is true for a link to a folder too, so the second test keeps the slash for real
        // folders.
        out << (it.fileInfo().isDir() && !it.fileInfo().isSymLink() ? rel + QLatin1Char('/') : rel);
    }
    // The iterator promises no order. The plain sort puts capitals before small letters and a
    // folder before its contents, and the expected lists are written that way.
    out.sort();
    return out;
}

// Gives the names in the order of the archive's entries, unsorted, because some tests check that
// order. The archive has to exist and be readable.
QStringList EntryNames(const QString& archive)
{
    QStringList names;
    auto reader = ZipReader::OpenFile(archive);
    for (int64_t i = 0; i < reader->Count(); ++i)
        names << reader->EntryAt(i).name;
    return names;
}

struct ToolRun
{
    int status;
    QString output;
};

ToolRun RunTool(const QString& program, const QStringList& args)
{
    // Output and error text are merged, so a failed check can print all that the tool said.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    p.waitForFinished(60000);
    // The exit code has a meaning after a normal exit; a crash is turned into -1, which no check
    // here accepts.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll())};
}

// Archives made entry by entry with libzip, to hold what our writer never writes.
struct RawEntry
{
    QByteArray name;
    QByteArray data;
    // For a symbolic link the data hold the link's target and not the contents of a file.
    bool symlink = false;
    // Stored data stay uncompressed, so a test can find their bytes in the finished archive and
    // change them.
    bool store = false;
};

void WriteRawArchive(const QString& path, const std::vector<RawEntry>& entries)
{
    int error = 0;
    // ZIP_TRUNCATE discards an archive already at this path, so loops can reuse one file name
    // without entries piling up.
    zip_t* za = zip_open(path.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(za, nullptr);
    for (const RawEntry& e : entries) {
        // libzip keeps the buffer until the archive is closed: hand it a copy it frees
        // (it frees nothing of an empty buffer, so an empty entry gets none).
        void* copy = nullptr;
        if (!e.data.isEmpty()) {
            copy = malloc(static_cast<size_t>(e.data.size()));
            memcpy(copy, e.data.constData(), static_cast<size_t>(e.data.size()));
        }
        // The last argument hands the copy over to libzip, which frees it. It is 0 for an empty
        // entry, where there is no buffer to free.
        zip_source_t* src =
            zip_source_buffer(za, copy, static_cast<zip_uint64_t>(e.data.size()), copy != nullptr ? 1 : 0);
        const zip_int64_t idx = zip_file_add(za, e.name.constData(), src, ZIP_FL_ENC_RAW);
        ASSERT_GE(idx, 0) << e.name.constData();
        // For entries marked as Unix, the upper 16 bits of the external attributes hold the file
        // mode. Shifting S_IFLNK there is what makes a reader see a link in an otherwise ordinary
        // entry.
        if (e.symlink)
            zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(idx), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
        if (e.store) zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), ZIP_CM_STORE, 0);
    }
    // libzip reads the buffers and writes the archive at this point, so the file is not complete
    // before the close succeeds.
    ASSERT_EQ(zip_close(za), 0);
}

// Dates at even seconds: the archive's date field holds two-second steps.
const QDateTime kDate(QDate(2021, 3, 14), QTime(15, 9, 26));

class FolderItemZipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = qmtest::MakeTempFolder(QStringLiteral("zip"));
        // This and the next two are names alone; nothing is made there. Tests rely on that when
        // they check that a failed call has not created the archive or the destination.
        source = base + QStringLiteral("/Source");
        archive = base + QStringLiteral("/out.zip");
        dest = base + QStringLiteral("/Dest");
    }

    // a.txt, .hidden, an empty folder, Sub/b.txt and a large Sub/Deeper/c.bin, each with its own date.
    void MakeTree()
    {
        WriteFile(source + QStringLiteral("/a.txt"), "alpha");
        WriteFile(source + QStringLiteral("/.hidden"), "invisible");
        QDir().mkpath(source + QStringLiteral("/Empty"));
        WriteFile(source + QStringLiteral("/Sub/b ü.txt"), "beta");
        // Random bytes hardly shrink when compressed, so this file stays far above the limit of
        // 65536 bytes that later tests set to make writing fail.
        QByteArray big(300000, '\0');
        for (auto& c : big)
            c = static_cast<char>(QRandomGenerator::global()->bounded(256));
        bigData = big;
        WriteFile(source + QStringLiteral("/Sub/Deeper/c.bin"), big);
        // Each file is dated one day after the one before: a.txt has kDate, .hidden one day more,
        // the file in Sub two and c.bin three. Dates given to the wrong file would therefore be
        // noticed.
        int day = 0;
        for (const QString& f : {QStringLiteral("a.txt"), QStringLiteral(".hidden"),
                                 QStringLiteral("Sub/b ü.txt"), QStringLiteral("Sub/Deeper/c.bin")})
            ASSERT_TRUE(Item(source + QLatin1Char('/') + f)->SetModificationDate(kDate.addDays(day++)));
    }

    QStringList LinesOf(Level level) const { return log.Messages(level); }

    QString base, source, archive, dest;
    QByteArray bigData;
    VizuModule_Log::TestCapture log;
};

TEST_F(FolderItemZipTest, ZipThenUnzipRoundTripsNamesContentsAndDatesButNotEmptyFolders)
{
    MakeTree();
    ASSERT_TRUE(Zip(Item(archive), Item(source))) << log.Messages().join('\n').toStdString();
    // In the folder's own order, each sub-folder's files at its place.
    EXPECT_EQ(EntryNames(archive), (QStringList{QStringLiteral(".hidden"), QStringLiteral("Sub/Deeper/c.bin"),
                                                QStringLiteral("Sub/b ü.txt"), QStringLiteral("a.txt")}));

    ASSERT_TRUE(Unzip(Item(archive), Item(dest))) << log.Messages().join('\n').toStdString();
    // Empty is missing from the result. The archive has entries for files alone, and the folders
    // listed here were made on the way to them.
    EXPECT_EQ(Tree(dest), (QStringList{QStringLiteral(".hidden"), QStringLiteral("Sub/"),
                                       QStringLiteral("Sub/Deeper/"), QStringLiteral("Sub/Deeper/c.bin"),
                                       QStringLiteral("Sub/b ü.txt"), QStringLiteral("a.txt")}));
    EXPECT_EQ(qmtest::ReadBytes(dest + QStringLiteral("/a.txt")), "alpha");
    EXPECT_EQ(qmtest::ReadBytes(dest + QStringLiteral("/Sub/b ü.txt")), "beta");
    EXPECT_EQ(qmtest::ReadBytes(dest + QStringLiteral("/Sub/Deeper/c.bin")), bigData);
    // Exact equality works because the seconds of kDate are even: 26 survives the two-second
    // steps, whereas 27 could not be held.
    EXPECT_EQ(QFileInfo(dest + QStringLiteral("/a.txt")).lastModified(), kDate);
    EXPECT_EQ(QFileInfo(dest + QStringLiteral("/.hidden")).lastModified(), kDate.addDays(1));
    EXPECT_EQ(QFileInfo(dest + QStringLiteral("/Sub/Deeper/c.bin")).lastModified(), kDate.addDays(3));
    EXPECT_TRUE(LinesOf(Level::Error).isEmpty()) << log.Messages().join('\n').toStdString();
}

TEST_F(FolderItemZipTest, ArchivesOpenWithTheStandardUnzipTool)
{
    MakeTree();
    ASSERT_TRUE(Zip(Item(archive), Item(source)));
    // With -t the tool reads every entry and checks it against its checksum without writing
    // anything.
    const ToolRun test = RunTool(QStringLiteral("unzip"), {QStringLiteral("-t"), archive});
    EXPECT_EQ(test.status, 0) << test.output.toStdString();
    const ToolRun extract =
        RunTool(QStringLiteral("unzip"), {QStringLiteral("-q"), archive, QStringLiteral("-d"), dest});
    ASSERT_EQ(extract.status, 0) << extract.output.toStdString();
    EXPECT_EQ(qmtest::ReadBytes(dest + QStringLiteral("/Sub/Deeper/c.bin")), bigData);
    EXPECT_EQ(QFileInfo(dest + QStringLiteral("/Sub/Deeper/c.bin")).lastModified(), kDate.addDays(3));

    const ToolRun listing = RunTool(QStringLiteral("unzip"), {QStringLiteral("-v"), archive});
    // Four files give four entries, as the empty folder has none. The tool shows Defl:X for
    // deflate at maximum compression.
    EXPECT_EQ(listing.output.count(QStringLiteral("Defl:X")), 4)
        << "every entry deflated at the strongest level";
}

TEST_F(FolderItemZipTest, IdmlPackageGetsMimetypeFirstAndStored)
{
    // In sorted order META-INF, Stories and designmap.xml all come before mimetype. Its place at
    // the front can thus not come from the folder's order.
    WriteFile(source + QStringLiteral("/META-INF/container.xml"), "<container/>");
    WriteFile(source + QStringLiteral("/designmap.xml"), QByteArray(2000, 'd'));
    WriteFile(source + QStringLiteral("/mimetype"), "application/vnd.adobe.indesign-idml-package");
    WriteFile(source + QStringLiteral("/Stories/mimetype"), QByteArray(500, 'm'));
    ASSERT_TRUE(Zip(Item(archive), Item(source)));

    const QStringList names = EntryNames(archive);
    ASSERT_EQ(names.size(), 4);
    EXPECT_EQ(names.front(), QStringLiteral("mimetype"));
    // An entry put at the front must not turn up a second time at its usual place in the folder.
    EXPECT_EQ(names.count(QStringLiteral("mimetype")), 1);

    const QStringList lines =
        RunTool(QStringLiteral("unzip"), {QStringLiteral("-v"), archive}).output.split('\n');
    // The tool puts two blanks before each name. Searching for them together with the name keeps
    // "mimetype" from matching the line of "Stories/mimetype", which ends in the same letters.
    const auto line = [&](const QString& name) {
        for (const QString& l : lines)
            if (l.trimmed().endsWith(QStringLiteral("  ") + name)) return l;
        return QString();
    };
    EXPECT_TRUE(line(QStringLiteral("mimetype")).contains(QStringLiteral("Stored")));
    EXPECT_TRUE(line(QStringLiteral("Stories/mimetype")).contains(QStringLiteral("Defl:X")))
        << "only the top mimetype is stored";
    EXPECT_TRUE(line(QStringLiteral("designmap.xml")).contains(QStringLiteral("Defl:X")));
}

TEST_F(FolderItemZipTest, RealIdmlSampleRoundTrips)
{
    const QString sample = qmtest::paths::Samples() + QStringLiteral("/idml/interview.idml");
    if (!QFileInfo::exists(sample)) GTEST_SKIP() << "no IDML samples here";
    ASSERT_TRUE(Unzip(Item(sample), Item(source)));
    ASSERT_TRUE(Zip(Item(archive), Item(source)));
    EXPECT_EQ(EntryNames(archive).front(), QStringLiteral("mimetype"));
    EXPECT_EQ(EntryNames(archive).size(), EntryNames(sample).size());
    ASSERT_TRUE(Unzip(Item(archive), Item(dest)));
    // Compares what came out of the sample with what came out of the repacked archive, so no name
    // from the sample has to be listed here.
    EXPECT_EQ(Tree(dest), Tree(source));
}

TEST_F(FolderItemZipTest, HostileEntriesAreRefusedAndNothingIsWritten)
{
    QDir().mkpath(dest);
    // A link may point to something that does not exist yet; Outside is made on the next line. It
    // would receive escaped.txt if the link were followed.
    ASSERT_TRUE(QFile::link(base + QStringLiteral("/Outside"), dest + QStringLiteral("/link")));
    QDir().mkpath(base + QStringLiteral("/Outside"));
    // Each entry would lead out of the destination by its name or its type. In
    // "a/../../escaped.txt" one step goes down and two go up, which ends one folder above the
    // destination.
    const struct
    {
        const char* what;
        RawEntry entry;
    } cases[] = {
        {"parent part", {"../escaped.txt", "x"}},
        {"parent part deeper", {"a/../../escaped.txt", "x"}},
        {"absolute name", {"/tmp/qm-escaped.txt", "x"}},
        {"symbolic link entry", {"innocent", "/etc/passwd", true}},
        {"through a link in the destination", {"link/escaped.txt", "x"}},
    };
    // Taken of the whole base folder and not just of the destination, so that a file written
    // beside it is noticed too.
    const QStringList before = Tree(base);
    for (const auto& c : cases) {
        const QString hostile = base + QStringLiteral("/hostile.zip");
        // A harmless entry first: the refusal must come before anything is written.
        WriteRawArchive(hostile, {{"first.txt", "harmless"}, c.entry});
        log.Clear();
        EXPECT_FALSE(Unzip(Item(hostile), Item(dest))) << c.what;
        // The first error names the refused entry, the second says that the archive as a whole was
        // not unzipped.
        EXPECT_EQ(LinesOf(Level::Error).size(), 2)
            << c.what << ": " << log.Messages().join('\n').toStdString();
        EXPECT_TRUE(LinesOf(Level::Error)
                        .value(0)
                        .startsWith(QStringLiteral("VizuModule_FolderItem.Unzip : Refusing entry \"")))
            << c.what;
        EXPECT_TRUE(
            LinesOf(Level::Error)
                .value(1)
                .endsWith(QStringLiteral(" could not be unzipped to \"") + dest + QStringLiteral("\".")));
        // The archive was not there when the listing was taken, so it has to go before the two are
        // compared.
        QFile::remove(hostile);
        EXPECT_EQ(Tree(base), before) << c.what;
    }
    // An absolute name would land outside the base folder, where the listing cannot show it.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/qm-escaped.txt")));
}

TEST_F(FolderItemZipTest, EntryNamesComeBackExactly)
{
    const QString raw = base + QStringLiteral("/raw.zip");
    // Only a part that is exactly ".." leads out; dots with blanks are a name.
    WriteRawArchive(raw, {{"a.txt", "plain"},
                          {"a.txt ", "trailing blank"},
                          {" lead.txt", "leading blank"},
                          {" Sub /inner.txt", "in a folder with blanks"},
                          {"a/ .. / .. /x.txt", "below dotted folders"}});
    ASSERT_TRUE(Unzip(Item(raw), Item(dest))) << log.Messages().join('\n').toStdString();
    // The archive has no entries for folders, so those listed here were made on the way to their
    // files, with each blank kept. "a.txt" with and without a trailing blank are two separate
    // files.
    EXPECT_EQ(Tree(dest), (QStringList{" Sub /", " Sub /inner.txt", " lead.txt", "a.txt", "a.txt ", "a/",
                                       "a/ .. /", "a/ .. / .. /", "a/ .. / .. /x.txt"}));
    EXPECT_EQ(qmtest::ReadBytes(dest + QStringLiteral("/a.txt")), "plain");
    EXPECT_EQ(qmtest::ReadBytes(dest + QStringLiteral("/a.txt ")), "trailing blank");
    EXPECT_EQ(qmtest::ReadBytes(dest + QStringLiteral("/ lead.txt")), "leading blank");
}

// Whatever a writer takes, every reader takes back under the same name.
TEST_F(FolderItemZipTest, NamesOfDotsAndBlanksComeBackFromEveryWriter)
{
    // The folders are spelled out because ReadRawTree reports each folder and the comparison is
    // exact. Names such as ".. " merely look like the parent folder and have to pass as ordinary
    // names.
    const fitest::RawTree tree = {{".. ", "a"}, {" ..", "b"},     {"..\t", "c"},     {"...", "d"},
                                  {". ./", ""}, {". ./.. /", ""}, {". ./.. /e", "e"}};
    fitest::WriteRawTree(source.toStdString(), tree);
    QDir().mkpath(dest);
    // A pair of functions per format hides how it is called, so both run through the same steps
    // and a further format needs just one more row.
    const struct
    {
        const char* what;
        std::function<bool(const QString& folder)> pack;
        std::function<bool(const QString& folder)> unpack;
    } writers[] = {
        {"zip", [&](const QString& folder) { return Zip(Item(archive), Item(folder)); },
         [&](const QString& folder) { return Unzip(Item(archive), Item(folder)); }},
        {"virtual volume",
         [&](const QString& folder) {
             return SaveVirtualVolume(Item(base + QStringLiteral("/v.vol")), Item(folder));
         },
         [&](const QString& folder) {
             return ExtractVirtualVolume(Item(base + QStringLiteral("/v.vol")), Item(folder));
         }},
    };
    for (const auto& w : writers) {
        // Each format unpacks into a folder of its own, so files from one cannot stand in for
        // files the other has lost.
        const QString out = dest + QLatin1Char('/') + QString::fromUtf8(w.what);
        ASSERT_TRUE(w.pack(source)) << w.what << ": " << log.Messages().join('\n').toStdString();
        ASSERT_TRUE(w.unpack(out)) << w.what << ": " << log.Messages().join('\n').toStdString();
        EXPECT_EQ(fitest::ReadRawTree(out.toStdString()), tree) << w.what;
    }
}

TEST_F(FolderItemZipTest, VolumesKeepNamesThatAreNotUtf8)
{
    // Each reads as "n\uFFFD.txt" when taken for text; none may replace another.
    const fitest::RawTree tree = {
        {"n\xff.txt", "ff"}, {"n\xfe.txt", "fe"}, {"d\xff/", ""}, {"d\xff/n\xff.txt", "deep"}};
    fitest::WriteRawTree(source.toStdString(), tree);
    const FolderItemPtr volumeFile = Item(base + QStringLiteral("/Set.vol"));
    ASSERT_TRUE(SaveVirtualVolume(volumeFile, Item(source))) << log.Messages().join('\n').toStdString();
    ASSERT_TRUE(ExtractVirtualVolume(volumeFile, Item(dest))) << log.Messages().join('\n').toStdString();
    EXPECT_EQ(fitest::ReadRawTree(dest.toStdString()), tree);
}

TEST_F(FolderItemZipTest, EntriesLandingOnOneFileRefuseTheArchive)
{
    QDir().mkpath(dest);
    // The first two pairs differ as text but lead to one file: "sub//x.txt" and "sub/x.txt" are
    // the same place. In the other two a file and a folder claim the same name.
    const struct
    {
        const char* what;
        RawEntry first;
        RawEntry second;
    } cases[] = {
        {"doubled separator", {"sub//x.txt", "one"}, {"sub/x.txt", "two"}},
        {"current-folder part", {"./y.txt", "one"}, {"y.txt", "two"}},
        {"file where a folder is needed", {"f", "a file"}, {"f/g", "below the file"}},
        {"file where a folder entry is", {"d/", ""}, {"d", "a file"}},
    };
    for (const auto& c : cases) {
        const QString raw = base + QStringLiteral("/colliding.zip");
        WriteRawArchive(raw, {c.first, c.second});
        log.Clear();
        EXPECT_FALSE(Unzip(Item(raw), Item(dest))) << c.what;
        // The first entry alone would be harmless, yet it is not written either. All names have to
        // be compared before the first file is made.
        EXPECT_EQ(Tree(dest), QStringList()) << c.what << ": nothing is written";
        EXPECT_TRUE(LinesOf(Level::Error)
                        .value(0)
                        .startsWith(QStringLiteral("VizuModule_FolderItem.Unzip : Refusing entry \"")))
            << c.what << ": " << log.Messages().join('\n').toStdString();
    }
}

TEST_F(FolderItemZipTest, DamagedArchivesFail)
{
    WriteFile(source + QStringLiteral("/a.txt"), "hello hello hello checksum");
    const QString good = base + QStringLiteral("/good.zip");
    // a.txt is stored uncompressed so that its text can be found in the archive's bytes and
    // damaged on purpose.
    WriteRawArchive(good,
                    {{"a.txt", "hello hello hello checksum", false, true}, {"b.txt", QByteArray(5000, 'b')}});
    const QByteArray bytes = qmtest::ReadBytes(good);

    QByteArray badCrc = bytes;
    // Changes the small c of "checksum" to a capital. The length and the structure of the archive
    // stay valid, and just the entry's checksum no longer fits its data.
    badCrc[badCrc.indexOf("checksum")] = 'C';
    WriteFile(base + QStringLiteral("/badcrc.zip"), badCrc);
    EXPECT_FALSE(Unzip(Item(base + QStringLiteral("/badcrc.zip")), Item(dest)));
    EXPECT_TRUE(LinesOf(Level::Error)
                    .value(0)
                    .startsWith(QStringLiteral(
                        "VizuModule_FolderItem.Unzip : Entry \"a.txt\" could not be unpacked: ")))
        << log.Messages().join('\n').toStdString();
    // A wrong checksum shows once the entry has been read to its end, so whatever was written
    // until then has to be taken away again.
    EXPECT_FALSE(QFileInfo::exists(dest + QStringLiteral("/a.txt"))) << "no partial file stays";

    // These cannot be opened as archives at all. A zip file closes with a record of at least 22
    // bytes that leads to its directory, so cutting off 30 removes it here, as does halving the
    // file.
    const struct
    {
        const char* what;
        QByteArray bytes;
    } broken[] = {
        {"truncated", bytes.left(bytes.size() - 30)},
        {"cut in half", bytes.left(bytes.size() / 2)},
        {"not an archive", "plain text, no archive at all"},
    };
    for (const auto& c : broken) {
        WriteFile(base + QStringLiteral("/broken.zip"), c.bytes);
        log.Clear();
        EXPECT_FALSE(Unzip(Item(base + QStringLiteral("/broken.zip")), Item(dest))) << c.what;
        EXPECT_EQ(LinesOf(Level::Warning),
                  QStringList{QStringLiteral(
                      "VizuModule_FolderItem.Unzip : ZipMBS encountered a Bad Zip File Error")})
            << c.what;
        EXPECT_EQ(LinesOf(Level::Error).size(), 1) << c.what;
    }
}

TEST_F(FolderItemZipTest, LimitsOnEntriesAndSizeRefuseTheArchive)
{
    // The entries unpack to 1, 1 and 1000 bytes, together 1002, and the limits below lie just
    // under and exactly at these totals.
    WriteRawArchive(archive, {{"1", "a"}, {"2", "b"}, {"3", QByteArray(1000, 'c')}});
    UnzipLimits fewEntries;
    fewEntries.maxEntries = 2;
    EXPECT_FALSE(Unzip(Item(archive), Item(dest), fewEntries));
    UnzipLimits fewBytes;
    // One byte less than the total of 1002. No single entry exceeds it, so it is the sum that
    // counts.
    fewBytes.maxUnpackedBytes = 1001;
    EXPECT_FALSE(Unzip(Item(archive), Item(dest), fewBytes));
    // Both refusals come before anything is made, so not even the destination folder exists.
    EXPECT_FALSE(QFileInfo::exists(dest));
    UnzipLimits enough;
    // The limits are inclusive: exactly three entries and exactly 1002 bytes are accepted.
    enough.maxEntries = 3;
    enough.maxUnpackedBytes = 1002;
    EXPECT_TRUE(Unzip(Item(archive), Item(dest), enough));
}

TEST_F(FolderItemZipTest, UnzipCreatesFoldersAndReplacesExistingFiles)
{
    // Folder has an entry of its own and no contents, while Deep and Er have no entry and must be
    // made for their file.
    WriteRawArchive(archive, {{"Folder/", ""}, {"Deep/Er/file.txt", "new"}, {"old.txt", "replaced"}});
    // The old text is longer than the new one, so a rest of it would stay at the end if the file
    // were overwritten without being shortened.
    WriteFile(dest + QStringLiteral("/old.txt"), "the old contents, longer than the new");
    ASSERT_TRUE(Unzip(Item(archive), Item(dest)));
    EXPECT_TRUE(QFileInfo(dest + QStringLiteral("/Folder")).isDir());
    EXPECT_EQ(qmtest::ReadBytes(dest + QStringLiteral("/Deep/Er/file.txt")), "new");
    EXPECT_EQ(qmtest::ReadBytes(dest + QStringLiteral("/old.txt")), "replaced");

    const QString fresh = base + QStringLiteral("/NotYet");
    ASSERT_TRUE(Unzip(Item(archive), Item(fresh))) << "a missing destination is created";
    EXPECT_EQ(qmtest::ReadBytes(fresh + QStringLiteral("/old.txt")), "replaced");
}

TEST_F(FolderItemZipTest, AnEntryThatCannotBeWrittenGivesTheSystemsReason)
{
    const QString raw = base + QStringLiteral("/big.zip");
    WriteRawArchive(raw, {{"big.bin", QByteArray(100000, 'z')}});
    bool unzipped = true;
    {
        // The limit holds within this block, so the raw archive is written before it and the
        // checks run after it. Writing 100000 bytes against a limit of 4096 fails partway through
        // the entry.
        const FileSizeLimit limit(4096);
        unzipped = Unzip(Item(raw), Item(dest));
    }
    EXPECT_FALSE(unzipped);
    // The system's text for EFBIG can depend on its language, so it is fetched here and not typed
    // out.
    EXPECT_EQ(LinesOf(Level::Error).value(0),
              QStringLiteral(
                  "VizuModule_FolderItem.Unzip : Entry \"big.bin\" could not be unpacked: write failed: ") +
                  QString::fromLocal8Bit(std::strerror(EFBIG)));
}

TEST_F(FolderItemZipTest, MissingFolderFailsWithItsLines)
{
    const FolderItemPtr missing = Item(base + QStringLiteral("/Missing"));
    EXPECT_FALSE(Zip(Item(archive), missing));
    EXPECT_EQ(LinesOf(Level::Warning).size(), 1);
    EXPECT_EQ(LinesOf(Level::Error), QStringList{QStringLiteral("VizuModule_FolderItem.Zip : \"") + base +
                                                 QStringLiteral("/Missing\" could not be zipped into \"") +
                                                 archive + QStringLiteral("\".")});
    log.Clear();
    // The missing folder gives the same single warning as with Zip, but no error line. Callers of
    // ZipFile have to report the failure themselves.
    EXPECT_FALSE(ZipFile(Item(archive), missing));
    EXPECT_EQ(LinesOf(Level::Warning).size(), 1);
    EXPECT_TRUE(LinesOf(Level::Error).isEmpty()) << "ZipFile adds no line of its own";
    EXPECT_FALSE(QFileInfo::exists(archive));
}

TEST_F(FolderItemZipTest, AFileThatCannotBeAddedFailsTheZipAndKeepsTheOldArchive)
{
    MakeTree();
    // These bytes are not even a zip file, so finding them again shows that the old archive was
    // neither opened for adding nor rewritten.
    WriteFile(archive, "the archive from before");
    // A pipe is listed in the folder but cannot be packed like a file: opening it for reading
    // would wait for a writer.
    ASSERT_EQ(::mkfifo((source + QStringLiteral("/Sub/pipe")).toLocal8Bit().constData(), 0600), 0);
    EXPECT_FALSE(Zip(Item(archive), Item(source)));
    EXPECT_EQ(qmtest::ReadBytes(archive), "the archive from before");
    // A new archive must be complete before it replaces the old one. A file used on the way there
    // would show up as a second name beside out.zip.
    EXPECT_EQ(QDir(base).entryList(QDir::Files), QStringList{QStringLiteral("out.zip")})
        << "no temporary file left";
    EXPECT_EQ(LinesOf(Level::Error).size(), 2) << log.Messages().join('\n').toStdString();
}

TEST_F(FolderItemZipTest, AFileNameThatIsNotUtf8FailsTheZipNamingThatFile)
{
    WriteFile(source + QStringLiteral("/ok.txt"), "fine");
    // Built from raw bytes because a QString could not hold this name unchanged. E9 is an accented
    // e in Latin-1, but followed by a dot it is not valid UTF-8. The escape ends at the dot, which
    // is no hexadecimal digit.
    const std::filesystem::path latin1 = std::filesystem::path(source.toStdString()) / "caf\xE9.txt";
    std::ofstream(latin1) << "named in Latin-1";
    EXPECT_FALSE(Zip(Item(archive), Item(source)));
    // The byte that cannot be read as text appears as U+FFFD in the message, which still lets a
    // user recognise the file.
    EXPECT_EQ(LinesOf(Level::Error).value(0),
              QStringLiteral("VizuModule_FolderItem.ZipChildFolder : \"") + source +
                  QStringLiteral("/caf\uFFFD.txt\" cannot be zipped: its name is not UTF-8 text."))
        << log.Messages().join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(archive));
    // Deleted through the raw path, since the name turned into a QString no longer matches the
    // bytes on disk.
    std::filesystem::remove(latin1);
}

TEST_F(FolderItemZipTest, NamesThatDifferOnlyInLetterCaseFailTheZipWhereUnzipWouldRefuseThem)
{
    // With letter case ignored, "Sub/a.txt" and "sub/A.txt" are one place and clash. "Sub/a.txt"
    // and "sub/b.txt" share a folder but not a file, so that pair is accepted.
    const struct
    {
        const char* what;
        const char* first;
        const char* second;
        bool zips;
    } cases[] = {
        {"two files", "Notes.txt", "notes.TXT", false},
        {"a file and a folder", "Notes", "notes/a.txt", false},
        {"two files in folders of one name", "Sub/a.txt", "sub/A.txt", false},
        {"other files in folders of one name", "Sub/a.txt", "sub/b.txt", true},
    };
    for (const auto& c : cases) {
        // Clears the files and the archive of the case before; WriteFile makes the folders again.
        QDir(base).removeRecursively();
        log.Clear();
        WriteFile(source + QLatin1Char('/') + QString::fromUtf8(c.first), "first");
        WriteFile(source + QLatin1Char('/') + QString::fromUtf8(c.second), "second");
        ASSERT_EQ(Zip(Item(archive), Item(source)), c.zips) << c.what;
        if (c.zips) {
            EXPECT_TRUE(Unzip(Item(archive), Item(dest))) << c.what;
            // The folders Sub and sub both come back under their own spelling and are not merged
            // into one.
            EXPECT_EQ(Tree(dest), Tree(source)) << c.what;
            continue;
        }
        EXPECT_FALSE(QFileInfo::exists(archive)) << c.what;
        EXPECT_TRUE(
            LinesOf(Level::Error)
                .value(0)
                .startsWith(QStringLiteral("VizuModule_FolderItem.Zip : \"") + source + QLatin1Char('/')))
            << c.what << ": " << log.Messages().join('\n').toStdString();
        EXPECT_TRUE(LinesOf(Level::Error).value(0).contains(QStringLiteral("\" cannot be zipped beside \"")))
            << c.what << ": " << log.Messages().join('\n').toStdString();
    }
}

TEST_F(FolderItemZipTest, LinksInTheZippedFolderAreNotFollowed)
{
    WriteFile(base + QStringLiteral("/secret.txt"), "outside");
    WriteFile(source + QStringLiteral("/a.txt"), "alpha");
    ASSERT_TRUE(QFile::link(base + QStringLiteral("/secret.txt"), source + QStringLiteral("/link.txt")));
    // This link leads to the base folder, which contains the source itself. Following it would
    // walk in a circle and also pack files from outside.
    ASSERT_TRUE(QFile::link(base, source + QStringLiteral("/linkdir")));
    ASSERT_TRUE(Zip(Item(archive), Item(source)));
    // Links are passed over without making the zip fail, unlike the pipe in the test above.
    EXPECT_EQ(EntryNames(archive), QStringList{QStringLiteral("a.txt")});
}

TEST_F(FolderItemZipTest, ArchiveInsideAVirtualVolumeUnzips)
{
    WriteFile(source + QStringLiteral("/a.txt"), "alpha");
    ASSERT_TRUE(Zip(Item(archive), Item(source)));
    auto volume = VirtualVolume::Create(Item(base + QStringLiteral("/v.vol")));
    ASSERT_TRUE(volume);
    // The volume's contents lie in a real folder while it is open, so Qt can copy the archive in,
    // and Unzip gets an item whose path leads into the volume.
    const QString inside = volume->Root()->NativePath() + QStringLiteral("/in.zip");
    ASSERT_TRUE(QFile::copy(archive, inside));
    ASSERT_TRUE(Unzip(Item(inside), Item(dest)));
    EXPECT_EQ(qmtest::ReadBytes(dest + QStringLiteral("/a.txt")), "alpha");
}

TEST_F(FolderItemZipTest, VirtualVolumesPackAndUnpackFolders)
{
    MakeTree();
    const FolderItemPtr volumeFile = Item(base + QStringLiteral("/Set.vol"));
    ASSERT_TRUE(SaveVirtualVolume(volumeFile, Item(source)));
    ASSERT_TRUE(ExtractVirtualVolume(volumeFile, Item(dest)));
    // A volume keeps the empty folder too, so the trees match in full; a zip archive made from the
    // same source loses it.
    EXPECT_EQ(Tree(dest), Tree(source));
    EXPECT_EQ(qmtest::ReadBytes(dest + QStringLiteral("/Sub/Deeper/c.bin")), bigData);

    // Saving again keeps what the volume holds and the folder does not, and replaces what both hold.
    const QString other = base + QStringLiteral("/Other");
    WriteFile(other + QStringLiteral("/a.txt"), "new alpha");
    WriteFile(other + QStringLiteral("/extra.txt"), "extra");
    ASSERT_TRUE(SaveVirtualVolume(volumeFile, Item(other)));
    const QString again = base + QStringLiteral("/Again");
    ASSERT_TRUE(ExtractVirtualVolume(volumeFile, Item(again)));
    EXPECT_EQ(qmtest::ReadBytes(again + QStringLiteral("/a.txt")), "new alpha");
    EXPECT_EQ(qmtest::ReadBytes(again + QStringLiteral("/extra.txt")), "extra");
    // This file comes from the first save. It is not in the second folder, and saving that one has
    // not removed it.
    EXPECT_EQ(qmtest::ReadBytes(again + QStringLiteral("/Sub/b ü.txt")), "beta");
}

TEST_F(FolderItemZipTest, VolumeSavesThatCannotPackEverythingFailAndKeepTheVolume)
{
    MakeTree();
    const FolderItemPtr volumeFile = Item(base + QStringLiteral("/Set.vol"));
    ASSERT_TRUE(SaveVirtualVolume(volumeFile, Item(source)));
    // Keeps the bytes of the whole volume file, so that any rewriting counts as a change, even one
    // that leaves the volume readable.
    const QByteArray saved = qmtest::ReadBytes(volumeFile->NativePath());
    const QString other = base + QStringLiteral("/Other");
    // This file could be packed without trouble. It must still not reach the volume when the pipe
    // beside it makes the save fail.
    WriteFile(other + QStringLiteral("/a.txt"), "changed alpha");
    ASSERT_EQ(::mkfifo((other + QStringLiteral("/pipe")).toLocal8Bit().constData(), 0600), 0);

    const struct
    {
        const char* what;
        QString folder;
        std::function<bool()> save;
    } cases[] = {
        {"a pipe in the folder", other, [&] { return SaveVirtualVolume(volumeFile, Item(other)); }},
        {"a full disk", source,
         [&] {
             // 64 KiB cannot hold the 300000 random bytes of c.bin, so writing the volume fails
             // partway, much as on a disk without space.
             const FileSizeLimit limit(64 * 1024);
             return SaveVirtualVolume(volumeFile, Item(source));
         }},
    };
    for (const auto& c : cases) {
        log.Clear();
        EXPECT_FALSE(c.save()) << c.what;
        EXPECT_EQ(qmtest::ReadBytes(volumeFile->NativePath()), saved)
            << c.what << ": the volume is as it was";
        EXPECT_TRUE(LinesOf(Level::Error)
                        .contains(QStringLiteral("VizuModule_FolderItem.SaveVirtualVolume : \"") + c.folder +
                                  QStringLiteral("\" could not be packed into virtual volume \"") +
                                  volumeFile->NativePath() + QStringLiteral("\".")))
            << c.what << ": " << log.Messages().join('\n').toStdString();
    }

    // A volume that did not exist before is not left behind half made.
    const FolderItemPtr fresh = Item(base + QStringLiteral("/Fresh.vol"));
    EXPECT_FALSE(SaveVirtualVolume(fresh, Item(other)));
    EXPECT_FALSE(fresh->Exists());
}

TEST_F(FolderItemZipTest, TreesTooDeepToPackFailTheFlush)
{
    auto volume = VirtualVolume::Create(Item(base + QStringLiteral("/Deep.vol")));
    ASSERT_TRUE(volume);
    // Create has already written a file for the empty volume, and the failed flush at the end must
    // leave it as it is.
    const QByteArray before = qmtest::ReadBytes(base + QStringLiteral("/Deep.vol"));
    // Twenty folders of 250 bytes: the names below the root pass 4096 bytes,
    // so the folders are made one step at a time, each relative to the last.
    int fd = ::open(volume->Root()->NativePath().toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    const std::string part(250, 'd');
    // Twenty names of 250 bytes with their slashes make 5020 bytes, more than a single path may
    // have. Opening each folder relative to the last keeps every name short.
    for (int level = 0; level < 20; ++level) {
        ASSERT_EQ(::mkdirat(fd, part.c_str(), 0700), 0);
        const int next = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        // Checked after the former handle is closed, so a failed open does not leave that one
        // behind.
        ASSERT_GE(next, 0);
        fd = next;
    }
    const int file = ::openat(fd, "deep.txt", O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::write(file, "x", 1), 1);
    ::close(file);
    ::close(fd);
    // The flush must report the failure, because a volume written without deep.txt would look
    // complete.
    EXPECT_FALSE(volume->Flush());
    EXPECT_EQ(qmtest::ReadBytes(base + QStringLiteral("/Deep.vol")), before);

    // The chain goes the way it came: no path reaches its bottom.
    std::vector<int> fds{
        ::open(volume->Root()->NativePath().toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY)};
    // Keeps a handle for each level: index 0 is the volume's root and index 20 the deepest folder,
    // 21 in all.
    for (int level = 0; level < 20; ++level)
        fds.push_back(::openat(fds.back(), part.c_str(), O_RDONLY | O_DIRECTORY));
    EXPECT_EQ(::unlinkat(fds.back(), "deep.txt", 0), 0);
    // Goes from the bottom up, since a folder has to be empty before it can be removed. Level 20
    // is closed and then removed by name from level 19; the last round removes the first folder
    // from the root.
    for (int level = 20; level > 0; --level) {
        ::close(fds[static_cast<size_t>(level)]);
        EXPECT_EQ(::unlinkat(fds[static_cast<size_t>(level) - 1], part.c_str(), AT_REMOVEDIR), 0);
    }
    ::close(fds.front());
}

TEST_F(FolderItemZipTest, VolumeExtractionsThatCannotUnpackEverythingFail)
{
    MakeTree();
    const FolderItemPtr volumeFile = Item(base + QStringLiteral("/Set.vol"));
    ASSERT_TRUE(SaveVirtualVolume(volumeFile, Item(source)));
    {
        // Set after the volume has been saved, so it affects the extraction alone. c.bin with its
        // 300000 bytes goes beyond it and cannot be written in full.
        const FileSizeLimit limit(64 * 1024);
        EXPECT_FALSE(ExtractVirtualVolume(volumeFile, Item(dest)));
    }
    EXPECT_TRUE(LinesOf(Level::Error)
                    .contains(QStringLiteral("VizuModule_FolderItem.ExtractVirtualVolume : \"") +
                              volumeFile->NativePath() +
                              QStringLiteral("\" virtual volume could not be unpacked to \"") + dest +
                              QStringLiteral("\".")))
        << log.Messages().join('\n').toStdString();
}

TEST_F(FolderItemZipTest, VolumeExtractionNeverWritesThroughALinkInTheDestination)
{
    MakeTree();
    const FolderItemPtr volumeFile = Item(base + QStringLiteral("/Set.vol"));
    ASSERT_TRUE(SaveVirtualVolume(volumeFile, Item(source)));
    const QString outside = base + QStringLiteral("/Outside");
    QDir().mkpath(outside);
    QDir().mkpath(dest);
    // The source has a real folder named Sub, whose place in the destination is now taken by a
    // link. Following it would put that folder's files into Outside.
    ASSERT_TRUE(QFile::link(outside, dest + QStringLiteral("/Sub")));
    log.Clear();
    EXPECT_FALSE(ExtractVirtualVolume(volumeFile, Item(dest)));
    EXPECT_EQ(Tree(outside), QStringList());
    // Files that lie beside Sub, such as a.txt, are missing as well, so the link is found before
    // the first file is written.
    EXPECT_EQ(Tree(dest), QStringList{QStringLiteral("Sub")}) << "nothing is written";
    EXPECT_TRUE(LinesOf(Level::Error)
                    .contains(QStringLiteral("VizuModule_FolderItem.ExtractVirtualVolume : Refusing \"") +
                              dest + QStringLiteral("/Sub\" since it is a symbolic link.")))
        << log.Messages().join('\n').toStdString();
}

// Into a destination that already holds items, an extraction lands as
// CopyVizu puts the same folder: files replaced, a file or folder where a
// folder of its name stands copied inside it, a folder where a file stands
// refused.
TEST_F(FolderItemZipTest, VolumeExtractionLandsAsACopyWould)
{
    fitest::WriteRawTree(source.toStdString(), {{"a.txt", "new a"},
                                                {"Sub/b.txt", "new b"},
                                                {"Sub/Sub/c.txt", "new c"},
                                                {"Blocked/d.txt", "d"},
                                                {"File/e.txt", "e"},
                                                {"g.txt", "g"}});
    // Blocked is a file here and a folder in the source, while g.txt is a folder here and a file
    // in the source. keep.txt has no counterpart there.
    const fitest::RawTree before = {{"a.txt", "old a"},    {"Sub/b.txt", "old b"}, {"Sub/Sub/old.txt", "old"},
                                    {"Blocked", "a file"}, {"File/", ""},          {"g.txt/", ""},
                                    {"keep.txt", "kept"}};
    // The expected tree is not written out. CopyVizu works on an identical copy of the old state,
    // and its result is the model for the extraction.
    const QString copied = base + QStringLiteral("/Copied");
    fitest::WriteRawTree(copied.toStdString(), before);
    fitest::WriteRawTree(dest.toStdString(), before);
    const FolderItemPtr volumeFile = Item(base + QStringLiteral("/Set.vol"));
    ASSERT_TRUE(SaveVirtualVolume(volumeFile, Item(source)));

    log.Clear();
    CopyVizu(Item(source), Item(copied), true, true, true);
    // Put aside now, because the log is cleared before the extraction and then holds its lines
    // alone.
    QStringList copyWarnings = LinesOf(Level::Warning);
    log.Clear();
    EXPECT_FALSE(ExtractVirtualVolume(volumeFile, Item(dest))) << "the blocked folder was not copied";
    EXPECT_EQ(fitest::ReadRawTree(dest.toStdString()), fitest::ReadRawTree(copied.toStdString()));
    // The same warnings, the paths apart.
    QStringList extractWarnings = LinesOf(Level::Warning);
    copyWarnings.replaceInStrings(copied, QStringLiteral("<to>"));
    extractWarnings.replaceInStrings(dest, QStringLiteral("<to>"));
    EXPECT_EQ(extractWarnings, copyWarnings);
    // Two empty lists would also be equal. Asking for one known warning makes sure that the
    // comparison above had something to compare.
    EXPECT_TRUE(copyWarnings.contains(QStringLiteral(
        "VizuModule_FolderItem.CopyVizu : Cannot copy folder since file already exists: <to>/Blocked")))
        << copyWarnings.join('\n').toStdString();
}

// Another program may put a link in place of a folder while the files are
// being written; nothing may then be written through it.
TEST_F(FolderItemZipTest, VolumeExtractionNeverFollowsALinkMadeWhileItRuns)
{
    fitest::WriteRawTree(source.toStdString(), {{"A/1.txt", "1"}, {"A/2.txt", "2"}, {"B/3.txt", "3"}});
    const FolderItemPtr volumeFile = Item(base + QStringLiteral("/Set.vol"));
    ASSERT_TRUE(SaveVirtualVolume(volumeFile, Item(source)));
    const QString outside = base + QStringLiteral("/Outside");
    const auto linkAt = [&](const QString& name) {
        return QFile::link(outside, dest + QLatin1Char('/') + name);
    };
    // Steps: 1 A made, 2 A/1.txt, 3 A/2.txt, 4 B made, 5 B/3.txt.
    const struct
    {
        const char* what;
        // Counted from 1 in the order of the steps listed above: with 3 the action runs after both
        // files in A are done and before B is made.
        int step;
        std::function<bool()> act;
        bool result;
    } cases[] = {
        {"a link where a folder is still to be made", 3, [&] { return linkAt(QStringLiteral("B")); }, false},
        {"a folder moved away for a link", 2,
         [&] {
             // The folder is renamed after 1.txt has been written, and a link takes its old name.
             // That 2.txt still lands in the moved folder shows that writing goes through the
             // opened folder and not through its path.
             return QDir(dest).rename(QStringLiteral("A"), QStringLiteral("A-moved")) &&
                    linkAt(QStringLiteral("A"));
         },
         true},
    };
    for (const auto& c : cases) {
        // Removes the link and the moved folder left by the case before, so that each case starts
        // with both folders empty.
        QDir(dest).removeRecursively();
        QDir(outside).removeRecursively();
        QDir().mkpath(outside);
        QDir().mkpath(dest);
        log.Clear();
        int step = 0;
        bool acted = false;
        // The hook runs inside the extraction, which makes a change from outside happen at the
        // same point each time, without a second thread. It captures local variables by reference
        // and must not outlive this round.
        Testing::SetExtractionStep([&] {
            if (++step == c.step) acted = c.act();
        });
        EXPECT_EQ(ExtractVirtualVolume(volumeFile, Item(dest)), c.result)
            << c.what << ": " << log.Messages().join('\n').toStdString();
        // Taken out before the ASSERT below can leave the test, because the hook refers to
        // variables that would then be gone.
        Testing::SetExtractionStep(nullptr);
        // If the chosen step were never reached, no link would be made and the other checks could
        // pass without having tested anything.
        ASSERT_TRUE(acted) << c.what;
        EXPECT_EQ(Tree(outside), QStringList()) << c.what;
        if (!c.result) {
            EXPECT_TRUE(
                LinesOf(Level::Error)
                    .contains(QStringLiteral("VizuModule_FolderItem.ExtractVirtualVolume : Refusing \"") +
                              dest + QStringLiteral("/B\" since it is a symbolic link.")))
                << c.what << ": " << log.Messages().join('\n').toStdString();
        }
    }
    // These checks look at what the last case in the table left behind, the one that succeeds. A
    // case added after it would change what they see.
    EXPECT_TRUE(LinesOf(Level::Error).isEmpty()) << "the moved folder took the rest";
    EXPECT_EQ(fitest::ReadRawTree((dest + QStringLiteral("/A-moved")).toStdString()),
              (fitest::RawTree{{"1.txt", "1"}, {"2.txt", "2"}}));
}

TEST_F(FolderItemZipTest, AFileThatIsNoVolumeIsNotExtracted)
{
    WriteFile(archive, "not a volume");
    EXPECT_FALSE(ExtractVirtualVolume(Item(archive), Item(dest)));
    // The file exists but cannot be opened as a volume. The first error gives this cause, the
    // second sums up the failed extraction with both paths.
    EXPECT_EQ(
        LinesOf(Level::Error),
        (QStringList{QStringLiteral("VizuModule_FolderItem.ExtractVirtualVolume : Virtual Volume Is nil."),
                     QStringLiteral("VizuModule_FolderItem.ExtractVirtualVolume : \"") + archive +
                         QStringLiteral("\" virtual volume could not be unpacked to \"") + dest +
                         QStringLiteral("\".")}));
    // The destination is not made for a volume that could not be opened, so a failed call leaves
    // no empty folder.
    EXPECT_FALSE(QFileInfo::exists(dest));
}

} // namespace
