#pragma once

#include "textkit/base/FTBase.h"

#include <cstdint>
#include <QString>
#include <unordered_map>
#include <vector>

// The kit's document behind one control. So far it holds what paragraph
// items and styles ask of it: the named character styles (by id, in the
// order they were added) and the resolution lengths are converted at.
class FTDocument : public FTBase
{
public:
    // Bound to the control (and to the document the control holds now).
    explicit FTDocument(FormattedText* control);

    // Stores the style under the id it has now, replacing a style stored
    // under that id; a later change of the style's id does not move it.
    void addCharacterStyle(const FTCharacterStylePtr& style);
    // The style stored under the id; none when there is none.
    FTCharacterStylePtr getCharacterStyle(int32_t id) const;
    // The first style, in the order of adding, whose name equals the name
    // without regard to letter case; none when there is none.
    FTCharacterStylePtr getCharacterStyle(const QString& name) const;

    // Pixels per inch; 72 from the start.
    double getResolution() const { return resolution; }
    void setResolution(int32_t value) { resolution = value; }

private:
    std::unordered_map<int32_t, FTCharacterStylePtr> characterStyles;
    std::vector<int32_t> characterStyleOrder;
    double resolution = 72.0;
};
