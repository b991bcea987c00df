/*
 * Keeps a top-level window in step with the subject it listens to and with a showing flag kept
 * under the window's identifier. Constructor attaches the subject, restores the frame and runs
 * Setup; until that is done p_Setup is false, and notifications and frame saving do nothing. From
 * then on Notify hides or shows the window by the flag and fills it through UpdateUI or
 * UpdateUIAsBusy. Closing goes the other way: the subclass's Cancel hooks are asked first, then
 * the flag is changed and the subject notified. p_IgnoreEvents is raised while the window changes
 * itself, so that the moves and resizes this causes are not saved as the user's.
 */
#include "library/ui/VizuWindow.h"

#include "framework/Exceptions.h"
#include "framework/NestedLoop.h"
#include "library/core/VizuConstUtil_ValidObj.h"
#include "library/core/VizuModule_App.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"
#include "library/ui/VizuMenuBarView.h"
#include "library/ui/VizuWindowIDs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPointer>

namespace {

const QString kClass = QStringLiteral("VizuWindow.");

// The window system calls the window; an error of a handler is logged there,
// since nothing above the event loop could take it.
constexpr VizuModule_Log::e_Guard kWindowEvent = VizuModule_Log::e_Guard::LogThreadEnd;

// The object's menu handler "_<name>_Action" (letter case ignored), found as
// the framework finds handlers: by name; invalid when it has none.
QMetaMethod MenuHandler(const QObject& target, const QString& name)
{
    // The name "FileQuit" gives "_filequit_action", which matches _FileQuit_Action because both
    // sides are compared in lower case.
    const QByteArray wanted = (QLatin1Char('_') + name + QStringLiteral("_Action")).toLatin1().toLower();
    const QMetaObject* meta = target.metaObject();
    // The meta-object lists inherited methods first, so counting down finds a subclass's handler
    // before one of its base.
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod method = meta->method(i);
        if (method.parameterCount() == 0 && method.name().toLower() == wanted) return method;
    }
    return {};
}

// Calls the object's menu handler of the name. False when it has none or the
// handler answers False.
bool InvokeMenuHandler(QObject* target, const QString& name)
{
    if (!target) return false;
    const QMetaMethod method = MenuHandler(*target, name);
    if (!method.isValid()) return false;
    // A handler that returns no bool counts as having handled the command as soon as the call
    // succeeds. The direct connection runs it before invoke returns, so the answer can be read
    // here.
    if (method.returnType() == QMetaType::Bool) {
        bool handled = false;
        method.invoke(target, Qt::DirectConnection, Q_RETURN_ARG(bool, handled));
        return handled;
    }
    return method.invoke(target, Qt::DirectConnection);
}

} // namespace

VizuWindow::VizuWindow(QWidget* parent) : QMainWindow(parent)
{
    // A close that goes through ends the window, as in the framework.
    setAttribute(Qt::WA_DeleteOnClose);
}

VizuWindow::~VizuWindow()
{
    // The references are weak, so a subject that has already gone is passed over.
    for (const auto& weak : p_Listened)
        if (const auto subject = weak.lock()) subject->DetachListener(this);
    // ShowModal may still be waiting in its loop, which lives on its stack; without this it would
    // go on waiting for a window that no longer exists.
    if (p_ModalLoop) p_ModalLoop->quit();
}

void VizuWindow::Constructor(int32_t left, int32_t top, const Variant& id,
                             const std::shared_ptr<VizuGUISubjectObj>& subject, bool isMain)
{
    p_IgnoreEvents = true;
    p_WindowID = id;
    p_IsMainWindow = isMain;
    SetSubject(subject);
    setGeometry(left, top + 15, width(), height());
    // Comes after setGeometry so that a saved frame replaces the position passed in.
    VizuModule_WindowManager::LoadWindowDimensions(subject.get(), this, id, false);
    Setup(GetSubject());
    VizuModule_Log::LogInfo(kClass + QStringLiteral("Constructor : Setup window: ") +
                            QString::number(id.ToInt32()) + QStringLiteral("."));
    // Set only after Setup, so that a notification raised during Setup does not reach UpdateUI
    // while the controls are still being made.
    p_Setup = true;
    p_IgnoreEvents = false;
}

void VizuWindow::SetSubject(const std::shared_ptr<VizuGUISubjectObj>& subject)
{
    if (!subject) throw NilObjectException(kClass + QStringLiteral("SetSubject : Subject Is nil."));
    auto* listened = dynamic_cast<VizuSubjectObj*>(subject.get());
    if (!listened)
        throw NilObjectException(kClass + QStringLiteral("SetSubject : Subject has no listeners."));
    p_Subject = subject;
    listened->AttachListener(this);
    // Shares ownership with the GUI subject but points at its listener side, so the weak reference
    // kept below expires together with the subject itself.
    const std::shared_ptr<VizuSubjectObj> shared(subject, listened);
    // A subject set again is not listed twice. Earlier subjects stay in the list, and the window
    // stays attached to them until it is destroyed.
    for (const auto& weak : p_Listened)
        if (weak.lock() == shared) return;
    p_Listened.push_back(shared);
}

void VizuWindow::SetSubject(VizuSubjectObj* subject)
{
    if (!subject) throw NilObjectException(kClass + QStringLiteral("SetSubject : Subject Is nil."));
    // A bare pointer carries no ownership to keep in p_Subject, so it serves only to recognise the
    // subject already held; the shared pointer is then passed on.
    if (subject != GetSubject()) {
        VizuModule_Log::LogError(kClass +
                                 QStringLiteral("SetSubject : Only the window's own subject can be set."));
        return;
    }
    SetSubject(p_Subject);
}

VizuSubjectObj* VizuWindow::GetSubject()
{
    return dynamic_cast<VizuSubjectObj*>(p_Subject.get());
}

void VizuWindow::Notify(const QString& message)
{
    p_IgnoreEvents = true;
    if (p_Setup) {
        // A modal window is shown without the registry's flag, so a cleared flag must not hide it
        // in the middle of its loop.
        if (!VizuModule_WindowManager::IsWindowShowing(p_Subject.get(), p_WindowID) && !p_IsModal) {
            VizuGUIConstUtil_UI::SetWindowVisible(this, false);
        } else if (CancelNotify()) {
            VizuGUIConstUtil_UI::SetWindowVisible(this, false);
        } else {
            VizuGUIConstUtil_UI::SetWindowVisible(this, true);
            const bool busy = VizuModule_Tasks::IsTaskRunning();
            if (busy)
                UpdateUIAsBusy(message);
            else
                UpdateUI(message);
            RepaintOnChangeOfForm(busy);
        }
    }
    p_IgnoreEvents = false;
}

void VizuWindow::Show()
{
    if (!p_Setup || p_IsModal) return;
    VizuModule_WindowManager::ShowWindowAndNotify(p_Subject.get(), p_WindowID, true, true);
}

void VizuWindow::ShowModal()
{
    if (!p_Setup) return;
    p_IsModal = true;
    // Modality can only be set while the window is hidden.
    if (!isVisible()) setWindowModality(Qt::ApplicationModal);
    VizuGUIConstUtil_UI::SetWindowVisible(this, true);
    if (VizuModule_Tasks::IsTaskRunning()) {
        UpdateUIAsBusy(QStringLiteral("Show Modal"));
        RepaintOnChangeOfForm(true);
        return;
    }
    UpdateUI(QStringLiteral("Show Modal"));
    RepaintOnChangeOfForm(false);
    // The update may have hidden the window already. No further hide event would then come to end
    // the loop, so it must not be started.
    if (!isVisible()) return;
    QEventLoop loop;
    p_ModalLoop = &loop;
    const QPointer<VizuWindow> alive(this);
    NestedLoop::Exec(loop, QEventLoop::DialogExec);
    // The window may have been deleted while the loop ran; in that case no member may be touched
    // any more.
    if (!alive) return;
    p_ModalLoop = nullptr;
    setWindowModality(Qt::NonModal);
}

void VizuWindow::Clear()
{
    p_IgnoreEvents = true;
    if (p_Setup) ClearWindow();
    p_IgnoreEvents = false;
}

void VizuWindow::Destructor()
{
    // Takedown runs first because the subclass may still need the subject and the identifier. With
    // p_Setup false afterwards, a close goes through without asking the hooks. The list of
    // listened subjects is left for the C++ destructor, which detaches from them.
    Takedown();
    p_WindowID = Variant();
    p_Subject.reset();
    p_Setup = false;
}

void VizuWindow::SetMenuBar(const MenuItemPtr& menuBar, bool shown)
{
    delete p_MenuBarView;
    p_MenuBarView = nullptr;
    if (!menuBar) {
        // menuWidget returns null when there is no bar, whereas QMainWindow's menuBar would create
        // an empty one.
        if (QWidget* bar = menuWidget()) {
            setMenuWidget(nullptr);
            bar->deleteLater();
        }
        return;
    }
    auto* bar = new QMenuBar(this);
    // Each window draws its own bar; there is no bar shared by all windows.
    bar->setNativeMenuBar(false);
    setMenuWidget(bar);
    p_MenuBarView = new VizuMenuBarView(bar, menuBar);
    p_MenuBarView->SetUpdateHandler([this] { Event_EnableMenuItems(); });
    p_MenuBarView->SetTriggerHandler([this](const QString& name) { HandleMenuAction(name); });
    if (shown) return;
    bar->hide();
    p_MenuBarView->SetShortcutHost(this);
}

bool VizuWindow::HasMenuHandler(const QObject* target, const QString& name)
{
    return target && MenuHandler(*target, name).isValid();
}

MenuItemPtr VizuWindow::MenuBar() const
{
    return p_MenuBarView ? p_MenuBarView->Model() : nullptr;
}

// ---- Menu handlers ---------------------------------------------------------

bool VizuWindow::_FileQuit_Action()
{
    // True means that the command was dealt with, not that the program quits: a quit stopped by
    // either hook is answered the same way.
    if (!p_Setup) return true;
    if (CancelQuit()) return true;
    if (CancelClose()) return true;
    Quit();
    return true;
}

bool VizuWindow::_HelpAbout_Action()
{
    if (p_Setup)
        VizuModule_WindowManager::ShowWindowAndNotify(p_Subject.get(), VizuWindowID::kAbout, true, true);
    return true;
}

bool VizuWindow::_HelpCheckForUpdates_Action()
{
    // The subject can be used without a test of its own, since Constructor sets it before p_Setup
    // and Destructor clears both.
    if (p_Setup) p_Subject->CheckForUpdate(false);
    return true;
}

bool VizuWindow::_FileCloseWindow_Action()
{
    // Sends a close event, so the command passes through closeEvent and the same Cancel hooks as
    // the window's close button.
    close();
    return true;
}

bool VizuWindow::_HelpInfo_Action()
{
    if (p_Setup)
        VizuModule_WindowManager::ShowWindowAndNotify(p_Subject.get(), VizuWindowID::kInformation, true,
                                                      true);
    return true;
}

void VizuWindow::HandleMenuAction(const QString& name)
{
    VizuModule_Log::Guarded(kClass + QStringLiteral("HandleMenuAction"), kWindowEvent, [&] {
        // The focus control first, then the window and its base.
        QWidget* focus = QApplication::focusWidget();
        // A focus control whose handler answers False leaves the command to the window. Controls
        // of other windows are not asked.
        if (focus && focus != this && focus->window() == this && InvokeMenuHandler(focus, name)) return;
        InvokeMenuHandler(this, name);
    });
}

// ---- Window-system events --------------------------------------------------

bool VizuWindow::Event_CancelClose(bool appQuitting)
{
    // While the program quits, the Cancel hooks, Close and Quit are all skipped, so that no window
    // can hold up the end.
    if (appQuitting) return false;
    return HandleEvent_CancelClose();
}

bool VizuWindow::HandleEvent_CancelClose()
{
    if (!p_Setup) return false;
    if (p_IsMainWindow) {
        if (CancelClose()) {
            VizuModule_Log::LogError(
                kClass +
                QStringLiteral("HandleEvent_CancelClose : Main window shouldn't be cancelling a close, use "
                               "CancelQuit instead!"));
            return true;
        }
        if (CancelQuit()) return true;
    } else if (CancelClose()) {
        return true;
    }
    Close();
    // Close runs subclass code, which may have let go of the subject, so it is checked before it
    // is used below.
    if (!VizuConstUtil_ValidObj::CheckIsValid(kClass + QStringLiteral("HandleEvent_CancelClose"),
                                              Variant(p_Subject), QStringLiteral("Window Subject"), true))
        return false;
    if (p_IsMainWindow) {
        VizuModule_WindowManager::ShowWindowAndNotify(p_Subject.get(), p_WindowID, false, true);
        Quit();
        return false;
    }
    if (p_IsModal) {
        // Cleared before hiding, so that later notifications follow the registry's flag again. The
        // hide event then ends the loop in ShowModal.
        p_IsModal = false;
        hide();
        return true;
    }
    // Clearing the flag lets the notification hide the window. True then makes closeEvent ignore
    // the event, since an accepted close would delete the window instead of keeping it for the
    // next showing.
    VizuModule_WindowManager::ShowWindowAndNotify(p_Subject.get(), p_WindowID, false, true);
    return true;
}

void VizuWindow::Event_EnableMenuItems()
{
    VizuModule_Log::Guarded(kClass + QStringLiteral("Event_EnableMenuItems"), kWindowEvent, [&] {
        const MenuItemPtr bar = MenuBar();
        if (p_Setup && bar) UpdateMenuBar(bar);
        // Then the focus control, which may enable the entries it serves.
        QWidget* focus = QApplication::focusWidget();
        // The signature must match exactly, without spaces or arguments. Looking it up first
        // avoids the warning Qt prints when a method to invoke does not exist.
        if (bar && focus && focus != this && focus->window() == this &&
            focus->metaObject()->indexOfMethod("callEnableMenuItems()") >= 0)
            QMetaObject::invokeMethod(focus, "callEnableMenuItems", Qt::DirectConnection);
    });
}

void VizuWindow::Event_Moved()
{
    HandleEvent_UpdateDimensions();
}

void VizuWindow::Event_Resized()
{
    if (!p_IgnoreEvents && p_Setup) Resize();
    HandleEvent_UpdateDimensions();
}

void VizuWindow::HandleEvent_UpdateDimensions()
{
    // Skips moves and resizes the window makes itself, such as the setGeometry call in
    // Constructor, which would otherwise overwrite the saved frame.
    if (p_IgnoreEvents || !p_Setup) return;
    if (!VizuModule_WindowManager::IsWindowShowing(p_Subject.get(), p_WindowID)) return;
    p_IgnoreEvents = true;
    VizuModule_WindowManager::SaveWindowDimensions(p_Subject.get(), this, p_WindowID);
    p_IgnoreEvents = false;
}

void VizuWindow::closeEvent(QCloseEvent* event)
{
    // Stays false when the handler fails, so after the error is logged the window closes rather
    // than becoming impossible to close.
    bool keep = false;
    VizuModule_Log::Guarded(kClass + QStringLiteral("Event_CancelClose"), kWindowEvent,
                            [&] { keep = Event_CancelClose(VizuModule_App::IsAppQuitting()); });
    if (keep)
        event->ignore();
    else
        event->accept();
}

void VizuWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    VizuModule_Log::Guarded(kClass + QStringLiteral("Event_Moved"), kWindowEvent, [&] { Event_Moved(); });
}

void VizuWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    VizuModule_Log::Guarded(kClass + QStringLiteral("Event_Resized"), kWindowEvent, [&] { Event_Resized(); });
}

void VizuWindow::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    // The modal loop ends when the window is hidden.
    if (p_ModalLoop) p_ModalLoop->quit();
}

// ---- Helpers ---------------------------------------------------------------

void VizuWindow::RepaintOnChangeOfForm(bool busy)
{
    // Repaints only on a change between the idle and the busy form: for busy values false, true,
    // true, false it repaints at the second and the fourth call, as p_IsBusy starts false.
    if (p_IsBusy == busy) return;
    p_IsBusy = busy;
    // repaint draws at once, where update would wait for the event loop, which a running task may
    // keep from turning.
    repaint();
}
