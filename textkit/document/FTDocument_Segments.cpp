// The document as plain text and as detached copies of its paragraphs.
#include "FTDocument.h"
#include "library/core/VizuModule_Strings_Escapes.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/paragraph/FTSegment.h"
#include "textkit/pictures/FTSpecialChar.h"

#include <algorithm>

namespace {

// Turns the document, or a range of it, into plain text or copied paragraphs, and fills the
// document from plain text. Going out, paragraphs are joined by a single carriage return, with
// none after the last. getSegment builds on forEachRangeParagraph, which cuts a range into one
// visit per paragraph. segmentString builds on forEachSegment, which cuts a string into text
// pieces and line endings without touching the document.
const QString kParagraphBreak = QString(QChar(13));

} // namespace

QString FTDocument::getText() const
{
    QString text;
    // One break fewer than there are paragraphs, and not below 0 for an empty list. Paragraphs of
    // length 5, 0 and 4 reserve 9 + 2 = 11, so the text need not grow step by step.
    qsizetype length = std::max<qsizetype>(std::ssize(paragraphs) - 1, 0);
    for (const FTParagraphPtr& paragraph : paragraphs)
        length += paragraph->getLength();
    text.reserve(length);
    for (size_t index = 0; index < paragraphs.size(); ++index) {
        if (index > 0) text += kParagraphBreak;
        text += paragraphs.at(index)->getText(false);
    }
    return text;
}

QString FTDocument::getText(const FTInsertionOffset* from, const FTInsertionOffset* to) const
{
    if (!from || !to) return {};
    const FTParagraphPtr first = getParagraph(from->paragraph);
    const FTParagraphPtr last = getParagraph(to->paragraph);
    if (!first || !last) return {};
    // Inside one paragraph no break is added. Carets at 2 and 5 in "abcdef" take items 3 to 5,
    // "cde".
    if (first->getId() == last->getId())
        return first->getText(FTItemPosition(from->offset + 1), FTItemPosition(to->offset));
    QString text = first->getText(FTItemPosition(from->offset + 1), FTItemPosition(first->getLength()));
    text += kParagraphBreak;
    // Each paragraph in between brings its own break, so the last one can be appended directly.
    // The ends are not put in order here: from has to come before to, as the walk only goes
    // forward until it meets the last paragraph.
    for (int32_t index = first->getAbsoluteIndex() + 1; index < getParagraphCount(); ++index) {
        const FTParagraph& between = *paragraphs.at(static_cast<size_t>(index));
        if (between.getId() == last->getId()) break;
        text += between.getText(false) + kParagraphBreak;
    }
    return text + last->getText(FTItemPosition(1), FTItemPosition(to->offset));
}

void FTDocument::forEachRangeParagraph(
    const FTInsertionOffset* from, const FTInsertionOffset* to,
    const std::function<void(const FTParagraph&, FTItemPosition, FTItemPosition, bool whole)>& visit) const
{
    // Equal or reversed ends give no visit at all, so getSegment then returns a segment without
    // paragraphs.
    if (!from || !to || from->compare(to) >= 0) return;
    const FTParagraphPtr first = getParagraph(from->paragraph);
    const FTParagraphPtr last = getParagraph(to->paragraph);
    if (!first || !last) return;
    if (first->getId() == last->getId()) {
        visit(*first, FTItemPosition(from->offset + 1), FTItemPosition(to->offset), false);
        return;
    }
    // The first and last paragraphs are reported as not whole even when the range covers them
    // fully. From paragraph 1, offset 3 to paragraph 3, offset 2, the visits are item 4 to the
    // end, all of paragraph 2 as whole, then items 1 to 2.
    visit(*first, FTItemPosition(from->offset + 1), FTItemPosition(first->getLength()), false);
    for (int32_t index = first->getAbsoluteIndex() + 1; index < getParagraphCount(); ++index) {
        const FTParagraph& between = *paragraphs.at(static_cast<size_t>(index));
        if (between.getId() == last->getId()) break;
        visit(between, FTItemPosition(1), FTItemPosition(between.getLength()), true);
    }
    visit(*last, FTItemPosition(1), FTItemPosition(to->offset), false);
}

std::shared_ptr<FTSegment> FTDocument::getSegment(const FTInsertionOffset* from,
                                                  const FTInsertionOffset* to) const
{
    auto segment = std::make_shared<FTSegment>();
    forEachRangeParagraph(
        from, to,
        [&segment](const FTParagraph& paragraph, FTItemPosition first, FTItemPosition last, bool whole) {
            if (whole)
                segment->addParagraph(paragraph);
            else
                segment->addParagraph(paragraph, first, last);
        });
    return segment;
}

std::vector<std::shared_ptr<FTSpecialChar>> FTDocument::getSpecialChars() const
{
    std::vector<std::shared_ptr<FTSpecialChar>> markers;
    for (const FTParagraphPtr& paragraph : paragraphs)
        for (int32_t index = 0; index < paragraph->getItemCount(); ++index)
            if (auto marker = std::dynamic_pointer_cast<FTSpecialChar>(paragraph->getItem(index)))
                markers.push_back(std::move(marker));
    return markers;
}

QStringList FTDocument::segmentString(const QString& text) const
{
    QStringList pieces;
    forEachSegment(text, [&pieces](const QString& piece) {
        pieces << piece;
        return true;
    });
    return pieces;
}

// Visits pieces in order, and joined together they give the text again: "a\r\nb\n\nc" yields "a",
// the pair, "b", two line feeds and "c". No empty piece is visited between adjoining endings, and
// an empty text gives no visit. A visitor that returns false ends the walk.
void FTDocument::forEachSegment(const QString& text, const std::function<bool(const QString& piece)>& visit)
{
    static const QString carriageReturn(QChar(13));
    static const QString lineFeed(QChar(10));
    static const QString lineSeparator{QChar(QChar::LineSeparator)};
    static const QString pair = QStringLiteral("\r\n");
    qsizetype start = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c != u'\r' && c != u'\n' && c != QChar::LineSeparator) continue;
        if (at > start && !visit(text.mid(start, at - start))) return;
        const bool both = c == u'\r' && at + 1 < text.size() && text.at(at + 1) == u'\n';
        const QString& ending = both         ? pair
                                : c == u'\r' ? carriageReturn
                                : c == u'\n' ? lineFeed
                                             : lineSeparator;
        if (!visit(ending)) return;
        // Steps over the line feed of a pair, which would otherwise be visited as a second ending.
        if (both) ++at;
        start = at + 1;
    }
    // A text without endings is passed on as it is instead of being copied by mid.
    if (start < text.size()) visit(start == 0 ? text : text.mid(start));
}

void FTDocument::setText(const QString& text)
{
    const QString prepared = FTUtilities::prepareText(text);
    clearParagraphs();
    // An empty text still gets one paragraph, so the caret set below has a place to stand.
    if (prepared.isEmpty()) {
        addNewParagraph(nullptr);
    } else {
        for (const QString& line : VizuModule_Strings::SplitByEOL(prepared, {}, false, false))
            addNewParagraph(nullptr)->addText(line, static_cast<int32_t>(line.size()));
    }
    setInsertionPoint(0, 0, false);
}
