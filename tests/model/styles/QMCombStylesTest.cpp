/*
 * Tests the registry that turns four style IDs (paragraph, paragraph manual, character, character
 * manual) into one numbered record. A request looks the mix up without regard to letter case; if
 * it is new, the registry gathers the attributes from the styles and their ancestors, resolves the
 * font colour through the swatches and gives the record the next ID. Since a record is made once
 * and then handed out again, swatches and styles have to be loaded before the first request.
 * Further tests cover the copied style and its messages, use from several threads, and a story
 * that loads its styles through the registry.
 */
#include "framework/XmlDocument.h"
#include "idml/IDML_CharacterStyleRun.h"
#include "idml/IDML_Story.h"
#include "library/files/VizuModule_Log.h"
#include "model/assignment/QMModule_LoadInfo.h"
#include "model/ModelTestSupport.h"

#include <atomic>
#include <QSet>
#include <random>
#include <thread>
#include <vector>

using VizuModule_Log::e_Level;
using namespace modeltest;

namespace {

// The ID keeps the escaped colons of a grouped style, whereas the name attribute expected below is
// the last part alone: "Body" here, "Strong" for the character style.
const QString kBody = QStringLiteral("ParagraphStyle/Text%3aBody%3aBody");
const QString kNormal = QStringLiteral("ParagraphStyle/$ID/NormalParagraphStyle");
const QString kNoCharacterStyle = QStringLiteral("CharacterStyle/$ID/[No character style]");
const QString kEmphasis = QStringLiteral("CharacterStyle/Emphasis");
const QString kStrong = QStringLiteral("CharacterStyle/Inline%3aStrong");
// The manual styles aren't in the fixture file; SetUp registers both under these IDs.
const QString kCharacterManual = QStringLiteral("CharacterManualStyle/1");
const QString kParagraphManual = QStringLiteral("ParagraphManualStyle/1");

// Index and ID conversions are the registry's own business; the tests look at them.
class OpenCombStyles : public QMCombStyles
{
public:
    using QMCombStyles::GetIDFromIdx;
    using QMCombStyles::GetIdxFromID;
};

// An assignment with the fixture's swatches and document styles and one
// manual style of each kind, as the stories would register them.
class QMCombStylesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The load information is shared by the whole program, so it is cleared before and after
        // each test to keep one test from influencing the next.
        QMModule_LoadInfo::Clear();
        // The swatch fixture brings warnings and an error of its own; the capture takes them in
        // while the data is loaded.
        VizuModule_Log::TestCapture quiet;
        owner.assignment->cp_Colors()->Load(ReadFixture(QStringLiteral("Graphic.xml")));
        owner.assignment->cp_Styles()->Load(ReadFixture(QStringLiteral("Styles.xml")));
        // 14 differs from the 10 points the style chains give, so a test can tell which style
        // decided.
        owner.assignment->cp_Styles()->AddOrFindStyle(
            IDML_Style::New(kCharacterManual, Entries({{"PointSize", "14"}})), false);
        // Sets the two attributes that the paragraph chain and one character style also answer, so
        // the rank of this style shows in both directions.
        owner.assignment->cp_Styles()->AddOrFindStyle(
            IDML_Style::New(kParagraphManual,
                            Entries({{"FontStyle", "Bold"}, {"Capitalization", "SmallCaps"}})),
            false);
    }
    void TearDown() override { QMModule_LoadInfo::Clear(); }

    AssignmentOfSession owner;
    // Read from the owner's assignment, so it has to be declared after the owner.
    std::shared_ptr<QMCombStyles> registry = owner.assignment->cp_CombStyles();
};

} // namespace

TEST_F(QMCombStylesTest, TheFirstStyleInOrderWithAValueDecidesEachAttribute)
{
    // The search goes through the character manual style, the character style with its ancestors,
    // the paragraph manual style, then the paragraph style with its ancestors, and stops at the
    // first that has the attribute. For the point size 14 of the character manual style beats 10.
    // For the font style "Italic" from the character chain beats "Bold" of the paragraph manual
    // style, which counts once the character style is the built-in empty one.
    const struct
    {
        QString paragraph, paragraphManual, character, characterManual;
        const char* key;
        const char* value;
    } cases[] = {
        // A "false" of the character style counts and ends the search.
        {kBody, {}, kEmphasis, {}, "Underline", "false"},
        {kBody, {}, kNoCharacterStyle, {}, "Underline", "true"},
        {kNormal, {}, kNoCharacterStyle, {}, "Underline", "false"},
        // An ancestor of the character style beats the paragraph manual style.
        {kBody, kParagraphManual, kStrong, {}, "FontStyle", "Italic"},
        {kBody, kParagraphManual, kNoCharacterStyle, {}, "FontStyle", "Bold"},
        // The paragraph manual style beats the paragraph chain, which is walked two levels up.
        {kBody, kParagraphManual, kNoCharacterStyle, {}, "Capitalization", "SmallCaps"},
        {kBody, {}, kNoCharacterStyle, {}, "Capitalization", "Normal"},
        // The character manual style beats everything.
        {kBody, kParagraphManual, kStrong, kCharacterManual, "PointSize", "14"},
        {kBody, {}, kStrong, {}, "PointSize", "10"},
        {kBody, {}, kStrong, {}, "FontName", "Times"},
        {kBody, {}, kStrong, {}, "FontDisplay", "Times"},
        {kBody, {}, kStrong, {}, "FontSizeUnit", "pt"},
        {kBody, {}, kStrong, {}, "FillColor", "Color/Red"},
        {kBody, {}, kNoCharacterStyle, {}, "FillColor", "Color/Black"},
        {kBody, {}, kStrong, {}, "FillTint", "-1"},
        // The layout application writes "StrikeThru".
        {kBody, {}, kStrong, {}, "Strikethru", "true"},
        {kBody, {}, kStrong, {}, "Justification", "LeftAlign"},
        // The names come from the two chains alone, never from the manual styles.
        {kBody, kParagraphManual, kStrong, kCharacterManual, "ParaStyleName", "Body"},
        {kBody, kParagraphManual, kStrong, kCharacterManual, "CharStyleName", "Strong"},
        {kNormal, {}, kEmphasis, {}, "ParaStyleName", "$ID/NormalParagraphStyle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.paragraph + QLatin1Char(';') + c.paragraphManual + QLatin1Char(';') + c.character +
                      QLatin1Char(';') + c.characterManual + QStringLiteral(" ") + QString::fromUtf8(c.key))
                         .toStdString());
        // Several rows ask for the same mix with another key. They get the record made by the
        // first of them, so the rows don't depend on their order.
        const QMCombStylePtr record =
            registry->GetStyle(c.paragraph, c.paragraphManual, c.character, c.characterManual);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->Attrib(QString::fromUtf8(c.key)).ToText(), QString::fromUtf8(c.value));
    }
    // The font colour is not an attribute of a style: the registry looks up the swatch named by
    // the fill colour, here "Color/Red", and stores its RGB value.
    EXPECT_EQ(
        Color::FromVariant(registry->GetStyle(kBody, {}, kStrong, {})->Attrib(QStringLiteral("FontColor"))),
        Color::FromRGB(255, 0, 0));
    // Black has to be stored as a number. Empty text is what a missing swatch leaves, and the two
    // must stay distinguishable.
    EXPECT_TRUE(registry->GetStyle(kBody, {}, kNoCharacterStyle, {})
                    ->Attrib(QStringLiteral("FontColor"))
                    .IsNumeric());
}

TEST_F(QMCombStylesTest, BrokenChainsAndMissingSwatchesAreLoggedOnce)
{
    // In these cases the applied style itself exists, and the fault lies further on, in an
    // ancestor or a swatch. The record is then completed with what can be found: the last one
    // still gets "Normal" from the paragraph chain.
    const struct
    {
        QString character;
        const char* capitalization;
        QStringList log;
    } cases[] = {
        // The walk ends at the missing ancestor; what was gathered counts.
        {QStringLiteral("CharacterStyle/Orphan"),
         "SmallCaps",
         {QStringLiteral("QMCombStyles.GetStyle : Style: CharacterStyle/Missing Is nil.")}},
        // A circle ends where it begins to repeat.
        {QStringLiteral("CharacterStyle/CycleA"),
         "AllCaps",
         {QStringLiteral("QMCombStyles.GetStyle : BasedOn cycle of Style: CharacterStyle/CycleA at "
                         "CharacterStyle/CycleA")}},
        {QStringLiteral("CharacterStyle/Ghost"),
         "Normal",
         {QStringLiteral("QMCombStyles.GetStyle : Color data is nil for: Color/Ghost")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.character.toStdString());
        // A new capture for each case, opened before the first request, because that is the
        // request that walks the chains and logs.
        VizuModule_Log::TestCapture capture;
        const QMCombStylePtr record = registry->GetStyle(kBody, {}, c.character, {});
        EXPECT_EQ(record->Attrib(QStringLiteral("Capitalization")).ToText(),
                  QString::fromUtf8(c.capitalization));
        // Messages of every level are compared, so an additional warning would fail as well.
        EXPECT_EQ(capture.Messages(), c.log);
        capture.Clear();
        // The second request finds the finished record and doesn't walk the chain again, hence the
        // silence. A message for each request would flood the log, since many ranges share one
        // mix.
        EXPECT_EQ(registry->GetStyle(kBody, {}, c.character, {}), record);
        EXPECT_TRUE(capture.Messages().isEmpty());
    }
    const QMCombStylePtr ghost = registry->GetStyle(kBody, {}, QStringLiteral("CharacterStyle/Ghost"), {});
    // The missing swatch leaves the colour empty and doesn't replace it by black.
    EXPECT_EQ(ghost->Attrib(QStringLiteral("FontColor")).ToText(), QString());
}

TEST_F(QMCombStylesTest, AMissingStyleGivesARecordWithItsIDsButNoAttributes)
{
    // Unlike a missing ancestor, a missing applied style leaves all display attributes blank, even
    // those the two manual styles could have supplied. It makes no difference whether the
    // paragraph or the character style is the missing one.
    const struct
    {
        QString paragraph, character, missing;
    } cases[] = {
        {kBody, QStringLiteral("CharacterStyle/Nope"), QStringLiteral("CharacterStyle/Nope")},
        {QStringLiteral("ParagraphStyle/Nope"), kEmphasis, QStringLiteral("ParagraphStyle/Nope")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing.toStdString());
        VizuModule_Log::TestCapture capture;
        const QMCombStylePtr record =
            registry->GetStyle(c.paragraph, kParagraphManual, c.character, kCharacterManual);
        ASSERT_TRUE(record);
        EXPECT_EQ(capture.Messages(e_Level::Error),
                  QStringList{QStringLiteral("QMCombStyles.GetStyle : Style: ") + c.missing +
                              QStringLiteral(" Is nil.")});
        // The record is a regular one with a positive ID, so text that refers to it can still be
        // resolved.
        EXPECT_GE(record->cp_ID(), 1);
        // The missing ID is kept in the hash text as requested. That is how the same mix is found
        // again and how the original IDs survive.
        EXPECT_EQ(record->GetHashCode(), c.paragraph + QLatin1Char(';') + kParagraphManual +
                                             QLatin1Char(';') + c.character + QLatin1Char(';') +
                                             kCharacterManual + QLatin1Char(';'));
        // No display attributes, and reading them logs nothing.
        capture.Clear();
        for (const QString& key : QMCombStyles::AttribKeys())
            EXPECT_EQ(record->Attrib(key).ToText(), QString()) << key.toStdString();
        // The name attributes are blank too, and an empty character name gives an empty name.
        EXPECT_EQ(record->GetName(), QString());
        EXPECT_TRUE(capture.Messages().isEmpty());
        // The same record, without a message, the next time.
        EXPECT_EQ(registry->GetStyle(c.paragraph, kParagraphManual, c.character, kCharacterManual), record);
        EXPECT_TRUE(capture.Messages().isEmpty());
    }
}

TEST_F(QMCombStylesTest, IDsCountFromOneInOrderOfCreationAndAgainAfterClear)
{
    // A registry of its own, made through the derived class, because the conversions between index
    // and ID can't be called from outside on the plain one.
    const auto open = QMDataSet::New<OpenCombStyles>(owner.assignment);
    // The second round repeats the same requests after Clear and must get the same numbers, which
    // shows that the counter starts again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(open->GetStyle(kBody, {}, kStrong, {})->cp_ID(), 1);
        EXPECT_EQ(open->GetStyle(kBody, {}, kEmphasis, {})->cp_ID(), 2);
        // An empty manual ID and a non-empty one are different mixes.
        EXPECT_EQ(open->GetStyle(kBody, {}, kStrong, kCharacterManual)->cp_ID(), 3);
        // A known mix returns its old ID and uses up no number, so the bound below is still 2 for
        // three records.
        EXPECT_EQ(open->GetStyle(kBody, {}, kStrong, {})->cp_ID(), 1);
        EXPECT_EQ(open->GetDataBound(), 2);
        EXPECT_EQ(std::dynamic_pointer_cast<QMCombStyle>(open->GetDataByIdx(2))->cp_ID(), 3);
        // IDs start at 1 and indexes at 0, so the two differ by one in both directions: index 0 is
        // ID 1.
        EXPECT_EQ(open->GetIDFromIdx(0).ToInt32(), 1);
        EXPECT_EQ(open->GetIdxFromID(1), 0);
        open->Clear();
    }
    // The story loader's view: the record's ID.
    EXPECT_EQ(open->GetCombinedStyleID(kBody, {}, kStrong, {}), 1);
    // The registry was cleared at the end of the loop, so these calls make the missing records
    // themselves. The repeated mix gives 1 again.
    EXPECT_EQ(open->GetCombinedStyleID(kBody, {}, kEmphasis, {}), 2);
    EXPECT_EQ(open->GetCombinedStyleID(kBody, {}, kStrong, {}), 1);
}

TEST_F(QMCombStylesTest, TheSameMixInAnyLetterCaseIsOneRecordNumberedByFirstRequest)
{
    const QStringList paragraphs{kBody, kNormal, QStringLiteral("ParagraphStyle/Heading")};
    const QStringList characters{kNoCharacterStyle, kEmphasis, kStrong,
                                 QStringLiteral("CharacterStyle/Orphan")};
    const QStringList manuals{QString(), kCharacterManual};
    // The fixed seed makes the draws the same in each run, so a failure can be repeated.
    std::mt19937 random(57);
    const auto pick = [&random](const QStringList& list) {
        const QString text = list.at(static_cast<qsizetype>(random() % list.size()));
        // About half of the IDs are turned into capitals as a whole. An empty manual ID stays
        // empty.
        return random() % 2 ? text.toUpper() : text;
    };
    // The drawn styles include one with a missing ancestor, whose messages don't matter here.
    VizuModule_Log::TestCapture quiet;
    for (int round = 0; round < 2; ++round) {
        QStringList order;
        QHash<QString, QMCombStylePtr> seen;
        for (int i = 0; i < 200; ++i) {
            const QString p = pick(paragraphs);
            const QString c = pick(characters);
            const QString m = pick(manuals);
            // The test's own idea of identity: the case-folded IDs joined together. The paragraph
            // manual ID is left out because it is empty in each request.
            const QString key = (p + QLatin1Char(';') + c + QLatin1Char(';') + m).toCaseFolded();
            const QMCombStylePtr record = registry->GetStyle(p, {}, c, m);
            ASSERT_TRUE(record);
            // A mix seen for the first time is noted with its position, which must be its ID minus
            // one from then on. For example the third new mix has to get ID 3 and keep it, however
            // often and in whatever letter case it comes back.
            if (!order.contains(key)) {
                order << key;
                seen.insert(key, record);
            }
            EXPECT_EQ(record, seen.value(key));
            EXPECT_EQ(record->cp_ID(), order.indexOf(key) + 1);
            EXPECT_EQ(registry->GetDataByIdx(record->cp_ID() - 1), record);
        }
        // At most 3 * 4 * 2 = 24 mixes are possible. The count is taken from the list, so the
        // check holds even if a draw leaves some out.
        EXPECT_EQ(registry->GetDataBound() + 1, order.size());
        registry->Clear();
    }
}

TEST_F(QMCombStylesTest, DefaultNamesAndTheKitsView)
{
    const LanguageScope language(false);
    // The registry is still empty, so the default record is made by this call.
    const QMCombStylePtr fallback = registry->GetDefault();
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->cp_ParagraphStyleID(), QStringLiteral("ParagraphStyle/$ID/[No paragraph style]"));
    EXPECT_EQ(fallback->cp_CharacterStyleID(), kNoCharacterStyle);
    // Both of its styles have names beginning with "$ID/", so the word of the current language is
    // used. The language scope above fixes it to English.
    EXPECT_EQ(fallback->GetName(), QStringLiteral("Default"));

    const QMCombStylePtr strong = registry->GetStyle(kBody, {}, kStrong, {});
    // The same registry seen through the interface it offers to the text kit, where styles are
    // known by number and name.
    const QMModule_FTC::CombinedStyleRegistry& kit = *registry;
    EXPECT_TRUE(kit.HasData());
    EXPECT_EQ(kit.GetStyleName(strong->cp_ID()), QStringLiteral("Strong"));
    EXPECT_EQ(registry->GetStyleName(fallback->cp_ID()), QStringLiteral("Default"));

    VizuModule_Log::TestCapture capture;
    // An unknown ID in a filled registry gives an empty name and one error, so callers needn't
    // check the ID first.
    EXPECT_EQ(kit.GetStyleName(99), QString());
    EXPECT_EQ(capture.Messages(e_Level::Error),
              QStringList{QStringLiteral("QMCombStyles.GetStyleName : Style: 99 Is nil.")});

    // After clearing, an ID names the record that holds it now; an unknown ID leaves nothing behind.
    registry->Clear();
    EXPECT_FALSE(kit.HasData());
    // ID 1 was the default style before Clear and belongs to no record at this moment.
    EXPECT_EQ(registry->GetStyleName(1), QString());
    const QMCombStylePtr emphasis = registry->GetStyle(kBody, {}, kEmphasis, {});
    // This record has taken over ID 1. A name remembered from before Clear, or the empty answer of
    // the look-up just above, would show here in place of the right one.
    EXPECT_EQ(registry->GetStyleName(emphasis->cp_ID()), QStringLiteral("Emphasis"));
}

TEST_F(QMCombStylesTest, CopiedStyleAndSelectionNotifyTheAssignment)
{
    // A reference to the session's own list: messages appear in it as they are sent, and clearing
    // it starts a new stretch.
    QStringList& told = owner.session->messages;
    registry->GetStyle(kBody, {}, kStrong, {});
    registry->GetStyle(kBody, {}, kEmphasis, {});
    // Creating records tells nobody; the last one made is current.
    EXPECT_TRUE(told.isEmpty());
    // Requests move the current position to the record they made, here the second, without a
    // message.
    EXPECT_EQ(registry->GetCurrentID().ToInt32(), 2);

    registry->Copy_CurrentStyle();
    // Copying the style that is already copied changes nothing, so the two calls bring one
    // message.
    registry->Copy_CurrentStyle();
    EXPECT_EQ(told, QStringList{QStringLiteral("Copied current style.")});
    EXPECT_EQ(registry->GetCopiedStyleID(), 2);
    EXPECT_EQ(registry->GetCopiedStyleIdx(), 1);
    EXPECT_TRUE(registry->HasCopiedStyle());
    EXPECT_EQ(registry->GetCopiedStyleName(), QStringLiteral("Emphasis"));

    told.clear();
    registry->SelectCurrentByID(Variant(1));
    // An unknown ID doesn't leave the old selection in place: the current style becomes none,
    // reported as -1.
    registry->SelectCurrentByID(Variant(42));
    // With no current style the copy empties the copied style. That is a change and is reported
    // once; the second call is silent again.
    registry->Copy_CurrentStyle();
    registry->Copy_CurrentStyle();
    EXPECT_EQ(told, (QStringList{QStringLiteral("Selected Style: 1"), QStringLiteral("Selected Style: -1"),
                                 QStringLiteral("Copied current style.")}));
    EXPECT_EQ(registry->GetCopiedStyleID(), -1);
    EXPECT_EQ(registry->GetCopiedStyleIdx(), -1);
    EXPECT_FALSE(registry->HasCopiedStyle());
    EXPECT_EQ(registry->GetCopiedStyleName(), QString());

    told.clear();
    // Index 0 is ID 1. Choosing ID 1 afterwards is no change, so the two calls together bring one
    // message.
    registry->SelectCopiedByIdx(0);
    EXPECT_EQ(registry->GetCopiedStyleID(), 1);
    EXPECT_EQ(registry->GetCopiedStyle()->cp_ID(), 1);
    registry->SelectCopiedByID(1);
    // The message names the requested ID 9, but the stored state becomes -1. This differs from the
    // selection of the current style, whose message already carries the -1.
    registry->SelectCopiedByID(9);
    EXPECT_EQ(told, (QStringList{QStringLiteral("Selected copied style by ID:1"),
                                 QStringLiteral("Selected copied style by ID:9")}));
    EXPECT_EQ(registry->GetCopiedStyleID(), -1);
    EXPECT_EQ(registry->GetCopiedStyleIdx(), -1);
    EXPECT_FALSE(registry->HasCopiedStyle());

    // A valid copied style is set first, so that the checks after Clear show it being dropped; it
    // was empty before.
    registry->SelectCopiedByID(2);
    EXPECT_TRUE(registry->HasCopiedStyle());
    registry->Clear();
    EXPECT_EQ(registry->GetCopiedStyleID(), -1);
    EXPECT_FALSE(registry->HasCopiedStyle());
}

TEST_F(QMCombStylesTest, ReadOnlyThroughTheDataSet)
{
    const QMCombStylePtr strong = registry->GetStyle(kBody, {}, kStrong, {});
    registry->RemoveDataByID(Variant(1));
    // The inner request makes a second record with ID 2, which explains the bound of 1 at the end.
    // Storing it under ID 1 has no effect.
    registry->SetDataByID(Variant(1), registry->GetStyle(kBody, {}, kEmphasis, {}));
    EXPECT_EQ(registry->GetDataByID(Variant(1)), strong);
    EXPECT_EQ(registry->GetDataBound(), 1);
}

// The load task creates records while the main thread draws style tags and
// builds editor styles: both caches are filled by one thread at a time.
TEST_F(QMCombStylesTest, RecordsAndCachesFilledFromSeveralThreads)
{
    const QStringList paragraphs{kBody, kNormal, QStringLiteral("ParagraphStyle/Heading")};
    const QStringList characters{kNoCharacterStyle, kEmphasis, kStrong,
                                 QStringLiteral("CharacterStyle/Ghost")};
    // One record used by all the threads, so that its kept editor styles are contended for. Its
    // mix is among those the threads draw and adds none of its own.
    const QMCombStylePtr shared = registry->GetStyle(kBody, {}, kStrong, {});
    // Done before the threads start, since the editor style takes its colour from this attribute.
    // 250 is light enough to be darkened, to 150, so the colour tells which flag a style was built
    // for.
    shared->Attrib(QStringLiteral("FontColor"), Color::FromRGB(250, 250, 250).ToVariant());
    VizuModule_Log::TestCapture quiet;
    std::vector<std::thread> threads;
    // The threads count mismatches here, and the main thread checks the sum once they have ended.
    std::atomic<int> wrongColours = 0;
    for (unsigned seed = 0; seed < 4; ++seed) {
        // The seed is copied because the loop changes it while the thread runs. The rest is used
        // by reference, which holds because the threads are joined before these variables go out
        // of scope.
        threads.emplace_back([&, seed] {
            // Each thread has its own generator; a shared one would need a lock and make the draws
            // depend on timing.
            std::mt19937 random(seed);
            for (int i = 0; i < 400; ++i) {
                const QMCombStylePtr record = registry->GetStyle(
                    paragraphs.at(static_cast<qsizetype>(random() % paragraphs.size())), {},
                    characters.at(static_cast<qsizetype>(random() % characters.size())), {});
                // Asks for the name right after the request, while other threads may be adding
                // records and names.
                registry->GetStyleName(record->cp_ID());
                const bool darken = random() % 2;
                const Color expected = darken ? Color::FromRGB(150, 150, 150) : Color::FromRGB(250, 250, 250);
                // The threads ask for both flags in turn. If one got the style another had just
                // built for the other flag, the colour would be 250 where 150 is expected, or the
                // reverse.
                if (Color::FromPacked(shared->GetRTFCharacterStyle(0, darken)->getTextColor()) != expected)
                    ++wrongColours;
                shared->GetHashCode();
            }
        });
    }
    // Needed before the results are read, and because a running std::thread that is destroyed ends
    // the program.
    for (std::thread& thread : threads)
        thread.join();
    // 3 paragraph and 4 character styles give 12 mixes, and 4 * 400 = 1600 draws from fixed seeds
    // reach them all.
    EXPECT_EQ(wrongColours, 0);
    // Every mix once, numbered without gaps.
    EXPECT_EQ(registry->GetDataBound() + 1, paragraphs.size() * characters.size());
    QSet<QString> keys;
    for (int32_t index = 0; index <= registry->GetDataBound(); ++index) {
        const auto record = std::dynamic_pointer_cast<QMCombStyle>(registry->GetDataByIdx(index));
        ASSERT_TRUE(record);
        EXPECT_EQ(record->cp_ID(), index + 1);
        // The hash texts go into a set, so two records for one mix, made by threads at the same
        // time, would leave it smaller than the registry.
        keys.insert(record->GetHashCode().toCaseFolded());
    }
    EXPECT_EQ(keys.size(), registry->GetDataBound() + 1);
}

// A story whose range applies a character style the document does not hold
// still loads all its ranges, and that range keeps its four style IDs.
TEST_F(QMCombStylesTest, ARangeWithAMissingCharacterStyleKeepsItsStyles)
{
    // The first range names a missing character style and also has a point size of its own, which
    // gives it a manual style. The second range is sound and shows that loading goes on after the
    // first.
    const XmlDocumentPtr doc = XmlDocument::Create(
        QStringLiteral("<Story Self=\"u1\"><ParagraphStyleRange AppliedParagraphStyle=\"") + kBody +
        QStringLiteral(
            "\"><CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/Nope\" PointSize=\"9\">"
            "<Content>a</Content></CharacterStyleRange>"
            "<CharacterStyleRange AppliedCharacterStyle=\"") +
        kEmphasis +
        QStringLiteral("\"><Content>b</Content></CharacterStyleRange></ParagraphStyleRange></Story>"));
    // Styles and registry stay the same for both loads. The second has to find the same manual
    // style again; with a new manual ID the mix would be new, get another number and log the error
    // once more.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        const auto story = IDML_Story::New(doc->DocumentElement());
        VizuModule_Log::TestCapture capture;
        story->LoadStyles(owner.assignment->cp_Styles(), registry);
        EXPECT_EQ(capture.Messages(e_Level::Error),
                  load == 0 ? QStringList{QStringLiteral(
                                  "QMCombStyles.GetStyle : Style: CharacterStyle/Nope Is nil.")}
                            : QStringList());
        const auto ranges = story->GetCharacterStyleRuns();
        ASSERT_EQ(ranges.size(), 2);
        // In the order of the ranges: 1 for the one with the missing style, 2 for the other.
        EXPECT_EQ(story->GetUsedCombinedStyleIDs(), (QList<int32_t>{1, 2}));
        const auto missing = std::dynamic_pointer_cast<QMCombStyle>(registry->GetDataByID(Variant(1)));
        ASSERT_TRUE(missing);
        EXPECT_EQ(missing->cp_ParagraphStyleID(), kBody);
        EXPECT_EQ(missing->cp_CharacterStyleID(), QStringLiteral("CharacterStyle/Nope"));
        // The range and the record must agree on the manual style, since the record is what a
        // later step has for finding the range's point size.
        EXPECT_EQ(missing->cp_CharacterManualStyleID(), ranges.at(0)->GetManualStyleID());
        // Two empty IDs would satisfy the comparison above as well, so this makes sure there is a
        // manual style at all.
        EXPECT_FALSE(missing->cp_CharacterManualStyleID().isEmpty());
    }
}
