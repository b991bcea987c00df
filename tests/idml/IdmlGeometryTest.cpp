/*
 * Checks how IDML geometry attributes turn into numbers and what is left of them after cloning,
 * changing and tearing down. Elements are looked up by their Self value in the Spread.xml fixture,
 * bounds and matrices are built from them, and the results are compared with tables of expected
 * values. A log capture stands around many of the checks, since bad input is expected either to
 * pass silently or to leave one exact error. A capture must exist before the call whose messages
 * it is to hold.
 */
#include "idml/IDML_Bounds.h"
#include "idml/IDML_Data.h"
#include "idml/IDML_TransformMatrix.h"
#include "IdmlTestSupport.h"
#include "library/files/VizuModule_Log.h"

#include <vector>

using namespace idmltest;
using VizuModule_Log::e_Level;

namespace {

// Searches with its own stack, taking the last child first, so if two elements had the same Self
// the result need not be the first in document order. A null node means that no element matched.
XmlNode ElementWithSelf(const XmlDocumentPtr& doc, const QString& self)
{
    std::vector<XmlNode> pending{doc->DocumentElement()};
    while (!pending.empty()) {
        const XmlNode node = pending.back();
        pending.pop_back();
        if (node.GetAttribute(QStringLiteral("Self")) == self) return node;
        for (XmlNode child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
            if (child.IsElement()) pending.push_back(child);
    }
    return {};
}

// Copies the rows at their own lengths, so comparing the result also catches a short or missing
// row. A matrix with no rows gives an empty list.
std::vector<std::vector<double>> Rows(VizuMatrix& matrix)
{
    std::vector<std::vector<double>> rows;
    for (int32_t r = 0; r < matrix.GetHeight(); ++r)
        rows.push_back(matrix.GetRow(r)->Values);
    return rows;
}

} // namespace

TEST(IDML_Data, IdentifierTakesTheTextFormOfAnyValue)
{
    IDML_Data data;
    EXPECT_TRUE(data.GetID().ToText().isEmpty());
    // A number goes in and text comes out: 419 is read back as "419", with IsText true.
    data.SetID(Variant(419));
    EXPECT_EQ(data.cp_ID(), QStringLiteral("419"));
    EXPECT_TRUE(data.GetID().IsText());
    data.cp_ID(QStringLiteral("u1a3"));
    EXPECT_EQ(data.GetID().ToText(), QStringLiteral("u1a3"));
    EXPECT_TRUE(data.IsValid());
}

TEST(IDML_Bounds, EdgesComeFromGeometricBoundsInIdmlOrder)
{
    const XmlDocumentPtr doc = LoadXml(ReadFixture(QStringLiteral("Spread.xml")));
    // The attribute order is top, left, bottom, right: "110 20 10 220" gives top 110 and bottom
    // 10, and the edges are not swapped to make top the smaller. With the wrong number of parts
    // all four edges are 0, while a part that is no number leaves the other edges as read.
    const struct
    {
        const char* self;
        double top, left, bottom, right;
        bool zero;
    } cases[] = {
        {"ue3", 0, 0, 792, 612, false},
        {"u1a3", 0, 0, 792, 612.5, false}, // a point as the decimal separator
        {"u1f9", 110, 20, 10, 220, false}, // not reordered
        {"u210", 0, 0, 0, 0, true},        // two blanks: five parts
        {"u211", 10, 0, 110, 220, false},  // a part that is no number
        {"ud6", 0, 0, 0, 0, true},         // no GeometricBounds at all
    };
    // Opened before the first bounds are built, so the check at the end proves that malformed and
    // absent attributes are accepted without a message.
    VizuModule_Log::TestCapture capture;
    for (const auto& c : cases) {
        const auto bounds = IDML_Bounds::New(ElementWithSelf(doc, QLatin1String(c.self)));
        EXPECT_DOUBLE_EQ(bounds->GetTop(), c.top) << c.self;
        EXPECT_DOUBLE_EQ(bounds->GetLeft(), c.left) << c.self;
        EXPECT_DOUBLE_EQ(bounds->GetBottom(), c.bottom) << c.self;
        EXPECT_DOUBLE_EQ(bounds->GetRight(), c.right) << c.self;
        EXPECT_EQ(bounds->IsZero(), c.zero) << c.self;
    }
    const auto page = IDML_Bounds::New(ElementWithSelf(doc, QStringLiteral("ue3")));
    EXPECT_DOUBLE_EQ(page->GetWidth(), 612);
    EXPECT_DOUBLE_EQ(page->GetHeight(), 792);
    EXPECT_TRUE(capture.Messages().isEmpty());
}

TEST(IDML_Bounds, KeepsTheRawAttributeThroughKeysCloneAndXml)
{
    const XmlDocumentPtr doc = LoadXml(ReadFixture(QStringLiteral("Spread.xml")));
    const auto bounds = IDML_Bounds::New(ElementWithSelf(doc, QStringLiteral("u1f9")));
    const QStringList keys{QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("right"),
                           QStringLiteral("bottom"), QStringLiteral("GeometricBounds")};
    EXPECT_EQ(bounds->AttribKeys(), keys);
    // Asked a second time because a key list that grew with each call would pass the first check.
    EXPECT_EQ(bounds->AttribKeys(), keys);

    const auto clone = std::dynamic_pointer_cast<IDML_Bounds>(bounds->Clone());
    ASSERT_TRUE(clone);
    EXPECT_NE(clone, bounds);
    EXPECT_TRUE(clone->Equals(bounds));
    EXPECT_EQ(clone->Attrib(QStringLiteral("GeometricBounds")).ToText(), QStringLiteral("110 20 10 220"));
    EXPECT_DOUBLE_EQ(clone->GetTop(), 110);

    // The raw attribute does not follow later changes of the edges.
    bounds->SetTop(5);
    const XmlDocumentPtr out = XmlDocument::Create();
    VizuXMLExportOptions options(QStringLiteral("\t"));
    // The comparison is of text, so the order of the attributes counts too: it is that of the keys
    // above. The edge has become 5 while the raw value still begins with 110.
    EXPECT_EQ(bounds->GetXMLObject(*out, options).ToString(),
              QStringLiteral("<bounds left=\"20\" top=\"5\" right=\"220\" bottom=\"10\" "
                             "GeometricBounds=\"110 20 10 220\" />"));

    std::shared_ptr<VizuDestroyableObj> destroyable = bounds;
    // The shared pointers still hold the object after this call, so asking it whether it is valid
    // is allowed.
    destroyable->Destructor();
    VizuModule_Log::TestCapture capture;
    EXPECT_FALSE(bounds->IsValid());
}

TEST(IDML_TransformMatrix, RowsComeFromItemTransform)
{
    const XmlDocumentPtr doc = LoadXml(ReadFixture(QStringLiteral("Spread.xml")));
    using Rows3 = std::vector<std::vector<double>>;
    // For ue3 the attribute is "1 0 0 1 -612 -396": the fifth value ends the first row, the sixth
    // ends the second, and the last row, 0 0 1, is not in the attribute.
    const struct
    {
        const char* self;
        Rows3 rows;
    } cases[] = {
        {"ue3", {{1, 0, -612}, {0, 1, -396}, {0, 0, 1}}},
        {"u1f9", {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
        {"u210", {}},            // five parts
        {"u211", {{1, 0, 100}}}, // six parts, the last one empty: the rows before the short one stay
        {"u1a2", {}},            // no such element: no attribute at all
    };
    for (const auto& c : cases) {
        VizuModule_Log::TestCapture capture;
        XmlNode element = ElementWithSelf(doc, QLatin1String(c.self));
        // A null node would log an error, as the last test shows, and so break the check for
        // silence below.
        if (element.IsNull()) element = doc->DocumentElement(); // the package root has no ItemTransform
        const auto matrix = IDML_TransformMatrix::New(element);
        EXPECT_EQ(Rows(*matrix), c.rows) << c.self;
        EXPECT_EQ(matrix->IsEmpty(), c.rows.empty()) << c.self;
        EXPECT_TRUE(matrix->IsValid());
        // The one-row case, u211, is left out of the check for silence; the others must log
        // nothing.
        if (c.rows.size() != 1) {
            EXPECT_TRUE(capture.Messages().isEmpty()) << c.self;
        }
    }
}

TEST(IDML_TransformMatrix, AttributesCloneAndTearDown)
{
    const XmlDocumentPtr doc = LoadXml(ReadFixture(QStringLiteral("Spread.xml")));
    const auto matrix = IDML_TransformMatrix::New(ElementWithSelf(doc, QStringLiteral("ue3")));
    VizuModule_Log::TestCapture capture;
    // The name is found whatever its case. The exact error list below also proves that neither
    // this read nor that of an unknown name logs an error; writing an unknown name does.
    EXPECT_EQ(matrix->Attrib(QStringLiteral("itemtransform")).ToText(), QStringLiteral("1 0 0 1 -612 -396"));
    EXPECT_TRUE(matrix->Attrib(QStringLiteral("GeometricBounds")).ToText().isEmpty());
    matrix->Attrib(QStringLiteral("GeometricBounds"), Variant(QStringLiteral("1 2 3 4")));
    EXPECT_EQ(capture.Messages(e_Level::Error),
              QStringList{QStringLiteral(
                  "IDML_TransformMatrix.Attrib : Invalid IDML_TransformMatrix attribute: GeometricBounds")});
    // The refused write has added no key.
    EXPECT_EQ(matrix->AttribKeys(), QStringList{QStringLiteral("ItemTransform")});
    EXPECT_TRUE(
        matrix->GetXMLObject(*doc, *std::make_shared<VizuXMLExportOptions>(QStringLiteral("\t"))).IsNull());

    const auto clone = matrix->Clone();
    // The clone is a plain matrix, not the derived type. The exact type is compared because a cast
    // to the base would succeed for either.
    EXPECT_EQ(typeid(*clone), typeid(VizuMatrix));
    EXPECT_EQ(Rows(*std::dynamic_pointer_cast<VizuMatrix>(clone)), Rows(*matrix));

    // Without this the error from the refused write would still be in the list compared below.
    capture.Clear();
    matrix->Destructor();
    EXPECT_FALSE(matrix->IsValid());
    EXPECT_EQ(capture.Messages(e_Level::Error),
              QStringList{QStringLiteral(
                  "IDML_TransformMatrix.IsValid : Transform Matrix Attributes Dictionary Is nil.")});
}

TEST(IDML_TransformMatrix, NilNodeLeavesAnEmptyMatrix)
{
    VizuModule_Log::TestCapture capture;
    // Even without a node an object comes back, empty but usable, with one error logged.
    const auto matrix = IDML_TransformMatrix::New(XmlNode());
    EXPECT_TRUE(matrix->IsEmpty());
    EXPECT_EQ(capture.Messages(e_Level::Error),
              QStringList{QStringLiteral("IDML_TransformMatrix.Load : XML Object Is nil.")});
}
