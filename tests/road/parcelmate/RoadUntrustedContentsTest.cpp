// The recipient's side of an untrusted folder: the package Quillmate exported
// is unpacked with the system's unzip, a symbolic link to a file outside is
// planted in its "Assignment" folder, Parcelmate starts beside it and the
// Send Back button of the preview window is pressed. The send-back fails
// with its message, and nothing is packed: no ".qmas", no part of one.
#include "app/application/QMApplication.h"
#include "app/application/QMFileType.h"
#include "app/application/QMFolderType.h"
#include "app/session/QMSession.h"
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
#include "model/assignment/QMAssignment.h"
#include "recipient/QMConstUtil_Files.h"
#include "recipient/QMSendBack.h"
#include "road/parcelmate/RecipientRoad.h"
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

using RoadUntrustedContents = roadtest::RecipientRoad;

// The order matters: the link is planted before Parcelmate starts, and the output folder stays
// empty until the click, so whatever lies there afterwards came from the send-back.
TEST_F(RoadUntrustedContents, ALinkToAFileOutsideStopsTheSendBackAndNothingIsPacked)
{
    SKIP_WITHOUT_X_SERVER();
    if (roadtest::Folder().isEmpty()) GTEST_SKIP() << "runs as a step of the road";
    const QString place = roadtest::In(QStringLiteral("untrusted_recipient"));
    // Removing a folder that doesn't exist also succeeds, so a first run passes. After an earlier
    // run, the old link must go, since QFile::link fails when its name is taken.
    ASSERT_TRUE(QDir(place).removeRecursively());
    const QString unpacked = place + QStringLiteral("/unpacked");
    const QString out = place + QStringLiteral("/out");
    roadtest::UnpackExported(unpacked);
    // A fatal assertion inside the helper returns only from the helper, so the test has to stop
    // itself here.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(QDir().mkpath(out));
    // The link leads to a file of the recipient's that is no part of the assignment.
    const QString secret = place + QStringLiteral("/Secret.txt");
    {
        // The block closes the file at its end, so the bytes are written out before they are read
        // back below.
        QFile file(secret);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the recipient's own file");
    }
    const QString link = unpacked + QStringLiteral("/Assignment/Secret.txt");
    // The target comes first and the link's own name second.
    ASSERT_TRUE(QFile::link(secret, link));

    const auto assignment = StartBeside(unpacked);
    ASSERT_TRUE(assignment && assignment->IsLoaded());
    WM::ShowWindowAndNotify(assignment.get(), QMPreviewWindow::kWindowID, true, true);
    auto* preview =
        qobject_cast<QMPreviewWindow*>(WM::GetRegisteredWindow(assignment.get(), QMPreviewWindow::kWindowID));
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    // A click on a disabled button does nothing, so the test waits up to 60 seconds for it to be
    // enabled with no task running.
    ASSERT_TRUE(
        windowtest::WaitFor([&] { return Idle() && preview->bbnSendBackAssignment()->isEnabled(); }, 60000));

    ASSERT_TRUE(preview->bbnSendBackAssignment()->isVisible());
    const QString returned = out + QStringLiteral("/Back.qmas");
    SaveDialog::SetTestScript([&](const SaveDialog::Request&) { return FolderItem::FromPath(returned); });
    // Emptied just before the click, so a message found below was asked after it.
    asked.clear();
    QTest::mouseClick(preview->bbnSendBackAssignment(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(windowtest::WaitFor(
        [&] { return Idle() && AskedKeys().contains(QStringLiteral("SendBackFailed")); }, 60000));
    windowtest::FlushEvents();
    EXPECT_EQ(VizuTask::GetLastTaskResult(), VizuModule_Tasks::e_TaskResult::Failed);
    // The wait above has already seen this key, so the result is used without comparing it to the
    // end.
    const auto failed = std::find_if(asked.begin(), asked.end(), [](const auto& request) {
        return request.textKey == QLatin1String("SendBackFailed");
    });
    // The message has to name the link in the "Assignment" folder. The target's path lacks
    // "/unpacked/Assignment" and would not match.
    EXPECT_TRUE(failed->message.contains(link)) << failed->message.toStdString();
    EXPECT_TRUE(failed->message.contains(QStringLiteral("is a link to something outside the assignment")))
        << failed->message.toStdString();
    EXPECT_EQ(shown, QStringList()) << "no folder is shown as if the package were made";
    // Hidden and System bring in dot files and broken links too, so a leftover temporary file
    // would also fail the check.
    EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList())
        << "nothing is packed, not even in part";
    EXPECT_EQ(qmtest::ReadBytes(secret), QByteArray("the recipient's own file"));
    // For a plain file the target is empty, so this also shows that the link was not replaced by a
    // copy.
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), secret);
    // The expectations above don't end the test, so the screenshot is taken even when one of them
    // fails.
    windowtest::SaveWindowScreenshot(*preview, QStringLiteral("road_untrusted_send_back_refused_en"));
}

} // namespace
