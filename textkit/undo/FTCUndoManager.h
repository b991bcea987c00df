#pragma once

#include "idml/IDML_Global.h"
#include "textkit/base/FTForward.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/undo/FTCUndoXml.h"
#include "textkit/undo/UndoManager.h"

#include <cstdint>
#include <memory>
#include <QString>

class FTCUndoBase;
class FTCUndoTyping;
class FTInsertionPoint;

// The undo manager of one text control: turns the control's edits into undo
// records and stacks them. Typed characters and line endings merge into the
// typing record on top until the caret moves; successive backspaces, and
// successive forward deletions, merge into one record each. Undo and redo
// run with the control's updates held back, then recompose and redraw once.
//
// Whenever a record other than a typing record is pushed while nothing is
// selected, an empty typing record follows it at the caret, so the last
// edit's record is usually the one below the top. An empty typing record on
// top never shows in the Edit menu.
//
// After an undo or a redo nothing merges into a record already on the stack:
// the next keystroke or deletion starts a record of its own, whose push
// empties the redo stack.
//
// Made by create for a control (the control owns it); its links to the
// control and the control's document are non-owning.
class FTCUndoManager : public UndoManager, public std::enable_shared_from_this<FTCUndoManager>
{
    struct ConstructionKey
    {
    };

public:
    // For the control and the document it holds now; a limit of 0 is used as 1.
    // Pushes nothing.
    static std::shared_ptr<FTCUndoManager> create(FormattedText* control, int32_t limit);
    FTCUndoManager(ConstructionKey, FormattedText* control, int32_t limit);
    ~FTCUndoManager() override;

    // Both stacks emptied, then one empty typing record at the start of the
    // document, with a new insertion started.
    void clear() override;
    // Both stacks emptied; no typing record is started.
    void dispose();
    // The owning control; none once it is gone.
    FormattedText* getControl() const;

    // The name Undo would take back: that of the record below an empty
    // typing record on top; empty when there is none.
    QString getUndoName() const override;
    // Whether Undo would take something back (looking past an empty typing
    // record on top).
    bool isUndoable() const override;
    // Drops an empty record on top, pushes the record and, with nothing
    // selected, an empty typing record at the caret after a record of any
    // other kind. Nothing for none.
    void push(const UndoItemPtr& record) override;
    // The redo stack's top record redone (nothing when there is none), then
    // the control recomposed and redrawn.
    void redo() override;
    // An empty typing record on top dropped, the record below it undone, then
    // the control recomposed and redrawn; nothing at all for an empty stack.
    void undo() override;

    // Ends the current typing record (finished when it holds something,
    // dropped when not) and pushes a new empty one at the position, from
    // which deletions do not merge with earlier ones. Without a position: the
    // start of the document.
    void startNewInsertion();
    void startNewInsertion(const FTInsertionOffsetPtr& offset);
    // The typed text or line ending, at the caret before the document inserts
    // it, added to the typing record on top (a new one when the top is none,
    // empty or closed by an undo or redo). A lone CR or LF given as text is
    // logged and recorded as a paragraph or line break.
    void saveTyping(const QString& text, const FTInsertionOffsetPtr& offset);
    void saveLineEnding(IDML_Global::e_IDML_LineEndingType lineEnding, const FTInsertionOffsetPtr& offset);
    // The object one Backspace (forward Delete) removed, with the caret after
    // the deletion: added to the last edit's record when that is the open
    // deletion record of the same kind (nothing else was recorded, no new
    // insertion started, no undo or redo since it was made), else to a new
    // record.
    void saveBackspace(const FTBasePtr& item, const FTInsertionPoint& caret);
    void saveForwardDelete(const FTBasePtr& item, const FTInsertionPoint& caret);
    // The same at the gap the character left, where the caret may not stand:
    // the gap can fall inside a character the deletion joined.
    void saveBackspace(const FTBasePtr& item, const FTInsertionOffset& gap);
    void saveForwardDelete(const FTBasePtr& item, const FTInsertionOffset& gap);

    // -- Records of whole edits (FTCUndoManager_Saves.cpp) --
    // Each pushes one record, as push does.
    void saveContent(const QString& name, const FTInsertionOffsetPtr& start, const FTInsertionOffsetPtr& end,
                     const QString& originalContent, const QString& newContent);
    void saveDelete(const QString& name, const QString& content, const FTInsertionOffsetPtr& start,
                    const FTInsertionOffsetPtr& end);
    // The selection before the insertion (the caret for both without one),
    // the caret after it, the replaced and the inserted kit XML, and the
    // start paragraph's attributes from before; the kit XML as the record
    // keeps it (FTCUndoXml::ofRange, or UTF-8 bytes at hand).
    void savePaste(const FTInsertionOffsetPtr& start, const FTInsertionOffsetPtr& end,
                   const FTInsertionOffsetPtr& newOffset, const FTCUndoXml& selectedContent,
                   const FTCUndoXml& newContent, const FTUtilities::ParagraphAttributes& firstPa);
    void saveCustomInsertion(const QString& name, const FTInsertionOffsetPtr& start,
                             const FTInsertionOffsetPtr& end, const FTInsertionOffsetPtr& newOffset,
                             const FTCUndoXml& selectedContent, const FTCUndoXml& newContent,
                             const FTUtilities::ParagraphAttributes& firstPa);
    void saveMove(const FTInsertionOffsetPtr& start, const FTInsertionOffsetPtr& selStart,
                  const FTInsertionOffsetPtr& selEnd, const QString& content,
                  const FTUtilities::ParagraphAttributes& firstPa,
                  const FTUtilities::ParagraphAttributes& lastPa);
    void saveDrop(const FTInsertionOffsetPtr& start, const FTInsertionOffsetPtr& end, const QString& content,
                  const FTInsertionOffsetPtr& selStart, const FTInsertionOffsetPtr& selEnd);
    void saveObject(const QString& name, const FTObjectPtr& object, const FTInsertionOffsetPtr& position);
    void savePageBreak(const FTInsertionOffsetPtr& start, const FTInsertionOffsetPtr& end,
                       const QString& content);
    // Nothing when a size is below 1 or the new size is the old one.
    void saveImageChange(const FTInsertionOffsetPtr& position, int32_t oldWidth, int32_t oldHeight,
                         int32_t newWidth, int32_t newHeight);
    // Two steps: the first, before the change, pushes a record of what is
    // there now (for a paragraph command: the selection, else the caret,
    // widened to whole paragraphs); the second, after it, completes the
    // record of its kind at the top or right below it, if there is one.
    void saveOriginalParagraph(const QString& name);
    void saveNewParagraph();
    void saveOriginalMargins(const QString& name);
    void saveNewMargins();
    void saveOriginalPage(const QString& name);
    void saveNewPage();
    // --

private:
    template <typename Record> void saveDeletion(const FTBasePtr& item, const FTInsertionOffset& gap);
    // The typing record on top to add a key to, started at the offset when
    // the top cannot take one.
    FTCUndoTyping& typingRecordFor(const FTInsertionOffsetPtr& offset);
    // Runs the base operation with the control's updates held back, then has
    // the control's document mark its changed paragraphs for spelling and
    // the control recompose and redraw.
    template <typename Step> void runInhibited(Step step);
    FTDocument& document() const;
    FormattedText& control() const;
    // The record of the kind at the top or right below it; none.
    template <typename Record> std::shared_ptr<Record> recentRecord() const;

    std::weak_ptr<FTDocument> doc;
    bool newInsertionFlag = false;
    std::weak_ptr<FormattedText> parentControl;
    // Set by undo and redo, cleared by the next push.
    bool recordsClosed = false;
    // The deletion record further deletions of its kind merge into: the last
    // one made, until any other record, a new insertion, an undo or a redo.
    std::weak_ptr<FTCUndoBase> openDeletion;
};
