#pragma once

// Where a press on a text control lands in the gap at an offset: the middle
// of the caret's rectangle there. The caret is left where it stood.

#include "textkit/control/FormattedTextWidget.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"

#include <cstdint>
#include <QPoint>
#include <QRect>

namespace qmtest {

inline QPoint GapPoint(FormattedTextWidget& control, int32_t paragraph, int32_t offset)
{
    FTDocument& document = *control.getDoc();
    const FTInsertionOffsetPtr caret = document.getInsertionOffset();
    document.setInsertionPoint(paragraph, offset, true);
    const QRect rectangle = control.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    document.setInsertionPoint(caret.get(), true);
    return {rectangle.x(), rectangle.y() + rectangle.height() / 2};
}

} // namespace qmtest
