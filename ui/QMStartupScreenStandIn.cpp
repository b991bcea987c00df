/*
 * Builds a small frameless window of centred labels that acts as start-up screen or, when given a
 * session, as About window. In the second role the constructor attaches it to the session, and
 * Notify brings its visibility into line with window 2000's showing flag. A mouse press clears
 * that flag instead of hiding the window directly. The session pointer is not owned, so Destructor
 * must run while the session still exists.
 */
#include "ui/QMStartupScreenStandIn.h"

#include "app/QMSession.h"
#include "framework/AppBundle.h"
#include "framework/AppVersion.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/ui/VizuModule_WindowManager.h"

#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

QMStartupScreenStandIn::QMStartupScreenStandIn(QMSession* session)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Dialog), m_Session(session), m_Title(new QLabel(this)),
      m_Version(new QLabel(this)), m_Text(new QLabel(this))
{
    setObjectName(session ? QStringLiteral("AboutWindow") : QStringLiteral("StartupScreen"));
    auto* name = new QLabel(AppBundle::ProgramName(), this);
    QFont big = name->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    name->setFont(big);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 24, 30, 24);
    for (QLabel* label : {m_Title, name, m_Version, m_Text}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    // The selector names the class, so the border isn't drawn around the labels too; renaming the
    // class means changing this string. WA_StyledBackground is needed for a QWidget subclass to
    // paint a style sheet background.
    setStyleSheet(QStringLiteral("QMStartupScreenStandIn { background: white; border: 1px solid #888; }"));
    setAttribute(Qt::WA_StyledBackground);
    m_Version->setText(VizuConstUtil_Language::GetTextMessage(QStringLiteral("Version"), false) +
                       QStringLiteral(" ") + AppVersion::VersionText());
    setFixedSize(420, 220);
    // Attached last, so a notification meets a fully built window.
    if (m_Session) m_Session->AttachListener(this);
}

QMStartupScreenStandIn::~QMStartupScreenStandIn()
{
    Destructor();
}

// Detaches once: the pointer is cleared, so the later call from the C++ destructor finds nil and
// does nothing.
void QMStartupScreenStandIn::Destructor()
{
    if (m_Session) m_Session->DetachListener(this);
    m_Session = nullptr;
}

void QMStartupScreenStandIn::Hide()
{
    hide();
}

bool QMStartupScreenStandIn::IsClicked()
{
    return m_Clicked;
}

bool QMStartupScreenStandIn::IsShowing()
{
    return isVisible();
}

void QMStartupScreenStandIn::SetClicked(bool clicked)
{
    m_Clicked = clicked;
}

void QMStartupScreenStandIn::SetText(const QString& text)
{
    m_Text->setText(text);
}

// The window has no frame to show a title bar, so the title is also put in a label.
void QMStartupScreenStandIn::SetTitle(const QString& text)
{
    m_Title->setText(text);
    setWindowTitle(text);
}

void QMStartupScreenStandIn::SetVersion(const QString& text)
{
    m_Version->setText(text);
}

void QMStartupScreenStandIn::Show()
{
    // Placed before it is shown, so it doesn't appear elsewhere first and then jump.
    VizuModule_WindowManager::CenterDimensions(this);
    show();
    raise();
}

void QMStartupScreenStandIn::SetProgress(const std::shared_ptr<VizuProgressObj>&) {}

void QMStartupScreenStandIn::Refresh()
{
    update();
}

void QMStartupScreenStandIn::ShowExtraDecorations(bool) {}

QString QMStartupScreenStandIn::Text() const
{
    return m_Text->text();
}

// Acts only where flag and visibility differ; a window already on screen isn't centred and raised
// again by each notification. Without a session the start-up screen is left alone.
void QMStartupScreenStandIn::Notify(const QString&)
{
    if (!m_Session) return;
    const bool showing = VizuModule_WindowManager::IsWindowShowing(m_Session, 2000);
    if (showing && !isVisible()) Show();
    if (!showing && isVisible()) hide();
}

// Does nothing, since the session is fixed by the constructor.
void QMStartupScreenStandIn::SetSubject(VizuSubjectObj*) {}

VizuSubjectObj* QMStartupScreenStandIn::GetSubject()
{
    return m_Session;
}

void QMStartupScreenStandIn::mousePressEvent(QMouseEvent*)
{
    // The click stays recorded until SetClicked(false), so a caller can ask for it through
    // IsClicked at a later time.
    m_Clicked = true;
    // The About window goes away on a click.
    if (m_Session) VizuModule_WindowManager::ShowWindowAndNotify(m_Session, 2000, false, true);
}
