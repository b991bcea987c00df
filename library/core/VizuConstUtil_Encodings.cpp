#include "library/core/VizuConstUtil_Encodings.h"

namespace VizuConstUtil_Encodings {

Encoding g_Encoding_CheckSum;
Encoding g_Encoding_Language_Key;
Encoding g_Encoding_Language_Value;
Encoding g_Encoding_Pref;
Encoding g_Encoding_UTF;
Encoding g_Encoding_XML;
Encoding g_Encoding_File;

void Setup()
{
    g_Encoding_CheckSum = QStringConverter::Latin1;
    g_Encoding_Language_Key = QStringConverter::Utf8;
    g_Encoding_Language_Value = QStringConverter::Utf8;
    g_Encoding_Pref = QStringConverter::Utf8;
    g_Encoding_UTF = QStringConverter::Utf8;
    g_Encoding_XML = QStringConverter::Utf8;
    g_Encoding_File = QStringConverter::Utf8;
}

bool DebugCheckEncoding(const QString&, const QString&, const Encoding&)
{
    return true;
}

} // namespace VizuConstUtil_Encodings
