// The six Edit commands, the clipboard's two flavours (the kit's own XML and
// plain text) and the Edit menu's entries while the control has the focus.

#include "FormattedTextWidget.h"
#include "framework/MenuItem.h"
#include "library/files/VizuModule_Log.h"
#include "textkit/base/FTException.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/runs/FTStyleRun.h"
#include "textkit/undo/FTCUndoManager.h"

#include <algorithm>
#include <exception>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

FTDocument& Document(const FTDocumentPtr& document, const char* method)
{
    return FTRequire(document, QStringLiteral("FormattedText.") + QLatin1String(method) +
                                   QStringLiteral(": the document"));
}

// The first entry of the name anywhere below the root; nil.
MenuItemPtr FindEntry(const MenuItem& root, const QString& name)
{
    for (int32_t i = 0; i < root.Count(); ++i) {
        const MenuItemPtr& child = root.Item(i);
        if (child->Name().compare(name, Qt::CaseInsensitive) == 0) return child;
        if (MenuItemPtr found = FindEntry(*child, name)) return found;
    }
    return nullptr;
}

// One past a paragraph's text is its end.
void ClampToText(FTInsertionOffset& position)
{
    if (const FTParagraphPtr paragraph = position.getParagraph())
        position.offset = std::min(position.offset, paragraph->getLength());
}

QClipboard* Clipboard()
{
    return QGuiApplication::clipboard();
}

} // namespace

// ---- The flavours ---------------------------------------------------------------------------

QMimeData* FormattedTextWidget::makeSelectionData()
{
    FTDocument& document = Document(getDoc(), "makeSelectionData");
    if (!document.isSelected(false)) return nullptr;
    FTInsertionOffsetPtr start;
    FTInsertionOffsetPtr end;
    document.getSelectionRange(start, end);
    auto* data = new QMimeData;
    data->setData(kKitXmlMimeType, document.getXML(start.get(), end.get()).toUtf8());
    // Other programs here end lines with a line feed, not the kit's return.
    data->setText(document.getText(start.get(), end.get()).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    return data;
}

void FormattedTextWidget::copySelected()
{
    QMimeData* data = makeSelectionData();
    if (!data) return;
    if (QClipboard* clipboard = Clipboard())
        clipboard->setMimeData(data);
    else
        delete data;
}

// ---- The commands ----------------------------------------------------------------------------

void FormattedTextWidget::editCopyAction()
{
    copySelected();
}

void FormattedTextWidget::editCutAction()
{
    FTDocument& document = Document(getDoc(), "editCutAction");
    if (ReadOnly) return refuseReadOnlyEdit();
    if (!document.isSelected(false)) return;
    copySelected();
    if (!QMModule_FTC::CanDelete(document, nullptr, nullptr)) return;
    saveUndoDelete(QStringLiteral("Cut"));
    FTInsertionOffsetPtr start;
    FTInsertionOffsetPtr end;
    document.getSelectionRange(start, end);
    if (const auto run = std::dynamic_pointer_cast<FTStyleRun>(document.getObjectAtOffset(*start)))
        setStyleBinding(run);
    deleteSelected();
    update(true, true, 0);
}

void FormattedTextWidget::editClearAction()
{
    FTDocument& document = Document(getDoc(), "editClearAction");
    if (ReadOnly) return refuseReadOnlyEdit();
    if (!document.isSelected(false)) return;
    UpdatesHeld held(*this);
    if (!QMModule_FTC::CanDelete(document, nullptr, nullptr)) return;
    saveUndoDelete(QStringLiteral("Clear"));
    deleteSelected();
    FTInsertionOffsetPtr start;
    FTInsertionOffsetPtr end;
    document.getSelectionRange(start, end);
    if (const auto run = std::dynamic_pointer_cast<FTStyleRun>(document.getObjectAtOffset(*start)))
        setStyleBinding(run);
    held.restore();
    update(true, true, 0);
}

void FormattedTextWidget::editPasteAction()
{
    if (ReadOnly) return refuseReadOnlyEdit();
    FTDocument& document = Document(getDoc(), "editPasteAction");
    if (!QMModule_FTC::CanDelete(document, nullptr, nullptr)) return;
    const bool replacing = document.isSelected(false);
    FTInsertionOffsetPtr start;
    FTInsertionOffsetPtr end;
    document.selectionOrCaret(start, end);
    const FTCUndoXml replaced = FTCUndoXml::ofRange(document, start.get(), end.get());
    // A caret one past its paragraph's text inserts at its end; the record
    // must name that place, not one the document does not have.
    ClampToText(*start);
    // The text after the replaced range stays at the end of the paragraph the
    // paste ends in: counted from there, it gives where the pasted text ends
    // even when the caret went on behind a combining mark the paste took in.
    const FTParagraphPtr last = document.getParagraph(end->paragraph);
    const int32_t tail = last ? last->getLength() - std::min(end->offset, last->getLength()) : 0;
    const FTParagraphPtr first = document.getParagraph(start->paragraph);
    const FTUtilities::ParagraphAttributes attributes =
        first ? first->getParagraphAttributes() : FTUtilities::ParagraphAttributes{};

    eventRaised(QStringLiteral("PasteAction"), {});
    const bool hostPasted = hostEvents().PasteAction && hostEvents().PasteAction();
    if (!hostPasted) {
        // Only the two flavours the control inserts; anything else (RTF, a
        // picture) would insert nothing and must leave no trace.
        const QMimeData* data = Clipboard() ? Clipboard()->mimeData() : nullptr;
        try {
            if (data && data->hasFormat(kKitXmlMimeType)) {
                // Kit XML that brings nothing (markers only a host makes, as a
                // copy of markers alone holds) keeps the selection it would
                // replace, and leaves no trace.
                if (!QMModule_FTC::CanDelete(document, nullptr, nullptr) ||
                    !insertKitXml(document, QString::fromUtf8(data->data(kKitXmlMimeType))))
                    return;
                callTextChanged();
                update(true, true, 0);
            } else if (data && data->hasText() && !FTUtilities::prepareText(data->text()).isEmpty()) {
                insertText(data->text());
            } else {
                return;
            }
        } catch (const std::exception& e) {
            // Any program can put our flavour there: kit XML that does not
            // read is refused before anything changes.
            VizuModule_Log::Print(e, QStringLiteral("FormattedText.editPasteAction"));
            return;
        }
    }

    const FTInsertionOffsetPtr after = document.getInsertionOffset()->clone();
    if (const FTParagraphPtr paragraph = after->getParagraph())
        after->offset = std::max(paragraph->getLength() - tail, 0);
    // Nothing replaced and nothing inserted (the host took the paste and
    // added nothing): no record, no change to report.
    if (!replacing && *after == *start) return;
    const FTCUndoXml pasted = FTCUndoXml::ofRange(document, start.get(), after.get());
    FTRequire(getUndoManager(), QStringLiteral("FormattedText.editPasteAction: the undo manager"))
        .savePaste(start, end, after, replaced, pasted, attributes);
    callTextChanged();
}

void FormattedTextWidget::editUndoAction()
{
    runUndoStep(QStringLiteral("FormattedText.editUndoAction"), false);
}

void FormattedTextWidget::editRedoAction()
{
    runUndoStep(QStringLiteral("FormattedText.editRedoAction"), true);
}

void FormattedTextWidget::runUndoStep(const QString& where, bool redo)
{
    if (ReadOnly) return;
    try {
        FTCUndoManager& manager = FTRequire(getUndoManager(), where + QStringLiteral(": the undo manager"));
        if (redo)
            manager.redo();
        else
            manager.undo();
        callTextChanged();
        update(true, true, 0);
    } catch (const std::exception& e) {
        VizuModule_Log::Print(e, where);
    }
}

// ---- Availability and the menu ------------------------------------------------------------

bool FormattedTextWidget::isUndoActionAvailable() const
{
    return !ReadOnly && getUndoManager() && getUndoManager()->isUndoable();
}

bool FormattedTextWidget::isRedoActionAvailable() const
{
    return !ReadOnly && getUndoManager() && getUndoManager()->isRedoable();
}

bool FormattedTextWidget::isCutActionAvailable() const
{
    return !ReadOnly && isCopyActionAvailable();
}

bool FormattedTextWidget::isCopyActionAvailable() const
{
    return getDoc() && getDoc()->isSelected(false);
}

bool FormattedTextWidget::isPasteActionAvailable() const
{
    if (ReadOnly || !Clipboard()) return false;
    const QMimeData* data = Clipboard()->mimeData();
    return data && (data->hasFormat(kKitXmlMimeType) || data->hasText());
}

bool FormattedTextWidget::isClearActionAvailable() const
{
    return isCutActionAvailable();
}

QString FormattedTextWidget::getOptimizationData() const
{
    const auto line = [](const QString& label, int32_t count, double microseconds) {
        const double seconds = microseconds / 1000000.0;
        const double average = count > 0 ? seconds / count : 0.0;
        return label + QString::number(count) + QStringLiteral(" Total time = ") +
               QString::number(seconds, 'f', 9) + QStringLiteral(" Average Time = ") +
               QString::number(average, 'f', 9) + QLatin1Char('\n');
    };
    return line(QStringLiteral("Key strokes = "), keyStrokesTotal, keyTimeTotal) +
           line(QStringLiteral("Updates = "), updateCallsTotal, updateTimeTotal);
}

void FormattedTextWidget::callEnableMenuItems()
{
    if (const MenuItemPtr bar = getMenuBar()) {
        // An entry whose automatic enabling is off starts disabled, as the
        // framework leaves it before this runs; the menu model does not.
        const auto enable = [&bar](const char* name, bool available) {
            const MenuItemPtr entry = FindEntry(*bar, QLatin1String(name));
            if (entry && (available || !entry->AutoEnable())) entry->SetEnabled(available);
            return entry;
        };
        enable("EditClear", isClearActionAvailable());
        enable("EditCopy", isCopyActionAvailable());
        enable("EditCut", isCutActionAvailable());
        enable("EditPaste", isPasteActionAvailable());
        const bool undoable = isUndoActionAvailable();
        if (const MenuItemPtr undo = enable("EditUndo", undoable))
            undo->SetText(undoable ? (QStringLiteral("&Undo ") + getUndoManager()->getUndoName()).trimmed()
                                   : QStringLiteral("&Undo"));
        const bool redoable = isRedoActionAvailable();
        if (const MenuItemPtr redo = enable("EditRedo", redoable))
            redo->SetText(redoable ? (QStringLiteral("&Redo ") + getUndoManager()->getRedoName()).trimmed()
                                   : QStringLiteral("&Redo"));
    }
    eventRaised(QStringLiteral("EnableMenuItems"), {});
    if (hostEvents().EnableMenuItems) hostEvents().EnableMenuItems();
}

// ---- The menu handlers ----------------------------------------------------------------------

bool FormattedTextWidget::_EditUndo_Action()
{
    editUndoAction();
    return true;
}

bool FormattedTextWidget::_EditRedo_Action()
{
    editRedoAction();
    return true;
}

bool FormattedTextWidget::_EditCut_Action()
{
    editCutAction();
    return true;
}

bool FormattedTextWidget::_EditCopy_Action()
{
    editCopyAction();
    return true;
}

bool FormattedTextWidget::_EditPaste_Action()
{
    editPasteAction();
    return true;
}

bool FormattedTextWidget::_EditClear_Action()
{
    try {
        editClearAction();
        return true;
    } catch (const std::exception& e) {
        VizuModule_Log::Print(e, QStringLiteral("FormattedText.EditClear"));
        return false;
    }
}
