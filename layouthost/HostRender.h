#pragma once

#include "layouthost/HostPages.h"
#include "layouthost/HostRenderStyles.h"
#include "layouthost/HostRenderText.h"

#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTransform>
#include <vector>

class QPainter;

namespace layouthost {

class HostDocument;

// Draws the pages of a document held as an IDML package, headless, for the
// PDF and the JPEG exports alike. Each page shows the items of its spread
// that fall on it, with their transforms and path geometry, over the items of
// its master page (and that master's own master); layers stand in their
// order, the first listed at the bottom, items of hidden layers and hidden
// items are left out, and so are non-printing layers and items in print.
// Fills and strokes take their swatches, text frames the text their story
// flows into them, a frame the items pasted into it (clipped to the frame),
// and a placed picture is a grey box with a cross.
class PageRenderer
{
public:
    enum class Output {
        Screen, // every visible item, as a preview shows the page
        Print,  // without non-printing layers and items, as a PDF shows it
    };

    // The package and its pages must outlive the renderer and stay unchanged
    // while it draws.
    PageRenderer(const HostPackage& package, const HostPages& pages, Output output = Output::Screen);
    ~PageRenderer();
    PageRenderer(const PageRenderer&) = delete;
    PageRenderer& operator=(const PageRenderer&) = delete;

    // Draws the page with its top left corner at the painter's origin, a
    // point to a unit of the painter's coordinates.
    void DrawPage(QPainter& painter, pugi::xml_node page);

    // The text of the story frames, laid out as they are drawn.
    StoryLayouts& Stories() { return *m_stories; }

private:
    struct Drawable
    {
        pugi::xml_node item;
        QTransform toSpread;
        int layer = 0;
    };

    void Collect(pugi::xml_node parent, const QTransform& toSpread, const QString& layer,
                 std::vector<Drawable>& out, int depth) const;
    // Whether the item is drawn at all: visible, and printing in print.
    bool Shown(pugi::xml_node item) const;
    void CollectMasters(pugi::xml_node page, const QTransform& toTarget, std::vector<Drawable>& out,
                        int depth) const;
    pugi::xml_node MasterPageFor(pugi::xml_node page, pugi::xml_node master) const;
    std::optional<QString> ItemValue(pugi::xml_node item, const char* name) const;
    // In the item's own coordinates; depth counts the containers around it.
    void DrawItem(QPainter& painter, pugi::xml_node item, int depth);
    // The page items inside a frame or group, in the container's coordinates.
    void DrawContents(QPainter& painter, pugi::xml_node container, int depth);

    const HostPages& m_pages;
    Output m_output;
    RenderResources m_resources;
    std::unique_ptr<StoryLayouts> m_stories;
};

namespace PageExport {

// Larger images are refused: a page at a high resolution would take more
// memory than the host may use.
constexpr qint64 kMaxPixels = qint64{120} * 1000 * 1000;

// The document's pages as a PDF: one PDF page per document page, in order,
// each at the page's own size. False, with the reason, for a document
// without pages.
bool Pdf(const HostDocument& document, QByteArray* pdf, QString* error);

// The page drawn at that resolution (dots per inch), its size in pixels the
// page's size at that resolution; a null image, with the reason, when it
// would be larger than kMaxPixels.
QImage PageImage(PageRenderer& renderer, pugi::xml_node page, double resolution, QString* error);

// The memory the page takes while it is drawn at that resolution and encoded
// as a JPEG: its image, the encoder's output and, for progressive encoding,
// the encoder's copy of the whole image. 0 for a page past kMaxPixels, which
// is not drawn.
qint64 MemoryToDraw(pugi::xml_node page, double resolution, bool progressive);

} // namespace PageExport

} // namespace layouthost
