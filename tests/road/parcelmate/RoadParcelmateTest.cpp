// The road's recipient step: the package Quillmate exported is unpacked with
// the system's unzip, Parcelmate starts beside its "Assignment" folder, a
// story is edited in the Frettling window, a note is added on the preview
// through the note dialog, the assignment is saved and sent back as a
// ".qmas" into the road's folder.
#include "app/QMApplication.h"
#include "app/QMFileType.h"
#include "app/QMFolderType.h"
#include "app/QMSession.h"
#include "common/FileContents.h"
#include "common/GuiTestHelpers.h"
#include "common/ProgramLanguages.h"
#include "common/TestHome.h"
#include "framework/FolderItem.h"
#include "framework/SaveDialog.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Table.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/core/VizuModule_App.h"
#include "library/files/VizuModule_Log.h"
#include "library/plist/VizuFileTypes.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "library/ui/VizuMenuBarView.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "library/ui/VizuWindow.h"
#include "model/QMAssignment.h"
#include "model/QMNote.h"
#include "model/QMNotes.h"
#include "model/QMStories.h"
#include "model/QMStory.h"
#include "recipient/QMConstUtil_Files.h"
#include "recipient/QMSendBack.h"
#include "road/RoadFolder.h"
#include "ui/QMEditField.h"
#include "ui/QMFrettlingWindow.h"
#include "ui/QMModule_Windows.h"
#include "ui/QMNoteDialog.h"
#include "ui/QMPreviewWindow.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

namespace WM = VizuModule_WindowManager;

// The program as if it lay in the unpacked folder; its end is recorded.
class RoadApplication : public QMApplication
{
public:
    FolderItemPtr programFolder;
    std::vector<int32_t> exits;

protected:
    void EndProcess(int32_t code) override { exits.push_back(code); }
    FolderItemPtr ProgramFolder() override { return programFolder; }
};

int Unzip(const QString& archive, const QString& into)
{
    return QProcess::execute(QStringLiteral("unzip"), {QStringLiteral("-q"), QStringLiteral("-o"), archive,
                                                       QStringLiteral("-d"), into});
}

class RoadParcelmate : public ::testing::Test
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
        QMSendBack::SetFolderShowerForTests([](const FolderItemPtr&) {});
        VizuConstUtil_Busy::Setup();
        VizuLocalizationAlert::SetPresenter([](const QString&, const QString&) {});
        VizuGUIConstUtil_UI::Testing::SetDialogScript([this](
                                                          const VizuGUIConstUtil_UI::DialogRequest& request) {
            asked << request.textKey;
            return VizuGUIConstUtil_UI::DialogAnswer{VizuConstUtil_Dialog::e_DialogResult::OK, false, true};
        });
        qmtest::SetupProgramLocalization();
        qmtest::UseBothTextSystems(QStringLiteral("en_US"));
        app = std::make_unique<RoadApplication>();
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
    // The item chosen in the window's menu bar, as a click on it chooses it.
    static void Choose(VizuWindow* window, const MenuItemPtr& item)
    {
        ASSERT_TRUE(item);
        window->MenuBarView()->Update();
        QAction* action = window->MenuBarView()->ActionFor(item.get());
        ASSERT_NE(action, nullptr);
        action->trigger();
        QApplication::processEvents();
    }

    std::unique_ptr<RoadApplication> app;
    QStringList asked;
    VizuModule_Log::TestCapture log;
};

TEST_F(RoadParcelmate, EditAStoryAddANoteSaveAndSendBack)
{
    SKIP_WITHOUT_X_SERVER();
    if (roadtest::Folder().isEmpty()) GTEST_SKIP() << "runs as a step of the road";
    const QStringList exported = QDir(roadtest::In(QStringLiteral("export"))).entryList(QDir::Files);
    ASSERT_EQ(exported.size(), 1) << "the package Quillmate exported";

    // Unpacked as a recipient would, with the program it carries beside "Assignment".
    const QString unpacked = roadtest::In(QStringLiteral("recipient"));
    ASSERT_TRUE(QDir(unpacked).removeRecursively() || !QDir(unpacked).exists());
    ASSERT_TRUE(QDir().mkpath(unpacked));
    ASSERT_EQ(Unzip(roadtest::In(QStringLiteral("export/")) + exported.front(), unpacked), 0);
    ASSERT_TRUE(QDir(unpacked + QStringLiteral("/Assignment")).exists());
    for (const QString& carried : QDir(unpacked).entryList({QStringLiteral("*.zip")}, QDir::Files))
        EXPECT_EQ(Unzip(unpacked + QLatin1Char('/') + carried, unpacked), 0) << carried.toStdString();
    app->programFolder = FolderItem::FromPath(unpacked);

    app->Event_NewDocument();
    const auto session = Session();
    ASSERT_TRUE(session);
    const auto assignment = session->GetCurrentAssignment();
    ASSERT_TRUE(assignment);
    ASSERT_TRUE(windowtest::WaitFor([&] { return Idle() && assignment->IsLoaded(); }, 60000));

    // The story: the first with text, typed into in the Frettling window.
    const auto stories = assignment->cp_Stories();
    QMStoryPtr story;
    for (const VizuDataObjPtr& value : stories->GetDataValues()) {
        const auto candidate = std::dynamic_pointer_cast<QMStory>(value);
        if (!candidate || candidate->IsFrettledEmpty() || !candidate->IsValid()) continue;
        stories->SelectStoryByID(Variant(candidate->cp_ID()));
        if (stories->GetCurrentStory()) {
            story = candidate;
            break;
        }
    }
    ASSERT_TRUE(story) << "the sample has a story with text";
    WM::ShowWindowAndNotify(assignment.get(), QMFrettlingWindow::kWindowID, true, true);
    auto* frettling = qobject_cast<QMFrettlingWindow*>(
        WM::GetRegisteredWindow(assignment.get(), QMFrettlingWindow::kWindowID));
    ASSERT_NE(frettling, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frettling));
    frettling->activateWindow();
    QMEditField* field = frettling->steFrettledContents();
    field->setFocus();
    QApplication::processEvents();
    const int32_t length = field->GetTextLength();
    const int32_t storyLength = story->GetFrettledLength();
    QTest::keyClicks(field, roadtest::EditedText());
    EXPECT_TRUE(windowtest::WaitFor(
        [&] { return field->GetTextLength() == length + roadtest::EditedText().size(); }));
    // The typing is handed to the story, marked changed but not stored yet:
    // other windows opening now must not drop it.
    QTest::qWait(800);
    windowtest::SaveWindowScreenshot(*frettling, QStringLiteral("road_frettling_en"));
    // A note on the preview, its text given in the note dialog.
    WM::ShowWindowAndNotify(assignment.get(), QMPreviewWindow::kWindowID, true, true);
    auto* preview =
        qobject_cast<QMPreviewWindow*>(WM::GetRegisteredWindow(assignment.get(), QMPreviewWindow::kWindowID));
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    ASSERT_TRUE(windowtest::WaitFor([&] { return Idle(); }, 60000));
    const size_t notesBefore = assignment->cp_Notes()->GetDataValues().size();
    int dialogs = 0;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QMNoteDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        ++dialogs;
        answer.stop();
        QTest::qWait(100); // painted before the shot
        windowtest::SaveWindowScreenshot(*dialog, QStringLiteral("road_note_dialog_en"));
        dialog->teaInput()->setPlainText(roadtest::NoteText());
        dialog->psbOK()->click();
    });
    answer.start();
    // The preview draws its spread after it shows; Add Note waits for it.
    EXPECT_TRUE(windowtest::WaitFor(
        [&] {
            if (dialogs == 0) emit preview->bbnAddNote()->Action();
            return assignment->cp_Notes()->GetDataValues().size() > notesBefore;
        },
        20000));
    answer.stop();
    EXPECT_EQ(dialogs, 1);
    windowtest::SaveWindowScreenshot(*preview, QStringLiteral("road_preview_en"));

    // Save, then the send-back to the road's folder.
    Choose(frettling, frettling->FileSaveAssignment());
    ASSERT_TRUE(windowtest::WaitFor([&] { return Idle() && !assignment->IsDirty(); }, 120000));
    EXPECT_EQ(story->GetFrettledLength(), storyLength + roadtest::EditedText().size());
    const QString folder = unpacked + QStringLiteral("/Assignment/");
    EXPECT_NE(qmtest::ReadBytes(folder + QStringLiteral("Frettled.idml")),
              qmtest::ReadBytes(folder + QStringLiteral("Original.idml")))
        << "the edit is saved";
    const QString returned = roadtest::In(QStringLiteral("Return.qmas"));
    QFile::remove(returned);
    SaveDialog::SetTestScript([&](const SaveDialog::Request&) { return FolderItem::FromPath(returned); });
    // "Package Document" is the send-back; its menu item is still being made.
    assignment->SendBack(false);
    ASSERT_TRUE(windowtest::WaitFor([&] { return Idle() && QFile::exists(returned); }, 120000))
        << asked.join(QLatin1Char(',')).toStdString();
    QProcess test;
    test.start(QStringLiteral("unzip"), {QStringLiteral("-t"), returned});
    ASSERT_TRUE(test.waitForFinished(60000));
    EXPECT_TRUE(QString::fromUtf8(test.readAll()).contains(QStringLiteral("No errors detected")));
}

} // namespace
