#pragma once

#include "framework/CustomIcon.h"
#include "framework/Variant.h"

// Interim: the graphics module's icon family, until the graphics module is built.
namespace VizuModule_Graphics {

// A new icon family for the value, never nil: a Picture is drawn into it; any
// other value's text is taken as the family's raw data (one byte per character).
IconFamilyPtr GetIconFamily(const Variant& value);

} // namespace VizuModule_Graphics
