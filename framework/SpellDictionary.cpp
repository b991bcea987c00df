#include "SpellDictionary.h"

#include "framework/FileRead.h"

#include <algorithm>
#include <exception>
#include <hunspell.hxx>
#include <mutex>
#include <QDir>
#include <QFile>
#include <QSet>
#include <utility>

namespace {

// Far past any dictionary of a language, and read by Hunspell in seconds.
constexpr qint64 kMaxBytes = qint64{32} * 1024 * 1024;

// The number a field begins with, as Hunspell reads it; capped far above any count.
qint64 LeadingNumber(const QByteArray& field)
{
    constexpr qint64 kCap = qint64{1} << 40;
    qint64 number = 0;
    for (const char c : field) {
        if (c < '0' || c > '9') break;
        number = std::min(number * 10 + (c - '0'), kCap);
    }
    return number;
}

// Why Hunspell could not read the word list in reasonable time; empty when
// it can. Its first line sizes a table whose chains Hunspell walks for every
// word: a count far below the words makes the reading take hours.
QString WordListProblem(const QString& path, const QByteArray& bytes)
{
    const qint64 count = bytes.left(bytes.indexOf('\n')).trimmed().toLongLong();
    const qint64 lines = bytes.count('\n');
    if (lines > 4 * std::max<qint64>(count, 0) + 10000)
        return path + QStringLiteral(" holds %1 lines, far more than the word count %2 on its first line")
                          .arg(lines)
                          .arg(count);
    return {};
}

// Why Hunspell could not read the affix file's tables; empty when it can.
// A table's first line gives the number of its entries ("REP 3", an affix
// flag's "SFX A Y 12"), and Hunspell sets room aside for that many before it
// reads them: a count beyond the lines that follow asks for memory that no
// file means, up to more than there is.
QString TableProblem(const QString& path, const QByteArray& bytes)
{
    // Hunspell takes a line for a table's when its first word starts so.
    static const QByteArray kTables[] = {
        "REP", "MAP", "PHONE", "BREAK", "ICONV", "OCONV", "CHECKCOMPOUNDPATTERN", "COMPOUNDRULE", "AF", "AM"};
    const QList<QByteArray> lines = bytes.split('\n');
    QSet<QByteArray> tables;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        const QByteArray& first = fields.front();
        const bool affix = first.startsWith("SFX") || first.startsWith("PFX");
        const auto table = std::find_if(std::begin(kTables), std::end(kTables),
                                        [&](const QByteArray& name) { return first.startsWith(name); });
        if (!affix && table == std::end(kTables)) continue;
        // The first line of a table, or of an affix flag's rules, gives the count.
        const qsizetype at = affix ? 3 : 1;
        const QByteArray key = affix ? first.left(3) + ' ' + fields.value(1) : *table;
        if (fields.size() <= at || tables.contains(key)) continue;
        tables.insert(key);
        const qint64 count = LeadingNumber(fields[at]);
        const qint64 following = lines.size() - 1 - i;
        if (count > following)
            return path + QStringLiteral(" line %1 gives %2 entries, more than there are lines after it")
                              .arg(i + 1)
                              .arg(count);
    }
    return {};
}

bool IsUtf8(const QString& encoding)
{
    return encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0;
}

// Hunspell holds UTF-8 text in 16-bit units and reads past its buffers over
// a character that needs two (an emoji in a TRY line).
bool NeedsTwoUnits(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
}

// Why Hunspell could not read the file in the encoding its affix file sets;
// empty when it can. Hunspell reads past its buffers on text that is not
// what the SET line says (a German word list saved as ISO-8859-1 under
// "SET UTF-8").
QString EncodingProblem(const QString& path, const QByteArray& bytes, const QString& encoding)
{
    QStringDecoder decoder(encoding.toLatin1().constData());
    // The line end after the last flushes a character cut short there, which
    // the decoder would keep waiting for the rest of.
    QString text = decoder.decode(bytes);
    text += decoder.decode(QByteArrayView("\n"));
    if (decoder.hasError())
        return path + QStringLiteral(" does not read as %1, the encoding its affix file sets").arg(encoding);
    if (IsUtf8(encoding) && NeedsTwoUnits(text))
        return path + QStringLiteral(" holds characters beyond U+FFFF, which Hunspell cannot read");
    return {};
}

// Hunspell shares a table between its instances and counts them without a
// lock: instances on different threads are made and destroyed one at a time.
std::mutex& InstancesLock()
{
    static std::mutex lock;
    return lock;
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
    QByteArray bytes[2];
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
        bytes[i] = opened[i].readAll();
        if (opened[i].error() != QFileDevice::NoError) return fail(file + QStringLiteral(" cannot be read"));
    }
    const QByteArray& affixBytes = bytes[0];
    const QByteArray& wordBytes = bytes[1];
    if (const QString problem = WordListProblem(words, wordBytes); !problem.isEmpty()) return fail(problem);
    if (const QString problem = TableProblem(affix, affixBytes); !problem.isEmpty()) return fail(problem);
    // Hunspell opens files by name: it is given the files opened here, so
    // that nothing put in their place meanwhile is read or waited on.
    const auto held = [](const QFile& file) {
        return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(file.handle());
    };
    std::unique_ptr<Hunspell> hunspell;
    try {
        const std::lock_guard lock(InstancesLock());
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
    for (const auto& [file, bytes] : {std::pair{affix, affixBytes}, std::pair{words, wordBytes}})
        if (const QString problem = EncodingProblem(file, bytes, encoding); !problem.isEmpty())
            return fail(problem);
    return dictionary;
}

SpellDictionary::SpellDictionary(std::unique_ptr<Hunspell> hunspell, const QString& encoding)
    : m_Hunspell(std::move(hunspell)), m_Encoding(encoding), m_Utf8(IsUtf8(encoding)),
      m_Encoder(encoding.toLatin1().constData()), m_Decoder(encoding.toLatin1().constData())
{
}

SpellDictionary::~SpellDictionary()
{
    const std::lock_guard lock(InstancesLock());
    m_Hunspell.reset();
}

bool SpellDictionary::Encode(const QString& word, std::string& encoded)
{
    if (m_Utf8 && NeedsTwoUnits(word)) return false;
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
