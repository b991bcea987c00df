#pragma once

// An editor that works on a document as the text control does with a
// person's keys, clicks, clipboard and commands: each edit asks the delete
// guard where the control does and reaches the undo manager with the calls
// and in the order the control makes them. The undo tests drive documents
// through it.

#include "../document/DocumentTestSupport.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/paragraph/FTSegment.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/undo/FTCUndoManager.h"

#include <QTextBoundaryFinder>

namespace kittest {

class Editor
{
public:
    Editor(FTDocument& document, FTCUndoManager& manager) : m_document(document), m_manager(manager) {}

    // A click that puts the caret there (no selection).
    void click(int32_t paragraph, int32_t offset)
    {
        m_document.deselectAll();
        const FTInsertionOffsetPtr at = m_document.newInsertionOffset(paragraph, offset);
        m_document.setInsertionPoint(at.get(), true);
        m_manager.startNewInsertion(m_document.getInsertionOffset());
    }
    // A drag from one position to the other.
    void select(int32_t fromParagraph, int32_t fromOffset, int32_t toParagraph, int32_t toOffset)
    {
        m_document.selectSegment(fromParagraph, fromOffset, toParagraph, toOffset);
    }

    // Each whole character of the text typed as one key.
    void type(const QString& text)
    {
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
        qsizetype start = 0;
        while (characters.toNextBoundary() != -1) {
            const qsizetype end = characters.position();
            const QString key = text.mid(start, end - start);
            start = end;
            FTInsertionOffsetPtr position;
            if (!insertionPosition(position)) return;
            m_manager.saveTyping(key, position);
            m_document.insertString(key, nullptr);
        }
    }
    // Return (101), or another line ending.
    void enter(int32_t lineEnding = 101)
    {
        FTInsertionOffsetPtr position;
        if (!insertionPosition(position)) return;
        m_manager.saveLineEnding(static_cast<IDML_Global::e_IDML_LineEndingType>(lineEnding), position);
        m_document.compose(0);
        m_document.insertLineEnding(lineEnding, nullptr);
    }

    // An inline object inserted under its name, as the story editor inserts
    // its markers.
    void insertObject(const FTObjectPtr& object, const QString& name)
    {
        FTInsertionOffsetPtr position;
        if (!insertionPosition(position)) return;
        m_document.compose(0);
        if (m_document.insertObject(object))
            m_manager.saveObject(QStringLiteral("Insert ") + name, object, position);
    }

    void backspace() { deleteKey(false); }
    void forwardDelete() { deleteKey(true); }

    void cut()
    {
        if (!m_document.isSelected(false)) return;
        copy();
        if (!QMModule_FTC::CanDelete(m_document, nullptr, nullptr)) return;
        saveUndoDelete(QStringLiteral("Cut"));
        m_document.deleteSelected();
    }
    void copy()
    {
        if (!m_document.isSelected(false)) return;
        FTInsertionOffsetPtr start;
        FTInsertionOffsetPtr end;
        m_document.getSelectionRange(start, end);
        clipboard = m_document.getXML(start.get(), end.get());
    }
    // Nothing while the clipboard is empty, as the Edit menu's item is off.
    void paste()
    {
        if (clipboard.isEmpty() || !QMModule_FTC::CanDelete(m_document, nullptr, nullptr)) return;
        FTInsertionOffsetPtr start;
        FTInsertionOffsetPtr end;
        const QByteArray replaced = m_document.getSelectedXmlBytes(start, end);
        start->offset = std::min(start->offset, start->getParagraph()->getLength());
        // What follows the replaced range ends the paragraph the paste ends in.
        const int32_t endLength = end->getParagraph()->getLength();
        const int32_t tail = endLength - std::min(end->offset, endLength);
        const FTUtilities::ParagraphAttributes attributes =
            m_document.getParagraph(start->paragraph)->getParagraphAttributes();
        m_document.insertXmlString(clipboard, false, false);
        const FTInsertionOffsetPtr end2 = m_document.getInsertionOffset();
        end2->offset = std::max(end2->getParagraph()->getLength() - tail, 0);
        m_manager.savePaste(start, end, end2, replaced, m_document.getXmlBytes(start.get(), end2.get()),
                            attributes);
    }

    // Character commands: over the selection, else over the word at the caret.
    void bold()
    {
        const bool on = !m_document.selectionBold(false);
        character(QStringLiteral("Bold"),
                  [this, on](const FTInsertionOffset& from, const FTInsertionOffset& to) {
                      m_document.changeBoldStyle(from, to, on);
                  });
    }
    void color(FTColor colour)
    {
        character(QStringLiteral("Text Color"),
                  [this, colour](const FTInsertionOffset& from, const FTInsertionOffset& to) {
                      m_document.changeTextColor(from, to, colour);
                  });
    }

    // Paragraph commands: the selection's paragraphs, else the caret's.
    void align(int32_t alignment)
    {
        static const QString names[] = {QStringLiteral("Left Alignment"), QStringLiteral("Center Alignment"),
                                        QStringLiteral("Right Alignment")};
        paragraph(names[std::clamp(alignment, 1, 3) - 1],
                  [this, alignment] { m_document.setParagraphAlignment(alignment); });
    }
    void paragraphStyle(int32_t styleId)
    {
        paragraph(QStringLiteral("Paragraph Style"),
                  [this, styleId] { m_document.setParagraphStyle(styleId); });
    }

    void undo() { m_manager.undo(); }
    void redo() { m_manager.redo(); }

    // Kit XML, as copy and cut leave it and paste takes it.
    QString clipboard;

private:
    // Where typed content goes: the selection's start after the selection's
    // deletion is recorded, else the caret (kept inside its paragraph).
    bool insertionPosition(FTInsertionOffsetPtr& position)
    {
        const FTInsertionOffsetPtr caret = m_document.getInsertionOffset();
        const int32_t length = caret->getParagraph()->getLength();
        if (caret->offset > length) m_document.setInsertionPoint(caret->paragraph, length, false);
        if (m_document.isSelected(false)) {
            if (!QMModule_FTC::CanDelete(m_document, nullptr, nullptr)) return false;
            saveUndoDelete(QStringLiteral("Delete"));
            FTInsertionOffsetPtr end;
            m_document.getSelectionRange(position, end);
            return true;
        }
        position = m_document.getInsertionPoint()->getOffset();
        return true;
    }

    void saveUndoDelete(const QString& name)
    {
        if (!m_document.isSelected(false)) return;
        FTInsertionOffsetPtr start;
        FTInsertionOffsetPtr end;
        m_document.getSelectionRange(start, end);
        if (start->offset > start->getParagraph()->getLength())
            start->offset = std::max(start->offset - 1, 0);
        m_manager.saveDelete(name, m_document.getXML(start.get(), end.get()), start, end);
    }

    void deleteKey(bool forward)
    {
        if (m_document.isSelected(false)) {
            if (!QMModule_FTC::CanDelete(m_document, nullptr, nullptr)) return;
            saveUndoDelete(QStringLiteral("Delete"));
            m_document.deleteSelected();
            return;
        }
        const FTInsertionOffsetPtr caret = m_document.getInsertionOffset();
        const FTInsertionOffsetPtr other = forward ? *caret + 1 : *caret - 1;
        const FTInsertionOffsetPtr guarded = forward ? other : caret;
        if (!QMModule_FTC::CanDelete(m_document, guarded, guarded)) return;
        // What the key removes: the whole character next to the caret, as a
        // copy of its paragraph cut down to it (with the empty runs beside it).
        FTBasePtr item;
        if (other && other->paragraph == caret->paragraph && other->offset != caret->offset) {
            const auto segment = forward ? m_document.getSegment(caret.get(), other.get())
                                         : m_document.getSegment(other.get(), caret.get());
            item = segment ? segment->getParagraph(0) : nullptr;
        }
        // Recorded where the character was, as the control records it.
        const FTInsertionOffsetPtr gap = forward ? caret->clone() : other;
        gap->offset = std::min(gap->offset, gap->getParagraph()->getLength());
        FTParagraphPtr removed;
        if (m_document.deleteCharacter(forward, removed)) item = removed;
        m_document.clearResizePicture();
        if (!item) return;
        forward ? m_manager.saveForwardDelete(item, *gap) : m_manager.saveBackspace(item, *gap);
    }

    template <typename Change> void character(const QString& name, Change change)
    {
        FTInsertionOffsetPtr from;
        FTInsertionOffsetPtr to;
        if (m_document.isSelected(false)) {
            if (!QMModule_FTC::CanDelete(m_document, nullptr, nullptr)) return;
            m_document.getSelectionRange(from, to);
        } else if (!m_document.findWordBoundaryAtInsertion(from, to)) {
            return;
        }
        const QString old = m_document.getXML(from.get(), to.get());
        change(*from, *to);
        m_manager.saveContent(name, from, to, old, m_document.getXML(from.get(), to.get()));
    }

    template <typename Change> void paragraph(const QString& name, Change change)
    {
        m_manager.saveOriginalParagraph(name);
        change();
        m_manager.saveNewParagraph();
    }

    FTDocument& m_document;
    FTCUndoManager& m_manager;
};

} // namespace kittest
