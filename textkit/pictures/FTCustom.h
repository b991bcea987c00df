#pragma once

#include "textkit/pictures/FTPicture.h"

#include <cstdint>
#include <memory>

class FTCustom;
class QMimeData;
class QTimer;

// The idle timer of an inline object while it has the focus: each tick asks
// the object for its next period (FTCustom::callIdle). Owned by its object.
class FTCustomTimer
{
public:
    static constexpr int32_t kModeOff = 0;
    static constexpr int32_t kModeMultiple = 2;

    explicit FTCustomTimer(FTCustom& custom);
    ~FTCustomTimer();
    FTCustomTimer(const FTCustomTimer&) = delete;
    FTCustomTimer& operator=(const FTCustomTimer&) = delete;

    // kModeOff stops the ticks, kModeMultiple ticks every period.
    void setMode(int32_t mode);
    int32_t getMode() const;
    // Milliseconds.
    void setPeriod(int32_t period);
    int32_t getPeriod() const;
    // One tick, as the timer fires it.
    void Event_Action();

private:
    FTCustom& obj;
    // Released through the event loop, so that a tick may end its own timer.
    QTimer* timer;
};

// An inline picture item whose look and behaviour a subclass supplies: the
// item gives it a picture of a chosen size to paint (Paint, on white), and
// passes on as events what the control and the picture machinery direct at
// the item (pointer, keys, wheel, focus, drops, resizing, saving). While the
// object has the focus an idle timer calls it back at the period it asks for.
// Pointer points reach the events relative to the item's top-left corner.
//
// Made in two phases: create<T> and createFromXML<T> construct the subclass
// and then raise Open (and paint) as a constructor could not.
class FTCustom : public FTPicture
{
public:
    // The subclass made with the arguments (ending in its FTCustom size
    // constructor), then Open, then a paint when that constructor asked for one.
    template <class T, class... Arguments> static std::shared_ptr<T> create(Arguments&&... arguments)
    {
        auto object = std::make_shared<T>(std::forward<Arguments>(arguments)...);
        static_cast<FTCustom&>(*object).open();
        return object;
    }
    // The subclass made with (control, element, newID), ending in the XML
    // constructor below; then OpenXML, the picture read from the element,
    // Open and a paint. None, logged, when the picture item refuses the element.
    template <class T>
    static std::shared_ptr<T> createFromXML(FormattedText* control, const XmlNode& element, bool newID)
    {
        auto object = std::make_shared<T>(control, element, newID);
        if (!static_cast<FTCustom&>(*object).openXML(element)) return nullptr;
        return object;
    }

    // A blank picture of the size (at least 3 by 3).
    FTCustom(FormattedText* control, int32_t width, int32_t height, bool newID, bool paintNow);
    // The base item of the element; the picture comes with createFromXML.
    FTCustom(FormattedText* control, const XmlNode& element, bool newID);
    ~FTCustom() override;

    // ---- What the control and the picture machinery pass on ---------------------

    // Points are the control's; the events get them relative to the item.
    void callMouseDown(int32_t x, int32_t y) override;
    void callMouseUp(int32_t x, int32_t y) override;
    // MouseEnter and MouseExit as the point enters or leaves the picture,
    // then MouseMove (inside or not); nothing for a point on another page.
    void callMouseMovement(int32_t x, int32_t y) override;
    bool callMouseDrag(int32_t x, int32_t y) override;
    bool callMouseWheel(int32_t x, int32_t y, int32_t deltaX, int32_t deltaY) override;
    bool callKeyDown(const QString& key) override;
    // GotFocus; a period above 0 starts a repeating idle timer.
    void callGotFocus() override;
    // Idle; a period above 0 becomes the timer's. FTException without a timer.
    void callIdle();
    // Stops and drops the idle timer, the pointer counts as outside, LostFocus.
    void callLostFocus() override;
    void callDropObject(const QMimeData* object, int32_t action);
    // Fills g with white, then Paint.
    void callPaint(FTGraphics& g, bool printing, double scale) override;
    void callResize() override;
    void callResized() override;
    bool callSaveRTF(RTFWriter& writer) override;
    XmlNode callSaveXML(XmlDocument& document) override;

    // A point of the control in the item's own coordinates.
    void convertToLocalCoordinates(int32_t& x, int32_t& y) const;
    bool isMouseInsideControl() const { return mouseInside; }
    // The original's own size, its picture painted anew.
    void resetSize() override;
    // The original painted anew, then the control composes and draws.
    void updateContents();
    // The running idle timer; none without the focus.
    FTCustomTimer* getIdleTimer() const { return idleTimer.get(); }

protected:
    // In page view, whether the control's point lies on the page the item
    // was last drawn on; always in the other views.
    bool isPointOnSamePage(int32_t x, int32_t y) const;

    // The events a subclass handles; left alone they answer nothing, 0 or false.
    virtual void Event_DropObject(const QMimeData* /*object*/, int32_t /*action*/) {}
    virtual int32_t Event_GotFocus() { return 0; }
    virtual int32_t Event_Idle() { return 0; }
    virtual bool Event_KeyDown(const QString& /*key*/) { return false; }
    virtual void Event_LostFocus() {}
    virtual void Event_MouseDown(int32_t /*x*/, int32_t /*y*/) {}
    virtual bool Event_MouseDrag(int32_t /*x*/, int32_t /*y*/) { return false; }
    virtual void Event_MouseEnter() {}
    virtual void Event_MouseExit() {}
    virtual void Event_MouseMove(int32_t /*x*/, int32_t /*y*/) {}
    virtual void Event_MouseUp(int32_t /*x*/, int32_t /*y*/) {}
    virtual bool Event_MouseWheel(int32_t /*x*/, int32_t /*y*/, int32_t /*deltaX*/, int32_t /*deltaY*/)
    {
        return false;
    }
    virtual void Event_Open() {}
    virtual void Event_OpenXML(const XmlNode& /*element*/) {}
    virtual void Event_Paint(FTGraphics& /*g*/, bool /*printing*/, double /*scale*/) {}
    virtual void Event_Resize(FTGraphics& /*g*/) {}
    virtual void Event_Resized(FTGraphics& /*g*/) {}
    virtual bool Event_SaveRTF(RTFWriter& /*writer*/) { return false; }
    virtual XmlNode Event_SaveXML(XmlDocument& /*document*/) { return {}; }

    // Repaints the shown picture each time the item is drawn (or, printing,
    // the fresh picture of the printed size).
    bool Event_PicturePaintForeground(FTGraphics& g, int32_t x, int32_t y, int32_t leftEdge,
                                      int32_t rightEdge, double spaceBefore, double spaceAfter, bool printing,
                                      double scale) override;

private:
    void open();
    bool openXML(const XmlNode& element);
    void paintOriginal();
    // The control's point relative to where the item was last drawn.
    void relativeToLastDrawn(int32_t& x, int32_t& y) const;

    std::unique_ptr<FTCustomTimer> idleTimer;
    bool mouseInside = false;
    bool paintOnOpen = false;
};
