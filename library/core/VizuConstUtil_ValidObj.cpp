#include "VizuConstUtil_ValidObj.h"

#include "library/files/VizuModule_Log.h"
#include "VizuInterfaces.h"

namespace VizuConstUtil_ValidObj {

bool CheckIsValid(const QString& method, const Variant& value, const QString& label, bool checkValidityToo)
{
    if (value.IsNil()) {
        VizuModule_Log::LogError(method + QStringLiteral(" : ") + label + QStringLiteral(" Is nil."));
        return false;
    }
    if (!checkValidityToo) return true;
    if (const auto valid = value.ToObjectAs<VizuValidObj>(); valid && !valid->IsValid()) {
        VizuModule_Log::LogError(method + QStringLiteral(" : ") + label + QStringLiteral(" Is invalid."));
        return false;
    }
    return true;
}

bool DebugCheckIsValid(const QString&, const Variant&, const QString&, bool)
{
    return true;
}

} // namespace VizuConstUtil_ValidObj
