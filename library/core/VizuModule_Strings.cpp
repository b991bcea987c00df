#include "VizuModule_Strings.h"

#include "framework/AppBundle.h"
#include "framework/Variant.h"
#include "library/files/VizuModule_Log.h"

#include <algorithm>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>

namespace VizuModule_Strings {

namespace {

const QString kCompany = QStringLiteral("Kelderan");
const QString kSupportEmail = QStringLiteral("support@kelderan.com");
const QString kEndOfLine = QStringLiteral("\n");

bool IsUnicode(QStringConverter::Encoding encoding)
{
    switch (encoding) {
    case QStringConverter::Utf8:
    case QStringConverter::Utf16:
    case QStringConverter::Utf16LE:
    case QStringConverter::Utf16BE:
    case QStringConverter::Utf32:
    case QStringConverter::Utf32LE:
    case QStringConverter::Utf32BE:
        return true;
    default:
        return false;
    }
}

// Texts here are all Unicode, so bringing the second text into the first one's
// encoding keeps it as it is.
const QString& InEncodingOf(const QString&, const QString& other)
{
    return other;
}

} // namespace

QString Append(const QString& base, const QString& part, const QString& separator, bool condition)
{
    return String_Append(base, part, separator, condition);
}

QString String_Append(const QString& base, const QString& part, const QString& separator, bool condition)
{
    if (!condition) return base;
    if (base.isEmpty()) return part;
    if (part.isEmpty()) return base;
    return base + separator + part;
}

bool Contains(const QString& text, const QString& sought)
{
    return String_Contains(text, sought);
}

bool String_Contains(const QString& text, const QString& sought)
{
    return text.contains(InEncodingOf(text, sought), Qt::CaseInsensitive);
}

bool StartsWith(const QString& text, const QString& prefix)
{
    return String_StartsWith(text, prefix);
}

bool String_StartsWith(const QString& text, const QString& prefix)
{
    const QString& p = InEncodingOf(text, prefix);
    if (text.size() < p.size()) return false;
    return text.left(p.size()).compare(p, Qt::CaseInsensitive) == 0;
}

bool EndsWith(const QString& text, const QString& suffix)
{
    return String_EndsWith(text, suffix);
}

bool String_EndsWith(const QString& text, const QString& suffix)
{
    const QString& s = InEncodingOf(text, suffix);
    if (text.size() < s.size()) return false;
    return text.right(s.size()).compare(s, Qt::CaseInsensitive) == 0;
}

bool Matches(const QString& text, const QString& other)
{
    return String_Match(text, other);
}

bool String_Match(const QString& text, const QString& other)
{
    return text.compare(InEncodingOf(text, other), Qt::CaseInsensitive) == 0;
}

QString Crop(const QString& text, const QString& startMarker, const QString& endMarker, int32_t startPosition,
             int32_t firstEndPosition)
{
    return String_Crop(text, startMarker, endMarker, startPosition, firstEndPosition);
}

QString String_Crop(const QString& text, const QString& startMarker, const QString& endMarker,
                    int32_t startPosition, int32_t firstEndPosition)
{
    // One-based positions throughout, as the callers give them.
    const qsizetype from1 = std::max<qsizetype>(startPosition, 1);
    const qsizetype p1 = text.indexOf(startMarker, from1 - 1, Qt::CaseInsensitive) + 1;
    if (p1 == 0) return text;
    const qsizetype from2 = std::max<qsizetype>(firstEndPosition, p1 + 1);
    const qsizetype p2 = text.indexOf(endMarker, from2 - 1, Qt::CaseInsensitive) + 1;
    if (p2 == 0 || p2 <= p1) return text;
    // Strictly between the markers, also for markers longer than one character.
    const qsizetype length = p2 - p1 - startMarker.size();
    if (length < 0) return text;
    return text.mid(p1 - 1 + startMarker.size(), length);
}

QString Pad(const QString& text, const QString& padCharacter, int32_t width)
{
    return String_Pad(text, padCharacter, width);
}

QString String_Pad(const QString& text, const QString& padCharacter, int32_t width)
{
    const QString fill = padCharacter.size() == 1 ? padCharacter : QStringLiteral("0");
    const qsizetype missing = width - text.size();
    if (missing <= 0) return text;
    return fill.repeated(missing) + text;
}

QString WithoutExtension(const QString& name)
{
    return String_WithoutExtension(name);
}

QString String_WithoutExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString SetEncoding(const QString& text, QStringConverter::Encoding wanted)
{
    if (IsUnicode(wanted)) return text;
    QStringEncoder encoder(wanted);
    const QByteArray bytes = encoder.encode(text);
    QStringDecoder decoder(wanted);
    return decoder.decode(bytes);
}

bool CheckString(const QString& method, const QString& value, const QString& label)
{
    if (!value.isEmpty()) return true;
    VizuModule_Log::LogWarning(method + QStringLiteral(" : ") + label + QStringLiteral(" is empty."));
    return false;
}

bool DebugCheckString(const QString&, const QString&, const QString&)
{
    return true;
}

namespace {

// The years a date of the day text can have; Qt's local time holds far more,
// but no day text the program writes comes near these.
constexpr int kFirstYear = -9999;
constexpr int kLastYear = 9999;

// The local time of wall-clock fields. A time the clocks skip (a
// daylight-saving gap, a day a zone left out) becomes the first valid time
// after it, found to the second.
QDateTime LocalTime(const QDateTime& wall)
{
    const auto local = [&wall](int64_t seconds) {
        const QDateTime shifted = wall.addSecs(seconds);
        return QDateTime(shifted.date(), shifted.time());
    };
    if (const QDateTime date = local(0); date.isValid()) return date;
    int64_t invalid = 0;
    int64_t valid = 60;
    // No zone has skipped more than a day.
    while (!local(valid).isValid() && valid <= 2 * 86400) {
        invalid = valid;
        valid += 60;
    }
    while (valid - invalid > 1) {
        const int64_t middle = (invalid + valid) / 2;
        (local(middle).isValid() ? valid : invalid) = middle;
    }
    return local(valid);
}

} // namespace

QDateTime ToDate(const QString& dayText)
{
    QDateTime today = QDateTime::currentDateTime();
    today.setTime(QTime(0, 0, 0));
    const QStringList fields = dayText.split(QLatin1Char(';'));
    if (fields.size() != 3 && fields.size() != 6) return today;
    auto field = [&fields](int i) {
        return int64_t(Variant::DoubleToInt32(Variant::TextToDouble(fields.at(i))));
    };
    const int64_t day = field(0);
    const int64_t month = field(1);
    int64_t year = std::clamp<int64_t>(field(2), kFirstYear, kLastYear);
    // The calendar has no year 0; it stands for the year before 1.
    if (year == 0) year = -1;
    // Out-of-range fields roll over into the next unit, as the framework's
    // date does (day 0 is the last day of the month before), within the years
    // a date can have. The fields are wall-clock fields, so a change of
    // daylight saving time moves nothing.
    int64_t months = month - 1;
    int64_t years = months / 12;
    months %= 12;
    if (months < 0) {
        months += 12;
        --years;
    }
    // Counted without the missing year 0 while the months roll over.
    const auto astronomical = [](int64_t y) { return y > 0 ? y : y + 1; };
    const int64_t rolled =
        std::clamp(astronomical(year) + years, astronomical(kFirstYear), astronomical(kLastYear));
    const int64_t first = rolled > 0 ? rolled : rolled - 1;
    int64_t seconds = (QDate(int(first), int(months) + 1, 1).toJulianDay() + day - 1) * 86400;
    if (fields.size() == 6) seconds += field(3) * 3600 + field(4) * 60 + field(5);
    const int64_t earliest = QDate(kFirstYear, 1, 1).toJulianDay() * 86400;
    const int64_t latest = QDate(kLastYear, 12, 31).toJulianDay() * 86400 + 86399;
    seconds = std::clamp(seconds, earliest, latest);
    const int64_t julianDay = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const QDateTime wall(QDate::fromJulianDay(julianDay),
                         QTime(0, 0, 0).addSecs(int(seconds - julianDay * 86400)), Qt::UTC);
    return LocalTime(wall);
}

QString ReplaceAllSymbols(const QString& text)
{
    QString result = text;
    result.replace(QStringLiteral("%PROGRAM_TITLE%"), AppBundle::ProgramName(), Qt::CaseInsensitive);
    result.replace(QStringLiteral("%COMPANY%"), kCompany, Qt::CaseInsensitive);
    result.replace(QStringLiteral("%SUPPORT_EMAIL%"), kSupportEmail, Qt::CaseInsensitive);
    result.replace(QStringLiteral("%EOL%"), kEndOfLine, Qt::CaseInsensitive);
    return result;
}

QString GetRandomString(int32_t count)
{
    QString result;
    if (count <= 0) return result;
    // A fresh generator per call; kind first, then the character of that kind.
    QRandomGenerator random(QRandomGenerator::system()->generate());
    result.reserve(count);
    for (int32_t i = 0; i < count; ++i) {
        switch (random.bounded(3)) {
        case 0:
            result += QChar(char16_t(random.bounded(97, 123)));
            break;
        case 1:
            result += QChar(char16_t(random.bounded(65, 91)));
            break;
        default:
            result += QChar(char16_t(random.bounded(48, 58)));
            break;
        }
    }
    return result;
}

QString ToString(int32_t x, int32_t y, int32_t w, int32_t h)
{
    return QString::number(x) + QLatin1Char(';') + QString::number(y) + QLatin1Char(';') +
           QString::number(w) + QLatin1Char(';') + QString::number(h);
}

std::array<int32_t, 4> ToXYWH(const QString& text)
{
    std::array<int32_t, 4> xywh{-1, -1, -1, -1};
    const QStringList fields = text.split(QLatin1Char(';'));
    if (fields.size() != 4) return xywh;
    for (int i = 0; i < 4; ++i)
        xywh[i] = Variant::DoubleToInt32(Variant::TextToDouble(fields.at(i)));
    return xywh;
}

} // namespace VizuModule_Strings
