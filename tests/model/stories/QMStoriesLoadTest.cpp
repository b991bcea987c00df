// The story collection fills: story files paired by ID in load order, cell
// and footnote stories nested in them, stories shown in anchored frames, the
// anchored items handed to one spread, a reload after a stopped load, and
// the story files of the sample packages.
#include "framework/Exceptions.h"
#include "model/StoriesTestSupport.h"
#include "tests/common/TestPaths.h"

#include <map>
#include <pugixml.hpp>
#include <QDir>
#include <QFileInfo>
#include <set>

using namespace storiestest;

namespace {

class StoriesLoadTest : public StoriesFixture
{
};

// The warnings of a load that name the stories: left empty, added twice,
// unmatched. Others (stories without outlines) are not this table's concern.
QStringList PairingWarnings(const VizuModule_Log::TestCapture& log)
{
    // Keeps the warnings in the order they were logged, since the cases compare the whole list and
    // not just its members.
    QStringList found;
    for (const QString& line : log.Messages(e_Level::Warning))
        if (line.contains(QLatin1String("is empty.")) || line.contains(QLatin1String("already been added")) ||
            line.contains(QLatin1String("Unmatched")))
            found << line;
    return found;
}

// Story u1 brings nested stories under derived IDs: cells u40i0i0 and u40i1i0 from table u40, and
// footnote u1_1. The footnote is numbered 1 because the table comes before it; a footnote standing
// alone gets 0. The second cell has no content but still counts as a story. The frame u50 only
// refers to u51, whose text has to come from a story file of its own.
const QString kStoryWithNesting = storytest::StoryFile(
    Paragraph(Content("Table ") + TableXml("u40", {Content("Left"), {}}) + Content(" and note") +
              FootnoteXml("the note") + Content(" and frame ") + AnchoredFrameXml("u50", "u51")),
    "u1");

} // namespace

TEST_F(StoriesLoadTest, StoryFilesPairByIDInLoadOrder)
{
    // The originals and edited files are joined into one list for the load. Only the position of a
    // file within its ID tells the two apart, which is why a story found solely in the edited
    // package is also reported as an unmatched original.
    struct Case
    {
        const char* what;
        QStringList originals;
        QStringList edited;
        QStringList ids;
        QStringList warnings;
    };
    const QString a1 = TextStory("u1", "first");
    const QString a2 = TextStory("u1", "second");
    const QString a3 = TextStory("u1", "third");
    const QString a4 = TextStory("u1", "fourth");
    const QString b = TextStory("u2", "bee");
    // A file waits until a second one of its ID arrives. With a1, b, a2 the pair u1 forms and u2
    // is left over. A third u1 waits again and stays unmatched; a fourth completes a second pair,
    // which is turned away as already added. An empty original drops its pair even if the edited
    // copy has text. Nested stories pair in the same way, so a table present only in the edited
    // copy leaves its stories unmatched.
    const std::vector<Case> cases{
        {"a story only in the original",
         {a1, b},
         {a2},
         {"u1"},
         {"QMStories.Loaded : Unmatched original story #u2!"}},
        {"a story only in the edited package",
         {a1},
         {a2, b},
         {"u1"},
         {"QMStories.Loaded : Unmatched original story #u2!"}},
        {"two of one ID in the original, none edited", {a1, a2}, {}, {"u1"}, {}},
        {"three of one ID", {a1, a2, a3}, {}, {"u1"}, {"QMStories.Loaded : Unmatched original story #u1!"}},
        {"four of one ID",
         {a1, a2, a3, a4},
         {},
         {"u1"},
         {"QMStories.AddStory : IDML Story #u1 has already been added."}},
        {"an empty story",
         {a1, TextStory("u8", "")},
         {a2, TextStory("u8", "now text")},
         {"u1"},
         {"QMStories.AddStory : IDML Story #u8 is empty."}},
        {"cells, an empty one among them",
         {kStoryWithNesting},
         {kStoryWithNesting},
         {"u1", "u1_1", "u40i0i0", "u40i1i0"},
         {}},
        {"a table only in the edited story",
         {TextStory("u1", "plain")},
         {kStoryWithNesting},
         {"u1"},
         {"QMStories.Loaded : Unmatched original story #u1_1!",
          "QMStories.Loaded : Unmatched original story #u40i0i0!",
          "QMStories.Loaded : Unmatched original story #u40i1i0!"}},
        {"a footnote inside a cell",
         {storytest::StoryFile(Paragraph(TableXml("u40", {Content("a") + FootnoteXml("deep")})), "u1")},
         {storytest::StoryFile(Paragraph(TableXml("u40", {Content("a") + FootnoteXml("deep")})), "u1")},
         {"u1", "u40i0i0", "u40i0i0_0"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No spreads are needed for pairing. The stories then have no outlines, and the warnings
        // about that are what PairingWarnings leaves out.
        ASSERT_TRUE(Spreads()->LoadArray(QStringList()));
        VizuModule_Log::TestCapture log;
        // The same collection takes every case, so each load must also drop the stories and the
        // waiting files of the one before.
        ASSERT_TRUE(Stories()->LoadArray(c.originals + c.edited));
        QStringList ids = StoryIDs(*Stories());
        // Sorted as text so that the comparison does not depend on the collection's own order; the
        // expected IDs in the table are written in that order.
        ids.sort();
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(PairingWarnings(log), c.warnings);
        EXPECT_FALSE(Stories()->HasCurrent());
    }
}

TEST_F(StoriesLoadTest, TheFirstElementOfAnIDIsTheOriginalTheSecondItsEditedCopy)
{
    ASSERT_TRUE(Spreads()->LoadArray(QStringList()));
    VizuModule_Log::TestCapture quiet;
    ASSERT_TRUE(Stories()->LoadArray(
        {TextStory("u1", "first"), TextStory("u1", "second"), TextStory("u1", "third")}));
    const QMStoryPtr story = Story("u1");
    ASSERT_TRUE(story);
    // The length 5 comes from "first" and the contents from "second", which has 6 characters, so a
    // swapped pair would fail both checks. The third file finds no partner and stays pending.
    EXPECT_EQ(story->GetOriginalLength(), 5);
    EXPECT_EQ(story->GetContents(false), QStringLiteral("second"));
    EXPECT_EQ(Stories()->GetPendingStoryIDs(), QStringList({"u1"}));
}

TEST_F(StoriesLoadTest, ANestedStoryMeetingAStoryFileOfItsIDIsDropped)
{
    // A story file under the ID the footnote of "u1" gets waits as text; the
    // footnote's stories cannot pair with it.
    const QString noted = storytest::StoryFile(Paragraph(Content("x") + FootnoteXml("note")), "u1");
    ASSERT_TRUE(Spreads()->LoadArray(QStringList()));
    VizuModule_Log::TestCapture log;
    // The third file completes the pair u1 while the text of u1_0 is already waiting. The footnote
    // story of the original and that of the edited copy both meet this text, hence two errors, and
    // the text itself stays pending.
    ASSERT_TRUE(Stories()->LoadArray({noted, TextStory("u1_0", "posing"), noted}));
    EXPECT_EQ(log.Messages(e_Level::Error).filter("AddStoryObject"),
              QStringList({"QMStories.AddStoryObject : Value isn't an IDML story.",
                           "QMStories.AddStoryObject : Value isn't an IDML story."}));
    EXPECT_EQ(StoryIDs(*Stories()), QStringList({"u1"}));
    EXPECT_EQ(Stories()->GetPendingStoryIDs(), QStringList({"u1_0"}));
}

TEST_F(StoriesLoadTest, NestedStoriesKnowTheirParentAndAnchoredItemsGoToTheLowestSpreadOfTheirStory)
{
    const QString shown = TextStory("u51", "in the frame");
    VizuModule_Log::TestCapture log;
    // Spreads are loaded before the stories, because anchored items and outlines are placed on the
    // spreads that already hold a frame of the story.
    ASSERT_TRUE(Spreads()->LoadArray(FixtureSpreads()));
    ASSERT_TRUE(Stories()->LoadArray({kStoryWithNesting, shown, kStoryWithNesting, shown}));

    // "u1" has frames on spreads 1 and 2: the anchored frame, table and
    // footnote go to spread 1 only, and so do the outlines of their stories.
    EXPECT_EQ(Story("u51")->GetParentStoryID(), QStringLiteral("u1"));
    EXPECT_EQ(Story("u40i0i0")->GetParentStoryID(), QStringLiteral("u1"));
    for (const QString id : {"u51", "u40i0i0", "u40i1i0", "u1_1"}) {
        SCOPED_TRACE(id.toStdString());
        // The previews are keyed by spread index. Comparing all keys with {1} shows that an
        // outline exists there and also that none was made on spread 2.
        std::vector<int32_t> keys;
        for (const auto& [index, preview] : Story(id)->cp_Previews())
            keys.push_back(index);
        EXPECT_EQ(keys, std::vector<int32_t>{1});
    }
    // The frame itself is checked as well as the outlines: u51 has one page item on spread 1 and
    // none on spread 2, although its parent has frames on both.
    EXPECT_TRUE(Spreads()->GetSpreadByIdx(2)->GetPageItemsForStory(QStringLiteral("u51")).empty());
    EXPECT_EQ(Spreads()->GetSpreadByIdx(1)->GetPageItemsForStory(QStringLiteral("u51")).size(), 1U);
    EXPECT_TRUE(log.Messages(e_Level::Warning).filter("No pageitems found").isEmpty());

    // A frame showing a story the collection does not hold changes nothing.
    const QString lost = storytest::StoryFile(Paragraph(Content("x") + AnchoredFrameXml("u60", "u61")), "u3");
    // A fresh capture, so that the check for errors concerns this second load alone. That load
    // also replaces the earlier stories, leaving just u3.
    VizuModule_Log::TestCapture again;
    ASSERT_TRUE(Stories()->LoadArray({lost, lost}));
    EXPECT_EQ(StoryIDs(*Stories()), QStringList({"u3"}));
    EXPECT_TRUE(again.Messages(e_Level::Error).isEmpty()) << again.Messages().join('\n').toStdString();
}

// Without a frame of u9 there is no spread to receive its anchored frame. The load warns and
// carries on, and the story is still kept.
TEST_F(StoriesLoadTest, AnchoredItemsOfAStoryWithoutFramesGoNowhere)
{
    const QString story =
        storytest::StoryFile(Paragraph(Content("x") + AnchoredFrameXml("u60", "u61")), "u9");
    // The full set of fixture spreads is loaded, so the warning arises because none of them shows
    // u9, not because there are no spreads.
    ASSERT_TRUE(Spreads()->LoadArray(FixtureSpreads()));
    VizuModule_Log::TestCapture log;
    ASSERT_TRUE(Stories()->LoadArray({story, story}));
    // One warning for the pair, although both the original and the edited copy contain the
    // anchored frame.
    EXPECT_EQ(log.Messages(e_Level::Warning).filter("LoadNestedPageItems"),
              QStringList({"QMStories.LoadNestedPageItems : No pageitems found for story #u9."}));
    EXPECT_EQ(log.Messages(e_Level::Warning).filter("has no Previews"),
              QStringList({"QMStories.Loaded : Story #u9 has no Previews!"}));
    EXPECT_TRUE(Story("u9"));
}

// The general data set calls for removing and replacing must leave the collection alone. Comparing
// the pointers shows that u1 is still the same object and not just a story of the same ID.
TEST_F(StoriesLoadTest, StoriesAreNeitherRemovedNorReplacedThroughTheDataSet)
{
    Load({TextStory("u1", "one"), TextStory("u2", "two")});
    const QMStoryPtr first = Story("u1");
    Stories()->RemoveDataByID(Variant(QStringLiteral("u1")));
    Stories()->SetDataByID(Variant(QStringLiteral("u1")), Story("u2"));
    EXPECT_EQ(Story("u1"), first);
    EXPECT_EQ(StoryIDs(*Stories()).size(), 2);
    // An unknown ID gives a null pointer, so callers have to test the result.
    EXPECT_FALSE(Stories()->GetStoryByID(Variant(QStringLiteral("u7"))));
    EXPECT_EQ(Stories()->GetName(), QStringLiteral("Stories"));
}

TEST_F(StoriesLoadTest, ClearEmptiesEverythingButTheEditedMark)
{
    Load({TextStory("u1", "one"), TextStory("u2", "two"), TextStory("u3", "three")});
    {
        VizuModule_Log::TestCapture quiet;
        // This second load replaces the first and leaves a file waiting: the two u1 files pair,
        // while u9 comes once and stays pending.
        ASSERT_TRUE(
            Stories()->LoadArray({TextStory("u1", "one"), TextStory("u1", "one"), TextStory("u9", "x")}));
    }
    Stories()->SelectStoryByID(Variant(QStringLiteral("u1")));
    Stories()->SelectHoverByID(Variant(QStringLiteral("u1")), false);
    // Leaving u1 for no story puts it into the history. Together with the hover and the pending
    // file, that gives Clear something to reset in each place.
    Stories()->SelectNothing();
    // These two assertions make sure there was something to empty; otherwise the checks after
    // Clear would prove nothing.
    ASSERT_FALSE(Stories()->GetPendingStoryIDs().isEmpty());
    ASSERT_TRUE(Stories()->CanGoBack());
    Stories()->Clear();
    // The data bound is the last index, so -1 stands for an empty collection and 0 for a single
    // story.
    EXPECT_EQ(Stories()->GetDataBound(), -1);
    EXPECT_TRUE(Stories()->GetPendingStoryIDs().isEmpty());
    EXPECT_TRUE(Stories()->GetNextIndexMap().empty());
    EXPECT_TRUE(Stories()->GetPreviousIndexMap().empty());
    EXPECT_EQ(Stories()->GetHoverIdx(), -1);
    EXPECT_FALSE(Stories()->CanGoBack());
    EXPECT_FALSE(Stories()->CanGoFoward());

    // Valid without an owner too.
    const auto alone = QMDataSet::New<QMStories>(nullptr);
    EXPECT_TRUE(alone->IsValid());
}

namespace {

// Stops the load after the given number of pairs, as a stopped load task does.
class StoppingStories : public QMStories
{
public:
    // Number of pairs still let through; -1 lets every pair through.
    int stopAfter = -1;

protected:
    void AddStory(const QMStoryPtr& story) override
    {
        // The count is compared before it is lowered. Starting from 1, the first pair passes and
        // leaves 0, and the second one throws. Starting from -1, it moves further from 0 and never
        // stops the load.
        if (stopAfter-- == 0) throw ThreadEndException(QStringLiteral("stopped"));
        QMStories::AddStory(story);
    }
};

} // namespace

// A load that ends in an exception must not influence the next. If the original "two" were still
// waiting, it would pair with the original "two" of the reload, and "two edited" would be left
// over or taken for an original.
TEST_F(StoriesLoadTest, AReloadAfterAStoppedLoadPairsAsACleanLoadDoes)
{
    ASSERT_TRUE(Spreads()->LoadArray(FixtureSpreads()));
    const QStringList originals{TextStory("u1", "one"), TextStory("u2", "two"), TextStory("u3", "three")};
    QStringList edited{TextStory("u1", "one edited"), TextStory("u2", "two edited"),
                       TextStory("u3", "three edited")};
    // A collection of the test's own, made for the fixture's assignment because the stopping class
    // is needed here. The test therefore also calls its Destructor at the end.
    const auto stories = QMDataSet::New<StoppingStories>(assignment);

    // The first load stops after one pair: the originals are all pending.
    stories->stopAfter = 1;
    {
        VizuModule_Log::TestCapture quiet;
        // The edited u1 completes the first pair and is added; the edited u2 completes the second,
        // and adding that one throws.
        EXPECT_THROW(stories->LoadArray(originals + edited), ThreadEndException);
    }
    stories->stopAfter = -1;
    VizuModule_Log::TestCapture log;
    ASSERT_TRUE(stories->LoadArray(originals + edited));
    // In the fixture's left-top order.
    const QStringList ids = StoryIDs(*stories);
    EXPECT_EQ(ids, QStringList({"u1", "u3", "u2"}));
    for (const QString& id : ids) {
        const QMStoryPtr story = stories->GetStoryByID(Variant(id));
        const QString text = story->GetContents(false);
        EXPECT_TRUE(text.endsWith(QLatin1String(" edited"))) << text.toStdString();
        // The suffix " edited" has 7 characters: "one edited" has 10, which leaves 3 for the
        // original "one". A story paired with the wrong copy would miss the suffix or this length.
        EXPECT_EQ(story->GetOriginalLength(), text.size() - 7) << text.toStdString();
    }
    EXPECT_TRUE(PairingWarnings(log).isEmpty()) << PairingWarnings(log).join('\n').toStdString();
    EXPECT_TRUE(stories->GetPendingStoryIDs().isEmpty());

    // Events flow again: a story can be selected and reports it.
    stories->SelectStoryByID(Variant(QStringLiteral("u2")));
    EXPECT_TRUE(stories->HasCurrent());
    EXPECT_TRUE(session->messages.contains(QStringLiteral("Set Story #2")));
    stories->Destructor();
}

// Here the load stops in its final sort, while events are being ignored. If that state outlived
// the exception, later selections would go unreported; the message after the last selection shows
// that it does not.
TEST_F(StoriesLoadTest, AStopWhileTheLoadEndsLetsTheNextLoadRaiseItsEvents)
{
    ASSERT_TRUE(Spreads()->LoadArray(FixtureSpreads()));
    // Two files of one ID make one complete pair, so the load gets as far as sorting.
    const QStringList files{TextStory("u1", "one"), TextStory("u1", "one")};
    // Stories left pending are reported while the load's end ignores events.
    struct StopInSort : QMStories
    {
        bool stop = true;
        bool Sort() override
        {
            // Thrown before the base class sorts anything; with the flag off, the override does
            // just what the base does.
            if (stop) throw ThreadEndException(QStringLiteral("stopped"));
            return QMStories::Sort();
        }
    };
    const auto stories = QMDataSet::New<StopInSort>(assignment);
    {
        VizuModule_Log::TestCapture quiet;
        EXPECT_THROW(stories->LoadArray(files), ThreadEndException);
    }
    stories->stop = false;
    ASSERT_TRUE(stories->LoadArray(files));
    EXPECT_FALSE(stories->HasCurrent());
    stories->SelectStoryByID(Variant(QStringLiteral("u1")));
    EXPECT_TRUE(session->messages.contains(QStringLiteral("Set Story #1")));
    stories->Destructor();
}

// ---- The sample packages -------------------------------------------------------------------

namespace {

// The spread files of a package in the order designmap.xml lists them.
QStringList DesignMapSpreads(const QList<PackageEntry>& entries)
{
    // The files are collected by name first, since the order of the package entries need not be
    // that of the design map.
    std::map<QString, QString> files;
    QByteArray designMap;
    for (const PackageEntry& entry : entries) {
        if (entry.name.startsWith(QLatin1String("Spreads/")) ||
            entry.name.startsWith(QLatin1String("MasterSpreads/")))
            files[entry.name] = QString::fromUtf8(entry.bytes);
        if (entry.name == QLatin1String("designmap.xml")) designMap = entry.bytes;
    }
    QStringList spreads;
    pugi::xml_document document;
    document.load_buffer(designMap.constData(), static_cast<size_t>(designMap.size()));
    for (const pugi::xml_node& child : document.document_element().children()) {
        const QString name = QString::fromUtf8(child.name());
        // pugixml does not resolve namespaces, so the names are compared with their prefix.
        if (name != QLatin1String("idPkg:Spread") && name != QLatin1String("idPkg:MasterSpread")) continue;
        // The src attribute is the path of the entry within the package. A path without an entry
        // would add an empty string here rather than skip the spread.
        spreads << files[QString::fromUtf8(child.attribute("src").value())];
    }
    return spreads;
}

// Story ID to the spread IDs of the text frames and paths that show it.
std::map<QString, std::set<QString>> FramedStories(const QList<PackageEntry>& entries)
{
    // The inner set counts a spread once, however many frames on it show the same story.
    std::map<QString, std::set<QString>> framed;
    for (const PackageEntry& entry : entries) {
        if (!entry.name.startsWith(QLatin1String("Spreads/")) &&
            !entry.name.startsWith(QLatin1String("MasterSpreads/")))
            continue;
        pugi::xml_document document;
        document.load_buffer(entry.bytes.constData(), static_cast<size_t>(entry.bytes.size()));
        const pugi::xml_node spread = document.document_element().first_child();
        // The search starts at the spread element and goes down to any depth, so it also finds
        // frames inside groups.
        for (const pugi::xpath_node& frame : spread.select_nodes(".//TextFrame | .//TextPath"))
            framed[QString::fromUtf8(frame.node().attribute("ParentStory").value())].insert(
                QString::fromUtf8(spread.attribute("Self").value()));
    }
    return framed;
}

// Whether the IDML model reads ranges from the story file.
bool HasRanges(const QByteArray& file)
{
    const XmlDocumentPtr document = XmlDocument::Create();
    // Set before the parsing, because whitespace dropped there cannot be recovered and may be all
    // the text a range has.
    document->SetPreserveWhitespace(true);
    document->LoadXml(file);
    const auto story = IDML_Story::New(document->DocumentElement().FirstChildNamed(QStringLiteral("Story")));
    // The bound is the last index, so 0 already means one range. A story can have ranges and still
    // count as empty, hence the second condition.
    return story->GetStyleRunsUbound() >= 0 && !story->IsEmpty();
}

} // namespace

// For each package, colours and styles, then spreads, then stories are loaded, and the pairing,
// the outlines and the three sort orders are checked against what the package's own XML says.
TEST_F(StoriesLoadTest, SamplePackagesPairEveryStoryAndSortInEachOrder)
{
    const QList<storytest::SamplePackage> packages = storytest::SamplePackages();
    if (packages.isEmpty()) GTEST_SKIP() << "no IDML samples here";
    int stories = 0;
    for (const storytest::SamplePackage& package : packages) {
        SCOPED_TRACE(package.name.toStdString());
        const QList<PackageEntry> entries = PackageEntries(qmtest::paths::Samples(u"/idml/") + package.name);
        {
            VizuModule_Log::TestCapture quiet;
            assignment->cp_Colors()->Load(package.graphic);
            assignment->cp_Styles()->Load(package.styles);
            ASSERT_TRUE(Spreads()->LoadArray(DesignMapSpreads(entries)));
        }
        QStringList files;
        QStringList withRanges;
        for (const auto& [name, bytes] : package.stories) {
            files << QString::fromUtf8(bytes);
            // The ID is cut from the file name: "Story_u1a.xml" gives "u1a.xml" after the
            // underscore and "u1a" before the dot. Only files with ranges are noted, since empty
            // stories are left out of the collection.
            if (HasRanges(bytes)) withRanges << name.section('_', 1).section('.', 0, 0);
        }
        VizuModule_Log::TestCapture log;
        // Each file serves as its own edited copy, so every story and every nested story must find
        // a partner and no unmatched warning may appear.
        ASSERT_TRUE(Stories()->LoadArray(files + files));
        EXPECT_TRUE(log.Messages(e_Level::Warning).filter("Unmatched").isEmpty())
            << log.Messages(e_Level::Warning).join('\n').toStdString();
        for (const QString& id : withRanges)
            EXPECT_TRUE(Story(id)) << id.toStdString();
        stories += withRanges.size();

        // Every story shown in a frame has its outline on that frame's spread.
        std::map<QString, int32_t> spreadIndex;
        // The data bound is the last index, so the loop includes it. The map turns the spread IDs
        // of the XML into the indices by which previews are keyed.
        for (int32_t i = 0; i <= Spreads()->GetDataBound(); ++i)
            spreadIndex[Spreads()->GetSpreadByIdx(i)->cp_ID()] = i;
        for (const auto& [id, spreads] : FramedStories(entries)) {
            const QMStoryPtr story = Story(id);
            // A frame may show a story that was empty and therefore not added; there is no outline
            // to look for then.
            if (!story) continue;
            for (const QString& spread : spreads)
                EXPECT_TRUE(story->cp_Previews().contains(spreadIndex.at(spread)))
                    << id.toStdString() << " on " << spread.toStdString();
        }

        // Each sort type gives an order its comparison agrees with.
        for (const QMStories::e_SortType type :
             {QMStories::LeftTop, QMStories::TopLeft, QMStories::Alphabetical}) {
            SCOPED_TRACE(static_cast<int>(type));
            QMStories::SetSortingType(type);
            ASSERT_TRUE(Stories()->Sort());
            // Stops one short of the last index because each step compares a story with its
            // successor.
            for (int32_t i = 0; i < Stories()->GetDataBound(); ++i) {
                const auto first = std::dynamic_pointer_cast<QMStory>(Stories()->GetDataByIdx(i));
                const auto second = std::dynamic_pointer_cast<QMStory>(Stories()->GetDataByIdx(i + 1));
                // Strictly less than 0: two neighbours that compare as equal would also fail, so
                // the order has to be definite.
                EXPECT_LT(first->Compare(second), 0) << first->cp_ID().toStdString();
            }
        }
        // The type is static, so it is put back before the next package is loaded and before other
        // tests run.
        QMStories::SetSortingType(QMStories::LeftTop);
    }
    // Guards against passing without having checked much, for example if no file were found to
    // have ranges.
    EXPECT_GT(stories, 10);
}
