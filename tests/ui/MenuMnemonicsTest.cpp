// The mnemonics of the whole menu model, in English and German: the bar's
// menus with the Insert submenus that the session's set-up adds.

#include "app/MenuBarTestSupport.h"
#include "ui/QMModule_UI.h"

#include <functional>
#include <map>
#include <QKeySequence>
#include <string>

namespace {

using namespace menutest;

// Alt and a letter opens a menu of the bar or chooses an item of the open
// menu: a letter that two entries of one menu mark chooses neither. German
// marks a letter wherever English does.
TEST_F(LocalizedMenus, EachMenuMarksEachLetterOnceAndGermanWhereEnglishDoes)
{
    // Entry name to whether it marks a letter, per language.
    std::map<QString, std::map<std::string, bool>> marked;
    for (const char* code : {"en_US", "de_DE"}) {
        SCOPED_TRACE(code);
        UseLanguage(QString::fromLatin1(code));
        const auto bar = LocalizedBar();
        // The session's set-up adds the Insert submenus to the Edit menu.
        const MenuItemPtr edit = bar->Child(QStringLiteral("EditMenu"));
        QMModule_UI::InsertMenuGroup_InsertChars(edit, QStringLiteral("EditSep_HiddenChars"));
        ASSERT_TRUE(edit->Child(QStringLiteral("InsertSpecialCharMenu")));
        LocalizeMenus(edit);
        std::function<void(const MenuItemPtr&)> walk = [&](const MenuItemPtr& menu) {
            std::map<QKeySequence, QString> letters;
            for (int32_t i = 0; i < menu->Count(); ++i) {
                const MenuItemPtr& entry = menu->Item(i);
                if (entry->IsSeparator()) continue;
                const QKeySequence letter = QKeySequence::mnemonic(entry->Text());
                marked[entry->Name()][code] = !letter.isEmpty();
                if (!letter.isEmpty()) {
                    const auto [taken, added] = letters.emplace(letter, entry->Text());
                    EXPECT_TRUE(added) << menu->Name().toStdString() << ": \"" << entry->Text().toStdString()
                                       << "\" and \"" << taken->second.toStdString() << "\"";
                }
                walk(entry);
            }
        };
        walk(bar);
    }
    int englishMarks = 0;
    for (const auto& [name, languages] : marked) {
        englishMarks += languages.at("en_US");
        if (languages.at("en_US")) {
            EXPECT_TRUE(languages.at("de_DE")) << name.toStdString();
        }
    }
    EXPECT_GT(englishMarks, 0);
}

// Alt opens every menu of the bar, and the File and Edit menus' sets and
// submenus are chosen by a letter too: each entry of the table marks one in
// both languages.
TEST_F(LocalizedMenus, TheBarsMenusAndTheirSetAndSubmenuEntriesMarkALetterInBothLanguages)
{
    struct Row
    {
        const char* menu; // "" for the bar itself
        const char* entry;
    };
    const Row rows[] = {
        {"", "FileMenu"},
        {"", "AssignmentsMenu"},
        {"", "EditMenu"},
        {"", "ViewMenu"},
        {"", "HelpMenu"},
        {"FileMenu", "FileOpenRecentFrettleSets"},
        {"FileMenu", "FileCreateFrettleSet"},
        {"EditMenu", "InsertSpecialCharMenu"},
    };
    for (const char* code : {"en_US", "de_DE"}) {
        UseLanguage(QString::fromLatin1(code));
        const auto bar = LocalizedBar();
        const MenuItemPtr edit = bar->Child(QStringLiteral("EditMenu"));
        QMModule_UI::InsertMenuGroup_InsertChars(edit, QStringLiteral("EditSep_HiddenChars"));
        LocalizeMenus(edit);
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(code) + ": " + row.entry);
            const MenuItemPtr menu = *row.menu ? bar->Child(QString::fromLatin1(row.menu)) : bar;
            ASSERT_TRUE(menu);
            const MenuItemPtr entry = menu->Child(QString::fromLatin1(row.entry));
            ASSERT_TRUE(entry);
            EXPECT_FALSE(QKeySequence::mnemonic(entry->Text()).isEmpty()) << entry->Text().toStdString();
        }
    }
}

} // namespace
