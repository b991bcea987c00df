// What the session answers its windows, tasks and model objects: the current
// Frettle Set and assignment, their titles, dialog folders, the read-me page
// and the names of its windows.

#include "app/SessionTestSupport.h"
#include "model/spreads/QMSpreads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace sessiontest;

namespace {

using SessionAccessors = SessionFixture;

QString Desktop()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

TEST_F(SessionAccessors, TitlesJoinTheSetAndTheAssignmentAndNeverShowEmptyBrackets)
{
    const auto session = NewSession();
    // Nothing open: the empty set's name and a detached assignment's title,
    // each call logging the missing assignment again.
    EXPECT_EQ(session->GetCurrentAssignmentTitle(), QStringLiteral(" : "));
    EXPECT_EQ(session->GetCurrentAssignmentSpreadTitle(), QStringLiteral(" : "));
    EXPECT_EQ(LinesContaining(Level::Error, QStringLiteral("FrettleSet has no current assignment!")).size(),
              3);

    const auto set = session->GetCurrentFrettleSet();
    const FolderItemPtr letters = MakeFrettleSet(QStringLiteral("Letters"));
    // An assignment opens only beside its original package.
    QFile original(letters->NativePath() + QStringLiteral("/Base/Original.idml"));
    ASSERT_TRUE(original.open(QIODevice::WriteOnly));
    original.close();
    ASSERT_TRUE(set->OpenFolder(letters, false));
    const auto member = AddMember(session);
    ASSERT_TRUE(member->OpenAssignmentFolder(MakeFolder(QStringLiteral("Member")), set->GetBaseAssignment()));
    member->SetPref(QStringLiteral("Name"), QStringLiteral("Proofs"));
    // An assignment has a title only once its packages are loaded.
    EXPECT_EQ(session->GetCurrentAssignmentTitle(), QStringLiteral("Letters : "));
    EXPECT_EQ(session->GetCurrentAssignmentSpreadTitle(), session->GetCurrentAssignmentTitle());
}

TEST_F(SessionAccessors, ACurrentSpreadAddsItsTitleInBrackets)
{
    const auto session = NewSession();
    const auto member = AddMember(session);
    ASSERT_TRUE(member->cp_Spreads()->LoadArray(QStringList{kOnePageSpread}));
    member->cp_Spreads()->SelectCurrentByIdx(0);
    const QString spreadTitle = member->cp_Spreads()->GetCurrentSpreadTitle();
    ASSERT_FALSE(spreadTitle.isEmpty());
    EXPECT_EQ(session->GetCurrentAssignmentSpreadTitle(), session->GetCurrentAssignmentTitle() +
                                                              QStringLiteral(" (") + spreadTitle +
                                                              QStringLiteral(")"));
}

TEST_F(SessionAccessors, ACurrentAssignmentIsAlwaysAnswered)
{
    const auto session = NewSession();
    const auto fake = session->GetCurrentAssignment();
    ASSERT_TRUE(fake);
    EXPECT_NE(session->GetCurrentAssignment(), fake);
    EXPECT_FALSE(session->HasCurrentAssignment());
    const auto member = AddMember(session);
    EXPECT_TRUE(session->HasCurrentAssignment());
    EXPECT_EQ(session->GetCurrentAssignment(), member);
    // A current entry that fails its check is still current, but a detached
    // assignment is answered in its place.
    member->SetID(-1);
    EXPECT_TRUE(session->HasCurrentAssignment());
    EXPECT_NE(session->GetCurrentAssignment(), member);
}

// A dialog given no existing folder would start in the working folder (the
// program's own, or the checkout): without a remembered folder it starts on
// the Desktop, or in the home folder where there is no Desktop.
TEST_F(SessionAccessors, DialogFoldersComeFromTheirKeysOrTheDesktop)
{
    const auto session = NewSession();
    const QString key = QStringLiteral("QM1.9.6_InitDir_SendBackAssignment");
    ASSERT_FALSE(QFileInfo::exists(Desktop())) << "the test's home has no Desktop yet";
    const FolderItemPtr homeless = session->GetDialogInitialDirectory(key);
    ASSERT_TRUE(homeless);
    EXPECT_EQ(homeless->NativePath(), QDir::homePath());
    ASSERT_TRUE(QDir().mkpath(Desktop()));
    log.Clear();
    const FolderItemPtr unset = session->GetDialogInitialDirectory(key);
    ASSERT_TRUE(unset);
    EXPECT_EQ(unset->NativePath(), Desktop());
    EXPECT_EQ(
        LinesContaining(Level::Warning, QStringLiteral("QMSession.GetDialogInitialDirectory")),
        QStringList{"QMSession.GetDialogInitialDirectory : No dialog directory defined, using desktop."});
    EXPECT_TRUE(
        Lines(Level::Info)
            .contains(QStringLiteral("QMSession.GetDialogInitialDirectory : Getting dialog directory for: ") +
                      key));

    const FolderItemPtr chosen = MakeFolder(QStringLiteral("Returns"));
    session->SetDialogInitialDirectory(key, chosen);
    EXPECT_TRUE(qmtest::ReadText(Path(QStringLiteral("prefs/Quillmate.Prefs"))).contains(key));
    EXPECT_EQ(session->GetDialogInitialDirectory(key)->NativePath(), chosen->NativePath());
    // A remembered folder that is gone is no place to start.
    ASSERT_TRUE(QDir(chosen->NativePath()).removeRecursively());
    EXPECT_EQ(session->GetDialogInitialDirectory(key)->NativePath(), Desktop());
    session->SetDialogInitialDirectory(key, nullptr);
    EXPECT_EQ(session->GetDialogInitialDirectory(key)->NativePath(), Desktop());
    // A declared key starts without a warning where the session's set-up found
    // the Desktop: the home folder, for there was none then.
    log.Clear();
    EXPECT_EQ(
        session->GetDialogInitialDirectory(QStringLiteral("QM1.2.2_InitDir_OpenFrettleSet"))->NativePath(),
        QDir::homePath());
    EXPECT_TRUE(Lines(Level::Warning).isEmpty());
}

TEST_F(SessionAccessors, OnlyWindowOneIsTheSessionsOwn)
{
    const auto session = NewSession();
    EXPECT_EQ(session->GetWindowName(1), QStringLiteral("Assignments"));
    EXPECT_EQ(session->GetWindowUserPrefKey(1), QStringLiteral("QM1.2.2_WindowPosition_Assignments"));
    log.Clear();
    EXPECT_EQ(session->GetWindowUserPrefKey(2), QString());
    EXPECT_TRUE(log.Messages().isEmpty());
    EXPECT_EQ(session->GetWindowName(2), QString());
    EXPECT_EQ(Lines(Level::Error), QStringList{"QMSession.GetWindowName : Unknown Window ID: 2"});
}

TEST_F(SessionAccessors, TheReadMeIsAPageInsideAFolderOfTheSameName)
{
    const auto session = NewSession();
    EXPECT_EQ(session->GetReadMePage(), nullptr);
    const QString page =
        Path(QStringLiteral("resources/Documentation/QuillmateReadMe.html/QuillmateReadMe.html"));
    WriteText(page, QStringLiteral("<html></html>"));
    const FolderItemPtr found = session->GetReadMePage();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->NativePath(), page);
}

// ---- A Frettle Set whose folder went away ------------------------------------------------

class VanishedFrettleSet : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        session = NewSession();
        set = session->GetCurrentFrettleSet();
        folder = MakeFrettleSet(QStringLiteral("Letters"));
        ASSERT_TRUE(set->OpenFolder(folder, false));
        ASSERT_TRUE(QDir(folder->NativePath()).removeRecursively());
    }
    std::shared_ptr<QMSession> session;
    std::shared_ptr<QMFrettleSet> set;
    FolderItemPtr folder;
};

TEST_F(VanishedFrettleSet, ASetWithNothingUnsavedIsReplacedByAnEmptyOne)
{
    const auto replaced = session->GetCurrentFrettleSet();
    EXPECT_NE(replaced, set);
    EXPECT_FALSE(replaced->IsOpen());
    EXPECT_EQ(session->GetCurrentFrettleSet(), replaced);
    EXPECT_EQ(LinesContaining(Level::Error, QStringLiteral("Creating one now.")).size(), 1);
}

TEST_F(VanishedFrettleSet, ASetWithUnsavedChangesIsKeptAndTheFaultLogged)
{
    const auto kept = [&] {
        const bool same = session->GetCurrentFrettleSet() == set;
        const bool logged =
            !LinesContaining(Level::Error, QStringLiteral("has unsaved changes, keeping it")).isEmpty();
        log.Clear();
        return same && logged && set->IsOpen();
    };
    // Added to the set itself: asking the session would replace it first.
    const auto member = QMAssignment::New(session);
    set->AddData(member, true);
    member->SetDirty();
    EXPECT_TRUE(kept()) << "a member's changes";
    member->ClearLoad();
    set->SetDirty();
    EXPECT_TRUE(kept()) << "the set's own changes";
}

} // namespace
