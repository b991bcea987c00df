#pragma once

#include <memory>
#include <QString>

class FolderItem;
class QFileDialog;

// What a program says in its file dialogs besides the title: a prompt above
// the file view and the captions of the accept and cancel buttons. Empty
// texts leave the dialog's own.
struct FileDialogTexts
{
    QString prompt;
    QString acceptCaption;
    QString cancelCaption;

    // Into Qt's own dialog (not the desktop's), which shows them on every
    // desktop. The prompt takes a row of its own above Qt's labels and fields,
    // so those keep their texts and their room.
    void ApplyTo(QFileDialog& dialog) const;
};

// Starts the dialog in the folder; without one that exists, on the Desktop
// or in the home folder (Qt's own choice would be the working folder: the
// program's, or wherever it was started from).
void StartDialogIn(QFileDialog& dialog, const std::shared_ptr<FolderItem>& folder);
