#pragma once

#include "textkit/base/FTBase.h"
#include "textkit/base/FTLazyBlock.h"
#include "textkit/base/FTLazyList.h"
#include "textkit/base/FTSharedValue.h"
#include "textkit/base/FTSmallList.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/lines/FTTextPositions.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <QString>
#include <span>
#include <vector>

class FTInsertionPoint;
class FTLine;
class FTParagraphProxy;
class FTStyleRun;
class FTTab;
class QImage;
class RTFWriter;
class XmlDocument;
class XmlAttributes;
class XmlNode;
namespace FTKitXml {
class Attributes;
class Writer;
} // namespace FTKitXml

// One paragraph of the kit's document: its items in text order (style runs,
// tabs, pictures and inline objects), its attribute record, its own tab
// stops, the lines it was composed into and the page slices that place those
// lines, with caches of what is derived from them.
//
// A paragraph has an id that never changes (the document finds paragraphs by
// it) and an index, its place in the document's list (-1 for copies outside
// any list). Item positions count characters from 1, offsets count the
// characters before a gap from 0 (FTTextPositions). A cache holds -1 (or the
// empty text) while it is not computed; reset drops them all.
class FTParagraph : public FTBase, public std::enable_shared_from_this<FTParagraph>
{
public:
    using Slices = FTSmallList<std::shared_ptr<FTParagraphProxy>>;

    // An empty paragraph at the index, with the template's paragraph style,
    // attribute record, tab stops (copies) and line-ending type. Dirty.
    FTParagraph(FormattedText* control, int32_t index, FTParagraph& templateParagraph);
    // An empty paragraph at the index with the paragraph style of that id applied. Dirty.
    FTParagraph(FormattedText* control, int32_t index, int32_t paragraphStyle);
    ~FTParagraph() override;

    // A detached copy: index -1, a new id, the same style, attributes and tab
    // stops, clones of every item, the same tag (so the same tag dictionary,
    // the paragraph's own from then on). No lines, slices or selection; every
    // cache unset.
    FTBasePtr clone() const override;
    // The same copy to be read once and dropped (written out, measured): a
    // tag record shared with alike paragraphs stays shared rather than
    // becoming the paragraph's own, as nothing is given to the copy.
    FTParagraphPtr readingCopy() const;
    // A reading copy with the paragraph's look alone: the look typing takes
    // at the gap as an empty run (none between two tabs or pictures), or the
    // empty run of an empty paragraph.
    FTParagraphPtr cloneLook(FTParagraphOffset gap) const;
    // An empty run of the look that text typed at the gap takes: the run
    // parked there, else the run that would take the text (the text's before
    // the gap, else after it; after it first when asked); none where typed
    // text makes a run of its own.
    std::shared_ptr<FTStyleRun> typingLook(FTParagraphOffset gap, bool textAfterFirst = false) const;
    // Moves the paragraph and its items to the control and its document.
    void setParent(FormattedText* control) override;
    // The same move, binding the items to the paragraph's control and
    // document directly.
    void changeParent(FormattedText* control);

    // ---- Attributes ----------------------------------------------------------

    int32_t getAbsoluteIndex() const { return absoluteIndex; }
    void setAbsoluteIndex(int32_t index) { absoluteIndex = index; }
    int32_t getId() const { return id; }
    int32_t getAlignment() const { return pa->alignment; }
    double getLineSpacing() const { return pa->lineSpacing; }
    int32_t getParagraphStyle() const { return pa->paragraphStyle; }
    double getAfterParagraphSpace() const { return pa->afterSpace; }
    double getBeforeParagraphSpace() const { return pa->beforeSpace; }
    double getFirstIndent() const { return pa->firstIndent; }
    double getLeftMargin() const { return pa->leftMargin; }
    double getRightMargin() const { return pa->rightMargin; }
    FTColor getBackgroundColor() const { return pa->backgroundColor; }
    bool getPageBreak() const { return pa->pageBreak; }
    FTUtilities::ParagraphAttributes getParagraphAttributes() const { return *pa; }

    // 1 left, 2 centre, 3 right; anything else stores 1. Dirty.
    void setAlignment(int32_t value);
    // A factor above 0; anything else (NaN too) stores 1.0. Dirty.
    void setLineSpacing(double value);
    // Inches, stored as given. Dirty.
    void setAfterSpace(double inches);
    void setBeforeSpace(double inches);
    void setFirstIndent(double inches);
    // Inches, negative stored as 0. Dirty unless the control shows a single view.
    void setLeftMargin(double inches);
    void setRightMargin(double inches);
    // No background (white); neither form marks the paragraph dirty.
    void setBackgroundColor();
    void setBackgroundColor(FTColor colour);
    void setPageBreak(bool flag) { pa.set(&Attributes::pageBreak, flag); }
    // Every member as given: nothing corrected, no cache dropped, not dirty.
    void setParagraphAttributes(const FTUtilities::ParagraphAttributes& attributes) { pa = attributes; }

    // Margins that leave the document's text area no room (their sum at or
    // beyond its width) are repaired by the alignment: left aligned drops the
    // right margin, centred both, right aligned the left one; both go when
    // that is not enough. Then the caches are dropped (not dirty).
    void verifyAttibutes();

    // ---- Paragraph styles ----------------------------------------------------

    // Records the id and takes the document's paragraph style of that id (the
    // default style when none has it): its indents and margins where defined
    // (else 0), its alignment where defined (else 1, stored unchecked), its
    // spaces and line spacing as they are; with applyToItems every item takes
    // its character attributes. Dirty. Only the id when no style is found.
    void setParagraphStyle(int32_t styleId, bool applyToItems);
    // Becomes the source in everything but its items: (with applyStyle first
    // its paragraph style), its line-ending type (with no line-ending style)
    // when it has one, its whole attribute record and copies of its tab stops.
    void copyParagraphStyle(FTParagraph& source, bool applyStyle);
    // The style's paragraph values through the setters, defined or not; its
    // background colour when defined. The style id and the items stay.
    void updateSettings(const FTParagraphStyle& style);

    // ---- Tab stops -----------------------------------------------------------

    // An own stop in position order (after equal positions); the default
    // stops are merged again.
    void addTabStop(int32_t type, double position);
    // Removes every stop; dirty. Nothing for a paragraph without stops.
    void clearTabStops();
    // The own stops and the document's default stops beyond the last own
    // stop (the same objects), merged once: they stay the paragraph's until
    // its own stops change.
    std::vector<FTTabStopPtr> getTabStops();
    // The stop (inches) a tab starting x pixels (scale 1) from the line's start
    // runs to: the first stop beyond x, else the width of the text area.
    double findTabStop(double x);
    // Types a tab at the gap, followed by an empty run formatted like the run
    // before it, so that typing on keeps that format; a look parked at the
    // gap stays before the tab. Dirty.
    void insertTabCharacter(FTParagraphOffset offset);
    // The same with the given tab, which takes the character style of the
    // text before it only when typed.
    void insertTab(FTParagraphOffset offset, const std::shared_ptr<FTTab>& tab, bool typed);
    bool hasTabs() const;

    // ---- Items -----------------------------------------------------------------

    int32_t getItemCount() const { return static_cast<int32_t>(items.size()); }
    // The item at the index; none outside the list.
    FTObjectPtr getItem(int32_t index) const;
    // The same without a share of it, for walks over every item.
    FTObject* itemAt(int32_t index) const
    {
        return index >= 0 && index < getItemCount() ? items[static_cast<size_t>(index)].get() : nullptr;
    }
    // Where the items are held, for walks that ask for them ahead.
    const FTObjectPtr* itemData() const { return items.data(); }
    // The number of characters (cached): a run its characters, a tab or
    // marker 1, a picture 1 while it holds an image. The line ending counts
    // nothing.
    int32_t getLength() const;
    // Keeps items 0 to last (-1 keeps none) and empties the cached texts;
    // nothing else changes (the cached length neither).
    void clearItems(int32_t last);
    // Numbers the items' positions from 1 when they are stale or when forced.
    void updatePositions(bool force);

    // The index of the item holding the character before the gap, scanning
    // from the last item: with preferEmpty an empty item ending at the gap
    // wins. 0 when none holds it, the item count beyond the last item, -1
    // without items.
    int32_t findItem(FTParagraphOffset offset, bool preferEmpty) const;
    // The item holding the character and the character's place in it (from
    // 1): (0, 0) at or before the start, (-1, -1) beyond the text or in a
    // paragraph of one empty item.
    void findRunItem(FTItemPosition position, int32_t& index, int32_t& positionInItem) const;

    // Appends the item: a run of the last run's style merges into it (not
    // dirty); an empty item is refused once there are two items, a picture
    // while the control takes none. Runs lose their line endings.
    void addObject(const FTObjectPtr& item);
    // Appends without any check or mark.
    void addObjectFast(const FTObjectPtr& item);
    // addObject for each, then dirty and numbered.
    void addObjects(const std::vector<FTObjectPtr>& newItems);
    // Takes the other paragraph's line ending and appends its items (the same
    // objects) as takeItems does; numbered and dirty. The other is to be
    // dropped afterwards.
    void addParagraph(FTParagraph& other);
    // Appends the items as addObject does (a run of the last run's style
    // merges into it), empty ones too: the empty run after a tab holds the
    // look typing there takes. Dirty.
    void takeItems(const std::vector<FTObjectPtr>& taken);
    // Appends the text without line endings in the paragraph style's
    // character attributes, each tab becoming a tab item.
    void addText(const QString& text, int32_t textLength);
    // Fills the paragraph with a sample sentence, a few words in each of
    // several character formats, in the font and size (0 or less: the
    // control's); emptied first when asked.
    void addTestItems(bool clearFirst, const QString& fontName, int32_t fontSize);
    // Inserts the item at the index (the count appends; cut to the list);
    // a picture is refused while the control takes none. Dirty.
    void insertObject(int32_t index, const FTObjectPtr& item, bool renumber);
    // Inserts the items at the gap, in their order, cutting a run there; next
    // to a tab or picture they go before a new run in the paragraph style.
    // Items that start with text or bring a look at either end (an empty
    // run) take the place of the look parked at the gap; an object that
    // comes first goes before it, unless a tab or picture follows it.
    // Dirty, then runs merged.
    void insertObjects(FTParagraphOffset offset, const std::vector<FTObjectPtr>& newItems);
    // Types the text at the gap: into the run that holds the character before
    // it (an empty run parked there wins), or the run after a tab or picture;
    // a new unformatted run next to a tab or picture with no run after it.
    // Dirty; the cached texts follow the insertion.
    void insertString(FTParagraphOffset offset, const QString& text);
    // Inserts the picture at the gap, cutting a run there; nothing while the
    // control takes no pictures.
    void insertPicture(FTParagraphOffset offset, const FTPicturePtr& picture);
    // The same with a new picture item of the image.
    void insertPicture(FTParagraphOffset offset, const QImage& image);
    // Removes the character: from its run, or the whole tab or picture.
    // Nothing outside the text. Dirty; the cached texts follow.
    void deleteCharacter(FTItemPosition position);
    // Removes the characters from to to (both included, cut to the text);
    // runs emptied stay until merging. Caches dropped, not dirty.
    void deleteSegment(FTItemPosition from, FTItemPosition to);
    // Cuts the run in two before its character at positionInItem; nothing
    // when nothing follows it, outside the list or for an item that is no run.
    void splitItem(int32_t index, int32_t positionInItem);
    // Cuts the run before the character; the index of the item that starts
    // with it (the item count beyond the text).
    int32_t findAndSplitSegment(FTItemPosition position);
    // The look typing takes at the gap, in place of the empty runs there:
    // an empty run of the look (none: the text beside decides), merged.
    void setLook(FTParagraphOffset gap, const std::shared_ptr<FTStyleRun>& look);
    // A detached copy (as clone) keeping only the characters from to to.
    FTParagraphPtr clone(FTItemPosition from, FTItemPosition to) const;
    // Removes and returns the content from the character on (a run spanning
    // it is split there; dirty). At or past the end: one empty run in the
    // style of the last run (a new run when the last item is none), and the
    // paragraph is left as it is.
    std::vector<FTObjectPtr> getLeftOvers(FTItemPosition position);
    // Removes every item, page slice and line; attributes, tab stops, id and
    // index stay.
    void clear();
    // Merges neighbouring runs of the same style and drops empty runs that
    // carry nothing (dropEmptyRuns), keeping at least one item and a run
    // beside a tab or picture at either end; then numbers the items. One
    // form for one text and its looks, so an edit and its undo meet. Not
    // dirty: text and look stay.
    void optimizeParagraph();
    // Prepares the pictures' data while the control allows background updates.
    void updateData();
    // Shrinks the pictures larger than the text area, keeping their proportions.
    void checkPictureSizes();
    // Tells every item that the display scale changed.
    void notifyChangeScale();

    // -- Whole characters (FTParagraph_Characters.cpp) --
    // A character for editing is what the platform's grapheme boundaries
    // make one (a pair of surrogates, a letter with its combining marks)
    // within one item: the edges of items are edges of characters too.
    // The gap moved off the middle of a character (forward behind it for a
    // direction of 0 or more, else before it); unchanged at an edge.
    FTParagraphOffset wholeCharacterOffset(FTParagraphOffset offset, int32_t direction);
    // The edge after the character that follows the gap (the length at or
    // beyond the end), and the edge before the character that precedes it
    // (0 at or before the start).
    FTParagraphOffset nextCharacterOffset(FTParagraphOffset offset);
    FTParagraphOffset previousCharacterOffset(FTParagraphOffset offset);
    // --

    // ---- Text --------------------------------------------------------------------

    // The items' texts joined (cached per form): a run its characters, a tab a
    // tab, any other item NUL with placeholders and a blank without.
    QString getText(bool withPlaceholders) const;
    // The characters from to to (both included), pictures as blanks: empty
    // when from lies beyond the text or to before from; to beyond the text
    // reaches the end. Not cached.
    QString getText(FTItemPosition from, FTItemPosition to) const;
    // The paragraph's attributes, tab stops and items; an empty paragraph also
    // gives its empty run's character format, so an empty line keeps it.
    void getRTF(RTFWriter& writer);
    // Characters that are no word divider and stand first or right after one (cached).
    int32_t getWordCount() const;
    // Whether some item reports a selection.
    bool hasSelection() const;

    // ---- Lines and page slices ------------------------------------------------------

    int32_t getLineCount() const { return static_cast<int32_t>(lines.size()); }
    // The line at the index; none outside the list.
    std::shared_ptr<FTLine> getLine(int32_t index) const;
    // The characters of lines from to to (both included, cut to the lines).
    int32_t getLineLength(int32_t fromLine, int32_t toLine) const;
    // The line holding the gap, searched from startLine, and the characters
    // of that line before it. A gap at a line's end belongs to the next line
    // with the bias (not after the last line). Beyond the lines: the end of the
    // last line; no lines: line 0, 0.
    void findLine(int32_t startLine, FTParagraphOffset offset, bool bias, int32_t& line,
                  int32_t& offsetInLine) const;

    int32_t getProxyItemCount() const { return static_cast<int32_t>(slices().size()); }
    std::shared_ptr<FTParagraphProxy> getProxyItem(int32_t index) const;
    // The slices in order, for walks over many paragraphs that keep none.
    const Slices& getProxyItems() const { return slices(); }
    // The first slice with the id; none.
    std::shared_ptr<FTParagraphProxy> getProxyById(int32_t proxyId) const;
    // Removes the first slice with the id.
    void removeProxy(int32_t proxyId);
    // Clears every slice on that page or later (-1: all).
    void clearProxies(int32_t page);
    // The lines take their own copies of the runs they show whole, which are
    // the paragraph's own until then: called before a run changes in place or
    // leaves the paragraph, so that no line shows what it did not compose.
    void detachLineRuns();

    // ==== Composition, lines, page slices, caret positions, selection ====================
    // (FTParagraph_Composition.cpp, FTParagraph_Lines.cpp, FTParagraph_Selection.cpp)
    //
    // Composition works in pixels at scale 1: inches × 72, whatever the zoom.

    // Lays a dirty paragraph out again (kind 0); kind 1 only selects the lines
    // of a wholly selected paragraph, kind 2 only deselects them (otherwise
    // kind 1 lays it out too). A clean paragraph keeps everything. Lines before
    // the one before the line holding the restart point are kept.
    void composeLines(int32_t kind);
    // The restart point of the next composition: the smallest offset given
    // since the last one, so each of several insertions is laid out again.
    void setComposeLinesHint(FTParagraphOffset offset);
    // The restart point; -1 when the next composition starts at the first line.
    int32_t getComposeLinesHint() const { return characterInsertionPoint; }
    // Before and after space and every line's height (scale 1).
    void computeHeight();
    // The width of every line but the first (cached), the first line's
    // (indent taken off; wider for a hanging indent), the indent and margins.
    double getWrapWidth();
    double getFirstLineWidth(double scale) const;
    double getFirstIndentWidth(double scale) const;
    double getLeftMarginWidth() const;
    double getRightMarginWidth() const;
    // Every item set on one line, each as if at x 0 (cached).
    double getSingleLineWidth();
    // One slice over every line, replacing all slices.
    void addFullProxy(int32_t page, double composePosition);
    // Appends a slice over the lines; the other slices stay.
    void addPartialProxy(int32_t page, int32_t firstLine, int32_t lastLine, double composePosition);
    // Where one slice stands and the lines it holds.
    struct SlicePlace
    {
        int32_t page = 0;
        int32_t firstLine = 0;
        int32_t lastLine = 0;
        double composePosition = 0.0;
    };
    // Slices at these places, replacing all slices, as clearing them and
    // adding new ones would leave them; the slices there are moved rather
    // than made again, each taking a new id.
    void placeSlices(const std::vector<SlicePlace>& places);

    // The line holding the offset (from line 0) and the characters before it in that line.
    int32_t getInsertionLine(FTParagraphOffset offset, bool bias, int32_t& offsetInLine) const;
    // The offset within the line nearest to x; 0 for a line the paragraph lacks.
    int32_t findOffsetInLine(int32_t line, int32_t x, double scale) const;
    // The x of the position within its line at the display scale, whole
    // pixels, without indent or alignment.
    int32_t getCaretOffset(FTParagraphOffset offset, bool bias) const;
    // The caret's x (with indent and alignment; left as given when its bias
    // puts it at a line's start), y (from the baseline of line lineStart as
    // drawn, with the before space) and ascent. Nothing without lines.
    void getInsertionPoint(int32_t lineStart, const FTInsertionPoint& point, double& x, double& y,
                           double& ascent);
    // How far the line stands right of the text area's left edge at the
    // scale: the first-line indent and the shift of its alignment.
    double getLineShift(int32_t line, double scale) const;
    // The item holding the character before the gap and the characters of it
    // before the gap: (0, 0) at the start, (-1, -1) beyond the text.
    void getIndexOffsetFromPosition(FTParagraphOffset offset, int32_t& index, int32_t& offsetInItem) const;
    // The gap after the item's character (the item's start + offsetInItem - 1);
    // -1 for an item the paragraph lacks.
    int32_t getPosition(int32_t index, int32_t offsetInItem) const;
    // Whether some slice begins with the line of that id.
    bool hasLineId(int32_t lineId) const;
    bool hasPageProxy(int32_t page) const;
    // Asks the memory for what a walk over many paragraphs reads of this
    // one's layout: the heap block of its lines and measures, or, once that
    // has come, its first page slice. Nothing changes.
    void prefetchLayout(bool slice) const
    {
        const Measures* known = lines.findExtra();
        if (!known) return;
        if (!slice)
            __builtin_prefetch(known);
        else if (!known->slices.empty())
            __builtin_prefetch(known->slices.front().get());
    }
    // The page of the first and the last slice; -1 without slices.
    int32_t getFirstProxyPage() const;
    int32_t getLastProxyPage() const;
    // The lines of the next slice on a page with availableHeight pixels left,
    // after the last slice's lines (all slices cleared first when asked):
    // lines are taken while their heights with spaces add up to no more than
    // the room; on a whole empty page the first line is taken whatever its
    // height. False when no line is left or none fits.
    bool getProxyLines(int32_t availableHeight, int32_t& firstLine, int32_t& lastLine, bool clear);
    // The same for a slice that begins with firstLine, whatever the slices are.
    bool getProxyLinesFrom(int32_t firstLine, int32_t availableHeight, int32_t& lastLine) const;
    // A slice from startLine over the lines that fit availableHeight at the
    // display scale (last line -1: to the paragraph's end), not added to the
    // list; none without slices, without room or when the first line does
    // not fit.
    std::shared_ptr<FTParagraphProxy> getProxy(int32_t startLine, int32_t availableHeight,
                                               bool withBeforeSpace, double composePosition);
    // The composed height (scale 1), with or without the before space.
    double getHeight(bool withBeforeSpace);
    // The lines fromLine to toLine at the scale, with the before space when
    // asked and the after space when toLine is the last line; 0 for no lines.
    double getHeight(bool withBeforeSpace, int32_t fromLine, int32_t toLine, double scale) const;
    // The same at scale 1; for all the lines as kept from the composition,
    // since pagination asks it of every later paragraph when a keystroke
    // moves them, and reading each line again costs a cache miss.
    double getSliceHeight(bool withBeforeSpace, int32_t fromLine, int32_t toLine) const;
    // From line fromLine - 1's baseline to line toLine's at the display scale,
    // without line spacing; 0 when toLine < fromLine.
    double getBaseLineOffset(int32_t fromLine, int32_t toLine) const;
    // The before and after space in pixels at scale 1 (cached).
    double getBeforeParagraphSpaceLength();
    double getAfterParagraphSpaceLength();

    // Selects the characters from to to (item positions) on top of what is
    // selected; the paragraph mark too when the range reaches past the text
    // (never in the document's last paragraph). Dirty.
    void selectSegment(FTItemPosition from, FTItemPosition to);
    // Every character and the mark. Dirty.
    void selectAll();
    // Nothing selected (dirty when something was); allowed while selections
    // are inhibited.
    void deselectAll();
    bool isSelected() const { return selected; }
    bool isAllSelected() const;
    bool isFirstPositionSelected() const;
    bool isLastPositionSelected() const;
    // Where the selection starts and ends, as paragraph offsets.
    int32_t getSelectionStartOffset() const;
    int32_t getSelectionEndOffset() const;
    // Whether some item has the picture's id.
    bool containsPicture(const FTPicture& picture) const;
    // The position of the item that is the picture itself; -1.
    int32_t findOffsetOfPicture(const FTPicture& picture) const;
    // The index of the first item ending at or after the character (the item
    // count when none does).
    int32_t findPictureItem(FTItemPosition position) const;
    // The picture drawn under the point of the control; none.
    FTPicturePtr findPictureItem(int32_t x, int32_t y) const;
    FTPicturePtr hasResizeModePicture() const;
    // Whether the item holding the character before the gap is a picture.
    bool isOffsetPicture(FTParagraphOffset offset) const;
    // Ends the resize mode of every picture in it (dirty for each).
    void deselectResizePictures();

    // ---- Dirty state and caches ---------------------------------------------------------

    // Registers the index with the control's document for composition, drops
    // the caches and marks the lines and the item positions stale; the next
    // composition starts from the first line.
    void makeDirty();
    // The same for an edit that changed nothing before the offset: the next
    // composition may keep the lines before it (setComposeLinesHint).
    void makeDirtyFrom(FTParagraphOffset offset);
    bool isDirty() const { return dirty; }
    // With live spell checking on: to be checked again when it has characters.
    void makeSpellingDirty();
    bool isSpellingDirty() const { return spellingDirty; }
    // -- Spelling (FTParagraph_Spelling.cpp) --
    // A paragraph with text that is not blank: its marks cleared, its text
    // handed to the host, the words the host names marked; when some were
    // marked it is dirty and, with update, the control recomposes and redraws.
    void spellCheckParagraph(bool update);
    // Marks (or clears) the characters from start to end (1-based, both
    // included) on the runs, when some run from the one at start on differs.
    void changeMisspelledWord(int32_t start, int32_t end, bool misspelled);
    // Every run's mark cleared; dirty.
    void clearMisspelledIndicators();
    // --
    // Drops the items' and the paragraph's measurements and texts; the
    // height, lines, slices and dirty state stay.
    void reset();

    // Whether the paragraph mark is selected; the page slice hands it to line drawing.
    bool isPilcrowSelected() const { return selectPilcrow; }

    // ---- Kit XML ("FTParagraph") --------------------------------------------------------

    // Fills the element, made in the XML document, with the paragraph's
    // attributes, its items' elements and its host tag; the runs are merged first.
    void getXML(XmlDocument& document, const XmlNode& element);
    // The same element written straight as text.
    void writeXML(FTKitXml::Writer& writer);
    // Reads a whole paragraph into this new one: its attributes, tag, tab
    // stops and items (they take the place of the new paragraph's empty run).
    void addXmlNode(const XmlNode& element);
    // Inserts the element's items at the gap; the paragraph takes the
    // element's attributes and tab stops only with withAttributes. An empty
    // paragraph loses its empty run first. The characters inserted, pictures
    // left out while the control takes none. Items readXmlItems already read
    // from the element are taken (moved) instead of reading it again.
    int32_t insertXmlNode(const XmlNode& element, FTParagraphOffset offset, bool withAttributes,
                          std::vector<FTObjectPtr>* items = nullptr);
    // The items the element's children read to, the host asked for those
    // the kit does not know.
    std::vector<FTObjectPtr> readXmlItems(const XmlNode& element);
    // The characters insertXmlNode would insert of the items.
    int32_t takenLength(const std::vector<FTObjectPtr>& items);
    // The paragraph, cut behind what the element inserted, takes the look
    // the element brings at its end, which the items after the cut took
    // away: an empty paragraph the empty runs of an element without text
    // (the look typing there takes), any other the element's last item when
    // that is an empty run (the look after a tab or picture at the end).
    void takeEmptyLook(const XmlNode& element);

    // ==== Character formatting (FTParagraph_Formatting.cpp) ===================================
    //
    // Each family has a whole form, over every item it concerns, which marks
    // the paragraph dirty, and a range form over the characters from to to
    // (from 1, both included; 0 stands for the start), whose runs are cut at
    // the range's ends first. Text colour, font, size and style objects reach
    // style runs only; the character style by id reaches runs and tabs; the
    // others every item.

    void changeColor(FTColor colour);
    void changeColor(FTItemPosition from, FTItemPosition to, FTColor colour);
    void changeFont(const QString& name);
    void changeFont(FTItemPosition from, FTItemPosition to, const QString& name);
    void changeSize(int32_t size);
    void changeSize(FTItemPosition from, FTItemPosition to, int32_t size);
    // Kinds as FTObject::changeStyle takes them.
    void changeStyle(int32_t kind, bool on);
    void changeStyle(FTItemPosition from, FTItemPosition to, int32_t kind, bool on);
    // Without a colour the mark goes; its colour stays.
    void changeMark();
    void changeMark(FTItemPosition from, FTItemPosition to);
    void changeMark(FTColor colour);
    void changeMark(FTItemPosition from, FTItemPosition to, FTColor colour);
    // Without a colour the background goes out of force; its colour stays.
    void changeBackgroundColor();
    void changeBackgroundColor(FTItemPosition from, FTItemPosition to);
    void changeBackgroundColor(FTColor colour);
    void changeBackgroundColor(FTItemPosition from, FTItemPosition to, FTColor colour);
    // Runs take the document's character style (0: their own look back);
    // tabs keep the id.
    void changeCharacterStyle(int32_t styleId);
    void changeCharacterStyle(FTItemPosition from, FTItemPosition to, int32_t styleId);
    void updateWithStyle(const FTCharacterStyle& style);
    void updateWithStyle(FTItemPosition from, FTItemPosition to, const FTCharacterStyle& style);
    // The look of the run holding the character before the offset (the first
    // item at 0 or less) into the given run; nothing when no run holds it.
    void copyStyleAtOffset(int32_t offset, FTStyleRun& run) const;

    // ---- Comparison and diagnostics ---------------------------------------------------------

    // 0 when both hold the same text (letter case aside) in runs of the same
    // styles, -1 otherwise or for none. Merges both paragraphs' runs first.
    int32_t operator_compare(FTParagraph* other);
    // The index between two rules, then each item's lines.
    QString dump() const;
    // Walks the lines, slices and items; reports nothing.
    void audit() override;

private:
    // The element's attributes before the host tag, in their order; the
    // runs are merged first.
    void xmlAttributes(FTKitXml::Attributes& attributes);
    // Kit XML steps: the attributes "as" to "eol_style" and "ps"; the tab
    // stops of "ts" in place of every stop; the item of a child element
    // (none: refused or unknown, already reported).
    void addXMLParagraphAttributes(const XmlAttributes& attributes);
    void addXMLTabstops(const XmlAttributes& attributes);
    FTObjectPtr createXmlItem(const XmlNode& child);
    // addObject without the marks: whether the item went in as an item of
    // its own (not refused, not merged), which addObject then marks.
    bool appendObject(const FTObjectPtr& item);

    // The formatting families' walks: every item, or the items of the range
    // after setupChange cut them (nothing when it refuses).
    void changeAllItems(const std::function<void(FTObject&)>& change);
    void changeItemRange(FTItemPosition from, FTItemPosition to,
                         const std::function<void(FTObject&)>& change);

    // Lets the kit's checks reach the private steps below.
    friend struct FTParagraphInternals;

    // Run merging's first pass: the empty runs that hold no look of their own.
    void dropEmptyRuns();

    // Cuts runs so that the characters from to to are exactly items first to
    // last; false, with nothing marked, when there is nothing to change. An
    // empty paragraph answers its one item.
    bool setupChange(FTItemPosition from, FTItemPosition to, int32_t& first, int32_t& last);
    // Sets the stop of every tab from the item (and its character from
    // startInItem) to the paragraph's end, measuring at scale 1.
    void populateTabs(int32_t startItem, int32_t startInItem);
    // Sets the tab's position to the stop after x; its x in pixels at scale 1.
    double runTabToStop(FTTab& tab, double x);
    // The width of a tab standing before the item with only empty runs or
    // pictures between them; 0 otherwise.
    int32_t isPreviousItemTab(int32_t index) const;
    // A character at or below the blank, or none.
    static bool isSpace(const QString& character);

    // clone, and readingCopy without linkTag; the same without items.
    FTParagraphPtr duplicate(bool linkTag) const;
    FTParagraphPtr itemlessCopy(bool linkTag) const;
    // Steps shared by both constructors: the defaults, the id and one empty run.
    void construct(int32_t index);
    // The document the control holds now (FTException without control or document).
    FTDocument& controlDocument() const;
    // The item itself for pictures (shared with the lines), a clone otherwise.
    static FTObjectPtr cloneItem(const FTObjectPtr& item);
    // Keeps lines 0 to the index and drops the rest (-1 or less: all).
    void clearLines(int32_t last);
    // A new empty run with the character attributes of the paragraph's style.
    std::shared_ptr<FTStyleRun> newParagraphStyleRun();
    // Inserts at the index, appending past the end.
    void insertItemAt(int32_t index, const FTObjectPtr& item);
    // Where the item at the index starts in the cached texts.
    int32_t textBefore(int32_t index) const;
    // The cached texts with the text put in at the gap, or the characters
    // removed there, when they were built before the edit.
    void keepTextCaches(QString plain, QString withPictures, int32_t at, const QString& inserted,
                        int32_t removed);
    // The document's default stops are the paragraph's from the first tab
    // set from them until its own stops change.
    void mergeDefaultTabStops();
    void unmergeDefaultTabStops();
    // The merged default stops beyond the last own stop (none before the merge).
    std::span<const FTTabStopPtr> mergedDefaultTabStops() const;
    // The own stops and the merged ones, as they are.
    std::vector<FTTabStopPtr> tabStopList() const;

    // ==== Composition steps (FTParagraph_Composition.cpp) ===================================

    // The line from the character at position on (advanced past it); none
    // when nothing is left or the width is 0 or less.
    // The text with objects that line breaking reads.
    QString breakingText();
    // text is breakingText (a single line reads none).
    std::shared_ptr<FTLine> parseLine(const QString& text, int32_t& position, double width, bool first);
    // The last item position from the start that fits the width.
    void findEndPosition(int32_t startItem, int32_t startOffset, int32_t& endItem, int32_t& endOffset,
                         double width);
    // A line that is not the paragraph's first starts behind its blanks (not
    // right aligned). Each step raises reach to the farthest position it read.
    void trimStartPosition(const QString& text, int32_t& startItem, int32_t& startOffset,
                           int32_t& reach) const;
    // Moves the end to a permitted break, taking in the blanks that the next
    // line would skip.
    void trimEndPosition(const QString& text, int32_t startItem, int32_t startOffset, int32_t& endItem,
                         int32_t& endOffset, int32_t& reach) const;
    // The break rule on the text with objects (positions from 1): where a
    // line from start whose last fitting character is last ends.
    int32_t breakPosition(const QString& text, int32_t start, int32_t last, int32_t& reach) const;
    // A new line holding the pieces of the items from start to end.
    std::shared_ptr<FTLine> getSubRun(int32_t startItem, int32_t startOffset, int32_t endItem,
                                      int32_t endOffset);
    // What the line of a paragraph with nothing to lay out shows: the first
    // item, the paragraph's own run when no other line holds it.
    FTObjectPtr firstItemLook();
    // Gives every line the alignment and its start offset.
    void trimLines();
    // findRunItem's answer, found by bisection over the numbered items.
    void locateCharacter(int32_t position, int32_t& index, int32_t& positionInItem) const;
    // The grapheme edge next to the gap in the direction (the gap itself at
    // an edge when `strict` is false), read from the text around it.
    int32_t graphemeEdge(int32_t gap, int32_t direction, bool strict) const;
    // populateTabs for one line: the tabs up to the first item that reaches
    // the width (later tabs get their stops from their own line).
    void populateLineTabs(int32_t startItem, int32_t startInItem, double width);
    // What line breaking measures: runs from their running widths, other
    // items by their events (a tab from where it stands).
    static double breakingWidth(const FTObjectPtr& item, int32_t from, int32_t to, double x);
    static double breakingWidth(const FTObjectPtr& item, double x);

    // The small members first and what most paragraphs never make apart, so
    // that a long text's paragraphs weigh little more than they hold.
    int32_t absoluteIndex = 0;
    int32_t characterInsertionPoint = 0;
    int32_t id = 0;
    mutable int32_t length = -1;
    mutable int32_t wordCountCache = -1;
    // Flags in one byte: with them the paragraph fits a smaller heap block.
    bool addDefaultTabStops : 1 = true;
    bool dirty : 1 = false;
    bool positionsChanged : 1 = false;
    bool selected : 1 = false;
    bool spellingDirty : 1 = false;
    bool selectPilcrow : 1 = false;
    // Some line holds a run of the paragraph itself.
    bool linesShareRuns : 1 = false;
    std::vector<FTObjectPtr> items;
    using Attributes = FTUtilities::ParagraphAttributes;
    // A new paragraph's attributes, shared by all that keep them.
    static const FTSharedValue<Attributes>& NewAttributes();
    FTSharedValue<Attributes> pa{NewAttributes()};
    // What few paragraphs of a long text hold, kept apart: the texts
    // without and with picture placeholders once asked for (the paragraph
    // being typed in), the own tab stops and the document's default stops as
    // merged, a list shared with every paragraph that merged the same.
    struct Rare
    {
        // Apart again: a paragraph of a long text with stops asks for its text seldom.
        std::unique_ptr<std::array<QString, 2>> texts;
        std::vector<FTTabStopPtr> ownStops;
        std::shared_ptr<const std::vector<FTTabStopPtr>> mergedStops;
    };
    mutable FTLazyBlock<Rare> rare;
    // The kept text, made empty when missing.
    QString& cachedText(bool withPictures) const;
    // The kept text or, when none is kept, the empty text.
    const QString& keptText(bool withPictures) const;
    QString takeCachedText(bool withPictures);
    // The items' texts joined, without keeping them.
    QString joinedText(bool withPictures) const;
    void dropTexts() const;
    void dropTabStops();
    // Lets the block go once it holds nothing.
    void dropRareWhenEmpty() const;
    // What composing measured and the page slices over the lines, made with
    // the lines (in their heap block): a paragraph never laid out holds none
    // of it. -1 stands for not measured.
    struct Measures
    {
        double height = -1.0;
        // getHeight(without and with the before space, all lines, 1) when
        // last composed, for wholeHeightsLines lines and a tag band of
        // wholeHeightsTag; -1 lines after a reset.
        std::array<double, 2> wholeHeights{};
        double singleLineWidth = -1.0;
        int32_t wholeHeightsLines = -1;
        // The band is 0 or 15: a float holds it, and the record a smaller block.
        float wholeHeightsTag = 0.0F;
        Slices slices;
    };
    FTLazyList<std::shared_ptr<FTLine>, Measures, FTSmallList<std::shared_ptr<FTLine>>> lines;
    const Slices& slices() const { return lines.readExtra().slices; }
    Slices& editSlices() { return lines.extra().slices; }
};
