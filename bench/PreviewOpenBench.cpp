// The preview window of an assignment opened, as Edit Assignment opens it: the
// four-page sample as a lone assignment (a page preview for each page), from
// the assignment's load (the loading task's body, run here at once) to the
// preview window painted on its first spread. Beside the floor, timed in the
// same iteration: both of the assignment's packages unzipped with every XML
// entry parsed by pugixml, and the first spread's page previews decoded.
// x_floor is the median of the time ratios.

#include "framework/ZipArchive.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "Median.h"
#include "model/assignment/QMAssignment.h"
#include "model/spreads/QMSpreads.h"
#include "PreviewBenchProgram.h"
#include "tests/common/TestPaths.h"
#include "ui/QMPreviewWindow.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <pugixml.hpp>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <vector>

namespace {

const QString kSample = qmtest::paths::Samples(u"/idml/four-pages-layers.idml");

QByteArray Extracted(ZipReader& reader, int64_t index)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return reader.Extract(index, buffer, int64_t{256} * 1024 * 1024) ? bytes : QByteArray();
}

// The page IDs of the package's spreads, master spreads first, then the
// spreads in the order the package holds them; the first spread's pages.
QStringList PageIDs(const QString& package, QStringList& firstSpread)
{
    QStringList ids;
    const auto reader = ZipReader::OpenFile(package);
    static const QRegularExpression page(QStringLiteral("<Page Self=\"([^\"]+)\""));
    for (int64_t i = 0; reader && i < reader->Count(); ++i) {
        const QString name = reader->EntryAt(i).name;
        const bool spread = name.startsWith(QStringLiteral("Spreads/"));
        if (!spread && !name.startsWith(QStringLiteral("MasterSpreads/"))) continue;
        const bool first = spread && firstSpread.isEmpty();
        for (auto match = page.globalMatch(QString::fromUtf8(Extracted(*reader, i))); match.hasNext();) {
            const QString id = match.next().captured(1);
            ids << id;
            if (first) firstSpread << id;
        }
    }
    return ids;
}

// The sample copied as the assignment's original with a preview of each page;
// the first spread's preview files.
bool WriteFolder(const QString& folder, QStringList& firstSpreadPreviews)
{
    QDir(folder).mkpath(QStringLiteral("Previews"));
    const QString package = folder + QStringLiteral("/Original.idml");
    if (!QFile::copy(kSample, package)) return false;
    QFile::setPermissions(package, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QStringList firstSpread;
    const QStringList pages = PageIDs(package, firstSpread);
    if (firstSpread.isEmpty()) return false;
    for (const QString& id : pages) {
        const QString file = folder + QStringLiteral("/Previews/%1.jpg").arg(IDML_Global::GetIDMLID(id));
        QImage picture(612, 792, QImage::Format_RGB32);
        picture.fill(QColor(0xF4, 0xF1, 0xE8));
        if (!picture.save(file, "JPG", 90)) return false;
        if (firstSpread.contains(id)) firstSpreadPreviews << file;
    }
    return true;
}

// Both packages unzipped and their XML parsed, the previews decoded; false
// when anything fails.
bool Floor(const QStringList& packages, const QStringList& previews)
{
    for (const QString& path : packages) {
        const auto reader = ZipReader::OpenFile(path);
        if (!reader) return false;
        for (int64_t i = 0; i < reader->Count(); ++i) {
            if (!reader->EntryAt(i).name.endsWith(QStringLiteral(".xml"))) continue;
            const QByteArray bytes = Extracted(*reader, i);
            pugi::xml_document document;
            if (!document.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()))) return false;
            benchmark::DoNotOptimize(document.first_child());
        }
    }
    for (const QString& preview : previews)
        if (QImage(preview).isNull()) return false;
    return true;
}

void BM_PreviewWindowOpenBesideFloor(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    VizuModule_Log::TestCapture quiet;
    previewbench::SetUpProgram();
    QTemporaryDir dir;
    const QString root = dir.path();
    previewbench::UsePreferences(root);
    QStringList previews;
    if (!WriteFolder(root, previews)) {
        state.SkipWithError("no sample package");
        return;
    }
    const auto session = std::make_shared<previewbench::QuietSession>();
    std::vector<double> ratios;
    std::vector<double> floors;
    int32_t spreads = 0;
    for (auto _ : state) {
        const auto assignment = QMAssignment::New(session);
        const auto start = Clock::now();
        QMPreviewWindow* window = previewbench::LoadWithPreview(assignment, root);
        if (!window) {
            state.SkipWithError("the assignment did not load");
            return;
        }
        VizuModule_WindowManager::ShowWindowAndNotify(assignment.get(), QMPreviewWindow::kWindowID, true,
                                                      false);
        window->Notify(QStringLiteral("Update"));
        window->repaint();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        spreads = assignment->cp_Spreads()->GetDataBound() + 1;
        QStringList packages;
        for (const QString& name : QDir(root).entryList({QStringLiteral("*.idml")}, QDir::Files))
            packages << root + QLatin1Char('/') + name;
        assignment->Destructor();
        const auto floorStart = Clock::now();
        if (packages.size() < 2 || !Floor(packages, previews)) {
            state.SkipWithError("the floor failed");
            return;
        }
        const double floor = std::chrono::duration<double>(Clock::now() - floorStart).count();
        state.SetIterationTime(seconds);
        ratios.push_back(seconds / floor);
        floors.push_back(floor * 1e3);
    }
    QMAssignmentWindow::SetFactory({});
    VizuModule_Preferences::Takedown();
    VizuModule_FolderItem::g_PrefsFolder.reset();
    VizuModule_FolderItem::g_GlobalPrefsFolder.reset();
    state.counters["x_floor"] = bench::Median(ratios);
    state.counters["floor_ms"] = bench::Median(floors);
    state.counters["spreads"] = spreads;
}

} // namespace

BENCHMARK(BM_PreviewWindowOpenBesideFloor)->Unit(benchmark::kMillisecond)->Iterations(7)->UseManualTime();
