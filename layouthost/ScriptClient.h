#pragma once

#include "layouthost/ScriptResult.h"

#include <QString>

namespace layouthost {

// A blocking client of the layout host's socket: sends one script and waits
// for its reply. Failures of the connection come back as a result that is not
// ok, with the reason as its error.
class ScriptClient
{
public:
    static ScriptResult Run(const QString& serverName, const QString& script, int timeoutMs);
};

} // namespace layouthost
