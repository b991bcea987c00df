/*
 * Checks a matrix of doubles that is read from text, with spaces between values and semicolons
 * between rows, then accessed, multiplied, copied and torn down. Bad input is answered with one
 * logged line and a result such as 0, an empty list or a null pointer, so the tests pair the
 * result with the exact line. Taking a line also empties the capture, which lets one test check
 * several failures in turn. Exceptions are expected only once the rows have been torn down.
 */
#include "framework/Exceptions.h"
#include "library/files/VizuModule_Log.h"
#include "library/geometry/VizuMatrix.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <vector>

namespace {

// Lets the tests reach the protected members a derived matrix uses.
class OpenMatrix : public VizuMatrix
{
public:
    // Creation has two steps: the object is completed first and Constructor fills it afterwards. A
    // virtual call to Setup made from there reaches the override below, which it could not do
    // while the base part was still under construction.
    static std::shared_ptr<OpenMatrix> Make(const QString& text)
    {
        auto m = std::make_shared<OpenMatrix>();
        m->Constructor(text);
        return m;
    }
    using VizuMatrix::CheckInRange;
    using VizuMatrix::IsValid;
    using VizuMatrix::SetValues;
    int setups = 0;

protected:
    void Setup() override
    {
        ++setups;
        VizuMatrix::Setup();
    }
};

class MatrixTest : public ::testing::Test
{
protected:
    // The one line logged since the last call.
    QString TakeLine()
    {
        // Anything but exactly one line is turned into a text with the count and the lines, so the
        // caller's comparison fails and shows what was logged instead.
        const QStringList lines = m_log.Messages();
        m_log.Clear();
        if (lines.size() != 1)
            return QStringLiteral("<%1 lines: %2>").arg(lines.size()).arg(lines.join(QStringLiteral(" | ")));
        return lines[0];
    }
    bool NothingLogged() const { return m_log.Messages().isEmpty(); }

    static std::vector<double> Row(const std::shared_ptr<VizuMatrix>& m, int row)
    {
        return m->GetRow(row)->Values;
    }

    VizuModule_Log::TestCapture m_log;
};

struct ReadCase
{
    const char* text;
    int height;
    int width;
    std::vector<double> values; // row by row
    const char* warning;        // empty when nothing is logged
};

TEST_F(MatrixTest, ReadsTheTextForm)
{
    // The first row sets the width, and reading stops at the first row that differs: "1 2;3 4 5;6
    // 7" keeps only 1 2, though its last row would fit. Runs of spaces count as one separator, but
    // a tab is none, so "1\t2" is a single entry read as 1. Text without a leading number reads as
    // 0, and 7y as 7.
    const std::vector<ReadCase> cases{
        {"1 2 3;4 5 6", 2, 3, {1, 2, 3, 4, 5, 6}, ""},
        {"  1  2 ; 3 4 ", 2, 2, {1, 2, 3, 4}, ""},
        {"1 0 5;0 1 7;0 0 1", 3, 3, {1, 0, 5, 0, 1, 7, 0, 0, 1}, ""},
        {"-1.5 2e3;x 7y", 2, 2, {-1.5, 2000, 0, 7}, ""},
        {"1\t2;3", 2, 1, {1, 3}, ""},
        {"1 2;3", 1, 2, {1, 2}, "VizuMatrix.SetValues : Row Values Bound is less than the minimum [2]."},
        {"1 2;3 4 5;6 7",
         1,
         2,
         {1, 2},
         "VizuMatrix.SetValues : Row Values Bound is more than the maximum [2]."},
        {"", 0, 0, {}, "VizuMatrix.SetValues : Row Entries Bound isn't positive."},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto m = VizuMatrix::New(QString::fromUtf8(c.text));
        if (*c.warning) {
            EXPECT_EQ(TakeLine(), QString::fromUtf8(c.warning));
        }
        EXPECT_TRUE(NothingLogged());
        EXPECT_EQ(m->GetHeight(), c.height);
        EXPECT_EQ(m->GetWidth(), c.width);
        EXPECT_EQ(m->IsEmpty(), c.height == 0);
        std::vector<double> all;
        for (int r = 0; r < m->GetHeight(); ++r)
            for (double v : Row(m, r))
                all.push_back(v);
        EXPECT_EQ(all, c.values);
        m_log.Clear();
    }
}

TEST_F(MatrixTest, SecondSetValuesAppendsWithTheFirstWidth)
{
    const auto m = OpenMatrix::Make(QStringLiteral("1 2"));
    // Rows are added below those already there, 1 + 2 = 3, so the value 6 sits at row 2, column 1.
    // The width stays 2 from the first call, which is why a later row with one value is refused.
    m->SetValues(QStringLiteral("3 4;5 6"));
    EXPECT_TRUE(NothingLogged());
    EXPECT_EQ(m->GetHeight(), 3);
    EXPECT_EQ(m->GetValue(2, 1), 6);
    m->SetValues(QStringLiteral("7"));
    EXPECT_EQ(TakeLine(),
              QStringLiteral("VizuMatrix.SetValues : Row Values Bound is less than the minimum [2]."));
    EXPECT_EQ(m->GetHeight(), 3);
}

TEST_F(MatrixTest, ConstructorsRunTheDerivedSetup)
{
    EXPECT_EQ(OpenMatrix::Make(QStringLiteral("1"))->setups, 1);
}

struct RangeCase
{
    int row;
    int column;
    const char* logged;
};

TEST_F(MatrixTest, ValueAccessIsRangeChecked)
{
    const auto m = VizuMatrix::New(QStringLiteral("1 2 3;4 5 6"));
    EXPECT_EQ(m->GetValue(1, 2), 6);
    EXPECT_EQ(m->GetValue(0, 0), 1);
    EXPECT_TRUE(NothingLogged());
    // Rows are looked up by key and columns by position, so a bad row gives a missing-key message
    // and a bad column a bounds message. The row message names CheckInRange for reads and writes
    // alike; replacing GetValue below changes only the column messages.
    const std::vector<RangeCase> cases{
        {0, 3, "VizuMatrix.GetValue : Column Index is more than the maximum [2]."},
        {0, -1, "VizuMatrix.GetValue : Column Index isn't positive."},
        {2, 0, "VizuMatrix.CheckInRange : Dictionary does not have key: 2"},
        {-1, 0, "VizuMatrix.CheckInRange : Dictionary does not have key: -1"},
    };
    for (const RangeCase& c : cases) {
        EXPECT_EQ(m->GetValue(c.row, c.column), 0);
        EXPECT_EQ(TakeLine(), QString::fromUtf8(c.logged));
        m->SetValue(c.row, c.column, 42);
        EXPECT_EQ(TakeLine(), QString::fromUtf8(c.logged).replace(QStringLiteral("GetValue"),
                                                                  QStringLiteral("SetValue")));
    }
    EXPECT_EQ(m->ToString(), QStringLiteral("1,2,3\n4,5,6"));
}

TEST_F(MatrixTest, RowWithoutValuesAcceptsNoColumn)
{
    // One semicolon separates two empty rows, so the height is 2 and the width 0. The highest
    // valid column is then 0 - 1 = -1, and even column 0 is refused.
    const auto m = OpenMatrix::Make(QStringLiteral(";"));
    EXPECT_EQ(m->GetHeight(), 2);
    EXPECT_EQ(m->GetWidth(), 0);
    EXPECT_FALSE(m->CheckInRange(QStringLiteral("VizuMatrix.GetValue"), 0, 0));
    EXPECT_EQ(TakeLine(),
              QStringLiteral("VizuMatrix.GetValue : Column Index is more than the maximum [-1]."));
}

TEST_F(MatrixTest, RowsAndColumns)
{
    const auto m = VizuMatrix::New(QStringLiteral("1 2;3 4"));
    EXPECT_EQ(m->GetColumn(1)->Values, (std::vector<double>{2, 4}));
    EXPECT_EQ(Row(m, 1), (std::vector<double>{3, 4}));
    EXPECT_TRUE(NothingLogged());
    EXPECT_TRUE(m->GetRow(5)->Values.empty());
    EXPECT_EQ(TakeLine(), QStringLiteral("VizuMatrix.CheckInRange : Dictionary does not have key: 5"));
    EXPECT_TRUE(m->GetColumn(2)->Values.empty());
    EXPECT_EQ(TakeLine(),
              QStringLiteral("VizuMatrix.GetColumn : Column Index is more than the maximum [1]."));

    // GetRow hands out the stored list; a column is a copy.
    m->GetRow(0)->Values[0] = 9;
    m->GetColumn(1)->Values[0] = 8;
    EXPECT_EQ(m->GetValue(0, 0), 9);
    EXPECT_EQ(m->GetValue(0, 1), 2);
}

TEST_F(MatrixTest, MultiplyMapsAPoint)
{
    // The last column shifts by (5, 7), and the 1 below the point lets that shift take effect: 2 +
    // 5 = 7 and 3 + 7 = 10.
    const auto transform = VizuMatrix::New(QStringLiteral("1 0 5;0 1 7;0 0 1"));
    const auto point = VizuMatrix::New(QStringLiteral("2;3;1"));
    const auto mapped = transform->Multiply(point);
    ASSERT_TRUE(mapped);
    EXPECT_TRUE(NothingLogged());
    EXPECT_EQ(mapped->GetHeight(), 3);
    EXPECT_EQ(mapped->GetWidth(), 1);
    EXPECT_EQ(mapped->ToString(), QStringLiteral("7\n10\n1"));
}

TEST_F(MatrixTest, MultiplyComposesTransforms)
{
    const auto a = VizuMatrix::New(QStringLiteral("1 2 3;4 5 6"));
    const auto b = VizuMatrix::New(QStringLiteral("7 8;9 10;11 12"));
    const auto product = a->Multiply(b);
    ASSERT_TRUE(product);
    EXPECT_EQ(product->ToString(), QStringLiteral("58,64\n139,154"));
    EXPECT_EQ(a->ToString(), QStringLiteral("1,2,3\n4,5,6"));
}

TEST_F(MatrixTest, MultiplyRefusesMatricesThatDoNotFit)
{
    const auto twoByThree = VizuMatrix::New(QStringLiteral("1 2 3;4 5 6"));
    // The other matrix must have as many rows as this one has columns, here 3, but it has 2.
    EXPECT_EQ(twoByThree->Multiply(VizuMatrix::New(QStringLiteral("1 2;3 4"))), nullptr);
    EXPECT_EQ(TakeLine(),
              QStringLiteral("VizuMatrix.Multiply : Other Matrix Height is less than the minimum [3]."));

    EXPECT_EQ(twoByThree->Multiply(nullptr), nullptr);
    EXPECT_EQ(TakeLine(), QStringLiteral("VizuMatrix.Multiply : Other Matrix Is nil."));

    const auto empty = VizuMatrix::New();
    EXPECT_EQ(empty->Multiply(twoByThree), nullptr);
    EXPECT_EQ(TakeLine(), QStringLiteral("VizuMatrix.CheckInRange : Dictionary does not have key: 0"));
}

TEST_F(MatrixTest, EmptyMatrix)
{
    const auto m = VizuMatrix::New();
    EXPECT_TRUE(m->IsEmpty());
    EXPECT_EQ(m->GetHeight(), 0);
    EXPECT_EQ(m->GetWidth(), 0);
    EXPECT_EQ(m->ToString(), QString());
    EXPECT_TRUE(NothingLogged());
}

TEST_F(MatrixTest, CloneSharesTheRows)
{
    const auto original = OpenMatrix::Make(QStringLiteral("1 2;3 4"));
    const auto clone = std::dynamic_pointer_cast<VizuMatrix>(original->Clone());
    ASSERT_TRUE(clone);
    EXPECT_EQ(std::dynamic_pointer_cast<OpenMatrix>(clone), nullptr); // always a plain matrix
    EXPECT_EQ(clone->GetHeight(), 2);
    EXPECT_EQ(clone->GetWidth(), 2);
    // The write through the clone shows up in the original, so code that needs an independent copy
    // cannot rely on Clone.
    clone->SetValue(0, 0, 9);
    EXPECT_EQ(original->GetValue(0, 0), 9);
}

TEST_F(MatrixTest, DestructorDropsTheStore)
{
    const auto m = OpenMatrix::Make(QStringLiteral("1 2;3 4"));
    EXPECT_TRUE(m->IsValid());
    m->Destructor();
    // Destructor is an ordinary method, so the object lives on through the pointer and a second
    // call is accepted. The height and width remain readable, while calls that need the rows
    // throw.
    m->Destructor();
    EXPECT_EQ(m->GetHeight(), 2);
    EXPECT_EQ(m->GetWidth(), 2);
    EXPECT_THROW(m->GetValue(0, 0), NilObjectException);
    EXPECT_THROW(m->IsEmpty(), NilObjectException);
}

} // namespace
