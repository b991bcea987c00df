// The preview window on a long document: a package of 100 pages made from
// the interview sample's spread, each page with a preview of its own (one
// colour, as the spreads' tests make them), loaded as a lone assignment whose
// preview window shows and follows it. Cases: an update with kChangedAll (the
// window showing the first spread), stepping through all spreads at zoom
// step 0 and at step 5, a wheel step at zoom step 5, and a redraw after a
// hover change. The spread picture is scaled only where it shows, so the
// steps at zoom 5 cost about what they cost at zoom 0.

#include "framework/Dictionary.h"
#include "framework/ZipArchive.h"
#include "GuiApplication.h"
#include "idml/IDML_Footnote.h"
#include "idml/IDML_Global.h"
#include "idml/IDML_Table.h"
#include "library/core/VizuConstUtil_Busy.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuLocalizationAlert.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "model/assignment/QMAssignment.h"
#include "model/assignment/QMAssignmentWindow.h"
#include "model/base/QMSessionObj.h"
#include "model/notes/QMNotes.h"
#include "model/spreads/QMSpreads.h"
#include "model/stories/QMStories.h"
#include "PreviewBenchProgram.h"
#include "tests/common/ManyPagesPackage.h"
#include "tests/common/ProgramLanguages.h"
#include "tests/common/TestPaths.h"
#include "ui/QMPreviewWindow.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

constexpr int kPages = 100;

// The package and its previews, the preferences, and the loaded assignment
// with its preview window showing at 1000 × 700.
class Showing
{
public:
    Showing()
    {
        previewbench::SetUpProgram();
        const QString root = m_Dir.path();
        previewbench::UsePreferences(root);
        QDir(root).mkpath(QStringLiteral("Previews"));

        const QString package = root + QStringLiteral("/Original.idml");
        m_ok =
            qmtest::WriteManyPagesPackage(qmtest::paths::Samples(u"/idml/interview.idml"), package, kPages);
        if (!m_ok) return;
        WritePreviews(package, root + QStringLiteral("/Previews/"));
        window = previewbench::LoadWithPreview(assignment, root);
        m_ok = window != nullptr;
        if (!m_ok) return;
        VizuModule_WindowManager::ShowWindowAndNotify(assignment.get(), QMPreviewWindow::kWindowID, true,
                                                      false);
        Notify();
    }
    ~Showing() { previewbench::TakeDown(assignment); }
    Showing(const Showing&) = delete;
    Showing& operator=(const Showing&) = delete;

    bool Ok() const { return m_ok; }
    void Notify()
    {
        window->Notify(QStringLiteral("Update"));
        assignment->SetChanged(1000, false);
    }
    // The next spread, back to the first after the last.
    void NextSpread()
    {
        const auto spreads = assignment->cp_Spreads();
        const int32_t next = spreads->GetCurrentIdx() + 1;
        spreads->SelectCurrentByIdx(next > spreads->GetDataBound() ? spreads->GetMasterSpreadCount() : next);
        Notify();
    }

    std::shared_ptr<previewbench::QuietSession> session = std::make_shared<previewbench::QuietSession>();
    std::shared_ptr<QMAssignment> assignment = QMAssignment::New(session);
    QMPreviewWindow* window = nullptr;

private:
    static void WritePreviews(const QString& package, const QString& folder)
    {
        const auto reader = ZipReader::OpenFile(package);
        static const QRegularExpression page(QStringLiteral("<Page Self=\"([^\"]+)\""));
        for (int64_t i = 0; reader && i < reader->Count(); ++i) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            if (!reader->Extract(i, buffer, int64_t{64} * 1024 * 1024)) continue;
            for (auto match = page.globalMatch(QString::fromUtf8(bytes)); match.hasNext();) {
                QImage picture(1088, 1408, QImage::Format_RGB32);
                picture.fill(QColor(0xF4, 0xF1, 0xE8));
                picture.save(folder + QString::number(IDML_Global::GetIDMLID(match.next().captured(1))) +
                             QStringLiteral(".jpg"));
            }
        }
    }

    QTemporaryDir m_Dir;
    bool m_ok = false;
};

void ZoomTo(QMPreviewWindow* window, int step)
{
    while (window->cnvPreview()->zoomNumber() < step)
        window->_ViewZoomIn_Action();
}

void BM_PreviewUpdateWithCode1000(benchmark::State& state)
{
    VizuModule_Log::TestCapture quiet;
    Showing showing;
    if (!showing.Ok()) {
        state.SkipWithError("no sample package");
        return;
    }
    for (auto _ : state) {
        showing.assignment->SetChanged(1000, true);
        showing.Notify();
    }
    state.counters["spreads"] = showing.assignment->cp_Spreads()->GetDataBound() + 1;
}
BENCHMARK(BM_PreviewUpdateWithCode1000)->Unit(benchmark::kMillisecond);

void BM_PreviewStepThroughAllSpreads(benchmark::State& state)
{
    VizuModule_Log::TestCapture quiet;
    Showing showing;
    if (!showing.Ok()) {
        state.SkipWithError("no sample package");
        return;
    }
    ZoomTo(showing.window, static_cast<int>(state.range(0)));
    const auto spreads = showing.assignment->cp_Spreads();
    const int32_t count = spreads->GetDataBound() + 1 - spreads->GetMasterSpreadCount();
    for (auto _ : state)
        for (int32_t i = 0; i < count; ++i)
            showing.NextSpread();
    state.counters["spreads"] = count;
}
BENCHMARK(BM_PreviewStepThroughAllSpreads)->ArgName("zoom")->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_PreviewWheelStepAtZoom5(benchmark::State& state)
{
    VizuModule_Log::TestCapture quiet;
    Showing showing;
    if (!showing.Ok()) {
        state.SkipWithError("no sample package");
        return;
    }
    ZoomTo(showing.window, 5);
    double direction = 1;
    const int64_t before = showing.window->cnvPreview()->scaleCount();
    for (auto _ : state) {
        // Back and forth, so that no step ends against an edge.
        showing.window->Event_MouseWheel(0, direction, Qt::NoModifier);
        direction = -direction;
    }
    state.counters["scaled"] = static_cast<double>(showing.window->cnvPreview()->scaleCount() - before) /
                               static_cast<double>(state.iterations());
}
BENCHMARK(BM_PreviewWheelStepAtZoom5)->Unit(benchmark::kMillisecond);

void BM_PreviewRedrawAfterHoverChange(benchmark::State& state)
{
    VizuModule_Log::TestCapture quiet;
    Showing showing;
    if (!showing.Ok()) {
        state.SkipWithError("no sample package");
        return;
    }
    ZoomTo(showing.window, static_cast<int>(state.range(0)));
    bool hover = false;
    const int64_t before = showing.window->cnvPreview()->scaleCount();
    for (auto _ : state) {
        hover = !hover;
        showing.window->cnvPreview()->SetCommentHideButtonState(hover, false);
        showing.window->RefreshPreview();
    }
    state.counters["scaled"] = static_cast<double>(showing.window->cnvPreview()->scaleCount() - before);
}
BENCHMARK(BM_PreviewRedrawAfterHoverChange)->ArgName("zoom")->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond);

} // namespace
