/*
 * Hosts the start-up pane in a frameless window and passes window events on to it. The Qt handlers
 * translate closing, clicks, moves and resizes into the Event_ methods, which reach the pane only
 * while p_ScreenContainer is set. Destructor() shuts the pane down and clears that pointer; from
 * then on the window closes like any other.
 */
#include "ui/QMMacStartupScreen.h"

#include "app/session/QMSession.h"
#include "library/core/VizuModule_App.h"
#include "ui/QMStartupScreenContainer.h"

#include <QCloseEvent>
#include <QMouseEvent>

QMMacStartupScreen::QMMacStartupScreen(const std::shared_ptr<QMSession>& session, bool showExtraDecorations)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    // An accepted close deletes the window, so it must be created with new and not used
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Loading..."));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(570, 268);

    p_ScreenContainer = new QMStartupScreenContainer(this);
    p_ScreenContainer->move(0, 0);
    p_ScreenContainer->Setup(session.get());
    p_ScreenContainer->ShowExtraDecorations(showExtraDecorations);
}

void QMMacStartupScreen::Destructor()
{
    if (!p_ScreenContainer) return;
    p_ScreenContainer->Destructor();
    // The pane stays a child until the window goes, so nothing reaches a freed pane.
    p_ScreenContainer = nullptr;
}

// True refuses the close and leaves the decision to the pane. The close goes through when the
// application is quitting or the pane has been let go.
bool QMMacStartupScreen::Event_CancelClose(bool appQuitting)
{
    if (appQuitting || !p_ScreenContainer) return false;
    p_ScreenContainer->HandleEvent_Close();
    return true;
}

bool QMMacStartupScreen::Event_MouseDown(int, int)
{
    // Without a pane this is false, and the press goes to QWidget's own handling.
    return p_ScreenContainer && p_ScreenContainer->HandleEvent_Click();
}

void QMMacStartupScreen::Event_Moved()
{
    if (p_ScreenContainer) p_ScreenContainer->HandleEvent_UpdateDimensions();
}

void QMMacStartupScreen::Event_Resized()
{
    if (p_ScreenContainer) p_ScreenContainer->HandleEvent_UpdateDimensions();
}

void QMMacStartupScreen::closeEvent(QCloseEvent* event)
{
    if (Event_CancelClose(VizuModule_App::IsAppQuitting()))
        event->ignore();
    else
        event->accept();
}

void QMMacStartupScreen::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (Event_MouseDown(at.x(), at.y()))
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void QMMacStartupScreen::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    Event_Moved();
}

void QMMacStartupScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Event_Resized();
}
