// The program's four main scripts run in the layout host. Where a test needs
// to see what reaches the action, or to make the action fail, it appends its
// own definition of the action to the assembled script; a later definition of
// a function replaces the earlier one.
#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "library/files/VizuModule_FolderItem.h"
#include "ProgramRunSupport.h"
#include "scripting/QMModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript.h"
#include "tests/common/Es3Script.h"
#include "tests/common/TestPaths.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <utility>
#include <vector>

namespace QM = QMModule_Extendscript;
namespace VE = VizuModule_Extendscript;

namespace {

// The order has no meaning of its own. A new value needs a row in kKinds, or the tests that go
// through the rows will not run it, and a case in Script.
enum class Kind { Create, Save, Load, Generate };

// The label is for failure messages; the action is the library name of the function that the main
// script calls and that WithAction replaces.
struct KindRow
{
    Kind kind;
    const char* label;
    const char* action;
};

const std::vector<KindRow> kKinds{
    {Kind::Create, "create", "CreateFrettleSetAction"},
    {Kind::Save, "save", "SaveAssignment_Action"},
    {Kind::Load, "load", "LoadAssignment_Action"},
    {Kind::Generate, "generate", "GenerateDocument_Action"},
};

// What a test may vary. The create and save scripts take the preferences, the load and generate
// scripts take name, shadows and opacity, and the report file goes to all four. Values a kind does
// not take have no effect on its script.
struct Inputs
{
    // Null stands for the small default preferences that Script builds.
    DictionaryPtr prefs;
    QString name = QStringLiteral("Brochure");
    bool shadows = true;
    int32_t opacity = 100;
    bool withReport = true;
};

// The interaction level, scripting version and redraw, as one text.
const QString kSettings =
    QStringLiteral("[(function (l) { return l == UserInteractionLevels.NEVER_INTERACT ? \"never\" : "
                   "(l == UserInteractionLevels.INTERACT_WITH_ALERTS ? \"alerts\" : \"all\"); })"
                   "(app.scriptPreferences.userInteractionLevel), app.scriptPreferences.version, "
                   "app.scriptPreferences.enableRedraw].join()");

// Each test assembles a main script through Script, usually swaps its action through WithAction,
// runs it in the host and then reads globals back from the same engine. Globals such as t_seen
// outlive the run, which is what makes the action's view of the script readable afterwards.
class ProgramMainScriptRunTest : public qmtest::ProgramRunTest
{
protected:
    void SetUp() override
    {
        // The base class has to be set up first, as the packages are written into what it
        // provides. Generated.indd and Notes.xml are not made here.
        ProgramRunTest::SetUp();
        for (const char* name : {"Source.indd", "Brochure.indd", "Frettled.idml"})
            Package(QString::fromLatin1(name));
    }

    QString Script(Kind kind, const Inputs& inputs = {})
    {
        // A null report item is how a script without a report file is requested.
        const FolderItemPtr report = inputs.withReport ? FolderItem::FromPath(m_reportPath) : nullptr;
        const DictionaryPtr prefs = inputs.prefs ? inputs.prefs
                                                 : std::make_shared<Dictionary>(Dictionary{
                                                       {"Name", "Brochure"},
                                                       {"DocumentFile", "Brochure.indd"},
                                                       {"PDFFile", "Brochure.pdf"},
                                                   });
        switch (kind) {
        case Kind::Create:
            return QM::GetExtendscript_CreateFrettleSet(Item(QStringLiteral("Source.indd")),
                                                        Item(QStringLiteral("Source.qmts")), prefs, report);
        case Kind::Save:
            return QM::GetExtendscript_SaveAssignment(Item(QStringLiteral("Assignment")), prefs, report);
        case Kind::Load:
            return QM::GetExtendscript_LoadAssignment(inputs.name, Item(QStringLiteral("Frettled.idml")),
                                                      Item(QStringLiteral("Notes.xml")), report,
                                                      inputs.shadows, inputs.opacity);
        case Kind::Generate:
            return QM::GetExtendscript_GenerateDocument(
                inputs.name, Item(QStringLiteral("Frettled.idml")), Item(QStringLiteral("Notes.xml")),
                Item(QStringLiteral("Generated.indd")), report, inputs.shadows, inputs.opacity);
        }
        // Not reached for the four kinds; it gives the function a value on every path.
        return {};
    }

    // The script with the test's own action in place of the registered one.
    static QString WithAction(const QString& script, const KindRow& row, const QString& body)
    {
        // Function declarations take effect before the first statement of a script runs. The
        // definition at the end is therefore already in place when the main part above it calls
        // the action. It declares no parameters, so a body reads what it was given from arguments.
        return script + QStringLiteral("\nfunction ") +
               VE::GetExtendscriptTitle(QString::fromLatin1(row.action)) + QStringLiteral("()\n{\n") + body +
               QStringLiteral("\n}\n");
    }

    // Runs the script; it must end without an error reaching the host.
    qmtest::HostReply Run(const QString& script)
    {
        // A script error is noted as a failure but the test goes on, and the reply is returned so
        // that the caller can look at the alerts.
        const qmtest::HostReply reply = m_host.Run(script);
        EXPECT_TRUE(reply.ok) << reply.error.toStdString();
        return reply;
    }
    QString Global(const QString& expression) { return Evaluate({expression}).value(0); }
    void SetSettings()
    {
        // These values all differ from the ones a script sets for its action (never, 7, false).
        // Otherwise a script that forgot to set them back would go unnoticed.
        Evaluate({QStringLiteral("app.scriptPreferences.userInteractionLevel = "
                                 "UserInteractionLevels.INTERACT_WITH_ALERTS"),
                  QStringLiteral("app.scriptPreferences.version = 6"),
                  QStringLiteral("app.scriptPreferences.enableRedraw = true")});
    }

    qmtest::AppFileScope m_appFile{FolderItem::FromPath(qmtest::paths::LayoutHost())};
};

// The one test here that runs all four scripts with the registered actions instead of a
// replacement, so each must get through its real work without an error or an alert.
TEST_F(ProgramMainScriptRunTest, EachScriptRunsWithItsActionAndSetsTheSettingsBack)
{
    Value(QStringLiteral("app.open(File(dir + \"Brochure.indd\"), true); 1"));
    for (const KindRow& row : kKinds) {
        // Set again for each script, so that one script's leftovers cannot pass for the restored
        // settings of the next.
        SetSettings();
        const QString script = Script(row.kind);
        ASSERT_FALSE(script.isEmpty()) << row.label;
        const qmtest::HostReply reply = Run(script);
        EXPECT_TRUE(reply.alerts.isEmpty())
            << row.label << ": " << reply.alerts.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(Global(kSettings), QStringLiteral("alerts,6,true")) << row.label;
    }
}

TEST_F(ProgramMainScriptRunTest, TheSettingsAroundTheActionWhetherItReturnsOrThrows)
{
    // Assigned without var, t_during becomes a global of the engine and can be read after the
    // script has ended.
    const QString record = QStringLiteral("t_during = ") + kSettings + QLatin1Char(';');
    for (const bool throws : {false, true}) {
        for (const KindRow& row : kKinds) {
            const std::string label = std::string(row.label) + (throws ? ", throwing" : ", returning");
            SetSettings();
            // Cleared before the run; if the action were not called, the value of the previous
            // script would otherwise still satisfy the check.
            Global(QStringLiteral("t_during = \"\""));
            const QString body =
                record + (throws ? QStringLiteral("\nthrow new Error(\"Broken;;on purpose\\nsecond line\");")
                                 : QString());
            const qmtest::HostReply reply = Run(WithAction(Script(row.kind), row, body));

            EXPECT_EQ(Global(QStringLiteral("t_during")), QStringLiteral("never,7,false")) << label;
            EXPECT_EQ(Global(kSettings), QStringLiteral("alerts,6,true")) << label;
            // The load script reports 1005 with the progress 1 before its action.
            const QString progress = row.kind == Kind::Load ? QStringLiteral("1") : QStringLiteral("0");
            // The list has the newest line first. The error is therefore put in before the 1005
            // line, although the load script reports 1005 earlier.
            QStringList expected;
            if (throws) {
                EXPECT_EQ(reply.alerts,
                          QStringList{QStringLiteral(
                              "Script failed with error: Error: Broken;;on purpose\nsecond line")})
                    << label;
                // In the report a message must stay one line with its fields intact: ";;" inside
                // it is written "; ;" and the line feed becomes a space. The alert above and the
                // log below keep the ";;" of the message. The last field repeats the progress
                // reached, 1 for the load script and 0 for the others.
                expected << QStringLiteral("-1;;Error: Broken; ;on purpose second line;;") + progress;
            } else {
                EXPECT_TRUE(reply.alerts.isEmpty()) << label;
            }
            if (row.kind == Kind::Load) expected << QStringLiteral("1005;;;;1");
            EXPECT_EQ(TakeReports(), expected) << label;
        }
    }
    // The escaping error is also an error line of the program's log.
    EXPECT_EQ(LogLines()
                  .filter(QStringLiteral("[error  ] {ID:SCRPT}"))
                  .filter(QStringLiteral("Error: Broken;;on purpose"))
                  .size(),
              4);
}

TEST_F(ProgramMainScriptRunTest, EveryRunStartsWithoutTheDocumentOfAnEarlierRun)
{
    // Notes the document variable as the action finds it, then leaves a value in it. The engine
    // keeps globals between runs, so the next script sees null only if it resets the variable
    // itself. The second round lets the create script follow the generate script as well.
    const QString body = QStringLiteral("t_seen = String(g_ActiveDoc);\ng_ActiveDoc = app.documents;");
    for (int round = 0; round < 2; ++round) {
        for (const KindRow& row : kKinds) {
            Run(WithAction(Script(row.kind), row, body));
            EXPECT_EQ(Global(QStringLiteral("t_seen")), QStringLiteral("null"))
                << row.label << ", round " << round;
        }
    }
}

TEST_F(ProgramMainScriptRunTest, PreferencesAndNameReachTheScriptExactly)
{
    // Texts that would break a careless script literal: quotes, a backslash at the end, and the
    // characters U+2028 and U+2029, which end a line in a script just as CR and LF do. The texts
    // with percent signs could be taken for placeholders or function references while the script
    // is assembled; "%SavePDF%" must arrive as these nine characters.
    const std::vector<std::pair<const char*, QString>> values{
        {"Quotes", QStringLiteral("say \"hi\" and 'bye'")},
        {"Backslashes", QStringLiteral("C:\\dir\\\\x\\")},
        {"CarriageReturn", QStringLiteral("a\rb")},
        {"LineFeed", QStringLiteral("a\nb\r\n")},
        {"LineSeparator", QStringLiteral("a") + QChar(0x2028) + QStringLiteral("b") + QChar(0x2029)},
        {"Percent", QStringLiteral("50% off")},
        {"Percents", QStringLiteral("a%b%c")},
        {"Reference", QStringLiteral("%SavePDF%")},
        {"Empty", QString()},
    };
    auto prefs = std::make_shared<Dictionary>();
    QJsonObject expected;
    for (const auto& [key, value] : values) {
        prefs->SetValue(QString::fromLatin1(key), value);
        expected.insert(QString::fromLatin1(key), value);
    }
    Inputs inputs;
    inputs.prefs = prefs;
    for (const KindRow& row : kKinds) {
        if (row.kind != Kind::Create && row.kind != Kind::Save) continue;
        // The helpers come after the line that uses them, inside the action's body. That works
        // because function declarations are in force from the body's start. The preferences are
        // the action's second argument.
        Run(WithAction(Script(row.kind, inputs), row,
                       QStringLiteral("t_prefs = t_json(arguments[1]);") + qmtest::Es3Helpers()));
        // Compared as JSON objects, so the order of the keys does not matter, but a missing,
        // additional or changed value does.
        EXPECT_EQ(QJsonDocument::fromJson(Global(QStringLiteral("t_prefs")).toUtf8()).object(), expected)
            << row.label;
    }

    for (const auto& [label, value] : values) {
        inputs.name = value;
        for (const KindRow& row : kKinds) {
            if (row.kind != Kind::Load && row.kind != Kind::Generate) continue;
            // The action does nothing here. What is read from g_name is what the main script
            // itself put there from its name.
            Run(WithAction(Script(row.kind, inputs), row, QString()));
            EXPECT_EQ(Global(QStringLiteral("g_name")), value) << row.label << ": " << label;
        }
    }
}

TEST_F(ProgramMainScriptRunTest, WithoutAReportFileTheScriptsRunAndReportNothing)
{
    Inputs inputs;
    inputs.withReport = false;
    for (const KindRow& row : kKinds) {
        // The action reports a progress and then leaves its label in t_ran. The label proves that
        // the call to report returned instead of ending the action.
        const QString body = VE::GetExtendscriptTitle(QStringLiteral("Report")) +
                             QStringLiteral("(1025, \"\", 90);\nt_ran = \"") +
                             QString::fromLatin1(row.label) + QStringLiteral("\";");
        const qmtest::HostReply reply = Run(WithAction(Script(row.kind, inputs), row, body));
        EXPECT_TRUE(reply.alerts.isEmpty()) << row.label;
        EXPECT_EQ(Global(QStringLiteral("t_ran")), QString::fromLatin1(row.label));
    }
    // Reporting must not create the file it was not given.
    EXPECT_FALSE(QFileInfo::exists(m_reportPath));
    // The log file is declared all the same.
    EXPECT_EQ(LogLines().filter(QStringLiteral("Sending Signal #1025 - ")).size(), 4);
}

TEST_F(ProgramMainScriptRunTest, NoteOpacityInRangeAndShadowsReachTheAction)
{
    struct OpacityCase
    {
        int32_t given;
        bool shadows;
        const char* seen;
    };
    // Values outside 0 to 100 are moved to the nearer end: -20 arrives as 0 and 250 as 100. The
    // ends themselves and 35 arrive unchanged.
    const std::vector<OpacityCase> cases{
        {-20, true, "true,0"},     {0, false, "false,0"},   {35, true, "true,35"},
        {100, false, "false,100"}, {250, true, "true,100"},
    };
    for (const KindRow& row : kKinds) {
        if (row.kind != Kind::Load && row.kind != Kind::Generate) continue;
        for (const OpacityCase& c : cases) {
            Inputs inputs;
            inputs.opacity = c.given;
            inputs.shadows = c.shadows;
            // Checks types as well as values. If the shadows arrived as the text "true", or the
            // opacity as "35", the strict comparison or typeof would put "?" in the result,
            // although the joined text would otherwise look the same.
            Run(WithAction(Script(row.kind, inputs), row,
                           QStringLiteral("t_seen = [arguments[3] === ") + (c.shadows ? "true" : "false") +
                               QStringLiteral(" ? arguments[3] : \"?\", typeof arguments[4] == \"number\" ? "
                                              "arguments[4] : \"?\"].join();")));
            EXPECT_EQ(Global(QStringLiteral("t_seen")), QString::fromLatin1(c.seen))
                << row.label << ": " << c.given;
        }
    }
}

TEST_F(ProgramMainScriptRunTest, OnlyTheLoadScriptOpensWithAWindowAndReportsGenerating)
{
    for (const KindRow& row : kKinds) {
        // Copies the arguments into a real array in a global, as arguments itself is gone once the
        // action returns.
        Run(WithAction(Script(row.kind), row,
                       QStringLiteral("t_args = Array.prototype.slice.call(arguments);")));
        const bool load = row.kind == Kind::Load;
        EXPECT_EQ(TakeReports(), load ? QStringList{QStringLiteral("1005;;;;1")} : QStringList())
            << row.label;
        if (load) {
            // The third argument of the load action is the one that asks for a window.
            EXPECT_EQ(Global(QStringLiteral("t_args[2]")), QStringLiteral("true"));
        }
    }
}

TEST_F(ProgramMainScriptRunTest, TheConstantsBlockRunsTwiceInOneEngine)
{
    // Names and codes are collected in the same order, so the script's joined values can be
    // compared with the joined codes in one step. Adding a signal to the table extends this test
    // by itself.
    QStringList names;
    QStringList codes;
    for (const qmtest::SignalRow& row : qmtest::ProgramSignals()) {
        names << VE::GetExtendscriptTitle(QString::fromLatin1(row.name));
        codes << QString::number(row.code);
    }
    const QString body = QM::GetScriptConstants() + QStringLiteral("\n[") + names.join(QStringLiteral(", ")) +
                         QStringLiteral(", ") + VE::GetExtendscriptTitle(QStringLiteral("k_isMacOS")) +
                         QStringLiteral("].join();");
    // The second run meets the names that the first one left in the engine. It must define them
    // again without an error or alert and give the same values. The last value, false, is
    // k_isMacOS in the layout host.
    for (int run = 0; run < 2; ++run) {
        const qmtest::HostReply reply = RunBody(body);
        EXPECT_TRUE(reply.ok) << reply.error.toStdString();
        EXPECT_TRUE(reply.alerts.isEmpty()) << reply.alerts.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(reply.result, codes.join(QLatin1Char(',')) + QStringLiteral(",false")) << "run " << run;
    }
}

} // namespace
