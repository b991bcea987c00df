// The document's RTF: the whole document or a range written through the RTF
// writer, and RTF text read into the document through the importer.

#include "framework/Exceptions.h"
#include "FTDocument.h"
#include "library/files/VizuModule_Log.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/paragraph/FTSegment.h"
#include "textkit/rtf/FtcRtfReader.h"
#include "textkit/rtf/RTFWriter.h"
#include "textkit/runs/FTCharacterStyle.h"
#include "textkit/runs/FTParagraphStyle.h"

#include <cctype>
#include <QStringEncoder>

namespace {

// Detached copies of the paragraphs holding the range, cut at its ends; none
// when either end is missing or unset or from is not before to.
std::vector<FTParagraphPtr> RangeParagraphs(const FTDocument& document, const FTInsertionOffset* from,
                                            const FTInsertionOffset* to)
{
    if (!from || !to || !from->isSet() || !to->isSet()) return {};
    const std::shared_ptr<FTSegment> segment = document.getSegment(from, to);
    std::vector<FTParagraphPtr> copies;
    for (int32_t index = 0; index < segment->getNumberOfParagraphs(); ++index)
        copies.push_back(segment->getParagraph(index));
    return copies;
}

// The text as UTF-8 in an array of just its size: converting at once asks
// for three bytes a character first, more than the reader's whole budget.
QByteArray Utf8Of(const QString& text)
{
    qsizetype size = 0;
    for (const QChar c : text)
        size += c.unicode() < 0x80 ? 1 : (c.unicode() < 0x800 || c.isSurrogate() ? 2 : 3);
    QByteArray bytes;
    bytes.reserve(size);
    QStringEncoder encoder(QStringConverter::Utf8);
    constexpr qsizetype kPiece = 1 << 16;
    for (qsizetype at = 0; at < text.size(); at += kPiece)
        bytes.append(encoder.encode(QStringView(text).mid(at, kPiece)));
    return bytes;
}

// The paragraph marks of the RTF: "\par" as a whole control word, wherever
// it stands (in a group the reader skips too).
size_t ParagraphMarks(const QByteArray& rtf)
{
    static constexpr QByteArrayView kMark("\\par");
    size_t marks = 0;
    for (qsizetype at = rtf.indexOf(kMark); at >= 0; at = rtf.indexOf(kMark, at + kMark.size())) {
        const qsizetype after = at + kMark.size();
        const char next = after < rtf.size() ? rtf.at(after) : ' ';
        if (!std::isalpha(static_cast<unsigned char>(next))) ++marks;
    }
    return marks;
}

} // namespace

QString FTDocument::getRTF()
{
    return rtfText(paragraphs);
}

QString FTDocument::getRTF(const FTInsertionOffset* from, const FTInsertionOffset* to)
{
    return rtfText(RangeParagraphs(*this, from, to));
}

QString FTDocument::rtfText(const std::vector<FTParagraphPtr>& source) const
{
    RTFWriter writer;
    characterStyles.forEach([&writer](const FTCharacterStylePtr& style) { style->getRTF(writer, nullptr); });
    paragraphStyles.forEach([&writer](const FTParagraphStylePtr& style) { style->getRTF(writer); });
    writer.setPageSize(getPageWidth(), getPageHeight());
    writer.setDocumentMargins(getLeftMargin(), getRightMargin(), getTopMargin(), getBottomMargin());
    for (const FTParagraphPtr& paragraph : source)
        paragraph->getRTF(writer);
    return writer.getRTF();
}

bool FTDocument::setRTF(const QString& text)
{
    return setRTF(Utf8Of(text));
}

bool FTDocument::setRTF(const QByteArray& text)
{
    bool read = false;
    // The list grows once: paragraph by paragraph it would hold the old and
    // the doubled room at once, three times what it keeps.
    const size_t expected = paragraphs.size() + ParagraphMarks(text);
    paragraphs.reserve(expected);
    dirtyIndexes.reserve(expected);
    try {
        FtcRtfReader reader(shared_from_this(), true, false);
        read = reader.parse(text);
    } catch (const RuntimeException&) {
        clearParagraphs();
        addNewParagraph(nullptr);
        setInsertionPoint(0, 0, false);
        throw;
    }
    if (paragraphs.empty()) addNewParagraph(nullptr);
    // Marks in skipped groups leave room to spare. It stays with the
    // document, but a copy costs the list once more while it is made: only
    // much room is worth it.
    if (paragraphs.size() * 5 < paragraphs.capacity() * 3) paragraphs.shrink_to_fit();
    setInsertionPoint(0, 0, false);
    if (!read)
        VizuModule_Log::LogError(QStringLiteral("FTDocument.setRTF : The RTF text could not be read to its "
                                                "end; the document keeps what was read."));
    return read;
}

bool FTDocument::insertRtfString(const QString& /*text*/)
{
    return false;
}
