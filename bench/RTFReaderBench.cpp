// Reading a large RTF text (the writer's output for 10,000 paragraphs of
// mixed runs, about 5 MB) with the RTF reader, beside unrtf on the same file;
// and reading 5 MB and 50 MB of it into an editor document, with the most
// memory the program held on the way (also per byte of RTF read) and, as
// x_parse, its time over the reader's parse alone of the same text timed in
// the same iteration (the floor an import stands on). Whole processes too:
// this program started to read a file of 5 MB and of 50 MB into a document,
// and pandoc's RTF of a 5 MB Markdown manuscript full of \uN escapes,
// beside unrtf --text on the same file, started the same way in the same
// iteration (x_unrtf, the median of the time ratios; the most resident
// memory of each, and per byte of RTF). And RTF of the shapes other programs
// write, through every way the kit reads it, with the most memory held per
// byte read, and through the reader alone.

#include "ChildProcess.h"
#include "GuiApplication.h"
#include "MemoryCounter.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/control/FormattedTextWidget.h"
#include "textkit/control/FTHeadlessControl.h"
#include "textkit/document/FTDocument.h"
#include "textkit/rtf/RTFReader.h"
#include "textkit/rtf/RTFWriter.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <map>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <vector>

namespace {

constexpr int kParagraphs = 10000;

QByteArray MakeDocument(int paragraphs = kParagraphs)
{
    RTFWriter writer;
    const QString words = QStringLiteral("The quick brown fox jumps over the lazy dog near the riverbank ");
    for (int p = 0; p < paragraphs; ++p) {
        writer.newParagraph();
        writer.setAlignment(RTFUtilities::RTFAlignment::Left);
        writer.setLineSpacing(1.0);
        writer.setLeftMargin(0.25);
        writer.addTabStop(1.0);
        for (int r = 0; r < 8; ++r) {
            writer.startGroup();
            writer.setFont(r % 2 ? QStringLiteral("Helvetica") : QStringLiteral("Times"));
            writer.setFontSize(12);
            if (r == 1) writer.setBold();
            if (r == 2) writer.setItalic();
            if (r == 3) writer.setForegroundColor(0xCC2200);
            writer.setText(r == 4 ? QStringLiteral("caf\u00E9 \u20AC\u4E2D\t") : words.left(24 + 5 * r));
            writer.endGroup();
        }
    }
    return writer.getRTF().toLatin1();
}

struct Document
{
    QTemporaryDir dir;
    QByteArray rtf = MakeDocument();
    QString path = dir.filePath(QStringLiteral("large.rtf"));

    Document()
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(rtf);
    }
};

Document& Large()
{
    static Document document;
    return document;
}

// What a host does at least: takes every text and counts paragraphs.
class CountingReader : public RTFReader
{
public:
    CountingReader() : RTFReader(false) {}
    int64_t characters = 0;
    int64_t paragraphs = 0;

protected:
    void Event_TextSegment(const QString& text) override { characters += text.size(); }
    void Event_EscapedCharacter(const QString& text) override { characters += text.size(); }
    void Event_NewParagraph() override { ++paragraphs; }
};

void BM_RTFReaderLarge(benchmark::State& state)
{
    const QByteArray& rtf = Large().rtf;
    for (auto _ : state) {
        CountingReader reader;
        if (!reader.parse(rtf) || reader.paragraphs != kParagraphs - 1) state.SkipWithError("not read");
        benchmark::DoNotOptimize(reader.characters);
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
    state.counters["MB"] = static_cast<double>(rtf.size()) / 1e6;
}

void BM_UnrtfLarge(benchmark::State& state)
{
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty()) {
        state.SkipWithError("unrtf is not installed");
        return;
    }
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(unrtf, {QStringLiteral("--text"), Large().path});
        if (!process.waitForFinished(-1) || process.exitCode() != 0) state.SkipWithError("unrtf failed");
    }
    state.SetBytesProcessed(state.iterations() * Large().rtf.size());
}

} // namespace

BENCHMARK(BM_RTFReaderLarge)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnrtfLarge)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {

// The writer's text of about the megabytes asked for.
const QByteArray& RtfOf(int megabytes)
{
    static std::map<int, QByteArray> made;
    QByteArray& text = made[megabytes];
    if (text.isEmpty()) {
        const QByteArray unit = MakeDocument(1000);
        const int paragraphs = static_cast<int>(1000.0 * megabytes * 1e6 / unit.size());
        text = MakeDocument(paragraphs);
    }
    return text;
}

void BM_RTFIntoDocument(benchmark::State& state)
{
    EnsureGuiApplication();
    FTUtilities::initialize();
    const QByteArray& rtf = RtfOf(static_cast<int>(state.range(0)));
    int64_t peak = 0;
    int64_t held = 0;
    int32_t paragraphs = 0;
    double overParse = 0.0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        CountingReader reader;
        if (!reader.parse(rtf)) state.SkipWithError("not parsed");
        benchmark::DoNotOptimize(reader.characters);
        const qint64 parse = timer.nsecsElapsed();
        FTHeadlessControl control;
        control.setDefaultFontSize(12);
        const FTDocumentPtr document = FTDocument::create(&control, control.BackgroundColor);
        control.setDoc(document);
        document->addNewParagraph(nullptr);
        MemoryCounter::Start();
        timer.restart();
        const bool read = document->setRTF(rtf);
        overParse =
            static_cast<double>(timer.nsecsElapsed()) / static_cast<double>(std::max<qint64>(parse, 1));
        peak = std::max(peak, MemoryCounter::Stop());
        held = MemoryCounter::Held();
        if (!read) state.SkipWithError("not read");
        paragraphs = document->getParagraphCount();
        document->releaseThreads();
        document->dispose();
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
    state.counters["MB"] = static_cast<double>(rtf.size()) / 1e6;
    state.counters["paragraphs"] = paragraphs;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["peak_per_byte"] = static_cast<double>(peak) / static_cast<double>(rtf.size());
    // What the document holds once read.
    state.counters["document_MB"] = static_cast<double>(held) / 1e6;
    state.counters["x_parse"] = overParse;
}

} // namespace

BENCHMARK(BM_RTFIntoDocument)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

namespace {

QByteArray PandocRtf(int megabytes);
QByteArray OfficeRtf(bool boldWords, qsizetype bytes);

// RTF of about the bytes asked for, of a shape other programs write: the
// writer's own (shape 0), a run for each word (1), a paragraph for each short
// line (2), nothing but paragraph marks (3), pandoc's of a manuscript full of
// \uN escapes (4; empty without pandoc), and LibreOffice's of a text of short
// lines (5) and of paragraphs where every other word is bold (6; empty
// without LibreOffice).
QByteArray ShapedRtf(int shape, qsizetype bytes)
{
    if (shape == 0) return RtfOf(static_cast<int>(bytes / 1000000));
    if (shape == 4) return PandocRtf(static_cast<int>(bytes / 1000000));
    if (shape == 5 || shape == 6) return OfficeRtf(shape == 6, bytes);
    static const char* const units[] = {nullptr, "\\b w\\b0 x ", "a line of text\\par\n", "\\par "};
    QByteArray text = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}\n";
    const QByteArray unit(units[shape]);
    text.reserve(bytes + unit.size() + 1);
    for (int n = 1; text.size() < bytes; ++n) {
        text += unit;
        if (shape == 1 && n % 40 == 0) text += "\\par\n";
    }
    return text + '}';
}

// The plain text of the RTF, as a program that copies RTF puts beside it.
QString PlainTextOf(const QByteArray& rtf)
{
    FTHeadlessControl control;
    control.setDefaultFontSize(12);
    const FTDocumentPtr document = FTDocument::create(&control, control.BackgroundColor);
    control.setDoc(document);
    document->addNewParagraph(nullptr);
    document->setRTF(rtf);
    QString text = document->getText();
    document->releaseThreads();
    document->dispose();
    return text;
}

// A paste into the control of what another program copied: the RTF and its
// plain text. The control inserts the plain text (RTF it never inserts),
// keeps the undo record and lays the pages out again.
int64_t PastePeak(const QByteArray& rtf, int32_t& paragraphs)
{
    FormattedTextWidget control;
    control.resize(600, 400);
    control.open();
    auto* copied = new QMimeData;
    copied->setData(QStringLiteral("text/rtf"), rtf);
    copied->setText(PlainTextOf(rtf));
    QGuiApplication::clipboard()->setMimeData(copied);
    MemoryCounter::Start();
    control.editPasteAction();
    const int64_t peak = MemoryCounter::Stop();
    paragraphs = control.getDoc()->getParagraphCount();
    QGuiApplication::clipboard()->clear();
    return peak;
}

// Each shape read through each way in: the document's setRTF of the bytes
// (0) and of the text (1), the control's own setRTF, which lays every page
// out too (2), and a paste of it with its plain text into the control (3);
// the most the heap held per byte of RTF, and whether the document read it
// whole (past the memory limit a text is read only so far).
void BM_RTFShapesIntoDocument(benchmark::State& state)
{
    EnsureGuiApplication();
    FTUtilities::initialize();
    const QByteArray rtf = ShapedRtf(static_cast<int>(state.range(0)), state.range(2) * 1000000);
    if (rtf.isEmpty()) {
        state.SkipWithError("pandoc or LibreOffice is not installed or failed");
        return;
    }
    const int way = static_cast<int>(state.range(1));
    int64_t peak = 0;
    bool whole = false;
    int32_t paragraphs = 0;
    for (auto _ : state) {
        if (way == 3) {
            peak = PastePeak(rtf, paragraphs);
            continue;
        }
        if (way == 2) {
            FormattedTextWidget control;
            control.resize(600, 400);
            control.open();
            const QString text = QString::fromLatin1(rtf);
            MemoryCounter::Start();
            control.setRTF(text);
            peak = MemoryCounter::Stop();
            paragraphs = control.getDoc()->getParagraphCount();
            continue;
        }
        FTHeadlessControl control;
        control.setDefaultFontSize(12);
        const FTDocumentPtr document = FTDocument::create(&control, control.BackgroundColor);
        control.setDoc(document);
        document->addNewParagraph(nullptr);
        const QString text = way == 1 ? QString::fromLatin1(rtf) : QString();
        MemoryCounter::Start();
        whole = way == 1 ? document->setRTF(text) : document->setRTF(rtf);
        peak = MemoryCounter::Stop();
        paragraphs = document->getParagraphCount();
        document->releaseThreads();
        document->dispose();
    }
    state.counters["MB"] = static_cast<double>(rtf.size()) / 1e6;
    state.counters["paragraphs"] = paragraphs;
    // The control answers nothing: its paragraphs tell.
    if (way < 2) state.counters["whole"] = whole ? 1 : 0;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["peak_per_byte"] = static_cast<double>(peak) / static_cast<double>(rtf.size());
}

} // namespace

// At 50 MB the shapes whose document stays within a few GB, through the
// document's setRTF of the bytes (pandoc takes minutes for such a text).
BENCHMARK(BM_RTFShapesIntoDocument)
    ->ArgNames({"shape", "way", "MB"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3}, {5}})
    ->ArgsProduct({{0, 1, 2}, {0}, {50}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

namespace {

// The reader alone on each shape of 5 MB, as BM_RTFReaderLarge on the
// writer's (which writes no line break).
void BM_RTFReaderShapes(benchmark::State& state)
{
    const QByteArray rtf = ShapedRtf(static_cast<int>(state.range(0)), 5'000'000);
    if (rtf.isEmpty()) {
        state.SkipWithError("pandoc or LibreOffice is not installed or failed");
        return;
    }
    for (auto _ : state) {
        CountingReader reader;
        if (!reader.parse(rtf)) state.SkipWithError("not read");
        benchmark::DoNotOptimize(reader.characters);
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
    state.counters["MB"] = static_cast<double>(rtf.size()) / 1e6;
    state.counters["line_breaks"] = static_cast<double>(rtf.count('\n'));
}

} // namespace

BENCHMARK(BM_RTFReaderShapes)
    ->ArgName("shape")
    ->DenseRange(1, 6)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

namespace {

// The child: the file read into a document; it ends as soon as the document
// holds the text, as unrtf ends once it wrote it.
const bool kRtfChild =
    childprocess::Register("rtf-into-document", [](const std::vector<std::string>& arguments) {
        if (arguments.empty()) return 2;
        EnsureGuiApplication();
        FTUtilities::initialize();
        QFile file(QString::fromStdString(arguments.front()));
        if (!file.open(QIODevice::ReadOnly)) return 3;
        const QByteArray rtf = file.readAll();
        file.close();
        FTHeadlessControl control;
        control.setDefaultFontSize(12);
        const FTDocumentPtr document = FTDocument::create(&control, control.BackgroundColor);
        control.setDoc(document);
        document->addNewParagraph(nullptr);
        const bool read = document->setRTF(rtf);
        std::_Exit(read && document->getParagraphCount() > 1 ? 0 : 4);
    });

// A long Markdown text rich in characters beyond ASCII, as a writer's
// manuscript in German, French, Greek and Japanese gives it, turned into RTF
// by pandoc: nearly every such character becomes a \uN escape. Empty when
// pandoc is not installed.
QByteArray PandocRtf(int megabytes)
{
    const QString pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));
    if (pandoc.isEmpty()) return {};
    const QString words =
        QStringLiteral("Die Fähre legte um acht Uhr ab und wartete auf die Überfahrt über den Fluss. "
                       "Le café était déjà fermé, mais la rédactrice écrivait encore ses épreuves. "
                       "Ὁ χρόνος ἐστὶν ὁ σοφώτατος· ἀνευρίσκει γὰρ πάντα. "
                       "港の朝は静かで、船は八時に出た。 *Wichtig:* „Anführungszeichen“ und «guillemets». ");
    QString markdown;
    for (int chapter = 0; markdown.size() < static_cast<qsizetype>(megabytes) * 440'000; ++chapter) {
        markdown += QStringLiteral("# Kapitel %1 — Überschrift\n\n").arg(chapter);
        for (int paragraph = 0; paragraph < 20; ++paragraph)
            markdown += words + words.left(60 + paragraph * 7) + QStringLiteral("\n\n");
    }
    QProcess process;
    process.start(pandoc, {QStringLiteral("-f"), QStringLiteral("markdown"), QStringLiteral("-t"),
                           QStringLiteral("rtf"), QStringLiteral("-s")});
    if (!process.waitForStarted()) return {};
    process.write(markdown.toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(300'000) || process.exitCode() != 0) return {};
    return process.readAllStandardOutput();
}

// LibreOffice's RTF of about the bytes asked for (within a tenth): a plain
// text of short lines, or HTML paragraphs of 40 words where every other word
// is bold, converted by it. Empty without LibreOffice.
QByteArray OfficeRtf(bool boldWords, qsizetype bytes)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty()) return {};
    // What LibreOffice writes of each line or word pair, near enough.
    const qsizetype units = bytes / (boldWords ? 30 : 137);
    QString source;
    if (boldWords) {
        source = QStringLiteral("<html><body><p>");
        for (qsizetype n = 1; n <= units; ++n)
            source += QStringLiteral("<b>w%1</b> x%2")
                          .arg(n % 97)
                          .arg(n % 40 == 0 ? QStringLiteral("</p><p>") : QStringLiteral(" "));
        source += QStringLiteral("</p></body></html>");
    } else {
        for (qsizetype n = 0; n < units; ++n)
            source += QStringLiteral("a line of text number %1\n").arg(n);
    }
    QTemporaryDir dir;
    const QString input =
        dir.filePath(boldWords ? QStringLiteral("words.html") : QStringLiteral("lines.txt"));
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly) || file.write(source.toUtf8()) < 0) return {};
    }
    QProcess process;
    process.start(office,
                  {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                   QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                   QStringLiteral("rtf:Rich Text Format"), QStringLiteral("--outdir"), dir.path(), input});
    if (!process.waitForFinished(600'000) || process.exitCode() != 0) return {};
    QFile output(dir.filePath(boldWords ? QStringLiteral("words.rtf") : QStringLiteral("lines.rtf")));
    if (!output.open(QIODevice::ReadOnly)) return {};
    return output.readAll();
}

// Argument 0: the writer's text; 1: pandoc's RTF of a Markdown manuscript.
const QByteArray& RtfOfKind(int megabytes, int kind)
{
    if (kind == 0) return RtfOf(megabytes);
    static std::map<int, QByteArray> made;
    QByteArray& text = made[megabytes];
    if (text.isEmpty()) text = PandocRtf(megabytes);
    return text;
}

void BM_RTFProcessBesideUnrtf(benchmark::State& state)
{
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty()) {
        state.SkipWithError("unrtf is not installed");
        return;
    }
    const QByteArray& rtf = RtfOfKind(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (rtf.isEmpty()) {
        state.SkipWithError("pandoc is not installed or failed");
        return;
    }
    state.counters["escapes"] = static_cast<double>(rtf.count("\\u"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("text.rtf"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size()) {
            state.SkipWithError("the file was not written");
            return;
        }
    }
    const std::vector<std::string> ours =
        childprocess::ChildCommand("rtf-into-document", {path.toStdString()});
    const std::vector<std::string> theirs{unrtf.toStdString(), "--text", path.toStdString()};
    std::vector<double> ratios;
    int64_t peak = 0;
    int64_t peakUnrtf = 0;
    for (auto _ : state) {
        const childprocess::Run own = childprocess::Start(ours);
        const childprocess::Run other = childprocess::Start(theirs);
        if (!own.ok || !other.ok) {
            state.SkipWithError("a process failed");
            return;
        }
        state.SetIterationTime(own.seconds);
        ratios.push_back(own.seconds / other.seconds);
        peak = std::max(peak, own.peakBytes);
        peakUnrtf = std::max(peakUnrtf, other.peakBytes);
    }
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2),
                     ratios.end());
    state.counters["x_unrtf"] = ratios.at(ratios.size() / 2);
    state.counters["MB"] = static_cast<double>(rtf.size()) / 1e6;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["unrtf_peak_MB"] = static_cast<double>(peakUnrtf) / 1e6;
    state.counters["peak_per_byte"] = static_cast<double>(peak) / static_cast<double>(rtf.size());
}

} // namespace

BENCHMARK(BM_RTFProcessBesideUnrtf)
    ->ArgNames({"MB", "pandoc"})
    ->Args({5, 0})
    ->Args({50, 0})
    ->Args({5, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();
