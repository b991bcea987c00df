#pragma once

#include "layouthost/HostDocument.h"

#include <optional>
#include <pugixml.hpp>
#include <QJSValue>
#include <QPointF>
#include <QRectF>
#include <QString>

// Where scripts measure from: a document's measurement units, its ruler
// origin and its zero point. The package keeps the zero point in points as
// the "ZeroPoint" of designmap.xml's Document, an offset from the ruler
// origin; scripts read and write it, and give positions, in the view's units.
namespace layouthost::HostRulers {

// Points in one unit of the measurement units as a package names them
// ("Millimeters"); nothing for units whose size is not known here.
std::optional<double> PointsPerUnit(const QString& units);

// The zero point in points; (0, 0) when the package sets none.
QPointF ZeroPoint(const HostDocument& document);
// False, with the reason, when the package has no designmap to keep it in.
// Setting the point it holds already changes nothing.
bool SetZeroPoint(HostDocument& document, const QPointF& points, QString* error);

// A spread's ruler: where its zero stands in the spread's coordinates and
// the points in one horizontal and one vertical unit.
struct Ruler
{
    QPointF zero;
    double pointsPerUnitX = 1;
    double pointsPerUnitY = 1;

    // A rectangle of the spread's coordinates in the ruler's units.
    QRectF FromSpread(const QRectF& area) const;
};

// Nothing, with the reason, for units of unknown size or a ruler origin that
// positions cannot be measured from here (the page origin: each page of a
// spread would have a zero of its own).
std::optional<Ruler> RulerOf(const HostDocument& document, pugi::xml_node spread, QString* error);

// The document's units for the zero point as scripts see it: the same ruler
// without a spread.
std::optional<Ruler> UnitsOf(const HostDocument& document, QString* error);

// A length in points from a script value: a number in the view's units
// (pointsPerUnit points each) or a measurement text ("5mm", "1p6"); nothing
// for anything else.
std::optional<double> Length(const QJSValue& value, double pointsPerUnit);

} // namespace layouthost::HostRulers
