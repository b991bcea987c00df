#pragma once

#include <cstdint>

// Page size and margins in twips; the defaults are a US Letter page with
// one-inch margins.
struct RTFDocumentAttributes
{
    int32_t bottomMargin = 1440;
    int32_t leftMargin = 1440;
    int32_t pageHeight = 15840;
    int32_t pageWidth = 12240;
    int32_t rightMargin = 1440;
    int32_t topMargin = 1440;
};
