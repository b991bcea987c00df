/*
 * Finds where the zero of a spread's ruler stands and how many points its units hold, from the
 * document's view preferences and the zero point in its designmap. Positions are combined in
 * points, and the unit sizes come in when a rectangle or a number is converted. Nothing is cached
 * here, so each call reads the document's current settings. What cannot be measured comes back as
 * an empty result, with the reason in the error text where the caller passes one.
 */
#include "layouthost/HostRulers.h"

#include "layouthost/HostPages.h"
#include "layouthost/HostStyleGroups.h"
#include "layouthost/PackageXml.h"

#include <array>
#include <cmath>
#include <QLocale>
#include <QStringList>
#include <utility>

namespace layouthost::HostRulers {

namespace {

using PackageXml::Number;

const QString kDesignMap = QStringLiteral("designmap.xml");

// Units whose size is fixed; ciceros, U, bai and custom units are not.
constexpr std::array<std::pair<const char*, double>, 12> kUnits{{
    {"Points", 1.0},
    {"Picas", 12.0},
    {"Inches", 72.0},
    {"InchesDecimal", 72.0},
    {"Millimeters", 72.0 / 25.4},
    {"Centimeters", 72.0 / 2.54},
    {"Pixels", 1.0},
    {"Agates", 72.0 / 14},
    {"Q", 72.0 / 25.4 / 4},
    {"Ha", 72.0 / 25.4 / 4},
    {"AmericanPoints", 72.0 / 72.27},
    {"Mils", 0.072},
}};

// An empty preference counts as unset.
QString ViewValue(const HostDocument& document, const char* attribute, const char* fallback)
{
    const QString held = document.ViewPreference(attribute);
    return held.isEmpty() ? QString::fromLatin1(fallback) : held;
}

// The error pointer may be null; the reason is then dropped and the empty result alone tells of
// the failure.
std::optional<double> UnitOf(const HostDocument& document, const char* attribute, QString* error)
{
    const QString units = ViewValue(document, attribute, "Points");
    const std::optional<double> size = PointsPerUnit(units);
    if (!size && error)
        *error =
            QStringLiteral("positions in the measurement units \"%1\" are not available here").arg(units);
    return size;
}

} // namespace

// Names must match exactly, including case. "Millimeters" gives 72 / 25.4, about 2.835, so 10 of
// them are about 28.35 points.
std::optional<double> PointsPerUnit(const QString& units)
{
    for (const auto& [name, points] : kUnits)
        if (units == QLatin1String(name)) return points;
    return std::nullopt;
}

QPointF ZeroPoint(const HostDocument& document)
{
    const QStringList parts =
        QString::fromUtf8(document.Package().Root(kDesignMap).attribute("ZeroPoint").value())
            .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Only two finite numbers count: "36 72" is (36, 72), while "36" alone or text that is no
    // number reads as (0, 0).
    if (parts.size() != 2) return {};
    bool okX = false;
    bool okY = false;
    const double x = parts[0].toDouble(&okX);
    const double y = parts[1].toDouble(&okY);
    if (!okX || !okY || !std::isfinite(x) || !std::isfinite(y)) return {};
    return {x, y};
}

// The error pointer must not be null here, unlike in the functions that return a ruler.
bool SetZeroPoint(HostDocument& document, const QPointF& points, QString* error)
{
    pugi::xml_node root = document.Package().Root(kDesignMap);
    if (!root) {
        *error = QStringLiteral("the document has no designmap to keep its zero point in");
        return false;
    }
    // A package without one means (0, 0).
    if (ZeroPoint(document) == points) return true;
    pugi::xml_attribute held = root.attribute("ZeroPoint");
    if (!held) held = root.append_attribute("ZeroPoint");
    // Written in points as two numbers with a space between, the form ZeroPoint splits and reads
    // back.
    held.set_value((Number(points.x()) + QLatin1Char(' ') + Number(points.y())).toUtf8().constData());
    document.EntryChanged(kDesignMap);
    return true;
}

// Shifts each corner by the zero and then scales it: with the zero at 36 and 12 points per unit, a
// left edge at 60 becomes (60 - 36) / 12 = 2. Each axis has its own unit.
QRectF Ruler::FromSpread(const QRectF& area) const
{
    return QRectF(
        QPointF((area.left() - zero.x()) / pointsPerUnitX, (area.top() - zero.y()) / pointsPerUnitY),
        QPointF((area.right() - zero.x()) / pointsPerUnitX, (area.bottom() - zero.y()) / pointsPerUnitY));
}

// The horizontal units are checked first, so when both are unknown the error names those.
std::optional<Ruler> UnitsOf(const HostDocument& document, QString* error)
{
    const std::optional<double> x = UnitOf(document, "HorizontalMeasurementUnits", error);
    if (!x) return std::nullopt;
    const std::optional<double> y = UnitOf(document, "VerticalMeasurementUnits", error);
    if (!y) return std::nullopt;
    return Ruler{ZeroPoint(document), *x, *y};
}

std::optional<Ruler> RulerOf(const HostDocument& document, pugi::xml_node spread, QString* error)
{
    std::optional<Ruler> ruler = UnitsOf(document, error);
    if (!ruler) return std::nullopt;
    // Grows to the bounds of all the spread's pages. Without pages it stays null, and either
    // origin below is then (0, 0).
    QRectF pages;
    for (const pugi::xml_node page : HostPages::PagesOf(spread))
        pages = pages.isNull() ? HostPages::PageArea(page) : pages.united(HostPages::PageArea(page));
    const QString origin = ViewValue(document, "RulerOrigin", "SpreadOrigin");
    QPointF at;
    if (origin == QLatin1String("SpreadOrigin")) {
        at = pages.topLeft();
    } else if (origin == QLatin1String("SpineOrigin")) {
        // The spine is x = 0 in the spread's coordinates, so the pages give just the top.
        at = QPointF(0, pages.top());
    } else {
        if (error)
            *error = QStringLiteral("positions measured from the ruler origin \"%1\" are not available here; "
                                    "measure from the spread or the spine")
                         .arg(origin);
        return std::nullopt;
    }
    // The stored zero point is an offset from the origin, so the two add up: an origin of (-600,
    // -400) and a zero point of (36, 36) give (-564, -364).
    ruler->zero += at;
    return ruler;
}

std::optional<double> Length(const QJSValue& value, double pointsPerUnit)
{
    if (value.isNumber()) {
        const double number = value.toNumber();
        if (!std::isfinite(number)) return std::nullopt;
        // A plain number counts in the view's units: 5 with 12 points per unit is 60 points.
        return number * pointsPerUnit;
    }
    if (!value.isString()) return std::nullopt;
    // The view's unit plays no part for text.
    return HostStyleGroups::Points(value);
}

} // namespace layouthost::HostRulers
