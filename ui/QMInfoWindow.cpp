#include "ui/QMInfoWindow.h"

#include "app/application/QMMenuBar.h"
#include "app/session/QMSession.h"
#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/files/VizuModule_Log.h"
#include "library/files/VizuModule_Log_Guard.h"
#include "library/ui/VizuEdgeAnchors.h"
#include "library/ui/VizuModule_WindowManager.h"

#include <algorithm>
#include <cmath>
#include <QDesktopServices>
#include <QShowEvent>
#include <QTextBrowser>
#include <QTextDocument>

using VizuModule_Log::e_Guard;

namespace {

QMInfoWindow::URLOpener& Opener()
{
    static QMInfoWindow::URLOpener opener;
    return opener;
}

// The viewer answers the Edit items with its own edit actions.
class InfoBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    using QTextBrowser::QTextBrowser;

    Q_INVOKABLE bool _EditClear_Action() { return true; }
    Q_INVOKABLE bool _EditCopy_Action()
    {
        copy();
        return true;
    }
    Q_INVOKABLE bool _EditCut_Action()
    {
        copy();
        return true;
    }
    Q_INVOKABLE bool _EditPaste_Action() { return true; }
    Q_INVOKABLE bool _EditSelectAll_Action()
    {
        selectAll();
        return true;
    }
};

} // namespace

QMInfoWindow::QMInfoWindow()
{
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(QStringLiteral("Quillmate Information"));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    // A tool window shows no menu bar of its own; its shortcuts still work.
    SetMenuBar(QMMenuBar::Instance(), false);

    auto* pane = new QWidget(this);
    setCentralWidget(pane);
    pane->resize(600, 400);
    m_browser = new InfoBrowser(pane);
    m_browser->setObjectName(QStringLiteral("browser"));
    m_browser->setGeometry(10, 10, 580, 380);
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    auto* anchors = new VizuEdgeAnchors(pane);
    anchors->Anchor(m_browser, VizuEdgeAnchors::All);
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        // A relative link is read against the page, as a browser would.
        browser_CancelLoad(m_browser->source().resolved(url));
    });
    resize(600, 400);
}

void QMInfoWindow::SetURLOpener(URLOpener opener)
{
    Opener() = std::move(opener);
}

bool QMInfoWindow::browser_CancelLoad(const QUrl& url)
{
    return HandleEvent_CancelLoadURL(url);
}

bool QMInfoWindow::HandleEvent_CancelLoadURL(const QUrl& url)
{
    if (p_IgnoreEvents) return false;
    if (Opener())
        Opener()(url);
    else
        QDesktopServices::openUrl(url);
    return true;
}

void QMInfoWindow::Setup(VizuSubjectObj* subject)
{
    HandleEvent_Setup(subject);
}

void QMInfoWindow::HandleEvent_Setup(VizuSubjectObj* subject)
{
    const QString method = QStringLiteral("QMInfoWindow.HandleEvent_Setup");
    VizuModule_Log::Guard(method, e_Guard::EventHandler, [&] {
        auto* session = dynamic_cast<QMSession*>(subject);
        p_Session = session ? session->shared_from_this() : nullptr;
        VizuModule_WindowManager::SetTitle(
            this, VizuConstUtil_Language::GetTextTitle(QStringLiteral("UsingProgram"), false));
        const FolderItemPtr page = p_Session ? p_Session->GetReadMePage() : nullptr;
        if (!page) return;
        const QUrl url = QUrl::fromLocalFile(page->NativePath());
        VizuModule_Log::LogInfo(QStringLiteral("QMInfoWindow.HandleEvent_Setup : Loading URL: ") +
                                url.path());
        // Loaded while set-up runs, so the load goes ahead.
        if (!HandleEvent_CancelLoadURL(url)) m_browser->setSource(url);
    });
}

void QMInfoWindow::FitHeightToPage()
{
    constexpr int kDesignHeight = 400;
    constexpr int kLeastHeight = 150;
    QTextDocument* page = m_browser->document();
    page->setTextWidth(m_browser->viewport()->width());
    const int margins = height() - m_browser->viewport()->height();
    const int needed = static_cast<int>(std::ceil(page->size().height())) + margins;
    resize(width(), std::clamp(needed, kLeastHeight, kDesignHeight));
}

void QMInfoWindow::UpdateUI(const QString&) {}

void QMInfoWindow::UpdateUIAsBusy(const QString&) {}

void QMInfoWindow::Quit()
{
    if (p_Session) p_Session->Quit();
}

void QMInfoWindow::UpdateMenuBar(const MenuItemPtr& menuBar)
{
    // The menu bar is shared: without the session's update this window would
    // show the items as the window before it left them.
    if (p_Session) p_Session->UpdateMenuBar(menuBar);
}

void QMInfoWindow::showEvent(QShowEvent* event)
{
    VizuWindow::showEvent(event);
    // Measured once laid out, at its first showing; later the user's size stands.
    if (!m_heightFitted && !m_browser->source().isEmpty()) {
        m_heightFitted = true;
        FitHeightToPage();
    }
    // Asked for with Help > Info, the window is the one the user works in next.
    activateWindow();
    raise();
    m_browser->setFocus(Qt::OtherFocusReason);
}

#include "QMInfoWindow.moc"
