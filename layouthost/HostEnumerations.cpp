/*
 * Derives an enumerator's camel-case name and stores its value under both spellings, so that
 * scripts may use either.
 */
#include "layouthost/HostEnumerations.h"

namespace layouthost::HostEnumerations {

QString CamelCase(const char* upper)
{
    QString camel;
    bool capital = false;
    for (const char* c = upper; *c; ++c) {
        // Dropped from the name; it only makes the next letter a capital, so "AT_END" gives
        // "atEnd".
        if (*c == '_') {
            capital = true;
            continue;
        }
        const QChar ch = QLatin1Char(*c);
        camel += capital ? ch.toUpper() : ch.toLower();
        capital = false;
    }
    return camel;
}

void AddEnumerator(QVariantMap& values, const char* upper, double value)
{
    values.insert(QString::fromLatin1(upper), value);
    values.insert(CamelCase(upper), value);
}

} // namespace layouthost::HostEnumerations
