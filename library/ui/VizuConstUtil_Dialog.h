#pragma once

#include "framework/Variant.h"

#include <cstdint>

namespace VizuConstUtil_Dialog {

// The answer of the library's alerts and dialogs. A dialog closed without a
// button answers Cancel.
enum class e_DialogResult : int32_t { OK = 1, Cancel = 2, Alternate = 3 };

// As a variant the answer is its integer, and it comes back from one unchanged.
inline Variant ToVariant(e_DialogResult result)
{
    return Variant(static_cast<int32_t>(result));
}
inline e_DialogResult DialogResultFromVariant(const Variant& value)
{
    return static_cast<e_DialogResult>(value.ToInt32());
}

} // namespace VizuConstUtil_Dialog
