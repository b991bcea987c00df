// Running scripts in the host: named engines, the compatibility pass at work,
// the application object, "$", alerts and errors.
#include "layouthost/ScriptHost.h"

#include "framework/FileWrite.h"
#include "layouthost/HostApp.h"
#include "layouthost/ScriptEngine.h"
#include "tests/common/LayoutPackage.h"
#include "tests/common/TestHome.h"
#include "TextPrinters.h"

#include <gtest/gtest.h>
#include <new>
#include <utility>

using layouthost::ScriptHost;
using layouthost::ScriptResult;

namespace {

// Runs small scripts through ScriptHost and checks what comes back in ScriptResult: the value of
// the last expression, the error text and the collected alerts. A script that starts with a
// #targetengine line runs in the engine of that name, whose globals stay for later runs, so
// several tests set something up in one Run() and read it in the next. Others set limits or
// application properties on the host itself, which apply across engines. kEngine is the directive
// line put before scripts that share one named engine.
const QString kEngine = QStringLiteral("#targetengine \"com.kelderan.quillmate\"\n");

TEST(ScriptHostTest, ANamedEngineKeepsItsGlobalsAndTheMainEngineDoesNot)
{
    ScriptHost host;
    EXPECT_EQ(host.Run(kEngine + QStringLiteral("var kept = 41; function Bump() { return ++kept; }")).error,
              QString());
    EXPECT_TRUE(host.HasEngine(QStringLiteral("com.kelderan.quillmate")));
    // Bump() was declared by the run before and raises kept from 41 to 42, so both the function
    // and the variable must have survived in the engine.
    EXPECT_EQ(host.Run(kEngine + QStringLiteral("Bump();")).result, QStringLiteral("42"));
    // typeof gives "undefined" for an undeclared name where a plain read would raise, so the check
    // can run in an engine that lacks the variable.
    EXPECT_EQ(host.Run(QStringLiteral("typeof kept;")).result, QStringLiteral("undefined"));
    EXPECT_EQ(host.Run(QStringLiteral("#targetengine \"other\"\ntypeof kept;")).result,
              QStringLiteral("undefined"));
    EXPECT_EQ(host.Run(kEngine + QStringLiteral("kept;")).result, QStringLiteral("42"));
}

TEST(ScriptHostTest, AnEndlessScriptIsStoppedAtTheTimeLimitAndItsEngineGoesOn)
{
    ScriptHost host;
    // A short limit keeps the test quick, as the loop below ends by nothing else.
    host.SetTimeLimit(std::chrono::milliseconds(200));
    // The assignment comes before the loop, so it has run by the time the limit strikes. The next
    // script reads 7 and gives 7 + 1 = 8.
    const ScriptResult stuck = host.Run(kEngine + QStringLiteral("var before = 7; while (true) {}"));
    EXPECT_FALSE(stuck.ok);
    EXPECT_TRUE(stuck.error.contains(QStringLiteral("time limit"))) << stuck.error.toStdString();
    // The named engine keeps what ran before the stop and takes the next script.
    const ScriptResult next = host.Run(kEngine + QStringLiteral("before + 1;"));
    EXPECT_TRUE(next.ok) << next.error.toStdString();
    EXPECT_EQ(next.result, QStringLiteral("8"));
}

TEST(ScriptHostTest, AScriptAboveTheMemoryLimitIsStoppedAndOnlyItsNamedEngineIsDropped)
{
    ScriptHost host;
    // This engine gets its global before the limit is set, so that the run further down can show
    // it was not dropped along with the other one.
    ASSERT_TRUE(host.Run(QStringLiteral("#targetengine \"keep\"\nvar kept = 3;")).ok);
    // The limit counts from what the process already holds, with 128 MiB of room on top. A fixed
    // number could lie below the memory in use at the start and stop a script that needs next to
    // nothing.
    host.SetMemoryLimit(layouthost::ScriptEngine::ResidentBytes() + 128 * 1024 * 1024);
    // Each text ends in its own index and stays reachable through the array, so garbage collection
    // can free none of them and memory grows until the limit is met.
    const ScriptResult stopped = host.Run(
        QStringLiteral("#targetengine \"hog\"\nvar held = []; for (;;) held.push('text ' + held.length);"));
    EXPECT_FALSE(stopped.ok);
    EXPECT_TRUE(stopped.error.startsWith(QStringLiteral("Out of memory"))) << stopped.error.toStdString();
    EXPECT_TRUE(host.RanOutOfMemory());
    // Its globals hold the memory: the engine goes with them; the others stay.
    EXPECT_FALSE(host.HasEngine(QStringLiteral("hog")));
    EXPECT_EQ(host.Run(QStringLiteral("#targetengine \"keep\"\nkept;")).result, QStringLiteral("3"));
    // The flag speaks of the latest run: it was true after the script that hit the limit and is
    // false again after the short one that followed.
    EXPECT_FALSE(host.RanOutOfMemory());
}

// An allocation that fails in the host while it does what a script asks ends
// that script with an out-of-memory error; the engine and the documents the
// host holds stay.
TEST(ScriptHostTest, AnAllocationThatFailsInTheHostEndsTheScriptAndKeepsTheDocuments)
{
    const QString dir = qmtest::MakeTempFolder(QStringLiteral("allocation")) + QLatin1Char('/');
    ASSERT_TRUE(qmtest::WriteLayoutPackage(dir + QStringLiteral("layout.indd")));
    ScriptHost host;
    // Put before every script of this test, so each run enters the same engine and has the folder
    // in dir. The argument fills only the literal it is called on, not the directive before it.
    const QString script = kEngine + QStringLiteral("var dir = \"%1\";\n").arg(dir);
    // The document is opened before the write hook is set, so the failure below meets a host that
    // already has something to lose.
    ASSERT_TRUE(host.Run(script + QStringLiteral("app.open(File(dir + 'layout.indd'), false);")).ok);
    // Two ways in which a script makes the host write a file: through a File object of its own and
    // through the export of a document.
    const char* const asks[] = {
        "var f = File(dir + 'x.txt'); f.open('w'); f.write('text'); f.close();",
        "app.documents[0].exportFile(ExportFormat.PDF_TYPE, File(dir + 'x.pdf'), false);",
    };
    for (const char* ask : asks) {
        // The next write of a file finds no memory.
        bool failed = false;
        // std::exchange returns the old value, so the first step throws and later ones return 0.
        // The flag also proves that the write got as far as the hook; without that check a script
        // failing earlier could pass for a match.
        FileWrite::Testing::SetStepHook([&failed](const char*) -> int {
            if (!std::exchange(failed, true)) throw std::bad_alloc();
            return 0;
        });
        // Had the script survived the failure, its last expression would give 'went on' with ok
        // set.
        const ScriptResult result =
            host.Run(script + QString::fromUtf8(ask) + QStringLiteral("\n'went on';"));
        // The hook refers to a variable of this loop pass, so it has to go before the pass ends,
        // and before the next script runs.
        FileWrite::Testing::SetStepHook({});
        EXPECT_TRUE(failed) << ask;
        EXPECT_FALSE(result.ok) << ask;
        EXPECT_TRUE(result.error.contains(QStringLiteral("Out of memory")))
            << ask << ": " << result.error.toStdString();
        // One document with three pages is still open, read through the same engine that ran the
        // failed script.
        EXPECT_EQ(
            host.Run(script + QStringLiteral("app.documents.length + ' ' + app.documents[0].pages.length;"))
                .result,
            QStringLiteral("1 3"))
            << ask;
    }
}

TEST(ScriptHostTest, GuardedConstantsAreDeclaredOnceAcrossScripts)
{
    ScriptHost host;
    // The guard relies on the compatibility pass. eval("K_first") becomes a typeof test that gives
    // undefined for a missing name, and const becomes var, which declares a global of the engine.
    // On the first run the guard holds and ++counter makes K_first 1; later runs find 1 and skip
    // the assignment. A second assignment would give 2.
    const QString script = kEngine + QStringLiteral("var g_err;\n"
                                                    "try\n"
                                                    "{\n"
                                                    "  if (eval(\"K_first\") == null)\n"
                                                    "    const K_first = ++counter;\n"
                                                    "  K_first;\n"
                                                    "}\n"
                                                    "catch (g_err)\n"
                                                    "{\n"
                                                    "  alert(\"Script failed with error: \" + g_err);\n"
                                                    "}\n");
    // The counter is set in a run of its own, because the script below is repeated and would
    // otherwise reset it.
    ASSERT_TRUE(host.Run(kEngine + QStringLiteral("var counter = 0;")).ok);
    for (int run = 0; run < 3; ++run) {
        const ScriptResult result = host.Run(script);
        EXPECT_TRUE(result.ok) << result.error.toStdString();
        // The script's own catch turns a failure into an alert and the run would still count as
        // ok, so the alerts have to be checked as well.
        EXPECT_TRUE(result.alerts.isEmpty()) << result.alerts.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(result.result, QStringLiteral("1"));
    }
}

TEST(ScriptHostTest, FunctionsCalledBeforeTheirDefinitionInsideABlock)
{
    ScriptHost host;
    // The value of the script is that of the last expression in the try block, the second call. If
    // the first call found no function yet, the catch would give "caught" instead.
    const ScriptResult result =
        host.Run(QStringLiteral("try\n{\n  Later();\n  function Later() { return 7; }\n"
                                "  Later();\n}\ncatch (e) { \"caught\"; }"));
    EXPECT_EQ(result.result, QStringLiteral("7"));
}

TEST(ScriptHostTest, ApplicationAndEnvironment)
{
    ScriptHost host({QStringLiteral("Layouthost"), QStringLiteral("7.5.3.333")});
    const ScriptResult result = host.Run(QStringLiteral(
        "[app.name, app.version, parseFloat(app.version), app.scriptPreferences.version, \"k4Publications\" "
        "in app,"
        " $.os.substring(0,3) == \"Mac\", typeof $.os, app.name.match(/InCopy/i) != null].join(\"|\");"));
    EXPECT_EQ(result.result, QStringLiteral("Layouthost|7.5.3.333|7.5|7.5|false|false|string|false"));
}

TEST(ScriptHostTest, ScriptPreferences)
{
    ScriptHost host;
    EXPECT_EQ(host.Run(QStringLiteral("app.scriptPreferences.userInteractionLevel == "
                                      "UserInteractionLevels.INTERACT_WITH_ALL;"))
                  .result,
              QStringLiteral("true"));
    EXPECT_EQ(
        host.Run(QStringLiteral("app.scriptPreferences.userInteractionLevel = "
                                "UserInteractionLevels.NEVER_INTERACT; app.scriptPreferences.version = 6; "
                                "app.scriptPreferences.enableRedraw = false; 0;"))
            .error,
        QString());
    // Scripts wrote these values; reading them on the C++ side shows that they reached the
    // application object.
    EXPECT_EQ(host.App().UserInteractionLevel(), layouthost::HostApp::NeverInteract());
    EXPECT_EQ(host.App().ScriptVersion(), 6.0);
    EXPECT_FALSE(host.App().RedrawEnabled());

    // Refused values raise and change nothing; the level is the application's, for every engine.
    for (const char* bad :
         {"app.scriptPreferences.userInteractionLevel = undefined;",
          "app.scriptPreferences.userInteractionLevel = 5;", "app.scriptPreferences.version = \"abc\";",
          "app.scriptPreferences.version = 99;"}) {
        const ScriptResult result = host.Run(kEngine + QString::fromLatin1(bad));
        EXPECT_FALSE(result.ok) << bad;
        EXPECT_TRUE(result.error.startsWith(QStringLiteral("Error: Invalid value for set property"))) << bad;
    }
    EXPECT_EQ(host.App().UserInteractionLevel(), layouthost::HostApp::NeverInteract());
    EXPECT_EQ(host.App().ScriptVersion(), 6.0);
    EXPECT_NE(host.Run(QStringLiteral("NothingEnum.nothing")).result, QStringLiteral("0"));
}

TEST(ScriptHostTest, AlertsAreCollectedPerRunUnlessInteractionIsOff)
{
    ScriptHost host;
    // Arguments become text: the number 2 arrives as "2" and a missing argument as "undefined".
    ScriptResult result = host.Run(QStringLiteral("alert(\"one\"); alert(2); alert();"));
    EXPECT_EQ(result.alerts, (QStringList{"one", "2", "undefined"}));
    // The level applies from the assignment on, within the same script, and stays for later runs.
    // That is why the next script sets it anew before its alert.
    result = host.Run(QStringLiteral("app.scriptPreferences.userInteractionLevel = "
                                     "UserInteractionLevels.NEVER_INTERACT; alert(\"quiet\");"));
    EXPECT_TRUE(result.alerts.isEmpty());
    result = host.Run(QStringLiteral("app.scriptPreferences.userInteractionLevel = "
                                     "UserInteractionLevels.INTERACT_WITH_ALERTS; alert(\"loud\");"));
    EXPECT_EQ(result.alerts, QStringList{"loud"});
}

TEST(ScriptHostTest, ErrorsThatNoCatchTakes)
{
    ScriptHost host;
    // The call stands on the second line of the script, which is the number the error has to give.
    ScriptResult result = host.Run(QStringLiteral("var a = 1;\nmissing();"));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, QStringLiteral("ReferenceError: missing is not defined (line 2)"));
    result = host.Run(QStringLiteral("throw \"plain\";"));
    EXPECT_FALSE(result.ok);
    // A thrown string comes back as it is, with no type before it and no line after it.
    EXPECT_EQ(result.error, QStringLiteral("plain"));
    result = host.Run(QStringLiteral("var = ;"));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.startsWith(QStringLiteral("SyntaxError"))) << result.error.toStdString();
    // The frame's catch turns an error into an alert and the run succeeds.
    result = host.Run(
        QStringLiteral("var g_err;\ntry { missing(); } catch (g_err) { alert(\"failed: \" + g_err); }"));
    EXPECT_TRUE(result.ok);
    // The text that the script itself sees has no line number, unlike the error of an uncaught
    // exception above.
    EXPECT_EQ(result.alerts, QStringList{"failed: ReferenceError: missing is not defined"});
}

} // namespace
