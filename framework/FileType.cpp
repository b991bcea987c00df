/*
 * Tells whether a file name ends with one of the semicolon-separated Extensions, letter case
 * aside.
 */
#include "FileType.h"

#include <QStringList>

bool FileType::Matches(const QString& fileName) const
{
    const QStringList extensions = Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& extension : extensions) {
        if (fileName.endsWith(extension.trimmed(), Qt::CaseInsensitive)) return true;
    }
    return false;
}
