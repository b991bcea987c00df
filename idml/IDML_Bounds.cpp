/*
 * Turns one attribute's text into the four edges of a bounds object. Both New overloads make an
 * empty object and finish it through Constructor. Clone starts from dummy edges of -1 and leaves
 * the filling to CloneInto.
 */
#include "idml/IDML_Bounds.h"

namespace {

const QString kGeometricBounds = QStringLiteral("GeometricBounds");

} // namespace

std::shared_ptr<IDML_Bounds> IDML_Bounds::New(double left, double top, double right, double bottom)
{
    auto bounds = std::make_shared<IDML_Bounds>();
    bounds->Constructor(left, top, right, bottom);
    return bounds;
}

std::shared_ptr<IDML_Bounds> IDML_Bounds::New(const XmlNode& node)
{
    auto bounds = std::make_shared<IDML_Bounds>();
    bounds->Constructor(node);
    return bounds;
}

QStringList IDML_Bounds::AttribKeys()
{
    // The check lets the key join the list just once, behind the base class's keys.
    if (!p_AttributesKeys.contains(kGeometricBounds, Qt::CaseInsensitive)) {
        VizuBounds::AttribKeys();
        p_AttributesKeys << kGeometricBounds;
    }
    return p_AttributesKeys;
}

void IDML_Bounds::Load(const XmlNode& node)
{
    VizuBounds::Load(node);
    // IDML orders the edges y1 x1 y2 x2 and separates them by single blanks.
    const QStringList parts = Attrib(kGeometricBounds).ToText().split(QLatin1Char(' '));
    // "10 20 110 220" gives top 10, left 20, bottom 110, right 220. A doubled blank yields a
    // fifth, empty part, and the edges stay as the base Load left them.
    if (parts.size() != 4) return;
    SetTop(Variant::TextToDouble(parts.at(0)));
    SetLeft(Variant::TextToDouble(parts.at(1)));
    SetBottom(Variant::TextToDouble(parts.at(2)));
    SetRight(Variant::TextToDouble(parts.at(3)));
}

std::shared_ptr<VizuCloneObj> IDML_Bounds::Clone()
{
    auto copy = New(-1, -1, -1, -1);
    CloneInto(copy);
    return copy;
}

void IDML_Bounds::Destructor()
{
    VizuBounds::Destructor();
}
