// Every registered script text, the library's and the program's, in English
// and in German, runs in the layout host, whose scripts see the ECMAScript 3
// of the layout application: a text that would not load there fails here.
#include "framework/FolderItem.h"
#include "ProgramScriptSupport.h"
#include "scripting/QMModule_Extendscript.h"
#include "ScriptRunSupport.h"
#include "tests/common/TestPaths.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

namespace VE = VizuModule_Extendscript;

class RegisteredTextsRunTest : public qmtest::ScriptRunTest
{
protected:
    void TearDown() override
    {
        QMModule_Extendscript::Takedown();
        m_logFolder.reset();
        qmtest::DropProgramLanguages();
        ScriptRunTest::TearDown();
    }
    void SetupIn(bool german)
    {
        qmtest::UseProgramLanguages(german);
        m_logFolder.emplace(FolderItem::FromPath(qmtest::MakeTempFolder(QStringLiteral("logs"))));
        QMModule_Extendscript::Setup();
    }

    std::optional<qmtest::LogFolderScope> m_logFolder;
    // The menu action texts carry the program's path.
    qmtest::AppFileScope m_appFile{FolderItem::FromPath(qmtest::paths::LayoutHost())};
};

TEST_F(RegisteredTextsRunTest, EveryTextLoadsInBothLanguages)
{
    for (const bool german : {false, true}) {
        SetupIn(german);
        const QStringList names = VE::GetRegisteredNames();
        // The library's and the program's functions.
        EXPECT_GT(names.size(), 63) << german;
        for (const QString& name : names) {
            SCOPED_TRACE((german ? "German " : "English ") + name.toStdString());
            const qmtest::HostReply reply = RunBody(QStringLiteral("typeof %") + name + QStringLiteral("%;"));
            EXPECT_TRUE(reply.ok) << reply.error.toStdString();
            EXPECT_TRUE(reply.alerts.isEmpty()) << reply.alerts.join(QStringLiteral(" / ")).toStdString();
            EXPECT_EQ(reply.result, QStringLiteral("function"));
        }
        QMModule_Extendscript::Takedown();
    }
}

TEST_F(RegisteredTextsRunTest, ANewerBuiltInFailsWithTheEnginesError)
{
    VE::RegisterExtendscriptFunction(QStringLiteral("FindsWithIndexOf"),
                                     QStringLiteral("\nfunction %1()\n{\n  return [1, 2].indexOf(2);\n}")
                                         .arg(VE::GetExtendscriptTitle(QStringLiteral("FindsWithIndexOf"))));
    const qmtest::HostReply reply = RunBody(QStringLiteral("%FindsWithIndexOf%();"));
    ASSERT_TRUE(reply.ok) << reply.error.toStdString();
    ASSERT_EQ(reply.alerts.size(), 1);
    EXPECT_TRUE(reply.alerts.first().startsWith(QStringLiteral("Script failed with error: TypeError:")))
        << reply.alerts.first().toStdString();
    EXPECT_TRUE(reply.alerts.first().contains(QStringLiteral("indexOf")))
        << reply.alerts.first().toStdString();
}

} // namespace
