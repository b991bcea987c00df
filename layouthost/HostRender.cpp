/*
 * Turns the page items of a package's XML into painting commands, for a PDF or a raster image. A
 * page is first flattened into one list: the items of its masters, then those of its spread, with
 * groups dissolved and each entry holding its full transform and layer order. The list is sorted
 * by layer, and each item is drawn by a recursion that also paints whatever is pasted inside it.
 * The export functions set up a device whose units are points and then draw through the same page
 * routine. Page sizes come from one helper, so the sheet, the PDF page and the pixel count agree.
 */
#include "layouthost/HostRender.h"

#include "layouthost/HostDocument.h"
#include "layouthost/PackageXml.h"

#include <algorithm>
#include <cmath>
#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPdfWriter>
#include <utility>

namespace layouthost {

namespace {

using PackageXml::Text;

using Kind = RenderResources::StyleKind;

// Bounds the recursion through nested groups and frames; anything deeper is left out and no error
// is raised.
constexpr int kMaxDepth = 64;
// Masters based on masters: deeper chains are loops.
constexpr int kMaxMasterDepth = 8;
// Used when neither the item nor its object styles give a finite number for the weight.
constexpr double kDefaultStrokeWeight = 1;
const QColor kPictureBox(200, 200, 200);
const QColor kPictureCross(120, 120, 120);
constexpr double kPictureCrossWeight = 1;
// A letter page for a page whose bounds cannot be read.
const QSizeF kFallbackPage(612, 792);

// Elements outside this list and Group are skipped by collecting and drawing alike, so a new kind
// of shape has to be added here to appear at all.
bool IsShape(const char* name)
{
    for (const char* shape : {"Rectangle", "Oval", "Polygon", "GraphicLine", "TextFrame"})
        if (qstrcmp(name, shape) == 0) return true;
    return false;
}

bool IsGroup(const char* name)
{
    return qstrcmp(name, "Group") == 0;
}

bool IsPageItem(pugi::xml_node node)
{
    return node.type() == pugi::node_element && (IsGroup(node.name()) || IsShape(node.name()));
}

// Looks at direct children only; the recursion in DrawContents finds the deeper ones.
bool HoldsPageItems(pugi::xml_node frame)
{
    for (const pugi::xml_node child : frame.children())
        if (IsPageItem(child)) return true;
    return false;
}

// A placed picture is a child element of its frame, so the frame is tested for such children
// rather than by its own name.
bool HoldsPicture(pugi::xml_node item)
{
    for (const char* picture : {"Image", "EPS", "PDF", "PICT", "WMF", "ImportedPage", "SVG"})
        if (item.child(picture)) return true;
    return false;
}

// Reads six numbers separated by spaces as a matrix: "1 0 0 1 36 72" moves by 36 across and 72
// down. A wrong count, an unreadable number or a non-finite one gives the identity, so a damaged
// attribute leaves the item unmoved instead of spoiling all coordinates multiplied with it.
QTransform TransformAttribute(pugi::xml_node element, const char* name)
{
    const QStringList parts = Text(element.attribute(name)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 6) return {};
    double m[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        m[i] = parts[i].toDouble(&ok);
        if (!ok || !std::isfinite(m[i])) return {};
    }
    return {m[0], m[1], m[2], m[3], m[4], m[5]};
}

// Both sides of the result are above zero, which the scaling and the pixel count rely on. One bad
// side replaces both, so a page 500 wide and 0 high becomes the whole fallback page.
QSizeF PageSize(pugi::xml_node page)
{
    const QSizeF size = HostPages::PageArea(page).size();
    return size.width() > 0 && size.height() > 0 ? size : kFallbackPage;
}

// A stroke far wider than the area still drawn on (the page, a frame's
// contents) costs the painter time for all of its width, minutes for a few
// strokes of a million points: its outline is cut to that area first.
void StrokePath(QPainter& painter, const QPainterPath& path, const QPen& pen)
{
    // The clip's bounds come back in the painter's current coordinates, the same ones the pen
    // width is in, so the two can be compared whatever the item's transform. A clip of 612 x 792
    // has a diagonal of about 1001: a pen of 1000 is stroked directly, one of 1,000,000 is cut
    // first.
    const QRectF area = painter.clipBoundingRect();
    const double reach = std::hypot(area.width(), area.height());
    if (area.isEmpty() || !(pen.widthF() > reach)) {
        painter.strokePath(path, pen);
        return;
    }
    // A little beyond the area: the cut edges stay outside the painter's clip.
    const double margin = reach / 100;
    QPainterPath shown;
    shown.addRect(area.adjusted(-margin, -margin, margin, margin));
    painter.fillPath(QPainterPathStroker(pen).createStroke(path).intersected(shown), pen.brush());
}

// Finds frames at any depth, including those inside groups and other frames, with the spreads'
// frames ahead of the masters'. The list is built once, when the renderer is constructed.
std::vector<pugi::xml_node> TextFramesOf(const HostPages& pages)
{
    std::vector<pugi::xml_node> frames;
    for (const HostPages::Kind kind : {HostPages::Kind::Spread, HostPages::Kind::Master})
        for (const pugi::xml_node spread : pages.Spreads(kind))
            for (const pugi::xpath_node& found : spread.select_nodes(".//TextFrame"))
                frames.push_back(found.node());
    return frames;
}

// Replaces the whole-point page sizes the PDF writer gives with the pages'
// own sizes, each number in the room of the one it replaces, so that no
// offset of the file moves.
void SetMediaBoxes(QByteArray& pdf, const std::vector<QSizeF>& sizes)
{
    // The search goes forward from the last box handled, so boxes are matched to sizes by order:
    // the sizes must be in the order the pages were written.
    static const QByteArray kKey("/MediaBox [0 0 ");
    qsizetype at = 0;
    for (const QSizeF& size : sizes) {
        at = pdf.indexOf(kKey, at);
        if (at < 0) return;
        at += kKey.size();
        for (const double value : {size.width(), size.height()}) {
            qsizetype end = at;
            while (end < pdf.size() &&
                   (std::isdigit(static_cast<unsigned char>(pdf[end])) || pdf[end] == '.'))
                ++end;
            const qsizetype room = end - at;
            const QByteArray whole = QByteArray::number(static_cast<qlonglong>(std::floor(value)));
            // The digits before the point and the point itself are taken from the room, and
            // decimals fill the rest. With 10 characters for 595.276, three digits and a point
            // leave 6 decimals: "595.276000".
            const qsizetype decimals = room - whole.size() - 1;
            QByteArray exact =
                decimals > 0 ? QByteArray::number(value, 'f', static_cast<int>(decimals)) : QByteArray();
            // The number is replaced only at exactly equal length. A room too short for a decimal
            // leaves the writer's number, and so does rounding that adds a digit: 999.9999999 with
            // 6 decimals becomes "1000.000000", 11 characters for a room of 10.
            if (exact.size() == room) pdf.replace(at, room, exact);
            // Steps over the one character between width and height.
            at = end + 1;
        }
    }
}

} // namespace

// The story layouts are built from m_resources, so that member must stay declared before m_stories
// in the class: members are initialised in order of declaration, not in the order written here.
PageRenderer::PageRenderer(const HostPackage& package, const HostPages& pages, Output output)
    : m_pages(pages), m_output(output), m_resources(package),
      m_stories(std::make_unique<StoryLayouts>(m_resources, TextFramesOf(pages)))
{
}

PageRenderer::~PageRenderer() = default;

// Appends drawable items in document order, which is their stacking order within a layer. Groups
// add no entry of their own: their children are appended with the group's transform multiplied in,
// and take the group's layer unless they name one. A group that is hidden, or on a layer left out,
// takes all its children with it, because the test comes before the recursion.
void PageRenderer::Collect(pugi::xml_node parent, const QTransform& toSpread, const QString& layer,
                           std::vector<Drawable>& out, int depth) const
{
    if (depth > kMaxDepth) return;
    for (const pugi::xml_node child : parent.children()) {
        if (!IsPageItem(child) || !Shown(child)) continue;
        const bool group = IsGroup(child.name());
        const QString itemLayer = child.attribute("ItemLayer") ? Text(child.attribute("ItemLayer")) : layer;
        // Known layers count from 0 to LayerCount() - 1, so this value sorts after them.
        int order = m_resources.LayerCount(); // items of no known layer stand on top
        if (const auto found = m_resources.FindLayer(itemLayer)) {
            if (!found->visible || (m_output == Output::Print && !found->printable)) continue;
            order = found->order;
        }
        // QTransform products apply the left factor first: the item's coordinates go to its
        // parent's, then on to the target spread's.
        const QTransform transform = HostPages::ItemTransform(child) * toSpread;
        if (group)
            Collect(child, transform, itemLayer, out, depth + 1);
        else
            out.push_back({child, transform, order});
    }
}

// Visible is read from the item alone, while Nonprinting may also come from its object styles. An
// item for which neither sets Nonprinting prints.
bool PageRenderer::Shown(pugi::xml_node item) const
{
    if (Text(item.attribute("Visible")) == QLatin1String("false")) return false;
    return m_output != Output::Print || ItemValue(item, "Nonprinting") != QStringLiteral("true");
}

// Null only when the master has no pages. For example, the second page of two takes the second
// master page of two, while a lone page under a two-page master is placed by its centre: x below 0
// takes the first, 0 or more the last.
pugi::xml_node PageRenderer::MasterPageFor(pugi::xml_node page, pugi::xml_node master) const
{
    const std::vector<pugi::xml_node> masterPages = HostPages::PagesOf(master);
    if (masterPages.empty()) return {};
    // A spread laid out like its master takes the master page at its own
    // index; otherwise a page left of the spine takes the master's first
    // page and one right of it the last.
    const std::vector<pugi::xml_node> siblings = HostPages::PagesOf(page.parent());
    if (siblings.size() == masterPages.size())
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i] == page) return masterPages[i];
    return HostPages::PageArea(page).center().x() < 0 ? masterPages.front() : masterPages.back();
}

// Adds the items of the master applied to this page, in the coordinates toTarget leads to. It
// calls itself with the master page in the role of the page, so the same rules, ShowMasterItems
// included, hold for a master based on another.
void PageRenderer::CollectMasters(pugi::xml_node page, const QTransform& toTarget, std::vector<Drawable>& out,
                                  int depth) const
{
    if (depth > kMaxMasterDepth) return;
    if (Text(page.parent().attribute("ShowMasterItems")) == QLatin1String("false")) return;
    const pugi::xml_node master = m_pages.AppliedMaster(page);
    // A master applied to its own page would otherwise add its items again at each level up to the
    // depth limit.
    if (!master || master == page.parent()) return;
    const pugi::xml_node masterPage = MasterPageFor(page, master);
    bool invertible = false;
    // Master items are stored in the master spread's coordinates. They are first taken back to the
    // master page's own, then moved by the page's adjustment, then placed where the page stands in
    // its spread. A master page whose matrix has no inverse cannot be placed, so its items are
    // left out.
    const QTransform fromMasterPage = HostPages::ItemTransform(masterPage).inverted(&invertible);
    if (!masterPage || !invertible) return;
    const QTransform transform = fromMasterPage * TransformAttribute(page, "MasterPageTransform") *
                                 HostPages::ItemTransform(page) * toTarget;
    // The master's own master lies beneath it.
    CollectMasters(masterPage, transform, out, depth + 1);
    Collect(master, transform, QString(), out, 0);
}

// The item's own value wins, then the nearest style that sets one. A value that is present but
// empty also ends the search.
std::optional<QString> PageRenderer::ItemValue(pugi::xml_node item, const char* name) const
{
    if (auto value = RenderResources::Value(item, name)) return value;
    for (const pugi::xml_node style :
         m_resources.StyleChain(Kind::Object, Text(item.attribute("AppliedObjectStyle"))))
        if (auto value = RenderResources::Value(style, name)) return value;
    return std::nullopt;
}

// Draws children in document order, later ones on top. Each transform is set from the container's
// saved matrix, not added to the current one, so a child's transform does not carry over to its
// siblings.
void PageRenderer::DrawContents(QPainter& painter, pugi::xml_node container, int depth)
{
    if (depth > kMaxDepth) return;
    const QTransform outer = painter.transform();
    for (const pugi::xml_node child : container.children()) {
        if (!IsPageItem(child) || !Shown(child)) continue;
        const bool group = IsGroup(child.name());
        painter.setTransform(HostPages::ItemTransform(child) * outer);
        if (group)
            DrawContents(painter, child, depth + 1);
        else
            DrawItem(painter, child, depth + 1);
    }
    painter.setTransform(outer);
}

void PageRenderer::DrawItem(QPainter& painter, pugi::xml_node item, int depth)
{
    const QPainterPath path = ItemPath(item);
    // Without a path there is nothing to fill, clip or stroke, so the item's contents and text are
    // skipped too.
    if (path.isEmpty()) return;
    const auto swatch = [&](const char* color, const char* tint) -> std::optional<QColor> {
        const std::optional<QString> name = ItemValue(item, color);
        if (!name) return std::nullopt;
        // A tint of -1 stands for none set and gives the full colour.
        return m_resources.SwatchColor(*name,
                                       ItemValue(item, tint).value_or(QStringLiteral("-1")).toDouble());
    };
    const bool line = qstrcmp(item.name(), "GraphicLine") == 0;

    // The placeholder takes the place of the frame's own fill, while the stroke below is still
    // drawn around it.
    if (HoldsPicture(item)) {
        painter.fillPath(path, kPictureBox);
        painter.save();
        painter.setClipPath(path, Qt::IntersectClip);
        painter.setPen(QPen(kPictureCross, kPictureCrossWeight));
        const QRectF box = path.boundingRect();
        painter.drawLine(box.topLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomLeft());
        painter.restore();
    } else if (const std::optional<QColor> fill = swatch("FillColor", "FillTint"); fill && !line) {
        painter.fillPath(path, *fill);
    }

    // What is pasted into the frame lies over its fill and under its stroke.
    if (HoldsPageItems(item)) {
        // Save and restore keep this clip from reaching the frame's own stroke, half of which lies
        // outside the path. Intersecting with the clip in force keeps nested frames within all
        // their containers and the page.
        painter.save();
        painter.setClipPath(path, Qt::IntersectClip);
        DrawContents(painter, item, depth);
        painter.restore();
    }

    if (qstrcmp(item.name(), "TextFrame") == 0) m_stories->DrawFrame(painter, item);

    const std::optional<QColor> stroke = swatch("StrokeColor", "StrokeTint");
    bool numeric = false;
    double weight = ItemValue(item, "StrokeWeight").value_or(QString()).toDouble(&numeric);
    if (!numeric || !std::isfinite(weight)) weight = kDefaultStrokeWeight;
    // A stroke without a colour, or with a weight of 0 or less, is not drawn.
    if (stroke && weight > 0) {
        QPen pen(*stroke, weight);
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setCapStyle(Qt::FlatCap);
        StrokePath(painter, path, pen);
    }
}

// The painter's transform and clip are restored at the end, so a caller can draw page after page
// with one painter.
void PageRenderer::DrawPage(QPainter& painter, pugi::xml_node page)
{
    const QRectF area = HostPages::PageArea(page);
    const QRectF sheet(QPointF(0, 0), PageSize(page));
    painter.save();
    painter.fillRect(sheet, Qt::white);
    // The whole spread is collected below, facing pages included; this clip cuts away what falls
    // outside the page.
    painter.setClipRect(sheet, Qt::IntersectClip);

    std::vector<Drawable> items;
    CollectMasters(page, QTransform(), items, 0);
    Collect(page.parent(), QTransform(), QString(), items, 0);
    // Layer by layer from the bottom; on each, master items under the page's own.
    std::stable_sort(items.begin(), items.end(),
                     [](const Drawable& a, const Drawable& b) { return a.layer < b.layer; });

    // setTransform replaces the matrix, so the caller's scale or shift is kept here and multiplied
    // in last for each item.
    const QTransform device = painter.transform();
    const QTransform toPage = QTransform::fromTranslate(-area.left(), -area.top());
    for (const Drawable& drawable : items) {
        painter.setTransform(drawable.toSpread * toPage * device);
        DrawItem(painter, drawable.item, 0);
    }
    painter.restore();
}

namespace PageExport {

// Replaces what the array held. The error pointer may be null, the array pointer may not.
bool Pdf(const HostDocument& document, QByteArray* pdf, QString* error)
{
    const std::vector<pugi::xml_node> pages = document.Pages().DocumentPages();
    if (pages.empty()) {
        if (error) *error = QStringLiteral("the document has no pages");
        return false;
    }
    pdf->clear();
    QBuffer buffer(pdf);
    buffer.open(QIODevice::WriteOnly);
    std::vector<QSizeF> sizes;
    {
        // The writer lives in this inner scope so that it is finished with the buffer before the
        // buffer is closed and the bytes are edited.
        QPdfWriter writer(&buffer);
        // At 72 dots per inch one painter unit is one point, as DrawPage expects.
        writer.setResolution(72);
        writer.setTitle(document.Name());
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        PageRenderer renderer(document.Package(), document.Pages(), PageRenderer::Output::Print);
        QPainter painter;
        for (const pugi::xml_node page : pages) {
            const QSizeF size = PageSize(page);
            // The size must be set before the page is started: begin() opens the first page and
            // newPage() each later one.
            writer.setPageSize(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch));
            if (sizes.empty()) {
                if (!painter.begin(&writer)) {
                    if (error) *error = QStringLiteral("the PDF writer cannot start");
                    return false;
                }
            } else {
                writer.newPage();
            }
            sizes.push_back(size);
            // The writer counts the page's height in whole points from the
            // bottom; the page's own height is set afterwards.
            const double whole = writer.pageLayout().fullRectPoints().height();
            painter.save();
            // If the writer's height is 842 and the page's 841.89, the drawing moves down by 0.11.
            // Its top then lies 841.89 above the bottom edge, where the corrected page box ends.
            painter.translate(0, whole - size.height());
            renderer.DrawPage(painter, page);
            painter.restore();
        }
        painter.end();
    }
    buffer.close();
    SetMediaBoxes(*pdf, sizes);
    return true;
}

namespace {

// Bytes per pixel: the image's, the encoder's output at most (pages are no
// noise), and the coefficients a progressive encoder keeps of every pixel.
constexpr qint64 kImageBytes = 4;
constexpr qint64 kEncodedBytes = 1;
constexpr qint64 kProgressiveBytes = 6;

// The page's size in pixels, counted in floating point: a page of a
// trillion points is too many pixels to count in whole numbers.
struct Pixels
{
    // Count() may be called only once Drawable() holds, since the conversion to whole numbers
    // needs values in range. Drawable() also turns down NaN and infinite sizes, as well as pages
    // less than one pixel wide or high.
    double width = 0;
    double height = 0;
    bool Drawable() const { return width >= 1 && height >= 1 && width * height <= double(kMaxPixels); }
    qint64 Count() const { return static_cast<qint64>(width) * static_cast<qint64>(height); }
};

// A letter page at 300 dpi is scaled by 300 / 72 to 2550 x 3300 pixels. Image creation and the
// memory estimate both use this, so they speak of the same size.
Pixels PixelSize(pugi::xml_node page, double resolution)
{
    const QSizeF size = PageSize(page);
    const double scale = resolution / 72;
    return {std::round(size.width() * scale), std::round(size.height() * scale)};
}

} // namespace

qint64 MemoryToDraw(pugi::xml_node page, double resolution, bool progressive)
{
    const Pixels pixels = PixelSize(page, resolution);
    // A page past the bound on pixels is refused before anything is drawn.
    if (!pixels.Drawable()) return 0;
    // For 2550 x 3300 pixels, 8,415,000 in all, this is 5 bytes each, or 42,075,000; with
    // progressive encoding it is 11 bytes each, or 92,565,000.
    return pixels.Count() * (kImageBytes + kEncodedBytes + (progressive ? kProgressiveBytes : 0));
}

QImage PageImage(PageRenderer& renderer, pugi::xml_node page, double resolution, QString* error)
{
    const double scale = resolution / 72;
    const Pixels pixels = PixelSize(page, resolution);
    if (!pixels.Drawable()) {
        if (error)
            *error = QStringLiteral("the page would be %1 x %2 pixels at %3 dpi, more than can be exported")
                         .arg(pixels.width, 0, 'f', 0)
                         .arg(pixels.height, 0, 'f', 0)
                         .arg(resolution);
        return {};
    }
    // The casts fit an int: both sides are at least 1 and their product is within kMaxPixels.
    QImage image(static_cast<int>(pixels.width), static_cast<int>(pixels.height), QImage::Format_RGB32);
    // Qt makes no image of a line longer than it can address, nor one the memory refuses.
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("no image of %1 x %2 pixels can be made")
                         .arg(pixels.width, 0, 'f', 0)
                         .arg(pixels.height, 0, 'f', 0);
        return {};
    }
    // A new QImage has undefined pixels, and rounding the size up can leave a last row or column
    // the page's sheet covers only in part.
    image.fill(Qt::white);
    // QImage stores its resolution per metre: 300 dpi becomes 11811.
    const int dotsPerMeter = static_cast<int>(std::lround(resolution / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    // From here a painter unit is a point, so the renderer draws the same at every resolution.
    painter.scale(scale, scale);
    renderer.DrawPage(painter, page);
    painter.end();
    return image;
}

} // namespace PageExport

} // namespace layouthost
