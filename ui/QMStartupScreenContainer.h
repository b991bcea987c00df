#pragma once

#include "library/core/VizuInterfaces.h"

#include <memory>
#include <QImage>
#include <QWidget>

class QLabel;
class QMLogo;
class QMSession;

// The start-up pane of 570 × 268 pixels: the background picture, the version
// line, the progress line, the logo canvas and the decoration. It serves the
// start-up screen (no session, no decoration) and the About window, window
// 2000 (the session attached, the decoration on), each in a window of its
// own; the session drives it through the start-up screen interface.
//
// Operations that need the host window log an error line and do nothing
// while the pane is not embedded in one (a pane with a parent counts as
// embedded in its top-level window).
class QMStartupScreenContainer : public QWidget,
                                 public virtual VizuListenerObj,
                                 public virtual VizuStartupScreenObj,
                                 public virtual VizuDestroyableObj
{
    Q_OBJECT

public:
    explicit QMStartupScreenContainer(QWidget* parent = nullptr);
    // Leaves the session's listeners, so the session never tells a pane that is gone.
    ~QMStartupScreenContainer() override;

    // ---- VizuStartupScreenObj ----
    void Hide() override;
    bool IsClicked() override { return p_Clicked; }
    bool IsShowing() override;
    void SetClicked(bool clicked) override { p_Clicked = clicked; }
    void SetText(const QString& text) override;
    void SetTitle(const QString& title) override;
    void SetVersion(const QString& text) override;
    void Show() override;
    void SetProgress(const std::shared_ptr<VizuProgressObj>& progress) override;
    void Refresh() override;
    void ShowExtraDecorations(bool show) override { p_ShowExtraDecorations = show; }

    // ---- VizuListenerObj, VizuDestroyableObj ----
    void Notify(const QString& message) override;
    // The subject must be a QMSession (RuntimeException otherwise).
    void SetSubject(VizuSubjectObj* subject) override;
    VizuSubjectObj* GetSubject() override;
    void Destructor() override;

    // Nil for the start-up screen.
    void Setup(VizuSubjectObj* subject);
    void UpdateBackground();
    void PaintBackground(QPainter* graphics);
    // A press in the host window: always handled.
    bool HandleEvent_Click();
    // The host window's close request while the program runs.
    void HandleEvent_Close();
    void HandleEvent_UpdateDimensions();

    QLabel* labLoad() const { return m_labLoad; }
    QLabel* labVersion() const { return m_labVersion; }
    QMLogo* cnvLogo() const { return m_cnvLogo; }
    QWidget* cnvExtraDecoration() const { return m_cnvExtraDecoration; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The host window, or nil (with the method's error line) when not embedded.
    QWidget* HostWindow(const char* method);

    QImage p_Background;
    bool p_Clicked = false;
    bool p_IgnoreEvents = false;
    std::shared_ptr<QMSession> p_Session;
    bool p_ShowExtraDecorations = false;
    std::weak_ptr<QMSession> m_Listened;

    QLabel* m_labLoad = nullptr;
    QLabel* m_labVersion = nullptr;
    QMLogo* m_cnvLogo = nullptr;
    QWidget* m_cnvExtraDecoration = nullptr;
};
