/*
 * Reads one spread element into pages, a flat list of story-carrying items, a name and a size, and
 * joins the pages' pictures side by side into one. Load takes the pages first, because the first
 * page's matrix maps the items, then walks the children and works out name and size last.
 * AddPageItems later hangs further items under registered ones. LoadSpreadPicture fixes the layout
 * but leaves the pixels to a deferred picture. Name, size and master flag live in the attribute
 * dictionary, from which the queries and the ordering read them back.
 */
#include "model/spreads/QMSpread.h"

#include "framework/Exceptions.h"
#include "framework/XmlDocument.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_Strings.h"
#include "library/data/VizuConstUtil_XML.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "model/assignment/QMModule_LoadInfo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numeric>
#include <QPainter>

namespace {

const QString kLoad = QStringLiteral("QMSpread.Load");
const QString kMasterSpread = QStringLiteral("MasterSpread");
const QString kName = QStringLiteral("name");
const QString kHeight = QStringLiteral("height");
const QString kWidth = QStringLiteral("width");

// Case is ignored, so the wanted name "Textframe" also matches an element written TextFrame.
bool IsNamed(const XmlNode& element, const char* wanted)
{
    return element.Name().compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

QString AttributeText(const XmlNode& element, const char* name)
{
    return VizuConstUtil_XML::GetAttributeValue(element, QString::fromLatin1(name)).ToText();
}

// The whole number a name starts with; 0 when it starts with none.
int32_t LeadingNumber(const QString& name)
{
    return Variant::DoubleToInt32(Variant::TextToDouble(name));
}

// The first page's transform with its translation replaced so that the top
// left corner of the page's bounds lands on (0, 0).
std::shared_ptr<VizuMatrix> PageTransform(const QMPagePtr& page)
{
    const std::shared_ptr<VizuMatrix> own = page->cp_TransformMatrix();
    const std::shared_ptr<VizuBounds> bounds = page->cp_Bounds();
    const double left = bounds ? bounds->GetLeft() : 0;
    const double top = bounds ? bounds->GetTop() : 0;
    const double a = own->GetValue(0, 0), c = own->GetValue(0, 1), tx = own->GetValue(0, 2);
    const double b = own->GetValue(1, 0), d = own->GetValue(1, 1), ty = own->GetValue(1, 2);
    // A new matrix: a clone would share its rows with the page's own.
    auto matrix = VizuMatrix::New(QStringLiteral("1 0 0;0 1 0;0 0 1"));
    matrix->SetValue(0, 0, a);
    matrix->SetValue(0, 1, c);
    // The corner's mapped place, negated. For an unscaled, unrotated page with its corner at (0,
    // 0) and a translation of (-600, -400), the new translation is (600, 400), so a point at
    // (-600, -400) comes out at (0, 0).
    matrix->SetValue(0, 2, -(a * left + c * top + tx));
    matrix->SetValue(1, 0, b);
    matrix->SetValue(1, 1, d);
    matrix->SetValue(1, 2, -(b * left + d * top + ty));
    return matrix;
}

// The row's pixels ANDed together. Eight lanes side by side: one running AND
// is a chain the compiler does not spread over vector registers.
QRgb AndOfRow(const QRgb* row, int width)
{
    constexpr int kLanes = 8;
    std::array<QRgb, kLanes> lanes;
    lanes.fill(~QRgb{0});
    int x = 0;
    // A width of 19 takes two rounds, at x = 0 and 8; the three pixels from x = 16 on are left to
    // the last accumulate.
    for (; x + kLanes <= width; x += kLanes)
        for (int i = 0; i < kLanes; ++i)
            lanes[i] &= row[x + i];
    const QRgb all = std::accumulate(lanes.begin(), lanes.end(), ~QRgb{0}, std::bit_and<>());
    return std::accumulate(row + x, row + width, all, std::bit_and<>());
}

} // namespace

QMSpreadPtr QMSpread::New(const XmlNode& element)
{
    auto spread = std::make_shared<QMSpread>();
    spread->Constructor(element);
    return spread;
}

void QMSpread::Constructor(const XmlNode& element)
{
    // Attrib drops every write while there is no dictionary, so this comes before Load.
    p_Attributes = std::make_shared<Dictionary>();
    p_Bounds = IDML_Bounds::New(-1, -1, -1, -1);
    Load(element);
}

// ---- Reading ------------------------------------------------------------------------------

void QMSpread::Load(const XmlNode& element)
{
    if (!VizuConstUtil_XML::CheckXMLObject(kLoad, element, *this, QStringLiteral("XML Spread Object")))
        return;
    p_ID = AttributeText(element, "Self");
    const bool master = IsNamed(element, "MasterSpread");
    // Stored early, since LoadNameAndSize asks IsMaster which form the name takes.
    Attrib(kMasterSpread, Variant(master));
    const int32_t pageCount = LeadingNumber(AttributeText(element, "PageCount"));
    const int32_t binding = LeadingNumber(AttributeText(element, "BindingLocation"));

    for (const XmlNode& child : VizuConstUtil_XML::GetChildXMLNodes(element, GetXMLChildTags()))
        if (IsNamed(child, "Page"))
            p_Pages.push_back(
                QMPage::New(child, pageCount, static_cast<int32_t>(p_Pages.size()), binding, master));

    p_TransformMatrix = IDML_TransformMatrix::New(element);
    if (!p_Pages.empty()) p_PageTransformMatrix = PageTransform(p_Pages.front());
    // The items are mapped by the first page's matrix, not the spread's own. This walk meets the
    // Page elements again, and LoadChild passes over them.
    LoadChildren(element, nullptr, master, p_PageTransformMatrix);

    // LoadNameAndSize reads the first page unchecked, so it needs at least one; with none, the
    // number tested here is -1. A spread that stops here has no name, width or height entry, and
    // reading one logs an error.
    if (!VizuConstUtil_Number::CheckPositiveNumber(kLoad, static_cast<double>(p_Pages.size()) - 1,
                                                   QStringLiteral("Pages Bound"), 0, -1))
        return;
    LoadNameAndSize();
}

void QMSpread::LoadNameAndSize()
{
    double width = 0;
    double height = 0;
    bool firstHeight = true;
    int32_t smallest = LeadingNumber(p_Pages.front()->Attrib(kName).ToText());
    int32_t greatest = smallest;
    for (const QMPagePtr& page : p_Pages) {
        // Each page's width is made whole before it is added, the height only after the loop. The
        // first page's height is taken whatever its value, a later one only when greater.
        width += Variant::DoubleToInt32(page->Attrib(kWidth).ToDouble());
        const double pageHeight = page->Attrib(kHeight).ToDouble();
        if (firstHeight || pageHeight > height) height = pageHeight;
        firstHeight = false;
        const int32_t number = LeadingNumber(page->Attrib(kName).ToText());
        smallest = std::min(smallest, number);
        greatest = std::max(greatest, number);
    }
    const int32_t w = Variant::DoubleToInt32(width);
    const int32_t h = Variant::DoubleToInt32(height);
    QString name;
    // Pages 2 and 3 give "2-3", a lone page 5 gives "5", and a master whose first page is named A
    // gives "A-Master". A name without a leading number counts as 0, so "iv" and "5" give "0-5".
    if (IsMaster())
        name = p_Pages.front()->Attrib(kName).ToText() + QStringLiteral("-Master");
    else if (smallest == greatest)
        name = QString::number(smallest);
    else
        name = QString::number(smallest) + QLatin1Char('-') + QString::number(greatest);
    Attrib(kName, Variant(name));
    Attrib(kWidth, Variant(w));
    Attrib(kHeight, Variant(h));
    p_Bounds = IDML_Bounds::New(0, 0, w, h);

    // The document's page size replaces an attribute that fails its check, while p_Bounds keeps
    // the measured size. That is why HasPositiveSize looks at both.
    const int32_t documentWidth = QMModule_LoadInfo::g_DocumentPref_PageWidth;
    const int32_t documentHeight = QMModule_LoadInfo::g_DocumentPref_PageHeight;
    if (!VizuConstUtil_Number::CheckPositiveNumber(kLoad, w, QStringLiteral("Page Width"), documentWidth, -1))
        Attrib(kWidth, Variant(documentWidth));
    if (!VizuConstUtil_Number::CheckPositiveNumber(kLoad, h, QStringLiteral("Page Height"), documentHeight,
                                                   -1))
        Attrib(kHeight, Variant(documentHeight));
}

void QMSpread::LoadChildren(const XmlNode& element, const QMPageItemPtr& parent, bool master,
                            const std::shared_ptr<VizuMatrix>& transform)
{
    for (const XmlNode& child : VizuConstUtil_XML::GetChildXMLNodes(element, GetXMLChildTags()))
        LoadChild(child, parent, master, transform);
}

void QMSpread::LoadChild(const XmlNode& element, const QMPageItemPtr& parent, bool master,
                         const std::shared_ptr<VizuMatrix>& transform)
{
    // These containers become no items themselves. They pass on nil as the parent, so an item
    // inside them gets an outline of its own, and the matrices of nested groups multiply from the
    // outside in: outer × inner.
    if (IsNamed(element, "Group") || IsNamed(element, "Rectangle") || IsNamed(element, "Oval")) {
        // The element's own transform first, then the enclosing ones.
        const std::shared_ptr<VizuMatrix> own = IDML_TransformMatrix::New(element);
        LoadChildren(element, nullptr, master, transform ? transform->Multiply(own) : own);
        return;
    }
    const bool textPath = (IsNamed(element, "GraphicLine") || IsNamed(element, "Polygon")) &&
                          VizuConstUtil_XML::GetChildXMLNode(element, QStringLiteral("TextPath"));
    if (IsNamed(element, "Textframe") || textPath) {
        const QMPageItemPtr item = QMPageItem::New(element, parent, master, transform);
        // The children are registered before their frame and so stand ahead of it in p_PageItems.
        // They need no matrix from here, since an item with a parent shares the parent's.
        LoadChildren(element, item, false, nullptr);
        RegisterPageItem(item);
        return;
    }
    if (IsNamed(element, "Table") || IsNamed(element, "Cell") || IsNamed(element, "Footnote")) {
        RegisterPageItem(QMPageItem::New(element, parent, master, transform));
        return;
    }
    // A line or polygon without a text path carries no story, and Load has already read the pages.
    if (IsNamed(element, "GraphicLine") || IsNamed(element, "Polygon") || IsNamed(element, "Page")) return;
    // Each tag in GetXMLChildTags has a branch above; a tag added there needs one too, or its
    // elements end in this error.
    VizuModule_Log::LogError(QStringLiteral("QMSpread.LoadChild : Unprocessed tag: ") + element.Name());
}

// IDs are unique without regard to case, and the first item with an ID wins. A rejected text frame
// leaves its nested items registered, as they came before it. The item list and the ID list must
// grow together.
void QMSpread::RegisterPageItem(const QMPageItemPtr& item)
{
    const QString id = item->cp_ID();
    if (p_PageItemIDs.contains(id, Qt::CaseInsensitive)) {
        VizuModule_Log::LogWarning(
            QStringLiteral("QMSpread.LoadChild : There is already a page item with ID: ") + id);
        return;
    }
    p_PageItems->push_back(item);
    p_PageItemIDs << id;
}

void QMSpread::AddPageItems(const QStringList& texts)
{
    static const QString method = QStringLiteral("QMSpread.AddPageItems");
    // One guard spans the whole loop: an exception from one text ends the work for those after it,
    // while items already registered stay.
    VizuModule_Log::GuardXml(method, [&] {
        const XmlDocumentPtr document = XmlDocument::Create();
        document->SetPreserveWhitespace(true);
        for (const QString& text : texts) {
            document->LoadXml(text);
            const XmlNode element = document->DocumentElement();
            const QString story = AttributeText(element, "ParentPageItemParentStory");
            // Looked up afresh for each text, because an item added by an earlier text can be the
            // parent of a later one. The order of the texts therefore matters.
            const PageItemList candidates = GetPageItemsForStory(story);
            if (candidates.empty()) {
                // One item that cannot be placed does not keep the others out.
                VizuModule_Log::LogWarning(
                    QStringLiteral("QMSpread.AddPageItems : No pageitems found for story #") + story +
                    QStringLiteral("."));
                continue;
            }
            // The first item registered for the story becomes the parent. An item made directly
            // from the element takes its master flag and matrix from that parent, not from the
            // false and nil passed here.
            LoadChild(element, candidates.front(), false, nullptr);
        }
    });
}

// ---- Picture ------------------------------------------------------------------------------

QSize QMSpread::PagesSize()
{
    // The pages lie side by side, so widths add up and the greatest height counts. Adding in
    // double keeps the sum itself from overflowing int32. LoadSpreadPicture has to skip the same
    // pages and use the same whole widths, or its areas would not fit this size.
    double width = 0;
    int32_t height = 0;
    for (const QMPagePtr& page : p_Pages) {
        const std::shared_ptr<VizuBounds> bounds = page->cp_Bounds();
        if (!bounds) continue;
        width = Variant::DoubleToInt32(width + Variant::DoubleToInt32(bounds->GetWidth()));
        height = std::max(height, Variant::DoubleToInt32(bounds->GetHeight()));
    }
    return {static_cast<int>(width), height};
}

double QMSpread::GetPictureScale()
{
    const QSize size = PagesSize();
    const double longest = std::max(size.width(), size.height());
    // This only ever shrinks: a longest side of twice kMaxPictureSide gives 0.5, and one within
    // the limit gives 1.
    return longest > kMaxPictureSide ? kMaxPictureSide / longest : 1.0;
}

void QMSpread::LoadSpreadPicture()
{
    const QSize size = PagesSize();
    // Dropped before the size test, so that a spread without a size does not keep an earlier
    // picture.
    p_Picture.reset();
    if (size.width() <= 0 || size.height() <= 0) {
        VizuModule_Log::LogWarning(QStringLiteral("QMSpread.LoadSpreadPicture : Spread #") + p_ID +
                                   QStringLiteral(" has no positive size; it gets no picture."));
        return;
    }
    const double scale = GetPictureScale();
    const auto pixels = [scale](double points) { return static_cast<int>(std::lround(points * scale)); };
    std::vector<PictureArea> areas;
    double x = 0;
    for (const QMPagePtr& page : p_Pages) {
        const std::shared_ptr<VizuBounds> bounds = page->cp_Bounds();
        if (!bounds) continue;
        const int32_t w = Variant::DoubleToInt32(bounds->GetWidth());
        const int32_t h = Variant::DoubleToInt32(bounds->GetHeight());
        // Both edges are rounded and the width is their difference, so neighbouring pages meet
        // exactly. At scale 0.5, two pages 5 wide have edges at 0, 3 and 5 and get widths 3 and 2;
        // rounding each width by itself would give 3 + 3 = 6 pixels for a picture of 5.
        const int left = pixels(x);
        areas.push_back({QRect(left, 0, pixels(x + w) - left, pixels(h)), page->GetDeferredPicture()});
        x += w;
    }
    // The pages' pictures as they are now, composed when first asked for.
    const QSize pictureSize(std::max(1, pixels(size.width())), std::max(1, pixels(size.height())));
    // The lambda owns its size and areas and holds nothing of the spread, so the picture can still
    // be composed after the spread is gone.
    p_Picture = std::make_shared<QMDeferredPicture>(
        [pictureSize, areas = std::move(areas)] { return ComposePicture(pictureSize, areas); });
}

QImage QMSpread::ComposePicture(const QSize& size, const std::vector<PictureArea>& areas)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    std::vector<QImage> pictures;
    pictures.reserve(areas.size());
    bool copies = true;
    // All pictures are fetched first, since one page that cannot be copied sends the whole spread
    // to the painter. IsCopy is skipped after the first such page, but the pictures still match
    // the areas by index.
    for (const auto& [area, page] : areas) {
        pictures.push_back(page ? page->Get() : QImage());
        copies = copies && IsCopy(pictures.back(), area, picture.rect());
    }
    // Without a painter: a painted frame of this size is spread over the
    // toolkit's thread pool, which a busy machine can keep waiting.
    if (copies) {
        for (size_t i = 0; i < areas.size(); ++i) {
            CopyInto(picture, pictures[i], areas[i].area);
            FrameInto(picture, areas[i].area);
        }
        return picture;
    }
    QPainter g(&picture);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.setPen(QPen(Qt::black, 0));
    for (size_t i = 0; i < areas.size(); ++i) {
        const QRect& area = areas[i].area;
        if (pictures[i].isNull())
            g.fillRect(area, Qt::white);
        else
            g.drawImage(area, pictures[i]);
        // The outline drawn by drawRect reaches one pixel past the rectangle's width and height,
        // hence the -1: an area 10 wide gets its lines at columns 0 and 9, as in FrameInto.
        if (area.width() > 0 && area.height() > 0) g.drawRect(area.adjusted(0, 0, -1, -1));
    }
    g.end();
    return picture;
}

// Needs a non-empty area inside a 32-bit picture, which IsCopy has checked for the area. QRect's
// bottom and right are the last row and column inside it, so the frame covers the page's outermost
// pixels.
void QMSpread::FrameInto(QImage& picture, const QRect& area)
{
    const QRgb black = qRgba(0, 0, 0, 255);
    const auto row = [&picture](int y) { return reinterpret_cast<QRgb*>(picture.scanLine(y)); };
    std::fill_n(row(area.top()) + area.left(), area.width(), black);
    std::fill_n(row(area.bottom()) + area.left(), area.width(), black);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        row(y)[area.left()] = black;
        row(y)[area.right()] = black;
    }
}

// Tells whether plain row writes are enough for this page: the area lies inside the picture, and
// the page is either null, which means white, or needs no scaling, format change or blending.
bool QMSpread::IsCopy(const QImage& page, const QRect& area, const QRect& bounds)
{
    if (area.isEmpty() || !bounds.contains(area)) return false;
    if (page.isNull()) return true;
    if (page.format() != QImage::Format_ARGB32 || page.size() != area.size()) return false;
    // Every alpha is 255 when they all are together.
    QRgb all = ~QRgb{0};
    // A single alpha below 255 shows in the result: 255 AND 254 is 254.
    for (int y = 0; y < page.height(); ++y)
        all &= AndOfRow(reinterpret_cast<const QRgb*>(page.constScanLine(y)), page.width());
    return qAlpha(all) == 255;
}

void QMSpread::CopyInto(QImage& picture, const QImage& page, const QRect& area)
{
    const auto bytes = static_cast<size_t>(area.width()) * sizeof(QRgb);
    for (int y = 0; y < area.height(); ++y) {
        // Copied row by row because a picture row runs across all pages; the left offset finds
        // this page's part of it.
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(area.top() + y)) + area.left();
        if (page.isNull())
            std::fill_n(row, area.width(), qRgba(255, 255, 255, 255));
        else
            std::memcpy(row, page.constScanLine(y), bytes);
    }
}

QImage QMSpread::GetSpreadPicture()
{
    return p_Picture ? p_Picture->Get() : QImage();
}

QMDeferredPicturePtr QMSpread::GetDeferredSpreadPicture() const
{
    return p_Picture;
}

// ---- Queries ------------------------------------------------------------------------------

QMSpread::PageItemListPtr QMSpread::GetPageItems()
{
    // The live list, not a copy: an item added to it directly would be missing from p_PageItemIDs,
    // and Destructor empties it for every holder.
    return p_PageItems;
}

QMSpread::PageItemList QMSpread::GetPageItemsForStory(const QString& storyID)
{
    PageItemList found;
    for (const QMPageItemPtr& item : *p_PageItems)
        if (item->cp_StoryID().compare(storyID, Qt::CaseInsensitive) == 0) found.push_back(item);
    return found;
}

bool QMSpread::HasPageItemsForStory(const QString& storyID)
{
    return std::any_of(p_PageItems->begin(), p_PageItems->end(), [&storyID](const QMPageItemPtr& item) {
        return item->cp_StoryID().compare(storyID, Qt::CaseInsensitive) == 0;
    });
}

bool QMSpread::HasPositiveSize()
{
    if (!p_Bounds || !(p_Bounds->GetWidth() > 0 && p_Bounds->GetHeight() > 0)) return false;
    return GetWidth() > 0 && GetHeight() > 0;
}

const std::vector<QMPagePtr>& QMSpread::GetPages()
{
    return p_Pages;
}

bool QMSpread::IsMaster()
{
    return Attrib(kMasterSpread).ToBool();
}

int32_t QMSpread::GetWidth()
{
    return Attrib(kWidth).ToInt32();
}

int32_t QMSpread::GetHeight()
{
    return Attrib(kHeight).ToInt32();
}

QString QMSpread::GetName()
{
    return Attrib(kName).ToText();
}

QString QMSpread::GetListEntry()
{
    const QString name = GetName();
    // A spread without pages has no name and is listed by its ID, for example "(ID u1a)".
    return name.isEmpty() ? QStringLiteral("(ID ") + p_ID + QStringLiteral(")") : name;
}

Variant QMSpread::GetID()
{
    return Variant(p_ID);
}

void QMSpread::SetID(const Variant& id)
{
    p_ID = id.ToText();
}

QStringList QMSpread::AttribKeys()
{
    if (p_AttributesKeys.isEmpty()) p_AttributesKeys << kMasterSpread << kName << kHeight << kWidth;
    return p_AttributesKeys;
}

Variant QMSpread::Attrib(const QString& key)
{
    if (!p_Attributes || !p_Attributes->HasKey(key)) {
        VizuModule_Log::LogError(QStringLiteral("QMSpread.Attrib : Invalid QMSpread attribute: ") + key);
        return Variant(QString());
    }
    // Whatever type was stored comes back as text, so IsMaster, GetWidth and GetHeight convert it
    // again.
    return Variant(p_Attributes->Value(key).ToText());
}

void QMSpread::Attrib(const QString& key, const Variant& value)
{
    // Other keys, and every key after Destructor, are ignored without a log line.
    if (p_Attributes && AttribKeys().contains(key, Qt::CaseInsensitive)) p_Attributes->SetValue(key, value);
}

int32_t QMSpread::Compare(const std::shared_ptr<VizuComparableObj>& other)
{
    if (!VizuConstUtil_ValidObj::CheckIsValid(QStringLiteral("QMSpread.Compare"), Variant(other),
                                              QStringLiteral("Other Spread"), true))
        return -1;
    const QMSpreadPtr spread = std::dynamic_pointer_cast<QMSpread>(other);
    if (!spread) return -1;
    const bool master = IsMaster();
    if (master != spread->IsMaster()) return master ? -1 : 1;
    const QString a = GetName();
    const QString b = spread->GetName();
    const int64_t na = LeadingNumber(a);
    const int64_t nb = LeadingNumber(b);
    // By number, "3-4" comes before "10-11" (3 - 10 = -7), where text order would reverse them.
    // Only the sign of the result has a meaning. Equal numbers, and names such as "A-Master" that
    // start with none, go on to the byte order, which depends on no locale.
    if (na > 0 && nb > 0 && na != nb)
        return static_cast<int32_t>(std::clamp<int64_t>(na - nb, std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max()));
    const int bytes = a.toUtf8().compare(b.toUtf8(), Qt::CaseSensitive);
    return bytes < 0 ? -1 : (bytes > 0 ? 1 : 0);
}

// False even when a spread is compared with itself.
bool QMSpread::Equals(const std::shared_ptr<VizuEqualsObj>&)
{
    return false;
}

// False after Destructor, which drops the dictionary but leaves the ID.
bool QMSpread::IsValid()
{
    static const QString method = QStringLiteral("QMSpread.IsValid");
    return VizuModule_Strings::CheckString(method, p_ID, QStringLiteral("Spread ID")) &&
           VizuConstUtil_ValidObj::CheckIsValid(method, Variant(p_Attributes),
                                                QStringLiteral("Spread Attributes Dictionary"), true);
}

QStringList QMSpread::GetXMLTags()
{
    return {QStringLiteral("Spread"), QStringLiteral("MasterSpread")};
}

QStringList QMSpread::GetXMLChildTags()
{
    return {QStringLiteral("Page"),    QStringLiteral("Group"),     QStringLiteral("Rectangle"),
            QStringLiteral("Oval"),    QStringLiteral("Textframe"), QStringLiteral("GraphicLine"),
            QStringLiteral("Polygon"), QStringLiteral("Table"),     QStringLiteral("Cell"),
            QStringLiteral("Footnote")};
}

XmlNode QMSpread::GetXMLObject(XmlDocument&, VizuXMLExportOptions&)
{
    return {};
}

QString QMSpread::ToString()
{
    return QStringLiteral("Spread: ") + Attrib(kName).ToText() + QStringLiteral(" [ID: ") + p_ID +
           QStringLiteral(", Width: ") + QString::number(GetWidth()) + QStringLiteral(", Height ") +
           QString::number(GetHeight()) + QStringLiteral("]");
}

void QMSpread::Destructor()
{
    if (p_Attributes) p_Attributes->Clear();
    p_Attributes.reset();
    p_AttributesKeys.clear();
    p_Pages.clear();
    // Emptied but not released, so the story queries still have a list to go through afterwards.
    if (p_PageItems) p_PageItems->clear();
    p_PageItemIDs.clear();
    p_Bounds.reset();
    p_PageTransformMatrix.reset();
    p_TransformMatrix.reset();
    p_Picture.reset();
}
