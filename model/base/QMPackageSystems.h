#pragma once

#include <cstdint>
#include <QString>

// The systems an assignment package carries Parcelmate for, as the export
// options chose them. The stored choice keeps its values (0 this
// installation's system, 1 Windows, 2 both), so sets saved before read the
// same; the first system is the one this installation's Parcelmate runs on.
namespace QMPackageSystems {

struct Choice
{
    bool forOwnSystem = false;
    bool forWin = false;
};

// The system this installation's Parcelmate runs on, as the package names it.
QString OwnSystemName();

// The choice of the export options' preference; any other value selects neither.
Choice Chosen();
Choice FromPreference(int32_t value);

// ".zip" for both, ".linux.zip" for this system only, ".win.zip" for Windows only.
QString PackageExtension(const Choice& choice);

} // namespace QMPackageSystems
