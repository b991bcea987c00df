// OpenApp runs in the layout host: the application is started with the file
// as its only argument, whatever the two paths hold.
#include "ScriptRunSupport.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

using qmtest::HostReply;
using qmtest::ScriptLiteral;

// A stand-in application that writes its argument count and arguments, one a
// line, beside itself ("<program>.args").
void MakeStandIn(const QString& program)
{
    // The test paths contain folders of their own, as in "My Apps/Stand In", and opening a file
    // for writing does not create them.
    QDir().mkpath(QFileInfo(program).path());
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The output is written to ".part" and renamed when complete, so a reader that sees ".args"
    // never gets half a record. printf repeats its format for each argument: one argument gives
    // "1", a line end, the path and another line end.
    file.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.part\" && mv \"$0.part\" \"$0.args\"\n");
    file.close();
    // Without the execute permission the script could not be started as a program.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// What the stand-in recorded; empty when it has not run within ten seconds.
QString RecordedArguments(const QString& program)
{
    QElapsedTimer waited;
    waited.start();
    QFile file(program + QStringLiteral(".args"));
    // The application may still be running when the script has returned, so the record is polled
    // for every 20 milliseconds.
    while (!file.exists() && waited.elapsed() < 10000)
        QThread::msleep(20);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class OpenAppScriptRunTest : public qmtest::ScriptRunTest
{
protected:
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        m_dir = qmtest::MakeTempFolder(QStringLiteral("apps"));
    }
    QString Run(const QString& lines)
    {
        const HostReply reply =
            RunWithFiles(QStringLiteral("var dir = ") + ScriptLiteral(m_dir) + QStringLiteral(";\n") + lines);
        // EXPECT is used because ASSERT cannot leave a function that returns a value.
        EXPECT_TRUE(reply.ok) << reply.error.toStdString();
        EXPECT_TRUE(reply.alerts.isEmpty()) << reply.alerts.join(QStringLiteral(" / ")).toStdString();
        return reply.result;
    }

    QString m_dir;
};

// The file paths are only passed on and the files are never created; what counts is that each path
// arrives as one argument, character for character.
TEST_F(OpenAppScriptRunTest, BothPathsArriveExactly)
{
    struct Case
    {
        const char* name;
        QString application;
        QString file;
    };
    // Each group of characters means something to one of the layers a path passes through: script
    // literals, the AppleScript text or the shell.
    const Case cases[] = {
        {"blanks", "My Apps/Stand In", "Temp Folder/Command File.qmc"},
        {"single and double quotes", "it's \"quoted\"/app", "say \"hi\" 'there'.qmc"},
        {"backslashes and parentheses", "back\\slash (1)/app", "a\\b (copy)\\.qmc"},
        {"non-ASCII letters", QStringLiteral("Gr\u00fc\u00dfe/\u00c4rger app"),
         QStringLiteral("\u00dcbersicht/\u6f22\u5b57.qmc")},
        {"shell characters", "$(touch pwned) `touch pwned` & | ;/app", "*.qmc; touch pwned"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString program = m_dir + QLatin1Char('/') + c.application;
        const QString file = m_dir + QLatin1Char('/') + c.file;
        MakeStandIn(program);
        Run(QStringLiteral("%OpenApp%(") + ScriptLiteral(program) + QStringLiteral(", ") +
            ScriptLiteral(file) + QStringLiteral(");"));
        // The leading 1 proves that a path with blanks, such as "Temp Folder/Command File.qmc",
        // was not split into several arguments.
        EXPECT_EQ(RecordedArguments(program), QStringLiteral("1\n") + file + QLatin1Char('\n'));
    }
    // Had a shell run part of a path as a command, touch would have left this file in its working
    // folder, so both likely folders are checked.
    EXPECT_FALSE(QFileInfo::exists(m_dir + QStringLiteral("/pwned")));
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + QStringLiteral("/pwned")));
}

TEST_F(OpenAppScriptRunTest, ABundleStartsItsExecutable)
{
    const QString bundle = m_dir + QStringLiteral("/Stand In (2).app");
    const QString executable = bundle + QStringLiteral("/Contents/MacOS/stand in");
    // Comes before the property list because it also creates the Contents folder that the list is
    // written into.
    MakeStandIn(executable);
    QFile plist(bundle + QStringLiteral("/Contents/Info.plist"));
    ASSERT_TRUE(plist.open(QIODevice::WriteOnly));
    plist.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                "<key>CFBundleExecutable</key><string>stand in</string></dict></plist>\n");
    plist.close();
    const QString file = m_dir + QStringLiteral("/Command File.qmc");
    Run(QStringLiteral("%OpenApp%(") + ScriptLiteral(bundle) + QStringLiteral(", ") + ScriptLiteral(file) +
        QStringLiteral(");"));
    // The record lies beside the executable inside the bundle, so finding it there shows that the
    // name under CFBundleExecutable was followed.
    EXPECT_EQ(RecordedArguments(executable), QStringLiteral("1\n") + file + QLatin1Char('\n'));
}

TEST_F(OpenAppScriptRunTest, OtherProgramsAndApplicationsThatCannotStartRaiseInTheScript)
{
    // An empty file that is never made executable: it exists, but is no application.
    QFile plain(m_dir + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The first two go through OpenApp with a bad application path; the others call doScript
    // directly with something other than the program OpenApp uses.
    const std::pair<const char*, const char*> cases[] = {
        {"%OpenApp%(dir + \"/no such app\", dir + \"/x.qmc\")", "cannot be started: it does not exist."},
        {"%OpenApp%(dir + \"/notes.txt\", dir + \"/x.qmc\")", "cannot be started: it is not an application."},
        {"app.doScript(\"do shell script \\\"touch \" + dir + \"/pwned\\\"\", "
         "ScriptLanguage.APPLESCRIPT_LANGUAGE)",
         "only the program that opens a file with an application runs here."},
        {"app.doScript(\"set apppath to \\\"/bin/sh\\\"\\n\", ScriptLanguage.APPLESCRIPT_LANGUAGE)",
         "only the program that opens a file with an application runs here."},
        {"app.doScript(\"alert(1)\")", "only AppleScript runs here."},
    };
    for (const auto& [call, message] : cases) {
        SCOPED_TRACE(call);
        // The script catches the error and returns its message. If nothing is raised, the value is
        // "no error", which fails both checks below.
        const QString result = Run(QStringLiteral("try { ") + QString::fromUtf8(call) +
                                   QStringLiteral("; \"no error\"; } catch (e) { e.message; }"));
        // Only the start and the end of the message are compared; what stands between them is left
        // open.
        EXPECT_TRUE(result.startsWith(QStringLiteral("app.doScript: "))) << result.toStdString();
        EXPECT_TRUE(result.endsWith(QString::fromUtf8(message))) << result.toStdString();
    }
    // The refused shell command would have created this file, so its absence shows that the error
    // came instead of the command and not after it.
    EXPECT_FALSE(QFileInfo::exists(m_dir + QStringLiteral("/pwned")));
}

} // namespace
