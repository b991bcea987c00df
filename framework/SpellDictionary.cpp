#include "SpellDictionary.h"

#include "framework/FileRead.h"

#include <algorithm>
#include <exception>
#include <hunspell.hxx>
#include <QDir>
#include <QFile>

namespace {

// Far past any dictionary of a language, and read by Hunspell in seconds.
constexpr qint64 kMaxBytes = qint64{32} * 1024 * 1024;

// Why Hunspell could not read the word list in reasonable time; empty when
// it can. Its first line sizes a table whose chains Hunspell walks for every
// word: a count far below the words makes the reading take hours.
QString WordListProblem(QFile& file, const QString& path)
{
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return path + QStringLiteral(" cannot be read");
    const qint64 count = bytes.left(bytes.indexOf('\n')).trimmed().toLongLong();
    const qint64 lines = bytes.count('\n');
    if (lines > 4 * std::max<qint64>(count, 0) + 10000)
        return path + QStringLiteral(" holds %1 lines, far more than the word count %2 on its first line")
                          .arg(lines)
                          .arg(count);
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
    QFile opened[2];
    const QString names[2] = {affix, words};
    for (int i = 0; i < 2; ++i) {
        const QString& file = names[i];
        switch (FileRead::Open(opened[i], QFile::encodeName(file), FileRead::e_Links::Followed)) {
        case FileRead::e_Opened::Opened:
            break;
        case FileRead::e_Opened::Missing:
            return fail(file + QStringLiteral(" is missing"));
        case FileRead::e_Opened::Folder:
        case FileRead::e_Opened::NotRegular:
            return fail(file + QStringLiteral(" is not a regular file and cannot be read"));
        case FileRead::e_Opened::Refused:
            return fail(file + QStringLiteral(" cannot be read"));
        }
        if (opened[i].size() > kMaxBytes)
            return fail(file + QStringLiteral(" is larger than %1 MiB").arg(kMaxBytes / (1024 * 1024)));
    }
    if (const QString problem = WordListProblem(opened[1], words); !problem.isEmpty()) return fail(problem);
    // Hunspell opens files by name: it is given the files opened here, so
    // that nothing put in their place meanwhile is read or waited on. It
    // sizes its tables by the counts the files give, so a count no file
    // means makes it throw.
    const auto held = [](const QFile& file) {
        return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(file.handle());
    };
    std::unique_ptr<Hunspell> hunspell;
    try {
        hunspell = std::make_unique<Hunspell>(held(opened[0]).constData(), held(opened[1]).constData());
    } catch (const std::exception& thrown) {
        return fail(affix + QStringLiteral(" or ") + words + QStringLiteral(" cannot be read: ") +
                    QString::fromLocal8Bit(thrown.what()));
    }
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
