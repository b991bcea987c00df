#pragma once

#include <cstdint>
#include <QDateTime>
#include <QString>

// Date texts: the log time stamp, whole days between dates and the day text
// kept in preference files (read back by VizuModule_Strings::ToDate). Dates
// are local; a null QDateTime is the nil date.
namespace VizuModule_Date {

// The current local time as "YY-MM-DD hh:mm:ss".
QString GetDateLogString();
// The same stamp for a given time.
QString GetDateLogString(const QDateTime& when);

// Whole days from other to date (fraction dropped toward zero): positive when
// date is later. A nil date raises NilObjectException.
int32_t GetDaysSince(const QDateTime& date, const QDateTime& other);

// The day text "dd;mm;yyyy", with time "dd;mm;yyyy;hh;mm;ss"; with
// underscoreSeparator the fields are joined by "_" instead. A nil date logs the
// reason and gives the empty text.
QString ToString(const QDateTime& date, bool withTime, bool underscoreSeparator = false);

bool DebugCheckSelf();

} // namespace VizuModule_Date
