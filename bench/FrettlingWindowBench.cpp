// The Frettling window of a lone assignment: a notification that sets no
// change code (what every message of the session costs the window), and a
// story switch that rebuilds both panes, title bars and statistics, for the
// largest story of the largest sample and for a story of 10,000 paragraphs
// put in its place. The switch away is not timed.

#include "EnglishTexts.h"
#include "framework/ZipArchive.h"
#include "GuiApplication.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_Table.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/assignment/QMAssignmentWindow.h"
#include "model/base/QMPrefs.h"
#include "model/base/QMSessionObj.h"
#include "model/stories/QMStories.h"
#include "model/stories/QMStory.h"
#include "RealShapedStory.h"
#include "tests/common/TestPaths.h"
#include "textkit/document/FTDocument.h"
#include "textkit/paragraph/FTParagraph.h"
#include "ThreadTime.h"
#include "ui/QMEditField.h"
#include "ui/QMFrettlingWindow.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

namespace {

// Times the window inside one process, with no user. A sample package is read into memory, its
// largest story perhaps replaced, then written to a temporary folder and opened as an assignment
// by ShownWindow, which the three benchmarks share. Its session drops every broadcast, so messages
// reach the window through ShownWindow::Notify, inside or outside the clock as the benchmark
// chooses. SetUp must run before a ShownWindow is made, and Ready must hold before anything is
// measured.
class QuietSession : public QMSessionObj
{
public:
    void NotifyAllListeners(const QString&) override {}
};

struct Entry
{
    QString name;
    QByteArray bytes;
};

// The path stays empty when the folder holds no package; of equally large ones the first listed
// wins.
QString LargestSample()
{
    QString found;
    // Below any real size, so that even an empty file is taken over none.
    qint64 size = -1;
    const QDir dir(qmtest::paths::Samples(u"/idml"));
    for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.idml")}, QDir::Files))
        if (info.size() > size) {
            size = info.size();
            found = info.absoluteFilePath();
        }
    return found;
}

// Entries keep the archive's order, which WriteEntries relies on for its first entry. A package
// that cannot be opened gives an empty list.
std::vector<Entry> ReadEntries(const QString& package)
{
    std::vector<Entry> entries;
    const auto reader = ZipReader::OpenFile(package);
    for (int64_t i = 0; reader && i < reader->Count(); ++i) {
        Entry entry{reader->EntryAt(i).name, {}};
        QBuffer buffer(&entry.bytes);
        buffer.open(QIODevice::WriteOnly);
        // One failed entry discards those already read, so a package is never rebuilt with parts
        // left out.
        if (!reader->Extract(i, buffer, int64_t{64} * 1024 * 1024)) return {};
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The story entry with the most bytes.
const Entry* LargestStory(const std::vector<Entry>& entries)
{
    // The result points into the caller's vector, so it holds only while that vector lives and is
    // not resized. It stays null when no entry lies under Stories/.
    const Entry* largest = nullptr;
    for (const Entry& entry : entries)
        if (entry.name.startsWith(QLatin1String("Stories/")) &&
            (!largest || entry.bytes.size() > largest->bytes.size()))
            largest = &entry;
    return largest;
}

// The story's element kept, its content replaced by the paragraphs' texts.
QByteArray WithParagraphs(const QByteArray& story, const QStringList& paragraphs)
{
    // The space after the name keeps this from matching <StoryPreference, and the bracket before
    // it from matching the <idPkg:Story root. The closing tag is told from the root's in the same
    // way.
    const qsizetype open = story.indexOf("<Story ");
    const qsizetype openEnd = story.indexOf('>', open);
    const qsizetype close = story.lastIndexOf("</Story>");
    if (open < 0 || openEnd < 0 || close < 0) return {};
    QByteArray content =
        "<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/$ID/NormalParagraphStyle\">"
        "<CharacterStyleRange AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\">";
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        content += "<Content>" + paragraphs.at(i).toHtmlEscaped().toUtf8() + "</Content>";
        // Breaks stand between paragraphs, not after the last: three texts give two breaks, and so
        // three paragraphs rather than a fourth, empty one.
        if (i + 1 < paragraphs.size()) content += "<Br/>";
    }
    content += "</CharacterStyleRange></ParagraphStyleRange>";
    // The opening tag with its attributes stays, as does everything from the closing tag on; all
    // that stood between them goes, preferences included.
    return story.left(openEnd + 1) + content + story.mid(close);
}

bool WriteEntries(const QString& path, const std::vector<Entry>& entries)
{
    ZipWriter writer(path);
    // A fixed time stamp keeps the rebuilt package the same from run to run.
    const QDateTime date(QDate(2021, 3, 4), QTime(5, 6, 8));
    bool first = true;
    for (const Entry& entry : entries) {
        // An IDML package begins with its mimetype entry, which has to be stored uncompressed; the
        // entries after it may be deflated.
        writer.AddData(entry.name, entry.bytes, date,
                       first ? ZipWriter::Method::Store : ZipWriter::Method::Deflate);
        first = false;
    }
    return writer.Close();
}

// The position is used for the Frettling window alone; any other id gets a general assignment
// window.
QWidget* MakeWindow(int32_t id, int32_t left, int32_t top, const std::shared_ptr<QMAssignment>& assignment)
{
    if (id == QMFrettlingWindow::kWindowID) return QMFrettlingWindow::New(left, top, assignment);
    return new QMAssignmentWindow(id, assignment);
}

void SetUp()
{
    EnsureGuiApplication();
    // The benchmark library may call a benchmark function several times, and each benchmark calls
    // SetUp; the static initialiser lets the registrations run once per process.
    static const bool once = [] {
        VizuConstUtil_Busy::Setup();
        IDML_Global::Setup();
        IDML_Table::Register();
        IDML_Footnote::Register();
        VizuModule_WindowManager::Setup();
        QMStories::SetSortingType(QMStories::LeftTop);
        bench::UseEnglishTexts();
        QMAssignmentWindow::SetFactory(MakeWindow);
        return true;
    }();
    (void)once;
}

// Numbered paragraphs of a few words.
QStringList NumberedParagraphs(int count)
{
    QStringList paragraphs;
    for (int i = 0; i < count; ++i)
        paragraphs << QStringLiteral("Paragraph %1 of a long story, with some words.").arg(i);
    return paragraphs;
}

// The sample as a lone assignment, loaded, its Frettling window showing;
// with paragraphs, its largest story holds them in both packages.
class ShownWindow
{
public:
    // Every early return leaves the window null or the other story's ID empty, so a failure shows
    // up in Ready() and not as an exception.
    explicit ShownWindow(const QStringList& paragraphs)
    {
        std::vector<Entry> entries = ReadEntries(LargestSample());
        const Entry* largest = LargestStory(entries);
        if (!largest) return;
        // "Stories/Story_u1a2.xml" loses its 14-character prefix and the 4 characters of ".xml",
        // leaving the ID "u1a2".
        m_StoryID = largest->name.mid(QStringLiteral("Stories/Story_").size()).chopped(4);
        // Only the bytes change, in place, so the pointer to the largest entry stays valid
        // throughout the loop.
        if (!paragraphs.isEmpty())
            for (Entry& entry : entries)
                if (entry.name == largest->name) entry.bytes = WithParagraphs(entry.bytes, paragraphs);
        if (!WriteEntries(m_Dir.path() + QStringLiteral("/Original.idml"), entries)) return;
        if (!assignment->OpenAssignmentFolder(FolderItem::FromPath(m_Dir.path()), nullptr, true) ||
            !assignment->Load_Action())
            return;
        window = qobject_cast<QMFrettlingWindow*>(
            VizuModule_WindowManager::GetRegisteredWindow(assignment.get(), QMFrettlingWindow::kWindowID));
        if (!window) return;
        // A fixed size gives each run the same area to lay out and paint.
        window->resize(1000, 700);
        VizuModule_WindowManager::ShowWindowAndNotify(assignment.get(), QMFrettlingWindow::kWindowID, true,
                                                      false);
        SelectStory(m_StoryID);
        // The first other valid story with frettled text is the one to switch away to. A package
        // without one leaves the ID empty, and Ready() then fails.
        for (const VizuDataObjPtr& value : assignment->cp_Stories()->GetDataValues()) {
            const auto story = std::dynamic_pointer_cast<QMStory>(value);
            if (story && story->cp_ID() != m_StoryID && story->IsValid() && !story->IsFrettledEmpty()) {
                m_OtherID = story->cp_ID();
                break;
            }
        }
    }
    // Runs while the temporary folder and the session still exist; the members are destroyed only
    // afterwards, the folder before the assignment.
    ~ShownWindow() { assignment->Destructor(); }

    bool Ready() const { return window && !m_OtherID.isEmpty() && CurrentID() == m_StoryID; }
    QString CurrentID() const { return assignment->cp_Stories()->GetCurrentID().ToText(); }
    const QString& StoryID() const { return m_StoryID; }
    const QString& OtherID() const { return m_OtherID; }

    // As the session delivers a message to its current assignment's windows.
    void Notify(const QString& message)
    {
        // A copy of the list, so a listener that registers or leaves while being notified does not
        // upset the loop.
        const std::vector<VizuListenerObj*> listeners = assignment->GetListeners();
        for (VizuListenerObj* listener : listeners)
            listener->Notify(message);
        // Done after the loop, so the listeners run before the change mark is set to false.
        assignment->SetChanged(1000, false);
    }
    // The message has to be sent by hand here, as the session passes none on.
    void SelectStory(const QString& id)
    {
        assignment->cp_Stories()->SelectStoryByID(Variant(id));
        Notify(QStringLiteral("Selected Story"));
    }

    // Declared before the assignment, whose initialiser uses it.
    std::shared_ptr<QuietSession> session = std::make_shared<QuietSession>();
    std::shared_ptr<QMAssignment> assignment = QMAssignment::New(session);
    QMFrettlingWindow* window = nullptr;

private:
    QTemporaryDir m_Dir;
    QString m_StoryID;
    QString m_OtherID;
};

void BM_FrettlingWindowNotifyWithoutChange(benchmark::State& state)
{
    SetUp();
    // Declared before the window, so it also outlives it and covers its closing down.
    VizuModule_Log::TestCapture quiet;
    ShownWindow shown({});
    if (!shown.Ready()) {
        state.SkipWithError("the window could not be shown");
        return;
    }
    for (auto _ : state)
        shown.Notify(QStringLiteral("Nothing changed"));
}
BENCHMARK(BM_FrettlingWindowNotifyWithoutChange)->Unit(benchmark::kMicrosecond);

// Argument: 0 for the largest sample story as it is, else its paragraphs.
void BM_FrettlingWindowStorySwitch(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    SetUp();
    VizuModule_Log::TestCapture quiet;
    ShownWindow shown(NumberedParagraphs(static_cast<int>(state.range(0))));
    if (!shown.Ready()) {
        state.SkipWithError("the window could not be shown");
        return;
    }
    for (auto _ : state) {
        shown.SelectStory(shown.OtherID());
        // The clock starts with the other story current, so the selection that follows is a real
        // change and not a repeat.
        const auto start = Clock::now();
        shown.SelectStory(shown.StoryID());
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
    }
    if (shown.CurrentID() != shown.StoryID()) state.SkipWithError("the switch did not happen");
    // Read from the field's document, which gives the true count for argument 0 too.
    state.counters["paragraphs"] = shown.window->steFrettledContents()->getDoc()->getParagraphCount();
}
BENCHMARK(BM_FrettlingWindowStorySwitch)->Arg(0)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The views as the field's typing rows number them; the window has no page view.
constexpr int kWrappedView = 0;
constexpr int kUnwrappedView = 2;

// Typing into the edited text of a real-shaped story (see RealShapedStory.h)
// just selected in the window, in the window's two views (text wrapped to
// the field, and unwrapped), at 500 and 2,000 pages: every key from the first
// timed from the key to the repaint, the update timer's work done at once;
// first_us is the first key, cpu_ the thread's processor time.
void BM_FrettlingWindowTyping(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    SetUp();
    VizuModule_Log::TestCapture quiet;
    const bool wrapped = state.range(0) == kWrappedView;
    const QStringList story = bench::RealShapedStory(static_cast<int>(state.range(1)));
    // The preference outlasts this function, so it is put back after the loop; that is why
    // failures inside the loop break instead of returning.
    const bool wrapBefore = QMPrefs::kWrapText.Get();
    QMPrefs::kWrapText.Set(wrapped, false);
    constexpr int kKeys = 60;
    std::vector<double> keys;
    std::vector<double> cpu;
    double first = 0.0;
    for (auto _ : state) {
        ShownWindow shown(story);
        if (!shown.Ready()) {
            state.SkipWithError("the window could not be shown");
            break;
        }
        QMEditField& field = *shown.window->steFrettledContents();
        if (field.isEditViewMode() != wrapped) {
            state.SkipWithError("the field is not in the view asked for");
            break;
        }
        field.setFocus();
        QApplication::setActiveWindow(shown.window);
        const int32_t middle = static_cast<int32_t>(story.size() / 2);
        // The check after typing expects 900 characters before any key, so offset 450 falls well
        // inside the paragraph.
        field.getDoc()->setInsertionPoint(middle, 450, false);
        // Scrolling, pending updates and a full paint are done before the clock starts, so the
        // first key does not pay for them.
        field.setScrollToCaretFlag();
        field.update();
        field.updateDraw();
        field.repaint();
        const auto start = Clock::now();
        for (int k = 0; k < kKeys; ++k) {
            // Processor time is read outside the wall-clock pair, so reading it does not add to
            // the key's measured time.
            const double cpuBefore = bench::ThreadMicroseconds();
            const auto before = Clock::now();
            bench::TypeKeyAndRepaint(field, k);
            const double took = std::chrono::duration<double, std::micro>(Clock::now() - before).count();
            if (k == 0) first = std::max(first, took);
            keys.push_back(took);
            cpu.push_back(bench::ThreadMicroseconds() - cpuBefore);
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        // Each key should add one character: 900 and 60 keys make 960, and a shorter paragraph
        // means that keys were lost.
        if (field.getDoc()->getParagraph(middle)->getLength() < 900 + kKeys) {
            state.SkipWithError("the keys were not typed");
            break;
        }
    }
    QMPrefs::kWrapText.Set(wrapBefore, false);
    // Nothing was typed if the window or view failed, and the median and maximum below need at
    // least one value.
    if (keys.empty()) return;
    std::sort(keys.begin(), keys.end());
    std::sort(cpu.begin(), cpu.end());
    state.counters["paragraphs"] = static_cast<double>(story.size());
    state.counters["first_us"] = first;
    // With 60 keys this is index 30 of the sorted times, the upper of the two middle values.
    state.counters["median_us"] = keys.at(keys.size() / 2);
    state.counters["max_us"] = keys.back();
    state.counters["cpu_median_us"] = cpu.at(cpu.size() / 2);
    state.counters["cpu_max_us"] = cpu.back();
}
// Two views by two lengths make four runs. One iteration each is enough, since the figures come
// from the 60 keys typed in it; the reported time is that of all the keys together.
BENCHMARK(BM_FrettlingWindowTyping)
    ->ArgNames({"view", "pages"})
    ->ArgsProduct({{kWrappedView, kUnwrappedView}, {500, 2000}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
