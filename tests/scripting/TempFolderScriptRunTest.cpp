// The temporary folder functions run in the layout host: the host's private
// temporary folder, the script temp folder inside it, random folders and names.
#include "ScriptRunSupport.h"
#include "tests/common/Es3Script.h"

#include <functional>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using qmtest::HostReply;
using qmtest::LayoutHostProcess;
using qmtest::WarningLines;

// The type and permission bits, or 0 if the path can't be examined. lstat doesn't follow a
// symbolic link, so a link shows up as a link and not as its target.
mode_t Mode(const QString& path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

// Works with two hosts. Values() and Host() use one whose temporary folder the test controls,
// while the inherited Evaluate() still runs in the base class's host.
class TempFolderScriptRunTest : public qmtest::ScriptRunTest
{
protected:
    // The base comes first because it sets the report and log paths that RunWithFiles() needs.
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        UseNewSystemTemp();
    }
    // A new, empty system temporary folder, and a new host that uses it.
    void UseNewSystemTemp()
    {
        // A host gets its environment when it is constructed, so the old one has to go. Host()
        // then starts another with the new folder.
        m_ownHost.reset();
        m_systemTemp = qmtest::MakeTempFolder(QStringLiteral("systemtemp"));
        // Only the paths are worked out here; for user id 1000 the folder is named
        // layouthost-1000. Nothing is created, so a test can first put something unsuitable in its
        // place.
        m_privateTemp = m_systemTemp + QStringLiteral("/layouthost-") + QString::number(::geteuid());
        m_scriptTemp = m_privateTemp + QStringLiteral("/Kelderan/Quillmate_Extendscript");
    }

    // A host whose system temporary folder is the test's own.
    LayoutHostProcess& Host()
    {
        // Started on first use, after the test has prepared the folders.
        if (!m_ownHost) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("TMPDIR"), m_systemTemp);
            m_ownHost = std::make_unique<LayoutHostProcess>(environment);
        }
        // An ASSERT can't be used here, since it returns without a value and this function has to
        // return a reference.
        EXPECT_TRUE(m_ownHost->IsReady());
        return *m_ownHost;
    }
    // The values of the expressions, with a fresh report file.
    QStringList Values(const QString& lines, const QString& expressions)
    {
        // ReportLines() afterwards holds the warnings of this run only.
        QFile::remove(m_reportPath);
        const HostReply reply =
            RunWithFiles(Host(), lines + QStringLiteral("\n") + qmtest::Es3Helpers() +
                                     QStringLiteral("t_json([") + expressions + QStringLiteral("]);"));
        EXPECT_TRUE(reply.ok) << reply.error.toStdString();
        EXPECT_TRUE(reply.alerts.isEmpty()) << reply.alerts.join(QStringLiteral(" / ")).toStdString();
        QStringList values;
        // toString() on a JSON value that is not a string gives an empty text, so booleans go
        // through a variant: true becomes "true".
        for (const auto& value : QJsonDocument::fromJson(reply.result.toUtf8()).array())
            values << (value.isString() ? value.toString() : value.toVariant().toString());
        return values;
    }

    QString m_systemTemp;
    QString m_privateTemp;
    QString m_scriptTemp;
    // Null until Host() is called, and again after UseNewSystemTemp().
    std::unique_ptr<LayoutHostProcess> m_ownHost;
};

TEST_F(TempFolderScriptRunTest, TheScriptTempFolderLiesInAFolderPrivateToTheUser)
{
    // The second call has to find the folder the first one made and give the same path.
    EXPECT_EQ(
        Values(QStringLiteral("var made = %GetTempFolder%();"),
               QStringLiteral("Folder.temp.fsName, made.fsName, made.exists, %GetTempFolder%().fsName")),
        (QStringList{m_privateTemp, m_scriptTemp, "true", m_scriptTemp}));
    EXPECT_EQ(ReportLines(), QStringList());
    const mode_t mode = Mode(m_privateTemp);
    EXPECT_TRUE(S_ISDIR(mode));
    // The mask keeps the set-id and sticky bits too, so the mode must be exactly 0700.
    EXPECT_EQ(mode & 07777, 0700u);
}

// Each case has one fault and is otherwise acceptable, so the reason in the message can only come
// from that fault.
TEST_F(TempFolderScriptRunTest, ATempFolderOthersCouldReachIsRefused)
{
    struct Case
    {
        const char* name;
        std::function<void(const QString&)> make;
        const char* reason;
        bool needsRoot;
    };
    // mkpath() creates folders under the process's umask; the chmod afterwards gives the exact
    // mode.
    const auto folder = [](const QString& path, mode_t mode) {
        QDir().mkpath(path);
        ::chmod(QFile::encodeName(path).constData(), mode);
    };
    const Case cases[] = {
        {"open to others", [&](const QString& p) { folder(p, 0755); }, "its mode is 0755, not 0700", false},
        {"a link to a private folder",
         [&](const QString& p) {
             // The target is private and owned by the user, which leaves the link itself as the
             // only reason to refuse.
             folder(p + QStringLiteral("-elsewhere"), 0700);
             QFile::link(p + QStringLiteral("-elsewhere"), p);
         },
         "it is a symbolic link", false},
        // Without root another owner is only checked directly (PrivateFolderTest).
        {"another user's",
         [&](const QString& p) {
             folder(p, 0700);
             if (::chown(QFile::encodeName(p).constData(), 65534, 65534) != 0) ADD_FAILURE() << "chown";
         },
         "it belongs to another user", true},
    };
    for (const Case& c : cases) {
        // Giving a folder to another user takes root.
        if (c.needsRoot && ::geteuid() != 0) continue;
        SCOPED_TRACE(c.name);
        UseNewSystemTemp();
        c.make(m_privateTemp);
        // Taken before any host runs, to show later that the refused folder was not repaired.
        const mode_t before = Mode(m_privateTemp);
        const QString refusal = QStringLiteral("Script failed with error: Error: The temporary folder \"") +
                                m_privateTemp + QStringLiteral("\" is refused: ") +
                                QString::fromUtf8(c.reason) + QLatin1Char('.');
        // Folder.temp is the host's own property, so the refusal holds without the library's
        // functions as well.
        for (const char* call : {"%GetTempFolder%();", "%GetRandomTempFolder%();", "Folder.temp;"}) {
            // The run itself counts as ok: the script's error arrives as an alert.
            const HostReply reply = RunWithFiles(Host(), QString::fromUtf8(call));
            ASSERT_TRUE(reply.ok) << reply.error.toStdString();
            EXPECT_EQ(reply.alerts, QStringList{refusal}) << call;
        }
        EXPECT_EQ(Mode(m_privateTemp), before);
        EXPECT_TRUE(QDir(m_privateTemp).isEmpty()) << "nothing was made in it";
    }
}

TEST_F(TempFolderScriptRunTest, WithoutTheScriptTempFolderTheSystemOneServes)
{
    QDir().mkpath(m_privateTemp);
    ::chmod(QFile::encodeName(m_privateTemp).constData(), 0700);
    // A plain file with the name of the first subfolder keeps the script temp folder from being
    // made, while the private folder around it stays usable.
    QFile blocker(m_privateTemp + QStringLiteral("/Kelderan"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QStringList values =
        Values(QStringLiteral("var made = %GetTempFolder%(); var random = %GetRandomTempFolder%();"),
               QStringLiteral("made.fsName, random.parent.fsName, random.exists"));
    EXPECT_EQ(values, (QStringList{m_privateTemp, m_privateTemp, "true"}));
    // Two warnings, one from the direct call and one from GetRandomTempFolder, which asks
    // GetTempFolder for the parent.
    EXPECT_EQ(ReportLines(), WarningLines({"GetTempFolder : The temp folder couldn't be created.",
                                           "GetTempFolder : The temp folder couldn't be created."}));
}

TEST_F(TempFolderScriptRunTest, ARandomFolderThatCannotBeMadeGivesTheSystemTempFolder)
{
    if (::geteuid() == 0) GTEST_SKIP() << "root makes folders in a read-only folder";
    // The script temp folder exists but gets mode 0500: it can be entered and read, yet nothing
    // can be created in it.
    QDir().mkpath(m_scriptTemp);
    ::chmod(QFile::encodeName(m_privateTemp).constData(), 0700);
    ::chmod(QFile::encodeName(m_scriptTemp).constData(), 0500);
    const QStringList values = Values(QString(), QStringLiteral("%GetRandomTempFolder%().fsName"));
    ::chmod(QFile::encodeName(m_scriptTemp).constData(), 0700);
    // The fallback is the host's temporary folder itself, not the script temp folder inside it.
    EXPECT_EQ(values, QStringList{m_privateTemp});
    EXPECT_EQ(ReportLines(),
              WarningLines({"GetRandomTempFolder : The random temp folder couldn't be created."}));
    EXPECT_TRUE(QDir(m_scriptTemp).isEmpty());
}

TEST_F(TempFolderScriptRunTest, TwoRandomFoldersAreNewEmptyAndDifferent)
{
    const QStringList paths =
        Values(QStringLiteral("var a = %GetRandomTempFolder%(); var b = %GetRandomTempFolder%();"),
               QStringLiteral("a.fsName, b.fsName"));
    // Stops here on a short list, because the next line indexes both entries.
    ASSERT_EQ(paths.size(), 2);
    EXPECT_NE(paths[0], paths[1]);
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9]{10}$"));
    for (const QString& path : paths) {
        const QFileInfo info(path);
        EXPECT_EQ(info.path(), m_scriptTemp);
        EXPECT_TRUE(name.match(info.fileName()).hasMatch()) << path.toStdString();
        EXPECT_TRUE(info.isDir());
        EXPECT_TRUE(QDir(path).isEmpty());
    }
    EXPECT_EQ(ReportLines(), QStringList());
}

TEST_F(TempFolderScriptRunTest, RandomStringsHaveTheAskedLengthAndCharacters)
{
    // Lengths of 0 and below give one character and 2.5 gives three. null and undefined mean the
    // default of ten, and an empty character set means the default set. The empty pattern for
    // "many" matches only an empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"%GetRandomString%()", "[A-Za-z0-9]{10}"},
        {"%GetRandomString%(0)", "[A-Za-z0-9]"},
        {"%GetRandomString%(-3)", "[A-Za-z0-9]"},
        {"%GetRandomString%(null)", "[A-Za-z0-9]{10}"},
        {"%GetRandomString%(2.5)", "[A-Za-z0-9]{3}"},
        {"%GetRandomString%(\"many\")", ""},
        {"%GetRandomString%(4, \"\")", "[A-Za-z0-9]{4}"},
        {"%GetRandomString%(5, \"x\")", "x{5}"},
        {"%GetRandomString%(undefined, \"ab\")", "[ab]{10}"},
    };
    std::vector<QString> expressions;
    for (const auto& [call, pattern] : cases)
        expressions.emplace_back(QString::fromUtf8(call));
    // Long enough that every character of the default set shows up.
    expressions.emplace_back(QStringLiteral("%GetRandomString%(3000)"));
    const QStringList values = Evaluate(expressions);
    ASSERT_EQ(values.size(), static_cast<qsizetype>(expressions.size()));
    // Values come back in the order of the expressions, so the index pairs them with the cases.
    // The long string at the end has no case and is checked below.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QRegularExpression pattern(QStringLiteral("^") + QString::fromUtf8(cases[i].second) +
                                         QLatin1Char('$'));
        EXPECT_TRUE(pattern.match(values[static_cast<qsizetype>(i)]).hasMatch())
            << cases[i].first << " gave " << values[static_cast<qsizetype>(i)].toStdString();
    }
    // With 62 characters and 3000 draws each one is expected about 48 times if the draws are even,
    // so a missing one is practically no accident.
    const QString all = values.back();
    const std::set<QChar> drawn(all.begin(), all.end());
    const QString expected = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    EXPECT_EQ(drawn, std::set<QChar>(expected.begin(), expected.end()));
}

} // namespace
