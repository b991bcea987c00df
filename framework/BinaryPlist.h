#pragma once

#include <QByteArray>
#include <QString>

// Binary property lists turned into the XML property-list text that the
// library's line parser reads: one element per line, indented by tabs, the top
// container opened by a line of its own ("<dict>").
namespace BinaryPlist {

// True when the bytes begin with the binary property-list signature.
bool IsBinary(const QByteArray& bytes);

// The XML text of a binary property list. Empty, with the reason in `error`,
// when the bytes are not a readable binary list.
QByteArray ToXml(const QByteArray& binary, QString* error = nullptr);

// Rewrites the file at `path` in place as XML text. False, with the reason in
// `error`, when it cannot be read, converted or written; the file is then left
// as it was.
bool ConvertFileToXml(const QString& path, QString* error = nullptr);

} // namespace BinaryPlist
