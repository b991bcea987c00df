// The picture under a point or at a position, the page and paragraph that
// hold a picture, and the one picture kept in resize mode with its paragraph
// and the handle under the pointer.

#include "framework/Variant.h"
#include "textkit/base/FormattedText.h"
#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTPage.h"
#include "textkit/lines/FTParagraphProxy.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/FTPicture.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The picture-class item (markers and inline objects too) of the paragraph
// that ends at or after the character; none for any other item.
FTPicturePtr PictureItem(FTParagraph& paragraph, int32_t character)
{
    // The lookup goes by character positions, so these are brought up to date first.
    paragraph.updatePositions(false);
    return std::dynamic_pointer_cast<FTPicture>(
        paragraph.getItem(paragraph.findPictureItem(FTItemPosition(character))));
}

} // namespace

// What the two results hold after false depends on the way out: a point right of the page width or
// below the last visible page leaves the caller's values alone, while a point that merely hits no
// picture clears both. Callers should go by the return value.
bool FTDocument::isPointInPicture(int32_t x, int32_t y, int32_t scroll, int32_t height,
                                  FTParagraphPtr& paragraph, FTPicturePtr& picture)
{
    const FormattedText& control = requireControl();
    const int32_t scrolled = std::abs(scroll);
    const int32_t last = std::min(findVisiblePage(scrolled + height), getNumberOfPages() - 1);
    const double scale = control.getDisplayScale();
    const int32_t pageWidth = Variant::DoubleToInt32(getPageWidthLength() * scale);
    const int32_t pageIndex = findVisiblePage(scrolled + y);
    // The horizontal scroll position plays no part here.
    if (pageWidth < x || last < pageIndex) return false;
    const FTPagePtr page = getPage(pageIndex);
    int32_t unused = 0;
    int32_t px = 0;
    int32_t py = 0;
    control.convertControlToPageCoordinates(x, y, unused, px, py);
    const std::shared_ptr<FTParagraphProxy> slice = page ? page->findParagraph(px, py, scale, true) : nullptr;
    if (!slice) {
        paragraph.reset();
        picture.reset();
        return false;
    }
    // Items were last drawn relative to the visible area in normal view.
    if (!control.isPageViewMode()) py -= scrolled;
    picture = slice->isPointInPicture(px, py, scale);
    paragraph = picture ? slice->getParent() : nullptr;
    return picture != nullptr;
}

// The offset is used as a character number, which names the character just before the position:
// offset 5 asks for character 5. setResizePictureAtOffset adds 1 and so asks for the one after it.
FTPicturePtr FTDocument::getPictureAtOffset(const FTInsertionOffset& position) const
{
    FTParagraph& paragraph = FTRequire(getParagraph(position.paragraph),
                                       QStringLiteral("FTDocument.getPictureAtOffset: paragraph"));
    return PictureItem(paragraph, position.offset);
}

FTPagePtr FTDocument::findPageContainingPicture(const FTPicture* picture) const
{
    if (!picture) return nullptr;
    for (const FTPagePtr& page : pages)
        if (page->containsPicture(*picture)) return page;
    return nullptr;
}

// Unlike the page search, which answers null for a null picture, this one demands a picture as
// soon as there is a paragraph to look in.
FTParagraphPtr FTDocument::findParagraphContainingPicture(const FTPicture* picture) const
{
    for (const FTParagraphPtr& paragraph : paragraphs)
        if (paragraph->containsPicture(
                FTRequire(picture, QStringLiteral("FTDocument.findParagraphContainingPicture: the picture"))))
            return paragraph;
    return nullptr;
}

// Brings the state to nothing chosen, with -1 as the handle. Only the kept paragraph is told to
// deselect its pictures, so that must happen before its pointer is dropped.
void FTDocument::setResizePicture()
{
    if (resizeParagraph) resizeParagraph->deselectResizePictures();
    resizePicture.reset();
    resizeParagraph.reset();
    resizeHandle = -1;
}

void FTDocument::setResizePicture(const FTPicturePtr& picture, const FTParagraphPtr& paragraph)
{
    if (requireControl().ReadOnly) return;
    FTPicture& chosen = FTRequire(picture, QStringLiteral("FTDocument.setResizePicture: the picture"));
    const FTParagraph& owner =
        FTRequire(paragraph, QStringLiteral("FTDocument.setResizePicture: the paragraph"));
    resizePicture = picture;
    resizeParagraph = paragraph;
    // No pointer position is known here, so the handle is set rather than looked up as in the
    // overload with x and y.
    resizeHandle = 0;
    chosen.setResizeMode(true);
    // An empty selection just after the picture: its character number is
    // the offset behind it.
    const int32_t index = owner.getAbsoluteIndex();
    const int32_t after = chosen.getStartPosition();
    // With both ends equal selectSegment takes its empty-range path: it removes a standing
    // selection and puts the caret there. A picture at character 4 gets the caret at offset 4.
    selectSegment(index, after, index, after);
}

// Puts the picture in resize mode and works out the handle under the pointer, but leaves caret and
// selection alone; the overload with an offset adds that step.
void FTDocument::setResizePicture(const FTPicturePtr& picture, const FTParagraphPtr& paragraph, int32_t x,
                                  int32_t y)
{
    const FormattedText& control = requireControl();
    if (control.ReadOnly) return;
    FTPicture& chosen = FTRequire(picture, QStringLiteral("FTDocument.setResizePicture: the picture"));
    FTPagePtr page;
    int32_t left = 0;
    int32_t top = 0;
    control.findPictureCoordinates(picture, page, left, top);
    const double scale = control.getScale();
    resizePicture = picture;
    resizeParagraph = paragraph;
    // The point from the picture's top left corner, both as the display drew them.
    const QPoint origin = control.getDisplayOrigin();
    int32_t dx = x - origin.x() - left;
    int32_t dy = y - origin.y() - top;
    if (control.isPageViewMode()) {
        int32_t pageIndex = 0;
        int32_t pageX = 0;
        int32_t pageY = 0;
        control.convertControlToPageCoordinates(x, y, pageIndex, pageX, pageY);
        dx = pageX - left;
        dy = pageY - top;
    } else if (scale < 1.0) {
        // The picture's corner is unscaled here, so the pointer is scaled back before the corner
        // is taken off: 150 from the origin at scale 0.5 becomes 300, and a left of 200 gives a dx
        // of 100.
        dx = Variant::DoubleToInt32((x - origin.x()) / scale - left);
        dy = Variant::DoubleToInt32((y - origin.y()) / scale - top);
    }
    resizeHandle = chosen.isPointInHandle(dx, dy);
    chosen.setResizeMode(true);
}

// The lookup decides what happens: no item leaves the state as it is, an item that is no picture
// drops the chosen one, and the picture already chosen keeps its handle while the caret keeps its
// place.
void FTDocument::setResizePicture(const FTParagraphPtr& paragraph, int32_t offset, int32_t x, int32_t y)
{
    if (requireControl().ReadOnly || !paragraph) return;
    paragraph->updatePositions(false);
    const FTObjectPtr item = paragraph->getItem(paragraph->findPictureItem(FTItemPosition(offset)));
    if (!item) return;
    const auto picture = std::dynamic_pointer_cast<FTPicture>(item);
    if (!picture) {
        setResizePicture();
        return;
    }
    if (picture == resizePicture) return;
    setResizePicture(picture, paragraph, x, y);
    resizePicture->setResizeMode(true);
    const int32_t index = paragraph->getAbsoluteIndex();
    const int32_t after = picture->getStartPosition();
    selectSegment(index, after, index, after);
}

void FTDocument::setResizePictureAtOffset(const FTInsertionOffset& position)
{
    const FTParagraphPtr paragraph = getParagraph(position.paragraph);
    const FTPicturePtr picture =
        PictureItem(FTRequire(paragraph, QStringLiteral("FTDocument.setResizePictureAtOffset: paragraph")),
                    position.offset + 1);
    // This comes before the read-only test, so a read-only control still forgets its picture when
    // the position has none.
    if (!picture) {
        // Pictures keep their own flags here.
        resizePicture.reset();
        resizeParagraph.reset();
        resizeHandle = -1;
        return;
    }
    // Read-only: no picture goes into resize mode, the state stays.
    if (requireControl().ReadOnly) return;
    if (picture != resizePicture) setResizePicture(picture, paragraph);
    if (resizePicture) resizePicture->setResizeMode(true);
}

// While a picture is chosen, every paragraph is told to deselect, not just the one kept with it.
// The closing call resets the kept state in either case.
void FTDocument::deselectResizePictures()
{
    if (resizePicture)
        for (const FTParagraphPtr& paragraph : paragraphs)
            paragraph->deselectResizePictures();
    setResizePicture();
}

// The first paragraph that reports a picture in resize mode wins. It is taken over through
// setResizePicture, so in a read-only control the kept picture stays as it was.
void FTDocument::findResizeModePicture(int32_t x, int32_t y)
{
    for (const FTParagraphPtr& paragraph : paragraphs) {
        if (const FTPicturePtr picture = paragraph->hasResizeModePicture()) {
            setResizePicture(picture, paragraph, x, y);
            return;
        }
    }
    clearResizePicture();
}
