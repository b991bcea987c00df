// The texts of the program's menu startup script and menu action functions:
// exact texts, the titles of the preferred language, the remove script that
// knows the titles of every language, the program's path and a file to delete.
#include "framework/FolderItem.h"
#include "GoldenText.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/localization/VizuScriptText.h"
#include "ProgramScriptSupport.h"
#include "scripting/QMModule_Extendscript.h"
#include "scripting/VizuModule_Extendscript.h"
#include "tests/common/TestHome.h"
#include "TextPrinters.h"

#include <gtest/gtest.h>
#include <optional>
#include <QDir>
#include <vector>

namespace QM = QMModule_Extendscript;
namespace VE = VizuModule_Extendscript;
using VizuModule_Log::e_Level;

namespace {

const QString kPrefix = QStringLiteral("Kelderan_Quillmate_");

QString Literal(const QString& text)
{
    return QLatin1Char('"') + VizuScriptText::EscapeForStringLiteral(text) + QLatin1Char('"');
}

class ProgramMenuScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_logFolder.emplace(FolderItem::FromPath(m_folder + QStringLiteral("/Logs")));
        QDir().mkpath(m_folder + QStringLiteral("/Logs"));
    }
    void TearDown() override
    {
        QM::Takedown();
        m_logFolder.reset();
        qmtest::DropProgramLanguages();
    }
    void SetupIn(bool german)
    {
        qmtest::UseProgramLanguages(german);
        QM::Setup();
    }
    // The test's folder and the program's path written as "$DIR" and "$APP".
    QString Portable(const QString& text) const
    {
        return QString(text)
            .replace(m_program, QStringLiteral("$APP"))
            .replace(m_folder, QStringLiteral("$DIR"));
    }

    QString m_folder = qmtest::MakeTempFolder(QStringLiteral("menuscripts"));
    QString m_program = m_folder + QStringLiteral("/Applications/Quill \"mate\".app");
    std::optional<qmtest::LogFolderScope> m_logFolder;
    qmtest::AppFileScope m_appFile{FolderItem::FromPath(m_program)};
    VizuModule_Log::TestCapture log;
};

TEST_F(ProgramMenuScriptTest, FunctionTexts)
{
    SetupIn(false);
    for (const char* name : {"AddQuillmateMenus", "RemoveQuillmateMenus", "SaveAssignment_Display",
                             "LoadAssignment_Display", "SaveAssignment_Invoke", "LoadAssignment_Invoke"}) {
        const QString text = VE::GetExtendscriptFunction(QString::fromLatin1(name));
        qmtest::ExpectGolden(QStringLiteral("Program") + QString::fromLatin1(name) + QStringLiteral(".js"),
                             Portable(text));
    }
    EXPECT_TRUE(log.Messages(e_Level::Error).isEmpty());
    EXPECT_TRUE(log.Messages(e_Level::Warning).isEmpty());
}

TEST_F(ProgramMenuScriptTest, TheCompleteScriptsEndWithTheirCallAndNameTheFileToDelete)
{
    SetupIn(false);
    const QString path = m_folder + QStringLiteral("/Startup \"Scripts\"/a\\b 50%.jsx");
    const QString literal = Literal(path);
    struct Case
    {
        QString script;
        QString lastLines;
    };
    const std::vector<Case> cases{
        {QM::GetExtendscript_AddQuillmateMenus(QString()),
         kPrefix + QStringLiteral("AddQuillmateMenus(null);\n")},
        {QM::GetExtendscript_RemoveQuillmateMenus(QString()),
         kPrefix + QStringLiteral("RemoveQuillmateMenus(null);\n")},
        {QM::GetExtendscript_AddQuillmateMenus(path),
         QStringLiteral("var scriptFile = ") + kPrefix + QStringLiteral("NewFile(") + literal +
             QStringLiteral(");\n  ") + kPrefix + QStringLiteral("AddQuillmateMenus(scriptFile);\n")},
        {QM::GetExtendscript_RemoveQuillmateMenus(path),
         QStringLiteral("var scriptFile = ") + kPrefix + QStringLiteral("NewFile(") + literal +
             QStringLiteral(");\n  ") + kPrefix + QStringLiteral("RemoveQuillmateMenus(scriptFile);\n")},
    };
    const QString logLine = QStringLiteral("\n  var g_logFile = ") + kPrefix + QStringLiteral("NewFile(\"") +
                            m_folder + QStringLiteral("/Logs/Quillmate Log.xml\");\n  ");
    for (const Case& c : cases) {
        const QString frame = qmtest::FramePart(c.script);
        ASSERT_FALSE(frame.isEmpty());
        const QString body = frame.left(frame.indexOf(QStringLiteral("\n}\ncatch (g_err)")));
        EXPECT_TRUE(
            body.contains(QM::GetScriptConstants().replace(QLatin1Char('\n'), QStringLiteral("\n  "))));
        EXPECT_TRUE(body.endsWith(logLine + c.lastLines + QStringLiteral("  "))) << body.toStdString();
        EXPECT_FALSE(c.script.contains(QLatin1Char('%')));
    }
    // The add script brings every function its items run.
    for (const char* name :
         {"SaveAssignment_Invoke", "SaveAssignment_Display", "LoadAssignment_Invoke",
          "LoadAssignment_Display", "AddMenuAction", "AddMenuItem", "RemoveFile", "OpenApp"})
        EXPECT_TRUE(cases[0].script.contains(QStringLiteral("\nfunction ") + kPrefix +
                                             QString::fromLatin1(name) + QLatin1Char('(')))
            << name;
}

TEST_F(ProgramMenuScriptTest, TitlesFollowThePreferredLanguageAndTheRemoveScriptKnowsEveryOne)
{
    struct Titles
    {
        bool german;
        QString save;
        QString load;
    };
    const std::vector<Titles> languages{
        {false, QStringLiteral("Save As Quillmate Assignment..."),
         QStringLiteral("Open Quillmate Assignment...")},
        {true, QStringLiteral("Speichern als Quillmate Zuordnung..."),
         QStringLiteral("Quillmate Zuordnung \u00f6ffnen...")},
    };
    QStringList removeTexts;
    for (const Titles& titles : languages) {
        SetupIn(titles.german);
        const QString add = VE::GetExtendscriptFunction(QStringLiteral("AddQuillmateMenus"));
        EXPECT_TRUE(add.contains(QStringLiteral("var actionName_SaveAssignment = \"") + titles.save +
                                 QStringLiteral("\";")));
        EXPECT_TRUE(add.contains(QStringLiteral("var actionName_LoadAssignment = \"") + titles.load +
                                 QStringLiteral("\";")));
        removeTexts << VE::GetExtendscriptFunction(QStringLiteral("RemoveQuillmateMenus"));
    }
    // Whatever language is chosen, the remove function tries every title.
    EXPECT_EQ(removeTexts[0], removeTexts[1]);
    EXPECT_TRUE(removeTexts[0].contains(
        QStringLiteral("var actionNames_SaveAssignment = [\"Save As Quillmate Assignment...\", "
                       "\"Speichern als Quillmate Zuordnung...\"];")));
    EXPECT_TRUE(removeTexts[0].contains(
        QStringLiteral("var actionNames_LoadAssignment = [\"Open Quillmate Assignment...\", "
                       "\"Quillmate Zuordnung \u00f6ffnen...\"];")));
    EXPECT_TRUE(log.Messages(e_Level::Warning).isEmpty());
}

TEST_F(ProgramMenuScriptTest, TheMenuActionsCarryTheProgramsPathAndTheCurrentLanguagesTexts)
{
    SetupIn(true);
    const QString save = VE::GetExtendscriptFunction(QStringLiteral("SaveAssignment_Invoke"));
    const QString load = VE::GetExtendscriptFunction(QStringLiteral("LoadAssignment_Invoke"));
    const QString programLiteral = Literal(m_program);
    const QString reinstall = QStringLiteral("(\"InDesign\u00ae kann Ihre Quillmate-Installation nicht "
                                             "finden. Bitte \u00f6ffnen Sie Quillmate und installieren Sie "
                                             "die InDesign-Men\u00fcs neu.\");");
    for (const QString& text : {save, load}) {
        EXPECT_TRUE(text.contains(QStringLiteral("var appFile = %NewFile%(") + programLiteral +
                                  QStringLiteral(");")));
        EXPECT_TRUE(text.contains(QStringLiteral("var appPath = ") + programLiteral + QLatin1Char(';')));
        EXPECT_TRUE(text.contains(QStringLiteral("%ForceAlert%") + reinstall));
    }
    EXPECT_TRUE(save.contains(QStringLiteral(
        "desktopFile.saveDlg(\"Das Dokument gerettet werden muss, w\u00e4hlen Sie bitte, wo es zu "
        "retten\");")));
    EXPECT_TRUE(log.Messages(e_Level::Error).isEmpty());
}

TEST_F(ProgramMenuScriptTest, WithoutTheProgramsFileTheMenuActionTextsAreEmpty)
{
    const qmtest::AppFileScope none{nullptr};
    SetupIn(false);
    for (const char* name : {"SaveAssignment_Invoke", "LoadAssignment_Invoke"}) {
        EXPECT_TRUE(VE::GetExtendscriptFunction(QString::fromLatin1(name)).isEmpty()) << name;
        EXPECT_TRUE(log.Messages(e_Level::Error)
                        .contains(QStringLiteral("QMModule_Extendscript.GetFunction_") +
                                  QString::fromLatin1(name) + QStringLiteral(" : Application File Is nil.")))
            << log.Messages(e_Level::Error).join(QStringLiteral(" | ")).toStdString();
    }
}

} // namespace
