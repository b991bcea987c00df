#pragma once

#include "idml/IDML_CellStory.h"

#include <memory>

class VizuBounds;
class VizuLocation;
class IDML_Cell;
using IDML_CellPtr = std::shared_ptr<IDML_Cell>;

// One "Cell" of a table. Its text is a story of its own (story type 1); the
// cell adds its row and column span, read from the element, and the bounds
// the table's grid gives it. Its ID is its element's "Self".
class IDML_Cell : public IDML_CellStory
{
public:
    static IDML_CellPtr New(const XmlNode& node);

    // Load.
    virtual void Constructor(const XmlNode& node);
    // The same object the table keeps; nil until the grid places the cell.
    virtual std::shared_ptr<VizuBounds> GetBounds();
    virtual double GetColumnSpan();
    virtual double GetRowSpan();
    // "Cell".
    QStringList GetXMLTags() override;
    // False, with a warning, for an empty ID.
    bool IsValid() override;
    // Kept by reference, not copied.
    virtual void SetBounds(const std::shared_ptr<VizuBounds>& bounds);
    // Handed to the story; the cell keeps no copy. Ignored without a story.
    virtual void SetPositionInTable(const std::shared_ptr<VizuLocation>& location);
    // The base tear-down, then the bounds are let go.
    void Destructor() override;

protected:
    QString ClassName() const override { return QStringLiteral("IDML_Cell"); }
    QString LoadLabel() const override { return QStringLiteral("XML Table Object"); }
    void Load(const XmlNode& node) override;

private:
    std::shared_ptr<VizuBounds> p_Bounds;
    double p_ColumnSpan = 0;
    double p_RowSpan = 0;
};
