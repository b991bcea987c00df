/*
 * Forwards both calls with their arguments unchanged to the library's VizuInDesignExecutables, so
 * no list is kept here.
 */
#include "app/QMInDesignExecutables.h"

std::shared_ptr<VizuInDesignExecutables> QMInDesignExecutables::GetNewInstance(double minimumMajorVersion,
                                                                               bool includeDebug)
{
    return VizuInDesignExecutables::GetNewInstance(minimumMajorVersion, includeDebug);
}

void QMInDesignExecutables::ClearInstance()
{
    VizuInDesignExecutables::ClearInstance();
}
