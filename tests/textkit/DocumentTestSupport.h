#pragma once

// Shared by the tests of the document, its paragraphs and positions: a
// document filled from a tiny notation, and the same notation read back.
//
// Notation: one line per paragraph ("\n" between paragraphs); within a line
// "|" separates items, an item "→" is a tab and any other item a style run
// of its text ("a||b" holds an empty run between a and b). "abcde\n\nabcd\nabc"
// is four paragraphs of lengths 5, 0, 4 and 3; "ab|→|cd" is run, tab, run.

#include "RunTestSupport.h"
#include "textkit/base/FTException.h"
#include "textkit/document/FTDocument.h"
#include "textkit/paragraph/FTParagraph.h"
#include "textkit/runs/FTStyleRun.h"
#include "textkit/runs/FTTab.h"

#include <QStringList>
#include <vector>

namespace kittest {

class DocumentFixture : public RunFixture
{
protected:
    inline static const QString kTab = QString(QChar(0x2192));

    // Replaces the document's paragraphs with the notation's.
    std::vector<FTParagraphPtr> Build(const QString& notation)
    {
        document->clearParagraphs();
        std::vector<FTParagraphPtr> built;
        for (const QString& line : notation.split(QLatin1Char('\n')))
            built.push_back(Fill(document->addNewParagraph(nullptr), line));
        document->clearDirtyParagraphs();
        return built;
    }

    // The paragraph's items replaced by the line's.
    FTParagraphPtr Fill(const FTParagraphPtr& paragraph, const QString& line)
    {
        paragraph->clearItems(-1);
        for (const QString& item : line.split(QLatin1Char('|'))) {
            if (item == kTab)
                paragraph->addObjectFast(Tab());
            else
                paragraph->addObjectFast(Run(item));
        }
        paragraph->makeDirty();
        paragraph->updatePositions(true);
        return paragraph;
    }

    // The paragraph in the notation.
    static QString Describe(const FTParagraph& paragraph)
    {
        QStringList texts;
        for (int32_t index = 0; index < paragraph.getItemCount(); ++index) {
            const FTObjectPtr item = paragraph.getItem(index);
            if (const auto* run = dynamic_cast<const FTStyleRun*>(item.get()))
                texts << run->getText(false);
            else
                texts << (dynamic_cast<const FTTab*>(item.get()) ? kTab : QStringLiteral("?"));
        }
        return texts.join(QLatin1Char('|'));
    }

    // The whole document in the notation.
    QString Describe() const
    {
        QStringList lines;
        for (int32_t index = 0; index < document->getParagraphCount(); ++index)
            lines << Describe(*document->getParagraph(index));
        return lines.join(QLatin1Char('\n'));
    }

    // Every paragraph's index, in list order.
    std::vector<int32_t> Indexes() const
    {
        std::vector<int32_t> indexes;
        for (int32_t index = 0; index < document->getParagraphCount(); ++index)
            indexes.push_back(document->getParagraph(index)->getAbsoluteIndex());
        return indexes;
    }
};

} // namespace kittest
