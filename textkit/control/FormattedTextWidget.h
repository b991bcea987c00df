#pragma once

#include "framework/MenuItem.h"
#include "framework/Picture.h"
#include "textkit/base/FormattedText.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/control/FTKeyboard.h"
#include "textkit/control/FTScrollbar.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <vector>

class FTCustom;
class FTGraphics;
class FTSpecialChar;
class QDrag;
class QMimeData;
class QPrinter;
class FTInsertionPointTimer;
class FTUpdateTimer;

// The text control on screen: a widget that owns one document, draws it into
// an off-screen display picture and copies that to the screen inside a
// one-pixel border, with the host's scroll bars along its right and bottom
// edges. It shows the document in one of four views (page view: sheets on the
// coloured ground; normal view: one long sheet; edit view: the text wrapped at
// the control's width; single view: one sheet with one margin all round) at a
// zoom, blinks the caret while it has the focus, draws a locked document under
// a pale veil with a padlock, and asks its host for a contextual menu.
//
// It opens once, before it is first shown (or when open is called): the
// document, the undo manager, the display picture, the host's scroll bars and
// the two timers are made then, after the host has set the placed settings.
// It closes when it is taken down (closeControl, or its destruction): the
// timers stop for good, Close is raised and everything made at the opening is
// let go, before the kit's links to the control are cut. A host whose Close
// handler reaches its own members closes the control in its own destructor,
// since a window destroys its children after its own members are gone.
//
// Redraws are deferred: update() asks for one, which the update timer (55 ms,
// running while the control has the focus) serves; update(compose, draw, hint)
// redraws at once. An operation that changes several things holds updates back
// and puts the previous state back however it ends.
//
// Qt's paint, resize, show, focus, key and contextual-menu events reach the
// control's Event_ handlers, which hand them to the call... methods a subclass
// may override; these raise the host events. Keys are typed, delete, move the
// caret and scroll by the table of FTKeyboard; an input method's text is typed
// as keys are. Every edit asks the delete guard where it removes content and
// leaves its undo record with the undo manager. Main thread only.
class FormattedTextWidget : public QWidget, public FormattedText
{
    Q_OBJECT

public:
    explicit FormattedTextWidget(QWidget* parent = nullptr);
    ~FormattedTextWidget() override;

    using QWidget::resize;
    using QWidget::update;

    // ---- Opening and closing --------------------------------------------------------

    // The set-up (Event_Open) when it has not run yet; the first show runs it.
    void open();
    // The tear-down (Event_Close); nothing when the control has no document.
    void closeControl();

    // ---- What the display supplies --------------------------------------------------

    // The display picture's graphics, for drawing on it between draws; nil
    // before the control opens.
    FTGraphics* getDisplay() override;
    const QImage& getDisplayPicture() const { return m_display; }
    int32_t getDisplayWidth() const override { return m_display.width(); }
    int32_t getDisplayHeight() const override { return m_display.height(); }
    bool getFocusState() const override { return m_focusState; }
    QPoint getDisplayOrigin() const override { return kDisplayOrigin; }
    int32_t getXDisplayPosition() const override { return m_xDisplayPosition; }
    int32_t getYDisplayPosition() const override { return m_yDisplayPosition; }
    bool displayMoved() const override { return m_hasMoved; }
    // The vertical bar; a bar that scrolls nothing when the host gave none.
    FTScrollBar& getVScrollbar() override;
    // The host's bars; nil where it gave none.
    FTScrollbar* getHScrollbar() const { return m_hScrollbar; }
    FTScrollbar* getVerticalScrollbar() const { return m_vScrollbar; }
    // The caret and update timers, made when the control opens and let go
    // (stopped for good) when it closes.
    std::shared_ptr<FTInsertionPointTimer> getInsertionPointTimer() const { return m_insertionPointTimer; }
    std::shared_ptr<FTUpdateTimer> getUpdateTimer() const { return m_updateTimer; }

    // Clips a rectangle in window coordinates to the visible part of the
    // control: a negative left or top is moved to the control's, and the
    // right and bottom ends are cut at a visible bar or the control's edge.
    // Widths and heights may come out negative.
    void constrainToDisplay(int32_t& x, int32_t& y, int32_t& width, int32_t& height) const;

    // ---- Updates ----------------------------------------------------------------------

    // Asks for a deferred redraw of the whole display (unless updates are
    // held back).
    void update();
    // At once, once the control is open and updates are not held back:
    // every page marked dirty when the number of paragraphs changed, composed
    // from the hint with the scroll ranges refitted (compose), drawn (draw),
    // and the control repainted. Errors are logged and end the update.
    void update(bool compose, bool draw, int32_t hint) override;
    // The update timer's tick: a pending update (composing only what is
    // dirty), then a pending scroll to the caret. After keys and caret blinks
    // alone only what they changed is drawn (drawChanged).
    void updateDraw();
    // Every paragraph marked dirty and the whole display drawn afresh.
    void updateFull();
    void updatePages(bool compose, bool draw, int32_t hint);
    // The paragraphs of the visible pages and of the pages around them.
    void updatePartial(int32_t pagesBefore, int32_t pagesAfter);
    void Refresh(bool eraseBackground);
    // Asks the next deferred redraw to scroll the caret into view.
    void setScrollToCaretFlag() { m_scrollToCaretFlag = true; }
    bool getScrollToCaretFlag() const { return m_scrollToCaretFlag; }

    // ---- Drawing ---------------------------------------------------------------------

    // Refreshes the display picture: the background where needed, the
    // document at the scroll position, the host's PostDisplayDraw, the lock.
    void draw();
    // Draws only what changed since the last draw (the paragraphs composed
    // again where their lines stood, and those the caret left and reached),
    // with the same result as draw; draws everything when more may have
    // changed. The control is repainted where it was drawn.
    void drawChanged();
    void invalidateBackground() override { m_groundChanged = true; }
    // Refits scroll bars and display to the control's size: edit view breaks
    // the text at the new width, the other views redraw.
    void resize();
    // The caret shown or hidden, only while it may blink: not read-only,
    // focused, nothing selected, no drag selection.
    void blinkCaret(bool on);

    // ---- Views, page and content --------------------------------------------------

    void setPageViewMode();
    void setNormalViewMode();
    void setEditViewMode(double margin);
    void setEditViewMode(double left, double right, double top, double bottom);
    void setSingleViewMode(double margin);
    void setSingleViewMode(double left, double right, double top, double bottom);
    // With update: the pictures re-scaled, everything composed and drawn,
    // TextChanged raised. Nothing for a zoom of 0 or less, or in edit or
    // single view.
    void setScale(double scale, bool update) override;
    // Nothing when all four equal the document's; otherwise an undo step
    // "Margins", TextChanged and a redraw.
    void setMargins(double left, double right, double top, double bottom);
    // Nothing when both equal the document's; otherwise TextChanged and a full
    // redraw. No undo step.
    void setPageSize(double width, double height);
    // Normal view's page: 100 by 100 inches.
    void adjustPageSize();
    bool isValidParagraphMargins(double left, double right, double firstIndent) const;
    void setPrintMarginOffsets(double left, double right, double top, double bottom);
    void setReadOnly(bool value);
    // An edit the read-only control refused: a key, an input method's
    // commit, a cut or a paste; once per attempt. A host that tells the user
    // why overrides it.
    virtual void refuseReadOnlyEdit() {}
    bool isLocked() const { return m_locked; }
    // A locked control is read-only and drawn under a veil with a padlock.
    void setLocked(bool value);
    // The named paragraph style for the selected paragraphs (or the caret's),
    // with the undo step "Paragraph Style"; nothing while read-only.
    void setParagraphStyle(int32_t styleId);
    // Each replaces the content, empties the undo history, raises TextChanged
    // and redraws everything.
    void setText(const QString& text);
    void setRTF(const QString& text);
    void setXML(const QString& text);
    // The other control's whole document appended at the end.
    void appendFTC(FormattedText& other);
    void audit() {}
    // The lock's picture from a padlock image: the padlock at a third of its
    // size with 50 pixels of room at the sides and 100 above and below, only
    // its shape opaque, silver at 60 per cent. Nil for a null image.
    static PicturePtr buildLockedOverlay(const QImage& padlock);

    // ---- Scrolling --------------------------------------------------------------------

    // A bar's value applied (nothing while scrolling is held back): the
    // display moves, is drawn again without composing, and ScrollChanged is
    // raised.
    void hScroll(int32_t value);
    void vScroll(int32_t value);
    // The bar moved to the value, clamped into its range; nothing without the
    // bar or when it stands there already.
    void hScrollTo(int32_t value);
    void vScrollTo(int32_t value);
    void showHorizontalScrollbar(bool visible);
    void showVerticalScrollbar(bool visible);
    // Brings the caret's line into view with a margin of 30 pixels at the
    // display scale.
    void scrollToCaret();
    // Scrolls by as far as the point (control pixels) lies beyond an edge.
    void scrollToMouse(int32_t x, int32_t y);

    // ---- Keys (FormattedTextWidget_Keys.cpp) -----------------------------------------

    // Every key the control receives: the caret kept inside its paragraph,
    // KeyDown raised, then a caret move, a scroll, a deletion, a line ending
    // or the key typed at the caret. True when the key was consumed (also
    // when nothing came of it), false for a Command key left to the menus.
    virtual bool callKeyDown(const QString& key);
    // Whether the key must not be typed: control characters other than Tab
    // and Return, and characters that come with a function key.
    virtual bool filterKeys(const QString& key);
    bool isArrowKeyPressed() const;
    bool isCommandKeyPressed() const { return m_keyboard.CommandKey(); }
    bool isOptionKeyPressed() const { return m_keyboard.OptionKey(); }
    // The keyboard of the key press being handled; nothing down outside one.
    const FTKeyboard& getKeyboard() const { return m_keyboard; }
    void clearKeyStrokeTiming();
    // Figures of timed key strokes for the diagnostics report.
    int32_t keyStrokesTotal = 0;
    double keyTimeTotal = 0.0; // microseconds

    // ---- Typing and insertion (FormattedTextWidget_Typing.cpp) ---------------------

    // As typed: nothing while read-only; a selection is recorded ("Delete")
    // and replaced unless the delete guard refuses it; a typing (or object)
    // record; TextChanged; a deferred redraw with the caret in view.
    virtual void callInsertChar(const QString& text);
    // A line-ending type of IDML_Global::e_IDML_LineEndingType.
    virtual void callInsertLineEnding(int32_t type);
    // The undo step is named "Insert " and the name.
    virtual void callInsertObject(const FTObjectPtr& object, const QString& name);
    // At once, without undo record, after the delete guard allowed replacing
    // the selection; TextChanged and an immediate redraw.
    void insertText(const QString& text);
    // Kit XML, NUL characters taken out; an empty text inserts nothing.
    void insertXML(const QString& xml);
    // count tab items; nothing for 0 or less.
    void insertTab(int32_t count);
    bool insertObject(const FTObjectPtr& object);
    void insertFTPicture(const FTPicturePtr& picture);
    // Inserted as insertObject inserts, with one undo step of the name.
    void insertCustomObject(const std::shared_ptr<FTCustom>& object, const QString& name);
    // A page break at the caret (over the selection), with its undo step.
    void insertPageBreak();
    // Pictures and RTF are not inserted through these: nothing happens.
    void insertPicture(const QImage& picture, const FolderItemPtr& file);
    void insertRTF(const QString& text);

    // ---- Deletion (FormattedTextWidget_Deleting.cpp) -------------------------------

    // Backspace (8) and Forward Delete (127), with Option by words; true for
    // these two whatever came of them, false for any other key.
    virtual bool handleDeleteKeys(const QString& key);
    // From the caret back (forward: on) to the word's edge within the caret's
    // paragraph; at the paragraph's edge only the paragraph break goes.
    // Nothing while a range is selected.
    virtual void handleOptionDeleteWord(bool forward);
    // The selection's undo record (kit XML) under the name; nothing without one.
    virtual void saveUndoDelete(const QString& name);
    // Without guard or undo record: TextChanged and an immediate redraw.
    virtual void deleteSelected();
    virtual void deleteAll();
    // The Edit menu's Clear: Backspace over what the guard allows.
    virtual void callClear();

    // ---- Caret navigation (FormattedTextWidget_Navigation.cpp) ---------------------

    // The arrow keys: true when one was down.
    virtual bool handleArrowKeys();
    virtual void handleLeftArrowKey();
    virtual void handleRightArrowKey();
    virtual void handleUpArrowKey();
    virtual void handleDownArrowKey();
    virtual void handleShiftOptionLeftArrowKey();
    virtual void handleShiftOptionRightArrowKey();
    virtual void handleShiftOptionUpArrowKey();
    virtual void handleShiftOptionDownArrowKey();
    // Home, End, Page Up and Page Down, after putting the update state back
    // to inhibit; true when one was down. The page keys scroll by one display
    // height and do nothing without a vertical bar.
    virtual bool handlePageKeys(bool inhibit);
    virtual void handleHomeKey();
    virtual void handleEndKey();
    // The word (anchor type 2) or paragraph (3) edge a drag selection grows
    // to; a copy of the position for any other type; none without the
    // position's paragraph.
    virtual FTInsertionOffsetPtr findAnchorPosition(int32_t anchorType, const FTInsertionOffsetPtr& position,
                                                    bool forward);
    virtual void moveCaretToBeginning();

    // ---- Selection and caret setters -------------------------------------------------

    virtual void selectAll();
    // Redraws only when something was selected.
    virtual void deselectAll();
    virtual void selectSegment(const FTInsertionOffsetPtr& start, const FTInsertionOffsetPtr& end);
    virtual void selectSegment(int32_t startParagraph, int32_t startOffset, int32_t endParagraph,
                               int32_t endOffset);
    // The caret moved without a redraw.
    virtual void setInsertionPoint(const FTInsertionOffset* position, bool recalculate);
    virtual void setInsertionPoint(const FTParagraph* paragraph, int32_t offset, bool recalculate);
    virtual void setInsertionPoint(int32_t paragraphIndex, int32_t offset, bool recalculate);

    // ---- Clicks (FormattedTextWidget_Clicks.cpp) ---------------------------------------

    // A press: MouseDown first (True from the host: the press is declined and
    // nothing else happens), then the caret placed, the click counted and a
    // double or triple click's word or paragraph selected. True asks for the
    // drags and the release; a contextual press answers False after noting
    // the marker under it.
    virtual bool callMouseDown(int32_t x, int32_t y);
    // The release of an accepted press: a single click finished, MouseUp.
    virtual void callMouseUp(int32_t x, int32_t y);
    // The caret under the press, or with Shift the selection extended to it;
    // a selection the press lies in stays, so that it can be dragged.
    virtual void handleMouseDown(int32_t x, int32_t y);
    // Counts the press into the series when it comes within the triple-click
    // time of the series' first press and hits the same text position.
    virtual void handleClickCount(int32_t x, int32_t y);
    virtual void handleClicks(int32_t x, int32_t y);
    // True when the release took away a selection it lay in.
    virtual bool handleSingleClick(int32_t x, int32_t y);
    // The word around the caret (up to the paragraph's length); nothing on
    // blanks or punctuation alone.
    virtual void handleDoubleClick(int32_t x, int32_t y);
    // The caret's whole paragraph with its end mark.
    virtual void handleTripleClick(int32_t x, int32_t y);
    int32_t getTripleClickTime() const { return tripleClickTime; }
    int32_t getClickCount() const { return m_gesture.clickCount; }

    // Ticks (sixtieths of a second) of a monotonic clock; tests put their own.
    using TickClock = std::function<int32_t()>;
    void setTickClock(TickClock clock);
    int32_t getTicks() const;

    // ---- Dragging, Shift-press and the wheel (FormattedTextWidget_Dragging.cpp) ------

    // A move with the button held: the view scrolled towards a pointer beyond
    // an edge, then the selection dragged out, or a drag of the selection
    // asked for. Nothing after a press on a marker or for an unmoved pointer.
    virtual void callMouseDrag(int32_t x, int32_t y);
    // From the press to the pointer, by characters, words or paragraphs as
    // the press series began.
    virtual void mouseDragSelection(int32_t x, int32_t y);
    // The selection's nearer end moved to the press (without a selection:
    // exactly from the caret to it); the other end holds for a drag.
    virtual void mouseShiftDragSelection(int32_t x, int32_t y);
    // True: the press goes on as a text press (always, no picture is ever
    // resized by its handles).
    virtual bool handlePictureResize(int32_t x, int32_t y);
    // Drags the selection out of the control (FormattedTextWidget_DragAndDrop.cpp):
    // modal, with the selection's kit XML, its text and the control's source
    // tag; nil when DragAndDrop is off or nothing is selected.
    virtual QDrag* handleContentDrag(int32_t x, int32_t y, bool flag);
    // The bars moved by 4 units a step, then MouseWheel; its answer.
    virtual bool callMouseWheel(int32_t x, int32_t y, int32_t deltaX, int32_t deltaY);
    void mouseWheelScroll(FTScrollbar* horizontal, FTScrollbar* vertical, int32_t deltaX, int32_t deltaY,
                          int32_t factor);

    // ---- The pointer (FormattedTextWidget_Pointer.cpp) -----------------------------

    virtual void callMouseEnter();
    // The standard arrow, then MouseExit.
    virtual void callMouseExit();
    // A move without the button: MouseMove, the pointer's shape, the marker
    // hovered. Errors are logged and end the move.
    virtual void callMouseMove(int32_t x, int32_t y);
    // While focused: the arrow over the bars, the I-beam everywhere else.
    virtual void setMousePointer(int32_t x, int32_t y);
    // The resize picture's pointer for handles 5, 7 and 8; nothing for others.
    virtual void setHandleCursor(int32_t handle);
    // The marker the last press hit, contextual presses too; none.
    std::shared_ptr<FTSpecialChar> getSelectedSpecialChar() const { return m_gesture.targetSpecialChar; }
    bool isSpecialCharSelected() const { return m_gesture.targetSpecialChar != nullptr; }

    // ---- The selection rectangle (FormattedTextWidget_SelectionRectangle.cpp) -------

    // The rectangle in window coordinates that the selected text covers on
    // screen, clipped to the visible part of the control; the control's bounds
    // when nothing is selected or no line shows a selected part.
    virtual void findSelectionRectangle(int32_t& x, int32_t& y, int32_t& width, int32_t& height);

    // ---- Formatting (FormattedTextWidget_Formatting.cpp) ------------------------------

    // Each character command works on the selection (after the delete guard
    // allowed it) or the word around the caret, as one undo step named after
    // it, then TextChanged and a redraw. Nothing while read-only, and nothing
    // with the caret outside a word. The switches turn the look on unless all
    // of the text has it.
    virtual void changeBoldStyle();
    virtual void changeItalicStyle();
    virtual void changeUnderlineStyle();
    virtual void changeStrikeThrough();
    virtual void changeSuperscript();
    virtual void changeSubscript();
    virtual void changePlainStyle();
    virtual void changeFont(const QString& fontName);
    virtual void changeSize(int32_t size);
    virtual void changeTextColor(FTColor colour);
    virtual void changeBackgroundColor();
    virtual void changeBackgroundColor(FTColor colour);
    virtual void changeMark();
    virtual void changeMark(FTColor colour);
    virtual void changeCharacterStyle(int32_t styleId);
    // The selected paragraphs (or the caret's), one undo step; nothing while
    // read-only.
    virtual void changeLeftAlignment();
    virtual void changeCenterAlignment();
    virtual void changeRightAlignment();
    virtual void changeLineSpacing(double spacing);
    // After the delete guard allowed the selection.
    virtual void changeParagraphBackgroundColor();
    virtual void changeParagraphBackgroundColor(FTColor colour);
    // Read-only or not; nothing for margins that leave no room. The undo step
    // "Paragraph Margins" holds the paragraphs changed; none when none is.
    virtual void changeParagraphMarigns(const FTParagraphPtr& paragraph, double firstIndent, double left,
                                        double right, double before, double after);
    virtual void changeParagraphMarigns(int32_t firstParagraph, int32_t lastParagraph, double firstIndent,
                                        double left, double right, double before, double after);
    virtual void changeMarginGuides(bool show);
    // The document's answers over the selection, or at the caret.
    int32_t selectionAlignment();
    double selectionLineSpacing();
    QString selectionFontName();
    int32_t selectionFontSize();
    FTColor selectionFontColor(bool& uniform);
    FTColor selectionBackgroundColor(bool& uniform);
    bool selectionBold(bool any);
    bool selectionItalic(bool any);
    bool selectionUnderline(bool any);
    bool selectionStrikethrough(bool any);
    bool selectionSubscript(bool any);
    bool selectionSuperscript(bool any);
    bool selectionMarked(bool any);

    // ---- Clipboard and Edit menu (FormattedTextWidget_Clipboard.cpp) ------------------

    // The program's own flavour (kit XML, UTF-8) and the drag's source tag.
    static inline const QString kKitXmlMimeType = QStringLiteral("application/x-qm-ftcx");
    static inline const QString kSourceTagMimeType = QStringLiteral("application/x-qm-ftcp");
    // The selection's kit XML and text; nil without a selection.
    QMimeData* makeSelectionData();
    virtual void copySelected();
    virtual void editCopyAction();
    // Copies, then deletes what the guard allows ("Cut").
    virtual void editCutAction();
    virtual void editClearAction();
    // Kit XML first, then text; anything else pastes nothing and leaves no
    // record. One step "Paste".
    virtual void editPasteAction();
    // Errors are logged and end the step.
    virtual void editUndoAction();
    virtual void editRedoAction();
    virtual bool isUndoActionAvailable() const;
    virtual bool isRedoActionAvailable() const;
    virtual bool isCutActionAvailable() const;
    virtual bool isCopyActionAvailable() const;
    // Kit XML or text on the clipboard, not read-only.
    virtual bool isPasteActionAvailable() const;
    virtual bool isClearActionAvailable() const;
    // Two lines: key strokes and updates, each with its count, total and
    // average seconds (0 without any).
    QString getOptimizationData() const;
    int32_t updateCallsTotal = 0;
    double updateTimeTotal = 0.0; // microseconds
    // Enables the available Edit entries of the menu model (one whose
    // automatic enabling is off, as while the control has the focus, starts
    // disabled), names Undo and Redo after their steps, then EnableMenuItems. The
    // window runs it on its focus control before a menu opens or a shortcut acts.
    Q_INVOKABLE virtual void callEnableMenuItems();
    // The menu handlers, found by name; each answers True (handled).
    Q_INVOKABLE bool _EditUndo_Action();
    Q_INVOKABLE bool _EditRedo_Action();
    Q_INVOKABLE bool _EditCut_Action();
    Q_INVOKABLE bool _EditCopy_Action();
    Q_INVOKABLE bool _EditPaste_Action();
    // False when Clear failed (logged).
    Q_INVOKABLE bool _EditClear_Action();

    // ---- Drag and drop (FormattedTextWidget_DragAndDrop.cpp) --------------------------

    // The selection's flavours with this control's source tag: the process,
    // a number drawn once per run and the control's serial.
    QMimeData* makeDragData();
    QString dragSourceTag();
    // A drop at the control point: this control's own drag moves the
    // selection there (refused onto itself), anything else is inserted as a
    // copy. Files the control does not read go to DropFolderItem. Only a
    // drop that changed something leaves a record and raises TextChanged.
    // True when the drop was taken: something went in, or the host took it.
    virtual bool callDropObject(const QMimeData* item, int32_t action, int32_t x, int32_t y);
    // False, nothing moved, when the guard keeps the range.
    virtual bool handleMoveContent(const FTInsertionOffsetPtr& start, const FTInsertionOffsetPtr& end,
                                   const FTInsertionOffsetPtr& destination);
    // Reads a ".txt" file (any case) in at the caret; false for any other.
    virtual bool handleFolderDrop(const FolderItemPtr& file, const FTInsertionOffsetPtr& position);

    // ---- Printing (FormattedTextWidget_Printing.cpp) ----------------------------------

    // Pages firstPage to lastPage (from 1; a negative first: the printer's
    // from and to pages; a negative last: to the end) laid out on the
    // printer's printable area; view, page size and update state come back.
    void print(const std::shared_ptr<QPrinter>& printer, int32_t firstPage, int32_t lastPage);

    // ---- Input methods ---------------------------------------------------------------

    // The caret's rectangle (for the candidate window), the caret's paragraph
    // as surrounding text, and the caret and anchor in it.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // ---- Events, focus and the contextual menu ------------------------------

    // Fills the menu-model entry for a contextual click: a picture under the
    // point first, else the host. The caret does not move. True shows it.
    virtual bool callConstructContexualMenu(const MenuItemPtr& base, int32_t x, int32_t y);
    // Carries out the chosen entry: the picture that built the menu first,
    // else the host with the caret back where it stood at the click.
    virtual bool callContextualMenuAction(const MenuItemPtr& item);
    virtual void callGotFocus();
    virtual void callLostFocus();

    // The menu model whose Edit entries the focus takes over; the menu bar of
    // the control's window unless one was set.
    void setMenuBar(const MenuItemPtr& menuBar) { m_menuBar = menuBar; }
    MenuItemPtr getMenuBar() const;

protected:
    // ---- Qt's events -----------------------------------------------------------------
    // The right button is the contextual press; the menu follows as its own
    // event. The Menu key opens the menu at the caret.
    void contextMenuEvent(QContextMenuEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // The control counts clicks itself: a double click is a second press.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A notch as the wheel's lines of steps, a touchpad's pixels divided by 4.
    void wheelEvent(QWheelEvent* event) override;
    // Takes Tab before the focus moves, and the keys it edits with before a
    // shortcut of the same key.
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // The commit text typed as keys are, after its replacement range was
    // selected; pre-edit text stays in the input method's window.
    void inputMethodEvent(QInputMethodEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Redraws are held back while a drag hovers, and come back on refusal,
    // on leaving and on the drop.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    // What a drop of the data would insert or hand to the host.
    bool canTakeDrop(const QMimeData* data);
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // ---- The control's event handlers ------------------------------------------------
    virtual void Event_Close();
    virtual bool Event_ConstructContextualMenu(const MenuItemPtr& base, int32_t x, int32_t y);
    virtual bool Event_ContextualMenuAction(const MenuItemPtr& item);
    virtual void Event_GotFocus();
    virtual bool Event_KeyDown(const QString& key);
    virtual void Event_LostFocus();
    virtual void Event_Open();
    virtual void Event_Paint(FTGraphics& g);
    virtual bool Event_MouseDown(int32_t x, int32_t y);
    virtual void Event_MouseDrag(int32_t x, int32_t y);
    virtual void Event_MouseEnter();
    virtual void Event_MouseExit();
    virtual void Event_MouseMove(int32_t x, int32_t y);
    virtual void Event_MouseUp(int32_t x, int32_t y);
    virtual bool Event_MouseWheel(int32_t x, int32_t y, int32_t deltaX, int32_t deltaY);

    // ---- Set-up and layout --------------------------------------------------------------
    // The display picture as large as the control less the border and the
    // bars' strips (1 pixel for a hidden bar); made anew only for a new size.
    void adjustDisplayPicture();
    // The bars placed along the right and bottom edges.
    void adjustScrollbars();
    // The bars' ranges and page steps fitted to the composed document.
    void adjustScrollbarParameters();
    // Page size, margins and view from the placed settings (opening only).
    void checkDisplayMode();
    void openScrollbars();
    void drawBackground();
    void drawBorder(FTGraphics& g);
    void drawCorner(FTGraphics& g);
    void drawLock();
    void setUpAcceptDrops();
    // With false: the six Edit entries' automatic enabling saved and switched
    // off; with true: put back as saved.
    void setEditMenuAutoEnable(bool restore);
    void setVisibleCursorState(bool visible);
    // The pointer's shape over the control; none: the standard one.
    void setMouseCursor(std::optional<Qt::CursorShape> shape);
    // Raises Open; a subclass settles its own settings first.
    virtual void raiseOpen();

    // What a press, its drag and the series of clicks it belongs to leave
    // for the events that follow: one value, so that it is reset as one.
    struct Gesture
    {
        FTInsertionOffsetPtr anchorLeft;
        FTInsertionOffsetPtr anchorOffset;
        FTInsertionOffsetPtr anchorRight;
        FTInsertionOffsetPtr lastEndPosition;
        FTInsertionOffsetPtr currentInsertionOffset;
        FTInsertionOffsetPtr contextualInsertionOffset;
        FTInsertionOffsetPtr imageResizeOffset;
        FTPicturePtr targetContextualMenuPicture;
        FTPicturePtr targetResizePicture;
        bool inMouseDownEvent = false;
        bool inMouseDrag = false;
        // -- The press and its series --
        FTInsertionOffsetPtr lastClickOffset;
        std::shared_ptr<FTSpecialChar> targetSpecialChar;
        std::shared_ptr<FTCustom> targetCustomObject;
        FTPicturePtr currentResizePicture;
        int32_t absoluteMouseDownTime = 0;
        int32_t mouseDownStartTime = -1;
        int32_t clickCount = 0;
        // 0 characters, 2 words (after a double click), 3 paragraphs.
        int32_t anchorType = 0;
        int32_t mouseDownX = 0;
        int32_t mouseDownY = 0;
        int32_t mouseDragX = 0;
        int32_t mouseDragY = 0;
        int32_t imageResizeWidthOld = -1;
        int32_t imageResizeHeightOld = -1;
        int32_t imageResizeWidthNew = -1;
        int32_t imageResizeHeightNew = -1;
        bool inDragAndDrop = false;
    };
    Gesture m_gesture;
    // Ticks: twice the system's double-click interval.
    int32_t tripleClickTime = 0;
    bool cursorVisible = true;

    // Holds updates back for a scope: the state found comes back however the
    // scope ends, or earlier through restore.
    class UpdatesHeld
    {
    public:
        explicit UpdatesHeld(FormattedText& control)
            : m_control(control), m_previous(control.setInhibitUpdates(true))
        {
        }
        ~UpdatesHeld() { restore(); }
        // The state found, which comes back.
        bool previous() const { return m_previous; }
        UpdatesHeld(const UpdatesHeld&) = delete;
        UpdatesHeld& operator=(const UpdatesHeld&) = delete;
        void restore()
        {
            if (!m_held) return;
            m_held = false;
            m_control.setInhibitUpdates(m_previous);
        }

    private:
        FormattedText& m_control;
        const bool m_previous;
        bool m_held = true;
    };

private:
    // -- Keys and editing steps --
    // insertXML's insertion, without event or redraw: false when the XML
    // brought nothing and changed nothing (a selection it would replace stays).
    static bool insertKitXml(FTDocument& document, const QString& xml);
    // The caret put back inside its paragraph when it stands beyond its end.
    void keepCaretInParagraph();
    // Where typed content goes: after the guard allowed the selection and its
    // deletion was recorded ("Delete"), the selection's start; else the
    // caret. False when the guard refused.
    bool insertionPosition(FTInsertionOffsetPtr& position);
    // The end of every key and typing command: the caret shown, the update
    // state put back, a deferred redraw with the caret in view.
    void finishTyping(UpdatesHeld& held);
    // A Shift key that left no selection but moved the caret or took a
    // selection away ends the typing record, as a plain caret move does: one
    // record types at one place.
    void endTypingAfterMove(const FTInsertionOffset& before, bool wasSelected);
    // The typed key at the caret (over the selection), with its typing record.
    void typeKey(const QString& key);
    // One character's Backspace or Forward Delete without a selection.
    void deleteCharacter(bool forward);
    // The arrow keys' common end.
    void finishArrowKey(bool shift);
    // Keys that go by lines find them as the last keys left them, before the
    // update timer's next tick: lines broken again after typing, their
    // selection marks after a Shift key.
    void composeForKeys();
    // Left and Right: the selection collapsed to its edge, or a character or
    // word further.
    void moveHorizontally(int32_t direction);
    // Up and Down: the selection collapsed, then a line or paragraph further.
    void moveVertically(int32_t direction);
    // The caret's rectangle in control pixels.
    QRect caretRectangle() const;
    // The display picture lies inside the one-pixel border.
    static constexpr QPoint kDisplayOrigin{1, 1};
    // -- Formatting steps --
    using RangeChange = std::function<void(const FTInsertionOffset& from, const FTInsertionOffset& to)>;
    void changeCharacters(const QString& name, const RangeChange& change);
    void changeSwitch(const QString& name, bool (FTDocument::*query)(bool),
                      void (FTDocument::*operation)(const FTInsertionOffset&, const FTInsertionOffset&,
                                                    bool));
    void changeParagraphs(const QString& name, const std::function<void(FTDocument&)>& change);
    void changeParagraphColour(const std::optional<FTColor>& colour);
    void runUndoStep(const QString& where, bool redo);
    // --
    void releaseDisplayGraphics();
    // -- Drawing what changed --
    void refresh(bool compose, bool redraw, int32_t hint, bool changedOnly);
    // Whether an edit left layout to do: paragraphs to break again, pages to
    // rebuild, paragraphs that came or went.
    bool layoutPending(const FTDocument& document) const;
    // Every page marked dirty when paragraphs came or went since the last look.
    void noteParagraphCount(FTDocument& document);
    // The layout done (noteParagraphCount first), the caret's place worked
    // out again, the scroll ranges refitted.
    void composeLayout(FTDocument& document, int32_t hint);
    // A deferred redraw of what keys or a caret blink changed.
    void requestRedraw();
    // The paragraphs to draw again; none when everything must be drawn.
    std::optional<std::vector<int32_t>> changedParagraphs(const FTDocument& document) const;
    // The display still shows what the last draw drew, apart from the
    // place and what composing and the caret changed since.
    bool drawingKept(const FTDocument& document) const;
    // A vertical move by fewer rows than the display holds, outside page
    // view, of a display that shows the document as it stands: the rows
    // move and only those uncovered are drawn; false when everything is to
    // be drawn instead.
    bool scrollDrawnRows(int32_t by);
    // The same across: the columns move and only those uncovered are drawn,
    // unless the move would take something placed at a fraction of a pixel
    // over the left edge (its whole pixel is not moved by the move).
    bool scrollDrawnColumns(int32_t by);
    // Whether the display, last drawn at the place before a move by (byX,
    // byY), shows the document as it stands, outside page view and with
    // less than the display's size to move.
    bool displayMovesAsDrawn(const FTDocument& document, int32_t byX, int32_t byY) const;
    // Moves the display's columns right by the distance (left when
    // negative), with the display repainted.
    void shiftDisplayColumns(int32_t by);
    // A scroll that moves what is drawn: the move and the drawing of what it
    // uncovered, after which the display shows the new place; should they
    // fail, everything is drawn.
    void moveDrawnDisplay(FTDocument& document, const std::function<void()>& moveAndDraw);
    // Page view: the pages that came or went since the last draw lie below the display.
    bool groundOutOfView(const FTDocument& document) const;
    // Moves the display's rows from the row given on down by the distance
    // (up when negative), with what is repainted; the first row left to draw
    // again below them, or INT32_MAX.
    int32_t shiftDisplayRows(int32_t from, int32_t by);
    // What the display shows, as the last draw left it.
    void keepDrawnState(FTDocument& document);
    // The Edit entries' automatic enabling in the order Undo, Redo, Cut,
    // Copy, Paste, Clear, on the menu model (entries it lacks are skipped).
    FTUtilities::AutoEnableData readEditAutoEnable(const MenuItemPtr& bar) const;
    void writeEditAutoEnable(const MenuItemPtr& bar, const FTUtilities::AutoEnableData& state) const;
    void bindScrollbar(FTScrollbar* bar);
    // Replaces the content with updates held back and an empty undo history.
    void replaceContent(const std::function<void(FTDocument&)>& replace);
    // Raises ScrollChanged after a scroll.
    void scrolled();
    // A visible bar of the control: present and not hidden.
    static bool isShown(const FTScrollbar* bar);
    PicturePtr lockedPicture();

    QImage m_display;
    std::unique_ptr<FTGraphics> m_displayGraphics;
    QPointer<FTScrollbar> m_hScrollbar;
    QPointer<FTScrollbar> m_vScrollbar;
    std::shared_ptr<FTInsertionPointTimer> m_insertionPointTimer;
    std::shared_ptr<FTUpdateTimer> m_updateTimer;
    PicturePtr m_lockedOverlay;
    MenuItemPtr m_menuBar;
    FTUtilities::AutoEnableData m_editMenuAutoEnableState;
    int32_t m_xDisplayPosition = 0;
    int32_t m_yDisplayPosition = 0;
    int32_t m_lastXDisplayPosition = -100000;
    int32_t m_lastYDisplayPosition = -100000;
    int32_t m_lastParagraphCount = -1;
    bool m_opened = false;
    bool m_focusState = false;
    bool m_hasMoved = false;
    bool m_inhibitScroll = false;
    bool m_locked = false;
    // What the last draw drew, for drawChanged.
    bool m_fullDrawWanted = true;
    bool m_drawnSelected = true;
    int32_t m_drawnCaretParagraph = -1;
    int32_t m_drawnParagraphCount = -1;
    int32_t m_drawnPageCount = -1;
    // The ground around the pages is to be drawn again.
    bool m_groundChanged = false;
    int32_t m_drawnMode = -1;
    QSize m_drawnDisplaySize;
    bool m_scrollToCaretFlag = false;
    FTKeyboard m_keyboard;
    // Drawn at the first drag or drop; 0 before.
    uint64_t m_dragSerial = 0;
    // -- Pointing --
    TickClock m_tickClock;
    // The press under way: whether the control took it (drags and the
    // release go to it only then), its button, and whether it is contextual.
    Qt::MouseButton m_pressButton = Qt::NoButton;
    bool m_pressAccepted = false;
    bool m_contextualPress = false;
    // Wheel movement below one step (across, down), kept for the next event:
    // in 120ths of a notch times the lines per notch, and in pixels.
    std::array<int32_t, 2> m_wheelAngleLeft{};
    std::array<int32_t, 2> m_wheelPixelsLeft{};
};
