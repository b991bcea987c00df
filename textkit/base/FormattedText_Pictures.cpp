/*
 * Locates a picture by asking the document for its page and that page for the position, then
 * moving y up by the picture's height.
 */
#include "FormattedText.h"
#include "framework/Variant.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTPage.h"
#include "textkit/pictures/FTPicture.h"

bool FormattedText::findPictureCoordinates(const FTPicturePtr& picture, FTPagePtr& page, int32_t& x,
                                           int32_t& y) const
{
    const FTDocumentPtr document = getDoc();
    page = document ? document->findPageContainingPicture(picture.get()) : nullptr;
    // A missing document and a picture on no page both end here, with page null and x and y
    // zeroed.
    if (!page) {
        x = 0;
        y = 0;
        return false;
    }
    page->findPictureCoordinates(*picture, x, y);
    // Drawing records the baseline; the corner is the picture's height above it.
    y -= Variant::DoubleToInt32(picture->getHeight(getDisplayScale()));
    return true;
}
