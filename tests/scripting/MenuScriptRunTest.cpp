// The library's menu and script menu action functions, run in the layout host:
// look-ups directly under the main menu bar, menus and items added once and
// replaced, removals that answer whether they removed something, and actions
// that hold exactly one pair of listeners, which the host calls after the
// script that bound them has ended.
#include "MenuRunSupport.h"

#include <vector>

namespace {

using qmtest::HostReply;

const QStringList kFileMenu{"New", "Open...", "Open Recent>", "Close", "Save", "Save As...", "Export..."};
const QStringList kMainMenus{"File>", "Edit>", "Help>"};

class MenuScriptRunTest : public qmtest::MenuRunTest
{
};

TEST_F(MenuScriptRunTest, LookUpsFindOnlyMenusDirectlyUnderTheMainMenuBar)
{
    EXPECT_EQ(
        Value(QStringLiteral(
            "function t(m) { return m === null ? \"null\" : (m === undefined ? \"undefined\" : m.title); }\n"
            "[t(%GetMenu%(\"$ID/&File\")), t(%GetMenu%(\"File\")), t(%GetMenu%(\"$ID/&Edit\")),\n"
            " t(%GetMenu%(\"$ID/Open &Recent\")), t(%GetMenu%(\"Open Recent\")), "
            "t(%GetMenu%(\"Quillmate\")),\n"
            " t(%GetMenu%(\"\")),\n"
            " t(%GetMenuItem%(\"$ID/&File\", \"$ID/&Open...\")), t(%GetMenuItem%(\"File\", \"Save "
            "As...\")),\n"
            " t(%GetMenuItem%(\"$ID/&File\", \"Nope\")), t(%GetMenuItem%(\"$ID/&File\", \"Open Recent\")),\n"
            " t(%GetMenuItem%(\"Nope\", \"Open...\")), t(%GetMenuItem%(\"$ID/Open &Recent\", "
            "\"x\"))].join(\"|\");")),
        QStringLiteral(
            "File|File|Edit|null|null|null|null|Open...|Save As...|null|null|undefined|undefined"));
    EXPECT_EQ(ReportLines(), QStringList());
}

TEST_F(MenuScriptRunTest, AddMenuMakesAMenuOnceAndReturnsAnExistingOneUnchanged)
{
    EXPECT_EQ(Value(QStringLiteral(
                  "var a = %AddMenu%(\"Quillmate\");\n"
                  "var b = %AddMenu%(\"Quillmate\");\n"
                  "var file = %AddMenu%(\"$ID/&File\");\n"
                  "[a === b, a.title, a === %GetMenu%(\"Quillmate\"), file === %GetMenu%(\"File\"),\n"
                  " a.menuItems.length].join(\"|\");")),
              QStringLiteral("true|Quillmate|true|true|0"));
    EXPECT_EQ(Entries({}), kMainMenus + QStringList{"Quillmate>"});
    EXPECT_EQ(Entries({"File"}), kFileMenu);
}

TEST_F(MenuScriptRunTest, RemoveFunctionsAnswerWhetherTheyRemovedSomething)
{
    EXPECT_EQ(Value(QStringLiteral(
                  "%AddMenu%(\"Quillmate\");\n"
                  "[%RemoveMenu%(\"Quillmate\"), %RemoveMenu%(\"Quillmate\"), %RemoveMenu%(\"Nope\"),\n"
                  " %RemoveMenu%(\"$ID/Open &Recent\"),\n"
                  " %RemoveMenuItem%(\"$ID/&File\", \"Nope\"), %RemoveMenuItem%(\"Nope\", \"Open...\"),\n"
                  " %RemoveMenuItem%(\"$ID/&File\", \"$ID/&Close\"), %RemoveMenuItem%(\"File\", \"Close\"),\n"
                  " %RemoveMenuItem%(\"$ID/&File\", \"Open Recent\"),\n"
                  " %RemoveMenuAction%(\"Nope\")].join(\"|\");")),
              QStringLiteral("true|false|false|false|false|false|true|false|false|false"));
    EXPECT_EQ(Entries({}), kMainMenus);
    EXPECT_EQ(Entries({"File"}),
              (QStringList{"New", "Open...", "Open Recent>", "Save", "Save As...", "Export..."}));
    EXPECT_EQ(ReportLines(), QStringList());
}

TEST_F(MenuScriptRunTest, AddMenuItemPlacesTheItemAndReplacesAnEarlierOneOfItsName)
{
    Value(QStringLiteral("var file = %GetMenu%(\"$ID/&File\");\n"
                         "var thing = app.scriptMenuActions.add(\"Thing\");\n"
                         "var earlier = null;"));
    // Each call replaces the item the call before made.
    const std::vector<std::pair<const char*, QStringList>> cases{
        {"file.menuItems.item(\"$ID/&Open...\")",
         {"New", "Open...", "Thing*", "Open Recent>", "Close", "Save", "Save As...", "Export..."}},
        {"file.menuItems.item(\"$ID/Save &As...\")",
         {"New", "Open...", "Open Recent>", "Close", "Save", "Save As...", "Thing*", "Export..."}},
        {"file.submenus.item(\"Open Recent\")",
         {"New", "Open...", "Open Recent>", "Thing*", "Close", "Save", "Save As...", "Export..."}},
        {"null", kFileMenu + QStringList{"Thing*"}},
        {"undefined", kFileMenu + QStringList{"Thing*"}},
    };
    for (const auto& [reference, entries] : cases) {
        EXPECT_EQ(
            Value(QStringLiteral("var made = %AddMenuItem%(file, ") + QString::fromUtf8(reference) +
                  QStringLiteral(", \"Thing\", thing);\n"
                                 "var earlierGone = true;\n"
                                 "try { earlier.name; earlierGone = earlier === null; } catch (e) {}\n"
                                 "earlier = made;\n"
                                 "[earlierGone, made === file.menuItems.itemByName(\"Thing\"), made.name]"
                                 ".join(\"|\");")),
            QStringLiteral("true|true|Thing"))
            << reference;
        EXPECT_EQ(Entries({"File"}), entries) << reference;
    }
    // The earlier item goes before the new one is made: an add that fails leaves neither.
    EXPECT_FALSE(
        ErrorReachingTheScript(QStringLiteral("%AddMenuItem%(file, null, \"Thing\", \"no action\");"))
            .isEmpty());
    EXPECT_EQ(Entries({"File"}), kFileMenu);
}

TEST_F(MenuScriptRunTest, AddMenuItemFindsNoEarlierItemInAMenuNotDirectlyUnderTheMenuBar)
{
    Value(QStringLiteral("var recent = %GetMenu%(\"$ID/&File\").submenus.item(\"$ID/Open &Recent\");\n"
                         "var thing = app.scriptMenuActions.add(\"Thing\");\n"
                         "%AddMenuItem%(recent, null, \"Thing\", thing);\n"
                         "%AddMenuItem%(recent, null, \"Thing\", thing);"));
    EXPECT_EQ(Entries({"File", "Open Recent"}), (QStringList{"Thing*", "Thing*"}));
}

TEST_F(MenuScriptRunTest, AddMenuItemWithoutAMenuRaisesAndAddsNothing)
{
    const QString alert = ErrorReachingTheScript(
        QStringLiteral("%AddMenuItem%(null, null, \"Thing\", app.scriptMenuActions.add(\"Thing\"));"));
    EXPECT_TRUE(alert.startsWith(QStringLiteral("Script failed with error: TypeError")))
        << alert.toStdString();
    EXPECT_EQ(Entries({}), kMainMenus);
    for (const QString& menu : {QStringLiteral("File"), QStringLiteral("Edit"), QStringLiteral("Help")})
        EXPECT_FALSE(Entries({menu}).join(QString()).contains(QLatin1Char('*'))) << menu.toStdString();
}

// ---- Script menu actions -------------------------------------------------------------------------

TEST_F(MenuScriptRunTest, GetMenuActionFindsAnActionByItsNameWithoutAReport)
{
    EXPECT_EQ(Value(QStringLiteral(
                  "var before = %GetMenuAction%(\"Found\");\n"
                  "var made = app.scriptMenuActions.add(\"Found\");\n"
                  "[before === null, %GetMenuAction%(\"\") === null, %GetMenuAction%(\"found\") === null,\n"
                  " %GetMenuAction%(\"Found\") === made].join(\"|\");")),
              QStringLiteral("true|true|true|true"));
    EXPECT_EQ(ReportLines(), QStringList());
}

TEST_F(MenuScriptRunTest, AddMenuActionLeavesOneActionWithExactlyOnePairOfListeners)
{
    EXPECT_EQ(Value(QStringLiteral(
                  "var invoked = [];\n"
                  "var Show = function (ev) { ev.target.enabled = true; };\n"
                  "var first = %AddMenuAction%(\"Thing\", function () { invoked.push(\"first\"); }, Show);\n"
                  "first.eventListeners.length;")),
              QStringLiteral("2"));
    EXPECT_EQ(Actions(), QStringList{"Thing: onInvoke beforeDisplay"});

    // Listeners of any number and type, whoever added them, make way for the new pair.
    EXPECT_EQ(
        Value(QStringLiteral(
            "first.addEventListener(\"onInvoke\", function () { invoked.push(\"stray\"); });\n"
            "first.eventListeners.add(\"beforeDisplay\", function (ev) { ev.target.enabled = false; });\n"
            "var second = %AddMenuAction%(\"Thing\", function () { invoked.push(\"second\"); }, Show);\n"
            "%GetMenu%(\"$ID/&File\").menuItems.add(second);\n"
            "[second === first, app.scriptMenuActions.length].join(\"|\");")),
        QStringLiteral("true|1"));
    EXPECT_EQ(Actions(), QStringList{"Thing: onInvoke beforeDisplay"});

    // The host calls the handlers after the script that bound them has ended.
    const HostReply chosen = Choose({"$ID/&File"}, QStringLiteral("Thing"));
    EXPECT_TRUE(chosen.ok) << chosen.error.toStdString();
    EXPECT_EQ(Json(chosen.result).value(QStringLiteral("invoked")), true);
    EXPECT_EQ(Value(QStringLiteral("invoked.join(\" \");")), QStringLiteral("second"));
}

TEST_F(MenuScriptRunTest, AListenerThatWillNotGoStaysBesideTheNewPair)
{
    EXPECT_EQ(
        Value(QStringLiteral(
            "var F = function () {};\n"
            "var stubborn = app.scriptMenuActions.add(\"Stubborn\");\n"
            "stubborn.addEventListener(\"onInvoke\", F);\n"
            "var list = stubborn.eventListeners;\n"
            "list.firstItem = function () { return { remove: function () { throw new Error(\"no\"); } }; "
            "};\n"
            "stubborn.__proto__ = { eventListeners: list, __proto__: stubborn.__proto__ };\n"
            "%AddMenuAction%(\"Stubborn\", F, F) === stubborn;")),
        QStringLiteral("true"));
    EXPECT_EQ(Actions(), QStringList{"Stubborn: onInvoke onInvoke beforeDisplay"});
}

TEST_F(MenuScriptRunTest, RemoveMenuActionDeletesTheActionWithItsListeners)
{
    EXPECT_EQ(Value(QStringLiteral("var F = function () {};\n"
                                   "var gone = %AddMenuAction%(\"Gone\", F, F);\n"
                                   "gone.addEventListener(\"onInvoke\", F);\n"
                                   "[%RemoveMenuAction%(\"Gone\"), %GetMenuAction%(\"Gone\") === null,\n"
                                   " %RemoveMenuAction%(\"Gone\")].join(\"|\");")),
              QStringLiteral("true|true|false"));
    EXPECT_EQ(Actions(), QStringList());

    // An action that refuses to go answers false, its listeners already gone.
    EXPECT_EQ(Value(QStringLiteral("var stays = %AddMenuAction%(\"Stays\", F, F);\n"
                                   "stays.remove = function () { throw new Error(\"refused\"); };\n"
                                   "%RemoveMenuAction%(\"Stays\");")),
              QStringLiteral("false"));
    EXPECT_EQ(Actions(), QStringList{"Stays: "});
    EXPECT_EQ(ReportLines(), QStringList());
}

} // namespace
