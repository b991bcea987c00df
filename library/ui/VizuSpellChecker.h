#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <thread>
#include <vector>

class SpellDictionary;

// The spelling of one dictionary's words, shared by every text area that
// checks in that dictionary. The dictionary is loaded and words are looked up
// on a thread of the checker's own, so neither typing nor a menu ever waits
// for them. Suggestions are found on a second thread, in a copy of the
// dictionary of its own (Hunspell serves one caller at a time), so a search
// that takes seconds never holds up the words typed meanwhile. Each word's
// answer, and the suggestions asked for, are kept for the run, so a word
// reaches the dictionary once. The main thread asks: a word not answered yet
// is queued under a ticket, and Checked tells it when answers have come in.
class VizuSpellChecker : public QObject
{
    Q_OBJECT

public:
    enum class State { Loading, Ready, Missing };

    // A word in a text: where it starts and how long it is, in UTF-16 units.
    struct Word
    {
        qsizetype start = 0;
        qsizetype length = 0;
        qsizetype End() const { return start + length; }
        bool operator==(const Word&) const = default;
    };

    // The folders searched for a dictionary, in order: the one that
    // QM_SPELL_DICTIONARIES names alone when it is set, else the system's
    // (/usr/share/hunspell), then the one the program brings (its resources'
    // "Dictionaries", where the carried program has them).
    static QStringList DictionaryFolders();
    // "de_DE" for German, "en_US" for every other language.
    static QString DictionaryName(const QString& languageCode);
    // The checker of the program's language over the folders as they are
    // now; one per dictionary and folders for the run. Main thread.
    static std::shared_ptr<VizuSpellChecker> ForProgramLanguage();

    // The words of a text that are checked: runs of letters, with an
    // apostrophe or a hyphen kept between two letters. Runs that hold a digit,
    // and single letters, are not words to check.
    static std::vector<Word> Words(QStringView text);
    // The word that ends at the offset or runs across it, when there is one.
    static std::optional<Word> WordBefore(QStringView text, qsizetype offset);

    VizuSpellChecker(const QStringList& folders, const QString& name);
    ~VizuSpellChecker() override;

    State GetState() const;
    // True when the dictionary knows the word, and for every word when there
    // is no dictionary; nothing when the word is not answered yet: it is then
    // queued, and answered once CheckedThrough reaches the ticket.
    std::optional<bool> IsKnown(const QString& word, uint64_t& ticket);
    uint64_t CheckedThrough() const;
    // The dictionary's suggestions, best first, without the parts of
    // compounds it offers ("-straße"); none when it is missing. Nothing when
    // they are not found yet: the word is then queued for them, and
    // Suggested tells when they are. A hostile dictionary takes seconds over
    // one word, so the main thread never waits for it.
    std::optional<QStringList> Suggestions(const QString& word);

signals:
    // Answers have come in, or the dictionary is loaded or found missing.
    void Checked();
    // Suggestions for a word queued have come in.
    void Suggested();

private:
    // The thread that loads the dictionary and checks the words queued.
    void Run();
    // The thread that finds the suggestions of the words queued for them.
    void RunSuggestions();
    // The dictionary from the first of the folders that has it, and that folder.
    std::unique_ptr<SpellDictionary> Load(QString& folder) const;
    // The copy the suggestions are found in, once a word may need them.
    std::unique_ptr<SpellDictionary> LoadForSuggestions();
    // Finds the suggestions for the first word queued for them.
    void SuggestFirst(SpellDictionary* dictionary);
    // Emits the signal on the main thread, once for all posts before it.
    void Post(bool& posted, void (VizuSpellChecker::*signal)());

    const QStringList m_Folders;
    const QString m_Name;

    mutable std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::condition_variable m_SuggestWake;
    State m_State = State::Loading;
    // Where the dictionary was found.
    QString m_Folder;
    QHash<QString, bool> m_Known;
    QHash<QString, uint64_t> m_Queued;
    std::deque<std::pair<QString, uint64_t>> m_Queue;
    uint64_t m_LastTicket = 0;
    uint64_t m_CheckedThrough = 0;
    // Words whose suggestions were asked for; the first is being looked for.
    std::deque<QString> m_ToSuggest;
    QHash<QString, QStringList> m_Suggested;
    // A word was found misspelled: its suggestions may be asked for soon.
    bool m_MaySuggest = false;
    bool m_Stop = false;
    bool m_CheckedPosted = false;
    bool m_SuggestedPosted = false;

    std::thread m_Thread;
    std::thread m_SuggestThread;
};
