#include "FTQtTextMeasurer.h"

#include "textkit/base/FTUtilities.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QMutexLocker>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QtMath>
#include <utility>

namespace {

constexpr int kMaxCachedFonts = 256;
// Pairs beyond Latin-1 kept per font before that font's are measured afresh.
constexpr qsizetype kMaxCachedPairs = 1 << 15;
// A hashed width with its share of the hash's table.
constexpr qsizetype kHashedBytes = 32;
constexpr char32_t kLatinEnd = 256;

// Where a glyph begins past where another begins: less is the same place.
constexpr double kSamePen = 1.0 / 128.0;

// The units that begin a character (the platform's grapheme boundaries),
// the text's length last.
std::vector<qsizetype> CharacterStarts(const QString& text)
{
    std::vector<qsizetype> starts{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        starts.push_back(at);
    if (starts.back() != text.size()) starts.push_back(text.size());
    return starts;
}

// The glyphs that set one unit (those of its cluster) as the line placed
// them: the first that advances the pen, which carries the character (a mark
// set on it may come before it, and may hang past it, but the caret stands
// where the pen moved), and the extent of the others that advance it.
struct SetUnit
{
    bool found = false;
    bool rightToLeft = false;
    double pen = 0.0;
    double advance = 0.0;
    double left = std::numeric_limits<double>::max();
    double right = std::numeric_limits<double>::lowest();
};

SetUnit GlyphsOf(const QTextLine& line, qsizetype unit)
{
    SetUnit set;
    std::optional<SetUnit> unadvanced;
    for (const QGlyphRun& run : line.glyphRuns(static_cast<int>(unit), 1)) {
        const QList<QPointF> positions = run.positions();
        const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
        for (qsizetype g = 0; g < positions.size() && g < advances.size(); ++g) {
            const double x = positions[g].x();
            const double advance = advances[g].x();
            if (advance <= 0.0) {
                if (!unadvanced) unadvanced = SetUnit{true, run.isRightToLeft(), x, 0.0, x, x};
                continue;
            }
            set.left = std::min(set.left, x);
            if (!set.found) {
                set.found = true;
                set.rightToLeft = run.isRightToLeft();
                set.pen = x;
                set.advance = advance;
            } else {
                set.right = std::max(set.right, x + advance);
            }
        }
    }
    // Glyphs of no width alone (a mark set on nothing): where they stand.
    return set.found || !unadvanced ? set : *unadvanced;
}

// A mark or joiner of a character stands where what it is set on stands (a
// joiner's glyph may move the pen by nothing, whatever advance the font
// gives it). A unit of the character that the font sets apart (a modifier of
// another script) keeps its own place.
void JoinMarks(const QString& text, std::vector<FTCharacterPlace>& places)
{
    const auto joins = [&text](qsizetype unit) {
        const QChar c = text.at(unit);
        return c.isMark() || c.direction() == QChar::DirBN || c.isLowSurrogate();
    };
    const std::vector<qsizetype> starts = CharacterStarts(text);
    for (size_t index = 0; index + 1 < starts.size(); ++index) {
        qsizetype base = starts[index];
        for (qsizetype unit = base + 1; unit < starts[index + 1]; ++unit) {
            if (!joins(unit)) {
                base = unit;
                continue;
            }
            FTCharacterPlace& on = places[static_cast<size_t>(base)];
            const FTCharacterPlace& mark = places[static_cast<size_t>(unit)];
            // Where the platform gave the glyph that advances to the mark's
            // unit, the character's extent is the mark's.
            if (on.right <= on.left)
                on = {std::min(on.left, mark.left), std::max(on.right, mark.right), on.rightToLeft};
            for (qsizetype at = base + 1; at <= unit; ++at)
                places[static_cast<size_t>(at)] = on;
        }
    }
}

// The characters of one ligature (a glyph that several set) share its
// width in the order they run, by their units, as the platform's own
// cursor divides it.
void SpreadLigatures(const QString& text, std::vector<FTCharacterPlace>& places)
{
    const std::vector<qsizetype> starts = CharacterStarts(text);
    const auto same = [&places](qsizetype a, qsizetype b) {
        const FTCharacterPlace& one = places[static_cast<size_t>(a)];
        const FTCharacterPlace& other = places[static_cast<size_t>(b)];
        return one.left == other.left && one.right == other.right && one.rightToLeft == other.rightToLeft;
    };
    for (size_t first = 0; first + 1 < starts.size();) {
        size_t end = first + 1;
        while (end + 1 < starts.size() && same(starts[first], starts[end]))
            ++end;
        if (end - first > 1) {
            const FTCharacterPlace whole = places[static_cast<size_t>(starts[first])];
            const auto units = static_cast<double>(starts[end] - starts[first]);
            const auto at = [&](qsizetype unit) {
                const double share =
                    (whole.right - whole.left) * static_cast<double>(unit - starts[first]) / units;
                return whole.rightToLeft ? whole.right - share : whole.left + share;
            };
            for (size_t index = first; index < end; ++index) {
                const double from = at(starts[index]);
                const double to = at(starts[index + 1]);
                for (qsizetype unit = starts[index]; unit < starts[index + 1]; ++unit)
                    places[static_cast<size_t>(unit)] = {std::min(from, to), std::max(from, to),
                                                         whole.rightToLeft};
            }
        }
        first = end;
    }
}

// Where the text may be cut into pieces that the platform sets one after the
// other exactly as it sets the whole: after a blank between two letters
// that run left to right, outside brackets (a pair may take the direction of
// what it holds), so that every character keeps its direction and no glyph
// is shaped across the cut. A text that embeds, overrides or isolates
// directions is never cut. Each piece holds at least so many units.
constexpr qsizetype kPieceUnits = 64;

std::vector<qsizetype> PieceEnds(const QString& text)
{
    std::vector<qsizetype> ends;
    int brackets = 0;
    qsizetype start = 0;
    for (qsizetype unit = 0; unit < text.size(); ++unit) {
        const QChar c = text.at(unit);
        switch (c.direction()) {
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return {text.size()};
        default:
            break;
        }
        if (c.category() == QChar::Punctuation_Open) ++brackets;
        if (c.category() == QChar::Punctuation_Close) brackets = std::max(brackets - 1, 0);
        const bool cut = brackets == 0 && unit > 0 && unit + 1 < text.size() &&
                         unit + 1 - start >= kPieceUnits && c == QLatin1Char(' ') &&
                         text.at(unit - 1).direction() == QChar::DirL &&
                         text.at(unit + 1).direction() == QChar::DirL;
        if (!cut) continue;
        ends.push_back(unit + 1);
        start = unit + 1;
    }
    ends.push_back(text.size());
    return ends;
}

// The places of the piece from first to end of the text, set on its own
// from x; its advance.
double SetPiece(const QFont& font, const QString& text, qsizetype first, qsizetype end, double x,
                std::vector<FTCharacterPlace>& places)
{
    QTextLayout layout(text.mid(first, end - first), font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(std::numeric_limits<float>::max());
    layout.endLayout();

    std::vector<SetUnit> units;
    units.reserve(static_cast<size_t>(end - first));
    std::vector<double> pens;
    for (qsizetype unit = first; unit < end; ++unit) {
        // The second unit of a cluster is set by the same glyphs.
        if (unit > first && text.at(unit).isLowSurrogate() && text.at(unit - 1).isHighSurrogate())
            units.push_back(units.back());
        else
            units.push_back(GlyphsOf(line, unit - first));
        if (units.back().found && units.back().advance > 0.0) pens.push_back(units.back().pen);
    }
    std::sort(pens.begin(), pens.end());

    for (size_t index = 0; index < units.size(); ++index) {
        const SetUnit& set = units[index];
        FTCharacterPlace& place = places[static_cast<size_t>(first) + index];
        if (!set.found) {
            // A unit of no glyph (a tab, a control character) reaches from
            // where the layout's cursor stands before it to where it stands
            // after it.
            int at = static_cast<int>(index);
            int after = at + 1;
            const double from = line.cursorToX(&at);
            const double to = line.cursorToX(&after);
            place = {x + std::min(from, to), x + std::max(from, to), to < from};
            continue;
        }
        double penEnd = set.pen + set.advance;
        const auto next = std::upper_bound(pens.begin(), pens.end(), set.pen + kSamePen);
        if (set.advance > 0.0 && next != pens.end() && *next < set.pen + 2.0 * set.advance) penEnd = *next;
        place = {x + set.left, x + std::max(penEnd, set.right), set.rightToLeft};
    }
    return line.horizontalAdvance();
}

// The text set on one line left to right as drawing it sets it: each unit
// at the place of its cluster's glyphs, running the way they run, and
// ending where the glyph drawn after it begins (kerning moves that).
std::vector<FTCharacterPlace> SetWhole(const QFont& font, const QString& text)
{
    std::vector<FTCharacterPlace> places(static_cast<size_t>(text.size()));
    double x = 0.0;
    qsizetype first = 0;
    for (const qsizetype end : PieceEnds(text)) {
        x += SetPiece(font, text, first, end, x, places);
        first = end;
    }
    JoinMarks(text, places);
    SpreadLigatures(text, places);
    return places;
}

} // namespace

FTQtTextMeasurer::FTQtTextMeasurer()
    : FTQtTextMeasurer(
          [](const QFontMetricsF& metrics, const QString& text) { return metrics.horizontalAdvance(text); })
{
}

FTQtTextMeasurer::FTQtTextMeasurer(PlatformAdvance platformAdvance, qsizetype keptBytes)
    : m_platformAdvance(std::move(platformAdvance)), m_keptBytesLimit(keptBytes)
{
}

std::vector<FTCharacterPlace> FTQtTextMeasurer::characterPlaces(const FTFont& font, const QString& text) const
{
    if (!runsRightToLeft(text)) return FTTextMeasurer::characterPlaces(font, text);
    return SetWhole(makeFont(font), text);
}

QFont FTQtTextMeasurer::makeFont(const FTFont& font)
{
    QFont result;
    const QString name = font.name.trimmed();
    result.setFamily(name.isEmpty() ? FTUtilities::getDefaultFontName() : name);
    result.setPixelSize(qMax(1, font.size));
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

FTFont FTQtTextMeasurer::keyOf(const FTFont& font)
{
    // As makeFont sets the font.
    const QString name = font.name.trimmed();
    return {name.isEmpty() ? FTUtilities::getDefaultFontName() : name, qMax(1, font.size), font.bold,
            font.italic};
}

FTQtTextMeasurer::CharacterWidths::CharacterWidths()
{
    latin.fill(std::numeric_limits<double>::quiet_NaN());
}

FTQtTextMeasurer::VerticalMetrics FTQtTextMeasurer::verticalMetrics(const FTFont& font) const
{
    const FTFont key = keyOf(font);
    {
        QMutexLocker lock(&m_mutex);
        const auto found = m_vertical.constFind(key);
        if (found != m_vertical.constEnd()) return *found;
    }
    const QFontMetricsF metrics(makeFont(font));
    VerticalMetrics measured;
    measured.ascent = qCeil(metrics.ascent());
    measured.height = measured.ascent + qCeil(metrics.descent() + qMax(0.0, metrics.leading()));
    QMutexLocker lock(&m_mutex);
    if (m_vertical.size() >= kMaxCachedFonts) m_vertical.clear();
    m_vertical.insert(key, measured);
    return measured;
}

int FTQtTextMeasurer::textAscent(const FTFont& font) const
{
    return verticalMetrics(font).ascent;
}

int FTQtTextMeasurer::textHeight(const FTFont& font) const
{
    return verticalMetrics(font).height;
}

double FTQtTextMeasurer::stringWidth(const FTFont& font, const QString& text) const
{
    if (text.isEmpty()) return 0.0;
    return QFontMetricsF(makeFont(font)).horizontalAdvance(text);
}

std::optional<FTInkExtent> FTQtTextMeasurer::inkExtent(const FTFont& font, const QString& text) const
{
    if (text.isEmpty()) return std::nullopt;
    const QFontMetricsF metrics(makeFont(font));
    const QRectF box = metrics.boundingRect(text);
    if (box.width() <= 0.0) return std::nullopt;
    return FTInkExtent{box.left(), box.right(), metrics.horizontalAdvance(text)};
}

void FTQtTextMeasurer::keep(CharacterWidths& widths, qsizetype bytes) const
{
    while (m_keptBytes + bytes > m_keptBytesLimit) {
        auto oldest = m_characters.end();
        for (auto font = m_characters.begin(); font != m_characters.end(); ++font)
            if (font->get() != &widths &&
                (oldest == m_characters.end() || (*font)->lastUse < (*oldest)->lastUse))
                oldest = font;
        if (oldest == m_characters.end()) break;
        m_keptBytes -= (*oldest)->bytes;
        m_characters.erase(oldest);
    }
    widths.bytes += bytes;
    m_keptBytes += bytes;
}

FTTextAdvances FTQtTextMeasurer::advances(const FTFont& font, const QString& text) const
{
    const FTFont key = keyOf(font);
    // Made only when a character or pair is new to the font.
    std::optional<QFontMetricsF> metrics;
    const auto measure = [&](const char32_t* codes, qsizetype count) {
        if (!metrics) metrics.emplace(makeFont(font));
        return m_platformAdvance(*metrics, QString::fromUcs4(codes, count));
    };
    QMutexLocker lock(&m_mutex);
    std::shared_ptr<CharacterWidths> widths = m_characters.value(key);
    if (!widths) {
        widths = std::make_shared<CharacterWidths>();
        keep(*widths, sizeof(CharacterWidths));
        m_characters.insert(key, widths);
    }
    widths->lastUse = ++m_advancesAsked;
    if (widths->adjustment.size() > kMaxCachedPairs) {
        const qsizetype dropped = widths->adjustment.size() * kHashedBytes;
        widths->bytes -= dropped;
        m_keptBytes -= dropped;
        widths->adjustment.clear();
    }

    const auto advanceOf = [&](char32_t code) {
        if (code < kLatinEnd) {
            double& known = widths->latin[code];
            if (std::isnan(known)) known = measure(&code, 1);
            return known;
        }
        auto found = widths->advance.constFind(code);
        if (found == widths->advance.constEnd()) {
            keep(*widths, kHashedBytes);
            found = widths->advance.insert(code, measure(&code, 1));
        }
        return *found;
    };
    const auto measurePair = [&](char32_t before, char32_t code) {
        const char32_t both[] = {before, code};
        return measure(both, 2) - advanceOf(before) - advanceOf(code);
    };
    const auto adjustmentOf = [&](char32_t before, char32_t code) {
        if (before < kLatinEnd && code < kLatinEnd) {
            std::unique_ptr<CharacterWidths::Row>& row = widths->latinPairs[before];
            if (!row) {
                keep(*widths, sizeof(CharacterWidths::Row));
                row = std::make_unique<CharacterWidths::Row>();
                row->fill(std::numeric_limits<double>::quiet_NaN());
            }
            double& known = (*row)[code];
            if (std::isnan(known)) known = measurePair(before, code);
            return known;
        }
        const quint64 pair = (static_cast<quint64>(before) << 32) | code;
        auto found = widths->adjustment.constFind(pair);
        if (found == widths->adjustment.constEnd()) {
            keep(*widths, kHashedBytes);
            found = widths->adjustment.insert(pair, measurePair(before, code));
        }
        return *found;
    };

    FTTextAdvances result;
    const auto units = static_cast<size_t>(text.size());
    result.advance.assign(units, 0.0);
    result.adjustment.assign(units, 0.0);
    char32_t before = 0;
    for (qsizetype unit = 0; unit < text.size(); ++unit) {
        const QChar c = text.at(unit);
        char32_t code = c.unicode();
        const qsizetype at = unit;
        if (c.isHighSurrogate() && unit + 1 < text.size() && text.at(unit + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(c, text.at(++unit));
        result.advance[static_cast<size_t>(at)] = advanceOf(code);
        if (at > 0) result.adjustment[static_cast<size_t>(at)] = adjustmentOf(before, code);
        before = code;
    }
    return result;
}
