/*
 * Gives the keyboard back when a followed dialog hides. Each dialog owns one event filter, entered
 * in a shared list: a Show event records the active window and its focus widget, a Hide event
 * spends that record. Through the list, a closing dialog also rewrites the records of others that
 * point at it.
 */
#include "framework/KeyboardReturn.h"

#include <algorithm>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <utility>
#include <vector>

namespace KeyboardReturn {
namespace {

class Follower;

std::vector<QPointer<Follower>>& Followers()
{
    static std::vector<QPointer<Follower>> followers;
    return followers;
}

class Follower : public QObject
{
public:
    explicit Follower(QWidget* dialog) : QObject(dialog), m_Dialog(dialog)
    {
        dialog->installEventFilter(this);
        // Entries of destroyed dialogs read as null; sweeping them here keeps the list from
        // growing with each dialog opened.
        std::erase_if(Followers(), [](const QPointer<Follower>& kept) { return !kept; });
        Followers().emplace_back(this);
    }

    QWidget* Dialog() const { return m_Dialog; }

    // Where the keyboard is now, unless the dialog has it already.
    void Note()
    {
        m_Window = nullptr;
        m_Control = nullptr;
        QWidget* active = QApplication::activeWindow();
        if (!active || active == m_Dialog) return;
        m_Window = active;
        QWidget* focus = QApplication::focusWidget();
        if (focus && focus->window() == active) m_Control = focus;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Spontaneous events come from the window system, as on minimising; acting on them would
        // spend the record of a dialog still open.
        if (watched != m_Dialog || event->spontaneous()) return false;
        if (event->type() == QEvent::Show) Note();
        if (event->type() == QEvent::Hide) HandBack();
        return false;
    }

private:
    void HandBack()
    {
        // Emptied first, so a second Hide without a Show between them hands nothing back.
        const QPointer<QWidget> window = std::exchange(m_Window, nullptr);
        const QPointer<QWidget> control = std::exchange(m_Control, nullptr);
        // A dialog that took the keyboard from this one gives it on to where this one took it from.
        for (const QPointer<Follower>& other : Followers())
            if (other && other != this && other->m_Window == m_Dialog) {
                // With A opened over W and B over A, closing A first changes B's record from A to
                // W.
                other->m_Window = window;
                other->m_Control = control;
            }
        if (!window || !window->isVisible()) return;
        // Another window the user went to keeps it.
        const QWidget* active = QApplication::activeWindow();
        if (active && active != m_Dialog && active != window) return;
        // The control may have been moved, hidden or disabled meanwhile; the window is then
        // activated without it.
        if (control && control->window() == window && control->isVisible() && control->isEnabled())
            control->setFocus(Qt::ActiveWindowFocusReason);
        window->raise();
        window->activateWindow();
    }

    // A plain pointer will do, as the follower is the dialog's child; the recorded widgets can die
    // earlier and then read as null.
    QWidget* m_Dialog;
    QPointer<QWidget> m_Window;
    QPointer<QWidget> m_Control;
};

} // namespace

void Follow(QWidget* dialog)
{
    if (!dialog) return;
    const auto& followers = Followers();
    const bool followed =
        std::any_of(followers.begin(), followers.end(),
                    [dialog](const QPointer<Follower>& f) { return f && f->Dialog() == dialog; });
    if (followed) return;
    auto* follower = new Follower(dialog);
    // Shown already: the keyboard may not have come to it yet.
    if (dialog->isVisible()) follower->Note();
}

} // namespace KeyboardReturn
