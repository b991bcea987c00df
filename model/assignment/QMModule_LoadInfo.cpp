#include "model/assignment/QMModule_LoadInfo.h"

namespace QMModule_LoadInfo {

QString g_DocumentDefaultParagraphStyle;
QString g_DocumentDefaultParagraphManualStyle;
QString g_DocumentDefaultCharacterStyle;
QString g_DocumentDefaultCharacterManualStyle;
bool g_DocumentPref_FacingPages = false;
int32_t g_DocumentPref_PageWidth = 0;
int32_t g_DocumentPref_PageHeight = 0;

void Clear()
{
    g_DocumentDefaultParagraphStyle.clear();
    g_DocumentDefaultParagraphManualStyle.clear();
    g_DocumentDefaultCharacterStyle.clear();
    g_DocumentDefaultCharacterManualStyle.clear();
    g_DocumentPref_FacingPages = true;
    g_DocumentPref_PageHeight = -1;
    g_DocumentPref_PageWidth = -1;
}

} // namespace QMModule_LoadInfo
