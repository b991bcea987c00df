#pragma once

#include "framework/Object.h"

#include <cstdint>
#include <QString>

// The indentation state of one XML write: a level (never below 0) and the
// line prefix it gives, the indent unit repeated level times. One object per
// written document, passed down through every writer.
class VizuXMLExportOptions : public Object
{
public:
    explicit VizuXMLExportOptions(const QString& indent);

    virtual void DecrementLinePrefix();
    virtual QString GetLinePrefix();
    virtual void IncrementLinePrefix();

    int32_t p_Indents = 0;
    // Cache of the line prefix; empty when it must be rebuilt.
    QString p_IndentString;
    const QString p_Indent;
};
