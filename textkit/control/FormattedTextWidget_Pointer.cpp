// The mouse pointer over the control: its shape (the I-beam over the text, the
// arrow over the bars), the marker it hovers over, and the plain enter, exit
// and move events passed on to the host.

#include "FormattedTextWidget.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/pictures/FTPicture.h"
#include "textkit/pictures/FTSpecialChar.h"

using VizuModule_Log::e_Guard;

void FormattedTextWidget::callMouseEnter()
{
    eventRaised(QStringLiteral("MouseEnter"), {});
    if (hostEvents().MouseEnter) hostEvents().MouseEnter();
}

void FormattedTextWidget::callMouseExit()
{
    setMouseCursor(std::nullopt);
    eventRaised(QStringLiteral("MouseExit"), {});
    if (hostEvents().MouseExit) hostEvents().MouseExit();
}

void FormattedTextWidget::callMouseMove(int32_t x, int32_t y)
{
    VizuModule_Log::Guard(QStringLiteral("FormattedText.callMouseMove"), e_Guard::Handler, [&] {
        setVisibleCursorState(true);
        eventRaised(QStringLiteral("MouseMove"), {QString::number(x), QString::number(y)});
        if (hostEvents().MouseMove) hostEvents().MouseMove(x, y);
        setMousePointer(x, y);
        setHoverSpecialChar(nullptr);
        FTDocument& document =
            FTRequire(getDoc(), QStringLiteral("FormattedText.callMouseMove: the document"));
        FTParagraphPtr paragraph;
        FTPicturePtr picture;
        if (!document.isPointInPicture(x, y, getYDisplayPosition(), getDisplayHeight(), paragraph, picture))
            return;
        if (const auto marker = std::dynamic_pointer_cast<FTSpecialChar>(picture)) {
            setHoverSpecialChar(marker);
            marker->callMouseMovement(x, y);
        }
    });
}

void FormattedTextWidget::setMousePointer(int32_t x, int32_t y)
{
    if (!m_focusState) return;
    if (m_vScrollbar && x >= width() - m_vScrollbar->width()) {
        setMouseCursor(std::nullopt);
        return;
    }
    if (m_hScrollbar && y >= height() - m_hScrollbar->height()) {
        setMouseCursor(std::nullopt);
        return;
    }
    // Never in resize mode: no handle or picture pointer to ask for.
    setMouseCursor(Qt::IBeamCursor);
}

void FormattedTextWidget::setHandleCursor(int32_t handle)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (handle) {
    case 5: // the middle of the right edge
        shape = Qt::SizeHorCursor;
        break;
    case 7: // the middle of the bottom edge
        shape = Qt::SizeVerCursor;
        break;
    case 8: // the bottom right corner
        shape = Qt::SizeFDiagCursor;
        break;
    default:
        return;
    }
    const FTDocumentPtr document = getDoc();
    FTRequire(document ? document->getResizePicture() : nullptr,
              QStringLiteral("FormattedText.setHandleCursor: the resize picture"))
        .setCursor(shape);
}
