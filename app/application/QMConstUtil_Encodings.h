#pragma once

#include <QStringConverter>

// Text encodings the program's parts share; empty until Setup.
namespace QMConstUtil_Encodings {

extern std::optional<QStringConverter::Encoding> g_Encoding_ListEntry;
extern std::optional<QStringConverter::Encoding> g_Encoding_CheckSum;
extern std::optional<QStringConverter::Encoding> g_Encoding_StyledChar;

void Setup();
void Takedown();

} // namespace QMConstUtil_Encodings
