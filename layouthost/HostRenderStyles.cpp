/*
 * Indexes a package's swatches, styles, layers and stories by their Self, and answers drawing
 * questions from those tables. A swatch name is followed through tints and gradients to ink values
 * in their own colour space, tinted there, and converted to RGB last. Style lookups return the
 * chain of based-on styles, which callers search with the shared attribute-or-property reader. The
 * tables are filled in the constructor and hold node handles into the package's XML, not copies.
 * Item outlines are built separately, straight from an item's geometry.
 */
#include "layouthost/HostRenderStyles.h"

#include "layouthost/HostColorSpaces.h"
#include "layouthost/PackageXml.h"

#include <algorithm>
#include <cmath>
#include <QStringList>

namespace layouthost {

namespace {

using PackageXml::LocalName;
using PackageXml::Text;

using Ink = RenderResources::Ink;

// Deeper chains than this are broken packages (a style based on itself).
constexpr int kMaxDepth = 32;

// Both arrays are indexed by the number of a StyleKind, as is m_styles, so their order must match
// that enum.
const char* const kStyleElements[] = {"ObjectStyle", "ParagraphStyle", "CharacterStyle"};
const char* const kStylePrefixes[] = {"ObjectStyle/", "ParagraphStyle/", "CharacterStyle/"};

// An unreadable or non-finite part becomes 0 instead of being dropped, so the later numbers keep
// their positions and the count still shows how many parts there were.
std::vector<double> Numbers(const QString& text)
{
    std::vector<double> numbers;
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const double value = part.toDouble();
        numbers.push_back(std::isfinite(value) ? value : 0);
    }
    return numbers;
}

// Rounds before clamping, so a conversion result slightly outside 0 to 255 still makes a valid
// QColor.
int Channel(double value)
{
    return std::clamp(static_cast<int>(std::lround(value)), 0, 255);
}

// A colour with an unknown space, or with values that do not suit its space, counts as no colour
// at all, so the fill or stroke using it is left out.
std::optional<Ink> FromColorElement(pugi::xml_node color)
{
    const std::optional<HostColorSpaces::Space> space =
        HostColorSpaces::FromName(Text(color.attribute("Space")));
    std::vector<double> values = Numbers(Text(color.attribute("ColorValue")));
    if (!space || !HostColorSpaces::Problem(*space, values).isEmpty()) return std::nullopt;
    return Ink{*space, std::move(values)};
}

// A tint of a process colour is less of each ink; of an RGB or LAB colour,
// the colour mixed with the paper's white.
Ink Tinted(Ink ink, double tint)
{
    // Outside 0 up to 100 the ink is returned in full, which covers the -1 that callers pass for
    // no tint. A tint of 0 is a real tint and gives white.
    if (tint < 0 || tint >= 100) return ink;
    const double share = tint / 100;
    // At 25 percent an RGB value of 0 becomes 255 + (0 - 255) * 0.25 = 191.25; at 50 percent a
    // CMYK value of 80 becomes 40.
    const auto mix = [share](double value, double white) { return white + (value - white) * share; };
    switch (ink.space) {
    case HostColorSpaces::Space::CMYK:
        for (double& value : ink.values)
            value = mix(value, 0);
        break;
    case HostColorSpaces::Space::RGB:
        for (double& value : ink.values)
            value = mix(value, 255);
        break;
    case HostColorSpaces::Space::LAB:
        ink.values = {mix(ink.values[0], 100), mix(ink.values[1], 0), mix(ink.values[2], 0)};
        break;
    }
    return ink;
}

QColor OnScreen(const Ink& ink)
{
    const std::vector<double> rgb =
        HostColorSpaces::Convert(ink.values, ink.space, HostColorSpaces::Space::RGB);
    return QColor(Channel(rgb[0]), Channel(rgb[1]), Channel(rgb[2]));
}

} // namespace

RenderResources::RenderResources(const HostPackage& package)
{
    for (const pugi::xml_node child : package.Root(package.PartEntry("Graphic")).children())
        if (child.attribute("Self")) m_swatches.insert(Text(child.attribute("Self")), child);

    const pugi::xml_node styles = package.Root(package.PartEntry("Styles"));
    for (int kind = 0; kind < 3; ++kind)
        for (const pugi::xpath_node& found :
             styles.select_nodes((std::string(".//") + kStyleElements[kind]).c_str()))
            m_styles[kind].insert(Text(found.node().attribute("Self")), found.node());

    const pugi::xml_node designMap = package.Root(QStringLiteral("designmap.xml"));
    std::vector<pugi::xml_node> layers;
    for (const pugi::xml_node layer : designMap.children("Layer"))
        layers.push_back(layer);
    // designmap.xml lists the bottom layer first.
    for (size_t i = 0; i < layers.size(); ++i)
        m_layers.insert(Text(layers[i].attribute("Self")),
                        Layer{static_cast<int>(i),
                              Text(layers[i].attribute("Visible")) != QLatin1String("false"),
                              Text(layers[i].attribute("Printable")) != QLatin1String("false")});

    for (const pugi::xml_node child : designMap.children()) {
        // Compared by local name because the elements that refer to story parts carry a namespace
        // prefix.
        if (child.type() != pugi::node_element || LocalName(child) != QLatin1String("Story")) continue;
        const pugi::xml_node story = package.Root(Text(child.attribute("src"))).child("Story");
        // A story that cannot be found is left out of both the table and the ordered list, so the
        // two hold the same stories.
        if (!story) continue;
        m_stories.insert(Text(story.attribute("Self")), story);
        m_storyOrder.push_back(story);
    }
}

std::optional<QColor> RenderResources::SwatchColor(const QString& swatch, double tint) const
{
    const std::optional<Ink> ink = Resolve(swatch, 0);
    if (!ink) return std::nullopt;
    // The tint given here comes on top of one the swatch itself carries: a 50 percent Tint swatch
    // used at 50 percent leaves a quarter of each CMYK ink.
    return OnScreen(Tinted(*ink, tint));
}

// Follows names until a Color is reached. The depth limit ends tints or gradients that refer to
// each other in a circle, which then count as having no colour.
std::optional<RenderResources::Ink> RenderResources::Resolve(const QString& swatch, int depth) const
{
    if (depth > kMaxDepth) return std::nullopt;
    const pugi::xml_node element = m_swatches.value(swatch);
    if (!element) return std::nullopt;
    const QString kind = QString::fromUtf8(element.name());
    if (kind == QLatin1String("Color")) return FromColorElement(element);
    if (kind == QLatin1String("Tint")) {
        const std::optional<Ink> base = Resolve(Text(element.attribute("BaseColor")), depth + 1);
        if (!base) return std::nullopt;
        return Tinted(*base, element.attribute("TintValue").as_double(-1));
    }
    if (kind == QLatin1String("Gradient")) {
        // A gradient is drawn flat, in the colour of its first stop.
        const pugi::xml_node stop = element.child("GradientStop");
        return Resolve(Text(stop.attribute("StopColor")), depth + 1);
    }
    // Mixed inks are not computed; a mid grey stands in for them.
    if (kind == QLatin1String("MixedInk")) return Ink{HostColorSpaces::Space::RGB, {128, 128, 128}};
    return std::nullopt; // "Swatch/None"
}

std::vector<pugi::xml_node> RenderResources::StyleChain(StyleKind kind, const QString& self) const
{
    const auto index = static_cast<size_t>(kind);
    std::vector<pugi::xml_node> chain;
    QString next = self;
    // The walk ends at a style without a base, an unknown name, a style already in the chain, or
    // kMaxDepth entries. The styles found up to then are still returned.
    while (!next.isEmpty() && chain.size() < kMaxDepth) {
        pugi::xml_node style = m_styles[index].value(next);
        // References may leave out the prefix: for a paragraph style, "Heading" is tried as it
        // stands and then as "ParagraphStyle/Heading".
        if (!style) style = m_styles[index].value(QLatin1String(kStylePrefixes[index]) + next);
        if (!style || std::find(chain.begin(), chain.end(), style) != chain.end()) break;
        chain.push_back(style);
        next = Value(style, "BasedOn").value_or(QString());
    }
    return chain;
}

std::optional<RenderResources::Layer> RenderResources::FindLayer(const QString& self) const
{
    const auto found = m_layers.constFind(self);
    if (found == m_layers.constEnd()) return std::nullopt;
    return *found;
}

pugi::xml_node RenderResources::Story(const QString& self) const
{
    return m_stories.value(self);
}

// An attribute wins over a property of the same name. An empty attribute or property still counts
// as set and gives an empty string, not nullopt. Missing nodes along the way need no checks, since
// pugixml lookups on a null node return null.
std::optional<QString> RenderResources::Value(pugi::xml_node element, const char* name)
{
    if (const pugi::xml_attribute attribute = element.attribute(name)) return Text(attribute);
    if (const pugi::xml_node property = element.child("Properties").child(name))
        return QString::fromUtf8(property.text().get());
    return std::nullopt;
}

QPainterPath ItemPath(pugi::xml_node item)
{
    QPainterPath path;
    // With the odd-even rule an inner subpath cuts a hole in the outer one, whichever way either
    // of them runs.
    path.setFillRule(Qt::OddEvenFill);
    const auto point = [](pugi::xml_node node, const char* name) {
        const std::vector<double> xy = Numbers(Text(node.attribute(name)));
        // A point without exactly two numbers falls back to the origin, so the path keeps its
        // number of points.
        return xy.size() == 2 ? QPointF(xy[0], xy[1]) : QPointF();
    };
    for (const pugi::xml_node geometry :
         item.child("Properties").child("PathGeometry").children("GeometryPathType")) {
        struct Point
        {
            QPointF anchor, left, right;
        };
        std::vector<Point> points;
        for (const pugi::xml_node p : geometry.child("PathPointArray").children("PathPointType"))
            points.push_back({point(p, "Anchor"), point(p, "LeftDirection"), point(p, "RightDirection")});
        if (points.empty()) continue;
        const auto segment = [&path](const Point& from, const Point& to) {
            // The segment is straight only when both handles facing it lie on their anchors; one
            // pulled-out handle is enough to make it a curve.
            if (from.right == from.anchor && to.left == to.anchor)
                path.lineTo(to.anchor);
            else
                path.cubicTo(from.right, to.left, to.anchor);
        };
        path.moveTo(points.front().anchor);
        for (size_t i = 1; i < points.size(); ++i)
            segment(points[i - 1], points[i]);
        // A path counts as closed unless marked open. The last segment is added explicitly because
        // closeSubpath() alone would join the ends with a straight line and lose a curve there.
        if (Text(geometry.attribute("PathOpen")) != QLatin1String("true")) {
            segment(points.back(), points.front());
            path.closeSubpath();
        }
    }
    return path;
}

} // namespace layouthost
