// The assignment's story and spread lists on a loaded assignment of a
// made-up package: the story list rebuilt for 2,000 stories of 10,000
// characters each (each row reads only its first 100), and the spread list's
// thumbnails rebuilt, and its pane scrolled by the wheel, for 100 spreads.

#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "framework/ZipArchive.h"
#include "GuiApplication.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_Table.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/assignment/QMAssignmentWindow.h"
#include "model/base/QMPrefs.h"
#include "model/base/QMSessionObj.h"
#include "model/stories/QMStories.h"
#include "ui/QMSpreadListWindow.h"
#include "ui/QMStoryListWindow.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

class QuietSession : public QMSessionObj
{
public:
    void NotifyAllListeners(const QString&) override {}
};

QByteArray Xml(const QString& body)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") + body)
        .toUtf8();
}

QByteArray StoryFile(int story, int length)
{
    QString text;
    text.reserve(length);
    while (text.size() < length)
        text += QStringLiteral("Words of story %1 run on and on. ").arg(story);
    text.truncate(length);
    return Xml(QStringLiteral(
                   "<idPkg:Story xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
                   "DOMVersion=\"8.0\"><Story Self=\"s%1\"><ParagraphStyleRange "
                   "AppliedParagraphStyle=\"ParagraphStyle/$ID/NormalParagraphStyle\"><CharacterStyleRange "
                   "AppliedCharacterStyle=\"CharacterStyle/$ID/[No character style]\"><Content>%2</Content>"
                   "</CharacterStyleRange></ParagraphStyleRange></Story></idPkg:Story>")
                   .arg(story)
                   .arg(text));
}

// A Letter page with a small frame for each of its stories.
QByteArray SpreadFile(int spread, int firstStory, int storyCount)
{
    QString frames;
    for (int i = 0; i < storyCount; ++i)
        frames +=
            QStringLiteral("<TextFrame Self=\"f%1\" ParentStory=\"s%1\" ItemTransform=\"1 0 0 1 %2 %3\">"
                           "<Properties><PathGeometry><GeometryPathType PathOpen=\"false\"><PathPointArray>"
                           "<PathPointType Anchor=\"0 0\"/><PathPointType Anchor=\"0 10\"/>"
                           "<PathPointType Anchor=\"10 10\"/><PathPointType Anchor=\"10 0\"/>"
                           "</PathPointArray></GeometryPathType></PathGeometry></Properties></TextFrame>\n")
                .arg(firstStory + i)
                .arg((i % 20) * 25)
                .arg((i / 20) * 15 - 390);
    return Xml(QStringLiteral(
                   "<idPkg:Spread xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
                   "DOMVersion=\"8.0\"><Spread Self=\"sp%1\" ItemTransform=\"1 0 0 1 0 0\" PageCount=\"1\">"
                   "<Page Self=\"pg%1\" Name=\"%2\" GeometricBounds=\"0 0 792 612\" "
                   "ItemTransform=\"1 0 0 1 0 -396\"/>%3</Spread></idPkg:Spread>")
                   .arg(spread)
                   .arg(spread + 1)
                   .arg(frames));
}

bool WritePackage(const QString& path, int spreads, int storiesPerSpread, int length)
{
    ZipWriter writer(path);
    const QDateTime date(QDate(2021, 3, 4), QTime(5, 6, 8));
    QString map =
        QStringLiteral("<Document xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
                       "Self=\"d\">");
    for (int s = 0; s < spreads; ++s)
        map += QStringLiteral("<idPkg:Spread src=\"Spreads/Spread_sp%1.xml\"/>").arg(s);
    map += QStringLiteral("</Document>");
    writer.AddData(QStringLiteral("mimetype"), "application/vnd.adobe.indesign-idml-package", date,
                   ZipWriter::Method::Store);
    writer.AddData(QStringLiteral("designmap.xml"), Xml(map), date, ZipWriter::Method::Deflate);
    writer.AddData(
        QStringLiteral("Resources/Preferences.xml"),
        Xml(QStringLiteral("<idPkg:Preferences xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/"
                           "packaging\" DOMVersion=\"8.0\"><DocumentPreference PageWidth=\"612\" "
                           "PageHeight=\"792\" FacingPages=\"true\"/></idPkg:Preferences>")),
        date, ZipWriter::Method::Deflate);
    for (int s = 0; s < spreads; ++s) {
        writer.AddData(QStringLiteral("Spreads/Spread_sp%1.xml").arg(s),
                       SpreadFile(s, s * storiesPerSpread, storiesPerSpread), date,
                       ZipWriter::Method::Deflate);
        for (int i = 0; i < storiesPerSpread; ++i) {
            const int story = s * storiesPerSpread + i;
            writer.AddData(QStringLiteral("Stories/Story_s%1.xml").arg(story), StoryFile(story, length), date,
                           ZipWriter::Method::Deflate);
        }
    }
    return writer.Close();
}

// A loaded assignment of the package with the story and spread lists, the
// other windows in their least form; the list asked for is showing.
class LoadedLists
{
public:
    LoadedLists(int spreads, int storiesPerSpread, int length, int32_t shown)
    {
        EnsureGuiApplication();
        // No text tables are loaded here: a missing text is no alert.
        VizuLocalizationAlert::SetPresenter([](const QString&, const QString&) {});
        VizuConstUtil_Busy::Setup();
        VizuModule_FolderItem::g_PrefsFolder = FolderItem::FromPath(m_Prefs.path());
        VizuModule_Preferences::Setup({},
                                      std::make_shared<Dictionary>(Dictionary{
                                          {QMPrefs::kShowLockedStories.Key(), true},
                                          {QMPrefs::kShowEmptyStories.Key(), true},
                                          {QMPrefs::kIncludeMasterSpreadStories.Key(), false},
                                          {QMPrefs::kIncludePasteBoardStories.Key(), false},
                                      }),
                                      std::make_shared<Dictionary>());
        IDML_Global::Setup();
        IDML_Table::Register();
        IDML_Footnote::Register();
        VizuModule_WindowManager::Setup();
        QMStories::SetSortingType(QMStories::LeftTop);
        QMAssignmentWindow::SetFactory([](int32_t id, int32_t left, int32_t top,
                                          const std::shared_ptr<QMAssignment>& assignment) -> QWidget* {
            if (id == QMStoryListWindow::kWindowID) return QMStoryListWindow::New(left, top, assignment);
            if (id == QMSpreadListWindow::kWindowID) return QMSpreadListWindow::New(left, top, assignment);
            return new QMAssignmentWindow(id, assignment);
        });
        const QString folder = m_Folder.path();
        m_Ready = WritePackage(folder + QStringLiteral("/Original.idml"), spreads, storiesPerSpread, length);
        VizuModule_Log::TestCapture quiet;
        m_Ready = m_Ready && assignment->OpenAssignmentFolder(FolderItem::FromPath(folder), nullptr, true) &&
                  assignment->Load_Action();
        if (!m_Ready) return;
        VizuModule_WindowManager::ShowWindow(assignment.get(), shown, true);
        Notify();
    }
    ~LoadedLists()
    {
        assignment->Destructor();
        QMAssignmentWindow::SetFactory({});
        VizuModule_WindowManager::Takedown();
        IDML_Global::Takedown();
        VizuModule_Preferences::Takedown();
        VizuModule_FolderItem::g_PrefsFolder.reset();
        VizuLocalizationAlert::SetPresenter({});
    }
    bool Ready() const { return m_Ready; }
    void Notify()
    {
        const std::vector<VizuListenerObj*> listeners = assignment->GetListeners();
        for (VizuListenerObj* listener : listeners)
            listener->Notify(QStringLiteral("Bench"));
    }
    template <class W> W* Window() const
    {
        return qobject_cast<W*>(
            VizuModule_WindowManager::GetRegisteredWindow(assignment.get(), W::kWindowID));
    }

    std::shared_ptr<QuietSession> session = std::make_shared<QuietSession>();
    std::shared_ptr<QMAssignment> assignment = QMAssignment::New(session);

private:
    QTemporaryDir m_Prefs;
    QTemporaryDir m_Folder;
    bool m_Ready = false;
};

void BM_StoryListRebuild(benchmark::State& state)
{
    LoadedLists lists(50, 40, 10000, QMStoryListWindow::kWindowID);
    if (!lists.Ready()) {
        state.SkipWithError("the package did not load");
        return;
    }
    auto* window = lists.Window<QMStoryListWindow>();
    for (auto _ : state) {
        lists.assignment->SetChanged(6, true);
        window->Notify(QStringLiteral("Rebuild"));
    }
    state.counters["rows"] = window->lsbStories()->topLevelItemCount();
}
BENCHMARK(BM_StoryListRebuild)->Unit(benchmark::kMillisecond);

void BM_SpreadListRebuild(benchmark::State& state)
{
    LoadedLists lists(100, 1, 100, QMSpreadListWindow::kWindowID);
    if (!lists.Ready()) {
        state.SkipWithError("the package did not load");
        return;
    }
    auto* window = lists.Window<QMSpreadListWindow>();
    for (auto _ : state) {
        lists.assignment->SetChanged(8, true);
        window->Notify(QStringLiteral("Rebuild"));
    }
    state.counters["spreads"] = static_cast<double>(window->Entries(QMSpreadListWindow::kSpreadsPane).size());
}
BENCHMARK(BM_SpreadListRebuild)->Unit(benchmark::kMillisecond);

void BM_SpreadListScroll(benchmark::State& state)
{
    LoadedLists lists(100, 1, 100, QMSpreadListWindow::kWindowID);
    if (!lists.Ready()) {
        state.SkipWithError("the package did not load");
        return;
    }
    auto* window = lists.Window<QMSpreadListWindow>();
    int direction = 1;
    for (auto _ : state) {
        // One notch down, or back up: each recomposes the pane.
        window->HandleEvent_WheelLayout(0, 0, 0, direction, QMSpreadListWindow::kSpreadsPane);
        direction = -direction;
    }
    state.counters["spreads"] = static_cast<double>(window->Entries(QMSpreadListWindow::kSpreadsPane).size());
}
BENCHMARK(BM_SpreadListScroll)->Unit(benchmark::kMicrosecond);

} // namespace
