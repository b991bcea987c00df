#pragma once

#include "library/core/VizuInterfaces.h"

#include <memory>
#include <QWidget>

class QLabel;
class QMSession;

// The start-up screen and About window in their first form: a borderless
// window with the program's name, its version and the load message. As the
// About window it listens to the session and follows window 2000's showing
// flag; as the start-up screen it listens to nothing.
class QMStartupScreenStandIn : public QWidget,
                               public virtual VizuStartupScreenObj,
                               public virtual VizuListenerObj,
                               public virtual VizuDestroyableObj
{
    Q_OBJECT
public:
    // session: the About window's subject; nil for the start-up screen.
    explicit QMStartupScreenStandIn(QMSession* session);
    ~QMStartupScreenStandIn() override;

    // VizuStartupScreenObj
    void Hide() override;
    bool IsClicked() override;
    bool IsShowing() override;
    void SetClicked(bool clicked) override;
    void SetText(const QString& text) override;
    void SetTitle(const QString& text) override;
    void SetVersion(const QString& text) override;
    void Show() override;
    void SetProgress(const std::shared_ptr<VizuProgressObj>& progress) override;
    void Refresh() override;
    void ShowExtraDecorations(bool show) override;

    // VizuListenerObj: the About window shows while window 2000 is showing.
    void Notify(const QString& message) override;
    void SetSubject(VizuSubjectObj* subject) override;
    VizuSubjectObj* GetSubject() override;

    void Destructor() override;

    QString Text() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QMSession* m_Session;
    QLabel* m_Title;
    QLabel* m_Version;
    QLabel* m_Text;
    bool m_Clicked = false;
};
