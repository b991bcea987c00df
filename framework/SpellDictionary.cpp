#include "SpellDictionary.h"

#include <hunspell.hxx>
#include <QDir>
#include <QFile>
#include <QFileInfo>

std::unique_ptr<SpellDictionary> SpellDictionary::Open(const QString& folder, const QString& name,
                                                       QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error) *error = reason;
        return nullptr;
    };
    const QDir dir(folder);
    const QString affix = dir.absoluteFilePath(name + QStringLiteral(".aff"));
    const QString words = dir.absoluteFilePath(name + QStringLiteral(".dic"));
    for (const QString& file : {affix, words}) {
        const QFileInfo info(file);
        if (!info.isFile()) return fail(file + QStringLiteral(" is missing"));
        if (!info.isReadable()) return fail(file + QStringLiteral(" cannot be read"));
    }
    // Hunspell opens the files by their names in the system's own encoding.
    auto hunspell = std::make_unique<Hunspell>(QFile::encodeName(affix).constData(),
                                               QFile::encodeName(words).constData());
    const QString encoding = QString::fromStdString(hunspell->get_dict_encoding());
    std::unique_ptr<SpellDictionary> dictionary(new SpellDictionary(std::move(hunspell), encoding));
    if (!dictionary->m_Encoder.isValid() || !dictionary->m_Decoder.isValid())
        return fail(affix + QStringLiteral(" sets the encoding ") + encoding +
                    QStringLiteral(", which this system cannot convert"));
    return dictionary;
}

SpellDictionary::SpellDictionary(std::unique_ptr<Hunspell> hunspell, const QString& encoding)
    : m_Hunspell(std::move(hunspell)), m_Encoding(encoding), m_Encoder(encoding.toLatin1().constData()),
      m_Decoder(encoding.toLatin1().constData())
{
}

SpellDictionary::~SpellDictionary() = default;

bool SpellDictionary::Encode(const QString& word, std::string& encoded)
{
    m_Encoder.resetState();
    const QByteArray bytes = m_Encoder.encode(word);
    if (m_Encoder.hasError()) return false;
    encoded = bytes.toStdString();
    return true;
}

bool SpellDictionary::Check(const QString& word)
{
    std::string encoded;
    return Encode(word, encoded) && m_Hunspell->spell(encoded);
}

QStringList SpellDictionary::Suggest(const QString& word)
{
    std::string encoded;
    if (!Encode(word, encoded)) return {};
    QStringList suggestions;
    for (const std::string& suggestion : m_Hunspell->suggest(encoded)) {
        m_Decoder.resetState();
        suggestions << m_Decoder.decode(QByteArrayView(suggestion.data(), qsizetype(suggestion.size())));
    }
    return suggestions;
}
