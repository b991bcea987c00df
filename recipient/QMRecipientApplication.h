#pragma once

#include "app/application/QMApplication.h"

// The recipient edition's application object: its installation is sane when
// an assignment lies beside the program, and it runs no command files.
class QMRecipientApplication : public QMApplication
{
protected:
    // Where the search for the assignment beside the program begins.
    virtual FolderItemPtr ProgramFolder();

    bool IsSane() override;
    // Only checks the file, for the log: this edition runs no command files.
    bool ExecuteCommand(const FolderItemPtr& item) override;

private:
    // The program's folder, its parent and its grandparent; the user is told
    // when none holds the assignment.
    bool FindLocalAssignment(const QString& method);
};
