/*
 * Exercises a two-coordinate location through its text and XML forms, distance, equality,
 * ordering, bounded moves and copying, mostly as tables of inputs with worked results. Results are
 * read back as one pair of doubles and compared exactly, while a log capture held by the fixture
 * collects what the calls report. That capture is not cleared within a test, so checks that
 * nothing was logged come before the call that is meant to log an error.
 */
#include "framework/XmlDocument.h"
#include "library/data/VizuXMLExportOptions.h"
#include "library/files/VizuModule_Log.h"
#include "library/geometry/VizuBounds.h"
#include "library/geometry/VizuLocation.h"

#include <gtest/gtest.h>
#include <utility>

namespace {

using Point = std::pair<double, double>;

Point PointOf(VizuLocation& l)
{
    return {l.GetX(), l.GetY()};
}

std::shared_ptr<VizuLocation> At(double x, double y)
{
    return std::make_shared<VizuLocation>(x, y);
}

// Counts the moves that reach ShiftTo.
class CountingLocation : public VizuLocation
{
public:
    using VizuLocation::VizuLocation;
    // MoveTo reaches this override through virtual dispatch, so the count shows whether a move was
    // passed on or dropped early.
    void ShiftTo(double x, double y, const std::shared_ptr<VizuBounds>& bounds) override
    {
        ++shifts;
        VizuLocation::ShiftTo(x, y, bounds);
    }
    int shifts = 0;
};

class LocationTest : public ::testing::Test
{
protected:
    QStringList Errors() const { return m_log.Messages(VizuModule_Log::e_Level::Error); }
    bool NothingLogged() const { return m_log.Messages().isEmpty(); }

    VizuModule_Log::TestCapture m_log;
};

TEST_F(LocationTest, TextForm)
{
    // Exactly one comma is needed to split the text; "1,2,3" and "3;4" give (0, 0). Each half is
    // then read on its own: an empty or non-numeric half counts as 0, and digits before other
    // characters still count, so "12px,3" gives (12, 3).
    const std::vector<std::pair<const char*, Point>> cases{
        {"3,4", {3, 4}}, {"3;4", {0, 0}},          {"1,2,3", {0, 0}}, {"5,", {5, 0}},      {",7", {0, 7}},
        {"", {0, 0}},    {" 2.5 , -1", {2.5, -1}}, {"x,y", {0, 0}},   {"12px,3", {12, 3}},
    };
    for (const auto& [text, point] : cases) {
        VizuLocation l{QString::fromUtf8(text)};
        EXPECT_EQ(PointOf(l), point) << text;
    }
    EXPECT_EQ(At(3, 4)->GetString().toStdString(), "3,4");
    EXPECT_EQ(At(3, 4)->ToString().toStdString(), "3,4");
    // The printed form reads back.
    VizuLocation reread{At(-0.25, 1e21)->ToString()};
    EXPECT_EQ(PointOf(reread), (Point{-0.25, 1e21}));
}

struct XmlCase
{
    Point written;
    const char* element;
    Point loaded;
};

TEST_F(LocationTest, XmlRoundTrip)
{
    // Writing cuts each coordinate toward zero, so 3.9 becomes 3 and -2.7 becomes -2, not -3. The
    // fraction is gone from the element and loading cannot restore it; -0.5 is written as 0 with
    // no minus sign.
    const std::vector<XmlCase> cases{
        {{3, 4}, R"(<location x="3" y="4" />)", {3, 4}},
        {{3.9, -2.7}, R"(<location x="3" y="-2" />)", {3, -2}},
        {{-0.5, 0.999}, R"(<location x="0" y="0" />)", {0, 0}},
        {{-120000, 7}, R"(<location x="-120000" y="7" />)", {-120000, 7}},
    };
    for (const XmlCase& c : cases) {
        const XmlDocumentPtr doc = XmlDocument::Create();
        VizuXMLExportOptions options(QStringLiteral("  "));
        const XmlNode element = At(c.written.first, c.written.second)->GetXMLObject(*doc, options);
        EXPECT_TRUE(element.Parent().IsNull()); // the caller places it
        doc->AppendChild(element);
        EXPECT_EQ(doc->DocumentElement().ToString().toStdString(), c.element);

        const XmlDocumentPtr reread = XmlDocument::Create(doc->ToString());
        VizuLocation loaded(9, 9);
        loaded.Load(reread->DocumentElement());
        EXPECT_EQ(PointOf(loaded), c.loaded) << c.element;
    }
    EXPECT_TRUE(NothingLogged());
}

TEST_F(LocationTest, LoadKeepsFractionsAndReadsAnyElement)
{
    const XmlDocumentPtr doc =
        XmlDocument::Create(QStringLiteral(R"(<p><cell X="2.5"/><at x="\u0037" y="oops"/></p>)"));
    VizuLocation l(9, 9);
    l.Load(doc->DocumentElement().FirstChildNamed(QStringLiteral("cell")));
    EXPECT_EQ(PointOf(l), (Point{2.5, 0}));
    l.Load(doc->DocumentElement().FirstChildNamed(QStringLiteral("at")));
    EXPECT_EQ(PointOf(l), (Point{7, 0}));
    EXPECT_TRUE(NothingLogged());

    l.Load(XmlNode());
    EXPECT_EQ(PointOf(l), (Point{7, 0}));
    EXPECT_EQ(Errors(), QStringList{QStringLiteral("VizuLocation.Load : XML Object Is nil.")});
}

TEST_F(LocationTest, DistanceAndWholeNumberEquality)
{
    EXPECT_EQ(At(0, 0)->GetDistance(At(3, 4)), 5);
    EXPECT_EQ(At(0, 0)->GetDistance(nullptr), 0);
    EXPECT_EQ(Errors(), QStringList{QStringLiteral("VizuLocation.GetDistance : Location Is nil.")});

    EXPECT_TRUE(At(1.2, 5.9)->IsAtLocation(At(1.7, 5.1)));
    // Both x values drop their fraction toward zero and become 0; rounding down would give -1 and
    // 0.
    EXPECT_TRUE(At(-0.5, 0)->IsAtLocation(At(0.5, 0)));
    EXPECT_FALSE(At(0.9, 0)->IsAtLocation(At(1.0, 0)));
    EXPECT_FALSE(At(0, 0)->IsAtLocation(nullptr));
    EXPECT_EQ(Errors().last(), QStringLiteral("VizuLocation.IsAtLocation : Location Is nil."));
}

TEST_F(LocationTest, CompareByYThenX)
{
    // The result is the difference of the whole y values, or of the whole x values when those are
    // equal. For (5, 2.0) and (9, 2.7) both y values become 2, so the answer is 5 - 9 = -4.
    const std::vector<std::tuple<Point, Point, int32_t>> cases{
        {{0, 7}, {0, 2}, 5},     {{5, 2.0}, {9, 2.7}, -4}, {{10, 10}, {0, 3}, 7},
        {{1, 1}, {1.5, 1.9}, 0}, {{3, -1}, {3, 1}, -2},
    };
    for (const auto& [a, b, expected] : cases)
        EXPECT_EQ(At(a.first, a.second)->Compare(At(b.first, b.second)), expected);
    EXPECT_TRUE(NothingLogged());

    // Anything that is not a valid location orders first.
    class OtherComparable : public VizuComparableObj
    {
    public:
        int32_t Compare(const std::shared_ptr<VizuComparableObj>&) override { return 0; }
    };
    EXPECT_EQ(At(0, 0)->Compare(std::make_shared<OtherComparable>()), -1);
    EXPECT_TRUE(NothingLogged());
    EXPECT_EQ(At(0, 0)->Compare(nullptr), -1);
    EXPECT_EQ(Errors(), QStringList{QStringLiteral("VizuLocation.Compare : Other Location Is nil.")});
}

struct MoveCase
{
    const char* label;
    double step;
    bool bounded;
    Point expected;
};

TEST_F(LocationTest, MoveToward)
{
    // The target (6, 8) lies 10 away from the start, so a step of 5 covers half the way and ends
    // at (3, 4), and steps of 10 or more stop at the target. Bounds are applied to the end point:
    // a step of 20 reaches (6, 8), which is then cut to (4, 4).
    const std::vector<MoveCase> cases{
        {"cut to step", 5, false, {3, 4}}, {"whole way", 10, false, {6, 8}},
        {"beyond", 25, false, {6, 8}},     {"no step", 0, false, {0, 0}},
        {"clamped", 20, true, {4, 4}},     {"clamped short step", 5, true, {3, 4}},
    };
    const auto bounds = VizuBounds::New(0, 0, 4, 4);
    for (const MoveCase& c : cases) {
        CountingLocation l(0, 0);
        l.MoveTo(At(6, 8), c.step, c.bounded ? bounds : nullptr);
        EXPECT_EQ(PointOf(l), c.expected) << c.label;
        EXPECT_EQ(l.shifts, 1) << c.label;
    }
    EXPECT_EQ(bounds->ToString().toStdString(), "[ 0, 0, 4, 4 ]");
    EXPECT_TRUE(NothingLogged());

    CountingLocation l(0, 0);
    l.MoveTo(nullptr, 5, bounds);
    EXPECT_EQ(PointOf(l), (Point{0, 0}));
    EXPECT_EQ(l.shifts, 0);
    EXPECT_EQ(Errors(), QStringList{QStringLiteral("VizuLocation.MoveTo : in_Loc is nil.")});
}

TEST_F(LocationTest, ShiftsAndClamps)
{
    VizuLocation l(1, 1);
    l.ShiftBy(2, -3, nullptr);
    EXPECT_EQ(PointOf(l), (Point{3, -2}));
    const auto bounds = VizuBounds::New(-1, -1, 2, 2);
    l.ShiftTo(-5, 7, bounds);
    EXPECT_EQ(PointOf(l), (Point{-1, 2}));
    l.ShiftBy(1.5, -0.5, bounds);
    EXPECT_EQ(PointOf(l), (Point{0.5, 1.5}));
    EXPECT_EQ(bounds->ToString().toStdString(), "[ -1, -1, 2, 2 ]");
}

TEST_F(LocationTest, CloneAndEquality)
{
    const auto a = At(1.5, -2);
    const auto clone = std::dynamic_pointer_cast<VizuLocation>(a->Clone());
    ASSERT_TRUE(clone);
    EXPECT_NE(clone, a);
    EXPECT_TRUE(a->Equals(clone));
    clone->ShiftBy(0.25, 0, nullptr);
    EXPECT_EQ(PointOf(*a), (Point{1.5, -2}));
    // Equality here is exact: 1.75 differs from 1.5, although IsAtLocation would cut both to 1.
    EXPECT_FALSE(a->Equals(clone));
    EXPECT_FALSE(a->Equals(nullptr));
    EXPECT_FALSE(a->Equals(VizuBounds::New(1.5, -2, 1.5, -2)));
    EXPECT_TRUE(a->IsValid());
    EXPECT_EQ(a->GetXMLTags(), QStringList{QStringLiteral("location")});
    EXPECT_TRUE(a->GetXMLChildTags().isEmpty());
}

} // namespace
