// Returned files nobody should trust, imported with the Import button of
// window kMain into a set on disk while the process has a gigabyte to spare, and
// a set whose Base is a link, opened with the Open button: each is refused
// with its message, and no file of the set, its member or the returned file
// changes. The sound return then imports.
#include "common/HostileReturns.h"
#include "common/MemoryLimit.h"
#include "framework/OpenDialog.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_FolderItem_Zip.h"
#include "library/tasks/VizuTask.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/base/QMSessionObj.h"
#include "model/base/QMWindowIDs.h"
#include "ui/QMAssignmentsWindow.h"
#include "WindowsTestSupport.h"

#include <algorithm>
#include <map>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QTest>

namespace {

namespace WM = VizuModule_WindowManager;
using e_TaskResult = VizuModule_Tasks::e_TaskResult;
using e_Kind = VizuGUIConstUtil_UI::DialogRequest::e_Kind;

// Every file below the folder, with the digest of its bytes.
std::map<QString, QByteArray> Snapshot(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[path] = QCryptographicHash::hash(qmtest::ReadBytes(path), QCryptographicHash::Md5);
    }
    return files;
}

class AssignmentsWindowReturns : public windowstest::WindowsFixture
{
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        session = NewSession(true);
        session->SetupUI();
        WM::ShowWindowAndNotify(session.get(), QMWindowID::kMain, true, true);
        window =
            qobject_cast<QMAssignmentsWindow*>(WM::GetRegisteredWindow(session.get(), QMWindowID::kMain));
        ASSERT_NE(window, nullptr);
        OpenDialog::SetTestScript(
            [this](const OpenDialog::Request&) { return FolderItem::FromPath(chosen); });
    }
    void TearDown() override
    {
        OpenDialog::SetTestScript({});
        WindowsFixture::TearDown();
    }

    std::shared_ptr<QMFrettleSet> set() { return session->GetCurrentFrettleSet(); }
    void Rebuild()
    {
        session->SetChanged(Variant(QMSessionObj::kChangedFrettleSet), true);
        session->NotifyAllListeners(QStringLiteral("Test"));
    }
    // Clicks the button with the file chosen in the open dialog and waits for
    // the task, named, to end; its result and the alerts the user saw.
    std::pair<e_TaskResult, std::vector<VizuGUIConstUtil_UI::DialogRequest>>
    ClickWith(VizuButton* button, const QString& file, const QString& task)
    {
        chosen = file;
        dialogs.clear();
        const QString ended = QStringLiteral("VizuTask.Run : Finished task: ") + task;
        const qsizetype before = log.Messages().count(ended);
        EXPECT_TRUE(
            windowtest::WaitFor([&] { return !VizuModule_Tasks::IsTaskRunning() && button->isEnabled(); }));
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(windowtest::WaitFor(
            [&] { return log.Messages().count(ended) > before && !VizuModule_Tasks::IsTaskRunning(); },
            60000))
            << log.Messages().join(QLatin1Char('\n')).toStdString();
        std::vector<VizuGUIConstUtil_UI::DialogRequest> alerts;
        for (const auto& request : dialogs)
            if (request.kind == e_Kind::Alert) alerts.push_back(request);
        return {VizuTask::GetLastTaskResult(), alerts};
    }

    // The questions whether to remove the returned file after its import.
    qsizetype RemoveQuestions() const
    {
        return std::count_if(dialogs.begin(), dialogs.end(), [](const auto& request) {
            return request.textKey == QLatin1String("RemoveImportedAssignment");
        });
    }

    std::shared_ptr<QMSession> session;
    QMAssignmentsWindow* window = nullptr;
    QString chosen;
};

TEST_F(AssignmentsWindowReturns, HostileReturnsAndALinkedBaseAreRefusedWithTheirMessageAndChangeNoFile)
{
    const QString folder = MakeFrettleSet(QStringLiteral("Summer"))->NativePath();
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Base/Previews")));
    ASSERT_TRUE(set()->OpenFolder(FolderItem::FromPath(folder), false));
    {
        VizuModule_Log::TestCapture quiet;
        ASSERT_TRUE(set()->NewAssignment_TaskCallback(std::make_shared<Dictionary>()));
    }
    const auto member = set()->GetAssignmentByID(Variant(set()->GetNextID() - 1));
    ASSERT_TRUE(member);
    // The member as the recipient sends it back.
    const QString package = qmtest::MakeTempFolder(QStringLiteral("package"));
    ASSERT_TRUE(member->Export(FolderItem::FromPath(package)))
        << log.Messages().join(QLatin1Char('\n')).toStdString();
    const QString place = qmtest::MakeTempFolder(QStringLiteral("returns"));
    const QString returned = place + QStringLiteral("/Return.qmas");
    ASSERT_TRUE(VizuModule_FolderItem::Zip(FolderItem::FromPath(returned), FolderItem::FromPath(package)));
    const QByteArray digest =
        VizuModule_FolderItem::GetMD5(FolderItem::FromPath(folder + QStringLiteral("/Base/Assignment.indd")));
    Rebuild();

    const auto before = Snapshot(folder);
    for (const qmtest::HostileReturn& c : qmtest::HostileReturns(returned, digest)) {
        SCOPED_TRACE(c.name.toStdString());
        const QString file = place + QLatin1Char('/') + c.name;
        ASSERT_TRUE(c.write(file));
        const QByteArray sent = qmtest::ReadBytes(file);
        const qsizetype logged = log.Messages().size();
        const auto [result, alerts] = [&] {
            const qmtest::MemoryLimit limit(rlim_t{1} << 30);
            return ClickWith(window->bbnImportAssignment(), file, QStringLiteral("ImportAssignment"));
        }();
        EXPECT_EQ(result, e_TaskResult::Failed);
        EXPECT_TRUE(log.Messages().mid(logged).join(QLatin1Char('\n')).contains(c.why));
        ASSERT_EQ(alerts.size(), 1u);
        const QString told = VizuConstUtil_Language::GetTextMessage(c.told, false)
                                 .replace(QStringLiteral("%1%"), c.name)
                                 .replace(QStringLiteral("%2%"), c.part);
        EXPECT_TRUE(told.startsWith(alerts.front().message)) << alerts.front().message.toStdString();
        EXPECT_EQ(Snapshot(folder), before);
        EXPECT_TRUE(member->IsExported());
        EXPECT_EQ(qmtest::ReadBytes(file), sent);
        // Nobody is asked to remove a file that is not taken.
        EXPECT_EQ(RemoveQuestions(), 0);
    }
    const auto [imported, none] =
        ClickWith(window->bbnImportAssignment(), returned, QStringLiteral("ImportAssignment"));
    EXPECT_EQ(imported, e_TaskResult::Succeeded);
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(member->IsExported());
    // The sound return is asked about once, and Yes removes it.
    EXPECT_EQ(RemoveQuestions(), 1);
    EXPECT_FALSE(QFileInfo::exists(returned));

    // The set again, its Base now a link to a folder outside.
    ASSERT_TRUE(set()->Close(true));
    Rebuild();
    const QString outside = qmtest::MakeTempFolder(QStringLiteral("outside")) + QStringLiteral("/Base");
    ASSERT_TRUE(QDir().rename(folder + QStringLiteral("/Base"), outside));
    ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("/Base")));
    sessiontest::WriteText(outside + QStringLiteral("/Assignment.indd"), QStringLiteral("another document"));
    const auto behind = Snapshot(outside);
    const auto [opened, alerts] =
        ClickWith(window->bbnOpenFrettleSet(), folder, QStringLiteral("OpenFrettleSet"));
    EXPECT_NE(opened, e_TaskResult::Succeeded);
    EXPECT_FALSE(set() && set()->IsOpen());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(VizuConstUtil_Language::GetTextMessage(QStringLiteral("FrettleSet_Invalid"), false)
                    .startsWith(alerts.front().message));
    EXPECT_EQ(Snapshot(outside), behind);
}

} // namespace
