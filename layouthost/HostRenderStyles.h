#pragma once

#include "layouthost/HostColorSpaces.h"
#include "layouthost/HostPackage.h"

#include <optional>
#include <pugixml.hpp>
#include <QColor>
#include <QHash>
#include <QPainterPath>
#include <QString>
#include <vector>

namespace layouthost {

// What drawing needs of a package's resources: its swatches (Graphic.xml),
// its object, paragraph and character styles (Styles.xml), its layers and its
// stories (designmap.xml). Read once; the package must outlive it.
class RenderResources
{
public:
    enum class StyleKind { Object, Paragraph, Character };

    struct Layer
    {
        int order = 0; // 0 for the bottom layer
        bool visible = true;
        bool printable = true;
    };

    explicit RenderResources(const HostPackage& package);

    // The colour of a swatch ("Color/Black", "Tint/...") at a tint in percent
    // (-1 or above 100: full), as the screen shows it; nullopt for
    // "Swatch/None" and unknown swatches.
    std::optional<QColor> SwatchColor(const QString& swatch, double tint) const;

    // The style and the styles it is based on, nearest first.
    std::vector<pugi::xml_node> StyleChain(StyleKind kind, const QString& self) const;

    // Nullopt for a layer the package does not have.
    std::optional<Layer> FindLayer(const QString& self) const;
    int LayerCount() const { return static_cast<int>(m_layers.size()); }

    // The "Story" element; null when the package has none of that Self.
    pugi::xml_node Story(const QString& self) const;
    // Every "Story" element, in the order designmap.xml lists them.
    const std::vector<pugi::xml_node>& Stories() const { return m_storyOrder; }

    // An attribute, or else a child of "Properties" of that name; nullopt when
    // the element sets neither.
    static std::optional<QString> Value(pugi::xml_node element, const char* name);

    // A colour's values in its own space.
    struct Ink
    {
        HostColorSpaces::Space space;
        std::vector<double> values;
    };

private:
    std::optional<Ink> Resolve(const QString& swatch, int depth) const;

    QHash<QString, pugi::xml_node> m_swatches;
    QHash<QString, pugi::xml_node> m_styles[3];
    QHash<QString, Layer> m_layers;
    QHash<QString, pugi::xml_node> m_stories;
    std::vector<pugi::xml_node> m_storyOrder;
};

// A page item's path in its own coordinates, from its PathGeometry: straight
// and curved segments, open or closed, one subpath per GeometryPathType.
// Empty when the item has none.
QPainterPath ItemPath(pugi::xml_node item);

} // namespace layouthost
