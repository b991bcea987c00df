#pragma once

#include <memory>
#include <QString>
#include <QStringConverter>
#include <QStringList>

class Hunspell;

// A Hunspell dictionary (an affix file "<name>.aff" and its word list
// "<name>.dic") in QString terms: words go in and suggestions come out
// converted from and to the encoding that the affix file's SET line names
// (UTF-8, ISO8859-1 and the others the system's converters know).
// One caller at a time: the dictionary is not safe to share between threads
// without a lock.
class SpellDictionary
{
public:
    // The dictionary of that name in the folder; nil, with the reason in
    // error when one is given, when a file is missing, unreadable or larger
    // than any language's, the word list holds far more words than its
    // count, a table of the affix file counts more entries than it has lines,
    // the encoding is one this system cannot convert, or a file does not
    // read in it the way Hunspell reads it.
    static std::unique_ptr<SpellDictionary> Open(const QString& folder, const QString& name,
                                                 QString* error = nullptr);
    ~SpellDictionary();
    SpellDictionary(const SpellDictionary&) = delete;
    SpellDictionary& operator=(const SpellDictionary&) = delete;

    // Whether the dictionary knows the word. A word that its encoding cannot
    // hold is not known, nor one with a character beyond U+FFFF, which
    // Hunspell does not read.
    bool Check(const QString& word);
    // The dictionary's suggestions for the word, best first.
    QStringList Suggest(const QString& word);
    // The encoding as the affix file names it ("UTF-8", "ISO8859-1").
    QString Encoding() const { return m_Encoding; }

private:
    SpellDictionary(std::unique_ptr<Hunspell> hunspell, const QString& encoding);
    // False when the word has a character the encoding, or Hunspell in it, cannot hold.
    bool Encode(const QString& word, std::string& encoded);

    std::unique_ptr<Hunspell> m_Hunspell;
    QString m_Encoding;
    bool m_Utf8;
    QStringEncoder m_Encoder;
    QStringDecoder m_Decoder;
};
