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
#include "IdmlBenchStories.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuSpellChecker.h"
#include "library/ui/VizuSpellingHighlighter.h"
#include "library/ui/VizuSpellingTextArea.h"
#include "Median.h"
#include "model/assignment/QMAssignment.h"
#include "model/notes/QMNotePreview.h"
#include "tests/common/HostileDictionaries.h"
#include "tests/common/ProgramLanguages.h"
#include "tests/common/TestPaths.h"
#include "ui/QMNoteDialog.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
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
// over a dictionary folder of its own (the system's dictionary, English
// unless another is asked for, and the program then in German), so
// that it has answered nothing; the action runs inside the dialog, on its
// loaded dictionary, and then the dialog is closed.
// The folder holds the system's dictionary of that name, or what write puts there.
void InNoteDialog(const std::function<void(QMNoteDialog&, VizuSpellingTextArea&)>& action,
                  const QString& dictionary = QStringLiteral("en_US"),
                  const std::function<void(const QString& folder)>& write = {})
{
    EnsureGuiApplication();
    static const bool english = [] {
        bench::UseEnglishTexts();
        return true;
    }();
    (void)english;
    const bool german = dictionary != QLatin1String("en_US");
    if (german) qmtest::UseProgramLanguages(QStringLiteral("de_DE"));
    QTemporaryDir folder;
    if (write) {
        write(folder.path());
    } else {
        for (const char* part : {".aff", ".dic"})
            QFile::link(kSystemDictionaries + QLatin1Char('/') + dictionary + QLatin1String(part),
                        folder.path() + QLatin1Char('/') + dictionary + QLatin1String(part));
    }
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
    if (german) qmtest::UseProgramLanguages(QStringLiteral("en_US"));
}

void Paste(VizuSpellingTextArea& area, const QString& note = Note())
{
    QApplication::clipboard()->setText(note);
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

// ---- Real texts -------------------------------------------------------------------------
//
// The same paste and typing with notes of real text, about 10,000 words each
// (a text shorter than that repeated): the checkout's README.md; the text
// of the sample packages' stories; the German parts of the read-me pages
// the packages carry, checked in German; and words of the German
// dictionary drawn at random, each with one letter changed, in sentences of
// 8 to 25, checked in German.

enum class RealText { ReadMe, SampleStories, GermanReadMe, GermanMisspelled };

QString FileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The text repeated until it has that many words (runs of letters or digits
// between white space), cut after the last of them.
QString ToWords(const QString& text, int count)
{
    static const QRegularExpression word(QStringLiteral("\\S+"));
    if (!text.contains(word)) return {};
    QString out;
    int words = 0;
    while (words < count) {
        for (const QRegularExpressionMatch& match : word.globalMatch(text)) {
            if (words == count) break;
            const qsizetype end = match.capturedEnd();
            const qsizetype next = text.indexOf(word, end);
            out += match.captured() + (next < 0 ? QStringLiteral("\n") : text.mid(end, next - end));
            ++words;
        }
    }
    return out.trimmed();
}

QString SampleStoriesText()
{
    static const QRegularExpression item(QStringLiteral("<Content>([^<]*)</Content>|<Br\\s*/>"));
    QString text;
    for (const QByteArray& story : idmlbench::SampleStories()) {
        const QString xml = QString::fromUtf8(story);
        for (const QRegularExpressionMatch& match : item.globalMatch(xml))
            text += match.capturedLength(1) > 0 ? match.captured(1) : QStringLiteral("\n");
        text += QLatin1Char('\n');
    }
    QTextDocument entities;
    entities.setHtml(text.replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    return entities.toPlainText();
}

// The read-me pages' German parts as their readers see them.
QString GermanReadMeText()
{
    static const QRegularExpression german(QStringLiteral("<div lang=\"de\">(.*?)</div>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    QString text;
    const QDir documentation(qmtest::paths::Source(u"/resources/Documentation"));
    for (const QFileInfo& page : documentation.entryInfoList({QStringLiteral("*.html")}, QDir::Dirs)) {
        const QDir folder(page.filePath());
        for (const QString& file : folder.entryList({QStringLiteral("*.html")}, QDir::Files)) {
            for (const QRegularExpressionMatch& match : german.globalMatch(FileText(folder.filePath(file)))) {
                QTextDocument html;
                html.setHtml(match.captured(1));
                text += html.toPlainText() + QLatin1Char('\n');
            }
        }
    }
    return text;
}

QString GermanMisspelledWords(int count)
{
    QFile file(kSystemDictionaries + QStringLiteral("/de_DE.dic"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList words;
    file.readLine();
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (line.isEmpty() || line.at(0) == '\t' || line.at(0) == ' ' || line.at(0) == '#') continue;
        const QString word = QString::fromUtf8(line).section(QLatin1Char('/'), 0, 0).trimmed();
        if (word.size() >= 4) words << word;
    }
    if (words.isEmpty()) return {};
    QRandomGenerator random(125);
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzäöüß");
    QString text;
    int inSentence = 0, sentence = 0;
    for (int i = 0; i < count; ++i) {
        if (inSentence == 0) sentence = int(random.bounded(8, 26));
        QString word = words.at(random.bounded(int(words.size())));
        const qsizetype at = 1 + random.bounded(int(word.size()) - 1);
        QChar other = letters.at(random.bounded(int(letters.size())));
        if (other == word.at(at)) other = letters.at((letters.indexOf(other) + 1) % letters.size());
        word[at] = other;
        text += word;
        if (++inSentence == sentence) {
            text += random.bounded(6) == 0 ? QStringLiteral(".\n") : QStringLiteral(". ");
            inSentence = 0;
        } else {
            text += QLatin1Char(' ');
        }
    }
    return text;
}

struct RealNote
{
    QString text;
    QString dictionary;
    QString sentence;
};

const RealNote& RealNoteOf(RealText which)
{
    static const QString english =
        QStringLiteral("The printer wants the second proof of the captoins by Friday. ");
    static const QString german =
        QStringLiteral("Die Druckerei will den zweiten Abzug der Bildunterschirften bis Freitag. ");
    static const RealNote notes[] = {
        {ToWords(FileText(qmtest::paths::Source(u"/README.md")), kWords), QStringLiteral("en_US"), english},
        {ToWords(SampleStoriesText(), kWords), QStringLiteral("en_US"), english},
        {ToWords(GermanReadMeText(), kWords), QStringLiteral("de_DE"), german},
        {GermanMisspelledWords(kWords), QStringLiteral("de_DE"), german},
    };
    return notes[static_cast<int>(which)];
}

// The checker and the dialog in the note's language.
void InNoteDialogOf(const RealNote& note,
                    const std::function<void(QMNoteDialog&, VizuSpellingTextArea&)>& action)
{
    InNoteDialog(action, note.dictionary);
}

double Words(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("\\S+"));
    double words = 0;
    for (QRegularExpressionMatchIterator it = word.globalMatch(text); it.hasNext(); it.next())
        ++words;
    return words;
}

// The row's note; none, the row skipped, without its text or its dictionary.
const RealNote* ReadyNote(benchmark::State& state)
{
    const RealNote& note = RealNoteOf(static_cast<RealText>(state.range(0)));
    if (note.text.isEmpty() ||
        !QFile::exists(kSystemDictionaries + QLatin1Char('/') + note.dictionary + QLatin1String(".dic"))) {
        state.SkipWithError("no text or no dictionary for it");
        return nullptr;
    }
    return &note;
}

void BM_NoteSpellingPasteRealText(benchmark::State& state)
{
    VizuModule_Log::TestCapture quiet;
    const RealNote* ready = ReadyNote(state);
    if (!ready) return;
    const RealNote& note = *ready;
    std::vector<double> pasted;
    int marks = 0;
    for (auto _ : state) {
        InNoteDialogOf(note, [&](QMNoteDialog&, VizuSpellingTextArea& area) {
            const auto start = Clock::now();
            Paste(area, note.text);
            pasted.push_back(Milliseconds(Clock::now() - start));
            while (area.IsCheckingSpelling())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            area.viewport()->repaint();
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
            marks = CountMarks(area);
        });
    }
    state.counters["words"] = Words(note.text);
    state.counters["marks"] = marks;
    state.counters["paste_ms"] = bench::Median(pasted);
}
BENCHMARK(BM_NoteSpellingPasteRealText)
    ->ArgName("text")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();

void BM_NoteSpellingTypingRealText(benchmark::State& state)
{
    VizuModule_Log::TestCapture quiet;
    const RealNote* ready = ReadyNote(state);
    if (!ready) return;
    const RealNote& note = *ready;
    std::vector<double> keys;
    std::vector<double> pasted;
    for (auto _ : state) {
        InNoteDialogOf(note, [&](QMNoteDialog&, VizuSpellingTextArea& area) {
            const auto pasteStart = Clock::now();
            Paste(area, note.text);
            pasted.push_back(Milliseconds(Clock::now() - pasteStart));
            QTextCursor middle(area.document()->findBlockByNumber(area.document()->blockCount() / 2));
            middle.movePosition(QTextCursor::EndOfBlock);
            area.setTextCursor(middle);
            const auto start = Clock::now();
            for (int k = 0; k < kKeys; ++k) {
                const QChar c = note.sentence.at(k % note.sentence.size());
                const auto before = Clock::now();
                Key(&area, c == u' ' ? int(Qt::Key_Space) : int(c.toUpper().unicode()), {}, QString(c));
                QApplication::processEvents();
                area.viewport()->repaint();
                keys.push_back(std::chrono::duration<double, std::micro>(Clock::now() - before).count());
            }
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        });
    }
    state.counters["paste_ms"] = bench::Median(pasted);
    state.counters["median_us"] = bench::Percentile(keys, 0.5);
    state.counters["p99_us"] = bench::Percentile(keys, 0.99);
    state.counters["max_us"] = *std::max_element(keys.begin(), keys.end());
}
BENCHMARK(BM_NoteSpellingTypingRealText)
    ->ArgName("text")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();

// ---- The context menu over a marked word -----------------------------------------
//
// BM_NoteSpellingContextMenu: a short note typed key by key, as the user
// types it, so that its misspelled word is marked once the caret has left
// it; then a right click on that word, from the click until the context
// menu is shown and painted (menu_ms). The dictionary has not looked for the
// word's suggestions yet, so the menu says it looks for them, and
// suggestions_ms is how long until they are in the menu. Rows: the system's
// English ("captoins") and German ("Bildunterschirften"), and a hostile
// dictionary of compounds in which one suggestion takes seconds.

enum class MenuDictionary { English, German, HostileCompounds };

struct MenuCase
{
    QString dictionary;
    QString word;
    std::function<void(const QString& folder)> write;
};

MenuCase MenuCaseOf(MenuDictionary which)
{
    switch (which) {
    case MenuDictionary::English:
        return {QStringLiteral("en_US"), QStringLiteral("captoins"), {}};
    case MenuDictionary::German:
        return {QStringLiteral("de_DE"), QStringLiteral("Bildunterschirften"), {}};
    case MenuDictionary::HostileCompounds:
        break;
    }
    return {QStringLiteral("en_US"), qmtest::CompoundHostileWord(),
            [](const QString& folder) { qmtest::WriteCompoundDictionary(folder, QStringLiteral("en_US")); }};
}

bool HoldsSuggestions(const QMenu& menu)
{
    const QString looking =
        VizuConstUtil_Language::GetTextAction(QStringLiteral("LookingForSuggestions"), false);
    const QList<QAction*> actions = menu.actions();
    return std::none_of(actions.cbegin(), actions.cend(),
                        [&](const QAction* action) { return action->text() == looking; });
}

// The character at the document's position carries the spelling mark.
bool IsMarkedAt(const QPlainTextEdit& area, int position)
{
    const QTextBlock block = area.document()->findBlock(position);
    if (!block.isValid() || !block.layout()) return false;
    const int offset = position - block.position();
    const QList<QTextLayout::FormatRange> ranges = block.layout()->formats();
    return std::any_of(ranges.cbegin(), ranges.cend(), [offset](const QTextLayout::FormatRange& range) {
        return VizuSpellingHighlighter::IsMark(range.format) && offset >= range.start &&
               offset < range.start + range.length;
    });
}

// Types the text into the area key by key, each key with its events handled.
void TypeKeys(QWidget* area, const QString& text)
{
    for (const QChar c : text) {
        Key(area, c == u' ' ? int(Qt::Key_Space) : int(c.toUpper().unicode()), {}, QString(c));
        QApplication::processEvents();
    }
}

void BM_NoteSpellingContextMenu(benchmark::State& state)
{
    VizuModule_Log::TestCapture quiet;
    const MenuCase menuCase = MenuCaseOf(static_cast<MenuDictionary>(state.range(0)));
    if (!menuCase.write && !QFile::exists(kSystemDictionaries + QLatin1Char('/') + menuCase.dictionary +
                                          QLatin1String(".dic"))) {
        state.SkipWithError("no such dictionary in /usr/share/hunspell");
        return;
    }
    std::vector<double> shown;
    std::vector<double> suggested;
    for (auto _ : state) {
        InNoteDialog(
            [&](QMNoteDialog&, VizuSpellingTextArea& area) {
                const QString before = QStringLiteral("See ");
                TypeKeys(&area, before + menuCase.word + QStringLiteral(" here."));
                while (area.IsCheckingSpelling())
                    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
                const int inWord = int(before.size() + menuCase.word.size() / 2);
                if (!IsMarkedAt(area, inWord)) {
                    state.SkipWithError("the typed word is not marked");
                    return;
                }
                QTextCursor middle(area.document());
                middle.setPosition(inWord);
                const QPoint at = area.cursorRect(middle).center();
                const auto start = Clock::now();
                QContextMenuEvent click(QContextMenuEvent::Mouse, at, area.viewport()->mapToGlobal(at));
                QApplication::sendEvent(area.viewport(), &click);
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu) {
                    state.SkipWithError("no context menu");
                    return;
                }
                if (HoldsSuggestions(*menu)) {
                    state.SkipWithError("the menu does not look for suggestions");
                    menu->close();
                    return;
                }
                menu->repaint();
                shown.push_back(Milliseconds(Clock::now() - start));
                state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
                while (!HoldsSuggestions(*menu))
                    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
                suggested.push_back(Milliseconds(Clock::now() - start));
                menu->close();
            },
            menuCase.dictionary, menuCase.write);
    }
    if (shown.empty()) return;
    state.counters["menu_ms"] = bench::Median(shown);
    state.counters["suggestions_ms"] = bench::Median(suggested);
}
BENCHMARK(BM_NoteSpellingContextMenu)
    ->ArgName("dictionary")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

} // namespace
