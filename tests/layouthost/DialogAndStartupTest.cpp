// The host's dialogs, answered from the queue a test request fills, the
// desktop folder, and the scripts it runs at start.
#include "layouthost/HostStartupScripts.h"
#include "layouthost/HostTestRequest.h"
#include "layouthost/ScriptHost.h"
#include "tests/common/TestHome.h"
#include "TextPrinters.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <vector>

using layouthost::ScriptHost;
using layouthost::ScriptResult;

namespace {

// Queues the answers and returns the host's reply: under "queued" the answers still waiting, under
// "shown" the dialogs since the last request. Asking takes the shown dialogs off the record, so an
// empty list of answers serves to read it.
QJsonObject Dialogs(ScriptHost& host, const QJsonArray& answers)
{
    const QJsonObject request{{QStringLiteral("test"), QStringLiteral("dialogs")},
                              {QStringLiteral("answers"), answers}};
    const ScriptResult result = layouthost::HostTestRequest::Handle(host, request, std::chrono::seconds(10));
    EXPECT_TRUE(result.ok) << result.error.toStdString();
    // A reply that is no JSON object becomes an empty one, so the callers' comparisons fail
    // instead of crashing.
    return QJsonDocument::fromJson(result.result.toUtf8()).object();
}

// Runs a script that has to succeed. ASSERT cannot be used in a function that returns a value, so
// a failed script is reported and its result still goes to the caller's comparison.
QString Value(ScriptHost& host, const QString& script)
{
    const ScriptResult result = host.Run(script);
    EXPECT_TRUE(result.ok) << result.error.toStdString();
    return result.result;
}

TEST(HostDialogTest, DialogsTakeTheQueuedAnswersInOrderAndAreCancelledWithoutOne)
{
    ScriptHost host;
    const QString home = qmtest::TestHomePath();
    // The null in the middle is an answer of its own: it takes a place in the queue and cancels
    // the dialog that reaches it.
    EXPECT_EQ(
        Dialogs(host, {home + QStringLiteral("/a b/c.qmas"), QJsonValue(), home + QStringLiteral("/x/../y")})
            .value(QStringLiteral("queued")),
        3);
    // Five dialogs meet three answers. The first gets c.qmas, the second is cancelled by the null,
    // the third gets "/x/../y" cleaned to "/y", and the last two find the queue empty and return
    // null as well.
    EXPECT_EQ(
        Value(host, QStringLiteral(
                        "function show(f) { return f === null ? \"null\" : (f instanceof File ? \"File \" : "
                        "\"Folder \") + f.fsName; }\n"
                        "[show(File.openDialog(\"Pick one\")), show(Folder.selectDialog(\"Where?\")),\n"
                        " show(File(\"~/Desktop/Doc.indd\").saveDlg(\"Save it\")), show(File.openDialog()),\n"
                        " show(Folder.selectDialog(\"Again\"))].join(\"|\");")),
        QStringLiteral("File ") + home + QStringLiteral("/a b/c.qmas|null|File ") + home +
            QStringLiteral("/y|null|null"));
    const QJsonObject taken = Dialogs(host, {});
    EXPECT_EQ(taken.value(QStringLiteral("queued")), 0);
    // Cancelled dialogs are recorded like answered ones, in the order of the calls. A missing
    // prompt is kept as an empty text, and the save dialog also reports the file it was called on,
    // with "~" replaced by the home folder.
    EXPECT_EQ(taken.value(QStringLiteral("shown")).toArray(),
              (QJsonArray{
                  QJsonObject{{"dialog", "openDialog"}, {"prompt", "Pick one"}},
                  QJsonObject{{"dialog", "selectDialog"}, {"prompt", "Where?"}},
                  QJsonObject{{"dialog", "saveDlg"},
                              {"prompt", "Save it"},
                              {"proposed", home + QStringLiteral("/Desktop/Doc.indd")}},
                  QJsonObject{{"dialog", "openDialog"}, {"prompt", ""}},
                  QJsonObject{{"dialog", "selectDialog"}, {"prompt", "Again"}},
              }));
    // The request before has already taken the record, so nothing is reported twice.
    EXPECT_EQ(Dialogs(host, {}).value(QStringLiteral("shown")).toArray(), QJsonArray());
}

TEST(HostDialogTest, TheDesktopIsTheUsersDesktopFolder)
{
    ScriptHost host;
    EXPECT_EQ(
        Value(host, QStringLiteral("[Folder.desktop instanceof Folder, Folder.desktop.fsName].join(\"|\");")),
        QStringLiteral("true|") + qmtest::TestHomePath() + QStringLiteral("/Desktop"));
}

// ---- Startup scripts ------------------------------------------------------------------------

bool Write(const QString& path, const QByteArray& text)
{
    // Makes the folders above the file, so a test can name a nested path at once. The path needs a
    // slash: without one, left(-1) is the whole path and a folder would take the file's name.
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile file(path);
    // The file is closed when the function returns, so the text is on disk before a script is run
    // from it.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

TEST(HostStartupScriptsTest, EveryScriptBelowTheFolderRunsInPathOrder)
{
    const QString folder =
        qmtest::MakeTempFolder(QStringLiteral("startup")) + QStringLiteral("/Startup Scripts");
    // All scripts name the same engine and so share its variables. Only the first finds "ran"
    // undefined and makes the array; the later ones add to it, which records the order they really
    // ran in.
    const QByteArray record = "#targetengine \"startup\"\n"
                              "if (typeof ran == \"undefined\") var ran = [];\n";
    ASSERT_TRUE(Write(folder + QStringLiteral("/b.jsx"), record + "ran.push(\"b\");"));
    ASSERT_TRUE(Write(folder + QStringLiteral("/a/z.JSX"), record + "ran.push(\"a/z\");"));
    // Adds its name before it raises the error, so the list proves that it ran although its
    // outcome is a failure.
    ASSERT_TRUE(Write(folder + QStringLiteral("/a/fails.js"), record + "ran.push(\"a/fails\"); null.x;"));
    // Deletes its own file and then shows an alert, which must still arrive: a running script may
    // not depend on its file.
    ASSERT_TRUE(Write(folder + QStringLiteral("/c.js"), record + "ran.push(\"c\"); File(\"" +
                                                            folder.toUtf8() +
                                                            "/c.js\").remove(); alert(\"removed myself\");"));
    // Left out: other files, hidden ones, links.
    ASSERT_TRUE(Write(folder + QStringLiteral("/notes.txt"), record + "ran.push(\"notes\");"));
    ASSERT_TRUE(Write(folder + QStringLiteral("/.hidden.jsx"), record + "ran.push(\"hidden\");"));
    // The script's own name is not hidden here, only the folder above it, so hidden folders must
    // not be entered.
    ASSERT_TRUE(Write(folder + QStringLiteral("/.secret/d.jsx"), record + "ran.push(\"secret\");"));
    const QString outside = qmtest::MakeTempFolder(QStringLiteral("outside"));
    ASSERT_TRUE(Write(outside + QStringLiteral("/e.jsx"), record + "ran.push(\"link\");"));
    // One link to a file and one to a folder: either would bring in a script from outside the
    // startup folder.
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/e.jsx"), folder + QStringLiteral("/e.jsx")));
    ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("/linked")));

    ScriptHost host;
    const auto outcomes = layouthost::HostStartupScripts::Run(host, folder);
    QStringList paths;
    // Drops the folder and the slash after it, leaving "a/z.JSX".
    for (const auto& outcome : outcomes)
        paths << outcome.path.mid(folder.size() + 1);
    // The order is that of the relative paths, so the scripts in "a" come before "b.jsx". The
    // extension counts in either case.
    EXPECT_EQ(paths, (QStringList{"a/fails.js", "a/z.JSX", "b.jsx", "c.js"}));
    // The outcomes are read by index below, so a wrong count has to end the test.
    ASSERT_EQ(outcomes.size(), 4u);
    EXPECT_FALSE(outcomes[0].result.ok);
    EXPECT_TRUE(outcomes[1].result.ok && outcomes[2].result.ok && outcomes[3].result.ok);
    EXPECT_EQ(outcomes[3].result.alerts, QStringList{"removed myself"});
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/c.js")));
    // Read in the scripts' engine on the same host. The failure of the first script has not kept
    // the other three from running.
    EXPECT_EQ(Value(host, QStringLiteral("#targetengine \"startup\"\nran.join(\" \");")),
              QStringLiteral("a/fails a/z b c"));
}

// A folder that does not exist gives an empty list of outcomes, not an error.
TEST(HostStartupScriptsTest, AMissingFolderRunsNothing)
{
    ScriptHost host;
    EXPECT_TRUE(layouthost::HostStartupScripts::Run(host, qmtest::TestHomePath() + QStringLiteral("/no/such"))
                    .empty());
}

} // namespace
