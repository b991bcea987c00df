#pragma once

#include <QString>
#include <QVariantMap>

// The enumerations the host gives scripts: values of four-character codes of
// our own, as the layout application's enumerations use, and enumerators
// under their upper-case and camel-case names.
namespace layouthost::HostEnumerations {

constexpr double FourCharCode(const char (&code)[5])
{
    return static_cast<double>((unsigned{static_cast<unsigned char>(code[0])} << 24) |
                               (unsigned{static_cast<unsigned char>(code[1])} << 16) |
                               (unsigned{static_cast<unsigned char>(code[2])} << 8) |
                               unsigned{static_cast<unsigned char>(code[3])});
}

// "INCHES_DECIMAL" as "inchesDecimal".
QString CamelCase(const char* upper);

// The enumerator under both its names.
void AddEnumerator(QVariantMap& values, const char* upper, double value);

} // namespace layouthost::HostEnumerations
