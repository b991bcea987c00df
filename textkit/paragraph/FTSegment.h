#pragma once

#include "textkit/base/FTForward.h"
#include "textkit/lines/FTTextPositions.h"

#include <cstdint>
#include <vector>

// A fragment of a document: detached copies of the paragraphs that hold a
// range of its text, whole ones in the middle and cut ones at the ends. The
// copies are in no document's list (index -1), have ids of their own, share
// their sources' tags and keep their sources' control until setParent moves
// them; changing one changes nothing in the document.
class FTSegment
{
public:
    // Appends a copy of the whole paragraph.
    void addParagraph(const FTParagraph& paragraph);
    // Appends a copy that keeps only the characters from to to.
    void addParagraph(const FTParagraph& paragraph, FTItemPosition from, FTItemPosition to);
    int32_t getNumberOfParagraphs() const { return static_cast<int32_t>(items.size()); }
    // The copy held at the index itself; none outside the list.
    FTParagraphPtr getParagraph(int32_t index) const;
    // Moves every copy held, with its items, to the control and its document.
    void setParent(FormattedText* control);

private:
    std::vector<FTParagraphPtr> items;
};
