/*
 * Goes through a list of shared rectangles to answer size, hit-test, comparison and copy requests,
 * and to draw them. Draw sends each rectangle by its preview type to the normal, cell or footnote
 * routine, and these routines get their pixel rectangle from OutlineOf. The state flags choose the
 * colour or decide whether a frame appears, so they have to be set before Draw. The lock picture
 * is built at the first locked normal outline and reused by the same object afterwards.
 */
#include "model/spreads/QMStoryPreview.h"

#include "framework/Graphics.h"
#include "framework/Variant.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuModule_Graphics.h"
#include "library/ui/VizuResourcePictures.h"

#include <algorithm>
#include <optional>

namespace {

constexpr uint32_t kLockedSelected = 0x8B96B2;
constexpr uint32_t kSelected = 0x7EA8E5;
constexpr uint32_t kLockedHover = 0xD4D9F2;
constexpr uint32_t kHover = 0xC7DBFF;
constexpr uint32_t kLocked = 0xD5D5D5;
constexpr uint32_t kOverlay = 0xFF9DF4;
constexpr uint32_t kCellOrFootnote = 0x00FFC1;
constexpr uint32_t kLockSilhouette = 0xC0C0C0;
// Space around the lock in its picture, which also keeps it small in an outline.
constexpr int kLockMarginX = 50;
constexpr int kLockMarginY = 100;
// The outline stands this far outside its rectangle on every side.
constexpr int kOutlineInset = 5;

// A plain frame in the colour with the pen the caller set; the colour stays set.
void DrawFrame(Graphics* g, uint32_t colour, const QRect& outline)
{
    g->SetForeColor(colour);
    g->DrawRect(outline.left(), outline.top(), outline.width(), outline.height());
}

} // namespace

QMStoryPreviewPtr QMStoryPreview::New()
{
    // Clone comes through here too, so Constructor has run on a copy before its rectangles and
    // flags are filled in.
    auto preview = std::make_shared<QMStoryPreview>();
    preview->Constructor();
    return preview;
}

void QMStoryPreview::AddObject(const QMPreviewObjectPtr& object)
{
    p_Objects.push_back(object);
}

bool QMStoryPreview::HasObjects()
{
    return !p_Objects.empty();
}

double QMStoryPreview::GetMinDimension()
{
    // front() on an empty vector is undefined, so the empty case leaves first; -1 can't be taken
    // for a real size, because the absolute sizes are not negative.
    if (p_Objects.empty()) return -1;
    return std::min(p_Objects.front()->cp_AWidth(), p_Objects.front()->cp_AHeight());
}

void QMStoryPreview::SetGraphicsWidth(double w)
{
    // The rectangles belong to the page items as well, so the new size is seen there too.
    for (const QMPreviewObjectPtr& object : p_Objects)
        object->SetGraphicsWidth(w);
}

void QMStoryPreview::SetGraphicsHeight(double h)
{
    for (const QMPreviewObjectPtr& object : p_Objects)
        object->SetGraphicsHeight(h);
}

bool QMStoryPreview::Contains(double x, double y)
{
    // Stops at the first hit; an empty list contains no point.
    return std::any_of(p_Objects.begin(), p_Objects.end(),
                       [x, y](const QMPreviewObjectPtr& object) { return object->Contains(x, y); });
}

int32_t QMStoryPreview::Compare(const std::shared_ptr<VizuComparableObj>& other, int32_t sortType)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("QMStoryPreview.Compare"), Variant(other),
                                              QStringLiteral("Other Story Preview"), true))
        return -1;
    const QMStoryPreviewPtr preview = std::dynamic_pointer_cast<QMStoryPreview>(other);
    if (!preview) return -1;
    // A list of 2 against one of 5 compares pairs 0 and 1 and gives 0 if both match. For the same
    // reason an empty list equals any other valid story preview.
    const size_t count = std::min(p_Objects.size(), preview->p_Objects.size());
    for (size_t i = 0; i < count; ++i) {
        const int32_t order = p_Objects[i]->Compare(preview->p_Objects[i], sortType);
        if (order != 0) return order;
    }
    return 0;
}

std::shared_ptr<VizuCloneObj> QMStoryPreview::Clone()
{
    // The copy gets rectangles of its own, so a later SetGraphicsWidth on it leaves those of the
    // page items alone.
    auto copy = New();
    for (const QMPreviewObjectPtr& object : p_Objects)
        copy->AddObject(std::dynamic_pointer_cast<QMPreviewObject>(object->Clone()));
    copy->p_Locked = p_Locked;
    copy->p_Hover = p_Hover;
    copy->p_Selected = p_Selected;
    copy->p_StoryID = p_StoryID;
    return copy;
}

// ---- Drawing ------------------------------------------------------------------------------

bool QMStoryPreview::CheckLockImage()
{
    // The log names Draw even when the check was called from BuildLockedOverlay.
    static const QString method = QStringLiteral("QMStoryPreview.Draw");
    const QImage& lockImage = VizuResourcePictures::img_locked();
    return VizuConstUtil_Number::CheckPositiveNumber(method, lockImage.width() / 2,
                                                     QStringLiteral("Lock Image Width"), 0, -1) &&
           VizuConstUtil_Number::CheckPositiveNumber(method, lockImage.height() / 2,
                                                     QStringLiteral("Lock Image Height"), 0, -1);
}

bool QMStoryPreview::BuildLockedOverlay()
{
    // A failure leaves p_LockedOverlay empty, so a later draw tries again.
    if (!CheckLockImage()) return false;
    const QImage& lockImage = VizuResourcePictures::img_locked();
    // Integer halves: a 101 x 120 image gives 50 x 60, and with the margins on both sides a
    // picture of 150 x 260.
    const int w = lockImage.width() / 2;
    const int h = lockImage.height() / 2;
    // A new mask is white: transparent but where the lock is drawn dark.
    const PicturePtr picture = Picture::New(w + 2 * kLockMarginX, h + 2 * kLockMarginY);
    picture->SetMask(Picture::New(picture->Width(), picture->Height()));
    // An image one pixel wide or high has a half of 0; the lock is then left out and the picture
    // holds just its margins.
    if (w > 0 && h > 0) {
        // The lock goes to the same place and size in the picture and in its mask, so that the
        // mask's dark pixels lie exactly over the lock's.
        const Picture lock(lockImage);
        Graphics(*picture).DrawPicture(lock, kLockMarginX, kLockMarginY, w, h);
        Graphics(*picture->Mask(false)).DrawPicture(lock, kLockMarginX, kLockMarginY, w, h);
    }
    VizuModule_Graphics::ApplyTransparency(picture, 50, 0, 0, -1, -1);
    VizuModule_Graphics::ApplyOverlay(picture, kLockSilhouette, 100, 0, 0, -1, -1);
    // Kept once every step is done, so that an exception on the way leaves no half-made picture
    // behind.
    p_LockedOverlay = picture;
    return true;
}

void QMStoryPreview::Draw(Graphics* g, double x, double y, bool showOverlays)
{
    // Without a usable lock image nothing is drawn; the overlay itself is
    // built only for an outline that shows it.
    if (!p_LockedOverlay && !CheckLockImage()) return;
    for (const QMPreviewObjectPtr& object : p_Objects) {
        // OutlineOf adds 5 on every side, so an empty rectangle would otherwise still appear as a
        // 10 x 10 outline.
        if (object->IsAllZero()) continue;
        const int32_t type = object->GetPreviewType().ToInt32();
        switch (type) {
        case 2:
            DrawCellPreview(g, object, x, y);
            break;
        case 1:
            DrawFootnotePreview(g, object, x, y);
            break;
        case 0:
            DrawNormalPreview(g, object, x, y, showOverlays);
            break;
        default:
            // An unknown type costs its own outline; the rectangles after it are still drawn.
            VizuModule_Log::LogWarning(QStringLiteral("QMStoryPreview.Draw : Unprocessed Content Type: ") +
                                       QString::number(type));
            break;
        }
    }
}

bool QMStoryPreview::OutlineOf(const QString& method, const QMPreviewObjectPtr& object, double x, double y,
                               QRect* outline)
{
    // The conversion to whole pixels comes after the adding. A 100 x 40 rectangle at left 30, top
    // 20, drawn at (200, 10), gives an outline of 110 x 50 at (225, 25). On failure *outline stays
    // as the caller left it.
    const int32_t width = Variant::DoubleToInt32(object->cp_AWidth() + 2 * kOutlineInset);
    const int32_t height = Variant::DoubleToInt32(object->cp_AHeight() + 2 * kOutlineInset);
    if (!VizuConstUtil_Number::CheckPositiveNumber(method, width, QStringLiteral("Preview Width"), 0, -1) ||
        !VizuConstUtil_Number::CheckPositiveNumber(method, height, QStringLiteral("Preview Height"), 0, -1))
        return false;
    *outline = QRect(Variant::DoubleToInt32(x + object->cp_ALeft() - kOutlineInset),
                     Variant::DoubleToInt32(y + object->cp_ATop() - kOutlineInset), width, height);
    return true;
}

void QMStoryPreview::DrawNormalPreview(Graphics* g, const QMPreviewObjectPtr& object, double x, double y,
                                       bool showOverlays)
{
    // The order of the tests is the precedence: selected beats hover, hover beats plain locked,
    // and the overlay colour comes last. A story that is locked, selected and hovered gets
    // kLockedSelected. The locked pairs have to stand before their plain forms, or they would not
    // be reached.
    std::optional<uint32_t> colour;
    if (p_Locked && p_Selected)
        colour = kLockedSelected;
    else if (p_Selected)
        colour = kSelected;
    else if (p_Locked && p_Hover)
        colour = kLockedHover;
    else if (p_Hover)
        colour = kHover;
    else if (p_Locked)
        colour = kLocked;
    else if (showOverlays)
        colour = kOverlay;
    // Without a flag set and without showOverlays there is nothing to draw.
    if (!colour) return;
    QRect outline;
    if (!OutlineOf(QStringLiteral("QMStoryPreview.DrawNormalPreview"), object, x, y, &outline)) return;
    // The fill goes first, so that the frame lies on top of it untinted.
    VizuModule_Graphics::ApplyOverlay(g, *colour, 20, outline.left(), outline.top(), outline.width(),
                                      outline.height());
    DrawFrame(g, *colour, outline);
    // The picture is built here if it isn't there yet; if that fails, the outline stays without a
    // lock.
    if (p_Locked && (p_LockedOverlay || BuildLockedOverlay()))
        VizuModule_Graphics::DrawCenteredPicture(g, p_LockedOverlay, 1, outline.left(), outline.top(),
                                                 outline.width(), outline.height());
}

void QMStoryPreview::DrawSelectedFrame(Graphics* g, const QString& method, const QMPreviewObjectPtr& object,
                                       double x, double y)
{
    // Hover and lock play no part for cells and footnotes.
    if (!p_Selected) return;
    QRect outline;
    if (!OutlineOf(method, object, x, y, &outline)) return;
    DrawFrame(g, kCellOrFootnote, outline);
}

void QMStoryPreview::DrawCellPreview(Graphics* g, const QMPreviewObjectPtr& object, double x, double y)
{
    // The method name is passed on so that a size failure is logged under the routine that was
    // drawing.
    DrawSelectedFrame(g, QStringLiteral("QMStoryPreview.DrawCellPreview"), object, x, y);
}

void QMStoryPreview::DrawFootnotePreview(Graphics* g, const QMPreviewObjectPtr& object, double x, double y)
{
    DrawSelectedFrame(g, QStringLiteral("QMStoryPreview.DrawFootnotePreview"), object, x, y);
}
