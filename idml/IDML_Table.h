#pragma once

#include "framework/Dictionary.h"
#include "framework/XmlNode.h"
#include "idml/IDML_Data.h"
#include "idml/IDML_Obj.h"
#include "idml/IDML_StoryObj.h"
#include "library/core/VizuInterfaces.h"

#include <cstdint>
#include <memory>
#include <QList>
#include <QString>
#include <QStringList>

class IDML_Cell;
class IDML_Table;
using IDML_TablePtr = std::shared_ptr<IDML_Table>;

// A "Table" in a story's text. Each "Cell" child is a story of its own
// (IDML_Cell); the "Row" and "Column" children give the sizes from which the
// table computes a grid for the editor's table preview: every cell's bounds,
// scaled so the table is as wide as the width shared by all tables, and the
// bounds of the whole table under the key "TABLE".
//
// Written back into the element it was read from, each cell's story writing
// its own element and the working attributes of the reader removed, so an
// unedited table gives back its input.
class IDML_Table : public IDML_Data,
                   public IDML_StoryObj,
                   public IDML_Obj,
                   public VizuPrintObj,
                   public VizuDestroyableObj,
                   public VizuXMLObj
{
public:
    static IDML_TablePtr New(const XmlNode& node);
    // Makes the content reader build tables from "Table" elements.
    static void Register();
    // The width every table loaded afterwards is scaled to (0 or below: not
    // scaled). Tables already loaded keep their grid.
    static void SetConsistentTableWidth(double width);

    // An empty grid and zoom 1.0, then Load.
    virtual void Constructor(const XmlNode& node);
    // Tears down the nested objects and the cells; a second call finds
    // nothing left to do.
    void Destructor() override;
    // The cells' "Self" values in document order.
    virtual QStringList GetCellIDs();
    // The cells themselves (shared) in document order.
    virtual QList<std::shared_ptr<IDML_Cell>> GetCells();
    // A copy of the grid: cell ID to a copy of its bounds, and "TABLE".
    virtual DictionaryPtr GetCellsBounds();
    // Cell ID to the cell's plain text, in cell order.
    virtual DictionaryPtr GetCellsText();
    virtual double GetCellsZoom();
    // The first cell's ID; empty text without cells.
    virtual QString GetFirstChildStoryID();
    QStringList GetNestedPageItemXMLStrings(bool all) override;
    QList<IDML_StoryObjPtr> GetNestedStoryObjects(bool all) override;
    QStringList GetNestedTextVariableXMLStrings(bool all) override;
    // "Cell": the children the table writes anew.
    QStringList GetXMLChildTags() override;
    // The element read with its cells written back: the element itself for the
    // document it was read from, else a copy; nil when nothing was read.
    XmlNode GetXMLObject(XmlDocument& document, VizuXMLExportOptions& options) override;
    // "Table".
    QStringList GetXMLTags() override;
    // False, with a warning, for an empty ID.
    bool IsValid() override;
    // "## CELLS: ##" and one "| text |" line per cell.
    QString ToString() override;

protected:
    // The shared width, read once per table load.
    static double sp_ConsistentTableWidth();

    void Load(const XmlNode& node) override;
    // Places the cells on the grid of the scaled row heights and column
    // widths. Cells that do not fit the grid get no position and no bounds
    // (a warning names them).
    virtual void LoadBounds(const QList<int32_t>& rows, const QList<int32_t>& columns, double zoom);

private:
    void LoadCell(const XmlNode& element);

    QStringList p_AllNestedPageItemXMLStrings;
    QList<IDML_StoryObjPtr> p_AllNestedStoryObjects;
    QStringList p_AllNestedTextVariableXMLStrings;
    QStringList p_CellIDs;
    QList<std::shared_ptr<IDML_Cell>> p_Cells;
    DictionaryPtr p_CellsBounds;
    double p_CellsZoom = 0;
    QStringList p_NestedPageItemXMLStrings;
    QList<IDML_StoryObjPtr> p_NestedStoryObjects;
    QStringList p_NestedTextVariableXMLStrings;
    QString p_ParentStoryID;
    XmlNode p_Element;
};
