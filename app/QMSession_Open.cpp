// Opening items: the least forms of the session's dispatcher and of opening a
// Frettle Set, until the dispatch of opened items and its dialogs are built.
#include "app/QMSession.h"
#include "framework/Dictionary.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuModule_Tasks.h"
#include "model/QMFrettleSet.h"

namespace {

#ifndef QM_RECIPIENT_EDITION
// Stands under the same macro as the methods that call it, so a build with QM_RECIPIENT_EDITION
// has no unused helper.
void NotBuiltYet(const QString& method, const QString& what)
{
    VizuModule_Log::LogError(method + QStringLiteral(" : ") + what + QStringLiteral(" is not built yet."));
}
#endif

} // namespace

#ifndef QM_RECIPIENT_EDITION
// Chooses what to do with an item by its extension, once the session is set up and the item has
// passed as readable. Only the Frettle Set branch can set opened to true; the other branches log
// their own line and then share the error line at the end.
bool QMSession::OpenFolderItem(const FolderItemPtr& item)
{
    const QString method = QStringLiteral("QMSession.OpenFolderItem");
    if (!IsSetup()) return false;
    if (!VizuModule_FolderItem::CheckFolderItem(method, item, QStringLiteral("FolderItem to open"),
                                                VizuModule_FolderItem::e_FolderItem_State::Readable,
                                                VizuModule_FolderItem::e_FolderItem_Type::Any))
        return false;
    bool opened = false;
    // Lower-casing lets "Set.QMTS" and "Set.qmts" take the same branch.
    const QString extension = item->Extension().toLower();
    // Tested before IsFolder, so a Frettle Set that is a folder with this extension comes here
    // too; OpenFrettleSet tells the two forms apart.
    if (extension == QStringLiteral("qmts")) {
        // A background session refuses a Frettle Set and logs the item's name.
        if (p_Foreground)
            opened = OpenFrettleSet(item);
        else
            VizuModule_Log::LogError(method +
                                     QStringLiteral(" : Session isn't running in foreground, cannot open "
                                                    "Frettle Set: ") +
                                     item->Name());
    } else if (item->IsFolder()) {
        if (extension == QStringLiteral("assignment"))
            NotBuiltYet(method, QStringLiteral("Importing an assignment folder"));
        else
            VizuModule_Log::LogWarning(method + QStringLiteral(" : Unknown folder extension: ") + extension);
    } else if (extension == QStringLiteral("qmas") || extension == QStringLiteral("zip")) {
        NotBuiltYet(method, QStringLiteral("Importing a returned assignment"));
    } else if (extension == QStringLiteral("qmcm") || extension == QStringLiteral("cmd") ||
               extension == QStringLiteral("command")) {
        NotBuiltYet(method, QStringLiteral("Running a command file"));
    } else {
        VizuModule_Log::LogWarning(method + QStringLiteral(" : Unknown file extension: ") + extension);
    }
    if (!opened) VizuModule_Log::LogError(method + QStringLiteral(" : Didn't open folderitem."));
    return opened;
}
#endif

#ifndef QM_RECIPIENT_EDITION
// Saves the current set, then hands the new one to a task. True means that the task was passed to
// StartTask and says nothing about how the loading ends.
bool QMSession::OpenFrettleSet(const FolderItemPtr& item)
{
    const QString method = QStringLiteral("QMSession.OpenFrettleSet");
    // Gives the early exits one shared error line and the false they return.
    const auto failed = [&] {
        VizuModule_Log::LogError(method + QStringLiteral(" : Failed to open Frettle Set"));
        return false;
    };
    if (!IsSetup()) return failed();
    const auto set = GetCurrentFrettleSet();
    // The current set must have saved its changes before another is opened. With no set, or when
    // SaveChanges answers false, the opening stops here and the current set stays.
    if (!set || !set->SaveChanges(true)) return failed();
    if (!item) {
        NotBuiltYet(method, QStringLiteral("Choosing a Frettle Set in a dialog"));
        return failed();
    }
    const auto data = std::make_shared<Dictionary>();
    // The key tells the receiver whether the item is a folder or a single file, so it need not
    // test the item again.
    data->SetValue(item->IsFolder() ? QStringLiteral("FrettleSetFolder") : QStringLiteral("FrettleSetFile"),
                   Variant(item));
    // Task key 2 is the one QMTask::RunJob passes on to the Frettle Set's Open_TaskCallback,
    // together with the task's data.
    VizuModule_Tasks::StartTask(
        2, QStringLiteral("OpenFrettleSet"), data,
        VizuConstUtil_Language::GetTextMessage(QStringLiteral("Busy_OpenFrettleSet"), false), true);
    return true;
}
#endif

#ifndef QM_RECIPIENT_EDITION
void QMSession::OpenLocalAssignment()
{
    if (!IsSetup()) return;
    VizuModule_Log::LogError(
        QStringLiteral("QMSession.OpenLocalAssignment : Quillmate should never call OpenLocalAssignment"));
}
#endif

#ifndef QM_RECIPIENT_EDITION
// Saves the whole current Frettle Set rather than a single assignment, and does nothing when there
// is no current set.
void QMSession::SaveAssignment()
{
    if (!IsSetup()) return;
    if (const auto set = GetCurrentFrettleSet()) set->Save(true);
}

bool QMSession::ImportFrettleSet()
{
    NotBuiltYet(QStringLiteral("QMSession.ImportFrettleSet"),
                QStringLiteral("Choosing a Frettle Set file in a dialog"));
    return false;
}

bool QMSession::CreateFrettleSet()
{
    NotBuiltYet(QStringLiteral("QMSession.CreateFrettleSet"), QStringLiteral("Creating a Frettle Set"));
    return false;
}

bool QMSession::GenerateDocument()
{
    NotBuiltYet(QStringLiteral("QMSession.GenerateDocument"), QStringLiteral("Generating a document"));
    return false;
}
#endif
