#pragma once

#include "textkit/base/FTForward.h"
#include "textkit/base/FTSpellCheckWord.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <Qt>
#include <vector>

class FolderItem;
class FTCUndoManager;
class FTScrollBar;
class FTScrollbar;
class FTSpecialChar;
class FTStyleRun;
class MenuItem;
class QMimeData;
class XmlNode;
using FolderItemPtr = std::shared_ptr<FolderItem>;
using MenuItemPtr = std::shared_ptr<MenuItem>;

// The text editor control as the kit meets it: its settings, its zoom and
// view mode, and the bridges (call...) through which the document and its
// objects reach the host. It has no widget: the window control
// (FormattedTextWidget) derives from it and supplies the display, focus and
// scrolling; FTHeadlessControl answers them with settable values for tests.
//
// Kit objects link back to the control without owning it (selfLink); once the
// control is gone those links answer nothing.
class FormattedText
{
public:
    enum class ViewMode : int32_t { Page = 0, Normal = 1, Edit = 2, Single = 3 };

    // The host's handlers, one per event of the control's 43. A handler left
    // empty means that the host does not handle the event: raising it does
    // nothing and answers the empty value (nil, False, empty text, no words).
    // Drag items are the drag's MIME data.
    struct HostEvents
    {
        std::function<void()> Close;
        std::function<bool(const MenuItemPtr& base, int32_t x, int32_t y)> ConstructContextualMenu;
        std::function<bool(const MenuItemPtr& item)> ContextualMenuAction;
        std::function<FTParagraphStylePtr()> DefaultParagraphStyle;
        std::function<void(int32_t x, int32_t y)> DoubleClick;
        std::function<bool(const QMimeData* item, int32_t action)> DragEnter;
        std::function<void(const QMimeData* item, int32_t action)> DragExit;
        std::function<void(const FolderItemPtr& file, const FTInsertionOffsetPtr& position)> DropFolderItem;
        std::function<bool(const QMimeData* item, int32_t action)> DropObject;
        std::function<void()> EnableMenuItems;
        std::function<FTScrollbar*()> GetHorizontalScrollbar;
        std::function<FTScrollbar*()> GetVerticalScrollbar;
        std::function<void()> GotFocus;
        std::function<bool(const FTPicturePtr& picture)> InsertImage;
        std::function<void(const FTInsertionOffsetPtr& previous, const FTInsertionOffsetPtr& current)>
            InsertionPointChanged;
        std::function<bool(const QString& key)> KeyDown;
        std::function<void()> LostFocus;
        std::function<bool(int32_t x, int32_t y)> MouseDown;
        std::function<void(int32_t x, int32_t y)> MouseDrag;
        std::function<void()> MouseEnter;
        std::function<void()> MouseExit;
        std::function<void(int32_t x, int32_t y)> MouseMove;
        std::function<void(int32_t x, int32_t y)> MouseUp;
        std::function<bool(int32_t x, int32_t y, int32_t deltaX, int32_t deltaY)> MouseWheel;
        std::function<FTDocumentPtr()> NewDocument;
        std::function<FTPagePtr()> NewPage;
        std::function<void()> Open;
        std::function<void(FTGraphics& g)> Paint;
        std::function<bool()> PasteAction;
        std::function<void(FTGraphics& g)> PostDisplayDraw;
        std::function<void(FTGraphics& g, const FTPagePtr& page, bool printing, double scale)> PostPageDraw;
        std::function<void(FTGraphics& g, const FTPagePtr& page, bool printing, double scale)> PrePageDraw;
        // The vertical origin first, then the horizontal one.
        std::function<void(int32_t yDisplayPosition, int32_t xDisplayPosition)> ScrollChanged;
        std::function<void()> SelectionChanged;
        std::function<void(int32_t x, int32_t y)> SingleClick;
        std::function<std::vector<FTSpellCheckWord>(const QString& text)> SpellCheckParagraph;
        std::function<bool(const QString& word)> SpellCheckWord;
        std::function<void()> TextChanged;
        std::function<void(int32_t x, int32_t y)> TripleClick;
        std::function<void(const XmlNode& element)> UnrecognizedXmlObject;
        std::function<void(const QString& tagText, FTBase& object)> XmlDecodeTag;
        std::function<QString(FTBase& object)> XmlEncodeTag;
        std::function<FTObjectPtr(const XmlNode& element)> XmlObjectCreate;
    };

    FormattedText();
    virtual ~FormattedText();
    FormattedText(const FormattedText&) = delete;
    FormattedText& operator=(const FormattedText&) = delete;

    // A non-owning link to this control that expires when the control goes.
    std::weak_ptr<FormattedText> selfLink() const { return m_self; }

    HostEvents& hostEvents() { return m_hostEvents; }
    const HostEvents& hostEvents() const { return m_hostEvents; }

    // ---- Settings the host places ---------------------------------------------

    FTColor BackgroundColor = 0xA0ADCD; // around the pages; the base of the page border shades
    FTColor BorderColor = 0xA0A0A0;
    FTColor CaretColor = 0x000000;
    FTColor DefaultTextColor = 0x000000;
    FTColor InvisiblesColor = 0x526AFF;
    FTColor MarginGuideColor = 0xCACACA;
    bool AllowBackgroundUpdates = true;
    bool AllowPictures = false;
    bool DragAndDrop = true;
    bool DrawControlBorder = true;
    bool InhibitSelections = false;
    bool ReadOnly = false;
    bool ShowInvisibles = false;
    bool ShowMarginGuides = false;
    bool ShowPilcrows = false;
    bool SpellCheckWhileTyping = false;
    bool updateFlag = false;
    double EditViewMargin = 0.06;     // inches, all four sides when the control opens in edit view
    double EditViewPrintMargin = 0.0; // inches
    // The page and its margins the control opens with (inches); the margins
    // only in page and normal view.
    double PageWidth = 8.5;
    double PageHeight = 11.0;
    double LeftMargin = 0.0;
    double RightMargin = 0.0;
    double TopMargin = 0.0;
    double BottomMargin = 0.0;
    int32_t Mode = 0;        // a ViewMode value
    int32_t UndoLimit = 128; // read once, when the undo manager is made

    // Stored through checkFontName.
    QString DefaultFont() const { return m_defaultFont; }
    void setDefaultFont(const QString& name);
    // 12 for a size of 0 or less.
    int32_t DefaultFontSize() const { return m_defaultFontSize; }
    void setDefaultFontSize(int32_t size);
    // Interval of the default tab stops, inches; 0.5 for 0 or less. Setting
    // it rebuilds the document's default stops (type 1).
    double DefaultTabStop() const { return m_defaultTabStop; }
    void setDefaultTabStop(double interval);

    // The name trimmed; an empty name, "System" and "SmallSystem" (any case)
    // become the kit's default typeface.
    QString checkFontName(const QString& name) const;

    // ---- Document, state and view --------------------------------------------------

    FTDocumentPtr getDoc() const { return m_doc; }
    // The same without a copy of the link, for the kit's objects, which ask
    // at every step; not to be held while the control may change documents.
    const FTDocumentPtr& heldDoc() const { return m_doc; }
    // The sum of the paragraphs' words; FTException without a document.
    int32_t getWordCount() const;
    // A new document for the target control holding copies of every
    // paragraph; this control is not changed. FTException without a document.
    FTDocumentPtr clone(FormattedText& target) const;
    // -- The style binding (FormattedText_StyleBinding.cpp) --
    // The character style held for the next typed text: always none here, so
    // typing and the style commands take the look of the run at the caret.
    FTCharacterStylePtr getCurrentStyleBinding() const { return m_styleBinding; }
    // Clears the binding whatever it is given.
    virtual void setStyleBinding(const FTBasePtr& item);
    // With a selection whose last item is a style run: setStyleBinding with it.
    virtual void setSelectStyleBinding();
    // The run the caret takes its look from, an empty one made at the caret
    // where it has none (before the paragraph's first item at offset 0,
    // else at its end), and the binding. FTException without a document.
    virtual void findInsertionReferences(FTCharacterStylePtr& style, std::shared_ptr<FTStyleRun>& run);
    // --
    bool isInitialized() const { return m_initialized; }
    // Stores whether updates are suppressed; answers the previous setting.
    bool setInhibitUpdates(bool inhibit);
    bool isUpdateInhibited() const { return m_inhibitUpdates; }

    // -- Undo (FormattedText_Undo.cpp) --
    // The undo manager, made when the control opens; none before and after
    // it closes.
    std::shared_ptr<FTCUndoManager> getUndoManager() const { return m_undo; }
    // --

    ViewMode getViewMode() const { return static_cast<ViewMode>(Mode); }
    bool isPageViewMode() const { return Mode == 0; }
    bool isNormalViewMode() const { return Mode == 1; }
    bool isEditViewMode() const { return Mode == 2; }
    bool isSingleViewMode() const { return Mode == 3; }

    // The zoom (1.0 is 100 per cent) and the scale content is drawn at: the
    // zoom, but never below 1.0.
    double getScale() const { return m_scale; }
    double getDisplayScale() const { return m_displayScale; }
    double getScaledValue(double value) const { return value * m_scale; }
    // Nothing for a scale of 0 or less, or in edit or single view; otherwise
    // stores the zoom and the display scale, and with notify recomposes and
    // redraws.
    virtual void setScale(double scale, bool notify);

    // -- Spelling (FormattedText_Spelling.cpp) --
    // The host judges the words (SpellCheckWord, SpellCheckParagraph); the
    // control asks at the right moments and marks the runs.
    // While SpellCheckWhileTyping is on and nothing is selected: when the
    // caret left a word, the words just before and just after where it stood
    // are judged. Errors on the way, the host's included, are ignored.
    virtual void checkSpellingLive(const FTInsertionOffsetPtr& previous, const FTInsertionOffsetPtr& current);
    // The whole document, at once or one paragraph per tick of its timer.
    virtual void checkSpelling(bool background);
    // Every mark removed, the runs merged again, recomposed and redrawn.
    virtual void clearMisspelledIndicators();
    // --
    // Pen 1 × 2 in light red, from one point to the other.
    void drawMisspelledIndicator(FTGraphics& g, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;

    // ---- What the display supplies ---------------------------------------------

    // The graphics of the off-screen display picture; nil while there is none.
    virtual FTGraphics* getDisplay() = 0;
    virtual int32_t getDisplayWidth() const = 0;
    virtual int32_t getDisplayHeight() const = 0;
    virtual bool getFocusState() const = 0;
    // Where the display's own (0, 0) stands among the control's points: a
    // control that frames its display with a border draws it further in.
    virtual QPoint getDisplayOrigin() const { return {}; }
    // Drawing origins: 0 or negative, the distance scrolled.
    virtual int32_t getXDisplayPosition() const = 0;
    virtual int32_t getYDisplayPosition() const = 0;
    // Whether the visible area moved since the last draw.
    virtual bool displayMoved() const = 0;
    // The vertical scroll bar; setting its value scrolls the control.
    virtual FTScrollBar& getVScrollbar() = 0;
    virtual void invalidateBackground() = 0;
    // Composes (with compose) and draws (with draw), then invalidates the
    // control; nothing while updates are inhibited or before the control is set up.
    virtual void update(bool compose, bool draw, int32_t hint) = 0;
    // Recomposes and redraws everything.
    void Refresh() { update(true, true, 0); }

    // ---- Bridges to the host ---------------------------------------------------------

    FTParagraphStylePtr callDefaultParagraphStyle();
    FTPagePtr callNewPage();
    void callSelectionChangedEvent();
    // Raised by the control's own edits at their end; hosts may raise it too.
    void callTextChanged();
    // Raised only once the control is set up; the live spelling check follows.
    void callInsertionPointChangedEvent(const FTInsertionOffsetPtr& previous,
                                        const FTInsertionOffsetPtr& current);
    // The host's tag text for the object; empty when the host gives none.
    QString callXmlEncodeTag(FTBase& object);
    // For a non-empty "tg" text and a host that handles it: raises
    // XmlDecodeTag with the Base64-decoded text. Text that is not Base64 is
    // logged and raises nothing.
    void callXmlDecodeTag(const QString& text, FTBase& object);
    FTObjectPtr callXmlObjectCreate(const XmlNode& element);
    void callUnrecognizedXmlObject(const XmlNode& element);
    // The host's misspelled words; none when the host gives none.
    std::vector<FTSpellCheckWord> callSpellCheckParagraphEvent(const QString& text);
    void callPrePageDraw(FTGraphics& g, const FTPagePtr& page, bool printing, double scale);
    void callPostPageDraw(FTGraphics& g, const FTPagePtr& page, bool printing, double scale);
    // Whether the host dealt with the picture itself (InsertImage).
    bool checkPicture(const FTPicturePtr& picture);

    // ---- Pointer and page coordinates (inline objects) ------------------------

    // The pointer's shape over the control; the window control shows it.
    Qt::CursorShape MouseCursor = Qt::IBeamCursor;
    // The marker under the pointer, as the pointer handling last set it; none
    // when there is none or it has left the document.
    std::shared_ptr<FTSpecialChar> getHoverSpecialChar() const { return m_hoverSpecialChar.lock(); }
    void setHoverSpecialChar(const std::shared_ptr<FTSpecialChar>& marker) { m_hoverSpecialChar = marker; }
    // The page under a display point and the point on that page, at the
    // display scale (zoomed out: at scale 1). Page view stacks the pages with
    // their gaps; every other view is one page 0. FTException in page view
    // without a document.
    void convertDisplayToPageCoordinates(int32_t x, int32_t y, int32_t& page, int32_t& pageX,
                                         int32_t& pageY) const;
    // The same for a point of the control (the pointer's), which lies
    // getDisplayOrigin further out than the display's.
    void convertControlToPageCoordinates(int32_t x, int32_t y, int32_t& page, int32_t& pageX,
                                         int32_t& pageY) const;
    // The reverse: a page point to the display, with the page height of the
    // current view. Zoomed out the answer's y is at scale 1, gaps and all, and
    // the callers scale it themselves. FTException without a document.
    void convertPageToDisplayCoordinates(int32_t page, int32_t x, int32_t y, int32_t& displayX,
                                         int32_t& displayY) const;
    // A display y measured from the top of everything scrolled.
    int32_t convertDisplayToAbsoluteCoordinates(int32_t y) const;
    // -- Pictures on pages (FormattedText_Pictures.cpp) --
    // The page that holds the picture and the picture's top left corner on
    // it, at the display scale; false with no page and 0, 0 when no page
    // holds it (or without a document).
    bool findPictureCoordinates(const FTPicturePtr& picture, FTPagePtr& page, int32_t& x, int32_t& y) const;
    // --

protected:
    // Every event the control raises passes here first, whether the host
    // handles it or not, with its name and its plain arguments as text;
    // subclasses may trace it.
    virtual void eventRaised(const QString& name, const QStringList& arguments);

    void setDoc(const FTDocumentPtr& document) { m_doc = document; }
    void setInitialized(bool initialized) { m_initialized = initialized; }

    // -- Undo (FormattedText_Undo.cpp) --
    // Opening: a new undo manager for this control and its document with
    // UndoLimit, which is read here only. It pushes nothing.
    void makeUndoManager();
    // Closing: the manager's stacks emptied and the control's reference dropped.
    void releaseUndoManager();
    // --

private:
    // The word strictly around the position, judged by the host.
    void checkSpellingLiveWord(const FTInsertionOffsetPtr& position);

    std::shared_ptr<FormattedText> m_self;
    HostEvents m_hostEvents;
    FTDocumentPtr m_doc;
    FTCharacterStylePtr m_styleBinding;
    QString m_defaultFont;
    int32_t m_defaultFontSize = 0;
    double m_defaultTabStop = 0.5;
    double m_scale = 1.0;
    double m_displayScale = 1.0;
    bool m_initialized = false;
    bool m_inhibitUpdates = false;
    // -- Undo --
    std::shared_ptr<FTCUndoManager> m_undo;
    // --

    std::weak_ptr<FTSpecialChar> m_hoverSpecialChar;
};
