#pragma once

#include "framework/Dictionary.h"
#include "framework/Variant.h"
#include "library/tasks/VizuTask.h"

#include <cstdint>
#include <memory>
#include <QString>
#include <QStringList>

class QMAssignment;
class QMSession;

// The program's task: the job each task key runs (on the task's thread), the
// clean-up after a stopped task (on the main thread), and the never-show keys
// of the dialogs that tasks ask for. Made only by the session's task factory
// (and, for the script sub-task, by the layout-application jobs).
//
// Keys: 1 create Frettle Set, 2 open Frettle Set, 3 save Frettle Set,
// 4 generate document, 5 export packages, 6 export document assignment,
// 7 import package, 8 import document assignment, 9 load assignment, 10 new
// assignment, 11 remove assignments, 12 save assignment, 13 send back,
// 14 and 15 install and uninstall the layout-application menus, 16 rescan the
// installations. 100001 and 100002 are the base's own.
class QMTask : public VizuTask
{
public:
    QMTask(const Variant& key, const QString& name, const DictionaryPtr& data, const QString& message,
           bool subTask);

    // Appends the eleven never-show keys of task dialogs, each
    // "VizuTaskThread_NeverShowWarning_" and the dialog's key.
    static void GenDialogKeys(QStringList& keys);

protected:
    // Event_RunTask: runs the job of the key; false (with a warning) when it
    // failed or the key has none. Nothing without the program's session.
    bool HandleEvent_RunTask(const Variant& key) override;
    // Event_EndTask: a stopped create or open task empties the Frettle Set
    // (change code 0), a stopped load empties the assignment its data names,
    // else the current one (change code 1); every other key needs nothing.
    void HandleEvent_EndTask(const Variant& key) override;

    // The jobs that drive the layout application (keys 1, 4, 6 and 8): not
    // built yet; each logs so and fails.
    virtual bool RunTaskCreateFrettleSet();
    virtual bool RunTaskExportDocumentAssignment();
    virtual bool RunTaskGenerateDocument();
    virtual bool RunTaskImportDocumentAssignment();

private:
    bool RunJob(int32_t key, const std::shared_ptr<QMSession>& session);
    // The assignment the task data names, else the session's current one.
    std::shared_ptr<QMAssignment> TaskAssignment(const std::shared_ptr<QMSession>& session) const;
    // Keys 3, 9, 12, 13 and 16 show their own progress text.
    void ShowBusyProgress(const QString& textKey, int32_t width, int32_t height);

    // Kept apart from the data, which a stop empties before the end handler runs.
    std::weak_ptr<QMAssignment> p_Assignment;
};
