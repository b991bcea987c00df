// File and Folder objects as the report, log and version scripts use them.
#include "layouthost/ScriptHost.h"
#include "tests/common/Es3Script.h"
#include "tests/common/FileContents.h"
#include "tests/common/LayoutPackage.h"
#include "tests/common/TestHome.h"
#include "TextPrinters.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <vector>

using layouthost::ScriptHost;
using layouthost::ScriptResult;

namespace {

// Runs scripts that work with File and Folder objects in a temporary folder, then checks both the
// value the script returns and what stands on the disk. The fixture's Run hands the folder to the
// script as the variable "dir" and expects success, and Bytes reads a file back without going
// through the host. The test of refused writes calls the host directly because its scripts have to
// fail, and the Mac OS X test builds a host of its own with other settings. Within one fixture
// test all runs share the same host and folder, so documents and files left by one run are there
// for the next.
class FileObjectTest : public ::testing::Test
{
protected:
    void SetUp() override { m_folder = qmtest::MakeTempFolder(); }

    // Puts one line in front of the script, so a line number in an error is one higher than in the
    // text passed in. The folder's path goes between double quotes unescaped and must hold neither
    // a quote nor a backslash.
    ScriptResult Run(const QString& script)
    {
        const ScriptResult result =
            m_host.Run(QStringLiteral("var dir = \"") + m_folder + QStringLiteral("\";\n") + script);
        // Not fatal, since a fatal assertion cannot be used in a function that returns a value.
        // The caller gets the result even after a failure.
        EXPECT_TRUE(result.ok) << result.error.toStdString();
        return result;
    }
    QByteArray Bytes(const QString& name) const
    {
        QFile file(m_folder + QLatin1Char('/') + name);
        // The marker tells a file that cannot be opened from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QString m_folder;
    ScriptHost m_host;
};

TEST_F(FileObjectTest, EditModeCreatesAndPrependsAsTheReportDoes)
{
    // Reads the whole text, goes back to the start and writes the new text followed by the old.
    // What is written is at least as long as what was read, so nothing of the old text can remain
    // behind it.
    const QString prepend =
        QStringLiteral("function prepend(f, text) {\n"
                       "  f.open(\"e\"); f.encoding = \"UTF8\";\n"
                       "  var contents = text + f.read();\n"
                       "  f.seek(0, 0); f.lineFeed = \"UNIX\"; f.write(contents); f.close();\n"
                       "}\n");
    // The first call meets no file: edit mode creates it and read gives an empty text. The second
    // call reads the first line back and puts its own before it, so the lines end up in reverse
    // order of the calls.
    Run(prepend + QStringLiteral("var f = new File(dir + \"/r.rep\");\n"
                                 "prepend(f, \"1;;first \\u00e4;;0\\n\");\n"
                                 "prepend(f, \"1;;second;;10\\n\");\n"
                                 "f.exists;"));
    EXPECT_EQ(Bytes(QStringLiteral("r.rep")), QByteArray("1;;second;;10\n1;;first \xC3\xA4;;0\n"));
}

TEST_F(FileObjectTest, ModesAndLineFeeds)
{
    // Opening a missing file to read fails, while append mode creates it. The two appends use
    // different line feeds, and read must give plain "\n" for both. write takes several arguments
    // and writes them one after another, so "x\ny" and "\n" make two full lines. t_json makes the
    // line ends visible in the joined result.
    const ScriptResult result =
        Run(qmtest::Es3Helpers() +
            QStringLiteral("var f = File(dir + \"/a.txt\");\n"
                           "var r = [f.exists, f.open(\"r\")];\n"
                           "f.open(\"a\"); f.encoding = \"UTF8\"; f.lineFeed = \"Windows\"; "
                           "f.write(\"x\\ny\", \"\\n\"); f.close();\n"
                           "f.open(\"a\"); f.lineFeed = \"Unix\"; f.writeln(\"z\"); f.close();\n"
                           "r.push(f.exists, f.open(\"r\"), t_json(f.read()), f.close());\n"
                           "f.open(\"w\"); f.write(\"new\"); f.close();\n"
                           "r.push(f.remove(), f.exists, new Folder(dir).exists);\n"
                           "r.join(\",\");"));
    EXPECT_EQ(result.result, QStringLiteral("false,false,true,true,\"x\\ny\\nz\\n\",true,true,false,true"));
}

TEST_F(FileObjectTest, NamesPathsAndParents)
{
    // displayName is the plain name and name the URI form: "Plan 100%.txt" becomes
    // "Plan%20100%25.txt". A path given to File is decoded as well, so "a%20b" is shown as "a b",
    // but a percent sign that starts no escape, as in "100%.txt", stays as it is. Building a File
    // from absoluteURI must lead back to the same fsName.
    const ScriptResult result = Run(QStringLiteral(
        "var f = new File(dir + \"/Sub Folder/Plan 100%.txt\");\n"
        "var again = new File(f.absoluteURI);\n"
        "[f.fsName == dir + \"/Sub Folder/Plan 100%.txt\", f.displayName, f.name, f.parent.displayName,\n"
        " f.parent instanceof Folder, f instanceof File, again.fsName == f.fsName,\n"
        " new File(dir + \"/a%20b\").displayName, File(\"~/x\").fsName == Folder(\"~\").fsName + \"/x\",\n"
        " Folder.temp.exists, File.fs].join(\"|\");"));
    EXPECT_EQ(
        result.result,
        QStringLiteral("true|Plan 100%.txt|Plan%20100%25.txt|Sub Folder|true|true|true|a b|true|true|Unix"));
    EXPECT_TRUE(QDir::home().exists());
}

TEST_F(FileObjectTest, FoldersAreCreatedAndRemoved)
{
    // create makes both missing levels at once. Removing "one" gives false because "two" is still
    // inside it; removing "two" itself then succeeds.
    const ScriptResult result = Run(QStringLiteral("var d = new Folder(dir + \"/one/two\");\n"
                                                   "var r = [d.exists, d.create(), d.exists, new Folder(dir "
                                                   "+ \"/one\").remove(), d.remove(), d.exists];\n"
                                                   "r.join(\",\");"));
    EXPECT_EQ(result.result, QStringLiteral("false,true,true,false,true,false"));
}

TEST_F(FileObjectTest, UnopenedFilesAndMissingPaths)
{
    // Calls on a file that was never opened report failure by their value and do not throw: write
    // and close give false, read an empty text. Opening a folder for writing gives false too. Only
    // File(null) throws, which the script turns into "refused".
    const ScriptResult result = Run(
        QStringLiteral("var f = new File(dir + \"/never.txt\");\n"
                       "var r = [f.write(\"x\"), f.read() === \"\", f.close(), new File(dir).open(\"w\")];\n"
                       "try { new File(null); r.push(\"made\"); } catch (e) { r.push(\"refused\"); }\n"
                       "r.join(\",\");"));
    EXPECT_EQ(result.result, QStringLiteral("false,true,false,false,refused"));
    // The failed write must not have created the file.
    EXPECT_FALSE(QFile::exists(m_folder + QStringLiteral("/never.txt")));
}

// A file rewritten from its start is replaced in one step on close: until then
// a reader sees the old text whole. Other writes reach the file at once.
TEST_F(FileObjectTest, RewrittenFilesAreReplacedOnClose)
{
    struct Case
    {
        const char* name;
        const char* statements;
        // What a second File object reads while the first is still open.
        const char* seenBeforeClose;
        const char* afterClose;
    };
    // Each case starts from the text "old". The first three write from the start, so the reader
    // still sees "old" before the close. The last two change the file in place, so both columns
    // are equal: seeking to 2 and writing "X" replaces only the "d" and gives "olX".
    const Case cases[] = {
        {"write mode", "f.open(\"w\"); f.write(\"new text\");", "old", "new text"},
        {"edit mode, a seek to the start",
         "f.open(\"e\"); var t = f.read(); f.seek(0, 0); f.write(\"new \" + t);", "old", "new old"},
        {"edit mode, written at the start at once", "f.open(\"e\"); f.write(\"new text\");", "old",
         "new text"},
        {"edit mode, written inside the text", "f.open(\"e\"); f.seek(2, 0); f.write(\"X\");", "olX", "olX"},
        {"append mode", "f.open(\"a\"); f.write(\" new\");", "old new", "old new"},
    };
    const QString real = m_folder + QStringLiteral("/real.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so that neither the text nor the mode of the case before
        // carries over.
        QFile::remove(real);
        QFile file(real);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
        file.close();
        // Owner read and write plus group read is 0640. Set explicitly, it does not depend on the
        // umask, and a replacement created with default rights would be likely to differ from it.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
        // readBack opens the same path through its own File object, so it sees what is on the disk
        // and not what f still holds. It is called once before f.close() and once after.
        const ScriptResult result =
            Run(QStringLiteral("function readBack() {\n"
                               "  var g = new File(dir + \"/real.txt\"); g.open(\"r\"); var t = g.read(); "
                               "g.close(); return t;\n"
                               "}\n"
                               "var f = new File(dir + \"/real.txt\");\n") +
                QString::fromUtf8(c.statements) +
                QStringLiteral("\nvar seen = readBack();\n"
                               "[seen, f.close(), readBack()].join(\"|\");"));
        EXPECT_EQ(result.result, QString::fromUtf8(c.seenBeforeClose) + QStringLiteral("|true|") +
                                     QString::fromUtf8(c.afterClose));
        struct stat st = {};
        ASSERT_EQ(::lstat(QFile::encodeName(real).constData(), &st), 0);
        // The mask drops the file type bits of st_mode and keeps the permission bits along with
        // set-user-ID, set-group-ID and sticky.
        EXPECT_EQ(st.st_mode & 07777, 0640u) << "the file keeps its mode";
    }
    // All cases used this folder, so a file left by any of them would raise the count above 1.
    // Hidden files are listed too, since a temporary name may start with a dot.
    EXPECT_EQ(QDir(m_folder).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file is left";
}

// Whatever writes a file goes only where a regular file or nothing stands: a
// symbolic link (and its target), a FIFO or a device there stays as it is, and
// the script gets an error. Only the path's last part is held to that: its
// folders may be reached through links.
TEST_F(FileObjectTest, WritesGoOnlyWhereARegularFileOrNothingStands)
{
    ASSERT_TRUE(qmtest::WriteLayoutPackage(m_folder + QStringLiteral("/layout.indd")));
    const QString target = m_folder + QStringLiteral("/target.txt");
    const QString out = m_folder + QStringLiteral("/out");
    // "via" links to the test's own folder, so "via/out" in the scripts and "out" here are the
    // same place. Each write therefore passes through a linked folder, which has to be accepted.
    ASSERT_TRUE(QFile::link(m_folder, m_folder + QStringLiteral("/via")));
    struct Node
    {
        // Also the wording expected in the host's error, so changing it changes what the test
        // looks for.
        const char* what;
        std::function<bool()> make; // false: it cannot be made here
        // Whether the node is still there, unchanged, after the refused write.
        std::function<bool()> stands;
    };
    // For the link two things must hold: it is still a link, and the file it points to still reads
    // "old". A write that followed the link would break the second, a replacement by renaming the
    // first.
    const std::vector<Node> nodes{
        {"a symbolic link", [&] { return QFile::link(target, out); },
         [&] { return QFileInfo(out).isSymLink() && qmtest::ReadBytes(target) == "old"; }},
        {"a FIFO", [&] { return ::mkfifo(QFile::encodeName(out).constData(), 0600) == 0; },
         [&] { return std::filesystem::is_fifo(out.toStdString()); }},
        {"a device",
         [&] { return ::mknod(QFile::encodeName(out).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0; },
         [&] { return std::filesystem::is_character_file(out.toStdString()); }},
    };
    // The three File modes that write, then the exports and saves of a document. All of them must
    // refuse the same nodes with the same words.
    const char* const writes[] = {
        "var f = File(path); f.open('w'); f.write('new'); f.close();",
        "var f = File(path); f.open('e'); f.write('new'); f.close();",
        "var f = File(path); f.open('a'); f.write('new'); f.close();",
        "d.exportFile(ExportFormat.PDF_TYPE, File(path), false);",
        "d.exportFile(ExportFormat.JPG, File(path), false);",
        "d.saveACopy(File(path));",
        "d.save(File(path));",
    };
    // Run before each write, also before those that do not use the document, so every script
    // starts from the same state and may use d and path.
    const QString prepare =
        QStringLiteral("var d = app.open(File(dir + '/layout.indd'), false);\n"
                       "app.jpegExportPreferences.jpegExportRange = ExportRangeOrAllPages.EXPORT_RANGE;\n"
                       "app.jpegExportPreferences.pageString = 'tro1';\n"
                       "var path = dir + '/via/out';\n");
    for (const char* write : writes) {
        SCOPED_TRACE(write);
        for (const Node& node : nodes) {
            SCOPED_TRACE(node.what);
            // Removing a symbolic link removes the link and not its target, which is why the
            // target is removed and rewritten separately.
            QFile::remove(out);
            QFile::remove(target);
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("old");
            file.close();
            // Creating a device node usually needs privileges, so that case is passed over where
            // it fails. A link or a FIFO that cannot be made counts as a failure of the test.
            if (!node.make()) {
                EXPECT_EQ(QString::fromUtf8(node.what), QStringLiteral("a device"))
                    << "only a device needs rights";
                continue;
            }
            // Calls the host directly, because the fixture's Run would report the expected error
            // as a failure.
            const ScriptResult result =
                m_host.Run(QStringLiteral("var dir = \"") + m_folder + QStringLiteral("\";\n") + prepare +
                           QString::fromUtf8(write) + QStringLiteral("\napp.documents.length;"));
            EXPECT_FALSE(result.ok);
            EXPECT_TRUE(result.error.contains(QStringLiteral("it is %1, not a regular file").arg(node.what)))
                << result.error.toStdString();
            EXPECT_TRUE(node.stands());
            // The script stopped at the refused write with its document still open, and the host
            // outlives the run. Closing without saving lets the next round start with no
            // documents.
            m_host.Run(
                QStringLiteral("while (app.documents.length) app.documents[0].close(SaveOptions.NO);"));
        }
        // Where nothing stands, the file is made.
        QFile::remove(out);
        // The counterpart to the refusals: the same statements succeed once the node is gone, so
        // it was the node that stopped them and not a mistake in the script. Here the script
        // reaches its end and closes the document itself.
        const ScriptResult made = m_host.Run(QStringLiteral("var dir = \"") + m_folder +
                                             QStringLiteral("\";\n") + prepare + QString::fromUtf8(write) +
                                             QStringLiteral("\nd.close(SaveOptions.NO); File(path).exists;"));
        EXPECT_EQ(made.result, QStringLiteral("true")) << made.error.toStdString();
        EXPECT_TRUE(QFileInfo(out).isFile() && !QFileInfo(out).isSymLink());
    }
}

TEST_F(FileObjectTest, ARewriteIsWrittenWhenItsEngineEndsAndFailsWhenItCannotBePutInPlace)
{
    // A script without a named engine runs in an engine of its own, which ends with it.
    Run(QStringLiteral("var f = new File(dir + \"/open.txt\"); f.open(\"w\"); f.write(\"left open\");"));
    // The script never called close, so this text can only have been written when its engine
    // ended.
    EXPECT_EQ(Bytes(QStringLiteral("open.txt")), QByteArray("left open"));

    QDir().mkpath(m_folder + QStringLiteral("/gone"));
    // While f is still open, a second File object removes the file and then its folder. The close
    // has nowhere left to put the text, so it gives false and the file does not come back.
    const ScriptResult result =
        Run(QStringLiteral("var f = new File(dir + \"/gone/x.txt\");\n"
                           "var r = [f.open(\"w\"), f.exists, f.write(\"x\")];\n"
                           "new File(dir + \"/gone/x.txt\").remove(); new Folder(dir + \"/gone\").remove();\n"
                           "r.push(f.close(), f.exists); r.join(\",\");"));
    EXPECT_EQ(result.result, QStringLiteral("true,true,true,false,false"));
}

// The host as the layout application on Mac OS X: a folder of the test stands
// for "/Volumes", with a volume named as the first folder of the test's own
// path, so that path lies on that volume unless the root volume is named.
TEST(FileObjectMacTest, VolumesAsTheApplicationOnMacOsXReadsThem)
{
    const QString folder = qmtest::MakeTempFolder(QStringLiteral("mac"));
    const QString volumes = qmtest::MakeTempFolder(QStringLiteral("volumes"));
    // The path starts with a slash, so section 0 is empty and section 1 is the first folder:
    // "/tmp/abc" gives "tmp".
    const QString first = folder.section(QLatin1Char('/'), 1, 1);
    // Repeats the test's whole path below the folder that stands for "/Volumes". With "/tmp/abc"
    // this makes a volume "tmp" holding a folder "abc", so the same script path exists on the
    // volume and on the root.
    ASSERT_TRUE(QDir().mkpath(volumes + folder));
    ScriptHost host(layouthost::HostApp::Settings{.macVolumes = volumes});
    // Both values go in with one arg call, so a percent sign in the folder's path is not taken for
    // a second place marker.
    const QString script = QStringLiteral("var dir = \"%1\";\nvar first = \"%2\";\n").arg(folder, first);
    struct Case
    {
        const char* expression;
        QString value;
    };
    // The same path is written in several ways. Without a volume it starts with a volume's name
    // and so resolves to "/Volumes" plus the path. With "/Macintosh HD" in front it means the root
    // and fsName drops that prefix, whereas "/Volumes/Macintosh HD" is kept as written. A volume
    // that has no folder, "Other", does not exist.
    const Case cases[] = {
        {"File.fs + '|' + $.os.substring(0, 3)", QStringLiteral("Macintosh|Mac")},
        {"File('/').parent.displayName", QStringLiteral("Macintosh HD")},
        {"File('/Volumes/Macintosh HD').absoluteURI", QStringLiteral("/Volumes/Macintosh%20HD")},
        {"new File(dir + '/a.txt').fsName", QStringLiteral("/Volumes") + folder + QStringLiteral("/a.txt")},
        {"new File('/Macintosh HD' + dir + '/a.txt').fsName", folder + QStringLiteral("/a.txt")},
        {"new File('/Volumes/Macintosh HD' + dir).fsName", QStringLiteral("/Volumes/Macintosh HD") + folder},
        {"new Folder('/Volumes/Macintosh HD' + dir).exists", QStringLiteral("true")},
        {"new Folder('/Volumes/' + first).exists + '|' + new Folder('/Volumes/Other').exists",
         QStringLiteral("true|false")},
        {"new File('/Volumes/Macintosh%20HD/x').parent.parent.displayName", QStringLiteral("Volumes")},
        {"Folder.temp.exists", QStringLiteral("true")},
    };
    for (const Case& c : cases) {
        const ScriptResult result = host.Run(script + QString::fromUtf8(c.expression));
        EXPECT_TRUE(result.ok) << c.expression << ": " << result.error.toStdString();
        EXPECT_EQ(result.result, c.value) << c.expression;
    }
    // Each path reaches its own disk: the volume's file, or the root's.
    ASSERT_TRUE(
        host.Run(script + QStringLiteral("var f = new File(dir + '/a.txt'); f.open('w'); f.write('volume'); "
                                         "f.close();\n"
                                         "f = new File('/Macintosh HD' + dir + '/a.txt'); f.open('w'); "
                                         "f.write('root'); f.close();"))
            .ok);
    QFile onRoot(folder + QStringLiteral("/a.txt"));
    QFile onVolume(volumes + folder + QStringLiteral("/a.txt"));
    EXPECT_TRUE(onRoot.open(QIODevice::ReadOnly));
    EXPECT_EQ(onRoot.readAll(), QByteArray("root"));
    EXPECT_TRUE(onVolume.open(QIODevice::ReadOnly));
    EXPECT_EQ(onVolume.readAll(), QByteArray("volume"));
}

} // namespace
