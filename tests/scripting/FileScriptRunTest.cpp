// The file functions run in the layout host against temporary folders: file
// contents, paths, removal, script files and File and Folder objects.
#include "ScriptRunSupport.h"
#include "tests/common/Es3Script.h"
#include "tests/common/TestPaths.h"

#include <atomic>
#include <optional>
#include <QDirIterator>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using qmtest::HostReply;
using qmtest::ScriptLiteral;
using qmtest::WarningLines;

// Runs library calls in the layout host and checks them from up to three sides: the value
// returned, the lines in the report file and the bytes on disk. The fixture gives a test a folder
// of its own, and Run hands its path to the script as "dir" after deleting the previous report, so
// the report lines belong to the latest run. The derived Mac fixture starts a second host that
// reads paths as if they lay on a volume, and sends its scripts there through RunOnMac. Tests
// prepare files with Write and inspect them with Bytes, past the script functions, so a fault in
// reading cannot hide one in writing.
class FileScriptRunTest : public qmtest::ScriptRunTest
{
protected:
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        m_dir = qmtest::MakeTempFolder(QStringLiteral("files"));
    }

    // Runs the lines with "dir" naming the test's folder and a fresh report
    // file; the value of the last line. The script ends without error or alert.
    QString Run(const QString& lines)
    {
        // Report lines left by an earlier run would otherwise show up in the next comparison.
        QFile::remove(m_reportPath);
        // The path goes in as a script literal, so that characters with a meaning in script source
        // do not break the statement.
        const HostReply reply =
            RunWithFiles(QStringLiteral("var dir = ") + ScriptLiteral(m_dir) + QStringLiteral(";\n") + lines);
        // EXPECT and not ASSERT, since a function that returns a value cannot use ASSERT. A failed
        // run is therefore recorded and the test goes on with whatever result came back.
        EXPECT_TRUE(reply.ok) << reply.error.toStdString();
        EXPECT_TRUE(reply.alerts.isEmpty()) << reply.alerts.join(QStringLiteral(" / ")).toStdString();
        return reply.result;
    }

    QString PathOf(const QString& name) const { return m_dir + QLatin1Char('/') + name; }
    void Write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(PathOf(name));
        // Ends just this helper on failure; the calling test carries on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file is closed when the object goes out of scope, so the bytes are on disk before a
        // script runs.
        file.write(bytes);
    }
    // Nothing means the file could not be opened, while an empty array means that it is there and
    // empty. Tests rely on the difference.
    std::optional<QByteArray> Bytes(const QString& name) const
    {
        QFile file(PathOf(name));
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return file.readAll();
    }

    QString m_dir;
};

TEST_F(FileScriptRunTest, FailedChecksReportTheFirstFailureAndTouchNothing)
{
    // The one file that exists here; "missing.txt" must not come into being through any of the
    // calls.
    Write(QStringLiteral("empty.txt"), {});
    struct Case
    {
        // A script expression with library references, evaluated as it stands.
        const char* call;
        // The returned value in JSON form, which keeps an empty string ("\"\"") apart from
        // undefined.
        const char* result;
        QStringList reports;
    };
    // Where two arguments are bad, as in SetFileContents(null, null), the file is checked first
    // and is the one thing reported. Calls that should return a text give the empty string, the
    // others undefined.
    const Case cases[] = {
        {"%GetFileContents%(null)", "\"\"", WarningLines({"GetFileContents : The file is null."})},
        {"%GetFileContents%()", "\"\"", WarningLines({"GetFileContents : The file is null."})},
        {"%GetFileContents%(%NewFile%(dir + \"/missing.txt\"))", "\"\"",
         WarningLines({"GetFileContents : The file does not exist."})},
        {"%GetFileContents%(%NewFile%(dir + \"/empty.txt\"))", "\"\"",
         WarningLines({"GetFileContents : The file is empty."})},
        {"%SetFileContents%(null, null)", "undefined", WarningLines({"SetFileContents : The file is null."})},
        {"%SetFileContents%(%NewFile%(dir + \"/missing.txt\"), null)", "undefined",
         WarningLines({"SetFileContents : The contents are null."})},
        {"%AppendFileContents%(null, null, true)", "undefined",
         WarningLines({"AppendFileContents : The file is null."})},
        {"%AppendFileContents%(%NewFile%(dir + \"/missing.txt\"))", "undefined",
         WarningLines({"AppendFileContents : The contents are null."})},
        {"%AppendFileContents%(%NewFile%(dir + \"/missing.txt\"), undefined, true)", "undefined",
         WarningLines({"AppendFileContents : The contents are null."})},
        {"%GetFilePath%(null)", "\"\"", WarningLines({"GetFilePath : The file is null."})},
        {"%GetFilePath%()", "\"\"", WarningLines({"GetFilePath : The file is null."})},
        {"%RemoveFile%()", "undefined", WarningLines({"RemoveFile : The file is null."})},
        {"%RemoveFile%(%NewFile%(dir + \"/missing.txt\"))", "undefined",
         WarningLines({"RemoveFile : The file does not exist."})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // String() is put around the JSON form because undefined has to arrive as text as well.
        EXPECT_EQ(Run(qmtest::Es3Helpers() + QStringLiteral("String(t_json(") + QString::fromUtf8(c.call) +
                      QStringLiteral("));")),
                  QString::fromUtf8(c.result));
        // The whole report is compared, so a second warning for the same call would fail.
        EXPECT_EQ(ReportLines(), c.reports);
    }
    // The writing functions were given this file with null or missing contents; they must stop
    // before opening it, since opening for writing would create it.
    EXPECT_FALSE(Bytes(QStringLiteral("missing.txt")).has_value());
    // Fails as well if the file is gone, because a missing value does not equal an empty array.
    EXPECT_EQ(Bytes(QStringLiteral("empty.txt")), QByteArray());
}

TEST_F(FileScriptRunTest, WrittenTextsLandWhereAskedAndReadBackUnchanged)
{
    // Mixes characters of two and three bytes in UTF-8 with a line end, so a wrong encoding or a
    // changed line end shows in the bytes.
    const QByteArray umlauts = QStringLiteral("Gr\u00fc\u00dfe\n\u00c4rger \u6f22").toUtf8();
    struct Case
    {
        const char* name;
        // Contents before the script runs; without a value there is no file at all.
        std::optional<QByteArray> before;
        QString statements;
        // The exact bytes expected afterwards, which also rules out a byte order mark.
        QByteArray after;
    };
    // The case in front and behind goes step by step: "2" gets "3" behind it, then "1" and then
    // "0" in front, giving 0, 1, 2, 3. The last case runs no statement and reads what the test
    // itself wrote, so reading is checked without the script's own writing.
    const Case cases[] = {
        {"set over a longer text", "an older and longer text",
         QStringLiteral("%SetFileContents%(f, \"Gr\\u00fc\\u00dfe\\n\\u00c4rger \\u6f22\");"), umlauts},
        {"set creates the file", std::nullopt, QStringLiteral("%SetFileContents%(f, \"new\");"), "new"},
        {"set the empty text", "old", QStringLiteral("%SetFileContents%(f, \"\");"), ""},
        {"append with in_top left out", "a\n", QStringLiteral("%AppendFileContents%(f, \"b\\n\");"),
         "a\nb\n"},
        {"append with in_top false", "a", QStringLiteral("%AppendFileContents%(f, \"b\", false);"), "ab"},
        {"put in front", "old", QStringLiteral("%AppendFileContents%(f, \"new\", true);"), "newold"},
        {"put in front of a missing file", std::nullopt,
         QStringLiteral("%AppendFileContents%(f, \"\\u00fc\", true);"), "\xC3\xBC"},
        {"put the empty text in front", "\xC3\xA4\n", QStringLiteral("%AppendFileContents%(f, \"\", true);"),
         "\xC3\xA4\n"},
        {"in front and behind, in order", "2\n",
         QStringLiteral("%AppendFileContents%(f, \"3\\n\");\n%AppendFileContents%(f, \"1\\n\", true);\n"
                        "%AppendFileContents%(f, \"0\\n\", true);"),
         "0\n1\n2\n3\n"},
        {"what the program wrote", umlauts, QString(), umlauts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case without former contents needs the file of the previous case gone.
        QFile::remove(PathOf(QStringLiteral("t.txt")));
        // The value is read only if there is one; an empty array would still create the file.
        if (c.before) Write(QStringLiteral("t.txt"), *c.before);
        // Read back through a File of its own, with no encoding set.
        const QString readBack = Run(QStringLiteral("var f = %NewFile%(dir + \"/t.txt\");\n") + c.statements +
                                     QStringLiteral("\n%GetFileContents%(%NewFile%(dir + \"/t.txt\"));"));
        EXPECT_EQ(Bytes(QStringLiteral("t.txt")), c.after);
        EXPECT_EQ(readBack, QString::fromUtf8(c.after));
        // Reading back an empty file is reported by GetFileContents itself, so the case that sets
        // the empty text expects that one warning.
        EXPECT_EQ(ReportLines(),
                  c.after.isEmpty() ? WarningLines({"GetFileContents : The file is empty."}) : QStringList());
    }
}

TEST_F(FileScriptRunTest, FilePathsAreThePlatformPathsWhetherTheItemExistsOrNot)
{
    // The first and last path do not exist, the folder in the middle does. Its path must come
    // without a closing slash, or adding "/Doc.indd" would double it. The last name brings a
    // space, umlauts and a percent sign, which must come back undecoded.
    const QStringList paths = Evaluate(
        {QStringLiteral("%GetFilePath%(%NewFile%(") + ScriptLiteral(PathOf(QStringLiteral("missing.txt"))) +
             QStringLiteral("))"),
         QStringLiteral("%GetFilePath%(%NewFolder%(") + ScriptLiteral(m_dir) +
             QStringLiteral(")) + \"/Doc.indd\""),
         QStringLiteral("%GetFilePath%(%NewFile%(") +
             ScriptLiteral(PathOf(QStringLiteral("A b/Gr\u00fc\u00dfe 100%.txt"))) + QStringLiteral("))")},
        true);
    EXPECT_EQ(paths, (QStringList{PathOf(QStringLiteral("missing.txt")), PathOf(QStringLiteral("Doc.indd")),
                                  PathOf(QStringLiteral("A b/Gr\u00fc\u00dfe 100%.txt"))}));
    EXPECT_EQ(ReportLines(), QStringList());
}

TEST_F(FileScriptRunTest, RemoveFileDeletesOnceAndReportsWhatItCannotDo)
{
    Write(QStringLiteral("gone.txt"), "x");
    // Run once more below on the same path: the first call deletes without a report, the second
    // finds nothing and says so.
    Run(QStringLiteral("%RemoveFile%(%NewFile%(dir + \"/gone.txt\"));"));
    EXPECT_EQ(ReportLines(), QStringList());
    EXPECT_FALSE(Bytes(QStringLiteral("gone.txt")).has_value());
    Run(QStringLiteral("%RemoveFile%(%NewFile%(dir + \"/gone.txt\"));"));
    EXPECT_EQ(ReportLines(), WarningLines({"RemoveFile : The file does not exist."}));

    // The superuser is not bound by folder permissions, so the refusal below cannot be brought
    // about. The checks above have run by then.
    if (::geteuid() == 0) GTEST_SKIP() << "root deletes from a read-only folder";
    QDir().mkpath(PathOf(QStringLiteral("locked")));
    // Has to come before the folder is locked, since a new file needs write permission on the
    // folder.
    Write(QStringLiteral("locked/stays.txt"), "x");
    // Kept in a variable because both chmod calls use a pointer into its bytes.
    const QByteArray locked = QFile::encodeName(PathOf(QStringLiteral("locked")));
    ::chmod(locked.constData(), 0555);
    // Deleting a file needs write permission on its folder, not on the file itself, so 0555 is
    // enough to make this fail. The permission is given back right after the run, before any
    // check.
    Run(QStringLiteral("%RemoveFile%(%NewFile%(dir + \"/locked/stays.txt\"));"));
    ::chmod(locked.constData(), 0755);
    EXPECT_EQ(ReportLines(), WarningLines({"RemoveFile : The file could not be removed."}));
    EXPECT_EQ(Bytes(QStringLiteral("locked/stays.txt")), QByteArray("x"));
}

TEST_F(FileScriptRunTest, RunScriptEvaluatesTheFileAndReportsItsErrorOnce)
{
    // A script file, how it is passed, and the value of the variable "reached" afterwards, which
    // shows how far the file got.
    struct Case
    {
        const char* name;
        std::optional<QByteArray> contents;
        // Script source for the argument, either a path or a File object.
        const char* argument;
        const char* reached;
        QStringList reports;
    };
    // An error thrown midway keeps what ran before it, so "before" stays. A syntax error stops the
    // file before its first statement, so "start" is not reached. For a missing or empty file the
    // warning comes from GetFileContents, and RunScript adds none of its own.
    const Case cases[] = {
        {"runs", "reached = \"end\";", "dir + \"/s.jsx\"", "end", {}},
        {"given as a File", "reached = \"end\";", "new File(dir + \"/s.jsx\")", "end", {}},
        {"throws", "reached = \"before\";\nthrow new Error(\"boom\");\nreached = \"after\";",
         "dir + \"/s.jsx\"", "before", WarningLines({"RunScript : Script encountered an error."})},
        {"syntax error", "reached = \"start\";\nthis is no script", "dir + \"/s.jsx\"", "nothing",
         WarningLines({"RunScript : Script encountered an error."})},
        {"missing", std::nullopt, "dir + \"/s.jsx\"", "nothing",
         WarningLines({"GetFileContents : The file does not exist."})},
        {"empty", "", "dir + \"/s.jsx\"", "nothing", WarningLines({"GetFileContents : The file is empty."})},
        // The compatibility pass that a sent script goes through.
        {"const under an if",
         "if (reached)\n  const K = \"const\";\nreached = K;",
         "dir + \"/s.jsx\"",
         "const",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case of the missing file must not find the one that the previous case wrote.
        QFile::remove(PathOf(QStringLiteral("s.jsx")));
        if (c.contents) Write(QStringLiteral("s.jsx"), *c.contents);
        // Assigned without var, so the script file sets the same global variable. The value
        // "nothing" is reset for each case and, being a non-empty string, also counts as true in
        // the last case's if.
        EXPECT_EQ(Run(QStringLiteral("reached = \"nothing\";\n%RunScript%(") + QString::fromUtf8(c.argument) +
                      QStringLiteral(");\nreached;")),
                  QString::fromUtf8(c.reached));
        EXPECT_EQ(ReportLines(), c.reports);
    }
}

TEST_F(FileScriptRunTest, NewFileAndNewFolderMakeNewObjectsForPathsFilesFoldersAndHome)
{
    // The path that "~" has to be expanded to.
    const QString home = qmtest::TestHomePath();
    // A name with umlauts, a space, a percent sign and brackets, none of which may be changed on
    // the way.
    const QString odd = PathOf(QStringLiteral("Gr\u00fc\u00dfe 100% (1)"));
    struct Case
    {
        const char* name;
        QString given;
        const char* function;
        QString result;
    };
    // The function called decides the kind of object, not what was given or what lies on disk:
    // NewFile for the existing folder still makes a File. Null and undefined give undefined, and
    // no warning is reported.
    const Case cases[] = {
        {"a path to a file", ScriptLiteral(odd), "NewFile", QStringLiteral("File|") + odd},
        {"a File to a file", QStringLiteral("new File(") + ScriptLiteral(odd) + QLatin1Char(')'), "NewFile",
         QStringLiteral("File|") + odd},
        {"a Folder to a file", QStringLiteral("new Folder(dir)"), "NewFile", QStringLiteral("File|") + m_dir},
        {"home to a file", QStringLiteral("\"~/x.txt\""), "NewFile",
         QStringLiteral("File|") + home + "/x.txt"},
        {"a path to a folder", ScriptLiteral(odd), "NewFolder", QStringLiteral("Folder|") + odd},
        {"a File to a folder", QStringLiteral("new File(dir)"), "NewFolder",
         QStringLiteral("Folder|") + m_dir},
        {"a Folder to a folder", QStringLiteral("new Folder(") + ScriptLiteral(odd) + QLatin1Char(')'),
         "NewFolder", QStringLiteral("Folder|") + odd},
        {"home to a folder", QStringLiteral("\"~\""), "NewFolder", QStringLiteral("Folder|") + home},
        {"null to a file", QStringLiteral("null"), "NewFile", QStringLiteral("undefined")},
        {"nothing to a folder", QStringLiteral("undefined"), "NewFolder", QStringLiteral("undefined")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A File or Folder passed in must lead to a new object; the same one coming back throws,
        // which Run records as a failure. The loose comparison with null also catches undefined,
        // and String() then tells the two apart.
        const QString made =
            Run(QStringLiteral("var given = ") + c.given + QStringLiteral(";\nvar made = %") +
                QString::fromUtf8(c.function) +
                QStringLiteral(
                    "%(given);\n"
                    "if (made != null && made === given) throw new Error(\"the object given came back\");\n"
                    "made == null ? String(made) : [made instanceof File ? \"File\" : made instanceof "
                    "Folder ? \"Folder\" : \"other\", made.fsName].join(\"|\");"));
        EXPECT_EQ(made, c.result);
        EXPECT_EQ(ReportLines(), QStringList());
    }
}

// The engine reads a path as a URI; the functions escape what it would decode.
TEST_F(FileScriptRunTest, NamesWithPercentSignsReachTheFileNamed)
{
    // Names that decoding would change: "50%20off.txt" would become "50 off.txt" and "%41%4a.txt"
    // would become "AJ.txt". A lone "%" and "%%20%" are not valid escapes as a whole.
    for (const char* name : {"50%20off.txt", "a b%20c", "100%", "%25", "%41%4a.txt", "%", "%%20%"}) {
        SCOPED_TRACE(name);
        // The letter in front keeps the file and the folder of one round from having the same
        // name.
        const QString file = QStringLiteral("f ") + QString::fromUtf8(name);
        const QString folder = QStringLiteral("d ") + QString::fromUtf8(name);
        // The objects are also passed through the functions a second time, which must neither
        // escape nor decode the name again.
        const QString made =
            Run(QStringLiteral("var f = %NewFile%(dir + \"/\" + ") + ScriptLiteral(file) +
                QStringLiteral(");\n%SetFileContents%(f, \"x\");\n"
                               "var d = %NewFolder%(dir + \"/\" + ") +
                ScriptLiteral(folder) +
                QStringLiteral(");\nd.create();\n"
                               "var again = %NewFile%(f);\n"
                               "[f.fsName, d.fsName, again.fsName, %NewFolder%(d).fsName].join(\"|\");"));
        EXPECT_EQ(
            made,
            QStringList({PathOf(file), PathOf(folder), PathOf(file), PathOf(folder)}).join(QLatin1Char('|')));
        EXPECT_EQ(Bytes(file), QByteArray("x"));
        EXPECT_TRUE(QFileInfo(PathOf(folder)).isDir());
        // Just the file and the folder: anything created under a decoded name would be a third
        // entry.
        EXPECT_EQ(QDir(m_dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
        // Both go before the next name, or the count of two would be wrong there.
        QFile::remove(PathOf(file));
        QDir().rmdir(PathOf(folder));
        EXPECT_EQ(ReportLines(), QStringList());
    }
}

// The program polls the report file while the script puts lines in front of
// it: whatever it reads is whole lines, newest first.
TEST_F(FileScriptRunTest, APollingReaderSeesWholeLinesNewestFirst)
{
    // Enough rewrites of a growing file for the reader to meet some of them midway.
    constexpr int kLines = 300;
    // Creates the empty report file before the reader starts. The temporary object closes it again
    // at the end of the statement.
    QFile(m_reportPath).open(QIODevice::WriteOnly);
    // One complete line as ReportCode writes it here. The 80 letters make a cut line easy to
    // notice, and the captured number gives its place.
    static const QRegularExpression line(QStringLiteral("^0;;line (\\d+) x{80};;0$"));
    // The one variable that both threads use at the same time, hence atomic. The list of faults
    // and the read count belong to the reader until it has been joined.
    std::atomic<bool> done{false};
    QStringList faults;
    int reads = 0;
    std::thread reader([&] {
        while (!done.load()) {
            QFile file(m_reportPath);
            // A failed open is no fault; the loop tries again until the script is done.
            if (!file.open(QIODevice::ReadOnly)) continue;
            const QString text = QString::fromUtf8(file.readAll());
            ++reads;
            // Counts as a read but holds nothing to check, as in the time before the first line is
            // written.
            if (text.isEmpty()) continue;
            if (!text.endsWith(QLatin1Char('\n'))) faults << QStringLiteral("a cut line: ") + text.right(40);
            const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            // With n lines in the file, the line at place i must carry the number n - i: three
            // lines read 3, 2, 1. A lost or doubled line breaks this just as a wrong order does.
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const auto match = line.match(lines[i]);
                if (!match.hasMatch() || match.captured(1).toInt() != lines.size() - i)
                    faults << QStringLiteral("line out of place: ") + lines[i].left(40);
            }
        }
    });
    // The count is filled in before the references are scanned, so "%1" leaves no percent sign to
    // pair with the one before ReportCode. Joining 81 empty elements with "x" gives the 80
    // letters.
    const HostReply reply = RunWithFiles(QStringLiteral("for (var i = 1; i <= %1; i++)\n"
                                                        "  %ReportCode%(0, \"line \" + i + \" \" + "
                                                        "new Array(81).join(\"x\"));")
                                             .arg(kLines));
    // The reader is stopped and joined before the first ASSERT, because leaving the test with a
    // running thread object would end the whole program.
    done = true;
    reader.join();
    ASSERT_TRUE(reply.ok) << reply.error.toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.mid(0, 5).join(QStringLiteral(" / ")).toStdString();
    // Without a single read, an empty list of faults would prove nothing.
    EXPECT_GT(reads, 0);
    const QStringList lines = ReportLines();
    // The first and last line are read below, so the count has to be right before that.
    ASSERT_EQ(lines.size(), kLines);
    EXPECT_TRUE(lines.front().startsWith(QStringLiteral("0;;line %1 ").arg(kLines)));
    EXPECT_TRUE(lines.back().startsWith(QStringLiteral("0;;line 1 ")));
}

// The host as the layout application on Mac OS X (its test option): a folder
// stands for "/Volumes", with a volume named as the first folder of the test's
// path, so the engine reads the test's paths as lying on that volume. The
// functions' own steps for that file system repair them. The host works in the
// test's folder, so a relative path lies on that volume too, wherever the
// build lies.
class MacFileScriptRunTest : public FileScriptRunTest
{
protected:
    void SetUp() override
    {
        // Comes first because it makes the folder whose path is taken apart below.
        FileScriptRunTest::SetUp();
        // The path starts with a slash, so section 0 is empty and section 1 is its first folder:
        // "/tmp/x" makes a volume named "tmp".
        ASSERT_TRUE(QDir().mkpath(m_volumes + QLatin1Char('/') + m_dir.section(QLatin1Char('/'), 1, 1)));
        // A second volume, for paths that really lie elsewhere and must stay unchanged.
        ASSERT_TRUE(QDir().mkpath(m_volumes + QStringLiteral("/Other")));
        // The host is started here and not with the fixture object, since the volumes and the
        // working folder have to exist first.
        m_mac.emplace(QProcessEnvironment::systemEnvironment(),
                      QStringList{QStringLiteral("--test-mac-volumes"), m_volumes},
                      qmtest::paths::LayoutHost(), m_dir);
        ASSERT_TRUE(m_mac->IsReady());
    }
    // The value of the last line, run on the Mac host.
    QString RunOnMac(const QString& lines)
    {
        // Same steps as Run, but sent to the Mac host; both hosts use the one report path.
        QFile::remove(m_reportPath);
        const HostReply reply = RunWithFiles(*m_mac, QStringLiteral("var dir = ") + ScriptLiteral(m_dir) +
                                                         QStringLiteral(";\n") + lines);
        EXPECT_TRUE(reply.ok) << reply.error.toStdString();
        EXPECT_TRUE(reply.alerts.isEmpty()) << reply.alerts.join(QStringLiteral(" / ")).toStdString();
        return reply.result;
    }
    // Every file and folder on the volumes, by path.
    QStringList OnVolumes() const
    {
        QStringList found;
        QDirIterator it(m_volumes, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        // Cuts off the path of the folder that stands for "/Volumes" and leaves the slash, as in
        // "/Other".
        while (it.hasNext())
            found << it.next().mid(m_volumes.size());
        // The iterator promises no order, so the list is sorted to be comparable.
        found.sort();
        return found;
    }

    // Set when the fixture object is built, so the path is ready when SetUp starts the host.
    const QString m_volumes = qmtest::MakeTempFolder(QStringLiteral("volumes"));
    // Empty until SetUp has made the folders that the host is started with.
    std::optional<qmtest::LayoutHostProcess> m_mac;
};

TEST_F(MacFileScriptRunTest, TheEngineAnswersAsOnMacOsX)
{
    // The tests below mean something only if the host really answers as a Mac, so its premises are
    // checked first.
    EXPECT_EQ(RunOnMac(QStringLiteral("[File.fs, File(\"/\").parent.displayName].join(\"|\");")),
              QStringLiteral("Macintosh|Macintosh HD"));
    // The constants block is followed by the full name of one constant, which makes its value the
    // result of the script.
    const HostReply constants =
        RunBody(*m_mac, VizuModule_Extendscript::GetScriptConstants() +
                            VizuModule_Extendscript::GetExtendscriptTitle(QStringLiteral("k_isMacOS")) +
                            QLatin1Char(';'));
    EXPECT_EQ(constants.result, QStringLiteral("true"));
    // A plain object for the test's path lies on the volume.
    EXPECT_EQ(RunOnMac(QStringLiteral("new File(dir).fsName;")), QStringLiteral("/Volumes") + m_dir);
}

TEST_F(MacFileScriptRunTest, NewFileAndNewFolderRepairWhatTheEngineChanged)
{
    const QString home = qmtest::TestHomePath();
    // How a folder on the root volume is written once repaired; the home and folder cases below
    // build on it.
    const QString root = QStringLiteral("/Volumes/Macintosh HD");
    struct Case
    {
        const char* name;
        const char* call;
        QString fsName;
    };
    const Case cases[] = {
        {"a file on another volume, unchanged", "%NewFile%(\"/Volumes/Other/o.txt\")",
         QStringLiteral("/Volumes/Other/o.txt")},
        // The engine makes it absolute, on the volume: re-rooted like any other.
        {"a relative file the engine put on a volume", "%NewFile%(\"rel.txt\")",
         m_dir + QStringLiteral("/rel.txt")},
        {"a file the engine put on a volume", "%NewFile%(dir + \"/a b\\u002520c.txt\")",
         m_dir + QStringLiteral("/a b%20c.txt")},
        {"a File the engine put on a volume stays there", "%NewFile%(new File(dir + \"/f.txt\"))",
         QStringLiteral("/Volumes") + m_dir + QStringLiteral("/f.txt")},
        {"home", "%NewFile%(\"~/h.txt\")", home + QStringLiteral("/h.txt")},
        {"a folder on another volume, unchanged", "%NewFolder%(\"/Volumes/Other\")",
         QStringLiteral("/Volumes/Other")},
        {"a folder the engine put on a volume", "%NewFolder%(dir + \"/50\\u002520off\")",
         root + m_dir + QStringLiteral("/50%20off")},
        {"a folder in home", "%NewFolder%(\"~/h\")", root + home + QStringLiteral("/h")},
        {"a folder under the root volume's entry", "%NewFolder%(new Folder(\"/Volumes/Macintosh HD\" + dir))",
         root + m_dir},
        {"the root volume's entry itself", "%NewFolder%(new Folder(\"/Volumes/Macintosh HD\"))", root},
        // Not absolute as given: left as the engine made it.
        {"a relative folder", "%NewFolder%(\"rel\")",
         QStringLiteral("/Volumes") + m_dir + QStringLiteral("/rel")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One call of arg puts the expression in without looking at the percent signs inside it.
        EXPECT_EQ(RunOnMac(QStringLiteral("%1.fsName;").arg(QString::fromUtf8(c.call))), c.fsName);
        EXPECT_EQ(ReportLines(), QStringList());
    }
}

TEST_F(MacFileScriptRunTest, RepairedObjectsReachTheTestsOwnFiles)
{
    // The path of the repaired folder is put into a new file path, so the form with "Macintosh HD"
    // has to lead back to the test's folder as well. The temporary folder is checked too, as it is
    // made on the same host.
    EXPECT_EQ(RunOnMac(QStringLiteral("%SetFileContents%(%NewFile%(dir + \"/50\\u002520off.txt\"), \"x\");\n"
                                      "var sub = %NewFolder%(dir + \"/sub\");\n"
                                      "sub.create();\n"
                                      "%SetFileContents%(%NewFile%(sub.fsName + \"/in.txt\"), \"y\");\n"
                                      "[%GetFileContents%(%NewFile%(dir + \"/50\\u002520off.txt\")), "
                                      "%GetRandomTempFolder%().exists].join(\"|\");")),
              QStringLiteral("x|true"));
    // Read from the plain path, outside the host: the file must lie there, with "%20" still in its
    // name.
    EXPECT_EQ(Bytes(QStringLiteral("50%20off.txt")), QByteArray("x"));
    EXPECT_EQ(Bytes(QStringLiteral("sub/in.txt")), QByteArray("y"));
    // Nothing went onto the volume that the test's path names.
    QStringList volumes{QStringLiteral("/") + m_dir.section(QLatin1Char('/'), 1, 1),
                        QStringLiteral("/Other")};
    // Whether the volume named after the test's path comes before "/Other" depends on that path,
    // so this list is sorted like the found one.
    volumes.sort();
    // The two folders made in SetUp and nothing below them.
    EXPECT_EQ(OnVolumes(), volumes);
}

} // namespace
