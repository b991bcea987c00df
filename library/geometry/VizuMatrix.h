#pragma once

#include "framework/Dictionary.h"
#include "library/core/VizuInterfaces.h"

#include <cstdint>
#include <memory>
#include <QString>
#include <vector>

// A small real matrix, read from text such as "1 0 5;0 1 7;0 0 1" (";" between
// rows, blanks between values), with zero-based, range-checked access.
// Made in two phases (New, or construct then Constructor) so a derived
// class's Setup runs.
class VizuMatrix : public VizuPrintObj, public VizuValidObj, public VizuCloneObj
{
public:
    // A row or column of values. Rows are held by reference: GetRow hands out
    // the stored list, and a clone shares its rows with the original.
    class ValueList : public Object
    {
    public:
        ValueList() = default;
        explicit ValueList(std::vector<double> values) : Values(std::move(values)) {}
        std::vector<double> Values;
    };
    using ValueListPtr = std::shared_ptr<ValueList>;

    static std::shared_ptr<VizuMatrix> New();
    static std::shared_ptr<VizuMatrix> New(const QString& text);

    VizuMatrix() = default;
    // Setup, then the rows read from the text.
    virtual void Constructor(const QString& text);
    // Setup only: an empty matrix.
    virtual void Constructor();

    virtual int32_t GetHeight();
    virtual int32_t GetWidth();
    // 0 when (row, column) is out of range.
    virtual double GetValue(int32_t row, int32_t column);
    // Nothing happens when (row, column) is out of range.
    virtual void SetValue(int32_t row, int32_t column, double value);
    // The stored row itself; an empty list when the row is out of range.
    virtual ValueListPtr GetRow(int32_t row);
    // A new list of the column's values; empty when the column is out of range.
    virtual ValueListPtr GetColumn(int32_t column);
    // This (left) times other (right); nil with a logged reason when they do not fit.
    virtual std::shared_ptr<VizuMatrix> Multiply(const std::shared_ptr<VizuMatrix>& other);
    virtual bool IsEmpty();
    // Rows on their own lines, values joined by ",".
    QString ToString() override;
    // A plain VizuMatrix sharing this matrix's rows.
    std::shared_ptr<VizuCloneObj> Clone() override;
    // Drops the value store; later reads and writes of values raise.
    virtual void Destructor();

protected:
    virtual bool CheckInRange(const QString& method, int32_t row, int32_t column);
    bool IsValid() override;
    // Appends the rows of the text form; stops at the first row of the wrong length.
    virtual void SetValues(const QString& text);
    virtual void Setup();

private:
    double Multiply_RowColumn(const ValueListPtr& row, const ValueListPtr& column);
    Dictionary& Values();
    ValueListPtr StoredRow(int32_t row);

    int32_t p_Width = 0;
    int32_t p_Height = 0;
    DictionaryPtr p_Values;
};
