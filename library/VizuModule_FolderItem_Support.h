#pragma once

// Small helpers the file functions share. Interim: the text and random helpers
// stand in until the library's text modules are in place.

#include "framework/FolderItem.h"

#include <cstdint>
#include <QByteArray>
#include <QString>

namespace VizuModule_FolderItem::detail {

bool StartsWith(const QString& text, const QString& prefix);
// Anywhere in the text, letter case ignored.
bool Contains(const QString& text, const QString& part);
// Warning method + " : " + label + " is empty." and false for an empty text.
bool CheckString(const QString& method, const QString& text, const QString& label);
// Letters of both cases and digits.
QString GetRandomString(int32_t length);
// Decodes bytes read from a file by their byte-order mark (mark removed); bytes
// without a mark are read as UTF-8, the form the program writes.
QString ApplyBOM(const QByteArray& bytes);

} // namespace VizuModule_FolderItem::detail
