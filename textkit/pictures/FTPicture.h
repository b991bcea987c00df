#pragma once

#include "framework/FolderItem.h"
#include "textkit/runs/FTObject.h"

#include <cstdint>
#include <memory>
#include <QImage>
#include <QString>
#include <Qt>

// The paragraph item that holds an inline picture; the host's inline objects
// (FTCustom) and the program's special-character markers derive from it. It
// keeps the picture as given (the original), the original fitted into the
// page's text area at the display scale (the display picture, whose presence
// makes the item one character long) and, once the item was given a size of
// its own, that size as a scaled picture, which is drawn instead. Sizes at
// scale 1 are pixels at 72 per inch. Pictures are 32-bit ARGB, smoothly scaled.
//
// The item writes itself as kit XML (element "FTPicture", the original's
// pixels as Base64 in "d") and as RTF (a PNG picture); both texts are cached
// and prepared again in the background after each change. It draws itself in
// its line with a translucent overlay while selected, and with a border and
// three resize handles while in resize mode. The call... hooks pass focus,
// pointer, key and save requests on; here they do nothing.
class FTPicture : public FTObject
{
public:
    // Handle codes of isPointInHandle.
    static constexpr int32_t kNoHandle = 0;
    static constexpr int32_t kRightHandle = 5;
    static constexpr int32_t kBottomHandle = 7;
    static constexpr int32_t kCornerHandle = 8;

    // FTException for a missing (null) image. Updates stay inhibited while
    // the image is set when inhibit is on.
    FTPicture(FormattedText* control, const QImage& picture, bool newID, bool inhibit);
    // An item read from a picture element (base attributes, "w", "h", "d",
    // "sw", "sh"). None, with an error line, when "w" or "h" is not a positive
    // size of at most maxPicturePixels pixels or "d" does not hold exactly
    // (w + 1) × (h + 1) × 3 bytes.
    static std::shared_ptr<FTPicture> fromXML(FormattedText* control, const XmlNode& element, bool newID);

    // A new picture of the original at its fitted size, with this item's
    // item values (id, tag, colours, selection) and prepared data.
    FTBasePtr clone() const override;
    void dump(QStringList& lines) const override;
    // One character while there is a picture to show.
    int32_t getLength() const override { return display.isNull() ? 0 : 1; }
    // Unless callSaveRTF wrote the item, a group holding the original as a
    // PNG picture at its own pixel size.
    void getRTF(RTFWriter& writer) override;
    using FTObject::getRTF;
    // Appends the item's element (callSaveXML's, else "FTPicture" with "d"),
    // with "w", "h", "sw", "sh" and the base attributes.
    void getXML(XmlDocument& document, const XmlNode& parent) override;
    bool isResizable() const override { return true; }
    // No part of a picture fits a line that it does not fit as a whole.
    int32_t seekEndPosition(int32_t, int32_t) override { return 0; }

    // ---- Hooks for inline objects: nothing here ---------------------------------

    virtual void callGotFocus() {}
    virtual bool callKeyDown(const QString& /*key*/) { return false; }
    virtual void callLostFocus() {}
    virtual void callMouseDown(int32_t /*x*/, int32_t /*y*/) {}
    virtual bool callMouseDrag(int32_t /*x*/, int32_t /*y*/) { return false; }
    virtual void callMouseMovement(int32_t /*x*/, int32_t /*y*/) {}
    virtual void callMouseUp(int32_t /*x*/, int32_t /*y*/) {}
    virtual bool callMouseWheel(int32_t /*x*/, int32_t /*y*/, int32_t /*deltaX*/, int32_t /*deltaY*/)
    {
        return false;
    }
    virtual void callPaint(FTGraphics& /*g*/, bool /*printing*/, double /*scale*/) {}
    // The display picture drawn into the scaled one, stretched (while there is one).
    virtual void callResize();
    virtual void callResized();
    // True when the item wrote its own RTF.
    virtual bool callSaveRTF(RTFWriter& /*writer*/) { return false; }
    // The item's own element; the nil node lets the picture write "FTPicture".
    virtual XmlNode callSaveXML(XmlDocument& /*document*/) { return {}; }

    // ---- Pictures and size -------------------------------------------------------

    // Takes the picture (copied into a 32-bit picture) and fits it again.
    void setPicture(const QImage& picture);
    // Shows the picture at the size (scale 1), unlimited; back to the fitted
    // picture when that is the size.
    void setPictureSize(int32_t width, int32_t height);
    // The original picture's own pixel size.
    virtual void resetSize();
    // The display picture scaled by the factor becomes the new original.
    void scalePicture(double factor);
    // Limits a size to maxWidth by maxHeight; nothing when either limit is 0
    // or less. Keeping the proportions, a side below 3 makes the smaller side
    // 3 and the other follow the original's proportions; else a width at or
    // beyond its limit is limited (the height following), else a height at or
    // beyond its limit. Otherwise each side lies between 3 and its limit.
    void checkDimensions(int32_t& width, int32_t& height, int32_t maxWidth, int32_t maxHeight,
                         bool keepAspect) const;
    // The size shown at scale 1, the height with twice the descent.
    void getCurrentSize(int32_t& width, int32_t& height);
    // The shown height at the display scale, whole pixels.
    int32_t getPictureHeight() const;
    const QImage& getOriginalPicture() const { return originalPicture; }
    const QImage& getScaledPicture() const { return scaledPicture; }
    // The scaled picture when there is one, else the display picture.
    const QImage& getPicture() const { return scaledPicture.isNull() ? display : scaledPicture; }

    // ---- Resizing, hit tests, cursor -----------------------------------------------

    // The handle under a point relative to the picture's top-left corner (in
    // the pixels of the drawn picture): the corner, else the right edge's
    // middle (both in the right column), else the bottom edge's middle; 0 for
    // none and always for items that cannot be resized.
    int32_t isPointInHandle(int32_t x, int32_t y) const;
    // Whether the point lies on the drawn picture, edges included.
    bool isPointWithin(int32_t x, int32_t y) const;
    // One step of a resize drag on the handle; left and top are the picture's
    // corner on its page, the pointer is in the control's coordinates.
    void resizePictureMouseDrag(int32_t handle, int32_t left, int32_t top, int32_t pointerX, int32_t pointerY,
                                bool keepAspect);
    // Entering or leaving resize mode shows the handles and passes the focus
    // on (callGotFocus, callLostFocus); nothing when the mode is unchanged.
    void setResizeMode(bool on);
    bool isResizeMode() const { return resizeMode; }
    void setDrawBorder(bool on) { drawBorder = on; }
    void setDrawHandles(bool on) { drawHandles = on; }
    // The line layout's descent below the baseline.
    void setDescent(double value) { descent = value; }
    // Moves the drawn picture down by the pixels (scale 1).
    void setNudge(int32_t value) { nudge = value; }
    // Makes the cursor the control's pointer shape when it is another one.
    void setCursor(Qt::CursorShape cursor);
    Qt::CursorShape getCurrentCursor() const { return currentCursor; }

    // A style code of the kit: 3 toggles underline, 4 strike-through, 0 clears
    // both and makes the text colour black; others change nothing.
    void changeStyle(int32_t styleType);
    using FTObject::changeStyle;

    // ---- Prepared data ------------------------------------------------------------

    // Asks for the XML and RTF data to be prepared again in the background
    // (nothing while updates are inhibited).
    void markForUpdate();
    bool needsDataUpdate() const { return needsUpdate; }
    // Prepares whichever text is missing, when forced or asked for.
    void updateData(bool force);
    // The prepared texts; empty while not prepared.
    const QString& getCachedPixelData() const { return hexPictureCache; }
    const QString& getCachedRTFData() const { return rtfPictData; }

    // Public: the control and the host read and set these directly.
    FolderItemPtr associatedFolderItem;
    FTColor borderColor = 0x000000;

protected:
    // The base item read from the element; the picture comes with readPictureXML.
    FTPicture(FormattedText* control, const XmlNode& element, bool newID);
    // The picture and its shown size from the element; false, logged, when
    // the element's size or pixel data is refused.
    bool readPictureXML(const XmlNode& element);

    // A transparent 32-bit picture of at least 3 by 3 pixels.
    static QImage createNewPicture(int32_t width, int32_t height);
    // The size change of a proportional resize for a pointer offset from the
    // picture's corner (display pixels).
    void findDeltas(int32_t x, int32_t y, int32_t& widthChange, int32_t& heightChange);
    // The pictures a subclass paints into: the drawn one and the original.
    QImage& paintedPicture() { return scaledPicture.isNull() ? display : scaledPicture; }
    QImage& paintedOriginal() { return originalPicture; }
    double displayScale() const;

    // FTPicture's own events for subclasses. PaintForeground paints into the
    // graphics it is given (the drawn picture on the screen, a fresh picture
    // of the printed size when printing) and answers whether it painted.
    virtual bool Event_PicturePaintForeground(FTGraphics& /*g*/, int32_t /*x*/, int32_t /*y*/,
                                              int32_t /*leftEdge*/, int32_t /*rightEdge*/,
                                              double /*spaceBefore*/, double /*spaceAfter*/,
                                              bool /*printing*/, double /*scale*/)
    {
        return false;
    }
    virtual void Event_PictureScaleChanged(FTGraphics& /*g*/) {}

    double Event_Ascent(double scale) override;
    double Event_Height(double scale) override;
    void Event_PaintBackground(FTGraphics& g, int32_t x, int32_t y, int32_t leftEdge, int32_t rightEdge,
                               double top, double height, bool printing, double printScale) override;
    void Event_PaintForeground(FTGraphics& g, int32_t x, int32_t y, int32_t leftEdge, int32_t rightEdge,
                               double spaceBefore, double spaceAfter, bool printing,
                               double printScale) override;
    double Event_PartialWidth(int32_t from, int32_t to, double scale, double xOffset) override;
    void Event_ScaleChanged() override;
    double Event_Width(double scale, double xOffset) override;

private:
    // The display picture fitted into the text area at the display scale.
    void adjustDisplay(const QImage& picture);
    void calculateScaleFactor();
    void resetScaled();
    // The limits of the fitted picture at the display scale.
    void textAreaLimits(int32_t& maxWidth, int32_t& maxHeight) const;

    // The picture with the selection overlay over it while selected.
    QImage selectImage(const QImage& picture, bool selected) const;
    QImage getHighlightPicture(int32_t width, int32_t height) const;
    void drawHandlesAndBorder(FTGraphics& g, int32_t x, int32_t y, int32_t top, int32_t width,
                              int32_t height);

    // The pixel codec of "d": column-major samples of three bytes (red, green,
    // blue), (w + 1) × (h + 1) of them, those outside the picture zero.
    QString getPictureHexData();
    bool setPictureHexData(int32_t width, int32_t height, const QString& data);
    QString getPictureRTFData();

    Qt::CursorShape currentCursor = Qt::ArrowCursor;
    int32_t currentHeight = 0;
    int32_t currentWidth = 0;
    double descent = 0.0;
    QImage display;
    bool drawBorder = true;
    bool drawHandles = false;
    QString hexPictureCache;
    bool inhibitUpdates = false;
    bool needsUpdate = false;
    double nudge = 0.0;
    QImage originalPicture;
    bool resizeMode = false;
    QString rtfPictData;
    double scaledHeightFactor = 1.0;
    QImage scaledPicture;
    double scaledWidthFactor = 1.0;
    double slope = 1.0;
};
