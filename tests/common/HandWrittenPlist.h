#pragma once

// Binary property lists written byte by byte, for the lists no writer makes:
// hostile nesting, shared children, bad keys.

#include <QByteArray>
#include <vector>

namespace qmtest::plist {

inline QByteArray BigEndian(quint64 value, int width)
{
    QByteArray out(width, '\0');
    for (int i = width - 1; i >= 0; --i, value >>= 8)
        out[i] = static_cast<char>(value & 0xFF);
    return out;
}

// A binary list written by hand: the objects in order (each its encoded
// bytes), references four bytes wide, the root the first object.
inline QByteArray HandWritten(const std::vector<QByteArray>& objects)
{
    QByteArray out("bplist00");
    QByteArray table;
    for (const QByteArray& object : objects) {
        table += BigEndian(static_cast<quint64>(out.size()), 4);
        out += object;
    }
    const auto tableAt = static_cast<quint64>(out.size());
    out += table;
    out += QByteArray(6, '\0') + QByteArray("\x04\x04", 2);
    out += BigEndian(objects.size(), 8) + BigEndian(0, 8) + BigEndian(tableAt, 8);
    return out;
}

inline QByteArray Ref(quint64 index)
{
    return BigEndian(index, 4);
}

// An ASCII text object; from 15 characters on, its length follows as a
// two-byte integer.
inline QByteArray Ascii(const QByteArray& text)
{
    if (text.size() < 15) return static_cast<char>(0x50 + text.size()) + text;
    return QByteArray("\x5F\x11", 2) + BigEndian(static_cast<quint64>(text.size()), 2) + text;
}

// Arrays levels deep, appended to the objects, each holding the next one
// twice: the object after the last stands for 2^levels copies of itself.
inline void AppendSharingArrays(std::vector<QByteArray>& objects, int levels)
{
    for (int i = 0; i < levels; ++i)
        objects.push_back("\xA2" + Ref(objects.size() + 1) + Ref(objects.size() + 1));
}

// Containers nested n deep, each holding the next: arrays, or dictionaries
// under the key "k" (the last object).
inline QByteArray Nested(int n, bool dictionaries)
{
    std::vector<QByteArray> objects;
    for (int i = 0; i < n; ++i) {
        if (i == n - 1)
            objects.push_back(dictionaries ? QByteArray("\xD0") : QByteArray("\xA0"));
        else if (dictionaries)
            objects.push_back("\xD1" + Ref(static_cast<quint64>(n)) + Ref(static_cast<quint64>(i + 1)));
        else
            objects.push_back("\xA1" + Ref(static_cast<quint64>(i + 1)));
    }
    if (dictionaries) objects.push_back("\x51k");
    return HandWritten(objects);
}

// A dictionary whose one key is the UTF-16 text "a", U+0000.
inline QByteArray NulInKey()
{
    return HandWritten({"\xD1" + Ref(1) + Ref(2), QByteArray("\x62\x00\x61\x00\x00", 5), "\x51v"});
}

} // namespace qmtest::plist
