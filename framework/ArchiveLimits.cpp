#include "ArchiveLimits.h"

#include <QStringList>

namespace ArchiveLimits {

bool IsSafeEntryName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QChar(0))) return false;
    const QStringList parts = name.split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (part == QStringLiteral("..")) return false;
    }
    return true;
}

} // namespace ArchiveLimits
