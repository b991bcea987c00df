// Scripts that would bring a host down, against the real program: each ends in
// a script error and the host takes the next script, those the host bounds
// with the documents it holds still open; scripts run one at a time yet no
// client waits past its own time limit.
#include "framework/ScriptClient.h"
#include "LayoutHostProgram.h"
#include "tests/common/LayoutPackage.h"
#include "tests/common/TestHome.h"
#include "TextPrinters.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QJsonObject>
#include <QLocalSocket>
#include <sys/stat.h>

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
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/fifo")).constData(), 0600), 0);
    QFile large(folder + QStringLiteral("/large"));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly) && large.resize(qint64{65} * 1024 * 1024));
    large.close();
    const QString open =
        QStringLiteral("if (!app.documents.length) app.open(File(\"%1/layout.indd\"), false);\n"
                       "app.documents.length;")
            .arg(folder);
    const HostileCase cases[] = {
        {"a read of more than a script may read",
         "var f = File('$FOLDER/large'); f.open('r'); f.read().length;",
         "Out of memory: \"$FOLDER/large\" holds more than the 64 MiB a script reads at once", true},
        {"a read without end", "var f = File('/dev/zero'); f.open('r'); f.read().length;",
         "Cannot open \"/dev/zero\" to read: it is a device, not a regular file.", true},
        {"a read of a FIFO nobody writes", "var f = File('$FOLDER/fifo'); f.open('r'); f.read().length;",
         "Cannot open \"$FOLDER/fifo\" to read: it is a FIFO, not a regular file.", true},
        {"an element of 100,000 attributes",
         "var s = '<Notes'; for (var i = 0; i < 100000; i++) s += ' a' + i + '=\"1\"'; new XML(s + '/>');",
         "XML text has too many attributes: an element carries more than 4096", true},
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
        const ScriptResult result =
            Run(QString::fromUtf8(c.script).replace(QStringLiteral("$FOLDER"), folder), 60000);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_TRUE(
            result.error.contains(QString::fromUtf8(c.error).replace(QStringLiteral("$FOLDER"), folder)))
            << c.what << ": " << result.error.toStdString();
        const ScriptResult next = Run(QStringLiteral("1 + 1"));
        EXPECT_EQ(next.result, QStringLiteral("2")) << "after " << c.what << ": " << next.error.toStdString();
        EXPECT_EQ(Run(QStringLiteral("app.documents.length;")).result, QStringLiteral("1")) << c.what;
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

TEST_F(HostileScriptTest, AnEngineEndedPastItsTimeLimitOpensItsDocumentsAgainOrNamesThemClosed)
{
    const QString folder = qmtest::MakeTempFolder(QStringLiteral("ended"));
    for (const char* name : {"kept.indd", "changed.indd", "converted.idml"})
        ASSERT_TRUE(qmtest::WriteLayoutPackage(folder + QLatin1Char('/') + QLatin1String(name)));
    ASSERT_EQ(
        Run(QStringLiteral("app.open(File(\"%1/kept.indd\"), true);\n"
                           "app.open(File(\"%1/changed.indd\"), false).insertLabel(\"mark\", \"new\");\n"
                           "app.open(File(\"%1/converted.idml\"), false);\n"
                           "app.documents.length;")
                .arg(folder))
            .result,
        QStringLiteral("3"));
    const QString untitled = Run(QStringLiteral("app.documents[2].name;")).result;

    // Held in native code past its limit and the grace after it, the engine is ended.
    ScriptProtocol::Request stall(QString(), 300);
    stall.test =
        QJsonObject{{QStringLiteral("test"), QStringLiteral("stall")}, {QStringLiteral("ms"), 20000}};
    const ScriptResult ended = ScriptClient::Send(m_name, stall, 30000);
    EXPECT_FALSE(ended.ok);
    EXPECT_TRUE(ended.error.contains(QStringLiteral("did not stop at its time limit of")))
        << ended.error.toStdString();
    EXPECT_TRUE(ended.error.contains(
        QStringLiteral("The documents it held were opened again from their files: \"kept.indd\".")))
        << ended.error.toStdString();
    EXPECT_TRUE(ended.error.contains(
        QStringLiteral("These documents it held were closed without saving: \"changed.indd\", \"%1\".")
            .arg(untitled)))
        << ended.error.toStdString();

    // The document opened before is there as it was, with its window, and usable.
    EXPECT_EQ(Run(QStringLiteral("var d = app.documents[0];\n"
                                 "[app.documents.length, d.name, d.visible, d.modified, d.stories.length > 0]"
                                 ".join(\"|\");"))
                  .result,
              QStringLiteral("1|kept.indd|true|false|true"));
}

// What the script that ends its engine did before the end counts: a document
// it opened is opened again, one it saved under another name comes back under
// that name, and one it changed is named closed.
TEST_F(HostileScriptTest, AnEngineEndedInTheMidstOfAScriptNamesEachDocumentItHeldThenUnderItsNameThen)
{
    const QString folder = qmtest::MakeTempFolder(QStringLiteral("midst"));
    for (const char* name : {"kept.indd", "draft.indd", "opened.indd", "changed.indd"})
        ASSERT_TRUE(qmtest::WriteLayoutPackage(folder + QLatin1Char('/') + QLatin1String(name)));
    ASSERT_EQ(Run(QStringLiteral("app.open(File(\"%1/kept.indd\"), true);\n"
                                 "app.open(File(\"%1/draft.indd\"), false);\n"
                                 "app.documents.length;")
                      .arg(folder))
                  .result,
              QStringLiteral("2"));
    const ScriptResult ended =
        Run(QStringLiteral("app.documents[1].save(File(\"%1/renamed.indd\"));\n"
                           "app.open(File(\"%1/opened.indd\"), true);\n"
                           "app.open(File(\"%1/changed.indd\"), false).insertLabel(\"mark\", \"new\");\n"
                           "var a = []; for (var i = 0; i < 1000000; i++) a = [a]; String(a);")
                .arg(folder),
            60000);
    EXPECT_FALSE(ended.ok);
    EXPECT_TRUE(ended.error.contains(QStringLiteral("The script engine ended while it ran the script")))
        << ended.error.toStdString();
    EXPECT_TRUE(ended.error.contains(QStringLiteral(
        "The documents it held were opened again from their files: \"kept.indd\", \"renamed.indd\", "
        "\"opened.indd\".")))
        << ended.error.toStdString();
    EXPECT_TRUE(ended.error.contains(
        QStringLiteral("These documents it held were closed without saving: \"changed.indd\".")))
        << ended.error.toStdString();
    EXPECT_FALSE(ended.error.contains(QStringLiteral("draft.indd"))) << ended.error.toStdString();
    EXPECT_EQ(Run(QStringLiteral("var n = [];\n"
                                 "for (var i = 0; i < app.documents.length; i++)\n"
                                 "  n.push(app.documents[i].name + (app.documents[i].visible ? '+' : '-'));\n"
                                 "n.join('|');"))
                  .result.toStdString(),
              "kept.indd+|renamed.indd-|opened.indd+");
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
