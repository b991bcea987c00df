#pragma once

#include "library/tasks/VizuInDesignExecutables.h"

#include <memory>

// The one list of installed layout applications of a run. Its least form is
// the library's list itself; the layout installations issue gives the program
// its own list class with the menu installation state.
class QMInDesignExecutables
{
public:
    // The shared list, made on the first call with these values.
    static std::shared_ptr<VizuInDesignExecutables> GetNewInstance(double minimumMajorVersion,
                                                                   bool includeDebug);
    // Tears the shared list down and forgets it.
    static void ClearInstance();
};
