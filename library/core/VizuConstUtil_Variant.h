#pragma once

#include "framework/Variant.h"

#include <QString>

// Any value as text (the variant's own text form) in one letter case.
namespace VizuConstUtil_Variant {

QString ToLower(const Variant& value);
// Each word begins with a capital, the rest of it in lower case.
QString ToTitle(const Variant& value);
QString ToUpper(const Variant& value);

} // namespace VizuConstUtil_Variant
