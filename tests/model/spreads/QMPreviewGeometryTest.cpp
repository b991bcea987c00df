// Relative values, relative bounds and preview rectangles: conversions, the
// six locks at a surface of 800 by 600, moving and resizing, hit tests,
// ordering and copies.
#include "library/files/VizuModule_Log.h"
#include "model/ModelTestSupport.h"
#include "model/spreads/QMPreviewObject.h"
#include "model/spreads/QMRelativeBoundsObject.h"
#include "model/spreads/QMRelativeValue.h"

#include <cmath>
#include <vector>

using VizuModule_Log::e_Level;

namespace {

// A rectangle at fractions left, top, right, bottom on a surface of 1 by 1.
QMPreviewObjectPtr Fractions(double left, double top, double right, double bottom)
{
    // Setting a fraction through its edge leaves the absolute values alone. They stay at the 0, 0,
    // 1, 1 of a new object until a surface change or an absolute setter moves them, and the lock
    // cases below build on that.
    auto preview = QMPreviewObject::New();
    preview->cp_Left()->SetRel(left);
    preview->cp_Top()->SetRel(top);
    preview->cp_Right()->SetRel(right);
    preview->cp_Bottom()->SetRel(bottom);
    return preview;
}

// Width and height are read as values of their own, not worked out from the edges, because the two
// can disagree: a right edge set directly leaves the width as it was.
std::vector<double> Absolute(const QMPreviewObjectPtr& p)
{
    return {p->cp_ALeft(), p->cp_ATop(), p->cp_ARight(), p->cp_ABottom(), p->cp_AWidth(), p->cp_AHeight()};
}

// Takes the base pointer, so it serves plain relative bounds and preview objects alike.
std::vector<double> Relative(const QMRelativeBoundsObjectPtr& p)
{
    return {p->cp_Left()->GetRel(), p->cp_Top()->GetRel(), p->cp_Right()->GetRel(), p->cp_Bottom()->GetRel()};
}

// A value whose fraction is stored twice over: composites must go through SetRel.
class DoublingValue : public QMRelativeValue
{
public:
    // Makes a bypass visible: SetAbs(50, 200) gives 0.25, which is stored as 0.5 if it passes
    // through this override and as 0.25 if it does not.
    void SetRel(double fraction) override { QMRelativeValue::SetRel(2 * fraction); }
};

} // namespace

TEST(QMRelativeValue, ConvertsThroughItsFractionAndNeverClamps)
{
    QMRelativeValue value;
    EXPECT_EQ(value.GetRel(), 0);
    EXPECT_EQ(value.GetAbs(12345), 0);
    // The steps build on one another: 50 / 200 = 0.25, and 0.25 * 400 = 100. A shift of 10 on 200
    // adds 0.05 and makes 0.3, then -0.5 makes -0.2. Fractions below 0 and above 1 are kept, so
    // 1.75 of 100 is 175.
    value.SetAbs(50, 200);
    EXPECT_DOUBLE_EQ(value.GetRel(), 0.25);
    EXPECT_DOUBLE_EQ(value.GetAbs(400), 100);
    value.AbsShift(10, 200);
    EXPECT_DOUBLE_EQ(value.GetRel(), 0.3);
    value.RelShift(-0.5);
    EXPECT_DOUBLE_EQ(value.GetRel(), -0.2);
    value.SetRel(1.75);
    EXPECT_DOUBLE_EQ(value.GetAbs(100), 175);

    // Composites reach the fraction only through SetRel.
    DoublingValue doubling;
    doubling.SetAbs(50, 200);
    EXPECT_DOUBLE_EQ(doubling.GetRel(), 0.5);
    // The current 0.5 plus 0.25 is 0.75, and the override stores twice that, 1.5.
    doubling.RelShift(0.25);
    EXPECT_DOUBLE_EQ(doubling.GetRel(), 1.5);
    // A clone is a plain value with the stored fraction.
    const QMRelativeValuePtr copy = doubling.CloneValue();
    // Copying through the overridden SetRel would have given 3. The copy holds 1.5, the stored
    // fraction itself, and the change to 0.1 below does not reach the source.
    EXPECT_DOUBLE_EQ(copy->GetRel(), 1.5);
    copy->SetRel(0.1);
    EXPECT_DOUBLE_EQ(doubling.GetRel(), 1.5);
}

TEST(QMRelativeValue, AZeroReferenceStoresWhatDivisionGives)
{
    QMRelativeValue value;
    // Division by zero raises no error on doubles: 5 / 0 is infinite and 0 / 0 is NaN, and both
    // are stored. A caller that may have a reference of 0 must check it beforehand, as the surface
    // setters of QMPreviewObject do.
    value.SetAbs(5, 0);
    EXPECT_TRUE(std::isinf(value.GetRel()));
    value.SetAbs(0, 0);
    EXPECT_TRUE(std::isnan(value.GetRel()));
}

TEST(QMRelativeBoundsObject, EdgesAreSharedUntilCloned)
{
    const auto bounds = QMRelativeBoundsObject::New();
    EXPECT_EQ(Relative(bounds), (std::vector<double>{0, 0, 0, 0}));
    // The getter hands out the edge that the bounds hold, so a change made through it shows in the
    // bounds without being set back.
    bounds->cp_Left()->SetRel(0.4);
    EXPECT_DOUBLE_EQ(bounds->cp_Left()->GetRel(), 0.4);

    // Clone returns a base pointer, hence the cast. The assertion guards the uses of the copy that
    // follow.
    const auto copy = std::dynamic_pointer_cast<QMRelativeBoundsObject>(bounds->Clone());
    ASSERT_TRUE(copy);
    // Different pointers mean that the edges themselves were cloned. With shared edges, the 0.9
    // set on the copy would appear in the original too.
    EXPECT_NE(copy->cp_Left(), bounds->cp_Left());
    copy->cp_Left()->SetRel(0.9);
    EXPECT_DOUBLE_EQ(bounds->cp_Left()->GetRel(), 0.4);

    // The setter keeps the pointer it is given, so whoever still holds the edge can move the
    // bounds afterwards, here to 0.7.
    const auto edge = std::make_shared<QMRelativeValue>();
    bounds->cp_Top(edge);
    edge->SetRel(0.7);
    EXPECT_DOUBLE_EQ(bounds->cp_Top()->GetRel(), 0.7);
}

TEST(QMRelativeBoundsObject, IsAllZeroBelowOneThousandth)
{
    struct Case
    {
        std::vector<double> edges; // left, top, right, bottom
        bool zero;
    };
    // The test is a signed "less than 0.001" on the edges, not one on their size, so -100 passes
    // as zero. Exactly 0.001 does not, and NaN does not either, since a comparison with NaN is
    // false.
    const std::vector<Case> cases{
        {{0, 0, 0, 0}, true},      {{-5, -1, -0.5, -100}, true}, {{0.0009, 0, 0, 0}, true},
        {{0.001, 0, 0, 0}, false}, {{0, 0, 0, 0.001}, false},    {{0, NAN, 0, 0}, false},
    };
    for (const Case& c : cases) {
        const auto bounds = QMRelativeBoundsObject::New();
        bounds->cp_Left()->SetRel(c.edges[0]);
        bounds->cp_Top()->SetRel(c.edges[1]);
        bounds->cp_Right()->SetRel(c.edges[2]);
        bounds->cp_Bottom()->SetRel(c.edges[3]);
        EXPECT_EQ(bounds->IsAllZero(), c.zero) << ::testing::PrintToString(c.edges);
    }
}

TEST(QMPreviewObject, ANewObjectCoversTheWholeSurface)
{
    const auto preview = QMPreviewObject::New();
    // The fractions differ from those of plain relative bounds, which start with right and bottom
    // at 0. On the starting surface of 1 by 1, fractions and absolute values are the same numbers.
    EXPECT_EQ(Relative(preview), (std::vector<double>{0, 0, 1, 1}));
    EXPECT_EQ(Absolute(preview), (std::vector<double>{0, 0, 1, 1, 1, 1}));
    EXPECT_TRUE(preview->GetPreviewType().IsNil());
    EXPECT_FALSE(preview->cp_LockLeft() || preview->cp_Hover() || preview->cp_OnSpread());
}

// Fractions 0.25, 0.5, 0.75, 0.75 and the locks given, at a surface of 1 by 1,
// then given a surface of 800 by 600.
TEST(QMPreviewObject, LocksDecideWhatFollowsTheSurface)
{
    struct Case
    {
        const char* locks; // l t r b w h
        std::vector<double> absolute;
        std::vector<double> relative;
    };
    // With the four edges locked, left is 0.25 * 800 = 200, right 0.75 * 800 = 600, top 0.5 * 600
    // = 300 and bottom 0.75 * 600 = 450. An unlocked edge keeps its absolute value, so a right
    // edge at 1 becomes the fraction 1 / 800. A locked width keeps its old value 1 and puts the
    // right edge at 200 + 1 = 201, even when right is locked too.
    const std::vector<Case> cases{
        // Every edge locked: fractions stay, absolute values follow.
        {"LTRB", {200, 300, 600, 450, 400, 150}, {0.25, 0.5, 0.75, 0.75}},
        // No lock: absolute values stay, fractions follow.
        {"", {0, 0, 1, 1, 1, 1}, {0, 0, 1.0 / 800, 1.0 / 600}},
        // Left and top only: the corner moves, right and bottom stay where they were.
        {"LT", {200, 300, 1, 1, 1, 1}, {0.25, 0.5, 1.0 / 800, 1.0 / 600}},
        // Note-style: corner follows, width and height stay.
        {"LTWH", {200, 300, 201, 301, 1, 1}, {0.25, 0.5, 201.0 / 800, 301.0 / 600}},
        // Width wins over right.
        {"LTRBWH", {200, 300, 201, 301, 1, 1}, {0.25, 0.5, 201.0 / 800, 301.0 / 600}},
    };
    for (const Case& c : cases) {
        const QString locks = QString::fromLatin1(c.locks);
        const auto preview = Fractions(0.25, 0.5, 0.75, 0.75);
        preview->cp_LockLeft(locks.contains('L'));
        preview->cp_LockTop(locks.contains('T'));
        preview->cp_LockRight(locks.contains('R'));
        preview->cp_LockBottom(locks.contains('B'));
        preview->cp_LockWidth(locks.contains('W'));
        preview->cp_LockHeight(locks.contains('H'));
        // Fractions and locks have to be in place by now, because the size setters are what apply
        // them. Width settles left and right, height settles top and bottom.
        preview->SetGraphicsWidth(800);
        preview->SetGraphicsHeight(600);
        SCOPED_TRACE(c.locks);
        const std::vector<double> absolute = Absolute(preview);
        const std::vector<double> relative = Relative(preview);
        // Compared one by one and with a small tolerance, since fractions such as 201 / 800 have
        // no exact binary form. The index in the message tells which value was off.
        for (size_t i = 0; i < absolute.size(); ++i)
            EXPECT_DOUBLE_EQ(absolute[i], c.absolute[i]) << "absolute " << i;
        for (size_t i = 0; i < relative.size(); ++i)
            EXPECT_DOUBLE_EQ(relative[i], c.relative[i]) << "fraction " << i;
    }
}

TEST(QMPreviewObject, SurfaceChangesFromTheFractionsAndUpdateAbsolute)
{
    // A note box at 800 wide: left 200, width 70; then 400 wide.
    const auto note = QMPreviewObject::New();
    // The surface comes before the move, so that 200 is taken as 200 / 800 = 0.25. At 400 wide the
    // locked left edge becomes 0.25 * 400 = 100, the locked width stays 70, and right follows at
    // 170, which is 170 / 400 = 0.425.
    note->SetGraphicsWidth(800);
    note->MoveTo(200, 0);
    note->ResizeTo(70, 70);
    note->cp_LockLeft(true);
    note->cp_LockWidth(true);
    note->SetGraphicsWidth(400);
    EXPECT_DOUBLE_EQ(note->cp_ALeft(), 100);
    EXPECT_DOUBLE_EQ(note->cp_AWidth(), 70);
    EXPECT_DOUBLE_EQ(note->cp_ARight(), 170);
    EXPECT_DOUBLE_EQ(note->cp_Left()->GetRel(), 0.25);
    EXPECT_DOUBLE_EQ(note->cp_Right()->GetRel(), 0.425);

    // Without locks the absolute edges stay.
    const auto free = Fractions(0.25, 0, 0.75, 1);
    // The absolute edges are set by hand, because Fractions left them at 0 and 1. At 400 wide they
    // still stand at 200 and 600, which makes the fractions 0.5 and 1.5; an edge may lie beyond
    // the surface.
    free->cp_ALeft(200);
    free->cp_ARight(600);
    free->SetGraphicsWidth(800);
    free->SetGraphicsWidth(400);
    EXPECT_DOUBLE_EQ(free->cp_Left()->GetRel(), 0.5);
    EXPECT_DOUBLE_EQ(free->cp_Right()->GetRel(), 1.5);

    // The same width again changes nothing, even after a direct change of a fraction.
    free->cp_Left()->SetRel(0.9);
    // An unchanged width skips the recalculation, so the fraction 0.9 and the absolute 200 stay
    // apart. Setting the same size again is no way to bring them back together.
    free->SetGraphicsWidth(400);
    EXPECT_DOUBLE_EQ(free->cp_Left()->GetRel(), 0.9);
    EXPECT_DOUBLE_EQ(free->cp_ALeft(), 200);

    // Bottom above top: height 1 at the size change, the bottom moved by UpdateAbsolute.
    const auto inverted = Fractions(0, 0.5, 1, 0.4);
    inverted->cp_LockTop(true);
    inverted->cp_LockBottom(true);
    inverted->SetGraphicsHeight(200);
    EXPECT_DOUBLE_EQ(inverted->cp_ATop(), 100);
    EXPECT_DOUBLE_EQ(inverted->cp_ABottom(), 80);
    EXPECT_DOUBLE_EQ(inverted->cp_AHeight(), 1);
    EXPECT_DOUBLE_EQ(inverted->cp_Bottom()->GetRel(), 0.4);
    inverted->UpdateAbsolute();
    EXPECT_DOUBLE_EQ(inverted->cp_ABottom(), 101);
    EXPECT_DOUBLE_EQ(inverted->cp_Bottom()->GetRel(), 0.4);
}

TEST(QMPreviewObject, ASurfaceWithoutPositiveSizeIsRefused)
{
    const auto preview = Fractions(0.25, 0.25, 0.75, 0.75);
    preview->cp_LockLeft(true);
    preview->cp_LockRight(true);
    preview->SetGraphicsWidth(800);
    VizuModule_Log::TestCapture log;
    // Infinity is refused along with zero, negative sizes and NaN. If let through, it would reach
    // the locked edges, as 0.75 * infinity is infinite.
    for (const double size : {0.0, -10.0, double(INFINITY), double(NAN)}) {
        preview->SetGraphicsWidth(size);
        preview->SetGraphicsHeight(size);
    }
    EXPECT_EQ(Relative(preview), (std::vector<double>{0.25, 0.25, 0.75, 0.75}));
    EXPECT_DOUBLE_EQ(preview->cp_ARight(), 600);
    // Four sizes through two setters make eight warnings. The log starts after the valid width of
    // 800, so refusals are what it holds.
    EXPECT_EQ(log.Messages(e_Level::Warning).size(), 8);
}

TEST(QMPreviewObject, MoveAndResizeWorkInAbsoluteUnits)
{
    struct Case
    {
        double dw, dh;
        std::vector<double> absolute; // left, top, right, bottom, width, height
    };
    // Left 10, top 20, right 50, bottom 60 on a surface of 100 by 200.
    const std::vector<Case> cases{
        {-100, 0, {10, 20, 11, 60, 1, 40}},
        {0, -40, {10, 20, 50, 21, 40, 1}},
        {-39.5, 0, {10, 20, 11, 60, 1, 40}},
        {20, 10, {10, 20, 70, 70, 60, 50}},
    };
    for (const Case& c : cases) {
        const auto preview = QMPreviewObject::New();
        preview->SetGraphicsWidth(100);
        preview->SetGraphicsHeight(200);
        preview->MoveTo(10, 20);
        preview->ResizeTo(40, 40);
        preview->ResizeBy(c.dw, c.dh);
        // Exact comparison works because the results are small whole numbers, which doubles hold
        // exactly.
        EXPECT_EQ(Absolute(preview), c.absolute) << c.dw << " " << c.dh;
        // The fractions of the moved edges are brought up to date by the resize itself, against
        // the surface of 100 by 200, without waiting for a surface change.
        EXPECT_DOUBLE_EQ(preview->cp_Right()->GetRel(), c.absolute[2] / 100);
        EXPECT_DOUBLE_EQ(preview->cp_Bottom()->GetRel(), c.absolute[3] / 200);
    }

    const auto moved = QMPreviewObject::New();
    moved->SetGraphicsWidth(100);
    moved->SetGraphicsHeight(200);
    // Without locks the box is still 1 by 1 at the origin. The move takes it to -30..-29 and
    // -50..-49, keeping its size and not stopping at the surface's edge: -29 / 100 = -0.29 and -49
    // / 200 = -0.245.
    moved->MoveBy(-30, -50);
    EXPECT_EQ(Relative(moved), (std::vector<double>{-0.3, -0.25, -0.29, -0.245}));
}

TEST(QMPreviewObject, ContainsIncludesEveryEdge)
{
    const auto preview = QMPreviewObject::New();
    preview->SetGraphicsWidth(500);
    preview->SetGraphicsHeight(500);
    preview->MoveTo(10, 20);
    preview->ResizeTo(40, 30);
    // The limits come from left + width, not from the right edge.
    preview->cp_ARight(20);
    struct Case
    {
        double x, y;
        bool inside;
    };
    // The limits are x from 10 to 10 + 40 = 50 and y from 20 to 20 + 30 = 50, both ends included.
    // The point (30, 35) lies right of the edge just set to 20 and still counts as inside, because
    // the width is still 40.
    const std::vector<Case> cases{{10, 20, true},      {50, 50, true},     {30, 35, true},
                                  {50.001, 50, false}, {9.999, 20, false}, {30, 50.001, false},
                                  {30, 19.999, false}};
    for (const Case& c : cases)
        EXPECT_EQ(preview->Contains(c.x, c.y), c.inside) << c.x << ", " << c.y;
}

TEST(QMPreviewObject, CompareByFractionsInBothSortTypes)
{
    struct Case
    {
        std::vector<double> a, b; // left, top
        int32_t sortType;
        int32_t order;
    };
    // LeftTop lets the left fraction decide and asks for the top on a tie; TopLeft does the
    // reverse. For (0.1, 0.9) against (0.2, 0.1) that gives -1 in one and 1 in the other. A sort
    // type outside the two gives 0 even for different positions, so sorting by it would leave
    // everything equal.
    const std::vector<Case> cases{
        {{0.1, 0.9}, {0.2, 0.1}, QMPreviewObject::LeftTop, -1},
        {{0.1, 0.9}, {0.2, 0.1}, QMPreviewObject::TopLeft, 1},
        {{0.2, 0.1}, {0.2, 0.3}, QMPreviewObject::LeftTop, -1},
        {{0.2, 0.3}, {0.2, 0.1}, QMPreviewObject::LeftTop, 1},
        {{0.3, 0.5}, {0.1, 0.5}, QMPreviewObject::TopLeft, 1},
        {{0.2, 0.2}, {0.2, 0.2}, QMPreviewObject::LeftTop, 0},
        {{0.1, 0.9}, {0.2, 0.1}, 2, 0},
    };
    for (const Case& c : cases) {
        // The two rectangles differ in right and bottom, so the 0 expected for equal corners also
        // shows that those edges do not count.
        const auto a = Fractions(c.a[0], c.a[1], 0.9, 0.95);
        const auto b = Fractions(c.b[0], c.b[1], 0.5, 0.5);
        EXPECT_EQ(a->Compare(b, c.sortType), c.order) << ::testing::PrintToString(c.a) << " " << c.sortType;
    }
    // The one-argument form is LeftTop.
    EXPECT_EQ(Fractions(0.1, 0.9, 1, 1)->Compare(Fractions(0.2, 0.1, 1, 1)), -1);

    // Absolute sizes and flags take no part; another class and nil give -1.
    const auto big = Fractions(0.2, 0.2, 1, 1);
    big->cp_AWidth(5000);
    const auto small = Fractions(0.2, 0.2, 0.3, 0.3);
    small->cp_Selected(true);
    EXPECT_TRUE(big->Equals(small));
    VizuModule_Log::TestCapture log;
    // The empty pointer is typed, which fixes the overload that is called. Equals reports nil
    // under its own name and once, so exactly two errors are expected.
    EXPECT_EQ(big->Compare(std::shared_ptr<QMPreviewObject>()), -1);
    EXPECT_FALSE(big->Equals(std::shared_ptr<QMPreviewObject>()));
    EXPECT_EQ(log.Messages(e_Level::Error),
              QStringList({"QMPreviewObject.Compare : Other Preview Object Is nil.",
                           "QMPreviewObject.Equals : Other Preview Object Is nil."}));
}

TEST(QMPreviewObject, ACloneIsIndependentAndLeavesTypeAndSpreadFlagBehind)
{
    const auto preview = Fractions(0.1, 0.2, 0.3, 0.4);
    preview->cp_LockLeft(true);
    // With left locked, the surface of 300 puts the left edge at 0.1 * 300 = 30, the absolute
    // value that must survive the changes to the copy below.
    preview->SetGraphicsWidth(300);
    preview->cp_Hover(true);
    preview->cp_SpreadID(QStringLiteral("ub3"));
    preview->cp_OnSpread(true);
    preview->SetPreviewType(Variant(2));

    const auto copy = std::dynamic_pointer_cast<QMPreviewObject>(preview->Clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(Relative(copy), Relative(preview));
    EXPECT_EQ(Absolute(copy), Absolute(preview));
    EXPECT_TRUE(copy->cp_LockLeft() && copy->cp_Hover());
    EXPECT_EQ(copy->cp_SpreadID(), QStringLiteral("ub3"));
    // A copy starts without the spread flag and the preview type, though the source has both. Code
    // that needs them on a clone has to set them again.
    EXPECT_FALSE(copy->cp_OnSpread());
    EXPECT_TRUE(copy->GetPreviewType().IsNil());
    copy->MoveBy(30, 0);
    copy->SetGraphicsWidth(600);
    EXPECT_DOUBLE_EQ(preview->cp_Left()->GetRel(), 0.1);
    EXPECT_DOUBLE_EQ(preview->cp_ALeft(), 30);
}
