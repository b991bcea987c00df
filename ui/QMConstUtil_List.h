#pragma once

#include "framework/Variant.h"

#include <cstdint>
#include <QString>

class QTreeWidget;

// The program's own list rows.
namespace QMConstUtil_List {

// Inserts a story's row at the index (negative: after the last row) with the
// tag in column 0, bold exactly when asked; an empty text shows the message
// "EmptyStory" in italics instead.
void AddStoryEntry(QTreeWidget* list, int32_t row, const QString& text, const Variant& tag, bool bold);

} // namespace QMConstUtil_List
