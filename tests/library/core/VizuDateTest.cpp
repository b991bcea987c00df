/*
 * Checks the conversion of dates to text in VizuModule_Date and of text to dates in
 * VizuModule_Strings, largely through tables of input and expected result. Expected dates are
 * built in local time by a small helper, so they follow whatever time zone is in force when they
 * are made. Where a case depends on one zone's clock changes, a guard object swaps the zone of the
 * whole process and puts it back. Error paths are seen through captured log lines and a thrown
 * NilObjectException.
 */
#include "framework/Exceptions.h"
#include "library/core/VizuModule_Date.h"
#include "library/core/VizuModule_Strings.h"
#include "library/files/VizuModule_Log.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <QRegularExpression>
#include <string>

using VizuModule_Log::e_Level;

namespace {

// With no zone given, QDateTime takes local time, so a value made inside a TimeZoneScope belongs
// to that scope's zone.
QDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

QDateTime TodayAtMidnight()
{
    return QDateTime(QDate::currentDate(), QTime(0, 0, 0));
}

// The process's local time zone while it lives.
class TimeZoneScope
{
public:
    explicit TimeZoneScope(const char* zone)
    {
        // The old value is copied before setenv runs, because setenv may make the pointer from
        // getenv invalid.
        if (const char* old = std::getenv("TZ")) m_old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // tzset has to follow the change of TZ here as well, or the C library could go on using the
    // zone of the scope.
    ~TimeZoneScope()
    {
        if (m_old)
            ::setenv("TZ", m_old->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // A copy would restore the old zone a second time, at a moment unrelated to the first.
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    // Stays unset when TZ did not exist. That differs from an empty TZ, so the destructor removes
    // the variable in one case and writes it back in the other.
    std::optional<std::string> m_old;
};

} // namespace

TEST(VizuModuleDate, LogStamp)
{
    // The year comes first and keeps two digits: 2013 gives 13, and 2009 in the next check keeps
    // its zero as 09.
    EXPECT_EQ(VizuModule_Date::GetDateLogString(At(2013, 1, 7, 9, 5, 3)),
              QStringLiteral("13-01-07 09:05:03"));
    EXPECT_EQ(VizuModule_Date::GetDateLogString(At(2009, 12, 31, 23, 59, 59)),
              QStringLiteral("09-12-31 23:59:59"));
    // Without an argument the current time is used, so only the shape can be checked: 8 characters
    // of date, a space and 8 of time make 17.
    const QString now = VizuModule_Date::GetDateLogString();
    EXPECT_EQ(now.size(), 17);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(now)
                    .hasMatch())
        << now.toStdString();
}

TEST(VizuModuleDate, DayTextsBothWays)
{
    struct Row
    {
        QDateTime date;
        QString withoutTime, withTime;
    };
    // Day, month and time fields are padded to two digits but the year is not: 987 stays three
    // digits long and must still be read back as the year 987.
    const Row rows[] = {
        {At(2012, 3, 5, 14, 7, 9), "05;03;2012", "05;03;2012;14;07;09"},
        {At(987, 12, 31), "31;12;987", "31;12;987;00;00;00"},
        {At(2024, 2, 29, 23, 0, 1), "29;02;2024", "29;02;2024;23;00;01"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(VizuModule_Date::ToString(row.date, false), row.withoutTime);
        EXPECT_EQ(VizuModule_Date::ToString(row.date, true), row.withTime);
        EXPECT_EQ(VizuModule_Strings::ToDate(row.withTime), row.date) << row.withTime.toStdString();
        // A text without a time reads back as midnight, so 14:07:09 of the first row is lost in
        // this direction.
        EXPECT_EQ(VizuModule_Strings::ToDate(row.withoutTime), QDateTime(row.date.date(), QTime(0, 0, 0)));
    }
    // The third argument swaps the semicolons for underscores, with or without the time fields.
    EXPECT_EQ(VizuModule_Date::ToString(At(2012, 3, 5, 14, 7, 9), true, true),
              QStringLiteral("05_03_2012_14_07_09"));
    EXPECT_EQ(VizuModule_Date::ToString(At(2012, 3, 5), false, true), QStringLiteral("05_03_2012"));
}

TEST(VizuModuleDate, NilDateGivesEmptyTextAndAnErrorLine)
{
    // Has to exist before the call, since it collects the lines logged while it lives.
    VizuModule_Log::TestCapture capture;
    EXPECT_EQ(VizuModule_Date::ToString(QDateTime(), true), QString());
    EXPECT_EQ(capture.Messages(e_Level::Error),
              QStringList{QStringLiteral("VizuModule_Date.ToString : Date Is nil.")});
}

TEST(VizuModuleDate, ToDateOfOtherShapesGivesTodayAtMidnight)
{
    // Three or six fields are read as a date. These texts have none, two, four or seven, and fall
    // back to today instead of failing.
    for (const QString text : {"", "05;03", "05;03;2012;14", "1;2;3;4;5;6;7"}) {
        const QDateTime before = TodayAtMidnight();
        const QDateTime result = VizuModule_Strings::ToDate(text);
        // Around midnight the day may turn between the two readings.
        EXPECT_TRUE(result == before || result == TodayAtMidnight()) << text.toStdString();
    }
}

TEST(VizuModuleDate, ToDateReadsFieldsAsTheyStand)
{
    EXPECT_EQ(VizuModule_Strings::ToDate(QStringLiteral("31;01;2012")), At(2012, 1, 31));
    // Day 0 is the last day of the month before.
    EXPECT_EQ(VizuModule_Strings::ToDate(QStringLiteral("x;03;2012")), At(2012, 2, 29));
    // Fractions are cut, not rounded: 5.9 gives day 5.
    EXPECT_EQ(VizuModule_Strings::ToDate(QStringLiteral("5.9;3;2012;1;2;3")), At(2012, 3, 5, 1, 2, 3));
    // Fields past their range carry over: month 13 of 2012 is January 2013, and hour 25 in the
    // next check is 01:00 of the following day.
    EXPECT_EQ(VizuModule_Strings::ToDate(QStringLiteral("1;13;2012")), At(2013, 1, 1));
    EXPECT_EQ(VizuModule_Strings::ToDate(QStringLiteral("1;1;2012;25;0;0")), At(2012, 1, 2, 1, 0, 0));
}

TEST(VizuModuleDate, ToDateMovesATimeTheClocksSkipToTheFirstValidTime)
{
    // Such a day once gave a nil date, and the update check then stopped for good.
    struct Case
    {
        const char* zone;
        const char* text;
        int day, hour, minute, second; // the day of the text's month, in that zone
    };
    // Santiago skips from midnight to 01:00 on that day, and Berlin from 02:00 to 03:00. A skipped
    // time becomes the first valid one and not the same distance further on, so 02:30 gives 03:00,
    // not 03:30. Apia left out the whole of 30 December 2011, so noon of that day becomes midnight
    // of the 31st. The 03:00:01 row exists and must stay as it is.
    const Case cases[] = {
        {"America/Santiago", "11;09;2022", 11, 1, 0, 0},
        {"Europe/Berlin", "28;03;2021;02;30;00", 28, 3, 0, 0},
        {"Europe/Berlin", "28;03;2021;02;00;00", 28, 3, 0, 0},
        {"Europe/Berlin", "28;03;2021;03;00;01", 28, 3, 0, 1},
        {"Pacific/Apia", "30;12;2011;12;00;00", 31, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Made before any date of this pass, as both the parsed and the expected value depend on
        // the zone. It ends with the pass, so the next row starts from the original zone.
        const TimeZoneScope zone(c.zone);
        const QDateTime date = VizuModule_Strings::ToDate(QString::fromLatin1(c.text));
        ASSERT_TRUE(date.isValid()) << c.zone << " " << c.text;
        // The first ten characters hold the date part. Just the year and month are taken from it;
        // the day comes from the table because the Apia row moves to another day.
        const QDate day =
            QDate::fromString(QString::fromLatin1(c.text).left(10), QStringLiteral("dd;MM;yyyy"));
        const QDateTime expected(QDate(day.year(), day.month(), c.day), QTime(c.hour, c.minute, c.second));
        EXPECT_EQ(date, expected) << c.zone << " " << c.text << " gave " << date.toString().toStdString();
        // GetDaysSince throws on a nil date, so this shows that the result can be used further.
        EXPECT_NO_THROW(VizuModule_Date::GetDaysSince(QDateTime::currentDateTime(), date)) << c.zone;
    }
}

TEST(VizuModuleDate, ToDateKeepsFieldsOutOfRangeWithinTheYearsItCanHold)
{
    // Results are held between the start of year -9999 and the last second of 9999. A year that is
    // too large alone keeps its other fields, so 15 June at 12:00 survives. When the fields carry
    // the date past an end, the result is that end itself: the huge negative hour count from 2000
    // reaches back far beyond -9999 and gives 1 January of that year.
    const struct
    {
        const char* text;
        QDateTime expected;
    } cases[] = {
        {"01;01;2147483647", At(9999, 1, 1)},
        {"01;01;-2147483648", At(-9999, 1, 1)},
        {"15;06;99999999;12;00;00", At(9999, 6, 15, 12)},
        {"2147483647;2147483647;2147483647", At(9999, 12, 31, 23, 59, 59)},
        {"-2147483648;-2147483648;-2147483648", At(-9999, 1, 1)},
        {"1;1;9999;2147483647;2147483647;2147483647", At(9999, 12, 31, 23, 59, 59)},
        {"1;1;2000;-2147483648;0;0", At(-9999, 1, 1)},
    };
    for (const auto& c : cases) {
        const QDateTime date = VizuModule_Strings::ToDate(QString::fromLatin1(c.text));
        ASSERT_TRUE(date.isValid()) << c.text;
        EXPECT_EQ(date, c.expected) << c.text;
        EXPECT_NO_THROW(VizuModule_Date::GetDaysSince(QDateTime::currentDateTime(), date)) << c.text;
    }
}

TEST(VizuModuleDate, WholeDaysSince)
{
    struct Case
    {
        QDateTime date, other;
        int days;
    };
    // The count is whole days from the second date to the first, cut toward zero: two hours across
    // midnight give 0 in both directions, and an earlier first date gives a negative count. Where
    // European clock changes apply, the March span lasts 47 real hours, which plain division by 24
    // would turn into 1.
    const Case cases[] = {
        {At(2012, 3, 6, 1), At(2012, 3, 5, 23), 0},
        {At(2012, 3, 5, 23), At(2012, 3, 6, 1), 0},
        {At(2012, 3, 6, 23), At(2012, 3, 5, 23), 1},
        {At(2012, 3, 5, 23), At(2012, 3, 6, 23), -1},
        {At(2013, 3, 5), At(2012, 3, 5), 365},
        // A daylight-saving change in between does not shorten the day.
        {At(2012, 3, 26, 12), At(2012, 3, 24, 12), 2},
        {At(2012, 10, 29, 12), At(2012, 10, 27, 12), 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VizuModule_Date::GetDaysSince(c.date, c.other), c.days)
            << c.date.toString().toStdString() << " / " << c.other.toString().toStdString();
    EXPECT_THROW(VizuModule_Date::GetDaysSince(At(2012, 1, 1), QDateTime()), NilObjectException);
}
