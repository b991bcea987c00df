/*
 * Unpacks an exported package and runs the recipient application on it inside the test process.
 * UnpackExported fills a folder, and StartBeside then points the application at that folder, sends
 * it the new-document event and waits for the assignment to load. Process ends, dialogs and shown
 * folders are diverted into lists that a test can compare. The diversions and registrations are
 * static state, so the fixture sets them before it creates the application and takes them back
 * after the application is gone.
 */
#pragma once

// What the road's recipient steps share: the package Quillmate exported,
// unpacked with the system's unzip together with the program it carries, and
// Parcelmate started beside its "Assignment" folder, its dialogs answered OK
// and recorded, the folders it would show recorded.

#include "app/application/QMApplication.h"
#include "app/application/QMFileType.h"
#include "app/application/QMFolderType.h"
#include "app/session/QMSession.h"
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
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "model/assignment/QMAssignment.h"
#include "recipient/QMConstUtil_Files.h"
#include "recipient/QMRecipientApplication.h"
#include "recipient/QMSendBack.h"
#include "road/RoadFolder.h"
#include "ui/QMModule_Windows.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <QDir>
#include <QProcess>
#include <vector>

namespace roadtest {

// The program as if it lay in the unpacked folder; its end is recorded.
class UnpackedApplication : public QMRecipientApplication
{
public:
    // Null until StartBeside sets it, which has to happen before the application's start event.
    FolderItemPtr programFolder;
    std::vector<int32_t> exits;

protected:
    // Returns to its caller instead of ending the process, so the test goes on and can read the
    // code.
    void EndProcess(int32_t code) override { exits.push_back(code); }
    FolderItemPtr ProgramFolder() override { return programFolder; }
};

// Waits for unzip and returns its exit code, 0 for success; QProcess gives a negative value when
// it cannot start or crashes. The "-o" overwrites without asking, as a question would wait for
// input.
inline int Unzip(const QString& archive, const QString& into)
{
    return QProcess::execute(QStringLiteral("unzip"), {QStringLiteral("-q"), QStringLiteral("-o"), archive,
                                                       QStringLiteral("-d"), into});
}

// The one package in the road's "export" folder unpacked into the empty
// folder, then every program zip it carries beside "Assignment".
inline void UnpackExported(const QString& into)
{
    // A failed ASSERT leaves only this function, so the caller has to check HasFatalFailure()
    // before it goes on.
    const QStringList exported = QDir(In(QStringLiteral("export"))).entryList(QDir::Files);
    ASSERT_EQ(exported.size(), 1) << "the package Quillmate exported";
    // Files left by an earlier run would mix with the package. A folder that is not there passes
    // too.
    ASSERT_TRUE(QDir(into).removeRecursively() || !QDir(into).exists());
    ASSERT_TRUE(QDir().mkpath(into));
    ASSERT_EQ(Unzip(In(QStringLiteral("export/")) + exported.front(), into), 0);
    ASSERT_TRUE(QDir(into + QStringLiteral("/Assignment")).exists());
    // The list is read once, after the package is unpacked, so a zip that comes out of a carried
    // zip stays packed. With none carried the loop does nothing.
    for (const QString& carried : QDir(into).entryList({QStringLiteral("*.zip")}, QDir::Files))
        EXPECT_EQ(Unzip(into + QLatin1Char('/') + carried, into), 0) << carried.toStdString();
}

// A derived fixture calls this SetUp before its own steps and this TearDown after them.
class RecipientRoad : public ::testing::Test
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
        // Static, so a folder from an earlier test in the same process would still be set.
        QMConstUtil_Files::g_AssignmentFolder.reset();
        QMSendBack::Setup();
        // This and the dialog script capture the fixture, so TearDown must remove them before it
        // is destroyed.
        QMSendBack::SetFolderShowerForTests(
            [this](const FolderItemPtr& folder) { shown << folder->NativePath(); });
        VizuConstUtil_Busy::Setup();
        VizuLocalizationAlert::SetPresenter([](const QString&, const QString&) {});
        VizuGUIConstUtil_UI::Testing::SetDialogScript([this](
                                                          const VizuGUIConstUtil_UI::DialogRequest& request) {
            asked.push_back(request);
            return VizuGUIConstUtil_UI::DialogAnswer{VizuConstUtil_Dialog::e_DialogResult::OK, false, true};
        });
        qmtest::SetupProgramLocalization();
        qmtest::UseBothTextSystems(Locale());
        // Created last, when everything registered above is in place.
        app = std::make_unique<UnpackedApplication>();
    }
    void TearDown() override
    {
        // Printed for failed tests only, before stopping the application can add lines.
        if (HasFailure())
            for (const QString& line : log.Messages())
                std::fprintf(stderr, "log: %s\n", qPrintable(line));
        if (app && app->IsReady()) app->Stop();
        app.reset();
        // Carries out pending deleteLater() calls now, while the windows module and localization
        // are still set up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QMConstUtil_Files::g_AssignmentFolder.reset();
        VizuModule_App::SetAppQuitting(false);
        VizuModule_App::SetAppInitialised(false);
        // SetUp sets no script here; this clears one that a test may have set.
        SaveDialog::SetTestScript({});
        VizuGUIConstUtil_UI::Testing::SetDialogScript({});
        VizuLocalizationAlert::SetPresenter({});
        QMSendBack::SetFolderShowerForTests({});
        QMModule_Windows::Takedown();
        qmtest::TakedownProgramLocalization();
        QMFolderType::Takedown();
        QMFileType::Takedown();
    }

    // Null when there is no session or it is of another type; app must exist.
    std::shared_ptr<QMSession> Session() const
    {
        return std::dynamic_pointer_cast<QMSession>(app->SessionInstance());
    }
    static bool Idle() { return !VizuModule_Tasks::IsTaskRunning(); }
    // Parcelmate started from the unpacked folder, as its user starts it; the
    // assignment it opened, once loaded.
    std::shared_ptr<QMAssignment> StartBeside(const QString& unpacked)
    {
        // Set before the event, because ProgramFolder() hands out whatever is stored here.
        app->programFolder = FolderItem::FromPath(unpacked);
        app->Event_NewDocument();
        const auto session = Session();
        // EXPECT, since ASSERT cannot be used in a function that returns a value; a failure here
        // ends in a null result.
        EXPECT_TRUE(session);
        const auto assignment = session ? session->GetCurrentAssignment() : nullptr;
        EXPECT_TRUE(assignment);
        if (!assignment) return nullptr;
        // Waits up to 60 seconds. Running out of time records a failure but still returns the
        // assignment, so callers check IsLoaded() themselves.
        EXPECT_TRUE(windowtest::WaitFor([&] { return Idle() && assignment->IsLoaded(); }, 60000));
        return assignment;
    }
    // Keys in the order asked since the start; clear "asked" before a step to see that step's
    // alone.
    QStringList AskedKeys() const
    {
        QStringList keys;
        for (const auto& request : asked)
            keys << request.textKey;
        return keys;
    }

    std::unique_ptr<UnpackedApplication> app;
    std::vector<VizuGUIConstUtil_UI::DialogRequest> asked;
    QStringList shown;
    VizuModule_Log::TestCapture log;
};

} // namespace roadtest
