// Scripts that would bring a host down, against the real program: each ends in
// a script error and the host takes the next script, those the host bounds
// with the documents it holds still open; scripts run one at a time yet no
// client waits past its own time limit.
#include "LayoutHostProgram.h"
#include "tests/common/LayoutPackage.h"
#include "tests/common/TestHome.h"
#include "TextPrinters.h"

#include <gtest/gtest.h>
#include <QLocalSocket>

namespace {

class HostileScriptTest : public qmtest::LayoutHostProgramTest
{
protected:
    QStringList ExtraArguments() const override
    {
        return {QStringLiteral("--memory-limit"), QStringLiteral("256")};
    }
};

struct HostileCase
{
    const char* what;
    const char* script;
    const char* error;
    bool keepsDocuments = false; // the documents open before are still open after it
};

TEST_F(HostileScriptTest, EachEndsInAScriptErrorAndTheHostGoesOn)
{
    const QString folder = qmtest::MakeTempFolder(QStringLiteral("hostile"));
    ASSERT_TRUE(qmtest::WriteLayoutPackage(folder + QStringLiteral("/layout.indd")));
    const QString open =
        QStringLiteral("if (!app.documents.length) app.open(File(\"%1/layout.indd\"), false);\n"
                       "app.documents.length;")
            .arg(folder);
    const HostileCase cases[] = {
        {"a read without end", "var f = File('/dev/zero'); f.open('r'); f.read().length;",
         "Out of memory: \"/dev/zero\" holds more than the 64 MiB a script reads at once", true},
        {"20 MB of XML", "new XML('<a>' + new Array(2500001).join('<b>x</b>') + '</a>').children().length();",
         "Out of memory: the XML text holds more than 200000 elements", true},
        {"deep document", "new XML('<a>' + new Array(20001).join('<b>') + '</a>');",
         "XML text nests elements deeper"},
        {"string doubled 40 times", "var s = 'ab'; for (var i = 0; i < 40; i++) s += s; s;", "Out of memory"},
        {"length of a string doubled 40 times",
         "var s = 'ab'; for (var i = 0; i < 40; i++) s += s; s.length;", "Out of memory"},
        {"endless allocation", "var a = []; for (;;) a.push('some text ' + a.length);", "Out of memory"},
        {"allocation in a named engine",
         "#targetengine \"hog\"\nvar kept = []; for (;;) kept.push([kept.length]);", "Out of memory"},
        {"native recursion that ends the engine",
         "var a = []; for (var i = 0; i < 1000000; i++) a = [a]; String(a);",
         "The script engine ended while it ran the script"},
    };
    for (const HostileCase& c : cases) {
        ASSERT_EQ(Run(open).result, QStringLiteral("1")) << c.what;
        const ScriptResult result = Run(QString::fromUtf8(c.script), 60000);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.error)))
            << c.what << ": " << result.error.toStdString();
        const ScriptResult next = Run(QStringLiteral("1 + 1"));
        EXPECT_EQ(next.result, QStringLiteral("2")) << "after " << c.what << ": " << next.error.toStdString();
        if (c.keepsDocuments) {
            EXPECT_EQ(Run(QStringLiteral("app.documents.length;")).result, QStringLiteral("1")) << c.what;
        }
    }
}

TEST_F(HostileScriptTest, AScriptRunsNoLongerThanItsCallersTimeLimit)
{
    const ScriptResult result =
        Run(QStringLiteral("#targetengine \"loop\"\nvar before = 7; while (true) {}"), 500);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QStringLiteral("time limit"))) << result.error.toStdString();
    // Stopped, not ended: the engine keeps what ran before the stop.
    EXPECT_EQ(Run(QStringLiteral("#targetengine \"loop\"\nbefore + 1;")).result, QStringLiteral("8"));
}

TEST_F(HostileScriptTest, AWaitingClientGetsItsAnswerOrABusyError)
{
    // One connection: a quick script, an endless one, then one that cannot
    // wait that long. Once the quick one is answered the endless one runs.
    QLocalSocket first;
    first.connectToServer(SocketPath());
    ASSERT_TRUE(first.waitForConnected(10000));
    first.write(Request(QStringLiteral("'quick'"), 10000) + Request(QStringLiteral("while (true) {}"), 2000) +
                Request(QStringLiteral("'late'"), 300));
    ASSERT_TRUE(first.waitForBytesWritten(10000));
    ASSERT_EQ(ReadReplies(first, 1).at(0).result, QStringLiteral("quick"));

    // Another client with a short limit is told the host is busy...
    const ScriptResult hurried = Run(QStringLiteral("1 + 1"), 500);
    EXPECT_FALSE(hurried.ok);
    EXPECT_TRUE(hurried.error.startsWith(QStringLiteral("The layout host is busy")))
        << hurried.error.toStdString();
    // ...one that can wait gets its answer once the endless script is stopped.
    EXPECT_EQ(Run(QStringLiteral("2 + 2"), 20000).result, QStringLiteral("4"));

    // The first connection's replies come in the order of its requests, though
    // the second expired while the first still ran.
    const std::vector<ScriptResult> replies = ReadReplies(first, 2);
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_TRUE(replies[0].error.contains(QStringLiteral("time limit"))) << replies[0].error.toStdString();
    EXPECT_TRUE(replies[1].error.startsWith(QStringLiteral("The layout host is busy")))
        << replies[1].error.toStdString();
}

} // namespace
