#pragma once

// Shared by the tests of the document's editing operations: the document
// notation of DocumentTestSupport with the caret, the selection, the IDML
// line endings and the paragraphs' texts.

#include "DocumentTestSupport.h"
#include "textkit/lines/FTInsertionOffset.h"
#include "textkit/lines/FTInsertionPoint.h"
#include "textkit/pictures/QMModule_FTC.h"

#include <QStringList>

namespace kittest {

// Reaches the document's protected selection setter.
struct SelectionSetter : FTDocument
{
    static void Select(FTDocument& document, int32_t startParagraph, int32_t startOffset,
                       int32_t endParagraph, int32_t endOffset)
    {
        void (FTDocument::*set)(int32_t, int32_t, int32_t, int32_t) = &SelectionSetter::setSelectionRange;
        (document.*set)(startParagraph, startOffset, endParagraph, endOffset);
    }
};

class EditingFixture : public DocumentFixture
{
protected:
    // Builds the notation and gives the paragraphs their line endings, one
    // "type/style" word per paragraph ("0/-1" none).
    void BuildWithEndings(const QString& notation, const QString& endings)
    {
        const std::vector<FTParagraphPtr> built = Build(notation);
        const QStringList words = endings.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (size_t index = 0; index < built.size() && index < static_cast<size_t>(words.size()); ++index) {
            const QStringList parts = words.at(static_cast<qsizetype>(index)).split(QLatin1Char('/'));
            QMModule_FTC::SetLineEnding(*built.at(index), parts.at(0).toInt(), parts.at(1).toInt());
        }
    }

    // The line endings in the same words.
    QString Endings() const
    {
        QStringList words;
        for (int32_t index = 0; index < document->getParagraphCount(); ++index) {
            FTParagraph& paragraph = *document->getParagraph(index);
            words << QStringLiteral("%1/%2")
                         .arg(QMModule_FTC::GetLineEnding(paragraph))
                         .arg(QMModule_FTC::GetLineEndingStyle(paragraph));
        }
        return words.join(QLatin1Char(' '));
    }

    // Each paragraph's plain text, "/" between paragraphs.
    QString Texts() const
    {
        QStringList texts;
        for (int32_t index = 0; index < document->getParagraphCount(); ++index)
            texts << document->getParagraph(index)->getText(false);
        return texts.join(QLatin1Char('/'));
    }

    QString Caret() const
    {
        const FTInsertionOffsetPtr caret = document->getInsertionOffset();
        return QStringLiteral("(%1, %2)").arg(caret->paragraph).arg(caret->offset);
    }

    void Select(int32_t startParagraph, int32_t startOffset, int32_t endParagraph, int32_t endOffset)
    {
        SelectionSetter::Select(*document, startParagraph, startOffset, endParagraph, endOffset);
    }

    FTInsertionOffsetPtr At(int32_t paragraph, int32_t offset) const
    {
        return document->newInsertionOffset(paragraph, offset);
    }
};

} // namespace kittest
