// Building menus and setting their entries by name on the menu model.

#include "framework/Exceptions.h"
#include "framework/MenuItem.h"
#include "library/localization/QMLocalization_English.h"
#include "library/localization/VizuModule_Localization.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"

#include <gtest/gtest.h>
#include <ostream>
#include <QStringList>

// GoogleTest finds this printer through argument-dependent lookup, so it has to stand in QString's
// own namespace, the global one; inside the unnamed namespace below it would not be found. With
// it, a failed comparison shows the text in quotes.
static inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

namespace Menu = VizuGUIConstUtil_Menu;

// A menu of three items between which the update code shows a separator.
MenuItemPtr ThreeItems()
{
    MenuItemPtr menu = MenuItem::New(QStringLiteral("FileMenu"));
    for (const char* name : {"FileOpen", "FileSep", "FileClose"}) {
        MenuItemPtr item = MenuItem::New(QString::fromUtf8(name));
        // The dash as text makes this item a separator. Its name stays "FileSep", which is how the
        // tests look it up.
        if (QString::fromUtf8(name) == QStringLiteral("FileSep")) item->SetText(QStringLiteral("-"));
        menu->Append(item);
    }
    return menu;
}

// Lists the names in menu order, so that one comparison checks both where an item landed and that
// the others kept their order.
QStringList Names(const MenuItemPtr& menu)
{
    QStringList names;
    for (int32_t i = 0; i < menu->Count(); ++i)
        names << menu->Item(i)->Name();
    return names;
}

// The three flags the helpers set together. Aggregate initialisers below give them in this order:
// visible, enabled, auto-enabled.
struct State
{
    bool visible;
    bool enabled;
    bool autoEnable;
};

State StateOf(const MenuItemPtr& item)
{
    return {item->Visible(), item->Enabled(), item->AutoEnable()};
}

bool operator==(const State& a, const State& b)
{
    return a.visible == b.visible && a.enabled == b.enabled && a.autoEnable == b.autoEnable;
}

TEST(MenuHelpers, SetStateAndSetEnabled)
{
    struct Case
    {
        const char* what;
        const char* name;
        // Chooses the helper under test: SetState when true, otherwise SetEnabled, for which the
        // visible column of the row is not used.
        bool setState;
        bool visible;
        bool enabled;
        State expected;
    } cases[] = {
        {"hiding also disables", "FileOpen", true, false, true, {false, false, false}},
        {"showing enables again", "FileOpen", true, true, true, {true, true, false}},
        {"shown and disabled", "FileOpen", true, true, false, {true, false, false}},
        {"SetEnabled leaves an item's visibility", "FileClose", false, false, false, {true, false, false}},
        {"SetEnabled hides a disabled separator", "FileSep", false, false, false, {false, false, false}},
        {"SetEnabled shows an enabled separator", "FileSep", false, true, true, {true, true, false}},
    };
    // One menu serves all the cases, so their order matters: "showing enables again" starts from
    // the item that the first case hid and disabled, and the last case shows the separator that
    // the one before it hid.
    const MenuItemPtr menu = ThreeItems();
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        if (c.setState)
            Menu::SetState(menu, name, c.visible, c.enabled, false);
        else
            Menu::SetEnabled(menu, name, c.enabled, false);
        // Both helpers were passed false as their last argument, which is why no row expects
        // auto-enabling.
        EXPECT_TRUE(StateOf(menu->Child(name)) == c.expected) << c.what;
    }
}

TEST(MenuHelpers, IsEnabledOfASeparatorFollowsItsVisibility)
{
    const MenuItemPtr menu = ThreeItems();
    const MenuItemPtr separator = menu->Child(QStringLiteral("FileSep"));
    // A separator counts as enabled when it is visible or enabled. The three checks go through
    // visible but disabled (true), hidden and disabled (false), then hidden but enabled (true).
    separator->SetEnabled(false);
    EXPECT_TRUE(Menu::IsEnabled(menu, QStringLiteral("FileSep")));
    separator->SetVisible(false);
    EXPECT_FALSE(Menu::IsEnabled(menu, QStringLiteral("FileSep")));
    separator->SetEnabled(true);
    EXPECT_TRUE(Menu::IsEnabled(menu, QStringLiteral("FileSep")));
    // For an ordinary item only the enabled flag counts: it is visible here, yet reported as
    // disabled. The lookup in the next line also ignores the letter case of the name.
    Menu::SetState(menu, QStringLiteral("FileOpen"), true, false, true);
    EXPECT_FALSE(Menu::IsEnabled(menu, QStringLiteral("fileopen")));
}

TEST(MenuHelpers, InsertionPlaces)
{
    struct Case
    {
        // Indexes outside the menu are clamped: with three items, 99 acts like 3 and appends,
        // while -1 acts like 0 and puts the new entry first.
        int32_t index;
        QStringList expected;
    } cases[] = {
        {99, {"FileOpen", "FileSep", "FileClose", "FileNew"}},
        {3, {"FileOpen", "FileSep", "FileClose", "FileNew"}},
        {-1, {"FileNew", "FileOpen", "FileSep", "FileClose"}},
        {0, {"FileNew", "FileOpen", "FileSep", "FileClose"}},
        {1, {"FileOpen", "FileNew", "FileSep", "FileClose"}},
    };
    for (const Case& c : cases) {
        MenuItemPtr menu = ThreeItems();
        Menu::InsertMenuItem(menu, c.index, QStringLiteral("FileNew"), false, true, 5, false);
        EXPECT_EQ(Names(menu), c.expected) << c.index;
        const MenuItemPtr added = menu->Child(QStringLiteral("FileNew"));
        // Hidden and enabled as passed, and auto-enabled although the last argument was false, so
        // that argument does not control auto-enabling.
        EXPECT_TRUE(StateOf(added) == (State{false, true, true}));
        // With false as the last argument, the name itself serves as the caption.
        EXPECT_EQ(added->Text(), QStringLiteral("FileNew"));
        EXPECT_EQ(added->Tag().ToInt32(), 5);

        // A fresh menu, since the first one already holds an item named "FileNew", which would
        // spoil both the order and the lookup by name.
        menu = ThreeItems();
        Menu::InsertMenuSeparator(menu, c.index, QStringLiteral("FileNew"), false);
        EXPECT_EQ(Names(menu), c.expected) << c.index;
        EXPECT_TRUE(menu->Child(QStringLiteral("FileNew"))->IsSeparator());
    }
}

TEST(MenuHelpers, ADashMakesASeparatorWithoutTagOrTexts)
{
    const MenuItemPtr menu = ThreeItems();
    Menu::AddMenuItem(menu, QStringLiteral("-"), true, false, 9, true);
    // The three existing items take indexes 0 to 2, so the added one is found at 3.
    const MenuItemPtr separator = menu->Item(3);
    EXPECT_TRUE(separator->IsSeparator());
    EXPECT_EQ(separator->Name(), QStringLiteral("-"));
    // The 9 passed as the tag is dropped for a separator, while its visible and enabled flags are
    // still applied.
    EXPECT_TRUE(separator->Tag().IsNil());
    EXPECT_TRUE(StateOf(separator) == (State{true, false, true}));
}

TEST(MenuHelpers, SubmenusAreAutoEnabledAndSeparatorsEnabled)
{
    const MenuItemPtr menu = ThreeItems();
    Menu::AddMenu(menu, QStringLiteral("InsertMenu"), true, false, false);
    // The only flag passed sets the visibility: the separator comes out hidden but still enabled.
    Menu::AddMenuSeparator(menu, QStringLiteral("EditSep_Insert"), false);
    EXPECT_TRUE(StateOf(menu->Child(QStringLiteral("InsertMenu"))) == (State{true, false, true}));
    EXPECT_TRUE(StateOf(menu->Child(QStringLiteral("EditSep_Insert"))) == (State{false, true, true}));
    EXPECT_EQ(menu->Child(QStringLiteral("EditSep_Insert"))->Text(), QStringLiteral("-"));
}

TEST(MenuHelpers, IndexOfByNameOrCaptionWhicheverComesFirst)
{
    const MenuItemPtr menu = ThreeItems();
    menu->Item(0)->SetText(QStringLiteral("&Open..."));
    // Now "FileOpen" is both the name of item 0 and the caption of item 2; the search has to
    // return the lower index.
    menu->Item(2)->SetText(QStringLiteral("FileOpen"));
    EXPECT_EQ(Menu::IndexOf(menu, QStringLiteral("fileopen")), 0);
    // Captions are compared with their ampersand and dots, ignoring only letter case.
    EXPECT_EQ(Menu::IndexOf(menu, QStringLiteral("&open...")), 0);
    EXPECT_EQ(Menu::IndexOf(menu, QStringLiteral("-")), 1);
    EXPECT_EQ(Menu::IndexOf(menu, QStringLiteral("Nothing")), -1);
    EXPECT_EQ(Menu::IndexOf(MenuItem::New(QStringLiteral("Empty")), QStringLiteral("FileOpen")), -1);
}

TEST(MenuHelpers, ARepeatedSetMenuItemWritesNothing)
{
    // The captions and shortcuts expected below come from the English texts, so the language is
    // fixed before the first SetMenuItem call. The matching Takedown at the end keeps this setup
    // from reaching later tests.
    VizuModule_Localization::Setup();
    VizuModule_Localization::AddLocalizationData(std::make_shared<QMLocalization_English>());
    VizuModule_Localization::ResetPreferredLanguageForTests();
    VizuModule_Localization::SetPreferredLanguage(QStringLiteral("en_US"));

    const MenuItemPtr menu = MenuItem::New(QStringLiteral("FileMenu"));
    menu->Append(MenuItem::New(QStringLiteral("FileOpenFrettleSet")));
    Menu::SetMenuItem(menu, QStringLiteral("FileOpenFrettleSet"), true, false, QStringLiteral("tag"), true);
    const MenuItemPtr item = menu->Item(0);
    EXPECT_EQ(item->Text(), QStringLiteral("&Open Frettle Set..."));
    EXPECT_EQ(item->KeyboardShortcut(), QStringLiteral("Cmd+O"));
    // Both counters are read after the first call, which did write the caption, shortcut and tag,
    // so any further write by the second call would show.
    const uint64_t revision = item->Revision();
    const uint64_t treeRevision = menu->TreeRevision();
    // The name and the tag differ from the first call only in letter case. That counts as no
    // change, which is why the stored tag is still "tag" afterwards and not "TAG".
    Menu::SetMenuItem(menu, QStringLiteral("fileopenfrettleset"), true, false, QStringLiteral("TAG"), true);
    EXPECT_EQ(item->Revision(), revision);
    EXPECT_EQ(menu->TreeRevision(), treeRevision);
    EXPECT_EQ(item->Tag().ToText(), QStringLiteral("tag"));

    // SetMenu is given the menu itself along with its own name, not a parent that contains it.
    Menu::SetMenu(menu, QStringLiteral("FileMenu"), true, true, true);
    EXPECT_EQ(menu->Text(), QStringLiteral("&File"));
    const uint64_t menuRevision = menu->Revision();
    Menu::SetMenu(menu, QStringLiteral("FileMenu"), true, true, true);
    EXPECT_EQ(menu->Revision(), menuRevision);
    VizuModule_Localization::Takedown();
}

TEST(MenuHelpers, AMissingNameOrMenuRaisesExceptInSetMenuItem)
{
    const MenuItemPtr menu = ThreeItems();
    // An unchanged tree revision shows that the call for a missing name left the menu and its
    // items alone, beyond merely not raising.
    const uint64_t revision = menu->TreeRevision();
    EXPECT_NO_THROW(Menu::SetMenuItem(menu, QStringLiteral("Missing"), true, true, Variant(), false));
    EXPECT_EQ(menu->TreeRevision(), revision);
    EXPECT_THROW(Menu::SetState(menu, QStringLiteral("Missing"), true, true, true), NilObjectException);
    EXPECT_THROW(Menu::SetEnabled(menu, QStringLiteral("Missing"), true, true), NilObjectException);
    EXPECT_THROW(Menu::IsEnabled(menu, QStringLiteral("Missing")), NilObjectException);
    EXPECT_THROW(Menu::SetCheckbox(menu, QStringLiteral("Missing"), true), NilObjectException);
    // A missing menu raises in each helper tried here, including SetMenuItem, which tolerates only
    // a missing name.
    EXPECT_THROW(Menu::SetState(nullptr, QStringLiteral("FileOpen"), true, true, true), NilObjectException);
    EXPECT_THROW(Menu::SetMenuItem(nullptr, QStringLiteral("FileOpen"), true, true, Variant(), false),
                 NilObjectException);
    EXPECT_THROW(Menu::AddMenu(nullptr, QStringLiteral("X"), true, true, false), NilObjectException);
}

TEST(MenuHelpers, ChangesCountUpTheRevisionsUpToTheBar)
{
    const MenuItemPtr bar = MenuItem::New(QStringLiteral("Bar"));
    const MenuItemPtr menu = ThreeItems();
    bar->Append(menu);
    const MenuItemPtr open = menu->Child(QStringLiteral("FileOpen"));
    // Read after the menu was appended to the bar, so that only the checkbox change can account
    // for a higher count.
    const uint64_t barTree = bar->TreeRevision();
    const uint64_t menuOwn = menu->Revision();
    Menu::SetCheckbox(menu, QStringLiteral("FileOpen"), true);
    EXPECT_TRUE(open->Checked());
    EXPECT_GT(bar->TreeRevision(), barTree);
    // A change to an item raises the tree revision of its ancestors but not their own revision,
    // which tells a change in the menu itself from one further down.
    EXPECT_EQ(menu->Revision(), menuOwn);
    // The item has no children, so its own revision and its tree revision agree.
    EXPECT_EQ(open->Revision(), open->TreeRevision());
}

} // namespace
