#include "layouthost/HostFonts.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <map>
#include <memory>
#include <mutex>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QPainterPath>
#include <QRawFont>
#include <QtEndian>

namespace layouthost::HostFonts {

namespace {

struct PatternDeleter
{
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

struct Word
{
    const char* word;
    int value;
};

// Longer words first, so that "semibold" is not taken for "bold".
constexpr std::array<Word, 14> kWeights{{
    {"extralight", FC_WEIGHT_EXTRALIGHT},
    {"ultralight", FC_WEIGHT_ULTRALIGHT},
    {"extrabold", FC_WEIGHT_EXTRABOLD},
    {"ultrabold", FC_WEIGHT_ULTRABOLD},
    {"semibold", FC_WEIGHT_SEMIBOLD},
    {"demibold", FC_WEIGHT_DEMIBOLD},
    {"hairline", FC_WEIGHT_THIN},
    {"medium", FC_WEIGHT_MEDIUM},
    {"black", FC_WEIGHT_BLACK},
    {"heavy", FC_WEIGHT_HEAVY},
    {"light", FC_WEIGHT_LIGHT},
    {"thin", FC_WEIGHT_THIN},
    {"bold", FC_WEIGHT_BOLD},
    {"demi", FC_WEIGHT_DEMIBOLD},
}};

constexpr std::array<Word, 16> kWidths{{
    {"ultracondensed", FC_WIDTH_ULTRACONDENSED},
    {"extracondensed", FC_WIDTH_EXTRACONDENSED},
    {"semicondensed", FC_WIDTH_SEMICONDENSED},
    {"semiexpanded", FC_WIDTH_SEMIEXPANDED},
    {"extraexpanded", FC_WIDTH_EXTRAEXPANDED},
    {"ultraexpanded", FC_WIDTH_ULTRAEXPANDED},
    {"compressed", FC_WIDTH_CONDENSED},
    {"condensed", FC_WIDTH_CONDENSED},
    {"expanded", FC_WIDTH_EXPANDED},
    {"extended", FC_WIDTH_EXPANDED},
    {"narrow", FC_WIDTH_CONDENSED},
    {"wide", FC_WIDTH_EXPANDED},
    // As font names shorten them ("Bold Cond").
    {"semicond", FC_WIDTH_SEMICONDENSED},
    {"extracond", FC_WIDTH_EXTRACONDENSED},
    {"ultracond", FC_WIDTH_ULTRACONDENSED},
    {"cond", FC_WIDTH_CONDENSED},
}};

// How far a face may be from the weight and width asked and still be the one asked for.
constexpr int kWeightSlack = 15;
constexpr int kWidthSlack = 15;

// Words of a family's name that tell its kind, sans before serif ("Sans Serif").
struct KindWord
{
    const char* word;
    Generic kind;
};
constexpr std::array<KindWord, 14> kKindWords{{
    {"mono", Generic::Monospace},
    {"monospace", Generic::Monospace},
    {"code", Generic::Monospace},
    {"typewriter", Generic::Monospace},
    {"sans", Generic::SansSerif},
    {"grotesk", Generic::SansSerif},
    {"grotesque", Generic::SansSerif},
    {"gothic", Generic::SansSerif},
    {"serif", Generic::Serif},
    {"roman", Generic::Serif},
    {"antiqua", Generic::Serif},
    {"slab", Generic::Serif},
    {"oldstyle", Generic::Serif},
    {"mincho", Generic::Serif},
}};

// Well-known families whose names tell nothing of their kind.
struct KnownFamily
{
    const char* name;
    Generic kind;
};
constexpr std::array<KnownFamily, 63> kKnownFamilies{{
    {"minion", Generic::Serif},        {"garamond", Generic::Serif},       {"times", Generic::Serif},
    {"caslon", Generic::Serif},        {"baskerville", Generic::Serif},    {"bodoni", Generic::Serif},
    {"palatino", Generic::Serif},      {"georgia", Generic::Serif},        {"cambria", Generic::Serif},
    {"century", Generic::Serif},       {"didot", Generic::Serif},          {"sabon", Generic::Serif},
    {"bembo", Generic::Serif},         {"plantin", Generic::Serif},        {"janson", Generic::Serif},
    {"utopia", Generic::Serif},        {"charter", Generic::Serif},        {"perpetua", Generic::Serif},
    {"goudy", Generic::Serif},         {"rockwell", Generic::Serif},       {"clarendon", Generic::Serif},
    {"chaparral", Generic::Serif},     {"warnock", Generic::Serif},        {"kepler", Generic::Serif},
    {"arno", Generic::Serif},          {"constantia", Generic::Serif},     {"book antiqua", Generic::Serif},
    {"bookman", Generic::Serif},       {"merriweather", Generic::Serif},   {"lora", Generic::Serif},
    {"myriad", Generic::SansSerif},    {"helvetica", Generic::SansSerif},  {"arial", Generic::SansSerif},
    {"frutiger", Generic::SansSerif},  {"univers", Generic::SansSerif},    {"futura", Generic::SansSerif},
    {"avenir", Generic::SansSerif},    {"verdana", Generic::SansSerif},    {"tahoma", Generic::SansSerif},
    {"trebuchet", Generic::SansSerif}, {"calibri", Generic::SansSerif},    {"segoe", Generic::SansSerif},
    {"optima", Generic::SansSerif},    {"din", Generic::SansSerif},        {"gotham", Generic::SansSerif},
    {"proxima", Generic::SansSerif},   {"montserrat", Generic::SansSerif}, {"raleway", Generic::SansSerif},
    {"lato", Generic::SansSerif},      {"roboto", Generic::SansSerif},     {"ubuntu", Generic::SansSerif},
    {"inter", Generic::SansSerif},     {"corbel", Generic::SansSerif},     {"candara", Generic::SansSerif},
    {"courier", Generic::Monospace},   {"consolas", Generic::Monospace},   {"menlo", Generic::Monospace},
    {"monaco", Generic::Monospace},    {"playfair", Generic::Serif},       {"vollkorn", Generic::Serif},
    {"dutch", Generic::Serif},         {"mathjax main", Generic::Serif},   {"gintronic", Generic::Monospace},
}};

// Families made to the metrics of well-known fonts that every machine running
// the host has (its packages bring them), taken before those fontconfig puts
// in a font's place: which others are installed (Ghostscript's clones of
// the same originals among them) then moves no first line.
struct MetricFamily
{
    const char* name;
    const char* family;
};
constexpr std::array<MetricFamily, 6> kMetricFamilies{{
    {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"times", "Liberation Serif"},
    {"times new roman", "Liberation Serif"},
    {"courier", "Liberation Mono"},
    {"courier new", "Liberation Mono"},
}};

// A typical typographic ascent, in ems, of the text faces of each kind, for
// a font that is missing and has no stand-in made to its metrics: the
// substitute's own ascent would move first lines by its design, not the
// font's.
double TypicalAscent(Generic kind)
{
    return kind == Generic::Monospace ? 0.8 : 0.9;
}

const char* GenericName(Generic kind)
{
    switch (kind) {
    case Generic::Serif:
        return "serif";
    case Generic::SansSerif:
        return "sans-serif";
    case Generic::Monospace:
        return "monospace";
    case Generic::Unknown:
        break;
    }
    return nullptr;
}

// What is drawn while a document's own fonts are known: answers are kept per set.
std::mutex g_mutex;
QString g_set;
quint64 g_sets = 0;
std::map<QString, QHash<QString, Face>> g_answers;

constexpr std::array<const char*, 6> kFontSuffixes{{"otf", "ttf", "ttc", "otc", "pfb", "pfa"}};
// A folder of fonts is read only so far: what a document brings must not
// take the host's memory.
constexpr int kMaxDocumentFonts = 256;
constexpr qint64 kMaxFontBytes = qint64{64} * 1024 * 1024;

template <size_t N> int Find(const std::array<Word, N>& words, const QString& style, int fallback)
{
    for (const Word& word : words)
        if (style.contains(QLatin1String(word.word))) return word.value;
    return fallback;
}

// The size a document's font is tried at: an em of this many pixels.
constexpr int kProbePixels = 64;
constexpr int kProbeCharacters = 16;
// What a sound face's widest advance among the characters tried lies within, in ems.
constexpr double kLeastWidestAdvance = 0.2;
constexpr double kMostWidestAdvance = 4;

// Whether the face of a font file draws: it maps characters to glyphs that
// have outlines and advances of a sane width. A damaged file that the font
// database still takes in would draw nothing, or every glyph on one spot.
bool Draws(const QByteArray& file)
{
    const QRawFont raw(file, kProbePixels);
    if (!raw.isValid()) return false;
    QString probe;
    // Latin, Greek and Cyrillic, and the private area where symbol fonts put theirs.
    for (const auto& [first, last] :
         {std::pair<char16_t, char16_t>{0x21, 0x7E}, {0xA1, 0x52F}, {0xF021, 0xF0FF}})
        for (char16_t c = first; c <= last && probe.size() < kProbeCharacters; ++c)
            if (raw.supportsCharacter(QChar(c))) probe += QChar(c);
    QList<quint32> glyphs = raw.glyphIndexesForString(probe);
    glyphs.removeAll(0);
    if (glyphs.isEmpty()) return false;
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    double widest = 0;
    for (const QPointF& advance : advances)
        widest = std::max(widest, advance.x());
    const bool outlined = std::any_of(glyphs.cbegin(), glyphs.cend(),
                                      [&raw](quint32 glyph) { return !raw.pathForGlyph(glyph).isEmpty(); });
    return outlined && widest > kLeastWidestAdvance * kProbePixels &&
           widest <= kMostWidestAdvance * kProbePixels;
}

bool HasFamily(FcPattern* pattern, const QString& family)
{
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        if (value &&
            QString::fromUtf8(reinterpret_cast<const char*>(value)).compare(family, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString StringOf(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value) return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

int IntegerOf(FcPattern* pattern, const char* object, int fallback)
{
    int value = fallback;
    return FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch ? value : fallback;
}

// A pattern of the family alone after fontconfig's substitution.
Pattern Substituted(const QString& family)
{
    Pattern pattern(FcPatternCreate());
    if (!pattern) return pattern;
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    return pattern;
}

// The family names fontconfig's substitution lists for the family, in order.
QStringList SubstitutedFamilies(const QString& family)
{
    const Pattern pattern = Substituted(family);
    if (!pattern) return {};
    QStringList families;
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern.get(), FC_FAMILY, i, &value) == FcResultMatch; ++i)
        if (value) families << QString::fromUtf8(reinterpret_cast<const char*>(value));
    return families;
}

// The families fontconfig puts in a family's place before any face of its
// kind: those made to its metrics or design ("Liberation Serif" for
// "Times"). The generic kinds' own lists start where these end.
QStringList StandIns(const QString& family)
{
    static const QStringList leaders = [] {
        QStringList first;
        for (const char* generic : {"serif", "sans-serif", "monospace"})
            first << SubstitutedFamilies(QString::fromLatin1(generic)).value(0);
        return first;
    }();
    QStringList standIns;
    const QStringList families = SubstitutedFamilies(family);
    for (qsizetype i = 1; i < families.size(); ++i) {
        if (leaders.contains(families.at(i), Qt::CaseInsensitive)) break;
        standIns << families.at(i);
    }
    return standIns;
}

// What a style name asks for, on fontconfig's scales.
struct Wanted
{
    int weight = FC_WEIGHT_REGULAR;
    int width = FC_WIDTH_NORMAL;
    int slant = FC_SLANT_ROMAN;
};

Wanted WantedOf(const QString& style)
{
    const QString words = style.toLower().remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
    Wanted wanted;
    wanted.weight = Find(kWeights, words, FC_WEIGHT_REGULAR);
    wanted.width = Find(kWidths, words, FC_WIDTH_NORMAL);
    wanted.slant = words.contains(QLatin1String("italic"))    ? FC_SLANT_ITALIC
                   : words.contains(QLatin1String("oblique")) ? FC_SLANT_OBLIQUE
                                                              : FC_SLANT_ROMAN;
    return wanted;
}

// Fontconfig's face for the family in the style, the face of the family's
// kind after it when `kind` is given.
Pattern MatchOf(const QString& family, const Wanted& wanted, const char* kind)
{
    Pattern pattern(FcPatternCreate());
    if (!pattern) return pattern;
    if (!family.isEmpty())
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    // After the family, so that an installed family still wins.
    if (kind) FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(kind));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, wanted.weight);
    FcPatternAddInteger(pattern.get(), FC_WIDTH, wanted.width);
    FcPatternAddInteger(pattern.get(), FC_SLANT, wanted.slant);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    if (result != FcResultMatch) match.reset();
    return match;
}

// A table of a TrueType or OpenType file, of the face at the index where the
// file is a collection; at most `size` bytes of it, empty when there is none.
QByteArray TableOf(QFile& file, int index, const char* tag, qint64 size)
{
    const auto read = [&file](qint64 at, qint64 bytes) {
        return file.seek(at) ? file.read(bytes) : QByteArray();
    };
    qint64 start = 0;
    const QByteArray header = read(0, 12);
    if (header.size() < 12) return {};
    if (header.startsWith("ttcf")) {
        if (index < 0 || quint32(index) >= qFromBigEndian<quint32>(header.constData() + 8)) return {};
        const QByteArray offset = read(12 + 4 * qint64(index), 4);
        if (offset.size() < 4) return {};
        start = qFromBigEndian<quint32>(offset.constData());
    }
    const QByteArray directory = read(start, 12);
    if (directory.size() < 12) return {};
    const int tables = qFromBigEndian<quint16>(directory.constData() + 4);
    const QByteArray records = read(start + 12, 16 * qint64(tables));
    for (qsizetype at = 0; at + 16 <= records.size(); at += 16) {
        const char* record = records.constData() + at;
        if (QByteArray(record, 4) != tag) continue;
        const qint64 length = qFromBigEndian<quint32>(record + 12);
        return read(qFromBigEndian<quint32>(record + 8), std::min(length, size));
    }
    return {};
}

// The typographic ascender (OS/2) in ems of the face fontconfig matched, read
// from its file: Qt may take the family's face from another of its files (a
// Type 1 one beside the OpenType one) that has none. Nullopt when the file
// has no OS/2 table.
std::optional<double> AscentOf(FcPattern* match)
{
    QFile file(StringOf(match, FC_FILE));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const int index = IntegerOf(match, FC_INDEX, 0);
    // OS/2's sTypoAscender at byte 68, head's unitsPerEm at byte 18.
    const QByteArray os2 = TableOf(file, index, "OS/2", 70);
    const QByteArray head = TableOf(file, index, "head", 20);
    if (os2.size() < 70 || head.size() < 20) return std::nullopt;
    const auto unitsPerEm = qFromBigEndian<quint16>(head.constData() + 18);
    if (unitsPerEm == 0) return std::nullopt;
    return qFromBigEndian<qint16>(os2.constData() + 68) / double(unitsPerEm);
}

// The families whose ascent a missing font's first lines may stand by, in
// the order they are tried: the host's own for the font, then fontconfig's.
QStringList MetricCandidates(const QString& family)
{
    QStringList candidates;
    const QString name = family.simplified().toLower();
    for (const MetricFamily& metric : kMetricFamilies)
        if (name == QLatin1String(metric.name)) candidates << QString::fromLatin1(metric.family);
    return candidates + StandIns(family);
}

Face Ask(const QString& family, const QString& style)
{
    const Wanted wanted = WantedOf(style);
    const Pattern match = MatchOf(family, wanted, GenericName(GenericOf(family)));
    if (!match) return {};

    Face face;
    face.family = StringOf(match.get(), FC_FAMILY);
    face.style = StringOf(match.get(), FC_STYLE);
    face.weight = static_cast<int>(FcWeightToOpenType(IntegerOf(match.get(), FC_WEIGHT, FC_WEIGHT_REGULAR)));
    face.italic = IntegerOf(match.get(), FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
    face.stretch = IntegerOf(match.get(), FC_WIDTH, FC_WIDTH_NORMAL);
    const bool sameSlant = face.italic == (wanted.slant != FC_SLANT_ROMAN);
    const int matchedWeight = IntegerOf(match.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcBool embolden = FcFalse;
    FcMatrix* matrix = nullptr;
    face.synthetic =
        (FcPatternGetBool(match.get(), FC_EMBOLDEN, 0, &embolden) == FcResultMatch && embolden) ||
        FcPatternGetMatrix(match.get(), FC_MATRIX, 0, &matrix) == FcResultMatch;
    if (face.synthetic) {
        // The face is drawn with what was asked, made bolder or slanted.
        face.weight = static_cast<int>(FcWeightToOpenType(wanted.weight));
        face.italic = wanted.slant != FC_SLANT_ROMAN;
    }
    const bool ownFamily = !family.isEmpty() && HasFamily(match.get(), family);
    face.exact = ownFamily && !face.synthetic && sameSlant &&
                 std::abs(matchedWeight - wanted.weight) <= kWeightSlack &&
                 std::abs(face.stretch - wanted.width) <= kWidthSlack;
    if (ownFamily) {
        face.metricFamily = family;
        face.metricAscent = AscentOf(match.get());
        return face;
    }
    if (family.isEmpty()) return face;
    // The first installed stand-in whose face has an ascent to stand by.
    for (const QString& candidate : MetricCandidates(family)) {
        const Pattern metric = MatchOf(candidate, wanted, nullptr);
        if (!metric || !HasFamily(metric.get(), candidate)) continue;
        const std::optional<double> ascent = AscentOf(metric.get());
        if (!ascent || *ascent <= 0) continue;
        face.metricFamily = candidate;
        face.metricAscent = ascent;
        break;
    }
    return face;
}

QStringList Words(const QString& family)
{
    QString spaced = family.toLower();
    for (QChar& c : spaced)
        if (!c.isLetterOrNumber()) c = QLatin1Char(' ');
    return spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

Generic GenericOf(const QString& family)
{
    const QStringList words = Words(family);
    for (const KindWord& kind : kKindWords)
        if (words.contains(QLatin1String(kind.word))) return kind.kind;
    // Whole words anywhere: "Adobe Garamond Pro", "Helvetica Neue".
    const QString name = QLatin1Char(' ') + words.join(QLatin1Char(' ')) + QLatin1Char(' ');
    for (const KnownFamily& known : kKnownFamilies)
        if (name.contains(QLatin1Char(' ') + QLatin1String(known.name) + QLatin1Char(' '))) return known.kind;
    return Generic::Unknown;
}

Face Match(const QString& family, const QString& style)
{
    const QString key = family + QChar(0) + style;
    const std::lock_guard lock(g_mutex);
    QHash<QString, Face>& answered = g_answers[g_set];
    const auto found = answered.constFind(key);
    if (found != answered.constEnd()) return *found;
    return *answered.insert(key, Ask(family, style));
}

QFont FontFor(const QString& family, const QString& style, double pointSize)
{
    const Face face = Match(family, style);
    QFont font;
    if (!face.family.isEmpty()) font.setFamilies({face.family});
    font.setWeight(static_cast<QFont::Weight>(face.weight));
    font.setItalic(face.italic);
    font.setStretch(face.stretch);
    // The style name picks the very face fontconfig chose within its family.
    if (!face.synthetic && !face.style.isEmpty()) font.setStyleName(face.style);
    font.setPointSizeF(pointSize);
    return font;
}

std::optional<double> FirstLineAscent(const QString& family, const QString& style)
{
    const Face face = Match(family, style);
    if (face.metricFamily.isEmpty() || (face.metricAscent && *face.metricAscent <= 0))
        return TypicalAscent(GenericOf(family));
    return face.metricAscent;
}

QString DocumentFontsFolder(const QString& documentPath)
{
    return QFileInfo(documentPath).absolutePath() + QStringLiteral("/Document fonts");
}

DocumentFonts::DocumentFonts(const QString& folder)
{
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Readable | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& file : files) {
        const QString suffix = file.suffix().toLower();
        if (std::none_of(kFontSuffixes.begin(), kFontSuffixes.end(),
                         [&suffix](const char* known) { return suffix == QLatin1String(known); }))
            continue;
        if (m_ids.size() >= kMaxDocumentFonts || file.size() > kMaxFontBytes) {
            qWarning(
                "layouthost: the document font \"%s\" is left out: a document brings at most %d fonts of "
                "up to %lld MiB",
                qPrintable(file.filePath()), kMaxDocumentFonts, kMaxFontBytes / (1024 * 1024));
            continue;
        }
        QFile font(file.filePath());
        const QByteArray bytes = font.open(QIODevice::ReadOnly) ? font.read(kMaxFontBytes) : QByteArray();
        const int id = Draws(bytes) ? QFontDatabase::addApplicationFont(file.filePath()) : -1;
        if (id < 0) {
            qWarning("layouthost: the document font \"%s\" cannot be read", qPrintable(file.filePath()));
            continue;
        }
        m_ids.push_back(id);
        m_families << QFontDatabase::applicationFontFamilies(id);
    }
    const std::lock_guard lock(g_mutex);
    m_previousSet = g_set;
    if (!m_ids.empty()) g_set = folder + QChar(0) + QString::number(++g_sets);
}

DocumentFonts::~DocumentFonts()
{
    for (const int id : m_ids)
        QFontDatabase::removeApplicationFont(id);
    const std::lock_guard lock(g_mutex);
    if (!m_ids.empty()) g_answers.erase(g_set);
    g_set = m_previousSet;
}

} // namespace layouthost::HostFonts
