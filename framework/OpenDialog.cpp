#include "framework/OpenDialog.h"

#include "framework/FileDialogTexts.h"
#include "framework/NestedLoop.h"

#include <mutex>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

namespace {

std::mutex g_ScriptLock;
OpenDialog::Script g_Script;

// Qt enables the accept button only for a file its list shows, while Return
// takes any existing file typed into the name box. A file the name filter
// hides (an IDML package among layout documents) is a valid answer when typed
// by name or path, so the button takes it as Return does; the list itself
// shows no more than before.
class TypedFileAccept : public QObject
{
public:
    TypedFileAccept(QFileDialog& dialog, QLineEdit& box, QPushButton& button)
        : QObject(&button), m_Dialog(dialog), m_Box(box), m_Button(button)
    {
        // After Qt's own handlers of the same signal, which were connected first.
        connect(&box, &QLineEdit::textChanged, this, [this] { Recheck(); });
        button.installEventFilter(this);
    }

protected:
    // Qt also disables the button later, as its list fills or its selection
    // moves; it is enabled again once Qt's handler has returned.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange && !m_Button.isEnabled())
            QMetaObject::invokeMethod(
                this, [this] { Recheck(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void Recheck()
    {
        if (!m_Button.isEnabled() && TypedRegularFiles()) m_Button.setEnabled(true);
    }
    bool TypedRegularFiles() const
    {
        if (m_Box.text().isEmpty()) return false;
        const QStringList files = m_Dialog.selectedFiles();
        if (files.isEmpty()) return false;
        for (const QString& file : files)
            if (!QFileInfo(file).isFile()) return false;
        return true;
    }

    QFileDialog& m_Dialog;
    QLineEdit& m_Box;
    QPushButton& m_Button;
};

void AcceptTypedFiles(QFileDialog& dialog)
{
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QPushButton* button = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
    if (box && button) new TypedFileAccept(dialog, *box, *button);
}

} // namespace

FolderItemPtr OpenDialog::ShowModal(const Request& request)
{
    Script script;
    {
        const std::lock_guard lock(g_ScriptLock);
        script = g_Script;
    }
    if (script) return script(request);

    QFileDialog dialog(nullptr, request.title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    FileDialogTexts{request.prompt, request.acceptCaption, request.cancelCaption}.ApplyTo(dialog);
    StartDialogIn(dialog, request.initialFolder);
    if (request.pick == e_Pick::Bundle || request.pick == e_Pick::Folder) {
        // A bundle is a folder: the dialog picks folders and shows them all.
        dialog.setFileMode(QFileDialog::Directory);
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (!request.filter.isEmpty()) {
            dialog.setNameFilter(request.filter);
            AcceptTypedFiles(dialog);
        }
    }
    if (NestedLoop::Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return nullptr;
    return FolderItem::FromPath(dialog.selectedFiles().constFirst());
}

void OpenDialog::SetTestScript(Script script)
{
    const std::lock_guard lock(g_ScriptLock);
    g_Script = std::move(script);
}
