#pragma once

#include "idml/IDML_Obj.h"
#include "library/geometry/VizuBounds.h"

#include <memory>

// The bounds of an IDML page element, read from its "GeometricBounds"
// attribute ("y1 x1 y2 x2"). The raw attribute text is kept beside the edges.
class IDML_Bounds : public VizuBounds, public IDML_Obj, public VizuDestroyableObj
{
public:
    static std::shared_ptr<IDML_Bounds> New(double left, double top, double right, double bottom);
    static std::shared_ptr<IDML_Bounds> New(const XmlNode& node);

    // A new IDML_Bounds with every attribute, "GeometricBounds" included.
    std::shared_ptr<VizuCloneObj> Clone() override;
    // The edges from "GeometricBounds" when it has exactly four parts.
    void Load(const XmlNode& node) override;
    // The four edges, then "GeometricBounds".
    QStringList AttribKeys() override;
    void Destructor() override;
};
