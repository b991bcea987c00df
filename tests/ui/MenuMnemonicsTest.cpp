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

} // namespace
