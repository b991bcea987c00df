#include "model/base/QMComparator.h"

#include "framework/ObjectCast.h"
#include "library/files/VizuModule_Log.h"

int32_t QMComparator::Compare(const ObjectPtr& a, const ObjectPtr& b)
{
    const auto first = ObjectCast::Cast<VizuComparableObj>(a);
    if (!first) {
        VizuModule_Log::LogError(QStringLiteral("QMComparator.Compare : obj1 is invalid"));
        return 1;
    }
    const auto second = ObjectCast::Cast<VizuComparableObj>(b);
    if (!second) {
        VizuModule_Log::LogError(QStringLiteral("QMComparator.Compare : obj2 is invalid"));
        return -1;
    }
    return VizuComparator::Compare(first, second);
}

int32_t QMComparator::Compare(const ObjectPtr&, const QString&)
{
    VizuModule_Log::LogError(QStringLiteral("QMComparator.Compare : Unsupported function!"));
    return -1;
}
