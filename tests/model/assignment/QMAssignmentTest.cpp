#include "model/assignment/QMAssignment.h"

#include "library/core/VizuInterfaces.h"
#include "library/files/VizuModule_Log.h"
#include "model/assignment/QMModule_LoadInfo.h"
#include "model/ModelTestSupport.h"
#include "model/SpreadFixtures.h"
#include "model/spreads/QMSpreads.h"
#include "model/stories/QMStories.h"
#include "tests/common/IdmlPackages.h"

#include <QFile>
#include <vector>

using VizuModule_Log::e_Level;

using namespace modeltest;

TEST(QMAssignment, OwnsItsCollectionsAndNotifiesThroughItsSession)
{
    AssignmentOfSession owner;
    const auto& assignment = owner.assignment;
    ASSERT_TRUE(assignment->cp_Styles());
    ASSERT_TRUE(assignment->cp_CombStyles());
    ASSERT_TRUE(assignment->cp_Colors());
    ASSERT_TRUE(assignment->cp_Spreads());
    EXPECT_TRUE(assignment->cp_Spreads()->IsValid());
    // Each collection is bound to the assignment.
    EXPECT_TRUE(assignment->cp_Styles()->IsValid());
    EXPECT_TRUE(assignment->cp_CombStyles()->IsValid());
    EXPECT_TRUE(assignment->cp_Colors()->IsValid());
    EXPECT_EQ(assignment->cp_Session(), owner.session);

    assignment->NotifyAllListeners(QStringLiteral("Hello"));
    EXPECT_EQ(owner.session->messages, QStringList{QStringLiteral("Hello")});

    // Without its session nothing is delivered, and nothing fails.
    owner.session.reset();
    assignment->NotifyAllListeners(QStringLiteral("Nobody"));
}

TEST(QMAssignment, DestructorTearsDownWhatItHolds)
{
    AssignmentOfSession owner;
    const auto& assignment = owner.assignment;
    assignment->cp_Colors()->Load(ReadFixture(QStringLiteral("Graphic.xml")));
    const QMColorPtr red = assignment->cp_Colors()->GetColorByID(Variant(QStringLiteral("Color/Red")));
    const std::weak_ptr<QMCombStyles> registry = assignment->cp_CombStyles();
    ASSERT_TRUE(red);

    assignment->Destructor();
    EXPECT_FALSE(assignment->cp_Styles());
    EXPECT_FALSE(assignment->cp_CombStyles());
    EXPECT_FALSE(assignment->cp_Colors());
    EXPECT_FALSE(assignment->cp_Spreads());
    EXPECT_FALSE(assignment->cp_Stories());
    EXPECT_FALSE(assignment->cp_Session());
    EXPECT_TRUE(registry.expired());
    // The swatches were destroyed with their set.
    VizuModule_Log::TestCapture quiet;
    EXPECT_FALSE(red->IsValid());
}

TEST(QMAssignment, NamesItsWindowsForTheWindowManager)
{
    AssignmentOfSession owner;
    const auto& assignment = owner.assignment;
    const struct
    {
        int id;
        const char* name;
        const char* key;
    } windows[] = {
        {101, "0_Preview", "QM1.2.2_WindowPosition_Preview"},
        {102, "0_Properties", "QM1.2.2_WindowPosition_Properties"},
        {103, "0_StoryList", "QM1.2.2_WindowPosition_StoryList"},
        {104, "0_StyleList", "QM1.2.2_WindowPosition_StyleList"},
        {105, "0_SpreadList", "QM1.2.2_WindowPosition_SpreadList"},
        {106, "0_Frettling", "QM1.2.2_WindowPosition_Frettling"},
        // Another window's name part comes from the session, still under the assignment's number.
        {107, "0_", ""},
    };
    for (const auto& window : windows) {
        EXPECT_EQ(assignment->GetWindowName(window.id), QString::fromLatin1(window.name)) << window.id;
        EXPECT_EQ(assignment->GetWindowUserPrefKey(window.id), QString::fromLatin1(window.key)) << window.id;
    }
}

namespace {

class AssignmentFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = qmtest::MakeTempFolder(QStringLiteral("assignment"));
        m_owner.assignment->OpenAssignmentFolder(FolderItem::FromPath(m_folder), nullptr);
        QMModule_LoadInfo::Clear();
    }
    void TearDown() override { QMModule_LoadInfo::Clear(); }

    // The assignment's original package with these entries.
    void WriteOriginal(const std::vector<qmtest::PackageEntry>& entries)
    {
        ASSERT_TRUE(qmtest::WritePackage(m_folder + QStringLiteral("/Original.idml"), entries));
    }
    QStringList SpreadIDs()
    {
        QStringList ids;
        const auto spreads = m_owner.assignment->cp_Spreads();
        for (int32_t i = 0; i <= spreads->GetDataBound(); ++i)
            ids << spreads->GetSpreadByIdx(i)->cp_ID();
        return ids;
    }
    static QByteArray DesignMap(const QStringList& spreads)
    {
        QByteArray map = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Document "
                         "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" Self=\"d\">\n";
        for (const QString& spread : spreads)
            map += (spread.startsWith("MasterSpreads/") ? "<idPkg:MasterSpread src=\""
                                                        : "<idPkg:Spread src=\"") +
                   spread.toUtf8() + "\"/>\n";
        return map + "</Document>";
    }
    static QByteArray Preferences(const char* documentPreference, bool view = true)
    {
        return QByteArray("<idPkg:Preferences xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/"
                          "packaging\">") +
               documentPreference + (view ? "<ViewPreference/>" : "") + "</idPkg:Preferences>";
    }
    static qmtest::PackageEntry Spread(const char* name, const char* self, const char* page,
                                       bool master = false)
    {
        return {QString::fromLatin1(name),
                LetterSpreadXml(QString::fromLatin1(self), {QString::fromLatin1(page)}, {}, master).toUtf8()};
    }

    AssignmentOfSession m_owner;
    UserPreferences m_preferences;
    QString m_folder;
};

} // namespace

TEST_F(AssignmentFolder, NamesItsFilesByItsPreferencesAndAsksItsBaseFirst)
{
    const auto& assignment = m_owner.assignment;
    EXPECT_EQ(assignment->GetFolderItem("PreviewsFolder")->NativePath(),
              m_folder + QStringLiteral("/Previews"));
    EXPECT_EQ(assignment->GetFolderItem("OriginalFile")->NativePath(),
              m_folder + QStringLiteral("/Original.idml"));
    {
        VizuModule_Log::TestCapture log;
        EXPECT_FALSE(assignment->GetFolderItem("IndexFile"));
        EXPECT_EQ(log.Messages(e_Level::Warning),
                  QStringList{"QMAssignment.GetPref : Invalid QMAssignment preference: IndexFile"});
        EXPECT_FALSE(assignment->GetFolderItem("IndexFile"));
        EXPECT_EQ(log.Messages().size(), 1);
    }
    assignment->SetPref("NotesFile", Variant(QStringLiteral("Notes.xml")));

    // A member takes every file but its edited package and notes from its Base.
    const QString memberFolder = qmtest::MakeTempFolder(QStringLiteral("member"));
    AssignmentOfSession member;
    member.assignment->OpenAssignmentFolder(FolderItem::FromPath(memberFolder), assignment);
    member.assignment->SetPref("NotesFile", Variant(QStringLiteral("Notes.xml")));
    member.assignment->SetPref("FrettledFile", Variant(QStringLiteral("Frettled.idml")));
    EXPECT_EQ(member.assignment->GetFolderItem("PreviewsFolder")->NativePath(), m_folder + "/Previews");
    EXPECT_EQ(member.assignment->GetFolderItem("NotesFile")->NativePath(), memberFolder + "/Notes.xml");
    EXPECT_EQ(member.assignment->GetFolderItem("FrettledFile")->NativePath(),
              memberFolder + "/Frettled.idml");
    // Where the Base names nothing, the member's own preference holds.
    assignment->SetPref("PreviewsFolder", Variant(QString()));
    EXPECT_EQ(member.assignment->GetFolderItem("PreviewsFolder")->NativePath(), memberFolder + "/Previews");

    AssignmentOfSession closed;
    VizuModule_Log::TestCapture log;
    EXPECT_FALSE(closed.assignment->GetFolderItem("PreviewsFolder"));
    EXPECT_EQ(log.Messages(e_Level::Error),
              QStringList{"QMAssignment.GetFolderItem : Assignment Folder Is nil."});
}

TEST_F(AssignmentFolder, ChangeCodesHoldUntilTheNotificationClearsEverything)
{
    const auto& assignment = m_owner.assignment;
    EXPECT_FALSE(assignment->HasChangedFor(3));
    assignment->SetChanged(QMAssignment::kChangedPreview, true);
    EXPECT_TRUE(assignment->HasChangedFor(3));
    EXPECT_FALSE(assignment->HasChangedFor(9));
    assignment->SetChanged(VizuSubjectObj::kChangedAll, true);
    EXPECT_TRUE(assignment->HasChangedFor(9));
    assignment->NotifyAllListeners(QStringLiteral("Set Spread ub3"));
    EXPECT_FALSE(assignment->HasChangedFor(9));
    EXPECT_TRUE(assignment->HasChangedFor(3));
    assignment->SetChanged(QMAssignment::kChangedPreview, false);
    EXPECT_FALSE(assignment->HasChangedFor(3));
}

TEST_F(AssignmentFolder, LoadIDMLReadsThePageSizeThenTheSpreadsInTheDocumentsOrder)
{
    // The package holds the spread files in another order than the document lists them.
    WriteOriginal({
        {"mimetype", "application/vnd.adobe.indesign-idml-package"},
        Spread("Spreads/Spread_ub0.xml", "ub0", "5"),
        Spread("Spreads/Spread_uc0.xml", "uc0", "1"),
        Spread("MasterSpreads/MasterSpread_ud0.xml", "ud0", "B", true),
        Spread("MasterSpreads/MasterSpread_ue0.xml", "ue0", "A", true),
        {"designmap.xml",
         DesignMap({"MasterSpreads/MasterSpread_ue0.xml", "MasterSpreads/MasterSpread_ud0.xml",
                    "Spreads/Spread_uc0.xml", "Spreads/Spread_ub0.xml"})},
        {"Resources/Preferences.xml",
         Preferences("<DocumentPreference PageWidth=\"612.9\" PageHeight=\"792\" FacingPages=\"false\"/>")},
    });
    ASSERT_TRUE(m_owner.assignment->LoadIDML(
        m_owner.assignment->GetFolderItem(QStringLiteral("OriginalFile")), nullptr));
    EXPECT_EQ(SpreadIDs(), QStringList({"ue0", "ud0", "uc0", "ub0"}));
    EXPECT_EQ(QMModule_LoadInfo::g_DocumentPref_PageWidth, 612);
    EXPECT_EQ(QMModule_LoadInfo::g_DocumentPref_PageHeight, 792);
    EXPECT_FALSE(QMModule_LoadInfo::g_DocumentPref_FacingPages);
}

TEST_F(AssignmentFolder, WithoutASpreadListTheSpreadsComeInPackageOrder)
{
    struct Case
    {
        const char* what;
        QByteArray designMap; // empty: none
        QByteArray preferences;
        QStringList ids;
        int pageWidth;
        bool loads = true;
    };
    const std::vector<Case> cases{
        {"no designmap",
         {},
         Preferences("<DocumentPreference PageWidth=\"500\" PageHeight=\"700\"/>"),
         {"ud0", "ub0", "uc0"},
         500},
        {"a designmap listing none",
         DesignMap({}),
         Preferences("<DocumentPreference PageWidth=\"-5\" PageHeight=\"7\"/>"),
         {"ud0", "ub0", "uc0"},
         -5},
        {"a designmap that is no XML",
         "<Document",
         Preferences("<DocumentPreference PageWidth=\"500\"/>", false),
         {"ud0", "ub0", "uc0"},
         -1},
        {"a designmap naming a missing file",
         DesignMap({"Spreads/Spread_uc0.xml", "Spreads/Spread_gone.xml", "Spreads/Spread_ub0.xml"}),
         "<Preferences",
         {},
         -1,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<qmtest::PackageEntry> entries{
            {"mimetype", "application/vnd.adobe.indesign-idml-package"},
            Spread("MasterSpreads/MasterSpread_ud0.xml", "ud0", "A", true),
            Spread("Spreads/Spread_ub0.xml", "ub0", "5"),
            Spread("Spreads/Spread_uc0.xml", "uc0", "1"),
            {"Resources/Preferences.xml", c.preferences},
        };
        if (!c.designMap.isEmpty()) entries.push_back({"designmap.xml", c.designMap});
        WriteOriginal(entries);
        QMModule_LoadInfo::Clear();
        m_owner.assignment->cp_Spreads()->Clear();
        VizuModule_Log::TestCapture log;
        // Document preferences that are no XML fail the load before any spread is read.
        EXPECT_EQ(m_owner.assignment->LoadIDML(
                      m_owner.assignment->GetFolderItem(QStringLiteral("OriginalFile")), nullptr),
                  c.loads);
        EXPECT_EQ(SpreadIDs(), c.ids);
        EXPECT_EQ(QMModule_LoadInfo::g_DocumentPref_PageWidth, c.pageWidth);
    }
}

TEST_F(AssignmentFolder, AnOriginalThatCannotBeReadLoadsNothing)
{
    VizuModule_Log::TestCapture log;
    EXPECT_FALSE(m_owner.assignment->LoadIDML(
        m_owner.assignment->GetFolderItem(QStringLiteral("OriginalFile")), nullptr));
    EXPECT_EQ(log.Messages(e_Level::Error).filter("QMAssignment.LoadIDML : The package").size(), 1);
    QFile broken(m_folder + QStringLiteral("/Original.idml"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a zip archive");
    broken.close();
    EXPECT_FALSE(m_owner.assignment->LoadIDML(
        m_owner.assignment->GetFolderItem(QStringLiteral("OriginalFile")), nullptr));
    EXPECT_TRUE(log.Messages(e_Level::Error).filter("not a readable zip archive").size() == 1);
    EXPECT_EQ(m_owner.assignment->cp_Spreads()->GetDataBound(), -1);
}
