/*
 * Reads one story-bearing element of a spread (text frame, text on a path, table, cell or
 * footnote) and works out the box it covers in the preview. Load takes the ID, the flags, the
 * kind, the story ID and, for frames, the anchor points; Constructor then settles the transform,
 * either from the parent item or by combining it with the enclosing ones. GenPreview can run only
 * after that: it maps the points through the transform and turns their extremes into a preview
 * object for the spread.
 */
#include "model/spreads/QMPageItem.h"

#include "idml/IDML_TransformMatrix.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_Strings.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/files/VizuModule_Log.h"
#include "model/spreads/QMSpread.h"

#include <algorithm>

namespace {

const QString kLoad = QStringLiteral("QMPageItem.Load");

// Ignoring case matters: "Textframe" as written in Load also has to match an element named
// "TextFrame".
bool IsNamed(const QString& name, const char* wanted)
{
    return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

QString AttributeText(const XmlNode& element, const QString& name)
{
    return VizuConstUtil_XML::GetAttributeValue(element, name).ToText();
}

} // namespace

QMPageItemPtr QMPageItem::New(const XmlNode& element, const QMPageItemPtr& parent, bool master,
                              const std::shared_ptr<VizuMatrix>& accumulated)
{
    auto item = std::make_shared<QMPageItem>();
    item->Constructor(element, parent, master, accumulated);
    return item;
}

void QMPageItem::Constructor(const XmlNode& element, const QMPageItemPtr& parent, bool master,
                             const std::shared_ptr<VizuMatrix>& accumulated)
{
    p_Attributes = std::make_shared<Dictionary>();
    Load(element);
    p_Parent = parent;
    // A nested item lies where its parent lies: it takes the parent's master flag, its finished
    // transform and the very same point list, not a copy. The arguments master and accumulated are
    // then ignored, and the transform Load read is replaced. The parent must therefore be fully
    // constructed first.
    if (parent) {
        p_Master = parent->p_Master;
        p_TransformMatrix = parent->p_TransformMatrix;
        p_Points = parent->p_Points;
        return;
    }
    // Without an accumulated matrix the item's own transform stands alone.
    p_Master = master;
    // The accumulated matrix stands on the left: the item's own transform
    // maps a point first, the enclosing ones after it.
    if (p_TransformMatrix && accumulated) p_TransformMatrix = accumulated->Multiply(p_TransformMatrix);
}

void QMPageItem::Load(const XmlNode& element)
{
    if (!VizuConstUtil_XML::CheckXMLObject(kLoad, element, *this, QStringLiteral("XML PageItem Object")))
        return;
    // SelfGenerated wins wherever the attribute exists, even if it is empty; Self is read only
    // when it is absent.
    p_ID = VizuConstUtil_XML::HasAttribute(element, QStringLiteral("SelfGenerated"))
               ? AttributeText(element, QStringLiteral("SelfGenerated"))
               : AttributeText(element, QStringLiteral("Self"));
    // The two flags lean opposite ways: anything but "false" counts as visible, whereas only
    // "true" sets p_Frettled.
    p_Visible = AttributeText(element, QStringLiteral("Visible"))
                    .compare(QStringLiteral("false"), Qt::CaseInsensitive) != 0;
    p_Frettled = AttributeText(element, QStringLiteral("Frettled"))
                     .compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    p_TransformMatrix = IDML_TransformMatrix::New(element);

    const QString name = element.Name();
    const QString parentStory = QStringLiteral("ParentStory");
    if (IsNamed(name, "Textframe")) {
        p_StoryID = AttributeText(element, parentStory);
        p_Type = Frame;
    } else if (IsNamed(name, "GraphicLine") || IsNamed(name, "Polygon")) {
        // Lines and polygons matter here only as carriers of text, so the story comes from their
        // TextPath child. Without one the method ends early: no story, no kind and no points, and
        // GenPreview later finds an empty list.
        const XmlNode textPath = VizuConstUtil_XML::GetChildXMLNode(element, QStringLiteral("TextPath"));
        if (!VizuConstUtil_ValidObj::CheckIsValid(kLoad, textPath.ToVariant(),
                                                  QStringLiteral("Text Path XML"), false))
            return;
        p_StoryID = AttributeText(textPath, parentStory);
        p_Type = Frame;
    } else if (IsNamed(name, "Table")) {
        p_StoryID = AttributeText(element, parentStory);
        p_Type = Table;
    } else if (IsNamed(name, "Cell")) {
        p_StoryID = AttributeText(element, parentStory);
        p_Type = Cell;
    } else if (IsNamed(name, "Footnote")) {
        p_StoryID = AttributeText(element, parentStory);
        p_Type = Footnote;
    } else {
        VizuModule_Log::LogError(QStringLiteral("QMPageItem.Load : Unknown tag: ") + name);
    }
    // Tables, cells and footnotes read no outline of their own; nested in a parent item they use
    // its points.
    if (p_Type == Frame) LoadPoints(element);
}

void QMPageItem::LoadPoints(const XmlNode& element)
{
    const XmlNode array = VizuConstUtil_XML::GetChildXMLNode(
        element, QStringLiteral("Properties/PathGeometry/GeometryPathType/PathPointArray"));
    if (!VizuConstUtil_ValidObj::CheckIsValid(kLoad, array.ToVariant(), QStringLiteral("Points XML"), false))
        return;
    // Only the anchors are read, so the later box spans the anchor points and takes no account of
    // curve handles.
    for (const XmlNode& point : VizuConstUtil_XML::GetChildXMLNodes(array, QStringLiteral("PathPointType"))) {
        // An anchor is "x y": "10 20" splits into two parts, whose last index is 1, as at(1) below
        // requires. A point that fails the check ends the reading, but those before it stay in the
        // list.
        const QStringList parts = AttributeText(point, QStringLiteral("Anchor")).split(QLatin1Char(' '));
        if (!VizuConstUtil_Number::CheckPositiveNumber(kLoad, parts.size() - 1,
                                                       QStringLiteral("Points Data Bound"), 1, 1))
            return;
        p_Points->push_back(std::make_shared<VizuLocation>(Variant::TextToDouble(parts.at(0)),
                                                           Variant::TextToDouble(parts.at(1))));
    }
}

// Maps a point from the item's own coordinates to the spread's, as whole numbers. With a transform
// that only shifts by 100 and 50, (10, 20) becomes (110, 70). Answers nil when the point, the
// transform or the product is missing, and GenPreview skips such a point.
std::shared_ptr<VizuLocation> QMPageItem::GenPreviewPoint(const std::shared_ptr<VizuLocation>& point)
{
    static const QString method = QStringLiteral("QMPageItem.GenPreviewPoint");
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(point), QStringLiteral("PageItem Point"),
                                              false))
        return nullptr;
    // The column vector (x, y, 1), built from numbers.
    const auto vector = VizuMatrix::New(QStringLiteral("0;0;1"));
    vector->SetValue(0, 0, point->GetX());
    vector->SetValue(1, 0, point->GetY());
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(p_TransformMatrix),
                                              QStringLiteral("PageItem Transform Matrix"), false))
        return nullptr;
    const std::shared_ptr<VizuMatrix> mapped = p_TransformMatrix->Multiply(vector);
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(mapped), QStringLiteral("Result Matrix"),
                                              false))
        return nullptr;
    return std::make_shared<VizuLocation>(Variant::DoubleToInt32(mapped->GetValue(0, 0)),
                                          Variant::DoubleToInt32(mapped->GetValue(1, 0)));
}

void QMPageItem::GenPreview(const std::shared_ptr<QMSpread>& spread)
{
    static const QString method = QStringLiteral("QMPageItem.GenPreview");
    // Made once: later calls keep the first preview, even if another spread is passed.
    if (p_Preview) return;
    // The size is turned into a double before 1 is taken off; as an unsigned number an empty list
    // would wrap to a huge value instead of giving -1.
    if (!VizuConstUtil_Number::CheckPositiveNumber(method, static_cast<double>(p_Points->size()) - 1,
                                                   QStringLiteral("p_Points Bound"), 0, -1))
        return;
    // Fractions of a spread without a positive size would be infinite or undefined.
    if (!spread->HasPositiveSize()) {
        VizuModule_Log::LogWarning(QStringLiteral("QMPageItem.GenPreview : Spread #") + spread->cp_ID() +
                                   QStringLiteral(" has no positive size; page item #") + p_ID +
                                   QStringLiteral(" gets no preview."));
        return;
    }
    const int32_t width = spread->GetWidth();
    const int32_t height = spread->GetHeight();
    double minX = -1, minY = -1, maxX = 0, maxY = 0;
    bool first = true;
    for (const std::shared_ptr<VizuLocation>& point : *p_Points) {
        const std::shared_ptr<VizuLocation> mapped = GenPreviewPoint(point);
        if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(mapped), QStringLiteral("Preview Point"),
                                                  false))
            continue;
        const double x = mapped->GetX();
        const double y = mapped->GetY();
        // The first mapped point sets all four extremes, so the starting values never mix with
        // real coordinates. Starting from 0 instead would stretch the box of an item lying wholly
        // to the right of the origin.
        if (first) {
            minX = maxX = x;
            minY = maxY = y;
            first = false;
            continue;
        }
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    // For corners (10, 20) and (110, 70) the box is 100 by 50 and its centre (60, 45).
    const double boxWidth = Variant::DoubleToInt32(maxX - minX);
    const double boxHeight = Variant::DoubleToInt32(maxY - minY);
    const double centreX = Variant::DoubleToInt32(minX + boxWidth / 2);
    const double centreY = Variant::DoubleToInt32(minY + boxHeight / 2);
    const std::shared_ptr<VizuBounds> bounds = spread->cp_Bounds();
    // The centre alone decides: an item jutting over the edge still counts as on the spread while
    // its centre is inside. Without bounds it counts as off.
    const bool onSpread = bounds && bounds->Contains(centreX, centreY);

    auto preview = QMPreviewObject::New();
    preview->SetGraphicsWidth(width);
    preview->SetGraphicsHeight(height);
    // Each edge goes with the extent it is measured against: left and right with the width, top
    // and bottom with the height.
    preview->cp_Left()->SetAbs(minX, width);
    preview->cp_Top()->SetAbs(minY, height);
    preview->cp_Right()->SetAbs(maxX, width);
    preview->cp_Bottom()->SetAbs(maxY, height);
    preview->cp_SpreadID(spread->cp_ID());
    // A hidden item still gets its preview, only marked as invisible.
    preview->cp_Invisible(!p_Visible);
    preview->cp_OnSpread(onSpread);
    preview->cp_LockLeft(true);
    preview->cp_LockTop(true);
    preview->cp_LockRight(true);
    preview->cp_LockBottom(true);
    // The absolute edges for the spread's own size: a draw at exactly that
    // size changes no surface size and would otherwise find them at 0, 0.
    preview->UpdateAbsolute();
    // Assigned last, so a call that returned early leaves no preview and a later one can try
    // again.
    p_Preview = preview;
}

QStringList QMPageItem::AttribKeys()
{
    return p_AttributesKeys;
}

Variant QMPageItem::Attrib(const QString& key)
{
    // Any stored value is answered as text; a key that is not held is logged and gives empty text.
    if (p_Attributes && p_Attributes->HasKey(key)) return Variant(p_Attributes->Value(key).ToText());
    VizuModule_Log::LogError(QStringLiteral("QMPageItem.Attrib : Invalid QMPageItem attribute: ") + key);
    return Variant(QString());
}

void QMPageItem::Attrib(const QString& key, const Variant& value)
{
    if (p_Attributes && AttribKeys().contains(key, Qt::CaseInsensitive)) p_Attributes->SetValue(key, value);
}

void QMPageItem::Destructor()
{
    if (p_Attributes) p_Attributes->Clear();
    p_Attributes.reset();
    p_AttributesKeys.clear();
    // The list is emptied but not released, so GenPreview still finds a list to look at. The ID,
    // story ID, kind and flags stay.
    if (p_Points) p_Points->clear();
    p_Parent.reset();
    p_Preview.reset();
    p_TransformMatrix.reset();
}

bool QMPageItem::Equals(const std::shared_ptr<VizuEqualsObj>&)
{
    // Never equal, not even to itself, so items have to be told apart by ID or pointer.
    return false;
}

Variant QMPageItem::GetID()
{
    return Variant(p_ID);
}

void QMPageItem::SetID(const Variant& id)
{
    p_ID = id.ToText();
}

QStringList QMPageItem::GetXMLChildTags()
{
    return {};
}

XmlNode QMPageItem::GetXMLObject(XmlDocument&, VizuXMLExportOptions&)
{
    return {};
}

QStringList QMPageItem::GetXMLTags()
{
    // The same six names that Load tells apart; a kind added here needs its branch there, or Load
    // logs it as unknown.
    return {QStringLiteral("Textframe"), QStringLiteral("Footnote"),    QStringLiteral("Table"),
            QStringLiteral("Cell"),      QStringLiteral("GraphicLine"), QStringLiteral("Polygon")};
}

bool QMPageItem::IsValid()
{
    // Only the ID counts: an item without story, points or transform still passes.
    return VizuModule_Strings::CheckString(QStringLiteral("QMPageItem.IsValid"), p_ID,
                                           QStringLiteral("PageItem ID"));
}

QString QMPageItem::ToString()
{
    return QStringLiteral("PageItem [ID: ") + p_ID + QStringLiteral(", ParentStoryID: ") + p_StoryID +
           QStringLiteral("]");
}
