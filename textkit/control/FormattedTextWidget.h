#pragma once

#include "framework/MenuItem.h"
#include "framework/Picture.h"
#include "textkit/base/FTUtilities.h"
#include "textkit/control/FormattedText.h"
#include "textkit/control/FTScrollbar.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <QImage>
#include <QPointer>
#include <QWidget>

class FTGraphics;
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
// Qt's paint, resize, show, focus and contextual-menu events reach the
// control's Event_ handlers, which hand them to the call... methods a subclass
// may override; these raise the host events. Main thread only.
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

    // Asks for a deferred redraw (unless updates are held back).
    void update();
    // At once, once the control is open and updates are not held back:
    // every page marked dirty when the number of paragraphs changed, composed
    // from the hint with the scroll ranges refitted (compose), drawn (draw),
    // and the control repainted. Errors are logged and end the update.
    void update(bool compose, bool draw, int32_t hint) override;
    // The update timer's tick: a pending update (composing only what is
    // dirty), then a pending scroll to the caret.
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
    void invalidateBackground() override { m_hasMoved = true; }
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
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // ---- The control's event handlers ------------------------------------------------
    virtual void Event_Close();
    virtual bool Event_ConstructContextualMenu(const MenuItemPtr& base, int32_t x, int32_t y);
    virtual bool Event_ContextualMenuAction(const MenuItemPtr& item);
    virtual void Event_GotFocus();
    virtual void Event_LostFocus();
    virtual void Event_Open();
    virtual void Event_Paint(FTGraphics& g);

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

    FTInsertionOffsetPtr anchorLeft;
    FTInsertionOffsetPtr anchorOffset;
    FTInsertionOffsetPtr anchorRight;
    FTInsertionOffsetPtr lastEndPosition;
    FTInsertionOffsetPtr currentInsertionOffset;
    FTInsertionOffsetPtr contextualInsertionOffset;
    FTInsertionOffsetPtr imageResizeOffset;
    FTPicturePtr targetContextualMenuPicture;
    FTPicturePtr targetResizePicture;
    // Ticks: twice the system's double-click interval.
    int32_t tripleClickTime = 0;
    bool inMouseDownEvent = false;
    bool inMouseDrag = false;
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
    void raiseOpen();
    void releaseDisplayGraphics();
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
    bool m_scrollToCaretFlag = false;
};
