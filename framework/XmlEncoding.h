#pragma once

#include <optional>
#include <QByteArray>
#include <QString>

// The encoding XML bytes are written in, as an XML reader takes it: the
// byte-order mark, the byte pattern of UTF-16 without one, or the
// declaration; UTF-8 when none of them names another.
namespace XmlEncoding {

// The encoding's name when it is not UTF-8; empty for UTF-8 (and ASCII).
QByteArray Of(const QByteArray& bytes);

// The text the bytes stand for, without a byte-order mark; nothing for an
// encoding this system cannot decode.
std::optional<QString> Decode(const QByteArray& bytes);

// The same document written in UTF-8 without a byte-order mark, its
// declaration naming UTF-8, for a reader that takes every file as UTF-8.
// Nothing for an encoding this system cannot decode.
std::optional<QByteArray> AsUtf8(const QByteArray& bytes);

} // namespace XmlEncoding
