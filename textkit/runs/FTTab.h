#pragma once

#include "textkit/runs/FTObject.h"

#include <cstdint>
#include <QString>

// The paragraph item of one tab character. It has no width of its own: the
// paragraph, composing the line, stores the tab stop it runs to, and the
// width is the distance from the tab's start to that stop. Height and ascent
// are those of the control's default font. Its character style id lives in
// its host tag (QMModule_FTC).
class FTTab : public FTObject
{
public:
    FTTab(FormattedText* control, bool newID);
    // From a kit XML "FTTab" element: the base attributes and "style".
    FTTab(FormattedText* control, const XmlNode& element, bool newID);
    // The same of the element's attributes taken once.
    FTTab(FormattedText* control, const XmlAttributes& attributes, bool newID);

    // The tab character.
    static QString tabCharacter();

    // A tab with the same id, stop and attributes, sharing this tab's tag.
    FTBasePtr clone() const override;

    // The stop this tab ends at, inches from the left of the text area.
    void setTabPosition(double position) { tabPosition = position; }
    double getTabPosition() const { return tabPosition; }

    int32_t getLength() const override { return 1; }
    // A tab always fits: the line never ends before it.
    int32_t seekEndPosition(int32_t, int32_t) override { return 1; }
    // The tab character, in every form and wherever a range cuts it.
    QString getText(bool flag) const override;
    QString getText(int32_t from, int32_t to) const override;

    void getXML(XmlDocument& document, const XmlNode& parent) override;
    void writeXML(FTKitXml::Writer& writer) override;
    // One group: the base attributes and the tab character.
    void getRTF(RTFWriter& writer) override;
    using FTObject::getRTF;

protected:
    double Event_Ascent(double scale) override;
    double Event_Height(double scale) override;
    void Event_PaintBackground(FTGraphics& g, int32_t x, int32_t y, int32_t leftEdge, int32_t rightEdge,
                               double top, double height, bool printing, double printScale) override;
    void Event_PaintForeground(FTGraphics& g, int32_t x, int32_t y, int32_t leftEdge, int32_t rightEdge,
                               double spaceBefore, double spaceAfter, bool printing,
                               double printScale) override;
    double Event_PartialWidth(int32_t from, int32_t to, double scale, double xOffset) override;
    double Event_Width(double scale, double xOffset) override;

private:
    void xmlAttributes(FTKitXml::Attributes& attributes);

    double tabPosition = 0.0;
};
