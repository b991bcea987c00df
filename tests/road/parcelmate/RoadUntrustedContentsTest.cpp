// The recipient's side of an untrusted folder: the package Quillmate exported
// is unpacked with the system's unzip, a symbolic link to a file outside is
// planted in its "Assignment" folder, Parcelmate starts beside it and the
// Send Back button of the preview window is pressed. The send-back fails
// with its message, and nothing is packed: no ".qmas", no part of one.
#include "app/QMApplication.h"
#include "app/QMFileType.h"
#include "app/QMFolderType.h"
#include "app/QMSession.h"
#include "common/FileContents.h"
#include "common/GuiTestHelpers.h"
#include "common/ProgramLanguages.h"
#include "framework/FolderItem.h"
#include "framework/SaveDialog.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Table.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuModule_App.h"
#include "library/files/VizuModule_Log.h"
#include "library/plist/VizuFileTypes.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/tasks/VizuTask.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/QMAssignment.h"
#include "recipient/QMConstUtil_Files.h"
#include "recipient/QMSendBack.h"
#include "road/RoadFolder.h"
#include "ui/QMModule_Windows.h"
#include "ui/QMPreviewWindow.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTest>

namespace {

namespace WM = VizuModule_WindowManager;

// The program as if it lay in the unpacked folder.
class UnpackedApplication : public QMApplication
{
public:
    FolderItemPtr programFolder;

protected:
    void EndProcess(int32_t) override {}
    FolderItemPtr ProgramFolder() override { return programFolder; }
};

int Unzip(const QString& archive, const QString& into)
{
    return QProcess::execute(QStringLiteral("unzip"), {QStringLiteral("-q"), QStringLiteral("-o"), archive,
                                                       QStringLiteral("-d"), into});
}

class RoadUntrustedContents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QMFileType::Setup();
        VizuFileTypes::Init();
        QMFolderType::Setup();
        IDML_Table::Register();
        IDML_Footnote::Register();
        QMModule_Windows::Setup();
        QMConstUtil_Files::Setup();
        QMConstUtil_Files::g_AssignmentFolder.reset();
        QMSendBack::Setup();
        QMSendBack::SetFolderShowerForTests([this](const FolderItemPtr&) { ++shown; });
        VizuConstUtil_Busy::Setup();
        VizuLocalizationAlert::SetPresenter([](const QString&, const QString&) {});
        VizuGUIConstUtil_UI::Testing::SetDialogScript([this](
                                                          const VizuGUIConstUtil_UI::DialogRequest& request) {
            asked.push_back(request);
            return VizuGUIConstUtil_UI::DialogAnswer{VizuConstUtil_Dialog::e_DialogResult::OK, false, true};
        });
        qmtest::SetupProgramLocalization();
        qmtest::UseBothTextSystems(QStringLiteral("en_US"));
        app = std::make_unique<UnpackedApplication>();
    }
    void TearDown() override
    {
        if (HasFailure())
            for (const QString& line : log.Messages())
                std::fprintf(stderr, "log: %s\n", qPrintable(line));
        if (app && app->IsReady()) app->Stop();
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QMConstUtil_Files::g_AssignmentFolder.reset();
        VizuModule_App::SetAppQuitting(false);
        VizuModule_App::SetAppInitialised(false);
        SaveDialog::SetTestScript({});
        VizuGUIConstUtil_UI::Testing::SetDialogScript({});
        VizuLocalizationAlert::SetPresenter({});
        QMSendBack::SetFolderShowerForTests({});
        QMModule_Windows::Takedown();
        qmtest::TakedownProgramLocalization();
        QMFolderType::Takedown();
        QMFileType::Takedown();
    }

    std::shared_ptr<QMSession> Session() const
    {
        return std::dynamic_pointer_cast<QMSession>(app->SessionInstance());
    }
    static bool Idle() { return !VizuModule_Tasks::IsTaskRunning(); }
    bool Asked(const QString& key) const
    {
        return std::any_of(asked.begin(), asked.end(),
                           [&](const auto& request) { return request.textKey == key; });
    }

    std::unique_ptr<UnpackedApplication> app;
    std::vector<VizuGUIConstUtil_UI::DialogRequest> asked;
    int shown = 0;
    VizuModule_Log::TestCapture log;
};

TEST_F(RoadUntrustedContents, ALinkToAFileOutsideStopsTheSendBackAndNothingIsPacked)
{
    SKIP_WITHOUT_X_SERVER();
    if (roadtest::Folder().isEmpty()) GTEST_SKIP() << "runs as a step of the road";
    const QStringList exported = QDir(roadtest::In(QStringLiteral("export"))).entryList(QDir::Files);
    ASSERT_EQ(exported.size(), 1) << "the package Quillmate exported";
    const QString place = roadtest::In(QStringLiteral("untrusted_recipient"));
    ASSERT_TRUE(QDir(place).removeRecursively());
    const QString unpacked = place + QStringLiteral("/unpacked");
    const QString out = place + QStringLiteral("/out");
    ASSERT_TRUE(QDir().mkpath(unpacked));
    ASSERT_TRUE(QDir().mkpath(out));
    ASSERT_EQ(Unzip(roadtest::In(QStringLiteral("export/")) + exported.front(), unpacked), 0);
    for (const QString& carried : QDir(unpacked).entryList({QStringLiteral("*.zip")}, QDir::Files))
        EXPECT_EQ(Unzip(unpacked + QLatin1Char('/') + carried, unpacked), 0) << carried.toStdString();
    // The link leads to a file of the recipient's that is no part of the assignment.
    const QString secret = place + QStringLiteral("/Secret.txt");
    {
        QFile file(secret);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the recipient's own file");
    }
    const QString link = unpacked + QStringLiteral("/Assignment/Secret.txt");
    ASSERT_TRUE(QFile::link(secret, link));

    app->programFolder = FolderItem::FromPath(unpacked);
    app->Event_NewDocument();
    const auto session = Session();
    ASSERT_TRUE(session);
    const auto assignment = session->GetCurrentAssignment();
    ASSERT_TRUE(assignment);
    ASSERT_TRUE(windowtest::WaitFor([&] { return Idle() && assignment->IsLoaded(); }, 60000));
    WM::ShowWindowAndNotify(assignment.get(), QMPreviewWindow::kWindowID, true, true);
    auto* preview =
        qobject_cast<QMPreviewWindow*>(WM::GetRegisteredWindow(assignment.get(), QMPreviewWindow::kWindowID));
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    ASSERT_TRUE(
        windowtest::WaitFor([&] { return Idle() && preview->bbnSendBackAssignment()->isEnabled(); }, 60000));

    ASSERT_TRUE(preview->bbnSendBackAssignment()->isVisible());
    const QString returned = out + QStringLiteral("/Back.qmas");
    SaveDialog::SetTestScript([&](const SaveDialog::Request&) { return FolderItem::FromPath(returned); });
    asked.clear();
    QTest::mouseClick(preview->bbnSendBackAssignment(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(
        windowtest::WaitFor([&] { return Idle() && Asked(QStringLiteral("SendBackFailed")); }, 60000));
    windowtest::FlushEvents();
    EXPECT_EQ(VizuTask::GetLastTaskResult(), VizuModule_Tasks::e_TaskResult::Failed);
    const auto failed = std::find_if(asked.begin(), asked.end(), [](const auto& request) {
        return request.textKey == QLatin1String("SendBackFailed");
    });
    EXPECT_TRUE(failed->message.contains(link)) << failed->message.toStdString();
    EXPECT_TRUE(failed->message.contains(QStringLiteral("is a link to something outside the assignment")))
        << failed->message.toStdString();
    EXPECT_EQ(shown, 0) << "no folder is shown as if the package were made";
    EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList())
        << "nothing is packed, not even in part";
    EXPECT_EQ(qmtest::ReadBytes(secret), QByteArray("the recipient's own file"));
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), secret);
    windowtest::SaveWindowScreenshot(*preview, QStringLiteral("road_untrusted_send_back_refused_en"));
}

} // namespace
