/*
 * Sets the bold and italic style of single list cells and lays out columns from a text of width
 * expressions. That text is kept on the list as a dynamic property, and a filter on the viewport
 * reads it back at a resize, so a later call just replaces the text and the filter follows it.
 * ColumnWidthsFor does the arithmetic without a widget; ApplyColumnWidths feeds it the list's
 * current size and writes the result.
 */
#include "library/ui/VizuGUIConstUtil_List_Cells.h"

#include <algorithm>
#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QObject>
#include <QRegularExpression>
#include <QTreeWidget>

namespace VizuGUIConstUtil_List {

namespace {

const char* const kExpressionsProperty = "VizuColumnWidths";

// The font is read, changed and set back as a whole, so the cell's other font attributes survive;
// the setter comes as a member pointer to serve bold and italic alike.
void SetCellFont(QTreeWidgetItem* row, int32_t column, bool on, void (QFont::*set)(bool))
{
    if (!row || column < 0) return;
    QFont font = row->font(column);
    (font.*set)(on);
    row->setFont(column, font);
}

void ApplyColumnWidths(QTreeWidget* list)
{
    const QString expressions = list->property(kExpressionsProperty).toString();
    const std::vector<int32_t> widths =
        ColumnWidthsFor(expressions, list->columnCount(), list->viewport()->width());
    for (int32_t column = 0; column < static_cast<int32_t>(widths.size()); ++column)
        if (list->columnWidth(column) != widths[column]) list->setColumnWidth(column, widths[column]);
}

// Recomputes the widths when the viewport changes size.
class ColumnWidthsFilter : public QObject
{
public:
    // Parented to the list, which deletes the filter with it.
    explicit ColumnWidthsFilter(QTreeWidget* list) : QObject(list), m_List(list) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && watched == m_List->viewport()) ApplyColumnWidths(m_List);
        return false;
    }

private:
    QTreeWidget* m_List;
};

} // namespace

void SetCellBold(QTreeWidgetItem* row, int32_t column, bool bold)
{
    SetCellFont(row, column, bold, &QFont::setBold);
}

void SetCellItalic(QTreeWidgetItem* row, int32_t column, bool italic)
{
    SetCellFont(row, column, italic, &QFont::setItalic);
}

bool CellBold(const QTreeWidgetItem* row, int32_t column)
{
    return row && row->font(column).bold();
}

bool CellItalic(const QTreeWidgetItem* row, int32_t column)
{
    return row && row->font(column).italic();
}

// For "40, 25%, *, 2*" and a width of 400, the fixed columns get 40 and 100; the remaining 260 is
// split by 3 shares into 86 and 173, cut to whole pixels.
std::vector<int32_t> ColumnWidthsFor(const QString& expressions, int32_t columns, int32_t width)
{
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    const QStringList parts = expressions.split(separators, Qt::SkipEmptyParts);
    std::vector<int32_t> widths(std::max(columns, 0), 0);
    std::vector<double> shares(widths.size(), 0.0);
    double totalShares = 0.0;
    int32_t fixed = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        const QString part =
            i < static_cast<size_t>(parts.size()) ? parts[static_cast<qsizetype>(i)].trimmed() : QString();
        bool ok = false;
        if (part.endsWith(QLatin1Char('%'))) {
            const double percent = part.chopped(1).toDouble(&ok);
            if (ok) widths[i] = static_cast<int32_t>(width * percent / 100.0);
        } else if (!part.endsWith(QLatin1Char('*'))) {
            widths[i] = part.toInt(&ok);
        }
        if (ok) {
            fixed += widths[i];
            continue;
        }
        const QString count = part.endsWith(QLatin1Char('*')) ? part.chopped(1) : QString();
        const double share = count.isEmpty() ? 1.0 : std::max(0.0, count.toDouble());
        shares[i] = share;
        totalShares += share;
    }
    const int32_t rest = std::max(0, width - fixed);
    // A positive share implies a positive total, so this test also prevents a division by zero.
    for (size_t i = 0; i < widths.size(); ++i)
        if (shares[i] > 0.0) widths[i] = static_cast<int32_t>(rest * shares[i] / totalShares);
    return widths;
}

void SetColumnWidths(QTreeWidget* list, const QString& expressions)
{
    if (!list) return;
    // Asked before the property is set: a valid property means an earlier call installed the
    // filter, and a second one would recompute the widths twice.
    const bool installed = list->property(kExpressionsProperty).isValid();
    list->setProperty(kExpressionsProperty, expressions);
    list->header()->setStretchLastSection(false);
    if (!installed) list->viewport()->installEventFilter(new ColumnWidthsFilter(list));
    ApplyColumnWidths(list);
}

} // namespace VizuGUIConstUtil_List
