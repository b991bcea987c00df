#pragma once

#include "idml/IDML_Global.h"
#include "textkit/lines/FTInsertionOffset.h"

#include <optional>
#include <QString>
#include <QStringList>

// One entry of a typing record: a stretch of text typed without a line
// ending, or one line ending. A text stretch covers the document from its
// start to past its last keystroke: its end offset (the caret before that
// key) moved on by the key's characters, so a key of several (a character
// outside the basic plane, a letter with its accent) is covered whole. Its
// content is read as kit XML once the stretch is complete. Positions are
// value copies.
class FTCUndoContentItem
{
public:
    // FTException for no start.
    FTCUndoContentItem(const FTInsertionOffsetPtr& start, bool isReturn);

    QString getContent() const { return content; }
    IDML_Global::e_IDML_LineEndingType getLineEnding() const { return lineEnding; }
    // Whether the item has an end position or content.
    bool hasContent() const { return hasTyping; }
    bool hasEndPoint() const { return endOffset.has_value(); }
    void setContent(const QString& text);
    // The caret before the last key and that key's characters; FTException
    // for no position.
    void setEndPosition(const FTInsertionOffsetPtr& position, int32_t keyLength = 1);
    // The keys typed into the stretch, in order: a redo types them again, so
    // it lands as the typing did (a tab with the run after it, text beside a
    // picture in the run typing made).
    void addTypedKey(const QString& key) { keys << key; }
    const QStringList& typedKeys() const { return keys; }
    // Where the stretch ends: past its last key. FTException before the first key.
    FTInsertionOffset stretchEnd() const;
    void setLineEnding(IDML_Global::e_IDML_LineEndingType type) { lineEnding = type; }

    // The caret before the stretch's last keystroke; none before the first.
    std::optional<FTInsertionOffset> endOffset;
    bool isReturn = false;
    // The type of a line-ending item; 0 for a text stretch.
    IDML_Global::e_IDML_LineEndingType lineEnding{};
    // Where the stretch or the line ending begins.
    FTInsertionOffset startOffset;

private:
    QString content;
    bool hasTyping = false;
    int32_t lastKeyLength = 1;
    QStringList keys;
};
