#pragma once

// The road's file dialogs answered as a user answers them: Qt's own dialog,
// once it shows, gets the path typed into its name box and its accept button
// pressed. Before that the step may look at it (shoot it, check its texts).

#include <functional>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace roadtest {

class FileDialogAnswers
{
public:
    // The path for the dialog; empty: the dialog is cancelled.
    using Answer = std::function<QString(QFileDialog&)>;
    using Look = std::function<void(QFileDialog&)>;

    FileDialogAnswers(Answer answer, Look look) : m_answer(std::move(answer)), m_look(std::move(look))
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { AnswerShown(); });
        m_timer.start();
    }

    // What each dialog answered so far showed: its title.
    QStringList shown;

private:
    void AnswerShown()
    {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || m_busy) return;
        m_busy = true;
        shown << dialog->windowTitle();
        if (m_look) m_look(*dialog);
        const QString path = m_answer(*dialog);
        if (path.isEmpty()) {
            dialog->reject();
        } else {
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
            QMetaObject::invokeMethod(dialog, "accept");
        }
        m_busy = false;
    }

    Answer m_answer;
    Look m_look;
    QTimer m_timer;
    bool m_busy = false;
};

// What keeps a file dialog from being read whole: its prompt missing above
// the file view, the folder box squeezed, the name box hidden.
inline QStringList FileDialogProblems(QFileDialog& dialog)
{
    QStringList problems;
    const auto* prompt = dialog.findChild<QLabel*>(QStringLiteral("promptLabel"));
    const auto* folderBox = dialog.findChild<QComboBox*>(QStringLiteral("lookInCombo"));
    const auto* nameBox = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!prompt || !prompt->isVisible() || prompt->text().isEmpty())
        problems << QStringLiteral("no prompt");
    else if (folderBox && prompt->geometry().bottom() >= folderBox->geometry().top())
        problems << QStringLiteral("the prompt is not above the folder box");
    if (!folderBox || folderBox->width() < 150) problems << QStringLiteral("the folder box is squeezed");
    if (!nameBox || !nameBox->isVisible() || nameBox->width() < 150)
        problems << QStringLiteral("the name box is hidden or squeezed");
    return problems;
}

} // namespace roadtest
