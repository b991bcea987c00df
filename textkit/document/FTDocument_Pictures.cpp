// The document's side of inline pictures: fitting them into the text area
// and the picture chosen for resizing.
#include "framework/Variant.h"
#include "FTDocument.h"
#include "textkit/base/FormattedText.h"
#include "textkit/base/FTException.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/FTPicture.h"

#include <algorithm>

// Scales an inline picture down to fit between the page margins unless the control's own check
// returns true, passes a document-wide size check on to the paragraphs, and drops the state of a
// picture being resized.
void FTDocument::checkPicture(const FTPicturePtr& picture)
{
    FTPicture& item = FTRequire(picture, QStringLiteral("The picture"));
    if (requireControl().checkPicture(picture)) return;
    const int32_t maxWidth =
        Variant::DoubleToInt32((getPageWidth() - getRightMargin() - getLeftMargin()) * 72);
    const int32_t maxHeight =
        Variant::DoubleToInt32((getPageHeight() - getBottomMargin() - getTopMargin()) * 72);
    const int32_t width = Variant::DoubleToInt32(item.getWidth(1.0, 0.0));
    const int32_t height = Variant::DoubleToInt32(item.getHeight(1.0));
    if (width <= maxWidth && height <= maxHeight) return;
    // The smaller ratio is used so that both sides fit: a picture of 800 by 900 in an area of 400
    // by 600 gives 0.5 and about 0.67, so 0.5 is passed.
    item.scalePicture(
        std::min(static_cast<double>(maxWidth) / width, static_cast<double>(maxHeight) / height));
}

void FTDocument::checkPictureSizes()
{
    for (const FTParagraphPtr& paragraph : paragraphs)
        paragraph->checkPictureSizes();
}

void FTDocument::clearResizePicture()
{
    resizePicture.reset();
    resizeParagraph.reset();
    resizeHandle = 0;
}
