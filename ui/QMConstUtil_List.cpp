/*
 * Adds one story row to a tree widget, with a placeholder text for a story that has none.
 */
#include "ui/QMConstUtil_List.h"

#include "library/core/VizuConstUtil_Language.h"
#include "library/ui/VizuGUIConstUtil_List.h"
#include "library/ui/VizuGUIConstUtil_List_Cells.h"

#include <QTreeWidget>

namespace QMConstUtil_List {

void AddStoryEntry(QTreeWidget* list, int32_t row, const QString& text, const Variant& tag, bool bold)
{
    if (!list) return;
    const int32_t count = list->topLevelItemCount();
    // Out-of-range indexes append: with 3 rows, -1 and 7 both become 3, while 0 to 3 are used as
    // given.
    const int32_t at = row < 0 || row > count ? count : row;
    auto* item = new QTreeWidgetItem(QStringList{text});
    // From here on the list owns the item.
    list->insertTopLevelItem(at, item);
    VizuGUIConstUtil_List::SetCellTag(item, 0, tag);
    if (text.isEmpty()) {
        item->setText(0, VizuConstUtil_Language::GetTextMessage(QStringLiteral("EmptyStory"), false));
        VizuGUIConstUtil_List::SetCellItalic(item, 0, true);
    }
    VizuGUIConstUtil_List::SetCellBold(item, 0, bold);
}

} // namespace QMConstUtil_List
