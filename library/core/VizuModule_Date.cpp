#include "VizuModule_Date.h"

#include "framework/Exceptions.h"
#include "VizuConstUtil_ValidObj.h"
#include "VizuModule_Strings.h"

namespace VizuModule_Date {

namespace {

QString TwoDigits(int value)
{
    return (QStringLiteral("0") + QString::number(value)).right(2);
}

QString Padded(int value)
{
    return VizuModule_Strings::Pad(QString::number(value), QStringLiteral("0"), 2);
}

// Seconds of the local wall clock, so a daylight-saving change does not make a
// day shorter or longer.
int64_t TotalSeconds(const QDateTime& date, const char* label)
{
    if (!date.isValid()) throw NilObjectException(QString::fromLatin1(label) + QStringLiteral(" is nil"));
    return QDateTime(date.date(), date.time(), Qt::UTC).toSecsSinceEpoch();
}

QString DayText(const QDateTime& date, bool withTime, const QString& separator)
{
    DebugCheckSelf();
    const QDate day = date.date();
    QString text;
    text = VizuModule_Strings::Append(text, Padded(day.day()), separator);
    text = VizuModule_Strings::Append(text, Padded(day.month()), separator);
    text = VizuModule_Strings::Append(text, QString::number(day.year()), separator);
    if (withTime) {
        const QTime time = date.time();
        text = VizuModule_Strings::Append(text, Padded(time.hour()), separator);
        text = VizuModule_Strings::Append(text, Padded(time.minute()), separator);
        text = VizuModule_Strings::Append(text, Padded(time.second()), separator);
    }
    return text;
}

} // namespace

QString GetDateLogString()
{
    DebugCheckSelf();
    return GetDateLogString(QDateTime::currentDateTime());
}

QString GetDateLogString(const QDateTime& when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    return QString::number(d.year()).right(2) + QLatin1Char('-') + TwoDigits(d.month()) + QLatin1Char('-') +
           TwoDigits(d.day()) + QLatin1Char(' ') + TwoDigits(t.hour()) + QLatin1Char(':') +
           TwoDigits(t.minute()) + QLatin1Char(':') + TwoDigits(t.second());
}

int32_t GetDaysSince(const QDateTime& date, const QDateTime& other)
{
    DebugCheckSelf();
    const int64_t difference = TotalSeconds(date, "Date") - TotalSeconds(other, "Other Date");
    return static_cast<int32_t>(difference / 86400);
}

QString ToString(const QDateTime& date, bool withTime, bool underscoreSeparator)
{
    // A nil date is reported as the validity check reports any nil value.
    if (!date.isValid()) {
        VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("VizuModule_Date.ToString"), Variant(),
                                             QStringLiteral("Date"), true);
        return {};
    }
    return DayText(date, withTime, underscoreSeparator ? QStringLiteral("_") : QStringLiteral(";"));
}

bool DebugCheckSelf()
{
    return true;
}

} // namespace VizuModule_Date
