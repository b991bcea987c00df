/*
 * Puts the recipient's own classes and services in place and works out which folder the program
 * edits. Install has to run before the first session, assignment or preferences window is made,
 * because the makers it installs only affect objects made later.
 */
#include "recipient/QMRecipientEdition.h"

#include "framework/AppBundle.h"
#include "framework/Edition.h"
#include "recipient/QMConstUtil_Files.h"
#include "recipient/QMRecipientAssignment.h"
#include "recipient/QMRecipientPreferencesWindow.h"
#include "recipient/QMRecipientSession.h"
#include "recipient/QMSendBack.h"

namespace QMRecipientEdition {

void Install()
{
    Edition::Set(Edition::e_Program::Parcelmate);
    QMConstUtil_Files::Setup();
    QMSendBack::Setup();
    QMRecipientAssignment::Setup();
    QMRecipientSession::Setup();
    QMRecipientPreferencesWindow::Setup();
}

QString EditedFolder()
{
    const FolderItemPtr program = AppBundle::ExecutableFolder();
    for (const FolderItemPtr& folder : QMConstUtil_Files::SearchedFolders(program)) {
        if (const FolderItemPtr found = QMConstUtil_Files::FindAssignmentFolder(folder))
            return found->NativePath();
    }
    // Without a program folder there is nothing to fall back on, and the path is empty.
    return program ? program->NativePath() : QString();
}

} // namespace QMRecipientEdition
