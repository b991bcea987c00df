#pragma once

#include <QString>

// The platform's line end: what written text files and XML layout use.
inline QString EndOfLine()
{
    return QStringLiteral("\n");
}
