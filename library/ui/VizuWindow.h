#pragma once

#include "framework/MenuItem.h"
#include "framework/Variant.h"
#include "library/core/VizuInterfaces.h"
#include "library/ui/VizuModule_WindowManager.h"

#include <cstdint>
#include <memory>
#include <QMainWindow>
#include <QString>
#include <vector>

class QEventLoop;
class VizuMenuBarView;

// Base of the program's document and tool windows. A window is bound to a
// subject (the session or an assignment), which it listens to, to a window
// identifier, under which the registry keeps its showing flag and its frame,
// and to the main-window flag: closing the main window asks the program to
// quit, closing any other only hides it.
//
// Callers never set the visibility: the registry's showing flag is the model,
// and each notification of the subject makes the window match it. Windows are
// made in two phases (New constructs, then runs Constructor, whose Setup event
// reaches the subclass) on the main thread; a window asked for on another
// thread is made on the main thread while that thread waits.
class VizuWindow : public QMainWindow, public virtual VizuListenerObj, public virtual VizuDestroyableObj
{
    Q_OBJECT

public:
    template <class W, class... Args>
    static W* New(int32_t left, int32_t top, const Variant& id,
                  const std::shared_ptr<VizuGUISubjectObj>& subject, bool isMain, Args&&... args)
    {
        W* window = nullptr;
        VizuModule_WindowManager::RunOnMainThread([&] {
            auto made = std::make_unique<W>(std::forward<Args>(args)...);
            made->Constructor(left, top, id, subject, isMain);
            window = made.release();
        });
        return window;
    }

    explicit VizuWindow(QWidget* parent = nullptr);
    // Detaches the window from every subject it listens to.
    ~VizuWindow() override;

    // left and top are the position used until a frame has been saved. A nil
    // subject raises NilObjectException. The creator registers the window.
    void Constructor(int32_t left, int32_t top, const Variant& id,
                     const std::shared_ptr<VizuGUISubjectObj>& subject, bool isMain);

    void Notify(const QString& message) override;
    // Attaches the window to the subject and makes it the window's subject.
    void SetSubject(const std::shared_ptr<VizuGUISubjectObj>& subject);
    // Through the listener interface only the window's own subject can be set
    // again, since the window must be able to detach from it when it goes.
    void SetSubject(VizuSubjectObj* subject) override;
    VizuSubjectObj* GetSubject() override;
    std::shared_ptr<VizuGUISubjectObj> GetGUISubject() const { return p_Subject; }

    // Shows the window through the registry and its subject (not while modal).
    void Show();
    // Shows the window and runs a local event loop until it is hidden; while a
    // task runs it shows the busy form and returns at once.
    void ShowModal();
    // Empties the window through its ClearWindow event.
    void Clear();
    bool IsMainWindow() const { return p_IsMainWindow; }
    bool IsSetup() const { return p_Setup; }
    // Raises Takedown and lets go of the subject; the registry closes the window next.
    void Destructor() override;

    // The program's menu model, drawn in this window's own menu bar; nil removes the bar.
    // A palette's bar is not shown (there is no room for it), its shortcuts still work.
    void SetMenuBar(const MenuItemPtr& menuBar, bool shown = true);
    MenuItemPtr MenuBar() const;
    VizuMenuBarView* MenuBarView() const { return p_MenuBarView; }
    // Whether the object has the menu handler a chosen item of the name calls ("_<name>_Action",
    // letter case ignored).
    static bool HasMenuHandler(const QObject* target, const QString& name);

    // The items every window answers unless it answers them itself. Each
    // answers True (handled).
    Q_INVOKABLE virtual bool _FileQuit_Action();
    Q_INVOKABLE virtual bool _HelpAbout_Action();
    Q_INVOKABLE virtual bool _HelpCheckForUpdates_Action();
    Q_INVOKABLE virtual bool _FileCloseWindow_Action();
    Q_INVOKABLE virtual bool _HelpInfo_Action();

protected:
    // ---- Events raised to subclasses ----
    // True keeps the window open.
    virtual bool CancelClose() { return false; }
    // True: nothing to show at present; the window is hidden and not updated.
    virtual bool CancelNotify() { return false; }
    // True stops a quit.
    virtual bool CancelQuit() { return false; }
    // The Clear event: empty the window's views.
    virtual void ClearWindow() {}
    // Last work before the window is hidden or the program quits.
    virtual void Close() {}
    // Asks the program to quit.
    virtual void Quit() {}
    // Lay out the controls again.
    virtual void Resize() {}
    virtual void Setup(VizuSubjectObj* subject) { (void)subject; }
    virtual void UpdateMenuBar(const MenuItemPtr& menuBar) { (void)menuBar; }
    virtual void UpdateUI(const QString& message) { (void)message; }
    virtual void UpdateUIAsBusy(const QString& message) { (void)message; }
    virtual void Takedown() {}

    // ---- The window system's events ----
    // True keeps the window open; while the program quits it is always False.
    bool Event_CancelClose(bool appQuitting);
    void Event_EnableMenuItems();
    void Event_Moved();
    void Event_Resized();

    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // True while the window itself changes its frame, visibility or contents.
    bool p_IgnoreEvents = false;
    bool p_IsMainWindow = false;
    bool p_IsModal = false;
    std::shared_ptr<VizuGUISubjectObj> p_Subject;
    Variant p_WindowID;

private:
    bool HandleEvent_CancelClose();
    void HandleEvent_UpdateDimensions();
    void HandleMenuAction(const QString& name);
    void RepaintOnChangeOfForm(bool busy);

    bool p_IsBusy = false;
    bool p_Setup = false;
    QEventLoop* p_ModalLoop = nullptr;
    VizuMenuBarView* p_MenuBarView = nullptr;
    // Every subject the window attached itself to, for the detach at the end.
    std::vector<std::weak_ptr<VizuSubjectObj>> p_Listened;
};
