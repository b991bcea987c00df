#include "SpellDictionary.h"

#include "framework/FileRead.h"

#include <algorithm>
#include <exception>
#include <hunspell.hxx>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Far past any dictionary of a language, and read by Hunspell in seconds.
constexpr qint64 kMaxBytes = qint64{32} * 1024 * 1024;

// Why Hunspell could not read the word list in reasonable time; empty when
// it can. Its first line sizes a table whose chains Hunspell walks for every
// word: a count far below the words makes the reading take hours.
QString WordListProblem(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return path + QStringLiteral(" cannot be read");
    const QByteArray bytes = file.readAll();
    const qint64 count = bytes.left(bytes.indexOf('\n')).trimmed().toLongLong();
    const qint64 lines = bytes.count('\n');
    if (lines > 4 * std::max<qint64>(count, 0) + 10000)
        return path + QStringLiteral(" holds %1 lines, far more than the word count %2 on its first line")
                          .arg(lines)
                          .arg(count);
    return {};
}

// Why the file does not read in the encoding its affix file sets; empty when
// it does. Hunspell reads past its buffers on text that is not what the SET
// line says (a German word list saved as ISO-8859-1 under "SET UTF-8").
QString EncodingProblem(const QString& path, const QString& encoding)
{
    QFile file;
    if (!FileRead::OpenRegular(file, QFile::encodeName(path), FileRead::e_Links::Followed))
        return path + QStringLiteral(" cannot be read");
    QStringDecoder decoder(encoding.toLatin1().constData());
    [[maybe_unused]] const QString text = decoder.decode(file.readAll());
    if (decoder.hasError())
        return path + QStringLiteral(" does not read as %1, the encoding its affix file sets").arg(encoding);
    return {};
}

} // namespace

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
        if (info.size() > kMaxBytes)
            return fail(file + QStringLiteral(" is larger than %1 MiB").arg(kMaxBytes / (1024 * 1024)));
    }
    if (const QString problem = WordListProblem(words); !problem.isEmpty()) return fail(problem);
    // Hunspell opens the files by their names in the system's own encoding.
    // It sizes its tables by the counts the files give, so a count no file
    // means makes it throw.
    std::unique_ptr<Hunspell> hunspell;
    try {
        hunspell = std::make_unique<Hunspell>(QFile::encodeName(affix).constData(),
                                              QFile::encodeName(words).constData());
    } catch (const std::exception& thrown) {
        return fail(affix + QStringLiteral(" or ") + words + QStringLiteral(" cannot be read: ") +
                    QString::fromLocal8Bit(thrown.what()));
    }
    const QString encoding = QString::fromStdString(hunspell->get_dict_encoding());
    std::unique_ptr<SpellDictionary> dictionary(new SpellDictionary(std::move(hunspell), encoding));
    if (!dictionary->m_Encoder.isValid() || !dictionary->m_Decoder.isValid())
        return fail(affix + QStringLiteral(" sets the encoding ") + encoding +
                    QStringLiteral(", which this system cannot convert"));
    for (const QString& file : {affix, words})
        if (const QString problem = EncodingProblem(file, encoding); !problem.isEmpty()) return fail(problem);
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
