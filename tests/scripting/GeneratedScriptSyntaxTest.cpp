// Every script the program generates, in English and in German, passes the
// layout host's syntax check: nothing newer than the layout application's
// ECMAScript 3 slips into a script that only the host would run.
#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "LayoutHostProcess.h"
#include "ProgramScriptSupport.h"
#include "scripting/QMModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript.h"
#include "tests/common/TestHome.h"
#include "tests/common/TestPaths.h"

#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

namespace {

namespace QM = QMModule_Extendscript;
namespace VE = VizuModule_Extendscript;

class GeneratedScriptSyntaxTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        QM::Takedown();
        m_logFolder.reset();
        qmtest::DropProgramLanguages();
    }

    FolderItemPtr Item(const QString& name) const
    {
        return FolderItem::FromPath(m_folder + QLatin1Char('/') + name);
    }

    // Each script the program sends, with what it is.
    std::vector<std::pair<QString, QString>> Scripts() const
    {
        const auto prefs = std::make_shared<Dictionary>(
            Dictionary{{"Name", "Brochure"}, {"PDFFile", "Brochure.pdf"}, {"DocumentFile", "Brochure.indd"}});
        const FolderItemPtr report = Item(QStringLiteral("Test.rep"));
        const QString startup = m_folder + QStringLiteral("/Startup.jsx");
        std::vector<std::pair<QString, QString>> scripts{
            {QStringLiteral("create Frettle Set"),
             QM::GetExtendscript_CreateFrettleSet(Item(QStringLiteral("Brochure.indd")),
                                                  Item(QStringLiteral("Brochure.qmts")), prefs, report)},
            {QStringLiteral("save assignment"),
             QM::GetExtendscript_SaveAssignment(Item(QStringLiteral("Brochure")), prefs, report)},
            {QStringLiteral("load assignment"),
             QM::GetExtendscript_LoadAssignment(QStringLiteral("Brochure"),
                                                Item(QStringLiteral("Frettled.idml")),
                                                Item(QStringLiteral("Notes.xml")), report, true, 60)},
            {QStringLiteral("generate document"),
             QM::GetExtendscript_GenerateDocument(
                 QStringLiteral("Brochure"), Item(QStringLiteral("Frettled.idml")),
                 Item(QStringLiteral("Notes.xml")), Item(QStringLiteral("New.indd")), report, false, 100)},
            {QStringLiteral("add menus"), QM::GetExtendscript_AddQuillmateMenus(QString())},
            {QStringLiteral("add menus and remove the file"), QM::GetExtendscript_AddQuillmateMenus(startup)},
            {QStringLiteral("remove menus"), QM::GetExtendscript_RemoveQuillmateMenus(QString())},
            {QStringLiteral("remove menus and the file"), QM::GetExtendscript_RemoveQuillmateMenus(startup)},
            {QStringLiteral("open document"),
             VE::GetExtendscript_OpenDocument(m_folder + QStringLiteral("/New.indd"))},
            {QStringLiteral("version"),
             VE::GetExtendscript_WriteInDesignVersionToFile(Item(QStringLiteral("Version")))},
        };
        // Functions no main script names still reach the application in a script of their own.
        for (const QString& name : VE::GetRegisteredNames())
            scripts.emplace_back(QStringLiteral("function ") + name,
                                 VE::GetExtendscript(QLatin1Char('%') + name + QStringLiteral("%;")));
        return scripts;
    }

    const QString m_folder = qmtest::MakeTempFolder(QStringLiteral("generated"));
    std::optional<qmtest::LogFolderScope> m_logFolder;
    qmtest::AppFileScope m_appFile{FolderItem::FromPath(qmtest::paths::LayoutHost())};
};

TEST_F(GeneratedScriptSyntaxTest, EveryScriptPassesTheHostsSyntaxCheck)
{
    qmtest::LayoutHostProcess host;
    ASSERT_TRUE(host.IsReady()) << "the layouthost program did not start: "
                                << qmtest::paths::LayoutHost().toStdString();
    // The check tells a refused script from a passing one.
    EXPECT_FALSE(host.Test({{QStringLiteral("test"), QStringLiteral("syntax")},
                            {QStringLiteral("script"), QStringLiteral("var f = x => x;")}})
                     .ok);
    for (const bool german : {false, true}) {
        qmtest::UseProgramLanguages(german);
        m_logFolder.emplace(FolderItem::FromPath(m_folder));
        QM::Setup();
        for (const auto& [what, script] : Scripts()) {
            ASSERT_FALSE(script.isEmpty()) << what.toStdString();
            const qmtest::HostReply reply = host.Test(
                {{QStringLiteral("test"), QStringLiteral("syntax")}, {QStringLiteral("script"), script}});
            EXPECT_TRUE(reply.ok) << (german ? "German " : "English ") << what.toStdString() << ": "
                                  << reply.error.toStdString();
        }
        QM::Takedown();
    }
}

} // namespace
