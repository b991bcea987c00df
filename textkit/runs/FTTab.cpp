/*
 * Gives a paragraph item for one tab character whose width is worked out from outside: the
 * paragraph stores a stop first, and measuring then subtracts the place where the tab starts.
 * Painting asks for that width again from the drawing position, so background, lines and mark
 * follow the same stop. Height and ascent come from the control's default font. Both XML writers
 * share one attribute list, and the style id goes through QMModule_FTC rather than a field here.
 */
#include "FTTab.h"

#include "framework/Variant.h"
#include "framework/XmlDocument.h"
#include "idml/IDML_Global.h"
#include "textkit/base/FormattedText.h"
#include "textkit/base/FTKitXml.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/document/FTDocument.h"
#include "textkit/graphics/FTGraphics.h"
#include "textkit/pictures/QMModule_FTC.h"
#include "textkit/rtf/RTFWriter.h"

#include <cmath>

namespace {

// The mark shown for a tab among the invisible characters.
const QString kTabMark = QStringLiteral("\u00BB");
constexpr double kTabMarkSize = 10.0;

int32_t Truncated(double value)
{
    return Variant::DoubleToInt32(value);
}

} // namespace

FTTab::FTTab(FormattedText* control, bool newID) : FTObject(control, newID)
{
    reset();
}

FTTab::FTTab(FormattedText* control, const XmlNode& element, bool newID)
    : FTTab(control, XmlAttributes(element), newID)
{
}

FTTab::FTTab(FormattedText* control, const XmlAttributes& attributes, bool newID)
    : FTObject(control, attributes, newID)
{
    const double style = FTKitXml::number(attributes.Value(QLatin1StringView("style")));
    QMModule_FTC::SetStyleID(*this, Truncated(style));
    reset();
}

QString FTTab::tabCharacter()
{
    // The IDML constant once the program has set it up; the same character before.
    return IDML_Global::g_Char_Tab.isEmpty() ? QStringLiteral("\t") : IDML_Global::g_Char_Tab;
}

FTBasePtr FTTab::clone() const
{
    // The base copy takes an FTObject's part only, so the stop, which belongs to this class, is
    // carried over by hand.
    auto copy = std::make_shared<FTTab>(parentControl(), true);
    copy->tabPosition = tabPosition;
    FTObject::copy(*copy);
    return copy;
}

QString FTTab::getText(bool) const
{
    return tabCharacter();
}

QString FTTab::getText(int32_t, int32_t) const
{
    return tabCharacter();
}

void FTTab::getXML(XmlDocument& document, const XmlNode& parent)
{
    XmlNode element = document.CreateElement(QStringLiteral("FTTab"));
    FTKitXml::Attributes attributes;
    xmlAttributes(attributes);
    attributes.setOn(element);
    XmlNode(parent).AppendChild(element);
}

void FTTab::writeXML(FTKitXml::Writer& writer)
{
    FTKitXml::Attributes attributes;
    xmlAttributes(attributes);
    writer.emptyElement("FTTab", attributes);
}

void FTTab::xmlAttributes(FTKitXml::Attributes& attributes)
{
    baseXmlAttributes(attributes);
    attributes.add("style", qint64{QMModule_FTC::GetStyleID(*this)});
}

void FTTab::getRTF(RTFWriter& writer)
{
    // The group keeps the tab's attributes from reaching the text written after it.
    writer.startGroup();
    FTObject::getRTF(writer);
    writer.setText(tabCharacter());
    writer.endGroup();
}

double FTTab::Event_Width(double scale, double xOffset)
{
    // The stop is in inches, so resolution and scale turn it into the units of xOffset. With a
    // stop of 0.5, a resolution of 96, scale 1 and xOffset 20.5, the width is ceil(48 - 20.5) =
    // 28.
    const double stop = tabPosition * requireDoc().getResolution() * scale;
    return std::ceil(stop - xOffset);
}

double FTTab::Event_PartialWidth(int32_t, int32_t, double scale, double xOffset)
{
    // One character cannot be split, so the range is ignored and the whole width returned.
    return Event_Width(scale, xOffset);
}

double FTTab::Event_Height(double scale)
{
    const FormattedText& control = requireControl();
    return FTUtilities::getStringHeight(control.DefaultFont(), control.DefaultFontSize(), scale);
}

double FTTab::Event_Ascent(double scale)
{
    const FormattedText& control = requireControl();
    return FTUtilities::getStringAscent(control.DefaultFont(), control.DefaultFontSize(), scale);
}

void FTTab::Event_PaintBackground(FTGraphics& g, int32_t x, int32_t, int32_t leftEdge, int32_t rightEdge,
                                  double top, double height, bool printing, double printScale)
{
    const bool selected = isSelected();
    // A selected tab is filled even without a background colour of its own.
    if (!selected && !useBackgroundColor()) return;
    int32_t width = Truncated(getFullWidth(getObjectScale(printing, printScale), x - leftEdge - 1));
    // The selection keeps the full width, so this must come before the cut at rightEdge. With x
    // 90, width 28 and rightEdge 100, 28 is saved but only 10 filled.
    if (selected) saveSelectDimensions(x, Truncated(top), width, Truncated(height));
    if (x + width > rightEdge) width = rightEdge - x;
    g.SetForeColor(selected ? getObjectColor() : getBackgroundColor());
    g.FillRect(x, Truncated(top), width, Truncated(height));
}

void FTTab::Event_PaintForeground(FTGraphics& g, int32_t x, int32_t y, int32_t leftEdge, int32_t, double,
                                  double, bool printing, double printScale)
{
    // Uses the same offset as the background, so the lines span the same stretch.
    const int32_t width = Truncated(getFullWidth(getObjectScale(printing, printScale), x - leftEdge - 1));
    drawUnderline(g, width, x, y, printing, printScale);
    drawMark(g, width, x, y, printing, printScale);
    drawStrikethrough(g, width, x, y, printing, printScale);

    const FormattedText& control = requireControl();
    // The tab mark is a screen aid and stays out of print, unlike the lines drawn above.
    if (!control.ShowInvisibles || printing) return;
    g.SetForeColor(control.InvisiblesColor);
    g.SetTextFont(FTUtilities::getDefaultFontName());
    g.SetTextSize(Truncated(kTabMarkSize * printScale));
    g.SetUnderline(false);
    g.SetBold(false);
    g.SetItalic(false);
    g.DrawString(kTabMark, x, y);
}
