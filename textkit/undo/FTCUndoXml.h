#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <vector>

class FTDocument;
class FTInsertionOffset;

// Kit XML as an undo record keeps it: its UTF-8 compressed piece by piece
// while the document writes it, so that the record of a long paste weighs a
// fraction of its text and the text is never held whole beside the document.
// bytes gives back exactly what was written.
class FTCUndoXml
{
public:
    FTCUndoXml() = default;
    // Kit XML at hand (UTF-8).
    FTCUndoXml(const QByteArray& utf8);
    // The range's kit XML, as FTDocument::getXmlBytes writes it.
    static FTCUndoXml ofRange(FTDocument& document, const FTInsertionOffset* from,
                              const FTInsertionOffset* to);

    bool isEmpty() const { return m_size == 0; }
    QByteArray bytes() const;

private:
    void add(const QByteArray& piece);

    std::vector<QByteArray> m_pieces; // each compressed
    qsizetype m_size = 0;
};
