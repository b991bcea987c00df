#pragma once

#include "framework/Variant.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <QList>
#include <QRect>
#include <QString>

class QWidget;
class VizuBounds;
class VizuGUISubjectObj;

// The registry of the program's long-lived windows by window identifier and
// subject, their showing flags, and their frames saved in the user
// preferences and kept on a screen; with the small window operations the
// program needs (foreground, modified mark, title).
//
// A frame is the content geometry of a window (without its title bar),
// written "left;top;width;height". The registry's tables take a mutex, since
// tasks register and show windows; every operation that touches a widget runs
// on the main thread, and one called from another thread is carried over
// there and waits for it.
namespace VizuModule_WindowManager {

// The kind of screen area GetScreenBounds answers: the screen that holds a
// top corner of the window, else the one whose centre is nearest.
enum class e_BoundsType : int32_t { Nearest = 1 };

// The framework's window kinds: a document window, a floating window (a
// Qt::Tool window: the palettes) and the global floating window (a Qt::Tool
// window that stays on top: the task progress window).
constexpr int32_t kFrameTypeDocument = 0;
constexpr int32_t kFrameTypeFloatingWindow = 3;
constexpr int32_t kFrameTypeFloating = 7;

void Setup();
// Destroys and closes every registered window and forgets every flag.
void Takedown();

// Fixed identifiers are named by the module, any other by the subject; an
// empty answer gives "Window_<id>" and "Window_<id>_Dimensions" with a warning.
// A nil subject for an identifier outside the fixed ones raises NilObjectException.
QString GetWindowName(const Variant& id, VizuGUISubjectObj* subject);
QString GetWindowUserPrefKey(const Variant& id, VizuGUISubjectObj* subject);

// A window already registered under the name is replaced, not closed.
void RegisterWindow(VizuGUISubjectObj* subject, const Variant& id, QWidget* window);
// Nil, with a logged error, when nothing is registered under the name.
QWidget* GetRegisteredWindow(VizuGUISubjectObj* subject, const Variant& id);
// Runs a base window's Destructor, closes the window and forgets it; its
// showing flag stays. A name not registered is logged, unless it is that of a
// window the last Takedown destroyed, which its owner unregisters once
// without an error.
void UnregisterWindow(VizuGUISubjectObj* subject, const Variant& id);
// Shows the window when it is hidden and brings the program and it to the front.
void FocusRegisteredWindow(VizuGUISubjectObj* subject, const Variant& id);

// Records the flag only.
void ShowWindow(VizuGUISubjectObj* subject, const Variant& id, bool show);
bool IsWindowShowing(VizuGUISubjectObj* subject, const Variant& id);
// Records the flag, tells the subject and, with notify, notifies its listeners
// "Set <name> window to be showing." or "... hidden.", whether or not the
// flag changed.
void ShowWindowAndNotify(VizuGUISubjectObj* subject, const Variant& id, bool show, bool notify);
void ToggleShowWindow(VizuGUISubjectObj* subject, const Variant& id);

// Applies the saved frame (the position only, with positionOnly) and keeps the
// window on a screen; a global floating window without a frame is centred.
void LoadWindowDimensions(VizuGUISubjectObj* subject, QWidget* window, const Variant& id, bool positionOnly);
void LoadWindowPosition(VizuGUISubjectObj* subject, QWidget* window, const Variant& id);
// Keeps the window on a screen, then saves its frame at once.
void SaveWindowDimensions(VizuGUISubjectObj* subject, QWidget* window, const Variant& id);
void CorrectDimensions(QWidget* window);
void CenterDimensions(QWidget* window);
std::shared_ptr<VizuBounds> GetScreenBounds(e_BoundsType kind, QWidget* window);
int32_t GetFrameType(const QWidget* window);

// Foreground and decoration; each checks the window (a nil one is logged).
void BringToForeground(QWidget* window);
// Whether the window is the frontmost visible one of its kind (document,
// dialog or floating window), in the order the program brought windows
// forward and the window system activated them.
bool IsInForeground(QWidget* window);
// Raises and activates.
void SelectWindow(QWidget* window);
// Raises without activating.
void BringToFront(QWidget* window);
// The title carries the "[*]" place of the mark.
void SetModified(QWidget* window, bool modified);
// Written only when it differs, letter case included.
void SetTitle(QWidget* window, const QString& title);

// Runs the function on the main thread and waits for it; an exception it
// raises reaches the caller. Windows made for a task are made through here.
void RunOnMainThread(const std::function<void()>& function);

// ---- Frames over screen areas (no window needed) ---------------------------

// What the frame rules read of a window.
struct Frame
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t minWidth = 0;
    int32_t minHeight = 0;
    int32_t maxWidth = 16777215;
    int32_t maxHeight = 16777215;
    // Lowers the top of every screen area, so the title bar stays on screen.
    int32_t titleBarHeight = 0;
    QString title;

    bool operator==(const Frame&) const = default;
};

// The usable area of a screen (the available geometry, in screen order).
using ScreenAreas = QList<QRect>;

// Nil when there is no screen, or, for another kind than Nearest, when no
// screen holds a top corner.
std::shared_ptr<VizuBounds> GetScreenBounds(e_BoundsType kind, const Frame& frame,
                                            const ScreenAreas& screens);
// At least 30 pixels of the window stay on the area, edges within 10 pixels
// of the area's snap to it, and the size is limited to the area and the
// window's limits; the frame unchanged when there is no screen.
Frame CorrectDimensions(const Frame& frame, const ScreenAreas& screens);
// Centred on the window's screen area with its size unchanged.
Frame CenterDimensions(const Frame& frame, const ScreenAreas& screens);

// The frame rules' reading of a window, and the screens they see.
Frame ReadFrame(const QWidget* window);
ScreenAreas GetScreenAreas();

namespace Testing {

// Replaces the screens the module sees (the display's when nullopt).
void SetScreenAreas(std::optional<ScreenAreas> screens);

} // namespace Testing

} // namespace VizuModule_WindowManager
