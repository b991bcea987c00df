/*
 * Checks a rectangle whose four edges live in a dictionary of named attributes and can be saved to
 * and loaded from XML. Most tests build a bounds, call it and compare the edges in the order left,
 * top, right, bottom, together with the captured log. The XML tests write an element, serialise
 * its document and parse it again, so text form and loading are tested together. Edges are put in
 * order and cut to whole numbers when loaded from XML, not when set directly. The last tests cover
 * a bounds whose dictionary is gone after Destructor().
 */
#include "framework/Exceptions.h"
#include "framework/XmlDocument.h"
#include "library/data/VizuXMLExportOptions.h"
#include "library/files/VizuModule_Log.h"
#include "library/geometry/VizuBounds.h"
#include "library/geometry/VizuLocation.h"

#include <array>
#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>

namespace {

using Edges = std::array<double, 4>;

// Goes through the getters, so it throws NilObjectException for a bounds on which Destructor() was
// called.
Edges EdgesOf(VizuBounds& b)
{
    return {b.GetLeft(), b.GetTop(), b.GetRight(), b.GetBottom()};
}

// A bounds kind that adds a key of its own, as the IDML bounds does.
class ExtendedBounds : public VizuBounds
{
public:
    // The base call is made for its effect of filling p_AttributesKeys, and its result is ignored.
    // The test for an empty list keeps the extra key from being appended again at each call. The
    // order of the list shows in the XML, where GeometricBounds comes last.
    QStringList AttribKeys() override
    {
        if (p_AttributesKeys.isEmpty()) {
            VizuBounds::AttribKeys();
            p_AttributesKeys << QStringLiteral("GeometricBounds");
        }
        return p_AttributesKeys;
    }
    // Counts its calls so that a test can prove that Constructor() reaches this override.
    void Load(const XmlNode& node) override
    {
        VizuBounds::Load(node);
        ++loads;
    }
    using VizuBounds::CloneInto;
    int loads = 0;
};

class BoundsTest : public ::testing::Test
{
protected:
    QStringList Errors() const { return m_log.Messages(VizuModule_Log::e_Level::Error); }
    // Covers messages of every level, so a stray warning or info line fails the test as well as an
    // error.
    bool NothingLogged() const { return m_log.Messages().isEmpty(); }

    // Writes the bounds into a document, serialises it and reads it back.
    XmlNode RoundTrip(VizuBounds& bounds, QString* text = nullptr)
    {
        const XmlDocumentPtr doc = XmlDocument::Create();
        VizuXMLExportOptions options(QStringLiteral("\t"));
        doc->AppendChild(bounds.GetXMLObject(*doc, options));
        if (text) *text = doc->DocumentElement().ToString();
        // The parsed document is held by the fixture so that it outlives this method along with
        // the returned element. The next call replaces it, so an element should be used up before
        // then.
        m_reread = XmlDocument::Create(doc->ToString());
        return m_reread->DocumentElement();
    }

    VizuModule_Log::TestCapture m_log;
    XmlDocumentPtr m_reread;
};

// One row: the edges set, the exact element text expected, and the edges expected after loading
// that text.
struct XmlCase
{
    const char* label;
    Edges written;
    const char* element;
    Edges loaded;
};

TEST_F(BoundsTest, XmlRoundTrip)
{
    // The text keeps fractions and reversed edges as they were set, and the changes happen on
    // loading. Fractions are cut toward zero, so -7.9 becomes -7 and 3.99 becomes 3. Left 50 with
    // right 10 is swapped to 10 and 50.
    const std::vector<XmlCase> cases{
        {"whole",
         {10, 20, 110, 220},
         R"(<bounds left="10" top="20" right="110" bottom="220" />)",
         {10, 20, 110, 220}},
        {"fractions dropped",
         {10.5, 20.25, 110.75, 220.5},
         R"(<bounds left="10.5" top="20.25" right="110.75" bottom="220.5" />)",
         {10, 20, 110, 220}},
        {"toward zero",
         {-0.5, -7.9, 3.99, 0},
         R"(<bounds left="-0.5" top="-7.9" right="3.99" bottom="0" />)",
         {0, -7, 3, 0}},
        {"reversed edges ordered",
         {50, 80, 10, 20},
         R"(<bounds left="50" top="80" right="10" bottom="20" />)",
         {10, 20, 50, 80}},
        {"negative",
         {-300, -200, -100, 400},
         R"(<bounds left="-300" top="-200" right="-100" bottom="400" />)",
         {-300, -200, -100, 400}},
    };
    for (const XmlCase& c : cases) {
        SCOPED_TRACE(c.label);
        const auto written = VizuBounds::New(c.written[0], c.written[1], c.written[2], c.written[3]);
        QString text;
        const XmlNode element = RoundTrip(*written, &text);
        EXPECT_EQ(text.toStdString(), c.element);
        const auto loaded = VizuBounds::New(element);
        EXPECT_EQ(EdgesOf(*loaded), c.loaded);
        // Loading again through the interface gives the same edges.
        const auto again = VizuBounds::New(-1, -1, -1, -1);
        // The edges start at -1, so any edge that Load() failed to replace would show up in the
        // comparison.
        static_cast<VizuXMLObj&>(*again).Load(element);
        EXPECT_EQ(EdgesOf(*again), c.loaded);
    }
    EXPECT_TRUE(NothingLogged());
}

TEST_F(BoundsTest, LoadReadsEscapedValuesAndAnyElement)
{
    const XmlDocumentPtr doc = XmlDocument::Create(
        QStringLiteral(R"(<root><frame left="\u0031\u0032.5" TOP="3" right="x" /><empty/></root>)"));
    const XmlNode frame = doc->DocumentElement().FirstChildNamed(QStringLiteral("frame"));
    EXPECT_EQ(EdgesOf(*VizuBounds::New(frame)), (Edges{0, 0, 12, 3}));
    const XmlNode empty = doc->DocumentElement().FirstChildNamed(QStringLiteral("empty"));
    EXPECT_EQ(EdgesOf(*VizuBounds::New(empty)), (Edges{0, 0, 0, 0}));
    EXPECT_TRUE(NothingLogged());
}

TEST_F(BoundsTest, LoadOfNilNodeLogsAndKeepsTheEdges)
{
    const auto bounds = VizuBounds::New(1, 2, 3, 4);
    // A nil node is reported in the log and does not throw, and the edges set before survive.
    static_cast<VizuXMLObj&>(*bounds).Load(XmlNode());
    EXPECT_EQ(Errors(), QStringList{QStringLiteral("VizuBounds.Load : XML Object Is nil.")});
    EXPECT_EQ(EdgesOf(*bounds), (Edges{1, 2, 3, 4}));
}

TEST_F(BoundsTest, SubclassKeysAndLoadRunInside)
{
    auto extended = std::make_shared<ExtendedBounds>();
    extended->Constructor(1, 2, 3, 4);
    // Accepted because the override of AttribKeys() lists this key. In a plain VizuBounds the same
    // call would log an error.
    extended->Attrib(QStringLiteral("GeometricBounds"), QStringLiteral("2 1 4 3"));
    QString text;
    const XmlNode element = RoundTrip(*extended, &text);
    EXPECT_EQ(text, QStringLiteral(
                        R"(<bounds left="1" top="2" right="3" bottom="4" GeometricBounds="2 1 4 3" />)"));

    auto loaded = std::make_shared<ExtendedBounds>();
    // Construction and loading are separate steps. A virtual call inside a real C++ constructor
    // would not reach the override in ExtendedBounds, whereas Constructor() runs on a finished
    // object and does.
    loaded->Constructor(element);
    EXPECT_EQ(loaded->loads, 1);
    EXPECT_EQ(loaded->Attrib(QStringLiteral("geometricbounds")).ToText(), QStringLiteral("2 1 4 3"));
    EXPECT_TRUE(NothingLogged());

    // A plain clone does not list the extra key: it is reported and skipped.
    const auto clone = std::dynamic_pointer_cast<VizuBounds>(extended->Clone());
    ASSERT_TRUE(clone);
    EXPECT_EQ(EdgesOf(*clone), (Edges{1, 2, 3, 4}));
    EXPECT_EQ(Errors(), QStringList{QStringLiteral(
                            "VizuBounds.Attrib : Invalid VizuBounds attribute: GeometricBounds")});
}

TEST_F(BoundsTest, AttribChecksItsKeys)
{
    const auto bounds = VizuBounds::New(10, 20, 30, 40);
    // Keys are matched without regard to case, and a value set as a number comes back as text.
    EXPECT_EQ(bounds->Attrib(QStringLiteral("LEFT")).ToText(), QStringLiteral("10"));
    EXPECT_TRUE(bounds->Attrib(QStringLiteral("LEFT")).IsText());
    // Reading an unknown key gives empty text and writing one is dropped. Each logs the same
    // error, hence the two equal lines below.
    EXPECT_EQ(bounds->Attrib(QStringLiteral("width")).ToText(), QString());
    bounds->Attrib(QStringLiteral("width"), 5.0);
    const QString line = QStringLiteral("VizuBounds.Attrib : Invalid VizuBounds attribute: width");
    EXPECT_EQ(Errors(), (QStringList{line, line}));
    EXPECT_EQ(EdgesOf(*bounds), (Edges{10, 20, 30, 40}));

    // A text stored through Attrib reads like a number.
    bounds->Attrib(QStringLiteral("Top"), QStringLiteral("7.25"));
    EXPECT_EQ(bounds->GetTop(), 7.25);
    // Writing through "Top" reused the existing key and added none.
    EXPECT_EQ(bounds->AttribKeys(), (QStringList{"left", "top", "right", "bottom"}));
}

TEST_F(BoundsTest, ContainsAndContaining)
{
    const auto b = VizuBounds::New(0, 0, 100, 50);
    // Points on the edges count as inside, including the corner 100, 50.
    const std::vector<std::tuple<double, double, bool>> points{
        {0, 0, true}, {100, 50, true}, {100, 0, true}, {100.5, 10, false}, {50, -0.1, false}, {50, 25, true}};
    for (const auto& [x, y, inside] : points)
        EXPECT_EQ(b->Contains(x, y), inside) << x << "," << y;
    // Contains() does not put the edges in order, so a bounds with left 100 and right 0 contains
    // nothing.
    EXPECT_FALSE(VizuBounds::New(100, 0, 0, 50)->Contains(50, 25));

    // A coordinate outside is moved to the nearest edge, and one inside is returned unchanged: -5
    // gives 0 and 105 gives 100.
    EXPECT_EQ(b->GetContainingX(-5), 0);
    EXPECT_EQ(b->GetContainingX(105), 100);
    EXPECT_EQ(b->GetContainingX(40), 40);
    EXPECT_EQ(b->GetContainingY(70), 50);
    EXPECT_EQ(b->GetContainingY(-3), 0);
}

// The position is that of the edge being moved, and the size is the window's extent in that
// direction.
struct WinCase
{
    const char* operation;
    double position;
    double size;
    double expected;
};

TEST_F(BoundsTest, WindowEdgesStayInsideOrSnap)
{
    const auto b = VizuBounds::New(0, 0, 1000, 800);
    // The snap distance is 10. A left edge at 850 with size 200 would end at 1050, so it moves
    // back to 1000 - 200 = 800. A right edge at 50 would start at -50 and moves to 100. Near its
    // own side an edge snaps: top 10 becomes 0, but 11 stays. Positions further out, such as left
    // -20 or right 1100, are left alone.
    const std::vector<WinCase> cases{
        {"left", 850, 200, 800},   {"left", 8, 200, 0},        {"left", 50, 200, 50},
        {"left", -20, 200, -20},   {"top", 700, 200, 600},     {"top", 5, 200, 0},
        {"top", 10, 200, 0},       {"top", 11, 200, 11},       {"right", 50, 100, 100},
        {"right", 995, 100, 1000}, {"right", 1100, 100, 1100}, {"right", 500, 100, 500},
        {"bottom", 50, 100, 100},  {"bottom", 795, 100, 800},  {"bottom", 900, 100, 900},
        {"bottom", 100, 100, 100},
    };
    for (const WinCase& c : cases) {
        const QString op = QString::fromUtf8(c.operation);
        double result = 0;
        if (op == QLatin1String("left"))
            result = b->GetWinLeft(c.position, c.size, 10);
        else if (op == QLatin1String("top"))
            result = b->GetWinTop(c.position, c.size, 10);
        else if (op == QLatin1String("right"))
            result = b->GetWinRight(c.position, c.size, 10);
        else
            result = b->GetWinBottom(c.position, c.size, 10);
        EXPECT_EQ(result, c.expected) << c.operation << " " << c.position;
    }
}

TEST_F(BoundsTest, IsZeroToFourDecimals)
{
    // One side without extent is enough: here the width is 0 although the height is 15.
    EXPECT_TRUE(VizuBounds::New(5, 5, 5, 20)->IsZero());
    EXPECT_TRUE(VizuBounds::New(0, 0, 0.00001, 10)->IsZero());
    // A height of 0.00009 still counts as zero, although rounding to four decimals would give
    // 0.0001.
    EXPECT_TRUE(VizuBounds::New(0, 3, 10, 3.00009)->IsZero());
    EXPECT_FALSE(VizuBounds::New(0, 0, 1, 1)->IsZero());
}

TEST_F(BoundsTest, Equality)
{
    const auto a = VizuBounds::New(1.5, 2, 3, 4);
    EXPECT_TRUE(a->Equals(VizuBounds::New(1.5, 2, 3, 4)));
    EXPECT_TRUE(a->Equals(std::dynamic_pointer_cast<VizuEqualsObj>(a->Clone())));
    // The tolerance of IsZero() does not apply here, so a difference of 0.0001 makes two bounds
    // unequal. Null and objects of another type give false without a log line.
    EXPECT_FALSE(a->Equals(VizuBounds::New(1.5, 2, 3, 4.0001)));
    EXPECT_FALSE(a->Equals(nullptr));
    EXPECT_FALSE(a->Equals(std::make_shared<VizuLocation>(1.5, 2)));
    // A text edge equal in number but not in text form differs.
    const auto b = VizuBounds::New(1.5, 2, 3, 4);
    b->Attrib(QStringLiteral("left"), QStringLiteral("1.50"));
    EXPECT_FALSE(a->Equals(b));
    EXPECT_TRUE(NothingLogged());
}

TEST_F(BoundsTest, ZoomAndDerivedValues)
{
    const auto b = VizuBounds::New(10, 20, 30, 40);
    // Multiplies each edge, so the position moves along with the size: 10 to 30 becomes 20 to 60,
    // with its centre at 40.
    b->Zoom(2);
    EXPECT_EQ(EdgesOf(*b), (Edges{20, 40, 60, 80}));
    EXPECT_EQ(b->cp_CenterX(), 40);
    EXPECT_EQ(b->cp_CenterY(), 60);
    EXPECT_EQ(b->cp_Width(), 40);
    EXPECT_EQ(b->GetHeight(), 40);
    // Assigning to the derived values has no effect, and the edges stay as they were.
    b->cp_CenterX(1);
    b->cp_CenterY(1);
    b->cp_Width(1);
    b->cp_Height(1);
    EXPECT_EQ(EdgesOf(*b), (Edges{20, 40, 60, 80}));
    // These two do write an edge, left and bottom. Nothing is reordered, so bottom 2 stays above
    // top 40, and a negative zoom factor is applied to the edges as they stand.
    b->cp_X1(1);
    b->cp_Y2(2);
    EXPECT_EQ(EdgesOf(*b), (Edges{1, 40, 60, 2}));
    EXPECT_EQ(b->ToString(), QStringLiteral("[ 1, 40, 60, 2 ]"));
    b->Zoom(-0.5);
    EXPECT_EQ(b->ToString(), QStringLiteral("[ -0.5, -20, -30, -1 ]"));
}

TEST_F(BoundsTest, DrawAndFillCoverTheWholeNumberRectangle)
{
    const auto b = VizuBounds::New(0.5, 0.5, 10.9, 20.9);
    for (const bool fill : {false, true}) {
        QImage image(30, 30, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            // The inner block destroys the painter, and so ends painting on the image, before the
            // pixels are read.
            QPainter painter(&image);
            painter.setPen(Qt::black);
            // Red must not appear anywhere: FillRect() is expected to fill with the pen's colour,
            // not with the brush.
            painter.setBrush(Qt::red);
            fill ? b->FillRect(&painter) : b->DrawRect(&painter);
        }
        // The start values lie outside the 30 by 30 image, so the first painted pixel replaces
        // them, and an untouched image fails the comparisons.
        int minX = 99, minY = 99, maxX = -1, maxY = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                    EXPECT_EQ(image.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
                    minX = std::min(minX, x);
                    minY = std::min(minY, y);
                    maxX = std::max(maxX, x);
                    maxY = std::max(maxY, y);
                }
        EXPECT_EQ(minX, 0);
        EXPECT_EQ(minY, 0);
        // The painted area is 10 by 20 pixels, columns 0 to 9 and rows 0 to 19. This fits edges
        // cut to 0, 0, 10 and 20, with the right and bottom ones left out.
        EXPECT_EQ(maxX, 9);
        EXPECT_EQ(maxY, 19);
        // The outline leaves the inside alone.
        EXPECT_EQ(image.pixel(5, 10) == qRgb(0, 0, 0), fill);
    }
    EXPECT_THROW(b->DrawRect(nullptr), NilObjectException);
}

TEST_F(BoundsTest, DestructorLeavesAnInvalidBounds)
{
    const auto b = VizuBounds::New(1, 2, 3, 4);
    EXPECT_TRUE(b->IsValid());
    b->Destructor();
    // A second call must do nothing: it neither throws nor logs, as the single error below shows.
    b->Destructor();
    EXPECT_FALSE(b->IsValid());
    EXPECT_EQ(Errors(),
              QStringList{QStringLiteral("VizuBounds.IsValid : Bounds Attributes Dictionary Is nil.")});
    // IsValid() reports a missing dictionary in the log, but access to an edge throws.
    EXPECT_THROW(b->GetLeft(), NilObjectException);
    EXPECT_THROW(b->SetLeft(1), NilObjectException);

    // Comparing with an invalid bounds throws instead of returning false, unlike a comparison with
    // null.
    EXPECT_THROW(VizuBounds::New(1, 2, 3, 4)->Equals(b), NilObjectException);
}

TEST_F(BoundsTest, CloneIntoAnInvalidTargetCopiesNothing)
{
    const auto source = std::make_shared<ExtendedBounds>();
    source->Constructor(5, 6, 7, 8);
    const auto target = VizuBounds::New(1, 1, 1, 1);
    target->Destructor();
    // The call goes through ExtendedBounds because its using declaration makes CloneInto() public.
    // An invalid target is not an exception here: IsValid() logs first, then CloneInto() adds its
    // own line.
    source->CloneInto(target);
    EXPECT_EQ(Errors(),
              (QStringList{QStringLiteral("VizuBounds.IsValid : Bounds Attributes Dictionary Is nil."),
                           QStringLiteral("VizuBounds.CloneInto : Cloned VizuBounds Object Is invalid.")}));
    source->CloneInto(nullptr);
    EXPECT_EQ(Errors().last(), QStringLiteral("VizuBounds.CloneInto : Cloned VizuBounds Object Is nil."));
}

} // namespace
