#include "library/geometry/VizuBounds.h"

#include "framework/Exceptions.h"
#include "framework/XmlDocument.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/files/VizuModule_Log.h"

#include <algorithm>
#include <QPainter>

namespace {

const QString kLeft = QStringLiteral("left");
const QString kTop = QStringLiteral("top");
const QString kRight = QStringLiteral("right");
const QString kBottom = QStringLiteral("bottom");

void LogInvalidKey(const QString& key)
{
    VizuModule_Log::LogError(QStringLiteral("VizuBounds.Attrib : Invalid VizuBounds attribute: ") + key);
}

QPainter& RequirePainter(QPainter* g)
{
    if (!g) throw NilObjectException(QStringLiteral("No graphics context"));
    return *g;
}

} // namespace

std::shared_ptr<VizuBounds> VizuBounds::New(double left, double top, double right, double bottom)
{
    auto bounds = std::make_shared<VizuBounds>();
    bounds->Constructor(left, top, right, bottom);
    return bounds;
}

std::shared_ptr<VizuBounds> VizuBounds::New(const XmlNode& node)
{
    auto bounds = std::make_shared<VizuBounds>();
    bounds->Constructor(node);
    return bounds;
}

void VizuBounds::Constructor(double left, double top, double right, double bottom)
{
    p_Attributes = std::make_shared<Dictionary>();
    SetLeft(left);
    SetTop(top);
    SetRight(right);
    SetBottom(bottom);
}

void VizuBounds::Constructor(const XmlNode& node)
{
    p_Attributes = std::make_shared<Dictionary>();
    Load(node);
}

// ---- Attributes ------------------------------------------------------------

QStringList VizuBounds::AttribKeys()
{
    if (p_AttributesKeys.isEmpty()) p_AttributesKeys << kLeft << kTop << kRight << kBottom;
    return p_AttributesKeys;
}

Variant VizuBounds::Attrib(const QString& key)
{
    if (!p_Attributes) throw NilObjectException(QStringLiteral("VizuBounds has no attributes"));
    if (!p_Attributes->HasKey(key)) {
        LogInvalidKey(key);
        return Variant(QString());
    }
    return Variant(p_Attributes->Value(key).ToText());
}

void VizuBounds::Attrib(const QString& key, const Variant& value)
{
    if (!AttribKeys().contains(key, Qt::CaseInsensitive)) {
        LogInvalidKey(key);
        return;
    }
    if (!p_Attributes) throw NilObjectException(QStringLiteral("VizuBounds has no attributes"));
    p_Attributes->SetValue(key, value);
}

double VizuBounds::Edge(const QString& key)
{
    return Variant::TextToDouble(Attrib(key).ToText());
}

void VizuBounds::SetEdge(const QString& key, double value)
{
    Attrib(key, Variant(value));
}

double VizuBounds::cp_X1()
{
    return Edge(kLeft);
}
void VizuBounds::cp_X1(double value)
{
    SetEdge(kLeft, value);
}
double VizuBounds::cp_Left()
{
    return Edge(kLeft);
}
void VizuBounds::cp_Left(double value)
{
    SetEdge(kLeft, value);
}
double VizuBounds::cp_Y1()
{
    return Edge(kTop);
}
void VizuBounds::cp_Y1(double value)
{
    SetEdge(kTop, value);
}
double VizuBounds::cp_Top()
{
    return Edge(kTop);
}
void VizuBounds::cp_Top(double value)
{
    SetEdge(kTop, value);
}
double VizuBounds::cp_X2()
{
    return Edge(kRight);
}
void VizuBounds::cp_X2(double value)
{
    SetEdge(kRight, value);
}
double VizuBounds::cp_Right()
{
    return Edge(kRight);
}
void VizuBounds::cp_Right(double value)
{
    SetEdge(kRight, value);
}
double VizuBounds::cp_Y2()
{
    return Edge(kBottom);
}
void VizuBounds::cp_Y2(double value)
{
    SetEdge(kBottom, value);
}
double VizuBounds::cp_Bottom()
{
    return Edge(kBottom);
}
void VizuBounds::cp_Bottom(double value)
{
    SetEdge(kBottom, value);
}
double VizuBounds::cp_CenterX()
{
    return (cp_Left() + cp_Right()) / 2;
}
void VizuBounds::cp_CenterX(double) {}
double VizuBounds::cp_CenterY()
{
    return (cp_Top() + cp_Bottom()) / 2;
}
void VizuBounds::cp_CenterY(double) {}
double VizuBounds::cp_Width()
{
    return cp_Right() - cp_Left();
}
void VizuBounds::cp_Width(double) {}
double VizuBounds::cp_Height()
{
    return cp_Bottom() - cp_Top();
}
void VizuBounds::cp_Height(double) {}

double VizuBounds::GetTop()
{
    return cp_Top();
}
double VizuBounds::GetLeft()
{
    return cp_Left();
}
double VizuBounds::GetBottom()
{
    return cp_Bottom();
}
double VizuBounds::GetRight()
{
    return cp_Right();
}
double VizuBounds::GetWidth()
{
    return cp_Width();
}
double VizuBounds::GetHeight()
{
    return cp_Height();
}
void VizuBounds::SetLeft(double value)
{
    cp_Left(value);
}
void VizuBounds::SetRight(double value)
{
    cp_Right(value);
}
void VizuBounds::SetBottom(double value)
{
    cp_Bottom(value);
}
void VizuBounds::SetTop(double value)
{
    cp_Top(value);
}

// ---- XML ---------------------------------------------------------------------

QStringList VizuBounds::GetXMLTags()
{
    return {QStringLiteral("bounds")};
}

QStringList VizuBounds::GetXMLChildTags()
{
    return {};
}

XmlNode VizuBounds::GetXMLObject(XmlDocument& document, VizuXMLExportOptions&)
{
    XmlNode element = document.CreateElement(QStringLiteral("bounds"));
    // Number texts need no escaping.
    for (const QString& key : AttribKeys()) {
        const QString value = Attrib(key).ToText();
        if (!value.isEmpty()) element.SetAttribute(key, value);
    }
    return element;
}

void VizuBounds::Load(const XmlNode& node)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("VizuBounds.Load"), node.ToVariant(),
                                              QStringLiteral("XML Object"), true))
        return;
    for (const QString& key : AttribKeys())
        Attrib(key, VizuConstUtil_XML::GetAttributeValue(node, key));
    Correct_Bounds();
}

void VizuBounds::Correct_Bounds()
{
    const int32_t left = Attrib(kLeft).ToInt32();
    const int32_t right = Attrib(kRight).ToInt32();
    Attrib(kLeft, Variant(std::min(left, right)));
    Attrib(kRight, Variant(std::max(left, right)));
    const int32_t top = Attrib(kTop).ToInt32();
    const int32_t bottom = Attrib(kBottom).ToInt32();
    Attrib(kTop, Variant(std::min(top, bottom)));
    Attrib(kBottom, Variant(std::max(top, bottom)));
}

// ---- Equality, cloning, validity --------------------------------------------

bool VizuBounds::Equals(const std::shared_ptr<VizuEqualsObj>& other)
{
    const auto bounds = std::dynamic_pointer_cast<VizuBounds>(other);
    if (!bounds) return false;
    for (const QString& key : AttribKeys()) {
        if (bounds->Attrib(key).ToText().compare(Attrib(key).ToText(), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

bool VizuBounds::IsZero()
{
    return VizuConstUtil_Number::Matches(GetLeft(), GetRight()) ||
           VizuConstUtil_Number::Matches(GetTop(), GetBottom());
}

std::shared_ptr<VizuCloneObj> VizuBounds::Clone()
{
    auto copy = New(-1, -1, -1, -1);
    CloneInto(copy);
    return copy;
}

void VizuBounds::CloneInto(const std::shared_ptr<VizuBounds>& target)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("VizuBounds.CloneInto"), target,
                                              QStringLiteral("Cloned VizuBounds Object"), true))
        return;
    for (const QString& key : AttribKeys())
        target->Attrib(key, Attrib(key));
}

bool VizuBounds::IsValid()
{
    return VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("VizuBounds.IsValid"), p_Attributes,
                                                QStringLiteral("Bounds Attributes Dictionary"), true);
}

void VizuBounds::Destructor()
{
    p_AttributesKeys.clear();
    if (!p_Attributes) return;
    p_Attributes->Clear();
    p_Attributes.reset();
}

QString VizuBounds::ToString()
{
    return QStringLiteral("[ ") + Variant::NumberToText(GetLeft()) + QStringLiteral(", ") +
           Variant::NumberToText(GetTop()) + QStringLiteral(", ") + Variant::NumberToText(GetRight()) +
           QStringLiteral(", ") + Variant::NumberToText(GetBottom()) + QStringLiteral(" ]");
}

// ---- Geometry ----------------------------------------------------------------

bool VizuBounds::Contains(double x, double y)
{
    return GetLeft() <= x && x <= GetRight() && GetTop() <= y && y <= GetBottom();
}

double VizuBounds::GetContainingX(double x)
{
    if (x < GetLeft()) return GetLeft();
    if (x > GetRight()) return GetRight();
    return x;
}

double VizuBounds::GetContainingY(double y)
{
    if (y < GetTop()) return GetTop();
    if (y > GetBottom()) return GetBottom();
    return y;
}

double VizuBounds::GetWinLeft(double position, double size, double snap)
{
    if (position + size >= GetRight()) return GetRight() - size;
    if (GetLeft() < position && position - snap <= GetLeft()) return GetLeft();
    return position;
}

double VizuBounds::GetWinTop(double position, double size, double snap)
{
    if (position + size >= GetBottom()) return GetBottom() - size;
    if (GetTop() < position && position - snap <= GetTop()) return GetTop();
    return position;
}

double VizuBounds::GetWinRight(double position, double size, double snap)
{
    if (position - size <= GetLeft()) return GetLeft() + size;
    if (position < GetRight() && position + snap >= GetRight()) return GetRight();
    return position;
}

double VizuBounds::GetWinBottom(double position, double size, double snap)
{
    if (position - size <= GetTop()) return GetTop() + size;
    if (position < GetBottom() && position + snap >= GetBottom()) return GetBottom();
    return position;
}

void VizuBounds::Zoom(double factor)
{
    SetLeft(GetLeft() * factor);
    SetTop(GetTop() * factor);
    SetRight(GetRight() * factor);
    SetBottom(GetBottom() * factor);
}

QRect VizuBounds::PixelRect()
{
    return QRect(Variant::DoubleToInt32(GetLeft()), Variant::DoubleToInt32(GetTop()),
                 Variant::DoubleToInt32(GetWidth()), Variant::DoubleToInt32(GetHeight()));
}

void VizuBounds::DrawRect(QPainter* g)
{
    QPainter& painter = RequirePainter(g);
    const QRect rect = PixelRect();
    if (rect.width() < 1 || rect.height() < 1) return;
    // The outline covers exactly width by height pixels, as the fill does.
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

void VizuBounds::FillRect(QPainter* g)
{
    QPainter& painter = RequirePainter(g);
    // The painter's current colour is its pen's.
    painter.fillRect(PixelRect(), painter.pen().color());
}
