#include "FTCUndoXml.h"

#include "textkit/document/FTDocument.h"

#include <utility>

namespace {

// Fast rather than small: kit XML repeats itself so much that the quickest
// level takes most of it away.
constexpr int kCompressionLevel = 1;

} // namespace

FTCUndoXml::FTCUndoXml(const QByteArray& utf8)
{
    add(utf8);
}

FTCUndoXml FTCUndoXml::ofRange(FTDocument& document, const FTInsertionOffset* from,
                               const FTInsertionOffset* to)
{
    FTCUndoXml xml;
    document.getXmlPieces(from, to, [&xml](QByteArray piece) { xml.add(piece); });
    return xml;
}

void FTCUndoXml::add(const QByteArray& piece)
{
    if (piece.isEmpty()) return;
    QByteArray compressed = qCompress(piece, kCompressionLevel);
    // Made as large as the worst case: only what it holds is kept.
    compressed.squeeze();
    m_pieces.push_back(std::move(compressed));
    m_size += piece.size();
}

QByteArray FTCUndoXml::bytes() const
{
    QByteArray text;
    text.reserve(m_size);
    for (const QByteArray& piece : m_pieces)
        text.append(qUncompress(piece));
    return text;
}
