/*
 * Runs the page that lists InDesign installations: one row per application, with check cells for
 * the preferred one and for its menus. Ticking a cell, adding and removing change
 * p_InDesignExecutables first, then raise kChangedInDesign on p_Session and notify its listeners;
 * UpdateInDesignExecutables later rebuilds the rows from the model if that flag is up. Selecting a
 * row sets the model's current entry, which Remove acts on. Code that changes the list blocks its
 * signals, so that its own changes do not come back as the user's.
 */
#include "app/installations/QMInDesignExecutable.h"
#include "app/installations/QMInDesignExecutables.h"
#include "app/session/QMSession.h"
#include "framework/Dictionary.h"
#include "framework/OpenDialog.h"
#include "library/core/VizuConstUtil_Language.h"
#include "library/core/VizuModule_Strings.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/tasks/VizuInDesignExecutable.h"
#include "library/tasks/VizuTask.h"
#include "library/ui/VizuButton.h"
#include "library/ui/VizuGUIConstUtil_List.h"
#include "library/ui/VizuGUIConstUtil_UI.h"
#include "library/ui/VizuGUIConstUtil_UI_Controls.h"
#include "ui/preferences/QMPreferencesWindow.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

// The oldest layout application the list takes (the session's list is made with it).
constexpr double kMinimumMajorVersion = 7;
constexpr int kRowHeight = 30;

// The key is read as Latin-1, which suits the plain ASCII literals passed in here.
QString Message(const char* key)
{
    return VizuConstUtil_Language::GetTextMessage(QString::fromLatin1(key), false);
}

} // namespace

// Moves the list's selection to the model's current entry. Signals are blocked because a selection
// change would reach HandleEvent_InDesignExecutablesChange, which calls UpdateInDesignExecutable
// and so this method again.
void QMPreferencesWindow::SelectCurrentRow()
{
    QTreeWidget* list = lsbInDesign_InDesignExecutables();
    const QSignalBlocker blocker(list);
    VizuGUIConstUtil_List::SetSelected(list, p_InDesignExecutables, 0);
}

// Rebuilds the rows only while kChangedInDesign is up, then lowers the flag. Without a session or
// a model it returns before touching the flag, so the change stays pending for a later call.
void QMPreferencesWindow::UpdateInDesignExecutables()
{
    if (!p_Session || !p_InDesignExecutables) return;
    QTreeWidget* list = lsbInDesign_InDesignExecutables();
    if (p_Session->HasChangedFor(Variant(QMSession::kChangedInDesign))) {
        // Unblocked, setCheckState below would raise itemChanged for columns 1 and 2 and pass for
        // clicks that install or remove menus. The list's model is a separate object, so the view
        // still redraws.
        const QSignalBlocker blocker(list);
        const int32_t preferred = p_InDesignExecutables->GetPreferredInDesignExecutableID();
        // Read before clear(), since an empty list has nothing to scroll.
        const int scrolled = list->verticalScrollBar()->value();
        list->clear();
        for (const VizuDataObjPtr& data : p_InDesignExecutables->GetDataValues()) {
            const auto executable = std::dynamic_pointer_cast<QMInDesignExecutable>(data);
            // Values of another type are passed over, so there can be fewer rows than values.
            if (!executable) continue;
            auto* row = new QTreeWidgetItem(list);
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            // Rows get sorted, so their position says nothing about the entry; the handlers find
            // it again through this tag.
            VizuGUIConstUtil_List::SetCellTag(row, 0, executable->GetID());
            row->setText(0, executable->ToString());
            row->setCheckState(1, executable->GetID().ToInt32() == preferred ? Qt::Checked : Qt::Unchecked);
            row->setCheckState(2, executable->MenusInstalled(true) ? Qt::Checked : Qt::Unchecked);
            row->setText(3, executable->GetPath());
            row->setSizeHint(0, QSize(0, kRowHeight));
        }
        list->verticalScrollBar()->setValue(scrolled);
        // sortColumn() is -1 while the header shows no sort indicator; the rows are then sorted by
        // column 0, the name.
        list->sortItems(list->sortColumn() < 0 ? 0 : list->sortColumn(),
                        list->header()->sortIndicatorOrder());
        // The row the user sees selected is the one Remove acts on.
        SelectCurrentRow();
    }
    p_Session->SetChanged(Variant(QMSession::kChangedInDesign), false);
}

// Brings selection, buttons and error line in line with the model's current entry, and turns on
// again what ClearInDesignVersions turned off.
void QMPreferencesWindow::UpdateInDesignExecutable()
{
    using VizuGUIConstUtil_UI::SetControlEnabled;
    if (!p_InDesignExecutables) return;
    SelectCurrentRow();
    SetControlEnabled(lsbInDesign_InDesignExecutables(), true);
    SetControlEnabled(bbnInDesign_AddInDesignExecutable(), true);
    SetControlEnabled(bbnInDesign_RescanInDesignExecutables(), true);
    SetControlEnabled(bbnInDesign_RemoveInDesignExecutable(), p_InDesignExecutables->HasCurrent());
    QString error;
    // Only the last task counts: a failure with key 14 or 15 gives a message, while success or a
    // failure with another key leaves the text empty and hides the line.
    if (VizuTask::GetLastTaskResult() == VizuModule_Tasks::e_TaskResult::Failed) {
        const int32_t key = VizuTask::GetLastTaskKey().ToInt32();
        if (key == 14) error = Message("InDesignMenusInstallFailed");
        if (key == 15) error = Message("InDesignMenusUninstallFailed");
    }
    QLabel* line = labInDesign_Error();
    if (line->text() != error) line->setText(error);
    VizuGUIConstUtil_UI::SetControlVisible(line, !error.isEmpty());
}

// Empties the list and turns the page's controls off. UpdateInDesignExecutable enables them again,
// but the rows return only through UpdateInDesignExecutables with kChangedInDesign up.
void QMPreferencesWindow::ClearInDesignVersions()
{
    using VizuGUIConstUtil_UI::SetControlEnabled;
    QTreeWidget* list = lsbInDesign_InDesignExecutables();
    {
        // Blocked so that losing the selection does not change the model's current entry.
        const QSignalBlocker blocker(list);
        list->clear();
    }
    SetControlEnabled(bbnInDesign_RescanInDesignExecutables(), false);
    SetControlEnabled(list, false);
    ClearInDesignVersions_MenuButtons();
}

void QMPreferencesWindow::ClearInDesignVersions_MenuButtons()
{
    VizuGUIConstUtil_UI::SetControlEnabled(bbnInDesign_AddInDesignExecutable(), false);
    VizuGUIConstUtil_UI::SetControlEnabled(bbnInDesign_RemoveInDesignExecutable(), false);
}

void QMPreferencesWindow::HandleEvent_InDesignExecutablesChange()
{
    if (p_IgnoreEvents || !p_InDesignExecutables) return;
    // The model has to learn the new ID first: UpdateInDesignExecutable sets the selection from
    // the model and would otherwise jump back to the old row.
    p_InDesignExecutables->SelectCurrentByID(
        VizuGUIConstUtil_List::GetCurrentID(lsbInDesign_InDesignExecutables(), 0));
    UpdateInDesignExecutable();
}

void QMPreferencesWindow::HandleEvent_InDesignExecutablesCellAction(int32_t row, int32_t column)
{
    if (p_IgnoreEvents || !p_InDesignExecutables || !p_Session) return;
    const QTreeWidgetItem* item = lsbInDesign_InDesignExecutables()->topLevelItem(row);
    // The action arrives a turn of the event loop after the click, so the row is looked up anew
    // and may be gone.
    if (!item) return;
    const Variant id = VizuGUIConstUtil_List::CellTag(item, 0);
    const bool checked = item->checkState(column) == Qt::Checked;
    bool changed = false;
    if (column == 2) {
        if (checked)
            p_InDesignExecutables->InstallMenusForInDesignExecutable(id, false, true);
        else
            p_InDesignExecutables->UninstallMenusForInDesignExecutable(id, false, false, true);
        changed = true;
    } else if (column == 1 && checked) {
        // Only a tick sets the preference; the row preferred before loses its tick when the rows
        // are rebuilt.
        p_InDesignExecutables->SetPreferredInDesignExecutableID(id.ToInt32());
        changed = true;
    }
    if (!changed) return;
    // Raised before the listeners hear of it, so that one that leads to UpdateInDesignExecutables
    // finds the flag up.
    p_Session->SetChanged(Variant(QMSession::kChangedInDesign), true);
    p_Session->NotifyAllListeners(QStringLiteral("Changed InDesign Executables"));
}

void QMPreferencesWindow::HandleEvent_AddInDesignExecutable()
{
    if (p_IgnoreEvents || !p_InDesignExecutables || !p_Session) return;
    OpenDialog::Request request;
    request.pick = OpenDialog::e_Pick::Bundle;
    const FolderItemPtr chosen = OpenDialog::ShowModal(request);
    // Nothing was chosen, so neither the model nor the flag changes.
    if (!chosen) return;
    const QString path = VizuModule_FolderItem::GetPath(chosen);
    if (!p_InDesignExecutables->AddInDesignExecutableAsPath(path, true)) {
        AlertRefusedApplication(path);
        return;
    }
    p_Session->SetChanged(Variant(QMSession::kChangedInDesign), true);
    p_Session->NotifyAllListeners(QStringLiteral("Added InDesign Executable"));
}

// Works out the reason from the application itself, since the refusal carries none. The tests run
// in order: no record or another name, then a version below 7, else not usable. A matching name
// with version 6.5 gives TooOld; with 7 it gives NotUsable.
void QMPreferencesWindow::AlertRefusedApplication(const QString& path)
{
    const auto record = VizuExecutable::New<VizuInDesignExecutable>(path);
    const QString name = QFileInfo(path).fileName();
    const double version = record ? VizuExecutable::ReadVersionNumber(record->GetVersion()) : 0;
    const char* reason = "InDesignExecutableRefused_NotUsable";
    if (!record || !VizuModule_Strings::Matches(record->GetName(), QStringLiteral("InDesign")))
        reason = "InDesignExecutableRefused_NotLayoutApplication";
    else if (version < kMinimumMajorVersion)
        reason = "InDesignExecutableRefused_TooOld";
    VizuModule_Log::LogWarning(QStringLiteral("QMPreferencesWindow.HandleEvent_AddInDesignExecutable : "
                                              "Application not added: ") +
                               path);
    auto values = std::make_shared<Dictionary>();
    values->SetValue(Variant(QStringLiteral("%1%")), Variant(name));
    values->SetValue(Variant(QStringLiteral("%2%")), Variant(Message(reason)));
    VizuGUIConstUtil_UI::ShowDialog(450, VizuGUIConstUtil_UI::g_Icon_Error,
                                    QStringLiteral("InDesignExecutableRefused"), false, QStringLiteral("OK"),
                                    QString(), QString(), values);
}

void QMPreferencesWindow::HandleEvent_RemoveInDesignExecutable()
{
    if (p_IgnoreEvents || !p_InDesignExecutables || !p_Session) return;
    // Acts on the model's current entry, not on a row number, so sorting the list does not matter.
    p_InDesignExecutables->RemoveCurrent();
    p_Session->SetChanged(Variant(QMSession::kChangedInDesign), true);
    p_Session->NotifyAllListeners(QStringLiteral("Removed InDesign Executable"));
}

void QMPreferencesWindow::HandleEvent_RescanInDesignExecutables()
{
    // Needs no model and raises no flag itself; the session does the whole rescan.
    if (p_IgnoreEvents || !p_Session) return;
    p_Session->RefreshInDesignVersions();
}
