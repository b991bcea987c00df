/*
 * Compares, searches, trims and measures the raw bytes of RTF and turns their digits into numbers.
 * The functions keep no state. Equality and the caseless search both rest on the prefix test,
 * which folds ASCII letters byte by byte. A trimmed text is a view into the caller's bytes and
 * lasts only as long as they do.
 */
#include "RTFBytes.h"

#include <cstring>
#include <limits>

namespace RTFBytes {

QByteArray asciiLower(const QByteArray& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c >= 'A' && c <= 'Z') {
            QByteArray lower = text;
            for (qsizetype j = i; j < lower.size(); ++j)
                lower[j] = asciiLower(lower.at(j));
            return lower;
        }
    }
    return text;
}

bool equalsCaseless(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && startsWithCaseless(a, b);
}

bool startsWithCaseless(QByteArrayView text, QByteArrayView prefix)
{
    if (text.size() < prefix.size()) return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (asciiLower(text[i]) != asciiLower(prefix[i])) return false;
    }
    return true;
}

qsizetype indexOfCaseless(QByteArrayView text, QByteArrayView needle, qsizetype from)
{
    if (from < 0) from = 0;
    if (needle.isEmpty()) return from <= text.size() ? from : -1;
    // Negative when the needle is longer than the text; neither loop below then runs and the
    // answer is -1.
    const qsizetype last = text.size() - needle.size();
    const char first = needle[0];
    // memchr looks for a single byte value, so it serves only a needle whose first byte has no
    // other case.
    if (!isAsciiLetter(first)) {
        // Jump from one occurrence of the first byte to the next.
        for (qsizetype i = from; i <= last;) {
            const void* hit = std::memchr(text.data() + i, first, static_cast<size_t>(last - i + 1));
            if (!hit) return -1;
            i = static_cast<const char*>(hit) - text.data();
            if (startsWithCaseless(text.sliced(i), needle)) return i;
            ++i;
        }
        return -1;
    }
    const char lower = asciiLower(first);
    for (qsizetype i = from; i <= last; ++i) {
        if (asciiLower(text[i]) == lower && startsWithCaseless(text.sliced(i), needle)) return i;
    }
    return -1;
}

QByteArrayView trimmed(QByteArrayView text, bool (*space)(char))
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && space(text[begin]))
        ++begin;
    while (end > begin && space(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

qsizetype controlWordAt(QByteArrayView text, qsizetype p, qsizetype* lettersEnd)
{
    const qsizetype n = text.size();
    // Reads past the end as a null byte, which passes none of the tests below, so they need no
    // bounds checks.
    const auto at = [&](qsizetype k) { return k < n ? text[k] : '\0'; };
    if (at(p) != '\\') return 0;
    qsizetype k = p + 1;
    // In "\*\foo12 " k moves from the star to the f at 3; the letters end at 6, the digits at 8,
    // and the blank makes the length 9.
    if (at(k) == '*' && at(k + 1) == '\\' && isAsciiLetter(at(k + 2))) k += 2;
    if (!isAsciiLetter(at(k))) return 0;
    while (isAsciiLetter(at(k)))
        ++k;
    if (lettersEnd) *lettersEnd = k;
    if (at(k) == '-' && isDigit(at(k + 1))) ++k;
    while (isDigit(at(k)))
        ++k;
    if (at(k) == ' ') ++k;
    return k - p;
}

int32_t integerValue(QByteArrayView text, bool* clamped)
{
    constexpr int64_t limit = std::numeric_limits<int32_t>::max();
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == '-';
    if (negative) ++i;
    int64_t value = 0;
    bool over = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        // Further digits are passed over, so the 64-bit value cannot overflow however long the
        // number is.
        if (over) continue;
        value = value * 10 + (text[i] - '0');
        // One above the limit still passes, because with a minus sign it is the smallest 32-bit
        // value: -2147483648 comes back unclamped, while 2147483648 becomes 2147483647.
        if (value > limit + 1) over = true;
    }
    if (negative) value = -value;
    if (over || value > limit || value < -limit - 1) {
        if (clamped) *clamped = true;
        return negative ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

int32_t hexValue(char high, char low)
{
    const auto digit = [](char c) -> int32_t {
        if (isDigit(c)) return c - '0';
        const char l = asciiLower(c);
        if (l >= 'a' && l <= 'f') return l - 'a' + 10;
        return -1;
    };
    const int32_t h = digit(high);
    // A bad first digit gives 0 whatever follows; a bad second one leaves the first alone: 4 and 1
    // give 65, 4 and g give 4.
    if (h < 0) return 0;
    const int32_t l = digit(low);
    return l < 0 ? h : h * 16 + l;
}

} // namespace RTFBytes
