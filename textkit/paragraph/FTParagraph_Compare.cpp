// Paragraph comparison, on which the document's equality rests, and the
// diagnostic walk and text.

#include "framework/EndOfLine.h"
#include "FTParagraph.h"
#include "textkit/lines/FTLine.h"
#include "textkit/lines/FTParagraphProxy.h"
#include "textkit/runs/FTObject.h"

#include <QStringList>

// Gives 0 for equal and -1 for every difference, so the result says nothing about order and cannot
// sort.
int32_t FTParagraph::operator_compare(FTParagraph* other)
{
    if (!other) return -1;
    // Runs that look the same are joined on both sides first; otherwise the same text split into
    // two runs here and one there would fail the item count below.
    optimizeParagraph();
    other->optimizeParagraph();
    if (getLength() != other->getLength()) return -1;
    // Case is ignored here: "Total" and "TOTAL" pass on to the item checks.
    if (getText(true).compare(other->getText(true), Qt::CaseInsensitive) != 0) return -1;
    if (getItemCount() != other->getItemCount()) return -1;
    // Equal counts make each index valid in both lists.
    for (size_t index = 0; index < items.size(); ++index)
        if (!items.at(index)->isSame(*other->items.at(index))) return -1;
    return 0;
}

QString FTParagraph::dump() const
{
    const QString rule(39, QLatin1Char('-'));
    QStringList lines{rule, QStringLiteral("Paragraph index: %1").arg(absoluteIndex), rule, QString()};
    for (const FTObjectPtr& item : items)
        item->dump(lines);
    // The empty last entry makes the joined text end with a line break.
    lines << QString();
    return lines.join(EndOfLine());
}

// Composes nothing first, so a dirty paragraph is walked with the lines it still holds.
void FTParagraph::audit()
{
    for (const std::shared_ptr<FTLine>& line : lines)
        line->audit();
    for (const std::shared_ptr<FTParagraphProxy>& slice : slices())
        slice->audit();
    for (const FTObjectPtr& item : items)
        item->audit();
}
