/*
 * Tracks the nesting level and caches its line prefix: a level change empties the cache, and the
 * next read refills it.
 */
#include "library/data/VizuXMLExportOptions.h"

VizuXMLExportOptions::VizuXMLExportOptions(const QString& indent) : p_Indent(indent) {}

void VizuXMLExportOptions::DecrementLinePrefix()
{
    if (p_Indents == 0) return;
    p_IndentString.clear();
    --p_Indents;
}

QString VizuXMLExportOptions::GetLinePrefix()
{
    // At level 0 the cache stays empty, so no indent is returned.
    if (!p_IndentString.isEmpty() || p_Indents == 0) return p_IndentString;
    for (int32_t i = 1; i <= p_Indents; ++i)
        p_IndentString += p_Indent;
    return p_IndentString;
}

void VizuXMLExportOptions::IncrementLinePrefix()
{
    p_IndentString.clear();
    ++p_Indents;
}
