#pragma once

#include "library/core/VizuInterfaces.h"
#include "textkit/base/FTBase.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/document/FTDirtyIndexes.h"
#include "textkit/document/FTParagraphTotals.h"
#include "textkit/document/FTStyleTable.h"
#include "textkit/lines/FTTextPositions.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <set>
#include <vector>

class FTInsertionPoint;
class FTParagraphProxy;
class FTSegment;
class FTSpecialChar;
class FTSpellCheckTimer;
class FTStyleRun;
class FTUpdateDataTimer;
class QPrinter;
class XmlDocument;
class XmlNode;
using XmlDocumentPtr = std::shared_ptr<XmlDocument>;

// The kit's document behind one control: the ordered paragraphs, the named
// character and paragraph styles with the default paragraph style, the
// default tab stops, the caret and the selection ends, the page geometry, and
// what the layout keeps between calls (pages, paragraphs to compose again,
// the picture being resized, two background timers).
//
// Made by create, with its control and the colour around the pages; it starts
// with no paragraph and no page. The control resets it to one empty paragraph
// when it opens. Lengths are inches unless a name says otherwise; a length on
// a page is inches × 72 whatever the resolution.
class FTDocument : public FTBase,
                   public VizuCloneObj,
                   public VizuEqualsObj,
                   public std::enable_shared_from_this<FTDocument>
{
    struct ConstructionKey
    {
    };

public:
    // Which end of the selection follows the caret while the selection is
    // extended from the keyboard.
    enum class AnchorTag : int32_t { Left = 0, Right = 1, None = 2 };

    // A complete document for the control: page 8.5 by 11 inches, margins of
    // 1 inch, resolution 72, a page gap of 10 pixels, white pages, border
    // shades of the background colour, the default paragraph style, the caret
    // at paragraph 0, offset 0, both timers made and stopped.
    static FTDocumentPtr create(FormattedText* control, FTColor backgroundColor);
    FTDocument(ConstructionKey, FormattedText* control);
    ~FTDocument() override;

    // ---- Positions -------------------------------------------------------------

    // New positions of this document with bias False: a copy of the
    // position's paragraph and offset, or the two numbers (negative ones
    // raised to 0).
    FTInsertionOffsetPtr newInsertionOffset(const FTInsertionOffset& position);
    FTInsertionOffsetPtr newInsertionOffset(int32_t paragraphIndex, int32_t offset);

    // ---- Paragraph list ----------------------------------------------------------

    int32_t getParagraphCount() const { return static_cast<int32_t>(paragraphs.size()); }
    // The paragraph at the index; none outside the list.
    FTParagraphPtr getParagraph(int32_t index) const;
    // The same without a share of it, for walks over every paragraph.
    FTParagraph* paragraphAt(int32_t index) const
    {
        return index >= 0 && index < getParagraphCount() ? paragraphs[static_cast<size_t>(index)].get()
                                                         : nullptr;
    }
    FTParagraphPtr getNextParagraph(int32_t index) const { return getParagraph(index + 1); }
    FTParagraphPtr getPreviousParagraph(int32_t index) const { return getParagraph(index - 1); }
    // The index a paragraph appended now gets: the number of paragraphs.
    int32_t getNextAbsoluteIndex() const { return getParagraphCount(); }
    // The document-wide character position where the paragraph starts, found
    // by id (the document's length for one not in the list).
    int32_t getParagraphStart(const FTParagraph& paragraph) const;
    // The lengths of the paragraphs before the index; FTException for an
    // index past the number of paragraphs.
    int32_t getParagraphStart(int32_t index) const;
    // Sums over the paragraphs: characters, composed lines, words.
    int32_t getLength() const;
    int32_t getLineCount() const;
    int32_t getWordCount() const;

    // A new paragraph right after the given one, made from it (style,
    // attributes, tab stops, line-ending type), or at the end in the default
    // paragraph style; in the list and dirty. FTException, before anything
    // changes, when the given one's index lies past the list.
    FTParagraphPtr addNewParagraph(FTParagraph* after);
    // A new empty paragraph in the default paragraph style at the top.
    FTParagraphPtr insertNewParagraph();
    // Splits the position's paragraph at its offset; none (nothing changed)
    // when the paragraph does not exist.
    FTParagraphPtr insertNewParagraph(const FTInsertionOffset& position);
    // Splits the paragraph at the offset (never inside a surrogate pair): the
    // second half, made from the first, takes the content after the offset
    // (one empty run in the style of the last run when there is none) and the
    // caret at its start. Returns the second half.
    FTParagraphPtr insertNewParagraph(FTParagraph& paragraph, int32_t offset);
    // Takes the paragraph at the index out after handing its line ending to
    // the one before it (not from the first); the indexes behind it are left
    // for the caller to renumber. FTException outside the list.
    void removeParagraph(int32_t index);
    // Removes the first paragraph with the id and renumbers; nothing for an
    // unknown id.
    void deleteParagraph(int32_t paragraphId);
    // Merges the next paragraph into the one at the index, which ends with the
    // next one's line ending; nothing without a next paragraph.
    void combineParagraphs(int32_t index);
    // Clears and drops every paragraph.
    void clearParagraphs();
    // Gives every paragraph from the start index on its place as index.
    void updateParagraphIndexes(int32_t start);
    void optimizeAllParagraphs();

    // ---- Named styles and default tab stops ---------------------------------------

    // Stores the style under its id (character styles) or its name, letter
    // case aside (paragraph styles), replacing the one stored under the same
    // key. FTException for none.
    void addCharacterStyle(const FTCharacterStylePtr& style);
    void addParagraphStyle(const FTParagraphStylePtr& style);
    FTCharacterStylePtr getCharacterStyle(int32_t styleId) const;
    // The first stored style with the name, letter case aside; none.
    FTCharacterStylePtr getCharacterStyle(const QString& name) const;
    bool hasCharacterStyle(const QString& name) const;
    void clearCharacterStyles();
    // The first stored style with the id, or the one stored under the name;
    // the default paragraph style when none is found.
    FTParagraphStylePtr getParagraphStyle(int32_t styleId) const;
    FTParagraphStylePtr getParagraphStyle(const QString& name) const;
    // Whether a style is stored under the name (the default style does not count).
    bool hasParagraphStyle(const QString& name) const;
    // Empties the table; the default paragraph style stays.
    void clearParagraphStyles();
    // Replaces the default paragraph style as it is (none allowed).
    void setDefaultParagraphStyle(const FTParagraphStylePtr& style);
    FTParagraphStylePtr getDefaultParagraphStyle() const { return defaultParagraphStyle; }
    // The document's own list, in position order.
    const std::vector<FTTabStopPtr>& getDefaultTabStops() const { return defaultTabStops; }
    // The stops as they stand now, one copy shared by every paragraph that
    // merges them before the list changes.
    std::shared_ptr<const std::vector<FTTabStopPtr>> shareDefaultTabStops() const;
    // One default stop in position order (after equal positions); not dirty.
    void addDefaultTabStop(int32_t type, double position);
    // Rebuilds the default stops at the spacing, page width / spacing + 5 of
    // them (none for a spacing of 0 or less), and marks every paragraph dirty.
    void addDefaultTabStops(int32_t type, double spacing);

    // ---- Caret and selection ---------------------------------------------------------

    std::shared_ptr<FTInsertionPoint> getInsertionPoint() const { return insertionPoint; }
    // A copy of the caret's position.
    FTInsertionOffsetPtr getInsertionOffset() const;
    // Moves the caret (nothing for none); the forms with numbers or a
    // paragraph set bias False.
    void setInsertionPoint(const FTInsertionOffset* position, bool recalculate);
    void setInsertionPoint(int32_t paragraphIndex, int32_t offset, bool recalculate);
    void setInsertionPoint(const FTParagraph* paragraph, int32_t offset, bool recalculate);
    // Resets the caret and, with paragraphs, puts it at the start of the first.
    void resetInsertionCaret();
    // Whether a selection is stored (withParagraphs: or some paragraph reports
    // a selected item).
    bool isSelected(bool withParagraphs) const;
    // Copies of the selection's ends, always set: at paragraph 0, offset 0
    // without a selection (ask isSelected first).
    void getSelectionRange(FTInsertionOffsetPtr& start, FTInsertionOffsetPtr& end) const;
    AnchorTag getAnchor() const { return anchor; }
    // Never in resize mode: a chosen picture is neither a selection nor a drag.
    bool isInResizeMode() const { return false; }
    // The picture chosen for resizing, its paragraph and the handle under the
    // pointer (0 after a choice, -1 after leaving resize mode); none so far.
    int32_t getResizeHandle() const { return resizeHandle; }
    FTParagraphPtr getResizeParagraph() const { return resizeParagraph; }
    FTPicturePtr getResizePicture() const { return resizePicture; }

    // ---- Pictures: fitting and the resize state --------------------------------------

    // Unless the host takes the picture (InsertImage), shrinks a picture wider
    // or taller than the text area at scale 1 by the smaller of the two
    // ratios, keeping its proportions; never enlarges one.
    void checkPicture(const FTPicturePtr& picture);
    // Every paragraph, first to last, shrinks its pictures into the text area.
    void checkPictureSizes();
    // Forgets the resize picture, its paragraph and handle (0); the picture
    // keeps its own resize flag.
    void clearResizePicture();

    // ---- Page geometry ------------------------------------------------------------------

    double getPageWidth() const { return docMargins.pageWidth; }
    double getPageHeight() const { return docMargins.pageHeight; }
    double getTopMargin() const { return margins.top; }
    double getBottomMargin() const { return margins.bottom; }
    double getLeftMargin() const { return margins.left; }
    double getRightMargin() const { return margins.right; }
    FTUtilities::DisplayMargins getDisplayMargins() const { return margins; }
    FTUtilities::DocumentMargins getDocumentMargins() const { return docMargins; }
    int32_t getPageSpace() const { return pageSpace; }
    FTColor getPageBackgroundColor() const { return pageBackgroundColor; }
    double getResolution() const { return resolution; }
    std::shared_ptr<QPrinter> getPrinterSetup() const { return printer; }
    // The control's margin guide switch and colour.
    bool showMarginGuides() const;
    FTColor getMarginGuideColor() const;
    int32_t getNumberOfPages() const { return static_cast<int32_t>(pages.size()); }
    // The page at the index; none outside the list.
    FTPagePtr getPage(int32_t index) const;

    // The text area: page width minus the side margins, page height minus
    // top and bottom (inches); its width in whole inches, fraction dropped.
    double getMarginWidth() const;
    double getMarginHeight() const;
    int32_t getDocumentWidth() const;
    // Lengths on the page (72 per inch).
    double getPageWidthLength() const;
    // The page height in page view, the normal view's page length otherwise.
    int32_t getPageHeightLength() const;
    double getTopMarginWidth() const;
    double getBottomMarginWidth() const;
    double getLeftMarginWidth() const;
    double getRightMarginWidth() const;
    // Where the page starts in display lengths: page × (page height × scale +
    // the unscaled gap), the fraction dropped once.
    int32_t getPageTop(int32_t page, double scale) const;
    // The same at the control's scale.
    int32_t getStartOfPageDistance(int32_t page) const;
    // The whole document as displayed: every page with its gap (page view),
    // or the page length scaled down but never up plus the scaled top and
    // bottom margins (other views).
    double getTotalPageLength() const;

    // Each stores its one value; nothing is marked.
    void setTopMargin(double inches) { margins.top = inches; }
    void setBottomMargin(double inches) { margins.bottom = inches; }
    void setLeftMargin(double inches) { margins.left = inches; }
    void setRightMargin(double inches) { margins.right = inches; }
    // The four margins, then every paragraph dirty.
    void setMargins(double left, double right, double top, double bottom);
    void setMargins(const FTUtilities::DisplayMargins& value);
    // Replaces the margins; nothing is marked.
    void setDisplayMargins(const FTUtilities::DisplayMargins& value) { margins = value; }
    void setPageWidth(double inches) { docMargins.pageWidth = inches; }
    void setPageHeight(double inches) { docMargins.pageHeight = inches; }
    // The page size, then the clipping page follows it.
    void setPageSize(double width, double height);
    void setDocumentMargins(const FTUtilities::DocumentMargins& value);
    void setNormalViewLength(double inches) { normalViewPageHeight = inches; }
    void setPageSpace(int32_t pixels) { pageSpace = pixels; }
    void setPageBackgroundColor(FTColor colour) { pageBackgroundColor = colour; }
    void setResolution(int32_t value) { resolution = value; }
    // Keeps nothing: printing adds no offsets to the margins.
    void setPrintMarginOffsets(double left, double right, double top, double bottom);
    // Replaces the control only; the document link and every other object
    // keep theirs.
    void setParentControl(FormattedText* control);
    // One of the seven page border shades, 0 darkest.
    FTColor getPageBorderColor(int32_t index) const;

    // The off-screen page: one page at the display scale in page view, the
    // display area over the scale when zoomed out in other views, at least 1
    // by 1; a new picture only when the size changes.
    void adjustClippingPage();
    const QImage& getClippingPage() const { return clippingPage; }

    // ---- Composition marks, layout and timers ---------------------------------------------

    // The set of paragraph indexes to compose again; an index outside the
    // list is not added.
    void setDirtyParagraph(int32_t index);
    void setCleanParagraph(int32_t index);
    void clearDirtyParagraphs() { dirtyIndexes.clear(); }
    bool hasDirtyParagraphs() const { return !dirtyIndexes.empty(); }
    // Ascending.
    std::vector<int32_t> getDirtyIndexes() const;
    // Empties the set, then every paragraph marks itself.
    void markAllParagraphsDirty();
    // The set rebuilt from the paragraphs' own dirty flags.
    void scanForDirtyParagraphs();
    void markAllPagesDirty()
    {
        allPagesDirty = true;
        redrawDamage.all = true;
    }
    bool areAllPagesDirty() const { return allPagesDirty; }
    // What composing changed on the pages since the control last drew: the
    // paragraphs whose lines were broken again where they stood (every line
    // as tall as before, so nothing else moved), or everything.
    struct RedrawDamage
    {
        bool all = true;
        std::vector<int32_t> paragraphs;
        // Outside page view, one paragraph whose lines changed height: what
        // follows it moved by the difference of its drawn heights.
        struct Moved
        {
            int32_t paragraph = -1;
            int32_t heightBefore = 0;
            int32_t heightAfter = 0;
        };
        std::optional<Moved> moved;
        // Page view: lines moved over the pages, so every page from this one
        // on is drawn again whole.
        int32_t pagesFrom = INT32_MAX;
    };
    const RedrawDamage& getRedrawDamage() const { return redrawDamage; }
    // The control drew everything that changed.
    void clearRedrawDamage()
    {
        redrawDamage.all = false;
        redrawDamage.paragraphs.clear();
        redrawDamage.moved.reset();
        redrawDamage.pagesFrom = INT32_MAX;
    }
    // -- Spelling marks (FTDocument_SpellCheckMarks.cpp) --
    // With live spell checking on: every paragraph of the dirty set that still
    // exists is to be checked again; nothing otherwise.
    void markDirtyParagraphsForSpellCheck();
    // --
    // Composes what is dirty in the view form of the control (page view:
    // lines, slices and pages; other views: lines and the one page), then
    // puts a caret without a paragraph at the start of the first one and
    // lets the caret find its slice. Nothing while pages draw: the slices
    // they walk stay as they are, and what is dirty waits for the next update.
    void compose(int32_t hint);
    // Whether the pages are drawing.
    bool isDrawing() const { return drawingDepth > 0; }
    // Empties every page and the list.
    void clearPages();
    // An empty page for the number: an existing one cleared, else the host's
    // NewPage answer or a new page, appended and numbered with its place.
    // Without force, an existing page 1 or later whose follower already
    // begins with the line after it is not reused (none).
    FTPagePtr addNewPage(int32_t pageNumber, bool force);

    // The data and spell-check timers (25 ms and 1 ms, made stopped).
    FTUpdateDataTimer* getUpdateDataTimer() const { return updateDataTimer.get(); }
    FTSpellCheckTimer* getSpellCheckTimer() const { return spellCheckTimer.get(); }
    void restartUpdateData();
    // Stops both timers, cuts their link to the document and drops them.
    void releaseThreads();
    // Clears every page and paragraph and lets go of everything the document
    // holds, its control included; the timers are to be released first.
    void dispose();

    // ---- Kit XML version strings ----------------------------------------------------------

    QString getXMLCreator() const { return xmlCreator; }
    QString getXMLDocumentTag() const { return xmlDocumentTag; }
    QString getXMLFileType() const { return xmlFileType; }
    QString getXMLFileVersion() const { return xmlFileVersion; }
    void setXMLCreator(const QString& value) { xmlCreator = value; }
    void setXMLDocumentTag(const QString& value) { xmlDocumentTag = value; }
    void setXMLFileType(const QString& value) { xmlFileType = value; }
    void setXMLFileVersion(const QString& value) { xmlFileVersion = value; }

    // ---- Kit XML ----------------------------------------------------------------------------

    // A document of a host's class, one that overrides the XML hooks, made as
    // create makes one. Its constructor takes this class's construction key
    // (as a deduced type) and the control, and hands both on.
    template <typename Document>
    static std::shared_ptr<Document> createAs(FormattedText* control, FTColor backgroundColor)
    {
        auto document = std::make_shared<Document>(ConstructionKey(), control);
        document->construct(backgroundColor);
        return document;
    }

    // The whole document: version block, page attributes, both style lists
    // and every paragraph; SaveXML is raised before the text is made.
    QString getXML();
    // -- Kit XML of a range (FTDocument_XMLRange.cpp) --
    // The range as getXML writes the document, with getSegment's paragraphs
    // and no SaveXML: none when either end is missing or unset or from comes
    // after to. An empty range (both ends at one place) holds its
    // paragraph's look: one paragraph with its attributes, tab stops and
    // line ending, and no item but the empty run of an empty paragraph.
    QString getXML(const FTInsertionOffset* from, const FTInsertionOffset* to);
    // The same as UTF-8, as records keep it: half the weight of the text.
    QByteArray getXmlBytes(const FTInsertionOffset* from, const FTInsertionOffset* to);
    // The same UTF-8 handed over in pieces while it is written (each the
    // taker's to keep; their order is the text's), so that a long range is
    // never held whole.
    using XmlPieces = std::function<void(QByteArray piece)>;
    void getXmlPieces(const FTInsertionOffset* from, const FTInsertionOffset* to, const XmlPieces& take);
    // The selection's ends, or two copies of the caret without one: the
    // range getSelectedXML writes.
    void selectionOrCaret(FTInsertionOffsetPtr& from, FTInsertionOffsetPtr& to);
    // The selection's kit XML with copies of its ends; without a selection
    // the look at the caret (getXML of the empty range) and two copies of
    // the caret's position.
    QString getSelectedXML(FTInsertionOffsetPtr& from, FTInsertionOffsetPtr& to);
    QByteArray getSelectedXmlBytes(FTInsertionOffsetPtr& from, FTInsertionOffsetPtr& to);
    // --
    // Replaces every paragraph (and, where the text holds them, the version
    // texts, page attributes and styles) and puts the caret at the start. A
    // text without paragraphs leaves one empty paragraph. Text that is not
    // kit XML, or an error while reading, leaves one empty paragraph and is
    // passed on.
    void setXML(const QString& text);
    // Inserts the paragraphs of kit XML at the caret: the first joins the
    // caret's paragraph, which takes its attributes when forced, when more
    // follow and the caret stands at the paragraph's start, or for a single
    // paragraph when asked; every further one becomes a paragraph of its
    // own. The text is parsed before anything changes (XmlException). Over
    // a selection, kit XML that brings no character (no paragraph, or a lone
    // one that keeps the caret paragraph's attributes and whose items hold
    // none) changes nothing and keeps the selection: false then.
    bool insertXmlString(const QString& text, bool applySingleParagraphAttributes,
                         bool forceFirstParagraphAttributes);
    // The same of the UTF-8 bytes getXmlBytes wrote.
    void insertXmlString(const QByteArray& utf8, bool applySingleParagraphAttributes,
                         bool forceFirstParagraphAttributes);
    // The tree up to the style lists: root, "version", "FTDocument",
    // "ParagraphStyles" (the default style first) and "CharacterStyles".
    void createXmlDocument(XmlDocumentPtr& xml, XmlNode& root);
    void getXMLVersionAttributes(const XmlNode& element) const;
    void getXMLDocumentAttributes(const XmlNode& element) const;
    void getXMLParagraphStyleAttributes(XmlDocument& xml, const XmlNode& container) const;
    void getXMLCharacterStyleAttributes(XmlDocument& xml, const XmlNode& container) const;
    // The readers of the root's children.
    void xmlHandleVersion(const XmlNode& element);
    void xmlHandleDocument(const XmlNode& element);
    void xmlHandleParagraphStyle(const XmlNode& container);
    void xmlHandleCharacterStyle(const XmlNode& container);
    void xmlHandleAddParagraphs(const XmlNode& container);
    // firstItems: the first element's items, read already.
    void xmlHandleInsertParagraphs(const XmlNode& container, bool applySingleParagraphAttributes,
                                   bool forceFirstParagraphAttributes,
                                   std::vector<FTObjectPtr>* firstItems = nullptr);
    // Inserts copies of the fragment's paragraphs at the caret as a paste
    // does, by way of the kit XML a control of the call's own writes for them
    // (one empty paragraph for an empty fragment). The fragment's paragraphs
    // end bound to this document's control.
    void insertSegment(FTSegment& segment);

    // ---- RTF (FTDocument_RTF.cpp) ------------------------------------------------------------

    // The whole document as RTF: the character styles, then the paragraph
    // styles (the default style is not among them), the page size and
    // margins, then every paragraph.
    QString getRTF();
    // The range's paragraphs as RTF (the first and the last cut at the ends)
    // with the whole document's styles and page; no paragraph when either end
    // is missing or unset or from is not before to.
    QString getRTF(const FTInsertionOffset* from, const FTInsertionOffset* to);
    // Reads the RTF text into the document from the caret's paragraph on
    // (the document is not emptied), takes the text's page description and
    // styles, and puts the caret at the start. False, logged, when the text
    // had to be given up: what was read stays. A run-time error while reading
    // leaves one empty paragraph and is passed on.
    bool setRTF(const QString& text);
    // The same for RTF as bytes, as a file holds it ("\bin" data included).
    bool setRTF(const QByteArray& text);
    // RTF is not inserted into a document: always false, nothing changes.
    bool insertRtfString(const QString& text);

private:
    // The RTF of the paragraphs with the document's styles and page.
    QString rtfText(const std::vector<FTParagraphPtr>& source) const;

public:
    // ---- Copy, comparison and diagnostics ---------------------------------------------------

    // The other control's paragraphs appended behind this document's end, by
    // way of kit XML. FTException, before anything changes, for a document
    // without paragraphs; after the caret moved, for a control without document.
    void appendFTC(FormattedText* control);
    // A new document for the control (its own defaults and empty style
    // tables) holding copies of every paragraph; nothing is composed.
    FTDocumentPtr clone(FormattedText* control) const;
    // The same for the document's own control.
    FTBasePtr clone() const override;
    std::shared_ptr<VizuCloneObj> Clone() override;
    // 0 when both hold equal paragraphs in the same order, -1 otherwise;
    // merges both documents' runs. FTException for none.
    int32_t operator_compare(FTDocument* other);
    bool Equals(const std::shared_ptr<VizuEqualsObj>& other) override;
    // Reaches every paragraph with its first and last page slice, then every
    // page; FTException for a paragraph without slice.
    void audit() override;
    // Every paragraph's dump, each followed by an empty line.
    QString dump() const;

    // ==== Editing: inserting, deleting, plain text and segments, range formatting,
    // ==== selection attribute queries (FTDocument_Inserting.cpp, _Deleting.cpp,
    // ==== _Segments.cpp, _RangeFormatting.cpp, _SelectionAttributes.cpp)
    //
    // An edit at the caret takes a caret beyond its paragraph's text as its
    // paragraph's end. An edit that replaces the selection deletes it first
    // without asking the delete guard: the control asks it.

    // -- Inserting --
    // Inserts the text at the caret in the style (none: the look around the
    // caret): a lone tab becomes a tab item, each line ending (CR LF as one)
    // splits the paragraph, the split one ending with a paragraph break (CR)
    // or a line break (LF) of the style's id while the last new paragraph
    // keeps the break the paragraph had. Each line ending logs a warning.
    void insertString(const QString& text, const FTCharacterStyle* style);
    // Splits the caret's paragraph: the first half ends with the type and the
    // style's id, the second with the break the paragraph had; typing goes on
    // in the style at the second half's start.
    void insertLineEnding(int32_t type, const FTCharacterStyle* style);
    // A tab item at the position; the caret one past it.
    void insertTabCharacter(const FTInsertionOffset& position);
    // Splits the position's paragraph; the second half starts a page.
    void insertPageBreak(const FTInsertionOffset& position);
    // The item at the caret, the caret past it; false when nothing landed (a
    // paragraph refuses pictures its control does not allow).
    bool insertObject(const FTObjectPtr& object);
    // Inserts nothing: pictures reach the document through insertObject.
    void insertPicture(const FTPicturePtr& picture);
    // Wraps a picture that is not null in a new item for insertPicture.
    void insertPicture(const QImage& picture);
    // An empty run at the offset, kept while empty, with the look of the run
    // there and the style laid over it; nothing for no style or beside a tab,
    // picture or marker.
    void insertStyleAtInsertion(FTParagraph& paragraph, int32_t offset, const FTCharacterStyle* style);

    // -- Deleting --
    // One empty paragraph in the default paragraph style on one page; styles,
    // tab stops, margins and page settings stay. Composed.
    void deleteAll();
    // Backspace (forward false) or forward delete at the caret; at a
    // paragraph's start or end the two paragraphs join, keeping the second's
    // line ending, and removed receives what an undo needs to split them
    // again: a paragraph without text made from the one that went, ending
    // with the break the join took out, whose two items are empty runs with
    // the looks of the kept and the gone paragraph where they were empty.
    // True then, false otherwise.
    bool deleteCharacter(bool forward, FTParagraphPtr& removed);
    // Removes the characters between the positions (swapped when reversed);
    // across paragraphs one paragraph stays, ending with the last one's break.
    // Caret and selection stay.
    void deleteSegment(const FTInsertionOffset* from, const FTInsertionOffset* to);
    // Deletes the selection; the caret at its start, nothing selected. Composed.
    void deleteSelected();

    // -- Plain text and segments --
    // Every paragraph's text, a CR between paragraphs.
    QString getText() const;
    // The text between the positions; empty when either is missing.
    QString getText(const FTInsertionOffset* from, const FTInsertionOffset* to) const;
    // getCharacter: with the word boundaries below.
    // Copies of the range's paragraphs, the ends cut; empty unless both
    // positions are given, exist and from comes first.
    std::shared_ptr<FTSegment> getSegment(const FTInsertionOffset* from, const FTInsertionOffset* to) const;
    // The document's own markers in document order.
    std::vector<std::shared_ptr<FTSpecialChar>> getSpecialChars() const;
    // The text cut into runs of text and line endings (CR LF as one), in
    // order, none empty.
    QStringList segmentString(const QString& text) const;
    // The same pieces handed over one at a time until the visitor answers
    // false: a long text is not held a second time in pieces.
    static void forEachSegment(const QString& text, const std::function<bool(const QString& piece)>& visit);
    // One paragraph in the default style per line (none ends with an IDML
    // break; tabs become tab items); the caret at the start. Not composed.
    void setText(const QString& text);

    // -- Range formatting --
    // The characters between start and end (swapped when reversed; nothing
    // when equal or when a paragraph is missing) take the attribute.
    void changeBackgroundColor(const FTInsertionOffset& start, const FTInsertionOffset& end);
    void changeBackgroundColor(const FTInsertionOffset& start, const FTInsertionOffset& end, FTColor colour);
    void changeMark(const FTInsertionOffset& start, const FTInsertionOffset& end);
    void changeMark(const FTInsertionOffset& start, const FTInsertionOffset& end, FTColor colour);
    void changeTextColor(const FTInsertionOffset& start, const FTInsertionOffset& end, FTColor colour);
    void changeFont(const QString& name, const FTInsertionOffset& start, const FTInsertionOffset& end);
    void changeSize(int32_t size, const FTInsertionOffset& start, const FTInsertionOffset& end);
    void changeCharacterStyle(const FTInsertionOffset& start, const FTInsertionOffset& end, int32_t styleId);
    // Every paragraph of the document.
    void changeCharacterStyle(int32_t styleId);
    void updateWithStyle(const FTInsertionOffset& start, const FTInsertionOffset& end,
                         const FTCharacterStyle& style);
    void changePlainStyle(const FTInsertionOffset& start, const FTInsertionOffset& end, bool on);
    void changeBoldStyle(const FTInsertionOffset& start, const FTInsertionOffset& end, bool on);
    void changeItalicStyle(const FTInsertionOffset& start, const FTInsertionOffset& end, bool on);
    void changeUnderlineStyle(const FTInsertionOffset& start, const FTInsertionOffset& end, bool on);
    void changeStrikeThrough(const FTInsertionOffset& start, const FTInsertionOffset& end, bool on);
    void changeSuperscript(const FTInsertionOffset& start, const FTInsertionOffset& end, bool on);
    void changeSubscript(const FTInsertionOffset& start, const FTInsertionOffset& end, bool on);
    // Every paragraph from the start's index to the end's, offsets aside;
    // without a colour white (none). Nothing is marked dirty.
    void changeParagraphBackgroundColor(const FTInsertionOffset& start, const FTInsertionOffset& end);
    void changeParagraphBackgroundColor(const FTInsertionOffset& start, const FTInsertionOffset& end,
                                        FTColor colour);
    // The selection's paragraphs, or the caret's.
    void setParagraphAlignment(int32_t alignment);
    void setLineSpacing(double spacing);
    // The selected paragraphs take the style with their runs; the selection stays.
    void setParagraphStyle(int32_t styleId);
    // checkSpelling and clearMisspelledIndicators: with the timers below.

    // -- Selection attribute queries --
    // With a selection the values of its runs (or paragraphs) as copied by
    // getSegment, else of the run (or paragraph) at the caret. A value query
    // answers the sought value as soon as an item holds it, its mixed value
    // at the first difference; a flag query with anyRun asks whether any run
    // has the flag, without it whether all do; a colour query sets
    // singleColour to whether all runs share the colour it returns.
    int32_t selectionAlignment(int32_t sought);
    FTColor selectionBackgroundColor(bool& singleColour);
    bool selectionBold(bool anyRun);
    FTColor selectionFontColor(bool& singleColour);
    QString selectionFontName(const QString& sought);
    int32_t selectionFontSize(int32_t sought);
    bool selectionItalic(bool anyRun);
    double selectionLineSpacing(double sought);
    bool selectionMarked(bool anyRun);
    bool selectionStrikethrough(bool anyRun);
    bool selectionSubscript(bool anyRun);
    bool selectionSuperscript(bool anyRun);
    bool selectionUnderline(bool anyRun);
    // The first unbroken block of paragraphs reporting a selection, else the
    // caret's paragraph (none when the caret has none).
    std::vector<FTParagraphPtr> getSelectedParagraphs() const;
    // The run the caret types in: the one holding the character before it,
    // or the one before a tab, picture or marker there; none.
    std::shared_ptr<FTStyleRun> getCurrentStyleRun() const;
    // The look of the run before the caret into the given run.
    void copyStyleAtInsertion(FTStyleRun& run) const;

    // ==== Positions under points, caret moves, words and the selection ==========================
    // (layout/FTDocument_HitTesting.cpp, _CaretMovement.cpp, _WordBoundaries.cpp,
    // _SelectionQueries.cpp, _SelectionSetting.cpp, _SelectionExtension.cpp, _LineSelection.cpp,
    // _ResizePictures.cpp)
    //
    // Points are control pixels; lookups run at the display scale (at scale 1
    // when zoomed out). None of these draws or, but for moveToPage, scrolls.

    // -- Hit testing and position lookup --
    // The position under the point; none right of the page, off the pages or
    // where no slice is (margins, gaps, between slices). A point right of a
    // paragraph's last line gives its length + 1.
    FTInsertionOffsetPtr findXYOffset(int32_t x, int32_t y);
    // Puts the caret under the point (the bias found goes to the caller), or at
    // the start of the page's first slice above it, or at the end of its last
    // slice below it; false, the caret left alone, off the pages, on a page
    // without slices or between slices.
    bool findInsertionPoint(int32_t x, int32_t y, bool& bias);
    // What a drag from one position to another on a line that turns
    // direction goes over: the letters drawn between their carets, as the
    // stretch of text from start to end (equal ends where none lies between);
    // false where the two stand on different lines, the line does not turn
    // direction or the letters between are not one stretch of the text.
    bool findDrawnRange(const FTInsertionOffset& from, const FTInsertionOffset& to,
                        FTInsertionOffsetPtr& start, FTInsertionOffsetPtr& end) const;
    // The offset in the paragraph nearest to x on the line, x as the caret
    // remembers it (from the text area's left edge: the line's indent and
    // alignment are taken off): 0 above the lines, length + 1 below them or
    // right of the last line. Leading, when asked, tells whether its caret
    // there stands at the front of the character after it (FTLine::Hit).
    int32_t findLineOffset(const FTParagraph& paragraph, int32_t x, int32_t line, double scale,
                           bool* leading = nullptr) const;
    // The page of the slice that shows the position's line, searched first
    // around the hint page (-1: no hint); 0 when no slice shows it.
    int32_t findParagraphPage(const FTParagraph& paragraph, int32_t offset, bool bias, int32_t hint) const;
    // Whether the page lies between the pages shown at the scroll position
    // and at the position plus the height (both included).
    bool isPageVisible(int32_t page, int32_t top, int32_t height) const;
    // By paragraph id: the index, the characters before it, its top with all
    // paragraphs stacked without pages; -1 for an id no paragraph has.
    int32_t findParagraphIndex(int32_t paragraphId) const;
    int32_t findParagraphOffset(int32_t paragraphId) const;
    int32_t findParagraphHeightOffset(int32_t paragraphId) const;
    // The characters of the document before the position (paragraph ends
    // count nothing); an index past the paragraphs gives the whole count.
    int32_t insertionPointToOffset(int32_t paragraphIndex, int32_t offset) const;
    // Offset 0, or where a line other than the first starts.
    bool isOffsetBetweenLines(const FTInsertionOffset& position) const;
    // A copy of the item after the position (the later one at a boundary),
    // a run cut down to that one character (empty at the paragraph's end);
    // none past the items or outside the paragraphs.
    FTObjectPtr getObjectAtOffset(const FTInsertionOffset& position) const;

    // -- Caret movement --
    // By count characters (a paragraph break is one); onto a line boundary
    // from the right the caret shows at the later line's start, from the left
    // at the earlier line's end.
    void moveInsertionPoint(int32_t count, bool recalculate);
    // Up (negative) or down by lines at the remembered x, never further than
    // the neighbouring paragraph; to the document's start or end past its
    // first or last line. The remembered x stays.
    void moveInsertionPointByLine(int32_t lines, int32_t x, double scale);
    void moveInsertionPointInCurrentLine(int32_t x, double scale);
    void moveInsertionPointToBeginning(bool recalculate);
    void moveInsertionPointToEnd(bool recalculate);
    // To the start (bias True) or the end (bias False) of the line that shows
    // the caret; the end of a paragraph's last line is its length.
    void moveInsertionPointToLineStart(bool recalculate);
    void moveInsertionPointToLineEnd(bool recalculate);
    // Scrolls the page's top to the display's top, or as far as the scroll
    // bar goes.
    void moveToPage(int32_t page);
    void blinkCaret(bool state);

    // -- Word boundaries --
    // The character after the position (a tab "\t", any other object NUL);
    // empty at or past the paragraph's end.
    QString getCharacter(const FTInsertionOffset& position) const;
    // Where a word-wise move from the caret ends: forward, the end of the
    // next word (skipDividers: the start of the word after it); back, the
    // start of the word before (skipDividers: the end of the one before that).
    // Objects count as word characters.
    FTInsertionOffsetPtr findWordBoundaryAtInsertion(bool forward, bool skipDividers) const;
    // findWordBoundaryAtOffset at the caret.
    bool findWordBoundaryAtInsertion(FTInsertionOffsetPtr& start, FTInsertionOffsetPtr& end) const;
    // Whether the position stands inside a word (not at its paragraph's ends,
    // not next to a divider; objects are dividers); then the word's bounds go
    // into the offsets of start and end (a missing one becomes a copy of the
    // position first).
    bool findWordBoundaryAtOffset(const FTInsertionOffset* position, FTInsertionOffsetPtr& start,
                                  FTInsertionOffsetPtr& end) const;
    // Both set, in one paragraph, with no divider (objects included) between.
    bool inSameWord(const FTInsertionOffset* first, const FTInsertionOffset* second) const;

    // -- Selection queries --
    // The selected characters, each empty paragraph in the range counting 1.
    int32_t getSelectionLength() const;
    // The paragraphs of the selection's ends, or the caret's twice.
    void getSelectedParagraphIndexes(int32_t& first, int32_t& last) const;
    // The paragraphs and lines of the selection's ends (an end at a
    // paragraph's beginning on the last line of the paragraph before), or the
    // caret's twice; a line no selected line gives keeps the value passed in.
    void findSelectionLines(int32_t& startParagraph, int32_t& startLine, int32_t& endParagraph,
                            int32_t& endLine) const;
    // Within the selection, both ends included. FTException for none.
    bool isPositionSelected(const FTInsertionOffset* position) const;
    // The ends set from the paragraphs' own marks: the first marked paragraph
    // to the end of the unbroken run of marked ones after it; no selection
    // without marks.
    void findSelectionRange();

    // -- Selection setting --
    // Selects between the two positions (in either order) with the
    // paragraphs' marks, after removing a selection that stands; the two
    // objects are moved out to whole characters and their biases set to the
    // ends of their paragraphs. Nothing for a
    // missing or unset end, or while selections are inhibited.
    // A range that holds nothing (ends that meet, one past a paragraph's text
    // counting as its end) leaves no selection but the caret at the start.
    void selectSegment(FTInsertionOffsetPtr start, FTInsertionOffsetPtr end);
    void selectSegment(int32_t startParagraph, int32_t startOffset, int32_t endParagraph, int32_t endOffset);
    // Whether the ordered range holds no character and no paragraph break.
    bool isEmptyRange(const FTInsertionOffset& start, const FTInsertionOffset& end) const;

    // While undo and redo put edits back, the caret, splits and ranges stand
    // exactly where recorded, even inside a character an edit joined (a
    // letter before a combining mark); settleOnWholeCharacters after.
    class ExactPositions
    {
    public:
        explicit ExactPositions(FTDocument& document);
        ~ExactPositions();
        ExactPositions(const ExactPositions&) = delete;
        ExactPositions& operator=(const ExactPositions&) = delete;

    private:
        FTDocument& m_document;
        bool m_previous;
    };
    bool takesExactPositions() const { return exactPositions; }
    // The caret back to a whole character's edge, the selection's ends out to them.
    void settleOnWholeCharacters();
    // Everything; nothing in an empty document.
    void selectAll();
    // Removes the ends and the marks; the caret stays where it is.
    void deselectAll();

    // -- Selection extension --
    // Moves the selection's moving end (the caret without a selection) by
    // amount whole characters, a paragraph break one (negative: to the left),
    // and puts the caret on it; ends that meet leave the caret. The moving end
    // is the one the anchor names while the caret stands on it, else the end
    // in the direction of the move.
    void addToSelection(int32_t amount);
    // By lines (negative: up) at the caret's remembered x.
    void addToSelectionByLine(int32_t lines);
    // Left when the caret stands at or before the selection's start, Right
    // after it, None without a selection.
    void setAnchor();

    // -- Pictures under points and at positions; the resize picture --
    // The picture under a point of the control (scroll: the vertical display
    // position; height: the display's) and the paragraph of the slice it was
    // found in; false, the out values untouched, right of the page or below
    // the last visible page; false with both none elsewhere off a picture.
    bool isPointInPicture(int32_t x, int32_t y, int32_t scroll, int32_t height, FTParagraphPtr& paragraph,
                          FTPicturePtr& picture);
    // The picture holding the character before the position (the first item
    // at offset 0); none for any other item. FTException outside the paragraphs.
    FTPicturePtr getPictureAtOffset(const FTInsertionOffset& position) const;
    // The first page or paragraph that holds the picture; none. A missing
    // picture: no page; FTException for the paragraph search.
    FTPagePtr findPageContainingPicture(const FTPicture* picture) const;
    FTParagraphPtr findParagraphContainingPicture(const FTPicture* picture) const;
    // Leaves resize mode: the resize paragraph's pictures switched off, the
    // state cleared with handle -1.
    void setResizePicture();
    // The picture into resize mode with handle 0 and an empty selection just
    // after it. Nothing in a read-only control.
    void setResizePicture(const FTPicturePtr& picture, const FTParagraphPtr& paragraph);
    // The picture into resize mode with the handle under the control point;
    // the selection stays. Nothing in a read-only control.
    void setResizePicture(const FTPicturePtr& picture, const FTParagraphPtr& paragraph, int32_t x, int32_t y);
    // The picture holding the paragraph's character at offset into resize
    // mode (handle under the point, empty selection after it) unless it is
    // already; another item leaves resize mode.
    void setResizePicture(const FTParagraphPtr& paragraph, int32_t offset, int32_t x, int32_t y);
    // The picture just after the position into resize mode as the
    // two-argument form does; another item clears the state (handle -1)
    // without switching pictures off. FTException outside the paragraphs.
    void setResizePictureAtOffset(const FTInsertionOffset& position);
    // Every paragraph's pictures switched off (when a resize picture is set),
    // then resize mode left.
    void deselectResizePictures();
    // The first picture whose own resize flag is on becomes the resize
    // picture again with the handle under the point; the state is cleared
    // when there is none.
    void findResizeModePicture(int32_t x, int32_t y);
    // ====

    // ==== Layout: composition, pagination, drawing and printing ==================
    // (textkit/layout/FTDocument_Composition.cpp, _Timers.cpp, _Drawing.cpp,
    // _Printing.cpp). Lengths are pixels at scale 1, 72 per inch.

    // Page-view composition of the dirty paragraphs, paginated from paragraph
    // 0, whatever the view; the scale and the caret are left alone.
    void composePartial();
    // Removes every slice of every paragraph.
    void clearParagraphProxies();
    // A new zoom: every paragraph dirty, every item told.
    void scale();
    void notifyChangeScale();
    // Makes dirty the paragraphs of the pages in view (page view, widened by
    // the numbers of pages) or of the slices last drawn (other views).
    void markAllVisibleParagraphsDirty(int32_t pagesBefore, int32_t pagesAfter);
    // In the background: a spell-check pass of the timer; otherwise every
    // paragraph at once.
    void checkSpelling(bool background);
    // Every paragraph's marks cleared.
    void clearMisspelledIndicators();

    // The visible pages onto the control's display; x and y are the display
    // position (0 or negative), height the display's. Errors are logged,
    // never passed on.
    void draw(int32_t x, int32_t y, int32_t height);
    void drawPageViewMode(int32_t x, int32_t y, int32_t height);
    void drawNormalViewMode(int32_t x, int32_t y);
    // Draws again only the slices in view of the paragraphs given (ascending
    // indexes) with what reaches into their rows, each row as a whole draw
    // would leave it, outside page view also the rows from exposedTop to
    // exposedBottom, in page view the pages in view from the damage's
    // pagesFrom on whole; the rectangles of the display drawn. Nothing when
    // there are no pages; errors are passed on.
    std::vector<QRect> drawParagraphs(int32_t x, int32_t y, int32_t height,
                                      const std::vector<int32_t>& indexes, int32_t exposedTop = INT32_MAX,
                                      int32_t exposedBottom = INT32_MAX);
    // Outside page view, the display row where a whole drawing at the scroll
    // position y puts the top of the paragraph; none when it starts above
    // the display or in page view; a row at or below the limit may answer
    // any row from the limit down.
    std::optional<int32_t> drawnRowTop(int32_t y, int32_t index, int32_t limit) const;
    // Outside page view, how far the rows of the text move on the display
    // between a whole drawing at the scroll position from and one at to;
    // none in page view.
    std::optional<int32_t> drawnRowShift(int32_t from, int32_t to) const;
    // Outside page view, the display's columns from left to right (not
    // including right) drawn again as a whole drawing at the scroll position
    // y draws them; nothing in page view.
    void drawColumns(int32_t y, int32_t left, int32_t right);
    // Outside page view, whether a whole drawing at the scroll position y
    // is the one before the text was scrolled across by the pixels (to the
    // right when positive) moved by them; false in page view.
    bool drawnColumnsMoveWhole(int32_t y, int32_t height, int32_t by) const;
    // The last page drawPageViewMode at y draws on a display of the height.
    int32_t lastDrawnPage(int32_t y, int32_t height) const;
    // The clipping page as the pages draw on it.
    QImage& getClippingPageForDrawing() { return clippingPage; }

    // Lays the document out on the printer's printable area and prints the
    // pages from first to last (cut to the pages), one sheet each, at the
    // printer's resolution; the page size, margins, scale and the control's
    // update state come back on every path, errors included (passed on).
    void print(const std::shared_ptr<QPrinter>& setup, int32_t first, int32_t last);
    // ==========================================================================

protected:
    // The host's DefaultParagraphStyle answer, else a style of the control's
    // default font, size and text colour with 0.15 inches after; id 0.
    virtual FTParagraphStylePtr createDefaultParagraphStyle();
    // The seven shades of the colour, (i + 1) eighths of each component.
    void computeBorderColors(FTColor backgroundColor);
    void startThreads();
    // ---- Layout steps (textkit/layout/) ----
    void composePageViewPages(int32_t hint);
    // Whether the slices' heights may have changed, so that the page must be
    // stacked again.
    bool composeNormalViewPages();
    // The one page's positions and the view's length worked out again when
    // the slices changed height or the scale or top margin changed.
    void stackNormalPage(bool changed);
    using PlacedSlices = std::vector<std::shared_ptr<FTParagraphProxy>>;
    // The last paragraph placed; with untilSettled the placing stops before
    // the first later paragraph that already lies where it would be put.
    // The slices placed are added to placed, when given, in their order.
    int32_t composePageProxies(int32_t firstParagraph, int32_t lastParagraph, bool toEnd, bool untilSettled,
                               PlacedSlices* placed = nullptr);
    // With placed, the slices of the paragraphs from placedFrom on are taken
    // from there (emptying it) rather than from their paragraphs.
    void composePagePages(int32_t firstPage, int32_t lastPage, bool all, PlacedSlices* placed = nullptr,
                          int32_t placedFrom = 0);
    void composeNormalProxies(int32_t firstParagraph, int32_t lastParagraph);
    void composeNormalPages();
    int32_t findStartParagraph(int32_t page) const;
    int32_t findVisiblePage(int32_t y) const;
    // ----
    // Breaks the lines of the dirty paragraphs again and empties the set;
    // the lowest and highest index handled, and whether a line count or a
    // height changed.
    void composeParagraphs(int32_t& first, int32_t& last, bool& changed, int32_t hint);
    // Puts an empty paragraph ahead of a first paragraph that starts a new
    // page and marks every paragraph dirty.
    void checkFirstParagraph();
    // The range family's common step: the code as FTObject::changeStyle takes it.
    void changeStyle(const FTInsertionOffset& start, const FTInsertionOffset& end, int32_t code, bool on);
    // Stores copies of the ends (start not after end) with their biases set
    // to the ends of their paragraphs, or clears both; the numbers are stored
    // in the order given. SelectionChanged.
    void setSelectionRange();
    void setSelectionRange(const FTInsertionOffset* start, const FTInsertionOffset* end);
    void setSelectionRange(int32_t startParagraph, int32_t startOffset, int32_t endParagraph,
                           int32_t endOffset);

    // ==== Selection extension steps (layout/FTDocument_SelectionExtension.cpp, _LineSelection.cpp,
    // _CaretMovement.cpp) ====
    // The caret on the line at x (the end of the line when x reaches past
    // it), the remembered x kept; bias True exactly when x is 0.
    void moveToLine(const FTParagraph& paragraph, int32_t line, int32_t x, double scale);
    // Each computes the range of one extension into start and end and sets
    // the anchor; false when no selection is to remain (the caret then
    // already stands where it belongs).
    bool addToSelectionByLineAnchorLeft(int32_t lines, FTInsertionOffsetPtr& start,
                                        FTInsertionOffsetPtr& end);
    bool addToSelectionByLineAnchorNone(int32_t lines, FTInsertionOffsetPtr& start,
                                        FTInsertionOffsetPtr& end);
    bool addToSelectionByLineAnchorRight(int32_t lines, FTInsertionOffsetPtr& start,
                                         FTInsertionOffsetPtr& end);
    // Moves a line index that left its paragraph into the neighbouring one
    // (true); before the first line it stays -1, after the document's last
    // line it becomes the line count (false).
    bool addToSelectionByLineRangeCheck(int32_t& paragraph, int32_t& line) const;
    // Ends that met: no selection, the caret where they met (bias True when
    // x is 0), anchor None, false; otherwise true.
    bool addToSelectionCheck(int32_t startParagraph, int32_t startOffset, int32_t endParagraph,
                             int32_t endOffset, double x);
    // Selects the range (select) and puts the caret on the end the anchor
    // names, or leaves no selection with anchor None.
    void updateSelectionAndAnchor(bool select, const FTInsertionOffsetPtr& start,
                                  const FTInsertionOffsetPtr& end);
    // ====

    // Raised on the document itself for a subclass; nothing here.
    virtual void Event_SaveXML(XmlDocument& /*xml*/, const XmlNode& /*root*/) {}
    virtual void Event_LoadXMLItem(const XmlNode& /*element*/) {}
    virtual void Event_EndXMLLoad() {}

private:
    // -- Editing steps --
    // The paragraphs behind one, taken out of the list while a text of many
    // lines goes in after it and put back, numbered again, however that
    // ends: each line's paragraph then joins the list at its end instead of
    // moving every paragraph behind it.
    class ParagraphsSetAside
    {
    public:
        ParagraphsSetAside(FTDocument& document, int32_t after);
        ~ParagraphsSetAside();
        ParagraphsSetAside(const ParagraphsSetAside&) = delete;
        ParagraphsSetAside& operator=(const ParagraphsSetAside&) = delete;

    private:
        FTDocument& m_document;
        std::vector<FTParagraphPtr> m_behind;
    };
    // The sums over the paragraphs that getLength, getParagraphStart and
    // getWordCount answer from.
    mutable FTParagraphTotals totals;
    // The caret's position with its offset cut to its paragraph's length.
    FTInsertionOffsetPtr caretPosition() const;
    // What deleteCharacter hands back for the paragraph a join takes out.
    FTParagraphPtr removedParagraph(FTParagraph& gone, FTParagraph& kept) const;
    // deleteSelected when something is selected.
    void replaceSelection();
    // Splits the caret's paragraph after giving it the break; the second half
    // ends with the break the paragraph had.
    FTParagraphPtr splitAtCaret(int32_t type, int32_t styleId);
    // The range walk of the formatting family.
    void changeRange(const FTInsertionOffset& start, const FTInsertionOffset& end,
                     const std::function<void(FTParagraph&)>& whole,
                     const std::function<void(FTParagraph&, FTItemPosition, FTItemPosition)>& part);
    // The style runs a character query examines, in order.
    std::vector<std::shared_ptr<FTStyleRun>> examinedRuns(bool& fromSelection) const;
    // The paragraphs a paragraph query examines; none at all when there is no
    // selection and no caret paragraph.
    std::vector<FTParagraphPtr> examinedParagraphs(bool& fromSelection) const;
    bool selectionFlag(bool anyRun, const std::function<bool(const FTStyleRun&)>& has) const;
    FTColor selectionColour(bool& singleColour, FTColor none,
                            const std::function<FTColor(const FTStyleRun&)>& colourOf) const;

    // The kit XML of the paragraphs with the document's version, page and
    // styles; SaveXML is raised for the whole document only.
    // With a taker, the text goes to it in pieces and nothing is answered.
    QByteArray xmlText(const std::vector<FTParagraphPtr>& source, bool wholeDocument,
                       const XmlPieces* take = nullptr);
    // The same of the paragraphs a walk hands to its visitor, one at a time
    // (the walk may be taken twice).
    using ParagraphWalk = std::function<void(const std::function<void(FTParagraph&)>&)>;
    QByteArray xmlText(const ParagraphWalk& walk, bool wholeDocument, const XmlPieces* take = nullptr);
    // getXmlBytes, or getXmlPieces with a taker.
    QByteArray rangeXml(const FTInsertionOffset* from, const FTInsertionOffset* to, const XmlPieces* take);
    // The paragraphs getSegment copies, in order, each with the part of it
    // the range holds: the first from the character after from on, the last
    // up to to, those between whole; none where getSegment has none.
    void forEachRangeParagraph(const FTInsertionOffset* from, const FTInsertionOffset* to,
                               const std::function<void(const FTParagraph&, FTItemPosition, FTItemPosition,
                                                        bool whole)>& visit) const;
    void readXml(const QString& text);
    // insertXmlString's work at a caret that has a paragraph, with the text
    // parsed by the caller before anything changes.
    bool insertXmlParagraphs(const XmlDocument& xml, bool applySingleParagraphAttributes,
                             bool forceFirstParagraphAttributes);
    // insertXmlString of the text the parser reads, when the caret has a
    // paragraph; whether anything changed.
    bool insertParsedXml(const std::function<XmlDocumentPtr()>& parse, bool applySingleParagraphAttributes,
                         bool forceFirstParagraphAttributes);
    // Takes the selection out before an insertion replaces it; false when
    // it stays and nothing may be inserted.
    bool deleteSelectionForInsert();

    void construct(FTColor backgroundColor);
    // Inserts the paragraph at its index and renumbers from there.
    void insertParagraphAt(int32_t index, const FTParagraphPtr& paragraph);
    // Paragraphs came, went or moved: the sums, the one page of the other
    // views and the drawing start again from the whole list.
    void paragraphListMoved()
    {
        totals.invalidate();
        paragraphListChanged = true;
        redrawDamage.all = true;
    }
    // Whether the paragraph's lines stand as before, given their heights before.
    bool linesStayed(FTParagraph& paragraph, const std::vector<double>& heightsBefore) const;
    // Asks the memory for the paragraphs a walk down them reaches next.
    void prefetchAhead(int32_t index) const;
    std::vector<double> lineHeights(FTParagraph& paragraph) const;
    // A paragraph's lines changed height in composing; pageBefore is the
    // earliest page its slices stood or stand on (-1: not known).
    void noteMovedLines(int32_t index, int32_t heightBefore, int32_t heightAfter, int32_t pageBefore);
    // The stacking of the one page kept, with the slices from first to last
    // new and the first at firstTop; false when the page must be stacked
    // whole.
    bool restackNormalPage(int32_t first, int32_t last, double firstTop);

    bool allPagesDirty = false;
    // Drawings under way (a host's page event may draw again).
    int32_t drawingDepth = 0;
    // The paragraph list changed since the one page of the other views was
    // built from it.
    bool paragraphListChanged = true;
    RedrawDamage redrawDamage;
    // The control's display scale while a composition runs at scale 1.
    double composeDisplayScale = 1.0;
    // The last composeParagraphs broke a paragraph into lines of other heights.
    bool composeMovedLines = false;
    // What the one page was last stacked for.
    const FTPage* stackedPage = nullptr;
    double stackedScale = 0.0;
    double stackedTop = 0.0;
    double stackedLength = 0.0;
    AnchorTag anchor = AnchorTag::None;
    bool exactPositions = false;
    std::array<FTColor, 7> borderColors{};
    FTCharacterStyleTable characterStyles;
    QImage clippingPage;
    FTParagraphStylePtr defaultParagraphStyle;
    std::vector<FTTabStopPtr> defaultTabStops;
    mutable std::shared_ptr<const std::vector<FTTabStopPtr>> sharedDefaultTabStops;
    FTDirtyIndexes dirtyIndexes;
    FTUtilities::DocumentMargins docMargins;
    std::shared_ptr<FTInsertionPoint> insertionPoint;
    FTUtilities::DisplayMargins margins;
    double normalViewPageHeight = 0.0;
    FTColor pageBackgroundColor = 0;
    std::vector<FTPagePtr> pages;
    int32_t pageSpace = 0;
    std::vector<FTParagraphPtr> paragraphs;
    FTParagraphStyleTable paragraphStyles;
    std::shared_ptr<QPrinter> printer;
    FTUtilities::PrintMarginOffset printOffset;
    int32_t resizeHandle = 0;
    FTParagraphPtr resizeParagraph;
    FTPicturePtr resizePicture;
    double resolution = 0.0;
    FTInsertionOffsetPtr selectEnd;
    FTInsertionOffsetPtr selectStart;
    std::unique_ptr<FTSpellCheckTimer> spellCheckTimer;
    std::unique_ptr<FTUpdateDataTimer> updateDataTimer;
    QString xmlCreator;
    QString xmlDocumentTag;
    QString xmlFileType;
    QString xmlFileVersion;
};
