// Putting content at the caret: the three commands that behave as typing
// (read-only rule, the selection replaced with its undo record, typing
// groups, a deferred redraw) and the direct insertions that redraw at once.

#include "FormattedTextWidget.h"
#include "FormattedTextWidget_Require.h"
#include "idml/IDML_Global.h"
#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/pictures/FTCustom.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/runs/FTTab.h"
#include "textkit/undo/FTCUndoManager.h"

using FTControlRequire::Document;
using FTControlRequire::Undo;

// ---- As typed --------------------------------------------------------------------------------

void FormattedTextWidget::callInsertChar(const QString& text)
{
    setVisibleCursorState(false);
    // Passed on to finishTyping, which every path reaches, also when ReadOnly lets nothing be
    // typed.
    UpdatesHeld held(*this);
    keepCaretInParagraph();
    if (!ReadOnly) typeKey(text);
    finishTyping(held);
}

// Inserts a line ending of the given type as typing does. In a read-only control, or when
// insertionPosition gives no place, nothing is inserted or recorded, but finishTyping still runs.
void FormattedTextWidget::callInsertLineEnding(int32_t type)
{
    FTDocument& document = Document(getDoc(), "callInsertLineEnding");
    FTCUndoManager& undo = Undo(getUndoManager(), "callInsertLineEnding");
    setVisibleCursorState(false);
    UpdatesHeld held(*this);
    keepCaretInParagraph();
    FTInsertionOffsetPtr position;
    if (!ReadOnly && insertionPosition(position)) {
        // The step is saved before the document changes, with the position the line ending is
        // about to take.
        undo.saveLineEnding(static_cast<IDML_Global::e_IDML_LineEndingType>(type), position);
        document.compose(0);
        // The current style binding goes with this line ending and is then cleared, so that it
        // does not carry over to the next insertion.
        document.insertLineEnding(type, getCurrentStyleBinding().get());
        setStyleBinding(nullptr);
        callTextChanged();
    }
    finishTyping(held);
}

// Differs from callInsertLineEnding in its order: the object goes in first and the undo step
// follows, because only the result of insertObject tells whether there is anything to undo.
void FormattedTextWidget::callInsertObject(const FTObjectPtr& object, const QString& name)
{
    FTDocument& document = Document(getDoc(), "callInsertObject");
    FTCUndoManager& undo = Undo(getUndoManager(), "callInsertObject");
    setVisibleCursorState(false);
    UpdatesHeld held(*this);
    keepCaretInParagraph();
    FTInsertionOffsetPtr position;
    if (!ReadOnly && object && insertionPosition(position)) {
        document.compose(0);
        // A dropped object gets no step: its undo would delete the character after it.
        if (document.insertObject(object)) {
            // position was taken before the insertion, so it still names the place where the
            // object went in.
            undo.saveObject(QStringLiteral("Insert ") + name, object, position);
            setStyleBinding(nullptr);
            callTextChanged();
        }
    }
    finishTyping(held);
}

// ---- At once ---------------------------------------------------------------------------------

void FormattedTextWidget::insertText(const QString& text)
{
    FTDocument& document = Document(getDoc(), "insertText");
    // A refusal leaves the document as it is and raises no text change.
    if (!QMModule_FTC::CanDelete(document, nullptr, nullptr)) return;
    document.insertString(text, nullptr);
    callTextChanged();
    update(true, true, 0);
}

void FormattedTextWidget::insertXML(const QString& xml)
{
    FTDocument& document = Document(getDoc(), "insertXML");
    if (!QMModule_FTC::CanDelete(document, nullptr, nullptr)) return;
    insertKitXml(document, xml);
    callTextChanged();
    update(true, true, 0);
}

// Inserts the XML and returns the document's answer; raising the text change and redrawing are
// left to the caller, as insertXML does.
bool FormattedTextWidget::insertKitXml(FTDocument& document, const QString& xml)
{
    // XML does not allow the NUL character, so it is removed from a copy before parsing.
    QString text = xml;
    text.remove(QChar(0));
    return document.insertXmlString(text, false, false);
}

// Zero or a negative count returns before the document is even required. A count of 3 inserts
// three separate tab objects but raises one text change and redraws once.
void FormattedTextWidget::insertTab(int32_t count)
{
    if (count <= 0) return;
    FTDocument& document = Document(getDoc(), "insertTab");
    if (!QMModule_FTC::CanDelete(document, nullptr, nullptr)) return;
    for (int32_t i = 0; i < count; ++i)
        document.insertObject(std::make_shared<FTTab>(this, true));
    callTextChanged();
    update(true, true, 0);
}

// Returns false for a null object, a refusal by CanDelete or an insertion the document turned
// down; insertCustomObject relies on this to decide whether to record a step.
bool FormattedTextWidget::insertObject(const FTObjectPtr& object)
{
    FTDocument& document = Document(getDoc(), "insertObject");
    if (!object || !QMModule_FTC::CanDelete(document, nullptr, nullptr)) return false;
    const bool inserted = document.insertObject(object);
    callTextChanged();
    update(true, true, 0);
    return inserted;
}

void FormattedTextWidget::insertFTPicture(const FTPicturePtr& picture)
{
    insertObject(picture);
}

// Inserts through insertObject and records one undo step holding the range and its XML before the
// insertion, and the new range and its XML after it.
void FormattedTextWidget::insertCustomObject(const std::shared_ptr<FTCustom>& object, const QString& name)
{
    FTDocument& document = Document(getDoc(), "insertCustomObject");
    FTCUndoManager& undo = Undo(getUndoManager(), "insertCustomObject");
    // Nothing inserted (the guard refused): no undo step either.
    if (!object || !QMModule_FTC::CanDelete(document, nullptr, nullptr)) return;
    FTInsertionOffsetPtr start;
    FTInsertionOffsetPtr end;
    // Range, XML and paragraph attributes must all be read before insertObject, which may replace
    // the selection they describe.
    document.selectionOrCaret(start, end);
    const FTCUndoXml selected = FTCUndoXml::ofRange(document, start.get(), end.get());
    const FTParagraphPtr first = document.getParagraph(start->paragraph);
    const FTUtilities::ParagraphAttributes attributes =
        first ? first->getParagraphAttributes() : FTUtilities::ParagraphAttributes{};
    if (!insertObject(object)) return;
    // The caret now stands behind the new content, so start to after spans what was inserted.
    const FTInsertionOffsetPtr after = document.getInsertionOffset();
    undo.saveCustomInsertion(name, start, end, after, selected,
                             FTCUndoXml::ofRange(document, start.get(), after.get()), attributes);
}

// A selection is replaced by the break and its XML kept for undo; with only a caret, CanDelete is
// not asked and end stays null in the undo step.
void FormattedTextWidget::insertPageBreak()
{
    FTDocument& document = Document(getDoc(), "insertPageBreak");
    FTCUndoManager& undo = Undo(getUndoManager(), "insertPageBreak");
    FTInsertionOffsetPtr start;
    FTInsertionOffsetPtr end;
    QString content;
    if (document.isSelected(false)) {
        if (!QMModule_FTC::CanDelete(document, nullptr, nullptr)) return;
        document.getSelectionRange(start, end);
        // The XML has to be read before deleteSelected removes the content.
        content = document.getXML(start.get(), end.get());
        document.deleteSelected();
    } else {
        start = document.getInsertionOffset();
    }
    undo.savePageBreak(start, end, content);
    // start is where the deleted range began, so it still fits after the deletion.
    document.insertPageBreak(*start);
    callTextChanged();
    updatePages(true, true, 0);
}

void FormattedTextWidget::insertPicture(const QImage&, const FolderItemPtr&) {}

void FormattedTextWidget::insertRTF(const QString&) {}
