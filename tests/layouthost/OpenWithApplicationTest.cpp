// The one AppleScript program the host runs, and the applications it starts.
#include "layouthost/OpenWithApplication.h"

#include "tests/common/TestHome.h"
#include "TextPrinters.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

namespace OWA = layouthost::OpenWithApplication;

namespace {

// Builds the four-line program with the two texts put between the quotes as they are. The caller
// must pass them already escaped, which also lets a test pass a text that breaks out of its
// literal.
QString Program(const QString& appLiteral, const QString& fileLiteral)
{
    return QStringLiteral("set apppath to \"") + appLiteral + QStringLiteral("\"\nset filepath to \"") +
           fileLiteral +
           QStringLiteral("\"\nset command to \"open -a \" & quoted form of apppath & \" \" & quoted form of "
                          "filepath\ndo shell script command\n");
}

// Parse has to undo the escapes of both literals and give back the plain paths.
TEST(OpenWithApplicationTest, ThePathsComeBackOutOfTheirLiterals)
{
    struct Case
    {
        const char* name;
        QString appLiteral;
        QString fileLiteral;
        QString appPath;
        QString filePath;
    };
    const Case cases[] = {
        {"plain", "/Apps/Quillmate.app", "/tmp/a.cmd", "/Apps/Quillmate.app", "/tmp/a.cmd"},
        {"blanks, single quotes, parentheses", "/A b/it's (1)", "/x'y (2)/c d", "/A b/it's (1)",
         "/x'y (2)/c d"},
        {"escaped quote and backslash", "/a\\\"b\\\\c", "/\\\\\\\"", "/a\"b\\c", "/\\\""},
        {"non-ASCII and a line break", QStringLiteral("/Gr\u00fc\u00dfe/\u6f22"), "/a\nb",
         QStringLiteral("/Gr\u00fc\u00dfe/\u6f22"), "/a\nb"},
        {"empty", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto request = OWA::Parse(Program(c.appLiteral, c.fileLiteral));
        // Stops the test here, since the lines below read through the optional.
        ASSERT_TRUE(request.has_value());
        EXPECT_EQ(request->appPath, c.appPath);
        EXPECT_EQ(request->filePath, c.filePath);
    }
}

TEST(OpenWithApplicationTest, EveryOtherProgramIsRefused)
{
    // A program that differs from an accepted one only in its paths; several cases below change it
    // in a single place.
    const QString good = Program(QStringLiteral("/a"), QStringLiteral("/b"));
    // The programs are only parsed here, so none of their commands runs. The match is exact: a
    // line added, the final line end cut off, "open -b" for "open -a" or other line ends are each
    // enough for refusal. In a literal, a bare quote or a backslash before n is refused too.
    const std::pair<const char*, QString> cases[] = {
        {"empty", QString()},
        {"another shell command", QStringLiteral("do shell script \"rm -rf ~\"\n")},
        {"a line more", good + QStringLiteral("do shell script \"id\"\n")},
        {"no last line end", good.chopped(1)},
        {"another command line", QString(good).replace(QStringLiteral("open -a"), QStringLiteral("open -b"))},
        {"a quote that ends the literal early", Program(QStringLiteral("/a\" & \"b"), QStringLiteral("/b"))},
        {"an escape the program never writes", Program(QStringLiteral("/a\\n"), QStringLiteral("/b"))},
        {"an open literal", QStringLiteral("set apppath to \"/a")},
        {"carriage returns", QString(good).replace(QLatin1Char('\n'), QLatin1Char('\r'))},
    };
    for (const auto& [name, program] : cases)
        EXPECT_FALSE(OWA::Parse(program).has_value()) << name;
}

TEST(OpenWithApplicationTest, WhatIsNoApplicationIsNotStarted)
{
    const QString folder = qmtest::MakeTempFolder();
    QFile plain(folder + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // Has the folder layout of an application but no program inside, so the name and the folders
    // alone must not be enough.
    QDir().mkpath(folder + QStringLiteral("/Empty.app/Contents/MacOS"));
    // An empty path counts as missing; an existing text file, a plain folder and the hollow bundle
    // get the other reason.
    const std::pair<QString, const char*> cases[] = {
        {folder + QStringLiteral("/missing"), "it does not exist."},
        {QString(), "it does not exist."},
        {folder + QStringLiteral("/notes.txt"), "it is not an application."},
        {folder, "it is not an application."},
        {folder + QStringLiteral("/Empty.app"), "it is not an application."},
    };
    for (const auto& [path, reason] : cases) {
        const QString problem = OWA::Start({path, QStringLiteral("/tmp/x")});
        // Only the end of the message is compared, so the test does not depend on how it begins.
        EXPECT_TRUE(problem.endsWith(QString::fromUtf8(reason))) << problem.toStdString();
    }
}

} // namespace
