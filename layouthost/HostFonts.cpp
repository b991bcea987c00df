#include "layouthost/HostFonts.h"

#include <array>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <mutex>
#include <QFile>
#include <QHash>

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

constexpr std::array<Word, 12> kWidths{{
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
}};

template <size_t N> int Find(const std::array<Word, N>& words, const QString& style, int fallback)
{
    for (const Word& word : words)
        if (style.contains(QLatin1String(word.word))) return word.value;
    return fallback;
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

Face Ask(const QString& family, const QString& style)
{
    const QString words = style.toLower().remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
    const int weight = Find(kWeights, words, FC_WEIGHT_REGULAR);
    const int width = Find(kWidths, words, FC_WIDTH_NORMAL);
    const int slant = words.contains(QLatin1String("italic"))    ? FC_SLANT_ITALIC
                      : words.contains(QLatin1String("oblique")) ? FC_SLANT_OBLIQUE
                                                                 : FC_SLANT_ROMAN;

    Pattern pattern(FcPatternCreate());
    if (!pattern) return {};
    if (!family.isEmpty())
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, weight);
    FcPatternAddInteger(pattern.get(), FC_WIDTH, width);
    FcPatternAddInteger(pattern.get(), FC_SLANT, slant);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match || result != FcResultMatch) return {};

    Face face;
    face.family = StringOf(match.get(), FC_FAMILY);
    face.style = StringOf(match.get(), FC_STYLE);
    face.weight = static_cast<int>(FcWeightToOpenType(IntegerOf(match.get(), FC_WEIGHT, FC_WEIGHT_REGULAR)));
    face.italic = IntegerOf(match.get(), FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
    face.stretch = IntegerOf(match.get(), FC_WIDTH, FC_WIDTH_NORMAL);
    FcBool embolden = FcFalse;
    FcMatrix* matrix = nullptr;
    face.synthetic =
        (FcPatternGetBool(match.get(), FC_EMBOLDEN, 0, &embolden) == FcResultMatch && embolden) ||
        FcPatternGetMatrix(match.get(), FC_MATRIX, 0, &matrix) == FcResultMatch;
    if (face.synthetic) {
        // The face is drawn with what was asked, made bolder or slanted.
        face.weight = static_cast<int>(FcWeightToOpenType(weight));
        face.italic = slant != FC_SLANT_ROMAN;
    }
    return face;
}

} // namespace

Face Match(const QString& family, const QString& style)
{
    static std::mutex mutex;
    static QHash<QString, Face> answered;
    const QString key = family + QChar(0) + style;
    const std::lock_guard lock(mutex);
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

} // namespace layouthost::HostFonts
