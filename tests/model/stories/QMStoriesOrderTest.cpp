// The program-wide sort type, the order of the stories under each type, and
// the index maps that step between the stories the preferences let through.
#include "library/localization/QMLanguage_English.h"
#include "library/localization/QMLanguage_German.h"
#include "model/StoriesTestSupport.h"

#include <map>

using namespace storiestest;

namespace {

// The sorting type is static on QMStories, so it outlives a test's collection. Each test here may
// change it freely because TearDown puts LeftTop back, also when an assertion ends the test body
// early.
class StoriesOrderTest : public StoriesFixture
{
protected:
    void TearDown() override
    {
        QMStories::SetSortingType(QMStories::LeftTop);
        StoriesFixture::TearDown();
    }
};

// Texts chosen so that the alphabetical order differs from both orders by
// position; "up" ties with "u1" on its text and its first spread.
QStringList OrderStories()
{
    return {TextStory("u1", "beta"),  TextStory("u2", "Alpha"), TextStory("u3", "alpha"),
            TextStory("u4", "gamma"), TextStory("um", "Zed"),   TextStory("up", "beta")};
}

} // namespace

// Each type is set and followed by an explicit Sort, after which the order, the change marks, the
// notification and the index map are checked together.
TEST_F(StoriesOrderTest, EachSortTypeOrdersTheStories)
{
    Load(OrderStories());
    // The alphabetical case depends on this: there "u1" at index 3 is followed by "up" at 4. With
    // pasteboard stories left out, its link would skip "up" and lead to "u4" at 5.
    StoryPreferences::Set("QM1.2.2_IncludePasteBoardStories", true);
    struct Case
    {
        QMStories::e_SortType type;
        QStringList order;
    };
    // Spread 0 holds "um"; spread 1 "up" (pasteboard, far left), "u1" (left
    // top), "u2" (right of it) and "u3" (below "u1"); spread 2 "u4" and "u1" again.
    const Case cases[] = {
        {QMStories::LeftTop, {"um", "up", "u1", "u3", "u2", "u4"}},
        {QMStories::TopLeft, {"um", "up", "u1", "u2", "u3", "u4"}},
        // Upper case first; equal texts by spread, then (a tie) by ID.
        {QMStories::Alphabetical, {"u2", "um", "u3", "u1", "up", "u4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        QMStories::SetSortingType(c.type);
        // Emptied for each case, so that the exact comparison below sees the notification of this
        // one sort.
        session->messages.clear();
        ASSERT_TRUE(Stories()->Sort());
        EXPECT_EQ(StoryIDs(*Stories()), c.order);
        EXPECT_TRUE(assignment->HasChangedFor(6));
        EXPECT_TRUE(assignment->HasChangedFor(7));
        EXPECT_EQ(session->messages, QStringList({"Set Story Sort Type"}));
        // The next map follows the new order (master and pasteboard stories allowed or not).
        const auto& next = Stories()->GetNextIndexMap();
        const auto u1 = static_cast<int32_t>(StoryIDs(*Stories()).indexOf(QStringLiteral("u1")));
        // The link is checked only when a story follows "u1". A missing "u1" doesn't slip through:
        // indexOf gives -1, which passes this test, and the map then has no such key.
        if (u1 < Stories()->GetDataBound()) {
            ASSERT_TRUE(next.contains(u1));
            EXPECT_EQ(next.at(u1), u1 + 1);
        }
    }
}

TEST_F(StoriesOrderTest, CellsOfATableTieOnTextAndSpreadAndOrderByRowThenColumn)
{
    // Four cells of equal text, two by two; their IDs run column by column.
    const QString table = storytest::StoryFile(
        Paragraph(Content("gamma") +
                  TableXml("u40", {Content("cell"), Content("cell"), Content("cell"), Content("cell")}, 2)),
        "u4");
    Load({TextStory("u1", "beta"), table});
    QMStories::SetSortingType(QMStories::Alphabetical);
    ASSERT_TRUE(Stories()->Sort());
    // "beta", "cell" and "gamma" put "u1" first and "u4" last, with the cells between. The first
    // number in a cell's ID is its column and the second its row, so row order gives i0i0, i1i0,
    // i0i1, i1i1, where sorting by ID would put i0i1 second.
    EXPECT_EQ(StoryIDs(*Stories()), QStringList({"u1", "u40i0i0", "u40i1i0", "u40i0i1", "u40i1i1", "u4"}));

    // Compared with itself a story ties; with anything but a valid story it comes first.
    const QMStoryPtr story = Story("u1");
    EXPECT_EQ(story->Compare(story), 0);
    // Both comparisons below return -1, but together they log just one error, so the exact list
    // also fails if the other one starts to log.
    VizuModule_Log::TestCapture log;
    EXPECT_EQ(story->Compare(nullptr), -1);
    EXPECT_EQ(story->Compare(std::make_shared<VizuLocation>(1, 1)), -1);
    EXPECT_EQ(log.Messages(e_Level::Error), QStringList({"QMStory.Compare : Other Story Is nil."}));
}

// A sort compares a story several times, so reading the text inside the comparison would raise the
// count above one. The test holds Sort to fetching each text once and reusing it for all
// comparisons.
TEST_F(StoriesOrderTest, AnAlphabeticalSortReadsEachTextOnce)
{
    // A pair that counts how often its edited text is read.
    struct CountingStory : QMStory
    {
        int reads = 0;
        // Counts the call and passes it on unchanged, so the stories sort as ordinary ones would.
        QString GetContents(bool showLineEnds) override
        {
            ++reads;
            return QMStory::GetContents(showLineEnds);
        }
    };
    // Starts from an empty collection, so that the sort handles only the counting stories added
    // below.
    Load({});
    std::vector<std::shared_ptr<CountingStory>> pairs;
    for (int i = 0; i < 40; ++i) {
        // 7 and 40 share no factor, so (i * 7) % 40 gives each number from 0 to 39 once: i = 0, 1,
        // 6 give 0, 7, 2. The texts are therefore distinct and are added out of order.
        const auto parsed =
            Parse(TextStory(QStringLiteral("u%1").arg(100 + i), QStringLiteral("text %1").arg((i * 7) % 40)),
                  QStringLiteral("Story"));
        // Parsed a second time from its own text, so that the two halves of the pair don't share
        // one element.
        const auto again = Parse(parsed.element.ToString());
        auto pair =
            QMStory::NewAs<CountingStory>(IDML_Story::New(parsed.element), IDML_Story::New(again.element));
        Stories()->AddData(pair, false);
        // Kept under the derived type as well, because the counter can't be reached through a
        // QMStory pointer.
        pairs.push_back(pair);
    }
    QMStories::SetSortingType(QMStories::Alphabetical);
    ASSERT_TRUE(Stories()->Sort());
    // The counts must be checked before the loop below, which calls GetContents itself and would
    // raise them.
    for (const auto& pair : pairs)
        EXPECT_EQ(pair->reads, 1) << pair->cp_ID().toStdString();
    const QStringList ids = StoryIDs(*Stories());
    // The strict comparison holds only because no two texts are equal. It compares strings, not
    // numbers, so "text 10" comes before "text 2".
    for (int i = 0; i + 1 < ids.size(); ++i)
        EXPECT_LT(Story(ids[i])->GetContents(false), Story(ids[i + 1])->GetContents(false));
}

// A text is matched regardless of case, either against the captions of the current language or
// against the preference names, which work in both languages. Any other text leaves the type alone
// and logs one warning.
TEST_F(StoriesOrderTest, TheSortTypeIsNamedByCaptionsAndPreferenceTexts)
{
    struct Case
    {
        bool german;
        const char* text;
        int32_t type; // 0: unknown, the type stays
    };
    const Case cases[] = {
        {false, "LEFT_TOP", QMStories::LeftTop},
        {false, "alpha", QMStories::Alphabetical},
        {false, "Top_Left", QMStories::TopLeft},
        {false, "Left, right, then top, bottom", QMStories::LeftTop},
        {false, "alphabetically", QMStories::Alphabetical},
        {false, "alphabetisch", 0},
        {false, "TOPLEFT", 0},
        {true, "oben, unten, dann nach links, rechts", QMStories::TopLeft},
        {true, "links, rechts, dann von oben, unten", QMStories::LeftTop},
        {true, "Alphabetically", 0},
        {true, "ALPHA", QMStories::Alphabetical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The language has to be set before the text is, since it decides which captions are
        // known: "alphabetisch" is unknown in English.
        UseLanguage(c.german);
        // Starts from a type other than the expected one, so that a call that does nothing is
        // noticed. "alpha" starts from LeftTop, "LEFT_TOP" from Alphabetical, and an unknown text
        // must leave Alphabetical in place.
        QMStories::SetSortingType(QMStories::Alphabetical == c.type ? QMStories::LeftTop
                                                                    : QMStories::Alphabetical);
        const int32_t before = QMStories::GetSortingType();
        VizuModule_Log::TestCapture log;
        QMStories::SetSortingType(QString::fromUtf8(c.text));
        EXPECT_EQ(QMStories::GetSortingType(), c.type == 0 ? before : c.type);
        EXPECT_EQ(log.Messages(e_Level::Warning).size(), c.type == 0 ? 1 : 0);
    }

    struct Named
    {
        int32_t type;
        const char* english;
        const char* german;
        const char* pref;
    };
    const Named names[] = {
        {QMStories::LeftTop, "Left, right, then top, bottom", "links, rechts, dann von oben, unten",
         "LEFT_TOP"},
        {QMStories::TopLeft, "Top, bottom, then left, right", "oben, unten, dann nach links, rechts",
         "TOP_LEFT"},
        {QMStories::Alphabetical, "Alphabetically", "alphabetisch", "ALPHA"},
    };
    // The type is set once and the language switched afterwards, so the caption must be looked up
    // at each call. The preference name is read while German is active and still has to be the
    // same fixed word.
    for (const Named& n : names) {
        QMStories::SetSortingType(static_cast<QMStories::e_SortType>(n.type));
        UseLanguage(false);
        EXPECT_EQ(QMStories::GetSortingName(), QString::fromUtf8(n.english));
        UseLanguage(true);
        EXPECT_EQ(QMStories::GetSortingName(), QString::fromUtf8(n.german));
        EXPECT_EQ(QMStories::GetSortingPrefName(), QString::fromUtf8(n.pref));
    }
    // The loop ends with German active.
    UseLanguage(false);

    // The overload taking the enum stores a value outside it unchecked. Both name getters then
    // return an empty string and log the number.
    QMStories::SetSortingType(static_cast<QMStories::e_SortType>(7));
    VizuModule_Log::TestCapture log;
    EXPECT_EQ(QMStories::GetSortingName(), QString());
    EXPECT_EQ(QMStories::GetSortingPrefName(), QString());
    EXPECT_EQ(log.Messages(e_Level::Warning),
              QStringList({"QMStories.GetSortingName : Unknown Sort Story Type:7",
                           "QMStories.GetSortingPrefName : Unknown Sort Story Type:7"}));
}

TEST_F(StoriesOrderTest, ASortBeforeAnyTypeIsSetFallsBackToAlphabeticalOnce)
{
    Load({});
    // Value initialisation gives 0, which Sort treats as not set.
    QMStories::SetSortingType(QMStories::e_SortType{});
    VizuModule_Log::TestCapture log;
    EXPECT_TRUE(Stories()->Sort());
    // The first call stores Alphabetical as the type, so the second finds one set and adds no
    // warning, though it notifies again.
    EXPECT_TRUE(Stories()->Sort());
    EXPECT_EQ(QMStories::GetSortingType(), QMStories::Alphabetical);
    EXPECT_EQ(log.Messages(e_Level::Warning),
              QStringList({"QMStories.Sort : Story Type hasn't been set! Resorting to Alphabetical."}));
    // An empty collection is sorted all the same.
    EXPECT_EQ(session->messages, QStringList({"Set Story Sort Type", "Set Story Sort Type"}));
    EXPECT_TRUE(Stories()->GetNextIndexMap().empty());
}

namespace {

// Five stories s0 to s4 left to right on spread 1; the edited copies of s1
// and s3 are empty when asked.
QStringList FiveStories(bool emptyEdits, QStringList* edited)
{
    // Both lists carry the same five IDs. The caller passes them to LoadArray joined, and the ten
    // texts become five pairs of original and edited story.
    QStringList originals;
    edited->clear();
    for (int i = 0; i < 5; ++i) {
        const QString id = QStringLiteral("s%1").arg(i);
        originals << TextStory(id, QStringLiteral("text"));
        *edited << TextStory(id, emptyEdits && (i == 1 || i == 3) ? QString() : QStringLiteral("text"));
    }
    return originals;
}

// All frames share one height and are 50 wide, with their left edges 100 apart: "s0" covers 10 to
// 60, "s1" 110 to 160, and "s4" 410 to 460. None overlap.
QStringList FiveFrames()
{
    QString frames;
    for (int i = 0; i < 5; ++i)
        frames += FrameXml(QStringLiteral("f%1").arg(i), QStringLiteral("s%1").arg(i), 0, 0, 50, 50,
                           QStringLiteral("1 0 0 1 %1 -300").arg(10 + 100 * i));
    return {LetterSpreadXml("ub0", {"1"}, frames)};
}

} // namespace

TEST_F(StoriesOrderTest, IndexMapsSkipWhatEachFilterLeavesOut)
{
    struct Case
    {
        const char* filter;
        const char* pref;
        bool byDefault;
        // Null in the "empty" case, where the filter looks at the edited text instead of a flag.
        // The loop then asks FiveStories for empty edits.
        void (*mark)(QMStory&);
    };
    const Case cases[] = {
        {"locked", "QM1.9.0_ShowLockedStories", true, [](QMStory& s) { s.SetLocked(true); }},
        {"master spread", "QM1.2.2_IncludeMasterSpreadStories", false,
         [](QMStory& s) { s.SetIsMasterStory(true); }},
        {"pasteboard", "QM1.2.2_IncludePasteBoardStories", false,
         [](QMStory& s) { s.SetIsPasteboardStory(true); }},
        {"empty", "QM1.9.0_ShowEmptyStories", true, nullptr},
    };
    using Map = std::map<int32_t, int32_t>;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        QStringList edited;
        const QStringList originals = FiveStories(!c.mark, &edited);
        {
            VizuModule_Log::TestCapture quiet;
            ASSERT_TRUE(Spreads()->LoadArray(FiveFrames()));
            ASSERT_TRUE(Stories()->LoadArray(originals + edited));
        }
        // With this order a story's index equals the number in its ID, so the maps below can be
        // read as story numbers.
        ASSERT_EQ(StoryIDs(*Stories()), QStringList({"s0", "s1", "s2", "s3", "s4"}));
        if (c.mark) {
            c.mark(*Story("s1"));
            c.mark(*Story("s3"));
        }
        StoryPreferences::Set(c.pref, true);
        // The maps are worked out ahead of time, so they are rebuilt here after the marks and the
        // preference have changed.
        Stories()->CalculateIndexes();
        EXPECT_EQ(Stories()->GetNextIndexMap(), (Map{{0, 1}, {1, 2}, {2, 3}, {3, 4}}));
        StoryPreferences::Set(c.pref, false);
        Stories()->CalculateIndexes();
        // Leaving out "s1" and "s3" doesn't renumber the others: the keys and values stay
        // positions in the full list, and the last reachable story has no entry.
        EXPECT_EQ(Stories()->GetNextIndexMap(), (Map{{0, 2}, {2, 4}}));
        EXPECT_EQ(Stories()->GetPreviousIndexMap(), (Map{{2, 0}, {4, 2}}));

        // Stepping follows the maps and does not wrap around.
        Stories()->SelectStoryByID(Variant(QStringLiteral("s0")));
        Stories()->SelectNextStory();
        EXPECT_EQ(Stories()->GetCurrentID().ToText(), QStringLiteral("s2"));
        Stories()->SelectNextStory();
        EXPECT_FALSE(Stories()->CanSelectNextStory());
        // A step with no entry in the map leaves the current story as it is, so "s4" stays.
        Stories()->SelectNextStory();
        EXPECT_EQ(Stories()->GetCurrentID().ToText(), QStringLiteral("s4"));
        Stories()->SelectPreviousStory();
        EXPECT_EQ(Stories()->GetCurrentID().ToText(), QStringLiteral("s2"));
        // Put back so that the next case runs with only its own filter changed.
        StoryPreferences::Set(c.pref, c.byDefault);
    }
    // One selectable story links to nothing.
    StoryPreferences::Set("QM1.9.0_ShowLockedStories", false);
    // Only "s4" stays unlocked, and a link needs two reachable stories.
    for (const QString id : {"s0", "s1", "s2", "s3"})
        Story(id)->SetLocked(true);
    Stories()->CalculateIndexes();
    EXPECT_TRUE(Stories()->GetNextIndexMap().empty());
    EXPECT_TRUE(Stories()->GetPreviousIndexMap().empty());
}
