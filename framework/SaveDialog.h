#pragma once

#include "framework/FolderItem.h"

#include <functional>
#include <QString>

// The framework's save dialog over Qt's own QFileDialog: modal, on the main thread. The
// file comes back as the user named it; nothing is added or checked.
class SaveDialog
{
public:
    struct Request
    {
        QString title;
        // Shown above the file view; empty: none.
        QString prompt;
        FolderItemPtr initialFolder;
        QString fileName;
        // A name filter as QFileDialog takes it ("Packages (*.qmas)").
        QString filter;
        // Empty: the dialog's own captions.
        QString saveCaption;
        QString cancelCaption;
    };

    // The file chosen; nil when the user cancelled.
    static FolderItemPtr ShowModal(const Request& request);

    // Answers in place of the user (an empty function restores the window).
    using Script = std::function<FolderItemPtr(const Request&)>;
    static void SetTestScript(Script script);
};
