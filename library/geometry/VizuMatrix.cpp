/*
 * Keeps the matrix as a dictionary of row lists keyed 0, 1, 2 and so on, beside separate width and
 * height counters that must stay in step with it. Constructor creates the store, and the text form
 * then appends rows through SetValues, where the first row fixes the width. Indexed access passes
 * through CheckInRange before StoredRow fetches the list, so a bad index is answered with a
 * default instead of a read. Multiply builds its product from GetRow, GetColumn and
 * Multiply_RowColumn.
 */
#include "library/geometry/VizuMatrix.h"

#include "framework/Exceptions.h"
#include "framework/Variant.h"
#include "library/core/VizuConstUtil_Dictionary.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/files/VizuModule_Log.h"

#include <QStringList>

std::shared_ptr<VizuMatrix> VizuMatrix::New()
{
    // make_shared alone leaves p_Values null, so Constructor has to run before the matrix is
    // handed out; Values() throws until then.
    auto matrix = std::make_shared<VizuMatrix>();
    matrix->Constructor();
    return matrix;
}

std::shared_ptr<VizuMatrix> VizuMatrix::New(const QString& text)
{
    auto matrix = std::make_shared<VizuMatrix>();
    matrix->Constructor(text);
    return matrix;
}

void VizuMatrix::Constructor(const QString& text)
{
    Setup();
    SetValues(text);
}

void VizuMatrix::Constructor()
{
    Setup();
}

void VizuMatrix::Setup()
{
    p_Values = std::make_shared<Dictionary>();
}

Dictionary& VizuMatrix::Values()
{
    // Reached when Constructor has not run yet or after Destructor has dropped the store.
    if (!p_Values) throw NilObjectException(QStringLiteral("VizuMatrix has no value store"));
    return *p_Values;
}

VizuMatrix::ValueListPtr VizuMatrix::StoredRow(int32_t row)
{
    // Does no range check of its own; GetValue and SetValue dereference the result directly, which
    // relies on CheckInRange having turned down a missing or null row first.
    return Values().Value(row).ToObjectAs<ValueList>();
}

int32_t VizuMatrix::GetHeight()
{
    return p_Height;
}

int32_t VizuMatrix::GetWidth()
{
    return p_Width;
}

bool VizuMatrix::IsEmpty()
{
    // Counts rows, not values, so a matrix whose rows hold no values is not empty.
    return Values().Count() == 0;
}

bool VizuMatrix::IsValid()
{
    return true;
}

void VizuMatrix::SetValues(const QString& text)
{
    const QString method = QStringLiteral("VizuMatrix.SetValues");
    // An empty text holds no row entry at all.
    const QStringList entries = text.isEmpty() ? QStringList() : text.split(QLatin1Char(';'));
    // The bound is the last entry index: "1 0;0 1" gives 1, while an empty text gives -1, falls
    // below the minimum of 0 and leaves the matrix as it was. The maximum of -1 means there is no
    // upper limit.
    if (!VizuConstUtil_Number::CheckPositiveNumber(method, static_cast<double>(entries.size() - 1),
                                                   QStringLiteral("Row Entries Bound"), 0, -1))
        return;

    Dictionary& store = Values();
    for (const QString& entry : entries) {
        auto row = std::make_shared<ValueList>();
        // Only single blanks separate values; a tab does not.
        for (const QString& piece : entry.trimmed().split(QLatin1Char(' '))) {
            // Two blanks in a row produce an empty piece, which is skipped here, so "1  2" still
            // gives two values.
            const QString value = piece.trimmed();
            if (!value.isEmpty()) row->Values.push_back(Variant::TextToDouble(value));
        }
        const auto count = static_cast<int32_t>(row->Values.size());
        // The first stored row sets the width. With minimum and maximum both equal to it, the
        // check below demands exactly that length. For "1 2;3;4 5" the second row fails, so only
        // the first is kept and the third is not read.
        if (store.Count() == 0) p_Width = count;
        if (!VizuConstUtil_Number::CheckPositiveNumber(method, count, QStringLiteral("Row Values Bound"),
                                                       p_Width, p_Width))
            return;
        // The current count serves as the next key, which keeps keys contiguous from 0; the height
        // must grow with it because ToString and Multiply loop up to p_Height.
        store.SetValue(store.Count(), Variant(row));
        ++p_Height;
    }
}

bool VizuMatrix::CheckInRange(const QString& method, int32_t row, int32_t column)
{
    // The row must exist as a key before StoredRow is asked for it.
    if (!VizuConstUtil_Dictionary::CheckDictKey(QStringLiteral("VizuMatrix.CheckInRange"), p_Values, row))
        return false;
    const ValueListPtr values = StoredRow(row);
    const auto lastIndex = values ? static_cast<int32_t>(values->Values.size()) - 1 : -1;
    if (lastIndex < 0 && column >= 0) {
        // A negative maximum would mean "no bound", yet an empty row holds no column.
        VizuModule_Log::LogWarning(method + QStringLiteral(" : Column Index is more than the maximum [") +
                                   Variant::NumberToText(lastIndex) + QStringLiteral("]."));
        return false;
    }
    // A negative column also arrives here, even for an empty row, and is refused by the minimum of
    // 0.
    return VizuConstUtil_Number::CheckPositiveNumber(method, column, QStringLiteral("Column Index"), 0,
                                                     lastIndex);
}

double VizuMatrix::GetValue(int32_t row, int32_t column)
{
    if (!CheckInRange(QStringLiteral("VizuMatrix.GetValue"), row, column)) return 0;
    return StoredRow(row)->Values[static_cast<size_t>(column)];
}

void VizuMatrix::SetValue(int32_t row, int32_t column, double value)
{
    if (!CheckInRange(QStringLiteral("VizuMatrix.SetValue"), row, column)) return;
    StoredRow(row)->Values[static_cast<size_t>(column)] = value;
}

VizuMatrix::ValueListPtr VizuMatrix::GetRow(int32_t row)
{
    // Column 0 is checked along with the row, so a row without values also yields a new list that
    // is not connected to the matrix.
    if (!CheckInRange(QStringLiteral("VizuMatrix.GetRow"), row, 0)) return std::make_shared<ValueList>();
    return StoredRow(row);
}

VizuMatrix::ValueListPtr VizuMatrix::GetColumn(int32_t column)
{
    auto result = std::make_shared<ValueList>();
    // The column is measured against row 0 only. Lists handed out by GetRow can be resized by
    // their holder, hence the length test for every row in the loop.
    if (!CheckInRange(QStringLiteral("VizuMatrix.GetColumn"), 0, column)) return result;
    for (const auto& [key, value] : Values()) {
        const auto row = value.ToObjectAs<ValueList>();
        if (row && column < static_cast<int32_t>(row->Values.size()))
            result->Values.push_back(row->Values[static_cast<size_t>(column)]);
    }
    return result;
}

std::shared_ptr<VizuMatrix> VizuMatrix::Multiply(const std::shared_ptr<VizuMatrix>& other)
{
    const QString method = QStringLiteral("VizuMatrix.Multiply");
    // Needs at least one value in row 0, so an empty left matrix gives nil.
    if (!CheckInRange(method, 0, 0)) return nullptr;
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, other, QStringLiteral("Other Matrix"), true))
        return nullptr;
    // The other matrix needs as many rows as this one has columns. With "1 0 5;0 1 7;0 0 1" on the
    // left, "2;3;1" on the right has height 3 and fits, giving 7, 10 and 1.
    if (!VizuConstUtil_Number::CheckPositiveNumber(method, other->GetHeight(),
                                                   QStringLiteral("Other Matrix Height"), p_Width, p_Width))
        return nullptr;

    auto product = New();
    // Rows are put straight into the product's store below, which does not touch the counters, so
    // they are set by hand.
    product->p_Height = p_Height;
    product->p_Width = other->GetWidth();
    for (int32_t i = 0; i < p_Height; ++i) {
        auto row = std::make_shared<ValueList>();
        const ValueListPtr left = GetRow(i);
        for (int32_t j = 0; j < product->p_Width; ++j)
            row->Values.push_back(Multiply_RowColumn(left, other->GetColumn(j)));
        product->Values().SetValue(i, Variant(row));
    }
    return product;
}

double VizuMatrix::Multiply_RowColumn(const ValueListPtr& row, const ValueListPtr& column)
{
    const auto rowLast = static_cast<double>(row->Values.size()) - 1;
    const auto columnLast = static_cast<double>(column->Values.size()) - 1;
    // Both limits are the column's last index, so the lengths must agree. Row 1 0 5 with column 2
    // 3 1 then sums to 2 + 0 + 5 = 7.
    if (!VizuConstUtil_Number::CheckPositiveNumber(QStringLiteral("VizuMatrix.Multiply_RowColumn"), rowLast,
                                                   QStringLiteral("Row Values Bound"), columnLast,
                                                   columnLast))
        return 0;
    // Lists without values pass the check (a negative bound is none) but hold nothing to add.
    if (row->Values.size() != column->Values.size()) return 0;
    double sum = 0;
    for (size_t k = 0; k < row->Values.size(); ++k)
        sum += row->Values[k] * column->Values[k];
    return sum;
}

QString VizuMatrix::ToString()
{
    QStringList rows;
    for (int32_t row = 0; row < p_Height; ++row) {
        QStringList values;
        for (int32_t column = 0; column < p_Width; ++column)
            values << Variant::NumberToText(GetValue(row, column));
        // Commas and line ends are not the separators SetValues splits on, so this text is not
        // meant for reading back.
        rows << values.join(QLatin1Char(','));
    }
    return rows.join(QLatin1Char('\n'));
}

std::shared_ptr<VizuCloneObj> VizuMatrix::Clone()
{
    auto copy = New();
    copy->p_Width = p_Width;
    copy->p_Height = p_Height;
    // Only the store is new: a SetValue on the copy shows in the original as well, whereas a row
    // added to one store does not appear in the other.
    for (const auto& [key, value] : Values())
        copy->Values().SetValue(key, value);
    return copy;
}

void VizuMatrix::Destructor()
{
    if (!p_Values) return;
    p_Values->Clear();
    p_Values.reset();
}
