#include "app/application/QMConstUtil_Encodings.h"

namespace QMConstUtil_Encodings {

std::optional<QStringConverter::Encoding> g_Encoding_ListEntry;
std::optional<QStringConverter::Encoding> g_Encoding_CheckSum;
std::optional<QStringConverter::Encoding> g_Encoding_StyledChar;

void Setup()
{
    g_Encoding_ListEntry = QStringConverter::Utf8;
    g_Encoding_CheckSum = QStringConverter::Latin1;
    g_Encoding_StyledChar = QStringConverter::Utf8;
}

void Takedown()
{
    g_Encoding_ListEntry.reset();
    g_Encoding_CheckSum.reset();
    g_Encoding_StyledChar.reset();
}

} // namespace QMConstUtil_Encodings
