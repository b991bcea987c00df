// What the session and the tasks reach of an assignment, in the least form
// that serves them until the assignment's folder, loading, windows and saving
// are built: its identifier in a Frettle Set, its validity, its listeners, its
// name and title, its share of the menu update, the forgetting of a load and
// the callbacks of the load, save and send-back tasks (which fail for now).
#include "framework/Exceptions.h"
#include "library/files/VizuModule_FolderItem.h"
#include "library/files/VizuModule_Log.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"
#include "model/QMActions.h"
#include "model/QMAssignment.h"
#include "model/QMColors.h"
#include "model/QMCombStyles.h"
#include "model/QMModule_LoadInfo.h"
#include "model/QMNotes.h"
#include "model/QMSessionObj.h"
#include "model/QMSpreads.h"
#include "model/QMStyles.h"

#include <algorithm>

namespace {

bool NotBuiltYet(const QString& method, const QString& what)
{
    VizuModule_Log::LogError(method + QStringLiteral(" : ") + what + QStringLiteral(" is not built yet."));
    return false;
}

} // namespace

Variant QMAssignment::GetID()
{
    return p_ID;
}

void QMAssignment::SetID(const Variant& id)
{
    p_ID = id.ToInt32();
}

bool QMAssignment::IsValid()
{
    if (!p_Session.lock() || p_ID < 0) return false;
    if (!p_Styles || !p_Actions || !p_CombStyles || !p_Spreads || !p_Notes || !p_Colors) return false;
    if (!p_Styles->IsValid() || !p_CombStyles->IsValid() || !p_Spreads->IsValid() || !p_Notes->IsValid())
        return false;
    if (!p_RootFolder) return true;
    return VizuModule_FolderItem::CheckFolder(QStringLiteral("QMAssignment.IsValid"), p_RootFolder,
                                              QStringLiteral("Assignment Folder"),
                                              VizuModule_FolderItem::e_FolderItem_State::ReadWrite);
}

void QMAssignment::AttachListener(VizuListenerObj* listener)
{
    if (listener == nullptr) return;
    if (std::find(p_Listeners.begin(), p_Listeners.end(), listener) != p_Listeners.end()) return;
    p_Listeners.push_back(listener);
}

void QMAssignment::DetachListener(VizuListenerObj* listener)
{
    const auto found = std::find(p_Listeners.begin(), p_Listeners.end(), listener);
    if (found != p_Listeners.end()) p_Listeners.erase(found);
}

const std::vector<VizuListenerObj*>& QMAssignment::GetListeners()
{
    return p_Listeners;
}

QString QMAssignment::GetName()
{
    if (!p_RootFolder || !p_Prefs) return {};
    return p_Prefs->Value(QStringLiteral("Name")).ToText();
}

QString QMAssignment::GetTitle()
{
    return GetName();
}

void QMAssignment::UpdateMenuBar(const MenuItemPtr& menuBar)
{
    if (!menuBar)
        throw NilObjectException(QStringLiteral("QMAssignment.UpdateMenuBar : The menu bar is nil."));
    const MenuItemPtr view = menuBar->Child(QStringLiteral("ViewMenu"));
    // An assignment that is not loaded has no preview window, so no list
    // window can be opened beside it either.
    for (const char* name :
         {"ViewPreviewWindow", "ViewStoryListWindow", "ViewStyleListWindow", "ViewSpreadListWindow"}) {
        VizuGUIConstUtil_Menu::SetState(view, QString::fromLatin1(name), true, false, true);
        VizuGUIConstUtil_Menu::SetCheckbox(view, QString::fromLatin1(name), false);
    }
    if (p_Actions) p_Actions->UpdateMenuBar(menuBar);
}

void QMAssignment::ClearLoad()
{
    QMModule_LoadInfo::Clear();
    if (p_Actions) p_Actions->Clear();
    for (const std::shared_ptr<VizuDataSet>& set :
         {std::static_pointer_cast<VizuDataSet>(p_CombStyles),
          std::static_pointer_cast<VizuDataSet>(p_Styles), std::static_pointer_cast<VizuDataSet>(p_Spreads),
          std::static_pointer_cast<VizuDataSet>(p_Notes)})
        if (set) set->Clear();
    p_Dirty = false;
}

bool QMAssignment::Load_TaskCallback()
{
    return NotBuiltYet(QStringLiteral("QMAssignment.Load_TaskCallback"),
                       QStringLiteral("Loading an assignment"));
}

bool QMAssignment::Save_TaskCallback()
{
    return NotBuiltYet(QStringLiteral("QMAssignment.Save_TaskCallback"),
                       QStringLiteral("Saving an assignment"));
}

bool QMAssignment::SendBack_TaskCallback(const FolderItemPtr&)
{
    return NotBuiltYet(QStringLiteral("QMAssignment.SendBack_TaskCallback"),
                       QStringLiteral("Sending an assignment back"));
}
