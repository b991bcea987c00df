#pragma once

// Dictionaries that once held up or ended the program, for the tests and the
// benchmarks (no test framework needed): one in which a single suggestion
// takes Hunspell seconds, every run of "a" up to twelve being a word that
// compounds with parts of one letter.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <utility>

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

// Writes that dictionary into the folder under the name; false when it could not.
inline bool WriteCompoundDictionary(const QString& folder, const QString& name)
{
    const std::pair<const char*, QByteArray> files[] = {{".aff", CompoundAffixFile()},
                                                        {".dic", CompoundWordList()}};
    for (const auto& [extension, bytes] : files) {
        QFile file(folder + QLatin1Char('/') + name + QLatin1String(extension));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return false;
    }
    return true;
}

// The word whose suggestions take the seconds.
inline QString CompoundHostileWord()
{
    return QString(99, QLatin1Char('a')) + QLatin1Char('b');
}

} // namespace qmtest
