// The constants block and the library's complete scripts run in the layout host.
#include "framework/FolderItem.h"
#include "ScriptRunSupport.h"
#include "TextPrinters.h"

namespace {

using qmtest::HostReply;

class LibraryScriptRunTest : public qmtest::ScriptRunTest
{
};

TEST_F(LibraryScriptRunTest, ConstantsAreDeclaredOnceAndGlobalsEveryRun)
{
    const QString body =
        VizuModule_Extendscript::GetScriptConstants() +
        QStringLiteral("[Kelderan_Quillmate_k_isK4Installed, Kelderan_Quillmate_k_isMacOS,"
                       " Kelderan_Quillmate_k_isInCopy, Kelderan_Quillmate_g_indesignVersion,"
                       " Kelderan_Quillmate_g_indesignScriptVersion].join(\"|\");");
    for (int run = 0; run < 2; ++run) {
        const HostReply reply = RunBody(body);
        ASSERT_TRUE(reply.ok) << reply.error.toStdString();
        EXPECT_TRUE(reply.alerts.isEmpty()) << reply.alerts.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(reply.result, QStringLiteral("false|false|false|7|7")) << run;
    }
}

TEST_F(LibraryScriptRunTest, VersionScriptWritesTheApplicationVersion)
{
    const QString path = qmtest::MakeTempFolder() + QStringLiteral("/In \"Design\" 100%/InDesignVersion");
    QDir().mkpath(QFileInfo(path).path());
    const QString script =
        VizuModule_Extendscript::GetExtendscript_WriteInDesignVersionToFile(FolderItem::FromPath(path));
    ASSERT_FALSE(script.isEmpty());
    const HostReply reply = m_host.Run(script);
    ASSERT_TRUE(reply.ok) << reply.error.toStdString();
    EXPECT_TRUE(reply.alerts.isEmpty()) << reply.alerts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(qmtest::ReadText(path), QStringLiteral("7.0.4.553"));
}

} // namespace
