#pragma once

#include <QString>

// Tests of a one-character text; any other length gives False.
namespace VizuConstUtil_Char {

// Carriage return or line feed (not the pair).
bool IsEOL(const QString& c);
// 0-9, A-F or a-f.
bool IsHex(const QString& c);
// 0-9 only.
bool IsNum(const QString& c);

} // namespace VizuConstUtil_Char
