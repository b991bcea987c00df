/*
 * Builds a tree of menu items once, on the first call of Instance, and hands the same shared tree
 * to later callers until Release. Each builder first puts its menu on the bar and then adds
 * entries, which find their parent again by name through Child. The names are therefore the keys
 * of the tree: a name passed as parent has to match one added earlier. The order of the calls is
 * the order of the items.
 */
#include "app/application/QMMenuBar.h"

namespace {

// Returns a reference so that Instance can fill the pointer and Release can empty it. Being static
// inside the function, the pointer comes into being on first use.
std::shared_ptr<QMMenuBar>& Storage()
{
    static std::shared_ptr<QMMenuBar> instance;
    return instance;
}

} // namespace

std::shared_ptr<QMMenuBar> QMMenuBar::Instance()
{
    std::shared_ptr<QMMenuBar>& instance = Storage();
    if (!instance) {
        instance = std::make_shared<QMMenuBar>();
        // The C++ constructor leaves the bar empty, so this call fills it. The stored pointer is
        // set by then, so a call of Instance made during the building gets this same bar and does
        // not start a second one.
        instance->Constructor();
    }
    return instance;
}

// Drops only the stored reference. A caller that still holds the bar keeps it alive, and the next
// Instance then makes a separate one beside it.
void QMMenuBar::Release()
{
    Storage().reset();
}

// The builders don't depend on one another, as each makes its own menu before filling it; changing
// the order here only changes the order of the menus on the bar.
void QMMenuBar::Constructor()
{
    FileMenu();
    AssignmentsMenu();
    EditMenu();
    ViewMenu();
    HelpMenu();
}

void QMMenuBar::FileMenu()
{
    const QString menu = QStringLiteral("FileMenu");
    AddMenu(menu, QStringLiteral("File"));
    Add(menu, QStringLiteral("FileOpenFrettleSet"), QStringLiteral("Open Frettle Set..."), false);
    Add(menu, QStringLiteral("FileImportFrettleSet"), QStringLiteral("Import Frettle Set file..."), false);
    // This entry is also a parent: the separator and Clear Menu below are appended to it, so it
    // has to be added before them. It is the one entry of this menu with auto-enable on.
    Add(menu, QStringLiteral("FileOpenRecentFrettleSets"), QStringLiteral("Open Recent Frettle Set"), true);
    const QString recent = QStringLiteral("FileOpenRecentFrettleSets");
    AddSeparator(menu, QStringLiteral("FileSepClearRecentFrettleSets"), recent);
    // The last argument sends the entry one level down: the lookup goes from the bar to FileMenu,
    // then to FileOpenRecentFrettleSets, and appends there, behind the separator.
    Add(menu, QStringLiteral("FileClearRecentFrettleSets"), QStringLiteral("Clear Menu"), false, e_Role::None,
        recent);
    Add(menu, QStringLiteral("FileCloseFrettleSet"), QStringLiteral("Close Frettle Set"), false);
    AddSeparator(menu, QStringLiteral("FileSepCreateFrettleSet"));
    Add(menu, QStringLiteral("FileCreateFrettleSet"), QStringLiteral("Create Frettle Set..."), false);
    Add(menu, QStringLiteral("FileGenerateDocument"), QStringLiteral("Generate InDesign® Document..."),
        false);
    AddSeparator(menu, QStringLiteral("FileSepSaveAssignment"));
    Add(menu, QStringLiteral("FileSaveAssignment"), QStringLiteral("Save Assignment"), false);
    Add(menu, QStringLiteral("FileRevertAssignment"), QStringLiteral("Revert Assignment"), false);
    AddSeparator(menu, QStringLiteral("FileSepProperties"));
    Add(menu, QStringLiteral("FileProperties"), QStringLiteral("Assignment Properties"), false);
    AddSeparator(menu, QStringLiteral("FileSepQuit"));
    Add(menu, QStringLiteral("FileCloseWindow"), QStringLiteral("Close Window"), false);
    Add(menu, QStringLiteral("FileQuit"), QStringLiteral("Quit"), false, e_Role::Quit);
}

// The entries here are added with auto-enable off, so their enabled state has to be set from
// elsewhere; the separators get it on from AddSeparator.
void QMMenuBar::AssignmentsMenu()
{
    const QString menu = QStringLiteral("AssignmentsMenu");
    AddMenu(menu, QStringLiteral("Assignment"));
    Add(menu, QStringLiteral("AssignmentsAdd"), QStringLiteral("Add New Assignment"), false);
    AddSeparator(menu, QStringLiteral("AssignmentsSepRemove"));
    Add(menu, QStringLiteral("AssignmentsRemove"), QStringLiteral("Remove Selected Assignments"), false);
    Add(menu, QStringLiteral("AssignmentsEdit"), QStringLiteral("Edit Selected Assignment"), false);
    AddSeparator(menu, QStringLiteral("AssignmentsSepExport"));
    Add(menu, QStringLiteral("AssignmentsExport"), QStringLiteral("Export Selected Assignments..."), false);
    Add(menu, QStringLiteral("AssignmentsImport"), QStringLiteral("Import Selected Assignment..."), false);
}

void QMMenuBar::EditMenu()
{
    const QString menu = QStringLiteral("EditMenu");
    AddMenu(menu, QStringLiteral("Edit"));
    Add(menu, QStringLiteral("EditUndo"), QStringLiteral("Undo"), false);
    Add(menu, QStringLiteral("EditRedo"), QStringLiteral("Redo"), false);
    AddSeparator(menu, QStringLiteral("EditSep_Copy"));
    Add(menu, QStringLiteral("EditCut"), QStringLiteral("Cut"), false);
    Add(menu, QStringLiteral("EditCopy"), QStringLiteral("Copy"), false);
    Add(menu, QStringLiteral("EditPaste"), QStringLiteral("Paste"), false);
    Add(menu, QStringLiteral("EditClear"), QStringLiteral("Clear"), false);
    AddSeparator(menu, QStringLiteral("EditSep_CopyStyle"));
    Add(menu, QStringLiteral("EditCopyStyle"), QStringLiteral("Copy Style"), false);
    Add(menu, QStringLiteral("EditPasteStyle"), QStringLiteral("Paste Style"), false);
    AddSeparator(menu, QStringLiteral("EditSep_Select"));
    Add(menu, QStringLiteral("EditSelectAll"), QStringLiteral("Select All"), false);
    AddSeparator(menu, QStringLiteral("EditSep_Lock"));
    // Lock and Show Hidden Characters are the two entries of this menu with auto-enable on; the
    // others are added with it off.
    Add(menu, QStringLiteral("EditLock"), QStringLiteral("Lock"), true);
    AddSeparator(menu, QStringLiteral("EditSep_HiddenChars"));
    Add(menu, QStringLiteral("EditShowHiddenChars"), QStringLiteral("Show Hidden Characters"), true);
    AddSeparator(menu, QStringLiteral("EditSep_Prefs"));
    Add(menu, QStringLiteral("EditPreferences"), QStringLiteral("Preferences"), false, e_Role::Preferences);
}

void QMMenuBar::ViewMenu()
{
    const QString menu = QStringLiteral("ViewMenu");
    AddMenu(menu, QStringLiteral("View"));
    // The three zoom entries have auto-enable on, unlike the window entries below.
    Add(menu, QStringLiteral("ViewZoomIn"), QStringLiteral("Zoom In"), true);
    Add(menu, QStringLiteral("ViewZoomOut"), QStringLiteral("Zoom Out"), true);
    Add(menu, QStringLiteral("ViewZoomToFit"), QStringLiteral("Zoom To Fit"), true);
    AddSeparator(menu, QStringLiteral("ViewSep_Windows"));
    Add(menu, QStringLiteral("ViewPreviewWindow"), QStringLiteral("Show Preview Window"), false);
    Add(menu, QStringLiteral("ViewStoryListWindow"), QStringLiteral("Show Story List Window"), false);
    Add(menu, QStringLiteral("ViewStyleListWindow"), QStringLiteral("Show Style List Window"), false);
    Add(menu, QStringLiteral("ViewSpreadListWindow"), QStringLiteral("Show Spread List Window"), false);
}

void QMMenuBar::HelpMenu()
{
    const QString menu = QStringLiteral("HelpMenu");
    AddMenu(menu, QStringLiteral("Help"));
    Add(menu, QStringLiteral("HelpAbout"), QStringLiteral("About"), false, e_Role::About);
    Add(menu, QStringLiteral("HelpInfo"), QStringLiteral("Information..."), true);
    AddSeparator(menu, QStringLiteral("HelpSep_Updates"));
    Add(menu, QStringLiteral("HelpCheckForUpdates"), QStringLiteral("Check For Updates..."), false);
}

// Appends to the bar itself. It has to run before any Add or AddSeparator with the same name,
// since those look the menu up by it.
void QMMenuBar::AddMenu(const QString& name, const QString& text)
{
    auto menu = std::make_shared<MenuItem>(text);
    menu->SetName(name);
    menu->SetAutoEnable(false);
    Append(menu);
}

// Finds the parent by name at the time of the call and appends at its end. Both the menu and a
// submenu that is named have to be in the tree already, because the result of the lookup is used
// directly.
void QMMenuBar::Add(const QString& menuName, const QString& name, const QString& text, bool autoEnable,
                    e_Role role, const QString& submenuName)
{
    auto item = std::make_shared<MenuItem>(text, role);
    item->SetName(name);
    item->SetKeyboardShortcut(QString());
    item->SetAutoEnable(autoEnable);
    MenuItemPtr menu = Child(menuName);
    // An empty submenu name, the default, keeps the menu itself as the parent.
    if (!submenuName.isEmpty()) menu = menu->Child(submenuName);
    menu->Append(item);
}

void QMMenuBar::AddSeparator(const QString& menuName, const QString& name, const QString& submenuName)
{
    // A separator is an ordinary item with "-" as its caption. It has a name of its own so that it
    // can be looked up like an entry.
    auto separator = std::make_shared<MenuItem>(QStringLiteral("-"));
    separator->SetName(name);
    separator->SetAutoEnable(true);
    MenuItemPtr menu = Child(menuName);
    if (!submenuName.isEmpty()) menu = menu->Child(submenuName);
    menu->Append(separator);
}
