// The insert group and the Set Style submenu, the field's context menu for
// each field and marker kind, its chosen items, the jump into a nested story
// and the Edit menu's state.
#include "EditFieldTestSupport.h"
#include "library/ui/VizuGUIConstUtil_Menu.h"
#include "model/styles/QMCombStyle.h"
#include "textkit/pictures/FTSpecialChar.h"
#include "ui/QMModule_UI.h"

#include <functional>
#include <QKeySequence>
#include <QMap>
#include <QTest>

using namespace editfieldtest;

namespace {

// Lists the direct children in menu order and shows a submenu as one name, so comparing the result
// with a list checks the order and that nothing extra was added.
QStringList Names(const MenuItemPtr& menu)
{
    QStringList names;
    for (int32_t i = 0; i < menu->Count(); ++i)
        names << menu->Item(i)->Name();
    return names;
}

// Every entry below the menu that is no submenu and no separator.
void Leaves(const MenuItemPtr& menu, std::vector<MenuItemPtr>& out)
{
    for (int32_t i = 0; i < menu->Count(); ++i) {
        const MenuItemPtr& item = menu->Item(i);
        // An entry with children is walked into and not listed itself. A submenu without children
        // has a count of 0 and would therefore be collected as a leaf.
        if (item->Count() > 0)
            Leaves(item, out);
        else if (!item->IsSeparator() && !item->Name().endsWith("Separator"))
            out.push_back(item);
    }
}

// Gives the insert group a place to land: EditSep_HiddenChars is the anchor, and the entries on
// both sides of it show that the rest of the menu keeps its order.
MenuItemPtr EditMenuLikeTheSession()
{
    const MenuItemPtr menu = MenuItem::New(QStringLiteral("EditMenu"));
    for (const char* name : {"EditUndo", "EditSep_Lock", "EditLock"})
        menu->Append(MenuItem::New(name));
    VizuGUIConstUtil_Menu::AddMenuSeparator(menu, "EditSep_HiddenChars", true);
    menu->Append(MenuItem::New("EditShowHiddenChars"));
    return menu;
}

// A right press on the marker the field shows first: the control notes it.
bool PressOnMarker(QMEditField* field, QPoint& at)
{
    // Scans row by row in steps of 3 pixels, x from 2 to 197 and y from 2 to 77, so a marker has
    // to lie in the top left corner of the field. The release after each press lets the next press
    // start with no button down.
    for (int y = 2; y < 80; y += 3)
        for (int x = 2; x < 200; x += 3) {
            QTest::mousePress(field, Qt::RightButton, {}, QPoint(x, y));
            QTest::mouseRelease(field, Qt::RightButton, {}, QPoint(x, y));
            if (field->isSpecialCharSelected()) {
                // The point is written only on success, and the scan stops here, so the marker
                // stays the selected one when the caller goes on to build a menu.
                at = QPoint(x, y);
                return true;
            }
        }
    return false;
}

} // namespace

class QMEditFieldMenusTest : public EditFieldFixture
{
};

TEST_F(QMEditFieldMenusTest, TheInsertGroupInBothLanguages)
{
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german ? "German" : "English");
        // The language is set before the menu is built, so the texts compared below belong to this
        // pass.
        UseLanguage(german);
        const MenuItemPtr menu = EditMenuLikeTheSession();
        QMModule_UI::InsertMenuGroup_InsertChars(menu, "EditSep_HiddenChars");
        // Building it again replaces the group.
        QMModule_UI::InsertMenuGroup_InsertChars(menu, "EditSep_HiddenChars");
        // The menu starts with five entries and the group adds four, its separator first. A second
        // call that failed to remove the first group would leave 13 names and not these nine.
        EXPECT_EQ(Names(menu),
                  (QStringList{"EditUndo", "EditSep_Lock", "EditLock", "EditSep_Insert",
                               "InsertSpecialCharMenu", "InsertWhitespaceMenu", "InsertBreakCharMenu",
                               "EditSep_HiddenChars", "EditShowHiddenChars"}));
        // Gathers the entries of all three submenus, nested ones included, in one list for the
        // checks on texts and shortcuts.
        std::vector<MenuItemPtr> items;
        Leaves(menu->Child("InsertSpecialCharMenu"), items);
        // Written with a capital S although the entry is named InsertWhitespaceMenu: the lookup
        // has to ignore letter case, or Leaves would be handed a null menu.
        Leaves(menu->Child("InsertWhiteSpaceMenu"), items);
        Leaves(menu->Child("InsertBreakCharMenu"), items);
        // The total over the three submenus at any depth. Adding or removing an insert entry means
        // changing this number too.
        ASSERT_EQ(items.size(), 46u);
        for (const MenuItemPtr& item : items) {
            EXPECT_FALSE(item->Text().isEmpty()) << item->Name().toStdString();
            // German entries carry no shortcut at all. The English shortcuts are checked by two
            // samples below, the nonbreaking space and the column break.
            if (german) {
                EXPECT_TRUE(item->KeyboardShortcut().isEmpty()) << item->Name().toStdString();
            }
        }
        // Rows stored in another letter case are found.
        const MenuItemPtr whitespace = menu->Child("InsertWhitespaceMenu");
        EXPECT_EQ(whitespace->Text(), german ? "Leerraum einfügen" : "Insert White Space");
        EXPECT_EQ(whitespace->Child("InsertNonBreakingSpace")->Text(),
                  german ? "Geschütztes Leerzeichen" : "Nonbreaking Space");
        EXPECT_EQ(whitespace->Child("InsertNonBreakingSpace")->KeyboardShortcut(), german ? "" : "Opt+Cmd+X");
        EXPECT_EQ(menu->Child("InsertBreakCharMenu")->Child("InsertColumnBreak")->KeyboardShortcut(),
                  german ? "" : "Enter");
        // The group is built disabled. The context menu and menu bar tests below show it enabled
        // once a field that can be edited has set the state.
        EXPECT_FALSE(menu->Child("InsertSpecialCharMenu")->Enabled());
        const MenuItemPtr symbols = menu->Child("InsertSpecialCharMenu")->Child("InsertSymbolsMenu");
        EXPECT_EQ(symbols->Child("InsertTrademarkSymbol")->Text(),
                  german ? "Symbol für Marke (™)" : "Trademark Symbol");
        // The comparison is exact, and the English text ends in a space.
        EXPECT_EQ(menu->Child("InsertSpecialCharMenu")->Child("InsertOtherCharMenu")->Text(),
                  german ? "Andere" : "Other ");
    }
    // With a name no child bears, the submenus come first, then the separator.
    const MenuItemPtr menu = MenuItem::New(QStringLiteral("Context"));
    menu->Append(MenuItem::New("Other"));
    QMModule_UI::InsertMenuGroup_InsertChars(menu, "Missing");
    // The separator changes sides here: before an anchor it leads the group, while at the head of
    // a menu it follows the submenus and divides them from what was there already.
    EXPECT_EQ(Names(menu), (QStringList{"InsertSpecialCharMenu", "InsertWhitespaceMenu",
                                        "InsertBreakCharMenu", "EditSep_Insert", "Other"}));
}

// Numbered as the style list numbers them: padded to the digits of the highest index.
TEST_F(QMEditFieldMenusTest, SetStyleListsEveryStyleNumberedAsTheStyleListNumbersIt)
{
    struct Case
    {
        int count;
        const char* firstPrefix;
    };
    // The highest index counts from zero: 10 styles end at index 9, one digit, so the first prefix
    // stays "1 - ", while 11 styles end at index 10 and pad it to "01 - ".
    const Case cases[] = {{0, ""}, {1, "1 - "}, {10, "1 - "}, {11, "01 - "}, {12, "01 - "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Each case gets a registry of its own, so the IDs start again at 1 and the last tag can
        // be compared with the count.
        const auto styles = QMDataSet::New<QMCombStyles>(assignment);
        {
            // The capture is limited to this block, so it takes in only what is logged while the
            // styles are created and is gone before the menu is built.
            VizuModule_Log::TestCapture quiet;
            for (int i = 1; i <= c.count; ++i)
                styles->GetStyle(QStringLiteral("ParagraphStyle/P%1").arg(i), "", "", "");
        }
        const MenuItemPtr menu = MenuItem::New(QStringLiteral("Context"));
        QMModule_UI::AddMenuGroup_SetStyle(menu, styles);
        const MenuItemPtr submenu = menu->Child("EditSetStyleMenu");
        ASSERT_TRUE(submenu);
        // Disabled whatever the number of styles. Whether it can be used depends on the field and
        // its selection, which the context menu test covers.
        EXPECT_FALSE(submenu->Enabled());
        // An ASSERT, because the lines below index the first and the last entry.
        ASSERT_EQ(submenu->Count(), c.count);
        if (c.count == 0) continue;
        EXPECT_TRUE(submenu->Item(0)->Text().startsWith(c.firstPrefix))
            << submenu->Item(0)->Text().toStdString();
        EXPECT_EQ(submenu->Item(0)->Name(), "EditSetStyle");
        // The name says only that a style is to be set; the tag carries which one. Positions count
        // from 0 and IDs from 1, so with 12 styles the entry at position 11 has tag 12.
        EXPECT_EQ(submenu->Item(c.count - 1)->Tag().ToInt32(), c.count);
    }
    // Without a registry the submenu is there and empty.
    const MenuItemPtr menu = MenuItem::New(QStringLiteral("Context"));
    QMModule_UI::AddMenuGroup_SetStyle(menu, nullptr);
    EXPECT_EQ(menu->Child("EditSetStyleMenu")->Count(), 0);
}

TEST_F(QMEditFieldMenusTest, TheContextMenuOfEachFieldKind)
{
    // The names are compared in full and in order, and so are the checked entries. The enabled
    // list covers only the entries in the watched list further down.
    struct Case
    {
        const char* what;
        bool edited;
        bool locked;
        bool selection;
        QStringList names;
        QStringList enabled;
        QStringList checked;
    };
    const QStringList common{"EditCut",           "EditCopy",      "EditPaste",
                             "EditSep_CopyStyle", "EditCopyStyle", "EditPasteStyle"};
    const QStringList toggles{
        "EditSep_ShowHiddenChars", "EditShowHiddenChars", "EditSep_Style", "EditShowOriginal",
        "EditShowStyleTags",       "EditShowStyle",       "EditWrapText"};
    // Offered in the edited field only. The case for the original expects the common entries
    // followed directly by the toggles, with no lock entry at the top either.
    const QStringList editedMiddle{"EditSetStyleMenu", "EditSep_Insert", "InsertSpecialCharMenu",
                                   "InsertWhitespaceMenu", "InsertBreakCharMenu"};
    // The original has no lock flag set here and is still expected to act as read-only. Locking
    // the edited field keeps every entry in its menu and takes away only the use of those that
    // would change the text; EditLock stays enabled, since it is the way back.
    const Case cases[] = {
        {"original",
         false,
         false,
         false,
         common + toggles,
         {"EditCopyStyle"},
         {"EditShowOriginal", "EditShowStyle", "EditWrapText"}},
        {"edited with a selection",
         true,
         false,
         true,
         QStringList{"EditLock", "EditSep_Lock"} + common + editedMiddle + toggles,
         {"EditLock", "EditCut", "EditCopy", "EditCopyStyle", "EditSetStyleMenu", "InsertSpecialCharMenu"},
         {"EditShowOriginal", "EditShowStyle", "EditWrapText"}},
        {"edited without a selection",
         true,
         false,
         false,
         QStringList{"EditLock", "EditSep_Lock"} + common + editedMiddle + toggles,
         {"EditLock", "EditCopyStyle", "InsertSpecialCharMenu"},
         {"EditShowOriginal", "EditShowStyle", "EditWrapText"}},
        {"edited, locked",
         true,
         true,
         true,
         QStringList{"EditLock", "EditSep_Lock"} + common + editedMiddle + toggles,
         {"EditLock", "EditCopy", "EditCopyStyle"},
         {"EditLock", "EditShowOriginal", "EditShowStyle", "EditWrapText"}},
    };
    // EditPasteStyle is watched although no case expects it enabled: the test copies no style.
    // EditPaste is not in the list; the menu bar test compares it with the field's own answer.
    const QStringList watched{"EditLock",
                              "EditCut",
                              "EditCopy",
                              "EditCopyStyle",
                              "EditPasteStyle",
                              "EditSetStyleMenu",
                              "InsertSpecialCharMenu"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host->Fill();
        QMEditField* field = c.edited ? host->edited : host->original;
        if (c.locked) field->setLocked(true);
        if (c.selection) field->selectSegment(0, 0, 0, 3);
        const MenuItemPtr menu = MenuItem::New(QString());
        // A point inside the selection keeps it.
        ASSERT_TRUE(field->HandleEvent_ConstructContextualMenu(menu, 1, 1));
        if (c.selection) field->selectSegment(0, 0, 0, 3);
        EXPECT_EQ(Names(menu), c.names);
        QStringList enabled;
        QStringList checked;
        for (int32_t i = 0; i < menu->Count(); ++i) {
            const MenuItemPtr& item = menu->Item(i);
            // Entries are visited in menu order, so the enabled and checked lists of a case must
            // be written in that order as well.
            if (watched.contains(item->Name()) && item->Enabled()) enabled << item->Name();
            if (item->Checked()) checked << item->Name();
        }
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(checked, c.checked);
    }
}

// The story's context menu in both languages: Alt and a letter chooses an
// entry, so no letter is marked twice in one menu, and the entries of the
// table, which open submenus or edit, mark one.
TEST_F(QMEditFieldMenusTest, TheStorysContextMenuMarksEachLetterOnceAndTheSubmenusALetter)
{
    // Looked up by name directly below the context menu, not inside a submenu.
    const char* const marked[] = {"EditCut", "EditCopy", "EditPaste", "EditSetStyleMenu",
                                  "InsertSpecialCharMenu"};
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german ? "German" : "English");
        UseLanguage(german);
        host->Fill();
        QMEditField* field = host->edited;
        field->selectSegment(0, 0, 0, 3);
        const MenuItemPtr menu = MenuItem::New(QString());
        ASSERT_TRUE(field->HandleEvent_ConstructContextualMenu(menu, 1, 1));
        // Held in a std::function because the lambda calls itself. It captures itself by
        // reference, so it must not be used after this variable is gone.
        std::function<void(const MenuItemPtr&)> walk = [&](const MenuItemPtr& level) {
            // A new map for each level: the same letter may come back in a submenu, because Alt
            // and a letter chooses only among the entries of one menu.
            QMap<QKeySequence, QString> letters;
            for (int32_t i = 0; i < level->Count(); ++i) {
                const MenuItemPtr& entry = level->Item(i);
                if (entry->IsSeparator()) continue;
                // For a text such as "&Cut" Qt returns Alt+C, and for a text without a marked
                // letter an empty sequence, which is not a clash and is skipped.
                const QKeySequence letter = QKeySequence::mnemonic(entry->Text());
                if (!letter.isEmpty()) {
                    EXPECT_FALSE(letters.contains(letter))
                        << entry->Text().toStdString() << " and " << letters.value(letter).toStdString();
                    letters.insert(letter, entry->Text());
                }
                // For an entry without children the call finds a count of 0 and ends at once.
                walk(entry);
            }
        };
        walk(menu);
        for (const char* name : marked) {
            const MenuItemPtr entry = menu->Child(QString::fromLatin1(name));
            ASSERT_TRUE(entry) << name;
            EXPECT_FALSE(QKeySequence::mnemonic(entry->Text()).isEmpty()) << entry->Text().toStdString();
        }
    }
}

TEST_F(QMEditFieldMenusTest, MarkersOfferGoToNestedItemByKind)
{
    QMEditField* field = host->edited;
    // Remembered before the loop, because choosing the menu entry makes another story current.
    const QString current = Stories()->GetCurrentID().ToText();
    QString other;
    // Ends with the last key that is not the current story. The sample must hold at least two
    // stories, or the jump would have no target.
    for (const Variant& id : Stories()->GetDataKeys())
        if (id.ToText() != current) other = id.ToText();
    ASSERT_FALSE(other.isEmpty());
    struct Case
    {
        const char* what;
        // A function and not a finished marker, so each case creates its own after the pane has
        // been filled. The lambdas refer to the local variables above, which outlive the loop.
        std::function<std::shared_ptr<FTSpecialChar>()> make;
        bool offered;
    };
    const Case cases[] = {
        {"footnote", [&] { return FTSpecialChar::CreateFootnoteSpecialChar(nullptr, 1, field, other); },
         true},
        {"page item", [&] { return FTSpecialChar::CreatePageItemSpecialChar(nullptr, 1, field, other); },
         true},
        {"IDML character",
         [&] {
             return FTSpecialChar::CreateIDMLSpecialChar(nullptr, 1, field,
                                                         IDML_Global::e_IDML_ContentType::AutoPageNumber);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A jump in the previous case left the other story current. Without going back, the next
        // jump would start at its own target and prove nothing.
        Stories()->SelectStoryByID(Variant(current));
        host->Fill();
        // At the very start of the text, so that the marker falls within the small area
        // PressOnMarker scans.
        field->setInsertionPoint(0, 0, true);
        field->insertObject(c.make());
        field->update(true, true, 0);
        QPoint at;
        ASSERT_TRUE(PressOnMarker(field, at));
        const MenuItemPtr menu = MenuItem::New(QString());
        // The point is a fixed one and not the point the scan found: the marker comes from the
        // press the control noted, and these numbers only turn up again in the tag as "120:48".
        field->HandleEvent_ConstructContextualMenu(menu, 120, 48);
        const MenuItemPtr go = menu->Child("EditGoToNestedItem");
        EXPECT_EQ(go != nullptr, c.offered);
        if (!go) continue;
        EXPECT_EQ(Names(menu).mid(0, 2), (QStringList{"EditGoToNestedItem", "EditSep_NestedItem"}));
        EXPECT_EQ(go->Tag().ToText(), "120:48");
        // The action reports false even though it ran; the proof of the jump is the current story
        // on the next line.
        EXPECT_FALSE(field->HandleEvent_ContextualMenuAction(go));
        EXPECT_EQ(Stories()->GetCurrentID().ToText(), other);
    }
    // A malformed tag is refused with the check's warning.
    VizuModule_Log::TestCapture log;
    // A point has two parts, at indexes 0 and 1. The third part here reaches index 2, past the
    // maximum the warning names.
    field->HandleEvent_GoToNested("1:2:3");
    EXPECT_TRUE(log.Contains(VizuModule_Log::e_Level::Warning,
                             "QMEditField.HandleEvent_GoToNested : Tag Values is more than the maximum [1]."))
        << log.Messages().join('\n').toStdString();
}

TEST_F(QMEditFieldMenusTest, ChosenItemsRunExactlyOneAction)
{
    // The items are made by hand with a name and at most a tag. That is all the handler needs to
    // choose its action, so no menu has to be opened first.
    QMEditField* field = host->edited;
    // A toggle named in the field's table runs once.
    field->HandleEvent_ContextualMenuAction(MenuItem::New("EditShowHiddenChars"));
    // The whole list is compared: an item handled by both the table and a branch would send the
    // message twice and flip the preference back.
    EXPECT_EQ(session->messages, QStringList{"Toggle Invisibles"});
    // An insert item runs its command once.
    session->messages.clear();
    const int32_t length = field->GetTextLength();
    field->HandleEvent_ContextualMenuAction(MenuItem::New("InsertEmDash"));
    EXPECT_EQ(field->GetTextLength(), length + 1);
    EXPECT_EQ(session->messages, QStringList{"Inserted Plain Character"});
    // Set Style with its tag.
    field->selectSegment(0, 0, 0, 1);
    // The tag is set separately, as the submenu does for its entries; 1 is the ID of the style to
    // apply to the selected first character.
    const MenuItemPtr set = MenuItem::New("EditSetStyle");
    set->SetTag(Variant(1));
    field->HandleEvent_ContextualMenuAction(set);
    // With the caret after the first character, the selected style ID is the one that character
    // carries. Other style tests read their result the same way.
    field->setInsertionPoint(0, 1, true);
    EXPECT_EQ(field->GetSelectedStyleID(), 1);
    // A name without a branch.
    VizuModule_Log::TestCapture log;
    field->HandleEvent_ContextualMenuAction(MenuItem::New("Nothing"));
    EXPECT_TRUE(log.Contains(VizuModule_Log::e_Level::Warning,
                             "QMEditField.HandleEvent_ContextualMenuAction : Unhandled hititem : Nothing"));
}

TEST_F(QMEditFieldMenusTest, UpdateMenuBarTreatsBothFieldsAlike)
{
    const MenuItemPtr bar = MenuItem::New(QString());
    const MenuItemPtr edit = MenuItem::New("EditMenu");
    bar->Append(edit);
    for (const char* name :
         {"EditUndo", "EditRedo", "EditSep_Copy", "EditCopy", "EditCut", "EditPaste", "EditClear",
          "EditSep_CopyStyle", "EditCopyStyle", "EditPasteStyle", "EditSep_Select", "EditSelectAll",
          "EditSep_Lock", "EditLock", "EditSep_HiddenChars", "EditShowHiddenChars"})
        edit->Append(MenuItem::New(name));
    // The group goes in before the first update, since the checks below look up its submenus in
    // this menu.
    QMModule_UI::InsertMenuGroup_InsertChars(edit, "EditSep_HiddenChars");
    struct Case
    {
        QMEditField* field;
        bool locked;
        bool invisibles;
    };
    // All cases share one menu, with invisibles off, on and off again and the lock off and on for
    // the edited field. An update therefore has to clear a check mark as well as set it.
    const Case cases[] = {
        {host->original, false, false}, {host->edited, false, true}, {host->edited, true, false}};
    for (const Case& c : cases) {
        host->Fill();
        // The original is locked in any case; the flag of the case matters only for the edited
        // field.
        c.field->setLocked(c.locked || c.field == host->original);
        FieldPreferences::Set("QM1.2.2_ShowInvisibles", c.invisibles);
        c.field->UpdateMenuBar(bar);
        // Read back from the field, so the expectations follow the state UpdateMenuBar itself had
        // to work with.
        const bool readOnly = c.field->ReadOnly;
        EXPECT_EQ(edit->Child("InsertSpecialCharMenu")->Enabled(), !readOnly);
        EXPECT_EQ(edit->Child("InsertWhiteSpaceMenu")->Enabled(), !readOnly);
        EXPECT_EQ(edit->Child("EditLock")->Checked(), readOnly);
        EXPECT_EQ(edit->Child("EditShowHiddenChars")->Checked(), c.invisibles);
        // Compared with the field's own answer and not with a constant, so the menu and the
        // command cannot disagree about what is possible. EditPaste is checked the same way.
        EXPECT_EQ(edit->Child("EditCopyStyle")->Enabled(), c.field->CanCopyStyle());
        EXPECT_FALSE(edit->Child("EditPasteStyle")->Enabled());
        EXPECT_TRUE(edit->Child("EditSelectAll")->Enabled());
        EXPECT_EQ(edit->Child("EditPaste")->Enabled(), c.field->isPasteActionAvailable());
    }
}

// The kit names its undo steps in English: a German Edit menu says only
// "&Rückgängig" and "&Wiederholen", an English one names the step.
TEST_F(QMEditFieldMenusTest, UndoAndRedoSpeakTheMenusLanguage)
{
    struct Case
    {
        bool german;
        const char* undo;
        const char* redo;
        const char* redoAfterUndo;
    };
    // Before the undo there is nothing to redo, so the English entry is a bare "&Redo"; after it
    // the step's name moves over. The German texts stay the same throughout.
    const Case cases[] = {{false, "&Undo Typing", "&Redo", "&Redo Typing"},
                          {true, "&Rückgängig", "&Wiederholen", "&Wiederholen"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.german ? "German" : "English");
        UseLanguage(c.german);
        const MenuItemPtr bar = MenuItem::New(QString());
        const MenuItemPtr edit = MenuItem::New("EditMenu");
        bar->Append(edit);
        for (const char* name : {"EditUndo", "EditRedo"})
            edit->Append(MenuItem::New(name));
        QMEditField* field = host->edited;
        // callEnableMenuItems has no menu parameter, so the field must be given the bar
        // beforehand.
        field->setMenuBar(bar);
        host->Fill();
        Type("xy");
        field->callEnableMenuItems();
        EXPECT_EQ(edit->Child("EditUndo")->Text(), QString::fromUtf8(c.undo));
        EXPECT_EQ(edit->Child("EditRedo")->Text(), QString::fromUtf8(c.redo));
        // The undo alone does not count as a menu update here; the entries are refreshed by the
        // explicit call that follows, and only then is the text read.
        field->editUndoAction();
        field->callEnableMenuItems();
        EXPECT_EQ(edit->Child("EditRedo")->Text(), QString::fromUtf8(c.redoAfterUndo));
        // The bar belongs to this pass only. Taking it off keeps the field from updating a
        // finished pass's menu later on.
        field->setMenuBar(nullptr);
    }
}
