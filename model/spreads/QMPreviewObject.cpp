/*
 * Keeps one rectangle in two forms, as fractions of a surface and as absolute edges for the
 * surface size set last, and turns each into the other. Moves and resizes change the absolute
 * edges and then write the fractions back, so the right surface size has to be stored before an
 * edit. A new surface size or UpdateAbsolute goes the other way for the edges that the locks
 * select. Ordering and equality read the fractions, hit tests the absolute values.
 */
#include "model/spreads/QMPreviewObject.h"

#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_Log.h"

#include <algorithm>
#include <cmath>

namespace {

int32_t Order(double a, double b)
{
    if (a < b) return -1;
    if (a > b) return 1;
    return 0;
}

bool IsSurfaceSize(const QString& method, double size)
{
    // Not a number already fails the first comparison, infinity only the second.
    if (size > 0 && std::isfinite(size)) return true;
    VizuModule_Log::LogWarning(method + QStringLiteral(" : The surface size isn't positive: ") +
                               Variant::NumberToText(size) + QStringLiteral("."));
    return false;
}

} // namespace

QMPreviewObjectPtr QMPreviewObject::New()
{
    auto preview = std::make_shared<QMPreviewObject>();
    preview->Constructor();
    return preview;
}

void QMPreviewObject::Constructor()
{
    // The base creates the four edge values, so it has to run before the SetRel calls below.
    QMRelativeBoundsObject::Constructor();
    p_GraphicsWidth = 1;
    p_GraphicsHeight = 1;
    p_Left->SetRel(0);
    p_Top->SetRel(0);
    p_Right->SetRel(1);
    p_Bottom->SetRel(1);
    p_ALeft = 0;
    p_ATop = 0;
    p_ARight = 1;
    p_ABottom = 1;
    p_AWidth = 1;
    p_AHeight = 1;
}

std::shared_ptr<VizuCloneObj> QMPreviewObject::Clone()
{
    auto copy = New();
    CloneInto(copy);
    return copy;
}

void QMPreviewObject::CloneInto(const QMPreviewObjectPtr& target)
{
    if (!target) return;
    QMRelativeBoundsObject::CloneInto(std::static_pointer_cast<QMRelativeBoundsObject>(target));
    target->p_ATop = p_ATop;
    target->p_ALeft = p_ALeft;
    target->p_ABottom = p_ABottom;
    target->p_ARight = p_ARight;
    target->p_AWidth = p_AWidth;
    target->p_AHeight = p_AHeight;
    target->p_Hover = p_Hover;
    target->p_Selected = p_Selected;
    target->p_Invisible = p_Invisible;
    target->p_LockTop = p_LockTop;
    target->p_LockLeft = p_LockLeft;
    target->p_LockBottom = p_LockBottom;
    target->p_LockRight = p_LockRight;
    target->p_LockHeight = p_LockHeight;
    target->p_LockWidth = p_LockWidth;
    target->p_GraphicsHeight = p_GraphicsHeight;
    target->p_GraphicsWidth = p_GraphicsWidth;
    target->p_SpreadID = p_SpreadID;
}

QMPreviewObjectPtr QMPreviewObject::OtherPreview(const QString& method, const std::shared_ptr<Object>& other)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(other), QStringLiteral("Other Preview Object"),
                                              true))
        return nullptr;
    return std::dynamic_pointer_cast<QMPreviewObject>(other);
}

int32_t QMPreviewObject::Compare(const std::shared_ptr<VizuComparableObj>& other)
{
    return Compare(other, LeftTop);
}

int32_t QMPreviewObject::Compare(const std::shared_ptr<VizuComparableObj>& other, int32_t sortType)
{
    const QMPreviewObjectPtr preview = OtherPreview(QStringLiteral("QMPreviewObject.Compare"), other);
    if (!preview) return -1;
    const int32_t leftOrder = Order(p_Left->GetRel(), preview->cp_Left()->GetRel());
    const int32_t topOrder = Order(p_Top->GetRel(), preview->cp_Top()->GetRel());
    switch (sortType) {
    case LeftTop:
        return leftOrder != 0 ? leftOrder : topOrder;
    case TopLeft:
        return topOrder != 0 ? topOrder : leftOrder;
    default:
        return 0;
    }
}

bool QMPreviewObject::Contains(double x, double y)
{
    return p_ALeft <= x && x <= p_ALeft + p_AWidth && p_ATop <= y && y <= p_ATop + p_AHeight;
}

void QMPreviewObject::Draw(Graphics*, double, double) {}

// Compare looks at left and top alone, so two rectangles with the same top left corner are equal
// whatever their sizes.
bool QMPreviewObject::Equals(const std::shared_ptr<VizuEqualsObj>& other)
{
    const QMPreviewObjectPtr preview = OtherPreview(QStringLiteral("QMPreviewObject.Equals"), other);
    return preview && Compare(preview) == 0;
}

Variant QMPreviewObject::GetPreviewType()
{
    return p_PreviewType;
}

void QMPreviewObject::SetPreviewType(const Variant& value)
{
    p_PreviewType = value;
}

void QMPreviewObject::MoveBy(double dx, double dy)
{
    p_ALeft += dx;
    p_ATop += dy;
    p_ARight += dx;
    p_ABottom += dy;
    // At a surface width of 200, a left edge moved from 20 to 30 goes from fraction 0.1 to 0.15.
    // Width and height stay, as opposite edges move by the same amount.
    p_Left->SetAbs(p_ALeft, p_GraphicsWidth);
    p_Top->SetAbs(p_ATop, p_GraphicsHeight);
    p_Right->SetAbs(p_ARight, p_GraphicsWidth);
    p_Bottom->SetAbs(p_ABottom, p_GraphicsHeight);
}

void QMPreviewObject::MoveTo(double x, double y)
{
    MoveBy(x - p_ALeft, y - p_ATop);
}

void QMPreviewObject::ResizeBy(double dw, double dh)
{
    p_ARight += dw;
    p_ABottom += dh;
    // With left 10 and right 30, a dw of -50 puts right at -20; the width is held at 1 and right
    // becomes 11, so the edges never cross.
    p_AWidth = std::max(1.0, p_ARight - p_ALeft);
    p_AHeight = std::max(1.0, p_ABottom - p_ATop);
    p_ARight = p_ALeft + p_AWidth;
    p_ABottom = p_ATop + p_AHeight;
    p_Right->SetAbs(p_ARight, p_GraphicsWidth);
    p_Bottom->SetAbs(p_ABottom, p_GraphicsHeight);
}

void QMPreviewObject::ResizeTo(double w, double h)
{
    ResizeBy(w - p_AWidth, h - p_AHeight);
}

void QMPreviewObject::SetGraphicsWidth(double w)
{
    // The same size again changes nothing, so fractions edited in the meantime are not carried
    // over to the absolute edges; UpdateAbsolute does that.
    if (w == p_GraphicsWidth) return;
    if (!IsSurfaceSize(QStringLiteral("QMPreviewObject.SetGraphicsWidth"), w)) return;
    p_GraphicsWidth = w;
    // Left is settled first because a locked width is measured from it. When the surface grows
    // from 100 to 200, a locked left at 10 moves to 20 and keeps fraction 0.1; an unlocked one
    // stays at 10 and its fraction becomes 0.05.
    if (p_LockLeft) p_ALeft = p_Left->GetAbs(w);
    p_Left->SetAbs(p_ALeft, w);
    // The width lock wins over the right lock. With neither, the absolute right edge stays and its
    // fraction changes.
    if (p_LockWidth) {
        p_ARight = p_ALeft + p_AWidth;
    } else if (p_LockRight) {
        p_ARight = p_Right->GetAbs(w);
        p_AWidth = std::max(1.0, p_ARight - p_ALeft);
    }
    p_Right->SetAbs(p_ARight, w);
}

void QMPreviewObject::SetGraphicsHeight(double h)
{
    if (h == p_GraphicsHeight) return;
    if (!IsSurfaceSize(QStringLiteral("QMPreviewObject.SetGraphicsHeight"), h)) return;
    p_GraphicsHeight = h;
    if (p_LockTop) p_ATop = p_Top->GetAbs(h);
    p_Top->SetAbs(p_ATop, h);
    if (p_LockHeight) {
        p_ABottom = p_ATop + p_AHeight;
    } else if (p_LockBottom) {
        p_ABottom = p_Bottom->GetAbs(h);
        p_AHeight = std::max(1.0, p_ABottom - p_ATop);
    }
    p_Bottom->SetAbs(p_ABottom, h);
}

// Unlike the size setters, this reads top and left from their fractions whatever their locks say,
// and writes no fraction. Without a lock on its size or far edge, an axis keeps its old bottom or
// right.
void QMPreviewObject::UpdateAbsolute()
{
    p_ATop = p_Top->GetAbs(p_GraphicsHeight);
    p_ALeft = p_Left->GetAbs(p_GraphicsWidth);
    if (p_LockHeight) {
        p_ABottom = p_ATop + p_AHeight;
    } else if (p_LockBottom) {
        p_ABottom = p_Bottom->GetAbs(p_GraphicsHeight);
        p_AHeight = std::max(1.0, p_ABottom - p_ATop);
        p_ABottom = p_ATop + p_AHeight;
    }
    if (p_LockWidth) {
        p_ARight = p_ALeft + p_AWidth;
    } else if (p_LockRight) {
        p_ARight = p_Right->GetAbs(p_GraphicsWidth);
        p_AWidth = std::max(1.0, p_ARight - p_ALeft);
        p_ARight = p_ALeft + p_AWidth;
    }
}
