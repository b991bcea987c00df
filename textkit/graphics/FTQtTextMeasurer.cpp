#include "FTQtTextMeasurer.h"

#include "textkit/base/FTUtilities.h"

#include <cmath>
#include <limits>
#include <optional>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QMutexLocker>
#include <QRawFont>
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

// Where a text may be cut into pieces set one after the other without moving
// a character: between two characters that run left to right, which a line
// set left to right keeps in place whatever stands around them. A text that
// embeds, overrides or isolates directions is never cut.
std::vector<qsizetype> PieceStarts(const QString& text)
{
    std::vector<qsizetype> starts{0};
    bool before = false;
    for (qsizetype unit = 0; unit < text.size(); ++unit) {
        switch (text.at(unit).direction()) {
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return {0};
        case QChar::DirL: {
            if (before && !text.at(unit).isLowSurrogate()) starts.push_back(unit);
            before = true;
            break;
        }
        default:
            before = false;
            break;
        }
    }
    return starts;
}

// The places of a piece that runs right to left somewhere, as the platform
// sets it on one line left to right; its width.
double SetPiece(const QFont& font, const QString& piece, double x, FTCharacterPlace* places)
{
    QTextLayout layout(piece, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(std::numeric_limits<float>::max());
    layout.endLayout();
    for (qsizetype unit = 0; unit < piece.size(); ++unit) {
        double left = std::numeric_limits<double>::max();
        double right = std::numeric_limits<double>::lowest();
        bool rightToLeft = false;
        // The glyphs of the unit's cluster.
        for (const QGlyphRun& run : line.glyphRuns(static_cast<int>(unit), 1)) {
            const QList<QPointF> positions = run.positions();
            const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
            rightToLeft = run.isRightToLeft();
            for (qsizetype g = 0; g < positions.size() && g < advances.size(); ++g) {
                left = std::min(left, positions[g].x());
                right = std::max(right, positions[g].x() + advances[g].x());
            }
        }
        // A unit of no glyph of its own (a control character) stands where
        // the one before it ends.
        if (left > right) left = right = unit > 0 ? places[unit - 1].right - x : 0.0;
        places[unit] = {x + left, x + right, rightToLeft};
    }
    return line.naturalTextWidth();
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
    const QFont qfont = makeFont(font);
    std::vector<FTCharacterPlace> places(static_cast<size_t>(text.size()));
    std::vector<qsizetype> starts = PieceStarts(text);
    starts.push_back(text.size());
    double x = 0.0;
    // Pieces that run left to right throughout are joined and set from the advances.
    for (size_t index = 0; index + 1 < starts.size();) {
        const qsizetype start = starts[index];
        qsizetype end = starts[++index];
        const bool turned = runsRightToLeft(text.mid(start, end - start));
        while (!turned && index + 1 < starts.size() &&
               !runsRightToLeft(text.mid(end, starts[index + 1] - end)))
            end = starts[++index];
        const QString piece = text.mid(start, end - start);
        FTCharacterPlace* into = places.data() + start;
        if (turned) {
            x += SetPiece(qfont, piece, x, into);
            continue;
        }
        const std::vector<FTCharacterPlace> set = FTTextMeasurer::characterPlaces(font, piece);
        for (size_t unit = 0; unit < set.size(); ++unit)
            into[unit] = {x + set[unit].left, x + set[unit].right, false};
        if (!set.empty()) x = into[set.size() - 1].right;
    }
    return places;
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
