#include "framework/FolderItem.h"
#include "library/files/VizuModule_Log.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A log file set up in a private folder for the length of one benchmark.
class ScopedLogFile
{
public:
    explicit ScopedLogFile(int writeWait)
    {
        const QString path = m_folder.path() + QStringLiteral("/Quillmate Log.xml");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.close();
        VizuModule_Log::Setup(FolderItem::FromPath(path), writeWait);
    }
    ~ScopedLogFile() { VizuModule_Log::Takedown(); }
    ScopedLogFile(const ScopedLogFile&) = delete;
    ScopedLogFile& operator=(const ScopedLogFile&) = delete;

private:
    QTemporaryDir m_folder;
};

std::unique_ptr<ScopedLogFile> g_log;

void SetUpLog(const benchmark::State& state)
{
    g_log = std::make_unique<ScopedLogFile>(static_cast<int>(state.range(0)));
}

void TakeDownLog(const benchmark::State&)
{
    g_log.reset();
}

// One line per call, appended at once: the cost every log call pays. With
// several threads the writers wait for each other on the log lock.
void BM_LogLineToFile(benchmark::State& state)
{
    const QString message =
        QStringLiteral("VizuModule_Bench.LogLine : A message of an ordinary length\nwith a break.");
    for (auto _ : state)
        VizuModule_Log::LogInfo(message);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogLineToFile)
    ->Arg(0)
    ->Arg(10)
    ->ThreadRange(1, 4)
    ->UseRealTime()
    ->Setup(SetUpLog)
    ->Teardown(TakeDownLog);

} // namespace
