// Pages read from their "Page" elements: bounds, attributes, the fallbacks
// for missing geometry (the built transform also for more pages than the
// spread counts) and validity.
#include "model/spreads/QMPage.h"

#include "library/files/VizuModule_Log.h"
#include "model/ModelTestSupport.h"
#include "model/SpreadFixtures.h"

#include <vector>

using VizuModule_Log::e_Level;
using namespace modeltest;

namespace {

// The defaults describe the first page of a two-page spread with binding 1 and no master flag, so
// a test names just the arguments it varies. Count, index, binding and master reach the page as
// arguments and not through the XML text.
QMPagePtr PageOf(const QString& xml, int count = 2, int index = 0, int binding = 1, bool master = false)
{
    const ParsedElement parsed = Parse(xml);
    return QMPage::New(parsed.element, count, index, binding, master);
}

// Gives left, top, right, bottom, whereas "GeometricBounds" lists top, left, bottom, right: "0 0
// 792 612" comes back as {0, 0, 612, 792}.
std::vector<double> Edges(const QMPagePtr& page)
{
    const auto b = page->cp_Bounds();
    return {b->GetLeft(), b->GetTop(), b->GetRight(), b->GetBottom()};
}

} // namespace

TEST(QMPage, ReadsItsElement)
{
    const LetterDocument document;
    VizuModule_Log::TestCapture log;
    const QMPagePtr page =
        PageOf(PageXml("ub8", "3", "0 0 792 612", "1 0 0 1 -612 -396", "GridStartingPoint=\"TopOutside\""), 2,
               1, 1, true);
    EXPECT_TRUE(log.Messages().isEmpty()) << log.Messages().join('\n').toStdString();
    EXPECT_EQ(page->cp_ID(), QStringLiteral("ub8"));
    EXPECT_EQ(Edges(page), (std::vector<double>{0, 0, 612, 792}));
    // Width and height are derived from the bounds, 612 - 0 and 792 - 0, and the lookup ignores
    // case, as "HEIGHT" shows.
    EXPECT_EQ(page->Attrib("width").ToDouble(), 612);
    EXPECT_EQ(page->Attrib("HEIGHT").ToDouble(), 792);
    EXPECT_EQ(page->Attrib("name").ToText(), QStringLiteral("3"));
    EXPECT_EQ(page->Attrib("GridStartingPoint").ToText(), QStringLiteral("TopOutside"));
    // The index is the argument 1 given to PageOf, returned as text.
    EXPECT_EQ(page->Attrib("SiblingIndex").ToText(), QStringLiteral("1"));
    // Row 0, column 2 holds the x translation, the fifth number of "ItemTransform"; the sixth, y,
    // belongs in row 1.
    EXPECT_DOUBLE_EQ(page->cp_TransformMatrix()->GetValue(0, 2), -612);
    EXPECT_TRUE(page->IsMaster());
    EXPECT_TRUE(page->IsValid());
    EXPECT_EQ(page->ToString(), QStringLiteral("Page [ID: ub8, Name: 3]"));

    // Only the five keys of AttribKeys take a value.
    page->Attrib("SiblingIndex", Variant(7));
    page->Attrib("Colour", Variant(QStringLiteral("red")));
    page->Attrib("name", Variant(QStringLiteral("iv")));
    EXPECT_EQ(page->Attrib("SiblingIndex").ToText(), QStringLiteral("1"));
    EXPECT_EQ(page->Attrib("name").ToText(), QStringLiteral("iv"));
    EXPECT_EQ(page->Attrib("Colour").ToText(), QString());
    // Exactly one error is expected, although "Colour" was both written and read. The refused
    // write to "SiblingIndex" leaves its value at 1 and adds no error.
    EXPECT_EQ(log.Messages(e_Level::Error), QStringList{"QMPage.Attrib : Invalid QMPage attribute: Colour"});

    EXPECT_FALSE(page->Equals(page));
    EXPECT_EQ(page->GetXMLTags(), QStringList{"Page"});
    EXPECT_TRUE(page->GetXMLChildTags().isEmpty());
    // The master flag is the spread's, whatever the element says.
    EXPECT_FALSE(
        PageOf(PageXml("ub9", "A", "0 0 792 612", "1 0 0 1 0 0", "MasterPage=\"true\""))->IsMaster());
}

// Pages 612 × 792 without "ItemTransform": the built transform's translation.
TEST(QMPage, BuildsTheTransformOfAPageWithoutOne)
{
    const LetterDocument document;
    struct Case
    {
        const char* grid; // nullptr: no attribute
        int count, index, binding;
        double tx, ty;
        bool gridWarning;
    };
    // With "TOPOUTSIDE", page 0 of 2 lies one width left of the spine, at -612, and page 1 starts
    // at 0. A single page goes left with binding 1 and right with binding 0. The y translation is
    // half the height upwards: -792 / 2 = -396. Without the attribute a single page lands at 0
    // even with binding 1.
    const std::vector<Case> cases{
        {"TOPOUTSIDE", 2, 0, 1, -612, -396, false},
        {"TOPOUTSIDE", 2, 1, 1, 0, -396, false},
        {"TOPOUTSIDE", 1, 0, 1, -612, -396, false},
        {"TOPOUTSIDE", 1, 0, 0, 0, -396, false},
        {"topoutside", 1, 0, 1, -612, -396, false},
        {nullptr, 1, 0, 1, 0, -396, true},
        {"Middle", 2, 0, 1, -612, -396, true},
        // More pages than the spread counts: the offset is negative and stays a number.
        {"TOPOUTSIDE", 1, 2, 0, 1224, -396, false},
    };
    for (const Case& c : cases) {
        VizuModule_Log::TestCapture log;
        const QString grid =
            c.grid ? QStringLiteral("GridStartingPoint=\"%1\"").arg(QString::fromLatin1(c.grid)) : QString();
        const QMPagePtr page =
            PageOf(PageXml("uc1", "1", "0 0 792 612", QString(), grid), c.count, c.index, c.binding);
        const auto matrix = page->cp_TransformMatrix();
        SCOPED_TRACE(::testing::Message() << (c.grid ? c.grid : "none") << " " << c.count << " " << c.index);
        // Stops the test here if the matrix has another height, because the reads below need rows
        // 0 and 1.
        ASSERT_EQ(matrix->GetHeight(), 3);
        EXPECT_DOUBLE_EQ(matrix->GetValue(0, 2), c.tx);
        EXPECT_DOUBLE_EQ(matrix->GetValue(1, 2), c.ty);
        EXPECT_DOUBLE_EQ(matrix->GetValue(0, 0), 1);
        EXPECT_DOUBLE_EQ(matrix->GetValue(1, 1), 1);
        // The whole list is compared, so order counts: the missing transform is reported before
        // the grid. With no attribute the grid warning ends after its colon.
        QStringList warnings{"QMPage.Load : Page XML Node doesn't have valid ItemTransform values."};
        if (c.gridWarning)
            warnings << QStringLiteral("QMPage.Load : Unknown Grid Starting Point: ") +
                            (c.grid ? QString::fromLatin1(c.grid) : QString());
        EXPECT_EQ(log.Messages(e_Level::Warning), warnings);
    }
}

TEST(QMPage, TakesTheDocumentPageSizeForMissingBounds)
{
    struct Case
    {
        const char* bounds;
        int documentWidth, documentHeight;
        std::vector<double> edges;
        bool warned;
    };
    // Three numbers are too few to be bounds. "10 20 10 400" has top and bottom both at 10, so its
    // height is 0: left 20 and top 10 are kept, while right and bottom become 612 and 792. A
    // document size of -1 is taken over as it stands.
    const std::vector<Case> cases{
        {"", 612, 792, {0, 0, 612, 792}, true},
        {"0 0 792", 612, 792, {0, 0, 612, 792}, true},
        {"10 20 10 400", 612, 792, {20, 10, 612, 792}, true},
        {"", -1, -1, {0, 0, -1, -1}, true},
        {"0 0 600 400", 612, 792, {0, 0, 400, 600}, false},
    };
    for (const Case& c : cases) {
        // These values are global and must be set before the page is read, since the fallback
        // takes them during loading. Clear after the loop keeps them from reaching later tests.
        QMModule_LoadInfo::g_DocumentPref_PageWidth = c.documentWidth;
        QMModule_LoadInfo::g_DocumentPref_PageHeight = c.documentHeight;
        VizuModule_Log::TestCapture log;
        const QMPagePtr page = PageOf(PageXml("ua1", "1", QString::fromLatin1(c.bounds)));
        EXPECT_EQ(Edges(page), c.edges) << c.bounds;
        // The width follows the repaired edges: 612 - 20 = 592 in the third case.
        EXPECT_EQ(page->Attrib("width").ToDouble(), c.edges[2] - c.edges[0]) << c.bounds;
        EXPECT_EQ(log.Contains(e_Level::Warning,
                               "QMPage.Load : Page XML Node doesn't have valid GeometricBound values."),
                  c.warned)
            << c.bounds;
    }
    QMModule_LoadInfo::Clear();
}

TEST(QMPage, WithoutSelfIsNotValidAndDestructorDropsItsParts)
{
    const LetterDocument document;
    VizuModule_Log::TestCapture log;
    // Bounds and transform are well formed, so loading adds no warning and the one expected below
    // comes from IsValid.
    const QMPagePtr nameless = PageOf(QStringLiteral("<Page Name=\"1\" GeometricBounds=\"0 0 10 10\" "
                                                     "ItemTransform=\"1 0 0 1 0 0\"/>"));
    EXPECT_FALSE(nameless->IsValid());
    EXPECT_EQ(log.Messages(e_Level::Warning), QStringList{"QMPage.IsValid : Page ID is empty."});

    const QMPagePtr page = PageOf(PageXml("ub8", "3"));
    page->SetPicture(QImage(4, 4, QImage::Format_ARGB32));
    // An ordinary call, not the end of the object: the page stays usable through its pointer.
    // Bounds, transform and picture are let go, the ID stays, and the page no longer counts as
    // valid.
    page->Destructor();
    EXPECT_EQ(page->cp_ID(), QStringLiteral("ub8"));
    EXPECT_FALSE(page->cp_Bounds());
    EXPECT_FALSE(page->cp_TransformMatrix());
    EXPECT_TRUE(page->GetPicture().isNull());
    EXPECT_FALSE(page->IsValid());
}
