/*
 * Converts one dynamically typed value between booleans, integers, doubles, text and objects, and
 * compares and keys such values. Conversions switch on the type, which is the index of the
 * alternative held in m_value, so the enum and the alternatives must stay in the same order. Text
 * becomes a number through TextToDouble, also where an integer is wanted, and doubles become text
 * through NumberToText. Equals and HashKey build on these conversions, so a change to one of them
 * also changes which values are equal or share a key.
 */
#include "Variant.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <QLocale>
#include <string>

// A null pointer leaves the value Nil instead of making an Object that holds nothing.
Variant::Variant(ObjectPtr v)
{
    if (v) m_value = std::move(v);
}

bool Variant::IsNumeric() const
{
    switch (GetType()) {
    case Type::Int32:
    case Type::Int64:
    case Type::Double:
        return true;
    default:
        return false;
    }
}

bool Variant::ToBool() const
{
    switch (GetType()) {
    case Type::Nil:
        return false;
    case Type::Boolean:
        return std::get<bool>(m_value);
    case Type::Int32:
        return std::get<int32_t>(m_value) != 0;
    case Type::Int64:
        return std::get<int64_t>(m_value) != 0;
    case Type::Double:
        return std::get<double>(m_value) != 0.0;
    case Type::Text: {
        const QString t = std::get<QString>(m_value).trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
        // Other text counts by the number it begins with: "2 items" is true, while "yes" and "0"
        // are false.
        return TextToDouble(t) != 0.0;
    }
    case Type::Object:
        return true;
    }
    return false;
}

int64_t Variant::ToInt64() const
{
    switch (GetType()) {
    case Type::Boolean:
        return std::get<bool>(m_value) ? 1 : 0;
    case Type::Int32:
        return std::get<int32_t>(m_value);
    case Type::Int64:
        return std::get<int64_t>(m_value);
    case Type::Double: {
        // The cast at the end is undefined for a double outside the integer's range, so NaN gives
        // 0 and the rest is clamped first. The bound is 2^63, because the largest int64_t has no
        // exact double.
        const double d = std::trunc(std::get<double>(m_value));
        if (std::isnan(d)) return 0;
        if (d >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
        if (d <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(d);
    }
    case Type::Text:
        return TextToInt64(std::get<QString>(m_value));
    default:
        return 0;
    }
}

// Doubles and texts go through DoubleToInt32 and are clamped to 32 bits, so the text "3e9" gives
// 2147483647.
int32_t Variant::ToInt32() const
{
    if (GetType() == Type::Double) return DoubleToInt32(std::get<double>(m_value));
    if (GetType() == Type::Text) return DoubleToInt32(TextToDouble(std::get<QString>(m_value)));
    return static_cast<int32_t>(ToInt64());
}

double Variant::ToDouble() const
{
    switch (GetType()) {
    case Type::Boolean:
        return std::get<bool>(m_value) ? 1.0 : 0.0;
    case Type::Int32:
        return std::get<int32_t>(m_value);
    case Type::Int64:
        return static_cast<double>(std::get<int64_t>(m_value));
    case Type::Double:
        return std::get<double>(m_value);
    case Type::Text:
        return TextToDouble(std::get<QString>(m_value));
    default:
        return 0.0;
    }
}

QString Variant::ToText() const
{
    switch (GetType()) {
    case Type::Nil:
        return {};
    case Type::Boolean:
        return std::get<bool>(m_value) ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Int32:
        return QString::number(std::get<int32_t>(m_value));
    case Type::Int64:
        return QString::number(std::get<int64_t>(m_value));
    case Type::Double:
        return NumberToText(std::get<double>(m_value));
    case Type::Text:
        return std::get<QString>(m_value);
    case Type::Object:
        return {};
    }
    return {};
}

ObjectPtr Variant::ToObject() const
{
    if (GetType() != Type::Object) return {};
    return std::get<ObjectPtr>(m_value);
}

// The order of the tests decides mixed pairs. Nil equals only Nil and an object only the same
// object; then a Boolean turns the other side into a Boolean, so 5 equals True. A text and a
// number compare as texts, so "1.0" differs from 1. Integers meet a Double as doubles, and only
// two integers compare as int64_t.
bool Variant::Equals(const Variant& other) const
{
    const Type a = GetType();
    const Type b = other.GetType();
    if (a == Type::Nil || b == Type::Nil) return a == b;
    if (a == Type::Object || b == Type::Object) return a == b && ToObject() == other.ToObject();
    if (a == Type::Text || b == Type::Text) {
        if (a == Type::Boolean || b == Type::Boolean) return ToBool() == other.ToBool();
        return ToText().compare(other.ToText(), Qt::CaseInsensitive) == 0;
    }
    if (a == Type::Boolean || b == Type::Boolean) return ToBool() == other.ToBool();
    if (a == Type::Double || b == Type::Double) return ToDouble() == other.ToDouble();
    return ToInt64() == other.ToInt64();
}

// The prefix keeps the kinds apart, so the text "3" gives "s:3" and the number 3 gives "#:3".
// Int32, Int64 and Double share one prefix, so equal whole numbers find the same key.
QString Variant::HashKey() const
{
    switch (GetType()) {
    case Type::Nil:
        return QStringLiteral("n:");
    case Type::Boolean:
        return std::get<bool>(m_value) ? QStringLiteral("b:1") : QStringLiteral("b:0");
    case Type::Int32:
    case Type::Int64:
        return QStringLiteral("#:") + QString::number(ToInt64());
    case Type::Double: {
        const double d = std::get<double>(m_value);
        // Below this bound, which is under 2^53, a whole double converts exactly: 3.0 gives "#:3"
        // just as the integer 3 does. NaN fails the first test and goes on to NumberToText.
        if (std::trunc(d) == d && std::fabs(d) < 9.0e15)
            return QStringLiteral("#:") + QString::number(static_cast<int64_t>(d));
        return QStringLiteral("#:") + NumberToText(d);
    }
    case Type::Text: {
        // One text made, not two: folded as it is copied (characters outside
        // the basic plane take the general way).
        const QString& text = std::get<QString>(m_value);
        QString key(text.size() + 2, Qt::Uninitialized);
        QChar* out = key.data();
        out[0] = u's';
        out[1] = u':';
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < 0x80) {
                out[i + 2] = QChar(c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c);
                continue;
            }
            // Half of a surrogate pair cannot be folded alone, so the partly filled key is dropped
            // and the whole text folded again.
            if (QChar::isSurrogate(c)) return QStringLiteral("s:") + text.toCaseFolded();
            out[i + 2] = QChar(c).toCaseFolded();
        }
        return key;
    }
    case Type::Object:
        return QStringLiteral("o:") +
               QString::number(reinterpret_cast<quintptr>(std::get<ObjectPtr>(m_value).get()), 16);
    }
    return {};
}

QString Variant::NumberToText(double value)
{
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Negative zero also compares equal to 0.0, so it is written without its sign.
    if (value == 0.0) return QStringLiteral("0");
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

double Variant::TextToDouble(const QString& text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    return TextToDouble(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

double Variant::TextToDouble(std::string_view ascii)
{
    // Trimmed as QString::trimmed trims ASCII.
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!ascii.empty() && isSpace(ascii.front()))
        ascii.remove_prefix(1);
    while (!ascii.empty() && isSpace(ascii.back()))
        ascii.remove_suffix(1);
    // The texts NumberToText writes for what has no digits read back as such.
    if (ascii == "INF" || ascii == "+INF") return std::numeric_limits<double>::infinity();
    if (ascii == "-INF") return -std::numeric_limits<double>::infinity();
    if (ascii == "NAN") return std::numeric_limits<double>::quiet_NaN();
    // Reads the number the text begins with, in the C locale; 0 when none.
    const char* p = ascii.data();
    const char* end = p + ascii.size();
    bool negative = false;
    // The sign is read by hand because std::from_chars accepts no leading plus.
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // Without this test std::from_chars would also take "inf", "nan" or a second minus sign. Text
    // such as "-3.5kg" passes and gives -3.5, the rest being ignored.
    if (p == end || !((*p >= '0' && *p <= '9') || *p == '.')) return 0.0;
    double d = 0.0;
    const auto result = std::from_chars(p, end, d, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument || result.ptr == p) return 0.0;
    // On this error std::from_chars leaves d unchanged but has found the number's end, so strtod
    // reads that part again: "1e999" becomes infinity.
    if (result.ec == std::errc::result_out_of_range)
        d = std::strtod(std::string(p, result.ptr).c_str(), nullptr);
    return negative ? -d : d;
}

int64_t Variant::TextToInt64(const QString& text)
{
    const double d = TextToDouble(text);
    return Variant(d).ToInt64();
}

// Truncates before comparing, so 2147483647.9 gives 2147483647 and -0.7 gives 0. Values beyond the
// range are clamped, since casting them would be undefined.
int32_t Variant::DoubleToInt32(double value)
{
    const double d = std::trunc(value);
    if (std::isnan(d)) return 0;
    if (d >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (d <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(d);
}
