#pragma once

#include <optional>
#include <QString>
#include <vector>

// The colour spaces of swatches and the conversions between them, through
// colour management (HostColorEngine). RGB components run from 0 to 255, CMYK
// from 0 to 100 per cent, LAB's L from 0 to 100 and a and b from -128 to 127.
namespace layouthost::HostColorSpaces {

enum class Space { RGB, CMYK, LAB };

// From a package's "Space" attribute ("RGB", "CMYK", "LAB"); none for others.
std::optional<Space> FromName(const QString& name);
QString Name(Space space);
// 3, or 4 for CMYK.
int ComponentCount(Space space);
// Empty when the values fit the space, else why not.
QString Problem(Space space, const std::vector<double>& values);

// The values, which must fit the "from" space, in the "to" space. RGB comes out
// in whole numbers, the others rounded to two decimals. Without the CMYK
// profile, CMYK falls back to the plain complement of each ink (an error is
// logged), so a colour still shows.
std::vector<double> Convert(const std::vector<double>& values, Space from, Space to);

} // namespace layouthost::HostColorSpaces
