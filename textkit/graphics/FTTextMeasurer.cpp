#include "FTTextMeasurer.h"

#include <algorithm>
#include <QChar>

void FTTextAdvances::sum()
{
    setWidth.assign(advance.size() + 1, 0.0);
    bool joins = false;
    for (size_t unit = 0; unit < advance.size(); ++unit) {
        const double joined = unit > 0 && unit < adjustment.size() ? adjustment[unit] : 0.0;
        joins = joins || joined != 0.0;
        setWidth[unit + 1] = setWidth[unit] + advance[unit] + joined;
    }
    // Runs keep their sums for as long as they live: the advances, and
    // adjustments that are all 0, would only double or treble what they hold.
    advance = {};
    if (!joins) adjustment = {};
}

double FTTextAdvances::width(int first, int last) const
{
    const int units = static_cast<int>(setWidth.size()) - 1;
    const int from = std::max(first, 0);
    const int to = std::min(last, units);
    if (to <= from) return 0.0;
    // The adjustment before the first unit belongs to the pair that the cut separates.
    const double before = from > 0 && from < static_cast<int>(adjustment.size()) ? adjustment[from] : 0.0;
    return setWidth[to] - setWidth[from] - before;
}

std::optional<FTInkExtent> FTTextMeasurer::inkExtent(const FTFont&, const QString&) const
{
    return std::nullopt;
}

std::vector<FTCharacterPlace> FTTextMeasurer::characterPlaces(const FTFont& font, const QString& text) const
{
    FTTextAdvances set = advances(font, text);
    set.sum();
    std::vector<FTCharacterPlace> places(static_cast<size_t>(text.size()));
    for (qsizetype unit = 0; unit < text.size(); ++unit) {
        const auto at = static_cast<size_t>(unit);
        // The second half of a surrogate pair stands where its first does.
        if (unit > 0 && text.at(unit).isLowSurrogate() && text.at(unit - 1).isHighSurrogate()) {
            places[at] = places[at - 1];
            continue;
        }
        qsizetype end = unit + 1;
        if (end < text.size() && text.at(unit).isHighSurrogate() && text.at(end).isLowSurrogate()) ++end;
        places[at] = {set.setWidth[at], set.setWidth[static_cast<size_t>(end)], false};
    }
    return places;
}

bool FTTextMeasurer::runsRightToLeft(const QString& text)
{
    for (qsizetype unit = 0; unit < text.size(); ++unit) {
        const QChar c = text.at(unit);
        // Below the Hebrew block nothing runs right to left.
        if (c.unicode() < 0x0590) continue;
        const char32_t code =
            c.isHighSurrogate() && unit + 1 < text.size() && text.at(unit + 1).isLowSurrogate()
                ? QChar::surrogateToUcs4(c, text.at(unit + 1))
                : c.unicode();
        switch (QChar::direction(code)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
            return true;
        default:
            break;
        }
    }
    return false;
}
