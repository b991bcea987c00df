#pragma once

#include "library/core/VizuInterfaces.h"

#include <memory>
#include <QWidget>

class QMSession;
class QMStartupScreenContainer;

// The frameless window of one start-up pane, 570 × 268 pixels, shown
// modelessly (not a splash screen, which would hide itself on any click). It
// hands its presses, close requests, moves and resizes to the pane. Closed
// for good only while the program quits or after its Destructor; a close
// then ends the window.
class QMMacStartupScreen : public QWidget, public virtual VizuDestroyableObj
{
    Q_OBJECT

public:
    // session: nil for the start-up screen, the session for the About window.
    QMMacStartupScreen(const std::shared_ptr<QMSession>& session, bool showExtraDecorations);

    void Destructor() override;
    // Nil after Destructor.
    QMStartupScreenContainer* GetScreenContainer() const { return p_ScreenContainer; }

    // True cancels the close.
    bool Event_CancelClose(bool appQuitting);
    // True: handled.
    bool Event_MouseDown(int x, int y);
    void Event_Moved();
    void Event_Resized();

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QMStartupScreenContainer* p_ScreenContainer = nullptr;
};
