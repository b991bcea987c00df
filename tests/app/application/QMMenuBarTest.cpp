// The one menu bar: the tree as built, and its entries localized in English
// and German, drawn into a menu bar with their key sequences.

#include "app/MenuBarTestSupport.h"
#include "library/ui/VizuMenuBarView.h"

#include <QMainWindow>
#include <QMenuBar>
#include <vector>

namespace {

using namespace menutest;

// Two kinds of checks run against the shared QMMenuBar tree. The first flattens the unlocalized
// tree with Walk into BuiltRow records, depth first, and compares them one by one with the kBuilt
// table, so order and nesting count as much as captions. The second, in the LocalizedMenuBar
// fixture, picks a language, draws the localized tree through VizuMenuBarView into a real
// QMenuBar, and compares both the menu entry and its QAction with LocalizedRow tables. Both row
// types hold plain char pointers that own nothing, so whatever they point to has to outlive the
// rows.
struct BuiltRow
{
    // Empty for an entry directly on the bar, otherwise the name of the entry that contains it.
    // FileClearRecentFrettleSets therefore has FileOpenRecentFrettleSets here, not FileMenu.
    const char* parent;
    const char* name;
    // Has to be one of the strings KindOf returns, since the walked rows get their kind from
    // there.
    const char* kind;
    const char* caption;
    // Compared with the entry's AutoEnable(). Separators carry true throughout kBuilt, so a new
    // separator row normally needs true as well.
    bool autoEnable;

    // The pointers themselves can't be compared: one side points at string literals, the other at
    // buffers filled by Walk. Decoding both sides as UTF-8 compares the text, including characters
    // such as the ® in a caption.
    bool operator==(const BuiltRow& other) const
    {
        return QString::fromUtf8(parent) == QString::fromUtf8(other.parent) &&
               QString::fromUtf8(name) == QString::fromUtf8(other.name) &&
               QString::fromUtf8(kind) == QString::fromUtf8(other.kind) &&
               QString::fromUtf8(caption) == QString::fromUtf8(other.caption) &&
               autoEnable == other.autoEnable;
    }
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print a row when a
// comparison fails, so it has to stay in the same namespace as BuiltRow. Without it a mismatch
// would show up as raw bytes.
void PrintTo(const BuiltRow& row, std::ostream* os)
{
    *os << row.parent << " / " << row.name << " " << row.kind << " \"" << row.caption << "\" "
        << (row.autoEnable ? "auto" : "-");
}

// The tree of the menu bar, menu by menu and top to bottom.
const std::vector<BuiltRow> kBuilt = {
    {"", "FileMenu", "menu", "File", false},
    {"FileMenu", "FileOpenFrettleSet", "item", "Open Frettle Set...", false},
    {"FileMenu", "FileImportFrettleSet", "item", "Import Frettle Set file...", false},
    {"FileMenu", "FileOpenRecentFrettleSets", "submenu", "Open Recent Frettle Set", true},
    {"FileOpenRecentFrettleSets", "FileSepClearRecentFrettleSets", "separator", "-", true},
    {"FileOpenRecentFrettleSets", "FileClearRecentFrettleSets", "item", "Clear Menu", false},
    {"FileMenu", "FileCloseFrettleSet", "item", "Close Frettle Set", false},
    {"FileMenu", "FileSepCreateFrettleSet", "separator", "-", true},
    {"FileMenu", "FileCreateFrettleSet", "item", "Create Frettle Set...", false},
    {"FileMenu", "FileGenerateDocument", "item", "Generate InDesign® Document...", false},
    {"FileMenu", "FileSepSaveAssignment", "separator", "-", true},
    {"FileMenu", "FileSaveAssignment", "item", "Save Assignment", false},
    {"FileMenu", "FileRevertAssignment", "item", "Revert Assignment", false},
    {"FileMenu", "FileSepProperties", "separator", "-", true},
    {"FileMenu", "FileProperties", "item", "Assignment Properties", false},
    {"FileMenu", "FileSepQuit", "separator", "-", true},
    {"FileMenu", "FileCloseWindow", "item", "Close Window", false},
    {"FileMenu", "FileQuit", "quit", "Quit", false},
    {"", "AssignmentsMenu", "menu", "Assignment", false},
    {"AssignmentsMenu", "AssignmentsAdd", "item", "Add New Assignment", false},
    {"AssignmentsMenu", "AssignmentsSepRemove", "separator", "-", true},
    {"AssignmentsMenu", "AssignmentsRemove", "item", "Remove Selected Assignments", false},
    {"AssignmentsMenu", "AssignmentsEdit", "item", "Edit Selected Assignment", false},
    {"AssignmentsMenu", "AssignmentsSepExport", "separator", "-", true},
    {"AssignmentsMenu", "AssignmentsExport", "item", "Export Selected Assignments...", false},
    {"AssignmentsMenu", "AssignmentsImport", "item", "Import Selected Assignment...", false},
    {"", "EditMenu", "menu", "Edit", false},
    {"EditMenu", "EditUndo", "item", "Undo", false},
    {"EditMenu", "EditRedo", "item", "Redo", false},
    {"EditMenu", "EditSep_Copy", "separator", "-", true},
    {"EditMenu", "EditCut", "item", "Cut", false},
    {"EditMenu", "EditCopy", "item", "Copy", false},
    {"EditMenu", "EditPaste", "item", "Paste", false},
    {"EditMenu", "EditClear", "item", "Clear", false},
    {"EditMenu", "EditSep_CopyStyle", "separator", "-", true},
    {"EditMenu", "EditCopyStyle", "item", "Copy Style", false},
    {"EditMenu", "EditPasteStyle", "item", "Paste Style", false},
    {"EditMenu", "EditSep_Select", "separator", "-", true},
    {"EditMenu", "EditSelectAll", "item", "Select All", false},
    {"EditMenu", "EditSep_Lock", "separator", "-", true},
    {"EditMenu", "EditLock", "item", "Lock", true},
    {"EditMenu", "EditSep_HiddenChars", "separator", "-", true},
    {"EditMenu", "EditShowHiddenChars", "item", "Show Hidden Characters", true},
    {"EditMenu", "EditSep_Prefs", "separator", "-", true},
    {"EditMenu", "EditPreferences", "preferences", "Preferences", false},
    {"", "ViewMenu", "menu", "View", false},
    {"ViewMenu", "ViewZoomIn", "item", "Zoom In", true},
    {"ViewMenu", "ViewZoomOut", "item", "Zoom Out", true},
    {"ViewMenu", "ViewZoomToFit", "item", "Zoom To Fit", true},
    {"ViewMenu", "ViewSep_Windows", "separator", "-", true},
    {"ViewMenu", "ViewPreviewWindow", "item", "Show Preview Window", false},
    {"ViewMenu", "ViewStoryListWindow", "item", "Show Story List Window", false},
    {"ViewMenu", "ViewStyleListWindow", "item", "Show Style List Window", false},
    {"ViewMenu", "ViewSpreadListWindow", "item", "Show Spread List Window", false},
    {"", "HelpMenu", "menu", "Help", false},
    {"HelpMenu", "HelpAbout", "about", "About", false},
    {"HelpMenu", "HelpInfo", "item", "Information...", true},
    {"HelpMenu", "HelpSep_Updates", "separator", "-", true},
    {"HelpMenu", "HelpCheckForUpdates", "item", "Check For Updates...", false},
};

// The order of the tests decides the result, because an entry can satisfy more than one of them.
// FileMenu has children too, but is reported as "menu" because onBar is looked at first, while
// FileOpenRecentFrettleSets, one level down with two children, becomes "submenu".
const char* KindOf(const MenuItem& entry, bool onBar)
{
    if (onBar) return "menu";
    // A submenu is recognized by its children alone, so one without any entries would be reported
    // by its separator state or role, or else as "item".
    if (entry.Count() > 0) return "submenu";
    if (entry.IsSeparator()) return "separator";
    switch (entry.Role()) {
    case MenuItem::e_Role::Quit:
        return "quit";
    case MenuItem::e_Role::Preferences:
        return "preferences";
    case MenuItem::e_Role::About:
        return "about";
    // Entries without a special role leave the switch and end up as "item".
    case MenuItem::e_Role::None:
        break;
    }
    return "item";
}

// Captions live as long as the tree that is walked.
void Walk(const MenuItemPtr& menu, const QString& parent, bool onBar, std::vector<BuiltRow>& rows,
          std::vector<QByteArray>& texts)
{
    // Each entry's row is added before its children are visited, so a submenu is followed at once
    // by its contents. That is the order kBuilt is written in: FileOpenRecentFrettleSets, its
    // separator, its clear entry, then FileCloseFrettleSet.
    for (int32_t i = 0; i < menu->Count(); ++i) {
        const MenuItemPtr& entry = menu->Item(i);
        // The row keeps bare pointers, so the UTF-8 bytes are parked in texts, three per entry.
        // The caller must keep texts alive and unchanged for as long as it reads rows.
        texts.push_back(parent.toUtf8());
        const char* parentText = texts.back().constData();
        texts.push_back(entry->Name().toUtf8());
        const char* name = texts.back().constData();
        texts.push_back(entry->Text().toUtf8());
        rows.push_back(
            {parentText, name, KindOf(*entry, onBar), texts.back().constData(), entry->AutoEnable()});
        // The entry's name becomes the parent of the next level, and onBar turns false because
        // just the first level sits on the bar. The recursion ends at entries whose Count() is 0.
        Walk(entry, entry->Name(), false, rows, texts);
    }
}

TEST(QMMenuBarTree, MatchesTheMenuTablesAsBuilt)
{
    // The instance is shared across the process and another test may have localized it, while this
    // test needs captions as they were built, so it lets go of the old one before asking for the
    // tree.
    QMMenuBar::Release();
    const auto bar = QMMenuBar::Instance();
    // A second call has to return the same object, not build another tree.
    EXPECT_EQ(QMMenuBar::Instance(), bar);
    std::vector<BuiltRow> rows;
    std::vector<QByteArray> texts;
    // Room for the texts of the whole tree without regrowth: the 59 rows of kBuilt need 59 * 3 =
    // 177 entries. Going past 400 would still leave the row pointers valid, because moving a
    // QByteArray doesn't move the characters it holds.
    texts.reserve(400);
    Walk(bar, QString(), true, rows, texts);
    // This has to be fatal, since the loop below indexes kBuilt with positions from rows and would
    // run past its end if the tree had more entries.
    ASSERT_EQ(rows.size(), kBuilt.size());
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], kBuilt[i]) << "row " << i;

    // Built entries are shown and enabled, none checked, none with a shortcut yet.
    std::function<void(const MenuItemPtr&)> check = [&](const MenuItemPtr& menu) {
        // The function calls itself for each entry, so submenu contents are covered too. The bar
        // passed in at the start is not checked itself, only what lies below it.
        for (int32_t i = 0; i < menu->Count(); ++i) {
            const MenuItemPtr& entry = menu->Item(i);
            EXPECT_TRUE(entry->Visible() && entry->Enabled() && !entry->Checked())
                << entry->Name().toStdString();
            // Shortcuts come with localization: FileOpenFrettleSet has none here but "Cmd+O" in
            // the language tests below.
            EXPECT_TRUE(entry->KeyboardShortcut().isEmpty()) << entry->Name().toStdString();
            check(entry);
        }
    };
    check(bar);
    // Gives up the unlocalized instance so that later tests don't start from it.
    QMMenuBar::Release();
}

// One expected entry after localization, with its shortcut in two forms: the text stored in the
// menu entry and the key sequence the QAction must carry. "Shift+Cmd+W" pairs with Qt::CTRL |
// Qt::SHIFT | Qt::Key_W, as Cmd maps to Qt::CTRL and Opt to Qt::ALT. An entry without a shortcut
// has "" and an empty Keys().
struct LocalizedRow
{
    // Name of the menu on the bar where the lookup starts. A row whose name equals it describes
    // that menu's own title.
    const char* menu;
    const char* name;
    const char* caption;
    const char* shortcut;
    QKeySequence keys;
};

class LocalizedMenuBar : public LocalizedMenus
{
protected:
    // Call UseLanguage first, because the tree is fetched here. The function must return void for
    // the ASSERT macros to compile, and a failed one leaves only this function: the remaining rows
    // are skipped, but the calling test carries on.
    void Check(const std::vector<LocalizedRow>& rows)
    {
        const auto bar = LocalizedBar();
        QMainWindow window;
        // The window is the parent and deletes the menu bar. Since view is declared after window,
        // it is destroyed first, while the menu bar it was given still exists.
        auto* qbar = new QMenuBar(&window);
        window.setMenuWidget(qbar);
        VizuMenuBarView view(qbar, bar);
        for (const LocalizedRow& row : rows) {
            const QString name = QString::fromUtf8(row.name);
            MenuItemPtr entry = bar->Child(QString::fromUtf8(row.menu));
            ASSERT_TRUE(entry) << row.menu;
            // The row {"FileMenu", "FileMenu"} stays on the menu found above, while {"FileMenu",
            // "FileQuit"} takes one more step down to the child.
            if (name != QString::fromUtf8(row.menu)) entry = entry->Child(name);
            // Fatal because the entry is dereferenced right below; a misspelled name in a table
            // ends up here.
            ASSERT_TRUE(entry) << row.name;
            // The & that marks the mnemonic is part of the text, so "&File" and "File" count as
            // different, here and for the action.
            EXPECT_EQ(entry->Text(), QString::fromUtf8(row.caption)) << row.name;
            EXPECT_EQ(entry->KeyboardShortcut(), QString::fromUtf8(row.shortcut)) << row.name;
            QAction* action = view.ActionFor(entry.get());
            // An entry that was never drawn has no action to compare, and the next lines would
            // dereference null.
            ASSERT_NE(action, nullptr) << row.name;
            EXPECT_EQ(action->text(), QString::fromUtf8(row.caption)) << row.name;
            // Compares the parsed keys rather than text, which shows that the entry's shortcut
            // string was translated for Qt. For rows with Keys() the action must have no shortcut
            // at all.
            EXPECT_EQ(action->shortcut(), row.keys) << row.name;
        }
    }
};

using Keys = QKeySequence;

TEST_F(LocalizedMenuBar, EnglishTitlesAndShortcuts)
{
    // Has to come before Check, which fetches the localized bar.
    UseLanguage(QStringLiteral("en_US"));
    // Several captions differ from the built ones even in English, for example "Zoom To Fit"
    // becomes "Original Size", so a passing row proves that localization took place. "Del" appears
    // twice, for AssignmentsRemove and EditClear, and each action is expected to carry it.
    Check({
        {"FileMenu", "FileMenu", "&File", "", Keys()},
        {"AssignmentsMenu", "AssignmentsMenu", "Frettle &Set", "", Keys()},
        {"EditMenu", "EditMenu", "&Edit", "", Keys()},
        {"ViewMenu", "ViewMenu", "&Window", "", Keys()},
        {"HelpMenu", "HelpMenu", "&Help", "", Keys()},
        {"FileMenu", "FileOpenFrettleSet", "&Open Frettle Set...", "Cmd+O", Keys(Qt::CTRL | Qt::Key_O)},
        {"FileMenu", "FileImportFrettleSet", "&Import Frettle Set...", "", Keys()},
        {"FileMenu", "FileOpenRecentFrettleSets", "Open Recent &Frettle Set", "", Keys()},
        {"FileMenu", "FileCloseFrettleSet", "Close Frettle Set", "Shift+Cmd+W",
         Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_W)},
        {"FileMenu", "FileCreateFrettleSet", "&Create Frettle Set from InDesign® Document...", "Shift+Cmd+O",
         Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
        {"FileMenu", "FileGenerateDocument", "Generate InDesign® Document...", "Shift+Cmd+G",
         Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_G)},
        {"FileMenu", "FileSaveAssignment", "&Save Assignment", "Cmd+S", Keys(Qt::CTRL | Qt::Key_S)},
        {"FileMenu", "FileRevertAssignment", "&Revert Assignment", "", Keys()},
        {"FileMenu", "FileProperties", "&Properties...", "", Keys()},
        {"FileMenu", "FileCloseWindow", "Close Window", "Cmd+W", Keys(Qt::CTRL | Qt::Key_W)},
        {"FileMenu", "FileQuit", "&Quit", "Cmd+Q", Keys(Qt::CTRL | Qt::Key_Q)},
        {"AssignmentsMenu", "AssignmentsAdd", "Add New Assignment", "Cmd+N", Keys(Qt::CTRL | Qt::Key_N)},
        {"AssignmentsMenu", "AssignmentsRemove", "Remove Selected Assignments", "Del", Keys(Qt::Key_Delete)},
        {"AssignmentsMenu", "AssignmentsEdit", "Edit Selected Assignment", "", Keys()},
        {"AssignmentsMenu", "AssignmentsExport", "Export Selected Assignments...", "Cmd+E",
         Keys(Qt::CTRL | Qt::Key_E)},
        {"AssignmentsMenu", "AssignmentsImport", "Import Assignment...", "Cmd+I", Keys(Qt::CTRL | Qt::Key_I)},
        {"EditMenu", "EditUndo", "&Undo", "Cmd+Z", Keys(Qt::CTRL | Qt::Key_Z)},
        {"EditMenu", "EditRedo", "&Redo", "Shift+Cmd+Z", Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        {"EditMenu", "EditCut", "Cu&t", "Cmd+X", Keys(Qt::CTRL | Qt::Key_X)},
        {"EditMenu", "EditCopy", "&Copy", "Cmd+C", Keys(Qt::CTRL | Qt::Key_C)},
        {"EditMenu", "EditPaste", "&Paste", "Cmd+V", Keys(Qt::CTRL | Qt::Key_V)},
        {"EditMenu", "EditClear", "Clear", "Del", Keys(Qt::Key_Delete)},
        {"EditMenu", "EditCopyStyle", "Copy Style", "Shift+Cmd+C", Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
        {"EditMenu", "EditPasteStyle", "Paste Style", "Shift+Cmd+V", Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_V)},
        {"EditMenu", "EditSelectAll", "Select &All", "Cmd+A", Keys(Qt::CTRL | Qt::Key_A)},
        {"EditMenu", "EditLock", "Lock", "Cmd+L", Keys(Qt::CTRL | Qt::Key_L)},
        {"EditMenu", "EditShowHiddenChars", "Show Invisible Characters", "Opt+Cmd+I",
         Keys(Qt::CTRL | Qt::ALT | Qt::Key_I)},
        {"EditMenu", "EditPreferences", "Pr&eferences...", "Cmd+,", Keys(Qt::CTRL | Qt::Key_Comma)},
        {"ViewMenu", "ViewZoomIn", "Zoom in", "Cmd+=", Keys(Qt::CTRL | Qt::Key_Equal)},
        {"ViewMenu", "ViewZoomOut", "Zoom out", "Cmd+-", Keys(Qt::CTRL | Qt::Key_Minus)},
        {"ViewMenu", "ViewZoomToFit", "Original Size", "Cmd+0", Keys(Qt::CTRL | Qt::Key_0)},
        {"ViewMenu", "ViewPreviewWindow", "Preview Window", "", Keys()},
        {"ViewMenu", "ViewStoryListWindow", "Stories List Window", "", Keys()},
        {"ViewMenu", "ViewStyleListWindow", "Style List Window", "", Keys()},
        {"ViewMenu", "ViewSpreadListWindow", "Spreads List Window", "", Keys()},
        {"HelpMenu", "HelpAbout", "About Quillmate...", "", Keys()},
        {"HelpMenu", "HelpInfo", "How to use Quillmate...", "", Keys()},
        {"HelpMenu", "HelpCheckForUpdates", "Check For Updates...", "", Keys()},
    });
    // Separators keep their built state and are never localized.
    EXPECT_EQ(QMMenuBar::Instance()->Child("EditMenu")->Child("EditSep_Prefs")->Text(), QStringLiteral("-"));
}

TEST_F(LocalizedMenuBar, GermanTitlesAndShortcuts)
{
    UseLanguage(QStringLiteral("de_DE"));
    // A smaller selection than in English; entries such as EditUndo are left out, so their German
    // captions are not checked here. The shortcuts listed are the same as in English, as only the
    // captions change with the language. The AssignmentsMenu title stays "Frettle &Set" in both.
    Check({
        {"FileMenu", "FileMenu", "&Datei", "", Keys()},
        {"AssignmentsMenu", "AssignmentsMenu", "Frettle &Set", "", Keys()},
        {"EditMenu", "EditMenu", "&Bearbeiten", "", Keys()},
        {"ViewMenu", "ViewMenu", "&Fenster", "", Keys()},
        {"HelpMenu", "HelpMenu", "&Hilfe", "", Keys()},
        {"FileMenu", "FileOpenFrettleSet", "Frettle Set ö&ffnen...", "Cmd+O", Keys(Qt::CTRL | Qt::Key_O)},
        {"FileMenu", "FileOpenRecentFrettleSets", "Zuletzt &geöffnete Frettle Sets", "", Keys()},
        {"FileMenu", "FileCreateFrettleSet", "Frettle Set aus einem &Dokument erzeugen...", "Shift+Cmd+O",
         Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_O)},
        {"FileMenu", "FileGenerateDocument", "Ein Dokument aus einer Zuordnung erzeugen...", "Shift+Cmd+G",
         Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_G)},
        {"FileMenu", "FileSaveAssignment", "Zuordnung &speichern", "Cmd+S", Keys(Qt::CTRL | Qt::Key_S)},
        {"FileMenu", "FileCloseWindow", "Fenster schließen", "Cmd+W", Keys(Qt::CTRL | Qt::Key_W)},
        {"FileMenu", "FileQuit", "&Beenden", "Cmd+Q", Keys(Qt::CTRL | Qt::Key_Q)},
        {"AssignmentsMenu", "AssignmentsImport", "Zuordnung importieren...", "Cmd+I",
         Keys(Qt::CTRL | Qt::Key_I)},
        {"EditMenu", "EditShowHiddenChars", "Zeigen unsichtbarer Text-Zeichen", "Opt+Cmd+I",
         Keys(Qt::CTRL | Qt::ALT | Qt::Key_I)},
        {"HelpMenu", "HelpAbout", "&Über Quillmate...", "", Keys()},
    });
}

} // namespace
