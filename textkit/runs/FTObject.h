#pragma once

#include "framework/XmlNode.h"
#include "textkit/base/FTBase.h"
#include "textkit/base/FTLazyBlock.h"

#include <cstdint>
#include <memory>
#include <QString>
#include <QStringList>

class FTGraphics;
class MenuItem;
class RTFWriter;
class XmlDocument;
namespace FTKitXml {
class Attributes;
class Writer;
} // namespace FTKitXml

// The base of every item a paragraph holds: style runs, tabs and inline
// objects. It keeps the item's place in its paragraph (positions from 1) and
// in its composed line (positions from 0), its selection in positions local
// to the item (from 1, -1 for none), its colours and decoration lines, and
// where it was last drawn. Measuring and painting go through the Event_ hooks
// a subclass overrides; a hook left alone answers its neutral value (0,
// false, nothing drawn). On its own the base is one character wide and
// measures nothing.
class FTObject : public FTBase
{
public:
    // With newID the item takes the next identifier of the kit's counter,
    // otherwise 0. FTException without a control.
    FTObject(FormattedText* control, bool newID);
    // The same, then the base item attributes of a kit XML item element.
    FTObject(FormattedText* control, const XmlNode& element, bool newID);
    // The same of the element's attributes taken once.
    FTObject(FormattedText* control, const XmlAttributes& attributes, bool newID);

    // Every item kind returns a new item of its own kind; the bare base
    // makes none (FTBase's clone).
    using FTBase::copy;

    int32_t getId() const { return id; }

    // ---- Text and length (one character in the base) ------------------------

    virtual int32_t getLength() const { return 1; }
    // The NUL character when flag is set (line breaking, comparison), a blank
    // otherwise (word counting, spelling).
    virtual QString getText(bool flag) const;
    virtual QString getText(int32_t from, int32_t to) const;
    virtual QString getCharacter(int32_t position) const;
    virtual void insertText(int32_t offset, const QString& text);
    virtual void deleteText(int32_t position);
    virtual bool isEmpty(bool strict) const;
    virtual bool isMonolithic() const { return true; }
    virtual bool isResizable() const { return false; }
    virtual bool isSame(FTObject& other);
    // Drops cached measurements; nothing to drop in the base.
    virtual void reset() {}
    // The last position from `from` on that fits the width; 0 in the base:
    // the item does not fit and the line ends before it.
    virtual int32_t seekEndPosition(int32_t from, int32_t availableWidth);

    // ---- Positions -------------------------------------------------------------

    void setPosition(int32_t position);
    int32_t getStartPosition() const { return startPosition; }
    // The last position the item covers: always from its start and its
    // length now, so a length changed since the paragraph numbered its items
    // never leaves a stale end behind.
    int32_t getEndPosition() const { return startPosition + getLength() - 1; }
    void setLinePosition(int32_t position);
    int32_t getStartLinePosition() const { return lineStartPosition; }
    int32_t getEndLinePosition() const { return lineStartPosition + getLength() - 1; }
    void setTrimSide(int32_t value);
    int32_t getTrimSide() const { return m_marking.read().trimSide; }

    // ---- Selection, local to the item --------------------------------------

    void selectSegment(int32_t from, int32_t to);
    void selectAll();
    void clearSelection();
    void deselectAll();
    void setEmptySelect(bool empty);
    bool isEmptySelect() const { return m_marking.read().emptySelect; }
    void getSelection(int32_t& start, int32_t& end) const;
    bool isSelected() const
    {
        const Marking* marks = m_marking.find();
        return marks && (marks->selectEnd != -1 || marks->emptySelect);
    }
    bool isFirstPositionSelected() const { return m_marking.read().selectStart == 1; }
    bool isLastPositionSelected() const { return m_marking.read().selectEnd >= getLength(); }
    void saveSelectDimensions(int32_t x, int32_t y, int32_t width, int32_t height);
    void getSelectionDimensions(int32_t& x, int32_t& y, int32_t& width, int32_t& height) const;
    // Keep the selection in step with text removed from the item: positions
    // 1 to position - 1 (deleteLeft), after position (deleteRight), from..to
    // (deleteMid). Items that hold text also remove the characters.
    virtual void deleteLeft(int32_t position);
    virtual void deleteMid(int32_t from, int32_t to);
    virtual void deleteRight(int32_t position);

    // ---- Attributes ------------------------------------------------------------

    // Takes the background out of force; the colour is kept.
    void changeBackgroundColor() { useBackgroundColorFlag = false; }
    void changeBackgroundColor(FTColor colour);
    bool useBackgroundColor() const { return useBackgroundColorFlag; }
    FTColor getBackgroundColor() const;
    void changeColor(FTColor colour) { textColor = colour; }
    // Takes the mark off; the colour is kept.
    void changeMark() { marked = false; }
    void changeMark(FTColor colour);
    // The mark's colour, kept whether or not the mark is on.
    FTColor getMarkColor() const;
    void setMarkColor(FTColor colour);
    // Style kinds: 0 plain, 1 bold, 2 italic, 3 underline, 4 strikethrough,
    // 5 superscript, 6 subscript. The base handles plain, underline and
    // strikethrough.
    virtual void changeStyle(int32_t kind, bool on);
    bool hasLines() const { return underline || strikeThrough || marked; }
    // Takes back the state a clone of it kept: its formatting, selection and,
    // for a subclass that copies more, that too.
    void restoreFrom(const FTObject& snapshot) { snapshot.copy(*this); }
    void clearLines();
    // Takes what the style defines (a paragraph style is a character style
    // too); the base takes the background colour. Nothing for none.
    virtual void updateWithStyle(const FTCharacterStyle* style);

    // ---- Measuring and host events ---------------------------------------------

    double getWidth(double scale, double xOffset);
    double getFullWidth(double scale, double xOffset);
    double getWidth(int32_t from, int32_t to, double scale, double xOffset);
    // Within a pixel or so a character of the width, for what a drawing may
    // reach; the width itself where nothing cheaper is known.
    virtual double getNearWidth(double scale, double xOffset) { return getWidth(scale, xOffset); }
    double getHeight(double scale);
    double getAscent(double scale);
    double getDescent(double scale);
    void callScaleChanged();
    // The contextual menu is a menu-model entry: an item may fill it (true
    // shows it) and carry out the entry chosen from it (true: handled).
    bool callConstructContextualMenu(const std::shared_ptr<MenuItem>& menu, int32_t x, int32_t y);
    bool callContextualMenuAction(const std::shared_ptr<MenuItem>& chosen);

    // ---- Drawing -------------------------------------------------------------------

    // Raises PaintBackground unless the item has no characters.
    void drawBackground(FTGraphics& g, int32_t x, int32_t y, int32_t leftEdge, int32_t rightEdge, double top,
                        double height, bool printing, double printScale);
    // Raises PaintForeground, then records page, x and baseline y.
    void drawForeground(FTGraphics& g, int32_t page, int32_t x, int32_t y, int32_t leftEdge,
                        int32_t rightEdge, double spaceBefore, double spaceAfter, bool printing,
                        double printScale);
    void getLastDrawnCoordinates(int32_t& page, int32_t& x, int32_t& y) const;

    // The print scale when printing, the control's display scale otherwise.
    double getObjectScale(bool printing, double printScale) const;
    // The selection colour: the system's highlight while the control has the
    // focus, light grey otherwise; darker by 50 per channel (not below 0) on an
    // item with its own background.
    FTColor getObjectColor() const;
    void drawObjectBackground(FTGraphics& g, int32_t x, int32_t rightEdge, double top, double height,
                              bool printing, double printScale);
    // Highlights the selected characters and records the rectangle. Cut
    // pieces can hold a selection reaching past their ends; only the
    // characters inside the item are measured.
    void drawSelectedBackground(FTGraphics& g, int32_t x, int32_t rightEdge, double top, double height,
                                bool printing);
    void drawMark(FTGraphics& g, int32_t width, int32_t x, int32_t y, bool printing, double scale);
    void drawUnderline(FTGraphics& g, int32_t width, int32_t x, int32_t y, bool printing, double scale);
    void drawStrikethrough(FTGraphics& g, int32_t width, int32_t x, int32_t y, bool printing, double scale);

    // ---- Output --------------------------------------------------------------------

    // The base attributes every item element carries, in their fixed order.
    void getBaseXML(XmlDocument& document, const XmlNode& element);
    // The same attributes as name and value, for writing them straight as text.
    void baseXmlAttributes(FTKitXml::Attributes& attributes);
    // Appends the item's element to the parent; nothing in the base.
    virtual void getXML(XmlDocument& document, const XmlNode& parent);
    // Writes what getXML appends, straight as text: through getXML in a
    // scratch tree unless the item writes itself.
    virtual void writeXML(FTKitXml::Writer& writer);
    // The background colour when in force; runs and tabs write their own
    // group around it.
    virtual void getRTF(RTFWriter& writer);
    virtual QString getRTF(int32_t from, int32_t to) const;
    virtual void dump(QStringList& lines) const;

protected:
    // Copies the item values into the target (tag, positions, selection,
    // colours, lines, id); not the line positions or the last drawing.
    virtual void copy(FTObject& target) const;

    // The item events. Arguments as drawBackground and drawForeground give
    // them; x offset is the item's distance from its line's start.
    virtual double Event_Ascent(double /*scale*/) { return 0.0; }
    virtual bool Event_ConstructContextualMenu(const std::shared_ptr<MenuItem>& /*menu*/, int32_t /*x*/,
                                               int32_t /*y*/)
    {
        return false;
    }
    virtual bool Event_ContextualMenuAction(const std::shared_ptr<MenuItem>& /*chosen*/) { return false; }
    virtual double Event_Height(double /*scale*/) { return 0.0; }
    virtual void Event_PaintBackground(FTGraphics& /*g*/, int32_t /*x*/, int32_t /*y*/, int32_t /*leftEdge*/,
                                       int32_t /*rightEdge*/, double /*top*/, double /*height*/,
                                       bool /*printing*/, double /*printScale*/)
    {
    }
    virtual void Event_PaintForeground(FTGraphics& /*g*/, int32_t /*x*/, int32_t /*y*/, int32_t /*leftEdge*/,
                                       int32_t /*rightEdge*/, double /*spaceBefore*/, double /*spaceAfter*/,
                                       bool /*printing*/, double /*printScale*/)
    {
    }
    virtual double Event_PartialWidth(int32_t /*from*/, int32_t /*to*/, double /*scale*/, double /*xOffset*/)
    {
        return 0.0;
    }
    virtual void Event_ScaleChanged() {}
    virtual double Event_Width(double /*scale*/, double /*xOffset*/) { return 0.0; }

private:
    void readBaseXML(const XmlAttributes& attributes);

    // Sets the selection ends; none (-1) makes no marking block.
    void setSelectionEnds(int32_t start, int32_t end);
    void setBackgroundColorValue(FTColor colour);

    // The selection, the trim side, where the item was last drawn with its
    // highlight and the background and mark colours: made when first set,
    // as most items of a long text are never selected, trimmed, drawn or
    // given a colour of those.
    struct Marking
    {
        int32_t selectStart = -1;
        int32_t selectEnd = -1;
        int32_t trimSide = 0;
        int32_t selectX = 0;
        int32_t selectY = 0;
        int32_t selectWidth = 0;
        int32_t selectHeight = 0;
        int32_t lastDrawnPage = 0;
        int32_t lastDrawnX = -11;
        int32_t lastDrawnY = 0;
        FTColor backgroundColor = 0xFFFFFF;
        FTColor markColor = 0;
        bool emptySelect = false;
    };
    // The block, made now with the colours the item shows without one.
    Marking& madeMarking();

    // In this order, the flags last, so that a long text's items weigh no
    // more than they hold: a subclass's own members fill the bytes behind
    // the flags' byte.
    FTLazyBlock<Marking> m_marking;
    int32_t id = 0;
    int32_t startPosition = 0;
    int32_t lineStartPosition = 0;

public:
    // Public: the kit reads and sets these directly.
    FTColor textColor = 0;
    bool marked : 1 = false;
    bool strikeThrough : 1 = false;
    bool underline : 1 = false;

private:
    bool useBackgroundColorFlag : 1 = false;
    // Without a marking block the mark colour is black or, as kit XML
    // reads an item without one, white.
    bool whiteMarkColor : 1 = false;
};
