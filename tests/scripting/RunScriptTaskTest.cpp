// The script sub-task (key kTaskRunExtendscript) runs its script in an installation of the
// layout host; stopping the task ends its wait at once, and the host goes on.
#include "framework/FolderItem.h"
#include "HostInstallations.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/tasks/TaskTestSupport.h"
#include "library/tasks/VizuInDesignExecutable.h"
#include "scripting/VizuModule_Extendscript.h"
#include "tests/common/TestHome.h"

#include <gtest/gtest.h>
#include <QFile>

namespace {

using namespace tasktest;

const QString kUsing = QStringLiteral(
    "VizuInDesignExecutable.RunExtendscriptWithApplescript : Using Applescript Application Object: "
    "Adobe InDesign CS5");

// Task sleeps here are the fixture's fast ones, so the host is started before
// a task needs it, with real launch waits.
class RunScriptTaskTest : public TaskFixture
{
protected:
    void SetUp() override
    {
        TaskFixture::SetUp();
        VizuModule_Extendscript::Setup();
        VizuConstUtil_System::Setup();
        VizuModule_FolderItem::g_TempFolder =
            FolderItem::FromPath(qmtest::MakeTempFolder(QStringLiteral("temp")));
        record = VizuExecutable::New<VizuInDesignExecutable>(hosts.Install(QStringLiteral("Layouthost")));
        ASSERT_TRUE(record->Launch());
        log.Clear();
    }
    void TearDown() override
    {
        TaskFixture::TearDown();
        VizuModule_FolderItem::g_TempFolder.reset();
        VizuConstUtil_System::Takedown();
        VizuModule_Extendscript::Takedown();
    }

    TestTaskPtr StartScript(const QString& script)
    {
        return Start(
            100002, {}, true, QString(),
            std::make_shared<Dictionary>(Dictionary{{QStringLiteral("InDesignExecutable"), Variant(record)},
                                                    {QStringLiteral("InDesignScript"), script}}));
    }
    int Count(Level level, const QString& line) const { return static_cast<int>(Lines(level).count(line)); }

    qmtest::HostInstallations hosts{qmtest::MakeTempFolder(QStringLiteral("apps"))};
    VizuInDesignExecutablePtr record;
};

TEST_F(RunScriptTaskTest, TheScriptSubTaskRunsItsScriptInTheInstallation)
{
    const QString out = qmtest::MakeTempFolder(QStringLiteral("out")) + QStringLiteral("/task");
    const auto task = StartScript(
        QStringLiteral("var f = new File(\"%1\"); f.open(\"w\"); f.write(app.version); f.close();").arg(out));
    ASSERT_TRUE(task);
    ASSERT_TRUE(WaitFor([&] { return task->GetResult() != e_TaskResult::None; }, 60000));
    EXPECT_EQ(task->GetResult(), e_TaskResult::Succeeded);
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("7.0.4.553"));
    EXPECT_EQ(Count(Level::Info, kUsing), 2) << "the version script, then the script";
}

TEST_F(RunScriptTaskTest, StoppingTheTaskEndsItsWaitAndTheHostTakesTheNextScript)
{
    // A script that runs until the test lets it end.
    const QString release = qmtest::MakeTempFolder(QStringLiteral("release")) + QStringLiteral("/go");
    const auto task = StartScript(QStringLiteral("var go = new File(\"%1\");\n"
                                                 "var end = new Date().getTime() + 300000;\n"
                                                 "while (!go.exists && new Date().getTime() < end) {}")
                                      .arg(release));
    ASSERT_TRUE(task);
    ASSERT_TRUE(WaitFor([&] { return Count(Level::Info, kUsing) == 2; }, 60000)) << "the script was sent";
    task->Stop();
    // The script cannot end before the release: a result now means the wait for the reply ended.
    ASSERT_TRUE(WaitFor([&] { return task->GetResult() != e_TaskResult::None; }, 120000));
    EXPECT_EQ(task->GetResult(), e_TaskResult::Failed);
    EXPECT_TRUE(Lines(Level::Warning)
                    .contains(QStringLiteral(
                        "VizuInDesignExecutable.RunExtendscriptWithApplescript ~ Quitting thread.")));
    EXPECT_TRUE(Lines(Level::Error)
                    .contains(QStringLiteral(
                        "VizuInDesignExecutable.RunExtendscript : InDesign couldn't run script properly.")));

    // Not ended: the same host runs the next script once the long one is done.
    {
        QFile go(release);
        ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    }
    log.Clear();
    const QString out = qmtest::MakeTempFolder(QStringLiteral("out")) + QStringLiteral("/next");
    EXPECT_TRUE(record->RunScript(
        QStringLiteral("var f = new File(\"%1\"); f.open(\"w\"); f.write(\"next\"); f.close();").arg(out)));
    EXPECT_TRUE(QFile::exists(out));
    EXPECT_TRUE(Lines(Level::Info).filter(QStringLiteral("VizuInDesignExecutable.Launch")).isEmpty());
}

} // namespace
