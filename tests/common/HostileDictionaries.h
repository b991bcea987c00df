#pragma once

// Dictionaries that once held up or ended the program, for the tests and the
// benchmarks (no test framework needed): one in which a single suggestion
// takes Hunspell seconds, every run of "a" up to twelve being a word that
// compounds with parts of one letter.

#include <QByteArray>
#include <QString>

namespace qmtest {

inline QByteArray CompoundAffixFile()
{
    return "SET UTF-8\nCOMPOUNDFLAG X\nCOMPOUNDMIN 1\nTRY abc\n";
}

inline QByteArray CompoundWordList()
{
    constexpr int kWords = 12;
    QByteArray words = QByteArray::number(kWords) + '\n';
    for (int length = 1; length <= kWords; ++length)
        words += QByteArray(length, 'a') + "/X\n";
    return words;
}

// The word whose suggestions take the seconds.
inline QString CompoundHostileWord()
{
    return QString(99, QLatin1Char('a')) + QLatin1Char('b');
}

} // namespace qmtest
