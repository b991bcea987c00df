#pragma once

#include "framework/Variant.h"
#include "library/core/VizuInterfaces.h"

#include <QString>

// Base of the IDML model objects that carry an identifier: an element's self
// identifier, an applied style's reference or a style's name.
class IDML_Data : public VizuIDObj, public VizuValidObj
{
public:
    // The identifier as a text variant.
    Variant GetID() override;
    // Always True here; subclasses tell their own completeness.
    bool IsValid() override;
    // The identifier becomes the value's text form (419 becomes "419").
    void SetID(const Variant& id) override;

    QString cp_ID() const { return p_ID; }
    void cp_ID(const QString& id) { p_ID = id; }

protected:
    QString p_ID;
};
