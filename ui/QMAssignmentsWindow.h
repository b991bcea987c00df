#pragma once

#include "library/ui/VizuWindow.h"

class QListWidget;
class QMSession;

// Window 1, the program's main window, in its first form: titled
// "Assignments", it lists the open Frettle Set's assignments and answers the
// File menu by calling the session. Closing it asks the session to quit.
class QMAssignmentsWindow : public VizuWindow
{
    Q_OBJECT
public:
    QMAssignmentsWindow();

    Q_INVOKABLE bool _FileOpenFrettleSet_Action();
    Q_INVOKABLE bool _FileCloseFrettleSet_Action();

    QListWidget* List() const { return m_List; }

protected:
    void Setup(VizuSubjectObj* subject) override;
    void UpdateUI(const QString& message) override;
    void Quit() override;

private:
    std::shared_ptr<QMSession> Session() const;

    QListWidget* m_List = nullptr;
};
