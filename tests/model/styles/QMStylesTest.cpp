/*
 * Loads style sheets into the style set of a session's assignment and checks which styles it
 * holds, in what order, and how it answers lookups, refused changes and requests to add a style.
 * The fixture loads the same XML before each of its tests and keeps what was logged meanwhile, so
 * a test starts from a full set. Loading also writes the document defaults into the globals of
 * QMModule_LoadInfo, which outlive a test and are therefore cleared on both sides of it. The last
 * two tests do without the fixture because they need their own small input or only the globals.
 */
#include "library/files/VizuModule_Log.h"
#include "model/assignment/QMModule_LoadInfo.h"
#include "model/ModelTestSupport.h"

using VizuModule_Log::e_Level;
using namespace modeltest;

namespace {

class QMStylesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clearing must come before the load, since the load itself fills in the defaults that the
        // tests read.
        QMModule_LoadInfo::Clear();
        // The capture ends with this method, so its messages are copied into the fixture; a test
        // that checks later messages opens its own capture.
        VizuModule_Log::TestCapture capture;
        EXPECT_TRUE(styles->Load(ReadFixture(QStringLiteral("Styles.xml"))));
        logged = capture.Messages();
    }
    void TearDown() override { QMModule_LoadInfo::Clear(); }

    // Gives the IDs in the order of the set's keys, so comparing two lists checks order as well as
    // content.
    QStringList HeldIDs()
    {
        QStringList ids;
        for (const Variant& id : styles->GetDataKeys())
            ids << id.ToText();
        return ids;
    }

    // The owner must be declared before the styles: members are initialised in that order, and the
    // styles are taken from its assignment.
    AssignmentOfSession owner;
    std::shared_ptr<QMStyles> styles = owner.assignment->cp_Styles();
    QStringList logged;
};

} // namespace

TEST_F(QMStylesTest, EveryStyleOfItsOwnGroupsAtAnyDepthInDocumentOrder)
{
    EXPECT_TRUE(logged.isEmpty()) << logged.join(u'\n').toStdString();
    // The misplaced styles and the cell and object styles are not read.
    EXPECT_EQ(HeldIDs(), (QStringList{
                             QStringLiteral("CharacterStyle/$ID/[No character style]"),
                             QStringLiteral("CharacterStyle/Emphasis"),
                             QStringLiteral("CharacterStyle/Inline%3aStrong"),
                             QStringLiteral("CharacterStyle/Orphan"),
                             QStringLiteral("CharacterStyle/CycleA"),
                             QStringLiteral("CharacterStyle/CycleB"),
                             QStringLiteral("CharacterStyle/Ghost"),
                             QStringLiteral("ParagraphStyle/$ID/[No paragraph style]"),
                             QStringLiteral("ParagraphStyle/$ID/NormalParagraphStyle"),
                             QStringLiteral("ParagraphStyle/Text%3aBody%3aBody"),
                             QStringLiteral("ParagraphStyle/Text%3aCaption"),
                             QStringLiteral("ParagraphStyle/Heading"),
                         }));
    // The ID keeps its group path with the escaped colons, while the name is only the last part.
    const IDML_StylePtr body =
        styles->GetStyleByID(Variant(QStringLiteral("ParagraphStyle/Text%3aBody%3aBody")));
    ASSERT_TRUE(body);
    EXPECT_EQ(body->cp_Name(), QStringLiteral("Body"));
    // Indexes start at 0, so 1 is the second ID of the list above.
    EXPECT_EQ(styles->GetStyleByIdx(1)->cp_ID(), QStringLiteral("CharacterStyle/Emphasis"));
}

TEST_F(QMStylesTest, TheDefaultsAreNotedWhateverTheirLetterCase)
{
    EXPECT_EQ(QMModule_LoadInfo::g_DocumentDefaultParagraphStyle,
              QStringLiteral("ParagraphStyle/$ID/[No paragraph style]"));
    EXPECT_EQ(QMModule_LoadInfo::g_DocumentDefaultCharacterStyle,
              QStringLiteral("CharacterStyle/$ID/[No character style]"));
    // The load sets only the two document style defaults; their manual counterparts stay empty.
    EXPECT_TRUE(QMModule_LoadInfo::g_DocumentDefaultParagraphManualStyle.isEmpty());
    EXPECT_TRUE(QMModule_LoadInfo::g_DocumentDefaultCharacterManualStyle.isEmpty());
}

// Selecting, removing and replacing by ID must leave the keys and the current ID as they were.
// AddOrFindStyle and Clear do change the set, as the next test shows.
TEST_F(QMStylesTest, ReadOnlyAndNeverSelected)
{
    const QStringList before = HeldIDs();
    const Variant current = styles->GetCurrentID();
    styles->SelectCurrentByIdx(0);
    styles->RemoveDataByID(Variant(QStringLiteral("CharacterStyle/Emphasis")));
    styles->SetDataByID(Variant(QStringLiteral("CharacterStyle/Emphasis")), styles->GetStyleByIdx(0));
    EXPECT_EQ(HeldIDs(), before);
    EXPECT_EQ(styles->GetCurrentID().ToText(), current.ToText());

    VizuModule_Log::TestCapture capture;
    // A miss is an ordinary answer: a null pointer with nothing logged.
    EXPECT_FALSE(styles->GetStyleByID(Variant(QStringLiteral("CharacterStyle/Nothing"))));
    EXPECT_TRUE(capture.Messages().isEmpty());
}

// Styles are matched by their formatting, not their ID. The checks compare pointers, so they tell
// whether the caller gets back its own object, newly added, or one that was already held.
TEST_F(QMStylesTest, AddOrFindStyleFindsTheFirstEqualStyle)
{
    const auto first =
        IDML_Style::New(QStringLiteral("CharacterManualStyle/1"), Entries({{"PointSize", "14"}}));
    const auto second =
        IDML_Style::New(QStringLiteral("CharacterManualStyle/2"), Entries({{"FontStyle", "Bold"}}));
    EXPECT_EQ(styles->AddOrFindStyle(first, false), first);
    EXPECT_EQ(styles->AddOrFindStyle(second, false), second);

    // Equal formatting under another ID: the held style, and nothing added.
    const int32_t bound = styles->GetDataBound();
    const auto equalToFirst =
        IDML_Style::New(QStringLiteral("CharacterManualStyle/3"), Entries({{"PointSize", "14"}}));
    EXPECT_EQ(styles->AddOrFindStyle(equalToFirst, false), first);
    EXPECT_EQ(styles->GetDataBound(), bound);
    EXPECT_FALSE(styles->HasID(Variant(QStringLiteral("CharacterManualStyle/3"))));

    // A held style whose formatting changed is found under its new formatting.
    second->Attrib(QStringLiteral("FontStyle"), Variant(QStringLiteral("Light")));
    EXPECT_EQ(styles->AddOrFindStyle(IDML_Style::New(QStringLiteral("CharacterManualStyle/4"),
                                                     Entries({{"FontStyle", "Light"}})),
                                     false),
              second);

    VizuModule_Log::TestCapture capture;
    EXPECT_FALSE(styles->AddOrFindStyle(nullptr, false));
    // The formatting is new, so no held style matches and an add is tried; the empty ID makes it
    // fail. That logs two messages, after the single one for the null style.
    EXPECT_FALSE(styles->AddOrFindStyle(IDML_Style::New(QString(), Entries({{"A", "new"}})), false));
    EXPECT_EQ(capture.Messages(), (QStringList{
                                      QStringLiteral("VizuDataSet.AddOrFindData : in_Data Is nil."),
                                      QStringLiteral("VizuDataSet.AddData : ID is invalid."),
                                      QStringLiteral("VizuDataSet.AddOrFindData : in_Data wasn't added."),
                                  }));

    // After clearing, the index does not answer with a style no longer held.
    styles->Clear();
    const auto again =
        IDML_Style::New(QStringLiteral("CharacterManualStyle/1"), Entries({{"PointSize", "14"}}));
    // The ID and formatting equal those of the first style, so a stale index entry would return
    // that object instead of this one.
    EXPECT_EQ(styles->AddOrFindStyle(again, false), again);
}

TEST(QMStyles, AStyleWithoutIDIsRefusedAndTheFirstOfAnIDStays)
{
    AssignmentOfSession owner;
    const auto styles = owner.assignment->cp_Styles();
    VizuModule_Log::TestCapture capture;
    EXPECT_TRUE(styles->Load(
        QStringLiteral("<idPkg:Styles><RootParagraphStyleGroup>"
                       "<ParagraphStyle Name=\"no ID\"/><ParagraphStyle Self=\"ParagraphStyle/A\"/>"
                       "<ParagraphStyle Self=\"ParagraphStyle/A\" Name=\"second\"/>"
                       "</RootParagraphStyleGroup></idPkg:Styles>")));
    // Only the style without an ID is reported; the repeated ID is dropped silently, and the load
    // still succeeds.
    EXPECT_EQ(capture.Messages(), QStringList{QStringLiteral("VizuDataSet.AddData : ID is invalid.")});
    // The bound is the last index, not a count, so 0 means one held style.
    EXPECT_EQ(styles->GetDataBound(), 0);
    // The empty name proves that the first style was kept, as the duplicate is called "second".
    EXPECT_TRUE(styles->GetStyleByID(Variant(QStringLiteral("ParagraphStyle/A")))->cp_Name().isEmpty());
}

TEST(QMModule_LoadInfo, ClearSetsTheUnloadedValues)
{
    // Every value set here differs from its unloaded one, so each check shows that Clear really
    // reset it, such as the width going from 612 to -1.
    QMModule_LoadInfo::g_DocumentDefaultParagraphStyle = QStringLiteral("P");
    QMModule_LoadInfo::g_DocumentDefaultCharacterStyle = QStringLiteral("C");
    QMModule_LoadInfo::g_DocumentPref_FacingPages = false;
    QMModule_LoadInfo::g_DocumentPref_PageWidth = 612;
    QMModule_LoadInfo::g_DocumentPref_PageHeight = 792;
    QMModule_LoadInfo::Clear();
    EXPECT_TRUE(QMModule_LoadInfo::g_DocumentDefaultParagraphStyle.isEmpty());
    EXPECT_TRUE(QMModule_LoadInfo::g_DocumentDefaultCharacterStyle.isEmpty());
    EXPECT_TRUE(QMModule_LoadInfo::g_DocumentPref_FacingPages);
    EXPECT_EQ(QMModule_LoadInfo::g_DocumentPref_PageWidth, -1);
    EXPECT_EQ(QMModule_LoadInfo::g_DocumentPref_PageHeight, -1);
}
