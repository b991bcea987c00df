#pragma once

#include "framework/FolderItem.h"

#include <functional>
#include <QString>

// The framework's open dialog over Qt's own QFileDialog: modal, on the main
// thread. It picks a file, a folder, or an application bundle (a folder such
// as "Name.app", which is an application here as it is on the Mac).
class OpenDialog
{
public:
    enum class e_Pick { File, Bundle, Folder };

    struct Request
    {
        e_Pick pick = e_Pick::File;
        // Empty: the dialog's own title, its last folder and every file.
        QString title;
        FolderItemPtr initialFolder;
        // Name filters as QFileDialog takes them ("Documents (*.indd *.idml)").
        QString filter;
        // Shown above the file view; empty: none.
        QString prompt;
        // Empty: the dialog's own captions.
        QString acceptCaption;
        QString cancelCaption;
    };

    // The item chosen; nil when the user cancelled.
    static FolderItemPtr ShowModal(const Request& request);

    // Answers in place of the user (an empty function restores the window).
    using Script = std::function<FolderItemPtr(const Request&)>;
    static void SetTestScript(Script script);
};
