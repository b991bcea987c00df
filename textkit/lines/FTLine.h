#pragma once

#include "textkit/base/FTBase.h"
#include "textkit/base/FTSmallList.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <QString>
#include <utility>
#include <vector>

class FTStyleRun;

// One composed line of a paragraph: the pieces of the paragraph's items that
// fall on it, in text order (a run it shows whole and a picture are the
// paragraph's own objects, a run it cuts is a copy), with its type (1 first,
// 2 middle, 3 last, 4 only line), the paragraph spaces it carries (inches)
// and its line spacing.
//
// It measures itself at any scale (the tallest item's ascent and height are
// kept per scale, the width at scale 1 only; the caches assume that the
// items' metrics do not change once measured), trims underline, strikethrough
// and mark off the blanks at its two ends, numbers its items' line positions
// from 0, draws itself and answers what was drawn where.
class FTLine : public FTBase
{
public:
    // A middle line holding one empty style run with an id of its own.
    FTLine(FormattedText* control, double lineSpacing);
    // A line without items, with room for count of them, for addObject to fill.
    FTLine(FormattedText* control, double lineSpacing, size_t count);

    // ---- Items ------------------------------------------------------------------

    // Appends the item; the first item added replaces the empty run the line
    // was made with (any lone empty run, in fact).
    void addObject(const FTObjectPtr& item);
    // Takes a copy of every run it shares with its paragraph, so that the
    // paragraph may change its runs in place while the line stays as it was
    // composed (it is still drawn, or kept by the next composition).
    void ownSharedRuns();
    int32_t getItemCount() const { return static_cast<int32_t>(items.size()); }
    // The item at the index; none outside the list.
    FTObjectPtr getItem(int32_t index) const;
    // The item holding the character at the line position (from 0): at the
    // boundary of two items the later one; never an empty item; none at or
    // beyond the length.
    FTObjectPtr getItemFromOffset(int32_t offset) const;
    bool hasTabs() const;
    // Whether some item has the picture's id.
    bool containsPicture(const FTPicture& picture) const;
    // Without characters, or every item empty (strictly: runs of no
    // characters; loosely: runs of white space only).
    bool isEmpty(bool strict) const;
    // The items' plain texts (a picture a blank), built afresh each time.
    QString getText() const;
    // A debugging form: texts, "<tab-W>" with the tab's width, "<picture>".
    QString dump() const;

    // ---- Type, spacing, place ---------------------------------------------------

    int32_t getId() const { return id; }
    // The number of characters of the items added.
    int32_t getLength() const { return length; }
    // The paragraph offset of the line's first character (set by trim).
    int32_t getLineStart() const { return lineStart; }
    int32_t getLineType() const { return lineType; }
    double getLineSpacing() const { return lineSpacing; }
    void setLineSpacing(double factor) { lineSpacing = factor; }
    // The type with the before and after space (inches) it carries.
    void setLineType(int32_t type, double before, double after);
    double getBeforeSpace() const { return beforeSpace; }
    double getAfterSpace() const { return afterSpace; }

    // Stores the start, takes underline, strikethrough and mark off the
    // blanks at either end (splitting a run where its blanks meet its text)
    // and numbers the items. A second trim changes nothing.
    void trim(int32_t start);
    // Numbers the items' line positions from 0 without gaps.
    void updateLinePositions();
    // The farthest paragraph position (from 1) that composition read to lay
    // the line out, beyond the text when it read to the paragraph's end: an
    // insertion behind it leaves the line as it is. Unknown: the largest number.
    int32_t getComposedReach() const { return composedReach; }
    void setComposedReach(int32_t position) { composedReach = position; }
    // Gives every picture the descent of the line's text (its deepest run),
    // or 5 % of its tallest picture when the runs reach no depth.
    void computeDecent();

    // ---- Metrics (pixels at the scale) -------------------------------------------

    // The tallest item's ascent; neither tags nor line spacing enter it.
    double getAscent(double scale);
    // From the line's top to its baseline as drawn.
    double baselineDrop(bool withBeforeSpace, double scale);
    // (The tallest item's height + the style-run tag band) × line spacing.
    double getHeight(double scale);
    // Height minus ascent, not below 0: spacing and tags lie below the text.
    double getDescent(double scale);
    // The height with the after space and, when asked, the before space.
    double getLineHeight(bool withBeforeSpace, double scale);
    // Every item at the x where it starts (tabs reach their stops).
    double getWidth(double scale);
    // Within a pixel or so a character of the width, for what a drawing may reach.
    double getNearWidth(double scale);
    // The width of the line's first characters (cut to the length).
    double getOffsetWidth(int32_t offset, double scale);
    // The ascent of the item holding the offset (the earlier at a boundary),
    // the first item's past the items.
    double getOffsetAscent(int32_t offset, double scale);

    // ---- Drawing and what was drawn -----------------------------------------------

    // Draws the item backgrounds, the paragraph mark and its selection box,
    // then the item foregrounds, the top at y and the first item at x (a
    // left-aligned first line moved by the indent); the height taken, whole
    // pixels. The scale is the print scale when printing, the display scale
    // otherwise; items always receive the given one.
    int32_t draw(FTGraphics& g, bool withBeforeSpace, int32_t firstIndent, int32_t page, double x, double y,
                 int32_t leftEdge, int32_t rightEdge, int32_t alignment, bool printing, double scale,
                 bool lastParagraph, bool markSelected);
    // The item backgrounds and, unless printing or in the document's last
    // paragraph, the paragraph mark; the line height, whole pixels.
    int32_t drawBackgrounds(FTGraphics& g, double x, double y, int32_t leftEdge, int32_t rightEdge,
                            bool withBeforeSpace, bool printing, double scale);
    void drawForegrounds(FTGraphics& g, int32_t page, double x, double baseline, int32_t leftEdge,
                         int32_t rightEdge, bool printing, double scale);
    // Whether draw from x may reach into the columns from left to right:
    // within a margin of the items' width (what hangs past them, and text
    // drawn up to a pixel a character wider than it measures).
    bool mayReach(double x, double left, double right, double scale);
    // Whether a picture is among the items (it remembers where it was drawn).
    bool holdsPicture() const;
    // Whether draw from x would place an item, or the paragraph mark after
    // them, at a fraction of a pixel strictly between from and to.
    bool startsAtAFractionWithin(int32_t firstIndent, double x, int32_t alignment, double from, double to);
    // Where the last drawing put the first item and the baseline.
    void getDrawnPosition(int32_t& x, int32_t& y) const;
    int32_t getYPos() const { return yPos; }

    // What a press finds on the line: the offset, and whether its caret
    // stands at the front of the character after it (where the text turns
    // direction, an offset has a caret at either side of the turn).
    struct Hit
    {
        int32_t offset = 0;
        bool leading = false;
    };
    // The offset within the line nearest to x (pixels from the line's start):
    // from the middle of a character on, the offset after it; -1 left of the
    // line; at or past the end the length, or the length + 1 on a last line.
    // The front of a line after a soft break is leading: its caret stands on
    // this line. Where the text turns direction, the caret at the side of the
    // letter under x that x is nearer; left of the line the one drawn at its
    // left, -1 where that is the line's start; past its visual end the line's
    // end (leading where its caret stands apart, at that end).
    // Carets stand no farther right than limit (a tab may reach past the
    // text's right edge, where the caret stops).
    int32_t findOffset(double x, double scale, double limit = std::numeric_limits<double>::max());
    Hit findHit(double x, double scale, double limit = std::numeric_limits<double>::max());
    // Where the caret of the offset stands (pixels from the line's start):
    // where the character before it ends as it runs; leading, where the text
    // turns direction there, where the character after it begins, and at the
    // end of a last line whose text ends turned, where the paragraph mark
    // follows the text.
    double getCaretPlace(int32_t offset, bool leading, double scale);
    // The characters drawn between two places (their middles strictly
    // between), as offsets [first, end) of the line; first == end when none
    // is; none when they are not one stretch of the text, and on a line that
    // does not turn direction (the offsets between are what lies between).
    std::optional<std::pair<int32_t, int32_t>> findDrawnBetween(double from, double to, double scale);
    // Where the picture was last drawn (left edge, baseline); false and 0, 0
    // when the line does not hold it.
    bool findPictureCoordinates(const FTPicture& picture, int32_t& x, int32_t& y) const;
    // The rectangle the selected items covered when last drawn; false, x and
    // y at the largest whole number, without a selected item.
    bool getSelectionDimensions(int32_t& x, int32_t& y, int32_t& width, int32_t& height) const;
    // A last line whose paragraph mark was drawn selected, or a selected item.
    bool isLineSelected() const;
    bool isFirstPositionSelected() const;
    bool isLastPositionSelected() const;
    void selectAll();
    void deselectAll();

private:
    // The places between whole characters of the line, from 0 to its length.
    std::vector<int32_t> characterEdges();
    // Whether some run of the line has characters that run right to left.
    bool holdsTurnedText(double scale);
    // A character of the line as drawn: its offsets [first, end) and where
    // it begins and ends as it runs; and the stretches its glyphs cover
    // (a character's units may be set apart, and a mark may hang past its
    // letter).
    struct Letter
    {
        int32_t first = 0;
        int32_t end = 0;
        double front = 0.0;
        double back = 0.0;
        // Only joiners and marks, set in the glyphs of a letter beside them.
        bool joinerOnly = false;
    };
    struct LetterPiece
    {
        double left = 0.0;
        double right = 0.0;
        int32_t letter = 0;
    };
    struct DrawnLetters
    {
        std::vector<Letter> letters;
        std::vector<LetterPiece> pieces;
    };
    // The line's characters in text order.
    DrawnLetters drawnLetters(double scale);
    // A place a caret of the offset may stand at: where the character before
    // it ends, or (leading) where the one after it begins, that letter's own
    // (an index of the letters; the line's start is its first letter's); the
    // end of a last line has one where the paragraph mark follows the text,
    // no letter's.
    struct CaretCandidate
    {
        int32_t offset = 0;
        bool leading = false;
        double place = 0.0;
        int32_t letter = -1;
    };
    // Every caret place of the line, by offset, the trailing one first; a
    // leading one only where it stands apart.
    std::vector<CaretCandidate> caretCandidates(const std::vector<Letter>& letters, double scale,
                                                double limit);
    // Where the character at the offset begins as it runs; none at or past
    // the items' end.
    std::optional<double> leadingEdge(int32_t offset, double scale);
    // Where the paragraph mark of a last line follows the text, where that
    // is apart from the caret behind its last character; none elsewhere.
    std::optional<double> endMarkPlace(double scale);
    // Whether an offset's caret where the character after it begins stands
    // apart from where the one before it ends.
    static bool turnsAt(double front, double trailing);
    // Where the characters from first to end (offsets of the line) are drawn.
    std::pair<double, double> drawnSpan(int32_t first, int32_t end, double scale);
    // The hit on a line that holds such characters.
    Hit findTurnedHit(double x, double scale, double limit);
    // The letter drawn under x (of a joiner and the letter whose glyphs it
    // shares, the letter); -1 where none is.
    static int32_t letterUnder(const DrawnLetters& drawn, double x);
    // The offset under x on a line whose characters all run left to right.
    int32_t findLeftToRightOffset(double x, double scale, double limit);
    // The offset, or past the characters of no width that begin a line
    // after a soft break when it is the line's start.
    int32_t passWidthlessStart(int32_t offset, double scale);
    // The run at the index as the line's own, copied first while the
    // paragraph holds it too; none for another item.
    FTStyleRun* ownRun(int32_t index);
    // The trimming rules for one item; true when the pass is done.
    bool handleLeadingSpaces(int32_t index);
    bool handleTrailingSpaces(int32_t index);
    // The paragraph mark (last and only lines): whether it shows (its box or
    // glyph is drawn after the items), its selection box and glyph.
    bool showsPilcrow() const;
    void handlePilcrow(FTGraphics& g, int32_t x, int32_t y, int32_t height, double scale);
    double drawingScale(bool printing, double scale) const;
    // Where draw puts the first item of a line drawn from x.
    double firstItemX(int32_t firstIndent, double x, int32_t alignment) const;

    // The carets of an offset closer than this are one place: carets are
    // drawn at whole pixels, and a run is placed at its width's whole pixels.
    static constexpr double kCaretsApart = 1.0;

    // Largest first, so that no padding falls between: a long document has
    // a line object for every line.
    FTSmallList<FTObjectPtr> items;
    double afterSpace = 0.0;
    double ascent = -1.0;
    double ascentScale = 0.0;
    double beforeSpace = 0.0;
    double height = -1.0;
    double heightScale = 0.0;
    double lineSpacing = 1.0;
    double width = -1.0;
    int32_t composedReach = std::numeric_limits<int32_t>::max();
    int32_t id = 0;
    int32_t length = 0;
    int32_t lineStart = 0;
    int32_t xPos = 0;
    int32_t yPos = 0;
    int32_t lineType = 2;
    bool drawBeforeSpace = false;
    bool endOfDoc = false;
    bool selectPilcrow = false;
};
