/*
 * Paints a fixed-size pane that is either the screen seen at start-up or the About window,
 * depending on whether a session is attached. Setup attaches the session and titles the host
 * window; after that, Notify reads the showing flag of the About window and shows or hides the
 * host to match. Clicks and close requests therefore change that flag through the window manager,
 * while without a session a click hides the host at once. Visibility belongs to the top-level
 * window around the pane, which HostWindow looks up on each use.
 */
#include "ui/QMStartupScreenContainer.h"

#include "app/session/QMSession.h"
#include "framework/AppVersion.h"
#include "framework/Edition.h"
#include "framework/Exceptions.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"
#include "library/ui/VizuModule_Graphics.h"
#include "library/ui/VizuModule_WindowManager.h"
#include "library/ui/VizuWindowIDs.h"
#include "ui/QMLogo.h"
#include "ui/QMResourcePictures.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>

namespace {

const QString kClass = QStringLiteral("QMStartupScreenContainer.");
constexpr int kAboutWindow = VizuWindowID::kAbout;

// The rectangle is fixed and doesn't grow with the text. Plain text format shows markup characters
// as typed, and without text interaction the label leaves mouse presses to the pane beneath it.
QLabel* MakeLabel(QWidget* parent, const QRect& rect, const QFont& font, const QColor& colour)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(rect);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setFocusPolicy(Qt::NoFocus);
    // QLabel draws its text in the palette's WindowText role. The palette is copied, changed and
    // set back because palette() gives a read-only reference.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// The glint picture as the canvas's backdrop.
class DecorationCanvas : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Without a picture nothing is painted, and the pane's own background stays visible here.
        const QImage& glint = QMResourcePictures::img_icon_glint();
        if (glint.isNull()) return;
        QPainter painter(this);
        painter.drawImage(0, 0, glint);
    }
};

} // namespace

QMStartupScreenContainer::QMStartupScreenContainer(QWidget* parent) : QWidget(parent)
{
    // The child positions below are pixels within this size: the decoration ends at 445 + 120 =
    // 565 and 220 + 45 = 265, the progress line at 28 + 527 = 555. Another size means moving them
    // as well.
    resize(570, 268);
    setFocusPolicy(Qt::NoFocus);
    // The pane paints its whole picture, so nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_labLoad =
        MakeLabel(this, QRect(28, 168, 527, 18), VizuModule_Graphics::LabelFont(9), QColor(0xFF, 0xFF, 0xFF));
    m_cnvLogo = new QMLogo(this);
    m_cnvLogo->setGeometry(27, 23, 32, 32);
    m_cnvLogo->Alignment = 0;
    m_cnvLogo->DrawText = true;
    m_cnvLogo->Small = false;
    m_cnvExtraDecoration = new DecorationCanvas(this);
    m_cnvExtraDecoration->setGeometry(445, 220, 120, 45);
    m_cnvExtraDecoration->setFocusPolicy(Qt::NoFocus);
    m_labVersion =
        MakeLabel(this, QRect(28, 118, 200, 18), VizuModule_Graphics::LabelFont(10), QColor(0, 0, 0));

    m_labLoad->setText(QString());
    UpdateBackground();
    m_labVersion->setText(VizuConstUtil_Language::GetTextMessage(QStringLiteral("Version"), false) +
                          QLatin1Char(' ') + AppVersion::VersionText());
}

QMStartupScreenContainer::~QMStartupScreenContainer()
{
    // Destructor() may have reset p_Session while the pane is still attached, so the weak pointer
    // is asked. It gives nil once the session is gone, and then there is no list to leave.
    if (const auto session = m_Listened.lock()) session->DetachListener(this);
}

// For a pane without a parent, window() would return the pane itself, so the parent is tested
// first. Callers for which a missing host is normal pass nil and get no log line.
QWidget* QMStartupScreenContainer::HostWindow(const char* method)
{
    if (parentWidget()) return window();
    if (method)
        VizuModule_Log::LogError(kClass + QLatin1String(method) +
                                 QStringLiteral(" : Container isn't inside a window!"));
    return nullptr;
}

// ---- VizuStartupScreenObj ------------------------------------------------------------------

void QMStartupScreenContainer::Hide()
{
    QWidget* host = HostWindow("Hide");
    if (!host) return;
    VizuGUIConstUtil_UI::SetWindowVisible(host, false);
    Refresh();
}

bool QMStartupScreenContainer::IsShowing()
{
    // Reports the host's real visibility, not the window manager's flag. Asking before the pane is
    // embedded gives false without a log line.
    QWidget* host = HostWindow(nullptr);
    return host && host->isVisible();
}

void QMStartupScreenContainer::SetText(const QString& text)
{
    m_labLoad->setText(text);
    m_labLoad->update();
}

void QMStartupScreenContainer::SetTitle(const QString& title)
{
    QWidget* host = HostWindow("SetTitle");
    if (!host) return;
    host->setWindowTitle(title);
    update();
}

void QMStartupScreenContainer::SetVersion(const QString& text)
{
    m_labVersion->setText(text);
    m_labVersion->update();
}

void QMStartupScreenContainer::Show()
{
    QWidget* host = HostWindow("Show");
    if (!host) return;
    VizuGUIConstUtil_UI::SetWindowVisible(host, true);
    Refresh();
}

// Progress objects are ignored; the progress line takes its words from SetText.
void QMStartupScreenContainer::SetProgress(const std::shared_ptr<VizuProgressObj>&) {}

// ShowExtraDecorations only stores its flag, so a change becomes visible at the next Refresh,
// which Show, Hide and a showing Notify run.
void QMStartupScreenContainer::Refresh()
{
    // The recipient's screen has no extra decoration.
    VizuGUIConstUtil_UI::SetControlVisible(m_cnvExtraDecoration,
                                           p_ShowExtraDecorations && !Edition::IsRecipient());
    update();
}

// ---- Listener ------------------------------------------------------------------------------

void QMStartupScreenContainer::Notify(const QString&)
{
    // The message isn't looked at. Each notification compares the host with the window manager's
    // flag, so repeated ones end in the same state.
    QWidget* host = HostWindow("Notify");
    if (!host) return;
    if (VizuModule_WindowManager::IsWindowShowing(p_Session.get(), kAboutWindow)) {
        VizuGUIConstUtil_UI::SetWindowVisible(host, true);
        UpdateBackground();
        Refresh();
        return;
    }
    VizuGUIConstUtil_UI::SetWindowVisible(host, false);
}

void QMStartupScreenContainer::SetSubject(VizuSubjectObj* subject)
{
    // The cast gives nil for a nil subject too, so that also throws; Setup tests for nil before
    // calling.
    auto* session = dynamic_cast<QMSession*>(subject);
    if (!session)
        throw RuntimeException(kClass + QStringLiteral("SetSubject : The subject is not a session."));
    // shared_from_this needs a session that a shared_ptr already owns. The pane then shares
    // ownership until Destructor() is called or the pane is deleted.
    p_Session = session->shared_from_this();
    m_Listened = p_Session;
    p_Session->AttachListener(this);
}

VizuSubjectObj* QMStartupScreenContainer::GetSubject()
{
    return p_Session.get();
}

// Gives up the session and the picture but leaves the pane among the session's listeners; the C++
// destructor detaches it through m_Listened. GetSubject returns nil afterwards.
void QMStartupScreenContainer::Destructor()
{
    p_Session.reset();
    p_Background = QImage();
}

// ---- Set-up, painting and the host window's events --------------------------------------------

void QMStartupScreenContainer::Setup(VizuSubjectObj* subject)
{
    // The session is attached before the host is looked up, so a pane that isn't embedded yet
    // still listens, though its title isn't set.
    if (subject) SetSubject(subject);
    QWidget* host = HostWindow("Setup");
    if (!host) return;
    host->setWindowTitle(VizuConstUtil_Language::GetTextTitle(QStringLiteral("About"), false));
}

// Changes only the stored picture. The repaint is left to the caller, as in Notify, which calls
// Refresh next.
void QMStartupScreenContainer::UpdateBackground()
{
    const QImage& picture = Edition::IsRecipient() ? QMResourcePictures::img_screen_pm_normal()
                                                   : QMResourcePictures::img_screen_qm_normal();
    // Pictures are shared: the same picture compares equal without a deep look.
    if (p_Background.cacheKey() != picture.cacheKey()) p_Background = picture;
}

void QMStartupScreenContainer::PaintBackground(QPainter* graphics)
{
    if (!graphics || p_Background.isNull()) return;
    graphics->drawImage(0, 0, p_Background);
}

void QMStartupScreenContainer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintBackground(&painter);
}

bool QMStartupScreenContainer::HandleEvent_Click()
{
    if (!p_Session) {
        Hide();
        return true;
    }
    // The host isn't hidden here: the showing flag is set to false, and Notify hides the host when
    // it reads that.
    VizuModule_WindowManager::ShowWindowAndNotify(p_Session.get(), kAboutWindow, false, true);
    return true;
}

void QMStartupScreenContainer::HandleEvent_Close()
{
    // Without a session the request changes nothing here, whereas a click hides the start-up
    // screen.
    if (p_Session) VizuModule_WindowManager::ShowWindowAndNotify(p_Session.get(), kAboutWindow, false, true);
}

void QMStartupScreenContainer::HandleEvent_UpdateDimensions()
{
    if (!p_Session || p_IgnoreEvents) return;
    if (!VizuModule_WindowManager::IsWindowShowing(p_Session.get(), kAboutWindow)) return;
    QWidget* host = HostWindow(nullptr);
    if (!host) return;
    // Saving could lead to another move or size event; with the flag up, such a nested call
    // returns at once instead of saving again.
    p_IgnoreEvents = true;
    VizuModule_WindowManager::SaveWindowDimensions(p_Session.get(), host, kAboutWindow);
    p_IgnoreEvents = false;
}
