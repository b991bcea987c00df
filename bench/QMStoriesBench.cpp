// The story collection of a document of many stories on many spreads: the
// whole load (pairing both packages, outlines through the spreads' story
// index, the left-top sort, styles and index maps), and an alphabetical sort
// of the loaded stories (each text read once per sort).

#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_Table.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "model/assignment/QMAssignment.h"
#include "model/assignment/QMModule_LoadInfo.h"
#include "model/base/QMPrefs.h"
#include "model/base/QMSessionObj.h"
#include "model/spreads/QMSpreads.h"
#include "model/stories/QMStories.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// The session's reactions are cut off: listeners, change flags and the list of recent sets all
// stay untouched, so a load is timed without them.
class QuietSession : public QMSessionObj
{
public:
    void NotifyAllListeners(const QString&) override {}
    void SetChanged(const Variant&, bool) override {}
    void AddRecentFrettleSet(const QString&, const FolderItemPtr&) override {}
};

// Also the step between the first story numbers of two spreads, so SpreadFile and Document must
// both use it. 40 frames make 5 columns by 8 rows, which ends at 540 across and 314 down and so
// stays on the page.
constexpr int kFramesPerSpread = 40;

// The number in the text scatters the alphabetical order against the story order: story 12 gets
// 95028 and story 13 gets 2947. The factor shares no divisor with 100000, so the numbers do not
// repeat within the first 100000 stories.
QString StoryFile(int story)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<idPkg:Story xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
               "DOMVersion=\"8.0\">\n<Story Self=\"s%1\">\n"
               "<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/$ID/NormalParagraphStyle\">\n"
               "<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">\n"
               "<Content>Story text number %2, long enough to be read as a paragraph of some "
               "words.</Content>\n"
               "</CharacterStyleRange>\n</ParagraphStyleRange>\n</Story>\n</idPkg:Story>\n")
        .arg(story)
        .arg((story * 7919) % 100000);
}

// One Letter page with a frame for each of its stories, in a grid.
QString SpreadFile(int spread, int firstStory)
{
    QString frames;
    for (int i = 0; i < kFramesPerSpread; ++i) {
        const int x = (i % 5) * 110;
        // The page's transform moves it up by 396, half its height, so the same shift puts the
        // first row at the page's top edge. Frame 7 is in column 2 of row 1: x = 220, y = 90 - 396
        // = -306.
        const int y = (i / 5) * 90 - 396;
        // Frame and story share one number, and ParentStory is what ties the frame to the file
        // made by StoryFile for that number.
        frames +=
            QStringLiteral("<TextFrame Self=\"f%1\" ParentStory=\"s%1\" ItemTransform=\"1 0 0 1 %2 %3\">"
                           "<Properties><PathGeometry><GeometryPathType PathOpen=\"false\"><PathPointArray>"
                           "<PathPointType Anchor=\"0 0\"/><PathPointType Anchor=\"0 80\"/>"
                           "<PathPointType Anchor=\"100 80\"/><PathPointType Anchor=\"100 0\"/>"
                           "</PathPointArray></GeometryPathType></PathGeometry></Properties></TextFrame>\n")
                .arg(firstStory + i)
                .arg(x)
                .arg(y);
    }
    // Each arg() fills every place of the lowest marker left, so %1 serves both spread and page.
    // The frames go in last, so their text is not searched for markers again. Spread 0 holds page
    // pg0, named 1.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<idPkg:Spread xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
               "DOMVersion=\"8.0\">\n<Spread Self=\"sp%1\" ItemTransform=\"1 0 0 1 0 0\" PageCount=\"1\">\n"
               "<Page Self=\"pg%1\" Name=\"%2\" GeometricBounds=\"0 0 792 612\" "
               "ItemTransform=\"1 0 0 1 0 -396\"/>\n%3</Spread>\n</idPkg:Spread>\n")
        .arg(spread)
        .arg(spread + 1)
        .arg(frames);
}

// Preferences in a private folder, the IDML model set up, the assignment.
struct Document
{
    explicit Document(int spreadCount)
    {
        VizuConstUtil_Busy::Setup();
        // The folder member already exists when the body runs, and the preferences are set up only
        // after their folder is named.
        VizuModule_FolderItem::g_PrefsFolder = FolderItem::FromPath(folder.path());
        VizuModule_Preferences::Setup(
            {},
            std::make_shared<Dictionary>(Dictionary{{QMPrefs::kShowLockedStories.Key(), true},
                                                    {QMPrefs::kShowEmptyStories.Key(), true}}),
            std::make_shared<Dictionary>());
        IDML_Global::Setup();
        IDML_Table::Register();
        IDML_Footnote::Register();
        // The same 612 by 792 that SpreadFile writes into the page's bounds; the two have to
        // change together.
        QMModule_LoadInfo::g_DocumentPref_PageWidth = 612;
        QMModule_LoadInfo::g_DocumentPref_PageHeight = 792;
        for (int s = 0; s < spreadCount; ++s) {
            // Spread s owns the stories from s * 40 on, so spread 2 has 80 to 119, and the inner
            // loop writes exactly the files its frames refer to.
            spreads << SpreadFile(s, s * kFramesPerSpread);
            for (int i = 0; i < kFramesPerSpread; ++i)
                stories << StoryFile(s * kFramesPerSpread + i);
        }
        QMStories::SetSortingType(QMStories::LeftTop);
    }
    ~Document()
    {
        // The assignment goes first, while the IDML model and the preferences it was built with
        // are still set up.
        assignment->Destructor();
        IDML_Global::Takedown();
        VizuModule_Preferences::Takedown();
        VizuModule_FolderItem::g_PrefsFolder.reset();
    }
    // Spreads, then the stories of both packages.
    void Load()
    {
        VizuModule_Log::TestCapture quiet;
        // The stories find their outlines through the spreads, so these must be loaded first.
        assignment->cp_Spreads()->LoadArray(spreads);
        // The list is doubled to stand for two packages: 200 stories give 400 entries, each with
        // an identical partner to be paired with.
        assignment->cp_Stories()->LoadArray(stories + stories);
    }

    // Declared first and so destroyed last, after the assignment and session have been released.
    QTemporaryDir folder;
    QStringList spreads;
    QStringList stories;
    std::shared_ptr<QuietSession> session = std::make_shared<QuietSession>();
    std::shared_ptr<QMAssignment> assignment = QMAssignment::New(session);
};

void BM_StoriesLoad(benchmark::State& state)
{
    // The XML is built here, outside the loop. Each iteration loads into the same assignment, so
    // from the second one on the collection already holds an earlier load.
    Document document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        document.Load();
        benchmark::DoNotOptimize(document.assignment->cp_Stories()->GetDataBound());
    }
    state.counters["stories"] = static_cast<double>(document.stories.size());
    // Counts each story once although it is read from two packages: argument 5 means 200 items per
    // iteration, 50 means 2000.
    state.SetItemsProcessed(state.iterations() * document.stories.size());
}
BENCHMARK(BM_StoriesLoad)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_StoriesSortAlphabetically(benchmark::State& state)
{
    Document document(static_cast<int>(state.range(0)));
    document.Load();
    const auto stories = document.assignment->cp_Stories();
    // Set after the load, which still sorts by left and top, so only the loop sorts
    // alphabetically.
    QMStories::SetSortingType(QMStories::Alphabetical);
    for (auto _ : state)
        benchmark::DoNotOptimize(stories->Sort());
    // The sorting type is static and outlives this document, so it is put back for whatever runs
    // next in the process.
    QMStories::SetSortingType(QMStories::LeftTop);
    state.counters["stories"] = static_cast<double>(document.stories.size());
}
BENCHMARK(BM_StoriesSortAlphabetically)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace
