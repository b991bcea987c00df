#include "library/core/VizuConstUtil_Char.h"

namespace VizuConstUtil_Char {

namespace {

// The code of a one-character text, or -1.
int OnlyCode(const QString& c)
{
    return c.size() == 1 ? c.at(0).unicode() : -1;
}

} // namespace

bool IsEOL(const QString& c)
{
    const int code = OnlyCode(c);
    return code == 13 || code == 10;
}

bool IsHex(const QString& c)
{
    const int code = OnlyCode(c);
    return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'F') || (code >= 'a' && code <= 'f');
}

bool IsNum(const QString& c)
{
    const int code = OnlyCode(c);
    return code >= '0' && code <= '9';
}

} // namespace VizuConstUtil_Char
