// The guard the text control asks before an edit removes text: markers that
// stand for content outside the story must not be deleted.
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "QMModule_FTC.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTTextPositions.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/FTSpecialChar.h"

#include <algorithm>
#include <QCoreApplication>
#include <QMetaObject>
#include <utility>

namespace QMModule_FTC {

namespace {

constexpr int32_t kWarningWidth = 500;

// Main thread only: a warning already waits for the event loop.
bool g_warningPending = false;

void ShowWarning(const QString& textKey)
{
    VizuGUIConstUtil_UI::ShowOptionalDialog(kWarningWidth, VizuGUIConstUtil_UI::g_Icon_Warning, textKey,
                                            false, QStringLiteral("OK"), QString(), QString(),
                                            kNeverShowCannotDeleteCharacter.Key(), false);
}

// The warning waits until the control's handler has dropped the edit and
// returned: a modal dialog runs the event loop, whose timers must not find an
// edit half done. Refusals before it shows share one warning.
void OfferWarning(const QString& textKey)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        ShowWarning(textKey);
        return;
    }
    if (g_warningPending) return;
    g_warningPending = true;
    QMetaObject::invokeMethod(
        app,
        [textKey] {
            g_warningPending = false;
            ShowWarning(textKey);
        },
        Qt::QueuedConnection);
}

// The characters after start up to end; a caret (both ends equal) stands for
// the character before it.
bool RangeCanBeDeleted(const FTDocument& document, FTParagraph& first, int32_t startOffset, FTParagraph& last,
                       int32_t endOffset)
{
    if (first.getId() == last.getId()) {
        if (startOffset == endOffset) return CanDelete(first, startOffset, startOffset);
        return CanDelete(first, startOffset + 1, endOffset);
    }
    for (int32_t index = last.getAbsoluteIndex() - 1; index >= 0; --index) {
        const FTParagraphPtr middle = document.getParagraph(index);
        if (!middle || middle->getId() == first.getId()) break;
        if (!CanDelete(*middle, -1, -1)) return false;
    }
    return CanDelete(first, startOffset + 1, -1) && CanDelete(last, 1, endOffset);
}

} // namespace

bool CanDelete(FTDocument& document, const FTInsertionOffsetPtr& start, const FTInsertionOffsetPtr& end)
{
    FTInsertionOffsetPtr from = start;
    FTInsertionOffsetPtr to = end;
    if (!from || !to) {
        if (!document.isSelected(false)) return true;
        document.getSelectionRange(from, to);
    }
    if (!from || !to) return true;
    // The deletion orders the ends; the guard looks at the same range.
    if (from->compare(to.get()) > 0) std::swap(from, to);
    const FTParagraphPtr first = document.getParagraph(from->paragraph);
    const FTParagraphPtr last = document.getParagraph(to->paragraph);
    if (!first || !last || RangeCanBeDeleted(document, *first, from->offset, *last, to->offset)) return true;
    OfferWarning(document.isSelected(false) ? QStringLiteral("CannotDeleteSelection")
                                            : QStringLiteral("CannotDeleteCharacter"));
    return false;
}

bool CanDelete(FTParagraph& paragraph, int32_t from, int32_t to)
{
    const int32_t length = paragraph.getLength();
    from = std::max(from, 1);
    if (to < 0 || to > length) to = length;
    if (to < from) return true;
    paragraph.updatePositions(false);
    int32_t first = 0;
    int32_t last = 0;
    int32_t inItem = 0;
    paragraph.findRunItem(FTItemPosition(from), first, inItem);
    paragraph.findRunItem(FTItemPosition(to), last, inItem);
    if (first < 0 || last < 0) return true;
    for (int32_t index = last; index >= first; --index) {
        const auto marker = std::dynamic_pointer_cast<FTSpecialChar>(paragraph.getItem(index));
        if (marker && !marker->CanDelete()) return false;
    }
    return true;
}

} // namespace QMModule_FTC
