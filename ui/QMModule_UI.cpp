#include "ui/QMModule_UI.h"

#include "library/ui/VizuGUIConstUtil_Menu.h"
#include "model/styles/QMCombStyle.h"
#include "model/styles/QMCombStyles.h"
#include "ui/QMStyleListWindow.h"

#include <algorithm>

namespace {

using namespace VizuGUIConstUtil_Menu;

struct Entry
{
    const char* name;
    bool separator = false;
};

struct Submenu
{
    const char* name;
    std::initializer_list<Entry> entries;
};

const Submenu kSpecialChars[] = {
    {"InsertSymbolsMenu",
     {{"InsertBulletChar"},
      {"InsertCopyrightSymbol"},
      {"InsertEllipsis"},
      {"InsertParagraphSymbol"},
      {"InsertRegisteredTrademarkSymbol"},
      {"InsertSectionSymbol"},
      {"InsertTrademarkSymbol"}}},
    {"InsertMarkersMenu",
     {{"InsertCurrentPageNum"}, {"InsertNextPageNum"}, {"InsertPrevPageNum"}, {"InsertSectionMarker"}}},
    {"InsertHyphensAndDashesMenu",
     {{"InsertEmDash"}, {"InsertEnDash"}, {"InsertDiscretionaryHyphen"}, {"InsertNonbreakingHyphen"}}},
    {"InsertQuotationMarksMenu",
     {{"InsertDoubleLeftQuotationMarks"},
      {"InsertDoubleRightQuotationMarks"},
      {"InsertSingleLeftQuotationMark"},
      {"InsertSingleRightQuotationMark"},
      {"InsertStraightDoubleQuotationMarks"},
      {"InsertStraightSingleQuotationMark"}}},
    {"InsertOtherCharMenu",
     {{"InsertTab"},
      {"InsertRightIndentTab"},
      {"InsertIndentToHere"},
      {"InsertEndNestedStyleHere"},
      {"InsertNonJoiner"}}},
};

const Submenu kWhitespace = {"InsertWhitespaceMenu",
                             {{"InsertEmSpace"},
                              {"InsertEnSpace"},
                              {"InsertEnSpaceSeparator", true},
                              {"InsertNonBreakingSpace"},
                              {"InsertNonBreakingSpaceFixedWidth"},
                              {"InsertNonBreakingSpaceSeparator", true},
                              {"InsertHairSpace"},
                              {"InsertSixthSpace"},
                              {"InsertThinSpace"},
                              {"InsertQuarterSpace"},
                              {"InsertThirdSpace"},
                              {"InsertPunctuationSpace"},
                              {"InsertFigureSpace"},
                              {"InsertFlushSpace"}}};

const Submenu kBreaks = {"InsertBreakCharMenu",
                         {{"InsertColumnBreak"},
                          {"InsertFrameBreak"},
                          {"InsertPageBreak"},
                          {"InsertOddPageBreak"},
                          {"InsertEvenPageBreak"},
                          {"InsertParagraphReturn"},
                          {"InsertBreakSeparator", true},
                          {"InsertForcedLineBreak"},
                          {"InsertDiscretionaryLineBreak"}}};

void FillSubmenu(const MenuItemPtr& submenu, const Submenu& content)
{
    for (const Entry& entry : content.entries) {
        const QString name = QString::fromLatin1(entry.name);
        if (entry.separator)
            AddMenuSeparator(submenu, name, true);
        else
            AddMenuItem(submenu, name, true, true, Variant(), true);
    }
}

MenuItemPtr ChildAt(const MenuItemPtr& menu, const char* name)
{
    return menu->Child(QString::fromLatin1(name));
}

// The insert group's entries that a menu holds already, taken out.
void RemoveInsertGroup(const MenuItemPtr& menu)
{
    for (const char* name :
         {"EditSep_Insert", "InsertSpecialCharMenu", "InsertWhitespaceMenu", "InsertBreakCharMenu"})
        for (int32_t i = menu->Count() - 1; i >= 0; --i)
            if (menu->Item(i)->Name().compare(QString::fromLatin1(name), Qt::CaseInsensitive) == 0)
                menu->Remove(i);
}

} // namespace

namespace QMModule_UI {

void AddMenuGroup_InsertChars(const MenuItemPtr& menu)
{
    InsertMenuGroup_InsertChars(menu, menu->Count());
}

void InsertMenuGroup_InsertChars(const MenuItemPtr& menu, int32_t index)
{
    InsertMenuSeparator(menu, index, QStringLiteral("EditSep_Insert"), true);
    // With a negative index the separator went to the front: the submenus
    // come before it.
    const int32_t first = index < 0 ? 0 : index + 1;
    InsertMenu(menu, first, QStringLiteral("InsertSpecialCharMenu"), true, false, true);
    InsertMenu(menu, first + 1, QStringLiteral("InsertWhitespaceMenu"), true, false, true);
    InsertMenu(menu, first + 2, QStringLiteral("InsertBreakCharMenu"), true, false, true);
    const MenuItemPtr special = ChildAt(menu, "InsertSpecialCharMenu");
    for (const Submenu& submenu : kSpecialChars) {
        AddMenu(special, QString::fromLatin1(submenu.name), true, true, true);
        FillSubmenu(ChildAt(special, submenu.name), submenu);
    }
    FillSubmenu(ChildAt(menu, kWhitespace.name), kWhitespace);
    FillSubmenu(ChildAt(menu, kBreaks.name), kBreaks);
}

void InsertMenuGroup_InsertChars(const MenuItemPtr& menu, const QString& name)
{
    RemoveInsertGroup(menu);
    InsertMenuGroup_InsertChars(menu, IndexOf(menu, name));
}

void AddMenuGroup_SetStyle(const MenuItemPtr& menu, const std::shared_ptr<QMCombStyles>& styles)
{
    InsertMenuGroup_SetStyle(menu, menu->Count(), styles);
}

void InsertMenuGroup_SetStyle(const MenuItemPtr& menu, int32_t index,
                              const std::shared_ptr<QMCombStyles>& styles)
{
    const QString name = QStringLiteral("EditSetStyleMenu");
    InsertMenu(menu, index, name, true, false, true);
    if (!styles) return;
    const MenuItemPtr submenu = menu->Child(name);
    // Numbered as the style list numbers them, so a style reads the same in both.
    const int32_t digits = QMStyleListWindow::DigitCount(styles->GetDataBound());
    for (int32_t i = 0; i <= styles->GetDataBound(); ++i) {
        const auto style = std::dynamic_pointer_cast<QMCombStyle>(styles->GetDataByIdx(i));
        if (!style) continue;
        // Every item bears the same name: made here, since the menu
        // utilities find entries by name.
        const MenuItemPtr item = MenuItem::New(QStringLiteral("EditSetStyle"));
        item->SetText(style->GetContents(false, digits));
        item->SetTag(Variant(style->cp_ID()));
        submenu->Append(item);
    }
}

} // namespace QMModule_UI
