#pragma once

#include "framework/Variant.h"

#include <QString>

namespace VizuConstUtil_ValidObj {

// False (with an error line) when the value is nil, or when checkValidityToo is
// set and the value is a VizuValidObj whose IsValid answers False.
bool CheckIsValid(const QString& method, const Variant& value, const QString& label, bool checkValidityToo);
bool DebugCheckIsValid(const QString& method, const Variant& value, const QString& label,
                       bool checkValidityToo);

} // namespace VizuConstUtil_ValidObj
