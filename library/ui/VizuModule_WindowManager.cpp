/*
 * Keeps the program's windows by name, records which are showing, brings them forward, and loads,
 * corrects and saves their frames. A window ID is first turned into a name or preference key, from
 * a fixed table or else from the subject, and the folded name leads into a registry guarded by a
 * mutex. Widget work is handed to the main thread, where a separate front-to-back list tells which
 * window leads its layer. Timers look again later at windows that may not have come forward or
 * onto the screen. The functions that take a Frame and screen areas need no widget; those that
 * take a QWidget read its frame, call them and apply the result.
 */
#include "library/ui/VizuModule_WindowManager.h"

#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_Number.h"
#include "library/core/VizuConstUtil_System.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuInterfaces.h"
#include "library/core/VizuModule_Strings.h"
#include "library/data/VizuModule_Preferences.h"
#include "library/data/VizuPrefs.h"
#include "library/files/VizuModule_Log.h"
#include "library/geometry/VizuBounds.h"
#include "library/geometry/VizuLocation.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuWindow.h"
#include "library/ui/VizuWindowIDs.h"

#include <cmath>
#include <exception>
#include <mutex>
#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>
#include <vector>

namespace VizuModule_WindowManager {
namespace {

const QString kModule = QStringLiteral("VizuModule_WindowManager.");
constexpr int32_t kMargin = 30;
constexpr int32_t kSnap = 10;

// A window whose name and frame preference are known here, so that resolving its ID needs no
// subject.
struct FixedWindow
{
    int32_t id;
    const char* name;
    const VizuPrefEntry* frame;
};

// Searched before the subject is asked, so an ID listed here wins over whatever the subject would
// answer.
constexpr FixedWindow kFixedWindows[] = {
    {VizuWindowID::kAbout, "About", &VizuPrefs::kWindowPositionAbout},
    {VizuWindowID::kPreferences, "Preferences", &VizuPrefs::kWindowPositionPreferences},
    {VizuWindowID::kInformation, "Information", &VizuPrefs::kWindowPositionInfo},
    {VizuWindowID::kProgress, "ProgressDialog", &VizuPrefs::kWindowPositionDialogProgress},
    {VizuWindowID::kDebugging, "Debugging", &VizuPrefs::kWindowPositionDebugging},
};

// The two tables. Names compare without regard to letter case; windows keep
// the order in which they were registered. The names (folded) of the windows
// the last take-down destroyed are kept until a new set-up or until they are
// registered again: their owners may still unregister them, once, which is no
// error. A window its owner unregistered is not among them.
struct Registry
{
    // Guards the three tables below. It is not recursive: code that holds it must not call
    // FindWindow, IsRegistered or ForgetGone, nor run a subject's or a window's code, which may
    // come back here.
    std::mutex mutex;
    // The pointer turns null when the widget is deleted elsewhere, while the name stays: a
    // registered name can have no window.
    std::vector<std::pair<QString, QPointer<QWidget>>> windows;
    // Keyed by the folded name; a missing entry reads as hidden. Unregistering a window leaves its
    // entry in place.
    QHash<QString, bool> showing;
    QSet<QString> gone;
};

Registry& State()
{
    static Registry registry;
    return registry;
}

std::optional<ScreenAreas>& ScreenOverride()
{
    // Empty means the real screens are asked. An override holding an empty list still counts as
    // set and stands for no screens.
    static std::optional<ScreenAreas> screens;
    return screens;
}

QString Fold(const QString& name)
{
    return name.toCaseFolded();
}

const FixedWindow* FindFixed(const Variant& id)
{
    const int32_t number = id.ToInt32();
    for (const FixedWindow& fixed : kFixedWindows)
        if (fixed.id == number) return &fixed;
    return nullptr;
}

VizuGUISubjectObj* RequireSubject(VizuGUISubjectObj* subject)
{
    // Thrown where the subject is first needed. Windows of the fixed table are resolved before
    // this, so they work with a null subject.
    if (!subject) throw NilObjectException(QStringLiteral("The window's subject is nil."));
    return subject;
}

bool CheckWindow(const QString& method, const QWidget* window,
                 const QString& label = QStringLiteral("Window"))
{
    return VizuConstUtil_ValidObj::CheckIsValid(kModule + method, window ? Variant(true) : Variant(), label,
                                                false);
}

bool IsMainThread()
{
    // Without an application object there is no event loop to hand work to, so every thread then
    // counts as the main one and work runs in place.
    return VizuModule_Tasks::IsMainThread() || QCoreApplication::instance() == nullptr;
}

// Runs the body on the main thread when called from another one.
template <typename Body> auto OnMainThread(Body body) -> decltype(body())
{
    if (IsMainThread()) return body();
    if constexpr (std::is_void_v<decltype(body())>) {
        RunOnMainThread(body);
    } else {
        // The result is default-constructed here and assigned on the main thread. Capturing by
        // reference works because the call blocks until the body has run.
        decltype(body()) result{};
        RunOnMainThread([&] { result = body(); });
        return result;
    }
}

void ApplyFrame(QWidget* window, const Frame& frame)
{
    const QRect wanted(frame.left, frame.top, frame.width, frame.height);
    // geometry() and setGeometry() both leave out the window's decoration, so a frame read by
    // ReadFrame can be set again without the window creeping.
    if (window->geometry() != wanted) window->setGeometry(wanted);
}

void LogMissingKey(const QString& method, const QString& name)
{
    VizuModule_Log::LogError(kModule + method + QStringLiteral(" : Dictionary does not have key: ") + name);
}

QPointer<QWidget> FindWindow(const QString& name)
{
    Registry& state = State();
    const std::lock_guard lock(state.mutex);
    // The result is null both for an unknown name and for a deleted widget; IsRegistered tells the
    // two apart.
    for (const auto& [stored, window] : state.windows)
        if (Fold(stored) == Fold(name)) return window;
    return nullptr;
}

bool IsRegistered(const QString& name)
{
    Registry& state = State();
    const std::lock_guard lock(state.mutex);
    for (const auto& entry : state.windows)
        if (Fold(entry.first) == Fold(name)) return true;
    return false;
}

// Forgets the name of a window the take-down destroyed; false when it is none.
bool ForgetGone(const QString& name)
{
    Registry& state = State();
    const std::lock_guard lock(state.mutex);
    return state.gone.remove(Fold(name));
}

// ---- The window order --------------------------------------------------------
// The program's windows front to back, as the program brought them forward and
// as the window system reported activations: the window list a question about
// the foreground walks. Main thread only.

constexpr int kForegroundWaitMs = 100;

// Windows compete for the front only within their layer, so a floating window above a document
// does not make the document count as covered.
enum class e_Layer { Document, Dialog, Floating };

e_Layer LayerOf(const QWidget* window)
{
    // A tool window without the stay-on-top hint is not floating here and falls through to
    // Document, as its type is not Dialog either.
    if (GetFrameType(window) == kFrameTypeFloating) return e_Layer::Floating;
    return window->windowType() == Qt::Dialog ? e_Layer::Dialog : e_Layer::Document;
}

std::vector<QPointer<QWidget>>& Order()
{
    // Deleted windows leave null entries until the next move to the front, so readers have to test
    // each pointer.
    static std::vector<QPointer<QWidget>> order;
    return order;
}

// Counts the moves to the front; each window keeps the count of its last one.
quint64& FrontMoves()
{
    static quint64 moves = 0;
    return moves;
}

const char* const kFrontMoveProperty = "vizuFrontMove";

void MoveToFront(QWidget* window)
{
    auto& order = Order();
    // Takes out the window's former place along with the deleted ones, so that each window stands
    // in the order once.
    std::erase_if(order, [window](const QPointer<QWidget>& kept) { return !kept || kept == window; });
    order.insert(order.begin(), window);
    // Counted up before it is stored, so the first move is 1. A window never moved has no
    // property, which reads as 0 and is later than no count.
    window->setProperty(kFrontMoveProperty, ++FrontMoves());
}

// Whether the window was brought forward after the given count.
bool MovedToFrontSince(const QWidget* window, quint64 moves)
{
    // Strictly greater: after a move numbered 8, a caller that reads the count gets 8, and that
    // same move does not count as later; one numbered 9 does.
    return window && window->property(kFrontMoveProperty).toULongLong() > moves;
}

// A modal window other than this one keeps it from coming forward.
bool IsBlockedByModal(const QWidget* window)
{
    const QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && modal != window && modal->isVisible();
}

// Activations the window system reports, once per application object.
void FollowActivations()
{
    // Becomes null when the application object is deleted, so that a new one gets its own
    // connection, even at the same address.
    static QPointer<QGuiApplication> followed;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || followed == app) return;
    followed = app;
    QObject::connect(app, &QGuiApplication::focusWindowChanged, app, [](QWindow* focused) {
        // No focused window means that the program lost the focus. The order stays, so a window
        // can lead its layer while another program is in front.
        if (!focused) return;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->windowHandle() == focused) {
                // A window held back by a modal one is not recorded, or it would pass for the
                // front one while it cannot be used.
                if (!IsBlockedByModal(widget)) MoveToFront(widget);
                return;
            }
    });
}

// The frontmost visible window of the layer: the first in the order, else the
// active window when it is of the layer.
QWidget* FrontmostOfLayer(e_Layer layer)
{
    // Starts the following at the first question. Activations before that are not in the order,
    // which is why the active window serves as the fallback.
    FollowActivations();
    // Hidden windows are skipped but keep their place, so one that is shown again stands where it
    // was until it is moved.
    for (const QPointer<QWidget>& window : Order())
        if (window && window->isVisible() && window->isWindow() && LayerOf(window) == layer) return window;
    QWidget* active = QApplication::activeWindow();
    return active && LayerOf(active) == layer ? active : nullptr;
}

// Runs a base window's tear-down, then closes it.
void DestroyAndClose(QWidget* window)
{
    if (!window) return;
    // Destructor is an ordinary method here and must leave the widget alive, since close() follows
    // on the same pointer. Whether close() also deletes the widget depends on its
    // Qt::WA_DeleteOnClose attribute.
    if (auto* destroyable = dynamic_cast<VizuDestroyableObj*>(window)) destroyable->Destructor();
    window->close();
}

} // namespace

// ---- Set-up and names ------------------------------------------------------

void Setup()
{
    // Only the tables are emptied: no window is closed, and the front-to-back order stays as it
    // is.
    Registry& state = State();
    const std::lock_guard lock(state.mutex);
    state.windows.clear();
    state.showing.clear();
    state.gone.clear();
}

void Takedown()
{
    OnMainThread([] {
        // The windows are copied out under the lock and destroyed after it is released, because a
        // tear-down may unregister its window and would wait for the same mutex for ever. By then
        // the names are already among the gone ones, so such a call logs no missing key.
        std::vector<QPointer<QWidget>> windows;
        {
            Registry& state = State();
            const std::lock_guard lock(state.mutex);
            state.gone.clear();
            for (auto& entry : state.windows) {
                windows.push_back(entry.second);
                state.gone.insert(Fold(entry.first));
            }
            state.windows.clear();
            state.showing.clear();
        }
        // A tear-down may delete other windows of the list; their pointers are null by the time
        // their turn comes and are skipped.
        for (const QPointer<QWidget>& window : windows)
            DestroyAndClose(window);
    });
}

QString GetWindowName(const Variant& id, VizuGUISubjectObj* subject)
{
    if (const FixedWindow* fixed = FindFixed(id)) return QString::fromUtf8(fixed->name);
    QString name = RequireSubject(subject)->GetWindowName(id);
    if (!name.isEmpty()) return name;
    const QString number = QString::number(id.ToInt32());
    VizuModule_Log::LogWarning(
        kModule + QStringLiteral("GetWindowName : Using generated window name for window ID: ") + number);
    // ID 42 becomes Window_42. The same ID gives the same name each time, so the registry still
    // finds the window.
    return QStringLiteral("Window_") + number;
}

QString GetWindowUserPrefKey(const Variant& id, VizuGUISubjectObj* subject)
{
    if (const FixedWindow* fixed = FindFixed(id)) return fixed->frame->Key();
    QString key = RequireSubject(subject)->GetWindowUserPrefKey(id);
    if (!key.isEmpty()) return key;
    const QString number = QString::number(id.ToInt32());
    VizuModule_Log::LogWarning(
        kModule + QStringLiteral("GetWindowUserPrefKey : Using generated window key for window ID: ") +
        number);
    // Built from the ID alone, so a frame saved under a generated key is found again as long as
    // the ID stays the same.
    return VizuPrefs::kWindowFramePrefix.toString() + number + VizuPrefs::kWindowFrameSuffix.toString();
}

// ---- Registry --------------------------------------------------------------

void RegisterWindow(VizuGUISubjectObj* subject, const Variant& id, QWidget* window)
{
    // Resolved before the lock is taken, since it can run the subject's code.
    const QString name = GetWindowName(id, subject);
    Registry& state = State();
    const std::lock_guard lock(state.mutex);
    state.gone.remove(Fold(name));
    for (auto& entry : state.windows) {
        if (Fold(entry.first) != Fold(name)) continue;
        // A name registered again keeps its place and its first spelling. The former window is
        // neither closed nor torn down.
        entry.second = window;
        return;
    }
    state.windows.emplace_back(name, window);
}

QWidget* GetRegisteredWindow(VizuGUISubjectObj* subject, const Variant& id)
{
    const QString name = GetWindowName(id, subject);
    // Asked apart from the window, so that a registered name whose widget was deleted gives null
    // without a logged error. The lock is free between the two looks, so the second can still find
    // nothing.
    if (!IsRegistered(name)) {
        LogMissingKey(QStringLiteral("GetRegisteredWindow"), name);
        return nullptr;
    }
    return FindWindow(name);
}

void UnregisterWindow(VizuGUISubjectObj* subject, const Variant& id)
{
    const QString name = GetWindowName(id, subject);
    if (!IsRegistered(name)) {
        if (!ForgetGone(name)) LogMissingKey(QStringLiteral("UnregisterWindow"), name);
        return;
    }
    // Closes the window as well as forgetting it. The entry stays until the tear-down is over, so
    // code running in it still finds the window by name, and the mutex is free meanwhile.
    OnMainThread([&] { DestroyAndClose(FindWindow(name)); });
    Registry& state = State();
    const std::lock_guard lock(state.mutex);
    // Searched again by name, as the tear-down may have changed the list.
    std::erase_if(state.windows, [&](const auto& entry) { return Fold(entry.first) == Fold(name); });
}

namespace {

// The program's visible flag is not the window on the screen: a window
// manager given a quick map, unmap and map can drop the window, and an unmap
// from outside leaves it visible to the program alone. Exposure comes from
// the window system some time after a show.
constexpr int kExposeWaitMs = 500;

bool IsExposed(const QWidget* window)
{
    // A widget that has never been shown may have no platform window yet and counts as not
    // exposed.
    const QWindow* platform = window->windowHandle();
    return platform && platform->isExposed();
}

// Visible to the program and not on the screen; a minimized window comes
// back when activated, and hiding a modal one would end its loop.
bool IsOffScreen(const QWidget* window)
{
    return window->isVisible() && !IsExposed(window) && !window->isMinimized() && !window->isModal();
}

// A window still off the screen a while after it was brought forward is
// shown again. The look comes from the event loop, as in BringToForeground.
void KeepOnScreen(QWidget* window)
{
    if (IsExposed(window)) return;
    // With the window as context the timer is dropped when the window is deleted, so the captured
    // pointer is valid whenever the body runs.
    QTimer::singleShot(kExposeWaitMs, window, [window] {
        if (!IsOffScreen(window)) return;
        VizuModule_Log::LogWarning(kModule + QStringLiteral("FocusRegisteredWindow : The window is not on "
                                                            "the screen, showing it again"));
        window->hide();
        window->show();
        // Done once: SelectWindow sets no further timer, so a window that stays off the screen is
        // not hidden and shown over and over.
        SelectWindow(window);
    });
}

} // namespace

void FocusRegisteredWindow(VizuGUISubjectObj* subject, const Variant& id)
{
    QWidget* window = GetRegisteredWindow(subject, id);
    if (!CheckWindow(QStringLiteral("FocusRegisteredWindow"), window)) return;
    OnMainThread([&] {
        if (!window->isVisible()) {
            // A base window shows itself through the registry and its subject.
            if (auto* base = qobject_cast<VizuWindow*>(window))
                base->Show();
            else
                window->show();
        }
        VizuConstUtil_System::BringCurrentProcessToFront(false);
        // Two follow-ups run from here: after 100 ms whether the window leads its layer in the
        // program's own order, and after 500 ms whether the window system has it on the screen.
        BringToForeground(window);
        KeepOnScreen(window);
    });
}

// ---- Showing state ---------------------------------------------------------

void ShowWindow(VizuGUISubjectObj* subject, const Variant& id, bool show)
{
    // Records the state and logs it; no widget is shown or hidden here.
    const QString name = GetWindowName(id, subject);
    {
        Registry& state = State();
        const std::lock_guard lock(state.mutex);
        const auto found = state.showing.constFind(Fold(name));
        // An unchanged state returns without a log line. A first call with false is still stored
        // and logged, because a missing entry is not yet a recorded hidden one.
        if (found != state.showing.constEnd() && *found == show) return;
        state.showing.insert(Fold(name), show);
    }
    VizuModule_Log::LogInfo(
        kModule + QStringLiteral("ShowWindow : Set ") + name + QStringLiteral(" window to be ") +
        (show ? QStringLiteral("showing") : QStringLiteral("hidden")) + QStringLiteral("."));
}

bool IsWindowShowing(VizuGUISubjectObj* subject, const Variant& id)
{
    const QString name = GetWindowName(id, subject);
    Registry& state = State();
    const std::lock_guard lock(state.mutex);
    return state.showing.value(Fold(name), false);
}

void ShowWindowAndNotify(VizuGUISubjectObj* subject, const Variant& id, bool show, bool notify)
{
    // Recorded before the subject is told, so that code run by SetWindowShowing already reads the
    // new state.
    ShowWindow(subject, id, show);
    RequireSubject(subject)->SetWindowShowing(id, show);
    if (!notify) return;
    auto* listened = dynamic_cast<VizuSubjectObj*>(subject);
    // Reached after the state was recorded and the subject told; the exception takes neither back.
    if (!listened) throw NilObjectException(QStringLiteral("The window's subject has no listeners."));
    listened->NotifyAllListeners(
        QStringLiteral("Set ") + GetWindowName(id, subject) + QStringLiteral(" window to be ") +
        (show ? QStringLiteral("showing") : QStringLiteral("hidden")) + QStringLiteral("."));
}

void ToggleShowWindow(VizuGUISubjectObj* subject, const Variant& id)
{
    // A window without a recorded state counts as hidden, so its first toggle shows it.
    ShowWindowAndNotify(subject, id, !IsWindowShowing(subject, id), true);
}

// ---- Frames of windows -----------------------------------------------------

void LoadWindowDimensions(VizuGUISubjectObj* subject, QWidget* window, const Variant& id, bool positionOnly)
{
    OnMainThread([&] {
        const bool floating = window && GetFrameType(window) == kFrameTypeFloating;
        // Without an ID there is no saved frame: a floating window is centred, any other stays
        // where it is and an error is logged.
        if (id.IsNil()) {
            if (floating)
                CenterDimensions(window);
            else
                VizuModule_Log::LogError(
                    kModule + QStringLiteral("LoadWindowDimensions : Couldn't set window dimensions."));
            return;
        }
        const QString key = GetWindowUserPrefKey(id, subject);
        QString value;
        // A missing key is logged, an empty value is not; both leave the value empty and are
        // treated alike below.
        if (!VizuModule_Preferences::HasUserPref(key, false))
            VizuModule_Log::LogError(
                kModule + QStringLiteral("LoadWindowDimensions : Couldn't find user pref key: ") + key);
        else
            value = VizuModule_Preferences::GetUserPref(key, false).ToText();
        if (value.isEmpty()) {
            if (floating) CenterDimensions(window);
            return;
        }
        // Up to here a null window merely counts as not floating; ReadFrame needs a real one.
        if (!CheckWindow(QStringLiteral("CorrectDimensions"), window)) return;
        const auto xywh = VizuModule_Strings::ToXYWH(value);
        // Starts from the present frame, which brings the size limits and title bar height for the
        // correction and, for a position alone, the size to keep.
        Frame frame = ReadFrame(window);
        frame.left = xywh[0];
        frame.top = xywh[1];
        if (!positionOnly) {
            // A saved size of 0 or less becomes 1 here; the window's own limits follow in
            // CorrectDimensions.
            frame.width = std::max(1, xywh[2]);
            frame.height = std::max(1, xywh[3]);
        }
        // The screens may have changed since the frame was saved, so it is fitted to the present
        // ones before it is applied.
        ApplyFrame(window, CorrectDimensions(frame, GetScreenAreas()));
    });
}

void LoadWindowPosition(VizuGUISubjectObj* subject, QWidget* window, const Variant& id)
{
    LoadWindowDimensions(subject, window, id, true);
}

void SaveWindowDimensions(VizuGUISubjectObj* subject, QWidget* window, const Variant& id)
{
    OnMainThread([&] {
        // Corrects the window itself first, so that the frame read below is the one the window now
        // has. It also logs a missing window, hence the silent return after it.
        CorrectDimensions(window);
        if (!window) return;
        const QRect frame = window->geometry();
        VizuModule_Preferences::SetUserPref(
            GetWindowUserPrefKey(id, subject), false, false,
            VizuModule_Strings::ToString(frame.x(), frame.y(), frame.width(), frame.height()));
        VizuModule_Preferences::SaveUserPrefs();
    });
}

void CorrectDimensions(QWidget* window)
{
    OnMainThread([&] {
        if (!CheckWindow(QStringLiteral("CorrectDimensions"), window)) return;
        ApplyFrame(window, CorrectDimensions(ReadFrame(window), GetScreenAreas()));
    });
}

void CenterDimensions(QWidget* window)
{
    OnMainThread([&] {
        if (!CheckWindow(QStringLiteral("CenterDimensions"), window)) return;
        ApplyFrame(window, CenterDimensions(ReadFrame(window), GetScreenAreas()));
    });
}

std::shared_ptr<VizuBounds> GetScreenBounds(e_BoundsType kind, QWidget* window)
{
    // The return type is spelled out because the body returns both nullptr and a shared pointer,
    // from which none can be deduced.
    return OnMainThread([&]() -> std::shared_ptr<VizuBounds> {
        if (!CheckWindow(QStringLiteral("GetScreenBounds"), window)) return nullptr;
        return GetScreenBounds(kind, ReadFrame(window), GetScreenAreas());
    });
}

int32_t GetFrameType(const QWidget* window)
{
    // A null window counts as a document window, so callers may ask without a check of their own.
    if (!window || window->windowType() != Qt::Tool) return kFrameTypeDocument;
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) ? kFrameTypeFloating
                                                                    : kFrameTypeFloatingWindow;
}

// ---- Foreground and decoration ---------------------------------------------

void BringToForeground(QWidget* window)
{
    OnMainThread([&] {
        if (!CheckWindow(QStringLiteral("BringToForeground"), window)) return;
        VizuModule_Log::LogInfo(kModule +
                                QStringLiteral("BringToForeground : Bringing window to foreground"));
        SelectWindow(window);
        // Still false right after selecting when another modal window blocks the move or when the
        // window is hidden, as only visible windows count.
        if (IsInForeground(window)) return;
        // Read after SelectWindow has made its own move, so that only moves made later exceed it.
        const quint64 asked = FrontMoves();
        // The second look comes from the event loop: a wait here would run
        // events under the caller, whose objects they may delete. A window
        // hidden meanwhile, or one another window came in front of since, as
        // the user or the program asked, did not fail to come forward.
        QTimer::singleShot(kForegroundWaitMs, window, [window, asked] {
            if (!window->isVisible() || IsInForeground(window)) return;
            // If the user activates another window of the layer within the wait, that one carries
            // a higher count and this window is not pulled over it.
            if (MovedToFrontSince(FrontmostOfLayer(LayerOf(window)), asked)) return;
            VizuModule_Log::LogWarning(kModule + QStringLiteral("BringToForeground : Window failed to come "
                                                                "forward with function \"SelectWindow\""));
            // Raises the window without activating it, so the second try does not ask for the
            // keyboard focus.
            BringToFront(window);
        });
    });
}

bool IsInForeground(QWidget* window)
{
    return OnMainThread([&] {
        if (QApplication::topLevelWidgets().isEmpty()) {
            VizuModule_Log::LogWarning(kModule + QStringLiteral("IsInForeground : WindowCount <= 0"));
            return false;
        }
        // Compared within the window's own layer: a document can be in the foreground while a
        // dialog stands in front of it.
        return window != nullptr && FrontmostOfLayer(LayerOf(window)) == window;
    });
}

void SelectWindow(QWidget* window)
{
    OnMainThread([&] {
        if (!CheckWindow(QStringLiteral("SelectWindow"), window)) return;
        window->raise();
        window->activateWindow();
        FollowActivations();
        // Recorded at once instead of waiting for the window system to report the activation, so
        // that IsInForeground can answer straight after this call.
        if (!IsBlockedByModal(window)) MoveToFront(window);
    });
}

void BringToFront(QWidget* window)
{
    OnMainThread([&] {
        if (!CheckWindow(QStringLiteral("BringToFront"), window)) return;
        window->raise();
        FollowActivations();
        if (!IsBlockedByModal(window)) MoveToFront(window);
    });
}

void SetModified(QWidget* window, bool modified)
{
    OnMainThread([&] {
        if (!CheckWindow(QStringLiteral("SetModified"), window)) return;
        // Qt shows the modified mark where the title holds this placeholder, so it is added before
        // the flag is set; Qt leaves it out of the title on the screen.
        if (!window->windowTitle().contains(QStringLiteral("[*]")))
            window->setWindowTitle(window->windowTitle() + QStringLiteral("[*]"));
        if (window->isWindowModified() != modified) window->setWindowModified(modified);
    });
}

void SetTitle(QWidget* window, const QString& title)
{
    OnMainThread([&] {
        if (!CheckWindow(QStringLiteral("SetTitle"), window)) return;
        // A title that brings its own placeholder keeps the mark where it stands; otherwise the
        // mark goes to the end.
        const QString marked = title.contains(QStringLiteral("[*]")) ? title : title + QStringLiteral("[*]");
        if (window->windowTitle() != marked) window->setWindowTitle(marked);
    });
}

// Blocks the caller until the function has run on the main thread. The caller must not hold a lock
// the main thread may be waiting for, such as the registry's, or both stand still.
void RunOnMainThread(const std::function<void()>& function)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Run in place on the main thread: a blocking queued call to the caller's own thread would
    // wait for itself for ever.
    if (!app || IsMainThread()) {
        function();
        return;
    }
    std::exception_ptr failure;
    QMetaObject::invokeMethod(
        app,
        [&] {
            // An exception must not escape into Qt's event loop, so it is carried over and thrown
            // again in the calling thread.
            try {
                function();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure) std::rethrow_exception(failure);
}

// ---- Frames over screen areas ----------------------------------------------

std::shared_ptr<VizuBounds> GetScreenBounds(e_BoundsType kind, const Frame& frame, const ScreenAreas& screens)
{
    const double left = frame.left;
    const double top = frame.top;
    const double right = left + frame.width;
    const auto centre = std::make_shared<VizuLocation>(left + frame.width / 2.0, top + frame.height / 2.0);
    std::shared_ptr<VizuBounds> nearest;
    // Below 0 as long as no screen has been measured.
    int64_t best = -1;
    for (const QRect& screen : screens) {
        // The frame leaves out the title bar, so the area begins that much lower: a screen of 1920
        // × 1080 at 0, 0 with a title bar of 30 gives an area from 0, 30 to 1920, 1080.
        auto area = VizuBounds::New(screen.x(), screen.y() + frame.titleBarHeight,
                                    screen.x() + screen.width(), screen.y() + screen.height());
        // The first screen that holds either upper corner wins for both kinds, whatever the
        // distances; a window across two screens goes to the earlier one in the list.
        if (area->Contains(left, top) || area->Contains(right, top)) return area;
        if (kind != e_BoundsType::Nearest) continue;
        VizuLocation areaCentre(area->cp_CenterX(), area->cp_CenterY());
        // Compared in whole units, so 812.2 and 812.9 count as equal.
        const auto distance = static_cast<int64_t>(std::trunc(areaCentre.GetDistance(centre)));
        // On equal distance the later screen wins.
        if (best < 0 || distance <= best) {
            best = distance;
            nearest = area;
        }
    }
    // Also null for Nearest when the list of screens is empty, so callers have to check the
    // result.
    return kind == e_BoundsType::Nearest ? nearest : nullptr;
}

Frame CorrectDimensions(const Frame& frame, const ScreenAreas& screens)
{
    const QString method = kModule + QStringLiteral("CorrectDimensions");
    // Contradictory limits are only logged; the correction goes on with them.
    if (frame.maxWidth < frame.minWidth)
        VizuModule_Log::LogWarning(
            method + QStringLiteral(" : The window has a max width less than the min width: ") + frame.title);
    if (frame.maxHeight < frame.minHeight)
        VizuModule_Log::LogWarning(
            method + QStringLiteral(" : The window has a max height less than the min height: ") +
            frame.title);
    const auto area = GetScreenBounds(e_BoundsType::Nearest, frame, screens);
    if (!VizuConstUtil_ValidObj::CheckIsValid(method, Variant(area), QStringLiteral("Screen"), false))
        return frame;

    const double width = frame.width;
    const double height = frame.height;
    // Right and bottom are corrected first, and left and top are then worked out from them, so the
    // upper left corner has the last word. The top takes neither margin nor snap distance.
    const double right = area->GetWinRight(frame.left + width, kMargin, kSnap);
    const double bottom = area->GetWinBottom(frame.top + height, kMargin, kSnap);
    const double left = area->GetWinLeft(right - width, kMargin, kSnap);
    const double top = area->GetContainingY(bottom - height);

    Frame corrected = frame;
    corrected.left = Variant::DoubleToInt32(left);
    corrected.top = Variant::DoubleToInt32(top);
    // The place above was worked out with the size as given; the size is limited separately. The
    // upper limit is the smaller of the window's maximum and the area's width: a maximum of 3000
    // on an area 1920 wide gives 1920.
    corrected.width = Variant::DoubleToInt32(VizuConstUtil_Number::KeepValueInRange(
        width, frame.minWidth, std::min<double>(frame.maxWidth, area->cp_Width())));
    corrected.height = Variant::DoubleToInt32(VizuConstUtil_Number::KeepValueInRange(
        height, frame.minHeight, std::min<double>(frame.maxHeight, area->cp_Height())));
    return corrected;
}

Frame CenterDimensions(const Frame& frame, const ScreenAreas& screens)
{
    const auto area = GetScreenBounds(e_BoundsType::Nearest, frame, screens);
    if (!VizuConstUtil_ValidObj::CheckIsValid(kModule + QStringLiteral("CenterDimensions"), Variant(area),
                                              QStringLiteral("Screen"), false))
        return frame;
    // The centre is cut to whole pixels before half the size is taken off: an area from 0 to 1921
    // has its centre at 960, so a width of 400 starts at 760. The size stays as it is, even if
    // larger than the area.
    const double centreX = std::trunc(area->cp_CenterX());
    const double centreY = std::trunc(area->cp_CenterY());
    Frame centred = frame;
    centred.left = Variant::DoubleToInt32(centreX - frame.width / 2.0);
    centred.top = Variant::DoubleToInt32(centreY - frame.height / 2.0);
    return centred;
}

Frame ReadFrame(const QWidget* window)
{
    const QRect geometry = window->geometry();
    Frame frame;
    frame.left = geometry.x();
    frame.top = geometry.y();
    frame.width = geometry.width();
    frame.height = geometry.height();
    frame.minWidth = window->minimumWidth();
    frame.minHeight = window->minimumHeight();
    frame.maxWidth = window->maximumWidth();
    frame.maxHeight = window->maximumHeight();
    // The distance from the decoration's upper edge to the content: content at 130 and decoration
    // at 100 give 30. It is 0 for a window without decoration.
    frame.titleBarHeight = std::max(0, geometry.y() - window->frameGeometry().y());
    // Without the place of the modified mark, as the title shows.
    frame.title = window->windowTitle().remove(QStringLiteral("[*]"));
    return frame;
}

ScreenAreas GetScreenAreas()
{
    if (ScreenOverride()) return *ScreenOverride();
    ScreenAreas areas;
    // The available geometry leaves out areas the desktop reserves, such as task bars. The order
    // of the list matters, since GetScreenBounds takes the first screen that matches and the last
    // on equal distance.
    for (const QScreen* screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return areas;
}

namespace Testing {

void SetScreenAreas(std::optional<ScreenAreas> screens)
{
    // Passing an empty optional brings the real screens back.
    ScreenOverride() = std::move(screens);
}

} // namespace Testing

} // namespace VizuModule_WindowManager
