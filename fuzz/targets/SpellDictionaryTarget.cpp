// Spelling dictionaries from outside: any bytes cut at their first two NUL
// bytes into an affix file, a word list and words to check (one a line),
// the two files opened as a dictionary and each of the first words checked
// and asked for suggestions. A dictionary refused says why; one opened gives
// suggestions that read in its encoding.
#include "framework/SpellDictionary.h"
#include "FuzzTarget.h"

#include <QByteArray>
#include <QString>

namespace {

constexpr int kWords = 3;
// A suggestion takes Hunspell time in steps of the word's length (a tenth of
// a second a letter over a dictionary of compounds); the program asks off
// the main thread, and short words keep each input in time here.
constexpr qsizetype kWordLength = 16;

// The input up to the first NUL at or after from, and from moved past it.
QByteArray TakePart(const QByteArray& data, qsizetype& from)
{
    const qsizetype end = data.indexOf('\0', from);
    const QByteArray part = data.mid(from, end < 0 ? -1 : end - from);
    from = end < 0 ? data.size() : end + 1;
    return part;
}

} // namespace

QM_FUZZ_TARGET(spell_dictionary)
{
    qsizetype at = 0;
    const QByteArray affix = TakePart(data, at);
    const QByteArray words = TakePart(data, at);
    const QByteArray toCheck = data.mid(at);
    const qmfuzz::ScratchFolder folder;
    if (!qmfuzz::WriteFile(folder.Child(QStringLiteral("xx_XX.aff")), affix) ||
        !qmfuzz::WriteFile(folder.Child(QStringLiteral("xx_XX.dic")), words))
        return {};
    QString error;
    const auto dictionary = SpellDictionary::Open(folder.Path(), QStringLiteral("xx_XX"), &error);
    if (!dictionary) return error.isEmpty() ? "a dictionary was refused without a reason" : std::string();
    // What a suggestion that does not decode becomes, unless the files hold it.
    const QByteArray replacement = QString(QChar::ReplacementCharacter).toUtf8();
    const bool filesReplace = affix.contains(replacement) || words.contains(replacement);
    int checked = 0;
    for (const QByteArray& line : toCheck.split('\n')) {
        if (checked++ == kWords) break;
        const QString word = QString::fromUtf8(line).left(kWordLength);
        dictionary->Check(word);
        const bool mayReplace = filesReplace || word.contains(QChar::ReplacementCharacter);
        for (const QString& suggestion : dictionary->Suggest(word))
            if (!mayReplace && suggestion.contains(QChar::ReplacementCharacter))
                return "a suggestion does not read in the dictionary's encoding";
    }
    return {};
}
