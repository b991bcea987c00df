/*
 * Checks how a table lays out its cells on a grid, what it reports about them and how it goes back
 * to XML. Some tests load a whole story from a fixture file and take the table out of it; others
 * build a table straight from an element prepared by ReaderElement. The grid is scaled to a width
 * shared by all tables through a static setting, so tests that need another width set it before
 * they build the table. Boxes are compared as "left,top,right,bottom" text. Malformed input,
 * teardown and builds that fail are covered as well.
 */
#include "framework/EndOfLine.h"
#include "framework/Exceptions.h"
#include "idml/IDML_CharacterStyleRun.h"
#include "idml/IDML_Content.h"
#include "idml/IDML_Contents.h"
#include "library/geometry/VizuLocation.h"
#include "TableTestSupport.h"

using namespace tabletest;
using VizuModule_Log::e_Level;
using CT = IDML_Global::e_IDML_ContentType;

namespace {

// Adds nothing to the shared fixture; it only gives the suite its name.
class TableTest : public NestedStoryTest
{
};

// The story fixture's table: columns 100 and 250, rows 20 and 30, cell A
// spanning both rows, then B and C.
IDML_TablePtr FixtureTable(const LoadedStory& loaded)
{
    // Only the direct objects are searched, so the table nested in cell C is not picked by
    // mistake. Footnotes fail the cast and are passed over. Without a table the result is null,
    // which callers assert on before use.
    for (const IDML_StoryObjPtr& object : loaded.story->GetNestedStoryObjects(false))
        if (const auto table = std::dynamic_pointer_cast<IDML_Table>(object)) return table;
    return {};
}

// Gives "column,row", both counted from 0. The cell must have a story with a position, as neither
// is checked.
QString Position(const std::shared_ptr<IDML_Cell>& cell)
{
    const auto location = cell->GetStory()->GetPositionInTable();
    return QStringLiteral("%1,%2").arg(location->GetX()).arg(location->GetY());
}

} // namespace

TEST_F(TableTest, WorkedGridExample)
{
    const LoadedStory loaded = LoadStory(ReadTableFixture(QStringLiteral("Story_u1a2.xml")));
    const IDML_TablePtr table = FixtureTable(loaded);
    ASSERT_TRUE(table);
    // The columns add up to 100 + 250 = 350, the shared width, so nothing is scaled.
    EXPECT_DOUBLE_EQ(table->GetCellsZoom(), 1.0);
    const auto cells = table->GetCells();
    ASSERT_EQ(cells.size(), 3);

    EXPECT_EQ(Position(cells[0]), QStringLiteral("0,0"));
    // A spans both rows, so its bottom edge is 20 + 30 = 50.
    EXPECT_EQ(Edges(cells[0]->GetBounds()), QStringLiteral("0,0,100,50"));
    EXPECT_EQ(Position(cells[1]), QStringLiteral("1,0"));
    // A cell that does not start at the table's edge begins one unit early and so overlaps its
    // neighbour: 100 - 1 = 99. The right edge is not moved and stays at 350.
    EXPECT_EQ(Edges(cells[1]->GetBounds()), QStringLiteral("99,0,350,20"));
    // The row span of A pushes C to the second column of the second row.
    EXPECT_EQ(Position(cells[2]), QStringLiteral("1,1"));
    // The same overlap applies downwards: the second row starts at 20, so the top is 20 - 1 = 19.
    EXPECT_EQ(Edges(cells[2]->GetBounds()), QStringLiteral("99,19,350,50"));

    const DictionaryPtr bounds = table->GetCellsBounds();
    // Three cells and the entry "TABLE", which holds the box of the whole grid.
    EXPECT_EQ(bounds->Count(), 4);
    EXPECT_EQ(Edges(bounds, QStringLiteral("TABLE")), QStringLiteral("0,0,350,50"));
    EXPECT_EQ(Edges(bounds, QStringLiteral("u1f3i1i1")), QStringLiteral("99,19,350,50"));
}

TEST_F(TableTest, StructureAndIdentifiers)
{
    const LoadedStory loaded = LoadStory(ReadTableFixture(QStringLiteral("Story_u1a2.xml")));
    const IDML_TablePtr table = FixtureTable(loaded);
    ASSERT_TRUE(table);
    // The reader numbers the table by the tables and footnotes before it.
    EXPECT_EQ(table->cp_ID(), QStringLiteral("u1a2_u1f3"));
    EXPECT_TRUE(table->IsValid());
    // The cells keep the order they have in the document.
    EXPECT_EQ(table->GetCellIDs(), (QStringList{"u1f3i0i0", "u1f3i1i0", "u1f3i1i1"}));
    // A cell's story carries the cell's ID, so this is the ID of the first cell.
    EXPECT_EQ(table->GetFirstChildStoryID(), QStringLiteral("u1f3i0i0"));

    const auto cells = table->GetCells();
    for (const auto& cell : cells) {
        EXPECT_EQ(cell->GetStory()->cp_Type(), IDML_Global::e_IDML_StoryType::Cell);
        EXPECT_EQ(cell->GetParentStoryID(), QStringLiteral("u1a2"));
    }
    // Each cell reports its element, carrying the reader's working attributes.
    const QStringList direct = table->GetNestedPageItemXMLStrings(false);
    ASSERT_GE(direct.size(), 3);
    EXPECT_TRUE(direct[0].startsWith(QStringLiteral("<Cell Self=\"u1f3i0i0\"")));
    EXPECT_TRUE(direct[0].contains(QStringLiteral("ParentStory=\"u1f3i0i0\"")));
    EXPECT_TRUE(direct[0].contains(QStringLiteral("ParentPageItemParentStory=\"u1a2\"")));

    // The story lists every cell's story, the nested table's too.
    EXPECT_EQ(loaded.story->GetCellStoryIDs(), (QStringList{"u1f3i0i0", "u1f3i1i0", "u1f3i1i1", "u2b0i0i0"}));
}

TEST_F(TableTest, CellTextsAndPlainText)
{
    const LoadedStory loaded = LoadStory(ReadTableFixture(QStringLiteral("Story_u1a2.xml")));
    const IDML_TablePtr table = FixtureTable(loaded);
    ASSERT_TRUE(table);
    // Keyed by cell ID, like the bounds, but without an entry for the table.
    const DictionaryPtr texts = table->GetCellsText();
    ASSERT_EQ(texts->Count(), 3);
    EXPECT_EQ(texts->Value(Variant("u1f3i0i0")).ToText(), QStringLiteral("Year"));
    EXPECT_EQ(texts->Value(Variant("u1f3i1i0")).ToText(), QStringLiteral("Revenue"));
    // A nested table is one marker character.
    EXPECT_EQ(texts->Value(Variant("u1f3i1i1")).ToText(), QStringLiteral("By region") + QChar(0x229E));

    // The plain text uses this line end, so the expected text is built with it too instead of a
    // fixed one.
    const QString eol = EndOfLine();
    // One heading line, then one line for each cell between bars; the last line ends with a line
    // end as well.
    EXPECT_EQ(table->ToString(), QStringLiteral("## CELLS: ##") + eol + QStringLiteral("| Year |") + eol +
                                     QStringLiteral("| Revenue |") + eol + QStringLiteral("| By region") +
                                     QChar(0x229E) + QStringLiteral(" |") + eol);
}

TEST_F(TableTest, TableNestedInACellHoldingAFootnote)
{
    const LoadedStory loaded = LoadStory(ReadTableFixture(QStringLiteral("Story_u1a2.xml")));
    const IDML_TablePtr outer = FixtureTable(loaded);
    ASSERT_TRUE(outer);
    // Only the nested table is direct; the footnote lies one level deeper, in that table's cell.
    const auto direct = outer->GetNestedStoryObjects(false);
    ASSERT_EQ(direct.size(), 1);
    const auto inner = std::dynamic_pointer_cast<IDML_Table>(direct[0]);
    ASSERT_TRUE(inner);
    // The prefix is the cell story that holds the table, not the outer story.
    EXPECT_EQ(inner->cp_ID(), QStringLiteral("u1f3i1i1_u2b0"));

    const auto all = outer->GetNestedStoryObjects(true);
    ASSERT_EQ(all.size(), 2);
    // Compares pointers: both calls must hand out the same table object, not one built anew.
    EXPECT_EQ(all[0], direct[0]);
    const auto footnote = std::dynamic_pointer_cast<IDML_Footnote>(all[1]);
    ASSERT_TRUE(footnote);
    EXPECT_EQ(footnote->cp_ID(), QStringLiteral("u2b0i0i0_u2c4"));
    EXPECT_EQ(footnote->GetParentStoryID(), QStringLiteral("u2b0i0i0"));
    EXPECT_EQ(footnote->GetContents(false), QStringLiteral("Estimated."));

    // The nested table is measured against the shared width as well.
    EXPECT_DOUBLE_EQ(inner->GetCellsZoom(), 5.0);
    EXPECT_EQ(Edges(inner->GetCellsBounds(), QStringLiteral("TABLE")), QStringLiteral("0,0,350,70"));

    // The story reaches every depth: both footnotes, the tables and every cell story.
    EXPECT_EQ(loaded.story->GetFootnoteStoryIDs(), (QStringList{"u1a2_u1f9", "u2b0i0i0_u2c4"}));
    // Two tables and two footnotes; cells are not counted as nested objects.
    EXPECT_EQ(loaded.story->GetNestedStoryObjects(true).size(), 4);
}

TEST_F(TableTest, UneditedStoryWithTablesWritesBackItsInput)
{
    const QByteArray bytes = ReadTableFixture(QStringLiteral("Story_u1a2.xml"));
    // With nothing read, input and output could agree without testing anything.
    ASSERT_FALSE(bytes.isEmpty());
    VizuModule_Log::TestCapture capture;
    const idmltest::RoundTrip trip = idmltest::LoadAndWriteBack(bytes);
    EXPECT_EQ(trip.output, trip.input);
    // No message of any level is expected, not merely no error.
    EXPECT_EQ(capture.Messages(), QStringList());
    // SelfGenerated carries the table's ID while the story is loaded and, like the cells' parent
    // attributes, must not reach the output.
    EXPECT_FALSE(trip.output.contains(QStringLiteral("SelfGenerated")));
    EXPECT_FALSE(trip.output.contains(QStringLiteral("ParentPageItemParentStory")));
}

TEST_F(TableTest, EditedCellChangesOnlyThatCell)
{
    const QByteArray bytes = ReadTableFixture(QStringLiteral("Story_u1a2.xml"));
    LoadedStory loaded = LoadStory(bytes);
    const IDML_TablePtr table = FixtureTable(loaded);
    ASSERT_TRUE(table);
    // The second cell is B, whose text is "Revenue".
    const auto run = FirstCharacterRun(table->GetCells()[1]->GetStory());
    ASSERT_TRUE(run);
    const IDML_ContentsPtr list = IDML_Contents::New(run);
    list->AddContent(IDML_Content::New(CT::Text, Variant("Income")));
    run->SetContents(list);

    const QString output = idmltest::WriteBackInPlace(loaded.doc, loaded.story, loaded.element);
    QString expected = QString::fromUtf8(bytes);
    // replace changes every match, so the comparison works only while the fixture holds this
    // content once.
    expected.replace(QStringLiteral("<Content>Revenue</Content>"),
                     QStringLiteral("<Content>Income</Content>"));
    EXPECT_EQ(output, expected);
}

TEST_F(TableTest, WriteBackDropsWorkingAttributesAndKeepsOtherChildren)
{
    VizuModule_Log::TestCapture capture;
    // Properties and the comment are children a table does not interpret; they are here to show
    // that they still survive the write-back.
    const QString xml =
        QStringLiteral("<Table Self=\"t1\" ColumnCount=\"1\">\n\t<Properties><Label>x</Label>"
                       "</Properties>\n\t<!--kept-->\n\t<Row SingleRowHeight=\"10\"/>\n\t"
                       "<Column SingleColumnWidth=\"50\"/>\n\t<Cell Self=\"c1\" RowSpan=\"1\" "
                       "ColumnSpan=\"1\"/>\n</Table>");
    const TableElement made = ReaderElement(xml);
    const IDML_TablePtr table = IDML_Table::New(made.element);
    // Unknown children are reported while loading but stay in the element. A comment node counts
    // as one, under the name #comment.
    EXPECT_TRUE(
        capture.Contains(e_Level::Warning, QStringLiteral("IDML_Table.Load : Unknown tag : Properties")));
    EXPECT_TRUE(
        capture.Contains(e_Level::Warning, QStringLiteral("IDML_Table.Load : Unknown tag : #comment")));

    XmlDocumentPtr out = XmlDocument::Create();
    VizuXMLExportOptions options(QStringLiteral("\t"));
    const XmlNode written = table->GetXMLObject(*out, options);
    ASSERT_FALSE(written.IsNull());
    // The input less the working attributes, layout and all.
    XmlDocumentPtr expected = XmlDocument::Create();
    // The expected text comes from the plain input string, which had no working attributes, and is
    // imported without changing its white space.
    EXPECT_EQ(written.ToString(),
              IDML_ConstUtil_XML::ImportVerbatim(*expected, xml, QStringLiteral("test")).ToString());
    // The writer must leave the indent depth in the caller's options where it was.
    EXPECT_EQ(options.p_Indents, 0);
}

TEST_F(TableTest, NamesCompareWithoutLetterCase)
{
    const TableElement made = ReaderElement(QStringLiteral("<TABLE><row SingleRowHeight=\"10\"/><COLUMN "
                                                           "SingleColumnWidth=\"35\"/><cell Self=\"c\" "
                                                           "RowSpan=\"1\" ColumnSpan=\"1\"/></TABLE>"));
    const IDML_TablePtr table = IDML_Table::New(made.element);
    EXPECT_EQ(table->GetCellIDs(), QStringList{"c"});
    // The single column of 35 is scaled to 350, a zoom of 10, which takes the row from 10 to 100.
    EXPECT_EQ(Edges(table->GetCellsBounds(), QStringLiteral("c")), QStringLiteral("0,0,350,100"));
}

// Scaling to the shared width: each scaled size is cut to a whole number.
TEST_F(TableTest, GridIsScaledToTheSharedWidth)
{
    struct Case
    {
        double sharedWidth;
        // Sizes are kept as text because they go into attributes, which lets a case use values
        // that are no numbers.
        QStringList rows;
        QStringList columns;
        QStringList cellRights; // right edge of each cell of the first row
        QString table;          // the "TABLE" entry
        double zoom;
    };
    // In the first case the zoom is 0.7 and the columns become 84, 125 and 140: 180 * 0.7 falls
    // just short of 126 in floating point and is cut to 125. The right edges are the running sums
    // 84, 209 and 349, so the table ends one unit short of 350. The row of 30.5 becomes 21.35 and
    // is cut to 21. In the second case 100 * 350 / 300 = 116.67 gives three columns of 116, hence
    // 348, and the row of 10 gives 11.
    const Case cases[] = {
        {350, {"30.5"}, {"120", "180", "200"}, {"84", "209", "349"}, "0,0,349,21", 350.0 / 500.0},
        {350, {"10"}, {"100", "100", "100"}, {"116", "232", "348"}, "0,0,348,11", 350.0 / 300.0},
        // No shared width: point sizes, fractions and text without a number dropped.
        {0, {"12.75", "abc"}, {"40", "60", "x"}, {"40", "100", "100"}, "0,0,100,12", 1.0},
    };
    for (const Case& c : cases) {
        // Must come before New, as the grid is scaled while the table is built. A width of 0 turns
        // scaling off: 12.75 is then cut to 12, and "abc" and "x" count as 0, so the third cell
        // ends at 100 like the second.
        IDML_Table::SetConsistentTableWidth(c.sharedWidth);
        QStringList cells;
        // One cell without wider spans for each column, so that they fill exactly the first row.
        for (qsizetype i = 0; i < c.columns.size(); ++i)
            cells << CellXml(QStringLiteral("c%1").arg(i), 1, 1);
        const TableElement made = ReaderElement(TableXml(c.rows, c.columns, cells));
        const IDML_TablePtr table = IDML_Table::New(made.element);
        const auto tableCells = table->GetCells();
        // Stops the test before the loop below could index past the end of either list.
        ASSERT_EQ(tableCells.size(), c.cellRights.size());
        for (qsizetype i = 0; i < tableCells.size(); ++i)
            EXPECT_EQ(tableCells[i]->GetBounds()->cp_Right(), c.cellRights[i].toDouble()) << i;
        EXPECT_EQ(Edges(table->GetCellsBounds(), QStringLiteral("TABLE")), c.table);
        EXPECT_DOUBLE_EQ(table->GetCellsZoom(), c.zoom);
    }
}

TEST_F(TableTest, ColumnSpanWidensTheCell)
{
    // Without scaling the edges are plain sums of the sizes given below.
    IDML_Table::SetConsistentTableWidth(0);
    // CellXml takes the row span before the column span. On this 3 by 3 grid a covers the first
    // two columns of the top row and b the third. In the second row c takes the first column and
    // reaches down into the third row, and d covers the other two columns. The two places left
    // free at the bottom are allowed.
    const TableElement made = ReaderElement(
        TableXml({"10", "10", "10"}, {"10", "20", "30"},
                 {CellXml("a", 1, 2), CellXml("b", 1, 1), CellXml("c", 2, 1), CellXml("d", 1, 2)}));
    const IDML_TablePtr table = IDML_Table::New(made.element);
    const auto cells = table->GetCells();
    // Two columns wide: 10 + 20 = 30.
    EXPECT_EQ(Edges(cells[0]->GetBounds()), QStringLiteral("0,0,30,10"));
    EXPECT_EQ(Position(cells[1]), QStringLiteral("2,0"));
    // Starts after both columns of a, at 30 - 1 = 29, and ends at 10 + 20 + 30 = 60.
    EXPECT_EQ(Edges(cells[1]->GetBounds()), QStringLiteral("29,0,60,10"));
    EXPECT_EQ(Edges(cells[2]->GetBounds()), QStringLiteral("0,9,10,30"));
    // Starts one unit early in both directions, at 10 - 1 = 9, and ends at 60 and 10 + 10 = 20.
    EXPECT_EQ(Edges(cells[3]->GetBounds()), QStringLiteral("9,9,60,20"));
}

TEST_F(TableTest, CellsBoundsAreCopies)
{
    const LoadedStory loaded = LoadStory(ReadTableFixture(QStringLiteral("Story_u1a2.xml")));
    const IDML_TablePtr table = FixtureTable(loaded);
    ASSERT_TRUE(table);
    const DictionaryPtr first = table->GetCellsBounds();
    // Writes into the box the caller received. If the table handed out its own object, the left
    // edge would read 40 in the checks below.
    first->Value(Variant("u1f3i0i0")).ToObjectAs<VizuBounds>()->cp_Left(40);
    EXPECT_EQ(Edges(table->GetCells()[0]->GetBounds()), QStringLiteral("0,0,100,50"));
    EXPECT_EQ(Edges(table->GetCellsBounds(), QStringLiteral("u1f3i0i0")), QStringLiteral("0,0,100,50"));
}

// Malformed grids: nothing is read outside the lists, cells that do not fit
// get no bounds and are named in a warning, the rest is placed as usual.
TEST_F(TableTest, MalformedGridsLoadWithoutBoundsForCellsThatDoNotFit)
{
    struct Case
    {
        const char* what;
        QStringList rows;
        QStringList columns;
        QStringList cells;
        QStringList placed; // cells that get bounds, in order
        QString table;
    };
    // A cell that does not fit does not stop the ones after it: in the second case b asks for five
    // of two columns and gets no place, while c and d are still placed. In the fourth case a fills
    // both rows of the only column, so nothing is left for b. In the last case a is placed despite
    // its span of -3, and b asks for 2147483647, the largest 32-bit int, to which not even 1 can
    // be added without overflow.
    const Case cases[] = {
        {"more cells than fit",
         {"10", "10"},
         {"10", "10"},
         {CellXml("a", 1, 1), CellXml("b", 1, 1), CellXml("c", 1, 1), CellXml("d", 1, 1), CellXml("e", 1, 1)},
         {"a", "b", "c", "d"},
         "0,0,20,20"},
        {"column span past the last column",
         {"10", "10"},
         {"10", "10"},
         {CellXml("a", 1, 1), CellXml("b", 1, 5), CellXml("c", 1, 1), CellXml("d", 1, 1)},
         {"a", "c", "d"},
         "0,0,20,20"},
        {"row span past the last row",
         {"10"},
         {"10", "10"},
         {CellXml("a", 3, 1), CellXml("b", 1, 1)},
         {"b"},
         "0,0,20,10"},
        {"row spans that fill the grid before the last cell",
         {"10", "10"},
         {"10"},
         {CellXml("a", 2, 1), CellXml("b", 1, 1)},
         {"a"},
         "0,0,10,20"},
        {"no rows or columns", {}, {}, {CellXml("a", 1, 1)}, {}, "0,0,0,0"},
        {"huge and negative spans",
         {"10"},
         {"10", "10"},
         {CellXml("a", 1, -3), CellXml("b", 2147483647, 2147483647)},
         {"a"},
         "0,0,20,10"},
    };
    for (const Case& c : cases) {
        // Adds the name of the case to any failure reported in this round of the loop.
        SCOPED_TRACE(c.what);
        IDML_Table::SetConsistentTableWidth(0);
        // Set up before the table is built, so that warnings logged during the load are caught.
        VizuModule_Log::TestCapture capture;
        const TableElement made = ReaderElement(TableXml(c.rows, c.columns, c.cells));
        const IDML_TablePtr table = IDML_Table::New(made.element);
        QStringList placed;
        // Having bounds is the sign that a cell was placed; the others return null.
        for (const auto& cell : table->GetCells())
            if (cell->GetBounds()) placed << cell->cp_ID();
        EXPECT_EQ(placed, c.placed);
        const DictionaryPtr bounds = table->GetCellsBounds();
        // Cells without a place have no entry at all; the extra one is "TABLE".
        EXPECT_EQ(bounds->Count(), c.placed.size() + 1);
        // The box still covers the whole grid where a cell was left out: 20 by 20 in the second
        // case, though b is missing.
        EXPECT_EQ(Edges(bounds, QStringLiteral("TABLE")), c.table);
        const QStringList warnings = capture.Messages(e_Level::Warning);
        // Only the start of the message is compared, because the rest depends on the cells. Each
        // case has at least one cell that does not fit, so each must warn.
        EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [](const QString& line) {
            return line.startsWith(QStringLiteral("IDML_Table.LoadBounds : Cells that do not fit the grid"));
        })) << warnings.join(QStringLiteral(" / ")).toStdString();
        // Every cell still has its text and goes back in the write-back.
        EXPECT_EQ(table->GetCellsText()->Count(), c.cells.size());
    }
}

TEST_F(TableTest, ColumnWidthsOfZeroKeepTheSizesAsRead)
{
    VizuModule_Log::TestCapture capture;
    // Both columns count as 0, "abc" because it is no number. Scaling would divide the shared
    // width by their sum, so the table has to do without it. The ID is passed in because the
    // warning names it.
    const TableElement made = ReaderElement(
        TableXml({"10"}, {"0", "abc"}, {CellXml("a", 1, 1), CellXml("b", 1, 1)}), QStringLiteral("u9_1"));
    const IDML_TablePtr table = IDML_Table::New(made.element);
    EXPECT_DOUBLE_EQ(table->GetCellsZoom(), 1.0);
    EXPECT_EQ(Edges(table->GetCellsBounds(), QStringLiteral("TABLE")), QStringLiteral("0,0,0,10"));
    // The left edge is 0 and not 0 - 1 = -1: the overlap of one unit is not taken where a column
    // starts at the table's edge.
    EXPECT_EQ(Edges(table->GetCells()[1]->GetBounds()), QStringLiteral("0,0,0,10"));
    EXPECT_TRUE(
        capture.Contains(e_Level::Warning, QStringLiteral("IDML_Table.Load : Column widths of table u9_1 "
                                                          "add up to 0; its grid keeps the sizes as read.")));
}

TEST_F(TableTest, StoryWithMalformedTableStillLoadsAndWritesBack)
{
    const QByteArray bytes = ReadTableFixture(QStringLiteral("Story_malformed.xml"));
    ASSERT_FALSE(bytes.isEmpty());
    VizuModule_Log::TestCapture capture;
    const idmltest::RoundTrip trip = idmltest::LoadAndWriteBack(bytes);
    EXPECT_EQ(trip.output, trip.input);
    // The stories of the cells are listed although the grid has faults.
    EXPECT_EQ(trip.story->GetCellStoryIDs().size(), 5);
    // Text that follows the table shows that reading went on after it.
    EXPECT_TRUE(trip.story->ToString().contains(QStringLiteral("After the table")));
    EXPECT_FALSE(capture.Messages(e_Level::Warning).isEmpty());
}

TEST_F(TableTest, EmptyAndRefusedTables)
{
    const TableElement empty = ReaderElement(QStringLiteral("<Table/>"));
    const IDML_TablePtr table = IDML_Table::New(empty.element);
    EXPECT_TRUE(table->GetCellIDs().isEmpty());
    EXPECT_TRUE(table->GetFirstChildStoryID().isEmpty());
    EXPECT_TRUE(table->GetNestedStoryObjects(true).isEmpty());
    EXPECT_TRUE(table->GetNestedPageItemXMLStrings(true).isEmpty());
    // Without cells the heading line is left on its own.
    EXPECT_EQ(table->ToString(), QStringLiteral("## CELLS: ##") + EndOfLine());
    EXPECT_EQ(table->GetCellsText()->Count(), 0);
    // A table that was loaded has its "TABLE" entry even without rows, columns or cells.
    EXPECT_EQ(table->GetCellsBounds()->Count(), 1);

    VizuModule_Log::TestCapture capture;
    // As with a cell, a null node gives an object that holds nothing, not a null pointer.
    const IDML_TablePtr refused = IDML_Table::New(XmlNode());
    EXPECT_TRUE(
        capture.Contains(e_Level::Error, QStringLiteral("IDML_Table.Load : XML Table Object Is nil.")));
    EXPECT_DOUBLE_EQ(refused->GetCellsZoom(), 1.0);
    // Nothing was loaded, so here even the "TABLE" entry is missing, unlike for the empty table
    // above.
    EXPECT_EQ(refused->GetCellsBounds()->Count(), 0);
    EXPECT_FALSE(refused->IsValid());
    XmlDocumentPtr out = XmlDocument::Create();
    VizuXMLExportOptions options(QStringLiteral("\t"));
    EXPECT_TRUE(refused->GetXMLObject(*out, options).IsNull());

    // Without "SelfGenerated" the table has no ID.
    capture.Clear();
    // The second argument is the table's ID; an empty one leaves the attribute out.
    const TableElement unnamed = ReaderElement(QStringLiteral("<Table/>"), QString());
    EXPECT_FALSE(IDML_Table::New(unnamed.element)->IsValid());
    EXPECT_TRUE(
        capture.Contains(e_Level::Warning, QStringLiteral("IDML_Table.IsValid : Table ID is empty.")));
}

TEST_F(TableTest, WorkingAttributesOnCellsReplaceEarlierValues)
{
    // The cell already has a ParentStory of "x", as if it had been read before.
    const TableElement made = ReaderElement(
        TableXml({"10"}, {"10"},
                 {QStringLiteral("<Cell Self=\"c\" ParentStory=\"x\" RowSpan=\"1\" ColumnSpan=\"1\"/>")}));
    // The result is dropped on purpose: the test is about the attributes that building the table
    // sets on the caller's own element.
    IDML_Table::New(made.element);
    const XmlNode cell = idmltest::FindElement(made.element, QStringLiteral("Cell"));
    // The cell's Self takes the place of "x"; the old value is not kept.
    EXPECT_EQ(cell.GetAttribute(QStringLiteral("ParentStory")), QStringLiteral("c"));
    EXPECT_EQ(cell.GetAttribute(QStringLiteral("ParentPageItemParentStory")), QStringLiteral("u9"));
}

TEST_F(TableTest, CellWithoutSelfGetsAnIdentifierFromItsPlace)
{
    const TableElement made = ReaderElement(
        TableXml({"10"}, {"10", "10"}, {CellXml("a", 1, 1), "<Cell RowSpan=\"1\" ColumnSpan=\"1\"/>"}));
    const IDML_TablePtr table = IDML_Table::New(made.element);
    // The made-up ID joins the table's ID, "_cell" and the cell's index counted from 0, so the
    // second cell gets 1. The first cell keeps its own Self.
    EXPECT_EQ(table->GetCellIDs(), (QStringList{"a", "u9_4_cell1"}));
    EXPECT_EQ(table->GetCells()[1]->cp_ID(), QStringLiteral("u9_4_cell1"));
    XmlDocumentPtr out = XmlDocument::Create();
    VizuXMLExportOptions options(QStringLiteral("\t"));
    // The made-up ID serves only while the table is in memory; the written cell must stay without
    // it.
    EXPECT_FALSE(table->GetXMLObject(*out, options).ToString().contains(QStringLiteral("u9_4_cell1")));
}

TEST_F(TableTest, DestructorTwiceIsHarmless)
{
    const LoadedStory loaded = LoadStory(ReadTableFixture(QStringLiteral("Story_u1a2.xml")));
    const IDML_TablePtr table = FixtureTable(loaded);
    ASSERT_TRUE(table);
    // Cells and nested objects are held here so that they outlive the table's teardown and their
    // state can be checked.
    const auto cells = table->GetCells();
    const auto nested = table->GetNestedStoryObjects(true);
    table->Destructor();
    table->Destructor();
    EXPECT_TRUE(table->GetCells().isEmpty());
    EXPECT_TRUE(table->GetNestedStoryObjects(true).isEmpty());
    // Even the "TABLE" entry is gone, as for a table that was refused.
    EXPECT_EQ(table->GetCellsBounds()->Count(), 0);
    for (const auto& cell : cells) {
        EXPECT_FALSE(cell->GetStory());
        EXPECT_FALSE(cell->GetBounds());
    }
    // The second nested object is the footnote inside the nested table's cell, so teardown has to
    // reach down through both tables.
    EXPECT_FALSE(std::dynamic_pointer_cast<IDML_Footnote>(nested[1])->GetStory());
    // The story that held the table tears down what is left.
    loaded.story->Destructor();
    loaded.story->Destructor();
}

// A table or footnote that fails to build leaves its element as it was
// before, so the reader can keep it as it stands.
TEST_F(TableTest, FailedBuildRestoresTheElement)
{
    const XmlDocumentPtr doc = idmltest::LoadXml(
        QStringLiteral("<Table Self=\"t\" SelfGenerated=\"u1_t\"><Cell Self=\"c\"/></Table>"));
    XmlNode element = doc->DocumentElement();
    // Taken before the build starts, since the callback below changes this same element.
    const QString before = element.ToString();
    VizuModule_Log::TestCapture capture;
    // The return type is spelled out because the callback ends in a throw and has no return
    // statement to deduce it from.
    const IDML_StoryObjPtr built = IDML_CellStory::BuildGuarded(
        element, QStringLiteral("IDML_Table.Constructor"), [&]() -> IDML_StoryObjPtr {
            // Changes the element at two depths, an attribute on a child and a new child of the
            // root, and then throws. Both changes must be undone.
            idmltest::FindElement(element, QStringLiteral("Cell"))
                .SetAttribute(QStringLiteral("ParentStory"), "c");
            element.AppendChild(doc->CreateElement(QStringLiteral("Extra")));
            throw NilObjectException(QStringLiteral("no story"));
        });
    // The exception does not reach the caller; a null result is the only sign of failure besides
    // the log.
    EXPECT_FALSE(built);
    EXPECT_EQ(element.ToString(), before);
    // The name passed to BuildGuarded must turn up in the logged error, which tells what was being
    // built.
    EXPECT_TRUE(
        capture.Messages(e_Level::Error).join(u'\n').contains(QStringLiteral("IDML_Table.Constructor")));
}
