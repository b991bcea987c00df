// Menus, menu items, script menu actions and their listeners as scripts see
// them in the host, and the test requests that list the menus and choose an
// item.
#include "framework/ScriptProtocol.h"
#include "layouthost/HostApp.h"
#include "layouthost/HostTestRequest.h"
#include "layouthost/ScriptHost.h"
#include "tests/common/MenuListing.h"
#include "TextPrinters.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <vector>

using layouthost::ScriptHost;
using layouthost::ScriptResult;

namespace {

// Put before a script, this makes it run in one named engine, whose globals last from one run to
// the next. Tests rely on that when a later script uses a variable such as action that an earlier
// one declared.
const QString kEngine = QStringLiteral("#targetengine \"menus\"\n");

// Text that is not a JSON object gives an empty object, so a failed request shows up as a failed
// comparison in the test.
QJsonObject Json(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// Gives each test a fresh host, so menus and actions added by one test are not there in the next.
// Scripts go in through Run and Fail, test requests through Request, Choose and Entries, and both
// ways act on the same m_host unless another host is passed.
class MenuObjectTest : public ::testing::Test
{
protected:
    QString Run(const QString& script) { return Run(m_host, script); }
    // A script error is recorded as a test failure but does not stop the test; the caller then
    // compares whatever result came back.
    static QString Run(ScriptHost& host, const QString& script)
    {
        const ScriptResult result = host.Run(kEngine + script);
        EXPECT_TRUE(result.ok) << result.error.toStdString();
        return result.result;
    }
    // The counterpart of Run for scripts that must raise: success is the failure here, and the
    // error text is returned so that the caller can check the reason.
    QString Fail(const QString& script)
    {
        const ScriptResult result = m_host.Run(kEngine + script);
        EXPECT_FALSE(result.ok) << script.toStdString();
        return result.error;
    }
    ScriptResult Request(const QJsonObject& request) { return Request(m_host, request); }
    static ScriptResult Request(ScriptHost& host, const QJsonObject& request)
    {
        return layouthost::HostTestRequest::Handle(host, request, std::chrono::seconds(10));
    }
    // The menu is a path from the main menu bar downwards, one title or key per level, so {"File",
    // "Nope"} means the entry Nope inside File.
    ScriptResult Choose(const QStringList& menu, const QString& item)
    {
        return Request({{QStringLiteral("test"), QStringLiteral("choose")},
                        {QStringLiteral("menu"), QJsonArray::fromStringList(menu)},
                        {QStringLiteral("item"), item}});
    }
    // Asks the host for its menus anew on each call, so the list shows the state after the scripts
    // run so far. An empty path lists the menu bar itself. In the entries a trailing ">" marks a
    // submenu and "*" an item with a script menu action behind it.
    static QStringList Entries(ScriptHost& host, const QStringList& path)
    {
        return qmtest::MenuEntries(
            Json(Request(host, {{QStringLiteral("test"), QStringLiteral("menus")}}).result), path);
    }
    QStringList Entries(const QStringList& path) { return Entries(m_host, path); }

    ScriptHost m_host;
};

// The File menu as a new host has it: six items and one submenu. Scripts count the two kinds
// separately, while this list keeps them in their shared order.
const QStringList kFileMenu{"New", "Open...", "Open Recent>", "Close", "Save", "Save As...", "Export..."};

TEST_F(MenuObjectTest, TheMainMenuBarAndItsMenusByKeyAndTitle)
{
    // The "$ID/" keys carry an ampersand that the titles lack: "$ID/&File" and "File" have to lead
    // to the same object, which the === checks prove. Index 1 of menuItems is "Open..." because
    // items are counted without the submenu.
    EXPECT_EQ(
        Run(QStringLiteral(
            "var bar = app.menus.item(\"$ID/Main\");\n"
            "var file = bar.submenus.item(\"$ID/&File\");\n"
            "[app.menus.length, bar === app.menus[0], bar.title, file === "
            "bar.submenus.itemByName(\"File\"),\n"
            " file.name, file.title, bar.submenus.length, file.menuItems.length, file.submenus.length,\n"
            " file.menuItems.item(\"$ID/Save &As...\").title, file.menuItems[1].name,\n"
            " file.submenus.firstItem().title].join(\"|\");")),
        QStringLiteral("1|true|Main|true|File|File|3|6|1|Save As...|Open...|Open Recent"));
    EXPECT_EQ(Entries({}), (QStringList{"File>", "Edit>", "Help>"}));
    EXPECT_EQ(Entries({"File"}), kFileMenu);

    // A second host with the File menu switched off. Looking the menu up there does not fail in
    // itself; reading title from the result does.
    ScriptHost withoutFile(layouthost::HostApp::Settings{.fileMenu = false});
    EXPECT_EQ(Entries(withoutFile, {}), (QStringList{"Edit>", "Help>"}));
    EXPECT_TRUE(
        withoutFile.Run(QStringLiteral("app.menus.item(\"$ID/Main\").submenus.item(\"$ID/&File\").title;"))
            .error.contains(QStringLiteral("invalid")));
}

TEST_F(MenuObjectTest, AMissingObjectIsAReferenceThatRaisesWhenUsed)
{
    // Sets up globals for the loop below. Both action and made are removed again, so the variables
    // still hold references whose objects are gone.
    Run(QStringLiteral("var bar = app.menus.item(\"$ID/Main\");\n"
                       "var file = bar.submenus.item(\"File\");\n"
                       "var action = app.scriptMenuActions.add(\"Gone soon\");\n"
                       "var made = bar.submenus.add(\"Made\");\n"
                       "action.remove(); made.remove();"));
    // Covers lookups by key, name and index that find nothing, then the two removed objects. Index
    // 0 of scriptMenuActions fails as well, because the only action added has been removed.
    // Removing made a second time raises instead of passing quietly.
    for (const char* use : {
             "app.menus.item(\"Main Menu\").title;",
             "bar.submenus.item(\"Nope\").title;",
             "bar.submenus.itemByName(\"Nope\").name;",
             "bar.submenus.item(7).title;",
             "file.menuItems.itemByName(\"Open Recent\").name;", // a submenu is no item
             "file.menuItems.item(\"Nope\").remove();",
             "app.scriptMenuActions.itemByName(\"Nope\").name;",
             "app.scriptMenuActions.item(0).name;",
             "action.name;",
             "action.eventListeners.length;",
             "made.title;",
             "made.menuItems;",
             "made.remove();",
         }) {
        EXPECT_TRUE(Fail(QString::fromUtf8(use)).contains(QStringLiteral("Object is invalid"))) << use;
    }
}

TEST_F(MenuObjectTest, ItemsAreAddedAtTheEndOrRightAfterTheirReference)
{
    // The three adds run in turn: One goes to the end, Two goes right after "Open...", and One
    // goes in again after the Open Recent submenu, which shows that a submenu can serve as the
    // reference too. itemByName("One") finds third, not first, because it takes the earliest match
    // in menu order. Both spellings, after and AFTER, are accepted.
    EXPECT_EQ(Run(QStringLiteral("var file = app.menus.item(\"$ID/Main\").submenus.item(\"$ID/&File\");\n"
                                 "var one = app.scriptMenuActions.add(\"One\");\n"
                                 "var two = app.scriptMenuActions.add(\"Two\");\n"
                                 "var first = file.menuItems.add(one);\n"
                                 "var second = file.menuItems.add(two, LocationOptions.after, "
                                 "file.menuItems.item(\"$ID/&Open...\"));\n"
                                 "var third = file.menuItems.add(one, LocationOptions.AFTER, "
                                 "file.submenus.item(\"Open Recent\"));\n"
                                 "[first.name, first.title, second.name, third === "
                                 "file.menuItems.itemByName(\"One\")].join(\"|\");")),
              QStringLiteral("One|One|Two|true"));
    // The same action may stand in a menu more than once, so "One*" appears twice.
    EXPECT_EQ(Entries({"File"}), (QStringList{"New", "Open...", "Two*", "Open Recent>", "One*", "Close",
                                              "Save", "Save As...", "Export...", "One*"}));
}

TEST_F(MenuObjectTest, WhatAMenuRefusesToAdd)
{
    // The action is real, so the cases below fail for their one wrong argument and not for a
    // missing object.
    Run(QStringLiteral("var bar = app.menus.item(\"$ID/Main\");\n"
                       "var file = bar.submenus.item(\"$ID/&File\");\n"
                       "var action = app.scriptMenuActions.add(\"Act\");"));
    // Each script pairs with a part of the error it must raise. The first passes the action's
    // title where the action itself is needed; the second names an existing submenu, but one that
    // belongs to the bar and not to File.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"file.menuItems.add(\"Act\");", "needs a script menu action"},
        {"file.menuItems.add(action, LocationOptions.after, bar.submenus.item(\"$ID/&Edit\"));",
         "not an entry of this menu"},
        {"file.menuItems.add(action, LocationOptions.after, {});", "parameter 'reference'"},
        {"file.menuItems.add(action, 42, file.menuItems[0]);", "parameter 'at'"},
        {"bar.submenus.add();", "needs a title"},
        {"bar.submenus.add(\"\");", "needs a title"},
        {"app.scriptMenuActions.add(\"\");", "needs a title"},
        {"app.menus.item(\"$ID/Main\").remove();", "cannot be removed"},
    };
    for (const auto& [script, reason] : cases)
        EXPECT_TRUE(Fail(QString::fromUtf8(script)).contains(QString::fromUtf8(reason))) << script;
    // A refused call must leave nothing behind, so both lists still equal those of a new host.
    EXPECT_EQ(Entries({"File"}), kFileMenu);
    EXPECT_EQ(Entries({}), (QStringList{"File>", "Edit>", "Help>"}));
}

TEST_F(MenuObjectTest, RemovingAMenuTakesEverythingInItAndItemsOutliveTheirAction)
{
    // The one action gets two items: inner in the menu that is removed, outer in Help, which
    // stays. The action goes first, so any item left afterwards has outlived it.
    Run(QStringLiteral("var bar = app.menus.item(\"$ID/Main\");\n"
                       "var own = bar.submenus.add(\"Own\");\n"
                       "var action = app.scriptMenuActions.add(\"Act\");\n"
                       "var inner = own.menuItems.add(action);\n"
                       "var outer = bar.submenus.item(\"Help\").menuItems.add(action);\n"
                       "action.remove(); own.remove();"));
    EXPECT_EQ(Entries({}), (QStringList{"File>", "Edit>", "Help>"}));
    // inner is invalid because its menu was removed, not because its action was: outer lost the
    // same action and is still listed below.
    EXPECT_TRUE(Fail(QStringLiteral("inner.name;")).contains(QStringLiteral("Object is invalid")));
    // The item stays, showing no action, until a script removes it.
    EXPECT_EQ(Entries({"Help"}), (QStringList{"About", "Act"}));
    // Removing outer works although its action is gone, and the count of 0 shows that the leftover
    // item did not keep the action alive.
    EXPECT_EQ(Run(QStringLiteral("outer.remove(); app.scriptMenuActions.length;")), QStringLiteral("0"));
    EXPECT_EQ(Entries({"Help"}), (QStringList{"About"}));
}

TEST_F(MenuObjectTest, ActionsHoldTheirListenersInOrder)
{
    // Listeners are added both through eventListeners.add and through addEventListener, and end up
    // in one list. The order array is filled before b is removed, so it records three listeners;
    // afterwards two remain and c has moved from index 2 to index 1.
    EXPECT_EQ(Run(QStringLiteral(
                  "var action = app.scriptMenuActions.add(\"Act\");\n"
                  "var a = action.eventListeners.add(\"beforeDisplay\", function (ev) {});\n"
                  "var b = action.addEventListener(\"onInvoke\", function () {});\n"
                  "var c = action.eventListeners.add(\"onInvoke\", function () {});\n"
                  "var order = [action.eventListeners.length, action.eventListeners.firstItem() === a,\n"
                  "             action.eventListeners[1].eventType, action.eventListeners.item(2) === c];\n"
                  "b.remove();\n"
                  "order.concat([action.eventListeners.length, action.eventListeners[1] === c,\n"
                  "              action.enabled, app.scriptMenuActions.itemByName(\"Act\") === "
                  "action]).join(\"|\");")),
              QStringLiteral("3|true|onInvoke|true|2|true|true|true"));
    // An unknown event type, a handler that is no function, a missing handler and a second removal
    // must each raise.
    for (const char* script : {"action.eventListeners.add(\"afterInvoke\", function () {});",
                               "action.eventListeners.add(\"onInvoke\", \"not a function\");",
                               "action.addEventListener(\"onInvoke\");", "b.remove();"})
        EXPECT_FALSE(Fail(QString::fromUtf8(script)).isEmpty()) << script;
    // The refused adds left no listener behind: a and c are still the only two.
    EXPECT_EQ(Run(QStringLiteral("action.eventListeners.length;")), QStringLiteral("2"));
}

// ---- Choosing items ----------------------------------------------------------------------

class ChooseTest : public MenuObjectTest
{
protected:
    // Adds the action to File with two logging listeners. The onInvoke listener is added before
    // the beforeDisplay one on purpose of the check: a log that starts with "display" then shows
    // that the event decides the order, not the adding. Shown copies enableNext into the action
    // each time it runs, so a test sets that variable to control the next choice.
    void SetUp() override
    {
        Run(QStringLiteral(
            "var log = [];\n"
            "var action = app.scriptMenuActions.add(\"Act\");\n"
            "app.menus.item(\"$ID/Main\").submenus.item(\"$ID/&File\").menuItems.add(action);\n"
            "function Shown(ev) { log.push(\"display:\" + ev.eventType + \":\" + (ev.target === action));\n"
            "                     ev.target.enabled = enableNext; }\n"
            "function Chosen(ev) { log.push(\"invoke:\" + ev.eventType + \":\" + (ev.target === action)); }\n"
            "var enableNext = true;\n"
            "action.eventListeners.add(\"onInvoke\", Chosen);\n"
            "action.eventListeners.add(\"beforeDisplay\", Shown);"));
    }
    // Reading the log also empties it, so each check sees just the events since the last one.
    QString Log() { return Run(QStringLiteral("var l = log.join(\" \"); log = []; l;")); }
};

TEST_F(ChooseTest, DisplayListenersRunFirstAndDecideWhetherTheItemIsInvoked)
{
    // The menu is named by its key here and by its title in the second choice; both reach the same
    // item.
    const ScriptResult chosen = Choose({"$ID/&File"}, QStringLiteral("Act"));
    EXPECT_TRUE(chosen.ok) << chosen.error.toStdString();
    EXPECT_EQ(Json(chosen.result), (QJsonObject{{"action", "Act"}, {"enabled", true}, {"invoked", true}}));
    EXPECT_EQ(Log(), QStringLiteral("display:beforeDisplay:true invoke:onInvoke:true"));

    // The action is still enabled when the next choice starts. Shown turns it off during that
    // choice, and this must already count for it.
    Run(QStringLiteral("enableNext = false;"));
    EXPECT_EQ(Json(Choose({"File"}, QStringLiteral("Act")).result),
              (QJsonObject{{"action", "Act"}, {"enabled", false}, {"invoked", false}}));
    // The display listener ran, but no "invoke" entry follows.
    EXPECT_EQ(Log(), QStringLiteral("display:beforeDisplay:true"));
    // The state set by the listener stays on the action after the choice is over.
    EXPECT_EQ(Run(QStringLiteral("action.enabled;")), QStringLiteral("false"));
}

TEST_F(ChooseTest, AListenerThatFailsEndsTheChoiceWithItsError)
{
    // The first listener is Chosen from SetUp. Taking it out and adding it again last leaves the
    // order Shown, the failing function, Chosen.
    Run(QStringLiteral(
        "action.eventListeners.firstItem().remove();\n"
        "action.eventListeners.add(\"onInvoke\", function () { alert(\"before\"); null.x; });\n"
        "action.eventListeners.add(\"onInvoke\", Chosen);"));
    const ScriptResult chosen = Choose({"File"}, QStringLiteral("Act"));
    EXPECT_FALSE(chosen.ok);
    // The error begins with the event whose listener failed, followed by the script error.
    EXPECT_TRUE(chosen.error.startsWith(QStringLiteral("onInvoke: TypeError"))) << chosen.error.toStdString();
    // The alert raised before the failure is still handed back with the failed result.
    EXPECT_EQ(chosen.alerts, QStringList{"before"});
    // No "invoke" entry: the failure kept Chosen, which comes after it, from running.
    EXPECT_EQ(Log(), QStringLiteral("display:beforeDisplay:true"));
}

TEST_F(ChooseTest, ItemsThatCannotBeChosen)
{
    // Leaves an item in Help whose action has been removed, for the last case below.
    Run(QStringLiteral("var orphan = app.scriptMenuActions.add(\"Orphan\");\n"
                       "app.menus.item(\"$ID/Main\").submenus.item(\"Help\").menuItems.add(orphan);\n"
                       "orphan.remove();"));
    // The first three fail to find the menu or the item, and a path of several levels is shown
    // joined by " > ". The last two find the item, but it has no script menu action to run:
    // "Open..." is the host's own and Orphan has lost its action.
    const std::vector<std::tuple<QStringList, const char*, const char*>> cases{
        {{"Nope"}, "Act", "There is no menu \"Nope\"."},
        {{"File", "Nope"}, "Act", "There is no menu \"File > Nope\"."},
        {{"Edit"}, "Act", "The menu \"Edit\" has no item \"Act\"."},
        {{"File"}, "$ID/&Open...", "runs no script menu action"},
        {{"Help"}, "Orphan", "runs no script menu action"},
    };
    for (const auto& [menu, item, reason] : cases) {
        const ScriptResult chosen = Choose(menu, QString::fromUtf8(item));
        EXPECT_FALSE(chosen.ok);
        EXPECT_TRUE(chosen.error.contains(QString::fromUtf8(reason))) << chosen.error.toStdString();
    }
    // Refused choices must not reach the listeners; even the display listener has logged nothing.
    EXPECT_EQ(Log(), QString());
}

TEST_F(ChooseTest, AHandlerRunsInTheEngineThatBoundItWhileThatEngineLasts)
{
    // Bound by a script without an engine of its own: that engine ends with the script.
    const ScriptResult bound =
        m_host.Run(QStringLiteral("var a = app.scriptMenuActions.add(\"Passing\");\n"
                                  "app.menus.item(\"$ID/Main\").submenus.item(\"Help\").menuItems.add(a);\n"
                                  "a.eventListeners.add(\"onInvoke\", function () { alert(\"never\"); });"));
    ASSERT_TRUE(bound.ok) << bound.error.toStdString();
    // The action and its item outlast the engine that made them, so the item is found and the
    // choice fails only when its handler is due.
    const ScriptResult chosen = Choose({"Help"}, QStringLiteral("Passing"));
    EXPECT_FALSE(chosen.ok);
    EXPECT_TRUE(chosen.error.contains(QStringLiteral("has ended"))) << chosen.error.toStdString();
    // The alert in the handler would appear here if it had run.
    EXPECT_TRUE(chosen.alerts.isEmpty());

    // Another named engine sees the action but not the handler's globals.
    EXPECT_EQ(
        m_host
            .Run(QStringLiteral("#targetengine \"other\"\n"
                                "[typeof log, app.scriptMenuActions.item(\"Act\").eventListeners.length];"))
            .result,
        QStringLiteral("undefined,2"));
}

TEST_F(ChooseTest, AlertsOfHandlersComeBackAsTheInteractionLevelAllows)
{
    // The handler changes the interaction level between its alerts, so the level has to be applied
    // at the time of each alert and not once per choice: "hidden" is dropped, while "last" comes
    // through after the level is raised again.
    Run(QStringLiteral(
        "action.eventListeners.add(\"onInvoke\", function () {\n"
        "  alert(\"first\");\n"
        "  app.scriptPreferences.userInteractionLevel = UserInteractionLevels.NEVER_INTERACT;\n"
        "  alert(\"hidden\");\n"
        "  app.scriptPreferences.userInteractionLevel = UserInteractionLevels.INTERACT_WITH_ALL;\n"
        "  alert(\"last\");\n"
        "});"));
    EXPECT_EQ(Choose({"File"}, QStringLiteral("Act")).alerts, (QStringList{"first", "last"}));
}

// ---- The requests themselves ---------------------------------------------------------------

TEST(HostTestRequestTest, ATestRequestTravelsInPlaceOfAScript)
{
    namespace SP = ScriptProtocol;
    // Sends a request through encoding and decoding and expects the same test object and time
    // limit back.
    SP::Request sent;
    sent.test = {{"test", "choose"}, {"menu", QJsonArray{"File"}}, {"item", "Act"}};
    sent.timeLimitMs = 2500;
    SP::Request received;
    // Filled beforehand to prove that decoding a test request clears a script left in the target.
    received.script = QStringLiteral("left over");
    ASSERT_TRUE(SP::DecodeRequest(SP::EncodeRequest(sent), received));
    EXPECT_EQ(received.test, sent.test);
    EXPECT_EQ(received.script, QString());
    EXPECT_EQ(received.timeLimitMs, 2500);
    // The same target is used again, now the other way round: a plain script has to clear the test
    // object from the request before.
    ASSERT_TRUE(SP::DecodeRequest(SP::EncodeRequest({QStringLiteral("1;"), 10}), received));
    EXPECT_TRUE(received.test.isEmpty());

    // In turn: a test that is no string, a missing time limit, neither script nor test, and a time
    // limit of zero.
    for (const char* payload : {"{\"test\": 3, \"timeLimit\": 10}", "{\"test\": \"menus\"}",
                                "{\"timeLimit\": 10}", "{\"test\": \"menus\", \"timeLimit\": 0}"})
        EXPECT_FALSE(SP::DecodeRequest(QByteArray(payload), received)) << payload;
}

TEST(HostTestRequestTest, MalformedRequestsAreRefused)
{
    // One host takes all the requests below, so anything a refused one left behind would show in
    // the last answer.
    ScriptHost host;
    // An unknown test name, a choice without an item, a menu path holding a number, and dialog
    // answers that are a relative path or no string.
    for (const char* payload : {
             "{\"test\": \"undo\"}",
             "{\"test\": \"choose\", \"menu\": [\"File\"]}",
             "{\"test\": \"choose\", \"menu\": [1], \"item\": \"x\"}",
             "{\"test\": \"dialogs\", \"answers\": [\"relative/path\"]}",
             "{\"test\": \"dialogs\", \"answers\": [42]}",
         }) {
        const ScriptResult result = layouthost::HostTestRequest::Handle(
            host, QJsonDocument::fromJson(QByteArray(payload)).object(), std::chrono::seconds(10));
        EXPECT_FALSE(result.ok) << payload;
        EXPECT_FALSE(result.error.isEmpty()) << payload;
    }
    // A refused list of answers queues none of them.
    const ScriptResult dialogs = layouthost::HostTestRequest::Handle(
        host, {{"test", "dialogs"}, {"answers", QJsonArray()}}, std::chrono::seconds(10));
    // An empty list of answers is valid and queues nothing, which makes it a way to read the
    // queue: 0 means that the refused lists added nothing.
    EXPECT_EQ(Json(dialogs.result), (QJsonObject{{"shown", QJsonArray()}, {"queued", 0}}));
}

} // namespace
