#pragma once

#include "textkit/base/FTForward.h"
#include "textkit/rtf/RTFReader.h"

#include <optional>
#include <QString>
#include <vector>

// Reads RTF into an editor document: runs, tabs and pictures go in at the
// caret paragraph by paragraph, each paragraph mark splits the paragraph and
// hands it the RTF paragraph attributes, and at the end the document takes
// the page size and margins (when asked) and the style sheet's styles.
//
// Adjacent text with the same character attributes becomes one run, however
// many text events it arrived in. Page sizes that are not positive or larger
// than any page are ignored, and margins are reduced so that a text area
// remains. Used for one parse, then dropped.
class FtcRtfReader : public RTFReader
{
public:
    FtcRtfReader(const FTDocumentPtr& document, bool useDocumentAttributes, bool applyStyles);
    ~FtcRtfReader() override;

    // At least this much of a page, in inches, stays between its margins.
    static constexpr double minTextExtent = 1.0;
    // What the document may take for each byte of RTF read, and at least:
    // text that asks for more (a run or paragraph every few bytes) is read
    // only so far, and the parse answers false.
    static constexpr qint64 documentBytesPerByte = 16;
    static constexpr qint64 leastDocumentBytes = 16 << 20;

    bool parse(const QByteArray& text) override;

protected:
    void Event_AddPicture(const PicturePtr& picture) override;
    void Event_EndOfParsing(const RTFDocumentAttributes& attributes) override;
    void Event_EscapedCharacter(const QString& text) override;
    void Event_NewParagraph() override;
    void Event_NonbreakingHyphen() override;
    void Event_NonbreakingSpace() override;
    void Event_TextSegment(const QString& text) override;

private:
    // Text waiting to become runs: joined while the attributes stay the same.
    struct PendingText
    {
        QString text;
        RTFStyleAttributes attributes;
    };

    void addString(const QString& text);
    // The pending text as runs with tabs between them, appended to items.
    void flushText();
    void createNewParagraph(bool atEnd);
    // The characters the last insertion added to the current paragraph.
    int32_t getInsertionLength(int32_t lengthBefore) const;
    void updateParagraphAttributes();
    void updateStyleAttributes();
    void applyDocumentAttributes(const RTFDocumentAttributes& attributes);
    void addStyles();
    FormattedText* control() const;

    // Counts what an addition will hold; false, once logged, when the budget
    // is spent, and the parse ends.
    bool spend(qint64 bytes);

    qint64 budget = 0;
    qint64 spent = 0;
    FTParagraphPtr currentParagraph;

    FTDocumentPtr doc;
    bool firstParagraph = true;
    std::vector<FTObjectPtr> items;
    std::optional<PendingText> pending;
    bool useDocumentAttributes = false;
};
