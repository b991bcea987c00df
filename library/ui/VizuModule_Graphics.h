#pragma once

#include "framework/CustomIcon.h"
#include "framework/Graphics.h"
#include "framework/Picture.h"
#include "framework/Variant.h"
#include "library/geometry/VizuBounds.h"

#include <cstdint>
#include <memory>
#include <QFont>
#include <QString>

// Picture and drawing helpers: the state pictures of buttons, translucent
// overlays, transparency through masks, pictures fitted into boxes, word-wrapped
// text and icon families. Colours are 24-bit RGB (#RRGGBB as 0xRRGGBB);
// percentages run from 0 to 100 and are refused, with a logged warning, outside
// that range. A missing picture or graphics is logged and nothing is drawn.
// A width or height below 0 stands for the whole width or height of the
// graphics or picture. Every helper makes new pictures or draws on what it is
// given, and keeps nothing.
namespace VizuModule_Graphics {

// The light grey of button faces and of backgrounds behind pictures.
constexpr uint32_t GetUIColor()
{
    return 0xEDEDED;
}

// Fits the picture into the box keeping its proportions, scales it by the
// zoom (at least 0.01) and centres it; a zoom above 1 reaches past the box.
// A box or picture without height draws nothing.
void DrawCenteredPicture(Graphics* g, const PicturePtr& picture, double zoom, int32_t left, int32_t top,
                         int32_t width, int32_t height);

// A width × height picture: the face colour in a rounded rectangle on the UI
// colour, the icon centred on it (squeezed where it is larger), and the
// overlay colour laid over the rounded rectangle through the overlay mask grey
// (white: none of it, black: all of it). Nil without an icon or for a size below 1.
PicturePtr GetBevelIconPicture(const PicturePtr& icon, int32_t width, int32_t height, uint32_t faceColour,
                               uint32_t overlayColour, uint32_t overlayMaskGrey, int32_t rounding);
// The same with a line of text in the text colour in place of the icon; the
// corners, and any pure white, are left out when the picture is drawn.
PicturePtr GetBevelTextIconPicture(const QString& text, int32_t width, int32_t height, uint32_t textColour,
                                   uint32_t faceColour, uint32_t overlayColour, uint32_t overlayMaskGrey,
                                   int32_t rounding);
// The icon tinted by the overlay at the opacity, with a pale copy of its
// outline 2 pixels to the right and below, on a transparent picture.
PicturePtr GetShadowIconPicture(const PicturePtr& icon, int32_t width, int32_t height, uint32_t overlayColour,
                                int32_t overlayOpacity);

// A new icon family: from a picture, images of 512, 256 and 128 pixels and the
// 128- and 32-pixel elements; from any other value, its text as raw icon data
// (one byte per character). Nil for a nil source.
IconFamilyPtr GetIconFamily(const Variant& source);

// Fills the rectangle with the colour at the opacity; the fore colour of the
// graphics is kept.
void ApplyOverlay(Graphics* g, uint32_t colour, int32_t opacity, int32_t x, int32_t y, int32_t width,
                  int32_t height);
void ApplyOverlay(const PicturePtr& picture, uint32_t colour, int32_t opacity, int32_t x, int32_t y,
                  int32_t width, int32_t height);
// Over the bounds' left, top, width and height, each with its fraction dropped.
void ApplyOverlay(Graphics* g, uint32_t colour, int32_t opacity, const std::shared_ptr<VizuBounds>& bounds);
// Moves the mask inside the rectangle toward transparent by the percentage.
void ApplyTransparency(const PicturePtr& picture, int32_t transparency, int32_t x, int32_t y, int32_t width,
                       int32_t height);
// Leaves the rectangle the percentage opaque (100 changes nothing).
void ApplyOpacity(const PicturePtr& picture, int32_t opacity, int32_t x, int32_t y, int32_t width,
                  int32_t height);
// The mask becomes the grey levels of the mask picture's colours.
void ApplyMaskVizu(const PicturePtr& picture, const PicturePtr& mask);

// Wraps the text at blanks into lines of at most the width, in the current
// font and colour of the graphics: the first baseline one line height below
// y, each next one a line height lower (whole pixels), a line ending (CR, LF
// or both) ends a line, consecutive ones leave blank lines, and a word wider
// than the width stands alone, shortened to it. With a maximum height above
// 0, no line whose baseline lies further below y is drawn.
void DrawMultiLineString(Graphics* g, const QString& text, double x, double y, double width,
                         double lineHeight, int32_t maximumHeight);

// The face of the design's labels. Where it is missing, DejaVu Sans stands
// in, the face the windows' fixed places were measured with; where that is
// missing too, the nearest sans-serif.
inline constexpr const char* kDesignFace = "Lucida Grande";
// The font of a window's labels and controls at a pixel size, as the windows
// are laid out in pixels: the desktop's interface font, or the named face.
// Bold only when asked, also inside a bold parent.
QFont LabelFont(int pixels, bool bold = false, const QString& face = QString());

} // namespace VizuModule_Graphics
