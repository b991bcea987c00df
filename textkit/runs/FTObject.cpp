/*
 * Holds the state and default behaviour of an item in a formatted text: its position, selection,
 * colours and line attributes, and how it is drawn and written out. Measuring, painting and menu
 * calls are passed on to Event_ methods, while the text methods give fixed placeholder answers.
 * Selection, trim side, background colour and drawing positions sit in a separate marking record,
 * made only once something other than a default has to be kept. Getters therefore have to cope
 * without a record, and writers go through madeMarking. readBaseXML and baseXmlAttributes are
 * counterparts and share their attribute names.
 */
#include "FTObject.h"

#include "framework/Variant.h"
#include "framework/XmlDocument.h"
#include "textkit/base/FormattedText.h"
#include "textkit/base/FTKitXml.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/graphics/FTGraphics.h"
#include "textkit/rtf/RTFWriter.h"
#include "textkit/runs/FTCharacterStyle.h"

#include <algorithm>
#include <cmath>
#include <QGuiApplication>
#include <QPalette>

namespace {

constexpr FTColor kWhite = 0xFFFFFF;
constexpr FTColor kUnfocusedSelection = 0xDADADA;
// Highlight used when there is no platform palette to ask (no GUI application).
constexpr FTColor kFallbackHighlight = 0x3875D7;
constexpr int kDarkeningStep = 50;
// An empty selection is drawn this wide, and so is a background fill of width 0.
constexpr int32_t kEmptyMarkWidth = 5;

int32_t Truncated(double value)
{
    return Variant::DoubleToInt32(value);
}

// Halves go away from zero, 2.5 to 3 and -2.5 to -3.
int32_t Rounded(double value)
{
    return static_cast<int32_t>(std::lround(value));
}

// The cast also fails when there is no application object at all, so the palette is asked only
// when a GUI application exists. The mask drops the alpha byte that rgb() puts on top.
FTColor SystemHighlight()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return kFallbackHighlight;
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight).rgb() & 0xFFFFFF;
}

// Takes 50 off each channel: 0xDADADA becomes 0xA8A8A8. A channel below 50 stops at 0, as a
// negative value would spill into the other channels when shifted and combined.
FTColor Darkened(FTColor colour)
{
    const auto channel = [colour](int shift) {
        const int value = static_cast<int>((colour >> shift) & 255) - kDarkeningStep;
        return static_cast<FTColor>(std::max(value, 0)) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// Remembers the fore colour and puts it back when the line is drawn.
class ForeColorScope
{
public:
    // The old colour is saved in the initialiser list, before the body replaces it. Copying is
    // ruled out because each copy would restore the colour again at its own end.
    ForeColorScope(FTGraphics& g, FTColor colour) : m_g(g), m_saved(g.ForeColor()) { g.SetForeColor(colour); }
    ~ForeColorScope() { m_g.SetForeColor(m_saved); }
    ForeColorScope(const ForeColorScope&) = delete;
    ForeColorScope& operator=(const ForeColorScope&) = delete;

private:
    FTGraphics& m_g;
    FTColor m_saved;
};

} // namespace

FTObject::FTObject(FormattedText* control, bool newID) : FTBase(control)
{
    if (newID) id = FTUtilities::getNewID();
}

FTObject::FTObject(FormattedText* control, const XmlNode& element, bool newID)
    : FTObject(control, XmlAttributes(element), newID)
{
}

FTObject::FTObject(FormattedText* control, const XmlAttributes& attributes, bool newID)
    : FTObject(control, newID)
{
    readBaseXML(attributes);
}

void FTObject::readBaseXML(const XmlAttributes& attributes)
{
    // Most of these are absent: they are read without making texts.
    const auto value = [&attributes](const char* name) { return attributes.Value(QLatin1StringView(name)); };
    setBackgroundColorValue(FTKitXml::colour(value("bc"), kWhite));
    useBackgroundColorFlag = FTKitXml::boolean(value("bcd"));
    // An absent mark colour reads as white, which setMarkColor can keep without making a record.
    setMarkColor(FTKitXml::colour(value("mc"), kWhite));
    marked = FTKitXml::boolean(value("m"));
    strikeThrough = FTKitXml::boolean(value("st"));
    textColor = FTKitXml::colour(value("tc"), 0);
    underline = FTKitXml::boolean(value("u"));
    // Comes last, so the host's callback finds the attributes above already filled in. When called
    // from the constructor, the derived part of the item doesn't exist yet, and the callback must
    // not count on it.
    if (const char* tag = value("tg")) requireControl().callXmlDecodeTag(QString::fromUtf8(tag), *this);
}

void FTObject::copy(FTObject& target) const
{
    FTBase::copy(target);
    target.startPosition = startPosition;
    target.setBackgroundColorValue(getBackgroundColor());
    target.useBackgroundColorFlag = useBackgroundColorFlag;
    // The copy takes over the id, so both items answer to the same one until a caller changes it.
    target.id = id;
    target.setMarkColor(getMarkColor());
    target.marked = marked;
    target.strikeThrough = strikeThrough;
    target.textColor = textColor;
    target.underline = underline;
    // The selection and the trim side always, the highlight's rectangle
    // when known; not where the item was last drawn.
    const Marking* const known = m_marking.find();
    // Without a record the source has no selection or trim side to give. A target that has a
    // record gets those fields put back to their starting values; one without is left without.
    if (!known) {
        if (Marking* const own = target.m_marking.find()) {
            const Marking none;
            own->selectStart = none.selectStart;
            own->selectEnd = none.selectEnd;
            own->emptySelect = none.emptySelect;
            own->trimSide = none.trimSide;
        }
        return;
    }
    const Marking& from = *known;
    Marking& to = target.madeMarking();
    to.selectStart = from.selectStart;
    to.selectEnd = from.selectEnd;
    to.emptySelect = from.emptySelect;
    to.trimSide = from.trimSide;
    to.selectX = from.selectX;
    to.selectY = from.selectY;
    to.selectWidth = from.selectWidth;
    to.selectHeight = from.selectHeight;
}

// ---- Text and length -------------------------------------------------------------

QString FTObject::getText(bool flag) const
{
    // The flag gives a text of one null character, which is not an empty text: its length is 1.
    return flag ? QString(QChar(0)) : QStringLiteral(" ");
}

QString FTObject::getText(int32_t, int32_t) const
{
    return QStringLiteral(" ");
}

QString FTObject::getCharacter(int32_t) const
{
    return QStringLiteral("@");
}

void FTObject::insertText(int32_t, const QString&) {}

void FTObject::deleteText(int32_t) {}

bool FTObject::isEmpty(bool) const
{
    return false;
}

bool FTObject::isSame(FTObject&)
{
    return true;
}

int32_t FTObject::seekEndPosition(int32_t, int32_t)
{
    return 0;
}

// ---- Positions -------------------------------------------------------------------

void FTObject::setPosition(int32_t position)
{
    startPosition = position;
}

void FTObject::setLinePosition(int32_t position)
{
    lineStartPosition = position;
}

void FTObject::setTrimSide(int32_t value)
{
    // Zero is stored only if a record exists already, since having none stands for zero; reset
    // runs in either case.
    if (value != 0 || m_marking.find()) madeMarking().trimSide = value;
    reset();
}

FTObject::Marking& FTObject::madeMarking()
{
    if (Marking* const known = m_marking.find()) return *known;
    // Has to be read before made(): from then on getMarkColor answers from the new record, and a
    // colour kept in whiteMarkColor would be lost.
    const FTColor markColour = getMarkColor();
    Marking& made = m_marking.made();
    made.markColor = markColour;
    return made;
}

// ---- Selection -------------------------------------------------------------------

void FTObject::setSelectionEnds(int32_t start, int32_t end)
{
    // Both ends at -1 mean no selection, which is also what having no record means, so clearing an
    // untouched item makes none.
    if (start == -1 && end == -1 && !m_marking.find()) return;
    Marking& marks = madeMarking();
    marks.selectStart = start;
    marks.selectEnd = end;
}

void FTObject::setEmptySelect(bool empty)
{
    if (empty || m_marking.find()) madeMarking().emptySelect = empty;
}

// Positions count from 1 and both ends are included. A range that misses the item clears the
// selection, but one that overlaps it is stored unclipped: 3 to 9 stays so in an item of length 5,
// and drawing clips it. An item of length 0 is marked as an empty selection whatever the range.
void FTObject::selectSegment(int32_t from, int32_t to)
{
    if (to < from || to <= 0 || getLength() < from)
        setSelectionEnds(-1, -1);
    else
        setSelectionEnds(from, to);
    setEmptySelect(getLength() == 0);
}

void FTObject::selectAll()
{
    setSelectionEnds(1, getLength());
    setEmptySelect(getLength() == 0);
}

void FTObject::clearSelection()
{
    setSelectionEnds(-1, -1);
    setEmptySelect(false);
}

void FTObject::deselectAll()
{
    clearSelection();
}

void FTObject::getSelection(int32_t& start, int32_t& end) const
{
    const Marking& marks = m_marking.read();
    start = marks.selectStart;
    end = marks.selectEnd;
}

void FTObject::saveSelectDimensions(int32_t x, int32_t y, int32_t width, int32_t height)
{
    Marking& at = madeMarking();
    at.selectX = x;
    at.selectY = y;
    at.selectWidth = width;
    at.selectHeight = height;
}

void FTObject::getSelectionDimensions(int32_t& x, int32_t& y, int32_t& width, int32_t& height) const
{
    const Marking& at = m_marking.read();
    x = at.selectX;
    y = at.selectY;
    width = at.selectWidth;
    height = at.selectHeight;
}

// Adjusts the selection for the loss of the characters before position. With position 5, four go:
// 6 to 8 becomes 2 to 4, and 2 to 4 is cleared. The start isn't clamped and can fall below 1,
// which drawSelectedBackground allows for.
void FTObject::deleteLeft(int32_t position)
{
    int32_t start = 0;
    int32_t end = 0;
    getSelection(start, end);
    if (end < 0 || position <= 1) return;
    if (end < position) {
        clearSelection();
        return;
    }
    setSelectionEnds(start - (position - 1), end - (position - 1));
}

void FTObject::deleteRight(int32_t position)
{
    int32_t start = 0;
    int32_t end = 0;
    getSelection(start, end);
    if (end < 0) return;
    if (position < start) {
        clearSelection();
        return;
    }
    if (end >= position) setSelectionEnds(start, position + 1);
}

// Adjusts the selection for the loss of from to to, both included. Deleting 5 to 7 removes three:
// 3 to 10 becomes 3 to 7, 6 to 10 becomes 5 to 7, and 3 to 6 becomes 3 to 4. A selection wholly
// inside the range is cleared, and one that ends before it stays.
void FTObject::deleteMid(int32_t from, int32_t to)
{
    int32_t start = 0;
    int32_t end = 0;
    getSelection(start, end);
    if (end < 0 || end < from) return;
    if (from <= start && end <= to) {
        clearSelection();
        return;
    }
    const int32_t removed = to - from + 1;
    if (start > to)
        start -= removed;
    else if (start >= from)
        start = from;
    if (end > to)
        end -= removed;
    else
        end = from - 1;
    if (end < start) {
        clearSelection();
        return;
    }
    setSelectionEnds(start, end);
}

// ---- Attributes ------------------------------------------------------------------

void FTObject::changeBackgroundColor(FTColor colour)
{
    setBackgroundColorValue(colour);
    useBackgroundColorFlag = true;
}

FTColor FTObject::getBackgroundColor() const
{
    const Marking* const known = m_marking.find();
    return known ? known->backgroundColor : kWhite;
}

// Doesn't touch useBackgroundColorFlag, unlike changeBackgroundColor. White without a record needs
// no storing, as getBackgroundColor answers white then.
void FTObject::setBackgroundColorValue(FTColor colour)
{
    if (colour != kWhite || m_marking.find()) madeMarking().backgroundColor = colour;
}

void FTObject::changeMark(FTColor colour)
{
    marked = true;
    setMarkColor(colour);
}

FTColor FTObject::getMarkColor() const
{
    if (const Marking* const known = m_marking.find()) return known->markColor;
    return whiteMarkColor ? kWhite : 0;
}

void FTObject::setMarkColor(FTColor colour)
{
    // Black and white, the common cases, fit in the one flag while there is no record. Once there
    // is one, its own colour counts and the flag is no longer read.
    if (!m_marking.find() && (colour == 0 || colour == kWhite)) {
        whiteMarkColor = colour == kWhite;
        return;
    }
    madeMarking().markColor = colour;
}

// Kind 0 ignores on and resets both lines and the text colour, but leaves the mark and background.
// Kinds not listed change nothing.
void FTObject::changeStyle(int32_t kind, bool on)
{
    switch (kind) {
    case 0:
        underline = false;
        strikeThrough = false;
        textColor = 0;
        break;
    case 3:
        underline = on;
        break;
    case 4:
        strikeThrough = on;
        break;
    default:
        break;
    }
}

void FTObject::clearLines()
{
    underline = false;
    strikeThrough = false;
    marked = false;
}

void FTObject::updateWithStyle(const FTCharacterStyle* style)
{
    if (style && style->isBackgroundColorDefined()) changeBackgroundColor(style->getBackgroundColor());
}

// ---- Measuring and host events -----------------------------------------------------

double FTObject::getWidth(double scale, double xOffset)
{
    return Event_Width(scale, xOffset);
}

double FTObject::getFullWidth(double scale, double xOffset)
{
    return Event_Width(scale, xOffset);
}

double FTObject::getWidth(int32_t from, int32_t to, double scale, double xOffset)
{
    return Event_PartialWidth(from, to, scale, xOffset);
}

double FTObject::getHeight(double scale)
{
    return Event_Height(scale);
}

double FTObject::getAscent(double scale)
{
    return Event_Ascent(scale);
}

double FTObject::getDescent(double scale)
{
    return getHeight(scale) - getAscent(scale);
}

void FTObject::callScaleChanged()
{
    Event_ScaleChanged();
}

bool FTObject::callConstructContextualMenu(const std::shared_ptr<MenuItem>& menu, int32_t x, int32_t y)
{
    return Event_ConstructContextualMenu(menu, x, y);
}

bool FTObject::callContextualMenuAction(const std::shared_ptr<MenuItem>& chosen)
{
    return Event_ContextualMenuAction(chosen);
}

// ---- Drawing -----------------------------------------------------------------------

void FTObject::drawBackground(FTGraphics& g, int32_t x, int32_t y, int32_t leftEdge, int32_t rightEdge,
                              double top, double height, bool printing, double printScale)
{
    if (getLength() == 0) return;
    Event_PaintBackground(g, x, y, leftEdge, rightEdge, top, height, printing, printScale);
}

void FTObject::drawForeground(FTGraphics& g, int32_t page, int32_t x, int32_t y, int32_t leftEdge,
                              int32_t rightEdge, double spaceBefore, double spaceAfter, bool printing,
                              double printScale)
{
    Event_PaintForeground(g, x, y, leftEdge, rightEdge, spaceBefore, spaceAfter, printing, printScale);
    // Recorded after painting, so a paint handler that asks for the last drawn coordinates still
    // gets the previous ones. Drawing also gives the item a record if it had none.
    Marking& at = madeMarking();
    at.lastDrawnPage = page;
    at.lastDrawnX = x;
    at.lastDrawnY = y;
}

void FTObject::getLastDrawnCoordinates(int32_t& page, int32_t& x, int32_t& y) const
{
    const Marking& at = m_marking.read();
    page = at.lastDrawnPage;
    x = at.lastDrawnX;
    y = at.lastDrawnY;
}

double FTObject::getObjectScale(bool printing, double printScale) const
{
    return printing ? printScale : requireControl().getDisplayScale();
}

FTColor FTObject::getObjectColor() const
{
    const FTColor base = requireControl().getFocusState() ? SystemHighlight() : kUnfocusedSelection;
    // An item with its own background gets a darker highlight.
    return useBackgroundColor() ? Darkened(base) : base;
}

void FTObject::drawObjectBackground(FTGraphics& g, int32_t x, int32_t rightEdge, double top, double height,
                                    bool printing, double printScale)
{
    if (!useBackgroundColor()) return;
    int32_t width = Truncated(getWidth(getObjectScale(printing, printScale), 0.0) + 1.0);
    // Cuts the fill at the right edge: an item at 100 that measures 40 gives 41, and with the edge
    // at 120 it is cut to 20.
    if (rightEdge < x + width) width = rightEdge - x;
    g.SetForeColor(getBackgroundColor());
    g.FillRect(x, Truncated(top), width == 0 ? kEmptyMarkWidth : width, Rounded(height));
}

void FTObject::drawSelectedBackground(FTGraphics& g, int32_t x, int32_t rightEdge, double top, double height,
                                      bool printing)
{
    if (printing || !isSelected()) return;
    const double scale = requireControl().getDisplayScale();
    const int32_t length = getLength();
    // The part of a range inside the item, 0 when none of it is.
    const auto insideWidth = [&](int32_t from, int32_t to) {
        // Clips the stored range, which may reach outside the item. For a selection from 1, the
        // part before it is 1 to 0, which gives width 0 and so starts the highlight at x.
        from = std::max(from, 1);
        to = std::min(to, length);
        return to < from ? 0.0 : getWidth(from, to, scale, 0.0);
    };

    int32_t selectStart = 0;
    int32_t selectEnd = 0;
    getSelection(selectStart, selectEnd);
    const bool emptySelect = isEmptySelect();
    const int32_t startX = x + Truncated(insideWidth(1, selectStart - 1));
    int32_t width = kEmptyMarkWidth;
    if (!emptySelect) {
        const bool whole = selectStart <= 1 && selectEnd >= length;
        width = Truncated(whole ? getWidth(scale, 0.0) : insideWidth(selectStart, selectEnd)) + 1;
        if (rightEdge < x + width) width = rightEdge - x;
    }
    g.SetForeColor(getObjectColor());
    if (!emptySelect) {
        // Keeps the highlight within the item and closes a gap of one pixel at its end. In an item
        // 50 wide, a selection starting 20 in that measures 28 gives width 29 against a rest of
        // 30, and is widened to 30.
        const int32_t rest = Truncated(getWidth(scale, 0.0) - (startX - x));
        width = std::min(rest, width);
        if (width == rest - 1) width = rest;
    }
    // Saved before the fill, which reads the rectangle back, so getSelectionDimensions answers
    // exactly what was painted.
    saveSelectDimensions(startX, Truncated(top), width, Truncated(height));
    const Marking& at = m_marking.read();
    g.FillRect(at.selectX, at.selectY, at.selectWidth, at.selectHeight);
}

void FTObject::drawMark(FTGraphics& g, int32_t width, int32_t x, int32_t y, bool printing, double scale)
{
    if (getLength() == 0 || !marked) return;
    int32_t lineY = y + 1;
    if (printing) {
        // In print the pen and the offset grow with the scale: at scale 4 the line is 8 thick and
        // lies 4 below y. The pen size isn't put back afterwards.
        g.SetPenHeight(Truncated(scale * 2.0));
        g.SetPenWidth(g.PenHeight());
        lineY = Truncated(y + scale);
    } else {
        g.SetPenHeight(2);
    }
    // Has to be a named variable: a temporary would restore the old colour before the line is
    // drawn.
    const ForeColorScope colour(g, getMarkColor());
    g.DrawLine(x, lineY, x + width, lineY);
}

void FTObject::drawUnderline(FTGraphics& g, int32_t width, int32_t x, int32_t y, bool printing, double scale)
{
    if (getLength() == 0 || !underline || width <= 0) return;
    int32_t lineY = y + 1;
    if (printing) {
        g.SetPenHeight(Truncated(scale * 0.75));
        g.SetPenWidth(g.PenHeight());
        lineY = Truncated(y + scale * 2.0);
    } else {
        g.SetPenHeight(1);
        g.SetPenWidth(1);
    }
    const ForeColorScope colour(g, textColor);
    g.DrawLine(x, lineY, x + width, lineY);
}

void FTObject::drawStrikethrough(FTGraphics& g, int32_t width, int32_t x, int32_t y, bool printing,
                                 double scale)
{
    if (getLength() == 0 || !strikeThrough) return;
    const int32_t pen = printing ? Truncated(scale) : 1;
    g.SetPenHeight(pen);
    g.SetPenWidth(pen);
    // Raised above y by a third of the ascent: with y at 100 and an ascent of 12, the line runs at
    // 96.
    const int32_t lineY = Truncated(y - getAscent(scale) / 3.0);
    const ForeColorScope colour(g, textColor);
    g.DrawLine(x, lineY, x + width, lineY);
}

// ---- Output ------------------------------------------------------------------------

void FTObject::getBaseXML(XmlDocument&, const XmlNode& element)
{
    FTKitXml::Attributes attributes;
    baseXmlAttributes(attributes);
    attributes.setOn(element);
}

// Writes only what differs from what readBaseXML assumes for an absent attribute. The background
// and mark colours go out only with their flags, so a colour that isn't in use comes back as
// white.
void FTObject::baseXmlAttributes(FTKitXml::Attributes& attributes)
{
    const QString yes = FTUtilities::booleanToString(true);
    if (useBackgroundColorFlag) {
        attributes.add("bc", FTUtilities::colorToString(getBackgroundColor()));
        attributes.add("bcd", yes);
    }
    if (marked) {
        attributes.add("m", yes);
        attributes.add("mc", FTUtilities::colorToString(getMarkColor()));
    }
    if (strikeThrough) attributes.add("st", yes);
    if (textColor != 0) attributes.add("tc", FTUtilities::colorToString(textColor));
    if (underline) attributes.add("u", yes);
    if (const QString tag = xmlTagText(); !tag.isEmpty()) attributes.add("tg", tag);
}

void FTObject::getXML(XmlDocument&, const XmlNode&) {}

// Lets getXML build its nodes under a throwaway parent and passes on only that parent's children,
// so the parent element itself isn't written.
void FTObject::writeXML(FTKitXml::Writer& writer)
{
    XmlDocument& scratch = writer.scratch();
    const XmlNode parent = scratch.CreateElement(QStringLiteral("parent"));
    getXML(scratch, parent);
    writer.childrenOf(parent);
}

void FTObject::getRTF(RTFWriter& writer)
{
    if (useBackgroundColor()) writer.setBackgroundColor(getBackgroundColor());
}

QString FTObject::getRTF(int32_t, int32_t) const
{
    return {};
}

void FTObject::dump(QStringList& lines) const
{
    const Marking& marks = m_marking.read();
    lines << QStringLiteral("Start Position: %1").arg(startPosition)
          << QStringLiteral("End Position: %1").arg(getEndPosition())
          << QStringLiteral("Select Start: %1").arg(marks.selectStart)
          << QStringLiteral("Select End: %1").arg(marks.selectEnd);
}
