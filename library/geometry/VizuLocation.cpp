#include "library/geometry/VizuLocation.h"

#include "framework/Variant.h"
#include "framework/XmlDocument.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_Strings.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/files/VizuModule_Log.h"
#include "library/geometry/VizuBounds.h"

#include <cmath>

VizuLocation::VizuLocation(double x, double y) : p_X(x), p_Y(y) {}

VizuLocation::VizuLocation(const QString& text)
{
    if (!VizuModule_Strings::Contains(text, QStringLiteral(","))) return;
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2) return;
    p_X = Variant::TextToDouble(parts[0]);
    p_Y = Variant::TextToDouble(parts[1]);
}

std::shared_ptr<VizuCloneObj> VizuLocation::Clone()
{
    return std::make_shared<VizuLocation>(p_X, p_Y);
}

bool VizuLocation::Equals(const std::shared_ptr<VizuEqualsObj>& other)
{
    const auto location = std::dynamic_pointer_cast<VizuLocation>(other);
    return location && location->p_X == p_X && location->p_Y == p_Y;
}

double VizuLocation::GetDistance(const std::shared_ptr<VizuLocation>& other)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("VizuLocation.GetDistance"), other,
                                              QStringLiteral("Location"), true))
        return 0;
    const double dx = other->p_X - p_X;
    const double dy = other->p_Y - p_Y;
    return std::sqrt(dx * dx + dy * dy);
}

QString VizuLocation::GetString()
{
    return Variant::NumberToText(p_X) + QLatin1Char(',') + Variant::NumberToText(p_Y);
}

QString VizuLocation::ToString()
{
    return GetString();
}

double VizuLocation::GetX()
{
    return p_X;
}

double VizuLocation::GetY()
{
    return p_Y;
}

bool VizuLocation::IsAtLocation(const std::shared_ptr<VizuLocation>& other)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("VizuLocation.IsAtLocation"), other,
                                              QStringLiteral("Location"), true))
        return false;
    return Variant::DoubleToInt32(p_X) == Variant::DoubleToInt32(other->p_X) &&
           Variant::DoubleToInt32(p_Y) == Variant::DoubleToInt32(other->p_Y);
}

bool VizuLocation::IsValid()
{
    return true;
}

QStringList VizuLocation::GetXMLTags()
{
    return {QStringLiteral("location")};
}

QStringList VizuLocation::GetXMLChildTags()
{
    return {};
}

XmlNode VizuLocation::GetXMLObject(XmlDocument& document, VizuXMLExportOptions&)
{
    const XmlNode element = document.CreateElement(QStringLiteral("location"));
    VizuConstUtil_XML::SetAttribute(element, QStringLiteral("x"), Variant::DoubleToInt32(p_X));
    VizuConstUtil_XML::SetAttribute(element, QStringLiteral("y"), Variant::DoubleToInt32(p_Y));
    return element;
}

void VizuLocation::Load(const XmlNode& node)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("VizuLocation.Load"), node.ToVariant(),
                                              QStringLiteral("XML Object"), true))
        return;
    p_X = VizuConstUtil_XML::GetAttributeValue(node, QStringLiteral("x")).ToDouble();
    p_Y = VizuConstUtil_XML::GetAttributeValue(node, QStringLiteral("y")).ToDouble();
}

void VizuLocation::MoveTo(const std::shared_ptr<VizuLocation>& in_Loc, double step,
                          const std::shared_ptr<VizuBounds>& bounds)
{
    if (!in_Loc) {
        VizuModule_Log::LogError(QStringLiteral("VizuLocation.MoveTo : in_Loc is nil."));
        return;
    }
    double dx = in_Loc->GetX() - GetX();
    double dy = in_Loc->GetY() - GetY();
    const double d = std::sqrt(dx * dx + dy * dy);
    if (step < d) {
        dx = step * dx / d;
        dy = step * dy / d;
    }
    ShiftBy(dx, dy, bounds);
}

void VizuLocation::ShiftBy(double dx, double dy, const std::shared_ptr<VizuBounds>& bounds)
{
    ShiftTo(p_X + dx, p_Y + dy, bounds);
}

void VizuLocation::ShiftTo(double x, double y, const std::shared_ptr<VizuBounds>& bounds)
{
    p_X = x;
    p_Y = y;
    if (!bounds) return;
    // The caller's bounds object is never touched.
    const auto limits = std::dynamic_pointer_cast<VizuBounds>(bounds->Clone());
    if (!limits) return;
    p_X = limits->GetContainingX(p_X);
    p_Y = limits->GetContainingY(p_Y);
}

int32_t VizuLocation::Compare(const std::shared_ptr<VizuComparableObj>& other)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("VizuLocation.Compare"), other,
                                              QStringLiteral("Other Location"), true))
        return -1;
    const auto location = std::dynamic_pointer_cast<VizuLocation>(other);
    if (!location) return -1;
    const int32_t r = Variant::DoubleToInt32(p_Y - location->p_Y);
    if (r != 0) return r;
    return Variant::DoubleToInt32(p_X - location->p_X);
}
