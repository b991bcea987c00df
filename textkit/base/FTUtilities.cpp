/*
 * Converts between stored texts and values, hands out identifiers, measures run text and cuts,
 * cleans and reads text. The measuring functions build a font from a run or a name and ask the
 * shared measurer, which getMeasurer creates on first use. That measurer and the default typeface
 * sit behind one mutex, while the identifier counter is a separate atomic, so taking an identifier
 * never waits for the lock. The remaining functions keep no changing state and work on their
 * arguments alone.
 */
#include "FTUtilities.h"

#include "framework/FileRead.h"
#include "framework/Variant.h"
#include "textkit/graphics/FTQtTextMeasurer.h"
#include "textkit/runs/FTStyleRun.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStyleHints>

namespace FTUtilities {

namespace {

// The counter wraps here, before the addition could overflow a signed integer.
constexpr int32_t kLargestID = std::numeric_limits<int32_t>::max();
constexpr int kFallbackDoubleClickMs = 500;
// The name stored for a run without a font of its own; fontconfig maps it to
// an installed face where the face itself is missing.
const QString kBuiltInDefaultFont = QStringLiteral("Arial");

// Holds the identifier handed out last, not the next one; 0 means none has been handed out, so the
// first is 1.
std::atomic<int32_t> g_nextID{0};

// The measurer and the default typeface are set rarely and read on every
// measurement, possibly from task threads.
std::mutex g_mutex;
// Null until initialize or getMeasurer fills it, and again after setMeasurer is given null.
std::shared_ptr<const FTTextMeasurer> g_measurer;
// Copied from kBuiltInDefaultFont, so it has to stay defined after it.
QString g_defaultFontName = kBuiltInDefaultFont;

// Clamping keeps each component within its own eight bits; a 300 let through would spill into the
// neighbouring colour when stringToColor shifts and joins the parts.
int ColourComponent(const QString& field)
{
    return std::clamp(Variant::DoubleToInt32(Variant::TextToDouble(field)), 0, 255);
}

FTFont RunFont(const FTStyleRun& run, int size)
{
    return FTFont{run.font(), size, run.bold, run.italic};
}

// Rounds to whole points with halves going away from zero: size 11 at scale 1.5 is 16.5 and
// becomes 17.
FTFont ScaledRunFont(const FTStyleRun& run, double scale)
{
    return RunFont(run, static_cast<int>(std::lround(run.fontSize() * scale)));
}

// The position must lie between 1 and the text's length; callers check this first, because at()
// does not accept an index outside the text.
QChar CharacterAt(const QString& text, int32_t oneBasedPosition)
{
    return text.at(oneBasedPosition - 1);
}

} // namespace

QString booleanToString(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

bool stringToBoolean(const QString& text)
{
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Only the low 24 bits count, red highest: 0x102030 gives "16 32 48".
QString colorToString(FTColor colour)
{
    return QStringLiteral("%1 %2 %3").arg((colour >> 16) & 255).arg((colour >> 8) & 255).arg(colour & 255);
}

FTColor stringToColor(const QString& text, FTColor defaultColour)
{
    // Empty fields are kept, so two blanks in a row make an empty component that reads as 0, and a
    // leading blank makes the first field empty and selects the default. Missing fields also read
    // as 0, since value() answers an empty string past the end: "300" gives 0xFF0000.
    const QStringList fields = text.split(QLatin1Char(' '));
    if (fields.value(0).isEmpty()) return defaultColour;
    const auto red = static_cast<FTColor>(ColourComponent(fields.value(0)));
    const auto green = static_cast<FTColor>(ColourComponent(fields.value(1)));
    const auto blue = static_cast<FTColor>(ColourComponent(fields.value(2)));
    return (red << 16) | (green << 8) | blue;
}

int32_t getNewID()
{
    int32_t current = g_nextID.load();
    int32_t next = 0;
    // On failure compare_exchange_weak reloads current, so the next identifier is worked out
    // afresh from what another thread stored. Two threads therefore cannot take the same step of
    // the counter.
    do {
        next = current == kLargestID ? 1 : current + 1;
    } while (!g_nextID.compare_exchange_weak(current, next));
    return next;
}

void setNextIDForTesting(int32_t value)
{
    g_nextID.store(value);
}

double getScaledLength(double length, double scale, double resolution)
{
    return length * resolution * scale;
}

int32_t getDoubleClickTime()
{
    // Style hints need a GUI application; under a plain QCoreApplication, or with none at all, the
    // cast gives null and the fallback applies. Its 500 ms come to 30 ticks.
    const int milliseconds = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                 ? QGuiApplication::styleHints()->mouseDoubleClickInterval()
                                 : kFallbackDoubleClickMs;
    return static_cast<int32_t>(std::lround(milliseconds * 60.0 / 1000.0));
}

void initialize()
{
    std::lock_guard lock(g_mutex);
    if (!g_measurer) g_measurer = std::make_shared<FTQtTextMeasurer>();
}

std::shared_ptr<const FTTextMeasurer> getMeasurer()
{
    // The caller gets its own reference and measures after the lock is released, so a measurer
    // replaced meanwhile lives on until that caller is done. The mutex is not recursive: do not
    // call this while holding it.
    std::lock_guard lock(g_mutex);
    if (!g_measurer) g_measurer = std::make_shared<FTQtTextMeasurer>();
    return g_measurer;
}

std::shared_ptr<const FTTextMeasurer> setMeasurer(std::shared_ptr<const FTTextMeasurer> measurer)
{
    std::lock_guard lock(g_mutex);
    // After the swap the parameter holds the previous measurer, which goes back to the caller, for
    // instance to be restored later.
    std::swap(g_measurer, measurer);
    return measurer;
}

QString getDefaultFontName()
{
    std::lock_guard lock(g_mutex);
    return g_defaultFontName;
}

void setDefaultFontName(const QString& name)
{
    const QString trimmed = name.trimmed();
    std::lock_guard lock(g_mutex);
    g_defaultFontName = trimmed.isEmpty() ? kBuiltInDefaultFont : trimmed;
}

// Unlike the height below, this measures at the scaled size: 11 at scale 1.5 asks for the ascent
// of a 17-point font.
int32_t getStringAscent(const QString& fontName, int32_t fontSize, double scale)
{
    const FTFont font{fontName, static_cast<int>(std::lround(fontSize * scale)), false, false};
    return getMeasurer()->textAscent(font);
}

int32_t getStringHeight(const QString& fontName, int32_t fontSize, double scale)
{
    const FTFont font{fontName, fontSize, false, false};
    return Variant::DoubleToInt32(getMeasurer()->textHeight(font) * scale);
}

int32_t getStringAscent(const FTStyleRun& run, double scale)
{
    return Variant::DoubleToInt32(scale * getMeasurer()->textAscent(RunFont(run, run.fontSize())));
}

double getStringHeight(const FTStyleRun& run, double scale)
{
    return getMeasurer()->textHeight(RunFont(run, run.fontSize())) * scale;
}

int32_t getStringWidth(const FTStyleRun& run, int32_t first, int32_t last, double scale)
{
    return getStringWidth(run, run.getText(first, last), scale);
}

// Because the scaled font size is rounded before measuring, the width at one scale is not an exact
// multiple of the width at another.
int32_t getStringWidth(const FTStyleRun& run, const QString& text, double scale)
{
    return static_cast<int32_t>(std::floor(getMeasurer()->stringWidth(ScaledRunFont(run, scale), text)));
}

FTTextAdvances getStringAdvances(const FTStyleRun& run)
{
    FTTextAdvances advances = getMeasurer()->advances(ScaledRunFont(run, 1.0), run.getText(false));
    // Done here, before the record is handed out, so that callers receive it already summed.
    advances.sum();
    return advances;
}

std::vector<FTCharacterPlace> getCharacterPlaces(const FTStyleRun& run, double scale)
{
    return getMeasurer()->characterPlaces(ScaledRunFont(run, scale), run.getText(false));
}

std::optional<FTInkExtent> getInkExtent(const FTStyleRun& run, const QString& text, double scale)
{
    return getMeasurer()->inkExtent(ScaledRunFont(run, scale), text);
}

bool isWordDivider(const QString& character)
{
    if (character.isEmpty()) return false;
    // Looks at one UTF-16 unit; a surrogate half is above 127 and so counts as part of a word.
    // Hyphen and underscore do divide.
    const char16_t code = character.at(0).unicode();
    if (code == u'\'' || code > 127) return false;
    return code <= 47 || (code >= 58 && code <= 64) || (code >= 91 && code <= 96) || code >= 123;
}

// In "one two", forward from 2 meets the blank at 4 and answers 3; backward from 6 it answers 5.
// Starting on the divider itself answers the position one step behind the start, so forward from 4
// gives 3. For an empty text forward gives 0 and backward 1.
int32_t findEndOfWord(const QString& text, int32_t position, bool forward)
{
    const auto length = static_cast<int32_t>(text.size());
    const int32_t step = forward ? 1 : -1;
    const int32_t bound = forward ? length : 1;
    for (int32_t at = position; forward ? at <= bound : at >= bound; at += step) {
        // Positions outside the text are stepped over without being read.
        const bool inText = at >= 1 && at <= length;
        if (inText && isWordDivider(QString(CharacterAt(text, at)))) return at - step;
    }
    return bound;
}

QString getSuffix(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot + 1);
}

namespace {

// Neither a story's XML nor the layout program holds these: a save would
// leave them out behind the writer's back.
bool IsNonCharacterOrLoneSurrogate(const QString& text, qsizetype at)
{
    const char16_t c = text.at(at).unicode();
    if (c == 0xFFFE || c == 0xFFFF) return true;
    // Each half of a surrogate pair is accepted only through its neighbour, so a valid pair is
    // kept whole and a single half is dropped.
    if (QChar::isHighSurrogate(c)) return at + 1 == text.size() || !text.at(at + 1).isLowSurrogate();
    if (QChar::isLowSurrogate(c)) return at == 0 || !text.at(at - 1).isHighSurrogate();
    return false;
}

} // namespace

QString prepareText(const QString& text)
{
    static const QRegularExpression controlCharacters(QStringLiteral("[\\x00-\\x08\\x0B-\\x0C\\x0E-\\x1F]+"));
    QString prepared = text;
    // Control characters go first: two surrogate halves parted only by one of them then form a
    // valid pair and stay.
    prepared.remove(controlCharacters);
    qsizetype first = 0;
    while (first < prepared.size() && !IsNonCharacterOrLoneSurrogate(prepared, first))
        ++first;
    if (first == prepared.size()) return prepared;
    // One pass over the rest: a long paste of such characters costs no more than its length.
    QString kept = prepared.left(first);
    kept.reserve(prepared.size());
    // Neighbours are looked up in the unchanged prepared text, not in kept, so dropping one unit
    // cannot alter the verdict on the next.
    for (qsizetype at = first; at < prepared.size(); ++at)
        if (!IsNonCharacterOrLoneSurrogate(prepared, at)) kept += prepared.at(at);
    return kept;
}

bool readTextFile(const FolderItemPtr& file, QString& text)
{
    if (!file || file->IsFolder()) return false;
    const std::optional<QByteArray> read = FileRead::ReadRegular(file->NativePath());
    if (!read) return false;
    const QByteArray& bytes = *read;

    const auto marked = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(marked.value_or(QStringConverter::Utf8));
    // Decoding happens on conversion to QString, so the explicit type matters: hasError below is
    // meaningful only after it.
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError()) {
        QStringDecoder fallback("windows-1252");
        // Qt may lack this codec, depending on its build; Latin-1 then takes its place and accepts
        // any byte.
        decoded = fallback.isValid() ? fallback.decode(bytes) : QString::fromLatin1(bytes);
    }
    text = decoded;
    return true;
}

// Levels are -1 for subscript, 0 for normal and 1 for superscript. Only the sign of the input
// counts: a subscript command turns 1 into -1 and -1 into 0.
int32_t flipScriptLevel(int32_t scriptLevel, bool subscript)
{
    if (subscript) return scriptLevel < 0 ? 0 : -1;
    return scriptLevel > 0 ? 0 : 1;
}

} // namespace FTUtilities
