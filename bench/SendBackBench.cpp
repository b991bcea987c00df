// The recipient's send-back: an assignment folder as the package export
// leaves it (both IDML packages, the preferences, one preview picture a page)
// packed into its ".qmas" file, beside `zip -9 -r -X` of the same folder. Two
// folders: the largest sample's and a 100-page document made from it. The
// counters give the archive's size over the zip tool's (size_x_zip) and the
// folder's bytes.

#include "framework/FolderItem.h"
#include "framework/ZipArchive.h"
#include "GuiApplication.h"
#include "recipient/QMSendBack.h"
#include "tests/common/ManyPagesPackage.h"
#include "tests/common/TestPaths.h"

#include <benchmark/benchmark.h>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

QString LargestSample()
{
    QString largest;
    // Starting below zero lets even an empty file count. Of equal sizes the first by name stays,
    // so the choice is the same in each run; without samples the path stays empty.
    qint64 size = -1;
    for (const QFileInfo& info : QDir(qmtest::paths::Samples(u"/idml"))
                                     .entryInfoList({QStringLiteral("*.idml")}, QDir::Files, QDir::Name))
        if (info.size() > size) {
            size = info.size();
            largest = info.absoluteFilePath();
        }
    return largest;
}

// The page IDs of a package, in the order its spreads hold them.
QStringList PageIDs(const QString& package)
{
    QStringList ids;
    const auto reader = ZipReader::OpenFile(package);
    static const QRegularExpression page(QStringLiteral("<Page Self=\"([^\"]+)\""));
    // A package that does not open gives no IDs. Every entry is searched, not only the spreads,
    // and one that cannot be extracted is passed over; the IDs follow the order of the entries,
    // then their place within each.
    for (int64_t i = 0; reader && i < reader->Count(); ++i) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!reader->Extract(i, buffer, int64_t{64} * 1024 * 1024)) continue;
        auto matches = page.globalMatch(QString::fromUtf8(bytes));
        while (matches.hasNext())
            ids << matches.next().captured(1);
    }
    return ids;
}

// A page picture with blocks of grey lines, as a preview of set text is.
void WritePreview(const QString& path, quint32 seed)
{
    QImage picture(612, 792, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QRandomGenerator random(seed);
    // Draws 49 lines, the last at y 732, each 7 high with gaps of 7. Widths run from 300 to 489,
    // so a line ends at x 549 at most, inside the picture's 612.
    for (int y = 60; y < 740; y += 14) {
        const int width = 300 + random.bounded(190);
        painter.fillRect(60, y, width, 7, QColor(60, 60, 60));
    }
    painter.fillRect(60, 300, 490, 160,
                     QColor(random.bounded(256), random.bounded(256), random.bounded(256)));
    painter.end();
    picture.save(path, "JPG", 80);
}

// Owns a temporary directory, removed with the object, that holds the folder to pack. The
// constructor's order matters: the original package comes first, since the copy and the page IDs
// are taken from it, and the bytes are added up last, once everything is written. Archives go
// beside the folder, not into it, so they are neither packed nor counted.
class AssignmentFolder
{
public:
    explicit AssignmentFolder(int pages)
    {
        // The picture writers are plugins, found through the application.
        EnsureGuiApplication();
        const QString root = Root();
        // Makes the Assignment folder along with Previews; QFile::copy below creates no folders.
        QDir().mkpath(root + QStringLiteral("/Previews"));
        const QString original = root + QStringLiteral("/Original.idml");
        if (pages == 0)
            QFile::copy(LargestSample(), original);
        else
            qmtest::WriteManyPagesPackage(LargestSample(), original, pages);
        QFile::copy(original, root + QStringLiteral("/Frettled.idml"));
        QFile preferences(root + QStringLiteral("/Preferences.qmp"));
        if (preferences.open(QIODevice::WriteOnly))
            preferences.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Preferences><Name>Bench</Name>"
                              "<Exported>true</Exported></Preferences>\n");
        // Writes out what is still buffered; otherwise the size added up below could miss it.
        preferences.close();
        quint32 seed = 1;
        for (const QString& id : PageIDs(original))
            WritePreview(root + QStringLiteral("/Previews/") + id + QStringLiteral(".jpg"), seed++);
        QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext())
            m_bytes += QFileInfo(files.next()).size();
    }
    QString Root() const { return m_dir.path() + QStringLiteral("/Assignment"); }
    QString Archive(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }
    int64_t Bytes() const { return m_bytes; }

private:
    QTemporaryDir m_dir;
    int64_t m_bytes = 0;
};

// Both folders are built on the first call, whichever is asked for, and live until the program
// ends, so every benchmark run shares them. Any value but 0 gives the 100-page folder; another
// page count needs a static of its own.
AssignmentFolder& Folder(int pages)
{
    static AssignmentFolder largest(0);
    static AssignmentFolder hundred(100);
    return pages == 0 ? largest : hundred;
}

// Runs the tool only if its archive is not there yet, so further runs of the benchmark on the same
// folder reuse it. When no archive could be made the size is 0, and BM_SendBack then leaves out
// size_x_zip.
qint64 ZipToolSize(const AssignmentFolder& folder)
{
    const QString archive = folder.Archive(QStringLiteral("tool.zip"));
    if (!QFile::exists(archive)) {
        QProcess process;
        process.setWorkingDirectory(folder.Root());
        process.start(QStringLiteral("zip"),
                      {QStringLiteral("-9"), QStringLiteral("-r"), QStringLiteral("-q"), QStringLiteral("-X"),
                       archive, QStringLiteral(".")});
        process.waitForFinished(-1);
    }
    return QFileInfo(archive).size();
}

// range(0): 0 the largest sample as it is, else the pages of the made document.
void BM_SendBack(benchmark::State& state)
{
    const AssignmentFolder& folder = Folder(int(state.range(0)));
    const QString path = folder.Archive(QStringLiteral("Back.qmas"));
    const auto archive = FolderItem::FromPath(path);
    const auto source = FolderItem::FromPath(folder.Root());
    for (auto _ : state) {
        const QString failure = QMSendBack::WriteArchive(archive, source);
        if (!failure.isEmpty()) state.SkipWithError(failure.toStdString().c_str());
    }
    state.SetBytesProcessed(state.iterations() * folder.Bytes());
    state.counters["folder_bytes"] = double(folder.Bytes());
    state.counters["archive_bytes"] = double(QFileInfo(path).size());
    // Called after the timed loop, so the tool's run does not count. A ratio below 1 means the
    // send-back is smaller: 900 bytes against 1,000 give 0.9.
    const qint64 tool = ZipToolSize(folder);
    if (tool > 0) state.counters["size_x_zip"] = double(QFileInfo(path).size()) / double(tool);
}

void BM_SendBackZipTool(benchmark::State& state)
{
    const AssignmentFolder& folder = Folder(int(state.range(0)));
    const QString archive = folder.Archive(QStringLiteral("tool-timed.zip"));
    for (auto _ : state) {
        // zip updates an archive that already exists, so without this the later iterations would
        // not start from nothing.
        QFile::remove(archive);
        QProcess process;
        process.setWorkingDirectory(folder.Root());
        process.start(QStringLiteral("zip"),
                      {QStringLiteral("-9"), QStringLiteral("-r"), QStringLiteral("-q"), QStringLiteral("-X"),
                       archive, QStringLiteral(".")});
        if (!process.waitForFinished(-1) || process.exitCode() != 0) state.SkipWithError("zip tool failed");
    }
    state.SetBytesProcessed(state.iterations() * folder.Bytes());
    state.counters["archive_bytes"] = double(QFileInfo(archive).size());
}

} // namespace

BENCHMARK(BM_SendBack)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
// The tool works in a child process, whose CPU time is not this thread's; only real time covers
// it, and BM_SendBack uses the same clock so that the two compare.
BENCHMARK(BM_SendBackZipTool)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
