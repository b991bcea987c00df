/*
 * Reads one page element into an object: its ID, its bounds, its transform within the spread and a
 * small store of attributes kept by name. New makes the page and hands over to Constructor, which
 * stores the sibling values before Load runs, because Load may need them to work out a transform
 * in FallbackTransform. Load settles the bounds before the transform for the same reason. The
 * preview picture arrives later through a setter, and Destructor lets go of everything but the ID.
 */
#include "model/spreads/QMPage.h"

#include "idml/IDML_Bounds.h"
#include "idml/IDML_TransformMatrix.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_Strings.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/files/VizuModule_Log.h"
#include "model/assignment/QMModule_LoadInfo.h"

namespace {

const QString kSiblingCount = QStringLiteral("SiblingCount");
const QString kSiblingIndex = QStringLiteral("SiblingIndex");
const QString kBindingLocation = QStringLiteral("BindingLocation");
const QString kMasterPage = QStringLiteral("MasterPage");
const QString kWidth = QStringLiteral("width");
const QString kHeight = QStringLiteral("height");
const QString kName = QStringLiteral("name");
const QString kGridStartingPoint = QStringLiteral("GridStartingPoint");

} // namespace

QMPagePtr QMPage::New(const XmlNode& node, int32_t siblingCount, int32_t siblingIndex,
                      int32_t bindingLocation, bool isMaster)
{
    auto page = std::make_shared<QMPage>();
    page->Constructor(node, siblingCount, siblingIndex, bindingLocation, isMaster);
    return page;
}

void QMPage::Constructor(const XmlNode& node, int32_t siblingCount, int32_t siblingIndex,
                         int32_t bindingLocation, bool isMaster)
{
    // These three keys are not among AttribKeys, so the Attrib setter would drop them; they go
    // straight into the store. They must be there before Load, since FallbackTransform reads them
    // back.
    p_Attributes = std::make_shared<Dictionary>();
    p_Attributes->SetValue(kSiblingCount, Variant(siblingCount));
    p_Attributes->SetValue(kSiblingIndex, Variant(siblingIndex));
    p_Attributes->SetValue(kBindingLocation, Variant(bindingLocation));
    Load(node);
    // Set after Load, which fills each key of AttribKeys from the element and would otherwise
    // overwrite the flag.
    Attrib(kMasterPage, Variant(isMaster));
}

QStringList QMPage::AttribKeys()
{
    if (p_AttributesKeys.isEmpty())
        p_AttributesKeys << kMasterPage << kWidth << kHeight << kName << kGridStartingPoint;
    return p_AttributesKeys;
}

Variant QMPage::Attrib(const QString& key)
{
    if (!p_Attributes || !p_Attributes->HasKey(key)) {
        VizuModule_Log::LogError(QStringLiteral("QMPage.Attrib : Invalid QMPage attribute: ") + key);
        return Variant(QString());
    }
    // Numbers and flags leave as text too, so callers convert them back, as FallbackTransform does
    // with ToInt32 and IsMaster with ToBool.
    return Variant(p_Attributes->Value(key).ToText());
}

void QMPage::Attrib(const QString& key, const Variant& value)
{
    if (!p_Attributes || !AttribKeys().contains(key, Qt::CaseInsensitive)) return;
    p_Attributes->SetValue(key, value);
}

void QMPage::Load(const XmlNode& node)
{
    static const QString method = QStringLiteral("QMPage.Load");
    // A refused element leaves a new page with an empty ID and nil bounds and transform, so
    // IsValid fails afterwards.
    if (!VizuConstUtil_XML::CheckXMLObject(method, node, *this, QStringLiteral("XML Page Object"))) return;
    // Width, height and name are replaced at the end of Load and the master flag by Constructor;
    // GridStartingPoint is the one value that stays as read here.
    for (const QString& key : AttribKeys())
        Attrib(key, VizuConstUtil_XML::GetAttributeValue(node, key));
    p_ID = VizuConstUtil_XML::GetAttributeValue(node, QStringLiteral("Self")).ToText();
    p_Bounds = IDML_Bounds::New(node);
    p_TransformMatrix = IDML_TransformMatrix::New(node);

    // The substitute size comes from the document preferences in the load info, so these have to
    // be set before the pages are loaded.
    if (p_Bounds->IsZero()) {
        VizuModule_Log::LogWarning(
            QStringLiteral("QMPage.Load : Page XML Node doesn't have valid GeometricBound values."));
        p_Bounds->SetRight(QMModule_LoadInfo::g_DocumentPref_PageWidth);
        p_Bounds->SetBottom(QMModule_LoadInfo::g_DocumentPref_PageHeight);
    }
    if (p_TransformMatrix->IsEmpty()) {
        VizuModule_Log::LogWarning(
            QStringLiteral("QMPage.Load : Page XML Node doesn't have valid ItemTransform values."));
        p_TransformMatrix = FallbackTransform();
    }
    // Taken after the substitution above, so the stored sizes agree with the bounds in use.
    Attrib(kWidth, Variant(p_Bounds->GetWidth()));
    Attrib(kHeight, Variant(p_Bounds->GetHeight()));
    Attrib(kName, VizuConstUtil_XML::GetAttributeValue(node, QStringLiteral("Name")).ToText());
}

std::shared_ptr<VizuMatrix> QMPage::FallbackTransform()
{
    // The page's distance left of the spread's origin is its width times the number of siblings
    // after it. With two pages 600 wide, index 0 gets 600 * (2 - 1 - 0) = 600 and is moved to x =
    // -600, while index 1 stays at 0.
    int64_t count = Attrib(kSiblingCount).ToInt32();
    const int64_t index = Attrib(kSiblingIndex).ToInt32();
    const int64_t binding = Attrib(kBindingLocation).ToInt32();
    const int64_t width = Variant::DoubleToInt32(p_Bounds->GetWidth());
    const double height = Variant::DoubleToInt32(p_Bounds->GetHeight());
    const QString grid = Attrib(kGridStartingPoint).ToText();
    if (grid.compare(QStringLiteral("TOPOUTSIDE"), Qt::CaseInsensitive) == 0) {
        // A lone page with binding location 1 is placed as the first of two: at width 600 it moves
        // to x = -600 instead of 0.
        if (count == 1 && binding == 1) count = 2;
    } else {
        VizuModule_Log::LogWarning(QStringLiteral("QMPage.Load : Unknown Grid Starting Point: ") + grid);
    }
    // Built from numbers, not from matrix text, so that a negative offset
    // (more pages than the spread's count) stays a number.
    const double xOffset = static_cast<double>(width * (count - 1 - index));
    // Half the height up puts the page's middle on y = 0: a page 800 high starts at -400.
    const double yOffset = height / 2;
    auto matrix = VizuMatrix::New(QStringLiteral("1 0 0;0 1 0;0 0 1"));
    matrix->SetValue(0, 2, -xOffset);
    matrix->SetValue(1, 2, -yOffset);
    return matrix;
}

void QMPage::Destructor()
{
    if (p_Attributes) p_Attributes->Clear();
    p_Attributes.reset();
    p_AttributesKeys.clear();
    p_Bounds.reset();
    // Drops only this page's hold; a decoder that still has the deferred picture keeps it alive.
    p_Picture.reset();
    p_TransformMatrix.reset();
}

bool QMPage::Equals(const std::shared_ptr<VizuEqualsObj>&)
{
    return false;
}

Variant QMPage::GetID()
{
    return Variant(p_ID);
}

void QMPage::SetID(const Variant& id)
{
    p_ID = id.ToText();
}

QImage QMPage::GetPicture()
{
    return p_Picture ? p_Picture->Get() : QImage();
}

void QMPage::SetPicture(const QImage& picture)
{
    p_Picture = QMDeferredPicture::Made(picture);
}

QStringList QMPage::GetXMLChildTags()
{
    return {};
}

XmlNode QMPage::GetXMLObject(XmlDocument&, VizuXMLExportOptions&)
{
    return {};
}

QStringList QMPage::GetXMLTags()
{
    return {QStringLiteral("Page")};
}

bool QMPage::IsMaster()
{
    return Attrib(kMasterPage).ToBool();
}

bool QMPage::IsValid()
{
    static const QString method = QStringLiteral("QMPage.IsValid");
    // The checks stop at the first failure, so at most one of them is reported per call. The
    // transform is not part of the check.
    return VizuModule_Strings::CheckString(method, p_ID, QStringLiteral("Page ID")) &&
           VizuConstUtil_ValidObj::CheckIsValid(method, Variant(p_Bounds), QStringLiteral("Page Bounds"),
                                                true) &&
           VizuConstUtil_ValidObj::CheckIsValid(method, Variant(p_Attributes),
                                                QStringLiteral("Page Attributes Dictionary"), true);
}

QString QMPage::ToString()
{
    return QStringLiteral("Page [ID: ") + p_ID + QStringLiteral(", Name: ") + Attrib(kName).ToText() +
           QStringLiteral("]");
}
