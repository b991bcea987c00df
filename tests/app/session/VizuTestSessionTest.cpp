// The library's test session and the exchange-folder session kind.
#include "app/session/VizuTestSession.h"

#include "app/session/QMSessionIPC.h"
#include "app/SessionTestSupport.h"
#include "library/tasks/VizuTask.h"

// The one maker the test session admits.
struct VizuTestSessionMaker
{
    static std::shared_ptr<VizuTestSession> Make()
    {
        // A plain new is needed: make_shared would call the constructor from inside the standard
        // library, which the class does not admit.
        return std::shared_ptr<VizuTestSession>(new VizuTestSession());
    }
};

namespace {

using sessiontest::Level;
// Serves twice, as the key to look the preference up and as the start of the line "key=True"
// expected in the saved file.
const QString kBeta = QStringLiteral("VizuGUI1.6.0_CheckForBetaUpdates");

class TestSessionTest : public sessiontest::SessionFixture
{
protected:
    // Runs after each test, also after the one that ends with a failed Setup, so Takedown has to
    // bear a null folder. It comes before the base fixture takes its own things down.
    void TearDown() override
    {
        QMSessionIPC::Takedown();
        SessionFixture::TearDown();
    }
};

// Both ends are excluded: 142 and 160 leave the preference off, while 143 and 159 turn it on.
TEST_F(TestSessionTest, OnlyStoredVersionsStrictlyBetween142And160TurnOnBetaUpdates)
{
    for (const int version : {142, 143, 159, 160}) {
        SCOPED_TRACE(version);
        sessiontest::WriteText(Path(QStringLiteral("prefs/Quillmate.PrefsVersion")),
                               QString::number(version));
        // The previous turn saved its preferences. Without this, the True written for 159 would
        // still be there when 160 expects false.
        QFile::remove(Path(QStringLiteral("prefs/Quillmate.Prefs")));
        // Making the session is enough: its constructor also starts it, so the preference is set
        // and saved by the next line.
        const auto session = VizuTestSessionMaker::Make();
        const bool expected = version > 142 && version < 160;
        EXPECT_EQ(VizuModule_Preferences::GetUserPref(kBeta, false).ToBool(), expected);
        // The start saved what it set.
        EXPECT_EQ(qmtest::ReadText(Path(QStringLiteral("prefs/Quillmate.Prefs")))
                      .contains(kBeta + QStringLiteral("=True")),
                  expected);
        session->Destructor();
    }
}

TEST_F(TestSessionTest, ListenersTasksAndTheAnswersOfAnInertSession)
{
    const auto session = VizuTestSessionMaker::Make();
    session->NotifyAllListeners(QStringLiteral("nobody"));
    // Notifying with no listeners is ordinary and leaves no log line.
    EXPECT_TRUE(log.Messages().filter(QStringLiteral("VizuTestSession")).isEmpty());

    sessiontest::RecordingListener first(QStringLiteral("first"));
    session->AttachListener(&first);
    session->AttachListener(&first);
    session->NotifyAllListeners(QStringLiteral("hello"));
    EXPECT_EQ(first.messages, QStringList{QStringLiteral("hello")});
    session->DetachListener(&first);
    session->DetachListener(&first);
    EXPECT_EQ(Lines(Level::Warning)
                  .filter(QStringLiteral(
                      "VizuTestSession.AttachListener : Attaching an already attached listener."))
                  .size(),
              1);
    EXPECT_EQ(
        Lines(Level::Warning)
            .filter(QStringLiteral("VizuTestSession.DetachListener : Detaching a non attached listener."))
            .size(),
        1);

    // A number, a text and an empty key each get a task, so the key is not used to turn a request
    // away.
    for (const Variant& key : {Variant(int32_t(2)), Variant(QStringLiteral("any")), Variant()})
        EXPECT_NE(session->NewTask(key, QStringLiteral("Task"), nullptr, QString()), nullptr);
    // Fixed answers: started without a call to Start, never in the way of a close, and no item
    // opened.
    EXPECT_TRUE(session->Started());
    EXPECT_FALSE(session->CancelClose(true));
    EXPECT_FALSE(session->OpenFolderItem(FolderItem::FromPath(root)));
    EXPECT_EQ(session->ToString(), QStringLiteral("Quillmate"));
    session->Destructor();
}

TEST_F(TestSessionTest, TheExchangeFolderIsMadeInThePersistentTempFolderOrLoggedAsFailed)
{
    // The exchange folder is made inside this one, so it has to be set before Setup.
    VizuModule_FolderItem::g_PersistentTempFolder =
        FolderItem::FromPath(Path(QStringLiteral("temp/persistent")));
    QMSessionIPC::Setup();
    ASSERT_NE(QMSessionIPC::IPCFolder(), nullptr);
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("temp/persistent/IPC"))).isDir());
    sessiontest::WriteText(Path(QStringLiteral("temp/persistent/IPC/waiting.qmcm")), QStringLiteral("x"));
    EXPECT_FALSE(QMSessionIPC::HasIPCFiles());
    // Clears the folder, so the null found after the second Setup comes from its failure and is no
    // leftover.
    QMSessionIPC::Takedown();
    EXPECT_EQ(QMSessionIPC::IPCFolder(), nullptr);

    // A persistent temp folder that cannot be made.
    sessiontest::WriteText(Path(QStringLiteral("blocker")), QStringLiteral("a file"));
    // The parent is a plain file, so no folder can be made beneath it.
    VizuModule_FolderItem::g_PersistentTempFolder =
        FolderItem::FromPath(Path(QStringLiteral("blocker/persistent")));
    QMSessionIPC::Setup();
    EXPECT_EQ(QMSessionIPC::IPCFolder(), nullptr);
    EXPECT_EQ(Lines(Level::Error)
                  .filter(QStringLiteral("QMSessionIPC.SetupIPCFolder : Failed to setup IPC folder."))
                  .size(),
              1);
    // This variable is shared by the whole program and would otherwise carry the broken path into
    // later tests.
    VizuModule_FolderItem::g_PersistentTempFolder.reset();
}

} // namespace
