#pragma once

#include "FolderItem.h"

#include <cstdint>
#include <QString>
#include <QStringList>
#include <vector>

// Running processes (from /proc), the front-most one, and the system version.
namespace ProcessInfo {

struct Process
{
    int64_t id = 0;
    // The executable; nil when it cannot be read (kernel threads, other users).
    FolderItemPtr path;
    bool front = false;
};

// Every process, in ascending identifier order.
std::vector<Process> List();
// Whether List() holds the process, without reading every one.
bool IsListed(int64_t id);
// Whether one of this user's processes still runs: an ended one left unreaped
// is listed but has no executable any more.
bool IsRunning(int64_t id);
int64_t CurrentID();
// There is no system-wide front application here: the front process is the
// one last brought to the front while it runs, else this program while its
// application is active, else none (0).
int64_t FrontID();
// Brings a process to the front; for this program, unless one of its windows
// is active, its windows are raised and activated (on the main thread).
void SetFront(int64_t id);
// Asks the desktop to draw attention to this program (the nearest thing to
// flashing a dock icon).
void RequestAttention();
// The program and arguments that open an item as the system's "open" tool
// would: an executable file is run; an application bundle (a folder with
// Contents/Info.plist) runs its executable from Contents/MacOS; anything else
// goes to the desktop's opener.
QStringList OpenCommand(const QString& path);
// The running system's version as major and minor number.
void SystemVersion(int& major, int& minor);

} // namespace ProcessInfo
