/*
 * Answers spelling questions from caches that two worker threads fill, so the caller gets either a
 * kept answer or nothing yet. Run loads the dictionary, settles the state, then takes queued words
 * in batches, and RunSuggestions waits for that state and for a reason to load its own copy. One
 * mutex guards the caches, queues and flags; dictionary work is done outside it. Both threads
 * report through Post, which carries the signal over to the object's own thread. A caller that got
 * nothing asks again after the signal.
 */
#include "library/ui/VizuSpellChecker.h"

#include "framework/AppBundle.h"
#include "framework/SpellDictionary.h"
#include "library/files/VizuModule_Log.h"
#include "library/localization/VizuLanguages.h"

#include <algorithm>
#include <map>
#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>
#include <QThread>

namespace {

const char* const kFolderVariable = "QM_SPELL_DICTIONARIES";
const QString kSystemFolder = QStringLiteral("/usr/share/hunspell");
// Words taken from the queue at a time: the main thread hears of them together.
constexpr size_t kBatch = 64;

// Combining marks count as letters, so an "ü" written as two characters does not split its word.
bool IsLetter(QChar c)
{
    return c.isLetter() || c.isMark();
}

bool IsJoiner(QChar c)
{
    return c == QLatin1Char('\'') || c == QChar(0x2019) || c == QLatin1Char('-');
}

// The dictionaries know the typewriter's apostrophe only, and letters in
// their composed form: text pasted from some documents spells "ü" as "u"
// and a combining diaeresis.
QString ForDictionary(QString word)
{
    return word.replace(QChar(0x2019), QLatin1Char('\'')).normalized(QString::NormalizationForm_C);
}

using Registry = std::map<QString, std::shared_ptr<VizuSpellChecker>>;

// A function static, so the registry is built on first use and not during program start.
Registry& Checkers()
{
    static Registry checkers;
    return checkers;
}

// The checkers' threads end before the application does.
void ReleaseCheckers()
{
    Checkers().clear();
}

} // namespace

QStringList VizuSpellChecker::DictionaryFolders()
{
    const QString chosen = qEnvironmentVariable(kFolderVariable);
    // A variable set to empty text counts as not set.
    if (!chosen.isEmpty()) return {chosen};
    return {kSystemFolder,
            QDir(AppBundle::Resources()->NativePath()).filePath(QStringLiteral("Dictionaries"))};
}

// The match is on the beginning and ignores case: "de-AT" gives "de_DE", and an empty code gives
// "en_US".
QString VizuSpellChecker::DictionaryName(const QString& languageCode)
{
    return languageCode.startsWith(QStringLiteral("de"), Qt::CaseInsensitive) ? QStringLiteral("de_DE")
                                                                              : QStringLiteral("en_US");
}

std::shared_ptr<VizuSpellChecker> VizuSpellChecker::ForProgramLanguage()
{
    const QStringList folders = DictionaryFolders();
    // Before the program has a language (asking would alert) it checks in English.
    const QString name =
        DictionaryName(VizuLanguages::HasLanguage() ? VizuLanguages::GetLanguageCode() : QString());
    // The folders are part of the key, so a changed folder list gets a new checker rather than one
    // loaded from the old folders.
    const QString key = name + QLatin1Char('\n') + folders.join(QLatin1Char('\n'));
    Registry& checkers = Checkers();
    // The registry is empty only before the first checker is added, so the routine is registered
    // once in a run.
    if (checkers.empty()) qAddPostRoutine(ReleaseCheckers);
    std::shared_ptr<VizuSpellChecker>& checker = checkers[key];
    if (!checker) checker = std::make_shared<VizuSpellChecker>(folders, name);
    return checker;
}

// In "don't go" this finds the words (0, 5) and (6, 2). A joiner needs a letter on both sides, so
// the closing apostrophe of "dogs'" is left out. "mp3-player" breaks at the hyphen because a digit
// stands before it: "mp3" is dropped and "player" is kept.
std::vector<VizuSpellChecker::Word> VizuSpellChecker::Words(QStringView text)
{
    std::vector<Word> words;
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        if (!text[i].isLetterOrNumber() && !text[i].isMark()) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        bool digit = false;
        // The first character always passes one of the first two branches, so each run is at least
        // one long and the outer loop moves on.
        while (i < size) {
            const QChar c = text[i];
            if (c.isDigit() || c.isNumber()) {
                digit = true;
                ++i;
            } else if (IsLetter(c)) {
                ++i;
            } else if (IsJoiner(c) && i > start && i + 1 < size && IsLetter(text[i - 1]) &&
                       IsLetter(text[i + 1])) {
                ++i;
            } else {
                break;
            }
        }
        if (!digit && i - start > 1) words.push_back({start, i - start});
    }
    return words;
}

// In "don't go", offset 5 gives "don't" and offset 7 gives "go"; offset 6 gives nothing, as "go"
// only starts there.
std::optional<VizuSpellChecker::Word> VizuSpellChecker::WordBefore(QStringView text, qsizetype offset)
{
    for (const Word& word : Words(text))
        if (word.start < offset && offset <= word.End()) return word;
    return std::nullopt;
}

VizuSpellChecker::VizuSpellChecker(const QStringList& folders, const QString& name)
    : m_Folders(folders), m_Name(name)
{
    // Started in the body, when the members both threads use have been initialised.
    m_Thread = std::thread([this] { Run(); });
    m_SuggestThread = std::thread([this] { RunSuggestions(); });
}

// The flag is set under the lock so that a thread about to wait cannot miss it. Both joins must
// come before the members go away, and they last as long as a load or search still under way.
VizuSpellChecker::~VizuSpellChecker()
{
    {
        const std::lock_guard lock(m_Lock);
        m_Stop = true;
    }
    m_Wake.notify_all();
    m_SuggestWake.notify_all();
    m_Thread.join();
    m_SuggestThread.join();
}

VizuSpellChecker::State VizuSpellChecker::GetState() const
{
    const std::lock_guard lock(m_Lock);
    return m_State;
}

// The ticket is written only when nothing is returned. A word asked for again while it is queued
// gets its first ticket back.
std::optional<bool> VizuSpellChecker::IsKnown(const QString& word, uint64_t& ticket)
{
    const std::lock_guard lock(m_Lock);
    if (m_State == State::Missing) return true;
    if (const auto known = m_Known.constFind(word); known != m_Known.cend()) return *known;
    if (const auto queued = m_Queued.constFind(word); queued != m_Queued.cend()) {
        ticket = *queued;
        return std::nullopt;
    }
    ticket = ++m_LastTicket;
    m_Queued.insert(word, ticket);
    m_Queue.emplace_back(word, ticket);
    // The worker sleeps only on an empty queue, so only the first word put into it has to wake the
    // thread.
    if (m_Queue.size() == 1) m_Wake.notify_one();
    return std::nullopt;
}

uint64_t VizuSpellChecker::CheckedThrough() const
{
    const std::lock_guard lock(m_Lock);
    return m_CheckedThrough;
}

std::optional<QStringList> VizuSpellChecker::Suggestions(const QString& word)
{
    const std::lock_guard lock(m_Lock);
    if (m_State == State::Missing) return QStringList();
    if (const auto found = m_Suggested.constFind(word); found != m_Suggested.cend()) return *found;
    // The word being searched stays at the front until its answer is stored, so asking again
    // meanwhile does not queue it twice.
    if (std::find(m_ToSuggest.cbegin(), m_ToSuggest.cend(), word) != m_ToSuggest.cend()) return std::nullopt;
    m_ToSuggest.push_back(word);
    if (m_ToSuggest.size() == 1) m_SuggestWake.notify_one();
    return std::nullopt;
}

// Runs without the lock, as it reads only the constant members. The folder is set only on success;
// the reasons of all failed folders go into one warning.
std::unique_ptr<SpellDictionary> VizuSpellChecker::Load(QString& folder) const
{
    QStringList reasons;
    for (const QString& candidate : m_Folders) {
        QString reason;
        if (auto dictionary = SpellDictionary::Open(candidate, m_Name, &reason)) {
            folder = candidate;
            return dictionary;
        }
        reasons << reason;
    }
    VizuModule_Log::LogWarning(QStringLiteral("VizuSpellChecker.Load : No dictionary \"%1\", spelling is not "
                                              "checked (%2).")
                                   .arg(m_Name, reasons.join(QStringLiteral("; "))));
    return nullptr;
}

void VizuSpellChecker::Run()
{
    QString folder;
    const std::unique_ptr<SpellDictionary> dictionary = Load(folder);
    {
        const std::lock_guard lock(m_Lock);
        m_State = dictionary ? State::Ready : State::Missing;
        m_Folder = folder;
        if (!dictionary) {
            // Everything asked so far is answered: no word is marked and none has suggestions.
            m_Queue.clear();
            m_Queued.clear();
            // Moves past every ticket handed out, so callers waiting on one see it as answered.
            m_CheckedThrough = m_LastTicket;
            m_ToSuggest.clear();
        }
    }
    // A request made during loading has already used up its wake-up, so the change of state has to
    // wake the suggestion thread again.
    m_SuggestWake.notify_one();
    Post(m_CheckedPosted, &VizuSpellChecker::Checked);
    if (!dictionary) {
        // Requests for suggestions were dropped above; this tells their callers to ask again and
        // get the empty list.
        Post(m_SuggestedPosted, &VizuSpellChecker::Suggested);
        return;
    }

    std::vector<std::pair<QString, uint64_t>> batch;
    std::vector<bool> answers;
    for (;;) {
        {
            std::unique_lock lock(m_Lock);
            m_Wake.wait(lock, [this] { return m_Stop || !m_Queue.empty(); });
            if (m_Stop) return;
            batch.clear();
            // 150 queued words are taken as 64, 64 and 22.
            while (!m_Queue.empty() && batch.size() < kBatch) {
                batch.push_back(std::move(m_Queue.front()));
                m_Queue.pop_front();
            }
        }
        answers.clear();
        for (const auto& [word, ticket] : batch)
            answers.push_back(dictionary->Check(ForDictionary(word)));
        const bool misspelled = std::find(answers.cbegin(), answers.cend(), false) != answers.cend();
        bool firstMisspelled = false;
        {
            const std::lock_guard lock(m_Lock);
            for (size_t i = 0; i < batch.size(); ++i) {
                // Kept under the spelling the caller used, not the form given to the dictionary,
                // since IsKnown looks it up by that.
                m_Known.insert(batch[i].first, answers[i]);
                m_Queued.remove(batch[i].first);
            }
            // Tickets are given out and queued under one lock, so they rise along the queue and
            // the last one covers the whole batch.
            m_CheckedThrough = batch.back().second;
            firstMisspelled = misspelled && !m_MaySuggest;
            m_MaySuggest = m_MaySuggest || misspelled;
        }
        if (firstMisspelled) m_SuggestWake.notify_one();
        Post(m_CheckedPosted, &VizuSpellChecker::Checked);
    }
}

std::unique_ptr<SpellDictionary> VizuSpellChecker::LoadForSuggestions()
{
    QString folder;
    {
        const std::lock_guard lock(m_Lock);
        folder = m_Folder;
    }
    QString reason;
    auto dictionary = SpellDictionary::Open(folder, m_Name, &reason);
    if (!dictionary)
        VizuModule_Log::LogWarning(
            QStringLiteral("VizuSpellChecker.LoadForSuggestions : The dictionary \"%1\" "
                           "could not be read again, no suggestions are offered (%2).")
                .arg(m_Name, reason));
    return dictionary;
}

void VizuSpellChecker::RunSuggestions()
{
    {
        // The copy is read once the user may ask: the first word found
        // misspelled, or a first request, whichever comes first.
        std::unique_lock lock(m_Lock);
        m_SuggestWake.wait(lock, [this] {
            return m_Stop || m_State == State::Missing ||
                   (m_State == State::Ready && (m_MaySuggest || !m_ToSuggest.empty()));
        });
        if (m_Stop || m_State == State::Missing) return;
    }
    // May be null when the second read fails; the loop still runs, and each request is then
    // answered with an empty list.
    const std::unique_ptr<SpellDictionary> dictionary = LoadForSuggestions();
    for (;;) {
        {
            std::unique_lock lock(m_Lock);
            m_SuggestWake.wait(lock, [this] { return m_Stop || !m_ToSuggest.empty(); });
            if (m_Stop) return;
        }
        SuggestFirst(dictionary.get());
    }
}

// The queue must not be empty. The word is copied out so that the search runs without the lock and
// IsKnown is not held up.
void VizuSpellChecker::SuggestFirst(SpellDictionary* dictionary)
{
    QString word;
    {
        const std::lock_guard lock(m_Lock);
        word = m_ToSuggest.front();
    }
    QStringList suggestions = dictionary ? dictionary->Suggest(ForDictionary(word)) : QStringList();
    suggestions.removeIf([](const QString& suggestion) {
        return suggestion.startsWith(QLatin1Char('-')) || suggestion.endsWith(QLatin1Char('-'));
    });
    {
        const std::lock_guard lock(m_Lock);
        // Storing the answer and removing the word happen under one lock, so Suggestions never
        // finds the word in neither place.
        m_Suggested.insert(word, suggestions);
        // Only this thread takes words off; the main thread adds them behind.
        m_ToSuggest.pop_front();
    }
    Post(m_SuggestedPosted, &VizuSpellChecker::Suggested);
}

// The flag must be a member, because the queued call refers to it later. While it is set, further
// posts return at once: three batches finished before the main thread gets to the call give one
// signal.
void VizuSpellChecker::Post(bool& posted, void (VizuSpellChecker::*signal)())
{
    {
        const std::lock_guard lock(m_Lock);
        if (posted) return;
        posted = true;
    }
    QMetaObject::invokeMethod(
        this,
        [this, &posted, signal] {
            {
                // Cleared before the signal goes out, so answers that arrive while slots run post
                // again. The lock is released first because slots may call IsKnown, which takes
                // it.
                const std::lock_guard lock(m_Lock);
                posted = false;
            }
            (this->*signal)();
        },
        Qt::QueuedConnection);
}
