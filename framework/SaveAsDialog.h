#pragma once

#include "framework/FolderItem.h"

#include <functional>
#include <QString>

// The framework's save dialog over QFileDialog: modal, on the main thread. The
// user names a new item (a file, or a folder such as "Name.qmts") in a folder;
// the item need not exist.
class SaveAsDialog
{
public:
    struct Request
    {
        QString title;
        QString prompt;
        QString actionButton;
        QString cancelButton;
        FolderItemPtr initialFolder;
        // Name filters as QFileDialog takes them ("Documents (*.indd)").
        QString filter;
        QString suggestedName;
    };

    // The item named; nil when the user cancelled.
    static FolderItemPtr ShowModal(const Request& request);

    // Answers in place of the user (an empty function restores the window).
    using Script = std::function<FolderItemPtr(const Request&)>;
    static void SetTestScript(Script script);
};
