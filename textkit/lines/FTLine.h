#pragma once

#include "textkit/base/FTBase.h"

#include <cstdint>
#include <vector>

// One composed line of a paragraph: copies of the pieces of the paragraph's
// items that fall on it, in text order, with its type (1 first, 2 middle,
// 3 last, 4 only line), the paragraph spaces it carries and its line spacing.
// So far it keeps what composition puts into it and answers its length and
// place; measuring, trimming and drawing come with line composition.
class FTLine : public FTBase
{
public:
    // A middle line holding one empty style run with an id of its own.
    FTLine(FormattedText* control, double lineSpacing);

    // Appends the item; the first item added replaces the empty run the line
    // was made with.
    void addObject(const FTObjectPtr& item);
    int32_t getItemCount() const { return static_cast<int32_t>(items.size()); }
    // The item at the index; none outside the list.
    FTObjectPtr getItem(int32_t index) const;

    int32_t getId() const { return id; }
    // The number of characters of the items added.
    int32_t getLength() const { return length; }
    // The paragraph offset of the line's first character.
    int32_t getLineStart() const { return lineStart; }
    int32_t getLineType() const { return lineType; }
    double getLineSpacing() const { return lineSpacing; }
    void setLineSpacing(double factor) { lineSpacing = factor; }
    // The type with the before and after space (inches) it carries.
    void setLineType(int32_t type, double before, double after);

private:
    double afterSpace = 0.0;
    double beforeSpace = 0.0;
    int32_t id = 0;
    std::vector<FTObjectPtr> items;
    int32_t length = 0;
    double lineSpacing = 1.0;
    int32_t lineStart = 0;
    int32_t lineType = 2;
};
