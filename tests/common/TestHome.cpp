/*
 * Keeps the test home's path, empty until main sets it, and makes work folders under it.
 */
#include "TestHome.h"

#include <QDir>
#include <QUuid>

namespace qmtest {

QString& HomeStorage()
{
    static QString home;
    return home;
}

QString TestHomePath()
{
    return HomeStorage();
}

QString MakeTempFolder(const QString& hint)
{
    // Twelve hex digits of a fresh UUID keep folders with equal hints apart.
    const QString path = HomeStorage() + QStringLiteral("/work/") + hint + QLatin1Char('-') +
                         QUuid::createUuid().toString(QUuid::Id128).left(12);
    QDir().mkpath(path);
    return path;
}

} // namespace qmtest
