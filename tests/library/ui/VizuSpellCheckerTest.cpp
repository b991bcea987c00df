// The spelling checker without a window: which runs of a text are words to
// check, the dictionary a language takes and where it is looked for, words
// answered on the checker's thread and kept, the suggestions, and a missing
// dictionary: nothing is unknown and one log line names it.

#include "library/ui/VizuSpellChecker.h"

#include "common/ProgramLanguages.h"
#include "common/TestDictionaries.h"
#include "common/TestHome.h"
#include "framework/AppBundle.h"
#include "library/files/VizuModule_Log.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QSignalSpy>

namespace {

using Word = VizuSpellChecker::Word;

// Each range is cut back out of the text, so a wrong start or length shows up as a wrong word when
// the lists are compared.
QStringList WordsOf(const QString& text)
{
    QStringList words;
    for (const Word& word : VizuSpellChecker::Words(text))
        words << text.mid(word.start, word.length);
    return words;
}

// The answer for the word once the checker has given it.
std::optional<bool> Answer(VizuSpellChecker& checker, const QString& word)
{
    // An empty result means that ten seconds passed without a Checked signal. It equals neither
    // true nor false, so a caller's comparison with either fails.
    QSignalSpy checked(&checker, &VizuSpellChecker::Checked);
    uint64_t ticket = 0;
    std::optional<bool> known = checker.IsKnown(word, ticket);
    while (!known) {
        // One Checked signal need not cover this word. With ticket 3 and answers through 1, the
        // loop waits on until CheckedThrough reaches 3. The count is looked at before each wait,
        // because wait() only notices a signal that comes while it runs.
        while (checker.CheckedThrough() < ticket)
            if (!checked.wait(10000)) return std::nullopt;
        // The signal carries no answer here; asking again fetches it. If there is still none, the
        // outer loop goes on with the ticket as this call left it.
        known = checker.IsKnown(word, ticket);
    }
    return known;
}

// The suggestions once the checker has found them.
std::optional<QStringList> SuggestionsOf(VizuSpellChecker& checker, const QString& word)
{
    QSignalSpy suggested(&checker, &VizuSpellChecker::Suggested);
    std::optional<QStringList> suggestions = checker.Suggestions(word);
    // There is no ticket for suggestions, so the word is asked for again after each signal. An
    // empty list is an answer too and ends the loop; only a minute without a signal gives nullopt.
    while (!suggestions) {
        if (!suggested.wait(60000)) return std::nullopt;
        suggestions = checker.Suggestions(word);
    }
    return suggestions;
}

TEST(VizuSpellChecker, TakesRunsOfLettersAsWords)
{
    struct Case
    {
        QString text;
        QStringList words;
    };
    // An apostrophe or a single hyphen joins letters only from inside: "end--start" is two words
    // and the quotes around 'quoted' fall away. A run with a digit, such as "2nd", is dropped
    // whole, and so are single letters, which is why "z.B." gives nothing. A combining mark stays
    // in its word, making the last one six characters long instead of five.
    const Case cases[] = {
        {QStringLiteral("Hello, world!"), {QStringLiteral("Hello"), QStringLiteral("world")}},
        {QStringLiteral("don't stop"), {QStringLiteral("don't"), QStringLiteral("stop")}},
        {QStringLiteral("it’s late"), {QStringLiteral("it’s"), QStringLiteral("late")}},
        {QStringLiteral("a well-known fact"), {QStringLiteral("well-known"), QStringLiteral("fact")}},
        {QStringLiteral("-dash- 'quoted' end--start"),
         {QStringLiteral("dash"), QStringLiteral("quoted"), QStringLiteral("end"), QStringLiteral("start")}},
        {QStringLiteral("A4 2nd page 3"), {QStringLiteral("page")}},
        {QStringLiteral("a I x z.B. e.g."), {}},
        {QStringLiteral("Grüße aus Straße"),
         {QStringLiteral("Grüße"), QStringLiteral("aus"), QStringLiteral("Straße")}},
        {QStringLiteral("Gru\u0308ße"), {QStringLiteral("Gru\u0308ße")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WordsOf(c.text), c.words) << c.text.toStdString();
}

TEST(VizuSpellChecker, TheWordBeforeAnOffsetIsTheOneItEndsOrCrosses)
{
    const QString text = QStringLiteral("wrod next");
    struct Case
    {
        qsizetype offset;
        std::optional<Word> word;
    };
    // "wrod" covers offsets 0 to 4 and "next" 5 to 9. Offset 1 crosses the first word and 4 ends
    // it, while 0 and 5 stand just before a word's first letter and so have none.
    const Case cases[] = {
        {0, std::nullopt}, {1, Word{0, 4}}, {4, Word{0, 4}}, {5, std::nullopt}, {9, Word{5, 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VizuSpellChecker::WordBefore(text, c.offset), c.word) << c.offset;
}

TEST(VizuSpellChecker, GermanTakesTheGermanDictionaryAndEveryOtherLanguageTheEnglishOne)
{
    // A bare "de" is enough for German, and an empty language falls to English as well.
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE", "de_DE"}, {"de", "de_DE"}, {"en_US", "en_US"}, {"fr_FR", "en_US"}, {"", "en_US"}};
    for (const auto& [language, dictionary] : cases)
        EXPECT_EQ(VizuSpellChecker::DictionaryName(QString::fromLatin1(language)),
                  QString::fromLatin1(dictionary))
            << language;
}

TEST(VizuSpellChecker, LooksInTheSystemsFolderThenInItsOwnUnlessTheEnvironmentNamesOne)
{
    // The lists are compared in order, so the system's folder has to come first. This is asked
    // before a folder is chosen below, which then replaces both instead of joining them.
    EXPECT_EQ(
        VizuSpellChecker::DictionaryFolders(),
        QStringList({QStringLiteral("/usr/share/hunspell"),
                     QDir(AppBundle::Resources()->NativePath()).filePath(QStringLiteral("Dictionaries"))}));
    const qmtest::DictionaryFolder chosen(QStringLiteral("/tmp/somewhere"));
    EXPECT_EQ(VizuSpellChecker::DictionaryFolders(), QStringList{QStringLiteral("/tmp/somewhere")});
}

TEST(VizuSpellChecker, AnswersQueuedWordsOnItsThreadAndKeepsTheAnswers)
{
    const QString folder = qmtest::MakeTempFolder(QStringLiteral("dictionaries"));
    qmtest::WriteDictionary(folder, QStringLiteral("de_DE"), "ISO8859-1");
    // The dictionary is written to the second folder only, so the search has to go on past the
    // first.
    VizuSpellChecker checker({folder + QStringLiteral("/none"), folder}, QStringLiteral("de_DE"));
    uint64_t first = 0;
    uint64_t again = 0;
    EXPECT_EQ(checker.IsKnown(QStringLiteral("Strasse"), first), std::nullopt);
    EXPECT_EQ(checker.IsKnown(QStringLiteral("Strasse"), again), std::nullopt);
    EXPECT_EQ(again, first) << "a word waiting is queued once";
    EXPECT_EQ(Answer(checker, QStringLiteral("Strasse")), false);
    EXPECT_EQ(Answer(checker, QStringLiteral("Grüße")), true);
    // ISO 8859-1 has no combining diaeresis, so the word is found only if u and U+0308 are taken
    // as the single letter ü.
    EXPECT_EQ(Answer(checker, QStringLiteral("Gru\u0308\u00DFe")), true) << "its diaeresis combining";
    EXPECT_EQ(checker.GetState(), VizuSpellChecker::State::Ready);
    uint64_t none = 0;
    // Asked directly, because Answer would wait for a second check and hide that the first was not
    // kept.
    EXPECT_EQ(checker.IsKnown(QStringLiteral("Strasse"), none), false) << "kept";
    EXPECT_EQ(SuggestionsOf(checker, QStringLiteral("Strasse")), QStringList{QStringLiteral("Straße")});
    EXPECT_EQ(checker.Suggestions(QStringLiteral("Strasse")), QStringList{QStringLiteral("Straße")})
        << "kept";
}

TEST(VizuSpellChecker, SuggestsWholeWordsOnly)
{
    // The German dictionary offers the parts of compounds too ("-straße").
    VizuSpellChecker checker({QStringLiteral("/usr/share/hunspell")}, QStringLiteral("de_DE"));
    // Without a dictionary every word counts as known, so a missing package shows here as true.
    ASSERT_EQ(Answer(checker, QStringLiteral("Strasse")), false) << "needs the package hunspell-de-de";
    // A timeout becomes an empty list, which the check for "Straße" then fails.
    const QStringList suggestions = SuggestionsOf(checker, QStringLiteral("Strasse")).value_or(QStringList());
    EXPECT_TRUE(suggestions.contains(QStringLiteral("Straße"))) << suggestions.join(u' ').toStdString();
    for (const QString& suggestion : suggestions)
        EXPECT_FALSE(suggestion.startsWith(u'-') || suggestion.endsWith(u'-')) << suggestion.toStdString();
}

TEST(VizuSpellChecker, WithoutADictionaryEveryWordIsKnownAndOneLineSaysWhichIsMissing)
{
    // Capturing starts before the checker exists, so that its warning is caught whenever it is
    // written.
    VizuModule_Log::TestCapture log;
    const QString folder = qmtest::MakeTempFolder(QStringLiteral("nodictionaries"));
    // The chosen folder is empty and stands in for the usual ones, so a German dictionary
    // installed on the system is not found.
    const qmtest::DictionaryFolder chosen(folder);
    qmtest::UseProgramLanguages(QStringLiteral("de_DE"));
    const auto checker = VizuSpellChecker::ForProgramLanguage();
    EXPECT_EQ(VizuSpellChecker::ForProgramLanguage(), checker) << "one checker for the run";
    // Waiting for this answer comes before the state and the log are read.
    EXPECT_EQ(Answer(*checker, QStringLiteral("Strasse")), true);
    EXPECT_EQ(checker->GetState(), VizuSpellChecker::State::Missing);
    // An empty list at once, not nullopt: there is nothing to wait for.
    EXPECT_EQ(checker->Suggestions(QStringLiteral("Strasse")), QStringList());
    const QStringList lines = log.Messages(VizuModule_Log::e_Level::Warning);
    ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("\"de_DE\""))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(folder + QStringLiteral("/de_DE.aff is missing")))
        << lines[0].toStdString();
    VizuLanguages::Clear();
}

} // namespace
