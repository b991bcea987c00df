/*
 * Turns a table element into cells laid out on a scaled grid, answers queries about them and
 * writes the cells back into the element they came from. Load collects row heights, column widths
 * and cells in one walk, works out a zoom from the shared table width and hands all of it to
 * LoadBounds, which places the cells in the order read. Cells and their IDs are kept in parallel
 * lists, and write-back relies on that same order to match cells to elements. Destructor empties
 * this state, after which the table has nothing left to write.
 */
#include "idml/IDML_Table.h"

#include "framework/EndOfLine.h"
#include "framework/Exceptions.h"
#include "idml/IDML_Cell.h"
#include "idml/IDML_CellStory.h"
#include "idml/IDML_ConstUtil_XML.h"
#include "idml/IDML_NestedObjects.h"
#include "library/core/VizuModule_Strings.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/data/VizuXMLExportOptions.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/geometry/VizuBounds.h"
#include "library/geometry/VizuLocation.h"

#include <algorithm>
#include <QSet>
#include <utility>

namespace {

const QString kSelf = QStringLiteral("Self");
const QString kSelfGenerated = QStringLiteral("SelfGenerated");
const QString kParentStory = QStringLiteral("ParentStory");
const QString kParentPageItemParentStory = QStringLiteral("ParentPageItemParentStory");
const QString kCell = QStringLiteral("Cell");

// The leading number of the attribute's text, its fraction dropped.
int32_t SizeAttribute(const XmlNode& node, const QString& name)
{
    return Variant::DoubleToInt32(VizuConstUtil_XML::GetAttributeValue(node, name).ToDouble());
}

// The sum is 64-bit, so many large 32-bit sizes add up without overflow. Callers keep first +
// count within the list; a count of 0 gives 0.
int64_t Sum(const QList<int32_t>& sizes, qsizetype first, qsizetype count)
{
    int64_t sum = 0;
    for (qsizetype i = first; i < first + count; ++i)
        sum += sizes.at(i);
    return sum;
}

} // namespace

IDML_TablePtr IDML_Table::New(const XmlNode& node)
{
    auto table = std::make_shared<IDML_Table>();
    table->Constructor(node);
    return table;
}

void IDML_Table::Register()
{
    IDML_NestedObjects::Kind kind;
    // The table needs no parent run, so the second argument is left unnamed. The element is
    // captured by reference, so the builder has to run before this call returns.
    kind.Create = [](const XmlNode& element, const std::shared_ptr<IDML_StyleRun>&) {
        return IDML_CellStory::BuildGuarded(element, QStringLiteral("IDML_Table.Constructor"),
                                            [&element]() -> IDML_StoryObjPtr { return New(element); });
    };
    kind.Is = [](const ObjectPtr& object) { return dynamic_cast<IDML_Table*>(object.get()) != nullptr; };
    kind.StoryIDs = [](const IDML_StoryObjPtr& object) {
        const auto table = std::dynamic_pointer_cast<IDML_Table>(object);
        // An object of another kind, or null, gives an empty list.
        return table ? table->GetCellIDs() : QStringList();
    };
    IDML_NestedObjects::SetTableKind(std::move(kind));
}

// One value for the whole process, read by load tasks on their threads: kept
// where the story loader sets it, under that module's lock.
void IDML_Table::SetConsistentTableWidth(double width)
{
    IDML_NestedObjects::SetConsistentTableWidth(width);
}

double IDML_Table::sp_ConsistentTableWidth()
{
    return IDML_NestedObjects::GetConsistentTableWidth();
}

void IDML_Table::Constructor(const XmlNode& node)
{
    // The dictionary has to exist before Load, because LoadBounds writes to it without a null
    // check. The zoom of 1.0 is what remains when Load turns the node down.
    p_CellsBounds = std::make_shared<Dictionary>();
    p_CellsZoom = 1.0;
    Load(node);
}

// ---- Loading ---------------------------------------------------------------------

void IDML_Table::Load(const XmlNode& node)
{
    static const QString method = QStringLiteral("IDML_Table.Load");
    if (!VizuConstUtil_XML::CheckXMLObject(method, node, *this, QStringLiteral("XML Table Object"))) return;
    // Taken before the cells load: their stories set the shared width anew.
    const double sharedWidth = sp_ConsistentTableWidth();
    // The ID is set before the walk over the children, since LoadCell builds names for cells
    // without one from it.
    p_ID = VizuConstUtil_XML::GetAttributeValue(node, kSelfGenerated).ToText();
    p_Element = node;
    p_ParentStoryID = VizuConstUtil_XML::GetAttributeValue(node, kParentPageItemParentStory).ToText();

    // Sizes are only collected here; placing waits until the walk is over, because a cell's bounds
    // need the full row and column lists. So only the order within rows, columns and cells
    // matters, not how the kinds are mixed.
    QList<int32_t> rows;
    QList<int32_t> columns;
    for (const XmlNode& child : VizuConstUtil_XML::GetAllChildXMLNodes(node)) {
        // Text between the child elements would otherwise be logged as an unknown tag.
        if (child.NameIs(QLatin1StringView("#text"))) continue;
        if (child.NameIs(QLatin1StringView("Row")))
            rows << SizeAttribute(child, QStringLiteral("SingleRowHeight"));
        else if (child.NameIs(QLatin1StringView("Column")))
            columns << SizeAttribute(child, QStringLiteral("SingleColumnWidth"));
        else if (child.NameIs(QLatin1StringView("Cell")))
            LoadCell(child);
        else
            VizuModule_Log::LogWarning(method + QStringLiteral(" : Unknown tag : ") + child.Name());
    }

    // Scaled so the table is as wide as the shared width.
    const int64_t width = Sum(columns, 0, columns.size());
    // With a shared width of 500 and columns of 100 and 150, the width is 250, the zoom 2.0 and
    // the columns become 200 and 300. A shared width of 0 or less leaves the zoom at 1.0.
    double zoom = 1.0;
    if (sharedWidth > 0) {
        if (width > 0)
            zoom = sharedWidth / static_cast<double>(width);
        else
            VizuModule_Log::LogWarning(method + QStringLiteral(" : Column widths of table ") + p_ID +
                                       QStringLiteral(" add up to ") + QString::number(width) +
                                       QStringLiteral("; its grid keeps the sizes as read."));
    }
    // Each size is cut to a whole number on its own, so the total can fall slightly short: three
    // columns of 100 at a shared width of 500 become 166 each, 498 together. The zoom itself is
    // passed on uncut.
    for (int32_t& height : rows)
        height = Variant::DoubleToInt32(height * zoom);
    for (int32_t& columnWidth : columns)
        columnWidth = Variant::DoubleToInt32(columnWidth * zoom);
    LoadBounds(rows, columns, zoom);
}

void IDML_Table::LoadCell(const XmlNode& element)
{
    XmlNode cellNode = element;
    QString cellID = VizuConstUtil_XML::GetAttributeValue(cellNode, kSelf).ToText();
    // The number is the cell's index, as the cell is not yet listed: in table "t1" the third cell
    // is named "t1_cell2".
    if (cellID.isEmpty() && !cellNode.HasAttribute(kSelfGenerated)) {
        // A cell story needs an ID that the same XML always gives; its
        // writer removes the attribute again.
        cellID = p_ID + QStringLiteral("_cell") + QString::number(p_Cells.size());
        VizuModule_Log::LogWarning(QStringLiteral("IDML_Table.Load : Cell without Self, named ") + cellID);
        cellNode.SetAttribute(kSelfGenerated, cellID);
    }
    // Both attributes are set before the cell is made and before its XML text is taken, so both
    // carry them.
    cellNode.SetAttribute(kParentStory, cellID);
    cellNode.SetAttribute(kParentPageItemParentStory, p_ParentStoryID);

    const auto cell = IDML_Cell::New(cellNode);
    // Both lists grow together, so one index stands for the same cell in each.
    p_CellIDs << cellID;
    p_Cells << cell;

    const QString xml = cellNode.ToString();
    p_NestedPageItemXMLStrings << xml;
    p_AllNestedPageItemXMLStrings << xml;

    // The first three lists answer the queries with all false, the last three those with all true.
    // The cell's own XML was added just before, so it precedes whatever is gathered from inside
    // the cell.
    IDML_NestedObjects::GatherNested(
        *cell, {p_NestedStoryObjects, p_NestedPageItemXMLStrings, p_NestedTextVariableXMLStrings,
                p_AllNestedStoryObjects, p_AllNestedPageItemXMLStrings, p_AllNestedTextVariableXMLStrings});
}

// ---- Cell grid ---------------------------------------------------------------

void IDML_Table::LoadBounds(const QList<int32_t>& rows, const QList<int32_t>& columns, double zoom)
{
    const qsizetype rowCount = rows.size();
    const qsizetype columnCount = columns.size();
    // The cursor is kept twice: col and row count grid positions, x and y are the scaled widths
    // and heights before them. Each step has to move both, or cells drift away from their columns.
    qsizetype col = 0;
    qsizetype row = 0;
    int64_t x = 0;
    int64_t y = 0;
    // Positions below the first row of a cell that spans several rows.
    QSet<QPair<qsizetype, qsizetype>> occupied;
    QStringList unplaced;

    // The cells after the current one go to the next row when this one ends it.
    const auto nextRow = [&]() {
        // May only run while row is within the grid, since the height of the row being left is
        // read before row moves on.
        x = 0;
        col = 0;
        y += rows.at(row);
        ++row;
    };

    for (qsizetype i = 0; i < p_Cells.size(); ++i) {
        const std::shared_ptr<IDML_Cell>& cell = p_Cells.at(i);
        // Once the rows are used up, or when there are no columns, this cell and those after it
        // are reported as unplaced.
        if (row >= rowCount || columnCount == 0) {
            for (qsizetype j = i; j < p_Cells.size(); ++j)
                unplaced << p_Cells.at(j)->cp_ID();
            break;
        }
        int64_t skipped = 0;
        // Passes over positions taken by cells reaching down from earlier rows. Their widths
        // gather in skipped because x has not moved yet; at the end of a row the count starts
        // again from 0, and a fully covered row is passed over whole.
        while (occupied.contains({col, row})) {
            skipped += columns.at(col);
            ++col;
            if (col >= columnCount) {
                skipped = 0;
                nextRow();
                if (row >= rowCount) break;
            }
        }
        // The search above can run off the last row when spans cover everything that was left.
        if (row >= rowCount) {
            for (qsizetype j = i; j < p_Cells.size(); ++j)
                unplaced << p_Cells.at(j)->cp_ID();
            break;
        }

        // A span below 1 covers nothing; one past the grid is cut to it for
        // the layout of the cells that follow, and its cell is not placed.
        const int64_t rowSpan = std::max<int64_t>(0, Variant::DoubleToInt32(cell->GetRowSpan()));
        const int64_t columnSpan = std::max<int64_t>(0, Variant::DoubleToInt32(cell->GetColumnSpan()));
        // The cut keeps the sums below from reading past the lists. A row span of 3 starting in
        // the last row covers 1 row, so fits becomes false.
        const qsizetype rowsCovered = static_cast<qsizetype>(std::min<int64_t>(rowSpan, rowCount - row));
        const qsizetype columnsCovered =
            static_cast<qsizetype>(std::min<int64_t>(columnSpan, columnCount - col));
        const bool fits = rowsCovered == rowSpan && columnsCovered == columnSpan;

        // With columns 30 and 40 and rows 20 and 10, a first cell spanning both rows gets bounds
        // 0, 0, 30, 30. The second cell has left 30 and top 0, giving 29, 0, 70, 20. The third
        // skips the covered first column, so left is 30 and top 20, giving 29, 19, 70, 30.
        const int64_t left = x + skipped;
        const int64_t top = y;
        const int64_t width = Sum(columns, col, columnsCovered);
        const int64_t height = Sum(rows, row, rowsCovered);
        if (fits) {
            // The position holds grid indexes, column first, not scaled units.
            cell->SetPositionInTable(
                std::make_shared<VizuLocation>(static_cast<double>(col), static_cast<double>(row)));
            // Neighbours share their border line: a cell not at the table's
            // left or top edge reaches one unit into its neighbour.
            const auto bounds = VizuBounds::New(
                static_cast<double>(left > 0 ? left - 1 : left), static_cast<double>(top > 0 ? top - 1 : top),
                static_cast<double>(left + width), static_cast<double>(top + height));
            cell->SetBounds(bounds);
            p_CellsBounds->SetValue(Variant(cell->cp_ID()), Variant(bounds));
        } else {
            unplaced << cell->cp_ID();
        }
        // Starts at 1 because the cursor itself moves past the cell in its own row. A cell at
        // column 1, row 0 spanning 2 columns and 3 rows marks columns 1 and 2 in rows 1 and 2.
        for (qsizetype m = 1; m < rowsCovered; ++m)
            for (qsizetype k = 0; k < columnsCovered; ++k)
                occupied.insert({col + k, row + m});

        x = left + width;
        // A cut column span takes the cursor to the end of the row or beyond, so the next line
        // starts a new row.
        col += columnsCovered == columnSpan ? columnsCovered : columnCount;
        if (col >= columnCount) nextRow();
        if (row >= rowCount && i + 1 < p_Cells.size()) {
            for (qsizetype j = i + 1; j < p_Cells.size(); ++j)
                unplaced << p_Cells.at(j)->cp_ID();
            break;
        }
    }
    if (!unplaced.isEmpty())
        VizuModule_Log::LogWarning(
            QStringLiteral("IDML_Table.LoadBounds : Cells that do not fit the grid of table ") + p_ID +
            QStringLiteral(" get no bounds: ") + unplaced.join(QStringLiteral(", ")));

    // The whole grid's bounds share the dictionary with the cells, so code that walks its keys
    // meets "TABLE" among the cell IDs.
    p_CellsBounds->SetValue(Variant(QStringLiteral("TABLE")),
                            Variant(VizuBounds::New(0, 0, static_cast<double>(Sum(columns, 0, columnCount)),
                                                    static_cast<double>(Sum(rows, 0, rowCount)))));
    p_CellsZoom = zoom;
}

// ---- Queries -------------------------------------------------------------------

bool IDML_Table::IsValid()
{
    return VizuModule_Strings::CheckString(QStringLiteral("IDML_Table.IsValid"), p_ID,
                                           QStringLiteral("Table ID"));
}

QStringList IDML_Table::GetCellIDs()
{
    return p_CellIDs;
}

QList<std::shared_ptr<IDML_Cell>> IDML_Table::GetCells()
{
    // The list is a copy, but its pointers lead to the table's own cells: changing a cell through
    // it changes the table.
    return p_Cells;
}

QString IDML_Table::GetFirstChildStoryID()
{
    // An empty list has no first element to ask for, hence the test.
    return p_CellIDs.isEmpty() ? QString() : p_CellIDs.first();
}

DictionaryPtr IDML_Table::GetCellsBounds()
{
    // Bounds are cloned so that callers can change them without moving the table's cells. Before
    // Constructor and after Destructor there is no dictionary, and the copy stays empty.
    auto copy = std::make_shared<Dictionary>();
    if (!p_CellsBounds) return copy;
    for (const auto& [key, value] : *p_CellsBounds) {
        const auto bounds = value.ToObjectAs<VizuBounds>();
        copy->SetValue(key, bounds ? Variant(bounds->Clone()) : value);
    }
    return copy;
}

DictionaryPtr IDML_Table::GetCellsText()
{
    auto texts = std::make_shared<Dictionary>();
    for (const auto& cell : p_Cells)
        texts->SetValue(Variant(cell->cp_ID()), Variant(cell->GetContents(false)));
    return texts;
}

double IDML_Table::GetCellsZoom()
{
    return p_CellsZoom;
}

QStringList IDML_Table::GetNestedPageItemXMLStrings(bool all)
{
    return all ? p_AllNestedPageItemXMLStrings : p_NestedPageItemXMLStrings;
}

QList<IDML_StoryObjPtr> IDML_Table::GetNestedStoryObjects(bool all)
{
    return all ? p_AllNestedStoryObjects : p_NestedStoryObjects;
}

QStringList IDML_Table::GetNestedTextVariableXMLStrings(bool all)
{
    return all ? p_AllNestedTextVariableXMLStrings : p_NestedTextVariableXMLStrings;
}

QStringList IDML_Table::GetXMLTags()
{
    return {QStringLiteral("Table")};
}

QStringList IDML_Table::GetXMLChildTags()
{
    return {kCell};
}

// ---- Plain text and write-back ------------------------------------------------

QString IDML_Table::ToString()
{
    static const QString method = QStringLiteral("IDML_Table.ToString");
    QString text;
    VizuModule_Log::GuardXml(method, [&] {
        text += QStringLiteral("## CELLS: ##") + EndOfLine();
        // Each cell starts on its own line, in the order read; table rows are not marked.
        for (const auto& cell : p_Cells)
            text += QStringLiteral("| ") + cell->ToString() + QStringLiteral(" |") + EndOfLine();
    });
    return text;
}

XmlNode IDML_Table::GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options)
{
    // Gives a null node when nothing was loaded or the table was torn down. Cells are written into
    // the document that owns the element read, which need not be the one passed in.
    const XmlDocumentPtr own = p_Element.OwnerDocument();
    if (p_Element.IsNull() || !own) return {};
    // Written where it was read, so an unedited table gives back its input.
    XmlNode element = p_Element;
    // Load has already copied the ID and the parent story's ID into fields, so the table still
    // knows them once the attributes are gone.
    for (const QString& name : {kSelfGenerated, kParentStory, kParentPageItemParentStory})
        VizuConstUtil_XML::RemoveAttributeKey(element, name);
    const QList<XmlNode> cellNodes = VizuConstUtil_XML::GetChildXMLNodes(element, kCell);
    options.IncrementLinePrefix();
    // The cell elements and p_Cells are matched by index, which holds because Load listed the
    // cells in document order. The element list is taken before the loop, so replacing elements
    // does not shift it; both limits guard against differing counts.
    for (qsizetype i = 0; i < cellNodes.size() && i < p_Cells.size(); ++i) {
        // A cell without a story keeps its element as read.
        const XmlNode written = p_Cells.at(i)->GetXMLObject(*own, options);
        if (written.IsNull() || written == cellNodes.at(i)) continue;
        // The new element goes in first because the old one marks its place; removed earlier, it
        // could no longer serve as the reference.
        element.InsertBefore(written, cellNodes.at(i));
        element.RemoveChild(cellNodes.at(i));
    }
    options.DecrementLinePrefix();
    return IDML_ConstUtil_XML::InDocument(document, element);
}

// ---- Tear-down ---------------------------------------------------------------

void IDML_Table::Destructor()
{
    // Taken out first: a nested object may lead back here while it is torn down.
    const QList<IDML_StoryObjPtr> all = std::exchange(p_AllNestedStoryObjects, {});
    const QList<IDML_StoryObjPtr> direct = std::exchange(p_NestedStoryObjects, {});
    const QList<std::shared_ptr<IDML_Cell>> cells = std::exchange(p_Cells, {});
    // An object that stands in both lists is torn down twice, so its Destructor has to bear a
    // second call. Objects that cannot be torn down are passed over.
    for (const QList<IDML_StoryObjPtr>* list : {&all, &direct})
        for (const IDML_StoryObjPtr& object : *list)
            if (const auto destroyable = std::dynamic_pointer_cast<VizuDestroyableObj>(object))
                destroyable->Destructor();
    for (const auto& cell : cells)
        cell->Destructor();
    p_AllNestedPageItemXMLStrings.clear();
    p_AllNestedTextVariableXMLStrings.clear();
    p_CellIDs.clear();
    p_NestedPageItemXMLStrings.clear();
    p_NestedTextVariableXMLStrings.clear();
    // With the element dropped, GetXMLObject gives a null node from here on.
    p_Element = XmlNode();
    // The field is null before the dictionary is cleared, so a second Destructor call finds
    // nothing to do here.
    if (const DictionaryPtr bounds = std::exchange(p_CellsBounds, {})) bounds->Clear();
}
