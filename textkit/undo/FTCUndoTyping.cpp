#include "FTCUndoTyping.h"

#include "library/core/VizuConstUtil_Char.h"
#include "library/files/VizuModule_Log.h"
#include "textkit/base/FTException.h"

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
    }
    if (!contents.empty()) contents.back().setEndPosition(position);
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

void FTCUndoTyping::redo()
{
    throw FTException(
        QStringLiteral("FTCUndoTyping.redo : the document cannot insert kit XML or line endings."));
}

void FTCUndoTyping::undo()
{
    throw FTException(QStringLiteral("FTCUndoTyping.undo : the document cannot delete a range."));
}

void FTCUndoTyping::completeLastItem()
{
    if (contents.empty()) return;
    const FTCUndoContentItem& last = contents.back();
    if (last.isReturn) return;
    // A completed stretch's content (its kit XML from the start to one past
    // the end offset) is read here once the document writes kit XML.
    if (!last.hasEndPoint()) contents.pop_back();
}
