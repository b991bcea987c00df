#pragma once

#include "framework/XmlNode.h"
#include "library/core/VizuInterfaces.h"

#include <cstdint>
#include <memory>
#include <QString>
#include <QStringList>

class VizuBounds;

// A point of two real coordinates, with the text form "x,y", an XML element
// "location" (whole-number coordinates), moves kept inside a bounds and an
// order by y, then x.
class VizuLocation : public VizuValidObj,
                     public VizuCloneObj,
                     public VizuXMLObj,
                     public VizuEqualsObj,
                     public VizuPrintObj,
                     public VizuComparableObj
{
public:
    VizuLocation() = default;
    VizuLocation(double x, double y);
    // Reads "x,y"; any other text leaves the point at (0, 0).
    explicit VizuLocation(const QString& text);

    std::shared_ptr<VizuCloneObj> Clone() override;
    // Equal coordinates.
    bool Equals(const std::shared_ptr<VizuEqualsObj>& other) override;
    // The straight-line distance; 0, logged, for a nil location.
    virtual double GetDistance(const std::shared_ptr<VizuLocation>& other);
    virtual QString GetString();
    virtual double GetX();
    QStringList GetXMLChildTags() override;
    // A new, unattached element "location" with whole-number "x" and "y".
    XmlNode GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options) override;
    QStringList GetXMLTags() override;
    virtual double GetY();
    // Both coordinates equal once their fractions are dropped.
    virtual bool IsAtLocation(const std::shared_ptr<VizuLocation>& other);
    bool IsValid() override;
    // Reads "x" and "y" (fractions kept); a missing attribute gives 0.
    void Load(const XmlNode& node) override;
    // Toward the target by at most step, then kept inside bounds (may be nil).
    virtual void MoveTo(const std::shared_ptr<VizuLocation>& in_Loc, double step,
                        const std::shared_ptr<VizuBounds>& bounds);
    virtual void ShiftBy(double dx, double dy, const std::shared_ptr<VizuBounds>& bounds);
    // Sets the point, then clamps it into a copy of bounds (may be nil).
    virtual void ShiftTo(double x, double y, const std::shared_ptr<VizuBounds>& bounds);
    QString ToString() override;
    // The truncated difference of y, or when that is 0 of x; -1 for anything
    // that is not a valid location.
    int32_t Compare(const std::shared_ptr<VizuComparableObj>& other) override;

private:
    double p_X = 0;
    double p_Y = 0;
};
