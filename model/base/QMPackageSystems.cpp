/*
 * Turns the stored export choice into two flags and those into the file extension of the package.
 */
#include "model/base/QMPackageSystems.h"

#include "model/base/QMPrefs.h"

namespace QMPackageSystems {

QString OwnSystemName()
{
    return QStringLiteral("Linux");
}

Choice FromPreference(int32_t value)
{
    // The value 2 appears in both tests, so it sets both flags, while 0 and 1 set one each.
    return {value == 0 || value == 2, value == 1 || value == 2};
}

Choice Chosen()
{
    return FromPreference(QMPrefs::kAssignmentExportOS.Get());
}

QString PackageExtension(const Choice& choice)
{
    if (choice.forOwnSystem && choice.forWin) return QStringLiteral(".zip");
    return choice.forOwnSystem ? QLatin1Char('.') + OwnSystemName().toLower() + QStringLiteral(".zip")
                               : QStringLiteral(".win.zip");
}

} // namespace QMPackageSystems
