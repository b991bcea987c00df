// Spelling in the note dialog's text area, through the dialog as the
// preview opens it: a note of 10,000 words pasted in (prose in paragraphs of
// 40 to 160 words, its words drawn as often as words of real text are from
// the English dictionary's, one in thirty misspelled), and a sentence of 300
// keys typed into the middle of it. Each run starts with a checker that has
// answered nothing yet, as the first paste after the program starts; its
// dictionary is loaded before the paste.
//
// BM_NoteSpellingPaste: from the paste key until every word is marked or
// found correct, the main thread handling its events all the while
// (paste_ms is the paste key alone, marks the words marked).
// BM_NoteSpellingTyping: each key timed on its own with the events it
// causes and the repaint, from the key right after the paste, so that the
// checking of the pasted words runs beside the typing; the counters give the
// median, the 99th percentile and the slowest key in microseconds.

#include "EnglishTexts.h"
#include "GuiApplication.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuSpellChecker.h"
#include "library/ui/VizuSpellingHighlighter.h"
#include "library/ui/VizuSpellingTextArea.h"
#include "Median.h"
#include "model/assignment/QMAssignment.h"
#include "model/notes/QMNotePreview.h"
#include "ui/QMNoteDialog.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWords = 10'000;
constexpr int kKeys = 300;
const QString kSystemDictionaries = QStringLiteral("/usr/share/hunspell");

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The dictionary's plain lower-case words, in its order.
QStringList DictionaryWords()
{
    QFile file(kSystemDictionaries + QStringLiteral("/en_US.dic"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList words;
    file.readLine();
    while (!file.atEnd()) {
        const QString word = QString::fromUtf8(file.readLine()).section(QLatin1Char('/'), 0, 0).trimmed();
        if (word.size() > 1 && std::all_of(word.begin(), word.end(), [](QChar c) { return c.isLower(); }))
            words << word;
    }
    return words;
}

// Prose of that many words: a vocabulary of 4,000 drawn by Zipf's law (the
// word of rank r as often as 1/r), sentences of 8 to 25 words with a comma
// now and then, paragraphs of 40 to 160 words, one word in thirty with two
// of its letters swapped.
QString Prose(int count)
{
    QRandomGenerator random(124);
    QStringList all = DictionaryWords();
    std::shuffle(all.begin(), all.end(), random);
    const QStringList vocabulary = all.mid(0, 4000);
    std::vector<double> cumulative;
    double sum = 0;
    for (qsizetype rank = 1; rank <= vocabulary.size(); ++rank)
        cumulative.push_back(sum += 1.0 / double(rank));
    QString text;
    int inSentence = 0, sentence = 0, inParagraph = 0, paragraph = 0;
    for (int i = 0; i < count && !vocabulary.isEmpty(); ++i) {
        if (inParagraph == 0) paragraph = int(random.bounded(40, 161));
        if (inSentence == 0) sentence = int(random.bounded(8, 26));
        const auto at = std::lower_bound(cumulative.begin(), cumulative.end(), random.generateDouble() * sum);
        QString word = vocabulary.at(std::min<qsizetype>(at - cumulative.begin(), vocabulary.size() - 1));
        if (word.size() >= 4 && random.bounded(30) == 0) {
            const qsizetype swap = 1 + random.bounded(int(word.size()) - 2);
            std::swap(word[swap - 1], word[swap]);
        }
        if (inSentence == 0) word[0] = word[0].toUpper();
        text += word;
        ++inSentence;
        ++inParagraph;
        if (inSentence == sentence) {
            text += QLatin1Char('.');
            inSentence = 0;
        } else if (random.bounded(7) == 0) {
            text += QLatin1Char(',');
        }
        if (inParagraph >= paragraph && inSentence == 0) {
            text += QLatin1Char('\n');
            inParagraph = 0;
        } else {
            text += QLatin1Char(' ');
        }
    }
    return text;
}

const QString& Note()
{
    static const QString note = Prose(kWords);
    return note;
}

void Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

int CountMarks(const QPlainTextEdit& area)
{
    int marks = 0;
    for (QTextBlock block = area.document()->begin(); block.isValid(); block = block.next())
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            marks += VizuSpellingHighlighter::IsMark(range.format) ? 1 : 0;
    return marks;
}

// The dialog on a new note, open as the preview opens it, with a checker
// over a dictionary folder of its own (the system's English dictionary), so
// that it has answered nothing; the action runs inside the dialog, on its
// loaded dictionary, and then the dialog is closed.
void InNoteDialog(const std::function<void(QMNoteDialog&, VizuSpellingTextArea&)>& action)
{
    EnsureGuiApplication();
    static const bool english = [] {
        bench::UseEnglishTexts();
        return true;
    }();
    (void)english;
    QTemporaryDir folder;
    for (const char* part : {"/en_US.aff", "/en_US.dic"})
        QFile::link(kSystemDictionaries + QLatin1String(part), folder.path() + QLatin1String(part));
    qputenv("QM_SPELL_DICTIONARIES", folder.path().toLocal8Bit());
    const auto assignment = QMAssignment::New(nullptr);
    const auto box = QMNotePreview::New();
    box->cp_Text(QString());
    QMNoteDialog dialog;
    QTimer::singleShot(0, &dialog, [&] {
        auto* area = qobject_cast<VizuSpellingTextArea*>(dialog.teaInput());
        const auto checker = VizuSpellChecker::ForProgramLanguage();
        while (checker->GetState() == VizuSpellChecker::State::Loading)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (area) action(dialog, *area);
        dialog.psbOK()->click();
    });
    dialog.ShowModal(assignment, box, true);
    qunsetenv("QM_SPELL_DICTIONARIES");
    assignment->Destructor();
}

void Paste(VizuSpellingTextArea& area)
{
    QApplication::clipboard()->setText(Note());
    Key(&area, Qt::Key_V, Qt::ControlModifier, QString());
}

void BM_NoteSpellingPaste(benchmark::State& state)
{
    VizuModule_Log::TestCapture quiet;
    if (DictionaryWords().isEmpty()) {
        state.SkipWithError("no English dictionary in /usr/share/hunspell");
        return;
    }
    std::vector<double> pasted;
    int marks = 0;
    for (auto _ : state) {
        InNoteDialog([&](QMNoteDialog&, VizuSpellingTextArea& area) {
            const auto start = Clock::now();
            Paste(area);
            pasted.push_back(Milliseconds(Clock::now() - start));
            while (area.IsCheckingSpelling())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            area.viewport()->repaint();
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
            marks = CountMarks(area);
        });
    }
    state.counters["words"] = kWords;
    state.counters["marks"] = marks;
    state.counters["paste_ms"] = bench::Median(pasted);
}
BENCHMARK(BM_NoteSpellingPaste)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

void BM_NoteSpellingTyping(benchmark::State& state)
{
    VizuModule_Log::TestCapture quiet;
    if (DictionaryWords().isEmpty()) {
        state.SkipWithError("no English dictionary in /usr/share/hunspell");
        return;
    }
    const QString sentence = QStringLiteral("The printer wants the second proof of the captoins by Friday. ");
    std::vector<double> keys;
    for (auto _ : state) {
        InNoteDialog([&](QMNoteDialog&, VizuSpellingTextArea& area) {
            Paste(area);
            QTextCursor middle(area.document()->findBlockByNumber(area.document()->blockCount() / 2));
            middle.movePosition(QTextCursor::EndOfBlock);
            area.setTextCursor(middle);
            const auto start = Clock::now();
            for (int k = 0; k < kKeys; ++k) {
                const QChar c = sentence.at(k % sentence.size());
                const auto before = Clock::now();
                Key(&area, c == u' ' ? int(Qt::Key_Space) : int(c.toUpper().unicode()), {}, QString(c));
                QApplication::processEvents();
                area.viewport()->repaint();
                keys.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
            }
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        });
    }
    state.counters["median_us"] = bench::Percentile(keys, 0.5);
    state.counters["p99_us"] = bench::Percentile(keys, 0.99);
    state.counters["max_us"] = *std::max_element(keys.begin(), keys.end());
}
BENCHMARK(BM_NoteSpellingTyping)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

} // namespace
