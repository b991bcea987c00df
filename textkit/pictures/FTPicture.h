#pragma once

#include "textkit/runs/FTObject.h"

#include <cstdint>
#include <QImage>

// The paragraph item that holds an inline picture; the host's inline objects
// and the program's special-character markers derive from it. It keeps the
// picture as given (the original), the original fitted into the page's text
// area at the display scale (the display picture, whose presence makes the
// item one character long) and, once the item was given a size of its own,
// that size as a scaled picture. Sizes at scale 1 are pixels at 72 per inch.
//
// So far the item holds, fits and sizes its pictures and measures them;
// drawing, resizing by hand, kit XML, RTF and the prepared picture data come
// with the rest of the picture work.
class FTPicture : public FTObject
{
public:
    // FTException for a missing (null) image. Updates stay inhibited while
    // the image is set when inhibit is on.
    FTPicture(FormattedText* control, const QImage& picture, bool newID, bool inhibit);

    // A new picture of the original at its fitted size, with this item's
    // item values (id, tag, colours, selection).
    FTBasePtr clone() const override;

    // One character while there is a picture to show.
    int32_t getLength() const override { return display.isNull() ? 0 : 1; }
    // No part of a picture fits a line that it does not fit as a whole.
    int32_t seekEndPosition(int32_t, int32_t) override { return 0; }
    bool isResizable() const override { return true; }

    // Takes the picture (copied into a 32-bit picture) and fits it again.
    void setPicture(const QImage& picture);
    // Shows the picture at the size (scale 1); back to the fitted picture
    // when that is the size.
    void setPictureSize(int32_t width, int32_t height);
    // The original picture's own pixel size.
    void resetSize();
    // Limits a size to maxWidth by maxHeight; nothing when either limit is 0
    // or less. Keeping the proportions, a side below 3 makes the larger side 3;
    // else a width at or beyond its limit is limited (the height following),
    // else a height at or beyond its limit. Otherwise each side lies between 3
    // and its limit.
    void checkDimensions(int32_t& width, int32_t& height, int32_t maxWidth, int32_t maxHeight,
                         bool keepAspect) const;
    // The size shown at scale 1, the height with twice the descent.
    void getCurrentSize(int32_t& width, int32_t& height);
    void setDescent(double value) { descent = value; }

    const QImage& getOriginalPicture() const { return originalPicture; }
    const QImage& getScaledPicture() const { return scaledPicture; }
    // The scaled picture when there is one, else the display picture.
    const QImage& getPicture() const { return scaledPicture.isNull() ? display : scaledPicture; }

    // Asks for the picture data to be prepared again in the background.
    void markForUpdate();
    bool needsDataUpdate() const { return needsUpdate; }
    // Prepares the picture data when forced or asked for; there is no data
    // to prepare yet, so it only takes the request off.
    void updateData(bool force);

    // ---- Asked by lines, page slices and paragraphs ------------------------------
    // (FTPicture_Lines.cpp; the picture work's drawing, handles and focus
    // hooks join setResizeMode.)

    // The height shown at the display scale, whole pixels.
    int32_t getPictureHeight() const;
    // Whether the point, relative to the picture's top left corner, lies on
    // the picture as shown (edges included).
    bool isPointWithin(int32_t x, int32_t y) const;
    bool isResizeMode() const { return resizeMode; }
    // Stores the flag when it changes.
    void setResizeMode(bool on);

protected:
    // A transparent 32-bit picture of at least 3 by 3 pixels.
    static QImage createNewPicture(int32_t width, int32_t height);

    double Event_Ascent(double scale) override;
    double Event_Height(double scale) override;
    double Event_PartialWidth(int32_t from, int32_t to, double scale, double xOffset) override;
    double Event_Width(double scale, double xOffset) override;

private:
    double displayScale() const;
    // The display picture fitted into the text area at the display scale.
    void adjustDisplay(const QImage& picture);
    void calculateScaleFactor();
    void resetScaled();

    int32_t currentHeight = 0;
    int32_t currentWidth = 0;
    double descent = 0.0;
    QImage display;
    bool inhibitUpdates = false;
    bool needsUpdate = false;
    QImage originalPicture;
    double scaledHeightFactor = 1.0;
    QImage scaledPicture;
    double scaledWidthFactor = 1.0;
    double slope = 1.0;
    bool resizeMode = false;
};
