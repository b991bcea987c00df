#pragma once

#include <QString>

// The line feed and carriage return as one-character strings; empty until Setup.
namespace QMConstants_Char {

extern QString g_Char_LineFeed;
extern QString g_Char_CarriageReturn;

void Setup();
void Takedown();

} // namespace QMConstants_Char
