#pragma once

#include "textkit/base/FTForward.h"

#include <cstdint>
#include <memory>
#include <QString>

// A text position of a document: a paragraph index from 0 (negative: unset),
// an offset (the characters of that paragraph before the position, 0 up to
// its length) and a bias that tells to which side the place belongs where one
// offset stands for two places on screen: True the start of the later line at
// a soft line break or the beginning of an empty paragraph, False the end of
// the earlier line or the end of an empty paragraph.
//
// Positions are small mutable objects held shared; the arithmetic makes new
// ones. Whoever keeps a position beyond the call that produced it keeps a
// clone. The link to the document does not keep it alive (the document holds
// its own caret and selection ends); a position whose document is gone finds
// no paragraph.
//
// Comparison: a missing or unset position is below every position on either
// side, so it never equals anything, not even another unset one; two set
// positions order by paragraph, then offset; the bias is not compared. The
// equality and order operators all follow from compare, never from one
// another.
class FTInsertionOffset
{
public:
    // The start of the document: paragraph 0, offset 0, bias True.
    explicit FTInsertionOffset(const FTDocumentPtr& document);
    // Stores the paragraph and the offset, each raised to 0 when negative, and
    // the bias; not checked against the document.
    FTInsertionOffset(const FTDocumentPtr& document, int32_t paragraph, int32_t offset, bool bias);

    // A new position for the same document from this one's values (so the
    // clone of an unset position stands at paragraph 0, offset 0).
    FTInsertionOffsetPtr clone() const;
    // Takes the other's paragraph, offset and bias unchecked; the document stays.
    void copy(const FTInsertionOffset& other);
    // Paragraph -1, offset -1, bias False.
    void clear();
    bool isSet() const { return paragraph >= 0; }

    // Stores the paragraph as given, the offset raised to 0, bias True exactly
    // when the given offset is 0 or less, then checkOffset.
    void set(int32_t paragraphIndex, int32_t characterOffset);
    // The other's three values (the start of the document for none), then
    // checkOffset; the document is not taken from the other.
    void set(const FTInsertionOffset* other);
    // Clamps into the document: past the last paragraph to the end of the
    // last one (bias False); in an empty paragraph to offset 0, bias True; an
    // offset beyond length + 1 to length + 1, bias False (length + 1 stays
    // legal for the caret). Nothing with no paragraphs. FTException when the
    // paragraph index names no paragraph (a negative one).
    void checkOffset();

    // The document's paragraph at the index; none when there is none.
    FTParagraphPtr getParagraph() const;
    FTDocumentPtr getDocument() const { return m_doc.lock(); }

    // -1, 0 or 1; -1 when either side is missing or unset.
    int32_t compare(const FTInsertionOffset* other) const;
    // Arithmetic. A position minus another is the distance in characters:
    // the difference of the offsets within one paragraph index; across
    // paragraphs a boundary counts nothing and an empty paragraph on the way
    // counts one (FTException when a paragraph on the way is missing).
    // A position plus or minus a count is a new position that many whole
    // characters further or back (a pair of surrogates or a letter with its
    // combining marks is one, FTParagraph::nextCharacterOffset): a paragraph
    // boundary passed counts one character, and the move stops at the start
    // of the first and the end of the last paragraph.
    // The result's bias is True exactly when its offset is 0; none when this
    // position's paragraph does not exist. A count before the position
    // (count + position, count - position) moves it the same way as after it.
    FTInsertionOffsetPtr operator+(int32_t count) const { return addToInsertionOffset(count); }
    FTInsertionOffsetPtr operator-(int32_t count) const { return addToInsertionOffset(-count); }
    int32_t operator-(const FTInsertionOffset& other) const { return findDistance(other); }
    friend FTInsertionOffsetPtr operator+(int32_t count, const FTInsertionOffset& position)
    {
        return position.addToInsertionOffset(count);
    }
    friend FTInsertionOffsetPtr operator-(int32_t count, const FTInsertionOffset& position)
    {
        return position.addToInsertionOffset(-count);
    }
    bool operator==(const FTInsertionOffset& other) const { return compare(&other) == 0; }
    bool operator!=(const FTInsertionOffset& other) const { return compare(&other) != 0; }
    bool operator<(const FTInsertionOffset& other) const { return compare(&other) < 0; }
    bool operator>(const FTInsertionOffset& other) const { return compare(&other) > 0; }
    bool operator<=(const FTInsertionOffset& other) const { return compare(&other) <= 0; }
    bool operator>=(const FTInsertionOffset& other) const { return compare(&other) >= 0; }

    // Paragraph 0 and offset 0; the bias is not consulted.
    bool isBeginning() const { return paragraph == 0 && offset == 0; }
    // In the last paragraph at or beyond its length.
    bool isEnd() const;
    // At offset 0 (length > 0), or the bias (empty paragraph). FTException
    // without the paragraph.
    bool isBeginningOfParagraph() const;
    // At or beyond the length (length > 0), or not the bias (empty paragraph).
    // FTException without the paragraph.
    bool isEndOfParagraph() const;
    // Whether the position is at the start (atLineStart True) or at the end
    // (False) of one of its paragraph's composed lines; a paragraph without
    // lines answers True, at the start. FTException without the paragraph.
    bool isBetweenLines(bool& atLineStart) const;
    bool isBetweenLines() const;

    void moveToBeginning();
    void moveToBeginningOfParagraph();
    // FTException without the paragraph.
    void moveToEndOfParagraph();
    // To the start of the next paragraph (an unset position to paragraph 0);
    // nothing in the last one.
    void moveToNextParagraph();
    // To the end of the previous paragraph; nothing in the first one.
    void moveToPreviousParagraph();

    // The biases of a stored range's ends: a start at offset 0 True, at its
    // paragraph's length False; an end at its paragraph's length False (an
    // empty paragraph too), at offset 0 True; others unchanged. Errors on the
    // way are logged and the biases already set are kept.
    static void setRelativeEndBias(FTInsertionOffset* start, FTInsertionOffset* end);

    // "(2, 14, False)".
    QString dump() const;

    // Public: the kit reads and writes them directly.
    bool bias = false;
    int32_t offset = 0;
    int32_t paragraph = 0;

private:
    FTInsertionOffsetPtr addToInsertionOffset(int32_t count) const;
    int32_t findDistance(const FTInsertionOffset& other) const;
    // The length of the document's paragraph at the index; FTException when
    // it is missing.
    int32_t lengthOf(int32_t paragraphIndex) const;
    int32_t paragraphCount() const;
    FTParagraph& requireParagraph() const;

    std::weak_ptr<FTDocument> m_doc;
};
