// A lone assignment of the largest sample package: its whole load (both
// packages, styles, swatches, spreads, stories, windows), with and without
// page preview pictures; that load followed by filling every story's editor
// document; and a save unedited and after one typed character. Each beside
// the IDML load of the same stories (each story file of both packages parsed
// and made an IDML story, as IdmlBench times it): x_idml is the median over
// the iterations of the step's time over that load's, both timed in the same
// iteration.

#include "framework/XmlDocument.h"
#include "framework/ZipArchive.h"
#include "GuiApplication.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_Story.h"
#include "idml/IDML_Table.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/base/QMSessionObj.h"
#include "model/stories/QMStories.h"
#include "model/stories/QMStory.h"
#include "model/styles/QMCombStyles.h"
#include "tests/common/TestPaths.h"
#include "textkit/control/FTHeadlessControl.h"
#include "textkit/document/FTDocument.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <vector>

namespace {

// Listeners are not called, so the timings hold the assignment's own work and not that of whoever
// listens to the session.
class QuietSession : public QMSessionObj
{
public:
    void NotifyAllListeners(const QString&) override {}
};

struct Sample
{
    // Stays empty when the samples folder holds no package; Run tests this to skip the benchmark.
    QString package;
    QList<QByteArray> stories; // every story file, read once per package
};

// The largest sample package and its story files.
const Sample& Largest()
{
    // The lambda runs on the first call only, and later calls return the same object. Run calls
    // Largest() before its loop, so finding and unpacking the package never falls into a timed
    // part.
    static const Sample sample = [] {
        Sample found;
        // Starting below zero lets even an empty file count as a find. Of two files with the same
        // size the one listed first stays.
        qint64 size = -1;
        const QDir dir(qmtest::paths::Samples(u"/idml"));
        for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.idml")}, QDir::Files))
            if (info.size() > size) {
                size = info.size();
                found.package = info.absoluteFilePath();
            }
        if (found.package.isEmpty()) return found;
        const auto reader = ZipReader::OpenFile(found.package);
        for (int64_t i = 0; reader && i < reader->Count(); ++i) {
            if (!reader->EntryAt(i).name.startsWith(QLatin1String("Stories/"))) continue;
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            // An entry that fails to extract is left out, and the baseline then runs without that
            // story.
            if (reader->Extract(i, buffer, int64_t{64} * 1024 * 1024)) found.stories << bytes;
        }
        return found;
    }();
    return sample;
}

// The IDML load of the same stories: both packages' story files.
void IdmlLoad(const QList<QByteArray>& stories)
{
    // Folder stores the same package under two names and the assignment loads both, so the
    // baseline goes through the stories twice to match.
    for (int copy = 0; copy < 2; ++copy)
        for (const QByteArray& bytes : stories) {
            const XmlDocumentPtr doc = XmlDocument::Create();
            // Has to come before LoadXml, as it decides what the parse keeps: spaces between
            // elements would otherwise be open to being dropped.
            doc->SetPreserveWhitespace(true);
            doc->LoadXml(bytes);
            // The document element is the packaging wrapper; the story itself is its child.
            const XmlNode element = doc->DocumentElement().FirstChildNamed(QStringLiteral("Story"));
            // Keeps the compiler from dropping a model whose result nobody uses.
            benchmark::DoNotOptimize(IDML_Story::New(element));
        }
}

// A folder holding the sample as a lone assignment; with pictures, a page
// preview for every page of its spreads.
class Folder
{
public:
    explicit Folder(bool pictures)
    {
        const QString root = m_Dir.path();
        // Both packages of the assignment are copies of one file, so each story has an identical
        // counterpart.
        QFile::copy(Largest().package, root + QStringLiteral("/Original.idml"));
        QFile::copy(Largest().package, root + QStringLiteral("/Frettled.idml"));
        if (!pictures) return;
        // QImage::save does not create folders, so this one must exist before the first picture is
        // written.
        QDir(root).mkpath(QStringLiteral("Previews"));
        const auto reader = ZipReader::OpenFile(Largest().package);
        // Captures the page's Self value, from which the picture's file name is made. The pattern
        // matches only where Self is the first attribute of the element.
        static const QRegularExpression page(QStringLiteral("<Page Self=\"([^\"]+)\""));
        // Each entry is searched whatever its folder, so a page gets its picture wherever its
        // element stands; entries without a page simply give no match.
        for (int64_t i = 0; reader && i < reader->Count(); ++i) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            if (!reader->Extract(i, buffer, int64_t{64} * 1024 * 1024)) continue;
            auto matches = page.globalMatch(QString::fromUtf8(bytes));
            while (matches.hasNext()) {
                QImage picture(612, 792, QImage::Format_RGB32);
                picture.fill(Qt::white);
                picture.save(root + QStringLiteral("/Previews/") +
                             QString::number(IDML_Global::GetIDMLID(matches.next().captured(1))) +
                             QStringLiteral(".jpg"));
            }
        }
    }
    FolderItemPtr Item() const { return FolderItem::FromPath(m_Dir.path()); }

private:
    // Deletes the folder with this object, so a Folder has to outlive the assignment opened from
    // it. The benchmarks declare it before their Loaded for that reason.
    QTemporaryDir m_Dir;
};

// Letting go of this struct does not call the assignment's Destructor(), so the benchmarks call it
// themselves before they drop or replace a Loaded.
struct Loaded
{
    std::shared_ptr<QuietSession> session = std::make_shared<QuietSession>();
    std::shared_ptr<QMAssignment> assignment = QMAssignment::New(session);
};

void SetUp()
{
    EnsureGuiApplication();
    // The set-up is process-wide and several benchmarks call this function, so the static
    // initialiser makes it run once. The GUI application is ensured first.
    static const bool once = [] {
        VizuConstUtil_Busy::Setup();
        IDML_Global::Setup();
        IDML_Table::Register();
        IDML_Footnote::Register();
        VizuModule_WindowManager::Setup();
        QMStories::SetSortingType(QMStories::LeftTop);
        return true;
    }();
    (void)once;
}

// Times the step against the IDML load of the same stories in each
// iteration; prepare runs untimed before each step.
void Run(benchmark::State& state, const std::function<void()>& prepare, const std::function<void()>& step)
{
    using Clock = std::chrono::steady_clock;
    if (Largest().package.isEmpty()) {
        state.SkipWithError("no samples");
        return;
    }
    // One ratio per iteration, so a slow phase of the machine weighs on both halves of a ratio and
    // largely cancels out.
    std::vector<double> ratios;
    for (auto _ : state) {
        // Runs before the first clock reading, so neither the baseline nor the step pays for it.
        if (prepare) prepare();
        const auto start = Clock::now();
        IdmlLoad(Largest().stories);
        // One reading ends the baseline and starts the step, so nothing lies between the two.
        const auto middle = Clock::now();
        step();
        const auto end = Clock::now();
        const std::chrono::duration<double> baseline = middle - start;
        const std::chrono::duration<double> own = end - middle;
        // Only the step's time is reported. This takes effect through UseManualTime() in the
        // registrations below, which a new benchmark built on Run needs as well.
        state.SetIterationTime(own.count());
        ratios.push_back(own.count() / baseline.count());
    }
    // Only the middle element has to be in place, so a full sort is not needed. For an even count
    // it is the upper of the two: of 1.8, 2.0, 2.4 and 9.0 index 2 gives 2.4, and the outlier has
    // no effect.
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2),
                     ratios.end());
    state.counters["x_idml"] = ratios.at(ratios.size() / 2);
    state.counters["stories"] = static_cast<double>(Largest().stories.size());
}

void BM_AssignmentLoad(benchmark::State& state)
{
    SetUp();
    VizuModule_Log::TestCapture quiet;
    const Folder folder(state.range(0) != 0);
    // Held outside Run, so a loaded assignment is torn down in the next untimed prepare or after
    // the loop, not within the timed step.
    std::unique_ptr<Loaded> loaded;
    Run(
        state,
        [&] {
            // The previous assignment is torn down before its owner is replaced; on the first pass
            // there is none.
            if (loaded) loaded->assignment->Destructor();
            loaded = std::make_unique<Loaded>();
            loaded->assignment->OpenAssignmentFolder(folder.Item(), nullptr, true);
        },
        [&] {
            if (!loaded->assignment->Load_Action()) state.SkipWithError("the load failed");
        });
    // Still null when Run returned early for lack of samples.
    if (loaded) loaded->assignment->Destructor();
}

void BM_AssignmentLoadAndFill(benchmark::State& state)
{
    SetUp();
    VizuModule_Log::TestCapture quiet;
    const Folder folder(false);
    std::unique_ptr<Loaded> loaded;
    FTHeadlessControl control;
    // Declared after the control whose address each document receives, so the documents go first.
    // Keeping them here also moves their release out of the timed step.
    std::vector<FTDocumentPtr> documents;
    Run(
        state,
        [&] {
            // Last round's documents are dropped before the assignment whose stories filled them
            // is torn down.
            documents.clear();
            if (loaded) loaded->assignment->Destructor();
            loaded = std::make_unique<Loaded>();
            loaded->assignment->OpenAssignmentFolder(folder.Item(), nullptr, true);
        },
        [&] {
            if (!loaded->assignment->Load_Action()) state.SkipWithError("the load failed");
            for (const VizuDataObjPtr& data : loaded->assignment->cp_Stories()->GetDataValues()) {
                const auto story = std::dynamic_pointer_cast<QMStory>(data);
                // Each story gets a document of its own, and creating it is part of the timed step
                // along with the filling.
                documents.push_back(FTDocument::create(&control, control.BackgroundColor));
                story->Populate_FrettledDocument(loaded->assignment->cp_CombStyles(), documents.back(), true,
                                                 -1, false);
            }
        });
    documents.clear();
    if (loaded) loaded->assignment->Destructor();
}

void BM_AssignmentSave(benchmark::State& state)
{
    SetUp();
    VizuModule_Log::TestCapture quiet;
    const bool edit = state.range(0) != 0;
    const Folder folder(false);
    // One load serves all iterations, so each save after the first works on an assignment that was
    // saved before.
    Loaded loaded;
    loaded.assignment->OpenAssignmentFolder(folder.Item(), nullptr, true);
    if (!loaded.assignment->Load_Action()) {
        state.SkipWithError("the load failed");
        return;
    }
    const auto stories = loaded.assignment->cp_Stories();
    QMStoryPtr edited;
    // There is no break, so the last fitting story wins. If none fits, edited stays null and the
    // edited case times the same plain save as the unedited one.
    for (const VizuDataObjPtr& data : stories->GetDataValues()) {
        const auto story = std::dynamic_pointer_cast<QMStory>(data);
        if (story->cp_Type() == IDML_Global::e_IDML_StoryType::Story && story->GetContents(false).size() > 1)
            edited = story;
    }
    FTHeadlessControl control;
    FTDocumentPtr document;
    Run(
        state,
        [&] {
            // Without an edit there is nothing to prepare, and the step saves the assignment as it
            // stands.
            if (!edit || !edited) return;
            // SetCurrentDirty below acts on the current story, so the edited one has to be
            // selected first.
            stories->SelectStoryByID(edited->GetID());
            document = FTDocument::create(&control, control.BackgroundColor);
            control.setDoc(document);
            edited->Populate_FrettledDocument(loaded.assignment->cp_CombStyles(), document, true, -1, false);
            edited->cp_Document(document);
            // The insertion point goes to position 1 of paragraph 0, which needs the document to
            // be filled already. The typed character then reaches the story through the document
            // handed over just above.
            document->setInsertionPoint(0, 1, false);
            document->insertString(QStringLiteral("x"), nullptr);
            stories->SetCurrentDirty(true);
        },
        [&] {
            if (!loaded.assignment->Save_Action()) state.SkipWithError("the save failed");
        });
    loaded.assignment->Destructor();
}

} // namespace

// Argument 0 loads without page pictures and 1 with them.
BENCHMARK(BM_AssignmentLoad)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("pictures")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssignmentLoadAndFill)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssignmentSave)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("edited")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
