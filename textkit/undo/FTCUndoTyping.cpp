#include "FTCUndoTyping.h"

#include "idml/IDML_Global.h"
#include "library/core/VizuConstUtil_Char.h"
#include "library/files/VizuModule_Log.h"
#include "textkit/base/FormattedText.h"
#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/undo/FTCUndoDocumentSteps.h"
#include "textkit/undo/FTCUndoManager.h"

#include <algorithm>

namespace Steps = FTCUndoDocumentSteps;

FTCUndoTyping::FTCUndoTyping(const std::shared_ptr<FTCUndoManager>& manager,
                             const FTInsertionOffsetPtr& position)
    : FTCUndoBase(manager, QStringLiteral("Typing"))
{
    contents.emplace_back(position, false);
}

FTCUndoTyping::~FTCUndoTyping() = default;

void FTCUndoTyping::addKey(const FTInsertionOffsetPtr& position,
                           IDML_Global::e_IDML_LineEndingType lineEnding)
{
    FTRequire(position, QStringLiteral("FTCUndoTyping.addKey: the position"));
    completeLastItem();
    FTCUndoContentItem item(position, true);
    item.setLineEnding(lineEnding);
    item.setEndPosition(position);
    contents.push_back(std::move(item));
}

void FTCUndoTyping::addKey(const FTInsertionOffsetPtr& position, const QString& text)
{
    FTRequire(position, QStringLiteral("FTCUndoTyping.addKey: the position"));
    if (VizuConstUtil_Char::IsEOL(text)) {
        VizuModule_Log::LogError(
            QStringLiteral("FTCUndoTyping.addKey : Adding a line ending key as text isn't supported!"));
    } else if (contents.empty() || contents.back().isReturn) {
        contents.emplace_back(position, false);
    } else if (const FTCUndoContentItem& last = contents.back();
               last.endOffset && last.stretchEnd().compare(position.get()) != 0) {
        // The caret went on behind a combining mark the last key took in: the
        // mark is no part of what was typed, so the next key starts a stretch.
        completeLastItem();
        contents.emplace_back(position, false);
    }
    if (contents.empty()) return;
    contents.back().setEndPosition(position, std::max<int32_t>(text.size(), 1));
    if (!VizuConstUtil_Char::IsEOL(text)) contents.back().addTypedKey(text);
}

void FTCUndoTyping::finish()
{
    completeLastItem();
}

bool FTCUndoTyping::isUndoable() const
{
    if (contents.empty()) return false;
    if (contents.size() > 1) return true;
    const FTCUndoContentItem& only = contents.front();
    return only.isReturn || only.hasContent();
}

void FTCUndoTyping::undo()
{
    if (contents.empty()) return;
    FTDocument& document = requireDoc();
    Steps::deselectAll(document);
    // In reverse: what a later key left at a paragraph end or beside a tab
    // is what an earlier one's undo starts from.
    for (auto item = contents.rbegin(); item != contents.rend(); ++item) {
        if (item->isReturn)
            document.combineParagraphs(item->startOffset.paragraph);
        else if (item->hasEndPoint())
            Steps::deleteSegment(document, item->startOffset, item->stretchEnd());
    }
    const FTInsertionOffset& start = contents.front().startOffset;
    if (const FTParagraphPtr paragraph = document.getParagraph(start.paragraph))
        document.setInsertionPoint(paragraph.get(), start.offset, false);
}

void FTCUndoTyping::redo()
{
    if (contents.empty()) return;
    FormattedText& control = managerControl();
    FTDocument& document = FTRequire(control.getDoc(), QStringLiteral("the control's document"));
    // What an earlier redo left selected is not typed over.
    Steps::deselectAll(document);
    document.setInsertionPoint(&contents.front().startOffset, false);
    for (size_t index = 0; index < contents.size(); ++index)
        redoItem(document, index);
}

void FTCUndoTyping::redoItem(FTDocument& document, size_t index) const
{
    const FTCUndoContentItem& item = contents.at(index);
    // Each stretch where it was typed: after a key that took a combining
    // mark in, the next began behind the mark.
    document.setInsertionPoint(&item.startOffset, false);
    if (!item.isReturn) {
        // Typed again key by key: the document lands each as it did.
        if (item.typedKeys().isEmpty()) document.insertXmlString(item.getContent(), true, false);
        for (const QString& key : item.typedKeys())
            document.insertString(key, nullptr);
        return;
    }
    if (item.getLineEnding() < IDML_Global::e_IDML_LineEndingType::LineBreak)
        VizuModule_Log::LogError(QStringLiteral("FTCUndoTyping.redoItem : Redo Item has an invalid EOL!"));
    Steps::insertLineEnding(document, item.getLineEnding());
}

void FTCUndoTyping::completeLastItem()
{
    if (contents.empty()) return;
    FTCUndoContentItem& last = contents.back();
    if (last.isReturn) return;
    if (!last.hasEndPoint()) {
        contents.pop_back();
        return;
    }
    last.setContent(Steps::getXML(requireDoc(), last.startOffset, last.stretchEnd()));
}
