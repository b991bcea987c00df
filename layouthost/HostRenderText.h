#pragma once

#include "layouthost/HostRenderStyles.h"

#include <memory>
#include <pugixml.hpp>
#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTextLayout>
#include <vector>

class QPainter;

namespace layouthost {

// A font as a document names it.
struct NamedFont
{
    QString family;
    QString style;
    bool operator==(const NamedFont&) const = default;
};

// The fonts the story's text is set in, each once, in the order they come.
std::vector<NamedFont> FontsOfStory(const RenderResources& resources, pugi::xml_node story);

// The stories of a package laid out through their threaded text frames, in
// thread order, with point sizes, fonts (the installed faces fontconfig
// answers for them), colours, leading, indents, spacing and alignment as the
// paragraph and character styles and their overrides say. A story is laid out the first time one of
// its frames is drawn; what does not fit into the last frame is left out.
class StoryLayouts
{
public:
    // Every text frame of the document, master spreads included.
    StoryLayouts(const RenderResources& resources, const std::vector<pugi::xml_node>& frames);
    ~StoryLayouts();
    StoryLayouts(const StoryLayouts&) = delete;
    StoryLayouts& operator=(const StoryLayouts&) = delete;

    // Draws the frame's share of its story, in the frame's own coordinates.
    void DrawFrame(QPainter& painter, pugi::xml_node frame);

    // Where the frame's lines stand, in the frame's own coordinates: the
    // left end of each baseline, in order.
    std::vector<QPointF> Baselines(pugi::xml_node frame);

    // The frame's columns: its path's bounds less the inset spacing, split by
    // the column count and gutter, in its own coordinates.
    std::vector<QRectF> Columns(pugi::xml_node frame) const;

private:
    struct PlacedLine
    {
        std::shared_ptr<QTextLayout> layout;
        int line = 0;
        // The line's top left corner; lines keep their own only in 1/64 points.
        QPointF position;
    };
    struct FrameText
    {
        std::vector<PlacedLine> lines;
        QPointF offset; // vertical justification
    };

    const FrameText* TextOf(pugi::xml_node frame);
    void LayOut(const QString& story);
    std::vector<pugi::xml_node> Thread(const QString& story) const;
    std::optional<QString> FrameSetting(pugi::xml_node frame, const char* name) const;
    pugi::xml_node FrameSettingElement(pugi::xml_node frame, const char* name) const;

    const RenderResources& m_resources;
    QHash<QString, std::vector<pugi::xml_node>> m_framesOfStory; // in document order
    QHash<QString, bool> m_laidOut;
    QHash<QString, FrameText> m_frameText; // by the frame's Self
};

} // namespace layouthost
