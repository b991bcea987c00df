#pragma once

#include "layouthost/ScriptResult.h"

#include <QString>
#include <vector>

namespace layouthost {

class ScriptHost;

// The scripts the application runs each time it starts: every ".jsx" and ".js"
// file below "Scripts/Startup Scripts" beside its bundle.
namespace HostStartupScripts {

struct Outcome
{
    QString path;
    ScriptResult result;
};

// Beside the application bundle; outside a bundle (an empty bundle path),
// beside the executable.
QString FolderFor(const QString& bundle, const QString& executable);

// Runs the scripts below the folder in the order of their paths; hidden files
// and folders and links are left out. Each text is read whole before it runs,
// so a script may delete its own file. A missing folder runs nothing.
std::vector<Outcome> Run(ScriptHost& host, const QString& folder);

} // namespace HostStartupScripts

} // namespace layouthost
