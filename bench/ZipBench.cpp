// Zipping and unzipping a folder of a few hundred files (about 30 MB), beside
// the zip -9 and unzip command-line tools on the same folder.

#include "framework/FolderItem.h"
#include "library/files/VizuModule_FolderItem_Zip.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// 12 folders of 25 files make 300 files.
constexpr int kFolders = 12;
constexpr int kFilesPerFolder = 25;

// Text-like files that compress well and random ones that do not, as in a package
// of IDML parts, previews and documents.
class BenchTree
{
public:
    BenchTree()
    {
        // The fixed seed gives the same files on each run. All draws come from this one generator
        // in order, so changing one loop alters the files made after it.
        QRandomGenerator random(4711);
        const QByteArray words = "story paragraph character style frame spread note preview ";
        for (int f = 0; f < kFolders; ++f) {
            const QString folder = Source() + QStringLiteral("/Folder %1").arg(f);
            QDir().mkpath(folder);
            for (int i = 0; i < kFilesPerFolder; ++i) {
                QByteArray data;
                // Indexes 0, 3, ... 24 get random bytes: 9 files a folder, 108 in all, of 200,000
                // to 299,999 bytes. The other 16 in a folder are text-like.
                if (i % 3 == 0) {
                    data.resize(200000 + random.bounded(100000));
                    for (auto& c : data)
                        c = static_cast<char>(random.bounded(256));
                } else {
                    while (data.size() < 40000 + random.bounded(40000))
                        data += words.mid(random.bounded(words.size() - 10), 10) + QByteArray::number(i);
                }
                QFile file(folder + QStringLiteral("/file %1.dat").arg(i));
                if (file.open(QIODevice::WriteOnly)) file.write(data);
                // Counts uncompressed bytes, the basis of the rates for both zipping and
                // unzipping.
                m_bytes += data.size();
            }
        }
    }

    // Source, archives and destination lie side by side in the temporary folder, so an archive
    // never becomes part of the folder being zipped.
    QString Source() const { return m_dir.path() + QStringLiteral("/Source"); }
    QString Archive(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }
    QString Destination() const { return m_dir.path() + QStringLiteral("/Dest"); }
    int64_t Bytes() const { return m_bytes; }

private:
    // Created before the constructor's body runs, which already needs its path, and removed with
    // its contents when the tree is destroyed.
    QTemporaryDir m_dir;
    int64_t m_bytes = 0;
};

BenchTree& Tree()
{
    // The files are written on the first call, before a timing loop starts, and stay for the later
    // benchmarks.
    static BenchTree tree;
    return tree;
}

bool RunTool(const QString& program, const QStringList& arguments, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Waits without a time limit, since a large folder may take longer than Qt's default of 30
    // seconds. A program that can't be started makes the wait return false.
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

void ClearDestination()
{
    QDir(Tree().Destination()).removeRecursively();
    // The folder must exist again before the unzip tool starts, because it is the tool's working
    // directory.
    QDir().mkpath(Tree().Destination());
}

void BM_Zip(benchmark::State& state)
{
    const auto archive = FolderItem::FromPath(Tree().Archive(QStringLiteral("ours.zip")));
    const auto source = FolderItem::FromPath(Tree().Source());
    for (auto _ : state) {
        if (!VizuModule_FolderItem::Zip(archive, source)) state.SkipWithError("zip failed");
    }
    state.SetBytesProcessed(state.iterations() * Tree().Bytes());
}

void BM_ZipTool(benchmark::State& state)
{
    const QString archive = Tree().Archive(QStringLiteral("tool.zip"));
    for (auto _ : state) {
        // The zip tool updates an archive that already exists, so without this later passes would
        // measure an update instead of a fresh archive.
        QFile::remove(archive);
        // Running in the source folder on "." stores relative names. -X leaves out extra file
        // attributes and -D leaves out folder entries.
        if (!RunTool(QStringLiteral("zip"),
                     {QStringLiteral("-9"), QStringLiteral("-r"), QStringLiteral("-q"), QStringLiteral("-X"),
                      QStringLiteral("-D"), archive, QStringLiteral(".")},
                     Tree().Source()))
            state.SkipWithError("zip tool failed");
    }
    state.SetBytesProcessed(state.iterations() * Tree().Bytes());
}

void BM_Unzip(benchmark::State& state)
{
    const auto archive = FolderItem::FromPath(Tree().Archive(QStringLiteral("ours.zip")));
    // BM_Zip leaves this archive behind; it is made here when a filter runs this benchmark alone.
    if (!archive->Exists()) VizuModule_FolderItem::Zip(archive, FolderItem::FromPath(Tree().Source()));
    const auto destination = FolderItem::FromPath(Tree().Destination());
    for (auto _ : state) {
        // Emptying the destination is kept out of the time, and each pass then unpacks into an
        // empty folder.
        state.PauseTiming();
        ClearDestination();
        state.ResumeTiming();
        if (!VizuModule_FolderItem::Unzip(archive, destination)) state.SkipWithError("unzip failed");
    }
    state.SetBytesProcessed(state.iterations() * Tree().Bytes());
}

void BM_UnzipTool(benchmark::State& state)
{
    // The tool unpacks the same archive as BM_Unzip, so both read the same compressed data.
    const QString archive = Tree().Archive(QStringLiteral("ours.zip"));
    if (!QFile::exists(archive))
        VizuModule_FolderItem::Zip(FolderItem::FromPath(archive), FolderItem::FromPath(Tree().Source()));
    for (auto _ : state) {
        state.PauseTiming();
        ClearDestination();
        state.ResumeTiming();
        // -o overwrites without asking, so the tool can't stop at a prompt.
        if (!RunTool(QStringLiteral("unzip"), {QStringLiteral("-q"), QStringLiteral("-o"), archive},
                     Tree().Destination()))
            state.SkipWithError("unzip tool failed");
    }
    state.SetBytesProcessed(state.iterations() * Tree().Bytes());
}

} // namespace

// Wall-clock time is used because the tools work in child processes, whose processor time is not
// counted for this one.
BENCHMARK(BM_Zip)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipTool)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Unzip)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnzipTool)->Unit(benchmark::kMillisecond)->UseRealTime();
