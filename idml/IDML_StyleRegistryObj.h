#pragma once

#include "framework/Variant.h"
#include "idml/IDML_Style.h"

#include <cstdint>

// What a story needs of the assignment's registry of styles and manual styles
// when it registers the local formatting of its ranges. The model's document
// styles (QMStyles) implement it.
class IDML_StyleRegistryObj : public virtual Object
{
public:
    // The count of held entries less one.
    virtual int32_t GetDataBound() = 0;
    virtual bool HasID(const Variant& id) = 0;
    // The first held style equal to the given one, else the given style after
    // adding it (under a fresh ID when asked, else its own). Nil when the add
    // is refused.
    virtual IDML_StylePtr AddOrFindStyle(const IDML_StylePtr& style, bool freshID) = 0;
};
