#pragma once

#include "framework/Object.h"

#include <cstdint>
#include <QString>

// What a story needs of the assignment's registry of combined styles: the
// integer ID of the combined style for a paragraph style, paragraph manual
// style, character style and character manual style (each an ID text, empty
// for no manual style). The same four texts always give the same ID, 1 or
// more (-1 when no combined style could be made). The model's combined-style
// registry (QMCombStyles) implements it.
class IDML_CombStyleRegistryObj : public virtual Object
{
public:
    virtual int32_t GetCombinedStyleID(const QString& paragraphStyleID, const QString& paragraphManualStyleID,
                                       const QString& characterStyleID,
                                       const QString& characterManualStyleID) = 0;
};
