/*
 * Keeps a place in the text as a paragraph index, an offset and a bias, and clamps, compares,
 * measures and walks such places. Paragraph lengths are read from the document at each use and
 * never stored, so the answers follow the text as it is now. Both set overloads finish in
 * checkOffset, while copy, clear and the moves write the fields without it. Lookups through
 * lengthOf and requireParagraph throw when the paragraph is missing; getParagraph returns null
 * instead.
 */
#include "FTInsertionOffset.h"

#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/lines/FTLine.h"
#include "textkit/paragraph/FTParagraph.h"

#include <algorithm>
#include <cstdlib>

using VizuModule_Log::e_Guard;

namespace {

QString BooleanWord(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

FTInsertionOffset::FTInsertionOffset(const FTDocumentPtr& document) : bias(true), m_doc(document) {}

FTInsertionOffset::FTInsertionOffset(const FTDocumentPtr& document, int32_t paragraph, int32_t offset,
                                     bool bias)
    : bias(bias), offset(std::max(offset, 0)), paragraph(std::max(paragraph, 0)), m_doc(document)
{
}

FTInsertionOffsetPtr FTInsertionOffset::clone() const
{
    return std::make_shared<FTInsertionOffset>(getDocument(), paragraph, offset, bias);
}

void FTInsertionOffset::copy(const FTInsertionOffset& other)
{
    paragraph = other.paragraph;
    offset = other.offset;
    bias = other.bias;
}

void FTInsertionOffset::clear()
{
    paragraph = -1;
    offset = -1;
    bias = false;
}

void FTInsertionOffset::set(int32_t paragraphIndex, int32_t characterOffset)
{
    paragraph = paragraphIndex;
    offset = std::max(characterOffset, 0);
    // Read from the offset as given, so set(3, -5) stores offset 0 with bias True. A caller that
    // wants another bias must assign it after this call, as the caret does.
    bias = characterOffset <= 0;
    checkOffset();
}

void FTInsertionOffset::set(const FTInsertionOffset* other)
{
    if (other) {
        copy(*other);
    } else {
        paragraph = 0;
        offset = 0;
        bias = true;
    }
    checkOffset();
}

void FTInsertionOffset::checkOffset()
{
    const int32_t count = paragraphCount();
    // Must come before the next test: with a count of 0 every set index would exceed -1 and
    // lengthOf would be asked for paragraph -1.
    if (count == 0) return;
    if (paragraph > count - 1) {
        paragraph = count - 1;
        offset = lengthOf(paragraph);
        bias = false;
        return;
    }
    const int32_t length = lengthOf(paragraph);
    if (length == 0) {
        offset = 0;
        bias = true;
    } else if (offset > length + 1) {
        // With length 10, offset 11 is kept and 12 becomes 11. Offsets within the limit keep the
        // bias they came with.
        offset = length + 1;
        bias = false;
    }
}

FTParagraphPtr FTInsertionOffset::getParagraph() const
{
    const FTDocumentPtr document = getDocument();
    return document ? document->getParagraph(paragraph) : nullptr;
}

// The paragraph decides before the offset, so (1, 9) is below (2, 0). With an unset side, both a <
// b and b < a hold, so an ordered container or a sort needs set positions only.
int32_t FTInsertionOffset::compare(const FTInsertionOffset* other) const
{
    if (!other || !isSet() || !other->isSet()) return -1;
    if (other->paragraph < paragraph) return 1;
    if (paragraph < other->paragraph) return -1;
    if (other->offset < offset) return 1;
    if (offset < other->offset) return -1;
    return 0;
}

// With paragraph lengths 5, 0 and 8, (2, 4) minus (0, 3) is 2 for the rest of the first, 1 for the
// empty one and 4 in the last, so 7; the reverse gives -7. Adding that 7 to (0, 3) lands on (2,
// 3), because addToInsertionOffset counts boundaries and this does not.
int32_t FTInsertionOffset::findDistance(const FTInsertionOffset& other) const
{
    // Needs no length, so it works even when the document is gone.
    if (paragraph == other.paragraph) return offset - other.offset;
    const bool thisIsLater = paragraph > other.paragraph;
    const FTInsertionOffset& first = thisIsLater ? other : *this;
    const FTInsertionOffset& last = thisIsLater ? *this : other;
    // An empty paragraph counts one character, a boundary none.
    const auto width = [this](int32_t index) { return std::max(lengthOf(index), 1); };
    int32_t characters = std::abs(first.offset - width(first.paragraph));
    for (int32_t index = first.paragraph + 1; index < last.paragraph; ++index)
        characters += width(index);
    // An end at length + 1 counts only the characters that exist, and an empty last paragraph adds
    // nothing.
    characters += std::min(lengthOf(last.paragraph), last.offset);
    return thisIsLater ? characters : -characters;
}

// With lengths 5 and 3, (0, 4) plus 3 passes (0, 5) and (1, 0) and lands on (1, 1). The result can
// be null, so callers test it before use.
FTInsertionOffsetPtr FTInsertionOffset::addToInsertionOffset(int32_t count) const
{
    const FTParagraphPtr start = getParagraph();
    if (!start) return nullptr;
    const FTDocumentPtr document = getDocument();
    const int32_t lastIndex = paragraphCount() - 1;
    int32_t index = paragraph;
    FTParagraphPtr current = start;
    // A caret at length + 1 starts its walk from the length, so the first step back goes over the
    // last character.
    int32_t landing = std::clamp(offset, 0, current->getLength());
    // A count of 0 keeps the stored offset, so a position at length + 1 is not pulled back.
    if (count == 0) landing = offset;
    // One whole character a step; each boundary passed counts one, and the
    // walk stops at the ends of the document.
    for (int32_t step = 0; step < std::abs(count); ++step) {
        if (count > 0) {
            if (landing < current->getLength()) {
                landing = current->nextCharacterOffset(FTParagraphOffset(landing)).value;
            } else if (index < lastIndex) {
                current = document->getParagraph(++index);
                landing = 0;
            } else {
                break;
            }
        } else if (landing > 0) {
            landing = current->previousCharacterOffset(FTParagraphOffset(landing)).value;
        } else if (index > 0) {
            current = document->getParagraph(--index);
            landing = current->getLength();
        } else {
            break;
        }
    }
    auto result = std::make_shared<FTInsertionOffset>(document, 0, 0, true);
    result->set(index, landing);
    result->bias = result->offset == 0;
    return result;
}

bool FTInsertionOffset::isEnd() const
{
    const int32_t count = paragraphCount();
    // The index test comes before lengthOf, so a length is only asked for the last paragraph,
    // which exists.
    return count > 0 && paragraph == count - 1 && offset >= lengthOf(paragraph);
}

// In an empty paragraph both edges share offset 0, and the bias makes exactly one of this and
// isEndOfParagraph true.
bool FTInsertionOffset::isBeginningOfParagraph() const
{
    const int32_t length = requireParagraph().getLength();
    return length > 0 ? offset == 0 : bias;
}

bool FTInsertionOffset::isEndOfParagraph() const
{
    const int32_t length = requireParagraph().getLength();
    return length > 0 ? offset >= length : !bias;
}

bool FTInsertionOffset::isBetweenLines(bool& atLineStart) const
{
    FTParagraph& owner = requireParagraph();
    int32_t line = 0;
    int32_t offsetInLine = 0;
    // The bias is handed on because the offset alone cannot tell which of two lines a soft break
    // belongs to.
    owner.findLine(0, FTParagraphOffset(offset), bias, line, offsetInLine);
    if (offsetInLine == 0) {
        atLineStart = true;
        return true;
    }
    atLineStart = false;
    const std::shared_ptr<FTLine> found = owner.getLine(line);
    return found && offsetInLine == found->getLength();
}

bool FTInsertionOffset::isBetweenLines() const
{
    bool atLineStart = false;
    return isBetweenLines(atLineStart);
}

void FTInsertionOffset::moveToBeginning()
{
    paragraph = 0;
    offset = 0;
    bias = true;
}

void FTInsertionOffset::moveToBeginningOfParagraph()
{
    offset = 0;
    bias = true;
}

void FTInsertionOffset::moveToEndOfParagraph()
{
    offset = requireParagraph().getLength();
    bias = false;
}

void FTInsertionOffset::moveToNextParagraph()
{
    if (paragraph + 1 > paragraphCount() - 1) return;
    ++paragraph;
    offset = 0;
    bias = true;
}

void FTInsertionOffset::moveToPreviousParagraph()
{
    if (paragraph - 1 < 0) return;
    // Read before any field changes, so an exception leaves the position as it was.
    const int32_t length = lengthOf(paragraph - 1);
    --paragraph;
    offset = length;
    bias = false;
}

// The two ends test in opposite order on purpose: in an empty paragraph offset 0 is also the
// length, so the start gets True and the end False, and the range runs from the paragraph's
// beginning to its end.
void FTInsertionOffset::setRelativeEndBias(FTInsertionOffset* start, FTInsertionOffset* end)
{
    static const QString method = QStringLiteral("FTInsertionOffset.setRelativeEndBias");
    VizuModule_Log::Guard(method, e_Guard::Handler, [&] {
        // A missing start throws here, inside the guard, so the end is then left untouched too.
        FTInsertionOffset& first = FTRequire(start, QStringLiteral("The range's start"));
        if (first.offset == 0)
            first.bias = true;
        else if (first.offset == first.requireParagraph().getLength())
            first.bias = false;

        FTInsertionOffset& last = FTRequire(end, QStringLiteral("The range's end"));
        if (last.offset == last.requireParagraph().getLength())
            last.bias = false;
        else if (last.offset == 0)
            last.bias = true;
    });
}

QString FTInsertionOffset::dump() const
{
    return QStringLiteral("(%1, %2, %3)").arg(paragraph).arg(offset).arg(BooleanWord(bias));
}

int32_t FTInsertionOffset::lengthOf(int32_t paragraphIndex) const
{
    const FTDocumentPtr document = getDocument();
    const FTParagraphPtr found = document ? document->getParagraph(paragraphIndex) : nullptr;
    return FTRequire(found, QStringLiteral("FTInsertionOffset: paragraph %1").arg(paragraphIndex))
        .getLength();
}

int32_t FTInsertionOffset::paragraphCount() const
{
    const FTDocumentPtr document = getDocument();
    // A document that is gone counts as empty, which makes checkOffset do nothing and isEnd answer
    // false.
    return document ? document->getParagraphCount() : 0;
}

// The reference does not keep the paragraph alive, since the shared pointer behind it ends with
// this call. Use it at once and do not hold it across an edit.
FTParagraph& FTInsertionOffset::requireParagraph() const
{
    return FTRequire(getParagraph(), QStringLiteral("FTInsertionOffset: paragraph %1").arg(paragraph));
}
