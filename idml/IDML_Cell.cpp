/*
 * Adds the table side of a cell to the story handling it inherits. New makes the object and loads
 * it from its element: the base builds the story and takes the ID from it, then the spans are read
 * here. Bounds are kept in the cell, while a table position goes straight through to the story.
 */
#include "idml/IDML_Cell.h"

#include "idml/IDML_Story.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_Strings.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/geometry/VizuBounds.h"
#include "library/geometry/VizuLocation.h"

IDML_CellPtr IDML_Cell::New(const XmlNode& node)
{
    auto cell = std::make_shared<IDML_Cell>();
    cell->Constructor(node);
    return cell;
}

void IDML_Cell::Constructor(const XmlNode& node)
{
    Load(node);
}

void IDML_Cell::Load(const XmlNode& node)
{
    // A refused node ends the load before the spans are touched, so a new cell keeps 0 for both.
    if (!LoadStory(node)) return;
    p_RowSpan = VizuConstUtil_XML::GetAttributeValue(node, QStringLiteral("RowSpan")).ToDouble();
    p_ColumnSpan = VizuConstUtil_XML::GetAttributeValue(node, QStringLiteral("ColumnSpan")).ToDouble();
}

QStringList IDML_Cell::GetXMLTags()
{
    return {QStringLiteral("Cell")};
}

bool IDML_Cell::IsValid()
{
    return VizuModule_Strings::CheckString(QStringLiteral("IDML_Cell.IsValid"), p_ID,
                                           QStringLiteral("Cell ID"));
}

double IDML_Cell::GetRowSpan()
{
    return p_RowSpan;
}

double IDML_Cell::GetColumnSpan()
{
    return p_ColumnSpan;
}

std::shared_ptr<VizuBounds> IDML_Cell::GetBounds()
{
    return p_Bounds;
}

void IDML_Cell::SetBounds(const std::shared_ptr<VizuBounds>& bounds)
{
    p_Bounds = bounds;
}

void IDML_Cell::SetPositionInTable(const std::shared_ptr<VizuLocation>& location)
{
    static const QString method = QStringLiteral("IDML_Cell.SetPositionInTable");
    const std::shared_ptr<IDML_Story> story = GetStory();
    VizuConstUtil_ValidObj::DebugCheckIsValid(method, Variant(story), QStringLiteral("Story"), false);
    VizuConstUtil_ValidObj::DebugCheckIsValid(method, Variant(location), QStringLiteral("Position in table"),
                                              false);
    // The checks above do not end the method, so the story needs its own test here; a nil location
    // is passed on as it is.
    if (story) story->SetPositionInTable(location);
}

void IDML_Cell::Destructor()
{
    // The ID and the spans outlive the tear-down; only the story, the nested lists and the bounds
    // go.
    IDML_CellStory::Destructor();
    p_Bounds.reset();
}
