/*
 * Keeps the JPEG preferences and PDF presets that scripts set, and exports an open document as PDF
 * or one of its pages as JPEG. exportJpeg looks for the single page whose label equals the page
 * string and gets it from DrawnPage, which draws the following pages along with it on several
 * threads. Those pages wait in m_ahead for later calls and are used only while the document, its
 * change count and the settings are the same. The memory left decides how many threads run and so
 * how far ahead is drawn. A script has to set jpegExportRange and the page string before it calls
 * exportJpeg.
 */
#include "layouthost/HostExport.h"

#include "framework/ArchiveLimits.h"
#include "framework/FolderItem.h"
#include "layouthost/HostDocuments.h"
#include "layouthost/HostEnumerations.h"
#include "layouthost/HostFiles.h"
#include "layouthost/HostFonts.h"
#include "layouthost/HostRender.h"
#include "layouthost/HostReplies.h"
#include "layouthost/ScriptEngine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QThread>
#include <thread>

namespace layouthost {

namespace {

using HostEnumerations::FourCharCode;

using HostReplies::Answer;
using HostReplies::Failure;
using HostReplies::NoDocument;

struct Enumerator
{
    const char* name; // upper case; scripts also see it in camel case
    const char code[5];
};

struct Enumeration
{
    const char* name;
    std::vector<Enumerator> enumerators;
};

// Four-character codes of our own, as the application's enumerations use.
const std::vector<Enumeration> kEnumerations{
    {"ExportFormat", {{"PDF_TYPE", "ePdf"}, {"JPG", "eJpg"}}},
    {"JPEGOptionsFormat", {{"BASELINE_ENCODING", "jBas"}, {"PROGRESSIVE_ENCODING", "jPrg"}}},
    {"JPEGOptionsQuality", {{"LOW", "qLow"}, {"MEDIUM", "qMed"}, {"HIGH", "qHig"}, {"MAXIMUM", "qMax"}}},
    {"ExportRangeOrAllPages", {{"EXPORT_RANGE", "xRng"}, {"EXPORT_ALL", "xAll"}}},
    {"LocationOptions",
     {{"AT_END", "lEnd"},
      {"AT_BEGINNING", "lBeg"},
      {"BEFORE", "lBef"},
      {"AFTER", "lAft"},
      {"UNKNOWN", "lUnk"}}},
};

// The JPEG writer's quality for each of the application's qualities.
struct Quality
{
    const char code[5];
    int writerQuality;
};
// Needs a row for each code of JPEGOptionsQuality above; JpegQuality falls back to 75 for a code
// it does not find here.
const Quality kQualities[]{{"qLow", 25}, {"qMed", 50}, {"qHig", 75}, {"qMax", 100}};

constexpr qint64 kMiB = 1024 * 1024;
// Bounds in dpi; both ends are allowed.
constexpr double kMinResolution = 1;
constexpr double kMaxResolution = 2400;

const Enumeration* FindEnumeration(const char* name)
{
    for (const Enumeration& enumeration : kEnumerations)
        if (qstrcmp(enumeration.name, name) == 0) return &enumeration;
    return nullptr;
}

// The enumeration has to be one of kEnumerations, because the result of FindEnumeration is used
// without a test. An unknown enumerator gives NaN, which equals nothing.
double Value(const char* enumeration, const char* name)
{
    for (const Enumerator& enumerator : FindEnumeration(enumeration)->enumerators)
        if (qstrcmp(enumerator.name, name) == 0) return FourCharCode(enumerator.code);
    return std::nan("");
}

// Scripts must pass the number: the string "HIGH" is refused, and so is an enumerator of a
// different enumeration.
bool IsEnumerator(const char* enumeration, const QJSValue& value)
{
    if (!value.isNumber()) return false;
    for (const Enumerator& enumerator : FindEnumeration(enumeration)->enumerators)
        if (FourCharCode(enumerator.code) == value.toNumber()) return true;
    return false;
}

// Zero means that no number was set, and PreviewWorkers then goes by the machine. Shared by all
// exporters in the process.
std::atomic<int> g_previewWorkers{0};
// Time spent on batches of several pages; a page drawn alone is not counted.
std::atomic<std::int64_t> g_drawingAtOnce{0}; // nanoseconds

QVariantMap NoPreset()
{
    return Failure(QStringLiteral("Invalid object: the PDF export preset no longer exists."));
}

} // namespace

// Reports failure through error. The encoding flag tells a failed encoder from a failed drawing,
// so that exportJpeg can word the two differently.
HostExport::Drawn HostExport::DrawPage(PageRenderer& renderer, pugi::xml_node page, double resolution,
                                       int quality, bool progressive)
{
    Drawn drawn;
    const QImage image = PageExport::PageImage(renderer, page, resolution, &drawn.error);
    if (image.isNull()) return drawn;
    // The buffer writes straight into drawn.jpeg, so after a failed write that array may hold part
    // of an image and is cleared.
    QBuffer buffer(&drawn.jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image)) {
        drawn.jpeg.clear();
        drawn.error = writer.errorString();
        drawn.encoding = true;
    }
    return drawn;
}

// The results stand in the order of the batch, whichever thread drew them. A folder makes the
// threads also write each finished page to a staged file there, which exportJpeg can later put in
// place.
std::vector<HostExport::Drawn> HostExport::DrawPages(const HostPackage& package, const HostPages& pages,
                                                     const std::vector<pugi::xml_node>& batch,
                                                     double resolution, int quality, bool progressive,
                                                     int workers, const QString& folder)
{
    std::vector<Drawn> drawn(batch.size());
    // A single page is drawn on the calling thread, without a staged file. The caller then writes
    // it from its bytes.
    if (batch.size() == 1) {
        PageRenderer renderer(package, pages);
        drawn.front() = DrawPage(renderer, batch.front(), resolution, quality, progressive);
        return drawn;
    }
    // Hands out the pages: each index goes to exactly one thread, so the threads write to
    // different elements of drawn and need no lock. The vector must keep its size while they run.
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // One renderer for each thread, reused for all the pages that thread takes.
        PageRenderer renderer(package, pages);
        for (std::size_t i = next++; i < batch.size(); i = next++) {
            try {
                drawn[i] = DrawPage(renderer, batch[i], resolution, quality, progressive);
                // Syncing files one by one as they are asked for would keep the others waiting.
                if (drawn[i].error.isEmpty() && !folder.isEmpty())
                    drawn[i].staged = StagedFile::Write(folder, drawn[i].jpeg);
            } catch (const std::exception& e) {
                // An exception that left a thread's function would end the process, so one thrown
                // by drawing or staging becomes the error of this page and the thread goes on to
                // the next.
                drawn[i].error = QString::fromLocal8Bit(e.what());
            }
        }
    };
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    // No more threads than pages: three pages and eight workers make three threads. Zero or fewer
    // workers still make one.
    const std::size_t count =
        std::min<std::size_t>(batch.size(), static_cast<std::size_t>(std::max(1, workers)));
    for (std::size_t t = 0; t < count; ++t)
        threads.emplace_back(work);
    // The threads use this function's locals by reference, so all of them must end before it
    // returns.
    for (std::thread& thread : threads)
        thread.join();
    // Elapsed time of the whole batch, not the sum over its threads: four threads busy for one
    // second add one second.
    g_drawingAtOnce +=
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
            .count();
    return drawn;
}

namespace {

// The file is replaced only once it is written whole, and only a regular file is.
QString WriteFile(const QString& path, const QByteArray& bytes)
{
    const FolderItem::WriteResult written =
        FolderItem::FromPath(path)->ReplaceContents(bytes, FolderItem::e_Over::RegularFileOnly);
    if (written.Ok()) return {};
    // An error number of 0 would read as success in the message, so it is reported as a general
    // input/output error.
    const QString why = written.notRegular
                            ? HostFiles::NotARegularFile(path)
                            : QString::fromLocal8Bit(std::strerror(written.error ? written.error : EIO));
    return QStringLiteral("Cannot write \"%1\": %2").arg(path, why);
}

} // namespace

// The range starts as EXPORT_ALL, which exportJpeg refuses, so a script has to choose EXPORT_RANGE
// first.
HostExport::HostExport(HostDocuments& documents, QObject* parent)
    : QObject(parent), m_jpegRenderingStyle(Value("JPEGOptionsFormat", "BASELINE_ENCODING")),
      m_jpegQuality(Value("JPEGOptionsQuality", "HIGH")),
      m_jpegExportRange(Value("ExportRangeOrAllPages", "EXPORT_ALL")), m_documents(documents)
{
}

// Removes the section prefix from the section name before joining the two. With the section name
// "A-", the included prefix "A-" and the page name "A-3", the result is "A-3" and not "A-A-3".
QString HostExport::PageString(const HostPages::Section& section, const QString& pageName)
{
    QString name = section.name;
    if (section.includePrefix && name.startsWith(section.prefix)) name.remove(0, section.prefix.size());
    return name + pageName;
}

QVariantMap HostExport::enumeration(const QString& name) const
{
    QVariantMap values;
    const Enumeration* enumeration = FindEnumeration(name.toLatin1().constData());
    if (!enumeration) return values;
    for (const Enumerator& enumerator : enumeration->enumerators)
        HostEnumerations::AddEnumerator(values, enumerator.name, FourCharCode(enumerator.code));
    return values;
}

// Answers 0 for a position that is negative, fractional, NaN or past the end; exportPdf takes 0 as
// no preset.
int HostExport::presetAt(double index) const
{
    if (!(index >= 0) || index >= static_cast<double>(m_presets.size()) || index != std::floor(index))
        return 0;
    return m_presets[static_cast<size_t>(index)].id;
}

int HostExport::presetByName(const QString& name) const
{
    for (const Preset& preset : m_presets)
        if (preset.name == name) return preset.id;
    return 0;
}

QVariantMap HostExport::addPreset(const QString& name)
{
    QString chosen = name;
    // An empty name takes the lowest free number: with "PDF Export Preset 1" present it becomes
    // "PDF Export Preset 2", and a number freed by removePreset is used again. A name given by the
    // script is not altered, and fails below if it is taken.
    for (int n = 1; chosen.isEmpty(); ++n)
        if (!presetByName(QStringLiteral("PDF Export Preset %1").arg(n)))
            chosen = QStringLiteral("PDF Export Preset %1").arg(n);
    if (presetByName(chosen))
        return Failure(QStringLiteral("A PDF export preset named \"%1\" already exists.").arg(chosen));
    m_presets.push_back({m_nextPreset++, chosen});
    return Answer(m_presets.back().id);
}

QVariantMap HostExport::presetName(int id) const
{
    for (const Preset& preset : m_presets)
        if (preset.id == id) return Answer(preset.name);
    return NoPreset();
}

QVariantMap HostExport::removePreset(int id)
{
    // The count of removed entries tells whether the id existed.
    if (std::erase_if(m_presets, [id](const Preset& preset) { return preset.id == id; }) == 0)
        return NoPreset();
    return Answer(QVariant());
}

QVariantMap HostExport::jpegPreference(const QString& name) const
{
    if (name == QLatin1String("jpegRenderingStyle")) return Answer(m_jpegRenderingStyle);
    if (name == QLatin1String("jpegQuality")) return Answer(m_jpegQuality);
    if (name == QLatin1String("exportResolution") || name == QLatin1String("resolution"))
        return Answer(m_resolution);
    if (name == QLatin1String("exportingSpread")) return Answer(m_exportingSpread);
    if (name == QLatin1String("jpegExportRange")) return Answer(m_jpegExportRange);
    if (name == QLatin1String("pageString")) return Answer(m_pageString);
    return Failure(QStringLiteral("JPEG export preferences have no property \"%1\".").arg(name));
}

// Values are checked before the field is assigned, so a refused one leaves the preference as it
// was. exportingSpread and pageString take whatever the script passes, converted to a bool or a
// string.
QVariantMap HostExport::setJpegPreference(const QString& name, const QJSValue& value)
{
    const auto refused = [&] {
        return Failure(QStringLiteral("Invalid value for set property '%1': %2").arg(name, value.toString()));
    };
    if (name == QLatin1String("jpegRenderingStyle")) {
        if (!IsEnumerator("JPEGOptionsFormat", value)) return refused();
        m_jpegRenderingStyle = value.toNumber();
    } else if (name == QLatin1String("jpegQuality")) {
        if (!IsEnumerator("JPEGOptionsQuality", value)) return refused();
        m_jpegQuality = value.toNumber();
    } else if (name == QLatin1String("exportResolution") || name == QLatin1String("resolution")) {
        const double resolution = value.toNumber();
        // NaN passes isNumber but fails both comparisons; the negated range is what refuses it.
        if (!value.isNumber() || !(resolution >= kMinResolution && resolution <= kMaxResolution))
            return refused();
        m_resolution = resolution;
    } else if (name == QLatin1String("exportingSpread")) {
        m_exportingSpread = value.toBool();
    } else if (name == QLatin1String("jpegExportRange")) {
        if (!IsEnumerator("ExportRangeOrAllPages", value)) return refused();
        m_jpegExportRange = value.toNumber();
    } else if (name == QLatin1String("pageString")) {
        m_pageString = value.toString();
    } else {
        return Failure(QStringLiteral("JPEG export preferences have no property \"%1\".").arg(name));
    }
    return Answer(QVariant());
}

// The preset only has to exist, or be 0 for none; it is not passed on to the drawing.
QVariantMap HostExport::exportPdf(int document, const QString& path, int preset)
{
    const HostDocument* open = m_documents.Find(document);
    if (!open) return NoDocument();
    const bool known = std::any_of(m_presets.begin(), m_presets.end(),
                                   [preset](const Preset& held) { return held.id == preset; });
    if (preset != 0 && !known) return NoPreset();
    QByteArray pdf;
    QString why;
    // Has to outlive the call to Pdf, so that the document's own fonts can be found while its
    // pages are drawn.
    const HostFonts::DocumentFonts fonts(open->FontsFolder());
    if (!PageExport::Pdf(*open, &pdf, &why))
        return Failure(QStringLiteral("Cannot export \"%1\" as PDF: %2.").arg(open->Name(), why));
    // The PDF is complete in memory before the path is touched, so a failed drawing leaves an
    // existing file alone.
    if (const QString failed = WriteFile(path, pdf); !failed.isEmpty()) return Failure(failed);
    return Answer(QVariant());
}

QVariantMap HostExport::exportJpeg(int document, const QString& path)
{
    HostDocument* open = m_documents.Find(document);
    if (!open) return NoDocument();
    if (m_exportingSpread) return Failure(QStringLiteral("Exporting spreads as JPEG is not available here."));
    if (m_jpegExportRange != Value("ExportRangeOrAllPages", "EXPORT_RANGE"))
        return Failure(QStringLiteral("Only a page range is exported as JPEG here: set jpegExportRange to "
                                      "ExportRangeOrAllPages.EXPORT_RANGE."));
    HostPages& pages = open->Pages();
    std::vector<pugi::xml_node> named;
    for (const HostPages::Labelled& page : pages.LabelledPages())
        if (PageString(page.section, page.name) == m_pageString) named.push_back(page.page);
    // Answers false, not an error, when no page or more than one has this label, as when two
    // sections both yield "1".
    if (named.size() != 1) return Answer(false);

    const Drawn drawn = DrawnPage(*open, named.front(), path);
    if (!drawn.error.isEmpty())
        return Failure(
            drawn.encoding
                ? QStringLiteral("Cannot encode page %1 as JPEG: %2").arg(m_pageString, drawn.error)
                : QStringLiteral("Cannot export page %1: %2.").arg(m_pageString, drawn.error));
    // A file staged elsewhere, or one that cannot be put in place, is written here as any other.
    if (drawn.staged && drawn.staged->PlaceAt(path)) return Answer(true);
    if (const QString failed = WriteFile(path, drawn.jpeg); !failed.isEmpty()) return Failure(failed);
    return Answer(true);
}

// The default preference HIGH gives 75. The starting value remains only if no row matches, and
// setJpegPreference admits only codes that have one.
int HostExport::JpegQuality() const
{
    int quality = 75;
    for (const Quality& level : kQualities)
        if (FourCharCode(level.code) == m_jpegQuality) quality = level.writerQuality;
    return quality;
}

bool HostExport::Progressive() const
{
    return m_jpegRenderingStyle == Value("JPEGOptionsFormat", "PROGRESSIVE_ENCODING");
}

HostExport::Drawn HostExport::DrawnPage(HostDocument& document, pugi::xml_node page, const QString& path)
{
    const int quality = JpegQuality();
    const bool progressive = Progressive();
    const HostPackage& package = document.Package();
    // Pages drawn ahead count only if all of this is unchanged. An edit raises no alarm here by
    // itself: it shows as a different change count, and the batch drawn below then replaces the
    // old one.
    if (m_ahead.document == document.Id() && m_ahead.package == &package &&
        m_ahead.changes == package.Changes() && m_ahead.resolution == m_resolution &&
        m_ahead.quality == quality && m_ahead.progressive == progressive) {
        // Pages are known by the address of their XML node, which says nothing once the package
        // has changed; hence the comparison above comes first.
        const auto found = m_ahead.pages.find(page.internal_object());
        if (found != m_ahead.pages.end()) {
            Drawn drawn = std::move(found->second);
            // Each page drawn ahead is handed out once, together with its staged file. Asking for
            // the same page again draws it anew.
            m_ahead.pages.erase(found);
            return drawn;
        }
    }
    // The page and those after it, as many as the workers draw in about four
    // turns, and no more workers than the memory holds pages drawn at once.
    const qint64 room = MemoryForDrawing();
    // The page asked for has to fit by itself, or the export fails here. A later page that needs
    // too much only reduces the drawing ahead.
    const qint64 need = PageExport::MemoryToDraw(page, m_resolution, progressive);
    if (need > room) {
        Drawn refused;
        refused.error = QStringLiteral("at %1 dpi the page needs %2 MiB of memory to be drawn, more than the "
                                       "%3 MiB the host has left")
                            .arg(m_resolution)
                            .arg(need / kMiB)
                            .arg(room / kMiB);
        return refused;
    }
    const std::vector<pugi::xml_node> all = document.Pages().DocumentPages();
    const auto at = std::find(all.begin(), all.end(), page);
    // Counts this page and those after it. A page that is not in the document's list is drawn
    // alone.
    const std::size_t left = at == all.end() ? 1 : static_cast<std::size_t>(all.end() - at);
    // One worker draws just the page asked for, since drawing ahead would only delay it. Four
    // workers take up to 16 pages, or 10 if only 10 are left.
    const auto batchFor = [&](int workers) {
        const std::size_t count =
            workers == 1 ? 1 : std::min<std::size_t>(left, 4 * static_cast<std::size_t>(workers));
        return at == all.end() ? std::vector<pugi::xml_node>{page}
                               : std::vector<pugi::xml_node>(at, at + static_cast<std::ptrdiff_t>(count));
    };
    // The largest need in the widest batch possible, so that the estimate holds whichever pages
    // are drawn at the same time.
    qint64 most = need;
    for (const pugi::xml_node next : batchFor(PreviewWorkers()))
        most = std::max(most, PageExport::MemoryToDraw(next, m_resolution, progressive));
    // With 1000 MiB of room, 300 MiB for the largest page and eight workers allowed, three workers
    // run and the batch is up to 12 pages. If a later page exceeds the room the quotient is 0,
    // which the clamp makes 1, and the batch shrinks to the requested page, already known to fit.
    const int workers =
        most > 0 ? static_cast<int>(std::clamp<qint64>(room / most, 1, PreviewWorkers())) : PreviewWorkers();
    const std::vector<pugi::xml_node> batch = batchFor(workers);
    // Must stay alive until DrawPages returns, since the threads look up the document's fonts.
    const HostFonts::DocumentFonts fonts(document.FontsFolder());
    // Pages are staged in the folder of the file asked for now, on the expectation that the
    // following ones go there too.
    std::vector<Drawn> drawn = DrawPages(package, document.Pages(), batch, m_resolution, quality, progressive,
                                         workers, QFileInfo(path).absolutePath());
    // Replaces the earlier batch; pages from it that were not fetched are dropped.
    m_ahead = Ahead{document.Id(), &package, package.Changes(), m_resolution, quality, progressive, {}};
    // Starts at 1 because the first page is the answer. Pages that failed are kept as well, so
    // their error is reported when they are asked for.
    for (std::size_t i = 1; i < batch.size(); ++i)
        m_ahead.pages.emplace(batch[i].internal_object(), std::move(drawn[i]));
    return std::move(drawn.front());
}

// The smaller of the memory the system can give and what is left under the host's own limit, where
// a limit of 0 means none. With a limit of 2048 MiB and 1500 MiB resident, at most 548 MiB remain.
qint64 HostExport::MemoryForDrawing() const
{
    qint64 room = ArchiveLimits::UsableMemory();
    if (m_memoryLimit > 0) {
        const quint64 resident = ScriptEngine::ResidentBytes();
        // Compared before subtracting, because the unsigned difference would wrap to a huge number
        // once the process is over its limit. The room is then 0.
        room = std::min<qint64>(room,
                                resident < m_memoryLimit ? static_cast<qint64>(m_memoryLimit - resident) : 0);
    }
    return room;
}

// Zero or a negative number goes back to the machine's own thread count.
void HostExport::SetPreviewWorkers(int workers)
{
    g_previewWorkers = std::max(0, workers);
}

double HostExport::DrawingAtOnceSeconds()
{
    return static_cast<double>(g_drawingAtOnce.load()) / 1e9;
}

// At least 1, so that DrawnPage has a valid upper bound for its clamp.
int HostExport::PreviewWorkers()
{
    const int set = g_previewWorkers;
    return set > 0 ? set : std::max(1, QThread::idealThreadCount());
}

} // namespace layouthost
