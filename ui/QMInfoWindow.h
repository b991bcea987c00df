#pragma once

#include "library/ui/VizuWindow.h"

#include <functional>
#include <memory>
#include <QUrl>

class QMSession;
class QTextBrowser;

// Window kInformation, "Information": the program's read-me in an HTML viewer, in a
// floating frame. The read-me is loaded once, at set-up; every link the user
// follows later goes to the system's URL opener and the viewer keeps its
// page. File > Quit passes the quit on to the session. Its menu bar is set as
// the session sets it for every window (File > Close Window and its shortcut
// among them), and the window takes the focus when it is shown.
class QMInfoWindow : public VizuWindow
{
    Q_OBJECT

public:
    using URLOpener = std::function<void(const QUrl& url)>;

    QMInfoWindow();

    QTextBrowser* browser() const { return m_browser; }
    // True: the viewer does not load the URL.
    bool browser_CancelLoad(const QUrl& url);

    // Opens URLs in the user's browser; tests put their own in its place (nil restores the system's).
    static void SetURLOpener(URLOpener opener);

protected:
    void Setup(VizuSubjectObj* subject) override;
    void UpdateUI(const QString& message) override;
    void UpdateUIAsBusy(const QString& message) override;
    void Quit() override;
    void UpdateMenuBar(const MenuItemPtr& menuBar) override;
    void showEvent(QShowEvent* event) override;

private:
    bool HandleEvent_CancelLoadURL(const QUrl& url);
    void HandleEvent_Setup(VizuSubjectObj* subject);
    // A short page leaves no empty pane below it: the window is no taller
    // than the page needs, within its design height.
    void FitHeightToPage();
    bool m_heightFitted = false;

    std::shared_ptr<QMSession> p_Session;
    QTextBrowser* m_browser = nullptr;
};
